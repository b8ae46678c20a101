// The music manager's tick over the sample world's region grid as the tools lay it out.
#include "effectengine/BgmMgr.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorStreamSound.h"
#include "app/state/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/SoundFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/TableSchemas.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

namespace {

constexpr float kMeadowX = 296056, kMeadowZ = 285486;  // region 1, no room
constexpr float kTownX = 262144 + 45 * 512 + 256;       // region 1, room 1

TEST(BgmMgr, RegionAndRoomChangesScheduleTheSlotsOnTheSecondTick) {
    kit::TempDataRoot game;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(game, why)) << why;
    ASSERT_NE(CreateRegionMgr((game.Path() + "/data").c_str(), (game.Path() + "\\world\\region").c_str()), nullptr);
    struct RegionsGone {
        ~RegionsGone() { DestroyRegionMgr(); }
    } regionsGone;
    CContentsManager contents;
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    CBgmMgr music;
    EXPECT_EQ(music.ZoneList().size(), 22u);
    EXPECT_EQ(music.ZoneList()[21], "zone22.mp3");
    EXPECT_EQ(music.CombatList().size(), 11u);
    EXPECT_EQ(music.PeaceList().size(), 6u);

    // Nothing happens until more than a second has gathered.
    music.SetListenerPosition(kMeadowX, 0, kMeadowZ);
    music.Update(0.5);
    music.Update(0.5);
    EXPECT_EQ(music.GetRegionId(), 0);
    for (int i = 0; i < CBgmMgr::kSlotCount; ++i) EXPECT_FALSE(music.GetSlot(i).pending) << i;
    music.Update(0.1);
    ASSERT_EQ(music.GetRegionId(), 1);
    // The banner waits 3 s and slot 9 2 s, counted down from this tick on; the title and the zone
    // music ran at once.
    struct Expect {
        int slot;
        bool pending;
        float delay;
    } afterRegion[] = {{0, true, 3.0f - 1.1f}, {9, true, 2.0f - 1.1f}, {7, false, CBgmMgr::kIdleDelay}, {3, false, CBgmMgr::kIdleDelay},
                       {2, false, CBgmMgr::kIdleDelay}};
    for (const Expect& e : afterRegion) {
        EXPECT_EQ(music.GetSlot(e.slot).pending, e.pending) << e.slot;
        EXPECT_FLOAT_EQ(music.GetSlot(e.slot).delay, e.delay) << e.slot;
    }
    EXPECT_EQ(music.GetSlot(0).first, 0);
    EXPECT_EQ(music.GetSlot(0).second, 1);
    music.Update(1.5);
    EXPECT_NEAR(music.GetSlot(0).delay, 0.4f, 1e-5);
    EXPECT_NEAR(music.GetSlot(9).delay, -0.6f, 1e-5);

    // Into the town room: the room music waits 5 s; the reverb slot ran at once.
    music.SetListenerPosition(kTownX, 0, kMeadowZ);
    music.Update(1.5);
    ASSERT_EQ(music.GetRoomId(), 1);
    EXPECT_TRUE(music.GetSlot(2).pending);
    EXPECT_NEAR(music.GetSlot(2).delay, 3.5f, 1e-5);
    EXPECT_TRUE(music.GetSlot(10).pending);
    EXPECT_FALSE(music.GetSlot(11).pending);
    EXPECT_FALSE(music.GetSlot(9).pending);
    EXPECT_TRUE(music.GetSlot(0).pending);  // due now: it runs on the next tick
    music.Update(1.5);
    EXPECT_FALSE(music.GetSlot(0).pending);

    music.Reset();
    EXPECT_EQ(music.GetRegionId(), 0);
    for (int i = 0; i < CBgmMgr::kSlotCount; ++i) EXPECT_FALSE(music.GetSlot(i).pending) << i;
    EXPECT_EQ(GetCurrentAmbienceName(), "");
}

// A small world of its own: region 6 without zone music holding rooms 148 and 10, region 5 with zone
// music, region 7, and the occupation-war area; music files for the rooms, the zones and the war start.
using Place = kit::RegionGrid::Place;
const Place kQuiet{2, 2, 10, 10, 0, 6}, kRoom148{2, 2, 12, 10, 148, 6}, kRoom10{2, 2, 14, 10, 10, 6},
    kZoneRoom148{2, 2, 16, 10, 148, 5}, kZone{2, 2, 18, 10, 0, 5}, kOther{2, 2, 20, 10, 0, 7}, kWar{4, 0, 10, 20, 182, 8};

class BgmMusic : public testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 5).Set("KoreanName", "Hills").Set("ZoneChangeMusic", "on");
        regions.Add().Set("ID", 6).Set("KoreanName", "Vale");
        regions.Add().Set("ID", 7).Set("KoreanName", "Lake");
        regions.Add().Set("ID", 8).Set("KoreanName", "Fort");
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        rooms.Add().Set("ID", 148).Set("BGM", "room148.mp3");
        rooms.Add().Set("ID", 10).Set("BGM", "room10.mp3");
        rooms.WriteTo(root, "data/Room.bin");
        kit::SoundFolderBuilder folder(root);
        for (const char* name : {"room148.mp3", "room10.mp3", "guildwar_bgm_start.mp3"}) folder.Music(name);
        for (int i = 1; i <= 22; ++i) folder.Music((i < 10 ? "zone0" : "zone") + std::to_string(i) + ".mp3");
        grid = std::make_unique<kit::RegionGrid>(root, std::vector<Place>{kQuiet, kRoom148, kRoom10, kZoneRoom148, kZone, kOther, kWar});
        rig.Start();
        CurrentBgmName.clear();
        music = std::make_unique<CBgmMgr>();
    }
    void TearDown() override {
        music.reset();
        CurrentBgmName.clear();
    }
    // Stands at the place for n ticks of 1.1 s.
    void StandAt(const Place& p, int ticks = 1) {
        music->SetListenerPosition(kit::RegionGrid::X(p), 0, kit::RegionGrid::Z(p));
        for (int i = 0; i < ticks; ++i) music->Update(1.1);
    }
    // Long enough for a room's music, which waits 5 s.
    void EnterRoom(const Place& p) { StandAt(p, 7); }
    const NuvorStreamSound* Stream(const std::string& name) const { return rig.System()->FindStream(name); }
    bool Playing(const std::string& name) const { return Stream(name) && Stream(name)->IsPlaying(); }

    kit::TempDataRoot root;
    kit::SoundRig rig{root};
    std::unique_ptr<kit::RegionGrid> grid;
    std::unique_ptr<CBgmMgr> music;
};

TEST_F(BgmMusic, OnlyTheTakingOverRoomsFadeTheMusicAndAZoneNeverInterruptsIt) {
    StandAt(kQuiet);  // the first region plays a peace track: no such file, so nothing sounds
    EXPECT_FALSE(Playing(CurrentBgmName));

    EnterRoom(kRoom10);
    ASSERT_TRUE(Playing("room10.mp3"));
    EXPECT_EQ(CurrentBgmName, "room10.mp3");
    EXPECT_EQ(Stream("room10.mp3")->GetFadeState(), NuvorStreamSound::kFadeIn);
    EXPECT_NEAR(Stream("room10.mp3")->GetFadeLength(), 2.2, 1e-6);

    // Room 148 takes over: the old music fades out over 1.8 s, its own fades in over 2.2 s.
    EnterRoom(kRoom148);
    EXPECT_EQ(CurrentBgmName, "room148.mp3");
    EXPECT_EQ(Stream("room10.mp3")->GetFadeState(), NuvorStreamSound::kFadeOut);
    EXPECT_NEAR(Stream("room10.mp3")->GetFadeLength(), 1.8, 1e-6);
    EXPECT_EQ(Stream("room148.mp3")->GetFadeState(), NuvorStreamSound::kFadeIn);
    EXPECT_NEAR(Stream("room148.mp3")->GetFadeLength(), 2.2, 1e-6);

    // Room 10 does not: the music of 148 goes on.
    EnterRoom(kRoom10);
    EXPECT_EQ(CurrentBgmName, "room148.mp3");
    EXPECT_EQ(Stream("room148.mp3")->GetFadeState(), NuvorStreamSound::kFadeIn);

    // A zone region while room music plays starts no zone track.
    EnterRoom(kZoneRoom148);
    EXPECT_EQ(CurrentBgmName, "room148.mp3");
    for (int i = 1; i <= 22; ++i) EXPECT_FALSE(Playing((i < 10 ? "zone0" : "zone") + std::to_string(i) + ".mp3")) << i;
}

TEST_F(BgmMusic, AZoneRegionStartsAZoneTrackWhenNothingPlays) {
    StandAt(kQuiet);
    StandAt(kZone);  // the zone slot runs in the tick of the change
    EXPECT_EQ(CurrentBgmName.rfind("zone", 0), 0u) << CurrentBgmName;
    EXPECT_TRUE(Playing(CurrentBgmName));
}

TEST_F(BgmMusic, TheBannerOfTwoQuickRegionChangesNamesOnlyTheSecond) {
    StandAt(kQuiet);
    StandAt(kZone);
    StandAt(kOther);  // 1.1 s later: the banner slot is overwritten
    EXPECT_TRUE(music->GetSlot(0).pending);
    EXPECT_EQ(music->GetSlot(0).first, 5);
    EXPECT_EQ(music->GetSlot(0).second, 7);
    EXPECT_NEAR(music->GetSlot(0).delay, 3.0f - 1.1f, 1e-5);
}

TEST_F(BgmMusic, SilenceAboveOneHundredSixtySecondsPicksTheNextPeaceTrack) {
    StandAt(kQuiet);
    const std::vector<std::string>& peace = music->PeaceList();
    const auto first = std::find(peace.begin(), peace.end(), CurrentBgmName);
    ASSERT_NE(first, peace.end());
    const std::string next = peace[size_t(first - peace.begin() + 1) % peace.size()];
    for (int i = 0; i < 16; ++i) music->Update(10.0);  // 160 s of silence is not above 160
    EXPECT_EQ(CurrentBgmName, *first);
    music->Update(10.0);
    EXPECT_EQ(CurrentBgmName, next);
    EXPECT_EQ(music->GetSilenceTime(), 0.0f);
}

TEST_F(BgmMusic, LeavingTheWarAreaFadesTheWarStartMusicOverTwoSeconds) {
    StandAt(kWar);
    PlayBgm("guildwar_bgm_start.mp3", 0);
    StandAt(kWar);
    EXPECT_EQ(CurrentBgmName, "guildwar_bgm_start.mp3");
    EXPECT_TRUE(Playing("guildwar_bgm_start.mp3"));
    StandAt(kQuiet);
    EXPECT_EQ(CurrentBgmName, "");
    EXPECT_EQ(Stream("guildwar_bgm_start.mp3")->GetFadeState(), NuvorStreamSound::kFadeOut);
    EXPECT_NEAR(Stream("guildwar_bgm_start.mp3")->GetFadeLength(), 2.0, 1e-6);
}

}  // namespace
