#pragma once
// The data check's rules on how a window looks: every window's layout shows a background picture,
// every edit box a frame, and no interface picture is one flat colour, but for the layouts and pictures listed
// in WindowLooks.cpp, each with the reason it is drawn so; a window's ground and a button's faces are
// drawn whole (an image control draws the top-left of its picture at its own size, so a picture of
// another size loses its right or bottom rim); every scroll bar has its seven parts; a nine-part frame's
// edge pictures are as long as its centre's tile.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CUIBase;
class CUIControlBase;

// A registered picture's pixels, 0xAARRGGBB, top row first.
struct LooksPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct WindowLooksReport {
    // Whether an image id names a registered picture.
    std::function<bool(int)> knownImage;
    // The picture an image id names, null when it cannot be read.
    std::function<const LooksPicture*(int)> picture;
    // One rule applied to the layout.
    std::function<void()> checked;
    // A rule the layout breaks: what is wrong, and the control or picture it is about.
    std::function<void(const std::string& what, const std::string& lookedFor)> broken;
};

// The layout's background and its edit boxes' frames; layoutFile is the layout's file name.
void CheckWindowLooks(const std::string& layoutFile, const CUIBase& window, const std::vector<CUIControlBase*>& images,
                      const std::vector<CUIControlBase*>& controls, const WindowLooksReport& report);

// A text a list box takes whole (an NPC's greeting in the talk menu, a packed quest dialog): its lines
// end in carriage return and line feed, the only break the list starts a row at; a bare line feed would
// draw two lines in one row's height. What is wrong, empty when nothing is; reader names the window.
std::string BareLineFeedFault(const std::string& text, const std::string& reader);

// Why an interface picture (its path below the game folder, lower case, '/' between folders) is one
// flat colour by what it is; null for a picture that must be a drawing.
const char* PlainPictureWhy(const std::string& picture);
