// The form's logic alone, through controls without widgets: the steps of each
// procedure and handler as they set captions, places, tags and the enabled
// state, the counting and scoring, and the errors each step raises, with
// nothing drawn. What the real window makes of them under the mouse and the
// keys is tst_form1's; how it looks, tst_design's.

#include "form1.h"
#include "lightwindow.h"
#include "testfiles.h"

#include <QDir>
#include <QTest>

#include <optional>

namespace {

QByteArray oneQuestion(const QByteArray& question, const QByteArray& answers)
{
    return "T\r\n.\r\n" + question + "\r\n.\r\n" + answers;
}

// Every question repeats the same answers, which must end with CR LF, or the next question's text
// would run on in the score line.
QByteArray questions(int count, const QByteArray& answers)
{
    QByteArray bytes = "T\r\n.\r\n";
    for (int i = 1; i <= count; ++i)
        bytes += "Question " + QByteArray::number(i) + "\r\n.\r\n" + answers;
    return bytes;
}

// A Form1 started on a test file of its own in a LightWindow, with fatal
// errors recorded.
struct LightForm {
    // Errors reach the test by two ways and end in the same place: what Initialize throws is
    // caught here, and what a later click raises comes through the callback. A test therefore
    // looks only at error, whichever step failed.
    explicit LightForm(const QByteArray& bytes)
        : folder(bytes)
        , form({QStringLiteral("Дальше"), QStringLiteral("Авторы"),
                QStringLiteral("Авторы & соавторы")},
               window, [this](const TestError& fatal) { error.emplace(fatal); })
    {
        // Form1 is handed no path, so the current directory has to point at the test's folder
        // before Initialize runs. It belongs to the whole process: a second LightForm would move
        // it for the first as well.
        QDir::setCurrent(folder.folder());
        try {
            form.Initialize();
        } catch (const TestError& startUp) {
            error.emplace(startUp);
        }
    }

    // Needs a question on show. The choice comes first because Command1 is disabled until there is
    // one, and a click on it would then do nothing.
    void answer(int number)
    {
        window.choose(number);
        window.command(1).click();
    }

    // The order of the members matters: form is built last and destroyed first, as it uses window
    // and its callback writes to error.
    TestFolder folder;
    // optionsStack_data computes a place from the design of the same variant, so the two must be
    // changed together.
    LightWindow window{Variant::B};
    std::optional<TestError> error;
    Form1 form;
};

} // namespace

// Each test builds its own LightForm, so no form or score carries over from one to the next or
// between data rows.
class FormLogicTest : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheIntroduction();
    void startUpErrors_data();
    void startUpErrors();
    void optionsStack_data();
    void optionsStack();
    void aHiddenOptionKeepsItsLastPlace();
    void aQuestionWaitsForAChoice();
    void theLastChoiceIsScored();
    void resultsEndTheTest();
    void captionsNumberTheQuestions();
    void blankLinesAfterTheLastQuestion();
    void exitClosesInAnyPhase_data();
    void exitClosesInAnyPhase();
    void aboutBoxInAnyPhase();
    void errorsDuringTheTest_data();
    void errorsDuringTheTest();
    void totalScoreOverflows();
    void questionCounterOverflows();
};

void FormLogicTest::startUpShowsTheIntroduction()
{
    LightForm form("Title\r\nline 1\r\nline 2\r\n.\r\n");
    QVERIFY(!form.error);
    QCOMPARE(form.window.caption(), u"Title"_qs);
    QCOMPARE(form.window.label().caption(), u"line 1\r\nline 2\r\n"_qs);
    // Word wrap and auto-size are on: the height follows the caption.
    QCOMPARE(form.window.label().fullHeight(), 3 * LightWindow::LineHeight);
    QCOMPARE(form.window.command(1).caption(), u"Начать тест"_qs);
    // The tag of Command1 holds the phase of the test: 0 at the introduction, 1 while questions
    // are asked, 2 at the results.
    QCOMPARE(form.window.command(1).tag(), u"0"_qs);
    QVERIFY(form.window.command(1).enabled());
    for (int number = 1; number <= MaxAnswers; ++number) {
        QVERIFY(!form.window.option(number).visible());
        QCOMPARE(form.window.option(number).caption(), QString());
    }
}

void FormLogicTest::startUpErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty file: past end at line 1")
        << QByteArray() << errorOutcome(TestError::Kind::InputPastEnd, 1);
    // The introduction is still without its closing dot when the file ends, and the error names
    // the last line there is.
    QTest::newRow("unterminated introduction: past end at line 2")
        << QByteArray("T\r\nintro\r\n") << errorOutcome(TestError::Kind::InputPastEnd, 2);
}

void FormLogicTest::startUpErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    LightForm form(bytes);
    QVERIFY(form.error);
    QCOMPARE(errorOutcome(*form.error), error);
}

void FormLogicTest::optionsStack_data()
{
    QTest::addColumn<QByteArray>("answers");
    // In the first row 51 is 7 + 37 + 7, Option1 being 37 high, and 99 is 51 + 41 + 7, Option2
    // being 41 high.
    QTest::addColumn<QList<float>>("tops"); // below the label's bottom; NaN: hidden
    // NaN equals no number, itself included, so the test has to ask std::isnan and cannot compare
    // with this value.
    const float hidden = std::numeric_limits<float>::quiet_NaN();
    // Each option's top is the top of the one above plus its height plus 7.
    QTest::newRow("four answers") << QByteArray("a\r\n,0\r\nb\r\n,0\r\nc\r\n,0\r\nd\r\n.1")
                                  << QList<float>{7, 51, 99, 147};
    QTest::newRow("two answers") << QByteArray("a\r\n,0\r\nb\r\n.1")
                                 << QList<float>{7, 51, hidden, hidden};
    // The control above Option3 is Option2, shown or not, at its last place:
    // here it never moved from its design place.
    const Design& design = designOf(Variant::B);
    // The question "q" takes one line, so the label ends one line height below its top. The table
    // counts from there, which is why it is subtracted from the design place below.
    const float labelBottom = float(design.label.geometry.top() + LightWindow::LineHeight);
    // Index 1 is Option2. The bottom() of a QRect is its last row, one less than top plus height,
    // so 1 is added to get the edge.
    const float option2Bottom = float(design.options[1].geometry.bottom() + 1);
    // The answer without text still takes its number: "c" goes to Option3, not up into the free
    // Option2.
    QTest::newRow("a second answer without text")
        << QByteArray("a\r\n,0\r\n,1\r\nc\r\n.1")
        << QList<float>{7, hidden, option2Bottom + 7 - labelBottom, hidden};
    // One empty line before the score counts as text, unlike a score line with nothing before it,
    // which hides the option.
    QTest::newRow("a blank answer is shown")
        << QByteArray("\r\n.1") << QList<float>{7, hidden, hidden, hidden};
}

void FormLogicTest::optionsStack()
{
    QFETCH(QByteArray, answers);
    QFETCH(QList<float>, tops);
    LightForm form(oneQuestion("q", answers));
    form.window.command(1).click();
    QVERIFY(!form.error);
    const float labelBottom = form.window.label().top() + float(form.window.label().fullHeight());
    for (int number = 1; number <= MaxAnswers; ++number) {
        const LightWindow::Option& option = form.window.option(number);
        const float top = tops[number - 1];
        // Visibility is checked for all the options, a place only for those shown.
        QCOMPARE(option.visible(), !std::isnan(top));
        if (option.visible())
            QCOMPARE(option.top(), labelBottom + top);
        else if (!std::isnan(top))
            QFAIL("a hidden option with a place");
    }
}

// Option2, shown on the first question, is hidden on the second: Option3
// stacks under the place where Option2 was last shown.
void FormLogicTest::aHiddenOptionKeepsItsLastPlace()
{
    // The second question's second answer is a bare score, so Option2 is hidden while Option3 is
    // used in both questions.
    LightForm form("T\r\n.\r\nq\r\n.\r\na\r\n,0\r\nb\r\n,0\r\nc\r\n.1\r\n"
                   "q\r\n.\r\na\r\n,0\r\n,1\r\nc\r\n.1");
    form.window.command(1).click();
    // Read while the first question is on show: had the second question moved the hidden Option2,
    // Option3 would not match this older place.
    const float option2Top = form.window.option(2).top();
    form.answer(1);
    QVERIFY(!form.error);
    QVERIFY(!form.window.option(2).visible());
    QCOMPARE(form.window.option(3).top(), option2Top + float(form.window.option(2).height()) + 7);
}

void FormLogicTest::aQuestionWaitsForAChoice()
{
    LightForm form(oneQuestion("q", "a\r\n,1\r\nb\r\n.0"));
    form.window.command(1).click();
    QCOMPARE(form.window.caption(), u"Вопрос   1"_qs);
    // The space at the end is not in the file: a question's line is followed by a space, where a
    // line of the introduction keeps its CR LF.
    QCOMPARE(form.window.label().caption(), u"q "_qs);
    QCOMPARE(form.window.command(1).tag(), u"1"_qs);
    QCOMPARE(form.window.command(1).caption(), u"Дальше"_qs);
    QVERIFY(!form.window.command(1).enabled());
    form.window.command(1).click(); // disabled: no click
    // Had the click counted, the only question would be over and the caption would be that of the
    // results.
    QCOMPARE(form.window.caption(), u"Вопрос   1"_qs);
    form.window.choose(2);
    QVERIFY(form.window.command(1).enabled());
    QVERIFY(form.window.option(2).chosen());
}

void FormLogicTest::theLastChoiceIsScored()
{
    // Each answer has a score of its own, so the total tells which one counted: 4 for the last
    // choice, where the first would give 2 and both together 6.
    LightForm form(oneQuestion("q", "a\r\n,1\r\nb\r\n,2\r\nc\r\n,3\r\nd\r\n.4"));
    form.window.command(1).click();
    form.window.choose(2);
    form.window.choose(4);
    QVERIFY(!form.window.option(2).chosen());
    form.window.command(1).click();
    QVERIFY(form.window.label().caption().contains(u"всего баллов:  4  из"_qs));
}

void FormLogicTest::resultsEndTheTest()
{
    // The scores are 1, 0 and 1, so the total is 2. The possible total is the number of questions,
    // 3, and not the sum of the best answers, which would be 2 here.
    LightForm form(
        "T\r\n.\r\nq1\r\n.\r\na\r\n,1\r\nb\r\n.0\r\nq2\r\n.\r\na\r\n.0\r\nq3\r\n.\r\na\r\n.1");
    form.window.command(1).click();
    form.answer(1);
    form.answer(1);
    QCOMPARE(form.window.caption(), u"Вопрос   3"_qs);
    form.answer(1);
    QVERIFY(!form.error);
    QCOMPARE(form.window.caption(), u"Результат"_qs);
    QCOMPARE(form.window.label().caption(),
             u"Результаты тестирования: \r\n  всего баллов:  2  из возможных    3"_qs);
    QCOMPARE(form.window.command(1).caption(), u"Ok"_qs);
    QCOMPARE(form.window.command(1).tag(), u"2"_qs);
    QVERIFY(form.window.command(1).enabled());
    for (int number = 1; number <= MaxAnswers; ++number)
        QVERIFY(!form.window.option(number).visible());
    // The file is let go as soon as the results are shown, while the window stays open until Ok is
    // clicked.
    QVERIFY(!form.folder.heldOpen());
    QVERIFY(!form.window.closed());
    form.window.command(1).click();
    QVERIFY(form.window.closed());
}

void FormLogicTest::captionsNumberTheQuestions()
{
    LightForm form(questions(10, "yes\r\n.1\r\n"));
    form.window.command(1).click();
    QCOMPARE(form.window.caption(), u"Вопрос   1"_qs);
    // Nine answers lead from question 1 to question 10; the tenth, below, brings the results.
    for (int i = 1; i < 10; ++i)
        form.answer(1);
    QCOMPARE(form.window.caption(), u"Вопрос   10"_qs);
    QCOMPARE(form.window.label().caption(), u"Question 10 "_qs);
    form.answer(1);
    QCOMPARE(form.window.label().caption(),
             u"Результаты тестирования: \r\n  всего баллов:  10  из возможных    10"_qs);
}

void FormLogicTest::blankLinesAfterTheLastQuestion()
{
    // Neither an empty line nor one of a space and a tab starts another question;
    // errorsDuringTheTest_data has the opposite case, where text follows.
    LightForm form(questions(1, "a\r\n.1\r\n\r\n \t\r\n"));
    form.window.command(1).click();
    form.answer(1);
    QVERIFY(!form.error);
    QCOMPARE(form.window.caption(), u"Результат"_qs);
}

void FormLogicTest::exitClosesInAnyPhase_data()
{
    QTest::addColumn<int>("answered"); // -1: at the introduction
    QTest::newRow("introduction") << -1;
    QTest::newRow("first question") << 0;
    QTest::newRow("results") << 1;
}

void FormLogicTest::exitClosesInAnyPhase()
{
    QFETCH(int, answered);
    LightForm form(oneQuestion("q", "a\r\n.1"));
    // At -1 the test is not even begun, and the loop below does not run for -1 or 0.
    if (answered >= 0)
        form.window.command(1).click();
    for (int i = 0; i < answered; ++i)
        form.answer(1);
    // With one question, a single answer ends the test and closes the file; before that, leaving
    // has to close it, which is checked after the click on Command2.
    QCOMPARE(form.folder.heldOpen(), answered < 1);
    form.window.command(2).click();
    QVERIFY(form.window.closed());
    QVERIFY(!form.folder.heldOpen());
    QVERIFY(!form.error);
}

void FormLogicTest::aboutBoxInAnyPhase()
{
    // The box is opened at the introduction, at the question and at the results; reaching the
    // results at the end shows that it does not disturb the test.
    LightForm form(oneQuestion("q", "a\r\n.1"));
    form.window.command(3).click();
    form.window.command(1).click();
    form.window.command(3).click();
    form.answer(1);
    form.window.command(3).click();
    QCOMPARE(form.window.boxesShown().size(), 3);
    for (const LightWindow::Box& box : form.window.boxesShown()) {
        QCOMPARE(box.title, u"Авторы"_qs);
        QCOMPARE(box.text, u"Авторы & соавторы"_qs);
    }
    QCOMPARE(form.window.caption(), u"Результат"_qs);
}

void FormLogicTest::errorsDuringTheTest_data()
{
    QTest::addColumn<QByteArray>("test");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("caption"); // the window's when the error stops the test
    QTest::newRow("fifth answer: subscript out of range at line 14")
        << oneQuestion("q", "a\r\n,0\r\nb\r\n,0\r\nc\r\n,0\r\nd\r\n,0\r\ne\r\n.0")
        << errorOutcome(TestError::Kind::SubscriptOutOfRange, 14) << "Вопрос   1";
    QTest::newRow("a score that is no digit: type mismatch at line 6")
        << oneQuestion("q", "a\r\n.x") << errorOutcome(TestError::Kind::TypeMismatch, 6)
        << "Вопрос   1";
    // The stray line is taken for the start of a second question, whose number is in the caption
    // before its text is read to the end.
    QTest::newRow("a line after the last question: input past end at line 7")
        << oneQuestion("q", "a\r\n.1\r\nstray\r\n")
        << errorOutcome(TestError::Kind::InputPastEnd, 7) << "Вопрос   2";

    // On the second question, the first answered.
    const QByteArray first = "T\r\n.\r\nq1\r\n.\r\na\r\n.1\r\n";
    QTest::newRow("file ends inside an answer: past end at line 9")
        << first + "q2\r\n.\r\nunfinished\r\n"
        << errorOutcome(TestError::Kind::InputPastEnd, 9) << "Вопрос   2";
    QTest::newRow("file ends inside a question: past end at line 7")
        << first + "q2\r\n"
        << errorOutcome(TestError::Kind::InputPastEnd, 7) << "Вопрос   2";
    QTest::newRow("letter as score: type mismatch at line 10")
        << first + "q2\r\n.\r\na\r\n,x\r\n.1" << errorOutcome(TestError::Kind::TypeMismatch, 10)
        << "Вопрос   2";
    QTest::newRow("bare dot: type mismatch at line 9")
        << first + "q2\r\n.\r\n." << errorOutcome(TestError::Kind::TypeMismatch, 9) << "Вопрос   2";
    // Answers without text count towards the four too. The fifth has a bad score as well, but the
    // subscript error comes first.
    QTest::newRow("fifth answer: subscript out of range at line 13")
        << first + "q2\r\n.\r\n,1\r\n,1\r\n,1\r\n,1\r\n.x"
        << errorOutcome(TestError::Kind::SubscriptOutOfRange, 13) << "Вопрос   2";
    QTest::newRow("text after the last question: past end at line 8")
        << first + "\r\nstray" << errorOutcome(TestError::Kind::InputPastEnd, 8) << "Вопрос   2";
}

// Each question is answered with its first answer, up to the error.
void FormLogicTest::errorsDuringTheTest()
{
    QFETCH(QByteArray, test);
    QFETCH(QString, error);
    QFETCH(QString, caption);
    LightForm form(test);
    form.window.command(1).click();
    // An error in the first question has already come with the click above, and then nothing is
    // answered; the other rows fail after the first answer.
    for (int question = 1; question <= 2 && !form.error; ++question)
        form.answer(1);
    QVERIFY(form.error);
    QCOMPARE(errorOutcome(*form.error), error);
    QCOMPARE(form.error->location().path, form.folder.path());
    QCOMPARE(form.window.caption(), caption);
}

void FormLogicTest::totalScoreOverflows()
{
    // 3641 answers worth 9 make 32769, two past the largest 16-bit total.
    LightForm form(questions(3641, "a\r\n.9\r\n") + "q\r\n.\r\na\r\n.9");
    form.window.command(1).click();
    // 3640 answers make 32760, which still fits, so only the last turn of this loop may raise the
    // error.
    for (int i = 0; i < 3641 && !form.error; ++i)
        form.answer(1);
    QVERIFY(form.error);
    QCOMPARE(form.error->kind(), TestError::Kind::Overflow);
    // One more question follows in the file, but the score is added before that question is
    // numbered, so the caption stays at the one just answered.
    QCOMPARE(form.window.caption(), u"Вопрос   3641"_qs);
}

void FormLogicTest::questionCounterOverflows()
{
    // The 32768th question is one past the largest 16-bit count.
    QByteArray test = "T\r\n.\r\n";
    // Every answer scores 0, so the total cannot overflow before the counter does.
    for (int n = 1; n <= MaxQuestions + 1; ++n)
        test += "q\r\n.\r\na\r\n.0\r\n";
    LightForm form(test);
    form.window.command(1).click();
    // One answer fewer than MaxQuestions leaves the form on question 32767, the last that can be
    // counted; the next answer asks for one more.
    for (int n = 1; n < MaxQuestions && !form.error; ++n)
        form.answer(1);
    QVERIFY(!form.error);
    QCOMPARE(form.window.caption(), u"Вопрос   32767"_qs);
    form.answer(1);
    QVERIFY(form.error);
    QCOMPARE(form.error->kind(), TestError::Kind::Overflow);
}

// No GUI application is needed, since LightWindow has no widgets.
QTEST_GUILESS_MAIN(FormLogicTest)
#include "tst_formlogic.moc"
