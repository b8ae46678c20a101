#pragma once
// The lines monsters and non-player characters say (MonsterNpcTalkVoice.bin), grouped by speaking
// object and situation; one line of a group is picked at random.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TalkVoiceRecord {
    int32_t id = 0;
    int32_t objectType = 0;
    int32_t objectId = 0;
    int32_t balloon = 0;
    int32_t chattingText = 0;
    int32_t image = 0;
    int32_t dialogKind = 0;
    std::string imageName;
    std::string voiceWavName;
    std::string dialogText[3];
    std::string transDialogText[3];
};

class CMonsterNpcTalkVoiceTable {
public:
    CMonsterNpcTalkVoiceTable();
    virtual ~CMonsterNpcTalkVoiceTable();

    // The key of a group: the object id's low 16 bits under the situation's low 8 bits.
    static uint32_t KeyOf(uint32_t objectId, uint32_t dialogKind) {
        return (dialogKind & 0xFFu) << 16 | (objectId & 0xFFFFu);
    }

    // Replaces the whole content. 1 when the file was read; 0 (and an empty table) when it cannot
    // be read or ends inside a record. Records whose ObjectID does not fit 16 bits or whose
    // DialogKind does not fit 8 bits could never be picked and are not kept.
    int Load(const char* path);
    // A record of the group, chosen at random; null when the group does not exist.
    const TalkVoiceRecord* PickLine(uint32_t objectId, uint32_t dialogKind) const;
    // The group's records in file order, null when none.
    const std::vector<TalkVoiceRecord>* FindGroup(uint32_t objectId, uint32_t dialogKind) const;
    int GetGroupCount() const { return m_groupCount; }

private:
    int m_groupCount = 0;
    std::map<uint32_t, std::vector<TalkVoiceRecord>> m_groups;
};
