// The real client in the game frame while the server double floods it with NPC appearances: the
// client keeps only its limit of them, keeps answering, and once they are all deleted its resident
// memory comes back to where it was before the flood.
#include "EntityManager/AnnouncedEntityLimits.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFloodMerchant = 0x50003;  // an NPC of the generated data
constexpr uint16_t kFloodNewNpc = 0x1202, kFloodDelEntity = 0x1204, kFloodKeepAlive = 0x1829;
constexpr uint32_t kFloodCount = 20000;

std::vector<uint8_t> FloodBytes(const kit::LeBytes& b) {
    const std::string s = b.Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 51-byte NPC appear: key, position, direction, life and mana, level.
std::vector<uint8_t> FloodNpcAppear(uint32_t id, float x, float y, float z) {
    return FloodBytes(kit::LeBytes().U32(kFloodMerchant).U32(id).F32(x).F32(y).F32(z).F32(0).F32(0).F32(0)
                     .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0));
}

std::vector<uint8_t> FloodDelete(uint32_t id) { return FloodBytes(kit::LeBytes().U32(kFloodMerchant).U32(id)); }

// The resident size in kB (VmRSS), 0 when unreadable.
long FloodResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The keep-alive is echoed from the client's frame loop: an echo of this value shows frames still run.
bool FloodEchoesKeepAlive(kit::GameRoad& road, uint32_t value, int ms) {
    if (!road.server.SendFrame(kFloodKeepAlive, FloodBytes(kit::LeBytes().U32(value).U32(0)))) return false;
    const std::vector<uint8_t> expected = FloodBytes(kit::LeBytes().U32(value));
    return kit::Eventually(
        [&] {
            for (const auto& frame : road.server.Received())
                if (frame.opcode == kFloodKeepAlive && frame.body == expected) return true;
            return false;
        },
        ms);
}

}  // namespace

TEST(EntityFloodRoadClient, AFloodOfNpcsIsCappedFramesRunAndTheMemoryComesBackAfterTheDeletes) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    const pid_t pid = client.process.Pid();

    // One merchant first, so its model and tables are loaded before the baseline is taken.
    ASSERT_TRUE(road.server.SendFrame(kFloodNewNpc, FloodNpcAppear(1, s.x + 100, s.y, s.z)));
    ASSERT_TRUE(road.server.SendFrame(kFloodDelEntity, FloodDelete(1)));
    ASSERT_TRUE(FloodEchoesKeepAlive(road, 0x11111111, 15000)) << client.Stderr();
    const long before = FloodResidentKb(pid);
    ASSERT_GT(before, 0);

    for (uint32_t i = 0; i < kFloodCount; ++i) {
        const float dx = float(int(i % 100) - 50) * 20.0f, dz = float(int(i / 100 % 100) - 50) * 20.0f;
        ASSERT_TRUE(road.server.SendFrame(kFloodNewNpc, FloodNpcAppear(1000 + i, s.x + dx, s.y, s.z + dz)));
    }
    // Refused at the limit, once.
    const std::string refusal =
        "announced npcs over the limit of " + std::to_string(AnnouncedLimits::kNpcLimit);
    ASSERT_TRUE(client.process.WaitForStderr(refusal, 20000)) << client.Stderr().substr(0, 4000);
    ASSERT_TRUE(FloodEchoesKeepAlive(road, 0x22222222, 20000)) << "frames stopped after the flood";
    EXPECT_EQ(client.process.CountInStderr(refusal), 1u);
    const long peak = FloodResidentKb(pid);

    for (uint32_t i = 0; i < kFloodCount; ++i) ASSERT_TRUE(road.server.SendFrame(kFloodDelEntity, FloodDelete(1000 + i)));
    ASSERT_TRUE(FloodEchoesKeepAlive(road, 0x33333333, 20000)) << "frames stopped after the deletes";

    // The deleter destroys them 3 s after their release and trims the heap.
    long after = 0;
    EXPECT_TRUE(kit::Eventually(
        [&] {
            after = FloodResidentKb(pid);
            return after > 0 && after <= before + before / 10;
        },
        15000))
        << "resident " << before << " kB before the flood, " << peak << " kB with it, " << after
        << " kB after the deletes";

    client.process.Kill();
}
