// The demo world's attendance card, as a client's bytes: the first poll of a visit (the client's
// start-up poll) stamps a new day, puts its item in the bank and only updates the card; a later poll
// opens it; the same day's next visit stamps nothing more; a short body is refused.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <string>
#include <vector>

namespace demo_events {

constexpr uint32_t kIronOre = 0x2F1101;

std::vector<uint8_t> Card(uint8_t result, uint8_t count, uint8_t stamped) {
    return kit::Body(kit::LeBytes().U8(result).U8(count).U16(7).U8(stamped));
}

TEST(DemoEvents, TheFirstPollOfADayStampsTheAttendanceCardWithItsItemInTheBankALaterOneOpensIt) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Regular", why)) << why;
    kit::GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1849, {0}, b));
    EXPECT_EQ(b, Card(3, 1, 1)) << "the start-up poll: today stamped, the card not opened";
    EXPECT_FALSE(link.Next(0x1504, b, 300)) << "nothing comes to the bags";
    ASSERT_TRUE(link.Ask(0x1849, {0}, b));
    EXPECT_EQ(b, Card(0, 1, 0)) << "a later poll opens the card: nothing more today";
    ASSERT_TRUE(link.Ask(0x1849, {}, b));
    EXPECT_EQ(b.at(0), 1) << "a short body";

    // The same day's next visit: nothing more is stamped.
    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    ASSERT_TRUE(game.link->Ask(0x1849, {0}, b));
    EXPECT_EQ(b, Card(3, 1, 0));
    // Day 1's item waits in the bank, beside the short sword every character starts with there.
    ASSERT_TRUE(game.link->Ask(0x1D2A, {0}, b));
    const kit::LeView bank(b);
    std::vector<uint32_t> kept;
    for (int i = 0; i < b.at(10); ++i) kept.push_back(bank.U32(11 + 61 * size_t(i)));
    EXPECT_EQ(kept, (std::vector<uint32_t>{3001 /* the short sword */, kIronOre})) << "the bank";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

}  // namespace demo_events
