#pragma once
// The packed file system: game files are read from pack archives (a data file plus a ".tel"
// directory) chosen by folder keys listed in "tam.cfg", or from the disk when no key matches.

#include "app/base/Singleton.h"
#include "app/base/TamFormat.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tam {
// How many archives the client keeps open, and how many it closes at most to make room.
constexpr int kArchiveLimit = 40;
constexpr int kEvictRounds = 5;
}  // namespace tam

struct TamDirEntry {
    uint32_t bucket = 0;
    uint32_t hash = 0;
    std::string name;
    uint32_t recordPosition = 0;
    uint32_t dataOffset = 0;
    int32_t size = 0;
    uint32_t patchValue = 0;
};

struct TamArchive {
    std::string dataPath;
    plat::ReadOnlyFile dataFile;
    uint32_t dataHeader[2] = {0, 0};
    std::string dirPath;
    uint8_t dirHeader[tam::kDirHeaderSize] = {};
    int32_t deletedBytes = 0;
    bool mapping = false;
    plat::FileMapping map;
    uint64_t dataLength = 0;  // length of the data file when it was last opened
    // Every record in directory order, deleted ones included.
    std::vector<TamDirEntry> entries;
    // The live entries (size not -1) that a lookup can reach (stored bucket equal to the stored hash's),
    // in an open-addressed table filled in directory order, so the first of equal names is found
    // first. A place holds the hash, the entry's data offset and size (-1: an empty place) and where
    // its lower-cased name starts in `lowerNames` (each name ends with a zero byte there): an open
    // reads one place and then the name, where a walk of linked buckets would miss the cache at every
    // step. The table is kept small (four places in a line, at most three quarters full): an open's
    // place is then more often still in the cache when thousands of files are read in a row.
    struct LookupPlace {
        uint32_t hash = 0;
        uint32_t dataOffset = 0;
        int32_t size = -1;
        uint32_t nameAt = 0;
    };
    std::vector<LookupPlace> lookup;
    uint32_t lookupMask = 0;
    std::string lowerNames;
};

struct TamArchiveSlot {
    std::string key;
    std::string file;
    std::string folder;
    std::unique_ptr<TamArchive> archive;  // null when its directory could not be read
    uint32_t lastUse = 0;
    int32_t useCount = 0;
};

struct TamEntryStream {
    const uint8_t* data = nullptr;  // the entry's bytes inside the archive's mapping, or null
    uint32_t position = 0;
    uint32_t dataOffset = 0;  // the entry's, from its lookup place
    int32_t size = 0;
    TamArchive* archive = nullptr;
};

struct TamFileHandle {
    FILE* diskFile = nullptr;
    std::optional<TamEntryStream> stream;  // inside the handle: one allocation an open
    bool inArchive = false;
    std::string path;     // lower-cased
    size_t nameAt = 0;    // where the name inside the archive starts in it
    uint32_t nameHash = 0;  // that name's hash, taken when its archive was found
    std::string_view NameInArchive() const { return std::string_view(path).substr(std::min(nameAt, path.size())); }
    TamArchive* archive = nullptr;
    TamArchiveSlot* slot = nullptr;
};

class CTamFileSystem : public Singleton<CTamFileSystem> {
public:
    // packMode: read archives listed in dataRoot + "tam.cfg" (off: every file from the disk).
    // residentDirectories: always on in this client; every directory is read at start-up.
    // dataRoot: the data folder, ending with a separator. mapping: read archives through mappings.
    CTamFileSystem(bool packMode, bool residentDirectories, const char* dataRoot, bool mapping);
    ~CTamFileSystem();

    // 0 when every configured archive loaded, 2 when "tam.cfg" could not be opened, else the last
    // error code of an archive that failed.
    int GetStartupResult() const { return m_startupResult; }
    // What went wrong at start-up, naming the file ("" when nothing did): the first archive that
    // failed and why, with the number of others, or why "tam.cfg" could not be read.
    const std::string& GetStartupProblem() const { return m_startupProblem; }
    bool IsPackMode() const { return m_packMode; }
    const std::string& GetRoot() const { return m_root; }

    TamFileHandle* Open(const char* path);
    bool Read(TamFileHandle* handle, void* buffer, int32_t count);
    // A positioned read of up to count bytes at offset into the file, archive entry or disk file
    // alike, straight into the buffer; the handle's position stays. Bytes read (short only at the
    // end), or -1.
    int32_t ReadAt(TamFileHandle* handle, int64_t offset, void* buffer, int32_t count);
    bool ReadInt(TamFileHandle* handle, int32_t* value);
    bool ReadString(TamFileHandle* handle, char* buffer, int32_t capacity, int32_t* needed);
    bool ReadStdString(TamFileHandle* handle, std::string& text);
    bool Seek(TamFileHandle* handle, int32_t offset, int origin);
    int32_t GetSize(TamFileHandle* handle);
    bool Close(TamFileHandle* handle);
    int32_t GetFileSize(const char* path);

    // Holds one archive open (by its exact key, compared ignoring case) so its entries can be listed.
    TamArchiveSlot* AcquireArchive(const char* key);
    void ReleaseArchive(TamArchiveSlot* slot);

    // For tests and diagnostics.
    size_t OpenArchiveCount();
    size_t ClosedArchiveCount();

protected:
    int LoadConfig();
    bool OpenArchiveFiles(const std::string& path, bool mapping, std::unique_ptr<TamArchive>& out);
    bool ReadTamDirectory(TamArchive& archive);
    bool CloseArchiveHandles(TamArchive& archive);
    bool ReopenArchive(TamArchive& archive);
    bool FindEntry(const std::string& path, TamFileHandle& handle);
    // Where in a lower-cased path the archive keys are looked for: after the data root when the
    // path lies under it, so a key that happens to occur in the install folder's name is not matched.
    size_t KeySearchStart(const std::string& path) const;
    bool OpenArchive(const std::string& key, TamArchiveSlot* slot);
    bool OpenEntryStream(TamFileHandle& handle);
    bool ReadEntryStream(TamEntryStream* stream, void* buffer, uint32_t count, uint32_t& delivered);
    static bool ReadFully(const plat::ReadOnlyFile& file, uint64_t offset, void* buffer, uint32_t count);
    static const TamArchive::LookupPlace* FindEntryByName(const TamArchive& archive, std::string_view name);
    // A lower-case name with its hash.
    static const TamArchive::LookupPlace* FindLowerEntry(const TamArchive& archive, std::string_view lower,
                                                          uint32_t hash);
    int32_t GetEntrySize(const TamArchive& archive, std::string_view name);
    void GiveBackUse(TamArchiveSlot* slot);

private:
    using SlotMap = std::map<std::string, TamArchiveSlot*>;

    std::mutex m_mapLock;
    std::mutex m_readLock;
    uint32_t m_useCounter = 0;
    SlotMap m_closed;
    SlotMap m_open;
    std::string m_root;
    int m_startupResult = 0;
    std::string m_startupProblem;
    std::string m_failedFile;  // the data or directory file the last OpenArchiveFiles stopped at
    bool m_packMode;
    bool m_mapping;
};
