/*
 * Encodes and decodes file fields one at a time, so the layout on disk never depends on struct
 * packing or the host's byte order. The reader moves a single cursor over a span it doesn't own,
 * so the bytes must outlive it; the writer appends to a buffer of its own. Wider types are built
 * on the narrower ones.
 */
#pragma once
// Field-by-field little-endian reads and writes of the navigation formats.
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat::nav {

// Bounded little-endian reads over a byte span: a read past the end answers false and moves nothing.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t Left() const { return m_size - m_pos; }
    bool Skip(size_t n) {
        // Comparing with the bytes left, instead of adding n to the position, means a huge n
        // cannot wrap round.
        if (n > Left()) return false;
        m_pos += n;
        return true;
    }
    // Alignment counts from the start of the span, not from the memory address: position 114 moves
    // to 116, and 116 stays.
    bool AlignTo4() { return Skip(((m_pos + 3) & ~size_t(3)) - m_pos); }
    size_t Position() const { return m_pos; }
    bool Bytes(uint8_t* out, size_t n) {
        if (n > Left()) return false;
        if (n) std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    bool U8(uint8_t& v) {
        if (Left() < 1) return false;
        v = m_data[m_pos++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (Left() < 2) return false;
        v = uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 | uint32_t(m_data[m_pos + 2]) << 16 |
            uint32_t(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u)) return false;
        // The bits are copied unchanged, so NaN and infinity come through and the caller has to
        // test for them.
        std::memcpy(&v, &u, 4);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Little-endian writes into a growing buffer.
class ByteWriter {
public:
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Pad() {
        while (m_out.size() % 4) m_out.push_back(0);
    }
    // A mutable reference, so the caller can extend the buffer or move it out.
    std::vector<uint8_t>& Bytes() { return m_out; }

private:
    std::vector<uint8_t> m_out;
};

}  // namespace plat::nav
