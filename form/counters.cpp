#include "counters.h"

#include <QtNumeric>

#include <array>
#include <charconv>
#include <cstdlib>

bool addChecked(qint16& counter, qint16 amount)
{
    qint16 sum = 0;
    if (qAddOverflow(counter, amount, &sum))
        return false;
    counter = sum;
    return true;
}

// Written into one string at once: a caption is made at every question.
QString signedNumber(int number)
{
    std::array<char, 12> shown{number < 0 ? '-' : ' '};
    const char* end = std::to_chars(shown.begin() + 1, shown.end(), std::abs(number)).ptr;
    return QString::fromLatin1(shown.data(), end - shown.data());
}
