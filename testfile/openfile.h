#pragma once

#include <QFile>
#include <QString>

// Opens the test file at path for reading, or throws the TestError that says
// why it cannot be read: FileNotFound or FileUnreadable.
void openTestFile(QFile& file, const QString& path);
