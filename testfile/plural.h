#pragma once

#include <QString>
#include <QStringView>

// The Russian noun that goes with the number n, given in its three forms:
// for 1, 21, 101… (one), for 2 to 4, 22 to 24… (few), and for the rest,
// 11 to 14 included (many).
inline QStringView pluralNoun(qint64 n, QStringView one, QStringView few, QStringView many)
{
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (last == 1 && lastTwo != 11)
        return one;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return few;
    return many;
}

// The number followed by its noun: "5 символов".
inline QString counted(qint64 n, QStringView one, QStringView few, QStringView many)
{
    return QString::number(n) + u' ' + pluralNoun(n, one, few, many).toString();
}
