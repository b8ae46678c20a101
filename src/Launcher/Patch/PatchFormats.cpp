/*
 * Converts between raw bytes and the patch's structures: list files, compressed blocks, .mrp
 * packages, the version file, the transfer log and the XML file list. Structures are decoded field
 * by field at fixed offsets, so neither padding nor host byte order matters. The list parsers
 * empty their output first, check every claimed size before allocating, and fill the output only
 * on success. MrpReader must be driven in order: Open, then NextEntry followed by UnpackEntry or
 * SkipEntry for each entry. UnpackPayload does the block work for packages.
 */
#include "Launcher/Patch/PatchFormats.h"

#include "Launcher/Common/Standard/MCString.h"

#include <tinyxml.h>
#include "utility/XmlText.h"
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace patchfmt {

// The comment in the header tells the two list kinds apart: ParseAutoList accepts only this first
// text, ParseManualList only the second.
const char kHeaderComment[] = "Kavel Patch v1.0";
const char kAmpHeaderComment[] = "Kavel Auto Manual Patch v1.0";

// Lowest byte first, built by shifts, so p needs no alignment: the bytes 01 02 00 00 give 0x201,
// or 513.
uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32; }

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void PutU64(uint8_t* p, uint64_t v) {
    PutU32(p, uint32_t(v));
    PutU32(p + 4, uint32_t(v >> 32));
}

// A field filled to its full width carries no terminating zero, so the length is capped at width.
std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// Cuts the text to width - 1 bytes so that a zero always ends the field; width must be at least 1.
// Clearing the whole field first matters because SXMLFILE records are compared over their full
// width.
void SetFieldText(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

}  // namespace patchfmt

using namespace patchfmt;

// Twelve bytes: flag, stored length, yielded length. Uncompress takes any nonzero flag as
// compressed, while UnpackPayload in its mrp mode insists on exactly 1.
void SCOMPRESSINFO::Decode(const uint8_t* p) {
    bCompressed = GetU32(p);
    dwCompressedLen = GetU32(p + 4);
    dwUncompressedLen = GetU32(p + 8);
}

void SCOMPRESSINFO::Encode(uint8_t* p) const {
    PutU32(p, bCompressed);
    PutU32(p + 4, dwCompressedLen);
    PutU32(p + 8, dwUncompressedLen);
}

// File name at 0, folder at 64, size at 192, which makes 196 bytes. Bytes behind a name's
// terminating zero are kept, so decoding and encoding again gives the same record.
void SXMLFILE::Decode(const uint8_t* p) {
    std::memcpy(file, p, sizeof file);
    std::memcpy(path, p + 64, sizeof path);
    size = GetU32(p + 192);
}

void SXMLFILE::Encode(uint8_t* p) const {
    std::memcpy(p, file, sizeof file);
    std::memcpy(p + 64, path, sizeof path);
    PutU32(p + 192, size);
}

// Compares the full fields, including whatever follows the terminating zeros. Two records that
// read the same but differ in those bytes are unequal, and the transfer log would not recognise
// one by the other.
bool SXMLFILE::operator==(const SXMLFILE& other) const {
    return std::memcmp(file, other.file, sizeof file) == 0 && std::memcmp(path, other.path, sizeof path) == 0 &&
           size == other.size;
}

// Twenty bytes of own fields, then two SXMLFILE records of 196 bytes: local at 20, pack at 216,
// the end at 412.
void MCXMLFile::Decode(const uint8_t* p) {
    type = GetU32(p);
    version = GetU32(p + 4);
    lastwrite = GetU64(p + 8);
    compressed = GetU32(p + 16);
    local.Decode(p + 20);
    pack.Decode(p + 216);
}

void MCXMLFile::Encode(uint8_t* p) const {
    PutU32(p, type);
    PutU32(p + 4, version);
    PutU64(p + 8, lastwrite);
    PutU32(p + 16, compressed);
    local.Encode(p + 20);
    pack.Encode(p + 216);
}

// Decides whether a record's names may become part of a path. ParseAutoList, MrpReader::NextEntry
// and InstalledPath all refuse a record that fails here, so loosening it widens where files may be
// placed.
bool MCXMLFile::HasSafeNames() const {
    const std::string file = local.File();
    const std::string packFile = pack.File();
    const std::string packPath = pack.Path();
    // A file name is one component; the folder may be empty (the game folder itself).
    const auto plainName = [](const std::string& name) {
        return MCPath::IsSafeRelativeName(name) && name.find_first_of("\\/") == std::string::npos;
    };
    // delete.lst may name no package.
    if (!plainName(file) || (!packFile.empty() && !plainName(packFile))) return false;
    if (packPath.empty()) return true;
    // It is appended to the game folder as it stands: without a leading separator it would name a
    // sibling of that folder ("/opt/kavel" + "data" -> "/opt/kaveldata").
    if (packPath[0] != '\\' && packPath[0] != '/') return false;
    // A single separator stands for the game folder itself and passes; two or more with nothing
    // else are refused. Any other folder goes through the general name check.
    const bool onlySeparators = packPath.find_first_not_of("\\/") == std::string::npos;
    return onlySeparators ? packPath.size() == 1 : MCPath::IsSafeRelativeName(packPath);
}

void SFILEHEADER::Decode(const uint8_t* p) {
    std::memcpy(szComment, p, sizeof szComment);
    dwListVersion = GetU32(p + 32);
}

void SFILEHEADER::Encode(uint8_t* p) const {
    std::memcpy(p, szComment, sizeof szComment);
    PutU32(p + 32, dwListVersion);
}

// The terminating zero is part of the comparison, so a header whose text merely begins with the
// expected comment does not match. Bytes after that zero are ignored, and a comment too long for
// the field never matches.
bool SFILEHEADER::HasComment(const char* comment) const {
    const size_t n = std::strlen(comment) + 1;
    return n <= sizeof szComment && std::memcmp(szComment, comment, n) == 0;
}

// Only a text of exactly 32 characters counts as a digest; any other length comes back as an empty
// string. The cap in FieldText matters when the field has no terminating zero.
std::string SManualEntry::Digest() const {
    const std::string text = FieldText(md5, sizeof md5);
    return text.size() == 32 ? text : std::string();
}

// The reserved bytes are carried along unchanged, so an entry that is decoded and encoded again
// keeps them.
void SManualEntry::Decode(const uint8_t* p) {
    fromVersion = GetU32(p);
    toVersion = GetU32(p + 4);
    packageSize = GetU32(p + 8);
    displaySize = GetU32(p + 12);
    std::memcpy(reserved, p + 16, sizeof reserved);
    std::memcpy(packageName, p + 148, sizeof packageName);
    std::memcpy(md5, p + 212, sizeof md5);
}

void SManualEntry::Encode(uint8_t* p) const {
    PutU32(p, fromVersion);
    PutU32(p + 4, toVersion);
    PutU32(p + 8, packageSize);
    PutU32(p + 12, displaySize);
    std::memcpy(p + 16, reserved, sizeof reserved);
    std::memcpy(p + 148, packageName, sizeof packageName);
    std::memcpy(p + 212, md5, sizeof md5);
}

void MRPHEADER::Decode(const uint8_t* p) {
    dwConfirmCode = GetU32(p);
    reserved1 = GetU32(p + 4);
    reserved2 = GetU32(p + 8);
    entryCount = GetU32(p + 12);
}

void MRPHEADER::Encode(uint8_t* p) const {
    PutU32(p, dwConfirmCode);
    PutU32(p + 4, reserved1);
    PutU32(p + 8, reserved2);
    PutU32(p + 12, entryCount);
}

// The destination must have room for dwUncompressedLen bytes; both callers check that length
// against their buffer or allocate by it before calling.
bool MCGZip::Uncompress(const uint8_t* source, uint8_t* destination, const SCOMPRESSINFO& info) {
    if (!info.bCompressed) {
        // A stored block holds exactly the bytes it yields.
        if (info.dwCompressedLen != info.dwUncompressedLen) return false;
        // A block of no bytes skips the copy, since memcpy needs valid pointers even for a zero
        // length.
        if (info.dwUncompressedLen) std::memcpy(destination, source, info.dwUncompressedLen);
        return true;
    }
    // Goes in as the room in the destination and comes out as the bytes written. A stream that
    // ends early still returns Z_OK with fewer bytes, hence the second comparison below.
    uLongf produced = info.dwUncompressedLen;
    const int rc = ::uncompress(destination, &produced, source, info.dwCompressedLen);
    return rc == Z_OK && produced == info.dwUncompressedLen;
}

// The general way to skip, by reading and discarding: 10000 bytes go as 4096, 4096 and 1808. After
// a failure the source may already have moved part of the way.
bool MCByteSource::Skip(uint64_t count) {
    uint8_t buffer[4096];
    while (count > 0) {
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(count, sizeof buffer));
        if (!ReadExact(buffer, take)) return false;
        count -= take;
    }
    return true;
}

bool MCFileSource::ReadExact(void* buffer, uint32_t count) {
    uint32_t done = 0;
    // The count reported by Read is in bytes; a short read at the end of the file is a failure
    // here, not a partial success.
    return m_file.Read(buffer, 1, count, &done) && done == count;
}

bool MCFileSource::Skip(uint64_t count) {
    // Seek takes a signed offset, and a larger count would turn negative and move backwards.
    if (count > static_cast<uint64_t>(INT64_MAX)) return false;
    return m_file.Seek(static_cast<int64_t>(count), MC_FILE_CURRENT);
}

bool MCMemorySource::ReadExact(void* buffer, uint32_t count) {
    // Compares with the bytes left instead of adding to m_pos, which could wrap. A refused read
    // leaves the position where it was.
    if (count > m_size - m_pos) return false;
    if (count) std::memcpy(buffer, m_data + m_pos, count);
    m_pos += count;
    return true;
}

namespace patchfmt {

namespace {

// The part both record lists share: header, count, one block filling the rest of the file.
bool ParseRecordBlock(const uint8_t* data, size_t size, const char* comment, uint32_t recordSize,
                      uint32_t& listVersion, std::vector<uint8_t>& records, uint32_t& count, std::string& error) {
    if (!data || size == 0) {
        error = "empty list";
        return false;
    }
    // From here on the header, the count and the block's lengths can be read without running past
    // the data.
    if (size < kFileHeaderSize + 4 + kCompressInfoSize) {
        error = "list shorter than its header";
        return false;
    }
    SFILEHEADER header;
    header.Decode(data);
    if (!header.HasComment(comment)) {
        error = "wrong header comment";
        return false;
    }
    // Read as signed, so a count with the top bit set is refused as negative together with 0.
    const int32_t signedCount = static_cast<int32_t>(GetU32(data + kFileHeaderSize));
    if (signedCount < 1) {
        error = "record count below 1";
        return false;
    }
    SCOMPRESSINFO info;
    info.Decode(data + kFileHeaderSize + 4);
    const size_t rest = size - kFileHeaderSize - 4;
    // The block has to end exactly where the file ends, so both a truncated list and one with
    // extra bytes are refused. The sum is taken in 64 bits because a stored length near 4 GB would
    // wrap in 32.
    if (rest != static_cast<uint64_t>(info.dwCompressedLen) + kCompressInfoSize) {
        error = "list size does not match its block";
        return false;
    }
    count = static_cast<uint32_t>(signedCount);
    // Ten records of 412 bytes need a block yielding at least 4120. A block yielding more passes,
    // and the surplus is not decoded.
    if (static_cast<uint64_t>(count) * recordSize > info.dwUncompressedLen) {
        error = "more records than the block holds";
        return false;
    }
    // The yielded size comes from the list itself, so it is bounded before memory is allocated for
    // it: by a fixed limit, and for a compressed block also by what its stored bytes could expand
    // to. The extra 64 leaves slack for very small blocks.
    if (info.dwUncompressedLen > kListYieldLimit ||
        (info.bCompressed && info.dwUncompressedLen > static_cast<uint64_t>(info.dwCompressedLen) * kZlibMaxRatio + 64)) {
        error = "block yields more than it can";
        return false;
    }
    records.assign(info.dwUncompressedLen, 0);
    if (!MCGZip::Uncompress(data + kFileHeaderSize + 4 + kCompressInfoSize, records.data(), info)) {
        error = "block does not decompress";
        records.clear();
        return false;
    }
    // Written last, so a failed parse leaves the caller's version untouched.
    listVersion = header.dwListVersion;
    return true;
}

}  // namespace

bool ParseVersionList(const uint8_t* data, size_t size, std::vector<uint32_t>& versions, std::string& error) {
    versions.clear();
    error.clear();
    if (!data || size < 4) {
        error = size == 0 ? "empty list" : "list shorter than its count";
        return false;
    }
    const uint32_t count = GetU32(data);
    if (count == 0) {
        error = "version count is 0";
        return false;
    }
    // Checked before the reserve, so a false count cannot cause a huge allocation. A count of 3
    // needs 12 bytes after the count itself; further bytes are ignored.
    if (static_cast<uint64_t>(count) * 4 > size - 4) {
        error = "fewer versions than the count says";
        return false;
    }
    versions.reserve(count);
    for (uint32_t i = 0; i < count; ++i) versions.push_back(GetU32(data + 4 + size_t(i) * 4));
    return true;
}

bool ParseManualList(const uint8_t* data, size_t size, uint32_t& listVersion, std::vector<SManualEntry>& entries,
                     std::string& error) {
    entries.clear();
    error.clear();
    std::vector<uint8_t> block;
    uint32_t count = 0, version = 0;
    if (!ParseRecordBlock(data, size, kAmpHeaderComment, kManualEntrySize, version, block, count, error)) return false;
    std::vector<SManualEntry> out(count);
    // Stays inside the block because ParseRecordBlock has made sure that count records fit in it.
    for (uint32_t i = 0; i < count; ++i) out[i].Decode(block.data() + size_t(i) * kManualEntrySize);
    entries = std::move(out);
    listVersion = version;
    return true;
}

bool ParseAutoList(const uint8_t* data, size_t size, uint32_t& listVersion, std::vector<MCXMLFile>& records,
                   std::string& error) {
    records.clear();
    error.clear();
    std::vector<uint8_t> block;
    uint32_t count = 0, version = 0;
    if (!ParseRecordBlock(data, size, kHeaderComment, kRecordSize, version, block, count, error)) return false;
    std::vector<MCXMLFile> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        out[i].Decode(block.data() + size_t(i) * kRecordSize);
        // One record with a refused name rejects the whole list. The records decoded so far sit in
        // a local vector, so the caller's list stays empty.
        if (!out[i].HasSafeNames()) {
            error = "record " + std::to_string(i) + " names a file outside the game folder: " + out[i].pack.Path() +
                    " " + out[i].local.File();
            return false;
        }
    }
    records = std::move(out);
    listVersion = version;
    return true;
}

// Only the first byte counts, and only in lower case: "yes" allows the download, "Y" and an empty
// file do not.
bool DownloadFlagAllows(const uint8_t* data, size_t size) { return data && size > 0 && data[0] == 'y'; }

// The finished name is lowercased as a whole, base and folder included. An empty folder is left
// out of the joining.
std::string ObjectName(const std::string& base, const std::string& folder, const std::string& name) {
    std::string joined = folder.empty() ? base : mcstr::JoinSlash(base, folder);
    MCString out(mcstr::JoinSlash(joined, name));
    out.ToLower();
    return out;
}

std::string PackageObjectName(const std::string& remotePath, const MCXMLFile& record) {
    MCString base(remotePath);
    // The folder of a checked record is empty or begins with a separator, so it is appended
    // directly once the base has lost its own: "patch/" with folder "\\Data" and file "A.pkg"
    // becomes "patch/data/a.pkg".
    base.TrimSeparator();
    // The folder is a path on the disk as much as on the server: its "\\" become URL separators.
    MCString folder(record.pack.Path());
    folder.ReplaceAll("\\", "/");
    base += folder;
    MCString out(mcstr::JoinSlash(base, record.pack.File()));
    out.ToLower();
    return out;
}

bool InstalledPath(const std::string& programFolder, const MCXMLFile& record, std::string& out) {
    out.clear();
    // Checked again here because a record need not come from one of the parsers. On refusal out
    // stays empty.
    if (!record.HasSafeNames()) return false;
    MCString path(programFolder);
    path += record.pack.Path();
    path += "\\";
    path += record.local.File();
    // The folder may use either separator; the finished path uses backslashes throughout.
    path.ReplaceAll("/", "\\");
    out = path;
    return true;
}

std::string PackageLogName(const std::string& packageName) {
    MCString name(packageName);
    // Lowercased before the suffix is stripped, so "Update.MRP" gives "update.log". A name without
    // the suffix simply gains ".log".
    name.ToLower();
    name.StripSuffix(".mrp");
    name += ".log";
    return name;
}

bool CleanPackageName(const std::string& name, std::string& out) {
    // The name is copied before out is cleared, so both arguments may be the same string. A
    // separator that is still there after trimming makes the name fail, as it must be a single
    // component.
    MCString clean(name);
    clean.TrimSeparator();
    out.clear();
    if (!MCPath::IsSafeRelativeName(clean) || clean.find_first_of("\\/") != std::string::npos) return false;
    out = clean;
    return true;
}

bool UnpackPayload(MCByteSource& source, uint32_t payloadSize, MCFile& out, bool mrp, MCXMLFile* trailer,
                   std::string& error) {
    error.clear();
    // A payload is a header, a run of compressed or stored blocks, and one trailing record. The
    // header and the record are the fixed overhead, and the blocks take up everything in between.
    if (payloadSize < kPayloadOverhead) {
        error = "package smaller than its header and record";
        return false;
    }
    uint8_t header[kFileHeaderSize];
    // The header is read only to move the source on to the first block.
    if (!source.ReadExact(header, sizeof header)) {
        error = "package header cannot be read";
        return false;
    }
    // Cannot wrap after the check above. It counts block bytes alone, so the loop ends just before
    // the trailing record.
    uint64_t remaining = payloadSize - kPayloadOverhead;
    uint8_t stored[kPackageBlockStored];
    uint8_t yielded[kPackageBlockYield];
    while (remaining > 0) {
        uint8_t head[kCompressInfoSize];
        // Leftover bytes too few for a block header mean a malformed payload, not its end.
        if (remaining < kCompressInfoSize || !source.ReadExact(head, sizeof head)) {
            error = "block header cannot be read";
            return false;
        }
        remaining -= kCompressInfoSize;
        SCOMPRESSINFO info;
        info.Decode(head);
        // In an .mrp package stored blocks are not accepted; in a single-file package they are.
        if (mrp && info.bCompressed != 1) {
            error = "Error CompressInfo Error!";
            return false;
        }
        // Both buffers have fixed sizes, so the lengths must be checked before anything is read
        // into them. The last condition keeps a block from running into the trailing record.
        if (info.dwCompressedLen > kPackageBlockStored || info.dwUncompressedLen > kPackageBlockYield ||
            info.dwCompressedLen > remaining) {
            error = "block larger than the package allows";
            return false;
        }
        if (!source.ReadExact(stored, info.dwCompressedLen)) {
            error = "block cannot be read";
            return false;
        }
        remaining -= info.dwCompressedLen;
        if (!MCGZip::Uncompress(stored, yielded, info)) {
            error = "block does not decompress";
            return false;
        }
        // A block may yield nothing, and then there is nothing to write. Blocks written earlier
        // stay in the output when a later one fails, so after a false result the file is
        // incomplete.
        if (info.dwUncompressedLen && !out.Write(yielded, info.dwUncompressedLen, 1)) {
            error = "unpacked file cannot be written";
            return false;
        }
    }
    // The trailing record has to be consumed here so that the source stands at the next entry. For
    // a single-file package it is left unread.
    if (mrp) {
        uint8_t record[kRecordSize];
        if (!source.ReadExact(record, sizeof record)) {
            error = "trailing record cannot be read";
            return false;
        }
        if (trailer) trailer->Decode(record);
    }
    return true;
}

bool MrpReader::Open(MCByteSource& source, uint64_t packageSize, std::string& error) {
    error.clear();
    // Only the address is kept, so the source must outlive the reader's use of it, and it must
    // stand at the package's first byte.
    m_source = &source;
    m_read = 0;
    m_pending = false;
    uint8_t head[kMrpHeaderSize];
    if (packageSize < kMrpHeaderSize || !source.ReadExact(head, sizeof head)) {
        error = "package header cannot be read";
        return false;
    }
    m_header.Decode(head);
    if (m_header.dwConfirmCode != kMrpConfirmCode) {
        error = "Error Confirm Code!";
        return false;
    }
    m_remaining = packageSize - kMrpHeaderSize;
    // Each entry takes its record, its size and at least a payload's header and record.
    const uint64_t smallest = kRecordSize + 4 + kPayloadOverhead;
    // Dividing avoids an overflow in the product. If the rest of the package has room for three of
    // the smallest entries, a count of 4 is refused before any entry is read.
    if (m_header.entryCount > m_remaining / smallest) {
        error = "entry count larger than the package";
        return false;
    }
    return true;
}

bool MrpReader::NextEntry(MCXMLFile& record, uint32_t& payloadSize, std::string& error) {
    error.clear();
    // An entry must be unpacked or skipped before the next one is asked for, because the source
    // still stands at its payload.
    if (!m_source || m_pending || m_read >= m_header.entryCount) {
        error = m_pending ? "previous entry not consumed" : "no further entry";
        return false;
    }
    uint8_t head[kRecordSize + 4];
    if (m_remaining < sizeof head || !m_source->ReadExact(head, sizeof head)) {
        error = "fileMrp.Read() fail.";
        return false;
    }
    m_remaining -= sizeof head;
    record.Decode(head);
    payloadSize = GetU32(head + kRecordSize);
    // The record and the size field are already taken off m_remaining, so the payload is measured
    // against what really follows it.
    if (payloadSize < kPayloadOverhead || payloadSize > m_remaining) {
        error = "entry size does not fit the package";
        return false;
    }
    // After this refusal the source stands at the payload and not at the next entry, so a failed
    // NextEntry has to end the walk through the package.
    if (!record.HasSafeNames()) {
        error = "entry names a file outside the game folder: " + record.pack.Path() + " " + record.local.File();
        return false;
    }
    m_payload = payloadSize;
    m_pending = true;
    ++m_read;
    return true;
}

bool MrpReader::UnpackEntry(MCFile& out, std::string& error) {
    if (!m_pending) {
        error = "no entry to unpack";
        return false;
    }
    // The entry counts as used up whether or not unpacking succeeds. A failure can leave the
    // source in the middle of the payload, so no further entry should be read after one.
    m_pending = false;
    m_remaining -= m_payload;
    MCXMLFile trailer;
    return UnpackPayload(*m_source, m_payload, out, true, &trailer, error);
}

bool MrpReader::SkipEntry(std::string& error) {
    if (!m_pending) {
        error = "no entry to skip";
        return false;
    }
    m_pending = false;
    m_remaining -= m_payload;
    // Passes over the whole payload, its header and trailing record included, and so ends at the
    // same place as a successful UnpackEntry.
    if (!m_source->Skip(m_payload)) {
        error = "fileMrp.Read() fail.";
        return false;
    }
    error.clear();
    return true;
}

bool ReadVersionFile(const std::string& path, uint32_t& version) {
    MCFile file;
    uint8_t bytes[4];
    uint32_t done = 0;
    // Anything short of four bytes is a failure, and then the caller's version is not changed.
    if (!file.OpenReadable(path) || !file.Read(bytes, 4, 1, &done) || done != 4) return false;
    version = GetU32(bytes);
    return true;
}

bool WriteVersionFile(const std::string& path, uint32_t version) {
    MCFile file;
    uint8_t bytes[4];
    PutU32(bytes, version);
    return file.OpenWritable(path, false) && file.Write(bytes, 4, 1) && file.Close();
}

bool ReadTransferLog(const std::string& path, std::vector<SXMLFILE>& records) {
    records.clear();
    MCFile file;
    // A missing file is an empty log and counts as success; one that exists but cannot be opened
    // is a failure.
    if (!file.OpenReadable(path)) return !MCPath::FileExists(path);
    uint64_t size = 0;
    if (!file.GetSize64(size)) return false;
    // The division drops a partial record at the end: a file of 500 bytes holds two records of
    // 196, and the last 108 bytes are ignored.
    const uint64_t count = size / kXmlFileSize;
    std::vector<uint8_t> bytes(static_cast<size_t>(count * kXmlFileSize));
    uint32_t done = 0;
    if (!bytes.empty() && (!file.Read(bytes.data(), kXmlFileSize, static_cast<uint32_t>(count), &done) ||
                           done != bytes.size()))
        return false;
    records.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < records.size(); ++i) records[i].Decode(bytes.data() + i * kXmlFileSize);
    return true;
}

bool AppendTransferLog(const std::string& path, const SXMLFILE& record) {
    MCFile file;
    uint8_t bytes[kXmlFileSize];
    record.Encode(bytes);
    if (!file.OpenWritable(path, true)) return false;
    // A partial record left by a broken write is cut away, so the new one starts on a record.
    uint64_t size = 0;
    if (!file.GetSize64(size)) return false;
    // With 500 bytes in the file, 500 % 196 is 108, so the file is cut to 392 and the new record
    // starts there. Without the cut, ReadTransferLog would decode every later record from a
    // shifted position.
    const int64_t at = static_cast<int64_t>(size - size % kXmlFileSize);
    if (at != static_cast<int64_t>(size) && ::truncate(file.RealPath().c_str(), at) != 0) return false;
    return file.Seek(at, MC_FILE_BEGIN) && file.Write(bytes, kXmlFileSize, 1) && file.Close();
}

bool TransferLogHas(const std::vector<SXMLFILE>& records, const SXMLFILE& record) {
    // A linear search over full records, so a file whose size or folder has changed counts as not
    // yet applied.
    return std::find(records.begin(), records.end(), record) != records.end();
}

bool ParseFilePatchList(const std::string& xml, std::vector<FilePatchEntry>& entries, std::string& error) {
    entries.clear();
    error.clear();
    TiXmlDocument doc;
    ParseXmlText(doc, xml, TIXML_ENCODING_LEGACY);
    if (doc.Error()) {
        error = std::string("not a readable XML document: ") + doc.ErrorDesc();
        return false;
    }
    const TiXmlElement* files = doc.FirstChildElement("files");
    if (!files) {
        error = "no \"files\" element";
        return false;
    }
    std::vector<FilePatchEntry> out;
    std::set<std::string> seen;
    for (const TiXmlElement* e = files->FirstChildElement("file"); e; e = e->NextSiblingElement("file")) {
        int version = 0;
        const char* path = e->Attribute("path");
        // The version must be present and readable as an integer; one bad element rejects the
        // whole list.
        if (!path || e->QueryIntAttribute("version", &version) != TIXML_SUCCESS) {
            error = "a \"file\" element lacks its path or version";
            return false;
        }
        // A leading separator is refused here, unlike in a record's folder, where HasSafeNames
        // requires one.
        if (!MCPath::IsSafeRelativeName(path) || path[0] == '\\' || path[0] == '/') {
            error = std::string("path outside the base folder: ") + path;
            return false;
        }
        // Paths are compared exactly, so two spellings that differ in case are two entries.
        if (!seen.insert(path).second) continue;  // only the first element of a path counts
        out.push_back(FilePatchEntry{path, version});
    }
    // Reached only when every element has passed. A "files" element without children gives an
    // empty list and success.
    entries = std::move(out);
    return true;
}

bool LoadFilePatchList(const std::string& path, std::vector<FilePatchEntry>& entries, std::string& error) {
    entries.clear();
    MCFile file;
    uint64_t size = 0;
    if (!file.OpenReadable(path) || !file.GetSize64(size)) {
        error = "cannot open " + path;
        return false;
    }
    // The limit is 64 MiB, or 67108864 bytes, which also keeps the size within the 32-bit count
    // passed to Read.
    if (size > (64u << 20)) {
        error = "list too large: " + path;
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    uint32_t done = 0;
    if (size && (!file.Read(text.data(), 1, static_cast<uint32_t>(size), &done) || done != size)) {
        error = "cannot read " + path;
        return false;
    }
    return ParseFilePatchList(text, entries, error);
}

bool SaveFilePatchList(const std::string& path, const std::vector<FilePatchEntry>& entries) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* files = new TiXmlElement("files");
    // The document takes ownership of the linked elements and deletes them itself, so nothing is
    // freed here. The pointer stays valid for adding children.
    doc.LinkEndChild(files);
    for (const FilePatchEntry& entry : entries) {
        auto* e = new TiXmlElement("file");
        e->SetAttribute("version", entry.version);
        e->SetAttribute("path", entry.path.c_str());
        files->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const std::string text = printer.Str();
    MCFile file;
    return file.OpenWritable(path, false) && file.Write(text.data(), static_cast<uint32_t>(text.size()), 1) &&
           file.Close();
}

}  // namespace patchfmt
