#pragma once
// The data check's rules on how a window looks: every window's layout shows a background picture,
// every edit box a frame, and no interface picture is one flat colour, but for the layouts and pictures listed
// in WindowLooks.cpp, each with the reason it is drawn so.
#include <functional>
#include <string>
#include <vector>

class CUIBase;
class CUIControlBase;

struct WindowLooksReport {
    // Whether an image id names a registered picture.
    std::function<bool(int)> knownImage;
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
