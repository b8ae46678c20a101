#pragma once
// Writes pictures read back from the device to image files: JPEG through libjpeg-turbo, BMP as an
// uncompressed 24-bit bottom-up bitmap. Pixels are 0xAARRGGBB, top row first; alpha is dropped.
#include <cstdint>
#include <string>

namespace gfx {

// False (and no complete file) when the size is empty, the pixel count does not match or the file
// cannot be written.
bool WriteJpegFile(const std::string& path, const uint32_t* pixels, int width, int height, int quality);
bool WriteBmpFile(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace gfx
