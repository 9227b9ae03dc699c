/*
 * Replaces control characters one by one with printable signs; text that has none is returned as a
 * plain copy.
 */
#include "visibletext.h"

#include <algorithm>

namespace {

constexpr char16_t ControlPictures = 0x2400; // U+2400 "␀" is the picture of NUL
constexpr char16_t Delete = 0x7F;
constexpr char16_t DeletePicture = 0x2421;

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= Delete && u < 0xA0);
}

} // namespace

QString visibleText(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), isControl))
        return text.toString();
    QString shown;
    shown.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            shown += QChar(char16_t(ControlPictures + u));
        else if (u == Delete)
            shown += QChar(DeletePicture);
        else if (isControl(c))
            shown += QStringLiteral("\\u00") + QString::number(u, 16).toUpper();
        else
            shown += c;
    }
    return shown;
}
