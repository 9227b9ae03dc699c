// The form in its real window, driven with the mouse and the keys as a user
// drives it: what the widgets show of each step, and the toolkit's rules that
// the form relies on (the options are one group, a disabled button raises no
// click, a hidden option cannot be chosen, the window closes), with wrapping,
// scrolling and the focus. The form's own steps (its phases, counters,
// scoring and errors) are tst_formlogic's; the look, tst_design's.

#include "formfixture.h"

#include "textlines.h"

#include <QAccessible>
#include <QStyleOptionButton>

// Three questions whose second answers score 1, 0 and 1.
static const QByteArray ThreeQuestions = "Chemistry\r\nIntro line\r\n.\r\n"
                                         "Q1\r\n.\r\na\r\n,0\r\nb\r\n.1\r\n"
                                         "Q2\r\n.\r\na\r\n,1\r\nb\r\n.0\r\n"
                                         "Q3\r\n.\r\na\r\n,0\r\nb\r\n,1\r\nc\r\n.0\r\n";

// Builds a test with an empty introduction whose questions share the same answers. The answers
// must end in a complete dot line with its line break, as in "a\r\n.1\r\n"; without the break the
// next question's text would join the score line.
static QByteArray questions(int count, const QByteArray& answers)
{
    QByteArray bytes = "T\r\n.\r\n";
    for (int i = 1; i <= count; ++i)
        bytes += "Question " + QByteArray::number(i) + "\r\n.\r\n" + answers;
    return bytes;
}

// Here nothing follows the answers, so their last line may go without a line break, as in ".4".
static QByteArray oneQuestion(const QByteArray& question, const QByteArray& answers)
{
    return "T\r\n.\r\n" + question + "\r\n.\r\n" + answers;
}

// The tests share no form: each builds its own FormFixture, so a window closed or a test played to
// the end in one does not affect the next.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTitleAndIntroduction();
    void testTextsShowAsWritten();
    void emptyIntroductionGivesAnEmptyLabel();

    void wholeTestShowsTheResults();
    void onlyTheLastChoiceIsScored();
    void mainButtonWaitsForAnAnswer();
    void buttonsStillWorkOnTheResults();
    void exitEndsAnyPhase();

    void optionsStackUnderTheLabel();
    void emptyAnswerIsHiddenAndSkipped();
    void blankAnswerCanBeChosen();
    void longQuestionScrolls();
    void longAnswerWrapsAndGrows();
    void longAnswerBrokenBetweenEvents_data();
    void longAnswerBrokenBetweenEvents();

    void keyboardAlone();
    void doubleClickNeverSkipsAQuestion();
};

void Form1Test::startUpShowsTitleAndIntroduction()
{
    FormFixture form(ThreeQuestions);
    QVERIFY(!form.error());
    QCOMPARE(form.window().windowTitle(), u"Chemistry"_qs);
    QCOMPARE(form.label()->text(), u"Intro line\n"_qs);
    QCOMPARE(form.command(1)->text(), u"Начать тест"_qs);
    QVERIFY(form.command(1)->isEnabled());
    for (int number = 1; number <= 4; ++number) {
        // isHidden() asks for the option's own flag, so it means something even while the window
        // is not on screen, when isVisible() is false for all its children.
        QVERIFY(form.option(number)->isHidden());
        QCOMPARE(form.window().option(number).caption(), QString());
    }
    QCOMPARE(form.label()->width(), 505);
    // The width is fixed and the height follows from breaking the text at that width.
    QCOMPARE(form.label()->height(), form.label()->heightForWidth(505));
}

void Form1Test::testTextsShowAsWritten()
{
    // The markup, the ampersands and the "[*]" are all characters that Qt would treat specially in
    // a label, a button or a title. They must reach the user unchanged.
    FormFixture form("A [*] & <b>B</b>\r\n<i>x</i> & y\r\n.\r\nq & <b>\r\n.\r\nR & D\r\n.1");
    form.show();
    // Qt takes a single "[*]" in a window title as the place of its modified mark and hides it;
    // doubled, it is shown as one literal "[*]".
    QCOMPARE(form.window().windowTitle(), u"A [*][*] & <b>B</b>"_qs);
    QCOMPARE(form.label()->textFormat(), Qt::PlainText);
    QCOMPARE(form.label()->text(), u"<i>x</i> & y\n"_qs);
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    // A text line of a question or an answer is followed by a space, one of the introduction by a
    // line break, as the check above shows.
    QCOMPARE(form.label()->text(), u"q & <b> "_qs);
    QCOMPARE(form.window().option(1).caption(), u"R & D "_qs);
    // The caption keeps the answer as written, while the button's text doubles the ampersand,
    // since a single one would underline the next letter and make it a shortcut.
    QCOMPARE(form.option(1)->text(), u"R && D "_qs); // no mnemonic

    // A screen reader finds a radio button named by the answer's text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.option(1));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::RadioButton);
    QCOMPARE(accessible->text(QAccessible::Name), u"R & D "_qs);
}

void Form1Test::emptyIntroductionGivesAnEmptyLabel()
{
    // The dot right after the title ends an introduction without lines.
    FormFixture form("T\r\n.\r\nq\r\n.\r\n.1");
    QVERIFY(!form.error());
    QCOMPARE(form.label()->text(), QString());
    // Even without text the label keeps some height.
    QVERIFY(form.label()->height() > 0);
}

void Form1Test::wholeTestShowsTheResults()
{
    FormFixture form(ThreeQuestions);
    form.begin();
    QCOMPARE(form.command(1)->text(), u"Следующий"_qs);
    QVERIFY(!form.command(1)->isEnabled());
    // The second answers score 1, 0 and 1, which makes the 2 points expected below. The best
    // answers of the three questions score 1 each, hence 3 possible.
    form.answer(2);
    form.answer(2);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   3"_qs);
    // Only the third question has a third answer, so this option was hidden until now.
    QVERIFY(!form.option(3)->isHidden());
    form.answer(2);

    QVERIFY(!form.error());
    QCOMPARE(form.window().windowTitle(), u"Результат"_qs);
    QCOMPARE(form.label()->text(),
             u"Результаты тестирования: \n  всего баллов:  2  из возможных    3"_qs);
    QCOMPARE(form.command(1)->text(), u"Ok"_qs);
    QVERIFY(form.command(1)->isEnabled());
    for (int number = 1; number <= 4; ++number)
        QVERIFY(form.option(number)->isHidden());

    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QVERIFY(!form.window().isVisible());
}

void Form1Test::onlyTheLastChoiceIsScored()
{
    // All four scores differ, so the total tells which choice was counted: 4 for the last alone, 6
    // if the earlier choice of 2 were added.
    FormFixture form(oneQuestion("q", "a\r\n,1\r\nb\r\n,2\r\nc\r\n,3\r\nd\r\n.4"));
    form.begin();
    QTest::mouseClick(form.option(2), Qt::LeftButton);
    QTest::mouseClick(form.option(4), Qt::LeftButton);
    QVERIFY(!form.option(2)->isChecked());
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QVERIFY(form.label()->text().contains(u"всего баллов:  4  из"_qs));
}

void Form1Test::mainButtonWaitsForAnAnswer()
{
    FormFixture form(questions(2, "a\r\n.1\r\n"));
    form.begin();
    // Nothing is chosen yet, so the button is disabled and the click must leave the form on
    // question 1.
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   1"_qs);
    form.answer(1);
    // The choice of the first question does not carry over to the second.
    QVERIFY(!form.command(1)->isEnabled());
    QVERIFY(!form.option(1)->isChecked());
    // The same check on the second question: if the first choice were kept, this click would go on
    // to the results.
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   2"_qs);
}

void Form1Test::buttonsStillWorkOnTheResults()
{
    FormFixture form(questions(1, "a\r\n.1\r\n"));
    form.begin();
    form.answer(1);
    QCOMPARE(form.window().windowTitle(), u"Результат"_qs);

    const ClosedBox about =
        closeNextBox([&] { QTest::mouseClick(form.command(3), Qt::LeftButton); });
    QCOMPARE(about.title, u"Автор"_qs);
    QCOMPARE(about.text, u"Авторы & соавторы"_qs);
    QCOMPARE(about.icon, QMessageBox::Information);
    // The author box leaves the form in its phase, with the results still there once it is closed.
    QCOMPARE(form.window().windowTitle(), u"Результат"_qs);

    QTest::mouseClick(form.command(2), Qt::LeftButton);
    QVERIFY(!form.window().isVisible());
}

void Form1Test::exitEndsAnyPhase()
{
    // No click leaves the form on the introduction, one click brings the first question. Leaving
    // from the results is covered by buttonsStillWorkOnTheResults(). Exit closes the window, so
    // each round needs a new form.
    for (int clicks = 0; clicks <= 1; ++clicks) {
        FormFixture form(ThreeQuestions);
        form.show();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(form.command(1), Qt::LeftButton);
        QTest::mouseClick(form.command(2), Qt::LeftButton);
        QVERIFY(!form.window().isVisible());
        QVERIFY(!form.error());
    }
}

void Form1Test::optionsStackUnderTheLabel()
{
    FormFixture form(oneQuestion("q", "a\r\n,0\r\nb\r\n,0\r\nc\r\n,0\r\nd\r\n.1"));
    form.begin();
    const int labelBottom = form.label()->y() + form.label()->height();
    // Offsets from the label's bottom edge with gaps of 7. The first option is 37 high and the
    // next ones 41, so 7 + 37 + 7 = 51, 51 + 41 + 7 = 99 and 99 + 41 + 7 = 147.
    const std::array<int, 4> below{7, 51, 99, 147};
    for (int number = 1; number <= 4; ++number) {
        QVERIFY(form.option(number)->isVisible());
        QCOMPARE(form.option(number)->y(), labelBottom + below[number - 1]);
    }
    QVERIFY(!form.scrollBar()->isVisible());
}

void Form1Test::emptyAnswerIsHiddenAndSkipped()
{
    // The second answer has no text line: ",1" follows directly on ",0". Its option is hidden, but
    // "c" still goes to option 3, so the options keep the numbers of the answers.
    FormFixture form(oneQuestion("q", "a\r\n,0\r\n,1\r\nc\r\n.1"));
    form.begin();
    QVERIFY(form.option(1)->isVisible());
    QVERIFY(form.option(2)->isHidden());
    QVERIFY(form.option(3)->isVisible());
    QVERIFY(form.option(4)->isHidden());
    // Option2 never moved: Option3 goes under its design place, 104 + 41 + 7.
    QCOMPARE(form.option(3)->y(), 152);
}

void Form1Test::blankAnswerCanBeChosen()
{
    FormFixture form(oneQuestion("q", "a\r\n,0\r\n\r\n.3"));
    form.begin();
    // A blank line is still a line of text and brings its trailing space, so the caption is " "
    // and not empty. That is what tells this answer from the one without lines, which is hidden.
    QCOMPARE(form.window().option(2).caption(), u" "_qs);
    QVERIFY(form.option(2)->isVisible());
    form.answer(2);
    QVERIFY(form.label()->text().contains(u"всего баллов:  3  из"_qs));
}

void Form1Test::longQuestionScrolls()
{
    // 400 times five characters, 2000 in all, far more than fits above the buttons.
    const QByteArray longText = QByteArray("word ").repeated(400);
    FormFixture form(oneQuestion(longText, "a\r\n,0\r\nb\r\n.1"));
    form.show();
    QVERIFY(!form.scrollBar()->isVisible());
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QVERIFY(form.label()->height() > 288);
    // Waits instead of checking at once, since the scroll bar may appear only after further events
    // are handled.
    QTRY_VERIFY_WITH_TIMEOUT(form.scrollBar()->isVisible(), 60'000);
    QCOMPARE(form.scrollBar()->value(), 0);
    // The positions are those inside the scrolled content, where the label starts at 0, so they do
    // not depend on the scroll bar.
    QCOMPARE(form.option(1)->y(), form.label()->height() + 7);
    // The answers can still be reached, and nothing is drawn under the buttons.
    form.window().findChild<QScrollArea*>()->ensureWidgetVisible(form.option(2));
    // Maps the option's bottom edge to the window, which takes the scrolling into account. It must
    // not pass 288, the lower limit of the area that scrolls.
    const QPoint onWindow =
        form.option(2)->mapTo(&form.window(), QPoint(0, form.option(2)->height()));
    QVERIFY(onWindow.y() <= 288);
    form.answer(2);
    QCOMPARE(form.window().windowTitle(), u"Результат"_qs);
    // The results are short again, so the scroll bar goes and the label is back at the top.
    QTRY_VERIFY_WITH_TIMEOUT(!form.scrollBar()->isVisible(), 60'000);
    QCOMPARE(form.label()->y(), 0);
}

void Form1Test::longAnswerWrapsAndGrows()
{
    const QByteArray longAnswer = QByteArray("answer ").repeated(60);
    FormFixture form(oneQuestion("q", longAnswer + "\r\n,0\r\nshort\r\n.1"));
    form.begin();
    QRadioButton* first = form.option(1);
    // 37 is the height of the first option with a short caption, so a greater height shows that
    // the text was wrapped and the option grew.
    QVERIFY(first->height() > 37);
    QCOMPARE(form.option(2)->y(), first->y() + first->height() + 7);
    // The growth of the first answer moves the second down but does not stretch it.
    QCOMPARE(form.option(2)->height(), 41);
    // A click on the text, far from the round mark, chooses the answer.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 20, first->height() - 5));
    QVERIFY(first->isChecked());
    QVERIFY(form.command(1)->isEnabled());
}

// The number in each row says which option holds the long caption. One caption has no space to
// break at, the others are 20,000 words of 7 characters with the space, 140,000 in all. As the
// last answer, the long one also decides where the content ends.
void Form1Test::longAnswerBrokenBetweenEvents_data()
{
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<int>("longAnswer");
    const QByteArray line(150'000, 'x');
    const QByteArray words = QByteArray("answer ").repeated(20'000);
    QTest::newRow("a 150 kB first answer") << line + "\r\n,0\r\nshort\r\n.1" << 1;
    QTest::newRow("words as the first answer") << words + "\r\n,0\r\nshort\r\n.1" << 1;
    QTest::newRow("words as the last answer") << "short\r\n,0\r\n" + words + "\r\n.1" << 2;
}

// The click that brings a long answer returns before its caption is
// broken: the answers show at once, the first one focused, and events are
// handled meanwhile. Once it is broken, each answer stands where the caption
// broken at once puts it and the content ends just below the last.
void Form1Test::longAnswerBrokenBetweenEvents()
{
    QFETCH(QByteArray, answers);
    QFETCH(int, longAnswer);
    FormFixture form(oneQuestion("q", answers));
    form.show();
    FormWindow& window = form.window();
    OptionButton& broken = window.option(longAnswer);
    // click() runs the form's step before it returns, so the checks below see the answers before
    // the event loop has gone on with the caption.
    window.command(1).click();

    QVERIFY(!broken.laidOut());
    QVERIFY(window.option(1).isVisible() && window.option(2).isVisible());
    QCOMPARE(window.option(1).y(), window.label().y() + window.label().height() + 7);
    // QRect's bottom() is the last row inside, y + height - 1, so 1 is added to get the edge and 7
    // for the gap.
    QCOMPARE(window.option(2).y(), window.option(1).geometry().bottom() + 1 + 7);
    QCOMPARE(QApplication::focusWidget(), &window.option(1));
    // One pass of the event loop at a time, so that the check comes as soon
    // as an event was handled, however fast the caption is broken.
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    while (!handled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The timer's event has been handled by now. If the caption were already finished, it would
    // have been broken in one go, without letting events in.
    QVERIFY2(!broken.laidOut(), "no event was handled while the caption was broken");

    QTRY_VERIFY_WITH_TIMEOUT(broken.laidOut(), 60'000);
    // Asks the style for the room that it leaves for the caption beside the round mark, so that
    // the comparison below breaks the text at the same width as the button.
    QStyleOptionButton option;
    option.initFrom(&broken);
    const QRect caption =
        broken.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &broken);
    // The reference: the same caption, font and width, broken in a single call. Equal heights show
    // that breaking it in pieces gives the same result.
    TextLines whole(LineTops::Stacked);
    whole.setText(broken.caption(), broken.font(), caption.width());
    QCOMPARE(broken.height(), whole.height() + 4); // 2 px above and below the caption
    QCOMPARE(window.option(1).y(), window.label().y() + window.label().height() + 7);
    QCOMPARE(window.option(2).y(), window.option(1).geometry().bottom() + 1 + 7);
    QScrollArea* area = window.findChild<QScrollArea*>();
    QCOMPARE(area->widget()->height(), window.option(2).geometry().bottom() + 1 + 7);
    QTRY_VERIFY_WITH_TIMEOUT(form.scrollBar()->isVisible(), 60'000);
    // The scroll range must follow the final height of the content, so that the end of the last
    // answer can be reached and no empty space follows it.
    QCOMPARE(form.scrollBar()->maximum(), area->widget()->height() - area->viewport()->height());
    // Growing the options afterwards must not take the focus away.
    QCOMPARE(QApplication::focusWidget(), &window.option(1));
}

void Form1Test::keyboardAlone()
{
    FormFixture form(ThreeQuestions);
    form.show();
    // Without an active window QApplication::focusWidget() is null, and most steps below send
    // their keys to it.
    QApplication::setActiveWindow(&form.window());
    QVERIFY(QTest::qWaitForWindowActive(&form.window(), 60'000));
    QCOMPARE(QApplication::focusWidget(), form.command(1));

    QTest::keyClick(form.command(1), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), form.option(1));
    // Keys of hidden options choose nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QVERIFY(!form.command(1)->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QVERIFY(form.option(2)->isChecked());
    // The shown options are one stop in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.command(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.command(1));
    QTest::keyClick(form.command(1), Qt::Key_Space);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   2"_qs);
    QCOMPARE(QApplication::focusWidget(), form.option(1));

    // Arrows move within the options, Space chooses.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form.option(1)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), form.option(2));
    QVERIFY(form.option(2)->isChecked());
    // Goes back from the second answer to the first, which scores 1 in this question where the
    // second scores 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   3"_qs);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QTest::keyClick(form.command(1), Qt::Key_Space);
    QCOMPARE(form.window().windowTitle(), u"Результат"_qs);
    // All 3 points: 1 for the second answer of question 1, 1 for the first of question 2 and 1 for
    // the second of question 3. Had the arrow's choice stayed in question 2, the total would be 2.
    QVERIFY(form.label()->text().contains(u"всего баллов:  3  из"_qs));
    QCOMPARE(QApplication::focusWidget(), form.command(1));
}

void Form1Test::doubleClickNeverSkipsAQuestion()
{
    FormFixture form(ThreeQuestions);
    form.show();
    // Sends a double click as its parts: a full click, the double-click event that stands for the
    // second press, and the release that ends it.
    auto doubleClick = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::mouseDClick(widget, Qt::LeftButton);
        QTest::mouseRelease(widget, Qt::LeftButton);
    };
    // The first click already brings question 1 and leaves the button disabled until an answer is
    // chosen, so the second half of the double click has no effect.
    doubleClick(form.command(1));
    QCOMPARE(form.window().windowTitle(), u"Вопрос   1"_qs);
    QTest::mouseClick(form.option(1), Qt::LeftButton);
    // Here the button starts enabled by the choice above; moving on clears that choice, so again
    // only one question is passed.
    doubleClick(form.command(1));
    QCOMPARE(form.window().windowTitle(), u"Вопрос   2"_qs);

    // A held Space repeats presses, but only its release clicks.
    QTest::mouseClick(form.option(1), Qt::LeftButton);
    QPushButton* main = form.command(1);
    QTest::sendKeyEvent(QTest::Press, main, Qt::Key_Space, ' ', Qt::NoModifier);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an automatic repeat. A button must not take such a
        // release as the end of the press, or holding the key would click it.
        QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QApplication::sendEvent(main, &repeatRelease);
        QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QApplication::sendEvent(main, &repeatPress);
    }
    // The one real release, and so the only click: the form goes from question 2 to 3.
    QTest::sendKeyEvent(QTest::Release, main, Qt::Key_Space, ' ', Qt::NoModifier);
    QCOMPARE(form.window().windowTitle(), u"Вопрос   3"_qs);
}

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
