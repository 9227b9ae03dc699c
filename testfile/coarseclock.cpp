/*
 * Widens the system's cheap tick count to nanoseconds; it is no calendar time, so only differences
 * between readings mean anything.
 */
#include "coarseclock.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <time.h>
#endif

CoarseClock::time_point CoarseClock::now()
{
#ifdef Q_OS_WIN
    return time_point(std::chrono::milliseconds(GetTickCount64()));
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
#endif
}
