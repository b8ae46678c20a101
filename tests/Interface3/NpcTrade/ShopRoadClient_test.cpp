// The real client in the game frame against the server double, driven by X events:
// - at the merchant's shop (its second page, the throwing knives) the coupon-buy control, the count
//   step (3 typed into the count input) and the discount coupon dragged from the bag into the coupon
//   dialog send 0x1514 equal to 26 hand-written bytes; the double's answer removes the coupon's icon
//   and puts the knives into the bag (read-back pixels);
// - with aura grade 1 from the map login, the transcendence keeper's row opens the transcendence
//   mall (588), and a goods row and Buy send 0x151B equal to 18 hand-written bytes.
#include "support/ClientProcess.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/RoadFixture.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace shop_road {

constexpr uint32_t kMerchant = 0x50003;  // shop kind 257; its first page has the coupon-buy control
constexpr uint32_t kKeeper = 0x50019;    // job 272: the transcendence mall row
constexpr int kTradeRow = 47, kMallRow = 271;  // their menu actions (the trade row the first of two)
constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kCoupon = 0x2F1C40, kCouponId = 0xC1;  // kind 36
constexpr uint32_t kKnives = 3003;  // kind 5, stacks of 20: the merchant's second page
constexpr uint32_t kShopFrame = 0x2E3446;  // the frame picture 0x310: 46 52 70
const kit::IconPicture kCouponIcon("icon_ticket.qtx"), kKnivesIcon("icon_knives.qtx");
constexpr int kTolerance = 6;
constexpr uint32_t kStageLabel = 0xF0D782;  // transcend_1.qtx: the stage's name

using Box = kit::ScreenBox;

std::vector<uint8_t> Vec(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

const kit::GameServerDouble::Frame* Find(const std::vector<kit::GameServerDouble::Frame>& frames, uint16_t opcode) {
    for (const auto& frame : frames)
        if (frame.opcode == opcode) return &frame;
    return nullptr;
}

class ShopRoad : public kit::RoadTest {
protected:
    void Start(uint8_t auraGrade) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = kPlayerType;
        road.scene.auraGrade = auraGrade;
        kit::QrItemBytes coupon;
        coupon.type = kCoupon, coupon.id = kCouponId, coupon.inventory = 1, coupon.slot = 0;
        road.scene.items.push_back(coupon.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why)) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
    }
    // The NPC appears where the player stands, is right-clicked where the pointer finds it, and its
    // talk menu's row of the action is clicked once where the menu traces it.
    void ClickMenuRow(uint32_t type, uint32_t id, int action) {
        ASSERT_TRUE(road.ShowNpcAtPlayer(type, id)) << road.client.Stderr();
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(road.client, type, 0, action, why)) << why << "\n" << road.client.Stderr();
    }
    // The top-left corner of a window drawn on the frame picture: the start of the first run of
    // `run` frame pixels in a row, left of `limit`.
    bool FindFrame(int run, int limit, Box& found) {
        const kit::WindowShot shot = Shot("shop-frame");
        for (int row = 0; row < shot.height; ++row) {
            int length = 0;
            for (int col = 0; col < std::min(limit, shot.width); ++col) {
                length = kit::WindowShot::Near(shot.At(col, row), kShopFrame, 3) ? length + 1 : 0;
                if (length == run) {
                    found = Box{col - run + 1, row, col, row, 0};
                    return true;
                }
            }
        }
        return false;
    }};

TEST_F(ShopRoad, ACouponDraggedIntoTheDialogBuysWithTheDiscountMessage) {
    Start(2);
    if (IsSkipped() || HasFatalFailure()) return;
    ClickMenuRow(kMerchant, 603, kTradeRow);
    if (HasFatalFailure()) return;
    // The trade row opens the shop's first page (260 wide) left of the inventory (300 wide, at the
    // right edge, its cells sharing the frame colour).
    const int inventoryLeft = road.client.window.width - 300;
    Box shop;
    ASSERT_TRUE(kit::Eventually([&] { return FindFrame(200, inventoryLeft, shop); }, 10000)) << road.client.Stderr();
    // The coupon lies in the bag's first cell.
    std::vector<std::pair<int, int>> coupons;
    ASSERT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("coupon-bag");
        return (coupons = kCouponIcon.Find(shot, 0, 0, shot.width, shot.height)).size() == 1;
    }, 15000)) << road.client.Stderr();
    EXPECT_GE(coupons[0].first - 16, inventoryLeft);
    const size_t knivesInBag = kKnivesIcon.Find(Shot("coupon-bag-swords"), inventoryLeft, 0, 300, road.client.window.height).size();

    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 10000, 10000)));
    // The page button (12, 262) shows the second page, with the throwing knives (stacks of 20) in
    // cell 4 (12, 40): picked onto the cursor and chosen; a press on the empty next cell released
    // over the page's bare part lets go of them (they stay chosen), so the cursor is free for the
    // coupon.
    ASSERT_TRUE(Click(shop.left + 12 + 27, shop.top + 262 + 11));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(Click(shop.left + 12 + 16, shop.top + 40 + 16));
    Drag(shop.left + 50 + 16, shop.top + 40 + 16, shop.left + 200, shop.top + 288);
    if (HasFatalFailure()) return;
    // The chosen good keeps its picture in its cell (its chosen face is the cell's edge, not a flat
    // block over it), and the scroll bar's thumb (242, 52; the whole track while the page's goods
    // fit) is a raised, ridged thumb, not a flat square.
    {
        const kit::WindowShot chosen = Shot("shop-chosen");
        EXPECT_TRUE(kKnivesIcon.ShowsIn(chosen, shop.left + 12, shop.top + 40, 32, 32)) << "the chosen knives' picture";
        EXPECT_LT(chosen.CommonestShareIn(shop.left + 242, shop.top + 52, 12, 162), 60) << "a flat thumb";
    }
    road.server.ClearReceived();
    // The coupon-buy control (70, 262): the count step first. Its input opens at the cursor with 1
    // in its entry; 3 and Enter confirm it, and the coupon dialog (Discount.ui, 200 x 120) opens at
    // the cursor in place of the purchase.
    const int dialogX = shop.left + 70 + 27, dialogY = shop.top + 262 + 11;
    const kit::WindowShot beforeCount = Shot("coupon-before-count");
    ASSERT_TRUE(Click(dialogX, dialogY));
    ASSERT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("coupon-count");
        int differ = 0;
        for (int y = dialogY; y < std::min(shot.height, dialogY + 60); ++y)
            for (int x = dialogX; x < std::min(shot.width, dialogX + 120); ++x)
                differ += !kit::WindowShot::Near(shot.At(x, y), beforeCount.At(x, y), 3);
        return differ > 500;
    }, 5000)) << road.client.Stderr();
    for (const char* key : {"BackSpace", "3", "Return"}) {
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(road.client.x.SendKey(road.client.window.window, key, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The pause proves a count entered without a coupon buys nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shot("coupon-dialog");
    EXPECT_EQ(Find(road.server.Received(), 0x1514), nullptr);
    EXPECT_EQ(Find(road.server.Received(), 0x1515), nullptr);
    // The coupon dragged from the bag onto the dialog's coupon place (84, 40): its icon shows there.
    Drag(coupons[0].first, coupons[0].second, dialogX + 84 + 16, dialogY + 40 + 16);
    ASSERT_TRUE(kit::Eventually([&] {
        return kCouponIcon.ShowsIn(Shot("coupon-placed"), dialogX + 84, dialogY + 40, 32, 32);
    }, 5000)) << road.client.Stderr();
    EXPECT_EQ(Find(road.server.Received(), 0x1514), nullptr);
    // Yes (12, 88): the 26-byte coupon purchase.
    ASSERT_TRUE(Click(dialogX + 12 + 35, dialogY + 88 + 11));
    ASSERT_TRUE(kit::Eventually([&] { return Find(road.server.Received(), 0x1514) != nullptr; }, 5000))
        << road.client.Stderr();
    // NPC type word and id, the knives' type and serial 0, shop page 1 slot 0, count 3, the coupon's
    // serial, bag 1 slot 0, trade mode 0.
    const std::vector<uint8_t> expected = {0x03, 0x00, 0x05, 0x00, 0x5B, 0x02, 0x00, 0x00, 0xBB, 0x0B, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0xC1, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(Find(road.server.Received(), 0x1514)->body, expected);
    EXPECT_EQ(Find(road.server.Received(), 0x1513), nullptr);
    EXPECT_EQ(Find(road.server.Received(), 0x1515), nullptr);

    // The answer: result 0, the coupon's serial and place, three knives for bag 1 slot 3, the new
    // money, text selector 1. The coupon's icon leaves the bag and the knives' shows there.
    kit::QrItemBytes knives;
    knives.type = kKnives, knives.id = 0x4456, knives.inventory = 1, knives.slot = 3, knives.stack = 3;
    kit::LeBytes answer(77);
    answer.At(0).U8(0).U32(kCouponId).U8(1).U8(0).At(7).Bytes(knives.Bytes()).At(68).I64(9970).At(76).U8(1);
    ASSERT_TRUE(road.server.SendFrame(0x1514, Vec(answer)));
    EXPECT_TRUE(kit::Eventually([&] {
        const kit::WindowShot shot = Shot("coupon-answer");
        return !kCouponIcon.ShowsIn(shot, 0, 0, shot.width, shot.height) &&
               kKnivesIcon.Find(shot, inventoryLeft, 0, 300, shot.height).size() > knivesInBag;
    }, 5000)) << road.client.Stderr();
}

// Cases of their own suite, so that each suite stays short (each case starts its own client).
class TranscendenceMallRoad : public ShopRoad {};

TEST_F(TranscendenceMallRoad, TheTranscendenceKeepersRowOpensTheMallWhoseBuySendsTheRequest) {
    Start(1);
    if (IsSkipped() || HasFatalFailure()) return;
    // At transcendence stage 1 the band over the mini status (its lower 20 rows, at the screen's top
    // left) names the stage on its art, not an empty dark inset.
    EXPECT_TRUE(kit::Eventually([&] {
        const kit::WindowShot band = Shot("transcendence-band");
        return band.CountIn(kStageLabel, 24, 0, 0, 297, 19) > 100 && band.CommonestShareIn(0, 0, 297, 19) < 80;
    }, 10000)) << "no stage art over the mini status";
    ClickMenuRow(kKeeper, 620, kMallRow);
    if (HasFatalFailure()) return;
    // The mall's frame (Transcendence_Mall.ui, 440 x 540): a run of 400 frame pixels.
    Box mall;
    ASSERT_TRUE(kit::Eventually([&] { return FindFrame(400, road.client.window.width, mall); }, 10000)) << road.client.Stderr();
    Shot("mall-open");
    ASSERT_TRUE(road.server.SendFrame(0x1506, kit::MoneyNotice(0, 10000, 10000)));
    road.server.ClearReceived();
    // Its one tab (category 2) is chosen on opening; goods row 0 (8, 82) is the short sword at 500.
    ASSERT_TRUE(Click(mall.left + 8 + 200, mall.top + 82 + 12));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    Shot("mall-row");
    // Buy (360, 508).
    ASSERT_TRUE(Click(mall.left + 360 + 35, mall.top + 508 + 11));
    ASSERT_TRUE(kit::Eventually([&] { return Find(road.server.Received(), 0x151B) != nullptr; }, 5000))
        << road.client.Stderr();
    // The keeper's type word and id, mall 7, the sword's type, id 0, count 1.
    const std::vector<uint8_t> expected = {0x19, 0x00, 0x05, 0x00, 0x6C, 0x02, 0x00, 0x00, 0x07,
                                           0xB9, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(Find(road.server.Received(), 0x151B)->body, expected);
}

}  // namespace shop_road
