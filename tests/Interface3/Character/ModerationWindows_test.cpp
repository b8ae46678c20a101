// The windows against automatic play on the project's own layouts, against the server double: the
// demerit pages (272), the auto-check system (374) with its report 0x182B, the image challenge (257)
// with its notice 0x142B and answer 0x1420, and the web mall call (415). Request bodies are written
// here by hand from the message tables.
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/UIAutoCheckSystemMgr.h"
#include "Interface3/Character/UIAutoSystem.h"
#include "Interface3/Character/UIAutoSystem2.h"
#include "Interface3/Character/UIMyDemeritManager.h"
#include "Interface3/Character/WebMallCall.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Process.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ignores its three arguments, so a picture filled from it has one value, 0xFF336699, in every
// pixel.
uint32_t OneColour(uint32_t, uint32_t, uint32_t) { return 0xFF336699u; }

// Builds a 16 x 8 Targa file in memory as the valid picture for the challenge tests. Both sides
// are far below the 1024 limit that the "larger than 1024" case goes over.
std::string SmallPicture() {
    kit::TargaDesc picture;
    picture.width = 16;
    picture.height = 8;
    picture.pixels = OneColour;
    return kit::TargaFile(picture);
}

// RecordPage is installed as a plain function pointer and can't carry state, so the addresses land
// in this global. It outlives a test, so whoever reads it clears it first.
std::vector<std::string> g_pages;
void RecordPage(const std::string& address) { g_pages.push_back(address); }

// Each test gets a new fixture: two players in a scene, a chat that records lines and a client
// connected to the server double. Members are destroyed in reverse order of declaration, so moving
// one changes what is still alive while the others shut down.
class ModerationWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts must be on disk before a test builds a window: the window reads its layout
        // then, and a bad one leaves it unopenable. A fatal failure here makes the framework skip
        // the test body.
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // The ids 500 and 501 come back in the expected request bodies, 500 as F4 01 00 00 and 501
        // as F5 01 00 00. The static_cast is unchecked, so the builder has to yield a CPlayer for
        // this key.
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, 500).At(0, 0, 0).Insert(world.Scene()));
        other = kit::EntityBuilder(3, 0x180, 501).At(100, 0, 100).Insert(world.Scene());
        g_pPlayerEntity = self;
        g_pSceneGraph = &world.Scene();
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        RegisterAllProtocols(core);
    }
    void TearDown() override {
        // The globals point into world, which is destroyed only after TearDown. Clearing them here
        // keeps them from dangling into the next test.
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }

    // Registers the content under the same tag that SetUp made the service tag. The two must stay
    // equal for a switch to apply to the test.
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // The count is the number of frames the caller expects. Sent(0) is how the tests check that
    // nothing went out.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    // Returns only the chat lines added since the previous call and moves m_seen past them. A call
    // whose result is dropped therefore discards older lines, so that the next check sees only new
    // ones.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (size_t i = m_seen; i < chat.History().size(); ++i) lines.push_back(chat.History()[i].text);
        m_seen = chat.History().size();
        return lines;
    }
    // OnLButtonDown takes no position, so the cursor has to be moved first, here 2 pixels inside
    // the control's corner. The assertion ends only this helper, not the test that called it.
    void Press(CUIBase& window, CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        cursor.MoveTo(control->GetX() + 2, control->GetY() + 2);
        window.OnLButtonDown();
    }
    // Press and release at the same point. A drag uses Press alone, moves the cursor and releases
    // by itself.
    void Click(CUIBase& window, CUIControlBase* control) {
        Press(window, control);
        window.OnLButtonUp();
    }
    // Passing null sets a default EntityKey, which stands for having no target.
    void Target(const EntityObjectClass* entity) { self->GetTargetSelect()->SetTargetId(entity ? entity->key : EntityKey()); }
    static std::vector<uint8_t> V(const std::string& s) { return kit::ToVector(s); }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    // The text ids the tests work with. A text reads back as "T" and its id, so the expectations
    // can name 3029 as "T3029" without depending on any wording.
    kit::ChatTexts texts{517,     600025,  5036,    8012,    3029,    1900029, 1900064, 1900006, 1900001, 1900002,
                         1900003, 1899999, 1920100, 1920101, 1920102, 1920105, 1920106, 1920107, 1920110, 1920111,
                         1920112, 1920113, 1920115, 1920118, 1700031, 1702001, 1900076};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::EntityWorld world;
    CPlayer* self = nullptr;
    EntityObjectClass* other = nullptr;
    kit::GameServerDouble server;
    // Index of the first chat line that Lines() has not returned yet.
    size_t m_seen = 0;
};

// ---------------------------------------------------------------- demerits (272)

TEST_F(ModerationWindows, DemeritRecordShowsPenaltyAndTimeLeft) {
    auto* demerits = new CUIMyDemeritManager(&ui, 0, 200, 164, 80);
    ui.AddWindow(demerits);
    CUIMyDemerit& record = demerits->GetRecordPage();
    ASSERT_TRUE(record.IsOpenable());
    // The index must name a text box, because the result of the cast is used unchecked.
    auto text = [&](int index) { return dynamic_cast<CUIControlTextBox*>(record.GetControl(index))->GetText(); };
    // No penalty seconds: 3029 whatever the kind; a deadline in the past shows "0".
    self->autoCheck = {1, 4, 0, GetPerformanceTime() - 5};
    // Show fills the texts from self->autoCheck, so every case changes the record first and then
    // calls Show again.
    record.Show();
    EXPECT_EQ(text(CUIMyDemerit::kPenalty), "T3029");
    EXPECT_EQ(text(CUIMyDemerit::kPoints), "4");
    EXPECT_EQ(text(CUIMyDemerit::kTimeLeft), "0");
    // One day, hour, minute and second left, kind 0 and then kind 1.
    self->autoCheck = {0, 4, 90061, GetPerformanceTime() + 90061.5};
    record.Show();
    EXPECT_EQ(text(CUIMyDemerit::kPenalty), "T1900064");
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. The deadline lies half a second further
    // on, so the whole seconds still come to 90061 while the test runs.
    EXPECT_EQ(text(CUIMyDemerit::kTimeLeft), "1 T517 : 1 T600025 : 1 T5036 : 1 T8012");
    // Only the kind changes and the 90061 seconds stay, so the different penalty text comes from
    // the kind alone.
    self->autoCheck.kind = 2;
    record.Show();
    EXPECT_EQ(text(CUIMyDemerit::kPenalty), "T1900029");
}

TEST_F(ModerationWindows, DemeritHelpListFollowsTheSwitchesAndPagesMoveTogether) {
    auto* demerits = new CUIMyDemeritManager(&ui, 0, 200, 164, 80);
    ui.AddWindow(demerits);
    auto* list = dynamic_cast<CUIControlListBox*>(demerits->GetHelpPage().GetControl(CUIMyDemeritHelp::kList));
    ASSERT_NE(list, nullptr);
    Switch(82, false);
    demerits->GetHelpPage().FillList();
    EXPECT_EQ(list->GetCount(), 12);
    Switch(82, true);
    // The second fill has to replace the first. If it appended, the count would be above 12
    // instead of falling to 9.
    demerits->GetHelpPage().FillList();
    EXPECT_EQ(list->GetCount(), 9);

    // The record page's rules button shows the help page; its back button the record page again.
    ui.OpenWindow(CUIMyDemeritManager::kWindowId, 0);
    // Input goes to the manager, not to the page. The manager hands it to the current page, so the
    // clicked control must belong to the page that is showing.
    Click(*demerits, demerits->GetRecordPage().GetControl(CUIMyDemerit::kRules));
    EXPECT_EQ(demerits->GetCurrentPage(), &demerits->GetHelpPage());
    Click(*demerits, demerits->GetHelpPage().GetControl(2));
    EXPECT_EQ(demerits->GetCurrentPage(), &demerits->GetRecordPage());

    // Dragging the record page's title bar by (30, 40) moves all three pages.
    CUIMyDemerit& record = demerits->GetRecordPage();
    const int x = record.GetX(), y = record.GetY();
    Press(*demerits, record.GetControl(0));
    CUIControlBase* title = record.GetControl(0);
    // Press took hold of the title 2 pixels inside its corner, so the offsets 32 and 42 make a
    // move of 32 - 2 = 30 and 42 - 2 = 40.
    cursor.MoveTo(title->GetX() + 32, title->GetY() + 42);
    demerits->OnMouseMove();
    demerits->OnLButtonUp();
    // The two pages that are not showing are checked as well; otherwise the window could jump when
    // the page changes after a drag.
    for (CUIBase* page : {static_cast<CUIBase*>(&record), static_cast<CUIBase*>(&demerits->GetAccusePage()),
                          static_cast<CUIBase*>(&demerits->GetHelpPage())}) {
        EXPECT_EQ(page->GetX(), x + 30);
        EXPECT_EQ(page->GetY(), y + 40);
    }
    // Its close button closes window 272.
    Click(*demerits, record.GetControl(CUIMyDemerit::kClose));
    EXPECT_FALSE(ui.IsWindowOpen(CUIMyDemeritManager::kWindowId));

    // A layout with another control count leaves that page unopenable.
    images.root.WriteFile("bitmaps/interface4/ui/auto_4.ui", "");
    // A new manager is needed because the layout is read while the window is built. The emptied
    // file belongs to the accuse page only, and the record page still opens, so each page is
    // judged by itself.
    CUIMyDemeritManager broken(&ui, 0, 200, 164, 80);
    EXPECT_FALSE(broken.GetAccusePage().IsOpenable());
    EXPECT_TRUE(broken.GetRecordPage().IsOpenable());
}

// ---------------------------------------------------------------- the auto-check system (374)

TEST_F(ModerationWindows, AutoCheckOpensInRoom124AndListsTheStatement) {
    kit::RegionGrid grid(images.root, {kit::RegionGrid::kRoom124});
    Switch(197, false);
    auto* autoCheck = new CUIAutoCheckSystemMgr(&ui);
    ui.AddWindow(autoCheck);
    ASSERT_TRUE(autoCheck->GetStatementPage().IsOpenable());
    ASSERT_TRUE(autoCheck->GetHelpPage().IsOpenable());
    // The player still stands at the origin, outside the room, so this teleport must leave the
    // window closed.
    autoCheck->OnTeleported();
    EXPECT_FALSE(ui.IsWindowOpen(CUIAutoCheckSystemMgr::kWindowId));
    self->position = Vector3(kit::RegionGrid::X(kit::RegionGrid::kRoom124), 10, kit::RegionGrid::Z(kit::RegionGrid::kRoom124));
    // Starting from page 1 lets the check below prove that opening by teleport goes back to the
    // statement page.
    autoCheck->SetPage(1);
    autoCheck->OnTeleported();
    EXPECT_TRUE(ui.IsWindowOpen(CUIAutoCheckSystemMgr::kWindowId));
    EXPECT_EQ(autoCheck->GetCurrentPage(), &autoCheck->GetStatementPage());

    auto* list = dynamic_cast<CUIControlListBox*>(autoCheck->GetStatementPage().GetControl(CUIAutoCheckSystemPage::kList));
    ASSERT_NE(list, nullptr);
    self->autoCheck = {};
    autoCheck->Show();
    EXPECT_EQ(list->GetCount(), 6);
    self->autoCheck = {1, 1, 61, GetPerformanceTime() + 61.5};
    autoCheck->Show();
    // An empty record gives 6 lines and a running penalty adds 2, the time left being the last at
    // index 7. This has to be an ASSERT, since the next line reads that index.
    ASSERT_EQ(list->GetCount(), 8);
    // 61 seconds are 1 minute and 1 second. Days and hours that are zero are still printed.
    EXPECT_STREQ(list->GetItemText(7), "0 T517 : 0 T600025 : 1 T5036 : 1 T8012");
}

TEST_F(ModerationWindows, ReportTargetRefusesLocallyOrSendsTheId) {
    auto* autoCheck = new CUIAutoCheckSystemMgr(&ui);
    ui.AddWindow(autoCheck);
    ui.OpenWindow(CUIAutoCheckSystemMgr::kWindowId, 0);
    CUIControlBase* report = autoCheck->GetStatementPage().GetControl(CUIAutoCheckSystemPage::kReport);
    // No target and the player itself are refused with different texts, 1920106 and then 1920107,
    // and neither may reach the server.
    Target(nullptr);
    Click(*autoCheck, report);
    Target(self);
    Click(*autoCheck, report);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1920106", "T1920107"}));
    EXPECT_TRUE(Sent(0).empty());
    Target(other);
    Click(*autoCheck, report);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x182B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0xF5, 0x01, 0x00, 0x00}));  // 501

    // The answers: 36, 37, 38 and 40 print their texts, 39 nothing.
    for (int result : {36, 37, 38, 39, 40})
        EXPECT_EQ(kit::DispatchBody(core, 0x182B, V(kit::LeBytes().U8(uint32_t(result)).I32(0).U8(0).Str())), 0);
    // Five answers give four lines because 39 is silent, yet its body is still accepted with 0
    // like the others.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1920110", "T1920111", "T1920112", "T1920115"}));
}

// ---------------------------------------------------------------- the image challenge (257)

TEST_F(ModerationWindows, ChallengeNoticeMakesThePictureOnlyFromAGoodBlock) {
    // Switch 138 goes with the window class: on for CUIAutoSystem2, off for CUIAutoSystem. Both
    // use the same window id and the same notice.
    Switch(138, true);
    auto* challenge = new CUIAutoSystem2(&ui);
    ui.AddWindow(challenge);
    ASSERT_TRUE(challenge->IsOpenable());
    const std::string picture = SmallPicture();
    // Two good blocks, then five that each break one rule. 8001 is one above the length limit, and
    // the 2048 x 1 picture is small in bytes but too wide. The ids run from 7 to 13 so that the
    // last one can be recognised afterwards.
    struct Case {
        const char* name;
        std::string notice;
        bool pictured;
    } cases[] = {
        {"deflated", kit::ChallengeNotice(7, 0, kit::PackedBlock(picture, true)), true},
        {"stored", kit::ChallengeNotice(8, 0, kit::PackedBlock(picture, false)), true},
        {"length not packed + 16", kit::ChallengeNotice(9, 0, kit::PackedBlock(picture, true), 100), false},
        {"wrong unpacked size", kit::ChallengeNotice(10, 0, kit::PackedBlock(picture, true, 0, 1)), false},
        {"length beyond 8000", kit::ChallengeNotice(11, 0, kit::PackedBlock(picture, false), 8001), false},
        {"not an image", kit::ChallengeNotice(12, 0, kit::PackedBlock(std::string(300, 'x'), true)), false},
        {"larger than 1024", kit::ChallengeNotice(13, 0, kit::PackedBlock(kit::TargaFile({2048, 1, 32}), true)), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(kit::DispatchBody(core, 0x142B, V(c.notice)), 0) << c.name;
        // The good cases come first, so the third also proves that a bad block drops the picture
        // of the challenge before it.
        EXPECT_EQ(challenge->GetTexture() != nullptr, c.pictured) << c.name;
        // The countdown starts at 120 again with every notice, even when its picture is refused.
        EXPECT_EQ(challenge->GetSecondsLeft(), 120) << c.name;
        // A new challenge keeps the window open (it is not toggled shut).
        EXPECT_TRUE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId)) << c.name;
        if (c.pictured) {
            // The exact tint is not fixed, so only its limits are checked: 250 in the top byte and
            // 100 to 199 in each of the three lower ones.
            const uint32_t tint = challenge->GetTint();
            EXPECT_EQ(tint >> 24, 250u);
            for (int shift : {16, 8, 0}) {
                EXPECT_GE((tint >> shift) & 0xFF, 100u);
                EXPECT_LE((tint >> shift) & 0xFF, 199u);
            }
        }
    }
    // The last notice had no usable picture, but its id was taken over all the same.
    EXPECT_EQ(challenge->GetChallengeId(), 13u);
}

TEST_F(ModerationWindows, ChallengeAnswerIsSentUpTo159Characters) {
    Switch(138, true);
    auto* challenge = new CUIAutoSystem2(&ui);
    ui.AddWindow(challenge);
    // The id has four different bytes, so the expected 04 03 02 01 would show a wrong byte order.
    ASSERT_EQ(kit::DispatchBody(core, 0x142B, V(kit::ChallengeNotice(0x01020304, 0, kit::PackedBlock(SmallPicture(), true)))), 0);
    auto* edit = dynamic_cast<CUIControlEditBox*>(challenge->GetControl(CUIAutoSystem2::kEdit));
    ASSERT_NE(edit, nullptr);
    Lines();
    // One character over the limit: the window refuses it with a chat line and sends nothing.
    edit->SetText(std::string(160, 'a').c_str());
    Click(*challenge, challenge->GetControl(CUIAutoSystem2::kSend));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1900006"});
    EXPECT_TRUE(Sent(0).empty());
    edit->SetText(std::string(159, 'b').c_str());
    Click(*challenge, challenge->GetControl(CUIAutoSystem2::kSend));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1420);
    std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0xF4, 0x01, 0x00, 0x00};  // challenge id, character 500
    expected.insert(expected.end(), 159, 'b');
    // The text field is 161 bytes long whatever is typed: 159 characters and 2 zeros. With the two
    // four-byte ids in front the body is 4 + 4 + 161 = 169.
    expected.insert(expected.end(), 2, 0);  // the terminator and the field's last byte
    EXPECT_EQ(frames[0].body, expected);
    ASSERT_EQ(frames[0].body.size(), 169u);
    // GetText is given no buffer size, so the array must be larger than any text the edit box can
    // hold here. An empty result shows that sending cleared the box.
    char text[1024] = {};
    edit->GetText(text);
    EXPECT_STREQ(text, "");
}

TEST_F(ModerationWindows, ChallengeMinimizesBesideTheMapAndVerdictsCloseIt) {
    Switch(138, true);
    auto* challenge = new CUIAutoSystem2(&ui);
    ui.AddWindow(challenge);
    ASSERT_EQ(kit::DispatchBody(core, 0x142B, V(kit::ChallengeNotice(1, 0, kit::PackedBlock(SmallPicture(), true)))), 0);
    // Taken before minimizing, which shrinks the window to the width of its restore button, so
    // that the full size can be compared later.
    const int width = challenge->GetWidth(), height = challenge->GetHeight();
    Click(*challenge, challenge->GetControl(CUIAutoSystem2::kMinimize));
    ASSERT_TRUE(challenge->IsMinimized());
    EXPECT_EQ(challenge->GetWidth(), challenge->GetControl(CUIAutoSystem2::kRestore)->GetWidth());
    // Closed while minimized, the window comes back at its full size.
    ui.CloseWindow(CUIAutoChallengeBase::kWindowId);
    EXPECT_FALSE(challenge->IsMinimized());
    EXPECT_EQ(challenge->GetWidth(), width);
    EXPECT_EQ(challenge->GetHeight(), height);

    // Verdicts: 1 prints and closes; 154 prints and stays; 8 resets; 39 nothing.
    ui.OpenWindow(CUIAutoChallengeBase::kWindowId, 0);
    // Drops whatever was printed so far, so that the last check sees only the lines of the
    // verdicts.
    Lines();
    // The body is the result byte, four zero bytes and the character id 500.
    auto verdict = [&](int result) {
        return kit::DispatchBody(core, 0x1420, V(kit::LeBytes().U8(uint32_t(result)).U32(0).U32(500).Str()));
    };
    verdict(1);
    EXPECT_FALSE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId));
    // Verdict 1 closed the window, so it must be opened again before 154 and 39 can be shown to
    // leave it open.
    ui.OpenWindow(CUIAutoChallengeBase::kWindowId, 0);
    verdict(154);
    verdict(39);
    EXPECT_TRUE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId));
    verdict(8);
    EXPECT_FALSE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId));
    EXPECT_EQ(challenge->GetFailedAnswers(), 0);
    // In the order of the calls: 1 gives 1900001, 154 gives 1702001 and 8 gives 1899999. A line
    // from 39 would appear between the last two.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1900001", "T1702001", "T1899999"}));
}

TEST_F(ModerationWindows, OlderChallengeCountsDownAndClosesItself) {
    Switch(138, false);
    auto* challenge = new CUIAutoSystem(&ui);
    ui.AddWindow(challenge);
    ASSERT_TRUE(challenge->IsOpenable());
    ASSERT_EQ(kit::DispatchBody(core, 0x142B, V(kit::ChallengeNotice(1, 0, kit::PackedBlock(SmallPicture(), false)))), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId));
    // Update takes seconds: 120 - 30 leaves 90.
    ui.Update(30.0f);
    EXPECT_EQ(challenge->GetSecondsLeft(), 90);
    // 91 seconds go past the 90 that are left. The two updates of zero length after it let the
    // closing take effect without moving the clock.
    ui.Update(91.0f);
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIAutoChallengeBase::kWindowId));
}

// ---------------------------------------------------------------- the web mall call (415)

TEST_F(ModerationWindows, MallPromptIsOneBoxAndOkOpensTheEncodedLoginPage) {
    CVariableManagerClass variables;
    // The page ends in a slash here, and the expected address still has just one before "game".
    variables.Register(new CVariable(kMallPageVariable, "https://mall.example/"));
    // The space, "&" and "=" have to arrive as %20, %26 and %3d. Unencoded, this login id would
    // add a second id parameter to the address.
    ClientLoginInfo.LoginId = "a b&id=x";
    auto* mall = new CWebMallCall(&ui);
    ui.AddWindow(mall);
    mall->ShowMallPrompt();
    mall->ShowMallPrompt();
    int count = 0;
    // The comparison adds 0 or 1 for each box, so the second prompt must not have left two boxes
    // of this kind.
    for (const auto& box : boxes.GetBoxes()) count += box->GetKind() == CWebMallCall::kBoxKind;
    EXPECT_EQ(count, 1);
    g_pages.clear();
    // While RecordPage is installed, the address is recorded and no browser starts. The handler is
    // shared by the process, so the previous one is put back right after the call.
    const plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordPage);
    // Result 1 is the box's OK, given directly instead of through a click.
    boxes.FindBoxByKind(CWebMallCall::kBoxKind)->OnResult(1);
    plat::SetBrowserHandler(previous);
    // The login info is global too; left as it is, this login id would carry over into later
    // tests.
    ClientLoginInfo = CClientLoginInfo{};
    EXPECT_EQ(g_pages, std::vector<std::string>{"https://mall.example/game/login/login.html?id=a%20b%26id%3dx"});
}

}  // namespace
