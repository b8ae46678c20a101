// The demo world's fishing, as a client's bytes: the travel merchant sells the Pond scroll, the angler
// the bait; at the pond the fishing zone is entered (a rod is given), a cast bites after a while and the hook catches a
// Silver Carp for one piece of bait, every third catch with a roulette ticket whose turn gives bait;
// the catch is still in the bags after a restart. Hooks before the bite, casts away from the pond or
// with what is not bait are refused and change nothing.
#include "support/DemoServerLink.h"
#include "support/FishingBodies.h"
#include "support/LeBytes.h"
#include "support/TravelBodies.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <string>
#include <vector>

namespace demo_fishing {

using kit::Body;
using kit::GameLink;

constexpr uint32_t kTravelMerchant = 0x50066, kTravelMerchantId = 660, kAngler = 0x500E6, kAnglerId = 730;
constexpr uint32_t kPondScroll = 0x2E0006, kBait = 4035, kRod = 4036, kTicket = 4037, kCarp = 4038;
constexpr uint8_t kNotBait = 6, kNotNow = 7, kNotHere = 12, kMissed = 16;

struct Bought {
    uint32_t id = 0;
    uint8_t slot = 0;
};

std::vector<uint8_t> BuyAt(uint32_t npc, uint32_t npcId, uint32_t goods, uint8_t count) {
    return Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(count));
}

// The Pond scroll from the travel merchant, the rest from the angler.
bool Buy(GameLink& link, uint32_t goods, uint8_t count, Bought& out) {
    std::vector<uint8_t> b;
    const bool scroll = goods == kPondScroll;
    if (!link.Ask(0x1513, BuyAt(scroll ? kTravelMerchant : kAngler, scroll ? kTravelMerchantId : kAnglerId, goods, count), b) ||
        b.at(0) != 0)
        return false;
    out.id = kit::LeView(b).U32(5);
    out.slot = b.at(1 + 51);
    return true;
}

// Bait and the Pond scroll's teleport: the player stands in the pond's fishing room.
void GoFishing(kit::InGame& game, Bought& bait) {
    GameLink& link = *game.link;
    Bought scroll;
    ASSERT_TRUE(Buy(link, kPondScroll, 1, scroll));
    ASSERT_TRUE(Buy(link, kBait, 3, bait));
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kPondScroll, scroll.id, 1, scroll.slot, 0x30180, uint32_t(game.id)), b));
    ASSERT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(1624330.0f, 4770.0f, 51450.0f, 0, 3), b));
    ASSERT_EQ(b.at(0), 0) << game.demo.process.Stderr();
    game.x = 1624330.0f, game.z = 51450.0f;
}

std::vector<uint8_t> Cast(GameLink& link, const Bought& bait, const Bought& rod, uint32_t baitType = kBait) {
    std::vector<uint8_t> b;
    link.Ask(0x030E, kit::FishingCastBody(baitType, bait.id, kRod, rod.id, 1, bait.slot), b);
    return b;
}

TEST(DemoFishing, AtThePondACastBitesTheHookCatchesACarpForABaitAndEveryThirdCatchGivesARouletteTicket) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Angler", why)) << why;
    GameLink& link = *game.link;
    Bought bait, rod;
    ASSERT_NO_FATAL_FAILURE(GoFishing(game, bait));
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x030C, {0}, b));
    EXPECT_EQ(b, kit::FishingCodeAnswer(0));
    // No shop shows a rod: entering the zone without one gives one.
    ASSERT_TRUE(link.Next(0x1504, b, 3000, [](const kit::LeView& v) { return v.U32(5) == kRod; }));
    rod.id = kit::LeView(b).U32(9);
    rod.slot = b.at(5 + 51);

    // A hook with no line out, and a cast with the rod as the bait, change nothing.
    ASSERT_TRUE(link.Ask(0x0310, kit::FishingHookBody(5), b));
    EXPECT_EQ(b.at(0), kNotNow);
    EXPECT_EQ(Cast(link, Bought{rod.id, rod.slot}, rod, kRod).at(0), kNotBait);
    EXPECT_EQ(Cast(link, Bought{bait.id, uint8_t(bait.slot + 1)}, rod).at(0), kNotBait) << "not in that slot";

    // A hook before the bite misses and keeps the bait.
    b = Cast(link, bait, rod);
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b, kit::FishingCastAnswer(0, 0, 0, 15));
    EXPECT_EQ(Cast(link, bait, rod).at(0), 11) << "a line is out already";
    ASSERT_TRUE(link.Ask(0x0310, kit::FishingHookBody(5), b));
    EXPECT_EQ(b.at(0), kMissed);

    // Three casts that bite: three carps for three pieces of bait, the third with a ticket.
    std::vector<uint32_t> carps;
    for (int i = 0; i < 3; ++i) {
        b = Cast(link, bait, rod);
        ASSERT_EQ(b.at(0), 0) << i;
        EXPECT_EQ(kit::LeView(b).I32(5), 40 * (i + 1)) << "the catch zone moves";
        ASSERT_TRUE(link.Next(0x0315, b, 5000)) << i;
        EXPECT_EQ(b, kit::FishingBiteNotice(0, 1, 15));
        ASSERT_TRUE(link.Ask(0x0310, kit::FishingHookBody(30), b));
        ASSERT_EQ(b.size(), 62u);
        ASSERT_EQ(b.at(0), 0) << i;
        const kit::LeView carp(b);
        EXPECT_EQ(carp.U32(1), kCarp);
        EXPECT_EQ(b.at(1 + 50), 1) << "in the bags";
        EXPECT_EQ(b.at(1 + 52), 1) << "one carp";
        carps.push_back(carp.U32(5));
    }
    // The last piece of bait left the bags: no more casts with it.
    EXPECT_EQ(Cast(link, bait, rod).at(0), kNotBait);
    ASSERT_TRUE(link.Next(0x1504, b, 3000, [](const kit::LeView& v) { return v.U32(5) == kTicket; }));
    const uint32_t ticket = kit::LeView(b).U32(9);
    const uint8_t ticketSlot = b.at(5 + 51);
    ASSERT_TRUE(link.Ask(0x1479, kit::FishingRouletteBody(kTicket, ticket, 1, uint8_t(ticketSlot + 1)), b));
    EXPECT_EQ(b.at(0), kNotNow) << "not in that slot";
    ASSERT_TRUE(link.Ask(0x0314, kit::FishingRouletteBody(kRod, rod.id, 1, rod.slot), b));
    EXPECT_EQ(b.at(0), kNotNow) << "the rod has no prize";
    ASSERT_TRUE(link.Ask(0x1479, kit::FishingRouletteBody(kTicket, ticket, 1, ticketSlot), b));
    ASSERT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).U32(1), kBait);
    EXPECT_EQ(b.at(1 + 52), 5) << "five pieces of bait";
    ASSERT_TRUE(link.Ask(0x1479, kit::FishingRouletteBody(kTicket, ticket, 1, ticketSlot), b));
    EXPECT_EQ(b.at(0), kNotNow) << "the ticket is spent";

    // Stop: only with a line out.
    ASSERT_TRUE(link.Ask(0x0312, {0}, b));
    EXPECT_EQ(b.at(0), kNotNow);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();

    // The catch is kept: after a restart the bags hold the carps and the roulette's bait.
    game.link.reset();
    ASSERT_TRUE(kit::StopWith(game.demo, SIGTERM));
    ASSERT_TRUE(game.demo.Start({}, why)) << why;
    GameLink again(kit::GatePort(game.demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(again.Gate(listed));
    ASSERT_TRUE(again.Ask(0xD101, Body(kit::LeBytes().I32(game.id)), b));
    ASSERT_TRUE(again.Ask(0xD102, {0}, b));
    const kit::LeView page(b);
    std::map<uint32_t, int> count;
    for (size_t at = 6; at + 61 <= b.size(); at += 61)
        if (page.U32(at)) count[page.U32(at)] += b.at(at + 52);
    EXPECT_EQ(count[kCarp], 3);
    EXPECT_EQ(count[kBait], 5);
    EXPECT_EQ(count[kRod], 1);
    EXPECT_EQ(count[kTicket], 0);
}

TEST(DemoFishing, AwayFromThePondTheZoneAndTheCastAreRefused) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Landlubber", why)) << why;
    GameLink& link = *game.link;
    Bought bait, rod;
    ASSERT_TRUE(Buy(link, kBait, 20, bait)) << "a stack";
    std::vector<uint8_t> b;
    for (const auto& [goods, count] : {std::pair<uint32_t, uint8_t>{kBait, 21}, {kRod, 1}, {kPondScroll, 1}}) {
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(kAngler, kAnglerId, goods, count), b));
        EXPECT_EQ(b.at(0), 1) << goods << " x" << int(count) << ": not the angler's, or more than a stack";
    }
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(kAngler, kTravelMerchantId, kBait, 1), b));
    EXPECT_EQ(b.at(0), 1) << "under another NPC's id";
    ASSERT_TRUE(link.Ask(0x030C, {0}, b));
    EXPECT_EQ(b.at(0), kNotHere);
    EXPECT_FALSE(link.Next(0x1504, b, 300)) << "no rod away from the pond";
    EXPECT_EQ(Cast(link, bait, rod).at(0), kNotHere);
    ASSERT_TRUE(link.Ask(0x030E, {1, 2, 3}, b));
    EXPECT_EQ(b.at(0), kNotNow) << "a short body";
    ASSERT_TRUE(link.Ask(0x030D, {0}, b));
    EXPECT_EQ(b.at(0), 0) << "leaving is always answered";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

}  // namespace demo_fishing
