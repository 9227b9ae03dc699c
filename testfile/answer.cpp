#include "answer.h"

std::optional<qint16> scoreOf(const Answer& answer)
{
    if (!answer.scoreChar)
        return std::nullopt;
    const char16_t c = answer.scoreChar->unicode();
    if (c < u'0' || c > u'9')
        return std::nullopt;
    return static_cast<qint16>(c - u'0');
}
