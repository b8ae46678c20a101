#pragma once
// The town's rules (docs/demo-world.md, "The town"): who stands where and what each sells, the
// crafts and their recipes (from the sample tables: ItemRecipe, itemrecipeinfo, RecipeList), the
// composition, extraction and reinforcement the demo plays, and its refusals.
#include "CompositionRules.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace demo::rules {

// ---- The town: right of the merchant, in three rows from the start point (x right, z ahead), the
// first row side by side as the player sees it, clear of the way ahead to the wolves and of the consigner. Entity ids 630-659 are the town's.
struct TownNpc {
    uint32_t type, id;
    float dx, dz;
    const char* offers;  // for the log and the guide to the town
};
inline const std::vector<TownNpc>& Town() {
    static const std::vector<TownNpc> town = {
        {0x50030, 630, 380, -60, "the supplier: ore, coal, whetstones and reinforcement stones"},
        {0x50031, 631, 530, -60, "the craft master: the weaponsmith's craft (and giving it up)"},
        {0x5000D, 632, 680, -60, "the smith: the weapon recipes and their production"},
        {0x50012, 633, 830, -60, "the reinforcer: reinforcement with stones"},
        {0x50015, 634, 980, -60, "the composer: weapon composition"},
        {0x50017, 635, 380, -300, "the extractor: equipment extraction"},
        {0x5001A, 636, 530, -300, "the option composer: option items and the ascent skill"},
        // Beyond the second row: at 680 the status exchanger in front of it and the smith behind it hid it.
        {0x50018, 637, 1430, -300, "the lowerer: rank and ability lowering"},
        {0x50032, 638, 830, -300, "the gathering master: the miner's craft"},
        {0x5000E, 639, 980, -300, "the refiner: processing ore"},
        {0x5000F, 640, 380, -540, "the resetter: the stat and skill reset scrolls from two reset materials"},
        {0x50019, 642, 530, -540, "the transcendence keeper: the transcendence mall"},
        {0x50013, 643, 680, -540, "the status exchanger: the status exchange"},
        {0x5000A, 644, 830, -540, "the ticket ferryman: the ticket window"},
        {0x50010, 645, 980, -540, "the loot keeper: the loot boxes"},
        {0x50022, 646, 1130, -300, "the level lowerer: an item's equip level down"},
        {0x50016, 647, 1280, -300, "the mercenary broker: the kill ranking"},
        {0x50033, 648, 1280, -60, "the potion composer: potion composition"},
        {0x50034, 649, 1580, -60, "the armour composer: the wanderer's set from linen and leather"},
        {0x50035, 650, 1580, -300, "the armourer: the studded gloves"},
    };
    return town;
}
constexpr uint32_t kSupplierType = 0x50030, kSupplierId = 630;
// The armourer (job 260: an armour shop, whose first page holds kinds 13-17) sells the studded gloves,
// which no page of the merchant's weapon shop shows.
constexpr uint32_t kArmourerType = 0x50035, kArmourerId = 650;
constexpr uint32_t kCraftMasterType = 0x50031, kGatherMasterType = 0x50032;
constexpr uint32_t kSmithType = 0x5000D, kReinforcerType = 0x50012, kComposerType = 0x50015, kExtractorType = 0x50017;
constexpr float kServiceReach = 300.0f;  // a service is used this near its NPC (the player walks up to it)

// What the supplier sells, each for kBuyPrice: the red potion (its shop's first page, the potions),
// the materials (its various things page) and the ascent stones (its scroll page) as ItemTrade.tsv lists
// them for NPC 0x50030; and, over the wire only, the goods whose kinds no shop page of the client shows
// (the transcendence stone, the slot boosters, the protection charm, the change stone): its list holds
// only what a person can find on its pages.
constexpr uint32_t kTrainingSwordType = 3002, kPracticeBladeType = 2622441;
// The merchant's booster blade (the equipment reinforcement's) and socket targets (the slot
// boosters'), the supplier's fire booster and protection charm.
constexpr uint32_t kBoosterBladeType = 2622444, kSocketSwordType = 2622445, kStarSwordType = 2622446,
                   kStuddedGlovesType = 0x290201;
// Plain goods (class 0: the recycle window takes no item of a class) whose recycling gives what a
// classed item cannot: the merchant's warding and gale swords, the armourer's bark cap and moon boots.
constexpr uint32_t kWardingSwordType = 2622447, kGaleSwordType = 2622448, kBarkCapType = 0x290202,
                   kMoonBootsType = 0x290203;
constexpr uint32_t kFireBoosterType = 0x4C0201, kProtectionCharmType = 0x2F1207;
constexpr uint32_t kIronOreType = 0x2F1101, kCoalType = 0x2F1102, kWhetstoneType = 0x2F1103;
constexpr uint32_t kReinforceStoneType = 0x2F1201, kLoweringStoneType = 0x2F1202;
// The option composer's shards, the ascent stones and the transcendence stones do not stack (a
// composition page counts items, not stacks): one a purchase.
constexpr uint32_t kOptionShardType = 3960, kAscentStoneType = 3962, kTranscendenceStoneType = 0x2F1008, kAncientRingType = 3966;
constexpr uint32_t kHerbType = 3967;
// The slot boosters (0x4C0201-0x4C0206) and the protection charm (0x2F1207) come last, one a purchase.
inline const std::vector<uint32_t>& SupplierGoods() {
    static const std::vector<uint32_t> goods = {kPotionType, kIronOreType, kCoalType,        kWhetstoneType,          kReinforceStoneType,
                                                kOptionShardType, kAscentStoneType, kTranscendenceStoneType, kLoweringStoneType,
                                                kAncientRingType, kHerbType,       kFireBoosterType,        0x4C0202,
                                                0x4C0203,          0x4C0204,        0x4C0205,                0x4C0206,
                                                kProtectionCharmType, kLinenType,   kLeatherType,            kChangeStoneType,
                                                kPlainRingType};
    return goods;
}
constexpr uint8_t kMaterialStack = 20;  // ItemEtc.tsv: the materials stack to 20
inline uint8_t SupplierStack(uint32_t type) {
    if (type == kPotionType) return uint8_t(kPotionStack);
    return type == kOptionShardType || type == kAscentStoneType || type == kTranscendenceStoneType ||
                   type == kAncientRingType || (type >= kFireBoosterType && type <= 0x4C0206) || type == kProtectionCharmType ||
                   type == kLinenType || type == kLeatherType || type == kChangeStoneType || type == kPlainRingType
               ? 1
               : kMaterialStack;
}

// ---- Crafts (the second gathering kinds of the craft master's box): 5 the weaponsmith; the first
// kinds (the gathering master's): 1 the miner. Giving a craft up costs kGiveUpCraftFee.
constexpr uint8_t kWeaponsmith = 5, kMiner = 1;
constexpr int64_t kGiveUpCraftFee = 100;  // ReservedDef.tsv group 7, index 11

// A recipe: its product from its materials, in production steps that all succeed (the demo's
// rule), for a fee, at most `uses` times (itemrecipeinfo's DestructionCount) until the craft is
// given up and learned again.
struct RecipeRule {
    uint32_t recipe;
    uint8_t craft;  // the craft that knows it
    uint32_t product;
    std::vector<std::pair<uint32_t, uint8_t>> materials;  // type, count
    uint8_t steps;
    int32_t craftExperience;
    int32_t uses;
};
inline const std::vector<RecipeRule>& Recipes() {
    static const std::vector<RecipeRule> recipes = {
        {0x4B0010, kWeaponsmith, 3001, {{kIronOreType, 3}, {kCoalType, 1}}, 3, 50, 5},  // the short sword
    };
    return recipes;
}
inline const RecipeRule* FindRecipe(uint32_t recipe) {
    for (const RecipeRule& r : Recipes())
        if (r.recipe == recipe) return &r;
    return nullptr;
}
constexpr int64_t kCraftFee = 50;  // each production

// The processing errors the craft answers carry (the client's process error texts).
constexpr uint8_t kCraftUnknownRecipe = 1, kCraftNoMaterials = 2, kCraftNotYourCraft = 7, kCraftBagsFull = 8,
                  kCraftNoMoney = 9;

// ---- Composition (ItemCombination.tsv row 2003): the short sword and the training sword make the
// rare sword. The composition answer's success is result 0 with its made flag, its refusal 1.
constexpr uint32_t kRareSwordType = 3950;
constexpr uint8_t kComposeRefused = 1;

// ---- Weapon upgrade (IUpgrade.tsv row 2003, the composer's upgrade page): the rare sword (its first
// cell) and an ancient ring (kind 19, its second) make the ancient blade (kind 1, grade 11); no third
// material. The upgrade answer's success code is 8.
struct UpgradeRule {
    uint32_t product, first, second;
};
inline const UpgradeRule* FindUpgrade(uint32_t product) {
    static const UpgradeRule upgrades[] = {{3965, kRareSwordType, kAncientRingType}};
    for (const UpgradeRule& u : upgrades)
        if (u.product == product) return &u;
    return nullptr;
}
constexpr uint8_t kUpgradeDone = 8;

// ---- Potion composition (ItemCombination.tsv row 2004, the potion composer's page): each row of the
// request, two full stacks of herbs, makes a great potion; at most ten rows at once.
constexpr uint32_t kPotionComposerType = 0x50033;
struct PotionRule {
    uint32_t product, first, second;
    uint8_t fullStack;  // the materials go in whole stacks only
};
inline const PotionRule* FindPotionRecipe(uint32_t product) {
    static const PotionRule potions[] = {{0x2B0002, kHerbType, kHerbType, kMaterialStack}};
    for (const PotionRule& p : potions)
        if (p.product == product) return &p;
    return nullptr;
}
constexpr int kPotionRowsMost = 10;

// ---- Extraction: a weapon of the shop or the smith gives back two iron ore.
// The demo's weapons: the shop's, the smith's, the reinforcer's and the composer's (kinds 1 and 2).
inline bool Weapon(uint32_t type) { return type == 3001 || type == 3002 || type == kPracticeBladeType || type == kRareSwordType; }
inline bool Extractable(uint32_t type) { return Weapon(type); }
constexpr uint8_t kExtractedOre = 2;
constexpr uint8_t kExtractRefused = 1;

// ---- Reinforcement (itemreinforce.tsv: the training sword, one stone an attempt). The demo's rule:
// levels 0 to 2 always succeed, higher ones succeed when the attempt number (kept per item) is odd;
// a failure keeps the level and the sword (nothing is destroyed); the highest level is 10.
constexpr uint8_t kReinforceMax = 10;
constexpr uint8_t kWeaponLevelOption = 85;  // the reinforcement level's option for weapons
constexpr uint8_t kReinforceNotReinforceable = 7, kReinforceNoStone = 8;  // item errors
inline bool ReinforceSucceeds(uint8_t level, uint32_t attempt) { return level < 3 || attempt % 2 == 1; }

// ---- Lowering (the level lowerer, NPC.tsv job 1029: the equip-level window; the lowerer's own window,
// rank and ability lowering, is below): the veteran blade needs level 10 (ItemWeapon.tsv
// attribute 5); a lowering takes an item of the bags down 1, 2 or 3 levels, never below 1, for the
// price of that many levels (its LevelEnchantPrice0-2), and always succeeds. An item's lowered level
// is kept with it (table item_equip_levels); a character below an item's level cannot wear it.
constexpr uint32_t kLevelLowererType = 0x50022, kVeteranBladeType = 2622442;
struct EquipLevelRule {
    uint32_t type;
    uint8_t level;
    int64_t prices[3];  // 1, 2 and 3 levels down
};
inline const std::vector<EquipLevelRule>& EquipLevels() {
    static const std::vector<EquipLevelRule> levels = {{kVeteranBladeType, 10, {100, 250, 450}}};
    return levels;
}
inline const EquipLevelRule* FindEquipLevel(uint32_t type) {
    for (const EquipLevelRule& r : EquipLevels())
        if (r.type == type) return &r;
    return nullptr;
}
constexpr int kMostLevelsDown = 3;
constexpr uint8_t kLoweringRefused = 32;  // the lowering answers' refusal ("This item cannot be lowered.")

// ---- Binding: the merchant's practice blade is bound to its buyer (option 76: 1 binds when used,
// 3 bound); the travel merchant's release scroll (`kReleaseScrollType`, kind 206) takes the binding off a
// bound weapon (`Weapon`) in the bags (the release window, 0x1458), one scroll a release, and leaves it
// bindable again (1). The demo has no armour release scroll (kind 207).
constexpr uint8_t kBindingOption = 76;
constexpr int16_t kBindable = 1, kBound = 3;
inline bool BoundWhenBought(uint32_t type) { return type == kPracticeBladeType; }
constexpr uint8_t kReleaseRefused = 7;  // the item error the release answer carries

// ---- The point reset. At the resetter (NPC job 1032; the demo's service has content switch 80 off,
// so its row opens the composition window, 231) two reset materials make a stat or a skill reset
// scroll: a material's reset value is InitItem.tsv's (the reset crystal 500,000), the chance is their
// total over 1,000,000, and the demo's composition succeeds when the total reaches it (two crystals);
// short of it the materials are used up and nothing is made. Both materials go, as the client deletes
// them. The extractor gives a crystal for the merchant's veteran blade (DecompositionInfo.tsv).
// The scrolls (no shop lists their kinds), used from the bags: the stat reset gives back
// the points of every level (the demo spends none: base stats stay 10), the skill reset forgets the
// skills learned for a point and gives the points back; the two known from the start stay.
constexpr uint32_t kResetterType = 0x5000F;
constexpr uint32_t kStatResetScrollType = 0x2C044D, kSkillResetScrollType = 0x2C0454;
constexpr uint32_t kResetCrystalType = 0x2F1104;
inline int32_t ResetValue(uint32_t type) { return type == kResetCrystalType ? 500000 : 0; }
constexpr int64_t kResetCertain = 1000000;
constexpr uint8_t kResetMaterialRefused = 78;  // "That item cannot be used for this composition."
constexpr uint8_t kResetUseRefused = 1;        // the item answers' general refusal
constexpr uint32_t kCrystalSourceType = kVeteranBladeType;  // what the extractor turns into a crystal

// ---- Rank and ability lowering (the lowerer, NPC job 1031: window 40, its stat and rank pages).
// The merchant's enchanted blade comes at rank 5 with strength, dexterity and intelligence levels 4
// (its records' attributes 11, 6, 7, 8); a lowering takes the rank exactly one down (to 1-9) or a
// level to a chosen 1-4 below it, for the Money of ItemEnchant.tsv's row for the target. It succeeds
// when the row's SuccessRate and the lowering stone's bonus (attribute 143; the supplier sells it,
// 10) reach 100: the rank rows say 100, the stat rows 90, so a level needs a stone. The price is taken
// and a given stone used either way. The values are kept with the item (table item_enchants).
constexpr uint32_t kLowererType = 0x50018, kEnchantedBladeType = 2622443;
constexpr int kLoweringStoneBonus = 10;
struct EnchantRule {
    uint32_t type;
    uint8_t rank, levels;                  // as bought: the rank and each of the three stat levels
    int32_t rankRate, rankMoney;           // per rank: rate, the target rank's money is rankMoney x rank
    int32_t statRate, statMoney;           // per stat level: the same
};
inline const EnchantRule* FindEnchant(uint32_t type) {
    static const EnchantRule rules[] = {{kEnchantedBladeType, 5, 4, 100, 100, 90, 500}};
    for (const EnchantRule& r : rules)
        if (r.type == type) return &r;
    return nullptr;
}
constexpr int kMostRank = 9, kMostStatLevel = 4;

// ---- Recycling (the recycle window of the mini map's menu, no NPC): 2 to 10 pieces of one demo
// weapon of the bags give one new item, in the first free bag slot: short swords the training sword
// the reinforcer takes. Anything else is refused with the composition's item error.
//
// Safe reinforcement: the reinforce ticket (ItemEtc.tsv kind 244, its cap 12 in attribute 170),
// double-clicked, opens its window; the training sword carried onto it and Reinforce raise the
// sword's reinforcement level by one, always, below the cap; the ticket is used. Refused with the
// reinforcement's item error: another item or ticket, a level not the next, the cap reached.
// Practice blades give a reinforce ticket (the safe reinforcement's, below).
constexpr uint32_t kReinforceTicketType = 0x2F1205;
// Veteran blades give a weapon booster (the equipment reinforcement's, below). Socket swords give a
// fire booster and warding swords a protection charm (the slot booster's and the side item's, below),
// which the supplier sells but its window does not list. No shop page of the client holds the kinds of
// the transcendence stone (243) or the slot boosters (171-176): a player gets them by hand here, the
// stone from enchanted blades, the star booster from star swords, the stone booster from studded
// gloves, the wind booster from gale swords, the bark booster from bark caps and the moon booster from
// moon boots. The recycle window takes no item of a class (attribute 1: the booster blade's 17, the
// composed option blade's and the wanderer's set's), so none of those is recycled here either.
constexpr uint32_t kWeaponBoosterType = 0x2F1206;
constexpr uint32_t kWindBoosterType = 0x4C0202, kStarBoosterType = 0x4C0203, kStoneBoosterType = 0x4C0204;
constexpr uint32_t kBarkBoosterType = 0x4C0205, kMoonBoosterType = 0x4C0206;
constexpr uint32_t kOptionBladeType = 3961;
inline uint32_t RecycledInto(uint32_t type) {
    return type == 3001 ? kTrainingSwordType
         : type == kPracticeBladeType ? kReinforceTicketType
         : type == kVeteranBladeType ? kWeaponBoosterType
         : type == kSocketSwordType ? kFireBoosterType
         : type == kWardingSwordType ? kProtectionCharmType
         : type == kPlainRingType ? kChangeStoneType  // no shop page lists the stone's kind
         : type == kEnchantedBladeType ? kTranscendenceStoneType
         : type == kStarSwordType ? kStarBoosterType
         : type == kStuddedGlovesType ? kStoneBoosterType
         : type == kGaleSwordType ? kWindBoosterType
         : type == kBarkCapType ? kBarkBoosterType
         : type == kMoonBootsType ? kMoonBoosterType
                                     : 0;
}
constexpr int kFewestRecycled = 2, kMostRecycled = 10;
constexpr uint8_t kRecycleRefused = kResetMaterialRefused;
constexpr uint8_t kTicketCap = 12;

// Equipment reinforcement: the weapon booster (ItemEtc.tsv kind 160, for weapons: attribute 120 = 1),
// double-clicked, opens its window; the merchant's booster blade (a class 17 weapon, whose level is
// its option 79) carried onto it and Reinforce: the booster is used and the level rises by the
// reinforcer's rule (always up to 3, then on odd attempts; a failure keeps the level, nothing is
// destroyed), at most kReinforceMax. The side item, the supplier's protection charm (kind 161, product
// grade 0: it fits every demo item), carried onto its cell makes the attempt succeed and is used with
// the booster; another side item is refused.
constexpr uint8_t kProductLevelOption = 79;
constexpr uint8_t kNoSideSlot = 255;

// ---- Slot boosters (the socket explanation's booster button opens the socket booster window; no
// NPC). The socket targets: the merchant's socket sword (socket number 2) and star sword (3, product
// grade 1: a premium target, whose boosters come as the second request, 0x2320) and the studded gloves
// (armour, 2), each with its first digit opened (option 75 = 1 in its records). The supplier's boosters
// (ItemSocket.tsv, one a purchase): 171-173 for weapons, 174-176 for armour, 173 and 176 premium; each
// its own socket group. A booster set into an opened socket (empty or holding another booster) always
// takes (outcome 1, the socket active) and is used; the sockets are kept with the item (table
// item_sockets). Refused, changing nothing: a reference that does not match the bags or a socket not
// opened (1), a booster that does not fit the target or the request's form (33, "That booster does
// not fit this item."), a socket group already set in another socket (39), a destroyed socket (46).
constexpr uint8_t kSocketDigitOption = 75, kOpenedDigit = 1;
struct SocketTarget {
    uint32_t type;
    uint8_t kind;     // attribute 0
    uint8_t sockets;  // the opened digit of its socket number
    uint8_t grade;    // the product grade: above 0 a premium target
    uint8_t description;
};
inline const SocketTarget* FindSocketTarget(uint32_t type) {
    static const SocketTarget targets[] = {
        {kSocketSwordType, 1, 2, 0, 0}, {kStarSwordType, 1, 3, 1, 0}, {kStuddedGlovesType, 16, 2, 0, 0}};
    for (const SocketTarget& t : targets)
        if (t.type == type) return &t;
    return nullptr;
}
struct BoosterRule {
    uint32_t type;
    uint8_t kind;
    int32_t group;  // its script's socket group
};
inline const std::vector<BoosterRule>& Boosters() {
    static const std::vector<BoosterRule> boosters = {{kFireBoosterType, 171, 11}, {kWindBoosterType, 172, 12}, {kStarBoosterType, 173, 13},
                                                      {kStoneBoosterType, 174, 21}, {kBarkBoosterType, 175, 22}, {kMoonBoosterType, 176, 23}};
    return boosters;
}
inline const BoosterRule* FindBooster(uint32_t type) {
    for (const BoosterRule& b : Boosters())
        if (b.type == type) return &b;
    return nullptr;
}
// The booster kinds a target kind takes (the window's table): weapons 171-173, armour 174-176, shields
// (18) 177-179, kind 253 180-182, any other kind every booster and 225.
inline bool BoosterFits(int target, int booster) {
    if ((target >= 1 && target <= 12) || (target >= 233 && target <= 235)) return booster >= 171 && booster <= 173;
    if ((target >= 13 && target <= 17) || (target >= 228 && target <= 232)) return booster >= 174 && booster <= 176;
    if (target == 18) return booster >= 177 && booster <= 179;
    if (target == 253) return booster >= 180 && booster <= 182;
    return (booster >= 171 && booster <= 182) || booster == 225;
}
inline bool PremiumBooster(int kind) { return kind == 173 || kind == 176 || kind == 179 || kind == 182; }
// A premium target of class 11 takes premium boosters only.
constexpr uint8_t kPremiumOnlyDescription = 11;
constexpr int32_t kSocketDestroyed = -1;
constexpr uint8_t kBoostTaken = 1;  // the answer's outcome: the booster is set
constexpr uint8_t kBoostRefused = 1, kBoostDoesNotFit = 33, kBoostSameGroup = 39, kBoostDestroyedSocket = 46;
// ---- Option items (ItemOptionCombination.tsv, the option composer's recipes): a number of items of
// one type and a fee make one item of another; every composition succeeds. The answer's refusal is
// the composition window's error (its "not composed" line).
constexpr uint32_t kOptionComposerType = 0x5001A;
struct OptionRecipe {
    uint32_t product, material;
    uint8_t count;
    int64_t fee;
};
inline const std::vector<OptionRecipe>& OptionRecipes() {
    // The option axe's eleven shards do not fit the request's ten records: it cannot be made.
    static const std::vector<OptionRecipe> recipes = {{kOptionBladeType, kOptionShardType, 3, 1000}, {3964, kOptionShardType, 2, 2000}};
    return recipes;
}
inline const OptionRecipe* FindOptionRecipe(uint32_t product) {
    for (const OptionRecipe& r : OptionRecipes())
        if (r.product == product) return &r;
    return nullptr;
}
// The window's error lines: 13 "The composition cannot take that item.", 5 "Every row needs both
// materials.", 25 "You do not have enough money."
constexpr uint8_t kOptionNotTaken = 13, kOptionNoMaterials = 5, kOptionNoMoney = 25;

// ---- The ascent skill (the option composer's other page): five ascent stones (kind 52) and the fee
// (ReservedDef.tsv KEY_COMPOSITION_ANCIENT_SKILLSTONE) make the skill stone the request names.
constexpr uint32_t kSkillStoneType = 0x2C03E9;
constexpr uint8_t kAscentStones = 5;
constexpr int64_t kAscentFee = 3000;
constexpr uint8_t kAscentRefused = 1;

// ---- Transcendence (TranscendenceRacipe.tsv): a transcendence stone (kind 243) turns the recipe's
// material into its product; the demo's recipe turns the practice blade into the veteran blade. The
// character's own transcendence wants level 165, which no demo character reaches.
struct TranscendenceRecipe {
    uint32_t id, material, product;
};
inline const TranscendenceRecipe* FindTranscendenceRecipe(uint32_t id) {
    static const TranscendenceRecipe recipes[] = {{1003, kPracticeBladeType, kVeteranBladeType}};
    for (const TranscendenceRecipe& r : recipes)
        if (r.id == id) return &r;
    return nullptr;
}
constexpr uint32_t kTranscendenceKeeperType = 0x50019;
constexpr uint8_t kTranscendenceRefused = 1;
constexpr uint16_t kTranscendenceLevel = 165;
// The transcendence stage the world's sample characters (Demo, Guest) stand at.
constexpr uint8_t kSampleTranscendenceStage = 2;

// ---- Achievements of first acts (questAch.tsv): one objective of one count each, counted by the
// server; the title (Achieve.tsv) is the player's once claimed.
constexpr uint32_t kFirstWolfAchievement = 5003, kFirstCraftAchievement = 5004;
struct AchievementRule {
    uint32_t id;
    int32_t count;
    uint32_t title;
    uint32_t reward;  // an item given with the claim (0: none)
};
// The first craft gives the training sword the reinforcer takes (the shops cannot list it).
inline const std::vector<AchievementRule>& Achievements() {
    static const std::vector<AchievementRule> all = {{kFirstWolfAchievement, 1, 2005, 0},
                                                     {kFirstCraftAchievement, 1, 2004, kTrainingSwordType}};
    return all;
}
inline const AchievementRule* FindAchievement(uint32_t id) {
    for (const AchievementRule& a : Achievements())
        if (a.id == id) return &a;
    return nullptr;
}
constexpr uint8_t kAchieveRefused = 1;  // the achievement answers' refusal (text 1100019)


// ---- The GM account: `gm` / `gm`, beside the demo account; its character Warden (made with the
// world) plays with the game-master authority the client's GM commands need. The web login gives it
// its own key and account number, which the gate checks.
constexpr const char* kGmAccount = "gm";
constexpr const char* kGmPassword = "gm";
constexpr const char* kGmCharacter = "Warden";
// The developer's authority: the client's whole command table, "/gmwin" (the GM's windows) with it.
constexpr uint8_t kGmAuthority = 250;
constexpr uint8_t kGmRefused = 1;     // a GM answer's refusal (a player that is not a GM)

// What the GM's item command makes, by name (in any case; "_" for a blank), at most a stack.
struct GmItem {
    const char* name;
    uint32_t type;
    uint8_t stack;
};
inline const std::vector<GmItem>& GmItems() {
    static const std::vector<GmItem> items = {
        {"red potion", 0x2B0001, 10},   {"town scroll", 0x2E0001, 1},  {"short sword", 3001, 1},
        {"training sword", 3002, 1},    {"iron ore", kIronOreType, 20}, {"coal", kCoalType, 20},
        {"whetstone", kWhetstoneType, 20}, {"reinforce stone", kReinforceStoneType, 20},
    };
    return items;
}
constexpr const char* kGmSummonWolf = "wolf";  // the summon command's one creature

// The merchant's own goods (ItemTrade.tsv, NPC 0x50003) at their item tables' prices, at most a stack
// (attribute 10; 1 for what does not stack) in one purchase; it sells nothing else. The studded gloves
// are the armourer's (its shop page shows them); the merchant still sells them over the wire.
struct MerchantGood {
    uint32_t type;
    int64_t price;
    uint8_t stack;
};
inline const MerchantGood* FindMerchantGood(uint32_t type) {
    static const MerchantGood goods[] = {{3001, 100, 1},
                                         {kPracticeBladeType, 100, 1},
                                         {3003, 10, 20},  // the throwing knives
                                         {kVeteranBladeType, 100, 1},
                                         {kTrainingSwordType, 100, 1},
                                         {kEnchantedBladeType, 100, 1},
                                         {kBoosterBladeType, 100, 1},
                                         {kSocketSwordType, 100, 1},
                                         {kStarSwordType, 100, 1},
                                         {kWardingSwordType, 100, 1},
                                         {kGaleSwordType, 100, 1},
                                         {kStuddedGlovesType, 25, 1},
                                         {kBarkCapType, 25, 1},
                                         {kMoonBootsType, 25, 1}};
    for (const MerchantGood& g : goods)
        if (g.type == type) return &g;
    return nullptr;
}
inline const MerchantGood* FindArmourerGood(uint32_t type) {
    return type == kStuddedGlovesType || type == kBarkCapType || type == kMoonBootsType ? FindMerchantGood(type) : nullptr;
}

}  // namespace demo::rules
