/*
 * Builds small tests as windows-1251 bytes, has them walked and drawn, and compares the screens,
 * notes, error boxes and HTML pages with expected values. The first cases call planQuestions and
 * walkScreens directly through walkBothLooks and read the resulting Walk objects. The next ones go
 * through previewArgument and read the page written to disk, and the last ones start the testcheck
 * program as a process and check its exit code, output and files. Tests and pages lie in temporary
 * folders, so an object that owns a folder has to outlive the checks that read from it.
 */
#include "preview.h"
#include "questionplan.h"
#include "screenwalk.h"
#include "testerror.h"
#include "testfiles.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

// The preview of a test drawn by the window's own code on the offscreen
// platform: which screens a walk draws and what it notes on them, the error
// box where a program stops, and the page that holds them.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the suffix _data first and then runs the slot without it once
    // for each row, so the two names have to stay matched.
    void notesWhatStudentsCannotSee_data();
    void notesWhatStudentsCannotSee();
    void endsAtErrorBox_data();
    void endsAtErrorBox();
    void pageHoldsScreensAndFindingsInOrder();
    void pageOfLongTestHoldsFirstQuestions();
    void replacesOnlyItsOwnPage();
    void commandLine_data();
    void commandLine();
    void openShowsPageInBrowser();
    void folderRelativeToWorkingFolder();
};

namespace {

QByteArray cp1251(const QString& text)
{
    return QStringEncoder("windows-1251").encode(text);
}

// A test of the given questions, each a text and its answers ("" for an
// answer without a text line), every answer but the first worth 0.
QByteArray test(const QList<std::pair<QString, QStringList>>& questions)
{
    QString text = QStringLiteral("Проба\r\nВступление.\r\n.\r\n");
    for (const auto& [question, answers] : questions) {
        text += question + QStringLiteral("\r\n.\r\n");
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (!answers[i].isEmpty())
                text += answers[i] + QStringLiteral("\r\n");
            // A comma before the score says that another answer follows, and a dot closes the
            // question: answers "а" and "б" become "а", ",1", "б", ".0", while a single answer
            // gets ".1". An answer without text leaves only this score line.
            text += (i + 1 == answers.size() ? u'.' : u',') + QString::number(i == 0 ? 1 : 0) +
                    QStringLiteral("\r\n");
        }
    }
    return cp1251(text);
}

QString words(int count)
{
    return QStringLiteral("слово ").repeated(count).trimmed();
}

QString kindName(Screen::Kind kind)
{
    // There is no default label, so a compiler that checks switches over enums can point at a kind
    // left out here. Such a kind would otherwise show up in a sequence as an empty word.
    switch (kind) {
    case Screen::Kind::Intro:
        return QStringLiteral("intro");
    case Screen::Kind::Question:
        return QStringLiteral("q");
    case Screen::Kind::Results:
        return QStringLiteral("results");
    case Screen::Kind::Error:
        return QStringLiteral("error");
    }
    return {};
}

// The screens in order: "intro q1 q2 results".
QString sequence(const Walk& walk)
{
    // Only questions carry a number, counted from 1, so a skipped, repeated or misplaced question
    // changes the string.
    QStringList shown;
    for (const Screen& screen : walk.screens)
        shown << kindName(screen.kind) + (screen.kind == Screen::Kind::Question
                                              ? QString::number(screen.question)
                                              : QString());
    return shown.join(u' ');
}

// Keeps the walks together with the folder their image names refer to. The folder is deleted with
// this object, so images have to be loaded while it is still held.
struct Walked {
    QTemporaryDir images;
    QList<Walk> walks; // the yellow look's, then the green one's
};

std::unique_ptr<Walked> walkBothLooks(const TestFolder& test)
{
    auto walked = std::make_unique<Walked>();
    // The plan is made once and shared by both walks, so a difference between the looks cannot
    // come from a different plan.
    const QuestionPlan plan = planQuestions(test.path());
    // Both looks draw into the same folder, and the prefix keeps their files apart, as in
    // yellow-q001.png and green-q001.png.
    for (const Look& look : allLooks())
        walked->walks << walkScreens(test.folder(), look.variant, look.prefix,
                                     QDir(walked->images.path()), plan);
    return walked;
}

QString readPage(const QString& path)
{
    QFile page(path);
    // A page that cannot be opened gives an empty string, which then fails the caller's check for
    // expected text.
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

} // namespace

void PreviewTest::notesWhatStudentsCannotSee_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each entry is only the beginning of a note, but the number and order of the notes have to
    // match exactly.
    QTest::addColumn<QStringList>("notes"); // on question 1's screen, in both looks

    QTest::newRow("plain question: no note")
        << test({{QStringLiteral("Два плюс два"), {"четыре", "пять"}}}) << QStringList();
    // Answers keep their numbers from the file: the empty one is answer 2, and "пять" after it is
    // still answer 3, which gets no note.
    QTest::newRow("answer without text: not shown")
        << test({{QStringLiteral("Два плюс два"), {"четыре", "", "пять"}}})
        << QStringList{QStringLiteral("Ответ 2 не показан: у него нет текста")};
    // The second answer is stacked under the first's design place, which the
    // long text reaches past.
    QTest::newRow("first answer without text: the second over the question's text")
        << test({{words(70), {"", "второй", "третий"}}})
        << QStringList{QStringLiteral("Ответ 1 не показан: у него нет текста"),
                       QStringLiteral("Ответ 2 стоит поверх текста вопроса"),
                       QStringLiteral("Ответ 3 стоит поверх текста вопроса")};
    // 160 words push both answers below the visible part, so they are "не виден". The next row has
    // an answer that is partly visible and is reported as "виден не весь" instead.
    QTest::newRow("long question: answers out of sight, the question scrolls")
        << test({{words(160), {"первый", "второй"}}})
        << QStringList{QStringLiteral("Ответ 1 не виден, пока вопрос не прокрутят вниз"),
                       QStringLiteral("Ответ 2 не виден, пока вопрос не прокрутят вниз"),
                       QStringLiteral("Вопрос не помещается в окне")};
    QTest::newRow("long answers: the last one cut by the visible part's edge")
        << test({{QStringLiteral("Вопрос"), {words(20), words(20), words(20), words(20)}}})
        << QStringList{QStringLiteral("Ответ 4 виден не весь"),
                       QStringLiteral("Вопрос не помещается в окне")};
    // Besides a note for each of the two answers, a third one sums up that nothing can be chosen.
    // The walk then ends at this question, without a results screen.
    QTest::newRow("no answer with text: the test cannot go on")
        << test({{QStringLiteral("Вопрос"), {"", ""}}})
        << QStringList{QStringLiteral("Ответ 1 не показан: у него нет текста"),
                       QStringLiteral("Ответ 2 не показан: у него нет текста"),
                       QStringLiteral("Ни один ответ не показан")};
}

void PreviewTest::notesWhatStudentsCannotSee()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, notes);

    const TestFolder folder(bytes);
    const std::unique_ptr<Walked> walked = walkBothLooks(folder);
    for (const Walk& walk : walked->walks) {
        // Screen 0 is the introduction and screen 1 is question 1, so the size is checked before
        // indexing.
        QCOMPARE_GE(walk.screens.size(), 2);
        const Screen& question = walk.screens[1];
        QCOMPARE(question.kind, Screen::Kind::Question);
        // The sizes are compared before the loop below, which indexes both lists by the same i. On
        // a failure the actual notes are printed.
        QVERIFY2(question.notes.size() == notes.size(), qPrintable(question.notes.join(u'\n')));
        for (qsizetype i = 0; i < notes.size(); ++i)
            QVERIFY2(question.notes[i].startsWith(notes[i]), qPrintable(question.notes[i]));
        // The expected notes also decide the rest: "не помещается" among them means that the
        // screen must have a second image with the whole question, and its absence means that
        // wholeImage must be empty.
        const bool scrolls = std::ranges::any_of(
            notes, [](const QString& note) { return note.contains(u"не помещается"); });
        QCOMPARE(!question.wholeImage.isEmpty(), scrolls);
        const bool stuck = std::ranges::any_of(
            notes, [](const QString& note) { return note.startsWith(u"Ни один"); });
        QCOMPARE(sequence(walk),
                 stuck ? QStringLiteral("intro q1") : QStringLiteral("intro q1 results"));
        const QImage image(QDir(walked->images.path()).filePath(question.image));
        // The ordinary image keeps the window's size even for a question that scrolls, since the
        // full length goes to wholeImage.
        QCOMPARE(image.size(), WindowSize);
    }
}

void PreviewTest::endsAtErrorBox_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("screens");
    QTest::addColumn<QString>("error");
    // A line of 0 means that the row expects no particular line, and the comparison is left out.
    QTest::addColumn<int>("line");

    QTest::newRow("fifth answer in question 2")
        << test({{QStringLiteral("Первый"), {"а", "б"}},
                 {QStringLiteral("Второй"), {"а", "б", "в", "г", "д"}}})
        << QStringLiteral("intro q1 error")
        << TestError::nameOf(TestError::Kind::SubscriptOutOfRange) << 21;
    // The introduction has no end, so the walk stops before even the intro screen is drawn.
    QTest::newRow("introduction without its dot line")
        << QByteArray("Title\r\nIntroduction\r\n") << QStringLiteral("error")
        << TestError::nameOf(TestError::Kind::InputPastEnd) << 0;
    // The score ",x" is the seventh line. The introduction is already on screen by then, because
    // the error comes only with question 1.
    QTest::newRow("a letter for a score in question 1")
        << QByteArray("T\r\nI\r\n.\r\nQ\r\n.\r\na\r\n,x\r\nb\r\n.0\r\n")
        << QStringLiteral("intro error") << TestError::nameOf(TestError::Kind::TypeMismatch) << 7;
    QTest::newRow("text after the last question")
        << QByteArray("T\r\nI\r\n.\r\nQ\r\n.\r\na\r\n.1\r\nmore\r\n")
        << QStringLiteral("intro q1 error") << TestError::nameOf(TestError::Kind::InputPastEnd)
        << 8;
}

void PreviewTest::endsAtErrorBox()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, screens);
    QFETCH(QString, error);
    QFETCH(int, line);

    const TestFolder folder(bytes);
    const std::unique_ptr<Walked> walked = walkBothLooks(folder);
    for (const Walk& walk : walked->walks) {
        QCOMPARE(sequence(walk), screens);
        const Screen& box = walk.screens.last();
        QCOMPARE(box.caption, error);
        // The box's text repeats the caption as its first line, so the line break is part of the
        // comparison.
        QVERIFY2(box.errorText.startsWith(error + u'\n'), qPrintable(box.errorText));
        if (line > 0)
            QCOMPARE(box.errorLine, line);
        // The box as drawn: its icon, its text and its button.
        const QImage image(QDir(walked->images.path()).filePath(box.image));
        // These are lower bounds, not exact sizes. An image that failed to load has width 0 and
        // fails here too.
        QCOMPARE_GT(image.width(), 150);
        QCOMPARE_GT(image.height(), 80);
    }
}

void PreviewTest::pageHoldsScreensAndFindingsInOrder()
{
    // Question 2's answers all score 0, question 3's answer 2 has no text.
    const TestFolder folder(cp1251(QStringLiteral("Проба <&> [*]\r\nВступление.\r\n.\r\n"
                                                  "Первый\r\n.\r\nа\r\n,1\r\nб\r\n.0\r\n"
                                                  "Второй\r\n.\r\nа\r\n,0\r\nб\r\n.0\r\n"
                                                  "Третий\r\n.\r\nа\r\n,1\r\n,0\r\nв\r\n.0\r\n")));
    const QTemporaryDir pages;
    QSet<QString> taken;
    const Preview preview = previewArgument(folder.folder(), pages.path(), allLooks(), taken);
    QCOMPARE(preview.report.warningCount, 2);
    const QString page = readPage(preview.page);
    // The title holds characters that HTML must escape, and "[*]", which Qt treats as the modified
    // mark in a window title and would drop if it were not escaped.
    QVERIFY(page.contains(u"<title>Проба &lt;&amp;&gt; [*] — так тест увидят ученики</title>"));
    // The caption as the title bar shows it.
    QCOMPARE(page.count(u"<div class=\"titlebar\">Проба &lt;&amp;&gt; [*]</div>"), 2);

    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList images;
    for (const QRegularExpressionMatch& match : image.globalMatch(page))
        images << match.captured(1);
    // The page goes screen by screen with yellow before green, not look by look. The three
    // questions, the introduction and the results make 5 screens and so 10 images.
    QCOMPARE(images,
             (QStringList{"yellow-intro.png", "green-intro.png", "yellow-q001.png",
                          "green-q001.png", "yellow-q002.png", "green-q002.png", "yellow-q003.png",
                          "green-q003.png", "yellow-results.png", "green-results.png"}));
    for (const QString& name : std::as_const(images))
        QVERIFY2(QFileInfo::exists(QFileInfo(preview.page).dir().filePath(name)), qPrintable(name));

    // Each finding in the section of the screen its line is on.
    const auto section = [&page](int screen) {
        // Cuts from the section's id to the first closing tag after it, so a finding placed in a
        // neighbouring section does not pass. Here the number in the id equals the question's
        // number, and the results follow question 3 as screen 4.
        const qsizetype start = page.indexOf(QStringLiteral("id=\"screen-%1\"").arg(screen));
        return page.mid(start, page.indexOf(u"</section>", start) - start);
    };
    QVERIFY(section(1).contains(u"Замечаний нет."));
    QVERIFY(section(2).contains(u"строка 10: предупреждение: все ответы вопроса 2"));
    QVERIFY(section(3).contains(u"строка 20: предупреждение: у ответа 2 вопроса 3 нет текста"));
    QVERIFY(section(3).contains(u"Ответ 2 не показан: у него нет текста"));
    QVERIFY(section(4).contains(u"Результат"));
}

void PreviewTest::pageOfLongTestHoldsFirstQuestions()
{
    const TestFolder folder(questions(ShownQuestions + 5));
    const QTemporaryDir pages;
    QSet<QString> taken;
    const Preview preview =
        previewArgument(folder.folder(), pages.path(), {allLooks().first()}, taken);
    const QString page = readPage(preview.page);
    // One look is drawn, so the count is the introduction plus the shown questions, with no
    // results screen: 201 images for a test of 205 questions. The literal 200 in the next two
    // checks has to follow ShownQuestions if that changes.
    QCOMPARE(page.count(u"<img src="), ShownQuestions + 1);
    QVERIFY(page.contains(u"yellow-q200.png"));
    QVERIFY(page.contains(u"Показаны первые 200 вопросов; в тесте их ещё 5"));
}

void PreviewTest::replacesOnlyItsOwnPage()
{
    const TestFolder twoQuestions(questions(2));
    const TestFolder oneQuestion(questions(1));
    const QTemporaryDir pages;
    QDir folder(pages.path());
    const QString name = QDir(twoQuestions.folder()).dirName();
    // The page's folder is made beforehand so that a foreign file, keep.txt, already lies in it
    // when the first page is written. The other file, notes.txt, lies beside that folder.
    folder.mkpath(name);
    for (const QString& other : {QStringLiteral("notes.txt"), name + QStringLiteral("/keep.txt")}) {
        QFile file(folder.filePath(other));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QSet<QString> taken;
    previewArgument(twoQuestions.folder(), pages.path(), allLooks(), taken);
    QVERIFY(QFileInfo::exists(folder.filePath(name + QStringLiteral("/green-q002.png"))));

    // The same folder with a test of one question now.
    QFile::remove(twoQuestions.path());
    // QFile::copy does not overwrite an existing file, so the old test has to be removed first.
    QVERIFY(QFile::copy(oneQuestion.path(), twoQuestions.path()));
    // The second call starts with no names taken, like the first, and is expected to write to the
    // same folder again.
    taken.clear();
    const Preview again = previewArgument(twoQuestions.folder(), pages.path(), allLooks(), taken);
    // The images of question 2 are gone while keep.txt stays, so only files of the earlier page
    // were removed. QDir lists names in sorted order, which the expected list follows.
    QCOMPARE(
        QDir(folder.filePath(name)).entryList(QDir::Files),
        (QStringList{"green-intro.png", "green-q001.png", "green-results.png", "index.html",
                     "keep.txt", "yellow-intro.png", "yellow-q001.png", "yellow-results.png"}));
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("notes.txt"))));
}

void PreviewTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("stderrStart");
    QTest::addColumn<QStringList>("files"); // in the page's folder

    const QStringList green{"green-intro.png", "green-q001.png", "green-results.png", "index.html"};
    QTest::newRow("--look of a green program")
        << QStringList{"--look", "dododi"} << 0 << QString() << green;
    // This row differs in two ways from the one before: the value is joined with "=", and the name
    // is in lower case, while the message in the next row spells it with a capital.
    QTest::newRow("--look by the build's name")
        << QStringList{"--look=zorevoriruri"} << 0 << QString() << green;
    // A wrong call exits with 2 and leaves no page. Listing a folder that does not exist gives an
    // empty list, which equals the expected one.
    QTest::newRow("--look of no program")
        << QStringList{"--look", "word"} << 2
        << QStringLiteral("testcheck: неверный вызов: нет программы «word»; вид окна есть у "
                          "повторение, duruv, dododi, Zorevoriruri.")
        << QStringList();
}

void PreviewTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, stderrStart);
    QFETCH(QStringList, files);

    const TestFolder folder(questions(1));
    const QTemporaryDir pages;
    QProcess testcheck;
    // No test is named on the command line, so testcheck has to find the one in its working
    // folder.
    testcheck.setWorkingDirectory(folder.folder());
    testcheck.start(
        QStringLiteral(TESTCHECK),
        QStringList{QStringLiteral("--brief"), QStringLiteral("--preview"), pages.path()} +
            arguments);
    QVERIFY(testcheck.waitForFinished(120000));
    QCOMPARE(testcheck.exitCode(), exitStatus);
    const QString err = QString::fromUtf8(testcheck.readAllStandardError());
    // Every string starts with the empty string, so a row that expects no error output needs the
    // separate check that nothing was printed.
    QVERIFY2(stderrStart.isEmpty() ? err.isEmpty() : err.startsWith(stderrStart), qPrintable(err));
    const QString page = QDir(pages.path()).filePath(QDir(folder.folder()).dirName());
    QCOMPARE(QDir(page).entryList(QDir::Files), files);
    if (!files.isEmpty())
        QCOMPARE(QString::fromUtf8(testcheck.readAllStandardOutput()),
                 QStringLiteral("Страница: ") + page +
                     QStringLiteral("/index.html\nИтого: файлов "
                                    "1, ошибок 0, "
                                    "предупреждений 0.\n"));
}

// --open without --preview: the page is made in a new temporary folder and
// handed to xdg-open, which is started with the desktop's environment, not
// the offscreen one the drawing used, and without a display.
void PreviewTest::openShowsPageInBrowser()
{
    const TestFolder folder(questions(1));
    const QTemporaryDir stubs;
    const QString opened = QDir(stubs.path()).filePath(QStringLiteral("opened"));
    {
        // The stub is closed at the end of this block, before testcheck runs. Until then its text
        // may still be buffered, and Linux refuses to execute a file that is open for writing.
        QFile stub(QDir(stubs.path()).filePath(QStringLiteral("xdg-open")));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The stub writes its first argument and the platform name on two lines. It writes under
        // another name and renames the file when done, so once "opened" exists it is complete.
        stub.write("#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$QT_QPA_PLATFORM\" >\"$OPENED.part\"\n"
                   "mv \"$OPENED.part\" \"$OPENED\"\n");
        stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The stubs' folder goes first in PATH, so this xdg-open is found before an installed one.
    environment.insert(QStringLiteral("PATH"),
                       stubs.path() + u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("OPENED"), opened);
    // With xcb set and DISPLAY removed, drawing through the inherited platform would fail, so a
    // successful run shows that testcheck draws offscreen by itself. The stub must still be given
    // xcb.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    QProcess testcheck;
    testcheck.setProcessEnvironment(environment);
    testcheck.start(QStringLiteral(TESTCHECK),
                    {QStringLiteral("--brief"), QStringLiteral("--open"), folder.folder()});
    QVERIFY(testcheck.waitForFinished(120000));
    QCOMPARE(testcheck.exitCode(), 0);
    // The exit of testcheck does not mean that the stub has finished, so the file is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(opened), 60000);

    QFile told(opened);
    QVERIFY(told.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(told.readAll()).split(u'\n');
    const QFileInfo page(lines.value(0));
    QDir pages = page.dir();
    pages.cdUp();
    const auto removePages = qScopeGuard([pages]() mutable { pages.removeRecursively(); });
    QCOMPARE(page.fileName(), QStringLiteral("index.html"));
    QVERIFY(page.exists());
    QVERIFY2(pages.dirName().startsWith(u"testcheck-"), qPrintable(pages.path()));
    QCOMPARE(lines.value(1), QStringLiteral("xcb"));
    QVERIFY(QString::fromUtf8(testcheck.readAllStandardOutput())
                .startsWith(QStringLiteral("Страница: ") + page.filePath()));
}

// The walk through a test changes the working folder; the page still goes
// where the command line's relative folder names.
void PreviewTest::folderRelativeToWorkingFolder()
{
    const TestFolder folder(questions(1));
    const QTemporaryDir working;
    QProcess testcheck;
    testcheck.setWorkingDirectory(working.path());
    // "pages" is relative to the process's working folder, while the test is given by the path of
    // its own, different folder.
    testcheck.start(QStringLiteral(TESTCHECK),
                    {QStringLiteral("--brief"), QStringLiteral("--preview"),
                     QStringLiteral("pages"), folder.folder()});
    QVERIFY(testcheck.waitForFinished(120000));
    QCOMPARE(testcheck.exitCode(), 0);
    const QDir page(
        QDir(working.path()).filePath(QStringLiteral("pages/") + QDir(folder.folder()).dirName()));
    QCOMPARE(page.entryList(QDir::Files),
             (QStringList{"green-intro.png", "green-q001.png", "green-results.png", "index.html",
                          "yellow-intro.png", "yellow-q001.png", "yellow-results.png"}));
    // The test's folder still holds nothing but the test, so neither pages nor images were written
    // there during the walk.
    QVERIFY(QDir(folder.folder()).entryList(QDir::Files) == QStringList{"test.txt"});
}

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included below. Without it the
// class has no meta-object code and the program does not link.
QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
