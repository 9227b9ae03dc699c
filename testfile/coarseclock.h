#pragma once

#include <chrono>

// A monotonic clock that ticks every few milliseconds and costs a few
// nanoseconds to read, several times less than the steady clock: for
// limiting how often something is done where it is asked for a great many
// times a second.
struct CoarseClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseClock>;
    static constexpr bool is_steady = true;

    static time_point now();
};
