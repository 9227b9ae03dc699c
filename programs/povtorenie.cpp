#include "credits.h"
#include "program.h"

int main(int argc, char* argv[])
{
    return runProgram(argc, argv, Variant::A, QString::fromUtf16(CreditLineA));
}
