#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <cerrno>

namespace plat {
namespace {

class SystemClock final : public ClockSource {
public:
    uint64_t NowNanoseconds() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
    }
    uint64_t CoarseNanoseconds() override {
        // The monotonic clock as of the last timer tick: no reading of the processor's counter.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
    }
    void Sleep(uint32_t milliseconds) override {
        timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
        }
    }
};

SystemClock g_systemClock;
std::atomic<ClockSource*> g_clock{&g_systemClock};

}  // namespace

ClockSource* SetClockSource(ClockSource* source) {
    return g_clock.exchange(source ? source : &g_systemClock);
}

ClockSource& CurrentClock() { return *g_clock.load(); }

uint64_t PerfCounter() { return CurrentClock().NowNanoseconds(); }

double CoarsePerfSeconds() { return double(CurrentClock().CoarseNanoseconds()) * 1e-9; }

double ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
uint64_t PerfFrequency() { return 1000000000ull; }

uint32_t TickCount() { return uint32_t(CurrentClock().NowNanoseconds() / 1000000ull); }

void SleepMs(uint32_t milliseconds) { CurrentClock().Sleep(milliseconds); }

LocalTime GetLocalTime() {
    LocalTime scripted{};
    if (CurrentClock().GetLocalTime(scripted)) return scripted;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                     int(ts.tv_nsec / 1000000), t.tm_wday};
}

namespace {
// Taken as the program's statics are made, before main: a script that exec's the client does not
// count (the system's process start time would be the script's).
// The system's clock, not a test's.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
}  // namespace

double MillisecondsSinceProgramStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_programStart).count();
}

}  // namespace plat
