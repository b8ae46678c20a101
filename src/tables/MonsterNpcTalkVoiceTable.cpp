/*
 * Reads the speech records through named columns, files each one under a key packed from object id
 * and dialog kind, and answers lookups with the same key. Load drops the earlier content first, so
 * pointers from FindGroup or PickLine do not outlive the next Load.
 */
#include "tables/MonsterNpcTalkVoiceTable.h"

#include "platform/Random.h"
#include "tables/RuleTableSchemas.h"

#include <cstdlib>

CMonsterNpcTalkVoiceTable::CMonsterNpcTalkVoiceTable() = default;
CMonsterNpcTalkVoiceTable::~CMonsterNpcTalkVoiceTable() = default;

int CMonsterNpcTalkVoiceTable::Load(const char* path) {
    m_groups.clear();
    m_groupCount = 0;
    CMonsterNpcTalkVoiceRecordTable table;
    if (!path || table.LoadFile(path) == 0) return 0;
    const TableLayout& layout = table.Layout();
    const int id = layout.FieldIndex("ID"), objectType = layout.FieldIndex("ObjectType"),
              objectId = layout.FieldIndex("ObjectID"), balloon = layout.FieldIndex("Balloon"),
              chatting = layout.FieldIndex("ChattingText"), image = layout.FieldIndex("Image"),
              dialogKind = layout.FieldIndex("DialogKind"), imageName = layout.FieldIndex("ImageName"),
              voice = layout.FieldIndex("VoiceWavName"), dialog = layout.FieldIndex("DialogText1"),
              trans = layout.FieldIndex("TransDialogText1");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        TalkVoiceRecord r;
        r.id = int32_t(table.GetInt(i, id));
        r.objectType = int32_t(table.GetInt(i, objectType));
        r.objectId = int32_t(table.GetInt(i, objectId));
        r.balloon = int32_t(table.GetInt(i, balloon));
        r.chattingText = int32_t(table.GetInt(i, chatting));
        r.image = int32_t(table.GetInt(i, image));
        r.dialogKind = int32_t(table.GetInt(i, dialogKind));
        // KeyOf masks its inputs, so an id of 0x10005 would be filed among the lines of object 5;
        // the check keeps such records out.
        if (r.objectId < 0 || r.objectId > 0xFFFF || r.dialogKind < 0 || r.dialogKind > 0xFF) continue;
        r.imageName = std::string(table.GetText(i, imageName));
        r.voiceWavName = std::string(table.GetText(i, voice));
        // Each trio of texts is read from consecutive columns, so the layout must keep the second
        // and third right behind the first.
        for (int t = 0; t < 3; ++t) {
            r.dialogText[t] = std::string(table.GetText(i, dialog + t));
            r.transDialogText[t] = std::string(table.GetText(i, trans + t));
        }
        // Object 5 with dialog kind 2 gets the key 0x20005.
        m_groups[KeyOf(uint32_t(r.objectId), uint32_t(r.dialogKind))].push_back(std::move(r));
    }
    m_groupCount = int(m_groups.size());
    return 1;
}

const std::vector<TalkVoiceRecord>* CMonsterNpcTalkVoiceTable::FindGroup(uint32_t objectId,
                                                                         uint32_t dialogKind) const {
    auto it = m_groups.find(KeyOf(objectId, dialogKind));
    return it == m_groups.end() ? nullptr : &it->second;
}

const TalkVoiceRecord* CMonsterNpcTalkVoiceTable::PickLine(uint32_t objectId, uint32_t dialogKind) const {
    const std::vector<TalkVoiceRecord>* group = FindGroup(objectId, dialogKind);
    if (!group || group->empty()) return nullptr;
    // The remainder keeps the index below the group's size; the empty check above also prevents a
    // division by zero.
    return &(*group)[size_t(plat::Rand()) % group->size()];
}
