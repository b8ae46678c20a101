#include "support/LauncherSkinKit.h"

#include <cstdlib>
#include <vector>

namespace kit {
namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
}  // namespace

std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb) {
    return WriteSkinBmp(root, relative, width, height, rgb, 0, 0, 0, 0, rgb);
}

std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb,
                         int innerX, int innerY, int innerW, int innerH, uint32_t innerRgb) {
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(height);
    std::vector<uint8_t> b;
    // BITMAPFILEHEADER (14 bytes)
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + imageSize);
    Put32(b, 0);
    Put32(b, 54);
    // BITMAPINFOHEADER (40 bytes): bottom-up, 24 bits, no compression
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int row = height - 1; row >= 0; --row) {
        size_t written = 0;
        for (int x = 0; x < width; ++x) {
            const bool inner = x >= innerX && x < innerX + innerW && row >= innerY && row < innerY + innerH;
            const uint32_t c = inner ? innerRgb : rgb;
            b.push_back(uint8_t(c));        // blue
            b.push_back(uint8_t(c >> 8));   // green
            b.push_back(uint8_t(c >> 16));  // red
            written += 3;
        }
        for (; written < stride; ++written) b.push_back(0);
    }
    return root.WriteFile(relative, b);
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace kit
