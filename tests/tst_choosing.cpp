/*
 * Drives a real form through FormFixture on a small test of two questions. One helper performs a
 * choice in a given way and checks nothing about its outcome, so the same helper serves the test
 * that expects a choice and the one that expects none. Scoring is judged from the results text at
 * the end, after the second question has been answered too. The other tests read the accessibility
 * interfaces, the palette and the rendered pixels of the same form.
 */
#include "formfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

// Every way of choosing an answer enables the main button and scores that
// answer: a click, a key, and the toggle an assistive technology sends. A
// hidden answer cannot be chosen by any of them. The controls carry the
// names and descriptions a screen reader reads, and the window keeps the
// toolkit's light colours.
class ChoosingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWayChoosesAnAnswer_data();
    void everyWayChoosesAnAnswer();
    void aHiddenAnswerCannotBeChosen();
    void controlsHaveCleanNames_data();
    void controlsHaveCleanNames();
    void answersAreDescribedByPosition();
    void windowKeepsTheLightPalette();
    void focusIsAFrameNotAFill();
};

namespace {

// Two questions: the first shows answers 1, 2 and 4 (answer 3 has no text),
// worth 1, 0 and 8.
const QByteArray TwoQuestions = "T\r\nIntro\r\n.\r\n"
                                "Q1\r\n.\r\na\r\n,1\r\nb\r\n,0\r\n,5\r\nd\r\n.8\r\n"
                                "Q2\r\n.\r\nx\r\n.0\r\n";

// Toggle calls the widget's own slot, while the two accessible ways go through its accessibility
// interface, as a screen reader does.
enum class Way { Click, NumberKey, ArrowKeys, Toggle, AccessibleToggle, AccessiblePress };

// A QVERIFY that fails in here records the failure but returns from this function only, so the
// calling test still runs on to its own checks.
void choose(FormFixture& form, int number, Way way)
{
    QRadioButton* option = form.option(number);
    switch (way) {
    case Way::Click:
        QTest::mouseClick(option, Qt::LeftButton);
        break;
    case Way::NumberKey:
        // The key goes to the window and not to an answer, so the choice must not depend on which
        // answer has the focus. '0' + 2 gives '2', which works for one-digit numbers only.
        QTest::keyClick(&form.window(), char('0' + number));
        break;
    case Way::ArrowKeys:
        // From the first answer, Down moves to each next shown answer.
        form.option(1)->setFocus();
        // Space chooses the first answer, which is already the whole job when number is 1, as the
        // loop then makes no step.
        QTest::keyClick(form.option(1), Qt::Key_Space);
        // For answer 4 of TwoQuestions this takes two presses, 1 to 2 and 2 to 4. The loop ends
        // only when the focus reaches the wanted answer, so this way may be used for shown answers
        // only.
        for (QWidget* focused = form.option(1); focused != option;
             focused = QApplication::focusWidget())
            QTest::keyClick(focused, Qt::Key_Down);
        break;
    case Way::Toggle:
        // toggle() sends no mouse or key event and emits toggled but not clicked, so a form that
        // listened for clicks alone would miss this choice.
        option->toggle();
        break;
    case Way::AccessibleToggle:
    case Way::AccessiblePress: {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(option);
        QVERIFY(interface && interface->actionInterface());
        interface->actionInterface()->doAction(way == Way::AccessibleToggle
                                                   ? QAccessibleActionInterface::toggleAction()
                                                   : QAccessibleActionInterface::pressAction());
        // A press is an animated click: the button is down until it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(!option->isDown(), 60'000);
        break;
    }
    }
}

} // namespace

// Lets a Way be a column of test data. The macro specializes a template of Qt's, so it has to
// stand outside the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Way)

void ChoosingTest::initTestCase()
{
    // Qt may leave accessibility inactive while no assistive technology is connected, so it is
    // switched on by hand before the first test.
    QAccessible::setActive(true);
}

void ChoosingTest::everyWayChoosesAnAnswer_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("results");
    // The rows differ in the first number alone. It is the score of the first question, since the
    // only answer to the second is worth 0.
    const QString scored =
        QStringLiteral("Результаты тестирования: \n  всего баллов:  %1  из возможных    2");
    QTest::newRow("click on the last answer") << Way::Click << 4 << scored.arg(8);
    // An answer worth 0 has to enable the main button like any other, so a form that took a score
    // of 0 for no choice would fail here.
    QTest::newRow("key 2") << Way::NumberKey << 2 << scored.arg(0);
    QTest::newRow("arrow keys to the last answer") << Way::ArrowKeys << 4 << scored.arg(8);
    QTest::newRow("programmatic toggle") << Way::Toggle << 1 << scored.arg(1);
    QTest::newRow("assistive toggle action") << Way::AccessibleToggle << 4 << scored.arg(8);
    QTest::newRow("assistive press action") << Way::AccessiblePress << 1 << scored.arg(1);
}

void ChoosingTest::everyWayChoosesAnAnswer()
{
    QFETCH(Way, way);
    QFETCH(int, answer);
    QFETCH(QString, results);
    FormFixture form(TwoQuestions);
    form.begin();
    QVERIFY(!form.command(1)->isEnabled());
    choose(form, answer, way);
    QVERIFY(form.option(answer)->isChecked());
    QVERIFY(form.command(1)->isEnabled());
    // Clicked directly and not through answer(), which would click the option as well and so hide
    // a choice that had not registered.
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    form.answer(1);
    QVERIFY(!form.error());
    QCOMPARE(form.label()->text(), results);
}

void ChoosingTest::aHiddenAnswerCannotBeChosen()
{
    FormFixture form(TwoQuestions);
    form.begin();
    QVERIFY(form.option(3)->isHidden());
    // The arrow keys are not tried: their loop waits for the focus to reach the wanted answer,
    // which a hidden one never takes.
    choose(form, 3, Way::AccessibleToggle);
    choose(form, 3, Way::AccessiblePress);
    choose(form, 3, Way::NumberKey);
    QVERIFY(!form.option(3)->isChecked());
    QVERIFY(!form.command(1)->isEnabled());
    // Confirming without an answer is impossible: the button does nothing.
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    // The title numbers the question, so a confirmation that had been accepted would show here as
    // a move to the next one.
    QCOMPARE(form.window().windowTitle(), u"Вопрос   1"_qs);
    QVERIFY(!form.error());
}

void ChoosingTest::controlsHaveCleanNames_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("A") << Variant::A
                       << QStringList{u"Начать тест"_qs, u"Выход"_qs, u"Об авторах"_qs};
    QTest::newRow("B: the exit button's caption is one letter")
        << Variant::B << QStringList{u"Начать тест"_qs, u"Выход"_qs, u"Об авторах"_qs};
}

void ChoosingTest::controlsHaveCleanNames()
{
    QFETCH(Variant, variant);
    QFETCH(QStringList, names);
    FormFixture form(TwoQuestions, variant);
    // The form is shown but the test is not begun: the expected names are those of the start, when
    // the main button still reads "Начать тест" and the window bears the title of the test, "T".
    form.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form.window());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), u"T"_qs);
    for (int number = 1; number <= 3; ++number) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form.command(number));
        QCOMPARE(button->text(QAccessible::Name), names[number - 1]);
    }
    // At the start the main button carries the introduction.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.command(1))->text(QAccessible::Description),
             u"Intro\n"_qs);
}

void ChoosingTest::answersAreDescribedByPosition()
{
    FormFixture form(TwoQuestions);
    form.begin();
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(form.option(1));
    QAccessibleInterface* group = first->parent();
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), u"Вопрос   1"_qs);
    // Answers 1, 2 and 4. The hidden answer must not be counted, nor may the group expose anything
    // else.
    QCOMPARE(group->childCount(), 3);
    // The group is tied to the question by a relation, so a screen reader can read the question
    // out on entering the answers.
    const auto labels = group->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), u"Q1 "_qs);
    // Positions count shown answers only: answer 4 is the third of three, and the hidden answer 3
    // has no description at all.
    const QStringList expected{u"ответ 1 из 3"_qs, u"ответ 2 из 3"_qs, QString(),
                               u"ответ 3 из 3"_qs};
    for (int number = 1; number <= 4; ++number)
        QCOMPARE(form.option(number)->accessibleDescription(), expected[number - 1]);
    // Nothing in the test sets the focus, so the form itself has to move it to the first answer
    // when the question shows.
    QCOMPARE(QApplication::focusWidget(), form.option(1));
}

void ChoosingTest::windowKeepsTheLightPalette()
{
    FormFixture form(TwoQuestions);
    const QPalette light = QApplication::palette(); // the offscreen platform's: Qt's own
    const QPalette mine = form.command(1)->palette();
    // The groups are compared one by one, since a platform colour could slip into the disabled or
    // inactive look alone.
    for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::Button || role == QPalette::Window)
                continue; // the design's face
            // rgba() reduces both colours to 8 bits a channel, so equal shades that are stored
            // differently still match.
            QCOMPARE(mine.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba(),
                     light.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba());
        }
    }
}

// The keyboard focus on an answer changes only a thin frame around its
// caption: nothing inside the frame is tinted, so a focused answer cannot be
// taken for a chosen one.
void ChoosingTest::focusIsAFrameNotAFill()
{
    FormFixture form(TwoQuestions);
    form.begin();
    QRadioButton* option = form.option(2);
    // Parks the focus on another control, as the first answer would otherwise hold it and the
    // first picture should show no focus at all.
    form.command(1)->setFocus();
    const QImage unfocused = option->grab().toImage();
    // The tab reason marks this as keyboard focus. The answer must stay unchosen, or its mark
    // would differ between the pictures as well.
    option->setFocus(Qt::TabFocusReason);
    const QImage focused = option->grab().toImage();
    QVERIFY(!option->isChecked());

    // Grows to the bounding box of the pixels that differ, and stays empty when the pictures are
    // the same.
    QRect changed;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    // Guards the loop below too, which would pass without looking at a single pixel if the box
    // were empty.
    QVERIFY2(changed.width() > 10 && changed.height() > 5, "no focus frame is drawn");
    // Takes one pixel off each side: a box from 2 to 101 across leaves 3 to 100. A frame thicker
    // than one pixel therefore fails as well.
    const QRect inside = changed.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QVERIFY2(focused.pixel(x, y) == unfocused.pixel(x, y),
                     qPrintable(QStringLiteral("the focus changes the pixel at %1, %2 inside "
                                               "its frame")
                                    .arg(x)
                                    .arg(y)));
        }
    }
}

QTEST_MAIN(ChoosingTest)
#include "tst_choosing.moc"
