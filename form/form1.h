#pragma once

#include "digestbetweenevents.h"
#include "formcontrols.h"
#include "questionreader.h"
#include "testreader.h"

#include <QString>

#include <array>
#include <functional>

// What the program does with a fatal error: report it and end.
using FatalErrorHandler = std::function<void(const TestError&)>;

// The texts that follow the program's appearance variant.
struct VariantTexts {
    QString nextCaption; // the main button's caption on every question
    QString aboutTitle;
    QString creditLine;
};

// The test run: the state of the one window and what every click does, from
// the introduction through each question to the results. It reads the test
// file only through the reader and speaks to the screen only through the
// operations of its window's controls (FormControls). Every error is fatal:
// an error raised by a click's handler goes to the program's handler, never
// past the event loop.
//
// Fixed names: the form's design gives the class, its procedures, its click
// handlers and its state the names they have here; keep them as they are.
class Form1 {
public:
    Form1(VariantTexts texts, FormControls& window, FatalErrorHandler onFatalError);

    // Opens the test and shows its title and introduction. Throws the errors
    // of start-up; the window must not be shown after one. From the first
    // event on, the whole test file is looked through between events, so
    // that a change anywhere in it stops the test.
    void Initialize();
    bool testFileLookedThrough() const { return m_lookedThrough.finished(); }
    // The main button's last click still reads the file between events
    // before it shows what follows.
    bool clickReadsOn() const { return m_lookedThrough.goingOn(); }

private:
    // The procedures and click handlers, by their fixed names.
    void info();
    void resetForm();
    void VoprosToScr();
    void stackAnswers();
    void itog();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Option_Click(int number);

    // Helpers of this program's own, named freely.
    void completes(void (Form1::*handler)());
    void goesOn(std::function<bool()> step);
    void endTest();
    Location whereReadLast() const;

    const VariantTexts m_texts;
    FormControls& m_window;
    FatalErrorHandler m_onFatalError;

    // The state; all but the two readers have fixed names.
    QString testPath;
    TestReader m_testReader;
    QuestionReader m_questions{m_testReader}; // its questions, one at a time
    DigestBetweenEvents m_lookedThrough{m_testReader,
                                        [this](const TestError& error) { m_onFatalError(error); }};
    qint16 questionNumber = 0;
    qint16 totalScore = 0;
    std::array<qint16, MaxAnswers> answerScores{}; // answer 1 at index 0
    QString selectedAnswer;
};
