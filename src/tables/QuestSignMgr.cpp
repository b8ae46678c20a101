/*
 * Turns the records of the quest sign table into owned entries, filed in one multimap per sign
 * type under their key text. The constructor feeds each record to AddSign, which copies its fields
 * out, so the loaded table can go when the constructor ends. GetSigns searches type 0 alone, while
 * GetCount covers all three types.
 */
#include "tables/QuestSignMgr.h"

#include "tables/RuleTableSchemas.h"

namespace {

const FieldDesc& Column(const char* name) {
    const TableLayout& layout = QuestSignTableLayout();
    return layout.fields[size_t(layout.FieldIndex(name))];
}

}  // namespace

CQuestSignMgr::CQuestSignMgr(const char* dataRoot, bool load) {
    if (!load) return;
    // A null dataRoot counts as empty, which leaves a path starting with the backslash.
    const std::string path = std::string(dataRoot ? dataRoot : "") + "\\data\\questsign.bin";
    CQuestSignRecordTable table;
    if (table.LoadFile(path.c_str()) == 0) return;
    for (int i = 0; i < table.GetRecordCount(); ++i) AddSign(table.GetRecord(i));
}

CQuestSignMgr::~CQuestSignMgr() = default;

void CQuestSignMgr::AddSign(const uint8_t* record) {
    if (!record) return;
    // The columns are looked up by name once, on the first call, and reused for every later
    // record.
    static const FieldDesc& selectType = Column("SelectType");
    static const FieldDesc& selectTypeId = Column("SelectTypeID");
    static const FieldDesc& name = Column("Name");
    static const FieldDesc& koreanName = Column("KoreanName");
    static const FieldDesc& key = Column("ManyLangugeName");
    static const FieldDesc& image = Column("MiniMapSignImage");
    static const FieldDesc& x = Column("CoordX");
    static const FieldDesc& y = Column("CoordY");
    static const FieldDesc& z = Column("CoordZ");

    const int type = int(ReadFieldInt(record, selectType));
    // The type indexes m_signs, so it is checked before anything is stored.
    if (type < 0 || type >= kSelectTypes) return;
    auto entry = std::make_unique<QuestSignEntry>();
    entry->selectType = type;
    entry->selectTypeId = int(ReadFieldInt(record, selectTypeId));
    entry->name = std::string(ReadFieldText(record, name));
    entry->koreanName = std::string(ReadFieldText(record, koreanName));
    entry->key = std::string(ReadFieldText(record, key));
    entry->miniMapSignImage = std::string(ReadFieldText(record, image));
    entry->x = ReadFieldFloat(record, x);
    entry->y = ReadFieldFloat(record, y);
    entry->z = ReadFieldFloat(record, z);
    // A separate copy becomes the map's key, so the entry moved in beside it keeps its own.
    std::string k = entry->key;
    // Equal keys keep their insertion order in a multimap.
    m_signs[type].emplace(std::move(k), std::move(entry));
}

// Appends without clearing out. The manager still owns the entries, so the pointers must not be
// deleted or used after it is gone.
void CQuestSignMgr::GetSigns(const std::string& key, std::vector<QuestSignEntry*>& out) const {
    auto [first, last] = m_signs[0].equal_range(key);
    for (auto it = first; it != last; ++it) out.push_back(it->second.get());
}

int CQuestSignMgr::GetCount(int selectType) const {
    return selectType >= 0 && selectType < kSelectTypes ? int(m_signs[selectType].size()) : 0;
}
