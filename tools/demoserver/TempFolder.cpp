#include "TempFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace demo {
namespace {

constexpr const char* kPrefix = "kavel-demo-";
constexpr size_t kMaxFiles = 4, kPathMax = 4096;

// What a fatal signal's handler removes: fixed buffers, so the handler needs no allocation.
char g_folder[kPathMax];
char g_files[kMaxFiles][kPathMax];
volatile sig_atomic_t g_fileCount = 0;

void RemoveFromHandler() {
    for (sig_atomic_t i = 0; i < g_fileCount; ++i) ::unlink(g_files[i]);
    if (g_folder[0]) ::rmdir(g_folder);
}

void OnFatalSignal(int signal) {
    RemoveFromHandler();
    // The handler was reset (SA_RESETHAND): the signal now does what it does by default.
    ::raise(signal);
}

// Signals whose default ends the process; SIGINT, SIGTERM and SIGHUP are the server's own stop.
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP, SIGSYS,
                                 SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

void CatchFatalSignals() {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

// The process id of a folder name of ours ("kavel-demo-<pid>-XXXXXX"); 0 for any other name.
pid_t OwnerOf(const std::string& name) {
    if (name.compare(0, std::strlen(kPrefix), kPrefix) != 0) return 0;
    const std::string rest = name.substr(std::strlen(kPrefix));
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.find_first_not_of("0123456789") != dash) return 0;
    return pid_t(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
}

}  // namespace

size_t RemoveStaleTempFolders(const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = OwnerOf(it->path().filename().string());
        struct stat info {};
        if (owner <= 0 || ::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        // A server that still runs (or a process that took its id since) keeps its folder.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::remove_all(it->path(), ignored) > 0) ++removed;
    }
    return removed;
}

TempFolder::~TempFolder() { Remove(); }

bool TempFolder::Make(std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        why = "no temporary folder: " + error.message();
        return false;
    }
    RemoveStaleTempFolders(base);
    std::string name = (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (name.size() >= kPathMax || !::mkdtemp(name.data())) {
        why = std::string("cannot make the temporary folder: ") + std::strerror(errno);
        return false;
    }
    m_path = name;
    std::strncpy(g_folder, name.c_str(), kPathMax - 1);
    CatchFatalSignals();
    return true;
}

std::string TempFolder::File(const std::string& name) {
    const std::string path = (m_path / name).string();
    if (g_fileCount < sig_atomic_t(kMaxFiles) && path.size() < kPathMax) {
        std::strncpy(g_files[g_fileCount], path.c_str(), kPathMax - 1);
        g_fileCount = g_fileCount + 1;
    }
    return path;
}

void TempFolder::Remove() {
    if (m_path.empty()) return;
    g_fileCount = 0;
    g_folder[0] = 0;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}

}  // namespace demo
