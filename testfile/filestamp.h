#pragma once

#include <QtGlobal>

// What shows that an open file's contents changed: its size and its time of
// last modification, as the open file itself reports them. The path is not
// asked: after an editor's atomic save it names another file, while the one
// that was opened still holds what it held.
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0; // in the system's unit: nanoseconds, on Windows 100 ns

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file open as the C library's descriptor handle, or an
// empty stamp when the system cannot tell.
FileStamp stampOf(int handle);
