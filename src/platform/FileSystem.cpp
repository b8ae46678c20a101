/*
 * Maps the paths the game builds onto the Linux file system and does the file work on the results.
 * Reads go from separator folding through a component walk that looks up misspelt case in cached
 * folder listings; writes are first moved below the user's data folder and then take the same
 * walk. Two pieces of state are shared, each behind its own mutex: the folder overrides and the
 * listing cache. Functions taking a gamePath resolve it themselves, while those taking a realPath
 * use it as given, so resolve before calling them.
 */
#include "platform/FileSystem.h"

#include "platform/Process.h"
#include "platform/SystemError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

// Guards the three strings below, where an empty one means no override. It is not recursive, so
// GameFolder, UserDataDir and UserConfigDir must not be called with it held.
std::mutex g_overrideLock;
std::string g_gameFolderOverride;
std::string g_dataDirOverride;
std::string g_configDirOverride;

// Follows links, so a dangling link counts as missing, as does anything stat cannot reach.
bool Exists(const std::string& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0;
}

// Folds only A to Z, byte by byte, so letters outside ASCII must match exactly. Both strings must
// end together: "Data" against "data1" leaves the loop at index 4 and fails because b still has a
// character there.
bool IEquals(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return i == a.size() && b[i] == 0;
}

// Directory listings kept for the case-insensitive lookups: the game asks for many names that are
// missing or spelt in another case, and listing a large folder for each of them costs more than the
// rest of start-up. A listing is reused while its folder's change time is unchanged. A folder changed
// within its file system's clock step of now is listed afresh, as a later change could keep the same
// time: two seconds for whole-second times (FAT's step), a tenth of a second where the times carry
// fractions (ext4, tmpfs: the kernel's tick), so that a folder laid out just before the client starts
// (every test's) is listed once and not for each name looked up during start-up.
struct Listing {
    // Modification time of the folder when names was read; the listing counts only while both its
    // seconds and nanoseconds still match.
    timespec changed{};
    std::vector<std::string> names;
};
// Held through the whole lookup, not just the map access, because FindInsensitive walks a name
// list that lives inside the map and another thread could clear it.
std::mutex g_listingLock;
std::unordered_map<std::string, Listing> g_listings;
constexpr size_t kMaxListings = 512;

bool ReadListing(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    return true;
}

constexpr int64_t kNsPerSecond = 1000000000;
constexpr int64_t kWholeSecondStepNs = 2 * kNsPerSecond;
constexpr int64_t kFractionStepNs = kNsPerSecond / 10;

// A folder stamped 100.0 s and seen at 101.9 s is 1.9 s old, under the two-second step, so it is
// not settled; one stamped 100.5 s is settled from 100.6 s on. A time in the future gives a
// negative age and is never settled.
bool ListingSettled(const timespec& changed, const timespec& now) {
    const int64_t age = (int64_t(now.tv_sec) - changed.tv_sec) * kNsPerSecond + (now.tv_nsec - changed.tv_nsec);
    return age >= (changed.tv_nsec != 0 ? kFractionStepNs : kWholeSecondStepNs);
}

// Looks for name in dir without regard to ASCII case; empty when nothing matches.
std::string FindInsensitive(const std::string& dir, const std::string& name) {
    const std::string path = dir.empty() ? "/" : dir;
    struct stat st{};
    // The time is taken before the names are read. A change that slips in between leaves the older
    // time in the cache, so the next lookup sees a mismatch and lists the folder again.
    if (::stat(path.c_str(), &st) != 0) return {};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = ListingSettled(st.st_mtim, now);
    std::lock_guard<std::mutex> g(g_listingLock);
    auto it = g_listings.find(path);
    // Compared for equality rather than order, so a folder whose time was set back is listed again
    // too.
    const bool fresh = it != g_listings.end() && it->second.changed.tv_sec == st.st_mtim.tv_sec &&
                       it->second.changed.tv_nsec == st.st_mtim.tv_nsec;
    std::vector<std::string> listed;
    const std::vector<std::string>* names = fresh ? &it->second.names : nullptr;
    if (!names) {
        if (!ReadListing(path, listed)) return {};
        if (settled) {
            // A full cache is dropped whole, which invalidates the iterator found above; the entry
            // is therefore fetched again by key.
            if (g_listings.size() >= kMaxListings) g_listings.clear();
            Listing& kept = g_listings[path];
            kept.changed = st.st_mtim;
            kept.names = std::move(listed);
            // The names were moved into the cache, so the search must use the kept copy; listed no
            // longer holds them.
            names = &kept.names;
        } else {
            // An entry found here has an outdated time and cannot be used again unless the folder
            // returns to that time.
            if (it != g_listings.end()) g_listings.erase(it);
            names = &listed;
        }
    }
    // When several entries differ only in case, the first in directory order wins. The result is a
    // copy, so it stays valid after the lock is released.
    for (const std::string& entry : *names)
        if (IEquals(name, entry.c_str())) return entry;
    return {};
}

// True when path begins with folder (ignoring ASCII case) followed by a separator.
bool StartsWithFolder(const std::string& path, const std::string& folder) {
    // The separator test keeps "/opt/game2/x" from counting as inside "/opt/game". The folder
    // itself, with nothing after it, is not a match.
    if (folder.empty() || path.size() <= folder.size() || path[folder.size()] != '/') return false;
    return IEquals(path.substr(0, folder.size()), folder.c_str());
}

std::string HomeDir() {
    const char* h = std::getenv("HOME");
    return (h && *h) ? h : "/tmp";
}

bool IsDrivePath(const std::string& p) {
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
}

}  // namespace

std::string GameFolder() {
    std::lock_guard<std::mutex> g(g_overrideLock);
    if (!g_gameFolderOverride.empty()) return g_gameFolderOverride;
    return ExecutableFolder();
}

std::string NormalizeSeparators(const std::string& gamePath) {
    std::string out;
    out.reserve(gamePath.size());
    for (char c : gamePath) {
        if (c == '\\') c = '/';
        // Looks at what was already written, so a mixed run such as "\/\" folds into one slash. A
        // single trailing slash survives, and ResolvePath relies on seeing it.
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

// With the game folder "/opt/Game" holding "data", "/opt/game/DATA/new.txt" starts at resolved
// "/opt/Game" and pos 10. "DATA" is found as "data", "new.txt" matches nothing and stays as
// written, giving "/opt/Game/data/new.txt".
std::string ResolvePath(const std::string& gamePath) {
    std::string norm = NormalizeSeparators(gamePath);
    if (norm.empty()) return norm;
    if (Exists(norm)) return norm;

    std::string resolved;
    size_t pos = 0;
    // The game lower-cases whole paths: the game folder is taken in its own spelling, so only the
    // part below it is looked up.
    std::string game = GameFolder();
    while (game.size() > 1 && game.back() == '/') game.pop_back();
    if (game.size() > 1 && game[0] == '/' && StartsWithFolder(norm, game)) {
        resolved = game;
        pos = game.size() + 1;
    } else if (norm[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // Cleared at the first component without a match. Nothing can exist below a missing folder, so
    // the rest is appended without touching the file system.
    bool searching = true;
    while (pos <= norm.size()) {
        size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        std::string comp = norm.substr(pos, next - pos);
        pos = next + 1;
        // Separators are already folded, so an empty component comes from a trailing slash; that
        // slash is put back after the loop.
        if (comp.empty()) {
            if (next == norm.size()) break;
            continue;
        }
        std::string candidate = resolved;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        if (searching && comp != "." && comp != "..") {
            std::string exact = candidate + comp;
            if (!Exists(exact)) {
                std::string match = FindInsensitive(resolved.empty() ? "." : resolved, comp);
                if (!match.empty())
                    comp = match;
                else
                    searching = false;
            }
        }
        // Uses the real spelling when one was found, so the next component is looked up in the
        // folder that exists.
        resolved = candidate + comp;
        if (next == norm.size()) break;
    }
    if (norm.size() > 1 && norm.back() == '/' && resolved.back() != '/') resolved += '/';
    return resolved;
}

std::string UserDataDir() {
    {
        std::lock_guard<std::mutex> g(g_overrideLock);
        if (!g_dataDirOverride.empty()) return g_dataDirOverride;
    }
    // A relative value is ignored, as the XDG specification asks. An override is returned as it
    // stands, without the subfolder added below.
    const char* x = std::getenv("XDG_DATA_HOME");
    std::string base = (x && *x == '/') ? std::string(x) : HomeDir() + "/.local/share";
    return base + "/kavel";
}

std::string UserConfigDir() {
    {
        std::lock_guard<std::mutex> g(g_overrideLock);
        if (!g_configDirOverride.empty()) return g_configDirOverride;
    }
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::string base = (x && *x == '/') ? std::string(x) : HomeDir() + "/.config";
    return base + "/kavel";
}

namespace {

// The value of XDG_<name>_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
std::string UserDirsEntry(const std::string& file, const std::string& name) {
    // Later lines replace earlier ones, and a value that is not absolute after expansion is passed
    // over. With HOME at /home/me, the line XDG_DOCUMENTS_DIR="$HOME/Docs" loses its quotes, then
    // its first five characters, and becomes /home/me/Docs.
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return std::string();
    std::string value;
    const std::string key = "XDG_" + name + "_DIR=";
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        if (text.compare(start, key.size(), key) != 0) continue;
        std::string v = text.substr(start + key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = HomeDir() + v.substr(5);
        if (!v.empty() && v[0] == '/') value = v;
    }
    std::fclose(f);
    return value;
}

}  // namespace

std::string UserDirPath(const std::string& name, const std::string& fallback) {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    // Reads the variable directly instead of calling UserConfigDir, which would add the client's
    // own subfolder and apply the override.
    const std::string config = (x && *x == '/') ? std::string(x) : HomeDir() + "/.config";
    std::string folder = UserDirsEntry(config + "/user-dirs.dirs", name);
    if (folder.empty()) {
        const char* env = std::getenv(("XDG_" + name + "_DIR").c_str());
        if (env && *env == '/') folder = env;
    }
    if (folder.empty()) folder = HomeDir() + "/" + fallback;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool DocumentsFolder(std::string& out) {
    out.clear();
    const std::string folder = UserDirPath("DOCUMENTS", "Documents");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    out = folder;
    return true;
}

std::string ApplicationsFolder() {
    const char* x = std::getenv("XDG_DATA_HOME");
    return ((x && *x == '/') ? std::string(x) : HomeDir() + "/.local/share") + "/applications";
}

std::string MenuMergeFolder() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    return ((x && *x == '/') ? std::string(x) : HomeDir() + "/.config") + "/menus/applications-merged";
}

void SetGameFolderOverride(const std::string& folder) {
    std::lock_guard<std::mutex> g(g_overrideLock);
    g_gameFolderOverride = folder;
}

void SetUserDirsOverride(const std::string& dataDir, const std::string& configDir) {
    std::lock_guard<std::mutex> g(g_overrideLock);
    g_dataDirOverride = dataDir;
    g_configDirOverride = configDir;
}

std::string SavedCopyOrPath(const std::string& gamePath) {
    // Resolving a write path creates its parent folders, so even this query can leave new empty
    // folders in the user's data folder.
    const std::string saved = ResolveWritePath(gamePath);
    return !saved.empty() && FileExists(saved) ? saved : gamePath;
}

std::string ResolveWritePath(const std::string& gamePath) {
    std::string norm = NormalizeSeparators(gamePath);
    std::string target;
    // "C:\Save\a.cfg" becomes "Save/a.cfg" below the data folder. The drive letter is dropped, so
    // the same path on two drives lands on one file.
    if (IsDrivePath(norm)) {
        std::string rest = norm.substr(2);
        while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
        target = UserDataDir() + "/" + rest;
    } else {
        std::string game = NormalizeSeparators(GameFolder());
        while (game.size() > 1 && game.back() == '/') game.pop_back();
        if (!game.empty() && norm.size() > game.size() && norm.compare(0, game.size(), game) == 0 &&
            norm[game.size()] == '/') {
            target = UserDataDir() + norm.substr(game.size());
        } else {
            target = norm;
        }
    }
    // Resolved after the move, so a copy saved earlier in another case is reused instead of
    // gaining a twin. Parents come last because their real spelling is known only now.
    std::string real = ResolvePath(target);
    MakeDirectories(ParentOf(real));
    return real;
}

// Works on the text alone, splitting at both kinds of separator. "ui\..\x" is refused for its
// middle component, while "ui/..x" passes because that component is three characters long.
bool IsContainedRelativePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (path[0] == '\\' || path[0] == '/') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        if (end - start == 2 && path.compare(start, 2, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// A trailing slash counts as the last separator: "a/b/" gives "a/b". Repeated calls end at "." or
// "/", which is what stops the recursion in MakeDirectories.
std::string ParentOf(const std::string& realPath) {
    size_t slash = realPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return realPath.substr(0, slash);
}

bool MakeDirectories(const std::string& realPath) {
    if (realPath.empty() || realPath == "." || realPath == "/") return true;
    struct stat st{};
    if (::stat(realPath.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeDirectories(ParentOf(realPath))) return false;
    // EEXIST covers another process creating the folder after the stat, and also a path ending in
    // a slash, whose folder the recursive call has just made.
    return ::mkdir(realPath.c_str(), 0755) == 0 || errno == EEXIST;
}

int OpenRegularFileForRead(const std::string& realPath) {
    // Non-blocking for the open only: opening a named pipe would otherwise wait for a writer.
    int fd;
    do {
        fd = ::open(realPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        SetLastError(ErrorFromErrno(err));
        errno = err;
        return -1;
    }
    struct stat st{};
    // Examines the open descriptor, not the path, so the file checked is the one that will be read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        SetLastError(kErrorNotRegularFile);
        // Set last, since close and SetLastError may change errno.
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FILE* OpenFile(const std::string& gamePath, const char* mode) {
    std::string m = mode ? mode : "r";
    bool writes = m.find('w') != std::string::npos || m.find('a') != std::string::npos;
    std::string real;
    if (writes) {
        real = ResolveWritePath(gamePath);
    } else {
        real = ResolvePath(gamePath);
        // "r+" opens an existing file where it was found; only a missing one is sent to the write
        // path.
        if (m.find('+') != std::string::npos && !Exists(real)) real = ResolveWritePath(gamePath);
    }
    if (writes || m.find('+') != std::string::npos) return std::fopen(real.c_str(), m.c_str());
    const int fd = OpenRegularFileForRead(real);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, m.c_str());
    // fdopen takes over the descriptor only on success, so a failure has to close it here. After
    // success, fclose closes both.
    if (!f) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

bool FileExists(const std::string& gamePath) {
    struct stat st{};
    return ::stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& gamePath) {
    struct stat st{};
    return ::stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& gamePath) {
    struct stat st{};
    if (::stat(ResolvePath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

// Reads until end of file instead of trusting the stated size, so files that report size 0 but
// have content also work. A 100-byte file gets a 101-byte buffer: the first read brings 100 bytes,
// the second returns 0, and the buffer never grows.
bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out, int64_t maxBytes) {
    out.clear();
    const int fd = OpenRegularFileForRead(ResolvePath(gamePath));
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_size > maxBytes) {
        ::close(fd);
        SetLastError(kErrorFileTooLarge);
        return false;
    }
    // One read past the stated size tells a file that grew beyond the limit since fstat.
    out.resize(size_t(st.st_size) + 1);
    size_t have = 0;
    bool ok = true;
    for (;;) {
        if (have == out.size()) {
            if (int64_t(have) > maxBytes) {
                SetLastError(kErrorFileTooLarge);
                ok = false;
                break;
            }
            // Growth stops at one byte over the limit, enough to prove the file too large without
            // reading the rest. A full 101-byte buffer grows to 4298 bytes.
            out.resize(std::min<size_t>(size_t(maxBytes) + 1, out.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ErrorFromErrno(errno));
            ok = false;
            break;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    if (ok && int64_t(have) > maxBytes) {
        SetLastError(kErrorFileTooLarge);
        ok = false;
    }
    out.resize(ok ? have : 0);
    if (ok) SetLastError(kErrorSuccess);
    return ok;
}

bool WriteAllBytes(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure; going on would risk looping forever.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool ReplaceFileContents(const std::string& realPath, const std::string& bytes, unsigned mode) {
    // Made in the target's own folder because rename replaces a file atomically only within one
    // file system.
    std::string temp = ParentOf(realPath) + "/.kavel-write.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable by its owner alone, so the wanted mode is set explicitly;
    // unlike a mode given to open, fchmod is not reduced by the umask.
    bool ok = ::fchmod(fd, mode_t(mode)) == 0 && WriteAllBytes(fd, bytes.data(), bytes.size());
    // Some file systems report a failed write only at close, so the result must be known before
    // the rename replaces the old content.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), realPath.c_str()) == 0) return true;
    // Kept across the unlink so that the caller sees why the replacement failed, not how the
    // cleanup went.
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return false;
}

}  // namespace plat
