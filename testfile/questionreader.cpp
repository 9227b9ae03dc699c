#include "questionreader.h"

#include <algorithm>

std::optional<QuestionText> QuestionReader::nextQuestion()
{
    std::optional<QuestionText> question;
    if (m_questions > 0 && m_reader.atEnd())
        return question;
    readText(question.emplace());
    return question;
}

QuestionText QuestionReader::readText()
{
    QuestionText question;
    readText(question);
    return question;
}

// Into the place the question is returned in, as an answer is.
void QuestionReader::readText(QuestionText& question)
{
    question.number = ++m_questions;
    question.startLine = m_reader.lineNumber() + 1;
    m_answers = 0;
    m_previousQuestionEnding = m_lastEnding;
    m_lastEnding = 0;
    m_inAnswers = false;
    try {
        m_reader.readQuestionText(question.text);
    } catch (const TestError& error) {
        // Before a later question, only a text can have been there.
        if (error.kind() == TestError::Kind::InputPastEnd && question.number > 1)
            throw TestError::textAfterLastQuestion(error.location(),
                                                   {.question = question.number,
                                                    .commaInText = m_reader.commaLineInText(),
                                                    .misplaced = m_reader.misplacedMarker(),
                                                    .previousEnding = m_previousQuestionEnding});
        throw;
    }
    question.endingLine = m_reader.lineNumber();
    question.answerEndingInText = m_reader.answerEndingInText();
    if (m_reader.blockTextStart() > 0) {
        keepStart(m_reader.blockTextStart(), m_reader.blockTextStartLine(question.text));
    } else { // a question with no text starts at its dot line
        const Location dotLine = m_reader.location();
        keepStart(dotLine.lineNumber, *dotLine.line);
    }
    m_commaInText = m_reader.commaLineInText();
    m_misplacedInText = m_reader.misplacedMarker();
    m_inAnswers = true;
}

// Its opening is kept in the same string from question to question, so that
// keeping it costs no allocation.
void QuestionReader::keepStart(int lineNumber, QStringView line)
{
    m_questionStart = lineNumber;
    m_questionStartLength = line.size();
    const qsizetype kept = quotedLength(line);
    m_questionStartOpening.resize(kept);
    std::copy_n(line.data(), kept, m_questionStartOpening.data());
}

// The answer is made where it is returned: the struct is large, and a copy
// of it is most of an answer's cost.
std::optional<QuestionAnswer> QuestionReader::nextAnswer()
{
    std::optional<QuestionAnswer> answer;
    if (!m_inAnswers)
        return answer;
    QuestionAnswer& read = answer.emplace();
    try {
        m_reader.readAnswer(read.answer);
    } catch (const TestError& error) {
        // The file ended where an answer should begin.
        if (error.kind() != TestError::Kind::InputPastEnd || m_reader.blockTextStart() > 0)
            throw;
        if (m_answers == 0)
            throw TestError::noAnswers(
                {m_reader.path(), m_questionStart, m_questionStartOpening, m_questionStartLength},
                {.question = m_questions,
                 .commaInText = m_commaInText,
                 .misplaced = m_misplacedInText,
                 .previousEnding = m_previousQuestionEnding});
        Location ending = quoteLine(m_reader.path(), m_lastEnding, m_lastEndingText);
        ending.lineLength = m_lastEndingLength;
        throw TestError::lastAnswerEndsWithComma(ending);
    }
    read.number = ++m_answers;
    read.endingLine = m_reader.lineNumber();
    read.endingText = m_reader.line();
    read.path = m_reader.path();
    read.clues.question = m_questions;
    read.clues.commaInText = m_commaInText;
    read.clues.misplaced = m_reader.misplacedMarker();
    read.clues.previousEnding = m_lastEnding;
    m_lastEnding = read.endingLine;
    // As much as a quote needs, and one more to tell where it is cut; its
    // room is kept from answer to answer, and most endings are as long.
    const QStringView kept =
        read.endingText.first(std::min(read.endingText.size(), QuotedLength + 1));
    if (m_lastEndingText.size() != kept.size())
        m_lastEndingText.resize(kept.size());
    std::copy(kept.begin(), kept.end(), m_lastEndingText.data());
    m_lastEndingLength = read.endingText.size();
    m_inAnswers = !read.answer.last;
    return answer;
}
