#pragma once
// The window manager of the game screen: it builds every registered window once, keeps the stack of
// open windows (front = bottom, back = topmost), runs their update and drawing in that order,
// re-places them after a change of screen size and routes mouse and keys to them.
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDevCommandManager;
class CTimedEventWatcher;

class CUIMgr : public Singleton<CUIMgr> {
public:
    // Windows closed by the close key only when their own state allows it.
    using CloseCheck = bool (*)(CUIBase& window);

    // Builds every registered window (closed) unless told not to; an empty manager serves tools and
    // tests that add their own windows.
    explicit CUIMgr(bool createWindows = true);
    virtual ~CUIMgr();

    // The screen size against which window positions were last laid out.
    static int GetRefWidth() { return s_refWidth; }
    static int GetRefHeight() { return s_refHeight; }
    static void SetReferenceSize(int width, int height) {
        s_refWidth = width;
        s_refHeight = height;
    }

    // The registry: every window of the game screen in creation order, under its content switches.
    void CreateAllWindows();
    // Creates the registry's missing windows whose content switches are on now; returns how many.
    int CreateSwitchedWindows();
    // Replaces the race skill window (14) by the one of the type word's race and class.
    void RecreateSkillWindow(uint32_t typeWord);
    // The registry's rows in creation order (id and class name), whatever the switches say.
    static size_t RegistryRowCount();
    static void RegistryRowAt(size_t index, int& id, const char*& className);
    // The content switches a row needs on (0: none).
    static void RegistryRowSwitches(size_t index, int& on0, int& on1);
    // The server-time watcher the manager steps each frame; the registry makes it among the windows.
    void CreateTimedEventWatcher();
    CTimedEventWatcher* GetTimedEventWatcher() const { return m_timedEvents.get(); }
    CDevCommandManager* GetDevCommands() const { return m_devCommands.get(); }
    // Appends a window built by a feature; the manager owns it from now on.
    void AddWindow(CUIBase* window);
    // Takes a window out of the manager's lists without deleting it.
    void RemoveWindow(CUIBase* window);

    CUIBase* FindWindowById(int id) const;
    bool IsWindowOpen(int id) const;
    bool IsWindowOpenWithParam(int id, int param) const;
    // (-1, -1) when no window with the id is open.
    void GetWindowPosition(int id, bool centre, int& x, int& y) const;
    // (0, 0) when the window is not open or has no such control.
    void GetControlPosition(int id, const char* controlName, bool centre, int& x, int& y) const;

    void OpenWindow(int id, int param);
    // Opens this window object: the same as OpenWindow for the window its id finds; the window
    // pictures open a second object of an id (one another service's switches made) this way.
    void OpenWindowObject(CUIBase* window, int param);
    void CloseWindow(int id);
    void ToggleWindow(int id);
    void ToggleMainMenuBar() { ToggleWindow(0); }
    bool BringToTop(int id);
    void CloseAllWindows();
    void OpenWindowLater(int id);
    void CloseWindowLater(int id);
    // Drops the windows queued for opening or closing at the next update.
    void ForgetQueuedWindows() {
        m_pendingOpen.clear();
        m_pendingClose.clear();
    }
    void OpenDefaultWindows();

    void Update(float dt);
    void Show();
    void ProcessPendingClose();
    void ProcessPendingOpen();
    void OnResolutionChanged();
    void ArrangeFixedWindows();
    void ResetAllWindowPositions();
    void SetUIShown(bool shown) { m_uiShown = shown; }
    bool IsUIShown() const { return m_uiShown; }

    void StartCountdown(bool off, int minutes);
    float GetCountdownMinutesLeft() const { return float((m_countdownEnd - m_countdownClock) / 60.0); }
    bool IsCountdownOff() const { return m_countdownOff; }

    // Input routing; the button, wheel and key operations answer whether the interface took the event.
    CUIBase* GetWindowUnderCursor() const;
    CUIBase* GetFocusWindow() const { return m_windowUnderCursor; }
    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnLButtonDblClk();
    bool OnRButtonDown();
    bool OnRButtonUp();
    bool OnRButtonDblClk();
    bool OnMouseMove();
    bool OnMouseWheel(int delta);
    bool OnKeyDown(int vk, int flags);
    bool OnChar(int ch, int flags);
    void OnEditEnter(const void* editWindow);
    void CloseTopWindow();
    void CloseTransientWindows(int clickedId);
    void RaiseModalWindows();

    const std::vector<CUIBase*>& AllWindows() const { return m_allWindows; }
    const std::vector<CUIBase*>& OpenWindows() const { return m_openWindows; }
    CUIBase* GetMainMenuBar() const { return m_mainMenuBar; }

    // While a window is drawn: another open window lies over it at the cursor (its controls show no
    // tool tip and it fills no info box: each window tells hover by its own rectangles).
    static bool IsCursorCovered() { return s_cursorCovered; }
    // Developers' layout check: every open window's name is written over it ("UI_FILE_DEBUG").
    static void SetLayoutNamesShown(bool on) { s_showLayoutNames = on; }

private:
    // Hides the shared tool tip once a window (not the tip's own) has closed.
    void HideToolTip(int closedId);
    CUIBase* FindOpen(int id) const;
    // Runs the focus step; false when the event ends there (interface hidden or no window under the cursor).
    bool FocusStep();
    bool IsBlocked() const;
    static void MarkTaken();
    static void DropCarried();
    void PlaceTargetWindow(CUIBase& window);
    // Which target window (20 or 501) the current target asks for; the other one closes.
    int ChooseTargetWindow();

    std::vector<CUIBase*> m_allWindows;
    // The window each registry row made (null where its switches kept it out).
    std::vector<CUIBase*> m_registryMade;
    std::vector<CUIBase*> m_openWindows;
    std::vector<CUIBase*> m_pendingClose;
    std::vector<CUIBase*> m_pendingOpen;
    CUIBase* m_windowUnderCursor = nullptr;
    CUIBase* m_mainMenuBar = nullptr;
    bool m_countdownOff = true;
    double m_countdownClock = 0.0;
    double m_countdownEnd = 0.0;
    bool m_uiShown = true;
    bool m_ownsChatSink = false;
    std::unique_ptr<CTimedEventWatcher> m_timedEvents;
    std::unique_ptr<CDevCommandManager> m_devCommands;

    static inline bool s_cursorCovered = false;
    static inline int s_refWidth = 0;
    static inline int s_refHeight = 0;
    static inline bool s_showLayoutNames = false;
};

// The window of class Window (found by its id), or null without it or the window manager.
template <typename Window>
Window* FindWindowOfClass() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<Window*>(ui->FindWindowById(Window::kWindowId)) : nullptr;
}
