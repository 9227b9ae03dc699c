#pragma once

#include "design.h"
#include "questionplan.h"

#include <QDir>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// An answer a student sees on a screen, where it stands in the window's
// image (the part of it that shows) and what choosing it scores.
struct ShownAnswer {
    int number = 0;
    QRect place;
    std::optional<int> score;
};

// One screen a student meets, drawn into an image of the page's folder.
struct Screen {
    enum class Kind { Intro, Question, Results, Error };
    Kind kind = Kind::Intro;
    int question = 0;           // the question on screen, or the one being read at an error
    QString caption;            // the window's caption, or the error box's title
    QString image;              // the file name of the screen as a student first sees it
    QString wholeImage;         // the whole scrolling content, when it does not fit; else empty
    QStringList notes;          // what is off on this screen, in the page's words
    QList<ShownAnswer> answers; // on a question's screen, those in sight
    QString errorText;          // the error box's text
    int errorLine = 0;          // the line the error names, if any
};

// What a walk through a test drew.
struct Walk {
    QList<Screen> screens;
    bool cutShort = false;   // it stopped after ShownQuestions questions
    bool unfinished = false; // a screen did not settle in minutes, and the walk gave up
};

// Takes the test in testFolder (the folder a program is started in) through
// the window of a look as a student would, choosing on each question the
// best-scoring answer that is shown, and draws every screen with the
// window's own code: the introduction, each question as its answers are
// stacked, the results, or the error box where a program would stop. The
// images go to pageFolder, named from imagePrefix. It runs the event loop
// while a long text is broken, and changes the working folder while it runs.
Walk walkScreens(const QString& testFolder, Variant look, const QString& imagePrefix,
                 const QDir& pageFolder, const QuestionPlan& plan);
