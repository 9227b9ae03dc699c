#pragma once

#include "formwindow.h"
#include "questionreader.h"
#include "testreader.h"

#include <QString>

#include <array>
#include <functional>

// What the program does with a fatal error: report it and end.
using FatalErrorHandler = std::function<void(const TestError&)>;

// The test run: the state of the one window and what every click does, from
// the introduction through each question to the results. It reads the test
// file only through the reader and speaks to the screen only through the
// window's controls. Every error is fatal: an error raised by a click's
// handler goes to the program's handler, never past the event loop.
class Form1 {
public:
    Form1(const Design& design, QString creditLine, FatalErrorHandler onFatalError);

    // Opens the test and shows its title and introduction. Throws the errors
    // of start-up; the window must not be shown after one.
    void Initialize();

    FormWindow& window() { return m_window; }

private:
    void info();
    void resetForm();
    void VoprosToScr();
    void stackAnswers();
    void itog();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Option_Click(int number);

    bool completes(void (Form1::*handler)());
    Location whereReadLast() const;

    const Design& m_design;
    QString m_creditLine;
    FatalErrorHandler m_onFatalError;
    FormWindow m_window;

    QString testPath;
    TestReader m_testReader;
    QuestionReader m_questions{m_testReader}; // its questions, one at a time
    qint16 questionNumber = 0;
    qint16 totalScore = 0;
    std::array<qint16, MaxAnswers> answerScores{}; // answer 1 at index 0
    QString selectedAnswer;
};
