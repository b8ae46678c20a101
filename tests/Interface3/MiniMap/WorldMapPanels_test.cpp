// The store-search panel (its store kinds by content switch, its towns without room 126, row 0
// searching with map 0) and the quarter-map viewer's scroll limits and keys.
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/UIWorldMapStoreSearch.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/MiniMap/WorldMapManager2.h"
#include "app/state/ContentsManager.h"
#include "tables/RegionMgr.h"
#include "tables/TableSchemas.h"

#include "support/ChatKit.h"
#include "support/NaviFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <set>

namespace world_map_panels_test {

// The region manager is built from small tables and one region file, so the town list can be
// predicted in full. The panel takes its towns from these rooms and its store kinds from the
// content switches.
class StoreSearchPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 1).Set("KoreanName", "Meadow").Set("WorldMapIndex", 1);
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        rooms.Add().Set("ID", 2).Set("KoreanName", "Einhorn").Set("MapIndex", 10).Set("Town", 1);
        // This room is flagged as a town like its neighbours and would be listed if id 126 were
        // not left out. Room 131 is absent from the list for the other reason: it has no Town
        // flag.
        rooms.Add().Set("ID", 126).Set("KoreanName", "Hidden").Set("MapIndex", 12).Set("Town", 1);
        rooms.Add().Set("ID", 130).Set("KoreanName", "Vena").Set("MapIndex", 11).Set("Town", 1);
        rooms.Add().Set("ID", 131).Set("KoreanName", "Barn").Set("MapIndex", 4);
        rooms.WriteTo(root, "data/Room.bin");
        root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(1, 2)}}));
        CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    }
    void TearDown() override { DestroyRegionMgr(); }
    std::vector<int> Kinds(const CUIWorldMapStoreSearch& panel) const {
        std::vector<int> kinds;
        for (const auto& kind : panel.GetStoreKinds()) kinds.push_back(kind.npcType);
        return kinds;
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::CursorState cursor;
    kit::ChatTexts texts{3470, 3485, 3486, 3492};
    CContentsManager contents;
    CUIMgr ui{false};
};

TEST_F(StoreSearchPanel, SwitchSixtyThreeAddsItsStoreKindAndTheTownsLeaveOutRoom126) {
    // The world map itself keeps the NPC search window: no panel is made.
    contents.RegisterContent(53, 1, TAG_0_0_0_0, -1);
    CWorldMapManager map(&ui, 0, 0, 700, 600);
    EXPECT_EQ(map.GetStoreSearch(), nullptr);

    CUIWorldMapStoreSearch without(&map);
    ASSERT_EQ(without.GetControlCount(), 4u);
    const std::vector<int> off = Kinds(without);
    ASSERT_GE(off.size(), 14u);
    EXPECT_EQ(off[0], -1);
    EXPECT_EQ(off[12], 1031);
    // With switch 63 off, rows 12 and 13 are 1031 and 1030, 26 kinds in all. With it on, 1032
    // takes row 13, 1030 moves down to row 14 and the count becomes 27.
    EXPECT_EQ(off[13], 1030);  // 3486 moves up into 3485's row
    EXPECT_EQ(without.GetStoreKinds()[0].text, "T3470");
    EXPECT_EQ(without.GetStoreKinds()[13].text, "T3486");
    EXPECT_EQ(off.size(), 26u);

    contents.RegisterContent(63, 1, TAG_0_0_0_0, -1);
    // A second panel is built after the switch is registered, so the two lists can be compared
    // while the first keeps the state it was made in.
    CUIWorldMapStoreSearch with(&map);
    const std::vector<int> on = Kinds(with);
    EXPECT_EQ(on[13], 1032);
    EXPECT_EQ(on[14], 1030);
    EXPECT_EQ(on.size(), 27u);

    ASSERT_EQ(with.GetTowns().size(), 2u);
    EXPECT_EQ(with.GetTowns()[0].name, "Einhorn");
    EXPECT_EQ(with.GetTowns()[1].map, 11);
    auto* towns = dynamic_cast<CUIControlComboBox*>(with.GetControl(CUIWorldMapStoreSearch::kTownCombo));
    ASSERT_NE(towns, nullptr);
    // The combo box has one row more than the town list, so row n stands for town n - 1. Row 2 is
    // therefore towns[1], Vena with map 11, and row 0 stands for no particular town.
    EXPECT_EQ(towns->GetCount(), 3);  // text 3492, then the towns
    // Row 0 searches with map 0; row 2 with the second town's map.
    EXPECT_EQ(with.SelectedTownMap(), 0);
    EXPECT_EQ(with.SelectedStoreKind(), -1);
    towns->SetCurSel(2);
    EXPECT_EQ(with.SelectedTownMap(), 11);
}

TEST(QuarterMapViewer, ScrollStaysInsideTheTilesAndTheKeysSetSpeedAndReset) {
    CWorldMapManager2 viewer(nullptr, 0, 0, 1024, 768);
    viewer.SetViewArea(0, 0, 1024, 768);
    // The horizontal scroll starts at its lower limit, 512 and not 0. The upper limits are 1024
    // and 1280; added to the 1024 x 768 view they put the far edge at 2048 on both axes.
    EXPECT_EQ(viewer.GetScrollX(), 512);
    EXPECT_EQ(viewer.GetScrollY(), 0);
    viewer.Scroll(-100, -100);
    EXPECT_EQ(viewer.GetScrollX(), 512);
    EXPECT_EQ(viewer.GetScrollY(), 0);
    viewer.Scroll(5000, 5000);
    EXPECT_EQ(viewer.GetScrollX(), 1024);
    EXPECT_EQ(viewer.GetScrollY(), 1280);

    // The speed is static and shared by all viewers, so it is set here rather than trusting what
    // earlier code left behind.
    CWorldMapManager2::SetScrollSpeed(1);
    std::set<uint32_t> down{0x6D};  // keypad minus at speed 1
    // The lambda holds down by reference, so assigning a new set is enough to press other keys for
    // the next ApplyKeys.
    auto keys = [&](uint32_t vk) { return down.count(vk) != 0; };
    viewer.ApplyKeys(keys);
    EXPECT_EQ(CWorldMapManager2::GetScrollSpeed(), 1);
    down = {0x6B};
    // Each call with the key held adds one step: 1 becomes 2, then 3. At speed 1 the minus key
    // above had no effect, because 1 is the lowest speed.
    viewer.ApplyKeys(keys);
    viewer.ApplyKeys(keys);
    EXPECT_EQ(CWorldMapManager2::GetScrollSpeed(), 3);
    down = {0x24, 0x2E};  // Home and Delete: up and left by the speed
    viewer.ApplyKeys(keys);
    // 1024 - 3 = 1021. Home raises the vertical scroll and End lowers it, so End gives 1280 - 3 =
    // 1277 below. The space key then restores both the start position and speed 1.
    EXPECT_EQ(viewer.GetScrollX(), 1021);
    EXPECT_EQ(viewer.GetScrollY(), 1280);  // already at the top limit
    down = {0x23};
    viewer.ApplyKeys(keys);
    EXPECT_EQ(viewer.GetScrollY(), 1277);
    down = {0x20};
    viewer.ApplyKeys(keys);
    EXPECT_EQ(viewer.GetScrollX(), 512);
    EXPECT_EQ(viewer.GetScrollY(), 0);
    EXPECT_EQ(CWorldMapManager2::GetScrollSpeed(), 1);

    // The quarter lookup: columns 4..15, rows 0..19, nothing loaded yet.
    EXPECT_EQ(viewer.GetQuarterImage(3, 0), nullptr);
    EXPECT_EQ(viewer.GetQuarterImage(16, 0), nullptr);
    EXPECT_EQ(viewer.GetQuarterImage(4, 20), nullptr);
    // Column 4 and row 0 are inside the range, but nothing is loaded. A null result thus covers
    // both an index outside the range and a picture that is absent, and a caller cannot tell them
    // apart.
    EXPECT_EQ(viewer.GetQuarterImage(4, 0), nullptr);
}

}  // namespace world_map_panels_test
