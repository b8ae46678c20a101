/*
 * Drives MainWndProc with window messages on a headless window and checks what reaches the current
 * frame, the mouse state, the key flags, the camera and the chat. The fixture makes a tracing
 * frame current, so a message handed to it leaves a short text such as "LD(10,20) ", which a test
 * takes and compares together with the answer. Most messages are dispatched directly; moves enter
 * as injected input and are pumped from the queue. Much of the state is global, so it is reset
 * before the window is created and again after the test. The chat tests build on the same fixture
 * and add sound, a chat window and text inputs.
 */
#include "app/MainWndProc.h"

#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GameFrameKeyState.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputLanguage.h"
#include "platform/KeyboardLayout.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "app/GameClientManager.h"
#include "app/KLogLibrary.h"
#include "platform/Sound.h"
#include "Interface/UIControlListBox.h"
#include "support/ChatKit.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

// Points at the running fixture's trace, because the frame manager builds the frame without
// arguments. It is null between tests, so a frame may only receive messages between SetUp and
// TearDown.
std::string* g_trace = nullptr;

class TraceFrame : public DocFrameClass {
public:
    int GetFrameId() const override { return DOCFRAME_GAME; }
    void OnKeyDown(uintptr_t w, intptr_t) override { Add("KD" + std::to_string(w)); }
    void OnKeyUp(uintptr_t w, intptr_t) override { Add("KU" + std::to_string(w)); }
    void OnSysKey(uintptr_t w, intptr_t) override { Add("SK" + std::to_string(w)); }
    void OnChar(uintptr_t w, intptr_t) override { Add("C" + std::to_string(w)); }
    void OnLButtonDown(uintptr_t, intptr_t l) override { Add("LD", l); }
    void OnLButtonUp(uintptr_t, intptr_t l) override { Add("LU", l); }
    void OnLButtonDblClk(uintptr_t, intptr_t l) override { Add("LDC", l); }
    void OnRButtonDown(uintptr_t, intptr_t l) override { Add("RD", l); }
    void OnRButtonUp(uintptr_t, intptr_t l) override { Add("RU", l); }
    void OnRButtonDblClk(uintptr_t, intptr_t l) override { Add("RDC", l); }
    void OnMouseMove(uintptr_t, intptr_t l) override { Add("M", l); }
    void OnMouseWheel(int steps) override { Add("W" + std::to_string(steps)); }

private:
    static void Add(const std::string& s) { *g_trace += s + " "; }
    // Reads both halves as signed, so a point left of the window keeps its sign: MakeLParam(-5,
    // 30) is traced as "(-5,30)".
    static void Add(const std::string& s, intptr_t l) {
        Add(s + "(" + std::to_string(plat::LowWordSigned(l)) + "," + std::to_string(plat::HighWordSigned(l)) + ")");
    }
};

class EditOwner : public CUIBase {
public:
    using CUIBase::CUIBase;
    bool OnEditControlKey(int key) override {
        keys += std::to_string(key) + " ";
        return true;
    }
    std::string keys;
};

// KLogGetMsg returns whatever this holds, null included, so a test can switch between a text and
// none while the function pointer stays the same.
const char* g_klogText = nullptr;
const char* KLogGetMsg() { return g_klogText; }

class MainWindowProcedure : public testing::Test {
protected:
    // The trace pointer and the reset come before Create, since creating the window already runs
    // MainWndProc. The frame creator has to be registered before the frame is requested.
    void SetUp() override {
        g_trace = &trace;
        g_QuitRequested = false;
        ResetMainWndProcState();
        g_GameFrameKeyState.ClearKeyFlags();
        plat::ClearWindowMessages();
        plat::MainWindow::UseHeadless(true);
        window = plat::MainWindow::Create("Kavel", 1024, 768, &MainWndProc);
        ASSERT_NE(window, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new TraceFrame); });
        frames = std::make_unique<DocFrameManagerClass2>();
        frames->RequestFrame(DOCFRAME_GAME);
        // One manager step follows the request; the check below makes sure the tracing frame is
        // current before a test sends anything.
        frames->Input(0.05);
        ASSERT_EQ(frames->GetCurrentFrameId(), DOCFRAME_GAME);
    }
    // The quit flag is cleared after Destroy because WM_DESTROY sets it, and leftover messages are
    // dropped so the next test starts with an empty queue. g_trace goes last, when nothing more is
    // dispatched.
    void TearDown() override {
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, nullptr);
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::ClearWindowMessages();
        g_QuitRequested = false;
        g_pPlayerEntity = nullptr;
        g_pfnKLogGetMsg = nullptr;
        g_trace = nullptr;
    }
    // Skips the queue and returns the procedure's own answer.
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return plat::DispatchWindowMessage(plat::WindowMessage{window, message, wParam, lParam, 0});
    }
    // Runs until the queue is empty, so messages posted by a handler on the way are dispatched
    // too.
    void Pump() {
        plat::WindowMessage m;
        while (plat::PeekWindowMessage(m, plat::PM_REMOVE)) plat::DispatchWindowMessage(m);
    }
    void MoveTo(int x, int y) {
        plat::InputEvent e;
        e.kind = plat::InputEvent::MouseMove;
        e.x = x;
        e.y = y;
        plat::MainWindow::InjectInput(e);
        Pump();
    }
    // Empties the trace as well, so each check sees only what arrived since the previous one.
    std::string Take() {
        std::string t = trace;
        trace.clear();
        return t;
    }

    std::string trace;
    plat::WindowHandle window = nullptr;
    // Held by pointer so that a test can destroy the manager while the window stays.
    std::unique_ptr<DocFrameManagerClass2> frames;
    // Nothing hands this object to the window procedure, yet its fields follow the messages, so it
    // has to exist while a test sends them.
    InputDeviceClass input;
};

TEST_F(MainWindowProcedure, CreationTakesTheInputLanguageAndDestroyRequestsQuit) {
    EXPECT_EQ(GetInputLanguageState().layout, plat::CurrentKeyboardLayout());
    EXPECT_FALSE(g_QuitRequested);
    Send(plat::WM_DESTROY);
    EXPECT_TRUE(g_QuitRequested);
}

TEST_F(MainWindowProcedure, MessagesGoToTheFrameWithTheirAnswers) {
    // An empty trace means the frame must not see the message, whatever the answer is.
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        intptr_t result;
        const char* trace;
    };
    // System key down and up both arrive through OnSysKey and look alike in the trace. Wheel steps
    // are the signed high word divided by 120 and cut towards zero: 360 gives 3, -240 gives -2,
    // while 60 and -119 give 0. The frame is called even for 0 steps.
    const Case cases[] = {
        {plat::WM_KEYDOWN, 65, 0, 0, "KD65 "},
        {plat::WM_KEYUP, 65, 0, 0, "KU65 "},
        {plat::WM_CHAR, 'a', 0, 0, "C97 "},
        {plat::WM_SYSKEYDOWN, plat::VK_F4, 0, 0, "SK115 "},
        {plat::WM_SYSKEYUP, plat::VK_F4, 0, 0, "SK115 "},
        {plat::WM_SYSCHAR, 'x', 0, 0, ""},
        {plat::WM_IME_STARTCOMPOSITION, 0, 0, 0, ""},
        {plat::WM_IME_COMPOSITION, 0, 0, 0, ""},
        {plat::WM_IME_NOTIFY, 0, 0, 0, ""},
        {plat::WM_IME_CHAR, 0x82A0, 0, 0, ""},
        {plat::WM_COMMAND, 5, 0, 1, ""},
        {plat::WM_CLEAR, 0, 0, 1, ""},
        {plat::WM_UNDO, 0, 0, 1, ""},
        // Alt alone reaches the frame but is answered 0 without the default handling.
        {plat::WM_SYSKEYDOWN, plat::VK_MENU, 0, 0, "SK18 "},
        {plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(10, 20), 0, "LD(10,20) "},
        {plat::WM_LBUTTONUP, 0, plat::MakeLParam(11, 21), 0, "LU(11,21) "},
        {plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(12, 22), 0, "LDC(12,22) "},
        {plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(-5, 30), 0, "RD(-5,30) "},
        {plat::WM_RBUTTONUP, 0, plat::MakeLParam(6, 31), 0, "RU(6,31) "},
        {plat::WM_RBUTTONDBLCLK, 0, plat::MakeLParam(7, 32), 0, "RDC(7,32) "},
        {plat::WM_MOUSEWHEEL, plat::MakeWParam(0, 120), 0, 0, "W1 "},
        {plat::WM_MOUSEWHEEL, plat::MakeWParam(plat::MK_SHIFT, -240), 0, 0, "W-2 "},
        {plat::WM_MOUSEWHEEL, plat::MakeWParam(0, 60), 0, 0, "W0 "},
        {plat::WM_MOUSEWHEEL, plat::MakeWParam(0, -119), 0, 0, "W0 "},
        {plat::WM_MOUSEWHEEL, plat::MakeWParam(0, 360), 0, 0, "W3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(Take(), c.trace);
    }
}

TEST_F(MainWindowProcedure, SwallowsTheSystemCommandsTheGameKeeps) {
    struct Case {
        uintptr_t command;
        intptr_t result;
    };
    // Answer 1 means the command is kept from the default handling. 0xF100 and 0xF050 are also
    // kept with a changed last digit (0xF10A, 0xF053), but for 0xF140 and 0xF170 the neighbours
    // 0xF141 and 0xF172 pass on with 0.
    for (const Case c : {Case{0xF100, 1}, Case{0xF10A, 1}, Case{0xF050, 1}, Case{0xF053, 1}, Case{0xF140, 1},
                         Case{0xF170, 1}, Case{0xF141, 0}, Case{0xF172, 0}, Case{0xF020, 0}, Case{0xF060, 0}}) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Send(plat::WM_SYSCOMMAND, c.command), c.result);
    }
    // Close from the system menu goes on to the default handling, which destroys the window.
    Send(plat::WM_CLOSE);
    EXPECT_FALSE(plat::MainWindow::Exists());
    EXPECT_TRUE(g_QuitRequested);
}

TEST_F(MainWindowProcedure, ButtonsKeepTheMouseState) {
    Send(plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(100, 200));
    EXPECT_TRUE(input.m_LButton);
    EXPECT_EQ(input.m_MouseX, 100);
    EXPECT_EQ(input.m_MouseY, 200);
    Send(plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(-3, 700));
    EXPECT_TRUE(input.m_RButton);
    // The second press moves the first point, (100,200), into the previous position before storing
    // its own.
    EXPECT_EQ(input.m_PrevMouseX, 100);
    EXPECT_EQ(input.m_PrevMouseY, 200);
    EXPECT_EQ(input.m_MouseX, -3);
    int x = 0, y = 0;
    // A press counts as a reported position too, which matters for the filter on small moves.
    GetLastReportedMousePos(x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 700);
    Send(plat::WM_LBUTTONUP, 0, plat::MakeLParam(1, 1));
    EXPECT_FALSE(input.m_LButton);
    EXPECT_TRUE(input.m_RButton);

    // Losing the focus lets go of every button.
    input.m_LButton = true;
    // Set by hand to show that losing the focus releases the buttons but leaves the key flags
    // alone.
    g_GameFrameKeyState.keyFlags[0] = true;
    Send(plat::WM_KILLFOCUS);
    EXPECT_FALSE(input.m_LButton || input.m_RButton);
    EXPECT_TRUE(g_GameFrameKeyState.keyFlags[0]);
    // Activation clears the key flags too; deactivation leaves them.
    Send(plat::WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(g_GameFrameKeyState.keyFlags[0]);
    Send(plat::WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(g_GameFrameKeyState.keyFlags[0]);
}

TEST_F(MainWindowProcedure, SmallMovesUpdateTheCursorWithoutReachingTheFrame) {
    // Starting from (0,0), a move of 2 px is held back, while (3,2) is 3 px away on one axis and
    // gets through. The mouse state follows every move.
    MoveTo(2, 0);
    EXPECT_EQ(input.m_MouseX, 2);
    EXPECT_EQ(Take(), "");
    MoveTo(3, 2);
    EXPECT_EQ(Take(), "M(3,2) ");
    // Measured from the last reported point, not from the previous move.
    MoveTo(5, 4);
    // Both (5,4) and (1,0) are 2 px from the reported (3,2) on each axis, so they stay silent
    // although they lie 4 px apart.
    MoveTo(1, 0);
    EXPECT_EQ(input.m_MouseX, 1);
    EXPECT_EQ(Take(), "");
    MoveTo(3, 5);
    EXPECT_EQ(Take(), "M(3,5) ");
    // A click moves the reference point.
    Send(plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(100, 100));
    // Drops the click's own entry, leaving only moves for the next check.
    Take();
    // Silence here proves the click became the reference: (98,102) is 2 px from it on each axis
    // but far from the last reported move, (3,5).
    MoveTo(98, 102);
    EXPECT_EQ(Take(), "");
    MoveTo(100, 97);
    EXPECT_EQ(Take(), "M(100,97) ");
}

TEST_F(MainWindowProcedure, AfterTheWindowIsDestroyedInputReachesNoFrame) {
    // The frame is still current, so the empty trace below shows that the procedure itself holds
    // the messages back. They are answered 1, not the 0 a handled key or click gets.
    Send(plat::WM_DESTROY);
    for (uint32_t m : {plat::WM_KEYDOWN, plat::WM_KEYUP, plat::WM_CHAR, plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN,
                       plat::WM_LBUTTONUP, plat::WM_RBUTTONDOWN, plat::WM_RBUTTONUP, plat::WM_MBUTTONDOWN,
                       plat::WM_MBUTTONUP}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Send(m, 13, plat::MakeLParam(50, 50)), 1);
    }
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(input.m_LButton);
    // Double-clicks and the wheel still pass.
    Send(plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(1, 2));
    Send(plat::WM_MOUSEWHEEL, plat::MakeWParam(0, 120));
    EXPECT_EQ(Take(), "LDC(1,2) W1 ");
}

TEST_F(MainWindowProcedure, WithoutAFrameManagerMessagesAreStillAnswered) {
    // From here GetInstance returns null, and the procedure has to cope with that for each
    // message. The mouse state is still updated, as it doesn't depend on a frame.
    frames.reset();
    EXPECT_EQ(DocFrameManagerClass2::GetInstance(), nullptr);
    EXPECT_EQ(Send(plat::WM_CHAR, 'a'), 0);
    EXPECT_EQ(Send(plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(4, 4)), 0);
    EXPECT_TRUE(input.m_LButton);
    EXPECT_EQ(Take(), "");
}

TEST_F(MainWindowProcedure, SetCursorShowsTheHardwareCursorOnlyWhenTheGameUsesIt) {
    // Hidden first, so a shown cursor can only come from the handler. The first check runs with no
    // cursor manager at all.
    plat::MainWindow::ShowCursor(false);
    EXPECT_EQ(Send(plat::WM_SETCURSOR), 0);
    EXPECT_FALSE(plat::MainWindow::IsCursorShown());
    {
        // The block ends this manager's life before the hardware one is built.
        CursorManagerClass software(false);
        EXPECT_EQ(Send(plat::WM_SETCURSOR), 0);
        EXPECT_FALSE(plat::MainWindow::IsCursorShown());
    }
    CursorManagerClass hardware(true);
    EXPECT_EQ(Send(plat::WM_SETCURSOR), 1);
    EXPECT_TRUE(plat::MainWindow::IsCursorShown());
}

TEST_F(MainWindowProcedure, MiddleButtonSwingsTheCameraRoundThePlayer) {
    HCamera camera;
    Send(plat::WM_MBUTTONDOWN);
    EXPECT_EQ(camera.GetYaw(), 0.0f);  // no player yet
    CPlayerEntity player;
    player.SetFacing(1.0f);
    g_pPlayerEntity = &player;
    // With a facing of 1.0 this is about 2.571, a quarter turn from the player's facing.
    const float side = 1.0f + std::numbers::pi_v<float> / 2;
    Send(plat::WM_MBUTTONDOWN);
    EXPECT_FLOAT_EQ(camera.GetYaw(), side);
    // The camera already stands at the side yaw, so a press turns it half round instead.
    Send(plat::WM_MBUTTONDOWN);
    EXPECT_FLOAT_EQ(camera.GetYaw(), side + std::numbers::pi_v<float>);
    // 0.19 off still counts as being at the side, and the half turn is added to the current yaw,
    // keeping the 0.19. At 0.25 off, below, the camera goes back to the exact side yaw.
    camera.SetYaw(side + 0.19f);
    Send(plat::WM_MBUTTONDOWN);
    EXPECT_FLOAT_EQ(camera.GetYaw(), side + 0.19f + std::numbers::pi_v<float>);
    camera.SetYaw(side - 0.25f);
    Send(plat::WM_MBUTTONDOWN);
    EXPECT_FLOAT_EQ(camera.GetYaw(), side);
}

TEST_F(MainWindowProcedure, OutsideLogTextsGoToTheMainChatWindow) {
    kit::TempDataRoot root;
    kit::WriteChatTabLayouts(root);
    // The text is there from the start, so the three sends that follow fail only for the link each
    // one lacks. Their texts are not kept for later: the list is still empty afterwards.
    g_klogText = "from klog";
    Send(WM_KLOG_MESSAGE);  // no window manager yet
    CUIMgr ui(false);
    CUIChatWindow2Mgr chat;
    ASSERT_NE(chat.CreateTab(0, 63), nullptr);
    const CUIControlListBox* lines = chat.GetMainChatWindow()->GetChatList();
    Send(WM_KLOG_MESSAGE);  // chat window not registered
    ui.AddWindow(&chat);
    Send(WM_KLOG_MESSAGE);  // "GetMsg" not loaded
    EXPECT_EQ(lines->GetCount(), 0);
    g_pfnKLogGetMsg = &KLogGetMsg;
    EXPECT_EQ(Send(WM_KLOG_MESSAGE), 0);
    // A null text adds no line, so the count stays at 1.
    g_klogText = nullptr;
    Send(WM_KLOG_MESSAGE);
    ASSERT_EQ(lines->GetCount(), 1);
    EXPECT_STREQ(lines->GetItemText(0), "from klog");
    // chat is declared after ui and so destroyed first; it must leave the manager before that.
    ui.RemoveWindow(&chat);
}

class ChatKeys : public MainWindowProcedure {
protected:
    void SetUp() override {
        // The base comes first, as it resets the global state and makes the window and frame. The
        // tab layouts must be written before CreateTab, and the tab made before the main chat
        // window is used.
        MainWindowProcedure::SetUp();
        root.WriteFile("sound/interface/chat_up.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        kit::WriteChatTabLayouts(root);
        ASSERT_NE(chat.CreateTab(0, 63), nullptr);
        ui.AddWindow(&chat);
        // Makes the chat input current without giving it the focus.
        pool.SetCurrentInput(&chat.GetMainChatWindow()->Input());
    }
    void TearDown() override {
        ui.RemoveWindow(&chat);
        sound.Stop();
        MainWindowProcedure::TearDown();
    }
    size_t Played() {
        return sound.Played().size();
    }

    kit::TempDataRoot root;
    // Built from root, so it must be declared after it; root then also outlives it.
    kit::SoundRig sound{root};
    EditTextInputPoolClass pool;
    CUIMgr ui{false};
    CUIChatWindow2Mgr chat;
    // Not installed by SetUp: a test that needs a player sets g_pPlayerEntity itself.
    CPlayerEntity player;
};

TEST_F(ChatKeys, EnterWithoutAPlayerPlaysNothingAndOpensNothing) {
    // The frame still gets the character; only the sound and the input depend on the player, even
    // though a current input is set.
    EXPECT_EQ(Send(plat::WM_CHAR, 13), 0);
    EXPECT_EQ(Take(), "C13 ");
    EXPECT_EQ(Played(), 0u);
    EXPECT_EQ(pool.GetFocused(), nullptr);
}

TEST_F(ChatKeys, EnterPlaysTheChatSoundAndBeginsTheInput) {
    g_pPlayerEntity = &player;
    g_GameFrameKeyState.keyFlags[0] = true;
    EditOwner other(500);
    EditControlClass otherInput(0, 0, 0, 100, 20, 100, 0);
    otherInput.SetOwner(&other);
    // Another input is made current first, so the switch to the main chat window's input can be
    // seen.
    pool.SetCurrentInput(&otherInput);
    Send(plat::WM_CHAR, 13);
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(sound.Played()[0], "chat_up.wav");
    // The key flag opened the main chat window's input, which has the focus.
    EXPECT_EQ(pool.GetCurrentInput(), &chat.GetMainChatWindow()->Input());
    EXPECT_TRUE(chat.GetMainChatWindow()->Input().HasFocus());

    // Without the flag the current input begins when it lacks the focus.
    g_GameFrameKeyState.keyFlags[0] = false;
    pool.SetCurrentInput(&otherInput);
    Send(plat::WM_CHAR, 13);
    EXPECT_TRUE(otherInput.HasFocus());
    EXPECT_EQ(Played(), 2u);
    // Other characters play nothing.
    Send(plat::WM_CHAR, 'a');
    EXPECT_EQ(Played(), 2u);
    // No current input: nothing.
    pool.SetCurrentInput(nullptr);
    // Without a current input there is no sound either, although the player is still set.
    Send(plat::WM_CHAR, 13);
    EXPECT_EQ(Played(), 2u);
}

TEST_F(ChatKeys, BackslashGoesToTheWindowsThatTakeIt) {
    g_pPlayerEntity = &player;
    struct Case {
        int id;
        bool childOfChat;
        bool takes;
    };
    // 241 and 337 take the key without a parent, 277 only as a child of the chat window, and 240
    // not at all.
    for (const Case c : {Case{241, false, true}, Case{337, false, true}, Case{277, true, true}, Case{277, false, false},
                         Case{240, false, false}}) {
        SCOPED_TRACE(c.id);
        EditOwner owner(c.id);
        owner.SetParent(c.childOfChat ? static_cast<CUIBase*>(&chat) : nullptr);
        EditControlClass input(0, 0, 0, 100, 20, 100, 0);
        input.SetOwner(&owner);
        pool.SetCurrentInput(&input);
        Send(plat::WM_CHAR, '\\');
        sound.Device().Advance(1.0);  // the chat sound is over before the next key
        EXPECT_EQ(owner.keys, c.takes ? "92 " : "");
        // Unlike Enter, a backslash never gives the input the focus here.
        EXPECT_FALSE(input.HasFocus());
    }
    // One sound for each of the five cases, whether or not the window took the key.
    EXPECT_EQ(Played(), 5u);
}

}  // namespace
