/*
 * Gives the patcher its file handle, MCFile, and the path functions around it, on top of POSIX
 * descriptors. A game path is first turned into a real one by plat::ResolvePath, and the system
 * calls then work on that. Opens for writing, folder creation and moves also pass
 * StaysInGameFolder, which compares resolved folders so that a link cannot carry a write out of
 * the game folder. Failures come back as false, with the cause left in the platform's last error,
 * mostly through SetErrno. One MCFile owns at most one descriptor, and both open methods close the
 * previous one first.
 */
#include "Launcher/Common/Standard/MCFile.h"

#include "Launcher/Common/Standard/MCMd5.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// 1601-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr uint64_t kFileTimeEpochOffset = 116444736000000000ull;

// Callers read failures from the platform's last error, so an errno has to pass through here
// before a later system call overwrites it.
void SetErrno(int err) { plat::SetLastError(plat::ErrorFromErrno(err)); }

// An open interrupted by a signal is retried rather than reported. O_CLOEXEC keeps the descriptor
// from leaking into programs the launcher starts. The mode matters only together with O_CREAT, and
// the process umask still reduces it.
int OpenFd(const std::string& real, int flags, mode_t mode = 0644) {
    int fd;
    do {
        fd = ::open(real.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) SetErrno(errno);
    return fd;
}

// The real folder a path names, every link in it followed; empty when it does not exist.
std::string CanonicalFolder(const std::string& real) {
    // With a null second argument realpath allocates the result itself, so it has to be released
    // with free once it is copied.
    char* resolved = ::realpath(real.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string out = resolved;
    std::free(resolved);
    return out;
}

// Plain text comparison on whole path parts: "/game/data" is below "/game", but "/gamedata" is
// not, because the character after the prefix must be a separator. The root needs its own case,
// since in "/usr" the character after "/" is not another "/".
bool Below(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// A write to a path inside the game folder must land there: a folder of the path that is a link
// leading out of the game folder is refused, so a planted link cannot make the patcher write
// elsewhere. Paths outside the game folder are not limited here.
bool StaysInGameFolder(const std::string& real) {
    std::string game = plat::ResolvePath(plat::GameFolder());
    while (game.size() > 1 && game.back() == '/') game.pop_back();
    // This first test goes by the written path only. The links are followed further down, where
    // both sides are compared in their resolved form, so a game folder that is itself reached
    // through a link still matches.
    if (game.empty() || !Below(real, game)) return true;
    const std::string gameReal = CanonicalFolder(game);
    std::string folder = plat::ParentOf(real);
    // The nearest folder of the path that exists decides; missing ones are made below it.
    std::string resolved = CanonicalFolder(folder);
    // Climbs until a folder resolves, and no higher than the game folder. With only "/g" present,
    // "/g/a/b/f" is tried as "/g/a/b", "/g/a" and then "/g". If nothing resolves, the path is
    // refused.
    while (resolved.empty() && folder.size() > game.size()) {
        folder = plat::ParentOf(folder);
        resolved = CanonicalFolder(folder);
    }
    if (!gameReal.empty() && !resolved.empty() && Below(resolved, gameReal)) return true;
    std::fprintf(stderr, "%s: refused, a link in its path leads out of the game folder\n", real.c_str());
    plat::SetLastError(plat::kErrorAccessDenied);
    return false;
}

// Follows links, so a link to a folder counts as a folder here.
bool IsFolder(const std::string& real) {
    struct stat st{};
    return ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Stands in for rename between two file systems. The source is removed only after the whole copy
// is written and the target closed; on failure the partial target is deleted and the source stays.
bool CopyThenRemove(const std::string& from, const std::string& to) {
    const int in = OpenFd(from, O_RDONLY);
    if (in < 0) return false;
    // The rename this stands in for replaced a link at the target; a copy must not write through it.
    ::unlink(to.c_str());
    // O_EXCL makes the open fail if something has appeared at the target since the unlink, so the
    // copy goes only into a file created here.
    const int out = OpenFd(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // A write may take fewer bytes than offered. If 40000 of 65536 are taken, the next call
        // starts at offset 40000 with the remaining 25536.
        ssize_t off = 0;
        while (off < got) {
            const ssize_t put = ::write(out, buffer + off, static_cast<size_t>(got - off));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                ok = false;
                break;
            }
            off += put;
        }
        if (!ok) break;
    }
    // Kept before the close and unlink calls below, which may change errno.
    const int err = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) {
        ::unlink(to.c_str());
        SetErrno(err);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

// One second is 10000000 ticks, and parts below 100 nanoseconds are dropped. For 1 second and 550
// nanoseconds that is 10000000 + 5 ticks, plus the epoch offset.
uint64_t UnixNanosecondsToFileTime(int64_t seconds, int64_t nanoseconds) {
    const int64_t ticks = seconds * 10000000 + nanoseconds / 100;
    return static_cast<uint64_t>(ticks) + kFileTimeEpochOffset;
}

void FileTimeToUnix(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds) {
    const int64_t ticks = static_cast<int64_t>(fileTime - kFileTimeEpochOffset);
    seconds = ticks / 10000000;
    int64_t rest = ticks % 10000000;
    // Times before 1970 give a negative remainder, while nanoseconds must lie between 0 and
    // 999999999. One tick before 1970 divides into 0 seconds and rest -1, and becomes -1 second
    // and 999999900 nanoseconds.
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    nanoseconds = rest * 100;
}

// The old file is closed before the new one is tried, so after a failure the object is closed and
// not still on its earlier file. Close also clears m_writable, which makes Write refuse a handle
// opened here.
bool MCFile::OpenReadable(const std::string& path) {
    Close();
    const std::string real = MCPath::Real(path);
    const int fd = plat::OpenRegularFileForRead(real);
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    m_realPath = real;
    return true;
}

// The folders are created first, so that the path is resolved and checked against a chain that
// exists. The fields are set only after the open succeeded; each earlier return leaves the object
// closed.
bool MCFile::OpenWritable(const std::string& path, bool keep) {
    Close();
    const std::string folder = MCPath::FolderOf(path);
    if (!folder.empty() && !MCPath::CreateFolderChain(folder, true)) return false;
    const std::string real = MCPath::Real(path);
    if (IsFolder(real) || !StaysInGameFolder(real)) {
        plat::SetLastError(plat::kErrorAccessDenied);
        return false;
    }
    // A link in the file's own place is never written through.
    const int fd = OpenFd(real, O_WRONLY | O_CREAT | O_NOFOLLOW | (keep ? 0 : O_TRUNC));
    if (fd < 0) return false;
    m_fd = fd;
    m_writable = true;
    m_realPath = real;
    return true;
}

// Loops until everything asked for has arrived or the file ends, so a short count with a true
// result means the end was reached. On a read error done still holds the bytes that came before
// it.
bool MCFile::Read(void* buffer, uint32_t size, uint32_t count, uint32_t* done) {
    if (done) *done = 0;
    if (m_fd < 0 || (!buffer && size && count)) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    // Multiplied in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits, and nothing would be read.
    const uint64_t total = static_cast<uint64_t>(size) * count;
    uint64_t got = 0;
    char* p = static_cast<char*>(buffer);
    while (got < total) {
        // At most 1 GiB per call, so the request and its result fit the signed return type even
        // where that has 32 bits.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(total - got, 1u << 30));
        const ssize_t n = ::read(m_fd, p + got, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrno(errno);
            return false;
        }
        if (n == 0) break;  // the end of the file
        got += static_cast<uint64_t>(n);
        if (done) *done = static_cast<uint32_t>(std::min<uint64_t>(got, UINT32_MAX));
    }
    return true;
}

// Needs a handle from OpenWritable; a closed or read-only one is reported as access denied, a null
// buffer with a non-zero size as an invalid parameter. Short writes are continued from where they
// stopped. A failure can come after part of the data is already in the file.
bool MCFile::Write(const void* buffer, uint32_t size, uint32_t count) {
    if (m_fd < 0 || !m_writable || (!buffer && size && count)) {
        plat::SetLastError(m_fd < 0 || !m_writable ? plat::kErrorAccessDenied : plat::kErrorInvalidParameter);
        return false;
    }
    const uint64_t total = static_cast<uint64_t>(size) * count;
    uint64_t put = 0;
    const char* p = static_cast<const char*>(buffer);
    while (put < total) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(total - put, 1u << 30));
        const ssize_t n = ::write(m_fd, p + put, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrno(errno);
            return false;
        }
        if (n == 0) break;
        put += static_cast<uint64_t>(n);
    }
    return true;
}

// The distance is signed, so Seek(-16, MC_FILE_END) stands 16 bytes before the end. The range
// check relies on MC_FILE_END being the largest origin.
bool MCFile::Seek(int64_t distance, uint32_t origin) {
    if (m_fd < 0 || origin > MC_FILE_END) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    const int whence = origin == MC_FILE_BEGIN ? SEEK_SET : origin == MC_FILE_CURRENT ? SEEK_CUR : SEEK_END;
    if (::lseek(m_fd, static_cast<off_t>(distance), whence) < 0) {
        SetErrno(errno);
        return false;
    }
    return true;
}

// Asks the descriptor, so the read and write position does not move. On failure size is left as it
// was.
bool MCFile::GetSize64(uint64_t& size) {
    struct stat st{};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        if (m_fd < 0) plat::SetLastError(plat::kErrorInvalidParameter); else SetErrno(errno);
        return false;
    }
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool MCFile::GetSize(uint32_t& size) {
    uint64_t full = 0;
    if (!GetSize64(full)) return false;
    // A file of 5 GiB (5368709120 bytes) gives 1073741824 here; GetSize64 is the one to use where
    // files may reach 4 GiB.
    size = static_cast<uint32_t>(full);
    return true;
}

// Call it after the last Write, since a later write sets the modification time anew.
bool MCFile::SetLastWriteTime(uint64_t fileTime) {
    if (m_fd < 0) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    int64_t seconds = 0, nanoseconds = 0;
    FileTimeToUnix(fileTime, seconds, nanoseconds);
    timespec times[2];
    times[0].tv_sec = 0;
    // Tells futimens to leave the access time alone; the zero seconds beside it are ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (::futimens(m_fd, times) != 0) {
        SetErrno(errno);
        return false;
    }
    return true;
}

// Closing a closed object succeeds, so the destructor and both open methods can call it freely.
// The fields are reset before the system call: even when close reports an error the descriptor is
// given up and never closed twice, as its number may already belong to another file.
bool MCFile::Close() {
    m_writable = false;
    if (m_fd < 0) return true;
    const int fd = m_fd;
    m_fd = -1;
    m_realPath.clear();
    if (::close(fd) != 0) {
        SetErrno(errno);
        return false;
    }
    return true;
}

namespace MCPath {

std::string Real(const std::string& path) { return plat::ResolvePath(path); }

// A value of convert other than 0 or 1 leaves the separators as they are. The root "/" keeps its
// only character.
void GetProgramFolder(std::string& out, int convert) {
    out = plat::GameFolder();
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    if (convert == 0)
        std::replace(out.begin(), out.end(), '/', '\\');
    else if (convert == 1)
        std::replace(out.begin(), out.end(), '\\', '/');
}

bool GetFileSizeByPath(const std::string& path, uint32_t& size) {
    MCFile file;
    if (!file.OpenReadable(path)) return false;
    return file.GetSize(size);
}

// Existence here means that OpenReadable succeeds, so a file that is present but cannot be opened
// for reading counts as missing.
bool FileExists(const std::string& path) {
    uint32_t size = 0;
    return GetFileSizeByPath(path, size);
}

void DeleteFileForced(const std::string& path) {
    const std::string real = Real(path);
    struct stat st{};
    // lstat looks at the link itself, and unlink removes the link and not what it points to. The
    // chmod below is limited to regular files because it would follow a link and change its
    // target.
    if (::lstat(real.c_str(), &st) != 0) {
        SetErrno(errno);
        return;
    }
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) ::chmod(real.c_str(), (st.st_mode & 07777) | S_IWUSR);
    if (::unlink(real.c_str()) != 0) SetErrno(errno);
}

bool CreateFolderChain(const std::string& path, bool recursive) {
    std::string real = Real(path);
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    if (real.empty()) return false;
    // StaysInGameFolder judges the parent of the path it gets; the added "/." makes this folder
    // itself the one that is judged.
    if (!StaysInGameFolder(real + "/.")) return false;
    if (IsFolder(real)) return true;
    if (!recursive) {
        if (::mkdir(real.c_str(), 0755) != 0 && errno != EEXIST) {
            SetErrno(errno);
            return false;
        }
        return IsFolder(real);
    }
    // Each part in turn, the missing ones created; the first that cannot be ends the walk.
    size_t pos = real[0] == '/' ? 1 : 0;
    // For "/a/b" the parts are "/a" and then "/a/b", after which pos is 5 and the walk ends.
    // EEXIST is tolerated because another process may create the folder between the test and
    // mkdir; the final IsFolder settles whether a folder is really there.
    while (pos <= real.size()) {
        size_t next = real.find('/', pos);
        if (next == std::string::npos) next = real.size();
        const std::string part = real.substr(0, next);
        if (!part.empty() && !IsFolder(part)) {
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                SetErrno(errno);
                return false;
            }
        }
        pos = next + 1;
    }
    return IsFolder(real);
}

bool MoveReplace(const std::string& source, const std::string& target) {
    {
        // Shows that the source can be opened before the target is deleted, so a missing source
        // does not cost the existing target. The inner scope closes the probe before the move.
        MCFile probe;
        if (!probe.OpenReadable(source)) return false;
    }
    const std::string from = Real(source);
    if (FileExists(target)) DeleteFileForced(target);
    const std::string folder = FolderOf(target);
    if (!folder.empty()) CreateFolderChain(folder, true);
    const std::string to = Real(target);
    if (!StaysInGameFolder(to)) return false;
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // Rename cannot cross file systems, so that one error leads to a copy; other errors are
    // reported as they are.
    if (errno == EXDEV) return CopyThenRemove(from, to);
    SetErrno(errno);
    return false;
}

// Works on the text alone and takes either separator: "data\\x.bin" gives "data", "/x" gives "/",
// and "x" gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return std::string();
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

// One leading separator is skipped before the check, so "/data/a" is judged as "data/a".
bool IsSafeRelativeName(const std::string& name) {
    size_t start = 0;
    while (start < name.size() && (name[start] == '\\' || name[start] == '/')) ++start;
    if (start > 1) return false;  // "\\\\server" or "//": not a folder below the base
    return plat::IsContainedRelativePath(name.substr(start));
}

// Reads with an element size of 1, so got is a byte count and 0 means the end of the file. hex is
// cleared first and stays empty on every failure.
bool ComputeFileMd5(const std::string& path, std::string& hex) {
    hex.clear();
    MCFile file;
    if (!file.OpenReadable(path)) return false;
    MCMd5 md5;
    uint8_t buffer[1024];
    for (;;) {
        uint32_t got = 0;
        if (!file.Read(buffer, 1, sizeof buffer, &got)) return false;
        if (got == 0) break;
        md5.Update(buffer, got);
    }
    hex = md5.FinalHex();
    return true;
}

}  // namespace MCPath
