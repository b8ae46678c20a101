// The inventory window against the game-server double: bodies chosen by the shown inventory's slot
// count, the drop rules turned into item requests byte for byte, the count input, money and ground
// drops, and the cell drawing through the recording batcher.
#include "Interface3/Inventory/Inven.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Inventory/UIItemOpen.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"
#include "Network/Disposer.h"
#include "Network/HonorRewardMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "item/BankItemTable.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ClientLink.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/DataTableSchemas.h"
#include "tables/ExpTable.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Guild/UINewGuildSendMoney.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/Inventory/PetExplain.h"
#include "Interface3/Inventory/SmallExplain.h"
#include "Skill/SkillData.h"
#include "Network/ProtocolData.h"
#include "Network/NpcServiceProtocols.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface3/PvpDungeon/UIIndunInvenAlert.h"
#include "Skill/IndunInven.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/ItemPet.h"

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kPotion = 0x280010, kSword = 0x280011, kTimed = 0x280012;
// A counted etc item (kind 209) with its details entry, and a mount (category 0x3D, kind 53).
constexpr uint32_t kCounted = 0x2C0020, kUnlimited = 0x2C0021, kMount = 0x3D0001;
constexpr int kIconImage = NuvorItemManager::kMissingIconImage;
constexpr int kCell = 32;

const int kBodyCells[] = {30, 6, 12, 18, 24, 36, 42, 48, 54, 60};

class Inventory : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        BankItemTable::ForgetReports();
        SetServiceIndex(0);
        ASSERT_TRUE(images.Add(kIconImage, 32, 32));
        ASSERT_TRUE(images.Add(5, 32, 32));
        kit::TempDataRoot& root = images.root;
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kTimed), "Timed", 262);
        kit::AddItemRecord(weapons, layout, int(kCounted), "Counted", 209);
        kit::AddItemRecord(weapons, layout, int(kUnlimited), "Unlimited", 209);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        kit::RecordFileBuilder details(ItemEtcDetailsTableLayout());
        details.Add().Set("ID", 1).Set("EtcItemID", int(kCounted)).Set("ItemMaxUseCount", 5).Set("ItemReuseTime", 1000);
        details.Add().Set("ID", 2).Set("EtcItemID", int(kUnlimited)).Set("ItemMaxUseCount", 30000);
        details.WriteTo(root, "data/ItemEtcDetails.bin");
        const TableLayout& ridingLayout = ItemRidingTableLayout();
        kit::RecordFileBuilder riding(ridingLayout);
        kit::AddItemRecord(riding, ridingLayout, int(kMount), "Mount", 53).Set("Speed", 30).Set("CastingTime", 2500);
        riding.WriteTo(root, "data/ItemRiding.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        items->GetItemScriptManager()->Find(int(kPotion))->attributes.Set(IAT_MAX_STACK, 10);
        WriteLayouts(0);
        kit::UiLayoutFile time;
        for (int i = 0; i < CUICoolingTimeImage::kFrames; ++i) {
            kit::UiControlRecord r;
            r.type = 1;
            r.width = r.height = 32;
            r.imageId = 5;
            time.controls.push_back(r);
        }
        root.WriteFile("bitmaps/interface4/ui/time.ui", time.Bytes());
        ui.AddWindow(new CUICoolingTimeImage(&ui));

        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        player->GetStatus()->money = 5000;
        RegisterItemProtocols(core);
        RegisterItemUseProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player.reset();
        ResetPerformanceTimer();
    }
    // The frame with no controls and the ten bodies at the exact counts the members need; the body
    // of wrongCells gets one control too few.
    void WriteLayouts(int wrongCells) {
        kit::UiLayoutFile frame;
        frame.width = 300;
        frame.height = 520;
        images.root.WriteFile("bitmaps/interface4/ui/iteminventory_mgr_extend.ui", frame.Bytes());
        for (int i = 0; i < 10; ++i) {
            const int cells = i == 0 ? 6 : 6 * (i + 1);
            const int count = cells + 32 - (cells == wrongCells && cells <= 24 ? 1 : 0);
            const std::string name = "bitmaps/interface4/ui/itemInventory_bag_extend_" + std::to_string(i + 1) + ".ui";
            images.root.WriteFile(name, kit::InventoryBodyLayout(cells, cells > 24 && cells == wrongCells ? 0 : count, 5));
        }
        // The count input's dialog.
        images.root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        images.root.WriteFile("bitmaps/interface4/ui/08_costumeinven.ui", kit::CostumeBankLayout());
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_GE(frames.size(), count);
        return frames;
    }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    // The centre of a cell of the current (60-cell) body.
    static void CellCentre(CItemInventory& window, int slot, int& x, int& y) {
        const CUIControlBase* cell = window.GetCurrentBody()->GetControl(CInven::kFirstCell + slot);
        x = cell->GetX() + kCell / 2;
        y = cell->GetY() + kCell / 2;
    }
    void Press(CItemInventory& window, int slot) {
        int x = 0, y = 0;
        CellCentre(window, slot, x, y);
        cursor.MoveTo(x, y);
        window.OnLButtonDown();
    }
    bool Release(CItemInventory& window, int slot) {
        int x = 0, y = 0;
        CellCentre(window, slot, x, y);
        cursor.MoveTo(x, y);
        return window.OnLButtonUp();
    }
    std::string LastLine() const { return chat.lines.empty() ? "" : chat.lines.back().text; }
    // The item opening window of one to four entries: title, finish, take, take all, check boxes, counts.
    void WriteItemOpenLayout() {
        kit::UiLayoutFile open;
        open.width = open.height = 200;
        for (int i = 0; i < 12; ++i)
            open.controls.push_back(kit::LayoutControl(i < 4 ? 0 : i < 8 ? 5 : 10, 20 * (i % 4), 30 * (i / 4), 16, 16));
        images.root.WriteFile("bitmaps/interface4/ui/itemetcdetails_1.ui", open.Bytes());
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    void Content(int n, bool on) {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1);
    }
    void Carry(NuvorItem* item, int container, int slot) {
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(container);
        cursor.Mouse().SetSourceSlot(slot);
    }

    kit::UiImages images;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    kit::ChatTexts texts{{3020, 3044, 1107, 3028, 200012, 200018, 200046, 200010, 1102, 1657, 1658, 2101, 2321,
                          2322, 4004, 4005, 5503, 6549, 61501, 1606, 1607, 3103, 90003, 90004, 7619, 7759, 7760,
                          6455, 6617, 200023, 14000, 6701, 6702, 9000001, 9000002, 9000009, 5050, 5056, 5057, 200064, 1100004, 3025,
                          3026, 3036, 3037, 3041, 3042, 8011, 8012, 200029, 200055, 200056, 200057, 9000003, 200000, 8001, 8003, 8004, 8006, 8007, 8008, 8013, 8005, 8211, 8212, 8010, 46001, 1101, 1900219}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

TEST_F(Inventory, BodiesFollowTheSlotCountAndAWrongLayoutLeavesOneUnopenable) {
    WriteLayouts(12);
    CItemInventory window(&ui, 10, 10, 300, 520);
    ASSERT_TRUE(window.IsOpenable());
    for (int i = 0; i < CItemInventory::kBodyCount; ++i) {
        EXPECT_EQ(window.GetBody(i)->GetCellCount(), kBodyCells[i]);
        EXPECT_EQ(window.GetBody(i)->IsOpenable(), kBodyCells[i] != 12) << kBodyCells[i];
        EXPECT_EQ(window.GetBody(i)->GetX(), window.GetX());
    }
    EXPECT_EQ(window.GetCurrentBody()->GetCellCount(), 60);
    // A bag of 12 slots: its body; a count of no body keeps the body but stores the inventory.
    slots->OpenInventory(2, 12);
    slots->OpenInventory(3, 7);
    cursor.Mouse().SetPickedItem(Give(kSword, 1, 1, 0));
    EXPECT_EQ(window.SelectInventory(2), -1);
    EXPECT_EQ(window.GetCurrentBody()->GetCellCount(), 12);
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    window.SelectInventory(3);
    EXPECT_EQ(window.GetCurrentBody()->GetCellCount(), 12);
    EXPECT_EQ(slots->shownBagInven, 3);
    // A closed inventory is not shown.
    window.SelectInventory(4);
    EXPECT_EQ(slots->shownBagInven, 3);

    // A frame layout that holds controls makes the window unopenable.
    kit::UiLayoutFile frame;
    frame.controls.resize(1);
    images.root.WriteFile("bitmaps/interface4/ui/iteminventory_mgr_extend.ui", frame.Bytes());
    CItemInventory broken(&ui, 10, 10, 300, 520);
    EXPECT_FALSE(broken.IsOpenable());
    EXPECT_EQ(broken.GetCurrentBody(), nullptr);
}

// A cell hovered shows its item's tip; the item-open window lying over that cell takes the move, so the
// item beneath it is no longer the hovered one.
TEST_F(Inventory, AnItemOpenWindowOverTheCellsTakesTheMouseMove) {
    WriteItemOpenLayout();
    slots->OpenInventory(2, 12);
    CItemInventory window(&ui, 10, 10, 300, 520);
    Give(kSword, 7, 2, 3);
    window.SelectInventory(2);
    int x = 0, y = 0;
    CellCentre(window, 3, x, y);
    cursor.MoveTo(x, y);
    window.OnMouseMove();
    EXPECT_EQ(window.GetHoverSlot(), 3);
    CUIItemOpen* itemOpen = window.OpenItemOpenWindow(3);
    ASSERT_NE(itemOpen, nullptr);
    itemOpen->SetPosition(x - 100, y - 100);
    EXPECT_TRUE(window.OnMouseMove());
    EXPECT_EQ(window.GetHoverSlot(), CItemInventory::kNone);
}

TEST_F(Inventory, AShiftReleasedItemLinksIntoTheChatLineOnlyInTheChatTypesThatCarryLinks) {
    CUIChatWindow2* main = nullptr;
    EditControlClass* line = kit::MainChatInput(images.root, ui, &main);
    ASSERT_NE(line, nullptr);
    EditControlClass& input = *line;
    NuvorItem* sword = Give(kSword, 7, 1, 3);
    const struct {
        short type;
        bool linked;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {5, true}, {4, false}, {17, false}, {18, false}, {23, false}};
    for (const auto& c : cases) {
        input.ResetLinks();
        input.SetText("see ");
        main->SetChatType(c.type);
        EXPECT_EQ(CItemInventory::LinkItemIntoChat(&ui, *sword), c.linked) << c.type;
        char text[1024] = {};
        input.GetText(text);
        EXPECT_EQ(std::string(text), c.linked ? "see [Sword]" : "see ") << c.type;
        EXPECT_EQ(input.GetLinkCount(), c.linked ? 1 : 0) << c.type;
    }
}

TEST_F(Inventory, ACellPressedAndReleasedKeepsTheItemOnTheCursorAndADragMovesIt) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* sword = Give(kSword, 0x11223344, 1, 3);
    Press(window, 3);
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), sword);
    EXPECT_EQ(window.GetPickItem(), sword);
    EXPECT_TRUE(Release(window, 3));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), sword);
    EXPECT_EQ(window.GetPickItem(), nullptr);
    EXPECT_TRUE(NothingSent());
    // Carried, then released over an empty cell: the move goes out.
    EXPECT_TRUE(Release(window, 9));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1507);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(0x11223344).U8(1).U8(3).U8(1).U8(9)));
    EXPECT_EQ(window.GetDropCellSlot(), 9);
}

TEST_F(Inventory, StacksMergeUpToTheirMaximumAndAFullStackIsSwapped) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* carried = Give(kPotion, 0x10, 1, 0, 7);
    Give(kPotion, 0x20, 1, 1, 6);
    Give(kPotion, 0x30, 1, 2, 10);
    Press(window, 0);
    EXPECT_TRUE(Release(window, 1));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1509);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kPotion).U32(0x10).U8(1).U8(0).U32(kPotion).U32(0x20).U8(1).U8(1).U8(4)));
    slots->MergeStackResult(false, {}, {});
    // Counts travel in one byte: more is refused, not cut.
    window.SetPickSource(carried, 1, 0);
    window.SetPickTarget(slots->GetItem(1, 1), 1, 1);
    window.RequestMerge(256);
    window.RequestSplit(300);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(LastLine(), "T2321");
    cursor.Mouse().SetPickedItem(carried);
    cursor.Mouse().SetSourceContainer(1);
    cursor.Mouse().SetSourceSlot(0);
    EXPECT_TRUE(window.DropOnCell(1, 2));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150A);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kPotion).U32(0x10).U8(1).U8(0).U32(kPotion).U32(0x30).U8(1).U8(2)));
}

TEST_F(Inventory, ReleasesOverABusyCellOrTheOwnCellPutTheItemBack) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* sword = Give(kSword, 1, 1, 0);
    NuvorItem* busy = Give(kSword, 2, 1, 1);
    busy->inUse = true;
    for (int target : {1, 0}) {
        cursor.Mouse().SetPickedItem(sword);
        cursor.Mouse().SetSourceContainer(1);
        cursor.Mouse().SetSourceSlot(0);
        EXPECT_TRUE(window.DropOnCell(1, target));
        EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    }
    EXPECT_TRUE(NothingSent());
    // An equipped bag over the inventory it opens goes back to its place too.
    NuvorItem* bag = items->CreateItemFromID2(NuvorID2(kSword, 3));
    bag->SetAttribute(0, 28);
    bag->SetAttribute(28, 12);  // its slot count: worn, it opens inventory 2
    ASSERT_TRUE(slots->EquipItem(15, bag));
    cursor.Mouse().SetPickedItem(bag);
    cursor.Mouse().SetSourceContainer(0);
    cursor.Mouse().SetSourceSlot(15);
    EXPECT_TRUE(window.DropOnCell(2, 4));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    EXPECT_TRUE(NothingSent());
}

TEST_F(Inventory, AMoveToAFullBagIsRefusedWithItsTextAndNeverSent) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    slots->OpenInventory(2, 6);
    for (int slot = 0; slot < 6; ++slot) Give(kSword, 100 + slot, 2, slot);
    cursor.Mouse().SetPickedItem(Give(kSword, 1, 1, 0));
    cursor.Mouse().SetSourceContainer(1);
    cursor.Mouse().SetSourceSlot(0);
    EXPECT_TRUE(window.DropOnTab(2, 15));
    EXPECT_EQ(LastLine(), "T1102");
    EXPECT_TRUE(NothingSent());
    // With room the item goes to the bag's first empty slot.
    slots->DeleteSlotItem(slots->GetItem(2, 4), __LINE__, __FILE__, nullptr);
    cursor.Mouse().SetPickedItem(slots->GetItem(1, 0));
    EXPECT_TRUE(window.DropOnTab(2, 15));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1507);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(1).U8(1).U8(0).U8(2).U8(4)));
}

TEST_F(Inventory, TheCountInputChecksTheAmountBeforeAnythingGoesOut) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    window.Activate();
    NuvorItem* potion = Give(kPotion, 0x10, 1, 0, 2);
    struct Case {
        const char* typed;
        const char* line;
    };
    for (const Case& c : {Case{"0", "T2322"}, Case{"11", "T2321"}}) {
        // The amount is lowered to the stack first: a maximum below the stack shows the limit.
        items->GetItemScriptManager()->Find(int(kPotion))->attributes.Set(IAT_MAX_STACK, c.typed[0] == '1' ? 1 : 10);
        window.SetPickSource(potion, 1, 0);
        window.SetPickTarget(nullptr, 1, 5);
        potion->inUse = true;
        window.OpenCountInput();
        ASSERT_NE(window.GetCountInput(), nullptr);
        window.GetCountInput()->SetText(c.typed);
        window.GetCountInput()->SetResult(1);
        window.Update(0.0f);
        EXPECT_EQ(window.GetCountInput(), nullptr);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_FALSE(potion->inUse);
    }
    EXPECT_TRUE(NothingSent());
    // One of two: a split of one into the target cell.
    items->GetItemScriptManager()->Find(int(kPotion))->attributes.Set(IAT_MAX_STACK, 10);
    window.SetPickSource(potion, 1, 0);
    window.SetPickTarget(nullptr, 1, 5);
    window.OpenCountInput();
    window.GetCountInput()->SetText("1");
    window.GetCountInput()->SetResult(1);
    window.Update(0.0f);
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1508);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kPotion).U32(0x10).U8(1).U8(0).U8(1).U8(1).U8(5)));
}

TEST_F(Inventory, MoneyDropsAreCheckedAndSentAsFourBytes) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    window.DropMoney(2000000001);
    EXPECT_EQ(LastLine(), "T5503");
    EXPECT_TRUE(NothingSent());
    window.DropMoney(0x12345678);
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1503);
    EXPECT_EQ(f[0].body, (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));

    // The money tool released over the world asks for the amount; more than the player has is refused.
    EXPECT_FALSE(window.StartMoneyDrop());
    cursor.Mouse().ClearToToolMode(true);
    ASSERT_TRUE(window.StartMoneyDrop());
    ASSERT_NE(window.GetCountInput(), nullptr);
    EXPECT_TRUE(window.IsMoneyMode());
    window.GetCountInput()->SetText("5001");
    window.GetCountInput()->SetResult(1);
    window.Update(0.0f);
    EXPECT_EQ(LastLine(), "T2101");
    EXPECT_FALSE(window.IsMoneyMode());
    EXPECT_FALSE(cursor.Mouse().IsToolMode());
    EXPECT_TRUE(NothingSent());
}

// What the cursor carries from another container, released over the window, is asked into the bags:
// one request per carried kind with its own body, the cursor let go of or kept as the row says.
TEST_F(Inventory, ItemsCarriedFromOtherContainersAreAskedIntoTheBags) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    ui.AddWindow(new CUICostumeBanker(&ui));
    std::unique_ptr<NuvorItem> held(items->CreateItemFromID2(NuvorID2(kSword, 0x4321)));
    // The guild warehouse take names an item the warehouse holds: page 2 travels as code 153.
    GuildDataManager guilds;
    guilds.EnsureWarehouse();
    ASSERT_TRUE(guilds.GetWareHouse()->SetSlotItem(2, 7, held.get()));
    const auto key = [](const kit::LeBytes& b) { return kit::ToVector(b.Str()); };
    const struct {
        int kind;
        uint32_t opcode;
        std::vector<uint8_t> body;
        bool cursorKept, taken;
    } rows[] = {
        {11, 0x1D0F, key(kit::LeBytes().U32(0x50001).U32(0x77).U8(7)), false, false},
        {28, 0x1D31, key(kit::LeBytes().U32(0x50001).U32(0x77).U8(7)), false, true},
        {15, 0x1D1D, key(kit::LeBytes().U32(kSword).U32(0x4321)), false, false},
        {16, 0x1411, key(kit::LeBytes().U32(0x77).U32(kSword)), false, false},
        {18, 0x1D22, key(kit::LeBytes().U32(0x77).U32(0x4321).U8(153).U8(255).U8(255).U8(1)), true, false},
        {20, 0x141B, key(kit::LeBytes().U32(7).U32(kSword)), true, false},
        {21, 0x1426, key(kit::LeBytes().U32(7).U32(kSword)), true, false},
        {22, 0x144E, key(kit::LeBytes().U32(7).U32(kSword)), true, false},
        // A dungeon reward: the dungeon (none known here) and the reward's type.
        {25, 0x2512, key(kit::LeBytes().U32(0).U32(kSword)), true, false},
    };
    for (const auto& row : rows) {
        cursor.MoveTo(0, 0);
        cursor.Mouse().SetPickedObject(held.get(), row.kind);
        cursor.Mouse().SetSourceNpcId({0x50001, 0x77});
        cursor.Mouse().SetSourceContainer(2);
        cursor.Mouse().SetSourceSlot(7);
        EXPECT_EQ(window.OnLButtonUp(), row.taken) << row.kind;
        const auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u) << row.kind;
        EXPECT_EQ(f[0].opcode, row.opcode) << row.kind;
        EXPECT_EQ(f[0].body, row.body) << row.kind;
        EXPECT_EQ(cursor.Mouse().IsKind(row.kind), row.cursorKept) << row.kind;
        // A second take waits for the first one's answer.
        EXPECT_TRUE(slots->IsRequestPending()) << row.kind;
        slots->request.Clear();
        held->inUse = false;
        cursor.Mouse().Clear();
    }
    guilds.GetWareHouse()->ClearSlot(2, 7);

    // A decided honor reward dropped on a cell asks for it (0x1466): the reward window's
    // counterpart key, the player and the item.
    RegisterHonorRewardProtocols(core);
    auto* rewards = new CUIHonorRewardWndManager(&ui);
    ui.AddWindow(rewards);
    rewards->SetCounterpart(0x400002FD, 0x00050320);
    int cx = 0, cy = 0;
    CellCentre(window, 4, cx, cy);
    cursor.MoveTo(cx, cy);
    cursor.Mouse().SetPickedObject(held.get(), CMouseHandler::kHonourDecision);
    window.OnLButtonUp();
    const auto decided = Sent(1);
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].opcode, 0x1466u);
    EXPECT_EQ(decided[0].body, key(kit::LeBytes().U32(0x400002FD).U32(0x00050320).U32(g_pPlayerEntity->GetId()).U32(0x4321)));
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    ui.RemoveWindow(rewards);
    delete rewards;

    // The event item's answer places the item where its record says; a refusal shows its error.
    cursor.Mouse().SetPickedObject(held.get(), 20);
    cursor.Mouse().SetSourceSlot(7);
    window.OnLButtonUp();
    Sent(1);
    kit::QrItemBytes record;
    record.type = kSword;
    record.id = 0x5555;
    record.inventory = 1;
    record.slot = 3;
    std::string answer = kit::LeBytes().U8(0).Str() + record.Bytes() + kit::LeBytes().I32(7).Str();
    EXPECT_EQ(Dispatch(0x141B, kit::ToVector(answer)), 0);
    ASSERT_NE(slots->GetItem(1, 3), nullptr);
    EXPECT_EQ(slots->GetItem(1, 3)->GetId().id, 0x5555u);
    EXPECT_FALSE(slots->IsRequestPending());
    answer[0] = 2;
    EXPECT_EQ(Dispatch(0x141B, kit::ToVector(answer)), 0);
    EXPECT_EQ(LastLine(), "T1101");
    cursor.Mouse().Clear();
}

// The bank lists fill the bank windows; a withdrawal's answer hands the item from the window to the
// bags, and a refusal leaves it with the window.
TEST_F(Inventory, BankWithdrawalsMoveTheItemFromTheBankWindowIntoTheBags) {
    RegisterNpcServiceProtocols(core);
    CItemInventory window(&ui, 10, 10, 300, 520);
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    auto* costume = new CUICostumeBanker(&ui);
    ui.AddWindow(costume);
    const auto list = [](int headerSize, int sizeAt, int countAt, std::vector<kit::QrItemBytes> records) {
        kit::LeBytes b{size_t(headerSize)};
        b.At(0).U8(0);
        b.At(size_t(sizeAt)).U8(54);
        b.At(size_t(countAt)).U8(uint32_t(records.size()));
        std::string body = b.Str();
        for (const auto& r : records) body += r.Bytes();
        return kit::ToVector(body);
    };
    kit::QrItemBytes banked;
    banked.type = kPotion;
    banked.id = 0x900;
    banked.slot = 5;
    banked.stack = 3;
    kit::QrItemBytes outside = banked;
    outside.id = 0x901;
    outside.slot = 60;  // beyond the bank's 54 slots: reported and dropped
    {
        kit::BugReportRecorder reports;
        EXPECT_EQ(Dispatch(0x1D2A, list(11, 9, 10, {banked, outside})), 0);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].subject, "Add Item To Bank Error");
    }
    NuvorItem* inBank = banker->bankItems.GetItem(5);
    ASSERT_NE(inBank, nullptr);
    EXPECT_EQ(inBank->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(banker->bankItems.CountItems(), 1);

    const auto withdraw = [&](NuvorItem* item, int kind) {
        cursor.MoveTo(0, 0);
        cursor.Mouse().SetPickedObject(item, kind);
        cursor.Mouse().SetSourceNpcId({0x50001, 0x77});
        cursor.Mouse().SetSourceSlot(item->slot);
        window.OnLButtonUp();
        return Sent(1);
    };
    // A refusal keeps the item in the bank and ends the request.
    EXPECT_EQ(withdraw(inBank, 11)[0].opcode, 0x1D0F);
    EXPECT_EQ(Dispatch(0x1D0F, kit::BodyOf(kit::LeBytes().U8(2).U8(1).U8(3))), 0);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(banker->bankItems.GetItem(5), inBank);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    // Accepted: the bags own the item at the answer's place.
    withdraw(inBank, 11);
    EXPECT_EQ(Dispatch(0x1D0F, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U8(3))), 0);
    EXPECT_EQ(slots->GetItem(1, 3), inBank);
    EXPECT_EQ(banker->bankItems.GetItem(5), nullptr);
    EXPECT_FALSE(inBank->inUse);
    EXPECT_FALSE(slots->IsRequestPending());

    // The costume bank: its expired second page gives nothing out; elsewhere the answer places the
    // item and takes it off the cursor.
    kit::QrItemBytes dress = banked;
    dress.id = 0x902;
    dress.slot = 2;
    EXPECT_EQ(Dispatch(0x1D2F, list(3, 1, 2, {dress})), 0);
    NuvorItem* robe = costume->bankItems.GetItem(2);
    ASSERT_NE(robe, nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CUICostumeBanker::kWindowId));
    costume->currentPage = 1;
    costume->secondPageState = 2;
    cursor.Mouse().SetPickedObject(robe, 28);
    cursor.Mouse().SetSourceNpcId({0x50001, 0x77});
    cursor.Mouse().SetSourceSlot(2);
    window.OnLButtonUp();
    EXPECT_EQ(LastLine(), "T14000");
    EXPECT_TRUE(NothingSent());
    costume->currentPage = 0;
    EXPECT_EQ(withdraw(robe, 28)[0].opcode, 0x1D31);
    cursor.Mouse().SetPickedObject(robe, 28);
    EXPECT_EQ(Dispatch(0x1D31, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U8(4))), 0);
    EXPECT_EQ(slots->GetItem(1, 4), robe);
    EXPECT_EQ(costume->bankItems.CountItems(), 0);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    // A new list while an item of the old one is carried takes it off the cursor.
    EXPECT_EQ(Dispatch(0x1D2F, list(3, 1, 2, {dress})), 0);
    cursor.Mouse().SetPickedObject(costume->bankItems.GetItem(2), 28);
    EXPECT_EQ(Dispatch(0x1D2F, list(3, 1, 2, {dress})), 0);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    // A place the bags refuse leaves the item with the bank.
    robe = costume->bankItems.GetItem(2);
    withdraw(robe, 28);
    EXPECT_EQ(Dispatch(0x1D31, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U8(4))), 0);
    EXPECT_EQ(costume->bankItems.GetItem(2), robe);
    EXPECT_FALSE(slots->IsRequestPending());
    cursor.Mouse().Clear();
}

// A warehouse page lists its items by page code; the take's answer moves the item to the bags.
TEST_F(Inventory, GuildWarehouseTakesMoveTheListedItemIntoTheBags) {
    GuildDataManager guilds;
    CItemInventory window(&ui, 10, 10, 300, 520);
    kit::QrItemBytes record;
    record.type = kSword;
    record.id = 0x4321;
    record.inventory = 152;  // page 1
    record.slot = 4;
    const std::string page = kit::LeBytes().U8(0).U32(700).I32(0).U8(152).U8(1).Str() + record.Bytes();
    EXPECT_EQ(Dispatch(0x1D20, kit::ToVector(page)), 0);
    CGuildWareHouse* house = guilds.GetWareHouse();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->money, 700u);
    int at = -1, slot = -1;
    NuvorItem* item = house->FindItemById(0x4321, &at, &slot);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(slot, 4);
    const auto take = [&] {
        cursor.MoveTo(0, 0);
        cursor.Mouse().SetPickedObject(item, 18);
        cursor.Mouse().SetSourceContainer(1);
        cursor.Mouse().SetSourceSlot(4);
        window.OnLButtonUp();
        const auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].opcode, 0x1D22);
        cursor.Mouse().Clear();
    };
    take();
    EXPECT_EQ(Dispatch(0x1D22, kit::BodyOf(kit::LeBytes().U8(110).U32(0x4321).U8(1).U8(6))), 0);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(house->FindItemById(0x4321, nullptr, nullptr), item);
    EXPECT_FALSE(item->inUse);
    take();
    EXPECT_EQ(Dispatch(0x1D22, kit::BodyOf(kit::LeBytes().U8(0).U32(0x4321).U8(1).U8(6))), 0);
    EXPECT_EQ(slots->GetItem(1, 6), item);
    EXPECT_EQ(house->FindItemById(0x4321, nullptr, nullptr), nullptr);
    // A new listing of the page replaces what it held.
    record.id = 0x4322;
    EXPECT_EQ(Dispatch(0x1D20, kit::ToVector(kit::LeBytes().U8(0).U32(0).I32(0).U8(152).U8(1).Str() + record.Bytes())), 0);
    EXPECT_EQ(Dispatch(0x1D20, kit::ToVector(kit::LeBytes().U8(0).U32(0).I32(0).U8(152).U8(0).Str())), 0);
    EXPECT_EQ(house->FindItemById(0x4322, nullptr, nullptr), nullptr);
}

// The dungeon rewards are claimed from slot 17 down, one 0x2512 {dungeon, type} round trip each: an
// answer makes the real item and drops the virtual one, a failure code stops the walk, a refused
// request moves the rest to inventory 1 and raises window 427.
TEST_F(Inventory, TheDungeonRewardClaimWalksDownAndMovesTheRestWhenRefused) {
    ui.AddWindow(new CUIIndunInvenAlert(&ui));
    player->CreateIndunInventory();
    CIndunInven* rewards = player->GetIndunInventory();
    rewards->dungeonId = 0x55;
    rewards->AddIndunItem(0, kPotion, 3);
    rewards->AddIndunItem(0, kPotion, 12);
    ASSERT_NE(rewards->GetIndunItem(0, 12), nullptr);
    EXPECT_EQ(rewards->FindItemById(0, NuvorID2(kPotion, 0)), rewards->GetIndunItem(0, 3));
    rewards->ClaimNext(0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2512);
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(0x55).U32(kPotion).Str()));
    kit::QrItemBytes record;
    record.type = kPotion;
    record.id = 0;
    record.inventory = 1;
    record.slot = 0;
    EXPECT_EQ(Dispatch(0x2512, kit::ToVector(kit::LeBytes().U8(0).Str() + record.Bytes())), 0);
    EXPECT_EQ(rewards->GetIndunItem(0, 12), nullptr);
    ASSERT_NE(slots->GetItem(1, 0), nullptr);
    // The walk goes on to slot 3; a failure code stops it and the item stays.
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(rewards->claimCursor[0], 3);
    EXPECT_EQ(Dispatch(0x2512, kit::ToVector(kit::LeBytes().U8(7).Str() + record.Bytes())), 0);
    EXPECT_FALSE(rewards->claimRunning[0]);
    EXPECT_NE(rewards->GetIndunItem(0, 3), nullptr);
    // An answer for no reward of the inventories is not handled.
    record.type = kPotion + 1;
    EXPECT_EQ(Dispatch(0x2512, kit::ToVector(kit::LeBytes().U8(0).Str() + record.Bytes())), int(0x80004005));
    // A request the slot manager refuses (one still pending) moves the rest into inventory 1.
    slots->request.requestPending = 1;
    rewards->ClaimNext(0);
    slots->request.requestPending = 0;
    EXPECT_EQ(rewards->GetIndunItem(0, 3), nullptr);
    ASSERT_NE(rewards->GetIndunItem(1, 0), nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CUIIndunInvenAlert::kWindowId));
    // The item the cursor carries is let go before it is removed.
    Carry(rewards->GetIndunItem(1, 0), CMouseHandler::kIndunItem, 0);
    rewards->ClearIndunInventory(1);
    EXPECT_EQ(cursor.Mouse().GetPickedObject(), nullptr);
    rewards->UpdateAlertWindow();
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIIndunInvenAlert::kWindowId));
}

// Mall items with a level range ask first; the box's OK takes the item. The ground-drop box's OK
// throws the carried stack away.
TEST_F(Inventory, LevelBoxesAndTheGroundDropBoxActOnTheirOk) {
    CUIMsgBoxMgr boxes;
    ui.AddWindow(new CItemInventory(&ui, 10, 10, 300, 520));
    std::unique_ptr<NuvorItem> mall(items->CreateItemFromID2(NuvorID2(kSword, 0x4321)));
    const struct {
        int low, high, kind;
    } rows[] = {{154, 155, 81}, {156, 157, 82}};
    for (const auto& row : rows) {
        mall->SetAttribute(row.low, 10);
        mall->SetAttribute(row.high, 20);
        EXPECT_FALSE(slots->TryOpenLevelBox(7, mall.get()));
        EXPECT_TRUE(NothingSent());
        CUIMsgBox* box = boxes.FindBoxByKind(row.kind);
        ASSERT_NE(box, nullptr) << row.kind;
        box->OnResult(1);
        const auto f = Sent(1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].opcode, 0x1426);
        EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(7).U32(kSword)));
        EXPECT_TRUE(slots->IsRequestPending());
        slots->request.Clear();
        boxes.CloseAllBoxes();
        mall->SetAttribute(row.low, 0);
        mall->SetAttribute(row.high, 0);
    }
    NuvorItem* sword = Give(kSword, 9, 1, 2);
    Carry(sword, 1, 2);
    boxes.ShowMsgBox(277, 65, int(kSword), 9, 0, 0, 0, 0, "", true, true);
    boxes.FindBoxByKind(65)->OnResult(0);
    EXPECT_TRUE(NothingSent());
    boxes.FindBoxByKind(65)->OnResult(1);
    const auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1502);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(9).U8(1).U8(2).U8(1)));
    cursor.Mouse().Clear();
}

TEST_F(Inventory, ItemsGoToTheGroundUnlessAStorageWindowIsOpen) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* sword = Give(kSword, 7, 1, 4);
    kit::WindowDouble* bank = new kit::WindowDouble(316, nullptr);
    ui.AddWindow(bank);
    ui.OpenWindow(316, 0);
    window.DropItemOnGround(sword, 1, 4, 1);
    EXPECT_EQ(LastLine(), "T61501");
    EXPECT_TRUE(NothingSent());
    ui.CloseWindow(316);
    window.DropItemOnGround(sword, 1, 4, 1);
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1502);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(7).U8(1).U8(4).U8(1)));
}

TEST_F(Inventory, CellsDrawGreyedBusyItemsCountsAndLongSweepsAtTheirProportion) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* potion = Give(kPotion, 1, 1, 0, 2);
    window.DrawItemCell(potion, 40, 50);
    auto sprites = queue.Sprites().Queued(2);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(sprites[0].source.right, 32);
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"2"});

    NuvorItem* single = Give(kSword, 2, 1, 1, 1);
    single->inUse = true;
    queue.Texts().Clear();
    window.DrawItemCell(single, 80, 50);
    sprites = queue.Sprites().Queued(2);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].colour, 0xAA646464u);  // alpha 170, grey 100
    EXPECT_TRUE(queue.TextsOf(2).empty());

    // 1000 s of cooldown used 250 s ago on the server clock: a 500 s sweep at 125 s.
    float length = 0, elapsed = 0;
    ASSERT_TRUE(CItemInventory::ScaleLongSweep(1000, 250, length, elapsed));
    EXPECT_FLOAT_EQ(length, 500000.0f);
    EXPECT_FLOAT_EQ(elapsed, 125000.0f);
    ASSERT_TRUE(CItemInventory::ScaleLongSweep(100, 25, length, elapsed));
    EXPECT_FLOAT_EQ(length, 100000.0f);
    EXPECT_FALSE(CItemInventory::ScaleLongSweep(100, 100, length, elapsed));
}

TEST_F(Inventory, TheWeightGaugeFillsHalfItsImageAtAFullLoad) {
    EXPECT_EQ(CInven::GaugeWidth(500, 500, 200), 100);
    EXPECT_EQ(CInven::GaugeWidth(1000, 500, 200), 200);
    EXPECT_EQ(CInven::GaugeWidth(10, 0, 200), 0);
    EXPECT_EQ(CInven::WeightHintText(100.0f), 1606);
    EXPECT_EQ(CInven::WeightHintText(150.0f), 1607);
    EXPECT_EQ(CInven::WeightHintText(250.0f), 1608);
    EXPECT_EQ(CInven::WeightHintText(301.0f), 1611);
}

TEST_F(Inventory, EquipmentComesOffIntoACellAtOnceAndARefusalPutsItBack) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* sword = items->CreateItemFromID2(NuvorID2(kSword, 0x55));
    ASSERT_TRUE(slots->EquipItem(5, sword));
    Carry(sword, 0, 5);
    EXPECT_FALSE(window.DropOnCell(1, 7));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150D);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(0x55).U8(0).U8(5).U8(1).U8(7)));
    EXPECT_EQ(slots->GetItem(1, 7), sword);
    // A refusal puts it back on; success keeps it in the cell.
    std::vector<uint8_t> answer(kEquipAnswerSize, 0);
    answer[0] = 3;
    EXPECT_EQ(Dispatch(0x150D, answer), 0);
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_EQ(slots->GetItem(1, 7), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
    Carry(sword, 0, 5);
    window.DropOnCell(1, 7);
    Sent(1);
    answer[0] = 0;
    EXPECT_EQ(Dispatch(0x150D, answer), 0);
    EXPECT_EQ(slots->GetItem(1, 7), sword);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_FALSE(sword->inUse);

    // Worn again, then dropped on the tab of a full bag: refused with its text.
    slots->ClearSlotItem(sword, __LINE__, __FILE__, nullptr);
    ASSERT_TRUE(slots->EquipItem(5, sword));
    NuvorItem* bag = items->CreateItemFromID2(NuvorID2(kSword, 0x66));
    bag->SetAttribute(0, 28);
    bag->SetAttribute(28, 6);
    ASSERT_TRUE(slots->EquipItem(15, bag));
    for (int slot = 0; slot < 6; ++slot) Give(kPotion, 200 + slot, 2, slot);
    Carry(sword, 0, 5);
    EXPECT_FALSE(window.DropOnTab(2, 15));
    EXPECT_EQ(LastLine(), "T1102");
    EXPECT_TRUE(NothingSent());
    // With room it goes to the bag's first empty slot.
    slots->DeleteSlotItem(slots->GetItem(2, 3), __LINE__, __FILE__, nullptr);
    EXPECT_TRUE(window.DropOnTab(2, 15));
    f = Sent(1);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(0x55).U8(0).U8(5).U8(2).U8(3)));
}

// The destroy box: the item's name made into the line's format keeps every "%" of it through the two
// formatting passes, so the player reads the name as it is, then the question.
TEST_F(Inventory, TheDestroyBoxShowsANameHoldingPercentSignsAsItIs) {
    CUIMsgBoxMgr boxes;
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* sword = Give(kSword, 9, 1, 2);
    CItemScript* script = items->GetItemScriptManager()->Find(int(kSword));
    for (const std::string name : {"Sword", "Sword +50%", "100%% Blade", "%s%d%n% %"}) {
        SCOPED_TRACE(name);
        script->displayName = name;
        window.AskDestroyItem(sword);
        CUIMsgBox* box = boxes.FindBoxByKind(9);
        ASSERT_NE(box, nullptr);
        std::string shown;
        for (const MsgBoxLine& line : box->GetLines()) shown += line.text;
        EXPECT_EQ(shown, name + "T1900219");
        window.CancelConfirm();
    }
}

TEST_F(Inventory, ShortcutIconsOfWindow30AreNamedRestartAndUnknownWindowsHaveNoName) {
    EXPECT_EQ(CItemInventory::ShortcutWindowName(30), "Restart");
    EXPECT_EQ(CItemInventory::ShortcutWindowName(9999), "");
}

TEST_F(Inventory, ABagCarriedOntoTheTabOfAnEmptyBagSlotIsPutOn) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    NuvorItem* bag = Give(kSword, 0x77, 1, 4);
    bag->SetAttribute(0, 28);
    bag->SetAttribute(28, 6);
    Carry(bag, 1, 4);
    EXPECT_TRUE(window.DropOnTab(3, 16));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150B);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSword).U32(0x77).U8(1).U8(4).U8(16)));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
}

TEST_F(Inventory, ADoubleClickUsesThePotionAndItsAnswerStartsTheCooldown) {
    // An empty experience table: the potion's level check runs on the plain level.
    CExpTable levels((images.root.Path() + "/none").c_str());
    g_pExpTable = &levels;
    CItemInventory window(&ui, 10, 10, 300, 520);
    CWeaponScript potionScript;
    potionScript.attributes.Set(IAT_ITEM_TYPE, 24);
    potionScript.attributes.Set(23, 30000);
    potionScript.attributes.Set(46, 200);
    auto* potion = new NuvorItem(NuvorID2(0x2B0007, 0x99), &potionScript);
    potion->SetAttribute(IAT_CUR_STACK, 3);
    ASSERT_TRUE(slots->SetItem(1, 2, potion, nullptr));
    int x = 0, y = 0;
    CellCentre(window, 2, x, y);
    cursor.MoveTo(x, y);
    EXPECT_TRUE(window.OnLButtonDblClk());
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u) << LastLine();
    EXPECT_EQ(f[0].opcode, 0x1413);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(0x2B0007).U32(0x99).U8(1).U8(2)));
    EXPECT_TRUE(slots->IsRequestPending());
    // A second use waits for the answer.
    window.OnLButtonDblClk();
    EXPECT_TRUE(NothingSent());
    // The answer: value, result 0, the potion and its place, life, max life, gained, mana, max mana,
    // gained, the stack left.
    EXPECT_EQ(Dispatch(0x1413, kit::BodyOf(kit::LeBytes().I32(0).U8(0).U32(0x2B0007).U32(0x99).U8(1).U8(2).I32(80).I32(100)
                                         .I32(30).I32(50).I32(60).I32(0).U8(2))),
              0);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(24), 30000.0);
    slots->ClearSlotItem(potion, __LINE__, __FILE__, nullptr);
    delete potion;
    g_pExpTable = nullptr;
}

TEST_F(Inventory, TheGuildMoneyTransferIsCheckedSentAndItsAnswerSetsTheMoney) {
    kit::UiLayoutFile send;
    send.width = 120;
    send.height = 60;
    for (int type : {7, 0, 0}) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 60;
        r.height = 16;
        send.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/guildmoney_send.ui", send.Bytes());
    auto* window = new CItemInventory(&ui, 10, 10, 300, 520);
    ui.AddWindow(window);
    EXPECT_FALSE(window->OpenSendMoneyWindow(400, 300));  // switch 97 off
    Content(97, true);
    ASSERT_TRUE(window->OpenSendMoneyWindow(400, 300));
    CUINewGuildSendMoney* send_ = window->GetSendMoneyWindow();
    ASSERT_NE(send_, nullptr);
    EXPECT_EQ(send_->GetX(), 400 - 120);
    struct Case {
        const char* typed;
        const char* line;
    };
    for (const Case& c : {Case{"", "T7759"}, Case{"12a", "T7760"}, Case{"0", "T7759"}, Case{"5001", "T7619"}}) {
        send_->SetAmountText(c.typed);
        EXPECT_FALSE(send_->Send()) << c.typed;
        EXPECT_EQ(LastLine(), c.line);
    }
    EXPECT_TRUE(NothingSent());
    send_->SetAmountText("1200");
    ASSERT_TRUE(send_->Send());
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x2124);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U64(1200)));
    // The 9-byte answer: the amount sent and text 90004, then the new money.
    EXPECT_EQ(Dispatch(0x2124, kit::BodyOf(kit::LeBytes().U8(0).U64(3800))), 0);
    EXPECT_EQ(LastLine(), "1200T90004");
    EXPECT_EQ(player->GetStatus()->money, 3800);
    EXPECT_EQ(send_->GetPendingAmount(), 0);
    EXPECT_FALSE(send_->IsActive());
    // A short answer changes nothing.
    EXPECT_EQ(Dispatch(0x2124, {1, 0, 0}), 1);
    EXPECT_EQ(player->GetStatus()->money, 3800);
}

// Every body's transfer button opens the guild money window at the button; money staked in the
// party's loot division keeps the button from being pressed.
TEST_F(Inventory, TheTransferButtonOpensTheGuildMoneyWindowUnlessLootMoneyIsStaked) {
    kit::UiLayoutFile send;
    send.width = 120;
    send.height = 60;
    for (int type : {7, 0, 0}) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 60;
        r.height = 16;
        send.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/guildmoney_send.ui", send.Bytes());
    Content(97, true);
    for (int inventory : {1, 2}) {
        auto window = std::make_unique<CItemInventory>(&ui, 10, 10, 300, 520);
        if (inventory == 2) {
            // A 24-cell bag inventory shown.
            slots->OpenInventory(2, 24);
            window->SelectInventory(2);
        }
        CInven* body = window->GetCurrentBody();
        const int cells = body->GetCellCount();
        const CUIControlBase* button = body->GetControl(cells + 26);
        ASSERT_NE(button, nullptr) << cells;
        ASSERT_TRUE(button->IsVisible());
        cursor.MoveTo(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
        EXPECT_TRUE(window->OnLButtonDown()) << cells;
        EXPECT_TRUE(window->OnLButtonUp()) << cells;
        ASSERT_NE(window->GetSendMoneyWindow(), nullptr) << cells;
        EXPECT_TRUE(window->GetSendMoneyWindow()->IsActive());
    }
}

TEST_F(Inventory, SharedAndGroupCooldownsSweepTheirCells) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    CWeaponScript shared, grouped;
    shared.attributes.Set(23, 10000);
    grouped.attributes.Set(IAT_ITEM_TYPE, 112);
    grouped.attributes.Set(96, 7);
    NuvorItem sharedItem(NuvorID2(0x2E0001, 1), &shared);
    NuvorItem groupItem(NuvorID2(0x2C0001, 2), &grouped);
    auto sprites = [&](NuvorItem& item) {
        queue.Sprites().Clear();
        window.DrawItemCell(&item, 40, 50);
        return queue.Sprites().Queued(2).size();
    };
    const size_t still = sprites(sharedItem);
    slots->StartItemCoolDown(&sharedItem, false);
    EXPECT_GT(sprites(sharedItem), still);
    // Group 7 is the item's second group; nothing runs until an item of that group is used.
    const size_t idle = sprites(groupItem);
    CWeaponScript user;
    user.attributes.Set(81, 7);
    user.attributes.Set(23, 20000);
    NuvorItem userItem(NuvorID2(0x2C0002, 3), &user);
    slots->StartItemCoolDown(&userItem, false);
    EXPECT_DOUBLE_EQ(slots->GetGroupCooldown(7), 20000.0);
    EXPECT_GT(sprites(groupItem), idle);
}

TEST_F(Inventory, CountedItemsSweepTheirCountdownOnTheServerClockAndWriteTheUsesLeft) {
    CItemInventory window(&ui, 10, 10, 300, 520);
    g_ServerTime.Clear();
    g_ServerTime.Sync(ServerTimeRecord{0, 45, 23, 14, 11, 126, 0, 0, 0}, 0);
    const int64_t now = g_ServerTime.Now();
    ASSERT_NE(now, 0);
    NuvorItem* counted = Give(kCounted, 1, 1, 0);
    NuvorItem* unlimited = Give(kUnlimited, 2, 1, 1);
    auto* record = dynamic_cast<EIHItemEtc*>(counted->GetHelper());
    ASSERT_TRUE(record && record->HasCountdown());
    EXPECT_EQ(record->GetReuseTime(), 1000u);
    auto useAt = [](NuvorItem* item, int64_t when) {
        item->SetOption(kOptionUsedSecondsLow, int(int16_t(uint32_t(when) & 0xFFFF)));
        item->SetOption(kOptionUsedSecondsHigh, int(int16_t(uint32_t(when) >> 16)));
    };
    auto draw = [&](NuvorItem* item) {
        queue.Sprites().Clear();
        queue.Texts().Clear();
        window.DrawItemCell(item, 40, 50);
        return queue.Sprites().Queued(2).size();
    };
    // Used long ago: no sweep; two of five uses made: "3" where the stack count goes.
    useAt(counted, now - 5000);
    counted->SetOption(kOptionUseCount, 2);
    const size_t idle = draw(counted);
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"3"});
    EXPECT_EQ(record->GetLastUseTime(), uint32_t(now - 5000));
    // Used 250 s ago with 1000 s of reuse time: the sweep runs.
    useAt(counted, now - 250);
    EXPECT_GT(draw(counted), idle);
    // Every use made: no number; an unlimited item never shows one.
    counted->SetOption(kOptionUseCount, 5);
    draw(counted);
    EXPECT_TRUE(queue.TextsOf(2).empty());
    auto* open = dynamic_cast<EIHItemEtc*>(unlimited->GetHelper());
    ASSERT_TRUE(open && open->IsUnlimited());
    draw(unlimited);
    EXPECT_TRUE(queue.TextsOf(2).empty());
    // With the server clock unset nothing is swept.
    g_ServerTime.Clear();
    useAt(counted, 0);
    EXPECT_EQ(draw(counted), idle);
}

// A counted use answered with a result page is counted when its panel (the item opening window) closes;
// while the panel shows, the item refuses another use.
TEST_F(Inventory, ACountedUsesResultPanelHoldsTheCountUntilItCloses) {
    WriteItemOpenLayout();
    for (int n : {2001009, 2001010, 2001011}) texts.Texts().AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    auto* window = new CItemInventory(&ui, 10, 10, 300, 520);
    ui.AddWindow(window);
    NuvorItem* counted = Give(kCounted, 0x40, 1, 0);
    const auto answer = [&](uint32_t id, uint8_t entries) {
        kit::LeBytes body(132);
        body.At(1).U32(kCounted).U32(id);
        body.At(51).U8(entries).U32(kPotion).U8(2);
        return kit::BytesOf(body);
    };
    const auto use = [&] {
        EXPECT_TRUE(slots->UseItem(counted));
        return Sent(1).size() == 1;
    };

    ASSERT_TRUE(use());
    Dispatch(0x1459, answer(0x40, 1));
    ASSERT_NE(window->GetItemOpenWindow(), nullptr);
    EXPECT_TRUE(window->ShowsUseResult());
    EXPECT_TRUE(ui.IsWindowOpen(CItemInventory::kWindowId));  // the panel shows with the inventory
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 0);
    EXPECT_TRUE(counted->inUse);
    slots->UseItem(counted);
    EXPECT_EQ(LastLine(), "T2001011");
    EXPECT_TRUE(NothingSent());
    // Giving up the rest closes the panel: the use is counted, the item free again.
    window->GetItemOpenWindow()->GiveUp();
    Sent(1);  // the empty take
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 1);
    EXPECT_FALSE(counted->inUse);
    EXPECT_FALSE(window->ShowsUseResult());

    // The last use: out of its slot at the answer, counted and queued away only as its panel closes.
    // Its panel replaces the one just done, which counts nothing again.
    counted->SetOption(kOptionUseCount, 4);
    ASSERT_TRUE(use());
    Dispatch(0x1459, answer(0x40, 1));
    EXPECT_EQ(slots->GetItem(1, 0), nullptr);
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 4);
    EXPECT_NE(LastLine(), "T2001009");
    window->GetItemOpenWindow()->GiveUp();
    Sent(1);
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 5);
    EXPECT_EQ(LastLine(), "T2001009");
    slots->PurgeDeletedItems();
    EXPECT_EQ(slots->FindItem(NuvorID2(kCounted, 0x40)), nullptr);

    // A box deleted while its panel shows is forgotten there: closing counts nothing.
    counted = Give(kCounted, 0x41, 1, 1);
    ASSERT_TRUE(use());
    Dispatch(0x1459, answer(0x41, 1));
    ASSERT_TRUE(window->ShowsUseResult());
    slots->DeleteSlotItem(counted, __LINE__, __FILE__, "test");
    EXPECT_EQ(window->GetItemOpenWindow()->GetBoxItem(), nullptr);
    window->GetItemOpenWindow()->GiveUp();
    Sent(1);

    // A result page no panel can show (17 entries) is counted at once.
    counted = Give(kCounted, 0x42, 1, 2);
    ASSERT_TRUE(use());
    kit::LeBytes body(132);
    body.At(1).U32(kCounted).U32(0x42);
    body.At(51).U8(17);
    Dispatch(0x1459, kit::BytesOf(body));
    EXPECT_EQ(counted->GetOption(kOptionUseCount), 1);
    EXPECT_FALSE(window->ShowsUseResult());
}

// The description window: its line list with the exact layout, an item's lines in order, and the
// explain file's limit.
class Explain : public Inventory {
protected:
    void SetUp() override {
        Inventory::SetUp();
        kit::UiLayoutFile file;
        file.width = 240;
        file.height = 120;
        for (int i = 0; i < 11; ++i) {
            kit::UiControlRecord image;
            image.type = i == 9 ? 10 : 1;
            image.width = image.height = 8;
            file.images.push_back(image);
        }
        for (int type : {1, 10, 3, 0, 0, 0}) {
            kit::UiControlRecord r;
            r.type = type;
            r.width = 200;
            r.height = type == 3 ? 40 : 20;
            file.controls.push_back(r);
        }
        images.root.WriteFile("bitmaps/interface4/ui/explain_window.ui", file.Bytes());
        kit::LeBytes level(88);
        level.At(0).I16(1).At(84).I32(0);
        images.root.WriteFile("data/Exp.bin", level.Str());
        exp = std::make_unique<CExpTable>((images.root.Path() + "/data").c_str());
        g_pExpTable = exp.get();
    }
    void TearDown() override {
        g_pExpTable = nullptr;
        Inventory::TearDown();
    }
    template <typename Window>
    std::vector<std::string> Lines(Window& window) {
        std::vector<std::string> out;
        CUIControlListBox* list = window.GetList();
        for (int i = 0; list && i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    }
    std::unique_ptr<CExpTable> exp;
};

TEST_F(Explain, ABowShowsItsRangeInMetresOptionsAndPriceInOrder) {
    CItemScript* script = items->GetItemScriptManager()->Find(int(kSword));
    script->attributes.Set(0, 11);
    script->attributes.Set(16, 1550);
    script->attributes.Set(4, 40);
    NuvorItem* bow = Give(kSword, 9, 1, 2, 3);
    bow->SetOption(22, 5);
    bow->SetOption(50, 7);
    CItemExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetItem(1, 2);
    window.Activate();
    const std::vector<std::string> lines = Lines(window);
    // A bow is a bow user's (class 0x0480) only; the player is not one.
    const std::vector<std::string> expected = {"T3044 : 15.5 m", "T200023 T9000003", "\n", "T3025 : 0   T3026 : T3036",
                                               "T200012 +5%", "T200018 +5%", "T200046 +7", "\n", "T1107 : 120", "\n"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(window.GetList()->GetItem(1)->colour, 14);
    EXPECT_FALSE(window.GetControl(CItemExplain::kGrowthButton)->IsVisible());
    // Grown for its ten lines and centred again, the window takes its icon, name and lines along: they
    // stood where it first stood, half the growth below its top, and its last lines past its bottom.
    const CUIControlBase* icon = window.GetControl(CItemExplain::kIconPlace);
    const CUIControlBase* name = window.GetControl(CItemExplain::kNameText);
    EXPECT_EQ(icon->GetY() - window.GetY(), icon->GetOffsetY());
    EXPECT_EQ(name->GetY() - window.GetY(), name->GetOffsetY());
    EXPECT_EQ(window.GetList()->GetY() - window.GetY(), window.GetList()->GetOffsetY());
}

TEST_F(Explain, GrowthItemsShowTheirTwoLinesAndTheButtonAndPetsTheirValues) {
    CItemScript* script = items->GetItemScriptManager()->Find(int(kPotion));
    script->attributes.Set(0, 66);
    script->attributes.Set(27, 1);
    NuvorItem* pet = Give(kPotion, 3, 1, 1, 1);
    pet->SetOption(41, 4);
    pet->SetOption(43, 3);
    CItemExplain window(&ui);
    window.SetItem(1, 1);
    window.Activate();
    std::vector<std::string> lines = Lines(window);
    const std::vector<std::string> petLines = {"T5050 : 5", "T5056 : 3", "T5057 : 0"};
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), petLines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "T8011 : 60 T8012"), lines.end());
    EXPECT_FALSE(window.GetControl(CItemExplain::kGrowthButton)->IsVisible());

    // Item class 21: the growth lines first and the growth button under the list.
    NuvorItem* growth = Give(kSword, 4, 1, 2, 1);
    growth->SetAttribute(1, 21);
    growth->SetAttribute(165, 7);
    growth->SetAttribute(164, 150000);
    window.Deactivate();
    window.SetItem(1, 2);
    window.Activate();
    lines = Lines(window);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "T200064 : 7");
    EXPECT_EQ(lines[1], "T1100004 : 1.50000%");
    const CUIControlBase* button = window.GetControl(CItemExplain::kGrowthButton);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetOffsetY(), window.GetList()->GetOffsetY() + window.GetList()->GetHeight());
}

// The growth button hands a weapon that no other window holds to the growth window, and the
// description closes either way.
TEST_F(Explain, TheGrowthButtonHandsAFreeWeaponToTheGrowthWindowAndCloses) {
    kit::UiLayoutFile growthLayout;
    for (int i = 0; i < CUITrinityWeaponGrowth::kControlCount; ++i) growthLayout.controls.push_back(kit::UiControlRecord{});
    images.root.WriteFile("bitmaps/interface4/ui/sw_manual_growth.ui", growthLayout.Bytes());
    auto* growth = new CUITrinityWeaponGrowth(&ui);
    ui.AddWindow(growth);
    auto* window = new CItemExplain(&ui);
    ui.AddWindow(window);
    NuvorItem* weapon = Give(kSword, 4, 1, 2, 1);
    weapon->SetAttribute(1, 21);
    window->SetItem(1, 2);
    ui.OpenWindow(CItemExplain::kWindowId, 0);
    weapon->inUse = true;
    window->OnControlReleased(CItemExplain::kGrowthButton);
    EXPECT_EQ(growth->GetSlotItem(0), nullptr);
    EXPECT_FALSE(ui.IsWindowOpen(CUITrinityWeaponGrowth::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CItemExplain::kWindowId));
    weapon->inUse = false;
    window->SetItem(1, 2);
    ui.OpenWindow(CItemExplain::kWindowId, 0);
    window->OnControlReleased(CItemExplain::kGrowthButton);
    EXPECT_EQ(growth->GetSlotItem(0), weapon);
    EXPECT_TRUE(ui.IsWindowOpen(CUITrinityWeaponGrowth::kWindowId));
    EXPECT_FALSE(ui.IsWindowOpen(CItemExplain::kWindowId));
}

// In translation mode the translators' copy of an explanation comes first, for items and skills alike.
TEST_F(Explain, TranslatorsExplainFilesComeFirst) {
    CChatWindows chatWindows;
    images.root.WriteFile("trans/bitmaps/interface4/itemscript/sword.txt", "translated sword");
    images.root.WriteFile("trans/bitmaps/interface4/skillscript/slash.txt", "translated slash");
    contents.SetInt("TRANSMODE", 1);
    contents.SetString("TRANSMODEDIR", (images.root.Path() + "/trans").c_str());
    std::string text;
    ASSERT_TRUE(CItemExplain::LoadExplainText(images.root.Path() + "\\bitmaps\\interface4\\itemscript\\sword.txt", text));
    EXPECT_EQ(text, "translated sword");
    ASSERT_FALSE(chatWindows.History().empty());
    EXPECT_EQ(chatWindows.History().back().text, "[TRANSMODE] Open File [sword.txt]");
    ASSERT_TRUE(CSkillExplain::LoadExplainText(images.root.Path() + "\\bitmaps\\interface4\\skillscript\\slash.txt", text));
    EXPECT_EQ(text, "translated slash");
    // A file the translators have no copy of comes from the game's own folder.
    images.root.WriteFile("bitmaps/interface4/itemscript/shield.txt", "packed shield");
    ASSERT_TRUE(CItemExplain::LoadExplainText(images.root.Path() + "\\bitmaps\\interface4\\itemscript\\shield.txt", text));
    EXPECT_EQ(text, "packed shield");
}

// The pet window's preview: the item's pet made from its kind-62 template, keyed apart from the
// player's own pet, placed in the scene and replaced by the next item; the camera looks at the pet
// from 65 in front. Headless the snapshot is never ready and no picture is drawn.
TEST_F(Explain, ThePetWindowPlacesThePreviewPetAndLooksAtItFromTheFront) {
    constexpr uint32_t kCatType = 0x3E0001;
    auto cat = std::make_unique<CPetAsItemScript>();
    cat->TypeWord = kCatType;
    cat->Name = "Cat";
    cat->AbilityCode = 1;
    world.Templates().Insert(std::move(cat));
    g_pSceneGraph = &world.Scene();
    CItemScript* script = items->GetItemScriptManager()->Find(int(kPotion));
    script->attributes.Set(0, 66);
    NuvorItem* pet = Give(kPotion, 3, 1, 1, 1);
    pet->SetOption(41, 4);
    pet->SetOption(60, 0x0203);
    {
        CPetExplain window(&ui);
        window.SetItemObject(pet);
        EXPECT_TRUE(window.HasPet());
        ItemPetEntity* model = window.GetPreviewEntity();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->key, EntityKey(kCatType, 500u << 16));
        EXPECT_EQ(world.Scene().FindEntity(model->key), model);
        EXPECT_EQ(model->petNumber, 1);
        EXPECT_EQ(model->GetStage(), 5);
        EXPECT_EQ(model->petItemType, kPotion);
        EXPECT_EQ(model->styleType, 2);
        EXPECT_EQ(model->styleValue, 3);

        window.UpdateCamera();  // no actor: the head is taken 150 above the feet
        EXPECT_FLOAT_EQ(window.GetLookAt().y, 150.0f);
        const gfx::Vector3 d(window.GetEye().x - window.GetLookAt().x, window.GetEye().y - window.GetLookAt().y,
                             window.GetEye().z - window.GetLookAt().z);
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 65.0f, 1e-3f);
        EXPECT_FLOAT_EQ(d.y, 0.0f);
        window.Update(0.1f);
        window.Show();
        EXPECT_FALSE(window.PreviewDrawn());

        // The next item's pet takes the place of the first.
        window.SetItemObject(pet);
        EXPECT_NE(window.GetPreviewEntity(), nullptr);
        EXPECT_EQ(world.Scene().FindEntity(EntityKey(kCatType, 500u << 16)), window.GetPreviewEntity());
        window.Deactivate();
        EXPECT_EQ(window.GetPreviewEntity(), nullptr);
        EXPECT_EQ(world.Scene().FindEntity(EntityKey(kCatType, 500u << 16)), nullptr);

        // A pet number without a template: the window still has its pet, with no model.
        script->attributes.Set(0, 67);
        window.SetItemObject(pet);
        EXPECT_TRUE(window.HasPet());
        EXPECT_EQ(window.GetPreviewEntity(), nullptr);
    }
    g_pSceneGraph = nullptr;
}

TEST_F(Explain, AnExplainFileOfMoreThan2047BytesReadsAsEmpty) {
    images.root.WriteFile("bitmaps/interface4/itemscript/short.txt", std::string(2047, 'a'));
    images.root.WriteFile("bitmaps/interface4/itemscript/long.txt", std::string(2048, 'a'));
    const std::string folder = images.root.Path() + "/bitmaps/interface4/itemscript/";
    std::string text = "before";
    EXPECT_FALSE(CItemExplain::LoadExplainText(folder + "missing.txt", text));
    EXPECT_EQ(text, "before");
    ASSERT_TRUE(CItemExplain::LoadExplainText(folder + "short.txt", text));
    EXPECT_EQ(text.size(), 2047u);
    ASSERT_TRUE(CItemExplain::LoadExplainText(folder + "long.txt", text));
    EXPECT_TRUE(text.empty());
    // Names from the item scripts are bare file names.
    for (const char* bad : {"..\\config.cfg", "sub/file.txt", "c:file.txt", "a\\b.txt"})
        EXPECT_FALSE(CItemExplain::IsBareFileName(bad)) << bad;
    EXPECT_TRUE(CItemExplain::IsBareFileName("sword_01.txt"));
}

// The skill, menu and socket windows on layouts with their exact control counts.
kit::UiLayoutFile ExplainLayout(std::initializer_list<int> types) {
    kit::UiLayoutFile file;
    file.width = 240;
    file.height = 120;
    for (int i = 0; i < 11; ++i) {
        kit::UiControlRecord image;
        image.type = i == 9 ? 10 : 1;
        image.width = image.height = 8;
        file.images.push_back(image);
    }
    int y = 0;
    for (int type : types) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 200;
        r.height = type == 3 ? 40 : 20;
        r.offsetY = y;
        y += 2;
        file.controls.push_back(r);
    }
    return file;
}

TEST_F(Explain, ABonusLevelShowsTheRecordAboveAndTheNextStepsRequirement) {
    images.root.WriteFile("bitmaps/interface4/ui/explain_window_s.ui", ExplainLayout({0, 1, 10, 3, 0}).Bytes());
    kit::SkillTableWriter tables;
    tables.Skill(300, 3, "Burst");
    for (int level = 0; level < 7; ++level) {
        kit::SkillLevelSpec spec;
        spec.learnLevel = level == 3 ? 120 : 10 + level;
        spec.manaPerSec = uint16_t(100 + level);
        spec.cooling = 1000 * (level + 1);
        tables.Level(300, level, spec);
    }
    ASSERT_TRUE(tables.Load(images.root));
    player->GetSkillSlots().AddSkill(new SkillSlotEntry(300, 2, 1));
    player->GetStatus()->conquerorLevel = 4;
    CSkillExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetSkill(300, 2);
    window.Activate();
    // Record 3 (2 + bonus 1): its mana per second and cooling; the next step is record 3 too, a
    // learn level of 120 asks for second level 5.
    const std::vector<std::string> lines = Lines(window);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "T8001:103");
    EXPECT_EQ(lines[1], "T8004:4");
    EXPECT_EQ(lines[2], "T8212 : 5");
    EXPECT_EQ(window.GetList()->GetItem(2)->colour, 14);
    // Not learned: record 2 and the requirement of record 0.
    player->GetSkillSlots().RemoveSkill(300);
    window.Activate();
    const std::vector<std::string> fresh = Lines(window);
    ASSERT_GE(fresh.size(), 3u);
    EXPECT_EQ(fresh[0], "T8001:102");
    EXPECT_EQ(fresh[2], "T8013 : 10");
    ClearSkillTables();
}

TEST_F(Explain, MenuTitlesComeFromTheirTextsAndAnUnknownIdKeepsTheTitle) {
    std::string title = "kept";
    EXPECT_FALSE(CMenuExplain::TitleOf(9999, title));
    EXPECT_EQ(title, "kept");
    std::string seven, other;
    EXPECT_TRUE(CMenuExplain::TitleOf(7, seven));
    EXPECT_TRUE(CMenuExplain::TitleOf(339, other));
    EXPECT_EQ(seven, other);
}

TEST_F(Explain, SocketPicturesOnlyInTheOpenedSocketsAndCostumeGroupsCountActiveBoosters) {
    images.root.WriteFile("bitmaps/interface4/ui/08_made_explain_window.ui",
                          ExplainLayout({0, 1, 10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}).Bytes());
    std::vector<int> costume = {1, 0, 1, 10, 3, 0, 0, 0};
    for (int i = 0; i < 20; ++i) costume.push_back(1);
    kit::UiLayoutFile costumeFile = ExplainLayout({});
    for (int type : costume) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 200;
        r.height = type == 3 ? 40 : 20;
        costumeFile.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/08_made_explain_window_cu.ui", costumeFile.Bytes());
    CItemScript* booster = items->GetItemScriptManager()->Find(int(kTimed));
    booster->options.Set(1, 6);
    NuvorItem* sword = Give(kSword, 0x42, 1, 3, 1);
    // Three opened sockets: an active booster, a closed one, an inactive booster; the fifth entry
    // holds a booster beyond the opened ones.
    SocketAnswer answer;
    answer.itemType = kSword;
    answer.itemId = 0x42;
    answer.count = 3;
    answer.entries[0] = {0, int32_t(kTimed), 1};
    answer.entries[1] = {1, -1, 0};
    answer.entries[2] = {2, int32_t(kTimed), 0};
    answer.entries[4] = {4, int32_t(kTimed), 1};
    items->StoreSocketInfo(answer);
    sword->SetOption(75, 3);
    ASSERT_EQ(items->GetSocketCount(sword), 3);

    CItemSocketExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetItem(1, 3);
    window.Activate();
    EXPECT_EQ(window.SocketPicture(0), CItemSocketExplain::kActivePicture);
    EXPECT_EQ(window.SocketPicture(1), CItemSocketExplain::kClosedPicture);
    EXPECT_EQ(window.SocketPicture(2), 0);
    EXPECT_EQ(window.SocketPicture(4), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.GetControl(CItemSocketExplain::kFirstSocket + i)->IsVisible(), i < 3) << i;
    // Only the active booster adds its option line, in the booster colour.
    const std::vector<std::string> lines = Lines(window);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "T6455 3");
    const auto booster_ = std::find(lines.begin(), lines.end(), "T200000 +6");
    ASSERT_NE(booster_, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "T200000 +6"), 1);
    EXPECT_EQ(window.GetList()->GetItem(int(booster_ - lines.begin()))->colour, 46);
    window.Deactivate();
    EXPECT_FALSE(window.GetControl(CItemSocketExplain::kFirstSocket)->IsVisible());

    CCostumeItemSocketExplain dressed(&ui);
    ASSERT_TRUE(dressed.IsOpenable());
    dressed.UpdateBoosterGroupImages(sword);
    EXPECT_EQ(dressed.GetGroupCount(0), 1);  // the one active booster among the first four (group 0)
    // Groups 1-4 hold no active booster: each shows its image for zero.
    for (int group = 1; group <= 4; ++group)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(dressed.GetControl(CCostumeItemSocketExplain::kFirstCountImage + (group - 1) * 5 + k)->IsVisible(),
                      k == 0);
}

// The socket place under the cursor: an active booster there is the one described; a closed, an
// inactive or an unopened place names none (the unopened one still counts as hovered).
TEST_F(Explain, TheSocketUnderTheCursorNamesOnlyAnActiveBooster) {
    kit::UiLayoutFile file = ExplainLayout({0, 1, 10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    for (size_t i = 0; i < 5; ++i) {
        kit::UiControlRecord& place = file.controls[CItemSocketExplain::kFirstSocket + i];
        place.offsetX = int(40 * i);
        place.width = place.height = 32;
    }
    images.root.WriteFile("bitmaps/interface4/ui/08_made_explain_window.ui", file.Bytes());
    NuvorItem* sword = Give(kSword, 0x42, 1, 3, 1);
    SocketAnswer answer;
    answer.itemType = kSword;
    answer.itemId = 0x42;
    answer.count = 3;
    answer.entries[0] = {0, int32_t(kTimed), 1};
    answer.entries[1] = {1, -1, 0};
    answer.entries[2] = {2, int32_t(kTimed), 0};
    items->StoreSocketInfo(answer);
    sword->SetOption(75, 3);
    CItemSocketExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetItem(1, 3);
    window.Activate();
    const struct {
        int socket, booster;
    } rows[] = {{0, int(kTimed)}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& row : rows) {
        // Where the opened window drew the place (it does not move under the cursor).
        const CUIControlBase* place = window.GetControl(CItemSocketExplain::kFirstSocket + row.socket);
        cursor.MoveTo(place->GetX() + 16, place->GetY() + 16);
        window.OnMouseMove();
        EXPECT_EQ(window.GetHoveredSocket(), row.socket);
        EXPECT_EQ(window.GetHoveredBooster(), row.booster) << row.socket;
        window.Show();
    }
    cursor.MoveTo(window.GetX() + 2, window.GetY() + 2);
    window.OnMouseMove();
    EXPECT_EQ(window.GetHoveredSocket(), -1);
    EXPECT_EQ(window.GetHoveredBooster(), 0);
}

TEST_F(Explain, AMountShowsItsSpeedAndItsCastingTimeInWholeSeconds) {
    NuvorItem* mount = Give(kMount, 7, 1, 4);
    CItemExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetItem(1, 4);
    window.Activate();
    const std::vector<std::string> lines = Lines(window);
    const auto speed = std::find(lines.begin(), lines.end(), "T200029 +30%");
    ASSERT_NE(speed, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_NE(speed + 1, lines.end());
    // 2500 ms shows as 2.0: whole seconds with one decimal.
    EXPECT_EQ(*(speed + 1), "T8003 : 2.0T8012");
    EXPECT_EQ(window.GetList()->GetItem(int(speed - lines.begin()))->colour, 13);
    (void)mount;
}

TEST_F(Explain, TheCostumeSocketWindowTakesItsFirstFourAttributeLinesFromTheScript) {
    std::vector<int> costume = {1, 0, 1, 10, 3, 0, 0, 0};
    for (int i = 0; i < 20; ++i) costume.push_back(1);
    kit::UiLayoutFile costumeFile = ExplainLayout({});
    for (int type : costume) {
        kit::UiControlRecord r;
        r.type = type;
        r.width = 200;
        r.height = type == 3 ? 40 : 20;
        costumeFile.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/08_made_explain_window_cu.ui", costumeFile.Bytes());
    CItemScript* script = items->GetItemScriptManager()->Find(int(kSword));
    script->attributes.Set(0, 85);
    script->attributes.Set(62, 7);
    script->attributes.Set(63, 4);
    script->attributeTypes[0] = 62;
    script->attributeTypes[4] = 63;  // beyond the first four: not shown
    NuvorItem* dress = Give(kSword, 0x43, 1, 5);
    dress->SetAttribute(62, 99);  // the item's own value is not the one shown
    CCostumeItemSocketExplain window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    window.SetItem(1, 5);
    window.Activate();
    const std::vector<std::string> lines = Lines(window);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "T200000 + 7"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "T200000 + 99"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "T200004 + 4"), 0);
    // Shield kind 253 has none.
    script->attributes.Set(0, 253);
    window.Activate();
    const std::vector<std::string> shield = Lines(window);
    EXPECT_EQ(std::count(shield.begin(), shield.end(), "T200000 + 7"), 0);
}

// The title bar drags both kinds of description window along with the cursor, kept on the screen
// edges; the close button's click closes it.
TEST_F(Explain, DescriptionWindowsDragByTheTitleBarAndCloseByTheirButton) {
    kit::UiLayoutFile small = ExplainLayout({});
    const int smallOffsets[] = {0, 20, 20, 40, 90};
    const int smallTypes[] = {0, 1, 10, 3, 0};
    for (int i = 0; i < 5; ++i) {
        kit::UiControlRecord r;
        r.type = smallTypes[i];
        r.width = 200;
        r.height = smallTypes[i] == 3 ? 40 : 20;
        r.offsetY = smallOffsets[i];
        small.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/explain_window_s.ui", small.Bytes());
    // The item window's six controls apart from one another: icon, name, list, close, growth, title.
    kit::UiLayoutFile large = ExplainLayout({});
    const int largeOffsets[] = {20, 20, 25, 70, 95, 0};
    const int largeTypes[] = {1, 10, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        kit::UiControlRecord r;
        r.type = largeTypes[i];
        r.width = 200;
        r.height = largeTypes[i] == 3 ? 40 : 20;
        r.offsetY = largeOffsets[i];
        large.controls.push_back(r);
    }
    images.root.WriteFile("bitmaps/interface4/ui/explain_window.ui", large.Bytes());
    auto* menu = new CMenuExplain(&ui);
    ASSERT_TRUE(menu->IsOpenable());
    ui.AddWindow(menu);
    auto* item = new CItemExplain(&ui);
    ASSERT_TRUE(item->IsOpenable());
    ui.AddWindow(item);
    menu->SetMenu(7, nullptr);
    ui.OpenWindow(CMenuExplain::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CMenuExplain::kWindowId));

    struct Case {
        CUIBase* window;
        int title, close;
    };
    for (const Case& c : {Case{menu, CMenuExplain::kTitleBar, CMenuExplain::kCloseButton},
                          Case{item, CItemExplain::kTitleBar, CItemExplain::kCloseButton}}) {
        SCOPED_TRACE(c.window->GetId());
        c.window->SetPosition(300, 200);
        c.window->UpdateChildPositions();
        const CUIControlBase* title = c.window->GetControl(c.title);
        const int grabX = title->GetX() + 5 - c.window->GetX(), grabY = title->GetY() + 5 - c.window->GetY();
        cursor.MoveTo(c.window->GetX() + grabX, c.window->GetY() + grabY);
        ASSERT_TRUE(c.window->OnLButtonDown());
        cursor.MoveTo(400 + grabX, 260 + grabY);
        c.window->OnMouseMove();
        EXPECT_EQ(c.window->GetX(), 400);
        EXPECT_EQ(c.window->GetY(), 260);
        EXPECT_EQ(c.window->GetControl(c.title)->GetX(), 400 + grabX - 5);
        // Within ten pixels of the left edge the window snaps onto it.
        cursor.MoveTo(6 + grabX, 260 + grabY);
        c.window->OnMouseMove();
        EXPECT_EQ(c.window->GetX(), 0);
        c.window->OnLButtonUp();
        // Released: moving no longer drags.
        cursor.MoveTo(200, 200);
        c.window->OnMouseMove();
        EXPECT_EQ(c.window->GetX(), 0);
    }
    const CUIControlBase* close = menu->GetControl(CMenuExplain::kCloseButton);
    cursor.MoveTo(close->GetX() + 3, close->GetY() + 3);
    ASSERT_TRUE(menu->OnLButtonDown());
    EXPECT_TRUE(menu->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CMenuExplain::kWindowId));
}

}  // namespace
