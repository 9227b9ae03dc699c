#pragma once

#include <QStringView>

#include <array>

// What the checks for silent losses ask of a line's UTF-16 units, each unit
// as QChar tells of it alone (a surrogate is no letter), in one table: a
// line is looked at in one pass of one look-up per unit, and only a line
// that holds what a check looks for is looked at again.
namespace UnitClass {
enum : quint8 {
    Letter = 0x01,       // QChar::isLetter()
    Latin = 0x02,        // a letter of the Latin script
    Cyrillic = 0x04,     // a letter of the Cyrillic script
    QuestionMark = 0x08, // "?"
    Replacement = 0x10,  // U+FFFD
    Nul = 0x20,          // U+0000
    CtrlZ = 0x40,        // U+001A
};
} // namespace UnitClass

using UnitClasses = std::array<quint8, 0x10000>;

// The classes of every unit, made from QChar's own answers on first use.
const UnitClasses& unitClasses();

// The classes of the units of text, all together.
inline quint8 classesIn(const UnitClasses& classes, QStringView text)
{
    quint8 all = 0;
    for (const QChar unit : text)
        all |= classes[unit.unicode()];
    return all;
}
