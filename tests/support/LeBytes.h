#pragma once
// Little-endian bytes written field by field, for fixtures taken straight from a format's byte table
// (independent of the reader's own layout code). Fields go at the end, or at an explicit offset, which
// grows the buffer with zeros as needed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kit {

class LeBytes {
public:
    LeBytes() = default;
    explicit LeBytes(size_t size) : m_bytes(size, '\0') {}

    LeBytes& U8(uint8_t v) { return Raw(&v, 1); }
    LeBytes& U16(uint16_t v) { return Int(v, 2); }
    LeBytes& U32(uint32_t v) { return Int(v, 4); }
    LeBytes& U64(uint64_t v) { return Int(v, 8); }
    LeBytes& I8(int8_t v) { return Int(uint8_t(v), 1); }
    LeBytes& I16(int16_t v) { return Int(uint16_t(v), 2); }
    LeBytes& I32(int32_t v) { return Int(uint32_t(v), 4); }
    LeBytes& I64(int64_t v) { return Int(uint64_t(v), 8); }
    LeBytes& F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Int(bits, 4);
    }
    LeBytes& F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Int(bits, 8);
    }
    // A text in a field of `width` bytes: cut to fit, the rest zero.
    LeBytes& Text(const std::string& text, size_t width) {
        std::string field(width, '\0');
        std::memcpy(field.data(), text.data(), text.size() < width ? text.size() : width);
        return Raw(field.data(), width);
    }
    LeBytes& Zeros(size_t count) { return Raw(std::string(count, '\0').data(), count); }
    LeBytes& Bytes(const std::string& bytes) { return Raw(bytes.data(), bytes.size()); }

    // Moves the write position; later fields are written from there (zero-filled when past the end).
    LeBytes& At(size_t offset) {
        if (m_bytes.size() < offset) m_bytes.resize(offset, '\0');
        m_pos = offset;
        return *this;
    }
    size_t Pos() const { return m_pos; }
    size_t Size() const { return m_bytes.size(); }
    const std::string& Str() const { return m_bytes; }
    operator const std::string&() const { return m_bytes; }

private:
    LeBytes& Int(uint64_t v, size_t width) {
        uint8_t b[8];
        for (size_t i = 0; i < width; ++i) b[i] = uint8_t(v >> (8 * i));
        return Raw(b, width);
    }
    LeBytes& Raw(const void* data, size_t n) {
        if (m_bytes.size() < m_pos + n) m_bytes.resize(m_pos + n, '\0');
        std::memcpy(m_bytes.data() + m_pos, data, n);
        m_pos += n;
        return *this;
    }

    std::string m_bytes;
    size_t m_pos = 0;
};

// The little-endian float at a byte offset of a body (the caller checks the size).
inline float F32At(const std::vector<uint8_t>& bytes, size_t at) {
    const uint32_t bits = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                          uint32_t(bytes[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The bytes written so far as a message body.
inline std::vector<uint8_t> BytesOf(const LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

// Little-endian fields read back from a body at byte offsets; a field past the end reads as zero.
class LeView {
public:
    explicit LeView(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Has(size_t at, size_t n) const { return at + n <= m_bytes.size(); }
    uint64_t Uint(size_t at, size_t n) const {
        uint64_t v = 0;
        if (!Has(at, n)) return 0;
        for (size_t i = n; i-- > 0;) v = v << 8 | m_bytes[at + i];
        return v;
    }
    uint8_t U8(size_t at) const { return uint8_t(Uint(at, 1)); }
    uint16_t U16(size_t at) const { return uint16_t(Uint(at, 2)); }
    uint32_t U32(size_t at) const { return uint32_t(Uint(at, 4)); }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    int64_t I64(size_t at) const { return int64_t(Uint(at, 8)); }
    float F32(size_t at) const { return Has(at, 4) ? F32At(m_bytes, at) : 0.0f; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // A NUL-ended text in a field of width bytes.
    std::string Text(size_t at, size_t width) const {
        std::string out;
        for (size_t i = 0; i < width && Has(at + i, 1) && m_bytes[at + i]; ++i) out.push_back(char(m_bytes[at + i]));
        return out;
    }

private:
    const std::vector<uint8_t>& m_bytes;
};

}  // namespace kit
