/*
 * Reads named settings from a table into values addressed by a group number and a sub-key number.
 * The constructor turns each record's key name into a group and passes the argument text to
 * ParseArgs, which splits it into items of the form NAME=value and saves them through Store. A
 * value is held as raw bytes with its kind, and the getters reinterpret the bytes without checking
 * the kind, so a caller must ask for the type the text was written in. The first value given for a
 * group and sub-key stays.
 */
#include "tables/ReservedDef.h"

#include "tables/TableSchemas.h"

#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Groups 0 to 21.
const char* const kKeyNamesLow[] = {
    "KEY_LACON_DUN_5F", "KEY_ITEM_PET", "KEY_GUILDWAR", "KEY_GUILDSKILL", "KEY_TUTORIAL", "KEY_ETC",
    "KEY_BATTLEMODE", "KEY_CRAFTSKILL", "KEY_CHANGED_ATTITUDE", "KEY_INIT_STAT", "KEY_INIT_SKILL",
    "KEY_RECALL_RECHARGE", "KEY_PET_REBIRTH_COST", "KEY_CHECK_AUTO", "KEY_CREATE_GUILD", "KEY_EXP_RECOVERY",
    "KEY_COMPOSITION_ANCIENT_SKILLSTONE", "KEY_ANCIENT_REINFORCE_EFFECT", "KEY_LOCAL_CREATE_BLOCK_NAME",
    "KEY_LOCAL_SEAL", "KEY_LOCAL_BACCARAT", "KEY_LOCAL_ADDRESS",
};
// Groups 278 to 343.
const char* const kKeyNamesHigh[] = {
    "KEY_BATTLE_POINT", "KEY_GUILD_READMIT", "KEY_STYLESHOP", "KEY_PERIOD_ITEM_SHOWTIME", "KEY_SEASON_BG",
    "KEY_MINIMAP", "KEY_ENCHANT", "KEY_ADMISSION_DUNGEON", "KEY_NOTICE_DUNGEON_END", "KEY_DUNGEON_TEX_RATE",
    "KEY_HONOR_BOX_COUNT", "KEY_HONOR_DROP_RATE", "KEY_HONOR_GET_ITEM_COUNT", "KEY_HONOR_KILL_POINT",
    "KEY_HONOR_LOSE_USER_COUNT", "KEY_HONOR_WIN_USER_COUNT", "KEY_HONOR_MOVE_ITEM_TYPE", "KEY_HONOR_POINT_TIME",
    "KEY_HONOR_CRON_PER_POINT", "KEY_HONOR_TAX_RATE", "KEY_HONOR_TOT_GRADE_1", "KEY_HONOR_TOT_GRADE_2",
    "KEY_HONOR_TOT_GRADE_3", "KEY_HONOR_TOT_GRADE_4", "KEY_HONOR_TOT_GRADE_5", "KEY_HONOR_TOT_GRADE_6",
    "KEY_HONOR_TOT_GRADE_7", "KEY_HONOR_TOT_GRADE_8", "KEY_HONOR_TOT_GRADE_9", "KEY_HONOR_TOT_GRADE_10",
    "KEY_HONOR_POINT_MAX", "KEY_MERCENARY_REQUEST_TIME", "KEY_MERCENARY_TEX_RATE", "KEY_ECHODIFFUSE",
    "KEY_MAILSYSTEM", "KEY_MERCENARY_REG_LEVEL", "KEY_HONOR_DROP_CRON_RATE", "KEY_HONOR_FIRST_REWARD_RATE",
    "KEY_HONOR_SECOND_REWARD_RATE", "KEY_HONOR_THIRD_REWARD_RATE", "KEY_HONOR_FORTH_REWARD_RATE",
    "KEY_HONOR_FIFTH_REWARD_RATE", "KEY_HONOR_TEX_REWARD_RATE", "KEY_HONOR_REWARD_LEVEL_DIFF",
    "KEY_MERCENARY_SYSTEM_LEVEL_LIMIT", "KEY_ITEM_REPLACEMENT", "KEY_PORTAL_PRICE_0_50", "KEY_PORTAL_PRICE_110_120",
    "KEY_PORTAL_PRICE_60_100", "KEY_PCBANG", "KEY_REGION_EXP", "KEY_ITEM_MAX_OPTION_LIMIT", "KEY_BUFF_PRICE_BY_NPC",
    "KEY_TREASURE_EXP", "KEY_SPIRIT_WEAPON", "KEY_LIMIT_CHAR_LEVEL", "KEY_VIP", "KEY_BAG_WEIGHT", "KEY_PVPLIMIT",
    "KEY_FOUR_DUNGEON_EXP", "KEY_FALLENHERO_DUNGEON_EXP", "KEY_HUNTING_BONUS", "KEY_ITEM_ALIGNMENT_TIME",
    "KEY_REGION_EXP_2", "KEY_PVP_DAMAGE_RATE", "KEY_FTG_TICKET",
};
// Sub-keys 0 to 199 (the "SEKY_" spellings are those of the table).
const char* const kSubKeyNames[] = {
    "SKEY_QUESTID", "SKEY_PORTALNAME", "SKEY_REVIVAL_PENALTY_FEED", "SKEY_GUILDSKILL_INIT_PRICE", "SKEY_TEXRATE_MIN",
    "SKEY_TEXRATE_MAX", "SKEY_NPCTEXRATE_MIN", "SKEY_NPCTEXRATE_MAX", "SKEY_NPCITEM_OPTION_PRICE",
    "SKEY_BOOTY_COMMISSION_RATE", "SKEY_BOOTY_COMMISSION_RATE_SERVER", "SKEY_CRAFTSKILL_INIT_PRICE",
    "SKEY_LEVEL_MAX_30", "SKEY_LEVEL_MAX_50", "SKEY_LEVEL_MAX_70", "SKEY_LEVEL_MAX_100", "SKEY_LEVEL_MAX_110",
    "SKEY_LEVEL_MAX_115", "SKEY_LEVEL_PET_1", "SKEY_LEVEL_PET_2", "SKEY_LEVEL_PET_3", "SKEY_ITEM_COST",
    "SKEY_ITEM_RETURN_COST", "SKEY_GENERAL_COST", "SKEY_SPECIES_DANDEKAN", "SKEY_SPECIES_NORMAL",
    "SKEY_ASSASSIN_MODE_COOLTIME", "SEKY_REINFORCE_EFFECT_LV_1", "SEKY_REINFORCE_EFFECT_LV_2",
    "SEKY_REINFORCE_EFFECT_LV_3", "SEKY_REINFORCE_EFFECT_LV_4", "SEKY_REINFORCE_EFFECT_LV_5",
    "SEKY_REINFORCE_EFFECT_LV_6", "SEKY_REINFORCE_EFFECT_LV_7", "SEKY_REINFORCE_EFFECT_LV_8",
    "SEKY_REINFORCE_EFFECT_LV_9", "SEKY_REINFORCE_EFFECT_LV_10", "SEKY_REINFORCE_EFFECT_LV_11",
    "SEKY_REINFORCE_EFFECT_LV_END", "SKEY_NAME_FILTER_0", "SKEY_NAME_FILTER_1", "SKEY_NAME_FILTER_2",
    "SKEY_NAME_FILTER_3", "SKEY_NAME_FILTER_4", "SKEY_NAME_FILTER_5", "SKEY_NAME_FILTER_6", "SKEY_NAME_FILTER_7",
    "SKEY_NAME_FILTER_8", "SKEY_NAME_FILTER_9", "SKEY_ENABLE", "SKEY_BUGREPORT", "SKEY_BUGFTP", "SKEY_INSIDE_SERVER",
    "SKEY_SALE", "SKEY_BTPOINT_AS_LV1_10", "SKEY_BTPOINT_AS_LV11_20", "SKEY_BTPOINT_AS_LV21_30",
    "SKEY_BTPOINT_AS_LV31_40", "SKEY_BTPOINT_AS_LV41_50", "SKEY_BTPOINT_AS_LV51_60", "SKEY_BTPOINT_AS_LV61_70",
    "SKEY_BTPOINT_AS_LV71_80", "SKEY_BTPOINT_AS_LV81_90", "SKEY_BTPOINT_AS_LV91_100", "SKEY_BTPOINT_AS_RANK1",
    "SKEY_BTPOINT_AS_RANK2", "SKEY_BTPOINT_AS_RANK3", "SKEY_BTPOINT_AS_RANK4", "SKEY_BTPOINT_AS_RANK5",
    "SKEY_BTPOINT_AS_RANK6", "SKEY_BTPOINT_AS_RANK7", "SKEY_BTPOINT_AS_RANK8", "SKEY_BTPOINT_AS_RANK9",
    "SKEY_BTPOINT_AS_RANK10", "SKEY_MIN_POINT_OF_RANK1", "SKEY_MIN_POINT_OF_RANK2", "SKEY_MIN_POINT_OF_RANK3",
    "SKEY_MIN_POINT_OF_RANK4", "SKEY_MIN_POINT_OF_RANK5", "SKEY_MIN_POINT_OF_RANK6", "SKEY_MIN_POINT_OF_RANK7",
    "SKEY_MIN_POINT_OF_RANK8", "SKEY_MIN_POINT_OF_RANK9", "SKEY_MIN_POINT_OF_RANK10",
    "SKEY_STYLESHOP_NONESTYLE_COST", "SKEY_GUILD_READMIT_TIME", "SKEY_PERIOD_BEFORE_MAXTIME", "SKEY_PERIOD_SHOWTIME",
    "SKEY_CURRENT_SEASON", "SKEY_VIEW_RADIUS", "SKEY_MAXSCALE", "SKEY_SCALECOUNT", "SKEY_START_SCALECOUNT",
    "SKEY_ALWAYSCENTER", "SKEY_ENCHANT_LIMIT", "SKEY_DUNGEON_PRICE_ASHKELEN", "SKEY_DUNGEON_PRICE_SEIMECH",
    "SKEY_DUNGEON_PRICE_BRINE", "SKEY_NOTICE_DUNGEON_END_TIME", "SKEY_DUNGEON_TEX_RATE_ASHKELEN",
    "SKEY_DUNGEON_TEX_RATE_SEMECH", "SKEY_DUNGEON_TEX_RATE_BRINE", "SKEY_HONOR_SAFE_BOX_MAX_COUNT",
    "SKEY_HONOR_MONSTER_CRON_DROP_RATE", "SKEY_HONOR_GET_ITEM_MAX_COUNT", "SKEY_HONOR_POINT_PER_KILL",
    "SKEY_HONOR_POINT_PER_DEATH", "SKEY_HONOR_LOSE_USER_MAX_COUNT", "SKEY_HONOR_WIN_USER_MAX_COUNT",
    "SKEY_HONOR_SEND_WEAPON_TYPE", "SKEY_HONOR_SEND_ARMOR_TYPE", "SKEY_HONOR_SEND_ACC_TYPE",
    "SKEY_HONOR_SEND_OPTIONITEM_TYPE", "SKEY_HONOR_POINT_CRON_MAX", "SKEY_HONOR_POINT_KILL_MAX",
    "SKEY_HONOR_POINT_GAMETIME_MAX", "SKEY_HONOR_TAX_RATE", "SKEY_HONOR_POINT_TIME_PER_5MIN",
    "SKEY_HONOR_CRON_PER_POINT", "SKEY_HONOR_TOT_GRADE_1_POINT", "SKEY_HONOR_TOT_GRADE_2_POINT",
    "SKEY_HONOR_TOT_GRADE_3_POINT", "SKEY_HONOR_TOT_GRADE_4_POINT", "SKEY_HONOR_TOT_GRADE_5_POINT",
    "SKEY_HONOR_TOT_GRADE_6_POINT", "SKEY_HONOR_TOT_GRADE_7_POINT", "SKEY_HONOR_TOT_GRADE_8_POINT",
    "SKEY_HONOR_TOT_GRADE_9_POINT", "SKEY_HONOR_TOT_GRADE_10_POINT", "SKEY_MERCENARY_REQUEST_TIME",
    "SKEY_MERCENARY_TEX_RATE", "SKEY_ECODIFFUSE_VALUE", "SKEY_BASISRATE", "SKEY_CRONERATE", "SKEY_ITEMRATE",
    "SKEY_RSTORAGE", "SKEY_CSTORAGE", "SKEY_RENEW", "SKEY_MINIMAP", "SKEY_ALRAM", "SKEY_MERCENARY_REG_LEVEL",
    "SKEY_MERCENARY_GIVEUP_TAX_RATE", "SKEY_HONOR_DROP_CRON_RATE", "SKEY_HONOR_FIRST_REWARD_RATE",
    "SKEY_HONOR_SECOND_REWARD_RATE", "SKEY_HONOR_THIRD_REWARD_RATE", "SKEY_HONOR_FORTH_REWARD_RATE",
    "SKEY_HONOR_FIFTH_REWARD_RATE", "SKEY_HONOR_TEX_REWARD_RATE", "SKEY_HONOR_REWARD_LEVEL_DIFF",
    "SKEY_MERCENARY_SYSTEM_LEVEL_LIMIT", "SKEY_ITEM_REPLACEMENT_SOURCE", "SKEY_ITEM_REPLACEMENT_RESULT",
    "SKEY_PORTAL_LEVEL_10", "SKEY_PORTAL_LEVEL_20", "SKEY_PORTAL_LEVEL_30", "SKEY_PORTAL_LEVEL_40",
    "SKEY_PORTAL_LEVEL_50", "SKEY_PORTAL_LEVEL_60", "SKEY_PORTAL_LEVEL_70", "SKEY_PORTAL_LEVEL_80",
    "SKEY_PORTAL_LEVEL_90", "SKEY_PORTAL_LEVEL_100", "SKEY_PORTAL_LEVEL_110", "SKEY_PORTAL_LEVEL_120",
    "SKEY_ALL_ATTACK_BONUS", "SKEY_ALL_DEFENCE_BONUS", "SKEY_REGION_EXP_DOWN_RATE", "SKEY_MAX_IOT_DAMAGE_DEC_RATE",
    "SKEY_MAX_IOT_MAX_LIFE_RATE", "SKEY_MAX_IOT_MELEE_ATTACK_FORCE_RATE", "SKEY_MAX_IOT_MISSILE_ATTACK_FORCE_RATE",
    "SKEY_MAX_IOT_MAGIC_ATTACK_FORCE_RATE", "SKEY_BUFF_PRICE_T0", "SKEY_BUFF_PRICE_T1", "SKEY_BUFF_PRICE_T2",
    "SKEY_TREASURE_EXP_UP_RATE", "SKEY_SPIRIT_WEAPON_MAX_LEVEL", "SKEY_LIMIT_CHARACTER_MAX_LEVEL", "SKEY_EXP_BONUS",
    "SKEY_LIFE_BONUS", "SKEY_LIMIT_CHARACTER_MAX_LEVEL_1", "SKEY_LIMIT_CHARACTER_MAX_LEVEL_2",
    "SKEY_LIMIT_CHARACTER_MAX_LEVEL_3", "SKEY_BAGIC_BAG_WEIGHT", "SKEY_USER_KILL", "SKEY_MONSTER_KILL",
    "SKEY_FOUR_DUNGEON_EXP_UP_RATE", "SKEY_FALLENHERO_DUNGEON_EXP_UP_RATE", "SKEY_COMBAT_START", "SKEY_COMBAT_END",
    "SKEY_BAR_GAUGE_UP", "SKEY_BAR_GAUGE_DOWN", "SKEY_HUNTING_REWARD_ID", "SKEY_ITEM_ALIGNMENT_TIME",
    "SKEY_REGION_EXP_2_DOWN_RATE", "SKEY_PVP_DAMAGE_RATE", "SKEY_FTG_TICKET_FOR_LAMP", "SKEY_FTG_TICKET_FOR_GORI",
    "SKEY_FTG_TICKET_FOR_KASA",
};

// The first name of the high array is group 278, the second 279. Numbers 22 to 277 have no name,
// so GetKeyIndex does not return them.
constexpr int kHighGroupBase = 278;
// The length is tested before each append of a letter or digit, so 258 characters fit and the
// 259th is an error.
constexpr size_t kTokenCapacity = 258;  // as long as the Args column

// Changes only a to z, whatever the locale. LookUp relies on the name arrays being all upper case:
// a name added there with a small letter would not be found.
std::string Upper(const char* s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// Built at the first call and then kept. A name's number comes from its position in its array, so
// inserting a name in the middle renumbers those behind it.
const std::unordered_map<std::string, int>& KeyIndexes() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        int i = 0;
        for (const char* n : kKeyNamesLow) m.emplace(n, i++);
        i = kHighGroupBase;
        for (const char* n : kKeyNamesHigh) m.emplace(n, i++);
        return m;
    }();
    return map;
}

// Numbered apart from the keys and from 0: SKEY_QUESTID is 0 and SKEY_PORTALNAME is 1. The same
// number can therefore stand for a key and for an unrelated sub-key.
const std::unordered_map<std::string, int>& SubKeyIndexes() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        int i = 0;
        for (const char* n : kSubKeyNames) m.emplace(n, i++);
        return m;
    }();
    return map;
}

// Null, empty and unknown names all give -1, which cannot collide with a real number because those
// start at 0.
int LookUp(const std::unordered_map<std::string, int>& map, const char* name) {
    if (!name || !*name) return -1;
    auto it = map.find(Upper(name));
    return it == map.end() ? -1 : it->second;
}

// Bytes outside ASCII match none of these three tests, so outside quotes and comments they end the
// parse as an error.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The point decides the type: "300" becomes the eight bytes 2C 01 and six zeros, while "1.5"
// becomes the four bytes 00 00 C0 3F. The text is not empty here, because takeNumber starts at a
// digit or at a minus with a digit behind it.
CReservedDef::Value NumberValue(const std::string& text) {
    CReservedDef::Value v;
    const char* b = text.data();
    const char* e = b + text.size();
    if (text.find('.') != std::string::npos) {
        float f = 0;
        // From "1.5.2" this takes 1.5. A number outside the float range leaves f at 0.
        std::from_chars(b, e, f);  // its leading valid part
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        v.kind = CReservedDef::kFloat;
        v.bytes = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    } else {
        int64_t n = 0;
        // An integer too large for 64 bits is held at the nearest limit, and the sign character
        // tells which one.
        if (std::from_chars(b, e, n).ec == std::errc::result_out_of_range) n = text[0] == '-' ? INT64_MIN : INT64_MAX;
        v.kind = CReservedDef::kInt64;
        for (int i = 0; i < 8; ++i) v.bytes.push_back(uint8_t(uint64_t(n) >> (8 * i)));
    }
    // Taken before the closing zero is added, so a number has size 4 or 8. TextValue does count
    // its zero: "AB" has size 3.
    v.size = uint32_t(v.bytes.size());
    v.bytes.push_back(0);  // read as a text, the value ends inside its own block
    return v;
}

CReservedDef::Value TextValue(const std::string& text) {
    CReservedDef::Value v;
    v.kind = CReservedDef::kText;
    v.bytes.assign(text.begin(), text.end());
    v.bytes.push_back(0);
    v.size = uint32_t(v.bytes.size());
    return v;
}

}  // namespace

CReservedDef::CReservedDef(const char* folder) {
    CReservedDefRecordTable table;
    std::string path = std::string(folder ? folder : "") + "\\ReservedDef.bin";
    // If the load reports anything but 1, the object stays empty and the getters give their
    // results for an absent entry.
    if (table.LoadFile(path.c_str()) != 1) return;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        std::string key(table.GetText(i, 1));
        int group = GetKeyIndex(key.c_str());
        // A record with an unknown key is passed over, and the following records still load.
        if (group == -1) continue;
        std::string args(table.GetText(i, 2));
        // The result is not used: a record with an error keeps the items stored before it. Records
        // with the same key fill the same group.
        ParseArgs(args.c_str(), group);
    }
}

CReservedDef::~CReservedDef() = default;

int CReservedDef::GetKeyIndex(const char* name) { return LookUp(KeyIndexes(), name); }
int CReservedDef::GetSubKeyIndex(const char* name) { return LookUp(SubKeyIndexes(), name); }

// False when the sub-key already has a value in this group; that value is kept, and ParseArgs
// takes the refusal as an error. The group itself is created on first use.
bool CReservedDef::Store(int group, int subkey, Value value) {
    return m_values[group].emplace(subkey, std::move(value)).second;
}

// Walks the text with a small state: token collects a name or a text value, subkey is set once "="
// is passed, and pending says that value holds a finished value. "SKEY_ENABLE=1;SKEY_SALE=2"
// stores two items and returns 2. Null, empty or faulty input gives -1, with one exception at the
// end. Items stored before an error are not taken back.
int CReservedDef::ParseArgs(const char* args, int group) {
    if (!args || !*args) return -1;
    std::string token;
    int subkey = -1;
    bool pending = false;
    Value value;
    int stored = 0;
    bool error = false;
    size_t n = std::strlen(args);
    size_t i = 0;

    // Takes the whole run of digits and points and moves i behind it. The caller has checked that
    // a leading minus is followed by a digit.
    auto takeNumber = [&](size_t start) {
        size_t j = start;
        if (args[j] == '-') ++j;
        while (j < n && (IsDigit(args[j]) || args[j] == '.')) ++j;
        value = NumberValue(std::string(args + start, j - start));
        pending = true;
        i = j;
    };

    while (i < n && !error) {
        char c = args[i];
        if (IsSpace(c)) {
            size_t j = i;
            while (j < n && IsSpace(args[j])) ++j;
            // Blanks may stand around "=" and ";" but may not split a word: "SKEY SALE" is an
            // error. Blanks at the very end pass.
            if (!token.empty() && j < n && args[j] != '=' && args[j] != ';' && args[j] != '/') {
                error = true;
                break;
            }
            i = j;
        } else if (IsLetter(c)) {
            if (token.size() >= kTokenCapacity) { error = true; break; }
            token += c;
            ++i;
        } else if (IsDigit(c)) {
            if (pending) { error = true; break; }
            // A digit inside a word belongs to it, as in SKEY_LEVEL_MAX_30; only with an empty
            // token does it begin a number.
            if (!token.empty()) {
                if (token.size() >= kTokenCapacity) { error = true; break; }
                token += c;
                ++i;
            } else {
                takeNumber(i);
            }
        } else if (c == '-') {
            if (i + 1 >= n || !IsDigit(args[i + 1]) || pending || !token.empty()) { error = true; break; }
            takeNumber(i);
        } else if (c == '"') {
            // A quoted text is accepted only as a value, after "=". It runs to the next quote with
            // no escapes, so it may hold blanks, ";" or "=". It goes into token and leaves pending
            // false, so "12" in quotes becomes a text where a bare 12 becomes an integer.
            if (subkey == -1 || !token.empty() || pending) { error = true; break; }
            const char* close = static_cast<const char*>(std::memchr(args + i + 1, '"', n - i - 1));
            if (!close) { error = true; break; }
            token.assign(args + i + 1, close);
            i = size_t(close - args) + 1;
        } else if (c == '/') {
            if (i + 1 >= n || args[i + 1] != '*') { error = true; break; }
            const char* end = std::strstr(args + i + 2, "*/");
            if (!end) { error = true; break; }
            i = size_t(end - args) + 2;
        } else if (c == '=') {
            if (token.empty() || subkey != -1) { error = true; break; }
            subkey = GetSubKeyIndex(token.c_str());
            // An unknown sub-key ends the parse of the whole text, not just of this item.
            if (subkey == -1) { error = true; break; }
            token.clear();
            ++i;
        } else if (c == ';') {
            if (!pending && !token.empty()) {
                value = TextValue(token);
                pending = true;
            }
            // The order of the tests matters: Store runs only when both a name and a value are
            // there. A second ";" in a row, a missing value as in "SKEY_SALE=;" and a repeated
            // sub-key all end as errors.
            if (subkey == -1 || !pending || !Store(group, subkey, std::move(value))) { error = true; break; }
            ++stored;
            // Without this reset the "=" of the next item would be refused, since it requires that
            // no sub-key is open.
            subkey = -1;
            pending = false;
            token.clear();
            ++i;
        } else {
            // Other characters are refused, among them a comma or a leading point: "0.5" is a
            // number, ".5" is an error.
            error = true;
        }
    }

    // The last item needs no ";".
    bool finalStored = false, finalFailed = false;
    // This also runs after an error. In "SKEY_SALE=5 6" the 6 is the error, yet the 5 is stored
    // and the result is 0 instead of -1.
    if (subkey != -1) {
        if (!pending && !token.empty()) {
            value = TextValue(token);
            pending = true;
        }
        if (pending) {
            if (Store(group, subkey, std::move(value))) {
                finalStored = true;
                ++stored;
            } else {
                finalFailed = true;
            }
        }
    }
    if (error) return finalStored ? 0 : -1;
    return finalFailed ? -1 : stored;
}

const CReservedDef::Value* CReservedDef::FindEntry(int group, int subkey) const {
    auto g = m_values.find(group);
    if (g == m_values.end()) return nullptr;
    auto v = g->second.find(subkey);
    return v == g->second.end() ? nullptr : &v->second;
}

// Gives the raw bytes without their length or kind. The block belongs to this object, so the
// pointer must not be freed or outlive it.
const uint8_t* CReservedDef::FindValue(int group, int subkey) const {
    const Value* v = FindEntry(group, subkey);
    return v ? v->bytes.data() : nullptr;
}

const char* CReservedDef::GetText(int group, int subkey) const {
    const Value* v = FindEntry(group, subkey);
    // The value's bytes whatever its kind; every block ends with a zero byte.
    return v ? reinterpret_cast<const char*>(v->bytes.data()) : nullptr;
}

namespace {
// Joins up to count bytes, lowest first, the order in which NumberValue wrote them. The last byte
// of a block is its closing zero and is left out; bytes beyond a short value count as zero. The
// text "AB" gives 0x4241.
uint64_t LowBytes(const std::vector<uint8_t>& bytes, size_t count) {
    uint64_t v = 0;
    for (size_t i = 0; i < count && i + 1 < bytes.size(); ++i) v |= uint64_t(bytes[i]) << (8 * i);
    return v;
}
}  // namespace

// Takes the low four bytes as a signed number, so a stored 4294967301 reads as 5. A stored -1
// looks the same as an absent entry; FindValue tells them apart.
int CReservedDef::GetInt(int group, int subkey) const {
    const Value* v = FindEntry(group, subkey);
    return v ? int32_t(uint32_t(LowBytes(v->bytes, 4))) : -1;
}

// The bits are taken as they are, with no conversion from an integer: a setting read through here
// must be written with a point, as 100.0 and not 100.
float CReservedDef::GetFloat(int group, int subkey) const {
    const Value* v = FindEntry(group, subkey);
    if (!v) return -1.0f;
    uint32_t bits = uint32_t(LowBytes(v->bytes, 4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Reads all eight bytes of an integer. A float entry has only four, so 1.5 comes back as its bit
// pattern, 1069547520.
int64_t CReservedDef::GetInt64(int group, int subkey) const {
    const Value* v = FindEntry(group, subkey);
    return v ? int64_t(LowBytes(v->bytes, 8)) : -1;
}
