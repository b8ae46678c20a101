#include "platform/Window.h"
#include "platform/Timer.h"

#include "platform/DirectInput.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/EditWindow.h"
#include "platform/Process.h"
#include "platform/WebView.h"
#include "platform/X11Pointer.h"

#include <cstring>
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

namespace plat {

intptr_t MakeKeyLParam(uint32_t scanCode, bool extended, uint32_t repeatCount, bool wasDown, bool released,
                       bool altDown) {
    uint32_t v = (repeatCount & 0xFFFF) | ((scanCode & 0xFF) << 16);
    if (extended) v |= 1u << 24;
    if (altDown) v |= 1u << 29;
    if (wasDown) v |= 1u << 30;
    if (released) v |= 1u << 31;
    return intptr_t(int32_t(v));
}

KeyCode KeyFromScancode(int sc) {
    // Letters: USB 4..29 are A..Z.
    static const uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (sc >= 4 && sc <= 29) return {uint32_t('A' + (sc - 4)), letterScan[sc - 4], false};
    // Digits: USB 30..38 are 1..9, 39 is 0.
    if (sc >= 30 && sc <= 39) return {sc == 39 ? uint32_t('0') : uint32_t('1' + (sc - 30)), uint32_t(0x02 + (sc - 30)), false};
    // F1..F12: USB 58..69.
    if (sc >= 58 && sc <= 67) return {VK_F1 + uint32_t(sc - 58), uint32_t(0x3B + (sc - 58)), false};
    if (sc == 68) return {VK_F11, 0x57, false};
    if (sc == 69) return {VK_F12, 0x58, false};
    switch (sc) {
    case 40: return {VK_RETURN, 0x1C, false};
    case 41: return {VK_ESCAPE, 0x01, false};
    case 42: return {VK_BACK, 0x0E, false};
    case 43: return {VK_TAB, 0x0F, false};
    case 44: return {VK_SPACE, 0x39, false};
    case 45: return {VK_OEM_MINUS, 0x0C, false};
    case 46: return {VK_OEM_PLUS, 0x0D, false};
    case 47: return {VK_OEM_4, 0x1A, false};
    case 48: return {VK_OEM_6, 0x1B, false};
    case 49: return {VK_OEM_5, 0x2B, false};
    case 50: return {VK_OEM_5, 0x2B, false};
    case 51: return {VK_OEM_1, 0x27, false};
    case 52: return {VK_OEM_7, 0x28, false};
    case 53: return {VK_OEM_3, 0x29, false};
    case 54: return {VK_OEM_COMMA, 0x33, false};
    case 55: return {VK_OEM_PERIOD, 0x34, false};
    case 56: return {VK_OEM_2, 0x35, false};
    case 57: return {VK_CAPITAL, 0x3A, false};
    case 70: return {VK_SNAPSHOT, 0x37, true};
    case 71: return {VK_SCROLL, 0x46, false};
    case 72: return {VK_PAUSE, 0x45, false};
    case 73: return {VK_INSERT, 0x52, true};
    case 74: return {VK_HOME, 0x47, true};
    case 75: return {VK_PRIOR, 0x49, true};
    case 76: return {VK_DELETE, 0x53, true};
    case 77: return {VK_END, 0x4F, true};
    case 78: return {VK_NEXT, 0x51, true};
    case 79: return {VK_RIGHT, 0x4D, true};
    case 80: return {VK_LEFT, 0x4B, true};
    case 81: return {VK_DOWN, 0x50, true};
    case 82: return {VK_UP, 0x48, true};
    case 83: return {VK_NUMLOCK, 0x45, true};
    case 84: return {VK_DIVIDE, 0x35, true};
    case 85: return {VK_MULTIPLY, 0x37, false};
    case 86: return {VK_SUBTRACT, 0x4A, false};
    case 87: return {VK_ADD, 0x4E, false};
    case 88: return {VK_RETURN, 0x1C, true};
    case 89: return {VK_NUMPAD1, 0x4F, false};
    case 90: return {VK_NUMPAD2, 0x50, false};
    case 91: return {VK_NUMPAD3, 0x51, false};
    case 92: return {VK_NUMPAD4, 0x4B, false};
    case 93: return {VK_NUMPAD5, 0x4C, false};
    case 94: return {VK_NUMPAD6, 0x4D, false};
    case 95: return {VK_NUMPAD7, 0x47, false};
    case 96: return {VK_NUMPAD8, 0x48, false};
    case 97: return {VK_NUMPAD9, 0x49, false};
    case 98: return {VK_NUMPAD0, 0x52, false};
    case 99: return {VK_DECIMAL, 0x53, false};
    case 100: return {VK_OEM_102, 0x56, false};
    case 101: return {VK_APPS, 0x5D, true};
    case 135: return {VK_OEM_102, 0x73, false};   // Ro
    case 136: return {VK_KANA, 0x70, false};      // Katakana/Hiragana
    case 137: return {VK_OEM_5, 0x7D, false};     // Yen
    case 138: return {VK_CONVERT, 0x79, false};   // Henkan
    case 139: return {VK_NONCONVERT, 0x7B, false};// Muhenkan
    case 144: return {VK_HANGUL, 0x72, false};
    case 145: return {VK_HANJA, 0x71, false};
    case 224: return {VK_CONTROL, 0x1D, false};
    case 225: return {VK_SHIFT, 0x2A, false};
    case 226: return {VK_MENU, 0x38, false};
    case 227: return {VK_LWIN, 0x5B, true};
    case 228: return {VK_CONTROL, 0x1D, true};
    case 229: return {VK_SHIFT, 0x36, false};
    case 230: return {VK_MENU, 0x38, true};
    case 231: return {VK_RWIN, 0x5C, true};
    default: return {};
    }
}

namespace {

uint32_t KeyFlags(const InputEvent& e) {
    uint32_t f = e.buttons;
    if (e.mods & InputEvent::ModShift) f |= MK_SHIFT;
    if (e.mods & InputEvent::ModCtrl) f |= MK_CONTROL;
    return f;
}

}  // namespace

bool InputTranslator::CompleteComposition() {
    if (!m_composing) return false;
    m_result = m_composition;
    m_composition.clear();
    m_composing = false;
    return true;
}

void InputTranslator::Translate(const InputEvent& e, WindowHandle w, uint32_t time, std::vector<WindowMessage>& out) {
    auto emit = [&](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        out.push_back(WindowMessage{w, message, wParam, lParam, time});
    };
    const bool alt = (e.mods & InputEvent::ModAlt) != 0;
    const bool ctrl = (e.mods & InputEvent::ModCtrl) != 0;
    switch (e.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
        m_keyMods = e.mods;
        KeyCode k = KeyFromScancode(e.scancode);
        if (k.vk == 0) return;
        const bool down = e.kind == InputEvent::KeyDown;
        // Alt (without Ctrl, which makes AltGr) and F10 are system keys.
        const bool altHeld = alt || (down && k.vk == VK_MENU);
        const bool sys = (altHeld && !ctrl) || k.vk == VK_F10 || (!down && k.vk == VK_MENU && !ctrl);
        const uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        emit(msg, k.vk, MakeKeyLParam(k.scan, k.extended, 1, down ? e.repeat : true, !down, altHeld && !ctrl));
        return;
    }
    case InputEvent::Text: {
        std::string bytes = Utf8ToCodePage(m_codePage, e.text);
        if (m_composing) {
            // A committed composition is read as a result string, not as characters.
            m_result = bytes;
            m_composition.clear();
            m_composing = false;
            emit(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
            emit(WM_IME_ENDCOMPOSITION, 0, 0);
            return;
        }
        for (unsigned char c : bytes) emit(alt && !ctrl ? WM_SYSCHAR : WM_CHAR, c, 1);
        return;
    }
    case InputEvent::TextEditing:
        if (!e.text.empty()) {
            if (!m_composing) {
                m_composing = true;
                emit(WM_IME_STARTCOMPOSITION, 0, 0);
            }
            m_composition = Utf8ToCodePage(m_codePage, e.text);
            emit(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
        } else if (m_composing) {
            m_composing = false;
            m_composition.clear();
            emit(WM_IME_COMPOSITION, 0, 0);
            emit(WM_IME_ENDCOMPOSITION, 0, 0);
        }
        return;
    case InputEvent::MouseMove:
        emit(WM_SETCURSOR, uintptr_t(w), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        emit(WM_MOUSEMOVE, KeyFlags(e), MakeLParam(e.x, e.y));
        return;
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp: {
        const bool down = e.kind == InputEvent::ButtonDown;
        const bool dbl = down && e.clicks >= 2 && e.clicks % 2 == 0;
        uint32_t base;
        uintptr_t wParam = KeyFlags(e);
        switch (e.button) {
        case 1: base = WM_LBUTTONDOWN; break;
        case 2: base = WM_MBUTTONDOWN; break;
        case 3: base = WM_RBUTTONDOWN; break;
        case 4:
        case 5:
            base = WM_XBUTTONDOWN;
            wParam |= uintptr_t(e.button - 3) << 16;
            break;
        default: return;
        }
        emit(down ? (dbl ? base + 2 : base) : base + 1, wParam, MakeLParam(e.x, e.y));
        return;
    }
    case InputEvent::Wheel:
        if (e.wheelSteps == 0) return;
        emit(WM_MOUSEWHEEL, MakeWParam(int(KeyFlags(e)), e.wheelSteps * WHEEL_DELTA), MakeLParam(e.screenX, e.screenY));
        return;
    case InputEvent::FocusGained:
        emit(WM_ACTIVATEAPP, 1, 0);
        emit(WM_ACTIVATE, WA_ACTIVE, 0);
        emit(WM_SETFOCUS, 0, 0);
        return;
    case InputEvent::FocusLost:
        emit(WM_ACTIVATE, WA_INACTIVE, 0);
        emit(WM_ACTIVATEAPP, 0, 0);
        emit(WM_KILLFOCUS, 0, 0);
        return;
    case InputEvent::CloseRequested: emit(WM_CLOSE, 0, 0); return;
    case InputEvent::Moved: emit(WM_MOVE, 0, MakeLParam(e.x, e.y)); return;
    case InputEvent::Resized: emit(WM_SIZE, SIZE_RESTORED, MakeLParam(e.x, e.y)); return;
    case InputEvent::Minimized: emit(WM_SIZE, SIZE_MINIMIZED, 0); return;
    case InputEvent::Exposed: emit(WM_PAINT, 0, 0); return;
    }
}

namespace {

// Every size at 16 and 32 bits, 60 Hz.
std::vector<DisplayModeDesc> HeadlessModesOfSizes(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<DisplayModeDesc> modes;
    for (const auto& size : sizes)
        for (int bits : {16, 32}) modes.push_back({size.first, size.second, bits, 60});
    return modes;
}

class HeadlessBackend final : public WindowBackend {
public:
    explicit HeadlessBackend(std::vector<DisplayModeDesc> modes) : m_modes(std::move(modes)) {
        for (auto& channel : m_gamma)
            for (int i = 0; i < 256; ++i) channel[i] = uint16_t(i * 257);
    }
    bool Create(const std::string&, int w, int h) override {
        m_width = w;
        m_height = h;
        return true;
    }
    void Destroy() override {}
    void Show() override {}
    void* NativeHandle() const override { return nullptr; }
    void Poll(std::vector<InputEvent>& out) override {
        for (auto& e : m_pending) {
            if (e.kind == InputEvent::MouseMove || e.kind == InputEvent::ButtonDown || e.kind == InputEvent::ButtonUp) {
                m_cursorX = e.x;
                m_cursorY = e.y;
            }
            out.push_back(std::move(e));
        }
        m_pending.clear();
    }
    void Wait(uint32_t ms) override { SleepMs(ms); }
    void GetClientSize(int& w, int& h) const override {
        w = m_width;
        h = m_height;
    }
    void SetBounds(int, int, int w, int h) override {
        m_width = w;
        m_height = h;
    }
    bool GetCursorClientPos(int& x, int& y) const override {
        x = m_cursorX;
        y = m_cursorY;
        return true;
    }
    void SetCursorClientPos(int x, int y) override {
        m_cursorX = x;
        m_cursorY = y;
    }
    bool TestDisplayMode(int w, int h, int depth) override {
        for (const DisplayModeDesc& m : m_modes)
            if (m.width == w && m.height == h && m.bits == depth) return true;
        return false;
    }
    bool SetDisplayMode(bool fullScreen, int w, int h, int depth) override {
        if (fullScreen && !TestDisplayMode(w, h, depth)) return false;
        m_fullScreen = fullScreen;
        m_width = w;
        m_height = h;
        return true;
    }
    bool IsFullScreen() const override { return m_fullScreen; }
    void ListDisplayModes(std::vector<DisplayModeDesc>& out) const override {
        out.insert(out.end(), m_modes.begin(), m_modes.end());
    }
    void DesktopSize(int& w, int& h) const override {
        w = h = 0;
        for (const DisplayModeDesc& m : m_modes)
            if (int64_t(m.width) * m.height > int64_t(w) * h) {
                w = m.width;
                h = m.height;
            }
    }
    // The display offers other modes from now on (a monitor changed).
    void SetModes(std::vector<DisplayModeDesc> modes) { m_modes = std::move(modes); }
    bool GetGammaRamp(GammaRampTable& ramp) const override {
        std::memcpy(ramp, m_gamma, sizeof m_gamma);
        return true;
    }
    bool SetGammaRamp(const GammaRampTable& ramp) override {
        std::memcpy(m_gamma, ramp, sizeof m_gamma);
        ++gammaChanges;
        return true;
    }
    void Inject(const InputEvent& e) { m_pending.push_back(e); }
    int gammaChanges = 0;

private:
    std::vector<DisplayModeDesc> m_modes;
    std::vector<InputEvent> m_pending;
    int m_width = 0, m_height = 0, m_cursorX = 0, m_cursorY = 0;
    bool m_fullScreen = false;
    GammaRampTable m_gamma;
};

uint32_t ModsFromSdl(SDL_Keymod m) {
    uint32_t r = 0;
    if (m & KMOD_SHIFT) r |= InputEvent::ModShift;
    if (m & KMOD_CTRL) r |= InputEvent::ModCtrl;
    if (m & KMOD_ALT) r |= InputEvent::ModAlt;
    return r;
}

uint32_t ButtonFlag(int button) {
    switch (button) {
    case 1: return MK_LBUTTON;
    case 2: return MK_MBUTTON;
    case 3: return MK_RBUTTON;
    case 4: return MK_XBUTTON1;
    case 5: return MK_XBUTTON2;
    default: return 0;
    }
}

// Xlib must be told before its first call that more than one thread talks to the display (SDL 2.26
// has no hint for it). Found at run time, so the platform does not link Xlib for this one call.
void EnableThreadedDisplay() {
    static const bool done = [] {
        if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto init = reinterpret_cast<int (*)()>(dlsym(x11, "XInitThreads"))) init();
        return true;
    }();
    (void)done;
}

// Xlib's own error handler ends the process with code 1. While an exit is under way another
// thread may still draw to the window being torn down; its error is dropped so the exit keeps
// its own code. Any other error goes to the handler that was there (SDL's, then Xlib's).
using XErrorHandlerFn = int (*)(void*, void*);
// Xlib's XErrorEvent, field for field (the platform does not include Xlib's headers: their macros
// clash with the platform's names), and the codes it is tested for.
struct XErrorRecord {
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kXSendEvent = 25;
XErrorHandlerFn g_previousXErrorHandler = nullptr;
int XErrorDuringExit(void* display, void* event) {
    if (IsExiting()) return 0;
    // SDL wakes a thread waiting for events by sending an event to one of the windows; when another
    // thread destroys that window in the same moment, the send fails. Nothing was lost: the waiting
    // thread's wait ends by its timeout.
    if (const auto* e = static_cast<const XErrorRecord*>(event);
        e && e->errorCode == kBadWindow && e->requestCode == kXSendEvent)
        return 0;
    return g_previousXErrorHandler ? g_previousXErrorHandler(display, event) : 0;
}
// The X server went away (the desktop closed, the server killed). Xlib would call exit after this
// handler, and the static destructors would then tear the window down over the dead connection,
// which never returns. Nothing can be drawn or read any more: the process ends here, saying why.
using XIOErrorHandlerFn = int (*)(void*);
int DisplayLost(void*) {
    static const char kLine[] = "display connection lost: the X server went away, the client ends\n";
    const ssize_t written = ::write(2, kLine, sizeof kLine - 1);
    (void)written;
    std::_Exit(kDisplayLostExitCode);
}
// Each start of video installs SDL's handler afresh (and its end puts back the one before), so ours
// goes on top again after every start.
void InstallXHandlers() {
    static void* const x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!x11) return;
    if (auto set = reinterpret_cast<XErrorHandlerFn (*)(XErrorHandlerFn)>(dlsym(x11, "XSetErrorHandler"))) {
        const XErrorHandlerFn previous = set(&XErrorDuringExit);
        if (previous != &XErrorDuringExit) g_previousXErrorHandler = previous;
    }
    if (auto set = reinterpret_cast<XIOErrorHandlerFn (*)(XIOErrorHandlerFn)>(dlsym(x11, "XSetIOErrorHandler")))
        set(&DisplayLost);
}

class SdlBackend final : public WindowBackend {
public:
    ~SdlBackend() override { Destroy(); }

    bool Create(const std::string& title, int w, int h) override {
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Loading threads draw through a second GL context while the main thread pumps events.
        EnableThreadedDisplay();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "video unavailable: %s\n", SDL_GetError());
            return false;
        }
        m_videoStarted = true;
        // After SDL's video start, which installs an error handler of its own that ours then calls.
        const char* driver = SDL_GetCurrentVideoDriver();
        m_xButtons = driver && std::strcmp(driver, "x11") == 0;
        if (m_xButtons) {
            InstallXHandlers();
            // The buttons are read from the X events themselves (their time and place).
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
        // The render device makes an OpenGL 3.3 core context on this window; the visual is
        // chosen now, so the buffers it needs are asked for before creation.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
        if (!m_window) {
            // A server without a stencil-capable visual still gets a GL window.
            SDL_GL_ResetAttributes();
            m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
        }
        if (!m_window) {
            std::fprintf(stderr, "window creation failed: %s\n", SDL_GetError());
            Destroy();
            return false;
        }
        return true;
    }
    void Destroy() override {
        if (m_window) {
            CloseWebViewsOn(m_window);
            SDL_DestroyWindow(m_window);
        }
        m_window = nullptr;
        if (m_xButtons) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        m_xButtons = false;
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
    }
    void Show() override {
        if (m_window) SDL_ShowWindow(m_window);
    }
    void* NativeHandle() const override { return m_window; }

    void Poll(std::vector<InputEvent>& out) override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) Convert(ev, out);
    }
    void Wait(uint32_t ms) override {
        // Null: wait without taking the event, so the next poll sees it in order.
        SDL_WaitEventTimeout(nullptr, int(ms));
    }
    void GetClientSize(int& w, int& h) const override {
        w = h = 0;
        if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    }
    void SetBounds(int x, int y, int w, int h) override {
        if (!m_window) return;
        SDL_SetWindowPosition(m_window, x, y);
        SDL_SetWindowSize(m_window, w, h);
    }
    bool GetCursorClientPos(int& x, int& y) const override {
        if (!m_window) return false;
        // Over the window, the point of the last motion event: the global query is answered from a
        // cache that a warped pointer does not refresh.
        if (SDL_GetMouseFocus() == m_window) {
            SDL_GetMouseState(&x, &y);
            return true;
        }
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(m_window, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
        return true;
    }
    void SetCursorClientPos(int x, int y) override {
        if (m_window) SDL_WarpMouseInWindow(m_window, x, y);
    }
    bool TestDisplayMode(int w, int h, int depth) override {
        if (!m_window) return false;
        int display = SDL_GetWindowDisplayIndex(m_window);
        if (display < 0) display = 0;
        int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            int bpp = int(SDL_BITSPERPIXEL(m.format));
            bool depthOk = bpp == depth || (depth == 32 && bpp == 24);
            if (m.w == w && m.h == h && depthOk) return true;
        }
        return false;
    }
    bool SetDisplayMode(bool fullScreen, int w, int h, int depth) override {
        if (!m_window) return false;
        if (fullScreen) {
            SDL_DisplayMode want{0, w, h, 0, nullptr}, got;
            int display = SDL_GetWindowDisplayIndex(m_window);
            if (!SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got)) return false;
            if (SDL_SetWindowDisplayMode(m_window, &got) != 0) return false;
            SDL_SetWindowSize(m_window, w, h);
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) != 0) return false;
        } else {
            if (SDL_SetWindowFullscreen(m_window, 0) != 0) return false;
            SDL_SetWindowSize(m_window, w, h);
        }
        return true;
    }
    int DesktopDepth() const override {
        int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 32;
        return int(SDL_BYTESPERPIXEL(mode.format)) * 8;
    }
    void ListDisplayModes(std::vector<DisplayModeDesc>& out) const override {
        const int display = DisplayIndex();
        const int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            out.push_back({m.w, m.h, int(SDL_BYTESPERPIXEL(m.format)) * 8, m.refresh_rate});
        }
    }
    void DesktopSize(int& w, int& h) const override {
        SDL_DisplayMode mode;
        w = h = 0;
        if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return;
        w = mode.w;
        h = mode.h;
    }
    bool GetGammaRamp(GammaRampTable& ramp) const override {
        return m_window && SDL_GetWindowGammaRamp(m_window, ramp[0], ramp[1], ramp[2]) == 0;
    }
    bool SetGammaRamp(const GammaRampTable& ramp) override {
        return m_window && SDL_SetWindowGammaRamp(m_window, ramp[0], ramp[1], ramp[2]) == 0;
    }
    void SetBorderless(bool borderless) override {
        WindowBackend::SetBorderless(borderless);
        if (m_window) SDL_SetWindowBordered(m_window, borderless ? SDL_FALSE : SDL_TRUE);
    }
    bool IsFullScreen() const override {
        return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    int DisplayIndex() const {
        const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        return display < 0 ? 0 : display;
    }

private:
    void Convert(const SDL_Event& ev, std::vector<InputEvent>& out) {
        InputEvent e;
        e.mods = ModsFromSdl(SDL_GetModState());
        switch (ev.type) {
        case SDL_QUIT:
            // A termination signal: ask the window to close as its close button would.
            e.kind = InputEvent::CloseRequested;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE: e.kind = InputEvent::CloseRequested; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = InputEvent::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = InputEvent::FocusLost; break;
            case SDL_WINDOWEVENT_MOVED:
                e.kind = InputEvent::Moved;
                e.x = ev.window.data1;
                e.y = ev.window.data2;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                e.kind = InputEvent::Resized;
                e.x = ev.window.data1;
                e.y = ev.window.data2;
                break;
            case SDL_WINDOWEVENT_MINIMIZED: e.kind = InputEvent::Minimized; break;
            case SDL_WINDOWEVENT_EXPOSED: e.kind = InputEvent::Exposed; break;
            default: return;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.kind = ev.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
            e.scancode = int(ev.key.keysym.scancode);
            e.repeat = ev.key.repeat != 0;
            e.mods = ModsFromSdl(SDL_Keymod(ev.key.keysym.mod));
            break;
        case SDL_TEXTINPUT:
            e.kind = InputEvent::Text;
            e.text = ev.text.text;
            break;
        case SDL_TEXTEDITING:
            e.kind = InputEvent::TextEditing;
            e.text = ev.edit.text;
            break;
        case SDL_MOUSEMOTION:
            e.kind = InputEvent::MouseMove;
            e.x = ev.motion.x;
            e.y = ev.motion.y;
            e.buttons = m_buttons;
            break;
        case SDL_SYSWMEVENT: {
            XButtonReport report;
            if (!m_xButtons || !ReadXButtonEvent(ev.syswm.msg, m_window, report)) return;
            // 4 to 7 are the wheels, which SDL reads.
            e.button = report.button <= 3 ? report.button : report.button == 8 ? 4 : report.button == 9 ? 5 : 0;
            if (e.button == 0) return;
            e.kind = report.press ? InputEvent::ButtonDown : InputEvent::ButtonUp;
            e.x = report.x;
            e.y = report.y;
            // An event sent without a time takes the time it is read at.
            e.time = report.time != 0 ? report.time : ev.syswm.timestamp;
            e.clicks = report.press ? m_clicks.Press(e.button, e.time, e.x, e.y) : 1;
            if (report.press) m_buttons |= ButtonFlag(e.button);
            else m_buttons &= ~ButtonFlag(e.button);
            e.buttons = m_buttons;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (m_xButtons) return;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            e.kind = down ? InputEvent::ButtonDown : InputEvent::ButtonUp;
            e.button = ev.button.button == SDL_BUTTON_LEFT     ? 1
                       : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                       : ev.button.button == SDL_BUTTON_RIGHT  ? 3
                       : ev.button.button == SDL_BUTTON_X1     ? 4
                       : ev.button.button == SDL_BUTTON_X2     ? 5
                                                               : 0;
            e.clicks = ev.button.clicks;
            e.x = ev.button.x;
            e.y = ev.button.y;
            if (down) m_buttons |= ButtonFlag(e.button);
            else m_buttons &= ~ButtonFlag(e.button);
            e.buttons = m_buttons;
            break;
        }
        case SDL_MOUSEWHEEL: {
            e.kind = InputEvent::Wheel;
            e.wheelSteps = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            SDL_GetGlobalMouseState(&e.screenX, &e.screenY);
            e.buttons = m_buttons;
            break;
        }
        default: return;
        }
        out.push_back(std::move(e));
    }

    SDL_Window* m_window = nullptr;
    bool m_videoStarted = false;
    uint32_t m_buttons = 0;
    // On X11 the buttons come from the X events, and their double clicks are told here.
    bool m_xButtons = false;
    DoubleClickDetector m_clicks;
};

// A queued message, and what taking it does besides dispatching it.
struct QueuedMessage {
    WindowMessage msg;
    // Keys, characters and compositions: addressed when taken, to the keyboard focus then.
    bool toKeyboardFocus = false;
    // The raw keyboard's part: a key (by USB usage id) down or up, or the focus lost or back.
    enum Raw : uint8_t { kNoRaw, kRawKeyDown, kRawKeyUp, kRawFocusLost, kRawFocusGained } raw = kNoRaw;
    int scancode = 0;
};

struct WindowState {
    std::mutex queueMutex;
    std::deque<QueuedMessage> queue;
    bool passEnded = false;
    bool quitPending = false;
    int quitCode = 0;

    std::unique_ptr<WindowBackend> backend;
    HeadlessBackend* headless = nullptr;
    WindowHandle handle = nullptr;
    WindowProcedure procedure = nullptr;
    bool headlessRequested = false;
    InputTranslator translator;
    std::vector<DisplayModeDesc> headlessModes = HeadlessModesOfSizes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}});
    std::vector<InputEvent> events;
    std::vector<WindowMessage> translated;
    bool cursorShown = true;
    // The custom cursor picture (0 x 0: the system arrow) and the SDL cursor made from it.
    int cursorWidth = 0, cursorHeight = 0;
    SDL_Cursor* customCursor = nullptr;
};

WindowState& State() {
    static WindowState s;
    return s;
}

bool HeadlessFromEnvironment() {
    const char* v = std::getenv("KAVEL_HEADLESS");
    return v && *v == '1';
}

bool IsKeyboardMessage(uint32_t message) {
    switch (message) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_SYSCHAR:
    case WM_IME_STARTCOMPOSITION: case WM_IME_ENDCOMPOSITION: case WM_IME_COMPOSITION:
        return true;
    default: return false;
    }
}

bool IsButtonMessage(uint32_t message) {
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN:
    case WM_XBUTTONUP: case WM_XBUTTONDBLCLK:
        return true;
    default: return false;
    }
}

QueuedMessage::Raw RawPartOf(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::KeyDown: return QueuedMessage::kRawKeyDown;
    case InputEvent::KeyUp: return QueuedMessage::kRawKeyUp;
    case InputEvent::FocusLost: return QueuedMessage::kRawFocusLost;
    case InputEvent::FocusGained: return QueuedMessage::kRawFocusGained;
    default: return QueuedMessage::kNoRaw;
    }
}

// Moves the backend's waiting events into the queue, in the order they came.
void PumpBackend() {
    WindowState& s = State();
    if (!s.backend) return;
    s.events.clear();
    s.backend->Poll(s.events);
    if (s.events.empty()) return;
    const uint32_t now = TickCount();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    for (const InputEvent& e : s.events) {
        s.translated.clear();
        s.translator.Translate(e, s.handle, now, s.translated);
        // The event's first message carries its raw part.
        QueuedMessage::Raw raw = RawPartOf(e);
        for (const WindowMessage& m : s.translated) {
            QueuedMessage q{m, IsKeyboardMessage(m.message), raw, e.scancode};
            raw = QueuedMessage::kNoRaw;
            s.queue.push_back(q);
        }
    }
}

// The message as it is taken now: addressed to the keyboard focus when it is keyboard input.
WindowMessage Addressed(const QueuedMessage& q) {
    WindowMessage m = q.msg;
    if (q.toKeyboardFocus) m.hwnd = GetKeyboardFocus();
    return m;
}

// What taking the message does to the raw keyboard; the key goes where the message goes.
void TakeRawPart(const QueuedMessage& q, const WindowMessage& addressed) {
    switch (q.raw) {
    case QueuedMessage::kRawKeyDown:
    case QueuedMessage::kRawKeyUp: {
        const EditModel* edit = GetEditModel(addressed.hwnd);
        const bool toBox = addressed.hwnd && addressed.hwnd != State().handle;
        RecordRawKey(q.scancode, q.raw == QueuedMessage::kRawKeyDown, addressed.time, edit && edit->IsSecret(), toBox);
        break;
    }
    case QueuedMessage::kRawFocusLost: ReleaseAllRawKeys(); break;
    case QueuedMessage::kRawFocusGained: RestoreRawKeys(); break;
    case QueuedMessage::kNoRaw: break;
    }
}

}  // namespace

void PrepareThreadedDisplay() { EnableThreadedDisplay(); }

void GuardDisplayErrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) InstallXHandlers();
}

WindowHandle MainWindow::Create(const std::string& title, int clientWidth, int clientHeight, WindowProcedure procedure) {
    WindowState& s = State();
    if (s.handle) return nullptr;
    std::unique_ptr<WindowBackend> backend;
    HeadlessBackend* headless = nullptr;
    if (!s.headlessRequested && !HeadlessFromEnvironment()) {
        auto sdl = std::make_unique<SdlBackend>();
        if (sdl->Create(title, clientWidth, clientHeight)) backend = std::move(sdl);
        else std::fprintf(stderr, "running without a window\n");
    }
    if (!backend) {
        auto h = std::make_unique<HeadlessBackend>(s.headlessModes);
        h->Create(title, clientWidth, clientHeight);
        headless = h.get();
        backend = std::move(h);
    }
    s.backend = std::move(backend);
    s.headless = headless;
    s.handle = s.backend.get();
    s.procedure = procedure;
    if (SendWindowMessage(s.handle, WM_CREATE, 0, 0) == -1) {
        // The procedure refused the window.
        s.backend.reset();
        s.headless = nullptr;
        s.handle = nullptr;
        return nullptr;
    }
    return s.handle;
}

void MainWindow::Destroy() {
    WindowState& s = State();
    if (!s.handle) return;
    WindowHandle h = s.handle;
    SendWindowMessage(h, WM_DESTROY, 0, 0);
    s.backend.reset();
    s.headless = nullptr;
    s.handle = nullptr;
    KillTimersOfWindow(h);
    // Posted messages and timers die with their window.
    std::lock_guard<std::mutex> lock(s.queueMutex);
    for (auto it = s.queue.begin(); it != s.queue.end();) it = it->msg.hwnd == h ? s.queue.erase(it) : it + 1;
}

bool MainWindow::Exists() { return State().handle != nullptr; }
WindowHandle MainWindow::Handle() { return State().handle; }
void* MainWindow::NativeHandle() { return State().backend ? State().backend->NativeHandle() : nullptr; }
bool MainWindow::IsHeadless() { return State().headless != nullptr; }

void MainWindow::Show() {
    if (State().backend) State().backend->Show();
}

void MainWindow::GetClientSize(int& width, int& height) {
    width = height = 0;
    if (State().backend) State().backend->GetClientSize(width, height);
}

void MainWindow::SetBounds(int x, int y, int w, int h) {
    if (State().backend) State().backend->SetBounds(x, y, w, h);
}

bool MainWindow::GetCursorClientPos(int& x, int& y) {
    x = y = 0;
    return State().backend && State().backend->GetCursorClientPos(x, y);
}

void MainWindow::SetCursorClientPos(int x, int y) {
    if (State().backend) State().backend->SetCursorClientPos(x, y);
}

bool MainWindow::TestDisplayMode(int w, int h, int depth) {
    return State().backend && State().backend->TestDisplayMode(w, h, depth);
}

bool MainWindow::SetDisplayMode(bool fullScreen, int w, int h, int depth) {
    return State().backend && State().backend->SetDisplayMode(fullScreen, w, h, depth);
}

bool MainWindow::IsFullScreen() { return State().backend && State().backend->IsFullScreen(); }
int MainWindow::DesktopDepth() { return State().backend ? State().backend->DesktopDepth() : 32; }
std::vector<DisplayModeDesc> MainWindow::ListDisplayModes() {
    std::vector<DisplayModeDesc> modes;
    if (State().backend) State().backend->ListDisplayModes(modes);
    return modes;
}
void MainWindow::DesktopSize(int& width, int& height) {
    width = height = 0;
    if (State().backend) State().backend->DesktopSize(width, height);
}
bool MainWindow::GetGammaRamp(GammaRampTable& ramp) { return State().backend && State().backend->GetGammaRamp(ramp); }
bool MainWindow::SetGammaRamp(const GammaRampTable& ramp) {
    return State().backend && State().backend->SetGammaRamp(ramp);
}
int MainWindow::HeadlessGammaChanges() { return State().headless ? State().headless->gammaChanges : 0; }
void MainWindow::SetBorderless(bool borderless) {
    if (State().backend) State().backend->SetBorderless(borderless);
}
bool MainWindow::IsBorderless() { return State().backend && State().backend->IsBorderless(); }

void MainWindow::SetProcedure(WindowProcedure procedure) { State().procedure = procedure; }
WindowProcedure MainWindow::Procedure() { return State().procedure; }
void MainWindow::SetCharCodePage(int codePage) { State().translator.SetCodePage(codePage); }
const InputTranslator& MainWindow::Translator() { return State().translator; }

void MainWindow::CompleteComposition(WindowHandle window) {
    WindowState& s = State();
    if (!s.translator.CompleteComposition()) return;
    // Stopping and starting text input drops what the input method still holds.
    if (s.backend && !s.headless) {
        SDL_StopTextInput();
        SDL_StartTextInput();
    }
    SendWindowMessage(window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    SendWindowMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
}
void MainWindow::UseHeadless(bool headless) { State().headlessRequested = headless; }

void MainWindow::ShowCursor(bool show) {
    State().cursorShown = show;
    if (State().backend && !State().headless) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
bool MainWindow::IsCursorShown() { return State().cursorShown; }

bool MainWindow::SetCursorImage(const std::vector<uint32_t>& argb, int width, int height, int hotX, int hotY) {
    WindowState& state = State();
    const bool picture = width > 0 && height > 0 && width <= 256 && height <= 256 &&
                         argb.size() >= size_t(width) * size_t(height);
    SDL_Cursor* previous = state.customCursor;
    state.customCursor = nullptr;
    state.cursorWidth = picture ? width : 0;
    state.cursorHeight = picture ? height : 0;
    if (state.backend && !state.headless) {
        if (picture) {
            // ARGB words in memory order B, G, R, A on a little-endian machine.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height,
                                                                      32, width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                state.customCursor = SDL_CreateColorCursor(surface, hotX, hotY);
                SDL_FreeSurface(surface);
            }
        }
        SDL_SetCursor(state.customCursor ? state.customCursor : SDL_GetDefaultCursor());
    }
    if (previous) SDL_FreeCursor(previous);
    return picture;
}

void MainWindow::GetCursorImageSize(int& width, int& height) {
    width = State().cursorWidth;
    height = State().cursorHeight;
}

void MainWindow::InjectInput(const InputEvent& e) {
    if (State().headless) State().headless->Inject(e);
}

void MainWindow::SetHeadlessDisplayModes(const std::vector<std::pair<int, int>>& sizes) {
    SetHeadlessDisplayModeList(HeadlessModesOfSizes(sizes));
}

void MainWindow::SetHeadlessDisplayModeList(const std::vector<DisplayModeDesc>& modes) {
    WindowState& s = State();
    s.headlessModes = modes;
    if (s.headless) s.headless->SetModes(modes);
}

bool PeekWindowMessage(WindowMessage& msg, uint32_t removeFlag) {
    PumpBackend();
    WindowState& s = State();
    std::unique_lock<std::mutex> lock(s.queueMutex);
    if (!s.queue.empty()) {
        const QueuedMessage q = s.queue.front();
        msg = Addressed(q);
        if (removeFlag & PM_REMOVE) {
            s.queue.pop_front();
            // A window may read the button state in its update: each change gets a frame of its own.
            if (IsButtonMessage(q.msg.message)) s.passEnded = true;
            lock.unlock();
            TakeRawPart(q, msg);
        }
        return true;
    }
    if (s.quitPending) {
        msg = WindowMessage{nullptr, WM_QUIT, uintptr_t(s.quitCode), 0, TickCount()};
        if (removeFlag & PM_REMOVE) s.quitPending = false;
        return true;
    }
    // Timers come last, as WM_TIMER is only made when nothing else waits.
    return TakeDueTimerMessage(msg, (removeFlag & PM_REMOVE) != 0);
}

bool GetWindowMessage(WindowMessage& msg) {
    for (;;) {
        if (PeekWindowMessage(msg, PM_REMOVE)) return msg.message != WM_QUIT;
        if (State().backend) State().backend->Wait(10);
        else SleepMs(10);
    }
}

bool TranslateWindowMessage(const WindowMessage& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    uint32_t ch = 0;
    switch (msg.wParam) {
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = 0x09; break;
    case VK_RETURN: ch = 0x0D; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default: break;
    }
    if (ch == 0 && msg.message == WM_KEYDOWN && msg.wParam >= 'A' && msg.wParam <= 'Z') {
        // Ctrl+letter gives the control character.
        const uint32_t mods = State().translator.KeyMods();
        if ((mods & InputEvent::ModCtrl) && !(mods & InputEvent::ModAlt)) ch = uint32_t(msg.wParam - 'A' + 1);
    }
    if (ch == 0) return false;
    // As the system's posted messages come before its input: next, before the keys typed after.
    WindowState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    if (msg.hwnd && msg.hwnd != s.handle && !IsChildWindow(msg.hwnd)) return false;
    s.queue.push_front(QueuedMessage{WindowMessage{msg.hwnd, msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch,
                                                   msg.lParam, msg.time}});
    return true;
}

intptr_t DispatchWindowMessage(const WindowMessage& msg) {
    // A timer with a callback runs it; one without reaches the window procedure.
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        DispatchTimerMessage(msg);
        return 0;
    }
    WindowState& s = State();
    if (msg.hwnd && msg.hwnd != s.handle && IsChildWindow(msg.hwnd)) return DispatchChildMessage(msg);
    if (!msg.hwnd || msg.hwnd != s.handle || !s.procedure) return 0;
    return s.procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    if (window && window != s.handle && !IsChildWindow(window)) return false;
    s.queue.push_back(QueuedMessage{WindowMessage{window, message, wParam, lParam, TickCount()}});
    return true;
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DispatchWindowMessage(WindowMessage{window, message, wParam, lParam, TickCount()});
}

void PostQuitMessage(int exitCode) {
    WindowState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.quitPending = true;
    s.quitCode = exitCode;
}

intptr_t DefWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    constexpr uintptr_t SC_CLOSE = 0xF060;
    switch (message) {
    case WM_CLOSE:
        if (window == MainWindow::Handle()) {
            MainWindow::Destroy();
            PostQuitMessage(0);
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window as its system menu would.
        if (wParam == VK_F4 && (uint32_t(lParam) & (1u << 29))) return SendWindowMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) return SendWindowMessage(window, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

void ClearWindowMessages() {
    WindowState& s = State();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.clear();
    s.quitPending = false;
    s.quitCode = 0;
}

void BeginMessagePass() { State().passEnded = false; }
void EndMessagePass() { State().passEnded = true; }
bool IsMessagePassEnded() { return State().passEnded; }

size_t PumpMessagePass(bool* quit) {
    // The pages shown over the window are served with its messages (nothing while none was shown).
    PumpWebViews();
    size_t dispatched = 0;
    WindowMessage m;
    BeginMessagePass();
    while (!IsMessagePassEnded() && PeekWindowMessage(m, PM_NOREMOVE)) {
        if (!GetWindowMessage(m)) {
            if (quit) *quit = true;
            break;
        }
        TranslateWindowMessage(m);
        DispatchWindowMessage(m);
        ++dispatched;
    }
    return dispatched;
}

int DoubleClickDetector::Press(int button, uint32_t time, int x, int y) {
    const bool second = m_armed && button == m_button && uint32_t(time - m_time) <= kTimeMs &&
                        std::abs(x - m_x) <= kSlack && std::abs(y - m_y) <= kSlack;
    // The press after a double click starts anew.
    m_armed = !second;
    m_button = button;
    m_time = time;
    m_x = x;
    m_y = y;
    return second ? 2 : 1;
}

}  // namespace plat
