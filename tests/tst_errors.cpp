/*
 * Checks what the user is told when a test file cannot be read on, and which file is opened as the
 * test. The block and box tests feed bytes to a FormFixture, go on until an error stops it, then
 * compare the error's kind, quoted line and explanation; the quoting test builds its report
 * without a form. The file tests make real folders, links and pipes and drive a TestReader
 * directly. These two also change state of the whole process, the working folder and in one case
 * the locale, so their order of steps and their cleanup matter.
 */
#include "formfixture.h"
#include "messages.h"
#include "openfile.h"

#include <QProcess>
#include <QScreen>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

// A quoted line's error report, as the box and standard error show it.
QString reportOf(const QString& line)
{
    // The fixed line number 6 is what puts "Строка 6" at the head of the expected texts in the
    // quoting rows.
    return TestError::scoreNotADigit(quoteLine(u"/t/test.txt"_s, 6, line)).description();
}

QString repeated(QChar character, qsizetype count)
{
    // QString's fill constructor takes the count first, the reverse of this helper's own order.
    return QString(count, character);
}

// Creates a file in the working folder by its name's bytes.
bool writeFile(const QByteArray& name, const QByteArray& bytes)
{
    // A relative name lands in the current working folder, so callers change folder first. An
    // existing file of that name is emptied, not appended to.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    // A short write counts as a failure, as does -1. The size is cast to the signed type that
    // write() returns so that -1 compares as a negative number.
    const bool written =
        ::write(descriptor, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    // close() stands first so that it runs even after a failed write; the other way round, &&
    // would skip it and leak the descriptor.
    return ::close(descriptor) == 0 && written;
}

// "Пример" in Windows-1251: a folder name that is not valid UTF-8.
const QByteArray Windows1251Folder = "\xCF\xF0\xE8\xEC\xE5\xF0";

} // namespace

// Qt Test runs the slots in the order declared here and calls a test's _data slot before it to
// fill the rows it fetches. The pairing is by name alone, so both must be renamed together.
class ErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void unfinishedBlockAgreesWithItsNoun_data();
    void unfinishedBlockAgreesWithItsNoun();
    void boxNamesTheSlip_data();
    void boxNamesTheSlip();
    void quotedLineIsShownExactlyAndSafely_data();
    void quotedLineIsShownExactlyAndSafely();
    void longLineGivesANormalBox();

    void testFileIsFound_data();
    void testFileIsFound();
    void folderNamedInWindows1251();

private:
    QTemporaryDir m_folder;
};

// The rows end the file one step later each time: after the title, inside the introduction, after
// its dot line, inside the question text, after that text's dot line and inside an answer. The
// expected wording changes gender with the Russian noun: "закончено" for "вступление", "закончен"
// for "текст" and "ответ".
void ErrorsTest::unfinishedBlockAgreesWithItsNoun_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("explanation"); // how it starts

    QTest::newRow("no introduction: neuter")
        << QByteArray("T\r\n") << u"Файл закончился, а здесь ожидалось вступление. Оно должно"_s;
    QTest::newRow("unfinished introduction: neuter")
        << QByteArray("T\r\nx\r\n")
        << u"Вступление, которое начинается в этой строке, не закончено: "_s;
    QTest::newRow("no question text: masculine, and no question at all")
        << QByteArray("T\r\n.\r\n")
        << u"Файл закончился, а здесь ожидался текст вопроса: в тесте нет ни одного вопроса "
           "после вступления."_s;
    QTest::newRow("unfinished question text: masculine")
        << QByteArray("T\r\n.\r\nq\r\n")
        << u"Текст вопроса, который начинается в этой строке, не закончен: "_s;
    QTest::newRow("no answer: the question named")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n")
        << u"У вопроса, который начинается в этой строке, нет ни одного ответа"_s;
    QTest::newRow("unfinished answer: masculine")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n")
        << u"Ответ, который начинается в этой строке, не закончен: "_s;
}

void ErrorsTest::unfinishedBlockAgreesWithItsNoun()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, explanation);
    FormFixture form(bytes);
    // Some rows have already failed when the fixture is built, the others only when the first
    // question is read, so begin() is called just for the latter.
    if (!form.error())
        form.begin();
    QVERIFY(form.error());
    QCOMPARE(form.error()->kind(), TestError::Kind::InputPastEnd);
    // Only the opening is compared, so the advice that follows it can be reworded without touching
    // the rows.
    QVERIFY2(form.error()->explanation().startsWith(explanation),
             qPrintable(form.error()->explanation()));
}

void ErrorsTest::boxNamesTheSlip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");        // as the box names it, with its quote
    QTest::addColumn<QString>("explanation"); // a part of it

    QTest::newRow("the last question's dot line missing")
        << QByteArray("T\r\n.\r\nq\r\na\r\n,1\r\nb\r\n.0\r\n") << u"Строка 3: «q»"_s
        << u"пропущена строка с точкой, потому что строка 5 («,1») похожа на конец ответа"_s;
    // A line ends a block only if the dot is its first character, so " ." is taken as more
    // question text.
    QTest::newRow("a question's dot line after a space")
        << QByteArray("T\r\n.\r\nq\r\n .\r\na\r\n.1\r\n") << u"Строка 3: «q»"_s
        << u"Похоже, причина в строке 4 (« .»): перед «.» стоит пробел"_s;
    QTest::newRow("a question's last answer ended with a comma")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\na\r\n,1\r\nb\r\n,0\r\nq2\r\n.\r\nc\r\n.1\r\n")
        << u"Строка 10: «.»"_s
        << u"последний ответ вопроса 1 кончается в строке 8: эта строка должна начинаться с "
           "точки"_s;
    // The question has no text line to quote, so the dot line that ends its empty text stands in
    // for it.
    QTest::newRow("a question with no text and no answer: its dot line quoted")
        << QByteArray("T\r\n.\r\n.x\r\n") << u"Строка 3: «.x»"_s
        << u"нет ни одного ответа: файл закончился сразу после строки с точкой, которой "
           "кончается его текст. Допишите после неё ответы вопроса."_s;
    // The first question is complete and its text is the longer one. Quoting it, or leftovers of
    // it, in place of "q2" would fail this row.
    QTest::newRow("a short question after a long one: its own line quoted")
        << QByteArray("T\r\n.\r\na longer first question\r\n.\r\na\r\n.1\r\nq2\r\n.\r\n")
        << u"Строка 7: «q2»"_s << u"Если это ещё ответы вопроса 1, начните строку 6"_s;
    QTest::newRow("an unfinished answer: its line quoted")
        << QByteArray("T\r\n.\r\nq\r\n.\r\nan answer\r\n") << u"Строка 5: «an answer»"_s
        << u"Ответ, который начинается в этой строке, не закончен"_s;
}

// The error that stops the test, as its box shows it, names the slip.
void ErrorsTest::boxNamesTheSlip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(QString, explanation);
    FormFixture form(bytes);
    if (!form.error()) {
        form.begin();
        form.playToTheEnd(&FormFixture::firstShownAnswer);
    }
    QVERIFY(form.error());
    const QString description = form.error()->description();
    // The line breaks on both sides demand that the quote fills a line of its own, so a short «q»
    // cannot match inside other text.
    QVERIFY2(description.contains(u'\n' + line + u'\n'), qPrintable(description));
    QVERIFY2(form.error()->explanation().contains(explanation), qPrintable(description));
}

void ErrorsTest::quotedLineIsShownExactlyAndSafely_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain line: quoted whole, nothing added") << u",x"_s << u"Строка 6: «,x»\n"_s;
    // The _s literal carries its length, so the text goes on after the embedded NUL instead of
    // ending there.
    QTest::newRow("NUL: its picture, the line goes on")
        << u",a\0b"_s << u"Строка 6: «,a\u2400b»\n"_s;
    // A C0 control is shown as the character at U+2400 plus its code: tab 0x09 gives U+2409,
    // carriage return 0x0D gives U+240D. DEL has its own picture, U+2421, and a C1 control has
    // none, so its code is spelled out.
    QTest::newRow("tab, carriage return, DEL and a C1 control: visible")
        << u",\t\r\x7f\x98"_s << u"Строка 6: «,\u2409\u240D\u2421[U+0098]»\n"_s;
    QTest::newRow("unit separator, the last C0 control: its picture")
        << u",a\x1f"_s << u"Строка 6: «,a\u241F»\n"_s;
    QTest::newRow("line separator: no break in the message")
        << u",a\u2028b"_s << u"Строка 6: «,a[U+2028]b»\n"_s;
    // U+2068 and U+2069 open and close an isolate. They stand inside the quotation marks, so the
    // override cannot reorder the closing mark or the text after it. The plain row shows that they
    // are not added without need.
    QTest::newRow("right-to-left override: isolated inside the quote")
        << u",\u202Eabc"_s << u"Строка 6: «\u2068,\u202Eabc\u2069»\n"_s;
    QTest::newRow("Hebrew letters: isolated")
        << u",\u05D0\u05D1"_s << u"Строка 6: «\u2068,\u05D0\u05D1\u2069»\n"_s;
    // Two closing marks are needed: the first ends the isolate that the line opened with U+2067,
    // the second ends the one put around the line.
    QTest::newRow("an isolate left open: closed before the quote ends")
        << u",\u2067abc"_s << u"Строка 6: «\u2068,\u2067abc\u2069\u2069»\n"_s;
    // Left as it is, the stray U+2069 would end the surrounding isolate early and let the override
    // after it act on the rest of the message.
    QTest::newRow("an end of isolate without a start: shown, not obeyed")
        << u",\u2069\u202E"_s << u"Строка 6: «\u2068,[U+2069]\u202E\u2069»\n"_s;
    // A long line is cut, with its length, whose noun agrees with the number
    // as Russian has it.
    const auto cutAt200 = [](const QString& length) {
        // The 200 characters shown are the comma and 199 of the x's; the ellipsis comes on top.
        return u"Строка 6 (в ней "_s + length + u", показаны первые 200): «,"_s +
               repeated(u'x', 199) + u"…»\n"_s;
    };
    QTest::newRow("201 characters: cut with its length")
        << u',' + repeated(u'x', 200) << cutAt200(u"201 символ"_s);
    QTest::newRow("202 characters: few")
        << u',' + repeated(u'x', 201) << cutAt200(u"202 символа"_s);
    // 212 ends in 2 like 202, yet takes "символов", because 12 to 14 are exceptions to the rule of
    // the last digit. The row with 214 checks the same for 4.
    QTest::newRow("212 characters: many")
        << u',' + repeated(u'x', 211) << cutAt200(u"212 символов"_s);
    QTest::newRow("214 characters: many")
        << u',' + repeated(u'x', 213) << cutAt200(u"214 символов"_s);
    // The emoji takes two UTF-16 units, at indexes 199 and 200, so a cut at 200 would keep half of
    // it. The cut moves back to 199, and the length is 199 + 2 + 4 = 205.
    QTest::newRow("surrogate pair at the cut: never split")
        << repeated(u'x', 199) + u"\U0001F600tail"_s
        << u"Строка 6 (в ней 205 символов, показаны первые 199): «"_s + repeated(u'x', 199) +
               u"…»\n"_s;
}

void ErrorsTest::quotedLineIsShownExactlyAndSafely()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    const QString report = reportOf(line);
    QVERIFY2(report.contains(shown), qPrintable(report));
    QVERIFY(!report.contains(QChar(0)));
    // qstrlen() counts up to the first zero byte, so the two sizes agree only if the UTF-8 text
    // holds none.
    QVERIFY2(report.toUtf8().size() == qsizetype(qstrlen(report.toUtf8().constData())),
             "the standard-error text would stop at a NUL");
}

void ErrorsTest::longLineGivesANormalBox()
{
    // With the comma in front the line has 10485760 + 1 = 10485761 characters, which ends in 1 and
    // takes the singular "символ".
    constexpr qsizetype Length = 10 * 1024 * 1024;
    FormFixture form("T\r\n.\r\nq\r\n.\r\na\r\n," + QByteArray(Length, 'x'));
    QVERIFY(!form.error());
    form.begin();
    QVERIFY(form.error());
    QCOMPARE(form.error()->kind(), TestError::Kind::TypeMismatch);
    QCOMPARE(form.error()->location().lineNumber, 6);
    // The error keeps only the start of the line, not its ten megabytes, while the report can
    // still name the full length.
    QCOMPARE(form.error()->location().line->size(), QuotedLength);

    const QString report = form.error()->description();
    QVERIFY2(report.size() < 1000, qPrintable(report.left(1000)));
    QVERIFY2(report.contains(u"в ней 10485761 символ, показаны первые 200"_s),
             qPrintable(report.left(1000)));

    QSize boxSize;
    QRect screen;
    // Queued before showError(), because that call returns only once the box is closed. The timer
    // fires in the box's own event loop, measures it and accepts it; the captured locals are still
    // alive then.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxSize = box->frameGeometry().size();
            screen = box->screen()->availableGeometry();
            box->accept();
        }
    });
    showError(form.error()->name(), report);
    // A default QSize is invalid, so this fails if the timer found no message box.
    QVERIFY(boxSize.isValid());
    QVERIFY2(boxSize.width() <= screen.width() && boxSize.height() <= screen.height(),
             qPrintable(u"%1×%2"_s.arg(boxSize.width()).arg(boxSize.height())));
}

// For a row that must fail, "opened" holds the text that errorOutcome() gives for the error in
// place of a title.
void ErrorsTest::testFileIsFound_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QString>("opened"); // the title read, or the error
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<QString>("explanation");

    QTest::newRow("test.txt") << QByteArrayList{"test.txt"} << u"test.txt"_s << u"test.txt"_s
                              << QString();
    QTest::newRow("TEST.TXT alone: read")
        << QByteArrayList{"TEST.TXT"} << u"TEST.TXT"_s << u"TEST.TXT"_s << QString();
    QTest::newRow("Test.txt alone: read")
        << QByteArrayList{"Test.txt", "other.txt"} << u"Test.txt"_s << u"Test.txt"_s << QString();
    QTest::newRow("test.txt beside a case variant: test.txt read")
        << QByteArrayList{"TEST.TXT", "test.txt"} << u"test.txt"_s << u"test.txt"_s << QString();
    // The files are created in the reverse of the order expected in the message, so the names have
    // to be sorted and not listed as the folder returns them.
    QTest::newRow("two case variants: not found, both named")
        << QByteArrayList{"Test.txt", "TEST.TXT"} << u"error:FileNotFound@0"_s << u"test.txt"_s
        << u"только заглавными и строчными буквами: «TEST.TXT», «Test.txt». Непонятно, какой "
           "из них тест: оставьте только один."_s;
    // The names are longer, shorter and different in one character; "tEst_txt" would match if the
    // dot were taken as a wildcard.
    QTest::newRow("a name that differs beyond case: not found")
        << QByteArrayList{"test.txt.bak", "TEST.TX", "tEst_txt"} << u"error:FileNotFound@0"_s
        << u"test.txt"_s << u"нет файла «test.txt»"_s;
    QTest::newRow("no test.txt: the menu entry's folder named")
        << QByteArrayList{"other.txt"} << u"error:FileNotFound@0"_s << u"test.txt"_s
        << u"проверьте в её пункте меню строку Path= (в Windows — поле «Рабочая папка» в "
           "свойствах ярлыка)."_s;
    QTest::newRow("broken link: named as one")
        << QByteArrayList{"test.txt->missing.txt"} << u"error:FileNotFound@0"_s << u"test.txt"_s
        << u"ссылка на файл, которого нет"_s;
    QTest::newRow("looping link: named as one")
        << QByteArrayList{"test.txt->loop.txt", "loop.txt->test.txt"} << u"error:FileUnreadable@0"_s
        << u"test.txt"_s << u"по кругу"_s;
    // The title comes from the link's target, but the path shown stays the name that was asked
    // for.
    QTest::newRow("link to a file: read") << QByteArrayList{"real.txt", "test.txt->real.txt"}
                                          << u"real.txt"_s << u"test.txt"_s << QString();
    QTest::newRow("folder: named as one")
        << QByteArrayList{"test.txt/"} << u"error:FileUnreadable@0"_s << u"test.txt"_s
        << u"«test.txt» здесь — папка"_s;
    // Opening a pipe to read normally waits for a writer. There is none here, so a plain open
    // would hang the test.
    QTest::newRow("named pipe: refused at once")
        << QByteArrayList{"test.txt|"} << u"error:FileUnreadable@0"_s << u"test.txt"_s
        << u"не обычный файл"_s;
}

// Each entry of files is a file holding its own name as the title, a folder
// ("name/"), a named pipe ("name|") or a symbolic link ("name->target").
void ErrorsTest::testFileIsFound()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QString, opened);
    QFETCH(QString, shownPath);
    QFETCH(QString, explanation);

    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));
    for (const QByteArray& entry : files) {
        if (entry.endsWith('/')) {
            QCOMPARE(::mkdir(entry.chopped(1).constData(), 0755), 0);
        } else if (entry.endsWith('|')) {
            QCOMPARE(::mkfifo(entry.chopped(1).constData(), 0644), 0);
        } else if (const qsizetype arrow = entry.indexOf("->"); arrow > 0) {
            // symlink() takes the target first. For "test.txt->real.txt" the arrow is at 8, so the
            // name is the first 8 bytes and the target starts at 10. The target need not exist,
            // which the broken and looping rows rely on.
            QCOMPARE(::symlink(entry.mid(arrow + 2).constData(), entry.left(arrow).constData()), 0);
        } else {
            QVERIFY(writeFile(entry, entry + "\r\n.\r\n"));
        }
    }

    const QString path = workingFolderText() + u"/test.txt"_s;
    const QString expectedPath = workingFolderText() + u'/' + shownPath;
    TestReader reader;
    try {
        reader.open(path);
        // If a row that expects an error opens its file after all, the title differs from the
        // "error:" text and the test fails here.
        QCOMPARE(reader.readTitle(), opened);
        QCOMPARE(reader.location().path, expectedPath);
    } catch (const TestError& error) {
        QCOMPARE(errorOutcome(error), opened);
        QCOMPARE(error.location().path, expectedPath);
        QVERIFY2(error.description().contains(explanation), qPrintable(error.description()));
        // The system's own English error texts must not reach the user.
        QVERIFY2(!error.description().contains(u"denied"_s, Qt::CaseInsensitive) &&
                     !error.description().contains(u"No such"_s),
                 qPrintable(error.description()));
    }
    // Leaves the folder before its destructor removes it; otherwise the process would stay in a
    // folder that no longer exists.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

// A folder named with bytes that are not UTF-8 holds its test as any other
// folder does, and is shown as the locale would show it.
void ErrorsTest::folderNamedInWindows1251()
{
    QTemporaryDir parent;
    const QByteArray parentBytes = QFile::encodeName(parent.path());
    const QByteArray folderBytes = parentBytes + '/' + Windows1251Folder;
    QCOMPARE(::mkdir(folderBytes.constData(), 0755), 0);
    // The plain system call takes the bytes as they are; QDir::setCurrent() would need them as a
    // QString first.
    QCOMPARE(::chdir(folderBytes.constData()), 0);
    QVERIFY(writeFile("test.txt", "\xD2\xE5\xF1\xF2\r\n.\r\n")); // "Тест"

    const QString utf8Shown = workingFolderText();
    // The bytes do not form valid UTF-8, so each is shown as a backslash, an x and two hex digits.
    QCOMPARE(utf8Shown, parent.path() + u"/\\xCF\\xF0\\xE8\\xEC\\xE5\\xF0"_s);
    TestReader reader;
    // The escaped text goes back in as a path and must still lead to the folder, though no folder
    // has that literal name.
    reader.open(utf8Shown + u"/test.txt"_s);
    QCOMPARE(reader.readTitle(), u"Тест"_s);
    reader.close();

    // In a Windows-1251 locale the system shows the name as the word it is.
    QTemporaryDir locales;
    // Builds the locale in a temporary folder, so it need not be installed. It does need the
    // localedef tool with its ru_RU and CP1251 sources; a nonzero exit code fails the test.
    QCOMPARE(QProcess::execute(u"localedef"_s, {u"-i"_s, u"ru_RU"_s, u"-f"_s, u"CP1251"_s,
                                                locales.filePath(u"ru_RU.CP1251"_s)}),
             0);
    // Must come before setlocale(), which looks in LOCPATH for the locale just built.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    QVERIFY(std::setlocale(LC_ALL, "ru_RU.CP1251"));
    const QString localeShown = workingFolderText();
    // The locale and the variable are reset before the comparison, because a failed QCOMPARE
    // returns at once and would leave them changed for what runs later.
    std::setlocale(LC_ALL, "");
    qunsetenv("LOCPATH");
    QCOMPARE(localeShown, parent.path() + u"/Пример"_s);

    QVERIFY(::unlink("test.txt") == 0);
    try {
        reader.open(utf8Shown + u"/test.txt"_s);
        QFAIL("a removed file opened");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileNotFound);
        QVERIFY2(error.description().contains(u"\\xCF\\xF0\\xE8\\xEC\\xE5\\xF0/test.txt"_s),
                 qPrintable(error.description()));
    }
    // Moves out of the folder before removing it. rmdir() takes only an empty folder, so it also
    // relies on the unlink() above.
    QCOMPARE(::chdir("/"), 0);
    QCOMPARE(::rmdir(folderBytes.constData()), 0);
}

QTEST_MAIN(ErrorsTest)
#include "tst_errors.moc"
