// The battlefield's selection (528), entrance (529), status (530), result (531) and mall (532)
// windows on the game's own layouts: clicks go through the controls, requests are read back from the
// game-server double, answers go in through the registered handlers with hand-written bodies.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorEntrance.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorMall.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorResult.h"
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorStatus.h"
#include "Interface3/PvpDungeon/UIPVPSelection.h"
#include "Network/Disposer.h"
#include "Network/HonorRewardMessages.h"
#include "Network/ProtocolData.h"
#include "Network/WorldStateMessages.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServiceCode.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/ItemTableSchemas.h"
#include "tables/PvPArenaData.h"
#include "tables/WorldTableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// The goods take the twelve ids from 4061 to 4072, so "kFirstGoods + i" names Goods i throughout;
// the currency sits just below them at 4060.
constexpr uint32_t kCurrency = 4060, kFirstGoods = 4061;

// Copying by iterators keeps zero bytes, which a copy through a C string would cut at the first
// one.
Bytes Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return Bytes(s.begin(), s.end());
}

// One 96-byte itemtrademall record from its byte table: MallID 0, ItemID 4, Category 8, Group 9
// (51 bytes), AttributeType 60, Price 64 (i64), AttributeType2 72, Price2 80 (i64), RandomOption 88.
std::string MallRecord(int32_t mall, uint32_t item, uint8_t category) {
    // The price written here is 999 in both price fields, while the purchase test expects 12 for
    // Goods2. That 12 is the item script's AttributeValue0 (10 + 2), so a window that showed the
    // row's price instead would fail there. Offsets 76 to 79 are skipped by the jump to 80.
    kit::LeBytes b(96);
    b.At(0).I32(mall).U32(item).U8(category).Text("group", 51).At(60).I32(0).I64(999).I32(0).At(80).I64(999);
    return b.Str();
}

// The 60-byte schedule: active 0, weekday 4, start 8, entry 12, battle 20, result 24, warnings 28/32.
Bytes Schedule(int weekday, int start, int entry, int battle, int result) {
    // The four leading values fill offsets 0 to 15. The jump to 20 passes over offset 16, which
    // like the warnings at 28 and 32 gets no value here.
    kit::LeBytes b(60);
    b.At(0).I32(1).I32(weekday).I32(start).I32(entry).At(20).I32(battle).I32(result);
    return Vec(b);
}

// Sets up one player with a bag, the item tables, a mall file and a connection to the server
// double. A test drives a window through Click, reads its boxes with Box, looks at outgoing frames
// with Sent or SentNow, and feeds answers to the same core that sends the requests. ServiceCode,
// g_pPlayerEntity and PvPBattlefieldState are shared by the whole process, so TearDown puts them
// back for the next test.
class BattlefieldWindows : public ::testing::Test {
protected:
    // The order matters: layouts and tables go to disk before the item manager is built on that
    // folder, and the handlers are registered before the link to the double is made.
    void SetUp() override {
        savedService = ServiceCode;
        ServiceCode = 0;
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::WriteRequiredItemData(root);
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        // The kind 223 is what makes this item count as currency in the mall. Its MaxStack of 100
        // leaves room for the stacks of 12 and 30 used below.
        kit::AddItemRecord(etcRows, etc, int(kCurrency), "Medal", 223).Set("MaxStack", 100);
        // AttributeValue0 is the price, so Goods0 costs 10, Goods2 costs 12 and Goods3 costs 13.
        // The different prices let a test choose one that the player can just afford and one that
        // is a single coin too dear.
        for (uint32_t i = 0; i < 12; ++i)
            kit::AddItemRecord(etcRows, etc, int(kFirstGoods + i), "Goods" + std::to_string(i), 73)
                .Set("MaxStack", 20)
                .Set("AttributeType0", 158)
                .Set("AttributeValue0", 10 + int(i));
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        WriteMall(10, 1);
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // Each text holds its own number, so an expected chat line such as "T1950019/6" says
        // directly which text was posted.
        for (int n : {1950010, 1950011, 1950012, 1950019, 1600021}) texts.AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);

        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterWorldStateProtocols(core);
        RegisterHonorRewardProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        PvPBattlefieldState::Clear();
    }
    void TearDown() override {
        // The scene has to let go of the player here, because the unique_ptr deletes it as soon as
        // the fixture's members are destroyed.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
        ServiceCode = savedService;
        PvPBattlefieldState::Clear();
    }
    // Mall 6: category 1 holds goods goods, category 11 one, category 2 one with a row of mall 5
    // between; a row without an item script is passed over.
    void WriteMall(int goods, int firstCategory) {
        // The category 11 row stands first in the file, so a window that merely took the first
        // category it met would start on the wrong one.
        std::string file = MallRecord(6, kFirstGoods + 11, 11);
        for (int i = 0; i < goods; ++i) {
            // Both stray rows have categories used nowhere else in this file, 4 for mall 5 and 5
            // for the item without a script. If either row were taken in, key 4 or 5 would turn up
            // beside the expected {1, 2}.
            if (i == 3) file += MallRecord(5, kFirstGoods, 4) + MallRecord(6, 0x777777, 5);
            file += MallRecord(6, kFirstGoods + uint32_t(i), uint8_t(firstCategory));
        }
        file += MallRecord(6, kFirstGoods + 10, 2);
        root.WriteFile("data/itemtrademall.bin", file);
    }
    template <typename W>
    W* Make() {
        // The manager receives the raw pointer. A test that takes a window out again with
        // RemoveWindow deletes it itself, as the entrance test does.
        auto* w = new W(&ui);
        ui.AddWindow(w);
        return w;
    }
    // Without a place the item goes to the first one FindEmptyBagSlot reports; with a place it
    // goes exactly there, which the purchase test needs to check that the bought item lands at
    // 1/3.
    NuvorItem* Give(uint32_t type, uint32_t id, int stack, int inven = -1, int slot = -1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        if (inven < 0) EXPECT_TRUE(slots->FindEmptyBagSlot(inven, slot));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    bool Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        // A missing control also answers false, so a test that expects false needs a second check,
        // such as the box texts in the paging test.
        if (!c) return false;
        // The window handlers take no coordinates and go by the cursor, so it is moved first, two
        // pixels inside the control's corner. The result is that of the release; the press's own
        // answer is dropped.
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    std::string Box(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "<none>";
    }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    // Returns what the double has received since the last ClearReceived, not just the new frames.
    // The outcome of the wait is not passed on, so the caller checks the size.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    // For tests that expect no frame, or no second one: there is nothing to wait for, so a fixed
    // 100 ms gives a wrongly sent frame time to arrive.
    std::vector<kit::GameServerDouble::Frame> SentNow() {
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return server.Received();
    }
    // An active schedule with the phase the entrance asks about.
    void SetPhase(int phase) {
        // The phase is set after the schedule, so the requested phase is in force whatever the
        // schedule message did to it.
        PvPBattlefieldState::OnSchedule(Schedule(1, 2000, 300, 600, 60).data());
        PvPBattlefieldState::SetPhase(phase);
    }

    int savedService = 0;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    NuvorSystemClass system;
    CTextMgr texts{"/nonexistent-battlefield-texts"};
    // Held by pointer because it can be built only after SetUp has written the tables. It is
    // declared before the windows and the player, and members are destroyed in reverse order, so
    // it outlives both.
    std::unique_ptr<NuvorItemManager> items;
    kit::EntityWorld world;
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    // Borrowed from the player, and valid only as long as the player is.
    NuvorItemSlotManager* slots = nullptr;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

// The chooser closes itself and opens the entrance (or the mall) unless it is open already.
TEST_F(BattlefieldWindows, TheSelectionOpensTheEntranceOrTheMall) {
    auto* select = Make<CUIPVPSelection>();
    Make<CUIPVPBattlefieldForHonorEntrance>();
    Make<CUIPVPBattlefieldForHonorMall>();
    ui.OpenWindow(528, 0);
    ASSERT_TRUE(Click(*select, CUIPVPSelection::kEntranceButton));
    EXPECT_FALSE(ui.IsWindowOpen(528));
    EXPECT_TRUE(ui.IsWindowOpen(529));
    ui.OpenWindow(528, 0);
    ASSERT_TRUE(Click(*select, CUIPVPSelection::kEntranceButton));
    EXPECT_TRUE(ui.IsWindowOpen(529));  // not toggled closed again
    ui.OpenWindow(528, 0);
    ASSERT_TRUE(Click(*select, CUIPVPSelection::kMallButton));
    EXPECT_TRUE(ui.IsWindowOpen(532));
    EXPECT_FALSE(ui.IsWindowOpen(528));
}

// Without page texts the window has 0 pages, and the page buttons must leave both boxes as the
// layout file gave them. With texts, stepping past either end wraps round.
TEST_F(BattlefieldWindows, EntrancePagesWrapAndStayAsLaidOutWithoutTexts) {
    auto* entrance = Make<CUIPVPBattlefieldForHonorEntrance>();
    const std::string laidOut8 = Box(*entrance, 8), laidOut9 = Box(*entrance, 9);
    ui.OpenWindow(529, 0);
    EXPECT_EQ(entrance->GetPageCount(), 0);
    Click(*entrance, CUIPVPBattlefieldForHonorEntrance::kNextPage);
    EXPECT_EQ(Box(*entrance, 8), laidOut8);
    EXPECT_EQ(Box(*entrance, 9), laidOut9);
    ui.CloseWindow(529);

    auto* paged = new CUIPVPBattlefieldForHonorEntrance(&ui);
    // The old window leaves the manager before it is deleted, so the manager keeps no dead pointer
    // and number 529 is free for the new one.
    ui.RemoveWindow(entrance);
    delete entrance;
    ui.AddWindow(paged);
    // These records are 1951002 to 1951004, added after the window was built but before it opens,
    // so a page run gathered in the constructor would miss them. 1951005 is absent, which ends the
    // run at 3 pages although 1951006 exists.
    for (int i = 0; i < 3; ++i) texts.AddTextRecord(1951002 + i, "Page " + std::to_string(i), "", "", 0.0f);
    texts.AddTextRecord(1951006, "not in the run", "", "", 0.0f);
    ui.OpenWindow(529, 0);
    EXPECT_EQ(paged->GetPageCount(), 3);
    EXPECT_EQ(Box(*paged, 8), "Page 0");
    EXPECT_EQ(Box(*paged, 9), "1 / 3");
    // The steps build on each other from page 1 of 3: previous wraps to 3, next wraps back to 1,
    // then last and first jump. Reordering them changes the expected texts.
    struct Step {
        int button;
        std::string text, number;
    } steps[] = {
        {CUIPVPBattlefieldForHonorEntrance::kPreviousPage, "Page 2", "3 / 3"},
        {CUIPVPBattlefieldForHonorEntrance::kNextPage, "Page 0", "1 / 3"},
        {CUIPVPBattlefieldForHonorEntrance::kLastPage, "Page 2", "3 / 3"},
        {CUIPVPBattlefieldForHonorEntrance::kFirstPage, "Page 0", "1 / 3"},
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(Click(*paged, s.button));  // a page button alone leaves the answer false
        EXPECT_EQ(Box(*paged, 8), s.text) << s.button;
        EXPECT_EQ(Box(*paged, 9), s.number) << s.button;
    }
}

// Enter asks once until the answer; outside the entry phase it posts 1950019 and sends nothing.
TEST_F(BattlefieldWindows, EnterSendsOneRequestOnlyWhileTheGatesAreOpen) {
    auto* entrance = Make<CUIPVPBattlefieldForHonorEntrance>();
    ui.OpenWindow(529, 0);
    // The refused click must not leave a request pending, or the first click in the preparation
    // phase below would send nothing.
    SetPhase(PvPBattlefieldState::kCallUp);
    EXPECT_TRUE(Click(*entrance, CUIPVPBattlefieldForHonorEntrance::kEnter));
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"T1950019/6"}));
    EXPECT_TRUE(SentNow().empty());

    SetPhase(PvPBattlefieldState::kPreparation);
    Click(*entrance, CUIPVPBattlefieldForHonorEntrance::kEnter);
    Click(*entrance, CUIPVPBattlefieldForHonorEntrance::kEnter);
    // SentNow and not Sent(1): the latter could return as soon as the first frame arrived and miss
    // a second one from the double click.
    auto frames = SentNow();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2801);
    EXPECT_EQ(frames[0].body, Bytes(10, 0));
    server.ClearReceived();
    // A refusal frees the button.
    ASSERT_EQ(kit::DispatchBody(core, 0x2801, {2, 0}), 0);
    EXPECT_FALSE(entrance->IsRequestPending());
    Click(*entrance, CUIPVPBattlefieldForHonorEntrance::kEnter);
    EXPECT_EQ(Sent(1).size(), 1u);
}

// Per byte: 0 hides both marks, 1 shows the first, 2 the second, anything else leaves them.
TEST_F(BattlefieldWindows, AvailabilityShowsOnlyTheNamedMark) {
    // The six marks are two rows of three: byte i governs 11 + i (first mark) and 14 + i (second).
    // {1, 2, 7} therefore shows 11 and 15 and leaves 13 and 16 hidden.
    auto* entrance = Make<CUIPVPBattlefieldForHonorEntrance>();
    for (int i = 11; i <= 16; ++i) EXPECT_FALSE(entrance->GetControl(i)->IsVisible());
    ASSERT_EQ(kit::DispatchBody(core, 0x280C, {1, 2, 7}), 0);
    const bool shown[6] = {true, false, false, false, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entrance->GetControl(11 + i)->IsVisible(), shown[i]) << 11 + i;
    ASSERT_EQ(kit::DispatchBody(core, 0x280C, {2, 0, 7}), 0);
    // Values 1 and 2 only show their mark and do not hide the other one. Byte 0 goes from 1 to 2,
    // so 14 appears and 11 stays, while the 0 in byte 1 hides 15 again.
    const bool next[6] = {true, false, false, true, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entrance->GetControl(11 + i)->IsVisible(), next[i]) << 11 + i;
}

// The score message fills the status window's boxes: four counters, the name, the fifth counter.
TEST_F(BattlefieldWindows, StatusShowsTheScoreAndTheOwnTeamsMark) {
    auto* status = Make<CUIPVPBattlefieldForHonorStatus>();
    kit::LeBytes b(45);
    // The counters fill offsets 0 to 15, the name 16 to 36 and the fifth counter starts at 37. The
    // -7 checks that the counter is read and printed as signed.
    b.At(0).I32(3).I32(4).I32(5).I32(6).Text("Leader", 21).I32(-7);
    ASSERT_EQ(kit::DispatchBody(core, 0x2802, Vec(b)), 0);
    const char* expected[] = {"3", "4", "5", "6", "Leader", "-7"};
    const int boxes[] = {2, 3, 4, 5, 8, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Box(*status, boxes[i]), expected[i]) << boxes[i];
    // The third and fourth counters are also kept in the shared battlefield state, not just
    // printed in the window.
    EXPECT_EQ(PvPBattlefieldState::s_playerKills, 5);
    EXPECT_EQ(PvPBattlefieldState::s_monsterKills, 6);
    status->SetRemainTime(42);
    EXPECT_EQ(Box(*status, 1), "42");

    // Only the own team's mark is drawn, never both.
    for (int team : {0, 1, 2}) {
        // Team 0 draws neither mark, team 1 draws control 6 and team 2 control 7. Control 1 is
        // checked too, as the rule must not hide other controls.
        PvPBattlefieldState::s_team = team;
        EXPECT_EQ(status->DrawsControl(6), team == 1) << team;
        EXPECT_EQ(status->DrawsControl(7), team == 2) << team;
        EXPECT_TRUE(status->DrawsControl(1));
    }
}

// Winner texts by the winner byte (anything else: 1950012); the shown values at 1, 5, 17, 21; the
// reward items and their counts from the reward record of offset 9.
TEST_F(BattlefieldWindows, ResultShowsTheRecordAndClaimsWhenTheBagHasRoom) {
    kit::RecordFileBuilder options(PvPArenaOptionTableLayout()), rewards(PvPArenaRewardTableLayout()),
        zones(PvPArenaZoneTableLayout()), skills(PvPArenaSkillTableLayout()),
        schedules(PvPArenaSchedulePowerTableLayout()), monsters(PvPArenaMonsterInfoTableLayout());
    // RewardItem2 is left empty on purpose. The window must skip the gap, so the currency of place
    // 3 becomes reward 1 and the count is 2.
    rewards.Add().Set("ID", 44).Set("RewardItem1", int(kFirstGoods)).Set("ItemCnt1", 3).Set("RewardItem3", int(kCurrency))
        .Set("ItemCnt3", 1);
    options.WriteTo(root, "data/o.bin");
    rewards.WriteTo(root, "data/r.bin");
    zones.WriteTo(root, "data/z.bin");
    skills.WriteTo(root, "data/s.bin");
    schedules.WriteTo(root, "data/p.bin");
    monsters.WriteTo(root, "data/m.bin");
    // The window is not handed this table, yet finds reward 44 through it, so it stays alive to
    // the end of the test.
    CPvPArenaData arena;
    ASSERT_TRUE(arena.Load(root.Path(), "\\data\\o.bin", "\\data\\r.bin", "\\data\\z.bin", "\\data\\s.bin",
                           "\\data\\p.bin", "\\data\\m.bin"));

    auto* result = Make<CUIPVPBattlefieldForHonorResult>();
    // After the winner byte the six values stand at 1, 5, 9, 13, 17 and 21, which gives 25 bytes.
    // The reward id at 9 selects the record; the 14 at offset 13 has no box checked below.
    const auto record = [](uint8_t winner, int32_t reward) {
        kit::LeBytes b(25);
        b.At(0).U8(winner).I32(11).I32(12).I32(reward).I32(14).I32(15).I32(16);
        return Vec(b);
    };
    struct Case {
        uint8_t winner;
        const char* text;
    } cases[] = {{0, "T1950012"}, {1, "T1950010"}, {2, "T1950011"}, {7, "T1950012"}};
    for (const Case& c : cases) {
        result->SetResult(record(c.winner, 0).data());
        EXPECT_EQ(Box(*result, 1), c.text) << int(c.winner);
    }
    EXPECT_EQ(Box(*result, 2), "11");
    EXPECT_EQ(Box(*result, 3), "12");
    EXPECT_EQ(Box(*result, 10), "15");
    EXPECT_EQ(Box(*result, 11), "16");
    EXPECT_EQ(result->GetRewardCount(), 0);
    // Reward id 0 gives no items, yet the claim is still open.
    EXPECT_TRUE(result->IsRewardPending());

    result->SetResult(record(1, 44).data());
    ASSERT_EQ(result->GetRewardCount(), 2);
    EXPECT_EQ(result->GetReward(0)->GetId().type, kFirstGoods);
    EXPECT_EQ(result->GetReward(0)->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(result->GetReward(1)->GetId().type, kCurrency);

    // A bag with one free place refuses the claim of two items; with two it claims (0x2803, one byte
    // 0) and the window closes.
    ui.OpenWindow(531, 0);
    int inven = 0, slot = 0;
    NuvorItem* filler = nullptr;
    // Fills the bag until one place is free, with a new id for each item. The filler is Goods1,
    // which is not among the rewards, and the last one placed is kept so that deleting it frees
    // the second place.
    for (uint32_t id = 0x100; slots->CountEmptyBagSlots() > 1 && slots->FindEmptyBagSlot(inven, slot); ++id)
        filler = Give(kFirstGoods + 1, id, 1, inven, slot);
    ASSERT_NE(filler, nullptr);
    ASSERT_TRUE(Click(*result, CUIPVPBattlefieldForHonorResult::kClaim));
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"T1600021/6"}));
    EXPECT_TRUE(SentNow().empty());
    slots->DeleteSlotItem(filler, 0, "test", "test");
    ASSERT_TRUE(Click(*result, CUIPVPBattlefieldForHonorResult::kClaim));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2803);
    EXPECT_EQ(frames[0].body, Bytes{0});
    // The check comes after an update, so the close may be carried out by the manager and need not
    // happen inside the click.
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(531));
    EXPECT_EQ(result->GetRewardCount(), 0);  // closing deletes the reward items
}

// Ten goods fill one page, eleven make two with one row on the second; rows of other malls, without
// a script and of category 11 stay out.
TEST_F(BattlefieldWindows, MallPagesFollowTheGoodsOfItsCategory) {
    for (int goods : {10, 11}) {
        // The file is rewritten before the window is built, because the window's goods come from
        // what is on disk at that moment.
        WriteMall(goods, 1);
        CUIPVPBattlefieldForHonorMall mall(&ui);
        EXPECT_EQ(mall.CategoryKeys(), (std::vector<int>{1, 2}));
        ASSERT_NE(mall.GoodsOf(1), nullptr);
        EXPECT_EQ(int(mall.GoodsOf(1)->size()), goods);
        mall.Activate();
        EXPECT_EQ(mall.GetSelectedCategory(), 1);
        EXPECT_EQ(Box(mall, 7), goods == 10 ? "1 / 1" : "1 / 2");
        EXPECT_EQ(Box(mall, 40), "Goods0");
        // Pages are counted from 0 inside and from 1 in the box. With ten goods there is no second
        // page, so the page stays 0.
        mall.ChangeItemPage(1);
        if (goods == 10) {
            EXPECT_EQ(mall.GetItemPage(), 0);
            continue;
        }
        EXPECT_EQ(Box(mall, 7), "2 / 2");
        EXPECT_EQ(Box(mall, 40), "Goods10");
        EXPECT_TRUE(mall.GetControl(30)->IsEnabled());
        // Eleven goods less ten on page 1 leave one row, so rows 1 to 9 must be both disabled and
        // blank, with nothing left over from the first page.
        for (int row = 1; row < 10; ++row) {
            EXPECT_FALSE(mall.GetControl(30 + row)->IsEnabled()) << row;
            EXPECT_EQ(Box(mall, 40 + row), "") << row;
        }
    }
}

TEST_F(BattlefieldWindows, ServiceCodeSevenShowsOnlyTheEventCategory) {
    struct Case {
        int service;
        std::vector<int> keys;
        std::string firstCaption;
    } cases[] = {{7, {11}, "Event"}, {12, {}, ""}, {0, {1, 2}, "Items"}};
    // Category 3 occurs only in this second file, so key 3 for service code 12 shows that the file
    // was read, and the absence of 11 there shows that the event row is still kept out.
    root.WriteFile("data/itemtrademall_a.bin", MallRecord(6, kFirstGoods, 3) + MallRecord(6, kFirstGoods, 11));
    cases[1].keys = {3};
    for (const Case& c : cases) {
        ServiceCode = c.service;
        CUIPVPBattlefieldForHonorMall mall(&ui);
        EXPECT_EQ(mall.CategoryKeys(), c.keys) << c.service;
        // The caption is a text box nested as child 3 of the category button, so Box cannot reach
        // it.
        auto* caption = dynamic_cast<CUIControlTextBox*>(mall.GetControl(10)->GetChild(3));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetText(), c.firstCaption) << c.service;
    }
}

// The buy sends the preview item's identity and the quantity 1 (9 bytes) once the currency (items of
// kind 223) covers the price; a second buy waits for the answer.
TEST_F(BattlefieldWindows, MallBuysWithTheCurrencyAndPlacesTheAnswer) {
    auto* mall = Make<CUIPVPBattlefieldForHonorMall>();
    Give(kCurrency, 0x71, 12, 1, 3);
    ui.OpenWindow(532, 0);
    EXPECT_EQ(Box(*mall, 9), "12");
    Click(*mall, 32);  // Goods2: price 12
    EXPECT_EQ(Box(*mall, 8), "12");
    Click(*mall, 33);  // Goods3: price 13, more than the currency
    Click(*mall, 2);
    EXPECT_TRUE(SentNow().empty());
    // Price and currency are both 12, so this is the lowest amount that may buy. The second click
    // on control 2 must be held back until the answer.
    Click(*mall, 32);
    Click(*mall, 2);
    Click(*mall, 2);
    const auto frames = SentNow();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x280A);
    // 0xDF 0x0F is 0x0FDF, or 4063, which is Goods2. The preview item has id 0, and the last byte
    // is the quantity.
    EXPECT_EQ(frames[0].body, (Bytes{0xDF, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_TRUE(mall->IsRequestPending());
    server.ClearReceived();

    // The used-up currency stack leaves its place first: the bought item takes that very place.
    kit::QrItemBytes bought;
    bought.type = kFirstGoods + 2, bought.id = 0x90, bought.inventory = 1, bought.slot = 3, bought.stack = 1;
    kit::LeBytes answer(76);
    // Result at 0, the item record from 4, then at 65 the currency stack's type and id, its place
    // 1/3 and its remaining count. The count of 0 is what removes the stack.
    answer.At(0).I32(0).Bytes(bought.Bytes()).U32(kCurrency).U32(0x71).U8(1).U8(3).U8(0);
    ASSERT_EQ(kit::DispatchBody(core, 0x280A, Vec(answer)), 0);
    NuvorItem* placed = slots->GetItem(1, 3);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetId(), NuvorID2(kFirstGoods + 2, 0x90));
    EXPECT_EQ(Box(*mall, 9), "0");
    EXPECT_FALSE(mall->IsRequestPending());

    // A refusal changes no item and frees the button.
    Give(kCurrency, 0x72, 30, 1, 4);
    // Give puts the stack straight into the bag, so the window has to be told to count again.
    // Goods2 is still selected, and 30 covers its price.
    mall->UpdateCurrency();
    Click(*mall, 2);
    ASSERT_EQ(Sent(1).size(), 1u);
    kit::LeBytes refused(76);
    // The remaining count of 0 would delete the stack if the window applied it, so the item still
    // being there shows that result 5 stops the handling before that.
    refused.At(0).I32(5).At(65).U32(kCurrency).U32(0x72).U8(1).U8(4).U8(0);
    ASSERT_EQ(kit::DispatchBody(core, 0x280A, Vec(refused)), 0);
    EXPECT_NE(slots->GetItem(1, 4), nullptr);
    EXPECT_EQ(Box(*mall, 9), "30");
    EXPECT_FALSE(mall->IsRequestPending());
}

}  // namespace
