// The game-master windows of the main interface: the black-point window (274) with its kind list and
// its 26-byte request, the GM notice box (37) and the help window (31) that hands its page to the
// browser.
#include "Interface3/MainInterface/UIGMBlackPoint.h"
#include "Interface3/MainInterface/UIGMNoticeBox.h"
#include "Interface3/MainInterface/UIGMWebRequest.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Process.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/GmKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives three windows through a real window manager with simulated cursor presses, and judges
// them by what leaves them: frames at a loopback server double, recorded chat lines, or addresses
// passed to a browser handler. Each test writes its data files to a temporary root first, because
// the windows read layouts and kinds while they are constructed; then the window is added, opened
// and clicked. The black-point tests share one fixture with a connection, a player and a selected
// target. The player pointer and login info are globals, so whatever a test puts there is reset
// before it ends.
constexpr uint32_t kTarget = 0x4321;

// One 272-byte "BlackPoint.bin" record: kind, a second number, minimum, maximum, a 256-byte name.
std::string KindRecord(int32_t kind, int32_t min, int32_t max, const std::string& name) {
    // Four 4-byte numbers and the 256-byte name field make up the 272 bytes, so records can simply
    // be joined to form a file of several kinds.
    return kit::LeBytes().I32(kind).I32(0).I32(min).I32(max).Text(name, 256).Str();
}

// Members are destroyed in reverse order, so the player goes before the connection, the scene and
// the window manager. `target` and `window` are plain pointers that this fixture does not free
// itself.
class GMBlackPoint : public ::testing::Test {
protected:
    void SetUp() override {
        kit::WriteGmLayouts(root);
        // Kind 0x107 does not fit in one byte, so its request shows that only the low byte, 0x07,
        // is sent. Its range of -5 to 5 also brings negative bounds into play.
        root.WriteFile("data/BlackPoint.bin", KindRecord(3, 1, 100, "Abuse") + KindRecord(0x107, -5, 5, "Bot"));
        RegisterGmCommandProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        self.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Insert(world.Scene())));
        g_pPlayerEntity = self.get();
        target = kit::EntityBuilder(3, 0x100, kTarget).At(100, 0, 0).Insert(world.Scene());
        target->name = "Target";
        // The selection is made by key, and the name set just above is what the window later
        // displays and what the request carries.
        self->GetTargetSelect()->SetTargetId(target->key);
        window = new CUIGMBlackPoint(&ui);
        window->SetPosition(100, 100);  // centred on a screen of no size it starts off the screen
        ui.AddWindow(window);
        ui.OpenWindow(CUIGMBlackPoint::kWindowId, 0);
    }
    void TearDown() override {
        // The player must leave the scene while it still exists: `self` frees it only after
        // TearDown, when the fixture's members are destroyed.
        world.Scene().RemoveEntity(self.get());
        g_pPlayerEntity = nullptr;
    }
    void ClickAt(int x, int y) {
        // The press and release take no coordinates, so the cursor has to be in place before both;
        // the same spot for each makes it a click on one control.
        cursor.MoveTo(x, y);
        window->OnLButtonDown();
        window->OnLButtonUp();
    }
    // The kind list dropped down and row `row` chosen.
    void ChooseRow(int row) {
        // The first click opens the list, and only then are the row buttons looked up, since their
        // positions are needed for the second click. Row 0 is the heading, so the kinds start at
        // row 1.
        ClickAt(window->GetX() + kit::GmScorePoints::kDropX, window->GetY() + kit::GmScorePoints::kDropY);
        CUIControlListBox* list = dynamic_cast<CUIControlComboBox*>(window->GetControl(7))->GetListBox();
        ASSERT_GT(list->GetRowButtons().size(), size_t(row));
        const CUIControlButton* button = list->GetRowButtons()[size_t(row)];
        ClickAt(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    }
    // Types the points, presses apply and takes what went out.
    std::vector<kit::GameServerDouble::Frame> Apply(const std::string& typed) {
        dynamic_cast<CUIControlEditBox*>(window->GetControl(8))->SetText(typed.c_str());
        window->Show();  // draws the texts of the selected player
        ClickAt(window->GetX() + kit::GmScorePoints::kApplyX, window->GetY() + kit::GmScorePoints::kApplyY);
        core.FlushSend();
        // The result of the wait is ignored on purpose: a refused request sends nothing, and the
        // caller then expects an empty list rather than a failure here.
        server.WaitForFrames(1, 300);
        auto frames = server.TakeReceived();
        return frames;
    }
    std::string EditText() const {
        // GetText is given no buffer size, so the array must be larger than any text typed in
        // these tests.
        char text[1024] = {};
        dynamic_cast<CUIControlEditBox*>(window->GetControl(8))->GetText(text);
        return text;
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};  // the list rows take the font's height
    CContentsManager contents;
    // The assertions expect each of these texts as "T" followed by its number, which makes a wrong
    // text id visible in the list rows and chat lines.
    kit::ChatTexts texts{CUIGMBlackPoint::kUnitText, CUIGMBlackPoint::kHeadingText, CUIGMBlackPoint::kOutOfRangeText,
                         CUIGMBlackPoint::kCancelText};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> self;
    EntityObjectClass* target = nullptr;
    CUIGMBlackPoint* window = nullptr;
};

TEST_F(GMBlackPoint, KindsAreListedAndBoundsAreSentWhileBeyondThemIsRefused) {
    const CUIControlListBox* list = dynamic_cast<CUIControlComboBox*>(window->GetControl(7))->GetListBox();
    // One heading row plus the two records from the file.
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ(list->GetItemText(0), "T1900061");
    EXPECT_STREQ(list->GetItemText(1), "Abuse <1T1900060 ~ 100T1900060>");
    EXPECT_STREQ(list->GetItemText(2), "Bot <-5T1900060 ~ 5T1900060>");

    // No kind chosen: nothing goes out and the text stays.
    EXPECT_TRUE(Apply("5").empty());
    // With the heading still selected the typed text is kept, whereas a value outside a chosen
    // kind's bounds empties the box and adds a chat line.
    EXPECT_EQ(EditText(), "5");

    ChooseRow(2);
    EXPECT_EQ(window->GetSelectedRow(), 2);
    struct Case {
        std::string typed;
        int32_t sent;  // 0: refused
    } cases[] = {{"-5", -5}, {"5", 5}, {"6", 0}, {"-6", 0}};
    for (const Case& c : cases) {
        // A sent request closes the window, so it is reopened for each case. The kind is not
        // chosen again: "5" follows the close caused by "-5" and still goes out as kind 0x07, so
        // the chosen row survives reopening.
        ui.OpenWindow(CUIGMBlackPoint::kWindowId, 0);
        chat.lines.clear();
        const auto frames = Apply(c.typed);
        if (c.sent == 0) {
            EXPECT_TRUE(frames.empty()) << c.typed;
            ASSERT_EQ(chat.lines.size(), 1u);
            EXPECT_EQ(chat.lines[0].text, "T1900063");
            EXPECT_EQ(EditText(), "");
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << c.typed;
        EXPECT_EQ(frames[0].opcode, kGmTargetValueOpcode);
        // The name zero-padded to 20 bytes, the zero byte, the kind's low byte, the points.
        EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("Target", 20).U8(0).U8(0x07).I32(c.sent)));
        EXPECT_FALSE(ui.IsWindowOpen(CUIGMBlackPoint::kWindowId));
    }
    // Leading digits count: "12ab" is 12 (in range of the first kind).
    ui.OpenWindow(CUIGMBlackPoint::kWindowId, 0);
    // The first kind allows 1 to 100; with the previous choice, limited to 5, the value 12 would
    // be refused.
    ChooseRow(1);
    const auto frames = Apply("12ab");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("Target", 20).U8(0).U8(3).I32(12)));
}

TEST_F(GMBlackPoint, TextsFollowTheSelectedPlayerAndTheAnswerAndAFullNameHasNoTerminator) {
    ClientLoginInfo.ChosenServer.name = "Alpha";
    // The answer arrives as if from the server and needs the handlers registered in SetUp. The
    // labels are read only after the following Show, which brings the 42 into control 4.
    kit::DispatchBody(core, kGmBlackPointOpcode, kit::BodyOf(kit::LeBytes().U8(0).I32(42)));
    window->Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(4))->GetText(), "42");
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(5))->GetText(), "Target");
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(6))->GetText(), "Alpha");
    ClientLoginInfo.ChosenServer.name.clear();

    // Twenty letters fill the name field with no room for padding, so the 0 after 't' is the
    // separate zero byte. Then 0x209 is cut to 9 and -2 becomes FE FF FF FF, low byte first: 20 +
    // 1 + 1 + 4 = 26 bytes.
    const std::vector<uint8_t> golden = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                                         'n', 'o', 'p', 'q', 'r', 's', 't', 0,   9,   0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(GmBlackPointBlock("Abcdefghijklmnopqrst", 0x209, -2), golden);
    // Twenty-three letters are cut to the first twenty, so the block equals the previous one and
    // the later fields do not shift.
    EXPECT_EQ(GmBlackPointBlock("Abcdefghijklmnopqrstuvw", 0x209, -2), golden);

    // Cancel: the cancel text, the text emptied, the window closed.
    dynamic_cast<CUIControlEditBox*>(window->GetControl(8))->SetText("7");
    ClickAt(window->GetX() + kit::GmScorePoints::kCancelX, window->GetY() + kit::GmScorePoints::kCancelY);
    EXPECT_FALSE(ui.IsWindowOpen(CUIGMBlackPoint::kWindowId));
    EXPECT_EQ(EditText(), "");
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back().text, "T10003");
    EXPECT_EQ(chat.lines.back().type, 9);
}

TEST_F(GMBlackPoint, AnEmptyKindListLeavesApplyInert) {
    // The file is replaced before the second window is built; the fixture's own window has already
    // read its two kinds.
    root.WriteFile("data/BlackPoint.bin", "");
    CUIGMBlackPoint empty(nullptr);
    const CUIControlListBox* list = dynamic_cast<CUIControlComboBox*>(empty.GetControl(7))->GetListBox();
    ASSERT_EQ(list->GetCount(), 1);
    // Removing a window from the manager does not free it, so the delete follows, and in this
    // order the manager is never left holding a freed window. Pointing `window` at the new one
    // lets the fixture's helpers act on it.
    ui.RemoveWindow(window);
    delete window;
    window = &empty;
    window->SetPosition(100, 100);
    ui.AddWindow(window);
    ui.OpenWindow(CUIGMBlackPoint::kWindowId, 0);
    EXPECT_TRUE(Apply("1").empty());
    EXPECT_EQ(empty.GetSelectedRow(), 0);
    // `empty` lives on the stack and ends with this test, before the manager does, so it has to be
    // taken out first.
    ui.RemoveWindow(window);
    window = nullptr;
}

class GMNoticeAndHelp : public ::testing::Test {
protected:
    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::EngineReportRecorder reports;
    CUIMgr ui{false};
};

TEST_F(GMNoticeAndHelp, TheNoticeBoxHoldsLinesUntilClosedAndNeedsItsThreeControls) {
    // A fourth control makes the layout unacceptable: construction reports the file by name, and
    // lines added afterwards are dropped.
    kit::WriteGmLayouts(root, 4);
    {
        CUIGMNoticeBox wrong(nullptr);
        EXPECT_TRUE(reports.Any("gm_messege.ui") || reports.Any("GM_Messege.ui"));
        wrong.AddNoticeLine("x");
        EXPECT_TRUE(wrong.Lines().empty());
    }
    kit::WriteGmLayouts(root);
    auto* box = new CUIGMNoticeBox(&ui);
    ui.AddWindow(box);
    ui.OpenWindow(CUIGMNoticeBox::kWindowId, 0);
    box->AddNoticeLine("first");
    box->AddNoticeLine("");
    box->AddNoticeLine("second", 7);
    // A total of 1000 units of update time neither closes the box nor removes a line; only closing
    // it empties the list. The empty string added above was never stored.
    for (int i = 0; i < 10; ++i) box->Update(100.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIGMNoticeBox::kWindowId));
    EXPECT_EQ(box->Lines(), (std::vector<std::string>{"first", "second"}));
    // The close button (control 2, top right).
    cursor.MoveTo(box->GetX() + 286, box->GetY() + 12);
    box->OnLButtonDown();
    EXPECT_TRUE(box->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CUIGMNoticeBox::kWindowId));
    EXPECT_TRUE(box->Lines().empty());
}

TEST_F(GMNoticeAndHelp, TheHelpPageIsTheEncodedFaqBoardUnlessAnAddressWasStoredForOneOpening) {
    kit::WriteGmLayouts(root, 3, 2);
    // The help window's layout has the wrong shape here, so the window refuses to open; the
    // correct layouts are written before the one used below is built.
    EXPECT_FALSE(CUIGMWebRequest(nullptr).IsOpenable());
    kit::WriteGmLayouts(root);
    CVariableManagerClass variables;
    variables.SetVariable(CUIGMWebRequest::kHelpSiteVariable, "https://help.example");
    // The '&' and '=' would split the query if they went in raw; the expected page has them as %26
    // and %3d, and the space in the player's name as %20.
    ClientLoginInfo.LoginId = "kim&id=x";
    ClientLoginInfo.ChosenServer.serverNo = 7;
    CPlayer player;
    player.name = "Ga Na";
    g_pPlayerEntity = &player;
    // Static storage lets the handler lambda reach the list without a capture. It also outlives
    // the test, hence the clear before use.
    static std::vector<std::string> opened;
    opened.clear();
    const plat::BrowserHandler before = plat::SetBrowserHandler([](const std::string& a) { opened.push_back(a); });

    auto* web = new CUIGMWebRequest(&ui);
    ui.AddWindow(web);
    ui.OpenWindow(CUIGMWebRequest::kWindowId, 0);
    ui.CloseWindow(CUIGMWebRequest::kWindowId);
    // The stored address is used for the next opening only. Closing drops it, so the opening after
    // that goes back to the FAQ page, which gives the order FAQ, stored address, FAQ.
    web->SetCustomAddress("http://games.example:8080/x.swf");
    ui.OpenWindow(CUIGMWebRequest::kWindowId, 0);
    // No game window to show a page in here: the address went to the user's browser, and the page
    // area says so.
    EXPECT_FALSE(web->IsBrowserShown());
    EXPECT_STREQ(web->Note(), CUIGMWebRequest::kHandedNote);
    ui.CloseWindow(CUIGMWebRequest::kWindowId);
    EXPECT_FALSE(web->HasUrl());
    ui.OpenWindow(CUIGMWebRequest::kWindowId, 0);
    // An address the browser may not take (no site set) shows nothing.
    ui.CloseWindow(CUIGMWebRequest::kWindowId);
    variables.SetVariable(CUIGMWebRequest::kHelpSiteVariable, "");
    ui.OpenWindow(CUIGMWebRequest::kWindowId, 0);
    EXPECT_FALSE(web->IsBrowserShown());
    // IsBrowserShown is false both when the page was handed over and when there is none, so the
    // note is what tells the two apart.
    EXPECT_STREQ(web->Note(), CUIGMWebRequest::kNoPageNote);

    // The handler and the globals are shared by the whole process. The player pointer in
    // particular refers to a local object that ends with this test.
    plat::SetBrowserHandler(before);
    g_pPlayerEntity = nullptr;
    ClientLoginInfo.LoginId.clear();
    ClientLoginInfo.ChosenServer.serverNo = 0;
    const std::string faq = "https://help.example/customboard/faq_list.asp?strid=kim%26id%3dx&char_name=Ga%20Na&serverid=7";
    // Exactly three entries also proves that the fourth opening, with the site variable emptied,
    // passed nothing to the browser.
    EXPECT_EQ(opened, (std::vector<std::string>{faq, "http://games.example:8080/x.swf", faq}));
}

}  // namespace
