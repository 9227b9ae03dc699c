#include "formfixture.h"

// The test file changing under a running test, in the real Form1: changed in
// place it stops the test with the "changed" error and no results, whatever
// the file's size; replaced by another file, the one that was opened plays
// on.
class ChangedFileTest : public QObject {
    Q_OBJECT

private slots:
    void changedInPlaceStops_data();
    void changedInPlaceStops();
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
}

void ChangedFileTest::changedInPlaceStops()
{
    QFETCH(int, count);
    QFETCH(Change, how);
    FormFixture form(questions(count));
    form.begin();
    form.answer(1);
    QCOMPARE(form.label()->text(), u"Question 2 "_qs);

    changeInPlace(form.path(), how);
    QTest::qWait(5); // a person takes longer than that to answer
    form.answer(1);
    form.playToTheEnd([](FormFixture&) { return 1; });

    QVERIFY(form.error());
    QCOMPARE(form.error()->kind(), TestError::Kind::FileUnreadable);
    QCOMPARE(form.error()->location().path, form.path());
    QVERIFY2(form.error()->description().contains(u"Файл теста изменился во время тестирования"_qs),
             qPrintable(form.error()->description()));
    QVERIFY(!form.atResults());
    QCOMPARE(form.label()->text(), u"Question 2 "_qs);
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

QTEST_MAIN(ChangedFileTest)
#include "tst_changedfile.moc"
