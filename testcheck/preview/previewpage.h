#pragma once

#include "checker.h"
#include "questionplan.h"
#include "screenwalk.h"

#include <QList>
#include <QString>

// One look's walk through the test, and how the page names that look.
struct LookWalk {
    QString name;     // "жёлтое окно", …
    QString programs; // the programs that have it
    Walk walk;
};

// The preview page of one test: plain HTML and CSS, in Russian, that shows
// its screens in order, each row one screen in every look side by side,
// with the checker's findings for that screen's lines beside it and the
// notes of each screen under its image. It links the images by their names
// and needs nothing else, so it works offline.
QString previewPage(const CheckReport& report, const QuestionPlan& plan,
                    const QList<LookWalk>& looks);
