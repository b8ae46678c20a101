// The explain texts of skills, guild skills and affects: written line by line for the info box
// (window 87), shown afresh at the cursor. Colour 13 is the normal colour, 14 an unmet requirement, 20 a guild
// skill the guild does not have.
#include "Skill/SkillSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "Guild/GuildDataManager.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"
#include "tables/TextIds.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kNormal = 13, kUnmet = 14, kGuildLacks = 20;
// Required levels from here on are shown on a second scale that starts at 1: 116 is shown as 1,
// 120 as 5.
constexpr int kSecondLevelFrom = 116;

using texts::Text;

// A fixed text field of the tables, up to its terminator or its size.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Declared apart from its definition to carry the attribute, which lets GCC and Clang check the
// arguments against the format at each call.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

using Lines = std::vector<screens::InfoLine>;

// The lines written by fill, shown in the box opened afresh at the cursor.
template <class Fill>
void ShowExplain(Fill fill) {
    screens::InfoText text;
    text.closeFirst = true;
    // fill runs at once, before this returns, which is why the callers' lambdas may capture their
    // locals by reference. The callers look up the skill first and return for an unknown kind, so
    // in that case ShowInfoText is not reached.
    fill(text.lines);
    screens::ShowInfoText(text);
}

// Drops empty lines, so the builders below can return an empty string when they have nothing to
// show.
void Add(Lines& box, const std::string& line, int colour = kNormal) {
    if (!line.empty()) box.push_back({line, colour, true});
}

// "%s:%d %s" of text 8006, seconds and text 8012; then the range.
std::string DurationAndRange(const SkillData& data, const SkillLevelData& level, const char* rangeFormat) {
    std::string line;
    // The time is in milliseconds and the test uses whole seconds, so 900 shows nothing and 2500
    // shows 2.
    if (level.DurationTime / 1000 != 0) line = Format("%s:%d %s", Text(8006), level.DurationTime / 1000, Text(texts::kSeconds));
    if (data.Range > 0) {
        // The skill form carries its own three blanks; the guild form puts them after a text only.
        if (!line.empty() && rangeFormat[0] != ' ') line += "   ";
        // Hundredths of a metre become whole metres, rounded down: 250 is shown as 2m.
        line += Format(rangeFormat, Text(8008), data.Range / 100);
    }
    return line;
}

std::string CastAndCooldown(const SkillLevelData& level) {
    std::string line;
    // Summed before the division, so 600 and 700 show 1 second where each alone would show none.
    const int cast = (int(level.CastingTime) + int(level.SkillAniTime)) / 1000;
    if (cast != 0) line = Format("%s:%d %s", Text(8003), cast, Text(texts::kSeconds));
    if (level.CoolingTime / 1000 != 0) {
        if (!line.empty()) line += "   ";
        line += Format("%s:%d %s", Text(8004), level.CoolingTime / 1000, Text(texts::kSeconds));
    }
    return line;
}

// The level record of a guild skill, level 0 where the level has none.
const SkillLevelData* GuildLevelRecord(uint16_t kind, int level) {
    // A negative level, one past the last and one whose LearnLevel is below 1 all fall back to
    // level 0. That record is returned unchecked, so the result is null only when the kind itself
    // is unknown.
    const SkillLevelData* record = level >= 0 ? FindSkillLevelData(kind, unsigned(level)) : nullptr;
    if (!record || record->LearnLevel < 1) record = FindSkillLevelData(kind, 0);
    return record;
}

std::string Title(uint16_t kind, const SkillData& data, int shownLevel) {
    if (IsGuildKind(kind)) return Format("%s", data.name);
    return Format("Lv%d %s", shownLevel, data.name);
}

using contents::ContentOn;

}  // namespace

// The level comes from the entry passed in and the bonus from the player's own learned entry, so a
// null entry counts as level 0 and an unlearned skill gets no bonus. Levels count from 0 and are
// shown from 1: level 2 with bonus 1 is read at index 3 and titled 4.
void CSkillSlotManager::ShowSkillExplain(uint16_t kind, const SkillSlotEntry* entry) {
    const SkillData* data = FindSkillData(kind);
    if (!data) return;
    ShowExplain([&](Lines& box) {
        const int level = entry ? entry->level : 0;
        const SkillSlotEntry* learned = GetSkill(kind);
        const int bonus = learned ? learned->bonusLevel : 0;
        const SkillLevelData* record = level + bonus < kSkillLevelCount ? FindSkillLevelData(kind, unsigned(level + bonus)) : nullptr;
        if (IsGuildKind(kind))
            Add(box, Format("%s", data->name));
        else
            Add(box, Format("%s   %d%s", data->name, level + bonus + 1, Text(6301)));
        // Level plus bonus can pass the last index, as 5 and 2 do; the box then holds the title
        // alone.
        if (!record) return;
        const uint8_t type = data->Type;
        // Other types get a blank line here, pushed directly with its last flag false where Add
        // would set true.
        if (type == 3 || type == 5 || type == 144)
            Add(box, Format("%s:%d", Text(8001), int(record->ManaPerSec)));
        else
            box.push_back({" ", kNormal, false});
        if (record->CastingMana != 0) Add(box, Format("%s:%d", Text(8007), int(record->CastingMana)));
        Add(box, DurationAndRange(*data, *record, "   %s:%dm"));
        Add(box, CastAndCooldown(*record));
        Add(box, Field(record->Description, sizeof record->Description));
        // The preview of the next level ends with the fifth one: a learned skill at level 3 still
        // gets it, one at level 4 does not. An unlearned skill previews index 0, its first level.
        if (level < 4) {
            const int next = learned ? level + 1 : 0;
            const int nextIndex = next + bonus;
            const SkillLevelData* nextRecord =
                nextIndex < kSkillLevelCount ? FindSkillLevelData(kind, unsigned(nextIndex)) : nullptr;
            CPlayer* player = g_pPlayerEntity;
            const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
            if (nextRecord && nextRecord->LearnLevel > 0) {
                const int need = nextRecord->LearnLevel;
                const bool second = need >= kSecondLevelFrom;
                const int have = status ? (second ? status->conquerorLevel : status->level) : 0;
                const int shown = second ? need - (kSecondLevelFrom - 1) : need;
                Add(box, Format("%s : %d", Text(second ? 8212 : 8013), shown),
                    have < need ? kUnmet : kNormal);
                Add(box, Format("%s : %s", Text(8010), Field(nextRecord->Description, sizeof nextRecord->Description).c_str()));
            }
        }
        if (ContentOn(134) && entry && entry->bonusLevel == 2) {
            // extraWord is read as seconds since the epoch and shown in local time; tm_year counts
            // from 1900 and tm_mon from 0, hence the additions below.
            const time_t when = time_t(entry->extraWord);
            struct tm local {};
            if (localtime_r(&when, &local))
                Add(box, Format("%s %ld%s %ld%s%ld%s%ld%s%ld%s %s", Text(623), long(local.tm_year + 1900), Text(111000),
                                 long(local.tm_mon + 1), Text(111001), long(local.tm_mday), Text(111002), long(local.tm_hour),
                                 Text(111003), long(local.tm_min), Text(111004), Text(600029)));
        }
    });
}

// The skill's value is read from one of two places: the guild master's own learned entry, or the
// guild data for everyone else. A value of 0, which also stands when neither has the skill, turns
// the lines to the lacking colour and selects the buying price instead of the costs of use.
void CSkillSlotManager::ShowGuildSkillExplain(uint16_t kind) {
    const SkillData* data = IsGuildKind(kind) ? FindSkillData(kind) : nullptr;
    if (!data) return;
    ShowExplain([&](Lines& box) {
        CPlayer* player = g_pPlayerEntity;
        const bool master = player && player->IsGuildMaster();
        int value = 0;
        if (master) {
            if (const SkillSlotEntry* learned = GetSkill(kind)) value = learned->guildValue;
        } else if (g_pGuildDataMgr) {
            const auto& skills = g_pGuildDataMgr->GetGuildSkills();
            const auto it = skills.find(kind);
            value = it != skills.end() ? it->second : 0;
        }
        const int base = value == 0 ? kGuildLacks : kNormal;
        const SkillLevelData* record = GuildLevelRecord(kind, GetLevelIndexForGuildLevel(player ? player->guildLevel : 0));
        Add(box, data->name, base);
        const CGuildSkillInfoTable* table = CGuildSkillInfoTable::GetInstance();
        if (const CGuildSkillInfo* info = table ? table->Find(kind) : nullptr) {
            if (value != 0) {
                if (info->Rank > 0) Add(box, Format("%s:%d", Text(3048), info->Rank), base);
                if (info->Point > 0) Add(box, Format("%s:%d", Text(1905178), info->Point), base);
                if (info->Scroll > 0) Add(box, Format("%s:%d %s", Text(1905179), info->Scroll, Text(1100003)), base);
                if (info->CastingCost > 0)
                    Add(box, Format("%s:%s %s", Text(1905187), CNetCommandManager::FormatThousands(info->CastingCost).c_str(),
                                     Text(texts::kMoneyUnit)),
                        base);
            } else if (info->BuyingPrice > 0) {
                int colour = base;
                // Only the master's price is coloured by money: enough gives the normal colour,
                // too little or no status record the unmet one. player cannot be null here because
                // master requires it.
                if (master) {
                    const CharacterStatusRecord* status = player->GetStatus();
                    colour = status && status->money >= info->BuyingPrice ? kNormal : kUnmet;
                }
                Add(box, Format("%s:%s %s", Text(1905177), CNetCommandManager::FormatThousands(info->BuyingPrice).c_str(),
                                 Text(texts::kMoneyUnit)),
                    colour);
            }
        }
        // Tested this late because the name and the cost lines above do not need the level record.
        if (!record) return;
        Add(box, DurationAndRange(*data, *record, "%s:%dm"), base);
        Add(box, CastAndCooldown(*record), base);
        Add(box, Field(record->Description, sizeof record->Description), base);
    });
}

void CSkillSlotManager::ShowAffectExplain(const AffectSkillRecord& record) {
    const uint16_t kind = record.Kind();
    const SkillData* data = FindSkillData(kind);
    if (!data) return;
    ShowExplain([&](Lines& box) {
        Add(box, Title(kind, *data, record.Level() + 1));
        // Types 144 and 128 get no remaining time. For the others it is start plus length minus
        // now: 10000 + 5000 - 12000 leaves 3000, shown as 3.
        if (record.Type() != 144 && record.Type() != 128) {
            const uint32_t left = (record.Time() + record.Duration() - SkillTickNow()) / 1000;
            Add(box, Format("%s : %u %s", Text(8009), left, Text(texts::kSeconds)));
        }
        // Guild kinds can fall back to level 0; another skill with a level of 7 or more shows no
        // description.
        const SkillLevelData* level =
            IsGuildKind(kind) ? GuildLevelRecord(kind, record.Level()) : FindSkillLevelData(kind, record.Level());
        if (level) Add(box, Field(level->AffectDescription, sizeof level->AffectDescription));
    });
}

void CSkillSlotManager::ShowSkillLevelExplain(uint16_t kind, int level) {
    const SkillData* data = FindSkillData(kind);
    if (!data) return;
    ShowExplain([&](Lines& box) {
        // Changes the captured parameter, so it must come before the title and the lookup, which
        // both use the raised level: 2 with a running bonus of 1 shows Lv4 and reads index 3.
        if (const SkillSlotEntry* running = FindActiveSkill(kind)) level += running->bonusLevel;
        Add(box, Title(kind, *data, level + 1));
        const SkillLevelData* record = IsGuildKind(kind) ? GuildLevelRecord(kind, level)
                                       : level >= 0 ? FindSkillLevelData(kind, unsigned(level))
                                                    : nullptr;
        if (record) Add(box, Field(record->AffectDescription, sizeof record->AffectDescription));
    });
}
