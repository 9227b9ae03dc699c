#include "checker.h"
#include "formfixture.h"

#include <QProcess>

static CheckReport check(const QByteArray& bytes)
{
    TestFolder folder(bytes);
    return checkTest(folder.path());
}

// The first error a program meets when a student takes the test, choosing
// the first shown answer of every question: "kind@line", or "none".
static QString programStopsAt(const QByteArray& bytes)
{
    FormFixture form(bytes);
    if (!form.error()) {
        form.begin();
        form.playToTheEnd(&FormFixture::firstShownAnswer);
    }
    return form.error() ? errorOutcome(*form.error()) : u"none"_qs;
}

class TestCheckTest : public QObject {
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void findsWhereProgramsStop_data();
    void findsWhereProgramsStop();
    void commandLine_data();
    void commandLine();
};

void TestCheckTest::reports_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QStringList>("messages"); // each must appear, in this order
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("good file: summary")
        << QByteArray("Химия\r\n.\r\nq1\r\n.\r\na\r\n,0\r\nb\r\n.1\r\nq2\r\n.\r\na\r\n,2\r\nb\r\n,"
                      "5\r\nc\r\n.0")
        << 0
        << QStringList{"Тест: Химия",
                       "Вопросов: 2",
                       "Ответов в вопросах: 2, 3",
                       "Наибольшая возможная сумма баллов: 6",
                       "Кодировка: UTF-8",
                       "Концы строк: CR LF (Windows): 15"}
        << QStringList{};
    QTest::newRow("ASCII only") << QByteArray("T\r\n.\r\n.\r\n.1") << 0
                                << QStringList{"Кодировка: только латиница и цифры (ASCII)"}
                                << QStringList{};
    QTest::newRow("Windows-1251 with LF and CR LF")
        << QByteArray("\xD2\n.\r\nq\n.\n.1\n") << 0
        << QStringList{"Кодировка: Windows-1251", "Концы строк: CR LF (Windows): 1, LF (Unix): 4"}
        << QStringList{};
    QTest::newRow("UTF-8 with a byte it cannot decode")
        << QByteArray("\xD0\x94\r\n.\r\nq \xD0\r\n.\r\n.1") << 0
        << QStringList{"Кодировка: UTF-8",
                       "Предупреждение, строка 4: Текст вопроса 1 содержит байты"}
        << QStringList{};
    QTest::newRow("warnings: stuck question, all zero, duplicate, empty answer")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\n,1\r\n.1\r\nq2\r\n.\r\nx\r\n,0\r\nx\r\n.0") << 0
        << QStringList{"Наибольшая возможная сумма баллов: 0",
                       "Предупреждение, строка 3: у вопроса 1 нет ни одного ответа с текстом",
                       "Предупреждение, строка 5: у ответа 1 вопроса 1 нет текста",
                       "Предупреждение, строка 6: у ответа 2 вопроса 1 нет текста",
                       "Предупреждение, строка 7: все ответы вопроса 2 стоят 0 баллов",
                       "Предупреждение, строка 12: ответ 2 вопроса 2 повторяет текст другого "
                       "ответа"}
        << QStringList{};
    QTest::newRow("errors that keep the structure are all reported")
        << QByteArray(
               "T\r\n.\r\nq\r\n.\r\na\r\n,x\r\n,1\r\n,2\r\n,3\r\nb\r\n.4\r\nq2\r\n.\r\n.\r\n")
        << 1 << QStringList{"Вопросов: 2", "Ответов в вопросах: 5, 1"}
        << QStringList{"Несоответствие типа\n",  "Строка 6: «,x»",  "цифра балла",
                       "Индекс вне диапазона\n", "Строка 11: «.4»", "Несоответствие типа\n",
                       "Строка 14: «.»"};
    QTest::newRow("an unfinished answer stops the check")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,x\r\nb\r\n") << 1 << QStringList{}
        << QStringList{"Несоответствие типа\n", "Строка 6", "Чтение за концом файла\n", "Строка 7",
                       "Проверка остановлена"};
    QTest::newRow("text after the last question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\nmore\r\n") << 1 << QStringList{}
        << QStringList{"Чтение за концом файла\n", "Строка 7"};
    QTest::newRow("total past the counter")
        << QByteArray("T\r\n.\r\n") + QByteArray("q\r\n.\r\na\r\n.9\r\n").repeated(3641) << 0
        << QStringList{"Наибольшая возможная сумма баллов: 32769",
                       "Предупреждение: наибольшая сумма баллов 32769"}
        << QStringList{};
    QTest::newRow("empty file") << QByteArray() << 1 << QStringList{}
                                << QStringList{"Чтение за концом файла\n", "Строка 1"};
}

void TestCheckTest::reports()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, errors);

    const CheckReport report = check(bytes);
    QCOMPARE(report.exitStatus, exitStatus);
    auto inOrder = [](const QString& text, const QStringList& parts) {
        qsizetype from = 0;
        for (const QString& part : parts) {
            from = text.indexOf(part, from);
            if (from < 0)
                return false;
            from += part.size();
        }
        return true;
    };
    const QString out = report.messages.join(u'\n');
    const QString err = report.errors.join(u'\n');
    QVERIFY2(inOrder(out, messages), qPrintable(out));
    QVERIFY2(inOrder(err, errors), qPrintable(err));
    QCOMPARE(err.isEmpty(), errors.isEmpty());
}

void TestCheckTest::findsWhereProgramsStop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = "T\r\n.\r\nq1\r\n.\r\na\r\n.1\r\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unterminated introduction") << QByteArray("T\r\nintro\r\n");
    QTest::newRow("no question") << QByteArray("T\r\n.\r\n");
    QTest::newRow("good") << good;
    QTest::newRow("blank lines after the end") << good + "\r\n \r\n";
    QTest::newRow("text after the end") << good + "\r\nx\r\n";
    QTest::newRow("letter score in question 2") << good + "q2\r\n.\r\na\r\n,x\r\n.1";
    QTest::newRow("fifth answer") << good + "q2\r\n.\r\na\r\n,1\r\n,1\r\n,1\r\n,1\r\n.y";
    QTest::newRow("unfinished answer") << good + "q2\r\n.\r\na\r\n";
    QTest::newRow("unfinished question, CR line endings") << QByteArray("T\r.\rq1\r.\ra\r.1\rq2\r");
}

void TestCheckTest::findsWhereProgramsStop()
{
    QFETCH(QByteArray, bytes);
    const CheckReport report = check(bytes);
    const QString program = programStopsAt(bytes);
    if (program == u"none") {
        QCOMPARE(report.exitStatus, 0);
        return;
    }
    QCOMPARE(report.exitStatus, 1);
    const QStringList stop = program.sliced(QStringLiteral("error:").size()).split(u'@');
    bool known = false;
    const auto kind = TestError::Kind(
        QMetaEnum::fromType<TestError::Kind>().keyToValue(stop[0].toLatin1(), &known));
    QVERIFY(known);
    const QString first = report.errors.value(0);
    QVERIFY2(first.startsWith(TestError::nameOf(kind) + u'\n'), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Строка %1").arg(stop[1])),
             qPrintable(program + u' ' + first));
}

void TestCheckTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Использование: testcheck [ФАЙЛ]"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "testcheck 1.0.0"
                             << "";
    QTest::newRow("unknown option") << QStringList{"--fix"} << 2 << ""
                                    << "неверный вызов";
    QTest::newRow("two files") << QStringList{"a", "b"} << 2 << ""
                               << "неверный вызов";
    QTest::newRow("test.txt of the working folder") << QStringList{} << 0 << "Тест: Folder test"
                                                    << "";
    QTest::newRow("named file") << QStringList{"other.txt"} << 1 << ""
                                << "Файл не найден";
}

void TestCheckTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, out);
    QFETCH(QString, err);

    TestFolder folder("Folder test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
    QProcess process;
    process.setWorkingDirectory(folder.folder());
    process.start(QStringLiteral(TESTCHECK), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), exitStatus);
    const QString stdoutText = QString::fromUtf8(process.readAllStandardOutput());
    const QString stderrText = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
    QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
    if (out.isEmpty())
        QVERIFY(stdoutText.isEmpty());
    if (err.isEmpty())
        QVERIFY(stderrText.isEmpty());
}

QTEST_MAIN(TestCheckTest)
#include "tst_testcheck.moc"
