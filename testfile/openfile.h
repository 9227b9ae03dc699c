#pragma once

#include <QFile>
#include <QString>

// Finding and opening the test file, one side for POSIX systems
// (openfile_posix.cpp) and one for Windows (openfile_windows.cpp); each names
// the same causes with the same errors.

// The working folder as the system shows its name. On POSIX systems: its
// bytes decoded in the character set of the user's locale, each byte that set
// does not hold written as \xNN; a name that is not valid text still names
// the folder exactly, and no file is ever opened through this text. On
// Windows the name is UTF-16 already, and is shown as Qt writes paths.
QString workingFolderText();

// Opens the test file at path for reading and returns the path of the file
// it opened, or throws the TestError that names why it cannot be read:
// FileNotFound or FileUnreadable. A path in the working folder, as
// workingFolderText() or QDir::currentPath() spells it, is opened relative
// to that folder, so that the folder's name, whatever its bytes, is never
// spelled out. Where the folder holds no file of the path's name but exactly
// one whose name differs from it only in the case of Latin letters (as
// "TEST.TXT" does from "test.txt"), that one is opened, as Windows would.
QString openTestFile(QFile& file, const QString& path);
