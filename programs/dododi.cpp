/*
 * Runs the program as variant B and returns its exit status.
 */
#include "credits.h"
#include "program.h"

int main(int, char* argv[])
{
    return runProgram(argv[0], Variant::B, QString::fromUtf16(CreditLineB));
}
