#pragma once
// The one way the tables read their files. Table files and region grid files are opened here, by
// their game path (backslashes, any case); the packed file system takes over behind Open when it
// exists, and reads go to it as they come. ReadAt is a positioned read of exactly the bytes asked
// for, from an archive and from the disk alike (region grids read their sub-blocks so). A file can
// also be opened on bytes already in memory (fuzzing, tests).
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TamFileHandle;

class CTableFile {
public:
    CTableFile() = default;
    ~CTableFile() { Close(); }
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;

    // Opens a file for binary reading; false when it cannot be opened. randomAccess: the reader
    // seeks to small pieces (region grid sub-blocks), so a plain file is read without read-ahead.
    bool Open(const std::string& path, bool randomAccess = false);
    // Reads from a caller's buffer, which must outlive the reads.
    void OpenMemory(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return m_file != nullptr || m_memory != nullptr || m_packed != nullptr; }

    // Reads up to n bytes and returns how many came; fewer than n sets the end-of-file indicator.
    size_t Read(void* buffer, size_t n);
    // Reads up to n bytes at an absolute offset without moving the read position or touching the
    // end-of-file indicator; how many came, 0 past the end or on an error.
    size_t ReadAt(int64_t offset, void* buffer, size_t n);
    // Moves the read position to an absolute offset; clears the end-of-file indicator.
    bool Seek(int64_t offset);
    // Bytes from the read position to the end, -1 when unknown.
    int64_t Remaining();
    // The end-of-file indicator: set once a read met the end.
    bool AtEnd() const { return m_eof; }
    // Size in bytes, -1 when unknown.
    int64_t Size();

    // Bytes fetched from files (plain or packed) by every CTableFile of the process so far.
    static uint64_t BytesFetched();

private:
    bool OpenPacked(const std::string& path);

    FILE* m_file = nullptr;
    TamFileHandle* m_packed = nullptr;  // a file opened through the packed file system
    int64_t m_packedSize = 0;
    int64_t m_packedPos = 0;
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
