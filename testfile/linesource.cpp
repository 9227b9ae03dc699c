#include "linesource.h"

#include "characters.h"
#include "growbuffer.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstring>

namespace {

// Where the first LF is in text, or, unless lfOnly, the first CR or LF; the
// text's size when there is none. Qt's vector search finds one character.
qsizetype lineEndIn(QStringView text, bool lfOnly)
{
    if (lfOnly)
        return QtPrivate::qustrchr(text, u'\n') - text.utf16();
    return std::find_if(text.begin(), text.end(), [](QChar c) { return isLineEnd(c.unicode()); }) -
           text.begin();
}

} // namespace

LineSource::LineSource(qsizetype blockSize, TextDecoder::CtrlZ ctrlZ, TextDecoder::Invalid invalid)
    : m_decoder(blockSize, ctrlZ, invalid)
{
}

void LineSource::open(const QString& path)
{
    close();
    m_lineNumber = 0;
    m_endingCounts = {};
    m_decoder.open(path);
}

void LineSource::close()
{
    m_decoder.close();
    m_text = {};
    m_textPos = 0;
    m_scanPos = 0;
    m_line = {};
    m_aheadOf = -1;
}

inline void LineSource::take(QStringView line, qsizetype next)
{
    m_line = line;
    m_textPos = next;
    m_scanPos = next;
    ++m_lineNumber;
}

bool LineSource::next()
{
    while (!takeLine()) {
        if (!decodeMore()) {
            if (m_textPos == m_text.size())
                return false;
            take(QStringView(m_text).sliced(m_textPos),
                 m_text.size()); // a last line without ending
            return true;
        }
    }
    return true;
}

// Takes the next line when its ending is in the text already. An LF ends a
// line, taking a CR right before it along; in a CR file a CR ends one too,
// taking an LF right after it along.
inline bool LineSource::takeLine()
{
    return m_decoder.lineEndings() == LineEndings::Lf ? takeLfLine() : takeLineOfAnyEnding();
}

// Nearly every file's lines: its first line ending was an LF or a CR LF.
inline bool LineSource::takeLfLine()
{
    const qsizetype lf = m_scanPos + lineEndIn(QStringView(m_text).sliced(m_scanPos), true);
    if (lf == m_text.size()) {
        m_scanPos = lf;
        return false;
    }
    QStringView line = QStringView(m_text).sliced(m_textPos, lf - m_textPos);
    if (line.endsWith(u'\r')) {
        line.chop(1);
        ++m_endingCounts.crLf;
    } else {
        ++m_endingCounts.lf;
    }
    take(line, lf + 1);
    return true;
}

// A CR file, or one whose first line ending is still to come.
bool LineSource::takeLineOfAnyEnding()
{
    const QStringView text(m_text);
    const auto end = text.begin() + m_scanPos + lineEndIn(text.sliced(m_scanPos), false);
    m_scanPos = end - text.begin();
    if (end == text.end())
        return false;
    qsizetype next = m_scanPos + 1;
    if (*end == u'\n') {
        ++m_endingCounts.lf;
    } else if (next < text.size() && text[next] == u'\n') {
        ++next;
        ++m_endingCounts.crLf;
    } else if (next < text.size() || m_decoder.finished()) {
        ++m_endingCounts.cr;
    } else {
        return false; // the LF of a CR LF may be in the next block
    }
    take(text.sliced(m_textPos, m_scanPos - m_textPos), next);
    return true;
}

// Where the current line starts in the decoded text; none when it views a
// string of its own.
std::optional<qsizetype> LineSource::lineInText() const
{
    const QChar* text = m_text.constData();
    if (m_line.data() < text || m_line.data() >= text + m_text.size())
        return std::nullopt;
    return m_line.data() - text;
}

QString LineSource::takeLine(QStringView suffix)
{
    const qsizetype rest = m_text.size() - m_textPos;
    const std::optional<qsizetype> lineAt = lineInText();
    const qsizetype offset = lineAt.value_or(0);
    if (m_line.isEmpty() || !lineAt || m_line.size() <= rest || m_line.size() < offset) {
        QString line = m_line % suffix;
        m_line = QStringView(line).first(m_line.size());
        return line;
    }
    const qsizetype size = m_line.size();
    QString line = std::move(m_text);
    m_text = QStringView(line).sliced(m_textPos).toString();
    m_scanPos -= m_textPos;
    m_textPos = 0;
    // A line after others, as an answer decoded ahead with its question, is
    // moved to the front of the room it is in, which the process has
    // already, rather than copied to new room.
    if (offset > 0)
        std::memmove(line.data(), line.constData() + offset, size * sizeof(QChar));
    // Exactly the room needed: appending to a full string would double it.
    if (line.capacity() < size + suffix.size())
        line.reserve(size + suffix.size());
    line.resize(size);
    line.append(suffix);
    line.squeeze(); // gives back the room the text was grown by, in place
    m_line = QStringView(line).first(size);
    return line;
}

// Appends more decoded text, first dropping the lines already taken.
bool LineSource::decodeMore()
{
    m_line = {};
    dropFront(m_text, m_textPos);
    m_scanPos -= m_textPos;
    m_textPos = 0;
    shrinkAfterLongLine(m_text, m_decoder.blockSize());
    return m_decoder.decodeMore(m_text);
}

bool LineSource::onlyBlanksRemain()
{
    return isBlankText(QStringView(m_text).sliced(m_textPos)) && m_decoder.restIsBlank();
}

std::optional<bool> LineSource::onlyBlanksRemainWithin(qint64 bytes)
{
    if (!isBlankText(QStringView(m_text).sliced(m_textPos)))
        return false;
    return m_decoder.restIsBlankWithin(bytes);
}

bool LineSource::dotLinesAheadWithin(int count, qint64 bytes)
{
    if (m_aheadOf != m_lineNumber) {
        m_aheadOf = m_lineNumber;
        m_aheadDots = 0;
        m_aheadLine = 0;
        m_aheadScan = m_scanPos - m_textPos;
    }
    for (qint64 decoded = 0;; decoded += m_decoder.blockSize()) {
        if (lookAheadForDotLines(count))
            return true;
        // The read that finds the end of the file comes after the last
        // block.
        if (decoded > bytes)
            return false;
        if (!decodeMore())
            return true;
    }
}

// Goes on through the lines whose ends are decoded; true once count dot
// lines are among them. The first line's end, looked for, is not looked for
// again by next().
bool LineSource::lookAheadForDotLines(int count)
{
    const QStringView text = QStringView(m_text).sliced(m_textPos);
    const bool lf = m_decoder.lineEndings() == LineEndings::Lf;
    while (m_aheadDots < count) {
        const qsizetype end = m_aheadScan + lineEndIn(text.sliced(m_aheadScan), lf);
        qsizetype next = end + 1;
        // The LF of a CR LF may be in the next block; the last line of a
        // file may have no ending.
        const bool last = end == text.size();
        const bool whole =
            last ? m_decoder.finished()
                 : lf || text[end] == u'\n' || next < text.size() || m_decoder.finished();
        if (!lf && !last && text[end] == u'\r' && next < text.size() && text[next] == u'\n')
            ++next;
        m_aheadScan = end;
        if (m_aheadLine == 0)
            m_scanPos = m_textPos + end;
        if (!whole)
            return false;
        if (m_aheadLine < end && text[m_aheadLine] == u'.' && ++m_aheadDots == 1)
            m_aheadFirstDot = m_aheadLine;
        if (last)
            return true;
        m_aheadLine = next;
        m_aheadScan = next;
    }
    return true;
}

void LineSource::giveBackReadRoom()
{
    const std::optional<qsizetype> lineAt = lineInText();
    const qsizetype from = lineAt.value_or(m_textPos);
    if (m_text.capacity() <= 4 * (m_text.size() - from + m_decoder.blockSize()))
        return;
    const qsizetype lineLength = m_line.size();
    dropFront(m_text, from);
    m_text.squeeze();
    m_textPos -= from;
    m_scanPos -= from;
    if (lineAt)
        m_line = QStringView(m_text).first(lineLength);
}
