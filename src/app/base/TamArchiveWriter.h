#pragma once
// Builds pack archives in the format CTamFileSystem reads: a data file, its ".tel" directory and
// the "tam.cfg" lines that name them. Used by the packing tool and by tests.
#include <cstdint>
#include <string>
#include <vector>

class TamArchiveWriter {
public:
    struct File {
        std::string name;  // path inside the archive, backslashes between folders
        std::vector<uint8_t> bytes;
        bool deleted = false;  // written as a record of size -1 whose bytes stay in the data file
        uint32_t patchValue = 0;
    };

    explicit TamArchiveWriter(uint32_t pairingWord = 0x4B41564Cu) : m_pairing(pairingWord) {}

    // Names are lower-cased; false when a name is empty or does not fit the 128-byte record
    // (127 bytes and the terminator), or when it is already in the archive.
    bool AddFile(const std::string& name, std::vector<uint8_t> bytes);
    bool AddFile(const std::string& name, const std::string& bytes) {
        return AddFile(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    bool AddDeletedFile(const std::string& name, std::vector<uint8_t> bytes);
    // Every file below a real folder, named by its path relative to it with backslashes.
    bool AddFolder(const std::string& realFolder, std::string* error = nullptr);

    const std::vector<File>& Files() const { return m_files; }
    // Total bytes of the deleted files, stored in the directory header.
    int32_t DeletedBytes() const;

    // The two files' bytes. False when the data would not fit 32-bit offsets.
    bool Build(std::vector<uint8_t>& data, std::vector<uint8_t>& directory, std::string* error = nullptr) const;
    // Writes realDataPath and the ".tel" beside it.
    bool Write(const std::string& realDataPath, std::string* error = nullptr) const;

private:
    uint32_t m_pairing;
    std::vector<File> m_files;
};

// One "tam.cfg" line: KEY = FILE : FOLDER (the folder part left out when empty).
std::string TamConfigLine(const std::string& key, const std::string& file, const std::string& folder);
