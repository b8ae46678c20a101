// The demo's point reset, rank and ability lowering and recycling over the wire. The extractor turns
// the merchant's veteran blade into a reset crystal; two crystals at the resetter make the chosen
// reset scroll (both go); the scrolls give back the stat points and forget the skills learned for a
// point. The lowerer takes the enchanted blade's rank one down and a stat level to a chosen one
// below for ItemEnchant.tsv's price, a stat level only with a lowering stone. Short swords recycle
// into a training sword. Every refusal changes nothing.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo_processing {

using kit::Body;
using kit::GameLink;
using kit::InGame;

constexpr uint32_t kKnives = 3003;  // the merchant's throwing knives: a weapon no recycling takes
constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603, kVeteranBlade = 2622442, kEnchantedBlade = 2622443,
                   kSword = 3001;
constexpr uint32_t kCrystal = 0x2F1104, kStatScroll = 0x2C044D, kSkillScroll = 0x2C0454, kLoweringStone = 0x2F1202;

struct Got {
    uint8_t result = 0xEE;
    uint32_t type = 0, id = 0;
    uint8_t slot = 0;
    int64_t money = 0;
};

std::vector<uint8_t> Ask(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) ? answer : std::vector<uint8_t>{0xEE};
}

Got Buy(GameLink& link, uint32_t npc, uint32_t npcId, uint32_t goods, uint8_t count) {
    const std::vector<uint8_t> a =
        Ask(link, 0x1513, Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(count)));
    if (a.size() != 70) return {};
    const kit::LeView in(a);
    return Got{a[0], in.U32(1), in.U32(5), a[1 + 51], in.I64(62)};
}

// An item reference {type, id, bag, slot}.
kit::LeBytes& Ref(kit::LeBytes& b, const Got& item) { return b.U32(item.type).U32(item.id).U8(1).U8(item.slot); }

bool Near(InGame& game, float dx, float dz) {
    const InGame start;
    return game.MoveTo(start.x + dx, start.z + dz + 60);
}

TEST(DemoPointReset, TwoCrystalsAtTheResetterMakeTheChosenScrollAndTheScrollsGiveThePointsBack) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Resetta", why)) << why;
    GameLink& link = *game.link;
    std::vector<Got> blades;
    for (int i = 0; i < 6; ++i) blades.push_back(Buy(link, kMerchant, kMerchantId, kVeteranBlade, 1));
    const Got sword = Buy(link, kMerchant, kMerchantId, kSword, 1);
    ASSERT_EQ(sword.result, 0);

    // The extractor: each veteran blade gives one crystal in its place.
    ASSERT_TRUE(Near(game, 380, -300));
    std::vector<Got> crystals;
    for (const Got& blade : blades) {
        kit::LeBytes b(18);
        const std::vector<uint8_t> a = Ask(link, 0x2309, Body(Ref(b.At(0), blade)));
        ASSERT_EQ(a.size(), 1161u);
        ASSERT_EQ(a[0], 0);
        ASSERT_EQ(a[1], 1);
        const kit::LeView in(a);
        crystals.push_back(Got{0, in.U32(2), in.U32(6), a[2 + 51], 0});
        EXPECT_EQ(crystals.back().type, kCrystal);
    }

    auto compose = [&](uint32_t npcId, uint8_t product, const Got& first, const Got& second, uint32_t total) {
        kit::LeBytes b(33);
        b.At(0).U32(0x5000F).U32(npcId).U8(product);
        Ref(b, first);
        Ref(b, second).U32(total);
        return Ask(link, 0x1416, Body(b));
    };
    // Refusals: 78 in a 63-byte answer, nothing used.
    ASSERT_TRUE(Near(game, 0, -60));
    EXPECT_EQ(compose(640, 0, crystals[0], crystals[1], 1000000).at(0), 78) << "far from the resetter";
    ASSERT_TRUE(Near(game, 380, -540));
    const struct {
        const char* what;
        uint32_t npcId;
        uint8_t product;
        Got first, second;
        uint32_t total;
    } refusals[] = {
        {"another NPC's id", 639, 0, crystals[0], crystals[1], 1000000},
        {"one crystal twice", 640, 0, crystals[0], crystals[0], 1000000},
        {"a sword has no reset value", 640, 0, crystals[0], sword, 500000},
        {"a total not the server's", 640, 0, crystals[0], crystals[1], 999999},
        {"no such product", 640, 2, crystals[0], crystals[1], 1000000},
        {"not where the crystal lies", 640, 0, crystals[0], Got{0, kCrystal, crystals[1].id, uint8_t(crystals[1].slot + 9)}, 1000000},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = compose(r.npcId, r.product, r.first, r.second, r.total);
        ASSERT_EQ(a.size(), 63u) << r.what;
        EXPECT_EQ(a[0], 78) << r.what;
    }
    EXPECT_EQ(Ask(link, 0x1416, std::vector<uint8_t>(32, 0)).at(0), 78) << "a short body";

    // Two crystals: 100%, the scroll of the page chosen, both crystals gone.
    Got scrolls[3];
    for (uint8_t n : {0, 1, 2}) {
        const uint8_t product = n == 1;
        const std::vector<uint8_t> a = compose(640, product, crystals[2 * n], crystals[2 * n + 1], 1000000);
        ASSERT_EQ(a.size(), 63u);
        ASSERT_EQ(a[0], 0);
        EXPECT_EQ(a[1], 1) << "success";
        const kit::LeView in(a);
        scrolls[n] = Got{0, in.U32(2), in.U32(6), a[2 + 51], 0};
        EXPECT_EQ(scrolls[n].type, product ? kSkillScroll : kStatScroll);
    }
    EXPECT_EQ(compose(640, 0, crystals[0], crystals[1], 1000000).at(0), 78) << "the crystals are used up";

    // The stat scroll: 205 bytes, one used, the points of the level (none at level 1); the third
    // scroll serves the answer without the stack byte (0x1433, 204 bytes).
    auto use = [&](uint16_t opcode, const Got& item, int extra) {
        kit::LeBytes b;
        Ref(b, item);
        if (extra >= 0) b.U8(uint8_t(extra));
        return Ask(link, opcode, Body(b));
    };
    EXPECT_EQ(use(0x1417, sword, -1).at(0), 1) << "a sword is no reset scroll";
    EXPECT_EQ(use(0x1417, scrolls[1], -1).at(0), 1) << "the skill scroll resets no stats";
    std::vector<uint8_t> a = use(0x1417, scrolls[0], -1);
    ASSERT_EQ(a.size(), 205u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(kit::LeView(a).U32(5), scrolls[0].id);
    EXPECT_EQ(a[11], 0) << "none left";
    EXPECT_EQ(kit::LeView(a).I32(188), 0);
    EXPECT_EQ(a[192], 1) << "shown";
    EXPECT_EQ(int16_t(kit::LeView(a).U16(193)), 10) << "the base stats";
    EXPECT_EQ(use(0x1417, scrolls[0], -1).at(0), 1) << "used up";
    a = use(0x1433, scrolls[2], -1);
    ASSERT_EQ(a.size(), 204u);
    EXPECT_EQ(a[0], 0);

    // The skill scroll: Shield Bash learned for the one point comes back as a point, and can be
    // learned again.
    auto learn = [&] { return Ask(link, 0x1601, Body(kit::LeBytes().U16(129))).at(0); };
    ASSERT_EQ(learn(), 0);
    EXPECT_EQ(use(0x1418, scrolls[1], 2).at(0), 1) << "no such option";
    EXPECT_EQ(use(0x1418, scrolls[0], 0).at(0), 1) << "the stat scroll is gone";
    a = use(0x1418, scrolls[1], 1);
    ASSERT_EQ(a.size(), 194u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(kit::LeView(a).I32(188), 1) << "the point back";
    EXPECT_EQ(a[193], 1) << "the option comes back";
    EXPECT_EQ(learn(), 0) << "forgotten, so learned again";
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Resetta reset the skills: 1 forgotten"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST(DemoEnchantLowering, TheLowererTakesTheBladesRankAndStatLevelsDownForTheirPriceAStatOnlyWithAStone) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Lowrank", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> answer;
    ASSERT_TRUE(link.Ask(0x1513, Body(kit::LeBytes(20).At(0).U32(kMerchant).U32(kMerchantId).U32(kEnchantedBlade).At(16).U8(1)),
                         answer));
    ASSERT_EQ(answer.size(), 70u);
    ASSERT_EQ(answer[0], 0);
    EXPECT_EQ(answer[1 + 53], 5) << "its rank";
    EXPECT_EQ(int16_t(kit::LeView(answer).U16(1 + 55)), 4) << "its strength level";
    const Got blade{0, kEnchantedBlade, kit::LeView(answer).U32(5), answer[1 + 51], 0};
    const Got sword = Buy(link, kMerchant, kMerchantId, kSword, 1);
    ASSERT_TRUE(Near(game, 380, -60));
    const Got stones = Buy(link, 0x50030, 630, kLoweringStone, 2);
    ASSERT_EQ(stones.result, 0);
    int64_t money = 10000 - 200 - 200;
    EXPECT_EQ(stones.money, money);

    auto lower = [&](uint16_t opcode, uint32_t npcId, const Got& item, uint8_t target, const Got* stone) {
        kit::LeBytes b(25);
        Ref(b.At(0).U32(npcId), item).U8(target);
        if (stone) Ref(b, *stone);
        return Ask(link, opcode, Body(b));
    };
    EXPECT_EQ(lower(0x1404, 637, blade, 4, nullptr).at(0), 32) << "far from the lowerer";
    ASSERT_TRUE(Near(game, 1430, -300));
    const Got notAStone{0, kSword, sword.id, sword.slot};
    const Got misplaced{0, kLoweringStone, stones.id, uint8_t(stones.slot + 5)};
    const struct {
        const char* what;
        uint16_t opcode;
        uint32_t npcId;
        Got item;
        uint8_t target;
        const Got* stone;
    } refusals[] = {
        {"another NPC's id", 0x1404, 636, blade, 4, nullptr},
        {"a rank two down", 0x1404, 637, blade, 3, nullptr},
        {"the rank it has", 0x1404, 637, blade, 5, nullptr},
        {"a sword has no rank", 0x1404, 637, sword, 4, nullptr},
        {"a level not below", 0x1405, 637, blade, 4, &stones},
        {"level 0", 0x1406, 637, blade, 0, &stones},
        {"a sword as the stone", 0x1407, 637, blade, 2, &notAStone},
        {"not where the stone lies", 0x1405, 637, blade, 2, &misplaced},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = lower(r.opcode, r.npcId, r.item, r.target, r.stone);
        ASSERT_EQ(a.size(), 34u) << r.what;
        EXPECT_EQ(a[0], 32) << r.what;
        EXPECT_EQ(kit::LeView(a).I64(14), money) << r.what << ": nothing taken";
    }
    EXPECT_EQ(Ask(link, 0x1404, std::vector<uint8_t>(24, 0)).at(0), 32) << "a short body";

    // The rank one down (to 4, 400) succeeds; a strength level without a stone fails (90) and still
    // costs its price (level 2, 1,000); with a stone it succeeds and the stone is used.
    std::vector<uint8_t> a = lower(0x1404, 637, blade, 4, nullptr);
    money -= 400;
    ASSERT_EQ(a.size(), 34u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 1) << "lowered";
    EXPECT_EQ(kit::LeView(a).U32(6), blade.id);
    EXPECT_EQ(int16_t(kit::LeView(a).U16(12)), 4);
    EXPECT_EQ(kit::LeView(a).I64(14), money);
    EXPECT_EQ(kit::LeView(a).U16(32), 0x1404);
    a = lower(0x1405, 637, blade, 2, nullptr);
    money -= 1000;
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0) << "failed without a stone";
    EXPECT_EQ(int16_t(kit::LeView(a).U16(12)), 4);
    EXPECT_EQ(kit::LeView(a).I64(14), money);
    a = lower(0x1405, 637, blade, 2, &stones);
    money -= 1000;
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(int16_t(kit::LeView(a).U16(12)), 2);
    EXPECT_EQ(kit::LeView(a).U32(22), kLoweringStone) << "the stone used";
    EXPECT_EQ(kit::LeView(a).U16(32), 0x1405);

    // The short form (0x142F-0x1432: {4 bytes, the item, the stone, the target}), 21 bytes: the
    // dexterity to 1 with the last stone; then no stone is left. The rank is kept: 4 goes to 3.
    auto lowerShort = [&](uint16_t opcode, const Got& item, const Got& stone, uint8_t target) {
        kit::LeBytes b(25);
        Ref(Ref(b.At(0).U32(637), item), stone).U8(target);
        return Ask(link, opcode, Body(b));
    };
    a = lowerShort(0x1431, blade, stones, 1);
    money -= 500;
    ASSERT_EQ(a.size(), 21u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[9], 1);
    EXPECT_EQ(a[12], 1);
    EXPECT_EQ(lowerShort(0x1432, blade, stones, 1).at(0), 32) << "the stones are used up";
    a = lower(0x1404, 637, blade, 3, nullptr);
    money -= 300;
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(kit::LeView(a).I64(14), money);

    // The equip-level lowering's short form (0x142E, 30 bytes) at the level lowerer: 22 bytes.
    const Got veteran = Buy(link, kMerchant, kMerchantId, kVeteranBlade, 1);
    ASSERT_TRUE(Near(game, 1130, -300));
    kit::LeBytes b(30);
    Ref(b.At(0).U32(0x50022).U32(646), veteran).I16(-1);
    EXPECT_EQ(Ask(link, 0x142E, std::vector<uint8_t>(20, 0)).at(0), 32) << "a short body";
    a = Ask(link, 0x142E, Body(b));
    ASSERT_EQ(a.size(), 22u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[9], 1);
    EXPECT_EQ(a[12], 9);
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Lowrank's rank lowering of item"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

}  // namespace demo_processing

namespace demo_processing {

// Recycling: 2 to 10 short swords of the bags, each named once, give one training sword (practice
// blades a ticket, veteran blades a booster: the cases below); a mix of
// types, an item twice, a count out of range, a reference that does not match the bags or a type
// that is not recycled is refused (78) and takes nothing.
TEST(DemoRecycling, ShortSwordsOfTheBagsGiveOneTrainingSwordAndAnythingElseIsRefused) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Recycler", why)) << why;
    GameLink& link = *game.link;
    std::vector<Got> swords;
    for (int i = 0; i < 3; ++i) swords.push_back(Buy(link, kMerchant, kMerchantId, kSword, 1));
    const Got blade = Buy(link, kMerchant, kMerchantId, kKnives, 1), other = Buy(link, kMerchant, kMerchantId, kKnives, 1);
    ASSERT_EQ(other.result, 0);
    auto recycle = [&](std::vector<Got> items, int n) {
        kit::LeBytes b(101);
        b.At(0).U8(uint8_t(n));
        for (const Got& item : items) Ref(b, item);
        return Ask(link, 0x1467, Body(b));
    };
    const Got misplaced{0, kSword, swords[1].id, uint8_t(swords[1].slot + 7)};
    const struct {
        const char* what;
        std::vector<Got> items;
        int n;
    } refusals[] = {
        {"one is too few", {swords[0]}, 1},
        {"a mix of types", {swords[0], blade}, 2},
        {"one sword twice", {swords[0], swords[0]}, 2},
        {"not where it lies", {swords[0], misplaced}, 2},
        {"throwing knives are not recycled", {blade, other}, 2},
        {"more than ten", {swords[0], swords[1], swords[2]}, 11},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = recycle(r.items, r.n);
        ASSERT_EQ(a.size(), 62u) << r.what;
        EXPECT_EQ(a[0], 78) << r.what;
    }
    EXPECT_EQ(Ask(link, 0x1467, std::vector<uint8_t>(100, 0)).at(0), 78) << "a short body";

    // Three swords: a training sword, in the first slot they left; they are gone.
    const std::vector<uint8_t> a = recycle(swords, 3);
    ASSERT_EQ(a.size(), 62u);
    EXPECT_EQ(a[0], 0);
    const kit::LeView in(a);
    EXPECT_EQ(in.U32(1), 3002u) << "the training sword";
    EXPECT_EQ(a[1 + 50], 1) << "in the bags";
    EXPECT_EQ(a[1 + 51], swords[0].slot);
    EXPECT_EQ(recycle({swords[1], swords[2]}, 2).at(0), 78) << "the swords are gone";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// Two of the merchant's goods bought and recycled: what the recycling gave (type 0 when refused).
Got RecycleTwo(GameLink& link, uint32_t goods) {
    kit::LeBytes b(101);
    b.At(0).U8(2);
    for (int i = 0; i < 2; ++i) Ref(b, Buy(link, kMerchant, kMerchantId, goods, 1));
    const std::vector<uint8_t> a = Ask(link, 0x1467, Body(b));
    if (a.size() != 62 || a[0] != 0) return {};
    const kit::LeView in(a);
    return Got{0, in.U32(1), in.U32(5), a[1 + 51], 0};
}

// What no shop page of the client can show comes by hand from recycling: two enchanted blades give a
// transcendence stone, two star swords a star booster, two studded gloves a stone booster, two gale
// swords a wind booster, two bark caps a bark booster, two moon boots a moon booster. The booster
// blade is an item of a class (17), which the recycle window never takes: the demo refuses it too.
TEST(DemoRecycling, TheGoodsNoShopPageShowsComeFromRecycledMerchantsGoods) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Salvager", why)) << why;
    const struct {
        uint32_t goods, made;
    } cases[] = {{kEnchantedBlade, 0x2F1008}, {2622446, 0x4C0203}, {0x290201, 0x4C0204}, {2622448, 0x4C0202},
                 {0x290202, 0x4C0205},      {0x290203, 0x4C0206}, {2622444, 0}};
    for (const auto& c : cases) EXPECT_EQ(RecycleTwo(*game.link, c.goods).type, c.made) << std::hex << c.goods;
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// Safe reinforcement: recycled practice blades give a reinforce ticket, which raises the training
// sword one level, always, and is used; the level asked must be the next one.
TEST(DemoSafeReinforcement, ARecycledTicketRaisesTheTrainingSwordOneLevelAndIsUsed) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Safety", why)) << why;
    GameLink& link = *game.link;
    const Got sword = Buy(link, kMerchant, kMerchantId, 3002, 1), shortSword = Buy(link, kMerchant, kMerchantId, kSword, 1);
    ASSERT_EQ(sword.result, 0);
    const std::vector<Got> tickets = {RecycleTwo(link, 2622441), RecycleTwo(link, 2622441)};
    for (const Got& t : tickets) ASSERT_EQ(t.type, 0x2F1205u) << "the reinforce ticket";
    auto reinforce = [&](const Got& item, const Got& ticket, uint8_t level) {
        kit::LeBytes b(21);
        Ref(Ref(b.At(0), item), ticket).U8(level);
        return Ask(link, 0x1472, Body(b));
    };
    const struct {
        const char* what;
        Got item, ticket;
        uint8_t level;
    } refusals[] = {
        {"not the next level", sword, tickets[0], 2},
        {"the short sword", shortSword, tickets[0], 1},
        {"the ticket and the sword swapped", tickets[0], sword, 1},
        {"a sword as the ticket", sword, shortSword, 1},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = reinforce(r.item, r.ticket, r.level);
        ASSERT_EQ(a.size(), 23u) << r.what;
        EXPECT_EQ(a[0], 7) << r.what;
    }
    EXPECT_EQ(Ask(link, 0x1472, std::vector<uint8_t>(20, 0)).at(0), 7) << "a short body";
    for (uint8_t level : {1, 2}) {
        const std::vector<uint8_t> a = reinforce(sword, tickets[level - 1], level);
        ASSERT_EQ(a.size(), 23u);
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[1], 1) << "always";
        EXPECT_EQ(kit::LeView(a).U32(6), sword.id);
        EXPECT_EQ(kit::LeView(a).U32(16), tickets[level - 1].id);
        EXPECT_EQ(a[22], level);
    }
    EXPECT_EQ(reinforce(sword, tickets[0], 3).at(0), 7) << "the tickets are used";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// 0x230F: {the weapon, the booster, the side item (none: slot 255), the level byte 0}.
std::vector<uint8_t> ReinforceEquipment(GameLink& link, const Got& item, const Got& booster, const Got* side) {
    kit::LeBytes b(31);
    Ref(Ref(b.At(0), item), booster);
    if (side) Ref(b, *side);
    else b.At(29).U8(255);
    return Ask(link, 0x230F, Body(b));
}

// Equipment reinforcement: recycled veteran blades give a weapon booster, which raises the booster
// blade's level (the reinforcer's rule: always below 3) and is used; no side item is taken.
TEST(DemoEquipmentReinforcement, ARecycledBoosterRaisesTheBoosterBladeAndIsUsed) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Booster", why)) << why;
    GameLink& link = *game.link;
    const Got blade = Buy(link, kMerchant, kMerchantId, 2622444, 1), shortSword = Buy(link, kMerchant, kMerchantId, kSword, 1);
    ASSERT_EQ(blade.result, 0);
    const std::vector<Got> boosters = {RecycleTwo(link, kVeteranBlade), RecycleTwo(link, kVeteranBlade)};
    for (const Got& b : boosters) ASSERT_EQ(b.type, 0x2F1206u) << "the weapon booster";
    auto reinforce = [&](const Got& item, const Got& booster, const Got* side) { return ReinforceEquipment(link, item, booster, side); };
    const struct {
        const char* what;
        Got item, booster;
        const Got* side;
    } refusals[] = {
        {"the short sword", shortSword, boosters[0], nullptr},
        {"the blade as the booster", boosters[0], blade, nullptr},
        {"a side item", blade, boosters[0], &shortSword},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = reinforce(r.item, r.booster, r.side);
        ASSERT_EQ(a.size(), 34u) << r.what;
        EXPECT_EQ(a[0], 1) << r.what;
    }
    EXPECT_EQ(Ask(link, 0x230F, std::vector<uint8_t>(30, 0)).at(0), 1) << "a short body";
    for (uint8_t level : {1, 2}) {
        const std::vector<uint8_t> a = reinforce(blade, boosters[level - 1], nullptr);
        ASSERT_EQ(a.size(), 34u);
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[1], 1);
        EXPECT_EQ(a[2], 0) << "nothing destroyed";
        EXPECT_EQ(kit::LeView(a).U32(7), blade.id);
        EXPECT_EQ(kit::LeView(a).U32(17), boosters[level - 1].id);
        EXPECT_EQ(a[32], 255) << "no side item";
        EXPECT_EQ(a[33], level);
    }
    EXPECT_EQ(reinforce(blade, boosters[0], nullptr).at(0), 1) << "the boosters are used";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The protection charm (the supplier's, kind 161) as the side item: the attempt at level 3 on an even
// attempt, which fails without it, succeeds, and the charm goes with the booster. Another side item,
// or the charm not where it lies, is refused and takes nothing.
TEST(DemoEquipmentReinforcement, TheProtectionCharmMakesTheAttemptSucceedAndGoesWithTheBooster) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Charmed", why)) << why;
    GameLink& link = *game.link;
    const Got blade = Buy(link, kMerchant, kMerchantId, 2622444, 1), shortSword = Buy(link, kMerchant, kMerchantId, kSword, 1);
    std::vector<Got> boosters;
    for (int i = 0; i < 4; ++i) boosters.push_back(RecycleTwo(link, kVeteranBlade));
    ASSERT_TRUE(Near(game, 380, -60));
    const Got charm = Buy(link, 0x50030, 630, 0x2F1207, 1);
    ASSERT_EQ(charm.result, 0);
    auto reinforce = [&](const Got& booster, const Got* side) { return ReinforceEquipment(link, blade, booster, side); };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(reinforce(boosters[size_t(i)], nullptr).at(0), 0);  // levels 1 to 3
    const Got misplaced{0, charm.type, charm.id, uint8_t(charm.slot + 1)};
    EXPECT_EQ(reinforce(boosters[3], &shortSword).at(0), 1) << "the short sword is no side item";
    EXPECT_EQ(reinforce(boosters[3], &misplaced).at(0), 1) << "not where the charm lies";
    const std::vector<uint8_t> a = reinforce(boosters[3], &charm);
    ASSERT_EQ(a.size(), 34u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 1) << "the fourth attempt succeeds with the charm";
    const kit::LeView in(a);
    EXPECT_EQ(in.U32(23), 0x2F1207u);
    EXPECT_EQ(in.U32(27), charm.id);
    EXPECT_EQ(a[31], 1);
    EXPECT_EQ(a[32], charm.slot);
    EXPECT_EQ(a[33], 4);
    const Got again = RecycleTwo(link, kVeteranBlade);
    EXPECT_EQ(reinforce(again, &charm).at(0), 1) << "the charm is used";
    EXPECT_NE(game.demo.process.Stderr().find("with the protection charm: success, level 4"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// Slot boosters: the merchant's socket sword opens two sockets (option 75 = 1 in its record), the star
// sword three as a premium target (its boosters come as 0x2320), the studded gloves two for armour
// boosters; the supplier's boosters are set into a socket and used, the sockets read back (0x2311)
// from the world's file. Refusals change nothing.
TEST(DemoSlotBooster, TheSupplierBoostersGoIntoTheSocketsOfTheMerchantsSwordsAndAreUsed) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Socketeer", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kSocketSword = 2622445, kStarSword = 2622446, kGloves = 0x290201;
    constexpr uint32_t kFire = 0x4C0201, kWind = 0x4C0202, kStar = 0x4C0203, kStone = 0x4C0204;
    const std::vector<uint8_t> bought = Ask(link, 0x1513, Body(kit::LeBytes(20).At(0).U32(kMerchant).U32(kMerchantId).U32(kSocketSword).At(16).U8(1)));
    ASSERT_EQ(bought.size(), 70u);
    ASSERT_EQ(bought[0], 0);
    EXPECT_EQ(bought[1 + 8], 75) << "the socket digit's option";
    EXPECT_EQ(kit::LeView(bought).U16(1 + 9), 1);
    const Got sword{0, kSocketSword, kit::LeView(bought).U32(5), bought[1 + 51]};
    const Got star = Buy(link, kMerchant, kMerchantId, kStarSword, 1), gloves = Buy(link, kMerchant, kMerchantId, kGloves, 1);
    ASSERT_TRUE(Near(game, 380, -60));
    std::vector<Got> fire;
    for (int i = 0; i < 3; ++i) fire.push_back(Buy(link, 0x50030, 630, kFire, 1));
    const Got wind = Buy(link, 0x50030, 630, kWind, 1), starBooster = Buy(link, 0x50030, 630, kStar, 1),
              stone = Buy(link, 0x50030, 630, kStone, 1);
    ASSERT_EQ(stone.result, 0);
    ASSERT_EQ(fire[2].result, 0);

    auto sockets = [&](const Got& item, uint32_t owner) {
        return Ask(*game.link, 0x2311, Body(kit::LeBytes(12).At(0).U32(item.type).U32(item.id).U32(owner)));
    };
    const std::vector<uint8_t> empty = sockets(sword, uint32_t(game.id));
    ASSERT_EQ(empty.size(), 59u);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(kit::LeView(empty).U32(9), sword.id);
    EXPECT_EQ(empty[13], 2) << "two opened sockets";
    EXPECT_EQ(kit::LeView(empty).I32(14 + 1), 0) << "nothing set";
    EXPECT_EQ(sockets(sword, uint32_t(game.id) + 1).at(0), 1) << "another character's id";
    EXPECT_EQ(sockets(Got{0, kStarSword, sword.id, 0}, uint32_t(game.id)).at(0), 1) << "not the item's type";
    const std::vector<uint8_t> others = sockets(Got{0, kSocketSword, sword.id + 1000, 0}, uint32_t(game.id));
    EXPECT_EQ(others.at(0), 0) << "another's socket sword (a trade's, the market's)";
    EXPECT_EQ(others.at(13), 2);

    auto boost = [&](uint16_t opcode, const Got& target, const Got& booster, uint8_t socket) {
        kit::LeBytes b(21);
        Ref(Ref(b.At(0), target), booster).U8(socket);
        return Ask(link, opcode, Body(b));
    };
    const Got misplaced{0, kFire, fire[0].id, uint8_t(fire[0].slot + 1)};
    const struct {
        const char* what;
        uint16_t opcode;
        Got target, booster;
        uint8_t socket, result;
    } refusals[] = {
        {"a socket not opened", 0x2310, sword, fire[0], 2, 1},
        {"the booster not where it lies", 0x2310, sword, misplaced, 0, 1},
        {"the sword as its own booster", 0x2310, sword, sword, 0, 1},
        {"a booster as the target", 0x2310, fire[0], fire[1], 0, 1},
        {"an armour booster on a weapon", 0x2310, sword, stone, 0, 33},
        {"a premium booster on a target that is not", 0x2310, sword, starBooster, 0, 33},
        {"the premium form for a plain target", 0x2320, sword, fire[0], 0, 33},
        {"the plain form for a premium target", 0x2310, star, fire[0], 0, 33},
        {"a weapon booster on the gloves", 0x2310, gloves, fire[0], 0, 33},
    };
    for (const auto& r : refusals) {
        const std::vector<uint8_t> a = boost(r.opcode, r.target, r.booster, r.socket);
        ASSERT_EQ(a.size(), 27u) << r.what;
        EXPECT_EQ(a[0], r.result) << r.what;
    }
    EXPECT_EQ(Ask(link, 0x2310, std::vector<uint8_t>(20, 0)).at(0), 1) << "a short body";

    const std::vector<uint8_t> set = boost(0x2310, sword, fire[0], 0);
    ASSERT_EQ(set.size(), 27u);
    EXPECT_EQ(set[0], 0);
    const kit::LeView in(set);
    EXPECT_EQ(in.U32(5), sword.id) << "the socket record's key";
    EXPECT_EQ(in.U32(11), kFire) << "the socket's new content";
    EXPECT_EQ(set[21], 1) << "set";
    EXPECT_EQ(set[22], 0) << "the socket";
    EXPECT_EQ(in.I32(23), 1) << "active";
    EXPECT_EQ(boost(0x2310, sword, fire[0], 1).at(0), 1) << "the booster is used";
    EXPECT_EQ(boost(0x2310, sword, fire[1], 1).at(0), 39) << "its socket group is set in socket 0";
    EXPECT_EQ(boost(0x2310, sword, wind, 1).at(0), 0);
    EXPECT_EQ(boost(0x2310, sword, fire[1], 0).at(0), 0) << "a booster over the socket's own";
    EXPECT_EQ(boost(0x2320, star, starBooster, 2).at(0), 0) << "premium";
    EXPECT_EQ(boost(0x2320, star, fire[2], 0).at(0), 0) << "a plain booster on a premium target of class 0";
    EXPECT_EQ(boost(0x2310, gloves, stone, 1).at(0), 0) << "armour";

    // Kept in the world's file: the next session reads them back.
    int64_t money = 0;
    ASSERT_TRUE(game.Restart(money, why)) << why;
    const std::vector<uint8_t> after = sockets(sword, uint32_t(game.id));
    ASSERT_EQ(after.size(), 59u);
    const kit::LeView read(after);
    EXPECT_EQ(after[13], 2);
    EXPECT_EQ(after[14], 0);
    EXPECT_EQ(read.U32(15), kFire);
    EXPECT_EQ(read.I32(19), 1);
    EXPECT_EQ(after[23], 1);
    EXPECT_EQ(read.U32(24), kWind);
    const std::vector<uint8_t> starSockets = sockets(star, uint32_t(game.id));
    EXPECT_EQ(starSockets.at(13), 3);
    EXPECT_EQ(kit::LeView(starSockets).U32(14 + 18 + 1), kStar) << "socket 2";
    EXPECT_NE(game.demo.process.Stderr().find("into socket 2 of item " + std::to_string(star.id)), std::string::npos);
    // The window-less goods come from the recycling too: socket swords a fire booster, warding swords
    // a protection charm.
    EXPECT_EQ(RecycleTwo(*game.link, kSocketSword).type, kFire);
    EXPECT_EQ(RecycleTwo(*game.link, 2622447).type, 0x2F1207u);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

}  // namespace demo_processing
