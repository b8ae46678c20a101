#pragma once
// Packs test fixtures into archives below a temporary data root and writes its "tam.cfg".
#include "app/base/TamArchiveWriter.h"
#include "support/TestKit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class ArchiveSet {
public:
    explicit ArchiveSet(const TempDataRoot& root) : m_root(root) {}

    // A new archive named file in folder (game form, e.g. "pack\\"), listed under key in tam.cfg.
    // Fill the returned writer, then call Write.
    TamArchiveWriter& Add(const std::string& key, const std::string& file, const std::string& folder = "",
                          uint32_t pairingWord = 0x4B41564Cu);
    // A raw line for tam.cfg (comments, odd spacing, broken lines).
    void AddConfigLine(const std::string& line) { m_extraLines.push_back(line); }
    // Writes every archive and tam.cfg; fails the current test on an error.
    void Write() const;

    // The data root as CTamFileSystem takes it (with a trailing separator).
    std::string DataRoot() const { return m_root.Path() + "/"; }
    // Real path of an archive's data file.
    std::string DataFilePath(const std::string& file, const std::string& folder = "") const;

private:
    struct Archive {
        std::string key, file, folder;
        std::unique_ptr<TamArchiveWriter> writer;
    };
    const TempDataRoot& m_root;
    std::vector<Archive> m_archives;
    std::vector<std::string> m_extraLines;
};

}  // namespace kit
