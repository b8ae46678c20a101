#include "tables/RecordTable.h"

#include "app/state/DeveloperTrace.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <strings.h>
#include <sys/mman.h>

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

constexpr size_t kLargeBlock = size_t(32) << 20;
constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

// The last large block given back, kept for the next large load (a table read again, or the next
// table of a batch): its pages are already there. Marked free to the kernel, which takes the pages
// back under memory pressure; reused, the pages it kept need no new fault.
namespace {
std::mutex g_spareLock;
uint8_t* g_spare = nullptr;
size_t g_spareLength = 0;
}  // namespace

void TableBlockFree::operator()(uint8_t* block) const {
    if (!block) return;
    if (!mapped) {
        delete[] block;
        return;
    }
    std::unique_lock<std::mutex> guard(g_spareLock);
    if (g_spare && g_spareLength >= mapped) {
        guard.unlock();
        munmap(block, mapped);
        return;
    }
    uint8_t* old = g_spare;
    const size_t oldLength = g_spareLength;
#ifdef MADV_FREE
    madvise(block, mapped, MADV_FREE);
#endif
    g_spare = block;
    g_spareLength = mapped;
    guard.unlock();
    if (old) munmap(old, oldLength);
}

TableBlock NewTableBlock(size_t size) {
    if (size >= kLargeBlock) {
        const size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
        {
            // A spare that fits without holding twice what is needed.
            std::lock_guard<std::mutex> guard(g_spareLock);
            if (g_spare && g_spareLength >= length && g_spareLength / 2 <= length) {
                TableBlock block(g_spare, TableBlockFree{g_spareLength});
                g_spare = nullptr;
                g_spareLength = 0;
                return block;
            }
        }
        void* at = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            madvise(at, length, MADV_HUGEPAGE);  // advice only: without it the block is plain pages
#endif
            return TableBlock(static_cast<uint8_t*>(at), TableBlockFree{length});
        }
    }
    return TableBlock(new (std::nothrow) uint8_t[size], TableBlockFree{});
}

CRecordTable::CRecordTable(int recordSize) : m_recordSize(recordSize > 0 ? recordSize : 0) {}

CRecordTable::~CRecordTable() = default;

void CRecordTable::WriteRecordRow(int, TableRow&) const {}
void CRecordTable::WriteColumnNames(TableRow&) const {}
const char* CRecordTable::GetFileName() const { return "unknown"; }

void CRecordTable::Clear() {
    m_records.clear();
    m_blocks.clear();
}

int CRecordTable::ReadRecords(CTableFile& file, int count) {
    if (file.AtEnd()) return 0;
    const int limit = count == -1 ? kMaxRecordsPerCall : count;
    if (limit <= 0 || m_recordSize <= 0) return 1;
    const size_t recordSize = size_t(m_recordSize);
    int result = 1;
    int taken = 0;
    while (taken < limit && !file.AtEnd()) {
        // The records asked for in one read into one block, cut into records where they lie. When
        // the file holds fewer, one byte more than it holds is asked for, so the read meets the end
        // as a read record by record does.
        size_t want = size_t(limit - taken) * recordSize;
        const int64_t left = file.Remaining();
        if (left >= 0 && uint64_t(left) < want)
            want = size_t(left) + 1;
        else if (left < 0)
            want = std::min(want, std::max(recordSize, (size_t(1) << 20) / recordSize * recordSize));
        TableBlock block = NewTableBlock(want);
        if (!block) return 0;
        const size_t got = file.Read(block.get(), want);
        const size_t whole = got / recordSize;
        m_records.reserve(m_records.size() + whole);
        for (size_t i = 0; i < whole; ++i) m_records.push_back(block.get() + i * recordSize);
        if (whole > 0) m_blocks.push_back(std::move(block));
        taken += int(whole);
        if (got % recordSize != 0) {
            result = 0;
            break;
        }
    }
    return result;
}

const uint8_t* CRecordTable::ReadRest(CTableFile& file, size_t& size) {
    size = 0;
    const int64_t left = file.Remaining();
    if (left <= 0) return nullptr;
    TableBlock block = NewTableBlock(size_t(left));
    if (!block) return nullptr;
    size = file.Read(block.get(), size_t(left));
    if (size == 0) return nullptr;
    m_blocks.push_back(std::move(block));
    return m_blocks.back().get();
}

namespace {
// A table that is there but damaged (cut inside a record) or empty is named for the person running
// the game, and shown in a box of its window; what that means (the game goes on without the records,
// or ends) is its manager's to say.
void ReportTableProblem(const std::string& path, const char* why) {
    plat::ReportFileProblem(plat::ResolvePath(path) + ": " + why);
}
}  // namespace

int CRecordTable::ReportRead(int result, size_t recordsBefore, const std::string& path) const {
    if (!result) ReportTableProblem(path, "cut short or damaged: the record at its end is incomplete");
    else if (m_records.size() == recordsBefore) ReportTableProblem(path, "empty: it holds no record");
    return result;
}

int CRecordTable::Load(const char* path, int count) {
    if (!path) return 0;
    CTableFile file;
    // A table that is not there is the manager's to judge: many are optional (the sample data has
    // none of several features), the required ones end the game with a box.
    const std::string redirected = RedirectedPath(path);
    if (!file.Open(redirected)) return 0;
    const size_t before = m_records.size();
    const int result = ReadRecords(file, count);
    return count == 0 ? result : ReportRead(result, before, redirected);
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
    // Record by record as the format allows, in one read: the last call's answer counts.
    const size_t before = m_records.size();
    int result = 1;
    while (!file.AtEnd()) result = ReadRecords(file, -1);
    return ReportRead(result, before, path);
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
    // The whole file in one read; records and sub-records stay where they lie in it.
    size_t size = 0;
    const uint8_t* data = ReadRest(file, size);
    const size_t recordSize = size_t(m_recordSize);
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < recordSize) return 0;
        const uint8_t* record = data + pos;
        pos += recordSize;
        // A record without its whole sub-record list is not kept: both lists stay parallel.
        if (size - pos < 4) return 0;
        const int32_t count = LoadLEI32(data + pos);
        pos += 4;
        if (count < 0 || uint64_t(count) * kSubRecordSize > size - pos) return 0;
        std::vector<const uint8_t*> subs(static_cast<size_t>(count));
        for (auto& sub : subs) {
            sub = data + pos;
            pos += kSubRecordSize;
        }
        m_records.push_back(record);
        m_subRecords.push_back(std::move(subs));
    }
    return 1;
}

int CPlayerRecordTable::GetSubRecordCount(int index) const {
    return index >= 0 && size_t(index) < m_subRecords.size() ? int(m_subRecords[size_t(index)].size()) : 0;
}

const uint8_t* CPlayerRecordTable::GetSubRecord(int index, int sub) const {
    if (index < 0 || size_t(index) >= m_subRecords.size()) return nullptr;
    const auto& list = m_subRecords[size_t(index)];
    return sub >= 0 && size_t(sub) < list.size() ? list[size_t(sub)] : nullptr;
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
