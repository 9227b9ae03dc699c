#include "encodingsniff.h"

#include "characters.h"

#include <algorithm>

namespace {

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView Utf16LeMark("\xFF\xFE");
constexpr QByteArrayView Utf16BeMark("\xFE\xFF");

// A byte below the tab: never in Windows-1251 text, in nearly every UTF-16
// character of Latin, Greek or Cyrillic script.
bool isLow(char c)
{
    return uchar(c) < 0x09;
}

bool mayBecome(QByteArrayView bytes, QByteArrayView mark)
{
    return bytes.size() < mark.size() && mark.startsWith(bytes);
}

} // namespace

EncodingSniff::Verdict EncodingSniff::examine(QByteArrayView bytes, bool complete)
{
    if (m_markSize > 0)
        return examineMarked(bytes.sliced(m_markSize), complete);
    if (bytes.startsWith(Utf8Mark)) {
        m_markSize = Utf8Mark.size();
        return Verdict::Utf8Mark;
    }
    if (!complete && (mayBecome(bytes, Utf8Mark) || mayBecome(bytes, Utf16LeMark) ||
                      mayBecome(bytes, Utf16BeMark)))
        return Verdict::NeedMore;
    if (bytes.startsWith(Utf16LeMark) || bytes.startsWith(Utf16BeMark)) {
        m_markSize = 2;
        m_bigEndian = bytes.startsWith(Utf16BeMark);
        return examineMarked(bytes.sliced(m_markSize), complete);
    }
    return examineUnmarked(bytes, complete);
}

EncodingSniff::Verdict EncodingSniff::examineMarked(QByteArrayView text, bool complete)
{
    // A byte on its own or in a unit: which of the two bytes is low does not
    // matter, so the units need not be paired here.
    const auto low = std::find_if(text.begin() + m_scanned, text.end(), isLow);
    if (low != text.end())
        return m_bigEndian ? Verdict::Utf16Be : Verdict::Utf16Le;
    m_scanned = text.size();
    return complete ? Verdict::EightBit : Verdict::NeedMore;
}

EncodingSniff::Verdict EncodingSniff::examineUnmarked(QByteArrayView bytes, bool complete)
{
    for (; m_scanned + 1 < bytes.size(); m_scanned += 2) {
        const char first = bytes[m_scanned];
        const char second = bytes[m_scanned + 1];
        // A line ending unit has a zero high byte, so it never clears the
        // order it ends.
        if (m_littleEndianLikely && second == '\0' && isLineEnd(uchar(first)))
            return Verdict::Utf16Le;
        if (m_bigEndianLikely && first == '\0' && isLineEnd(uchar(second)))
            return Verdict::Utf16Be;
        m_littleEndianLikely = m_littleEndianLikely && isLow(second);
        m_bigEndianLikely = m_bigEndianLikely && isLow(first);
        if (!m_littleEndianLikely && !m_bigEndianLikely)
            return Verdict::EightBit;
    }
    return complete ? Verdict::EightBit : Verdict::NeedMore;
}
