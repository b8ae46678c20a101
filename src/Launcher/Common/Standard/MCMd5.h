#pragma once
// MD5 (RFC 1321), for the digests that the manual package list carries.
#include <cstddef>
#include <cstdint>
#include <string>

class MCMd5 {
public:
    MCMd5();
    void Update(const void* data, size_t length);
    // The 16 digest bytes; the object is spent afterwards.
    void Final(uint8_t digest[16]);
    // The digest as 32 lower-case hexadecimal digits.
    std::string FinalHex();

private:
    void Block(const uint8_t* block);

    uint32_t m_state[4];
    uint64_t m_length = 0;
    uint8_t m_buffer[64];
    size_t m_used = 0;
};
