#include "lossscan.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 ChunkSize = 256 * 1024;
constexpr char CtrlZ = '\x1A';
constexpr char Unassigned1251 = '\x98'; // the reader shows it as U+FFFD
constexpr qsizetype WordReach = 24;     // characters quoted on each side of a "?"

bool isBlank(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == CtrlZ;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'?';
}

// The word around the first run of "?" that stands between two letters.
std::optional<QString> wordWithLostCharacter(const QString& text)
{
    for (qsizetype i = text.indexOf(u'?'); i > 0; i = text.indexOf(u'?', i)) {
        qsizetype end = i;
        while (end < text.size() && text[end] == u'?')
            ++end;
        if (end < text.size() && text[i - 1].isLetter() && text[end].isLetter()) {
            qsizetype from = i - 1;
            while (from > 0 && i - from < WordReach && isWordCharacter(text[from - 1]))
                --from;
            qsizetype to = end + 1;
            while (to < text.size() && to - end < WordReach && isWordCharacter(text[to]))
                ++to;
            return text.sliced(from, to - from);
        }
        i = end;
    }
    return std::nullopt;
}

class LossScanner {
public:
    LossScanner(TestReader::Encoding encoding, TestReader::LineEndings lineEndings)
        : m_encoding(encoding)
        // Without a decided rule no line ending stood before the end the
        // reader saw; any ending then counts for the lines dropped after it.
        , m_loneCrEnds(lineEndings != TestReader::LineEndings::Lf)
    {
        if (encoding == TestReader::Encoding::Windows1251)
            m_decoder = QStringDecoder("windows-1251", QStringConverter::Flag::Stateless);
    }

    Losses scan(QIODevice& file);

private:
    void take(char c);
    void endLine();
    void checkLine();
    QString decoded();

    TestReader::Encoding m_encoding;
    bool m_loneCrEnds;
    QStringDecoder m_decoder;

    Losses m_losses;
    int m_lineNumber = 1;
    QByteArray m_line; // the bytes of the line being read, until a Ctrl-Z
    bool m_lineHasBytes = false;
    bool m_afterCr = false;
    bool m_droppedNonBlank = false;
};

Losses LossScanner::scan(QIODevice& file)
{
    for (QByteArray chunk = file.read(ChunkSize); !chunk.isEmpty(); chunk = file.read(ChunkSize)) {
        for (char c : chunk)
            take(c);
    }
    if (!m_losses.dropped) {
        checkLine();
    } else if (!m_droppedNonBlank) {
        m_losses.dropped.reset();
    } else {
        const int lastLine = m_lineHasBytes ? m_lineNumber : m_lineNumber - 1;
        m_losses.dropped->linesAfter = lastLine - m_losses.dropped->line;
    }
    return m_losses;
}

void LossScanner::take(char c)
{
    const bool afterCr = m_afterCr;
    m_afterCr = false;
    if (c == '\n') {
        if (afterCr)
            return; // the second half of a CR LF that already ended the line
        if (!m_loneCrEnds && m_line.endsWith('\r'))
            m_line.chop(1);
        endLine();
        return;
    }
    if (c == '\r' && m_loneCrEnds) {
        endLine();
        m_afterCr = true;
        return;
    }
    m_lineHasBytes = true;
    if (m_losses.dropped) {
        if (!isBlank(c)) {
            m_droppedNonBlank = true;
            if (m_lineNumber == m_losses.dropped->line)
                m_losses.dropped->restOfLine = true;
        }
    } else if (c == CtrlZ) {
        checkLine();
        m_losses.dropped = DroppedText{.line = m_lineNumber};
    } else {
        m_line.append(c);
    }
}

void LossScanner::endLine()
{
    if (!m_losses.dropped)
        checkLine();
    m_line.clear();
    m_lineHasBytes = false;
    ++m_lineNumber;
}

void LossScanner::checkLine()
{
    const bool highBytes =
        std::any_of(m_line.cbegin(), m_line.cend(), [](char c) { return uchar(c) >= 0x80; });
    const bool questionMark = m_line.contains('?');
    if (!highBytes && !questionMark)
        return;
    const QString text = decoded();
    if (text.contains(QChar::ReplacementCharacter) ||
        (m_encoding == TestReader::Encoding::Windows1251 && m_line.contains(Unassigned1251)))
        m_losses.unassignedLines << m_lineNumber;
    if (questionMark && m_encoding != TestReader::Encoding::Utf8) {
        if (std::optional<QString> word = wordWithLostCharacter(text))
            m_losses.questionMarks << LostCharacter{m_lineNumber, *word};
    }
}

QString LossScanner::decoded()
{
    if (m_encoding == TestReader::Encoding::Utf8)
        return QString::fromUtf8(m_line);
    if (m_decoder.isValid())
        return m_decoder.decode(m_line);
    return QString::fromLatin1(m_line);
}

} // namespace

Losses findLosses(QIODevice& file, TestReader::Encoding encoding,
                  TestReader::LineEndings lineEndings)
{
    return LossScanner(encoding, lineEndings).scan(file);
}
