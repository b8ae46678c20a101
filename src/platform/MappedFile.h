#pragma once
// Random-access reads and read-only memory mappings of existing files, in place of the original's
// file handles with file pointers and its file-mapping objects. Paths go through ResolvePath.
// Failures set the thread's last error (SystemError.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace plat {

// A file opened for reading at explicit offsets. Reads at offsets share no file pointer, so
// several threads may read one file at once.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile() { Close(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Open(const std::string& gamePath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Bytes of the file now, or -1.
    int64_t Size() const;
    // Bytes read (may be fewer than count at the end of the file), or -1 on an error. Inline: after
    // the system call the processor no longer predicts returns, and each level of calls between the
    // read and its user costs a missed guess.
    int64_t ReadAt(uint64_t offset, void* buffer, size_t count) const {
        if (m_fd >= 0) {
            const ssize_t got = ::pread(m_fd, buffer, count, static_cast<off_t>(offset));
            if (got >= 0) return got;
        }
        return ReadAtAgain(offset, buffer, count);
    }
    int Descriptor() const { return m_fd; }

private:
    // A read that failed or was interrupted: tried again when interrupted, else reported.
    int64_t ReadAtAgain(uint64_t offset, void* buffer, size_t count) const;
    int m_fd = -1;
};

// A positioned read from a file opened as a stream: up to count bytes at offset, fewer only at the
// end, straight into the buffer; the stream's position and buffer are left alone. Bytes read, or -1.
int64_t ReadFileAt(FILE* file, uint64_t offset, void* buffer, size_t count);

// A read-only mapping of a whole file.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping() { Unmap(); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the file's current length. An empty file maps to no bytes and succeeds.
    bool Map(const ReadOnlyFile& file);
    void Unmap();
    bool IsMapped() const { return m_mapped; }
    const uint8_t* Data() const { return m_data; }
    uint64_t Length() const { return m_length; }

private:
    const uint8_t* m_data = nullptr;
    uint64_t m_length = 0;
    bool m_mapped = false;
};

// A read-write mapping of a whole existing file: changes to Data() reach the file when it is
// unmapped (the original's OpenFile, CreateFileMapping and MapViewOfFile for writing).
class WritableFileMapping {
public:
    WritableFileMapping() = default;
    ~WritableFileMapping() { Close(); }
    WritableFileMapping(const WritableFileMapping&) = delete;
    WritableFileMapping& operator=(const WritableFileMapping&) = delete;

    // Opens the file for reading and writing; false when it cannot be opened.
    bool Open(const std::string& gamePath);
    // Maps its whole length; false for an empty file or a failed mapping.
    bool Map();
    void Close();
    uint8_t* Data() const { return m_data; }
    uint64_t Length() const { return m_length; }

private:
    int m_fd = -1;
    uint8_t* m_data = nullptr;
    uint64_t m_length = 0;
};

// Copies out of a mapping. A page that cannot be read (the file shrank under the mapping or the
// disk failed) makes the copy fail instead of ending the process.
bool GuardedCopy(void* destination, const void* source, size_t count);

}  // namespace plat
