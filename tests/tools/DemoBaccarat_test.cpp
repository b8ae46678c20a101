// The demo world's baccarat, as a client's bytes: at the card dealer the hall opens with the house's
// welcome game money; the first table seats the player (the others are full); the server opens the
// betting, takes bets within the table's limits and the game money left, deals, reveals and pays the
// round's net result into the stored game money, kept across a restart; the exchange booth moves
// money between the purse and game money within what each holds.
#include "support/BaccaratBodies.h"
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <string>
#include <vector>

namespace demo_baccarat {

using kit::GameLink;

constexpr uint8_t kFull = 2, kNoMoney = 4, kClosed = 5, kNotSeated = 9, kRefused = 12, kOverLimit = 14;

std::vector<uint8_t> BetBody(uint8_t area, int64_t amount) { return kit::BaccaratVector(kit::LeBytes().U8(area).I64(amount)); }
std::vector<uint8_t> Amount(int64_t amount) { return kit::BaccaratVector(kit::LeBytes().I64(amount)); }

TEST(DemoBaccarat, TheFirstTableTakesBetsWithinItsLimitsDealsAndPaysTheRoundIntoTheKeptGameMoney) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Punter", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x0309, BetBody(0, 20000), b));
    EXPECT_EQ(b.at(0), kNotSeated) << "no hall, no table";
    ASSERT_TRUE(link.Ask(0x0301, {0}, b));
    EXPECT_EQ(b, kit::BaccaratOpenAnswer(0, 1, 0, 0, 100000));
    for (uint8_t table : {1, 2, 3}) {
        ASSERT_TRUE(link.Ask(0x0307, {table}, b));
        EXPECT_EQ(b, (std::vector<uint8_t>{kFull, 0})) << int(table);
    }
    ASSERT_TRUE(link.Ask(0x0307, {0}, b));
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 0}));
    ASSERT_TRUE(link.Ask(0x0309, BetBody(0, 20000), b));
    EXPECT_EQ(b.at(0), kClosed) << "before the betting opens";

    ASSERT_TRUE(link.Next(0x030B, b, 8000, [](const kit::LeView& v) { return v.U8(0) == 2; }));
    ASSERT_TRUE(link.Next(0x0305, b));
    EXPECT_EQ(kit::LeView(b).U32(0), 10000u);
    struct Case {
        uint8_t area;
        int64_t amount;
        uint8_t code;
        int64_t left;
    };
    const Case cases[] = {{3, 20000, kRefused, 100000},     {0, 9999, kRefused, 100000},  {0, 100001, kOverLimit, 100000},
                          {0, 60000, 0, 40000},             {1, 50000, kOverLimit, 40000}, {2, 40000, 0, 0},
                          {1, 10000, kOverLimit, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(link.Ask(0x0309, BetBody(c.area, c.amount), b));
        ASSERT_EQ(b.size(), 85u);
        EXPECT_EQ(b.at(0), c.code) << int(c.area) << " " << c.amount;
        EXPECT_EQ(kit::LeView(b).I64(77), c.left) << int(c.area) << " " << c.amount;
    }
    ASSERT_TRUE(link.Ask(0x0308, {0}, b));
    EXPECT_EQ(b.at(0), kRefused) << "not with bets on the table";

    // The cards: each side's points are its cards' (tens and faces none), the winner the higher side.
    ASSERT_TRUE(link.Next(0x0306, b, 15000));
    ASSERT_EQ(b.size(), 15u);
    auto points = [&](size_t at) {
        int p = 0;
        for (size_t k = 0; k < 3; ++k) p += b.at(at + 2 * k + 1) >= 10 ? 0 : b.at(at + 2 * k + 1);
        return p % 10;
    };
    EXPECT_EQ(b.at(1), points(3));
    EXPECT_EQ(b.at(2), points(9));
    const uint8_t winner = b.at(1) > b.at(2) ? 0 : b.at(1) < b.at(2) ? 1 : 2;
    EXPECT_EQ(b.at(0), winner);
    ASSERT_TRUE(link.Next(0x030B, b, 5000, [](const kit::LeView& v) { return v.U8(0) == 4; }));
    ASSERT_TRUE(link.Next(0x030B, b, 30000, [](const kit::LeView& v) { return v.U8(0) == 5; })) << "the reveal: 17 s and 5 s for each third card";
    // 60,000 on the prince (even money), 40,000 on the townsman (eight to one; a tie hands the
    // prince's bet back).
    const int64_t net = winner == 0 ? 60000 - 40000 : winner == 1 ? -100000 : 320000;
    ASSERT_TRUE(link.Next(0x0302, b));
    EXPECT_EQ(b, kit::BaccaratResultNotice(31, net, 100000 + net));
    ASSERT_TRUE(link.Ask(0x0308, {0}, b));
    EXPECT_EQ(b.at(0), 0);

    // The exchange booth: the purse holds 10,000.
    ASSERT_TRUE(link.Ask(0x0304, Amount(10001), b));
    EXPECT_EQ(b.at(0), kNoMoney);
    ASSERT_TRUE(link.Ask(0x0304, Amount(0), b));
    EXPECT_EQ(b.at(0), kNoMoney);
    ASSERT_TRUE(link.Ask(0x0304, Amount(4000), b));
    EXPECT_EQ(b, kit::BaccaratExchangeAnswer(0, 4000, 6000, 104000 + net));
    ASSERT_TRUE(link.Ask(0x0303, Amount(104001 + net), b));
    EXPECT_EQ(b.at(0), kNoMoney);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();

    // Kept: the game money and the purse after a restart (no second welcome).
    game.link.reset();
    ASSERT_TRUE(kit::StopWith(game.demo, SIGTERM));
    ASSERT_TRUE(game.demo.Start({}, why)) << why;
    GameLink again(kit::GatePort(game.demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(again.Gate(listed));
    int64_t money = 0;
    ASSERT_TRUE(again.Enter(game.id, money));
    EXPECT_EQ(money, 6000);
    ASSERT_TRUE(again.Ask(0x0301, {0}, b));
    EXPECT_EQ(b, kit::BaccaratOpenAnswer(0, 1, 0, 0, 104000 + net));
}

}  // namespace demo_baccarat
