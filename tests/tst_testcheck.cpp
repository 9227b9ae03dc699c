/*
 * Tests the checker of student test files, both by calling checkTest and printReport directly and
 * by starting the testcheck program and reading its exit code and streams. Most input is a whole
 * file written as a byte literal, and the expected line numbers are counted in it, so adding a
 * line shifts the numbers beside it. The helpers at the top bring the input to either route, and
 * inOrder compares what was printed with the parts a row lists. Two helpers give an independent
 * second opinion: programStopsAt plays the file through a form, and mixedWordAsQCharTells searches
 * a text letter by letter.
 */
#include "checker.h"
#include "formfixture.h"
#include "lossscan.h"
#include "output.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <unistd.h>

// The folder object lives for this call alone, so callers work from the report and not from the
// file. Expected findings begin with the fixed name given here, as in "test.txt:3: ", wherever the
// folder lies.
static CheckReport check(const QByteArray& bytes)
{
    TestFolder folder(bytes);
    return checkTest(folder.path(), QStringLiteral("test.txt"));
}

// The first error a program meets when a student takes the test, choosing
// the first shown answer of every question: "kind@line", or "none".
static QString programStopsAt(const QByteArray& bytes)
{
    FormFixture form(bytes);
    // The form can hold an error as soon as it is built; it is begun and played just when it holds
    // none.
    if (!form.error()) {
        form.begin();
        form.playToTheEnd(&FormFixture::firstShownAnswer);
    }
    // The error is asked for a second time because playing may have met one that was not there
    // before.
    return form.error() ? errorOutcome(*form.error()) : u"none"_qs;
}

// Whether every part appears in text, each after the one before.
static bool inOrder(const QString& text, const QStringList& parts)
{
    // Where the next search starts. An empty list of parts passes on any text, so tests that
    // expect silence must also compare whether the text is empty.
    qsizetype from = 0;
    for (const QString& part : parts) {
        from = text.indexOf(part, from);
        if (from < 0)
            return false;
        // Stepping past the match keeps one occurrence from serving two parts: a part of 4
        // characters found at 3 makes the next search start at 7, and the parts "a", "a" are not
        // both found in "a".
        from += part.size();
    }
    return true;
}

// The first word that mixes Latin and Cyrillic letters, found by asking
// QChar of each unit in turn: what the checker's one table of units must
// find on every text.
static std::optional<QString> mixedWordAsQCharTells(QStringView text)
{
    // The loop header has no step: a unit that is no letter moves i by one, and a word moves it to
    // the word's end.
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        // The word is the run of letters from i up to end. A digit, a space or a lone surrogate is
        // no letter and closes it, so "СH4" is searched as "СH".
        qsizetype end = i;
        bool latin = false;
        bool cyrillic = false;
        for (; end < text.size() && text[end].isLetter(); ++end) {
            // A letter of a third script sets neither flag but keeps the run going, so a Greek
            // letter between a Latin and a Cyrillic one still gives one mixed word.
            latin = latin || text[end].script() == QChar::Script_Latin;
            cyrillic = cyrillic || text[end].script() == QChar::Script_Cyrillic;
        }
        // The whole run decides whether the word is mixed, but at most its first 48 units are
        // returned: a mixed word of 60 letters comes back cut to 48. mixedWordIn is compared with
        // this result for equality and so has to cut at the same length.
        if (latin && cyrillic)
            return text.sliced(i, std::min<qsizetype>(end - i, 48)).toString();
        // text[i] was a letter, so end lies at least one past i and the loop moves on.
        i = end;
    }
    return std::nullopt;
}

// What one run of the program left behind: its exit code and both streams decoded as UTF-8.
struct Run {
    // Stays -1 when the program did not start or did not finish in time, a value that differs from
    // the 0, 1 and 2 the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs testcheck in folder with the arguments, feeding it input; through
// the command wrapper when one is given.
static Run runTestcheck(const QString& folder, const QStringList& arguments,
                        const QByteArray& input = {}, const QStringList& wrapper = {},
                        const QString& program = QStringLiteral(TESTCHECK))
{
    // The wrapper comes first, so with one given the program itself becomes an argument of the
    // wrapper, followed by its own arguments.
    QStringList command = wrapper + QStringList{program} + arguments;
    QProcess process;
    process.setWorkingDirectory(folder);
    // takeFirst removes the program from the list before start runs, and the list is passed by
    // reference, so start sees just the arguments, whichever of the two is evaluated first.
    process.start(command.takeFirst(), command);
    process.write(input);
    // Closing the channel gives the program the end of its standard input once the bytes are
    // written. Without it a run that reads "-" would wait for more until the time limit.
    process.closeWriteChannel();
    Run run;
    // The limit is in milliseconds, so 300'000 is five minutes. On failure the untouched Run goes
    // back, with exit code -1 and empty streams.
    if (!process.waitForFinished(300'000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Qt Test calls the private slots in the order declared here. A slot whose name ends in _data is
// no test of its own: it fills the table for the slot of the same name without the ending, so the
// two must be renamed together.
class TestCheckTest : public QObject {
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void mistakesNamedWhereTheyAre_data();
    void mistakesNamedWhereTheyAre();
    void findingsInLineOrder_data();
    void findingsInLineOrder();
    void findsWhereProgramsStop_data();
    void findsWhereProgramsStop();
    void silentLosses_data();
    void silentLosses();
    void samplesCheckClean_data();
    void samplesCheckClean();
    void printsTitleAsRead_data();
    void printsTitleAsRead();
    void errorReportsWhole_data();
    void errorReportsWhole();
    void tooManyQuestionsOnce();
    void commandLine_data();
    void commandLine();
    void pathProblems_data();
    void pathProblems();
    void briefPrintsFindingLines();
    void unreadableFileNamed();
    void findingsAtTheirEdges_data();
    void findingsAtTheirEdges();
    void lossesFarIntoTheFile_data();
    void lossesFarIntoTheFile();
    void mixedWordsEveryUnit();
    void mixedWordsOfEveryKind();
};

// Rows for the report as a whole: the summary, the encoding and line endings found, and which
// findings are printed once there are many. Warnings alone leave the exit status at 0; an error
// makes it 1.
void TestCheckTest::reports_data()
{
    // The values streamed into a row must follow the columns in order and type, which is why
    // literals are wrapped in QByteArray or QStringList. QFETCH finds a column by the name given
    // here.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QStringList>("messages"); // each must appear, in this order
    QTest::addColumn<QStringList>("errors");

    // The best total adds the best answer of each question: 1 out of 0 and 1, then 5 out of 2, 5
    // and 0, which makes 6. The 16 lines have 15 line endings, since the last line has none.
    QTest::newRow("good file: summary")
        << QByteArray("Химия\r\n.\r\nq1\r\n.\r\na\r\n,0\r\nb\r\n.1\r\nq2\r\n.\r\na\r\n,2\r\nb\r\n,"
                      "5\r\nc\r\n.0")
        << 0
        << QStringList{"Тест: Химия",
                       "Вопросов: 2",
                       "Ответов в вопросах: 2, 3",
                       "Наибольшая возможная сумма баллов: 6",
                       "Кодировка: UTF-8",
                       "Концы строк: Windows (CR LF) — 15"}
        << QStringList{};
    // "Х", then the shortest test, in UTF-16 with its byte order mark.
    QTest::newRow("UTF-16LE, as Notepad's \"Unicode\"")
        << QByteArray("\xFF\xFE\x25\x04\r\0\n\0.\0\r\0\n\0.\0\r\0\n\0.\0"
                      "1\0",
                      24)
        << 0 << QStringList{"Тест: Х", "Кодировка: UTF-16LE", "Концы строк: Windows (CR LF) — 3"}
        << QStringList{};
    // The length is given because the literal holds NUL bytes, at which a QByteArray made without
    // it would stop: 2 bytes of mark and 11 units of 2 bytes make 24. The literal is split before
    // "1" because "\01" would be read as one octal escape.
    QTest::newRow("UTF-16BE, as Notepad's \"Unicode big endian\"")
        << QByteArray("\xFE\xFF\x04\x25\0\r\0\n\0.\0\r\0\n\0.\0\r\0\n\0."
                      "\0"
                      "1",
                      24)
        << 0 << QStringList{"Тест: Х", "Кодировка: UTF-16BE", "Концы строк: Windows (CR LF) — 3"}
        << QStringList{};
    // With ASCII bytes alone, UTF-8 and Windows-1251 give the same text, so the report names
    // neither.
    QTest::newRow("ASCII only")
        << QByteArray("T\r\n.\r\n.\r\n.1") << 0
        << QStringList{"Кодировка: не важна (только латинские буквы и цифры)"} << QStringList{};
    // 0xD2 opens a two-byte character in UTF-8, and the line feed after it cannot continue one, so
    // the bytes are no valid UTF-8. One of the five line endings is CR LF and four are bare LF.
    QTest::newRow("Windows-1251 with LF and CR LF")
        << QByteArray("\xD2\n.\r\nq\n.\n.1\n") << 0
        << QStringList{"Кодировка: Windows-1251",
                       "Концы строк: Windows (CR LF) — 1, Linux (LF) — 4"}
        << QStringList{};
    QTest::newRow("UTF-8 with a byte it cannot decode: the line that holds it")
        << QByteArray("\xD0\x94\r\n.\r\nq \xD0\r\n.\r\n.1") << 0
        << QStringList{"Кодировка: UTF-8",
                       "test.txt:3: предупреждение: текст вопроса 1: здесь есть испорченные знаки"}
        << QStringList{};
    QTest::newRow("warnings: stuck question, all zero, duplicate, empty answer")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\n,1\r\n.1\r\nq2\r\n.\r\nx\r\n,0\r\nx\r\n.0") << 0
        << QStringList{"Наибольшая возможная сумма баллов: 0",
                       "test.txt:3: предупреждение: у вопроса 1 нет ни одного ответа с текстом",
                       "test.txt:5: предупреждение: у ответа 1 вопроса 1 нет текста",
                       "test.txt:6: предупреждение: у ответа 2 вопроса 1 нет текста",
                       "test.txt:7: предупреждение: все ответы вопроса 2 стоят 0 баллов",
                       "test.txt:12: предупреждение: ответ 2 вопроса 2 совпадает с ответом 1."}
        << QStringList{};
    QTest::newRow("errors that keep the structure are all reported")
        << QByteArray(
               "T\r\n.\r\nq\r\n.\r\na\r\n,x\r\n,1\r\n,2\r\n,3\r\nb\r\n.4\r\nq2\r\n.\r\n.\r\n")
        << 1 << QStringList{"Вопросов: 2", "Ответов в вопросах: 5, 1"}
        << QStringList{"test.txt:6: ошибка: Несоответствие типа. ",
                       "цифра балла",
                       "\n    «,x»\n",
                       "test.txt:11: ошибка: Индекс вне диапазона. ",
                       "\n    «.4»\n",
                       "test.txt:14: ошибка: Несоответствие типа. ",
                       "\n    «.»\n"};
    QTest::newRow("an unfinished answer stops the check")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,x\r\nb\r\n") << 1 << QStringList{}
        << QStringList{"test.txt:6: ошибка: Несоответствие типа. ",
                       "test.txt:7: ошибка: Чтение за концом файла. ",
                       "Проверка остановлена на этой ошибке."};
    QTest::newRow("text after the last question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\nmore\r\n") << 1 << QStringList{}
        << QStringList{"test.txt:7: ошибка: Чтение за концом файла. "};
    // 3641 questions worth 9 make 32769, two more than 32767. The warning concerns the whole test,
    // so no line number follows the file name.
    QTest::newRow("total past the counter")
        << QByteArray("T\r\n.\r\n") + QByteArray("q\r\n.\r\na\r\n.9\r\n").repeated(3641) << 0
        << QStringList{"Наибольшая возможная сумма баллов: 32769",
                       "test.txt: предупреждение: наибольшая сумма баллов 32769 больше 32767"}
        << QStringList{};
    // Questions of two and of three answers, 6 and 8 lines long, for building files whose answer
    // counts repeat or alternate.
    const QByteArray twoAnswers = "q\r\n.\r\na\r\n,1\r\nb\r\n.0\r\n";
    const QByteArray threeAnswers = "q\r\n.\r\na\r\n,1\r\nb\r\n,0\r\nc\r\n.0\r\n";
    // Equal counts in a row are folded into one run: 30 twos, a single 3 printed without a factor,
    // then 12 twos, 43 questions in all.
    QTest::newRow("answer counts in runs")
        << "T\r\n.\r\n" + twoAnswers.repeated(30) + threeAnswers + twoAnswers.repeated(12) << 0
        << QStringList{"Вопросов: 43\n", "Ответов в вопросах: 2 × 30, 3, 2 × 12\n"}
        << QStringList{};
    // Twos and threes alternate, so 40 questions make 40 runs of one. The remaining 24 is written
    // out in the text, so the row holds while KeptAnswerRuns is 16; a change of that constant
    // needs a new number and noun here.
    QTest::newRow("answer counts past the runs kept: the rest counted")
        << "T\r\n.\r\n" + (twoAnswers + threeAnswers).repeated(20) << 0
        << QStringList{"Вопросов: 40\n",
                       "Ответов в вопросах: " +
                           QStringList(KeptAnswerRuns / 2, u"2, 3"_qs).join(u", ") +
                           ", … (и ещё 24 вопроса)\n"}
        << QStringList{};
    // One question of four lines whose single answer is worth nothing, which draws one warning at
    // the question's first line.
    const QByteArray allZero = "q\r\n.\r\na\r\n.0\r\n";
    QTest::newRow("warnings past those kept: the first by line, the rest counted")
        << "T\r\n.\r\n" + allZero.repeated(40) << 0
        << QStringList{"test.txt:3: предупреждение: все ответы вопроса 1 стоят 0 баллов.\n",
                       QStringLiteral(
                           "test.txt:%1: предупреждение: все ответы вопроса %2 стоят 0 баллов.\n")
                           .arg(3 + 4 * (KeptFindings - 1))
                           .arg(KeptFindings),
                       QStringLiteral("Не показано ещё: %1 предупреждений (показаны первые 12 "
                                      "по порядку строк).")
                           .arg(40 - KeptFindings)}
        << QStringList{};
    QTest::newRow("errors past those kept: the rest counted")
        << "T\r\n.\r\n" + QByteArray("q\r\n.\r\na\r\n.x\r\n").repeated(30) << 1
        << QStringList{QStringLiteral("Не показано ещё: %1 ошибок").arg(30 - KeptFindings)}
        << QStringList{QStringLiteral("test.txt:%1: ошибка: ").arg(6 + 4 * (KeptFindings - 1))};
    // Errors and warnings are kept up to the limit separately: one error more than the limit and
    // 21 warnings more leave exactly 1 and 21 untold. In Russian both numbers take the singular
    // noun, which the expected text shows.
    QTest::newRow("one error and 21 warnings past those kept: the nouns agree")
        << "T\r\n.\r\n" + QByteArray("q\r\n.\r\na\r\n.x\r\n").repeated(KeptFindings + 1) +
               allZero.repeated(KeptFindings + 21)
        << 1
        << QStringList{"Не показано ещё: 1 ошибка и 21 предупреждение (показаны первые 12 по "
                       "порядку строк). Исправьте показанные и запустите testcheck снова.\n"}
        << QStringList{"test.txt:6: ошибка: "};
    // The title is longer than QuotedLength, so that many characters are printed and an ellipsis
    // marks the cut.
    QTest::newRow("a long title: its opening")
        << QByteArray(1000, 'x') + "\r\n.\r\n" + allZero << 0
        << QStringList{"Тест: " + QString(QuotedLength, u'x') + "…\n"} << QStringList{};
    QTest::newRow("empty file") << QByteArray() << 1 << QStringList{}
                                << QStringList{"test.txt:1: ошибка: Чтение за концом файла. "};
}

void TestCheckTest::reports()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, errors);

    // In Full mode the summary and the warnings are looked for in out() and the errors in err(),
    // so each list of the row is matched against its own stream.
    const CheckReport report = check(bytes);
    QCOMPARE(report.exitStatus(), exitStatus);
    const PrintedReport printed = printReport(report, OutputMode::Full);
    QVERIFY2(inOrder(printed.out(), messages), qPrintable(printed.out()));
    QVERIFY2(inOrder(printed.err(), errors), qPrintable(printed.err()));
    // inOrder accepts any text when the list is empty; this comparison makes an unexpected error
    // fail a row that lists none.
    QCOMPARE(printed.err().isEmpty(), errors.isEmpty());
}

// Each row holds a file with a slip in its structure and the complete list of findings, since the
// test compares the number of them too. A line that begins with a dot ends a question's text,
// whatever follows the dot; several expectations below rest on that.
void TestCheckTest::mistakesNamedWhereTheyAre_data()
{
    // The bar divides an entry into the start the printed line must have and a part that may stand
    // anywhere in it.
    QTest::addColumn<QByteArray>("bytes");
    // Every finding in order, "LINE: KIND: ", then a part of its text that
    // says what to change.
    QTest::addColumn<QStringList>("findings");

    // The first error, where the program stops too, names the slip and its line.
    QTest::newRow("a question's text without its dot line: its answers taken in")
        << QByteArray("T\r\n.\r\nq1\r\na\r\n,1\r\nb\r\n.0\r\nq2\r\n.\r\nc\r\n.1\r\n")
        << QStringList{
               "5: предупреждение: |похоже, выше пропущена строка с точкой, которой "
               "кончается текст вопроса (или вступление).",
               "9: ошибка: |Похоже, после текста вопроса 1 (или после вступления) пропущена "
               "строка с точкой: строка 5 («,1») похожа на конец ответа",
               "10: ошибка: |У вопроса, который начинается в этой строке, нет ни одного "
               "ответа"};
    QTest::newRow("the last question's text without its dot line: the dot named, not the end")
        << QByteArray("T\r\n.\r\nq\r\na\r\n,1\r\nb\r\n.0\r\n")
        << QStringList{"3: ошибка: |после текста вопроса 1 (или после вступления) пропущена "
                       "строка с точкой, потому что строка 5 («,1») похожа на конец ответа",
                       "5: предупреждение: |которой кончается текст вопроса (или вступление)."};
    QTest::newRow("question 2's text without its dot line: no word of the introduction")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\na\r\n.1\r\nq2\r\nb\r\n,1\r\nc\r\n.0\r\n")
        << QStringList{"7: ошибка: |после текста вопроса 2 пропущена строка с точкой, потому что "
                       "строка 9 («,1») похожа на конец ответа, но читается как текст вопроса 2. "
                       "Вставьте строку с точкой там, где кончается текст вопроса. Или, если ниже "
                       "— ещё ответы вопроса 1, начните строку 6,",
                       "9: предупреждение: |пропущена строка с точкой, которой кончается текст "
                       "вопроса."};
    QTest::newRow("a question's text ended by a comma")
        << QByteArray("T\r\n.\r\nq\r\n,\r\na\r\n.1\r\n")
        << QStringList{"3: ошибка: |пропущена строка с точкой, потому что строка 4 («,»)"};
    QTest::newRow("a question's dot line after a space: the space named")
        << QByteArray("T\r\n.\r\nq\r\n .\r\na\r\n.1\r\n")
        << QStringList{"3: ошибка: |нет ни одного ответа: его текст не закончился там, где "
                       "задумано. Похоже, причина в строке 4 (« .»): перед «.» стоит пробел",
                       "4: предупреждение: |строка начинается с пробела или табуляции"};
    QTest::newRow("an introduction's dot line after a tab: the tab named")
        << QByteArray("T\r\nintro\r\n\t.\r\n")
        << QStringList{"2: ошибка: |Похоже, причина в строке 3 («\u2409.»): перед «.» стоит знак "
                       "табуляции"};
    QTest::newRow("the last answer's ending after a space: the space named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n .1\r\n")
        << QStringList{"5: ошибка: |не закончен: файл закончился раньше, чем встретилась "
                       "строка окончания. Он должен заканчиваться строкой, которая начинается с "
                       "«,» (если будут ещё ответы) или с «.» (если это последний ответ); сразу "
                       "за этим знаком — цифра балла. Похоже, причина в строке 6 (« .1»)"};
    QTest::newRow("an answer's comma line after a space: the answer reads on")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n ,1\r\nb\r\n.1\r\n")
        << QStringList{"6: предупреждение: |программа читает её как часть ответа 1 вопроса 1."};
    QTest::newRow("an answer ended by a dot where more followed: the rest after the question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n.1\r\nb\r\n,0\r\n")
        << QStringList{"7: ошибка: |Похоже, это ещё ответы вопроса 1: строка 8 («,0») похожа на "
                       "конец ответа, и тогда строка 6, которой кончается ответ перед ними, "
                       "должна начинаться с запятой"};
    QTest::newRow("the last answer of a question ended with a comma")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\na\r\n,1\r\nb\r\n,0\r\nq2\r\n.\r\nc\r\n.1\r\n")
        << QStringList{"10: ошибка: |Похоже, эта точка кончает текст следующего вопроса, а "
                       "последний ответ вопроса 1 кончается в строке 8: эта строка должна "
                       "начинаться с точки",
                       "11: ошибка: |У вопроса, который начинается в этой строке, нет ни одного "
                       "ответа"};
    QTest::newRow("the last question with no answer: the answer before it named")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\na\r\n.1\r\nb\r\n.1\r\n")
        << QStringList{"7: ошибка: |Если это ещё ответы вопроса 1, начните строку 6, которой "
                       "кончается ответ перед ними, с запятой вместо точки; если это лишние "
                       "строки в конце файла, удалите их."};
    QTest::newRow("a fifth answer: its question and the fourth answer's ending named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,1\r\nb\r\n,0\r\nc\r\n,0\r\nd\r\n,0\r\ne\r\n.0\r\n")
        << QStringList{"14: ошибка: |Это пятый ответ вопроса 1, а можно не больше четырёх. Уберите "
                       "лишние; последний закончите строкой с точкой, например «.0». Четвёртый "
                       "ответ кончается в строке 12: если ответов было четыре, эта строка должна "
                       "начинаться с точки."};
    // A letter with the shape of a digit stands where the score belongs, after either ending mark.
    // After a comma a second answer has to follow, or the unfinished question would add an error
    // of its own; after a dot the file may end.
    for (const auto& [ending, digit, letter] :
         {std::tuple{",о", "0", "о"}, {".О", "0", "О"}, {",з", "3", "з"}, {",б", "6", "б"}}) {
        QTest::addRow("a letter like a digit: %s", ending)
            << "Т\r\n.\r\nq\r\n.\r\nа\r\n" + QByteArray(ending) +
                   (ending[0] == ',' ? "\r\nb\r\n.1\r\n" : "\r\n")
            << QStringList{QStringLiteral("6: ошибка: |Здесь вместо цифры %1 стоит похожая на неё "
                                          "буква «%2»")
                               .arg(QString::fromUtf8(digit), QString::fromUtf8(letter))};
    }
    QTest::newRow("a space before the digit")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n, 1\r\nb\r\n.1\r\n")
        << QStringList{"6: ошибка: |перед цифрой стоит пробел: напишите её сразу после знака, "
                       "без пробела."};
    QTest::newRow("the last answer of the file ended with a comma")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,1\r\nb\r\n,0\r\n")
        << QStringList{"8: ошибка: |Строка, которой кончается последний ответ вопроса, должна "
                       "начинаться с точки"};
    QTest::newRow("the same, with blank lines after it")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,1\r\nb\r\n,0\r\n\r\n \r\n")
        << QStringList{"8: ошибка: |должна начинаться с точки"};
    QTest::newRow("a text after the last question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n.1\r\n\r\nThe end\r\n")
        << QStringList{"8: ошибка: |Если вопросов больше нет, удалите эту строку"};
    QTest::newRow("a title only") << QByteArray("T\r\n")
                                  << QStringList{"2: ошибка: |Достаточно строки с одной точкой."};
    QTest::newRow("no question after the introduction")
        << QByteArray("T\r\n.\r\n")
        << QStringList{"3: ошибка: |в тесте нет ни одного вопроса после вступления"};
}

// Each mistake a test's author makes is found at the line to change, and
// says what to change there.
void TestCheckTest::mistakesNamedWhereTheyAre()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, findings);

    // Brief mode puts errors and warnings into out() together, so one list can hold both kinds in
    // the order in which they are found.
    const PrintedReport printed = printReport(check(bytes), OutputMode::Brief);
    QStringList found = printed.out().split(u'\n', Qt::SkipEmptyParts);
    // Drops the lines that quote the file under an error and whatever else does not begin with the
    // file's name.
    found.removeIf([](const QString& line) { return !line.startsWith(u"test.txt:"_qs); });
    // Compared before the loop, so that an extra finding fails the row and found[i] stays within
    // the list.
    QCOMPARE(found.size(), findings.size());
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const QString where = u"test.txt:"_qs + findings[i].section(u'|', 0, 0);
        QVERIFY2(found[i].startsWith(where), qPrintable(found[i]));
        QVERIFY2(found[i].contains(findings[i].section(u'|', 1)), qPrintable(found[i]));
    }
}

// Rows about the order of findings across both streams, and about the closing words that the check
// was stopped, which must not appear where nothing could follow the error.
void TestCheckTest::findingsInLineOrder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("printed"); // both streams, as printed one after the other
    QTest::addColumn<QString>("absent");

    QTest::newRow("an error before a warning on a later line")
        << QByteArray("T\r\n.\r\nq\r\na\r\n,1\r\nb\r\n.0\r\n")
        << QStringList{"test.txt:3: ошибка: ", "\n    «q»\n", "test.txt:5: предупреждение: ",
                       "Проверка остановлена на этой ошибке. Исправьте её и запустите testcheck "
                       "снова: после исправления могут найтись и другие ошибки.\n"}
        << "";
    QTest::newRow("an empty file: no word of errors further on")
        << QByteArray() << QStringList{"test.txt:1: ошибка: Чтение за концом файла. Файл пуст"}
        << "Проверка остановлена";
    QTest::newRow("a title only: no word of errors further on")
        << QByteArray("T\r\n") << QStringList{"test.txt:2: ошибка: "} << "Проверка остановлена";
    QTest::newRow("no question: no word of errors further on")
        << QByteArray("T\r\n.\r\n") << QStringList{"test.txt:3: ошибка: "}
        << "Проверка остановлена";
}

void TestCheckTest::findingsInLineOrder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, printed);
    QFETCH(QString, absent);

    QString all;
    // The pieces are joined as they come, whichever stream each belongs to. Comparing out() and
    // err() apart could not show whether an error was printed before a warning.
    for (const auto& [stream, text] : printReport(check(bytes), OutputMode::Full).pieces)
        all += text;
    QVERIFY2(inOrder(all, printed), qPrintable(all));
    // Each text contains the empty string, so the check is left out for rows that name nothing to
    // be absent.
    if (!absent.isEmpty())
        QVERIFY2(!all.contains(absent), qPrintable(all));
}

// The rows hold no expected result: the test takes it from playing the same bytes through the
// form.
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
    // The fifth answer is one too many and has a letter for its score as well, so the row checks
    // that the checker and the form settle on the same error.
    QTest::newRow("fifth answer") << good + "q2\r\n.\r\na\r\n,1\r\n,1\r\n,1\r\n,1\r\n.y";
    QTest::newRow("unfinished answer") << good + "q2\r\n.\r\na\r\n";
    QTest::newRow("unfinished question, CR line endings") << QByteArray("T\r.\rq1\r.\ra\r.1\rq2\r");
    // For the reader the file ends at the Ctrl-Z, so question 2 is cut off in its first line
    // although its dot line and answer stand in the bytes.
    QTest::newRow("Ctrl-Z inside question 2") << good + "q2\x1A\r\n.\r\na\r\n.1\r\n";
    QTest::newRow("the last question's dot line missing") << good + "q2\r\na\r\n,1\r\nb\r\n.0\r\n";
    QTest::newRow("a dot line after a space") << good + "q2\r\n .\r\na\r\n.1\r\n";
}

void TestCheckTest::findsWhereProgramsStop()
{
    QFETCH(QByteArray, bytes);
    const CheckReport report = check(bytes);
    const QString program = programStopsAt(bytes);
    // Where the form is played through without an error the checker may still warn, so the exit
    // status is compared and the warnings are not.
    if (program == u"none") {
        QCOMPARE(report.exitStatus(), 0);
        return;
    }
    QCOMPARE(report.exitStatus(), 1);
    QVERIFY(!report.errors.isEmpty());
    // A student's run ends at its first error while the checker can go on and collect more, so
    // just the first of its list has a counterpart.
    QCOMPARE(errorOutcome(report.errors.first()), program);
}

// Rows for what is read without an error and still reaches the student changed, cut off or without
// text. Nearly all therefore expect exit status 0, and each list of warnings is complete, so an
// empty list means that nothing may be said.
void TestCheckTest::silentLosses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitStatus");
    // Every warning of the report, in order: its line, "|", a part of its text.
    QTest::addColumn<QStringList>("warnings");

    const QByteArray good = "T\r\n.\r\nq\r\n.\r\na\r\n.1\r\n"; // six lines, nothing to warn of
    const QByteArray test1251 = "\xD2\xE5\xF1\xF2\r\n.\r\n";   // "Тест", the introduction

    // A Ctrl-Z ends the file for the reader.
    QTest::newRow("Ctrl-Z between questions: its line, four lines after it")
        << good + "\x1A\r\nq2\r\n.\r\nb\r\n.1\r\n"
        << 0
        << QStringList{"7|в этой строке невидимый знак конца файла (Ctrl-Z): всё после него "
                       "программа не прочитает, а это ещё 4 строки после этой."};
    // The Ctrl-Z stands after the score in the last line, so no whole line is lost and the text
    // speaks of the rest of this line alone.
    QTest::newRow("Ctrl-Z in the last line: the rest of that line")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n.1\x1A lost") << 0
        << QStringList{"6|не прочитает, а это остаток этой строки. Удалите его, например "
                       "перепечатав строку."};
    QTest::newRow("Ctrl-Z with text after it and one line more")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n.1\x1Ax\r\ny") << 0
        << QStringList{"6|а это остаток этой строки и ещё 1 строка после этой."};
    QTest::newRow("Ctrl-Z closing the file, as DOS editors write it: nothing lost")
        << good + "\x1A" << 0 << QStringList{};
    // Blank lines, spaces, tabs and a second Ctrl-Z count as nothing lost.
    QTest::newRow("Ctrl-Z followed by blank lines only: nothing lost")
        << good + "\x1A\r\n\r\n \t\r\n\x1A" << 0 << QStringList{};
    QTest::newRow("Ctrl-Z inside the introduction: warned where it stands")
        << QByteArray("T\r\nintro\x1A\r\n.\r\nq\r\n.\r\na\r\n.1\r\n") << 1
        << QStringList{"2|ещё 5 строк после этой"};
    QTest::newRow("Ctrl-Z in a file of lone CRs")
        << QByteArray("T\r.\rq\r.\ra\r.1\r\x1A\rq2\r.\rb\r.1") << 0
        << QStringList{"7|ещё 4 строки после этой"};
    QTest::newRow("Ctrl-Z in an LF file with a lone CR inside a line before it")
        << QByteArray("T\n.\nq\rstill q\n.\na\n.1\n\x1A\nq2\n") << 0
        << QStringList{"7|ещё 1 строка после этой"};

    // A "?" between letters is what Windows-1251 makes of a character it lacks.
    QTest::newRow("\"?\" in the second line of a question, twice: once, at that line")
        << test1251 + "\xE2\xEE\xE4\xE0\r\nCH?OH \xE8 H?O\r\n\xEA\xEE\xED\xE5\xF6\r\n.\r\na\r\n.1"
        << 0 << QStringList{"4|текст вопроса 1: «CH?OH» — знак «?» там, где"};
    QTest::newRow("\"?\" in the title and in an answer")
        << QByteArray("H?O \xF2\xE5\xF1\xF2\r\n.\r\nq\r\n.\r\nx\r\n\xE0?\xE1\r\n.1\r\n") << 0
        << QStringList{"1|название: «H?O»", "6|ответ 1 вопроса 1: «а?б»"};
    QTest::newRow("a run of \"?\" between letters")
        << test1251 + "q\r\n.\r\nCH??OH\r\n.1\r\n"
        << 0 << QStringList{"5|ответ 1 вопроса 1: «CH??OH»"};
    // The "?" that opens the line has no letter before it and is passed over; the search must go
    // on to "a?b" behind it.
    QTest::newRow("\"?\" between letters in a line that begins with \"?\"")
        << test1251 + "q\r\n.\r\n?a a?b\r\n.1\r\n"
        << 0 << QStringList{"5|ответ 1 вопроса 1: «a?b»"};
    // A word in small letters follows "CH?", so the sentence goes on and the "?" cannot be its
    // closing mark.
    QTest::newRow("\"?\" right after a formula: a lost subscript")
        << test1251 + "\xCC\xE5\xF2\xE0\xED CH? \xE3\xEE\xF0\xE8\xF2\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{"3|текст вопроса 1: «CH?»"};
    // The line ends after "CH?" but the question's text does not, so the end of a line alone does
    // not make the sign a question mark.
    QTest::newRow("\"?\" after a formula at the end of a line inside its block")
        << test1251 + "\xCC\xE5\xF2\xE0\xED CH?\r\n\xE3\xEE\xF0\xE8\xF2\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{"3|текст вопроса 1: «CH?»"};
    // The first "?" stands between two letters and is enough for the warning, although the second
    // one could end the question. The whole word is quoted.
    QTest::newRow("\"?\" between letters inside a word ending a question: a lost character")
        << test1251 + "C?H?\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{"3|текст вопроса 1: «C?H?»"};
    QTest::newRow("\"?\" between two digits") << test1251 + "q\r\n.\r\n5?3\r\n.1\r\n"
                                              << 0 << QStringList{"5|ответ 1 вопроса 1: «5?3»"};
    // A "?" that ends a block, or a sentence, is a question mark whatever
    // stands before it.
    QTest::newRow("a question ending in a formula and \"?\", as in the alcohols sample")
        << test1251 + "\xCA\xE0\xEA \xED\xE0\xE7\xFB\xE2\xE0\xE5\xF2\xF1\xFF "
                      "\xF1\xEF\xE8\xF0\xF2 CH3\x96"
                      "CH2\x96"
                      "OH?\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{};
    // The space after "?" and the blank line before the dot line are no text, so the sign still
    // counts as the end of its block.
    QTest::newRow("\"?\" after a formula ending a question, blank lines before its dot line")
        << test1251 + "\xD7\xF2\xEE \xF2\xE0\xEA\xEE\xE5 H2O? \r\n\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{};
    // Three blocks end this way here: the introduction in "X?", and the two answers in "CH?" and
    // "HCl?".
    QTest::newRow("\"?\" after a letter ending an answer, and the introduction")
        << QByteArray("\xD2\r\n\xD7\xE5\xEC\xF3 \xF0\xE0\xE2\xE5\xED X?\r\n.\r\nq\r\n."
                      "\r\nCH?\r\n,1\r\nHCl?\r\n.0\r\n")
        << 0 << QStringList{};
    // A closing bracket or quotation mark may stand between the "?" and the end of the block.
    QTest::newRow("\"?\" after a formula before a closing bracket or quote, ending its block")
        << test1251 + "q (H2O?)\r\n.\r\n\xAB\xCA\xE8\xF1\xEB\xEE\xF2\xE0 HCl?\xBB\r\n.1\r\n"
        << 0 << QStringList{};
    // The next word begins with a capital letter, which marks a new sentence; in the row with
    // "CH?" in mid-sentence a small letter follows and the sign is warned of.
    QTest::newRow("\"?\" after a formula ending a sentence inside its line")
        << test1251 + "\xCA\xE8\xF1\xEB\xEE\xF2\xE0 \xEB\xE8 HCl? \xC4\xE0.\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{};
    QTest::newRow("\"?\" after a formula ending the title")
        << QByteArray("\xD7\xF2\xEE \xF2\xE0\xEA\xEE\xE5 H2O?\r\n.\r\nq\r\n.\r\na\r\n.1\r\n") << 0
        << QStringList{};
    QTest::newRow("\"??\" right after a formula with digits, before a comma")
        << test1251 + "q\r\n.\r\nH2SO??, NaCl\r\n.1\r\n"
        << 0 << QStringList{"5|ответ 1 вопроса 1: «H2SO??»"};
    // "Why", "so" and "Hello" are words and not formulas, so the "?" after each is an ordinary
    // question mark, also in mid-line.
    QTest::newRow("\"?\" after a word that is no formula")
        << test1251 + "Why? Is it so? Or Hello? Ok\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{};
    // In "?x", "x?", "5?" and "?b" one side of the sign is empty, and neither "x" nor "5" counts
    // as a formula here.
    QTest::newRow("\"?\" not between two letters or digits")
        << test1251 + "Why? Yes\r\n?x x? 5? a ?b\r\n.\r\na\r\n.1\r\n"
        << 0 << QStringList{};
    // UTF-8 can hold the characters that Windows-1251 lacks, so a "?" in such a file is no trace
    // of a lost one. The same "CH?OH" is warned of in the Windows-1251 rows.
    QTest::newRow("\"?\" between letters in a UTF-8 file is meant")
        << QByteArray("Тест\r\n.\r\nCH?OH\r\n.\r\na\r\n.1\r\n") << 0 << QStringList{};

    // Bytes the encoding lacks show as U+FFFD.
    QTest::newRow("UTF-8: a bad byte in an answer's second line, at that line")
        << QByteArray("\xD0\x94\r\n.\r\nq\r\n.\r\nfirst\r\nsecond \xD0\r\n.1\r\n") << 0
        << QStringList{"6|ответ 1 вопроса 1: здесь есть испорченные знаки — байты, которых нет в "
                       "кодировке"};
    // Both lines belong to one question, yet each damaged line gets its own warning, so that the
    // author can find both.
    QTest::newRow("UTF-8: two lines of one question, each at its line")
        << QByteArray("\xD0\x94\r\n.\r\n\xFF one\r\ntwo \xFE\r\n.\r\na\r\n.1\r\n") << 0
        << QStringList{"3|текст вопроса 1: здесь есть испорченные знаки",
                       "4|текст вопроса 1: здесь есть испорченные знаки"};
    // The bytes EF BF BD are the valid UTF-8 form of U+FFFD. Once decoded they look like a bad
    // byte, but here the damage is in the file's own text, and the message has to say so.
    QTest::newRow("UTF-8: a U+FFFD the file holds, named as what it is")
        << QByteArray("\xD0\x94\r\n.\r\nq \xEF\xBF\xBD\r\n.\r\na\r\n.1\r\n") << 0
        << QStringList{"3|текст вопроса 1: здесь стоит знак замены «\uFFFD»: его оставила "
                       "программа, которая раньше сохранила файл"};
    QTest::newRow("UTF-8: a U+FFFD of its own and a bad byte in one line, each named")
        << QByteArray("\xD0\x94\r\n.\r\nq \xEF\xBF\xBD \xFF\r\n.\r\na\r\n.1\r\n") << 0
        << QStringList{"3|здесь есть испорченные знаки", "3|здесь стоит знак замены"};
    // The length 22 is given because the bytes hold a NUL, at which the constructor without a
    // length would stop.
    QTest::newRow("UTF-8: a NUL is no damaged sign")
        << QByteArray("\xD0\x94\r\n.\r\nq\0x\r\n.\r\na\r\n.1\r\n", 22) << 0 << QStringList{};
    // UTF-16, as Notepad saves it: a byte order mark and 16-bit characters.
    const auto utf16le = [](const QString& text) { return utf16(text, ByteOrder::Little); };
    QTest::newRow("UTF-16LE: Ctrl-Z between questions")
        << utf16le(u"Тест\r\n.\r\nq\r\n.\r\na\r\n.1\r\n\x1A\r\nq2\r\n.\r\nb\r\n.1\r\n"_qs) << 0
        << QStringList{"7|ещё 4 строки после этой"};
    // The NUL between "y" and "z" adds no warning beside the one for U+FFFD.
    QTest::newRow("UTF-16LE: a U+FFFD the file holds, and a NUL")
        << utf16le(u"Тест\r\n.\r\nq\r\n.\r\nx\uFFFDy\0z\r\n.1\r\n"_qs) << 0
        << QStringList{"5|ответ 1 вопроса 1: здесь стоит знак замены"};
    QTest::newRow("UTF-16LE: a lone surrogate in an answer")
        << utf16le(u"Тест\r\n.\r\nq\r\n.\r\nx"_qs + QChar(0xD800) + u"y\r\n.1\r\n"_qs) << 0
        << QStringList{"5|ответ 1 вопроса 1: здесь есть испорченные знаки"};
    QTest::newRow("UTF-8: a character cut off by the end of the file: a bad byte")
        << QByteArray("\xD0\x94\r\n.\r\nq\r\n.\r\na\r\n.1 \xD0") << 0
        << QStringList{"6|ответ 1 вопроса 1: здесь есть испорченные знаки"};
    // The counterpart of the row above: three complete bytes at the very end, which must not be
    // taken for a character cut off.
    QTest::newRow("UTF-8: a U+FFFD of its own at the end of the file")
        << QByteArray("\xD0\x94\r\n.\r\nq\r\n.\r\na\r\n.1 \xEF\xBF\xBD") << 0
        << QStringList{"6|ответ 1 вопроса 1: здесь стоит знак замены"};

    // What a student meets that a program says no word of.
    QTest::newRow("a score of two digits: its first digit")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,10\r\nb\r\n.25 points\r\n") << 0
        << QStringList{"6|балл — одна цифра: «,10» даст 1 балл, остальные цифры программа не "
                       "читает.",
                       "8|балл — одна цифра: «.25» даст 2 балла"};
    QTest::newRow("an answer of blank lines: an empty choice")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n\r\n \r\n,0\r\nb\r\n.1\r\n") << 0
        << QStringList{"7|у ответа 1 вопроса 1 текст — одни пробелы: ученик увидит вариант "
                       "ответа без текста."};
    QTest::newRow("an answer with no text but a score: the score never earned")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,1\r\nb\r\n.1\r\n") << 0
        << QStringList{"5|у ответа 1 вопроса 1 нет текста: его не покажут, выбрать его нельзя, "
                       "и его балл никто не получит."};
    // The first answer is not shown but keeps its number: the two "x" are answers 2 and 3, as the
    // author counts them in the file.
    QTest::newRow("the same answers after one with no text: numbered as in the file")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,0\r\nx\r\n,0\r\nx\r\n.1\r\n") << 0
        << QStringList{"5|у ответа 1 вопроса 1 нет текста", "9|ответ 3 вопроса 1 совпадает с "
                                                            "ответом 2."};
    QTest::newRow("a Latin K in a Cyrillic word, beside the same word: both named")
        << QByteArray("Тест\r\n.\r\nq\r\n.\r\nKислота\r\n,1\r\nКислота\r\n.0\r\n") << 0
        << QStringList{"5|ответ 1 вопроса 1: в слове «Kислота» латинские и русские буквы "
                       "вперемешку",
                       "8|ответ 2 вопроса 1 на вид совпадает с ответом 1: они различаются только "
                       "похожими латинскими и русскими буквами"};
    // Each answer is written wholly in one alphabet, so neither holds a mixed word; just the
    // comparison of the two answers can show the slip.
    QTest::newRow("a Latin formula beside its Cyrillic look-alike: a duplicate")
        << QByteArray("Тест\r\n.\r\nq\r\n.\r\nCO\r\n,1\r\nСО\r\n.0\r\n") << 0
        << QStringList{"8|ответ 2 вопроса 1 на вид совпадает с ответом 1"};
    // The digit ends the word, so the message quotes "СH" without the 4.
    QTest::newRow("a Cyrillic letter in a formula")
        << QByteArray("Тест\r\n.\r\nq\r\n.\r\nСH4\r\n.1\r\n") << 0
        << QStringList{"5|ответ 1 вопроса 1: в слове «СH» латинские и русские буквы"};
    // "Тест по химии", "Вопрос", "да" in KOI8-R.
    QTest::newRow("KOI8-R: read as Windows-1251, and said so")
        << QByteArray("\xF4\xC5\xD3\xD4 \xD0\xCF \xC8\xC9\xCD\xC9\xC9\r\n.\r\n\xF7\xCF\xD0"
                      "\xD2\xCF\xD3\r\n.\r\n\xC4\xC1\r\n.1\r\n")
        << 0
        << QStringList{"0|похоже, файл сохранён в KOI8-R: программа покажет вместо русских букв "
                       "непонятные символы. Сохраните его в UTF-8."};
    QTest::newRow("Windows-1251: the unassigned byte 0x98 in the introduction")
        << QByteArray("\xD2\r\nintro\r\nx\x98y\r\n.\r\nq\r\n.\r\na\r\n.1\r\n") << 0
        << QStringList{"3|вступление: здесь есть испорченные знаки"};
}

void TestCheckTest::silentLosses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, warnings);

    const CheckReport report = check(bytes);
    QCOMPARE(report.exitStatus(), exitStatus);
    QStringList found;
    for (const Warning& warning : report.warnings)
        found << QString::number(warning.line) + u'|' + warning.text;
    QCOMPARE(found.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        const QString line = warnings[i].section(u'|', 0, 0) + u'|';
        QVERIFY2(found[i].startsWith(line), qPrintable(found[i]));
        QVERIFY2(found[i].contains(warnings[i].section(u'|', 1)), qPrintable(found[i]));
    }
}

void TestCheckTest::samplesCheckClean_data()
{
    QTest::addColumn<QString>("path");
    const QDir examples(QStringLiteral(EXAMPLES_DIR));
    // Each subfolder is one sample, so a sample added to the examples is tested without a change
    // here.
    const QStringList topics = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A missing or empty folder gives an empty list and no rows; the test must fail then and not
    // pass with nothing checked.
    QVERIFY(!topics.isEmpty());
    for (const QString& topic : topics)
        QTest::newRow(qPrintable(topic)) << examples.filePath(topic + u"/test.txt"_qs);
}

// The samples a teacher copies are what testcheck finds nothing in.
void TestCheckTest::samplesCheckClean()
{
    QFETCH(QString, path);
    // Brief mode leaves out the summary and puts both kinds of finding into out(), so one
    // comparison with the empty string covers errors and warnings.
    const PrintedReport printed =
        printReport(checkTest(path, QStringLiteral("test.txt")), OutputMode::Brief);
    QCOMPARE(printed.out(), QString());
}

// Titles with signs that could upset the output: "%1" markers as QString::arg replaces them,
// control characters that act on a terminal, and text written from right to left.
void TestCheckTest::printsTitleAsRead_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("lineEnding");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("endings");

    // The 18 counts the NUL and the "x" after it, which a plain literal would lose. The NUL must
    // come out as the visible sign "␀" and the markers unchanged.
    QTest::newRow("\"%2\", \"%%\", \"%1\" and a NUL")
        << QByteArray("Test 100%2 %% %1\0x", 18) << QByteArray("\r\n") << u"Test 100%2 %% %1␀x"_qs
        << u"не важна (только латинские буквы и цифры)"_qs << u"Windows (CR LF) — 5"_qs;
    QTest::newRow("markers of every later line")
        << QByteArray("%1%2%3%4%5%6") << QByteArray("\n") << u"%1%2%3%4%5%6"_qs
        << u"не важна (только латинские буквы и цифры)"_qs << u"Linux (LF) — 5"_qs;
    // Printed raw, the escape sequence would change the terminal's colour and the bell would
    // sound, so each control character is expected as its visible sign.
    QTest::newRow("a tab, an escape sequence and a bell")
        << QByteArray("a\tb\x1B[31mc\x07") << QByteArray("\n") << u"a␉b␛[31mc␇"_qs
        << u"не важна (только латинские буквы и цифры)"_qs << u"Linux (LF) — 5"_qs;
    QTest::newRow("Windows-1251 with \"%1\" and DEL")
        << QByteArray("\xD2\xE5\xF1\xF2 %1\x7F") << QByteArray("\r\n") << u"Тест %1␡"_qs
        << u"Windows-1251"_qs << u"Windows (CR LF) — 5"_qs;
    // The same signs and isolation as an error's quoted line.
    QTest::newRow("a right-to-left title: isolated")
        << QByteArray("\xD7\x90\xD7\x91 test") << QByteArray("\r\n") << u"\u2068אב test\u2069"_qs
        << u"UTF-8"_qs << u"Windows (CR LF) — 5"_qs;
    // The literal is split because "b" and "c" are hexadecimal digits and would be read as part of
    // the escapes before them. These two characters are expected as their code numbers in
    // brackets.
    QTest::newRow("a C1 control and a line separator")
        << QByteArray("a\xC2\x85"
                      "b\xE2\x80\xA8"
                      "c")
        << QByteArray("\n") << u"a[U+0085]b[U+2028]c"_qs << u"UTF-8"_qs << u"Linux (LF) — 5"_qs;
}

void TestCheckTest::printsTitleAsRead()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, lineEnding);
    QFETCH(QString, shown);
    QFETCH(QString, encoding);
    QFETCH(QString, endings);

    // Six lines with no ending after the last, which is why the rows expect 5 line endings.
    const QByteArray bytes = title + lineEnding + "." + lineEnding + "q" + lineEnding + "." +
                             lineEnding + "a" + lineEnding + ".1";
    TestFolder folder(bytes);
    const Run run = runTestcheck(folder.folder(), {});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The whole output is compared, so a title that swallowed a later value or shifted one would
    // show in any line.
    QCOMPARE(run.out, u"Файл: test.txt\n"_qs + u"Тест: "_qs + shown + u'\n' +
                          u"Вопросов: 1\n"
                          "Ответов в вопросах: 1\n"
                          "Наибольшая возможная сумма баллов: 1\n"
                          "Кодировка: "_qs +
                          encoding + u"\nКонцы строк: "_qs + endings +
                          u"\nИтого: файлов 1, ошибок 0, предупреждений 0.\n"_qs);
}

void TestCheckTest::errorReportsWhole_data()
{
    QTest::addColumn<QByteArray>("endingLine");
    QTest::addColumn<QStringList>("err"); // in this order

    // Taken from TestError itself, so a change of the wording needs no change in these rows.
    const QString explanation = TestError::scoreNotADigit({}).explanation();
    QTest::newRow("a NUL in the quoted line")
        << QByteArray(",x\0y", 4)
        << QStringList{"test.txt:6: ошибка: Несоответствие типа. " + explanation +
                       "\n    «,x␀y»\n"};
    QTest::newRow("\"%1\" in the quoted line")
        << QByteArray(",%1%2")
        << QStringList{"test.txt:6: ошибка: Несоответствие типа. " + explanation +
                       "\n    «,%1%2»\n"};
}

void TestCheckTest::errorReportsWhole()
{
    QFETCH(QByteArray, endingLine);
    QFETCH(QStringList, err);

    TestFolder folder("T\r\n.\r\nq\r\n.\r\na\r\n" + endingLine + "\r\nb\r\n.1\r\n");
    const Run run = runTestcheck(folder.folder(), {});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(inOrder(run.err, err), qPrintable(run.err));
    // Counted over both streams together, so the explanation may not be repeated anywhere in the
    // output.
    QCOMPARE((run.out + run.err).count(TestError::scoreNotADigit({}).explanation()), 1);
    QVERIFY2(run.out.endsWith(u"Итого: файлов 1, ошибок 1, предупреждений 0.\n"),
             qPrintable(run.out));
}

void TestCheckTest::tooManyQuestionsOnce()
{
    // Two questions past the limit, so that an error given per question would show up as two.
    const int questions = MaxQuestions + 2;
    const CheckReport report =
        check("T\r\n.\r\n" + QByteArray("q\r\n.\r\na\r\n.1\r\n").repeated(questions));
    QCOMPARE(report.exitStatus(), 1);
    QCOMPARE(report.errors.size(), 1);
    // Question 32768 starts after the title, the introduction's dot line and
    // 32767 questions of four lines each.
    QCOMPARE(errorOutcome(report.errors.first()),
             errorOutcome(TestError::Kind::Overflow, 2 + 4 * MaxQuestions + 1));
    // The summary must exist before the next line reads through it.
    QVERIFY(report.summary);
    // All questions are counted, also those past the limit, so the reading goes on after the
    // overflow is noted.
    QCOMPARE(report.summary->questions, questions);
}

// Exit status 2 stands for a wrong call or a path that cannot be checked, 1 for errors in a test,
// and 0 for none. With several paths the highest of them is the result.
void TestCheckTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QStringList>("out"); // in this order; none: nothing printed
    QTest::addColumn<QStringList>("err");
    QTest::addColumn<QString>("absent"); // on neither stream

    const QByteArray none;
    const QString usage = u"Использование: testcheck [КЛЮЧИ] [ПУТЬ…]\n"_qs;
    QTest::newRow("-h") << QStringList{"-h"} << none << 0 << QStringList{usage} << QStringList{}
                        << "";
    QTest::newRow("--help") << QStringList{"--help"} << none << 0 << QStringList{usage}
                            << QStringList{} << "";
    QTest::newRow("-v") << QStringList{"-v"} << none << 0 << QStringList{"testcheck 1.0.0\n"}
                        << QStringList{} << "";
    QTest::newRow("--version") << QStringList{"--version"} << none << 0
                               << QStringList{"testcheck 1.0.0\n"} << QStringList{} << "";
    // A wrong option stops the run before any path is checked: "good" comes first, and still
    // nothing is printed on standard output.
    QTest::newRow("unknown option: usage error")
        << QStringList{"good", "--fix"} << none << 2 << QStringList{}
        << QStringList{"testcheck: неверный вызов: неизвестный ключ «--fix».\n"} << "";
    // The quoted option is followed by one full stop, and the absent ".." makes a doubled one fail
    // the row.
    QTest::newRow("a value given to an option: usage error, in Russian")
        << QStringList{"--brief=x"} << none << 2 << QStringList{}
        << QStringList{"testcheck: неверный вызов: у ключей testcheck не бывает значений, а "
                       "здесь значение есть: «--brief».\n"}
        << "..";
    QTest::newRow("unknown short option: usage error")
        << QStringList{"-x"} << none << 2 << QStringList{}
        << QStringList{"testcheck: неверный вызов: неизвестный ключ «-x».\n"} << "";
    QTest::newRow("no path: test.txt of the working folder")
        << QStringList{} << none << 0
        << QStringList{"Файл: test.txt\n", "Тест: Folder test\n",
                       "Итого: файлов 1, ошибок 0, предупреждений 0.\n"}
        << QStringList{} << "";
    QTest::newRow("a folder: its test.txt")
        << QStringList{"good"} << none << 0
        << QStringList{"Файл: good/test.txt\n", "Тест: Good test\n"} << QStringList{} << "";
    QTest::newRow("a folder whose test is TEST.TXT: read as the programs read it")
        << QStringList{"upper"} << none << 0 << QStringList{"Тест: Upper test\n"} << QStringList{}
        << "";
    // Neither file may be picked, so no title is printed. The path counts as one file with one
    // error in the totals.
    QTest::newRow("a folder with TEST.TXT and Test.txt: both named, as the programs name them")
        << QStringList{"twice"} << none << 2
        << QStringList{"Итого: файлов 1, ошибок 1, предупреждений 0.\n"}
        << QStringList{"twice/test.txt: ошибка: в папке «",
                       "twice» нет файла «test.txt», но есть "
                       "файлы",
                       "«TEST.TXT»", "«Test.txt»", "оставьте"}
        << "Тест:";
    QTest::newRow("a folder with a slash")
        << QStringList{"good/"} << none << 0 << QStringList{"Файл: good/test.txt\n"}
        << QStringList{} << "";
    // The statuses of the three paths are 0, 1 and 0, and the run ends with 1: a warning does not
    // raise the status.
    QTest::newRow("several paths: the worst status, one line per finding")
        << QStringList{"good", "bad.txt", "warn.txt"} << none << 1
        << QStringList{"Тест: Good test\n", "Файл: bad.txt\n", "Файл: warn.txt\n",
                       "warn.txt:5: предупреждение: у ответа 1 вопроса 1 нет текста",
                       "Итого: файлов 3, ошибок 1, предупреждений 1.\n"}
        << QStringList{"bad.txt:6: ошибка: Несоответствие типа. ", "\n    «,x»\n"} << "";
    // The missing path gives 2 but does not stop the run: test.txt after it is still checked. It
    // is counted in the totals as a file with an error.
    QTest::newRow("a missing path among good ones: status 2")
        << QStringList{"good", "nope.txt", "test.txt"} << none << 2
        << QStringList{"Файл: good/test.txt\n", "Файл: test.txt\n",
                       "Итого: файлов 3, ошибок 1, предупреждений 0.\n"}
        << QStringList{"nope.txt: ошибка: нет такого файла или папки.\n"} << "из которой запущена";
    QTest::newRow("standard input")
        << QStringList{"-"} << QByteArray("Piped test\n.\nq\n.\na\n.1\n") << 0
        << QStringList{"Файл: <stdin>\n", "Тест: Piped test\n"} << QStringList{} << "";
    // The absent text is the folder for temporary files, so no path from there may appear in place
    // of "<stdin>".
    QTest::newRow("standard input with an error: named <stdin> in every line")
        << QStringList{"-"} << QByteArray("T\n.\nq\n.\na\n,x\nb\n.1\n") << 1
        << QStringList{"Файл: <stdin>\n"} << QStringList{"<stdin>:6: ошибка: ", "\n    «,x»\n"}
        << QDir::toNativeSeparators(QDir::tempPath());
    // Standard input is checked at the place where "-" stands among the paths, between the two
    // files.
    QTest::newRow("standard input among files")
        << QStringList{"bad.txt", "-", "good"} << QByteArray("Piped test\n.\nq\n.\na\n.1\n") << 1
        << QStringList{"Файл: bad.txt\n", "Файл: <stdin>\n", "Тест: Piped test\n",
                       "Файл: good/test.txt\n"}
        << QStringList{"bad.txt:6: "} << "";
    // Without the "--" this name would be read as options.
    QTest::newRow("--: what follows is a path even with a dash")
        << QStringList{"--", "-dash.txt"} << none << 0
        << QStringList{"Файл: -dash.txt\n", "Тест: Dash test\n"} << QStringList{} << "";
    // In brief output the errors move to standard output and standard error stays empty. The
    // absent "Тест:" shows that the summaries are left out.
    QTest::newRow("--brief: finding lines and the counts only")
        << QStringList{"--brief", "good", "bad.txt", "warn.txt"} << none << 1
        << QStringList{"bad.txt:6: ошибка: Несоответствие типа. ", "\n    «,x»\n",
                       "warn.txt:5: предупреждение: ",
                       "Итого: файлов 3, ошибок 1, предупреждений 1.\n"}
        << QStringList{} << "Тест:";
}

// A folder of tests to call testcheck on.
class TestTree {
public:
    // Builds the whole tree at once; the tests refer to the names below. A folder is made before
    // the file in it, because opening a file does not create its folder.
    TestTree()
    {
        add(u"test.txt"_qs, "Folder test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        QDir(m_dir.path()).mkpath(u"good"_qs);
        add(u"good/test.txt"_qs, "Good test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        add(u"bad.txt"_qs, "Bad\r\n.\r\nq\r\n.\r\na\r\n,x\r\nb\r\n.1\r\n");
        add(u"warn.txt"_qs, "Warn\r\n.\r\nq\r\n.\r\n,1\r\nb\r\n.1\r\n");
        add(u"-dash.txt"_qs, "Dash test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        QDir(m_dir.path()).mkpath(u"empty"_qs);
        // A folder that bears the name of the test file, for the case of a "test.txt" that is no
        // file.
        QDir(m_dir.path()).mkpath(u"box/test.txt"_qs);
        QDir(m_dir.path()).mkpath(u"upper"_qs);
        add(u"upper/TEST.TXT"_qs, "Upper test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        QDir(m_dir.path()).mkpath(u"twice"_qs);
        // These two names differ in case alone, so the tree needs a file system that tells them
        // apart.
        add(u"twice/TEST.TXT"_qs, "Upper test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        add(u"twice/Test.txt"_qs, "Mixed test\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
        // The first argument is the target and the second the link. The target is not in the tree,
        // so the link leads nowhere.
        QFile::link(u"nowhere.txt"_qs, m_dir.filePath(u"dangling.txt"_qs));
    }

    QString path() const { return m_dir.path(); }

private:
    void add(const QString& name, const QByteArray& bytes)
    {
        // The file is closed, and its bytes written out, when this object goes at the end of the
        // method, before testcheck is started.
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // Deletes the tree when the object goes, so a TestTree has to live until the run in it is
    // over.
    QTemporaryDir m_dir;
};

void TestCheckTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    QFETCH(QString, absent);

    // A new tree for each row, so no run can see what another left behind.
    TestTree tree;
    const Run run = runTestcheck(tree.path(), arguments, input);
    QCOMPARE(run.exitCode, exitStatus);
    QVERIFY2(inOrder(run.out, out), qPrintable(run.out));
    QVERIFY2(inOrder(run.err, err), qPrintable(run.err));
    // Together with the line below it, this makes an empty list mean that the stream must be
    // silent, which inOrder alone would not ask.
    QCOMPARE(run.out.isEmpty(), out.isEmpty());
    QCOMPARE(run.err.isEmpty(), err.isEmpty());
    if (!absent.isEmpty()) {
        QVERIFY2(!run.out.contains(absent), qPrintable(run.out));
        QVERIFY2(!run.err.contains(absent), qPrintable(run.err));
    }
}

// Paths that cannot be checked, each with the complete text expected on standard error. The path
// is named there as it was typed, a closing slash included.
void TestCheckTest::pathProblems_data()
{
    QTest::addColumn<QString>("folder"); // where testcheck starts, in the tree
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err"); // all of standard error

    QTest::newRow("a missing file")
        << "" << QStringList{"nope.txt"} << "nope.txt: ошибка: нет такого файла или папки.\n";
    QTest::newRow("a missing folder")
        << "" << QStringList{"gone/"} << "gone/: ошибка: нет такого файла или папки.\n";
    QTest::newRow("a folder without test.txt")
        << "" << QStringList{"empty"} << "empty: ошибка: в этой папке нет файла «test.txt».\n";
    // The message speaks of the current folder, since no path was typed that it could name.
    QTest::newRow("no path, no test.txt in the working folder")
        << "empty" << QStringList{} << "test.txt: ошибка: в текущей папке нет файла «test.txt».\n";
    QTest::newRow("test.txt that is a folder")
        << "" << QStringList{"box"} << "box/test.txt: ошибка: это папка, а не файл.\n";
    QTest::newRow("a link to nothing")
        << "" << QStringList{"dangling.txt"}
        << "dangling.txt: ошибка: «dangling.txt» здесь — символическая ссылка на файл, которого "
           "нет: ссылка никуда не ведёт.\n";
    // A device can be opened and read, but it is no regular file and is refused for that.
    QTest::newRow("a device") << "" << QStringList{"/dev/null"}
                              << "/dev/null: ошибка: это не обычный файл.\n";
    // The good folder between the two must leave nothing on standard error, and the second missing
    // path must still be named after it.
    QTest::newRow("two missing paths, each named") << "" << QStringList{"a.txt", "good", "b/"}
                                                   << "a.txt: ошибка: нет такого файла или папки.\n"
                                                      "b/: ошибка: нет такого файла или папки.\n";
}

void TestCheckTest::pathProblems()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    TestTree tree;
    // An empty folder name leads to the root of the tree.
    const Run run = runTestcheck(QDir(tree.path()).filePath(folder), arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, err);
}

void TestCheckTest::briefPrintsFindingLines()
{
    TestTree tree;
    const Run run = runTestcheck(
        tree.path(),
        {u"--brief"_qs, u"bad.txt"_qs, u"-"_qs, u"warn.txt"_qs, u"nope.txt"_qs, u"good"_qs},
        QByteArray("T\n.\nq\n.\nx") + '\0' + "y\n.x\n");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QString());
    const QString notADigit = TestError::scoreNotADigit({}).explanation();
    // The findings follow the order of the arguments, with standard input second. The 3 errors are
    // those of bad.txt, of standard input and of the missing path, which also makes the exit code
    // 2; the good folder adds no line but is counted as a file.
    QCOMPARE(run.out,
             u"bad.txt:6: ошибка: Несоответствие типа. "_qs + notADigit +
                 u"\n    «,x»\n<stdin>:6: ошибка: Несоответствие типа. "_qs + notADigit +
                 u"\n    «.x»\nwarn.txt:5: предупреждение: у ответа 1 вопроса 1 нет текста: его не "
                 "покажут, выбрать его нельзя, и его балл никто не получит.\n"
                 "nope.txt: ошибка: нет такого файла или папки.\n"
                 "Итого: файлов 5, ошибок 3, предупреждений 1.\n"_qs);
    // A finding's line, or the line an error quotes under it.
    static const QRegularExpression finding(
        QStringLiteral("^([^:]+(:[0-9]+)?: (ошибка|предупреждение): [^\\n]+|    «[^\\n]*»)$"));
    // The last line holds the totals and fits neither form, so it is left out of the check below.
    const QStringList lines = run.out.trimmed().split(u'\n');
    for (const QString& line : lines.first(lines.size() - 1))
        QVERIFY2(finding.match(line).hasMatch(), qPrintable(line));
}

// The message must tell a file that is there but may not be read from one that is missing.
void TestCheckTest::unreadableFileNamed()
{
    QTemporaryDir dir;
    const QString locked = dir.filePath(u"locked.txt"_qs);
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("T\n.\nq\n.\na\n.1\n");
    file.close();
    // Takes away all permissions, the owner's too, so an ordinary user cannot open the file again.
    QVERIFY(file.setPermissions({}));
    // A temporary folder is open to its owner alone. Others need to enter and read it, or the run
    // under another user would fail at the folder and not at the file.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther |
                                                  QFile::ExeOther));
    // Root reads a file whatever its mode says: run as nobody then, a copy
    // of testcheck that nobody may start wherever the build lies.
    QStringList wrapper;
    QString program = QStringLiteral(TESTCHECK);
    if (geteuid() == 0) {
        // setpriv gives up the user, the group and the supplementary groups, then starts the
        // command that follows, which is why it is passed as the wrapper.
        wrapper = {u"setpriv"_qs, u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs};
        program = dir.filePath(u"testcheck"_qs);
        QVERIFY(QFile::copy(QStringLiteral(TESTCHECK), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ReadOther |
                                                   QFile::ExeOther));
    }
    const Run run = runTestcheck(dir.path(), {u"locked.txt"_qs}, {}, wrapper, program);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, u"locked.txt: ошибка: файл «locked.txt» есть, но открыть его нельзя: у "
                      "вашей учётной записи нет прав на чтение.\n"_qs);
}

// Rows at the limits of a rule, one step inside and one outside, each with a text and the number
// of times the full report may hold it.
void TestCheckTest::findingsAtTheirEdges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("finding"); // a part of one finding's text
    QTest::addColumn<int>("times");       // how often the report holds it

    // 3640 answers worth 9 make 32760.
    const QByteArray nines = "T\r\n.\r\n" + QByteArray("q\r\n.\r\na\r\n.9\r\n").repeated(3640);
    // 32760 and 7 make 32767, which still fits. The text searched for stops after the first digit,
    // so it would catch the warning with any total that begins with 3.
    QTest::newRow("best total 32767, the largest count: no warning")
        << nines + "q\r\n.\r\na\r\n.7\r\n"
        << u"наибольшая сумма баллов 3"_qs << 0;
    QTest::newRow("best total 32768: warned")
        << nines + "q\r\n.\r\na\r\n.8\r\n"
        << u"наибольшая сумма баллов 32768 больше 32767"_qs << 1;
    QTest::newRow("a sixth answer: out of range once, at the fifth")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,1\r\n,1\r\n,1\r\n,1\r\n,1\r\n.1")
        << u"test.txt:9: ошибка: Индекс вне диапазона"_qs << 1;
    QTest::newRow("a sixth answer: nothing said of it")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,1\r\n,1\r\n,1\r\n,1\r\n,1\r\n.1") << u"test.txt:10:"_qs
        << 0;
    QTest::newRow("an answer of one empty line has a text, a space")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n\r\n.1") << u"нет текста"_qs << 0;
    // 9 is the highest score digit, and the next row takes 0, the lowest, so both ends of the
    // range are recognised as an answer's ending.
    QTest::newRow("\",9\" inside a question's text: like an answer's ending")
        << QByteArray("T\r\n.\r\nq\r\n,9\r\n.\r\na\r\n.1") << u"строка похожа на конец ответа"_qs
        << 1;
    QTest::newRow("\",0\" inside the introduction: like an answer's ending")
        << QByteArray("T\r\n,0\r\n.\r\nq\r\n.\r\na\r\n.1") << u"строка похожа на конец ответа"_qs
        << 1;

    // The hint of a blank between the answer's ending mark and its digit.
    const QString blankHint = u"перед цифрой стоит пробел"_qs;
    QTest::newRow("\", 0\": the blank named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n, 0\r\nb\r\n.1") << blankHint << 1;
    QTest::newRow("\", 9\": the blank named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n, 9\r\nb\r\n.1") << blankHint << 1;
    QTest::newRow("a tab before the digit: the blank named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,\t1\r\nb\r\n.1") << blankHint << 1;
    // The hint is given when a digit follows the blank; here a letter does, and advice to remove
    // the blank would not mend the line.
    QTest::newRow("\", x\": no digit, no blank named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n, x\r\nb\r\n.1") << blankHint << 0;
}

void TestCheckTest::findingsAtTheirEdges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, finding);
    QFETCH(int, times);
    const PrintedReport printed = printReport(check(bytes), OutputMode::Full);
    const QString report = printed.out() + printed.err();
    // The count is checked with QVERIFY2 so that a failure prints the whole report and not just
    // two numbers.
    QVERIFY2(report.count(finding) == times, qPrintable(report));
}

void TestCheckTest::lossesFarIntoTheFile_data()
{
    QTest::addColumn<int>("line"); // where the text stands, the first line of a question's
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("next"); // the question's next text line, or its dot line
    QTest::addColumn<QString>("finding"); // %1: the question's number; empty: none but the title's
    // Line numbers just before, at and after 4096 and at or near its multiples: 8192 is 2 × 4096
    // and 12289 is one past 3 × 4096.
    for (const int line : {4095, 4096, 4097, 8192, 12289, 20000}) {
        const QString at = QString::number(line);
        // The line number is put in here and the marker %2 stays, so the question's number can be
        // filled in once the file is built.
        QTest::addRow("\"CH?\" at line %d, the text going on", line)
            << line << QByteArray("CH?") << QByteArray("more")
            << u"test.txt:%1: предупреждение: текст вопроса %2: «CH?»"_qs.arg(at);
        // The same sign followed by the dot line is a question mark, so just the title's warning
        // is left.
        QTest::addRow("\"CH?\" at line %d, ending the text", line)
            << line << QByteArray("CH?") << QByteArray(".") << QString();
        // The bytes C0 and C1 are "АБ" in Windows-1251 and cannot occur in valid UTF-8, so they
        // give the word its Cyrillic half and settle the encoding.
        QTest::addRow("a mixed word at line %d", line)
            << line << QByteArray("AB\xC0\xC1") << QByteArray(".")
            << u"test.txt:%1: предупреждение: текст вопроса %2: в слове «ABАБ»"_qs.arg(at);
    }
}

// A large test's losses are named with the parts that hold them wherever
// they stand, as its losses are found while its structure is read.
void TestCheckTest::lossesFarIntoTheFile()
{
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, next);
    QFETCH(QString, finding);
    const QByteArray question = "q\r\n.\r\na\r\n,0\r\nb\r\n.1\r\n"; // 6 lines
    QByteArray bytes = "CH?OH\r\n.\r\n"; // a loss of its own in the title
    int lines = 2;
    int questions = 0;
    for (; lines + 6 < line; lines += 6, ++questions)
        bytes += question;
    bytes += QByteArray("q\r\n").repeated(line - lines - 1) + text + "\r\n" + next + "\r\n";
    // When the text goes on with another line, the question still needs the dot line that ends it.
    if (next != ".")
        bytes += ".\r\n";
    // A thousand more questions follow, so the wanted line is far from the end of the file as
    // well.
    bytes += "a\r\n,0\r\nb\r\n.1\r\n" + question.repeated(1000);
    const PrintedReport printed = printReport(check(bytes), OutputMode::Full);
    const QString report = printed.out() + printed.err();
    QVERIFY2(report.count(u"предупреждение: название: «CH?OH»"_qs) == 1, qPrintable(report));
    // The word appears once for the title and once more if the row expects a finding, so any
    // further warning fails the row.
    QVERIFY2(report.count(u"предупреждение"_qs) == (finding.isEmpty() ? 1 : 2), qPrintable(report));
    // questions counts those completed before the one with the text, hence the 1 added. It fills
    // the marker left open in the row.
    if (!finding.isEmpty())
        QVERIFY2(report.contains(finding.arg(questions + 1)), qPrintable(report));
}

// Every UTF-16 unit, between and beside letters of both alphabets, makes or
// breaks a mixed word as QChar says of it alone: a surrogate, a combining
// mark, a control character or a space breaks a word.
void TestCheckTest::mixedWordsEveryUnit()
{
    // In the first two the unit stands between the alphabets, so any letter there gives a mixed
    // word. The next two need the unit itself to be of the other alphabet, and the last, a single
    // unit, cannot be mixed.
    const QStringList around{u"a%1я"_qs, u"Я%1C"_qs, u"%1я"_qs, u"%1x"_qs, u"%1"_qs};
    int mixed = 0;
    // The counter is wider than 16 bits because a 16-bit one would go from 0xFFFF back to 0 and
    // the loop would not end.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const QString alone{QChar(char16_t(unit))};
        for (const QString& pattern : around) {
            const QString text = pattern.arg(alone);
            const std::optional<QString> expected = mixedWordAsQCharTells(text);
            QCOMPARE(mixedWordIn(text), expected);
            // Adds 1 for a text with a mixed word and 0 for one without.
            mixed += expected.has_value();
        }
    }
    // Guards against both searches agreeing because neither finds anything. A letter gives at
    // least two mixed texts, one for each of the first two patterns, so the bound of 65536 is
    // passed with a little over 32768 letters.
    QVERIFY(mixed > 0x10000); // each letter of any script joins the two around it
}

// Texts of look-alike letters of both alphabets, letters of other scripts
// and of none, combining marks, surrogate pairs and lone surrogates,
// control characters, digits, "?" and spaces of every kind, NBSP among
// them: the first mixed word is the one QChar's own calls find.
void TestCheckTest::mixedWordsOfEveryKind()
{
    const QStringList pieces{
        u"ABCEHKMOPTXYaceopxy"_qs,            // Latin, each with a Cyrillic look-alike
        u"АВСЕНКМОРТХУасеорху"_qs,            // Cyrillic, each with a Latin look-alike
        u"ЖжЯяЁёЇїҐґЀѠ\u04FF\u1C80\uA640"_qs, // Cyrillic beyond Russian
        u"zqßéªＡ\u1E9E"_qs,                  // Latin beyond ASCII, fullwidth among them
        u"ΩαʼʹºΣ中ー"_qs,                     // letters of other scripts, or of none
        u"\u0301\u0300\u0483\u20DD"_qs,       // combining marks
        u"\U0001D400\U0001F600"_qs,           // surrogate pairs
        QString(QChar(char16_t(0xD835))) + QChar(char16_t(0xDC00)), // lone surrogates
        u"0123456789\u2160\u0660"_qs,                               // digits and numbers
        u" \t\u00A0\u2009\u3000\u200B"_qs,                          // spaces, NBSP among them
        u"?.,-'\"«»"_qs,
        QString(QChar(u'\0')) + QChar(char16_t(0x1A)) + QChar(char16_t(0x01)) + QChar(u'\uFFFD'),
    };
    // The characters are drawn one UTF-16 unit at a time from this joined string, so the halves of
    // a surrogate pair can turn up apart or in the wrong order.
    QString all;
    for (const QString& piece : pieces)
        all += piece;
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(28);
    for (int i = 0; i < 20'000; ++i) {
        QString text;
        // The length is drawn once per text and lies between 0 and 23, so empty texts occur too.
        for (int length = random.bounded(24); length > 0; --length)
            text += all[random.bounded(int(all.size()))];
        QCOMPARE(mixedWordIn(text), mixedWordAsQCharTells(text));
    }
}

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header; without it the class would lack its meta-object code and fail to link.
QTEST_MAIN(TestCheckTest)
#include "tst_testcheck.moc"
