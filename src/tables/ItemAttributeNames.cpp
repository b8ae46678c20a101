#include "tables/ItemAttributeNames.h"

#include <strings.h>

#include <array>

namespace {

const ItemAttributeName kNames[] = {
    {"IAT_ITEM_TYPE", 0},
    {"IAT_DESCRIPTION", 1},
    {"IAT_WEIGHT", 2},
    {"IAT_PRICE", 3},
    {"IAT_EQUIP_LEVEL", 5},
    {"IAT_CUR_STACK", 9},
    {"IAT_MAX_STACK", 10},
    {"IAT_DAMAGE", 14},
    {"IAT_ATTACK_SPEED", 15},
    {"IAT_ATTACK_RANGE", 16},
    {"IAT_MISS", 17},
    {"IAT_CRITICAL", 18},
    {"IAT_DEFENCE", 20},
    {"IAT_LIFE", 21},
    {"IAT_MANA", 22},
    {"IAT_COOL_TIME", 23},
    {"IAT_CURE_LEVEL", 24},
    {"IAT_CURE_RATE", 25},
    {"IAT_CASTING_TIME", 26},
    {"IAT_USE_LEVEL", 27},
    {"IAT_SLOT_NUM", 28},
    {"IAT_DISCOUNT_RATE", 29},
    {"IAT_DISCOUNT_SUCCESS_RATE", 30},
    {"IAT_BUILD_TIME", 31},
    {"IAT_SUCCESS_PROBABILITY", 36},
    {"IAT_PET_LEVEL1_RATE", 37},
    {"IAT_PET_LEVEL2_RATE", 38},
    {"IAT_PET_LEVEL3_RATE", 39},
    {"IAT_PET_FEED1", 40},
    {"IAT_PET_FEED2", 41},
    {"IAT_PET_HUNGRY_TIME_MINUTE", 42},
    {"IAT_PET_MAX_HUNGRY_COUNT", 43},
    {"IAT_FEED_COUNT", 44},
    {"IAT_FEED_TIME_MINUTE", 45},
    {"IAT_USE_MAX_LEVEL", 46},
    {"IAT_MAX_WEIGHT_RATE", 47},
    {"IAT_MAX_WEIGHT", 51},
    {"IAT_EXP_RECOVERY_RATE", 55},
    {"IAT_NO_WEIGHT", 56},
    {"IAT_NO_DROP", 57},
    {"IAT_FISH_REWARD_GRADE", 58},
    {"IAT_ITEMTYPE_LEVEL", 59},
    {"IAT_GENDER", 60},
    {"IAT_FISHTOOL_PROBVALUE", 61},
    {"IAT_STRENGTH", 62},
    {"IAT_HEALTH", 63},
    {"IAT_INTELLIGENCE", 64},
    {"IAT_MENTALITY", 65},
    {"IAT_DEXTERITY", 66},
    {"IAT_QUICKNESS", 67},
    {"IAT_MELEE_ATTACK_FORCE", 68},
    {"IAT_RANGE_ATTACK_FORCE", 69},
    {"IAT_MAGIC_ATTACK_FORCE", 70},
    {"IAT_HIT", 71},
    {"IAT_EVADE", 72},
    {"IAT_PHYSICAL_DEFENCE", 73},
    {"IAT_MAGIC_DEFENCE", 74},
    {"IAT_USE_GM_ONLY", 75},
    {"IAT_ARMOR_DEFENCE_UNAVAILABLE", 76},
    {"IAT_INITSTATUS_POINT", 77},
    {"IAT_TIMER_TYPE", 78},
    {"IAT_USE_AREA", 79},
    {"IAT_LIMIT_UPPER", 82},
    {"IAT_LIMIT_LOWER", 83},
    {"IAT_GUILD_POINT", 84},
    {"IAT_EXP_BONUS_RATE", 86},
    {"IAT_COUNT_BONUS_VALUE", 87},
    {"IAT_SUBTYPE", 88},
    {"IAT_CONSERSTONE_PREMIUM", 88},
    {"IAT_LIFEMANA", 89},
    {"IAT_ALL_STATUS", 99},
    {"IAT_ALL_ATTACK_FORCE", 100},
    {"IAT_ALL_DEFENCE", 101},
    {"IAT_ADD_DROPRATE", 102},
    {"IAT_COL_EXP_RATE", 103},
    {"IAT_COL_SPEED", 104},
    {"IAT_COL_ADD_RARE_RATE", 105},
    {"IAT_COL_ADD_NUM_RATE", 106},
    {"IAT_COL_SHOW_RES", 107},
    {"IAT_CRAFT_SKILLTYPE", 116},
    {"IAT_CRAFT_EQUIPLIMIT", 117},
    {"IAT_CONSERVATION_RATE", 119},
    {"IAT_BOOSTER_TYPE", 120},
    {"IAT_PRODUCT_GRADE", 121},
    {"IAT_CRAFT_CP", 122},
    {"IAT_CRAFT_MAXCP_DOWN", 123},
    {"IAT_CRAFT_ACCIDENTRATE_DOWN", 124},
    {"IAT_CRAFT_FAILRATE_DOWN", 125},
    {"IAT_REINFORCE_VALUE", 126},
    {"IAT_REINFORCE_SUCCESS_RATE", 127},
    {"IAT_REINFORCE_FAIL_RATE", 128},
    {"IAT_TOOL_USE_COUNT", 129},
    {"IAT_MELEE_ATTACK_FORCE_2S", 130},
    {"IAT_MAGIC_ATTACK_FORCE_2S", 131},
    {"IAT_RANGE_ATTACK_FORCE_2S", 132},
    {"IAT_ALL_ATTACK_FORCE_2S", 133},
    {"IAT_PHYSICAL_DEFENCE_2S", 134},
    {"IAT_MAGIC_DEFENCE_2S", 135},
    {"IAT_ALL_DEFENCE_2S", 136},
    {"IAT_PET_COMBINATION_ITEM_ID", 137},
    {"IAT_BP_BONUS_RATE", 138},
    {"IAT_FAKED_BATTLE_RANK", 139},
    {"IAT_LIMIT_MAX_RANK", 140},
    {"IAT_PET_REBIRTH_USE_LEVEL", 141},
    {"IAT_ITEM_PIECE", 142},
    {"IAT_ENCHANT_STONE_SUCCESS_RATE", 143},
    {"IAT_PERIOD", 144},
    {"IAT_PERIOD_TICKET", 145},
    {"IAT_CHR_SPEED", 150},
    {"IAT_ITEM_NOTTRADE", 151},
    {"IAT_ITEM_RANDOM_OPTION", 152},
    {"IAT_INDUN_RESTRICT_VALUE", 153},
    {"IAT_SKILL_MIN_LEVEL", 154},
    {"IAT_SKILL_MAX_LEVEL", 155},
    {"IAT_ITEMUSE_MIN_LEVEL", 156},
    {"IAT_ITEMUSE_MAX_LEVEL", 157},
    {"IAT_PRODUCT_L_PLUS_RATE", 159},
    {"IAT_PRODUCT_M_PLUS_RATE", 160},
    {"IAT_PRODUCT_H_PLUS_RATE", 161},
    {"IAT_PRODUCT_VH_PLUS_RATE", 162},
    {"IAT_MELEE_ATTACK_FORCE_RATE", 166},
    {"IAT_MISSILE_ATTACK_FORCE_RATE", 167},
    {"IAT_MAGIC_ATTACK_FORCE_RATE", 168},
    {"IAT_MAX_LIFE_RATE", 169},
    {"IAT_UNTIL_LEVEL", 170},
    {"IAT_SUCCESS_PROBABILITY_DEFAULT", 171},
    {"IAT_PET_LEVEL1_MODEL", 172},
    {"IAT_PET_LEVEL2_MODEL", 173},
    {"IAT_PET_LEVEL3_MODEL", 174},
    {"IAT_PVP_DEFENCE_RATE", 175},
    {"IAT_PVE_DEFENCE_RATE", 176},
    {"IAT_STATUS_FIX_NUM", 177},
    {"IAT_DECREASE_SKILL_DAMAGE_RATE", 179},
    {"IAT_ATTACK_SPEED_RATE", 180},
    {"IAT_PVP_ATTACK_RATE", 181},
    {"IAT_PVE_ATTACK_RATE", 182},
    {"IAT_INCREASE_SKILL_DAMAGE_RATE", 183},
    {"IAT_COOL_TIME_RATE", 184},
    {"IAT_DEFENCE_RATE", 185},
    {"IAT_ALL_ATTACK_FORCE_RATE", 188},
    {"IAT_ALL_STATUS_RATE", 189},
    {"IAT_MAX_MANA_RATE", 190},
    {"IAT_PARTY_MKILL_EXP_RATE", 191},
    {"IAT_MAX_LIFEMANA_RATE", 192},
    {"IAT_PENETRATE_DEC_DMG_RATE", 193},
    {"IAT_DAMAGE_DEC_RATE", 194},
    {"IAT_DECREASE_SKILL_DAMAGE_RATE_RODAZO", 195},
    {"IAT_INCREASE_SKILL_DAMAGE_RATE_RODAZO", 196},
    {"IAT_MELEE_ATTACK_FORCE_RATE_RODAZO", 197},
    {"IAT_ALL_ATTACK_FORCE_RATE_RODAZO", 198},
    {"IAT_MISSILE_ATTACK_FORCE_RATE_RODAZO", 199},
    {"IAT_MAGIC_ATTACK_FORCE_RATE_RODAZO", 200},
    {"IAT_PVE_ATTACK_RATE_RODAZO", 201},
    {"IAT_PVP_ATTACK_RATE_RODAZO", 202},
    {"IAT_PVE_DEFENCE_RATE_RODAZO", 203},
    {"IAT_PVP_DEFENCE_RATE_RODAZO", 204},
    {"IAT_DEFENCE_RATE_RODAZO", 205},
    {"IAT_ALL_DEFENCE_RODAZO", 206},
    {"IAT_MAX_LIFE_RATE_RODAZO", 207},
    {"IAT_ALL_STATUS_RODAZO", 208},
    {"IAT_RAISE_CRON_RATE", 209},
};

// Number to name: one entry per number, the later of two names sharing a number; 86 and 87 have none.
const std::array<const char*, IAT_HIGHEST + 1>& NameByNumber() {
    static const std::array<const char*, IAT_HIGHEST + 1> table = [] {
        std::array<const char*, IAT_HIGHEST + 1> t{};
        for (const ItemAttributeName& entry : kNames) t[size_t(entry.number)] = entry.name;
        t[86] = nullptr;
        t[87] = nullptr;
        return t;
    }();
    return table;
}

}  // namespace

const ItemAttributeName* ItemAttributeNames(int* count) {
    if (count) *count = int(sizeof kNames / sizeof kNames[0]);
    return kNames;
}

int32_t AttributeTypeFromName(const char* name) {
    if (!name || !*name) return -1;
    for (const ItemAttributeName& entry : kNames)
        if (strcasecmp(entry.name, name) == 0) return entry.number;
    return -1;
}

std::string AttributeNameFromType(int32_t number) {
    if (number < 0 || number > IAT_HIGHEST) return {};
    const char* name = NameByNumber()[size_t(number)];
    return name ? name : "";
}
