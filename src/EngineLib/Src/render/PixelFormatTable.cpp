/*
 * Maps a numeric pixel format code to a table row and packs one colour into the byte layout that
 * row stands for. WritePixel fetches the row through PixelFormatTable::Get and, if the row has a
 * packer, calls it with each channel cut to 0..255. The packers share one signature and store
 * single bytes, so the result depends neither on the host's byte order nor on the pixel's
 * alignment.
 */
#include "EngineLib/Src/render/PixelFormatTable.h"

namespace {

// Low byte first, so 0xF800 is stored as 00 F8.
void Store16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Store3(uint8_t* p, uint32_t b0, uint32_t b1, uint32_t b2) {
    p[0] = uint8_t(b0);
    p[1] = uint8_t(b1);
    p[2] = uint8_t(b2);
}

// The brightest channel becomes the grey level, without weighting: (10, 200, 30) gives 200.
void Gray8(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    uint32_t m = r > g ? r : g;
    p[0] = uint8_t(m > b ? m : b);
}
void Rgb555(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    Store16(p, (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}
void Bgr555(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    Store16(p, (b & 0xF8) << 7 | (g & 0xF8) << 2 | r >> 3);
}
// Green keeps six bits, red and blue five; the low bits are cut, not rounded. (255, 128, 7) gives
// 0xF800 | 0x0400 | 0 = 0xFC00.
void Rgb565(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    Store16(p, (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}
void Bgr565(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    Store16(p, (b & 0xF8) << 8 | (g & 0xFC) << 3 | r >> 3);
}
void Argb4444(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Store16(p, (a & 0xF0) << 8 | (r & 0xF0) << 4 | (g & 0xF0) | b >> 4);
}
// Alpha shrinks to one bit: 127 leaves it 0, 128 sets it.
void Argb1555(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Store16(p, (a & 0x80) << 8 | (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}
void Rgb24(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p, r, g, b); }
void Bgr24(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p, b, g, r); }
// The 32-bit names run from the highest byte to the lowest, so memory holds them reversed. Here
// p[0] is the X byte and keeps its old value.
void Rgbx32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p + 1, b, g, r); }
void Xrgb32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p, b, g, r); }
void Bgrx32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p + 1, r, g, b); }
void Xbgr32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t) { Store3(p, r, g, b); }
void Rgba32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    p[0] = uint8_t(a);
    Store3(p + 1, b, g, r);
}
void Argb32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Store3(p, b, g, r);
    p[3] = uint8_t(a);
}
void Bgra32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    p[0] = uint8_t(a);
    Store3(p + 1, r, g, b);
}
void Abgr32(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Store3(p, r, g, b);
    p[3] = uint8_t(a);
}

// Get indexes by code, so each row must sit at the position equal to its code.
const PixelFormatEntry kTable[PixelFormatTable::kCount] = {
    {0, "invalid", 0, false, nullptr},
    {1, "8bit pal", 1, true, nullptr},
    {2, "8bit gray", 1, false, Gray8},
    {3, "555 RGB", 2, false, Rgb555},
    {4, "555 BGR", 2, false, Bgr555},
    {5, "565 RGB", 2, false, Rgb565},
    {6, "565 BGR", 2, false, Bgr565},
    {7, "4444 ARGB", 2, false, Argb4444},
    {8, "1555 ARGB", 2, false, Argb1555},
    {9, "24bit RGB", 3, false, Rgb24},
    {10, "24bit BGR", 3, false, Bgr24},
    {11, "24bit YUV", 3, false, Rgb24},
    {12, "32 bit RGBX", 4, false, Rgbx32},
    {13, "32 bit XRGB", 4, false, Xrgb32},
    {14, "32 bit BGRX", 4, false, Bgrx32},
    {15, "32 bit XBGR", 4, false, Xbgr32},
    {16, "32 bit RGBA", 4, false, Rgba32},
    {17, "32 bit ARGB", 4, false, Argb32},
    {18, "32 bit BGRA", 4, false, Bgra32},
    {19, "32 bit ABGR", 4, false, Abgr32},
    {20, "wavelet", 0, false, nullptr},
    {21, "invalid", 0, false, nullptr},
};

}  // namespace

const PixelFormatEntry& PixelFormatTable::Get(int32_t code) {
    // The test comes before the index, so -1 or 22 lands on row 0 instead of outside the array.
    return code >= 0 && code < kCount ? kTable[code] : kTable[0];
}

// Values wrap rather than clamp: 256 becomes 0 and -1 becomes 255. The 16-bit packers shift their
// last channel without a mask, so a larger value would spill into its neighbour.
void WritePixel(int32_t code, void* pixel, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    const PixelFormatEntry& entry = PixelFormatTable::Get(code);
    // Colours are bytes widened to integers; only their low byte counts.
    if (entry.write && pixel)
        entry.write(static_cast<uint8_t*>(pixel), uint32_t(red) & 0xFF, uint32_t(green) & 0xFF, uint32_t(blue) & 0xFF,
                    uint32_t(alpha) & 0xFF);
}
