/*
 * Checks the input side of the interface: key codes, what the mouse carries, language and code
 * page lookup, the IME candidate windows and the input device. The IME tests share process-wide
 * state: OnInputLangChange sets the language and GetIMECompState holds the candidate list. They
 * therefore set the language before building a window, put a candidate block in place, call Update
 * to let the window read it and Show to draw it. Afterwards they empty the list and return to
 * layout 0x0409, so that later tests start from a known state.
 */
#include "Interface/InputDeviceClass.h"
#include "Interface/InputLanguage.h"
#include "Interface/InputServices.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIIMEManager.h"
#include <algorithm>
#include "Text/FontClass.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface/UIControlTextBox.h"
#include "platform/EditWindow.h"
#include "platform/DirectInput.h"
#include "platform/KeyboardLayout.h"
#include "platform/Window.h"
#include "support/LeBytes.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace {

// Packs a scan code and the extended flag the way a key message carries them; the other fields
// stay fixed, so the cases differ in these two alone.
intptr_t KeyLParam(uint32_t scan, bool extended = false) { return plat::MakeKeyLParam(scan, extended, 1, false, false, false); }

// Printable keys give their unshifted character and the others a number of their own. Function
// keys run on: 0x3B gives 135, 0x44 is nine further and gives 144, and 0x57 and 0x58 continue with
// 145 and 146 despite the gap in scan codes. Enter and the up arrow give the same key with or
// without the extended flag. Codes without a key, including 0x80 and 0xFF, give 0.
TEST(KeyboardManager, ScanCodesGiveKeyNumbers) {
    struct Case {
        uint32_t scan;
        bool extended;
        int key;
    } cases[] = {{0x01, false, 27},  {0x02, false, '1'}, {0x0B, false, '0'}, {0x0E, false, 127}, {0x0F, false, 9},
                 {0x10, false, 'q'}, {0x1C, false, 13},  {0x1C, true, 13},   {0x1D, false, 133}, {0x29, false, '`'},
                 {0x2B, false, '\\'}, {0x36, false, 134}, {0x39, false, 32},  {0x3B, false, 135}, {0x44, false, 144},
                 {0x45, false, 207}, {0x46, false, 0},   {0x48, false, 128}, {0x48, true, 128},  {0x4A, false, '-'},
                 {0x4E, false, '+'}, {0x53, true, 148},  {0x57, false, 145}, {0x58, false, 146}, {0x59, false, 0},
                 {0x00, false, 0},   {0x80, false, 0},   {0xFF, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardManagerClass::ScanCodeToKey(KeyLParam(c.scan, c.extended)), c.key) << std::hex << c.scan;
}

TEST(MouseHandler, CarriesOneThingAtATime) {
    CMouseHandler mouse;
    // The addresses of these ints serve purely as identities, so the handler must store and
    // compare the pointers without reading through them.
    int item = 0, other = 0;
    mouse.SetSourceContainer(3);
    mouse.SetSourceSlot(7);
    mouse.SetSourceNpcId({5, 9});
    mouse.SetPickedItem(reinterpret_cast<NuvorItem*>(&item));
    EXPECT_TRUE(mouse.IsKind(1));
    EXPECT_TRUE(mouse.IsCarrying());
    mouse.SetPickedObject(nullptr, 11);  // a null object leaves the drag as it is
    EXPECT_TRUE(mouse.IsKind(1));
    // A new object replaces the item: the handler holds one thing, and the getter for the former
    // kind gives null.
    mouse.SetPickedObject(&other, 11);
    EXPECT_EQ(mouse.GetPickedItem(), nullptr);
    EXPECT_EQ(mouse.GetPickedObject(), &other);
    // A negative action number empties the hand, unlike the null object above, which was ignored.
    mouse.SetPickedAction(-1);
    EXPECT_TRUE(mouse.IsKind(0));
    EXPECT_FALSE(mouse.IsCarrying());
    mouse.SetPickedAction(4);
    EXPECT_EQ(mouse.GetPickedAction(), 4);
    mouse.SetPickedQuickSlot(&other, 2);
    EXPECT_TRUE(mouse.IsSpecialDragKind());
    mouse.ClearToToolMode(true);
    EXPECT_TRUE(mouse.IsToolMode());
    mouse.Clear();
    // Container, slot and NPC id were set before the first pick and outlast every pick and clear
    // in between, so code that handles a drop can still ask where the thing came from.
    EXPECT_EQ(mouse.GetSourceContainer(), 3);
    EXPECT_EQ(mouse.GetSourceSlot(), 7);
    EXPECT_EQ(mouse.GetSourceNpcId().id, 9u);
}

// A control that counts its deletions.
struct CountedIcon : CUIControlImage {
    explicit CountedIcon(int& deaths) : deaths(deaths) {}
    ~CountedIcon() override { ++deaths; }
    int& deaths;
};

TEST(MouseHandler, DeletesACarriedIconOnlyForKindSix) {
    // Declared outside the block because the icons write to it from their destructors, the last of
    // which run as the block ends.
    int deaths = 0;
    {
        CMouseHandler mouse;
        auto* windowIcon = new CountedIcon(deaths);
        mouse.SetPickedIcon(windowIcon);
        mouse.SetPickedIcon(windowIcon);  // the same icon again stays alive
        EXPECT_EQ(deaths, 0);
        // Picking a skill, even a null one, lets go of the carried icon and deletes it; windowIcon
        // must not be used from here on.
        mouse.SetPickedSkill(nullptr);
        EXPECT_EQ(deaths, 1);
        // A screen icon belongs to someone else. It lives on the stack here, so a delete by the
        // handler would be an error, and Clear must leave the count at 1.
        CountedIcon screenIcon(deaths);
        mouse.SetPickedScreenIcon(&screenIcon);
        mouse.Clear();
        EXPECT_EQ(deaths, 1);
        // At the end of the block screenIcon and the handler are both destroyed, and the handler
        // deletes this icon: 1 + 1 + 1 = 3. The handler no longer refers to screenIcon by then.
        mouse.SetPickedIcon(new CountedIcon(deaths));
    }
    EXPECT_EQ(deaths, 3);  // the handler's own icon went with it, then the screen icon's scope
}

// The code page is found from the charset, not from the language. The full language id counts:
// 0x0404, 0x0804 and 0x0C04 share their low byte, yet give charsets 136, 134 and 0. A code page of
// 0 means that the charset has none assigned, as with 238.
TEST(InputLanguage, CharsetsAndCodePagesByLanguage) {
    struct Case {
        uint16_t language;
        int charset, codePage;
    } cases[] = {{0x0412, 129, 949}, {0x0411, 128, 932}, {0x0404, 136, 950}, {0x0804, 134, 936}, {0x0C04, 0, 0},
                 {0x0C0A, 238, 0},   {0x0415, 238, 0},   {0x0419, 204, 1251}, {0x041E, 222, 874}, {0x0409, 0, 0},
                 {0x0401, 178, 1256}, {0x0427, 186, 1257}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetFromLanguage(c.language), c.charset) << std::hex << c.language;
        EXPECT_EQ(CodePageFromCharset(CharsetFromLanguage(c.language)), c.codePage) << std::hex << c.language;
    }
    EXPECT_EQ(CodePageFromCharset(1), 1252);
    // The low word of a keyboard layout handle is the language id, so 0x04120412 selects 0x0412
    // and, through charset 129, code page 949.
    OnInputLangChange(nullptr, 0x04120412u);
    EXPECT_EQ(GetInputLanguageState().language, 0x0412);
    EXPECT_EQ(GetInputLanguageState().codePage, 949);
    EXPECT_EQ(plat::LanguageFromLocale("zh_TW.UTF-8"), 0x0404);
    EXPECT_EQ(plat::LanguageFromLocale("C"), 0x0409);
}

TEST(InputLanguage, NarrowingAndTheEmptyCandidateList) {
    char buffer[8] = "xxxxxxx";
    const char16_t text[] = u"abc";
    // With no buffer the call just returns the length needed, without a terminator.
    EXPECT_EQ(ToNarrow(1252, text, 3, nullptr, 0), 3);
    // Two bytes are too few for three characters: the result is 0 and the buffer keeps its
    // content, so no cut-off text comes out.
    EXPECT_EQ(ToNarrow(1252, text, 3, buffer, 2), 0);
    EXPECT_EQ(buffer[0], 'x');
    // Three bytes fit exactly. No terminator is added, which is why the next check builds its
    // string from an explicit length.
    EXPECT_EQ(ToNarrow(1252, text, 3, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    char untouched[4] = "zz";
    // With no candidate list the text call returns 0 and does not even write a terminator, so
    // callers must go by the result.
    EXPECT_EQ(GetIMECompState().GetCandidateText(0, untouched, sizeof untouched), 0);
    EXPECT_STREQ(untouched, "zz");
    EXPECT_EQ(GetIMECompState().GetCandidateCount(), 0);
    IMERect rect{1, 2, 3, 4};
    // Null text is accepted and leaves the rectangle as it was.
    EXPECT_EQ(MeasureWideText(nullptr, rect, 0), 1);
    EXPECT_EQ(rect.right, 3);
}

TEST(IMEManager, LanguageWindowByTheLayoutAtCreation) {
    OnInputLangChange(nullptr, 0x04090409u);
    {
        CUIIMEManager manager;
        // This layout has no language window, so the manager's calls below must all cope with a
        // null one.
        EXPECT_EQ(manager.GetLanguageWindow(), nullptr);
        manager.Update(0);
        manager.Show();
        manager.Activate();
        EXPECT_FALSE(manager.IsCandidateOpen());
        EXPECT_FALSE(manager.HitTest());
    }
    const struct {
        uint32_t layout;
        const char* layoutFile;
    } kinds[] = {{0x04120412u, "\\bitmaps\\interface4\\UI\\Chatting_Korea.ui"},
                 {0x04110411u, "\\bitmaps\\interface4\\UI\\ChildDlg.ui"},
                 {0x04040404u, "\\bitmaps\\interface4\\UI\\ChildDlg.ui"}};
    for (const auto& k : kinds) {
        // The manager picks its window in its constructor, so the layout has to change first and
        // each layout needs a new manager.
        OnInputLangChange(nullptr, k.layout);
        CUIIMEManager manager;
        auto* window = dynamic_cast<CUIIMELanguageWindow*>(manager.GetLanguageWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->LayoutPath(), k.layoutFile);
        manager.Update(0);  // nothing in the candidate list: nothing shown
        EXPECT_FALSE(window->IsShown());
    }
    OnInputLangChange(nullptr, 0x04090409u);
}

TEST(IMEManager, LanguageWindowsNeedTheirLayoutsControlCount) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::UiLayoutFile layout;
    // The ChildDlg layout must have exactly one control here and the Korean one eleven. The
    // windows read their file when constructed, so each file is written before its window is made.
    layout.controls.resize(1);
    root.WriteFile("bitmaps/interface4/ui/childdlg.ui", layout.Bytes());
    EXPECT_TRUE(CUIIMEJapanese(nullptr).IsOpenable());
    layout.controls.resize(2);
    root.WriteFile("bitmaps/interface4/ui/childdlg.ui", layout.Bytes());
    EXPECT_FALSE(CUIIMETaiwan(nullptr).IsOpenable());
    layout.controls.resize(11);
    root.WriteFile("bitmaps/interface4/ui/chatting_korea.ui", layout.Bytes());
    CUIIMEKorea korea(nullptr);
    EXPECT_TRUE(korea.IsOpenable());
    EXPECT_EQ(korea.GetName(), "Chatting_Korea.ui");
}

TEST(InputDevice, CursorTicksButtonsAndRawKeysFromTheWindow) {
    // Headless mode has to be on before the window is created, and is switched off again once it
    // is destroyed.
    plat::MainWindow::UseHeadless(true);
    ASSERT_NE(plat::MainWindow::Create("t", 640, 480, &plat::DefWindowProcedure), nullptr);
    {
        // Created, the input device hands the keyboard to the main window.
        plat::WindowHandle edit = plat::CreateEditWindow(plat::WS_CHILD, 0, 3000, 100, 20, 99);
        ASSERT_NE(edit, nullptr);
        plat::SetKeyboardFocus(edit);
        ASSERT_EQ(plat::GetKeyboardFocus(), edit);
        InputDeviceClass input;
        EXPECT_EQ(plat::GetKeyboardFocus(), plat::MainWindow::Handle());
        plat::DestroyChildWindow(edit);
        ASSERT_TRUE(input.CreateDirectInput());
        kit::InputInjector::MouseMove(30, 40);
        kit::InputInjector::Key(4, true);    // A
        kit::InputInjector::Key(82, true);   // up arrow: extended
        kit::InputInjector::Key(4, false);
        plat::WindowMessage msg;
        // Drains the message queue so that the injected input has been handled before the device
        // is asked about it.
        while (plat::PeekWindowMessage(msg, plat::PM_REMOVE)) {}
        input.UpdateCursorPos();
        EXPECT_EQ(input.m_MouseX, 30);
        EXPECT_EQ(input.m_MouseY, 40);
        // The second update moves the current position into the previous one, so 30 shows up there
        // even though the pointer stood still.
        input.UpdateCursorPos();
        EXPECT_EQ(input.m_PrevMouseX, 30);

        std::vector<plat::RawKeyEvent> keys;
        // The mouse move is not among the three: A down, up arrow down, A up, in the order
        // injected.
        ASSERT_EQ(input.GetDirectInput()->ReadBufferedKeys(keys), 3u);
        EXPECT_EQ(keys[0].dik, 0x1E);
        EXPECT_TRUE(keys[0].down);
        // An extended key has 0x80 added to its scan code: 0x48 + 0x80 = 0xC8.
        EXPECT_EQ(keys[1].dik, 0xC8);
        EXPECT_EQ(keys[2].dik, 0x1E);
        EXPECT_FALSE(keys[2].down);
        EXPECT_TRUE(input.GetDirectInput()->IsKeyDown(0xC8));
        // The up arrow was never released, so it still counts as held. Losing the focus must let
        // go of it, since its release may never arrive.
        kit::InputInjector::FocusLost();
        while (plat::PeekWindowMessage(msg, plat::PM_REMOVE)) {}
        EXPECT_FALSE(input.GetDirectInput()->IsKeyDown(0xC8));
        input.m_LButton = input.m_RButton = true;
        input.ResetButtons();
        EXPECT_FALSE(input.m_LButton || input.m_RButton);
    }
    // The inner block has already ended the input device, so it does not outlive the window.
    // Clearing the messages keeps leftovers from reaching later tests.
    plat::MainWindow::Destroy();
    plat::ClearWindowMessages();
    plat::MainWindow::UseHeadless(false);
    // The device can be constructed without a main window, but DirectInput can't be created on it.
    InputDeviceClass without;
    EXPECT_FALSE(without.CreateDirectInput());
}

}  // namespace

namespace {

// A candidate list laid out as the system's record, with Unicode texts.
std::vector<uint8_t> CandidateBlock(const std::vector<std::u16string>& texts, int pageStart, int pageSize) {
    kit::LeBytes b;
    // Six 32-bit fields come first, then one offset per text, counted in bytes from the start of
    // the block. For "ab" and "cd" the header is 4 * (6 + 2) = 32, so the texts start at 32 and at
    // 32 + 3 * 2 = 38, each with its terminator.
    const uint32_t header = 4 * (6 + uint32_t(texts.size()));
    b.U32(0).U32(1).U32(uint32_t(texts.size())).U32(1).U32(uint32_t(pageStart)).U32(uint32_t(pageSize));
    uint32_t at = header;
    for (const auto& t : texts) {
        b.U32(at);
        at += uint32_t(t.size() + 1) * 2;
    }
    for (const auto& t : texts) {
        for (char16_t c : t) b.U16(c);
        b.U16(0);
    }
    const std::string& s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(IMEManager, TheKoreanWindowShowsWhileThePageHasCandidates) {
    OnInputLangChange(nullptr, 0x04120412u);
    CUIIMEKorea korea(nullptr);
    GetIMECompState().candidates = CandidateBlock({u"ab", u"cd"}, 0, 9);
    korea.Update(0);
    EXPECT_TRUE(korea.IsShown());
    char text[8] = {};
    // Indexes count from 0, so 1 is the second text. As with ToNarrow, a null buffer asks for the
    // length, and an index past the end gives 0.
    EXPECT_EQ(GetIMECompState().GetCandidateText(1, text, sizeof text), 2);
    EXPECT_STREQ(text, "cd");
    EXPECT_EQ(GetIMECompState().GetCandidateText(1, nullptr, 0), 2);
    EXPECT_EQ(GetIMECompState().GetCandidateText(2, text, sizeof text), 0);
    // The block itself says selection 1; for Korean the function returns the number of candidates
    // instead.
    EXPECT_EQ(GetIMECompState().GetCandidateSelection(), 2);  // Korean: the count
    GetIMECompState().candidates.clear();
    korea.Update(0);
    EXPECT_FALSE(korea.IsShown());
    OnInputLangChange(nullptr, 0x04090409u);
}

// The Korean layout: a back image, a title image and nine candidate text boxes (controls 2-10).
kit::UiLayoutFile KoreanLayout() {
    kit::UiLayoutFile layout;
    layout.width = 160;
    layout.height = 200;
    layout.controls.resize(11);
    for (int i = 2; i <= 10; ++i) {
        kit::UiControlRecord& box = layout.controls[size_t(i)];
        // Type 10 makes the control a text box, which the static_cast in the drawing test relies
        // on. Id and index are kept equal.
        box.type = 10;
        box.id = i;
        box.offsetX = 6;
        box.offsetY = 20 * i;
        box.width = 148;
        box.height = 18;
    }
    return layout;
}

TEST(IMEManager, TheKoreanWindowWritesThePageIntoItsBoxesAndDrawsOnlyWhileShown) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::FixedFontFactory::Reset();
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    kit::TextQueue queue;
    root.WriteFile("bitmaps/interface4/ui/chatting_korea.ui", KoreanLayout().Bytes());
    OnInputLangChange(nullptr, 0x04120412u);
    CUIIMEKorea korea(nullptr);
    ASSERT_TRUE(korea.IsSetUp());
    auto text = [&](int i) { return static_cast<CUIControlTextBox*>(korea.GetControl(i))->GetText(); };

    korea.Show();
    // Show draws nothing before an Update has found candidates.
    EXPECT_TRUE(queue.TextsOf(2).empty());
    GetIMECompState().candidates = CandidateBlock({u"ab", u"cd"}, 0, 9);
    korea.Update(0);
    // The number, counted from 1, and the text are joined in one string, starting at control 2.
    // Boxes beyond the last candidate are left empty.
    EXPECT_EQ(text(2), "1ab");
    EXPECT_EQ(text(3), "2cd");
    EXPECT_EQ(text(4), "");
    korea.Show();
    EXPECT_FALSE(queue.TextsOf(2).empty());
    // Moved, the boxes follow.
    korea.SetRect(100, 50, 160, 200);
    // Control 2 has offset (6, 20 * 2), so with the window at (100, 50) it lands at (106, 90).
    EXPECT_EQ(korea.GetControl(2)->GetX(), 106);
    EXPECT_EQ(korea.GetControl(2)->GetY(), 90);
    korea.ClearCandidateTexts();
    EXPECT_EQ(text(2), "");

    GetIMECompState().candidates.clear();
    // Drops the texts of the earlier Show, which would otherwise still be in the queue and fail
    // the check below.
    queue.Clear();
    korea.Update(0);
    korea.Show();
    EXPECT_TRUE(queue.TextsOf(2).empty());
    OnInputLangChange(nullptr, 0x04090409u);
}

TEST(IMEManager, ListWindowsFrameThemselvesFromTheNineImagesAndDrawWhileActive) {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::FixedFontFactory::Reset();
    FontClass fonts(0, &kit::FixedFontFactory::Make);
    kit::TextQueue queue;
    kit::UiLayoutFile layout;
    layout.width = layout.height = 100;
    for (int i = 0; i < 9; ++i) {
        kit::UiControlRecord image;
        image.id = i;
        // The corner images get sizes of their own so that the minimum width shows which were
        // used: 6 + 9 comes from images 0 and 8, while two of the others would give 16.
        image.width = i == 0 ? 6 : i == 4 ? 7 : i == 8 ? 9 : 8;
        image.height = image.width;
        layout.images.push_back(image);
    }
    layout.controls.resize(1);
    root.WriteFile("bitmaps/interface4/ui/childdlg.ui", layout.Bytes());
    OnInputLangChange(nullptr, 0x04110411u);  // candidates come out in the Japanese code page
    CUIIMEJapanese japanese(nullptr);
    ASSERT_TRUE(japanese.IsSetUp());
    ASSERT_NE(japanese.GetFrame(), nullptr);
    EXPECT_EQ(japanese.GetFrame()->GetMinWidth(), 6 + 9);
    japanese.SetRect(40, 30, 120, 80);
    EXPECT_EQ(japanese.GetFrame()->GetX(), 40);
    EXPECT_EQ(japanese.GetFrame()->GetWidth(), 120);
    EXPECT_FALSE(japanese.OnLButtonDown());

    GetIMECompState().candidates = CandidateBlock({u"ab", u"cdef"}, 0, 9);
    japanese.Update(0);
    EXPECT_TRUE(japanese.IsShown());
    // Update sizes the window to its list, replacing the 120 by 80 set above: the widest text plus
    // 32, and for two candidates three rows of 20.
    EXPECT_EQ(japanese.GetWidth(), fonts.GetTextWidth("cdef", 1) + 32);
    EXPECT_EQ(japanese.GetHeight(), 3 * 20);
    japanese.Show();
    // Unlike the Korean window, a list window must be both shown and activated before it draws.
    EXPECT_TRUE(queue.TextsOf(2).empty());  // not active
    japanese.Activate();
    japanese.Show();
    const std::vector<std::string> drawn = queue.TextsOf(2);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "cdef"), drawn.end());
    // Here the number is drawn as a string of its own, apart from the candidate text.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "2 "), drawn.end());
    GetIMECompState().candidates.clear();
    japanese.Update(0);
    EXPECT_FALSE(japanese.IsShown());

    // Two controls: not set up, no frame.
    layout.controls.resize(2);
    root.WriteFile("bitmaps/interface4/ui/childdlg.ui", layout.Bytes());
    CUIIMETaiwan taiwan(nullptr);
    EXPECT_FALSE(taiwan.IsSetUp());
    EXPECT_EQ(taiwan.GetFrame(), nullptr);
    OnInputLangChange(nullptr, 0x04090409u);
}

}  // namespace
