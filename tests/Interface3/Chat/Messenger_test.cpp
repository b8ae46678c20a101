// The messenger (window 49) and the whisper windows (window 25) driven through their messages: the
// answers go through the registered handlers with hand-written bodies, the requests are read back
// from the game-server double.
#include "Interface3/Chat/PlayerFindMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIFriendORGuildList.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/MessengerMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolData.h"
#include "Network/SharedPackers.h"
#include "Network/TalkNoticeMessages.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<int> MessengerTexts() {
    std::vector<int> n = {1058, 1626, 2323, 6118, 6303, 6305, 6102, 6103, 7564, 7565, 7524, 7525, 943, 944,
                          7513, 7514, 7546, 7547, 7548, 7549, 7589, 7590};
    for (int i = 7801; i <= 7834; ++i) n.push_back(i);
    for (int i = 61000; i <= 61015; ++i) n.push_back(i);
    return n;
}

// A layout of the given control kinds, each control a 30 x 16 cell in rows of eight, list boxes
// 200 x 120 below them.
void WriteKinds(const kit::TempDataRoot& root, const std::string& file, const std::vector<int>& kinds) {
    kit::UiLayoutFile layout;
    layout.width = 320;
    layout.height = 360;
    int id = 2;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int x = 4 + int(i % 8) * 36, y = 24 + int(i / 8) * 20;
        layout.controls.push_back(kinds[i] == 3 ? kit::LayoutControlWithId(3, id++, 8, 100, 200, 120)
                                                : kit::LayoutControlWithId(kinds[i], id++, x, y, 30, 16));
    }
    root.WriteFile("bitmaps/interface4/ui/" + file, layout.Bytes());
}

// A 40-byte friend record.
void Friend(kit::ChatBody& b, uint32_t id, const std::string& name, uint16_t level, bool online) {
    b.U32(id).U32(0).Name(name).U16(level).U8(online ? 1 : 0).U32(0).U32(0);
}

// A friend list: result, count, the records, zeros to 3202 bytes.
Bytes FriendList(uint8_t count, const std::vector<std::pair<uint32_t, std::string>>& friends, bool online = true) {
    kit::ChatBody b;
    b.U8(0).U8(count);
    for (const auto& [id, name] : friends) Friend(b, id, name, uint16_t(id), online);
    Bytes out = b.Data();
    out.resize(3202, 0);
    return out;
}

Bytes Block(uint32_t id, const std::string& name, const std::string& memo) {
    return kit::ChatBody().U8(0).U32(id).Name(name).Name(memo, 41).Data();
}

class Messenger : public ::testing::Test {
protected:
    void SetUp() override {
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        WriteKinds(root, "msn_seach_1.ui", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0});
        WriteKinds(root, "msn_seach_2.ui", {0, 0, 0, 0, 0, 0, 0, 3, 10, 10, 0, 0});
        WriteKinds(root, "msn_seach_3.ui", {0, 0, 0, 0, 0, 0, 0, 0, 3, 10, 10, 10, 0, 5, 10, 7, 7, 7, 0, 0, 0});
        WriteKinds(root, "talk.ui", {0, 0, 0, 0, 7, 3, 7, 10, 0});
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        if (!CChatWindows::GetInstance()) sink = std::make_unique<CChatWindows>();
        RegisterMessengerProtocols(core);
        RegisterTalkNoticeProtocols(core);
        player.SetCharacterId(500);
        player.name = "Me";
        g_pPlayerEntity = &player;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        messenger = std::make_unique<CPlayerFindMgr>(&ui);
        whispers = std::make_unique<CUIOneToOneChatMgr>(&ui);
        ui.AddWindow(messenger.get());
        ui.AddWindow(whispers.get());
    }
    void TearDown() override {
        ui.RemoveWindow(whispers.get());
        ui.RemoveWindow(messenger.get());
        g_pPlayerEntity = nullptr;
        PvPBattlefieldState::SetInBattlefield(false);
        SetGameStarted(false);
    }
    void Answer(uint32_t opcode, const Bytes& body) {
        CProtocol* kind = core.FindProtocol(opcode);
        ASSERT_TRUE(kind && kind->unpack) << std::hex << opcode;
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        EXPECT_EQ(kind->unpack(&data), 0);
    }
    void LoginList(int (*handler)(CProtocolData*), const Bytes& body) {
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        EXPECT_EQ(handler(&data), 0);
    }
    // What the client sent since the last call: a marker request closes the batch.
    std::vector<kit::GameServerDouble::Frame> Sent() { return kit::TakeSentUntilMarker(core, server, 0x100B); }
    // Chat lines posted since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const auto& history = CChatWindows::GetInstance()->History();
        for (size_t i = seen; i < history.size(); ++i) out.push_back(history[i].text);
        seen = history.size();
        return out;
    }
    void Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    void SelectRow(CUIBase& page, int list, int row) {
        auto* box = dynamic_cast<CUIControlListBox*>(page.GetControl(list));
        ASSERT_NE(box, nullptr);
        cursor.MoveTo(box->GetX() + 20, box->GetY() + box->GetTopMargin() + row * (box->GetFontHeight() + 3) + 2);
        page.OnLButtonDown();
        page.OnLButtonUp();
    }
    void Type(CUIBase& window, int control, const std::string& text, bool enter) {
        auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
        ASSERT_TRUE(box && box->GetInput());
        box->GetInput()->SetText(text.c_str());
        box->GetInput()->m_enterPressed = enter;
    }
    std::string Cell(CUIBase& page, int list, int row, int column) {
        auto* box = dynamic_cast<CUIControlListBox*>(page.GetControl(list));
        CUIListBoxItem* item = box ? box->GetItem(row) : nullptr;
        if (!item) return "<none>";
        return column == 0 ? item->text : item->extra[column - 1];
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ChatTexts texts{MessengerTexts()};
    std::unique_ptr<FontClass> fonts;
    kit::CursorState cursor;
    kit::TextQueue queue;
    CContentsManager contents;
    std::unique_ptr<CChatWindows> sink;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CUIMgr ui{false};
    CPlayer player;
    std::unique_ptr<CPlayerFindMgr> messenger;
    std::unique_ptr<CUIOneToOneChatMgr> whispers;
    size_t seen = 0;
};

// Opening the friend page asks for the list; the list fills its rows (place 6118, states
// 7814/7815); 81 announced records fill 80 rows; an 81st addition is refused with result 6.
TEST_F(Messenger, TheFriendListFillsItsRowsAndHoldsEighty) {
    ui.OpenWindow(CPlayerFindMgr::kWindowId, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1001);
    EXPECT_EQ(sent[0].body, Bytes{0});

    CFriendList& friends = *messenger->GetFriendList();
    kit::ChatBody two;
    two.U8(0).U8(2);
    Friend(two, 7, "Ann", 12, true);
    Friend(two, 8, "Bo", 3, false);
    Bytes list = two.Data();
    list.resize(3202, 0);
    Answer(0x1001, list);
    ASSERT_EQ(friends.GetRowCount(), 2);
    EXPECT_EQ(Cell(friends, CFriendList::kList, 0, 0), "12");
    EXPECT_EQ(Cell(friends, CFriendList::kList, 0, 1), "Ann");
    EXPECT_EQ(Cell(friends, CFriendList::kList, 0, 3), "T6118");
    EXPECT_EQ(Cell(friends, CFriendList::kList, 0, 4), "T7814");
    EXPECT_EQ(Cell(friends, CFriendList::kList, 1, 4), "T7815");

    std::vector<std::pair<uint32_t, std::string>> many;
    for (uint32_t i = 0; i < 80; ++i) many.push_back({100 + i, "F" + std::to_string(i)});
    LoginList(Unflat_LoginFriendList, FriendList(81, many));
    EXPECT_EQ(friends.GetRowCount(), 80);
    Lines();
    Answer(0x1002, Bytes(41, 0));
    EXPECT_EQ(friends.GetRowCount(), 80);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7805"});
    // A refused answer shows its text and changes nothing; a short list is cut to its records.
    Answer(0x1001, Bytes{2, 0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7801"});
    Bytes shortList(2 + 40 * 3, 0);
    shortList[1] = 80;
    Answer(0x1001, shortList);
    EXPECT_EQ(friends.GetRowCount(), 3);
}

// A friend listed twice is removed twice; the three sorts of one column give ascending, descending,
// ascending; the delete button without a selection posts 1626 and sends nothing.
TEST_F(Messenger, DeletingAndSortingFriends) {
    CFriendList& friends = *messenger->GetFriendList();
    Answer(0x1001, FriendList(4, {{7, "Cy"}, {9, "Ann"}, {7, "Cy"}, {11, "Bo"}}));
    Lines();
    Answer(0x1005, kit::ChatBody().U8(0).U32(7).Data());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"CyT7821", "CyT7821"}));
    ASSERT_EQ(friends.GetRowCount(), 2);
    EXPECT_EQ(friends.FindNameById(7), nullptr);

    Answer(0x1001, FriendList(3, {{30, "Cy"}, {4, "Ann"}, {200, "Bo"}}));
    auto names = [&] {
        std::string out;
        for (int i = 0; i < friends.GetRowCount(); ++i) out += friends.GetRow(i).name + " ";
        return out;
    };
    Click(friends, CFriendList::kFirstSort);  // level, as numbers
    EXPECT_EQ(names(), "Ann Cy Bo ");
    Click(friends, CFriendList::kFirstSort);
    EXPECT_EQ(names(), "Bo Cy Ann ");
    Click(friends, CFriendList::kFirstSort);
    EXPECT_EQ(names(), "Ann Cy Bo ");
    Click(friends, CFriendList::kFirstSort + 1);  // names, byte-wise
    EXPECT_EQ(names(), "Ann Bo Cy ");

    Sent();
    Lines();
    Click(friends, CFriendList::kDelete);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1626"});
    EXPECT_TRUE(Sent().empty());
    SelectRow(friends, CFriendList::kList, 1);
    EXPECT_EQ(friends.GetSelected(), 1);
    Click(friends, CFriendList::kDelete);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1005);
    EXPECT_EQ(sent[0].body, (Bytes{200, 0, 0, 0}));
}

// The row actions: in a battlefield 4, 6, 7 and 8 do nothing; an offline friend is result 3; the
// whisper button opens a whisper window for the friend.
TEST_F(Messenger, RowActionsFollowTheSelectionAndTheBattlefield) {
    CFriendList& friends = *messenger->GetFriendList();
    Answer(0x1001, FriendList(1, {{7, "Ann"}}));
    Answer(0x1001, [] {
        kit::ChatBody b;
        b.U8(0).U8(2);
        Friend(b, 7, "Ann", 5, true);
        Friend(b, 8, "Bo", 5, false);
        Bytes out = b.Data();
        out.resize(3202, 0);
        return out;
    }());
    Lines();
    PvPBattlefieldState::SetInBattlefield(true);
    for (int control : {CFriendList::kAdd, CFriendList::kWhisper, CFriendList::kParty, CFriendList::kChatWhisper})
        Click(friends, control);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(messenger->GetNameDialog(), nullptr);
    EXPECT_TRUE(whispers->Windows().empty());
    PvPBattlefieldState::SetInBattlefield(false);
    Click(friends, CFriendList::kWhisper);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1626"});
    SelectRow(friends, CFriendList::kList, 1);
    Click(friends, CFriendList::kWhisper);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7802"});
    SelectRow(friends, CFriendList::kList, 0);
    Click(friends, CFriendList::kWhisper);
    ASSERT_EQ(whispers->Windows().size(), 1u);
    EXPECT_EQ(whispers->Windows()[0]->GetPartnerName(), "Ann");

    // The add button's name dialog: OK asks for the typed name in 21 bytes.
    Sent();
    Click(friends, CFriendList::kAdd);
    ASSERT_NE(messenger->GetNameDialog(), nullptr);
    messenger->GetNameDialog()->SetEditText("Dana");
    messenger->GetNameDialog()->result = 1;
    messenger->Update(0.01f);
    EXPECT_EQ(messenger->GetNameDialog(), nullptr);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1002);
    Bytes name(21, 0);
    std::copy_n("Dana", 4, name.begin());
    EXPECT_EQ(sent[0].body, name);
}

// The mail's address book follows the friend answers: a removed friend leaves it, a refused removal
// and an unknown id change nothing, a request adds the asker once.
TEST_F(Messenger, TheAddressBookFollowsTheFriendAnswers) {
    KavelUIHelper::CUIFriendORGuildList book(488, "post_list.ui");
    ui.AddWindow(&book);
    Answer(0x1001, FriendList(3, {{7, "Cy"}, {9, "Ann"}, {11, "Bo"}}));
    EXPECT_EQ(book.FriendNames(), (std::vector<std::string>{"Cy", "Ann", "Bo"}));
    Answer(0x1005, kit::ChatBody().U8(0).U32(9).Data());
    EXPECT_EQ(book.FriendNames(), (std::vector<std::string>{"Cy", "Bo"}));
    Answer(0x1005, kit::ChatBody().U8(3).U32(7).Data());
    Answer(0x1005, kit::ChatBody().U8(0).U32(99).Data());
    EXPECT_EQ(book.FriendNames(), (std::vector<std::string>{"Cy", "Bo"}));
    ASSERT_EQ(messenger->GetFriendList()->GetRowCount(), 2);
    Answer(0x1004, kit::ChatBody().U32(43).Name("Di").Data());
    Answer(0x1004, kit::ChatBody().U32(43).Name("Di").Data());
    EXPECT_EQ(book.FriendNames(), (std::vector<std::string>{"Cy", "Bo", "Di"}));
    ui.RemoveWindow(&book);
}

// A friend request opens its box only with the messenger; the box's answers go out as 0x1004.
TEST_F(Messenger, AFriendRequestOpensItsBox) {
    CUIMsgBoxMgr boxes;
    Answer(0x1004, kit::ChatBody().U32(43).Name("Di").Data());
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    CUIMsgBox* box = boxes.GetBoxes().back().get();
    EXPECT_EQ(box->GetKind(), 30);
    EXPECT_EQ(box->GetLines()[0].text, "DiT7816");
    box->OnResult(0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1004);
    EXPECT_EQ(sent[0].body, (Bytes{0, 43, 0, 0, 0}));
}

// A blocked player's chat lines are dropped, and shown again at once after the unblock answer; the
// 51st block is refused with 7811; a memo goes out filtered in 45 bytes and shows after answer 0.
TEST_F(Messenger, TheBlockListDropsLinesAndKeepsMemos) {
    CInterception& blocks = *messenger->GetInterception();
    kit::ChatBody list;
    list.U8(0).U8(2);
    list.U32(66).Name("Spam").Name("noisy", 41);
    list.U32(67).Name("Troll").Name("", 41);
    Bytes body = list.Data();
    body.resize(3302, 0);
    LoginList(Unflat_LoginBlockList, body);
    ASSERT_EQ(blocks.GetRowCount(), 2);
    CChatWindows& chat = *CChatWindows::GetInstance();
    Lines();
    chat.AddChatLine(0, "hi", "Spam", 66, false, false, false, nullptr, nullptr, 0);
    EXPECT_TRUE(Lines().empty());
    Answer(0x1008, kit::ChatBody().U8(0).U32(66).Data());
    EXPECT_EQ(Lines(), std::vector<std::string>{"SpamT7826"});
    EXPECT_FALSE(blocks.IsBlocked(66));
    chat.AddChatLine(0, "hi", "Spam", 66, false, false, false, nullptr, nullptr, 0);
    EXPECT_EQ(Lines().size(), 1u);

    for (uint32_t i = 0; i < 49; ++i) Answer(0x1006, Block(1000 + i, "B" + std::to_string(i), ""));
    EXPECT_EQ(blocks.GetRowCount(), 50);
    Lines();
    Answer(0x1007, Block(2000, "Late", ""));
    EXPECT_EQ(blocks.GetRowCount(), 50);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7811"});
    EXPECT_FALSE(blocks.IsBlocked(2000));

    // The memo of row 0 (Troll, 67).
    Sent();
    SelectRow(blocks, CInterception::kList, 0);
    ASSERT_EQ(blocks.GetSelected(), 0);
    const std::string memo(40, 'm');
    blocks.RequestSetMemo(memo + "tail");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1009);
    Bytes expected = {67, 0, 0, 0};
    expected.insert(expected.end(), memo.begin(), memo.end());
    expected.push_back(0);
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_EQ(blocks.GetRow(0).memo, "");
    Answer(0x1009, Bytes{0});
    EXPECT_EQ(blocks.GetRow(0).memo, memo);

    // A login list announcing 51 blocks holds 50.
    kit::ChatBody full;
    full.U8(0).U8(51);
    for (uint32_t i = 0; i < 50; ++i) full.U32(3000 + i).Name("N" + std::to_string(i)).Name("", 41);
    ASSERT_EQ(full.Size(), 3302u);
    LoginList(Unflat_LoginBlockList, full.Data());
    EXPECT_EQ(blocks.GetRowCount(), 50);
    EXPECT_TRUE(blocks.IsBlocked(3049));
}

// The search: a job name in another case matches its code, an unknown one sends -1, three empty
// fields send nothing, and the boxes are emptied; a result of 0 posts 2323, one of 51 fills 50, and
// one's own row refuses the actions with 7830.
TEST_F(Messenger, ThePlayerSearch) {
    CPlayerFind& search = *messenger->GetPlayerFind();
    auto request = [](const std::string& name, int32_t job, const std::string& text) {
        kit::ChatBody b;
        b.Name(name).U32(uint32_t(job)).Name(text, 31);
        return b.Data();
    };
    Type(search, CPlayerFind::kNameBox, "", false);
    Type(search, CPlayerFind::kJobBox, "t6103", false);  // text 6103 is "T6103": job code 2
    Type(search, CPlayerFind::kTextBox, "", false);
    Click(search, CPlayerFind::kSearch);
    Type(search, CPlayerFind::kNameBox, "Ann", false);
    Type(search, CPlayerFind::kJobBox, "Nobody", false);
    Click(search, CPlayerFind::kSearch);
    Type(search, CPlayerFind::kJobBox, "Nobody", false);
    Click(search, CPlayerFind::kSearch);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].opcode, 0x100C);
    EXPECT_EQ(sent[0].body, request("", 2, ""));
    EXPECT_EQ(sent[1].body, request("Ann", -1, ""));
    for (int box : {CPlayerFind::kNameBox, CPlayerFind::kJobBox, CPlayerFind::kTextBox}) {
        char text[1024] = {};
        EXPECT_EQ(dynamic_cast<CUIControlEditBox*>(search.GetControl(box))->GetText(text), 0);
    }

    Lines();
    Bytes none(1856, 0);
    Answer(0x100C, none);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2323"});
    kit::ChatBody found;
    found.U8(0).U32(9).U8(51);
    found.U32(500).U32(0).Name("Me").U32(0).U32(0);
    for (uint32_t i = 1; i < 50; ++i) found.U32(600 + i).U32(0).Name("P" + std::to_string(i)).U32(0).U32(0);
    Bytes result = found.Data();
    ASSERT_EQ(result.size(), 1856u);
    Answer(0x100C, result);
    EXPECT_EQ(search.GetRowCount(), 50);
    EXPECT_EQ(search.GetStoredValue(), 9);
    SelectRow(search, CPlayerFind::kList, 0);
    Lines();
    Click(search, CPlayerFind::kAddFriend);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7830"});
    SelectRow(search, CPlayerFind::kList, 1);
    Click(search, CPlayerFind::kBlock);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1007);
    EXPECT_EQ(sent[0].body, (Bytes{601 & 0xFF, 601 >> 8, 0, 0}));
}

// ---------------------------------------------------------------- whisper windows

// A sixth window is refused with 61004; invitations are not limited; minimised windows put their
// icons along the mini map's bottom edge, 37 + 32n in from its right edge.
TEST_F(Messenger, WhisperWindowLimitsAndIcons) {
    CUIBase miniMap(CUIOneToOneChatMgr::kMiniMapWindow, 600, 10, 160, 160);
    ui.AddWindow(&miniMap);
    for (int i = 0; i < 5; ++i) ASSERT_NE(whispers->OpenWhisper(0, "Ann"), nullptr);
    Lines();
    EXPECT_EQ(whispers->OpenWhisper(0, "Bo"), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T61004"});
    Answer(0x1F17, kit::ChatBody().U32(77).Name("Cy").Data());
    EXPECT_EQ(whispers->Windows().size(), 6u);
    EXPECT_EQ(whispers->Windows().back()->GetState(), CUIOneToOneChatWindow::kInvited);

    for (int n = 0; n < 3; ++n) {
        CUIOneToOneChatWindow& window = *whispers->Windows()[size_t(n)];
        Click(window, CUIOneToOneChatWindow::kMinimise);
        EXPECT_TRUE(window.minimised);
        const CUIControlBase* icon = window.GetControl(CUIOneToOneChatWindow::kIcon);
        // The invited window's icon counts as the first.
        EXPECT_EQ(icon->GetX(), 600 + 160 - 37 - 32 * (n + 1)) << n;
        EXPECT_EQ(icon->GetY(), 170);
    }
    ui.RemoveWindow(&miniMap);
}

// The inviting side: the first line asks by name (0x1F16) and posts 61013; the answer connects and
// sends the waiting line once; long, empty and own-name lines send nothing; closing while waiting
// shows 61015 and keeps the window.
TEST_F(Messenger, TheFirstLineInvitesAndIsSentOnce) {
    CUIOneToOneChatWindow* window = whispers->OpenWhisper(0, "");
    ASSERT_NE(window, nullptr);
    Type(*window, CUIOneToOneChatWindow::kNameBox, "Me", false);
    Type(*window, CUIOneToOneChatWindow::kMessageBox, "hello", true);
    window->ProcessEditText();
    Type(*window, CUIOneToOneChatWindow::kNameBox, "Ann", false);
    Type(*window, CUIOneToOneChatWindow::kMessageBox, "", true);
    window->ProcessEditText();
    EXPECT_TRUE(Sent().empty());
    Type(*window, CUIOneToOneChatWindow::kMessageBox, "hello", true);
    window->ProcessEditText();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F16);
    EXPECT_EQ(sent[0].body, kit::ChatBody().Name("Ann").Data());
    EXPECT_TRUE(window->pending);

    Click(*window, CUIOneToOneChatWindow::kClose);
    whispers->Update(0.01f);
    ASSERT_EQ(whispers->Windows().size(), 1u);
    auto* list = dynamic_cast<CUIControlListBox*>(window->GetControl(CUIOneToOneChatWindow::kList));
    ASSERT_NE(list, nullptr);
    auto rows = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"T61013", "T61015"}));

    const Bytes answer = kit::ChatBody().U8(0).U32(88).Name("Ann").Data();
    Answer(0x1F16, answer);
    EXPECT_TRUE(window->connected);
    EXPECT_EQ(window->partnerId, 88u);
    Answer(0x1F16, answer);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F19);
    EXPECT_EQ(sent[0].body, kit::ChatBody().U32(88).U16(5).Bytes("hello").Data());
    EXPECT_EQ(rows(), (std::vector<std::string>{"T61013", "T61015", "T61014", "T61014T61002", "hello", "T61014",
                                                "T61014T61002"}));

    // The partner's line in the partner's colour; a line of an unknown sender, or one whose length
    // runs past its body, is dropped.
    auto line = [](uint32_t id, int16_t length, const std::string& text) {
        return kit::ChatBody().U8(0).U32(id).Name("Ann").U32(0).Name("Me").U16(uint16_t(length)).Bytes(text).Data();
    };
    Answer(0x1F19, line(88, 3, "hey"));
    Answer(0x1F19, line(89, 3, "who"));
    Answer(0x1F19, line(88, 9, "cut"));
    Answer(0x1F19, line(88, -1, "neg"));
    ASSERT_EQ(list->GetCount(), 8);
    EXPECT_EQ(std::string(list->GetItemText(7)), "hey");
    EXPECT_EQ(list->GetItem(7)->colour, CUIOneToOneChatWindow::kPartnerColour);
    EXPECT_EQ(list->GetItem(6)->colour, CUIOneToOneChatWindow::kOwnColour);

    // The partner leaves: 61005, no longer connected; a refused close notice changes nothing.
    Answer(0x1F1A, kit::ChatBody().U8(3).U8(0).U32(88).Data());
    EXPECT_TRUE(window->connected);
    Answer(0x1F1A, kit::ChatBody().U8(0).U8(0).U32(88).Data());
    EXPECT_FALSE(window->connected);
    EXPECT_EQ(window->partnerId, 0u);
    EXPECT_EQ(std::string(list->GetItemText(list->GetCount() - 1)), "T61005");
}

// The invited side: the icon opens the accept dialog (partner + 61001, top at 200); OK sends
// {1, id}, Cancel {0, id} and closes the window.
TEST_F(Messenger, AnInvitationIsAcceptedOrDeclinedFromItsDialog) {
    for (bool accept : {true, false}) {
        Answer(0x1F17, kit::ChatBody().U32(77).Name("Cy").Data());
        ASSERT_EQ(whispers->Windows().size(), 1u);
        CUIOneToOneChatWindow& window = *whispers->Windows()[0];
        Click(window, CUIOneToOneChatWindow::kIcon);
        EXPECT_EQ(window.GetState(), CUIOneToOneChatWindow::kAccepting);
        CUIChildDlg* dialog = window.GetAcceptDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(dialog->lines.empty());
        EXPECT_EQ(dialog->lines[0].text, "CyT61001");
        EXPECT_EQ(dialog->GetY(), 200);
        dialog->result = accept ? 1 : 2;
        whispers->Update(0.01f);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, 0x1F18);
        EXPECT_EQ(sent[0].body, (Bytes{uint8_t(accept ? 1 : 0), 77, 0, 0, 0}));
        if (accept) {
            Answer(0x1F18, kit::ChatBody().U8(0).U32(77).U32(0).Data());
            EXPECT_TRUE(window.connected);
            EXPECT_EQ(window.GetState(), CUIOneToOneChatWindow::kOpen);
            whispers->QueueClose(&window);
            whispers->Update(0.01f);
        }
        EXPECT_TRUE(whispers->Windows().empty());
    }
}

// ---------------------------------------------------------------- presence and guild notices

TEST_F(Messenger, PresenceAndGuildNotices) {
    Lines();
    Answer(0x1F0E, kit::ChatBody().U32(500).Name("Me").U8(1).Data());
    EXPECT_TRUE(Lines().empty());
    Answer(0x1F0E, kit::ChatBody().U32(501).Name("Ann").U8(1).Data());
    Answer(0x1F0E, kit::ChatBody().U32(500).Name("Me").U8(0).Data());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"AnnT7564", "MeT7565"}));

    GuildDataManager guild;
    player.SetGuildId(40);
    const Bytes authority = kit::ChatBody().U32(40).U8(3).Data();
    const Bytes pair = kit::ChatBody().U32(40).U32(2).U32(41).U32(5).Data();
    kit::ChatBody joined;
    joined.U32(501).Name("Ann").U32(40).Name("Keepers", 18);
    kit::ChatBody left = joined;
    left.U8(1);
    ASSERT_EQ(joined.Size(), 47u);
    Answer(0x1F21, authority);
    Answer(0x1F1F, pair);
    Answer(0x1F11, joined.Data());
    EXPECT_TRUE(Lines().empty());  // not in the game yet: nothing reaches the guild model
    EXPECT_EQ(guild.FindGuild(40), nullptr);
    SetGameStarted(true);
    Answer(0x1F21, authority);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T944 3 T943"});
    Answer(0x1F21, kit::ChatBody().U32(41).U8(3).Data());  // another guild's
    EXPECT_TRUE(Lines().empty());
    Answer(0x1F1F, pair);
    ASSERT_NE(guild.FindGuild(41), nullptr);
    EXPECT_EQ(guild.FindGuild(41)->relationState, 5);
    EXPECT_TRUE(guild.FindGuild(40)->IsHostileTo(41));
    Answer(0x1F25, kit::ChatBody().U32(40).U32(41).Data());
    EXPECT_EQ(guild.FindGuild(41)->relationState, 0);
    Answer(0x1F20, pair);
    EXPECT_FALSE(guild.FindGuild(40)->IsHostileTo(41));
    Answer(0x1F11, joined.Data());
    Answer(0x1F12, left.Data());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"AnnT7548", "AnnT7589"}));
    Answer(0x1F13, kit::ChatBody().Name("Allies", 18).Data());
    EXPECT_EQ(guild.allyGuildName, "Allies");
    EXPECT_EQ(Lines(), std::vector<std::string>{"AlliesT7524"});
}

}  // namespace
