// The street stall windows (33 own stall, 34 another's stall, 48 trade search) on the layouts of the
// generated game folder, and the group-0x1D messages: the requests as the server double reads them,
// compared with bodies written by hand from the message tables, and what each answer does.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "Interface3/NpcService/UIMyClientStore.h"
#include "Interface3/NpcService/UIOtherClientStore.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/Disposer.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/ProtocolData.h"
#include "Network/StoreMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/EditWindow.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/StallBodies.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace street_stall_test {

constexpr uint32_t kSword = 0x280011, kUnknownType = 0x280099;
constexpr uint32_t kSelf = 77, kSeller = 601;

std::vector<int> StallTexts() {
    return {205, 942, 1004, 1107, 1905211, 2116, 2300, 2302, 2303, 2306, 2322, 2323, 2324, 2325, 2326, 2327, 2328,
            2330, 2333, 2335, 2336, 4001, 4011, 6118, 90000, 1500320, 993, 2314, 4504, 4505, 4507};
}

class StreetStall : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kSelf).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        player->name = "Me";
        player->GetStatus()->money = 1000;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        seller = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kSeller).At(300, 0, 400).Insert(world.Scene()));
        seller->name = "Ann";
        seller->shopTitle = "Swords";
        RegisterStoreProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        own = new CUIMyClientStore(&ui);
        other = new CUIOtherClientStore(&ui);
        search = new CUITradeSearch(&ui);
        ui.AddWindow(own);
        ui.AddWindow(other);
        ui.AddWindow(search);
        ASSERT_TRUE(own->IsOpenable());
        ASSERT_TRUE(other->IsOpenable());
        ASSERT_TRUE(search->IsOpenable());
    }
    void TearDown() override {
        ui.CloseWindow(CUIOtherClientStore::kWindowId);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    NuvorItem* Give(uint32_t id, int slot, int inventory = 1) {
        auto* item = new NuvorItem(NuvorID2(kSword, id), const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kSword))));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(inventory, slot, item, nullptr));
        return item;
    }
    void Notice(uint32_t opcode, const std::vector<uint8_t>& body) { kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    void Click(CUIBase* window, int control) {
        const CUIControlBase* c = window->GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnMouseMove();
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // The item carried onto a stall slot, then the price typed and confirmed.
    void DropOnStall(NuvorItem* item, int slotControl = CUIMyClientStore::kFirstSlot + 3) {
        cursor.Mouse().SetPickedItem(item);
        Click(own, slotControl);
    }
    void TypePrice(const char* price) {
        ASSERT_NE(own->GetPriceInput(), nullptr);
        own->GetPriceInput()->SetText(price);
        own->GetPriceInput()->GetDialog()->result = 1;
        own->Update(0.0f);
    }
    void SetTitle(const std::string& title) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(own->GetControl(CUIMyClientStore::kTitleEdit));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->GetInput(), nullptr);
        // A person types 64 bytes at most; the window's own rule reads whatever the box holds, so
        // the box is widened here to hold the titles of the rule's edges.
        if (plat::EditModel* model = plat::GetEditModel(edit->GetInput()->GetHwnd())) model->SetLimit(200);
        edit->SetText(title.c_str());
    }
    void SetSearchText(const std::string& text) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(search->GetControl(CUITradeSearch::kSearchEdit));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text.c_str());
    }
    std::string SearchText() const {
        auto* edit = dynamic_cast<CUIControlEditBox*>(search->GetControl(CUITradeSearch::kSearchEdit));
        char text[1024] = {};
        if (edit) edit->GetText(text);
        return text;
    }
    std::string LastLine() const { return chat.lines.empty() ? "(none)" : chat.lines.back().text; }
    short LastType() const { return chat.lines.empty() ? -1 : chat.lines.back().type; }
    kit::QrItemBytes Record(uint32_t type, uint32_t id, uint8_t inventory = 0, uint8_t slot = 0) {
        kit::QrItemBytes record;
        record.type = type;
        record.id = id;
        record.inventory = inventory;
        record.slot = slot;
        return record;
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    kit::ChatTexts texts{StallTexts()};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CUIMsgBoxMgr boxes;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> player;
    CPlayer* seller = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIMyClientStore* own = nullptr;
    CUIOtherClientStore* other = nullptr;
    CUITradeSearch* search = nullptr;
};

// ---- window 33 ----

TEST_F(StreetStall, OpeningAsksForTheSetupAndItsAnswerShowsTheOwner) {
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIMyClientStore::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_OPEN);
    EXPECT_TRUE(frames[0].body.empty());
    Notice(RCM_STORE_OPEN, {0});
    EXPECT_EQ(LastLine(), "T2326");
    EXPECT_EQ(player->GetState(), 0xD0001u);
    // An error answer posts its text; the riding check refuses the window with code 29's text.
    Notice(RCM_STORE_OPEN, {1});
    EXPECT_EQ(LastLine(), "T2303");
}

TEST_F(StreetStall, APlayerInAModeOfItsOwnKeepsNoStall) {
    player->SetAuthorityLevel(12);
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMyClientStore::kWindowId));
    // Opened all the same (as the window manager's reopening does), it asks for no setup.
    own->Activate();
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(StreetStall, ADroppedItemIsPricedAndTakesTheFirstEmptySlot) {
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Sent(1);
    NuvorItem* sword = Give(0x51, 3);
    DropOnStall(sword);
    ASSERT_NE(own->GetPriceInput(), nullptr);
    EXPECT_TRUE(sword->inUse);
    EXPECT_FALSE(cursor.Mouse().GetPickedItem());
    EXPECT_EQ(own->GetGoodsCount(), 0);

    // 0 keeps the input open with text 2322 (type 12).
    TypePrice("0");
    ASSERT_NE(own->GetPriceInput(), nullptr);
    EXPECT_EQ(LastLine(), "T2322");
    EXPECT_EQ(LastType(), 12);
    EXPECT_EQ(own->GetPriceInput()->GetResult(), 0);
    // A price: the input closes and the goods take slot 0 whatever slot they were dropped on.
    TypePrice("500");
    EXPECT_EQ(own->GetPriceInput(), nullptr);
    EXPECT_EQ(own->GetGoods(0), sword);
    EXPECT_EQ(own->GetPrice(0), 500);
    EXPECT_EQ(own->GetGoodsCount(), 1);
    EXPECT_TRUE(sword->inUse);

    // Marked goods and an equipped item are not taken.
    DropOnStall(sword);
    EXPECT_EQ(own->GetPriceInput(), nullptr);
    NuvorItem* worn = Give(0x52, 4, 0);
    DropOnStall(worn);
    EXPECT_EQ(own->GetPriceInput(), nullptr);
    EXPECT_FALSE(worn->inUse);

    // With 18 goods a priced item is not added and loses its mark.
    for (int i = 1; i < CUIMyClientStore::kSlots; ++i) ASSERT_TRUE(own->AddGoods(Give(0x60 + uint32_t(i), 10 + i), 10));
    NuvorItem* extra = Give(0x99, 40);
    DropOnStall(extra);
    TypePrice("70");
    EXPECT_EQ(own->GetGoodsCount(), 18);
    EXPECT_FALSE(extra->inUse);
}

TEST_F(StreetStall, ForbiddenKindsAndAnOpenStallRefuseTheGoods) {
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Sent(1);
    NuvorItem* sword = Give(0x51, 3);
    for (int kind : {5, 9, 10, 12, 14, 18, 19, 20}) {
        sword->SetAttribute(IAT_DESCRIPTION, kind);
        DropOnStall(sword);
        EXPECT_EQ(LastLine(), "T1004") << kind;
        EXPECT_EQ(own->GetPriceInput(), nullptr) << kind;
        EXPECT_FALSE(cursor.Mouse().GetPickedItem()) << kind;
    }
    sword->SetAttribute(IAT_DESCRIPTION, 1);
    Notice(RCM_STORE_START, {0});
    EXPECT_TRUE(own->IsStallOpen());
    DropOnStall(sword);
    EXPECT_EQ(LastLine(), "T2324");
    EXPECT_EQ(own->GetPriceInput(), nullptr);
}

TEST_F(StreetStall, TheOpenRequestIsTheTitleAndTheGoodsInSlotOrder) {
    NuvorItem* a = Give(0x51, 3);
    NuvorItem* b = Give(0x52, 7);
    NuvorItem* c = Give(0x53, 9);
    ASSERT_TRUE(own->AddGoods(a, 500));
    ASSERT_TRUE(own->AddGoods(b, 0x123456789AB));
    ASSERT_TRUE(own->AddGoods(c, 7));
    own->RemoveGoods(1);
    EXPECT_FALSE(b->inUse);
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Sent(1);

    // 101 bytes and the empty title post 2306 and send nothing.
    for (const std::string& bad : {std::string(101, 'x'), std::string()}) {
        SetTitle(bad);
        Click(own, CUIMyClientStore::kOpenButton);
        EXPECT_EQ(LastLine(), "T2306");
        EXPECT_TRUE(Sent(0).empty());
    }
    // 100 bytes go out whole; the empty slot 1 is skipped, the rest of the 21 offers are zero.
    const std::string title(100, 't');
    SetTitle(title);
    Click(own, CUIMyClientStore::kOpenButton);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_START);
    EXPECT_EQ(frames[0].body, kit::StallOpenRequestBytes(title, {{0x51, 1, 3, 0, 500}, {0x53, 1, 9, 2, 7}}));
    EXPECT_EQ(frames[0].body.size(), 417u);
    EXPECT_EQ(player->shopTitle, title);

    // Two slots holding one item send nothing.
    ASSERT_TRUE(own->AddGoods(a, 9));
    Click(own, CUIMyClientStore::kOpenButton);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(StreetStall, ClosingTheWindowCancelsOnlyAStallBeingSetUp) {
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Sent(1);
    Click(own, CUIMyClientStore::kCloseButton);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMyClientStore::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_CLOSE);
    EXPECT_EQ(LastLine(), "T2328");

    // An open stall: re-opening sends nothing, closing the window sends nothing.
    Notice(RCM_STORE_START, {0});
    EXPECT_EQ(LastLine(), "T2325");
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    ui.CloseWindow(CUIMyClientStore::kWindowId);
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_TRUE(own->IsStallOpen());

    // The stop button clears the title and sends 0x1D07; its answer keeps the goods.
    NuvorItem* a = Give(0x51, 3);
    ASSERT_TRUE(own->AddGoods(a, 5));
    player->shopTitle = "x";
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Click(own, CUIMyClientStore::kStopButton);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_STOP);
    EXPECT_TRUE(player->shopTitle.empty());
    Notice(RCM_STORE_STOP, {0});
    EXPECT_EQ(LastLine(), "T2327");
    EXPECT_FALSE(own->IsStallOpen());
    EXPECT_EQ(own->GetGoods(0), a);
}

TEST_F(StreetStall, ASaleDeletesTheItemAndSetsTheMoney) {
    NuvorItem* goods[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(own->AddGoods(goods[i] = Give(0x51 + uint32_t(i), i), 100));
    Notice(RCM_STORE_SOLD, kit::StallSoldBytes(3, 0x100000005));
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    EXPECT_EQ(own->GetGoods(3), nullptr);
    EXPECT_EQ(own->GetGoodsCount(), 3);
    EXPECT_EQ(player->GetStatus()->money, 0x100000005);
    EXPECT_EQ(LastLine(), "SwordT4011");
    // A slot outside 0..17 changes nothing.
    Notice(RCM_STORE_SOLD, kit::StallSoldBytes(30, 1));
    EXPECT_EQ(own->GetGoodsCount(), 3);
    EXPECT_EQ(player->GetStatus()->money, 0x100000005);

    // Taking goods off an open stall goes by 0x1D0B; its answer removes them.
    Notice(RCM_STORE_START, {0});
    own->SelectSlot(1);
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    Sent(0);
    Click(own, CUIMyClientStore::kTakeOffButton);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_REMOVE_ITEM);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    Click(own, CUIMyClientStore::kTakeOffButton);
    EXPECT_TRUE(Sent(0).empty());
    Notice(RCM_STORE_REMOVE_ITEM, {0, 1});
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(own->GetGoods(1), nullptr);
    EXPECT_FALSE(goods[1]->inUse);
}

TEST_F(StreetStall, DyingResetsTheStallAndClosesTheWindow) {
    NuvorItem* a = Give(0x51, 3);
    ASSERT_TRUE(own->AddGoods(a, 5));
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    player->currentState.code = 0x80001;
    ui.Update(0.0f);
    EXPECT_EQ(own->GetGoodsCount(), 0);
    EXPECT_FALSE(a->inUse);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMyClientStore::kWindowId));
}

TEST_F(StreetStall, StallErrorsPostTheirTablesTexts) {
    slots->SetTradeRestrictionMinutes(5);
    slots->restrictionStart = float(FrameClockNow());
    struct Case {
        int code;
        bool own;
        std::string line;
    } cases[] = {
        {32, true, "T2335 5 T2336"}, {21, true, "T190521121"}, {21, false, "T2302"}, {3, false, "T2300"},
        {26, false, "T2330"},        {26, true, "T190521126"}, {77, false, "T190521177"},
    };
    for (const Case& c : cases) {
        if (c.own) CUIMyClientStore::ShowStoreError(c.code);
        else CUIOtherClientStore::ShowOtherStoreError(c.code);
        EXPECT_EQ(LastLine(), c.line) << c.code << " " << c.own;
        EXPECT_EQ(LastType(), 6);
    }
    // The ban refuses the window with code 32.
    chat.lines.clear();
    ui.OpenWindow(CUIMyClientStore::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMyClientStore::kWindowId));
    EXPECT_EQ(LastLine(), "T2335 5 T2336");
}

// ---- window 34 ----

TEST_F(StreetStall, TheGoodsListFillsItsSlotsAndAPurchaseGoesOutOnce) {
    other->sellerId = kSeller;
    const std::vector<uint8_t> list = kit::StallViewAnswerBytes(
        0, 4, {{Record(kSword, 0xA0), 0, 1000}, {Record(kSword, 0xA7), 7, 20}, {Record(kSword, 0xB7), 17, 30},
               {Record(kUnknownType, 0xC0), 5, 40}});
    Notice(RCM_STORE_VIEW, list);
    ASSERT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    for (int slot = 0; slot < CUIOtherClientStore::kSlots; ++slot)
        EXPECT_EQ(other->GetGoods(slot) != nullptr, slot == 0 || slot == 7 || slot == 17) << slot;
    EXPECT_EQ(other->GetGoodsCount(), 4);
    EXPECT_EQ(other->GetPrice(7), 20);

    // One unit less than the price: code 3, nothing sent.
    player->GetStatus()->money = 999;
    Click(other, CUIOtherClientStore::kFirstSlot);
    Click(other, CUIOtherClientStore::kBuyButton);
    EXPECT_EQ(LastLine(), "T2300");
    EXPECT_TRUE(Sent(0).empty());
    // Money equal to the price buys: 13 bytes; a second click before the answer sends nothing.
    player->GetStatus()->money = 1000;
    Click(other, CUIOtherClientStore::kBuyButton);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCRES_MAP_PRIVATE_SHOP_ITEm_BUY);
    EXPECT_EQ(frames[0].body, kit::StallBuyRequestBytes(kSeller, 0, kSword, 0xA0));
    Click(other, CUIOtherClientStore::kBuyButton);
    EXPECT_TRUE(Sent(0).empty());

    // The answer puts the bought item into the inventory and sets the money.
    Notice(RCRES_MAP_PRIVATE_SHOP_ITEm_BUY, kit::StallBuyAnswerBytes(0, Record(kSword, 0xA0, 1, 5), 0, 0));
    EXPECT_FALSE(slots->IsRequestPending());
    ASSERT_NE(slots->GetItem(1, 5), nullptr);
    EXPECT_EQ(slots->GetItem(1, 5)->GetId().id, 0xA0u);
    EXPECT_EQ(player->GetStatus()->money, 0);
    EXPECT_EQ(other->GetGoods(0), nullptr);
    EXPECT_EQ(other->GetGoodsCount(), 3);
    EXPECT_EQ(LastLine(), "SwordT4001");

    // Goods carried to the inventory are found again by their slot.
    cursor.Mouse().SetPickedObject(other->GetGoods(7), CMouseHandler::kStallItem);
    cursor.Mouse().SetSourceSlot(7);
    player->GetStatus()->money = 20;
    EXPECT_TRUE(other->BuyCarried(7));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::StallBuyRequestBytes(kSeller, 7, kSword, 0xA7));
    // The window closes before the answer: the goods leave the cursor, the purchase still arrives.
    ui.CloseWindow(CUIOtherClientStore::kWindowId);
    EXPECT_FALSE(cursor.Mouse().GetPickedObject());
    ui.RemoveWindow(other);
    delete other;
    other = nullptr;
    Notice(RCRES_MAP_PRIVATE_SHOP_ITEm_BUY, kit::StallBuyAnswerBytes(0, Record(kSword, 0xA7, 1, 6), 7, 3));
    ASSERT_NE(slots->GetItem(1, 6), nullptr);
    EXPECT_EQ(player->GetStatus()->money, 3);
    EXPECT_FALSE(slots->IsRequestPending());
}

// Choosing a friendly player whose stall is open visits it: 0x1D0C with the seller's id; window 34
// keeps the id and opens only with the goods list.
TEST_F(StreetStall, ChoosingAnOpenStallAsksForItsGoods) {
    TargetSelectClass* targets = player->GetTargetSelect();
    ASSERT_NE(targets, nullptr);
    seller->currentState.code = 0xD0006;
    targets->AttackTarget(seller);
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeVisitShop);
    player->DoPendingTargetAction();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_STORE_VIEW);
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(kSeller).Str()));
    EXPECT_EQ(other->sellerId, kSeller);
    EXPECT_FALSE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_EQ(targets->GetAttackMode(), TargetSelectClass::kModeNone);
}

TEST_F(StreetStall, TheSellerMovingAwayOrClosingClosesTheWindow) {
    other->sellerId = kSeller;
    Notice(RCM_STORE_VIEW, kit::StallViewAnswerBytes(0, 1, {{Record(kSword, 0xA0), 2, 10}}));
    ASSERT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    // At exactly 1000 the window stays; 1001 away it closes at the next frame and the goods go.
    seller->position = {600, 0, 800};
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    seller->position = {1001, 0, 0};
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_EQ(other->GetGoods(2), nullptr);

    // The stall-closed notice closes it and clears the seller's title.
    seller->position = {0, 0, 0};
    Notice(RCM_STORE_VIEW, kit::StallViewAnswerBytes(0, 0, {}));
    ASSERT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    Notice(RCM_STORE_LEFT, kit::ToVector(kit::LeBytes().U32(kSeller).Str()));
    EXPECT_FALSE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_TRUE(seller->shopTitle.empty());
    // An error answer does not open it.
    Notice(RCM_STORE_VIEW, kit::StallViewAnswerBytes(21, 0, {}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_EQ(LastLine(), "T2302");
}

// ---- notices and records ----

TEST_F(StreetStall, NoticesAreReadAtTheirWidths) {
    // A title that fills its field without a terminator keeps 100 characters.
    Notice(RCM_STORE_TITLE, kit::StallTitleBytes(kSeller, std::string(101, 'q')));
    EXPECT_EQ(seller->shopTitle, std::string(100, 'q'));
    EXPECT_EQ(seller->GetState(), 0xD0006u);

    // A count past the records received reads only the whole records.
    std::vector<uint8_t> cut = kit::StallViewAnswerBytes(0, 21, {{Record(kSword, 1), 4, 9}, {Record(kSword, 2), 5, 9}});
    cut.resize(2 + 70 + 30);
    const StallGoodsList goods = ReadStallGoods(cut.data(), cut.size());
    ASSERT_EQ(goods.entries.size(), 1u);
    EXPECT_EQ(goods.entries[0].stallSlot, 4);
    const std::vector<uint8_t> many = kit::TradeSearchAnswerBytes(0, 200, {});
    EXPECT_EQ(ReadTradeSearch(many.data(), many.size()).entries.size(), 20u);

    // Consignment sales: a known type names the item; an unknown one is reported.
    kit::BugReportRecorder reports;
    Notice(RCRES_MAP_CONSIGN_SELL_MSG, kit::ConsignSoldBytes(kSword, 5));
    EXPECT_EQ(LastLine(), "Sword - T90000");
    EXPECT_EQ(LastType(), 6);
    Notice(RCRES_MAP_CONSIGN_SELL_MSG, kit::ConsignSoldBytes(kUnknownType, 5));
    EXPECT_EQ(LastLine(), "T90000");
    EXPECT_EQ(LastType(), 12);
    bool reported = false;
    for (const auto& report : reports.Reports())
        reported |= report.key == 33 && report.body == "Invalid Item Type Received! - id:5, type:2621593";
    EXPECT_TRUE(reported);
}

// ---- window 48 ----

TEST_F(StreetStall, TheSearchTextGoesOutWithoutTrailingBlanks) {
    ui.OpenWindow(CUITradeSearch::kWindowId, 0);
    SetSearchText("");
    Click(search, CUITradeSearch::kSearchButton);
    EXPECT_TRUE(Sent(0).empty());
    SetSearchText("abc  ");
    Click(search, CUITradeSearch::kSearchButton);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_TRADE_SEARCH);
    EXPECT_EQ(frames[0].body, kit::TradeSearchRequestBytes("abc"));
    SetSearchText("   ");
    search->OnEditEnter(CUITradeSearch::kSearchEdit);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::TradeSearchRequestBytes(""));

    // After any answer the box is empty.
    SetSearchText("abc");
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 1, {{"Ann", Record(kSword, 1), 5, 0}}));
    EXPECT_EQ(SearchText(), "");
    SetSearchText("abc");
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 0, {}));
    EXPECT_EQ(SearchText(), "");
    EXPECT_EQ(LastLine(), "T2323");
    EXPECT_FALSE(search->HasResults());
    SetSearchText("abc");
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(22, 0, {}));
    EXPECT_EQ(SearchText(), "");
    EXPECT_EQ(LastLine(), "T2322");
}

TEST_F(StreetStall, PriceSortsGoDescendingThenAscendingAndKeepEqualKeys) {
    ui.OpenWindow(CUITradeSearch::kWindowId, 0);
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 5, {{"Bo", Record(kSword, 1), 50, 0},
                                                                 {"Cy", Record(kSword, 2), 70, 0},
                                                                 {"Al", Record(kSword, 3), 50, 0},
                                                                 {"Di", Record(kSword, 4), 10, 0},
                                                                 {"Ed", Record(kSword, 5), 70, 0}}));
    auto order = [&] {
        std::string sellers;
        for (int i = 0; i < search->GetOfferCount(); ++i) sellers += search->GetSeller(i) + " ";
        return sellers;
    };
    // The list's exchange sort: each position takes every later offer that belongs before it.
    Click(search, CUITradeSearch::kSortPrice);
    EXPECT_EQ(order(), "Cy Ed Al Bo Di ");
    Click(search, CUITradeSearch::kSortPrice);
    EXPECT_EQ(order(), "Di Bo Al Ed Cy ");
    // Another column starts at its own direction: descending.
    Click(search, CUITradeSearch::kSortSeller);
    EXPECT_EQ(order(), "Ed Di Cy Bo Al ");
    // Offers of one price are never swapped with each other.
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 3, {{"Bo", Record(kSword, 1), 50, 0},
                                                                 {"Al", Record(kSword, 2), 50, 0},
                                                                 {"Cy", Record(kSword, 3), 50, 0}}));
    Click(search, CUITradeSearch::kSortPrice);
    EXPECT_EQ(order(), "Bo Al Cy ");
    Click(search, CUITradeSearch::kSortPrice);
    EXPECT_EQ(order(), "Bo Al Cy ");
}

TEST_F(StreetStall, ThreeMarksAtMostAndAMarkedSellerStaysHighlighted) {
    ui.OpenWindow(CUITradeSearch::kWindowId, 0);
    std::vector<kit::TradeOfferBytes> offers;
    for (uint32_t i = 0; i < 7; ++i) offers.push_back({"S" + std::to_string(i), Record(kSword, 0x10 + i), 5, 0});
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 7, offers));
    for (int row = 0; row < 3; ++row) Click(search, CUITradeSearch::kFirstMark + row);
    EXPECT_EQ(search->GetMarkCount(), 3);
    EXPECT_TRUE(search->IsMarkedSeller("S0"));
    EXPECT_FALSE(search->IsMarkedSeller("S3"));
    // A fourth mark shows box 78 and leaves the box clear.
    Click(search, CUITradeSearch::kFirstMark + 3);
    EXPECT_EQ(search->GetMarkCount(), 3);
    EXPECT_TRUE(boxes.HasBoxOfKind(CUITradeSearch::kMarkBoxKind));
    EXPECT_FALSE(dynamic_cast<CUIControlCheckBox*>(search->GetControl(CUITradeSearch::kFirstMark + 3))->GetCheck());
    // Scrolled by two, seller S0 is out of view and still highlighted.
    auto* bar = dynamic_cast<CUIControlScrollBar*>(search->GetControl(CUITradeSearch::kScrollBar));
    ASSERT_NE(bar, nullptr);
    bar->SetPos(2);
    EXPECT_EQ(search->GetTopRow(), 2);
    EXPECT_TRUE(search->IsMarkedSeller("S0"));
    // Un-marking (row 0 now shows offer 2) frees a place for the next mark.
    Click(search, CUITradeSearch::kFirstMark);
    EXPECT_EQ(search->GetMarkCount(), 2);
    EXPECT_FALSE(search->IsMarkedSeller("S2"));
    Click(search, CUITradeSearch::kFirstMark + 4);
    EXPECT_TRUE(search->IsMarkedSeller("S6"));
    // Closing keeps the marks; a new answer drops them.
    ui.CloseWindow(CUITradeSearch::kWindowId);
    EXPECT_TRUE(search->IsMarkedSeller("S0"));
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 7, offers));
    EXPECT_EQ(search->GetMarkCount(), 0);
}

// The remote purchase: a double click on a listed seller the scene shows asks (box 59); its OK
// refuses without a selection, in assassin mode and without a ticket (item kind 159), then sends the
// seller's name with the first ticket once. The answer lowers the ticket to the stack left (deleting
// it at 0) and lets the stall window show that seller's goods however far away; an error answer
// shows the search's line and lets the ticket go.
TEST_F(StreetStall, ATicketOpensAListedSellersStallFromAfar) {
    RegisterMsgBoxRequestProtocols(core);
    ui.OpenWindow(CUITradeSearch::kWindowId, 0);
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 2, {{"Nobody", Record(kSword, 1), 5, 0}, {"Ann", Record(kSword, 2), 5, 0}}));
    EXPECT_FALSE(search->UseSearchTicket());
    EXPECT_EQ(LastLine(), "T4504");
    // Offered only for a seller the scene shows: row 0's is nowhere, row 1's is Ann.
    auto doubleClickSeller = [&](int row) {
        const CUIControlBase* c = search->GetControl(CUITradeSearch::kFirstRow + 2 + CUITradeSearch::kRowStride * row);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnMouseMove();
        ui.OnLButtonDblClk();
        ui.OnLButtonUp();
    };
    doubleClickSeller(0);
    EXPECT_EQ(search->GetSelectedOffer(), 0);
    EXPECT_FALSE(boxes.HasBoxOfKind(CUITradeSearch::kTicketBoxKind));
    doubleClickSeller(1);
    EXPECT_EQ(search->GetSelectedOffer(), 1);
    ASSERT_TRUE(boxes.HasBoxOfKind(CUITradeSearch::kTicketBoxKind));
    // Another row chosen while the box stands: its OK still buys from the seller it names.
    ASSERT_TRUE(search->SelectRow(0));

    player->conditionWord |= CPlayer::kAssassinMode;
    EXPECT_FALSE(search->UseSearchTicket());
    EXPECT_EQ(LastLine(), "T993");
    player->conditionWord &= ~CPlayer::kAssassinMode;
    Give(0x51, 4);  // a sword: no ticket
    EXPECT_FALSE(search->UseSearchTicket());
    EXPECT_EQ(LastLine(), "T4507");
    NuvorItem* ticket = Give(0x52, 9);
    ticket->SetAttribute(IAT_ITEM_TYPE, CUITradeSearch::kTicketItemKind);
    ticket->SetAttribute(IAT_CUR_STACK, 2);
    boxes.FindBoxByKind(CUITradeSearch::kTicketBoxKind)->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x144Au);
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().Text("Ann", 21).U32(kSword).U32(0x52).U8(1).U8(9).Str()));
    EXPECT_TRUE(ticket->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_FALSE(search->UseSearchTicket());  // once until the answer
    EXPECT_TRUE(Sent(0).empty());

    // One used: the stack left; the stall window then stays open however far Ann stands.
    auto answer = [&](uint8_t result, uint8_t left) {
        Notice(0x144A, kit::ToVector(kit::LeBytes().U8(result).U32(kSword).U32(0x52).U8(1).U8(9).U8(left).Str()));
    };
    answer(0, 1);
    EXPECT_FALSE(ticket->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(ticket->GetAttribute(IAT_CUR_STACK), 1);
    EXPECT_TRUE(other->IsVisitFromAfar());
    EXPECT_EQ(other->sellerId, kSeller);
    Notice(RCM_STORE_VIEW, kit::StallViewAnswerBytes(0, 1, {{Record(kSword, 0xA0), 2, 10}}));
    ASSERT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    seller->position = {30000, 0, 0};
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIOtherClientStore::kWindowId));
    // Closed, the next visit is by the stall's reach again.
    ui.CloseWindow(CUIOtherClientStore::kWindowId);
    EXPECT_FALSE(other->IsVisitFromAfar());

    // A refusal: the search's line, the list cleared, the ticket let go and kept.
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 1, {{"Ann", Record(kSword, 3), 5, 0}}));
    ASSERT_TRUE(search->SelectRow(0));
    ASSERT_TRUE(search->UseSearchTicket());
    Sent(1);
    answer(23, 1);
    EXPECT_EQ(LastLine(), "T2323");
    EXPECT_FALSE(search->HasResults());
    EXPECT_FALSE(ticket->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(slots->GetItem(1, 9), ticket);
    // A success naming another item (the sword's key and place) lowers nothing and lets the ticket
    // go; an answer no purchase awaits touches nothing, not another request's pending mark.
    NuvorItem* sword = slots->GetItem(1, 4);
    ASSERT_NE(sword, nullptr);
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 1, {{"Ann", Record(kSword, 3), 5, 0}}));
    ASSERT_TRUE(search->SelectRow(0));
    ASSERT_TRUE(search->UseSearchTicket());
    Sent(1);
    Notice(0x144A, kit::ToVector(kit::LeBytes().U8(0).U32(kSword).U32(0x51).U8(1).U8(4).U8(0).Str()));
    EXPECT_EQ(slots->GetItem(1, 4), sword);
    EXPECT_EQ(ticket->GetAttribute(IAT_CUR_STACK), 1);
    EXPECT_FALSE(ticket->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    slots->request.requestPending = 1;
    answer(0, 0);
    EXPECT_EQ(slots->GetItem(1, 9), ticket);
    EXPECT_TRUE(slots->IsRequestPending());
    slots->ClearPendingRequest();
    // The last one used: the ticket goes.
    Notice(RCM_TRADE_SEARCH, kit::TradeSearchAnswerBytes(0, 1, {{"Ann", Record(kSword, 3), 5, 0}}));
    ASSERT_TRUE(search->SelectRow(0));
    ASSERT_TRUE(search->UseSearchTicket());
    Sent(1);
    answer(0, 0);
    EXPECT_EQ(slots->GetItem(1, 9), nullptr);
}

TEST_F(StreetStall, ALayoutWithoutItsControlCountLeavesTheSearchUnopenable) {
    auto control = kit::LayoutControl;
    kit::UiLayoutFile file;
    file.width = 200;
    file.height = 100;
    file.controls.assign(42, control(10, 0, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/trade_search.ui", file.Bytes());
    CUITradeSearch broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

}  // namespace street_stall_test
