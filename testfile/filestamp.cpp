/*
 * Reads size and modification time through the open descriptor, using the system's own call; a
 * failed call gives the default stamp, with size -1.
 */
#include "filestamp.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

FileStamp stampOf(int handle)
{
#ifdef Q_OS_WIN
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info))
        return {};
    // The high half is widened before the shift, since 32 bits could not hold the result.
    const auto wide = [](DWORD high, DWORD low) { return qint64(quint64(high) << 32 | low); };
    return {wide(info.nFileSizeHigh, info.nFileSizeLow),
            wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
#else
    struct stat info {};
    if (fstat(handle, &info) != 0)
        return {};
    return {info.st_size, qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
#endif
}
