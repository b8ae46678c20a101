/*
 * Wraps one C FILE for binary transfers that count as done only when complete. Both opens drop the
 * file held before, reads and writes then move its position, and Close ends the session. Without
 * an open file the transfers answer false and do not touch the null handle.
 */
#include "EngineLib/Src/actor/BinaryFile.h"

#include "platform/FileSystem.h"

bool BinaryFile::OpenRead(const char* path) {
    Close();
    if (!path) return false;
    m_File = plat::OpenFile(path, "rb");
    return m_File != nullptr;
}

bool BinaryFile::OpenWrite(const char* path) {
    Close();
    if (!path) return false;
    m_File = plat::OpenFile(path, "wb");
    return m_File != nullptr;
}

void BinaryFile::Close() {
    if (m_File) std::fclose(m_File);
    m_File = nullptr;
}

// Measures by seeking to the end and puts the position back, so it can be called between reads.
// Zero also stands for no open file or a failed seek, and sizes past INT32_MAX are capped to it.
int32_t BinaryFile::GetSize() {
    if (!m_File) return 0;
    const long here = std::ftell(m_File);
    if (here < 0 || std::fseek(m_File, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(m_File);
    std::fseek(m_File, here, SEEK_SET);
    if (end < 0) return 0;
    return end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

bool BinaryFile::ReadBytes(void* buffer, size_t count) {
    if (!m_File || (!buffer && count)) return false;
    return count == 0 || std::fread(buffer, 1, count, m_File) == count;
}

bool BinaryFile::WriteBytes(const void* buffer, size_t count) {
    if (!m_File || (!buffer && count)) return false;
    return count == 0 || std::fwrite(buffer, 1, count, m_File) == count;
}

// With a null or short buffer it rewinds to the length field, so a caller can learn the size and
// call again: a stored "abc" sets needed to 4 and fails for capacity 3, then succeeds for 4.
bool BinaryFile::ReadString(char* buffer, int32_t capacity, int32_t* needed) {
    int32_t dummy = 0;
    if (!needed) needed = &dummy;
    if (!m_File) {
        *needed = 0;
        return false;
    }
    const long start = std::ftell(m_File);
    int32_t length = 0;
    if (!ReadValue(length)) {
        *needed = 0;
        return false;
    }
    if (length < 0) {
        *needed = length;
        return false;
    }
    // The largest length cannot fit any buffer; its size stays the length itself.
    *needed = length < INT32_MAX ? length + 1 : length;
    if (!buffer || length >= capacity) {
        std::fseek(m_File, start, SEEK_SET);
        return false;
    }
    if (length > 0 && !ReadBytes(buffer, static_cast<size_t>(length))) {
        *needed = 0;
        return false;
    }
    buffer[length] = '\0';
    return true;
}

bool BinaryFile::ReadStdString(std::string& text) {
    char buffer[1024];
    int32_t needed = 0;
    if (!ReadString(buffer, sizeof buffer, &needed)) return false;
    // The text ends at its first zero byte; what follows it in the field is dropped.
    text = buffer;
    return true;
}
