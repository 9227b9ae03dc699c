// The in-process benchmarks, each beside a floor measured in the same run:
//   answering        time from the click that confirms an answer to the next
//                    question painted, against the plain Qt way of the same
//                    click with its answers wrapped
//   showing          repainting and scrolling a window that holds a long
//                    introduction, against repainting one that fills its view
//   dragging         the longest wait of the event loop after the scroll
//                    bar's thumb is dragged at once to the middle or the end
//                    of a long introduction just shown
//   open LINES       opens one such introduction (for profiles)
//   introduction FILE LINES  writes a test whose introduction has LINES lines
//                    (0: one line of 10 MB)
//   large            a 30,000-question test from start to results: the time
//                    per question early and late, and peak memory
//   blanktail MB     the click on a test's last answer followed by MB
//                    megabytes of blank lines, once the file is looked through
//                    and before it is
//   longintro MB     a test whose introduction is one line of MB megabytes:
//                    the time to the window, peak memory, and the click that
//                    starts it once the file is touched
//   generate FILE MB writes a Windows-1251 test of about MB megabytes
//   read FILE        reads FILE as the form does; prints seconds and peak KiB

#include "readthrough.h"
#include "testreader.h"
#include "windowedform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

const char* verdict(double ratio, double goal)
{
    return ratio <= goal ? "holds" : "missed";
}

void printRatio(const char* what, double value, const char* floorName, double floor, double goal)
{
    std::printf("%-36s %9.3f ms  %s %9.3f ms  ratio %5.2f  (goal <= %.2f) %s\n", what, value,
                floorName, floor, value / floor, goal, verdict(value / floor, goal));
}

QByteArray questionText(int i)
{
    return "Question " + QByteArray::number(i) +
           ": which of the following statements about this compound and its reactions is true "
           "under ordinary conditions?";
}

QByteArray answerText(int i, int k)
{
    return "Answer " + QByteArray::number(k) + " to question " + QByteArray::number(i) +
           ", a long statement that wraps onto a second line of the option";
}

QByteArray generatedTest(int questions)
{
    QByteArray bytes = "Benchmark\r\nA generated test.\r\n.\r\n";
    for (int i = 1; i <= questions; ++i) {
        bytes += questionText(i) + "\r\n.\r\n";
        for (int k = 1; k <= MaxAnswers; ++k)
            bytes += answerText(i, k) + (k < MaxAnswers ? "\r\n," : "\r\n.") +
                     (k == 2 ? "1" : "0") + "\r\n";
    }
    return bytes;
}

[[noreturn]] void endBenchmark(const TestError& error)
{
    std::fprintf(stderr, "%s\n", error.description().toUtf8().constData());
    std::exit(1);
}

// The milliseconds from a click to the next question laid out, when the
// click returns, and to it painted, when the event loop has handled what the
// click left for it.
struct Shown {
    double laidOut;
    double painted;
};

Shown shown(const QElapsedTimer& sinceClick)
{
    const double laidOut = double(sinceClick.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    return {laidOut, double(sinceClick.nsecsElapsed()) / 1e6};
}

// A Form1 in the window of the green design; an error ends the benchmark.
struct GreenForm : WindowedForm {
    GreenForm()
        : WindowedForm(Variant::B, QStringLiteral("credit"), endBenchmark)
    {
    }
};

// A Form1 on a generated test, started and on its first question.
struct StartedForm : GreenForm {
    explicit StartedForm(int questions)
    {
        QFile file(folder.filePath(QStringLiteral("test.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(generatedTest(questions)) < 0)
            std::exit(1);
        file.close();
        QDir::setCurrent(folder.path());
        form.Initialize();
        window.show();
        QCoreApplication::processEvents();
        window.command(1).click();
    }

    // Chooses an answer and shows the choice, then confirms it; the click
    // goes on between events while it waits for the test file to be looked
    // through, until it names the window after what comes next.
    Shown answer()
    {
        window.option(2).click();
        QCoreApplication::processEvents();
        const QString asked = window.windowTitle();
        QElapsedTimer timer;
        timer.start();
        window.command(1).click();
        while (window.windowTitle() == asked)
            QCoreApplication::processEvents();
        return shown(timer);
    }

    QTemporaryDir folder;
};

// The plain Qt way of what the program's click shows: in a window of the
// design's size, colours and fonts, the main button disabled, the last
// question's answers hidden and unchosen, a word-wrapped label sized to the
// question, and each answer a radio button without text beside a
// word-wrapped label sized to it (Qt's radio button cannot wrap its text),
// named for screen readers, stacked under the question and shown, the first
// focused.
struct Floor {
    Floor()
    {
        const Design& design = designOf(Variant::B);
        window.setFixedSize(WindowSize);
        colour(window, design.windowBackground, design.windowForeground);
        const QFont font = designFont(*design.label.font);
        question->setGeometry(design.label.geometry);
        question->setWordWrap(true);
        question->setFont(font);
        colour(*question, design.label.background, *design.label.text);
        for (int k = 0; k < MaxAnswers; ++k) {
            const ControlDesign& option = design.options[k];
            buttons[k] = new QRadioButton(&window);
            colour(*buttons[k], option.background, *option.text);
            captions[k] = new QLabel(&window);
            captions[k]->setWordWrap(true);
            captions[k]->setFont(font);
            colour(*captions[k], option.background, *option.text);
        }
        QStyleOptionButton indicator;
        indicator.initFrom(buttons[0]);
        indicator.rect = design.options[0].geometry;
        captionLeft = buttons[0]
                          ->style()
                          ->subElementRect(QStyle::SE_RadioButtonContents, &indicator, buttons[0])
                          .left() -
                      indicator.rect.left();
        next->setGeometry(design.commands[0].geometry);
        next->setFont(designFont(*design.commands[0].font));
        next->setFlat(true);
        colour(*next, design.commands[0].background, window.palette().color(QPalette::ButtonText));
        next->setText(design.nextCaption);
        window.show();
        QCoreApplication::processEvents();
    }

    static void colour(QWidget& widget, const QColor& background, const QColor& text)
    {
        QPalette palette = widget.palette();
        palette.setColor(widget.backgroundRole(), background);
        palette.setColor(QPalette::WindowText, text);
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
    }

    // An answer chosen and its choice shown, then the click.
    Shown show(int i)
    {
        const QString text = QString::fromLatin1(questionText(i)) + u' ';
        QStringList answers;
        for (int k = 1; k <= MaxAnswers; ++k)
            answers << QString::fromLatin1(answerText(i, k)) + u' ';
        buttons[1]->setChecked(true);
        next->setEnabled(true);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        next->setEnabled(false);
        for (int k = 0; k < MaxAnswers; ++k) {
            buttons[k]->hide();
            captions[k]->hide();
        }
        buttons[1]->setAutoExclusive(false);
        buttons[1]->setChecked(false);
        buttons[1]->setAutoExclusive(true);
        question->setText(text);
        question->resize(question->width(), question->heightForWidth(question->width()));
        int top = question->y() + question->height() + 7;
        const Design& design = designOf(Variant::B);
        for (int k = 0; k < MaxAnswers; ++k) {
            const QRect place = design.options[k].geometry;
            const int captionWidth = place.width() - captionLeft;
            captions[k]->setText(answers[k]);
            buttons[k]->setAccessibleName(answers[k]);
            const int height =
                std::max(place.height(), captions[k]->heightForWidth(captionWidth) + 4);
            buttons[k]->setGeometry(place.left(), top, captionLeft, height);
            captions[k]->setGeometry(place.left() + captionLeft, top, captionWidth, height);
            buttons[k]->show();
            captions[k]->show();
            top += height + 7;
        }
        buttons[0]->setFocus();
        return shown(timer);
    }

    QWidget window;
    QLabel* question = new QLabel(&window);
    std::array<QRadioButton*, MaxAnswers> buttons{};
    std::array<QLabel*, MaxAnswers> captions{};
    QPushButton* next = new QPushButton(&window);
    int captionLeft = 0;
};

int answering(int questions)
{
    const int Questions = questions;
    constexpr int Round = 500;
    StartedForm program(Questions + 1);
    Floor floor;
    std::vector<double> programPainted, floorPainted, programLaidOut, floorLaidOut;
    const auto note = [](Shown times, std::vector<double>& laidOut, std::vector<double>& painted) {
        laidOut.push_back(times.laidOut);
        painted.push_back(times.painted);
    };
    // Alternate rounds of each, so that a busy moment weighs on both alike.
    for (int done = 0; done < Questions; done += Round) {
        for (int i = 0; i < Round; ++i)
            note(program.answer(), programLaidOut, programPainted);
        for (int i = 0; i < Round; ++i)
            note(floor.show(done + i + 1), floorLaidOut, floorPainted);
    }
    printRatio("answering, median", percentile(programPainted, 0.5), "floor",
               percentile(floorPainted, 0.5), 1.2);
    printRatio("answering, 99th percentile", percentile(programPainted, 0.99), "floor",
               percentile(floorPainted, 0.99), 1.2);
    const double laidOut = percentile(programLaidOut, 0.5);
    const double floorLaidOutMedian = percentile(floorLaidOut, 0.5);
    std::printf("  of which the click, laid out, median %.3f ms  floor %.3f ms  ratio %.2f\n",
                laidOut, floorLaidOutMedian, laidOut / floorLaidOutMedian);
    return 0;
}

constexpr int LongLine = 10'000'000;

// A test whose introduction is that many lines, numbered in six digits so
// that any of them holds as many glyphs as any other, or with no lines one
// line of that many characters without a space.
QByteArray introductionTest(int lines, int characters)
{
    QByteArray bytes = "Benchmark\r\n";
    if (lines == 0) {
        bytes += QByteArray(characters, 'x') + "\r\n";
    } else {
        for (int i = 1; i <= lines; ++i)
            bytes += "Line " + QByteArray::number(i).rightJustified(6, '0') +
                     " of the introduction, a few words\r\n";
    }
    return bytes + ".\r\nq\r\n.\r\na\r\n.1\r\n";
}

int introduction(const QString& path, int lines, int characters = LongLine)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(introductionTest(lines, characters)) >= 0
               ? 0
               : 1;
}

// A Form1 showing the introduction of a generated test.
struct ShownIntroduction : GreenForm {
    // Shown and left to be broken between events, as a student first sees it.
    struct JustShown {};
    ShownIntroduction(int lines, JustShown)
    {
        if (introduction(folder.filePath(QStringLiteral("test.txt")), lines) != 0)
            std::exit(1);
        QDir::setCurrent(folder.path());
        form.Initialize();
        window.show();
        QCoreApplication::processEvents();
    }

    explicit ShownIntroduction(int lines, int characters = LongLine)
    {
        if (introduction(folder.filePath(QStringLiteral("test.txt")), lines, characters) != 0)
            std::exit(1);
        QDir::setCurrent(folder.path());
        QElapsedTimer timer;
        timer.start();
        form.Initialize();
        window.show();
        QCoreApplication::processEvents();
        openMs = double(timer.nsecsElapsed()) / 1e6;
        // The rest of a long text is broken between events: the longest of
        // those waits is what input waits behind it at worst.
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer wait;
            wait.start();
            QCoreApplication::processEvents();
            longestWaitMs = std::max(longestWaitMs, double(wait.nsecsElapsed()) / 1e6);
        }
        // Reading the height breaks the rest at once: the figures below are
        // of the text wholly broken.
        timer.restart();
        window.label().fullHeight();
        restMs = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
    }

    // Every control of the window painted again, as when the desktop's theme
    // or colours change. A repaint of the window alone would not reach the
    // controls inside its scrolling area.
    double repaint()
    {
        const QList<QWidget*> widgets = window.findChildren<QWidget*>();
        QElapsedTimer timer;
        timer.start();
        window.update();
        for (QWidget* control : widgets)
            control->update();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Scrolls one page down, from the top again at the end, to the paint that
    // shows it; what is done between events after it is not counted.
    double scrollPage()
    {
        QScrollBar* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
        const int next = bar->value() + bar->pageStep();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(next > bar->maximum() ? 0 : next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        return elapsed;
    }

    bool scrolls() const
    {
        return window.findChild<QScrollArea*>()->verticalScrollBar()->maximum() > 0;
    }

    QTemporaryDir folder;
    double openMs = 0;
    double longestWaitMs = 0;
    double restMs = 0;
};

// The most lines of the introduction its view shows without scrolling.
int viewFillingLines()
{
    int lines = 1;
    while (!ShownIntroduction(lines + 1).scrolls())
        ++lines;
    return lines;
}

// The most characters of a line without a space that the view shows whole.
int viewFillingCharacters()
{
    int fits = 1;
    int scrolls = 1'000'000;
    while (scrolls - fits > 1) {
        const int middle = (fits + scrolls) / 2;
        (ShownIntroduction(0, middle).scrolls() ? scrolls : fits) = middle;
    }
    return fits;
}

// Each long text is measured against the same window holding as much of the
// same kind of text as fills its view without scrolling: the same lines, or
// the same characters; the long one adds only its scroll bar and the line
// its view shows in part.
int showing()
{
    constexpr int Rounds = 20;
    constexpr int Round = 25;
    const int fillingLines = viewFillingLines();
    const int fillingCharacters = viewFillingCharacters();
    ShownIntroduction linesFloor(fillingLines);
    ShownIntroduction lineFloor(0, fillingCharacters);
    ShownIntroduction manyLines(100'000);
    ShownIntroduction longLine(0);
    std::vector<double> linesFloorTimes, lineFloorTimes, manyTimes, longTimes, scrollMany,
        scrollLong;
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < Round; ++i)
            linesFloorTimes.push_back(linesFloor.repaint());
        for (int i = 0; i < Round; ++i)
            manyTimes.push_back(manyLines.repaint());
        for (int i = 0; i < Round; ++i)
            lineFloorTimes.push_back(lineFloor.repaint());
        for (int i = 0; i < Round; ++i)
            longTimes.push_back(longLine.repaint());
        for (int i = 0; i < Round; ++i)
            scrollMany.push_back(manyLines.scrollPage());
        for (int i = 0; i < Round; ++i)
            scrollLong.push_back(longLine.scrollPage());
    }
    const double linesMedian = percentile(linesFloorTimes, 0.5);
    const double lineMedian = percentile(lineFloorTimes, 0.5);
    const std::string lines = std::to_string(fillingLines) + " lines";
    const std::string characters = std::to_string(fillingCharacters) + " x";
    printRatio("repaint, 100,000 lines, median", percentile(manyTimes, 0.5), lines.c_str(),
               linesMedian, 1.2);
    printRatio("repaint, 100,000 lines, 99th pct", percentile(manyTimes, 0.99), lines.c_str(),
               percentile(linesFloorTimes, 0.99), 1.2);
    printRatio("repaint, a 10 MB line, median", percentile(longTimes, 0.5), characters.c_str(),
               lineMedian, 1.2);
    printRatio("repaint, a 10 MB line, 99th pct", percentile(longTimes, 0.99), characters.c_str(),
               percentile(lineFloorTimes, 0.99), 1.2);
    printRatio("scroll a page, 100,000 lines, median", percentile(scrollMany, 0.5),
               (lines + " repaint").c_str(), linesMedian, 1.2);
    printRatio("scroll a page, 10 MB line, median", percentile(scrollLong, 0.5),
               (characters + " repaint").c_str(), lineMedian, 1.2);
    std::printf("opening in process (read, lay out, show): %d lines %.1f ms, 100,000 lines %.1f "
                "ms, a 10 MB line %.1f ms\n",
                fillingLines, linesFloor.openMs, manyLines.openMs, longLine.openMs);
    std::printf("  breaking the rest between events: longest wait %.1f ms, 100,000 lines; %.1f ms, "
                "a 10 MB line\n",
                manyLines.longestWaitMs, longLine.longestWaitMs);
    std::printf("  the rest broken at once when the height is read: %.1f ms, 100,000 lines; %.1f "
                "ms, a 10 MB line\n",
                manyLines.restMs, longLine.restMs);
    return 0;
}

// The longest the event loop waits, in ms, from the scroll bar's thumb
// dragged at once to where in its range (0 to 1) right after the window is
// shown, as far as a drag moves it in one step, until the text is broken to
// its end.
double worstDragStall(int lines, double where)
{
    ShownIntroduction shown(lines, ShownIntroduction::JustShown{});
    QScrollBar* bar = shown.window.findChild<QScrollArea*>()->verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    bar->setValue(int(bar->maximum() * where));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    double worst = double(timer.nsecsElapsed()) / 1e6;
    while (!shown.window.label().laidOut()) {
        timer.restart();
        QCoreApplication::processEvents();
        worst = std::max(worst, double(timer.nsecsElapsed()) / 1e6);
    }
    return worst;
}

int dragging()
{
    constexpr int Runs = 3;
    struct Case {
        const char* what;
        int lines;
        double where;
    };
    const Case cases[] = {
        {"100,000 lines, to the middle", 100'000, 0.5},
        {"100,000 lines, to the end", 100'000, 1.0},
        {"a 10 MB line, to the middle", 0, 0.5},
        {"a 10 MB line, to the end", 0, 1.0},
    };
    for (const Case& drag : cases) {
        std::vector<double> stalls;
        for (int run = 0; run < Runs; ++run)
            stalls.push_back(worstDragStall(drag.lines, drag.where));
        const double median = percentile(stalls, 0.5);
        std::printf("drag, %-30s longest wait %7.1f ms (median of %d)  (goal <= 50 ms) %s\n",
                    drag.what, median, Runs, median <= 50 ? "holds" : "missed");
    }
    return 0;
}

// The longest pass of the event loop, each pass handling what is pending,
// until done() holds.
template <typename Done>
double longestPassUntil(Done done)
{
    double longest = 0;
    while (!done()) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(pass.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// A click whose work may go on between events: the click itself and the
// longest pass of the event loop after it, each against 100 ms, and when
// what it brings shows.
void printClickGoingOn(const char* what, double click, double longestPass, const char* brought,
                       double after)
{
    std::printf("  %s: the click %.1f ms, longest pass after it %.1f ms  (goal <= 100 ms) %s\n"
                "  %s %.1f ms after the click\n",
                what, click, longestPass, verdict(std::max(click, longestPass), 100), brought,
                after);
}

// A test of one question followed by megabytes of blank lines.
void writeBlankTail(const QString& path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("T\r\n.\r\nq\r\n.\r\na\r\n.1\r\n") < 0)
        std::exit(1);
    const QByteArray blankLines = QByteArray("\r\n").repeated(512 * 1024);
    for (int i = 0; i < megabytes; ++i)
        file.write(blankLines);
    file.write("\r\n");
}

struct BlankTailClick {
    double click = 0;       // the click itself, ms
    double longestPass = 0; // the event loop's longest pass after it, to the results
    double toResults = 0;   // from the click to the results
};

// The click that confirms the last answer of such a test, to the results:
// once the window has been shown long enough for the file to be looked
// through, or as soon as the question is shown.
BlankTailClick blankTailClick(int megabytes, bool lookedThrough)
{
    GreenForm shown;
    QTemporaryDir folder;
    writeBlankTail(folder.filePath(QStringLiteral("test.txt")), megabytes);
    QDir::setCurrent(folder.path());
    shown.form.Initialize();
    shown.window.show();
    QCoreApplication::processEvents();
    shown.window.command(1).click();
    while (lookedThrough && !shown.form.testFileLookedThrough())
        QCoreApplication::processEvents();
    shown.window.option(1).click();
    BlankTailClick measured;
    QElapsedTimer timer;
    timer.start();
    shown.window.command(1).click();
    measured.click = double(timer.nsecsElapsed()) / 1e6;
    measured.longestPass =
        longestPassUntil([&] { return shown.window.windowTitle() == u"Результат"; });
    measured.toResults = double(timer.nsecsElapsed()) / 1e6;
    return measured;
}

int blankTail(int megabytes)
{
    const double floor = blankTailClick(0, true).click;
    const double huge = blankTailClick(megabytes, true).click;
    std::printf(
        "the last answer confirmed before %d MB of blank lines %9.1f ms  one blank line %.1f "
        "ms  (goal <= 100 ms) %s\n",
        megabytes, huge, floor, huge <= 100 ? "holds" : "missed");
    const BlankTailClick early = blankTailClick(megabytes, false);
    printClickGoingOn("confirmed before the look-through has reached their end", early.click,
                      early.longestPass, "results", early.toResults);
    return 0;
}

// A test whose introduction is one Windows-1251 line of megabytes, of
// Russian words, followed by one question.
void writeLongIntroduction(const QString& path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("T\r\n") < 0)
        std::exit(1);
    QByteArray words;
    for (int i = 0; words.size() < 1024 * 1024; ++i) {
        for (int k = 0; k < 3 + i % 7; ++k)
            words += char(0xE0 + (i * 7 + k * 13) % 32);
        words += ' ';
    }
    words.truncate(1024 * 1024);
    for (int i = 0; i < megabytes; ++i)
        file.write(words);
    file.write("\r\n.\r\nq\r\n.\r\na\r\n.1\r\n");
}

// The window on such a test: the time from Initialize to the window shown,
// the peak memory then, and, once the file is looked through and then
// touched, the click that starts the test, to its question.
struct LongIntroduction {
    double toWindow = 0;    // ms
    long peak = 0;          // KiB, the process's peak, to the question shown
    double click = 0;       // the click that starts the test, ms
    double longestPass = 0; // the event loop's longest pass after it, to the question
    double toQuestion = 0;  // from the click to the question shown
};

LongIntroduction longIntroductionShown(const QString& folder)
{
    GreenForm shown;
    const QString path = QDir(folder).filePath(QStringLiteral("test.txt"));
    QDir::setCurrent(folder);
    LongIntroduction measured;
    QElapsedTimer timer;
    timer.start();
    shown.form.Initialize();
    shown.window.show();
    QCoreApplication::processEvents();
    measured.toWindow = double(timer.nsecsElapsed()) / 1e6;
    while (!shown.form.testFileLookedThrough())
        QCoreApplication::processEvents();
    QFile touched(path);
    if (!touched.open(QIODevice::ReadWrite) ||
        !touched.setFileTime(QDateTime::currentDateTime().addSecs(5),
                             QFileDevice::FileModificationTime))
        std::exit(1);
    timer.restart();
    shown.window.command(1).click();
    measured.click = double(timer.nsecsElapsed()) / 1e6;
    measured.longestPass =
        longestPassUntil([&] { return shown.window.windowTitle().startsWith(u"Вопрос"); });
    measured.toQuestion = double(timer.nsecsElapsed()) / 1e6;
    measured.peak = peakKiB();
    return measured;
}

// Reading the same introduction alone, as the form reads it; ms.
double longIntroductionRead(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    TestReader reader;
    reader.open(path);
    reader.readTitle();
    reader.readIntro();
    return double(timer.nsecsElapsed()) / 1e6;
}

int longIntroduction(int megabytes)
{
    // Each file written out to the disk first, so that writing it back
    // does not weigh on the reading.
    auto written = [](const QTemporaryDir& folder, int size) {
        const QString path = folder.filePath(QStringLiteral("test.txt"));
        writeLongIntroduction(path, size);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0)
            std::exit(1);
        return path;
    };
    const QTemporaryDir small, large;
    written(small, 1);
    const QString path = written(large, megabytes);
    const LongIntroduction floor = longIntroductionShown(small.path());
    const LongIntroduction huge = longIntroductionShown(large.path());
    const double reading = longIntroductionRead(path);
    const double utf16KiB = double(megabytes) * 2 * 1024;
    const double memory = double(huge.peak - floor.peak) / utf16KiB;
    std::printf("a %d MB introduction line: the window %.0f ms after the start, reading it alone "
                "%.0f ms, ratio %.2f (for information)\n",
                megabytes, huge.toWindow, reading, huge.toWindow / reading);
    std::printf("  peak memory beyond a 1 MB line %8ld KiB  line as UTF-16 %8.0f KiB  ratio %.2f  "
                "(goal <= 3.00) %s\n",
                huge.peak - floor.peak, utf16KiB, memory, verdict(memory, 3));
    printClickGoingOn("the file looked through and touched, the click that starts the test",
                      huge.click, huge.longestPass, "the question shown", huge.toQuestion);
    return 0;
}

int large()
{
    constexpr int Questions = 30'000;
    constexpr int Block = 1000;
    QElapsedTimer total;
    total.start();
    StartedForm program(Questions);
    std::vector<double> times;
    long peakAfter100 = 0;
    for (int i = 1; i < Questions; ++i) {
        QElapsedTimer timer;
        timer.start();
        program.answer();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (i == 100)
            peakAfter100 = peakKiB();
    }
    program.answer(); // the results
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    if (program.window.windowTitle() != u"Результат") {
        std::fprintf(stderr, "the large test did not reach its results\n");
        return 1;
    }
    auto mean = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + Block; ++i)
            sum += times[i];
        return sum / Block;
    };
    const double first = mean(0), last = mean(times.size() - Block);
    const long peakAtEnd = peakKiB();
    std::printf("large test, 30,000 questions  total %.2f s\n", seconds);
    std::printf(
        "  per question, first 1000 %8.3f ms  last 1000 %8.3f ms  ratio %5.2f  (goal <= 1.10) %s\n",
        first, last, last / first, verdict(last / first, 1.10));
    std::printf("  peak memory, after 100 %8ld KiB  after 30,000 %8ld KiB  ratio %5.3f  (goal <= "
                "1.02) %s\n",
                peakAfter100, peakAtEnd, double(peakAtEnd) / double(peakAfter100),
                verdict(double(peakAtEnd) / double(peakAfter100), 1.02));
    return 0;
}

int generate(const QString& path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Cyrillic in Windows-1251: every byte from 0xC0 to 0xFF is a letter.
    auto cyrillic = [](int seed, int length) {
        QByteArray word;
        for (int i = 0; i < length; ++i)
            word += char(0xC0 + (seed * 7 + i * 13) % 64);
        return word;
    };
    file.write("\xD2\xE5\xF1\xF2\r\n\xC2\xF1\xF2\xF3\xEF\xEB\xE5\xED\xE8\xE5\r\n.\r\n");
    const qint64 target = qint64(megabytes) * 1024 * 1024;
    for (int i = 0; file.size() < target; ++i) {
        QByteArray question =
            cyrillic(i, 9) + ' ' + cyrillic(i + 1, 12) + ' ' + QByteArray::number(i) + "?\r\n.\r\n";
        for (int k = 1; k <= MaxAnswers; ++k)
            question += cyrillic(i + k, 8) + ' ' + cyrillic(i * k, 10) +
                        (k < MaxAnswers ? "\r\n,0\r\n" : "\r\n.1\r\n");
        file.write(question);
    }
    return 0;
}

int read(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    long questions = 0;
    try {
        questions = readThrough(path);
    } catch (const TestError& error) {
        std::fprintf(stderr, "%s\n", error.description().toUtf8().constData());
        return 1;
    }
    std::printf("%.4f %ld %ld\n", double(timer.nsecsElapsed()) / 1e9, peakKiB(), questions);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"introduction" && argc == 4)
        return introduction(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (mode == u"generate" && argc == 4)
        return generate(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (mode == u"read" && argc == 3)
        return read(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    if (mode == u"answering")
        return answering(argc > 2 ? std::atoi(argv[2]) : 10'000);
    if (mode == u"large")
        return large();
    if (mode == u"blanktail" && argc == 3)
        return blankTail(std::atoi(argv[2]));
    if (mode == u"longintro" && argc == 3)
        return longIntroduction(std::atoi(argv[2]));
    if (mode == u"showing")
        return showing();
    if (mode == u"dragging")
        return dragging();
    if (mode == u"open" && argc == 3) {
        const ShownIntroduction shown(std::atoi(argv[2]));
        std::printf("%.1f ms\n", shown.openMs);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_inprocess answering | showing | dragging | large | "
                         "blanktail MB | longintro MB | generate FILE MB | "
                         "introduction FILE LINES | read FILE\n");
    return 2;
}
