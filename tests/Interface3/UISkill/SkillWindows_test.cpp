// The race skill window and its trees built from the project's own layouts: the race classes by
// class code and content switches, every tree's rows and reinforce buttons bound from the tree
// table, layouts that lack controls, the level texts; the erase window's mode boxes and the
// portal window's excluded places.
#include "Interface3/UISkill/UIEraseAbility.h"
#include "Interface3/UISkill/UIPortalWarp.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "Interface3/UISkill/UISkillCommon.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "app/state/ContentsManager.h"

#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Every test gets its own data root, content switches and window manager. The members are built in
// the order root, contents, ui and destroyed in reverse, so ui goes first and the folder with the
// layouts last.
class SkillWindows : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without its
    // layouts. Both switches start on, which gives a recreated window all five trees.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
        Switch(20, true);
        Switch(21, true);
    }
    // The content is registered under the same tag that SetUp hands to SetServiceTag. The tests
    // recreate the window after a change and look at the new one for its effect.
    void Switch(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }
    // The result is null when no window has the id or when the one found is of another type. Tests
    // take the pointer afresh after each call instead of keeping an earlier one.
    CUISkillBase* Recreate(uint32_t classCode) {
        ui.RecreateSkillWindow(classCode);
        return dynamic_cast<CUISkillBase*>(ui.FindWindowById(CUISkillBase::kWindowId));
    }
    // Removes by value and keeps the order of the rest: {1, 2, 3} without {2} gives {1, 3}. The
    // order matters because the result is compared index by index with the reinforce buttons'
    // skills.
    static std::vector<int> Without(std::vector<int> ids, const std::vector<int>& out) {
        ids.erase(std::remove_if(ids.begin(), ids.end(), [&](int id) { return std::count(out.begin(), out.end(), id) > 0; }),
                  ids.end());
        return ids;
    }

    kit::TempDataRoot root;
    CContentsManager contents;
    CUIMgr ui{false};
};

TEST_F(SkillWindows, TheTableHoldsFortyTreesWhoseListsMatchTheirCounts) {
    const auto& table = SkillTreeTable();
    ASSERT_EQ(table.size(), 40u);
    std::set<int> ids;
    for (const SkillTreeInfo& row : table) {
        SCOPED_TRACE(row.className);
        ids.insert(row.windowId);
        const std::vector<int> slots = ExpandSkillList(row.slotSkills);
        EXPECT_EQ(int(slots.size()), row.n);
        // n counts all the skills of a tree, m only those left once the ones that cannot be
        // reinforced are taken out.
        EXPECT_EQ(int(Without(slots, ExpandSkillList(row.notReinforceable)).size()), row.m);
        // Both sides are truth values: a row has no layout exactly when its first tab is 0.
        EXPECT_EQ(row.layout == nullptr, row.tabs[0] == 0);
    }
    EXPECT_EQ(ids.size(), 40u);
    // The ids run from 150 to 191 with a gap at 180 and 181: 30 trees before the gap and 10 after
    // it make the 40.
    EXPECT_EQ(ids.count(180) + ids.count(181), 0u);
    // A range includes both ends, the space after a comma is skipped and the written order is
    // kept. A reversed range or a text without a number gives an empty list, not an error.
    EXPECT_EQ(ExpandSkillList("19073-19075, 139"), (std::vector<int>{19073, 19074, 19075, 139}));
    EXPECT_TRUE(ExpandSkillList("5-3").empty());
    EXPECT_TRUE(ExpandSkillList("x").empty());
}

TEST_F(SkillWindows, EachRaceWindowBindsItsFiveTreesFromTheTable) {
    struct Race {
        uint32_t classCode;
        int firstTree;
    };
    for (const Race& race : {Race{0x30104, 150}, Race{0x30288, 155}, Race{0x30417, 160}, Race{0x3089B, 165},
                             Race{0x3803C, 170}, Race{0x320A8, 175}, Race{0x31024, 182}, Race{0x34037, 187}}) {
        SCOPED_TRACE(race.firstTree);
        CUISkillBase* window = Recreate(race.classCode);
        ASSERT_NE(window, nullptr);
        for (int t = 0; t < 5; ++t) {
            const CUISkillCommon* tree = window->GetTree(t);
            ASSERT_NE(tree, nullptr);
            const SkillTreeInfo* info = tree->GetInfo();
            ASSERT_NE(info, nullptr);
            // The five trees of a race have consecutive ids, so the first race covers 150 to 154.
            EXPECT_EQ(tree->GetId(), race.firstTree + t);
            EXPECT_EQ(tree->GetSlotCount(), info->n);
            EXPECT_EQ(tree->GetStageCount(), info->m);
            EXPECT_EQ(int(tree->IconButtons().size()), info->n);
            EXPECT_EQ(int(tree->LearnButtons().size()), info->n);
            EXPECT_EQ(int(tree->LevelTexts().size()), info->n);
            EXPECT_EQ(int(tree->StageButtons().size()), info->m);
            const std::vector<int> slots = ExpandSkillList(info->slotSkills);
            const std::vector<int> stages = Without(slots, ExpandSkillList(info->notReinforceable));
            for (int i = 0; i < info->n; ++i) EXPECT_EQ(tree->GetSlotSkill(i), slots[size_t(i)]);
            for (int j = 0; j < info->m; ++j) EXPECT_EQ(tree->GetStageSkill(j), stages[size_t(j)]);
            // Trees 0 to 2 are class trees and trees 3 and 4 hero trees. The controls checked
            // below are expected of the class trees only.
            EXPECT_EQ(tree->IsHeroTree(), t >= 3);
            if (t < 3) {
                EXPECT_NE(tree->GetApplyButton(), nullptr);
                EXPECT_NE(tree->GetPointText(), nullptr);
                EXPECT_FALSE(tree->GetTabButton(2)->IsVisible());
                EXPECT_EQ(tree->GetTabWindowId(0), info->tabs[0]);
                // The sample's wrong-type layout (189) binds the image at the close button's index as
                // nothing; everything else binds.
                EXPECT_EQ(tree->GetCloseButton() == nullptr, tree->GetId() == 189);
                EXPECT_NE(tree->GetCaptionButton(), nullptr);
            }
        }
        // A new window starts on its first tree, which has no hero tree beside it.
        EXPECT_EQ(window->shownTree, window->GetTree(0));
        EXPECT_EQ(window->shownHeroTree, nullptr);
        // The window takes tree 1's size.
        EXPECT_EQ(window->GetWidth(), window->GetTree(0)->GetWidth());
    }
    // Indexes past the counts are refused.
    CUISkillCommon* knight = Recreate(0x30104)->GetTree(0);
    // With 17 slots the last valid index is 16, so 17 is the first one refused. The 12 reinforce
    // buttons likewise end at 11, which is accepted below.
    EXPECT_FALSE(knight->SetSlotSkill(17, 1));
    EXPECT_FALSE(knight->SetSlotSkill(-1, 1));
    EXPECT_FALSE(knight->SetStageSkill(12, 1));
    EXPECT_TRUE(knight->SetStageSkill(11, 163));
}

TEST_F(SkillWindows, TabsSelectTheClassTreeAndItsHeroTreeUnderTheSwitches) {
    CUISkillBase* window = Recreate(0x30105);
    CUISkillCommon* knight = window->GetTree(0);
    // The argument is a tab of the tree it is called on, not a tree number. The tabs lead to the
    // other two class trees, so the same tab 0 opens tree 1 from here and tree 0 from tree 2.
    knight->SelectTab(0);  // the guardian tree
    EXPECT_EQ(window->shownTree, window->GetTree(1));
    // The hero tree stands two places after its class tree: tree 1 brings 3, tree 2 brings 4.
    EXPECT_EQ(window->shownHeroTree, window->GetTree(3));
    window->shownTree->SelectTab(1);  // the defender tree
    EXPECT_EQ(window->shownTree, window->GetTree(2));
    EXPECT_EQ(window->shownHeroTree, window->GetTree(4));
    window->shownTree->SelectTab(0);  // back to the knight tree: no hero tree
    EXPECT_EQ(window->shownTree, knight);
    EXPECT_EQ(window->shownHeroTree, nullptr);

    // Switch 21 decides about the hero trees alone: the class tabs still work, with no hero tree
    // beside them.
    Switch(21, false);
    window = Recreate(0x30105);
    EXPECT_EQ(window->GetTree(3), nullptr);
    window->GetTree(0)->SelectTab(0);
    EXPECT_EQ(window->shownTree, window->GetTree(1));
    EXPECT_EQ(window->shownHeroTree, nullptr);
    // With 20 off as well, only the first tree is built.
    Switch(20, false);
    window = Recreate(0x30105);
    EXPECT_NE(window->GetTree(0), nullptr);
    for (int t = 1; t < 5; ++t) EXPECT_EQ(window->GetTree(t), nullptr);
}

TEST_F(SkillWindows, ALayoutShortOfControlsBindsWhatItHas) {
    // A hero layout whose fourth row lacks its reinforce button: 3 rows and 2 buttons.
    kit::UiLayoutFile hero;
    hero.width = 132;
    hero.height = 184;
    // Ids go on from the controls already in the file: the first call for the hero gives 10 to 15,
    // the next starts at 16. Controls are bound by their place in the file, so the order of these
    // calls is the layout.
    auto add = [](kit::UiLayoutFile& file, int type, int count) {
        for (int i = 0; i < count; ++i) {
            kit::UiControlRecord c;
            c.type = type;
            c.id = int(file.controls.size()) + 10;
            file.controls.push_back(c);
        }
    };
    add(hero, 0, 6);   // icons, learn buttons
    add(hero, 10, 3);  // level texts
    add(hero, 0, 2);   // reinforce buttons
    add(hero, 1, 2);   // markers
    add(hero, 0, 2);   // the fourth row's icon and learn button
    add(hero, 10, 1);  // its level text, no reinforce button
    // The file has to be in place before Recreate below reads the layouts.
    root.WriteFile("bitmaps/interface4/ui/skill_hero.ui", hero.Bytes());
    // A knight layout whose close button is an image and whose first icon is a text box.
    kit::UiLayoutFile knight;
    knight.width = 256;
    knight.height = 480;
    add(knight, 0, 1);
    add(knight, 1, 1);
    add(knight, 0, 3);
    add(knight, 10, 1);
    // This text box takes the place of the first icon, so the next line adds only the 16 other
    // icons before the 17 learn buttons.
    add(knight, 10, 1);
    add(knight, 0, 16 + 17);
    add(knight, 10, 17);
    add(knight, 0, 12 + 1);
    add(knight, 1, 2);
    root.WriteFile("bitmaps/interface4/ui/skill_h_1.ui", knight.Bytes());

    CUISkillBase* window = Recreate(0x30104);
    const CUISkillCommon* heroTree = window->GetTree(3);
    // Four icons are bound but only three rows count, so the number of bound buttons can exceed
    // the slot count. A slot past the count reads as skill 0.
    EXPECT_EQ(heroTree->GetSlotCount(), 3);
    EXPECT_EQ(heroTree->GetStageCount(), 2);
    EXPECT_EQ(heroTree->GetSlotSkill(2), 198);
    EXPECT_EQ(heroTree->GetSlotSkill(3), 0);
    EXPECT_EQ(heroTree->IconButtons().size(), 4u);
    EXPECT_EQ(heroTree->StageButtons().size(), 2u);
    const CUISkillCommon* tree = window->GetTree(0);
    EXPECT_EQ(tree->GetCloseButton(), nullptr);
    EXPECT_NE(tree->GetCaptionButton(), nullptr);
    EXPECT_EQ(tree->IconButtons().size(), 16u);
    EXPECT_EQ(tree->LearnButtons().size(), 17u);
    // The missing first icon does not shorten the tree: it keeps 17 slots with 16 icons, and the
    // later controls still bind.
    EXPECT_EQ(tree->GetSlotCount(), 17);
    EXPECT_NE(tree->GetApplyButton(), nullptr);
}

TEST(SkillTreeLevels, TheLevelTextAddsTheStageInItsColour) {
    struct Case {
        bool learned;
        int level, stage, shown;
        uint32_t colour;
    };
    // A learned skill shows level + stage + 1, so level 4 with stage 2 gives 7 and level 0 gives
    // 1. An unlearned one shows 0 in white, whatever its stage.
    for (const Case& c : {Case{true, 4, 2, 7, 0xFFFF0000u}, Case{true, 4, 1, 6, 0xFFFFFF00u}, Case{true, 4, 0, 5, 0xFFFFFFFFu},
                          Case{false, 4, 2, 0, 0xFFFFFFFFu}, Case{true, 0, 0, 1, 0xFFFFFFFFu}}) {
        // Neither start value is an expected result, so an output left unset fails the check.
        int shown = -1;
        uint32_t colour = 0;
        CUISkillCommon::LevelText(c.learned, c.level, c.stage, shown, colour);
        EXPECT_EQ(shown, c.shown) << c.level << " " << c.stage;
        EXPECT_EQ(colour, c.colour) << c.level << " " << c.stage;
    }
}

TEST_F(SkillWindows, TheEraseModeBoxesFollowTheSecondBoxesState) {
    CUIEraseAbility erase(&ui);
    auto* first = static_cast<CUIControlCheckBox*>(erase.GetControl(CUIEraseAbility::kModeBox1));
    auto* second = static_cast<CUIControlCheckBox*>(erase.GetControl(CUIEraseAbility::kModeBox2));
    // The static_casts above check nothing, so the control types are confirmed before the boxes
    // are used.
    ASSERT_EQ(first->GetType(), CUIControlBase::kCheckBox);
    ASSERT_EQ(second->GetType(), CUIControlBase::kCheckBox);
    // The first level without a stage: only mode 1, and unchecking it leaves no mode.
    second->SetEnabled(false);
    // The box's state is set before the handler is called, because the handler works from the
    // state after the click.
    first->SetCheck(true);
    erase.OnModeBoxClicked(CUIEraseAbility::kModeBox1);
    EXPECT_EQ(erase.GetMode(), 1);
    first->SetCheck(false);
    erase.OnModeBoxClicked(CUIEraseAbility::kModeBox1);
    EXPECT_EQ(erase.GetMode(), 0);
    EXPECT_FALSE(second->GetCheck());
    // With the second box enabled, unchecking the first moves to mode 2, and back.
    second->SetEnabled(true);
    // Both boxes are unchecked with mode 0 at this point. Unchecking the first now picks the
    // second, because that one is enabled.
    first->SetCheck(false);
    erase.OnModeBoxClicked(CUIEraseAbility::kModeBox1);
    EXPECT_EQ(erase.GetMode(), 2);
    EXPECT_TRUE(second->GetCheck());
    second->SetCheck(false);
    erase.OnModeBoxClicked(CUIEraseAbility::kModeBox2);
    EXPECT_EQ(erase.GetMode(), 1);
    EXPECT_TRUE(first->GetCheck());
    // Reset starts from mode 1 with the first box checked, so both checks below see a real change.
    erase.Reset();
    EXPECT_EQ(erase.GetMode(), 0);
    EXPECT_FALSE(first->GetCheck());
}

TEST(PortalWarpPlaces, ExcludedRegionsAndRooms) {
    for (int region : {35, 39, 40, 41, 48, 53, 66, 74, 89}) EXPECT_TRUE(IsExcludedRegionRoom(region, 0)) << region;
    // These lie next to excluded regions, such as 34 beside 35 or 54 beside 53, and show where the
    // exclusion stops.
    for (int region : {0, 34, 47, 54, 90}) EXPECT_FALSE(IsExcludedRegionRoom(region, 0)) << region;
    // In a region that is not itself on the list, the room decides: 4 and 69 are excluded, 5 is
    // not.
    EXPECT_TRUE(IsExcludedRegionRoom(1, 4));
    EXPECT_TRUE(IsExcludedRegionRoom(1, 69));
    EXPECT_FALSE(IsExcludedRegionRoom(1, 5));
}

}  // namespace
