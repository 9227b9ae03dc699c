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
    CheckReport report = checkTest(copy.fileName(), StandardInputName);
    report.copiedTo = copy.fileName();
    return report;
}

} // namespace

CheckReport checkArgument(const QString& argument)
{
    if (argument == u"-")
        return checkStandardInput();

    QString shownName = argument;
    if (argument.isEmpty()) {
        shownName = TestFileName;
        if (!QFileInfo::exists(TestFileName))
            return unreadablePath(shownName,
                                  QStringLiteral("в текущей папке нет файла «test.txt»"));
    } else if (const QFileInfo named(argument); !named.exists()) {
        return unreadablePath(argument, QStringLiteral("нет такого файла или папки"));
    } else if (named.isDir()) {
        shownName = QDir(argument).filePath(TestFileName);
        if (!QFileInfo::exists(shownName))
            return unreadablePath(argument, QStringLiteral("в этой папке нет файла «test.txt»"));
    }
    shownName = QDir::toNativeSeparators(shownName);

    const QFileInfo file(shownName);
    if (file.isDir())
        return unreadablePath(shownName, QStringLiteral("это папка, а не файл"));
    if (!file.isFile())
        return unreadablePath(shownName, QStringLiteral("это не обычный файл"));
    QFile probe(file.filePath());
    if (!probe.open(QIODevice::ReadOnly))
        return unreadablePath(shownName,
                              QStringLiteral("файл не удаётся открыть: ") + probe.errorString());
    probe.close();
    return checkTest(file.absoluteFilePath(), shownName);
}
