#pragma once

#include <QByteArray>
#include <QFile>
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
