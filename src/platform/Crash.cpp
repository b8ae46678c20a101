#include "platform/Crash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
std::atomic<CrashCallback> g_callback{nullptr};
alignas(16) char g_altStack[64 * 1024];

int IndexOf(int sig) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) return i;
    return -1;
}

const char* NameOf(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

void OnSignal(int sig, siginfo_t* info, void* context) {
    int savedErrno = errno;
    CrashInfo crash;
    crash.signal = sig;
    crash.signalName = NameOf(sig);
    crash.faultAddress = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
#if defined(__x86_64__)
    if (context) {
        const auto* uc = static_cast<const ucontext_t*>(context);
        crash.instruction = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
        crash.codeSegment = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_CSGSFS] & 0xFFFF);
    }
#elif defined(__aarch64__)
    if (context) crash.instruction = static_cast<const ucontext_t*>(context)->uc_mcontext.pc;
#else
    (void)context;
#endif
    CrashCallback cb = g_callback.load();
    if (cb) {
        cb(crash);
    } else {
        PassOnFatalSignal(sig);
    }
    errno = savedErrno;
}

}  // namespace

void InstallFatalSignalHandlers(CrashCallback callback) {
    g_callback.store(callback);
    if (g_installed) return;
    // backtrace() loads its unwinder on first use, which allocates: do it now, not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_sigaction = OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
    g_installed = true;
}

void RestoreFatalSignalHandlers() {
    if (!g_installed) return;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

void PassOnFatalSignal(int sig) {
    int i = IndexOf(sig);
    if (i >= 0 && g_installed) {
        ::sigaction(sig, &g_previous[i], nullptr);
    } else {
        struct sigaction dfl{};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
    }
    // Blocked while the handler runs: it is delivered to the restored action on return. A fault
    // raised by hardware would recur anyway; one raised by software must not be lost.
    ::raise(sig);
}

void CrashTemporaryPath(char* out, size_t cap, const char* name) {
    const char* folder = std::getenv("TMPDIR");
    if (!folder || folder[0] != '/') folder = "/tmp";
    std::snprintf(out, cap, "%s/%s%ld.dmp", folder, name, static_cast<long>(::getpid()));
}

int CrashCreateFile(const char* realPath) {
    if (!realPath || !realPath[0]) return -1;
    // Missing parent folders are made with the plain system call.
    char dir[4096];
    size_t len = std::strlen(realPath);
    if (len >= sizeof dir) return -1;
    std::memcpy(dir, realPath, len + 1);
    for (size_t i = 1; i < len; ++i) {
        if (dir[i] != '/') continue;
        dir[i] = '\0';
        ::mkdir(dir, 0755);
        dir[i] = '/';
    }
    // A fresh file, never one found in its place: a link planted at the report's path must not send
    // the report (or a truncation) elsewhere. It is created new beside the path and renamed over it;
    // the rename replaces a link itself and never follows it. Signal-safe calls only.
    char temp[4096 + 32];
    if (len + 24 >= sizeof temp) return -1;
    std::memcpy(temp, realPath, len);
    size_t at = len;
    const char suffix[] = ".new.";
    std::memcpy(temp + at, suffix, sizeof suffix - 1);
    at += sizeof suffix - 1;
    char digits[16];
    int count = 0;
    for (unsigned long pid = static_cast<unsigned long>(::getpid()); count == 0 || pid > 0; pid /= 10)
        digits[count++] = static_cast<char>('0' + pid % 10);
    while (count > 0) temp[at++] = digits[--count];
    temp[at] = '\0';
    ::unlink(temp);  // left over by an earlier crash of a process with the same id
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_SYNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::rename(temp, realPath) != 0) {
        ::unlink(temp);
        ::close(fd);
        return -1;
    }
    return fd;
}

void CrashWrite(int fd, const char* text) {
    if (fd < 0 || !text) return;
    size_t len = std::strlen(text);
    while (len > 0) {
        ssize_t n = ::write(fd, text, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        len -= static_cast<size_t>(n);
    }
}

void CrashWriteDecimal(int fd, int64_t value) {
    char buf[24];
    int pos = sizeof buf - 1;
    buf[pos] = '\0';
    bool negative = value < 0;
    uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        buf[--pos] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && pos > 1);
    if (negative) buf[--pos] = '-';
    CrashWrite(fd, buf + pos);
}

void CrashWriteHex(int fd, uint64_t value) {
    char buf[20];
    int pos = sizeof buf - 1;
    buf[pos] = '\0';
    int digits = 0;
    do {
        buf[--pos] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
        ++digits;
    } while ((value || digits < 8) && pos > 2);
    buf[--pos] = 'x';
    buf[--pos] = '0';
    CrashWrite(fd, buf + pos);
}

void CrashWriteBacktrace(int fd) {
    if (fd < 0) return;
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
}

void CrashCloseFile(int fd) {
    if (fd >= 0) ::close(fd);
}

bool RunInForkedChild(void (*fn)(void*), void* arg, uint32_t timeoutMs) {
    pid_t pid = ::_Fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A copy whose other threads are gone may find a lock they held still taken: the alarm
        // ends such a copy instead of leaving it hanging.
        ::alarm((timeoutMs + 999) / 1000);
        fn(arg);
        ::_exit(0);
    }
    uint32_t waited = 0;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return false;
        if (waited >= timeoutMs + 1000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        timespec ts{0, 20 * 1000 * 1000};
        ::nanosleep(&ts, nullptr);
        waited += 20;
    }
}

bool GetFileWriteTimeUtc(const char* realPath, FileTimeUtc& out) {
    struct stat st{};
    if (!realPath || ::stat(realPath, &st) != 0) return false;
    time_t t = st.st_mtim.tv_sec;
    tm parts{};
    if (!::gmtime_r(&t, &parts)) return false;
    out = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
    return true;
}

int LastSystemError() { return errno; }

}  // namespace plat
