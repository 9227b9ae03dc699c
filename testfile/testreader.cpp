#include "testreader.h"

#include "characters.h"

#include <algorithm>

TestReader::TestReader(qsizetype blockSize)
    : m_lines(blockSize)
{
}

void TestReader::open(const QString& path)
{
    lineBuffer = {};
    m_lines.open(path);
}

QString TestReader::readTitle()
{
    m_lines.checkUnchanged();
    if (!readLine())
        throw TestError::emptyFile(m_lines.path());
    return lineBuffer.toString();
}

QString TestReader::readIntro()
{
    m_lines.checkUnchanged();
    QString text;
    readBlock(IntroRule, text);
    return text;
}

// A question's answers are read right after its text, as one step of the
// test: the file is looked at once, before the text, unless atEnd() has just
// looked at it.
void TestReader::readQuestionText(QString& text)
{
    if (!m_checkedSinceRead)
        m_lines.checkUnchanged();
    readBlock(QuestionTextRule, text);
}

void TestReader::readAnswer(Answer& answer)
{
    readBlock(AnswerRule, answer.text);
    if (lineBuffer.size() > 1)
        answer.scoreChar = lineBuffer[1];
    answer.last = lineBuffer.startsWith(u'.');
    // A long question decoded ahead is held in the question's own text now.
    if (answer.last) {
        m_lines.giveBackReadRoom();
        lineBuffer = m_lines.line();
    }
}

// Every block is the same loop: read a line; a line beginning with the
// block's ending marker ends it, any other line is joined to its text,
// which is empty at first.
void TestReader::readBlock(const BlockRule& rule, QString& text)
{
    // An unfinished block is reported where its text starts, past any blank
    // lines before it.
    const int blockStart = m_lines.lineNumber() + 1;
    // A block decoded ahead is joined in room of its size, as the decoded
    // text is held beside it until it is read.
    const qsizetype decodedAhead = m_lines.textBeforeDotLineAhead();
    int& textStart = m_textStart;
    textStart = 0;
    m_answerEndingInText = 0;
    // Nearly always none: left as they are, they are not written to again
    // right before every answer's copy of them reads them.
    if (m_commaLineInText)
        m_commaLineInText = {};
    if (m_misplacedMarker)
        m_misplacedMarker = {};
    while (readLine()) {
        if (lineBuffer.startsWith(u'.') || (rule.endsAtComma && lineBuffer.startsWith(u',')))
            return;
        if (textStart == 0 && !isBlankText(lineBuffer)) {
            textStart = m_lines.lineNumber();
            m_textStartOffset = text.size();
            m_textStartLength = lineBuffer.size();
        }
        // A text line that begins with a comma or a blank may be a slip.
        if (!lineBuffer.isEmpty() && (lineBuffer[0] == u',' || isBlank(lineBuffer[0].unicode())))
            noteSlip(rule);
        if (text.isEmpty()) {
            text = m_lines.takeLine(rule.joiner); // most blocks are one line: one allocation
            lineBuffer = m_lines.line();
        } else {
            if (text.capacity() < decodedAhead)
                text.reserve(decodedAhead);
            text += lineBuffer;
            text += rule.joiner;
        }
    }
    const bool started = m_lines.lineNumber() >= blockStart;
    throw TestError::unfinishedBlock(
        rule.kind, started,
        textStart > 0 ? quoteLine(m_lines.path(), textStart, blockTextStartLine(text))
                      : Location{m_lines.path(), blockStart, {}},
        m_misplacedMarker);
}

// A comma line in a text may be an answer's ending, and a marker after
// blanks was most likely meant to end the block; of each, the first is kept.
void TestReader::noteSlip(const BlockRule& rule)
{
    if (lineBuffer[0] == u',') {
        if (m_commaLineInText)
            return;
        m_commaLineInText = slipAt(0);
        if (lineBuffer.size() > 1 && isScoreDigit(lineBuffer[1]))
            m_answerEndingInText = m_lines.lineNumber();
        return;
    }
    if (m_misplacedMarker)
        return;
    qsizetype marker = 0;
    while (marker < lineBuffer.size() && isBlank(lineBuffer[marker].unicode()))
        ++marker;
    if (marker == lineBuffer.size())
        return;
    const QChar c = lineBuffer[marker];
    if (c == u'.' || (rule.endsAtComma && c == u','))
        m_misplacedMarker = slipAt(marker);
}

// The line read last as a slip whose marker stands at marker.
SlipLine TestReader::slipAt(qsizetype marker) const
{
    return {.number = m_lines.lineNumber(),
            .blanks = int(marker),
            .blank = marker > 0 ? lineBuffer[0].unicode() : u'\0',
            .marker = lineBuffer[marker].unicode(),
            .next = marker + 1 < lineBuffer.size() ? lineBuffer[marker + 1].unicode() : u'\0'};
}

bool TestReader::atEnd()
{
    m_lines.checkUnchanged();
    m_checkedSinceRead = true;
    return m_lines.onlyBlanksRemain();
}

std::optional<bool> TestReader::atEndWithin(qint64 bytes)
{
    if (!m_lines.checkUnchangedWithin(bytes))
        return std::nullopt;
    m_checkedSinceRead = true;
    return m_lines.onlyBlanksRemainWithin(bytes);
}

void TestReader::close()
{
    m_lines.close();
    lineBuffer = {};
}

Location TestReader::location() const
{
    return quoteLine(m_lines.path(), m_lines.lineNumber(), lineBuffer);
}

bool TestReader::readLine()
{
    lineBuffer = {}; // it may view a text that a failed read leaves behind
    m_checkedSinceRead = false;
    const bool read = m_lines.next();
    lineBuffer = m_lines.line(); // empty when there was no line
    return read;
}
