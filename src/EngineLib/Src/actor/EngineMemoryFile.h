#pragma once
// A whole engine file in memory, read at once (normally through the packed file system into a
// pooled buffer) and parsed with checked reads. A failed check is reported as an engine error and
// the read answers false. Engine strings are an int32 length followed by that many bytes.
#include "EngineLib/Src/actor/NuvorBufferPool.h"

#include <cstdint>
#include <cstdio>
#include <string>

class EngineMemoryFile {
public:
    EngineMemoryFile();
    virtual ~EngineMemoryFile();
    EngineMemoryFile(const EngineMemoryFile&) = delete;
    EngineMemoryFile& operator=(const EngineMemoryFile&) = delete;

    bool Open(const char* path, bool fromDisk = false);
    // A copy of bytes already in memory, read as the file named name would be; false when empty.
    bool OpenBytes(const char* name, const uint8_t* data, int32_t size);
    bool Read(void* destination, int32_t count);
    bool ReadInt(int32_t* value);
    bool ReadUInt(uint32_t* value);
    bool ReadFloat(float* value);
    bool ReadByte(uint8_t* value);
    bool ReadVector3(float* value);
    bool ReadString(char* buffer, int32_t capacity, int32_t* needed);
    bool ReadStdString(std::string& text);
    void Close();
    // True when the read position is at or beyond the data's end.
    bool IsAtEnd() const { return m_ReadPos >= m_BufSize; }
    int32_t BytesLeft() const { return m_BufSize - m_ReadPos; }

    // The bytes being read (disk buffer or pooled buffer), or null.
    const uint8_t* Data() const;

    PooledBuffer* m_Buf = nullptr;
    int32_t m_BufSize = 0;
    int32_t m_ReadPos = 0;
    std::string m_Name;

private:
    bool DiskMode() const { return m_DiskBuffer != nullptr; }
    bool OpenFromDisk(const char* path);
    void Report(const char* message) const;
    // Whether a typed read into target may go on; reports what is missing.
    bool ReadyFor(const void* target, const char* nullText) const;
    bool Read4(uint8_t* bytes);

    FILE* m_DiskFile = nullptr;
    uint8_t* m_DiskBuffer = nullptr;
};
