/*
 * Mixes bytes into four lanes, 32 at a time, and keeps an incomplete stripe in m_pending for the
 * next call.
 */
#include "readdigest.h"

#include <algorithm>
#include <bit>
#include <cstring>

void ReadDigest::add(QByteArrayView bytes)
{
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    // Taken before m_size grows. With 40 bytes added, 8 are pending; 30 more fill the stripe with
    // 24 and leave 6 pending.
    const qsizetype pending = m_size % StripeSize;
    m_size += left;
    if (pending > 0) {
        const qsizetype taken = std::min(left, StripeSize - pending);
        std::memcpy(m_pending.data() + pending, next, taken);
        next += taken;
        left -= taken;
        if (pending + taken < StripeSize)
            return;
        takeStripe(m_pending.data());
    }
    for (; left >= StripeSize; next += StripeSize, left -= StripeSize)
        takeStripe(next);
    std::memcpy(m_pending.data(), next, left);
}

void ReadDigest::takeStripe(const char* stripe)
{
    for (qsizetype lane = 0; lane < 4; ++lane) {
        quint64 word;
        std::memcpy(&word, stripe + 8 * lane, 8);
        m_lanes[lane] = std::rotl(m_lanes[lane] + word * Prime2, 31) * Prime1;
    }
}

bool ReadDigest::operator==(const ReadDigest& other) const
{
    // Bytes of m_pending beyond the remainder are left over from earlier stripes and must not
    // count.
    return m_size == other.m_size && m_lanes == other.m_lanes &&
           std::memcmp(m_pending.data(), other.m_pending.data(), m_size % StripeSize) == 0;
}
