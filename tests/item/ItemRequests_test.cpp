// The item requests of the local player's slot manager against the game-server double: request
// bodies byte for byte as the message table lays them out, and the answers the double sends back.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UISendMail.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "support/BugReportRecorder.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/ItemMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/PagedItemInven.h"
#include "EntityObject/MouseHandler.h"
#include "support/ClientLink.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/QuestFiles.h"
#include "support/ProtocolDispatch.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "Network/HonorRewardMessages.h"
#include "Network/QuestProgressMessages.h"
#include "support/TestKit.h"
#include "support/UiLayoutFile.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kPotion = 0x280010, kRequestSword = 0x280011, kPet = 0x280012, kBound = 0x280013, kCoupon = 0x280014;

std::vector<int> ItemErrorTexts() {
    std::vector<int> numbers = {1100019, 2314, 4001, 4006, 190002, 190003, 1064, 1065, 2335, 2337, 2340, 5024, 7643, 1501,
                                1900018, 1900022, 1900069, 12040, 70401, 7000083, 7000084, 1032, 1613, 3201, 2120, 2124, 4508, 4509, 6507, 1400019};
    for (int code : {2, 4, 7, 15, 27, 30, 69, 96, 161})
        if (NuvorItemManager::ItemErrorText(code) > 0) numbers.push_back(NuvorItemManager::ItemErrorText(code));
    return numbers;
}

class ItemRequests : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kRequestSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kPet), "Pet", 66);
        kit::AddItemRecord(weapons, layout, int(kBound), "Bound", 24);
        kit::AddItemRecord(weapons, layout, int(kCoupon), "Coupon", 40);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        player->name = "Me";
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        RegisterItemProtocols(core);
        RegisterGmCommandProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        ui.CloseAllWindows();  // the windows let go of the player's items while he still exists
        g_pPlayerEntity = nullptr;
        player.reset();
        ResetPerformanceTimer();
    }

    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // The frames the client sent since the last call.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_GE(frames.size(), count);
        return frames;
    }
    // Sends an answer and runs the client's network turns until done() holds.
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body, const std::function<bool()>& done) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 500 && !done(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << std::hex << opcode;
    }
    void AnswerPending(uint16_t opcode, const std::vector<uint8_t>& body) {
        Answer(opcode, body, [&] { return !slots->IsRequestPending(); });
    }
    std::string LastLine() const { return window.lines.empty() ? "" : window.lines.back().text; }
    static std::string ErrorText(int code) { return "T" + std::to_string(NuvorItemManager::ItemErrorText(code)); }
    void SetContent(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_0_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{ItemErrorTexts()};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

TEST_F(ItemRequests, RequestBodiesReachTheServerByteForByte) {
    NuvorItem* potion = Give(kPotion, 0x11223344, 1, 3, 5);
    NuvorItem* sword = Give(kRequestSword, 0x55667788, 1, 7);
    const NuvorID2 shop(0x50001, 0x99);

    ASSERT_TRUE(slots->TryMoveItem(1, 3, 1, 9));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1507);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x11223344).U8(1).U8(3).U8(1).U8(9)));
    slots->MoveItemResult(true);

    ASSERT_TRUE(slots->TrySplitItem(potion, 1, 9, 1, 10, 2));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1508);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x11223344).U8(1).U8(9).U8(2).U8(1).U8(10)));
    slots->SplitItemResult(false, {}, {});

    NuvorItem* other = Give(kPotion, 0x01020304, 1, 11, 1);
    ASSERT_TRUE(slots->TryMergeStack(potion, 1, 11, 4));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1509);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes()
                                   .U32(kPotion).U32(0x11223344).U8(1).U8(9)
                                   .U32(kPotion).U32(0x01020304).U8(1).U8(11)
                                   .U8(4)));
    slots->MergeStackResult(false, {}, {});

    ASSERT_TRUE(slots->TryExchangeItem(1, 9, 7));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150A);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x11223344).U8(1).U8(9)
                                   .U32(kRequestSword).U32(0x55667788).U8(1).U8(7)));
    slots->ExchangeItemResult(false);
    EXPECT_EQ(slots->GetItem(1, 9), potion);

    ASSERT_TRUE(slots->TryDropItem(other, 1, 11, 1));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1502);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x01020304).U8(1).U8(11).U8(1)));
    slots->DropItemResult(false, 0, 0, 0, 0, 0);

    ASSERT_TRUE(slots->TryEraseItem(other, 100, 11, 1));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1512);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x01020304).U8(100).U8(11).U8(1)));
    slots->DropItemResult(false, 0, 0, 0, 0, 0);

    ASSERT_TRUE(slots->TrySellItem(shop, sword, 1, 7, 1));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1501);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0x50001).U32(0x99).U32(kRequestSword).U32(0x55667788).U8(1).U8(1).U8(7)));
    slots->SellItemResult(false, 0, 0, 0, 0);

    // Not a non-player character's shop: no price check.
    player->GetStatus()->valueE = 1000;
    const NuvorID2 stall(0x30001, 0x42);
    ASSERT_TRUE(slots->RequestBuyItem(stall, 2, 17, kRequestSword, 3, true));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1513);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0x30001).U32(0x42).U32(kRequestSword).U32(0).U8(3).U8(2).U8(17).U8(1)));
    slots->ClearPendingRequest();

    SetContent(98, true);
    ASSERT_TRUE(slots->TrySellItem(shop, sword, 1, 7, 1));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1516);
    ASSERT_EQ(f[0].body.size(), 20u);
    slots->SellItemResult(false, 0, 0, 0, 0);
    ASSERT_TRUE(slots->RequestBuyItem(stall, 0, 1, kRequestSword, 1, false));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1515);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0x30001).U32(0x42).U32(kRequestSword).U32(0).U8(1).U8(0).U8(1).U8(0).U8(0)));
}

TEST_F(ItemRequests, ImmediateAndConfirmedMoves) {
    NuvorItem* potion = Give(kPotion, 7, 1, 3);
    // Target -1: code 4, nothing sent.
    EXPECT_FALSE(slots->TryMoveItem(1, 3, 1, -1));
    EXPECT_EQ(LastLine(), ErrorText(4));
    // Immediate: moved at once, an error answer puts it back with the code's text.
    ASSERT_TRUE(slots->TryMoveItem(1, 3, 1, 8));
    EXPECT_EQ(slots->GetItem(1, 8), potion);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    EXPECT_TRUE(potion->inUse);
    EXPECT_FALSE(slots->TryMoveItem(1, 8, 1, 9));  // pending: nothing, no text
    Sent(1);
    AnswerPending(0x1507, kit::MoveAnswer(15, 7, 1, 8));
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_EQ(potion->slot, 3);
    EXPECT_FALSE(potion->inUse);
    EXPECT_EQ(LastLine(), ErrorText(15));

    // Confirmed: nothing moves before the answer; an error leaves the item, unmarked and silent.
    SetContent(24, true);
    ASSERT_TRUE(slots->TryMoveItem(1, 3, 1, 8));
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_TRUE(potion->inUse);
    Sent(1);
    const size_t lines = window.lines.size();
    AnswerPending(0x1507, kit::MoveAnswer(15, 7, 1, 8));
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_FALSE(potion->inUse);
    EXPECT_EQ(window.lines.size(), lines);
    ASSERT_TRUE(slots->TryMoveItem(1, 3, 1, 8));
    Sent(1);
    AnswerPending(0x1507, kit::MoveAnswer(0, 7, 1, 8));
    EXPECT_EQ(slots->GetItem(1, 8), potion);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    // An answer naming a slot outside the inventory moves nothing.
    ASSERT_TRUE(slots->TryMoveItem(1, 8, 1, 9));
    Sent(1);
    AnswerPending(0x1507, kit::MoveAnswer(0, 7, 1, 200));
    EXPECT_EQ(slots->GetItem(1, 8), potion);
    // An item the containers moved without its own fields (as an immediate equip leaves it) leaves
    // the place it really holds: it is never in two places.
    slots->ClearSlot(1, 8);
    ASSERT_TRUE(slots->SetSlotItem(1, 12, potion));
    ASSERT_TRUE(slots->TryMoveItem(1, 12, 1, 20));
    Sent(1);
    AnswerPending(0x1507, kit::MoveAnswer(0, 7, 1, 21));
    EXPECT_EQ(slots->GetItem(1, 21), potion);
    EXPECT_EQ(slots->GetItem(1, 12), nullptr);
    EXPECT_EQ(slots->GetItem(1, 8), nullptr);
}

TEST_F(ItemRequests, UnansweredImmediateMoveIsUndoneAfterFortySeconds) {
    NuvorItem* potion = Give(kPotion, 7, 1, 3);
    kit::BugReportRecorder reports;
    ASSERT_TRUE(slots->TryMoveItem(1, 3, 1, 8));
    scripted.AdvanceMs(39000);
    slots->ExpireUnansweredMove();
    EXPECT_EQ(slots->GetItem(1, 8), potion);
    scripted.AdvanceMs(2000);
    slots->ExpireUnansweredMove();
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(potion->inUse);
    ASSERT_EQ(reports.Reports().size(), 1u);
}

TEST_F(ItemRequests, SplitMergeAndExchangeAnswers) {
    NuvorItem* potion = Give(kPotion, 7, 1, 3, 10);
    ASSERT_TRUE(slots->TrySplitItem(potion, 1, 3, 1, 4, 4));
    Sent(1);
    AnswerPending(0x1508, kit::SplitAnswer(0, {kPotion, 7, 1, 3, 6}, {kPotion, 8, 1, 4, 4}));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 6);
    EXPECT_FALSE(potion->inUse);
    NuvorItem* split = slots->GetItem(1, 4);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetId(), NuvorID2(kPotion, 8));
    EXPECT_EQ(split->GetAttribute(IAT_CUR_STACK), 4);

    // A new item named outside the inventories is not placed (reported); the request ends.
    ASSERT_TRUE(slots->TrySplitItem(potion, 1, 3, 1, 5, 1));
    Sent(1);
    {
        kit::BugReportRecorder reports;
        AnswerPending(0x1508, kit::SplitAnswer(0, {kPotion, 7, 1, 3, 5}, {kPotion, 12, 1, 200, 1}));
        EXPECT_EQ(slots->FindItemByItemId(12), nullptr);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].key, 401);
    }
    potion->SetCurStack(6, nullptr);

    // Merge with source stack 0: the source is taken out and deleted.
    ASSERT_TRUE(slots->TryMergeStack(split, 1, 3, 4));
    Sent(1);
    AnswerPending(0x1509, kit::SplitAnswer(0, {kPotion, 8, 1, 4, 0}, {kPotion, 7, 1, 3, 10}));
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    EXPECT_EQ(slots->FindItemByItemId(8), nullptr);
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 10);

    // An exchange whose answer fails swaps back; one that is not sent is undone at once.
    NuvorItem* sword = Give(kRequestSword, 9, 1, 5);
    ASSERT_TRUE(slots->TryExchangeItem(1, 3, 5));
    EXPECT_EQ(slots->GetItem(1, 5), potion);
    Sent(1);
    AnswerPending(0x150A, kit::SwapAnswer(12, {kPotion, 7, 1, 3}, {kRequestSword, 9, 1, 5}));
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_EQ(slots->GetItem(1, 5), sword);
    EXPECT_FALSE(potion->inUse || sword->inUse);
    core.ReplaceLink(0);  // no connection: nothing goes out
    EXPECT_FALSE(slots->TryExchangeItem(1, 3, 5));
    EXPECT_EQ(slots->GetItem(1, 3), potion);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(slots->TrySplitItem(potion, 1, 3, 1, 4, 1));
    EXPECT_FALSE(slots->TryMergeStack(potion, 1, 5, 1));
    EXPECT_FALSE(potion->inUse);
}

TEST_F(ItemRequests, DropEraseAndSell) {
    NuvorItem* pet = Give(kPet, 1, 1, 0);
    EXPECT_FALSE(slots->TryDropItem(pet, 1, 0, 1));
    EXPECT_EQ(LastLine(), "T5024");  // item-pet error 18
    NuvorItem* bound = Give(kBound, 2, 1, 1);
    bound->SetAttribute(IAT_DESCRIPTION, 14);
    EXPECT_FALSE(slots->TryDropItem(bound, 1, 1, 1));
    EXPECT_EQ(LastLine(), ErrorText(27));
    EXPECT_FALSE(slots->TryEraseItem(bound, 1, 1, 1));
    EXPECT_EQ(LastLine(), ErrorText(161));
    NuvorItem* worn = items->CreateItemFromID2(NuvorID2(kRequestSword, 3));
    ASSERT_TRUE(slots->SetItem(0, 5, worn, nullptr));
    EXPECT_FALSE(slots->TryEraseItem(worn, 0, 5, 1));
    EXPECT_EQ(LastLine(), ErrorText(69));
    EXPECT_FALSE(slots->IsRequestPending());

    NuvorItem* potion = Give(kPotion, 4, 1, 2, 5);
    ASSERT_TRUE(slots->TryDropItem(potion, 1, 2, 2));
    Sent(1);
    AnswerPending(0x1502, kit::BytesOf(kit::LeBytes(12).At(0).U8(0).U32(kPotion).U32(4).U8(1).U8(2).U8(3)));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_FALSE(potion->inUse);

    const NuvorID2 shop(0x50001, 0x99);
    player->GetStatus()->money = 10;
    ASSERT_TRUE(slots->TrySellItem(shop, potion, 1, 2, 1));
    Sent(1);
    AnswerPending(0x1501, kit::BytesOf(kit::LeBytes(12).At(0).U8(0).U8(1).U8(2).U8(3).U32(0x10).I32(1)));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(player->GetStatus()->money, 0x100000010LL);
    EXPECT_EQ(LastLine(), "PotionT4006");
    ASSERT_TRUE(slots->TrySellItem(shop, potion, 1, 2, 3));
    Sent(1);
    AnswerPending(0x1501, kit::BytesOf(kit::LeBytes(12).At(0).U8(0).U8(1).U8(2).U8(0).U32(77).I32(0)));
    EXPECT_EQ(slots->GetItem(1, 2), nullptr);
    EXPECT_EQ(player->GetStatus()->money, 77);
    // A short answer fails the message and ends the request.
    NuvorItem* sword = Give(kRequestSword, 5, 1, 6);
    ASSERT_TRUE(slots->TrySellItem(shop, sword, 1, 6, 1));
    Sent(1);
    kit::BugReportRecorder reports;
    AnswerPending(0x1501, {0, 1, 6});
    EXPECT_EQ(slots->GetItem(1, 6), sword);
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(player->GetStatus()->money, 77);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 601);
}

TEST_F(ItemRequests, BuyAndDiscountedBuy) {
    const NuvorID2 shop(0x50001, 0x77);
    ASSERT_NE(kit::EntityBuilder(5, 1, 0x77).Insert(world.Scene()), nullptr);
    player->GetStatus()->valueE = 100;

    const CItemScript* script = items->GetItemScriptManager()->Find(int(kRequestSword));
    const_cast<CItemScript*>(script)->attributes.Set(IAT_PRICE, 101);
    player->GetStatus()->money = 100;
    EXPECT_FALSE(slots->RequestBuyItem(shop, 0, 0, kRequestSword, 1, false));
    EXPECT_EQ(LastLine(), ErrorText(7));
    player->GetStatus()->money = 500;
    slots->totalWeight = 300;
    slots->UpdateWeight();  // an empty inventory weighs nothing again
    NuvorItem* heavy = Give(kPotion, 30, 1, 0, 1);
    heavy->SetAttribute(IAT_WEIGHT, 300);
    slots->UpdateWeight();
    EXPECT_FALSE(slots->RequestBuyItem(shop, 0, 0, kRequestSword, 1, false));
    EXPECT_EQ(LastLine(), ErrorText(15));
    heavy->SetAttribute(IAT_WEIGHT, 1);
    slots->UpdateWeight();
    EXPECT_EQ(core.GetLink(0)->tcpClient != nullptr, true);
    server.ClearReceived();

    ASSERT_TRUE(slots->RequestBuyItem(shop, 0, 0, kRequestSword, 1, false));
    Sent(1);
    kit::QrItemBytes bought;
    bought.type = kRequestSword;
    bought.id = 41;
    bought.inventory = 1;
    bought.slot = 9;
    bought.stack = 2;
    AnswerPending(0x1513, kit::BuyAnswer(0, bought, 399));
    EXPECT_EQ(player->GetStatus()->money, 399);
    NuvorItem* sword = slots->GetItem(1, 9);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(LastLine(), "SwordT4001");

    // A purchase onto the held stack raises it.
    ASSERT_TRUE(slots->RequestBuyItem(shop, 0, 0, kRequestSword, 1, false));
    Sent(1);
    bought.stack = 3;
    AnswerPending(0x1513, kit::BuyAnswer(0, bought, 298));
    EXPECT_EQ(sword->GetAttribute(IAT_CUR_STACK), 3);

    // The coupon goes first: its slot takes the bought item.
    NuvorItem* coupon = Give(kCoupon, 60, 1, 20);
    (void)coupon;
    kit::QrItemBytes discounted;
    discounted.type = kPotion;
    discounted.id = 61;
    discounted.inventory = 1;
    discounted.slot = 20;
    discounted.stack = 1;
    slots->request.requestPending = 1;
    AnswerPending(0x1514, kit::DiscountBuyAnswer(0, 60, 1, 20, discounted, 250, 1));
    EXPECT_EQ(slots->FindItemByItemId(60), nullptr);
    ASSERT_NE(slots->GetItem(1, 20), nullptr);
    EXPECT_EQ(slots->GetItem(1, 20)->GetId(), NuvorID2(kPotion, 61));
    EXPECT_EQ(player->GetStatus()->money, 250);
}

TEST_F(ItemRequests, MoneyNoticeReasons) {
    struct Row {
        uint8_t reason;
        int64_t change, money;
        std::string text;
        short type;
    } rows[] = {
        {5, 1234, 2234, "T7643 1,234 T1501", 6},
        {34, 10, 2244, "T1900018 10 T1501", 9},
        {35, 1000000, 1002244, "T1900022 1,000,000 T1501", 9},
        {40, -5, 1002239, "T1900069", 9},
        {28, -39, 1002200, "39 T12040", 12},  // the chat sink shows two blanks as one
    };
    player->GetStatus()->money = 1000;
    for (const Row& row : rows) {
        const size_t before = window.lines.size();
        Answer(0x1506, kit::MoneyNotice(row.reason, row.change, row.money),
               [&] { return player->GetStatus()->money == row.money; });
        ASSERT_EQ(window.lines.size(), before + 1) << int(row.reason);
        EXPECT_EQ(window.lines.back().text, row.text);
        EXPECT_EQ(window.lines.back().type, row.type);
    }
}

TEST_F(ItemRequests, ItemLockAndTradeRestrictionMessages) {
    // 0x1B18: restriction 3 minutes and the lock.
    Answer(0x1B18, kit::BytesOf(kit::LeBytes(11).At(0).U8(0).U8(1).U8(1).U32(0).U32(3)), [&] { return slots->itemLock == 1; });
    EXPECT_EQ(slots->GetTradeRestrictionMinutesLeft(), 3);
    EXPECT_EQ(window.lines[window.lines.size() - 2].text, "T2335 3 T2337");
    EXPECT_EQ(LastLine(), "T1064");
    // 0x1B17 for another name changes nothing; for the own name the flag unlocks.
    Answer(0x1B17, kit::BytesOf(kit::LeBytes(31).At(0).U8(0).U8(1).Text("Other", 29)), [] { return true; });
    for (int i = 0; i < 20; ++i) core.ProcessNetwork(kFrameGame), std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(slots->itemLock, 1);
    Answer(0x1B17, kit::BytesOf(kit::LeBytes(31).At(0).U8(0).U8(1).Text("Me", 29)), [&] { return slots->itemLock == 0; });
    EXPECT_EQ(LastLine(), "T1065");
    Answer(0x1B16, kit::BytesOf(kit::LeBytes(34).At(0).U8(0).U32(0).Text("Me", 29)),
           [&] { return slots->restrictionSeconds == 0.0f; });
    EXPECT_EQ(LastLine(), "T2340");
}

TEST_F(ItemRequests, MailAttachmentsTheHuntingAssistantAndWornMeshesFollowTheSlots) {
    auto* mail = new KavelUIHelper::CUISendMail(KavelUIHelper::CUISendMail::kWindowId, "post_send.ui");
    ui.AddWindow(mail);
    NuvorItem* potion = Give(kPotion, 10, 1, 0, 2);
    NuvorItem* sword = Give(kRequestSword, 11, 1, 1);
    ASSERT_TRUE(mail->AttachItem(potion));
    EXPECT_FALSE(mail->AttachItem(potion));
    // An attached item is neither destroyed nor used.
    EXPECT_FALSE(slots->TryEraseItem(potion, 1, 0, 1));
    EXPECT_EQ(LastLine(), "T7000084");
    EXPECT_FALSE(slots->UseItem(potion));
    EXPECT_EQ(LastLine(), "T7000083");
    EXPECT_FALSE(slots->IsRequestPending());
    // A deleted item leaves the mail, so no later item is taken for it.
    slots->DeleteSlotItem(potion, __LINE__, __FILE__, nullptr);
    EXPECT_TRUE(mail->GetAttachments().empty());

    // The hunting assistant (switch 156) lets its registered item go and closes.
    auto* assistant = new CAutoBattleGuideMgr(&ui);
    ui.AddWindow(assistant);
    ui.OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
    NuvorItem* other = Give(kPotion, 12, 1, 2);
    assistant->SetAssistantItem(sword);
    SetContent(156, true);
    slots->ClearSlotItem(other, __LINE__, __FILE__, nullptr);
    EXPECT_EQ(assistant->GetAssistantItem(), sword);
    EXPECT_TRUE(ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId));
    slots->DeleteSlotItem(sword, __LINE__, __FILE__, nullptr);
    EXPECT_EQ(assistant->GetAssistantItem(), nullptr);
    EXPECT_FALSE(ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId));
    delete other;

    // A rebuilt actor shows the meshes of the worn slots only.
    NuvorItem* worn = items->CreateItemFromID2(NuvorID2(kRequestSword, 13));
    ASSERT_TRUE(slots->SetItem(0, 5, worn, nullptr));
    player->netState.shownMeshSlots = 0;
    slots->ShowEquipmentSlot(player.get(), nullptr, 5);
    slots->ShowEquipmentSlot(player.get(), nullptr, 6);
    slots->ShowEquipmentSlot(player.get(), nullptr, 99);
    EXPECT_EQ(player->netState.shownMeshSlots, 1u << 5);
}

TEST_F(ItemRequests, HeldItemObjectivesReportThemselvesWhenTheWeightIsTakenAgain) {
    // Quest 77: objective 0 (record index 4) wants three potions held; objective 1 (index 5) wants
    // two swords but waits for index 4.
    kit::QuestFile file;
    kit::QuestRecord quest;
    quest.questId = 77;
    kit::QuestObjective potions = kit::HeldItemObjective(77, 4, kPotion, 3);
    kit::QuestObjective swords = kit::HeldItemObjective(77, 5, kRequestSword, 1);
    swords.required = {4};
    quest.objectives = {potions, swords};
    file.records = {quest};
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    ASSERT_EQ(quests.GetQuestInfoMap().GetCount(), 1);
    RegisterQuestProgressProtocols(core);
    std::vector<uint8_t> progress(58, 0);
    progress[0] = 77;
    quests.RestoreAcceptedQuest(progress.data());
    auto count = [&quests](unsigned k) {
        const QuestSystem* quest = quests.FindAcceptedQuest(77);
        const SubQuestSystem* objective = quest ? quest->GetSubQuest(k) : nullptr;
        return objective ? objective->GetCount() : -1;
    };

    Give(kPotion, 1, 1, 0, 2);
    Give(kRequestSword, 2, 1, 1);
    slots->UpdateWeight();
    EXPECT_EQ(count(0), 2);
    EXPECT_EQ(count(1), 0);  // its prerequisite is open
    // The third potion meets objective 0; a held-item objective counts as met while the items are
    // held, so objective 1 opens in the same walk and reports its sword too.
    Give(kPotion, 3, 1, 2, 1);
    slots->UpdateWeight();
    auto f = Sent(2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].opcode, 0x1A04);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(77).U8(4)));
    EXPECT_EQ(f[1].body, kit::BytesOf(kit::LeBytes().U32(77).U8(5)));
    EXPECT_EQ(count(0), 3);
    EXPECT_EQ(count(1), 1);

    // The server confirms objective 0: a met objective is no longer counted or reported.
    quests.OnSubQuestComplete(77, 0);
    Give(kPotion, 4, 1, 3, 1);
    slots->UpdateWeight();
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(count(0), 3);
    // Another player's slots say nothing to the local quests.
    NuvorItemSlotManager others;
    others.UpdateWeight();
    EXPECT_EQ(count(1), 1);
}

TEST_F(ItemRequests, AchievementObjectivesAreReportedOneAtATime) {
    // Achievement 900: objective index 2 wants two potions held, index 3 one sword.
    kit::QuestFile file;
    file.kind = 2;
    kit::QuestRecord achievement;
    achievement.questId = 900;
    achievement.objectives = {kit::HeldItemObjective(900, 2, kPotion, 2), kit::HeldItemObjective(900, 3, kRequestSword, 1)};
    file.records = {achievement};
    root.WriteFile("data/questAch.bin", kit::MakeQuestFile(file));
    AchieveSystemManager achievements(root.Path());
    ASSERT_EQ(achievements.GetQuestInfoMap().GetCount(), 1);
    RegisterQuestProgressProtocols(core);
    ui.AddWindow(new CUIAchieveTitleDlg(&ui));
    std::vector<uint8_t> progress(95, 0);
    progress[0] = 0x84;  // 900
    progress[1] = 0x03;
    achievements.RestoreAccepted(progress.data(), progress.size());

    // The recount sees both objectives met: the first report leaves, the second waits for its answer.
    Give(kPotion, 1, 1, 0, 2);
    Give(kRequestSword, 2, 1, 1);
    slots->UpdateWeight();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A28);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U8(2)));
    EXPECT_EQ(achievements.GetObjectiveCount(900, 0), 2);
    EXPECT_EQ(achievements.GetPendingSubQuests().size(), 2u);
    // A second recount queues nothing twice and sends nothing while the answer is awaited.
    slots->UpdateWeight();
    EXPECT_EQ(achievements.GetPendingSubQuests().size(), 2u);

    // A short answer is refused whole; the wait goes on.
    ASSERT_TRUE(server.SendFrame(0x1A28, kit::BytesOf(kit::LeBytes().U8(0).U32(900))));
    for (int i = 0; i < 20; ++i) core.ProcessNetwork(kFrameGame);
    EXPECT_TRUE(achievements.IsRequestPending());

    // Success completes the objective and sends the next at once.
    Answer(0x1A28, kit::BytesOf(kit::LeBytes().U8(0).U32(900).U8(2)), [&] { return achievements.IsSubQuestDone(900, 0); });
    EXPECT_TRUE(achievements.IsRequestPending());
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A28);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(900).U8(3)));

    // A refusal drops the objective, not done, with the catch-all text in the chat.
    Answer(0x1A28, kit::BytesOf(kit::LeBytes().U8(7).U32(900).U8(3)), [&] { return !achievements.IsRequestPending(); });
    EXPECT_FALSE(achievements.IsSubQuestDone(900, 1));
    EXPECT_TRUE(achievements.GetPendingSubQuests().empty());
    EXPECT_EQ(LastLine(), "T1100019");
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(ItemRequests, HuntingAssistantItemIsRegisteredOnUse) {
    auto* assistant = new CAutoBattleGuideMgr(&ui);
    ui.AddWindow(assistant);
    NuvorItem* first = Give(kBound, 20, 1, 0);
    NuvorItem* second = Give(kBound, 21, 1, 1);
    for (NuvorItem* item : {first, second}) {
        item->SetAttribute(IAT_ITEM_TYPE, 120);
        item->SetAttribute(88, 21);
    }
    // Without switch 156 the item is no assistant item.
    slots->UseItem(first);
    EXPECT_EQ(assistant->GetAssistantItem(), nullptr);
    SetContent(156, true);
    EXPECT_TRUE(slots->UseItem(first));
    EXPECT_EQ(assistant->GetAssistantItem(), first);
    EXPECT_TRUE(ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId));
    // A second item while one is registered gets the assistant's notice and changes nothing.
    EXPECT_TRUE(slots->UseItem(second));
    EXPECT_EQ(assistant->GetAssistantItem(), first);
    EXPECT_EQ(assistant->GetLastMessage(), 8);
    // Taking the registered item away ends the registration, and then the other one can take its place.
    slots->DeleteSlotItem(first, __LINE__, __FILE__, nullptr);
    EXPECT_FALSE(ui.IsWindowOpen(CAutoBattleGuideMgr::kWindowId));
    EXPECT_TRUE(slots->UseItem(second));
    EXPECT_EQ(assistant->GetAssistantItem(), second);
    EXPECT_FALSE(slots->IsRequestPending());
}

// ---- picking up ----

TEST_F(ItemRequests, PickUpSendsOnceUntilAnsweredAndEveryAnswerEndsTheWait) {
    slots->TryPickUp(0xB0001, 801);
    slots->TryPickUp(0xB0001, 802);  // still waiting: nothing more
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1504);
    EXPECT_EQ(f[0].body, std::vector<uint8_t>({0x01, 0x00, 0x0B, 0x00, 0x21, 0x03, 0x00, 0x00}));
    EXPECT_TRUE(Sent(0).empty());
    kit::QrItemBytes potion;
    potion.type = kPotion, potion.id = 0x77, potion.inventory = 1, potion.slot = 4, potion.stack = 3;
    // A skipped answer places nothing but ends the wait; so does a refusal, with its text.
    AnswerPending(0x1504, kit::PickUpAnswer(0, 500, potion, 1));
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    slots->TryPickUp(0xB0001, 801);
    Sent(1);
    AnswerPending(0x1504, kit::PickUpAnswer(7, 500, potion));
    EXPECT_EQ(LastLine(), ErrorText(7));
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    // Restricted: the refusal text, nothing sent.
    player->conditionWord |= 0x20;
    slots->TryPickUp(0xB0001, 801);
    EXPECT_EQ(LastLine(), "T70401");
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(ItemRequests, PickedUpItemsArriveWithTheGainAndOtherPickersAreNamed) {
    kit::BugReportRecorder reports;
    kit::QrItemBytes potion;
    potion.type = kPotion, potion.id = 0x77, potion.inventory = 1, potion.slot = 4, potion.stack = 3;
    // A new item: placed where the answer says, the whole stack gained.
    slots->TryPickUp(0xB0001, 801);
    Sent(1);
    AnswerPending(0x1504, kit::PickUpAnswer(0, 500, potion));
    NuvorItem* placed = slots->GetItem(1, 4);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(LastLine(), "MeT1613 Potion 3 T3201");
    // Part of a stack already held: the stack takes the answered total, the line the gain.
    placed->SetAttribute(IAT_MAX_STACK, 10);
    potion.stack = 8;
    slots->TryPickUp(0xB0001, 803);
    Sent(1);
    AnswerPending(0x1504, kit::PickUpAnswer(0, 500, potion));
    EXPECT_EQ(placed->GetAttribute(IAT_CUR_STACK), 8);
    EXPECT_EQ(LastLine(), "MeT1613 Potion 5 T3201");
    EXPECT_TRUE(reports.Reports().empty());
    // Above the maximum: still applied, and reported once.
    potion.stack = 12;
    slots->TryPickUp(0xB0001, 804);
    Sent(1);
    AnswerPending(0x1504, kit::PickUpAnswer(0, 500, potion));
    EXPECT_EQ(placed->GetAttribute(IAT_CUR_STACK), 12);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 33);
    EXPECT_EQ(reports.Reports()[0].subject, "pick up item stack err ");
    EXPECT_EQ(reports.Reports()[0].body,
              "itemtype:280010, item id:77, Name:Potion max stack:10, cur stack:12, \\n pickupiteminven:1, "
              "pickupitemslot:4, PickUpItem id:77, type:280010, pickupitem:Potion");
    // Another player's pick-up: their name and text 1032, our inventory untouched.
    EntityObjectClass* other = kit::EntityBuilder(3, 1, 600).At(10, 0, 10).Insert(world.Scene());
    ASSERT_NE(other, nullptr);
    other->name = "Ann";
    slots->TryPickUp(0xB0001, 805);
    Sent(1);
    potion.id = 0x78, potion.slot = 5;
    AnswerPending(0x1504, kit::PickUpAnswer(0, 600, potion));
    EXPECT_EQ(LastLine(), "AnnT1032");
    EXPECT_EQ(slots->GetItem(1, 5), nullptr);
}

// Reward items (a booster back from its socket, a decided honor reward) arrive where the answer says,
// named in their line, and the waiting request ends with them.
TEST_F(ItemRequests, RewardItemsArriveNamedInTheirLine) {
    texts.Texts().AddTextRecord(2006200, "{0} came back", "", "", 0.0f);
    texts.Texts().AddTextRecord(2006035, "{0} is yours", "", "", 0.0f);
    QR_ITEM booster;
    booster.type = kPotion, booster.id = 0x90, booster.inventory = 1, booster.slot = 6, booster.stack = 2;
    slots->request.requestPending = 1;
    slots->AddReturnedItem(booster);
    ASSERT_NE(slots->GetItem(1, 6), nullptr);
    EXPECT_EQ(slots->GetItem(1, 6)->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(LastLine(), "Potion came back");
    EXPECT_FALSE(slots->IsRequestPending());

    // The decided honor reward takes the identity and the place the decision names.
    QR_ITEM held;
    held.type = kPotion, held.id = 0x91, held.stack = 1;
    HonorRewardBoard::Decided decided;
    decided.type = kPotion, decided.id = 0x91, decided.newType = kPotion, decided.newId = 0x92;
    decided.inventory = 1, decided.slot = 7;
    slots->request.requestPending = 1;
    ReceiveDecidedHonorItem(held, decided);
    NuvorItem* reward = slots->GetItem(1, 7);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetId(), NuvorID2(kPotion, 0x92));
    EXPECT_EQ(LastLine(), "Potion is yours");
    EXPECT_FALSE(slots->IsRequestPending());
}

// ---- banks and the guild warehouse ----

TEST_F(ItemRequests, DepositsAndMoneyRequestsReachTheServerByteForByte) {
    NuvorItem* sword = Give(kRequestSword, 0x55667788, 1, 7);
    const NuvorID2 banker(0x50002, 0x99), stranger(0x30001, 0x42);
    // No bank window shown and no banker: nothing.
    EXPECT_FALSE(slots->TryDepositToBank(sword, stranger, 3, 0));
    EXPECT_TRUE(Sent(0).empty());
    ASSERT_TRUE(slots->TryDepositToBank(sword, banker, 3, 0));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D0E);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0x50002).U32(0x99).U32(0x55667788).U8(1).U8(7).U8(3)));
    EXPECT_TRUE(sword->inUse);
    EXPECT_FALSE(slots->TryDepositToBank(sword, banker, 4, 0));  // one at a time
    AnswerPending(0x1D0E, kit::BytesOf(kit::LeBytes().U8(0).U32(0x55667788).U8(3)));
    EXPECT_FALSE(sword->inUse);

    // Money: more than carried posts 2120 and sends nothing.
    player->GetStatus()->money = 499;
    EXPECT_FALSE(slots->DepositMoneyToBank(500, banker));
    EXPECT_EQ(LastLine(), "T2120");
    EXPECT_FALSE(slots->DepositMoneyToBank(0, banker));
    player->GetStatus()->money = 0x100000000LL;
    ASSERT_TRUE(slots->DepositMoneyToBank(0x100000000ULL, banker));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D10);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0).U32(1).U32(0x50002).U32(0x99)));
    // Withdrawing more than the bank shows (no bank window: nothing) posts 2120.
    window.lines.clear();
    EXPECT_FALSE(slots->WithdrawMoneyFromBank(5, banker));
    EXPECT_EQ(LastLine(), "T2120");
    EXPECT_TRUE(Sent(0).empty());
    // With the banker showing 900, 500 come out (0x1D11, 16 bytes: amount, banker).
    root.WriteFile("bitmaps/interface4/ui/bank.ui", kit::BankPageLayout(54, 59));
    auto* bankerWindow = new CUINpcBanker(&ui);
    ui.AddWindow(bankerWindow);
    ui.OpenWindow(CUINpcBanker::kWindowId, 0);
    bankerWindow->bankMoney[0] = 900;
    EXPECT_FALSE(slots->WithdrawMoneyFromBank(901, banker));
    ASSERT_TRUE(slots->WithdrawMoneyFromBank(500, banker));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D11);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(500).U32(0).U32(0x50002).U32(0x99)));
    ui.CloseWindow(CUINpcBanker::kWindowId);

    // The guild warehouse: the item travels with the page's code; money with the guild value.
    GuildDataManager guild;
    guild.EnsureWarehouse();
    ASSERT_TRUE(slots->TryDepositToGuildWarehouse(0xAB, 0x55667788, 10, 4));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D21);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0xAB).U32(0x55667788).U8(1).U8(7).U8(171).U8(4)));
    EXPECT_TRUE(sword->inUse);
    // Answered into a slot the warehouse already fills: reported, and the item stays in the bag.
    kit::BugReportRecorder reports;
    auto* held = new NuvorItem(NuvorID2(kPotion, 0x99), nullptr);
    ASSERT_TRUE(guild.GetWareHouse()->SetSlotItem(10, 4, held));
    AnswerPending(0x1D21, kit::BytesOf(kit::LeBytes().U8(0).U32(0x55667788).U8(171).U8(4)));
    EXPECT_EQ(slots->GetItem(1, 7), sword);
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(guild.GetWareHouse()->GetSlotItem(10, 4), held);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 3962);
    // Into a free slot the item leaves the bag for the warehouse; a timed one is stamped there
    // while the timed-storage content is on.
    SetContent(154, true);
    sword->expireTime = 3600.0;
    sword->stampTime = -1.0;
    ASSERT_TRUE(slots->TryDepositToGuildWarehouse(0xAB, 0x55667788, 10, 5));
    Sent(1);
    AnswerPending(0x1D21, kit::BytesOf(kit::LeBytes().U8(0).U32(0x55667788).U8(171).U8(5)));
    EXPECT_EQ(slots->GetItem(1, 7), nullptr);
    EXPECT_EQ(guild.GetWareHouse()->GetSlotItem(10, 5), sword);
    EXPECT_EQ(sword->stampTime, FrameClockNow());

    ASSERT_TRUE(slots->DepositMoneyToGuild(0xAB, 300));
    guild.GetWareHouse()->money = 1000;
    ASSERT_TRUE(slots->WithdrawMoneyFromGuild(0xAB, 1000));
    EXPECT_FALSE(slots->WithdrawMoneyFromGuild(0xAB, 1001));
    f = Sent(2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].opcode, 0x1D23);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0xAB).U32(300).U32(0)));
    EXPECT_EQ(f[1].opcode, 0x1D24);
    EXPECT_EQ(f[1].body, kit::BytesOf(kit::LeBytes().U32(0xAB).U32(1000).U32(0)));
}

// Takes out of the storages: the guild warehouse's permission and fee, the event container's
// entry, the consignment storage's answer, and the remote bank item's end.
TEST_F(ItemRequests, StorageTakesRefuseByRankAndFeeAndTheirAnswersPlaceTheItem) {
    GuildDataManager guild;
    guild.EnsureWarehouse();
    CGuildWareHouse& house = *guild.GetWareHouse();
    NuvorItem* sword = items->CreateItemFromID2(NuvorID2(kRequestSword, 0x4001));
    sword->SetAttribute(IAT_CUR_STACK, 1);
    sword->GetScript()->guildBankFee = 500;
    ASSERT_TRUE(house.SetSlotItem(3, 2, sword));
    player->SetGuildId(900);  // a member, not the master
    player->guildLevel = 3;
    player->GetStatus()->money = 499;
    struct Case {
        int grade;
        int64_t money;
        int page;
        bool sent;
        uint8_t pageCode;
    };
    const Case cases[] = {
        {3, 10000, 3, false, 0},  // grade 3: result 110
        {4, 499, 3, false, 0},    // an ordinary page's fee of 500: result 111
        {4, 500, 3, true, 154},
        {4, 0, 10, true, 171},    // special pages cost nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        player->guildLevel = c.grade;
        player->GetStatus()->money = c.money;
        slots->ClearPendingRequest();
        EXPECT_EQ(slots->TryTakeFromGuildWarehouse(0xAB, 0x4001, c.page, 255, 255, 1), c.sent);
        const auto f = Sent(c.sent ? 1 : 0);
        if (!c.sent) {
            EXPECT_TRUE(f.empty());
            continue;
        }
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].opcode, 0x1D22);
        EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0xAB).U32(0x4001).U8(c.pageCode).U8(255).U8(255).U8(1)));
        EXPECT_TRUE(slots->IsRequestPending());
    }
    // A pending request refuses with code 96.
    EXPECT_FALSE(slots->TryTakeFromGuildWarehouse(0xAB, 0x4001, 10, 255, 255, 1));
    EXPECT_FALSE(slots->RequestGetEventItem(4, kPotion));
    EXPECT_TRUE(Sent(0).empty());

    // The event container's entry: 0x141B {index, type word}, pending until its answer.
    slots->ClearPendingRequest();
    ASSERT_TRUE(slots->RequestGetEventItem(4, kPotion));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x141B);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(4).U32(kPotion)));
    EXPECT_TRUE(slots->IsRequestPending());
    // The answer places a new item; a second answer for the same id raises its stack only.
    kit::QrItemBytes potion;
    potion.type = kPotion, potion.id = 0x4100, potion.inventory = 1, potion.slot = 9, potion.stack = 2;
    AnswerPending(0x141B, kit::BytesOf(kit::LeBytes(66).At(0).U8(0).Bytes(potion.Bytes()).At(62).I32(4)));
    ASSERT_NE(slots->GetItem(1, 9), nullptr);
    EXPECT_EQ(slots->GetItem(1, 9)->GetAttribute(IAT_CUR_STACK), 2);

    // The consignment storage: the take sends the item's identity; a refusal goes to window 43 and
    // the request ends; a success raises the stack of the item at the record's place.
    auto* consign = new CUIConsignmentSellMgr(&ui);
    ui.AddWindow(consign);
    NuvorItem* stored = items->CreateItemFromID2(NuvorID2(kPotion, 0x4200));
    ASSERT_TRUE(slots->RequestMoveFromConsignStorage(stored));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D1D);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x4200)));
    EXPECT_FALSE(slots->RequestMoveFromConsignStorage(stored));  // one at a time
    AnswerPending(0x1D1D, kit::BytesOf(kit::LeBytes(62).At(0).U8(7).Bytes(potion.Bytes())));
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(consign->GetStoragePage()->takeAll);
    ASSERT_TRUE(slots->RequestMoveFromConsignStorage(stored));
    Sent(1);
    potion.stack = 6;
    AnswerPending(0x1D1D, kit::BytesOf(kit::LeBytes(62).At(0).U8(0).Bytes(potion.Bytes())));
    EXPECT_EQ(slots->GetItem(1, 9)->GetAttribute(IAT_CUR_STACK), 6);
    delete stored;

    // The remote bank item: refused to a fallen player and beside an open bank window, ended by the
    // bank's answer.
    NuvorItem* remote = Give(kPotion, 0x4300, 1, 12, 3);
    root.WriteFile("bitmaps/interface4/ui/bank.ui", kit::BankPageLayout(54, 59));
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    ui.OpenWindow(CUINpcBanker::kWindowId, 0);
    window.lines.clear();
    const uint32_t state = player->currentState.code;
    player->currentState.code = 0xD0001;  // fallen
    slots->TryUseRemoteBankItem(remote);
    EXPECT_EQ(LastLine(), "T1400019");
    player->currentState.code = state;
    slots->TryUseRemoteBankItem(remote);
    EXPECT_EQ(LastLine(), "T4508");
    EXPECT_TRUE(Sent(0).empty());
    remote->inUse = true;
    slots->RemoteBankItemResult(1, 12, 2, true);
    EXPECT_FALSE(remote->inUse);
    EXPECT_EQ(remote->GetAttribute(IAT_CUR_STACK), 3);  // refused: nothing used
    slots->RemoteBankItemResult(1, 12, 2, false);
    EXPECT_EQ(remote->GetAttribute(IAT_CUR_STACK), 2);
    slots->RemoteBankItemResult(1, 12, 0, false);
    EXPECT_EQ(slots->GetItem(1, 12), nullptr);
    EXPECT_TRUE(slots->remoteBankUsed);
    player->SetGuildId(0);
}

// ---- counted items ----

TEST_F(ItemRequests, CountedItemsAskForTheirKeysCountUsesAndLeaveWhenUsedUp) {
    constexpr uint32_t kCounted = 0x2C0100, kKey = 0x2C0101, kForever = 0x2C0102;
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, int(kCounted), "Counted", 209);
    kit::AddItemRecord(weapons, layout, int(kKey), "Key", 24);
    kit::AddItemRecord(weapons, layout, int(kForever), "Forever", 209);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    kit::RecordFileBuilder details(ItemEtcDetailsTableLayout());
    details.Add().Set("ID", 1).Set("EtcItemID", int(kCounted)).Set("ItemMaxUseCount", 3).Set("ItemEtcKey1", int(kKey));
    details.Add().Set("ID", 2).Set("EtcItemID", int(kForever)).Set("ItemMaxUseCount", 30000);
    details.WriteTo(root, "data/ItemEtcDetails.bin");
    items.reset();
    items = std::make_unique<NuvorItemManager>(root.Path(), 0);
    for (int n : {9000014, 9000015, 9000016, 9000017, 2001009, 2001010})
        texts.Texts().AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    CUIMsgBoxMgr boxes;
    NuvorItem* counted = Give(kCounted, 0x10, 1, 0);
    counted->SetOption(kOptionUseCount, 2);

    // Without its key: the key is named and nothing is sent.
    EXPECT_TRUE(slots->UseItem(counted));
    EXPECT_EQ(LastLine(), "KeyT9000015CountedT9000016");
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_FALSE(boxes.HasBoxOfKind(75));

    // With it a box asks; its OK sends the 30-byte request the box keeps.
    NuvorItem* key = Give(kKey, 0x20, 1, 1);
    EXPECT_TRUE(slots->UseItem(counted));
    CUIMsgBox* box = boxes.FindBoxByKind(75);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Sent(0).empty());
    box->OnResult(1);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1459);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes(30).At(0).U32(kCounted).U32(0x10).U8(1).U8(0)
                                   .U32(kKey).U32(0x20).U8(1).U8(1)));

    // The third of three uses: out of its slot, counted, queued and gone at the purge.
    const auto answer = [&](uint8_t code, uint32_t type, uint32_t id, bool withKey) {
        kit::LeBytes body(132);
        body.At(0).U8(code).U32(type).U32(id);
        if (withKey) body.At(11).U32(kKey).U32(0x20);
        return kit::BytesOf(body);
    };
    Answer(0x1459, answer(0, kCounted, 0x10, true), [&] { return LastLine() == "T2001009"; });
    EXPECT_EQ(slots->GetItem(1, 0), nullptr);
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 3);
    EXPECT_EQ(key->GetOption(kOptionUseCount), 1);
    slots->PurgeDeletedItems();
    EXPECT_EQ(slots->FindItem(NuvorID2(kCounted, 0x10)), nullptr);

    // Unlimited: each use sets the count to 1, the item stays.
    NuvorItem* forever = Give(kForever, 0x30, 1, 2);
    forever->SetOption(kOptionUseCount, 7);
    EXPECT_TRUE(slots->UseItem(forever));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes(30).At(0).U32(kForever).U32(0x30).U8(1).U8(2)));
    Answer(0x1459, answer(0, kForever, 0x30, false), [&] { return forever->GetOption(kOptionUseCount) == 1; });
    EXPECT_EQ(slots->GetItem(1, 2), forever);
    // An unknown code is named by its number.
    Answer(0x1459, answer(77, kForever, 0x30, false), [&] { return LastLine() == "Error Code: 77"; });
    EXPECT_FALSE(forever->inUse);
}

// ---- waiting event items ----

TEST_F(ItemRequests, WaitingEventItemsAreCountedListedAndDeleted) {
    kit::CursorState cursor;
    // Nothing waits: no container.
    kit::DispatchBody(core, 0x1419, kit::BytesOf(kit::LeBytes().I32(0)));
    EXPECT_EQ(player->GetEventItemInventory(), nullptr);
    // Three wait: a container, and with switch 220 off the list is asked for at once.
    kit::DispatchBody(core, 0x1419, kit::BytesOf(kit::LeBytes().I32(3)));
    CEventItemInven* events = player->GetEventItemInventory();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetCount(), 3);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x141A);
    EXPECT_TRUE(f[0].body.empty());
    // A later notice of 0 keeps it.
    kit::DispatchBody(core, 0x1419, kit::BytesOf(kit::LeBytes().I32(0)));
    EXPECT_EQ(player->GetEventItemInventory(), events);

    // The list: ten records, the empty ones skipped, each at its slot of inventory 0.
    kit::QrItemBytes a, b;
    a.type = kPotion, a.id = 0x41, a.inventory = 7, a.slot = 0, a.stack = 2;
    b.type = kRequestSword, b.id = 0x42, b.slot = 4;
    kit::LeBytes list(611);
    list.At(1).Bytes(a.Bytes()).At(1 + 61).Bytes(b.Bytes());
    kit::DispatchBody(core, 0x141A, kit::BytesOf(list));
    ASSERT_NE(events->GetItem(0), nullptr);
    EXPECT_EQ(events->GetItem(0)->GetAttribute(IAT_CUR_STACK), 2);
    ASSERT_NE(events->GetItem(4), nullptr);
    EXPECT_EQ(events->GetSlotItem(0, 1), nullptr);

    // Deleting the carried item lets go of the mouse; the count follows what is held.
    cursor.Mouse().SetPickedItem(events->GetItem(4));
    events->DeleteItem(4);
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    EXPECT_EQ(events->GetCount(), 1);
    // An empty slot is reported and changes nothing.
    kit::BugReportRecorder reports;
    events->DeleteItem(9);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "EventItem Delete");
    EXPECT_EQ(reports.Reports()[0].body, "Not Have Item inven:0, slot:9 ");
    EXPECT_EQ(events->GetCount(), 1);

    // The take answer (result, the record in the bags, the event slot) puts the item in the bags and
    // empties its waiting slot; a refused one leaves the slot.
    kit::QrItemBytes taken = a;
    taken.inventory = 1, taken.slot = 20;
    kit::DispatchBody(core, 0x141B, kit::BytesOf(kit::LeBytes(66).At(0).U8(5).Bytes(taken.Bytes()).I32(0)));
    EXPECT_NE(events->GetItem(0), nullptr);
    kit::DispatchBody(core, 0x141B, kit::BytesOf(kit::LeBytes(66).At(0).U8(0).Bytes(taken.Bytes()).I32(0)));
    EXPECT_EQ(events->GetItem(0), nullptr);
    ASSERT_NE(slots->GetItem(1, 20), nullptr);
    EXPECT_EQ(slots->GetItem(1, 20)->GetAttribute(IAT_CUR_STACK), 2);
}

}  // namespace
