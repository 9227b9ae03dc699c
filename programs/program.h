#pragma once

#include "design.h"

#include <QString>

// Runs one program of the family: its window in the given variant, with the
// test found in the working directory. Of the command line it takes only
// the program's name (argv[0]). Returns the process's exit status.
int runProgram(char* programName, Variant variant, const QString& creditLine);
