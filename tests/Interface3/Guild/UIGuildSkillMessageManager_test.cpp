// Window 299's guild skill dialogs on the generated layouts: the dialog table, the 0x160B answers
// byte for byte, the stacking of open dialogs and the window closing after the last one.
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIGuildSkillMessageManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Text/CurseFilter.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/EngineReports.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace guildskillmsgtest {

// Each test gets a new fixture, so open dialogs, typed text and sent frames never carry over.
// Input goes in through the window or a dialog, and results are read from the window, from ui or
// from the frames that reach the server double.
class GuildSkillMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts have to be on disk before the window is built at the end of SetUp. A failed
        // ASSERT here also keeps the test body from running.
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        // The one listed word is "bad"; the last answer in AnswersGoOutByteExact relies on it.
        fonts->GetCurseFilter()->LoadBytes(kit::CurseFileWide({u"bad"}));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(102, 1, TAG_1_0_0_0, -1);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        window = new CUIGuildSkillMessageManager(&ui);
        ui.AddWindow(window);
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // ASSERT_NE needs a void function and leaves only this helper, so the calling test carries on
    // after a failure.
    void Type(CUIGuildSkillMessage& dialog, const std::string& text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(dialog.GetControl(CUIGuildSkillMessage::kText));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text.c_str());
    }
    // Aims two pixels inside the control's top left corner. Press and release go to the window,
    // not to the dialog, so tests with overlapping dialogs call BringToTop first. Only the
    // release's result is returned.
    bool Click(CUIGuildSkillMessage& dialog, int control) {
        CUIControlBase* c = dialog.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window->OnLButtonDown();
        return window->OnLButtonUp();
    }

    // Members are built in this order and destroyed in reverse, so ui goes before core, contents
    // and the data root.
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::GameServerDouble server;
    CUIGuildSkillMessageManager* window = nullptr;
};

TEST_F(GuildSkillMessages, DialogTableAndLayouts) {
    EXPECT_EQ(CUIGuildSkillMessageManager::GetDialogIndex(36899), 0);
    EXPECT_EQ(CUIGuildSkillMessageManager::GetDialogIndex(36874), 8);
    EXPECT_EQ(CUIGuildSkillMessageManager::GetDialogIndex(41099), 18);
    EXPECT_EQ(CUIGuildSkillMessageManager::GetDialogIndex(700), -1);
    for (int i = 0; i < CUIGuildSkillMessageManager::kDialogCount; ++i) {
        CUIGuildSkillMessage& dialog = *window->GetDialog(i);
        EXPECT_TRUE(dialog.IsOpenable()) << i;
        // Only indexes 8 to 11 have a text input; 36874 at index 8 is one of them, 36899 at index
        // 0 is not.
        EXPECT_EQ(dialog.GetInput() != nullptr, i >= 8 && i <= 11) << i;
    }
    window->OpenDialog(700);  // no dialog: nothing opens
    EXPECT_EQ(window->GetOpenCount(), 0);
    EXPECT_FALSE(ui.IsWindowOpen(299));
}

// Yes of a plain dialog is 13 bytes; a slogan of 40 bytes goes as 30; no carries no text; a listed
// word turns yes into no.
TEST_F(GuildSkillMessages, AnswersGoOutByteExact) {
    window->OpenDialog(36899);
    window->OpenDialog(36874);
    EXPECT_TRUE(ui.IsWindowOpen(299));
    CUIGuildSkillMessage& recall = *window->GetDialog(0);
    CUIGuildSkillMessage& slogan = *window->GetDialog(8);
    EXPECT_EQ(window->GetTop(), &slogan);
    // The slogan dialog was opened last and is on top, so the recall dialog must come forward
    // before the click.
    window->BringToTop(&recall);
    EXPECT_TRUE(Click(recall, CUIGuildSkillMessage::kYes));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x160B);
    // 2 bytes of id, 1 for yes and 10 zeros make the 13.
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(36899).U8(1).Zeros(10)));
    EXPECT_EQ(window->GetOpenCount(), 2);  // the dialog stays until the skill side closes it

    window->BringToTop(&slogan);
    Type(slogan, std::string(40, 's'));
    // Enter followed by an Update answers yes without a click.
    slogan.GetInput()->m_enterPressed = true;
    window->Update(0.1f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // The length field holds the cut length, 30 and not 40: 2 + 1 + 2 + 30 + 7 = 42 bytes.
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(36874).U8(1).U16(30).Bytes(std::string(30, 's')).Zeros(7)));
    char left[64] = {};
    slogan.GetInput()->GetText(left);
    EXPECT_STREQ(left, "");  // emptied for the next answer

    // Both clicks come before the frames are read, so the two answers are checked in the order
    // sent. The refused yes has the same 12 bytes as the no: answer 0, length 0 and none of the
    // typed text.
    Type(slogan, "keep this");
    EXPECT_TRUE(Click(slogan, CUIGuildSkillMessage::kNo2));
    Type(slogan, "a bad slogan");
    EXPECT_TRUE(Click(slogan, CUIGuildSkillMessage::kYes));
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(36874).U8(0).U16(0).Zeros(7)));
    EXPECT_EQ(frames[1].body, kit::BodyOf(kit::LeBytes().U16(36874).U8(0).U16(0).Zeros(7)));
}

// Dialogs at one place stack 10 pixels apart; closing the last queues window 299 for closing.
TEST_F(GuildSkillMessages, StackingAndClosing) {
    window->OpenDialog(36900);
    window->OpenDialog(36901);
    CUIGuildSkillMessage& a = *window->GetDialog(1);
    CUIGuildSkillMessage& b = *window->GetDialog(2);
    EXPECT_EQ(b.GetX(), a.GetX() + 10);
    EXPECT_EQ(b.GetY(), a.GetY() + 10);
    window->OpenDialog(36900);  // already open: to the top, never twice
    EXPECT_EQ(window->GetOpenCount(), 2);
    EXPECT_EQ(window->GetTop(), &a);
    window->CloseDialog(36900);
    EXPECT_EQ(window->GetTop(), &b);
    // Update and ProcessPendingClose run after each close. The first round proves that one
    // remaining dialog keeps window 299 open, the second that it closes once none is left.
    window->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(299));
    window->CloseDialog(36901);
    window->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(299));
}

}  // namespace guildskillmsgtest
