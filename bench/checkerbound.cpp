// testcheck on generated files of 1 GB (CHECK_MEGABYTES to change it), each
// against the same kind of file of 1 MB as its floor, run once each in a
// process of its own:
//   a test of many questions, every one of them warned of, and too many of
//   them for the programs' counter: its output (goal <= 16 KiB, a few
//   kilobytes whatever the file) and its peak memory against the floor's
//   (goal <= 1.50: memory does not grow with the questions);
//   a test whose title is one line of the whole size: its output (the same
//   goal) and its peak memory beyond the floor against the line as UTF-16
//   (goal <= 3.00: a small multiple of the longest line).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr double OutputGoalKiB = 16;
constexpr double QuestionsMemoryGoal = 1.50;
constexpr double LineMemoryGoal = 3.00;

struct Run {
    double outputKiB = 0;
    double peakKiB = 0;
};

// Runs testcheck on path; its output, both streams, goes to a file.
Run check(const QString& path, const QString& outputPath)
{
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(qPrintable(outputPath), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execl(TESTCHECK, TESTCHECK, qPrintable(path), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "testcheck failed on %s\n", qPrintable(path));
        std::exit(1);
    }
    return {double(QFile(outputPath).size()) / 1024, double(usage.ru_maxrss)};
}

// Writes a file of about megabytes MB: head, then unit repeated.
QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& head,
              const QByteArray& unit, qint64 megabytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        std::exit(1);
    const QByteArray block = unit.repeated(qMax<qsizetype>(1, (1 << 20) / unit.size()));
    for (qint64 written = 0; written < megabytes * 1000 * 1000; written += block.size()) {
        if (file.write(block) != block.size())
            std::exit(1);
    }
    return path;
}

const char* verdict(bool holds)
{
    return holds ? "holds" : "missed";
}

} // namespace

int main()
{
    const qint64 megabytes = qEnvironmentVariableIntValue("CHECK_MEGABYTES") > 0
                                 ? qEnvironmentVariableIntValue("CHECK_MEGABYTES")
                                 : 1000;
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("output"));
    bool allHold = true;

    // Every question's answers score 0, a warning each.
    const QByteArray question = "q\r\n.\r\na\r\n.0\r\n";
    auto questions = [&](qint64 size) {
        const QString path =
            write(folder, QStringLiteral("questions.txt"), "T\r\n.\r\n", question, size);
        const Run run = check(path, output);
        QFile::remove(path);
        return run;
    };
    const Run questionsFloor = questions(1);
    const Run questionsRun = questions(megabytes);
    const double questionsMemory = questionsRun.peakKiB / questionsFloor.peakKiB;
    std::printf("testcheck, %lld MB of questions: output %.1f KiB (goal <= %.0f) %s; peak %.0f "
                "KiB, floor (1 MB) %.0f KiB, ratio %.2f (goal <= %.2f) %s\n",
                megabytes, questionsRun.outputKiB, OutputGoalKiB,
                verdict(questionsRun.outputKiB <= OutputGoalKiB), questionsRun.peakKiB,
                questionsFloor.peakKiB, questionsMemory, QuestionsMemoryGoal,
                verdict(questionsMemory <= QuestionsMemoryGoal));
    allHold = allHold && questionsRun.outputKiB <= OutputGoalKiB &&
              questionsMemory <= QuestionsMemoryGoal;

    // The title is the long line; Windows-1251 letters, a UTF-16 unit each.
    const QByteArray word = "\xEC\xEE\xEB\xE5\xEA\xF3\xEB\xE0 "; // "молекула "
    const QByteArray rest = "\r\n.\r\nq\r\n.\r\na\r\n.1\r\n";
    auto longTitle = [&](qint64 size) {
        const QString path = write(folder, QStringLiteral("line.txt"), {}, word, size);
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write(rest) != rest.size())
            std::exit(1);
        file.close();
        const qint64 lineSize = QFile(path).size() - rest.size();
        const Run run = check(path, output);
        QFile::remove(path);
        return std::pair{run, lineSize};
    };
    const Run lineFloor = longTitle(1).first;
    const auto [lineRun, lineSize] = longTitle(megabytes);
    const double lineMemory = (lineRun.peakKiB - lineFloor.peakKiB) * 1024 / (2.0 * lineSize);
    std::printf("testcheck, a title of %lld MB: output %.1f KiB (goal <= %.0f) %s; peak %.0f KiB, "
                "beyond the floor / line as UTF-16 ratio %.2f (goal <= %.2f) %s\n",
                megabytes, lineRun.outputKiB, OutputGoalKiB,
                verdict(lineRun.outputKiB <= OutputGoalKiB), lineRun.peakKiB, lineMemory,
                LineMemoryGoal, verdict(lineMemory <= LineMemoryGoal));
    allHold = allHold && lineRun.outputKiB <= OutputGoalKiB && lineMemory <= LineMemoryGoal;
    std::printf("testcheck's bounds: %s\n", allHold ? "all goals hold" : "a goal is missed");
    return 0;
}
