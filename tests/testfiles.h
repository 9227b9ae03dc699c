#pragma once

#include "testerror.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// A folder of its own holding "test.txt" with exactly the given bytes.
class TestFolder {
public:
    explicit TestFolder(const QByteArray& bytes)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("test.txt")); }

    // Whether this process holds "test.txt" open, as Linux lists the
    // process's open files (/proc/self/fd).
    bool heldOpen() const
    {
        const QString file = QFileInfo(path()).canonicalFilePath();
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString& descriptor :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(descriptors.filePath(descriptor)).symLinkTarget() == file)
                return true;
        }
        return false;
    }

private:
    QTemporaryDir m_dir;
};

// An error as one word of an outcome: "error:" with its kind's name and its
// line, as "error:InputPastEnd@7".
inline QString errorOutcome(TestError::Kind kind, int line)
{
    return QStringLiteral("error:%1@%2")
        .arg(QString::fromLatin1(QMetaEnum::fromType<TestError::Kind>().valueToKey(int(kind))))
        .arg(line);
}

inline QString errorOutcome(const TestError& error)
{
    return errorOutcome(error.kind(), error.location().lineNumber);
}

// A test of count questions, "Question 1" to "Question count", two answers
// each, the second worth 1.
inline QByteArray questions(int count)
{
    QByteArray bytes = "Test\r\nIntroduction\r\n.\r\n";
    for (int i = 1; i <= count; ++i)
        bytes += "Question " + QByteArray::number(i) + "\r\n.\r\na\r\n,0\r\nb\r\n.1\r\n";
    return bytes;
}

// text as UTF-16 in the given byte order, with the byte order mark or not.
enum class ByteOrder { Little, Big };
enum class Mark { With, Without };
inline QByteArray utf16(const QString& text, ByteOrder order, Mark mark = Mark::With)
{
    QByteArray bytes;
    const QString marked = mark == Mark::With ? QChar(QChar::ByteOrderMark) + text : text;
    for (const QChar c : marked) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(order == ByteOrder::Little ? low : high);
        bytes.append(order == ByteOrder::Little ? high : low);
    }
    return bytes;
}

// How a test file is changed in place, as the same file with new contents,
// or only made to look changed. Within one tick of the file system's clock
// the time may stay the same; where a change must show in the time, a later
// time is set, as the next tick would give.
enum class Change {
    RewrittenLonger,
    RewrittenSameSize,
    Truncated,
    LastQuestionRewritten, // at the same size: "Question" of the last one becomes "Replaced"
    Touched,
    SavedWithSameBytes,
};
Q_DECLARE_METATYPE(Change)

// Writes out what file holds, then sets its time past modified.
inline void setLaterTime(QFile& file, const QDateTime& modified)
{
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime));
}

inline void changeInPlace(const QString& path, Change how)
{
    QFile file(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    switch (how) {
    case Change::RewrittenLonger:
        // As `cat other > test.txt` does.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(questions(30'000).replace("Question", "Other")) > 0);
        break;
    case Change::RewrittenSameSize: {
        const qint64 size = file.size();
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(size, 'x'));
        setLaterTime(file, modified);
        break;
    }
    case Change::Truncated:
        QVERIFY(file.resize(file.size() / 2));
        break;
    case Change::LastQuestionRewritten: {
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qsizetype last = file.readAll().lastIndexOf("Question");
        QVERIFY(last >= 0);
        QVERIFY(file.seek(last));
        file.write("Replaced");
        setLaterTime(file, modified);
        break;
    }
    case Change::Touched:
        // As `touch test.txt` does.
        QVERIFY(file.open(QIODevice::ReadWrite));
        setLaterTime(file, modified);
        break;
    case Change::SavedWithSameBytes: {
        // As an editor saving in place does.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        QVERIFY(file.resize(0));
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        setLaterTime(file, modified);
        break;
    }
    }
}

// Puts a new file with bytes in path's place, as `mv` or an editor's atomic
// save does: the old file stays as it was for whoever has it open.
inline void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString newPath = path + QStringLiteral(".new");
    {
        QFile replacement(newPath);
        QVERIFY(replacement.open(QIODevice::WriteOnly));
        replacement.write(bytes);
    }
    QCOMPARE(std::rename(qPrintable(newPath), qPrintable(path)), 0);
}
