/*
 * Owns one FILE from open to close and moves integers through a byte array by shifts, so the
 * stored order does not depend on the host's. The typed calls rest on the raw byte transfers,
 * which decide success.
 */
#pragma once
// A plain binary file on disk through the C library, for the record-table loaders and tools.
// Values are little-endian with fixed widths.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile() { Close(); }
    // A copy would close the same FILE a second time.
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool OpenRead(const char* path);
    bool OpenWrite(const char* path);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    int32_t GetSize();

    bool ReadString(char* buffer, int32_t capacity, int32_t* needed);
    bool ReadStdString(std::string& text);

    // True only when every byte was transferred.
    bool ReadBytes(void* buffer, size_t count);
    bool WriteBytes(const void* buffer, size_t count);

    // The bytes 2C 01 read as int16_t give 0x2C | 0x01 << 8 = 300. A short read leaves value
    // untouched.
    template <typename T>
    bool ReadValue(T& value) {
        static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
        uint8_t b[sizeof(T)];
        if (!ReadBytes(b, sizeof b)) return false;
        std::make_unsigned_t<T> v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
        value = static_cast<T>(v);
        return true;
    }
    template <typename T>
    bool WriteValue(T value) {
        static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
        uint8_t b[sizeof(T)];
        // The unsigned copy keeps the bit pattern of a negative value: int16_t -2 is stored as FE
        // FF.
        const auto v = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
        return WriteBytes(b, sizeof b);
    }

    FILE* m_File = nullptr;
};
