// The mini map in the area-occupation war: statue pictures copied from the guild-war map window by
// owner, their labels with guild names, the own and allied guild members, the guild's target and
// the attack alerts with their direction arrows, on a small war area laid out in the region grid.
#include "Interface3/MiniMap/UIMiniMap.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/PartyMgr.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/TutorialScript.h"
#include "Network/MiniMapProtocols.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/ServerTime.h"
#include "tables/RegionMgr.h"
#include "quest/QuestSystemManager.h"
#include "tables/EntityTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include "support/ClientProcess.h"
#include "support/EngineTestKit.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"
#include "support/QuestFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/WorldFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>

namespace {

using KavelMiniMap::KavelMapManager;
using KavelMiniMap::MiniMapStatueInfoStruct;

constexpr uint32_t kOwnGuild = 500, kAlliedGuild = 600, kRivalGuild = 700;
// Statue ids of tile (4, 0): the placement number with the tile's piece above it.
constexpr int32_t kNearStatue = 1 + (4 << 16), kFarStatue = 2 + (4 << 16);

// Room 181 (war area 1) runs along row 10 of tile (4, 0); the player stands on cell 10.
float CellX(int cell) { return kit::CellCentre(4, cell); }
float CellZ() { return kit::CellCentre(0, 10); }

// The room table gives room 181 map 7, so the statues and the player share a map.
std::vector<kit::RegionGrid::Place> WarPlaces(const kit::TempDataRoot& root) {
    kit::RecordFileBuilder rooms(RoomTableLayout());
    rooms.Add().Set("ID", 181).Set("KoreanName", "Fort").Set("MapIndex", 7);
    rooms.WriteTo(root, "data/Room.bin");
    std::vector<kit::RegionGrid::Place> places;
    for (int cx : {9, 10, 11, 12, 80}) places.push_back({4, 0, cx, 10, 181});
    places.push_back({4, 0, 30, 30, 183});  // war area 2
    places.push_back({4, 0, 40, 40, 20});   // no war area
    places.push_back({4, 1, 2, 2, 191});    // tutorial room group 1
    places.push_back({4, 1, 3, 3, 193});    // group 2
    places.push_back({4, 1, 5, 5, 150});    // no group
    return places;
}

class MiniMapWar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        root.WriteFile("data/Statue.bin",
                       kit::LeBytes(292).At(4).U32(0x470001).At(58).Text("Guardian", 50).At(288).I32(15).Str());
        std::vector<kit::PlacementDesc> placed(2);
        for (size_t i = 0; i < placed.size(); ++i) {
            placed[i].typeWord = 0x470001;
            placed[i].number = int32_t(i + 1);
            placed[i].position[0] = CellX(i == 0 ? 11 : 80) - 4 * 262144.0f;
            placed[i].position[2] = CellZ();
        }
        root.WriteFile("world/4-0/4-0.statue", kit::PlacementFile(true, 1.0f, placed));
        kit::RecordFileBuilder npcs(NpcTableLayout());
        npcs.Add().Set("Type", 0x50002).Set("KoreanName", "Ferryman").Set("MapView", 1);
        npcs.Add().Set("Type", 0x50003).Set("KoreanName", "Hidden").Set("MapView", int64_t(0));
        npcs.WriteTo(root, "data/NPC.bin");
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        scripts.LoadBinFilesAfter(root.Path() + "\\data");
        statues.Load(true, root.Path());
        ASSERT_EQ(statues.GetStatueList(1).size(), 2u);

        player.key = EntityKey{3u << 16 | 1, 77};
        player.name = "Me";
        player.SetGuildId(kOwnGuild);
        player.position = Vector3(CellX(10), 0, CellZ());
        g_pPlayerEntity = &player;
        guilds.SetGuildName("Own");
        guilds.LinkAlliance(int32_t(kOwnGuild), int32_t(kAlliedGuild));

        war = new CUIWorldMap_GuildWar(&ui);
        ui.AddWindow(war);
        map = new CUIMiniMap(&ui);
        ui.AddWindow(map);
        for (int id : {int(CUIMiniMap::kWorldMapWindow), int(CUIMiniMap::kTutorialMapWindow),
                       int(CUIMiniMap::kSecondTutorialMapWindow)}) {
            others.push_back(std::make_unique<CUIBase>(id, 0, 0, 10, 10));
            ui.AddWindow(others.back().get());
        }
    }
    void TearDown() override {
        for (auto& window : others) ui.RemoveWindow(window.get());
        g_pPlayerEntity = nullptr;
    }
    void Frame() { map->Update(0.0f); }
    bool Click(int control) {
        const CUIControlBase* c = map->GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        map->OnLButtonDown();
        return map->OnLButtonUp();
    }
    MiniMapStatueInfoStruct* Statue(int32_t id) const {
        for (MiniMapStatueInfoStruct* statue : map->GetStatueMarkers())
            if (int32_t(statue->GetStatue().id) == id) return statue;
        return nullptr;
    }
    int PictureOf(int32_t id) const {
        auto* picture = dynamic_cast<CUIControlImage*>(Statue(id)->GetControl());
        return picture ? picture->GetImageId() : -1;
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::RegionGrid grid{root, WarPlaces(root)};
    CTamFileSystem tam{false, true, (root.Path() + "/").c_str(), false};
    EntityScriptManager scripts{root.Path() + "\\data"};
    CStatueInfoManager statues;
    kit::CursorState cursor;
    CContentsManager contents;
    GuildDataManager guilds;
    CPlayer player;
    CUIMgr ui{false};
    CUIWorldMap_GuildWar* war = nullptr;
    CUIMiniMap* map = nullptr;
    std::vector<std::unique_ptr<CUIBase>> others;
};

TEST_F(MiniMapWar, StatuesTakeTheFlagPictureOfTheirOwnerAndTheAreaNoticeWithFlagOneChangesNothing) {
    ASSERT_EQ(war->GetControlCount(), size_t(CUIWorldMap_GuildWar::kControlCount));
    Frame();
    ASSERT_TRUE(map->IsStatueAreaLoaded());
    ASSERT_EQ(map->GetStatueMarkers().size(), 2u);
    const int none = war->GetFlagTemplate(CUIWorldMap_GuildWar::kNoOwnerFlag)->GetImageId();
    const int own = war->GetFlagTemplate(CUIWorldMap_GuildWar::kOwnFlag)->GetImageId();
    const int allied = war->GetFlagTemplate(CUIWorldMap_GuildWar::kAlliedFlag)->GetImageId();
    const int other = war->GetFlagTemplate(CUIWorldMap_GuildWar::kOtherFlag)->GetImageId();
    ASSERT_EQ(std::set<int>({none, own, allied, other}).size(), 4u);
    EXPECT_EQ(PictureOf(kNearStatue), none);

    // 0x2223 with flag 1: nothing; with flag 0 and a count of 5 the three entries apply.
    kit::LeBytes notice;
    notice.U8(1).U8(5);
    notice.I32(kNearStatue).I32(0).I32(int32_t(kOwnGuild));
    notice.I32(kFarStatue).I32(0).I32(int32_t(kAlliedGuild));
    notice.I32(kNearStatue).I32(0).I32(int32_t(kRivalGuild));
    CProtocolData flagged = CProtocolData::Wrap(notice.Size(), reinterpret_cast<const uint8_t*>(notice.Str().data()));
    ASSERT_EQ(Unflat_StatueOwners(&flagged), 0);
    EXPECT_EQ(Statue(kNearStatue)->GetOwnerGuild(), 0);
    EXPECT_EQ(Statue(kFarStatue)->GetOwnerGuild(), 0);
    std::string applied = notice.Str();
    applied[0] = 0;
    CProtocolData body = CProtocolData::Wrap(int32_t(applied.size()), reinterpret_cast<const uint8_t*>(applied.data()));
    ASSERT_EQ(Unflat_StatueOwners(&body), 0);
    EXPECT_EQ(Statue(kNearStatue)->GetOwnerGuild(), int(kRivalGuild));  // the later entry wins
    EXPECT_EQ(PictureOf(kNearStatue), other);
    EXPECT_EQ(PictureOf(kFarStatue), allied);
    Statue(kNearStatue)->SetOwnerGuild(int(kOwnGuild));
    EXPECT_EQ(PictureOf(kNearStatue), own);
    Statue(kNearStatue)->SetOwnerGuild(0);
    EXPECT_EQ(PictureOf(kNearStatue), none);

    // Placed in the next frame: the near statue one pixel east of the centre, the far one outside.
    Statue(kNearStatue)->SetOwnerGuild(int(kOwnGuild));
    Frame();
    const CUIControlBase* box = map->GetControl(CUIMiniMap::kRenderBox);
    const CUIControlBase* near = Statue(kNearStatue)->GetControl();
    EXPECT_TRUE(near->IsVisible());
    EXPECT_EQ(near->GetX() + near->GetWidth() / 2, box->GetX() + 65);
    EXPECT_EQ(near->GetY() + near->GetHeight() / 2, box->GetY() + 64);
    EXPECT_FALSE(Statue(kFarStatue)->GetControl()->IsVisible());

    // Leaving the area drops the statues.
    player.position = Vector3(CellX(40), 0, kit::CellCentre(0, 40));
    Frame();
    EXPECT_FALSE(map->IsStatueAreaLoaded());
    EXPECT_TRUE(map->GetStatueMarkers().empty());
}

// The score window takes the area's statues with each owners notice, counts the own guild's, and
// blinks the slot of an attacked statue for twenty seconds.
TEST_F(MiniMapWar, TheScoreWindowKeepsTheAreasStatuesAndBlinksAnAttackedOne) {
    auto* score = new CUIAreaOccupyGuildWarScore(&ui, 0, 0, 256, 154);
    ui.AddWindow(score);
    ASSERT_EQ(FindWarScoreWindow(), score);
    kit::LeBytes owners;
    owners.U8(0).U8(2);
    owners.I32(kNearStatue).I32(0).I32(int32_t(kOwnGuild));
    owners.I32(kFarStatue).I32(0).I32(int32_t(kRivalGuild));
    owners.I32(0).I32(0).I32(int32_t(kOwnGuild));  // beyond the count: not counted
    CProtocolData body = CProtocolData::Wrap(owners.Size(), reinterpret_cast<const uint8_t*>(owners.Str().data()));
    ASSERT_EQ(Unflat_StatueOwners(&body), 0);
    EXPECT_EQ(score->GetOwnCount(), 1);
    // Both statues share one type word: the id tells their slots apart (the list's first goes last).
    EXPECT_EQ(score->FindStatueSlot(0x470001, kNearStatue), 1);
    EXPECT_EQ(score->FindStatueSlot(0x470001, kFarStatue), 0);
    EXPECT_EQ(score->FindStatueSlot(0x470001, 0), CUIAreaOccupyGuildWarScore::kSlotCount);
    EXPECT_EQ(score->FindStatueSlot(0x470002, kNearStatue), CUIAreaOccupyGuildWarScore::kSlotCount);

    kit::LeBytes attack;
    attack.I32(1).I32(kFarStatue).I32(0).U8(20);
    CProtocolData hit = CProtocolData::Wrap(attack.Size(), reinterpret_cast<const uint8_t*>(attack.Str().data()));
    ASSERT_EQ(Unflat_StatueAttack(&hit), 0);
    EXPECT_FLOAT_EQ(score->GetBlink(0), 20.0f);
    score->Update(5.0f);
    EXPECT_FLOAT_EQ(score->GetBlink(0), 15.0f);
    // A statue not in the slots blinks nothing; a new owners notice clears the blinking.
    attack.At(4).I32(12345);
    CProtocolData unknown = CProtocolData::Wrap(attack.Size(), reinterpret_cast<const uint8_t*>(attack.Str().data()));
    ASSERT_EQ(Unflat_StatueAttack(&unknown), 0);
    EXPECT_FLOAT_EQ(score->GetBlink(1), 0.0f);
    CProtocolData again = CProtocolData::Wrap(owners.Size(), reinterpret_cast<const uint8_t*>(owners.Str().data()));
    ASSERT_EQ(Unflat_StatueOwners(&again), 0);
    EXPECT_FLOAT_EQ(score->GetBlink(0), 0.0f);
}

// The war map lists the area's statues as flags, marks each with the picture of its owner and keeps
// the value the own guild recorded, also after another guild took the flag.
TEST_F(MiniMapWar, TheWarMapMarksItsFlagsByOwnerAndKeepsTheOwnGuildsValues) {
    auto* score = new CUIAreaOccupyGuildWarScore(&ui, 0, 0, 256, 154);
    ui.AddWindow(score);
    score->FillStatueSlots();
    war->RebuildFlags();
    ASSERT_EQ(war->GetFlags().size(), 2u);
    EXPECT_EQ(war->GetFlags()[0].mark, nullptr);
    const int own = war->GetFlagTemplate(CUIWorldMap_GuildWar::kOwnFlag)->GetImageId();
    const int other = war->GetFlagTemplate(CUIWorldMap_GuildWar::kOtherFlag)->GetImageId();
    const int none = war->GetFlagTemplate(CUIWorldMap_GuildWar::kNoOwnerFlag)->GetImageId();
    auto markOf = [&](int32_t id) {
        for (const auto& flag : war->GetFlags())
            if (int32_t(flag.statue.id) == id) return flag.mark ? flag.mark->GetImageId() : -1;
        return -2;
    };
    kit::LeBytes owner;
    owner.I32(kNearStatue).I32(42).I32(int32_t(kOwnGuild));
    CProtocolData taken = CProtocolData::Wrap(owner.Size(), reinterpret_cast<const uint8_t*>(owner.Str().data()));
    ASSERT_EQ(Unflat_StatueOwner(&taken), 0);
    EXPECT_EQ(markOf(kNearStatue), own);
    int value = 0;
    ASSERT_TRUE(war->GetFlagValue(kNearStatue, value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(score->GetOwnCount(), 1);
    // Another guild takes it: its mark changes, the recorded value stays.
    war->SetFlagOwner(kNearStatue, 7, int(kRivalGuild));
    EXPECT_EQ(markOf(kNearStatue), other);
    ASSERT_TRUE(war->GetFlagValue(kNearStatue, value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(score->GetOwnCount(), 0);
    // A refused owners notice changes nothing; one with no entries only rebuilds the list.
    const int entries[3][3] = {{kFarStatue, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    war->SetFlagOwners(1, 1, entries);
    EXPECT_EQ(markOf(kFarStatue), -1);
    war->SetFlagOwners(0, 0, entries);
    EXPECT_EQ(markOf(kFarStatue), -1);
    war->SetFlagOwners(0, 1, entries);
    EXPECT_EQ(markOf(kFarStatue), none);
    EXPECT_EQ(markOf(kNearStatue), other);
    // Outside the war area the list empties.
    player.position = Vector3(CellX(40), 0, kit::CellCentre(0, 40));
    war->RebuildFlags();
    EXPECT_TRUE(war->GetFlags().empty());
}

TEST_F(MiniMapWar, StatueLabelsNameTheHoldingGuildOrAskForIt) {
    Frame();
    MiniMapStatueInfoStruct* statue = Statue(kNearStatue);
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(map->StatueLabel(*statue), "<Guardian - 15 pt>");
    guilds.GetOrCreateGuild(int32_t(kRivalGuild))->name = "Rivals";
    statue->SetOwnerGuild(int(kRivalGuild));
    EXPECT_EQ(map->StatueLabel(*statue), "<Rivals - 15 pt>");
    // While the war is fought a stranger's name is not shown.
    player.occupationWarPhase = 4;
    EXPECT_EQ(map->StatueLabel(*statue), "< 15 pt>");
    player.occupationWarPhase = 0;
    // An unknown guild is asked of the server; without a connection the label says the request failed.
    statue->SetOwnerGuild(int(kAlliedGuild));
    EXPECT_EQ(map->StatueLabel(*statue), "<" + std::string(hud::GameText(400029)) + " - 15 pt>");
}

TEST_F(MiniMapWar, OwnAndAlliedGuildMembersAreMarkedUnlessHidden) {
    kit::EntityWorld world;
    auto add = [&](uint32_t id, uint32_t guild, uint32_t condition, int cell) {
        auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 1, id).At(CellX(cell), 0, CellZ()).Insert(world.Scene()));
        other->SetGuildId(guild);
        other->conditionWord = condition;
        other->name = "p" + std::to_string(id);
        return other;
    };
    add(1, kOwnGuild, 0, 11);
    add(2, kAlliedGuild, 0, 12);
    add(3, kRivalGuild, 0, 11);
    add(4, kOwnGuild, 0x40, 11);  // hidden
    Frame();
    ASSERT_EQ(map->GetAllyMarkerCount(), 2u);
    // Outside the war area the list empties.
    player.position = Vector3(CellX(40), 0, kit::CellCentre(0, 40));
    Frame();
    EXPECT_EQ(map->GetAllyMarkerCount(), 0u);
}

TEST_F(MiniMapWar, GuildTargetPointsFromFiveHundredUnitsOnAndSeesItsHeading) {
    Frame();
    GuildTargetNotice notice;
    notice.area = 1;
    notice.guildId = int32_t(kOwnGuild);
    notice.position = Vector3(player.position.x + 499.0f, 0, player.position.z);
    map->SetGuildTarget(&notice);
    EXPECT_FALSE(map->IsGuildTargetActive());  // reached already
    notice.position.x = player.position.x + 500.0f;
    map->SetGuildTarget(&notice);
    ASSERT_TRUE(map->IsGuildTargetActive());
    EXPECT_NEAR(map->GetGuildTargetAngle(), std::numbers::pi / 2, 1e-5);  // due east
    EXPECT_NEAR(map->GetGuildTargetDir().x, 1.0f, 1e-6);
    // Another guild's target or another area changes nothing shown.
    GuildTargetNotice rival = notice;
    rival.guildId = int32_t(kRivalGuild);
    rival.position = Vector3(CellX(40), 0, kit::CellCentre(0, 40));
    map->SetGuildTarget(&rival);
    EXPECT_TRUE(map->IsGuildTargetActive());
    // The own guild's target outside the war area ends it.
    GuildTargetNotice outside = rival;
    outside.guildId = int32_t(kOwnGuild);
    map->SetGuildTarget(&outside);
    EXPECT_FALSE(map->IsGuildTargetActive());

    // The wire form reaches the same place: 0x2226 with the target back in the area, to the north.
    kit::LeBytes bytes;
    bytes.U8(1).I32(int32_t(kOwnGuild)).F32(player.position.x).F32(0).F32(player.position.z + 600.0f);
    CProtocolData body = CProtocolData::Wrap(bytes.Size(), reinterpret_cast<const uint8_t*>(bytes.Str().data()));
    ASSERT_EQ(Unflat_GuildTarget(&body), 0);
    EXPECT_FALSE(map->IsGuildTargetActive());  // (x, z + 600) lies outside the laid-out cells
    EXPECT_TRUE(war->GetGuildPosition(CUIWorldMap_GuildWar::kOwnGuild).shown == false);
    kit::LeBytes east;
    east.U8(1).I32(int32_t(kOwnGuild)).F32(CellX(12)).F32(0).F32(CellZ());
    CProtocolData eastBody = CProtocolData::Wrap(east.Size(), reinterpret_cast<const uint8_t*>(east.Str().data()));
    ASSERT_EQ(Unflat_GuildTarget(&eastBody), 0);
    EXPECT_TRUE(map->IsGuildTargetActive());
    EXPECT_TRUE(war->GetGuildPosition(CUIWorldMap_GuildWar::kOwnGuild).shown);
    const std::string cut = east.Str().substr(0, 16);
    CProtocolData shortBody = CProtocolData::Wrap(int32_t(cut.size()), reinterpret_cast<const uint8_t*>(cut.data()));
    EXPECT_EQ(Unflat_GuildTarget(&shortBody), 1);
}

TEST_F(MiniMapWar, AttackAlertsLiveTwentySecondsAndEndNearTheStatueOrInAnotherArea) {
    kit::ScriptedClock clock;
    Frame();
    AttackAlertNotice alert;
    alert.area = 2;  // not the player's area
    alert.statueId = kFarStatue;
    alert.blink = 20;
    map->OnAttackAlert(&alert);
    EXPECT_TRUE(map->GetAttackAlerts().empty());
    alert.area = 1;
    map->OnAttackAlert(&alert);
    ASSERT_EQ(map->GetAttackAlerts().size(), 1u);
    const CUIMiniMap::AttackAlert& far = map->GetAttackAlerts().at(kFarStatue);
    EXPECT_FLOAT_EQ(far.position.x, CellX(80));
    EXPECT_NEAR(far.angle, std::numbers::pi / 2, 1e-5);
    // A statue id the area does not have goes at the next refresh.
    alert.statueId = 999;
    map->OnAttackAlert(&alert);
    EXPECT_EQ(map->GetAttackAlerts().count(999), 0u);
    // A second notice restarts the twenty seconds.
    alert.statueId = kFarStatue;
    clock.AdvanceMs(15000);
    map->OnAttackAlert(&alert);
    clock.AdvanceMs(15000);
    Frame();
    EXPECT_EQ(map->GetAttackAlerts().size(), 1u);
    clock.AdvanceMs(5000);
    Frame();
    EXPECT_TRUE(map->GetAttackAlerts().empty());
    // Within 500 units of the statue the alert ends.
    alert.statueId = kNearStatue;
    map->OnAttackAlert(&alert);
    EXPECT_EQ(map->GetAttackAlerts().size(), 1u);  // 512 units away
    player.position.x = CellX(11) - 100.0f;
    map->OnAttackAlert(&alert);
    EXPECT_TRUE(map->GetAttackAlerts().empty());
}

// A tutorial made before the player stands in its room (its data came before the player was placed)
// learns the room at its first step: its area tests and its arrow work from there.
TEST_F(MiniMapWar, ATutorialMadeBeforeThePlayerStoodInItsRoomLearnsTheRoomAtItsFirstStep) {
    contents.RegisterContent(158, 1, TAG_0_0_0_0, -1);
    player.position = Vector3(0, 0, 0);
    const int x = int(kit::CellCentre(4, 2)), z = int(kit::CellCentre(1, 2));  // room 191
    const std::string script = "@0\r\nPOS " + std::to_string(x - 500) + " " + std::to_string(z - 500) + " " +
                               std::to_string(x + 500) + " " + std::to_string(z + 500) +
                               "\r\n{\r\nIFPOS 0\r\n[\r\nSWITCH 1 1\r\nDEST 0\r\nNAVI 1\r\n]\r\n}\r\n";
    root.WriteFile("bitmaps/interface4/tutorial/tutorial.rsc", script);
    CTutorialMgr tutorial(root.Path());
    ASSERT_EQ(tutorial.GetScript()->GetAreaIndex(), -1);
    player.position = Vector3(float(x), 0, float(z));
    for (int i = 0; i < 8; ++i) tutorial.Update(0.01f);
    EXPECT_EQ(tutorial.GetScript()->GetAreaIndex(), 0);
    EXPECT_EQ(tutorial.GetScript()->GetSwitch(1), 1) << "the area test";
    EXPECT_FLOAT_EQ(tutorial.GetNavigationTarget().x, float(x));
}

// On the tutorial map the script's navigation steers the mini map's tutorial arrow towards the middle
// of its destination rectangle; a destination the room's list does not have ends the guide.
TEST_F(MiniMapWar, TheTutorialArrowPointsAtTheScriptsDestinationUntilItHasNone) {
    contents.RegisterContent(158, 1, TAG_0_0_0_0, -1);
    player.position = Vector3(kit::CellCentre(4, 2), 0, kit::CellCentre(1, 2));  // room 191
    const int x = int(player.position.x), z = int(player.position.z);
    // Rectangles under marker 0 are the first room's (corners in any order); the destination lies
    // 2000 units east of the player.
    const std::string script = "@0\r\nPOS " + std::to_string(x + 3000) + " " + std::to_string(z + 1000) + " " +
                               std::to_string(x + 1000) + " " + std::to_string(z - 1000) +
                               "\r\n{\r\nALWAYS\r\n[\r\nDEST 0\r\nNAVI 1\r\nSWITCH 3 7\r\n]\r\n}\r\n"
                               "{\r\nIFSWITCH 3 7\r\n[\r\nWAIT 100\r\nDEST 5\r\n]\r\n}\r\n";
    root.WriteFile("bitmaps/interface4/tutorial/tutorial.rsc", script);
    CTutorialMgr tutorial(root.Path());
    ASSERT_EQ(g_pTutorialMgr, &tutorial);
    ASSERT_EQ(tutorial.GetScript()->GetAreaIndex(), 0);
    auto eighthFrame = [&] {
        for (int i = 0; i < 8; ++i) tutorial.Update(0.01f);
    };
    eighthFrame();
    ASSERT_TRUE(tutorial.IsNavigationOn());
    const Vector3 target = tutorial.GetNavigationTarget();
    EXPECT_FLOAT_EQ(target.x, float(x + 2000));
    EXPECT_FLOAT_EQ(target.y, 6000.0f);
    EXPECT_FLOAT_EQ(target.z, float(z));
    Frame();
    EXPECT_NEAR(map->GetTutorialAngle(), std::numbers::pi / 2, 1e-5);  // due east
    EXPECT_NEAR(map->GetTutorialDir().x, 1.0f, 1e-6);
    // "WAIT 100" counts 12 ms down by each step's 10 ms: it holds the block for two steps in all.
    eighthFrame();
    EXPECT_EQ(tutorial.GetScript()->GetDestination(), 0);
    eighthFrame();
    EXPECT_EQ(tutorial.GetScript()->GetDestination(), 5);
    Frame();
    EXPECT_FALSE(tutorial.IsNavigationOn());
}

TEST_F(MiniMapWar, WorldMapButtonOpensTheMapOfThePlace) {
    contents.RegisterContent(106, 1, TAG_0_0_0_0, -1);
    struct Case {
        int tx, tz, cx, cz;
        int window;
    } cases[] = {
        {4, 0, 10, 10, CUIMiniMap::kWarMapWindow},
        {4, 1, 2, 2, CUIMiniMap::kTutorialMapWindow},
        {4, 1, 3, 3, CUIMiniMap::kSecondTutorialMapWindow},
        {4, 1, 5, 5, CUIMiniMap::kWorldMapWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        player.position = Vector3(kit::CellCentre(c.tx, c.cx), 0, kit::CellCentre(c.tz, c.cz));
        EXPECT_TRUE(Click(CUIMiniMap::kWorldMapButton));
        EXPECT_TRUE(ui.IsWindowOpen(c.window));
        EXPECT_TRUE(Click(CUIMiniMap::kWorldMapButton));
        EXPECT_FALSE(ui.IsWindowOpen(c.window));
    }
}

TEST_F(MiniMapWar, GameTimeIsTheServersAndTheTipShowsBothClocks) {
    CTextMgr texts((root.Path() + "\\data").c_str());
    texts.AddTextRecord(2006106, "{0}:{1}", "", "", 0.0f);
    // Before the server's time came the line shows none (the clock counts from nothing).
    g_ServerTime.Clear();
    map->Show();
    EXPECT_EQ(map->GetGameTimeText(), "");
    // The server's clock at 23:45 while this computer's may say anything else.
    g_ServerTime.Sync(ServerTimeRecord{0, 45, 23, 14, 11, 126, 0, 0, 0}, 0);
    map->Show();
    EXPECT_EQ(map->GetGameTimeText(), "23:45");
    g_ServerTime.Clear();
}

TEST_F(MiniMapWar, CharactersWithAQuestGetTheQuestMarkerInTheSameFrame) {
    const float x = CellX(12) - 4 * 262144.0f, z = CellZ();
    root.WriteFile("world/4-0/4-0.npc", kit::NpcFileBytes({{0x50002, 3, x, 0, z}, {0x50003, 4, x, 0, z}}, 1.0f));
    CNpcInfoManager placements;
    placements.LoadAll(true, root.Path(), 0);
    Frame();
    Frame();  // the view follows the player from the first frame on
    ASSERT_EQ(map->GetNpcMarkers().size(), 1u);  // the hidden one is not listed
    EXPECT_EQ(map->GetCurrentMapIndex(), 7);
    const auto& marker = map->GetNpcMarkers()[0];
    ASSERT_NE(marker.control, nullptr);
    EXPECT_FALSE(marker.hasQuest);
    const CUIControlBase* box = map->GetControl(CUIMiniMap::kRenderBox);
    EXPECT_TRUE(marker.control->IsVisible());
    EXPECT_EQ(marker.control->GetX() + marker.control->GetWidth() / 2, box->GetX() + 66);
    auto childImage = [](const CUIControlBase* control) {
        auto* image = dynamic_cast<const CUIControlImage*>(control->GetChild(0));
        return image ? image->GetImageId() : -1;
    };
    const int quest = childImage(map->GetControl(CUIMiniMap::kQuestNpcButton));
    ASSERT_NE(quest, childImage(map->GetControl(CUIMiniMap::kNpcButton)));
    EXPECT_NE(childImage(marker.control), quest);

    kit::QuestFile file;
    kit::QuestRecord offered;
    offered.questId = 11;
    offered.npcId = 0x50002;
    file.records.push_back(offered);
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    Frame();
    ASSERT_EQ(map->GetNpcMarkers().size(), 1u);
    EXPECT_TRUE(map->GetNpcMarkers()[0].hasQuest);
    EXPECT_EQ(childImage(map->GetNpcMarkers()[0].control), quest);

    // A right click takes the marker under the cursor (and starts the walk there); elsewhere it is not taken.
    const CUIControlBase* control = map->GetNpcMarkers()[0].control;
    cursor.MoveTo(control->GetX() + 1, control->GetY() + 1);
    EXPECT_TRUE(map->OnRButtonUp());
    cursor.MoveTo(box->GetX() + 10, box->GetY() + 10);
    EXPECT_FALSE(map->OnRButtonUp());
}

TEST_F(MiniMapWar, PartyImagesSkipTheLocalPlayerAndKeepTheirOrder) {
    kit::EntityWorld world;
    for (uint32_t id : {21u, 22u, 23u}) {
        const int cell = id == 22 ? 80 : 9 + int(id - 21);  // 22 stands outside the circle
        kit::EntityBuilder(3, 1, id).At(CellX(cell), 0, CellZ()).Insert(world.Scene());
    }
    CPartyMgr* party = player.GetParty();
    ASSERT_NE(party, nullptr);
    kit::JoinParty(*party, player.key.id, player.key.type);
    for (uint32_t id : {21u, 22u, 23u}) kit::JoinParty(*party, id, 3u << 16 | 1);
    Frame();
    Frame();  // the view follows the player from the first frame on
    const CUIControlBase* box = map->GetControl(CUIMiniMap::kRenderBox);
    const CUIControlBase* first = map->GetControl(CUIMiniMap::kFirstPartyImage);
    ASSERT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetX() + first->GetWidth() / 2, box->GetX() + 63);  // member 21, one cell west
    EXPECT_FALSE(map->GetControl(CUIMiniMap::kFirstPartyImage + 1)->IsVisible());  // member 22, too far
    const CUIControlBase* third = map->GetControl(CUIMiniMap::kFirstPartyImage + 2);
    ASSERT_TRUE(third->IsVisible());
    EXPECT_EQ(third->GetX() + third->GetWidth() / 2, box->GetX() + 65);  // member 23
    EXPECT_FALSE(map->GetControl(CUIMiniMap::kFirstPartyImage + 3)->IsVisible());

    // A member out of sight is shown where the party's position notice last put it.
    kit::JoinParty(*party, 24u, 3u << 16 | 1);
    const float seen[3] = {CellX(10), 0.0f, CellZ()};
    party->UpdateMemberPosition(party->partyId.id, 24u, seen);
    Frame();
    const CUIControlBase* fourth = map->GetControl(CUIMiniMap::kFirstPartyImage + 3);
    ASSERT_TRUE(fourth->IsVisible());
    EXPECT_EQ(fourth->GetX() + fourth->GetWidth() / 2, box->GetX() + 64);
}

}  // namespace
