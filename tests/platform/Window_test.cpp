/*
 * Checks the window layer from raw input up to a real X11 window. The first tests feed single
 * events to a translator and compare the messages it returns. The headless fixtures then inject
 * events into a window without a screen, pump the queue and look at what a recording procedure,
 * two edit boxes and the raw keyboard received. The last tests need a display and skip themselves
 * without one. The window, queue and focus are shared by the whole process, so the fixtures clear
 * them before and after a test.
 */
#include "platform/Window.h"

#include "platform/DirectInput.h"
#include "platform/EditWindow.h"
#include "platform/SkinWindow.h"
#include "support/ClientProcess.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using plat::InputEvent;
using plat::WindowMessage;

// Checks the packing of a key message: the repeat count in the low word, the scan code above it,
// then flags for an extended key (bit 24), Alt (bit 29), a key that was already down (bit 30) and
// a release (bit 31).
TEST(WindowPacking, KeyLParamBits) {
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x1E, false, 1, false, false, false)), 0x001E0001u);
    // A release sets bits 30 and 31 together, which gives the leading C.
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x1E, false, 1, true, true, false)), 0xC01E0001u);
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x38, false, 1, false, false, true)), 0x20380001u);
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x4B, true, 1, false, false, false)), 0x014B0001u);
    // -5 is stored as 0xFFFB in the low word and must come back negative, without disturbing the
    // 700 above it.
    EXPECT_EQ(plat::LowWordSigned(plat::MakeLParam(-5, 700)), -5);
    EXPECT_EQ(plat::HighWordSigned(plat::MakeLParam(-5, 700)), 700);
}

// Maps USB key numbers to virtual keys. Several keys share a virtual key and differ elsewhere:
// both Shift keys give VK_SHIFT with scan codes 0x2A and 0x36, and the two Enter keys differ only
// in the extended flag. An unknown key gives all zeros.
TEST(WindowPacking, PhysicalKeysGiveVirtualKeysAndScanCodes) {
    struct Row {
        int usb;
        uint32_t vk, scan;
        bool extended;
    } rows[] = {
        {4, 'A', 0x1E, false},          {29, 'Z', 0x2C, false},          {30, '1', 0x02, false},
        {39, '0', 0x0B, false},         {40, plat::VK_RETURN, 0x1C, false}, {41, plat::VK_ESCAPE, 0x01, false},
        {42, plat::VK_BACK, 0x0E, false}, {44, plat::VK_SPACE, 0x39, false}, {58, plat::VK_F1, 0x3B, false},
        {68, plat::VK_F11, 0x57, false}, {80, plat::VK_LEFT, 0x4B, true},  {88, plat::VK_RETURN, 0x1C, true},
        {98, plat::VK_NUMPAD0, 0x52, false}, {225, plat::VK_SHIFT, 0x2A, false}, {229, plat::VK_SHIFT, 0x36, false},
        {228, plat::VK_CONTROL, 0x1D, true}, {226, plat::VK_MENU, 0x38, false}, {53, plat::VK_OEM_3, 0x29, false},
        {0, 0, 0, false},
    };
    for (const Row& r : rows) {
        plat::KeyCode k = plat::KeyFromScancode(r.usb);
        EXPECT_EQ(k.vk, r.vk) << r.usb;
        EXPECT_EQ(k.scan, r.scan) << r.usb;
        EXPECT_EQ(k.extended, r.extended) << r.usb;
    }
}

std::vector<WindowMessage> Translate(plat::InputTranslator& t, const InputEvent& e) {
    std::vector<WindowMessage> out;
    // The handle is a made-up number and the time is zero, since these tests only look at the
    // messages and their parameters.
    t.Translate(e, reinterpret_cast<plat::WindowHandle>(0x10), 0, out);
    return out;
}

// Builds a key event; the fields not set here keep their defaults.
InputEvent Key(InputEvent::Kind kind, int usb, uint32_t mods = 0, bool repeat = false) {
    InputEvent e;
    e.kind = kind;
    e.scancode = usb;
    e.mods = mods;
    e.repeat = repeat;
    return e;
}

TEST(InputTranslation, KeysBecomeKeyAndSystemKeyMessages) {
    plat::InputTranslator t;
    auto m = Translate(t, Key(InputEvent::KeyDown, 4));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, plat::WM_KEYDOWN);
    EXPECT_EQ(m[0].wParam, uintptr_t('A'));
    EXPECT_EQ(uint32_t(m[0].lParam), 0x001E0001u);
    // A repeat differs from the first press only in bit 30, the key having been down before.
    m = Translate(t, Key(InputEvent::KeyDown, 4, 0, true));
    EXPECT_EQ(uint32_t(m[0].lParam), 0x401E0001u);
    m = Translate(t, Key(InputEvent::KeyUp, 4));
    EXPECT_EQ(m[0].message, plat::WM_KEYUP);
    EXPECT_EQ(uint32_t(m[0].lParam), 0xC01E0001u);
    // Alt alone, Alt+key and F10 are system keys; AltGr (Ctrl+Alt) is not.
    m = Translate(t, Key(InputEvent::KeyDown, 226, InputEvent::ModAlt));
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYDOWN);
    EXPECT_EQ(m[0].wParam, uintptr_t(plat::VK_MENU));
    EXPECT_EQ(uint32_t(m[0].lParam), 0x20380001u);
    m = Translate(t, Key(InputEvent::KeyUp, 226));
    // The event for the release carries no Alt modifier, yet the release of Alt itself is still a
    // system key.
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYUP);
    m = Translate(t, Key(InputEvent::KeyDown, 61, InputEvent::ModAlt));
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYDOWN);
    EXPECT_EQ(m[0].wParam, uintptr_t(plat::VK_F4));
    // F10 is pressed here without any modifier.
    m = Translate(t, Key(InputEvent::KeyDown, 67));
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYDOWN);
    m = Translate(t, Key(InputEvent::KeyDown, 20, InputEvent::ModAlt | InputEvent::ModCtrl));
    EXPECT_EQ(m[0].message, plat::WM_KEYDOWN);
    // A key without a virtual key gives no message at all.
    EXPECT_TRUE(Translate(t, Key(InputEvent::KeyDown, 0)).empty());
}

// Text arrives as UTF-8 and leaves as one WM_CHAR per byte of the current code page, so a
// double-byte character takes two messages, lead byte first.
TEST(InputTranslation, TextBecomesCodePageCharacters) {
    plat::InputTranslator t;
    InputEvent e;
    e.kind = InputEvent::Text;
    e.text = "a\xE3\x81\x82";  // "a" and HIRAGANA A, 0x82 0xA0 in code page 932
    auto m = Translate(t, e);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, plat::WM_CHAR);
    EXPECT_EQ(m[0].wParam, uintptr_t('a'));
    EXPECT_EQ(m[1].wParam, 0x82u);
    EXPECT_EQ(m[2].wParam, 0xA0u);
    // The code page can change between events. The same translator then encodes the next text with
    // the new one.
    t.SetCodePage(949);
    e.text = "\xED\x95\x9C";  // HANGUL HAN, 0xC7 0xD1 in code page 949
    m = Translate(t, e);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].wParam, 0xC7u);
    EXPECT_EQ(m[1].wParam, 0xD1u);
}

// Follows text through an input method. The first edit opens a composition and reports its text;
// later text either commits it as a result or, when empty, cancels it. The message only says which
// string changed, and the string itself is fetched from the translator in code page bytes.
TEST(InputTranslation, CompositionIsReportedThroughInputMethodMessages) {
    plat::InputTranslator t;
    InputEvent edit;
    edit.kind = InputEvent::TextEditing;
    edit.text = "\xE3\x81\x82";
    auto m = Translate(t, edit);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].message, plat::WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(m[1].message, plat::WM_IME_COMPOSITION);
    EXPECT_EQ(uint32_t(m[1].lParam), plat::GCS_COMPSTR);
    EXPECT_EQ(t.CompositionText(), "\x82\xA0");
    InputEvent commit;
    commit.kind = InputEvent::Text;
    commit.text = "\xE4\xBA\x9C";  // a kanji: 0x88 0x9F
    m = Translate(t, commit);
    // During a composition the committed text comes as a result string, without any WM_CHAR.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].message, plat::WM_IME_COMPOSITION);
    EXPECT_EQ(uint32_t(m[0].lParam), plat::GCS_RESULTSTR);
    EXPECT_EQ(m[1].message, plat::WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(t.ResultText(), "\x88\x9F");
    EXPECT_FALSE(t.Composing());
    // A cancelled composition ends without a result.
    Translate(t, edit);
    // An edit with empty text is how the cancellation arrives.
    edit.text.clear();
    m = Translate(t, edit);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].message, plat::WM_IME_ENDCOMPOSITION);
}

TEST(InputTranslation, MouseMessagesPackPositionButtonsAndWheel) {
    plat::InputTranslator t;
    InputEvent e;
    e.kind = InputEvent::MouseMove;
    e.x = 300;
    e.y = 200;
    e.buttons = plat::MK_LBUTTON;
    e.mods = InputEvent::ModShift;
    auto m = Translate(t, e);
    // A move first asks for the cursor to be set, then reports the position.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].message, plat::WM_SETCURSOR);
    EXPECT_EQ(m[1].message, plat::WM_MOUSEMOVE);
    // The held mouse button comes from the event's buttons and Shift from its modifiers; both are
    // merged into one set of flags.
    EXPECT_EQ(m[1].wParam, uintptr_t(plat::MK_LBUTTON | plat::MK_SHIFT));
    EXPECT_EQ(plat::LowWordSigned(m[1].lParam), 300);
    EXPECT_EQ(plat::HighWordSigned(m[1].lParam), 200);

    // The click count decides between a press and a double click: 2 gives the double-click
    // message, while 3 is a plain press again. Releases do not depend on the count.
    struct Row {
        InputEvent::Kind kind;
        int button, clicks;
        uint32_t message;
    } rows[] = {
        {InputEvent::ButtonDown, 1, 1, plat::WM_LBUTTONDOWN}, {InputEvent::ButtonDown, 1, 2, plat::WM_LBUTTONDBLCLK},
        {InputEvent::ButtonDown, 1, 3, plat::WM_LBUTTONDOWN}, {InputEvent::ButtonUp, 1, 2, plat::WM_LBUTTONUP},
        {InputEvent::ButtonDown, 3, 1, plat::WM_RBUTTONDOWN}, {InputEvent::ButtonDown, 3, 2, plat::WM_RBUTTONDBLCLK},
        {InputEvent::ButtonUp, 3, 1, plat::WM_RBUTTONUP},     {InputEvent::ButtonDown, 2, 1, plat::WM_MBUTTONDOWN},
        {InputEvent::ButtonUp, 2, 1, plat::WM_MBUTTONUP},     {InputEvent::ButtonDown, 4, 1, plat::WM_XBUTTONDOWN},
    };
    for (const Row& r : rows) {
        InputEvent b;
        b.kind = r.kind;
        b.button = r.button;
        b.clicks = r.clicks;
        b.x = 10;
        b.y = 20;
        m = Translate(t, b);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].message, r.message) << r.button << "/" << r.clicks;
        EXPECT_EQ(m[0].lParam, plat::MakeLParam(10, 20));
    }

    InputEvent w;
    w.kind = InputEvent::Wheel;
    w.wheelSteps = 1;
    // Wheel messages carry the position on the screen, not the one inside the window that other
    // mouse messages use.
    w.screenX = 1500;
    w.screenY = 900;
    m = Translate(t, w);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, plat::WM_MOUSEWHEEL);
    // One step is 120, held in the high word as a signed number, so two steps back give -240.
    EXPECT_EQ(int16_t(plat::HighWord(m[0].wParam)), 120);
    EXPECT_EQ(plat::LowWordSigned(m[0].lParam), 1500);
    w.wheelSteps = -2;
    m = Translate(t, w);
    EXPECT_EQ(int16_t(plat::HighWord(m[0].wParam)), -240);
}

// The order of the messages matters to a window procedure: on losing focus the deactivation comes
// before WM_KILLFOCUS, and on gaining it WM_SETFOCUS comes last.
TEST(InputTranslation, FocusAndCloseMessages) {
    plat::InputTranslator t;
    InputEvent e;
    e.kind = InputEvent::FocusLost;
    auto m = Translate(t, e);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, plat::WM_ACTIVATE);
    EXPECT_EQ(m[0].wParam, uintptr_t(plat::WA_INACTIVE));
    EXPECT_EQ(m[1].message, plat::WM_ACTIVATEAPP);
    EXPECT_EQ(m[2].message, plat::WM_KILLFOCUS);
    e.kind = InputEvent::FocusGained;
    m = Translate(t, e);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].message, plat::WM_ACTIVATEAPP);
    EXPECT_EQ(m[0].wParam, 1u);
    EXPECT_EQ(m[2].message, plat::WM_SETFOCUS);
    e.kind = InputEvent::CloseRequested;
    EXPECT_EQ(Translate(t, e).at(0).message, plat::WM_CLOSE);
}

// The headless main window with a recording procedure.
std::vector<WindowMessage>* g_seen = nullptr;
// Notes the message and then lets the default procedure act on it. That second part is what makes
// a close request really destroy the window in the tests below.
intptr_t Recording(plat::WindowHandle w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    if (g_seen) g_seen->push_back(WindowMessage{w, msg, wp, lp, 0});
    return plat::DefWindowProcedure(w, msg, wp, lp);
}

class HeadlessWindow : public testing::Test {
protected:
    void SetUp() override {
        g_seen = &seen;
        // Messages left in the shared queue by an earlier test would otherwise be pumped here.
        plat::ClearWindowMessages();
        // Headless mode must be chosen before the window is created.
        plat::MainWindow::UseHeadless(true);
        window = plat::MainWindow::Create("Kavel", 1024, 768, &Recording);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The window is destroyed while g_seen still points to the list, because destroying it
        // calls the recording procedure once more. The pointer is cleared last, before the list
        // goes away with the fixture.
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::ClearWindowMessages();
        g_seen = nullptr;
    }
    // Pumps as the main loop does; false when the quit message came.
    bool Pump() {
        WindowMessage m;
        // The peek leaves the message in the queue and only tells whether there is one, so that
        // GetWindowMessage takes it and can report a quit by returning false.
        while (plat::PeekWindowMessage(m, plat::PM_NOREMOVE)) {
            if (!plat::GetWindowMessage(m)) return false;
            // Translating a key press adds its character message, so it must be done for each
            // message before the dispatch.
            plat::TranslateWindowMessage(m);
            plat::DispatchWindowMessage(m);
        }
        return true;
    }
    std::vector<WindowMessage> seen;
    plat::WindowHandle window = nullptr;
};

TEST_F(HeadlessWindow, CreationSendsCreateAndKeepsTheClientSize) {
    // WM_CREATE was handled inside the call that created the window, before anything was pumped.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, plat::WM_CREATE);
    EXPECT_TRUE(plat::MainWindow::IsHeadless());
    EXPECT_EQ(plat::MainWindow::NativeHandle(), nullptr);
    int w = 0, h = 0;
    plat::MainWindow::GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // There is only one main window, so a second creation fails while the first exists.
    EXPECT_EQ(plat::MainWindow::Create("again", 1, 1, &Recording), nullptr);
}

TEST_F(HeadlessWindow, InjectedInputIsPeekedGotTranslatedAndDispatched) {
    // Drops the WM_CREATE recorded during SetUp, so that the counts below start at zero.
    seen.clear();
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 40));
    WindowMessage m;
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_NOREMOVE));
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_NOREMOVE));  // still there
    EXPECT_TRUE(Pump());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, plat::WM_KEYDOWN);
    EXPECT_EQ(seen[1].message, plat::WM_CHAR);  // Enter gives its control character
    EXPECT_EQ(seen[1].wParam, 13u);
    seen.clear();
    // Ctrl+C gives character 3.
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 224, InputEvent::ModCtrl));
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 6, InputEvent::ModCtrl));
    EXPECT_TRUE(Pump());
    // Ctrl down, C down and the character. Ctrl alone adds no character of its own.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].message, plat::WM_CHAR);
    EXPECT_EQ(seen[2].wParam, 3u);
    int x = 0, y = 0;
    InputEvent move;
    move.kind = InputEvent::MouseMove;
    move.x = 12;
    move.y = 34;
    plat::MainWindow::InjectInput(move);
    EXPECT_TRUE(Pump());
    // The injected move also becomes the cursor position, so the headless window needs no real
    // pointer.
    EXPECT_TRUE(plat::MainWindow::GetCursorClientPos(x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
}

// The quit was posted first and still arrives after the other message. It holds back until the
// queue is empty, carries the exit code in wParam, and is delivered once.
TEST_F(HeadlessWindow, QuitComesAfterTheMessagesAlreadyQueued) {
    plat::PostQuitMessage(7);
    plat::PostWindowMessage(window, plat::WM_USER + 1, 0, 0);
    WindowMessage m;
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_REMOVE));
    EXPECT_EQ(m.message, plat::WM_USER + 1);
    EXPECT_FALSE(plat::GetWindowMessage(m));
    EXPECT_EQ(m.message, plat::WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(plat::PeekWindowMessage(m, plat::PM_REMOVE));
}

// Follows a close request to its end: WM_CLOSE reaches the procedure, the default handling
// destroys the window, which sends WM_DESTROY, and the quit then ends the pump. The quit itself is
// not dispatched, so three messages are seen.
TEST_F(HeadlessWindow, CloseDestroysTheWindowAndPostsQuit) {
    seen.clear();
    plat::PostWindowMessage(window, plat::WM_USER, 0, 0);
    InputEvent close;
    close.kind = InputEvent::CloseRequested;
    plat::MainWindow::InjectInput(close);
    EXPECT_FALSE(Pump());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, plat::WM_USER);
    EXPECT_EQ(seen[1].message, plat::WM_CLOSE);
    EXPECT_EQ(seen[2].message, plat::WM_DESTROY);
    EXPECT_FALSE(plat::MainWindow::Exists());
    // Messages to the destroyed window are neither queued nor dispatched.
    EXPECT_FALSE(plat::PostWindowMessage(window, plat::WM_USER, 0, 0));
    EXPECT_EQ(plat::DispatchWindowMessage(WindowMessage{window, plat::WM_USER, 0, 0, 0}), 0);
}

// Nothing here handles the keys, so it is the default procedure that turns Alt+F4 into a close.
TEST_F(HeadlessWindow, AltF4ClosesTheWindow) {
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 226, InputEvent::ModAlt));
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 61, InputEvent::ModAlt));
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(plat::MainWindow::Exists());
}

// Keys typed in one burst: usb ids with the text they type (none for Tab and Backspace).
void InjectTyped(const std::vector<std::pair<int, const char*>>& keys) {
    // Queues a press, its text and the release for every key, in the order a keyboard would
    // deliver them, and dispatches nothing.
    for (const auto& [usb, text] : keys) {
        plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, usb));
        if (text) {
            InputEvent t;
            t.kind = InputEvent::Text;
            t.text = text;
            plat::MainWindow::InjectInput(t);
        }
        plat::MainWindow::InjectInput(Key(InputEvent::KeyUp, usb));
    }
}

// An edit box whose Tab ends the pump's pass, as the game's inputs do.
plat::WindowProcedure g_editClass = nullptr;
// Stands in front of the edit box's own procedure. The Tab press ends the pass, so that the focus
// can move before later keys are handed out; the Tab character is swallowed so it does not land in
// the text; the rest goes on to the box.
intptr_t TabEndsThePass(plat::WindowHandle w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    if (msg == plat::WM_KEYDOWN && wp == plat::VK_TAB) plat::EndMessagePass();
    if (msg == plat::WM_CHAR && wp == '\t') return 0;
    return plat::CallWindowProcedure(g_editClass, w, msg, wp, lp);
}

// The buffer holds 63 bytes and the terminator, plenty for the few letters typed in these tests.
std::string TextOf(plat::WindowHandle box) {
    char text[64];
    plat::GetWindowText(box, text, sizeof text);
    return text;
}

// Adds two edit boxes and a raw keyboard reader to the headless window, to show that the boxes and
// the raw keyboard agree about which keys have been taken.
class HeadlessPump : public HeadlessWindow {
protected:
    void SetUp() override {
        HeadlessWindow::SetUp();
        for (int i = 0; i < 2; ++i) {
            boxes[i] = plat::CreateEditWindow(plat::WS_CHILD, 0, 0, 100, 20, i + 1);
            ASSERT_NE(boxes[i], nullptr);
            // One variable keeps the replaced procedure for both boxes, which works as long as
            // both were created with the same one.
            g_editClass = plat::SetWindowProcedure(boxes[i], &TabEndsThePass);
        }
        reader = plat::DirectInput::Create();
    }
    void TearDown() override {
        delete reader;
        // The focus returns to the main window before the boxes go, so that it never stays on a
        // destroyed one. The base class then destroys the main window last.
        plat::SetKeyboardFocus(window);
        for (plat::WindowHandle box : boxes) plat::DestroyChildWindow(box);
        HeadlessWindow::TearDown();
    }
    // One pass of the main loop's pump; the messages it dispatched.
    size_t Pass() { return plat::PumpMessagePass(); }
    std::vector<plat::RawKeyEvent> RawKeys() {
        std::vector<plat::RawKeyEvent> keys;
        // Reading empties the buffer, so a second call returns only the keys taken since the
        // first.
        reader->ReadBufferedKeys(keys);
        return keys;
    }
    plat::WindowHandle boxes[2] = {};
    plat::DirectInput* reader = nullptr;
};

TEST(RawKeyCodes, KeysHaveTheirDirectInputCodes) {
    // By USB usage: the codes the game's key table names (Num Lock runs, Pause is its own key).
    const std::pair<int, uint8_t> keys[] = {{4, 0x1E},  {40, 0x1C},  {83, 0x45},  {72, 0xC5},  {80, 0xCB},
                                            {88, 0x9C}, {228, 0x9D}, {92, 0x4B},  {84, 0xB5}};
    // Extended keys have 0x80 added to their scan code: Left is 0x4B on the keypad and 0xCB as an
    // arrow key. Num Lock and Pause differ in the same way, 0x45 and 0xC5.
    for (const auto& [usage, dik] : keys) EXPECT_EQ(plat::DikFromScancode(usage), dik) << "usage " << usage;
}

// Shows that a key's destination is decided when it is taken from the queue, not when it is typed.
// If the whole burst were sent to the box focused at the start, "hi" would end up in the first
// box.
TEST_F(HeadlessPump, KeysAfterATabGoWhereTheFocusIsWhenTheyAreTaken) {
    plat::SetKeyboardFocus(boxes[0]);
    // "bo", Tab, "hi" in one burst, all waiting before the pump runs.
    InjectTyped({{5, "b"}, {18, "o"}, {43, nullptr}, {11, "h"}, {12, "i"}});
    Pass();
    EXPECT_EQ(TextOf(boxes[0]), "bo");
    EXPECT_EQ(TextOf(boxes[1]), "");
    // The raw keyboard has the keys up to the Tab, all taken by a box, and nothing after it.
    auto raw = RawKeys();
    // Press and release of b and of o, then the press of Tab; its release waits for the next pass.
    ASSERT_EQ(raw.size(), 5u);
    EXPECT_EQ(raw.back().dik, 0x0F);
    EXPECT_TRUE(raw.back().down);
    for (const auto& key : raw) EXPECT_TRUE(key.toBox);
    // The frame between the passes moves the focus as the window answers the Tab.
    plat::SetKeyboardFocus(boxes[1]);
    Pass();
    EXPECT_EQ(TextOf(boxes[0]), "bo");
    EXPECT_EQ(TextOf(boxes[1]), "hi");
    EXPECT_EQ(RawKeys().size(), 5u);  // Tab up, h and i
}

TEST_F(HeadlessPump, KeysTypedIntoTheMainWindowStayThereUntilABoxTakesTheFocus) {
    // The line's keys typed while the main window has the keyboard reach the raw keyboard as game
    // keys; a box that takes the focus on the way gets the rest.
    InjectTyped({{4, "a"}});
    Pass();
    plat::SetKeyboardFocus(boxes[0]);
    InjectTyped({{5, "b"}});
    Pass();
    EXPECT_EQ(TextOf(boxes[0]), "b");
    const auto raw = RawKeys();
    // Press and release of a, then of b. Entries 0 and 2 are the two presses: the first went to
    // the game and the second to the box.
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_FALSE(raw[0].toBox);
    EXPECT_TRUE(raw[2].toBox);
}

TEST_F(HeadlessPump, AControlCharacterIsTakenBeforeTheKeysTypedAfterIt) {
    plat::SetKeyboardFocus(boxes[0]);
    InjectTyped({{4, "a"}, {5, "b"}, {42, nullptr}, {6, "c"}});  // Backspace between b and c
    Pass();
    // If the Backspace character were queued behind the text already waiting, it would delete the
    // c and leave "ab".
    EXPECT_EQ(TextOf(boxes[0]), "ac");
}

// A press and release that arrive together must be seen in separate frames, or code that looks at
// the button once per frame would miss the click. A move does not end a pass.
TEST_F(HeadlessPump, EachButtonChangeEndsAPass) {
    InputEvent e;
    e.x = 40;
    e.y = 50;
    e.button = 1;
    for (InputEvent::Kind kind : {InputEvent::ButtonDown, InputEvent::ButtonUp, InputEvent::ButtonDown}) {
        e.kind = kind;
        plat::MainWindow::InjectInput(e);
    }
    e.kind = InputEvent::MouseMove;
    plat::MainWindow::InjectInput(e);
    // Nothing was dispatched by injecting, so this only drops the messages from SetUp.
    seen.clear();
    std::vector<size_t> passes;
    for (int i = 0; i < 4; ++i) passes.push_back(Pass());
    // Down; up; down; then the move (with its cursor message).
    EXPECT_EQ(passes, (std::vector<size_t>{1, 1, 1, 2}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, plat::WM_LBUTTONDOWN);
    EXPECT_EQ(seen[1].message, plat::WM_LBUTTONUP);
}

// Compares two views of the keyboard. KeyStateDown follows the messages already taken, so it
// changes with each one removed from the queue. AsyncKeyDown also reports a press made since it
// was last asked, even if the key is up again.
TEST_F(HeadlessPump, TheKeyStateIsAsOfTheLastKeyTaken) {
    // Shift pressed and let go, then Enter: the Enter comes without Shift, though Shift was pressed
    // since anyone last asked.
    InjectTyped({{225, nullptr}});
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 40));
    WindowMessage m;
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_REMOVE));  // Shift down
    EXPECT_TRUE(plat::KeyStateDown(plat::VK_LSHIFT));
    EXPECT_TRUE(plat::KeyStateDown(plat::VK_SHIFT));
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_REMOVE));  // Shift up
    ASSERT_TRUE(plat::PeekWindowMessage(m, plat::PM_REMOVE));  // Enter down
    EXPECT_EQ(m.wParam, uintptr_t(plat::VK_RETURN));
    EXPECT_FALSE(plat::KeyStateDown(plat::VK_LSHIFT));
    // Shift is up by now, but its press has not been asked about before.
    EXPECT_TRUE(plat::AsyncKeyDown(plat::VK_LSHIFT));
    EXPECT_TRUE(plat::KeyStateDown(plat::VK_RETURN));
    // The Enter above was never let go, so its release is recorded here and the key is not left
    // down after the test.
    plat::RecordRawKey(40, false, 0);
}

// The rows are one sequence through a single detector, so each result depends on the rows before
// it. A second press counts as a double click when it has the same button, comes at most 500 ms
// later and lies at most 2 pixels away: 1000 to 1500 passes, 1600 to 2101 does not, and 3 pixels
// are too far.
TEST(DoubleClicks, AreToldByThePressesOwnTimesAndPlaces) {
    struct Row {
        const char* what;
        int button;
        uint32_t time;
        int x, y;
        int clicks;
    };
    const Row rows[] = {
        {"first press", 1, 1000, 100, 100, 1},
        {"again within the time and the slack", 1, 1500, 102, 98, 2},
        {"a third press starts anew", 1, 1600, 100, 100, 1},
        {"too late", 1, 2101, 100, 100, 1},
        {"in time", 1, 2200, 100, 100, 2},
        {"first of a pair", 1, 3000, 100, 100, 1},
        {"too far", 1, 3100, 103, 100, 1},
        {"first again", 3, 4000, 10, 10, 1},
        {"another button", 1, 4100, 10, 10, 1},
        {"the clock wraps", 1, 0xFFFFFF00u, 50, 50, 1},
        {"across the wrap", 1, 0x50u, 50, 50, 2},
        {"first of a pair", 1, 0x100u, 50, 50, 1},
        {"a time before the last", 1, 0x80u, 50, 50, 1},
    };
    plat::DoubleClickDetector detector;
    // The times are unsigned and may wrap. From 0xFFFFFF00 to 0x50 is 0x150, or 336 ms, so that
    // pair counts. From 0x100 back to 0x80 gives a huge difference and not a small negative one,
    // so that press starts anew.
    for (const Row& r : rows) EXPECT_EQ(detector.Press(r.button, r.time, r.x, r.y), r.clicks) << r.what;
}

// Opens the main window on a real display and looks at it from outside, as another X11 client
// would, for its size and title. It then closes the window the way a window manager does.
TEST(RealWindow, HasTheExactClientSizeAndANativeWindow) {
    kit::UseOwnDisplay();  // the window below must open where the session looks
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    plat::MainWindow::UseHeadless(false);
    plat::WindowHandle w = plat::MainWindow::Create("Kavel", 1024, 768, &plat::DefWindowProcedure);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(plat::MainWindow::IsHeadless());
    EXPECT_NE(plat::MainWindow::NativeHandle(), nullptr);
    plat::MainWindow::Show();
    kit::X11Session x;
    kit::X11WindowInfo info;
    // The window is found by the process id and may take up to 5000 ms to appear, as mapping it
    // does not happen at once.
    ASSERT_TRUE(x.WaitForViewableWindow(getpid(), 5000, info));
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 768);
    EXPECT_EQ(info.title, "Kavel");
    // The window manager's close request arrives as WM_CLOSE.
    ASSERT_TRUE(x.SendDeleteWindow(info.window));
    bool closed = false;
    // Up to 500 rounds with a pause of 10 ms, about 5 seconds, because the request comes through
    // the X server and may take a while.
    for (int i = 0; i < 500 && !closed; ++i) {
        WindowMessage m;
        while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
            // Dispatching WM_CLOSE destroys the window and posts the quit, so seeing WM_QUIT shows
            // that the whole path has worked.
            if (m.message == plat::WM_QUIT) closed = true;
            else plat::DispatchWindowMessage(m);
        }
        usleep(10000);
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(plat::MainWindow::Exists());
    // The queue outlives the window, so it is emptied for the tests that follow.
    plat::ClearWindowMessages();
}

}  // namespace

// A thread waiting for events is woken by an event sent to one of the windows; when another thread
// destroys that window in the same moment the send fails, which Xlib's own handler answers by
// ending the process.
TEST(RealWindow, AnEventSentToAWindowJustDestroyedDoesNotEndTheProcess) {
    kit::UseOwnDisplay();
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "no DISPLAY";
    plat::SkinWindow skin;
    // Xlib has one error handler for the whole process, not one per connection. Once the skin
    // window is open, an error on the second connection below goes to the handler then in place.
    ASSERT_TRUE(skin.Create("wake", 40, 30, false));
    Display* d = XOpenDisplay(name);
    ASSERT_NE(d, nullptr);
    const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    // The id was valid a moment ago and now names nothing, which is the state the sending thread
    // would meet.
    XDestroyWindow(d, gone);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = gone;
    ev.xclient.format = 32;
    // This only queues the request, so its return value does not tell whether the window exists.
    XSendEvent(d, gone, False, NoEventMask, &ev);
    XSync(d, False);  // the error arrives here
    XCloseDisplay(d);
    // Reaching this line is the actual check, since the default handler would have ended the
    // process before it.
    SUCCEED();
}

// The kit's screen reads (through shared memory where the server offers it) give the pixels the
// server itself gives for the same rectangle: a small read first, then a whole larger window (the
// shared segment grows), a rectangle off its corner; a window gone reads as nothing.
TEST(ScreenReads, GiveTheServersPixelsForEveryRectangle) {
    kit::UseOwnDisplay();
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "no DISPLAY";
    Display* d = XOpenDisplay(name);
    ASSERT_NE(d, nullptr);
    // Opens a window with eight vertical bands, every one with its own colour and height, so that
    // a read shifted by a row or column differs. In a window 640 x 400, band 3 starts at (240, 9)
    // and is 80 x 382.
    const auto shown = [&](int left, int width, int height) {
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), left, 0, unsigned(width), unsigned(height), 0, 0, 0x102030);
        XMapWindow(d, w);
        const GC gc = XCreateGC(d, w, 0, nullptr);
        for (int band = 0; band < 8; ++band) {
            // The red, green and blue parts differ in every band, from 0x0F0700 in the first to
            // 0x7807E7 in the last, so swapped channels would show as well.
            XSetForeground(d, gc, 0x0F0000ul * unsigned(band + 1) + 0x21ul * unsigned(band) + 0x0700ul);
            XFillRectangle(d, w, gc, band * width / 8, band * 3, unsigned(width / 8), unsigned(height - band * 6));
        }
        XFreeGC(d, gc);
        // Waits until the server has done the drawing, since the pixels are read back right
        // afterwards.
        XSync(d, False);
        return w;
    };
    // Fetches the same rectangle with a plain XGetImage, row by row, as the reference. Bits above
    // the 24 of the colour are masked off, and a failed read gives an empty list.
    const auto servers = [&](Window w, int x, int y, int width, int height) {
        std::vector<uint32_t> rgb;
        XImage* image = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return rgb;
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) rgb.push_back(uint32_t(image->f.get_pixel(image, col, row)) & 0xFFFFFFu);
        image->f.destroy_image(image);
        return rgb;
    };
    // The large window covers columns 0 to 639 and the small one starts at 700, so neither hides
    // part of the other.
    const Window small = shown(700, 64, 48), large = shown(0, 640, 400);
    kit::X11Session x;
    ASSERT_TRUE(x.IsOpen());
    struct Read {
        Window window;
        int x, y, width, height;
    };
    // The third rectangle ends exactly at the corner of the large window, 600 + 40 and 350 + 50.
    // The last goes back to a small read after the large one, when the shared memory holds more
    // than it needs.
    for (const Read& r : {Read{small, 0, 0, 64, 48}, Read{large, 0, 0, 640, 400}, Read{large, 600, 350, 40, 50},
                          Read{small, 5, 7, 30, 20}}) {
        std::vector<uint32_t> rgb;
        ASSERT_TRUE(x.ReadPixels(r.window, r.x, r.y, r.width, r.height, rgb)) << r.width << " x " << r.height;
        const std::vector<uint32_t> expected = servers(r.window, r.x, r.y, r.width, r.height);
        ASSERT_EQ(rgb.size(), expected.size());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both lists, which hold
        // 256000 pixels for the whole large window.
        EXPECT_TRUE(rgb == expected) << r.width << " x " << r.height << " at " << r.x << ", " << r.y;
    }
    XDestroyWindow(d, small);
    // The window must be gone on the server before the next read asks for it.
    XSync(d, False);
    // The list starts with three values, so finding it empty shows that a failed read clears it.
    std::vector<uint32_t> rgb{1, 2, 3};
    EXPECT_FALSE(x.ReadPixels(small, 0, 0, 64, 48, rgb));
    EXPECT_TRUE(rgb.empty());
    XDestroyWindow(d, large);
    XCloseDisplay(d);
}
