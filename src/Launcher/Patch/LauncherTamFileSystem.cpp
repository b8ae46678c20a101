/*
 * Installs, deletes, checks and compacts game files that live either on disk or inside pack
 * archives, each a data file plus a directory file of fixed-size records. Every path goes through
 * Resolve, which matches it against the configured keys, opens the archive when needed and takes a
 * reference; Release must give that reference back. A record sits in exactly one of two maps,
 * known (closed) or open, and moves between them under m_lock; the reference, not the lock, keeps
 * an archive open while its entries are worked on. Deleted or replaced data stays in the data file
 * as wasted bytes until compaction rewrites both files.
 */
#include "Launcher/Patch/LauncherTamFileSystem.h"

#include "Launcher/Common/Standard/MCString.h"
#include "Launcher/LauncherSettings.h"
#include "app/base/TamFormat.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace patchgate {

namespace {

// While null, FreeDiskMegabytes asks the real file system. The pointer is shared by all instances.
uint64_t (*g_freeSpaceProbe)(const std::string&) = nullptr;

// Callers pass errno directly after the failed call, before another library call can overwrite it.
void SetErrno(int err) { plat::SetLastError(plat::ErrorFromErrno(err)); }

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Opens an existing file only: without O_CREAT a missing archive is an error, not a new empty
// file. On failure the last error is set and the result is negative.
int OpenReadWrite(const std::string& real) {
    int fd;
    do {
        fd = ::open(real.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) SetErrno(errno);
    return fd;
}

// Reads exactly count bytes or fails; short reads are continued from where they stopped. End of
// file before count is reported as its own error, since pread returns 0 there and leaves errno
// alone. The descriptor's position does not move.
bool ReadAt(int fd, uint64_t offset, void* buffer, size_t count) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) SetErrno(errno); else plat::SetLastError(plat::kErrorHandleEof);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// The counterpart of ReadAt: a partial write is continued, and a write that makes no progress is
// reported as a full disk. Bytes already written before a failure stay in the file, so callers
// have to cut or delete them.
bool WriteAt(int fd, uint64_t offset, const void* buffer, size_t count) {
    size_t put = 0;
    while (put < count) {
        const ssize_t n =
            ::pwrite(fd, static_cast<const char*>(buffer) + put, count - put, static_cast<off_t>(offset + put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) SetErrno(errno); else plat::SetLastError(kErrorDiskFull);
            return false;
        }
        put += static_cast<size_t>(n);
    }
    return true;
}

int64_t FdSize(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        SetErrno(errno);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

// The plain archive attribute in place of a read-only one.
void MakeWritable(const std::string& real) {
    struct stat st{};
    if (::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(real.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

// Deletes a plain file; an access-denied failure is retried once after making it writable. A
// missing file counts as deleted.
bool DeleteWithRetry(const std::string& real) {
    // ENOENT passes because the wanted state, no file at this path, already holds.
    if (::unlink(real.c_str()) == 0 || errno == ENOENT) return true;
    if (errno != EACCES && errno != EPERM) {
        SetErrno(errno);
        return false;
    }
    MakeWritable(real);
    if (::unlink(real.c_str()) == 0 || errno == ENOENT) return true;
    SetErrno(errno);
    return false;
}

// The path with the text after the last "." of its file name replaced (or "_" appended).
std::string TemporaryName(const std::string& real, const char* replacement) {
    // The dot must lie in the file name, not in a folder. With "te_", "/g/data.tam" becomes
    // "/g/data.te_", while "/g.d/data" has its last dot before the name and becomes "/g.d/data_".
    // The result stays in the same folder, which lets the later rename replace the old file
    // directly.
    const size_t slash = real.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = real.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return real + "_";
    return real.substr(0, dot + 1) + replacement;
}

// Lays out one directory record: bucket at 0, hash at 4, name at 8, then the four numbers from 136
// on. Clearing the record first pads the name with zeros, and copying at most kNameSize - 1 bytes
// leaves room for the terminator. A deleted entry's size of -1 is stored as 0xFFFFFFFF and comes
// back as -1 in ReadDirectory.
void EncodeEntry(const TamEntry& e, uint8_t* r) {
    std::memset(r, 0, tam::kDirEntrySize);
    patchfmt::PutU32(r, e.bucket);
    patchfmt::PutU32(r + 4, e.hash);
    std::memcpy(r + 8, e.name.data(), std::min<size_t>(e.name.size(), tam::kNameSize - 1));
    patchfmt::PutU32(r + 136, e.dirOffset);
    patchfmt::PutU32(r + 140, e.dataOffset);
    patchfmt::PutU32(r + 144, static_cast<uint32_t>(e.size));
    patchfmt::PutU32(r + 148, e.version);
}

// Six 32-bit words. The code here gives meaning to word 0 (magic), word 1 (must equal the data
// file's second word), word 2 (record count) and word 3 (wasted bytes).
void EncodeHeader(const uint32_t* header, uint8_t* out) {
    for (int i = 0; i < 6; ++i) patchfmt::PutU32(out + i * 4, header[i]);
}

// Folds only A to Z, independent of the locale; other bytes, such as those of multibyte
// characters, pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void UnlinkIfThere(const std::string& real) {
    if (!real.empty()) ::unlink(real.c_str());
}

// Wasted bytes stay a valid signed 32-bit count, as the client reads them.
uint32_t AddWasted(uint32_t wasted, int32_t size) {
    // The sum is formed in 64 bits so it cannot wrap before the check: 2147483000 + 1000 gives
    // 2147484000, which is above 2147483647 and is stored as 2147483647. The size must not be -1,
    // so callers add it before marking the entry deleted.
    const uint64_t sum = static_cast<uint64_t>(wasted) + static_cast<uint32_t>(size);
    return sum > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(sum);
}

// Takes the entry out of name lookup only. The object stays in archive.entries, because its
// position there matches its record's position in the directory file.
void RemoveName(TamOpenArchive& archive, TamEntry* entry) {
    auto& bucket = archive.names[entry->bucket & (tam::kBucketCount - 1)];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), entry), bucket.end());
}

}  // namespace

// A descriptor of -1 means not open, so an archive that was only half opened can be destroyed as
// well.
TamOpenArchive::~TamOpenArchive() {
    if (dataFd >= 0) ::close(dataFd);
    if (dirFd >= 0) ::close(dirFd);
}

// Each getter locks for itself, so two calls in a row may see values from different updates.
int TamCompactProgress::GetStage() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_stage;
}
int TamCompactProgress::GetTotal() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_total;
}
int TamCompactProgress::GetCurrent() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_current;
}
// Changes all three values under one lock, so a reader cannot catch a new stage half set.
void TamCompactProgress::Set(int stage, int total, int current) {
    std::lock_guard<std::mutex> g(m_lock);
    m_stage = stage;
    m_total = total;
    m_current = current;
}
void TamCompactProgress::SetCurrent(int current) {
    std::lock_guard<std::mutex> g(m_lock);
    m_current = current;
}

// The base folder is brought to lower case with backslashes because Resolve brings paths to the
// same form before KeySearchStart compares the two. It must be set before LoadConfig, which builds
// the path of tam.cfg from it.
CTamFileSystem::CTamFileSystem(bool packsEnabled, const std::string& baseFolder) : m_packs(packsEnabled) {
    MCString base(Backslashed(baseFolder));
    base.ToLower();
    base.AppendSeparator(false);
    m_base = base;
    m_maxOpen = kLauncherMaxOpenArchives;
    m_loadResult = LoadConfig();
}

CTamFileSystem::~CTamFileSystem() {
    // Each record is in one map only, so nothing is deleted twice. Deleting a record also closes
    // its archive's descriptors.
    for (auto& [key, record] : m_open) delete record;
    for (auto& [key, record] : m_known) delete record;
}

// Fills m_known without opening an archive; that waits until a path needs it. The result is 0 on
// success or with packs turned off, and 2 when tam.cfg cannot be read. Lines that do not parse or
// that lead outside the folder are skipped, and the rest still count.
int CTamFileSystem::LoadConfig() {
    if (!m_packs) return 0;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(m_base + "tam.cfg", bytes, plat::kSettingsFileLimit)) return 2;
    size_t start = 0;
    std::string line;
    while (tam::NextLine(bytes, start, line)) {
        std::string key, file, folder;
        if (!tam::ParseConfigLine(line, key, file, folder)) continue;
        // The archives the patcher writes stay inside the game folder.
        if (!plat::IsContainedRelativePath(file) || (!folder.empty() && !plat::IsContainedRelativePath(folder)))
            continue;
        // Checked before the record is allocated: emplace would not insert a second one, and
        // nothing would then own it.
        if (m_known.count(key)) continue;  // the first line of a key wins
        auto* record = new TamArchiveRecord;
        record->key = key;
        record->file = file;
        record->folder = folder;
        // Only the data file is made writable here; OpenArchiveFiles does the same for the
        // directory file.
        MakeWritable(plat::ResolvePath(m_base + folder + file));
        m_known.emplace(key, record);
    }
    return 0;
}

// Loads the whole directory into memory and rebuilds the name index. The data header must have
// been read already, since word 1 of both headers has to agree. Earlier TamEntry pointers of this
// archive become invalid. On a bad record the entries and index are left empty, not half filled.
bool CTamFileSystem::ReadDirectory(TamOpenArchive& archive) {
    uint8_t head[tam::kDirHeaderSize];
    const int64_t size = FdSize(archive.dirFd);
    if (size < 0) return false;
    // A file shorter than the header fails here, so subtracting kDirHeaderSize from the size below
    // cannot go under zero.
    if (!ReadAt(archive.dirFd, 0, head, sizeof head)) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    for (int i = 0; i < 6; ++i) archive.dirHeader[i] = patchfmt::GetU32(head + i * 4);
    if (archive.dirHeader[0] != tam::kDirMagic || archive.dirHeader[1] != archive.dataHeader[1]) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    const uint32_t count = archive.dirHeader[2];
    // The count must fit the file, and the directory 32-bit offsets.
    if (count > INT32_MAX / tam::kDirEntrySize ||
        static_cast<uint64_t>(count) * tam::kDirEntrySize > static_cast<uint64_t>(size) - tam::kDirHeaderSize) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    // The count is checked before this allocation, so a damaged header cannot ask for more memory
    // than the file has records for.
    std::vector<uint8_t> records(static_cast<size_t>(count) * tam::kDirEntrySize);
    if (!records.empty() && !ReadAt(archive.dirFd, tam::kDirHeaderSize, records.data(), records.size())) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    archive.entries.clear();
    for (auto& b : archive.names) b.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = records.data() + static_cast<size_t>(i) * tam::kDirEntrySize;
        auto e = std::make_unique<TamEntry>();
        e->bucket = patchfmt::GetU32(r);
        e->hash = patchfmt::GetU32(r + 4);
        e->name = patchfmt::FieldText(reinterpret_cast<const char*>(r + 8), tam::kNameSize);
        // Written back where it really is, whatever the record says.
        e->dirOffset = tam::kDirHeaderSize + i * tam::kDirEntrySize;
        e->dataOffset = patchfmt::GetU32(r + 140);
        e->size = static_cast<int32_t>(patchfmt::GetU32(r + 144));
        e->version = patchfmt::GetU32(r + 148);
        // The bucket indexes archive.names directly, so a value out of range must be refused. A
        // size of -1 marks a deleted entry; anything lower is invalid.
        if (e->bucket >= tam::kBucketCount || e->size < -1) {
            archive.entries.clear();
            for (auto& b : archive.names) b.clear();
            plat::SetLastError(plat::kErrorBadFormat);
            return false;
        }
        // Deleted records are not indexed, so lookups never return them, yet they stay in entries.
        // That keeps entries.size() equal to the number of records on disk, from which AddFile
        // works out where the next one goes. The index holds raw pointers; they remain valid when
        // the vector grows, since each entry is a separate heap object.
        if (e->size != -1) archive.names[e->bucket].push_back(e.get());
        archive.entries.push_back(std::move(e));
    }
    return true;
}

// The archive is built apart from the record and handed over only when both files are open and the
// directory has been read. On an early return its destructor closes whatever was opened.
bool CTamFileSystem::OpenArchiveFiles(TamArchiveRecord& record) {
    auto archive = std::make_unique<TamOpenArchive>();
    archive->dataPath = plat::ResolvePath(m_base + record.folder + record.file);
    archive->dirPath = plat::ResolvePath(tam::DirectoryPathOf(m_base + record.folder + record.file));
    archive->dataFd = OpenReadWrite(archive->dataPath);
    if (archive->dataFd < 0) return false;
    uint8_t head[tam::kDataHeaderSize];
    if (!ReadAt(archive->dataFd, 0, head, sizeof head) || patchfmt::GetU32(head) != tam::kDataMagic) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    archive->dataHeader[0] = patchfmt::GetU32(head);
    archive->dataHeader[1] = patchfmt::GetU32(head + 4);
    MakeWritable(archive->dirPath);
    archive->dirFd = OpenReadWrite(archive->dirPath);
    if (archive->dirFd < 0 || !ReadDirectory(*archive)) return false;
    record.archive = std::move(archive);
    return true;
}

// Makes room for one more archive by closing the least recently used one that has no references,
// going by the lowest stamp. With stamps 7, 3 and 5, where 3 is still referenced, 5 is closed. The
// record goes back to m_known and can be opened again later. If every open archive is in use the
// limit is exceeded instead. m_lock must be held.
void CTamFileSystem::EvictLocked() {
    for (int round = 0; round < kEvictionRounds && static_cast<int>(m_open.size()) >= m_maxOpen; ++round) {
        auto victim = m_open.end();
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if (it->second->refs != 0) continue;
            if (victim == m_open.end() || it->second->stamp < victim->second->stamp) victim = it;
        }
        if (victim == m_open.end()) return;
        TamArchiveRecord* record = victim->second;
        record->archive.reset();
        m_open.erase(victim);
        m_known.emplace(record->key, record);
    }
}

// Moves a record from known to open; m_lock must be held. On failure the record stays in m_known,
// so a later call tries again.
bool CTamFileSystem::OpenKnownLocked(const std::string& key) {
    auto it = m_known.find(key);
    if (it == m_known.end()) return false;
    // Eviction only adds to m_known, and inserting into a std::map leaves iterators valid, so the
    // iterator found above can still be used.
    EvictLocked();
    TamArchiveRecord* record = it->second;
    if (!OpenArchiveFiles(*record)) {
        record->archive.reset();
        return false;
    }
    // The key is used again after this erase, so the caller must not pass a reference to the map
    // node's own key. Resolve passes the record's copy, the other callers a separate string.
    m_known.erase(it);
    m_open.emplace(key, record);
    record->stamp = ++m_useCounter;
    return true;
}

size_t CTamFileSystem::KeySearchStart(const std::string& path) const {
    // Keys are looked for below the base folder, so one that happens to occur in the folder's own
    // name does not capture every file.
    return path.compare(0, m_base.size(), m_base) == 0 ? m_base.size() : 0;
}

// Three outcomes: false means an archive matched but could not be opened, true with a null record
// means a plain file, and true with a record means an archive holding a new reference, which the
// caller must pass to Release. The name is the part of the lower-case path behind the key.
bool CTamFileSystem::Resolve(const std::string& path, TamArchiveRecord*& record, std::string& name) {
    record = nullptr;
    name.clear();
    if (!m_packs) return true;
    MCString lower(Backslashed(path));
    lower.ToLower();
    const size_t from = KeySearchStart(lower);
    std::lock_guard<std::mutex> g(m_lock);
    const auto find = [&](std::map<std::string, TamArchiveRecord*>& map, size_t& at) -> TamArchiveRecord* {
        for (auto& [key, rec] : map) {
            // A key matches wherever it occurs after the base folder. With base "\g\" and key
            // "data\", the path "\g\data\x.txt" matches at 3, so at becomes 3 + 5 = 8 and the name
            // is "x.txt". Within a map the first matching key in sort order wins.
            const std::string k = Backslashed(key);
            const size_t pos = lower.find(k, from);
            if (pos != std::string::npos) {
                at = pos + k.size();
                return rec;
            }
        }
        return nullptr;
    };
    size_t at = 0;
    // Open archives are searched before known ones, so a key that matches there spares opening
    // another file.
    TamArchiveRecord* found = find(m_open, at);
    if (!found) {
        found = find(m_known, at);
        if (!found) return true;  // a plain file
        if (!OpenKnownLocked(found->key)) return false;
    }
    // Counted while the lock is still held; otherwise another thread could evict the archive
    // between the lookup and its use.
    found->refs++;
    found->stamp = ++m_useCounter;
    record = found;
    name = lower.substr(at);
    return true;
}

// Null is accepted, so plain files need no special case. The archive stays open at zero references
// and merely becomes a candidate for eviction.
void CTamFileSystem::Release(TamArchiveRecord* record) {
    if (!record) return;
    std::lock_guard<std::mutex> g(m_lock);
    if (record->refs > 0) record->refs--;
}

// The hash is taken from the name as given, so callers pass it in lower case, the form in which
// AddFileFromPath stores it. The low bits choose the bucket; the full hash is compared before the
// text to skip most string comparisons. A null archive or a deleted entry gives null.
TamEntry* CTamFileSystem::FindEntryByName(TamOpenArchive* archive, const std::string& name) {
    if (!archive) return nullptr;
    const uint32_t hash = tam::TamHash(name);
    for (TamEntry* e : archive->names[hash & (tam::kBucketCount - 1)])
        if (e->hash == hash && EqualsNoCase(e->name, name)) return e;
    return nullptr;
}

// Overwrites the entry's own slot in the directory file; dirOffset must already be set.
bool CTamFileSystem::WriteEntry(TamOpenArchive& archive, const TamEntry& entry) {
    uint8_t r[tam::kDirEntrySize];
    EncodeEntry(entry, r);
    return WriteAt(archive.dirFd, entry.dirOffset, r, sizeof r);
}

bool CTamFileSystem::WriteHeader(TamOpenArchive& archive) {
    uint8_t head[tam::kDirHeaderSize];
    EncodeHeader(archive.dirHeader, head);
    return WriteAt(archive.dirFd, 0, head, sizeof head);
}

// Reports whole megabytes, rounded down: 15728639 bytes, one short of 15 MB, gives 14. Larger
// results than 32 bits can hold are capped.
uint32_t CTamFileSystem::FreeDiskMegabytes(const std::string& path) {
    std::string real = plat::ResolvePath(path);
    if (g_freeSpaceProbe) return static_cast<uint32_t>(std::min<uint64_t>(g_freeSpaceProbe(real) >> 20, UINT32_MAX));
    struct statvfs st{};
    // The path may not exist yet, so the search climbs to the nearest ancestor that can be
    // queried. The root is its own parent, which ends the loop with 0.
    while (::statvfs(real.c_str(), &st) != 0) {
        const std::string parent = plat::ParentOf(real);
        if (parent == real) return 0;
        real = parent;
    }
    const uint64_t bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    return static_cast<uint32_t>(std::min<uint64_t>(bytes >> 20, UINT32_MAX));
}

void CTamFileSystem::SetFreeSpaceProbe(uint64_t (*probe)(const std::string&)) { g_freeSpaceProbe = probe; }

bool CTamFileSystem::AddFileFromPath(TamOpenArchive* archive, const std::string& source, const std::string& name,
                                     bool overwrite, const TamFileInfo* info) {
    if (!archive || source.empty() || name.empty()) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    const int fd = plat::OpenRegularFileForRead(plat::ResolvePath(source));
    if (fd < 0) return false;
    const int64_t size = FdSize(fd);
    if (size < 0) {
        ::close(fd);
        return false;
    }
    // Room for the data and one record in whole megabytes, plus a reserve of 10: a 5 MB file needs
    // 5 + 10 = 15.
    const uint64_t needed = (static_cast<uint64_t>(size) + tam::kDirEntrySize) / (1u << 20) + 10;
    if (FreeDiskMegabytes(archive->dataPath) < needed) {
        ::close(fd);
        plat::SetLastError(kErrorDiskFull);
        return false;
    }
    // Lookups through Resolve use lower-case names, so the stored name must be lower case too for
    // its hash to match.
    MCString lower(name);
    lower.ToLower();
    const uint32_t error = AddFile(archive, fd, lower, overwrite, info);
    ::close(fd);
    if (error != 0) {
        plat::SetLastError(error);
        return false;
    }
    return true;
}

// Returns an error code, 0 for success, and leaves setting the last error to AddFileFromPath. New
// data is always appended to the data file; a replaced entry's bytes are never reused here, only
// counted as wasted.
uint32_t CTamFileSystem::AddFile(TamOpenArchive* archive, int sourceFd, const std::string& name, bool overwrite,
                                 const TamFileInfo* info) {
    // The name must fit its 128-byte field with the terminator.
    if (!archive || archive->dataFd < 0 || archive->dirFd < 0 || sourceFd < 0 || name.empty() ||
        name.size() >= tam::kNameSize || name.find('\0') != std::string::npos)
        return plat::kErrorInvalidParameter;
    TamEntry* old = FindEntryByName(archive, name);
    if (old && !overwrite) return kErrorAlreadyExists;

    const int64_t sourceSize = FdSize(sourceFd);
    const int64_t dataEnd = FdSize(archive->dataFd);
    if (sourceSize < 0 || dataEnd < 0) return plat::GetLastError();
    // The next record goes behind all existing ones, deleted ones included. The sum is kept in 64
    // bits until the range check below has passed.
    const uint64_t dirOffset = tam::kDirHeaderSize + static_cast<uint64_t>(archive->entries.size()) * tam::kDirEntrySize;
    // Sizes and offsets are 32-bit in the directory.
    if (sourceSize > INT32_MAX || static_cast<uint64_t>(dataEnd) + static_cast<uint64_t>(sourceSize) > UINT32_MAX ||
        dirOffset + tam::kDirEntrySize > UINT32_MAX)
        return plat::kErrorFileTooLarge;

    // The data first: a copy that falls short leaves the directory and the old entry as they were.
    uint8_t piece[kCopyPiece];
    uint64_t copied = 0;
    // read uses the descriptor's position, which may not be at the start when the caller hands it
    // over.
    if (::lseek(sourceFd, 0, SEEK_SET) < 0) return plat::ErrorFromErrno(errno);
    for (;;) {
        const ssize_t n = ::read(sourceFd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A piece that would pass the size measured above is not written, so a source that grows
        // meanwhile cannot spill past the space checked for it.
        if (copied + static_cast<uint64_t>(n) > static_cast<uint64_t>(sourceSize)) break;
        if (!WriteAt(archive->dataFd, static_cast<uint64_t>(dataEnd) + copied, piece, static_cast<size_t>(n))) break;
        copied += static_cast<uint64_t>(n);
    }
    if (copied != static_cast<uint64_t>(sourceSize)) {
        // Cutting back to the old end removes the partial copy, so a failed attempt does not
        // enlarge the archive.
        if (::ftruncate(archive->dataFd, dataEnd) != 0) {
            // The tail stays unused in the data file; the directory never points at it.
        }
        return kErrorBadLength;
    }

    auto entry = std::make_unique<TamEntry>();
    entry->hash = tam::TamHash(name);
    entry->bucket = entry->hash & (tam::kBucketCount - 1);
    entry->name = name;
    entry->dirOffset = static_cast<uint32_t>(dirOffset);
    entry->dataOffset = static_cast<uint32_t>(dataEnd);
    entry->size = static_cast<int32_t>(sourceSize);
    // Without info the version is 0. IsFileCurrent compares this value, not a file time, for
    // archived files.
    entry->version = info ? info->version : 0;
    // The new record goes past the counted ones first, so until the header is written it is unseen.
    if (!WriteEntry(*archive, *entry)) return plat::GetLastError();
    if (old) {
        // The old size is added before it is overwritten with -1, and the old entry leaves the
        // index before the new one enters, so a lookup finds one entry per name.
        archive->dirHeader[3] = AddWasted(archive->dirHeader[3], old->size);
        RemoveName(*archive, old);
        old->size = -1;
        if (!WriteEntry(*archive, *old)) return plat::GetLastError();
    }
    archive->dirHeader[2] = static_cast<uint32_t>(archive->entries.size() + 1);
    // The raw pointer is taken before the move, which leaves entry null; the object itself keeps
    // its address.
    archive->names[entry->bucket].push_back(entry.get());
    archive->entries.push_back(std::move(entry));
    if (!WriteHeader(*archive)) return plat::GetLastError();
    return 0;
}

// Marks the entry deleted and counts its bytes as wasted; the data file is not touched or
// shortened. An unknown name fails with file not found.
bool CTamFileSystem::RemoveFile(TamOpenArchive* archive, const std::string& name) {
    MCString lower(name);
    lower.ToLower();
    TamEntry* entry = FindEntryByName(archive, lower);
    if (!entry) {
        plat::SetLastError(plat::kErrorFileNotFound);
        return false;
    }
    archive->dirHeader[3] = AddWasted(archive->dirHeader[3], entry->size);
    entry->size = -1;
    RemoveName(*archive, entry);
    return WriteHeader(*archive) && WriteEntry(*archive, *entry);
}

// Puts a finished download where the game will look for it: into the matching archive, or over the
// plain file. The temporary file is gone after success in the plain case, and deleted after the
// copy in the archive case.
bool CTamFileSystem::PlaceFile(const std::string& temporary, const std::string& target, const TamFileInfo* info) {
    MCString temp(temporary), dest(target);
    temp.ToLower();
    dest.ToLower();
    TamArchiveRecord* record = nullptr;
    std::string name;
    if (!Resolve(dest, record, name)) return false;
    if (!record) {
        // Without a finished temporary file the installed one is not touched.
        if (!MCPath::FileExists(temp)) return false;
        const std::string real = plat::ResolvePath(dest);
        // Removing the old file first also deals with a write-protected target, as DeleteWithRetry
        // makes it writable when access is denied.
        if (!DeleteWithRetry(real)) return false;
        return MCPath::MoveReplace(temp, dest);
    }
    const bool added = AddFileFromPath(record->archive.get(), temp, name, true, info);
    // Saved before Release so that the caller sees the reason the add failed.
    const uint32_t error = plat::GetLastError();
    Release(record);
    if (!added) {
        plat::SetLastError(error);
        return false;
    }
    // The result is ignored on purpose: the file is already in the archive, and a leftover
    // temporary does not undo that.
    DeleteWithRetry(plat::ResolvePath(temp));
    return true;
}

// The two kinds differ when the target is missing: a plain file counts as deleted, while an absent
// archive entry is a failure.
bool CTamFileSystem::DeleteFile(const std::string& path) {
    MCString lower(path);
    lower.ToLower();
    TamArchiveRecord* record = nullptr;
    std::string name;
    if (!Resolve(lower, record, name)) return false;
    if (!record) return DeleteWithRetry(plat::ResolvePath(lower));
    const bool removed = RemoveFile(record->archive.get(), name);
    Release(record);
    return removed;
}

namespace {

bool CalendarUtc(uint64_t fileTime, tm& out) {
    int64_t seconds = 0, nanoseconds = 0;
    FileTimeToUnix(fileTime, seconds, nanoseconds);
    const time_t t = static_cast<time_t>(seconds);
    return gmtime_r(&t, &out) != nullptr;
}

// Same year, month, day, hour and minute, seconds less than 2 apart.
bool WithinTwoSeconds(uint64_t a, uint64_t b) {
    // Compares whole calendar seconds in UTC. 10:15:58.9 and 10:15:59.1 match as 58 and 59;
    // 10:15:59 and 10:16:00 do not, because the minute differs. A time that cannot be converted
    // matches nothing.
    tm x{}, y{};
    if (!CalendarUtc(a, x) || !CalendarUtc(b, y)) return false;
    return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday && x.tm_hour == y.tm_hour &&
           x.tm_min == y.tm_min && std::abs(x.tm_sec - y.tm_sec) < 2;
}

// Folders and other non-regular files count as missing. The outputs are set only on success.
bool StatFile(const std::string& path, uint64_t& size, uint64_t& fileTime) {
    struct stat st{};
    if (::stat(plat::ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    fileTime = UnixNanosecondsToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

}  // namespace

// Tells whether an installed file already matches the expected one. An archived file is judged by
// size and version, a plain one by size and write time. A file that cannot be found or whose
// archive cannot be opened is not current.
bool CTamFileSystem::IsFileCurrent(const std::string& path, const TamExpectedFile& expected) {
    MCString lower(path);
    lower.ToLower();
    TamArchiveRecord* record = nullptr;
    std::string name;
    if (!Resolve(lower, record, name)) return false;
    if (record) {
        const TamEntry* entry = FindEntryByName(record->archive.get(), name);
        const bool current = entry && static_cast<uint32_t>(entry->size) == expected.size &&
                             entry->version == expected.version;
        Release(record);
        return current;
    }
    uint64_t size = 0, fileTime = 0;
    if (!StatFile(lower, size, fileTime)) return false;
    // Equality of the low 32 bits of the file time is enough; otherwise the two-second comparison
    // decides, which tolerates file systems that store coarser times.
    const auto lowHalf = [](uint64_t t) { return static_cast<uint32_t>(t); };
    if (size == expected.size)
        return lowHalf(fileTime) == lowHalf(expected.lastWrite) || WithinTwoSeconds(fileTime, expected.lastWrite);
    // The running launcher cannot replace itself: its update waits beside it as ".new".
    if (lower.find("launcher.dll") != std::string::npos) {
        if (!StatFile(lower + ".new", size, fileTime)) return false;
        if (lowHalf(fileTime) == lowHalf(expected.lastWrite) && size == expected.size) return true;
        return WithinTwoSeconds(fileTime, expected.lastWrite);
    }
    return false;
}

// Opens every known archive to read its wasted bytes and reports those strictly above the
// threshold. False means either that packs are off, with the outputs untouched, or that nothing
// qualifies.
bool CTamFileSystem::ListArchivesToCompact(uint32_t threshold, int& count, uint64_t& total,
                                           std::map<std::string, uint32_t>& map) {
    if (!m_packs) return false;
    std::lock_guard<std::mutex> g(m_lock);
    count = 0;
    total = 0;
    map.clear();
    const auto consider = [&](const TamArchiveRecord& record) {
        if (record.archive && record.archive->WastedBytes() > threshold) {
            ++count;
            total += record.archive->WastedBytes();
            map[record.key] = record.archive->WastedBytes();
        }
    };
    for (auto& [key, record] : m_open) consider(*record);
    // The keys are copied first because OpenKnownLocked adds to and removes from m_known. An
    // archive evicted along the way is not in this list again, so none is counted twice.
    std::vector<std::string> keys;
    for (auto& [key, record] : m_known) keys.push_back(key);
    for (const std::string& key : keys) {
        // An archive that cannot be opened is left out and the listing goes on. The others are
        // examined at once, since the next open may evict them.
        if (!OpenKnownLocked(key)) continue;
        consider(*m_open.at(key));
    }
    return count != 0;
}

// The key is matched without regard to case. False also covers an archive whose waste does not
// exceed the threshold, so it does not by itself mean an error.
bool CTamFileSystem::CompactArchiveByName(uint32_t threshold, const std::string& key, TamCompactProgress* progress) {
    if (!m_packs) return false;
    TamArchiveRecord* record = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (auto& [k, r] : m_open)
            if (EqualsNoCase(k, key)) record = r;
        if (!record) {
            std::string found;
            for (auto& [k, r] : m_known)
                if (EqualsNoCase(k, key)) found = k;
            if (found.empty() || !OpenKnownLocked(found)) return false;
            record = m_open.at(found);
        }
        // With the reference taken, the long copy runs without m_lock and other archives stay
        // usable, while this one cannot be evicted.
        record->refs++;
        record->stamp = ++m_useCounter;
    }
    bool compacted = false;
    if (record->archive && record->archive->WastedBytes() > threshold)
        compacted = CompactArchive(record->archive.get(), progress);
    Release(record);
    return compacted;
}

// Copies the live entries into two new files, swaps them in and reloads the directory. All
// TamEntry pointers from before are invalid afterwards.
bool CTamFileSystem::CompactArchive(TamOpenArchive* archive, TamCompactProgress* progress) {
    if (!archive || archive->dataFd < 0 || archive->dirFd < 0) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    const int64_t dataSize = FdSize(archive->dataFd);
    if (dataSize < 0) return false;
    // Asks for room for the whole old data file plus 10 MB, because old and new exist side by side
    // during the copy: a 300 MB archive needs 310 MB free.
    if (FreeDiskMegabytes(archive->dataPath) < static_cast<uint64_t>(dataSize) / (1u << 20) + 10) {
        LauncherMessageBox("Error Disk Full", "하드용량이 부족합니다.", plat::MB_OK);
        plat::SetLastError(kErrorDiskFull);
        return false;
    }
    const std::string tempData = TemporaryName(archive->dataPath, "te_");
    const std::string tempDir = TemporaryName(archive->dirPath, "tl_");
    int dataOut = -1, dirOut = -1;
    // The error code arrives as a value, read before the cleanup, and is set last, so closing and
    // unlinking cannot replace it.
    const auto fail = [&](uint32_t error) {
        if (dataOut >= 0) ::close(dataOut);
        if (dirOut >= 0) ::close(dirOut);
        UnlinkIfThere(tempData);
        UnlinkIfThere(tempDir);
        plat::SetLastError(error);
        return false;
    };
    // Clears away a leftover from an interrupted run, then creates the file anew.
    const auto create = [](const std::string& real) {
        MakeWritable(real);
        ::unlink(real.c_str());
        int fd;
        do {
            fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) SetErrno(errno);
        return fd;
    };

    dataOut = create(tempData);
    if (dataOut < 0) return fail(plat::GetLastError());
    uint8_t head[tam::kDataHeaderSize];
    patchfmt::PutU32(head, archive->dataHeader[0]);
    patchfmt::PutU32(head + 4, archive->dataHeader[1]);
    if (!WriteAt(dataOut, 0, head, sizeof head)) return fail(plat::GetLastError());
    if (progress) progress->Set(0, static_cast<int>(archive->entries.size()), 0);

    // The live entries with their new data offsets; the old archive stays untouched until both new
    // files are complete.
    std::vector<TamEntry> live;
    uint64_t end = tam::kDataHeaderSize;
    uint8_t piece[kCopyPiece];
    for (const auto& e : archive->entries) {
        if (e->size == -1) continue;
        if (progress) progress->SetCurrent(static_cast<int>(live.size() + 1));
        // Added in 64 bits, so a damaged offset near the 32-bit limit cannot wrap and pass as
        // inside the file.
        if (static_cast<uint64_t>(e->dataOffset) + static_cast<uint32_t>(e->size) > static_cast<uint64_t>(dataSize))
            return fail(plat::kErrorBadFormat);
        TamEntry moved = *e;
        // Live entries are packed without gaps. With sizes 100, a deleted 50, and 30, the new
        // offsets are kDataHeaderSize and kDataHeaderSize + 100.
        moved.dataOffset = static_cast<uint32_t>(end);
        uint64_t left = static_cast<uint32_t>(e->size);
        uint64_t from = e->dataOffset;
        while (left > 0) {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(left, sizeof piece));
            if (!ReadAt(archive->dataFd, from, piece, take) || !WriteAt(dataOut, end, piece, take))
                return fail(plat::GetLastError());
            from += take;
            end += take;
            left -= take;
        }
        live.push_back(std::move(moved));
    }
    // The data has to reach the disk before the renames below make it the only copy.
    if (::fsync(dataOut) != 0) return fail(plat::ErrorFromErrno(errno));

    dirOut = create(tempDir);
    if (dirOut < 0) return fail(plat::GetLastError());
    uint32_t header[6];
    // The other header words are carried over; only the count and the wasted bytes change. Word 1
    // must stay, or ReadDirectory would refuse the pair.
    std::copy(archive->dirHeader, archive->dirHeader + 6, header);
    header[2] = static_cast<uint32_t>(live.size());
    header[3] = 0;
    uint8_t headBytes[tam::kDirHeaderSize];
    EncodeHeader(header, headBytes);
    std::vector<uint8_t> dir(headBytes, headBytes + sizeof headBytes);
    for (size_t i = 0; i < live.size(); ++i) {
        // Deleted records are gone, so each entry gets a new slot number and with it a new
        // directory offset.
        live[i].dirOffset = static_cast<uint32_t>(tam::kDirHeaderSize + i * tam::kDirEntrySize);
        uint8_t r[tam::kDirEntrySize];
        EncodeEntry(live[i], r);
        dir.insert(dir.end(), r, r + sizeof r);
    }
    if (!WriteAt(dirOut, 0, dir.data(), dir.size()) || ::fsync(dirOut) != 0) return fail(plat::GetLastError());
    ::close(dataOut);
    ::close(dirOut);
    // Keeps fail from closing these descriptors a second time if a rename goes wrong.
    dataOut = dirOut = -1;

    // Both new files are whole: they take the old names (each rename replaces in one step).
    ::close(archive->dataFd);
    ::close(archive->dirFd);
    // Marks the archive as not open: until it is reopened, AddFile and CompactArchive refuse it
    // and the destructor closes nothing.
    archive->dataFd = archive->dirFd = -1;
    if (::rename(tempData.c_str(), archive->dataPath.c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
    if (::rename(tempDir.c_str(), archive->dirPath.c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
    // The old descriptors referred to the replaced files, so both names are opened again and the
    // entries read back from the new directory.
    archive->dataFd = OpenReadWrite(archive->dataPath);
    archive->dirFd = OpenReadWrite(archive->dirPath);
    if (archive->dataFd < 0 || archive->dirFd < 0 || !ReadDirectory(*archive)) return false;
    return true;
}

size_t CTamFileSystem::OpenArchiveCount() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_open.size();
}

size_t CTamFileSystem::KnownArchiveCount() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_known.size();
}

}  // namespace patchgate
