// The real client in the game frame against the server double: the PvP button of the character mini
// status opens the honor hub, whose kill page asks for its list (0x1A30 {1}) and the honor record
// (0x1464); the double's six-entry list fills page 1 and the next-page button shows page 2; on the
// killers' page a charge button opens the recall-charge popup whose buy button sends 0x1306.
#include "support/GameRoad.h"
#include "support/HonorBodies.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace honor_road_test {

// "CharacterMiniStatus.ui" at the top left (297 x 84), its "PvP" button at (270, 45), 24 x 12. The
// hub hangs its pages under the mini status's right end.
constexpr int kPvpX = 270 + 12, kPvpY = 45 + 6;
constexpr int kPageX = 297, kPageY = 84;
// The kill pages' frame (picture 0x920) and the recall popup's frame (0x923).
constexpr uint32_t kPageFrame = 0x34285A, kPopupFrame = 0x5A321E;

struct Rect {
    int x, y, w, h;
};

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode,
                                         size_t from = 0) {
    for (size_t i = from; i < frames.size(); ++i)
        if (frames[i].opcode == opcode) return &frames[i];
    return nullptr;
}

class HonorRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    void TearDown() override { road.client.process.Kill(); }

    // Moves onto a point, waits, then clicks there as a person would.
    void ClickAt(int x, int y) {
        auto& x11 = road.client.x;
        x11.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(x11.Click(road.client.window.window, x, y, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x11.MovePointer(road.client.window.window, 5, road.client.window.height - 5);
    }
    // Pixels of a rectangle brighter than 150 in every channel (white row text).
    int Bright(const Rect& r) {
        std::vector<uint32_t> rgb;
        if (!road.client.x.ReadPixels(road.client.window.window, r.x, r.y, r.w, r.h, rgb)) return -1;
        int n = 0;
        for (uint32_t p : rgb) n += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150;
        return n;
    }
    int Colour(uint32_t colour, const Rect& r) {
        kit::WindowShot shot;
        return shot.Read(road.client.x, road.client.window) ? shot.CountIn(colour, 4, r.x, r.y, r.w, r.h) : -1;
    }
    Rect NameRow(int row) const { return Rect{kPageX + 40, kPageY + 110 + 32 * row, 190, 16}; }
    const kit::GameServerDouble::Frame* WaitFor(uint16_t opcode, int timeoutMs) {
        if (!kit::Eventually([&] { return Find(road.server.Received(), opcode) != nullptr; }, timeoutMs)) return nullptr;
        received = road.server.Received();
        return Find(received, opcode);
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    static std::vector<uint8_t> Bytes(const kit::LeBytes& b) {
        const std::string s = b.Str();
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    std::vector<kit::GameServerDouble::Frame> received;
};

TEST_F(HonorRoad, ThePvpButtonOpensTheHubWhosePagesListAndBuyRecallCharges) {
    const Rect page{kPageX, kPageY, 460, 330};
    const int closed = Colour(kPageFrame, page);
    road.server.ClearReceived();
    ClickAt(kPvpX, kPvpY);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kPageFrame, page) > closed + 100000; }, 5000))
        << road.client.Stderr();
    SaveShot("honor-open");
    // The list request, then the honor record request, byte for byte.
    ASSERT_NE(WaitFor(0x1464, 5000), nullptr) << road.client.Stderr();
    const auto* list = Find(received, 0x1A30);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->body, std::vector<uint8_t>{1});
    EXPECT_LT(list, Find(received, 0x1464));
    EXPECT_EQ(Find(received, 0x1464)->body, std::vector<uint8_t>{0});

    // Six online players killed: five rows on page 1, the sixth on page 2.
    std::vector<kit::KillEntryBytes> six;
    for (int i = 0; i < 6; ++i) {
        kit::KillEntryBytes e;
        e.id = 900 + uint32_t(i);
        e.name = "WWWWWWWW" + std::to_string(i);
        e.listKind = 1;
        e.online = 1;
        six.push_back(e);
    }
    const int emptyRow = Bright(NameRow(1));
    ASSERT_TRUE(road.server.SendFrame(0x1A30, kit::KillListNotice(0, 1, 6, six)));
    EXPECT_TRUE(kit::Eventually([&] {
        for (int r = 0; r < 5; ++r)
            if (Bright(NameRow(r)) < emptyRow + 12) return false;
        return true;
    }, 5000)) << road.client.Stderr();
    SaveShot("honor-page1");
    ClickAt(kPageX + 270 + 13, kPageY + 300 + 10);
    EXPECT_TRUE(kit::Eventually([&] { return Bright(NameRow(0)) > emptyRow + 12 && Bright(NameRow(1)) < emptyRow + 10; },
                                5000)) << road.client.Stderr();
    SaveShot("honor-page2");

    // The killers' tab asks for the other list; one online killer with 3 charges.
    road.server.ClearReceived();
    ClickAt(kPageX + 100 + 45, kPageY + 26 + 10);
    const auto* killersList = WaitFor(0x1A30, 5000);
    ASSERT_NE(killersList, nullptr) << road.client.Stderr();
    EXPECT_EQ(killersList->body, std::vector<uint8_t>{0});
    kit::KillEntryBytes killer;
    killer.id = 0x1234;
    killer.name = "Rival";
    killer.listKind = 0;
    killer.online = 1;
    killer.charges = 3;
    ASSERT_TRUE(road.server.SendFrame(0x1A30, kit::KillListNotice(0, 0, 1, {killer})));
    // Money for the charge (the experience-recovery answer carries the player's money).
    ASSERT_TRUE(road.server.SendFrame(0x1817, Bytes(kit::LeBytes().U8(0).U32(12345).U32(0).U64(5000))));
    EXPECT_TRUE(kit::Eventually([&] { return Bright(NameRow(0)) > emptyRow + 12; }, 5000)) << road.client.Stderr();
    SaveShot("honor-killers");

    // Its charge button opens the popup; buy sends one charge: {0, id, 1}.
    const Rect popup{400, 200, 240, 150};
    const int popupBefore = Colour(kPopupFrame, popup);
    ClickAt(kPageX + 424 + 12, kPageY + 108 + 10);
    ASSERT_TRUE(kit::Eventually([&] { return Colour(kPopupFrame, popup) > popupBefore + 10000; }, 5000))
        << road.client.Stderr();
    SaveShot("honor-popup");
    road.server.ClearReceived();
    ClickAt(popup.x + 30 + 40, popup.y + 118 + 11);
    const auto* buy = WaitFor(0x1306, 5000);
    ASSERT_NE(buy, nullptr) << road.client.Stderr();
    EXPECT_EQ(buy->body, (std::vector<uint8_t>{0, 0, 0, 0, 0x34, 0x12, 0, 0, 1}));
}

}  // namespace honor_road_test
