#include "testreader.h"

#include "openfile.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

constexpr qsizetype ChunkSize = 256 * 1024;
constexpr char CtrlZ = '\x1A';
constexpr char16_t Unassigned1251 = 0x98; // ICU decodes it as the control U+0098

bool isBlank(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t';
}

bool isBlankText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isBlank(c.unicode()); });
}

bool isBlankBytes(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return isBlank(uchar(c)); });
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder probe(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString decoded = probe(bytes);
    return !probe.hasError();
}

} // namespace

void TestReader::open(const QString& path)
{
    close();
    m_path = path;
    m_encoding = Encoding::Undecided;
    m_lineEndings = LineEndings::Undecided;
    m_rawEnded = false;
    lineBuffer = {};
    m_lineNumber = 0;
    m_endingCounts = {};

    m_path = openTestFile(m_file, path);

    const QByteArray start = m_file.peek(3);
    if (start.startsWith("\xEF\xBB\xBF")) {
        m_file.skip(3);
        m_encoding = Encoding::Utf8;
        m_decoder =
            QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    } else if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        m_file.close();
        throw TestError::utf16(path);
    }
}

QString TestReader::readTitle()
{
    if (!readLine())
        throw TestError::emptyFile(m_path);
    return lineBuffer.toString();
}

QString TestReader::readIntro()
{
    return readBlock(IntroRule);
}

QString TestReader::readQuestionText()
{
    return readBlock(QuestionTextRule);
}

Answer TestReader::readAnswer()
{
    Answer answer;
    answer.text = readBlock(AnswerRule);
    if (lineBuffer.size() > 1)
        answer.scoreChar = lineBuffer[1];
    answer.last = lineBuffer.startsWith(u'.');
    return answer;
}

QString TestReader::readBlock(const BlockRule& rule)
{
    // An unfinished block is reported where its text starts, past any blank
    // lines before it.
    const int blockStart = m_lineNumber + 1;
    int textStart = 0;
    QString text;
    while (readLine()) {
        if (lineBuffer.startsWith(u'.') || (rule.endsAtComma && lineBuffer.startsWith(u',')))
            return text;
        if (textStart == 0 && !isBlankText(lineBuffer))
            textStart = m_lineNumber;
        if (text.isEmpty()) {
            text = lineBuffer % rule.joiner; // most blocks are one line: one allocation
        } else {
            text += lineBuffer;
            text += rule.joiner;
        }
    }
    const bool started = m_lineNumber >= blockStart;
    throw TestError::unfinishedBlock(rule.kind, started,
                                     {m_path, textStart > 0 ? textStart : blockStart, {}});
}

bool TestReader::atEnd()
{
    if (!isBlankText(QStringView(m_text).mid(m_textPos)))
        return false;
    if (!isBlankBytes(m_raw))
        return false;
    return m_rawEnded || restOfFileIsBlank();
}

bool TestReader::restOfFileIsBlank()
{
    const qint64 position = m_file.pos();
    bool blank = true;
    QByteArray chunk;
    for (;;) {
        chunk = m_file.read(ChunkSize);
        const qsizetype eof = chunk.indexOf(CtrlZ);
        if (eof >= 0)
            chunk.truncate(eof);
        if (!isBlankBytes(chunk)) {
            blank = false;
            break;
        }
        if (eof >= 0 || chunk.size() < ChunkSize)
            break;
    }
    m_file.seek(position);
    return blank;
}

void TestReader::close()
{
    m_file.close();
    lineBuffer = {};
    m_raw = {};
    m_text = {};
    m_textPos = 0;
}

Location TestReader::location() const
{
    return quoteLine(m_path, m_lineNumber, lineBuffer);
}

bool TestReader::readLine()
{
    while (m_textPos >= m_text.size()) {
        if (!decodeNextBatch())
            return false;
    }
    const qsizetype end = lineEndFrom(m_textPos);
    lineBuffer = QStringView(m_text).sliced(m_textPos, end - m_textPos);
    qsizetype next = end;
    if (end < m_text.size()) {
        next = end + 1;
        if (m_text[end] == u'\n') {
            if (lineBuffer.endsWith(u'\r')) {
                lineBuffer.chop(1);
                ++m_endingCounts.crLf;
            } else {
                ++m_endingCounts.lf;
            }
        } else if (next < m_text.size() && m_text[next] == u'\n') {
            ++next;
            ++m_endingCounts.crLf;
        } else {
            ++m_endingCounts.cr;
        }
    }
    m_textPos = next;
    ++m_lineNumber;
    return true;
}

// The index of the terminator that ends the line starting at position, or the
// end of the batch for a last line without one.
qsizetype TestReader::lineEndFrom(qsizetype position) const
{
    if (m_lineEndings != LineEndings::Cr) {
        const qsizetype lf = m_text.indexOf(u'\n', position);
        return lf < 0 ? m_text.size() : lf;
    }
    const auto begin = m_text.cbegin() + position;
    return std::find_if(begin, m_text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; }) -
           m_text.cbegin();
}

// Decodes the next run of whole lines into m_text. Batches end right after a
// line ending, so no line and no multi-byte character is ever split.
bool TestReader::decodeNextBatch()
{
    if (!m_file.isOpen())
        return false;
    qsizetype size = batchEnd();
    while (size <= 0 && !m_rawEnded) {
        readRawChunk();
        size = batchEnd();
    }
    if (size <= 0)
        size = m_raw.size();
    if (size == 0)
        return false;

    const QByteArrayView batch(m_raw.constData(), size);
    if (m_encoding == Encoding::Undecided)
        decideEncoding(batch);
    if (m_encoding == Encoding::Undecided) {
        m_text = QString::fromLatin1(batch); // plain ASCII so far
    } else {
        m_text = m_decoder(batch);
        if (m_encoding == Encoding::Windows1251 && batch.contains(char(Unassigned1251)))
            m_text.replace(QChar(Unassigned1251), QChar::ReplacementCharacter);
    }
    m_raw.remove(0, size);
    m_textPos = 0;
    return true;
}

// How many bytes of m_raw form whole lines, or 0 when not one line is whole.
qsizetype TestReader::batchEnd()
{
    if (m_lineEndings == LineEndings::Undecided && !decideLineEndings())
        return 0;
    if (m_lineEndings == LineEndings::Lf)
        return m_raw.lastIndexOf('\n') + 1;
    // A CR at the very end may be the first half of a CR LF still unread.
    qsizetype end = m_raw.size();
    if (!m_rawEnded && end > 0 && m_raw[end - 1] == '\r')
        --end;
    while (end > 0 && !isLineEnd(m_raw[end - 1]))
        --end;
    return end;
}

bool TestReader::decideLineEndings()
{
    const auto found = std::find_if(m_raw.cbegin(), m_raw.cend(), isLineEnd);
    if (found == m_raw.cend())
        return false;
    if (*found == '\n') {
        m_lineEndings = LineEndings::Lf;
    } else if (found + 1 != m_raw.cend()) {
        m_lineEndings = found[1] == '\n' ? LineEndings::Lf : LineEndings::Cr;
    } else if (m_rawEnded) {
        m_lineEndings = LineEndings::Cr;
    } else {
        return false;
    }
    return true;
}

// The first line that holds a non-ASCII byte decides the encoding of the file.
void TestReader::decideEncoding(QByteArrayView batch)
{
    const auto high =
        std::find_if(batch.begin(), batch.end(), [](char c) { return uchar(c) >= 0x80; });
    if (high == batch.end())
        return;
    const auto lineBegin =
        std::find_if(std::make_reverse_iterator(high), batch.rend(), isLineEnd).base();
    const auto lineEnd = std::find_if(high, batch.end(), isLineEnd);
    const bool utf8 = isValidUtf8(QByteArrayView(lineBegin, lineEnd));
    m_encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1251;
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    m_decoder = utf8 ? QStringDecoder(QStringConverter::Utf8, flags)
                     : QStringDecoder("windows-1251", flags);
    if (!m_decoder.isValid())
        throw TestError::noWindows1251Decoder(location());
}

void TestReader::readRawChunk()
{
    const qsizetype kept = m_raw.size();
    m_raw.resize(kept + ChunkSize);
    const qint64 count = m_file.read(m_raw.data() + kept, ChunkSize);
    if (count < 0)
        throw TestError::cannotReadOn(m_path);
    m_raw.resize(kept + count);
    const qsizetype eof = m_raw.indexOf(CtrlZ, kept);
    if (eof >= 0)
        m_raw.truncate(eof);
    if (count == 0 || eof >= 0)
        m_rawEnded = true;
}
