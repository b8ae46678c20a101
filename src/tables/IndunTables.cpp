/*
 * Loads the dungeon tables into per-manager copies and answers lookups from them. Each Load
 * empties its containers, then hands a lambda to LoadRows, which opens the table and calls the
 * lambda with a Row per record; the lambda copies the columns and, where the table is keyed by
 * dungeon type, drops what has a key out of range. Because clearing comes first, a file that fails
 * to load leaves the manager empty, not with older rows. Lookups into the fixed arrays repeat the
 * range checks before they index.
 */
#include "tables/IndunTables.h"
#include "tables/WorldTableSchemas.h"

#include <cstring>

namespace {

// Both ends count. It guards the array indices below: a negative key cast to size_t would become a
// huge index.
bool InRange(int64_t v, int lo, int hi) { return v >= lo && v <= hi; }

// Column accessors of one loaded record.
struct Row {
    const CSchemaTable& table;
    int index;
    int Int(const char* column) const { return int(table.GetInt(index, Field(column))); }
    int64_t Int64(const char* column) const { return table.GetInt(index, Field(column)); }
    template <size_t N>
    void Text(const char* column, char (&out)[N]) const {
        // Leaves room for the terminator: a 60-character name in a 50-byte array keeps its first
        // 49 characters. The length comes from the view, which need not end in a zero.
        std::string_view text = table.GetText(index, Field(column));
        size_t n = text.size() < N - 1 ? text.size() : N - 1;
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    int Field(const char* column) const { return table.Layout().FieldIndex(column); }
};

// Returns false before the first callback when the file does not load; a table without records
// still gives true. The table is destroyed on return and Row only refers to it, so callbacks have
// to copy what they keep.
template <typename Table, typename Fn>
bool LoadRows(const std::string& path, Fn&& each) {
    Table table;
    if (!table.LoadFile(path.c_str())) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) each(Row{table, i});
    return true;
}

}  // namespace

bool CIndunMapMgr::Load(const std::string& path) {
    m_maps.clear();
    int position = 0;
    LoadRows<CIndunMapRecordTable>(path, [&](const Row& r) {
        IndunMapEntry e;
        // The id comes from the row's position, not from a column: the third row becomes map 66,
        // and a row inserted in the middle of the file shifts the ids after it.
        e.mapId = kFirstMapId + position++;
        e.Release = r.Int("Release");
        e.ContentsType = r.Int("ContentsType");
        e.ElementalType = r.Int("ElementalType");
        e.FieldType = r.Int("FieldType");
        r.Text("Name", e.Name);
        r.Text("LocalName", e.LocalName);
        r.Text("DirectoryName", e.DirectoryName);
        m_maps.emplace(e.mapId, e);
    });
    return true;
}

const IndunMapEntry* CIndunMapMgr::Find(int mapId) const {
    auto it = m_maps.find(mapId);
    return it == m_maps.end() ? nullptr : &it->second;
}

bool CIndunInfoMgr::Load(const std::string& path) {
    m_infos.clear();
    return LoadRows<CIndunInfoRecordTable>(path, [&](const Row& r) {
        const int type = r.Int("IndunType");
        // Tested before the other columns are read, so a repeated type costs no further work.
        if (!InRange(type, 0, kIndunTypeCount - 1) || m_infos.count(type)) return;
        IndunInfoRecord info;
        info.IndunType = type;
        r.Text("Name", info.Name);
        r.Text("LocalName", info.LocalName);
        info.MonsterSummonLevel = r.Int("MonsterSummonLevel");
        for (int i = 0; i < 8; ++i) {
            // Column numbers start at 1 and array indices at 0, so LimitType1 lands in
            // LimitType[0].
            info.LimitType[i] = r.Int(("LimitType" + std::to_string(i + 1)).c_str());
            info.LimitValue[i] = r.Int(("LimitValue" + std::to_string(i + 1)).c_str());
        }
        info.SpecialRewardRate = r.Int("SpecialRewardRate");
        info.ZoneResetTime = r.Int("ZoneResetTime");
        info.ElementalResetCount = r.Int("ElementalResetCount");
        info.FlagResetPeriod = r.Int("FlagResetPeriod");
        info.FlagResetTime = r.Int("FlagResetTime");
        info.EntranceCount = r.Int("EntranceCount");
        info.DeleteAble = r.Int("DeleteAble") != 0;
        m_infos.emplace(type, info);
    });
}

const IndunInfoRecord* CIndunInfoMgr::GetIndunInfo(int type) const {
    auto it = m_infos.find(type);
    return it == m_infos.end() ? nullptr : &it->second;
}

// Pointers handed out by GetIndunInfo die with the manager.
void DestroyIndunInfoMgr() { delete CIndunInfoMgr::GetInstance(); }

bool CIndunElementMgr::Load(const std::string& path) {
    for (auto& party : m_rows)
        for (auto& stage : party)
            for (auto& list : stage) list.clear();
    return LoadRows<CIndunElementRecordTable>(path, [&](const Row& r) {
        // The values fill the struct in member order and all are int, so a member moved in the
        // struct would take another column's value without a compile error.
        IndunElementRow row{r.Int("IndunType"),           r.Int("StageElemental"),       r.Int("SignType"),
                            r.Int("PartyElemental"),      r.Int("FieldAttributeType1"),  r.Int("FieldAttributeValue1"),
                            r.Int("FieldAttributeType2"), r.Int("FieldAttributeValue2")};
        // Elementals index arrays of 6 directly, which leaves slot 0 unused.
        if (!InRange(row.IndunType, 0, kIndunTypeCount - 1) || !InRange(row.PartyElemental, 1, 5) ||
            !InRange(row.StageElemental, 1, 5))
            return;
        // Party comes before stage here, the reverse of the struct's order; Get has to index the
        // same way.
        m_rows[size_t(row.IndunType)][size_t(row.PartyElemental)][size_t(row.StageElemental)].push_back(row);
    });
}

const IndunElementRow* CIndunElementMgr::Get(int indunType, int partyElemental, int stageElemental) const {
    if (!InRange(indunType, 0, kIndunTypeCount - 1) || !InRange(partyElemental, 1, 5) || !InRange(stageElemental, 1, 5))
        return nullptr;
    const auto& list = m_rows[size_t(indunType)][size_t(partyElemental)][size_t(stageElemental)];
    return list.empty() ? nullptr : &list.front();
}

bool CIndunRewardMgr::Load(const std::string& path) {
    for (auto& type : m_rows)
        for (auto& list : type) list.clear();
    return LoadRows<CIndunRewardRecordTable>(path, [&](const Row& r) {
        IndunRewardRow row{};
        row.IndunType = r.Int("IndunType");
        row.RewardType = r.Int("RewardType");
        if (!InRange(row.IndunType, 0, kIndunTypeCount - 1) || !InRange(row.RewardType, 0, 1)) return;
        row.Stage = r.Int("Stage");
        row.DistributionType = r.Int("DistributionType");
        row.MaxItem = r.Int("MaxItem");
        row.Crone = r.Int("Crone");
        row.IndunPoint = r.Int("IndunPoint");
        row.EXP = r.Int64("EXP");
        for (int i = 0; i < 16; ++i) {
            // These columns count from 0, unlike the limit columns of the info table, so Item0 to
            // Item15 match the indices.
            row.Item[i] = r.Int(("Item" + std::to_string(i)).c_str());
            row.Rate[i] = r.Int(("Rate" + std::to_string(i)).c_str());
        }
        m_rows[size_t(row.IndunType)][size_t(row.RewardType)].push_back(row);
    });
}

const IndunRewardRow* CIndunRewardMgr::Find(int indunType, int rewardType, int stage) const {
    if (!InRange(indunType, 0, kIndunTypeCount - 1) || !InRange(rewardType, 0, 1)) return nullptr;
    for (const IndunRewardRow& row : m_rows[size_t(indunType)][size_t(rewardType)])
        if (row.Stage == stage) return &row;
    return nullptr;
}

bool CIndunStageMgr::Load(const std::string& path) {
    for (auto& list : m_rows) list.clear();
    // Reset together with the rows, since loading only ever raises the value and an old maximum
    // would survive a reload.
    m_maxStage.fill(0);
    return LoadRows<CIndunStageRecordTable>(path, [&](const Row& r) {
        IndunStageRow row{r.Int("IndunType"),         r.Int("StageNumber"),        r.Int("StageType"),
                          r.Int("MissionType"),       r.Int("Disposition_Easy"),   r.Int("Disposition_Normal"),
                          r.Int("Disposition_Hard"),  r.Int("Monster_Easy"),       r.Int("Monster_Normal"),
                          r.Int("Monster_Hard")};
        if (!InRange(row.IndunType, 0, kIndunTypeCount - 1)) return;
        m_rows[size_t(row.IndunType)].push_back(row);
        // Keeps the largest number, not the row count: stages 1, 2 and 5 give 5, and Find then
        // returns null for 3 and 4.
        int& most = m_maxStage[size_t(row.IndunType)];
        if (row.StageNumber > most) most = row.StageNumber;
    });
}

int CIndunStageMgr::GetStageCount(int indunType) const {
    return InRange(indunType, 0, kIndunTypeCount - 1) ? m_maxStage[size_t(indunType)] : 0;
}

const IndunStageRow* CIndunStageMgr::Find(int indunType, int stageNumber) const {
    if (!InRange(indunType, 0, kIndunTypeCount - 1)) return nullptr;
    for (const IndunStageRow& row : m_rows[size_t(indunType)])
        if (row.StageNumber == stageNumber) return &row;
    return nullptr;
}

bool CIndunDiceMgr::Load(const std::string& path) {
    for (auto& type : m_entries)
        for (auto& list : type) list.clear();
    for (auto& type : m_maxRate) type.fill(0);
    return LoadRows<CIndunDiceRecordTable>(path, [&](const Row& r) {
        // One record yields up to three entries, one per group of goods columns, which share its
        // type and rate.
        for (int k = 0; k < kGoodsTypeCount; ++k) {
            const std::string n = std::to_string(k);
            IndunDiceEntry e;
            e.IndunType = r.Int("IndunType");
            e.ItemRate = r.Int("ItemRate");
            e.goodsType = r.Int(("ItemGoodsType" + n).c_str());
            e.item = r.Int(("Item" + n).c_str());
            r.Text(("ItemInfo" + n).c_str(), e.info);
            // Skips just this group; the record's other groups are still filed if their own goods
            // type is in range.
            if (!InRange(e.IndunType, 0, kIndunTypeCount - 1) || !InRange(e.goodsType, 0, kGoodsTypeCount - 1))
                continue;
            m_entries[size_t(e.IndunType)][size_t(e.goodsType)].push_back(e);
            int& most = m_maxRate[size_t(e.IndunType)][size_t(e.goodsType)];
            if (e.ItemRate > most) most = e.ItemRate;
        }
    });
}

int CIndunDiceMgr::GetMaxItemRate(int indunType, int goodsType) const {
    if (!InRange(indunType, 0, kIndunTypeCount - 1) || !InRange(goodsType, 0, kGoodsTypeCount - 1)) return 0;
    return m_maxRate[size_t(indunType)][size_t(goodsType)];
}

const IndunDiceEntry* CIndunDiceMgr::Find(int indunType, int goodsType, int itemRate) const {
    if (!InRange(indunType, 0, kIndunTypeCount - 1) || !InRange(goodsType, 0, kGoodsTypeCount - 1) || itemRate == 0)
        return nullptr;
    // The rate must match exactly: with entries at 10 and 20, a search for 15 returns null.
    for (const IndunDiceEntry& e : m_entries[size_t(indunType)][size_t(goodsType)])
        if (e.ItemRate == itemRate) return &e;
    return nullptr;
}
