#pragma once
// Small top-level windows drawn entirely from a picture of the caller's (the launcher's skinned
// dialogs and its count-down box): an SDL2 window with an SDL renderer that shows ARGB pixels.
// Several may exist at once; their events are sorted to each window. All calls except Wake belong
// to the thread that created the window.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct SkinWindowEvent {
    enum Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, CloseRequested, MouseLeft, FocusLost, Exposed };
    Kind kind = MouseMove;
    int x = 0, y = 0;      // client position of the mouse
    int button = 0;        // 1 left, 2 middle, 3 right
    int clicks = 1;        // 2 for a double click
    uint32_t vk = 0;       // keys: virtual-key code
};

class SkinWindow {
public:
    SkinWindow() = default;
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // A hidden window of that client size; without a frame when borderless. A borderless window
    // is made shapeable where the system allows it (see SetColorKey). False without a display.
    bool Create(const std::string& titleUtf8, int width, int height, bool borderless);
    void Destroy();
    bool IsOpen() const { return m_window != nullptr; }
    // The SDL window (a web view is placed inside it), null before Create.
    void* NativeHandle() const { return m_window; }
    void Show();
    void Hide();
    void SetTitle(const std::string& titleUtf8);
    // ARGB picture, row by row.
    void SetIcon(const uint32_t* argb, int width, int height);
    void SetSize(int width, int height);
    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;
    void CenterOnScreen();
    // Makes the pixels of the picture (window size) whose colour is exactly rgb (0xRRGGBB) see-through.
    // False, nothing changed, when the window cannot be shaped.
    bool SetColorKey(const uint32_t* argb, int width, int height, uint32_t rgb);
    // Shows the picture (ARGB, width x height from the top left).
    void Present(const uint32_t* argb, int width, int height);
    // Reads back what the renderer draws for the last picture: ARGB, the window's size.
    bool ReadBack(std::vector<uint32_t>& argb, int& width, int& height);
    // The events for this window waiting now (events of other windows stay queued for them).
    void Poll(std::vector<SkinWindowEvent>& out);
    // Waits at most that long for any event or a Wake.
    static void Wait(uint32_t milliseconds);
    // Ends a Wait early; any thread.
    static void Wake();
    // The busy (wait) cursor over our windows, or the normal one again; the thread of the windows.
    static void SetBusyCursor(bool busy);
    // The mouse on the screen and whether its left button is held.
    static bool GlobalMouse(int& x, int& y, bool& leftDown);

private:
    void* m_window = nullptr;    // SDL_Window*
    void* m_renderer = nullptr;  // SDL_Renderer*
    void* m_texture = nullptr;   // SDL_Texture*
    int m_textureW = 0, m_textureH = 0;
    bool m_shaped = false;
    bool m_videoStarted = false;
    // The X server's place of the button SDL is about to report, and the last motion passed on.
    bool m_reported = false;
    int m_reportX = 0, m_reportY = 0;
    int m_motionX = -1, m_motionY = -1;
};

}  // namespace plat
