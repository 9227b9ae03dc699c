/*
 * Checks an answer's number and score and the count of questions against a run's limits, throwing
 * a located TestError before an unfit value is returned.
 */
#include "answer.h"

#include "characters.h"

qint16 takeAnswer(const QuestionAnswer& answer)
{
    if (answer.number > MaxAnswers)
        throw TestError::fifthAnswer(answer.ending(), answer.clues.question,
                                     answer.clues.previousEnding);
    const std::optional<QChar> scoreChar = answer.answer.scoreChar;
    if (!scoreChar || !isScoreDigit(*scoreChar))
        throw TestError::scoreNotADigit(answer.ending(), answer.clues);
    return static_cast<qint16>(scoreChar->unicode() - u'0'); // a digit 0 to 9
}

int nextQuestionNumber(int count, const Location& questionStart)
{
    // A count of 32766 still gives question 32767; a count of 32767 throws.
    if (count >= MaxQuestions)
        throw TestError::tooManyQuestions(questionStart);
    return count + 1;
}
