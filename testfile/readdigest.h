#pragma once

#include <QByteArrayView>

#include <array>

// A digest of the bytes read from a file, fed in pieces of any size: the same
// bytes give equal digests however they were cut, and different bytes almost
// surely do not. The reader keeps one of everything it has read, to tell
// later whether the file still begins with those bytes without holding them.
// It guards against accidents (an editor, a copy), not against anyone who
// sets out to make two files look alike. Four lanes of XXH64's round keep
// it several times faster than reading the bytes.
class ReadDigest {
public:
    void add(QByteArrayView bytes);
    // How many bytes were added.
    qint64 size() const { return m_size; }

    bool operator==(const ReadDigest& other) const;

private:
    static constexpr qsizetype StripeSize = 32;
    static constexpr quint64 Prime1 = 0x9E3779B185EBCA87;
    static constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4F;

    void takeStripe(const char* stripe);

    std::array<quint64, 4> m_lanes{Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    std::array<char, StripeSize> m_pending{}; // the bytes after the last whole stripe
    qint64 m_size = 0;
};
