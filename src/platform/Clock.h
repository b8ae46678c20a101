#pragma once
// Clocks of the client: the performance counter, the 32-bit millisecond tick and sleep.
// A test installs its own ClockSource to script time.
#include <cstdint>

namespace plat {

struct LocalTime;

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Monotonic nanoseconds since an arbitrary origin.
    virtual uint64_t NowNanoseconds() = 0;
    // The same clock read cheaply, up to a few milliseconds behind: for stamps that need no finer grain.
    virtual uint64_t CoarseNanoseconds() { return NowNanoseconds(); }
    virtual void Sleep(uint32_t milliseconds) = 0;
    // The wall clock's local time; false lets the system's local time answer.
    virtual bool GetLocalTime(LocalTime& out) {
        (void)out;
        return false;
    }
};

// Installs a clock (null restores the system clock). Returns the previous one.
ClockSource* SetClockSource(ClockSource* source);
ClockSource& CurrentClock();

// Performance counter: ticks and ticks per second (nanosecond resolution).
uint64_t PerfCounter();
uint64_t PerfFrequency();
// The performance counter in seconds.
inline double PerfSeconds() { return double(PerfCounter()) / double(PerfFrequency()); }
// The performance counter's seconds read cheaply, up to a few milliseconds behind PerfSeconds.
double CoarsePerfSeconds();
// Processor seconds the whole process has used (every thread, user and system).
double ProcessCpuSeconds();

// Millisecond tick since an arbitrary origin; wraps at 2^32 like the original.
uint32_t TickCount();

void SleepMs(uint32_t milliseconds);

// Milliseconds since the program started (its statics were made, after it and its libraries were
// loaded); for the start-up trace, not for game time.
double MillisecondsSinceProgramStart();

// Local calendar time of the wall clock.
struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds, weekday;
};
LocalTime GetLocalTime();

}  // namespace plat
