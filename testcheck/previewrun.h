#pragma once

#include "output.h"
#include "preview.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the command line asks of a preview.
struct PreviewRequest {
    QString folder; // empty: a new temporary folder
    bool open = false;
    QList<Look> looks;
    OutputMode mode = OutputMode::Full;
};

// Checks the tests paths name, as a check does, and draws each one's
// preview page, printing where it is; opens the pages when asked. Runs its
// own QApplication on the offscreen platform, so it needs no display, and
// must be called with no other application object alive. Returns the exit
// status, as a check's.
int runPreview(QStringList paths, const PreviewRequest& request, char* programName);
