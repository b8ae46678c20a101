/*
 * Feeds hand-built answer bodies straight to the network handlers and checks what each leaves
 * behind: the return value, the recorded bug reports and the changed globals or player position.
 * The handlers work on process-wide state, so a test puts that state in place before its call and
 * resets what later tests could trip over. The last two tests use a fixture instead and take a
 * character's set file through writing, reading its time and a refused overwrite.
 */
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/ProtocolRegistration.h"
#include "Network/ProtocolData.h"
#include "Sheet3/LoadingSheet.h"
#include "app/state/LoginSteps.h"
#include "support/BugReportRecorder.h"
#include "support/EntityKit.h"
#include "support/EngineReports.h"
#include "support/MapLoginBodies.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "app/state/ClientLoginInfo.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <vector>

namespace {

int Call(UnflatFunc handler, const std::vector<uint8_t>& body) { return kit::CallUnflat(handler, body); }

TEST(AliveCallAnswer, CountsDownAndReportsAWrongSize) {
    kit::BugReportRecorder reports;
    AliveCallCounter = 2;
    EXPECT_EQ(Call(Unflat_AliveCall, {0, 0, 0, 0, 8, 0, 0, 0}), 0);
    EXPECT_EQ(AliveCallCounter, 1);
    EXPECT_TRUE(reports.Reports().empty());
    // The last four bytes give a size in little-endian order, here 9 for a body of 8 bytes. The
    // mismatch is only reported: the handler still returns 0.
    EXPECT_EQ(Call(Unflat_AliveCall, {0, 0, 0, 0, 9, 0, 0, 0}), 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 33);
    EXPECT_EQ(reports.Reports()[0].subject, "recv RCM_MAP_ALIVE_CALL");
    EXPECT_EQ(reports.Reports()[0].body, "Packet Size (8 : 9)  FlagCount 0 ");
    AliveCallCounter = 0;
}

// Without the loading sheet a step answer cannot be applied: reported, and the client stops.
TEST(MapLoginAnswers, WithoutTheLoadingSheetTheLoginStops) {
    kit::BugReportRecorder reports;
    kit::EngineReportRecorder engine;
    ASSERT_EQ(CLoadingSheet::Find(), nullptr);
    // Cleared first, so that the true value checked below can only come from the handler.
    ApplicationStopFlag = false;
    const kit::MapLoginScene scene;
    EXPECT_EQ(Call(Unflat_GetGuild, kit::MapLoginAnswer(0xD109, scene)), 1);
    EXPECT_TRUE(ApplicationStopFlag);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "recv RCM_MAP_GETGUILD");
    EXPECT_EQ(reports.Reports()[0].body, "loading sheet must valid!");
    // The character answer runs the map-login answer first, whose subject it reports.
    EXPECT_EQ(Call(Unflat_GetCharacter, kit::MapLoginAnswer(0xD101, scene)), 1);
    EXPECT_EQ(reports.Reports()[1].subject, "error RCM_MAP_LOGIN");
    ApplicationStopFlag = false;
}

// A warp answer moves the local player unless its place lies outside the world or is no number at
// all: such a place is refused with a report and the player stays where it was.
TEST(WarpAnswer, PlacesOutsideTheWorldAreRefusedWithAReport) {
    CProtocolDataPool pool(8, 4);
    CDisposer core(0, 20000);
    RegisterAllProtocols(core);
    // The handler is taken from the registered protocols rather than called by name, so the test
    // also fails if the registration is lost.
    const CProtocol* kind = core.FindProtocol(RCM_MAP_WARP);
    ASSERT_TRUE(kind && kind->unpack);
    kit::EntityWorld world;
    g_pSceneGraph = &world.Scene();
    auto* player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(1000, 0, 2000).Insert(world.Scene()));
    ASSERT_NE(player, nullptr);
    g_pPlayerEntity = player;
    // The body is packed: two single bytes and three 4-byte floats make 14 bytes, with x starting
    // at offset 2.
    auto answer = [](float x, float y, float z) {  // u8 code (1: moved), u8, position
        const std::string bytes = kit::LeBytes(14).At(0).U8(1).U8(0).F32(x).F32(y).F32(z).Str();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    // NaN compares false with every number, so a range check of the form "below the minimum or
    // above the maximum" would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y, z;
        const char* report;
    } refused[] = {
        {1e30f, 0.0f, 1e30f, "Bad position in 0x8002: (1e+30, 0, 1e+30)"},
        {nan, 0.0f, 2000.0f, "Bad position in 0x8002: (nan, 0, 2000)"},
        {2000.0f, inf, 2000.0f, "Bad position in 0x8002: (2000, inf, 2000)"},
        {2000.0f, 0.0f, -inf, "Bad position in 0x8002: (2000, 0, -inf)"},
        {-5.0f, 0.0f, 2000.0f, "Bad position in 0x8002: (-5, 0, 2000)"},
        {2000.0f, 0.0f, 16.0f * 262144.0f, "Bad position in 0x8002: (2000, 0, 4.1943e+06)"},
    };
    kit::BugReportRecorder reports;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.report);
        // The recorder keeps the reports of earlier rounds, so each round counts from here and
        // demands exactly one more.
        const size_t before = reports.Reports().size();
        // A refused place still returns 0, unlike the login answers above, which return 1 when
        // they stop the client.
        EXPECT_EQ(Call(kind->unpack, answer(c.x, c.y, c.z)), 0);
        ASSERT_EQ(reports.Reports().size(), before + 1);
        EXPECT_EQ(reports.Reports().back().subject, "Position Error");
        EXPECT_EQ(reports.Reports().back().body, c.report);
        EXPECT_EQ(player->position.x, 1000.0f);
        EXPECT_EQ(player->position.z, 2000.0f);
    }
    // A place inside the world moves the player, without a report.
    const size_t before = reports.Reports().size();
    EXPECT_EQ(Call(kind->unpack, answer(5000.0f, 10.0f, 6000.0f)), 0);
    EXPECT_EQ(reports.Reports().size(), before);
    EXPECT_EQ(player->position.x, 5000.0f);
    EXPECT_EQ(player->position.z, 6000.0f);
    // Both globals point into the local world, so they are cleared before it is destroyed at the
    // end of the test.
    g_pPlayerEntity = nullptr;
    g_pSceneGraph = nullptr;
}

// The set file of server 4's character 37 lies in the user's data folder, its name keeping the two
// numbers apart.
class SetFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ClientLoginInfo.ChosenServer.serverNo = 4;
        ChosenCharacterId = 37;
        // With UTC a conversion through local time adds no offset, so the file time can be
        // compared as a plain number. tzset makes the C library take up the new setting.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override { ClientLoginInfo = CClientLoginInfo{}; }
    kit::TempDataRoot root;
};

TEST_F(SetFileOnDisk, TheTimeToldIsZeroTheStoredTimeOrTheFileTime) {
    const std::string path = SetFilePath();
    EXPECT_EQ(path, plat::UserDataDir() + "/4_37.set");
    // Starts at 1 so that the 0 expected below proves the call wrote it: a missing file counts as
    // success with time 0.
    uint64_t time = 1;
    ASSERT_TRUE(ReadSetFileTime(path, time));
    EXPECT_EQ(time, 0u);  // no file

    // From version 1.97 on, the file keeps its own time after the version.
    std::string file = kit::LeBytes().F32(1.97f).U64(0x0000000123456789ull).U32(7).Str();
    ASSERT_TRUE(WriteSetFileCopy(path, reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(ReadSetFileTime(path, time));
    EXPECT_EQ(time, 0x0000000123456789ull);

    // An older file tells its last-write time.
    file = kit::LeBytes().F32(1.5f).U64(99).Str();
    ASSERT_TRUE(WriteSetFileCopy(path, reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    // Set after the write, which would otherwise stamp the file with the current time. The result
    // must be 1700000000 and not the 99 stored behind the old version number.
    const struct utimbuf when {1700000000, 1700000000};
    ASSERT_EQ(utime(path.c_str(), &when), 0);
    ASSERT_TRUE(ReadSetFileTime(path, time));
    EXPECT_EQ(time, 1700000000u);
}

TEST_F(SetFileOnDisk, AServerCopyTooLargeLeavesTheFileAsItWas) {
    const std::string path = SetFilePath();
    const std::string file = kit::LeBytes().F32(1.97f).U64(5).Str();
    ASSERT_TRUE(WriteSetFileCopy(path, reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    // One byte over the limit, the smallest size that must be refused.
    const std::vector<uint8_t> big(kSetFileCopyMax + 1, 7);
    EXPECT_FALSE(WriteSetFileCopy(path, big.data(), big.size()));
    uint64_t time = 0;
    ASSERT_TRUE(ReadSetFileTime(path, time));
    EXPECT_EQ(time, 5u);
    // A refused copy must leave no partial file beside the real one either.
    EXPECT_FALSE(plat::FileExists(path + ".new"));
}

}  // namespace
