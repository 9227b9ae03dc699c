#pragma once

#include "checker.h"

#include <QString>

// The name standard input goes by in the reports.
inline const QString StandardInputName = QStringLiteral("<stdin>");

// Checks the test one command-line argument names: a file, a folder that
// holds "test.txt", "-" for standard input, or (an empty argument) the
// "test.txt" of the working folder. A path that names no readable test file
// is reported as that path. Standard input is copied to a temporary file
// first, since the reader reads files only; the copy is gone afterwards.
CheckReport checkArgument(const QString& argument);
