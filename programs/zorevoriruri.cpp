/*
 * Chooses variant B and the credit line CreditLineB for the program.
 */
#include "credits.h"
#include "program.h"

int main(int argc, char* argv[])
{
    return runProgram(argc, argv, Variant::B, QString::fromUtf16(CreditLineB));
}
