// The real client in the game frame against the server double, its player the master of the guild
// of its map-login guild record: a double click (X events) on the bag's guild seal sends the guild
// point request; the double's answer takes the seal's icon out of the bag (read-back pixels); a
// second seal used within the seal's clock sends nothing.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace guild_seal_road {

// The generated guild seal (kind 114, a 60 s clock) and its icon.
constexpr uint32_t kSealType = 0x2C0114, kFirstSeal = 0x81, kSecondSeal = 0x82;
const kit::IconPicture kSealIcon("icon_seal.qtx");
constexpr int kSealCellPitch = 40;

std::vector<uint8_t> SealBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// Some of a seal's drawing shows in the cell whose middle is (x, y): the seal's clock sweeps over
// most of the one left after a use.
bool SealIn(const kit::WindowShot& shot, int x, int y) { return kSealIcon.ShowsIn(shot, x - 16, y - 16, 32, 32, 0.2); }

const kit::GameServerDouble::Frame* SealRequest(kit::GameServerDouble& server, std::vector<kit::GameServerDouble::Frame>& frames,
                                                int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        frames = server.Received();
        for (const auto& frame : frames)
            if (frame.opcode == 0x143A) return &frame;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(GuildSealRoadClient, TheGuildMastersSealSendsItsRequestAndItsAnswerTakesTheIconAway) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    // A guild whose id is the player's own: its master.
    road.scene.guildId = uint32_t(road.scene.characterId);
    road.scene.guildName = "Seal";
    for (uint32_t id : {kFirstSeal, kSecondSeal}) {
        kit::QrItemBytes seal;
        seal.type = kSealType, seal.id = id, seal.inventory = 1, seal.slot = uint8_t(id - kFirstSeal), seal.stack = 1;
        road.scene.items.push_back(seal.Bytes());
    }
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot shot;

    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> seals;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) && (seals = kSealIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 2;
    }, 15000)) << seals.size() << " seals shown\n" << client.Stderr();
    const int firstX = seals[0].first, secondX = firstX + kSealCellPitch, y = seals[0].second;
    ASSERT_NEAR(seals[1].first, secondX, 2);

    ASSERT_TRUE(kit::LetATickPass(client));

    // The first seal, double-clicked once: {type, id, bag, slot}, sent once.
    road.server.ClearReceived();
    std::vector<kit::GameServerDouble::Frame> frames;
    ASSERT_TRUE(client.x.DoubleClick(client.window.window, firstX, y, 1));
    const kit::GameServerDouble::Frame* request = SealRequest(road.server, frames, 15000);
    ASSERT_NE(request, nullptr) << "no guild point request\n" << client.Stderr();
    EXPECT_EQ(request->body, SealBytes(kit::LeBytes().U32(kSealType).U32(kFirstSeal).U8(1).U8(0)));
    int requests = 0;
    for (const auto& frame : road.server.Received()) requests += frame.opcode == 0x143A;
    EXPECT_EQ(requests, 1);

    // The answer (16 bytes: result, type, id, bag, slot, stack, guild points): the seal goes.
    ASSERT_TRUE(road.server.SendFrame(
        0x143A, SealBytes(kit::LeBytes(16).At(0).U8(0).U32(kSealType).U32(kFirstSeal).U8(1).U8(0).U8(1).I32(1200))));
    client.x.MovePointer(client.window.window, 5, 5);
    // A shot taken while the bag is redrawn shows neither seal: wait for one with the bag drawn.
    const bool gone = kit::Eventually([&] {
        return shot.Read(client.x, client.window) && !SealIn(shot, firstX, y) && SealIn(shot, secondX, y);
    }, 30000);
    shot.SaveIfAsked("guild-seal-used");
    ASSERT_TRUE(gone) << client.Stderr();
    EXPECT_TRUE(SealIn(shot, secondX, y)) << "the second seal went too";

    // The second seal within the seal's clock: nothing goes out.
    road.server.ClearReceived();
    client.x.DoubleClick(client.window.window, secondX, y, 1);
    EXPECT_EQ(SealRequest(road.server, frames, 1500), nullptr) << "sent within the clock";
    client.process.Kill();
}

}  // namespace guild_seal_road
