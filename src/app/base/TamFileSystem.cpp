/*
 * Serves files by path, from pack archives named in tam.cfg or, when no archive key occurs in the
 * path, from disk. Construction reads the archives' directories into memory and lets go of their
 * data files; later a slot moves between the closed and the open map as paths ask for it. Open
 * lowers the path, finds the slot by key, reopens its data file if needed and looks the rest of
 * the path up in a hash table; reads then copy from the mapping or read the data file at the
 * entry's offset. FindEntry and AcquireArchive raise a slot's use count, which protects it from
 * eviction until GiveBackUse lowers it. m_mapLock guards the two maps and the use counters,
 * m_readLock the read positions inside archives.
 */
#include "app/base/TamFileSystem.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Reads a little-endian word at any alignment: bytes 01 02 00 00 give 0x0201, which is 513. The
// casts come before the shifts because a byte of 0x80 or more, promoted to int, would reach the
// sign bit when shifted by 24.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Changes ASCII letters alone, whatever the locale. BuildLookup and Open both use it, so stored
// names and requested paths are lowered alike and can be compared byte by byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The last closed handle of this thread, reused by its next open: most files are opened, read
// whole and closed one after another, and the handle and its path's storage cost two allocations.
thread_local std::unique_ptr<TamFileHandle> t_spareHandle;
// Limits what an idle thread holds on to. The capacity is what counts, since clearing a path keeps
// its storage.
constexpr size_t kSparePathAtMost = 512;

// Moving out leaves the spare empty, so a second open before the first close allocates its own
// handle.
std::unique_ptr<TamFileHandle> TakeHandle() {
    if (t_spareHandle) return std::move(t_spareHandle);
    return std::make_unique<TamFileHandle>();
}

// The caller must have closed the disk file and given back the slot's use first: both pointers are
// simply cleared here. A handle that is not kept is destroyed with the parameter.
void KeepHandle(std::unique_ptr<TamFileHandle> handle) {
    if (t_spareHandle || handle->path.capacity() > kSparePathAtMost) return;
    // Field by field: the path keeps its storage, and no fresh handle is built to copy from.
    handle->diskFile = nullptr;
    handle->stream.reset();
    handle->inArchive = false;
    handle->path.clear();
    handle->nameAt = 0;
    handle->nameHash = 0;
    handle->archive = nullptr;
    handle->slot = nullptr;
    t_spareHandle = std::move(handle);
}

// Where a hash's probe starts: its bits mixed, since the names' hash varies little in its low bits.
uint32_t LookupStart(uint32_t hash, uint32_t mask) { return (hash * 0x9E3779B1u) >> 7 & mask; }

// Fills an open-addressed table with linear probing. Size -1 marks an empty place, so a default
// LookupPlace has to carry it. Of two live entries with the same name and hash, the earlier in the
// directory is found, because it takes the place nearer the probe's start.
void BuildLookup(TamArchive& archive) {
    size_t live = 0;
    for (const TamDirEntry& e : archive.entries) live += e.size != -1;
    // A power of two, so that places - 1 works as a mask, and at most three quarters full, so that
    // a probe meets an empty place and ends. 12 live entries fit 16 places (48 < 48 is false); 13
    // need 32 (48 < 52).
    size_t places = 16;
    while (places * 3 < live * 4) places *= 2;
    archive.lookup.assign(places, TamArchive::LookupPlace());
    archive.lookupMask = static_cast<uint32_t>(places - 1);
    archive.lowerNames.clear();
    for (size_t i = 0; i < archive.entries.size(); ++i) {
        // A deleted entry has size -1 as well and would look like an empty place, cutting short
        // the probes that pass over it.
        const TamDirEntry& e = archive.entries[i];
        // An entry filed under another bucket than its hash's is out of a lookup's reach.
        if (e.size == -1 || e.bucket != (e.hash & (tam::kBucketCount - 1))) continue;
        uint32_t at = LookupStart(e.hash, archive.lookupMask);
        while (archive.lookup[at].size != -1) at = (at + 1) & archive.lookupMask;
        TamArchive::LookupPlace& place = archive.lookup[at];
        place.hash = e.hash;
        place.dataOffset = e.dataOffset;
        place.size = e.size;
        // An offset and not a pointer, because lowerNames may move its storage while it grows.
        place.nameAt = uint32_t(archive.lowerNames.size());
        for (const char c : e.name) archive.lowerNames.push_back(Lower(c));
        archive.lowerNames.push_back('\0');
    }
    // A comparison reads as many bytes as the name looked for has (at most a name's size), from any
    // name's start: the end is padded so that it stays inside.
    archive.lowerNames.append(tam::kNameSize, '\0');
}

// LoadConfig waits after each retried failure, the last included, so one held archive costs at
// most 3 x 10 ms in its opening loop.
constexpr int kOpenAttempts = 3;
constexpr uint32_t kRetryWaitMs = 10;
constexpr int kReadCalls = 10;

}  // namespace

// Failures are not thrown but kept in m_startupResult and m_startupProblem. The root is lowered
// because Open lowers its paths and KeySearchStart compares the two byte by byte.
CTamFileSystem::CTamFileSystem(bool packMode, bool residentDirectories, const char* dataRoot, bool mapping)
    : m_root(tam::LowerCase(dataRoot ? dataRoot : "")), m_packMode(packMode), m_mapping(mapping) {
    // Directories are always resident in this client: every one is read once here.
    (void)residentDirectories;
    m_startupResult = LoadConfig();
    m_useCounter = 0;
}

// The maps own their slots through raw pointers, and a slot sits in one map at a time, so none is
// deleted twice. Handles and acquired slots must be given back before this runs, since they point
// into what is freed here.
CTamFileSystem::~CTamFileSystem() {
    for (auto& [key, slot] : m_open) delete slot;
    for (auto& [key, slot] : m_closed) delete slot;
    m_open.clear();
    m_closed.clear();
}

// Returns 0 when all went well or pack mode is off, 2 when tam.cfg cannot be read, else the error
// of the last archive that failed. An archive that fails still gets a slot, with a null archive:
// paths with its key then fail in OpenArchive and do not fall through to the disk.
int CTamFileSystem::LoadConfig() {
    if (!m_packMode) return 0;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(m_root + "tam.cfg", bytes, plat::kSettingsFileLimit)) {
        m_startupProblem = plat::ResolvePath(m_root + "tam.cfg") + ": " + plat::ErrorText(plat::GetLastError());
        return 2;
    }

    int result = 0;
    int failedArchives = 0;
    size_t start = 0;
    std::string line;
    while (tam::NextLine(bytes, start, line)) {
        std::string key, file, folder;
        if (!tam::ParseConfigLine(line, key, file, folder)) continue;

        auto slot = std::make_unique<TamArchiveSlot>();
        slot->key = key;
        slot->file = file;
        slot->folder = folder;
        // Joined without adding separators, so a root or folder that is not empty has to end in
        // its own.
        const std::string dataPath = m_root + folder + file;

        std::unique_ptr<TamArchive> archive;
        bool opened = false;
        uint32_t error = 0;
        // Cleared for each line, so that a refused line is reported under its own path and not
        // under a file left from the archive before.
        m_failedFile.clear();
        // Archives stay inside the data root: a folder or file name that climbs out is refused.
        if ((!folder.empty() && !plat::IsContainedRelativePath(folder)) || !plat::IsContainedRelativePath(file)) {
            error = plat::kErrorInvalidParameter;
        } else {
            for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
                if (OpenArchiveFiles(dataPath, m_mapping, archive)) {
                    opened = true;
                    break;
                }
                error = plat::GetLastError();
                // Only a file held by another program may open a moment later; a missing or damaged
                // archive stays so, and 2,000 of them must not cost a minute of waiting.
                if (error != plat::kErrorSharingViolation && error != plat::kErrorTooManyOpenFiles) break;
                plat::SleepMs(kRetryWaitMs);
            }
        }
        if (opened) {
            // The directory and its lookup stay in memory; the data file and its mapping are
            // released, because a slot in m_closed holds no open file.
            for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
                if (CloseArchiveHandles(*archive)) break;
                result = static_cast<int>(plat::GetLastError());
                plat::SleepMs(kRetryWaitMs);
            }
            slot->archive = std::move(archive);
        } else {
            result = static_cast<int>(error);
            // The message names the first failure while the result code is that of the last. With
            // three failures the text ends in "(and 2 more archives could not be opened)".
            if (failedArchives++ == 0) {
                const std::string& failed = m_failedFile.empty() ? dataPath : m_failedFile;
                m_startupProblem = plat::ResolvePath(failed) + ": " +
                                   (error == plat::kErrorInvalidParameter ? "lies outside the data folder"
                                                                          : plat::ErrorText(error));
            }
        }
        // The first line of a key wins.
        if (m_closed.find(key) == m_closed.end()) m_closed.emplace(key, slot.release());
    }
    if (failedArchives > 1)
        m_startupProblem += " (and " + std::to_string(failedArchives - 1) + " more archives could not be opened)";
    return result;
}

// On success out holds the archive with its data file open; on failure it is null. m_failedFile
// follows the file being worked on, so that LoadConfig can name it. The data header must be read
// before the directory, which is checked against its second word.
bool CTamFileSystem::OpenArchiveFiles(const std::string& path, bool mapping, std::unique_ptr<TamArchive>& out) {
    out.reset();
    m_failedFile = path;
    auto archive = std::make_unique<TamArchive>();
    if (!archive->dataFile.Open(path)) return false;
    archive->dataPath = path;
    archive->mapping = mapping;

    uint8_t header[tam::kDataHeaderSize];
    if (archive->dataFile.ReadAt(0, header, sizeof header) != static_cast<int64_t>(sizeof header) ||
        GetU32(header) != tam::kDataMagic) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    archive->dataHeader[0] = GetU32(header);
    archive->dataHeader[1] = GetU32(header + 4);
    if (!ReadTamDirectory(*archive)) return false;

    // Kept because OpenEntryStream checks each entry's extent against this length.
    const int64_t length = archive->dataFile.Size();
    if (length < 0) return false;
    archive->dataLength = static_cast<uint64_t>(length);
    // Without a mapping the archive is still usable through plain reads.
    if (mapping && !archive->map.Map(archive->dataFile)) archive->map.Unmap();
    out = std::move(archive);
    return true;
}

// Loads the whole directory in one read, then decodes it record by record. The sizes are checked
// before the buffer is allocated, so a damaged count cannot ask for more memory than the file is
// long.
bool CTamFileSystem::ReadTamDirectory(TamArchive& archive) {
    archive.dirPath = tam::DirectoryPathOf(archive.dataPath);
    m_failedFile = archive.dirPath;
    plat::ReadOnlyFile dir;
    if (!dir.Open(archive.dirPath)) return false;
    const int64_t dirSize = dir.Size();
    if (dirSize < 0) return false;

    // The second word pairs the two files: a directory written for another data file is refused. A
    // full header read also means dirSize is at least the header's size, so the subtraction below
    // does not wrap.
    if (dir.ReadAt(0, archive.dirHeader, tam::kDirHeaderSize) != tam::kDirHeaderSize ||
        GetU32(archive.dirHeader) != tam::kDirMagic || GetU32(archive.dirHeader + 4) != archive.dataHeader[1]) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    // Signed on purpose of the check below: a word of 0x80000000 or more turns negative and is
    // refused. The product with the record size is then taken in 64 bits, where it cannot
    // overflow.
    const int32_t count = static_cast<int32_t>(GetU32(archive.dirHeader + 8));
    archive.deletedBytes = static_cast<int32_t>(GetU32(archive.dirHeader + 12));
    // The count must fit in the file: a short or damaged directory fails this archive only.
    if (count < 0 || static_cast<uint64_t>(count) * tam::kDirEntrySize >
                         static_cast<uint64_t>(dirSize) - tam::kDirHeaderSize) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    std::vector<uint8_t> records(static_cast<size_t>(count) * tam::kDirEntrySize);
    if (!records.empty() &&
        dir.ReadAt(tam::kDirHeaderSize, records.data(), records.size()) != static_cast<int64_t>(records.size())) {
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }

    archive.entries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = records.data() + static_cast<size_t>(i) * tam::kDirEntrySize;
        TamDirEntry& e = archive.entries[static_cast<size_t>(i)];
        e.bucket = GetU32(r);
        e.hash = GetU32(r + 4);
        const char* name = reinterpret_cast<const char*>(r + 8);
        // A name that fills its field has no terminator, so the length is bounded by the field.
        e.name.assign(name, strnlen(name, tam::kNameSize));
        e.recordPosition = GetU32(r + 136);
        e.dataOffset = GetU32(r + 140);
        e.size = static_cast<int32_t>(GetU32(r + 144));
        e.patchValue = GetU32(r + 148);
        // Size -1 is a deleted record; anything lower is damage. Later code casts sizes to
        // unsigned types and relies on this check. One bad record fails the archive, and its
        // entries are cleared so that no half-read directory is left.
        if (e.bucket >= tam::kBucketCount || e.size < -1) {
            plat::SetLastError(plat::kErrorBadFormat);
            archive.entries.clear();
            archive.lookup.clear();
            return false;
        }
    }
    BuildLookup(archive);
    return true;
}

// Leaves the entries, the lookup and the remembered header in place for ReopenArchive. Streams may
// point into the mapping, so once handles are in use this may run only on a slot whose use count
// is 0.
bool CTamFileSystem::CloseArchiveHandles(TamArchive& archive) {
    archive.map.Unmap();
    archive.dataFile.Close();
    return true;
}

// Opens the data file again for a directory that stayed in memory. Both header words must equal
// the remembered ones, otherwise the offsets may belong to other data. Length and mapping are
// taken anew.
bool CTamFileSystem::ReopenArchive(TamArchive& archive) {
    if (!archive.dataFile.Open(archive.dataPath)) return false;
    // The directory in memory belongs to the data file it was read with.
    uint8_t header[tam::kDataHeaderSize];
    const int64_t length = archive.dataFile.Size();
    if (length < 0 || archive.dataFile.ReadAt(0, header, sizeof header) != static_cast<int64_t>(sizeof header) ||
        GetU32(header) != archive.dataHeader[0] || GetU32(header + 4) != archive.dataHeader[1]) {
        // Closed before the error is set, so that closing cannot replace the error the caller
        // reads.
        archive.dataFile.Close();
        plat::SetLastError(plat::kErrorBadFormat);
        return false;
    }
    archive.dataLength = static_cast<uint64_t>(length);
    if (archive.mapping && !archive.map.Map(archive.dataFile)) archive.map.Unmap();
    return true;
}

size_t CTamFileSystem::KeySearchStart(const std::string& path) const {
    if (m_root.empty() || path.size() < m_root.size()) return 0;
    // Mostly the path starts with the root as it is written; else separators may differ.
    if (std::memcmp(path.data(), m_root.data(), m_root.size()) != 0) {
        for (size_t i = 0; i < m_root.size(); ++i) {
            const char a = path[i] == '/' ? '\\' : path[i];
            const char b = m_root[i] == '/' ? '\\' : m_root[i];
            if (a != b) return 0;
        }
    }
    // From the root's own closing separator, so a key written with a leading one still matches.
    const char last = m_root.back();
    return (last == '\\' || last == '/') ? m_root.size() - 1 : m_root.size();
}

// True with inArchive unset means that no key occurs in the path and the caller should try the
// disk. True with inArchive set means that the slot's use count was raised, and the caller owes a
// GiveBackUse. False means that the archive was found but could not be opened, and no use is held.
bool CTamFileSystem::FindEntry(const std::string& path, TamFileHandle& handle) {
    std::lock_guard<std::mutex> lock(m_mapLock);
    const size_t from = KeySearchStart(path);
    const auto take = [&](TamArchiveSlot* slot, size_t nameAt) {
        handle.nameAt = nameAt;
        handle.slot = slot;
        handle.archive = slot->archive.get();
        handle.inArchive = true;
        // The name's place in the archive's lookup is most likely out of the cache: its fetch
        // starts now and overlaps the rest of the opening.
        const std::string_view name = std::string_view(path).substr(nameAt);
        handle.nameHash = tam::TamHash(name.data(), name.size());
        if (handle.archive && !handle.archive->lookup.empty())
            __builtin_prefetch(&handle.archive->lookup[LookupStart(handle.nameHash, handle.archive->lookupMask)]);
    };
    for (auto& [key, slot] : m_open) {
        const size_t at = path.find(key, from);
        if (at == std::string::npos) continue;
        slot->useCount++;
        slot->lastUse = m_useCounter++;
        take(slot, at + key.size());
        return true;
    }
    for (auto it = m_closed.begin(); it != m_closed.end(); ++it) {
        const size_t at = path.find(it->first, from);
        if (at == std::string::npos) continue;
        TamArchiveSlot* slot = it->second;
        // Copied because the erase below destroys the map's own key, which OpenArchive still
        // needs.
        const std::string key = it->first;
        slot->useCount++;
        // The slot must leave this map first: OpenArchive puts it into one of the two maps, and a
        // slot present in both would be deleted twice. The iterator is dead from here on, so both
        // branches below return.
        m_closed.erase(it);
        if (!OpenArchive(key, slot)) {
            slot->useCount--;
            return false;
        }
        take(slot, at + key.size());
        return true;
    }
    handle.inArchive = false;
    return true;
}

// Needs m_mapLock held and a slot that is in neither map. The limit is tested before the new slot
// is added, so m_open can reach kArchiveLimit + 1 before evictions start, and can grow further
// while all its slots are in use.
bool CTamFileSystem::OpenArchive(const std::string& key, TamArchiveSlot* slot) {
    bool ok = true;
    if (static_cast<int>(m_open.size()) > tam::kArchiveLimit) {
        for (int round = 0; round < tam::kEvictRounds; ++round) {
            auto victim = m_open.end();
            for (auto it = m_open.begin(); it != m_open.end(); ++it) {
                // A slot in use is passed over, since its streams read through the data file or
                // mapping that eviction would close. Among the idle ones the smallest lastUse is
                // the one unused for longest.
                if (it->second->useCount != 0) continue;
                if (victim == m_open.end() || it->second->lastUse < victim->second->lastUse) victim = it;
            }
            if (victim == m_open.end()) continue;
            TamArchiveSlot* closing = victim->second;
            if (closing->archive && !CloseArchiveHandles(*closing->archive)) ok = false;
            m_closed.emplace(victim->first, closing);
            m_open.erase(victim);
        }
    }
    if (!slot->archive) {
        // Its directory could not be read at start-up.
        plat::SetLastError(plat::kErrorFileNotFound);
        m_closed.emplace(key, slot);
        return false;
    }
    if (!ReopenArchive(*slot->archive)) {
        // Stays closed with its handles released, so a later use tries again.
        m_closed.emplace(key, slot);
        return false;
    }
    m_open.emplace(key, slot);
    slot->lastUse = m_useCounter++;
    return ok;
}

// Takes m_mapLock itself, and a std::mutex must not be locked twice by one thread; FindEntry and
// AcquireArchive, which hold it, lower the count directly. At 0 the archive is not closed: it
// stays open until OpenArchive evicts it.
void CTamFileSystem::GiveBackUse(TamArchiveSlot* slot) {
    if (!slot) return;
    std::lock_guard<std::mutex> lock(m_mapLock);
    slot->useCount--;
}

// Accepts names in any case, and copies the name only if it holds capitals. The lowered string is
// a local of its own because the view passed on points into it.
const TamArchive::LookupPlace* CTamFileSystem::FindEntryByName(const TamArchive& archive, std::string_view name) {
    if (archive.lookup.empty()) return nullptr;
    const bool isLower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const std::string lowered = isLower ? std::string() : tam::LowerCase(std::string(name));
    const std::string_view lower = isLower ? name : std::string_view(lowered);
    return FindLowerEntry(archive, lower, tam::TamHash(lower.data(), lower.size()));
}

// Expects a lowered name and its TamHash. It walks the same probe as BuildLookup and gives up at
// the first empty place, which exists because the table is never full. The result points into the
// archive's lookup and is valid as long as that is unchanged.
const TamArchive::LookupPlace* CTamFileSystem::FindLowerEntry(const TamArchive& archive, std::string_view lower,
                                                              uint32_t hash) {
    // No stored name is longer (each is read up to the record's name field).
    if (archive.lookup.empty() || lower.size() > tam::kNameSize) return nullptr;
    for (uint32_t at = LookupStart(hash, archive.lookupMask);; at = (at + 1) & archive.lookupMask) {
        const TamArchive::LookupPlace& place = archive.lookup[at];
        if (place.size == -1) return nullptr;
        // Comparing hashes first avoids touching the name text for places that merely share the
        // probe.
        if (place.hash != hash) continue;
        // A name never holds a zero byte (it is read up to the first one), so the stored name's end
        // ends the comparison.
        const char* name = archive.lowerNames.data() + place.nameAt;
        if (std::memcmp(name, lower.data(), lower.size()) == 0 && name[lower.size()] == '\0') return &place;
    }
}

// Relies on FindEntry having filled the archive, nameAt and nameHash. On failure the slot's use is
// still held, and the caller gives it back.
bool CTamFileSystem::OpenEntryStream(TamFileHandle& handle) {
    TamArchive* archive = handle.archive;
    // The handle's path is lower case already, and its name was hashed when its archive was found.
    const TamArchive::LookupPlace* place =
        archive ? FindLowerEntry(*archive, handle.NameInArchive(), handle.nameHash) : nullptr;
    if (!place) {
        plat::SetLastError(plat::kErrorFileNotFound);
        return false;
    }
    // An entry that reaches past the data file cannot be read whole.
    if (static_cast<uint64_t>(place->dataOffset) + static_cast<uint64_t>(place->size) > archive->dataLength) {
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010, while
        // 32 bits would wrap to 0x10 and pass. The size is not negative here, since the lookup
        // leaves out deleted entries.
        plat::SetLastError(plat::kErrorHandleEof);
        return false;
    }
    TamEntryStream* stream = &handle.stream.emplace();
    stream->archive = archive;
    stream->dataOffset = place->dataOffset;
    stream->size = place->size;
    // When the mapping is absent or too short, stream->data is left alone, and the read methods go
    // to ReadFully if it is null.
    if (archive->map.IsMapped() && archive->map.Length() >= static_cast<uint64_t>(place->dataOffset) + place->size &&
        archive->map.Data()) {
        stream->data = archive->map.Data() + place->dataOffset;
    }
    return true;
}

// The returned handle belongs to the caller, who ends it with Close. Null means failure.
TamFileHandle* CTamFileSystem::Open(const char* path) {
    if (!path) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return nullptr;
    }
    std::unique_ptr<TamFileHandle> handle = TakeHandle();
    // Copied and lowered in one pass.
    const size_t length = std::strlen(path);
    handle->path.resize(length);
    char* out = handle->path.data();
    for (size_t i = 0; i < length; ++i) out[i] = Lower(path[i]);
    const std::string& lower = handle->path;
    if (m_packMode && !FindEntry(lower, *handle)) {
        KeepHandle(std::move(handle));
        return nullptr;
    }
    if (handle->inArchive) {
        if (!OpenEntryStream(*handle)) {
            // Must come before KeepHandle, which clears the handle's slot. The failed FindEntry
            // above holds no use, so there is nothing to give back in that case.
            GiveBackUse(handle->slot);
            KeepHandle(std::move(handle));
            return nullptr;
        }
        return handle.release();
    }
    // Zeroed so that a failure that sets no errno is reported as ENOENT and not as some earlier
    // error.
    errno = 0;
    handle->diskFile = plat::OpenFile(lower, "rb");
    if (!handle->diskFile) {
        plat::SetLastError(plat::ErrorFromErrno(errno ? errno : ENOENT));
        return nullptr;
    }
    // A folder opens for reading here but is no file: refused as the game's file layer refuses it.
    if (plat::DirectoryExists(lower)) {
        std::fclose(handle->diskFile);
        handle->diskFile = nullptr;
        plat::SetLastError(plat::kErrorAccessDenied);
        return nullptr;
    }
    return handle.release();
}

// One ReadAt may deliver less than asked, so the rest is asked for again. The number of calls is
// bounded because at the end of the file 0 bytes come back each time and the loop would not
// finish. The offset is passed explicitly, so no file position is shared between readers.
bool CTamFileSystem::ReadFully(const plat::ReadOnlyFile& file, uint64_t offset, void* buffer, uint32_t count) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    for (int call = 0; call < kReadCalls && done < count; ++call) {
        const int64_t got = file.ReadAt(offset + done, out + done, count - done);
        if (got < 0) return false;
        done += static_cast<uint32_t>(got);
    }
    if (done < count) {
        plat::SetLastError(plat::kErrorReadFault);
        return false;
    }
    return true;
}

// Inlined into Read: one call level fewer after the system call (see plat::ReadOnlyFile::ReadAt).
__attribute__((always_inline)) inline bool CTamFileSystem::ReadEntryStream(TamEntryStream* stream, void* buffer,
                                                                         uint32_t count, uint32_t& delivered) {
    delivered = 0;
    if (!stream || !buffer || !stream->archive) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(stream->size);
    // The comparison keeps the unsigned subtraction from wrapping.
    const uint32_t left = stream->position < size ? size - stream->position : 0;
    const uint32_t n = std::min(count, left);
    if (n > 0) {
        if (stream->data) {
            if (!plat::GuardedCopy(buffer, stream->data + stream->position, n)) return false;
        } else if (!ReadFully(stream->archive->dataFile,
                              static_cast<uint64_t>(stream->dataOffset) + stream->position, buffer, n)) {
            return false;
        }
    }
    // A read past the end still delivers what is left: with size 10, position 8 and count 4, two
    // bytes are copied, the position becomes 10 and the result is false with kErrorHandleEof. A
    // failed copy returns earlier and leaves the position as it was.
    stream->position += n;
    delivered = n;
    // Like a disk read, a read that runs past the end of the file fails.
    if (n < count) {
        plat::SetLastError(plat::kErrorHandleEof);
        return false;
    }
    return true;
}

// True means that all count bytes arrived. For archive files the lock covers both the copy and the
// step of the stream's position.
bool CTamFileSystem::Read(TamFileHandle* handle, void* buffer, int32_t count) {
    if (!handle) return false;
    if (count < 0 || (!buffer && count > 0)) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return false;
    }
    if (!handle->inArchive) {
        if (!handle->diskFile) return false;
        if (count == 0) return true;
        return std::fread(buffer, 1, static_cast<size_t>(count), handle->diskFile) == static_cast<size_t>(count);
    }
    // Answered before the null buffer would be refused in ReadEntryStream.
    if (count == 0) return handle->stream.has_value();
    std::lock_guard<std::mutex> lock(m_readLock);
    uint32_t delivered = 0;
    return ReadEntryStream(handle->stream ? &*handle->stream : nullptr, buffer, static_cast<uint32_t>(count), delivered);
}

// Unlike Read, returns the number of bytes and treats a short read as success: with size 10,
// offset 8 and count 4 it returns 2, at offset 10 it returns 0, and failure is -1. For archive
// files it neither uses nor moves the stream's position, so it takes no lock.
int32_t CTamFileSystem::ReadAt(TamFileHandle* handle, int64_t offset, void* buffer, int32_t count) {
    if (!handle) return -1;
    if (count < 0 || offset < 0 || (!buffer && count > 0)) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return -1;
    }
    if (!handle->inArchive) {
        if (!handle->diskFile) return -1;
        const int64_t got = plat::ReadFileAt(handle->diskFile, static_cast<uint64_t>(offset), buffer, size_t(count));
        return got < 0 ? -1 : static_cast<int32_t>(got);
    }
    const TamEntryStream* stream = handle->stream ? &*handle->stream : nullptr;
    if (!stream || !stream->archive) {
        plat::SetLastError(plat::kErrorInvalidParameter);
        return -1;
    }
    const int64_t size = stream->size;
    const int64_t n = offset < size ? std::min<int64_t>(count, size - offset) : 0;
    if (n <= 0) return 0;
    if (stream->data) {
        if (!plat::GuardedCopy(buffer, stream->data + offset, size_t(n))) return -1;
    } else if (!ReadFully(stream->archive->dataFile, static_cast<uint64_t>(stream->dataOffset) + uint64_t(offset),
                          buffer, static_cast<uint32_t>(n))) {
        return -1;
    }
    return static_cast<int32_t>(n);
}

// The value is left untouched on failure. In an archive with fewer than four bytes left, the
// failed read still moves the position to the end.
bool CTamFileSystem::ReadInt(TamFileHandle* handle, int32_t* value) {
    uint8_t b[4];
    if (!value || !Read(handle, b, 4)) return false;
    *value = static_cast<int32_t>(GetU32(b));
    return true;
}

// Reads a four-byte length and then that many bytes, stored without a terminator being required.
// needed tells failures apart: 0 when a read failed, the negative length itself when that is
// damaged, else the buffer size to come back with.
bool CTamFileSystem::ReadString(TamFileHandle* handle, char* buffer, int32_t capacity, int32_t* needed) {
    int32_t dummy = 0;
    if (!needed) needed = &dummy;
    int32_t length = 0;
    if (!ReadInt(handle, &length)) {
        *needed = 0;
        return false;
    }
    if (length < 0) {
        *needed = length;
        return false;
    }
    // The largest length cannot fit any buffer; its size stays the length itself.
    *needed = length < INT32_MAX ? length + 1 : length;
    // Equality is refused too, to leave room for the terminator: length 5 needs capacity 6. The
    // position goes back over the length, so the caller can call again with a larger buffer.
    if (!buffer || length >= capacity) {
        Seek(handle, -4, 1);
        return false;
    }
    if (length > 0 && !Read(handle, buffer, length)) {
        *needed = 0;
        return false;
    }
    buffer[length] = '\0';
    return true;
}

// Holds up to 1023 bytes and the terminator. A longer string fails with text unchanged and the
// position back at its length field.
bool CTamFileSystem::ReadStdString(TamFileHandle* handle, std::string& text) {
    char buffer[1024];
    int32_t needed = 0;
    if (!ReadString(handle, buffer, sizeof buffer, &needed)) return false;
    // The text ends at its first zero byte; what follows it in the field is dropped.
    text = buffer;
    return true;
}

// Origins 0, 1 and 2 count from the start, the current position and the end. With another origin
// an archive file reports true without moving, while a disk file reports true only for offset 0.
bool CTamFileSystem::Seek(TamFileHandle* handle, int32_t offset, int origin) {
    if (!handle) return false;
    if (!handle->inArchive) {
        if (!handle->diskFile) return false;
        int whence;
        switch (origin) {
            case 0: whence = SEEK_SET; break;
            case 1: whence = SEEK_CUR; break;
            case 2: whence = SEEK_END; break;
            default: return offset == 0;
        }
        return std::fseek(handle->diskFile, offset, whence) == 0;
    }
    TamEntryStream* stream = handle->stream ? &*handle->stream : nullptr;
    if (!stream || !stream->archive) return false;
    std::lock_guard<std::mutex> lock(m_readLock);
    // 64-bit arithmetic, so that position plus offset cannot overflow before the range check.
    const int64_t size = stream->size;
    int64_t pos;
    switch (origin) {
        case 0: pos = offset; break;
        case 1: pos = static_cast<int64_t>(stream->position) + offset; break;
        case 2: pos = size + offset; break;
        default: return true;
    }
    // A target outside the entry lands at its end, on either side: in an entry of 100 bytes,
    // offset -5 from the start gives 100, and the call still succeeds.
    if (pos < 0 || pos > size) pos = size;
    stream->position = static_cast<uint32_t>(pos);
    return true;
}

// A disk file is measured by moving its position to the end and back, so the same handle must not
// be read meanwhile. Failure gives 0, as an empty file does, and sizes above INT32_MAX are capped
// there.
int32_t CTamFileSystem::GetSize(TamFileHandle* handle) {
    if (!handle) return 0;
    if (handle->inArchive) return handle->stream && handle->stream->archive ? handle->stream->size : 0;
    if (!handle->diskFile) return 0;
    const long here = std::ftell(handle->diskFile);
    if (here < 0 || std::fseek(handle->diskFile, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(handle->diskFile);
    std::fseek(handle->diskFile, here, SEEK_SET);
    if (end < 0) return 0;
    return end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

// Takes ownership, so the pointer must not be used afterwards, whatever the result. An archive
// handle may become this thread's spare; a disk handle is destroyed.
bool CTamFileSystem::Close(TamFileHandle* handle) {
    if (!handle) return false;
    std::unique_ptr<TamFileHandle> owned(handle);
    if (handle->inArchive) {
        GiveBackUse(handle->slot);
        // Read before KeepHandle, which resets the stream.
        const bool whole = handle->stream && handle->stream->archive;
        KeepHandle(std::move(owned));
        if (!whole) {
            plat::SetLastError(plat::kErrorInvalidParameter);
            return false;
        }
        return true;
    }
    if (handle->diskFile) {
        const bool ok = std::fclose(handle->diskFile) == 0;
        handle->diskFile = nullptr;
        return ok;
    }
    return false;
}

// 0 stands for a missing name and for an empty entry; the last error is set in the first case
// alone.
int32_t CTamFileSystem::GetEntrySize(const TamArchive& archive, std::string_view name) {
    const TamArchive::LookupPlace* e = FindEntryByName(archive, name);
    if (!e) {
        plat::SetLastError(plat::kErrorFileNotFound);
        return 0;
    }
    return e->size;
}

// Uses a local handle just to carry FindEntry's result, so nothing has to be closed, but the
// archive may be opened for it and its use must be given back. No stream is made, so the entry's
// extent is not checked against the data file as in Open.
int32_t CTamFileSystem::GetFileSize(const char* path) {
    if (!path) return 0;
    TamFileHandle handle;
    handle.path = tam::LowerCase(path);
    const std::string& lower = handle.path;
    if (m_packMode && !FindEntry(lower, handle)) return 0;
    if (handle.inArchive) {
        const int32_t size = handle.archive ? GetEntrySize(*handle.archive, handle.NameInArchive()) : 0;
        GiveBackUse(handle.slot);
        return size;
    }
    const int64_t size = plat::FileSize(lower);
    if (size < 0) return 0;
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

// Looks for the whole key, not for a key inside a path. The slot returned stays open until it is
// passed to ReleaseArchive; null means an unknown key or an archive that would not open, with no
// use held.
TamArchiveSlot* CTamFileSystem::AcquireArchive(const char* key) {
    if (!key) return nullptr;
    const std::string lower = tam::LowerCase(key);
    std::lock_guard<std::mutex> lock(m_mapLock);
    auto open = m_open.find(lower);
    if (open != m_open.end()) {
        TamArchiveSlot* slot = open->second;
        slot->lastUse = m_useCounter++;
        slot->useCount++;
        return slot;
    }
    auto closed = m_closed.find(lower);
    if (closed == m_closed.end()) return nullptr;
    TamArchiveSlot* slot = closed->second;
    slot->useCount++;
    m_closed.erase(closed);
    if (!OpenArchive(lower, slot)) {
        slot->useCount--;
        return nullptr;
    }
    return slot;
}

void CTamFileSystem::ReleaseArchive(TamArchiveSlot* slot) { GiveBackUse(slot); }

size_t CTamFileSystem::OpenArchiveCount() {
    std::lock_guard<std::mutex> lock(m_mapLock);
    return m_open.size();
}

// Includes the archives that failed at start-up, since their slots stay in m_closed.
size_t CTamFileSystem::ClosedArchiveCount() {
    std::lock_guard<std::mutex> lock(m_mapLock);
    return m_closed.size();
}
