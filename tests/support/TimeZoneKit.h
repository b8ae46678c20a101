#pragma once
// The process's time zone for a test: the local calendar of the clocks follows TZ.
#include <cstdlib>
#include <ctime>
#include <string>

namespace kit {

// The TZ value (such as "UTC" or "Europe/Berlin") for the scope's lifetime.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_saved = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_had) setenv("TZ", m_saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_saved;
};

}  // namespace kit
