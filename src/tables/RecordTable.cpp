#include "tables/RecordTable.h"

#include "app/DeveloperTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kMaxRecordsPerCall = 10000000;
constexpr int kServiceCount = 14;

int g_serviceIndex = 0;

const char* const kSuffixes[kServiceCount] = {"", "_PC", "_Normal", "", "_Drop", "", "", "", "", "", "", "", "", ""};

// Tables that have a variant file under services 2 and 3.
const char* const kVariantTables[] = {"ItemCombination.bin", "Monster.bin", "PenaltyDrop.bin", "ItemEnchant.bin",
                                      "Exp.bin",             "IUpgrade.bin", "MagicBox.bin",   "Npc.bin",
                                      "Portal.bin",          "ItemWeapon.bin", "ItemArmor.bin", "ItemShield.bin"};
// Under service 4 Portal.bin and ItemWeapon.bin keep their plain names, as that service's
// installations ship them.
const char* const kDropVariantTables[] = {"ItemCombination.bin", "Monster.bin",  "PenaltyDrop.bin", "ItemEnchant.bin",
                                          "Exp.bin",             "IUpgrade.bin", "MagicBox.bin",    "Npc.bin",
                                          "ItemArmor.bin",       "ItemShield.bin"};

bool ServiceHasVariants(int index) { return index == 2 || index == 3 || index == 4; }

bool EqualsNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Where a table is read from: the translators' copy, the translators' folder followed by "\data\"
// and the table's file name, when translation mode is on and that copy exists. The folder is the
// local setting start-up stores (a full path); it is resolved like every other game path.
std::string RedirectedPath(const char* path) {
    const std::string dir = TablesTranslatorsDir();
    if (dir.empty()) return path;
    const std::string name = TableFileNameOf(path);
    if (name.empty()) return path;
    const std::string candidate = dir + "\\data\\" + name;
    if (candidate.size() >= 260 || !TablesFileExists(candidate)) return path;
    DeveloperTrace(("translators' table " + candidate).c_str());
    return candidate;
}

}  // namespace

CRecordTable::CRecordTable(int recordSize) : m_recordSize(recordSize > 0 ? recordSize : 0) {}

CRecordTable::~CRecordTable() = default;

void CRecordTable::WriteRecordRow(int, TableRow&) const {}
void CRecordTable::WriteColumnNames(TableRow&) const {}
const char* CRecordTable::GetFileName() const { return "unknown"; }

void CRecordTable::Clear() { m_records.clear(); }

int CRecordTable::ReadRecords(CTableFile& file, int count) {
    if (file.AtEnd()) return 0;
    int limit = count == -1 ? kMaxRecordsPerCall : count;
    if (limit <= 0 || m_recordSize <= 0) return 1;
    int result = 1;
    for (int read = 0; read < limit && !file.AtEnd(); ++read) {
        std::unique_ptr<uint8_t[]> block(new uint8_t[size_t(m_recordSize)]());
        size_t got = file.Read(block.get(), size_t(m_recordSize));
        if (got == size_t(m_recordSize)) {
            m_records.push_back(std::move(block));
            continue;
        }
        if (got > 0) result = 0;
        break;
    }
    return result;
}

int CRecordTable::Load(const char* path, int count) {
    if (!path) return 0;
    CTableFile file;
    if (!file.Open(RedirectedPath(path))) return 0;
    return ReadRecords(file, count);
}

int CRecordTable::LoadFile(const char* path) { return HasBinExtension(path) ? Load(path, -1) : 0; }

int CRecordTable::LoadServiceFile(const char* path) {
    if (!path) return 0;
    std::string variant = MakeServiceVariantTableName(path);
    return LoadFile(variant.empty() ? path : variant.c_str());
}

int CRecordTable::ReadByRecordFrom(const std::string& path) {
    if (!HasBinExtension(path.c_str())) return 0;
    CTableFile file;
    if (!file.Open(path)) return 0;
    int result = 1;
    while (!file.AtEnd()) result = ReadRecords(file, 1);
    return result;
}

int CRecordTable::LoadServiceFileByRecord(const char* path) {
    if (!path) return 0;
    std::string variant = MakeServiceVariantTableName(path);
    return ReadByRecordFrom(variant.empty() ? std::string(path) : variant);
}

int CRecordTable::LoadFileByRecord(const char* path) { return path ? ReadByRecordFrom(path) : 0; }

int CRecordTable::LoadExistingFile(const char* path) {
    if (!path || !TablesFileExists(path)) return 0;
    return LoadFile(path);
}

void CRecordTable::AppendIntCell(TableRow& row, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%d", value);
    row.emplace_back(buf);
}

void CRecordTable::AppendInt64Cell(TableRow& row, int64_t value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%" PRId64, value);
    row.emplace_back(buf);
}

void CRecordTable::AppendFloatCell(TableRow& row, float value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%f", double(value));
    row.emplace_back(buf);
}

void CRecordTable::AppendTextCell(TableRow& row, const char* text) { row.emplace_back(text ? text : ""); }

CSchemaTable::CSchemaTable(const TableLayout& layout) : CRecordTable(int(layout.recordSize)), m_layout(layout) {}

void CSchemaTable::WriteRecordRow(int index, TableRow& row) const {
    const uint8_t* record = GetRecord(index);
    if (!record) return;
    for (const FieldDesc& f : m_layout.fields) {
        if (!f.column) continue;
        switch (f.type) {
            case FieldType::Text: row.emplace_back(ReadFieldText(record, f)); break;
            case FieldType::Float: AppendFloatCell(row, ReadFieldFloat(record, f)); break;
            case FieldType::Int64:
            case FieldType::UInt32: AppendInt64Cell(row, ReadFieldInt(record, f)); break;
            default: AppendIntCell(row, int(ReadFieldInt(record, f))); break;
        }
    }
}

void CSchemaTable::WriteColumnNames(TableRow& row) const {
    for (const FieldDesc& f : m_layout.fields)
        if (f.column) AppendTextCell(row, f.name.c_str());
}

CPlayerRecordTable::CPlayerRecordTable(const TableLayout& recordLayout) : CSchemaTable(recordLayout) {}

CPlayerRecordTable::~CPlayerRecordTable() { m_subRecords.clear(); }

void CPlayerRecordTable::Clear() {
    m_subRecords.clear();
    CRecordTable::Clear();
}

int CPlayerRecordTable::LoadWithSubRecords(const char* path) {
    if (!path || !HasBinExtension(path)) return 0;
    CTableFile file;
    if (!file.Open(path)) return 0;
    int result = 0;
    while (!file.AtEnd()) {
        size_t before = m_records.size();
        result = ReadRecords(file, 1);
        if (result == 0 || m_records.size() == before) break;
        uint8_t countBytes[4];
        size_t got = file.Read(countBytes, 4);
        int32_t count = got == 4 ? LoadLEI32(countBytes) : -1;
        std::vector<std::unique_ptr<uint8_t[]>> subs;
        bool whole = count >= 0;
        for (int32_t i = 0; whole && i < count; ++i) {
            std::unique_ptr<uint8_t[]> block(new uint8_t[kSubRecordSize]());
            if (file.Read(block.get(), kSubRecordSize) != size_t(kSubRecordSize)) whole = false;
            else subs.push_back(std::move(block));
        }
        if (!whole) {
            // A record without its whole sub-record list is not kept: both lists stay parallel.
            m_records.pop_back();
            result = 0;
            break;
        }
        m_subRecords.push_back(std::move(subs));
    }
    return result;
}

int CPlayerRecordTable::GetSubRecordCount(int index) const {
    return index >= 0 && size_t(index) < m_subRecords.size() ? int(m_subRecords[size_t(index)].size()) : 0;
}

const uint8_t* CPlayerRecordTable::GetSubRecord(int index, int sub) const {
    if (index < 0 || size_t(index) >= m_subRecords.size()) return nullptr;
    const auto& list = m_subRecords[size_t(index)];
    return sub >= 0 && size_t(sub) < list.size() ? list[size_t(sub)].get() : nullptr;
}

const TableLayout& PlayerSubRecordLayout() {
    static const TableLayout layout = LayoutBuilder("player.bin", CPlayerRecordTable::kSubRecordSize)
                                          .Int32("SubKey", 0)
                                          .Text("AniName", 4, 52)
                                          .Int32("SubValue1", 56)
                                          .Text("SubCode", 60, 4)
                                          .Int32("SubValue2", 64)
                                          .Text("SubFile", 68, 52)
                                          .Build();
    return layout;
}

void SetServiceIndex(int index) {
    if (index >= 0 && index < kServiceCount) g_serviceIndex = index;
}

int GetServiceIndex() { return g_serviceIndex; }

bool HasBinExtension(const char* path) {
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    return dot && strcasecmp(dot, ".bin") == 0;
}

bool IsServiceVariantTable(const char* path) {
    if (!path || !ServiceHasVariants(g_serviceIndex) || !HasBinExtension(path)) return false;
    std::string name = TableFileNameOf(path);
    if (g_serviceIndex == 4) {
        for (const char* table : kDropVariantTables)
            if (EqualsNoCase(name, table)) return true;
        return false;
    }
    for (const char* table : kVariantTables)
        if (EqualsNoCase(name, table)) return true;
    return false;
}

std::string MakeServiceVariantTableName(const char* path) {
    if (!path || std::strlen(path) >= 250 || !IsServiceVariantTable(path)) return {};
    std::string name(path, std::strlen(path) - 4);
    name += kSuffixes[g_serviceIndex];
    name += ".bin";
    return name;
}
