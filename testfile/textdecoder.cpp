#include "textdecoder.h"

#include "characters.h"
#include "growbuffer.h"
#include "openfile.h"
#include "testerror.h"
#include "windows1251.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace {

constexpr QStringConverter::Flags Utf8Flags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The UTF-16 unit of two bytes in file order.
char16_t utf16Unit(uchar first, uchar second, bool bigEndian)
{
    return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
}

// Nearly all text holds no surrogate, Ctrl-Z or NUL: a run of units in the
// machine's order is looked at in a loop without a branch per unit, and taken
// as it is when it holds none of them.
constexpr qsizetype Utf16Run = 64;

bool isPlainRun(const char16_t* units)
{
    // In units of 16 bits, which vector instructions take eight at a time.
    char16_t special = 0;
    for (qsizetype i = 0; i < Utf16Run; ++i) {
        const char16_t unit = units[i];
        special |= char16_t(-char16_t((unit & 0xF800) == 0xD800) | -char16_t(unit == CtrlZByte) |
                            -char16_t(unit == 0));
    }
    return special == 0;
}

// The first Ctrl-Z unit among the units of bytes in the file's order, found
// a run at a time; -1 when there is none.
qsizetype indexOfCtrlZ(QByteArrayView bytes, bool bigEndian)
{
    const char16_t ctrlZ =
        bigEndian == (std::endian::native == std::endian::big) ? CtrlZByte : CtrlZByte << 8;
    const qsizetype units = bytes.size() / 2;
    qsizetype i = 0;
    for (; units - i >= Utf16Run; i += Utf16Run) {
        std::array<char16_t, Utf16Run> run;
        std::memcpy(run.data(), bytes.data() + 2 * i, sizeof run);
        char16_t found = 0;
        for (const char16_t unit : run)
            found |= char16_t(-char16_t(unit == ctrlZ));
        if (found != 0)
            break;
    }
    for (; i < units; ++i) {
        char16_t unit;
        std::memcpy(&unit, bytes.data() + 2 * i, sizeof unit);
        if (unit == ctrlZ)
            return i;
    }
    return -1;
}

} // namespace

// Whether bytes that are not decoded yet hold only blanks up to the end of
// the file or a Ctrl-Z, fed to it in pieces.
class BlankScan {
public:
    explicit BlankScan(TextDecoder::Encoding encoding)
        : m_utf16(encoding == TextDecoder::Encoding::Utf16Le ||
                  encoding == TextDecoder::Encoding::Utf16Be)
        , m_bigEndian(encoding == TextDecoder::Encoding::Utf16Be)
    {
    }

    // False at the first character that is not blank.
    bool feed(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (m_ended)
                return true;
            if (!m_utf16) {
                if (!take(uchar(c)))
                    return false;
            } else if (m_half < 0) {
                m_half = uchar(c);
            } else {
                const char16_t unit = utf16Unit(uchar(m_half), uchar(c), m_bigEndian);
                m_half = -1;
                if (!take(unit))
                    return false;
            }
        }
        return true;
    }

    bool ended() const { return m_ended; }
    // Blank to the end, unless one odd byte is left over.
    bool blankAtEnd() const { return m_ended || m_half < 0; }

private:
    bool take(char16_t c)
    {
        if (c == char16_t(CtrlZByte))
            m_ended = true;
        return m_ended || isBlank(c);
    }

    bool m_utf16;
    bool m_bigEndian;
    bool m_ended = false;
    int m_half = -1; // the first byte of a unit, when one is held
};

TextDecoder::TextDecoder(qsizetype blockSize, CtrlZ ctrlZ, Invalid invalid)
    : m_blockSize(std::max<qsizetype>(blockSize, 1))
    , m_ctrlZ(ctrlZ)
    , m_invalid(invalid)
{
}

QStringConverter::Flags TextDecoder::utf8Flags() const
{
    return m_invalid == Invalid::AsNul ? Utf8Flags | QStringConverter::Flag::ConvertInvalidToNull
                                       : Utf8Flags;
}

// Where invalid bytes become NULs, the file's own NULs, in the first count
// bytes of m_raw, become U+0001.
void TextDecoder::markNuls(qsizetype count)
{
    if (m_invalid == Invalid::AsNul)
        std::replace(m_raw.begin(), m_raw.begin() + count, '\0', '\1');
}

void TextDecoder::open(const QString& path)
{
    close();
    m_path = path;
    m_stage = Stage::Sniffing;
    m_encoding = Encoding::Undecided;
    m_lineEndings = LineEndings::Undecided;
    m_pendingCr = false;
    m_ended = false;
    m_sniff = {};
    m_scanned = 0;
    m_path = openTestFile(m_file, path);
    m_stamp = stampOf(m_file.handle());
    m_read = {};
    m_textScanned = 0;
    m_textEnd = 0;
    m_textEndsAtCtrlZ = false;
    m_textHalf.reset();
    m_comparison.reset();
    m_rawBlankAt = -1;
    m_checked = CoarseClock::now();
}

void TextDecoder::close()
{
    m_file.close();
    m_raw = {};
}

void TextDecoder::checkUnchanged()
{
    while (!checkUnchangedWithin(m_blockSize)) {
    }
}

bool TextDecoder::checkUnchangedWithin(qint64 bytes)
{
    // Unless the clock has ticked since, or a comparison goes on.
    return (!m_comparison && CoarseClock::now() == m_checked) || unchangedWithin(bytes);
}

void TextDecoder::checkUnchangedNow()
{
    while (!unchangedWithin(m_blockSize)) {
    }
}

bool TextDecoder::unchangedWithin(qint64 bytes)
{
    m_checked = CoarseClock::now();
    if (!m_file.isOpen())
        return true;
    const FileStamp stamp = stampOf(m_file.handle());
    if (stamp != (m_comparison ? m_comparison->stamp : m_stamp)) {
        if (stamp.size != m_stamp.size)
            throw TestError::fileChanged(m_path);
        if (stamp == m_stamp) { // the time moved back while compared
            m_comparison.reset();
            return true;
        }
        // Compared from the start, also when it moved again meanwhile.
        m_comparison.emplace(Comparison{stamp, {}});
    }
    if (!m_comparison)
        return true;
    compareWithin(bytes);
    if (m_comparison->again.size() < m_read.size())
        return false;
    if (!(m_comparison->again == m_read))
        throw TestError::fileChanged(m_path);
    m_stamp = m_comparison->stamp;
    m_comparison.reset();
    return true;
}

// Reads up to bytes more of what is known of the file once more, where the
// comparison stands. What is taken ahead meanwhile comes from the file as it
// is now, and is compared too.
void TextDecoder::compareWithin(qint64 bytes)
{
    ReadDigest& again = m_comparison->again;
    const qint64 wanted = std::min(std::max<qint64>(bytes, 1), m_read.size() - again.size());
    const QByteArrayView block = readAside(again.size(), wanted);
    if (block.size() < wanted) // it no longer holds what is known
        throw TestError::fileChanged(m_path);
    again.add(block);
}

bool TextDecoder::digestAhead(qint64 bytes)
{
    if (!m_file.isOpen())
        return false;
    if (m_comparison) {
        unchangedWithin(bytes);
        return true;
    }
    if (m_read.size() >= m_stamp.size)
        return false;
    const QByteArrayView block =
        readAside(m_read.size(), std::min(bytes, m_stamp.size - m_read.size()));
    if (!block.isEmpty())
        noteKnown(block);
    const bool more = !block.isEmpty() && m_read.size() < m_stamp.size;
    if (!more) // or the file ends sooner: the next look at it tells
        m_aside = {};
    return more;
}

// Up to size bytes of the file from at, read into one block that serves
// every slice, leaving the read position as it is; none where the file
// cannot be read there.
QByteArrayView TextDecoder::readAside(qint64 at, qint64 size)
{
    const qint64 position = m_file.pos();
    m_aside.resize(size);
    qint64 count = 0;
    if (m_file.seek(at))
        count = std::max<qint64>(m_file.read(m_aside.data(), size), 0);
    if (!m_file.seek(position))
        throw TestError::cannotReadOn(m_path);
    return QByteArrayView(m_aside.constData(), count);
}

// Bytes of the file beyond all known before, in file order.
void TextDecoder::noteKnown(QByteArrayView bytes)
{
    m_read.add(bytes);
    if (m_stage != Stage::Sniffing)
        scanForText(bytes, m_encoding);
}

// Notes where the file's text ends, in bytes fed in file order from its
// start in the units of its encoding: the end of its last character that is
// not blank, before the first Ctrl-Z, which ends the test for restIsBlank
// also where it is read as text. Any encoding but UTF-16 is read in bytes.
void TextDecoder::scanForText(QByteArrayView bytes, Encoding encoding)
{
    const bool utf16 = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    const qint64 at = m_textScanned;
    m_textScanned += bytes.size();
    if (m_textEndsAtCtrlZ)
        return;
    if (!utf16) {
        qsizetype end = bytes.size();
        if (const qsizetype ctrlZ = bytes.indexOf(CtrlZByte); ctrlZ >= 0) {
            end = ctrlZ;
            m_textEndsAtCtrlZ = true;
        }
        const auto text = std::find_if_not(std::make_reverse_iterator(bytes.begin() + end),
                                           bytes.rend(), [](char c) { return isBlank(uchar(c)); });
        if (text != bytes.rend())
            m_textEnd = at + (text.base() - bytes.begin());
        return;
    }
    const bool bigEndian = encoding == Encoding::Utf16Be;
    const auto take = [&](char16_t unit, qint64 end) {
        if (unit == char16_t(CtrlZByte)) {
            m_textEndsAtCtrlZ = true;
            return false;
        }
        if (!isBlank(unit))
            m_textEnd = end;
        return true;
    };
    qsizetype from = 0;
    if (m_textHalf && !bytes.isEmpty()) { // a unit cut where the bytes before ended
        const char16_t unit = utf16Unit(*m_textHalf, uchar(bytes[0]), bigEndian);
        m_textHalf.reset();
        from = 1;
        if (!take(unit, at + 1))
            return;
    }
    const auto unitAt = [&](qsizetype i) {
        return utf16Unit(uchar(bytes[i]), uchar(bytes[i + 1]), bigEndian);
    };
    qsizetype end = from + (bytes.size() - from) / 2 * 2;
    if (const qsizetype ctrlZ = indexOfCtrlZ(bytes.sliced(from, end - from), bigEndian);
        ctrlZ >= 0) {
        end = from + 2 * ctrlZ;
        m_textEndsAtCtrlZ = true;
    }
    // The last unit that is not blank, looked for from the end.
    for (qsizetype i = end - 2; i >= from; i -= 2) {
        if (!isBlank(unitAt(i))) {
            m_textEnd = at + i + 2;
            break;
        }
    }
    if (!m_textEndsAtCtrlZ && (bytes.size() - from) % 2 == 1)
        m_textHalf = uchar(bytes.back());
}

bool TextDecoder::finished() const
{
    return !m_file.isOpen() || (m_ended && m_raw.isEmpty() && m_stage != Stage::Sniffing);
}

bool TextDecoder::decodeMore(QString& text)
{
    if (finished())
        return false;
    // UTF-16 is read into the text itself, by decodeUtf16.
    if (!m_ended && !(m_stage == Stage::Decided && isUtf16()))
        readBlock();
    if (m_stage == Stage::Sniffing)
        sniff();
    if (m_stage == Stage::Ascii)
        decodeAscii(text);
    if (m_stage == Stage::Deciding)
        decide(text);
    if (m_stage == Stage::Decided)
        decodeDecided(text);
    if (m_pendingCr && finished()) {
        m_lineEndings = LineEndings::Cr;
        m_pendingCr = false;
    }
    return true;
}

// Appends the next block of the file to m_raw; false at the end of the file.
bool TextDecoder::readBlock()
{
    const qsizetype kept = m_raw.size();
    const qint64 wanted = blockWanted();
    const qint64 count = readInto(extend(m_raw, wanted), wanted);
    m_raw.resize(kept + count);
    if (isEightBit())
        endAtCtrlZ(kept);
    return count > 0;
}

// How many bytes a read asks for. A small file needs no room for a whole
// block: a little more than it holds finds its end, or a change of its size.
qint64 TextDecoder::blockWanted() const
{
    return std::min<qint64>(m_blockSize, std::max<qint64>(m_stamp.size - m_file.pos() + 1, 4096));
}

// Reads up to wanted bytes of the file at to and notes those new to what is
// known; returns how many were read, none at the end of the file.
qint64 TextDecoder::readInto(char* to, qint64 wanted)
{
    const qint64 at = m_file.pos();
    const qint64 count = m_file.read(to, wanted);
    if (count < 0)
        throw TestError::cannotReadOn(m_path);
    // The file is read forward, so the block starts within what is known.
    const qint64 known = m_read.size();
    if (at + count > known)
        noteKnown(QByteArrayView(to + (known - at), at + count - known));
    checkUnchangedNow();
    if (count == 0)
        m_ended = true;
    return count;
}

bool TextDecoder::isUtf16() const
{
    return m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
}

bool TextDecoder::isEightBit() const
{
    return m_stage != Stage::Sniffing && !isUtf16();
}

// In an 8-bit file the Ctrl-Z byte is the Ctrl-Z character: it ends the file.
void TextDecoder::endAtCtrlZ(qsizetype from)
{
    if (m_ctrlZ == CtrlZ::IsText)
        return;
    const qsizetype eof = m_raw.indexOf(CtrlZByte, from);
    if (eof >= 0) {
        m_raw.truncate(eof);
        m_ended = true;
    }
}

void TextDecoder::sniff()
{
    const EncodingSniff::Verdict verdict = m_sniff.examine(m_raw, m_ended);
    if (verdict == EncodingSniff::Verdict::NeedMore)
        return;
    // All that was read is still here, from the file's start, in the units
    // of the encoding found, which is taken below.
    scanForText(m_raw, verdict == EncodingSniff::Verdict::Utf16Le   ? Encoding::Utf16Le
                       : verdict == EncodingSniff::Verdict::Utf16Be ? Encoding::Utf16Be
                                                                    : Encoding::Undecided);
    switch (verdict) {
    case EncodingSniff::Verdict::NeedMore:
        return;
    case EncodingSniff::Verdict::Utf8Mark:
        m_encoding = Encoding::Utf8;
        m_utf8 = QStringDecoder(QStringConverter::Utf8, utf8Flags());
        m_stage = Stage::Decided;
        break;
    case EncodingSniff::Verdict::Utf16Le:
        m_encoding = Encoding::Utf16Le;
        m_stage = Stage::Decided;
        break;
    case EncodingSniff::Verdict::Utf16Be:
        m_encoding = Encoding::Utf16Be;
        m_stage = Stage::Decided;
        break;
    case EncodingSniff::Verdict::EightBit:
        m_stage = Stage::Ascii;
        endAtCtrlZ(0);
        return;
    }
    dropFront(m_raw, m_sniff.markSize());
    if (isEightBit())
        endAtCtrlZ(0);
}

// Plain ASCII reads the same in every 8-bit encoding, up to the first byte
// above 0x7F, whose line then decides.
void TextDecoder::decodeAscii(QString& text)
{
    const auto high =
        std::find_if(m_raw.cbegin(), m_raw.cend(), [](char c) { return uchar(c) >= 0x80; });
    const qsizetype count = high - m_raw.cbegin();
    markNuls(count);
    QChar* out = extend(text, count);
    std::transform(m_raw.cbegin(), high, out, [](char c) { return QChar(uchar(c)); });
    settleLineEndings(QStringView(text).last(count));
    dropFront(m_raw, count);
    if (!m_raw.isEmpty()) {
        m_stage = Stage::Deciding;
        m_scanned = 0;
    }
}

// m_raw starts with the first byte above 0x7F. The rest of its line, up to
// the line ending the file's rule gives, decides the encoding: everything
// before it on the line is ASCII and is decoded already.
void TextDecoder::decide(QString& text)
{
    if (m_pendingCr) { // the CR ending the first line is followed by that byte
        m_lineEndings = LineEndings::Cr;
        m_pendingCr = false;
    }
    const auto from = m_raw.cbegin() + m_scanned;
    const auto lineEnd =
        m_lineEndings == LineEndings::Lf
            ? std::find(from, m_raw.cend(), '\n')
            : std::find_if(from, m_raw.cend(), [](char c) { return isLineEnd(c); });
    m_scanned = lineEnd - m_raw.cbegin();
    if (lineEnd == m_raw.cend() && !m_ended)
        return;

    markNuls(m_scanned);
    const QByteArrayView line(m_raw.constData(), m_scanned);
    m_stage = Stage::Decided;
    m_utf8 = QStringDecoder(QStringConverter::Utf8, utf8Flags());
    const qsizetype size = text.size();
    // One bad sequence anywhere makes the line Windows-1251, and such a line
    // nearly always shows one at its start: the start is tried on its own.
    // It ends right after an ASCII byte, where a character cannot be cut.
    const auto start = std::find_if(line.begin() + std::min<qsizetype>(line.size(), 4096),
                                    line.end(), [](char c) { return uchar(c) < 0x80; });
    const qsizetype split = std::min<qsizetype>(start - line.begin() + 1, line.size());
    for (const QByteArrayView piece : {line.first(split), line.sliced(split)}) {
        QChar* out = extend(text, m_utf8.requiredSpace(piece.size()));
        text.resize(m_utf8.appendToBuffer(out, piece) - text.constData());
        if (m_utf8.hasError()) {
            text.resize(size);
            m_encoding = Encoding::Windows1251;
            m_scanned = 0;
            return; // decodeDecided decodes the line with the rest
        }
    }
    m_encoding = Encoding::Utf8;
    dropFront(m_raw, line.size());
    shrinkAfterLongLine(m_raw, m_blockSize);
    m_scanned = 0;
}

void TextDecoder::decodeDecided(QString& text)
{
    const qsizetype from = text.size();
    switch (m_encoding) {
    case Encoding::Utf8:
        decodeUtf8(text);
        break;
    case Encoding::Windows1251:
        decodeWindows1251(text);
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        decodeUtf16(text);
        break;
    case Encoding::Undecided:
        break;
    }
    settleLineEndings(QStringView(text).sliced(from));
    shrinkAfterLongLine(m_raw, m_blockSize);
}

// Decodes up to the last ASCII byte: a character is never cut, and what the
// decoder makes of a broken sequence does not depend on where a block ends.
void TextDecoder::decodeUtf8(QString& text)
{
    qsizetype count = m_raw.size();
    if (!m_ended) {
        const auto newBytes = std::make_reverse_iterator(m_raw.cbegin() + m_scanned);
        const auto ascii =
            std::find_if(m_raw.crbegin(), newBytes, [](char c) { return uchar(c) < 0x80; });
        count = ascii.base() - m_raw.cbegin();
        if (ascii == newBytes)
            count = 0;
    }
    if (count > 0) {
        markNuls(count);
        const QByteArrayView bytes(m_raw.constData(), count);
        QChar* out = extend(text, m_utf8.requiredSpace(count));
        text.resize(decodeUtf8Runs(bytes, out) - text.constData());
        // A character cut off by the end of the file is invalid bytes too,
        // though the decoder shows it as U+FFFD whatever it was asked.
        if (m_ended && m_invalid == Invalid::AsNul && text.endsWith(QChar::ReplacementCharacter) &&
            !bytes.endsWith("\xEF\xBF\xBD"))
            text.back() = u'\0';
        dropFront(m_raw, count);
    }
    m_scanned = m_raw.size(); // what is left holds no ASCII byte
}

// ASCII and the characters of two bytes, U+0080 to U+07FF, every Cyrillic
// letter among them, are most of a Russian text: those are decoded here, and
// everything else by Qt's decoder, from its first byte up to and including
// the next ASCII byte. No sequence goes on past an ASCII byte, and one of two
// bytes is complete, so the decoder starts and ends each of its pieces where
// it would stand between two characters in the whole: the text is the same.
QChar* TextDecoder::decodeUtf8Runs(QByteArrayView bytes, QChar* out)
{
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = in + bytes.size();
    auto* units = reinterpret_cast<char16_t*>(out);
    while (in != end) {
        const uchar lead = *in;
        if (lead < 0x80) {
            *units++ = lead;
            ++in;
        } else if (lead >= 0xC2 && lead <= 0xDF && end - in > 1 && (in[1] & 0xC0) == 0x80) {
            *units++ = char16_t((lead & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
        } else {
            const uchar* ascii = std::find_if(in, end, [](uchar c) { return c < 0x80; });
            const uchar* const pieceEnd = ascii == end ? end : ascii + 1;
            units = reinterpret_cast<char16_t*>(m_utf8.appendToBuffer(
                reinterpret_cast<QChar*>(units),
                QByteArrayView(reinterpret_cast<const char*>(in), pieceEnd - in)));
            in = pieceEnd;
        }
    }
    return reinterpret_cast<QChar*>(units);
}

void TextDecoder::decodeWindows1251(QString& text)
{
    QChar* out = extend(text, m_raw.size());
    ::decodeWindows1251(reinterpret_cast<const uchar*>(m_raw.constData()), m_raw.size(),
                        reinterpret_cast<char16_t*>(out));
    dropFront(m_raw, m_raw.size());
}

// Pairs bytes into characters. A surrogate without its other half and an odd
// final byte become the replacement character; a Ctrl-Z character ends the
// file. A high surrogate or a single byte at the end of what is read waits
// for the next bytes. The bytes are read straight into the text, behind the
// few left over, and each unit becomes its character in place: where the
// file's order is the machine's, nearly every unit is already its character.
void TextDecoder::decodeUtf16(QString& text)
{
    const bool bigEndian = m_encoding == Encoding::Utf16Be;
    const qsizetype kept = m_raw.size();
    // Bytes read ahead (by sniffing, or a look at the rest) are decoded first.
    const qint64 wanted = !m_ended && kept < 4 ? blockWanted() : 0;
    const qsizetype size = text.size();
    auto* const bytes = reinterpret_cast<char*>(extend(text, (kept + wanted) / 2 + 1));
    std::memcpy(bytes, m_raw.constData(), kept);
    m_raw.clear();
    const qsizetype total = kept + (wanted > 0 ? readInto(bytes + kept, wanted) : 0);
    auto* const units = reinterpret_cast<char16_t*>(bytes);
    qsizetype count = total / 2;
    if (bigEndian != (std::endian::native == std::endian::big)) {
        for (qsizetype i = 0; i < count; ++i)
            units[i] = char16_t(units[i] << 8 | units[i] >> 8);
    }
    const char16_t invalid =
        m_invalid == Invalid::AsNul ? u'\0' : char16_t(QChar::ReplacementCharacter);
    std::optional<char16_t> held; // a high surrogate at the end
    bool ctrlZ = false;
    qsizetype i = 0;
    while (i < count) {
        if (count - i >= Utf16Run && isPlainRun(units + i)) {
            i += Utf16Run;
            continue;
        }
        const char16_t unit = units[i];
        if (unit == char16_t(CtrlZByte) && m_ctrlZ == CtrlZ::EndsFile) {
            m_ended = true;
            ctrlZ = true;
            count = i;
            break;
        }
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 == count && !m_ended) {
                held = unit;
                count = i;
                break;
            }
            if (i + 1 < count && QChar::isLowSurrogate(units[i + 1])) {
                i += 2;
                continue;
            }
        }
        if (QChar::isSurrogate(unit))
            units[i] = invalid;
        else if (unit == 0 && m_invalid == Invalid::AsNul)
            units[i] = u'\1';
        ++i;
    }
    const bool odd = total % 2 == 1 && !ctrlZ;
    if (held) { // back in the file's order, for the next bytes
        const char high = char(*held >> 8), low = char(*held & 0xFF);
        m_raw.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    if (odd && !m_ended)
        m_raw.append(bytes[total - 1]);
    else if (odd)
        units[count++] = invalid;
    text.resize(size + count);
}

// The first line ending the file shows decides its rule: a lone CR makes it
// a CR file, an LF or a CR LF an LF file.
void TextDecoder::settleLineEndings(QStringView added)
{
    if (m_lineEndings != LineEndings::Undecided || added.isEmpty())
        return;
    if (m_pendingCr) {
        m_lineEndings = added.front() == u'\n' ? LineEndings::Lf : LineEndings::Cr;
        m_pendingCr = false;
        return;
    }
    const auto end =
        std::find_if(added.begin(), added.end(), [](QChar c) { return isLineEnd(c.unicode()); });
    if (end == added.end())
        return;
    if (*end == u'\n')
        m_lineEndings = LineEndings::Lf;
    else if (end + 1 == added.end())
        m_pendingCr = true;
    else
        m_lineEndings = end[1] == u'\n' ? LineEndings::Lf : LineEndings::Cr;
}

bool TextDecoder::restIsBlank()
{
    for (;;) {
        if (const std::optional<bool> blank = restIsBlankWithin(m_blockSize))
            return *blank;
    }
}

std::optional<bool> TextDecoder::restIsBlankWithin(qint64 bytes)
{
    if (!m_file.isOpen())
        return true;
    if (m_comparison && !unchangedWithin(bytes))
        return std::nullopt;
    // What is read but not decoded is looked at once for each read position.
    if (m_file.pos() != m_rawBlankAt) {
        while (m_stage == Stage::Sniffing) {
            if (!m_ended)
                readBlock();
            sniff();
        }
        BlankScan scan(m_stage == Stage::Decided ? m_encoding : Encoding::Undecided);
        if (!scan.feed(m_raw))
            return false;
        if (m_ended || scan.ended())
            return scan.blankAtEnd();
        if (const std::optional<bool> blank = restIsBlankAsNoted())
            return blank;
        // Blank so far: one block read ahead is kept, as it is needed next.
        const qsizetype kept = m_raw.size();
        if (kept < m_blockSize && readBlock() && !scan.feed(QByteArrayView(m_raw).sliced(kept)))
            return false;
        if (m_ended || scan.ended())
            return scan.blankAtEnd();
        m_rawBlankAt = m_file.pos();
    }
    // Beyond, what is known of the file tells; a long run of blank lines is
    // not read again once it is known. Else the file is taken ahead.
    if (const std::optional<bool> blank = restIsBlankAsNoted())
        return blank;
    const qint64 known = m_read.size();
    digestAhead(bytes);
    if (!unchangedWithin(bytes))
        return std::nullopt;
    if (const std::optional<bool> blank = restIsBlankAsNoted())
        return blank;
    if (m_read.size() == known) // and yet unchanged
        throw TestError::cannotReadOn(m_path);
    return std::nullopt;
}

// Whether only blanks follow the read position, as far as the file is known
// from where its text ends; none when the part known does not tell.
std::optional<bool> TextDecoder::restIsBlankAsNoted() const
{
    if (m_textEnd > m_file.pos())
        return false;
    if (m_textEndsAtCtrlZ)
        return true;
    if (m_textScanned == m_stamp.size)
        return !m_textHalf; // an odd byte left over is not blank
    return std::nullopt;
}
