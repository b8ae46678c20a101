// The transcendence windows on their own: the mall (588) over a hand-written trade-mall file, the
// confirmation (568) and the stone dialog (569), with their requests going to the game-server double
// and their answers handed to the unpackers.
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/UIConfirmTranscendence.h"
#include "Interface3/Composition/UITranscendenceMall.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Network/CraftMessages.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServiceCode.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace transcendence_test {

constexpr uint32_t kNpcType = (5u << 16) | 0x19, kNpcId = 912;
constexpr uint32_t kAxe = 0x10061, kHammer = 0x10062, kProduct = 0x10063, kGem = 0x10064;  // weapons, kind 1
constexpr uint32_t kStone = 0x2F1301;  // kind 243
constexpr uint32_t kFirstGoods = 0x10070;  // 30 weapon types from here are mall goods

std::vector<uint8_t> Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A layout of the given control kinds ('b' button, 'i' image, 'T' a tab button whose third child
// is its caption text box, 't' text box), each control 36 x 26 on a grid of ten a row.
std::string Layout(const std::string& kinds) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 400;
    kit::UiControlRecord image = kit::LayoutControl(1, 0, 0, 256, 64);
    image.imageId = 0x6c9;
    file.images.push_back(image);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const char k = kinds[i];
        const int type = k == 'b' || k == 'T' ? 0 : k == 'i' ? 1 : 10;
        kit::UiControlRecord c = kit::LayoutControl(type, 40 * int(i % 10), 30 * int(i / 10), 36, 26);
        if (type == 1) c.imageId = 0x6c3;
        if (k == 'T') {
            c.children.push_back(kit::LayoutControl(1, 0, 0, 36, 26));
            c.children.push_back(kit::LayoutControl(1, 0, 0, 36, 26));
            kit::UiControlRecord caption = kit::LayoutControl(10, 0, 0, 36, 26);
            caption.colours[0] = 0xFF808080u;
            c.children.push_back(caption);
        }
        file.controls.push_back(c);
    }
    return file.Bytes();
}

// The mall's 62 controls: 0-6 buttons, 7-9 text, 10-29 tabs, 30-39 rows, 40-49 names, 50-59 icon
// places, 60-61 text.
std::string MallLayout() {
    return Layout("bbbbbbbttt" + std::string(20, 'T') + std::string(10, 'b') + std::string(10, 't') +
                  std::string(10, 'i') + "tt");
}

// One 96-byte itemtrademall record from its byte table: MallID 0, ItemID 4, Category 8, Group 9
// (51 bytes), AttributeType 60, Price 64 (i64), AttributeType2 72, Price2 80 (i64), RandomOption 88.
std::string MallRecord(int32_t mall, uint32_t item, uint8_t category, int64_t price, int64_t price2) {
    kit::LeBytes b(96);
    b.At(0).I32(mall).U32(item).U8(category).Text("group", 51).At(60).I32(3).I64(price).I32(178).At(80).I64(price2);
    return b.Str();
}

// One 92-byte transcendenceracipe record: ID 0, Disable 4, MaterialItem 8, MakeItem1 12.
std::string RecipeRecord(int32_t id, int32_t disable, uint32_t material) {
    kit::LeBytes b(92);
    b.At(0).I32(id).I32(disable).U32(material).U32(kProduct).I32(100);
    return b.Str();
}

class Transcendence : public ::testing::Test {
protected:
    void SetUp() override {
        savedService = ServiceCode;
        ServiceCode = 0;
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        const std::string folder = "bitmaps/interface4/ui/";
        root.WriteFile(folder + "transcendence_mall.ui", MallLayout());
        root.WriteFile(folder + "post_pop_revive.ui", Layout("bbbb"));
        root.WriteFile(folder + "revivestone.ui", Layout("bbbbb"));

        kit::WriteRequiredItemData(root);
        const TableLayout& weapons = ItemWeaponTableLayout();
        kit::RecordFileBuilder weaponRows(weapons);
        kit::AddItemRecord(weaponRows, weapons, int(kAxe), "Axe", 1).Set("MaxSocketMask", 33333);
        kit::AddItemRecord(weaponRows, weapons, int(kHammer), "Hammer", 1);
        kit::AddItemRecord(weaponRows, weapons, int(kProduct), "Bright Axe", 1);
        kit::AddItemRecord(weaponRows, weapons, int(kGem), "Gem Sword", 1);
        for (uint32_t i = 0; i < 30; ++i)
            kit::AddItemRecord(weaponRows, weapons, int(kFirstGoods + i), "Goods" + std::to_string(i), 1);
        weaponRows.WriteTo(root, "data/ItemWeapon.bin");
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        kit::AddItemRecord(etcRows, etc, int(kStone), "Transcendence Stone", 243).Set("MaxStack", 10);
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        // The disabled first recipe of the axe is passed over; the hammer has only a disabled one.
        root.WriteFile("data/transcendenceracipe.bin",
                       RecipeRecord(5, 1, kAxe) + RecipeRecord(6, 0, kAxe) + RecipeRecord(7, 1, kHammer));
        WriteMall();
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);

        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {9151, 9154, 9155, 9157, 205, 1100004}) text.Add().Set("ID", id).Set("Text", "T" + std::to_string(id));
        text.Add().Set("ID", 9152).Set("Text", "made {0}");
        text.Add().Set("ID", 9153).Set("Text", "failed {0}");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        player->GetStatus()->valueE = 100000;
        player->GetStatus()->level = 115;
        player->GetStatus()->conquerorLevel = 50;
        player->auraGrade = 0;

        RegisterCraftProtocols(core);
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        for (int id : {568, 569, 588}) ui.CloseWindow(id);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
        ServiceCode = savedService;
    }
    // Mall 7: category 3 holds 23 goods, category 11 two, category 1 one; a record of mall 6 brings
    // category 9, one without a script category 8: neither gets a tab. Categories come out of order.
    void WriteMall() {
        std::string file = MallRecord(7, kFirstGoods + 23, 11, 5, 50);
        for (uint32_t i = 0; i < 23; ++i) {
            if (i == 4) file += MallRecord(7, kFirstGoods + 24, 1, 100, 1000);
            if (i == 9) file += MallRecord(6, kFirstGoods + 25, 9, 1, 1);
            file += MallRecord(7, kFirstGoods + i, 3, 1000 + i, 20000 + i);
        }
        file += MallRecord(7, 0x777777, 8, 1, 1);
        file += MallRecord(7, kFirstGoods + 26, 11, 6, 60);
        root.WriteFile("data/itemtrademall.bin", file);
    }
    CUITranscendenceMall* OpenMall() {
        auto* mall = new CUITranscendenceMall(&ui);
        ui.AddWindow(mall);
        mall->SetNpc(EntityKey(kNpcType, kNpcId));
        ui.OpenWindow(CUITranscendenceMall::kWindowId, 0);
        return mall;
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int stack, int inven = -1, int slot = -1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        if (inven < 0) EXPECT_TRUE(slots->FindEmptyBagSlot(inven, slot));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    bool Click(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    // The carried item dropped on a control of the window.
    bool Drop(CUIBase& window, int control, NuvorItem* item, int sourceInven) {
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(sourceInven);
        CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        return window.OnLButtonUp();
    }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    // Whatever reached the double within a moment.
    std::vector<kit::GameServerDouble::Frame> SentNow() {
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return server.Received();
    }
    std::string Box(const CUIBase& window, int index) { return craft::BoxText(window, index); }
    uint32_t Colour(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetNormalColour() : 0;
    }
    uint32_t CaptionColour(const CUIBase& window, int index) {
        CUIControlBase* button = window.GetControl(index);
        auto* box = button ? dynamic_cast<CUIControlTextBox*>(button->GetChild(2)) : nullptr;
        return box ? box->GetNormalColour() : 0;
    }

    int savedService = 0;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CChatWindows chat;
    NuvorSystemClass system;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CTextMgr> texts;
    kit::EntityWorld world;
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

TEST_F(Transcendence, LayoutsWithAnotherControlCountLeaveTheWindowsUnopenable) {
    EXPECT_TRUE(CUITranscendenceMall(&ui).IsOpenable());
    EXPECT_TRUE(CUIConfirmTranscendence(&ui).IsOpenable());
    EXPECT_TRUE(CUITranscendenceStoneDlg(&ui).IsOpenable());
    const std::string folder = "bitmaps/interface4/ui/";
    root.WriteFile(folder + "transcendence_mall.ui", Layout(std::string(61, 'b')));
    root.WriteFile(folder + "post_pop_revive.ui", Layout("bbbbb"));
    root.WriteFile(folder + "revivestone.ui", Layout("bbbb"));
    EXPECT_FALSE(CUITranscendenceMall(&ui).IsOpenable());
    EXPECT_FALSE(CUIConfirmTranscendence(&ui).IsOpenable());
    EXPECT_FALSE(CUITranscendenceStoneDlg(&ui).IsOpenable());
    // A mall file without a record of mall 7 leaves no category: not openable either.
    root.WriteFile(folder + "transcendence_mall.ui", MallLayout());
    root.WriteFile("data/itemtrademall.bin", MallRecord(6, kFirstGoods, 3, 1, 1));
    EXPECT_FALSE(CUITranscendenceMall(&ui).IsOpenable());
}

// Categories ascend whatever the file order; goods keep the file order; service code 7 keeps only
// category 11, every other code hides it; another mall's record and a goods without script bring no tab.
TEST_F(Transcendence, TheMallsTabsFollowTheServiceCode) {
    CUITranscendenceMall* mall = OpenMall();
    EXPECT_EQ(mall->TabKeys(), (std::vector<int>{1, 3}));
    ASSERT_NE(mall->GoodsOf(3), nullptr);
    ASSERT_EQ(mall->GoodsOf(3)->size(), 23u);
    EXPECT_EQ((*mall->GoodsOf(3))[0].ItemID, int32_t(kFirstGoods));
    EXPECT_EQ((*mall->GoodsOf(3))[22].ItemID, int32_t(kFirstGoods + 22));
    EXPECT_EQ((*mall->GoodsOf(3))[1].name, "Goods1");
    // The first tab is chosen on opening, in the mark colour, pressed and disabled; only two tab
    // buttons exist for two tabs; the tab-page arrows are shown but disabled.
    EXPECT_EQ(mall->GetCurrentTab(), 1);
    EXPECT_EQ(CaptionColour(*mall, 10), CUITranscendenceMall::kMarkColour);
    EXPECT_FALSE(mall->GetControl(10)->IsEnabled());
    EXPECT_FALSE(mall->GetControl(3)->IsEnabled());
    EXPECT_FALSE(mall->GetControl(4)->IsEnabled());
    ASSERT_TRUE(Click(*mall, 11));
    EXPECT_EQ(mall->GetCurrentTab(), 3);
    EXPECT_EQ(CaptionColour(*mall, 10), 0xFF808080u);
    EXPECT_TRUE(mall->GetControl(10)->IsEnabled());
    Click(*mall, 12);  // no third tab
    EXPECT_EQ(mall->GetCurrentTab(), 3);

    ServiceCode = 7;
    auto* own = new CUITranscendenceMall(&ui);
    EXPECT_EQ(own->TabKeys(), (std::vector<int>{11}));
    ASSERT_NE(own->GoodsOf(11), nullptr);
    EXPECT_EQ(own->GoodsOf(11)->size(), 2u);
    delete own;
    // Codes 10, 11 and 13 read the "_h" file, 12 the "_a" file.
    ServiceCode = 12;
    root.WriteFile("data/itemtrademall_a.bin", MallRecord(7, kFirstGoods, 4, 1, 1));
    CUITranscendenceMall other(&ui);
    EXPECT_EQ(other.TabKeys(), (std::vector<int>{4}));
}

// 23 goods give three pages "1 / 3" to "3 / 3"; the last shows three rows and disables rows 3..9;
// the arrows stop at both ends; a chosen row shows both prices and a new page clears it.
TEST_F(Transcendence, GoodsPagesRowsAndPrices) {
    CUITranscendenceMall* mall = OpenMall();
    Click(*mall, 11);
    EXPECT_EQ(Box(*mall, 7), "1 / 3");
    for (int row = 0; row < 10; ++row) EXPECT_TRUE(mall->GetControl(30 + row)->IsEnabled()) << row;
    Click(*mall, 5);
    EXPECT_EQ(mall->GetGoodsPage(), 0);
    Click(*mall, 6);
    EXPECT_EQ(Box(*mall, 7), "2 / 3");
    Click(*mall, 6);
    EXPECT_EQ(Box(*mall, 7), "3 / 3");
    Click(*mall, 6);
    EXPECT_EQ(Box(*mall, 7), "3 / 3");
    EXPECT_EQ(Box(*mall, 42), "Goods22");
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(mall->GetControl(30 + row)->IsEnabled(), row < 3) << row;
        if (row >= 3) EXPECT_EQ(Box(*mall, 40 + row), "") << row;
    }
    // Row 5 of the last page is disabled: nothing chosen. Row 1 is goods 21.
    Click(*mall, 35);
    EXPECT_EQ(mall->GetChosenGoods(), -1);
    ASSERT_TRUE(Click(*mall, 31));
    EXPECT_EQ(mall->GetChosenGoods(), 21);
    // The amount boxes under the mouse are the ones whose tip the window shows.
    for (int box : {8, 9, 60, 61}) {
        cursor.MoveTo(mall->GetControl(box)->GetX() + 2, mall->GetControl(box)->GetY() + 2);
        mall->OnMouseMove();
        EXPECT_EQ(mall->GetHoverControl(), box);
        mall->Show();
    }
    cursor.MoveTo(mall->GetControl(0)->GetX() + 2, mall->GetControl(0)->GetY() + 2);
    mall->OnMouseMove();
    EXPECT_EQ(mall->GetHoverControl(), 0);
    EXPECT_EQ(mall->GetChosenRow(), 1);
    EXPECT_EQ(Colour(*mall, 41), CUITranscendenceMall::kMarkColour);
    EXPECT_EQ(Box(*mall, 8), "20,021");
    EXPECT_EQ(Box(*mall, 60), "1,021");
    Click(*mall, 5);
    EXPECT_EQ(mall->GetChosenGoods(), -1);
    EXPECT_EQ(Box(*mall, 8), "");
    EXPECT_EQ(Box(*mall, 60), "");
    EXPECT_NE(Colour(*mall, 41), CUITranscendenceMall::kMarkColour);
}

// Goods priced exactly at the money and the second balance are bought: 0x151B carries the NPC key,
// mall 7, the goods type, a zero id and count 1. One more of either refuses without a word; a second
// buy waits for the answer.
TEST_F(Transcendence, BuyChecksBothAmountsAndSendsTheRequest) {
    CUITranscendenceMall* mall = OpenMall();
    Click(*mall, 11);
    Click(*mall, 32);  // goods 2: price 1002, price2 20002
    CharacterStatusRecord* status = player->GetStatus();
    for (auto [money, balance] : {std::pair<int64_t, int64_t>{20001, 1002}, {20002, 1001}}) {
        status->money = money, status->secondMoney = balance;
        EXPECT_FALSE(mall->Buy());
    }
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_TRUE(SentNow().empty());
    status->money = 20002, status->secondMoney = 1002;
    Click(*mall, 2);
    EXPECT_TRUE(mall->IsPending());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x151B);
    const std::vector<uint8_t> expected = {0x19, 0x00, 0x05, 0x00, 0x90, 0x03, 0x00, 0x00, 0x07,
                                           0x72, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(frames[0].body, expected);
    EXPECT_FALSE(mall->Buy());
    kit::LeBytes refused(78);
    refused.At(0).U8(3);
    ASSERT_EQ(kit::DispatchBody(core, 0x151B, Vec(refused)), 0);
    EXPECT_FALSE(mall->IsPending());
    EXPECT_TRUE(ChatLines().empty());
}

// The answer: an item already at the record's place takes the record's stack and no second item is
// made there (a stack of 0 removes it); an empty place gets the new item; balances are redrawn.
TEST_F(Transcendence, TheAnswerUpdatesTheItemAtItsPlaceOrAddsOne) {
    CUITranscendenceMall* mall = OpenMall();
    NuvorItem* held = Give(kFirstGoods + 1, 0x51, 2, 1, 4);
    NuvorItem* other = Give(kHammer, 0x52, 1, 1, 5);
    const auto answer = [](uint32_t type, uint32_t id, int slot, int stack) {
        kit::QrItemBytes r;
        r.type = type, r.id = id, r.inventory = 1, r.slot = uint8_t(slot), r.stack = uint8_t(stack);
        kit::LeBytes b(78);
        b.At(0).U8(0).At(1).Bytes(r.Bytes());
        return Vec(b);
    };
    player->GetStatus()->money = 1234567;
    ASSERT_EQ(kit::DispatchBody(core, 0x151B, answer(kFirstGoods + 1, 0x51, 4, 5)), 0);
    EXPECT_EQ(slots->GetItem(1, 4), held);
    EXPECT_EQ(held->GetAttribute(IAT_CUR_STACK), 5);
    EXPECT_EQ(slots->GetItem(1, 5), other);
    EXPECT_EQ(Box(*mall, 9), "1,234,567");
    ASSERT_EQ(kit::DispatchBody(core, 0x151B, answer(kFirstGoods + 2, 0x53, 6, 1)), 0);
    ASSERT_NE(slots->GetItem(1, 6), nullptr);
    EXPECT_EQ(slots->GetItem(1, 6)->GetId(), NuvorID2(kFirstGoods + 2, 0x53));
    ASSERT_EQ(kit::DispatchBody(core, 0x151B, answer(kFirstGoods + 1, 0x51, 4, 0)), 0);
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    EXPECT_EQ(slots->GetItem(1, 5), other);
    // A short answer is refused.
    EXPECT_NE(kit::DispatchBody(core, 0x151B, Vec(kit::LeBytes(40))), 0);
}

// 165 = 115 + 50 levels pass and 0x2322 carries the NPC key; 164 posts 9154; a set state posts 9155.
// Confirm closes the window in every case; the answer sets the aura grade, a refusal nothing.
TEST_F(Transcendence, TheConfirmationChecksLevelAndStateAndSendsTheKey) {
    auto* confirm = new CUIConfirmTranscendence(&ui);
    ui.AddWindow(confirm);
    confirm->SetNpcKey(kNpcType, kNpcId);
    CharacterStatusRecord* status = player->GetStatus();
    status->conquerorLevel = 49;
    ui.OpenWindow(568, 0);
    ASSERT_TRUE(Click(*confirm, 2));
    EXPECT_FALSE(ui.IsWindowOpen(568));
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"T9154/6"}));
    status->conquerorLevel = 50;
    player->auraGrade = 1;
    EXPECT_FALSE(confirm->RequestTranscendence());
    EXPECT_EQ(ChatLines().back(), "T9155/6");
    EXPECT_TRUE(SentNow().empty());
    player->auraGrade = 0;
    ui.OpenWindow(568, 0);
    ASSERT_TRUE(Click(*confirm, 2));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2322);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x19, 0x00, 0x05, 0x00, 0x90, 0x03, 0x00, 0x00}));
    ASSERT_EQ(kit::DispatchBody(core, 0x2322, {4, 3}), 0);
    EXPECT_EQ(player->auraGrade, 0);
    ASSERT_EQ(kit::DispatchBody(core, 0x2322, {0, 1}), 0);
    EXPECT_EQ(player->auraGrade, 1);
    // Cancel closes without a request.
    ui.OpenWindow(568, 0);
    Click(*confirm, 3);
    EXPECT_FALSE(ui.IsWindowOpen(568));
}

// The stone dialog: a material without an enabled recipe posts 9151 and stays on the cursor; a
// second material replaces and frees the first; an equipped item only clears the cursor; confirm
// sends 0x231F with the recipe, the stone and the material.
TEST_F(Transcendence, TheStoneTakesAMaterialAndSendsTheRecipe) {
    auto* stone = new CUITranscendenceStoneDlg(&ui);
    ui.AddWindow(stone);
    NuvorItem* stoneItem = Give(kStone, 0x60, 3, 1, 7);
    NuvorItem* axe = Give(kAxe, 0x61, 1, 1, 2);
    NuvorItem* axe2 = Give(kAxe, 0x62, 1, 1, 3);
    NuvorItem* hammer = Give(kHammer, 0x63, 1, 1, 8);
    ui.OpenWindow(569, 0);
    // A second stone used while the dialog is open replaces the first, which is free again.
    NuvorItem* otherStone = Give(kStone, 0x65, 1, 1, 9);
    stone->SetStone(otherStone);
    stone->SetStone(stoneItem);
    EXPECT_TRUE(stoneItem->inUse);
    EXPECT_FALSE(otherStone->inUse);

    EXPECT_FALSE(Drop(*stone, 2, hammer, 1));
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"T9151/6"}));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), hammer);
    EXPECT_EQ(stone->GetTarget(), nullptr);

    EXPECT_TRUE(Drop(*stone, 2, axe, 1));
    EXPECT_EQ(stone->GetTarget(), axe);
    EXPECT_TRUE(axe->inUse);
    EXPECT_EQ(stone->GetRecipeId(), 6);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_TRUE(Drop(*stone, 2, axe2, 1));
    EXPECT_EQ(stone->GetTarget(), axe2);
    EXPECT_FALSE(axe->inUse);
    // An equipped item: the cursor lets go, the dialog keeps its material.
    EXPECT_FALSE(Drop(*stone, 2, axe, 0));
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_EQ(stone->GetTarget(), axe2);

    ASSERT_TRUE(Click(*stone, 3));
    EXPECT_TRUE(stone->IsPending());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x231F);
    const std::vector<uint8_t> expected = {0x06, 0x00, 0x00, 0x00, 0x01, 0x13, 0x2F, 0x00, 0x60, 0x00, 0x00, 0x00,
                                           0x01, 0x07, 0x61, 0x00, 0x01, 0x00, 0x62, 0x00, 0x00, 0x00, 0x01, 0x03};
    EXPECT_EQ(frames[0].body, expected);
    // While pending the controls do nothing.
    Click(*stone, 4);
    EXPECT_TRUE(ui.IsWindowOpen(569));
    EXPECT_EQ(stone->GetTarget(), axe2);

    // The answer: both used items go, the product is placed and named; the dialog closes.
    kit::QrItemBytes product;
    product.type = kProduct, product.id = 0x64, product.inventory = 1, product.slot = 10, product.stack = 1;
    kit::LeBytes answer(82);
    answer.At(0).U8(0).U32(kStone).U32(0x60).At(11).U32(kAxe).U32(0x62).At(21).Bytes(product.Bytes());
    ASSERT_EQ(kit::DispatchBody(core, 0x231F, Vec(answer)), 0);
    EXPECT_EQ(slots->FindItem(NuvorID2(kStone, 0x60)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kAxe, 0x62)), nullptr);
    ASSERT_NE(slots->GetItem(1, 10), nullptr);
    EXPECT_EQ(slots->GetItem(1, 10)->GetId(), NuvorID2(kProduct, 0x64));
    EXPECT_EQ(ChatLines().back(), "made Bright Axe/6");
    EXPECT_FALSE(ui.IsWindowOpen(569));
    EXPECT_FALSE(stone->IsPending());
}

// A failed answer posts 9153 with the material's name and closes; the deactivation frees both.
TEST_F(Transcendence, AFailedAnswerNamesTheMaterialAndCloses) {
    auto* stone = new CUITranscendenceStoneDlg(&ui);
    ui.AddWindow(stone);
    NuvorItem* stoneItem = Give(kStone, 0x60, 3, 1, 7);
    NuvorItem* axe = Give(kAxe, 0x61, 1, 1, 2);
    ui.OpenWindow(569, 0);
    stone->SetStone(stoneItem);
    ASSERT_TRUE(Drop(*stone, 2, axe, 1));
    ASSERT_TRUE(stone->SendTranscendence());
    ASSERT_EQ(kit::DispatchBody(core, 0x231F, Vec(kit::LeBytes(82).At(0).U8(5))), 0);
    EXPECT_EQ(ChatLines().back(), "failed Axe/6");
    EXPECT_FALSE(ui.IsWindowOpen(569));
    EXPECT_FALSE(axe->inUse);
    EXPECT_FALSE(stoneItem->inUse);
    EXPECT_NE(slots->FindItem(NuvorID2(kAxe, 0x61)), nullptr);
}

// A material of attribute 1 = 17 holding a socketed item opens box 87, whose cancel removes the
// material; while it is open the dialog takes no click. Empty sockets raise no box.
TEST_F(Transcendence, ASocketedMaterialAsksFirstAndCancelRemovesIt) {
    auto* stone = new CUITranscendenceStoneDlg(&ui);
    ui.AddWindow(stone);
    NuvorItem* axe = Give(kAxe, 0x61, 1, 1, 2);
    axe->SetAttribute(1, 17);
    axe->SetOption(75, 3);
    ASSERT_EQ(items->GetSocketCount(axe), 3);
    SocketAnswer sockets;
    sockets.itemType = kAxe, sockets.itemId = 0x61, sockets.count = 3;
    sockets.entries[0] = {0, 0, 0};
    sockets.entries[1] = {1, int32_t(kGem), 0};  // a value of 0 does not count
    items->StoreSocketInfo(sockets);
    ui.OpenWindow(569, 0);
    ASSERT_TRUE(Drop(*stone, 2, axe, 1));
    EXPECT_FALSE(boxes.HasBoxOfKind(87));
    stone->ClearTarget();

    sockets.entries[2] = {2, int32_t(kGem), 1};
    items->StoreSocketInfo(sockets);
    ASSERT_TRUE(Drop(*stone, 2, axe, 1));
    CUIMsgBox* box = boxes.FindBoxByKind(87);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(stone->GetTarget(), axe);
    EXPECT_FALSE(Click(*stone, 1));
    EXPECT_TRUE(ui.IsWindowOpen(569));
    box->OnResult(0);
    EXPECT_EQ(stone->GetTarget(), nullptr);
    EXPECT_FALSE(axe->inUse);
}

}  // namespace transcendence_test
