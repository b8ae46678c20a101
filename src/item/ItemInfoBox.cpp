// The item information box (window 87): the description of an item instance built section by
// section, the description of an item type from its script alone, the time box and the hint box.
#include "item/ItemInfoBox.h"

#include "Text/Placeholders.h"

#include "tables/CraftSystemMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/DebugSwitches.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/ExpTable.h"
#include "tables/ItemClassTables.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "Text/FontClass.h"
#include "utility/ScreenPort.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace iteminfo {

namespace {

// Attribute numbers the sections read.
constexpr int kAttrSellPrice = 4, kAttrStat1 = 6, kAttrRank = 11, kAttrDamage = 14, kAttrAttackRange = 16,
              kAttrBlock = 19, kAttrDefence = 20, kAttrCoolTime = 23, kAttrUseLevel = 27, kAttrRace = 35,
              kAttrUseMaxLevel = 46, kAttrUseArea = 79, kAttrSkill = 81, kAttrSubtype = 88, kAttrPetFeed = 118,
              kAttrToolUseCount = 129, kAttrSpiritValue = 164, kAttrSpiritLevel = 165, kAttrAttackSpeedRate = 180,
              kAttrAllAttack = 100, kAttrAllDefence = 101;

constexpr size_t kLine = 1024;   // 1023 characters
constexpr size_t kShort = 128;   // the short lines

// An absent manager or text becomes an empty string, since building a std::string from a null
// pointer is undefined.
std::string TextString(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* t = texts ? texts->GetText(number) : nullptr;
    return t ? t : "";
}

// Does for the code and grade lookups what TextString does for numbered texts, as they are passed
// a null when the text manager is absent.
std::string CodeText(const char* t) { return t ? t : ""; }

// A line formatted into a bounded buffer; the texts go in as arguments, never as the format.
template <size_t N = kLine>
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
template <size_t N>
std::string Format(const char* format, ...) {
    // Output beyond N - 1 characters is cut. Arguments pass through C varargs, so strings must be
    // given as c_str() and 64-bit numbers as long long to match the format.
    char line[N];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string Number(int64_t v) { return Format<kShort>("%lld", static_cast<long long>(v)); }

std::string WithSeparators(int64_t v) {
    std::string out;
    FontClass::FormatNumber(out, v);
    return out;
}

using contents::ContentOn;

// Each half is cut to 16 bits before joining. A half stored as a negative int would otherwise
// spread its sign bits over the high half: -1 and 2 must give 0x2FFFF. This is the reading side of
// the split that CountUse makes.
uint32_t Pair(const NuvorItemBase* item, int low, int high) {
    return uint32_t(uint16_t(item->GetOption(low))) | uint32_t(uint16_t(item->GetOption(high))) << 16;
}

// "%d %s " pieces of the time lines.
std::string Piece(int64_t value, int unitText) { return Format<kShort>("%lld %s ", static_cast<long long>(value), TextString(unitText).c_str()); }

void LocalParts(int64_t seconds, struct tm& out) {
    const time_t t = time_t(seconds);
    // When the time can't be converted, all parts are zero and not indeterminate.
    if (!localtime_r(&t, &out)) out = tm{};
}

// Day, hour and minute pieces of a local date (year, month and day only when above 0).
std::string DatePieces(int64_t seconds) {
    struct tm parts {};
    LocalParts(seconds, parts);
    std::string line;
    // A struct tm counts years from 1900 and months from 0, while days already start at 1.
    const int year = parts.tm_year + 1900, month = parts.tm_mon + 1, day = parts.tm_mday;
    if (year > 0) line += Piece(year, kUnitYear);
    if (month > 0) line += Piece(month, kUnitMonth);
    if (day > 0) line += Piece(day, kUnitDay);
    // Hour and minute are added even when 0, so a date at midnight still shows its time.
    line += Piece(parts.tm_hour, kUnitHour);
    line += Piece(parts.tm_min, kUnitMinute);
    return line;
}

CItemScript* ScriptOf(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->Find(int(type)) : nullptr;
}

// The cool-down of a skill's level record (0-6) in milliseconds; -1 without the record.
int SkillCooldownAt(int skill, int level) {
    // The level is an index that starts at 0, so callers convert a level that starts at 1 before
    // calling.
    const SkillLevelData* data = FindSkillLevelData(uint16_t(skill), unsigned(level));
    return data ? data->CoolingTime : -1;
}

int ClassWordOf(uint32_t typeWord) { return int(CItemUsableClassTable::ClassWordOf(typeWord)); }

}  // namespace

// Governs several sections at once: these kinds get the pet lines, lose the single use-level line
// and receive a default cool time when they have none.
bool IsItemPetKind(int kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) || (kind >= 148 && kind <= 152) ||
           (kind >= 188 && kind <= 193) || (kind >= 245 && kind <= 249) || (kind >= 257 && kind <= 261) ||
           kind == 274;
}

bool IsEquipmentKind(int kind) {
    // Decides whether the script's six attribute slots are listed as lines. A kind left out here
    // still shows its options.
    return (kind >= 1 && kind <= 18) || kind == 22 || kind == 23 || kind == 85 || kind == 88 ||
           (kind >= 95 && kind <= 97) || kind == 109 || kind == 117 || kind == 120 || (kind >= 135 && kind <= 144) ||
           kind == 221 || (kind >= 228 && kind <= 235) || kind == 253 || kind == 264;
}

// Grades 15, 16 and 20 have no name and fall to the default. The results are literals, so callers
// may keep the pointer.
const char* GradeName(int grade) {
    switch (grade) {
    case 0: return "D_NORMAL";
    case 1: return "ID_MAGIC";
    case 2: return "ID_SET";
    case 3: return "ID_RARE";
    case 4: return "ID_UNIQUE";
    case 5: return "ID_QUEST";
    case 6: return "ID_NEWBIE";
    case 7: return "ID_SIEGE";
    case 8: return "ID_RANK";
    case 9: return "ID_SKILL";
    case 10: return "ID_EVENT";
    case 11: return "ID_ANCIENT";
    case 12: return "ID_MALLITEM";
    case 13: return "ID_NONDROPITEM";
    case 14: return "ID_BELONG";
    case 17: return "D_PRODUCT";
    case 18: return "ID_EXCHANGEITEM";
    case 19: return "ID_MALLITEM_EX";
    case 21: return "ID_SPIRIT";
    default: return "UNKNOWN!!";
    }
}

// The chat links' grade colours, and ID_SPIRIT's own.
int GradeColour(int grade) { return grade == 21 ? 65 : LinkGradeColourIndex(grade); }

// The option rows: kinds, texts and whether the value is a percentage.
struct OptionRow {
    int kind;
    int text;
    // Must be one of the three constants below, since it is passed to snprintf as the format with
    // one string and one int.
    const char* format;
    int secondText;  // a second line with the same value (kind 22), else 0
};
constexpr const char* kPlus = "%s +%d";
constexpr const char* kPlusPercent = "%s +%d%%";
// Used for kinds 16 to 19, which show their value without a plus sign.
constexpr const char* kPercent = "%s %d%%";
// A kind without a row prints nothing. This keeps bookkeeping options out of the list, such as 41
// to 44, which PetLines reads, and 79, which NameLine reads, although OptionLines offers every
// non-zero option.
constexpr OptionRow kOptionRows[] = {
    {1, 200000, kPlus, 0},         {2, 200001, kPlus, 0},         {3, 200003, kPlus, 0},
    {4, 200002, kPlus, 0},         {5, 200004, kPlus, 0},         {6, 200005, kPlus, 0},
    {7, 200006, kPlusPercent, 0},  {8, 200007, kPlusPercent, 0},  {9, 200008, kPlus, 0},
    {10, 200009, kPlus, 0},        {11, 200029, kPlusPercent, 0}, {12, 200028, kPlusPercent, 0},
    {13, 200035, kPlusPercent, 0}, {14, 200030, kPlusPercent, 0}, {15, 200031, kPlusPercent, 0},
    {16, 200024, kPercent, 0},     {17, 200025, kPercent, 0},     {18, 200026, kPercent, 0},
    {19, 200027, kPercent, 0},     {20, 200010, kPlus, 0},        {21, 200011, kPlus, 0},
    {22, 200012, kPlusPercent, 200018}, {23, 200013, kPlusPercent, 0}, {24, 200017, kPlusPercent, 0},
    {25, 200016, kPlusPercent, 0}, {26, 200014, kPlusPercent, 0}, {27, 200015, kPlusPercent, 0},
    {28, 200012, kPlus, 0},        {29, 200018, kPlus, 0},        {30, 200043, kPlusPercent, 0},
    {31, 200033, kPlusPercent, 0}, {32, 200034, kPlusPercent, 0}, {33, 200032, kPlusPercent, 0},
    {34, 200036, kPlusPercent, 0}, {35, 200037, kPlusPercent, 0}, {36, 200038, kPlusPercent, 0},
    {37, 200039, kPlusPercent, 0}, {38, 200040, kPlusPercent, 0}, {39, 200041, kPlusPercent, 0},
    {40, 200042, kPlusPercent, 0}, {48, 200044, kPlus, 0},        {49, 200045, kPlus, 0},
    {50, 200046, kPlusPercent, 0}, {51, 200047, kPlusPercent, 0}, {52, 200048, kPlusPercent, 0},
    {53, 200049, kPlusPercent, 0}, {54, 200050, kPlusPercent, 0}, {55, 200051, kPlusPercent, 0},
    {59, 200052, kPlusPercent, 0}, {70, 200055, kPlusPercent, 0}, {71, 200056, kPlusPercent, 0},
    {72, 200057, kPlusPercent, 0}, {89, 200059, kPlusPercent, 0}, {90, 200060, kPlusPercent, 0},
    {91, 200061, kPlusPercent, 0}, {92, 200062, kPlusPercent, 0}, {93, 200063, kPlus, 0},
    {94, 200065, kPlusPercent, 0}, {95, 200066, kPlusPercent, 0}, {96, 200067, kPlusPercent, 0},
    {97, 6461, kPlusPercent, 0},   {98, 6459, kPlusPercent, 0},   {99, 200070, kPlusPercent, 0},
    {100, 6462, kPlusPercent, 0},  {101, 6460, kPlusPercent, 0},
};

// Stops at the first row of the kind. Kind 22 is the one with a second text: a value of 5 gives
// two lines, each with +5%.
void AddOptionLine(screens::InfoText& box, int kind, int value, int colour) {
    for (const OptionRow& row : kOptionRows) {
        if (row.kind != kind) continue;
        // The row's format is one of the constants above, never data.
        char line[kLine];
        std::snprintf(line, sizeof line, row.format, TextString(row.text).c_str(), value);
        box.Add(line, colour, false);
        if (row.secondText) {
            std::snprintf(line, sizeof line, row.format, TextString(row.secondText).c_str(), value);
            box.Add(line, colour, false);
        }
        return;
    }
}

// The range option texts of category 0x2F items (kinds 20-27).
int RangeOptionText(int kind) {
    // These texts equal the ones the option rows use for the same kinds. The 0 for another kind
    // tells RangeOptionLines to skip the entry.
    switch (kind) {
    case 20: return 200010;
    case 21: return 200011;
    case 22: return 200012;
    case 23: return 200013;
    case 24: return 200017;
    case 25: return 200016;
    case 26: return 200014;
    case 27: return 200015;
    default: return 0;
    }
}

struct ClassText {
    // Compared by the class table through IsUsableBy, not by equality with the viewer's own word.
    uint32_t typeWord;
    int text;
};
// The order of rows is the order in which ClassLine lists the names.
constexpr ClassText kClassTexts[] = {
    {0x30181, 9000001}, {0x30289, 9000002}, {0x30491, 9000003}, {0x30899, 9000004}, {0x380B9, 9000005},
    {0x320A9, 9000006}, {0x310A1, 9000007}, {0x34035, 8999999}, {0x34036, 9000011}, {0x34037, 9000012},
};
struct RaceText {
    int race;
    int text;
};
// Eight rows are single bits from 0x100 to 0x8000, and 65280 (0xFF00) is all eight together.
// ClassLine looks for an exact value, so a mix of two bits matches no row.
constexpr RaceText kRaceTexts[] = {
    {256, 9000001},   {512, 9000002},  {1024, 9000003},  {2048, 9000004}, {4096, 9000007},
    {8192, 9000006},  {16384, 9000010}, {32768, 9000005}, {65280, 9000009},
};

// What the box needs of the local player.
struct Viewer {
    int level = 0;          // with the experience-table bonus
    int weaponLevel = 0;    // with the level-bonus skill too
    int stats[3] = {};
    int rank = 0;
    int craftType[2] = {};
    int craftLevel = 0;
    int gatherProficiency = 0;
    uint32_t typeWord = 0;
    int attackSpeedBonus = 0;
    int defenceFactor = 0, magicFactor = 0, blockFactor = 0;
    // True when the experience table has a record for the player's level. AddTypeSections stops
    // early without it.
    bool expRecord = false;
};

// Takes a snapshot by value, so the sections don't touch the live player. Without a player all
// values stay at their defaults, and positive requirements then show as not met.
Viewer ViewerOf(const NuvorItemManager& items) {
    Viewer v;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return v;
    const CharacterStatusRecord* status = player->status.get();
    const int base = status ? status->level : 0;
    int bonus = 0;
    if (g_pExpTable)
        if (const CExpLevelInfo* info = g_pExpTable->GetLevelInfo(base)) {
            // The table's bonus raises the level used for comparisons: level 50 with a bonus of 2
            // counts as 52, and a level bonus of 3 on the player makes that 55 for weapons.
            bonus = info->equipLevel;
            v.expRecord = true;
        }
    v.level = base + bonus;
    v.weaponLevel = v.level + player->GetLevelBonus();
    if (status)
        for (int i = 0; i < 3; ++i) v.stats[i] = status->baseValues[i];
    v.typeWord = player->GetTypeWord();
    v.rank = player->guildLevel;
    v.craftType[0] = player->craftType[0];
    v.craftType[1] = player->craftType[1];
    v.craftLevel = player->craftLevel;
    v.gatherProficiency = player->gatherProficiency;
    // Without the class table the three factors stay 0, so the scaled part of defence and block
    // comes out as 0.
    if (const CPlayerClassDamageTable* table = items.GetClassDamageTable()) {
        const int cls = ClassWordOf(v.typeWord);
        v.defenceFactor = table->GetPhysicsDefenceRate(cls);
        v.magicFactor = table->GetMagicDefenceRate(cls);
        v.blockFactor = table->GetShieldValue(cls);
    }
    return v;
}

// One description under way: the box, the item (or null for a type), the script and the viewer.
struct Builder {
    // The builder holds references and a bare item pointer. The objects behind them must outlive
    // it, which holds as it lives on the stack of the method that fills the box.
    NuvorItemManager& items;
    screens::InfoText& box;
    const NuvorItem* item;
    const CItemScript& script;
    const Viewer& viewer;
    ItemInfoOptions options;

    // The instance value when there is an item, otherwise the script's. Sections use this for
    // values that can differ between two items of one type, and ScriptAttr where the type alone
    // decides.
    int Attr(int n) const { return item ? item->GetAttribute(n) : script.GetAttribute(n); }
    int ScriptAttr(int n) const { return script.GetAttribute(n); }
    // Follows the same rule as Attr: a type without an instance shows the script's default
    // options.
    int Option(int n) const { return item ? item->GetOption(n) : script.GetDefaultOption(n); }
    int Kind() const { return ScriptAttr(IAT_ITEM_TYPE); }
    // An instance takes its category from its own id, a bare type from its script.
    uint32_t Category() const { return ItemCategory(item ? item->GetId().type : uint32_t(script.type)); }
    void Add(const std::string& text, int colour, bool flag = false) const { box.Add(text, colour, flag); }
};

using Section = void (*)(Builder&);

// Prints nothing unless the debug switch is on. It runs first, so its lines stand above the name.
void DebugLines(Builder& b) {
    if (!g_ItemInfoDebug) return;
    b.Add(" ", 13);
    b.Add(Format("Description:%s Type=%d", GradeName(b.ScriptAttr(IAT_DESCRIPTION)), b.script.type), 13);
    b.Add(Format("SmallImageIcon_1:%s", b.script.imageName.c_str()), 13);
    b.Add(Format("LargeImageIcon_1:%s", b.script.largeImage.c_str()), 13);
    // Left empty when the script names no image, which the two checks below depend on.
    const std::string path = b.script.imageName.empty() ? std::string() : "\\bitmaps\\item\\" + b.script.imageName;
    if (b.items.GetItemIconTexture(b.item) && !path.empty()) b.Add(Format("RealPath:%s", path.c_str()), 13);
    else b.Add("RealPath: tex is NULL!!", 13);
    if (path.find("\\bitmaps\\item\\") == std::string::npos) {
        b.Add("You Must Check!! interfacetexture.cit", 13);
        b.Add("May be Same IconFile Name!!", 13);
    }
    if (IsItemPetKind(b.Kind()) && ContentOn(4)) {
        b.Add("==== PetItem Icon Debug =======", 13);
        b.Add(Format("SmallImageIcon_2:%s", b.script.image2.c_str()), 13);
        b.Add(Format("LargeImageIcon_2:%s", b.script.largeImage2.c_str()), 13);
        b.Add(Format("ImageIcon_3:%s", b.script.image3.c_str()), 13);
        b.Add(Format("LargeIcon_3:%s", b.script.largeImage3.c_str()), 13);
        if (b.Kind() == 150) b.Add(Format("ItemOption Event Pet!! Level:%d", b.Option(41)), 13);
        else {
            int level = b.ScriptAttr(kAttrUseLevel);
            // A use level of 1 means that the level is kept in option 41, counted from 0. PetLines
            // applies the same rule.
            if (level == 1) level = b.Option(41) + 1;
            b.Add(Format("ItemOption Pet!! Level:%d", level), 13);
        }
        b.Add("============================", 13);
    }
}

void NameLine(Builder& b) {
    std::string name = b.script.displayName;
    int colour;
    const int grade = b.ScriptAttr(IAT_DESCRIPTION);
    // Option 85 wins over 86, and option 79 counts only when both are 0. With 85 at 0 and 86 at 3
    // the name ends in " + 3".
    const int reinforce = b.Option(85) ? b.Option(85) : b.Option(86);
    if (reinforce) {
        name += Format<kShort>(" + %d", reinforce);
        // A reinforced name always takes colour 14, whatever its grade.
        colour = 14;
    } else if (b.Option(79)) {
        name += Format<kShort>(" + %d", b.Option(79));
        colour = 14;
    } else {
        colour = GradeColour(grade);
        // The suffix and colour 20 need all three: grade 0, category 0x3E and option 47 set. A
        // reinforced item never gets here.
        if (grade == 0 && b.Category() == 0x3E && b.Option(47)) {
            name += TextString(5070);
            colour = 20;
        }
    }
    b.Add(name, colour);
}

void SpiritLines(Builder& b) {
    if (b.ScriptAttr(IAT_DESCRIPTION) != 21) return;
    b.Add(Format("%s : %d", TextString(200064).c_str(), b.Attr(kAttrSpiritLevel)), 13);
    // The stored value counts hundred-thousandths of a percent: 1250000 reads 12.50000%.
    b.Add(Format("%s : %.5f%%", TextString(1100004).c_str(), b.Attr(kAttrSpiritValue) * 0.00001), 13);
}

void GatherToolLines(Builder& b) {
    if (b.Kind() != 147) return;
    const int area = b.Attr(kAttrUseArea);
    // The line is drawn in 43 when the player's craft level reaches the area, and in 14 when it
    // falls short. The sections below mark most requirements with the same two colours.
    b.Add(Format("%s %d", TextString(6466).c_str(), area), b.viewer.craftLevel < area ? 14 : 43);
    CTextMgr* texts = CTextMgr::GetInstance();
    const int subtype = b.Attr(kAttrSubtype);
    // Only the second of the player's two craft types is compared, unlike in CraftLines, where
    // either one will do.
    b.Add(Format("%s %s", TextString(6467).c_str(), CodeText(texts ? texts->GetCodeText6405(subtype) : nullptr).c_str()),
          subtype == b.viewer.craftType[1] ? 43 : 14);
}

void ProductGradeLine(Builder& b) {
    const int grade = b.Attr(IAT_PRODUCT_GRADE);
    if (!grade) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    b.Add(TextString(6449) + CodeText(texts ? texts->GetCollectGradeText(grade) : nullptr), 44);
}

void ProductCodeLine(Builder& b) {
    if (!b.Option(75) || b.ScriptAttr(IAT_DESCRIPTION) != 17) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    b.Add(TextString(70427) + CodeText(texts ? texts->GetCodeText70428(b.Option(75)) : nullptr), 34);
}

void ToolUseLine(Builder& b) {
    const int count = b.Attr(kAttrToolUseCount);
    if (!count) return;
    // Option 84 holds the uses spent, so the first number is what is left: 10 with 3 spent reads
    // "7 / 10".
    b.Add(Format("%s : %d / %d", TextString(70450).c_str(), count - b.Option(84), count), 17);
}

void SocketCountLine(Builder& b) {
    const int n = b.items.GetSocketCount(b.item);
    if (n) b.Add(Format("%s %d", TextString(6455).c_str(), n), 34);
}

// The timer value has two meanings, split at kTimerNone. Above it, the excess is a running time in
// minutes; below it, the value is a duration in minutes counted from a start. Equal to it there is
// no time text except for kind 225, and 0 means no timer at all.
void TimeLines(Builder& b) {
    const int64_t T = b.Attr(IAT_TIMER_TYPE);
    if (T == 0 || !b.item) return;
    const int timeMode = b.options.timeMode, currency = b.options.currency;
    // For currencies 1 to 7, or a time mode of -1, the full period is shown and not what remains
    // of it. The second block has its own test, so mode -1 with currency 0 prints from both.
    if ((currency >= 1 && currency <= 7) || timeMode == -1) {
        if (T > kTimerNone) {
            b.Add(TextString(600027) + " : " + Piece(T - kTimerNone, kUnitMinute), 13);
        } else if (T < kTimerNone) {
            std::string line = TextString(600028) + " : ";
            // Days appear only when there are some, hours and minutes always: 1500 minutes read 1
            // day, 1 hour, 0 minutes.
            if (T / 1440 > 0) line += Piece(T / 1440, kUnitDay);
            line += Piece((T % 1440) / 60, kUnitHour);
            line += Piece(T % 60, kUnitMinute);
            b.Add(line, 13);
        }
    }
    if (currency == 0 || currency > 7) {
        if (T > kTimerNone) {
            const int64_t E = int64_t(b.item->expireTime);
            int64_t S;
            if (E > 0)
                S = timeMode == kStampTimeMode ? E - int64_t(b.item->stampTime) : E - int64_t(GetPerformanceTime());
            else if (ContentOn(154))
                S = (T - kTimerNone) * 60 - int64_t(Pair(b.item, kOptionUsedSecondsLow, kOptionUsedSecondsHigh));
            else
                S = E;
            // The years, months and days below come from the whole days, while the clock parts
            // come from S itself, so taking days away for years and months can't disturb the
            // hours.
            std::string line = TextString(600027) + " : ";
            // Months and years take their share of the days, so 40 days read 1 month 9 days.
            int64_t days = S / 86400;
            if (S / 31536000 > 0) {
                line += Piece(S / 31536000, kUnitYear);
                // A year is 365 days and a month 31 days: 400 days leave 35 after the year, which
                // read 1 month 4 days.
                days -= (S / 31536000) * 365;
            }
            if (days / 31 > 0) {
                line += Piece(days / 31, kUnitMonth);
                days %= 31;
            }
            if (days > 0) line += Piece(days, kUnitDay);
            line += Piece((S % 86400) / 3600, kUnitHour);
            line += Piece((S % 3600) / 60, kUnitMinute);
            line += Piece(S % 60, kUnitSecond);
            b.Add(line, 13);
        } else if (T < kTimerNone) {
            const int64_t start = Pair(b.item, kOptionStartTimeLow, kOptionStartTimeHigh);
            // The start is in seconds and the timer in minutes, hence the factor of 60. A start of
            // 0 means none is recorded and the line is left out.
            if (start) b.Add(TextString(600028) + " : " + DatePieces(start + (T % kTimerNone) * 60), 13);
        }
        if (b.Kind() == 225) {
            const int64_t start = Pair(b.item, kOptionStartTimeLow, kOptionStartTimeHigh);
            const auto* stone = dynamic_cast<const CSocketScript*>(&b.script);
            // The stone's duration is added as it is, so unlike the timer value it counts in
            // seconds.
            if (start && stone) b.Add(TextString(600028) + " : " + DatePieces(start + stone->socketDuration), 13);
        }
    }
}

void TradeLine(Builder& b) {
    if (!b.item) return;
    const int flags = b.Option(76);
    // A restriction reported by the manager wins over the flags. Otherwise bit 1 must be set for
    // any line, and bit 2 only picks the text: flags 1 give 6448, flags 3 give 6447, flags 2 give
    // nothing.
    if (b.items.GetTradeRestriction(b.item)) b.Add(TextString(6447), 32);
    else if (flags & 1) b.Add(TextString(flags & 2 ? 6447 : 6448), 32);
}

void KindWeightLine(Builder& b) {
    const int weight = b.ScriptAttr(IAT_WEIGHT);
    // The kind name shares this line, so an item without weight shows neither.
    if (weight <= 0) return;
    const std::string kind = b.items.GetItemKindText(b.Kind());
    if (kind.empty()) b.Add(Format("%s : %d", TextString(3020).c_str(), weight), 13);
    else b.Add(kind + Format("    %s : %d", TextString(3020).c_str(), weight), 13);
}

void RangeLine(Builder& b) {
    const int kind = b.Kind();
    const int range = b.ScriptAttr(kAttrAttackRange);
    // The range is stored in hundredths of a metre and divided as an integer, so 1500 reads 15.0
    // m.
    if ((kind == 11 || kind == 12) && range > 0)
        b.Add(Format("%s : %.1f m", TextString(3044).c_str(), double(range / 100)), 13);
}

void StatLines(Builder& b) {
    static const int texts[3] = {200020, 200021, 200022};
    for (int i = 0; i < 3; ++i) {
        // The three requirements sit in consecutive attributes, 6 to 8, in the same order as the
        // texts and the viewer's stats.
        const int need = b.Attr(kAttrStat1 + i);
        if (need > 0) b.Add(Format("%s %d", TextString(texts[i]).c_str(), need), b.viewer.stats[i] < need ? 14 : 43);
    }
}

void EquipLevelLine(Builder& b) {
    const int a = b.Attr(IAT_EQUIP_LEVEL), s = b.ScriptAttr(IAT_EQUIP_LEVEL);
    const uint32_t category = b.Category();
    // Weapons are compared with the level that includes the player's level bonus, other items with
    // the one that doesn't.
    const int level = category == kCategoryWeapon ? b.viewer.weaponLevel : b.viewer.level;
    // An instance whose level differs from its script shows both. With 45 on the item and 50 in
    // the script the line ends in " 45 (50)", in colour 42 if the player reaches 45. Other
    // categories show just the item's own level.
    if (b.item && a != s && (category == 0x28 || category == 0x29 || category == 0x38))
        b.Add(TextString(200019) + Format<kShort>(" %d (%d)", a ? a : s, s), level < a ? 14 : 42);
    else if (a > 0)
        b.Add(TextString(200019) + Format<kShort>(" %d", a), level < a ? 14 : 43);
}

void UseLevelLine(Builder& b) {
    const int kind = b.Kind();
    if (ContentOn(19) && ((kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84))) {
        const int low = b.Attr(kAttrUseLevel), high = b.Attr(kAttrUseMaxLevel);
        const bool outside = b.viewer.level < low || b.viewer.level > high;
        b.Add(TextString(200019) + Format<kShort>(" %d ~ %d", low, high), outside ? 14 : 43);
    } else if (b.ScriptAttr(kAttrUseLevel) > 0 && !IsItemPetKind(kind)) {
        const int need = b.ScriptAttr(kAttrUseLevel);
        b.Add(TextString(200019) + Format<kShort>(" %d", need), b.viewer.level < need ? 14 : 43);
    }
}

void SummonLine(Builder& b) {
    const int kind = b.Kind();
    // A negative option 58 hides the line, while 0 is shown.
    if (kind < 76 || kind > 79 || b.Option(58) < 0) return;
    const int colour = kind == 76 ? 14 : kind == 78 ? 15 : kind == 79 ? 17 : 13;
    b.Add(TextString(1900221) + Format<kShort>("%d", b.Option(58)), colour);
}

void PetLines(Builder& b) {
    const int kind = b.Kind();
    if (!IsItemPetKind(kind)) return;
    const int T = b.Attr(IAT_TIMER_TYPE);
    // Pets on a timer skip the growth, hunger and feed lines; kind 150 keeps growth and hunger
    // even then.
    const bool timed = T != 0 && T != kTimerNone;
    const bool feed = b.options.feedPreview;
    if (kind != 150) {
        int level = b.ScriptAttr(kAttrUseLevel);
        if (level == 1) level = b.Option(41) + 1;
        if (level > 0) b.Add(TextString(5050) + Format<kShort>(" : %d", level), 43);
    }
    // Growth is spread over two options as high and low parts: 1 and 44 give 1 * 256 + 44 = 300.
    const int growth = b.Option(42) * 256 + b.Option(43);
    if (growth >= 0 && (kind == 150 || !timed)) {
        // The preview takes off 100 but never goes below 1: 300 becomes 200, while 100 and less
        // become 1.
        if (feed) b.Add(TextString(5056) + Format<kShort>(" : %d -> %d", growth, growth <= 100 ? 1 : growth - 100), 43);
        else b.Add(TextString(5056) + Format<kShort>(" : %d", growth), 43);
    }
    const int hunger = b.Option(44);
    if (hunger >= 0 && (kind == 150 || !timed)) {
        if (feed) b.Add(TextString(5057) + Format<kShort>(" : %d -> 0", hunger), 43);
        else b.Add(TextString(5057) + Format<kShort>(" : %d", hunger), 43);
    }
    if (ContentOn(179) && !timed) {
        const int F = b.Attr(kAttrPetFeed), U = b.Option(77);
        std::string line = TextString(5099);
        // 0 and 100 are special feed limits shown as words. Any other limit shows what is left: a
        // limit of 10 with 3 used reads "7 / 10", or "7 -> 6" in the preview.
        if (F == 0) line += " " + TextString(5802);
        else if (F == 100) line += " " + TextString(5801);
        else if (feed) line += Format<kShort>(" %d -> %d", F - U, F - U - 1);
        else line += Format<kShort>(" %d / %d", F - U, F);
        b.Add(line, 43);
    }
}

// The proficiency that ends a collect grade; -1 without the crafting tables or for an unknown grade.
int GradeProficiencyMax(int grade) {
    CCraftSystemMgr* craft = CCraftSystemMgr::GetInstance();
    const CCollectGradeTable* grades = craft ? craft->GetCollectGradeTable() : nullptr;
    return grades ? grades->GetProficiencyMax(grade) : -1;
}

// Walks the script's first four attribute slots in their stored order, so the script decides the
// order of the lines. A slot with another code is passed over.
void CraftLines(Builder& b) {
    const int kind = b.Kind();
    if (kind < 135 || kind > 144) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int i = 0; i < 4; ++i) {
        const int code = b.script.attributeTypes[i];
        const int value = b.ScriptAttr(code);
        if (code == 116) {
            const bool mine = value == b.viewer.craftType[0] || value == b.viewer.craftType[1];
            b.Add(TextString(6446) + " : " + CodeText(texts ? texts->GetCodeText6405(value) : nullptr), mine ? 43 : 14);
        } else if (code == 117) {
            // Code 117 has two meanings by kind. From 140 up it is a craft level; below that it is
            // a collect grade, met when the player's proficiency reaches the maximum of that
            // grade. An unknown grade gives -1, which any proficiency from 0 up meets.
            if (kind >= 140)
                b.Add(TextString(6454) + Format<kShort>(" %d", value), b.viewer.craftLevel < value ? 14 : 43);
            else
                b.Add(TextString(6445) + " : " + CodeText(texts ? texts->GetCollectGradeText(value) : nullptr),
                      b.viewer.gatherProficiency < GradeProficiencyMax(value) ? 14 : 43);
        } else if (code >= 159 && code <= 162) {
            // The sign is dropped, since the text gets just the size of the change: -5 is shown as
            // 5.
            b.Add(FillPlaces(TextString(200080), {Number(value < 0 ? -value : value)}), 15);
        }
    }
}

// Shows who may use the item. A race value on the script takes the place of the class list;
// otherwise the class table decides by kind. Item types shown without an instance pass false and
// always get the class list.
void ClassLine(Builder& b, bool withRace) {
    const CItemUsableClassTable& table = CItemUsableClassTable::Instance();
    const int kind = b.Kind();
    // A negative result means that the table doesn't list the kind, so there is no line.
    if (table.HasKind(kind) < 0) return;
    const int race = withRace ? b.ScriptAttr(kAttrRace) : 0;
    if (race) {
        for (const RaceText& r : kRaceTexts)
            if (r.race == race) {
                // 65280 stands for all races and matches even a viewer without a type word.
                // Otherwise the player's word must share the race's bit.
                const bool mine = race == 65280 || (b.viewer.typeWord & uint32_t(race)) != 0;
                b.Add(TextString(200023) + " " + TextString(r.text), mine ? 13 : 14);
                return;
            }
        // A race value without a row still prints the bare label in colour 14, and the class list
        // is not tried.
        b.Add(TextString(200023), 14);
        return;
    }
    const int colour = table.IsUsableBy(kind, b.viewer.typeWord) ? 13 : 14;
    // Usable by every class is written as one text, not as a list of all names.
    if (table.IsUsableByEveryClass(kind)) {
        b.Add(TextString(200023) + " " + TextString(9000009), colour);
        return;
    }
    std::string line = TextString(200023);
    bool first = true;
    for (const ClassText& c : kClassTexts) {
        if (!table.IsUsableBy(kind, c.typeWord)) continue;
        if (!first) line += ",";
        line += " " + TextString(c.text);
        first = false;
    }
    const bool armour = (kind >= 13 && kind <= 17) || (kind >= 228 && kind <= 232);
    const auto* armourScript = dynamic_cast<const CArmorScript*>(&b.script);
    // Adds two further class names to armour whose script enables them. They are appended outside
    // the table loop, so they don't affect the colour, which was settled above.
    if (armour && armourScript && armourScript->trinityEnable)
        line += ",  " + TextString(9000011) + ",  " + TextString(9000012);
    b.Add(line, colour);
}

// The section table holds functions that take just the builder, so this wrapper fixes the second
// argument.
void ClassSection(Builder& b) { ClassLine(b, true); }

void RangeOptionLines(Builder& b) {
    if (b.Category() != 0x2F) return;
    for (int e = 0; e < 2; ++e) {
        // Two entries of three numbers each: kind, lowest and highest value. Entry 1 therefore
        // starts at index 3.
        const int kind = b.script.optionRanges[3 * e], low = b.script.optionRanges[3 * e + 1],
                  high = b.script.optionRanges[3 * e + 2];
        const int text = RangeOptionText(kind);
        if (!text) continue;
        b.Add(Format("%s +%d%%~%d%%", TextString(text).c_str(), low, high), 42);
        // Kind 22 covers two defence texts, matching the second text of its row in kOptionRows.
        if (kind == 22) b.Add(Format("%s +%d%%~%d%%", TextString(200018).c_str(), low, high), 42);
    }
}

void RankLine(Builder& b) {
    const int rank = b.Attr(kAttrRank);
    if (rank <= 0) return;
    b.Add(Format("%s %d (%s)", TextString(1905258).c_str(), rank, GuildDataManager::GetGuildLevelText(rank).c_str()),
          b.viewer.rank < rank ? 14 : 13);
}

// A smaller number is the quicker class, and each bound belongs to the class below it: 1000 gives
// 3037, 1001 gives 3038.
int SpeedClassText(int64_t p) {
    if (p <= 700) return 3036;
    if (p <= 1000) return 3037;
    if (p <= 1400) return 3038;
    if (p <= 2000) return 3039;
    return 3040;
}

void DefenceLines(Builder& b, int bonus) {
    const int64_t R = b.ScriptAttr(kAttrDefence);
    // The class factor is a percentage of the script value, and the reinforcement is added
    // unscaled: 200 at 80 with a bonus of 10 gives 170. The products are 64-bit, so large values
    // don't overflow.
    const int64_t d = R * b.viewer.defenceFactor / 100 + bonus, m = R * b.viewer.magicFactor / 100 + bonus;
    if (d) b.Add(Format("%s : %lld", TextString(3041).c_str(), static_cast<long long>(d)), 13);
    if (m) b.Add(Format("%s : %lld", TextString(3042).c_str(), static_cast<long long>(m)), 13);
}

void CombatLines(Builder& b) {
    int step = 0, base = -1, value = 0;
    // The step is filled in but not used; base says which attribute the reinforcement raises and
    // value by how much. For a type without an item there is no reinforcement.
    const bool reinforced = b.item && GetItemReinforceStep(b.item, step, base, value);
    switch (b.Category()) {
    case 0x28: {
        int damage = b.ScriptAttr(kAttrDamage);
        // Only a reinforcement of the all-attack attribute is added to the damage. One on another
        // attribute is shown by OptionLines.
        if (reinforced && base == kAttrAllAttack) damage += value;
        const double bonus = double(b.viewer.attackSpeedBonus) + b.ScriptAttr(kAttrAttackSpeedRate);
        // Bonus percent shortens the interval: 1200 with a bonus of 20 gives 1200 * 100 / 120 =
        // 1000, which is class text 3037.
        const int64_t p = int64_t(b.ScriptAttr(IAT_ATTACK_SPEED) * 100.0 / (100.0 + bonus));
        if (p == 0) return;
        b.Add(Format("%s : %d   %s : %s", TextString(3025).c_str(), damage, TextString(3026).c_str(),
                     TextString(SpeedClassText(p)).c_str()),
              13);
        break;
    }
    case 0x29:
        // Kind 18 shares this category but shows no defence values.
        if (b.Kind() == 18) break;
        DefenceLines(b, reinforced && base == kAttrAllDefence ? value : 0);
        break;
    case 0x38:
        // Block is scaled by the class's shield factor: 30 at a factor of 50 reads 15%.
        if (b.ScriptAttr(kAttrBlock) > 0)
            b.Add(Format("%s : %d%%", TextString(3035).c_str(), b.ScriptAttr(kAttrBlock) * b.viewer.blockFactor / 100), 13);
        DefenceLines(b, reinforced && base == kAttrAllDefence ? value : 0);
        break;
    case 0x3D:
        if (b.Kind() == 53) {
            // The offset gives attribute 25, a percentage. The next line reads attribute 23 in
            // milliseconds, so 1500 shows as 1.5.
            b.Add(Format("%s +%d%%", TextString(200029).c_str(), b.ScriptAttr(kAttrCoolTime + 2)), 13);
            b.Add(Format("%s : %.1f", TextString(8003).c_str(), b.ScriptAttr(kAttrCoolTime) / 1000.0) + TextString(8012), 13);
        }
        break;
    default: break;
    }
}

// The fixed attribute a socket stone of kind 225 marks; 0 for none.
int FixedAttributeOf(const CItemScript* script) {
    // The cast gives null both for a null script and for a script of another class, so callers
    // need no check of their own.
    auto* stone = dynamic_cast<const CSocketScript*>(script);
    return stone ? stone->FixedAttribute() : 0;
}

// Equipment lists its six attribute slots first; after that come the options of any kind, and last
// a stone's fixed attribute.
void OptionLines(Builder& b) {
    if (IsEquipmentKind(b.Kind())) {
        int step = 0, base = -1, value = 0;
        const bool reinforced = b.item && GetItemReinforceStep(b.item, step, base, value);
        for (int i = 0; i < 6; ++i) {
            const int code = b.script.attributeTypes[i];
            if (code <= 0) continue;
            // The reinforcement is handed over as a bonus for the one attribute it raises, so it
            // is merged into that line instead of getting its own.
            b.items.AddItemAttributeLine(b.item, &b.box, code, reinforced && code == base ? value : 0);
        }
    }
    // Goes by ascending option number and includes the last kind. Zero values are skipped, as they
    // mean that the option is absent.
    for (int kind = 0; kind <= kLastOptionKind; ++kind)
        if (const int v = b.Option(kind)) AddOptionLine(b.box, kind, v, 15);
    if (b.Kind() == 225)
        if (const int attribute = FixedAttributeOf(&b.script)) b.items.AddItemAttributeLine(b.item, &b.box, attribute, 0);
}

void SocketOptionLines(Builder& b) {
    const int S = b.items.GetSocketCount(b.item);
    const SocketRecord* record = b.items.GetSocketInfo(b.item);
    if (!record) {
        // The record isn't there yet, so it is asked for and this box goes without socket lines.
        // Items with no sockets are not asked about.
        if (S > 0) b.items.RequestSocketInfo(b.item, 0);
        return;
    }
    // Limited by both the item's socket count and the size of the record, so neither can run past
    // the entries.
    for (int i = 0; i < S && i < SocketRecord::kEntries; ++i) {
        const SocketRecord::Entry& entry = record->entries[i];
        const CItemScript* socketed = entry.itemType > 0 ? ScriptOf(uint32_t(entry.itemType)) : nullptr;
        if (!socketed) continue;
        // A stone of kind 225 with a fixed attribute shows that attribute whatever the entry's
        // state. Other stones list their default options, and only when the state is not 0.
        const int attribute = socketed->GetAttribute(IAT_ITEM_TYPE) == 225 ? FixedAttributeOf(socketed) : 0;
        if (attribute) b.items.AddScriptAttributeLine(socketed, &b.box, attribute);
        else if (entry.state != 0)
            for (int kind = 0; kind <= kLastOptionKind; ++kind)
                if (const int v = socketed->GetDefaultOption(kind)) AddOptionLine(b.box, kind, v, 46);
    }
}

void DescriptionLine(Builder& b) {
    if (!b.script.explain.empty()) b.Add(b.script.explain, 13, true);
}

int AmountColour(int64_t amount) { return GetAmountColorIndex(uint64_t(amount), 13); }

// The markup on displayed prices. It applies only while trading with an NPC and with content 28
// on; otherwise prices stay as they are.
double PremiumFactor(const NuvorItemManager& items) {
    if (!ContentOn(28) || !items.npcTradeMode) return 1.0;
    CReservedDef* reserved = CReservedDef::GetInstance();
    const float f = reserved ? reserved->GetFloat(5, 8) : -1.0f;
    // A missing table is mapped to -1, so it and a negative entry both fall back to 1.3. A stored
    // 0 is used as given.
    return f < 0.0f ? 1.3 : double(f);
}

void PriceLines(Builder& b) {
    const int grade = b.ScriptAttr(IAT_DESCRIPTION);
    const int N = b.Attr(IAT_CUR_STACK);
    // Prices are per piece and shown for the whole stack. A stack count of 0, as on items that
    // don't stack, counts as one piece.
    auto times = [N](int64_t v) { return N > 0 ? v * N : v; };
    const int currency = b.options.currency;
    // Grades 10, 12 and 20 never show this price. Currencies 1 to 7 are handled by the next block
    // instead.
    if (b.options.showPrice && grade != 10 && grade != 12 && grade != 20 && (currency == 0 || currency > 7)) {
        int64_t amount;
        int text;
        if (b.options.buyMode) {
            amount = times(b.ScriptAttr(kAttrSellPrice));
            text = 1107;
        } else {
            // The stack is multiplied before the markup, and the result is cut to a whole number:
            // 5 pieces at 100 with a factor of 1.3 give 650. The buy-mode price above takes no
            // markup.
            amount = int64_t(double(times(b.ScriptAttr(IAT_PRICE))) * PremiumFactor(b.items));
            text = 3028;
        }
        b.Add(Format("%s : %s", TextString(text).c_str(), WithSeparators(amount).c_str()), AmountColour(amount));
    }
    if (b.options.showPrice && !b.options.buyMode && currency >= 1 && currency <= 7) {
        auto line = [&](int64_t value, int unit) {
            const int64_t amount = int64_t(double(times(value)) * PremiumFactor(b.items));
            b.Add(Format("%s : %s %s", TextString(3028).c_str(), WithSeparators(amount).c_str(), TextString(unit).c_str()),
                  AmountColour(amount));
        };
        // The currency picks both the script attribute holding the price and the unit text.
        // Currency 7 is a price in two parts and prints two lines.
        switch (currency) {
        case 1: line(b.ScriptAttr(IAT_PRICE), 19081); break;
        case 2: line(b.ScriptAttr(186), 70510); break;
        case 3:
        case 4: line(b.ScriptAttr(IAT_PRICE), 70511); break;
        case 5: line(b.ScriptAttr(149), 70512); break;
        case 6: line(b.ScriptAttr(158), 70514); break;
        case 7:
            line(b.ScriptAttr(178), 1100004);
            line(b.ScriptAttr(3), 205);
            break;
        default: break;
        }
    }
    // A negative store price means that none is set. The line is for boxes that show no normal
    // price.
    if (ContentOn(203) && !b.options.showPrice && b.items.storePrice >= 0)
        b.Add(FillPlaces(TextString(1500270), {WithSeparators(b.items.storePrice)}), AmountColour(b.items.storePrice));
    const int kind = b.Kind();
    // Cool time in milliseconds. A skill's own cool-down may replace it below; a skill record that
    // isn't found gives -1 and leaves it alone.
    int C = b.ScriptAttr(kAttrCoolTime);
    if (ContentOn(109) && kind == 112) {
        const int skill = b.Attr(kAttrSkill);
        const int level = b.ScriptAttr(kAttrSkill);
        if (skill > 0 && level < 8)
            if (const int cool = SkillCooldownAt(skill, level <= 1 ? 0 : level - 1); cool >= 0) C = cool;
    }
    // Kind 81 is shown in minutes and everything else in seconds: 600000 reads 10 for kind 81 and
    // 600 for another kind. Pets without a cool time of their own show 60 seconds.
    if (kind == 81) b.Add(TextString(8011) + Format<kShort>(" : %d ", C / 60000) + TextString(5036), 13);
    else if (C >= 1) b.Add(TextString(8011) + Format<kShort>(" : %d ", C / 1000) + TextString(8012), 13);
    else if (IsItemPetKind(kind)) b.Add(TextString(8011) + Format<kShort>(" : %d ", 60) + TextString(8012), 13);
    if (b.options.showSecondPrice)
        b.Add(Format("%s : %s", TextString(8014).c_str(), WithSeparators(b.ScriptAttr(kAttrSellPrice + 1)).c_str()), 13);
    if (ContentOn(59) && kind == 1) b.Add(Format("(%s)", TextString(1900112).c_str()), 13);
}

void SetLines(Builder& b) {
    if (!b.item) return;
    // A set id of 0 means that the item belongs to no set.
    if (const int set = b.item->GetSetId()) {
        b.items.ShowSetItemInfo(b.item, set, b.options.timeMode);
        b.items.ShowSetItemOptionInfo(b.item, set);
    }
}

// The sections after the box is opened and the script found, in their order.
constexpr Section kSections[] = {
    DebugLines,     NameLine,       SpiritLines,     GatherToolLines,  ProductGradeLine, ProductCodeLine,
    ToolUseLine,    SocketCountLine, TimeLines,      TradeLine,        KindWeightLine,   RangeLine,
    StatLines,      EquipLevelLine, UseLevelLine,    SummonLine,       PetLines,         CraftLines,
    ClassSection,   RangeOptionLines, RankLine,      CombatLines,      OptionLines,      SocketOptionLines,
    DescriptionLine, PriceLines,
};

// The box opened at the cursor takes the lines after its own (an open box keeps what it shows).
bool InfoBoxStands() { return screens::WindowExists(screens::kInfoBoxWindow); }

}  // namespace iteminfo

using namespace iteminfo;

// Fills one text box by running the sections in table order, then hands it over. The flags go to
// the sections unchanged through the builder's options.
void NuvorItemManager::ShowItemInfo(const NuvorItem* item, bool buyMode, bool showPrice, bool showSecondPrice,
                                    bool feedPreview, int timeMode, int currency) {
    if (!item) return;
    // Recorded before the checks that follow, so it is updated even when no box is shown.
    m_infoItemType = int(item->GetId().type);
    if (!g_pPlayerEntity) return;
    if (!InfoBoxStands()) return;
    screens::InfoText box;
    const SocketRecord* sockets = GetSocketInfo(item);
    // The box gets its own copy of the socket record, so it doesn't depend on the manager keeping
    // the original unchanged while the box is open.
    box.item = screens::InfoText::Item{item->GetId(), sockets ? std::make_shared<const SocketRecord>(*sockets) : nullptr};
    const CItemScript* script = m_scripts ? m_scripts->Find(int(item->GetId().type)) : nullptr;
    // A type without a script still shows a box, with no text lines, and files a report carrying
    // the type in hexadecimal.
    if (!script) {
        screens::ShowInfoText(box);
        const std::string body = Format("Undefined item Type : %x\n", item->GetId().type);
        SendBugReport(33, "Undefined item Type", body.c_str());
        return;
    }
    const Viewer viewer = ViewerOf(*this);
    Builder b{*this, box, item, *script, viewer, {buyMode, showPrice, showSecondPrice, feedPreview, timeMode, currency}};
    for (Section section : kSections) section(b);
    // The set boxes stand beside the filled box.
    screens::ShowInfoText(box);
    SetLines(b);
}

size_t NuvorItemManager::ItemInfoSectionCount() { return sizeof kSections / sizeof kSections[0] + 3; }

void NuvorItemManager::ShowItemTypeInfo(uint32_t type, bool full, uint32_t materialType1, uint32_t materialType2,
                                        const NuvorItem* item1, const NuvorItem* item2, uint32_t resultType,
                                        int64_t startTime) {
    const CItemScript* script = m_scripts ? m_scripts->Find(int(type)) : nullptr;
    // Unlike the description of an instance, an unknown type is dropped silently: no box and no
    // report.
    if (!script) return;
    if (!InfoBoxStands()) return;
    screens::InfoText box;
    if (full) AddTypeSections(box, *script, materialType1, materialType2, item1, item2, resultType, startTime);
    else box.Add(script->displayName, 13, false);
    screens::ShowInfoText(box);
}

// Only fills the box; the caller shows it. It calls some of the same sections as ShowItemInfo,
// with a null item so that they read the script.
void NuvorItemManager::AddTypeSections(screens::InfoText& box, const CItemScript& script, uint32_t materialType1,
                                       uint32_t materialType2, const NuvorItem* item1, const NuvorItem* item2,
                                       uint32_t resultType, int64_t startTime) {
    const Viewer viewer = ViewerOf(*this);
    Builder b{*this, box, nullptr, script, viewer, {}};
    box.Add(script.displayName, 13, false);
    KindWeightLine(b);
    RangeLine(b);
    // Without an experience record the description ends after the name, weight and range, because
    // the level comparisons below would have no proper base.
    if (!viewer.expRecord) return;
    const int equip = script.GetAttribute(IAT_EQUIP_LEVEL);
    // A level that is met is drawn in the normal colour 13 here, not in 43 as for an item
    // instance.
    if (equip > 0) box.Add(TextString(200019) + Format<kShort>(" %d", equip), viewer.level < equip ? 14 : 13, false);
    UseLevelLine(b);
    ClassLine(b, false);
    const int kind = b.Kind();
    if ((kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235)) {
        const double bonus = double(script.GetAttribute(kAttrAttackSpeedRate));
        // The formula of CombatLines with the script's own speed rate alone; the viewer's bonus is
        // left out.
        const int64_t p = int64_t(script.GetAttribute(IAT_ATTACK_SPEED) * 100.0 / (100.0 + bonus));
        box.Add(Format("%s : %d   %s : %s", TextString(3025).c_str(), script.GetAttribute(kAttrDamage),
                             TextString(3026).c_str(), TextString(SpeedClassText(p)).c_str()),
                      13, false);
    } else if ((kind >= 13 && kind <= 18) || (kind >= 228 && kind <= 232) || kind == 253) {
        if ((kind == 18 || kind == 253) && script.GetAttribute(kAttrBlock) > 0)
            box.Add(Format("%s : %d%%", TextString(3035).c_str(), script.GetAttribute(kAttrBlock) * viewer.blockFactor / 100),
                          13, false);
        // A bare type has no reinforcement, so the bonus is 0.
        DefenceLines(b, 0);
    }
    std::string materials;
    if (const CItemScript* m1 = ScriptOf(materialType1)) materials = Format("%s : ", TextString(3045).c_str()) + m1->displayName;
    if (const CItemScript* m2 = ScriptOf(materialType2)) materials += ", " + m2->displayName;
    // These two result types add a fixed text, but only when no first item is given.
    if (!item1 && resultType == 0xB0010) materials += ", " + TextString(3420);
    if (!item1 && resultType == 0xB0021) materials += ", " + TextString(3047);
    if (!materials.empty()) box.Add(materials, 13, false);
    std::string names;
    if (item1) names += item1->GetName();
    if (item2) names += item2->GetName();
    if (!names.empty()) box.Add(names, 13, false);
    const auto* timed = dynamic_cast<const CSocketScript*>(&script);
    if (((kind >= 171 && kind <= 182) || kind == 225) && startTime) {
        struct tm parts {};
        // Only a socket script brings a duration to add. For another script the date shown is the
        // start itself.
        LocalParts(startTime + (timed ? timed->socketDuration : 0), parts);
        box.Add(FillPlaces(TextString(1500266), {Number(parts.tm_year + 1900), Number(parts.tm_mon + 1),
                                                 Number(parts.tm_mday), Number(parts.tm_hour), Number(parts.tm_min)}),
                      46, false);
    }
    // Attribute slots are listed for graded products only; other equipment types go straight to
    // the options.
    if (script.GetAttribute(IAT_PRODUCT_GRADE) && IsEquipmentKind(kind))
        for (int i = 0; i < 6; ++i)
            if (script.attributeTypes[i] > 0) AddScriptAttributeLine(&script, &box, script.attributeTypes[i]);
    for (int option = 0; option <= kLastOptionKind; ++option)
        if (const int v = script.GetDefaultOption(option)) AddOptionLine(box, option, v, 15);
    if (!script.explain.empty()) box.Add(script.explain, 13, true);
    if (kind == 225)
        if (const int attribute = FixedAttributeOf(&script)) AddScriptAttributeLine(&script, &box, attribute);
}

// Shows the first socketed stone whose costume option type equals the key. A key of 0 is refused
// at once, so stones without such an option can't match.
void NuvorItemManager::ShowCostumeSocketInfo(const SocketRecord* record, int key) {
    if (!record || key == 0 || !g_pExpTable || !g_pPlayerEntity) return;
    const CharacterStatusRecord* status = g_pPlayerEntity->status.get();
    // Checked up front because AddTypeSections would otherwise stop after its first few lines.
    if (!g_pExpTable->GetLevelInfo(status ? status->level : 0)) return;
    for (const SocketRecord::Entry& entry : record->entries) {
        const auto* stone = dynamic_cast<const CSocketScript*>(ScriptOf(uint32_t(entry.itemType)));
        // Empty entries and stones of another option type are skipped. The null check comes first,
        // as the cast fails for scripts that aren't socket scripts.
        if (!stone || entry.itemType <= 0 || stone->costumeOptionType != key) continue;
        if (!InfoBoxStands()) return;
        screens::InfoText box;
        box.Add("    ", 13, false);
        // No materials, items or start time are passed, so the box holds just what the stone's
        // script says.
        AddTypeSections(box, *stone, 0, 0, nullptr, nullptr, 0, 0);
        screens::ShowInfoText(box);
        return;
    }
}

// Shows the name and one time line. A timer of 0 or kTimerNone leaves the name alone.
void NuvorItemManager::ShowItemTimeBox(const NuvorItem* item) {
    if (!item) return;
    if (!InfoBoxStands()) return;
    screens::InfoText box;
    box.Add(item->GetName(), 13, false);
    const int64_t T = item->GetAttribute(IAT_TIMER_TYPE);
    if (T > kTimerNone) {
        // Remaining time against the current clock. 93784 seconds read 1 day, 2 hours, 3 minutes,
        // 4 seconds; there are no months or years here, so the days can grow large.
        const int64_t S = int64_t(item->expireTime) - int64_t(GetPerformanceTime());
        // At or past the end a plain 0 is shown, so negative parts never appear.
        if (S > 0)
            box.Add(Format("%s : %lld %s %lld %s %lld %s %lld %s", TextString(600027).c_str(),
                                  static_cast<long long>(S / 86400), TextString(517).c_str(),
                                  static_cast<long long>((S % 86400) / 3600), TextString(600025).c_str(),
                                  static_cast<long long>((S % 3600) / 60), TextString(5036).c_str(),
                                  static_cast<long long>(S % 60), TextString(8012).c_str()),
                           13, false);
        else
            box.Add(Format("%s : 0 ", TextString(600027).c_str()), 13, false);
    } else if (T != 0 && T < kTimerNone) {
        const int64_t start = Pair(item, kOptionStartTimeLow, kOptionStartTimeHigh);
        struct tm parts {};
        // The end is the stored start plus the timer's minutes turned into seconds, the same sum
        // that TimeLines uses.
        LocalParts(start + (T % kTimerNone) * 60, parts);
        box.Add(Format("%s : %d %s %d %s %d %s %d %s %d %s %s ", TextString(600028).c_str(), parts.tm_year + 1900,
                              TextString(500011).c_str(), parts.tm_mon + 1, TextString(500012).c_str(), parts.tm_mday,
                              TextString(517).c_str(), parts.tm_hour, TextString(600025).c_str(), parts.tm_min,
                              TextString(5036).c_str(), TextString(600029).c_str()),
                       13, false);
    }
    screens::ShowInfoText(box);
}

void NuvorItemManager::ShowSocketHint() {
    if (!InfoBoxStands()) return;
    screens::InfoText box;
    box.Add(TextString(6613), 13, true);
    screens::ShowInfoText(box);
}

std::string NuvorItemManager::GetGradeName(int grade) { return GradeName(grade); }

int LinkGradeColourIndex(int grade) {
    // Grades without a case get 13, the normal text colour. That includes 21, which GradeColour
    // handles before it calls this.
    switch (grade) {
        case 1: return 16;
        case 3: return 18;
        case 4: return 17;
        case 5: return 15;
        case 9:
        case 12: return 19;
        case 10: return 22;
        case 11: return 34;
        case 18: return 36;
        default: return 13;
    }
}

int GetAmountColorIndex(uint64_t amount, int defaultIndex) {
    // With the colour content off, the caller's default is returned and the amount is not looked
    // at.
    if (!contents::ContentOn(kMoneyColoursContent)) return defaultIndex;
    int digits = 1;
    // Counts decimal digits starting from 1, so an amount of 0 has one digit.
    for (uint64_t v = amount; v >= 10; v /= 10) ++digits;
    // Up to 9999 the colour is 13, whatever default was passed.
    if (digits <= 4) return 13;
    static const int kByDigits[4] = {17, 19, 34, 15};
    // The four colours repeat with every four digits: five digits give 17, six 19, seven 34, eight
    // 15, and nine give 17 again. 1234567 has seven digits, so (7 - 1) % 4 = 2 picks 34.
    return kByDigits[(digits - 1) % 4];
}
