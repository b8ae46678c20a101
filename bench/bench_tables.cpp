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

// The client reads every table through its packed file system: from an archive, or, for a file no
// archive holds, from the plain file on the disk. A reading side is one of the two, made over a data
// root (Arg 0: the plain-file fallback, tam.cfg listing an archive of another folder; Arg 1: the
// tables packed in one archive, read without a mapping as the client's default does).
enum Source { kPlainFallback = 0, kArchive = 1 };
const char* const kSourceLabels[] = {"plain-file fallback", "archive"};

// Tables by name, written to the disk under data/ and packed into data.pak under "data\" alike.
struct TableFiles {
    kit::TempDataRoot disk, packed;
    std::vector<std::string> names;
    size_t bytes = 0;
    std::unique_ptr<kit::ArchiveSet> archives, fallback;
    TamArchiveWriter* writer = nullptr;
    TableFiles() {
        archives = std::make_unique<kit::ArchiveSet>(packed);
        writer = &archives->Add("data\\", "data.pak");
        fallback = std::make_unique<kit::ArchiveSet>(disk);
        fallback->Add("world\\", "world.pak").AddFile("region\\1-1.rdf", std::string(16, '\0'));
    }
    void Add(const std::string& name, const std::string& data) {
        disk.WriteFile("data/" + name, data);
        writer->AddFile(name, data);
        names.push_back(name);
        bytes += data.size();
    }
    void Write() {
        archives->Write();
        fallback->Write();
    }
    const kit::TempDataRoot& Root(Source source) const { return source == kArchive ? packed : disk; }
    // The folder as the game names it, below its root.
    std::string Folder(Source source) const { return Root(source).Path() + "/data"; }
    std::vector<std::string> Paths(Source source) const {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(Folder(source) + "\\" + name);
        return paths;
    }
};

// The packed file system of one side, alive while its benchmark runs.
std::unique_ptr<CTamFileSystem> OpenFileSystem(const TableFiles& files, Source source) {
    return std::make_unique<CTamFileSystem>(true, true, (files.Root(source).Path() + "/").c_str(), false);
}

struct TableSet {
    TableFiles files;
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
            files.Add(s.name, bytes);
        }
        for (const TableLayout* layout : AllTableLayouts()) {
            bool listed = false;
            for (const TableSpec& s : specs) listed = listed || s.layout == layout;
            if (listed) continue;
            kit::RecordFileBuilder records(*layout);
            for (int i = 0; i < 500; ++i) records.AddKnown(i);
            files.Add(layout->fileName, records.Bytes());
        }
        files.Write();
    }
};

TableSet& Set() {
    static TableSet set;
    return set;
}

// The files of the set's folders that load() opens, in order, as inotify reports them (the
// plain-file side: the archive side opens only its archive).
std::vector<std::string> FilesOpenedBy(const std::function<void()>& load) {
    TableSet& set = Set();
    const std::string root = set.files.disk.Path();
    const std::string folders[] = {root, root + "/data"};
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
                if (wd == event->wd && event->len > 0 && std::strcmp(event->name, "tam.cfg") != 0 &&
                    std::strstr(event->name, ".pak") == nullptr)
                    opened.push_back(folder + "/" + event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return opened;
}

// The plain way to the same bytes: each file opened through the packed file system and read whole,
// in one read, into a block of the kind the loader files its records in (from the same allocator:
// past 32 MB the reused huge-page block), kept until the next file. What a loader costs beyond it is
// cutting the bytes into records and filing them.
size_t ReadWhole(const std::vector<std::string>& paths) {
    size_t total = 0;
    for (const std::string& path : paths) {
        CTableFile file;
        if (!file.Open(path)) continue;
        const int64_t size = file.Size();
        if (size <= 0) continue;
        TableBlock block = NewTableBlock(size_t(size));
        if (!block) continue;
        total += file.Read(block.get(), size_t(size));
        benchmark::DoNotOptimize(block.get());
    }
    return total;
}

void RawReadOf(benchmark::State& state, const std::vector<std::string>& paths) {
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReadWhole(paths);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["files"] = double(paths.size());
}

void BM_LoadTables(benchmark::State& state) {
    TableSet& set = Set();
    const Source source = Source(state.range(0));
    const std::unique_ptr<CTamFileSystem> fs = OpenFileSystem(set.files, source);
    const std::vector<std::string> paths = set.files.Paths(source);
    for (auto _ : state) {
        size_t records = 0;
        for (const std::string& path : paths) {
            CSchemaTable table(*FindTableLayout(path));
            table.LoadFile(path.c_str());
            records += size_t(table.GetRecordCount());
        }
        benchmark::DoNotOptimize(records);
        if (records == 0) state.SkipWithError("no records loaded");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.files.bytes));
    state.SetLabel(kSourceLabels[source]);
}

void BM_ReadRaw(benchmark::State& state) {
    const Source source = Source(state.range(0));
    const std::unique_ptr<CTamFileSystem> fs = OpenFileSystem(Set().files, source);
    RawReadOf(state, Set().files.Paths(source));
    state.SetLabel(kSourceLabels[source]);
}

// One text table of over 64 MB, alone: its records go into one block past the allocator's
// threshold, which a reload takes again from the spare the last load gave back.
struct LargeTable {
    TableFiles files;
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
        files.Add("Text.bin", data);
        files.Write();
        bytes = data.size();
    }
};

LargeTable& Large() {
    static LargeTable table;
    return table;
}

// Arg 0: the source; arg 1: 0 a reload (the block the last load gave back is there to take), 1 a
// first load (that block is held aside before the timing, so the load maps fresh pages and faults
// every one of them in, as the client's first load of the table does). The page cache is warm in
// both: dropping it needs root.
struct LargeRun {
    Source source;
    bool first;
    std::unique_ptr<CTamFileSystem> fs;
    std::string path;
    TableBlock held;
    explicit LargeRun(benchmark::State& state)
        : source(Source(state.range(0))), first(state.range(1) != 0), fs(OpenFileSystem(Large().files, source)),
          path(Large().files.Paths(source).front()) {
        state.SetLabel(std::string(kSourceLabels[source]) + (first ? ", first load" : ", reload"));
    }
    // Before each timed load: the spare block taken out of reach (the last one held is given back
    // and unmapped, as the spare slot is full).
    void HoldSpare(benchmark::State& state) {
        if (!first) return;
        state.PauseTiming();
        held.reset();
        held = NewTableBlock(Large().bytes);
        state.ResumeTiming();
    }
};

void BM_LoadLargeTable(benchmark::State& state) {
    LargeRun run(state);
    for (auto _ : state) {
        run.HoldSpare(state);
        CSchemaTable table(TextTableLayout());
        table.LoadFile(run.path.c_str());
        benchmark::DoNotOptimize(table.GetRecordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Large().bytes));
}

void BM_ReadRawLargeTable(benchmark::State& state) {
    LargeRun run(state);
    const std::vector<std::string> paths{run.path};
    for (auto _ : state) {
        run.HoldSpare(state);
        benchmark::DoNotOptimize(ReadWhole(paths));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Large().bytes));
}

// The entity template database from the same set: both load batches (500 rows per entity table),
// every row turned into its template. Against BM_ReadRaw: reading, conversion and filing by type word.
void LoadEntityTemplates() {
    const std::string folder = Set().files.disk.Path() + "\\data";
    EntityScriptManager scripts(folder);
    scripts.LoadBinFilesAfter(folder);
    benchmark::DoNotOptimize(scripts.GetScriptCount());
}

// The loaders below read the plain-file side, as the client does for a table no archive holds.
void Repeat(benchmark::State& state, void (*load)()) {
    const std::unique_ptr<CTamFileSystem> fs = OpenFileSystem(Set().files, kPlainFallback);
    for (auto _ : state) load();
}

void RawReadOfFilesOpenedBy(benchmark::State& state, void (*load)()) {
    const std::unique_ptr<CTamFileSystem> fs = OpenFileSystem(Set().files, kPlainFallback);
    RawReadOf(state, FilesOpenedBy(load));
}

void BM_LoadEntityTemplates(benchmark::State& state) { Repeat(state, LoadEntityTemplates); }

void BM_ReadRawEntityTemplates(benchmark::State& state) { RawReadOfFilesOpenedBy(state, LoadEntityTemplates); }

void TextMgrStartUp() {
    const std::string folder = Set().files.disk.Path() + "/data";
    CTextMgr texts(folder.c_str());
    benchmark::DoNotOptimize(texts.GetText(100));
}

void BM_TextMgrStartUp(benchmark::State& state) { Repeat(state, TextMgrStartUp); }

void BM_ReadRawTextMgr(benchmark::State& state) { RawReadOfFilesOpenedBy(state, TextMgrStartUp); }

// The game-rule lookup tables built from the same set (500 records each): their cost against
// BM_ReadRaw is the reading plus the filing by key.
void LoadRuleTables() {
    TableSet& set = Set();
    const std::string root = set.files.disk.Path(), folder = root + "\\data";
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

void BM_LoadRuleTables(benchmark::State& state) { Repeat(state, LoadRuleTables); }

void BM_ReadRawRuleTables(benchmark::State& state) { RawReadOfFilesOpenedBy(state, LoadRuleTables); }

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

BENCHMARK(BM_LoadTables)->Arg(kPlainFallback)->Arg(kArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRaw)->Arg(kPlainFallback)->Arg(kArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRuleTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawRuleTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEntityTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawEntityTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMgrStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawTextMgr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeTable)->ArgsProduct({{kPlainFallback, kArchive}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawLargeTable)->ArgsProduct({{kPlainFallback, kArchive}, {0, 1}})->Unit(benchmark::kMillisecond);
// Goals. Every table loader below keeps its records where one read put them and files a pointer to
// each (8 bytes beside records of a few hundred): the plain read of the same bytes into the same
// kind of block is its floor. The record-cut pairs may take a quarter more than the read: the
// pointers' writes are under 2 % of the read's, and the rest is the loader's own open of each file
// (its translators' folder check and schema lookup) on the set's small tables.
KAVEL_BENCH_PAIR("BM_LoadTables/0", "BM_ReadRaw/0", 1.25);
KAVEL_BENCH_PAIR("BM_LoadTables/1", "BM_ReadRaw/1", 1.25);
// The 72 MB table is one read into one block, as the baseline's: a reload takes the block the last
// load gave back, so beyond the read there is only the walk over 100,000-odd records; a tenth is a
// share of the read well above that walk.
KAVEL_BENCH_PAIR("BM_LoadLargeTable/0/0", "BM_ReadRawLargeTable/0/0", 1.1);
KAVEL_BENCH_PAIR("BM_LoadLargeTable/1/0", "BM_ReadRawLargeTable/1/0", 1.1);
// A first load faults in 72 MB of fresh pages on both sides (some 145 ms, whose speed swings with the
// machine's memory traffic by more than the walk costs). It happens once, at start-up: beyond the
// read it may add a tenth of the 1 s to the login window, (145 + 100) / 145.
KAVEL_BENCH_PAIR("BM_LoadLargeTable/0/1", "BM_ReadRawLargeTable/0/1", 1.7);
KAVEL_BENCH_PAIR("BM_LoadLargeTable/1/1", "BM_ReadRawLargeTable/1/1", 1.7);
// The loaders below do more than cut records: they turn every record into the game's structures and file them
// by key (shop lists, recipes by made item, set items, enchant and bank cost rows, item scripts looked up for
// shops and recipes; entity templates by type word; texts by number). No plain way does that work, so their
// goals come from the start-up a player waits through: the login window within 1 s of a warm start, of which
// these sets (500 records a rule and entity table, 34 MB of text) may take a tenth each for the text and the
// rule tables and a fiftieth for the entity templates (a tenth of the rule tables' bytes). Beyond the raw
// reads, the loader files every record by its key. Measured 3.96x in this round's run on two pinned cores of
// the loaded machine (4.57x the round before): the goal leaves the machine's swing between such runs and
// misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_LoadRuleTables", "BM_ReadRawRuleTables", 9.0);
// The texts: measured 6.8x in this round's run (10.9x the round before); under three times the lower.
KAVEL_BENCH_PAIR("BM_TextMgrStartUp", "BM_ReadRawTextMgr", 18);
// The entity templates: measured 4.4x in this round's run (5.0x the round before); about twice the higher.
KAVEL_BENCH_PAIR("BM_LoadEntityTemplates", "BM_ReadRawEntityTemplates", 10);
// Its counters say the bytes read from the kernel against the sub-block's own.
KAVEL_BENCH_ALONE("BM_RegionSubBlockLookup");

}  // namespace bench_tables
