#pragma once

#include "design.h"

#include <QString>

// Runs one program of the family: its window in the given variant, with the
// test found in the working directory. Returns the process's exit status.
int runProgram(int argc, char* argv[], Variant variant, const QString& creditLine);
