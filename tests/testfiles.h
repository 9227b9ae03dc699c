#pragma once

#include "testerror.h"

#include <QByteArray>
#include <QFile>
#include <QMetaEnum>
#include <QString>
#include <QTemporaryDir>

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
