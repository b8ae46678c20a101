#pragma once
// Developer shortcut for looking at every window of the game screen: with the console variable
// DeveloperWindowShots naming a folder, once the file "go" appears there in the game frame, each
// window of the registry is opened alone in turn; after it has been drawn its picture (the window's
// rectangle) goes to <id>.ppm and a line to windows.txt:
//   ID NAME X Y WIDTH HEIGHT | missing images | missing texts
// When every window is done, the service tags are tried in turn: the windows each one's content
// switches make are done the same way (the session's own tag is put back at the end). Then a line
// "absent ID CLASS" for each registry row no service makes, and a last line "done". The check below
// serves it and the tests alike.
#include <set>
#include <string>
#include <vector>

class CUIBase;
class CUIMgr;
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
    // Turns to the next service tag whose switches make windows not made yet; false after the last.
    bool NextService(CUIMgr& ui);

    bool m_started = false, m_done = false;
    std::set<const CUIBase*> m_seen;
    int m_service = 0;
    std::string m_ownService;
    int m_frames = 0;
    CUIBase* m_shown = nullptr;
};
