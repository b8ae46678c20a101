/*
 * Copies the sound names of each monster id out of fixed-size records into heap entries that the
 * map owns. The pointers Find returns therefore stay valid as long as the table lives.
 */
#include "tables/MonsterSoundTable.h"

#include "tables/RuleTableSchemas.h"

CMonsterSoundTable::CMonsterSoundTable(const std::string& dataFolder) {
    const TableLayout& layout = MonsterSoundTableLayout();
    CRecordTable file(int(layout.recordSize));
    file.LoadFileByRecord((dataFolder + "\\MonsterSound.bin").c_str());
    const int id = layout.FieldIndex("ID"), first = layout.FieldIndex("Sound1");
    for (int i = 0; i < file.GetRecordCount(); ++i) {
        const uint8_t* record = file.GetRecord(i);
        auto entry = std::make_unique<CMonsterSoundEntry>();
        entry->id = int32_t(ReadFieldInt(record, layout.fields[size_t(id)]));
        // The names come from consecutive fields beginning at Sound1, so the layout must keep all
        // thirteen together and in order.
        for (int s = 0; s < CMonsterSoundEntry::kSoundCount; ++s)
            entry->sounds[size_t(s)] = std::string(ReadFieldText(record, layout.fields[size_t(first + s)]));
        m_entries.emplace(entry->id, std::move(entry));  // the first record of an id stays
    }
}

const CMonsterSoundEntry* CMonsterSoundTable::Find(int32_t id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}
