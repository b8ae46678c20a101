// The float menu base and window 195, the local siege editor: entries, clicks, and what each entry
// does to the siege castle table.
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/NpcFloatMenu.h"
#include "app/base/ConsoleVariables.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastle.h"
#include "quest/SiegeCastleTable.h"
#include "support/EntityKit.h"
#include "support/SiegeKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/SiegeTables.h"

#include <gtest/gtest.h>

namespace npc_float_menu_test {

// The upper half of each type word is 0x32, which is 50, and the lower half is the number within
// it: 0x3200C8 splits into 50 and 0xC8. Building() relies on this split when it passes 50 and type
// & 0xFFFF to the entity builder.
constexpr uint32_t kCenter = 0x3200C8, kCastleBinder = 0x320101, kAttackersBinder = 0x320102, kGate = 0x320104,
                   kSubBinder = 0x320065, kAddOn = 0x320070, kAddOn2 = 0x320071, kTower = 0x320072;

// Each test gets a fresh scene, siege table and menu, and the menu is driven either by moving the
// cursor and clicking or by calling RunEntry with an entry id. Results are then read back from the
// table, so a test covers the whole way from entry to castle. The siege tables and the editor flag
// are global, which is why the destructor has to put them back.
class NpcFloatMenu : public ::testing::Test {
protected:
    NpcFloatMenu() {
        kit::AddSiegeTemplate(world.Templates(), kCenter, 3);
        kit::AddSiegeTemplate(world.Templates(), kCastleBinder, 1);
        kit::AddSiegeTemplate(world.Templates(), kAttackersBinder, 2);
        kit::AddSiegeTemplate(world.Templates(), kGate, 4);
        kit::AddSiegeTemplate(world.Templates(), kSubBinder, 14);
        kit::AddSiegeTemplate(world.Templates(), kTower, 13, int32_t(CSiegeBuildingScript::kNoAddOn), 0, "Tower");
        // The two add-ons share 0x80000 and differ in the last number, 0 and 1. Replace climbs
        // along that number, from kAddOn to kAddOn2.
        kit::AddSiegeTemplate(world.Templates(), kAddOn, 15, 0x80000, 0, "Guard post");
        kit::AddSiegeTemplate(world.Templates(), kAddOn2, 15, 0x80000, 1, "Guard post II");
        // Both files must exist before Load reads the folder. This one gives the keep its centre,
        // a gate 100 away and one sub-building binder.
        root.WriteFile("castle/keep.bei", kit::BeiFile({{kCenter, 0, 0, 0}, {kGate, 100, 0, 0}, {kSubBinder, 50, 0, 50}}));
        // The number lists are the statuses a raise may land on: the add-on knows 1, 2 and 5, the
        // gate 1 and 7, the centre 1 and 3.
        root.WriteFile("castle/SeigeSubBuildingInfomation.sbi",
                       kit::SbiFile({{kCenter, {1, 3}, ""}, {kGate, {1, 7}, ""}, {kAddOn, {1, 2, 5}, ""}}));
        table = std::make_unique<SiegeCastleTable>(&world.Templates());
        table->SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
        table->SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
        table->Load(root.Path() + "/castle", "");
        // The tree offers a gate-type building before the add-on.
        for (uint32_t building : {kTower, kAddOn}) AddSiegeBuildingTreeRecord(SiegeBuildingTreeRecord{1, int32_t(building), 0, 1});
        menu = new CNpcFloatMenu(&ui, 200, 200, 200, 200);
        ui.AddWindow(menu);
        // The menu opens only with both this variable at "1" and the editor flag set; the test of
        // openings outside the editor turns off one at a time.
        variables.SetVariable("LOCALMODE", "1");
        SiegeBuildings::g_EditorBuild = true;
    }
    ~NpcFloatMenu() override {
        SiegeBuildings::g_EditorBuild = build;
        // The tree records added in the constructor live outside the fixture and would otherwise
        // carry over into the next test.
        ClearSiegeTables();
    }
    EntityObjectClass* Building(uint32_t type, uint32_t id) {
        // An entity already in the scene under this type and id is reused, so asking twice for the
        // same binder does not insert it twice.
        if (EntityObjectClass* known = world.Scene().FindEntity(EntityKey(type, id))) return known;
        return kit::EntityBuilder(50, type & 0xFFFF, id).At(5000, 20, 7000).Insert(world.Scene());
    }
    // The keep of castle 7 standing on its castle binder.
    SiegeCastle* Keep() {
        cursor.MoveTo(300, 250);
        // The castle number sits in the low part of the binder's id: 0x0C000007 yields castle 7.
        menu->ShowFor(Building(kCastleBinder, 0x0C000007));
        EXPECT_TRUE(menu->IsShown());
        EXPECT_TRUE(menu->RunEntry(CNpcFloatMenu::kKeep));
        // The result is null if the entry built nothing. The expectations above do not stop the
        // test, so callers assert on the pointer before using it.
        return table->FindCastle(7);
    }
    // Presses and releases at the centre of entry n (from 0).
    bool Choose(size_t n) {
        const CUIButton& b = menu->GetItemButton(n);
        cursor.MoveTo(b.GetX() + b.GetWidth() / 2, b.GetY() + b.GetHeight() / 2);
        // The result of the press is dropped; the release decides whether an entry was chosen. The
        // button's position is read before this, while the menu is still open.
        menu->OnLButtonDown();
        return menu->OnLButtonUp();
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    CVariableManagerClass variables;
    CUIMgr ui{false};
    kit::EntityWorld world;
    // Declared after world, so it is destroyed first, while the templates it points to still
    // exist.
    std::unique_ptr<SiegeCastleTable> table;
    CNpcFloatMenu* menu = nullptr;
    // Member initialisers run before the constructor body, so this holds the flag's value from
    // before the fixture sets it to true.
    const bool build = SiegeBuildings::g_EditorBuild;
};

TEST_F(NpcFloatMenu, EntriesStackAtTheCursorAndOnlyAReleaseOnThePressedEntryChooses) {
    cursor.MoveTo(300, 250);
    menu->ShowFor(Building(kCastleBinder, 0x0C000007));
    ASSERT_TRUE(ui.IsWindowOpen(CNpcFloatMenu::kWindowId));
    EXPECT_EQ(menu->GetLabels(), (std::vector<std::string>{"Keep", "Fortress", "Castle"}));
    // The width follows the entries, not the 200 passed to the constructor.
    EXPECT_EQ(menu->GetWidth(), 92);
    EXPECT_EQ(menu->GetHeight(), 3 * 19);
    const CUIButton& last = menu->GetItemButton(2);
    EXPECT_EQ(last.GetX(), 300);
    EXPECT_EQ(last.GetY(), 250 + 2 * 19);
    int x = 0, y = 0;
    menu->GetNextItemPos(x, y);
    EXPECT_EQ(y, 250 + 3 * 19);
    // A press that leaves its entry before the release selects nothing.
    cursor.MoveTo(310, 255);
    // Entries are 19 high from y 250, so 255 falls in entry 0 and 255 + 19 = 274 in entry 1, which
    // covers 269 to 287.
    EXPECT_TRUE(menu->OnLButtonDown());
    cursor.MoveTo(310, 255 + 19);
    menu->OnMouseMove();
    EXPECT_FALSE(menu->OnLButtonUp());
    EXPECT_TRUE(ui.IsWindowOpen(CNpcFloatMenu::kWindowId));
    // The fortress entry makes castle 7 of kind 2 where its binder stands, and the menu closes.
    EXPECT_TRUE(Choose(1));
    EXPECT_FALSE(ui.IsWindowOpen(CNpcFloatMenu::kWindowId));
    SiegeCastle* castle = table->FindCastle(7);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->GetCastleType(), 2);
    EXPECT_FLOAT_EQ(castle->origin.x, 5000.0f);
    EXPECT_FLOAT_EQ(castle->origin.z, 7000.0f);
}

// The road: the local player's interaction with a clicked siege building opens its menu.
TEST_F(NpcFloatMenu, TheLocalPlayersInteractionWithASiegeBuildingOpensItsMenu) {
    auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, 500).At(5000, 20, 7100).Insert(world.Scene()));
    ASSERT_NE(player, nullptr);
    // Interaction opens the menu for the local player, so the global has to name this entity
    // before InteractWithTarget runs.
    g_pPlayerEntity = player;
    cursor.MoveTo(320, 240);
    player->GetTargetSelect()->SetAttackTarget(Building(kAttackersBinder, 0x0C000008));
    EXPECT_TRUE(player->InteractWithTarget());
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->GetX(), 320);
    EXPECT_EQ(menu->GetLabels(), std::vector<std::string>{"AttackerCastle"});
    EXPECT_FALSE(player->GetTargetSelect()->HasAttackTarget());
    // The entity belongs to this fixture's world, so the global must not keep pointing at it after
    // the test.
    g_pPlayerEntity = nullptr;
}

TEST_F(NpcFloatMenu, OpeningsOnlyClearOutsideTheLocalEditor) {
    EntityObjectClass* binder = Building(kCastleBinder, 0x0C000007);
    // Filling the menu first gives the refused opening something to clear: the count has to fall
    // from 3 to 0.
    menu->ShowCastleTypeMenu(binder);
    ASSERT_EQ(menu->GetItemCount(), 3u);
    // Each pair breaks one of the two conditions and keeps the other, which shows that neither is
    // enough alone.
    for (auto [localMode, editorBuild] : {std::pair{"0", true}, {"1", false}}) {
        variables.SetVariable("LOCALMODE", localMode);
        SiegeBuildings::g_EditorBuild = editorBuild;
        menu->ShowCastleTypeMenu(binder);
        EXPECT_EQ(menu->GetItemCount(), 0u);
        EXPECT_FALSE(menu->IsShown());
        EXPECT_FALSE(ui.IsWindowOpen(CNpcFloatMenu::kWindowId));
        // With no entries open, even a valid entry id is refused, so castle 7 is never made.
        EXPECT_FALSE(menu->RunEntry(CNpcFloatMenu::kKeep));
    }
    EXPECT_EQ(table->FindCastle(7), nullptr);
}

TEST_F(NpcFloatMenu, EachSiegeBuildingOpensItsOwnMenu) {
    // The centre, gate and sub-building ids below all refer to castle 7, so it has to stand first.
    ASSERT_NE(Keep(), nullptr);
    struct Case {
        uint32_t type, id;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {kAttackersBinder, 0x0C000008, {CNpcFloatMenu::kAttackerCastle}},
        {kCenter, SiegeCastle::CenterId(1, 7), {201, 202, 203}},
        {kGate, SiegeCastle::BuildingId(kGate, 1, 7), {201, 202, 203}},
        {kSubBinder, SiegeCastle::BuildingId(kSubBinder, 1, 7), {CNpcFloatMenu::kFirstAddOn}},
    };
    for (const Case& c : cases) {
        // The menu is not closed between cases; comparing whole id lists also shows that each
        // opening replaces the entries of the one before.
        menu->ShowFor(Building(c.type, c.id));
        std::vector<int> ids;
        for (size_t i = 0; i < menu->GetItemCount(); ++i) ids.push_back(menu->GetItemId(i));
        EXPECT_EQ(ids, c.ids) << std::hex << c.type;
    }
    // This depends on the sub-building binder being the last case, as the width is that of the
    // latest menu.
    EXPECT_EQ(menu->GetWidth(), 200);  // the sub-building menu's wide entries
}

TEST_F(NpcFloatMenu, SubBuildingEntriesCountAddOnsOnlyAndPlaceTheChosenOne) {
    SiegeCastle* castle = Keep();
    ASSERT_NE(castle, nullptr);
    menu->ShowFor(Building(kSubBinder, SiegeCastle::BuildingId(kSubBinder, 1, 7)));
    ASSERT_EQ(menu->GetItemCount(), 1u);  // the tower before it is no add-on
    // Ids count from 100 over the add-ons alone: the guard post is the second tree record but
    // still gets 100, not 101.
    EXPECT_EQ(menu->GetItemId(0), 100);
    EXPECT_EQ(menu->GetLabels()[0], "Guard post");
    EXPECT_EQ(menu->GetBuildingList(), std::vector<uint32_t>{kAddOn});
    EXPECT_TRUE(menu->RunEntry(101));  // past the list: nothing built, the menu closes
    EXPECT_TRUE(castle->AddOns().empty());
    // The entry run above closed the menu, so it has to be opened again before a click can land.
    menu->ShowFor(Building(kSubBinder, SiegeCastle::BuildingId(kSubBinder, 1, 7)));
    EXPECT_TRUE(Choose(0));
    SiegeBuildingEntry addOn;
    // The add-on lands in slot 1, the same index that went into the binder's id.
    ASSERT_TRUE(castle->GetAddOnInfo(1, addOn));
    EXPECT_EQ(addOn.typeWord, kAddOn);
}

TEST_F(NpcFloatMenu, BuildingEntriesRemoveReplaceAndRaiseToTheNextStatusTheGroupDefines) {
    SiegeCastle* castle = Keep();
    ASSERT_NE(castle, nullptr);
    ASSERT_TRUE(castle->BuildAddOn(1, kAddOn));
    // Every entry closes the menu, so each step opens it anew on the building it acts on.
    auto choose = [&](uint32_t type, uint32_t id, int entry) {
        menu->ShowFor(Building(type, id));
        EXPECT_TRUE(menu->RunEntry(entry)) << entry;
        EXPECT_FALSE(ui.IsWindowOpen(CNpcFloatMenu::kWindowId)) << entry;
    };
    SiegeBuildingEntry entry;
    const uint32_t addOnId = SiegeCastle::BuildingId(kAddOn, 1, 7);
    choose(kAddOn, addOnId, CNpcFloatMenu::kRaise);  // built at 1
    ASSERT_TRUE(castle->GetAddOnInfo(1, entry));
    EXPECT_EQ(entry.status, 2);
    choose(kAddOn, addOnId, CNpcFloatMenu::kReplace);  // the next level's type takes the slot
    ASSERT_TRUE(castle->GetAddOnInfo(1, entry));
    EXPECT_EQ(entry.typeWord, kAddOn2);
    // The id is built from the type, so after the replacement the slot has to be addressed through
    // kAddOn2.
    choose(kAddOn2, SiegeCastle::BuildingId(kAddOn2, 1, 7), CNpcFloatMenu::kReplace);  // no higher level: kept
    ASSERT_TRUE(castle->GetAddOnInfo(1, entry));
    EXPECT_EQ(entry.typeWord, kAddOn2);
    choose(kAddOn2, SiegeCastle::BuildingId(kAddOn2, 1, 7), CNpcFloatMenu::kRemove);
    EXPECT_TRUE(castle->AddOns().empty());

    // A gate stands at 4 and its group knows 1 and 7: a raise skips to 7, then nothing higher exists.
    const uint32_t gateId = SiegeCastle::BuildingId(kGate, 1, 7);
    choose(kGate, gateId, CNpcFloatMenu::kRaise);
    ASSERT_TRUE(castle->GetDoorInfo(1, entry));
    EXPECT_EQ(entry.status, 7);
    choose(kGate, gateId, CNpcFloatMenu::kRaise);
    ASSERT_TRUE(castle->GetDoorInfo(1, entry));
    EXPECT_EQ(entry.status, 7);
    choose(kGate, gateId, CNpcFloatMenu::kRemove);
    EXPECT_TRUE(castle->ListDoorIndices().empty());

    choose(kCenter, SiegeCastle::CenterId(1, 7), CNpcFloatMenu::kRaise);
    ASSERT_TRUE(castle->GetCenter(entry));
    EXPECT_EQ(entry.status, 3);
    // Removing the centre takes the whole castle with it, so this step comes last and the check
    // asks the table instead of using the castle pointer.
    choose(kCenter, SiegeCastle::CenterId(1, 7), CNpcFloatMenu::kRemove);
    EXPECT_EQ(table->FindCastle(7), nullptr);
}

}  // namespace npc_float_menu_test
