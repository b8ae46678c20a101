/*
 * Turns attribute numbers into names and into the finished text lines of an item description. Two
 * independent tables drive it: one pairs numbers with names and is searched by halving, the other
 * gives a text number and a layout for the attributes that can be shown. A line is built by
 * finding the row, adding the bonus to the value, fetching the text and printing both in the row's
 * layout. The script variant reads the value from an item script and then takes the same path. A
 * code without a layout row leaves the output string empty, so callers can test for that.
 */
#include "item/ItemAttributes.h"

#include "item/ItemScript.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

// Rows must stay in ascending order of number, because ItemAttributeNameOf does a binary search
// over them; a row inserted out of order could make its own number or its neighbours impossible to
// find. Gaps are normal: 4, 6 to 8 and 11 to 13, for example, have no row and so no name.
const ItemAttributeName kItemAttributeNames[] = {
    {0, "IAT_ITEM_TYPE"},
    {1, "IAT_DESCRIPTION"},
    {2, "IAT_WEIGHT"},
    {3, "IAT_PRICE"},
    {5, "IAT_EQUIP_LEVEL"},
    {9, "IAT_CUR_STACK"},
    {10, "IAT_MAX_STACK"},
    {14, "IAT_DAMAGE"},
    {15, "IAT_ATTACK_SPEED"},
    {16, "IAT_ATTACK_RANGE"},
    {17, "IAT_MISS"},
    {18, "IAT_CRITICAL"},
    {20, "IAT_DEFENCE"},
    {21, "IAT_LIFE"},
    {22, "IAT_MANA"},
    {23, "IAT_COOL_TIME"},
    {24, "IAT_CURE_LEVEL"},
    {25, "IAT_CURE_RATE"},
    {26, "IAT_CASTING_TIME"},
    {27, "IAT_USE_LEVEL"},
    {28, "IAT_SLOT_NUM"},
    {29, "IAT_DISCOUNT_RATE"},
    {30, "IAT_DISCOUNT_SUCCESS_RATE"},
    {31, "IAT_BUILD_TIME"},
    {36, "IAT_SUCCESS_PROBABILITY"},
    {37, "IAT_PET_LEVEL1_RATE"},
    {38, "IAT_PET_LEVEL2_RATE"},
    {39, "IAT_PET_LEVEL3_RATE"},
    {40, "IAT_PET_FEED1"},
    {41, "IAT_PET_FEED2"},
    {42, "IAT_PET_HUNGRY_TIME_MINUTE"},
    {43, "IAT_PET_MAX_HUNGRY_COUNT"},
    {44, "IAT_FEED_COUNT"},
    {45, "IAT_FEED_TIME_MINUTE"},
    {46, "IAT_USE_MAX_LEVEL"},
    {47, "IAT_MAX_WEIGHT_RATE"},
    {51, "IAT_MAX_WEIGHT"},
    {55, "IAT_EXP_RECOVERY_RATE"},
    {56, "IAT_NO_WEIGHT"},
    {57, "IAT_NO_DROP"},
    {58, "IAT_FISH_REWARD_GRADE"},
    {59, "IAT_ITEMTYPE_LEVEL"},
    {60, "IAT_GENDER"},
    {61, "IAT_FISHTOOL_PROBVALUE"},
    {62, "IAT_STRENGTH"},
    {63, "IAT_HEALTH"},
    {64, "IAT_INTELLIGENCE"},
    {65, "IAT_MENTALITY"},
    {66, "IAT_DEXTERITY"},
    {67, "IAT_QUICKNESS"},
    {68, "IAT_MELEE_ATTACK_FORCE"},
    {69, "IAT_RANGE_ATTACK_FORCE"},
    {70, "IAT_MAGIC_ATTACK_FORCE"},
    {71, "IAT_HIT"},
    {72, "IAT_EVADE"},
    {73, "IAT_PHYSICAL_DEFENCE"},
    {74, "IAT_MAGIC_DEFENCE"},
    {75, "IAT_USE_GM_ONLY"},
    {76, "IAT_ARMOR_DEFENCE_UNAVAILABLE"},
    {77, "IAT_INITSTATUS_POINT"},
    {78, "IAT_TIMER_TYPE"},
    {79, "IAT_USE_AREA"},
    {82, "IAT_LIMIT_UPPER"},
    {83, "IAT_LIMIT_LOWER"},
    {84, "IAT_GUILD_POINT"},
    {88, "IAT_CONSERSTONE_PREMIUM"},
    {89, "IAT_LIFEMANA"},
    {99, "IAT_ALL_STATUS"},
    {100, "IAT_ALL_ATTACK_FORCE"},
    {101, "IAT_ALL_DEFENCE"},
    {102, "IAT_ADD_DROPRATE"},
    {103, "IAT_COL_EXP_RATE"},
    {104, "IAT_COL_SPEED"},
    {105, "IAT_COL_ADD_RARE_RATE"},
    {106, "IAT_COL_ADD_NUM_RATE"},
    {107, "IAT_COL_SHOW_RES"},
    {116, "IAT_CRAFT_SKILLTYPE"},
    {117, "IAT_CRAFT_EQUIPLIMIT"},
    {119, "IAT_CONSERVATION_RATE"},
    {120, "IAT_BOOSTER_TYPE"},
    {121, "IAT_PRODUCT_GRADE"},
    {122, "IAT_CRAFT_CP"},
    {123, "IAT_CRAFT_MAXCP_DOWN"},
    {124, "IAT_CRAFT_ACCIDENTRATE_DOWN"},
    {125, "IAT_CRAFT_FAILRATE_DOWN"},
    {126, "IAT_REINFORCE_VALUE"},
    {127, "IAT_REINFORCE_SUCCESS_RATE"},
    {128, "IAT_REINFORCE_FAIL_RATE"},
    {129, "IAT_TOOL_USE_COUNT"},
    {130, "IAT_MELEE_ATTACK_FORCE_2S"},
    {131, "IAT_MAGIC_ATTACK_FORCE_2S"},
    {132, "IAT_RANGE_ATTACK_FORCE_2S"},
    {133, "IAT_ALL_ATTACK_FORCE_2S"},
    {134, "IAT_PHYSICAL_DEFENCE_2S"},
    {135, "IAT_MAGIC_DEFENCE_2S"},
    {136, "IAT_ALL_DEFENCE_2S"},
    {137, "IAT_PET_COMBINATION_ITEM_ID"},
    {138, "IAT_BP_BONUS_RATE"},
    {139, "IAT_FAKED_BATTLE_RANK"},
    {140, "IAT_LIMIT_MAX_RANK"},
    {141, "IAT_PET_REBIRTH_USE_LEVEL"},
    {142, "IAT_ITEM_PIECE"},
    {143, "IAT_ENCHANT_STONE_SUCCESS_RATE"},
    {144, "IAT_PERIOD"},
    {145, "IAT_PERIOD_TICKET"},
    {150, "IAT_CHR_SPEED"},
    {151, "IAT_ITEM_NOTTRADE"},
    {152, "IAT_ITEM_RANDOM_OPTION"},
    {153, "IAT_INDUN_RESTRICT_VALUE"},
    {154, "IAT_SKILL_MIN_LEVEL"},
    {155, "IAT_SKILL_MAX_LEVEL"},
    {156, "IAT_ITEMUSE_MIN_LEVEL"},
    {157, "IAT_ITEMUSE_MAX_LEVEL"},
    {159, "IAT_PRODUCT_L_PLUS_RATE"},
    {160, "IAT_PRODUCT_M_PLUS_RATE"},
    {161, "IAT_PRODUCT_H_PLUS_RATE"},
    {162, "IAT_PRODUCT_VH_PLUS_RATE"},
    {166, "IAT_MELEE_ATTACK_FORCE_RATE"},
    {167, "IAT_MISSILE_ATTACK_FORCE_RATE"},
    {168, "IAT_MAGIC_ATTACK_FORCE_RATE"},
    {169, "IAT_MAX_LIFE_RATE"},
    {170, "IAT_UNTIL_LEVEL"},
    {171, "IAT_SUCCESS_PROBABILITY_DEFAULT"},
    {172, "IAT_PET_LEVEL1_MODEL"},
    {173, "IAT_PET_LEVEL2_MODEL"},
    {174, "IAT_PET_LEVEL3_MODEL"},
    {175, "IAT_PVP_DEFENCE_RATE"},
    {176, "IAT_PVE_DEFENCE_RATE"},
    {177, "IAT_STATUS_FIX_NUM"},
    {179, "IAT_DECREASE_SKILL_DAMAGE_RATE"},
    {180, "IAT_ATTACK_SPEED_RATE"},
    {181, "IAT_PVP_ATTACK_RATE"},
    {182, "IAT_PVE_ATTACK_RATE"},
    {183, "IAT_INCREASE_SKILL_DAMAGE_RATE"},
    {184, "IAT_COOL_TIME_RATE"},
    {185, "IAT_DEFENCE_RATE"},
    {188, "IAT_ALL_ATTACK_FORCE_RATE"},
    {189, "IAT_ALL_STATUS_RATE"},
    {190, "IAT_MAX_MANA_RATE"},
    {191, "IAT_PARTY_MKILL_EXP_RATE"},
    {192, "IAT_MAX_LIFEMANA_RATE"},
    {193, "IAT_PENETRATE_DEC_DMG_RATE"},
    {194, "IAT_DAMAGE_DEC_RATE"},
    {195, "IAT_DECREASE_SKILL_DAMAGE_RATE_RODAZO"},
    {196, "IAT_INCREASE_SKILL_DAMAGE_RATE_RODAZO"},
    {197, "IAT_MELEE_ATTACK_FORCE_RATE_RODAZO"},
    {198, "IAT_ALL_ATTACK_FORCE_RATE_RODAZO"},
    {199, "IAT_MISSILE_ATTACK_FORCE_RATE_RODAZO"},
    {200, "IAT_MAGIC_ATTACK_FORCE_RATE_RODAZO"},
    {201, "IAT_PVE_ATTACK_RATE_RODAZO"},
    {202, "IAT_PVP_ATTACK_RATE_RODAZO"},
    {203, "IAT_PVE_DEFENCE_RATE_RODAZO"},
    {204, "IAT_PVP_DEFENCE_RATE_RODAZO"},
    {205, "IAT_DEFENCE_RATE_RODAZO"},
    {206, "IAT_ALL_DEFENCE_RODAZO"},
    {207, "IAT_MAX_LIFE_RATE_RODAZO"},
    {208, "IAT_ALL_STATUS_RODAZO"},
    {209, "IAT_RAISE_CRON_RATE"},
};
// Derived from the array itself, so adding a row needs no second edit.
const size_t kItemAttributeNameCount = sizeof kItemAttributeNames / sizeof kItemAttributeNames[0];

// The returned pointer refers to a string literal in the table, so it stays valid for the whole
// run and must not be freed.
const char* ItemAttributeNameOf(int number) {
    const ItemAttributeName* end = kItemAttributeNames + kItemAttributeNameCount;
    // lower_bound gives the first row whose number is not below the one asked for. For 4 that is
    // the row of 5, and for 210 it is the end of the table.
    const ItemAttributeName* at = std::lower_bound(kItemAttributeNames, end, number,
                                                   [](const ItemAttributeName& row, int n) { return row.number < n; });
    // Both tests are needed, and in this order: the end must be ruled out before the row is read,
    // and a number in a gap lands on the next higher row, which must not be taken for a match.
    return at != end && at->number == number ? at->name : nullptr;
}

namespace {

// How an attribute line is written.
enum class Form { kPlus, kPercentPlain, kTenThousandth, kMinusThousandth, kMetres, kPlusColour, kTight, kSpaced, kColon };

// One displayable attribute. Several codes may share a text number, as 99 and 208 do, but a code
// has a single row.
struct AttributeRow {
    int code;
    // Number of the label in the text table, resolved when the line is built.
    int text;
    Form form;
};

// The order of rows doesn't matter here, since the lookup scans the whole table. Being named in
// kItemAttributeNames does not make an attribute displayable: 134 has a name but no row here, so
// it yields no line.
constexpr AttributeRow kAttributes[] = {
    {21, 200053, Form::kPlus},   {22, 200054, Form::kPlus},   {62, 200000, Form::kPlus},
    {63, 200004, Form::kPlus},   {64, 200003, Form::kPlus},   {65, 200002, Form::kPlus},
    {66, 200001, Form::kPlus},   {67, 200005, Form::kPlus},   {68, 200014, Form::kPlus},
    {69, 200015, Form::kPlus},   {70, 200016, Form::kPlus},   {71, 200010, Form::kPlus},
    {72, 200011, Form::kPlus},   {73, 200012, Form::kPlus},   {74, 200018, Form::kPlus},
    {99, 200055, Form::kPlus},   {208, 200055, Form::kPlus},  {100, 200056, Form::kPlus},
    {101, 200057, Form::kPlus},  {206, 200057, Form::kPlus},  {102, 200058, Form::kPercentPlain},
    {103, 6432, Form::kTenThousandth}, {105, 6434, Form::kTenThousandth}, {106, 6435, Form::kTenThousandth},
    {104, 6433, Form::kMinusThousandth}, {107, 6436, Form::kMetres},
    {130, 200014, Form::kPlusColour}, {131, 200016, Form::kPlusColour}, {132, 200015, Form::kPlusColour},
    {133, 200056, Form::kPlusColour},
    {150, 200029, Form::kTight}, {166, 200014, Form::kTight}, {197, 200014, Form::kTight},
    {167, 200015, Form::kTight}, {199, 200015, Form::kTight}, {168, 200016, Form::kTight},
    {200, 200016, Form::kTight}, {169, 200013, Form::kTight}, {207, 200013, Form::kTight},
    {179, 200061, Form::kTight}, {195, 200061, Form::kTight}, {191, 200082, Form::kTight},
    {192, 200081, Form::kTight},
    {175, 6459, Form::kSpaced},  {204, 6459, Form::kSpaced},  {176, 6460, Form::kSpaced},
    {203, 6460, Form::kSpaced},  {181, 6461, Form::kSpaced},  {202, 6461, Form::kSpaced},
    {182, 6462, Form::kSpaced},  {201, 6462, Form::kSpaced},  {180, 200028, Form::kSpaced},
    {183, 200070, Form::kSpaced}, {196, 200070, Form::kSpaced}, {185, 200057, Form::kSpaced},
    {205, 200057, Form::kSpaced}, {193, 200065, Form::kSpaced}, {194, 9001014, Form::kSpaced},
    {209, 9001204, Form::kSpaced},
    {188, 3025, Form::kColon},   {198, 3025, Form::kColon},   {189, 5091, Form::kColon},
};

// Style handed back through the colour pointer for the kPlusColour rows, which are codes 130 to
// 133. Other forms leave the caller's colour as it was.
constexpr int kAttributeColourStyle = 19;

// Returns a copy, and an empty string when the text manager or the text is absent, so the
// formatting below never passes a null pointer to %s.
std::string AttributeText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

}  // namespace

// The bonus is added before any scaling, so it must be in the same raw unit as the value. For code
// 62 with value 10 and bonus 3 the line is the label followed by " + 13".
void FormatAttributeLine(std::string& out, int code, int value, int* colour, int bonus) {
    // Cleared before the lookup so that an unknown code can't leave the text of an earlier call in
    // the caller's string.
    out.clear();
    const AttributeRow* row = nullptr;
    // Scans to the end without stopping, which gives the same row as stopping early as long as
    // codes are unique. If a code were listed twice, the later row would win.
    for (const AttributeRow& r : kAttributes)
        if (r.code == code) row = &r;
    if (!row) return;
    // The sum is a plain int, so value and bonus together must stay within int range.
    const int n = value + bonus;
    const std::string text = AttributeText(row->text);
    char line[1024];
    // Every case writes the buffer, which has no initial content. A new Form therefore needs its
    // own case here before a row may use it, or the copy at the end would read an unset buffer.
    switch (row->form) {
    case Form::kPlus: std::snprintf(line, sizeof line, "%s + %d", text.c_str(), n); break;
    case Form::kPercentPlain: std::snprintf(line, sizeof line, "%s + %d%%", text.c_str(), n); break;
    // The division is done on integers before the conversion to double, so the fraction is dropped
    // rather than rounded: 29999 gives 2%, 30000 gives 3%.
    case Form::kTenThousandth: std::snprintf(line, sizeof line, "%s + %.f%%", text.c_str(), double(n / 10000)); break;
    // The minus sign belongs to the layout, so a positive value is expected. 1500 prints as " -
    // 1".
    case Form::kMinusThousandth: std::snprintf(line, sizeof line, "%s - %d", text.c_str(), n / 1000); break;
    // Thousandths become whole metres with no sign or space before the number: 5000 prints as "5m"
    // directly after the label.
    case Form::kMetres: std::snprintf(line, sizeof line, "%s%dm", text.c_str(), n / 1000); break;
    case Form::kPlusColour:
        std::snprintf(line, sizeof line, "%s + %d", text.c_str(), n);
        // The colour is optional; a caller that doesn't need it passes null.
        if (colour) *colour = kAttributeColourStyle;
        break;
    case Form::kTight: std::snprintf(line, sizeof line, "%s +%d%%", text.c_str(), n); break;
    case Form::kSpaced: std::snprintf(line, sizeof line, "%s + %d%%", text.c_str(), n); break;
    case Form::kColon: std::snprintf(line, sizeof line, "%s : +%d%%", text.c_str(), n); break;
    }
    // snprintf cuts at 1023 characters and always ends the buffer with a zero, so this copy is
    // bounded even for a very long label.
    out = line;
}

// Clears the string itself, because with a null script FormatAttributeLine isn't reached and
// nothing else would empty it.
void FormatScriptAttributeLine(std::string& out, int code, const CItemScript* script, int* colour, int bonus) {
    out.clear();
    if (script) FormatAttributeLine(out, code, script->GetAttribute(code), colour, bonus);
}
