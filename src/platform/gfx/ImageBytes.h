#pragma once
// Small readers shared by the image file formats.
#include <cstdint>
#include <string>

namespace gfx::imagebytes {

inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Records why a file was refused; always false.
inline bool Fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

// A channel of BITS bits widened to 8 bits.
inline uint32_t Expand8(uint32_t value, uint32_t bits) {
    if (bits == 0) return 0;
    if (bits >= 8) return value >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (value * 255u + max / 2) / max;
}

}  // namespace gfx::imagebytes
