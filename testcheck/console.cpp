#include "console.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

#ifdef Q_OS_WIN
HANDLE handleOf(std::FILE* stream)
{
    return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

// The console that stream writes to, or null when it writes elsewhere.
HANDLE consoleOf(std::FILE* stream)
{
    const HANDLE handle = handleOf(stream);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The text in the code page of the console, or of a console on this system
// when the program has none.
QByteArray inConsoleCodePage(const QString& text)
{
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0)
        codePage = GetOEMCP();
    if (codePage == CP_UTF8 || text.isEmpty())
        return text.toUtf8();
    const auto wide = reinterpret_cast<LPCWCH>(text.utf16());
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()),
                                           nullptr, 0, "?", nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(),
                        length, "?", nullptr);
    return bytes;
}

// Whether stream writes at the start of a file: standard output and standard
// error may share one, and an appended file has its own start already.
bool atFileStart(std::FILE* stream)
{
    const HANDLE handle = handleOf(stream);
    LARGE_INTEGER position{};
    return GetFileType(handle) == FILE_TYPE_DISK &&
           SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) &&
           position.QuadPart == 0;
}
#endif

} // namespace

void print(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    std::fflush(stream);
    if (const HANDLE console = consoleOf(stream)) {
        DWORD written = 0;
        WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    if (GetFileType(handleOf(stream)) == FILE_TYPE_PIPE) {
        write(stream, inConsoleCodePage(text));
        return;
    }
    if (!text.isEmpty() && atFileStart(stream))
        write(stream, QByteArrayLiteral("\xEF\xBB\xBF"));
#endif
    write(stream, text.toUtf8());
}

bool hasOwnConsole()
{
#ifdef Q_OS_WIN
    DWORD processes[2];
    return consoleOf(stdout) && GetConsoleProcessList(processes, 2) == 1;
#else
    return false;
#endif
}

void holdOwnConsole()
{
#ifdef Q_OS_WIN
    if (!hasOwnConsole())
        return;
    print(stdout, QStringLiteral("\nНажмите Enter, чтобы закрыть это окно."));
    std::getchar();
#endif
}
