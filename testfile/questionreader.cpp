#include "questionreader.h"

std::optional<QuestionText> QuestionReader::nextQuestion()
{
    if (m_questions > 0 && m_reader.atEnd())
        return std::nullopt;
    return readText();
}

QuestionText QuestionReader::readText()
{
    QuestionText question;
    question.number = ++m_questions;
    question.startLine = m_reader.lineNumber() + 1;
    m_answers = 0;
    m_lastEnding = 0;
    m_inAnswers = false;
    question.text = m_reader.readQuestionText();
    question.endingLine = m_reader.lineNumber();
    m_inAnswers = true;
    return question;
}

std::optional<QuestionAnswer> QuestionReader::nextAnswer()
{
    if (!m_inAnswers)
        return std::nullopt;
    QuestionAnswer read;
    read.answer = m_reader.readAnswer();
    read.number = ++m_answers;
    read.ending = m_reader.location();
    read.previousEnding = m_lastEnding;
    m_lastEnding = read.ending.lineNumber;
    m_inAnswers = !read.answer.last;
    return read;
}
