#pragma once
// Fatal-signal handling for the crash reporter. The handler runs on the faulting thread in signal
// context: only the async-signal-safe helpers below may be used from it.
#include <cstdint>

namespace plat {

struct CrashInfo {
    int signal = 0;
    const char* signalName = "";
    uint64_t faultAddress = 0;   // the address the fault names (si_addr)
    uint64_t instruction = 0;    // instruction pointer at the fault, 0 when unknown
    uint32_t codeSegment = 0;    // code segment selector, 0 when unknown
};

using CrashCallback = void (*)(const CrashInfo& info);

// Installs the callback for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate stack,
// so a stack overflow is caught too), keeping the actions it replaces. Repeated calls only swap
// the callback.
void InstallFatalSignalHandlers(CrashCallback callback);
// Puts the replaced actions back.
void RestoreFatalSignalHandlers();
// From the handler: puts the replaced action of the signal back and raises the signal again, so
// the earlier handler or the default action (end with a core) follows once the handler returns.
void PassOnFatalSignal(int signal);

// Async-signal-safe file output.
int CrashCreateFile(const char* realPath);   // -1 on failure; replaces an existing file
// A file of this process in the temporary folder ($TMPDIR when absolute, else /tmp): the folder,
// "/", name, the process id and ".dmp". Not for the handler itself (it reads the environment).
void CrashTemporaryPath(char* out, size_t cap, const char* name);
void CrashWrite(int fd, const char* text);
void CrashWriteDecimal(int fd, int64_t value);
void CrashWriteHex(int fd, uint64_t value);   // "0x" and at least 8 digits
void CrashWriteBacktrace(int fd);              // one symbolised frame per line
void CrashCloseFile(int fd);

// Runs fn in a forked copy of the process (only the calling thread exists there) and waits at
// most timeoutMs for it; the copy is ended by an alarm after the same time. True when fn returned
// in the copy. Safe to call from the signal handler.
bool RunInForkedChild(void (*fn)(void*), void* arg, uint32_t timeoutMs);

// The file's last-write time in UTC; false when the file cannot be examined.
struct FileTimeUtc {
    int year, month, day, hour, minute, second;
};
bool GetFileWriteTimeUtc(const char* realPath, FileTimeUtc& out);

// errno of the calling thread (the last system error).
int LastSystemError();

}  // namespace plat
