#include "platform/DebugOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace plat {
namespace {
std::atomic<DebugOutputSink> g_sink{nullptr};
// Worker threads print too: the log and its switch change under the lock.
std::mutex g_logLock;
FILE* g_log = nullptr;
bool g_alsoToStderr = false;
// The file problems the client's window has not shown yet (under the log's lock).
std::vector<std::string> g_problems;
std::set<std::string> g_keptProblems;
constexpr size_t kToldProblemsHeld = 256;
size_t g_untoldProblems = 0;
std::atomic<bool> g_problemsWaiting{false};
}  // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) { return g_sink.exchange(sink); }

bool OpenDebugLog(const std::string& path, bool alsoToStderr) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // A log left by an older client may be readable by others; it holds login addresses.
    ::fchmod(fd, 0600);
    FILE* file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        return false;
    }
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_log) std::fclose(g_log);
    g_log = file;
    g_alsoToStderr = alsoToStderr;
    return true;
}

void CloseDebugLog() {
    std::lock_guard<std::mutex> lock(g_logLock);
    if (g_log) std::fclose(g_log);
    g_log = nullptr;
    g_alsoToStderr = false;
}

void ReportFileProblem(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logLock);
    std::fprintf(stderr, "%s\n", line.c_str());
    // One damaged folder can name many files: the first few are kept for the box, the rest counted;
    // a line once kept is not kept again (every message box reads the box layout, for one).
    // The lines told are held to a bound as well: a run that meets thousands has the log for them.
    if (g_keptProblems.size() < kToldProblemsHeld && g_keptProblems.insert(line).second) {
        if (g_problems.size() < kKeptFileProblems) g_problems.push_back(line);
        else ++g_untoldProblems;
        g_problemsWaiting = true;
    }
    if (!g_log) return;
    std::fprintf(g_log, "%s\n", line.c_str());
    std::fflush(g_log);
}

std::vector<std::string> TakeFileProblems(size_t& untold) {
    std::lock_guard<std::mutex> lock(g_logLock);
    std::vector<std::string> problems;
    problems.swap(g_problems);
    untold = g_untoldProblems;
    g_untoldProblems = 0;
    g_problemsWaiting = false;
    return problems;
}

bool HasFileProblems() { return g_problemsWaiting.load(); }

void DebugOutput(const char* text) {
    if (!text) return;
    if (DebugOutputSink s = g_sink.load()) {
        s(text);
        return;
    }
    std::lock_guard<std::mutex> lock(g_logLock);
    if (!g_log) {
        std::fputs(text, stderr);
        return;
    }
    // One output, one line, as a debugger's output viewer lists them (level-1 traces come without a
    // line break). Flushed at once: the log is complete up to a crash.
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), g_log);
    std::fflush(g_log);
    // In one write: stderr is unbuffered, and another program on the same pipe (the demo server under
    // the run script) wrote its line between a text and its line break written apart.
    if (g_alsoToStderr) std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace plat
