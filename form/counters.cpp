#include "counters.h"

#include <QtNumeric>

bool addChecked(qint16& counter, qint16 amount)
{
    qint16 sum = 0;
    if (qAddOverflow(counter, amount, &sum))
        return false;
    counter = sum;
    return true;
}

QString signedNumber(int number)
{
    return (number < 0 ? u'-' : u' ') + QString::number(std::abs(number));
}
