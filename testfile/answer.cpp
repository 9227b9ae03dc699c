/*
 * Checks an answer or a question number against the run's limits, returning the value or throwing.
 */
#include "answer.h"

qint16 takeAnswer(const QuestionAnswer& answer)
{
    if (answer.number > MaxAnswers)
        throw TestError::fifthAnswer(answer.ending, answer.previousEnding);
    const std::optional<QChar> scoreChar = answer.answer.scoreChar;
    // A missing score becomes NUL, which the digit check rejects.
    const char16_t c = scoreChar ? scoreChar->unicode() : u'\0';
    if (c < u'0' || c > u'9')
        throw TestError::scoreNotADigit(answer.ending);
    return static_cast<qint16>(c - u'0');
}

int nextQuestionNumber(int count, const Location& questionStart)
{
    // After 32766 questions, 32767 is the last number given.
    if (count >= MaxQuestions)
        throw TestError::tooManyQuestions(questionStart);
    return count + 1;
}
