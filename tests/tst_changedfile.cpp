#include "formfixture.h"

// The test file changing under a running test, in the real Form1: changed in
// place it stops the test with the "changed" error and no results, whatever
// the file's size and wherever the change, once the file has been looked
// through between events; only touched, or saved again with the same bytes,
// it plays on; replaced by another file, the one that was opened plays on.
// Answers the first played questions of a test of count, each with its
// scoring answer, expecting each in turn, and the results when all are played.
static void playQuestions(FormFixture& form, int count, int played)
{
    for (int question = 1; question <= played && !form.atResults(); ++question) {
        QCOMPARE(form.label()->text(), QStringLiteral("Question %1 ").arg(question));
        form.answer(2);
        QVERIFY2(!form.error(), qPrintable(form.error() ? form.error()->description() : QString()));
    }
    if (played == count) {
        QVERIFY(form.atResults());
        QVERIFY2(form.label()->text().contains(QStringLiteral("%1").arg(count)),
                 qPrintable(form.label()->text()));
    }
}

class ChangedFileTest : public QObject {
    Q_OBJECT

private slots:
    void changedInPlaceStops_data();
    void changedInPlaceStops();
    void touchedPlaysOn_data();
    void touchedPlaysOn();
    void replacedPlaysOn_data();
    void replacedPlaysOn();
};

void ChangedFileTest::changedInPlaceStops_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Change>("how");
    // 20 questions fit in the first block read; 20,000 take many blocks.
    for (const int count : {20, 20'000}) {
        QTest::addRow("%d questions, rewritten: changed error", count)
            << count << Change::RewrittenLonger;
        QTest::addRow("%d questions, truncated: changed error", count)
            << count << Change::Truncated;
    }
    QTest::newRow("20,000 questions, the last one, not read yet, rewritten at the same size: "
                  "changed error")
        << 20'000 << Change::LastQuestionRewritten;
}

void ChangedFileTest::changedInPlaceStops()
{
    QFETCH(int, count);
    QFETCH(Change, how);
    FormFixture form(questions(count));
    form.begin();
    form.answer(1);
    QCOMPARE(form.label()->text(), u"Question 2 "_qs);
    form.waitForFileLookedThrough();

    changeInPlace(form.path(), how);
    QTest::qWait(5); // a person takes longer than that to answer
    form.answer(1);
    form.playToTheEnd([](FormFixture&) { return 1; });

    QVERIFY(form.error());
    QCOMPARE(form.error()->kind(), TestError::Kind::FileChanged);
    QCOMPARE(form.error()->name(), u"Файл теста изменился"_qs);
    QCOMPARE(form.error()->location().path, form.path());
    QVERIFY2(form.error()->description().contains(u"изменили, пока шёл тест"_qs),
             qPrintable(form.error()->description()));
    QVERIFY(!form.atResults());
    QCOMPARE(form.label()->text(), u"Question 2 "_qs);
}

void ChangedFileTest::touchedPlaysOn_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("played");
    QTest::addColumn<Change>("how");
    QTest::newRow("20 questions, touched: played to the results") << 20 << 20 << Change::Touched;
    QTest::newRow("20 questions, saved with the same bytes: played to the results")
        << 20 << 20 << Change::SavedWithSameBytes;
    QTest::newRow("20,000 questions, touched: 30 of them played")
        << 20'000 << 30 << Change::Touched;
    QTest::newRow("20,000 questions, saved with the same bytes: 30 of them played")
        << 20'000 << 30 << Change::SavedWithSameBytes;
}

// As `touch test.txt`, or an editor saving the file unchanged, during question 1.
void ChangedFileTest::touchedPlaysOn()
{
    QFETCH(int, count);
    QFETCH(int, played);
    QFETCH(Change, how);
    FormFixture form(questions(count));
    form.begin();
    changeInPlace(form.path(), how);
    QTest::qWait(5);
    playQuestions(form, count, played);
}

void ChangedFileTest::replacedPlaysOn_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("played");
    QTest::newRow("20 questions, played to the results") << 20 << 20;
    QTest::newRow("20,000 questions, 30 of them played") << 20'000 << 30;
}

// As `mv other test.txt` or an editor's atomic save replaces it.
void ChangedFileTest::replacedPlaysOn()
{
    QFETCH(int, count);
    QFETCH(int, played);
    FormFixture form(questions(count));
    form.begin();
    replaceFile(form.path(), questions(5).replace("Question", "Other"));
    QTest::qWait(5);

    playQuestions(form, count, played);
}

QTEST_MAIN(ChangedFileTest)
#include "tst_changedfile.moc"
