#pragma once
// Files and downloads of the patch engine: the lists under the server's "env" folder, per-file and
// ".mrp" packages with their compressed block stream, "version.dat", transfer logs and
// "filepatchlist.xml". Every record is read and written field by field (little-endian); texts sit
// zero-terminated in fixed fields and are kept as their raw field bytes, so a record written back is
// byte-for-byte the one read.
//
// Everything read here is untrusted: counts, sizes and offsets are checked against the data, and a
// name that would leave the game folder rejects what carries it.
#include "Launcher/Common/Standard/MCFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace patchfmt {

constexpr uint32_t kCompressInfoSize = 12;
constexpr uint32_t kXmlFileSize = 196;
constexpr uint32_t kFileNameField = 64;
constexpr uint32_t kPathField = 128;
constexpr uint32_t kRecordSize = 412;  // MCXMLFile
constexpr uint32_t kFileHeaderSize = 36;
constexpr uint32_t kCommentField = 32;
constexpr uint32_t kManualEntrySize = 248;
constexpr uint32_t kManualReservedField = 132;
constexpr uint32_t kPackageNameField = 64;
constexpr uint32_t kMd5Field = 36;
constexpr uint32_t kMrpHeaderSize = 16;
constexpr uint32_t kMrpConfirmCode = 0x4D525000u;
// Header and trailing record around a packaged file's blocks.
constexpr uint32_t kPayloadOverhead = kFileHeaderSize + kRecordSize;
// Limits of one block inside a package.
constexpr uint32_t kPackageBlockYield = 2048;
constexpr uint32_t kPackageBlockStored = 3072;
// The type bit of a record that takes part in patching and in the full check.
constexpr uint32_t kTypePatchable = 4;
// The largest record array a list may unpack to; zlib cannot expand more than 1032 to 1 anyway.
constexpr uint32_t kListYieldLimit = 256u << 20;
constexpr uint32_t kZlibMaxRatio = 1032;
// The largest list file worth downloading (a list of 100,000 records compresses far below it).
constexpr uint32_t kListFileLimit = 64u << 20;

extern const char kHeaderComment[];     // "Kavel Patch v1.0"
extern const char kAmpHeaderComment[];  // "Kavel Auto Manual Patch v1.0"

// Little-endian field access.
uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);
void PutU32(uint8_t* p, uint32_t v);
void PutU64(uint8_t* p, uint64_t v);
// The text of a fixed field: up to its first zero byte, the whole field without one.
std::string FieldText(const char* field, size_t width);
// Fills a field with text (cut to width - 1 bytes) and zeros.
void SetFieldText(char* field, size_t width, const std::string& text);

}  // namespace patchfmt

struct SCOMPRESSINFO {
    uint32_t bCompressed = 0;
    uint32_t dwCompressedLen = 0;
    uint32_t dwUncompressedLen = 0;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
};

struct SXMLFILE {
    char file[patchfmt::kFileNameField] = {};
    char path[patchfmt::kPathField] = {};
    uint32_t size = 0;

    std::string File() const { return patchfmt::FieldText(file, sizeof file); }
    std::string Path() const { return patchfmt::FieldText(path, sizeof path); }
    void SetFile(const std::string& text) { patchfmt::SetFieldText(file, sizeof file, text); }
    void SetPath(const std::string& text) { patchfmt::SetFieldText(path, sizeof path, text); }

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
    // All 196 bytes equal.
    bool operator==(const SXMLFILE& other) const;
};

struct MCXMLFile {
    uint32_t type = 0;
    uint32_t version = 0;
    uint64_t lastwrite = 0;  // FILETIME (UTC)
    uint32_t compressed = 0;
    SXMLFILE local;
    SXMLFILE pack;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
    bool IsPatchable() const { return (type & patchfmt::kTypePatchable) != 0; }
    // local.file and pack.file are plain names and pack.path is empty or a folder below the game
    // folder beginning with a separator: the installed path stays inside the game folder.
    bool HasSafeNames() const;
};

// SFILEHEADER and SMANUALHEADER_AMP.
struct SFILEHEADER {
    char szComment[patchfmt::kCommentField] = {};
    uint32_t dwListVersion = 0;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
    // The comment and its terminating zero match; the bytes behind it are not compared.
    bool HasComment(const char* comment) const;
};

struct SManualEntry {
    uint32_t fromVersion = 0;
    uint32_t toVersion = 0;
    uint32_t packageSize = 0;
    uint32_t displaySize = 0;
    uint8_t reserved[patchfmt::kManualReservedField] = {};
    char packageName[patchfmt::kPackageNameField] = {};
    char md5[patchfmt::kMd5Field] = {};

    std::string PackageName() const { return patchfmt::FieldText(packageName, sizeof packageName); }
    // The stored digest text when it is one (32 characters), else "" (the package has none).
    std::string Digest() const;
    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
};

struct MRPHEADER {
    uint32_t dwConfirmCode = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint32_t entryCount = 0;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
};

class MCGZip {
public:
    // destination holds info.dwUncompressedLen bytes and source info.dwCompressedLen bytes. A
    // compressed block must inflate to exactly dwUncompressedLen bytes; a stored one is copied.
    static bool Uncompress(const uint8_t* source, uint8_t* destination, const SCOMPRESSINFO& info);
};

// Where bytes of a package come from: a file, a buffer, or the engine's download stream.
class MCByteSource {
public:
    virtual ~MCByteSource() = default;
    // Exactly count bytes, or false.
    virtual bool ReadExact(void* buffer, uint32_t count) = 0;
    // Passes over count bytes (reading them when the source cannot seek).
    virtual bool Skip(uint64_t count);
};

class MCFileSource : public MCByteSource {
public:
    explicit MCFileSource(MCFile& file) : m_file(file) {}
    bool ReadExact(void* buffer, uint32_t count) override;
    bool Skip(uint64_t count) override;

private:
    MCFile& m_file;
};

class MCMemorySource : public MCByteSource {
public:
    MCMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ReadExact(void* buffer, uint32_t count) override;
    size_t Position() const { return m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

namespace patchfmt {

// ---- Lists ("env" folder). On failure the output stays empty and error says why. ----

// versioninfo.lst: DWORD count (> 0), then count DWORDs.
bool ParseVersionList(const uint8_t* data, size_t size, std::vector<uint32_t>& versions, std::string& error);
// manualinfo.lst.
bool ParseManualList(const uint8_t* data, size_t size, uint32_t& listVersion, std::vector<SManualEntry>& entries,
                     std::string& error);
// fileinfo.lst and delete.lst. A record whose names would leave the game folder rejects the list.
bool ParseAutoList(const uint8_t* data, size_t size, uint32_t& listVersion, std::vector<MCXMLFile>& records,
                   std::string& error);
// downloadflag.lst: the first byte is "y".
bool DownloadFlagAllows(const uint8_t* data, size_t size);

// ---- Names on the server and on the disk ----

// base, folder and name joined by "/" (added only where the left part has no separator at its
// end; an empty folder is left out), in lower case.
std::string ObjectName(const std::string& base, const std::string& folder, const std::string& name);
// The per-file package of a record: remotePath without its trailing separator, then pack.path,
// joined with pack.file; lower case.
std::string PackageObjectName(const std::string& remotePath, const MCXMLFile& record);
// Where a record is installed: programFolder + pack.path + "\\" + local.file, every "/" a "\\".
// False (out empty) when the names would leave the game folder.
bool InstalledPath(const std::string& programFolder, const MCXMLFile& record, std::string& out);
// The transfer log of a package: the name in lower case, ".mrp" endings removed, ".log" appended.
std::string PackageLogName(const std::string& packageName);
// A package name from the manual list is a plain file name ending in ".mrp", a trailing separator
// dropped; false for anything that names a folder.
bool CleanPackageName(const std::string& name, std::string& out);

// ---- Packaged files ----

// Reads one packaged file's payload (payloadSize bytes) from source and writes the file's
// contents to out. Blocks must fill payloadSize - 448 bytes exactly and keep the package limits;
// mrp: every block must be compressed and the trailing record is read into trailer (when given).
// Per-file packages: the trailing record is not read. error is "" or the reason.
bool UnpackPayload(MCByteSource& source, uint32_t payloadSize, MCFile& out, bool mrp, MCXMLFile* trailer,
                   std::string& error);

// A ".mrp" package read entry by entry.
class MrpReader {
public:
    // Reads and checks the header ("Error Confirm Code!") against the package's size.
    bool Open(MCByteSource& source, uint64_t packageSize, std::string& error);
    uint32_t EntryCount() const { return m_header.entryCount; }
    const MRPHEADER& Header() const { return m_header; }
    // The next entry's record and payload size; false after the last or when they do not fit.
    bool NextEntry(MCXMLFile& record, uint32_t& payloadSize, std::string& error);
    // The current entry's contents into out; or passed over.
    bool UnpackEntry(MCFile& out, std::string& error);
    bool SkipEntry(std::string& error);
    uint32_t EntriesRead() const { return m_read; }

private:
    MCByteSource* m_source = nullptr;
    MRPHEADER m_header;
    uint64_t m_remaining = 0;
    uint32_t m_read = 0;
    uint32_t m_payload = 0;
    bool m_pending = false;
};

// ---- Local files ----

// "version.dat": one DWORD. False when it cannot be read whole.
bool ReadVersionFile(const std::string& path, uint32_t& version);
bool WriteVersionFile(const std::string& path, uint32_t version);

// Transfer log: 196-byte records; a partial record at the end is ignored. A missing log is empty.
bool ReadTransferLog(const std::string& path, std::vector<SXMLFILE>& records);
bool AppendTransferLog(const std::string& path, const SXMLFILE& record);
bool TransferLogHas(const std::vector<SXMLFILE>& records, const SXMLFILE& record);

// filepatchlist.xml.
struct FilePatchEntry {
    std::string path;  // relative to the base folder, "/" or "\\" separators
    int version = 0;   // 0: the file is to be removed
};
// The first "files" element's "file" children; a repeated path keeps its first entry. A path that
// would leave the base folder or an element without both attributes rejects the list.
bool ParseFilePatchList(const std::string& xml, std::vector<FilePatchEntry>& entries, std::string& error);
bool LoadFilePatchList(const std::string& path, std::vector<FilePatchEntry>& entries, std::string& error);
bool SaveFilePatchList(const std::string& path, const std::vector<FilePatchEntry>& entries);

}  // namespace patchfmt
