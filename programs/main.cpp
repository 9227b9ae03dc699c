/*
 * Starts the program as ProgramVariant with ProgramCreditLine; runProgram's result is the exit
 * status.
 */
#include "program.h"
#include "thisprogram.h"

int main(int, char* argv[])
{
    return runProgram(argv[0], ProgramVariant, QString::fromUtf16(ProgramCreditLine));
}
