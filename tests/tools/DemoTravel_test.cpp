// The demo world's travel, as a client's bytes: the travel merchant sells the Hillside scroll, whose
// teleport (its use, then the client's warp report naming the scroll's portal) puts the character on
// the Hillside, which it is still on after a restart; the town scroll brings it home and its report
// is answered. Warps to unknown places, without a scroll or away from the portal are refused with the
// character sent back; map memos are kept, refused when they clash or overflow.
#include "support/DemoServerLink.h"
#include "support/ItemPetBodies.h"
#include "support/LeBytes.h"
#include "support/TravelBodies.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using kit::Body;
using kit::DemoServer;
using kit::GameLink;
using kit::GatePort;
using kit::InGame;
using kit::StopWith;

constexpr uint32_t kTravelNpc = 0x50066, kTravelMerchantId = 660;
constexpr uint32_t kHillsideScroll = 0x2E0004, kTownScroll = 0x2E0001;
constexpr uint8_t kRefused = 31;

std::vector<uint8_t> BuyAt(uint32_t npc, uint32_t npcId, uint32_t goods, uint8_t count) {
    return Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(count));
}

// A bought Hillside scroll: its item id and bag slot.
bool BuyScroll(GameLink& link, uint32_t& id, uint8_t& slot) {
    std::vector<uint8_t> b;
    if (!link.Ask(0x1513, BuyAt(kTravelNpc, kTravelMerchantId, kHillsideScroll, 1), b) || b.at(0) != 0) return false;
    id = kit::LeView(b).U32(5);
    slot = b.at(1 + 51);
    return true;
}

// The scroll's teleport: the scroll used, then the client's report of where it put the player.
std::vector<uint8_t> Teleport(GameLink& link, uint32_t scroll, uint8_t slot, int32_t id, float x, float z, int32_t portal,
                              uint8_t kind = 0) {
    std::vector<uint8_t> b;
    if (!link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll, 1, slot, 0x30180, uint32_t(id)), b) || b.at(0) != 0)
        return {};
    if (!link.Ask(0x8002, kit::WarpRequestBody(x, 3906.0f, z, kind, portal), b)) return {};
    return b;
}

TEST(DemoTravel, TheHillsideScrollTakesThePlayerToTheHillsideKeptAfterARestartAndTheTownScrollBringsItHome) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    int32_t id = 0;
    {
        GameLink link(GatePort(demo));
        std::map<int32_t, std::string> listed;
        int64_t money = 0;
        ASSERT_TRUE(link.Gate(listed) && link.Create("Rover", id) == 0 && link.Enter(id, money)) << demo.process.Stderr();
        // The travel merchant stands beside the start point.
        std::vector<uint8_t> b;
        ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(0) == kTravelNpc; }));
        EXPECT_EQ(kit::LeView(b).U32(4), kTravelMerchantId);
        uint32_t scroll = 0;
        uint8_t slot = 0;
        ASSERT_TRUE(BuyScroll(link, scroll, slot));
        EXPECT_EQ(slot, 2) << "after the potions and the town scroll";
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, kTravelMerchantId, 0x3001, 1), b));
        EXPECT_EQ(b.at(0), 1) << "not the travel merchant's goods";
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, 603, kHillsideScroll, 1), b));
        EXPECT_EQ(b.at(0), 1) << "under another NPC's id";
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(0x50008, 661, kHillsideScroll, 1), b));
        EXPECT_EQ(b.at(0), 1) << "not the pet keeper's goods";
        EXPECT_EQ(kit::LeView(b).I64(62), 10000 - 100) << "one scroll paid";

        b = Teleport(link, scroll, slot, id, 300010.0f, 239990.0f, 2);
        ASSERT_EQ(b.size(), 14u);
        EXPECT_EQ(b.at(0), 0) << "the report answered as it is";
        // On the Hillside a walk stays on the Hillside.
        ASSERT_TRUE(link.Send(0x1207, Body(kit::LeBytes().U32(0x60006).F32(300010).F32(3906).F32(239990).F32(301500)
                                                .F32(3906).F32(230000).U32(0).U32(0))));
        // The demo's line may follow its answer on the wire.
        EXPECT_TRUE(demo.process.WaitForStderr("Rover arrived on the Hillside (portal 2)", 3000)) << demo.process.Stderr();
        ASSERT_TRUE(kit::Eventually([&] { return demo.process.Stderr().find("Rover walks to") != std::string::npos; }, 3000))
            << demo.process.Stderr();
    }
    ASSERT_TRUE(StopWith(demo, SIGTERM));

    // The next run: the character is where it walked, on the Hillside; the town scroll takes it home.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(id)), b));
    EXPECT_EQ(kit::LeView(b).F32(80), 301500.0f);
    EXPECT_EQ(kit::LeView(b).F32(88), 230000.0f);
    ASSERT_TRUE(link.Ask(0xD102, {0}, b));
    const kit::LeView page(b);
    ASSERT_EQ(page.U32(6 + 61), kTownScroll);
    const uint32_t town = page.U32(6 + 61 + 4);
    ASSERT_TRUE(link.Ask(0xD10E, {}, b));
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kTownScroll, town, 1, 1, 0x30180, uint32_t(id)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Next(0x1206, b));
    EXPECT_EQ(kit::LeView(b).F32(20), 296056.0f);
    // The client reports the town portal it put the player on; the world put it home already.
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(300000.0f, 3906.0f, 300000.0f, 0, 0), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

TEST(DemoTravel, AWarpToAnUnknownPlaceWithoutAScrollOrAwayFromThePortalSendsThePlayerBack) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Stayer", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    // No scroll used: even the known teleport is refused, the player sent back to the start point.
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(300000, 3906, 240000, 0, 2), b));
    ASSERT_EQ(b.size(), 14u);
    EXPECT_EQ(b.at(0), kRefused);
    EXPECT_EQ(kit::LeView(b).F32(2), 296056.0f);
    EXPECT_EQ(kit::LeView(b).F32(10), 285486.0f);
    struct Case {
        float x, z;
        uint8_t kind;
        int32_t portal;
        const char* what;
    };
    for (const Case& c : {Case{1000, 1000, 0, 1, "another portal than the scroll's"},
                          Case{300000, 240000, 0, 99, "an unknown portal"},
                          Case{300000, 250000, 0, 2, "away from the portal"},
                          Case{300000, 240000, 4, 2, "another warp kind"}}) {
        uint32_t scroll = 0;
        uint8_t slot = 0;
        ASSERT_TRUE(BuyScroll(link, scroll, slot)) << c.what;
        b = Teleport(link, scroll, slot, game.id, c.x, c.z, c.portal, c.kind);
        ASSERT_EQ(b.size(), 14u) << c.what;
        EXPECT_EQ(b.at(0), kRefused) << c.what;
        EXPECT_EQ(kit::LeView(b).F32(2), 296056.0f) << c.what;
    }
    // A scroll is not used when it is not the player's, not where the request says, or while another
    // teleport waits for its report.
    uint32_t scroll = 0;
    uint8_t slot = 0;
    ASSERT_TRUE(BuyScroll(link, scroll, slot));
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll + 1000, 1, slot, 0x30180, uint32_t(game.id)), b));
    EXPECT_EQ(b.at(0), 1) << "no such item";
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll, 1, uint8_t(slot + 1), 0x30180, uint32_t(game.id)), b));
    EXPECT_EQ(b.at(0), 1) << "not in that slot";
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, kTravelMerchantId, kHillsideScroll, 2), b));
    ASSERT_EQ(b.at(0), 0);
    scroll = kit::LeView(b).U32(5);
    slot = b.at(1 + 51);
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll, 1, slot, 0x30180, uint32_t(game.id)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(11), 1) << "one of the two left";
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kHillsideScroll, scroll, 1, slot, 0x30180, uint32_t(game.id)), b));
    EXPECT_EQ(b.at(0), 1) << "a teleport waits for its report";
    ASSERT_TRUE(link.Ask(0x1414, {1, 2, 3}, b));
    EXPECT_EQ(b.at(0), 1) << "a short body";
    // The moves of a player on the meadow stay there.
    ASSERT_TRUE(game.MoveTo(300000.0f, 240000.0f));
    ASSERT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("refused: off the map piece") != std::string::npos; }, 3000));
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// The World Map Scroll leaves the portal to the world map's Go buttons: a report naming the portal
// one of the Hillside tile's two Go buttons leads to (its town portal, its road's) is answered; one
// naming a portal no Go button of this world leads to, or away from the chosen portal, sends the
// player back.
TEST(DemoTravel, TheWorldMapScrollTakesThePlayerToTheTownPortalItsGoButtonNamedAndNoOther) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Mapper", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kWorldMapScroll = 0x2E0007;
    struct Case {
        float x, z;
        int32_t portal;
        uint8_t code;
        const char* what;
    };
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, kTravelMerchantId, kWorldMapScroll, 5), b));
    ASSERT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).I64(62), 10000 - 5 * 300) << "five scrolls paid";
    const uint32_t scroll = kit::LeView(b).U32(5);
    const uint8_t slot = b.at(1 + 51);
    uint8_t left = 5;
    for (const Case& c : {Case{330000, 241000, 11, kRefused, "away from the chosen portal"},
                          Case{300000, 240000, 2, kRefused, "a portal no Go button leads to"},
                          Case{1000, 1000, 1, kRefused, "the Meadow tile's town, outside this world"},
                          Case{354300, 180230, 401, 0, "the Hillside tile's road"},
                          Case{330010, 239990, 11, 0, "the Hillside tile's town"}}) {
        ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kWorldMapScroll, scroll, 1, slot, 0x30180, uint32_t(game.id)), b));
        ASSERT_EQ(b.at(0), 0) << c.what;
        EXPECT_EQ(b.at(11), --left) << c.what << ": one used up";
        ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(c.x, 3906.0f, c.z, 0, c.portal), b)) << c.what;
        ASSERT_EQ(b.size(), 14u) << c.what;
        EXPECT_EQ(b.at(0), c.code) << c.what;
    }
    EXPECT_TRUE(game.demo.process.WaitForStderr("Mapper arrived on the Hillside (portal 401)", 3000)) << game.demo.process.Stderr();
    EXPECT_TRUE(game.demo.process.WaitForStderr("Mapper arrived on the Hillside (portal 11)", 3000)) << game.demo.process.Stderr();
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// Wherever the scrolls lead there is a way back: beside each Hillside portal a travel merchant sells
// the town scroll (the character's own used up on the way), and the bought one takes the player home.
// The merchant of the other portal, far away, and the meadow's are refused there.
TEST(DemoTravel, BesideEachHillsidePortalATravelMerchantSellsTheTownScrollHome) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Stranded", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    std::map<uint32_t, std::pair<float, float>> merchants;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(0) == kTravelNpc; }));
        merchants[kit::LeView(b).U32(4)] = {kit::LeView(b).F32(8), kit::LeView(b).F32(16)};
    }
    EXPECT_EQ(merchants[662], (std::pair<float, float>{299750.0f, 240000.0f})) << "beside PORTAL_H02";
    EXPECT_EQ(merchants[663], (std::pair<float, float>{329750.0f, 240000.0f})) << "beside PORTAL_E01";
    EXPECT_EQ(merchants[664], (std::pair<float, float>{354054.0f, 180224.0f})) << "beside PORTAL_GJ2F01";
    // The World Map Scroll to the Hillside's town portal.
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, kTravelMerchantId, 0x2E0007, 1), b));
    ASSERT_EQ(b.at(0), 0);
    const uint32_t map = kit::LeView(b).U32(5);
    const uint8_t mapSlot = b.at(1 + 51);
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(0x2E0007, map, 1, mapSlot, 0x30180, uint32_t(game.id)), b));
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(330010.0f, 3906.0f, 239990.0f, 0, 11), b));
    ASSERT_EQ(b.at(0), 0);
    game.x = 330010.0f, game.z = 239990.0f;
    for (uint32_t far : {kTravelMerchantId, 662u}) {
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, far, kTownScroll, 1), b));
        EXPECT_NE(b.at(0), 0) << far;
    }
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(kTravelNpc, 663, kTownScroll, 1), b));
    ASSERT_EQ(b.at(0), 0) << game.demo.process.Stderr();
    const uint32_t town = kit::LeView(b).U32(5);
    const uint8_t slot = b.at(1 + 51);
    ASSERT_TRUE(link.Ask(0x1414, kit::ScrollUseBody(kTownScroll, town, 1, slot, 0x30180, uint32_t(game.id)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Next(0x1206, b));
    EXPECT_EQ(kit::LeView(b).F32(20), 296056.0f);
    EXPECT_EQ(kit::LeView(b).F32(28), 285486.0f);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

TEST(DemoTravel, MapMemosAreKeptAndRefusedWhenTheyClashOverflowOrAreNotThere) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Noter", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    auto ask = [&](uint16_t opcode, const std::vector<uint8_t>& body) {
        return link.Ask(opcode, body, b) && b.size() == 1 ? int(b[0]) : -1;
    };
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({200, 200, 1, "camp"})), 0);
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({200, 200, 1, "again"})), 2) << "a memo stands there";
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({513, 200, 1, "off"})), 1) << "off the map";
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({10, 10, 1, ""})), 1) << "no text";
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({10, 10, 1, std::string(31, 'a')})), 1) << "no terminator";
    EXPECT_EQ(ask(0x1E01, {1, 2, 3}), 1) << "short";
    EXPECT_EQ(ask(0x1E04, kit::MemoRequestBody({200, 200, 1, "camp by the wolves"})), 0);
    EXPECT_EQ(ask(0x1E04, kit::MemoRequestBody({201, 200, 1, "nothing here"})), 8);
    EXPECT_EQ(ask(0x1E02, kit::MemoDeleteBody(201, 200, 1)), 6);
    for (uint16_t i = 1; i < 15; ++i) EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({i, i, 2, "m"})), 0) << i;
    EXPECT_EQ(ask(0x1E01, kit::MemoRequestBody({100, 100, 2, "sixteenth"})), 5) << "fifteen at most";
    EXPECT_EQ(ask(0x1E02, kit::MemoDeleteBody(1, 1, 2)), 0);
    // The list: the fourteen left, the first with its changed text.
    ASSERT_TRUE(link.Ask(0x1E03, Body(kit::LeBytes().I32(game.id)), b));
    ASSERT_EQ(b.size(), 587u);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 14);
    EXPECT_EQ(kit::LeView(b).Text(2 + 8, 31), "camp by the wolves");
    ASSERT_TRUE(link.Ask(0x1E03, Body(kit::LeBytes().I32(game.id + 1)), b));
    EXPECT_EQ(b.at(0), 7) << "another's list";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// The teleport pet and its food from the pet keeper; the pet summoned from its item, asked for its
// state, fed once (a fed pet takes no more), dismissed, summoned again after a restart with what it
// ate kept; its carry takes the player to the Hillside. Commands for an item that is not the player's
// pet, or a pet that is not out, are refused.
TEST(DemoTravel, TheTeleportPetIsSummonedFedKeptAndCarriesItsOwnerAndCommandsForAnotherItemAreRefused) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    int32_t id = 0;
    kit::PetItemRef pet{0x3E0003, 0, 1, 0};
    std::vector<uint8_t> b;
    {
        GameLink link(GatePort(demo));
        std::map<int32_t, std::string> listed;
        int64_t money = 0;
        ASSERT_TRUE(link.Gate(listed) && link.Create("Keeper", id) == 0 && link.Enter(id, money)) << demo.process.Stderr();
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(0x50008, 661, 0x3E0003, 1), b));
        ASSERT_EQ(b.at(0), 0);
        pet.id = kit::LeView(b).U32(5);
        pet.slot = b.at(1 + 51);
        ASSERT_TRUE(link.Ask(0x1513, BuyAt(0x50008, 661, 0x2F1001, 2), b));
        ASSERT_EQ(b.at(0), 0);
        const kit::PetItemRef food{0x2F1001, kit::LeView(b).U32(5), 1, b.at(1 + 51)};
        EXPECT_EQ(kit::LeView(b).I64(62), 10000 - 1000 - 40);

        // Not out yet: no state, no food, no dismissal; not a pet: no summons.
        ASSERT_TRUE(link.Ask(0x0101, kit::PetRefBody(pet), b));
        EXPECT_EQ(b.at(0), 1);
        ASSERT_TRUE(link.Ask(0x0104, kit::PetRefBody(food), b));
        EXPECT_EQ(b.at(0), 1) << "no pet to eat it";
        ASSERT_TRUE(link.Ask(0x0103, kit::PetRefBody(pet), b));
        EXPECT_EQ(b.at(0), 1);
        ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(food), b));
        EXPECT_EQ(b.at(0), 1) << "food is no pet";
        ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody({0x3E0003, pet.id + 1000, 1, pet.slot}), b));
        EXPECT_EQ(b.at(0), 1) << "not the player's item";
        ASSERT_TRUE(link.Ask(0x0102, {1, 2, 3}, b));
        EXPECT_EQ(b.at(0), 1) << "short";

        ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
        ASSERT_EQ(b.size(), 17u);
        EXPECT_EQ(b.at(0), 0);
        EXPECT_EQ(kit::LeView(b).U32(5), pet.id);
        ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
        EXPECT_EQ(b.at(0), 1) << "already out";
        ASSERT_TRUE(link.Ask(0x0104, kit::PetRefBody(food), b));
        ASSERT_EQ(b.size(), 8u);
        EXPECT_EQ(b, kit::PetFoodAnswer(0, food.id, 1)) << "the food eaten: one of the two left";
        ASSERT_TRUE(link.Ask(0x0104, kit::PetRefBody(food), b));
        EXPECT_EQ(b.at(0), 1) << "a fed pet eats no more";
        ASSERT_TRUE(link.Ask(0x0101, kit::PetRefBody(pet), b));
        ASSERT_EQ(b.size(), 38u);
        EXPECT_EQ(b.at(0), 0);
        EXPECT_EQ(kit::LeView(b).I32(10), 45);
        EXPECT_GT(kit::LeView(b).I32(32), 0) << "fed for a while";

        // Its carry: ready, then to the Hillside's portal; the client's report of the place is taken.
        ASSERT_TRUE(link.Ask(0x0107, kit::PetRefBody(pet), b));
        EXPECT_EQ(b, std::vector<uint8_t>{0});
        ASSERT_TRUE(link.Ask(0x0108, kit::PetRefBody(pet), b));
        ASSERT_EQ(b.size(), 13u);
        EXPECT_EQ(b.at(0), 0);
        EXPECT_EQ(kit::LeView(b).F32(1), 300000.0f);
        EXPECT_EQ(kit::LeView(b).F32(9), 240000.0f);
        ASSERT_TRUE(link.Ask(0x1B02, Body(kit::LeBytes().F32(300000).F32(3906).F32(240000)), b));
        EXPECT_EQ(b, std::vector<uint8_t>{0});
        ASSERT_TRUE(link.Ask(0x1B02, Body(kit::LeBytes().F32(300000).F32(3906).F32(240000)), b));
        EXPECT_EQ(b, std::vector<uint8_t>{1}) << "no carry due";
        ASSERT_TRUE(link.Ask(0x0103, kit::PetRefBody(pet), b));
        EXPECT_EQ(b.at(0), 0);
        ASSERT_TRUE(link.Ask(0x0108, kit::PetRefBody(pet), b));
        EXPECT_EQ(b.at(0), 1) << "a pet put away carries nobody";
    }
    ASSERT_TRUE(StopWith(demo, SIGTERM));

    // The next run: on the Hillside with the pet; what it ate is kept.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(id)), b));
    EXPECT_EQ(kit::LeView(b).F32(88), 240000.0f);
    ASSERT_TRUE(link.Ask(0xD10E, {}, b));
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x0101, kit::PetRefBody(pet), b));
    EXPECT_EQ(kit::LeView(b).I32(10), 45);
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

// A pet out when its owner falls falls with it: the client is told, the dead pet is not summoned and
// its item record carries the dead mark after a restart. The pet keeper revives it for the price of
// its level; far from the keeper, for another item, a live pet or without the money it is refused.
TEST(DemoTravel, APetFallsWithItsOwnerAndThePetKeeperRevivesItForItsPrice) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Fallen", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(0x50008, 661, 0x3E0003, 1), b));
    ASSERT_EQ(b.at(0), 0);
    const kit::PetItemRef pet{0x3E0003, kit::LeView(b).U32(5), 1, b.at(1 + 51)};
    const auto revive = [&](uint32_t keeper, uint32_t item) {
        return link.Ask(0x0115, Body(kit::LeBytes().U32(keeper).U32(item).U8(pet.inventory).U8(pet.slot)), b);
    };
    ASSERT_TRUE(revive(661, pet.id));
    EXPECT_EQ(b.at(0), 1) << "a live pet";
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    ASSERT_EQ(b.at(0), 0);

    // By a wolf's home until the player falls: the pet falls too.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; }));
    const float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    ASSERT_TRUE(game.MoveTo(wolfX + 100, wolfZ));
    ASSERT_TRUE(link.Next(0x0106, b, 30000)) << game.demo.process.Stderr();
    EXPECT_EQ(b, kit::PetDeadNotice(pet));
    ASSERT_TRUE(revive(661, pet.id));
    EXPECT_EQ(b.at(0), 1) << "far from the pet keeper (and dead)";
    ASSERT_TRUE(link.Send(0x8001, {0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(link.Next(0x1206, b));
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    EXPECT_EQ(b.at(0), 1) << "a dead pet is not summoned";

    // At the start point, within the keeper's reach: refused for another id or item, or a short body.
    ASSERT_TRUE(revive(660, pet.id));
    EXPECT_EQ(b.at(0), 1) << "the travel merchant revives no pets";
    ASSERT_TRUE(revive(661, pet.id + 1000));
    EXPECT_EQ(b.at(0), 1) << "not the player's item";
    ASSERT_TRUE(link.Ask(0x0115, {1, 2, 3}, b));
    EXPECT_EQ(b.at(0), 1) << "short";
    ASSERT_TRUE(revive(661, pet.id));
    ASSERT_EQ(b.size(), 20u);
    EXPECT_EQ(b, kit::PetReviveAnswer(0, pet.id, pet.inventory, pet.slot, 1, 0, 1, 10000 - 1000 - 1000))
        << "a level 1 pet for 1,000; no feed experience to spare: 1 left; its first rebirth";
    ASSERT_TRUE(revive(661, pet.id));
    EXPECT_EQ(b.at(0), 1) << "revived once";
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    EXPECT_EQ(b.at(0), 0) << "summoned again";

    // Fallen again: the pet keeper's revival scroll revives it anywhere and is spent; a scroll for a
    // live pet, or food in its place, is refused.
    ASSERT_TRUE(link.Ask(0x1513, BuyAt(0x50008, 661, 0x2F1003, 1), b));
    ASSERT_EQ(b.at(0), 0);
    const kit::PetItemRef scroll{0x2F1003, kit::LeView(b).U32(5), 1, b.at(1 + 51)};
    EXPECT_EQ(kit::LeView(b).I64(62), 10000 - 1000 - 1000 - 500);
    const auto byScroll = [&](const kit::PetItemRef& used) {
        return link.Ask(0x011E, Body(kit::LeBytes().Bytes(used.Bytes()).Bytes(pet.Bytes())), b);
    };
    ASSERT_TRUE(byScroll(scroll));
    EXPECT_EQ(b.at(0), 1) << "a live pet";
    ASSERT_TRUE(game.MoveTo(wolfX + 100, wolfZ));
    ASSERT_TRUE(link.Next(0x0106, b, 30000)) << game.demo.process.Stderr();
    ASSERT_TRUE(byScroll(scroll));
    EXPECT_EQ(b.at(0), 1) << "the owner lies dead";
    ASSERT_TRUE(link.Send(0x8001, {0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(link.Next(0x1206, b));
    ASSERT_TRUE(byScroll({0x3E0003, pet.id, pet.inventory, pet.slot}));
    EXPECT_EQ(b.at(0), 1) << "the pet is no scroll";
    ASSERT_TRUE(byScroll(scroll));
    EXPECT_EQ(b, kit::PetReviveByScrollAnswer(0, scroll, pet, 1, 0)) << "from 1 feed experience: 1 left";
    ASSERT_TRUE(byScroll(scroll));
    EXPECT_EQ(b.at(0), 1) << "the scroll is spent";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// The dead mark is kept with the pet's item: after a restart the pet is still not summoned.
TEST(DemoTravel, ADeadPetStaysDeadAfterARestart) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Mourner", why)) << why;
    std::vector<uint8_t> b;
    ASSERT_TRUE(game.link->Ask(0x1513, BuyAt(0x50008, 661, 0x3E0003, 1), b));
    ASSERT_EQ(b.at(0), 0);
    const kit::PetItemRef pet{0x3E0003, kit::LeView(b).U32(5), 1, b.at(1 + 51)};
    ASSERT_TRUE(game.link->Ask(0x0102, kit::PetRefBody(pet), b));
    ASSERT_TRUE(game.link->Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; }));
    ASSERT_TRUE(game.MoveTo(kit::LeView(b).F32(8) + 100, kit::LeView(b).F32(16)));
    ASSERT_TRUE(game.link->Next(0x0106, b, 30000)) << game.demo.process.Stderr();
    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    ASSERT_TRUE(game.link->Ask(0x0102, kit::PetRefBody(pet), b));
    EXPECT_EQ(b.at(0), 1) << "still dead";
}

}  // namespace

namespace {

// Each revival at the keeper is a rebirth, up to the pet's limit of 5 (a scroll's is none: its answer
// names no count); the count-up item (kind 184, value 1) raises a reborn pet's count one by one to the
// limit and is used up a piece a time. A pet not reborn yet, another item in either place, a short
// body and a pet at its limit are refused; a pet at its limit is not revived.
TEST(DemoTravel, TheCountUpItemRaisesARebornPetsRebirthCountToItsLimit) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Phoenix", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    const auto buy = [&](uint32_t type, uint8_t count, kit::PetItemRef& ref) {
        if (!link.Ask(0x1513, BuyAt(0x50008, 661, type, count), b) || b.at(0) != 0) return false;
        ref = {type, kit::LeView(b).U32(5), 1, b.at(1 + 51)};
        return true;
    };
    kit::PetItemRef pet, up, scroll;
    ASSERT_TRUE(buy(0x3E0003, 1, pet) && buy(0x2F1004, 5, up) && buy(0x2F1003, 1, scroll)) << game.demo.process.Stderr();
    const auto countUp = [&](const kit::PetItemRef& p, const kit::PetItemRef& u) {
        return link.Ask(0x0124, Body(kit::LeBytes().Bytes(p.Bytes()).Bytes(u.Bytes())), b);
    };
    ASSERT_TRUE(countUp(pet, up));
    EXPECT_EQ(b, kit::PetRebirthCountAnswer(1, {}, {}, 0)) << "not reborn yet";

    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    ASSERT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; }));
    const float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    const auto fallAndRise = [&] {
        return game.MoveTo(wolfX + 100, wolfZ) && link.Next(0x0106, b, 30000) && link.Send(0x8001, {0, 0, 0, 0, 0, 0, 0}) &&
               link.Next(0x1206, b);
    };
    ASSERT_TRUE(fallAndRise()) << game.demo.process.Stderr();
    ASSERT_TRUE(link.Ask(0x011E, Body(kit::LeBytes().Bytes(scroll.Bytes()).Bytes(pet.Bytes())), b));
    ASSERT_EQ(b.at(0), 0) << "revived by the scroll";
    ASSERT_TRUE(countUp(pet, up));
    EXPECT_EQ(b, kit::PetRebirthCountAnswer(1, {}, {}, 0)) << "a scroll's revival is no rebirth";
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    ASSERT_EQ(b.at(0), 0);
    ASSERT_TRUE(fallAndRise()) << game.demo.process.Stderr();
    // Risen at the start point, by the keeper: its revival for money names the first rebirth.
    ASSERT_TRUE(link.Ask(0x0115, Body(kit::LeBytes().U32(661).U32(pet.id).U8(pet.inventory).U8(pet.slot)), b));
    ASSERT_EQ(b.at(0), 0) << "revived at the keeper: its first rebirth\n" << game.demo.process.Stderr();
    EXPECT_EQ(b.at(11), 1) << "the answer names the count";

    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    const kit::PetItemRef elsewhere{up.type, up.id, up.inventory, uint8_t(up.slot + 1)};
    for (const Case& c : {Case{"short", {1, 2, 3}},
                          Case{"the pet as its own count-up", Body(kit::LeBytes().Bytes(pet.Bytes()).Bytes(pet.Bytes()))},
                          Case{"the count-up in the pet's place", Body(kit::LeBytes().Bytes(up.Bytes()).Bytes(up.Bytes()))},
                          Case{"the count-up not where it lies", Body(kit::LeBytes().Bytes(pet.Bytes()).Bytes(elsewhere.Bytes()))}}) {
        ASSERT_TRUE(link.Ask(0x0124, c.body, b)) << c.what;
        EXPECT_EQ(b.at(0), 1) << c.what;
    }
    for (uint8_t count = 2; count <= 5; ++count) {
        ASSERT_TRUE(countUp(pet, up));
        EXPECT_EQ(b, kit::PetRebirthCountAnswer(0, pet, up, count));
    }
    ASSERT_TRUE(countUp(pet, up));
    EXPECT_EQ(b.at(0), 1) << "at its limit";
    ASSERT_TRUE(link.Ask(0x0102, kit::PetRefBody(pet), b));
    ASSERT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x0101, kit::PetRefBody(pet), b));
    EXPECT_EQ(b.at(37), 5) << "the pet's state names its count";
    ASSERT_TRUE(buy(0x2F1003, 1, scroll));
    ASSERT_TRUE(fallAndRise()) << game.demo.process.Stderr();
    ASSERT_TRUE(link.Ask(0x011E, Body(kit::LeBytes().Bytes(scroll.Bytes()).Bytes(pet.Bytes())), b));
    EXPECT_EQ(b.at(0), 1) << "no revival beyond the limit";
    ASSERT_TRUE(countUp(pet, up));
    EXPECT_EQ(b.at(0), 1) << "dead, and the five count-ups spent";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos) << game.demo.process.Stderr();
}

// With --tutorial-start a character made at the gate begins in tutorial room 191 on map piece 4-1,
// its map login naming map 191 (where the client starts the tutorial); the client's report of the
// tutorial's end (warp kind 23, at its race's home portal) takes it to the start point by the town.
// A report of that kind off the tutorial's piece is refused.
TEST(DemoTravel, ANewCharacterBeginsInTheTutorialAndItsEndTakesItToTown) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--fresh", "--tutorial-start"}, why)) << why;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    int32_t id = 0;
    ASSERT_TRUE(link.Gate(listed));
    ASSERT_EQ(link.Create("Novice", id), 0);
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(id)), b));
    ASSERT_EQ(b.size(), 193u);
    const kit::LeView login(b);
    EXPECT_EQ(login.F32(80), 1100032.0f);
    EXPECT_EQ(login.F32(88), 313600.0f);
    EXPECT_EQ(login.I32(113), 191);
    ASSERT_TRUE(link.Ask(0xD10E, {}, b));
    ASSERT_TRUE(link.Next(0x1506, b));

    const float startX = 296056.0f, startY = 3906.3f, startZ = 285486.0f;
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(1000, 3906, 1000, 23, 1, 1), b));  // PORTAL_H01
    EXPECT_EQ(b, kit::WarpAnswer(0, startX, startY, startZ));
    ASSERT_TRUE(link.Next(0x1E0D, b, 1000));
    EXPECT_EQ(kit::LeView(b).F32(8), startX);
    ASSERT_TRUE(link.Ask(0x8002, kit::WarpRequestBody(1000, 3906, 1000, 23, 1, 1), b));
    EXPECT_EQ(b[0], 31) << "out of the tutorial already";
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

}  // namespace
