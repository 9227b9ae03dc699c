#include "filestamp.h"

#include <sys/stat.h>

FileStamp stampOf(int handle)
{
#ifdef Q_OS_WIN
    struct _stat64 info {};
    if (_fstat64(handle, &info) != 0)
        return {};
    return {info.st_size, qint64(info.st_mtime) * 1'000'000'000};
#else
    struct stat info {};
    if (fstat(handle, &info) != 0)
        return {};
    return {info.st_size, qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
#endif
}
