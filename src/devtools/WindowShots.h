#pragma once
// Developer shortcut for looking at every window of the game screen: with the console variable
// DeveloperWindowShots naming a folder, once the file "go" appears there in the game frame, each
// window of the registry is opened alone in turn; after it has been drawn its picture (the window's
// rectangle) goes to <id>.ppm and a line to windows.txt:
//   ID NAME X Y WIDTH HEIGHT | missing images | missing texts
// Then a line "absent ID CLASS" for each registry row whose content switches kept it from being
// made, and a last line "done". The check below serves it and the tests alike.
#include <string>
#include <vector>

class CUIBase;
namespace gfx {
class RenderDevice;
}

// What a window cannot draw: image controls whose picture is not registered or whose file did not
// load, faces that name no picture at all (a named button with no images, a button's or check
// box's face of id 0), and text boxes whose text id has no text or button captions left empty.
struct WindowGaps {
    std::vector<std::string> images;
    std::vector<std::string> texts;
};
WindowGaps FindWindowGaps(const CUIBase& window);

class CWindowShots {
public:
    static constexpr const char* kVariable = "DeveloperWindowShots";
    // Called once a frame after the frame's picture is finished (before it is shown).
    static void AfterFrame(gfx::RenderDevice* device, bool gameFrame);

private:
    static constexpr int kFramesBeforeShot = 2;
    bool m_started = false, m_done = false;
    size_t m_next = 0;
    int m_frames = 0;
    CUIBase* m_shown = nullptr;
};
