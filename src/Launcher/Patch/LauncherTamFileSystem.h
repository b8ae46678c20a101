#pragma once
// The patcher's pack set: the archives of "tam.cfg" (a data file and its ".tel" directory, in the
// client's formats, see app/base/TamFormat.h) with a writing side. It puts patched files into
// archives, removes files from them, tells whether an installed file is current and reclaims the
// space replaced and removed files leave behind. Plain files (paths no archive key matches) are
// handled on the disk.
//
// The lock guards the archive maps, reference counts and stamps. File operations on one archive are
// not locked: patching and compaction run one after the other, never together.
#include "Launcher/Patch/PatchFormats.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace patchgate {

// Error codes the pack set reports through the thread's last error (plat::GetLastError).
enum : uint32_t {
    kErrorBadLength = 24,
    kErrorDiskFull = 112,
    kErrorAlreadyExists = 183,
};

constexpr int kLauncherMaxOpenArchives = 25;
constexpr int kEvictionRounds = 5;
constexpr uint32_t kCopyPiece = 4096;
// Thresholds the worker uses: list archives above 30 MiB wasted, compact above 1 MiB.
constexpr uint32_t kListCompactThreshold = 31457280;
constexpr uint32_t kCompactThreshold = 1048576;

struct TamEntry {
    uint32_t bucket = 0;
    uint32_t hash = 0;
    std::string name;  // lower case
    uint32_t dirOffset = 0;
    uint32_t dataOffset = 0;
    int32_t size = 0;  // -1: removed
    uint32_t version = 0;
};

struct TamOpenArchive {
    std::string dataPath;  // real paths
    std::string dirPath;
    int dataFd = -1;
    int dirFd = -1;
    uint32_t dataHeader[2] = {0, 0};
    // magic, version, entry count, wasted bytes, two unused words
    uint32_t dirHeader[6] = {0, 0, 0, 0, 0, 0};
    std::vector<std::unique_ptr<TamEntry>> entries;  // directory order, removed ones included
    std::array<std::vector<TamEntry*>, 128> names;   // live entries by bucket

    uint32_t EntryCount() const { return dirHeader[2]; }
    uint32_t WastedBytes() const { return dirHeader[3]; }
    ~TamOpenArchive();
};

struct TamArchiveRecord {
    std::string key;
    std::string file;    // lower case
    std::string folder;  // lower case, relative to the base folder
    std::unique_ptr<TamOpenArchive> archive;
    uint32_t stamp = 0;
    int refs = 0;
};

// What a placed file carries into its archive entry.
struct TamFileInfo {
    uint32_t version = 0;
    uint64_t lastWrite = 0;  // FILETIME
};

struct TamExpectedFile {
    uint32_t size = 0;
    uint32_t version = 0;
    uint64_t lastWrite = 0;  // FILETIME
};

// Compaction progress, read by the launcher's dialog while compaction runs.
class TamCompactProgress {
public:
    int GetStage() const;
    int GetTotal() const;
    int GetCurrent() const;
    void Set(int stage, int total, int current);
    void SetCurrent(int current);

private:
    mutable std::mutex m_lock;
    int m_stage = 0;
    int m_total = 0;
    int m_current = 0;
};

class CTamFileSystem {
public:
    // baseFolder: the program folder (any separators); lower-cased and given a trailing "\\".
    CTamFileSystem(bool packsEnabled, const std::string& baseFolder);
    ~CTamFileSystem();
    CTamFileSystem(const CTamFileSystem&) = delete;
    CTamFileSystem& operator=(const CTamFileSystem&) = delete;

    // 0 when tam.cfg was read (or packs are off), 2 when it could not be opened.
    int GetLoadResult() const { return m_loadResult; }
    const std::string& GetBaseFolder() const { return m_base; }

    // Moves a finished temporary file to target, into an archive when target falls in one. On
    // failure the temporary file stays for the next attempt.
    bool PlaceFile(const std::string& temporary, const std::string& target, const TamFileInfo* info);
    bool DeleteFile(const std::string& path);
    bool IsFileCurrent(const std::string& path, const TamExpectedFile& expected);
    bool ListArchivesToCompact(uint32_t threshold, int& count, uint64_t& total, std::map<std::string, uint32_t>& map);
    // Compacts the archive of key (without regard to case) when it wastes more than threshold
    // bytes; true when it was compacted.
    bool CompactArchiveByName(uint32_t threshold, const std::string& key, TamCompactProgress* progress);

    // One archive. AddFileFromPath sets the last error on failure; AddFile returns it (0: done).
    bool AddFileFromPath(TamOpenArchive* archive, const std::string& source, const std::string& name, bool overwrite,
                         const TamFileInfo* info);
    uint32_t AddFile(TamOpenArchive* archive, int sourceFd, const std::string& name, bool overwrite,
                     const TamFileInfo* info);
    bool RemoveFile(TamOpenArchive* archive, const std::string& name);
    static TamEntry* FindEntryByName(TamOpenArchive* archive, const std::string& name);
    bool CompactArchive(TamOpenArchive* archive, TamCompactProgress* progress);
    // Free space for the caller on the drive of path, in MiB.
    static uint32_t FreeDiskMegabytes(const std::string& path);
    // Tests replace the free-space probe (bytes for a real path); null restores statvfs.
    static void SetFreeSpaceProbe(uint64_t (*probe)(const std::string& realPath));

    // Resolves a lower-case path: the archive holding it (acquired; give it back with Release) and
    // the name inside, or null for a plain file. False when a matching archive cannot be opened.
    bool Resolve(const std::string& path, TamArchiveRecord*& record, std::string& name);
    void Release(TamArchiveRecord* record);

    size_t OpenArchiveCount();
    size_t KnownArchiveCount();

private:
    int LoadConfig();
    // Under the lock.
    bool OpenKnownLocked(const std::string& key);
    void EvictLocked();
    bool OpenArchiveFiles(TamArchiveRecord& record);
    static bool ReadDirectory(TamOpenArchive& archive);
    static bool WriteEntry(TamOpenArchive& archive, const TamEntry& entry);
    static bool WriteHeader(TamOpenArchive& archive);
    size_t KeySearchStart(const std::string& path) const;

    std::mutex m_lock;
    bool m_packs;
    std::string m_base;  // lower case, "\\" separators, trailing "\\"
    std::map<std::string, TamArchiveRecord*> m_known;
    std::map<std::string, TamArchiveRecord*> m_open;
    int m_maxOpen = kLauncherMaxOpenArchives;
    uint32_t m_useCounter = 0;
    int m_loadResult = 0;
};

}  // namespace patchgate
