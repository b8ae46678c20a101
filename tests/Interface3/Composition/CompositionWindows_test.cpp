// Window 38 and its recipe pages on their own: the manager's tabs, range and gauge rules, the drop
// and compose rules of the weapon page, the request records written by hand, the stored answer and
// its timing, the shield, upgrade, armor and potion pages' differences, and the answers through the
// network handlers; tabs 11 and 12 (the ascent skill and the option items) with their event tables,
// and the repair answers. Requests go to the game-server double.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/CompositionSubWindows.h"
#include "Interface3/Composition/CompositionWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/CompositionMessages.h"
#include "Network/Disposer.h"
#include "Network/ItemRepairMessages.h"
#include "Network/ProtocolData.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace composition_windows_test {

constexpr uint32_t kNpcType = 0x50015, kNpcId = 951;
// Materials (etc items) and results (weapons of kind 1, grade 3; a shield of kind 18).
constexpr uint32_t kA0 = 0x2F3001, kB0 = 0x2F3002, kA1 = 0x2F3003, kB1 = 0x2F3004, kA2 = 0x2F3005, kB2 = 0x2F3006,
                   kSpecial = 0x2F3007, kWrongSpecial = 0x2F3008, kShieldA = 0x2F3009, kShieldB = 0x2F300A,
                   kPotionA = 0x2F300B, kPotionB = 0x2F300C;
constexpr uint32_t kR0 = 0x2F3101, kR1 = 0x2F3102, kR2 = 0x2F3103, kShieldR = 0x2F3104, kPotionR = 0x2F3105;
// The ancient upgrade: the result (kind 1, grade 11), its stones (entity 0xB0010, kinds 19 and 22) and
// the ancient special material (kind 91).
constexpr uint32_t kAncientR = 0x2F3106, kStone = 0x2F300D, kWrongStone = 0x2F300E, kAncientSpecial = 0x2F300F;
constexpr int kStoneEntity = 0xB0010;
// The unique weapon page: its result (kind 1, grade 4) and two charms (entity 0xB0012).
constexpr uint32_t kUniqueR = 0x2F3107, kCharm = 0x2F3010, kOtherCharm = 0x2F3011;
constexpr int kCost = 500;
// Tabs 11 and 12: the ascent stones (kind 52) and their result, the option material and two results.
constexpr uint32_t kAscentStone = 0x2F3012, kSkillStone = 0x2C03E9, kOptionShard = 0x2F3013, kOptionR = 0x2F3108,
                   kOptionR2 = 0x2F3109;
constexpr int kAscentFee = 900, kOptionFee = 1700;

// n controls in rows of ten, 40 x 24 apart, 36 x 20 each: buttons, with text boxes at the given indexes.
std::string Layout(int n, std::vector<int> texts = {}) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 320;
    for (int i = 0; i < n; ++i) {
        const bool text = std::find(texts.begin(), texts.end(), i) != texts.end();
        file.controls.push_back(kit::LayoutControl(text ? 10 : 0, 40 * (i % 10), 24 * (i / 10), 36, 20));
    }
    return file.Bytes();
}

std::vector<uint8_t> Vec(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 10-byte item reference.
kit::LeBytes& Ref(kit::LeBytes& b, const NuvorItem* item) {
    return b.U32(item->GetId().type).U32(item->GetId().id).U8(item->inven).U8(item->slot);
}

class CompositionWindows : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        Content(39, true);
        Content(121, false);
        Content(84, false);
        Content(154, false);
        Content(134, subTabs);
        Content(183, subTabs);
        const std::string folder = "bitmaps/interface4/ui/";
        root.WriteFile(folder + "collate_w_r.ui", Layout(47, {46}));
        root.WriteFile(folder + "collate_w_u.ui", Layout(52, {51}));
        root.WriteFile(folder + "collate_d_r.ui", Layout(27, {26}));
        root.WriteFile(folder + "collate_d_u.ui", Layout(27, {26}));
        root.WriteFile(folder + "collate_a.ui", Layout(41, {40}));
        root.WriteFile(folder + "collate_a_u.ui", Layout(39, {38}));
        root.WriteFile(folder + "collate_a_d.ui", Layout(39, {38}));
        root.WriteFile(folder + "collate_s_r.ui", Layout(39, {38}));
        root.WriteFile(folder + "collate_s_u.ui", Layout(39, {38}));
        root.WriteFile(folder + "collate_p.ui", Layout(23));
        root.WriteFile(folder + "uieffect_2.ui", Layout(4));
        root.WriteFile(folder + "center_bar_collate.ui", Layout(3, {2}));
        root.WriteFile(folder + "trade_window.ui", Layout(7));
        root.WriteFile(folder + "08_trade_collate_1.ui", Layout(37, {34}));
        root.WriteFile(folder + "08_trade_collate_2.ui", Layout(37, {34}));
        {
            // Title bar, close, compose, close, the information list.
            kit::UiLayoutFile skill;
            skill.width = 300;
            skill.height = 220;
            for (int i = 0; i < 4; ++i) skill.controls.push_back(kit::LayoutControl(0, 40 * i, 0, 36, 20));
            skill.controls.push_back(kit::LayoutControl(3, 0, 40, 280, 120));
            root.WriteFile(folder + "07_skill_a.ui", skill.Bytes());
        }
        for (const char* wav : {"click.wav", "ing.wav", "suces.wav", "fail.wav", "pickup.wav", "openwindow.wav"})
            root.WriteFile(std::string("sound/interface/") + wav, kit::MakeWav(std::vector<int16_t>(400, 9), 1, 8000));
        sound.Start();

        kit::WriteRequiredItemData(root);
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcRows(etc);
        for (uint32_t type : {kA0, kB0, kA1, kB1, kA2, kB2, kShieldA, kShieldB})
            kit::AddItemRecord(etcRows, etc, int(type), "M" + std::to_string(type & 0xFF), 73).Set("MaxStack", 1);
        kit::AddItemRecord(etcRows, etc, int(kSpecial), "Special", 89).Set("MaxStack", 1);
        kit::AddItemRecord(etcRows, etc, int(kWrongSpecial), "Wrong", 90).Set("MaxStack", 1);
        kit::AddItemRecord(etcRows, etc, int(kStone), "Stone", 19).Set("MaxStack", 1).Set("ItemEntity", kStoneEntity);
        kit::AddItemRecord(etcRows, etc, int(kWrongStone), "WrongStone", 22).Set("MaxStack", 1).Set("ItemEntity", kStoneEntity);
        kit::AddItemRecord(etcRows, etc, int(kAncientSpecial), "Ancient", 91).Set("MaxStack", 1);
        for (uint32_t charm : {kCharm, kOtherCharm})
            kit::AddItemRecord(etcRows, etc, int(charm), "Charm", 73).Set("MaxStack", 1).Set("ItemEntity", 0xB0012);
        kit::AddItemRecord(etcRows, etc, int(kPotionA), "PotionA", 73).Set("MaxStack", 10);
        kit::AddItemRecord(etcRows, etc, int(kPotionB), "PotionB", 73).Set("MaxStack", 10);
        kit::AddItemRecord(etcRows, etc, int(kAscentStone), "AscentStone", 52).Set("MaxStack", 1);
        kit::AddItemRecord(etcRows, etc, int(kSkillStone), "SkillStone", 73).Set("MaxStack", 1);
        kit::AddItemRecord(etcRows, etc, int(kOptionShard), "Shard", 73).Set("MaxStack", 1);
        etcRows.WriteTo(root, "data/ItemEtc.bin");
        const TableLayout& weapon = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(weapon);
        for (uint32_t type : {kR0, kR1, kR2})
            kit::AddItemRecord(weapons, weapon, int(type), "R" + std::to_string(type & 0xFF), 1).Set("Description", 3).Set("EquipLevel", 40);
        kit::AddItemRecord(weapons, weapon, int(kShieldR), "Shield", 18).Set("Description", 3);
        kit::AddItemRecord(weapons, weapon, int(kPotionR), "Potion", 24).Set("Description", 3);
        kit::AddItemRecord(weapons, weapon, int(kAncientR), "Ancient", 1).Set("Description", 11);
        kit::AddItemRecord(weapons, weapon, int(kUniqueR), "Unique", 1).Set("Description", 4);
        kit::AddItemRecord(weapons, weapon, int(kOptionR), "OptionR", 1).Set("Description", 3);
        kit::AddItemRecord(weapons, weapon, int(kOptionR2), "OptionR2", 1).Set("Description", 3);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        kit::RecordFileBuilder combinations(ItemCombinationTableLayout());
        int id = 1;
        for (auto [r, a, b] : {std::tuple{kR0, kA0, kB0}, {kR1, kA1, kB1}, {kR2, kA2, kB2}, {kShieldR, kShieldA, kShieldB},
                               {kPotionR, kPotionA, kPotionB}})
            combinations.Add().Set("ID", id++).Set("MakeItem", int(r)).Set("Material1", int(a)).Set("Material2", int(b)).Set("Cost", kCost);
        combinations.Add().Set("ID", id++).Set("MakeItem", int(kUniqueR)).Set("Material1", int(kA0)).Set("Material2", int(kB0));
        // Ten more potion rows of the same pair: eleven rows of kind 24.
        for (int i = 0; i < 10; ++i)
            combinations.Add().Set("ID", id++).Set("MakeItem", int(kPotionR)).Set("Material1", int(kPotionA)).Set("Material2", int(kPotionB));
        // The set group 77: two rows of the armor page.
        combinations.Add().Set("ID", id++).Set("MakeItem", int(kR1)).Set("Material1", int(kA1)).Set("Material2", int(kB1)).Set("Set", 77).Set("Cost", 10);
        combinations.Add().Set("ID", id++).Set("MakeItem", int(kR2)).Set("Material1", int(kA2)).Set("Material2", int(kB2)).Set("Set", 77).Set("Cost", 20);
        combinations.WriteTo(root, "data/ItemCombination.bin");
        kit::RecordFileBuilder upgrades(IUpgradeTableLayout());
        upgrades.Add().Set("ID", 1).Set("MakeItem", int(kAncientR)).Set("Material", int(kA0)).Set("MaterialItemType", kStoneEntity);
        upgrades.WriteTo(root, "data/IUpgrade.bin");
        kit::RecordFileBuilder sets(ItemSetTableLayout());
        sets.Add().Set("Id", 77).Set("Name", "Set77").Set("Description", 3).Set("IconFileName", "set77.qtx");
        sets.WriteTo(root, "data/ItemSet.bin");
        // Page 1 (group 0): three shards, then a recipe of eleven; page 2 (group 1): two shards.
        kit::RecordFileBuilder options(ItemOptionCombinationTableLayout());
        options.Add().Set("ID", 1).Set("MakeItem", int(kOptionR)).Set("Material", int(kOptionShard)).Set("MaterialCount", 3).Set("Grade", int64_t(0)).Set("Cost", kOptionFee);
        options.Add().Set("ID", 2).Set("MakeItem", int(kOptionR2)).Set("Material", int(kOptionShard)).Set("MaterialCount", 11).Set("Grade", int64_t(0)).Set("Cost", 5);
        options.Add().Set("ID", 3).Set("MakeItem", int(kOptionR2)).Set("Material", int(kOptionShard)).Set("MaterialCount", 2).Set("Grade", 1).Set("Cost", 40);
        options.WriteTo(root, "data/ItemOptionCombination.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);

        kit::RecordFileBuilder text(TextTableLayout());
        for (int t : {85, 600, 601, 602, 603, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 625, 626, 629,
                      1101, 1652, 3517, 4201, 6704, 7619, 10003, 400008, 2004004, 2004005, 2004006})
            text.Add().Set("ID", t).Set("Text", "T" + std::to_string(t));
        text.Add().Set("ID", 1500289).Set("Text", "Fee {0}");
        text.Add().Set("ID", 1500297).Set("Text", "{0} x{1} for {2}");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());

        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        npc = kit::EntityBuilder(5, 0x15, kNpcId).At(600, 0, 800).Insert(world.Scene());

        ui.AddWindow(manager = new CCompositionWindowMgr(&ui));
        ui.AddWindow(progress = new CUIEffect_SF(&ui));
        manager->SetNpc(EntityKey(kNpcType, kNpcId));
        RegisterCompositionProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        ui.CloseWindow(38);
        ui.Update(0.0f);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
        sound.Stop();
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    NuvorItem* Give(uint32_t type, int options = 0) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, ++nextId));
        for (int k = 0; k < options; ++k) item->SetOption(k + 1, 5);
        int inven = 0, slot = 0;
        EXPECT_TRUE(slots->FindEmptyBagSlot(inven, slot));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    void Open(int tab, int arg = 0) {
        manager->SelectTab(tab, arg);
        ui.OpenWindow(38, 0);
    }
    CCompositionBase& Page() { return *dynamic_cast<CCompositionBase*>(manager->GetCurrent()); }
    bool Click(int control) {
        CUIControlBase* c = Page().GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        manager->OnMouseMove();
        manager->OnLButtonDown();
        return manager->OnLButtonUp();
    }
    void Drop(int control, NuvorItem* item, int fromInven = 1) {
        CUIControlBase* c = Page().GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(fromInven);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        manager->OnLButtonUp();
        cursor.Mouse().Clear();
    }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& m : chat.History()) lines.push_back(m.text + "/" + std::to_string(m.type));
        return lines;
    }
    std::string LastChat() const { return chat.History().empty() ? "" : Chat().back(); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count);
        return server.Received();
    }
    size_t CountOf(uint16_t opcode) {
        core.FlushSend();
        server.WaitForFrames(1, 200);
        size_t n = 0;
        for (const auto& f : server.Received()) n += f.opcode == opcode;
        return n;
    }
    void SetMoney(int64_t money) { player->GetStatus()->money = money; }
    // An answer through the registered handler of the opcode.
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body) { kit::DispatchBody(core, opcode, body); }
    // Whether the item still lies where it was.
    bool Held(const NuvorItem* item, int inven, int slot) const { return slots->GetItem(inven, slot) == item; }
    // One frame's step of the windows; the clock moves with it.
    void Step(float dt) {
        clock.AdvanceSeconds(dt);
        manager->Update(dt);
    }
    // Frames until the gauge is gone (or max frames).
    int RunFrames(int max, float dt = 0.1f) {
        int n = 0;
        for (; n < max && manager->GetGauge(); ++n) {
            Step(dt);
            manager->Show();
        }
        return n;
    }
    // Weapon page, recipe 0 filled (A0, B0, and the special material when given).
    std::pair<NuvorItem*, NuvorItem*> FillWeapon(NuvorItem* special = nullptr) {
        NuvorItem* a = Give(kA0);
        NuvorItem* b = Give(kB0);
        Drop(15, a);
        Drop(16, b);
        if (special) Drop(18, special);
        return {a, b};
    }
    std::vector<uint8_t> WeaponAnswer(int code, int success, int kept, uint32_t type, uint32_t itemId, int slot) {
        kit::QrItemBytes made;
        made.type = type;
        made.id = itemId;
        made.inventory = 1;
        made.slot = uint8_t(slot);
        kit::LeBytes b(64);
        b.At(0).U8(code).U8(success).U8(kept).Bytes(made.Bytes());
        return Vec(b);
    }

    bool subTabs = false;
    kit::ScriptedClock clock;
    kit::TempDataRoot root;
    kit::SoundRig sound{root};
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
    CUIEffectMgr effects;
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* npc = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CCompositionWindowMgr* manager = nullptr;
    CUIEffect_SF* progress = nullptr;
    uint32_t nextId = 0x100;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
};

// The openers' tabs, the refused tab 11 and the per-frame range rule.
TEST_F(CompositionWindows, TabsRangeAndTheGauge) {
    Open(1);
    EXPECT_EQ(manager->CurrentTab(), 1);
    EXPECT_TRUE(manager->IsCurrentWindowActive());
    EXPECT_NE(dynamic_cast<CCompositionWeaponRare*>(manager->GetCurrent()), nullptr);
    // Switch 134 off: tab 11 is refused, the old tab is deactivated and stays current.
    manager->SelectTab(11, 0);
    EXPECT_EQ(manager->CurrentTab(), 1);
    EXPECT_FALSE(manager->GetCurrent()->IsActive());
    manager->SelectTab(3, 1);
    EXPECT_EQ(manager->CurrentTab(), 3);
    EXPECT_TRUE(dynamic_cast<CCompositionArmorRare*>(manager->GetCurrent())->secondList);
    manager->SelectTab(10, 1);
    EXPECT_EQ(manager->CurrentTab(), 10);
    // Every tab sits where the last one was moved.
    manager->MoveAllWindows(33, 44);
    for (int tab = 1; tab <= 10; ++tab) EXPECT_EQ(manager->GetTab(tab)->GetX(), 33) << tab;

    // 1000.0 away stays open; 1000.1 closes at the next frame unless a gauge runs.
    Open(1);
    npc->position = Vector3(600.0f, 0.0f, 800.0f);
    Step(0.1f);
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(38));
    npc->position = Vector3(600.1f, 0.0f, 800.0f);
    manager->StartGauge();
    Step(0.1f);
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(38));
    // With the gauge a click does nothing, the close key leaves 38 open, movement reaches the tab.
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_FALSE(Click(1));
    EXPECT_TRUE(ui.IsWindowOpen(38));
    cursor.MoveTo(Page().GetX() + 5, Page().GetY() + 5);
    EXPECT_TRUE(manager->OnMouseMove());
    ui.CloseTopWindow();
    EXPECT_TRUE(ui.IsWindowOpen(38));
    manager->DestroyGauge();
    Step(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(38));
}

// The drop rules of the weapon page.
// Tab 1 tells the tutorial where it stands when it opens and each time it is drawn; the tutorial's
// targets on it are its material cells and its first result icon.
TEST_F(CompositionWindows, TheRarePageIsTheTutorialsAnchor) {
    CTutorialMgr tutorial(root.Path());
    manager->MoveAllWindows(40, 60);
    Open(1);
    EXPECT_EQ(tutorial.GetCompositionX(), Page().GetX());
    EXPECT_EQ(tutorial.GetCompositionY(), 60);
    manager->MoveAllWindows(200, 150);
    manager->Show();
    EXPECT_EQ(tutorial.GetCompositionX(), 200);
    EXPECT_EQ(tutorial.GetCompositionY(), 150);
    const struct {
        const char* target;
        int control;
    } cells[] = {{"CINCWEAPON1", 15}, {"CINCWEAPON2", 16}, {"CINCOPT1", 17}, {"CINCOPT2", 18}, {"CINCOPT3", 39}};
    for (const auto& cell : cells) {
        int x = 0, y = 0;
        tutorial.GetTargetPosition(CTutorialMgr::FindTarget(cell.target), false, x, y);
        EXPECT_EQ(x, Page().GetControl(cell.control)->GetX() - 3) << cell.target;
        EXPECT_EQ(y, Page().GetControl(cell.control)->GetY() - 3) << cell.target;
    }
    // The other pages do not move the anchor.
    Open(2);
    manager->MoveAllWindows(10, 10);
    manager->Show();
    EXPECT_EQ(tutorial.GetCompositionX(), 200);
}

TEST_F(CompositionWindows, DropRules) {
    Open(1);
    auto& page = dynamic_cast<CCompositionWeaponRare&>(Page());
    // The first drop on row 2 fixes recipe listTop + 2; row 0 then posts 608.
    NuvorItem* a2 = Give(kA2);
    Drop(15 + 4 * 2, a2);
    EXPECT_EQ(page.selectedRow, 2);
    EXPECT_EQ(page.Slot(0), a2);
    EXPECT_TRUE(a2->inUse);
    NuvorItem* a0 = Give(kA0);
    Drop(15, a0);
    EXPECT_EQ(LastChat(), "T608/6");
    EXPECT_FALSE(a0->inUse);
    // The same item again is refused; clicking its cell returns it and releases the recipe.
    Drop(15 + 4 * 2 + 1, a2);
    EXPECT_EQ(page.Slot(1), nullptr);
    EXPECT_TRUE(Click(15 + 4 * 2));
    EXPECT_FALSE(a2->inUse);
    EXPECT_EQ(page.selectedRecipe, nullptr);
    // A refused first drop leaves no recipe.
    Drop(15, Give(kB0));
    EXPECT_EQ(page.selectedRecipe, nullptr);
    // A worn item clears the cursor.
    cursor.Mouse().SetPickedItem(a0);
    a0->inven = 0;
    cursor.MoveTo(page.GetControl(15)->GetX() + 2, page.GetControl(15)->GetY() + 2);
    manager->OnLButtonUp();
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    EXPECT_EQ(page.Slot(0), nullptr);
    a0->inven = 1;
    // A timed item with switch 154: 3517.
    Content(154, true);
    a0->SetAttribute(IAT_TIMER_TYPE, 30);
    Drop(15, a0);
    EXPECT_EQ(LastChat(), "T3517/6");
    EXPECT_EQ(page.Slot(0), nullptr);
    a0->SetAttribute(IAT_TIMER_TYPE, 0);
    Drop(15, a0);
    ASSERT_EQ(page.Slot(0), a0);
    // The special column: wrong kind 611, a level window that excludes 40: 6704.
    Drop(18, Give(kWrongSpecial));
    EXPECT_EQ(LastChat(), "T611/6");
    NuvorItem* special = Give(kSpecial);
    special->SetAttribute(156, 50);
    Drop(18, special);
    EXPECT_EQ(LastChat(), "T6704/6");
    special->SetAttribute(156, 30);
    Drop(18, special);
    EXPECT_EQ(page.Slot(3), special);
}

// Options 7 + 6 open the warning; 6 + 6 compose at once. Money and the request bytes.
TEST_F(CompositionWindows, OptionLimitMoneyAndTheRequest) {
    Open(1);
    auto& page = Page();
    NuvorItem* a = Give(kA0, 7);
    NuvorItem* b = Give(kB0, 6);
    Drop(15, a);
    Drop(16, b);
    SetMoney(kCost);
    ASSERT_TRUE(Click(35));
    ASSERT_NE(page.childDialog, nullptr);
    EXPECT_EQ(CountOf(0x1427), 0u);
    // Cancel only closes it.
    page.childDialog->result = 2;
    Step(0.0f);
    EXPECT_EQ(page.childDialog, nullptr);
    a->RemoveOption(7);
    // One unit short: 85, nothing sent.
    SetMoney(kCost - 1);
    ASSERT_TRUE(Click(35));
    EXPECT_EQ(page.childDialog, nullptr);
    EXPECT_EQ(LastChat(), "T85/6");
    EXPECT_EQ(CountOf(0x1427), 0u);
    // Exactly the cost: 0x1427 with the 62 bytes; the busy flag, state 5 and the gauge follow.
    SetMoney(kCost);
    ASSERT_TRUE(Click(35));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1427);
    kit::LeBytes want;
    want.U32(kNpcType).U32(kNpcId).U32(kR0);
    Ref(want, a);
    Ref(want, b);
    want.Zeros(30);
    EXPECT_EQ(frames[0].body, Vec(want));
    EXPECT_EQ(frames[0].body.size(), 62u);
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 5);
    EXPECT_NE(manager->GetGauge(), nullptr);
    EXPECT_TRUE(page.pending);
}

// Another window's pending request: compose posts 4201 and returns the items, and leaves that
// request's busy flag alone; the flag this page set is cleared when it returns its items.
TEST_F(CompositionWindows, OnlyItsOwnBusyFlagIsCleared) {
    Open(1);
    auto [a, b] = FillWeapon();
    slots->request.requestPending = 1;
    slots->request.opcode = 0x1234;
    ASSERT_TRUE(Click(35));
    EXPECT_EQ(LastChat(), "T4201/6");
    EXPECT_FALSE(a->inUse);
    EXPECT_FALSE(Page().HasAnyItem());
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->request.opcode, 0x1234u);
    slots->ClearPendingRequest();
    FillWeapon();
    SetMoney(kCost);
    ASSERT_TRUE(Click(35));
    ASSERT_TRUE(slots->IsRequestPending());
    Answer(0x1427, WeaponAnswer(5, 0, 0, 0, 0, 0));
    EXPECT_FALSE(slots->IsRequestPending());
}

TEST_F(CompositionWindows, TheExtendedRequestOpcode) {
    Content(121, true);
    Open(1);
    FillWeapon();
    SetMoney(kCost);
    ASSERT_TRUE(Click(35));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x143B);
    EXPECT_EQ(frames[0].body.size(), 62u);
}

// The answer is applied once 4.0 s have passed and window 239 has finished: materials deleted, the
// result made; a second stored answer closing the tab applies at once.
TEST_F(CompositionWindows, TheStoredAnswerWaitsForTheGaugeAndTheReel) {
    Open(1);
    auto [a, b] = FillWeapon();
    const int aSlot = a->slot, bSlot = b->slot;
    SetMoney(kCost);
    ASSERT_TRUE(Click(35));
    ASSERT_TRUE(progress->IsActive());
    Answer(0x1427, WeaponAnswer(0, 1, 0, kR0, 0x999, 20));
    EXPECT_EQ(slots->interactionState, 0);
    EXPECT_TRUE(Page().answerReceived);
    for (int i = 0; i < 39; ++i) Step(0.1f);  // 3.9 s
    EXPECT_TRUE(Page().answerReceived);
    EXPECT_EQ(slots->GetItem(1, 20), nullptr);
    RunFrames(400);
    EXPECT_EQ(manager->GetGauge(), nullptr);
    ASSERT_NE(slots->GetItem(1, 20), nullptr);
    EXPECT_EQ(slots->GetItem(1, 20)->GetId().type, kR0);
    EXPECT_EQ(slots->GetItem(1, aSlot), nullptr);
    EXPECT_EQ(slots->GetItem(1, bSlot), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(LastChat(), "T602/12");

    // Closing the tab with a stored answer applies it at once (a failure: 601, nothing consumed but kept).
    FillWeapon();
    ASSERT_TRUE(Click(35));
    Answer(0x1427, WeaponAnswer(0, 0, 0, 0, 0, 0));
    ui.CloseWindow(38);
    EXPECT_EQ(LastChat(), "T601/12");
    EXPECT_EQ(manager->GetGauge(), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
}

// Failure texts: switch 121 off 612 kept / 601; on 601, 612 with a special, else empty (no blessing).
TEST_F(CompositionWindows, FailureTexts) {
    struct Case {
        bool ex;
        int kept;
        bool special;
        std::string text;
    };
    for (const Case& c : {Case{false, 1, false, "T612/12"}, Case{false, 0, false, "T601/12"}, Case{true, 0, true, "T601/12"},
                          Case{true, 1, true, "T612/12"}, Case{true, 1, false, ""}}) {
        Content(121, c.ex);
        Open(1);
        auto& page = Page();
        FillWeapon(c.special ? Give(kSpecial) : nullptr);
        SetMoney(kCost);
        ASSERT_TRUE(Click(35));
        kit::LeBytes answer(c.ex ? 67 : 64);
        answer.At(0).U8(0).U8(0);
        if (c.ex) answer.U32(c.kept);
        else answer.U8(c.kept);
        const size_t before = chat.History().size();
        Answer(c.ex ? 0x143B : 0x1427, Vec(answer));
        ui.CloseWindow(38);
        // An empty text leaves no line.
        if (c.text.empty()) EXPECT_EQ(chat.History().size(), before) << c.ex << c.kept << c.special;
        else EXPECT_EQ(LastChat(), c.text) << c.ex << c.kept << c.special;
        EXPECT_FALSE(page.HasAnyItem());
        server.ClearReceived();
    }
}

// Shield pages share the manager's flags; kept materials delete only the special one.
TEST_F(CompositionWindows, ShieldsShareTheirFlagsAndKeptMaterials) {
    Open(6);
    NuvorItem* a = Give(kShieldA);
    NuvorItem* b = Give(kShieldB);
    NuvorItem* special = Give(kSpecial);
    Drop(3, a);
    Drop(4, b);
    Drop(5, special);
    SetMoney(kCost);
    ASSERT_TRUE(Click(18));
    EXPECT_TRUE(manager->shieldPending);
    EXPECT_TRUE(dynamic_cast<CCompositionShieldUnique*>(manager->GetTab(7))->Pending());
    Answer(0x1427, WeaponAnswer(0, 0, 1, 0, 0, 0));
    EXPECT_TRUE(manager->shieldAnswered);
    const int specialSlot = special->slot;
    ui.CloseWindow(38);
    EXPECT_FALSE(manager->shieldPending);
    EXPECT_FALSE(manager->shieldAnswered);
    EXPECT_EQ(slots->GetItem(1, specialSlot), nullptr);
    EXPECT_TRUE(Held(a, 1, a->slot));
    EXPECT_TRUE(Held(b, 1, b->slot));
    EXPECT_FALSE(a->inUse);
    // An answer for another tab is dropped; a failure code returns the items through OnResultFailed.
    Open(6);
    Drop(3, a);
    Drop(4, b);
    ASSERT_TRUE(Click(18));
    Answer(0x1428, std::vector<uint8_t>(308, 0));
    EXPECT_FALSE(manager->shieldAnswered);
    Answer(0x1427, WeaponAnswer(5, 0, 0, 0, 0, 0));
    EXPECT_FALSE(a->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(manager->GetGauge(), nullptr);
}

// Answer codes: 2 is a result with its success byte cleared, 8 reaches the upgrade result.
TEST_F(CompositionWindows, AnswerCodesAndErrorTexts) {
    std::vector<uint8_t> record = {2, 1, 0};
    EXPECT_TRUE(DecideCompositionAnswer(CompositionCodes::Combine, record.data(), record.size()));
    EXPECT_EQ(record[1], 0);
    record = {8, 1, 0};
    EXPECT_FALSE(DecideCompositionAnswer(CompositionCodes::Combine, record.data(), record.size()));
    EXPECT_TRUE(DecideCompositionAnswer(CompositionCodes::Upgrade, record.data(), record.size()));
    EXPECT_EQ(record[1], 1);
    record = {2, 0};
    EXPECT_TRUE(DecideCompositionAnswer(CompositionCodes::Single, record.data(), record.size()));

    // 0x1429 with code 8 is stored by the upgrade page.
    Open(8);
    Page().pending = true;
    Answer(0x1429, WeaponAnswer(8, 1, 0, 0, 0, 0));
    EXPECT_TRUE(Page().answerReceived);
    Page().ClearAll(true);

    manager->ShowCompositionError(12, 3);
    EXPECT_EQ(LastChat(), "T606 3T607/12");
    manager->ShowCompositionError(7, 0);
    EXPECT_EQ(LastChat(), "7/12");
    manager->ShowCompositionError(13, 0);
    EXPECT_EQ(LastChat(), "T600/12");
}

// The unique weapon page: two charm columns that refuse the same charm twice (400008), the special
// material of kind 90, and all five references in the request.
TEST_F(CompositionWindows, UniqueWeaponCharmsAndItsRequest) {
    Open(2);
    NuvorItem* a = Give(kA0);
    NuvorItem* b = Give(kB0);
    NuvorItem* charm = Give(kCharm);
    NuvorItem* same = Give(kCharm);
    NuvorItem* other = Give(kOtherCharm);
    NuvorItem* special = Give(kWrongSpecial);  // kind 90: the unique pages' special material
    Drop(15, a);
    Drop(16, b);
    Drop(17, charm);
    Drop(18, same);
    EXPECT_EQ(LastChat(), "T400008/12");
    EXPECT_FALSE(same->inUse);
    Drop(18, Give(kA1));  // not a charm
    EXPECT_EQ(Page().Slot(3), nullptr);
    Drop(18, other);
    Drop(19, special);
    ASSERT_EQ(Page().Slot(4), special);
    ASSERT_TRUE(Click(40));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    kit::LeBytes want;
    want.U32(kNpcType).U32(kNpcId).U32(kUniqueR);
    for (NuvorItem* item : {a, b, charm, other, special}) Ref(want, item);
    EXPECT_EQ(frames[0].body, Vec(want));
}

// The ancient upgrade: material B by entity type and kind (22 refused with 3517), the 38-byte request
// naming the NPC by id only, and a failed answer with materials kept deleting only the special one.
TEST_F(CompositionWindows, AncientUpgradeRulesRequestAndKeptMaterials) {
    Open(8);
    NuvorItem* a = Give(kA0);
    NuvorItem* stone = Give(kStone);
    NuvorItem* special = Give(kAncientSpecial);
    Drop(14, a);
    ASSERT_EQ(Page().Slot(0), a);
    Drop(15, Give(kWrongStone));
    EXPECT_EQ(LastChat(), "T3517/6");
    EXPECT_EQ(Page().Slot(1), nullptr);
    Drop(15, stone);
    Drop(16, special);
    ASSERT_EQ(Page().Slot(2), special);
    ASSERT_TRUE(Click(29));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1429);
    kit::LeBytes want;
    want.U32(kNpcId).U32(kAncientR);
    Ref(want, a);
    Ref(want, stone);
    Ref(want, special);
    EXPECT_EQ(frames[0].body, Vec(want));
    const int aSlot = a->slot, stoneSlot = stone->slot, specialSlot = special->slot;
    Answer(0x1429, WeaponAnswer(0, 0, 1, 0, 0, 0));
    ui.CloseWindow(38);
    EXPECT_EQ(LastChat(), "T612/12");
    EXPECT_EQ(slots->GetItem(1, specialSlot), nullptr);
    EXPECT_TRUE(Held(a, 1, aSlot));
    EXPECT_TRUE(Held(stone, 1, stoneSlot));
    EXPECT_FALSE(stone->inUse);
}

// Armor: the set's group gives the rows; two complete rows fill two entries, the rest zero; three
// result records make three items; the special column with switch 84.
TEST_F(CompositionWindows, ArmorRowsRecordsAndResults) {
    Open(3, 0);
    auto& armor = dynamic_cast<CCompositionArmorRare&>(Page());
    ASSERT_EQ(armor.selectedGroup, 77);
    NuvorItem* a1 = Give(kA1);
    NuvorItem* b1 = Give(kB1);
    NuvorItem* a2 = Give(kA2);
    NuvorItem* b2 = Give(kB2);
    Drop(15, a1);
    Drop(16, b1);
    Drop(18, a2);
    Drop(19, b2);
    // A material of row 1 in row 0 is refused.
    EXPECT_EQ(armor.Slot(0), a1);
    EXPECT_EQ(armor.Slot(3), a2);
    Content(84, true);
    NuvorItem* special = Give(kSpecial);
    Drop(17, special);
    SetMoney(1000);
    ASSERT_TRUE(Click(30));
    EXPECT_EQ(LastChat(), "T613/12");
    EXPECT_EQ(CountOf(0x1428), 0u);
    Click(17);  // takes the special material out again
    EXPECT_FALSE(special->inUse);
    ASSERT_TRUE(Click(30));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1428);
    kit::LeBytes want(278);
    want.At(0).U32(kNpcType).U32(kNpcId).U32(kR1);
    Ref(want, a1);
    Ref(want, b1);
    want.Zeros(30).U32(kR2);
    Ref(want, a2);
    Ref(want, b2);
    EXPECT_EQ(frames[0].body, Vec(want));
    EXPECT_EQ(slots->interactionState, 6);

    // Three result records: three items.
    kit::LeBytes answer(308);
    answer.At(0).U8(0).U8(1).U8(0);
    for (int i = 0; i < 3; ++i) {
        kit::QrItemBytes made;
        made.type = kR0;
        made.id = 0x700 + i;
        made.inventory = 1;
        made.slot = uint8_t(30 + i);
        answer.Bytes(made.Bytes());
    }
    Answer(0x1428, Vec(answer));
    ui.CloseWindow(38);
    for (int i = 0; i < 3; ++i) EXPECT_NE(slots->GetItem(1, 30 + i), nullptr) << i;
    EXPECT_EQ(slots->GetItem(1, 33), nullptr);
    int made = 0;
    for (const std::string& line : Chat()) made += line == "T602/12";
    EXPECT_EQ(made, 3);
}

// Potions: a partial stack is refused with error 12; 445 bytes with the count; a count of 3 makes
// the first three records only; the unasked single answer is ignored.
TEST_F(CompositionWindows, PotionRecordAndCounts) {
    Open(5);
    auto& potion = dynamic_cast<CCompositionPotion&>(Page());
    NuvorItem* partial = Give(kPotionA);
    partial->SetAttribute(IAT_CUR_STACK, 4);
    Drop(5, partial);
    EXPECT_EQ(LastChat(), "T606 10T607/12");
    EXPECT_EQ(potion.Slot(0), nullptr);
    NuvorItem* a = Give(kPotionA);
    NuvorItem* b = Give(kPotionB);
    a->SetAttribute(IAT_CUR_STACK, 10);
    b->SetAttribute(IAT_CUR_STACK, 10);
    Drop(5, a);
    Drop(6, b);
    ASSERT_EQ(potion.Slot(1), b);
    // The single answer with no request pending is dropped.
    Answer(0x1440, std::vector<uint8_t>(62, 0));
    EXPECT_FALSE(potion.answerReceived);
    ASSERT_TRUE(Click(20));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D29);
    kit::LeBytes want(445);
    want.At(0).U32(kNpcId).U8(1).U32(kPotionR);
    Ref(want, a);
    Ref(want, b);
    EXPECT_EQ(frames[0].body, Vec(want));
    EXPECT_EQ(slots->interactionState, 8);

    kit::LeBytes answer(613);
    answer.At(0).U8(0).U8(1).U8(3);
    for (int i = 0; i < 5; ++i) {
        kit::QrItemBytes made;
        made.type = kPotionR;
        made.id = 0x800 + i;
        made.inventory = 1;
        made.slot = uint8_t(30 + i);
        answer.Bytes(made.Bytes());
    }
    Answer(0x1D29, Vec(answer));
    const int aSlot = a->slot;
    ui.CloseWindow(38);
    for (int i = 0; i < 3; ++i) EXPECT_NE(slots->GetItem(1, 30 + i), nullptr) << i;
    EXPECT_EQ(slots->GetItem(1, 33), nullptr);
    EXPECT_EQ(slots->GetItem(1, aSlot), nullptr);
}

// The record holds ten rows: an eleventh filled row is refused before sending (error 5: text 603) and
// the items stay; with ten rows the count byte is 10.
TEST_F(CompositionWindows, ElevenPotionRowsAreRefusedTenAreSent) {
    Open(5);
    auto& potion = dynamic_cast<CCompositionPotion&>(Page());
    std::vector<NuvorItem*> placed;
    for (int row = 0; row < 11; ++row) {
        potion.listTop = row;
        for (uint32_t type : {kPotionA, kPotionB}) {
            NuvorItem* item = Give(type);
            item->SetAttribute(IAT_CUR_STACK, 10);
            Drop(type == kPotionA ? 5 : 6, item);
            placed.push_back(item);
        }
    }
    for (NuvorItem* item : placed) ASSERT_TRUE(item->inUse);
    ASSERT_TRUE(Click(20));
    EXPECT_EQ(LastChat(), "T603/12");
    EXPECT_EQ(CountOf(0x1D29), 0u);
    EXPECT_TRUE(placed.back()->inUse);
    // Row 10 taken out again (both cells): ten rows go.
    potion.listTop = 10;
    ASSERT_TRUE(Click(5));
    ASSERT_TRUE(Click(6));
    EXPECT_FALSE(placed[20]->inUse);
    ASSERT_TRUE(Click(20));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].body.size(), 445u);
    EXPECT_EQ(frames[0].body[4], 10);
    // The tenth entry is written, nothing beyond the record.
    EXPECT_EQ(composition::U32At(frames[0].body.data() + 5 + 9 * 44), kPotionR);
}


// ---- Tabs 11 and 12: the ascent skill and the option items ----

class CompositionSubWindows : public CompositionWindows {
protected:
    void SetUp() override {
        subTabs = true;
        CompositionWindows::SetUp();
        if (HasFatalFailure()) return;
        reserved = std::make_unique<CReservedDef>((root.Path() + "\\data").c_str());
        reserved->ParseArgs("SKEY_GENERAL_COST = 900;", CReservedDef::GetKeyIndex("KEY_COMPOSITION_ANCIENT_SKILLSTONE"));
        RegisterItemRepairProtocols(core);
    }
    CCompositionAscentSkill& Ascent() { return *dynamic_cast<CCompositionAscentSkill*>(manager->GetTab(11)); }
    CCompositionOptionItem& Options() { return *dynamic_cast<CCompositionOptionItem*>(manager->GetTab(12)); }
    NuvorItem* Stone(int subtype = 0, int probability = 0) {
        NuvorItem* item = Give(kAscentStone);
        item->SetAttribute(IAT_SUBTYPE, subtype);
        item->SetAttribute(36, probability);  // IAT_SUCCESS_PROBABILITY
        return item;
    }
    // Presses and releases the control of the current page (the option window's pages lie on it).
    void Press(int control) {
        CUIControlBase* c = Page().GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        manager->OnMouseMove();
        manager->OnLButtonDown();
        manager->OnLButtonUp();
    }
    std::string FeeBox() {
        auto* box = dynamic_cast<CUIControlTextBox*>(Options().CurrentPage().GetControl(34));
        return box ? box->GetText() : "<none>";
    }
    kit::LeBytes& Record(kit::LeBytes& b, const NuvorItem* item) {
        kit::QrItemBytes qr;
        qr.type = item->GetId().type;
        qr.id = item->GetId().id;
        qr.inventory = uint8_t(item->inven);
        qr.slot = uint8_t(item->slot);
        qr.stack = uint8_t(item->GetAttribute(IAT_CUR_STACK));
        return b.Bytes(qr.Bytes());
    }
    std::unique_ptr<CReservedDef> reserved;
    CUIMsgBoxMgr boxes;
};

// The event table keeps a control's first handler, an index without one does nothing; only a press
// on the title bar (control 0) drags, and the drag moves every tab.
TEST_F(CompositionSubWindows, EventTableAndTheTitleBarDrag) {
    struct Owner {
        std::string calls;
        void A() { calls += "a"; }
        void B() { calls += "b"; }
    } owner;
    ControlEventTable<Owner> table(&owner);
    table.BindControlEvent(1, 2, 4, &Owner::A);
    table.BindControlEvent(1, 4, 5, &Owner::B);
    for (int control : {-1, 1, 2, 4, 5, 6}) table.DispatchControlEvent(1, control);
    table.DispatchControlEvent(0, 2);
    EXPECT_EQ(owner.calls, "aab");
    EXPECT_EQ(table.GetEventHandlers(2).size(), 0u);

    Open(11);
    ASSERT_EQ(manager->CurrentTab(), 11);
    CCompositionAscentSkill& ascent = Ascent();
    const int x0 = ascent.GetX(), y0 = ascent.GetY();
    // A press on the compose button and a move: nothing moves.
    CUIControlBase* compose = ascent.GetControl(2);
    cursor.MoveTo(compose->GetX() + 2, compose->GetY() + 2);
    manager->OnLButtonDown();
    cursor.MoveTo(compose->GetX() + 60, compose->GetY() + 80);
    manager->OnMouseMove();
    EXPECT_EQ(ascent.GetX(), x0);
    EXPECT_EQ(ascent.GetY(), y0);
    manager->OnLButtonUp();
    // The title bar held: the window and every tab follow the cursor.
    cursor.MoveTo(x0 + 5, y0 + 5);
    manager->OnLButtonDown();
    EXPECT_EQ(ascent.pressedControl, 0);
    cursor.MoveTo(x0 + 125, y0 + 105);
    manager->OnMouseMove();
    EXPECT_EQ(ascent.GetX(), x0 + 120);
    EXPECT_EQ(ascent.GetY(), y0 + 100);
    for (int tab : {1, 5, 10, 12}) EXPECT_EQ(manager->GetTab(tab)->GetX(), x0 + 120) << tab;
    manager->OnLButtonUp();
}

// Five stones of subtype 0 and attribute 36 = 0 are gathered in bag order; the sixth and the others are
// left; fewer post 616, one unit short of the fee 7619; the record is 59 bytes; a press while the
// request is pending only clicks.
TEST_F(CompositionSubWindows, AscentGathersFiveStonesAndSendsTheRecord) {
    Open(11);
    CCompositionAscentSkill& ascent = Ascent();
    SetMoney(kAscentFee);
    Stone(3);
    std::vector<NuvorItem*> good;
    for (int i = 0; i < 4; ++i) good.push_back(Stone());
    Stone(0, 1);
    Press(2);
    EXPECT_EQ(LastChat(), "T616/6");
    good.push_back(Stone());
    NuvorItem* sixth = Stone();
    SetMoney(kAscentFee - 1);
    Press(2);
    EXPECT_EQ(LastChat(), "T7619/6");
    EXPECT_EQ(CountOf(0x1442), 0u);
    SetMoney(kAscentFee);
    Press(2);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1442);
    kit::LeBytes want(59);
    want.At(0).U32(kNpcId).U32(kSkillStone).U8(5);
    for (NuvorItem* item : good) Ref(want, item);
    EXPECT_EQ(frames[0].body, Vec(want));
    EXPECT_TRUE(ascent.requestPending);
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_EQ(slots->interactionState, 11);
    EXPECT_NE(manager->GetGauge(), nullptr);
    // Pending: the button only clicks.
    server.ClearReceived();
    ascent.Compose();
    EXPECT_EQ(CountOf(0x1442), 0u);
    (void)sixth;

    // Without the reserved fee the composition is refused.
    Answer(0x1442, std::vector<uint8_t>(63, 0));
    ascent.Deactivate();
    reserved.reset();
    for (int i = 0; i < 5; ++i) Stone();
    SetMoney(1000000);
    ascent.Compose();
    EXPECT_EQ(LastChat(), "T7619/6");
}

// Closing the tab after the answer applies it at once: the five stones go, the new item comes, the fee
// is taken and 615 posted. An error answer takes the window's own path: 601, everything released.
TEST_F(CompositionSubWindows, AscentAnswerAppliedOnCloseAndTheErrorAnswer) {
    Open(11);
    CCompositionAscentSkill& ascent = Ascent();
    std::vector<NuvorItem*> stones;
    for (int i = 0; i < 5; ++i) stones.push_back(Stone());
    const std::vector<std::pair<int, int>> places = {{stones[0]->inven, stones[0]->slot}, {stones[4]->inven, stones[4]->slot}};
    SetMoney(5000);
    Press(2);
    ASSERT_EQ(Sent(1).size(), 1u);
    kit::QrItemBytes made;
    made.type = kSkillStone;
    made.id = 0x900;
    made.inventory = 1;
    made.slot = 40;
    kit::LeBytes answer(63);
    answer.At(0).U8(0).U8(1).Bytes(made.Bytes());
    Answer(0x1442, Vec(answer));
    EXPECT_TRUE(ascent.answerReceived);
    EXPECT_EQ(slots->interactionState, 0);
    ui.CloseWindow(38);
    for (auto [inven, slot] : places) EXPECT_EQ(slots->GetItem(inven, slot), nullptr);
    ASSERT_NE(slots->GetItem(1, 40), nullptr);
    EXPECT_EQ(slots->GetItem(1, 40)->GetId().type, kSkillStone);
    EXPECT_EQ(player->GetStatus()->money, 5000 - kAscentFee);
    EXPECT_EQ(LastChat(), "T615/6");
    EXPECT_FALSE(slots->IsRequestPending());

    // The error answer: 601 once the gauge has run, the stones stay and the request ends.
    Open(11);
    for (int i = 0; i < 5; ++i) Stone();
    Press(2);
    ASSERT_TRUE(ascent.requestPending);
    kit::LeBytes failed(63);
    failed.At(0).U8(4);
    Answer(0x1442, Vec(failed));
    RunFrames(100);
    EXPECT_EQ(LastChat(), "T601/12");
    EXPECT_FALSE(ascent.requestPending);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(manager->GetGauge(), nullptr);
    EXPECT_EQ(player->GetStatus()->money, 5000 - kAscentFee);
    EXPECT_EQ(slots->CollectItemsByKind(52, nullptr, 0), 5);

    // A cut answer ends the request too, with the upgrade tabs' switch off as well.
    Content(39, false);
    Open(11);
    SetMoney(5000);
    Press(2);
    ASSERT_TRUE(ascent.requestPending);
    Answer(0x1442, {4});
    EXPECT_FALSE(ascent.requestPending);
    EXPECT_FALSE(slots->IsRequestPending());
}

// A 3-material recipe: the box of kind 60, OK sends three records and seven empty ones, the type and
// the count (623 bytes); the answer lowers the money by its fee and, after the gauge, the new item
// comes; states 0, 1, 2, 0.
TEST_F(CompositionSubWindows, OptionItemConfirmationRequestAndAnswer) {
    Open(12);
    CCompositionOptionItem& options = Options();
    std::vector<NuvorItem*> shards;
    for (int i = 0; i < 3; ++i) shards.push_back(Give(kOptionShard));
    SetMoney(kOptionFee);
    EXPECT_EQ(options.composeState, 0);
    Press(4);
    ASSERT_NE(options.selectedRecipe, nullptr);
    EXPECT_EQ(FeeBox(), "1,700");
    Press(2);
    EXPECT_EQ(options.composeState, 1);
    CUIMsgBox* box = boxes.FindBoxByKind(60);
    ASSERT_NE(box, nullptr);
    box->OnResult(1);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x144D);
    kit::LeBytes want(623);
    want.At(0).U32(kNpcType).U32(kNpcId);
    for (NuvorItem* shard : shards) Record(want, shard);
    kit::QrItemBytes empty;
    empty.inventory = empty.slot = 255;
    empty.stack = 0;
    for (int i = 0; i < 7; ++i) want.Bytes(empty.Bytes());
    want.U32(kOptionR).U8(3);
    EXPECT_EQ(frames[0].body, Vec(want));
    EXPECT_EQ(options.composeState, 1);
    for (NuvorItem* shard : shards) EXPECT_TRUE(shard->inUse);

    kit::QrItemBytes made;
    made.type = kOptionR;
    made.id = 0x910;
    made.inventory = 1;
    made.slot = 41;
    kit::LeBytes answer(682);
    answer.At(0).U8(0).U8(1).At(3).Bytes(made.Bytes()).At(674).U32(kOptionFee).U32(0);
    Answer(0x144D, Vec(answer));
    EXPECT_EQ(options.composeState, 2);
    EXPECT_EQ(player->GetStatus()->money, 0);
    EXPECT_EQ(slots->CollectItemsByKind(73, nullptr, 0), 0);
    EXPECT_EQ(slots->GetItem(1, 41), nullptr);
    RunFrames(100);
    EXPECT_EQ(options.composeState, 0);
    ASSERT_NE(slots->GetItem(1, 41), nullptr);
    EXPECT_EQ(LastChat(), "T615/6");
    EXPECT_FALSE(slots->IsRequestPending());
}

// The refusals and the page rules: a row below the list empties the fee box; switching pages clears
// the selection; Cancel returns to idle with nothing selected; too few shards 625, one unit short
// 7619, eleven materials never reach the box; an error answer posts the manager's line and ends idle.
TEST_F(CompositionSubWindows, OptionItemRowsPagesAndRefusals) {
    Open(12);
    CCompositionOptionItem& options = Options();
    Press(4);
    EXPECT_EQ(FeeBox(), "1,700");
    Press(6);
    EXPECT_EQ(options.selectedRecipe, nullptr);
    EXPECT_EQ(FeeBox(), "");
    Press(5);
    ASSERT_NE(options.selectedRecipe, nullptr);
    for (int i = 0; i < 11; ++i) Give(kOptionShard);
    SetMoney(1000000);
    Press(2);
    EXPECT_EQ(boxes.FindBoxByKind(60), nullptr);
    EXPECT_EQ(options.composeState, 0);

    Press(4);
    Press(36);
    EXPECT_EQ(options.pageIndex, 1);
    EXPECT_EQ(options.selectedRecipe, nullptr);
    EXPECT_EQ(options.selectedRow, -1);
    EXPECT_EQ(FeeBox(), "");
    Press(4);
    EXPECT_EQ(FeeBox(), "40");
    SetMoney(39);
    Press(2);
    EXPECT_EQ(LastChat(), "T7619/6");
    SetMoney(40);
    Press(2);
    ASSERT_NE(boxes.FindBoxByKind(60), nullptr);
    boxes.FindBoxByKind(60)->OnResult(0);
    EXPECT_EQ(options.composeState, 0);
    EXPECT_EQ(options.selectedRecipe, nullptr);
    EXPECT_EQ(FeeBox(), "40");
    EXPECT_EQ(CountOf(0x144D), 0u);

    Press(4);
    Press(2);
    ASSERT_NE(boxes.FindBoxByKind(60), nullptr);
    boxes.FindBoxByKind(60)->OnResult(1);
    ASSERT_EQ(CountOf(0x144D), 1u);
    kit::LeBytes failed(682);
    failed.At(0).U8(12);
    Answer(0x144D, Vec(failed));
    EXPECT_EQ(LastChat(), "T606 0T607/12");
    RunFrames(100);
    EXPECT_EQ(options.composeState, 0);
    EXPECT_EQ(LastChat(), "T601/12");
    EXPECT_EQ(slots->CollectItemsByKind(73, nullptr, 0), 11);
    EXPECT_FALSE(slots->IsRequestPending());
}

// The repair answers: mode 2 lowers the repair item's stack, deletes it at stack 1 and posts 2004006;
// counts are cut to the entries the body holds; the durability notice; reserved opcodes change nothing.
TEST_F(CompositionSubWindows, RepairDurabilityAndReservedAnswers) {
    NuvorItem* sword = Give(kA0);
    NuvorItem* repair = Give(kPotionA);
    repair->SetAttribute(IAT_CUR_STACK, 2);
    auto repairAnswer = [&](int mode, int count) {
        kit::LeBytes b(24 + 14);
        b.At(0).U8(0).I32(mode).U8(uint8_t(count)).At(14).U8(uint8_t(repair->inven)).U8(uint8_t(repair->slot));
        b.At(24).U8(uint8_t(sword->inven)).U8(uint8_t(sword->slot)).I32(77);
        return Vec(b);
    };
    // A count of 200 with one entry in the body.
    Answer(RCM_ITEM_REPAIR, repairAnswer(2, 200));
    EXPECT_EQ(sword->GetAttribute(kAttributeDurability), 77);
    EXPECT_EQ(repair->GetAttribute(IAT_CUR_STACK), 1);
    const int inven = repair->inven, slot = repair->slot;
    Answer(RCM_ITEM_REPAIR, repairAnswer(2, 1));
    EXPECT_EQ(slots->GetItem(inven, slot), nullptr);
    EXPECT_EQ(LastChat(), "T2004006/6");

    kit::LeBytes notice(9 + 14);
    notice.At(0).U8(59).At(9).U8(uint8_t(sword->inven)).U8(uint8_t(sword->slot)).I32(12);
    Answer(RCM_ITEM_DURABILITY, Vec(notice));
    EXPECT_EQ(sword->GetAttribute(kAttributeDurability), 12);

    const size_t before = chat.History().size();
    const int64_t money = player->GetStatus()->money;
    for (uint16_t opcode : {RCM_ITEM_RESERVED_1, RCM_ITEM_RESERVED_2, RCM_ITEM_RESERVED_3})
        Answer(opcode, std::vector<uint8_t>(12, 7));
    EXPECT_EQ(chat.History().size(), before);
    EXPECT_EQ(player->GetStatus()->money, money);
    EXPECT_EQ(sword->GetAttribute(kAttributeDurability), 12);
}

}  // namespace composition_windows_test
