// Feeds arbitrary bytes to the record-table reader, the schema rendering, the text tables, the
// reserved-definition grammar and the region grid readers.
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/TextMgr.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kavel-fuzz-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        std::string f = made ? made : tmpl;
        std::filesystem::create_directories(f + "/data");
        std::filesystem::create_directories(f + "/region/instancezone");
        return f;
    }();
    return folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size, const std::string& prefix = {}) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(prefix.data(), std::streamsize(prefix.size()));
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::string Header(const char* magic, std::initializer_list<int32_t> words) {
    std::string h(magic, 4);
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) h += char(uint8_t(uint32_t(w) >> (8 * i)));
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Record reading and rendering with every layout.
    for (const TableLayout* layout : AllTableLayouts()) {
        CTableFile file;
        file.OpenMemory(data, size);
        CSchemaTable table(*layout);
        table.ReadRecords(file, 1);
        table.ReadRecords(file, -1);
        (void)ExportTableText(table);
    }
    std::vector<uint8_t> imported;
    std::string err;
    ImportTableText(TextTableLayout(), std::string_view(reinterpret_cast<const char*>(data), size), imported, err);

    // The Args grammar on the bytes as a text.
    std::string args(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
    const std::string& dir = Folder();
    {
        CReservedDef def((dir + "/data").c_str());
        def.ParseArgs(args.c_str(), 0);
        def.ParseArgs(args.c_str(), 0);
        (void)def.GetInt(0, 0);
        (void)def.GetText(0, 1);
        (void)def.GetInt64(0, 2);
    }

    // Text tables and reserved definitions from files of these bytes.
    Write(dir + "/data/Text.bin", data, size);
    Write(dir + "/data/UIText.bin", data, size);
    Write(dir + "/data/ReservedDef.bin", data, size);
    Write(dir + "/data/Region.bin", data, size);
    Write(dir + "/data/Room.bin", data, size);
    {
        CTextMgr texts((dir + "/data").c_str());
        CReservedDef def((dir + "/data").c_str());
        int32_t id = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                         uint32_t(data[3]) << 24)
                               : 0;
        texts.EnableShowTextIds();
        (void)texts.GetText(id);
        (void)texts.GetUIText(id);
        (void)texts.GetVoiceById(id, 0);
        (void)texts.GetJobText(uint32_t(id));
        char out[512];
        texts.FormatText(id, out, sizeof out, "%s,%d,%s", args.c_str(), id, "x");
    }

    // Region grid files: with a valid header when the first byte is even, as given otherwise.
    bool raw = size > 0 && (data[0] & 1);
    Write(dir + "/region/4-0.rdf", data, size, raw ? std::string() : Header("RDF ", {0, 512, 512}));
    Write(dir + "/region/4-0_s.nrd", data, size, raw ? std::string() : Header("NRD ", {2, 512, 512, 8, 8}));
    Write(dir + "/region/instancezone/zone.rdf", data, size, Header("RDF ", {0, 512, 512}));
    CRegionMgr* mgr = CreateRegionMgr((dir + "/data").c_str(), (dir + "/region").c_str());
    for (int i = 0; i < 4; ++i) {
        float x = 4 * 262144.0f + float(i) * 70000.0f + 17.0f, z = float(i) * 60000.0f + 3.0f;
        uint32_t sound;
        (void)mgr->GetRegionId(x, z);
        (void)mgr->GetSoundRegionId(x, z, sound);
        (void)mgr->GetOccupationWarAreaIndex(x, z);
        (void)mgr->GetRegionRecordAt(x, z);
    }
    mgr->RegisterNamedBlockFile("zone.rdf", 6, 5, 0);
    (void)mgr->GetRoomId(6 * 262144.0f + 1000.0f, 5 * 262144.0f + 1000.0f);
    mgr->Update(16.0f);
    if (CRegionTable* table = GetRegionTable()) (void)table->GetPlaceName(1, 1);
    DestroyRegionMgr();
    return 0;
}
