// Feeds arbitrary bytes to TestReader as "test.txt" and reads them exactly as
// a program does: title, introduction, then each question's text and answers
// until its last, taking each answer as a run stores it, and asking for the
// end after each question. Every error must be a TestError.
//
// The same bytes are read again in blocks of a few bytes (a size chosen by the
// input, so that a failure repeats), so that boundaries fall inside lines,
// characters and byte order marks: that reading
// must give exactly the same texts, line numbers, errors and line endings as
// reading in whole blocks, and the same encoding where it reads to the end
// (after an error, whole blocks may have decided it from lines not reached).

#include "questionreader.h"
#include "testreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// Everything a reading shows, in order.
QString takeTest(const QString& path, qsizetype blockSize)
{
    TestReader reader(blockSize);
    QString seen;
    auto note = [&](const QString& text) {
        seen += text + u'@' + QString::number(reader.location().lineNumber) + u'\n';
    };
    try {
        reader.open(path);
        note(reader.readTitle());
        note(reader.readIntro());
        QuestionReader questions(reader);
        while (const std::optional<QuestionText> question = questions.nextQuestion()) {
            nextQuestionNumber(question->number - 1, {path, question->startLine, {}});
            note(question->text);
            while (const std::optional<QuestionAnswer> answer = questions.nextAnswer()) {
                note(answer->answer.text + u'|' + answer->answer.scoreChar.value_or(u'-') + u'|' +
                     (answer->answer.last ? u'.' : u','));
                takeAnswer(*answer);
            }
        }
        seen += QStringLiteral("end, encoding %1\n").arg(int(reader.encoding()));
    } catch (const TestError& error) {
        if (error.description().isEmpty())
            std::abort();
        seen += QStringLiteral("error %1 at %2\n")
                    .arg(int(error.kind()))
                    .arg(error.location().lineNumber);
    }
    const TestReader::LineEndingCounts& counts = reader.lineEndingCounts();
    seen += QStringLiteral("endings %1: %2 %3 %4")
                .arg(int(reader.lineEndings()))
                .arg(counts.crLf)
                .arg(counts.lf)
                .arg(counts.cr);
    reader.close();
    return seen;
}

// One of the small block sizes, chosen by the input. Reading a byte at a time
// costs a system call for each, so the smallest blocks are kept for the
// shorter inputs.
qsizetype smallBlockFor(const uint8_t* data, size_t size)
{
    constexpr qsizetype Sizes[] = {1, 3, 7, 251};
    qsizetype blockSize = Sizes[(size + (size > 0 ? data[size / 2] : 0)) % std::size(Sizes)];
    while (size > size_t(blockSize) * 256)
        blockSize = blockSize * 8 + 3;
    return blockSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz-testreader-XXXXXX"));
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("test.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString whole = takeTest(path, TextDecoder::DefaultBlockSize);
    const qsizetype blockSize = smallBlockFor(data, size);
    if (takeTest(path, blockSize) != whole) {
        std::fprintf(stderr, "reading in blocks of %lld bytes differs from whole blocks\n",
                     static_cast<long long>(blockSize));
        std::abort();
    }
    return 0;
}
