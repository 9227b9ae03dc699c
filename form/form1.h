#pragma once

#include "formwindow.h"
#include "testreader.h"

#include <QString>

#include <array>

// The test run: the state of the one window and what every click does, from
// the introduction through each question to the results. It reads the test
// file only through the reader and speaks to the screen only through the
// window's controls; it never catches an error, since every error ends the
// program.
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
    void itog();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Option_Click(int number);

    const Design& m_design;
    QString m_creditLine;
    FormWindow m_window;

    QString testPath;
    TestReader m_testReader;
    qint16 questionNumber = 0;
    qint16 totalScore = 0;
    std::array<qint16, 4> answerScores{}; // answer 1 at index 0
    QString selectedAnswer;
};
