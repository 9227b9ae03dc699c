// Feeds arbitrary bytes to TestReader as "test.txt" and reads them exactly as
// a program does: title, introduction, then each question's text and answers
// until its last, taking each answer as a run stores it, and asking for the
// end after each question. Every error must be a TestError.

#include "testreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void takeTest(TestReader& reader, const QString& path)
{
    reader.open(path);
    reader.readTitle();
    reader.readIntro();
    for (int questions = 0;;) {
        questions = nextQuestionNumber(questions, reader.location());
        reader.readQuestionText();
        for (int answers = 1;; ++answers) {
            const Answer answer = reader.readAnswer();
            takeAnswer(answer, answers, reader.location());
            if (answer.last)
                break;
        }
        if (reader.atEnd())
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder in memory where there is one, to keep the disk out of the loop.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-testreader-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz-testreader-XXXXXX"));
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("test.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TestReader reader;
    try {
        takeTest(reader, path);
    } catch (const TestError& error) {
        if (error.description().isEmpty())
            std::abort();
    }
    reader.close();
    return 0;
}
