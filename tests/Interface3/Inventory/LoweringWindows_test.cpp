// The lowering windows with their layouts, the player's items and the server double: the stat and
// rank panels of window 40, the equip level window 39 and the item-used window 310. Request bodies
// are written out from their byte tables; answers are written by hand.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIWindowRules.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/AbilityDown.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/RankDown.h"
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Interface3/Inventory/UIDownEnchantItem.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/LoweringMessages.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TextureFiles.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "support/VoiceBench.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lowering_windows_test {

// A weapon (category 0x28) with a price record, one without, a booster (kind 210) and a stone of
// another kind.
constexpr uint32_t kSword = 0x280071, kBare = 0x280072, kBooster = 0x2C0073, kStone = 0x2C0074;
// The type word packs two halves: 0x50018 is kind 5 and number 0x18, which is why the fixture
// builds its NPC with EntityBuilder(5, kNpc & 0xFFFF, kNpcId). Window 40 sends only the id 0x45,
// window 39 sends the type word and the id.
constexpr uint32_t kNpc = 0x50018, kNpcId = 0x45;
constexpr int kReelImage = 0x3e0;

std::vector<uint8_t> LwBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// Controls of the given types (0 button, 10 text box), each control's id its index.
std::string LwLayout(size_t count, const std::vector<size_t>& textBoxes) {
    kit::UiLayoutFile file;
    file.width = 300;
    file.height = 40 + 22 * int(count);
    // Rows are 22 apart and 20 high, so no two controls overlap and a click in the middle of one
    // cannot hit its neighbour. Control 2, for example, takes 74 to 93 down from the window's top.
    // As ids equal indexes, GetControl(29) and FindControlById(29) give the same control.
    for (size_t i = 0; i < count; ++i) {
        const bool box = std::find(textBoxes.begin(), textBoxes.end(), i) != textBoxes.end();
        file.controls.push_back(kit::LayoutControlWithId(box ? 10 : 0, int(i), 10, 30 + 22 * int(i), i == 0 ? 200 : 40, 20));
    }
    return file.Bytes();
}

// Runs the lowering windows against real parts: a UI manager driven by a scripted cursor, an
// inventory on a player in a scene, and a protocol core connected to the server double. A test
// usually drops an item on a cell, clicks OK, reads the request with Sent, hands an answer to
// DispatchBody and runs Frame until the gauge is gone. Derived fixtures add the window under test
// after this SetUp, because the layouts, item tables and global player have to be there first.
class LoweringWindows : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        kit::TempDataRoot& root = images.root;
        // Layouts are written before a window is constructed. The listed indexes become text
        // boxes: on both panels of window 40 the price of cell 6 or 9 stands nine controls further
        // on, in box 15 or 18, and the last control is the booster's text.
        root.WriteFile("bitmaps/interface4/ui/enchant_stat_new.ui",
                       LwLayout(31, {13, 14, 15, 16, 17, 18, 19, 20, 21, 26, 27, 28, 30}));
        root.WriteFile("bitmaps/interface4/ui/enchant_rank_new.ui",
                       LwLayout(25, {13, 14, 15, 16, 17, 18, 19, 20, 21, 24}));
        root.WriteFile("bitmaps/interface4/ui/enchant.ui", LwLayout(10, {7, 8, 9}));
        root.WriteFile("bitmaps/interface4/ui/07_enchant_s.ui", LwLayout(6, {5}));
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());  // the dialogs
        kit::UiLayoutFile reel;
        // Four pictures of 60 by 40, each on its own control at the same corner, with consecutive
        // image ids 0x3e0 to 0x3e3. The images are added before the layout that names them is
        // written.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(images.Add(kReelImage + i, 60, 40));
            kit::UiControlRecord image = kit::LayoutControl(1, 0, 0, 60, 40);
            image.imageId = kReelImage + i;
            reel.controls.push_back(image);
        }
        root.WriteFile("bitmaps/interface4/ui/uieffect_2.ui", reel.Bytes());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        // The booster and the stone go into the weapon table too, so that Script finds a record
        // for each of the four types; attribute 0, set further down, is what tells these two
        // apart.
        for (uint32_t type : {kSword, kBare, kBooster, kStone}) kit::AddItemRecord(weapons, layout, int(type), "Item", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        // The sword's prices: strength n costs 1000 n, dexterity 1100 n, intelligence 1200 n, rank n 100 n.
        kit::LeBytes record(180);
        record.At(0).I32(0).I32(1).I32(int32_t(kSword));
        // The record is three ints, then nine rank pairs, then three rows of four stat pairs: 12 +
        // 72 + 96 = 180 bytes. The second int of a pair is the price. Rank 4 (n = 3) has its pair
        // at 36 and its price 400 at 40; dexterity 2 has its pair at 84 + 32 + 8 = 124 and its
        // price 2200 at 128.
        for (int n = 0; n < 9; ++n) record.At(12 + 8 * n).I32(50).I32(100 * (n + 1));
        for (int row = 0; row < 3; ++row)
            for (int n = 0; n < 4; ++n) record.At(84 + 32 * row + 8 * n).I32(50).I32((1000 + 100 * row) * (n + 1));
        root.WriteFile("data/ItemEnchant.bin", record.Str());
        // Constructed only now because the item files have to be in the folder first: the Script
        // calls right below already look the four types up and write to what they find.
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        Script(kBooster).attributes.Set(0, 210);
        Script(kStone).attributes.Set(0, 211);
        for (uint32_t type : {kSword, kBare}) {
            Script(type).attributes.Set(5, 10);
            // These are the prices of window 39, indexed by amount less one: lowering the equip
            // level by 2 costs enchantPrice[1], 600.
            Script(type).enchantPrice[0] = 300, Script(type).enchantPrice[1] = 600, Script(type).enchantPrice[2] = 900;
        }
        // The unique_ptr owns the player while the scene also refers to it, so TearDown has to
        // take it out of the scene before the member is destroyed. The NPC is kept as a plain
        // pointer; it stands 300 away from the player, who is at the origin.
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        npc = kit::EntityBuilder(5, kNpc & 0xFFFF, kNpcId).At(300, 0, 0).Insert(world.Scene());
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        player->GetStatus()->money = 100000;
        // The protocols are registered on the core before the link is made. Requests leave through
        // this core, and DispatchBody feeds the hand-written answers into the same one.
        RegisterItemUseProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        ui.AddWindow(progress = new CUIEffect_SF(&ui));
        ASSERT_TRUE(progress->IsOpenable());
    }
    // Members are destroyed after TearDown in reverse order of declaration, so the player goes
    // before the world. Without the removal here the scene would still refer to a destroyed
    // player.
    void TearDown() override {
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Gives write access to the item manager's own record. Items made by Give point to this
    // record, so a change shows in every item of that type, also in those made earlier.
    CItemScript& Script(uint32_t type) {
        return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type)));
    }
    // Makes a stack of one and puts it at the given place; inventory 1 is the bag, 0 holds worn
    // items. The slot should be free: a failed SetItem is only recorded and the item is returned
    // all the same.
    NuvorItem* Give(uint32_t type, uint32_t id, int slot, int inven = 1) {
        auto* item = new NuvorItem(NuvorID2(type, id), &Script(type));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // Flushes the core and takes the frames the server received, so a later call sees only newer
    // ones. With a count it waits for that many. With 0 it still waits a short while for one
    // frame, so that a request sent by mistake has time to arrive and make the caller's empty()
    // check fail.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Presses and releases in the middle of the control, through the UI manager, so the window has
    // to be open and on its right panel for the click to reach it. The ASSERT leaves only this
    // helper; the calling test goes on.
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // Plays the end of a drag: the item and the inventory it came from are put on the cursor, and
    // only the button's release is sent. The cursor is cleared afterwards whether or not the cell
    // took the item, so a refused item cannot slip into the next drop.
    void Drop(CUIBase& window, int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(item->GetInven());
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonUp();
        cursor.Mouse().Clear();
    }
    void Answer(CUIChildDlg& dialog, int button) {
        const CUIControlBase* c = dialog.GetControl(button);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // One frame: the scripted clock and the UI manager move on by the same dt, so gauges that
    // count clock seconds keep step with the updates. Update may close the window, which is why it
    // is drawn only if still active.
    void Frame(CUIBase& window, float dt) {
        queue.Clear();
        clock.AdvanceSeconds(dt);
        ui.Update(dt);
        if (window.IsActive()) window.Show();
    }
    std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        const auto& history = chat.History();
        // The mark may lie beyond the history if that has become shorter; min then gives an empty
        // range instead of a start past the end. A line reads text/type, for example T719/6 for
        // text 719 posted with type 6.
        for (size_t i = std::min(m_chatMark, history.size()); i < history.size(); ++i)
            lines.push_back(history[i].text + "/" + std::to_string(history[i].type));
        return lines;
    }
    // Finds the line anywhere after the mark, so a test that expects the same line again has to
    // call ClearChat in between or the earlier one would satisfy it.
    bool Posted(const std::string& line) {
        const auto lines = Chat();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Lines posted from now on.
    void ClearChat() { m_chatMark = chat.History().size(); }

    kit::ScriptedClock clock;  // the gauges count its seconds
    kit::TextInputRig rig;
    kit::UiImages images;
    kit::TextQueue queue;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    // A text the tests compare as T plus its number comes from this list; a check for a new
    // message needs its number added here.
    kit::ChatTexts texts{205, 700, 701, 703, 704, 714, 719, 720, 1090, 1101, 2300, 4201, 10004, 10006, 140004, 400005, 1500318, 2002000};
    CChatWindows chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    kit::BugReportRecorder reports;
    // Declared after items, world and core, and therefore destroyed before them: the item scripts
    // that the player's items point to are still alive when the player goes.
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* npc = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIEffect_SF* progress = nullptr;
    size_t m_chatMark = 0;
};

// The generated game folder's layouts open all four; a rank layout one control short leaves its
// panel unable to take an item while the stat panel still works.
TEST_F(LoweringWindows, TheGeneratedLayoutsOpenTheWindowsAndAShortOneRefusesItems) {
    // Replaces the fixture's stacked layouts with the generated ones. That works because no
    // lowering window exists yet; this test constructs its windows itself, after the files are
    // written.
    kit::TempDataRoot game;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(game, why)) << why;
    for (const char* file : {"enchant_stat_new.ui", "enchant_rank_new.ui", "enchant.ui", "07_enchant_s.ui"}) {
        const std::string path = std::string("bitmaps/interface4/ui/") + file;
        const std::string bytes = game.ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << file;
        images.root.WriteFile(path, bytes);
    }
    {
        // These windows live only inside the block, so they are gone before the rank layout is
        // overwritten and a new manager is made from the short file.
        CDownEnchantMgr lowering(&ui);
        EXPECT_TRUE(lowering.IsOpenable());
        EXPECT_EQ(lowering.GetStatPanel()->GetControlCount(), CAbilityDown::kControls);
        EXPECT_EQ(lowering.GetRankPanel()->GetControlCount(), CRankDown::kControls);
        EXPECT_NE(lowering.GetStatPanel()->FindControlById(29), nullptr);
        EXPECT_NE(lowering.GetRankPanel()->FindControlById(23), nullptr);
        CUIDownEnchant level(&ui);
        EXPECT_TRUE(level.IsOpenable());
        CUIDownEnchantItem used(&ui);
        EXPECT_TRUE(used.IsOpenable());
    }
    images.root.WriteFile("bitmaps/interface4/ui/enchant_rank_new.ui", LwLayout(24, {13, 14, 15, 16, 17, 18, 19, 20, 21}));
    // The short layout has controls 0 to 23 and lacks 24, the booster's text box. The manager
    // still comes up; only its rank panel has no price table and cannot be opened.
    CDownEnchantMgr lowering(&ui);
    CEnchantDownPanel& rank = *lowering.GetRankPanel();
    EXPECT_FALSE(rank.IsOpenable());
    EXPECT_EQ(rank.GetTable(), nullptr);
    NuvorItem* item = Give(kSword, 0x50, 2);
    // Rank 5 on cell 9, which stands for rank 4, would be taken with a full layout, so the refusal
    // can only come from the short one. The refused item must not stay marked as in use, or the
    // stat panel could not be shown to take it next.
    item->SetAttribute(11, 5);
    EXPECT_FALSE(rank.PlaceItem(9, item));
    EXPECT_EQ(rank.target, nullptr);
    EXPECT_FALSE(item->inUse);
    item->SetAttribute(6, 5);
    EXPECT_TRUE(lowering.GetStatPanel()->PlaceItem(4, item));
    lowering.GetStatPanel()->Reset();
}

// ---------------------------------------------------------------- window 40

class LoweringPanels : public LoweringWindows {
protected:
    void SetUp() override {
        // The base SetUp comes first, as it writes the layouts these panels are built from. The
        // NPC key and the stat panel are set before opening, so each test starts on the stat panel
        // of an open window with an NPC in reach.
        LoweringWindows::SetUp();
        ui.AddWindow(window = new CDownEnchantMgr(&ui));
        ASSERT_TRUE(window->GetStatPanel()->IsOpenable());
        ASSERT_TRUE(window->GetRankPanel()->IsOpenable());
        window->SetNpc(EntityKey(kNpc, kNpcId));
        window->SelectPanel(1);
        ui.OpenWindow(CDownEnchantMgr::kWindowId, 0);
        ASSERT_TRUE(ui.IsWindowOpen(CDownEnchantMgr::kWindowId));
    }
    CEnchantDownPanel& Stat() { return *window->GetStatPanel(); }
    CEnchantDownPanel& Rank() { return *window->GetRankPanel(); }
    // Attributes 6, 7 and 8 are strength, dexterity and intelligence; all three get the same
    // level, so the sword fits any row. A test about one stat changes that attribute afterwards.
    NuvorItem* Sword(uint32_t id, int slot, int strength) {
        NuvorItem* item = Give(kSword, id, slot);
        item->SetAttribute(6, strength);
        item->SetAttribute(7, strength);
        item->SetAttribute(8, strength);
        return item;
    }
    // Runs frames until the gauge is gone (the answer applied) or the time is up; the seconds run.
    float RunGauge(float limit = 20.0f) {
        float elapsed = 0.0f;
        // The limit ends the loop after about 200 frames if the gauge never goes, and the caller's
        // later checks then fail instead of the test hanging. The sum of 0.1f steps is not exact,
        // so callers compare with 3.95 rather than 4.
        while (window->HasGauge() && elapsed < limit) {
            Frame(*window, 0.1f);
            elapsed += 0.1f;
        }
        return elapsed;
    }
    std::vector<uint8_t> LongAnswer(uint8_t success, uint32_t type, uint32_t id, uint8_t inven, uint8_t slot,
                                    int16_t value, int64_t money, uint16_t opcode, uint32_t boosterType = 0,
                                    uint32_t boosterId = 0, uint8_t boosterInven = 0, uint8_t boosterSlot = 0) {
        // Offsets: result 0, success 1, type 2, id 6, inventory 10, slot 11, new level 12, money
        // 14, booster type 22, id 26, inventory 30, slot 31, opcode 32. The result byte 0 says
        // that the request was processed; success then tells whether the item was lowered. An
        // answer can therefore be processed and yet leave the level as it was.
        return LwBytes(kit::LeBytes(34).At(0).U8(0).U8(success).U32(type).U32(id).U8(inven).U8(slot).I16(value)
                           .I64(money).U32(boosterType).U32(boosterId).U8(boosterInven).U8(boosterSlot).U16(opcode));
    }
    CDownEnchantMgr* window = nullptr;
};

TEST_F(LoweringPanels, TheTalkMenuRowKeepsTheFirstNpcWhileTheWindowIsOpen) {
    kit::UiLayoutFile talk;
    talk.width = 260;
    talk.height = 300;
    talk.controls = {kit::LayoutControl(0, 0, 0, 236, 20), kit::LayoutControl(0, 236, 4, 20, 20),
                     kit::LayoutControl(3, 10, 30, 240, 260)};
    images.root.WriteFile("bitmaps/interface4/ui/npctalk.ui", talk.Bytes());
    // The template has to be in place before the menu is built: job 1031 is what gives an NPC of
    // this type the lowering row, whose action number is 39.
    auto script = std::make_unique<CNpcScript>();
    script->TypeWord = kNpc;
    script->Job = 1031;
    world.Templates().Insert(std::move(script));
    auto* menu = new CUINpcMenu(&ui);
    ui.AddWindow(menu);
    kit::EntityBuilder(5, kNpc & 0xFFFF, 0x46).At(300, 0, 0).Insert(world.Scene());
    // Builds the menu for one NPC, looks up the row by its action instead of a fixed index,
    // selects it and dispatches it. The ASSERT leaves only the lambda, so the key checks after
    // each call are what fail if the row is absent.
    auto run = [&](uint32_t npcId) {
        menu->BuildMenu(EntityKey(kNpc, npcId), 0, 0);
        const auto& actions = menu->GetRowActions();
        const auto row = std::find(actions.begin(), actions.end(), 39);
        ASSERT_NE(row, actions.end());
        menu->GetList()->SetCurSel(int(row - actions.begin()));
        menu->DispatchAction();
    };
    // Open: a second NPC's row leaves the first NPC's key.
    run(0x46);
    EXPECT_EQ(window->npcKey, EntityKey(kNpc, kNpcId));
    // Closed: the row keys the window to its NPC and opens it on the stat panel.
    Click(Stat(), 22);
    // The click before this left the window on the rank panel, so the last check shows that the
    // menu row brings the stat panel back and not just the panel that was last in use.
    ui.CloseWindow(CDownEnchantMgr::kWindowId);
    run(0x46);
    EXPECT_EQ(window->npcKey, EntityKey(kNpc, 0x46));
    EXPECT_TRUE(ui.IsWindowOpen(CDownEnchantMgr::kWindowId));
    EXPECT_EQ(window->GetCurrent(), &Stat());
}

// The tutorial points at the stat panel's cells and, from where the panel last stood, at the rank entry.
TEST_F(LoweringPanels, TheTutorialFindsTheStatPanelsCells) {
    CTutorialMgr tutorial(images.root.Path());
    window->SelectPanel(1);
    window->SetPosition(120, 90);
    Stat().Activate();
    ASSERT_EQ(window->GetCurrent(), &Stat());
    int x = 0, y = 0;
    const struct {
        const char* target;
        int control;
    } cells[] = {{"CSTRINC", 4}, {"CDEXINC", 7}, {"CINTINC", 10}, {"CALLINC1", 23}, {"CALLINC2", 24}, {"CALLINC3", 25}};
    // The window was moved to 120, 90 first, so the targets have to follow the panel. The first
    // three name the level 1 cells of the three rows; the level 4 cells are controls 23 to 25,
    // apart from levels 1 to 3 at 4 to 12.
    for (const auto& cell : cells) {
        tutorial.GetTargetPosition(CTutorialMgr::FindTarget(cell.target), true, x, y);
        EXPECT_EQ(x, Stat().GetControl(cell.control)->GetX()) << cell.target;
        EXPECT_EQ(y, Stat().GetControl(cell.control)->GetY()) << cell.target;
    }
    tutorial.GetTargetPosition(CTutorialMgr::FindTarget("CRANKINC"), false, x, y);
    // This target is reckoned from the stat panel's corner, not from a control: 16 and 529, each
    // less 3, so 13 to the right and 526 down.
    EXPECT_EQ(x, Stat().GetX() + 16 - 3);
    EXPECT_EQ(y, Stat().GetY() + 529 - 3);
}

TEST_F(LoweringPanels, StatCellsTakeItemsWhoseLevelIsAboveTheTarget) {
    // Cells of the strength row by target level 1-4; dexterity and intelligence rows the same.
    const int strength[4] = {4, 5, 6, 23};
    struct Case {
        int level;
        std::vector<bool> accepted;
    };
    // The item's level must be strictly above the cell's. A level 3 sword goes on cells 1 and 2
    // but not on 3, its own level; a level 1 sword goes nowhere, since 1 is the lowest target.
    const Case cases[] = {{5, {true, true, true, true}}, {3, {true, true, false, false}}, {1, {false, false, false, false}}};
    uint32_t id = 0x100;
    for (const Case& c : cases)
        for (int n = 0; n < 4; ++n) {
            ClearChat();
            NuvorItem* item = Sword(++id, 2, c.level);
            Drop(Stat(), strength[n], item);
            // Written as a comparison so that it covers both outcomes: a refused drop leaves
            // target null, which also differs from item. The item's mark and the message 719 have
            // to agree with it each time.
            EXPECT_EQ(Stat().target == item, c.accepted[size_t(n)]) << "level " << c.level << " cell " << n + 1;
            EXPECT_EQ(item->inUse, c.accepted[size_t(n)]);
            EXPECT_EQ(Posted("T719/6"), !c.accepted[size_t(n)]) << "level " << c.level << " cell " << n + 1;
            if (Stat().target) {
                EXPECT_EQ(Stat().selectedCell, n);
                EXPECT_EQ(Stat().targetLevel, n + 1);
            }
            Stat().Reset();
            EXPECT_FALSE(item->inUse);
            // Slot 2 is used again in the next round, so the sword is deleted, and only after
            // Reset has let go of it; otherwise the panel would keep a pointer to a deleted item.
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "test");
        }
    // Dexterity level 2 on its level-1 cell (control 7): attribute 7 is checked.
    NuvorItem* dex = Sword(0x200, 3, 9);
    dex->SetAttribute(7, 2);
    Drop(Stat(), 7, dex);
    EXPECT_EQ(Stat().target, dex);
    // Cells are numbered by row, four to a row: 4 * row + level - 1. Dexterity is row 1, so its
    // level 1 cell is 4, although its control is 7.
    EXPECT_EQ(Stat().selectedCell, 4);
    Stat().Reset();
    // An item without a price record: 1090.
    NuvorItem* bare = Give(kBare, 0x201, 4);
    // Strength 5 is high enough for the level 1 cell, so the missing price record is the only
    // reason left for the refusal.
    bare->SetAttribute(6, 5);
    Drop(Stat(), 4, bare);
    EXPECT_EQ(Stat().target, nullptr);
    EXPECT_TRUE(Posted("T1090/6"));
}

TEST_F(LoweringPanels, RankCellsTakeOnlyTheRankBelowSecondTargetsAndWrongBoostersAreRefused) {
    Click(Stat(), 22);
    ASSERT_EQ(window->GetCurrent(), &Rank());
    NuvorItem* item = Give(kSword, 0x300, 2);
    item->SetAttribute(11, 5);
    // Controls 4 to 12 stand for ranks 9 down to 1, so rank = 13 - control. From rank 5 only rank
    // 4 may be chosen, which is control 9; lower ranks are refused just like equal or higher ones.
    for (int control = 4; control <= 12; ++control) {
        if (control == 9) continue;
        ClearChat();
        Drop(Rank(), control, item);
        EXPECT_EQ(Rank().target, nullptr) << control;
        EXPECT_TRUE(Posted("T720/6")) << control;
    }
    Drop(Rank(), 9, item);  // rank 4
    ASSERT_EQ(Rank().target, item);
    EXPECT_EQ(Rank().targetLevel, 4);
    // The panel shows its price (rank 4: 400) on the box of the cell.
    window->Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(Rank().GetControl(18))->GetText(), "400");
    EXPECT_EQ(Rank().cost, 400);
    // The second sword has the same rank and would fit this cell on its own. It is refused because
    // the panel already holds a target, and the first one stays.
    NuvorItem* second = Give(kSword, 0x301, 3);
    second->SetAttribute(11, 5);
    ClearChat();
    Drop(Rank(), 9, second);
    EXPECT_EQ(Rank().target, item);
    EXPECT_FALSE(second->inUse);
    EXPECT_TRUE(Posted("T704/6"));

    // Boosters: another kind is refused, a booster shows its rate; a click on its cell takes it back.
    NuvorItem* stone = Give(kStone, 0x302, 4);
    NuvorItem* booster = Give(kBooster, 0x303, 5);
    booster->SetAttribute(143, 15);
    ClearChat();
    Drop(Rank(), 23, stone);
    EXPECT_EQ(Rank().booster, nullptr);
    EXPECT_TRUE(Posted("T2002000/6"));
    Drop(Rank(), 23, booster);
    EXPECT_EQ(Rank().booster, booster);
    EXPECT_TRUE(booster->inUse);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(Rank().GetControl(24))->GetText(), "T1500318");
    Click(Rank(), 23);
    EXPECT_EQ(Rank().booster, nullptr);
    EXPECT_FALSE(booster->inUse);
    // Back to the stat panel: the rank panel's target is released.
    Click(Rank(), 22);
    EXPECT_EQ(window->GetCurrent(), &Stat());
    EXPECT_FALSE(item->inUse);
    // Placing, refusing, taking back and changing panels are local: none of the steps above may
    // have sent anything.
    EXPECT_TRUE(Sent(0).empty());
}

// The booster's icon is drawn from the texture its icon has at that frame: one the resource manager
// freed and made again is drawn from the new texture, not from the one that went.
TEST_F(LoweringPanels, ABoosterIconMadeAgainIsDrawnFromItsNewTexture) {
    kit::TargaDesc desc;
    desc.width = desc.height = 32;
    images.root.WriteFile("bitmaps/item/booster_icon.qtx", kit::TargaQtxFile(desc));
    // Give hands items a pointer to this script, so the booster made below uses the picture
    // written just before.
    Script(kBooster).imageName = "booster_icon.qtx";
    Click(Stat(), 22);
    NuvorItem* booster = Give(kBooster, 0x303, 5);
    Drop(Rank(), 23, booster);
    ASSERT_EQ(Rank().booster, booster);
    const CUIControlBase* cell = Rank().FindControlById(23);
    ASSERT_NE(cell, nullptr);
    const auto drawnOnCell = [&]() -> gfx::Texture* {
        queue.Clear();
        Rank().Show();
        // A queued sprite does not say which item it belongs to, so it is found by its position,
        // the cell's corner. The exact float comparison holds because both sides come from small
        // whole numbers. Null means that nothing was drawn there.
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (r.x == float(cell->GetX()) && r.y == float(cell->GetY())) return r.texture;
        return nullptr;
    };
    // The icon has to be drawn once before the reload; only then could the panel have kept the old
    // texture, which the last check would reveal.
    ASSERT_NE(drawnOnCell(), nullptr);
    gfx::Texture* again = kit::ReloadItemIcon(*items, *booster, images.root);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(drawnOnCell(), again);
    Click(Rank(), 23);
}

TEST_F(LoweringPanels, TooLittleMoneyOrAStakedDivisionEmptiesThePanelWithoutSending) {
    NuvorItem* item = Sword(0x400, 2, 5);
    Drop(Stat(), 6, item);  // strength 3: 3000
    // The cost and its text are read after a Show. The tests that go on to click OK therefore draw
    // the window once after the drop.
    window->Show();
    EXPECT_EQ(Stat().cost, 3000);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(Stat().GetControl(15))->GetText(), "3,000");
    // One less than the 3000 shown, the nearest amount that must be refused.
    player->GetStatus()->money = 2999;
    Click(Stat(), 2);
    EXPECT_TRUE(Posted("T2300/6"));
    EXPECT_EQ(Stat().target, nullptr);
    EXPECT_FALSE(item->inUse);
    EXPECT_TRUE(Sent(0).empty());

    player->GetStatus()->money = 100000;
    auto* division = new CUIPartyBootyDivision(&ui);
    ui.AddWindow(division);
    // Here the purse of 100000 would cover the price, so the stake alone stops the request. The
    // missing text 2300 shows that this is not the money check, though the panel is emptied in the
    // same way.
    division->stake = 500;
    Drop(Stat(), 6, item);
    window->Show();
    ClearChat();
    Click(Stat(), 2);
    EXPECT_EQ(Stat().target, nullptr);
    EXPECT_FALSE(Posted("T2300/6"));
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(LoweringPanels, OkSendsTheRequestOnceAndAnEarlyAnswerWaitsForTheGaugeAndTheReel) {
    NuvorItem* item = Sword(0x500, 2, 5);
    NuvorItem* booster = Give(kBooster, 0x501, 6);
    Drop(Stat(), 5, item);  // strength 2: 2000
    Drop(Stat(), 29, booster);
    window->Show();
    Click(Stat(), 2);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1405);
    // NPC id, the sword {type, id, bag 1, slot 2}, level 2, the booster {type, id, bag 1, slot 6}.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x45, 0x00, 0x00, 0x00, 0x71, 0x00, 0x28, 0x00, 0x00, 0x05, 0x00,
                                                    0x00, 0x01, 0x02, 0x02, 0x73, 0x00, 0x2C, 0x00, 0x01, 0x05, 0x00,
                                                    0x00, 0x01, 0x06}));
    // From the click until the answer is applied, three things mark the wait: the inventory's
    // shared request flag, the running gauge and the window's busy rule. Each has to be lifted
    // again at the end.
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_TRUE(window->IsGaugeRunning());
    EXPECT_EQ(UIWindowRules::RuleOf(*window), UIWindowRules::kBusy);
    // A second OK while the gauge runs sends nothing.
    Click(Stat(), 2);
    EXPECT_TRUE(Sent(0).empty());

    float elapsed = 0.0f;
    for (; elapsed < 1.0f; elapsed += 0.1f) Frame(*window, 0.1f);
    // The answer arrives after about one second, well before the gauge ends. Its 98000 is the
    // purse of 100000 less the 2000 for strength 2, and it names the sword's own place, so no
    // mismatch is reported.
    ASSERT_EQ(kit::DispatchBody(core, 0x1405, LongAnswer(1, kSword, 0x500, 1, 2, 2, 98000, 0x1405, kBooster, 0x501, 1, 6)), 0);
    // The booster is used up by the answer; the sword waits for the gauge.
    EXPECT_EQ(slots->FindItem(NuvorID2(kBooster, 0x501)), nullptr);
    // The answer is stored, not applied: the sword keeps level 5 until the gauge and the reel are
    // over, while the booster has already left the bag.
    EXPECT_EQ(item->GetAttribute(6), 5);
    elapsed += RunGauge();
    EXPECT_GE(elapsed, 3.95f);
    EXPECT_EQ(item->GetAttribute(6), 2);
    EXPECT_EQ(player->GetStatus()->money, 98000);
    EXPECT_TRUE(Posted("T700/12"));
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(Stat().target, nullptr);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(LoweringPanels, ALateAnswerIsAppliedWhenTheReelEnds) {
    NuvorItem* item = Sword(0x600, 2, 5);
    Drop(Stat(), 23, item);  // strength 4
    window->Show();
    Click(Stat(), 2);
    ASSERT_EQ(Sent(1).size(), 1u);
    float elapsed = 0.0f;
    // Six seconds pass without an answer, more than an answered lowering needs at least, and the
    // gauge is still there. RunGauge then counts from zero again, so waited is the time after the
    // answer alone.
    for (; elapsed < 6.0f; elapsed += 0.1f) Frame(*window, 0.1f);
    EXPECT_TRUE(window->HasGauge());
    ASSERT_EQ(kit::DispatchBody(core, 0x1405, LongAnswer(1, kSword, 0x600, 1, 2, 4, 50, 0x1405)), 0);
    const float waited = RunGauge();
    EXPECT_LT(waited, 6.0f);
    EXPECT_EQ(item->GetAttribute(6), 4);
    EXPECT_EQ(player->GetStatus()->money, 50);
}

TEST_F(LoweringPanels, AnswersReachTheCurrentPanelOnly) {
    // A 21-byte 0x1430 lands in the stat panel's strength slot.
    ASSERT_EQ(kit::DispatchBody(core, 0x1430, LwBytes(kit::LeBytes(21).At(0).U8(0).U32(kSword).U32(0x700).U8(1).U8(1).U8(2).U8(3))), 0);
    // The last value of the body, 3, is the new level. Slot 0 is the strength slot; slot 3 staying
    // empty shows that the answer was not filed elsewhere.
    EXPECT_TRUE(Stat().answerStored[0]);
    EXPECT_EQ(Stat().shortAnswers[0].value, 3);
    EXPECT_FALSE(Stat().answerStored[3]);
    // A 0x1404 answer while the stat panel is current: dropped, its booster still used up.
    NuvorItem* booster = Give(kBooster, 0x701, 6);
    ASSERT_EQ(kit::DispatchBody(core, 0x1404, LongAnswer(1, kSword, 0x700, 1, 2, 3, 10, 0x1404, kBooster, 0x701, 1, 6)), 0);
    (void)booster;
    // The booster is removed from the bag as soon as the answer comes, whichever panel is current,
    // and neither panel keeps the answer itself for later.
    EXPECT_EQ(slots->FindItem(NuvorID2(kBooster, 0x701)), nullptr);
    EXPECT_FALSE(Stat().answerStored[3]);
    EXPECT_FALSE(Rank().answerStored[3]);
    // On the rank panel a 0x142F answer lands in its slot.
    Click(Stat(), 22);
    ASSERT_EQ(window->GetCurrent(), &Rank());
    ASSERT_EQ(kit::DispatchBody(core, 0x142F, LwBytes(kit::LeBytes(21).At(0).U8(0).U32(kSword).U32(0x700).U8(1).U8(1).U8(2).U8(4))), 0);
    EXPECT_TRUE(Rank().answerStored[0]);
    // A result code resets the current panel with its text.
    ClearChat();
    ASSERT_EQ(kit::DispatchBody(core, 0x1404, LwBytes(kit::LeBytes(34).At(0).U8(0x20))), 0);
    // A result code other than 0 carries nothing to apply. It also throws away the answer stored
    // just above, so the panel is empty for the next attempt.
    EXPECT_FALSE(Rank().answerStored[0]);
    EXPECT_TRUE(Posted("T703/12"));
}

TEST_F(LoweringPanels, APlaceMismatchIsReportedWithTheBodyOfItsStatAndOutcome) {
    struct Case {
        uint8_t success;
        const char* body;
    };
    // The two bodies differ in a single letter, and that letter tells the success branch from the
    // failure branch. The comparison is exact, so both spellings have to stay as they are.
    const Case cases[] = {{1, "Dexteruty Enchant Item Slot Wrong"}, {0, "Dexterity Enchant Item Slot Wrong"}};
    uint32_t id = 0x800;
    int slot = 2;
    for (const Case& c : cases) {
        // The first round's answer sets the purse to 500. Dexterity 2 costs 2200, so without
        // refilling, the second round would stop at the money check and send nothing.
        player->GetStatus()->money = 100000;
        NuvorItem* item = Sword(++id, slot++, 5);
        Drop(Stat(), 8, item);  // dexterity 2
        window->Show();
        Click(Stat(), 2);
        auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, 0x1406);
        // The answer names slot 19 while the sword lies in slot 2 or 3, which causes the report.
        ASSERT_EQ(kit::DispatchBody(core, 0x1406, LongAnswer(c.success, kSword, id, 1, 19, 2, 500, 0x1406)), 0);
        RunGauge();
        const auto list = reports.Reports();
        ASSERT_FALSE(list.empty());
        // Only the last report is compared: the list still holds those of the first round, whose
        // sword by then already lies in slot 19.
        EXPECT_EQ(list.back().key, 3962);
        EXPECT_EQ(list.back().subject, "Item Slot Wrong");
        EXPECT_EQ(list.back().body, c.body);
        // The server's place wins and the sword is moved there in both cases. The level follows
        // only on success; on failure it stays 5 although the answer carries a 2.
        EXPECT_EQ(item->GetSlot(), 19);
        EXPECT_EQ(item->GetAttribute(7), c.success ? 2 : 5);
    }
}

TEST_F(LoweringPanels, ARankAnswerLowersTheRankAndReportsAnotherItemAtItsPlace) {
    Click(Stat(), 22);
    NuvorItem* item = Give(kSword, 0xA00, 2);
    item->SetAttribute(11, 5);
    // Occupies slot 3, the place the answer will give to the lowered sword, so that both a
    // duplicate place and a wrong place are found.
    NuvorItem* other = Give(kBare, 0xA01, 3);
    Drop(Rank(), 9, item);
    window->Show();
    Click(Rank(), 2);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1404);
    // Byte 14 follows the NPC id (4 bytes), the item's type and id (8), its inventory and its
    // slot.
    EXPECT_EQ(frames[0].body[14], 4);  // rank 4
    ASSERT_EQ(kit::DispatchBody(core, 0x1404, LongAnswer(1, kSword, 0xA00, 1, 3, 4, 7000, 0x1404)), 0);
    RunGauge();
    EXPECT_EQ(item->GetAttribute(11), 4);
    EXPECT_EQ(item->GetSlot(), 3);
    EXPECT_EQ(player->GetStatus()->money, 7000);
    const auto list = reports.Reports();
    // The order is fixed: the duplicate is reported first, then the move from slot 2 to 3. Ids
    // appear in the text in lower-case hex without a prefix, so 0xA01 reads a01.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].subject, "Rank Enchant Item Slot Duplicate");
    char body[256];
    std::snprintf(body, sizeof body, "Inven:1, Slot:3, Cur Item:%s Id:a01, Rank Enchant Item:%s Id:a00", other->GetName(),
                  item->GetName());
    EXPECT_EQ(list[0].body, body);
    EXPECT_EQ(list[1].key, 3962);
    EXPECT_EQ(list[1].subject, "Item Slot Wrong");
}

TEST_F(LoweringPanels, TheWindowClosesAStepBeyondReachUnlessALoweringRuns) {
    // The player stands at the origin, so 1000 is the last distance still in reach and 1001, used
    // below, is the first one beyond it. Two frames run before each look, so that a close begun in
    // one has the next to take effect.
    npc->position = Vector3(1000.0f, 0, 0);
    Frame(*window, 0.1f);
    Frame(*window, 0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CDownEnchantMgr::kWindowId));
    NuvorItem* item = Sword(0x900, 2, 5);
    Drop(Stat(), 4, item);
    window->Show();
    Click(Stat(), 2);
    ASSERT_EQ(Sent(1).size(), 1u);
    npc->position = Vector3(1001.0f, 0, 0);
    Frame(*window, 0.1f);
    Frame(*window, 0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CDownEnchantMgr::kWindowId));
    // Refused by the server: the panel empties, the gauge goes and the far NPC closes the window.
    ASSERT_EQ(kit::DispatchBody(core, 0x1405, LwBytes(kit::LeBytes(34).At(0).U8(1))), 0);
    // A refusal does not wait for the gauge as a processed answer does: gauge and request flag are
    // gone as soon as it is dispatched. With the lowering over, the distance counts again.
    EXPECT_FALSE(window->HasGauge());
    EXPECT_FALSE(slots->IsRequestPending());
    Frame(*window, 0.1f);
    Frame(*window, 0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CDownEnchantMgr::kWindowId));
    EXPECT_FALSE(item->inUse);
}

// Too little money speaks system voice 23 with text 2300.
class LoweringVoice : public ::testing::Test, public kit::VoiceBench {};

TEST_F(LoweringVoice, TooLittleMoneySpeaksVoice23) {
    Switch(55, true);  // system voices
    root.WriteFile("sound/interface/SystemVoice/sys_voice23.wav", kit::MakeWav(std::vector<int16_t>(80, 7), 1, 8000));
    texts.AddTextRecord(2300, "T2300", "", "", 0.0f);
    // The sound file, the voice switch and the text are set up before the app starts, and the chat
    // and UI objects only after it.
    StartApp();
    CChatWindows chat;
    CUIMgr ui{false};
    CDownEnchantMgr lowering(&ui);
    CEnchantDownPanel& panel = *lowering.GetStatPanel();
    panel.cost = 10;  // no local player: no money
    EXPECT_FALSE(panel.CheckMoney());
    // The whole list is compared, so one failed check may play this voice once and nothing else.
    EXPECT_EQ(Played(), (std::vector<std::string>{"systemvoice\\sys_voice23.wav"}));
    ASSERT_FALSE(chat.History().empty());
    EXPECT_EQ(chat.History().back().text, "T2300");
    // With no player the purse counts as 0, and a cost of 0 is still covered: the check refuses
    // only when the money is below the cost.
    panel.cost = 0;
    EXPECT_TRUE(panel.CheckMoney());
}

// ---------------------------------------------------------------- window 39

class LevelLowering : public LoweringWindows {
protected:
    void SetUp() override {
        LoweringWindows::SetUp();
        // The window is added after the base SetUp has written enchant.ui, and it gets its NPC
        // before it opens; the type and id set here are the first eight bytes of its request.
        ui.AddWindow(window = new CUIDownEnchant(&ui));
        ASSERT_TRUE(window->IsOpenable());
        window->SetNpc(EntityKey(kNpc, kNpcId));
        ui.OpenWindow(CUIDownEnchant::kWindowId, 0);
    }
    NuvorItem* Weapon(uint32_t id, int slot, int level, int inven = 1) {
        NuvorItem* item = Give(kSword, id, slot, inven);
        item->SetAttribute(5, level);
        return item;
    }
    // OK, then OK in the dialog: the request leaves.
    void Confirm() {
        // Show comes first so that the price is up to date. OK only opens a dialog, and nothing is
        // sent until that dialog's button 0 is pressed.
        window->Show();
        Click(*window, 2);
        ASSERT_NE(window->GetDialog(), nullptr);
        Answer(*window->GetDialog(), 0);
    }
    CUIDownEnchant* window = nullptr;
};

TEST_F(LevelLowering, CellsTakeAmountsBelowTheEquipLevelAndRefuseWornAndTimedItems) {
    NuvorItem* item = Weapon(0x100, 2, 3);
    // Cells 4, 5 and 6 lower by 1, 2 and 3, so amount = cell - 3. The amount must be below the
    // item's level: from level 3, lowering by 1 or 2 is allowed, while 3 would leave level 0 and
    // is refused with text 714.
    for (int cell : {4, 5}) {
        Drop(*window, cell, item);
        EXPECT_EQ(window->target, item) << cell;
        EXPECT_EQ(window->amount, cell - 3);
        Click(*window, cell);  // the chosen cell empties the window
        EXPECT_EQ(window->target, nullptr);
        EXPECT_FALSE(item->inUse);
    }
    Drop(*window, 6, item);
    EXPECT_EQ(window->target, nullptr);
    EXPECT_TRUE(Posted("T714/6"));

    // Worn: off the cursor, not placed.
    NuvorItem* worn = Weapon(0x101, 3, 5, 0);
    // Done by hand instead of with Drop, because Drop clears the cursor itself and would hide
    // whether the window took the worn item off it.
    cursor.Mouse().SetPickedItem(worn);
    cursor.Mouse().SetSourceContainer(0);
    const CUIControlBase* c = window->GetControl(4);
    cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
    ui.OnLButtonUp();
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    EXPECT_EQ(window->target, nullptr);

    // A timed item with switch 154 on: 703; with the switch off it is taken.
    NuvorItem* timed = Weapon(0x102, 4, 5);
    timed->SetAttribute(78, 1);
    // Registered under the same service tag that SetUp gave to contents. Registering 154 again
    // with 0 further down switches it off for the same item, so only the switch differs between
    // the two drops.
    contents.RegisterContent(154, 1, TAG_1_0_0_0, -1);
    ClearChat();
    Drop(*window, 4, timed);
    EXPECT_EQ(window->target, nullptr);
    EXPECT_TRUE(Posted("T703/6"));
    contents.RegisterContent(154, 0, TAG_1_0_0_0, -1);
    Drop(*window, 4, timed);
    EXPECT_EQ(window->target, timed);
}

TEST_F(LevelLowering, TheRequestCarriesTheNegatedAmountAndADestroyedItemIsRemoved) {
    NuvorItem* item = Weapon(0x200, 2, 8);
    Drop(*window, 5, item);
    window->Show();
    // Cell 5 lowers by 2, whose price is enchantPrice[1]. In the request the amount is a signed
    // 16-bit value: -2 is 0xFFFE, sent low byte first as FE FF.
    EXPECT_EQ(window->cost, 600);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(8))->GetText(), "600");
    Confirm();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1403);
    // NPC {type, id}, the item {type, id, bag 1, slot 2}, -2.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x18, 0x00, 0x05, 0x00, 0x45, 0x00, 0x00, 0x00, 0x71, 0x00,
                                                    0x28, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0x02, 0xFE, 0xFF}));
    EXPECT_TRUE(window->HasGauge());
    // The close key passes over the window while the gauge runs.
    ui.CloseTopWindow();
    Frame(*window, 0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIDownEnchant::kWindowId));

    // Failed and destroyed: the item leaves the inventory, 400005, the money is set.
    ASSERT_EQ(kit::DispatchBody(core, 0x1403, LwBytes(kit::LeBytes(25).At(0).U8(0).U32(kSword).U32(0x200).U8(0)
                                                          .At(12).I32(6).I64(4321).U8(1))), 0);
    float elapsed = 0.0f;
    // The same loop as RunGauge, which belongs to the fixture of window 40. The answer was
    // dispatched without any long wait, so the loop measures nearly the whole gauge.
    while (window->HasGauge() && elapsed < 20.0f) {
        Frame(*window, 0.1f);
        elapsed += 0.1f;
    }
    EXPECT_GE(elapsed, 3.95f);
    // Byte 9 of the answer is 0, not lowered, and the last byte is 1, destroyed. The item is gone
    // for good, so target has to be null afterwards, and both messages are posted.
    EXPECT_EQ(slots->FindItem(NuvorID2(kSword, 0x200)), nullptr);
    EXPECT_TRUE(Posted("T400005/6"));
    EXPECT_TRUE(Posted("T701/12"));
    EXPECT_EQ(player->GetStatus()->money, 4321);
    EXPECT_EQ(window->target, nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
    // Now the close key closes it.
    ui.CloseTopWindow();
    Frame(*window, 0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIDownEnchant::kWindowId));
}

TEST_F(LevelLowering, ACutAnswerEndsTheWaitLikeARefusal) {
    NuvorItem* item = Weapon(0x400, 2, 8);
    Drop(*window, 4, item);
    Confirm();
    ASSERT_EQ(Sent(1).size(), 1u);
    ASSERT_TRUE(window->HasGauge());
    // Ten zero bytes are shorter than the 25 of a full answer. The result byte is 0 like that of a
    // processed one, so the length alone makes the dispatch fail, and the window must not wait on
    // for an answer that will not be applied.
    EXPECT_NE(kit::DispatchBody(core, 0x1403, std::vector<uint8_t>(10, 0)), 0);
    EXPECT_FALSE(window->HasGauge());
    EXPECT_FALSE(window->pending);
    EXPECT_FALSE(item->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(item->GetAttribute(5), 8);
}

TEST_F(LevelLowering, ResetLeavesAnotherRequestsBusyFlag) {
    NuvorItem* item = Weapon(0x300, 2, 8);
    Drop(*window, 4, item);
    // The item is only placed and OK was not pressed, so this window has no request of its own.
    // Reset may release the item, but the flag is shared by the whole inventory and has to stay
    // for its other user.
    slots->request.requestPending = 1;  // another window's request
    window->Reset();
    EXPECT_FALSE(item->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    slots->request.requestPending = 0;
}

// ---------------------------------------------------------------- window 310

class ItemLowering : public LoweringWindows {
protected:
    void SetUp() override {
        LoweringWindows::SetUp();
        ui.AddWindow(window = new CUIDownEnchantItem(&ui));
        ASSERT_TRUE(window->IsOpenable());
        // The item that opens the window lies in bag 1, slot 9; both numbers come back in the
        // request of the OK test.
        lowering = Give(kStone, 0x90, 9);
    }
    void Open() {
        // Opened through the inventory with the item, not with ui.OpenWindow, since the window has
        // to know which item is being used and keep it marked until it closes.
        ASSERT_TRUE(slots->TryOpenDownEnchant(lowering));
        ASSERT_TRUE(ui.IsWindowOpen(CUIDownEnchantItem::kWindowId));
    }
    std::string EffectText() { return dynamic_cast<CUIControlTextBox*>(window->GetControl(5))->GetText(); }
    CUIDownEnchantItem* window = nullptr;
    NuvorItem* lowering = nullptr;
};

TEST_F(ItemLowering, TheEffectTextFollowsTheLoweringItemsAttributes) {
    lowering->SetAttribute(62, 4);
    Open();
    EXPECT_EQ(EffectText(), "4 Point");
    ui.CloseWindow(CUIDownEnchantItem::kWindowId);
    // Attribute 62 gives a number of points and 64 stands for all of them. 62 is set back to 0 so
    // that only 64 can decide the text, and the window is closed and opened again to build it
    // anew.
    lowering->SetAttribute(62, 0);
    lowering->SetAttribute(64, 1);
    Open();
    EXPECT_EQ(EffectText(), "All point");
}

TEST_F(ItemLowering, OkSendsAndTheWindowClosesAfterApplying) {
    Open();
    NuvorItem* item = Give(kSword, 0x400, 2);
    item->SetAttribute(5, 5);
    NuvorItem* second = Give(kSword, 0x401, 3);
    second->SetAttribute(5, 5);
    Drop(*window, 4, item);
    EXPECT_EQ(window->target, item);
    // The cell is already taken, so the second sword is turned away and stays free, although its
    // level is the same as the first one's.
    Drop(*window, 4, second);
    EXPECT_EQ(window->target, item);
    EXPECT_FALSE(second->inUse);
    window->Show();
    Click(*window, 2);
    ASSERT_NE(window->GetDialog(), nullptr);
    Answer(*window->GetDialog(), 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1441);
    // Two item references of ten bytes each: type, id, inventory and slot, first the lowering item
    // in slot 9, then the sword in slot 2. No NPC is involved, so no NPC key leads the body.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x74, 0x00, 0x2C, 0x00, 0x90, 0x00, 0x00, 0x00, 0x01, 0x09,
                                                    0x71, 0x00, 0x28, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x02}));
    ASSERT_EQ(kit::DispatchBody(core, 0x1441, LwBytes(kit::LeBytes(72).At(0).U8(0).U32(kStone).U32(0x90).U8(1).U8(9)
                                                          .U32(kSword).U32(0x400).At(66).I16(1).I16(2).I16(3))), 0);
    // The three 16-bit values at 66, 68 and 70 of the answer become strength 1, dexterity 2 and
    // intelligence 3, but only once the gauge is over.
    float elapsed = 0.0f;
    while (window->GetGauge() && elapsed < 20.0f) {
        Frame(*window, 0.1f);
        elapsed += 0.1f;
    }
    // One more frame after the gauge has gone, so that the close which follows the applied answer
    // is carried out before the checks.
    Frame(*window, 0.1f);
    EXPECT_EQ(item->GetAttribute(6), 1);
    EXPECT_EQ(item->GetAttribute(7), 2);
    EXPECT_EQ(item->GetAttribute(8), 3);
    EXPECT_FALSE(ui.IsWindowOpen(CUIDownEnchantItem::kWindowId));
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_FALSE(item->inUse);
}

TEST_F(ItemLowering, ClosingItOtherwiseReleasesTheLoweringItem) {
    Open();
    NuvorItem* item = Give(kSword, 0x500, 2);
    item->SetAttribute(5, 5);
    Drop(*window, 4, item);
    // Both items are marked during the wait for OK: the sword by the drop, the lowering item by
    // opening the window. Closing without a request has to free them both, or they would stay
    // blocked in the bag.
    EXPECT_TRUE(lowering->inUse);
    ui.CloseWindow(CUIDownEnchantItem::kWindowId);
    EXPECT_FALSE(lowering->inUse);
    EXPECT_FALSE(item->inUse);
    EXPECT_FALSE(slots->IsRequestPending());
    EXPECT_EQ(window->GetItem(), nullptr);
}

}  // namespace lowering_windows_test
