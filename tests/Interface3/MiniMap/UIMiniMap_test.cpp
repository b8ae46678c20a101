// Window 12 built from the project's own "MiniMap.ui": its 60 controls, the zoom buttons, the
// world-map button, the notice flags and the statue notices.
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Network/MiniMapProtocols.h"
#include "Network/ProtocolData.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/ContentsManager.h"
#include "item/PagedItemInven.h"

#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using KavelMiniMap::KavelMapManager;

class MiniMapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        map = new CUIMiniMap(&ui);
        ui.AddWindow(map);
        ui.AddWindow(&worldMap);
    }
    void TearDown() override { ui.RemoveWindow(&worldMap); }
    bool Click(int control) {
        const CUIControlBase* c = map->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        map->OnLButtonDown();
        return map->OnLButtonUp();
    }
    bool Shown(int control) const { return map->GetControl(control)->IsVisible(); }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    CUIMiniMap* map = nullptr;
    CUIBase worldMap{CUIMiniMap::kWorldMapWindow, 0, 0, 10, 10};
};

TEST_F(MiniMapWindow, LaysOutItsSixtyControlsAndZoomsBetweenTheLimits) {
    ASSERT_EQ(map->GetControlCount(), size_t(CUIMiniMap::kControlCount));
    EXPECT_TRUE(map->IsOpenable());
    EXPECT_EQ(map->GetControlIndexByName("CO_RENDER_BOX"), CUIMiniMap::kRenderBox);
    EXPECT_EQ(map->GetControlIndexByName("CO_GAMETIME_TEXT"), CUIMiniMap::kGameTimeText);
    EXPECT_EQ(map->GetControlIndexByName("nothing"), 0);
    ASSERT_NE(KavelMapManager::GetInstance(), nullptr);  // the window made the one manager
    EXPECT_EQ(map->GetControl(CUIMiniMap::kRenderBox)->GetWidth(), 128);
    EXPECT_FALSE(Shown(CUIMiniMap::kZoomOutButton));  // at the minimum zoom
    EXPECT_FALSE(Shown(CUIMiniMap::kEventButton));
    EXPECT_FALSE(Shown(CUIMiniMap::kMallButton));
    EXPECT_FALSE(Shown(CUIMiniMap::kPrisonButton));  // neither prison switch
    // The login names a service with switch 196 after start-up made the window: the game screen's
    // second look shows the prison button.
    contents.RegisterContent(196, 1, TAG_1_0_0_0, -1);
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    map->ApplyContentSwitches();
    EXPECT_TRUE(Shown(CUIMiniMap::kPrisonButton));
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    map->ApplyContentSwitches();
    EXPECT_FALSE(Shown(CUIMiniMap::kPrisonButton));

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Click(CUIMiniMap::kZoomInButton));
    EXPECT_TRUE(Shown(CUIMiniMap::kZoomInButton));
    EXPECT_TRUE(Shown(CUIMiniMap::kZoomOutButton));
    EXPECT_TRUE(Click(CUIMiniMap::kZoomInButton));
    EXPECT_EQ(KavelMapManager::GetZoom(), 2.0f);
    EXPECT_FALSE(Shown(CUIMiniMap::kZoomInButton));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Click(CUIMiniMap::kZoomOutButton));
    EXPECT_EQ(KavelMapManager::GetZoom(), 1.0f);
    EXPECT_FALSE(Shown(CUIMiniMap::kZoomOutButton));
    EXPECT_TRUE(Shown(CUIMiniMap::kZoomInButton));

    // Without the occupation-war switch the world-map button toggles window 13.
    EXPECT_TRUE(Click(CUIMiniMap::kWorldMapButton));
    EXPECT_TRUE(ui.IsWindowOpen(CUIMiniMap::kWorldMapWindow));
    EXPECT_TRUE(Click(CUIMiniMap::kWorldMapButton));
    EXPECT_FALSE(ui.IsWindowOpen(CUIMiniMap::kWorldMapWindow));
    // With it and no local player the click is taken and nothing opens.
    contents.RegisterContent(106, 1, TAG_0_0_0_0, -1);
    EXPECT_TRUE(Click(CUIMiniMap::kWorldMapButton));
    EXPECT_FALSE(ui.IsWindowOpen(CUIMiniMap::kWorldMapWindow));

    // A click outside the window is not taken.
    cursor.MoveTo(map->GetX() - 50, map->GetY() + 300);
    EXPECT_FALSE(map->OnLButtonUp());
}

TEST_F(MiniMapWindow, NoticeFlagsTakeThePlaceOfTheButtonsUnderTheNoticeBar) {
    map->ShowEventButton();
    EXPECT_TRUE(Shown(CUIMiniMap::kEventButton));
    EXPECT_FALSE(map->HasEventNotice());
    map->HideEventButton();
    contents.RegisterContent(117, 1, TAG_0_0_0_0, -1);
    map->ShowEventButton();
    map->ShowMallButton();
    EXPECT_FALSE(Shown(CUIMiniMap::kEventButton));
    EXPECT_FALSE(Shown(CUIMiniMap::kMallButton));
    EXPECT_TRUE(map->HasEventNotice());
    EXPECT_TRUE(map->HasMallNotice());
    map->HideMallButton();
    EXPECT_FALSE(map->HasMallNotice());

    // Sensed markers need their content switch.
    const EntityKey key{49u << 16, 7};
    map->AddSkillSenseMarker(&key);
    EXPECT_EQ(map->GetSkillSenseCount(), 0u);
    contents.RegisterContent(35, 1, TAG_0_0_0_0, -1);
    map->AddSkillSenseMarker(&key);
    map->AddSkillSenseMarker(&key);
    EXPECT_EQ(map->GetSkillSenseCount(), 1u);
    map->RemoveSkillSenseMarker(&key);
    EXPECT_EQ(map->GetSkillSenseCount(), 0u);
}

// The skill-sensed range is the sensing skill's, at the level learned or lent by its affect (none
// without either or past the last level); the item-sensed range is the widest of the worn tools.
TEST_F(MiniMapWindow, SensedObjectsFollowTheSensingSkillAndTheWornTools) {
    contents.RegisterContent(35, 1, TAG_0_0_0_0, -1);
    kit::SkillTableWriter table;
    table.Skill(1088, 1).Number(1088, "Range", 3000);
    ASSERT_TRUE(table.Load(root));
    kit::EntityWorld world;
    std::unique_ptr<CPlayer> player(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).Build()));
    g_pPlayerEntity = player.get();
    EXPECT_EQ(map->GetSkillSenseRange(), 0);
    EXPECT_FALSE(map->IsSkillSenseShown());
    ASSERT_TRUE(player->GetSkillSlots().AddAffect(kit::MakeAffect(41040, 7, 0, 600000, 0, 0)));
    EXPECT_EQ(map->GetSkillSenseRange(), 0);  // level 7 has no record
    player->GetSkillSlots().GetAffect(41040)->SetLevel(2);
    EXPECT_EQ(map->GetSkillSenseRange(), 3000);
    EXPECT_TRUE(map->IsSkillSenseShown());

    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(map->UpdateItemSenseRange());
    QR_ITEM record;
    record.type = 0x00010005;
    for (const auto& [slot, range] : {std::pair{18, 400}, {27, 900}, {28, 5000}}) {
        auto* tool = new NuvorItem(record, nullptr);
        tool->SetAttribute(107, range);
        ASSERT_TRUE(slots->SetItem(NuvorItemSlotManager::kEquipmentInven, slot, tool, nullptr)) << slot;
    }
    EXPECT_TRUE(map->UpdateItemSenseRange());
    EXPECT_EQ(map->GetItemSenseRange(), 900);  // slot 28 is no tool slot
    g_pPlayerEntity = nullptr;
    player.reset();
    ClearSkillTables();
}

TEST_F(MiniMapWindow, StatueNoticesAreReadWhole) {
    // 0x2223: a flag, a count and room for three entries; a short notice is refused.
    kit::LeBytes notice;
    notice.U8(1).U8(5);
    for (int i = 0; i < 3; ++i) notice.I32(10 + i).I32(0).I32(700 + i);
    CProtocolData body = CProtocolData::Wrap(notice.Size(), reinterpret_cast<const uint8_t*>(notice.Str().data()));
    EXPECT_EQ(Unflat_StatueOwners(&body), 0);
    const std::string cut = notice.Str().substr(0, 30);
    CProtocolData shortBody = CProtocolData::Wrap(cut.size(), reinterpret_cast<const uint8_t*>(cut.data()));
    EXPECT_EQ(Unflat_StatueOwners(&shortBody), 1);
    kit::LeBytes one;
    one.I32(10).I32(0).I32(3);
    CProtocolData oneBody = CProtocolData::Wrap(one.Size(), reinterpret_cast<const uint8_t*>(one.Str().data()));
    EXPECT_EQ(Unflat_StatueOwner(&oneBody), 0);
    // Outside the war area no statue is listed, so nothing changes either way.
    EXPECT_TRUE(map->GetStatueMarkers().empty());
    StatueOwnersNotice flagged;
    flagged.flag = 1;
    flagged.count = 3;
    map->UpdateStatueStates(&flagged);
    EXPECT_FALSE(map->IsStatueAreaLoaded());
}

}  // namespace

namespace {

// The waiting item counts live in the local player's waiting inventories; a new count notifies the
// minimap, which reads them (the mall mark also needs switch 77).
TEST_F(MiniMapWindow, WaitingItemMarksFollowTheLocalPlayersWaitingCounts) {
    contents.RegisterContent(77, 1, TAG_0_0_0_0, -1);
    CPlayer player;
    player.CreateEventItemInventory();
    player.CreateMallItemInventory();
    ASSERT_NE(player.GetMallItemInventory(), nullptr);
    g_pPlayerEntity = &player;
    player.GetEventItemInventory()->SetCount(2);
    EXPECT_TRUE(Shown(CUIMiniMap::kEventButton));
    EXPECT_FALSE(Shown(CUIMiniMap::kMallButton));
    player.GetMallItemInventory()->SetCount(1);
    EXPECT_TRUE(Shown(CUIMiniMap::kMallButton));
    player.GetEventItemInventory()->SetCount(0);
    EXPECT_FALSE(Shown(CUIMiniMap::kEventButton));
    contents.RegisterContent(77, 0, TAG_0_0_0_0, -1);
    player.GetMallItemInventory()->SetCount(3);
    EXPECT_FALSE(Shown(CUIMiniMap::kMallButton));
    g_pPlayerEntity = nullptr;
}

}  // namespace
