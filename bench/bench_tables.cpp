// Loading record tables against reading the same bytes raw. The set is about 60 MB of generated
// text and region tables and 500 records of every other table; the ratio of the two times is the
// cost of cutting the bytes into records. Each loader is paired with a raw read of exactly the files
// it opened (watched once with inotify), and region grid lookups count the bytes read from the
// kernel per sub-block.
#include "BenchPairs.h"
#include "support/ArchiveWriter.h"
#include "support/KernelReads.h"
#include "support/TableKit.h"
#include "app/base/TamFileSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "tables/RegionMgr.h"
#include "tables/RecordTable.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"
#include "item/ItemScript.h"
#include "tables/CraftTables.h"
#include "tables/FeatureTables.h"
#include "tables/ItemClassTables.h"
#include "tables/ItemComposeTables.h"
#include "tables/ItemResetTables.h"
#include "tables/TradeShopData.h"

#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace bench_tables {

struct TableSet {
    kit::TempDataRoot root;
    std::vector<std::string> paths;
    size_t bytes = 0;
    TableSet() {
        struct TableSpec {
            const TableLayout* layout;
            int records;
            const char* name;
        } specs[] = {{&TextTableLayout(), 40000, "Text.bin"},
                     {&RegionTableLayout(), 20000, "Region.bin"},
                     {&RoomTableLayout(), 30000, "Room.bin"},
                     {&ReservedDefTableLayout(), 20000, "ReservedDef.bin"},
                     {&UITextTableLayout(), 20000, "UIText.bin"}};
        for (const TableSpec& s : specs) {
            std::string bytes(size_t(s.records) * s.layout->recordSize, '\0');
            for (int i = 0; i < s.records; ++i) {
                uint8_t* r = reinterpret_cast<uint8_t*>(&bytes[size_t(i) * s.layout->recordSize]);
                WriteFieldInt(r, s.layout->fields[0], i);
                for (const FieldDesc& f : s.layout->fields)
                    if (f.type == FieldType::Text) WriteFieldText(r, f, "generated text of a table record");
            }
            paths.push_back(root.WriteFile("data/" + std::string(s.name), bytes));
            this->bytes += bytes.size();
        }
        for (const TableLayout* layout : AllTableLayouts()) {
            bool listed = false;
            for (const TableSpec& s : specs) listed = listed || s.layout == layout;
            if (listed) continue;
            kit::RecordFileBuilder records(*layout);
            for (int i = 0; i < 500; ++i) records.AddKnown(i);
            paths.push_back(records.WriteTo(root, "data/" + layout->fileName));
            this->bytes += records.Bytes().size();
        }
    }
};

TableSet& Set() {
    static TableSet set;
    return set;
}

// The files of the set's folders that load() opens, in order, as inotify reports them.
std::vector<std::string> FilesOpenedBy(const std::function<void()>& load) {
    TableSet& set = Set();
    const std::string folders[] = {set.root.Path(), set.root.Path() + "/data"};
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::vector<std::pair<int, std::string>> watches;
    for (const std::string& folder : folders) watches.emplace_back(inotify_add_watch(fd, folder.c_str(), IN_OPEN), folder);
    load();
    std::vector<std::string> opened;
    alignas(inotify_event) char buffer[1 << 16];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            for (const auto& [wd, folder] : watches)
                if (wd == event->wd && event->len > 0) opened.push_back(folder + "/" + event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return opened;
}

// Reads files whole in 1 MB reads; the bytes read.
size_t ReadRaw(const std::vector<std::string>& paths, std::vector<char>& buffer) {
    size_t total = 0;
    for (const std::string& path : paths) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) continue;
        size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) total += got;
        std::fclose(f);
    }
    return total;
}

void RawReadOf(benchmark::State& state, const std::vector<std::string>& paths) {
    std::vector<char> buffer(1 << 20);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReadRaw(paths, buffer);
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["files"] = double(paths.size());
}

void BM_LoadTables(benchmark::State& state) {
    TableSet& set = Set();
    for (auto _ : state) {
        size_t records = 0;
        for (const std::string& path : set.paths) {
            CSchemaTable table(*FindTableLayout(path));
            table.LoadFile(path.c_str());
            records += size_t(table.GetRecordCount());
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes));
}

void BM_ReadRaw(benchmark::State& state) { RawReadOf(state, Set().paths); }

// One text table of over 64 MB, alone: a load must not pay for a fresh, first-touched block of that
// size each time (a block past the allocator's mapping threshold is new pages at every load).
struct LargeTable {
    kit::TempDataRoot root;
    std::string path;
    size_t bytes = 0;
    LargeTable() {
        const TableLayout& layout = TextTableLayout();
        const size_t records = (size_t(72) << 20) / layout.recordSize;
        std::string data(records * layout.recordSize, '\0');
        for (size_t i = 0; i < records; ++i) {
            uint8_t* r = reinterpret_cast<uint8_t*>(&data[i * layout.recordSize]);
            WriteFieldInt(r, layout.fields[0], int(i));
            for (const FieldDesc& f : layout.fields)
                if (f.type == FieldType::Text) WriteFieldText(r, f, "generated text of a table record");
        }
        path = root.WriteFile("data/Text.bin", data);
        bytes = data.size();
    }
};

LargeTable& Large() {
    static LargeTable table;
    return table;
}

void BM_LoadLargeTable(benchmark::State& state) {
    LargeTable& large = Large();
    for (auto _ : state) {
        CSchemaTable table(TextTableLayout());
        table.LoadFile(large.path.c_str());
        benchmark::DoNotOptimize(table.GetRecordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.bytes));
}

// The raw read of the large table lands in a buffer of the file's size, kept (and so touched) from
// one iteration to the next: the table too keeps every byte, and a 1 MB buffer that never leaves the
// processor's cache would leave out the writing of 72 MB to memory that any load has to do.
void BM_ReadRawLargeTable(benchmark::State& state) {
    LargeTable& large = Large();
    std::vector<char> buffer(large.bytes + 1);
    for (auto _ : state) {
        FILE* f = std::fopen(large.path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("open failed");
            return;
        }
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(large.bytes));
}

// The entity template database from the same set: both load batches (500 rows per entity table),
// every row turned into its template. Against BM_ReadRaw: reading, conversion and filing by type word.
void LoadEntityTemplates() {
    const std::string folder = Set().root.Path() + "\\data";
    EntityScriptManager scripts(folder);
    scripts.LoadBinFilesAfter(folder);
    benchmark::DoNotOptimize(scripts.GetScriptCount());
}

void BM_LoadEntityTemplates(benchmark::State& state) {
    for (auto _ : state) LoadEntityTemplates();
}

void BM_ReadRawEntityTemplates(benchmark::State& state) { RawReadOf(state, FilesOpenedBy(LoadEntityTemplates)); }

void TextMgrStartUp() {
    const std::string folder = Set().root.Path() + "/data";
    CTextMgr texts(folder.c_str());
    benchmark::DoNotOptimize(texts.GetText(100));
}

void BM_TextMgrStartUp(benchmark::State& state) {
    for (auto _ : state) TextMgrStartUp();
}

void BM_ReadRawTextMgr(benchmark::State& state) { RawReadOf(state, FilesOpenedBy(TextMgrStartUp)); }

// The game-rule lookup tables built from the same set (500 records each): their cost against
// BM_ReadRaw is the reading plus the filing by key.
void LoadRuleTables() {
    TableSet& set = Set();
    const std::string root = set.root.Path(), folder = root + "\\data";
    static CItemScript script;
    script.attributes.Set(0, 1);
    const ItemScriptLookup lookup = [](int) { return &script; };
    {
        size_t filed = 0;
        filed += CNpcTradeShopData(folder, lookup).Table().Lists().size();
        filed += CMallTradeShopData(folder, lookup).Table().Lists().size();
        filed += size_t(CGuildSkillBuyMoneyTable(folder).GetCount());
        filed += CPenaltyTable(root).AllReasons().size();
        filed += CMinimapRegistTable(folder).Entries().size();
        CBankCostTable bank;
        filed += size_t(bank.Load((folder + "\\bankcost.bin").c_str()));
        filed += CPlayerClassDamageTable(folder).GetCount();
        CItemEnchantTable enchant;
        filed += size_t(enchant.Load((folder + "\\ItemEnchant.bin").c_str()));
        CItemInitTable init;
        filed += size_t(init.Load(folder.c_str()));
        filed += size_t(CItemComData::GetInstance().Load(root, "\\data\\ItemCom.bin", "\\data\\ItemComGradeUp.bin",
                                                         "\\data\\ItemComPlusRate.bin"));
        filed += CSetItemAdvanceScriptManager(folder).FindSet(1) != nullptr;
        filed += CItemCombinationTable(folder, lookup).FindByMakeItem(1) != nullptr;
        filed += CItemUpgradeTable(folder, lookup).FindByMakeItem(1) != nullptr;
        filed += CItemOptionCombinationTable(folder).FindByMakeItem(1) != nullptr;
        filed += CSetItemScriptManager(folder).FindSet(1) != nullptr;
        CRecipeListTable recipes;
        filed += size_t(recipes.Load((folder + "\\RecipeList.bin").c_str()));
        benchmark::DoNotOptimize(filed);
    }
}

void BM_LoadRuleTables(benchmark::State& state) {
    for (auto _ : state) LoadRuleTables();
}

void BM_ReadRawRuleTables(benchmark::State& state) { RawReadOf(state, FilesOpenedBy(LoadRuleTables)); }

// Region grid sub-block lookups: each iteration builds the grid and asks one cell in each of the 64
// sub-blocks of a tile, so every lookup loads its sub-block (16 KB of cells and the 16-byte header).
// From plain files (0), through the packed file system's disk path (1, as a generated game folder
// has it), from an unmapped archive (2) and a mapped one (3). The counters: bytes read from the
// kernel per lookup against the sub-block's 16 KB (for the mapped archive, the bytes copied out of
// the mapping).
struct RegionTile {
    kit::TempDataRoot plain, packed;
    RegionTile() {
        std::string rdf(16 + 512 * 2048, '\0');
        std::memcpy(&rdf[0], "RDF ", 4);
        const uint8_t size[4] = {0x00, 0x02, 0x00, 0x00};  // 512
        std::memcpy(&rdf[8], size, 4);
        std::memcpy(&rdf[12], size, 4);
        plain.WriteFile("world/region/2-2.rdf", rdf);
        kit::ArchiveSet set(packed);
        set.Add("world\\", "world.pak").AddFile("region\\2-2.rdf", rdf);
        set.Write();
    }
};

void BM_RegionSubBlockLookup(benchmark::State& state) {
    static RegionTile tile;
    const int mode = int(state.range(0));
    const bool packed = mode >= 2;
    const kit::TempDataRoot& root = packed ? tile.packed : tile.plain;
    std::unique_ptr<CTamFileSystem> fs;
    if (mode >= 1) fs = std::make_unique<CTamFileSystem>(packed, true, (root.Path() + "/").c_str(), mode == 3);
    const std::string folder = root.Path() + "/world\\region";
    uint64_t bytes = 0, lookups = 0;
    for (auto _ : state) {
        CRegionMgr* mgr = CreateRegionMgr(nullptr, folder.c_str());
        const uint64_t before = mode == 3 ? CTableFile::BytesFetched() : kit::KernelBytesRead();
        for (int sx = 0; sx < 8; ++sx)
            for (int sz = 0; sz < 8; ++sz)
                benchmark::DoNotOptimize(mgr->GetRoomId(kit::CellCentre(2, sx * 64), kit::CellCentre(2, sz * 64)));
        bytes += (mode == 3 ? CTableFile::BytesFetched() : kit::KernelBytesRead()) - before;
        lookups += 64;
        DestroyRegionMgr();
    }
    const double perLookup = double(bytes) / double(lookups ? lookups : 1);
    state.counters["bytes_per_lookup"] = perLookup;
    // At most 1.1 wanted, through archives and the disk path alike.
    state.counters["read_ratio"] = perLookup / 16384.0;
    static const char* const kLabels[] = {"plain files", "disk path", "archive", "mapped archive (copied)"};
    state.SetLabel(kLabels[mode]);
}


BENCHMARK(BM_RegionSubBlockLookup)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRuleTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawRuleTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEntityTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawEntityTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMgrStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawTextMgr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawLargeTable)->Unit(benchmark::kMillisecond);
KAVEL_BENCH_PAIR("BM_LoadTables", "BM_ReadRaw", 2.0);
KAVEL_BENCH_PAIR("BM_LoadLargeTable", "BM_ReadRawLargeTable", 2.0);
// The raw read only fetches the rule tables' bytes; the loaders turn every record into the game's
// rule structures and file them by key (shop lists, combination and upgrade recipes by made item,
// set items, enchant and bank cost rows), with item scripts looked up for the shops and recipes:
// the filing is the cost, not the reading (13x since the wide tables' numbered columns are found
// once per table, not by name in every record; 150x before). The goal guards it.
KAVEL_BENCH_PAIR("BM_LoadRuleTables", "BM_ReadRawRuleTables", 30.0);
KAVEL_BENCH_PAIR("BM_LoadEntityTemplates", "BM_ReadRawEntityTemplates", 16);
KAVEL_BENCH_PAIR("BM_TextMgrStartUp", "BM_ReadRawTextMgr", 30);
// Its counters say the bytes read from the kernel against the sub-block's own.
KAVEL_BENCH_ALONE("BM_RegionSubBlockLookup");

}  // namespace bench_tables
