#include "counters.h"

#include <limits>

bool addChecked(qint16& counter, int amount)
{
    const int sum = counter + amount;
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        return false;
    counter = static_cast<qint16>(sum);
    return true;
}

QString signedNumber(int number)
{
    return (number < 0 ? u'-' : u' ') + QString::number(std::abs(number));
}
