#pragma once

#include "answer.h"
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
    long questions = 0;
    do {
        ++questions;
        reader.readQuestionText();
        Answer answer;
        for (int number = 1; !answer.last; ++number) {
            answer = reader.readAnswer();
            takeAnswer(answer, number, reader.location());
        }
    } while (!reader.atEnd());
    reader.close();
    return questions;
}
