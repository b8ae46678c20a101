#include "Interface3/Character/CharacterWindowManager.h"

#include "EntityObject/Biotic.h"

void CCharacterWindowManager::RefreshStatSheet(const CBiotic& character) {
    const CharacterStatusRecord* status = const_cast<CBiotic&>(character).GetStatus();
    if (!status) return;
    // The record's six attribute words w1..w6 as the status record keeps them.
    const int32_t* b = status->baseValues;
    const int16_t w1 = int16_t(b[0]), w2 = int16_t(b[1]), w3 = int16_t(b[4]), w4 = int16_t(b[2]), w5 = int16_t(b[3]),
                  w6 = int16_t(b[5]);
    m_statSheet.SetBaseStats(character.key.type, status->level, w1, w2, w3, w4, w5, w6, 600, 2000);
}

void CCharacterWindowManager::SetBaseStats(uint32_t typeWord, const BaseStats& stats) {
    m_baseStats = stats;
    const int16_t* b = stats.base;
    m_statSheet.SetBaseStats(typeWord, stats.level, b[0], b[1], b[2], b[3], b[4], b[5], 600, 2000);
}
