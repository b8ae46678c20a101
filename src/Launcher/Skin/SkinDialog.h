#pragma once
// The launcher's window classes: a skinned dialog that paints a background picture, its child
// controls, and the modal loop that runs it in a window of its own (plat::SkinWindow). Controls are
// plain objects the dialog draws into one picture; messages keep their window-message codes.
#include "platform/SkinWindow.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Dialog results.
enum : int { IDOK_RESULT = 1, IDCANCEL_RESULT = 2 };

// COLORREF-style colour: red in the low byte.
constexpr uint32_t MakeRgb(int r, int g, int b) {
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}
// COLORREF to 0xAARRGGBB (opaque).
constexpr uint32_t RgbToArgb(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// A picture loaded from a bitmap file (BMP; PNG, JPEG and GIF work as well), as ARGB.
class CSkinBitmap {
public:
    bool LoadFromFile(const std::string& path);
    void Reset();
    bool IsLoaded() const { return m_width > 0 && m_height > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

private:
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};

struct SkinRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// A picture being painted (ARGB) with the few operations the controls use.
class CSkinCanvas {
public:
    void Resize(int width, int height, uint32_t argb);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::vector<uint32_t>& Pixels() { return m_pixels; }
    void Fill(const SkinRect& r, uint32_t argb);
    void Frame(const SkinRect& r, uint32_t argb);
    // The bitmap's top-left (0, 0) part of the rectangle's size copied to the rectangle (clipped).
    void Copy(const CSkinBitmap& bitmap, const SkinRect& r);
    // As Copy, combined by bitwise OR with what is there.
    void Or(const CSkinBitmap& bitmap, const SkinRect& r);
    // One or more lines of text (UTF-8) in the rectangle, clipped to it.
    void Text(const std::string& utf8, const SkinRect& r, uint32_t argb, bool centred);

private:
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// Colours a static control is drawn with (the dialog's answer to WM_CTLCOLOR).
struct CtlColor {
    bool transparent = false;
    uint32_t textColour = MakeRgb(0, 0, 0);
    uint32_t backColour = MakeRgb(240, 240, 240);
};

class CSkinDialog;

// A child control of a skinned dialog.
class CSkinControl {
public:
    explicit CSkinControl(const char* windowClass = "Static") : m_class(windowClass) {}
    virtual ~CSkinControl();
    CSkinControl(const CSkinControl&) = delete;
    CSkinControl& operator=(const CSkinControl&) = delete;

    // Makes the control a child of the dialog with its id, rectangle and text (the resource's).
    virtual bool Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text = {},
                        bool visible = true);
    void DestroyWindow();
    bool IsCreated() const { return m_parent != nullptr; }
    CSkinDialog* GetParent() const { return m_parent; }
    int GetDlgCtrlID() const { return m_id; }
    const std::string& WindowClass() const { return m_class; }
    bool IsButton() const { return m_class == "Button"; }
    bool IsStatic() const { return m_class == "Static" || m_class == "msctls_trackbar32"; }

    SkinRect GetRect() const;
    void MoveWindow(int x, int y, int width, int height);
    void MoveTo(int x, int y);
    void SetSize(int width, int height);
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetCentred(bool centred) { m_centred = centred; }
    bool IsCentred() const { return m_centred; }
    void Invalidate();
    // Any thread: the focus moves on the window's thread.
    void SetFocus();
    bool HasFocus() const;
    // Leave notification (WM_MOUSELEAVE when the mouse leaves the control).
    bool TrackMouseLeave();
    bool CancelMouseLeave();

    // The control's message handling; the default is the system's for its class.
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual void Paint(CSkinCanvas& canvas);
    // Whether the mouse reaches this control (buttons) or goes to the dialog below (statics).
    virtual bool TakesMouse() const { return IsButton(); }

protected:
    intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    friend class CSkinDialog;
    std::string m_class;
    CSkinDialog* m_parent = nullptr;
    int m_id = 0;
    SkinRect m_rect;
    bool m_enabled = true, m_visible = true, m_centred = false;
    bool m_buttonDown = false;  // a click in progress
    std::string m_text;
};

// A static text control (the status line, the message box's lines).
class CSkinStatic : public CSkinControl {
public:
    CSkinStatic() : CSkinControl("Static") {}
    void Paint(CSkinCanvas& canvas) override;
};

class CSkinDialog {
public:
    // A dialog with its resource id and client size; borderless for the skinned windows.
    CSkinDialog(int dialogId, CSkinDialog* parent, int width, int height, bool borderless);
    virtual ~CSkinDialog();
    CSkinDialog(const CSkinDialog&) = delete;
    CSkinDialog& operator=(const CSkinDialog&) = delete;

    // Creates the window, runs it until EndDialog and destroys it. The result given to EndDialog,
    // or -1 when the window could not be created or refused its creation. A dialog whose parent
    // runs on another thread runs on the parent's thread while the caller waits.
    intptr_t DoModal();
    void EndDialog(int result);
    // True while the window exists (from creation to destruction).
    bool IsWindowOpen() const { return m_open.load(); }
    bool IsShown() const { return m_shown.load(); }
    // As a window's own ShowWindow and EnableWindow, from any thread: hidden, the window leaves the
    // screen; disabled, it takes no keys, clicks or close requests. Each run starts shown and enabled.
    void ShowWindow(bool show);
    void EnableWindow(bool enable);
    bool IsWindowVisible() const { return m_visible.load(); }
    bool IsWindowEnabled() const { return m_enabled.load(); }
    int GetDialogId() const { return m_dialogId; }
    CSkinDialog* GetParentDialog() const { return m_parent; }

    // Any thread. From another thread the message waits for the window's thread; 0 when no
    // window exists.
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Runs the work on the window's thread and waits for it; at once when called there or when
    // no window runs.
    void RunOnWindowThread(const std::function<void()>& work);
    bool OnWindowThread() const;
    // Runs the work on the thread of the open window that takes the display's events (the outermost
    // dialog's) and waits for it; here when no window is open. A message box belongs there: shown by
    // another thread it would wait for events that thread never sees. The open windows are drawn
    // afresh afterwards, since what the work waited on took their events.
    static void RunForTheWindows(const std::function<void()>& work);
    // Handles what other threads have sent (a long wait on the window's thread calls it).
    void ProcessSentMessages();
    // A native event as the window would receive it (tests drive the window with it); any thread.
    void InjectEvent(const plat::SkinWindowEvent& event);
    // The dialog's own window (an SDL window) while it runs, else null.
    void* NativeWindow() const { return m_window.NativeHandle(); }

    uintptr_t SetTimer(uintptr_t id, uint32_t milliseconds);
    bool KillTimer(uintptr_t id);

    void SetWindowText(const std::string& utf8);
    std::string GetWindowText() const;
    void SetIcon(const std::vector<uint32_t>& argb, int width, int height);
    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void CenterWindow();
    void GetWindowPosition(int& x, int& y);
    void Invalidate();

    // Skin.
    bool SetBackgroundFromFile(const std::string& path);
    bool HasBackground() const { return m_hasBackground != 0; }
    bool EnableColorKey(uint32_t colorref);
    void SetTransparentStatics(bool on) { m_transparentStatics = on ? 1 : 0; }
    void SetDragByBackground(bool on) { m_dragByBackground = on ? 1 : 0; }
    bool IsDragging() const { return m_dragging; }

    // Children.
    CSkinControl* GetDlgItem(int id) const;
    CSkinControl* GetFocus() const { return m_focus; }
    // The colours of a static control (WM_CTLCOLOR).
    virtual CtlColor OnCtlColor(CSkinControl& control);

    // The picture as composed now and, on the window's thread, what the screen shows.
    void Compose(CSkinCanvas& canvas);
    bool ReadScreen(std::vector<uint32_t>& argb, int& width, int& height);

    // One lock for the launcher's window state: the worker thread changes controls directly.
    static std::recursive_mutex& UiLock();

protected:
    virtual int OnCreate() { return 0; }  // -1 refuses the creation
    virtual bool OnInitDialog() { return true; }
    virtual void OnTimer(uintptr_t id) { (void)id; }
    // WM_COMMAND; true when handled.
    virtual bool OnCommand(uint32_t id);
    virtual void OnOK() { EndDialog(IDOK_RESULT); }
    virtual void OnCancel() { EndDialog(IDCANCEL_RESULT); }
    virtual void OnDestroy() {}
    // Every keyboard and mouse message of the window and its children passes here first; true
    // consumes it.
    virtual bool PreTranslateMessage(plat::WindowMessage& msg) {
        (void)msg;
        return false;
    }
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The background (WM_ERASEBKGND): true when drawn.
    virtual bool OnEraseBkgnd(CSkinCanvas& canvas);

    // Skin state.
    CSkinBitmap* m_pBackground = nullptr;
    int m_ownsBackground = 0;
    int m_hasBackground = 0;
    int m_transparentStatics = 1;
    int m_dragByBackground = 0;
    bool m_layeredAvailable = false;

private:
    friend class CSkinControl;
    struct Sent {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        const std::function<void()>* work = nullptr;
        bool posted = false;
        bool injected = false;
        plat::SkinWindowEvent event;
        bool* done = nullptr;
        intptr_t* result = nullptr;
    };
    struct Timer {
        uint32_t period = 0;
        uint64_t due = 0;
    };

    void AddControl(CSkinControl* control);
    void RemoveControl(CSkinControl* control);
    intptr_t RunModalHere();
    void RunLoop();
    void HandleEvent(const plat::SkinWindowEvent& e);
    void HandleKey(const plat::SkinWindowEvent& e);
    void HandleMouse(const plat::SkinWindowEvent& e);
    CSkinControl* ControlAt(int x, int y) const;
    void Dispatch(plat::WindowMessage& msg);
    void FireTimers();
    void UpdateDrag();
    void PaintIfDirty();
    void ReleaseSenders();
    void SetFocusNow(CSkinControl* control);
    void SetCapture(CSkinControl* control) { m_capture = control; }
    void ReleaseCapture(CSkinControl* control) {
        if (m_capture == control) m_capture = nullptr;
    }

    int m_dialogId;
    CSkinDialog* m_parent;
    bool m_borderless;
    int m_width, m_height;
    std::string m_title;
    std::vector<uint32_t> m_icon;
    int m_iconW = 0, m_iconH = 0;
    std::vector<CSkinControl*> m_controls;
    CSkinControl* m_focus = nullptr;
    CSkinControl* m_capture = nullptr;
    CSkinControl* m_leaveTracked = nullptr;
    CSkinControl* m_under = nullptr;

    plat::SkinWindow m_window;
    std::atomic<bool> m_open{false}, m_shown{false}, m_dirty{true};
    std::atomic<bool> m_visible{true}, m_enabled{true};
    std::atomic<bool> m_ended{false};
    int m_result = 0;
    std::thread::id m_thread;
    bool m_centreWhenShown = false;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::deque<Sent> m_queue;
    std::map<uintptr_t, Timer> m_timers;

    bool m_dragging = false;
    int m_dragMouseX = 0, m_dragMouseY = 0, m_dragWinX = 0, m_dragWinY = 0;
    CSkinBitmap m_ownedBackground;
};
