// The real client in the game frame against the server double: the supplier's shop, its plain ring
// hovered on the page of various things; the ring's tool tip writes each of its rows apart: the kind
// word and its weight stand on one row with the blanks between them, and the explanation's three
// long words take a line each below them, no text drawn over another.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shop_tip {

constexpr uint32_t kSupplier = 0x50030, kSupplierId = 630, kShopFrame = 0x2E3446;
constexpr int kTradeRow = 2;
const kit::IconPicture kRingIcon("icon_ring.qtx");
constexpr uint32_t kTipBody = 0x1A1F2A;  // the nine-part frame's fill
// A row's letters stand at most this high (descenders included), and each of the ring's rows has a
// letter above the line and one below it, so stands at least this high unless the row is cut; four
// blanks leave at least this.
constexpr int kLineInk = 14, kWholeRowInk = 8, kKindWeightGap = 8;

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};

class ShopToolTipClient : public kit::RoadTest {};

TEST_F(ShopToolTipClient, TheRingsRowsStandApart) {
    if (!kit::HasDisplay()) GTEST_SKIP() << "no DISPLAY";
    road.scene.typeWord = 0x30180;
    std::string why;
    ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
    ASSERT_TRUE(road.OpenInterface(why)) << why;
    kit::ShownClient& client = road.client;
    ASSERT_TRUE(road.ShowNpcAtPlayer(kSupplier, kSupplierId)) << client.Stderr();
    ASSERT_TRUE(kit::ClickNpcMenuAction(client, kSupplier, 0, kTradeRow, why)) << why << "\n" << client.Stderr();
    int left = -1, top = -1;
    ASSERT_TRUE(kit::Eventually([&] {
        kit::WindowShot shot;
        if (!shot.Read(client.x, client.window)) return false;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0, run = 0; x < shot.width - 300; ++x)
                if ((run = kit::WindowShot::Near(shot.At(x, y), kShopFrame, 3) ? run + 1 : 0) == 200)
                    return left = x - 199, top = y, true;
        return false;
    }, 10000)) << "no shop\n" << client.Stderr();
    // The page of various things (its button at 12, 262).
    ASSERT_TRUE(Click(left + 12 + 27, top + 262 + 11));
    std::vector<std::pair<int, int>> rings;
    ASSERT_TRUE(kit::Eventually([&] {
        return (rings = kRingIcon.Find(Shot("shop-tip-page"), left, top, 260, 330)).size() == 1;
    }, 10000)) << rings.size() << " rings\n" << client.Stderr();
    // The pointer on the ring: its tool tip opens beside it, its body in the frame's fill.
    const int ringX = rings[0].first, ringY = rings[0].second;
    Rest(ringX - 100, ringY);
    Rest(ringX, ringY);
    kit::WindowShot shot;
    Box tip;
    const bool shown = kit::Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        tip = Box{};
        for (int y = std::max(0, ringY - 120); y < std::min(shot.height, ringY + 120); ++y)
            for (int x = std::max(0, ringX - 40); x < std::min(shot.width, ringX + 300); ++x)
                if (kit::WindowShot::Near(shot.At(x, y), kTipBody, 2))
                    tip.left = std::min(tip.left, x), tip.right = std::max(tip.right, x),
                    tip.top = std::min(tip.top, y), tip.bottom = std::max(tip.bottom, y), ++tip.count;
        return tip.count > 2000;
    }, 10000);
    shot.SaveIfAsked("shop-tip-ring");
    ASSERT_TRUE(shown) << "no tool tip over the ring\n" << client.Stderr();
    // Its rows of text: bands of rows with letters (light pixels), each one line high, apart.
    const auto ink = [&](int x, int y) {
        const uint32_t p = shot.At(x, y);
        return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) > 150;
    };
    std::vector<std::pair<int, int>> bands;  // first and last row
    for (int y = tip.top + 1; y < tip.bottom; ++y) {
        bool inked = false;
        for (int x = tip.left + 1; x < tip.right && !inked; ++x) inked = ink(x, y);
        if (!inked) continue;
        if (bands.empty() || y > bands.back().second + 1) bands.push_back({y, y});
        else bands.back().second = y;
    }
    // The name, the kind and weight, the explanation's three lines (each word too wide to share one),
    // the selling price.
    EXPECT_EQ(bands.size(), 6u) << "the rows ran into one another";
    ASSERT_GE(bands.size(), 2u);
    for (const auto& band : bands) {
        EXPECT_LE(band.second - band.first + 1, kLineInk) << "a row drawn over another";
        EXPECT_GE(band.second - band.first + 1, kWholeRowInk) << "a row cut at its band's edge";
    }
    // The kind word stands apart from its weight: the four blanks between them are the row's widest gap.
    int widest = 0, last = -1;
    for (int x = tip.left + 1; x < tip.right; ++x) {
        bool inked = false;
        for (int y = bands[1].first; y <= bands[1].second && !inked; ++y) inked = ink(x, y);
        if (!inked) continue;
        if (last >= 0) widest = std::max(widest, x - last - 1);
        last = x;
    }
    EXPECT_GE(widest, kKindWeightGap) << "the kind word runs into its weight";
}

}  // namespace shop_tip
