#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/InputLanguage.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface/EditControl.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/MainInterface/UIDisCount.h"
#include "Interface3/NpcTrade/NpcTradeBase.h"
#include "Interface3/NpcTrade/NpcTradeTables.h"
#include "Interface3/NpcTrade/NpcTrader.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ItemMessages.h"
#include "Network/NetGameFunction.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "item/InventorySlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/DataTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TradeShopData.h"
#include "tables/TradeTableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kTradeNpcType = (5u << 16) | 0x21;
constexpr uint32_t kTradeNpcId = 900;
// Goods of shop kind 257's first page (item kind 1) and a bag item of the player.
constexpr uint32_t kPotion = 0x280010, kSword = 0x280011, kAxe = 0x280015, kArrows = 0x280016;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class NpcShop : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        Switch(98, false);  // the plain purchase and sale messages, without the NPC tax
        for (const npctrade::PageSpec& page : npctrade::Pages())
            root.WriteFile("bitmaps/interface4/ui/" + Lower(page.layout), kit::NpcTradePageLayout(page.controlCount));
        root.WriteFile("bitmaps/interface4/ui/npctrade_mgr.ui", kit::NpcTradePageLayout(4));
        root.WriteFile("bitmaps/interface4/ui/siege_2.ui", kit::CommonShopLayout());
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kAxe), "Axe", 1);
        kit::AddItemRecord(weapons, layout, int(kArrows), "Arrows", 1);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        Script(kSword).attributes.Set(IAT_PRICE, 100);
        Script(kSword).attributes.Set(IAT_MAX_STACK, 1);
        Script(kAxe).attributes.Set(IAT_PRICE, 40);
        Script(kAxe).attributes.Set(IAT_MAX_STACK, 20);
        Script(kArrows).attributes.Set(IAT_PRICE, 2);
        Script(kArrows).attributes.Set(IAT_MAX_STACK, 250);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        ASSERT_NE(player, nullptr);
        g_pPlayerEntity = player.get();
        player->GetStatus()->money = 10000;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        player->GetStatus()->valueE = 100;  // the weight limit
        npc = dynamic_cast<CNpc*>(kit::EntityBuilder(5, 0x21, kTradeNpcId).At(300, 0, 400).Insert(world.Scene()));
        ASSERT_NE(npc, nullptr);
        Template(257);
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        OnInputLangChange(nullptr, 0x04090409u);
        ui.CloseWindow(CNpcTrade::kWindowId);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    CItemScript& Script(uint32_t type) { return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type))); }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    void Template(int job) {
        auto* raw = dynamic_cast<CNpcScript*>(world.Templates().FindScript(kTradeNpcType));
        if (!raw) {
            auto script = std::make_unique<CNpcScript>();
            script->TypeWord = kTradeNpcType;
            raw = script.get();
            world.Templates().Insert(std::move(script));
        }
        raw->Job = job;
    }
    // The NPC's goods list: one row an entry, graded rows below the NPC's level leave their slot empty.
    // The coupon dialog's layout: OK, Cancel and the coupon's cell.
    void WriteCouponDialog() {
        kit::UiLayoutFile dialog;
        dialog.width = 200;
        dialog.height = 120;
        dialog.controls = {kit::LayoutControl(0, 118, 88, 70, 22), kit::LayoutControl(0, 12, 88, 70, 22),
                           kit::LayoutControl(0, 84, 40, 32, 32)};
        root.WriteFile("bitmaps/interface4/ui/Discount.ui", dialog.Bytes());
    }
    void Goods(const std::vector<std::pair<uint32_t, int>>& rows) {
        kit::RecordFileBuilder trades(ItemTradeTableLayout());
        for (const auto& [type, grade] : rows) trades.Add().Set("NpcID", int(kTradeNpcType)).Set("ItemID", int(type)).Set("Grade", grade);
        trades.WriteTo(root, "data/ItemTrade.bin");
        shopSlot = std::make_unique<CNpcTradeShopSlot>(root.Path() + "\\data", LookupIn(items->GetItemScriptManager()));
    }
    // Creates the shop window (after the layouts and switches are in place) and opens it for the NPC.
    // As the talk menu does: close, the shop-page flag, the NPC, the mode, open.
    void Open(int16_t mode = 0, bool shopPageFlag = false) {
        if (!shop) {
            shop = new CNpcTrade(&ui);
            ui.AddWindow(shop);
        }
        ui.CloseWindow(CNpcTrade::kWindowId);
        if (shopPageFlag) items->SetShopPageFlag(1);
        shop->SetNpc(EntityKey(kTradeNpcType, kTradeNpcId));
        shop->SetTradeMode(mode);
        ui.OpenWindow(CNpcTrade::kWindowId, 0);
    }
    CNpcTrader* Container() const { return dynamic_cast<CNpcTrader*>(shop->GetActiveContainer()); }
    CNpcTradeBase* Page() const { return Container() ? Container()->GetCurrentPage() : nullptr; }
    // A press and release on goods cell i (0..29) of the current page.
    void PickCell(int i) {
        CUIControlBase* cell = Page()->GetCell(i);
        ASSERT_NE(cell, nullptr);
        cursor.MoveTo(cell->GetX() + 4, cell->GetY() + 4);
        cursor.Mouse().Clear();
        EXPECT_TRUE(shop->OnLButtonDown());
        shop->OnLButtonUp();
    }
    void PressControl(int index) {
        CUIControlBase* control = Page()->GetControl(index);
        ASSERT_NE(control, nullptr);
        cursor.MoveTo(control->GetX() + 4, control->GetY() + 4);
        shop->OnLButtonDown();
        shop->OnLButtonUp();
    }
    // Types a count into the open count input and confirms it at the next update.
    void EnterCount(const std::string& text) {
        CUIItemCountInput* input = Page()->GetCountInput();
        ASSERT_NE(input, nullptr);
        input->SetText(text);
        ASSERT_NE(input->GetDialog()->GetEdit(), nullptr);
        ASSERT_TRUE(input->GetDialog()->GetEdit()->HasFocus());
        kit::InputInjector::Type("\n");
        shop->Update(0.05f);
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    std::string LastChat() const {
        const auto& history = chat.History();
        return history.empty() ? std::string() : history.back().text + "/" + std::to_string(history.back().type);
    }
    std::string PriceText() const {
        auto* box = dynamic_cast<CUIControlTextBox*>(Page()->GetControl(npctrade::kPriceText));
        return box ? box->GetText() : "?";
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    kit::ChatTexts texts{1095, 1103, 2101, 2300, 2321, 2322, 2501, 4000, 400003, 4001, 4006};
    kit::EntityWorld world;
    CUIMgr ui{false};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CNpcTradeShopSlot> shopSlot;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CNpc* npc = nullptr;
    CNpcTrade* shop = nullptr;
};

TEST(NpcTradeTables, ShopKindsPagesAndContainersAgree) {
    EXPECT_EQ(npctrade::ContainerOfShopKind(257), 0);
    EXPECT_EQ(npctrade::ContainerOfShopKind(1281), npctrade::kCommonShopContainer);
    EXPECT_EQ(npctrade::ContainerOfShopKind(264), -1);
    EXPECT_EQ(npctrade::ContainerOfShopKind(272), -1);
    // Every page sits in the container that names it, and its extra controls and markers fit its count.
    const auto& pages = npctrade::Pages();
    const auto& containers = npctrade::Containers();
    for (size_t c = 0; c < containers.size(); ++c)
        for (int i = 0; i < containers[c].pageCount; ++i)
            EXPECT_EQ(pages[size_t(containers[c].pages[size_t(i)])].container, int(c)) << containers[c].className;
    for (const auto& page : pages) {
        EXPECT_GE(page.controlCount, 36) << page.className;
        EXPECT_LE(page.controlCount, 42) << page.className;
        if (page.firstMarker >= 0) EXPECT_EQ(page.firstMarker + 3, page.controlCount) << page.className;
    }
}

TEST_F(NpcShop, ShopKindPicksItsContainerOrNothing) {
    Switch(56, false);
    Goods({{kSword, 0}});
    Open();
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->GetId(), 94);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetId(), 106);
    // Kind 264 and a gated kind whose switch is off leave the frame open with nothing to show.
    for (int kind : {264, 265, 0x1FF}) {
        Template(kind);
        Open();
        EXPECT_TRUE(ui.IsWindowOpen(CNpcTrade::kWindowId)) << kind;
        EXPECT_EQ(shop->GetActiveContainer(), nullptr) << kind;
        EXPECT_FALSE(shop->OnLButtonDown()) << kind;
        EXPECT_FALSE(shop->HitTest()) << kind;
    }
    // Without the shop bit: open and empty as well.
    Template(5);
    Open();
    EXPECT_EQ(shop->GetActiveContainer(), nullptr);
    // A missing NPC queues the frame for closing.
    Template(257);
    Open();
    world.Scene().RemoveEntity(npc);
    ui.CloseWindow(CNpcTrade::kWindowId);
    ui.OpenWindow(CNpcTrade::kWindowId, 0);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CNpcTrade::kWindowId));
    EXPECT_EQ(shop->GetTradeMode(), 0);
}

TEST_F(NpcShop, GatedContainersExistOnlyWithTheirSwitch) {
    Switch(56, true);
    Switch(83, false);
    Template(265);
    Goods({{kSword, 0}});
    Open();
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->GetId(), 103);
    EXPECT_EQ(shop->GetContainer(9), nullptr);  // costume: switch 83 off
}

// The window is built at start-up, before the login names the service and its switches: a container
// whose switch the service turns on later is made when a shop of its kind opens (the angler's bait
// shop opened nothing but the bags).
TEST_F(NpcShop, AContainerWhoseSwitchCameOnAfterTheWindowWasBuiltOpensWithItsShop) {
    Switch(56, false);
    Template(265);
    Goods({{kSword, 0}});
    Open();
    EXPECT_EQ(Container(), nullptr);
    Switch(56, true);
    Open();
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->GetId(), 103);
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(Page()->IsActive());
}

TEST_F(NpcShop, AllPagesLoadWithTheirCountsAndAWrongCountTakesNothing) {
    for (int content : {56, 83, 106, 109, 154, 175}) Switch(content, true);
    root.WriteFile("bitmaps/interface4/ui/npctrade1_2.ui", kit::NpcTradePageLayout(40));
    auto* frame = new CNpcTrade(&ui);
    ui.AddWindow(frame);
    int pages = 0;
    for (int c = 0; c < 15; ++c) {
        auto* container = dynamic_cast<CNpcTrader*>(frame->GetContainer(c));
        if (!container) continue;
        for (int p = 0; p < container->GetPageCount(); ++p, ++pages) {
            CNpcTradeBase* page = container->GetPage(p);
            const bool wrong = std::string(page->Spec().layout) == "NpcTrade1_2.ui";
            EXPECT_EQ(page->IsLaidOutAsExpected(), !wrong) << page->Spec().className;
            EXPECT_EQ(page->IsOpenable(), !wrong) << page->Spec().className;
            EXPECT_EQ(page->GetId(), page->Spec().windowId);
            if (!wrong) EXPECT_EQ(page->GetShopInventory(), page->Spec().shopInventory) << page->Spec().className;
        }
    }
    EXPECT_EQ(pages, 26);
    EXPECT_NE(frame->GetContainer(npctrade::kCommonShopContainer), nullptr);
    // The page that failed its check draws nothing and takes no input.
    CNpcTradeBase* broken = dynamic_cast<CNpcTrader*>(frame->GetContainer(0))->GetPage(1);
    EXPECT_EQ(broken->GetCell(0), nullptr);
    EXPECT_EQ(broken->GetShopInventory(), 0);
    EXPECT_FALSE(broken->OnLButtonDown());
    EXPECT_FALSE(broken->OnLButtonUp());
    broken->Show();
}

TEST_F(NpcShop, CellsFollowTheScrollRowsAndAnEmptySlotKeepsItsPlace) {
    std::vector<std::pair<uint32_t, int>> rows(31, {kSword, 10});
    rows[2] = {kAxe, 0};  // graded below the NPC's level: its slot stays empty
    npc->npcValues[0] = 5;
    Goods(rows);
    Open();
    ASSERT_NE(Page(), nullptr);
    CUIControlScrollBar* bar = Page()->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTotal(), 6);
    EXPECT_EQ(bar->GetPage(), 5);
    EXPECT_EQ(Page()->SlotOfCell(0), 0);
    PickCell(2);  // the empty slot selects nothing
    EXPECT_EQ(Page()->GetSelectedSlot(), -1);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    PickCell(3);
    EXPECT_EQ(Page()->GetSelectedSlot(), 3);
    EXPECT_TRUE(cursor.Mouse().IsKind(CMouseHandler::kShopItem));
    EXPECT_EQ(cursor.Mouse().GetSourceSlot(), 3);
    EXPECT_EQ(cursor.Mouse().GetSourceNpcId().id, kTradeNpcId);
    // Released on no control of the page: the goods leave the mouse, the selection stays.
    cursor.MoveTo(Page()->GetX() + 250, Page()->GetY() + 320);
    EXPECT_FALSE(shop->OnLButtonUp());
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_EQ(Page()->GetSelectedSlot(), 3);
    // One row down: cell c shows slot 6 + c; the 31st slot is in the last row.
    cursor.MoveTo(bar->GetX() + 2, bar->GetY() + 20);
    EXPECT_TRUE(shop->OnMouseWheel(-1));
    EXPECT_EQ(Page()->GetScrollPosition(), 1);
    EXPECT_EQ(Page()->SlotOfCell(0), 6);
    EXPECT_EQ(Page()->SlotOfCell(29), 35);
    PickCell(24);
    EXPECT_EQ(Page()->GetSelectedSlot(), 30);
    PickCell(25);  // slot 31 lies past the goods
    EXPECT_EQ(Page()->GetSelectedSlot(), 30);
}

TEST_F(NpcShop, StackLimitOneBuysAtOnceWithTheHandWrittenBody) {
    Goods({{kSword, 0}});
    Open();
    PickCell(0);
    PressControl(2);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1513);
    // NPC type word and id, goods type, four zero bytes, count 1, page 0, slot 0, flag 0.
    const std::vector<uint8_t> expected = {0x21, 0x00, 0x05, 0x00, 0x84, 0x03, 0x00, 0x00, 0x11, 0x00,
                                           0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(frames[0].body, expected);
    EXPECT_EQ(Page()->GetCountInput(), nullptr);

    // The 70-byte answer: result 0, the item for inventory 1 slot 3, the new money.
    kit::LeBytes answer(70);
    answer.At(0).U8(0).U32(kSword).U32(0x4455).At(51).U8(1).U8(3).U8(1).At(62).U32(9900).I32(0);
    ASSERT_TRUE(server.SendFrame(0x1513, kit::BodyOf(answer)));
    for (int i = 0; i < 500 && slots->IsRequestPending(); ++i) {
        core.ProcessNetwork(kFrameGame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(player->GetStatus()->money, 9900);
    NuvorItem* bought = slots->GetItem(1, 3);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->GetId().type, kSword);
    EXPECT_EQ(LastChat(), "SwordT4001/12");

    // Mode 2 sets the flag byte.
    Open(2);
    PickCell(0);
    PressControl(2);
    const auto marked = Sent(1);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].body.back(), 1);
}

TEST_F(NpcShop, MoneyStakedInALootDivisionBuysNothing) {
    auto* division = new CUIPartyBootyDivision(&ui);
    ui.AddWindow(division);
    Goods({{kSword, 0}});
    Open();
    division->stake = 5;
    PickCell(0);
    PressControl(2);
    EXPECT_TRUE(Sent(1).empty());
    EXPECT_EQ(LastChat(), "T1095/6");
    // A stake of nothing (or a typed negative one) leaves buying alone.
    division->stake = -5;
    PressControl(2);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1513);
}

TEST_F(NpcShop, BundleGoodsBuy250AfterAOneUnitMoneyCheck) {
    Goods({{kArrows, 0}});
    Script(kArrows).attributes.Set(IAT_ITEM_TYPE, 29);  // after the goods were sorted into their page
    player->GetStatus()->money = 2;  // one unit, not 250
    Open();
    PickCell(0);
    PressControl(2);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body[16], 250);
    // Less than one unit: text 2300, nothing sent.
    slots->ClearPendingRequest();
    player->GetStatus()->money = 1;
    PressControl(2);
    EXPECT_EQ(LastChat(), "T2300/6");
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(NpcShop, CountInputChecksTheCountBeforeAnythingIsSent) {
    Goods({{kAxe, 0}, {kSword, 0}});
    Open();
    PickCell(0);
    PressControl(2);
    CUIItemCountInput* input = Page()->GetCountInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(Page()->countInputPending, 1);
    EXPECT_EQ(input->GetDialog()->GetEditText(), "1");
    struct Case {
        std::string count;
        std::string chat;
    };
    // 0, the limit + 1, the one-byte wire limit, and a count the money does not cover.
    player->GetStatus()->money = 100;
    for (const Case& c : {Case{"0", "T2322/6"}, Case{"21", "T2321/6"}, Case{"256", "T2321/6"}, Case{"3", "T2101/6"}}) {
        if (c.count == "256") Script(kAxe).attributes.Set(IAT_MAX_STACK, 300);
        if (c.count == "3") Script(kAxe).attributes.Set(IAT_MAX_STACK, 20);
        PressControl(2);
        EnterCount(c.count);
        EXPECT_EQ(LastChat(), c.chat) << c.count;
        EXPECT_EQ(Page()->GetCountInput(), nullptr) << c.count;
        EXPECT_EQ(Page()->countInputPending, 0) << c.count;
    }
    EXPECT_TRUE(Sent(0).empty());
    // A good count goes out, and prefills the next input for the same goods only.
    player->GetStatus()->money = 10000;
    PressControl(2);
    EnterCount("7");
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body[16], 7);
    slots->ClearPendingRequest();
    PressControl(2);
    EXPECT_EQ(Page()->GetCountInput()->GetDialog()->GetEditText(), "7");
    Page()->GetCountInput()->SetResult(2);
    shop->Update(0.05f);
    EXPECT_EQ(Page()->GetCountInput(), nullptr);
    // Other goods: 1; under a Japanese keyboard layout the box starts empty.
    Script(kSword).attributes.Set(IAT_MAX_STACK, 5);
    PickCell(1);
    PressControl(2);
    EXPECT_EQ(Page()->GetCountInput()->GetDialog()->GetEditText(), "1");
    Page()->GetCountInput()->SetResult(2);
    shop->Update(0.05f);
    OnInputLangChange(nullptr, 0x04110411u);
    PressControl(2);
    EXPECT_EQ(Page()->GetCountInput()->GetDialog()->GetEditText(), "");
}

TEST_F(NpcShop, ThePlayerFartherThan1000UnitsClosesTheShop) {
    Goods({{kAxe, 0}});
    world.Scene().SetEntityPosition(npc, 0.0f, 0.0f, 0.0f);
    world.Scene().SetEntityPosition(player.get(), 1000.0f, 0.0f, 0.0f);
    Open();
    PickCell(0);
    PressControl(2);
    ASSERT_NE(Page()->GetCountInput(), nullptr);
    shop->Update(0.05f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CNpcTrade::kWindowId));
    EXPECT_NE(Page()->GetCountInput(), nullptr);
    CNpcTradeBase* page = Page();
    world.Scene().SetEntityPosition(player.get(), 1000.1f, 0.0f, 0.0f);
    shop->Update(0.05f);
    EXPECT_EQ(page->GetCountInput(), nullptr);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CNpcTrade::kWindowId));
}

TEST_F(NpcShop, ShownPriceFollowsModeTwoAndTheKnownTax) {
    Goods({{kSword, 0}, {kAxe, 0}});
    Switch(28, true);
    Open(2);
    PickCell(0);
    shop->Show();
    EXPECT_EQ(PriceText(), "129");  // 100 x the 32-bit 1.3, cut
    EXPECT_FALSE(Page()->IsMarkerShown(0));
    EXPECT_TRUE(Page()->IsMarkerShown(2));
    // Mode 0: the plain price and the first marker; switch 28 off shows only the first marker.
    Open(0);
    PickCell(0);
    shop->Show();
    EXPECT_EQ(PriceText(), "100");
    EXPECT_TRUE(Page()->IsMarkerShown(0));
    EXPECT_FALSE(Page()->IsMarkerShown(1));
    Switch(28, false);
    Open(1);
    EXPECT_TRUE(Page()->IsMarkerShown(0));
    EXPECT_FALSE(Page()->IsMarkerShown(1));
    // Tax 10 % on 1,005: shown only once the guild's name is known. The NPC's label asks the server
    // for its tax guild (once, not every frame) and takes the name from the answer.
    GuildDataManager guilds;
    RegisterEntityRequests(core);
    Switch(98, true);
    Script(kSword).attributes.Set(IAT_PRICE, 1005);
    npc->npcValues[0] = 9;
    npc->npcValues[1] = 10;
    Open(0);
    PickCell(0);
    shop->Show();
    EXPECT_EQ(PriceText(), "1,005");
    npc->RefreshTaxGuildName();
    npc->RefreshTaxGuildName();
    const auto asked = Sent(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].opcode, 0x212A);
    EXPECT_EQ(asked[0].body, (std::vector<uint8_t>{9, 0, 0, 0}));
    kit::LeBytes summary(52);
    summary.At(1).U32(9).U32(0).Text("Keepers", 18);
    ASSERT_TRUE(server.SendFrame(0x212A, kit::BodyOf(summary)));
    for (int i = 0; i < 500 && !guilds.FindGuildName(9); ++i) {
        core.ProcessNetwork(kFrameGame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    npc->RefreshTaxGuildName();
    EXPECT_EQ(npc->taxGuildName, "Keepers");
    shop->Show();
    EXPECT_EQ(PriceText(), "1,105");
    // Deactivation empties the price.
    ui.CloseWindow(CNpcTrade::kWindowId);
    EXPECT_EQ(dynamic_cast<CNpcTrader*>(shop->GetContainer(0))->GetPage(0)->GetSelectedSlot(), -1);
}

TEST_F(NpcShop, TabsMapAsTheirShopsSay) {
    Goods({{kSword, 0}});
    // The etc shop: 116 shows the scrolls (tab 2), 117 the various things (tab 1).
    Template(261);
    Open();
    ASSERT_NE(Container(), nullptr);
    Container()->SelectTab(116);
    EXPECT_EQ(Container()->GetTab(), 2);
    EXPECT_EQ(Page()->GetId(), 116);
    Container()->SelectTab(117);
    EXPECT_EQ(Container()->GetTab(), 1);
    EXPECT_EQ(Page()->GetId(), 117);
    // A reopened shop shows its last tab.
    ui.CloseWindow(CNpcTrade::kWindowId);
    EXPECT_EQ(dynamic_cast<CNpcTrader*>(shop->GetContainer(4))->GetCurrentPage(), nullptr);
    Open();
    EXPECT_EQ(Page()->GetId(), 117);
    // The long-weapon shop refuses the arrows while the shop-page flag is set, and shows the bow
    // in their place.
    Template(258);
    Open();
    Container()->SelectTab(110);
    EXPECT_EQ(Page()->GetId(), 110);
    Open(2, true);
    EXPECT_EQ(Page()->GetId(), 108);
    Container()->SelectTab(109);
    EXPECT_EQ(Page()->GetId(), 109);
    Container()->SelectTab(110);
    EXPECT_EQ(Container()->GetTab(), 1);
    EXPECT_EQ(Page()->GetId(), 109);
    // Closing clears the flag and the mode.
    ui.CloseWindow(CNpcTrade::kWindowId);
    EXPECT_EQ(items->GetShopPageFlag(), 0);
    EXPECT_EQ(shop->GetTradeMode(), 0);
    // The pet shop only makes the named page current.
    Template(263);
    Open();
    CNpcTradeBase* first = Page();
    Container()->SelectTab(1);
    EXPECT_NE(Page(), first);
    EXPECT_FALSE(Page()->IsActive());
}

TEST_F(NpcShop, ABagItemDroppedOnThePageIsSoldAndAnEquippedOneIsNot) {
    Goods({{kSword, 0}});
    Open();
    NuvorItem* potion = items->CreateItemFromID2(NuvorID2(kPotion, 0x66));
    potion->SetAttribute(IAT_CUR_STACK, 4);
    ASSERT_TRUE(slots->SetItem(1, 5, potion, nullptr));
    std::unique_ptr<NuvorItem> worn(items->CreateItemFromID2(NuvorID2(kSword, 0x67)));
    // Equipped: nothing is sent, the item leaves the mouse.
    cursor.Mouse().SetPickedItem(worn.get());
    cursor.Mouse().SetSourceContainer(0);
    cursor.Mouse().SetSourceSlot(1);
    cursor.MoveTo(Page()->GetX() + 100, Page()->GetY() + 100);
    EXPECT_TRUE(shop->OnLButtonUp());
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_TRUE(Sent(0).empty());
    // From a bag: 0x1501 with the NPC key, the item, its count and place.
    cursor.Mouse().SetPickedItem(potion);
    cursor.Mouse().SetSourceContainer(1);
    cursor.Mouse().SetSourceSlot(5);
    EXPECT_TRUE(shop->DropOnActiveContainer());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1501);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U32(kTradeNpcType).U32(kTradeNpcId).U32(kPotion).U32(0x66).U8(4).U8(1).U8(5)));
    EXPECT_EQ(frames[0].body.size(), 19u);
}

TEST_F(NpcShop, CarriedGoodsLeaveTheMouseWhenTheirShopIsGone) {
    Goods({{kSword, 0}});
    Open();
    PickCell(0);
    PickCell(0);  // pressed again: the goods are on the mouse
    cursor.Mouse().Clear();
    CUIControlBase* cell = Page()->GetCell(0);
    cursor.MoveTo(cell->GetX() + 4, cell->GetY() + 4);
    shop->OnLButtonDown();
    ASSERT_TRUE(cursor.Mouse().IsKind(CMouseHandler::kShopItem));
    world.Scene().RemoveEntity(npc);
    shop->Update(0.05f);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    shop->BuySelected();  // the goods are gone: nothing to buy
    EXPECT_TRUE(Sent(0).empty());
}

// The coupon purchase: the coupon-buy control opens the dialog at the cursor; only a coupon goes
// into it; OK sends the 26-byte purchase and the coupon stays marked for the answer; Cancel frees
// a placed coupon; OK without a coupon buys as usual.
TEST_F(NpcShop, TheCouponDialogTakesACouponAndOkSendsTheDiscountPurchase) {
    WriteCouponDialog();
    Goods({{kSword, 0}});
    Open();
    NuvorItem* couponItem = items->CreateItemFromID2(NuvorID2(kPotion, 0x71));
    couponItem->SetAttribute(IAT_ITEM_TYPE, 36);
    ASSERT_TRUE(slots->SetItem(1, 5, couponItem, nullptr));
    NuvorItem* other = items->CreateItemFromID2(NuvorID2(kPotion, 0x72));
    ASSERT_TRUE(slots->SetItem(1, 6, other, nullptr));
    auto release = [&](int control) {
        CUIControlBase* c = Page()->GetCouponDialog()->GetControl(control);
        cursor.MoveTo(c->GetX() + 4, c->GetY() + 4);
        shop->OnLButtonDown();
        return shop->OnLButtonUp();
    };
    auto openDialog = [&] {
        PickCell(0);
        PressControl(37);  // the coupon-buy control of the first weapon page
        ASSERT_NE(Page()->GetCouponDialog(), nullptr);
        EXPECT_EQ(Page()->couponMode, 1);
    };
    openDialog();
    // Not a coupon: text 2501 and the item stays on the mouse.
    cursor.Mouse().SetPickedItem(other);
    release(CUIDisCount::kCouponSlot);
    EXPECT_EQ(LastChat(), "T2501/6");
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), other);
    EXPECT_EQ(Page()->coupon, nullptr);
    cursor.Mouse().Clear();
    cursor.Mouse().SetPickedItem(couponItem);
    release(CUIDisCount::kCouponSlot);
    ASSERT_EQ(Page()->coupon, couponItem);
    EXPECT_TRUE(couponItem->inUse);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_TRUE(release(CUIDisCount::kOk));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1514);
    // NPC key, goods type and serial, shop page and slot, count 1, coupon serial and place, mode 0.
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U32(kTradeNpcType).U32(kTradeNpcId).U32(kSword).U32(0).U8(0).U8(0).U8(1)
                                        .U32(0x71).U8(1).U8(5).U8(0)));
    EXPECT_EQ(Page()->GetCouponDialog(), nullptr);
    EXPECT_EQ(Page()->couponMode, 0);
    EXPECT_EQ(Page()->count, -1);
    EXPECT_TRUE(couponItem->inUse);  // until the answer removes it

    // Cancel gives a placed coupon back.
    couponItem->inUse = false;
    slots->ClearPendingRequest();
    openDialog();
    cursor.Mouse().SetPickedItem(couponItem);
    release(CUIDisCount::kCouponSlot);
    EXPECT_TRUE(release(CUIDisCount::kCancel));
    EXPECT_FALSE(couponItem->inUse);
    EXPECT_EQ(Page()->GetCouponDialog(), nullptr);
    EXPECT_TRUE(Sent(0).empty());

    // OK without a coupon: the ordinary purchase.
    openDialog();
    EXPECT_TRUE(release(CUIDisCount::kOk));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1513);
}

// The placed coupon's icon is drawn from the texture its icon has at that frame: one the resource
// manager freed and made again is drawn from the new texture, not from the one that went.
TEST_F(NpcShop, ACouponIconMadeAgainIsDrawnFromItsNewTexture) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    kit::TargaDesc desc;
    desc.width = desc.height = 32;
    root.WriteFile("bitmaps/item/coupon_icon.qtx", kit::TargaQtxFile(desc));
    Script(kPotion).imageName = "coupon_icon.qtx";
    WriteCouponDialog();
    Goods({{kSword, 0}});
    Open();
    NuvorItem* coupon = items->CreateItemFromID2(NuvorID2(kPotion, 0x71));
    coupon->SetAttribute(IAT_ITEM_TYPE, 36);
    ASSERT_TRUE(slots->SetItem(1, 5, coupon, nullptr));
    PickCell(0);
    PressControl(37);
    CUIDisCount* discount = Page()->GetCouponDialog();
    ASSERT_NE(discount, nullptr);
    const CUIControlBase* slot = discount->GetControl(CUIDisCount::kCouponSlot);
    cursor.MoveTo(slot->GetX() + 4, slot->GetY() + 4);
    cursor.Mouse().SetPickedItem(coupon);
    shop->OnLButtonDown();
    shop->OnLButtonUp();
    ASSERT_EQ(Page()->coupon, coupon);
    const auto drawnOnSlot = [&]() -> gfx::Texture* {
        queue.Clear();
        discount->Show();
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.x == float(slot->GetX()) && r.y == float(slot->GetY())) return r.texture;
        return nullptr;
    };
    ASSERT_NE(drawnOnSlot(), nullptr);
    gfx::Texture* again = kit::ReloadItemIcon(*items, *coupon, root);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(drawnOnSlot(), again);
    Page()->CancelCouponDialog();
}

// A second coupon dropped into the dialog replaces the first, which is free again; a coupon whose
// purchase could not be sent is freed too.
TEST_F(NpcShop, ASecondCouponReplacesAndFreesTheFirst) {
    WriteCouponDialog();
    Goods({{kSword, 0}});
    Open();
    NuvorItem* first = items->CreateItemFromID2(NuvorID2(kPotion, 0x71));
    NuvorItem* second = items->CreateItemFromID2(NuvorID2(kPotion, 0x73));
    for (NuvorItem* coupon : {first, second}) coupon->SetAttribute(IAT_ITEM_TYPE, 36);
    ASSERT_TRUE(slots->SetItem(1, 5, first, nullptr));
    ASSERT_TRUE(slots->SetItem(1, 7, second, nullptr));
    PickCell(0);
    PressControl(37);
    ASSERT_NE(Page()->GetCouponDialog(), nullptr);
    CUIControlBase* place = Page()->GetCouponDialog()->GetControl(CUIDisCount::kCouponSlot);
    for (NuvorItem* coupon : {first, second}) {
        cursor.Mouse().SetPickedItem(coupon);
        cursor.MoveTo(place->GetX() + 4, place->GetY() + 4);
        shop->OnLButtonDown();
        shop->OnLButtonUp();
    }
    EXPECT_EQ(Page()->coupon, second);
    EXPECT_TRUE(second->inUse);
    EXPECT_FALSE(first->inUse);

    // The link is gone: the purchase cannot go out, no answer will remove the coupon, so it is free
    // again and the dialog closes all the same.
    CServerPacketManager* link = core.GetLink(0);
    ASSERT_NE(link, nullptr);
    auto* tcp = link->tcpClient;
    link->tcpClient = nullptr;
    CUIControlBase* ok = Page()->GetCouponDialog()->GetControl(CUIDisCount::kOk);
    cursor.MoveTo(ok->GetX() + 4, ok->GetY() + 4);
    shop->OnLButtonDown();
    EXPECT_TRUE(shop->OnLButtonUp());
    link->tcpClient = tcp;
    EXPECT_FALSE(second->inUse);
    EXPECT_EQ(Page()->coupon, nullptr);
    EXPECT_EQ(Page()->GetCouponDialog(), nullptr);
    EXPECT_TRUE(Sent(0).empty());
}

// ---------------------------------------------------------------- the common shop (kind 1281)

class CommonShop : public NpcShop {
protected:
    void SetUp() override {
        NpcShop::SetUp();
        if (HasFatalFailure()) return;
        Template(1281);
        // Attribute 1 of 7 puts goods on the common shop's one page.
        for (uint32_t type : {kSword, kAxe}) Script(type).attributes.Set(IAT_DESCRIPTION, 7);
    }
    CUICommonNpcTrade* Common() const { return dynamic_cast<CUICommonNpcTrade*>(shop->GetActiveContainer()); }
    void Press(int index) {
        CUIControlBase* control = Common()->GetControl(index);
        ASSERT_NE(control, nullptr);
        cursor.MoveTo(control->GetX() + 4, control->GetY() + 4);
        shop->OnLButtonDown();
        shop->OnLButtonUp();
    }
    void Pick(int cell) {
        cursor.Mouse().Clear();
        Press(CUICommonNpcTrade::kFirstCell + cell);
    }
    void Count(const std::string& text) {
        CUIItemCountInput* input = Common()->GetCountInput();
        ASSERT_NE(input, nullptr);
        input->SetText(text);
        kit::InputInjector::Type("\n");
        shop->Update(0.05f);
    }
};

// A layout of another count leaves both the common shop and the shop frame unopenable.
TEST_F(CommonShop, AWrongLayoutClosesEveryShop) {
    root.WriteFile("bitmaps/interface4/ui/siege_2.ui", kit::CommonShopLayout(47));
    CNpcTrade frame(&ui);
    EXPECT_FALSE(frame.IsOpenable());
    EXPECT_FALSE(frame.GetContainer(npctrade::kCommonShopContainer)->IsOpenable());
    root.WriteFile("bitmaps/interface4/ui/siege_2.ui", kit::CommonShopLayout());
    CNpcTrade good(&ui);
    EXPECT_TRUE(good.IsOpenable());
}

// Stack limit 1 buys at once with count 1; too little money for one unit posts 2300. Other limits open
// the count input showing the limit: 0 posts 2322, above the limit item error 14, above the money
// item error 7, a good count buys.
TEST_F(CommonShop, TheGoodsBuyAtOnceOrThroughTheCountInput) {
    Goods({{kSword, 0}, {kAxe, 0}});
    Open();
    ASSERT_NE(Common(), nullptr);
    Pick(0);
    EXPECT_EQ(Common()->GetSelectedSlot(), 0);
    player->GetStatus()->money = 99;
    Press(CUICommonNpcTrade::kBuy);
    EXPECT_EQ(LastChat(), "T2300/6");
    player->GetStatus()->money = 100;
    Press(CUICommonNpcTrade::kBuy);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1513);
    EXPECT_EQ(frames[0].body[16], 1);
    slots->ClearPendingRequest();

    Pick(1);
    Press(CUICommonNpcTrade::kBuy);
    ASSERT_NE(Common()->GetCountInput(), nullptr);
    std::string prompt;
    for (const ChildDlgLine& line : Common()->GetCountInput()->GetDialog()->lines) prompt += line.text;
    EXPECT_NE(prompt.find("T4000 (MAX:20)"), std::string::npos) << prompt;
    struct Case {
        std::string count, chat;
    };
    player->GetStatus()->money = 100;
    for (const Case& c : {Case{"0", "T2322/6"}, Case{"21", "T2321/12"}, Case{"3", "T1103/12"}}) {
        if (!Common()->GetCountInput()) Press(CUICommonNpcTrade::kBuy);
        Count(c.count);
        EXPECT_EQ(LastChat(), c.chat) << c.count;
        EXPECT_EQ(Common()->GetCountInput(), nullptr) << c.count;
    }
    EXPECT_TRUE(Sent(0).empty());
    Press(CUICommonNpcTrade::kBuy);
    Count("2");
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body[16], 2);
}

// A dropped bag item is sold; an equipped one only leaves the mouse.
TEST_F(CommonShop, BagItemsAreSoldAndEquippedOnesAreNot) {
    Goods({{kSword, 0}});
    Open();
    NuvorItem* bagItem = items->CreateItemFromID2(NuvorID2(kAxe, 0x81));
    ASSERT_TRUE(slots->SetItem(1, 2, bagItem, nullptr));
    cursor.Mouse().SetPickedItem(bagItem);
    cursor.Mouse().SetSourceContainer(0);
    cursor.Mouse().SetSourceSlot(2);
    cursor.MoveTo(Common()->GetX() + 100, Common()->GetY() + 280);
    EXPECT_TRUE(shop->OnLButtonUp());
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_TRUE(Sent(0).empty());
    cursor.Mouse().SetPickedItem(bagItem);
    cursor.Mouse().SetSourceContainer(1);
    EXPECT_TRUE(shop->OnLButtonUp());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1501);
}

// The scroll range follows the shop's slot count: goods past the thirtieth are reached.
TEST_F(CommonShop, TheScrollBarReachesEveryRow) {
    std::vector<std::pair<uint32_t, int>> rows(40, {kSword, 0});
    rows[36] = {kAxe, 0};
    Goods(rows);
    Open();
    CUIControlScrollBar* bar = Common()->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    cursor.MoveTo(Common()->GetX() + 100, Common()->GetY() + 100);
    for (int i = 0; i < 3; ++i) shop->OnMouseWheel(-1);
    ASSERT_GE(bar->GetPos(), 1);
    const int row = bar->GetPos();
    Pick(36 - 6 * row);
    EXPECT_EQ(Common()->GetSelectedSlot(), 36);
    ASSERT_NE(Common()->SelectedGoods(), nullptr);
    EXPECT_EQ(Common()->SelectedGoods()->GetId().type, kAxe);
}

// Walking 1000.1 units away closes the shop frame and the open count input.
TEST_F(CommonShop, WalkingAwayClosesTheShopAndTheInput) {
    Goods({{kAxe, 0}});
    world.Scene().SetEntityPosition(npc, 0.0f, 0.0f, 0.0f);
    world.Scene().SetEntityPosition(player.get(), 1000.0f, 0.0f, 0.0f);
    Open();
    Pick(0);
    Press(CUICommonNpcTrade::kBuy);
    ASSERT_NE(Common()->GetCountInput(), nullptr);
    shop->Update(0.05f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CNpcTrade::kWindowId));
    CUICommonNpcTrade* common = Common();
    world.Scene().SetEntityPosition(player.get(), 1000.1f, 0.0f, 0.0f);
    shop->Update(0.05f);
    EXPECT_EQ(common->GetCountInput(), nullptr);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CNpcTrade::kWindowId));
}

}  // namespace
