#pragma once

#include <QString>
#include <QtGlobal>

// Adds amount to a signed 16-bit counter; on a result outside -32768 to
// 32767 it leaves the counter as it was and returns false.
[[nodiscard]] bool addChecked(qint16& counter, qint16 amount);

// A shown number: a sign position (a space, or "-" for a negative number)
// and then its decimal digits.
QString signedNumber(int number);
