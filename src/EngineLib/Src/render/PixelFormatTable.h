#pragma once
// The engine's numbered pixel formats of lockable textures: name, bytes per pixel and the writer
// that packs one colour into a pixel. Code that edits texture memory texel by texel computes the
// address from the row pitch and the bytes per pixel and writes through WritePixel.
#include <cstdint>

// Packs (r, g, b, a), each 0..255, into the pixel at the address.
using PixelWriter = void (*)(uint8_t* pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

struct PixelFormatEntry {
    int32_t code;
    const char* name;
    int32_t bytesPerPixel;
    bool palette;
    PixelWriter write;  // null for the codes without a writer
};

class PixelFormatTable {
public:
    static constexpr int32_t kCount = 22;
    // The entry of a code; codes outside the table answer the "invalid" entry 0.
    static const PixelFormatEntry& Get(int32_t code);
};

// Writes one pixel of the given format code; a code without a writer leaves the pixel as it was.
void WritePixel(int32_t code, void* pixel, int32_t red, int32_t green, int32_t blue, int32_t alpha);
