// Feeds arbitrary bytes to the guild mark reader, which takes only a 16 x 16 uncompressed 32-bit
// Targa: whatever it accepts must be exactly that picture.
#include "platform/gfx/TextureFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::ImageData image;
    if (gfx::ReadMarkTarga(data, size, 16, image)) {
        if (image.width != 16 || image.height != 16 || image.levels.size() != 1 || image.levels[0].size() != 16 * 16 * 4)
            __builtin_trap();
    }
    return 0;
}
