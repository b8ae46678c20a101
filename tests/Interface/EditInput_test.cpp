#include "Interface/EditControl.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatLineLinks.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "app/state/DeveloperTrace.h"
#include "Interface/InputDeviceClass.h"
#include "platform/DebugOutput.h"
#include "platform/DirectInput.h"
#include "platform/EditWindow.h"
#include "platform/Timer.h"
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <unistd.h>
#include <memory>

namespace {

using kit::InputInjector;

// USB usage ids.
constexpr int kEnter = 40, kBackspace = 42, kLeft = 80, kHome = 74, kDelete = 76;

class EditInput : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        plat::SetClipboardText("");
    }
    void TearDown() override { queue.Clear(); }
    std::string Text(const EditTextInputClass& input) {
        char buffer[EditTextInputClass::kTextSize];
        input.GetText(buffer);
        return buffer;
    }
    // Texts queued on layer 2 with a colour, in order.
    std::vector<const TextRecord*> Drawn() { return NuvorTextRender::GetInstance()->QueuedTexts(2); }

    kit::MessageBoxRecorder boxes;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
};

TEST_F(EditInput, TypedKeysReachTheFocusedInputOnly) {
    EditControlClass a(0, 10, 10, 200, 20, 100, 0);
    EditControlClass b(0, 10, 40, 200, 20, 100, 0);
    InputInjector::Type("lost");  // no input focused: the main window takes the keys
    EXPECT_EQ(Text(a), "");
    ASSERT_TRUE(a.BeginInput());
    InputInjector::Type("hello");
    EXPECT_EQ(Text(a), "hello");
    // A second input beginning ends the first.
    b.BeginInput();
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(EditTextInputPoolClass::GetInstance()->GetFocused(), &b);
    InputInjector::Type("x");
    EXPECT_EQ(Text(b), "x");
    EXPECT_EQ(Text(a), "hello");
    // Backspace and caret keys edit in place.
    a.BeginInput();
    InputInjector::Press(kLeft);
    InputInjector::Type("\b");
    EXPECT_EQ(Text(a), "helo");
    InputInjector::Press(kHome);
    InputInjector::Press(kDelete);
    EXPECT_EQ(Text(a), "elo");
}

TEST_F(EditInput, NumericMultiLineAndSingleLineFilters) {
    EditControlClass number(0, 0, 0, 100, 20, 4, 0);
    number.m_numericOnly = true;
    number.BeginInput();
    InputInjector::Type("1a2\b3");
    EXPECT_EQ(Text(number), "13");
    // The maximum length holds.
    InputInjector::Type("4567");
    EXPECT_EQ(Text(number), "1345");

    EditControlClass single(0, 0, 40, 100, 20, 100, 0);
    single.BeginInput();
    InputInjector::Type("ab\ncd");
    EXPECT_EQ(Text(single).find('\r'), std::string::npos);

    EditControlClass multi(0, 0, 80, 400, 200, 200, plat::ES_MULTILINE);
    ASSERT_TRUE(multi.m_multiLine);
    multi.BeginInput();
    InputInjector::Type("1\n2\n3\n4\n5\n6\n7");
    EXPECT_EQ(multi.GetLineCount(), 7);
    InputInjector::Type("\n8");
    EXPECT_EQ(multi.GetLineCount(), 7);
    EXPECT_EQ(Text(multi), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n78");
    // Enter in a multi-line input sets no flag.
    EXPECT_FALSE(multi.m_enterPressed);
}

TEST_F(EditInput, EnterSetsTheFlagCallsTheWindowAndGivesTheKeyboardBack) {
    std::string log;
    CUIMgr ui(false);
    auto* window = new kit::WindowDouble(300, &log);
    ui.AddWindow(window);
    ui.OpenWindow(300, 0);
    EditControlClass input(0, 0, 0, 100, 20, 100, 0);
    window->editWindow = input.GetHwnd();
    window->editBox = 4;
    input.BeginInput();
    InputInjector::Type("hi\n");
    EXPECT_TRUE(input.m_enterPressed);
    EXPECT_NE(log.find("300:Enter4"), std::string::npos);
    EXPECT_EQ(plat::GetKeyboardFocus(), rig.Window());
    EXPECT_TRUE(input.IsActive());
    EXPECT_EQ(Text(input), "hi");
    // Keys now reach the main window, not the input.
    plat::BeginMessagePass();
    InputInjector::Type("z");
    EXPECT_EQ(Text(input), "hi");
    EXPECT_FALSE(plat::IsMessagePassEnded());
    input.BeginInput();
    EXPECT_FALSE(input.m_enterPressed);
    InputInjector::Type("\t");
    EXPECT_TRUE(input.m_tabPressed);
    // The window answers the Tab in its update before the pump takes any later key.
    EXPECT_TRUE(plat::IsMessagePassEnded());
}

// A text box nobody sees never keeps the keys: a window closed by the manager (its close button, a
// hot key's toggle, the close key, everything at once) gives them back when the focused input is its
// edit box or belongs to it or to one of its pages; any other focused input that goes a whole drawn
// frame undrawn gives them back too. Another window closing leaves the typing alone.
TEST_F(EditInput, AClosedOrUndrawnWindowsTextBoxGivesTheKeyboardBackToTheGame) {
    CUIMgr ui(false);
    auto* stall = new kit::WindowDouble(300, nullptr);
    auto* other = new kit::WindowDouble(301, nullptr);
    auto* pages = new kit::WindowDouble(302, nullptr);
    kit::WindowDouble page(CUIBase::kInnerWindowId, nullptr);
    page.SetParent(pages);
    for (CUIBase* window : {static_cast<CUIBase*>(stall), static_cast<CUIBase*>(other), static_cast<CUIBase*>(pages)})
        ui.AddWindow(window);
    EditControlClass title(0, 0, 0, 100, 20, 100, 0);
    EditControlClass pageBox(0, 0, 30, 100, 20, 100, 0);
    stall->editWindow = title.GetHwnd();
    stall->editBox = 4;
    pageBox.SetOwner(&page);
    const auto typingIn = [&](EditControlClass& box) { return plat::GetKeyboardFocus() == box.GetHwnd() && box.IsActive(); };
    const auto gameHasKeys = [&](EditControlClass& box) {
        return plat::GetKeyboardFocus() == rig.Window() && !box.IsActive() && EditTextInputPoolClass::GetInstance()->GetFocused() == nullptr;
    };

    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"its close button", [&] { ui.CloseWindow(300); }},
        {"its hot key", [&] { ui.ToggleWindow(300); }},
        {"the close key", [&] {
             ui.CloseTopWindow();
             ui.Show();
         }},
        {"everything at once", [&] { ui.CloseAllWindows(); }},
    };
    std::string typed;
    for (const auto& [how, close] : closings) {
        ui.OpenWindow(301, 0);
        ui.OpenWindow(300, 0);
        ASSERT_TRUE(title.BeginInput());
        InputInjector::Type("a");
        typed += "a";
        ui.CloseWindow(301);
        EXPECT_TRUE(typingIn(title)) << how << ": another window closed";
        close();
        EXPECT_FALSE(ui.IsWindowOpen(300)) << how;
        EXPECT_TRUE(gameHasKeys(title)) << how;
        InputInjector::Type("i");
        EXPECT_EQ(Text(title), typed) << how << ": the hot key typed into the closed window's box";
    }

    // An input a page of the window owns.
    ui.OpenWindow(302, 0);
    ASSERT_TRUE(pageBox.BeginInput());
    ui.CloseWindow(302);
    EXPECT_TRUE(gameHasKeys(pageBox));

    // Undrawn inputs: the frame it is focused in is its grace; drawn it keeps the keys, a whole
    // frame undrawn it gives them back.
    EditTextInputPoolClass& pool = *EditTextInputPoolClass::GetInstance();
    EditControlClass loose(0, 0, 60, 100, 20, 100, 0);
    ASSERT_TRUE(loose.BeginInput());
    pool.ReleaseUnshownFocus();
    EXPECT_TRUE(typingIn(loose));
    loose.Draw();
    pool.ReleaseUnshownFocus();
    EXPECT_TRUE(typingIn(loose));
    loose.Draw();
    pool.ReleaseUnshownFocus();
    EXPECT_TRUE(typingIn(loose));
    pool.ReleaseUnshownFocus();
    EXPECT_TRUE(gameHasKeys(loose));
    InputInjector::Type("i");
    EXPECT_EQ(Text(loose), "");
    // Focused again, it gets its grace again.
    ASSERT_TRUE(loose.BeginInput());
    pool.ReleaseUnshownFocus();
    EXPECT_TRUE(typingIn(loose));
}

TEST_F(EditInput, DisabledInputsAndClicksToFocus) {
    EditControlClass a(0, 10, 10, 100, 20, 100, 0);
    EditControlClass b(0, 10, 40, 100, 20, 100, 0);
    a.SetEnabled(false);
    EXPECT_FALSE(a.BeginInput());
    EXPECT_EQ(EditTextInputPoolClass::GetInstance()->GetFocused(), nullptr);
    a.SetEnabled(true);

    // Pressed in A, released in B: neither begins.
    InputDeviceClass::GetInstance()->m_LButton = true;
    cursor.MoveTo(15, 15);
    EditTextInputPoolClass::GetInstance()->PressInputsUnderCursor();
    cursor.MoveTo(15, 45);
    InputDeviceClass::GetInstance()->m_LButton = false;
    EXPECT_FALSE(a.ReleaseInside());
    EXPECT_FALSE(b.ReleaseInside());
    EXPECT_FALSE(a.IsActive() || b.IsActive());
    // Pressed and released in A: A begins.
    InputDeviceClass::GetInstance()->m_LButton = true;
    cursor.MoveTo(15, 15);
    EditTextInputPoolClass::GetInstance()->PressInputsUnderCursor();
    EXPECT_TRUE(a.ReleaseInside());
    EXPECT_TRUE(a.HasFocus());
    // The game screen's click: focus and caret at the end.
    a.SetText("abc");
    cursor.MoveTo(110, 15);  // the right edge is outside
    EXPECT_FALSE(a.ClickToFocus());
    cursor.MoveTo(109, 15);
    EXPECT_TRUE(a.ClickToFocus());
    InputInjector::Type("d");
    EXPECT_EQ(Text(a), "abcd");
}

TEST_F(EditInput, SetTextSelectsAllAndKeepsAtMost1023Bytes) {
    EditControlClass input(0, 0, 0, 100, 20, 2000, 0);
    input.BeginInput();
    input.SetText("old text");
    InputInjector::Type("n");
    EXPECT_EQ(Text(input), "n");

    // 1022 ASCII bytes then a double-byte character: the character does not fit whole.
    std::string longText(1022, 'a');
    longText += "\x82\xA0";
    input.SetText(longText.c_str());
    EXPECT_EQ(Text(input), std::string(1022, 'a'));
    EXPECT_EQ(std::strlen(input.GetMirrorText()), 1022u);
    input.ClearText();
    EXPECT_EQ(Text(input), "");
    EXPECT_STREQ(input.GetMirrorText(), "");
}

TEST_F(EditInput, ClipboardCopyPasteAndPasswordsRefuseCopy) {
    EditControlClass plain(0, 0, 0, 100, 20, 100, 0);
    plain.BeginInput();
    InputInjector::Type("secret");
    constexpr uint32_t ctrl = plat::InputEvent::ModCtrl;
    InputInjector::Press(4, ctrl);   // Ctrl+A
    InputInjector::Press(6, ctrl);   // Ctrl+C
    EXPECT_EQ(plat::GetClipboardText(), "secret");
    InputInjector::Press(0x1B, ctrl);  // Ctrl+X
    EXPECT_EQ(Text(plain), "");
    InputInjector::Press(0x19, ctrl);  // Ctrl+V
    InputInjector::Press(0x19, ctrl);
    EXPECT_EQ(Text(plain), "secretsecret");
    // A numeric input lets a paste through unchanged.
    plat::SetClipboardText("a1");
    EditControlClass number(0, 0, 30, 100, 20, 100, 0);
    number.m_numericOnly = true;
    number.BeginInput();
    InputInjector::Press(0x19, ctrl);
    EXPECT_EQ(Text(number), "a1");
    // A single-line input takes the first line of a paste.
    plat::SetClipboardText("one\r\ntwo");
    plain.BeginInput();
    plain.SetText("");
    InputInjector::Press(0x19, ctrl);
    EXPECT_EQ(Text(plain), "one");

    EditControlClass password(0, 0, 60, 100, 20, 100, plat::ES_PASSWORD);
    password.BeginInput();
    InputInjector::Type("pw");
    plat::SetClipboardText("kept");
    InputInjector::Press(4, ctrl);
    InputInjector::Press(6, ctrl);
    InputInjector::Press(0x1B, ctrl);
    EXPECT_EQ(plat::GetClipboardText(), "kept");
    EXPECT_EQ(Text(password), "pw");
}

// Nothing of a secret reaches the log, not even its length: the caret's debugger line ("length :
// N") is left out for a password or a code box, and the raw-key traces of keys typed into one show a
// run's first down and first up only (each key was traced, and their count was the length).
std::vector<std::string>* g_editLogLines = nullptr;
void KeepEditLogLine(const char* text) { g_editLogLines->push_back(text); }

TEST_F(EditInput, NothingOfASecretNotItsLengthReachesTheLog) {
    std::vector<std::string> lines;
    g_editLogLines = &lines;
    const plat::DebugOutputSink previous = plat::SetDebugOutputSink(&KeepEditLogLine);
    auto logged = [&](const std::string& text) {
        size_t n = 0;
        for (const std::string& line : lines) n += line.find(text) != std::string::npos;
        return n;
    };
    EditControlClass plain(0, 0, 0, 100, 20, 100, 0);
    EditControlClass password(0, 0, 30, 100, 20, 100, plat::ES_PASSWORD);
    EditControlClass code(0, 0, 60, 100, 20, 100, 0);
    if (plat::EditModel* model = plat::GetEditModel(code.GetHwnd())) model->SetSecret(true);
    plain.SetText("abc");
    plain.MoveCaretToEnd();
    EXPECT_EQ(logged("length : 3"), 1u) << "the plain box's line stays";
    for (EditControlClass* secret : {&password, &code}) {
        secret->SetText("hunter2-x");
        secret->MoveCaretToEnd();
    }
    EXPECT_EQ(logged("length : "), 1u);

    vars.SetVariable(kDeveloperTraceVariable, "1");
    ASSERT_TRUE(InputDeviceClass::GetInstance()->CreateDirectInput());
    constexpr int kA = 4, kTab = 43;
    auto keys = [](int usage, int times, bool secret) {
        for (int i = 0; i < times; ++i) {
            plat::RecordRawKey(usage, true, 0, secret, true);
            plat::RecordRawKey(usage, false, 0, secret, true);
        }
    };
    keys(kA, 9, true);
    InputDeviceClass::GetInstance()->ReadRawKeys();
    keys(kA, 4, true);  // the same run, a tick later
    InputDeviceClass::GetInstance()->ReadRawKeys();
    EXPECT_EQ(logged("raw key *** down"), 1u);
    EXPECT_EQ(logged("raw key *** up"), 1u);
    // A plain key ends the run: the next one into the box is traced once again.
    keys(kTab, 1, false);
    keys(kA, 3, true);
    InputDeviceClass::GetInstance()->ReadRawKeys();
    EXPECT_EQ(logged("raw key DIK 0x0F down"), 1u);
    EXPECT_EQ(logged("raw key *** down"), 2u);
    EXPECT_EQ(logged("raw key *** up"), 2u);
    InputDeviceClass::GetInstance()->Release();
    plat::SetDebugOutputSink(previous);
    g_editLogLines = nullptr;
}

TEST_F(EditInput, PasswordNumberAndTailDrawing) {
    EditControlClass password(0, 10, 20, 200, 20, 100, 0);
    password.SetPassword(true);
    password.BeginInput();
    InputInjector::Type("abc");
    queue.Clear();
    password.Draw();
    constexpr int w = kit::FixedMetricFont::kNarrowAdvance;
    auto texts = Drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "***");
    EXPECT_EQ(texts[1]->text, "|");
    EXPECT_EQ(texts[1]->rect.left, 10 + 3 * w - w);

    EditControlClass number(0, 0, 0, 200, 20, 20, 0);
    number.m_numericOnly = true;
    number.SetText("1234567");
    queue.Clear();
    number.Draw();
    ASSERT_FALSE(Drawn().empty());
    EXPECT_EQ(Drawn()[0]->text, "1,234,567");

    // 5 wide characters do not fit 50 pixels: the tail shows, no character split.
    EditControlClass narrow(0, 0, 0, 50, 20, 100, 0);
    narrow.SetText("\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
    queue.Clear();
    narrow.Draw();
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0]->text, "\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
    narrow.SetPrefixText("[P] ");
    queue.Clear();
    narrow.Draw();
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0]->text, "[P] ");
    EXPECT_EQ(Drawn()[1]->text, "\x82\xA6\x82\xA8");
    EXPECT_EQ(Drawn()[1]->rect.left, 4 * w);
}

TEST_F(EditInput, MultiLineCaretBlinksOneTickInFour) {
    kit::ScriptedClock time;
    ResetPerformanceTimer();
    EditControlClass multi(0, 0, 0, 300, 100, 100, plat::ES_MULTILINE);
    multi.BeginInput();
    InputInjector::Type("ab");
    int carets = 0, hidden = 0;
    for (int frame = 0; frame < 8; ++frame) {
        time.AdvanceMs(260);
        queue.Clear();
        multi.Draw();
        bool caret = false;
        for (const TextRecord* r : Drawn()) caret |= r->text == "|";
        (caret ? carets : hidden)++;
    }
    EXPECT_EQ(carets, 6);
    EXPECT_EQ(hidden, 2);
}

TEST_F(EditInput, LinksFollowTheTextOrAreCutOutWhole) {
    EditControlClass chat(0, 0, 0, 400, 20, 160, 0);
    chat.BeginInput();
    InputInjector::Type("hi ");
    // An item link "[Sword]" at 3..10.
    chat.SetText("hi [Sword]");
    chat.BeginInput();
    QR_ITEM item;
    item.type = 0x00010002;
    item.id = 77;
    ASSERT_TRUE(chat.AddItemLink(EditControlClass::kItemLink, 3, 10, item));
    // Typing before the link moves it one byte.
    InputInjector::Press(kHome);
    ASSERT_FALSE(chat.OnLinkKey('X', false));
    InputInjector::Type("X");
    EXPECT_EQ(Text(chat), "Xhi [Sword]");
    int start = 0, end = 0;
    ASSERT_TRUE(chat.GetLinkRange(0, start, end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 11);
    // Backspace right after the bracket removes the whole link, caret at the end.
    chat.MoveCaretToEnd();
    ASSERT_TRUE(chat.OnLinkKey(plat::VK_BACK, false));
    InputInjector::Type("\b");
    EXPECT_EQ(Text(chat), "Xhi ");
    EXPECT_EQ(chat.GetLinkCount(), 0);
    InputInjector::Type("!");
    EXPECT_EQ(Text(chat), "Xhi !");

    // A composed double-byte character before a link moves it by two once the result comes.
    chat.SetText("[Q]");
    chat.BeginInput();
    ASSERT_TRUE(chat.AddQuestLink(EditControlClass::kQuestLink, 0, 3, 1234));
    InputInjector::Press(kHome);
    InputInjector::Composition("\xE3\x81\x82");
    InputInjector::Pump();
    ASSERT_FALSE(chat.OnLinkKey('A', false));
    EXPECT_TRUE(chat.HasPendingLinkKey());
    ASSERT_TRUE(chat.GetLinkRange(0, start, end));
    EXPECT_EQ(start, 0);
    chat.ReplayPendingLinkKey();
    InputInjector::Text("\xE3\x81\x82");
    InputInjector::Pump();
    ASSERT_TRUE(chat.GetLinkRange(0, start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(Text(chat), "\x82\xA0[Q]");

    // A fourth link is refused.
    ASSERT_TRUE(chat.AddItemLink(EditControlClass::kItemLink, 5, 6, item));
    ASSERT_TRUE(chat.AddQuestLink(EditControlClass::kQuestLink, 6, 7, 9));
    EXPECT_FALSE(chat.AddQuestLink(EditControlClass::kQuestLink, 7, 8, 10));
    EXPECT_EQ(chat.GetLinkCount(), 3);
}

// An input that loses the keyboard in the middle of a composition keeps the composed text; the next
// input starts without it.
TEST_F(EditInput, ALostKeyboardCompletesTheCompositionIntoItsInput) {
    EditControlClass first(0, 0, 0, 400, 20, 160, 0), second(0, 0, 30, 400, 20, 160, 0);
    first.BeginInput();
    InputInjector::Composition("\xE3\x81\x82");
    InputInjector::Pump();
    ASSERT_TRUE(plat::MainWindow::Translator().Composing());
    EXPECT_EQ(Text(first), "");
    second.BeginInput();
    EXPECT_EQ(Text(first), "\x82\xA0");
    EXPECT_FALSE(plat::MainWindow::Translator().Composing());
    InputInjector::Type("x");
    EXPECT_EQ(Text(second), "x");
    EXPECT_EQ(Text(first), "\x82\xA0");
    // Without a composition a change of the keyboard adds nothing.
    first.BeginInput();
    EXPECT_EQ(Text(second), "x");
}

TEST_F(EditInput, LinksAreWrittenAfterTheTextInSlotOrder) {
    EditControlClass chat(0, 0, 0, 400, 20, 160, 0);
    QR_ITEM item;
    item.type = 0x11223344;
    item.id = 0x55667788;
    item.stack = 9;
    ASSERT_TRUE(chat.AddQuestLink(EditControlClass::kQuestLink, 0, 4, 0x01020304));
    ASSERT_TRUE(chat.AddItemLink(EditControlClass::kItemLink, 5, 12, item));

    uint8_t kinds[3] = {9, 9, 9};
    uint8_t buffer[200] = {};
    std::memcpy(buffer, "text", 5);
    EXPECT_EQ(chat.WriteLinks(kinds, buffer, sizeof buffer, 5, true), 9 + 66);
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 0);
    kit::LeBytes expected;
    expected.U8(2).U16(0).U16(4).U32(0x01020304);
    expected.U8(1).U16(5).U16(12).U32(0x11223344).U32(0x55667788);
    for (int i = 0; i < 14; ++i) expected.U8(0).U16(0);
    expected.U8(0).U8(0).U8(9).U8(0).U8(0).U16(0).U16(0).U16(0);
    ASSERT_EQ(expected.Size(), 75u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer) + 4, 75), expected.Str());
    // Not fitting: nothing written.
    uint8_t small[40] = {};
    EXPECT_EQ(chat.WriteLinks(kinds, small, sizeof small, 5, false), 0);
    EXPECT_EQ(small[5], 0);

    ChatLineLinks record;
    chat.CopyLinksTo(kinds, record);
    EXPECT_EQ(record.linkCount, 2);
    EXPECT_EQ(record.quests[0], 0x01020304u);
    EXPECT_EQ(record.items[1].id, 0x55667788u);
    EXPECT_EQ(record.kinds[2], 0);

    // The chat send takes the typed links into the request's link record.
    std::unique_ptr<CChattingLinkInfo> sent(CChatWindows::LinksOfInput(&chat));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetLinkCount(), 2);
    EXPECT_EQ(sent->GetLinkKind(0), CChattingLinkInfo::kQuest);
    EXPECT_EQ(sent->GetQuestLink(0).questId, 0x01020304);
    EXPECT_EQ(sent->GetQuestLink(0).end, 4);
    EXPECT_EQ(sent->GetLinkKind(1), CChattingLinkInfo::kItem);
    EXPECT_EQ(sent->GetItemLink(1).start, 5);
    EXPECT_EQ(sent->GetItemLink(1).item.type, 0x11223344u);
    EditControlClass plain(0, 0, 30, 400, 20, 160, 0);
    EXPECT_EQ(CChatWindows::LinksOfInput(&plain), nullptr);
    EXPECT_EQ(CChatWindows::LinksOfInput(nullptr), nullptr);
}

TEST_F(EditInput, EditBoxMakesOneInputDrawsItsFrameAndHidesWhenInactive) {
    CUIControlEditBox box;
    char buffer[EditTextInputClass::kTextSize] = "x";
    EXPECT_EQ(box.GetText(buffer), 0);
    EXPECT_FALSE(box.OnLButtonDown());
    EXPECT_EQ(box.GetHwnd(), nullptr);
    box.SetEditStyle(plat::ES_PASSWORD);
    box.CreateInput(0, 0, 0, 200, 20, 50);
    box.CreateInput(0, 0, 0, 200, 20, 50);
    EXPECT_EQ(EditTextInputPoolClass::GetInstance()->Inputs().size(), 1u);
    EXPECT_TRUE(box.GetInput()->IsPassword());
    EXPECT_EQ(box.FindEditBoxId(box.GetHwnd()), box.GetId());

    kit::UiImages images;
    for (int id : {1, 2, 3}) ASSERT_TRUE(images.Add(id, 32, 32));
    box.AddChild(kit::Image(10, 20, 0, 0, 1));
    box.AddChild(kit::Image(16, 20, 10, 0, 2));
    box.AddChild(kit::Image(10, 20, 190, 0, 3));
    box.SetRect(0, 0, 200, 20);
    box.Relayout();
    ASSERT_TRUE(box.HasFrame());
    box.SetText("abc");
    queue.Clear();
    box.Show();
    const auto& sprites = queue.Sprites().Queued(2);
    ASSERT_EQ(sprites.size(), 1u + 1u + 12u);
    EXPECT_EQ(sprites[1].x, 190.0f);
    EXPECT_EQ(sprites.back().source.right, 4);
    EXPECT_EQ(sprites.back().x, 10.0f + 11 * 16);
    ASSERT_FALSE(Drawn().empty());
    EXPECT_EQ(Drawn()[0]->text, "***");

    // Three children of which one is not an image: no frame.
    CUIControlEditBox other;
    other.AddChild(kit::Image(10, 20, 0, 0, 1));
    other.AddChild(kit::TextBox(10, 20, 0, 0));
    other.AddChild(kit::Image(10, 20, 0, 0, 1));
    EXPECT_FALSE(other.CheckIntegrity());
    EXPECT_FALSE(other.HasFrame());

    box.GetInput()->m_hiddenWhenInactive = true;
    queue.Clear();
    box.Show();
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
    EXPECT_TRUE(Drawn().empty());
    box.FocusEdit();
    EXPECT_TRUE(box.GetInput()->HasFocus());
    cursor.MoveTo(5, 5);
    EXPECT_TRUE(box.OnLButtonDown());
}

}  // namespace

namespace {

// The real window: keys typed on the X display reach the focused input through SDL's key and text
// events.
TEST(EditInputOnDisplay, TextTypedIntoTheRealWindowReachesTheFocusedInput) {
    kit::UseOwnDisplay();  // the window below must open where the session looks
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    plat::ClearWindowMessages();
    plat::ResetChildWindows();
    plat::MainWindow::UseHeadless(false);
    plat::WindowHandle window = plat::MainWindow::Create("Kavel edit", 320, 200, &plat::DefWindowProcedure);
    ASSERT_NE(window, nullptr);
    if (!plat::MainWindow::NativeHandle()) {
        plat::MainWindow::Destroy();
        GTEST_SKIP() << "no video";
    }
    plat::MainWindow::Show();
    kit::CursorState cursor;
    KeyboardManagerClass keyboard;
    EditTextInputPoolClass pool;
    kit::X11Session x;
    kit::X11WindowInfo info;
    ASSERT_TRUE(x.IsOpen());
    ASSERT_TRUE(x.WaitForViewableWindow(getpid(), 5000, info));
    {
        EditControlClass input(0, 10, 10, 200, 20, 100, 0);
        input.BeginInput();
        char buffer[EditTextInputClass::kTextSize] = {};
        for (const char* key : {"k", "a", "v", "e", "l"}) {
            x.SendKey(info.window, key, true);
            x.SendKey(info.window, key, false);
        }
        for (int i = 0; i < 200 && std::strcmp(buffer, "kavel") != 0; ++i) {
            kit::InputInjector::Pump();
            plat::SleepMs(10);
            input.GetText(buffer);
        }
        EXPECT_STREQ(buffer, "kavel");
    }
    plat::ResetChildWindows();
    plat::MainWindow::Destroy();
    plat::ClearWindowMessages();
}

}  // namespace
