/*
 * Loads a file completely into one of two buffers and then serves bounds-checked reads from a
 * moving position. Packed files land in a pooled buffer; disk files and byte copies land in an
 * array of their own, and its presence is what DiskMode tests. The typed reads go through Read,
 * which alone advances over data, so its range check covers them too. The mode also decides how
 * loudly a bad call fails: pooled files report through NuvorException, while disk-mode reads
 * mostly just answer false.
 */
#include "EngineLib/Src/actor/EngineMemoryFile.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"

#include <cstdarg>
#include <cstring>
#include <new>

namespace {

const char* const kEngineMemoryFileSource = "EngineLib\\Src\\actor\\EngineMemoryFile.cpp";

// Text past 2047 characters is cut off, since vsnprintf keeps room for the terminator.
std::string Format(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Works without a pool too: the buffer is then allocated directly. GiveBack makes the same choice
// by asking for the pool again when the buffer is returned.
PooledBuffer* Borrow(uint32_t size) {
    if (NuvorBufferPool* pool = NuvorBufferPool::GetInstance()) return pool->Get(size);
    return NuvorBufferPool::Allocate(size);
}

void GiveBack(PooledBuffer* buffer) {
    if (!buffer) return;
    if (NuvorBufferPool* pool = NuvorBufferPool::GetInstance()) {
        pool->Release(buffer);
    } else {
        NuvorBufferPool::Free(buffer);
    }
}

}  // namespace

EngineMemoryFile::EngineMemoryFile() = default;

EngineMemoryFile::~EngineMemoryFile() { Close(); }

void EngineMemoryFile::Report(const char* message) const {
    NuvorException(4, std::string(message) + " : " + m_Name, "Invalid File", kEngineMemoryFileSource, 722);
}

// Lets the typed reads name their own missing argument before Read sees it. In disk mode only the
// target is checked, because DiskMode already proves there is a buffer.
bool EngineMemoryFile::ReadyFor(const void* target, const char* nullText) const {
    // A disk-mode file fails quietly; a pooled one reports what is missing.
    if (DiskMode()) return target != nullptr;
    if (!m_Buf) {
        Report("m_Buf is null");
        return false;
    }
    if (!target) {
        Report(nullText);
        return false;
    }
    return true;
}

const uint8_t* EngineMemoryFile::Data() const {
    if (m_DiskBuffer) return m_DiskBuffer;
    return m_Buf ? m_Buf->data : nullptr;
}

// Can be called repeatedly, as each pointer is cleared once released. m_Name is kept, so a later
// read on the closed file can still say which file it was.
void EngineMemoryFile::Close() {
    if (m_DiskFile) std::fclose(m_DiskFile);
    m_DiskFile = nullptr;
    delete[] m_DiskBuffer;
    m_DiskBuffer = nullptr;
    GiveBack(m_Buf);
    m_Buf = nullptr;
    m_ReadPos = 0;
    m_BufSize = 0;
}

// The bytes must not come from this object's own buffer, since Close frees that before the copy is
// made. Success leaves the file in disk mode, with its quiet failures.
bool EngineMemoryFile::OpenBytes(const char* name, const uint8_t* data, int32_t size) {
    Close();
    m_Name = name ? name : "";
    if (!data || size <= 0) return false;
    m_DiskBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
    if (!m_DiskBuffer) return false;
    std::memcpy(m_DiskBuffer, data, static_cast<size_t>(size));
    m_BufSize = size;
    m_ReadPos = 0;
    return true;
}

bool EngineMemoryFile::OpenFromDisk(const char* path) {
    Close();
    m_Name = path;
    m_DiskFile = plat::OpenFile(path, "rb");
    if (!m_DiskFile) return false;
    // Stays -1 when the seek fails, so the range check below rejects that case together with empty
    // files and those too large for an int32 position.
    long length = -1;
    if (std::fseek(m_DiskFile, 0, SEEK_END) == 0) length = std::ftell(m_DiskFile);
    std::fseek(m_DiskFile, 0, SEEK_SET);
    if (length <= 0 || length > INT32_MAX) return false;
    m_DiskBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
    if (!m_DiskBuffer) {
        Close();
        return false;
    }
    m_BufSize = static_cast<int32_t>(length);
    m_ReadPos = 0;
    if (std::fread(m_DiskBuffer, 1, static_cast<size_t>(length), m_DiskFile) != static_cast<size_t>(length)) {
        Close();
        return false;
    }
    std::fclose(m_DiskFile);
    m_DiskFile = nullptr;
    return true;
}

bool EngineMemoryFile::Open(const char* path, bool fromDisk) {
    if (!path) return false;
    CTamFileSystem* fs = CTamFileSystem::GetInstance();
    // Without the packed file system every file comes from the disk.
    if (fromDisk || !fs) return OpenFromDisk(path);

    // Whatever an earlier open left (a disk buffer would otherwise still be the one read) goes first.
    Close();
    m_Name = path;
    // Cleared first so that the code reported below cannot be left over from an earlier, unrelated
    // call.
    plat::SetLastError(0);

    TamFileHandle* handle = fs->Open(path);
    if (!handle) {
        NuvorException(9, Format("%s File open Failed %d errorcode \n", path, static_cast<int>(plat::GetLastError())),
                       "file Load!", kEngineMemoryFileSource, 612);
        return false;
    }
    const int32_t size = fs->GetSize(handle);
    if (size <= 0) {
        NuvorException(9, Format("%s File size 0 %d errorcode \n", path, static_cast<int>(plat::GetLastError())),
                       "file size!", kEngineMemoryFileSource, 636);
        fs->Close(handle);
        return false;
    }
    m_Buf = Borrow(static_cast<uint32_t>(size));
    if (!m_Buf) {
        NuvorException(9, Format("%s File Read Failed %d errcode \n", path, static_cast<int>(plat::kErrorNotEnoughMemory)),
                       "file read!", kEngineMemoryFileSource, 678);
        fs->Close(handle);
        return false;
    }
    // Set before the read and taken back if it fails, so that a file without a buffer has size 0
    // and IsAtEnd holds.
    m_BufSize = size;
    if (!fs->Read(handle, m_Buf->data, size)) {
        GiveBack(m_Buf);
        m_Buf = nullptr;
        m_BufSize = 0;
        NuvorException(9, Format("%s File Read Failed %d errcode \n", path, static_cast<int>(plat::GetLastError())),
                       "file read!", kEngineMemoryFileSource, 678);
        fs->Close(handle);
        return false;
    }
    if (!fs->Close(handle)) {
        NuvorException(9, Format("%s File close Failed %d errcode \n", path, static_cast<int>(plat::GetLastError())),
                       "file close!", kEngineMemoryFileSource, 690);
        return false;
    }
    return true;
}

// Copies count bytes or none: the position moves only after the checks pass. The modes differ on a
// count of zero, which succeeds in disk mode but is reported as an error for a pooled file.
bool EngineMemoryFile::Read(void* destination, int32_t count) {
    if (DiskMode()) {
        if (count < 0 || (!destination && count > 0)) return false;
        // The sum is made in 64 bits: position 2147483000 plus count 1000 would overflow an int32
        // and could slip under m_BufSize.
        if (static_cast<int64_t>(m_ReadPos) + count > m_BufSize) return false;
        if (count) std::memcpy(destination, m_DiskBuffer + m_ReadPos, static_cast<size_t>(count));
        m_ReadPos += count;
        return true;
    }
    if (!m_Buf) {
        Report("m_Buf is null");
        return false;
    }
    if (!destination) {
        Report("b is null");
        return false;
    }
    if (count <= 0) {
        NuvorException(4, Format("%s is 0 Byte to Read!", m_Name.c_str()), "Byte To Read(BytesToRead<=0)", kEngineMemoryFileSource, 239);
        return false;
    }
    if (static_cast<int64_t>(m_ReadPos) + count > m_BufSize) {
        NuvorException(4,
                       Format("%s is invalid file! m_ReadPos(%d) ==>m_ReadPos(%d) , ByteToRead(%d)", m_Name.c_str(),
                              m_ReadPos, static_cast<int32_t>(static_cast<int64_t>(m_ReadPos) + count), count),
                       "Byte To Read (m_ReadPos+BytesToRead>m_BufSize)", kEngineMemoryFileSource, 257);
        return false;
    }
    std::memcpy(destination, m_Buf->data + m_ReadPos, static_cast<size_t>(count));
    m_ReadPos += count;
    return true;
}

bool EngineMemoryFile::Read4(uint8_t* bytes) { return Read(bytes, 4); }

namespace {
// Little-endian whatever the host: 01 02 00 00 gives 1 + 2 * 256 = 513. The casts come before the
// shifts because a byte promotes to signed int, which 0xFF << 24 would overflow.
uint32_t Le32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

bool EngineMemoryFile::ReadInt(int32_t* value) {
    if (!ReadyFor(value, "pi is null")) return false;
    uint8_t b[4];
    if (!Read4(b)) return false;
    *value = static_cast<int32_t>(Le32(b));
    return true;
}

bool EngineMemoryFile::ReadUInt(uint32_t* value) {
    if (!ReadyFor(value, "pu is null")) return false;
    uint8_t b[4];
    if (!Read4(b)) return false;
    *value = Le32(b);
    return true;
}

bool EngineMemoryFile::ReadFloat(float* value) {
    if (!ReadyFor(value, "pf is null")) return false;
    uint8_t b[4];
    if (!Read4(b)) return false;
    const uint32_t bits = Le32(b);
    // Copying the bits avoids an aliasing cast: 00 00 80 3F becomes 0x3F800000, which is 1.0f.
    std::memcpy(value, &bits, 4);
    return true;
}

bool EngineMemoryFile::ReadByte(uint8_t* value) {
    if (!ReadyFor(value, "pi is null")) return false;
    return Read(value, 1);
}

// Not all or nothing: with 10 bytes left the first two floats are stored and the position moves by
// 8 before the third fails.
bool EngineMemoryFile::ReadVector3(float* value) {
    if (!ReadyFor(value, "s is null")) return false;
    for (int i = 0; i < 3; ++i) {
        if (!ReadFloat(value + i)) return false;
    }
    return true;
}

// Unlike BinaryFile, a null buffer is refused, so the size cannot be asked for that way. After a
// false answer needed tells the cases apart: 0 for data that ends early, the negative length
// itself, or the size required with its terminator. A stored "abc" needs 4, so capacity 4 passes
// and 3 overflows.
bool EngineMemoryFile::ReadString(char* buffer, int32_t capacity, int32_t* needed) {
    const bool disk = DiskMode();
    if (disk) {
        if (!buffer || capacity <= 0 || !needed) return false;
    } else {
        // Every missing piece is reported; reading on without them would write through null.
        bool bad = false;
        if (!m_Buf) {
            Report("m_Buf is null");
            bad = true;
        }
        if (!buffer) {
            Report("s is null");
            bad = true;
        }
        if (capacity <= 0) {
            Report("cb is invalid");
            bad = true;
        }
        if (!needed) {
            Report("pRequired is null");
            bad = true;
        }
        if (bad) return false;
    }
    const int32_t start = m_ReadPos;
    int32_t length = 0;
    if (!ReadInt(&length)) {
        *needed = 0;
        Report("size is invalid");
        return false;
    }
    if (length < 0) {
        *needed = length;
        Report("size is negative");
        return false;
    }
    // The largest length cannot fit any buffer; its size stays the length itself.
    *needed = length < INT32_MAX ? length + 1 : length;
    if (length >= capacity) {
        // A pooled file goes back to the length field, so the same string can be read again with a
        // larger buffer; in disk mode the position stays after the length.
        if (!disk) m_ReadPos = start;
        Report("buffer overflow");
        return false;
    }
    if (length > 0 && !Read(buffer, length)) {
        *needed = 0;
        Report("read buffer overflow");
        return false;
    }
    buffer[length] = '\0';
    return true;
}

// Holds strings of up to 1023 bytes; a longer one fails as a buffer overflow and leaves text
// unchanged.
bool EngineMemoryFile::ReadStdString(std::string& text) {
    char buffer[1024];
    int32_t needed = 0;
    if (!ReadString(buffer, sizeof buffer, &needed)) return false;
    // The text ends at its first zero byte; what follows it in the field is dropped.
    text = buffer;
    return true;
}
