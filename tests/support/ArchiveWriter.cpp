/*
 * Collects archive writers, then packs each to its data file and lists them in "tam.cfg" in the
 * order they were added, raw lines last. Fill the writers that Add returns before calling Write.
 */
#include "support/ArchiveWriter.h"

#include <gtest/gtest.h>

namespace kit {

TamArchiveWriter& ArchiveSet::Add(const std::string& key, const std::string& file, const std::string& folder,
                                  uint32_t pairingWord) {
    m_archives.push_back(Archive{key, file, folder, std::make_unique<TamArchiveWriter>(pairingWord)});
    // The reference outlives later Adds: a growing vector moves the unique_ptr, not the writer it
    // owns.
    return *m_archives.back().writer;
}

std::string ArchiveSet::DataFilePath(const std::string& file, const std::string& folder) const {
    std::string real = folder + file;
    for (char& c : real) {
        if (c == '\\') c = '/';
    }
    return m_root.Path() + "/" + real;
}

void ArchiveSet::Write() const {
    std::string config;
    for (const Archive& a : m_archives) {
        std::string error;
        EXPECT_TRUE(a.writer->Write(DataFilePath(a.file, a.folder), &error)) << error;
        config += TamConfigLine(a.key, a.file, a.folder) + "\n";
    }
    for (const std::string& line : m_extraLines) config += line + "\n";
    m_root.WriteFile("tam.cfg", config);
}

}  // namespace kit
