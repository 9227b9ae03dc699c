#include "testinput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

const QString TestFileName = QStringLiteral("test.txt");
constexpr qint64 ChunkSize = 256 * 1024;

CheckReport checkStandardInput()
{
    QFile input;
    QTemporaryFile copy;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return unreadablePath(StandardInputName, QStringLiteral("стандартный ввод не читается: ") +
                                                     input.errorString());
    if (!copy.open())
        return unreadablePath(StandardInputName,
                              QStringLiteral("не удаётся создать временный файл для стандартного "
                                             "ввода: ") +
                                  copy.errorString());
    for (QByteArray chunk = input.read(ChunkSize); !chunk.isEmpty();
         chunk = input.read(ChunkSize)) {
        if (copy.write(chunk) != chunk.size())
            return unreadablePath(StandardInputName,
                                  QStringLiteral("не удаётся записать временный файл: ") +
                                      copy.errorString());
    }
    copy.close();
    return checkTest(copy.fileName(), StandardInputName);
}

// The file at path, read by the programs' own reader: it names in Russian
// why a file that is there cannot be read, and opens a name that differs
// from the path's only in case, as the programs do.
CheckReport checkFile(const QString& path)
{
    const QString shownName = QDir::toNativeSeparators(path);
    const QFileInfo file(path);
    if (file.isDir())
        return unreadablePath(shownName, QStringLiteral("это папка, а не файл."));
    if (file.exists() && !file.isFile())
        return unreadablePath(shownName, QStringLiteral("это не обычный файл."));
    return checkTest(file.absoluteFilePath(), shownName);
}

// The test.txt of folder (the working folder when empty); a folder without
// one is reported as the folder.
CheckReport checkFileIn(const QString& folder, const QString& noTestFile)
{
    CheckReport report =
        checkFile(folder.isEmpty() ? TestFileName : QDir(folder).filePath(TestFileName));
    if (report.fileAbsent)
        return unreadablePath(folder.isEmpty() ? TestFileName : folder, noTestFile);
    return report;
}

} // namespace

CheckReport checkArgument(const QString& argument)
{
    if (argument == u"-")
        return checkStandardInput();
    if (argument.isEmpty())
        return checkFileIn(QString(), QStringLiteral("в текущей папке нет файла «test.txt»."));
    const QFileInfo named(argument);
    if (!named.exists() && !named.isSymLink())
        return unreadablePath(argument, QStringLiteral("нет такого файла или папки."));
    if (named.isDir())
        return checkFileIn(argument, QStringLiteral("в этой папке нет файла «test.txt»."));
    return checkFile(argument);
}
