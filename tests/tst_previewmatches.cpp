#include "design.h"
#include "questionplan.h"
#include "testfiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// The preview's screens against the real program: each sample test, and a
// test whose screens have what the page notes, is drawn
// by testcheck --preview, then taken to its results by the program itself in
// a real window on an X server, answered as the preview answered it, and the
// window as the server holds it must equal the preview's image of every
// screen on the way. With the environment variable SCREENSHOT_DIR set, a
// capture that differs is saved there beside the image it differs from.
class PreviewMatchesTest : public QObject {
    Q_OBJECT

private slots:
    void screensEqualTheProgram_data();
    void screensEqualTheProgram();
};

namespace {

using namespace std::chrono_literals;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

QImage captured(WId window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
        QImage::Format_RGB32);
}

qsizetype differingPixels(const QImage& first, const QImage& second)
{
    if (first.size() != second.size())
        return first.width() * first.height();
    qsizetype differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
    }
    return differing;
}

// Waits until the window shows the image; a busy machine may take long to
// paint it. Fails naming how many pixels still differ.
void expectScreen(WId window, const QString& imagePath)
{
    const QImage expected = QImage(imagePath).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(imagePath));
    QImage shown;
    QDeadlineTimer deadline(60s);
    do {
        shown = captured(window);
        if (differingPixels(shown, expected) == 0)
            return;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    if (const QString folder = qEnvironmentVariable("SCREENSHOT_DIR"); !folder.isEmpty())
        shown.save(QDir(folder).filePath(QFileInfo(imagePath).completeBaseName() +
                                         QStringLiteral("-program.png")));
    QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ from the program's window")
                         .arg(imagePath)
                         .arg(differingPixels(shown, expected))));
}

// The program's window, once it is shown.
WId windowOf(qint64 pid)
{
    QDeadlineTimer deadline(5min);
    do {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--pid"), QString::number(pid)});
        if (!found.isEmpty())
            return WId(found.section(u'\n', 0, 0).toULongLong());
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return 0;
}

// A click as a student makes it with the mouse, which then leaves the
// window, so that no control shows the pointer over it.
void click(WId window, QPoint centre)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
             QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"),
             QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("0"),
             QStringLiteral("0")});
}

// Where the page says a screen's answer stands.
QPoint answerOnPage(const QString& page, const QString& screen, int answer)
{
    const qsizetype map = page.indexOf(QStringLiteral("<map name=\"%1\">").arg(screen));
    const QRegularExpression area(
        QStringLiteral("<area shape=\"rect\" coords=\"(\\d+),(\\d+),(\\d+),(\\d+)\"[^>]*"
                       "data-answer=\"%1\">")
            .arg(answer));
    const QRegularExpressionMatch found = area.match(page, map);
    if (map < 0 || !found.hasMatch())
        return {};
    return QRect(QPoint(found.captured(1).toInt(), found.captured(2).toInt()),
                 QPoint(found.captured(3).toInt() - 1, found.captured(4).toInt() - 1))
        .center();
}

// A test whose first question's second answer stands over its long text and
// whose second question's long answers run past the visible part, so that
// it scrolls.
QByteArray notedTest()
{
    const QString words = QStringLiteral("слово ").repeated(20).trimmed();
    const QString text =
        QStringLiteral("Заметки\r\nВступление.\r\n.\r\n") + QStringLiteral("слово ").repeated(70) +
        QStringLiteral("\r\n.\r\n,0\r\nвторой\r\n,1\r\nтретий\r\n.0\r\n") +
        QStringLiteral("Вопрос\r\n.\r\n") + words + QStringLiteral("\r\n,1\r\n") + words +
        QStringLiteral("\r\n,0\r\n") + words + QStringLiteral("\r\n,0\r\n") + words +
        QStringLiteral("\r\n.0\r\n") + QStringLiteral("Короткий\r\n.\r\nа\r\n,0\r\nб\r\n.1\r\n");
    return QStringEncoder("windows-1251").encode(text);
}

} // namespace

Q_DECLARE_METATYPE(Variant)

void PreviewMatchesTest::screensEqualTheProgram_data()
{
    QTest::addColumn<QString>("topic"); // a sample test's, or none for the noted test
    QTest::addColumn<QString>("program");
    QTest::addColumn<Variant>("look");

    for (const char* topic : {"review", "amines", "alcohols", "hydrocarbons", ""}) {
        const QString name = *topic ? QString::fromLatin1(topic) : QStringLiteral("noted test");
        QTest::addRow("%s, yellow", qPrintable(name))
            << QString::fromLatin1(topic) << QStringLiteral(PROGRAM_A) << Variant::A;
        QTest::addRow("%s, green", qPrintable(name))
            << QString::fromLatin1(topic) << QStringLiteral(PROGRAM_B) << Variant::B;
    }
}

void PreviewMatchesTest::screensEqualTheProgram()
{
    QFETCH(QString, topic);
    QFETCH(QString, program);
    QFETCH(Variant, look);

    const TestFolder noted(notedTest());
    const QString test =
        topic.isEmpty() ? noted.folder() : QStringLiteral(EXAMPLES_DIR "/") + topic;
    const QTemporaryDir pages;
    run(QStringLiteral(TESTCHECK),
        {QStringLiteral("--brief"), QStringLiteral("--preview"), pages.path(),
         QStringLiteral("--look"), QFileInfo(program).fileName(), test});
    const QDir page(QDir(pages.path()).filePath(QDir(test).dirName()));
    const QString prefix =
        look == Variant::A ? QStringLiteral("yellow-") : QStringLiteral("green-");
    const QuestionPlan plan = planQuestions(test + QStringLiteral("/test.txt"));
    QVERIFY(plan.readToEnd);

    QProcess student;
    student.setWorkingDirectory(test);
    student.start(program, {});
    QVERIFY(student.waitForStarted());
    const WId window = windowOf(student.processId());
    QVERIFY(window != 0);
    // A window manager would make the new window the active one, with the
    // main button's focus showing.
    xdotool({QStringLiteral("windowfocus"), QString::number(window)});

    QFile pageFile(page.filePath(QStringLiteral("index.html")));
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    const QString pageText = QString::fromUtf8(pageFile.readAll());
    const QPoint mainButton = designOf(look).commands[0].geometry.center();

    expectScreen(window, page.filePath(prefix + QStringLiteral("intro.png")));
    click(window, mainButton);
    for (int question = 1; question <= plan.questions.size(); ++question) {
        const QString screen = prefix + QStringLiteral("q%1").arg(question, 3, 10, QChar(u'0'));
        expectScreen(window, page.filePath(screen + QStringLiteral(".png")));
        if (QTest::currentTestFailed())
            break;
        const QPoint answer = answerOnPage(pageText, screen, *plan.bestChoice(question));
        QVERIFY(!answer.isNull());
        click(window, answer);
        click(window, mainButton);
    }
    if (!QTest::currentTestFailed())
        expectScreen(window, page.filePath(prefix + QStringLiteral("results.png")));
    student.kill();
    student.waitForFinished();
}

QTEST_MAIN(PreviewMatchesTest)
#include "tst_previewmatches.moc"
