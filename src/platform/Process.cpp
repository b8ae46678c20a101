#include "platform/Process.h"

#include "platform/FileSystem.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifndef KAVEL_VERSION_TEXT
#define KAVEL_VERSION_TEXT ""
#endif

extern char** environ;

// The sanitizers' allocator purge: present only when a sanitizer runtime is linked.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace plat {
namespace {
std::atomic<ExitHandler> g_exitHandler{nullptr};
// The thread that began ending the process. Once one thread is ending it, no other thread can
// end it with another code: a worker still drawing while the exit tears objects down would
// otherwise fail on them and report its own failure instead of the first exit's code.
std::atomic<bool> g_exiting{false};
std::atomic<pthread_t> g_exitingThread{};
}

std::string ExecutablePath() {
    // Read once: the game folder is looked up on every path the game resolves, and the program's
    // own path does not change while it runs.
    static const std::string path = [] {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }();
    return path;
}

std::string ExecutableFolder() {
    std::string p = ExecutablePath();
    if (p.empty()) return ".";
    return ParentOf(p);
}

std::string CurrentFolder() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return ".";
    return buf;
}

std::string FileVersionText() { return KAVEL_VERSION_TEXT; }

bool StartProgram(const std::string& programPath, const std::string& commandLine) {
    return StartProgram(programPath, commandLine, std::string());
}

bool StartProgram(const std::string& programPath, const std::string& commandLine, const std::string& workingFolder) {
    // Children are reaped by nobody here; ignoring SIGCHLD would change the whole process, so the
    // started program is double-forked away from us instead.
    std::string real = ResolvePath(programPath);
    const std::string folder = workingFolder.empty() ? std::string() : ResolvePath(workingFolder);
    pid_t first = ::fork();
    if (first < 0) return false;
    if (first == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(real.c_str()), const_cast<char*>(commandLine.c_str()), nullptr};
        int rc = ::posix_spawn(&pid, real.c_str(), nullptr, nullptr, argv, environ);
        ::_exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    while (::waitpid(first, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunProgramAndWait(const std::string& realPath, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(realPath.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (!workingFolder.empty() && ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, realPath.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int RunProgramWithin(const std::string& realPath, const std::vector<std::string>& arguments, int timeoutMs,
                     std::string& errorText) {
    errorText.clear();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(realPath.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, realPath.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (rc != 0) {
        ::close(ends[0]);
        return -1;
    }
    // Its standard error is read until it closes it (it ends) or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{ends[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[256];
        const ssize_t n = ::read(ends[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (errorText.size() < 1024) errorText.append(buf, size_t(std::min<ssize_t>(n, ssize_t(1024 - errorText.size()))));
    }
    ::close(ends[0]);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool StartDetachedScript(const std::string& scriptPath) {
    // The write end stays open here (close-on-exec, so nothing else we start holds it) until this
    // process ends; the script's copy of the read end is its descriptor 3.
    static int s_waitPipe[2] = {-1, -1};
    if (s_waitPipe[0] < 0) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        // Kept above 3, so that making the read end descriptor 3 is a real copy without close-on-exec.
        for (int i = 0; i < 2; ++i) {
            s_waitPipe[i] = ::fcntl(ends[i], F_DUPFD_CLOEXEC, 10);
            ::close(ends[i]);
        }
        if (s_waitPipe[0] < 0 || s_waitPipe[1] < 0) {
            for (int& fd : s_waitPipe) {
                if (fd >= 0) ::close(fd);
                fd = -1;
            }
            return false;
        }
    }
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return false;
    ::posix_spawn_file_actions_adddup2(&actions, s_waitPipe[0], 3);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const pid_t first = ::fork();
    if (first < 0) {
        ::posix_spawnattr_destroy(&attr);
        ::posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    if (first == 0) {
        // Double-forked so that nobody needs to reap the script; the niceness is inherited.
        if (::nice(19) < 0) {
        }
        pid_t pid = 0;
        char shell[] = "/bin/sh";
        char* argv[] = {shell, const_cast<char*>(scriptPath.c_str()), nullptr};
        const int rc = ::posix_spawn(&pid, shell, &actions, &attr, argv, environ);
        ::_exit(rc == 0 ? 0 : 127);
    }
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int CountProcessesNamed(const std::string& exeName) {
    if (exeName.empty()) return 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    auto baseName = [](std::string path) {
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    int count = 0;
    while (dirent* entry = ::readdir(proc)) {
        const char* name = entry->d_name;
        if (*name < '0' || *name > '9') continue;
        const std::string base = std::string("/proc/") + name;
        char buf[PATH_MAX];
        ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
        std::string exe;
        if (n > 0) {
            exe.assign(buf, size_t(n));
        } else if (FILE* f = std::fopen((base + "/cmdline").c_str(), "rb")) {
            // Another user's process: its first argument names the program.
            size_t got = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            exe.assign(buf, strnlen(buf, got));
        }
        if (!exe.empty() && baseName(exe) == exeName) ++count;
    }
    ::closedir(proc);
    return count;
}

namespace {
std::atomic<BrowserHandler> g_browserHandler{nullptr};
}

BrowserHandler SetBrowserHandler(BrowserHandler handler) { return g_browserHandler.exchange(handler); }

bool IsWebPageAddress(const std::string& address) {
    const bool http = address.rfind("http://", 0) == 0, https = address.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    const size_t hostStart = http ? 7 : 8;
    if (address.size() <= hostStart || address.size() > 2048) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenWebPage(const std::string& address) {
    if (!IsWebPageAddress(address)) return false;
    if (BrowserHandler handler = g_browserHandler.load()) {
        handler(address);
        return true;
    }
    pid_t first = ::fork();
    if (first < 0) return false;
    if (first == 0) {
        // Double-forked so that nobody needs to reap the browser.
        pid_t pid = 0;
        char program[] = "xdg-open";
        char* argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
        int rc = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
        ::_exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    while (::waitpid(first, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {
std::atomic<ScriptHandler> g_scriptHandler{nullptr};
}

ScriptHandler SetScriptHandler(ScriptHandler handler) { return g_scriptHandler.exchange(handler); }

std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    out += "'";
    return out;
}

bool WriteScriptFile(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) return false;
    bool ok = WriteAllBytes(fd, text.data(), text.size());
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool StartShellScript(const std::string& scriptPath) {
    if (scriptPath.empty()) return false;
    if (ScriptHandler handler = g_scriptHandler.load()) {
        handler(scriptPath);
        return true;
    }
    return StartDetachedScript(scriptPath);
}

void* LoadSharedLibraryFile(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath[0] != '/') return nullptr;
    return ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LoadSystemLibrary(const char* soname) {
    if (!soname || !*soname || std::strchr(soname, '/')) return nullptr;
    return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* library, const char* symbol) {
    return library ? ::dlsym(library, symbol) : nullptr;
}

void FreeSharedLibrary(void* library) {
    if (library) ::dlclose(library);
}

ExitHandler SetExitHandler(ExitHandler handler) { return g_exitHandler.exchange(handler); }

bool IsExiting() { return g_exiting.load(); }

void ExitProcess(int code) {
    if (ExitHandler h = g_exitHandler.load()) h(code);
    if (g_exiting.exchange(true)) {
        // An exit called again from the exiting thread's own clean-up ends at once; any other
        // thread waits for the first exit to finish.
        if (pthread_equal(g_exitingThread.load(), pthread_self())) std::_Exit(code);
        for (;;) ::pause();
    }
    g_exitingThread.store(pthread_self());
    std::exit(code);
}

void ReturnFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Under AddressSanitizer the heap is the sanitizer's own: freed blocks wait in its quarantine
    // and its free pages are given back only now and then. Its purge recycles the quarantine and
    // returns the free pages, as the trim does for the plain heap.
    if (&__sanitizer_purge_allocator) __sanitizer_purge_allocator();
}

}  // namespace plat
