// A player's level, conqueror level and experience within the level.
#include "EntityManager/EntityAppearRecord.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "effectengine/CommandEffects.h"
#include "tables/ConquerorLevelTable.h"
#include "tables/ExpTable.h"
#include "tables/TextMgr.h"

#include <string>

namespace {

constexpr int kLevelCap = 115;
constexpr int kNoticeChatType = 6;

// One conqueror notice: the game text with value as its {0}, on the notice line of the chat.
void PrintConquerorNotice(int textNumber, long long value) {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    char line[512];
    if (texts->FormatText(textNumber, line, sizeof line, "%d", int(value))) screens::PostLine(line, kNoticeChatType);
}

}  // namespace

// Expects a level that has not been split yet: 120 becomes level 115 with conqueror level 5. A
// second call on the same record would find 115 and reset the conqueror level to 0.
int CPlayer::SplitOverLevel() {
    CharacterStatusRecord* s = GetStatus();
    if (!s) return 0;
    if (s->level > kLevelCap) {
        s->conquerorLevel = int16_t(s->level - kLevelCap);
        s->level = int16_t(kLevelCap);
    } else {
        s->conquerorLevel = 0;
    }
    return s->conquerorLevel;
}

// The raw level is written first and split last, so the conqueror level is always worked out
// afresh from the record.
void CPlayer::ApplyCharacterInfo(const EntityAppearRecord& record) {
    if (CharacterStatusRecord* s = GetStatus()) s->level = record.level;
    SetMaxLife(record.maxLife);
    SetLife(record.life);
    SetMaxMana(record.maxMana);
    SetMana(record.mana);
    SplitOverLevel();
}

void CPlayer::SetConquerorLevel(int level) {
    CharacterStatusRecord* s = GetStatus();
    // Conqueror levels exist only on top of the cap, so a player at any other level is left
    // unchanged.
    if (!s || s->level != kLevelCap) return;
    s->conquerorLevel = int16_t(level);
    StartEffectOn(this, FindCatalogEffect(0, 112));
    // The effect plays on whichever player levelled; the chat notices are for the local player
    // alone.
    if (!IsLocalPlayer() || !g_pConquerorLevelTable) return;
    const TableRecord* record = g_pConquerorLevelTable->Find(level);
    if (!record) return;
    PrintConquerorNotice(1952004, record->Int("ConquerorLevel"));
    for (int pair = 0; pair < 3; ++pair) {
        const std::string n = std::to_string(pair);
        // The columns are numbered from 0, AttributeType0 to AttributeType2, each with its
        // AttributeValue; only type 99 is announced.
        if (record->Int("AttributeType" + n) == 99) PrintConquerorNotice(1952005, record->Int("AttributeValue" + n));
    }
    // Integer division drops the rest: 25000 is shown as 2.
    PrintConquerorNotice(1952006, record->Int("SkillResist") / 10000);
    if (const TableRecord* next = g_pConquerorLevelTable->Find(level + 1))
        PrintConquerorNotice(1952007, next->Int("Experience"));
}

// Reads level and conquerorLevel from the status, so both must be up to date before this call.
void CPlayer::SetExperience(uint32_t low, uint32_t high) {
    CharacterStatusRecord* s = GetStatus();
    if (!s) return;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    s->experience = int64_t((uint64_t(high) << 32) | low);
    // Cleared first, so that every early return below leaves zeros and not figures from the
    // previous level.
    s->experienceSpan = 0;
    s->experienceWithin = 0;
    s->experiencePercent = 0.0f;
    if (!g_pExpTable) return;
    // The table is indexed by the total level: 115 with conqueror level 5 looks up 120 and 119.
    const int level = s->level + s->conquerorLevel;
    const CExpLevelInfo* previous = g_pExpTable->FindLevel(level - 1);
    // With an aura grade only the experience within the level is filled in; span and percentage
    // stay 0.
    if (auraGrade != 0) {
        if (previous) s->experienceWithin = s->experience - previous->playerExp;
        return;
    }
    const CExpLevelInfo* current = g_pExpTable->FindLevel(level);
    if (!current || !previous) return;
    const int64_t base = level == 1 ? 0 : previous->playerExp;
    // With 1000 for the previous level, 3000 for this one and 1500 held, the span is 2000, the
    // part within it 500 and the percentage 25.
    s->experienceSpan = current->playerExp - base;
    s->experienceWithin = s->experience - base;
    // A table whose levels do not rise leaves the percentage at 0 rather than dividing by it.
    if (s->experienceSpan > 0)
        s->experiencePercent = float(double(s->experienceWithin) / double(s->experienceSpan) * 100.0);
}
