/*
 * Mirrors the top level of "/" in a temporary folder and runs programs with that folder as their
 * root. The constructor creates the empty mount points and records each pair in m_binds; Enter
 * later mounts those pairs in a private namespace and changes root, so it belongs in a forked
 * child. Run does the forking: the child enters and executes the program, while the parent
 * collects output through a pipe until it closes or the deadline passes, then reaps the child.
 */
#include "support/ChrootLike.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

namespace kit {

ChrootLike::ChrootLike() : m_folder("kavel-chroot") {
    // Laid out here, so that the child only mounts: a folder per folder of the root, a link per link.
    DIR* root = ::opendir("/");
    if (!root) return;
    while (const dirent* e = ::readdir(root)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = "/" + name, to = m_folder.Path() + "/" + name;
        struct stat st {};
        if (::lstat(from.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = ::readlink(from.c_str(), target, sizeof target - 1);
            // readlink writes no terminator, so the text is cut at n. Top-level entries that are
            // neither links nor folders get no counterpart.
            if (n > 0 && ::symlink(std::string(target, size_t(n)).c_str(), to.c_str()) == 0) continue;
        } else if (S_ISDIR(st.st_mode) && ::mkdir(to.c_str(), 0755) == 0) {
            m_binds.emplace_back(from, to);
        }
    }
    ::closedir(root);
}

bool ChrootLike::Possible(std::string& why) {
    if (::geteuid() != 0) {
        why = "not root: no mount namespace of its own";
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = "no fork";
        return false;
    }
    // The trial happens in a throwaway child because unshare would otherwise move the calling
    // process itself into a new namespace.
    if (pid == 0) ::_exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = "no mount namespace can be made here";
    return false;
}

bool ChrootLike::Enter() const {
    // No recorded folders means the layout failed, and changing root would leave the program
    // without any files.
    if (m_binds.empty() || ::unshare(CLONE_NEWNS) != 0) return false;
    // Nothing mounted below goes back to the system's namespace (or would be removed through it). A
    // root that is no mount point (the tests run in a chroot already) is the place itself.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno == EINVAL;
    for (const auto& [from, to] : m_binds)
        if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
    // The path is taken before chroot and resolved again after it; without that chdir the working
    // folder would still lie outside the new root.
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return false;
    return ::chroot(m_folder.Path().c_str()) == 0 && ::chdir(here) == 0;
}

int ChrootLike::Run(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                    int timeoutMs, std::string& output) const {
    output.clear();
    if (argv.empty()) return -1;
    int fds[2];
    // Close-on-exec leaves the program only the copies on 1 and 2, so the pipe closes once nobody
    // holds those.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        if (!Enter()) ::_exit(125);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // One fixed deadline for the whole run: a program that keeps printing does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        output.append(buf, size_t(n));
    }
    ::close(fds[0]);
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return -1;
    // An exit with 3 gives 3; an end by signal 11 gives 128 + 11 = 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace kit
