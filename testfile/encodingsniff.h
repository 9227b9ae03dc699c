#pragma once

#include <QByteArrayView>

// Tells from the first bytes of a file whether it starts with a byte order
// mark and whether it is UTF-16. The bytes are taken as UTF-16 code units,
// two at a time, so that a character whose unit holds the byte of a CR or LF
// (不 U+4E0D, Њ U+040A) is one character and not a line ending.
//
// UTF-16 with its mark (FF FE little-endian, FE FF big-endian): the bytes
// after the mark hold a byte below 0x09. Every ASCII character, marker and
// line ending of UTF-16 text has a zero byte beside it, every Cyrillic letter
// a 0x04, so a UTF-16 file shows one in its first line at the latest, in that
// line's ending. Windows-1251 text never holds such bytes, so a Windows-1251
// file that happens to start with "яю" or "юя" is not taken for UTF-16; it is
// known only at the file's end, which holds no such byte either.
//
// UTF-16 without a mark: the zero bytes must leave no doubt. Every unit of
// the first line has a high byte below 0x09, and the first line ends in a CR
// or LF unit.
class EncodingSniff {
public:
    enum class Verdict {
        NeedMore, // the bytes so far do not tell yet
        Utf8Mark,
        Utf16Le,
        Utf16Be,
        EightBit, // no mark and not UTF-16: UTF-8 or Windows-1251
    };

    // bytes are the file's first bytes, the same as before and perhaps more;
    // complete says the file has no more. Each byte is examined once.
    Verdict examine(QByteArrayView bytes, bool complete);
    // How many bytes the byte order mark takes.
    qsizetype markSize() const { return m_markSize; }

private:
    Verdict examineMarked(QByteArrayView text, bool complete);
    Verdict examineUnmarked(QByteArrayView bytes, bool complete);

    qsizetype m_markSize = 0;
    bool m_bigEndian = false;
    qsizetype m_scanned = 0;
    bool m_littleEndianLikely = true;
    bool m_bigEndianLikely = true;
};
