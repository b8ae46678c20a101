#include "tables/ItemDataTables.h"

#include "app/state/DeveloperTrace.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/MonsterTableSchemas.h"

#include <cstdio>
#include <functional>

namespace {

const uint8_t* Found(const std::map<int, RecordBytes>& rows, int key) {
    auto at = rows.find(key);
    return at == rows.end() ? nullptr : at->second.data();
}

RecordBytes Copy(const CSchemaTable& table, int index) {
    const uint8_t* record = table.GetRecord(index);
    return RecordBytes(record, record + table.GetRecordSize());
}

// Reads folder + "\" + fileName with the plain file load and hands over each record; false when
// the file was not read. The developer trace says how many records it held.
bool ReadRecords(const std::string& folder, const char* fileName, const TableLayout& layout,
                 const std::function<void(const CSchemaTable&, int)>& each) {
    CSchemaTable table(layout);
    const std::string path = folder + "\\" + fileName;
    const bool read = table.LoadFile(path.c_str()) != 0;
    char line[192];
    std::snprintf(line, sizeof line, "item data table %s: %d records%s", fileName, table.GetRecordCount(),
                  read ? "" : ", not read");
    DeveloperTrace(line);
    if (!read) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) each(table, i);
    return true;
}

int64_t ItemColumn(const CSchemaTable& table, int index, const char* column) {
    return table.GetInt(index, table.Layout().FieldIndex(column));
}

// Every record under the named key column; disabled records skipped when asked.
bool LoadKeyed(std::map<int, RecordBytes>& rows, const std::string& folder, const char* fileName,
               const TableLayout& layout, const char* key, bool skipDisabled) {
    rows.clear();
    return ReadRecords(folder, fileName, layout, [&](const CSchemaTable& table, int i) {
        if (skipDisabled && ItemColumn(table, i, "Disable") != 0) return;
        rows.emplace(int(ItemColumn(table, i, key)), Copy(table, i));
    });
}

// A table the client cannot run without: when it cannot be read it is named and the process ends.
// One that is read and holds no record lets the game go on (the table reader names it).
void LoadRequired(std::map<int, RecordBytes>& rows, const std::string& folder, const char* fileName,
                  const TableLayout& layout) {
    RequireTable(LoadKeyed(rows, folder, fileName, layout, "ID", false), folder, fileName);
}

}  // namespace

void RequireTable(bool loaded, const std::string& folder, const char* fileName) {
    if (loaded) return;
    // Named in the log too, and in a box the person reads before the game ends.
    const std::string line =
        plat::ResolvePath(folder + "\\" + fileName) + ": missing or unreadable; the game cannot run without it";
    plat::ReportFileProblem(line);
    plat::ShowMessageBox(line, fileName, plat::MB_OK);
    plat::ExitProcess(-1);
}

int64_t RecordField(const TableLayout& layout, const uint8_t* record, const char* column) {
    const int field = layout.FieldIndex(column);
    return record && field >= 0 ? ReadFieldInt(record, layout.fields[size_t(field)]) : 0;
}

void CAchieveTitleData::Load(const std::string& folder) {
    LoadAchievements(folder);
    LoadSpecialTitles(folder);
}

void CAchieveTitleData::LoadAchievements(const std::string& folder) {
    LoadRequired(m_achievements, folder, "Achieve.bin", AchieveTableLayout());
}

void CAchieveTitleData::LoadSpecialTitles(const std::string& folder) {
    LoadRequired(m_titles, folder, "SpecialTitle.bin", SpecialTitleTableLayout());
}

const uint8_t* CAchieveTitleData::FindAchievement(int id) const { return Found(m_achievements, id); }
const uint8_t* CAchieveTitleData::FindSpecialTitle(int id) const { return Found(m_titles, id); }

int CMonsterWorldHonorDropMgr::Load(const char* folder) {
    if (!folder) return 0;
    return ReadRecords(folder, "MonsterWorldHonorDrop.bin", MonsterWorldHonorDropTableLayout(),
                       [&](const CSchemaTable& table, int i) { Add(table.GetRecord(i)); })
               ? 1
               : 0;
}

bool CMonsterWorldHonorDropMgr::Add(const uint8_t* record) {
    const TableLayout& layout = MonsterWorldHonorDropTableLayout();
    if (!record) return false;
    const int id = int(RecordField(layout, record, "ID"));
    if (id == 0 || m_entries.count(id)) return false;
    m_entries.emplace(id, RecordBytes(record, record + layout.recordSize));
    return true;
}

int CMonsterWorldHonorDropMgr::IsHonorDropType(int itemType) const {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (int i = 0; i < 15; ++i) names.push_back("DropType" + std::to_string(i));
        return names;
    }();
    const TableLayout& layout = MonsterWorldHonorDropTableLayout();
    for (const auto& [id, record] : m_entries)
        for (const std::string& column : columns)
            if (RecordField(layout, record.data(), column.c_str()) == itemType) return 1;
    return 0;
}

bool CSpiritWeaponGrowthTable::Load(const std::string& folder) {
    m_rows.clear();
    return ReadRecords(folder, kFileName, ItemSpiritWeaponGrowthTableLayout(),
                       [&](const CSchemaTable& table, int i) {
                           if (ItemColumn(table, i, "Disable") != 0) return;
                           m_rows[int(ItemColumn(table, i, "ItemDescription"))].emplace(
                               int(ItemColumn(table, i, "Level_Gap")), Copy(table, i));
                       });
}

const uint8_t* CSpiritWeaponGrowthTable::Find(int itemDescription, int levelGap) const {
    auto at = m_rows.find(itemDescription);
    return at == m_rows.end() ? nullptr : Found(at->second, levelGap);
}

bool CWeaponTransitionTable::Load(const std::string& folder) {
    return LoadKeyed(m_rows, folder, kFileName, ItemWeaponTransitionTableLayout(), "Material_Weapon",
                     true);
}

const uint8_t* CWeaponTransitionTable::Find(int materialWeapon) const { return Found(m_rows, materialWeapon); }

bool CWeaponEvolutionTable::Load(const std::string& folder) {
    m_rows.clear();
    return ReadRecords(folder, kFileName, ItemWeaponEvolutionTableLayout(),
                       [&](const CSchemaTable& table, int i) {
                           if (ItemColumn(table, i, "Disable") != 0) return;
                           m_rows[int(ItemColumn(table, i, "Spirit_Weapon"))].emplace(
                               uint32_t(ItemColumn(table, i, "Meterial_Weapon")), Copy(table, i));
                       });
}

const uint8_t* CWeaponEvolutionTable::Find(int spiritWeapon, uint32_t materialWeapon) const {
    auto outer = m_rows.find(spiritWeapon);
    if (outer == m_rows.end()) return nullptr;
    auto inner = outer->second.find(materialWeapon);
    return inner == outer->second.end() ? nullptr : inner->second.data();
}

bool CAttendanceTable::Load(const std::string& folder) {
    return LoadKeyed(m_rows, folder, kFileName, AttendanceTableLayout(), "ID", false);
}

const uint8_t* CAttendanceTable::Find(int id) const { return Found(m_rows, id); }

bool CLuckyNumberTable::Load(const std::string& folder) {
    return LoadKeyed(m_rows, folder, kFileName, LuckyNumberTableLayout(), "ID", false);
}

const uint8_t* CLuckyNumberTable::Find(int id) const { return Found(m_rows, id); }

bool CTranscendenceRecipeTable::Load(const std::string& folder) {
    return LoadKeyed(m_rows, folder, kFileName, TranscendenceRacipeTableLayout(), "ID", false);
}

const uint8_t* CTranscendenceRecipeTable::FindByMaterial(int materialItem) const {
    const TableLayout& layout = TranscendenceRacipeTableLayout();
    for (const auto& [id, record] : m_rows)
        if (RecordField(layout, record.data(), "Disable") == 0 &&
            RecordField(layout, record.data(), "MaterialItem") == materialItem)
            return record.data();
    return nullptr;
}

namespace {
// 0 for "Group1", 1 for "Group2" (exact), else -1.
int DiceGroupIndex(std::string_view name) { return name == "Group1" ? 0 : name == "Group2" ? 1 : -1; }
}  // namespace

bool CStatusExchangeTable::Load(const std::string& folder) {
    m_groups.clear();
    m_all.clear();
    const bool read = ReadRecords(folder, "statexchange.bin", StatExchangeTableLayout(),
                                  [&](const CSchemaTable& table, int i) {
                                      m_all.push_back(Copy(table, i));
                                      const int group = DiceGroupIndex(
                                          table.GetText(i, table.Layout().FieldIndex("DiceGroup")));
                                      if (group >= 0) m_groups[group].push_back(m_all.back());
                                  });
    if (!read) m_all.clear();
    return read;
}

const uint8_t* CStatusExchangeTable::Find(const char* groupName, int status) const {
    auto at = m_groups.find(groupName ? DiceGroupIndex(groupName) : -1);
    if (at == m_groups.end()) return nullptr;
    const TableLayout& layout = StatExchangeTableLayout();
    for (const RecordBytes& record : at->second)
        if (RecordField(layout, record.data(), "Status") == status) return record.data();
    return nullptr;
}
