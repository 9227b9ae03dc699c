#include "openfile.h"

#include "testerror.h"

#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

DWORD attributesOf(const QString& nativePath)
{
    return GetFileAttributesW(reinterpret_cast<LPCWSTR>(nativePath.utf16()));
}

bool has(DWORD attributes, DWORD attribute)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

// The causes the system gives for a name it cannot open, in the program's
// words. The name's own attributes, which are those of a link itself, tell a
// link to nothing from no file and a folder from a file that may not be read.
[[noreturn]] void throwOpenError(DWORD error, const QString& nativePath, const QString& path)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        if (has(attributesOf(nativePath), FILE_ATTRIBUTE_REPARSE_POINT))
            throw TestError::brokenLink(path);
        throw TestError::fileNotFound(path);
    case ERROR_CANT_RESOLVE_FILENAME:
        throw TestError::linkLoop(path);
    case ERROR_ACCESS_DENIED:
        if (has(attributesOf(nativePath), FILE_ATTRIBUTE_DIRECTORY))
            throw TestError::fileIsFolder(path);
        throw TestError::fileNotReadable(path);
    default:
        throw TestError::cannotOpen(path);
    }
}

} // namespace

QString workingFolderText()
{
    return QDir::currentPath();
}

// Windows finds "TEST.TXT" for "test.txt" itself: names differ in case only
// for the person who reads them.
QString openTestFile(QFile& file, const QString& path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    // Others may read, write, rename and delete the file while it is open,
    // so that an editor can save it during a test, in place or by replacing
    // it; the file's stamp shows the change.
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(nativePath.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throwOpenError(GetLastError(), nativePath, path);
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw TestError::notARegularFile(path);
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        throw TestError::cannotOpen(path);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(descriptor);
        throw TestError::cannotOpen(path);
    }
    return path;
}
