#include "answer.h"

qint16 takeAnswer(const Answer& answer, int number, const Location& ending)
{
    if (number > MaxAnswers)
        throw TestError::fifthAnswer(ending);
    const char16_t c = answer.scoreChar ? answer.scoreChar->unicode() : u'\0';
    if (c < u'0' || c > u'9')
        throw TestError::scoreNotADigit(ending);
    return static_cast<qint16>(c - u'0');
}

int nextQuestionNumber(int count, const Location& questionStart)
{
    if (count >= MaxQuestions)
        throw TestError::tooManyQuestions(questionStart);
    return count + 1;
}
