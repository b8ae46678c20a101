/*
 * Makes one- or two-colour bitmap files under a test's data root and tells whether the environment
 * names a display; the one-colour form runs through the two-colour one.
 */
#include "support/LauncherSkinKit.h"

#include "platform/gfx/ImageWriter.h"

#include <cstdlib>
#include <vector>

namespace kit {
std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb) {
    return WriteSkinBmp(root, relative, width, height, rgb, 0, 0, 0, 0, rgb);
}

std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb,
                         int innerX, int innerY, int innerW, int innerH, uint32_t innerRgb) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The right and bottom edges are exclusive: innerX 2 with innerW 3 colours columns 2,
            // 3 and 4, and a width of 0 colours none.
            const bool inner = x >= innerX && x < innerX + innerW && y >= innerY && y < innerY + innerH;
            pixels[size_t(y) * size_t(width) + size_t(x)] = inner ? innerRgb : rgb;
        }
    // The kit's root makes the folders; the picture is the 24-bit bitmap the device's writer makes.
    const std::string path = root.WriteFile(relative, std::string());
    // An empty string tells the caller that the picture was not written.
    return gfx::WriteBmpFile(path, pixels.data(), width, height) ? path : std::string();
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace kit
