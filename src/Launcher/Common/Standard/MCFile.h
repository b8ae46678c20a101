#pragma once
// The patch engine's file handle and its path and file functions. Paths may be written with "\\"
// or "/" and in any case: they are resolved case-insensitively below the real file system, and
// what is written lands where the path says (the patcher writes into the installation itself).
#include <cstdint>
#include <string>

// Seek origins, as the engine passes them.
enum : uint32_t { MC_FILE_BEGIN = 0, MC_FILE_CURRENT = 1, MC_FILE_END = 2 };

// FILETIME: 100-nanosecond ticks since 1601-01-01 (UTC).
uint64_t UnixNanosecondsToFileTime(int64_t seconds, int64_t nanoseconds);
// Seconds and nanoseconds since 1970 of a FILETIME.
void FileTimeToUnix(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds);

class MCFile {
public:
    MCFile() = default;
    ~MCFile() { Close(); }
    MCFile(const MCFile&) = delete;
    MCFile& operator=(const MCFile&) = delete;

    // Existing regular file, for reading.
    bool OpenReadable(const std::string& path);
    // Creates the path's folder chain; keep opens or creates without truncating, else the file is
    // created or emptied.
    bool OpenWritable(const std::string& path, bool keep);
    // size × count bytes; the end of the file is not an error (done tells how many came).
    bool Read(void* buffer, uint32_t size, uint32_t count, uint32_t* done = nullptr);
    bool Write(const void* buffer, uint32_t size, uint32_t count);
    bool Seek(int64_t distance, uint32_t origin);
    // The file's size, low 32 bits.
    bool GetSize(uint32_t& size);
    bool GetSize64(uint64_t& size);
    // Sets the last-write time (FILETIME), keeping the access time.
    bool SetLastWriteTime(uint64_t fileTime);
    bool Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool IsWritable() const { return m_writable; }
    // The real path the file was opened at.
    const std::string& RealPath() const { return m_realPath; }

private:
    int m_fd = -1;
    bool m_writable = false;
    std::string m_realPath;
};

namespace MCPath {

// The real path of a game path: "\\" or "/" separators, any case.
std::string Real(const std::string& path);
// The running program's folder (the game folder) without a trailing separator; convert 0 writes
// it with "\\", 1 with "/".
void GetProgramFolder(std::string& out, int convert);
// False when the file cannot be opened for reading.
bool GetFileSizeByPath(const std::string& path, uint32_t& size);
bool FileExists(const std::string& path);
// Makes the file writable, then deletes it.
void DeleteFileForced(const std::string& path);
// Recursive: every missing folder of the chain; not recursive: the last one only.
bool CreateFolderChain(const std::string& path, bool recursive);
// Moves source over target (an existing target is removed first), creating target's folders.
bool MoveReplace(const std::string& source, const std::string& target);
// The folder part of a path (up to its last "\\" or "/"), "" when there is none.
std::string FolderOf(const std::string& path);
// A relative name from a list or package that stays below the folder it is joined to: not empty,
// not absolute, no drive, no ".." part, no NUL (a leading separator is allowed and ignored).
bool IsSafeRelativeName(const std::string& name);
// MD5 of the whole file as 32 lower-case hexadecimal digits; false when it cannot be read.
bool ComputeFileMd5(const std::string& path, std::string& hex);

}  // namespace MCPath
