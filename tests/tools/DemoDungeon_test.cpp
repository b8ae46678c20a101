// The demo world's dungeon, as a client's bytes: the keeper's entrance row, the information, enter,
// stage and map-loaded steps put the player in the hall, whose three guards are the mission; their
// deaths count, the clear pays its reward (kept after a restart), the steward's dice pay their prize
// once, and the way out puts the player back where it entered and closes the dungeon. Steps out of
// order, under another key, away from the keeper or twice are refused and change nothing; a player
// who leaves the world inside the hall comes back outside it.
#include "support/DemoServerLink.h"
#include "support/HonorListBodies.h"
#include "support/IndunBodies.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using kit::Body;
using kit::GameLink;
using kit::InGame;

constexpr uint32_t kDelveGuard = 0x40002;
constexpr float kDelveHallX = 6 * 262144.0f + 131072.0f, kDelveHallZ = 5 * 262144.0f + 131072.0f;
constexpr float kDelveStartX = 296056.0f, kDelveStartZ = 285486.0f;
// Before the dungeon keeper, who stands in the town's first row (1730 right, 60 behind the start point).
constexpr float kKeeperSideX = kDelveStartX + 1730.0f, kKeeperSideZ = kDelveStartZ - 60.0f + 100.0f;

// The keeper's row and the information that follows it: the dungeon's key (0 when refused).
uint32_t AskDungeonEntry(GameLink& link, uint8_t& result) {
    std::vector<uint8_t> b;
    if (!link.Ask(0x2501, {0, 0}, b) || b.size() != 27) return 0;
    result = b.at(0);
    if (result != 0 || !link.Next(0x2503, b) || b.size() != 11) return 0;
    const kit::LeView info(b);
    EXPECT_EQ(info.U32(0), 0u);
    EXPECT_EQ(info.U8(4), 3) << "the enter window asks first";
    EXPECT_EQ(info.U8(5), 0) << "the Elemental Dungeon";
    EXPECT_EQ(info.U8(6), 0) << "the elemental kind";
    return info.U32(7);
}

// Enter, stage and map loaded: the player in the hall; the guards' ids by where they stand.
bool EnterDungeonHall(GameLink& link, uint32_t key, std::map<uint32_t, std::pair<float, float>>& guards) {
    std::vector<uint8_t> b;
    if (!link.Ask(0x2505, kit::IndunEnterRequest(key, 3), b) || b != kit::IndunEnterAnswer(0, 64)) return false;
    if (!link.Ask(0x2506, kit::IndunStageRequest(3, key, 64), b) || b.size() != 14 || b.at(0) != 0) return false;
    EXPECT_EQ(kit::LeView(b).F32(2), kDelveHallX);
    EXPECT_EQ(kit::LeView(b).F32(10), kDelveHallZ);
    if (!link.Ask(0x2513, kit::IndunMapLoadedRequest(key, 64), b)) return false;
    for (int i = 0; i < 3; ++i) {
        if (!link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(0) == kDelveGuard; })) return false;
        guards[kit::LeView(b).U32(4)] = {kit::LeView(b).F32(8), kit::LeView(b).F32(16)};
    }
    return true;
}

TEST(DemoDungeon, TheKeepersRowLeadsIntoTheHallWhoseGuardsClearTheMissionForARewardKeptAfterARestart) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Delver", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(0) == 0x50014; }))
        << "the dungeon keeper stands in town";
    ASSERT_TRUE(game.MoveTo(kKeeperSideX, kKeeperSideZ));
    uint8_t result = 99;
    const uint32_t key = AskDungeonEntry(link, result);
    ASSERT_EQ(result, 0);
    ASSERT_NE(key, 0u);
    // The enter window's question shows the lobby stage.
    ASSERT_TRUE(link.Ask(0x250B, kit::IndunKeyBody(key), b));
    EXPECT_EQ(b, kit::IndunStageInfoBody(0, 3, 1, 1, 0, 0));

    std::map<uint32_t, std::pair<float, float>> guards;
    ASSERT_TRUE(EnterDungeonHall(link, key, guards)) << game.demo.process.Stderr();
    ASSERT_TRUE(link.Next(0x250B, b));
    EXPECT_EQ(b, kit::IndunStageInfoBody(1, 3, 1, 2, 3, 0)) << "the mission: three guards";
    ASSERT_TRUE(link.Next(0x250D, b));
    EXPECT_EQ(kit::LeView(b).U32(0), 0u) << "the stage begins";
    ASSERT_EQ(guards.size(), 3u);
    // A step of the player's own inside the hall is taken; one out of it is not.
    game.x = kDelveHallX, game.z = kDelveHallZ;
    ASSERT_TRUE(game.MoveTo(kDelveHallX, kDelveHallZ + 10));
    ASSERT_TRUE(game.MoveTo(kDelveStartX, kDelveStartZ));
    ASSERT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("refused: out of the dungeon's hall") != std::string::npos; }, 3000));

    // The dice wait for the clear.
    ASSERT_TRUE(link.Ask(0x251F, {1}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{4});
    uint32_t count = 0;
    for (const auto& [id, place] : guards) {
        ASSERT_TRUE(link.Send(0x1307, Body(kit::LeBytes().U32(kDelveGuard).U32(id).I32(0).F32(place.first).F32(0).F32(place.second).U8(0))));
        ASSERT_TRUE(link.Next(0x250C, b, 3000)) << game.demo.process.Stderr();
        EXPECT_EQ(kit::LeView(b).U32(0), ++count);
    }
    // The reward: 500 money, a potion, the pet revival and the release scroll and the remote trade
    // ticket (in bag slots of their own), the clear named, the reward window's score.
    ASSERT_TRUE(link.Next(0x1506, b, 3000, [](const kit::LeView& v) { return v.I64(1) == 500; }));
    EXPECT_EQ(kit::LeView(b).I64(9), 10500);
    std::vector<uint8_t> slots;
    for (uint32_t type : {0x2B0001u, 0x2F1003u, 0x2F1007u, 0x2F1009u}) {
        ASSERT_TRUE(link.Next(0x1504, b)) << std::hex << type;
        EXPECT_EQ(kit::LeView(b).U32(5), type);
        slots.push_back(b.at(5 + 51));
    }
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "two in one slot";
    ASSERT_TRUE(link.Next(0x2529, b));
    EXPECT_EQ(kit::LeView(b).Text(0, 21), "Delver");
    ASSERT_TRUE(link.Next(0x250E, b));
    EXPECT_GE(kit::LeView(b).I32(8), 100);
    // Every frame up to the reward window has been read: the archers left no wolf's loot and taught
    // only the clear's 200 (level 2 and 100 over).
    EXPECT_FALSE(link.Next(0x1201, b, 0)) << "loot beside an archer";
    std::vector<uint8_t> experience;
    while (link.Next(0x1809, b, 0)) experience = b;
    ASSERT_FALSE(experience.empty());
    EXPECT_EQ(kit::LeView(experience).I64(2), 100);
    EXPECT_EQ(kit::LeView(experience).U16(10), 0) << "no wolf counted";
    {
        // The server logs the last death after it sent the reward: waited for, not raced.
        EXPECT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("archer 712 died in the dungeon") != std::string::npos; }, 3000));
        const std::string log = game.demo.process.Stderr();
        EXPECT_NE(log.find("strikes archer 710"), std::string::npos) << log;
        EXPECT_NE(log.find("archer 712 died in the dungeon"), std::string::npos) << log;
        EXPECT_EQ(log.find("wolf 71"), std::string::npos) << log;
        EXPECT_EQ(log.find("loot "), std::string::npos) << log;
    }

    // The steward's dice: shown, rolled once; the prize is 100 a reel on its own number, 1,000 more
    // for three alike.
    ASSERT_TRUE(link.Ask(0x251F, {1}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{0});
    ASSERT_TRUE(link.Ask(0x2520, {1}, b));
    EXPECT_EQ(b.at(0), 1);
    ASSERT_TRUE(link.Ask(0x2520, {2}, b));
    EXPECT_EQ(b.at(0), 2);
    ASSERT_TRUE(link.Next(0x2520, b));
    ASSERT_EQ(b.size(), 28u);
    EXPECT_EQ(b.at(0), 4);
    const std::vector<uint8_t> stopped = b;
    const kit::LeView reels(stopped);
    int64_t prize = 0;
    for (int i = 0; i < 3; ++i) prize += reels.I32(1 + 9 * size_t(i)) == i ? 100 : 0;
    if (reels.I32(1) == reels.I32(10) && reels.I32(10) == reels.I32(19)) prize += 1000;
    if (prize) {
        ASSERT_TRUE(link.Next(0x1506, b));
        EXPECT_EQ(kit::LeView(b).I64(9), 10500 + prize);
    }
    // The roll shown, the dice end: the client closes the reels and opens the result window.
    ASSERT_TRUE(link.Next(0x2520, b, 10000)) << game.demo.process.Stderr();
    ASSERT_EQ(b.size(), 28u);
    EXPECT_EQ(b.at(0), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(int(b.at(5 + 9 * size_t(i))), reels.I32(1 + 9 * size_t(i)) == i ? 1 : 0) << "reel " << i << " won";
    ASSERT_TRUE(link.Ask(0x251F, {1}, b));
    EXPECT_EQ(b, std::vector<uint8_t>{4}) << "once a run";

    // The way out: back before the keeper, where the player entered from; the dungeon closes.
    ASSERT_TRUE(link.Ask(0x2507, kit::IndunLeaveRequest(0), b));
    EXPECT_EQ(b, kit::IndunPlaceBody(kKeeperSideX, 3906.3f, kKeeperSideZ));
    ASSERT_TRUE(link.Ask(0x2508, kit::IndunPlaceBody(kKeeperSideX, 3906.3f, kKeeperSideZ), b));
    ASSERT_TRUE(link.Next(0x2522, b));
    EXPECT_EQ(b, kit::IndunClosedBody(key));
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();

    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    EXPECT_EQ(money, 10500 + prize) << "the reward is kept";
}

TEST(DemoDungeon, StepsOutOfOrderUnderAnotherKeyAwayFromTheKeeperOrTwiceAreRefused) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Doubter", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    struct Case {
        uint16_t opcode;
        std::vector<uint8_t> body, answer;
        const char* what;
    };
    auto ask = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            ASSERT_TRUE(link.Ask(c.opcode, c.body, b)) << c.what;
            EXPECT_EQ(b, c.answer) << c.what;
        }
    };
    ask({{0x2501, {0}, kit::IndunEnterPartyAnswer(4, 0), "a short entrance request"},
         {0x2505, kit::IndunEnterRequest(0x1234, 3), kit::IndunEnterAnswer(8, 0), "enter without the keeper's row"},
         {0x2506, kit::IndunStageRequest(3, 0x1234, 64), kit::IndunStageAnswer(8, 0, 0, 0, 0), "a stage before entering"},
         {0x251F, {1}, {4}, "dice outside a dungeon"},
         {0x2520, {2}, kit::IndunDiceBody(3, {0, 0, 0}), "a roll without the dice"},
         {0x2507, kit::IndunLeaveRequest(0), kit::IndunPlaceBody(kDelveStartX, 3906.3f, kDelveStartZ), "leaving while outside"},
         {0x251B, kit::IndunKeyBody(0x1234), kit::IndunMemberListBody(8, {}), "the members of no room"},
         {0x251A, {}, kit::IndunListBody(0, {}), "no open dungeon"}});
    // Away from the keeper (the start point is too).
    ASSERT_TRUE(game.MoveTo(kDelveStartX - 600, kDelveStartZ));
    ASSERT_TRUE(link.Ask(0x2501, {0, 0}, b));
    EXPECT_EQ(b, kit::IndunEnterPartyAnswer(4, 0));
    ASSERT_TRUE(game.MoveTo(kDelveStartX, kDelveStartZ));
    ASSERT_TRUE(link.Ask(0x2501, {0, 0}, b));
    EXPECT_EQ(b, kit::IndunEnterPartyAnswer(4, 0));
    ASSERT_TRUE(game.MoveTo(kKeeperSideX, kKeeperSideZ));
    uint8_t result = 99;
    const uint32_t key = AskDungeonEntry(link, result);
    ASSERT_NE(key, 0u);
    ask({{0x2501, {0, 0}, kit::IndunEnterPartyAnswer(7, 0), "a second entrance while on the way"},
         {0x2505, kit::IndunEnterRequest(key + 1, 3), kit::IndunEnterAnswer(8, 0), "another dungeon's key"},
         {0x2505, kit::IndunEnterRequest(key, 1), kit::IndunEnterAnswer(8, 0), "another entry mode"},
         {0x2506, kit::IndunStageRequest(3, key, 64), kit::IndunStageAnswer(8, 0, 0, 0, 0), "a stage before Enter"}});
    ASSERT_TRUE(link.Ask(0x2505, kit::IndunEnterRequest(key, 3), b));
    ask({{0x2506, kit::IndunStageRequest(3, key, 65), kit::IndunStageAnswer(8, 0, 0, 0, 0), "another map"}});
    ASSERT_TRUE(link.Ask(0x2506, kit::IndunStageRequest(3, key, 64), b));
    ASSERT_TRUE(link.Ask(0x2513, kit::IndunMapLoadedRequest(key, 64), b));
    ask({{0x2508, kit::IndunPlaceBody(kDelveStartX, 0, kDelveStartZ), kit::IndunAck(), "left before leaving"}});
    EXPECT_EQ(game.demo.process.Stderr().find("Doubter left the dungeon"), std::string::npos);

    // Leaving the world inside the hall: the character comes back where it entered from.
    game.link.reset();
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(kit::GateOnceFree(game.link, kit::GatePort(game.demo), listed));
    ASSERT_TRUE(game.link->Ask(0xD101, Body(kit::LeBytes().I32(game.id)), b)) << game.demo.process.Stderr();
    EXPECT_EQ(kit::LeView(b).F32(80), kKeeperSideX);
    EXPECT_EQ(kit::LeView(b).F32(88), kKeeperSideZ);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

}  // namespace

namespace {

// The honor hub (the PvP button): the honor record and both kill lists are answered from the world's
// PvP kills (none yet for a new character); another list kind or a short request is refused, and so is
// a short battlefield entry.
TEST(DemoHonor, TheHonorRecordAndBothKillListsAreAnsweredAndOtherKindsRefused) {
    kit::InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Duelist", why)) << why;
    kit::GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1464, {0}, b));
    EXPECT_EQ(b, kit::HonorRecord(0, 0, 0, 0));
    for (uint8_t kind : {uint8_t(1), uint8_t(0)}) {
        ASSERT_TRUE(link.Ask(0x1A30, {kind}, b));
        EXPECT_EQ(b, kit::KillListNotice(0, kind, 0, {})) << int(kind);
    }
    ASSERT_TRUE(link.Ask(0x1A30, {7}, b));
    EXPECT_EQ(b, kit::KillListNotice(1, 7, 0, {}));
    ASSERT_TRUE(link.Ask(0x1A30, {}, b));
    EXPECT_EQ(b.at(0), 1);
    // A short battlefield entry is refused ("The battlefield cannot be entered now."; its match: DemoArena).
    ASSERT_TRUE(link.Ask(0x2801, std::vector<uint8_t>(9, 0), b));
    EXPECT_EQ(b, (std::vector<uint8_t>{4, 0}));
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

}  // namespace
