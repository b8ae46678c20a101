// The demo world's town over the wire: its NPCs appear with the world; the supplier sells the
// materials near it only; the craft master teaches the weaponsmith's craft; the smith lists its
// recipes and makes the short sword from its materials for its fee (materials and fee gone, the
// sword in the bags, the first craft's achievement) and refuses an unknown recipe, missing materials
// and too little money, changing nothing; the reinforcer raises the training sword's level with one
// stone and refuses without a stone; the composer and the extractor answer; the level is kept; the
// release scroll takes the binding off the merchant's bound blade.
#include "support/DemoServerLink.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using kit::Body;
using kit::GameLink;
using kit::InGame;

constexpr uint32_t kSupplier = 0x50030, kCraftMaster = 0x50031, kSmith = 0x5000D, kReinforcer = 0x50012,
                   kComposer = 0x50015, kExtractor = 0x50017, kLevelLowerer = 0x50022, kArmourer = 0x50035;
constexpr uint32_t kGloves = 0x290201;  // the studded gloves (ItemArmor.tsv kind 16)
constexpr uint32_t kOre = 0x2F1101, kCoal = 0x2F1102, kWhetstone = 0x2F1103, kStone = 0x2F1201, kTrainingSword = 3002;
constexpr uint32_t kSwordRecipe = 0x4B0010;

struct Bought {
    uint8_t result = 0xEE;
    uint32_t id = 0;
    uint8_t slot = 0;
    int64_t money = 0;
};

Bought Buy(GameLink& link, uint32_t npc, uint32_t npcId, uint32_t goods, uint8_t count) {
    std::vector<uint8_t> answer;
    Bought b;
    if (!link.Ask(0x1513, Body(kit::LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(count)), answer) ||
        answer.size() != 70)
        return b;
    const kit::LeView in(answer);
    b.result = answer[0];
    b.id = in.U32(5);
    b.slot = answer[1 + 51];
    b.money = in.I64(62);
    return b;
}

std::vector<uint8_t> Ask(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) ? answer : std::vector<uint8_t>{0xEE};
}

std::vector<uint8_t> Recipe(uint32_t id) { return Body(kit::LeBytes().U32(id)); }

// A table of refused requests: each answer of the size, with the refusal's result.
struct Refused {
    std::vector<uint8_t> answer;
    const char* why;
};
void ExpectRefused(const std::vector<Refused>& cases, size_t size, uint8_t result) {
    for (const Refused& r : cases) {
        ASSERT_EQ(r.answer.size(), size) << r.why;
        EXPECT_EQ(r.answer[0], result) << r.why;
    }
}

// A town NPC's place, from the start point.
struct Place {
    float dx, dz;
};
const std::map<uint32_t, Place> kTown = {{kSupplier, {380, -60}}, {kCraftMaster, {530, -60}}, {kSmith, {680, -60}},
                                         {kReinforcer, {830, -60}}, {kComposer, {980, -60}}, {kExtractor, {380, -300}},
                                         {kLevelLowerer, {1130, -300}}, {0x5001A, {530, -300}}, {0x50033, {1280, -60}},
                                         {kArmourer, {1580, -300}}};

bool GoTo(InGame& game, uint32_t npc) {
    const InGame start;
    return game.MoveTo(start.x + kTown.at(npc).dx, start.z + kTown.at(npc).dz + 60);
}
// Back at the start point, out of every town NPC's reach.
bool GoHome(InGame& game) {
    const InGame start;
    return game.MoveTo(start.x, start.z);
}

TEST(DemoTown, TheTownsNpcsAppearWithTheWorld) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Walker", why)) << why;
    std::map<uint32_t, uint32_t> seen;  // type -> id
    std::vector<uint8_t> body;
    while (game.link->Next(0x1202, body, 1000)) seen[kit::LeView(body).U32(0)] = kit::LeView(body).U32(4);
    for (uint32_t type : {kSupplier, kCraftMaster, kSmith, kReinforcer, kComposer, kExtractor, 0x5000Eu, 0x5000Fu, 0x50010u,
                          0x50013u, 0x50018u, 0x50019u, 0x5001Au, 0x5000Au, 0x50032u, 0x50022u, 0x50016u, 0x50033u, kArmourer})
        EXPECT_TRUE(seen.count(type)) << std::hex << type;
    EXPECT_EQ(seen[kSupplier], 630u);
    EXPECT_EQ(seen[kSmith], 632u);
}

// The supplier's first page (the potions) holds the red potion: sold by its stack of 10 at most.
TEST(DemoTown, TheSuppliersRedPotionsAreSoldAStackAtMost) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Stocker", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(GoTo(game, kSupplier));
    EXPECT_EQ(Buy(link, kSupplier, 630, 0x2B0001, 11).result, 1) << "more than a stack";
    const Bought potions = Buy(link, kSupplier, 630, 0x2B0001, 10);
    ASSERT_EQ(potions.result, 0);
    EXPECT_EQ(potions.money, 10000 - 1000);
}

// The armourer's shop page shows the studded gloves (no page of the merchant's weapon shop does): sold
// near it, for their price, and nothing else.
TEST(DemoTown, TheArmourerSellsTheStuddedGlovesNearIt) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Gloved", why)) << why;
    GameLink& link = *game.link;
    EXPECT_EQ(Buy(link, kArmourer, 650, kGloves, 1).result, 1) << "far from the armourer";
    ASSERT_TRUE(GoTo(game, kArmourer));
    EXPECT_EQ(Buy(link, kArmourer, 650, 3001, 1).result, 1) << "not the armourer's goods";
    EXPECT_EQ(Buy(link, kArmourer, 649, kGloves, 1).result, 1) << "another id";
    const Bought gloves = Buy(link, kArmourer, 650, kGloves, 1);
    ASSERT_EQ(gloves.result, 0);
    EXPECT_EQ(gloves.money, 10000 - 25);
}

TEST(DemoTown, TheSmithMakesTheShortSwordFromItsMaterialsAndRefusesWhatItCannotMake) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Smithy", why)) << why;
    GameLink& link = *game.link;

    // The supplier sells only near it, at most a stack.
    EXPECT_EQ(Buy(link, kSupplier, 630, kOre, 3).result, 1) << "far from the supplier";
    ASSERT_TRUE(GoTo(game, kSupplier));
    EXPECT_EQ(Buy(link, kSupplier, 630, kOre, 21).result, 1) << "more than a stack";
    EXPECT_EQ(Buy(link, kSupplier, 630, 0x2F1A20, 1).result, 1) << "not the supplier's goods";
    EXPECT_EQ(Buy(link, kSupplier, 631, kOre, 1).result, 1) << "another NPC's id";
    const Bought ore = Buy(link, kSupplier, 630, kOre, 3);
    ASSERT_EQ(ore.result, 0);
    EXPECT_EQ(ore.money, 10000 - 300);

    // Without a craft the smith lists nothing and makes nothing.
    ASSERT_TRUE(GoTo(game, kSmith));
    EXPECT_EQ(Ask(link, 0x2307, {0}).at(0), 7) << "not the player's craft";
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 7);

    // The craft master teaches the weaponsmith (kind 5) only, only near it and by its own id.
    ASSERT_TRUE(GoHome(game));
    EXPECT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(5))).at(0), 1) << "far from it";
    ASSERT_TRUE(GoTo(game, kCraftMaster));
    EXPECT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(6))).at(0), 1) << "not taught";
    EXPECT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(632).U8(5))).at(0), 1) << "another NPC's id";
    EXPECT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(0))).at(0), 7) << "no craft to give up";
    EXPECT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(5))),
              (std::vector<uint8_t>{0, 5}));

    // The recipe list: the short sword's recipe first.
    ASSERT_TRUE(GoTo(game, kSmith));
    std::vector<uint8_t> list = Ask(link, 0x2307, {0});
    ASSERT_EQ(list.size(), 1602u);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(kit::LeView(list).U32(2), kSwordRecipe);
    EXPECT_EQ(kit::LeView(list).U32(6), 0u);
    EXPECT_EQ(Ask(link, 0x2308, Recipe(kSwordRecipe)).size(), 13u);
    EXPECT_EQ(Ask(link, 0x2308, Recipe(0x4B9999)).at(0), 1);
    EXPECT_EQ(Ask(link, 0x1827, {}).size(), 4u);

    // Refusals change nothing: an unknown recipe, a short body, missing coal, too little money.
    EXPECT_EQ(Ask(link, 0x230A, Recipe(0x4B9999)).at(0), 1) << "no such recipe";
    EXPECT_EQ(Ask(link, 0x230A, {0x10, 0x00}).at(0), 1) << "a short body";
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 2) << "no coal";
    ASSERT_TRUE(GoTo(game, kSupplier));
    ASSERT_EQ(Buy(link, kSupplier, 630, kCoal, 1).result, 0);
    // Whetstones spend the purse down to nothing (9,600 - 4 x 2,000 - 1,600).
    for (uint8_t count : {20, 20, 20, 20, 16})
        ASSERT_EQ(Buy(link, kSupplier, 630, kWhetstone, count).result, 0) << int(count);
    ASSERT_TRUE(GoTo(game, kSmith));
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 9) << "the fee is not there";
    // Away from the smith nothing is made either.
    ASSERT_TRUE(GoHome(game));
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 1) << "away from the smith";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST(DemoTown, AProductionTakesItsMaterialsAndFeeAndPutsTheSwordInTheBagsInOneStep) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Maker", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(GoTo(game, kSupplier));
    const Bought ore1 = Buy(link, kSupplier, 630, kOre, 2), ore2 = Buy(link, kSupplier, 630, kOre, 2),
                 coal = Buy(link, kSupplier, 630, kCoal, 1);
    ASSERT_EQ(coal.result, 0);
    ASSERT_TRUE(GoTo(game, kCraftMaster));
    ASSERT_EQ(Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(5))).at(0), 0);
    ASSERT_TRUE(GoTo(game, kSmith));
    ASSERT_TRUE(link.Send(0x230A, Recipe(kSwordRecipe)));
    std::vector<uint8_t> money, start, product, achievement;
    ASSERT_TRUE(link.Next(0x1506, money));
    EXPECT_EQ(kit::LeView(money).I64(9), 10000 - 500 - 50);
    ASSERT_TRUE(link.Next(0x230A, start));
    ASSERT_EQ(start.size(), 102u);
    EXPECT_EQ(start[0], 0);
    EXPECT_EQ(start[1], 3) << "the recipe's steps";
    EXPECT_EQ(start[2], 1);
    EXPECT_EQ(start[4], 1);
    ASSERT_TRUE(link.Next(0x230B, product));
    ASSERT_EQ(product.size(), 70u);
    EXPECT_EQ(product[0], 0);
    const kit::LeView made(product);
    EXPECT_EQ(made.U32(9), 3001u) << "the short sword";
    EXPECT_EQ(product[9 + 50], 1) << "in the bags";
    // Ore went from the first stack (2) and one from the second: the first stack's slot is free again.
    EXPECT_EQ(product[9 + 51], ore1.slot);
    // The first craft's achievement counts the production; met, confirmed, claimed once, its title shown.
    ASSERT_TRUE(link.Next(0x1A26, achievement));
    EXPECT_EQ(achievement, (std::vector<uint8_t>{0x8C, 0x13, 0, 0, 0, 1, 0})) << "5004, objective 0, count 1";
    EXPECT_EQ(Ask(link, 0x1A27, Body(kit::LeBytes(32).At(0).U32(5004))).at(0), 1) << "not confirmed yet";
    EXPECT_EQ(Ask(link, 0x1A28, Body(kit::LeBytes().U32(5003).U8(0))).at(0), 1) << "no wolf killed";
    EXPECT_EQ(Ask(link, 0x1A28, Body(kit::LeBytes().U32(5004).U8(0))), (std::vector<uint8_t>{0, 0x8C, 0x13, 0, 0, 0}));
    EXPECT_EQ(Ask(link, 0x1A2A, Body(kit::LeBytes().U32(2004))).at(0), 1) << "the title before the claim";
    const std::vector<uint8_t> claimed = Ask(link, 0x1A27, Body(kit::LeBytes(32).At(0).U32(5004)));
    ASSERT_EQ(claimed.size(), 9u);
    EXPECT_EQ(claimed[0], 0);
    EXPECT_EQ(kit::LeView(claimed).U32(1), 5004u);
    std::vector<uint8_t> reward;
    ASSERT_TRUE(link.Next(0x1504, reward)) << "the claim's training sword";
    EXPECT_EQ(kit::LeView(reward).U32(5), kTrainingSword);
    EXPECT_EQ(Ask(link, 0x1A27, Body(kit::LeBytes(32).At(0).U32(5004))).at(0), 1) << "claimed once";
    EXPECT_EQ(Ask(link, 0x1A2A, Body(kit::LeBytes().U32(2005))).at(0), 1) << "the wolf's title is not earned";
    const std::vector<uint8_t> title = Ask(link, 0x1A2A, Body(kit::LeBytes().U32(2004)));
    ASSERT_EQ(title.size(), 181u);
    EXPECT_EQ(title[0], 0);
    std::vector<uint8_t> shown;
    ASSERT_TRUE(link.Next(0x1A2B, shown));
    EXPECT_EQ(kit::LeView(shown).U32(9), 2004u);
    // Nothing left to make a second one: the coal is gone.
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 2);
    EXPECT_EQ(ore2.result, 0);
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("made item"), std::string::npos);
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

// The recipe's state counts the productions made from it (the window shows its limit less these); the
// sixth is refused, and the craft given up and learned again starts the recipe whole.
TEST(DemoTown, TheSwordRecipeCountsItsFiveProductionsUntilTheCraftIsLearnedAgain) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Counter", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(GoTo(game, kSupplier));
    ASSERT_EQ(Buy(link, kSupplier, 630, kOre, 20).result, 0);
    ASSERT_EQ(Buy(link, kSupplier, 630, kCoal, 7).result, 0);
    auto learn = [&](uint8_t kind) {
        return GoTo(game, kCraftMaster) && Ask(link, 0x230E, Body(kit::LeBytes().U32(kCraftMaster).U32(631).U8(kind))).at(0) == 0;
    };
    auto used = [&] {
        const std::vector<uint8_t> state = Ask(link, 0x2308, Recipe(kSwordRecipe));
        return state.size() == 13 && state[0] == 0 ? kit::LeView(state).I32(9) : -1;
    };
    ASSERT_TRUE(learn(5));
    ASSERT_TRUE(GoTo(game, kSmith));
    for (int32_t made = 0; made < 5; ++made) {
        EXPECT_EQ(used(), made);
        ASSERT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 0) << made;
    }
    EXPECT_EQ(used(), 5);
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 1) << "used up";
    EXPECT_EQ(used(), 5) << "a refusal makes nothing";
    ASSERT_TRUE(learn(0));
    ASSERT_TRUE(learn(5));
    ASSERT_TRUE(GoTo(game, kSmith));
    EXPECT_EQ(used(), 0);
    EXPECT_EQ(Ask(link, 0x230A, Recipe(kSwordRecipe)).at(0), 0) << "whole again";
    EXPECT_EQ(used(), 1);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST(DemoTown, TheReinforcerRaisesTheTrainingSwordWithOneStoneAndKeepsTheLevel) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Reiner", why)) << why;
    GameLink& link = *game.link;
    ASSERT_TRUE(GoTo(game, kSupplier));
    EXPECT_EQ(Buy(link, kSupplier, 630, kTrainingSword, 1).result, 1) << "the merchant's";
    const Bought sword = Buy(link, 0x50003, 603, kTrainingSword, 1), stones = Buy(link, kSupplier, 630, kStone, 2);
    ASSERT_EQ(stones.result, 0);
    auto request = [&](uint32_t type, uint32_t id, uint8_t slot) {
        return Body(kit::LeBytes(33).At(0).U32(type).U32(id).U8(1).U8(slot));
    };
    ASSERT_TRUE(GoHome(game));
    EXPECT_EQ(Ask(link, 0x1453, request(kTrainingSword, sword.id, sword.slot)).at(0), 7) << "far from the reinforcer";
    ASSERT_TRUE(GoTo(game, kReinforcer));
    EXPECT_EQ(Ask(link, 0x1453, request(kStone, stones.id, stones.slot)).at(0), 7) << "a stone is not reinforced";
    EXPECT_EQ(Ask(link, 0x1453, request(kTrainingSword, sword.id, uint8_t(sword.slot + 1))).at(0), 7) << "wrong slot";
    for (uint8_t level : {1, 2}) {
        const std::vector<uint8_t> a = Ask(link, 0x1453, request(kTrainingSword, sword.id, sword.slot));
        ASSERT_EQ(a.size(), 24u);
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[1], 1) << "levels below 3 always succeed";
        EXPECT_EQ(a[2], 0) << "nothing is destroyed";
        EXPECT_EQ(a[11], 1);
        EXPECT_EQ(a[12], sword.slot);
        EXPECT_EQ(a[23], level);
    }
    EXPECT_EQ(Ask(link, 0x1453, request(kTrainingSword, sword.id, sword.slot)).at(0), 8) << "no stone left";

    // The extractor gives ore for a weapon; the composer refuses a pair it has no recipe for.
    ASSERT_TRUE(GoTo(game, kComposer));
    auto compose = [&](uint32_t aType, uint32_t aId, uint8_t aSlot, uint32_t bType, uint32_t bId, uint8_t bSlot) {
        return Body(kit::LeBytes(62).At(0).U32(kComposer).U32(634).U32(0).U32(aType).U32(aId).U8(1).U8(aSlot)
                        .U32(bType).U32(bId).U8(1).U8(bSlot));
    };
    EXPECT_EQ(Ask(link, 0x1427, compose(kTrainingSword, sword.id, sword.slot, kTrainingSword, sword.id, sword.slot)).at(0), 1);
    ASSERT_TRUE(GoTo(game, kExtractor));
    const std::vector<uint8_t> extracted =
        Ask(link, 0x2309, Body(kit::LeBytes(18).At(0).U32(kTrainingSword).U32(sword.id).U8(1).U8(sword.slot)));
    ASSERT_EQ(extracted.size(), 1161u);
    EXPECT_EQ(extracted[0], 0);
    EXPECT_EQ(extracted[1], 1);
    EXPECT_EQ(kit::LeView(extracted).U32(2), kOre);
    EXPECT_EQ(extracted[2 + 52], 2) << "two ore";
    EXPECT_EQ(Ask(link, 0x2309, Body(kit::LeBytes(18).At(0).U32(kTrainingSword).U32(sword.id).U8(1).U8(sword.slot))).at(0), 1)
        << "the sword is gone";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The composer's weapon upgrade: the rare sword (composed from the merchant's swords) in the first cell
// and the supplier's ancient ring in the second make the ancient blade (success code 8); anything else
// is refused (1) and changes nothing.
TEST(DemoTown, TheComposersUpgradeMakesTheAncientBladeFromTheRareSwordAndAnAncientStone) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Upgrader", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kMerchant = 0x50003, kShortSword = 3001, kRareSword = 3950, kAncientStone = 3966, kAncientBlade = 3965;
    const Bought shortSword = Buy(link, kMerchant, 603, kShortSword, 1), training = Buy(link, kMerchant, 603, kTrainingSword, 1);
    ASSERT_TRUE(GoTo(game, kSupplier));
    const Bought stone = Buy(link, kSupplier, 630, kAncientStone, 1), other = Buy(link, kSupplier, 630, kAncientStone, 1);
    ASSERT_EQ(stone.result, 0);
    ASSERT_EQ(other.result, 0);
    ASSERT_TRUE(GoTo(game, kComposer));
    const std::vector<uint8_t> rare = Ask(link, 0x1427, Body(kit::LeBytes(62).At(0).U32(kComposer).U32(634).U32(kRareSword)
                                                                 .U32(kShortSword).U32(shortSword.id).U8(1).U8(shortSword.slot)
                                                                 .U32(kTrainingSword).U32(training.id).U8(1).U8(training.slot)));
    ASSERT_EQ(rare.size(), 64u);
    ASSERT_EQ(rare[0], 0);
    ASSERT_EQ(rare[1], 1) << "made";
    const kit::LeView r(rare);
    const uint32_t rareId = r.U32(3 + 4);
    const uint8_t rareSlot = rare[3 + 51];

    // 0x1429: the composer's id word, the product, the two cells' references and the third's (none).
    struct Ref {
        uint32_t type, id;
        uint8_t slot;
    };
    const Ref sword{kRareSword, rareId, rareSlot}, a{kAncientStone, stone.id, stone.slot}, b{kAncientStone, other.id, other.slot};
    auto upgrade = [&](uint16_t opcode, uint32_t npcId, uint32_t product, const Ref& first, const Ref& second, const Ref* third) {
        kit::LeBytes m(38);
        m.At(0).U32(npcId).U32(product).U32(first.type).U32(first.id).U8(1).U8(first.slot).U32(second.type).U32(second.id).U8(1)
            .U8(second.slot);
        if (third) m.U32(third->type).U32(third->id).U8(1).U8(third->slot);
        return Ask(link, opcode, Body(m));
    };
    ExpectRefused({
        {Ask(link, 0x1429, std::vector<uint8_t>(37, 0)), "a short body"},
        {upgrade(0x1429, 633, kAncientBlade, sword, a, nullptr), "another NPC's id"},
        {upgrade(0x1429, 634, kRareSword, sword, a, nullptr), "not an upgrade of the table"},
        {upgrade(0x1429, 634, kAncientBlade, a, sword, nullptr), "the cells swapped"},
        {upgrade(0x1429, 634, kAncientBlade, sword, Ref{kAncientStone, stone.id, uint8_t(stone.slot + 1)}, nullptr),
         "not where the stone lies"},
        {upgrade(0x1429, 634, kAncientBlade, sword, a, &b), "a third material"},
    }, 64, 1);
    const std::vector<uint8_t> made = upgrade(0x143D, 634, kAncientBlade, sword, a, nullptr);
    ASSERT_EQ(made.size(), 64u);
    EXPECT_EQ(made[0], 8) << "the upgrade's success";
    EXPECT_EQ(made[1], 1) << "made";
    EXPECT_EQ(kit::LeView(made).U32(3), kAncientBlade);
    EXPECT_EQ(made[3 + 50], 1) << "in the bags";
    EXPECT_EQ(upgrade(0x1429, 634, kAncientBlade, sword, b, nullptr).at(0), 1) << "the rare sword is used";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The potion composer: each row of two full stacks of the supplier's herbs makes a great potion; a
// stack not full, one named twice, another product or NPC, or a count outside 1 to 10 is refused (1).
TEST(DemoTown, ThePotionComposerMakesAGreatPotionFromTwoFullStacksOfHerbs) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Brewer", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kPotionComposer = 0x50033, kHerb = 3967, kGreatPotion = 0x2B0002;
    ASSERT_TRUE(GoTo(game, kSupplier));
    const Bought a = Buy(link, kSupplier, 630, kHerb, 20), b = Buy(link, kSupplier, 630, kHerb, 20),
                 short19 = Buy(link, kSupplier, 630, kHerb, 19);
    ASSERT_EQ(a.result, 0);
    ASSERT_EQ(b.result, 0);
    ASSERT_EQ(short19.result, 0);
    struct Row {
        uint32_t product;
        const Bought* first;
        const Bought* second;
        uint8_t secondSlot;
    };
    // 0x1D29: the composer's id word, the row count, rows {product, two references, 20 zero bytes}.
    auto compose = [&](uint32_t npcId, uint8_t count, const std::vector<Row>& rows) {
        kit::LeBytes m(445);
        m.At(0).U32(npcId).U8(count);
        for (const Row& r : rows)
            m.U32(r.product).U32(kHerb).U32(r.first->id).U8(1).U8(r.first->slot).U32(kHerb).U32(r.second->id).U8(1).U8(r.secondSlot)
                .Zeros(20);
        return Ask(link, 0x1D29, Body(m));
    };
    const Row good{kGreatPotion, &a, &b, b.slot};
    EXPECT_EQ(compose(648, 1, {good}).at(0), 1) << "far from the potion composer";
    ASSERT_TRUE(GoTo(game, kPotionComposer));
    ExpectRefused({
        {Ask(link, 0x1D29, std::vector<uint8_t>(444, 0)), "a short body"},
        {compose(647, 1, {good}), "another NPC's id"},
        {compose(648, 0, {good}), "no row"},
        {compose(648, 11, {good}), "more rows than the request holds"},
        {compose(648, 2, {good}), "a second row empty"},
        {compose(648, 1, {Row{3001, &a, &b, b.slot}}), "not a potion recipe"},
        {compose(648, 1, {Row{kGreatPotion, &a, &short19, short19.slot}}), "a stack not full"},
        {compose(648, 1, {Row{kGreatPotion, &a, &a, a.slot}}), "a stack named twice"},
        {compose(648, 1, {Row{kGreatPotion, &a, &b, uint8_t(b.slot + 1)}}), "not where the stack lies"},
    }, 613, 1);
    const std::vector<uint8_t> made = compose(648, 1, {good});
    ASSERT_EQ(made.size(), 613u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(made[1], 1) << "made";
    EXPECT_EQ(made[2], 1) << "one product";
    EXPECT_EQ(kit::LeView(made).U32(3), kGreatPotion);
    EXPECT_EQ(made[3 + 50], 1) << "in the bags";
    EXPECT_EQ(compose(648, 1, {good}).at(0), 1) << "the herbs are used";
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The single composition (0x1440: the potion composer's id word, one potion row, 20 bytes) makes one
// great potion from two full stacks of herbs as a row of the potion page does; its answer carries the
// potion's record. Another NPC, a stack not full or a short body is refused (1) and takes nothing.
TEST(DemoTown, TheSingleCompositionMakesOneGreatPotionAsAPotionRowDoes) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Single", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kPotionComposer = 0x50033, kHerb = 3967, kGreatPotion = 0x2B0002;
    ASSERT_TRUE(GoTo(game, kSupplier));
    const Bought a = Buy(link, kSupplier, 630, kHerb, 20), b = Buy(link, kSupplier, 630, kHerb, 20),
                 short19 = Buy(link, kSupplier, 630, kHerb, 19);
    ASSERT_EQ(short19.result, 0);
    ASSERT_TRUE(GoTo(game, kPotionComposer));
    auto compose = [&](uint32_t npcId, const Bought& second) {
        kit::LeBytes m(48);
        m.At(0).U32(npcId).U32(kGreatPotion).U32(kHerb).U32(a.id).U8(1).U8(a.slot).U32(kHerb).U32(second.id).U8(1).U8(second.slot);
        return Ask(link, 0x1440, Body(m));
    };
    ExpectRefused({
        {Ask(link, 0x1440, std::vector<uint8_t>(47, 0)), "a short body"},
        {compose(647, b), "another NPC's id"},
        {compose(648, short19), "a stack not full"},
        {compose(648, a), "a stack named twice"},
    }, 62, 1);
    const std::vector<uint8_t> made = compose(648, b);
    ASSERT_EQ(made.size(), 62u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(kit::LeView(made).U32(1), kGreatPotion);
    EXPECT_EQ(made[1 + 50], 1) << "in the bags";
    EXPECT_EQ(compose(648, b).at(0), 1) << "the herbs are used";
    EXPECT_NE(game.demo.process.Stderr().find("(48 bytes) single potion composition ("), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}

// The merchant's veteran blade needs level 10 (its records' attribute 5); the level lowerer takes it down 1
// to 3 levels for that many levels' price, never below 1, until a new character can wear it. A
// request away from the level lowerer, naming another NPC, another item or a change out of range is refused
// with the lowering refusal (32) and changes nothing.
TEST(DemoTown, TheLowererTakesTheVeteranBladesLevelDownForItsPriceUntilItCanBeWorn) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Lowly", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kVeteranBlade = 2622442;
    std::vector<uint8_t> answer;
    ASSERT_TRUE(link.Ask(0x1513, Body(kit::LeBytes(20).At(0).U32(0x50003).U32(603).U32(kVeteranBlade).At(16).U8(1)), answer));
    ASSERT_EQ(answer.size(), 70u);
    ASSERT_EQ(answer[0], 0);
    EXPECT_EQ(answer[1 + 54], 10) << "its equip level";
    const uint32_t blade = kit::LeView(answer).U32(5);
    const uint8_t slot = answer[1 + 51];
    const Bought sword = Buy(link, 0x50003, 603, 3001, 1);
    auto wear = [&] { return Ask(link, 0x150B, Body(kit::LeBytes(11).At(0).U32(kVeteranBlade).U32(blade).U8(1).U8(slot).U8(0))).at(0); };
    EXPECT_EQ(wear(), 1) << "level 10 is above the character's";
    auto lower = [&](uint32_t npcId, uint32_t type, uint32_t id, uint8_t at, int down) {
        return Ask(link, 0x1403, Body(kit::LeBytes(20).At(0).U32(kLevelLowerer).U32(npcId).U32(type).U32(id).U8(1).U8(at).I16(int16_t(-down))));
    };
    EXPECT_EQ(lower(646, kVeteranBlade, blade, slot, 1).at(0), 32) << "far from the level lowerer";
    ASSERT_TRUE(GoTo(game, kLevelLowerer));
    EXPECT_EQ(lower(645, kVeteranBlade, blade, slot, 1).at(0), 32) << "another NPC's id";
    EXPECT_EQ(lower(646, 3001, sword.id, sword.slot, 1).at(0), 32) << "the sword has no level";
    EXPECT_EQ(lower(646, kVeteranBlade, blade, uint8_t(slot + 1), 1).at(0), 32) << "not where the blade lies";
    for (int down : {0, 4, -1}) EXPECT_EQ(lower(646, kVeteranBlade, blade, slot, down).at(0), 32) << down;
    EXPECT_EQ(Ask(link, 0x1403, std::vector<uint8_t>(19, 0)).at(0), 32) << "a short body";

    // 10 to 7 (450), 7 to 4 (450), 4 to 1 (450): the purse and the level in each answer.
    int64_t money = 10000 - 100 - 100;
    for (int level : {7, 4, 1}) {
        const std::vector<uint8_t> a = lower(646, kVeteranBlade, blade, slot, 3);
        ASSERT_EQ(a.size(), 25u);
        money -= 450;
        const kit::LeView v(a);
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(v.U32(1), kVeteranBlade);
        EXPECT_EQ(v.U32(5), blade);
        EXPECT_EQ(a[9], 1) << "every lowering succeeds";
        EXPECT_EQ(v.I32(12), level);
        EXPECT_EQ(v.I64(16), money);
        EXPECT_EQ(a[24], 0) << "nothing is destroyed";
    }
    const std::vector<uint8_t> last = lower(646, kVeteranBlade, blade, slot, 1);
    EXPECT_EQ(last.at(0), 32) << "not below level 1";
    EXPECT_EQ(kit::LeView(last).I64(16), money) << "nothing taken";
    EXPECT_EQ(wear(), 0) << "level 1 is the character's";
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Lowly lowered item"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

// The merchant's practice blade comes bound (option 76: 3); the travel merchant's release scroll takes
// the binding off a bound weapon in the bags, one scroll a release; wearing the released blade binds
// it again. A reference that does not match the bags, an unbound item, a scroll for itself or another
// item as the scroll is refused and changes nothing.
TEST(DemoTown, TheReleaseScrollTakesTheBindingOffABoundBladeOneScrollARelease) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Binder", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kMerchant = 0x50003, kBlade = 2622441, kSword = 3001, kTravelMerchant = 0x50066, kRelease = 0x2F1007;
    std::vector<uint8_t> answer;
    ASSERT_TRUE(link.Ask(0x1513, Body(kit::LeBytes(20).At(0).U32(kMerchant).U32(603).U32(kBlade).At(16).U8(1)), answer));
    ASSERT_EQ(answer.size(), 70u);
    ASSERT_EQ(answer[0], 0);
    EXPECT_EQ(answer[1 + 8], 76) << "the blade's record names its binding";
    EXPECT_EQ(kit::LeView(answer).U16(1 + 9), 3u) << "bound";
    const uint32_t blade = kit::LeView(answer).U32(5);
    const uint8_t bladeSlot = answer[1 + 51];
    const Bought sword = Buy(link, kMerchant, 603, kSword, 1), other = Buy(link, kMerchant, 603, kBlade, 1);
    ASSERT_EQ(other.result, 0);
    const InGame start;
    ASSERT_TRUE(game.MoveTo(start.x - 370, start.z - 80 + 60));
    const Bought scrolls = Buy(link, kTravelMerchant, 660, kRelease, 2);
    ASSERT_EQ(scrolls.result, 0);
    EXPECT_EQ(scrolls.money, 10000 - 3 * 100 - 2 * 200);

    auto ref = [](kit::LeBytes& b, uint32_t type, uint32_t id, uint8_t slot) -> kit::LeBytes& {
        return b.U32(type).U32(id).U8(1).U8(slot);
    };
    auto release = [&](uint32_t sType, uint32_t sId, uint8_t sSlot, uint32_t tType, uint32_t tId, uint8_t tSlot) {
        kit::LeBytes b;
        ref(ref(b, sType, sId, sSlot), tType, tId, tSlot);
        return Ask(link, 0x1458, Body(b));
    };
    const std::vector<uint8_t> refused{7};
    EXPECT_EQ(Ask(link, 0x1458, std::vector<uint8_t>(19, 0)), refused) << "a short body";
    EXPECT_EQ(release(kRelease, scrolls.id, uint8_t(scrolls.slot + 1), kBlade, blade, bladeSlot), refused) << "not where the scroll lies";
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kSword, sword.id, sword.slot), refused) << "the sword is not bound";
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kRelease, scrolls.id, scrolls.slot), refused) << "the scroll itself";
    EXPECT_EQ(release(kBlade, other.id, other.slot, kBlade, blade, bladeSlot), refused) << "a blade is no scroll";
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kBlade, blade, bladeSlot), std::vector<uint8_t>{0});
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kBlade, blade, bladeSlot), refused) << "released already";

    // Worn, the released blade binds again; taken off, the last scroll releases it, and no scroll is left.
    ASSERT_TRUE(link.Ask(0x150B, Body(kit::LeBytes(11).At(0).U32(kBlade).U32(blade).U8(1).U8(bladeSlot).U8(0)), answer));
    ASSERT_EQ(answer.at(0), 0);
    ASSERT_TRUE(link.Ask(0x150D, Body(kit::LeBytes(12).At(0).U32(kBlade).U32(blade).U8(0).U8(0).U8(1).U8(bladeSlot)), answer));
    ASSERT_EQ(answer.at(0), 0);
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kBlade, blade, bladeSlot), std::vector<uint8_t>{0});
    EXPECT_EQ(release(kRelease, scrolls.id, scrolls.slot, kBlade, other.id, other.slot), refused) << "the scrolls are used up";
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Binder released the binding of item"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

// The option composer's pages and the transcendence stone: each request is checked against the
// town's recipes and the bags (a table of refusals that change nothing), then the materials and the
// fee go and the product comes; the purse read back at the end shows each fee taken once.
TEST(DemoTown, TheOptionComposerAndTheTranscendenceStoneMakeTheirProductsFromTheBagsAndRefuseTheRest) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Optioner", why)) << why;
    GameLink& link = *game.link;
    constexpr uint32_t kOptionComposer = 0x5001A, kShard = 3960, kBlade = 3961, kAxe = 3963, kAscentStone = 3962,
                       kSkillStone = 0x2C03E9, kTranscendenceStone = 0x2F1008, kMerchant = 0x50003, kPracticeBlade = 2622441;
    ASSERT_TRUE(GoTo(game, kSupplier));
    EXPECT_EQ(Buy(link, kSupplier, 630, kShard, 2).result, 1) << "one shard a purchase: they do not stack";
    std::vector<Bought> shards, stones;
    for (int k = 0; k < 3; ++k) shards.push_back(Buy(link, kSupplier, 630, kShard, 1));
    for (int k = 0; k < 5; ++k) stones.push_back(Buy(link, kSupplier, 630, kAscentStone, 1));
    const Bought transcendence = Buy(link, kSupplier, 630, kTranscendenceStone, 1);
    const Bought practice = Buy(link, kMerchant, 603, kPracticeBlade, 1);
    for (const Bought& b : shards) ASSERT_EQ(b.result, 0);
    for (const Bought& b : stones) ASSERT_EQ(b.result, 0);
    ASSERT_EQ(transcendence.result, 0);
    ASSERT_EQ(practice.result, 0);
    int64_t purse = practice.money;
    EXPECT_EQ(purse, 10000 - 10 * 100);

    // 0x144D: the NPC's key, ten QR_ITEM records (the unused ones empty, bag and slot 255), the
    // product and the count.
    struct Named {
        uint32_t type, id;
        uint8_t slot;
    };
    auto option = [&](uint32_t npcId, const std::vector<Named>& items, uint32_t product, uint8_t count) {
        kit::LeBytes b(623);
        b.At(0).U32(kOptionComposer).U32(npcId);
        for (size_t k = 0; k < 10; ++k) {
            kit::QrItemBytes r;
            r.inventory = r.slot = 255;
            if (k < items.size()) r.type = items[k].type, r.id = items[k].id, r.inventory = 1, r.slot = items[k].slot;
            b.Bytes(r.Bytes());
        }
        b.U32(product).U8(count);
        return Ask(link, 0x144D, Body(b));
    };
    auto named = [](const Bought& b, uint32_t type) { return Named{type, b.id, b.slot}; };
    const Named a = named(shards[0], kShard), b = named(shards[1], kShard), c = named(shards[2], kShard);
    EXPECT_EQ(option(636, {a, b, c}, kBlade, 3).at(0), 13) << "far from the option composer";
    ASSERT_TRUE(GoTo(game, kOptionComposer));
    ExpectRefused({
        {Ask(link, 0x144D, std::vector<uint8_t>(622, 0)), "a short body"},
        {option(635, {a, b, c}, kBlade, 3), "another NPC's id"},
        {option(636, {a, b, c}, kAxe, 11), "eleven shards do not fit the request"},
        {option(636, {a, b, c}, 3001, 3), "not a recipe of the table"},
        {option(636, {a, b, c}, kBlade, 2), "another count than the recipe's"},
    }, 682, 13);
    ExpectRefused({
        {option(636, {a, b}, kBlade, 3), "a record empty"},
        {option(636, {a, b, b}, kBlade, 3), "a shard named twice"},
        {option(636, {a, b, Named{kShard, c.id, uint8_t(c.slot + 1)}}, kBlade, 3), "not where the shard lies"},
        {option(636, {a, b, named(stones[0], kAscentStone)}, kBlade, 3), "an ascent stone is no shard"},
    }, 682, 5);
    const std::vector<uint8_t> made = option(636, {a, b, c}, kBlade, 3);
    ASSERT_EQ(made.size(), 682u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(made[1], 1) << "made";
    EXPECT_EQ(kit::LeView(made).U32(3), kBlade);
    EXPECT_EQ(made[3 + 50], 1) << "in the bags";
    EXPECT_EQ(kit::LeView(made).I64(674), 1000) << "the fee charged";
    purse -= 1000;
    EXPECT_EQ(option(636, {a, b, c}, kBlade, 3).at(0), 5) << "the shards are used";
    // A second blade, for the recycling below.
    ASSERT_TRUE(GoTo(game, kSupplier));
    std::vector<Named> more;
    for (int k = 0; k < 3; ++k) more.push_back(named(Buy(link, kSupplier, 630, kShard, 1), kShard));
    ASSERT_TRUE(GoTo(game, kOptionComposer));
    const std::vector<uint8_t> second = option(636, more, kBlade, 3);
    ASSERT_EQ(second.size(), 682u);
    ASSERT_EQ(second[0], 0);
    purse -= 3 * 100 + 1000;

    // 0x1442: the composer's id word, the skill stone's type, five references of ascent stones.
    auto ascent = [&](uint32_t npcId, uint32_t type, uint8_t count, const std::vector<Named>& items) {
        kit::LeBytes m(59);
        m.At(0).U32(npcId).U32(type).U8(count);
        for (const Named& n : items) m.U32(n.type).U32(n.id).U8(1).U8(n.slot);
        return Ask(link, 0x1442, Body(m));
    };
    std::vector<Named> five;
    for (const Bought& s : stones) five.push_back(named(s, kAscentStone));
    std::vector<Named> four(five.begin(), five.begin() + 4);
    ExpectRefused({
        {Ask(link, 0x1442, std::vector<uint8_t>(58, 0)), "a short body"},
        {ascent(635, kSkillStone, 5, five), "another NPC's id"},
        {ascent(636, kShard, 5, five), "another product"},
        {ascent(636, kSkillStone, 4, five), "another count"},
        {ascent(636, kSkillStone, 5, four), "four stones"},
        {ascent(636, kSkillStone, 5, {five[0], five[1], five[2], five[3], five[3]}), "a stone named twice"},
    }, 63, 1);
    const std::vector<uint8_t> skill = ascent(636, kSkillStone, 5, five);
    ASSERT_EQ(skill.size(), 63u);
    EXPECT_EQ(skill[0], 0);
    EXPECT_EQ(skill[1], 1);
    EXPECT_EQ(kit::LeView(skill).U32(2), kSkillStone);
    purse -= 3000;
    EXPECT_EQ(ascent(636, kSkillStone, 5, five).at(0), 1) << "the stones are used";

    // 0x231F: the recipe, the stone, the material; anywhere (the stone is used from the bags).
    ASSERT_TRUE(GoHome(game));
    auto transcend = [&](uint32_t recipe, const Named& stone, const Named& target) {
        kit::LeBytes t;
        t.U32(recipe).U32(stone.type).U32(stone.id).U8(1).U8(stone.slot).U32(target.type).U32(target.id).U8(1).U8(target.slot);
        return Ask(link, 0x231F, Body(t));
    };
    const Named stone = named(transcendence, kTranscendenceStone), blade = named(practice, kPracticeBlade);
    const Named optionBlade{kBlade, kit::LeView(made).U32(7), made[3 + 51]};
    ExpectRefused({
        {Ask(link, 0x231F, std::vector<uint8_t>(23, 0)), "a short body"},
        {transcend(1001, stone, blade), "the recipe wants the short sword"},
        {transcend(7777, stone, blade), "no such recipe"},
        {transcend(1003, stone, optionBlade), "not the recipe's material"},
        {transcend(1003, optionBlade, blade), "the option blade is no stone"},
        {transcend(1003, stone, stone), "the stone itself"},
    }, 82, 1);
    const std::vector<uint8_t> veteran = transcend(1003, stone, blade);
    ASSERT_EQ(veteran.size(), 82u);
    EXPECT_EQ(veteran[0], 0);
    EXPECT_EQ(kit::LeView(veteran).U32(1), kTranscendenceStone);
    EXPECT_EQ(kit::LeView(veteran).U32(5), transcendence.id);
    EXPECT_EQ(kit::LeView(veteran).U32(15), practice.id);
    EXPECT_EQ(kit::LeView(veteran).U32(21), 2622442u) << "the veteran blade";
    EXPECT_EQ(veteran[21 + 54], 10) << "its equip level";
    EXPECT_EQ(transcend(1003, stone, blade).at(0), 1) << "both are used";

    // Two option blades are no recycling: the composed blade is an item of a class (3), which the
    // recycle window never takes.
    kit::LeBytes pair(101);
    pair.At(0).U8(2).U32(kBlade).U32(optionBlade.id).U8(1).U8(optionBlade.slot);
    pair.U32(kBlade).U32(kit::LeView(second).U32(7)).U8(1).U8(second[3 + 51]);
    const std::vector<uint8_t> refused = Ask(link, 0x1467, Body(pair));
    ASSERT_EQ(refused.size(), 62u);
    EXPECT_NE(refused[0], 0) << "option blades recycled";

    // The character's own transcendence wants level 165.
    EXPECT_EQ(Ask(link, 0x2322, Body(kit::LeBytes().U32(0x50019).U32(642))), (std::vector<uint8_t>{1, 0}));
    // Each fee was taken once: the purse read back with the next purchase.
    ASSERT_TRUE(GoTo(game, kSupplier));
    EXPECT_EQ(Buy(link, kSupplier, 630, kOre, 1).money, purse - 100);
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Optioner composed the option item"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(DemoTown, TheGmAccountsCommandsAreAnsweredAndAPlayersAreRefused) {
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    // The web login knows the GM account (its password seeded with the world) and opens its session.
    kit::WebSession gm;
    ASSERT_TRUE(kit::WebLogin(demo, "gm", "gm", gm, why)) << why;
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp", "id=gm&passwd=demo"), "-3");

    GameLink link(kit::GatePort(demo));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(link.Ask(0x2001, {}, answer));
    ASSERT_TRUE(link.Ask(0xE001, kit::GateLoginBody(&gm), answer));
    ASSERT_TRUE(link.Ask(0xE002, {}, answer));
    const kit::LeView list(answer);
    ASSERT_EQ(list.I32(4), 1) << "the GM's one character";
    EXPECT_EQ(list.Text(16, 21), "Warden");
    const int32_t warden = list.I32(12);
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(warden)), answer));
    EXPECT_EQ(answer.at(1), 250) << "the developer's authority: every GM command and the GM windows";
    ASSERT_TRUE(link.Ask(0xD10E, {}, answer));

    // Item creation by name ("_" for a blank), at most a stack.
    auto make = [&](const std::string& name, uint32_t count) {
        return Body(kit::LeBytes(165).At(0).Text(name, 161).U32(count));
    };
    std::vector<uint8_t> made = Ask(link, 0x1B09, make("Iron_Ore", 3));
    ASSERT_EQ(made.size(), 62u);
    EXPECT_EQ(made[0], 0);
    EXPECT_EQ(kit::LeView(made).U32(1), kOre);
    EXPECT_EQ(made[1 + 52], 3);
    EXPECT_EQ(Ask(link, 0x1B09, make("dragon", 1)).at(0), 1) << "no such item";
    EXPECT_EQ(Ask(link, 0x1B09, make("coal", 21)).at(0), 1) << "more than a stack";
    // A notice reaches the GM itself (and every player).
    ASSERT_TRUE(link.Send(0x1F09, Body(kit::LeBytes().U8(1).U16(5).Text("Hello", 5))));
    std::vector<uint8_t> notice;
    ASSERT_TRUE(link.Next(0x1F0A, notice));
    EXPECT_EQ(notice, Body(kit::LeBytes().U8(1).U16(5).Text("Hello", 5)));
    // A wolf summoned stands beside the GM.
    EXPECT_EQ(Ask(link, 0x1B01, Body(kit::LeBytes(29).At(0).Text("wolf", 29))), (std::vector<uint8_t>{0}));
    EXPECT_EQ(Ask(link, 0x1B01, Body(kit::LeBytes(29).At(0).Text("Mira", 29))), (std::vector<uint8_t>{1}));
    const std::vector<uint8_t> info = Ask(link, 0x1B06, {});
    ASSERT_EQ(info.size(), 25u);
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(kit::LeView(info).I32(13), 3) << "the wolves";
    EXPECT_EQ(kit::LeView(info).I32(5), 2) << "the clients it takes (--max-clients)";
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST(DemoTown, APlayersGmCommandsAreRefusedAndChangeNothing) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Plain", why)) << why;
    GameLink& link = *game.link;
    EXPECT_EQ(Ask(link, 0x1B09, Body(kit::LeBytes(165).At(0).Text("coal", 161).U32(1))).at(0), 1);
    EXPECT_EQ(Ask(link, 0x1B01, Body(kit::LeBytes(29).At(0).Text("wolf", 29))).at(0), 1);
    EXPECT_EQ(Ask(link, 0x1B06, {}).at(0), 1);
    ASSERT_TRUE(link.Send(0x1F09, Body(kit::LeBytes().U8(1).U16(5).Text("Hello", 5))));
    std::vector<uint8_t> notice;
    EXPECT_FALSE(link.Next(0x1F0A, notice, 500));
    EXPECT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("GM notice refused: not a GM") != std::string::npos; }, 3000));
}

}  // namespace
