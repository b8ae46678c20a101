#pragma once
// The talk voices of monsters and non-player characters: on the server's word (0x2516) a line of the
// talk-voice table is said in the chat, a balloon and the talk frame, and its voice plays while the
// other sounds are lowered. One voice is tracked at a time so the sound system can restore them.
#include "app/base/Singleton.h"
#include "Network/NuvorID.h"
#include "tables/MonsterNpcTalkVoiceTable.h"

#include <cstdint>
#include <string>

class CMonsterVoiceSoundManager : public Singleton<CMonsterVoiceSoundManager> {
public:
    // voiceState values.
    enum { kVoiceIdle = 0, kVoiceStarted = 1, kVoicePlaying = 2, kVoiceEnded = 3 };
    static constexpr int kTalkChatType = 24;
    static constexpr const char* kVoiceFolder = "MonsterNpcTalkVoice\\";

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

    // The speaker's line of the situation, where its flags say, and its voice.
    void PlayTalkVoice(EntityKey key, int situation);
    // Follows the voice: 0 idle, 1 started, 2 playing, 3 ended (one update), then 0.
    void UpdateVoiceState();
    // The frame step: the state, then the sound system's restore on state 3.
    void Update();

    int voiceHandle = -1;
    std::string voiceFile;
    int32_t voiceState = kVoiceIdle;

private:
    CMonsterNpcTalkVoiceTable m_table;
};
