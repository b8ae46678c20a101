// The real client in the game frame with a guild at war: a player of the enemy's ally appears, the
// client asks for his guild's relations, and the pointer over him is the attack cursor until the
// warring guild is dissolved.
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kCursorNormal = 0x28D2C8;  // cursor_normal.qtx.solid, image 61954
constexpr uint32_t kCursorAttack = 0xDC2828;  // cursor_attack.qtx.solid, image 61953
constexpr uint32_t kHumanMale = 0x30180, kOtherId = 9001;
constexpr int32_t kOwnGuild = 500, kWarGuild = 600, kWarAlly = 700;

TEST(GuildRoadClient, TheWarringGuildsAllyIsAttackedUntilTheWarEnds) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.characterId = 4242;
    road.scene.guildId = kOwnGuild;
    road.scene.guildName = "Ours";
    road.scene.guildWars = {{kWarGuild, kWarAlly}};  // at war with 600, which is allied to 700
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    kit::ShownClient& client = road.client;

    // The scene before he comes, with the pointer aside.
    client.x.MovePointer(client.window.window, client.window.width / 2 - 100, client.window.height / 4);
    kit::Eventually([] { return false; }, 1500);  // the entry's fade is over
    kit::WindowShot before;
    ASSERT_TRUE(before.Read(client.x, client.window));

    road.server.ClearReceived();
    kit::PlayerAppearBytes other;
    other.type = kHumanMale;
    other.id = kOtherId;
    other.x = road.scene.x + 150.0f;
    other.y = road.scene.y;
    other.z = road.scene.z;
    other.name = "Enemy";
    other.guildId = kWarAlly;
    other.guildName = "Helpers";
    ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
    // His guild's relations are unknown: the client asks for them, once.
    ASSERT_TRUE(road.WaitForRequest(0x1C25, 8000)) << client.Stderr();
    std::vector<std::vector<uint8_t>> asked;
    for (const auto& frame : road.server.Received())
        if (frame.opcode == 0x1C25) asked.push_back(frame.body);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<uint8_t>{0xBC, 0x02, 0x00, 0x00}));  // guild 700

    // Where the screen changed when he came: his body, nearest the middle first.
    kit::WindowShot with;
    kit::Eventually([] { return false; }, 1500);
    ASSERT_TRUE(with.Read(client.x, client.window));
    constexpr int kCell = 8;
    const int columns = with.width / kCell, rows = with.height / kCell;
    std::vector<std::pair<int, int>> cells;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            int changed = 0;
            for (int y = cy * kCell; y < (cy + 1) * kCell; ++y)
                for (int x = cx * kCell; x < (cx + 1) * kCell; ++x)
                    changed += !kit::WindowShot::Near(with.At(x, y), before.At(x, y), 24);
            if (changed == kCell * kCell) cells.emplace_back(0, cy * columns + cx);
        }
    ASSERT_FALSE(cells.empty()) << client.Stderr();
    double mx = 0, my = 0;
    for (const auto& cell : cells) mx += cell.second % columns, my += cell.second / columns;
    mx /= double(cells.size());
    my /= double(cells.size());
    for (auto& cell : cells) {
        const double dx = cell.second % columns - mx, dy = cell.second / columns - my;
        cell.first = int(dx * dx + dy * dy);
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    auto cursorIs = [&](uint32_t colour) {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        if (!client.x.ReadCursorImage(w, h, pixels) || pixels.empty()) return false;
        int matches = 0;
        for (uint32_t p : pixels) matches += p >> 24 == 0xFF && kit::WindowShot::Near(p & 0xFFFFFF, colour, 8);
        return matches == w * h;
    };
    auto pointAt = [&](int index) {
        const int x = (index % columns) * kCell + kCell / 2, y = (index / columns) * kCell + kCell / 2;
        client.x.MovePointer(client.window.window, x - 3, y);
        client.x.MovePointer(client.window.window, x, y);
    };
    int over = -1;
    for (size_t i = 0; i < cells.size() && i < 8 && over < 0; ++i) {
        pointAt(cells[i].second);
        if (kit::Eventually([&] { return cursorIs(kCursorAttack); }, 1500)) over = cells[i].second;
    }
    ASSERT_GE(over, 0) << cells.size() << " cells\n" << client.Stderr();

    // The war's guild is dissolved: the pointer over him is the normal cursor again.
    ASSERT_TRUE(road.server.SendFrame(0x2109, std::vector<uint8_t>{0x58, 0x02, 0x00, 0x00}));  // guild 600
    client.x.MovePointer(client.window.window, client.window.width / 2 - 100, client.window.height / 4);
    EXPECT_TRUE(kit::Eventually([&] { return cursorIs(kCursorNormal); }, 4000));
    pointAt(over);
    kit::Eventually([] { return false; }, 500);
    EXPECT_TRUE(kit::Eventually([&] { return cursorIs(kCursorNormal); }, 3000)) << client.Stderr();
    EXPECT_FALSE(cursorIs(kCursorAttack));
}

}  // namespace
