#pragma once

#include <QStringView>

#include <algorithm>

// The characters that the file format and its reading treat alike wherever
// they meet them, as bytes or as decoded text.

// The byte, and in UTF-16 the character, that ends a file written by old
// editors wherever it stands.
inline constexpr char CtrlZByte = '\x1A';

inline bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// What a blank line holds besides its ending.
inline bool isSpaceOrTab(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// What a blank line holds, its ending included.
inline bool isBlank(char16_t c)
{
    return isLineEnd(c) || isSpaceOrTab(c);
}

inline bool isBlankText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isBlank(c.unicode()); });
}

// A digit that gives an answer's score, right after the comma or the dot of
// its ending line.
inline bool isScoreDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
