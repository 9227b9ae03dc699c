#include "formfixture.h"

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
    QVERIFY(lookedThrough.error() || lookedThrough.atResults());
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

QTEST_MAIN(LargeFilesTest)
#include "tst_largefiles.moc"
