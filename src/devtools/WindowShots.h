#pragma once
// Developer shortcut for looking at every window of the game screen: with the console variable
// DeveloperWindowShots naming a folder, once the file "go" appears there in the game frame, each
// window of the registry is opened alone in turn; after it has been drawn its picture (the window's
// rectangle) goes to <id>.ppm and a line to windows.txt:
//   ID NAME X Y WIDTH HEIGHT | missing images | missing texts
// When every window is done, the service tags are tried in turn: the windows each one's content
// switches make are done the same way (the session's own tag is put back at the end). The rows no
// service makes (their switches are off under every tag) are made last by switching their switches
// on for the session's own tag, and off again once pictured: a line "absent ID CLASS" names each.
// Then a line "unmade ID CLASS" for each registry row still not made, and a line "done". A window of no size that asked with a message box
// is pictured as that box.
// Before "go" and after "done" the test gives windows their content as a player meets it (server messages, the
// pointer) and asks for pictures by writing the file "shoot": "ID"; "ID HOST" for a window another
// window draws (HOST); or "ID X Y W H" for a window that draws outside its own rectangle. Once that
// window (or HOST) is open with a size (or the rectangle given), it is pictured as above, the file
// removed, and "window shot ID taken" traced; after kRequestWait without it the line is written with
// no size and "window shot ID missed" traced. Between pictures the file "switch" turns content switches
// of the session's own tag on or off (see ServeSwitches). A window pictured so before "go" is left out of the pass over every window. The check below serves it and the tests alike.
#include <chrono>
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
    static constexpr std::chrono::seconds kRequestWait{5};
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool Empty() const { return width <= 0 || height <= 0; }
    };
    // Turns to the next service tag whose switches make windows not made yet; false after the last.
    bool NextService(CUIMgr& ui);
    // The switches of the rows no service makes, on (true) or off again for the session's own tag.
    int SwitchUnmadeRows(CUIMgr& ui, bool on);
    // The file of the window's picture: "ID.ppm", or "ID-NAME.ppm" for a second window of its id.
    static std::string PictureName(const CUIBase& window);
    // Where the window shows: its rectangle; else its current page, child dialog, controls, or the
    // message box it asked with. requested: a picture the test asked for.
    static Rect SubjectOf(const CUIBase& window, bool requested);
    // What a holder that draws nothing itself shows: its current page, top dialog or the like; null for others.
    static const CUIBase* PageOf(const CUIBase& window);
    // Pictures the rectangle (within the back buffer) to ID.ppm and appends the window's line.
    static void Picture(gfx::RenderDevice& device, const std::string& folder, const CUIBase& window, Rect rect);
    // The file "switch": a list of content switches for the session's own tag ("80", "-80" off again),
    // for a step whose window only another service's switches make; applied, then "window shots
    // switched LIST" traced.
    void ServeSwitches(const std::string& folder, CUIMgr& ui);
    // The test's requests after "done".
    void ServeRequest(gfx::RenderDevice& device, const std::string& folder, CUIMgr& ui);

    bool m_started = false, m_done = false;
    std::set<const CUIBase*> m_seen;
    // Ids pictured with their content on request: another service's copy of the window is left out too.
    std::set<int> m_taken;
    int m_service = 0;
    std::string m_ownService;
    int m_frames = 0;
    CUIBase* m_shown = nullptr;
    std::string m_folder;
    std::vector<int> m_forcedSwitches;
    // The request being served: its window id (0: none), its rectangle, and frames waited.
    int m_request = 0, m_requestHost = 0;
    Rect m_requestRect;
    std::chrono::steady_clock::time_point m_requestStart;
    int m_readyFrames = 0;
};
