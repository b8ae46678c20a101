// Item recycling (477, 478), its combination panel (521) and help (522), and the status exchange
// (587), with their layouts, the player's items and the server double. Request bodies are written
// out from their byte tables.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIHelpForItemReuse2.h"
#include "Interface3/MainInterface/UIItemCombinationForReuse.h"
#include "Interface3/NpcService/UIReuseItemResult.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemComposeTables.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace recycling_test {

// These ids return in the expected request bodies as little-endian bytes: 0x280031 is written
// 0x31, 0x00, 0x28, 0x00. Changing one here means changing the byte lists in the tests too.
constexpr uint32_t kWeapon = 0x280031, kOtherWeapon = 0x280032;
// Control type numbers as the layout files store them. A window casts or looks up its controls by
// index, so the type lists below must put the right kind at each index.
constexpr int kTextBox = 10, kImage = 1, kButton = 0, kListBox = 3;

// Controls on a grid of 40 x 20 cells, six a row, so a click reaches exactly one; every window is
// the same size so the panel fills the recycling window.
std::string Grid(const std::vector<int>& types) {
    kit::UiLayoutFile file;
    file.width = 320;
    file.height = 360;
    // Cell i stands at column i % 6 and row i / 6, so control 16 gets x = 10 + 4 * 50 = 210 and y
    // = 30 + 2 * 24 = 78. The largest list, 74 controls, ends at y = 30 + 12 * 24 + 20 = 338 and
    // still fits the height of 360.
    for (size_t i = 0; i < types.size(); ++i)
        file.controls.push_back(kit::LayoutControl(types[i], 10 + int(i % 6) * 50, 30 + int(i / 6) * 24, 40, 20));
    return file.Bytes();
}

// Twenty controls. The ten item slots are the buttons 6 to 15, so slot n is control 6 + n in the
// drops and double-clicks below.
std::vector<int> RecycleTypes() {
    std::vector<int> t(20, kButton);
    t[16] = t[19] = kTextBox;
    return t;
}

// Thirty-one controls on the same grid as the recycle window. Equal indexes therefore cover the
// same spot in both windows, which lets the tests aim at the panel through the recycle window's
// controls.
std::vector<int> PanelTypes() {
    std::vector<int> t(31, kButton);
    t[10] = t[11] = t[13] = kTextBox;
    t[12] = kImage;
    for (int i = 20; i <= 30; ++i) t[size_t(i)] = kImage;
    return t;
}

// The length of 74 matters: the last test drops one entry and the window then refuses to open.
// Entries not named as a button or image stay text boxes, among them 32, 33, 50 and 68 to 70,
// whose text is read back.
std::vector<int> ExchangeTypes() {
    std::vector<int> t(74, kTextBox);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 54, 55, 56, 65, 66, 67}) t[size_t(i)] = kButton;
    for (int i = 20; i <= 31; ++i) t[size_t(i)] = kImage;
    return t;
}

// u32 type, u32 id, 14 options, inventory, slot, stack, attribute 11, 5, then three i16.
std::vector<uint8_t> Record(uint32_t type, uint32_t id, int inven, int slot, int rank = 0) {
    // Goes through QR_ITEM's own writer, so the bytes have the layout the client reads. The record
    // is 61 bytes long: with a one-byte result in front the recycling answer makes 62.
    QR_ITEM r;
    r.attribute11 = uint8_t(rank);
    r.type = type;
    r.id = id;
    r.inventory = uint8_t(inven);
    r.slot = uint8_t(slot);
    r.stack = 1;
    std::vector<uint8_t> out(QR_ITEM::kSize);
    r.Write(out.data());
    return out;
}

// Runs the real windows in one process. Mouse events go in through ui, requests leave through core
// to the server double, and answers are handed straight to the protocol dispatcher, so a test
// decides when an answer arrives.
class Recycling : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        // The layouts and tables have to be on disk before the item manager and the windows
        // further down are built from them. A test that needs another layout overwrites the file
        // and then makes a new window.
        root.WriteFile("bitmaps/interface4/ui/recycle_item.ui", Grid(RecycleTypes()));
        root.WriteFile("bitmaps/interface4/ui/recycle_result.ui", Grid({0, 0, 0, 0, kTextBox}));
        root.WriteFile("bitmaps/interface4/ui/recycle2_item.ui", Grid(PanelTypes()));
        root.WriteFile("bitmaps/interface4/ui/recycle2_help.ui", Grid({0, 0, kListBox}));
        root.WriteFile("bitmaps/interface4/ui/statusexchange.ui", Grid(ExchangeTypes()));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kWeapon), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kOtherWeapon), "Axe", 1);
        // The combination materials, correction and bonus gem: items with scripts leave their slots.
        for (int type = 0x280041; type <= 0x280044; ++type) kit::AddItemRecord(weapons, layout, type, "Material", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        // One row feeds the exchange test: the limit of 10 makes a base value of 10 read "MAX",
        // the price shows as "1,000", and the player's 900 experience covers the 500 asked.
        kit::RecordFileBuilder exchange(StatExchangeTableLayout());
        exchange.Add().Set("Status", 1).Set("DiceGroup", "Group1").Set("SpendEXP", 500).Set("DiceValue", 2)
            .Set("LimitStatus", 10).Set("PriceCrone", 1000);
        exchange.WriteTo(root, "data/statexchange.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // The scene refers to the player while the unique_ptr owns it. TearDown therefore takes it
        // out of the scene first, or the scene would be left with a pointer to a destroyed entity.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterNpcServiceProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        // The panel is added to ui ahead of the recycle window, which has to end up holding this
        // very panel; the first test checks that with GetPanel. The fixture keeps plain pointers
        // to the windows and does not delete them.
        panel = new CUIItemCombinationForReuse(&ui);
        ui.AddWindow(panel);
        recycle = new CUIReuseItemSystem(&ui);
        ui.AddWindow(recycle);
        result = new CUIReuseItemResult(&ui);
        ui.AddWindow(result);
    }
    void TearDown() override {
        // The composition data is a singleton that outlives the fixture. Without this the table
        // loaded by the panel test would leak into the test that expects an empty one.
        CItemComData::GetInstance().Clear();
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Puts a new item with a stack of 1 into the given inventory and slot; inventory 0 holds worn
    // items and 1 is the bag. The kind is what the placing rules look at. The returned pointer
    // dangles as soon as the client deletes the item, so after an answer that uses items up,
    // search by id instead.
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int kind) {
        auto* item = new NuvorItem(NuvorID2(type, id), const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type))));
        item->SetAttribute(IAT_ITEM_TYPE, kind);
        item->SetAttribute(IAT_DESCRIPTION, 0);
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // Flushes the send queue, then takes everything the server got since the last call. With a
    // count it waits for that many frames. With 0 it still waits briefly for one, so that a frame
    // sent by mistake has time to arrive and fail the test.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // The button events carry no coordinates, so the cursor's place alone decides which control
    // they reach.
    void Point(const CUIControlBase* c) { cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2); }
    // The control only supplies a position; ui decides which window gets the event. A click on the
    // recycle window with a panel index thus lands on the panel while it covers the window. The
    // index must also exist in the recycle layout, which has 20 controls.
    void Click(CUIBase& window, int control) {
        Point(window.GetControl(control));
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    void DoubleClick(CUIBase& window, int control) {
        Point(window.GetControl(control));
        ui.OnLButtonDblClk();
        ui.OnLButtonUp();
    }
    // A drop is a button release with an item already on the cursor, so no press is sent. The
    // cursor is cleared afterwards even when the window refused the item, or the next click would
    // count as another drop.
    void Drop(CUIBase& window, int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        Point(window.GetControl(control));
        ui.OnLButtonUp();
        cursor.Mouse().Clear();
    }
    // Ids by slot, with the empty slots at the end cut off. A hole in the middle would stay as a
    // 0, as in {1, 0, 6}, so comparing the list also proves that the slots are filled without
    // gaps.
    std::vector<uint32_t> SlotIds() const {
        std::vector<uint32_t> ids;
        for (const auto& slot : recycle->GetSlots()) ids.push_back(slot.item ? slot.item->GetId().id : 0);
        while (!ids.empty() && ids.back() == 0) ids.pop_back();
        return ids;
    }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& line : chat.History()) lines.push_back(line.text);
        return lines;
    }

    // Time in the message and animation checks moves by AdvanceMs, which lets them test the exact
    // millisecond at which something changes.
    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    // Texts the windows write to the chat, each registered under its id. They read back as T and
    // the number, for example "T1941003".
    kit::ChatTexts texts{2006100, 2006101, 2006102, 2006103, 2006104, 1941000, 1941001, 1941002, 1941003,
                         1941004, 1941005, 90106, 90107, 90109};
    CChatWindows chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    // Declared after world and items and so destroyed before them: the player's slots hold items
    // whose scripts belong to the item manager.
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CUIItemCombinationForReuse* panel = nullptr;
    CUIReuseItemSystem* recycle = nullptr;
    CUIReuseItemResult* result = nullptr;
};

// ---------------------------------------------------------------- recycling

TEST_F(Recycling, OpensInTheCombinationViewAndPlacesByTheRules) {
    ASSERT_EQ(recycle->GetPanel(), panel);
    ui.OpenWindow(CUIReuseItemSystem::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIReuseItemSystem::kWindowId));
    EXPECT_TRUE(recycle->IsPanelShown());
    // The count starts at 10, the number of slots, and is how many items must be placed before
    // Recycle can be pressed.
    EXPECT_EQ(recycle->GetCount(), 10);
    EXPECT_TRUE(SlotIds().empty());
    // The panel's switch brings the recycle view.
    Click(*recycle, CUIItemCombinationForReuse::kReset);
    ASSERT_FALSE(recycle->IsPanelShown());

    // Four items that each try one rule: kind 18 is accepted, kind 22 is refused, the third has
    // another type than slot 0, and the fourth is worn (inventory 0). The inUse mark shows whether
    // a window holds the item.
    NuvorItem* shield = Give(kWeapon, 1, 1, 0, 18);
    NuvorItem* odd = Give(kWeapon, 2, 1, 1, 22);
    NuvorItem* other = Give(kOtherWeapon, 3, 1, 2, 1);
    NuvorItem* worn = Give(kWeapon, 4, 0, 3, 1);
    Drop(*recycle, 6, odd);
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kRefusedText);
    EXPECT_FALSE(odd->inUse);
    Drop(*recycle, 6, shield);
    EXPECT_EQ(SlotIds(), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(shield->inUse);
    Drop(*recycle, 7, other);
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kOtherTypeText);
    Drop(*recycle, 7, worn);  // equipped: nothing
    EXPECT_EQ(SlotIds(), (std::vector<uint32_t>{1}));

    // A drop on the seventh slot button lands in the first free slot.
    Drop(*recycle, 7, Give(kWeapon, 5, 1, 4, 1));
    // Control 12 is slot 6, but slots 0 and 1 are the filled ones, so the item goes to slot 2.
    // Kind 2 may stand beside kinds 18 and 1, since the type has to match and not the kind.
    Drop(*recycle, 12, Give(kWeapon, 6, 1, 5, 2));
    EXPECT_EQ(SlotIds(), (std::vector<uint32_t>{1, 5, 6}));
    // The two buttons take turns: auto-fill shows while fewer items are placed than the count
    // asks, here 3 of 10, and Recycle shows once the count is reached.
    EXPECT_TRUE(recycle->GetControl(CUIReuseItemSystem::kAutoFill)->IsVisible());
    EXPECT_FALSE(recycle->GetControl(CUIReuseItemSystem::kRecycle)->IsVisible());

    // Auto-fill takes the bag items of slot 0's type in inventory order, without the placing rules
    // (the kind-22 item too), but not the worn one nor other types.
    for (uint32_t id = 10; id < 20; ++id) Give(kWeapon, id, 1, int(id), 1);
    Click(*recycle, CUIReuseItemSystem::kAutoFill);
    // Three were placed, so seven are added: id 2 from bag slot 1, then 10 to 15 from bag slots 10
    // to 15. Id 3 has another type, and 16 to 19 find no slot left.
    EXPECT_EQ(SlotIds(), (std::vector<uint32_t>{1, 5, 6, 2, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(worn->inUse);
    EXPECT_TRUE(recycle->GetControl(CUIReuseItemSystem::kRecycle)->IsVisible());

    // Ten placed: the count cannot go below them.
    Click(*recycle, CUIReuseItemSystem::kCountDown);
    EXPECT_EQ(recycle->GetCount(), 10);
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kCountText);

    // Slot 0 stays; slot 2's removal moves the later items forward.
    DoubleClick(*recycle, 6);
    EXPECT_EQ(SlotIds().size(), 10u);
    DoubleClick(*recycle, 8);
    // Control 8 is slot 2, which held id 6; everything behind it moves up one place and the item's
    // mark is released.
    EXPECT_EQ(SlotIds(), (std::vector<uint32_t>{1, 5, 2, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(slots->FindItem(NuvorID2(kWeapon, 6))->inUse);
    // Nine placed: the count may go to nine, and then a drop on the empty tenth finds them all there.
    Click(*recycle, CUIReuseItemSystem::kCountDown);
    EXPECT_EQ(recycle->GetCount(), 9);
    // Control 15 is the tenth slot and is empty, yet the drop is refused: the limit is the count
    // of 9, not the number of slots.
    Drop(*recycle, 15, Give(kWeapon, 30, 1, 20, 1));
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kFullText);
    EXPECT_EQ(SlotIds().size(), 9u);

    // A message returns to the default one just over five seconds later, when drawn.
    clock.AdvanceMs(5000);
    recycle->Show();
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kFullText);
    clock.AdvanceMs(1);
    recycle->Show();
    EXPECT_EQ(recycle->GetMessageId(), CUIReuseItemSystem::kDefaultText);

    // Closing releases every slot item.
    ui.CloseWindow(CUIReuseItemSystem::kWindowId);
    EXPECT_TRUE(SlotIds().empty());
    EXPECT_FALSE(shield->inUse);
}

TEST_F(Recycling, SendsTheRequestAndAppliesBothAnswers) {
    ui.OpenWindow(CUIReuseItemSystem::kWindowId, 0);
    // Without this the panel would still cover the window and the drops would go to its cells
    // instead of the slots.
    recycle->HideCombinationPanel();
    NuvorItem* first = Give(kWeapon, 0x11, 1, 3, 1);
    NuvorItem* second = Give(kWeapon, 0x22, 1, 7, 1);
    Drop(*recycle, 6, first);
    Drop(*recycle, 7, second);
    // Eight clicks bring the count from 10 to 2, the lowest it may go with two items placed. At
    // that point the count equals the items placed and Recycle becomes clickable.
    for (int i = 0; i < 8; ++i) Click(*recycle, CUIReuseItemSystem::kCountDown);
    ASSERT_EQ(recycle->GetCount(), 2);
    Click(*recycle, CUIReuseItemSystem::kRecycle);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // 101 bytes are one for the count and ten entries of 10 bytes: u32 type, u32 id, inventory,
    // slot. The body keeps this length however few items are sent, so the eight unused entries
    // must be zero.
    std::vector<uint8_t> golden(101, 0);
    const std::vector<uint8_t> head = {2,    0x31, 0x00, 0x28, 0x00, 0x11, 0x00, 0x00, 0x00, 0x01, 0x03,
                                       0x31, 0x00, 0x28, 0x00, 0x22, 0x00, 0x00, 0x00, 0x01, 0x07};
    std::copy(head.begin(), head.end(), golden.begin());
    EXPECT_EQ(frames[0].opcode, 0x1467u);
    EXPECT_EQ(frames[0].body, golden);
    EXPECT_TRUE(recycle->IsRequestPending());

    // Pending: the close buttons do nothing.
    Click(*recycle, CUIReuseItemSystem::kClose);
    Click(*recycle, CUIReuseItemSystem::kClose2);
    EXPECT_TRUE(ui.IsWindowOpen(CUIReuseItemSystem::kWindowId));

    // An error: closed, empty, not pending, the items free and still there.
    std::vector<uint8_t> answer(62, 0);
    // Any result other than 0 counts as a failure here, and the body still has its full 62 bytes
    // with an empty record behind the result.
    answer[0] = 7;
    ASSERT_EQ(kit::DispatchBody(core, 0x1467, answer), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIReuseItemSystem::kWindowId));
    EXPECT_FALSE(recycle->IsRequestPending());
    EXPECT_TRUE(SlotIds().empty());
    EXPECT_FALSE(first->inUse);
    EXPECT_EQ(slots->FindItem(NuvorID2(kWeapon, 0x22)), second);

    // Again, and the new item arrives: the old ones are gone, 478 shows the new one.
    ui.OpenWindow(CUIReuseItemSystem::kWindowId, 0);
    // The window opens in the combination view each time, so the switch is needed again after
    // reopening.
    recycle->HideCombinationPanel();
    Drop(*recycle, 6, first);
    Drop(*recycle, 7, second);
    // Sets the count directly instead of clicking it down eight times. The buttons are then
    // refreshed, since the click below needs Recycle to be visible.
    recycle->SetCount(2);
    recycle->UpdateButtons();
    Click(*recycle, CUIReuseItemSystem::kRecycle);
    ASSERT_EQ(Sent(1).size(), 1u);
    answer.assign(1, 0);
    const auto record = Record(kOtherWeapon, 0x99, 1, 9, 3);
    answer.insert(answer.end(), record.begin(), record.end());
    ASSERT_EQ(answer.size(), 62u);
    ASSERT_EQ(kit::DispatchBody(core, 0x1467, answer), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIReuseItemSystem::kWindowId));
    // From here first and second point to deleted items, so the checks look for the ids and do not
    // touch the pointers.
    EXPECT_EQ(slots->FindItem(NuvorID2(kWeapon, 0x11)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kWeapon, 0x22)), nullptr);
    NuvorItem* made = slots->FindItem(NuvorID2(kOtherWeapon, 0x99));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inven, 1);
    EXPECT_EQ(made->slot, 9);
    EXPECT_TRUE(ui.IsWindowOpen(CUIReuseItemResult::kWindowId));
    EXPECT_EQ(result->GetItem(), made);
    // The name comes from the item table and the rank from the record's attribute11, which Record
    // set to 3.
    EXPECT_EQ(static_cast<CUIControlTextBox*>(result->GetControl(CUIReuseItemResult::kName))->GetText(), "Axe (3 Rank)");
    // Used up while the window still stands (composed at a composer, sold): the window shows no item
    // and draws on (it drew the freed item's picture and the client fell).
    slots->DeleteSlotItem(made, __LINE__, __FILE__, "test");
    EXPECT_EQ(result->GetItem(), nullptr);
    result->Show();
}

// ---------------------------------------------------------------- the combination panel

TEST_F(Recycling, PanelTakesCellsByTheRulesAndSendsTheCombination) {
    constexpr uint32_t kMatA = 0x280041, kMatB = 0x280042, kFix = 0x280043, kGem = 0x280044;
    // The panel's rules are the item composition data's (ItemCom.bin): A and B combine with the
    // correction only, bonus items allowed; one plus-rate step from a bonus value of 1.
    kit::RecordFileBuilder(ItemComTableLayout())
        .Add().Set("Id", 3).Set("Material1", int(kMatA)).Set("Material2", int(kMatB)).Set("AddItem", int(kFix)).Set("PlusRate", 1)
        .WriteTo(root, "data/ItemCom.bin");
    kit::RecordFileBuilder(ItemComGradeUpTableLayout()).Add().Set("BasicItem", 1).Set("GradeUpItem", 2).WriteTo(root, "data/ItemComGradeUp.bin");
    kit::RecordFileBuilder(ItemComPlusRateTableLayout())
        .Add().Set("TotalSellPrice", 1).Set("ChoiceRate", 1).Set("GradeUpRate", 1)
        .WriteTo(root, "data/ItemComPlusRate.bin");
    // The same three files as written above, named with backslashes and relative to the root.
    // TearDown clears what is loaded here.
    ASSERT_TRUE(CItemComData::GetInstance().Load(root.Path(), "\\data\\ItemCom.bin", "\\data\\ItemComGradeUp.bin",
                                                 "\\data\\ItemComPlusRate.bin"));
    ui.OpenWindow(CUIReuseItemSystem::kWindowId, 0);
    using P = CUIItemCombinationForReuse;

    NuvorItem* a = Give(kMatA, 1, 1, 0, 50);
    NuvorItem* b = Give(kMatB, 2, 1, 1, 50);
    NuvorItem* fix = Give(kFix, 3, 1, 2, 50);
    NuvorItem* stranger = Give(kWeapon, 4, 1, 3, 1);
    Drop(*recycle, P::kCellA, stranger);
    EXPECT_EQ(Chat().back(), "T1941000");
    // Time rule: 1800 s left is refused, 1801 s taken.
    a->SetAttribute(78, 5), a->SetExpireTime(1800.0);
    Drop(*recycle, P::kCellA, a);
    EXPECT_EQ(Chat().back(), "T1941003");
    a->SetExpireTime(1801.0);
    Drop(*recycle, P::kCellA, a);
    Drop(*recycle, P::kCellB, b);
    ASSERT_EQ(panel->CellA().item, a);
    ASSERT_EQ(panel->CellB().item, b);
    // They combine only with the correction: combine does nothing yet.
    Click(*recycle, P::kCombine);
    EXPECT_TRUE(Sent(0).empty());
    // State 1 is the resting state. Sending moves the panel to 2, a successful answer with a bonus
    // to 4, and the animation runs through 8 back to 1.
    EXPECT_EQ(panel->GetState(), 1);
    Drop(*recycle, P::kCellC, fix);
    ASSERT_EQ(panel->CellC().item, fix);
    panel->SetBonusAllowed(true);

    // Six bonus items fill from the front; a seventh is ignored silently.
    std::vector<NuvorItem*> gems;
    for (uint32_t i = 0; i < 7; ++i) {
        gems.push_back(Give(kGem, 10 + i, 1, 10 + int(i), 50));
        gems.back()->SetAttribute(4, 2);
    }
    const size_t lines = Chat().size();
    // Each gem is dropped on the last bonus cell, which shows that the cell aimed at does not
    // matter: they fill cells 0 to 5 in order. The seventh finds them full, stays unmarked and
    // adds no chat line.
    for (int i = 0; i < 7; ++i) Drop(*recycle, P::kFirstBonus + 5, gems[size_t(i)]);
    EXPECT_EQ(panel->BonusCount(), 6);
    EXPECT_FALSE(gems[6]->inUse);
    EXPECT_EQ(Chat().size(), lines);
    // Double-click on bonus cell 1: 0 stays, 2 moves up.
    DoubleClick(*recycle, P::kFirstBonus + 1);
    EXPECT_EQ(panel->Bonus(0).item, gems[0]);
    EXPECT_EQ(panel->Bonus(1).item, gems[2]);
    EXPECT_FALSE(gems[1]->inUse);
    // Removed from the back, because taking one out moves the later ones forward. After the first
    // removal the cells hold gems 0, 2, 3, 4, 5; clearing cells 4, 3 and 2 leaves gems 0 and 2,
    // whose ids are 10 and 12.
    DoubleClick(*recycle, P::kFirstBonus + 4);
    DoubleClick(*recycle, P::kFirstBonus + 3);
    DoubleClick(*recycle, P::kFirstBonus + 2);
    ASSERT_EQ(panel->BonusCount(), 2);

    Click(*recycle, P::kCombine);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // 95 bytes: the u32 index, three 10-byte cells, the bonus count and six 10-byte bonus entries,
    // 4 + 30 + 1 + 60. The four entries not used stay zero.
    std::vector<uint8_t> golden(95, 0);
    const std::vector<uint8_t> head = {
        3, 0, 0, 0,                                            // combination index
        0x41, 0, 0x28, 0, 1, 0, 0, 0, 1, 0,                    // A
        0x42, 0, 0x28, 0, 2, 0, 0, 0, 1, 1,                    // B
        0x43, 0, 0x28, 0, 3, 0, 0, 0, 1, 2,                    // C
        2,                                                     // bonus count
        0x44, 0, 0x28, 0, 10, 0, 0, 0, 1, 10, 0x44, 0, 0x28, 0, 12, 0, 0, 0, 1, 12};
    std::copy(head.begin(), head.end(), golden.begin());
    EXPECT_EQ(frames[0].opcode, 0x146Cu);
    EXPECT_EQ(frames[0].body, golden);
    EXPECT_EQ(panel->GetState(), 2);
    EXPECT_FALSE(recycle->IsIdle());

    // The answer with a bonus step runs 4..8 on the Part's times, then the inventory changes.
    std::vector<uint8_t> answer = {0, 1, 0x44, 0, 0x28, 0};
    // The new item follows the result, the bonus byte and the u32 bonus type, 6 + 61 = 67 bytes in
    // all.
    const auto record = Record(kWeapon, 0x77, 1, 20);
    answer.insert(answer.end(), record.begin(), record.end());
    ASSERT_EQ(kit::DispatchBody(core, 0x146C, answer), 0);
    EXPECT_EQ(panel->GetState(), 4);
    EXPECT_EQ(panel->GetBonusType(), 0x280044u);
    // Each step is checked one millisecond before its time and exactly on it, so a wait that is
    // off by one in either direction fails. Together the steps take 9000 ms.
    const struct { uint32_t wait; int before, after; } steps[] = {{1000, 4, 5}, {1500, 5, 6}, {2000, 6, 7}, {1500, 7, 8}, {3000, 8, 1}};
    for (const auto& s : steps) {
        clock.AdvanceMs(s.wait - 1);
        ui.Update(0.016f);
        EXPECT_EQ(panel->GetState(), s.before) << s.wait;
        clock.AdvanceMs(1);
        ui.Update(0.016f);
        EXPECT_EQ(panel->GetState(), s.after) << s.wait;
    }
    EXPECT_EQ(slots->FindItem(NuvorID2(kMatA, 1)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kGem, 12)), nullptr);
    // Gem 11 was double-clicked out of its cell before the request and so survives, while gem 12
    // was sent and is used up.
    EXPECT_NE(slots->FindItem(NuvorID2(kGem, 11)), nullptr);
    EXPECT_NE(slots->FindItem(NuvorID2(kWeapon, 0x77)), nullptr);
    EXPECT_TRUE(recycle->IsIdle());
}

TEST_F(Recycling, PanelAnswerCodesAndTheEmptyTable) {
    ui.OpenWindow(CUIReuseItemSystem::kWindowId, 0);
    // An empty composition table: every material is refused.
    NuvorItem* a = Give(kWeapon, 1, 1, 0, 50);
    Drop(*recycle, CUIItemCombinationForReuse::kCellA, a);
    EXPECT_EQ(Chat().back(), "T1941000");
    EXPECT_EQ(panel->CellA().item, nullptr);
    std::vector<uint8_t> answer(67, 0);
    // Result 239 has its own sentence in the chat, written out in full rather than taken from the
    // numbered texts. The panel goes on resting in state 1.
    answer[0] = 239;
    ASSERT_EQ(kit::DispatchBody(core, 0x146C, answer), 0);
    EXPECT_EQ(Chat().back(), "만들수 있는 아이템이 없다");
    EXPECT_EQ(panel->GetState(), 1);
}

TEST_F(Recycling, HelpWithPageEndFirstStaysEmpty) {
    texts.Texts().AddTextRecord(1940001, "PAGE_END", "", "", 0);
    texts.Texts().AddTextRecord(1940002, "never shown", "", "", 0);
    // A local window that is not added to ui, so it can go out of scope without ui keeping a
    // pointer to it. The texts are added before it is built.
    CUIHelpForItemReuse2 window(&ui);
    EXPECT_TRUE(window.IsOpenable());
    EXPECT_EQ(window.RowCount(), 0);
}

// The help rows are drawn like the other help lists: shadow 2 and no row flag.
TEST_F(Recycling, HelpRowsStopBeforePageEndAndDrawWithTheHelpShadow) {
    texts.Texts().AddTextRecord(1940001, "first", "", "", 0);
    texts.Texts().AddTextRecord(1940002, "second", "", "", 0);
    texts.Texts().AddTextRecord(1940003, "PAGE_END", "", "", 0);
    texts.Texts().AddTextRecord(1940004, "never shown", "", "", 0);
    CUIHelpForItemReuse2 window(&ui);
    // Index 2 is where the fixture's help layout puts the list box; the cast gives null if the
    // window made another kind of control there.
    auto* list = dynamic_cast<CUIControlListBox*>(window.GetControl(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window.RowCount(), 2);
    EXPECT_EQ(list->GetItemShadow(0), 2);
    EXPECT_EQ(list->GetItemShadow(1), 2);
}

// ---------------------------------------------------------------- the status exchange

TEST_F(Recycling, StatusExchangeShowsSendsAndAnimates) {
    auto* exchange = new CUIStatusExchange(&ui);
    ui.AddWindow(exchange);
    ASSERT_TRUE(exchange->IsOpenable());
    // The exchange's confirmation box turns up in this manager, so it has to exist before Start is
    // clicked with a material placed.
    CUIMsgBoxMgr boxes;
    CharacterStatusRecord* status = player->GetStatus();
    // Only the first of the six values reaches the table's limit of 10. Money and experience are
    // set above the price of 1000 and the cost of 500, so Start can show.
    for (int i = 0; i < 6; ++i) status->baseValues[i] = 5;
    status->baseValues[0] = 10;
    status->money = 5000;
    status->experience = 900;
    ui.OpenWindow(CUIStatusExchange::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIStatusExchange::kWindowId));
    auto text = [&](int control) { return static_cast<CUIControlTextBox*>(exchange->GetControl(control))->GetText(); };
    EXPECT_EQ(text(32), "MAX");
    EXPECT_EQ(text(33), "5");
    EXPECT_EQ(text(50), "1,000");
    EXPECT_TRUE(exchange->GetControl(CUIStatusExchange::kStart)->IsVisible());

    // Start without a material: mode 0, zero item fields, code 120; the roll page at once.
    Click(*exchange, CUIStatusExchange::kStart);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1850u);
    // 18 bytes: u32 mode, u32 type, u32 id, inventory, slot and u32 code. With no material the
    // item part is zero and the code is 120.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0}));
    EXPECT_TRUE(exchange->IsRollPage());
    // No dice item: 67 instead of 66.
    EXPECT_FALSE(exchange->GetControl(CUIStatusExchange::kRollAgain)->IsVisible());
    EXPECT_TRUE(exchange->GetControl(CUIStatusExchange::kNoDice)->IsVisible());

    // The answer: row 1's bonus of 3 shows after its bar reached 57 px, 10 px an update.
    std::vector<uint8_t> answer(27, 0);
    // Byte 21 is the bonus of row 0 and byte 22 that of row 1. A bar grows to 19 px a point, so 1
    // gives 19, 3 gives 57, and the rows left at 0 show no text.
    answer[21] = 1, answer[22] = 3;
    ASSERT_EQ(kit::DispatchBody(core, 0x1850, answer), 0);
    EXPECT_FALSE(exchange->IsAwaitingAnswer());
    int updates = 0;
    // The limit of 100 updates keeps a bar that never finishes from hanging the test. At 10 px an
    // update 57 px takes six, and the row's text must stay empty on the way.
    while (exchange->IsAnimating() && updates < 100) {
        exchange->Update(0.016f);
        ++updates;
        if (exchange->BarWidth(1) > 0 && exchange->BarWidth(1) < 57) EXPECT_EQ(text(69), "");
    }
    EXPECT_EQ(exchange->BarWidth(0), 19);
    EXPECT_EQ(exchange->BarWidth(1), 57);
    EXPECT_EQ(text(68), "(+1)");
    EXPECT_EQ(text(69), "(+3)");
    EXPECT_EQ(text(70), "");

    // A material on row 2; box 88's Cancel leaves it placed and sends nothing, its OK sends its
    // identity and the row's code.
    ui.CloseWindow(CUIStatusExchange::kWindowId);
    ui.OpenWindow(CUIStatusExchange::kWindowId, 0);
    NuvorItem* material = Give(kWeapon, 0x55, 1, 4, CUIStatusExchange::kMaterialKind);
    material->SetAttribute(CUIStatusExchange::kFixAttr, 2);
    material->SetAttribute(IAT_CUR_STACK, 3);
    Drop(*exchange, 10, material);
    ASSERT_EQ(exchange->GetMaterial(), material);
    for (int i = 0; i < 10 && exchange->IsAnimating(); ++i) exchange->Update(0.016f);
    // Two points at 19 px each, reached in four updates, well within the ten allowed.
    EXPECT_EQ(exchange->BarWidth(2), 38);
    // With a material placed Start asks first: box 88 opens and the request waits for its OK.
    Click(*exchange, CUIStatusExchange::kStart);
    ASSERT_TRUE(exchange->IsBoxOpen());
    CUIMsgBox* box = boxes.FindBoxByKind(88);
    ASSERT_NE(box, nullptr);
    box->OnResult(0);
    EXPECT_FALSE(exchange->IsBoxOpen());
    EXPECT_EQ(exchange->GetMaterial(), material);
    EXPECT_TRUE(Sent(0).empty());
    // OnResult is called directly and not through a button, so the cancelled box may still be in
    // the manager. It is closed here so that the next search by kind finds the new box.
    if (CUIMsgBox* still = boxes.FindBoxByKind(88)) boxes.CloseBox(still);
    Click(*exchange, CUIStatusExchange::kStart);
    box = boxes.FindBoxByKind(88);
    ASSERT_NE(box, nullptr);
    box->OnResult(1);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    // The same layout as before, now with type 0x280031, id 0x55, inventory 1 and slot 4, and with
    // code 114 in place of 120.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0, 0, 0, 0x31, 0, 0x28, 0, 0x55, 0, 0, 0, 1, 4, 114, 0, 0, 0}));
    // Marked until the answer; a used stackable material loses one.
    EXPECT_TRUE(material->inUse);
    answer.assign(27, 0);
    // With this byte set the answer takes one from the material's stack of 3. The item itself
    // stays, loses its mark, and the pending request of the slot manager is released.
    answer[9] = 1;
    ASSERT_EQ(kit::DispatchBody(core, 0x1850, answer), 0);
    EXPECT_FALSE(material->inUse);
    EXPECT_EQ(material->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(slots->request.requestPending, 0);
}

TEST_F(Recycling, StatusExchangeWithAnotherControlCountNeverOpens) {
    std::vector<int> types = ExchangeTypes();
    // Leaves 73 controls. The file is replaced before the window is made, so the window gets the
    // short layout and OpenWindow has no effect.
    types.pop_back();
    root.WriteFile("bitmaps/interface4/ui/statusexchange.ui", Grid(types));
    auto* exchange = new CUIStatusExchange(&ui);
    ui.AddWindow(exchange);
    ui.OpenWindow(CUIStatusExchange::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIStatusExchange::kWindowId));
}

}  // namespace recycling_test
