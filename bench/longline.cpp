// Reading tests whose one long line is 10, 20, 40 and 80 MB, with that line
// ended by LF, by CR, or by nothing at all (the last line of the file). Each
// file is read in a process of its own, as testcheck reads it: title,
// introduction, every question and answer, the end. Figures, each the median
// of three runs:
//   time per MB at 80 MB against time per MB at 10 MB (goal <= 1.30: linear);
//   peak memory beyond the floor against the line's size as UTF-16 (goal
//   <= 3.00), where the floor is the peak of reading the same test with a
//   line of 1 kB.
//
//   bench_longline               runs it all and prints the figures
//   bench_longline read FILE     reads FILE; prints seconds and peak KiB

#include "readthrough.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 3;
constexpr double TimeGoal = 1.30;
constexpr double MemoryGoal = 3.00;

struct Ending {
    const char* name;
    QByteArray bytes; // empty: the long line is the file's last, without an ending
};

// Windows-1251 words, so that the long line is also the line that decides the
// encoding and each byte becomes one UTF-16 character.
QByteArray longLine(qsizetype size)
{
    const QByteArray word = "\xEC\xEE\xEB\xE5\xEA\xF3\xEB\xE0 "; // "молекула "
    QByteArray line = word.repeated(size / word.size() + 1);
    line.truncate(size);
    return line;
}

// With an ending, the long line is the introduction; without one, it is the
// last answer's ending line, which ends the file.
QByteArray testWith(const Ending& ending, qsizetype lineSize)
{
    if (ending.bytes.isEmpty())
        return "T\n.\nq\n.\na\n.1" + longLine(lineSize);
    const QByteArray& end = ending.bytes;
    return "T" + end + longLine(lineSize) + end + "." + end + "q" + end + "." + end + "a" + end +
           ".1" + end;
}

// The process's own peak resident memory. Not getrusage(): a child started
// with fork and exec reports at least what its parent held at the fork.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int read(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    try {
        readThrough(path);
    } catch (const TestError& error) {
        std::fprintf(stderr, "%s\n", error.description().toUtf8().constData());
        return 1;
    }
    std::printf("%.4f %ld\n", double(timer.nsecsElapsed()) / 1e9, peakKiB());
    return 0;
}

struct Figures {
    double seconds = 0;
    double kib = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures measure(const QString& path)
{
    std::vector<double> seconds;
    std::vector<double> kib;
    for (int run = 0; run < Runs; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read"), path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "reading %s failed\n", qPrintable(path));
            std::exit(1);
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        seconds.push_back(fields.value(0).toDouble());
        kib.push_back(fields.value(1).toDouble());
    }
    return {median(seconds), median(kib)};
}

QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
    return path;
}

const char* verdict(bool holds)
{
    return holds ? "holds" : "missed";
}

int runAll()
{
    QTemporaryDir folder;
    const std::vector<Ending> endings = {{"LF", "\n"}, {"CR", "\r"}, {"no ending", {}}};
    const std::vector<int> sizes = {10, 20, 40, 80};
    bool allHold = true;
    for (const Ending& ending : endings) {
        const Figures floor =
            measure(write(folder, QStringLiteral("floor"), testWith(ending, 1000)));
        std::printf("long line, %s (median of %d; floor %.0f KiB)\n", ending.name, Runs, floor.kib);
        double perMbAt10 = 0;
        double perMbAt80 = 0;
        double worstMemory = 0;
        for (const int megabytes : sizes) {
            const qsizetype lineSize = qsizetype(megabytes) * 1000 * 1000;
            const Figures figures =
                measure(write(folder, QStringLiteral("test.txt"), testWith(ending, lineSize)));
            const double perMb = figures.seconds / megabytes;
            const double memory = (figures.kib - floor.kib) * 1024 / (2.0 * double(lineSize));
            worstMemory = std::max(worstMemory, memory);
            if (megabytes == sizes.front())
                perMbAt10 = perMb;
            if (megabytes == sizes.back())
                perMbAt80 = perMb;
            std::printf(
                "  %2d MB  %7.3f s  %6.2f ms/MB  peak %8.0f KiB  memory / UTF-16 size %.2f\n",
                megabytes, figures.seconds, perMb * 1000, figures.kib, memory);
        }
        const double timeRatio = perMbAt80 / perMbAt10;
        allHold = allHold && timeRatio <= TimeGoal && worstMemory <= MemoryGoal;
        std::printf("  time per MB, 80 MB / 10 MB   ratio %.2f  (goal <= %.2f)  %s\n", timeRatio,
                    TimeGoal, verdict(timeRatio <= TimeGoal));
        std::printf("  peak memory beyond the floor / line as UTF-16, worst  ratio %.2f  (goal <= "
                    "%.2f)  %s\n",
                    worstMemory, MemoryGoal, verdict(worstMemory <= MemoryGoal));
    }
    std::printf("long lines: %s\n", allHold ? "all goals hold" : "a goal is missed");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArrayView(argv[1]) == "read")
        return read(QString::fromLocal8Bit(argv[2]));
    if (argc == 1)
        return runAll();
    std::fprintf(stderr, "usage: bench_longline [read FILE]\n");
    return 2;
}
