// The real client in the game frame against the server double: a second player appears, is given a
// weapon while its actor still loads, walks by the double's moves and attacks, and nothing of that
// reaches the report host as a missing animation, a missing actor or an abnormal state.
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The first player template of the generated folder, and the generated sample weapon.
constexpr uint32_t kHumanMale = 0x30180, kOtherId = 9001, kWeaponType = 2001;
constexpr uint16_t kPlayerAppear = 0x1209, kEquipNotice = 0x150C, kMove = 0x1205, kNetCommand = 0x1301;

std::string ReportBodies(const kit::HttpTestServer& reports) {
    std::string all;
    for (const auto& request : reports.Requests()) all += request.body.substr(0, 300) + "\n";
    return all;
}

bool Reported(const kit::HttpTestServer& reports, const std::string& words) {
    std::string encoded = words, plus = words;
    for (size_t at = 0; (at = encoded.find(' ', at)) != std::string::npos;) encoded.replace(at, 1, "%20");
    for (char& c : plus)
        if (c == ' ') c = '+';
    for (const auto& request : reports.Requests())
        for (const std::string& form : {words, encoded, plus})
            if (request.body.find(form) != std::string::npos) return true;
    return false;
}

TEST(PlayerClient, ASecondPlayerTakesItsWeaponOnceLoadedWalksAndAttacksWithoutReports) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer reports;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable BugReportHost " + reports.HostPort() + "\n")) << why;
    kit::ShownClient& client = road.client;

    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherId;
    other.x = road.scene.x + 300.0f;
    other.y = road.scene.y;
    other.z = road.scene.z;
    other.name = "Walker";
    // The appear and, in the same write, the weapon notice: the actor is still loading.
    const std::string equip = kit::LeBytes(19).At(0).U32(kHumanMale).U32(kOtherId).U8(5).U32(kWeaponType).U32(77).Str();
    ASSERT_TRUE(road.server.SendFrame(kPlayerAppear, other.Bytes()));
    ASSERT_TRUE(road.server.SendFrame(kEquipNotice, std::vector<uint8_t>(equip.begin(), equip.end())));
    // Each step and the attack come once the client has run frames with what came before: two input
    // ticks taken after a message, so that the message reached the client's loop ahead of the second.
    auto framesRun = [&] { return kit::LetATickPass(client) && kit::LetATickPass(client); };
    ASSERT_TRUE(framesRun()) << "the client took no key after the appear\n" << client.Stderr();
    // Walks away from the local player in three steps.
    float x = other.x;
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(road.server.SendFrame(
            kMove, kit::MoveBody(kHumanMale, kOtherId, 0x60007, x, other.y, other.z, x + 200.0f, other.y, other.z)));
        x += 200.0f;
        ASSERT_TRUE(framesRun()) << "the client took no key after step " << step << "\n" << client.Stderr();
    }
    // Then it attacks (an attack result with no targets, 368 bytes).
    const std::string attack = kit::LeBytes(368).At(0).U32(kHumanMale).U32(kOtherId).U8(1).U16(0).U8(0).I32(0).U8(0).U8(0).Str();
    ASSERT_TRUE(road.server.SendFrame(kNetCommand, std::vector<uint8_t>(attack.begin(), attack.end())));
    // Proves 40 ticks (two seconds of frames at the most the paced loop runs) after it bring no
    // report and no end.
    ASSERT_TRUE(kit::LetTicksPass(client, 40)) << client.Stderr();
    // Still running its frames.
    int code = 0;
    EXPECT_FALSE(client.process.WaitForExit(10, code)) << client.Stderr();
    for (const char* words : {"ani missing report", "actor null", "Abnormal State!"})
        EXPECT_FALSE(Reported(reports, words)) << words << "\n" << ReportBodies(reports);
    client.process.Kill();
}

// A player of each of the seventeen character types appears beside the local player, is given the
// practice blade and walks: each figure's bundle is read whole (every animation a player plays and
// its skeleton), the blade's mesh goes onto each figure that has a weapon column, and nothing reaches
// the report host.
TEST(PlayerClient, EveryCharacterTypeAppearsWholeTakesTheBladeAndWalks) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    struct Figure {
        uint32_t type;
        const char* bundle;
    };
    // The creation screen's fourteen, and the winged race's three forms (its first has no weapon column).
    static const Figure kFigures[] = {
        {0x30180, "hm_s"},  {0x30104, "hf_s"},  {0x30288, "em_s"},  {0x3020C, "ew_s"},  {0x30490, "hem_s"},
        {0x30414, "hew_s"}, {0x30898, "dm_s"},  {0x3081C, "dw_s"},  {0x310A0, "gm_s"},  {0x31024, "gw_s"},
        {0x320A8, "dem_s"}, {0x3202C, "dew_s"}, {0x34035, "tm_s"},  {0x34036, "tr_s"},  {0x34037, "tn_s"},
        {0x380B8, "dkm_s"}, {0x3803C, "dkw_s"},
    };
    constexpr uint32_t kBlade = 0x2803E9;
    kit::TempDataRoot root;
    kit::HttpTestServer reports;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, "setvariable BugReportHost " + reports.HostPort() + "\n")) << why;
    kit::ShownClient& client = road.client;
    for (size_t i = 0; i < std::size(kFigures); ++i) {
        kit::PlayerAppearBytes other;
        other.type = kFigures[i].type;
        other.id = kOtherId + uint32_t(i);
        other.x = road.scene.x - 800.0f + 100.0f * float(i);
        other.y = road.scene.y;
        other.z = road.scene.z + 500.0f;
        other.name = std::string("Figure") + char('A' + i);
        const std::string equip = kit::LeBytes(19).At(0).U32(other.type).U32(other.id).U8(5).U32(kBlade).U32(700 + uint32_t(i)).Str();
        ASSERT_TRUE(road.server.SendFrame(kPlayerAppear, other.Bytes()));
        ASSERT_TRUE(road.server.SendFrame(kEquipNotice, std::vector<uint8_t>(equip.begin(), equip.end())));
    }
    for (const Figure& f : kFigures) {
        const std::string read = std::string("\\model\\player\\") + f.bundle + ".qbf: ";
        ASSERT_TRUE(client.process.WaitForStderr(read, kit::kHeavyWorkWaitMs)) << f.bundle << " not read\n" << client.Stderr();
        if (f.type == 0x30180 || f.type == 0x30104) continue;  // the humans are made by hand, the rest from figures
        const std::string line = client.process.StderrLineAt(client.process.FindInStderr(read, 0));
        EXPECT_NE(line.find(" 128 animations, 12 bones"), std::string::npos) << line;
    }
    const std::string worn = "equip mesh: slot 5 item 0x2803E9 W_AM_BLADE01.QMF attached";
    ASSERT_TRUE(client.process.WaitUntil([&] { return client.process.CountInStderr(worn) >= std::size(kFigures) - 1; },
                                         kit::kHeavyWorkWaitMs))
        << client.process.CountInStderr(worn) << " blades worn\n" << client.Stderr();
    int code = 0;
    ASSERT_FALSE(client.process.WaitForExit(0, code)) << "the client ended (" << code << ")\n" << client.Stderr();
    // Each walks a step.
    for (size_t i = 0; i < std::size(kFigures); ++i) {
        const float x = road.scene.x - 800.0f + 100.0f * float(i), z = road.scene.z + 500.0f;
        ASSERT_TRUE(road.server.SendFrame(
            kMove, kit::MoveBody(kFigures[i].type, kOtherId + uint32_t(i), 0x60007, x, road.scene.y, z, x, road.scene.y, z + 300.0f)))
            << client.Stderr();
    }
    // A second of their walks' frames at the most the paced loop runs.
    ASSERT_TRUE(kit::LetTicksPass(client, 20)) << client.Stderr();
    for (const char* words : {"ani missing report", "actor null", "Abnormal State!", "setboneindex"})
        EXPECT_FALSE(Reported(reports, words)) << words << "\n" << ReportBodies(reports);
    client.process.Kill();
}

}  // namespace
