/*
 * Works out a character's derived stats from its type word, level and base attributes, and finds
 * the aura effect of a type word. SetBaseStats stores the inputs in the inherited map first and
 * then computes the derived ids in turn, reading earlier ones back through GetStat, so its order
 * of calls matters. The race is bits 8 to 15 of the type word; the helpers below turn it into
 * weights, and a value that is not exactly one known race bit weighs 0.
 */
#include "EntityObject/CharacterStatSheet.h"

#include <algorithm>

namespace {

// k(L) and c(L): the level's weight in the attack values and in the secondary values.
int LevelFactor(int level) { return level <= 50 ? 2 : level <= 70 ? 3 : 4; }
// The term jumps at the level bounds: level 50 gives 50, level 51 gives 102 and level 71 gives
// 213.
int LevelTerm(int level) { return level <= 50 ? level : level <= 70 ? 2 * level : 3 * level; }

// The sum of the first min(L / 5 + 1, 27) steps of a table.
int StepSum(int level, int (*step)(int)) {
    // Level 50 takes 11 steps, so LifeStep adds up to 10 x (0 + 1 + .. + 10) = 550. The cap is
    // reached at level 130; a level of -5 or lower takes no step and gives 0.
    const int n = std::min(level / 5 + 1, CharacterStatSheet::kStepCount);
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += step(i);
    return sum;
}

bool IsSingleRace(uint32_t race) {
    switch (race) {
    case 0x0100: case 0x0200: case 0x0400: case 0x0800: case 0x1000: case 0x2000: case 0x4000: case 0x8000:
        return true;
    default:
        return false;
    }
}

int LifeRaceWeight(uint32_t race) {
    switch (race) {
    case 0x0100: return 9;
    case 0x0200: case 0x2000: return 5;
    case 0x0400: case 0x0800: case 0x8000: return 7;
    case 0x1000: return 8;
    case 0x4000: return 6;
    default: return 0;
    }
}

int ManaRaceWeight(uint32_t race) {
    switch (race) {
    case 0x0100: case 0x0400: case 0x1000: return 5;
    case 0x0200: case 0x2000: return 9;
    case 0x0800: case 0x8000: return 7;
    case 0x4000: return 8;
    default: return 0;
    }
}

struct ClassEffect {
    uint32_t typeWord;
    uint16_t effect;
};

const ClassEffect kClassEffects[] = {
    {0x30106, 196},   {0x30182, 196},   {0x30107, 211},   {0x30183, 211},   {0x3020E, 334},   {0x3028A, 334},
    {0x3020F, 349},   {0x3028B, 349},   {0x30416, 580},   {0x30492, 580},   {0x30417, 595},   {0x30493, 595},
    {0x3081E, 1107},  {0x3089A, 1107},  {0x3081F, 1122},  {0x3089B, 1122},  {0x31026, 2100},  {0x310A2, 2100},
    {0x31027, 2115},  {0x310A3, 2115},  {0x3202E, 4159},  {0x320AA, 4159},  {0x3202F, 4174},  {0x320AB, 4174},
    {0x34036, 8236},  {0x34037, 8251},  {0x3803E, 16440}, {0x380BA, 16440}, {0x3803F, 16455}, {0x380BB, 16455},
};

}  // namespace

int CharacterStatSheet::LifeStep(int index) { return index >= 0 && index < kStepCount ? 10 * index : 0; }
int CharacterStatSheet::ManaStep(int index) { return index >= 0 && index < kStepCount ? 5 * index : 0; }

void CharacterStatSheet::SetBaseStats(uint32_t typeWord, int16_t level, int16_t base0, int16_t base3, int16_t base1,
                                      int16_t base2, int16_t base4, int16_t base5, int16_t value18, int16_t value19) {
    m_typeWord = typeWord;
    Set(kLevelId, level);
    Set(0, base0);
    Set(3, base3);
    Set(1, base1);
    Set(2, base2);
    Set(4, base4);
    Set(5, base5);
    Set(18, value18);
    Set(19, value19);
    const int L = level;
    const uint32_t race = typeWord & 0xFF00;
    auto S = [this](int id) { return GetStat(id); };
    Set(6, 3 * S(0) + LevelFactor(L) * L);
    Set(7, 3 * S(3) + LevelFactor(L) * L);
    Set(8, 3 * S(2) + LevelFactor(L) * L);
    Set(9, S(0) + 2 * S(1) + LevelTerm(L));
    Set(10, S(2) + 2 * S(4) + LevelTerm(L));
    Set(11, S(3) + L / 2);
    // Multiplying before dividing keeps the added fifth in whole numbers: a base value of 13 gives
    // 1560 / 100 = 15, then half the level is added.
    Set(12, IsSingleRace(race) ? S(5) * 120 / 100 + L / 2 : 0);
    const int lifeWeight = LifeRaceWeight(race);
    // Race 0x0100 at level 50 with 20 in id 1 gives 400 + 450 + 550 = 1400. An unknown race still
    // gets the step sum.
    Set(13, (lifeWeight ? 20 * S(1) + lifeWeight * L : 0) + StepSum(L, LifeStep));
    // Reads id 13 back, so it must follow the line that sets it: 1400 with 20 in id 1 gives 1360 /
    // 15 + 3 = 93. Id 16 depends on id 15 in the same way.
    Set(14, (S(13) - 2 * S(1)) / 15 + 3);
    const int manaWeight = ManaRaceWeight(race);
    Set(15, (manaWeight ? 10 * S(4) + manaWeight * L : 0) + StepSum(L, ManaStep));
    Set(16, (S(15) - 2 * S(4)) / 15 + 3);
    Set(17, (S(4) + S(2)) / 15);
}

int32_t CharacterStatSheet::GetStat(int id) const {
    int value = 0;
    // Find's result is not looked at; the preset 0 is returned when Find writes nothing.
    Find(id, &value);
    return value;
}

// The whole type word must match, not just its race bits: 0x30106 gives 196, while 0x30100 gives
// 0.
uint16_t GetClassEffectId(uint32_t typeWord) {
    for (const ClassEffect& entry : kClassEffects)
        if (entry.typeWord == typeWord) return entry.effect;
    return 0;
}
