/*
 * Starts the program in variant A with the credit line CreditLineA.
 */
#include "credits.h"
#include "program.h"

int main(int, char* argv[])
{
    return runProgram(argv[0], Variant::A, QString::fromUtf16(CreditLineA));
}
