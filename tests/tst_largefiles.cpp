#include "formfixture.h"
#include "questionreader.h"

// A click that must read far into a large test file before it can go on
// reads a slice of it, and the rest between events, the window answering
// meanwhile: whether the test ends after the last answer, when megabytes
// follow it, and whether a file whose time moved still holds what is known
// of it. The outcome is the one the same click gives at once on a file
// already looked through, and a click or a key meanwhile counts nothing.
// Clicks are sent without the events in between that would look the file
// through first.

// 16 MB of blank lines: many more blocks than one click reads.
static QByteArray blankLines()
{
    return QByteArray(" \t\r\n").repeated(4 << 20);
}

static const QByteArray OneQuestion =
    "T\r\nIntro\r\n.\r\nQuestion 1\r\n.\r\na\r\n,0\r\nb\r\n.1\r\n";

// What the student has in the end: the results, or the error's kind, line
// and explanation; the caption of the window, where the focus is and what a
// screen reader is told of the main button.
static QString outcome(FormFixture& form)
{
    const QWidget* focused = form.window().focusWidget();
    const QString shown = form.window().windowTitle() + u'|' + form.label()->text() + u'|' +
                          (focused ? focused->objectName() : QString()) + u'|' +
                          form.command(1)->accessibleDescription();
    if (!form.error())
        return shown;
    const QString explanation = form.error()->description().replace(form.path(), u"test.txt"_qs);
    return errorOutcome(*form.error()) + u'|' + explanation + u'|' + shown;
}

// Answers the only question with its scoring answer, the file looked
// through first or not.
static void answerTheQuestion(FormFixture& form, bool lookedThrough)
{
    form.window().show();
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QCOMPARE(form.label()->text(), u"Question 1 "_qs);
    if (lookedThrough)
        form.waitForFileLookedThrough();
    QTest::mouseClick(form.option(2), Qt::LeftButton);
    QTest::mouseClick(form.command(1), Qt::LeftButton);
}

// A test whose question number long holds text, two answers each, the
// second worth 1; the file ends after the long one when endsInside.
static QByteArray withLongQuestion(int long_, const QByteArray& text, bool endsInside = false)
{
    QByteArray bytes = "T\r\nIntro\r\n.\r\n";
    for (int number = 1; number <= 2; ++number) {
        if (number != long_) {
            bytes += "Question " + QByteArray::number(number) + "\r\n.\r\na\r\n,0\r\nb\r\n.1\r\n";
            continue;
        }
        bytes += text + "\r\n.\r\na\r\n,0\r\n";
        if (endsInside)
            return bytes;
        bytes += "b\r\n.1\r\n";
    }
    return bytes;
}

// What the reader gives of question number, read at once: its text and
// its answers, or the error that stops it.
struct ReadAtOnce {
    QString text;
    QStringList answers;
    std::optional<TestError> error;
};
static ReadAtOnce readAtOnce(const QString& path, int number)
{
    ReadAtOnce read;
    TestReader reader;
    QuestionReader questions(reader);
    try {
        reader.open(path);
        reader.readTitle();
        reader.readIntro();
        for (int n = 1; n <= number; ++n) {
            read.text = questions.nextQuestion()->text;
            read.answers.clear();
            while (const std::optional<QuestionAnswer> answer = questions.nextAnswer())
                read.answers += answer->answer.text;
        }
    } catch (const TestError& error) {
        read.error.emplace(error);
    }
    return read;
}

// Waits for the end the last click has, results or an error.
static void waitForTheEnd(FormFixture& form)
{
    QTRY_VERIFY_WITH_TIMEOUT(form.error() || form.atResults(), 120'000);
}

class LargeFilesTest : public QObject {
    Q_OBJECT

private slots:
    void endFoundBetweenEvents_data();
    void endFoundBetweenEvents();
    void changedWhileTheEndIsSought_data();
    void changedWhileTheEndIsSought();
    void touchedFileComparedBetweenEvents_data();
    void touchedFileComparedBetweenEvents();
    void questionReadBetweenEvents_data();
    void questionReadBetweenEvents();
};

void LargeFilesTest::endFoundBetweenEvents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QString results = u"Результат|Результаты тестирования: \n  всего баллов:  1  из "
                            u"возможных    1"_qs;
    QTest::newRow("blank lines to the end: the results") << OneQuestion + blankLines() << results;
    QTest::newRow("blank lines, a Ctrl-Z, then text: the results")
        << OneQuestion + blankLines() + "\x1AQuestion 2\r\n"
        << results;
    QTest::newRow("blank lines, then text: an error")
        << OneQuestion + blankLines() + "more"
        << errorOutcome(TestError::Kind::InputPastEnd, (4 << 20) + 10);
    QTest::newRow("UTF-16, blank lines to the end: the results")
        << utf16(QString::fromLatin1(OneQuestion + blankLines()), ByteOrder::Little) << results;
    QTest::newRow("UTF-16, blank lines, then an odd byte: an error")
        << utf16(QString::fromLatin1(OneQuestion + blankLines()), ByteOrder::Big) + ' '
        << errorOutcome(TestError::Kind::InputPastEnd, (4 << 20) + 10);
}

void LargeFilesTest::endFoundBetweenEvents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    FormFixture lookedThrough(bytes);
    answerTheQuestion(lookedThrough, true);
    // Text after the blank lines is decoded between events as a question.
    waitForTheEnd(lookedThrough);
    const QString atOnce = outcome(lookedThrough);
    QVERIFY2(atOnce.startsWith(expected), qPrintable(atOnce));
    if (!lookedThrough.error())
        QVERIFY2(atOnce.endsWith(u"|Command1|"_qs + lookedThrough.label()->text()),
                 qPrintable(atOnce));

    FormFixture form(bytes);
    answerTheQuestion(form, false);
    QVERIFY(form.clickReadsOn());
    QVERIFY(!form.atResults());
    QVERIFY(!form.command(1)->isEnabled());
    QTest::keyClick(&form.window(), Qt::Key_2);
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    waitForTheEnd(form);
    QCOMPARE(outcome(form), atOnce);
}

void LargeFilesTest::changedWhileTheEndIsSought_data()
{
    QTest::addColumn<Change>("how");
    QTest::addColumn<bool>("changedError");
    QTest::newRow("rewritten at the same size: changed error") << Change::RewrittenSameSize << true;
    QTest::newRow("truncated: changed error") << Change::Truncated << true;
    QTest::newRow("touched: the results") << Change::Touched << false;
    QTest::newRow("saved with the same bytes: the results") << Change::SavedWithSameBytes << false;
}

void LargeFilesTest::changedWhileTheEndIsSought()
{
    QFETCH(Change, how);
    QFETCH(bool, changedError);
    FormFixture form(OneQuestion + blankLines());
    answerTheQuestion(form, false);
    QVERIFY(form.clickReadsOn());
    changeInPlace(form.path(), how);
    waitForTheEnd(form);
    if (changedError) {
        QVERIFY(form.error());
        QCOMPARE(form.error()->kind(), TestError::Kind::FileChanged);
        QCOMPARE(form.label()->text(), u"Question 1 "_qs);
    } else {
        QVERIFY2(!form.error(), qPrintable(outcome(form)));
        QVERIFY(form.label()->text().endsWith(u"всего баллов:  1  из возможных    1"_qs));
    }
}

void LargeFilesTest::touchedFileComparedBetweenEvents_data()
{
    QTest::addColumn<Change>("how");
    QTest::addColumn<bool>("changedError");
    QTest::newRow("touched: plays on") << Change::Touched << false;
    QTest::newRow("saved with the same bytes: plays on") << Change::SavedWithSameBytes << false;
    QTest::newRow("its last question rewritten at the same size: changed error")
        << Change::LastQuestionRewritten << true;
}

// A file looked through and then touched is read again to where it is known
// before the test starts, between events.
void LargeFilesTest::touchedFileComparedBetweenEvents()
{
    QFETCH(Change, how);
    QFETCH(bool, changedError);
    FormFixture form(questions(2) + blankLines());
    form.show();
    form.waitForFileLookedThrough();
    changeInPlace(form.path(), how);
    QTest::qWait(5); // the time seen to move
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    QVERIFY(form.clickReadsOn());
    QCOMPARE(form.label()->text(), u"Introduction\n"_qs);
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    if (changedError) {
        QTRY_VERIFY_WITH_TIMEOUT(form.error(), 120'000);
        QCOMPARE(form.error()->kind(), TestError::Kind::FileChanged);
        QCOMPARE(form.label()->text(), u"Introduction\n"_qs);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(form.label()->text(), u"Question 1 "_qs, 120'000);
    QVERIFY(!form.error());
    QCOMPARE(form.window().focusWidget(), form.option(1));
    form.playToTheEnd([](FormFixture&) { return 2; });
    QVERIFY2(!form.error(), qPrintable(outcome(form)));
    QVERIFY(form.label()->text().endsWith(u"всего баллов:  2  из возможных    2"_qs));
}

void LargeFilesTest::questionReadBetweenEvents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("question");
    const QByteArray line = QByteArray("words of a long line ").repeated(200'000); // 4 MB
    QByteArray lines;
    for (int i = 0; i < 300'000; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    lines.chop(2);
    QTest::newRow("the first question, a line of 4 MB") << withLongQuestion(1, line) << 1;
    QTest::newRow("the second question, a line of 4 MB") << withLongQuestion(2, line) << 2;
    QTest::newRow("the second question, 300,000 lines") << withLongQuestion(2, lines) << 2;
    QTest::newRow("the second question, 4 MB of Windows-1251")
        << withLongQuestion(2, QByteArray("\xcf\xf0\xe8 \xf0\xe5\xea\xe5 ").repeated(400'000)) << 2;
    QTest::newRow("UTF-16, the second question, a line of 4 MB")
        << utf16(QString::fromLatin1(withLongQuestion(2, line)), ByteOrder::Little) << 2;
    QTest::newRow("the file ends inside the long question: an error")
        << withLongQuestion(2, line, true) << 2;
}

// A question too long to be decoded within the click is decoded between
// events, the button disabled and the answers hidden; then it shows what
// reading it at once gives, and a key and a click meanwhile counted nothing.
void LargeFilesTest::questionReadBetweenEvents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, question);
    FormFixture form(bytes);
    const ReadAtOnce expected = readAtOnce(form.path(), question);
    form.window().show();
    if (question == 2)
        answerTheQuestion(form, false);
    else
        QTest::mouseClick(form.command(1), Qt::LeftButton);
    QVERIFY(form.clickReadsOn());
    QVERIFY(!form.command(1)->isEnabled());
    QVERIFY(form.option(1)->isHidden());
    QTest::keyClick(&form.window(), Qt::Key_1);
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    if (expected.error) {
        QTRY_VERIFY_WITH_TIMEOUT(form.error(), 120'000);
        QCOMPARE(errorOutcome(*form.error()), errorOutcome(*expected.error));
        QCOMPARE(form.error()->description(), expected.error->description());
        return;
    }
    form.waitForLayOut();
    QVERIFY2(!form.error(), qPrintable(outcome(form)));
    QCOMPARE(form.window().windowTitle(), u"Вопрос   "_qs + QString::number(question));
    QCOMPARE(form.label()->text(), expected.text);
    QCOMPARE(form.window().focusWidget(), form.option(1));
    QCOMPARE(form.command(1)->accessibleDescription(), QString());
    QVERIFY(!form.command(1)->isEnabled());
    for (int number = 1; number <= MaxAnswers; ++number) {
        const bool shown = number <= expected.answers.size();
        QCOMPARE(form.option(number)->isHidden(), !shown);
        QVERIFY(!form.option(number)->isChecked());
        QCOMPARE(form.window().option(number).caption(),
                 shown ? expected.answers[number - 1] : QString());
        QCOMPARE(form.option(number)->accessibleDescription(),
                 shown ? u"ответ %1 из 2"_qs.arg(number) : QString());
    }
    form.playToTheEnd([](FormFixture&) { return 2; });
    QVERIFY2(!form.error(), qPrintable(outcome(form)));
    QVERIFY(form.label()->text().endsWith(u"всего баллов:  2  из возможных    2"_qs));
}

QTEST_MAIN(LargeFilesTest)
#include "tst_largefiles.moc"
