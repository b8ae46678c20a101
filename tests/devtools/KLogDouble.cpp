// A stand-in for the outside logging library with its five exports, built as a loadable module for
// the "/console" tests: it counts the loggers it makes and deletes and keeps the last status shown.
#include <cstdarg>

namespace {

class Logger {
public:
    Logger();
    virtual ~Logger();
};

int g_alive = 0, g_made = 0, g_status = -1;

Logger::Logger() { ++g_alive, ++g_made; }
Logger::~Logger() { --g_alive; }

}  // namespace

extern "C" {
__attribute__((visibility("default"))) void* CreateKLog(void*) { return new Logger(); }
__attribute__((visibility("default"))) void Log(const char*, ...) {}
__attribute__((visibility("default"))) const char* GetMsg() { return nullptr; }
__attribute__((visibility("default"))) const char* GetVar(const char*) { return ""; }
__attribute__((visibility("default"))) void LogShowStatus(int status) { g_status = status; }
// What the tests read: loggers alive, loggers made, the last status.
__attribute__((visibility("default"))) void KLogDoubleState(int* alive, int* made, int* status) {
    *alive = g_alive, *made = g_made, *status = g_status;
}
}
