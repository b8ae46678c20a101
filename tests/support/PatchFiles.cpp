/*
 * Builds in memory the files of a patch server: packaged game files, the lists that announce them,
 * manual patch packages and small version files. The free functions nest: XmlFileBytes fills
 * RecordBytes, and records then close a packaged file, make up the lists and introduce the entries
 * of a manual package. PatchServerFolder gathers packages under lower-case object names while its
 * Add methods note the matching records. Objects derives the lists from those notes when called,
 * so files are added first, and WriteTo puts the result on disk.
 */
#include "support/PatchFiles.h"

#include "support/LeBytes.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kit {

// Both texts must fit the 32-byte comment field that FileHeaderBytes writes; the longer one takes
// 28 characters.
const char kPatchComment[] = "Kavel Patch v1.0";
const char kManualPatchComment[] = "Kavel Auto Manual Patch v1.0";

namespace {

// Changes ASCII letters only, so bytes of other characters in a name pass through whatever the
// locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A packaged file's header and trailing record around its blocks.
constexpr uint32_t kHeaderAndRecord = 36 + 412;

}  // namespace

// Converts to 100-nanosecond ticks since 1601, the Windows FILETIME scale; the addend is 1970 on
// that scale. Second 1 gives 116444736010000000. Times between 1601 and 1970 also come out right,
// because the unsigned product wraps and the addition wraps it back.
uint64_t FileTimeOf(int64_t unixSeconds) { return uint64_t(unixSeconds) * 10000000ull + 116444736000000000ull; }

std::string XmlFileBytes(const std::string& file, const std::string& path, uint32_t size) {
    LeBytes b;
    b.Text(file, 64);  // offset 0
    b.Text(path, 128); // offset 64
    b.U32(size);       // offset 192
    return b.Str();
}

// The two file blocks take 196 bytes each (64 + 128 + 4), so the second starts at 20 + 196 = 216
// and the record ends at 412, the length counted in kHeaderAndRecord.
std::string RecordBytes(const PatchRecord& r) {
    LeBytes b;
    b.U32(r.type).U32(r.version).U64(r.lastwrite).U32(r.compressed);  // 0, 4, 8, 16
    b.At(20).Bytes(XmlFileBytes(r.localFile, r.localPath, r.localSize));
    b.At(216).Bytes(XmlFileBytes(r.packFile, r.packPath, r.packSize));
    return b.Str();
}

// storedLength counts the bytes that follow this 12-byte head, yieldLength the bytes they unpack
// to; the callers here pass equal lengths for uncompressed data.
std::string CompressInfoBytes(uint32_t compressed, uint32_t storedLength, uint32_t yieldLength) {
    return LeBytes().U32(compressed).U32(storedLength).U32(yieldLength).Str();
}

std::string FileHeaderBytes(const std::string& comment, uint32_t listVersion) {
    return LeBytes().Text(comment, 32).U32(listVersion).Str();
}

std::string Zlib(const std::string& bytes) {
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                 bytes.size()) != Z_OK)
        throw std::runtime_error("compress failed");
    // compressBound gave the worst case; compress has since set length to the bytes really
    // written, and the unused tail must not reach the file.
    out.resize(length);
    return out;
}

// Cuts the contents into pieces that are packed independently, each behind its own head: 10 bytes
// with a blockYield of 4 give pieces of 4, 4 and 2. Empty contents give no block at all.
// blockYield must be above zero, or the loop would not advance.
std::string BlockStream(const std::string& contents, bool compress, uint32_t blockYield) {
    std::string out;
    for (size_t at = 0; at < contents.size(); at += blockYield) {
        const std::string piece = contents.substr(at, blockYield);
        const std::string stored = compress ? Zlib(piece) : piece;
        out += CompressInfoBytes(compress ? 1 : 0, uint32_t(stored.size()), uint32_t(piece.size()));
        out += stored;
    }
    return out;
}

std::string PackagePayload(const std::string& contents, const PatchRecord& record, bool compress,
                           uint32_t listVersion) {
    return FileHeaderBytes(kPatchComment, listVersion) + BlockStream(contents, compress) + RecordBytes(record);
}

std::string VersionListBytes(const std::vector<uint32_t>& versions) {
    LeBytes b;
    b.U32(uint32_t(versions.size()));
    for (uint32_t v : versions) b.U32(v);
    return b.Str();
}

namespace {
// The whole array travels as one block, not cut up as in BlockStream, and the block is there even
// for an empty list. Two patch records give a count of 2 and a yield length of 824.
std::string RecordList(const std::string& comment, uint32_t listVersion, uint32_t count, const std::string& array,
                       bool compress) {
    const std::string stored = compress ? Zlib(array) : array;
    return FileHeaderBytes(comment, listVersion) + LeBytes().I32(int32_t(count)).Str() +
           CompressInfoBytes(compress ? 1 : 0, uint32_t(stored.size()), uint32_t(array.size())) + stored;
}
}  // namespace

std::string AutoListBytes(uint32_t listVersion, const std::vector<PatchRecord>& records, bool compress) {
    std::string array;
    for (const PatchRecord& r : records) array += RecordBytes(r);
    return RecordList(kPatchComment, listVersion, uint32_t(records.size()), array, compress);
}

std::string ManualEntryBytes(const ManualPackage& e) {
    LeBytes b;
    b.U32(e.fromVersion).U32(e.toVersion).U32(e.packageSize).U32(e.displaySize);  // 0..15
    b.At(148).Text(e.name, 64);
    b.At(212).Text(e.md5, 36);
    return b.Str();
}

std::string ManualListBytes(uint32_t listVersion, const std::vector<ManualPackage>& entries, bool compress) {
    std::string array;
    for (const ManualPackage& e : entries) array += ManualEntryBytes(e);
    return RecordList(kManualPatchComment, listVersion, uint32_t(entries.size()), array, compress);
}

std::string MrpBytes(const std::vector<MrpFile>& files) {
    LeBytes b;
    b.U32(0x4D525000u).U32(1).U32(0).U32(uint32_t(files.size()));
    std::string out = b.Str();
    // The record appears twice per file: ahead of the payload, and again as the payload's last 412
    // bytes. The length word between them covers header, blocks and that second record.
    for (const MrpFile& f : files) {
        const std::string payload = PackagePayload(f.contents, f.record, true);
        out += RecordBytes(f.record);
        out += LeBytes().U32(uint32_t(payload.size())).Str();
        out += payload;
    }
    return out;
}

std::string TransferLogBytes(const std::vector<std::pair<std::string, std::string>>& fileAndPath,
                             const std::vector<uint32_t>& sizes) {
    std::string out;
    // A missing size is written as 0, so sizes may be shorter than the list of names.
    for (size_t i = 0; i < fileAndPath.size(); ++i)
        out += XmlFileBytes(fileAndPath[i].first, fileAndPath[i].second, i < sizes.size() ? sizes[i] : 0);
    return out;
}

std::string VersionDatBytes(uint32_t version) { return LeBytes().U32(version).Str(); }

std::string FilePatchListXml(const std::vector<std::pair<std::string, int>>& files) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<files>\n";
    // The path goes in unescaped, so it must hold no quotes, ampersands or angle brackets.
    for (const auto& [path, version] : files)
        xml += "  <file version=\"" + std::to_string(version) + "\" path=\"" + path + "\" />\n";
    xml += "</files>\n";
    return xml;
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

namespace {

// "data/char/a.dds" -> pack.path "/data/char", file "a.dds".
void SplitGamePath(const std::string& gamePath, std::string& folder, std::string& file) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    const size_t cut = p.find_last_of('/');
    if (cut == std::string::npos) {
        folder.clear();
        file = p;
    } else {
        folder = "/" + p.substr(0, cut);
        file = p.substr(cut + 1);
    }
}

// Leaves packSize to the caller, since it depends on how the file is packaged. Only the pack name
// is lower-cased: "data/A.dds" keeps localFile "A.dds" and gets packFile "a.dds.pak".
PatchRecord MakeRecord(const std::string& gamePath, const std::string& contents, uint32_t version,
                       uint64_t lastwrite) {
    PatchRecord r;
    std::string folder, file;
    SplitGamePath(gamePath, folder, file);
    r.version = version;
    r.lastwrite = lastwrite;
    r.localFile = file;
    r.localPath = folder;
    r.localSize = uint32_t(contents.size());
    r.packFile = Lower(file) + ".pak";
    r.packPath = folder;
    return r;
}

}  // namespace

const PatchRecord& PatchServerFolder::AddFile(const std::string& gamePath, const std::string& contents,
                                              uint32_t version, uint64_t lastwrite) {
    PatchRecord r = MakeRecord(gamePath, contents, version, lastwrite);
    // The payload ends with the record, which holds the payload's own size. This first pass only
    // measures; packSize has a fixed width, so filling it in leaves the length of the second pass
    // unchanged.
    r.packSize = uint32_t(PackagePayload(contents, r).size());
    const std::string payload = PackagePayload(contents, r);
    // Drops the leading slash of packPath: "/data/char" and "a.dds.pak" give
    // "data/char/a.dds.pak". Adding the same path again replaces the object but appends a second
    // record.
    std::string object = Lower(r.packPath.empty() ? r.packFile : r.packPath.substr(1) + "/" + r.packFile);
    m_objects[object] = payload;
    m_records.push_back(r);
    // The reference holds until the next AddFile, which may move the records.
    return m_records.back();
}

void PatchServerFolder::AddDeleted(const std::string& gamePath, uint32_t version) {
    m_deleted.push_back(MakeRecord(gamePath, std::string(), version, 0));
}

const ManualPackage& PatchServerFolder::AddManualPackage(
    const std::string& name, uint32_t fromVersion, uint32_t toVersion,
    const std::vector<std::pair<std::string, std::string>>& files, bool withMd5, uint32_t fileVersion) {
    std::vector<MrpFile> mrp;
    for (const auto& [path, contents] : files) {
        MrpFile f{MakeRecord(path, contents, fileVersion, 0), contents};
        f.record.packSize = uint32_t(contents.size() + kHeaderAndRecord);
        mrp.push_back(f);
    }
    const std::string bytes = MrpBytes(mrp);
    m_objects["manual_patch/" + Lower(name)] = bytes;
    ManualPackage p;
    p.fromVersion = fromVersion;
    p.toVersion = toVersion;
    p.packageSize = uint32_t(bytes.size());
    p.displaySize = uint32_t(bytes.size());
    p.name = name;
    // The digest covers the complete package bytes, so it must be taken after MrpBytes has run.
    if (withMd5) p.md5 = Md5Hex(bytes);
    m_packages.push_back(p);
    return m_packages.back();
}

std::map<std::string, std::string> PatchServerFolder::Objects() const {
    // Objects already stored under a list's name win over the generated list. The file list is
    // made even without records, the other three only when they have entries.
    std::map<std::string, std::string> out = m_objects;
    if (!out.count("env/fileinfo.lst")) out["env/fileinfo.lst"] = AutoListBytes(m_listVersion, m_records);
    if (!m_deleted.empty() && !out.count("env/delete.lst"))
        out["env/delete.lst"] = AutoListBytes(m_listVersion, m_deleted);
    if (!m_packages.empty() && !out.count("env/manualinfo.lst"))
        out["env/manualinfo.lst"] = ManualListBytes(m_listVersion, m_packages);
    if (!m_versions.empty() && !out.count("env/versioninfo.lst"))
        out["env/versioninfo.lst"] = VersionListBytes(m_versions);
    return out;
}

void PatchServerFolder::WriteTo(const std::string& realFolder) const {
    namespace fs = std::filesystem;
    for (const auto& [name, bytes] : Objects()) {
        const fs::path p = fs::path(realFolder) / name;
        fs::create_directories(p.parent_path());
        // Binary mode keeps newline bytes unchanged on Windows; an existing file is replaced,
        // while other files in the folder stay.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
}

}  // namespace kit
