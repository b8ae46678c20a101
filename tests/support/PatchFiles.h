#pragma once
// Writers of the patch server's files and the patcher's local files, built field by field from the
// formats' byte tables (independent of the launcher's readers): list files, per-file and ".mrp"
// packages, transfer logs, "version.dat" and "filepatchlist.xml"; and PatchServerFolder, a whole
// server-side tree (env lists, packages) to write to disk or serve from an HttpTestServer.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// One MCXMLFile (412 bytes) by its fields.
struct PatchRecord {
    uint32_t type = 4;  // bit 2: takes part in patching
    uint32_t version = 1;
    uint64_t lastwrite = 0;  // FILETIME
    uint32_t compressed = 1;
    std::string localFile;
    std::string localPath;
    uint32_t localSize = 0;
    std::string packFile;
    std::string packPath;  // begins with a separator, e.g. "\\data\\char"
    uint32_t packSize = 0;
};

// FILETIME of seconds since 1970 (UTC).
uint64_t FileTimeOf(int64_t unixSeconds);

std::string XmlFileBytes(const std::string& file, const std::string& path, uint32_t size);  // 196 bytes
std::string RecordBytes(const PatchRecord& record);                                       // 412 bytes
std::string CompressInfoBytes(uint32_t compressed, uint32_t storedLength, uint32_t yieldLength);  // 12
// SFILEHEADER / SMANUALHEADER_AMP: the comment zero-padded to 32 bytes, then the version.
std::string FileHeaderBytes(const std::string& comment, uint32_t listVersion);
extern const char kPatchComment[];        // "Kavel Patch v1.0"
extern const char kManualPatchComment[];  // "Kavel Auto Manual Patch v1.0"

// zlib stream of bytes (as zlib's compress writes it).
std::string Zlib(const std::string& bytes);
// The block stream of contents: pieces of at most blockYield bytes, each compressed (or stored).
std::string BlockStream(const std::string& contents, bool compress = true, uint32_t blockYield = 2048);
// A packaged file: 36-byte header, the block stream, the trailing record.
std::string PackagePayload(const std::string& contents, const PatchRecord& record, bool compress = true,
                           uint32_t listVersion = 1);

// versioninfo.lst.
std::string VersionListBytes(const std::vector<uint32_t>& versions);
// fileinfo.lst / delete.lst: header, count, one block of count records.
std::string AutoListBytes(uint32_t listVersion, const std::vector<PatchRecord>& records, bool compress = true);

struct ManualPackage {
    uint32_t fromVersion = 0;
    uint32_t toVersion = 0;
    uint32_t packageSize = 0;  // 0: taken from the package's bytes when built by PatchServerFolder
    uint32_t displaySize = 0;
    std::string name;  // "patch_0001.mrp"
    std::string md5;   // 32 hex digits, "" for none
};
std::string ManualEntryBytes(const ManualPackage& entry);  // 248 bytes
std::string ManualListBytes(uint32_t listVersion, const std::vector<ManualPackage>& entries, bool compress = true);

// A ".mrp" package: MRPHEADER, then per file its record, its payload size and its payload.
struct MrpFile {
    PatchRecord record;
    std::string contents;
};
std::string MrpBytes(const std::vector<MrpFile>& files);

// Transfer log records (196 bytes each, no header).
std::string TransferLogBytes(const std::vector<std::pair<std::string, std::string>>& fileAndPath,
                             const std::vector<uint32_t>& sizes);
std::string VersionDatBytes(uint32_t version);
// filepatchlist.xml with one "file" element per (path, version).
std::string FilePatchListXml(const std::vector<std::pair<std::string, int>>& files);
// 32 lower-case hexadecimal digits (OpenSSL's MD5).
std::string Md5Hex(const std::string& bytes);

// A patch server's tree, kept as object name (lower case, "/"-separated, relative to RemotePath)
// to bytes.
class PatchServerFolder {
public:
    // A file for the per-file patch: its package at packFolder/<name>.pak (lower case) and its
    // record in fileinfo.lst. gamePath is relative to the game folder, "/" or "\\" separators
    // ("data/char/a.dds"). Returns the record as listed.
    const PatchRecord& AddFile(const std::string& gamePath, const std::string& contents, uint32_t version,
                               uint64_t lastwrite = 0);
    // A record of delete.lst.
    void AddDeleted(const std::string& gamePath, uint32_t version);
    // A manual package of these files under "manual_patch/<name>", listed in manualinfo.lst; the
    // digest is filled when withMd5.
    const ManualPackage& AddManualPackage(const std::string& name, uint32_t fromVersion, uint32_t toVersion,
                                          const std::vector<std::pair<std::string, std::string>>& files,
                                          bool withMd5 = true, uint32_t fileVersion = 1);
    void SetVersions(std::vector<uint32_t> versions) { m_versions = std::move(versions); }
    void SetDownloadFlag(const std::string& text) { m_objects["env/downloadflag.lst"] = text; }
    void SetListVersion(uint32_t v) { m_listVersion = v; }
    // Replaces (or adds) one object's bytes, e.g. to damage it.
    void SetObject(const std::string& name, const std::string& bytes) { m_objects[name] = bytes; }

    // Every object, the env lists built from what was added (fileinfo.lst always, delete.lst,
    // manualinfo.lst and versioninfo.lst when they have entries).
    std::map<std::string, std::string> Objects() const;
    const std::vector<PatchRecord>& Records() const { return m_records; }
    const std::vector<ManualPackage>& Packages() const { return m_packages; }
    // Writes every object below a real folder.
    void WriteTo(const std::string& realFolder) const;
    // Answers every object's GET at basePath + "/" + name (server: an HttpTestServer).
    template <class Server>
    void ServeOn(Server& server, const std::string& basePath) const {
        std::string base = basePath;
        while (!base.empty() && base.back() == '/') base.pop_back();
        for (const auto& [name, bytes] : Objects()) server.SetResponseFor(base + "/" + name, 200, bytes);
    }

private:
    std::vector<PatchRecord> m_records;
    std::vector<PatchRecord> m_deleted;
    std::vector<ManualPackage> m_packages;
    std::vector<uint32_t> m_versions;
    std::map<std::string, std::string> m_objects;
    uint32_t m_listVersion = 1;
};

}  // namespace kit
