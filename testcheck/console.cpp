/*
 * Writes text to the standard streams, choosing for each call between the Windows console's
 * wide-character interface and plain UTF-8 bytes.
 */
#include "console.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The console that stream writes to, or null when it writes elsewhere.
HANDLE consoleOf(std::FILE* stream)
{
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which tells those from a console.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}
#endif

} // namespace

void print(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    if (const HANDLE console = consoleOf(stream)) {
        // WriteConsoleW bypasses the C buffer, so earlier buffered output must go out first.
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void holdOwnConsole()
{
#ifdef Q_OS_WIN
    // A count of 1 means no shell shares this console.
    DWORD processes[2];
    if (!consoleOf(stdout) || GetConsoleProcessList(processes, 2) != 1)
        return;
    print(stdout, QStringLiteral("\nНажмите Enter, чтобы закрыть это окно."));
    std::getchar();
#endif
}
