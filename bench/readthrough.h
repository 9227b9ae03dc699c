#pragma once

#include "questionreader.h"
#include "testreader.h"

// Reads the test at path as the form does, taking every answer, and returns
// how many questions it holds. It counts past the form's 16-bit limit, so
// that a file of any size can be timed through. Throws what the reader and
// the answer rule throw.
inline long readThrough(const QString& path)
{
    TestReader reader;
    reader.open(path);
    reader.readTitle();
    reader.readIntro();
    QuestionReader questions(reader);
    long count = 0;
    while (questions.nextQuestion()) {
        ++count;
        while (const std::optional<QuestionAnswer> answer = questions.nextAnswer())
            takeAnswer(*answer);
    }
    reader.close();
    return count;
}
