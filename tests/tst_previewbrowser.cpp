#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <optional>

#include <unistd.h>

// The preview's pages in a real browser: Debian's chromium, headless and
// offline, with a profile of the test's own. The page as the browser builds
// it (its DOM) holds every screen in order with its notes and the findings
// beside it; its picture shows every screen's image whole, in that order.
// No browser process is left running.
class PreviewBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void domHoldsScreensFindingsAndNotes();
    void pictureShowsEveryScreen();
    void cleanupTestCase();

private:
    QString preview(const QStringList& tests);
    QByteArray browse(const QStringList& arguments);

    QTemporaryDir m_pages;
    QTemporaryDir m_profile;
    std::unique_ptr<TestFolder> m_broken;
};

namespace {

// A test whose question 2 has an answer without text over a long text, and
// whose question 3 has a fifth answer.
QByteArray brokenTest()
{
    QString text =
        QStringLiteral("Проба\r\nВступление.\r\n.\r\nПервый\r\n.\r\nа\r\n,1\r\nб\r\n.0\r\n");
    text += QStringLiteral("слово ").repeated(70) +
            QStringLiteral("\r\n.\r\n,1\r\nб\r\n,0\r\nв\r\n.0\r\n");
    text +=
        QStringLiteral("Третий\r\n.\r\nа\r\n,1\r\nб\r\n,0\r\nв\r\n,0\r\nг\r\n,0\r\nд\r\n.0\r\n");
    return QStringEncoder("windows-1251").encode(text);
}

// The processes whose command line names folder.
QList<qint64> processesNaming(const QString& folder)
{
    QList<qint64> found;
    const QByteArray name = QFile::encodeName(folder);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isNumber && commandLine.open(QIODevice::ReadOnly) &&
            commandLine.readAll().contains(name))
            found << pid;
    }
    return found;
}

// Where image stands in picture, found by its pixels; none when it is not
// there whole.
std::optional<QPoint> placeOf(const QImage& image, const QImage& picture)
{
    // The row of the image with the most changes of colour: text, which
    // hardly matches elsewhere.
    int signature = 0;
    int mostChanges = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int changes = 0;
        for (int x = 1; x < image.width(); ++x)
            changes += row[x] != row[x - 1];
        if (changes > mostChanges) {
            mostChanges = changes;
            signature = y;
        }
    }
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    for (int y = 0; y + image.height() <= picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y + signature);
        for (int x = 0; x + image.width() <= picture.width(); ++x) {
            if (std::memcmp(line + x * 4, image.constScanLine(signature), rowBytes) != 0)
                continue;
            bool whole = true;
            for (int r = 0; r < image.height() && whole; ++r)
                whole = std::memcmp(picture.constScanLine(y + r) + x * 4, image.constScanLine(r),
                                    rowBytes) == 0;
            if (whole)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

QImage opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void PreviewBrowserTest::initTestCase()
{
    m_broken = std::make_unique<TestFolder>(brokenTest());
}

void PreviewBrowserTest::cleanupTestCase()
{
    const QList<qint64> left = processesNaming(m_profile.path());
    for (const qint64 pid : left)
        ::kill(pid_t(pid), SIGKILL);
    QVERIFY2(left.isEmpty(), "a browser process was left running");
}

// Draws the tests' pages with testcheck; returns its standard output.
QString PreviewBrowserTest::preview(const QStringList& tests)
{
    QProcess testcheck;
    testcheck.start(
        QStringLiteral(TESTCHECK),
        QStringList{QStringLiteral("--brief"), QStringLiteral("--preview"), m_pages.path()} +
            tests);
    testcheck.waitForFinished(120000);
    return QString::fromUtf8(testcheck.readAllStandardOutput());
}

// Runs the browser on a page of the preview and returns what it printed;
// it ends by itself, and is ended by its number if it does not.
QByteArray PreviewBrowserTest::browse(const QStringList& arguments)
{
    QStringList options{QStringLiteral("--headless"),
                        QStringLiteral("--disable-gpu"),
                        QStringLiteral("--disable-background-networking"),
                        QStringLiteral("--disable-component-update"),
                        QStringLiteral("--disable-sync"),
                        QStringLiteral("--no-first-run"),
                        QStringLiteral("--hide-scrollbars"),
                        QStringLiteral("--force-device-scale-factor=1"),
                        QStringLiteral("--user-data-dir=") + m_profile.path()};
    if (::geteuid() == 0)
        options << QStringLiteral("--no-sandbox"); // chromium refuses its sandbox to root
    QProcess browser;
    browser.start(QStringLiteral("chromium"), options + arguments);
    if (!browser.waitForFinished(180000)) {
        ::kill(pid_t(browser.processId()), SIGKILL);
        browser.waitForFinished();
    }
    for (const qint64 pid : processesNaming(m_profile.path()))
        ::kill(pid_t(pid), SIGKILL);
    return browser.readAllStandardOutput();
}

void PreviewBrowserTest::domHoldsScreensFindingsAndNotes()
{
    QVERIFY(preview({m_broken->folder()}).contains(u"Страница: "));
    const QString page =
        QDir(m_pages.path())
            .filePath(QDir(m_broken->folder()).dirName() + QStringLiteral("/index.html"));
    const QString dom = QString::fromUtf8(
        browse({QStringLiteral("--dump-dom"), QUrl::fromLocalFile(page).toString()}));
    QVERIFY2(dom.contains(u"<h1>Проба</h1>"), qPrintable(dom.left(300)));

    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList images;
    for (const QRegularExpressionMatch& match : image.globalMatch(dom))
        images << match.captured(1);
    QCOMPARE(images, (QStringList{"yellow-intro.png", "green-intro.png", "yellow-q001.png",
                                  "green-q001.png", "yellow-q002.png", "green-q002.png",
                                  "yellow-error.png", "green-error.png"}));

    // In the order of the screens: question 2's notes and the warning beside
    // them, then the error box with the checker's finding at the fifth answer.
    const QStringList inOrder{
        QStringLiteral("id=\"screen-2\""),
        QStringLiteral("Ответ 2 стоит поверх текста вопроса"),
        QStringLiteral("строка 12: предупреждение: у ответа 1 вопроса 2 нет текста"),
        QStringLiteral("id=\"screen-3\""),
        QStringLiteral("Ошибка: здесь программа остановится"),
        QStringLiteral("Индекс вне диапазона"),
        QStringLiteral("строка 28: ошибка: Индекс вне диапазона")};
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = dom.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("not after %1: %2").arg(at).arg(part)));
        at = found;
    }
}

void PreviewBrowserTest::pictureShowsEveryScreen()
{
    const QString examples = QStringLiteral(EXAMPLES_DIR "/amines");
    QVERIFY(preview({examples}).contains(u"Страница: "));
    const QDir folder(QDir(m_pages.path()).filePath(QStringLiteral("amines")));
    const QString picture = QDir(m_pages.path()).filePath(QStringLiteral("page.png"));
    browse({QStringLiteral("--screenshot=") + picture, QStringLiteral("--window-size=1500,5200"),
            QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html"))).toString()});
    const QImage shown = opaque(QImage(picture));
    QVERIFY2(!shown.isNull(), "the browser made no picture of the page");

    // Every screen whole, the yellow beside the green, each row below the one before.
    QPoint previous(0, -1);
    for (const QString& screen :
         {QStringLiteral("intro"), QStringLiteral("q001"), QStringLiteral("q002"),
          QStringLiteral("q003"), QStringLiteral("q004"), QStringLiteral("q005"),
          QStringLiteral("q006"), QStringLiteral("q007"), QStringLiteral("q008"),
          QStringLiteral("results")}) {
        const std::optional<QPoint> yellow = placeOf(
            opaque(QImage(folder.filePath(QStringLiteral("yellow-") + screen + ".png"))), shown);
        const std::optional<QPoint> green = placeOf(
            opaque(QImage(folder.filePath(QStringLiteral("green-") + screen + ".png"))), shown);
        QVERIFY2(yellow && green, qPrintable(screen));
        QCOMPARE(yellow->y(), green->y());
        QCOMPARE_LT(yellow->x(), green->x());
        QCOMPARE_GT(yellow->y(), previous.y());
        previous = *yellow;
    }
}

QTEST_MAIN(PreviewBrowserTest)
#include "tst_previewbrowser.moc"
