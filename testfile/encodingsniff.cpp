#include "encodingsniff.h"

#include "characters.h"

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
    const Verdict utf16 = m_bigEndian ? Verdict::Utf16Be : Verdict::Utf16Le;
    for (; m_scanned < text.size(); ++m_scanned) {
        const char c = text[m_scanned];
        if (isLow(c))
            return utf16;
        if (m_lineEnd < 0 && isLineEnd(c))
            m_lineEnd = m_scanned;
        if (m_lineEnd >= 0 && m_scanned > m_lineEnd)
            return Verdict::EightBit; // the line ending's second byte, not low either
    }
    return complete ? Verdict::EightBit : Verdict::NeedMore;
}

EncodingSniff::Verdict EncodingSniff::examineUnmarked(QByteArrayView bytes, bool complete)
{
    for (; m_scanned < bytes.size(); ++m_scanned) {
        const char c = bytes[m_scanned];
        const bool even = m_scanned % 2 == 0;
        // Even bytes are the high bytes of big-endian characters, odd ones of
        // little-endian characters.
        if (!isLow(c))
            (even ? m_bigEndianLikely : m_littleEndianLikely) = false;
        if (!m_littleEndianLikely && !m_bigEndianLikely)
            return Verdict::EightBit;
        if (!isLineEnd(c))
            continue;
        if (!even)
            return bytes[m_scanned - 1] == '\0' ? Verdict::Utf16Be : Verdict::EightBit;
        if (m_scanned + 1 < bytes.size())
            return bytes[m_scanned + 1] == '\0' ? Verdict::Utf16Le : Verdict::EightBit;
        return complete ? Verdict::EightBit : Verdict::NeedMore;
    }
    return complete ? Verdict::EightBit : Verdict::NeedMore;
}
