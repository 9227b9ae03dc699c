/*
 * Opens a file for reading through Qt, first ruling out a missing path, a folder and a special
 * file, each with its own error.
 */
#include "openfile.h"

#include "testerror.h"

#include <QFileInfo>

void openTestFile(QFile& file, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw TestError::fileNotFound(path);
    if (info.isDir())
        throw TestError::fileIsFolder(path);
    if (!info.isFile())
        throw TestError::notARegularFile(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TestError::cannotOpen(path, file.errorString());
}
