/*
 * Collects files in memory and lays them out as a pair of files: the contents back to back behind
 * a header, and a directory with one fixed-size entry per file in the order added. Both headers
 * carry the same m_pairing value. Build fills two buffers and Write puts them on disk, deriving
 * the directory's path from the data path.
 */
#include "app/base/TamArchiveWriter.h"

#include "app/base/TamFormat.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"

#include <algorithm>
#include <cstring>

namespace {

// Stores the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. The
// buffer must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool TamArchiveWriter::AddFile(const std::string& name, std::vector<uint8_t> bytes) {
    const std::string lower = tam::LowerCase(name);
    // The name must be shorter than its field, so that at least one zero byte follows it in the
    // directory entry.
    if (lower.empty() || lower.size() >= tam::kNameSize || lower.find('\0') != std::string::npos) return false;
    for (const File& f : m_files) {
        // Only live entries block a name, so a file can be added again beside its deleted
        // predecessor. The comparison is on lower case: "A.txt" and "a.txt" clash.
        if (!f.deleted && f.name == lower) return false;
    }
    m_files.push_back(File{lower, std::move(bytes), false, 0});
    return true;
}

bool TamArchiveWriter::AddDeletedFile(const std::string& name, std::vector<uint8_t> bytes) {
    const std::string lower = tam::LowerCase(name);
    if (lower.empty() || lower.size() >= tam::kNameSize) return false;
    // No duplicate check: several deleted entries may share a name, with each other or with a live
    // file.
    m_files.push_back(File{lower, std::move(bytes), true, 0});
    return true;
}

// Stops at the first failure; files added before it stay in the writer.
bool TamArchiveWriter::AddFolder(const std::string& realFolder, std::string* error) {
    std::vector<std::string> relative;
    if (!plat::ListFilesRecursive(realFolder, relative)) {
        SetError(error, "cannot list folder " + realFolder);
        return false;
    }
    for (const std::string& rel : relative) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(realFolder + "/" + rel, bytes)) {
            SetError(error, "cannot read " + realFolder + "/" + rel);
            return false;
        }
        std::string name = rel;
        // Archive names use backslashes: "ui/a.txt" is stored as "ui\a.txt".
        std::replace(name.begin(), name.end(), '/', '\\');
        if (!AddFile(name, std::move(bytes))) {
            SetError(error, "cannot add " + rel + " (name longer than 127 bytes or twice in the archive)");
            return false;
        }
    }
    return true;
}

int32_t TamArchiveWriter::DeletedBytes() const {
    uint64_t total = 0;
    for (const File& f : m_files) {
        if (f.deleted) total += f.bytes.size();
    }
    // The sum is 64-bit and is capped here, so a large total can't turn negative.
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

bool TamArchiveWriter::Build(std::vector<uint8_t>& data, std::vector<uint8_t>& directory, std::string* error) const {
    // Summed in 64 bits so that the limit check sees the true size. Both checks come before the
    // output buffers are touched, so a refused build leaves them as they were.
    uint64_t total = tam::kDataHeaderSize;
    for (const File& f : m_files) total += f.bytes.size();
    if (total > UINT32_MAX || m_files.size() > INT32_MAX / tam::kDirEntrySize) {
        SetError(error, "archive too large for 32-bit offsets");
        return false;
    }
    for (const File& f : m_files) {
        // Keeps a live size from ever equalling 0xFFFFFFFF, the mark for deleted entries.
        if (f.bytes.size() > static_cast<size_t>(INT32_MAX)) {
            SetError(error, f.name + " is too large");
            return false;
        }
    }

    data.assign(static_cast<size_t>(total), 0);
    PutU32(data, 0, tam::kDataMagic);
    PutU32(data, 4, m_pairing);

    // The zero fill also supplies the terminator and padding behind each name.
    directory.assign(tam::kDirHeaderSize + m_files.size() * tam::kDirEntrySize, 0);
    PutU32(directory, 0, tam::kDirMagic);
    PutU32(directory, 4, m_pairing);
    PutU32(directory, 8, static_cast<uint32_t>(m_files.size()));
    PutU32(directory, 12, static_cast<uint32_t>(DeletedBytes()));

    uint32_t offset = tam::kDataHeaderSize;
    for (size_t i = 0; i < m_files.size(); ++i) {
        const File& f = m_files[i];
        if (!f.bytes.empty()) std::memcpy(data.data() + offset, f.bytes.data(), f.bytes.size());
        const size_t at = tam::kDirHeaderSize + i * tam::kDirEntrySize;
        const uint32_t hash = tam::TamHash(f.name);
        // The mask equals hash modulo kBucketCount only while that count is a power of two.
        PutU32(directory, at, hash & (tam::kBucketCount - 1));
        PutU32(directory, at + 4, hash);
        std::memcpy(directory.data() + at + 8, f.name.data(), f.name.size());
        // The entry records its own position in the directory, header included.
        PutU32(directory, at + 136, static_cast<uint32_t>(at));
        PutU32(directory, at + 140, offset);
        // A deleted file's bytes are still written and still move the offset, but its length is
        // replaced by the mark.
        PutU32(directory, at + 144, f.deleted ? 0xFFFFFFFFu : static_cast<uint32_t>(f.bytes.size()));
        PutU32(directory, at + 148, f.patchValue);
        // With files of 10 and 5 bytes, the second starts at kDataHeaderSize + 10.
        offset += static_cast<uint32_t>(f.bytes.size());
    }
    return true;
}

bool TamArchiveWriter::Write(const std::string& realDataPath, std::string* error) const {
    std::vector<uint8_t> data, directory;
    // Both buffers are complete before the disk is touched, so an archive that is too large leaves
    // existing files alone.
    if (!Build(data, directory, error)) return false;
    if (!plat::WriteFileExactly(realDataPath, data)) {
        SetError(error, "cannot write " + realDataPath);
        return false;
    }
    const std::string telPath = tam::DirectoryPathOf(realDataPath);
    if (!plat::WriteFileExactly(telPath, directory)) {
        SetError(error, "cannot write " + telPath);
        return false;
    }
    return true;
}

std::string TamConfigLine(const std::string& key, const std::string& file, const std::string& folder) {
    std::string line = key + " = " + file;
    // An empty folder drops the separator too: "k = f" instead of "k = f : dir".
    if (!folder.empty()) line += " : " + folder;
    return line;
}
