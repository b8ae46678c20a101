/*
 * Stores small text values as files, with a folder for each key below the user's configuration
 * folder. Every operation first maps its key path through UserKeyFolder, which gives an empty
 * string for an unacceptable path, and each caller treats that as failure. Value names pass the
 * same SafePart test before they are joined to the folder. No state is kept between calls, so the
 * file system alone decides what exists.
 */
#include "platform/UserKeyStore.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace plat {

namespace {

// Accepts a single path component. A slash or a dot name would lead to another folder, and a zero
// byte would cut the name short in the system calls.
bool SafePart(const std::string& part) {
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
           part.find('\0') == std::string::npos;
}

}  // namespace

std::string UserKeyFolder(const std::string& keyPath) {
    std::string folder = UserConfigDir();
    size_t start = 0;
    // The bound includes the end of the string so that an empty path or a trailing backslash
    // yields an empty part and is rejected. "A\B" becomes the configuration folder plus "/A/B".
    while (start <= keyPath.size()) {
        const size_t end = keyPath.find('\\', start);
        const std::string part = keyPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!SafePart(part)) return std::string();
        folder += "/" + part;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return folder;
}

UserKeyRead ReadUserKeyValue(const std::string& keyPath, const std::string& name, size_t bufferSize, std::string& out,
                             int* systemError) {
    out.clear();
    if (systemError) *systemError = 0;
    const std::string folder = UserKeyFolder(keyPath);
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return UserKeyRead::kNoKey;
    if (!SafePart(name) || bufferSize == 0) {
        if (systemError) *systemError = EINVAL;
        return UserKeyRead::kUnreadable;
    }
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from hanging on a
    // pipe that has no writer.
    const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (systemError) *systemError = errno;
        return UserKeyRead::kUnreadable;
    }
    UserKeyRead result = UserKeyRead::kUnreadable;
    // This remains the reported error when the read below stops before the full size.
    int error = EIO;
    // Checking the open descriptor rather than the path ensures that the file tested is the file
    // read. The size test leaves room for a terminator: a buffer of 256 takes at most 255 bytes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) error = EINVAL;
    else if (st.st_size < 0 || size_t(st.st_size) >= bufferSize) error = EFBIG;
    else {
        std::vector<char> bytes(size_t(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got == bytes.size()) {
            out.assign(bytes.data(), got);
            // A value is a text: it ends at its first zero, and a trailing line end is not part of it.
            out.resize(out.find('\0') == std::string::npos ? out.size() : out.find('\0'));
            while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
            result = out.empty() ? UserKeyRead::kEmpty : UserKeyRead::kOk;
        }
    }
    ::close(fd);
    if (result == UserKeyRead::kUnreadable && systemError) *systemError = error;
    return result;
}

namespace {

// lstat does not follow links, so a link to a folder does not count as a folder.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CreateUserKey(const std::string& keyPath) {
    const std::string folder = UserKeyFolder(keyPath);
    if (folder.empty()) return false;
    MakeDirectories(folder);
    // The final state decides, so a key that was already there counts as success.
    return IsFolder(folder);
}

bool WriteUserKeyValue(const std::string& keyPath, const std::string& name, const std::string& text) {
    const std::string folder = UserKeyFolder(keyPath);
    if (folder.empty() || !SafePart(name) || !IsFolder(folder)) return false;
    // Without a zero, find gives npos and substr keeps the whole text.
    const std::string bytes = text.substr(0, text.find('\0'));
    return ReplaceFileContents(folder + "/" + name, bytes, 0644);
}

bool DeleteUserKeyValue(const std::string& keyPath, const std::string& name) {
    const std::string folder = UserKeyFolder(keyPath);
    if (folder.empty() || !SafePart(name) || !IsFolder(folder)) return false;
    const std::string path = folder + "/" + name;
    if (IsFolder(path)) return false;  // a key, not a value
    return ::unlink(path.c_str()) == 0;
}

bool DeleteUserKey(const std::string& keyPath) {
    const std::string folder = UserKeyFolder(keyPath);
    if (folder.empty() || !IsFolder(folder)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> values;
    bool hasKeys = false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (IsFolder(folder + "/" + n)) hasKeys = true;
        else values.push_back(n);
    }
    ::closedir(dir);
    // Nothing has been removed up to here, so a key that still holds other keys keeps its values
    // too.
    if (hasKeys) return false;
    for (const std::string& n : values) ::unlink((folder + "/" + n).c_str());
    // rmdir refuses a folder that is not empty, so a value that could not be unlinked makes the
    // whole call return false.
    return ::rmdir(folder.c_str()) == 0;
}

}  // namespace plat
