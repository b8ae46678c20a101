/*
 * Builds the friend and guild name picker as window 488 from layout files in a temporary data root
 * and clicks it through shared cursor state. The names live in the model behind GetRecipientNames,
 * filled by a login answer or by guild records, and the picker reads them back through FriendNames
 * and GuildNames. Activating the picker or pressing a tab turns them into list rows. One test
 * follows a friend's name from the answer's bytes to the send-mail window, the other a guild list
 * cut short, completed and cleared.
 */
#include "Interface3/Chat/UIFriendORGuildList.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UISendMail.h"
#include "Network/MessengerMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/base/ConsoleVariables.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "Interface/UIHelper.h"
#include "Interface/UIHelperBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KavelUIHelper::CUIFriendORGuildList;
using kit::UiControlRecord;

// A 40-byte friend record: the name at offset 8.
void PutFriend(std::vector<uint8_t>& body, int index, const std::string& name) {
    // The records start after a 2-byte head, so record 1's name lands at 2 + 40 + 8 = 50. No
    // terminator is copied: the body must come in filled with zeros.
    std::copy(name.begin(), name.end(), body.begin() + 2 + index * 40 + 8);
}

class FriendPicker : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        // The drag handle, close, OK, cancel, two tabs and the list.
        kit::UiLayoutFile file;
        file.width = 240;
        file.height = 260;
        file.controls.push_back(kit::LayoutControlWithId(0, 2, 0, 0, 210, 24));
        file.controls.push_back(kit::LayoutControlWithId(0, 3, 216, 4, 20, 20));
        file.controls.push_back(kit::LayoutControlWithId(0, 4, 40, 226, 70, 24));
        file.controls.push_back(kit::LayoutControlWithId(0, 5, 130, 226, 70, 24));
        file.controls.push_back(kit::LayoutControlWithId(0, 6, 10, 30, 105, 22));
        file.controls.push_back(kit::LayoutControlWithId(0, 7, 125, 30, 105, 22));
        file.controls.push_back(kit::LayoutControlWithId(3, 8, 10, 58, 220, 160));
        root.WriteFile("bitmaps/interface4/ui/post_list.ui", file.Bytes());
        // The send-mail window's recipient box is its control 18.
        kit::UiLayoutFile mail;
        mail.width = 300;
        mail.height = 300;
        // GetControl counts by place in the layout, not by id: these 18 fillers take places 0 to
        // 17, so the edit box pushed next is found as control 18 although its id is 118.
        for (int i = 0; i < 18; ++i) mail.controls.push_back(kit::LayoutControlWithId(1, 100 + i, 0, 0, 4, 4));
        mail.controls.push_back(kit::LayoutControlWithId(7, 118, 10, 10, 200, 20));
        root.WriteFile("bitmaps/interface4/ui/post_send.ui", mail.Bytes());
        picker = std::make_unique<CUIFriendORGuildList>(488, "post_list.ui");
        ui.AddWindow(picker.get());
    }
    // The manager holds a plain pointer, and the picker is destroyed before it, so the picker has
    // to be taken out first.
    void TearDown() override { ui.RemoveWindow(picker.get()); }
    void ClickRow(int row, bool twice) {
        auto* list = dynamic_cast<CUIControlListBox*>(picker->GetControl(CUIFriendORGuildList::kList));
        ASSERT_NE(list, nullptr);
        // Rows are the font height plus 3 pixels apart, counted from below the top margin; the
        // extra 2 pixels put the pointer inside the row rather than on its edge.
        cursor.MoveTo(list->GetX() + 20, list->GetY() + list->GetTopMargin() + row * (list->GetFontHeight() + 3) + 2);
        picker->OnLButtonDown();
        picker->OnLButtonUp();
        // A double click comes after a full press and release, so the row has already been chosen
        // by a single click when it arrives.
        if (twice) picker->OnLButtonDblClk();
    }
    int Rows() const {
        auto* list = dynamic_cast<CUIControlListBox*>(picker->GetControl(CUIFriendORGuildList::kList));
        // A list that can't be found gives -1, which no check can mistake for an empty list's 0.
        return list ? list->GetCount() : -1;
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CUIMgr ui{false};
    // Declared last so that it is destroyed first, while the manager, the fonts and the cursor it
    // was used with still exist.
    std::unique_ptr<CUIFriendORGuildList> picker;
};

// The login's friend list fills tab 0 while the messenger exists; a click chooses a row's name and a
// double click writes it into the send-mail window's recipient box.
TEST_F(FriendPicker, TheFriendListFillsTheTabAndADoubleClickHandsTheNameOver) {
    std::vector<uint8_t> body(kFriendListAnswerSize, 0);
    body[1] = 3;
    PutFriend(body, 0, "Ann");
    PutFriend(body, 1, "Bo");
    PutFriend(body, 2, "Ann");  // duplicates stay
    // The same bytes are delivered twice, once before and once after the messenger exists, so the
    // messenger is the one difference between the two outcomes.
    auto answer = [&] {
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        Unflat_LoginFriendList(&data);
    };
    answer();
    EXPECT_TRUE(picker->FriendNames().empty());  // no messenger yet
    CPlayerFindMgr messenger(&ui);
    ui.AddWindow(&messenger);
    answer();
    EXPECT_EQ(picker->FriendNames(), (std::vector<std::string>{"Ann", "Bo", "Ann"}));
    RecipientNames& names = GetRecipientNames();
    // AddFriend reports whether the name was new: "Bo" is already there from the answer, "Cy" is
    // appended at the end.
    EXPECT_FALSE(names.AddFriend("Bo"));
    EXPECT_TRUE(names.AddFriend("Cy"));
    // One call removes both entries named "Ann": Ann, Bo, Ann, Cy becomes Bo, Cy.
    names.RemoveFriend("Ann");
    EXPECT_EQ(picker->FriendNames(), (std::vector<std::string>{"Bo", "Cy"}));

    picker->Activate();
    EXPECT_EQ(Rows(), 2);
    std::string cell;
    ASSERT_TRUE(picker->GetItemText(1, cell));
    EXPECT_EQ(cell, "Cy");
    ClickRow(1, false);
    EXPECT_EQ(picker->GetChosenName(), "Cy");

    KavelUIHelper::CUISendMail mail(483, "post_send.ui");
    ui.AddWindow(&mail);
    auto* recipient = dynamic_cast<CUIControlEditBox*>(mail.GetControl(18));
    ASSERT_NE(recipient, nullptr);
    recipient->CreateInput(2, 10, 10, 200, 20, 20);
    // "Cy" is still the chosen name from the click before, so "Bo" in the box shows that the
    // double click hands over its own row.
    ClickRow(0, true);
    CUIBase* mailWindow = &mail;
    EXPECT_EQ(KavelUIHelper::GetEditText(mailWindow, 18), "Bo");
    // Both windows are locals of this test and end before the manager does, so they are taken out
    // by hand.
    ui.RemoveWindow(&mail);
    ui.RemoveWindow(&messenger);
}

// The guild list leaves the player out; clearing the shown list clears its rows.
TEST_F(FriendPicker, TheGuildTabListsTheOtherMembers) {
    std::vector<uint8_t> body(2 + 3 * 49, 0);
    body[0] = 3;
    const std::pair<uint32_t, std::string> members[] = {{7, "Me"}, {8, "Di"}, {9, "Ed"}};
    for (int i = 0; i < 3; ++i) {
        uint8_t* record = body.data() + 2 + i * 49;
        // Just the low byte of the id is written, which is enough for ids under 256; the zeros
        // around it complete the number.
        record[8] = uint8_t(members[i].first);
        std::copy(members[i].second.begin(), members[i].second.end(), record + 12);
    }
    // The head still claims three records, but 149 - 49 = 100 bytes hold the 2-byte head and two
    // whole ones. Of those, id 7 is the player, which leaves "Di".
    GetRecipientNames().SetGuild(body.data(), int(body.size()) - 49, 7);  // the third record is cut off
    EXPECT_EQ(picker->GuildNames(), (std::vector<std::string>{"Di"}));
    // A second SetGuild replaces the names instead of adding to them, or "Di" would be listed
    // twice.
    GetRecipientNames().SetGuild(body.data(), int(body.size()), 7);
    EXPECT_EQ(picker->GuildNames(), (std::vector<std::string>{"Di", "Ed"}));
    picker->Activate();
    KavelUIHelper::UIEventRecord none;
    picker->OnButtonEvent(CUIFriendORGuildList::kGuildTab, KavelUIHelper::UIHelperBase::kLButtonUp, none);
    EXPECT_EQ(picker->GetShownTab(), 1);
    EXPECT_EQ(Rows(), 2);
    // The rows go without another tab press or activation: the model's change reaches the shown
    // list directly.
    GetRecipientNames().ClearGuild();
    EXPECT_EQ(Rows(), 0);
    // OK without a chosen name keeps the window.
    picker->OnButtonEvent(CUIFriendORGuildList::kOk, KavelUIHelper::UIHelperBase::kLButtonUp, none);
    EXPECT_TRUE(ui.FindWindowById(488));
}

}  // namespace
