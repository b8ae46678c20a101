// The dungeon room list (416), restriction reset (435), member list (417), party list (419) and
// point mall (430) on the generated game folder's layouts, driven by hand-written answers and clicks;
// the requests are read back from the server double byte for byte.
#include "EntityObject/DungeonPoints.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PvpDungeon/UIIndunList.h"
#include "Interface3/PvpDungeon/UIIndunMemberList.h"
#include "Interface3/PvpDungeon/UIIndunPartyList.h"
#include "Interface3/PvpDungeon/UIIndunPointMall.h"
#include "Interface3/PvpDungeon/IndunRankRecords.h"
#include "Interface3/PvpDungeon/UIIndunRank.h"
#include "Interface3/PvpDungeon/UIIndunRankAlert.h"
#include "Interface3/PvpDungeon/UIIndunRankSub.h"
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"
#include "Frame/GameDocFrame.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/EntityKit.h"
#include "support/HonorBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/ItemTableSchemas.h"
#include "tables/WorldTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/IndunTables.h"
#include "rules/IndunSystem.h"
#include "tables/TradeShopData.h"
#include "tables/TradeTableSchemas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace indun_list_test {

constexpr uint32_t kMe = 0x77, kItemType = 0x280010, kItemId = 91;
constexpr int64_t kNow = 1800000000;  // the server clock of every case
constexpr uint32_t kGoods = 4010;

struct Room {
    uint8_t state, type;
    uint32_t id, end;
};

// 0x251A / 0x252A: u8 result, 23 bytes, i32 count at 24, 11-byte entries from 28, 1,108 bytes.
std::vector<uint8_t> RoomList(const std::vector<Room>& rooms, uint8_t result = 0) {
    kit::LeBytes b;
    b.U8(result).Zeros(23).I32(int32_t(rooms.size()));
    for (const Room& r : rooms) b.U8(0).U8(r.state).U8(r.type).U32(r.id).U32(r.end);
    b.At(1108);
    return kit::BodyOf(b);
}

class IndunListWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        images.root.WriteFile("sound/interface/click.wav", kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        // Dungeon type 0 may be reset, 1 may not; 5 has no record.
        kit::RecordFileBuilder info(IndunInfoTableLayout());
        info.Add().Set("IndunType", int64_t(0)).Set("Name", "Elemental").Set("DeleteAble", 1);
        info.Add().Set("IndunType", 1).Set("Name", "Party");
        info.WriteTo(images.root, "data/induninfo.bin");
        ASSERT_TRUE(infos.Load(images.root.Path() + "\\data\\induninfo.bin"));
        WriteItems();
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        g_pPlayerEntity = local;
        slots = local->GetItemSlotManager();
        slots->SetOwner(local);
        ASSERT_TRUE(kit::SetServerClock(kNow));
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        for (CUIBase* w : std::initializer_list<CUIBase*>{new CUIIndunList(&ui), new CUIIndunRestrictDelete(&ui),
                                                         new CUIIndunMemberList(&ui), new CUIIndunPartyList(&ui)})
            ui.AddWindow(w);
    }
    void TearDown() override {
        if (slots) slots->Reset();
        g_pPlayerEntity = nullptr;
        sound.Stop();
        // The window manager's timed-event watcher runs the process's server clock on.
        g_ServerTime.Clear();
    }
    // Items 4010-4012 (kind 24) for the mall, the restriction item for the reset.
    void WriteItems() {
        kit::WriteRequiredItemData(images.root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kItemType), "Reset Ticket", 24);
        for (int k = 0; k < 3; ++k) kit::AddItemRecord(weapons, layout, int(kGoods) + k, "Goods" + std::to_string(k), 24);
        weapons.WriteTo(images.root, "data/ItemWeapon.bin");
        // Mall 5 with three tabs: 20 goods, 21 goods, none; unit prices 300, 310, 320.
        kit::RecordFileBuilder(ItemMallTableLayout()).Add().Set("MallID", 5).Set("InventoryCount", 3)
            .WriteTo(images.root, "data/ItemMall.bin");
        kit::RecordFileBuilder rows(ItemTradeMallTableLayout());
        for (auto [tab, count] : {std::pair{1, 20}, {2, 21}})
            for (int i = 0; i < count; ++i)
                rows.Add().Set("MallID", 5).Set("ItemID", int(kGoods) + i % 3).Set("Category", tab)
                    .Set("AttributeType", 149).Set("Price", 300 + 10 * (i % 3));
        rows.WriteTo(images.root, "data/ItemTradeMall.bin");
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        mall = std::make_unique<CMallTradeShopSlot>(images.root.Path() + "\\data", LookupIn(GetItemScriptManager()));
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        // Asked for none, it waits the whole time, so that frames still on their way are taken too.
        server.WaitForFrames(count ? count : SIZE_MAX, count ? kit::kSentFramesWaitMs : 150);
        auto frames = server.TakeReceived();
        return frames;
    }
    template <typename Window>
    Window& W() {
        return *dynamic_cast<Window*>(ui.FindWindowById(Window::kWindowId));
    }
    void Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    static std::string Text(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetText() : "?";
    }
    static std::string Caption(CUIBase& window, int control) {
        auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(control));
        return button && button->GetCaption() ? button->GetCaption()->GetText() : "?";
    }
    static bool Shown(CUIBase& window, int control) { return window.GetControl(control)->IsVisible(); }
    NuvorItem* PendingItem() {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(kItemType, kItemId));
        EXPECT_TRUE(slots->SetItem(1, 3, item, nullptr));
        item->inUse = true;
        slots->request.useItem = item;
        return item;
    }

    kit::UiImages images;
    kit::SoundRig sound{images.root};
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    kit::ChatTexts texts{518, 11805, 11782, 11783, 11784, 11785, 11823, 11824, 11825, 11829, 19403, 19408,
                         70512, 70513, 111002, 111004, 111005};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    NetLocker locker;
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    CIndunInfoMgr infos;
    CIndunListData rooms;
    CIndunMemberListData members;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CMallTradeShopSlot> mall;
    CPlayer* local = nullptr;
    NuvorItemSlotManager* slots = nullptr;
};

using indunrooms::kFirstButton, indunrooms::kFirstImage, indunrooms::kFirstName, indunrooms::kFirstState,
    indunrooms::kFirstTime, indunrooms::kNextPage, indunrooms::kPageText, indunrooms::kPrevPage;

// Ten rooms: three pages, the third empty; the state and time texts of each kind of room; only open
// rooms offer their button, which asks for the room's members.
TEST_F(IndunListWindows, RoomListPagesRowsAndTimes) {
    const uint32_t dayAway = uint32_t(kNow) + 86400 + 2 * 3600 + 3 * 60;
    std::vector<Room> list = {{1, 0, 0x0101, 0}, {2, 1, 0x0102, uint32_t(kNow) - 5}, {3, 0, 0x0103, dayAway},
                              {2, 5, 0x0104, uint32_t(kNow) + 59}};
    for (uint32_t i = 4; i < 10; ++i) list.push_back({1, 1, 0x0100 + i + 1, 0});
    ASSERT_EQ(kit::DispatchBody(core, 0x251A, RoomList(list)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunList::kWindowId));
    auto& w = W<CUIIndunList>();
    EXPECT_EQ(Text(w, kPageText), "1/3");
    EXPECT_FALSE(Shown(w, kPrevPage));
    EXPECT_TRUE(Shown(w, kNextPage));
    EXPECT_EQ(Text(w, kFirstName + 0), "Elemental");
    EXPECT_EQ(Text(w, kFirstName + 3), "");  // no record of type 5: left as it was
    EXPECT_EQ(Text(w, kFirstState + 0), "T11784");
    EXPECT_EQ(Text(w, kFirstState + 1), "T11782");
    EXPECT_EQ(Text(w, kFirstState + 2), "T11783");
    EXPECT_EQ(Text(w, kFirstTime + 0), "T11785");
    EXPECT_EQ(Text(w, kFirstTime + 1), "0T518 0T111004 0T111005");
    EXPECT_EQ(Text(w, kFirstTime + 2), "1T111002 2T518 3T111004");
    EXPECT_EQ(Text(w, kFirstTime + 3), "0T518 0T111004 59T111005");
    const bool buttons[5] = {true, false, false, false, true};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(Shown(w, kFirstButton + r), buttons[r]) << r;
        EXPECT_TRUE(Shown(w, kFirstImage + r)) << r;
    }
    EXPECT_EQ(Text(w, indunrooms::kPointsText), "0 T70512");

    Sent(0);
    Click(w, kFirstButton + 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x251B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x01, 0x01, 0, 0}));
    Click(w, kFirstButton + 1);  // hidden: nothing
    EXPECT_TRUE(Sent(0).empty());

    Click(w, kNextPage);
    EXPECT_EQ(Text(w, kPageText), "2/3");
    EXPECT_TRUE(Shown(w, kPrevPage));
    Click(w, kNextPage);
    EXPECT_EQ(Text(w, kPageText), "3/3");
    EXPECT_FALSE(Shown(w, kNextPage));
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(Shown(w, kFirstImage + r)) << r;
    Click(w, kPrevPage);
    EXPECT_EQ(Text(w, kPageText), "2/3");
    EXPECT_EQ(w.GetPage(), 1);
}

// The reset list keeps the rooms that may be reset; a row asks with box 76, whose OK sends the 15
// bytes with the pending item and whose Cancel closes the window and ends the item's use.
TEST_F(IndunListWindows, RestrictionResetAsksThenSendsOrEndsTheUse) {
    NuvorItem* item = PendingItem();
    ASSERT_EQ(kit::DispatchBody(core, 0x252A, RoomList({{1, 0, 0x0201, 0}, {2, 0, 0x0A0B0C0D, uint32_t(kNow) + 60},
                                                        {3, 1, 0x0203, 0}, {3, 5, 0x0204, 0}})),
              0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunRestrictDelete::kWindowId));
    auto& w = W<CUIIndunRestrictDelete>();
    ASSERT_EQ(rooms.GetCount(), 1);
    EXPECT_EQ(Text(w, kPageText), "1/1");
    EXPECT_EQ(Caption(w, kFirstButton), "T11823");
    EXPECT_TRUE(w.GetControl(kFirstButton)->IsEnabled());
    EXPECT_EQ(Caption(w, indunrooms::kClose2), "T11825");

    Sent(0);
    Click(w, kFirstButton);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    CUIMsgBox* box = boxes.GetBoxes().front().get();
    EXPECT_EQ(box->GetKind(), 76);
    EXPECT_EQ(box->GetOwnerValue1(), int(kMe));
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2528);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x10, 0x00, 0x28, 0x00, 91, 0, 0, 0, 1, 3, 0x0D, 0x0C, 0x0B, 0x0A, 0}));
    EXPECT_TRUE(locker.IsLocked(0x2528));

    // A room of a dungeon without the reset flag shows 11824 and cannot be pressed.
    rooms.Add(IndunListEntry{0, 2, 0x0300, 1, 0});
    w.ShowPage(0);
    EXPECT_EQ(Caption(w, kFirstButton + 1), "T11824");
    EXPECT_FALSE(w.GetControl(kFirstButton + 1)->IsEnabled());

    // Cancel: the window closes and the item's use ends.
    Click(w, kFirstButton);
    ASSERT_FALSE(boxes.GetBoxes().empty());
    boxes.GetBoxes().back()->OnResult(0);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunRestrictDelete::kWindowId));
    EXPECT_EQ(slots->request.useItem, nullptr);
    EXPECT_FALSE(item->inUse);
}

TEST_F(IndunListWindows, NoResettableRoomEndsTheUseAtOnce) {
    NuvorItem* item = PendingItem();
    ASSERT_EQ(kit::DispatchBody(core, 0x252A, RoomList({{1, 0, 0x0201, 0}, {2, 1, 0x0202, 0}})), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunRestrictDelete::kWindowId));
    EXPECT_EQ(slots->request.useItem, nullptr);
    EXPECT_FALSE(item->inUse);
    EXPECT_TRUE(chat.lines.empty());
}

// 0x251B: six members (the third is the player); every row but the player's own offers its button.
TEST_F(IndunListWindows, MemberListOffersNoButtonForTheOwnRow) {
    kit::LeBytes b;
    b.U8(0).Zeros(3);
    for (uint32_t i = 0; i < 6; ++i) {
        const std::string name = i == 2 ? "Me" : "Member" + std::to_string(i);
        b.Text(name, 21).U8(i % 2).U8(1).U8(0).U8(0).U32(0x30100).U32(i == 2 ? kMe : 0x500 + i);
    }
    b.At(1984);
    ASSERT_EQ(kit::DispatchBody(core, 0x251B, kit::BodyOf(b)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunMemberList::kWindowId));
    auto& w = W<CUIIndunMemberList>();
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Shown(w, CUIIndunMemberList::kFirstButton + r), r != 2);
        EXPECT_EQ(Text(w, CUIIndunMemberList::kFirstNumber + r), std::to_string(r + 1));
        EXPECT_EQ(Shown(w, CUIIndunMemberList::kFirstFlagA + r), r % 2 == 1);
        EXPECT_TRUE(Shown(w, CUIIndunMemberList::kFirstFlagBOn + r));
        EXPECT_FALSE(Shown(w, CUIIndunMemberList::kFirstFlagBOff + r));
        EXPECT_TRUE(Shown(w, CUIIndunMemberList::kFirstFlagCOff + r));
    }
    EXPECT_EQ(Text(w, CUIIndunMemberList::kFirstName + 2), "Me");
}

// Without a party the player stands in row 1 with the ready image; a party of six fills rows 1-6
// with the leader's and the members' ready states (0x2502 refreshes).
TEST_F(IndunListWindows, PartyListRows) {
    ui.OpenWindow(CUIIndunPartyList::kWindowId, 0);
    auto& w = W<CUIIndunPartyList>();
    w.Refresh();
    EXPECT_EQ(Text(w, CUIIndunPartyList::kFirstName), "Me");
    EXPECT_TRUE(Shown(w, 10));
    ui.CloseWindow(CUIIndunPartyList::kWindowId);

    CPartyMgr* party = local->GetParty();
    for (uint32_t i = 0; i < 6; ++i) {
        PartyMemberRecord record;
        record.key = NuvorID2(0x30100, i == 0 ? kMe : 0x600 + i);
        record.name = "P" + std::to_string(i);
        party->AppendMember(record);
    }
    party->leaderId = NuvorID2(0x30100, kMe);
    party->partyId = NuvorID2(1, 1);
    ui.OpenWindow(CUIIndunPartyList::kWindowId, 0);
    party->FindMember(0x601)->dungeonState = 1;
    party->FindMember(0x602)->dungeonState = 2;
    w.Refresh();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(w, CUIIndunPartyList::kFirstNumber + i), std::to_string(i + 1));
    EXPECT_EQ(Text(w, CUIIndunPartyList::kFirstName + 5), "P5");
    EXPECT_TRUE(Shown(w, 9 + 2));          // the leader
    EXPECT_TRUE(Shown(w, 9 + 4 + 1));      // ready
    EXPECT_TRUE(Shown(w, 9 + 8 + 3));      // declined
    EXPECT_TRUE(Shown(w, 9 + 12 + 0));     // not yet
    ui.CloseWindow(CUIIndunPartyList::kWindowId);
    EXPECT_EQ(party->FindMember(0x601)->dungeonState, 0);  // reset on closing
}

// A wrong layout count leaves each window unopenable.
TEST_F(IndunListWindows, WrongLayoutsLeaveTheWindowsEmpty) {
    for (const char* file : {"edungeon_list.ui", "edungeon_list_member.ui", "edungeon_partylist.ui", "edungeon_mall.ui"}) {
        const std::string path = std::string("bitmaps/interface4/ui/") + file;
        const std::string kept = images.root.ReadFile(path);
        kit::UiLayoutFile wrong;
        for (int i = 0; i < 5; ++i) wrong.controls.push_back(kit::LayoutControl(0, 0, 0, 10, 10));
        images.root.WriteFile(path, wrong.Bytes());
        SCOPED_TRACE(file);
        EXPECT_FALSE(CUIIndunList(&ui).IsOpenable() && CUIIndunMemberList(&ui).IsOpenable() &&
                     CUIIndunPartyList(&ui).IsOpenable() && CUIIndunPointMall(&ui).IsOpenable());
        images.root.WriteFile(path, kept);
    }
    EXPECT_TRUE(CUIIndunList(&ui).IsOpenable() && CUIIndunMemberList(&ui).IsOpenable() &&
                CUIIndunPartyList(&ui).IsOpenable() && CUIIndunPointMall(&ui).IsOpenable());
}

// 0x2525: rank 2 shows its picture and names the party (a name without its terminator keeps 20 of
// its 21 bytes); rank 7 opens the notice with every picture hidden; it closes 3 seconds after it opened.
TEST_F(IndunListWindows, RankNoticeShowsItsRankAndClosesAfterThreeSeconds) {
    auto* alert = new CUIIndunRankAlert(&ui);
    ui.AddWindow(alert);
    ASSERT_EQ(kit::DispatchBody(core, 0x2525, kit::BodyOf(kit::LeBytes().U32(9).Text("Seven", 21).U16(7))), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunRankAlert::kWindowId));
    for (int c = 0; c < 6; ++c) EXPECT_FALSE(Shown(*alert, c)) << c;
    EXPECT_EQ(Text(*alert, CUIIndunRankAlert::kNoticeText), "");
    ui.Update(2.0f);
    ASSERT_EQ(kit::DispatchBody(core, 0x2525, kit::BodyOf(kit::LeBytes().U32(9).Bytes(std::string(21, 'N')).U16(2))), 0);
    EXPECT_TRUE(Shown(*alert, 1));
    EXPECT_EQ(alert->GetName(), std::string(20, 'N'));
    EXPECT_NE(Text(*alert, CUIIndunRankAlert::kNoticeText).find("T11805"), std::string::npos);
    ui.Update(0.9f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunRankAlert::kWindowId));
    ui.Update(0.2f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunRankAlert::kWindowId));
}

// ---- dungeon ranking (431) and own result (432) ----

TEST(IndunRankRecords, ClearTimesAndDigitCounts) {
    struct Case {
        uint32_t ms;
        int minutes, seconds;
    };
    for (const Case& c : {Case{3599999, 59, 59}, Case{3600000, 59, 59}, Case{61000, 1, 1}, Case{0, 0, 0},
                          Case{0xFFFFFFFFu, 59, 59}}) {
        int m = -1, s = -1;
        IndunClearTime(c.ms, m, s);
        EXPECT_EQ(m, c.minutes) << c.ms;
        EXPECT_EQ(s, c.seconds) << c.ms;
    }
    for (auto [value, digits] : {std::pair{7, 1}, {0, 1}, {10, 2}, {250, 3}, {999, 3}, {1000, 0}, {-3, 0}})
        EXPECT_EQ(IndunDigitCount(value), digits) << value;
}

struct RankMember {
    uint32_t id;
    std::string name;
};

// One 207-byte ranking entry.
void RankEntry(kit::LeBytes& b, int16_t rank, int16_t v1, int16_t v2, const std::string& comment, uint32_t leader,
               uint32_t ms, const std::vector<RankMember>& members) {
    const size_t start = b.Pos();
    b.I16(rank).I16(v1).I16(v2).Zeros(2).Text(comment, 41).U32(leader).U32(ms);
    for (const RankMember& m : members) b.U32(m.id).Text(m.name, 21);
    b.At(start + 207);
}

// 0x2523: u8, u8 result kind, u16 row, u16 value 1, u16 value 2, 2 bytes, u32 leader, u32 time, members.
std::vector<uint8_t> OwnResult(uint8_t kind, int16_t row, uint32_t leader, uint32_t ms,
                               const std::vector<RankMember>& members) {
    kit::LeBytes b;
    b.U8(1).U8(kind).I16(row).I16(42).I16(5).Zeros(2).U32(leader).U32(ms);
    for (const RankMember& m : members) b.U32(m.id).Text(m.name, 21);
    b.At(168);
    return kit::BodyOf(b);
}

class IndunRankWindows : public IndunListWindows {
protected:
    void SetUp() override {
        IndunListWindows::SetUp();
        for (int d = 0; d < 10; ++d) ASSERT_TRUE(images.Add(0xDD2 + d, 16, 22));  // the digit pictures
        rank = new CUIIndunRank(&ui);
        sub = new CUIIndunRankSub(&ui);
        ui.AddWindow(rank);
        ui.AddWindow(sub);
        ASSERT_TRUE(rank->IsOpenable() && sub->IsOpenable());
    }
    // Count 7 of which five entries are in the record: ranks 1, 0, 6, 3 and 5 (a name of 21 bytes).
    std::vector<uint8_t> Ranking(uint8_t result = 0) {
        kit::LeBytes b;
        b.U8(result).U8(1).U16(7);
        const std::vector<RankMember> six = {{11, "Ann"}, {12, "Bo"}, {13, "Lead"}, {14, "Cy"}, {15, "Di"}, {16, "Ed"}};
        RankEntry(b, 1, 7, 250, "first!", 13, 3599999, six);
        RankEntry(b, 0, 1, 1, "zero", 11, 1000, six);
        RankEntry(b, 6, 1, 1, "six", 11, 1000, six);
        RankEntry(b, 3, 1000, 5, "", 99, 61000, {{kMe, "Me"}});
        RankEntry(b, 5, 12, 34, std::string(41, 'C'), 21, 3600000, {{21, std::string(21, 'L')}});
        b.At(1039);
        return kit::BodyOf(b);
    }
    // The comment frames among those sent (the battlefield state asks on its own while updating).
    std::vector<kit::GameServerDouble::Frame> Comments(size_t count) {
        auto frames = Sent(count);
        std::erase_if(frames, [](const auto& f) { return f.opcode != kIndunRankCommentOpcode; });
        if (count) {
            auto late = Sent(0);
            for (auto& f : late)
                if (f.opcode == kIndunRankCommentOpcode) frames.push_back(f);
        }
        return frames;
    }
    EditControlClass* Input(int box) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(rank->GetControl(box));
        return edit ? edit->GetInput() : nullptr;
    }
    static std::string InputText(EditControlClass* input) {
        char buffer[EditTextInputClass::kTextSize] = {};
        return std::string(buffer, size_t(std::max(input->GetText(buffer), 0)));
    }
    CUIIndunRank* rank = nullptr;
    CUIIndunRankSub* sub = nullptr;
};

// 0x2521 opens 431 and fills ranks 1, 3 and 5 only: digits per value (7 one, 250 three, 1000 none),
// clear times, the leader first, comments bounded by their field; a bad result fills nothing.
TEST_F(IndunRankWindows, RankingFillsValidRanksWithLeaderFirst) {
    ASSERT_EQ(kit::DispatchBody(core, 0x2521, Ranking(1)), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunRank::kWindowId));
    EXPECT_TRUE(rank->GetFloats().GetPictures().empty());
    EXPECT_EQ(Text(*rank, 62), "");

    ASSERT_EQ(kit::DispatchBody(core, 0x2521, Ranking()), 0);
    // Rank 1: 1 + 3 digits; rank 3: 0 + 1; rank 5: 2 + 2.
    const auto& pictures = rank->GetFloats().GetPictures();
    ASSERT_EQ(pictures.size(), 9u);
    EXPECT_EQ(pictures[0].anchor, rank->GetControl(2));
    EXPECT_EQ(pictures[1].anchor, rank->GetControl(7));
    EXPECT_EQ(pictures[4].anchor, rank->GetControl(9));  // value 2 of rank 3
    // Three 16-pixel digits centred on a 40-pixel anchor start at 20 - 24.
    EXPECT_FLOAT_EQ(pictures[1].x, -4.0f);
    EXPECT_FLOAT_EQ(pictures[1].y, 9.0f);
    const std::vector<std::string> rank1 = {"Lead", "Ann", "Bo", "Cy", "Di", "Ed"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(*rank, 12 + k), rank1[size_t(k)]) << k;
    EXPECT_EQ(Text(*rank, 62) + ":" + Text(*rank, 63), "59:59");
    EXPECT_EQ(Text(*rank, 66) + ":" + Text(*rank, 67), "1:1");
    EXPECT_EQ(Text(*rank, 70) + ":" + Text(*rank, 71), "59:59");
    // Rank 3's leader is not among its members: its leader text stays empty, "Me" comes after it.
    EXPECT_EQ(Text(*rank, 24), "");
    EXPECT_EQ(Text(*rank, 25), "Me");
    EXPECT_EQ(Text(*rank, 36), std::string(20, 'L'));
    // Ranks 2 and 4 (and the entries of rank 0 and 6) leave their rows alone.
    EXPECT_EQ(Text(*rank, 18), "");
    EXPECT_EQ(Input(43), nullptr);
    ASSERT_NE(Input(42), nullptr);
    EXPECT_EQ(InputText(Input(42)), "first!");
    EXPECT_FALSE(Input(42)->IsEnabled());
    EXPECT_EQ(InputText(Input(46)), std::string(40, 'C'));
}

// The leader of rank 3's own result (0x2523) opens its comment box; Enter sends 0x2524 with the
// dungeon id and 41 comment bytes, unless the comment holds a listed word.
TEST_F(IndunRankWindows, LeaderWritesTheCommentOfItsRank) {
    GameDocFrameClass frame(DOCFRAME_GAME);
    frame.CreateIndunLogic(2);
    ASSERT_NE(frame.GetIndunLogic(), nullptr);
    fonts->GetCurseFilter()->LoadBytes(kit::CurseFileWide({u"bad"}));
    ASSERT_EQ(kit::DispatchBody(core, 0x2521, Ranking()), 0);
    ASSERT_EQ(kit::DispatchBody(core, 0x2523, OwnResult(2, 3, kMe, 61000, {{kMe, "Me"}})), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIIndunRankSub::kWindowId));
    EXPECT_EQ(rank->GetEditingRow(), 3);
    EXPECT_TRUE(Shown(*rank, 59));
    EditControlClass* input = Input(44);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsEnabled());
    ui.Update(0.1f);  // the input begins, emptied
    EXPECT_EQ(InputText(input), "");

    input->SetText("a bad run");
    input->m_enterPressed = true;
    ui.Update(0.1f);
    EXPECT_TRUE(Comments(0).empty());
    EXPECT_EQ(InputText(input).find("bad"), std::string::npos);  // the filtered form

    const std::string comment = std::string(39, 'x') + "yz";
    input->SetText(comment.c_str());
    input->m_enterPressed = true;
    ui.Update(0.1f);
    // A second Enter after the comment went (a repeated key) sends nothing more.
    input->m_enterPressed = true;
    ui.Update(0.1f);
    auto frames = Comments(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kIndunRankCommentOpcode);
    const std::vector<uint8_t> expected = kit::BodyOf(kit::LeBytes().U32(frame.GetIndunLogic()->GetDungeonId()).Text(comment.substr(0, 40), 41));
    EXPECT_EQ(frames[0].body, expected);
    EXPECT_EQ(rank->GetEditingRow(), 0);
    EXPECT_FALSE(Shown(*rank, 59));
    EXPECT_FALSE(input->IsEnabled());
}

// 0x2523 alone: member 0's name only, the result pictures by kind, 432 placed below 431, and the
// remaining time of the dungeon.
TEST_F(IndunRankWindows, OwnResultAloneAndPlacedBelowRanking) {
    GameDocFrameClass frame(DOCFRAME_GAME);
    frame.CreateIndunLogic(2);
    ASSERT_EQ(kit::DispatchBody(core, 0x2521, Ranking()), 0);
    const int rankY = rank->GetY();
    ASSERT_EQ(kit::DispatchBody(core, 0x2523, OwnResult(1, 9, 77777, 3600000, {{5, "First"}, {kMe, "Me"}})), 0);
    EXPECT_EQ(Text(*sub, CUIIndunRankSub::kLeaderName), "First");
    EXPECT_EQ(Text(*sub, 5), "");
    EXPECT_EQ(Text(*sub, CUIIndunRankSub::kMinutes) + ":" + Text(*sub, CUIIndunRankSub::kSeconds), "59:59");
    EXPECT_FALSE(Shown(*sub, CUIIndunRankSub::kWonImage));
    EXPECT_TRUE(Shown(*sub, CUIIndunRankSub::kOtherImage));
    EXPECT_EQ(sub->GetFloats().GetPictures().size(), 3u);  // 42 and 5
    EXPECT_EQ(rank->GetY(), rankY - sub->GetHeight() / 2);
    EXPECT_EQ(sub->GetX(), rank->GetX());
    EXPECT_EQ(sub->GetY(), rank->GetY() + rank->GetHeight());
    EXPECT_EQ(rank->GetEditingRow(), 0);
    ui.Update(0.1f);
    EXPECT_NE(Text(*sub, CUIIndunRankSub::kRemaining).find(" : "), std::string::npos);
    // Closing 431 closes 432.
    Click(*rank, CUIIndunRank::kClose);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunRank::kWindowId));
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunRankSub::kWindowId));
}

// ---- point mall ----

class IndunPointMall : public IndunListWindows {
protected:
    void SetUp() override {
        IndunListWindows::SetUp();
        ASSERT_FALSE(HasFailure());
        ui.AddWindow(new CUIIndunPointMall(&ui));
        ui.OpenWindow(CUIIndunPointMall::kWindowId, 0);
        ASSERT_TRUE(ui.IsWindowOpen(CUIIndunPointMall::kWindowId));
    }
    void Points(int64_t points) {
        SetDungeonPoints(points);
        ui.Update(0.0f);
    }
    // 0x251C answer, 73 bytes: u32 result; the 61-byte item record (type, id, 14 options of 3 bytes,
    // inventory, slot, stack, 8 more bytes); the new 64-bit balance.
    static std::vector<uint8_t> BuyAnswer(uint32_t code, uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot,
                                          int64_t points) {
        kit::LeBytes b;
        b.U32(code).U32(type).U32(id).Zeros(42).U8(inventory).U8(slot).U8(1).Zeros(8).I64(points);
        return kit::BodyOf(b);
    }
};

using Mall = CUIIndunPointMall;

TEST_F(IndunPointMall, TabsPageTheirGoods) {
    auto& w = W<Mall>();
    EXPECT_EQ(Text(w, Mall::kPageText), "1 / 2");
    EXPECT_EQ(Text(w, Mall::kFirstName), "Goods0");
    EXPECT_EQ(Caption(w, Mall::kFirstTab + 3), "");
    // The tabs past the mall's three are not drawn.
    EXPECT_TRUE(w.GetControl(Mall::kFirstTab + 2)->IsVisible());
    EXPECT_FALSE(w.GetControl(Mall::kFirstTab + 3)->IsVisible());
    Click(w, Mall::kNextPage);
    EXPECT_EQ(Text(w, Mall::kPageText), "2 / 2");
    Click(w, Mall::kNextPage);
    EXPECT_EQ(Text(w, Mall::kPageText), "2 / 2");
    Click(w, Mall::kFirstTab + 1);
    EXPECT_EQ(Text(w, Mall::kPageText), "1 / 3");
    Click(w, Mall::kNextPage);
    Click(w, Mall::kNextPage);
    EXPECT_EQ(Text(w, Mall::kPageText), "3 / 3");
    EXPECT_EQ(Text(w, Mall::kFirstName), "Goods2");
    EXPECT_EQ(Text(w, Mall::kFirstName + 1), "");
    Click(w, Mall::kFirstTab + 2);
    EXPECT_EQ(Text(w, Mall::kPageText), "");
    EXPECT_EQ(Text(w, Mall::kFirstName), "");
}

std::string DialogText(const CUIChildDlg* dialog) {
    std::string text;
    if (dialog)
        for (const ChildDlgLine& line : dialog->lines) text += line.text;
    return text;
}

// The price shown is the unit price times the count; Buy compares the points with one unit: one
// point less posts 19408, exactly the unit price buys one (18 bytes, sent once until the answer).
TEST_F(IndunPointMall, BuyChecksOneUnitAndSendsOnce) {
    auto& w = W<Mall>();
    Click(w, Mall::kBuy);
    EXPECT_EQ(DialogText(w.GetResultDialog()), "T19403");  // nothing chosen
    w.OnBuyResult(56, QR_ITEM{}, 0);
    w.GetResultDialog()->result = 1;
    ui.Update(0.0f);

    NuvorItem* goods = w.GoodsAt(0);
    ASSERT_NE(goods, nullptr);
    goods->SetAttribute(IAT_CUR_STACK, 5);
    w.SelectGoods(0);
    EXPECT_EQ(Text(w, Mall::kPriceText), "1,500");
    EXPECT_EQ(w.GetPrice(), 1500);

    Points(299);
    Sent(0);
    w.Buy();
    EXPECT_EQ(DialogText(w.GetResultDialog()), "T19408");
    EXPECT_TRUE(Sent(0).empty());

    Points(300);
    w.Buy();
    w.Buy();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x251C);
    const uint32_t id = goods->GetId().id;
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Zeros(8).U32(kGoods).U32(id).U8(149).U8(1)));
    EXPECT_TRUE(locker.IsLocked(0x251C));
    EXPECT_TRUE(Sent(0).empty());

    // A silent refusal changes nothing visible and frees the next purchase.
    chat.lines.clear();
    ASSERT_EQ(kit::DispatchBody(core, 0x251C, BuyAnswer(56, 0, 0, 0, 0, 0)), 0);
    EXPECT_FALSE(locker.IsLocked(0x251C));
    EXPECT_FALSE(w.IsPending());
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_EQ(Text(w, Mall::kPriceText), "1,500");
    EXPECT_EQ(Text(w, Mall::kPointsText), "300");
}

// Code 0 places the bought item, names it with 70513 and shows the new balance.
TEST_F(IndunPointMall, ABoughtItemArrives) {
    auto& w = W<Mall>();
    Points(5000);
    w.SelectGoods(1);
    w.Buy();
    ASSERT_EQ(Sent(1).size(), 1u);
    ASSERT_EQ(kit::DispatchBody(core, 0x251C, BuyAnswer(0, kGoods + 1, 0x4444, 1, 6, 4690)), 0);
    EXPECT_EQ(DialogText(w.GetResultDialog()), "Goods1T70513");
    EXPECT_EQ(Text(w, Mall::kPointsText), "4,690");
    EXPECT_EQ(Text(w, Mall::kPriceText), "");
    NuvorItem* bought = slots->GetItem(1, 6);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->GetId().type, kGoods + 1);
    EXPECT_EQ(bought->GetId().id, 0x4444u);
}

}  // namespace indun_list_test
