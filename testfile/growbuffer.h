#pragma once

#include <QtGlobal>

#include <algorithm>

// Growing and trimming the buffers that hold bytes and text not yet read, so
// that a line far longer than a block costs little more than its own size
// and every byte is moved a bounded number of times. Works on QByteArray and
// QString alike.

// Room for count more elements at the end of buffer; returns where they go.
// The capacity grows by a quarter at a time.
template <typename Buffer>
auto extend(Buffer& buffer, qsizetype count)
{
    const qsizetype size = buffer.size();
    if (buffer.capacity() < size + count)
        buffer.reserve(std::max(size + count, size + size / 4));
    buffer.resize(size + count);
    return buffer.data() + size;
}

// Drops the first count elements and moves the rest to the front. Unlike
// remove(), which only moves the start of the data along, this keeps all the
// free space at the end, where extend() finds it.
template <typename Buffer>
void dropFront(Buffer& buffer, qsizetype count)
{
    if (count == buffer.size()) {
        buffer.resize(0);
        return;
    }
    std::copy(buffer.cbegin() + count, buffer.cend(), buffer.begin());
    buffer.resize(buffer.size() - count);
}

// Gives back the memory of a buffer that held a very long line.
template <typename Buffer>
void shrinkAfterLongLine(Buffer& buffer, qsizetype blockSize)
{
    if (buffer.capacity() > 4 * (buffer.size() + blockSize))
        buffer.squeeze();
}
