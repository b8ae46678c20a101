// The real client in the game frame against the server double: the map login puts a hunting
// assistant item in the bag; a double click (X events) on it opens window 336 on its notice page;
// confirming it shows the pattern page; start writes the 336-byte settings file into the user's
// folder, equal to the default record with the player's id; a wolf the double places nearby is
// targeted and the player's attack request (0x1307) reaches the double.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace hunting_road {

constexpr uint32_t kAssistantItem = 0x2F1A20, kAssistantId = 0x81;
constexpr uint32_t kWolf = 0x40001, kWolfId = 720;
const kit::IconPicture kAssistantIcon("icon_assistant.qtx");

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Where now differs from before.
Box Changed(const kit::WindowShot& before, const kit::WindowShot& now) {
    Box box{now.width, now.height, -1, -1};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (!kit::WindowShot::Near(now.At(x, y), before.At(x, y), 6)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The default record of the byte table with the owner's id.
std::string DefaultRecord(uint32_t owner) {
    kit::LeBytes b(336);
    b.At(0).U16(1);
    b.At(2).U32(owner);
    b.At(10).I16(30);
    for (size_t i = 0; i < 4; ++i) b.At(114 + 2 * i).I16(50);
    b.At(294).I16(50);
    b.At(300).I16(50);
    return b.Str();
}

std::string FindSettingsFile(const std::string& folder, const std::string& name) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name) {
            std::ifstream in(it->path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return std::string();
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void Click(kit::ShownClient& client, int x, int y) {
    client.x.MovePointer(client.window.window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.x.Click(client.window.window, x, y, 1);
}

TEST(HuntingAssistantRoadClient, TheItemOpensTheAssistantWhichSavesItsSettingsAndAttacksAWolf) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameRoad road;
    road.scene.typeWord = 0x30180;
    // Out of the sample tile's safe zone (its attribute grid's first two x blocks of 128 cells of 512
    // units), where fights are allowed.
    road.scene.x = 140000.0f;
    kit::QrItemBytes item;
    item.type = kAssistantItem, item.id = kAssistantId, item.inventory = 1, item.slot = 0, item.stack = 1;
    road.scene.items.push_back(item.Bytes());
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    kit::WindowShot before, shot;

    // The bag, with the assistant item in its first cell.
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(client.x.SendKey(client.window.window, "i", false));
    std::vector<std::pair<int, int>> icons;
    ASSERT_TRUE(kit::Eventually([&] {
        return shot.Read(client.x, client.window) &&
               !(icons = kAssistantIcon.Find(shot, 0, 0, client.window.width, client.window.height)).empty();
    }, 15000)) << client.Stderr();
    const int itemX = icons[0].first, itemY = icons[0].second;
    client.x.MovePointer(client.window.window, 5, 5);
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(before.Read(client.x, client.window));

    // Used: window 336 opens on its notice (320 x 160).
    client.x.MovePointer(client.window.window, itemX, itemY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.x.DoubleClick(client.window.window, itemX, itemY, 1);
    client.x.MovePointer(client.window.window, 5, 5);
    Box notice;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        notice = Changed(before, shot);
        return notice.Width() >= 300 && notice.Height() >= 150;
    }, 10000)) << notice.Width() << "x" << notice.Height() << "\n" << client.Stderr();
    shot.SaveIfAsked("hunting-notice");
    // The notice's layout: 320 x 160 with OK at (60, 120), 80 x 24; the bag may widen the change.
    const int noticeTop = 200;
    ASSERT_TRUE(before.Read(client.x, client.window));

    // Confirmed without a settings file: the pattern page (360 x 300 from (300, 120)).
    Click(client, 300 + 60 + 40, noticeTop + 120 + 12);
    client.x.MovePointer(client.window.window, 5, 5);
    Box pattern;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        pattern = Changed(before, shot);
        return pattern.top <= 125 && pattern.bottom >= 400;
    }, 10000)) << pattern.top << ".." << pattern.bottom << "\n" << client.Stderr();
    shot.SaveIfAsked("hunting-pattern");

    // A wolf beside the player, then start: the file is written and the wolf attacked.
    const auto& s = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kWolf, kWolfId, s.x + 150, s.y, s.z, 500, 3)));
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    ASSERT_TRUE(kit::LetATickPass(client)) << client.Stderr();
    road.server.ClearReceived();
    Click(client, 300 + 100 + 35, 120 + 268 + 12);
    std::string saved;
    ASSERT_TRUE(kit::Eventually([&] {
        saved = FindSettingsFile(root.UserDataDir(), s.name + ".INI");
        return saved.size() == 336;
    }, 10000)) << saved.size() << "\n" << client.Stderr();
    EXPECT_EQ(saved, DefaultRecord(uint32_t(s.characterId)));

    const kit::GameServerDouble::Frame* attack = nullptr;
    std::vector<kit::GameServerDouble::Frame> frames;
    kit::Eventually([&] {
        frames = road.server.Received();
        for (const auto& f : frames)
            if (f.opcode == 0x1307 && f.body.size() >= 8 && U32At(f.body, 4) == kWolfId) attack = &f;
        return attack != nullptr;
    }, 15000);
    ASSERT_NE(attack, nullptr) << "no attack request on the wolf\n" << client.Stderr();
    client.process.Kill();
}

}  // namespace hunting_road
