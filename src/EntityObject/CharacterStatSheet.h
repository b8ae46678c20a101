#pragma once
// The player-class arithmetic the client does itself: the stat sheet of the character window's
// status page (six base attributes, twelve values derived from them by race and level) and the
// class effect whose activity a player shows with its aura mark.
#include "tables/LockedIndexMap.h"

#include <cstdint>

class CharacterStatSheet : public CLockedIndexMap {
public:
    // Ids of the sheet: 0-5 base attributes, 6-17 derived, 18 and 19 fixed values, 21 the level.
    static constexpr int kLevelId = 21;
    static constexpr int kStepCount = 27;
    // The status page's step tables: 10 x i and 5 x i for i = 0 .. 26.
    static int LifeStep(int index);
    static int ManaStep(int index);

    CharacterStatSheet() = default;
    ~CharacterStatSheet() { Clear(); }

    // Stores the type word and the given values (16-bit, sign-extended), then derives ids 6-17.
    void SetBaseStats(uint32_t typeWord, int16_t level, int16_t base0, int16_t base3, int16_t base1, int16_t base2,
                      int16_t base4, int16_t base5, int16_t value18, int16_t value19);
    int32_t GetStat(int id) const;
    uint32_t GetTypeWord() const { return m_typeWord; }

private:
    uint32_t m_typeWord = 0;
};

// The skill effect a player of this type word shows with its class aura; 0 for none.
uint16_t GetClassEffectId(uint32_t typeWord);
