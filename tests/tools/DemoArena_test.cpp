// The demo world's honor battlefield, as a client's bytes: the gates are open (the entry marks and a
// schedule of this minute), an entry puts the player on team 1, its arrival at an arena portal brings
// Bram in for team 2; the battle begins after the gates, Bram struck fights back and falls after three
// blows: a PvP kill on the kill lists, the honor record, the kill ranking and the honor rewards, team 1's result and 5 honor medals, which
// buy a Battle Potion at the battlefield's mall, and the way back where the player came from. Entries twice, short, or an arrival away from the portals are
// refused and change nothing.
#include "support/AreaWarBodies.h"
#include "support/BattlefieldBodies.h"
#include "support/DemoServerLink.h"
#include "support/EntityMessageBodies.h"
#include "support/HonorListBodies.h"
#include "support/LeBytes.h"
#include "support/MercenaryBodies.h"
#include "support/TravelBodies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace demo_arena {

using kit::Body;
using kit::GameLink;
using kit::InGame;

constexpr float kPortalX = 1178848.0f, kPortalZ = 1441792.0f;  // PORTAL_PVP_Arena_A03
constexpr uint32_t kMedal = 4060;

bool Logged(InGame& game, const std::string& text, int timeoutMs = 8000) {
    return kit::Eventually([&] { return game.demo.process.Stderr().find(text) != std::string::npos; }, timeoutMs);
}

TEST(DemoArena, TheOpenGatesLetThePlayerInWhereBramFightsBackAndFallsForTheKillListsAndTheMedals) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Gladia", why, {"--honor-cycle", "2"})) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    // The gates: the first mark, then the schedule of today, this minute, open for an hour.
    ASSERT_TRUE(link.Ask(0x280C, {0}, b));
    EXPECT_EQ(b, kit::BattlefieldEntryStates(1, 0, 0));
    ASSERT_TRUE(link.Next(0x2805, b));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ASSERT_TRUE(link.Ask(0x2806, {0}, b));
    ASSERT_EQ(b.size(), 60u);
    const kit::LeView schedule(b);
    EXPECT_EQ(schedule.I32(0), 1);
    EXPECT_EQ(schedule.I32(4), local.tm_wday + 1);
    EXPECT_NEAR(schedule.I32(8), local.tm_hour * 100 + local.tm_min, 1);
    EXPECT_GE(schedule.I32(12), 3600);

    // Enter: team 1; a second entry is refused ("You already entered.").
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(10, 0), b));
    EXPECT_EQ(b, kit::BattlefieldEnterAnswer(0, 1));
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(10, 0), b));
    EXPECT_EQ(b, kit::BattlefieldEnterAnswer(3, 0));
    // The arrival at the third portal of team 1 (reported before the ground came in): the player stands
    // on the sand; Bram comes in ahead of the player, for team 2.
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(kPortalX, 0.0f, kPortalZ, 49, 0), b));
    EXPECT_EQ(b, kit::WarpAnswer(0, kPortalX, 3906.25f, kPortalZ));
    ASSERT_TRUE(link.Next(0x1209, b, 3000, [](const kit::LeView& v) { return v.Text(51, 21) == "Bram" && v.F32(16) > kPortalZ; }));
    const uint32_t bramType = kit::LeView(b).U32(0), bram = kit::LeView(b).U32(4);
    EXPECT_FLOAT_EQ(kit::LeView(b).F32(16), kPortalZ + 420.0f);
    ASSERT_TRUE(link.Next(0x2807, b));
    EXPECT_EQ(b, kit::BattlefieldTeamAnswer(bram, 2));
    ASSERT_TRUE(link.Ask(0x2807, Body(kit::LeBytes().U32(uint32_t(game.id))), b));
    EXPECT_EQ(b, kit::BattlefieldTeamAnswer(uint32_t(game.id), 1));
    // The new schedule: the gates close within the next seconds.
    ASSERT_TRUE(link.Next(0x2805, b));
    ASSERT_TRUE(link.Ask(0x2806, {0}, b));
    EXPECT_LE(kit::LeView(b).I32(12), local.tm_sec + 64);

    const std::vector<uint8_t> attack =
        Body(kit::LeBytes().U32(bramType).U32(bram).I32(0).F32(kPortalX).F32(0).F32(kPortalZ + 420.0f).U8(0));
    // No blow before the battle begins.
    ASSERT_TRUE(link.Send(0x1307, attack));
    ASSERT_TRUE(Logged(game, "battlefield attack refused")) << game.demo.process.Stderr();
    ASSERT_TRUE(Logged(game, "the battle begins")) << game.demo.process.Stderr();
    ASSERT_TRUE(link.Send(0x1307, attack));
    int blows = 0, struckBack = 0;
    while (link.Next(0x1301, b, 3000)) {
        const kit::LeView hit(b);
        if (hit.U32(4) == uint32_t(game.id) && hit.U32(26) == bram) ++blows;
        if (hit.U32(4) == bram && hit.U32(26) == uint32_t(game.id)) ++struckBack;
        if (hit.U32(4) == uint32_t(game.id) && hit.I32(42) == 0) break;
    }
    EXPECT_EQ(blows, 3);
    EXPECT_GE(struckBack, 1) << "Bram fights back";
    // The kill: the score, team 1's result with its points, the medals.
    ASSERT_TRUE(link.Next(0x2802, b));
    EXPECT_EQ(b, kit::BattlefieldScoreNotice(1, 0, 1, 0, "Gladia", 1));
    ASSERT_TRUE(link.Next(0x2804, b));
    EXPECT_EQ(b, kit::BattlefieldResultNotice(1, 1, 0, 1, 1, 10));
    ASSERT_TRUE(link.Next(0x2808, b));
    EXPECT_EQ(kit::LeView(b).I32(0), 0);
    EXPECT_EQ(kit::LeView(b).U32(4), kMedal);
    const uint32_t medalId = kit::LeView(b).U32(8);
    const uint8_t medalSlot = b.at(4 + 51);
    // The kill lists and the honor record.
    ASSERT_TRUE(link.Ask(0x1A30, {1}, b));
    ASSERT_EQ(b.size(), 3909u);
    EXPECT_EQ(kit::LeView(b).I32(2), 1);
    EXPECT_EQ(kit::LeView(b).Text(9 + 8, 21), "Bram");
    ASSERT_TRUE(link.Ask(0x1A30, {0}, b));
    EXPECT_EQ(kit::LeView(b).I32(2), 0) << "nobody felled the player";
    ASSERT_TRUE(link.Ask(0x1464, {0}, b));
    EXPECT_EQ(b, kit::HonorRecord(1, 0, 0, 0));
    // The kill ranking: the player first with the one kill; a short request is refused.
    ASSERT_TRUE(link.Ask(0x1462, std::vector<uint8_t>(8, 0), b));
    kit::KillRankBytes first;
    first.rank = 1;
    first.name = "Gladia";
    first.value = 1;
    EXPECT_EQ(b, kit::KillRankingAnswer(0, 1, {first}));
    ASSERT_TRUE(link.Ask(0x1462, {0, 0, 0}, b));
    EXPECT_EQ(b, kit::KillRankingAnswer(1, 0, {}));
    // The honor rewards: the kill's 100 honor money is accumulated in its cycle (2 s here), then decided
    // and taken once into the money. Another's decided list, a short body or an item are refused.
    const uint32_t me = uint32_t(game.id);
    const std::vector<uint8_t> meTwice = Body(kit::LeBytes().U32(me).U32(me)), meOnce = Body(kit::LeBytes().U32(me));
    std::vector<uint8_t> acc;
    ASSERT_TRUE(kit::Eventually([&] {
        if (!link.Ask(0x1468, meTwice, acc) || !link.Ask(0x1469, meOnce, b)) return false;
        // Still in the kill's cycle when the decided list was asked, so it was when the list was.
        if (b == kit::HonorDecideListAnswer(0, 0)) EXPECT_EQ(acc, kit::HonorRewardListAnswer(0, me, 100));
        return b == kit::HonorDecideListAnswer(0, 100);
    }, 8000));
    ASSERT_TRUE(link.Ask(0x1468, meTwice, b));
    EXPECT_EQ(b, kit::HonorRewardListAnswer(0, me, 0)) << "the cycle is over";
    ASSERT_TRUE(link.Ask(0x1469, Body(kit::LeBytes().U32(me + 1)), b));
    EXPECT_EQ(b, kit::HonorDecideListAnswer(1, 0));
    ASSERT_TRUE(link.Ask(0x146A, {1, 2}, b));
    EXPECT_EQ(b, kit::HonorMoneyTakenAnswer(1, 0));
    ASSERT_TRUE(link.Ask(0x146A, meOnce, b));
    EXPECT_EQ(b, kit::HonorMoneyTakenAnswer(0, 100));
    ASSERT_TRUE(link.Next(0x1506, b, 1000, [](const kit::LeView& v) { return v.I64(1) == 100; })) << "the money notice";
    ASSERT_TRUE(link.Ask(0x146A, meOnce, b));
    EXPECT_EQ(b, kit::HonorMoneyTakenAnswer(0, 0)) << "taken once";
    ASSERT_TRUE(link.Ask(0x1469, meOnce, b));
    EXPECT_EQ(b, kit::HonorDecideListAnswer(0, 0));
    ASSERT_TRUE(link.Ask(0x1468, Body(kit::LeBytes().U32(0x7FFFFFF0).U32(0)), b));
    EXPECT_EQ(b[0], 1) << "nobody of that id";
    ASSERT_TRUE(link.Ask(0x1466, std::vector<uint8_t>(16, 0), b));
    EXPECT_EQ(b, kit::HonorItemDecideAnswer(1));

    // The mall: a Battle Potion for 5 of the medals; the Battle Elixir (20) is too dear now, unknown
    // goods and another quantity are refused.
    ASSERT_TRUE(link.Ask(0x280A, Body(kit::LeBytes().U32(4061).U32(0).U8(1)), b));
    ASSERT_EQ(b.size(), 76u);
    EXPECT_EQ(kit::LeView(b).I32(0), 0);
    EXPECT_EQ(kit::LeView(b).U32(4), 4061u);
    EXPECT_EQ(kit::LeView(b).U32(65), kMedal);
    EXPECT_EQ(kit::LeView(b).U32(69), medalId);
    EXPECT_EQ(b.at(74), medalSlot);
    EXPECT_EQ(b.at(75), 0) << "the five medals used up";
    for (const auto& request : {kit::LeBytes().U32(4061).U32(0).U8(1), kit::LeBytes().U32(4063).U32(0).U8(1),
                                kit::LeBytes().U32(4099).U32(0).U8(1), kit::LeBytes().U32(4062).U32(0).U8(2)}) {
        ASSERT_TRUE(link.Ask(0x280A, Body(request), b));
        EXPECT_EQ(kit::LeView(b).I32(0), 1);
    }

    // Back where the player came from: the warp answer's code 55, Bram gone, the gates open again.
    ASSERT_TRUE(link.Next(0x8002, b, 25000)) << game.demo.process.Stderr();
    EXPECT_EQ(b, kit::WarpAnswer(55, game.x, game.y, game.z));
    ASSERT_TRUE(link.Next(0x1204, b, 3000, [&](const kit::LeView& v) { return v.U32(4) == bram; }));
    ASSERT_TRUE(link.Next(0x2805, b));
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

TEST(DemoArena, ShortEntriesAndArrivalsAwayFromThePortalsAreRefusedAndChangeNothing) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Outsider", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(4, 0), b));
    EXPECT_EQ(b, kit::BattlefieldEnterAnswer(4, 0));
    // Outside a match nobody has a team.
    ASSERT_TRUE(link.Ask(0x2807, Body(kit::LeBytes().U32(uint32_t(game.id))), b));
    EXPECT_EQ(b, kit::BattlefieldTeamAnswer(uint32_t(game.id), 0));
    // An arrival far from team 1's portals (one of team 2's) is refused: back where it was, out again.
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(10, 0), b));
    EXPECT_EQ(b, kit::BattlefieldEnterAnswer(0, 1));
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(1180648.0f, 3906.3f, kPortalZ, 49, 0), b));
    EXPECT_EQ(b, kit::WarpAnswer(31, game.x, game.y, game.z));
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(10, 0), b));
    EXPECT_EQ(b, kit::BattlefieldEnterAnswer(0, 1)) << "out again, so the gates take the player anew";
    // A wrong kind of warp report is not the arena's either.
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(kPortalX, 3906.3f, kPortalZ, 0, 0), b));
    EXPECT_EQ(b, kit::WarpAnswer(31, game.x, game.y, game.z));
    // An idle report outside the battlefield is refused.
    ASSERT_TRUE(link.Ask(0x280B, {1}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{1});
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// The area-occupation war on the server's clock (a 12 s cycle here: 6 s before the fight, then 2 s
// each of the call-up, the war and its end): each state is told as it comes (the applications only
// after a war), the war's start with area 1's scores (the Wayfarers, who applied for it) and the time
// left, its end with the areas' statues' owners and area 1's winner: the Wayfarers, for Odo's watch.
TEST(DemoAreaWar, TheWarComesAndGoesOnTheServersClockWithItsScoresAndItsWinner) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Herald", why, {"--war-period", "12"})) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    // Coming in while the applications are open: nothing said yet.
    ASSERT_TRUE(link.Next(0x2201, b, 8000));
    EXPECT_EQ(b, kit::AreaWarStateNotice(2, 5)) << "the call-up";
    ASSERT_TRUE(link.Next(0x2201, b, 4000));
    EXPECT_EQ(b, kit::AreaWarStateNotice(3, 5)) << "the war runs";
    ASSERT_TRUE(link.Next(0x2220, b, 1000));
    ASSERT_EQ(b.size(), 40u);
    const kit::LeView scores(b);
    EXPECT_EQ(scores.I32(2), 1);
    EXPECT_GE(scores.I32(6), 1);
    EXPECT_LE(scores.I32(6), 2);
    const uint32_t wayfarers = scores.U32(12);
    EXPECT_NE(wayfarers, 0u) << "the Wayfarers fight for area 1";
    EXPECT_LE(scores.U32(16), 1u) << "Odo's watch has only begun";
    ASSERT_TRUE(link.Next(0x2201, b, 4000));
    EXPECT_EQ(b, kit::AreaWarStateNotice(4, 5)) << "the war is over";
    for (uint32_t area = 1; area <= 3; ++area) {
        ASSERT_TRUE(link.Next(0x2222, b, 1000)) << area;
        EXPECT_EQ(b, kit::AreaWarOwnerNotice({0x40000 + area, 0, area == 1 ? wayfarers : 0})) << area;
    }
    ASSERT_TRUE(link.Next(0x220F, b, 1000));
    EXPECT_EQ(b, kit::AreaWarResultNotice(wayfarers));
    ASSERT_TRUE(link.Next(0x2201, b, 4000));
    EXPECT_EQ(b, kit::AreaWarStateNotice(1, 5)) << "the next cycle";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// A fresh world whose war starts after PERIOD seconds: Marshal and Herald made anew, the world's own
// Guest and Demo taken as they are, each entered through one of its four gates.
void EnterFourPlayers(kit::DemoServer& demo, const std::string& period, kit::WorldPlayer& a, kit::WorldPlayer& b,
                      kit::WorldPlayer& c, kit::WorldPlayer& d) {
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--war-period", period, "--max-clients", "4"}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    ASSERT_EQ(gates.size(), 4u);
    ASSERT_TRUE(a.Enter(gates[0], "Marshal", why)) << why;
    ASSERT_TRUE(b.Enter(gates[1], "Herald", why)) << why;
    ASSERT_TRUE(c.Enter(gates[2], "Guest", why, false)) << why;
    ASSERT_TRUE(d.Enter(gates[3], "Demo", why, false)) << why;
}

// Applications and the fight (an 18 s cycle: 9 s of applications, then 3 s each): three masters apply
// while applications are open; the Wayfarers hold area 1's place, so the first goes to area 2, the
// second to area 3, the third back to area 1; each hears its area flags, the list shows the four
// guilds with their areas. In the call-up each master enters its own area (another is refused) and is
// put on its ground; the war's seconds score for the one in area 2, whose guild takes the area at the
// end (its statue's owner), while area 3, where nobody went, stays without a holder. Refusals: short,
// no area named, not a master, twice, out of time; entries and arrivals outside the guild's area.
TEST(DemoAreaWar, MastersApplyAreaByAreaAndTheGuildThatStandsInItsAreaTakesIt) {
    kit::DemoServer demo;
    std::string why;
    kit::WorldPlayer a, b2, c, loner;
    ASSERT_NO_FATAL_FAILURE(EnterFourPlayers(demo, "18", a, b2, c, loner));
    ASSERT_EQ(kit::FoundAGuild(a, "Banners"), 0) << demo.process.Stderr();
    ASSERT_EQ(kit::FoundAGuild(b2, "Pennants"), 0) << demo.process.Stderr();
    ASSERT_EQ(kit::FoundAGuild(c, "Crests"), 0) << demo.process.Stderr();
    std::vector<uint8_t> b;
    const std::vector<uint8_t> area1 = {1, 0, 0, 0, 0, 0}, refusedApply = kit::AreaWarApplyAnswer(142);
    const struct {
        std::vector<uint8_t> body;
        const char* why;
    } refusedApplications[] = {{{1}, "short"}, {{0, 0, 0, 0, 0, 0}, "no area"}, {{8, 0, 0, 0, 0, 0}, "no such area"}};
    for (const auto& apply : refusedApplications) {
        ASSERT_TRUE(a.link->Ask(0x2202, apply.body, b));
        EXPECT_EQ(b, refusedApply) << apply.why;
    }
    ASSERT_TRUE(loner.link->Ask(0x2202, area1, b));
    EXPECT_EQ(b, refusedApply) << "not in a guild";
    ASSERT_TRUE(loner.link->Ask(0x2203, {0}, b));
    EXPECT_EQ(b, kit::AreaWarOwnApplicationAnswer(5)) << "no application";

    const struct {
        kit::WorldPlayer* master;
        uint8_t flags;
    } placed[] = {{&a, 0x02}, {&b2, 0x04}, {&c, 0x01}};
    for (const auto& p : placed) {
        ASSERT_TRUE(p.master->link->Ask(0x2202, area1, b)) << p.master->name;
        ASSERT_EQ(b, kit::AreaWarApplyAnswer(0)) << p.master->name << demo.process.Stderr();
        ASSERT_TRUE(p.master->link->Next(0x2219, b, 1000));
        EXPECT_EQ(b, kit::AreaWarFlagsNotice(p.flags)) << p.master->name;
    }
    ASSERT_TRUE(a.link->Ask(0x2202, area1, b));
    EXPECT_EQ(b, refusedApply) << "applied already";
    ASSERT_TRUE(a.link->Ask(0x2203, {0}, b));
    EXPECT_EQ(b, kit::AreaWarOwnApplicationAnswer(0));

    // The list: applications are open (told first), four guilds by id, each with its area.
    ASSERT_TRUE(a.link->Send(0x2204, {0}));
    ASSERT_TRUE(a.link->Next(0x2201, b, 1000));
    EXPECT_EQ(b, kit::AreaWarStateNotice(1, 5));
    ASSERT_TRUE(a.link->Next(0x2204, b, 1000));
    ASSERT_EQ(b.size(), 4268u);
    const kit::LeView list(b);
    ASSERT_EQ(list.U16(6), 4u);
    const auto entryOf = [&](const std::string& name) {
        for (size_t e = 0; e < 4; ++e)
            if (list.Text(8 + 71 * e + 4, 18) == name) return 8 + 71 * e;
        return SIZE_MAX;
    };
    for (size_t e = 1; e < 4; ++e) EXPECT_GT(list.U32(8 + 71 * e), list.U32(8 + 71 * (e - 1))) << "by guild id";
    const size_t wayfarers = entryOf("Wayfarers");
    ASSERT_NE(wayfarers, SIZE_MAX) << "the Wayfarers applied";
    EXPECT_EQ(list.Text(wayfarers + 22, 21), "Odo");
    EXPECT_EQ(list.U8(wayfarers + 65), 0x01);
    const std::string names[] = {"Banners", "Pennants", "Crests"};
    for (size_t k = 0; k < 3; ++k) {
        const size_t at = entryOf(names[k]);
        ASSERT_NE(at, SIZE_MAX) << names[k];
        EXPECT_EQ(list.U32(at), uint32_t(placed[k].master->id)) << names[k];
        EXPECT_EQ(list.Text(at + 22, 21), placed[k].master->name);
        EXPECT_EQ(list.U16(at + 43), 50u) << "the limit";
        EXPECT_EQ(list.U8(at + 65), placed[k].flags);
        EXPECT_EQ(list.U16(at + 66), 1u) << "one member";
    }

    // The call-up: each master enters its own area only.
    ASSERT_TRUE(a.link->Next(0x2201, b, 12000, [](const kit::LeView& v) { return v.U8(0) == 2; }));
    ASSERT_TRUE(a.link->Ask(0x2202, area1, b));
    EXPECT_EQ(b, refusedApply) << "applications are over";
    const std::vector<uint8_t> refused = kit::AreaWarEnterAnswer(142, 0);
    for (const std::vector<uint8_t>& entry : {std::vector<uint8_t>{}, std::vector<uint8_t>{1}, std::vector<uint8_t>{3},
                                              std::vector<uint8_t>{4}, std::vector<uint8_t>{0}}) {
        ASSERT_TRUE(a.link->Ask(0x2209, entry, b));
        EXPECT_EQ(b, refused) << "area " << (entry.empty() ? -1 : entry[0]);
    }
    constexpr float kGround = 3906.25f;
    // Area 2's spawn point B (RANDOM_PORTAL_WSZ03_B); area 1's A (RANDOM_PORTAL_WSZ01_A).
    constexpr float kArea2X = 1171712.0f, kArea1X = 1089792.0f, kSpawnZ = 51456.0f, kArea1Z = 41216.0f;
    ASSERT_TRUE(a.link->Ask(0x2209, {2}, b));
    ASSERT_EQ(b, kit::AreaWarEnterAnswer(0, 0));
    ASSERT_TRUE(a.link->Ask(0x8002, kit::WarpRequestBody(kArea1X, 0, kArea1Z, 12, 161), b));
    EXPECT_EQ(b[0], 31) << "another area's spawn point";
    ASSERT_TRUE(a.link->Ask(0x2209, {2}, b));
    ASSERT_EQ(b, kit::AreaWarEnterAnswer(0, 0));
    ASSERT_TRUE(a.link->Ask(0x8002, kit::WarpRequestBody(kArea2X + 20, 0, kSpawnZ, 12, 170), b));
    EXPECT_EQ(b, kit::WarpAnswer(0, kArea2X + 20, kGround, kSpawnZ));
    ASSERT_TRUE(c.link->Ask(0x2209, {1}, b));
    ASSERT_EQ(b, kit::AreaWarEnterAnswer(0, 0));
    ASSERT_TRUE(c.link->Ask(0x8002, kit::WarpRequestBody(kArea1X, 0, kArea1Z, 12, 161), b));
    EXPECT_EQ(b, kit::WarpAnswer(0, kArea1X, kGround, kArea1Z));
    ASSERT_TRUE(b2.link->Ask(0x2209, {2}, b));
    EXPECT_EQ(b, refused) << "area 2 is not the Pennants'";

    // The war: the Banners score in area 2, a point a second.
    ASSERT_TRUE(a.link->Next(0x2220, b, 8000, [&](const kit::LeView& v) {
        return v.I32(2) >= 1 && v.U32(12) == uint32_t(a.id) && v.U32(16) >= 2;
    })) << demo.process.Stderr();
    ASSERT_TRUE(a.link->Ask(0x2218, {0}, b));
    EXPECT_GE(kit::LeView(b).U32(2), 2u) << "the guild's points";
    EXPECT_EQ(kit::LeView(b).Text(14, 21), "Banners");

    // The end: area 2's statue is the Banners', area 3's nobody's; each master hears its area's winner.
    ASSERT_TRUE(a.link->Next(0x2201, b, 8000, [](const kit::LeView& v) { return v.U8(0) == 4; }));
    ASSERT_TRUE(a.link->Next(0x2222, b, 1000, [](const kit::LeView& v) { return v.U32(0) == 0x40002; }));
    EXPECT_EQ(b, kit::AreaWarOwnerNotice({0x40002, 0, uint32_t(a.id)}));
    ASSERT_TRUE(a.link->Next(0x2222, b, 1000, [](const kit::LeView& v) { return v.U32(0) == 0x40003; }));
    EXPECT_EQ(b, kit::AreaWarOwnerNotice({0x40003, 0, 0}));
    ASSERT_TRUE(a.link->Next(0x220F, b, 1000));
    EXPECT_EQ(b, kit::AreaWarResultNotice(uint32_t(a.id)));
    ASSERT_TRUE(b2.link->Next(0x220F, b, 3000));
    EXPECT_EQ(b, kit::AreaWarResultNotice(0)) << "nobody took area 3";
    ASSERT_TRUE(a.link->Next(0x220A, b, 1000));
    ASSERT_TRUE(a.link->Ask(0x2223, {2}, b));
    EXPECT_EQ(b, kit::AreaWarOwnersAnswer(0, {{0x40002, 0, uint32_t(a.id)}}));
    ASSERT_TRUE(a.link->Ask(0x2223, {3}, b));
    EXPECT_EQ(b, kit::AreaWarOwnersAnswer(0, {}));
    ASSERT_TRUE(a.link->Ask(0x2223, {}, b));
    EXPECT_EQ(b, kit::AreaWarOwnersAnswer(142, {}));
    // The war NPC's reward: a red potion in the bags of the holders' master, once a war; nothing for a
    // guild that holds no area.
    ASSERT_TRUE(a.link->Ask(0x222C, {0}, b));
    ASSERT_EQ(b.size(), 673u);
    const kit::LeView reward(b);
    EXPECT_EQ(reward.U8(0), 0u);
    EXPECT_EQ(reward.U32(1), 0x2B0001u) << "a red potion";
    EXPECT_EQ(reward.U8(51), 1u) << "into the bags";
    EXPECT_EQ(reward.U8(62 + 50), 255u) << "the records after it are empty";
    ASSERT_TRUE(a.link->Ask(0x222C, {0}, b));
    EXPECT_EQ(b, kit::AreaWarRewardAnswer(179)) << "taken already";
    ASSERT_TRUE(b2.link->Ask(0x222C, {0}, b));
    EXPECT_EQ(b, kit::AreaWarRewardAnswer(92)) << "the Pennants hold no area";
    // Sent out: its report of the bound portal is taken, a second one is nobody's.
    ASSERT_TRUE(a.link->Ask(0x8002, kit::WarpRequestBody(300010, 3906, 240020, 13, 2, 2), b));
    EXPECT_EQ(b, kit::WarpAnswer(0, 300010, 3906, 240020));
    ASSERT_TRUE(a.link->Ask(0x8002, kit::WarpRequestBody(300010, 3906, 240020, 13, 2, 2), b));
    EXPECT_EQ(b[0], 31) << "a second report is nobody's";
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

// The statues (a 30 s cycle: 15 s of applications, then 5 s each): four masters apply, the first and
// the fourth are placed in area 2 and enter it in the call-up, where its statue appears to each, 400
// out of the spawn point, at full life and nobody's. A strike is refused (no answer, no blow) before
// the war and on another area's statue. In the war the first master strikes:
// four blows of 250, each told as the combat result and the statue's state; at 0 it falls to the
// Banners (the destruction, the new owner, the statue again at full life), whose own strike is refused
// from then on (its state told again); the fourth master's blow is told to the Banners as an attack.
// The Banners hold area 2 at the end.
TEST(DemoAreaWar, AStatueStruckToNothingFallsToTheStrikersGuildWhichHoldsTheArea) {
    kit::DemoServer demo;
    std::string why;
    kit::WorldPlayer a, b2, c, d;
    ASSERT_NO_FATAL_FAILURE(EnterFourPlayers(demo, "30", a, b2, c, d));
    const char* guilds[] = {"Banners", "Pennants", "Crests", "Quills"};
    kit::WorldPlayer* masters[] = {&a, &b2, &c, &d};
    std::vector<uint8_t> b;
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(kit::FoundAGuild(*masters[k], guilds[k]), 0) << demo.process.Stderr();
        ASSERT_TRUE(masters[k]->link->Ask(0x2202, {1, 0, 0, 0, 0, 0}, b)) << guilds[k];
        ASSERT_EQ(b, kit::AreaWarApplyAnswer(0)) << guilds[k] << demo.process.Stderr();
    }
    ASSERT_TRUE(kit::DemoLogged(demo, "Quills applied for the war: area 2", 2000)) << demo.process.Stderr();

    constexpr uint32_t kStatue = 0x470001, kArea2Statue = 0x40002, kArea3Statue = 0x40003;
    constexpr float kGround = 3906.25f, kArea2X = 1171712.0f, kSpawnZ = 51456.0f, kStatueZ = kSpawnZ + 400.0f;
    const auto strike = [&](kit::WorldPlayer& p, uint32_t id) {
        return p.link->Send(
            0x1307, Body(kit::LeBytes().U32(kStatue).U32(id).I32(0).F32(kArea2X).F32(0).F32(kStatueZ).U8(0)));
    };
    ASSERT_TRUE(a.link->Next(0x2201, b, 20000, [](const kit::LeView& v) { return v.U8(0) == 2; }));
    for (kit::WorldPlayer* p : {&a, &d}) {
        ASSERT_TRUE(p->link->Ask(0x2209, {2}, b)) << p->name;
        ASSERT_EQ(b, kit::AreaWarEnterAnswer(0, 0)) << p->name;
        ASSERT_TRUE(p->link->Ask(0x8002, kit::WarpRequestBody(kArea2X + 20, 0, kSpawnZ, 12, 170), b)) << p->name;
        ASSERT_EQ(b, kit::WarpAnswer(0, kArea2X + 20, kGround, kSpawnZ)) << p->name;
        ASSERT_TRUE(p->link->Next(0x120C, b, 1000)) << p->name;
        EXPECT_EQ(b, kit::StatueAppearBody(kStatue, kArea2Statue, kArea2X, kGround, kStatueZ, 1000, 1000, 0, 0))
            << p->name;
    }
    // Refused: before the war, from outside the area, another area's statue.
    ASSERT_TRUE(strike(a, kArea2Statue));
    ASSERT_TRUE(kit::DemoLogged(demo, "Marshal's strike on a statue refused: not in the war", 2000))
        << demo.process.Stderr();

    ASSERT_TRUE(a.link->Next(0x2201, b, 8000, [](const kit::LeView& v) { return v.U8(0) == 3; }));
    ASSERT_TRUE(strike(d, kArea3Statue));
    ASSERT_TRUE(kit::DemoLogged(demo, "Demo's strike on a statue refused: not in its area", 2000))
        << demo.process.Stderr();
    EXPECT_FALSE(d.link->Next(0x1301, b, 200)) << "a refused strike strikes nothing";
    ASSERT_TRUE(strike(a, kArea2Statue));
    const uint32_t banners = uint32_t(a.id), quills = uint32_t(d.id);
    for (int32_t life : {750, 500, 250, 0}) {
        ASSERT_TRUE(a.link->Next(0x1301, b, 3000)) << life << demo.process.Stderr();
        EXPECT_EQ(b, kit::AttackResultBody(kit::LeView(b).U32(0), uint32_t(a.id), kStatue, kArea2Statue, 257, 250, life))
            << life;
        if (life == 0) break;
        for (kit::WorldPlayer* p : {&a, &d}) {
            ASSERT_TRUE(p->link->Next(0x221C, b, 1000)) << life << p->name;
            EXPECT_EQ(b, kit::AreaWarObjectStateNotice(kStatue, kArea2Statue, life, 0, 0, 4097)) << life << p->name;
        }
    }
    for (kit::WorldPlayer* p : {&a, &d}) {
        ASSERT_TRUE(p->link->Next(0x221C, b, 1000)) << p->name;
        EXPECT_EQ(b, kit::AreaWarObjectStateNotice(kStatue, kArea2Statue, 1000, 0, banners, 4097)) << p->name;
        ASSERT_TRUE(p->link->Next(0x221B, b, 1000)) << p->name;
        EXPECT_EQ(b, kit::AreaWarDestroyedNotice(kStatue, kArea2Statue, banners, 0)) << p->name;
        ASSERT_TRUE(p->link->Next(0x2222, b, 1000)) << p->name;
        EXPECT_EQ(b, kit::AreaWarOwnerNotice({kArea2Statue, 0, banners})) << p->name;
    }
    ASSERT_TRUE(kit::DemoLogged(demo, "the statue of area 2 falls to Banners", 1000)) << demo.process.Stderr();
    // The Banners' own statue now; the Quills strike it, and the Banners hear of it.
    ASSERT_TRUE(strike(a, kArea2Statue));
    ASSERT_TRUE(kit::DemoLogged(demo, "Marshal's strike on a statue refused: own statue", 2000))
        << demo.process.Stderr();
    ASSERT_TRUE(a.link->Next(0x221C, b, 1000));
    EXPECT_EQ(b, kit::AreaWarObjectStateNotice(kStatue, kArea2Statue, 1000, 0, banners, 4097));
    ASSERT_TRUE(strike(d, kArea2Statue));
    ASSERT_TRUE(d.link->Next(0x1301, b, 2000)) << demo.process.Stderr();
    EXPECT_EQ(b, kit::AttackResultBody(kit::LeView(b).U32(0), uint32_t(d.id), kStatue, kArea2Statue, 257, 250, 750));
    ASSERT_TRUE(a.link->Next(0x222A, b, 2000)) << demo.process.Stderr();
    EXPECT_EQ(b, kit::AreaWarAttackedNotice(2, quills, kStatue, kArea2Statue));
    ASSERT_TRUE(a.link->Ask(0x2223, {2}, b));
    EXPECT_EQ(b, kit::AreaWarOwnersAnswer(0, {{kArea2Statue, 0, banners}}));

    // The end: the fall's points keep area 2 with the Banners; the statue goes as they are sent out.
    ASSERT_TRUE(kit::DemoLogged(demo, "area 2 goes to Banners", 8000)) << demo.process.Stderr();
    ASSERT_TRUE(a.link->Next(0x1204, b, 3000, [](const kit::LeView& v) { return v.U32(4) == kArea2Statue; }));
    ASSERT_TRUE(a.link->Next(0x220A, b, 1000));
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

}  // namespace demo_arena
