#pragma once

#include "testerror.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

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

// How a test file is changed in place, as the same file with new contents.
enum class Change { RewrittenLonger, RewrittenSameSize, Truncated };

inline void changeInPlace(const QString& path, Change how)
{
    QFile file(path);
    switch (how) {
    case Change::RewrittenLonger:
        // As `cat other > test.txt` does.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(questions(30'000).replace("Question", "Other")) > 0);
        break;
    case Change::RewrittenSameSize: {
        // Within one tick of the file system's clock the time may stay the
        // same; a later time is set, as the next tick would give.
        const qint64 size = file.size();
        const QDateTime modified = QFileInfo(path).lastModified();
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(size, 'x'));
        QVERIFY(file.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime));
        break;
    }
    case Change::Truncated:
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
}
