#pragma once

#include "checker.h"
#include "design.h"

#include <QList>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>

// The look a preview draws, as the programs that have it are named.
struct Look {
    Variant variant;
    QString name;     // "жёлтое окно"
    QString programs; // "повторение"
    QString prefix;   // of its images' file names
};

// Both looks, the yellow first.
QList<Look> allLooks();
// The look of the program named (its file name or its build's ASCII name),
// or none.
std::optional<Look> lookOfProgram(const QString& program);
// The names lookOfProgram knows, for a message.
QString programNames();

// What previewing one command-line argument made.
struct Preview {
    CheckReport report;
    QString page; // the page's file; empty when there was no test to draw
};

// Checks the test an argument names (as checkArgument does) and draws its
// preview page into a folder of its own inside folder, named after the
// test's folder or file; takenNames holds the names earlier arguments took,
// so that two tests of the same name keep two pages. A page of the same
// name made before is replaced; nothing else in folder is touched.
Preview previewArgument(const QString& argument, const QString& folder, const QList<Look>& looks,
                        QSet<QString>& takenNames);

// Shows the page in the desktop's browser (xdg-open's choice on Linux),
// started with the desktop's environment; false when it cannot be asked for.
bool openInBrowser(const QString& page, const QProcessEnvironment& desktop);
