#pragma once
// The one way the tables read their files. Table files and region grid files are opened here, by
// their game path (backslashes, any case); the packed file system takes over behind Open when it
// exists. A file can also be opened on bytes already in memory (archive entries, fuzzing).
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CTableFile {
public:
    CTableFile() = default;
    ~CTableFile() { Close(); }
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;

    // Opens a file for binary reading; false when it cannot be opened.
    bool Open(const std::string& path);
    // Reads from a caller's buffer, which must outlive the reads.
    void OpenMemory(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return m_file != nullptr || m_memory != nullptr; }

    // Reads up to n bytes and returns how many came; fewer than n sets the end-of-file indicator.
    size_t Read(void* buffer, size_t n);
    // Moves the read position to an absolute offset; clears the end-of-file indicator.
    bool Seek(int64_t offset);
    // The end-of-file indicator: set once a read met the end.
    bool AtEnd() const { return m_eof; }
    // Size in bytes, -1 when unknown.
    int64_t Size();

private:
    // Reads the whole file through the packed file system into m_owned; false when it cannot.
    bool OpenPacked(const std::string& path);

    FILE* m_file = nullptr;
    std::vector<uint8_t> m_owned;  // bytes of a file read through the packed file system
    const uint8_t* m_memory = nullptr;
    size_t m_memorySize = 0;
    size_t m_memoryPos = 0;
    bool m_eof = false;
};

// True when a file of that game path can be opened for reading.
bool TablesFileExists(const std::string& path);

// The translators' folder: the content setting "TRANSMODEDIR" when "TRANSMODE" is non-zero, else empty.
std::string TablesTranslatorsDir();

// A relative path that stays inside the folder it is joined to (plat::IsContainedRelativePath).
using plat::IsContainedRelativePath;
// The file name of a path: the text after its last backslash or slash (the whole path without one).
std::string TableFileNameOf(const std::string& path);
