/*
 * Reads files at explicit offsets, maps whole files into memory, and copies out of mappings so
 * that an unreadable page becomes a failed copy. A read-only mapping is made from the descriptor
 * of an open ReadOnlyFile and stays usable after that file is closed; the writable one holds its
 * own descriptor. The guarded copy and the SIGBUS handler meet in a per-thread jump pointer, which
 * is set only while a copy runs.
 */
#include "platform/MappedFile.h"

#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool ReadOnlyFile::Open(const std::string& gamePath) {
    // The old file goes first, so a failed Open leaves the object closed, not on its former file.
    Close();
    // Regular files only: a folder, device or pipe in an archive's place is refused, not waited on.
    const int fd = OpenRegularFileForRead(ResolvePath(gamePath));
    if (fd < 0) return false;
    // Read thousands of times a session: no access-time check at every read. Only the file's owner
    // may ask this; anyone else's file is read as it is.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NOATIME);
    m_fd = fd;
    return true;
}

void ReadOnlyFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int64_t ReadOnlyFile::Size() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

// Repeats the whole read from the same offset, which is harmless because pread moves no file
// position. A short count is returned as it is; ReadFileAt is the one that loops until the buffer
// is full.
int64_t ReadOnlyFile::ReadAtAgain(uint64_t offset, void* buffer, size_t count) const {
    if (m_fd < 0) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, count, static_cast<off_t>(offset));
        if (got >= 0) return got;
        if (errno != EINTR) {
            SetLastError(ErrorFromErrno(errno));
            return -1;
        }
    }
}

int64_t ReadFileAt(FILE* file, uint64_t offset, void* buffer, size_t count) {
    if (!file || (!buffer && count > 0)) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    const int fd = ::fileno(file);
    size_t got = 0;
    while (got < count) {
        // Continues after a short read: if 60 of 100 bytes arrived, this asks for 40 at offset +
        // 60. An error midway returns -1, even though the buffer already holds some bytes.
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ErrorFromErrno(errno));
            return -1;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

bool FileMapping::Map(const ReadOnlyFile& file) {
    Unmap();
    const int64_t size = file.Size();
    if (size < 0) return false;
    // mmap refuses a length of zero, so an empty file is only marked as mapped. Data() is then
    // null, and IsMapped() is what tells success from failure.
    if (size == 0) {
        m_mapped = true;
        return true;
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, file.Descriptor(), 0);
    if (p == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    m_data = static_cast<const uint8_t*>(p);
    m_length = static_cast<uint64_t>(size);
    m_mapped = true;
    return true;
}

bool WritableFileMapping::Open(const std::string& gamePath) {
    Close();
    const int fd = ::open(ResolvePath(gamePath).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    m_fd = fd;
    return true;
}

bool WritableFileMapping::Map() {
    if (m_fd < 0) return false;
    struct stat st;
    // The open above accepts other file types, so the type is checked here; an empty file is
    // refused, unlike in FileMapping.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    // MAP_SHARED carries the stores to the file; a private mapping would keep them in this
    // process.
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    m_data = static_cast<uint8_t*>(p);
    m_length = static_cast<uint64_t>(st.st_size);
    return true;
}

void WritableFileMapping::Close() {
    // Needs the length given to mmap, so it runs before the fields are cleared. Clearing them
    // makes a second Close harmless.
    if (m_data) ::munmap(m_data, static_cast<size_t>(m_length));
    m_data = nullptr;
    m_length = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void FileMapping::Unmap() {
    if (m_data) ::munmap(const_cast<uint8_t*>(m_data), static_cast<size_t>(m_length));
    m_data = nullptr;
    m_length = 0;
    m_mapped = false;
}

namespace {

// Volatile: the compiler must not drop the stores around the copy, which only a signal observes.
thread_local sigjmp_buf* volatile t_copyGuard = nullptr;
// The SIGBUS action that was in place before ours, filled in by InstallGuard and used for faults
// outside a guarded copy.
struct sigaction g_previousBus;
std::once_flag g_guardOnce;

void ChainTo(const struct sigaction& previous, int sig, siginfo_t* info, void* context) {
    // The flag tells which of the two handler fields is valid. With no earlier handler to call,
    // the default action is restored and the signal raised again, which ends the process.
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) {
            previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnPageFault(int sig, siginfo_t* info, void* context) {
    // A fault's SIGBUS arrives on the thread that caused it, so this finds that thread's own
    // guard. The jump does not return here; it resumes at sigsetjmp in GuardedCopy.
    if (t_copyGuard) siglongjmp(*t_copyGuard, 1);
    ChainTo(g_previousBus, sig, info, context);
}

void InstallGuard() {
    struct sigaction action {};
    action.sa_sigaction = OnPageFault;
    // SA_NODEFER leaves SIGBUS unblocked inside the handler, so the raise in ChainTo takes effect
    // at once.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previousBus);
}

}  // namespace

bool GuardedCopy(void* destination, const void* source, size_t count) {
    if (count == 0) return true;
    std::call_once(g_guardOnce, InstallGuard);
    sigjmp_buf guard;
    // Returns 0 when set up and 1 when the handler jumps back. The destination may be partly
    // written by then. The saved signal mask is restored by the jump.
    if (sigsetjmp(guard, 1) != 0) {
        t_copyGuard = nullptr;
        SetLastError(kErrorReadFault);
        return false;
    }
    t_copyGuard = &guard;
    // The fences keep the compiler from moving the copy out of the stretch where the guard is set.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(destination, source, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // The guard lives in this stack frame, so the pointer must be cleared before returning; a
    // later fault would otherwise jump into a dead frame.
    t_copyGuard = nullptr;
    return true;
}

}  // namespace plat
