#include "testfiles.h"
#include "testreader.h"

#include <QTest>

// Reads a whole test the way the form does and writes down every step, one
// line each: the title, the introduction, each question and answer (text,
// score character, ending), "end" when the reader reports the end, or the
// error with its line number.
static QString transcript(const QByteArray& bytes)
{
    TestFolder folder(bytes);
    TestReader reader;
    QStringList steps;
    auto shown = [](QString text) {
        return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    };
    try {
        reader.open(folder.path());
        steps << QStringLiteral("title:") + shown(reader.readTitle());
        steps << QStringLiteral("intro:") + shown(reader.readIntro());
        do {
            steps << QStringLiteral("question:") + shown(reader.readQuestionText());
            Answer answer;
            do {
                answer = reader.readAnswer();
                steps << QStringLiteral("answer:%1|%2|%3")
                             .arg(shown(answer.text),
                                  answer.scoreChar ? QString(*answer.scoreChar) : u"none"_qs,
                                  answer.last ? u"last"_qs : u"more"_qs);
            } while (!answer.last);
        } while (!reader.atEnd());
        steps << u"end"_qs;
    } catch (const TestError& error) {
        steps << errorOutcome(error);
    }
    reader.close();
    return steps.join(u'\n');
}

static QString pastEndAt(int line)
{
    return errorOutcome(TestError::Kind::InputPastEnd, line);
}

class TestReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsTests_data();
    void readsTests();
    void readsAcrossBlocks_data();
    void readsAcrossBlocks();
    void atEndConsumesNothing();
    void closeTwiceIsHarmless();
    void reportsMissingAndUnreadableFiles();
    void errorNamesTheLine();
};

void TestReaderTest::readsTests_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString sample = "title:Sample test\n"
                           "intro:Pick one answer for each question.\\r\\n\n"
                           "question:Two plus two is \n"
                           "answer:three |0|more\n"
                           "answer:four |1|more\n"
                           "answer:five |0|last\n"
                           "end";
    const QByteArray sampleBody =
        "Pick one answer for each question.\r\n.\r\nTwo plus two is\r\n.\r\n"
        "three\r\n,0\r\nfour\r\n,1\r\nfive\r\n.0";

    // The format
    QTest::newRow("sample with final CR LF") << "Sample test\r\n" + sampleBody + "\r\n" << sample;
    QTest::newRow("sample without final CR LF") << "Sample test\r\n" + sampleBody << sample;
    QTest::newRow("title beginning with a dot")
        << QByteArray(".T\r\n.\r\nq\r\n.\r\na\r\n.1")
        << "title:.T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    QTest::newRow("empty introduction")
        << QByteArray("T\r\n.\r\n.\r\n.1") << "title:T\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("introduction with an empty line")
        << QByteArray("T\r\nx\r\n\r\n.\r\n.\r\n.1")
        << "title:T\nintro:x\\r\\n\\r\\n\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("comma lines are text in introduction and question")
        << QByteArray("T\r\n,intro\r\n.\r\n,q\r\n.\r\n.1")
        << "title:T\nintro:,intro\\r\\n\nquestion:,q \nanswer:|1|last\nend";
    QTest::newRow("two question lines join with spaces")
        << QByteArray("T\r\n.\r\nA\r\n\r\nB\r\n.rest\r\n.1")
        << "title:T\nintro:\nquestion:A  B \nanswer:|1|last\nend";
    QTest::newRow("answer of one empty line is a space")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n\r\n.1")
        << "title:T\nintro:\nquestion:q \nanswer: |1|last\nend";
    QTest::newRow("space and dot is a text line")
        << QByteArray("T\r\n.\r\n .\r\n.\r\n .\r\n.1")
        << "title:T\nintro:\nquestion: . \nanswer: . |1|last\nend";
    QTest::newRow("score digit followed by letters")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,7abc\r\nb\r\n.0")
        << "title:T\nintro:\nquestion:q \nanswer:a |7|more\nanswer:b |0|last\nend";
    QTest::newRow("bare ending lines keep no score")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,\r\n.")
        << "title:T\nintro:\nquestion:q \nanswer:|none|more\nanswer:|none|last\nend";
    QTest::newRow("letter as score is kept raw")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,x\r\n.1")
        << "title:T\nintro:\nquestion:q \nanswer:|x|more\nanswer:|1|last\nend";
    QTest::newRow("two questions")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\n.1\r\nq2\r\n.\r\n,0\r\n.1\r\n")
        << "title:T\nintro:\nquestion:q1 \nanswer:|1|last\nquestion:q2 \n"
           "answer:|0|more\nanswer:|1|last\nend";
    QTest::newRow("more than four answers are all read")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,1\r\n,2\r\n,3\r\n,4\r\n.5")
        << "title:T\nintro:\nquestion:q "
           "\nanswer:|1|more\nanswer:|2|more\nanswer:|3|more\nanswer:|4|more\n"
           "answer:|5|last\nend";

    // What remains after the last question
    QTest::newRow("blank lines and spaces after the last question end the test")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\n  \t\r\n\r\n")
        << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";
    QTest::newRow("text after the last question is another question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\nextra\r\n")
        << "title:T\nintro:\nquestion:q \nanswer:|1|last\n" + pastEndAt(7);
    QTest::newRow("Ctrl-Z ends the file") << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\x1AGarbage")
                                          << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";

    // Errors
    QTest::newRow("empty file") << QByteArray() << pastEndAt(1);
    QTest::newRow("title only") << QByteArray("Title\r\n") << "title:Title\n" + pastEndAt(2);
    QTest::newRow("unterminated introduction")
        << QByteArray("T\r\nintro\r\nmore") << "title:T\n" + pastEndAt(2);
    QTest::newRow("no question after the introduction")
        << QByteArray("T\r\n.\r\n") << "title:T\nintro:\n" + pastEndAt(3);
    QTest::newRow("file ends inside an answer") << QByteArray("T\r\n.\r\nq\r\n.\r\nans\r\n")
                                                << "title:T\nintro:\nquestion:q \n" + pastEndAt(5);

    // Encodings
    QTest::newRow("Windows-1251")
        << QByteArray("\xD2\xE5\xF1\xF2\r\n.\r\n\xC2\xEE\xEF\xF0\xEE\xF1\r\n.\r\n\xC4\xE0\r\n.1")
        << "title:Тест\nintro:\nquestion:Вопрос \nanswer:Да |1|last\nend";
    QTest::newRow("Windows-1251 unassigned byte")
        << QByteArray("T\x98\r\n.\r\n.\r\n.1")
        << "title:T\uFFFD\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF\xD0\xA2\r\n.\r\n.\r\n.1")
        << "title:Т\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-8 decided by the first non-ASCII line")
        << QByteArray("T\r\n.\r\n\xD0\x92\r\n.\r\n\xD0\x94\xD0\xB0\r\n.1")
        << "title:T\nintro:\nquestion:В \nanswer:Да |1|last\nend";
    QTest::newRow("broken UTF-8 later in a UTF-8 file")
        << QByteArray("\xD0\x92\r\n.\r\n\xD0\r\n.\r\n.1")
        << "title:В\nintro:\nquestion:\uFFFD \nanswer:|1|last\nend";
    QTest::newRow("NUL bytes stay in the text")
        << QByteArray("T\0x\r\n.\r\n.\r\n.1", 13)
        << QString("title:T") + QChar(0) + "x\nintro:\nquestion:\nanswer:|1|last\nend";

    // Line endings
    QTest::newRow("LF only") << QByteArray("T\n.\nq\n.\na\n.1\n")
                             << "title:T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    QTest::newRow("CR only") << QByteArray("T\r.\rq\r.\ra\r.1\r")
                             << "title:T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    QTest::newRow("stray CR inside a CR LF line stays")
        << QByteArray("T\r\nx\ry\r\n.\r\n.\r\n.1")
        << "title:T\nintro:x\\ry\\r\\n\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("mixed CR LF and LF")
        << QByteArray("T\r\n.\nq\r\n.\n.1") << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";
}

void TestReaderTest::readsTests()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(transcript(bytes), expected);
}

void TestReaderTest::readsAcrossBlocks_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// Files far larger than one read block, so that line endings and characters
// fall on every kind of block boundary.
void TestReaderTest::readsAcrossBlocks()
{
    QFETCH(QByteArray, lineEnd);
    QByteArray bytes = "T" + lineEnd + "." + lineEnd;
    QString expected = "title:T\nintro:";
    for (int i = 0; i < 40000; ++i) {
        const QByteArray number = QByteArray::number(i);
        bytes += "\xC2\xEE\xEF\xF0\xEE\xF1 " + number + lineEnd + "." + lineEnd + "a" + lineEnd +
                 ",0" + lineEnd + "b" + lineEnd + ".1" + lineEnd;
        expected +=
            QStringLiteral("\nquestion:Вопрос %1 \nanswer:a |0|more\nanswer:b |1|last").arg(i);
    }
    QCOMPARE(transcript(bytes), expected + "\nend");
}

void TestReaderTest::atEndConsumesNothing()
{
    TestFolder folder("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\n \r\nsecond\r\n.\r\n.2");
    TestReader reader;
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    reader.readAnswer();
    QVERIFY(!reader.atEnd());
    QVERIFY(!reader.atEnd());
    QCOMPARE(reader.readQuestionText(), u"   second "_qs);
    QCOMPARE(reader.readAnswer().scoreChar, QChar(u'2'));
    QVERIFY(reader.atEnd());
}

void TestReaderTest::closeTwiceIsHarmless()
{
    TestFolder folder("T\r\n.\r\n");
    TestReader reader;
    reader.open(folder.path());
    reader.close();
    reader.close();
    QVERIFY_THROWS_EXCEPTION(TestError, reader.readTitle());
}

void TestReaderTest::reportsMissingAndUnreadableFiles()
{
    QTemporaryDir dir;
    TestReader reader;
    const QString path = dir.filePath(u"test.txt"_qs);
    try {
        reader.open(path);
        QFAIL("a missing file opened");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileNotFound);
        QCOMPARE(error.location().path, path);
    }
    QVERIFY(QDir(dir.path()).mkdir(u"test.txt"_qs));
    try {
        reader.open(path);
        QFAIL("a folder opened");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileUnreadable);
    }

    for (const QByteArray& bom : {QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")}) {
        TestFolder utf16(bom + QByteArray("T\0", 2));
        try {
            reader.open(utf16.path());
            QFAIL("a UTF-16 file opened");
        } catch (const TestError& error) {
            QCOMPARE(error.kind(), TestError::Kind::UnsupportedEncoding);
            QVERIFY(error.description().contains(u"UTF-8 или Windows-1251"_qs));
        }
    }
}

void TestReaderTest::errorNamesTheLine()
{
    TestFolder folder("Title\r\nIntro\r\n.\r\nQuestion\r\n.\r\nfirst\r\nsecond");
    TestReader reader;
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    try {
        reader.readAnswer();
        QFAIL("an unfinished answer was read");
    } catch (const TestError& error) {
        QCOMPARE(error.location().lineNumber, 6);
        const QString description = error.description();
        QVERIFY2(description.startsWith(u"Чтение за концом файла\n"_qs), qPrintable(description));
        QVERIFY(description.contains(QDir::toNativeSeparators(folder.path())));
        QVERIFY(description.contains(u"Строка 6"_qs));
        QVERIFY(description.contains(u"«,»"_qs));
    }
}

QTEST_GUILESS_MAIN(TestReaderTest)
#include "tst_testreader.moc"
