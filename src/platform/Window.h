#pragma once
// The client's main window and its message queue. Native events become window-procedure message
// records with the numeric message codes, virtual-key codes and wParam/lParam packing that the game
// code compares. The real backend is an SDL2 window made for OpenGL; the headless backend has no
// native window and takes injected input, for tests and for runs without video.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using WindowHandle = void*;
using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WindowMessage {
    WindowHandle hwnd = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
};

// Message codes.
enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_ENDCOMPOSITION = 0x010E,
    WM_IME_COMPOSITION = 0x010F,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_XBUTTONDOWN = 0x020B,
    WM_XBUTTONUP = 0x020C,
    WM_XBUTTONDBLCLK = 0x020D,
    WM_IME_NOTIFY = 0x0282,
    WM_MOUSELEAVE = 0x02A3,
    WM_IME_CHAR = 0x0286,
    WM_CLEAR = 0x0303,
    WM_UNDO = 0x0304,
    WM_USER = 0x0400,
};

// Virtual-key codes ('0'..'9' and 'A'..'Z' are their ASCII codes).
enum : uint32_t {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_KANA = 0x15, VK_HANGUL = 0x15, VK_JUNJA = 0x17, VK_HANJA = 0x19, VK_KANJI = 0x19,
    VK_ESCAPE = 0x1B, VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D,
    VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6,
    VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9,
    VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

// Mouse-message key states (wParam), activation states, peek flags, size kinds, composition flags.
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10,
                  MK_XBUTTON1 = 0x20, MK_XBUTTON2 = 0x40 };
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : uint32_t { PM_NOREMOVE = 0, PM_REMOVE = 1 };
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };
enum : uint32_t { HTCLIENT = 1, HTCAPTION = 2 };
enum : uint32_t { GCS_COMPSTR = 0x0008, GCS_RESULTSTR = 0x0800 };
constexpr int WHEEL_DELTA = 120;

// Packing helpers: two 16-bit halves, and the signed halves of a packed value.
constexpr intptr_t MakeLParam(int low, int high) {
    return intptr_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
constexpr uintptr_t MakeWParam(int low, int high) { return uintptr_t(uint32_t(MakeLParam(low, high))); }
constexpr int LowWordSigned(intptr_t v) { return int16_t(uint16_t(uint32_t(v) & 0xFFFF)); }
constexpr int HighWordSigned(intptr_t v) { return int16_t(uint16_t(uint32_t(v) >> 16)); }
constexpr unsigned LowWord(uintptr_t v) { return unsigned(v & 0xFFFF); }
constexpr unsigned HighWord(uintptr_t v) { return unsigned((v >> 16) & 0xFFFF); }

// Key-message lParam: repeat count (bits 0-15), scan code (16-23), extended key (24), Alt held (29),
// key was down before (30), key being released (31).
intptr_t MakeKeyLParam(uint32_t scanCode, bool extended, uint32_t repeatCount, bool wasDown, bool released,
                       bool altDown);

// Virtual key, PC scan code and extended flag of a physical key given by its USB usage id (the
// numbering SDL scancodes use). vk 0 for keys the game has no code for.
struct KeyCode {
    uint32_t vk = 0;
    uint32_t scan = 0;
    bool extended = false;
};
KeyCode KeyFromScancode(int usbScancode);

// One native input or window event, as the backends see it.
struct InputEvent {
    enum Kind {
        KeyDown, KeyUp, Text, TextEditing, MouseMove, ButtonDown, ButtonUp, Wheel,
        FocusGained, FocusLost, CloseRequested, Moved, Resized, Minimized, Exposed,
    };
    Kind kind = MouseMove;
    int scancode = 0;      // keys: USB usage id
    bool repeat = false;   // keys: auto-repeat
    enum : uint32_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };
    uint32_t mods = 0;     // modifier keys held
    int button = 0;        // 1 left, 2 middle, 3 right, 4 and 5 the side buttons
    int clicks = 1;        // clicks in a row (2 = double-click)
    int x = 0, y = 0;      // client position, or the new position or size
    int screenX = 0, screenY = 0;
    int wheelSteps = 0;    // notches, positive away from the user
    uint32_t buttons = 0;  // MK_ button flags held after the event
    std::string text;      // Text / TextEditing: UTF-8
    uint32_t time = 0;     // buttons: the device's own time in milliseconds (the X server's), 0 unknown
};

// Tells a double click from two clicks by the presses' own times and places, as the system does: a
// press of the same button within kTimeMs of the previous press and within kSlack pixels of it,
// that press not itself the second of a double click. Times in milliseconds, wrapping.
class DoubleClickDetector {
public:
    static constexpr uint32_t kTimeMs = 500;
    static constexpr int kSlack = 2;
    // Clicks in a row of this press: 1, or 2 for the second of a double click.
    int Press(int button, uint32_t time, int x, int y);
    void Reset() { m_armed = false; }

private:
    bool m_armed = false;
    int m_button = 0, m_x = 0, m_y = 0;
    uint32_t m_time = 0;
};

// Turns input events into message records. Characters arrive as WM_CHAR, one per byte of the
// text in the character code page (so a double-byte character gives its lead byte, then its trail
// byte); a composition in progress is reported through the WM_IME_* messages.
class InputTranslator {
public:
    void SetCodePage(int codePage) { m_codePage = codePage; }
    int CodePage() const { return m_codePage; }
    void Translate(const InputEvent& e, WindowHandle window, uint32_t time, std::vector<WindowMessage>& out);
    bool Composing() const { return m_composing; }
    // Ends a composition in progress, its text becoming the result; false when none was going on.
    bool CompleteComposition();
    // The composition text and the last result, in the character code page.
    const std::string& CompositionText() const { return m_composition; }
    const std::string& ResultText() const { return m_result; }
    // Modifier keys as of the last key event.
    uint32_t KeyMods() const { return m_keyMods; }

private:
    uint32_t m_keyMods = 0;
    int m_codePage = 932;
    bool m_composing = false;
    std::string m_composition;
    std::string m_result;
};

// One display mode of the desktop.
struct DisplayModeDesc {
    int width = 0, height = 0, bits = 0, refreshRate = 0;
};

// The screen's gamma ramp: red, green and blue, 256 entries each.
using GammaRampTable = uint16_t[3][256];

// What a backend does for the main window.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual bool Create(const std::string& title, int clientWidth, int clientHeight) = 0;
    virtual void Destroy() = 0;
    virtual void Show() = 0;
    virtual void* NativeHandle() const = 0;
    // Appends the native events waiting now.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
    // Waits at most the given time for a native event.
    virtual void Wait(uint32_t milliseconds) = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;
    virtual void SetBounds(int x, int y, int clientWidth, int clientHeight) = 0;
    virtual bool GetCursorClientPos(int& x, int& y) const = 0;
    // Moves the system cursor to a client position of the window.
    virtual void SetCursorClientPos(int x, int y) = 0;
    // True when a full-screen mode of that size and depth can be set.
    virtual bool TestDisplayMode(int width, int height, int depth) = 0;
    virtual bool SetDisplayMode(bool fullScreen, int width, int height, int depth) = 0;
    virtual bool IsFullScreen() const = 0;
    // Bits per pixel of the desktop's current mode.
    virtual int DesktopDepth() const { return 32; }
    // The modes the desktop offers, in the system's order.
    virtual void ListDisplayModes(std::vector<DisplayModeDesc>& out) const = 0;
    // Size of the desktop's current mode.
    virtual void DesktopSize(int& width, int& height) const = 0;
    virtual bool GetGammaRamp(GammaRampTable& ramp) const = 0;
    virtual bool SetGammaRamp(const GammaRampTable& ramp) = 0;
    // A window without caption, system menu and minimize box (the borderless full-screen style).
    virtual void SetBorderless(bool borderless) { m_borderless = borderless; }
    bool IsBorderless() const { return m_borderless; }

protected:
    bool m_borderless = false;
};

class MainWindow {
public:
    // Creates the main window with a client area of exactly that size, hidden, with the procedure
    // that its messages are dispatched to (WM_CREATE is sent during creation). The SDL backend is
    // used unless headless mode was asked for (UseHeadless, or KAVEL_HEADLESS=1) or video cannot
    // start. Null when a main window exists already or creation failed.
    static WindowHandle Create(const std::string& title, int clientWidth, int clientHeight, WindowProcedure procedure);
    // Sends WM_DESTROY, then destroys the native window. Nothing when there is no window.
    static void Destroy();
    static bool Exists();
    static WindowHandle Handle();
    // The native window (an SDL_Window*), null when headless or absent.
    static void* NativeHandle();
    static bool IsHeadless();
    static void Show();
    static void GetClientSize(int& width, int& height);
    static void SetBounds(int x, int y, int clientWidth, int clientHeight);
    static bool GetCursorClientPos(int& x, int& y);
    // Warps the system cursor to a client position (mouse-look holds it still this way).
    static void SetCursorClientPos(int x, int y);
    static bool TestDisplayMode(int width, int height, int depth);
    static bool SetDisplayMode(bool fullScreen, int width, int height, int depth);
    static bool IsFullScreen();
    // Bits per pixel of the desktop's current mode (32 when unknown).
    static int DesktopDepth();
    // The desktop's modes (none without a window) and its current size (0 x 0 without one).
    static std::vector<DisplayModeDesc> ListDisplayModes();
    static void DesktopSize(int& width, int& height);
    // The screen's gamma ramp; false without a window or when the system refuses. The headless
    // backend keeps what is set (identity at first) and counts the changes.
    static bool GetGammaRamp(GammaRampTable& ramp);
    static bool SetGammaRamp(const GammaRampTable& ramp);
    static int HeadlessGammaChanges();
    static void SetBorderless(bool borderless);
    static bool IsBorderless();
    static void SetProcedure(WindowProcedure procedure);
    static WindowProcedure Procedure();
    // Code page of the WM_CHAR bytes (932 by default).
    static void SetCharCodePage(int codePage);
    static const InputTranslator& Translator();
    // A composition in progress is completed into the window (its text arrives there as the result)
    // and the input method starts afresh, so the text is not committed again elsewhere.
    static void CompleteComposition(WindowHandle window);
    // The system (hardware) cursor over the window.
    static void ShowCursor(bool show);
    static bool IsCursorShown();
    // A picture (ARGB words, row by row, at most 256 x 256) as the cursor over the window; an empty
    // picture gives the system arrow back. False, the arrow back, for an empty or bad picture. The
    // headless backend only keeps the size.
    static bool SetCursorImage(const std::vector<uint32_t>& argb, int width, int height, int hotX, int hotY);
    static void GetCursorImageSize(int& width, int& height);

    // Headless mode for windows created from now on.
    static void UseHeadless(bool headless);
    // Headless backend: input as the device would deliver it, and the display modes it offers and
    // accepts (by default 640x480, 800x600, 1024x768, 1280x1024 at 16 or 32 bits, 60 Hz): sizes at
    // both depths, or whole modes. A headless window that exists offers the new ones at once.
    static void InjectInput(const InputEvent& e);
    static void SetHeadlessDisplayModes(const std::vector<std::pair<int, int>>& sizes);
    static void SetHeadlessDisplayModeList(const std::vector<DisplayModeDesc>& modes);
};

// Queue operations of the main thread, named after the calls they replace. Keys, characters and
// compositions are addressed when they are taken from the queue, to the window that has the
// keyboard focus then (as the system's input queue does): a Tab handled before them may move the
// focus first. The raw keyboard (DirectInput.h) takes each key as its message is taken.
// Peek: false when nothing waits; with PM_REMOVE the message is taken.
bool PeekWindowMessage(WindowMessage& msg, uint32_t removeFlag);
// Waits for a message; false when it is WM_QUIT.
bool GetWindowMessage(WindowMessage& msg);
// Posts WM_CHAR for the keys that produce a control character (Backspace, Tab, Enter, Escape,
// Ctrl+letter); printable characters come from the text input. The character is taken next,
// before input that came after its key. True when one was posted.
bool TranslateWindowMessage(const WindowMessage& msg);
// Calls the procedure of the message's window; 0 for a message to no live window.
intptr_t DispatchWindowMessage(const WindowMessage& msg);
// Any thread may post.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// WM_QUIT with the exit code as wParam is delivered once the queue is otherwise empty.
void PostQuitMessage(int exitCode);
// The default procedure: WM_CLOSE destroys the window and posts the quit message; everything else
// answers 0.
intptr_t DefWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Drops every queued message and a pending quit (tests).
void ClearWindowMessages();

// A pass of the main loop's message pump. Input that the frame must answer before any later input
// is handled ends the pass once it is dispatched, and the rest of the queue waits for the next pass,
// after the frame: a Tab or Enter that an edit box took (its window moves the focus or reads the
// line in its update) and every mouse button press, release and double click (windows that read
// the button state in their update see each change). So keys and clicks act in the order they were
// made however slow the frames are.
void BeginMessagePass();
// Ends the current pass after the message being dispatched.
void EndMessagePass();
bool IsMessagePassEnded();
// One pass of the pump: the messages taken are translated and dispatched until the queue is empty
// or the pass ends; the number dispatched. quit (when given) is set when the quit message was taken.
size_t PumpMessagePass(bool* quit = nullptr);

// Tells Xlib, before video starts, that several threads talk to the display (windows of our own
// that start video call it first).
void PrepareThreadedDisplay();
// After video has started: the display's errors go through the platform's handlers (an exit under
// way or a wake-up sent to a window just destroyed does not end the process; a lost display does,
// with its own code).
void GuardDisplayErrors();

// The exit code of a client whose X server went away under it (the display connection is lost:
// the process ends at once, with a line on standard error, and tears nothing down on it).
constexpr int kDisplayLostExitCode = 1;

}  // namespace plat
