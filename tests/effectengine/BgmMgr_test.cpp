// The music manager's tick over the sample world's region grid as the tools lay it out.
#include "effectengine/BgmMgr.h"
#include "app/ContentsManager.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"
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

}  // namespace
