#pragma once
// A chroot-like place for a program: a mount namespace of its own whose root is a plain folder (no
// mount point) holding bind mounts of every folder of the system's root and copies of its links, so
// the program sees the same files at the same paths, as in a chroot or many containers. There the web
// engine's sandbox cannot start ("bwrap: Failed to make / slave"). Making one needs root (a mount
// namespace of the program's own); nothing of it is seen outside the program.
#include "support/TestKit.h"

#include <string>
#include <utility>
#include <vector>

namespace kit {

class ChrootLike {
public:
    ChrootLike();
    // Whether this process can make one here (root, mount namespaces), with why not.
    static bool Possible(std::string& why);
    // In a child after fork, before exec: enters the place (the working folder is kept). False, with
    // nothing changed outside the child, on a failure.
    bool Enter() const;
    // Runs a program there with these arguments and added variables, standard error and output
    // captured; its exit code, 128 + the signal that ended it, or -1 (not started, or killed at the
    // time limit, a hang guard).
    int Run(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            int timeoutMs, std::string& output) const;

private:
    TempFolder m_folder;
    std::vector<std::pair<std::string, std::string>> m_binds;  // a system folder, its place below the root
};

}  // namespace kit
