#pragma once

#include "coarseclock.h"
#include "encodingsniff.h"
#include "filestamp.h"
#include "readdigest.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <optional>

class BlankScan;

// Reads a test file forward a block at a time and turns its bytes into text:
// it finds the encoding, decodes, ends the file at a Ctrl-Z, and decides the
// file's line-ending rule from the first line ending it decodes. It does not
// split the text into lines; that is the line source's part. Memory holds one
// block, and for the one line that decides the encoding, that line's bytes; a
// file that begins with the bytes of a UTF-16 mark but is not UTF-16 shows it
// only at its end, and is held whole until then.
//
// Which encoding a file is in (each decided once, never re-run):
// - a UTF-8 byte order mark: UTF-8;
// - UTF-16 as encodingsniff.h recognises it, with or without its mark;
// - otherwise the first line that holds a non-ASCII byte decides: UTF-8 when
//   that whole line, as the line-ending rule defines it, is valid UTF-8, and
//   Windows-1251 when it is not. Until then the text is plain ASCII.
//
// Line-ending rule: a file whose first line ending is a lone CR ends lines at
// CR, LF and CR LF; every other file ends lines at LF only, a lone CR being
// part of a line's text.
class TextDecoder {
public:
    static constexpr qsizetype DefaultBlockSize = 256 * 1024;

    enum class Encoding { Undecided, Utf8, Windows1251, Utf16Le, Utf16Be };
    enum class LineEndings { Undecided, Lf, Cr };
    // A Ctrl-Z ends the file for the programs; a check of what they would
    // lose reads past it, as the character U+001A.
    enum class CtrlZ { EndsFile, IsText };
    // Bytes the encoding has no character for become U+FFFD for the
    // programs. A check of what reading loses tells them from a U+FFFD that
    // the file itself holds: for it they become U+0000 in UTF-8 and UTF-16,
    // and a NUL of the file becomes U+0001. (Windows-1251 has no U+FFFD of
    // its own: there it always stands for an unassigned byte.)
    enum class Invalid { AsReplacement, AsNul };

    explicit TextDecoder(qsizetype blockSize = DefaultBlockSize, CtrlZ ctrlZ = CtrlZ::EndsFile,
                         Invalid invalid = Invalid::AsReplacement);

    // Opens the file at path; throws as openTestFile does.
    void open(const QString& path);
    void close();

    // Appends the text of the next bytes to text, reading one block. Returns
    // false, appending nothing, once the file has nothing more; it may append
    // nothing and still return true while it waits for the bytes it needs.
    bool decodeMore(QString& text);
    // Nothing more will be appended.
    bool finished() const;

    // True when the bytes not yet decoded hold nothing but line endings,
    // spaces and tabs up to the end of the file. Decodes nothing; reads on at
    // most to the first byte that is not blank, and nothing once the whole
    // file is known (read, or taken ahead), since where its text ends is
    // noted as its bytes become known.
    bool restIsBlank();
    // The same answer, found by reading about bytes of the file at most
    // beyond one block; none while that was not enough to tell (the file
    // taken ahead so far, or compared again after its time moved): asked
    // again, it goes on from there.
    std::optional<bool> restIsBlankWithin(qint64 bytes);

    // Takes up to bytes more of the file, beyond what is read or was taken
    // before, into the digest of what is known of it, leaving the read
    // position as it is; false once the whole file is known. Called between
    // events, it makes a change anywhere in the file known when its time
    // moves, not only in the part read so far. While the file is being
    // compared again (checkUnchangedWithin), the slice goes to that.
    bool digestAhead(qint64 bytes);

    // Throws fileChanged when the opened file no longer holds what it held
    // when it was opened: its size differs, or its modification time moved
    // and the bytes known of it (read, or taken ahead) are not what it now
    // begins with. A file only touched, or saved again with the same bytes,
    // reads on; so does one changed at the same size beyond what is known,
    // since all that is read from it then comes from one version. Every read
    // of the file checks at once; this check, made whenever the test reads
    // on, looks at the file
    // at most once a tick of the coarse clock (a few milliseconds): a person
    // reading on always has it looked at, and a program reading through a
    // large test spends no time on it.
    // The bytes are read again only when the time has moved.
    void checkUnchanged();
    // The same check, reading again about bytes at most of what is known:
    // false while the comparison goes on, true once the file is found
    // unchanged. A file of a gigabyte touched is compared between events.
    bool checkUnchangedWithin(qint64 bytes);

    const QString& path() const { return m_path; }
    qsizetype blockSize() const { return m_blockSize; }
    Encoding encoding() const { return m_encoding; }
    LineEndings lineEndings() const { return m_lineEndings; }

private:
    enum class Stage {
        Sniffing, // the first bytes do not yet tell whether the file is UTF-16
        Ascii,    // an 8-bit file with no byte above 0x7F so far
        Deciding, // reading the line that decides between UTF-8 and Windows-1251
        Decided,
    };

    // A comparison of the file with what is known of it, begun when its
    // time moved: the time then, and the digest of its bytes read again.
    struct Comparison {
        FileStamp stamp;
        ReadDigest again;
    };

    void checkUnchangedNow();
    bool unchangedWithin(qint64 bytes);
    void compareWithin(qint64 bytes);
    QByteArrayView readAside(qint64 at, qint64 size);
    std::optional<bool> restIsBlankAsNoted() const;
    bool readBlock();
    qint64 blockWanted() const;
    qint64 readInto(char* to, qint64 wanted);
    void sniff();
    void decodeAscii(QString& text);
    void decide(QString& text);
    void decodeDecided(QString& text);
    void decodeUtf8(QString& text);
    QChar* decodeUtf8Runs(QByteArrayView bytes, QChar* out);
    void decodeWindows1251(QString& text);
    void decodeUtf16(QString& text);
    void settleLineEndings(QStringView added);
    void endAtCtrlZ(qsizetype from);
    bool isUtf16() const;
    bool isEightBit() const;
    QStringConverter::Flags utf8Flags() const;
    void markNuls(qsizetype count);
    void scanForText(QByteArrayView bytes, Encoding encoding);
    void noteKnown(QByteArrayView bytes);

    qsizetype m_blockSize;
    CtrlZ m_ctrlZ;
    Invalid m_invalid;
    QString m_path;
    QFile m_file;
    FileStamp m_stamp; // at open, or when the file was last found unchanged
    ReadDigest m_read; // the file's bytes from its start, as far as read or taken ahead
    // Where its text ends in the bytes known (see scanForText), once its
    // encoding is sniffed.
    qint64 m_textScanned = 0;
    qint64 m_textEnd = 0;
    bool m_textEndsAtCtrlZ = false;
    std::optional<uchar> m_textHalf; // of a UTF-16 unit
    std::optional<Comparison> m_comparison;
    CoarseClock::time_point m_checked;
    // The read position at which the bytes read but not decoded were found
    // blank (see restIsBlankWithin); -1: not since they changed.
    qint64 m_rawBlankAt = -1;
    Stage m_stage = Stage::Sniffing;
    Encoding m_encoding = Encoding::Undecided;
    LineEndings m_lineEndings = LineEndings::Undecided;
    bool m_pendingCr = false; // the text so far ends in its first line ending, a CR

    QByteArray m_raw;   // bytes read but not yet decoded
    QByteArray m_aside; // the block the file is read into beside the read position
    bool m_ended = false;
    EncodingSniff m_sniff;
    qsizetype m_scanned = 0; // how much of m_raw the deciding line's search has passed
    QStringDecoder m_utf8;
};
