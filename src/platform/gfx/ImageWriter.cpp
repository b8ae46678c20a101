/*
 * Encodes 0xAARRGGBB pictures as JPEG or 24-bit BMP files. Both writers first reject null pixels
 * and sizes outside SizeOk, then repack each row into three bytes per pixel. The JPEG path streams
 * rows through libjpeg and leaves by setjmp and longjmp on an error, while the BMP path builds the
 * whole file in memory before opening it.
 */
#include "platform/gfx/ImageWriter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace gfx {

namespace {

// Keeps the 32-bit BMP sizes from overflowing: 16384 by 16384 pixels take 49152 * 16384 =
// 805306368 bytes, plus the header.
constexpr int kMaxSide = 16384;

bool SizeOk(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

struct JpegError {
    // Must stay the first member, because OnJpegError casts the jpeg_error_mgr pointer back to
    // JpegError.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return, so it jumps back into WriteJpegFile.
void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool WriteJpegFile(const std::string& path, const uint32_t* pixels, int width, int height, int quality) {
    if (!pixels || !SizeOk(width, height)) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // Created before setjmp and not resized after it, so the error path can still destroy it on
    // return.
    std::vector<uint8_t> row(size_t(width) * 3);
    jpeg_compress_struct info{};
    JpegError error{};
    // The error manager has to be in place before jpeg_create_compress, which may itself report an
    // error. jpeg_std_error fills in the defaults, so error_exit is overridden after it.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = OnJpegError;
    // Reached a second time, with 1, when libjpeg fails: the partial file is closed and then
    // removed.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space to choose its defaults, so that must be set first; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        const uint32_t* src = pixels + size_t(info.next_scanline) * size_t(width);
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = uint8_t(src[x] >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(src[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool ok = std::ferror(file) == 0;
    // fclose stands first so that the file is closed even when ok is false; ferror had to be read
    // before the stream was gone.
    return std::fclose(file) == 0 && ok;
}

bool WriteBmpFile(const std::string& path, const uint32_t* pixels, int width, int height) {
    if (!pixels || !SizeOk(width, height)) return false;
    // Rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16,
    // one byte of padding.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    // File header.
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, 54 + imageSize);
    PutLe16(out, 0);
    PutLe16(out, 0);
    // Offset of the pixels: 14 bytes of file header plus 40 of information header.
    PutLe32(out, 54);
    // Information header: 24 bits, no compression, rows bottom-up.
    PutLe32(out, 40);
    PutLe32(out, uint32_t(width));
    PutLe32(out, uint32_t(height));
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);
    PutLe32(out, imageSize);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* src = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            // Blue goes first, the reverse of the JPEG rows: 0xFF336699 is stored as 99 66 33.
            out.push_back(uint8_t(src[x]));
            out.push_back(uint8_t(src[x] >> 8));
            out.push_back(uint8_t(src[x] >> 16));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Buffered data may fail to reach the disk as late as fclose, so its result counts as much as
    // that of fwrite.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}

}  // namespace gfx
