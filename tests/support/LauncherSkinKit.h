#pragma once
// Skin pictures for the launcher's window tests: plain 24-bit BMP files written byte by byte from
// the file layout, each filled with one colour (optionally with a second colour in a rectangle),
// so a test can tell by a pixel's colour which picture is drawn where.
#include "support/TestKit.h"

#include <cstdint>
#include <string>

namespace kit {

// rgb as 0xRRGGBB. Returns the full path.
std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb);
std::string WriteSkinBmp(const TempDataRoot& root, const std::string& relative, int width, int height, uint32_t rgb,
                         int innerX, int innerY, int innerW, int innerH, uint32_t innerRgb);

// True when a display is open for windows of our own (the window tests run under Xvfb).
bool HaveDisplay();

}  // namespace kit
