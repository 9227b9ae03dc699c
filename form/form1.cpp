#include "form1.h"

#include "counters.h"
#include "openfile.h"

namespace {

constexpr float StackGap = 7;

// How much of the file a click, or an event after it, reads at most to tell
// whether the test goes on, beyond the block it reads next.
constexpr qint64 ReadSlice = TextDecoder::DefaultBlockSize;

} // namespace

Form1::Form1(VariantTexts texts, FormControls& window, FatalErrorHandler onFatalError)
    : m_texts(std::move(texts))
    , m_window(window)
    , m_onFatalError(std::move(onFatalError))
{
    // The handlers keep this, so the form must stay in place for as long as the window can raise
    // clicks.
    m_window.command(1).onClick([this] { completes(&Form1::Command1_Click); });
    m_window.command(2).onClick([this] { completes(&Form1::Command2_Click); });
    m_window.command(3).onClick([this] { completes(&Form1::Command3_Click); });
    for (int number = 1; number <= MaxAnswers; ++number)
        m_window.option(number).onClick([this, number] { Option_Click(number); });
}

// Runs a click's handler; a fatal error it raises goes to the program's
// handler.
void Form1::completes(void (Form1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const TestError& error) {
        m_onFatalError(error);
    }
}

// Runs a click's step now, and when it could not finish, again between
// events until it does, the window answering meanwhile.
void Form1::goesOn(std::function<bool()> step)
{
    if (step())
        return;
    m_window.clickGoesOn();
    // Done, it ends as a click ends, a fatal error included.
    m_lookedThrough.goOnWith([this, step = std::move(step)] {
        try {
            if (!step())
                return false;
        } catch (const TestError& error) {
            m_onFatalError(error);
        }
        m_window.clickDone();
        return true;
    });
}

Location Form1::whereReadLast() const
{
    return m_testReader.location();
}

void Form1::Initialize()
{
    testPath = workingFolderText() + QStringLiteral("/test.txt");
    m_testReader.open(testPath);
    resetForm();
    info();
    // Qt places and sizes widgets in pixels already: there is no unit to switch.
    m_window.command(1).setTag(QStringLiteral("0"));
    m_window.label().setWordWrap(true);
    m_window.label().setAutoSize(true);
    m_lookedThrough.start();
}

void Form1::info()
{
    m_window.setCaption(m_testReader.readTitle());
    m_window.label().setCaption(m_testReader.readIntro());
    m_window.command(1).setCaption(QStringLiteral("Начать тест"));
}

// Clearing the selection raises no click, so selectedAnswer keeps the previous question's number.
void Form1::resetForm()
{
    for (int number = 1; number <= MaxAnswers; ++number)
        m_window.option(number).setVisible(false);
    for (int number = 1; number <= MaxAnswers; ++number)
        m_window.option(number).setCaption(QString());
    for (int number = 1; number <= MaxAnswers; ++number)
        m_window.option(number).clearSelection();
}

void Form1::VoprosToScr()
{
    questionNumber = qint16(nextQuestionNumber(questionNumber, m_questions.nextStart()));
    m_window.setCaption(QStringLiteral("Вопрос  ") + signedNumber(questionNumber));
    m_window.label().setCaption(m_questions.readText().text);

    // Up to the question's last answer, the one whose ending line is a dot line.
    while (const std::optional<QuestionAnswer> answer = m_questions.nextAnswer()) {
        const int i = answer->number;
        const qint16 score = takeAnswer(*answer); // a fifth answer stops here
        answerScores[i - 1] = score;
        m_window.option(i).setCaption(answer->answer.text);
    }

    // Stacked at once under the text as tall as it is known to be, and again
    // as its breaking between events corrects that, to stand under the
    // whole text once it is broken.
    m_window.whileQuestionLaysOut([this] { stackAnswers(); });
}

void Form1::stackAnswers()
{
    float aboveTop = m_window.label().top();
    float aboveHeight = float(m_window.label().currentHeight());
    for (int number = 1; number <= MaxAnswers; ++number) {
        OptionControl& option = m_window.option(number);
        if (!option.caption().isEmpty()) {
            option.setTop(aboveHeight + aboveTop + StackGap);
            option.setVisible(true);
        }
        aboveTop = option.top();
        aboveHeight = float(option.height());
    }
}

// signedNumber begins with a sign position, so a total of 7 stands two spaces after the colon.
void Form1::itog()
{
    m_window.label().setCaption(QStringLiteral("Результаты тестирования: ") +
                                QStringLiteral("\r\n") + QStringLiteral("  всего баллов: ") +
                                signedNumber(totalScore) + QStringLiteral("  из возможных   ") +
                                signedNumber(questionNumber));
}

void Form1::endTest()
{
    CommandControl& command1 = m_window.command(1);
    m_testReader.close();
    command1.setCaption(QStringLiteral("Ok"));
    m_window.setCaption(QStringLiteral("Результат"));
    command1.setTag(QStringLiteral("2"));
    command1.setEnabled(true);
    itog();
}

// Before reading on, the click makes sure the file is unchanged and, after
// an answer, whether the test goes on, and decodes the next question; it
// reads a slice of the file at most for each, and what a large file needs
// beyond is read between events.
// Until then the button stays disabled and the options hidden: another
// click or choice counts nothing.
void Form1::Command1_Click()
{
    CommandControl& command1 = m_window.command(1);
    const QString phase = command1.tag();
    if (phase == u"0") {
        command1.setEnabled(false);
        resetForm();
        goesOn([this, &command1] {
            if (!m_testReader.unchangedWithin(ReadSlice) ||
                !m_testReader.questionDecodedWithin(ReadSlice))
                return false;
            VoprosToScr();
            command1.setTag(QStringLiteral("1"));
            command1.setCaption(m_texts.nextCaption);
            return true;
        });
    } else if (phase == u"1") {
        const int n = selectedAnswer.toInt();
        if (n < 1 || n > MaxAnswers)
            throw TestError::noAnswerChosen(whereReadLast());
        if (!addChecked(totalScore, answerScores[n - 1]))
            throw TestError::totalScoreOverflow(whereReadLast());
        command1.setEnabled(false);
        resetForm();
        goesOn([this] {
            const std::optional<bool> atEnd = m_testReader.atEndWithin(ReadSlice);
            if (!atEnd)
                return false;
            if (*atEnd) {
                endTest();
                return true;
            }
            if (!m_testReader.questionDecodedWithin(ReadSlice))
                return false;
            VoprosToScr();
            return true;
        });
    } else if (phase == u"2") {
        m_window.close();
    }
}

void Form1::Command2_Click()
{
    m_lookedThrough.stop();
    m_testReader.close();
    m_window.close();
}

void Form1::Command3_Click()
{
    m_window.showInformation(m_texts.aboutTitle, m_texts.creditLine);
}

void Form1::Option_Click(int number)
{
    selectedAnswer = QString::number(number);
    m_window.command(1).setEnabled(true);
}
