// The real client in the game frame while the server double floods it with NPC appearances: the
// client keeps only its limit of them, keeps answering, and once they are all deleted its resident
// memory comes back to where it was before the flood.
#include "EntityManager/AnnouncedEntityLimits.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr uint32_t kFloodMerchant = 0x50003;  // an NPC of the generated data
constexpr uint16_t kFloodNewNpc = 0x1202, kFloodDelEntity = 0x1204, kFloodKeepAlive = 0x1829;
constexpr uint32_t kFloodCount = 100000;
// The second flood, for what each flood leaves: past the limit too, and quicker to send.
constexpr uint32_t kSecondFloodCount = 20000;
// The crowd's frames, counted by the client's own frame counter against the processor time they took
// (the software renderer on the client's thread), so that the machine's load, which slows the clock,
// mostly cancels out. Before the draw budget a crowd frame cost ten times and more a frame without it
// (then some 25 ms of processor time: 4 frames a processor second at most). A share of the frames
// without the crowd made a poor floor: that frame keeps getting cheaper (41-54 frames a processor
// second, then 122 with the still picture's copy back cut to what moved) while the crowd's work is its
// own, so the share fell from 0.43-0.59 to 0.17-0.19 with the budget working. The floor is twice the
// most the crowd kept before the budget; it keeps 20-24 on two cores shared with other suites (an
// older floor of 15 failed at 14.5 there).
constexpr double kFloodMinFramesPerProcessorSecond = 8.0;
// What a flood may leave above the level before it. The software renderer (llvmpipe) kept in its
// context what it took for the crowd's frames: +11 to +14 % with its rasteriser threads, as a
// player's client runs, +6 to +9 % without them, as this test's client runs, until the device renewed
// its context after the deletes: -0.1 to +2.8 % since, either way (21 runs, four at a time).
constexpr long kFloodLeftoverPercent = 10;
constexpr const char* kFloodFrameRateSetting = "setvariable DeveloperFrameRateTrace 1\n";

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
// The client's resident size (VmRSS) or its high-water mark (VmHWM), in kB.
long FloodResidentKb(pid_t pid, const std::string& field = "VmRSS:") {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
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

// The resident size once it settles: a second without a change of more than half a percent (at most
// `ms` of waiting; the deleter destroys the entities in batches and trims the heap after them).
long FloodSettledKb(pid_t pid, int ms) {
    long last = FloodResidentKb(pid);
    auto since = std::chrono::steady_clock::now();
    kit::Eventually(
        [&] {
            const long now = FloodResidentKb(pid);
            if (std::labs(now - last) * 200 > last) {
                last = now;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= std::chrono::seconds(1);
        },
        ms);
    return FloodResidentKb(pid);
}

// The client's processor time in milliseconds (user and system, every thread), 0 when unreadable.
double FloodProcessorMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return 0.0;
    // After the command's closing parenthesis: state is field 3, utime 14 and stime 15.
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The frames a second the client would draw on a processor of its own: its frames over the next
// `seconds` traced seconds divided by the processor time it took for them. On a machine where other
// programs take the processors (CI's two cores run eight suites at once) the frames a second by the
// clock tell the machine's load; this tells what each frame costs the client.
double FloodFramesPerProcessorSecond(kit::ShownClient& client, size_t seconds) {
    const pid_t pid = client.process.Pid();
    // From one traced second's end to another's, so the processor time spans the counted frames.
    if (kit::TracedFrameRate(client, 1) <= 0.0) return 0.0;
    const double before = FloodProcessorMs(pid);
    const double perSecond = kit::TracedFrameRate(client, seconds);
    const double used = FloodProcessorMs(pid) - before;
    if (perSecond <= 0.0 || used <= 0.0) return 0.0;
    return perSecond * double(seconds) * 1000.0 / used;
}

// The draw budget brings a crowd's frames down to the floor over some 14 slow frames: the traced
// seconds are waited out until that many frames and a few more were drawn, however slowly the
// machine lets the client draw them (a starved one draws 2-4 a second).
constexpr double kFloodBudgetSettleFrames = 20.0;
constexpr int kFloodSettleMaxSeconds = 40;

bool FloodLetFramesPass(kit::ShownClient& client, double frames) {
    double drawn = 0.0;
    for (int second = 0; second < kFloodSettleMaxSeconds && drawn < frames; ++second)
        drawn += kit::TracedFrameRate(client, 1);
    return drawn >= frames;
}

}  // namespace

// Two floods of the same crowd: each must give back what it took, within 10 % of the level before it.
// A per-entity leftover grows with each flood and fails the second.
TEST(EntityFloodRoadClient, FloodsOfNpcsAreCappedFramesRunAndEachFloodsMemoryComesBackAfterTheDeletes) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    std::string why;
    // The renderer draws on the client's own thread, as the test command has it, so that the
    // processor time per frame is the frame's and not the hand-over between threads.
    road.client.env.push_back({"LP_NUM_THREADS", "0"});
    ASSERT_TRUE(road.EnterGameFrame(root, why, kFloodFrameRateSetting)) << why;
    kit::ShownClient& client = road.client;
    const auto& s = road.scene;
    const pid_t pid = client.process.Pid();
    const std::string refusal =
        "announced npcs over the limit of " + std::to_string(AnnouncedLimits::kNpcLimit);

    // The town's one merchant first, as any town has: the first figure drawn makes the shadow
    // map's targets (some 37 MB on the software renderer), which stay for the next figures and
    // are not the flood's.
    uint32_t keepAlive = 0x10000000;
    const size_t models = client.process.CountInStderr("model: ");
    ASSERT_TRUE(road.server.SendFrame(kFloodNewNpc, FloodNpcAppear(999, s.x + 30.0f, s.y, s.z + 30.0f)));
    EXPECT_TRUE(kit::Eventually([&] { return client.process.CountInStderr("model: ") > models; }, 20000))
        << "the merchant's model did not load";
    const long start = FloodSettledKb(pid, 5000);
    const double alone = FloodFramesPerProcessorSecond(client, 3);
    std::printf("flood: %.1f frames a processor second before\n", alone);
    std::fflush(stdout);
    ASSERT_GT(alone, 0.0) << "no frames before the flood";
    const auto flood = [&](uint32_t first, uint32_t count, long& peak) {
        for (uint32_t i = 0; i < count; ++i) {
            const float dx = float(int(i % 100) - 50) * 20.0f, dz = float(int(i / 100 % 100) - 50) * 20.0f;
            ASSERT_TRUE(road.server.SendFrame(kFloodNewNpc, FloodNpcAppear(first + i, s.x + dx, s.y, s.z + dz)));
        }
        // Refused at the limit.
        ASSERT_TRUE(client.process.WaitForStderr(refusal, 20000)) << client.Stderr().substr(0, 4000);
        ASSERT_TRUE(FloodEchoesKeepAlive(road, ++keepAlive, 20000)) << "frames stopped after the flood";
        // The crowd's frames, once the draw budget has settled (before the budget they were 0.4-1.9
        // a second).
        ASSERT_TRUE(FloodLetFramesPass(client, kFloodBudgetSettleFrames)) << "the frames stopped with the crowd";
        const double frames = FloodFramesPerProcessorSecond(client, 3);
        std::printf("flood: %u appearances, %.1f frames a processor second with the crowd (%.2f of those before), %ld kB\n",
                    count, frames, frames / alone, FloodResidentKb(pid));
        std::fflush(stdout);
        EXPECT_GE(frames, kFloodMinFramesPerProcessorSecond) << "the crowd took the frames";
        for (uint32_t i = 0; i < count; ++i) ASSERT_TRUE(road.server.SendFrame(kFloodDelEntity, FloodDelete(first + i)));
        ASSERT_TRUE(FloodEchoesKeepAlive(road, ++keepAlive, 20000)) << "frames stopped after the deletes";
        // The high-water mark: the crowd's drawing goes on growing after any one sample.
        peak = FloodResidentKb(pid, "VmHWM:");
    };

    long firstPeak = 0;
    ASSERT_NO_FATAL_FAILURE(flood(1000, kFloodCount, firstPeak));
    // The deleter destroys them 3 s after their release and trims the heap. Until then the level
    // stands still at the crowd's, so the settled level is taken once the crowd's memory has started
    // to come back (halfway down from the peak), not at the first quiet second.
    long before = 0;
    EXPECT_TRUE(kit::Eventually(
        [&] {
            before = FloodResidentKb(pid);
            return before > 0 && before < start + (firstPeak - start) / 2;
        },
        30000))
        << "the first crowd's memory did not come back: " << start << " kB before it, " << firstPeak
        << " kB with it, " << before << " kB after its deletes";
    before = FloodSettledKb(pid, 5000);
    std::printf("flood: %ld kB before the first flood, %ld kB at its peak, %ld kB settled after its deletes (%+.1f %%)\n",
                start, firstPeak, before, (before - start) * 100.0 / double(start));
    std::fflush(stdout);
    EXPECT_LE(before, start + start * kFloodLeftoverPercent / 100)
        << "the first flood left more than " << kFloodLeftoverPercent << " % of the level before it";

    long peak = 0;
    ASSERT_NO_FATAL_FAILURE(flood(1000 + kFloodCount, kSecondFloodCount, peak));
    // One report a run, however many floods.
    EXPECT_EQ(client.process.CountInStderr(refusal), 1u);
    long after = 0;
    EXPECT_TRUE(kit::Eventually(
        [&] {
            after = FloodResidentKb(pid);
            return after > 0 && after <= before + before * kFloodLeftoverPercent / 100;
        },
        30000))
        << "resident " << before << " kB before the second flood, " << peak << " kB with it, " << after
        << " kB after the deletes";
    std::printf("flood: the second flood's peak %ld kB, %ld kB settled after its deletes\n", peak,
                FloodSettledKb(pid, 5000));
    std::fflush(stdout);

    client.process.Kill();
}
