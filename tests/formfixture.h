#pragma once

#include "answer.h"
#include "testfiles.h"
#include "windowedform.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

// A Form1 started on a test file of its own, in its own working folder, with
// fatal errors recorded instead of ending the process.
class FormFixture {
public:
    explicit FormFixture(const QByteArray& bytes, Variant variant = Variant::A)
        : m_folder(bytes)
        , m_form(variant, QStringLiteral("Авторы & соавторы"),
                 [this](const TestError& error) { m_error.emplace(error); })
    {
        QDir::setCurrent(m_folder.folder());
        try {
            m_form.form.Initialize();
        } catch (const TestError& error) {
            m_error.emplace(error);
        }
    }

    void show()
    {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    FormWindow& window() { return m_form.window; }
    QLabel* label() { return window().findChild<QLabel*>(QStringLiteral("Label1")); }
    QPushButton* command(int number)
    {
        return window().findChild<QPushButton*>(QStringLiteral("Command%1").arg(number));
    }
    QRadioButton* option(int number)
    {
        return window().findChild<QRadioButton*>(QStringLiteral("Option%1").arg(number));
    }
    QScrollBar* scrollBar() { return window().findChild<QScrollArea*>()->verticalScrollBar(); }

    // Shows the window and starts the test with the main button.
    void begin()
    {
        show();
        QTest::mouseClick(command(1), Qt::LeftButton);
        waitForLayOut();
    }

    // A click that reads far into a large file reads on between events, and
    // a long question and long answers are broken between events.
    void waitForLayOut()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_form.form.clickReadsOn(), 120'000);
        QTRY_VERIFY_WITH_TIMEOUT(window().label().laidOut(), 120'000);
        for (int number = 1; number <= MaxAnswers; ++number)
            QTRY_VERIFY_WITH_TIMEOUT(window().option(number).laidOut(), 120'000);
    }
    // The whole test file is looked through between events.
    void waitForFileLookedThrough()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_form.form.testFileLookedThrough(), 120'000);
    }

    bool atResults() { return window().windowTitle() == u"Результат"; }

    // Answers question after question, each with the answer chooseAnswer
    // names, until the results show or an error stops the test.
    template <typename ChooseAnswer>
    void playToTheEnd(ChooseAnswer chooseAnswer)
    {
        while (!error() && !atResults())
            answer(std::invoke(chooseAnswer, *this));
    }

    // The number of the first shown answer, or the last when none shows.
    int firstShownAnswer()
    {
        int shown = 1;
        while (shown < MaxAnswers && option(shown)->isHidden())
            ++shown;
        return shown;
    }

    // Chooses an answer and confirms it, as a user does with the mouse.
    void answer(int number)
    {
        QTest::mouseClick(option(number), Qt::LeftButton);
        QTest::mouseClick(command(1), Qt::LeftButton);
        waitForLayOut();
    }

    const std::optional<TestError>& error() const { return m_error; }
    bool clickReadsOn() const { return m_form.form.clickReadsOn(); }
    QString path() const { return m_folder.path(); }

private:
    TestFolder m_folder;
    std::optional<TestError> m_error;
    WindowedForm m_form;
};

// Closes the next modal box as soon as it shows and returns what it said.
struct ClosedBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

template <typename Action>
ClosedBox closeNextBox(Action action)
{
    ClosedBox seen;
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->windowTitle(), box->text(), box->icon()};
            box->accept();
        }
    });
    action();
    return seen;
}
