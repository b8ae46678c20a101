#include "Network/ItemMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIFantasyItemExchange.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Network/Disposer.h"
#include "app/state/ContentsManager.h"
#include "item/EquipManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/ProtocolDispatch.h"
#include "support/UiKit.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

class ItemMessages : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterItemProtocols(core);
        player = std::make_unique<CPlayer>();
        player->name = "Me";
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        potion.attributes.Set(IAT_ITEM_TYPE, 24);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player.reset();
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    NuvorItem* Give(uint32_t id, int inven, int slot, int stack) {
        NuvorItem* item = new NuvorItem(NuvorID2(0x280001, id), &potion);
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }

    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{1064, 3306};
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    CWeaponScript potion;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
};

TEST_F(ItemMessages, AmmunitionCountsAndAUsedUpItemWithoutAReplacement) {
    potion.displayName = "Arrow";
    NuvorItem* arrows = Give(5, 1, 0, 10);
    player->SetAidItem(5, 7);
    EXPECT_EQ(arrows->GetAttribute(IAT_CUR_STACK), 7);
    player->SetAidItem(6, 0);  // no such item: nothing
    EXPECT_TRUE(window.lines.empty());

    TargetSelectClass* select = player->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    EntityObjectClass* monster = kit::EntityBuilder(4, 1, 9).Insert(world.Scene());
    select->SetAttackTarget(monster);
    select->SetPendingTarget(monster->key);
    ASSERT_TRUE(select->IsAttacking());
    player->SetAidItem(5, 0);
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0].text, "ArrowT3306");
    EXPECT_EQ(window.lines[0].type, 12);
    EXPECT_EQ(slots->FindItemByItemId(5), nullptr);
    EXPECT_FALSE(select->IsAttacking());
}

TEST_F(ItemMessages, AMoneyNoticeOfTheLowestAmountsIsTakenWhole) {
    // The ends of the 64-bit range as the change and as the purse: told as they are, no overflow.
    for (const int64_t change : {INT64_MIN, INT64_MAX, int64_t(-1)}) {
        player->GetStatus()->money = 50;
        EXPECT_EQ(Dispatch(0x1506, kit::MoneyNotice(5, change, INT64_MAX)), 0) << change;
        EXPECT_EQ(player->GetStatus()->money, INT64_MAX) << change;
    }
}

TEST_F(ItemMessages, EveryKindOfTheGroupIsRegistered) {
    int group = 0;
    for (const auto& [opcode, kind] : core.registry) {
        if ((opcode >> 8) == 0x15) ++group;
        // The side-container move is only sent (its answer is an arrival of its own).
        if (opcode != 0x1517) EXPECT_NE(kind->unpack, nullptr) << std::hex << opcode;
    }
    EXPECT_EQ(group, 25);
    ASSERT_NE(core.FindProtocol(0x1517), nullptr);
    EXPECT_NE(core.FindProtocol(0x1517)->pack, nullptr);
    // The transcendence mall's own packer.
    CProtocolData packet(64);
    TranscendenceMallBuyRequest request{-2, 3, 0x280001, 0x10203040};
    ASSERT_EQ(core.FindProtocol(0x151B)->pack(&packet, &request), 0);
    const std::string expected = kit::LeBytes().I32(-2).I32(3).U8(7).U32(0x280001).U32(0x10203040).U8(1).Str();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.data), size_t(packet.length)), expected);
}

TEST_F(ItemMessages, ShortAnswersFailAndEndThePendingRequest) {
    const struct {
        uint32_t opcode;
        size_t size;
    } answers[] = {{0x1501, 12}, {0x1502, 12}, {0x1503, 9},  {0x1504, 67}, {0x1505, 16}, {0x1506, 17},
                   {0x1507, 21}, {0x1508, 23}, {0x1509, 23}, {0x150A, 21}, {0x150B, 187}, {0x150C, 19},
                   {0x150D, 187}, {0x150E, 12}, {0x150F, 197}, {0x1510, 19}, {0x1511, 66}, {0x1512, 12},
                   {0x1513, 70}, {0x1514, 77}, {0x1515, 70}, {0x1516, 12}, {0x151A, 72}, {0x151B, 78}};
    kit::BugReportRecorder reports;
    for (const auto& answer : answers) {
        NuvorItem* item = Give(5, 1, 4, 3);
        slots->request.requestPending = 1;
        slots->request.opcode = answer.opcode;
        slots->request.itemId = 5;
        item->inUse = true;
        player->GetStatus()->money = 50;
        EXPECT_EQ(Dispatch(answer.opcode, std::vector<uint8_t>(answer.size - 1, 1)), 1) << std::hex << answer.opcode;
        EXPECT_EQ(slots->GetItem(1, 4), item) << std::hex << answer.opcode;
        EXPECT_EQ(item->GetAttribute(IAT_CUR_STACK), 3);
        EXPECT_EQ(player->GetStatus()->money, 50);
        EXPECT_EQ(slots->itemLock, 0);
        slots->Reset();
        slots->SetOwner(player.get());
    }
    // One report a kind: the two sale answers share their reader and its report, as do the two
    // purchase answers.
    EXPECT_EQ(reports.Reports().size(), std::size(answers) - 2);
}

TEST_F(ItemMessages, AnswersOutsideTheInventoriesPlaceNothing) {
    NuvorItem* item = Give(5, 1, 4, 3);
    kit::BugReportRecorder reports;
    // A split whose new item names a closed bag inventory.
    slots->request.requestPending = 1;
    slots->request.itemId = 5;
    EXPECT_EQ(Dispatch(0x1508, kit::SplitAnswer(0, {0x280001, 5, 1, 4, 2}, {0x280001, 6, 4, 200, 1})), 0);
    EXPECT_EQ(item->GetAttribute(IAT_CUR_STACK), 2);  // the server split: the source takes its answer
    EXPECT_EQ(slots->FindItemByItemId(6), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
    // An exchange answer naming items not where they lie swaps nothing.
    NuvorItem* other = Give(7, 1, 9, 1);
    contents.RegisterContent(24, 1, TAG_0_0_0_0, -1);
    EXPECT_EQ(Dispatch(0x150A, kit::SwapAnswer(0, {0x280001, 5, 1, 9}, {0x280001, 7, 1, 4})), 0);
    EXPECT_EQ(slots->GetItem(1, 4), item);
    EXPECT_EQ(slots->GetItem(1, 9), other);
    // A failed fantasy exchange: the placed item loses its mark and stays; the wait ends.
    auto* exchange = new CUIFantasyItemExchange();
    ui.AddWindow(exchange);
    exchange->placedItem = item;
    item->inUse = true;
    exchange->waitingAnswer = true;
    std::vector<uint8_t> answer(72, 0);
    answer[71] = 1;
    EXPECT_EQ(Dispatch(0x151A, answer), 0);
    EXPECT_FALSE(exchange->IsExchangeRequested());
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(exchange->placedItem, nullptr);
    EXPECT_EQ(slots->GetItem(1, 4), item);
}

}  // namespace

namespace {

class ItemMessagesWithQuickSlots : public ItemMessages {
protected:
    void SetUp() override {
        ItemMessages::SetUp();
        quick = new CUIQuickSlotMgr(&ui, 0, 0, 100, 40);
        ui.AddWindow(quick);
    }
    CUIQuickSlotMgr* quick = nullptr;
};

// A deleted item's quick slots go to another item of its type, or are emptied when it was the last;
// an equipped item's mesh comes off with it.
TEST_F(ItemMessagesWithQuickSlots, ADeletedItemLeavesTheQuickSlotsAndTheEquipmentMesh) {
    NuvorItem* first = Give(1, 1, 0, 1);
    Give(2, 1, 1, 1);
    auto* single = new NuvorItem(NuvorID2(0x280002, 3), &potion);
    ASSERT_TRUE(slots->SetItem(1, 2, single, nullptr));
    quick->SetSlotEntry(0, 0, 0x280001, 1);
    quick->SetSlotEntry(0, 1, 0x280002, 3);
    ASSERT_NE(quick->GetSlotIcon(0, 0), nullptr);
    ASSERT_NE(quick->GetSlotIcon(0, 1), nullptr);
    slots->DeleteSlotItem(first, __LINE__, __FILE__, "test");
    ASSERT_NE(quick->GetSlotIcon(0, 0), nullptr);
    EXPECT_EQ(quick->GetSlotIcon(0, 0)->GetKey1(), 2u);
    slots->DeleteSlotItem(single, __LINE__, __FILE__, "test");
    EXPECT_EQ(quick->GetSlotIcon(0, 1), nullptr);

    NuvorItem* worn = Give(4, 0, 5, 1);
    NuvorItem* shield = Give(5, 0, 6, 1);
    CEquipManager::ApplyEquipMesh(player.get(), nullptr, worn, nullptr, 5, false);
    CEquipManager::ApplyEquipMesh(player.get(), nullptr, shield, nullptr, 6, false);
    EXPECT_EQ(player->netState.shownMeshSlots, 0x60u);
    slots->DeleteSlotItem(worn, __LINE__, __FILE__, "test");
    EXPECT_EQ(player->netState.shownMeshSlots, 0x40u);
    slots->TakeOffEquipment(6);
    EXPECT_EQ(player->netState.shownMeshSlots, 0u);
    EXPECT_EQ(slots->GetItem(0, 6), nullptr);
}

// Equip answers end the pending request whatever their slot; the weapons drawn again or put away
// with content switch 228 are the equipment manager's (its own tests show them on an actor).
TEST_F(ItemMessages, EquipAnswersAreAcceptedForEverySlot) {
    Give(4, 0, 5, 1);
    auto answer = [](uint8_t result, uint8_t equipSlot) {
        std::vector<uint8_t> body(187, 0);
        body[0] = result;
        body[10] = equipSlot;
        return body;
    };
    EXPECT_EQ(Dispatch(RCM_ITEM_EQUIP, answer(0, 5)), 0);
    contents.RegisterContent(228, 1, TAG_0_0_0_0, -1);
    EXPECT_EQ(Dispatch(RCM_ITEM_EQUIP, answer(0, 31)), 0);
    EXPECT_EQ(Dispatch(RCM_ITEM_EQUIP, answer(12, 5)), 0);
    EXPECT_EQ(Dispatch(RCM_ITEM_UNEQUIP, answer(0, 5)), 0);
    EXPECT_EQ(slots->GetItem(0, 5) != nullptr, true);
}

// An exchange of a worn weapon goes out as both items' references and swaps them at once; a refusal
// swaps them back and leaves both free for the next request.
TEST_F(ItemMessages, AnEquipmentExchangeSwapsAtOnceAndARefusalSwapsBack) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    CWeaponScript sword;
    auto* worn = new NuvorItem(NuvorID2(0x280002, 31), &sword);
    auto* spare = new NuvorItem(NuvorID2(0x280003, 32), &sword);
    ASSERT_TRUE(slots->SetItem(0, 5, worn, nullptr));
    ASSERT_TRUE(slots->SetItem(1, 2, spare, nullptr));
    EXPECT_FALSE(slots->TryExchangeEquip(5, 0, 5));  // not from the equipment itself
    EXPECT_FALSE(slots->TryExchangeEquip(6, 1, 2));  // nothing worn there
    ASSERT_TRUE(slots->TryExchangeEquip(5, 1, 2));
    EXPECT_FALSE(slots->TryExchangeEquip(5, 1, 2));  // one request at a time
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x150F);
    const std::string sent = kit::LeBytes().U32(0x280003).U32(32).U8(1).U8(2).U32(0x280002).U32(31).U8(0).U8(5).Str();
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(sent.begin(), sent.end()));
    EXPECT_EQ(slots->GetItem(0, 5), spare);  // swapped before the answer
    EXPECT_EQ(slots->GetItem(1, 2), worn);

    std::vector<uint8_t> refused(197, 0);
    refused[0] = 3;
    EXPECT_EQ(Dispatch(RCM_ITEM_SWAP_EQUIP, refused), 0);
    EXPECT_EQ(slots->GetItem(0, 5), worn);
    EXPECT_EQ(slots->GetItem(1, 2), spare);
    EXPECT_FALSE(worn->inUse);
    EXPECT_FALSE(spare->inUse);
    ASSERT_TRUE(slots->TryExchangeEquip(5, 1, 2));
    EXPECT_EQ(Dispatch(RCM_ITEM_SWAP_EQUIP, std::vector<uint8_t>(197, 0)), 0);
    EXPECT_EQ(slots->GetItem(0, 5), spare);
    EXPECT_EQ(slots->GetItem(1, 2), worn);
}

}  // namespace
