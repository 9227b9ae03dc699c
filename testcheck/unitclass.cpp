/*
 * Builds a 65,536-entry table of class flags once, in a function-local static, so that later calls
 * only return a reference to it.
 */
#include "unitclass.h"

#include "characters.h"

#include <QChar>

const UnitClasses& unitClasses()
{
    static const UnitClasses classes = [] {
        UnitClasses made{};
        for (std::size_t unit = 0; unit < made.size(); ++unit) {
            const QChar c{char16_t(unit)};
            quint8& of = made[unit];
            if (c.isLetter()) {
                // Flags add up: "A" gets 0x01 | 0x02 = 0x03 and "Ж" 0x05, while a Greek letter
                // keeps 0x01 alone.
                of |= UnitClass::Letter;
                if (c.script() == QChar::Script_Latin)
                    of |= UnitClass::Latin;
                else if (c.script() == QChar::Script_Cyrillic)
                    of |= UnitClass::Cyrillic;
            }
        }
        made[u'?'] |= UnitClass::QuestionMark;
        made[QChar::ReplacementCharacter] |= UnitClass::Replacement;
        made[0] |= UnitClass::Nul;
        made[char16_t(CtrlZByte)] |= UnitClass::CtrlZ;
        return made;
    }();
    return classes;
}
