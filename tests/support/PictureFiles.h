#pragma once
// Pictures the tests keep: the binary PPM the client's window-picture tool writes, read back, and
// PNG files written for the docs (docs/windows).
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
};

// A P6 file of 8-bit channels; false for anything else or a short file.
bool ReadPpm(const std::string& path, Picture& picture);
// An 8-bit RGB PNG; false when it could not be packed or written.
bool WritePng(const std::string& path, const Picture& picture);

}  // namespace kit
