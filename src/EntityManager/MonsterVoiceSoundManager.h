#pragma once
// The talk voices of monsters and non-player characters: the talk-voice table that says which line
// an object speaks in a situation.
#include "app/base/Singleton.h"
#include "tables/MonsterNpcTalkVoiceTable.h"

#include <cstdint>

class CMonsterVoiceSoundManager : public Singleton<CMonsterVoiceSoundManager> {
public:
    CMonsterVoiceSoundManager();
    virtual ~CMonsterVoiceSoundManager();

    // Loads the talk-voice table from the file; 1 when it was read, 0 when not (the table is then
    // empty and no line is ever found).
    int Load(const char* fileName);

    // A line of (type word's low 16 bits, situation), picked at random; null when none.
    const TalkVoiceRecord* FindTalkLine(uint32_t typeWord, int situation) const {
        return m_table.PickLine(typeWord, uint32_t(situation));
    }
    const CMonsterNpcTalkVoiceTable& GetTalkVoiceTable() const { return m_table; }

private:
    CMonsterNpcTalkVoiceTable m_table;
};
