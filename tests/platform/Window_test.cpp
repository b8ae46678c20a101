#include "platform/Window.h"

#include "support/ClientProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using plat::InputEvent;
using plat::WindowMessage;

TEST(WindowPacking, KeyLParamBits) {
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x1E, false, 1, false, false, false)), 0x001E0001u);
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x1E, false, 1, true, true, false)), 0xC01E0001u);
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x38, false, 1, false, false, true)), 0x20380001u);
    EXPECT_EQ(uint32_t(plat::MakeKeyLParam(0x4B, true, 1, false, false, false)), 0x014B0001u);
    EXPECT_EQ(plat::LowWordSigned(plat::MakeLParam(-5, 700)), -5);
    EXPECT_EQ(plat::HighWordSigned(plat::MakeLParam(-5, 700)), 700);
}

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
    t.Translate(e, reinterpret_cast<plat::WindowHandle>(0x10), 0, out);
    return out;
}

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
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYUP);
    m = Translate(t, Key(InputEvent::KeyDown, 61, InputEvent::ModAlt));
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYDOWN);
    EXPECT_EQ(m[0].wParam, uintptr_t(plat::VK_F4));
    m = Translate(t, Key(InputEvent::KeyDown, 67));
    EXPECT_EQ(m[0].message, plat::WM_SYSKEYDOWN);
    m = Translate(t, Key(InputEvent::KeyDown, 20, InputEvent::ModAlt | InputEvent::ModCtrl));
    EXPECT_EQ(m[0].message, plat::WM_KEYDOWN);
    EXPECT_TRUE(Translate(t, Key(InputEvent::KeyDown, 0)).empty());
}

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
    t.SetCodePage(949);
    e.text = "\xED\x95\x9C";  // HANGUL HAN, 0xC7 0xD1 in code page 949
    m = Translate(t, e);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].wParam, 0xC7u);
    EXPECT_EQ(m[1].wParam, 0xD1u);
}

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
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].message, plat::WM_IME_COMPOSITION);
    EXPECT_EQ(uint32_t(m[0].lParam), plat::GCS_RESULTSTR);
    EXPECT_EQ(m[1].message, plat::WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(t.ResultText(), "\x88\x9F");
    EXPECT_FALSE(t.Composing());
    // A cancelled composition ends without a result.
    Translate(t, edit);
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
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].message, plat::WM_SETCURSOR);
    EXPECT_EQ(m[1].message, plat::WM_MOUSEMOVE);
    EXPECT_EQ(m[1].wParam, uintptr_t(plat::MK_LBUTTON | plat::MK_SHIFT));
    EXPECT_EQ(plat::LowWordSigned(m[1].lParam), 300);
    EXPECT_EQ(plat::HighWordSigned(m[1].lParam), 200);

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
    w.screenX = 1500;
    w.screenY = 900;
    m = Translate(t, w);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, plat::WM_MOUSEWHEEL);
    EXPECT_EQ(int16_t(plat::HighWord(m[0].wParam)), 120);
    EXPECT_EQ(plat::LowWordSigned(m[0].lParam), 1500);
    w.wheelSteps = -2;
    m = Translate(t, w);
    EXPECT_EQ(int16_t(plat::HighWord(m[0].wParam)), -240);
}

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
intptr_t Recording(plat::WindowHandle w, uint32_t msg, uintptr_t wp, intptr_t lp) {
    if (g_seen) g_seen->push_back(WindowMessage{w, msg, wp, lp, 0});
    return plat::DefWindowProcedure(w, msg, wp, lp);
}

class HeadlessWindow : public testing::Test {
protected:
    void SetUp() override {
        g_seen = &seen;
        plat::ClearWindowMessages();
        plat::MainWindow::UseHeadless(true);
        window = plat::MainWindow::Create("Kavel", 1024, 768, &Recording);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::ClearWindowMessages();
        g_seen = nullptr;
    }
    // Pumps as the main loop does; false when the quit message came.
    bool Pump() {
        WindowMessage m;
        while (plat::PeekWindowMessage(m, plat::PM_NOREMOVE)) {
            if (!plat::GetWindowMessage(m)) return false;
            plat::TranslateWindowMessage(m);
            plat::DispatchWindowMessage(m);
        }
        return true;
    }
    std::vector<WindowMessage> seen;
    plat::WindowHandle window = nullptr;
};

TEST_F(HeadlessWindow, CreationSendsCreateAndKeepsTheClientSize) {
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, plat::WM_CREATE);
    EXPECT_TRUE(plat::MainWindow::IsHeadless());
    EXPECT_EQ(plat::MainWindow::NativeHandle(), nullptr);
    int w = 0, h = 0;
    plat::MainWindow::GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(plat::MainWindow::Create("again", 1, 1, &Recording), nullptr);
}

TEST_F(HeadlessWindow, InjectedInputIsPeekedGotTranslatedAndDispatched) {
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
    EXPECT_TRUE(plat::MainWindow::GetCursorClientPos(x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
}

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

TEST_F(HeadlessWindow, AltF4ClosesTheWindow) {
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 226, InputEvent::ModAlt));
    plat::MainWindow::InjectInput(Key(InputEvent::KeyDown, 61, InputEvent::ModAlt));
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(plat::MainWindow::Exists());
}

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
    ASSERT_TRUE(x.WaitForViewableWindow(getpid(), 5000, info));
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 768);
    EXPECT_EQ(info.title, "Kavel");
    // The window manager's close request arrives as WM_CLOSE.
    ASSERT_TRUE(x.SendDeleteWindow(info.window));
    bool closed = false;
    for (int i = 0; i < 500 && !closed; ++i) {
        WindowMessage m;
        while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) {
            if (m.message == plat::WM_QUIT) closed = true;
            else plat::DispatchWindowMessage(m);
        }
        usleep(10000);
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(plat::MainWindow::Exists());
    plat::ClearWindowMessages();
}

}  // namespace
