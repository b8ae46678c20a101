// The real client in the game frame against the server double: an attack skill on quick-slot bar
// 0 and the wolf targeted, the slot key sends the use request; the double's cast notices start the
// cast gauge and then the slot's cooldown sweep; a second press within a second sends nothing; the
// pointer over the slot opens the skill's explain box.
#include "Network/NuvorID.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrameBorder = 0xC8B478;   // frame.qtx.ppm's border: the sweep, the gauge, the box
constexpr const char* kServiceLine = "setvariable DeveloperServiceTag KV_4.0.0.0\n";  // content 78: Home
constexpr uint16_t kPowerStrike = 100;  // data/tables/skill.tsv: Type 8, range 300, casting 2 s (the cast gauge counts whole seconds)
constexpr uint32_t kWolfId = 701;

// The road of one use; the cast gauge and the slot's explain box are looked at only when asked.
void SlotKeyRoad(bool castGaugeAndExplain) {
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    road.scene.skills = {kPowerStrike};
    // Out of the sample map piece's safe zone (its attribute grid marks the corner blocks, where
    // the road's default place lies, and refuses attacks there): a block further along x, on the
    // ground's height there.
    road.scene.x = 140000.0f;
    road.scene.y = 4345.0f;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why, kServiceLine)) << why;
    kit::ShownClient& client = road.client;

    // Bar 0 with the skill in its first slot (a skill is type 0x1F0000 + kind, id 0).
    ASSERT_TRUE(road.OpenInterface(why, road.Bar0SetFileAnswer({{0x1F0000u + kPowerStrike, 0, 0, 0}}))) << why;
    const int cellX = road.Bar0X() + 20, cellY = road.Bar0Y() + 4;  // slot 0 of "QuickSlot_Horizontal.ui"
    auto count = [&](int x, int y, int w, int h) {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) ? shot.CountIn(kFrameBorder, 8, x, y, w, h) : -1;
    };
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        return shot.Read(client.x, client.window) && road.Bar0Drawn(shot);
    }, 8000)) << client.Stderr();

    auto pressKey = [&](const char* key) {
        client.x.SendKey(client.window.window, key, true);
        kit::Eventually([] { return false; }, 100);
        client.x.SendKey(client.window.window, key, false);
    };
    // The wolf in range (300 and both radii), targeted with Home.
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::BodyOf(kit::LeBytes()
                                                        .U32(0x40001).U32(kWolfId).F32(s.x + 150).F32(s.y).F32(s.z)
                                                        .F32(0).F32(0).F32(0).I32(500).I32(500).I32(0).I32(0).U16(3).U8(0))));
    ASSERT_TRUE(client.process.WaitForStderr("mon_wolf.qbf", 10000)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    pressKey("Home");
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();

    // Key 1: the use goes out as 20 bytes, the wolf its target.
    road.server.ClearReceived();
    pressKey("1");
    auto uses = [&] {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x1602) bodies.push_back(frame.body);
        return bodies;
    };
    ASSERT_TRUE(kit::Eventually([&] { return !uses().empty(); }, 5000)) << client.Stderr();
    const std::vector<uint8_t> expected = {1, 100, 0, 0xBD, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(uses()[0], expected);
    // A second press within the second sends nothing.
    pressKey("1");
    kit::Eventually([] { return false; }, 500);
    EXPECT_EQ(uses().size(), 1u);

    // The cast notices: the cast starts (the gauge shows), then the skill is active and cools.
    const EntityKey self(s.typeWord, uint32_t(s.characterId));
    auto cast = [&](uint8_t phase) {
        return kit::BodyOf(kit::LeBytes().U32(self.type).U32(self.id).U16(kPowerStrike).U8(phase).Zeros(12).U8(0).U8(1)
                         .U32(0x40001).U32(kWolfId));
    };
    const int bordersBefore = count(0, 0, client.window.width, client.window.height);
    const int cellBefore = count(cellX, cellY, 32, 32);
    ASSERT_TRUE(road.server.SendFrame(0x1603, cast(3)));
    if (castGaugeAndExplain)
        EXPECT_TRUE(kit::Eventually([&] { return count(0, 0, client.window.width, client.window.height) > bordersBefore + 100; },
                                    5000))
            << client.Stderr();
    ASSERT_TRUE(road.server.SendFrame(0x1603, cast(4)));
    int sweep = 0;
    EXPECT_TRUE(kit::Eventually([&] {
        sweep = count(cellX, cellY, 32, 32);
        return sweep > cellBefore + 8;
    }, 5000)) << sweep << " " << cellBefore << client.Stderr();
    // The server ends it: the sweep goes.
    ASSERT_TRUE(road.server.SendFrame(0x1603, cast(1)));
    EXPECT_TRUE(kit::Eventually([&] { return count(cellX, cellY, 32, 32) <= cellBefore; }, 5000)) << client.Stderr();

    // The pointer over the slot opens the explain box beside it.
    if (castGaugeAndExplain) {
        client.x.MovePointer(client.window.window, client.window.width / 2, client.window.height / 2);
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
        const int withoutBox = count(0, 0, client.window.width, client.window.height);
        client.x.MovePointer(client.window.window, cellX + 16, cellY + 16);
        int withBox = 0;
        EXPECT_TRUE(kit::Eventually([&] {
            withBox = count(0, 0, client.window.width, client.window.height);
            return withBox > withoutBox + 40;
        }, 5000)) << withBox << " " << withoutBox << client.Stderr();
    }
    client.process.Kill();
}

TEST(SkillUseClient, TheSlotKeyUsesTheSkillAndItCools) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    SlotKeyRoad(false);
}

TEST(SkillUseClient, TheCastGaugeAndTheSlotExplainShow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    SlotKeyRoad(true);
}

}  // namespace
