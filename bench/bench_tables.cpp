// Loading record tables against reading the same bytes raw. The set is about 60 MB of generated
// text and region tables and 500 records of every other table; the ratio of the two times is the
// cost of the per-record reading and allocation.
#include "support/TableKit.h"
#include "tables/RecordTable.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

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

void BM_ReadRaw(benchmark::State& state) {
    TableSet& set = Set();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& path : set.paths) {
            FILE* f = plat::OpenFile(path, "rb");
            size_t got;
            while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) total += got;
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes));
}

void BM_TextMgrStartUp(benchmark::State& state) {
    TableSet& set = Set();
    std::string folder = set.root.Path() + "/data";
    for (auto _ : state) {
        CTextMgr texts(folder.c_str());
        benchmark::DoNotOptimize(texts.GetText(100));
    }
}

}  // namespace

BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMgrStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
