#pragma once

#include "answer.h"
#include "testreader.h"

#include <QString>

#include <optional>

// A question's text as read, with the question's number and its lines.
struct QuestionText {
    QString text;
    int number = 0;             // 1 for the test's first question
    int startLine = 0;          // the line after the one read before it
    int endingLine = 0;         // its dot line
    int answerEndingInText = 0; // its first line that looks like an answer's ending, or 0
};

// The questions of a test, read one at a time after its title and
// introduction, as every reader of a whole test takes them: a question's
// text, then its answers up to the one whose ending line is a dot line;
// then the end of the test, or the next question. It adds to the reader
// what the questions as a whole tell: the numbers of questions and answers
// and the lines they stand on, and an error where the file ends inside a
// question names what it leaves out of it. What an answer is worth, and how many a
// question may have, is decided where answers are taken (takeAnswer).
//
// A whole test reads as
//     while (const std::optional<QuestionText> question = questions.nextQuestion())
//         while (const std::optional<QuestionAnswer> answer = questions.nextAnswer())
//             ...
class QuestionReader {
public:
    // Reads from reader, which has read the title and the introduction.
    explicit QuestionReader(TestReader& reader)
        : m_reader(reader)
    {
    }

    // The next question's text, or none when the test has ended: when after
    // a question nothing but blank lines remains. The first question is
    // always read, since a test without one is an error.
    std::optional<QuestionText> nextQuestion();
    // The next question's text, for a caller that has asked atEnd() itself.
    QuestionText readText();
    // The question's next answer, or none after its last.
    std::optional<QuestionAnswer> nextAnswer();

    // True when the test ends after the question read last.
    bool atEnd() { return m_reader.atEnd(); }
    // Where the next question starts, for an error about it before it is read.
    Location nextStart() const { return {m_reader.path(), m_reader.lineNumber() + 1, {}}; }

private:
    void readText(QuestionText& question);
    void keepStart(int lineNumber, QStringView line);

    TestReader& m_reader;
    int m_questions = 0;
    int m_answers = 0;              // of the question being read
    int m_questionStart = 0;        // its text's first line that is not blank, or its dot line
    QString m_questionStartOpening; // that line's opening, as an error quotes it
    qsizetype m_questionStartLength = 0;
    int m_lastEnding = 0;             // the ending line of its answer read last
    int m_previousQuestionEnding = 0; // that of the question before
    QString m_lastEndingText;         // that line's opening, as much as an error quotes
    qsizetype m_lastEndingLength = 0;
    SlipLine m_commaInText; // in its text
    SlipLine m_misplacedInText;
    bool m_inAnswers = false; // its last answer is still to come
};
