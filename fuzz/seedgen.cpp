// kavel-fuzzseeds OUT_DIR [SRC_DIR [GAME_DIR]]: writes the seed corpus of every fuzz target into
// OUT_DIR/<target>/, made by the project's own writers: archives and their configuration, whole
// tables of every layout (and the readable sources of SRC_DIR/text and SRC_DIR/tables), gate-road
// frames for the client's real handlers and login bodies, the test kit's texture files, and the
// effect, path, quest and word-list files the data tools laid into the game folder GAME_DIR.
// Nothing binary is kept in the sources.
#include "Interface3/MainInterface/SetFileManager.h"
#include "utility/OptionConfig.h"
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "platform/FileSystem.h"
#include "Frame/GateInfoFile.h"
#include "FuzzItems.h"
#include "FuzzMessageGroup.h"
#include "FuzzWorld.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/ItemMessages.h"
#include "Network/LootMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Network/BankMessages.h"
#include "Network/CardGameMessages.h"
#include "Network/FishingMessages.h"
#include "Network/CraftMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/ProtocolData.h"
#include "platform/Sound.h"
#include "support/AviWriter.h"
#include "support/CardGameBodies.h"
#include "support/ConsignPages.h"
#include "support/EntityMessageBodies.h"
#include "support/GuildBodies.h"
#include "support/HonorBodies.h"
#include "support/ItemKit.h"
#include "support/ItemPetBodies.h"
#include "support/MapLoginBodies.h"
#include "support/PatchFiles.h"
#include "support/QuestFiles.h"
#include "support/StallBodies.h"
#include "support/TerrainFiles.h"
#include "support/TextureFiles.h"
#include "support/UiLayoutFile.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/RuleTableSchemas.h"
#include "tables/WorldTableSchemas.h"
#include "quest/SiegeCastleTable.h"

#include <array>
#include <algorithm>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

int g_written = 0;

void SeedFile(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++g_written;
}

void Seed(const fs::path& dir, const std::string& name, uint8_t first, const std::vector<uint8_t>& rest) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(first));
    out.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
    ++g_written;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
// A whole file in one read (empty when it cannot be read): a stream iterator takes a byte a call,
// which at -O0 (CI's tools) was most of the writer's 13 s.
std::string ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return {};
    std::string text(size_t(size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text;
}
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) { return Bytes(ReadText(path)); }

void PutFrame(std::vector<uint8_t>& out, uint16_t opcode, const std::vector<uint8_t>& body) {
    out.push_back(uint8_t(opcode));
    out.push_back(uint8_t(opcode >> 8));
    out.push_back(uint8_t(body.size()));
    out.push_back(uint8_t(body.size() >> 8));
    out.insert(out.end(), body.begin(), body.end());
}

// A body whose first word is the given result and whose further words count up, so counted
// fields and indexes inside the seeds stay small.
std::vector<uint8_t> Body(size_t size, int32_t result) {
    std::vector<uint8_t> b(size, 0);
    for (size_t i = 0; i < 4 && i < size; ++i) b[i] = uint8_t(uint32_t(result) >> (8 * i));
    for (size_t i = 4; i + 4 <= size && i < 16; i += 4) b[i] = uint8_t(i / 4);
    return b;
}

void TamSeeds(const fs::path& dir) {
    std::vector<uint8_t> pak, tel;
    std::string config;
    fuzzkit::TamFixture(pak, tel, config);
    for (uint8_t mode : {0x00, 0x04, 0x08, 0x0C}) Seed(dir, "tel-" + std::to_string(mode), mode, tel);
    const std::string lines = config + "# a comment\n\t  other\\ = o.pak : sub\\\nno equals here\nk2 =k.pak\r\n=\n";
    for (uint8_t mode : {0x01, 0x05}) Seed(dir, "cfg-" + std::to_string(mode), mode, Bytes(lines));
    for (uint8_t mode : {0x02, 0x06}) Seed(dir, "pak-" + std::to_string(mode), mode, pak);
    // More keys than the archive limit, all on the one archive.
    std::string many;
    for (int i = 0; i < 48; ++i) many += TamConfigLine("k" + std::to_string(i) + "\\", "k.pak", "") + "\n";
    for (uint8_t mode : {0x01, 0x05}) Seed(dir, "cfg-many-" + std::to_string(mode), mode, Bytes(many));
}

// The patcher's lists, packages and local files, each behind the mode byte fuzz_patchlists reads.
void PatchListSeeds(const fs::path& dir) {
    kit::PatchServerFolder server;
    server.AddFile("data/char/hero.dds", std::string(5000, 'h') + "tail", 7, kit::FileTimeOf(1600000000));
    server.AddFile("top.bin", "top", 2);
    server.AddDeleted("old/gone.txt", 3);
    server.AddManualPackage("patch_1.mrp", 1, 2, {{"ui/a.txt", "alpha"}, {"b.bin", std::string(3000, 'b')}});
    server.AddManualPackage("patch_2.mrp", 2, 3, {{"c.txt", "gamma"}}, false);
    server.SetVersions({1, 2, 3});
    const auto objects = server.Objects();
    Seed(dir, "autolist", 0, Bytes(objects.at("env/fileinfo.lst")));
    Seed(dir, "deletelist", 0, Bytes(objects.at("env/delete.lst")));
    Seed(dir, "manuallist", 0, Bytes(objects.at("env/manualinfo.lst")));
    Seed(dir, "versionlist", 0, Bytes(objects.at("env/versioninfo.lst")));
    for (uint8_t mode : {1, 2}) Seed(dir, "mrp-" + std::to_string(mode), mode, Bytes(objects.at("manual_patch/patch_1.mrp")));
    Seed(dir, "payload", 3, Bytes(objects.at("data/char/hero.dds.pak")));
    kit::PatchRecord record;
    record.localFile = "x.bin";
    Seed(dir, "payload-stored", 3, Bytes(kit::PackagePayload("stored bytes", record, false)));
    Seed(dir, "payload-mrp", 4, Bytes(kit::PackagePayload(std::string(2100, 'm'), record, true)));
    Seed(dir, "log", 5, Bytes(kit::TransferLogBytes({{"a.dds", "/d"}, {"b.dds", "/e"}}, {1, 2}) + "part"));
    TamArchiveWriter pack;
    pack.AddFile("a.bin", std::string(300, 'a'));
    pack.AddFile("sub\\b.bin", std::string("b"));
    pack.AddDeletedFile("gone.bin", std::vector<uint8_t>(100, 'g'));
    std::vector<uint8_t> pak, tel;
    pack.Build(pak, tel);
    for (uint8_t mode : {6, 14}) Seed(dir, "tel-" + std::to_string(mode), mode, tel);
    for (uint8_t mode : {7, 15}) Seed(dir, "pak-" + std::to_string(mode), mode, pak);
    Seed(dir, "xml", 5, Bytes(kit::FilePatchListXml({{"data/a.txt", 3}, {"data/a.txt", 4}, {"x\\y.bin", 0}})));
}

size_t LayoutIndex(const TableLayout* layout) {
    const auto& all = AllTableLayouts();
    return size_t(std::find(all.begin(), all.end(), layout) - all.begin());
}

// A layout's table as text: its header and three rows of small numbers.
std::string LayoutText(const TableLayout& layout) {
    std::string text;
    for (size_t i = 0; i < layout.fields.size(); ++i) text += (i ? "\t" : "") + layout.fields[i].name;
    text += "\n";
    for (int row = 1; row <= 3; ++row) {
        for (size_t i = 0; i < layout.fields.size(); ++i) text += (i ? "\t" : "") + std::to_string(row);
        text += "\n";
    }
    return text;
}

// Every layout read as records and as text, from made-up rows and from the readable sources of
// SRC_DIR/text and SRC_DIR/tables; then each of the other readers from the tables it reads.
void TableSeeds(const fs::path& dir, const std::string& sources) {
    const size_t layouts = AllTableLayouts().size();
    std::vector<uint8_t> exp, region, reserved, text, player;
    for (const TableLayout* layout : AllTableLayouts()) {
        const std::string made = LayoutText(*layout);
        std::vector<uint8_t> bytes;
        std::string err;
        const size_t at = LayoutIndex(layout);
        Seed(dir, "text-" + layout->fileName, fuzzkit::TableSelector(layouts + at), Bytes(made));
        if (!ImportTableText(*layout, made, bytes, err)) continue;
        Seed(dir, "layout-" + layout->fileName, fuzzkit::TableSelector(at), bytes);
        if (layout == &ExpTableLayout()) exp = bytes;
        if (layout == &RegionTableLayout()) region = bytes;
        if (layout == &ReservedDefTableLayout()) reserved = bytes;
        if (layout == &TextTableLayout()) text = bytes;
        if (layout == &PlayerEntityTableLayout()) player = bytes;
    }
    std::error_code ec;
    if (!sources.empty()) {
        for (const char* sub : {"text", "tables"}) {
            for (const auto& entry : fs::directory_iterator(fs::path(sources) / sub, ec)) {
                if (entry.path().extension() != ".tsv") continue;
                const TableLayout* layout = FindTableLayout(entry.path().stem().string() + ".bin");
                if (!layout) continue;
                const std::string source = ReadText(entry.path());
                const size_t at = LayoutIndex(layout);
                Seed(dir, "data-text-" + layout->fileName, fuzzkit::TableSelector(layouts + at), Bytes(source));
                std::vector<uint8_t> bytes;
                std::string err;
                if (!ImportTableText(*layout, source, bytes, err)) continue;
                Seed(dir, "data-" + layout->fileName, fuzzkit::TableSelector(at), bytes);
                if (layout == &TextTableLayout()) text = bytes;
                if (layout == &ReservedDefTableLayout()) reserved = bytes;
            }
        }
    }
    using fuzzkit::TableReaderSelector;
    for (const char* args : {"count=3;name=\"north gate\";rate=-2.5;big=123456789012", "a=1/b=2 ; c = \"x\"",
                             "level10=7;-3;\"open", "x=1.5.5;y==2"})
        Seed(dir, "reserved-args-" + std::to_string(g_written), TableReaderSelector(fuzzkit::kTableReservedArgs),
             Bytes(args));
    Seed(dir, "reader-text", TableReaderSelector(fuzzkit::kTableTextFiles), text);
    Seed(dir, "reader-reserved", TableReaderSelector(fuzzkit::kTableReservedFile), reserved);
    Seed(dir, "reader-region", TableReaderSelector(fuzzkit::kTableRegionRecords), region);
    // Grid cells after the header: region ids 1..3 in the first lines.
    std::vector<uint8_t> cells(4 * 512 * 2, 0);
    for (size_t i = 0; i < cells.size(); i += 4) cells[i] = uint8_t(1 + (i / 4) % 3);
    Seed(dir, "reader-grids", TableReaderSelector(fuzzkit::kTableRegionGrids), cells);
    std::vector<uint8_t> raw = Bytes(fuzzkit::SoundGridHeader());
    raw.insert(raw.end(), cells.begin(), cells.end());
    Seed(dir, "reader-grids-raw", TableReaderSelector(fuzzkit::kTableRegionRaw), raw);
    // Each player record followed by its sub-record count (two) and the sub-records.
    std::vector<uint8_t> players;
    for (size_t at = 0; at + CPlayerRecordTable::kRecordSize <= player.size(); at += CPlayerRecordTable::kRecordSize) {
        players.insert(players.end(), player.begin() + long(at), player.begin() + long(at + CPlayerRecordTable::kRecordSize));
        players.insert(players.end(), {2, 0, 0, 0});
        players.insert(players.end(), 2 * CPlayerRecordTable::kSubRecordSize, uint8_t('a'));
    }
    Seed(dir, "reader-player", TableReaderSelector(fuzzkit::kTablePlayer), players);
    Seed(dir, "reader-paths", TableReaderSelector(fuzzkit::kTableLoadPaths), exp);
    // Records of small keys and kinds: every rule table finds entries, buckets and pages in them.
    std::vector<uint8_t> rules(4 * 620, 0);
    for (size_t i = 0; i < rules.size(); i += 4) rules[i] = uint8_t(1 + (i / 4) % 11);
    Seed(dir, "reader-rules", TableReaderSelector(fuzzkit::kTableRuleTables), rules);
    // One 800-byte row with a monster type word at 4 (and the NPC and placement type word at 0).
    std::vector<uint8_t> entities(800, 0);
    entities[2] = 5;
    entities[6] = 4;
    entities[7] = 0;
    entities[4] = 1;
    Seed(dir, "reader-entities", TableReaderSelector(fuzzkit::kTableEntityTemplates), entities);
    // The sound tables: two 1282-byte skill-sound records of skill 515, then the same bytes read as
    // 208-byte far-ambience rows and a 1664-byte talk line.
    std::vector<uint8_t> sounds(2 * 1282, 0);
    for (size_t at : {size_t(0), size_t(1282)}) {
        sounds[at] = 0x03;
        sounds[at + 1] = 0x02;
        for (size_t column = 0; column < 5; ++column) {
            const std::string name = "voice" + std::to_string(column) + ".wav";
            std::copy(name.begin(), name.end(), sounds.begin() + long(at + 2 + column * 256));
        }
    }
    Seed(dir, "reader-sounds", TableReaderSelector(fuzzkit::kTableSoundTables), sounds);
    // Two portals: a fixed one of a known name and a point of a random group.
    std::vector<uint8_t> portals = {2, 0, 0, 0};
    for (const char* name : {"PORTAL_H01", "RANDOM_PORTAL_FOR_Tutorial"}) {
        std::vector<uint8_t> record(76, 0);
        std::memcpy(record.data(), name, std::strlen(name));
        record[66] = 0x7A;  // x = 1000.0f
        record[67] = 0x44;
        portals.insert(portals.end(), record.begin(), record.end());
    }
    Seed(dir, "reader-portals", TableReaderSelector(fuzzkit::kTablePortals), portals);
}

void NetworkSeeds(const fs::path& dir) {
    // One frame per login kind and size, in both frames, and the whole gate road in one stream.
    std::vector<uint8_t> road;
    for (const fuzzkit::LoginHandler& h : fuzzkit::LoginHandlers()) {
        for (size_t size : fuzzkit::SeedBodySizes()) {
            std::vector<uint8_t> frames;
            PutFrame(frames, h.opcode, Body(size, 0));
            char name[64];
            std::snprintf(name, sizeof name, "frame-%04x-%zu", h.opcode, size);
            Seed(dir, std::string(name) + "-gate", 0xFF, frames);
            Seed(dir, std::string(name) + "-game", 0xFE, frames);
        }
        PutFrame(road, h.opcode, Body(h.opcode == RCM_GATE_ALLCHARACTER ? size_t(kCharacterListSize) : 40, 0));
    }
    Seed(dir, "gate-road-whole", 0xFF, road);
    // The treasure box's open answer counting more items than its six places, the trade search's
    // answer and the guild point purchase's answer, in the game frame.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{{0x140D, 630}, {0x1217, 38}, {0x212B, 10}}) {
        std::vector<uint8_t> body = Body(size, 0);
        if (opcode == 0x140D) body[19] = 9;
        if (opcode == 0x212B) body[1] = 0;
        std::vector<uint8_t> frames;
        PutFrame(frames, opcode, body);
        char name[48];
        std::snprintf(name, sizeof name, "periphery-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    // The bank's lists, moves and PIN answers at their sizes, in the game frame.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1D2A, 6599}, {0x1D2B, 6607}, {0x1448, 6610}, {0x1449, 6618}, {0x1D0E, 6}, {0x1D12, 1}, {0x1D13, 8},
             {0x1D14, 3}, {0x1D15, 9}, {0x1D16, 5}, {0x1D17, 3}, {0x1D18, 3}, {0x8005, 1}, {0x8006, 2},
             // The costume bank's list, moves and rent; the event and mall pages; the money exchange and
             // the board-game window's answers.
             {0x1D2F, 6591}, {0x1D32, 3}, {0x1D33, 3}, {0x1D34, 7}, {0x146F, 16}, {0x1470, 19}, {0x1457, 1835},
             {0x1447, 1835}, {0x1822, 17}, {0x1823, 25}, {0x1824, 9}, {0x0354, 9}, {0x0304, 25}}) {
        std::vector<uint8_t> frames;
        std::vector<uint8_t> body = Body(size, 0);
        if (opcode == 0x1D2F) {
            body[1] = 54;
            body[2] = 108;  // more records than the 54 slots take
        } else if (opcode == 0x1457 || opcode == 0x1447) {
            body[1] = 61;  // total 61, a count of 31 beyond the page's 30 records
            body[3] = 31;
        } else if (size >= 6599) {
            // A list of two records, the second for a slot beyond the bank's 54.
            body[size >= 6610 ? 20 : 9] = 54;
            body[size == 6599 ? 10 : size == 6607 ? 18 : size == 6610 ? 21 : 29] = 2;
        }
        PutFrame(frames, opcode, body);
        char name[48];
        std::snprintf(name, sizeof name, "bank-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    // The point reset answers at their sizes in the game frame: the item uses (success byte at 192,
    // 191 for 0x1433), the composition (success byte 1) and the reset at an NPC (byte 2 or 5), each
    // as a success and with an error code.
    for (const auto& [opcode, size, success] : std::vector<std::tuple<uint16_t, size_t, size_t>>{
             {0x1417, 205, 192}, {0x1433, 204, 191}, {0x1418, 194, 192}, {0x1416, 63, 1}, {0x1818, 183, 2},
             {0x181C, 198, 5}}) {
        for (uint8_t error : {uint8_t(0), uint8_t(84)}) {
            std::vector<uint8_t> frames;
            std::vector<uint8_t> body = Body(size, 0);
            body[0] = error;
            body[success] = 1;
            PutFrame(frames, opcode, body);
            char name[48];
            std::snprintf(name, sizeof name, "point-reset-%04x-%u", opcode, unsigned(error));
            Seed(dir, name, 0xFE, frames);
        }
    }
    // The composition answers of window 38 at their sizes in the game frame (64, 67, 308, 311, 613,
    // 614, 62, 64, 63 and 682 bytes), each as a success with a record in bag 1 slot 5, with code 2 and
    // cut short.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1427, 64}, {0x143B, 67}, {0x1428, 308}, {0x143C, 311}, {0x1D29, 613}, {0x1D2C, 614}, {0x1440, 62},
             {0x1429, 64}, {0x143D, 64}, {0x1442, 63}, {0x144D, 682}}) {
        for (uint8_t code : {uint8_t(0), uint8_t(2), uint8_t(8)}) {
            for (bool cut : {false, true}) {
                std::vector<uint8_t> frames;
                std::vector<uint8_t> body = Body(cut ? size / 2 : size, 0);
                body[0] = code;
                if (body.size() > 12) {
                    body[1] = 1;
                    body[2] = 3;
                    body[3] = 0xB9, body[4] = 0x0B;  // item type 3001
                    body[7] = 0x53;
                }
                PutFrame(frames, opcode, body);
                char name[48];
                std::snprintf(name, sizeof name, "composition-%04x-%u%s", opcode, unsigned(code), cut ? "-cut" : "");
                Seed(dir, name, 0xFE, frames);
            }
        }
    }
    // The item processing answers: repair (7184 bytes, mode 2 with a count past its entries), the
    // durability notice (841), the repair status (177), windows 407 and 408 (5, 1) and the reserved
    // kinds, whole and cut short.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x145D, 7184}, {0x145C, 841}, {0x145E, 177}, {0x1455, 5}, {0x1456, 1}, {0x1460, 12}, {0x1461, 12}, {0x1463, 1}}) {
        for (bool cut : {false, true}) {
            std::vector<uint8_t> frames;
            std::vector<uint8_t> body = Body(cut ? size / 2 : size, 0);
            if (opcode == 0x145D && body.size() > 24) {
                body[1] = 2, body[5] = 255, body[14] = 1, body[15] = 0;
                body[24] = 1, body[25] = 1, body[26] = 50;
            }
            if (opcode == 0x145C && body.size() > 9) body[0] = 255, body[9] = 1, body[10] = 1, body[11] = 50;
            PutFrame(frames, opcode, body);
            char name[48];
            std::snprintf(name, sizeof name, "item-process-%04x%s", opcode, cut ? "-cut" : "");
            Seed(dir, name, 0xFE, frames);
        }
    }
    // The reinforcement answers in the game frame: 0x1453 (24 bytes: work item at bag 1 slot 0, a side
    // item position, new level) and 0x1472 (23 bytes), each carried out and refused.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{{0x1453, 24}, {0x1472, 23}}) {
        for (uint8_t error : {uint8_t(0), uint8_t(7)}) {
            std::vector<uint8_t> frames;
            std::vector<uint8_t> body = Body(size, 0);
            body[0] = error;
            body[1] = 1;
            body[size == 24 ? 11 : 10] = 1;
            body[size == 24 ? 21 : 20] = 1;
            body[size == 24 ? 22 : 21] = 1;
            body[size - 1] = 5;
            PutFrame(frames, opcode, body);
            char name[48];
            std::snprintf(name, sizeof name, "reinforce-%04x-%u", opcode, unsigned(error));
            Seed(dir, name, 0xFE, frames);
        }
    }
    // The instance-dungeon answers at their sizes in the game frame, and the entry road in one
    // stream: information (elemental kind, id 7), enter (map 64), stage, map loaded, stage info and
    // a stage start.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x2501, 27}, {0x2503, 11}, {0x2504, 11}, {0x2505, 5}, {0x2506, 14}, {0x2507, 12}, {0x2508, 4},
             {0x2509, 20}, {0x250A, 13}, {0x250B, 24}, {0x250C, 4}, {0x250D, 12}, {0x250E, 81}, {0x2511, 17},
             {0x2512, 62}, {0x2513, 4}, {0x2514, 25}, {0x2519, 21}, {0x251F, 1}, {0x2520, 28}, {0x2522, 8},
             {0x2529, 25}, {0x252B, 1}, {0x252C, 16}, {0x251A, 1108}, {0x251B, 1984}, {0x252A, 1108}, {0x251C, 73},
             {0x251D, 17}, {0x2521, 1039}, {0x2523, 168}, {0x2525, 27}, {0x2502, 6}, {0x2528, 12}}) {
        std::vector<uint8_t> frames;
        PutFrame(frames, opcode, Body(size, 0));
        char name[48];
        std::snprintf(name, sizeof name, "indun-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    {
        std::vector<uint8_t> road;
        PutFrame(road, 0x2503, {0, 0, 0, 0, 1, 0, 0, 7, 0, 0, 0});
        PutFrame(road, 0x2505, {0, 64, 0, 0, 0});
        std::vector<uint8_t> stage(14, 0);
        stage[5] = 0x49;  // x, z = 1572864, 1310720: tile (6, 5)
        stage[4] = 0xC0;
        stage[13] = 0x49;
        stage[12] = 0xA0;
        PutFrame(road, 0x2506, stage);
        PutFrame(road, 0x2513, {0, 0, 0, 0});
        PutFrame(road, 0x250B, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0});
        PutFrame(road, 0x250D, {1, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0});
        PutFrame(road, 0x2522, {7, 0, 0, 0, 0, 0, 0, 0});
        Seed(dir, "indun-road-whole", 0xFE, road);
    }
    // The event windows' answers and notices at their sizes, in the game frame: an attendance card,
    // a lucky number board, picks beyond the wheels and a full rolling banner among them.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1849, 5}, {0x184A, 22}, {0x184B, 3}, {0x184C, 19}, {0x184D, 2}, {0x184E, 29}, {0x1834, 2843},
             {0x1837, 4}, {0x182D, 59}, {0x1832, 32}, {0x1833, 5}, {0x182B, 6}, {0x1A11, 14}, {0x1A14, 5},
             {0x1A1E, 5}, {0x1A20, 9}, {0x1A29, 9}, {0x1A21, 5}, {0x1A22, 66}}) {
        std::vector<uint8_t> frames;
        std::vector<uint8_t> body = Body(size, 0);
        if (opcode == 0x184B) body = {0, 60, 7};
        if (opcode == 0x1834) body[0] = 200;  // more entries than the banner's fourteen
        if (opcode == 0x1849) body = {0, 40, 7, 0, 1};
        PutFrame(frames, opcode, body);
        char name[48];
        std::snprintf(name, sizeof name, "event-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    // The honor notices and answers at their sizes: lists with counts past their stores.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1A30, 3909}, {0x1464, 14}, {0x1216, 5}, {0x1306, 7}, {0x1465, 61}, {0x1466, 21}, {0x1468, 2112},
             {0x1469, 3673}, {0x146A, 9}, {0x146B, 8}}) {
        std::vector<uint8_t> body = Body(size, 0);
        if (opcode == 0x1A30) body[2] = 51;                   // one entry past fifty
        if (opcode == 0x1468 || opcode == 0x1469) body[1] = 200;  // more items than the answer holds
        std::vector<uint8_t> frames;
        PutFrame(frames, opcode, body);
        char name[48];
        std::snprintf(name, sizeof name, "honor-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    // The mercenary answers and notices of group 0x1A and the kill ranking, at their sizes: row counts
    // past every store (list 10, ranking 50, pages 20 and 3, kill ranking 100) and a negative count.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1A31, 7452}, {0x1A32, 1484}, {0x1A33, 1}, {0x1A35, 149}, {0x1A36, 1}, {0x1A37, 143}, {0x1A38, 1},
             {0x1A39, 144}, {0x1A3A, 1565}, {0x1A3B, 9}, {0x1A3C, 8}, {0x1A3D, 344}, {0x1A3E, 9}, {0x1A3F, 8},
             {0x1A40, 9}, {0x1A41, 1}, {0x1A42, 9}, {0x1462, 4805}}) {
        for (int variant = 0; variant < 2; ++variant) {
            std::vector<uint8_t> body = Body(size, 0);
            if (opcode == 0x1A31) body[1] = 200;
            if (opcode == 0x1A32) body[1] = 30, body[2] = 200, body[3] = 255;
            if (opcode == 0x1A3A || opcode == 0x1A3D || opcode == 0x1462) {
                const uint32_t count = variant == 0 ? 1000u : 0xFFFFFFF0u;  // too many, then negative
                for (int i = 0; i < 4; ++i) body[size_t(1 + i)] = uint8_t(count >> (8 * i));
            }
            if (opcode == 0x1A39) body[122] = uint8_t(variant == 0 ? 5 : 9);  // a deal, then an unknown code
            if (variant == 1 && opcode != 0x1A3A && opcode != 0x1A3D && opcode != 0x1462 && opcode != 0x1A39)
                body[0] = 41;  // a failed answer
            std::vector<uint8_t> frames;
            PutFrame(frames, opcode, body);
            char name[48];
            std::snprintf(name, sizeof name, "mercenary-%04x-%zu-%d", opcode, size, variant);
            Seed(dir, name, 0xFE, frames);
        }
    }
    // The notices and item-operation answers of the HUD windows at their sizes: the banner list with
    // an unterminated text, the ticket, growth, copy, evolution and accessory answers, the spirit
    // weapon notices (a growth list claiming 99 records), the kill feeds and the count-down.
    for (const auto& [opcode, size] : std::vector<std::pair<uint16_t, size_t>>{
             {0x1834, 2843}, {0x1472, 23}, {0x3007, 89}, {0x3004, 95}, {0x3003, 76}, {0x3002, 75}, {0x3001, 8},
             {0x3005, 64}, {0x3006, 12}, {0x2324, 86}, {0x1311, 20}, {0x1312, 39}, {0x1313, 8}, {0x212F, 1}}) {
        std::vector<uint8_t> frames;
        std::vector<uint8_t> body = Body(size, 0);
        if (opcode == 0x1834) {
            body[0] = 14;
            for (size_t i = 0; i < 201; ++i) body[3 + i] = 'A';
        }
        if (opcode == 0x3005) body[0] = 99;
        PutFrame(frames, opcode, body);
        char name[48];
        std::snprintf(name, sizeof name, "hud-%04x-%zu", opcode, size);
        Seed(dir, name, 0xFE, frames);
    }
    // One valid chat answer per kind, in the game frame.
    auto le = [](std::vector<uint8_t>& b, uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto name = [](std::vector<uint8_t>& b, const char* text) {
        for (size_t i = 0; i < 21; ++i) b.push_back(i < std::strlen(text) ? uint8_t(text[i]) : 0);
    };
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> chat;
    for (uint16_t op : {0x1F03, 0x1F04, 0x1F06, 0x1F07}) {
        std::vector<uint8_t> b;
        le(b, 7, 4), name(b, "Bob"), le(b, 0, 1), le(b, 2, 2), le(b, 9, 2), le(b, 2, 1), le(b, 0, 2);
        b.push_back('h'), b.push_back('i');
        le(b, 2, 1), le(b, 0, 2), le(b, 2, 2), le(b, 77, 4);
        chat.push_back({op, b});
    }
    for (uint16_t op : {0x1F08, 0x1F1D, 0x1F22, 0x1F23, 0x1F29}) {
        std::vector<uint8_t> b;
        le(b, 7, 4);
        if (op == 0x1F29) le(b, 3, 4);
        name(b, "Bob"), le(b, 0, 1), le(b, 2, 2), b.push_back('h'), b.push_back('i');
        chat.push_back({op, b});
    }
    {
        std::vector<uint8_t> b;
        le(b, 0, 1), le(b, 9, 4), name(b, "Ann"), le(b, 500, 4), name(b, "wanderer"), le(b, 2, 2), le(b, 0, 2);
        le(b, 0, 3), b.push_back('h'), b.push_back('i');
        chat.push_back({0x1F05, b});
    }
    for (uint16_t op : {0x1F0A, 0x1F0C, 0x1F0D}) chat.push_back({op, {1, 2, 0, 'h', 'i'}});
    {
        std::vector<uint8_t> b;
        le(b, 0, 1), le(b, 5, 4), name(b, "WANDERER");
        chat.push_back({0x1F1B, b});
    }
    chat.push_back({0x1F1C, {0, 1}});
    chat.push_back({0x1F01, {0}});
    // The NPC menu answer (result, NPC key, level range) and the PIN status answer.
    {
        std::vector<uint8_t> b;
        le(b, 0, 1), le(b, (5u << 16) | 0x21, 4), le(b, 900, 4), le(b, 10, 4), le(b, 30, 4);
        chat.push_back({0x1A1F, b});
    }
    chat.push_back({0x1D18, {0, 1, 1}});
    // Guild lists, relations and member tables whose counts say more than their lists hold.
    {
        auto counted = [](size_t size, size_t at, uint8_t count, size_t entry) {
            std::vector<uint8_t> b(size, 0);
            b[at] = count;
            for (size_t i = at + 1; i + 4 <= size; i += entry) b[i] = uint8_t(1 + i % 7);
            return b;
        };
        chat.push_back({0x1C20, counted(3656, 5, 200, 73)});
        chat.push_back({0x1C21, counted(773, 2, 200, 77)});
        chat.push_back({0x1C22, counted(3323, 2, 200, 83)});
        chat.push_back({0x1C26, counted(3406, 5, 250, 34)});
        chat.push_back({0x1C17, counted(3408, 7, 250, 34)});
        chat.push_back({0x2104, counted(7842, 0, 255, 49)});
        std::vector<uint8_t> relations = counted(331, 5, 250, 8);
        relations[1] = 3, relations[166] = 4, relations[170] = 250;
        chat.push_back({0x1C25, relations});
        std::vector<uint8_t> mark(1072, 0);
        mark[0] = 5, mark[6] = 2, mark[16] = 16, mark[18] = 16, mark[20] = 32;
        chat.push_back({0x1C16, mark});
    }
    // The guild information record of both kinds, every text filling its field to the last byte, and
    // the member authority answer.
    for (uint8_t kind : {0, 1}) {
        kit::GuildInfoRecordBytes info{.kind = kind, .masterId = 500, .name = std::string(18, 'N'),
                                       .master = std::string(21, 'M'), .members = 12,
                                       .notice = std::string(101, '%'), .allyName = std::string(18, 'A')};
        chat.push_back({0x1C03, info.Bytes()});
    }
    chat.push_back({0x1C0D, kit::MemberAuthorityBody(0, 300, 0x1F)});
    // Formation answers: the local player with its top and three subordinates, a look-up by name
    // sharing the top, counts past the 14 entries, and more subordinates than the grid has columns.
    {
        const kit::FormationEntryBytes top{.id = 900, .name = std::string(21, 'T'), .level = 300};
        const kit::FormationEntryBytes self{.id = 500, .name = "wanderer", .level = 40};
        std::vector<kit::FormationEntryBytes> three, fourteen;
        for (uint32_t i = 0; i < 14; ++i) (i < 3 ? three : fourteen).push_back({.id = 600 + i, .name = "S"});
        chat.push_back({0x1C18, kit::FormationBody(self, top, {top}, three)});
        chat.push_back({0x1C19, kit::FormationBody({.id = 700, .name = "O"}, top, {top}, three)});
        chat.push_back({0x1C18, kit::FormationBody(self, top, {top}, three, 200, 100)});
        chat.push_back({0x1C18, kit::FormationBody(self, {}, {}, fourteen, 0, 14)});
    }
    // Party matching pages: a whole page of two, a count of eleven, a page cut inside its second
    // entry; recall lists (list B) with a removed entry and a count past the fifty entries.
    {
        auto page = [&](uint16_t count, size_t size) {
            std::vector<uint8_t> b;
            le(b, 0, 1), le(b, 2, 1), le(b, 1, 2), le(b, 3, 2), le(b, count, 2);
            for (uint32_t i = 0; i < 11; ++i) {
                le(b, 100 + i, 4), name(b, "Ann"), le(b, 0x30100, 4), le(b, 115 + i, 2);
                for (size_t k = 0; k < 41; ++k) b.push_back(k < 2 ? 'h' : 0);
            }
            b.resize(size, 0);
            return b;
        };
        chat.push_back({0x1710, page(2, 728)});
        chat.push_back({0x1710, page(11, 728)});
        chat.push_back({0x1710, page(5, 8 + 72 + 30)});
        for (uint32_t count : {3u, 60u}) {
            std::vector<uint8_t> b;
            le(b, 0, 1), le(b, 0, 1), le(b, count, 4), le(b, 0, 3);
            for (uint32_t i = 0; i < 3; ++i) {
                le(b, 0x30800, 4), le(b, 7000 + i, 4), name(b, "Bob"), b.resize(b.size() + 17 + 5, 0);
                le(b, 0, 1), le(b, i == 1 ? 1 : 0, 1), le(b, 1, 1), le(b, i, 4), le(b, 0, 4), b.resize(b.size() + 16, 0);
            }
            b.resize(3909, 0);
            chat.push_back({0x1A30, b});
        }
    }
    // The guild summary answer: id, allied id, the guild's name in its 18-byte field.
    {
        std::vector<uint8_t> b;
        le(b, 0, 1), le(b, 9, 4), le(b, 0, 4);
        for (size_t i = 0; i < 18; ++i) b.push_back(i < 7 ? uint8_t("Keepers"[i]) : 0);
        b.resize(52, 0);
        chat.push_back({0x212A, b});
    }
    // The class changes: the local player's answer (result, new type word, status block) and the
    // notice of a player (result, key, new type word).
    {
        std::vector<uint8_t> own, notice;
        le(own, 0, 1), le(own, 0x30106, 4), le(own, 0, 4), own.resize(own.size() + 176, 0);
        le(notice, 0, 1), le(notice, 0x34035, 4), le(notice, 2, 4), le(notice, 0x34036, 4), le(notice, 0, 4);
        chat.push_back({0x180B, own});
        chat.push_back({0x180C, notice});
    }
    // The return point, the two profession answers and the dungeon start answer.
    chat.push_back({0x180D, {0, 24, 0, 0, 0}});
    chat.push_back({0x180D, {1, 24, 0, 0, 0}});
    // The crafting answers (group 0x23) at their sizes, counts above what their blocks hold: the
    // recipe list, the recipe state, a production's start, result, events and action items, the
    // processing answer, the notices and the watch time.
    {
        std::vector<uint8_t> recipes(1602, 0), start(102, 1), result(70, 0), action(114, 0), processing(62, 0);
        recipes[2] = 0x10, recipes[4] = 0x4B;
        start[0] = 0, start[1] = 250;
        result[9] = 0xB9, result[10] = 0x0B, result[13] = 0x55, result[59] = 1, result[60] = 7;
        action[3] = 200, action[4] = 0x03, action[5] = 0x11, action[6] = 0x2F;
        processing[1] = 0x02, processing[2] = 0x11, processing[3] = 0x2F;
        chat.push_back({0x2307, recipes});
        chat.push_back({0x2308, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}});
        chat.push_back({0x230A, start});
        chat.push_back({0x230B, result});
        chat.push_back({0x230C, {1, 1}});
        chat.push_back({0x230D, action});
        chat.push_back({0x2315, processing});
        chat.push_back({0x2304, {0x00, 0x01, 0x03, 0x00, 77, 0, 0, 0, 2}});
        chat.push_back({0x2305, {0, 0x00, 0x01, 0x03, 0x00, 77, 0, 0, 0, 1, 0, 0x4C, 0, 5, 0, 0, 0}});
        chat.push_back({0x2316, {0x00, 0x01, 0x03, 0x00, 77, 0, 0, 0}});
        chat.push_back({0x2317, {0x00, 0x01, 0x03, 0x00, 77, 0, 0, 0}});
        chat.push_back({0x2322, {0, 3}});
        chat.push_back({0x1827, {0x10, 0x27, 0, 0}});
        // The answers the reinforcement windows take whole, a record placed in each.
        std::vector<uint8_t> extraction(1161, 0), reinforce(34, 0), booster(27, 0), boosterItem(73, 0), stone(82, 0);
        extraction[2] = 0x01, extraction[4] = 0x28, extraction[52] = 1, extraction[53] = 3;
        boosterItem[12] = 0x01, boosterItem[14] = 0x28, boosterItem[16] = 0x60, boosterItem[62] = 1, boosterItem[63] = 4;
        stone[21] = 0x01, stone[23] = 0x28, stone[25] = 0x71, stone[71] = 1, stone[72] = 5;
        reinforce[0] = 3;
        chat.push_back({0x2309, extraction});
        chat.push_back({0x230F, reinforce});
        chat.push_back({0x2310, booster});
        chat.push_back({0x231D, booster});
        chat.push_back({0x231E, boosterItem});
        chat.push_back({0x231F, stone});
        chat.push_back({0x2320, {7}});
        // Extraction answers of 0, 7, 12 and 25 results (19 records at most are read).
        for (uint8_t n : {0, 7, 12, 25}) {
            std::vector<uint8_t> results(1161, 0);
            results[1] = n;
            for (int i = 0; i < 19; ++i) results[size_t(2 + 61 * i)] = 0x01, results[size_t(4 + 61 * i)] = 0x28;
            chat.push_back({0x2309, results});
        }
        // A reinforcement result reaching level 12, and socket boosts of each outcome, one at index 5.
        std::vector<uint8_t> raised(34, 0);
        raised[1] = 1, raised[3] = 0x01, raised[5] = 0x28, raised[33] = 12;
        chat.push_back({0x230F, raised});
        for (uint8_t outcome : {1, 2, 3}) {
            std::vector<uint8_t> boost(27, 0);
            boost[21] = outcome, boost[22] = outcome == 3 ? 5 : 0, boost[23] = 1;
            chat.push_back({0x2310, boost});
        }
        // Box openings of 4, 5, 16 and 17 entries, and a take answer with a grant past the entries.
        for (uint8_t n : {4, 5, 16, 17}) {
            std::vector<uint8_t> box(132, 0);
            box[51] = n;
            for (int i = 0; i < 16; ++i) box[size_t(52 + 5 * i)] = 0x01, box[size_t(54 + 5 * i)] = 0x2C, box[size_t(56 + 5 * i)] = 2;
            chat.push_back({0x1459, box});
        }
        std::vector<uint8_t> taken(994, 0);
        taken[1] = 17, taken[2] = 0, taken[64] = 16;
        chat.push_back({0x145A, taken});
    }
    // The entity reset that revives: a value, the local character's key, life, mana, position.
    {
        std::vector<uint8_t> b;
        le(b, 0, 4), le(b, 0x0001, 4), le(b, 77, 4), le(b, 500, 4), le(b, 100, 4);
        for (float f : {2400.0f, 3916.0f, 2300.0f}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &f, 4);
            le(b, bits, 4);
        }
        chat.push_back({0x1206, b});
    }
    // Party lists: empty records, the local character's own record, and a body of seven records;
    // the loot-division notice with the starting phase in the first and in the last seat.
    {
        auto record = [&](std::vector<uint8_t>& b, uint32_t type, uint32_t id, const char* who) {
            le(b, type, 4), le(b, id, 4), name(b, who), le(b, 90, 4), le(b, 100, 4), le(b, 40, 4), le(b, 50, 4);
            le(b, 12, 2), le(b, 1, 1), le(b, 0, 4), le(b, 0, 4);
        };
        std::vector<uint8_t> list, own, seven;
        record(list, 0x30100, 601, "Ann");
        list.resize(336, 0), le(list, 2, 4);
        record(own, 0x30100, 601, "Ann"), record(own, 0x0001, 77, "Tester"), record(own, 0, 0, "");
        own.resize(336, 0), le(own, 0, 4);
        std::vector<uint8_t> ex = own;
        le(ex, 24, 4), ex.push_back(0);
        for (int i = 0; i < 7; ++i) record(seven, 0x30100, uint32_t(600 + i), "Ann");
        le(seven, 1, 4);
        chat.push_back({0x1703, list});
        chat.push_back({0x1703, own});
        chat.push_back({0x1703, seven});
        chat.push_back({0x1715, ex});
        for (int late = 0; late < 2; ++late) {
            std::vector<uint8_t> b{0};
            for (int k = 0; k < 6; ++k) {
                const bool starts = late ? k == 5 : k == 0;
                b.push_back(1), b.push_back(starts ? 7 : 8), b.push_back(0), b.push_back(1);
                le(b, starts ? 77 : uint32_t(600 + k), 4), le(b, 100, 4), le(b, 0, 4);
                for (int i = 0; i < 3; ++i) b.resize(b.size() + 50, 0), b.push_back(255), b.push_back(255), b.resize(b.size() + 9, 0);
                b.push_back(1);
            }
            chat.push_back({0x1717, b});
        }
        // Quest sharing: an offer, a failed offer, an answer, and a body one byte short.
        std::vector<uint8_t> offer, failed, answer;
        le(offer, 601, 4), le(offer, 0, 4), le(offer, 1001, 4), le(offer, 0, 1);
        le(failed, 77, 4), le(failed, 601, 4), le(failed, 1001, 4), le(failed, 3, 1);
        le(answer, 601, 4), le(answer, 1001, 4), le(answer, 1, 1);
        chat.push_back({0x171C, offer});
        chat.push_back({0x171C, failed});
        chat.push_back({0x171D, answer});
        chat.push_back({0x171D, std::vector<uint8_t>(answer.begin(), answer.end() - 1)});
    }
    // The player trade: the invitation, the answers of each kind, an item index past the 30 slots and
    // a completion whose count claims more records than the body holds.
    {
        std::vector<uint8_t> invite, accepted{0, 1}, added{0}, money{0}, removed{0}, cancel{15, 0, 0, 0, 0}, confirm{0},
            done;
        le(invite, 601, 4), le(invite, 77, 4);
        le(accepted, 601, 4), le(accepted, 77, 4);
        le(added, 601, 4), added.push_back(3), added.resize(67, 0), added[6] = 0x11, added[8] = 0x28, added[56] = 1, added[57] = 2;
        le(money, 601, 4), le(money, 500, 4), le(money, 0, 4);
        le(removed, 601, 4), removed.push_back(31);
        le(confirm, 601, 4);
        le(done, 900, 4), le(done, 0, 4), le(done, 31, 4), done.resize(1842, 0);
        for (const auto& [op, body] : std::vector<std::pair<uint16_t, std::vector<uint8_t>>>{
                 {0x1901, invite}, {0x1902, accepted}, {0x1903, added}, {0x1904, money}, {0x1905, removed},
                 {0x1906, cancel}, {0x1907, confirm}, {0x1908, done}})
            chat.push_back({op, body});
    }
    // Street stalls, stall purchases and the trade search (group 0x1D): each answer once, a title
    // without its terminator, goods and offer lists whose counts claim more than the body holds, a
    // stall slot past 17, a consignment list past its 36 entries and a sale of an unknown item type.
    {
        kit::QrItemBytes goods;
        goods.type = 0x280011;
        goods.id = 0x51;
        goods.inventory = 1;
        goods.slot = 2;
        std::vector<uint8_t> view = kit::StallViewAnswerBytes(0, 21, {{goods, 3, 500}, {goods, 40, 9}});
        std::vector<uint8_t> cutView(view.begin(), view.begin() + 2 + 70 + 20);
        std::vector<uint8_t> search = kit::TradeSearchAnswerBytes(0, 200, {{"Ann", goods, 5, 1}, {"Bo", goods, 5, 0}});
        std::vector<uint8_t> consign(2639, 0);
        consign[1] = 202, consign[10] = 40;
        std::vector<uint8_t> player, title = kit::StallTitleBytes(601, std::string(101, 'q'));
        le(player, 601, 4);
        for (const auto& [op, body] : std::vector<std::pair<uint16_t, std::vector<uint8_t>>>{
                 {0x1D01, {0}}, {0x1D02, player}, {0x1D03, {0}}, {0x1D04, player}, {0x1D05, {0}}, {0x1D06, title},
                 {0x1D07, {0}}, {0x1D08, player}, {0x1D09, kit::StallBuyAnswerBytes(0, goods, 3, 77)},
                 {0x1D09, kit::StallBuyAnswerBytes(3, goods, 40, 0)}, {0x1D0A, kit::StallSoldBytes(30, 5)},
                 {0x1D0A, kit::StallSoldBytes(3, 5)}, {0x1D0B, {0, 40}}, {0x1D0C, view}, {0x1D0C, cutView},
                 {0x1D0D, search}, {0x1D0D, {23, 0}}, {0x1D19, consign}, {0x1D1F, kit::ConsignSoldBytes(0x280099, 5)},
                 {0x1D1F, kit::ConsignSoldBytes(0x280011, 5)}})
            chat.push_back({op, body});
    }
    // The messenger's lists with counts above what they hold (81 friends, 51 blocks, 51 found),
    // their additions, and the talk and guild notices with a talk line whose length runs past it.
    {
        auto listed = [&](size_t size, size_t head, uint8_t count, size_t entry, size_t nameAt) {
            std::vector<uint8_t> b(size, 0);
            b[head - 1] = count;
            for (size_t at = head; at + entry <= size; at += entry) b[at] = uint8_t(7 + at % 5), b[at + nameAt] = 'A';
            return b;
        };
        chat.push_back({0x1001, listed(3202, 2, 81, 40, 8)});
        chat.push_back({0xD10D, listed(3302, 2, 51, 66, 4)});
        chat.push_back({0x100C, listed(1856, 6, 51, 37, 8)});
        std::vector<uint8_t> added{0}, blocked{0}, removed{0, 7, 0, 0, 0};
        le(added, 7, 4), le(added, 0x30101, 4), name(added, "Ann"), le(added, 12, 2), le(added, 1, 1), le(added, 0, 8);
        le(blocked, 9, 4), name(blocked, "Bo"), blocked.resize(67, 0);
        chat.push_back({0x1002, added});
        chat.push_back({0x1006, blocked});
        chat.push_back({0x1005, removed});
        chat.push_back({0x1008, removed});
        chat.push_back({0x1009, {0}});
        chat.push_back({0x100A, {0, 1}});
        std::vector<uint8_t> open{0}, invite, line{0}, longLine{0}, member;
        le(open, 88, 4), name(open, "Ann");
        le(invite, 77, 4), name(invite, "Cy");
        le(line, 77, 4), name(line, "Cy"), le(line, 0, 4), name(line, "Me"), le(line, 2, 2), line.push_back('h'), line.push_back('i');
        le(longLine, 77, 4), name(longLine, "Cy"), le(longLine, 0, 4), name(longLine, "Me"), le(longLine, 900, 2);
        le(member, 501, 4), name(member, "Ann"), le(member, 40, 4), member.resize(48, 0);
        chat.push_back({0x1F17, invite});
        chat.push_back({0x1F16, open});
        chat.push_back({0x1F18, {0, 77, 0, 0, 0, 0, 0, 0, 0}});
        chat.push_back({0x1F19, line});
        chat.push_back({0x1F19, longLine});
        chat.push_back({0x1F1A, {0, 0, 77, 0, 0, 0}});
        chat.push_back({0x1F0E, open});
        chat.push_back({0x1F11, std::vector<uint8_t>(member.begin(), member.begin() + 47)});
        chat.push_back({0x1F12, member});
        chat.push_back({0x1F1E, member});
        chat.push_back({0x1F1F, {40, 0, 0, 0, 2, 0, 0, 0, 41, 0, 0, 0, 5, 0, 0, 0}});
        chat.push_back({0x1F21, {40, 0, 0, 0, 3}});
    }
    chat.push_back({0x2301, {0, 2, 7, 0}});
    chat.push_back({0x230E, {0, 7}});
    chat.push_back({0x251F, {0}});
    // The character window's status answer (key, 192-byte record with points and base values) and
    // the style answers: the shop's and the coupon's result byte, the pet style answers' 13 bytes.
    {
        std::vector<uint8_t> b;
        le(b, 0x30180, 4), le(b, 77, 4), le(b, 25, 4);
        b.resize(8 + 176, 0);
        le(b, 3, 2), le(b, 0, 2);
        for (int i = 0; i < 6; ++i) le(b, uint32_t(10 + i), 2);
        chat.push_back({0x1808, b});
        chat.push_back({0x1A0C, {3}});
        chat.push_back({0x1A1D, {0}});
        std::vector<uint8_t> pet;
        le(pet, 0, 1), le(pet, 0x3E0001, 4), le(pet, 9, 4), le(pet, 0x0201, 4);
        chat.push_back({0x0116, pet});
        pet[0] = 29;
        chat.push_back({0x011F, pet});
    }
    // The mail answers: a list page whose count says more than six, a mail with eight items and a
    // count of nine, an alarm list counting seven senders, the take answers and the result bytes.
    {
        std::vector<uint8_t> page(665, 0), content(1550, 0), alarm(130, 0);
        page[1] = 11, page[9] = 7, page[13] = 40;
        for (size_t at = 17; at + 108 <= page.size(); at += 108) page[at] = 'T', page[at + 51] = 'S', page[at + 88] = 1;
        content[5] = 9;
        for (size_t i = 0; i < 8; ++i) content[9 + i * 61] = uint8_t(1 + i), content[9 + i * 61 + 52] = 1;
        content[497] = 100, content[505] = 'A', content[526] = 'h';
        alarm[1] = 7;
        for (size_t i = 0; i < 5; ++i) alarm[5 + i * 25] = uint8_t('A' + i);
        chat.push_back({0x2602, page});
        page[1] = 4, page[2] = 0x10;
        chat.push_back({0x2602, page});
        chat.push_back({0x2607, content});
        chat.push_back({0x2601, alarm});
        std::vector<uint8_t> item{0}, money{0};
        le(item, 901, 4), le(item, 1, 4), le(item, 1, 4), item.push_back(1), item.push_back(2);
        le(money, 700, 8);
        chat.push_back({0x2608, item});
        chat.push_back({0x2609, money});
        for (uint16_t op : {0x2603, 0x2604, 0x2605, 0x260A, 0x260B, 0x260C, 0x260D}) chat.push_back({op, {0}});
    }
    for (size_t i = 0; i < chat.size(); ++i) {
        const auto& [op, body] = chat[i];
        std::vector<uint8_t> frames;
        PutFrame(frames, op, body);
        char label[32];
        std::snprintf(label, sizeof label, "chat-%04x-%zu", unsigned(op), i);
        Seed(dir, label, 0xFE, frames);
    }
    // The notices of the occupation war: one statue, three at once with a count above three, the
    // guild's target and an attack alert with a blink below ten.
    {
        std::vector<uint8_t> one, all, target, attack;
        le(one, 10, 4), le(one, 0, 4), le(one, 700, 4);
        le(all, 0, 1), le(all, 5, 1);
        for (uint32_t i = 0; i < 3; ++i) le(all, 10 + i, 4), le(all, 0, 4), le(all, 700 + i, 4);
        le(target, 1, 1), le(target, 700, 4), le(target, 0x47C35000u, 4), le(target, 0, 4), le(target, 0x47C35000u, 4);
        le(attack, 1, 4), le(attack, 10, 4), le(attack, 0, 4), le(attack, 5, 1);
        for (const auto& [op, body] : {std::pair{uint16_t(0x2222), one}, std::pair{uint16_t(0x2223), all},
                                       std::pair{uint16_t(0x2226), target}, std::pair{uint16_t(0x222A), attack}}) {
            std::vector<uint8_t> frames;
            PutFrame(frames, op, body);
            char label[32];
            std::snprintf(label, sizeof label, "statue-%04x", unsigned(op));
            Seed(dir, label, 0xFE, frames);
        }
    }
    // The skill answers and notices: casts with one and with 255 targets, learned-skill lists, the
    // learn and use answers.
    {
        auto cast = [&](uint16_t kind, uint8_t phase, uint8_t targets) {
            std::vector<uint8_t> b;
            le(b, 0x30100, 4), le(b, 1, 4), le(b, kind, 2), le(b, phase, 1), b.resize(23, 0);
            le(b, 0, 1), le(b, targets, 1), le(b, 0x40001, 4), le(b, 9, 4);
            for (int i = 1; i < targets; ++i) le(b, 0x40001, 4), le(b, 100 + i, 4);
            return b;
        };
        auto list = [&](std::initializer_list<std::array<uint32_t, 3>> records) {
            std::vector<uint8_t> b;
            le(b, 0, 4), le(b, uint32_t(records.size()), 4);
            for (const auto& r : records) {
                const size_t at = b.size();
                le(b, r[0], 2), le(b, r[1], 1), le(b, 1, 1), le(b, r[2], 1), le(b, 3000, 4);
                b.resize(at + 28, 0);
            }
            return b;
        };
        std::vector<std::pair<std::string, std::pair<uint16_t, std::vector<uint8_t>>>> skill = {
            {"cast-1", {0x1603, cast(700, 4, 1)}},
            {"cast-255", {0x1603, cast(700, 3, 255)}},
            {"cast-end", {0x1603, cast(700, 1, 1)}},
            {"skill-list", {0xD103, list({{700, 2, 0}, {710, 0, 4}, {36870, 0, 4}})}},
            {"skill-list-bad", {0xD103, list({{0, 9, 4}, {700, 200, 9}})}},
            {"learn-ok", {0x1601, {0, 0, 0, 0, 0xBC, 0x02, 1, 0, 5, 0}}},
            {"learn-error", {0x1601, {7, 0, 0, 0, 0xBC, 0x02, 1, 0, 5, 0}}},
            {"use-ok", {0x1602, {0, 0, 0, 0, 0xBC, 0x02, 0}}},
            {"use-error", {0x1602, {0xA3, 0xFF, 0xFF, 0xFF, 0xBC, 0x02, 0}}},
            // The skill windows' answers: reinforce (14 and 18 bytes), return (11), erase (10 and 182).
            {"reinforce-ok", {0x1606, {0, 0, 0, 0, 1, 0x34, 0, 0x2C, 0, 7, 0, 0, 0, 0}}},
            {"reinforce-refused", {0x1606, {0xC2, 0xFF, 0xFF, 0xFF, 0, 0x34, 0, 0x2C, 0, 7, 0, 0, 0, 2}}},
            {"reinforce2-ok", {0x1613, {0, 0, 0, 0, 1, 0x34, 0, 0x2C, 0, 7, 0, 0, 0, 0, 0x80, 0x51, 0x01, 0x00}}},
            {"return-ok", {0x1616, {0, 1, 0x83, 0, 0x2C, 0, 8, 0, 0, 0, 0}}},
            {"erase-refused", {0x160B, {5, 0, 0, 0, 0x25, 0x10, 0, 0, 0, 0}}},
        };
        {
            std::vector<uint8_t> erase(182, 0);
            erase[1] = 1;
            for (int i = 0; i < 44; ++i) erase[2 + 4 * i] = uint8_t(10 + i);
            erase[178] = 33;
            skill.push_back({"erase-answer", {0x1610, erase}});
        }
        for (const auto& [label, frame] : skill) {
            std::vector<uint8_t> frames;
            PutFrame(frames, frame.first, frame.second);
            Seed(dir, "skill-" + label, 0xFE, frames);
        }
    }
    Seed(dir, "gate-road-chunks", 0x21, road);
    // One valid answer of every map-login step, alone and as the whole road in the game frame.
    const kit::MapLoginScene scene;
    std::vector<uint8_t> mapRoad;
    for (uint16_t opcode = 0xD101; opcode <= 0xD114; ++opcode) {
        std::vector<uint8_t> frames;
        PutFrame(frames, opcode, kit::MapLoginAnswer(opcode, scene));
        char name[64];
        std::snprintf(name, sizeof name, "map-login-%04x", opcode);
        Seed(dir, name, 0xFE, frames);
        if (opcode != 0xD106) PutFrame(mapRoad, opcode, kit::MapLoginAnswer(opcode, scene));
    }
    Seed(dir, "map-login-road", 0xFE, mapRoad);
    // The achievement lists with entries (a completed one; an empty, a skipped and a kill entry at
    // its target), then the achievement answers and notices 0x1A24-0x1A2D.
    {
        std::vector<uint8_t> list(5 + 21, 0), progress(1909, 0);
        list[1] = 1, list[5] = 0x89, list[6] = 0x13;
        progress[1] = 3;
        for (int i = 9; i < 13; ++i) progress[size_t(i)] = 0xFF;
        progress[9 + 95] = 0x89, progress[9 + 96] = 0x13, progress[9 + 95 + 4] = 1;
        progress[9 + 190] = 0x8A, progress[9 + 191] = 0x13, progress[9 + 190 + 7] = 3;
        std::vector<uint8_t> frames;
        PutFrame(frames, 0xD113, list);
        PutFrame(frames, 0xD114, progress);
        const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> answers = {
            {0x1A24, {0, 0x89, 0x13, 0, 0}},
            {0x1A26, {0x8A, 0x13, 0, 0, 0, 3, 0}},
            {0x1A28, {0, 0x8A, 0x13, 0, 0, 0}},
            {0x1A27, {0, 0x8A, 0x13, 0, 0, 1, 0, 0, 0}},
            {0x1A27, {7, 0x8A, 0x13, 0, 0, 1, 0, 0, 0}},
            {0x1A25, {0, 0x89, 0x13, 0, 0}},
            {0x1A2D, {0x89, 0x13, 0, 0}},
        };
        for (const auto& [opcode, body] : answers) PutFrame(frames, opcode, body);
        Seed(dir, "achievements", 0xFE, frames);
    }
    // The quest lists with entries: the accepted quests in their short form (two 58-byte entries,
    // one skipped) and the newer form (two 95-byte entries and a count beyond them), and a ranking
    // answer of three rows.
    {
        auto entry = [&](std::vector<uint8_t>& b, int32_t id, uint8_t skip, size_t size) {
            const size_t at = b.size();
            le(b, uint32_t(id), 4), le(b, skip, 1), le(b, 90, 2);
            for (int k = 0; k < 10; ++k) le(b, uint32_t(k + 1), 2), le(b, k == 0 ? 1u : 0u, 1), le(b, 30, 2);
            b.resize(at + size, 0);
            if (size == 95) b[at + 74] = 100, b[at + 94] = 3;
        };
        std::vector<uint8_t> accepted, newer, ranking;
        le(accepted, 0, 1), le(accepted, 2, 4);
        entry(accepted, 1, 0, 58), entry(accepted, 2, 1, 58);
        le(newer, 0, 1), le(newer, 5, 4), le(newer, 40, 4);
        entry(newer, 1, 0, 95), entry(newer, 2, 0, 95);
        le(ranking, 0, 1), le(ranking, 5, 4), le(ranking, 1, 4), le(ranking, 3, 4);
        for (uint32_t row = 0; row < 10; ++row) {
            const size_t at = ranking.size();
            le(ranking, row + 1, 4);
            const std::string name = row < 3 ? "runner" + std::to_string(row) : std::string();
            ranking.insert(ranking.end(), name.begin(), name.end());
            ranking.resize(at + 37, 0);
            le(ranking, 600 + row * 60, 4);
        }
        for (const auto& [label, frame] : {std::pair{"quest-list-d106-short", std::pair{uint16_t(0xD106), accepted}},
                                           std::pair{"quest-list-d108", std::pair{uint16_t(0xD108), newer}},
                                           std::pair{"quest-ranking-181b", std::pair{uint16_t(0x181B), ranking}}}) {
            std::vector<uint8_t> frames;
            PutFrame(frames, frame.first, frame.second);
            Seed(dir, label, 0xFE, frames);
        }
    }
    // One body of its full size per world-entity message, led by an entity key (players of kind 3,
    // monsters of kind 4), in the game frame.
    const std::pair<uint16_t, size_t> world[] = {
        {0x1201, 48}, {0x1202, 51}, {0x1203, 59}, {0x1204, 8}, {0x1205, 44}, {0x1206, 32}, {0x1208, 56},
        {0x1209, 237}, {0x120B, 44}, {0x120C, 60}, {0x120D, 57}, {0x1210, 12}, {0x1212, 52}, {0x1215, 5},
        {0x1301, 368}, {0x1302, 1}, {0x1303, 13}, {0x1305, 13}, {0x1309, 192}, {0x130A, 8}, {0x130B, 16},
        {0x130D, 20}, {0x1310, 21}, {0x1319, 1}, {0x131A, 21}, {0x131C, 13}, {0x1E01, 1}, {0x1E02, 1},
        {0x1E03, 587}, {0x1E04, 1}, {0x1E0D, 20}, {0x1E0E, 9}, {0x1464, 14}, {0x2801, 2}, {0x2802, 45},
        {0x2803, 1}, {0x2804, 25}, {0x2805, 4}, {0x2806, 60}, {0x2807, 5}, {0x2808, 65}, {0x280A, 76},
        {0x280B, 1}, {0x280C, 3},
        {0x1A01, 2956}, {0x1A30, 3909}, {0x1A02, 9}, {0x1A43, 8}, {0x1A15, 11}, {0x1828, 18}, {0x1A16, 5},
        {0x1A17, 8}, {0x1816, 13}, {0x1803, 8}, {0x1805, 8}, {0x1A0F, 20}, {0x180F, 9}, {0x1820, 12},
        {0x1821, 14}, {0x1835, 6}, {0x184F, 9}, {0x1A18, 21}, {0x1A19, 21}};
    for (const auto& [op, size] : world) {
        for (uint32_t type : {0x30100u, 0x40001u}) {
            std::vector<uint8_t> body(size, 0);
            if (size >= 8) {
                for (int i = 0; i < 4; ++i) body[size_t(i)] = uint8_t(type >> (8 * i));
                body[4] = 7;
            }
            if (op == 0x1A01 || op == 0x1A30) body[2] = 2;  // two entries
            std::vector<uint8_t> frames;
            PutFrame(frames, op, body);
            char label[32];
            std::snprintf(label, sizeof label, "world-%04x-%x", unsigned(op), unsigned(type >> 16));
            Seed(dir, label, 0xFE, frames);
        }
    }
    // One full-size body per status, service, honour, feed and PIN message; the local player's key
    // (kind 3, id 7) where the body names an entity.
    const struct {
        uint16_t op;
        size_t size;
        size_t keyAt;  // SIZE_MAX: no key
    } services[] = {
        {0x1801, 192, SIZE_MAX}, {0x1A0B, 193, SIZE_MAX}, {0x1806, 29, 5}, {0x1813, 21, 4}, {0x1814, 21, 4},
        {0x180A, 40, 4}, {0x182C, 20, SIZE_MAX}, {0x1817, 17, SIZE_MAX}, {0x181F, 19, SIZE_MAX},
        {0x1848, 8, SIZE_MAX}, {0x8005, 1, SIZE_MAX}, {0x8006, 2, SIZE_MAX}, {0x8007, 1, SIZE_MAX},
        {0x1462, 4805, SIZE_MAX}, {0x1465, 61, SIZE_MAX}, {0x1466, 21, SIZE_MAX}, {0x1468, 2112, SIZE_MAX},
        {0x1469, 3673, SIZE_MAX}, {0x146A, 9, SIZE_MAX}, {0x146B, 8, SIZE_MAX}, {0x144B, 196, SIZE_MAX},
        {0x144C, 379, SIZE_MAX}, {0x2808, 65, SIZE_MAX}, {0x280A, 76, SIZE_MAX}, {0x1216, 5, SIZE_MAX},
        {0x1217, 38, SIZE_MAX}, {0x1218, 280, SIZE_MAX}, {0x1304, 41, SIZE_MAX}, {0x131B, 41, SIZE_MAX},
        {0x1306, 7, SIZE_MAX}, {0x1311, 20, SIZE_MAX}, {0x1312, 39, SIZE_MAX}, {0x1313, 8, SIZE_MAX},
        {0x1314, 20, SIZE_MAX}, {0x1822, 17, SIZE_MAX}, {0x1823, 25, SIZE_MAX}, {0x1824, 9, SIZE_MAX},
        {0x180E, 1, SIZE_MAX}, {0x1825, 1, SIZE_MAX}, {0x1818, 183, SIZE_MAX}, {0x181C, 198, SIZE_MAX},
        {0x1850, 27, SIZE_MAX}, {0x181D, 3, SIZE_MAX}, {0x1829, 8, SIZE_MAX}, {0x1A0C, 1, SIZE_MAX},
        {0x1A0D, 12, 0}, {0x182F, 5, SIZE_MAX}, {0x1846, 10, 0}, {0x1A1A, 1, SIZE_MAX}, {0x1843, 26, SIZE_MAX},
        {0x1E05, 27, SIZE_MAX}, {0x1E07, 26, SIZE_MAX}, {0x1E08, 6, SIZE_MAX}, {0x1E0B, 9, SIZE_MAX},
        {0x130C, 5, SIZE_MAX}, {0x130E, 15, SIZE_MAX}, {0x130F, 20, 0}, {0x1458, 1, SIZE_MAX},
        {0x1467, 62, SIZE_MAX}, {0x146C, 67, SIZE_MAX}};
    for (const auto& seed : services) {
        std::vector<uint8_t> body(seed.size, 0);
        if (seed.keyAt != SIZE_MAX) {
            body[seed.keyAt + 2] = 3;  // type word 0x30000
            body[seed.keyAt + 4] = 7;
        }
        std::vector<uint8_t> frames;
        PutFrame(frames, seed.op, body);
        char label[32];
        std::snprintf(label, sizeof label, "service-%04x", unsigned(seed.op));
        Seed(dir, label, 0xFE, frames);
    }
}

void LoginSeeds(const fs::path& dir) {
    const auto& handlers = fuzzkit::LoginHandlers();
    for (size_t i = 0; i < handlers.size(); ++i) {
        // The creation answers as the gate sends them: {0, new id} and the failures.
        if (handlers[i].opcode == RCM_CHAR_CREATE)
            for (int32_t result : {0, 16, 40, -190, 42, -192, -100, 7}) {
                const std::string answer = kit::LeBytes().I32(result).I32(result == 0 ? 7001 : 0).Str();
                Seed(dir, "create-answer-" + std::to_string(result), uint8_t(i), Bytes(answer));
            }
        for (size_t size : fuzzkit::SeedBodySizes()) {
            for (int32_t result : {0, 1, -1}) {
                char name[64];
                std::snprintf(name, sizeof name, "h%02zu-%zu-%d", i, size, result);
                Seed(dir, std::string(name) + "-gate", uint8_t(i), Body(size, result));
                Seed(dir, std::string(name) + "-system", uint8_t(i | 0x80), Body(size, result));
            }
        }
    }
}

// Layout files of the three versions with a record of every type code (children and a bad code too).
void UiLayoutSeeds(const fs::path& dir) {
    for (uint32_t version : {kit::UiLayoutVersion::k12, kit::UiLayoutVersion::k13, kit::UiLayoutVersion::k14}) {
        kit::UiLayoutFile file;
        file.versionBits = version;
        file.anchor = 4;
        file.oldImages.push_back({0, 1, 0, 0, 8, 8, 1, 1, 8, 8, 5});
        for (int type = 0; type <= 13; ++type) {
            kit::UiControlRecord c;
            c.type = type;
            c.id = type;
            c.version = type % 2 ? 1.5f : 1.1f;
            c.text = "text";
            c.columnFlags = {1, 0};
            kit::UiControlRecord child;
            child.type = 1;
            c.children.push_back(child);
            (type == 13 ? file.controls : (version == kit::UiLayoutVersion::k14 && type < 3 ? file.images : file.controls))
                .push_back(c);
        }
        SeedFile(dir, "layout-" + std::to_string(version), Bytes(file.Bytes()));
    }
}

// Wave files as libsndfile writes them: PCM, and formats with extra format bytes and a "fact" chunk.
void WaveSeeds(const fs::path& dir) {
    for (const char* format : {"wav", "wav-adpcm", "wav-float"})
        for (int channels : {1, 2}) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (plat::EncodeSound(plat::MakeTone(channels, 8000, 64, 440.0), format, bytes, error))
                SeedFile(dir, std::string(format) + "-" + std::to_string(channels), bytes);
        }
}

// Sound files of every format the decoders read, mono and stereo, each whole (byte 0 even, the second
// mixed to mono) and as a stream (byte 0 odd).
void SoundSeeds(const fs::path& dir) {
    for (const char* format : {"wav", "wav-adpcm", "wav-float", "ogg", "mp3"})
        for (int channels : {1, 2}) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (!plat::EncodeSound(plat::MakeTone(channels, 8000, 400, 440.0), format, bytes, error)) continue;
            const std::string name = std::string(format) + "-" + std::to_string(channels);
            Seed(dir, "clip-" + name, channels == 2 ? 0x02 : 0x00, bytes);
            Seed(dir, "stream-" + name, 0x01, bytes);
        }
}

// Race clips: a 322-pixel frame with a tone, two frames, seven video streams, audio only.
void VideoSeeds(const fs::path& dir) {
    auto frame = [](int32_t w, int32_t h, uint32_t colour) {
        return kit::AviFrameRows(w, h, [colour](int32_t x, int32_t) { return colour ^ uint32_t(x); });
    };
    const kit::AviAudioStream tone{1, 8000, plat::MakeTone(1, 8000, 400, 440.0).samples};
    const kit::AviVideoStream wide{322, 3, 1, 10, {frame(322, 3, 0x102030)}};
    const kit::AviVideoStream two{5, 2, 1, 25, {frame(5, 2, 0xFF0000), frame(5, 2, 0x00FF00)}};
    auto write = [&](const char* name, const std::string& bytes) {
        SeedFile(dir, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    write("wide-tone", kit::AviFileBytes({wide}, {tone}));
    write("two-frames", kit::AviFileBytes({two}));
    write("seven", kit::AviFileBytes(std::vector<kit::AviVideoStream>(7, two)));
    write("audio-only", kit::AviFileBytes({}, {tone}));
}

void NaviSeeds(const fs::path& dir) {
    std::vector<uint8_t> navi, tile;
    fuzzkit::NaviFixture((fs::temp_directory_path() / "kavel-seed.navi").string(), navi, tile);
    Seed(dir, "navi-disk", 0, navi);
    Seed(dir, "navi-pack", 1, navi);
    Seed(dir, "navt-tile", 2, tile);
}


// The screens' smaller files (byte 0 the reader, byte 1 its option): the data's charInfos.xml for
// a kind of each race and for no kind, a gate information file whole and one byte short through
// the packed-file system and from the disk, and a board-game program under its own digest (in
// capitals too) and another.
void ScreenFileSeeds(const fs::path& dir, const fs::path& source) {
    std::error_code ec;
    const fs::path infos = source / "charinfo" / "charInfos.xml";
    if (fs::exists(infos, ec)) {
        std::vector<uint8_t> xml = ReadFile(infos);
        for (uint8_t kind : {0, 5, 12, 15}) {
            std::vector<uint8_t> rest{kind};
            rest.insert(rest.end(), xml.begin(), xml.end());
            Seed(dir, "charinfos-" + std::to_string(kind), 0, rest);
        }
    }
    for (uint8_t reader : {1, 2}) {
        std::vector<uint8_t> gate(kGateInfoFileSize);
        for (size_t i = 0; i < gate.size(); ++i) gate[i] = uint8_t(i * 7);
        Seed(dir, "gateinfo-" + std::to_string(reader), reader, gate);
        gate.pop_back();
        Seed(dir, "gateinfo-short-" + std::to_string(reader), reader, gate);
    }
    const std::string program = "#!/bin/sh\nexit 0\n";
    for (uint8_t option : {0, 1, 3}) {
        std::vector<uint8_t> rest{option};
        rest.insert(rest.end(), program.begin(), program.end());
        Seed(dir, "boardgame-" + std::to_string(option), 3, rest);
    }
}

// The guide's index with its comment, folder and skipped lines and pages of each size; greetings
// up to and past their 2047 bytes; flags files of the whole record, short, and past the bound.
void MenuFileSeeds(const fs::path& dir) {
    const std::string index = "#guide\r\n$guide\r\np0.txt\r\np1.txt\r\n@skip.txt\nx\n$..\\..\nup.txt\n$guide\np2.txt\n";
    std::string guide = index + '\0' + "first page" + '\0' + std::string(3000, 'q') + '\0' + "third";
    for (uint8_t option : {0, 1}) {
        std::vector<uint8_t> rest{option};
        rest.insert(rest.end(), guide.begin(), guide.end());
        Seed(dir, "guide-" + std::to_string(option), 0, rest);
    }
    for (size_t length : {19, 2047, 2048}) {
        const std::string text = length == 19 ? "Welcome, traveller." : std::string(length, 'g');
        for (uint8_t option : {0, 1, 2}) {
            std::vector<uint8_t> rest{option};
            rest.insert(rest.end(), text.begin(), text.end());
            Seed(dir, "greeting-" + std::to_string(length) + "-" + std::to_string(option), 1, rest);
        }
    }
    for (size_t length : {35, 10, 5000}) {
        std::vector<uint8_t> flags(length);
        for (size_t i = 0; i < length; ++i) flags[i] = uint8_t(i % 3 == 0 ? 0 : i);
        for (uint8_t option : {0, 1, 4, 0x53}) {
            std::vector<uint8_t> rest{option};
            rest.insert(rest.end(), flags.begin(), flags.end());
            Seed(dir, "flags-" + std::to_string(length) + "-" + std::to_string(option), 2, rest);
        }
    }
}

// A valid mark with and without its footer, and one of another size.
// The guild-war window's lists: a full 0x1C21 of each flag (reject and application pages) and a
// 0x1C22 of each flag with entries of the own guild's ally and of unknown guilds.
void GuildWarListSeeds(const fs::path& dir) {
    std::vector<kit::WarListEntry> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({.guild = {.id = 20 + i, .name = "Guild", .members = 3, .master = "Ann", .ally = i == 0 ? 8 : 0},
                       .listNumber = uint8_t(i), .warState = uint8_t(i % 5), .warListByte = 1, .seconds = 86400 * i});
    std::vector<kit::WarSituationEntry> wars;
    for (int i = 0; i < 40; ++i) wars.push_back({.guild = {.id = 8 + i}, .value1 = i, .value2 = -i, .seconds = 3600 * i});
    for (uint8_t flag : {0, 1}) {
        Seed(dir, "warlist_" + std::to_string(flag), 0, kit::WarListBody(flag, ten));
        Seed(dir, "situation_" + std::to_string(flag), 1, kit::WarSituationBody(flag, wars));
    }
    Seed(dir, "warlist_overcount", 0, kit::WarListBody(0, ten, 255));
}

void GuildMarkSeeds(const fs::path& dir) {
    const std::string mark = kit::MarkTarga(0xFF336699);
    SeedFile(dir, "mark-footer", std::vector<uint8_t>(mark.begin(), mark.end()));
    SeedFile(dir, "mark-bare", std::vector<uint8_t>(mark.begin(), mark.begin() + 18 + 1024));
    std::vector<uint8_t> wide(mark.begin(), mark.end());
    wide[12] = 32;
    SeedFile(dir, "mark-wide", wide);
}

// Image challenge notices: a one-colour picture deflated and stored, and a block whose length is
// not its packed size + 16.
void ChallengeSeeds(const fs::path& dir) {
    kit::TargaDesc picture;
    picture.width = 16;
    picture.height = 8;
    const std::string image = kit::TargaFile(picture);
    auto seed = [&dir](const char* name, const std::string& notice) {
        SeedFile(dir, name, std::vector<uint8_t>(notice.begin(), notice.end()));
    };
    seed("challenge-deflated", kit::ChallengeNotice(7, 0, kit::PackedBlock(image, true)));
    seed("challenge-stored", kit::ChallengeNotice(8, 0, kit::PackedBlock(image, false)));
    seed("challenge-length", kit::ChallengeNotice(9, 0, kit::PackedBlock(image, true), 100));
    // The person's side after the notice's 8012 bytes: the server's verdict, then the answer typed.
    for (const char verdict : {'\x01', '\x06'}) {
        std::string notice = kit::ChallengeNotice(7, 0, kit::PackedBlock(image, true));
        notice.resize(8012, '\0');
        seed(verdict == 1 ? "challenge-answered" : "challenge-refused", notice + verdict + "a1b2c3");
    }
}

void TextureSeeds(const fs::path& dir) {
    using kit::DdsLayout;
    for (DdsLayout layout : {DdsLayout::A8R8G8B8, DdsLayout::X8R8G8B8, DdsLayout::R5G6B5, DdsLayout::A1R5G5B5,
                             DdsLayout::A4R4G4B4, DdsLayout::R8G8B8, DdsLayout::A8B8G8R8, DdsLayout::L8, DdsLayout::A8,
                             DdsLayout::DXT1, DdsLayout::DXT3, DdsLayout::DXT5}) {
        kit::DdsDesc desc;
        desc.layout = layout;
        desc.levels = 4;
        const std::string name = "dds-" + std::to_string(int(layout));
        SeedFile(dir, name, Bytes(kit::DdsFile(desc)));
        desc.levels = 1;
        desc.declaredLevels = 4;  // claims levels it does not hold
        SeedFile(dir, name + "-short", Bytes(kit::DdsFile(desc)));
    }
    // Volumes (the sky's noise: 32-bit and luminance slices) and cube maps (the lobby's surroundings).
    for (DdsLayout layout : {DdsLayout::A8R8G8B8, DdsLayout::X8R8G8B8, DdsLayout::L8}) {
        kit::DdsDesc desc;
        desc.layout = layout;
        desc.depth = 3;
        SeedFile(dir, "volume-" + std::to_string(int(layout)), Bytes(kit::DdsFile(desc)));
    }
    for (DdsLayout layout : {DdsLayout::A8R8G8B8, DdsLayout::X8R8G8B8, DdsLayout::DXT1, DdsLayout::DXT3, DdsLayout::DXT5}) {
        kit::DdsDesc desc;
        desc.layout = layout;
        desc.levels = 4;
        desc.cube = true;
        SeedFile(dir, "cube-" + std::to_string(int(layout)), Bytes(kit::DdsFile(desc)));
    }
    // A 2 x 2 24-bit Windows bitmap ("BM"): file header, information header, rows padded to four bytes.
    kit::LeBytes bmp;
    bmp.U16(0x4D42).U32(54 + 16).U16(0).U16(0).U32(54);
    bmp.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).I32(2835).I32(2835).U32(0).U32(0);
    for (int row = 0; row < 2; ++row) bmp.U32(0x00FF0000u).U16(0x00FF).U16(0);
    SeedFile(dir, "bmp-24", Bytes(bmp.Str()));
    for (bool rle : {false, true}) {
        for (uint32_t bits : {24u, 32u}) {
            kit::TargaDesc desc;
            desc.rle = rle;
            desc.bits = bits;
            desc.idLength = rle ? 3 : 0;
            desc.topFirst = bits == 24;
            const std::string name = "tga-" + std::to_string(bits) + (rle ? "-rle" : "");
            SeedFile(dir, name, Bytes(kit::TargaFile(desc)));
            SeedFile(dir, name + "-qtx", Bytes(kit::TargaQtxFile(desc)));
        }
    }
}

// Quests 1 and 2 (the ids the quest target's login entries and messages name) with an objective of
// every type the reader knows, in the current form (version 28) or, from VERSION 18 down, the older
// fixed blocks of the item and monster lists; KIND 2 is the achievement file.
std::vector<uint8_t> EveryObjectiveQuestFile(uint32_t version, int kind) {
    const bool old = version < 19;
    auto own = [](uint8_t type, int32_t questId, uint8_t number, const std::string& bytes) {
        kit::QuestObjective objective;
        objective.type = type;
        objective.number = number;
        objective.questId = questId;
        objective.own = bytes;
        return objective;
    };
    auto counted = [](kit::LeBytes& out, const std::string& text) { kit::AppendCountedString(out, text); };
    kit::QuestRecord first;
    first.questId = 1;
    first.name = "Every objective";
    first.text = "All kinds at once";
    first.exp = 1500;
    first.money = 20;
    first.rewardItems = {{2001, 1}, {2002, 3}};
    first.rewardChoiceCount = 1;
    first.itemCounts = {{2001, 2}};
    first.texts = {{0, "Go on"}, {7, "Done"}, {8, "Thanks"}};
    first.timeLimit = 600;
    first.classChange = 2;
    first.kindFlags[0] = 1;
    first.hasLevelTexts = 1;
    first.levelTexts[0] = "Too young";
    first.levelTexts[1] = "Too old";
    std::vector<kit::QuestObjective>& o = first.objectives;
    if (old) {
        kit::LeBytes go;  // the NPC, the hand-in pairs with a byte count, no second list, the texts
        go.I32(327684).I16(2).I32(2001).U8(2).I32(2002).U8(1).I16(0);
        counted(go, "");
        counted(go, "talk");
        o.push_back(own(0, 1, 0, go.Str()));
    } else {
        o.push_back(kit::GotoObjective(1, 0, 327684, {{2001, 2}, {2002, 1}}, "talk"));
    }
    if (old) {
        kit::LeBytes get;  // target, one group of ten ids and its value, the count and the groups taken
        get.I32(2001).I32(1);
        for (int i = 0; i < 10; ++i) get.I32(i < 2 ? 2001 + i : -1);
        get.U8(50).Zeros(3).I16(3).U8(1);
        o.push_back(own(1, 1, 1, get.Str()));
        kit::LeBytes kill;
        for (int i = 0; i < 10; ++i) kill.I32(i < 2 ? 262145 + i : -1);
        kill.I32(-1).I16(5).U8(1).I32(1);
        o.push_back(own(2, 1, 2, kill.Str()));
    } else {
        kit::LeBytes get;  // target, two groups of ids and a value each, the count and the groups taken
        get.I32(2001).I32(2).I32(2).I32(2001).I32(2002).U8(50).I32(1).I32(2003).U8(100).I16(3).U8(1);
        o.push_back(own(1, 1, 1, get.Str()));
        o.push_back(kit::KillObjective(1, 2, {262145, 262146}, 5));
    }
    o.push_back(kit::HeldItemObjective(1, 3, 2001, 2));
    kit::QuestObjective guild = kit::HeldItemObjective(1, 4, 0, 0);
    guild.conditions[0] = 107;  // the guild's level
    guild.conditions[1] = 3;
    o.push_back(guild);
    kit::LeBytes places;  // map and area pairs
    places.I32(2).I32(1).I32(-1).I32(2).I32(5);
    o.push_back(own(4, 1, 5, places.Str()));
    kit::LeBytes dialogs;
    dialogs.I16(2);
    counted(dialogs, "first words");
    counted(dialogs, "second words");
    o.push_back(own(6, 1, 6, dialogs.Str()));
    o.push_back(kit::ValueObjective(7, 1, 7, 1, 2));
    for (int32_t sub : {0, 2, 3, 11}) {
        kit::LeBytes item;  // the sub-kind picks the values that follow
        item.I32(sub);
        if (sub != 11) item.I32(4);
        if (sub == 0)
            for (int i = 0; i < 11; ++i) item.I32(i);
        if (sub == 2) item.I32(6);
        o.push_back(own(8, 1, uint8_t(8 + (sub & 3)), item.Str()));
    }
    o.push_back(kit::ValueObjective(9, 1, 12, 2, 1, 3));
    o.push_back(kit::ValueObjective(10, 1, 13, 1, 5));
    o[2].limit = 120;
    o[5].required = {0, 1};
    kit::QuestRecord second;
    second.questId = 2;
    second.name = "After the first";
    second.prerequisite = 1;
    second.npcId = second.completeNpcId = 327683;
    second.repeatable = 1;
    second.scheduled = 1;
    second.startHour = 20;
    second.openMinutes = 60;
    second.rankingLimit = 10;
    second.weekDays[0] = second.weekDays[6] = 1;
    second.guildCreation = 1;
    second.standing = {{15, 1, 0, 100}};
    second.requirementBlocks = 2;
    second.objectives = {kit::KillObjective(2, 0, {262145}, 5), kit::GotoObjective(2, 1, 327683)};
    if (old) second.objectives.pop_back();
    if (kind == 2) first.achieveText = second.achieveText = "Achieved";
    kit::QuestFile file;
    file.version = version;
    file.kind = kind;
    file.rateFlag = 1;
    file.rate = 1.5f;
    file.records = {first, second};
    return Bytes(kit::MakeQuestFile(file));
}

// The game folder's files for the effect, quest and word-list targets, as the data tools made them.
void GameFolderSeeds(const fs::path& out, const fs::path& game) {
    std::error_code ec;
    for (const fs::path& file : {game / "data" / "KavelEffectFile.ebf", game / "data" / "KavelProgEffectFile.pef"})
        if (fs::exists(file, ec)) SeedFile(out / "fuzz_effects", file.filename().string(), ReadFile(file));
    for (const auto& entry : fs::directory_iterator(game / "bitmaps" / "effect", ec))
        if (entry.path().extension() == ".pth") SeedFile(out / "fuzz_effects", entry.path().filename().string(), ReadFile(entry.path()));
    for (const auto& entry : fs::directory_iterator(game / "bitmaps" / "interface4" / "ui", ec))
        if (entry.path().extension() == ".ui") SeedFile(out / "fuzz_uilayout", entry.path().filename().string(), ReadFile(entry.path()));
    // The game folder's collision files behind the collision target's two-byte length.
    for (const auto& entry : fs::directory_iterator(game / "collision", ec))
        if (entry.path().extension() == ".col") {
            const std::vector<uint8_t> file = ReadFile(entry.path());
            if (file.size() > 0xFFFF) continue;
            std::vector<uint8_t> seed = {uint8_t(file.size()), uint8_t(file.size() >> 8)};
            seed.insert(seed.end(), file.begin(), file.end());
            SeedFile(out / "fuzz_collision", "game-" + entry.path().filename().string(), seed);
        }
    for (const char* name : {"quest.bin", "questAch.bin"})
        if (fs::exists(game / "data" / name, ec)) Seed(out / "fuzz_quest", name, 0, ReadFile(game / "data" / name));
    // The sample tutorial script.
    const fs::path tutorial = game / "bitmaps" / "interface4" / "tutorial" / "tutorial.rsc";
    if (fs::exists(tutorial, ec)) SeedFile(out / "fuzz_tutorial", "tutorial.rsc", ReadFile(tutorial));
    // A script with every condition and action the reader knows, each with its arguments.
    const std::string every =
        "@0\nPOS 1102000 312000 1106000 316000\n@1\nPOS 10 20 30 40\n"
        "{\nIFPOS 0\nIFNPOS 1\nIFPQUEST 7\nIFNPQUEST 7\nIFCQUEST 7\nIFNCQUEST 7\nIFPAUSE 0\nIFWEAPON 1\n"
        "IFARROW 1\nIFSUBQUEST 1 2\nIFSWITCH 3 1\nIFCSUBQ 1 2\nIFOPEN INVENTORY 1\nIFRACE ELF 1\n"
        "IFKILLMON 2.5 1 3\n[\nMSG \"Hello\"\nTEXT 100\nSWITCH 3 1\nWAIT 800\nPAUSE\nPLAY\n"
        "OPEN UITUTOSCREENDLG2\nCLOSE UITUTOSCREENDLG2\nPIC \"tuto_screen01.dds\" 1 1\nBOX 0 1 INVENTORY\n"
        "DEST 0\nNAVI 1\nPAUSEMSG 2\nMACRO LEFT\nMOUSE SKILL\nTITLE First\nSETMSG 4\nQOFFSET 5\n"
        "OPEN_TIP 1 2\nRESETSUB\nREWIND\n]\n}\n{\nALWAYS\n[\nOPEN UITUTOMOUSE\nWAIT 0\n]\n}\n";
    SeedFile(out / "fuzz_tutorial", "every-word", std::vector<uint8_t>(every.begin(), every.end()));
    // The guiding cursor led to a place the fixture has (the rank button's, beside the ability
    // window's corner), boxes around it, and a lead to a window the fixture lacks.
    const std::string macro =
        "@0\nPOS 1102000 312000 1106000 316000\n{\nALWAYS\n[\nMACRO CRANKINC\nBOX 0 1 CRANKINC\nBOX 1 1 LEVELICON\n"
        "MOUSE CRANKINC\nWAIT 0\n]\n}\n{\nIFPOS 0\n[\nMACRO INVENTORY\nBOX 1 0 CINVEN1\n]\n}\n";
    SeedFile(out / "fuzz_tutorial", "macro", std::vector<uint8_t>(macro.begin(), macro.end()));
    // The quest target's other uses: the dialog files; the quest file with login entries of both
    // sizes restored into it; the quest file with a run of quest messages (accept, kill counts,
    // objective answer, time notice, completion).
    for (const auto& entry : fs::directory_iterator(game / "QuestDialog", ec))
        Seed(out / "fuzz_quest", "dialog-" + entry.path().filename().string(), 1, ReadFile(entry.path()));
    for (uint32_t version : {28u, 18u})
        for (int kind : {1, 2})
            Seed(out / "fuzz_quest", "every-objective-" + std::to_string(version) + "-" + std::to_string(kind), 0,
                 EveryObjectiveQuestFile(version, kind));
    // The game's quest file and one with an objective of every type.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> questFiles;
    if (fs::exists(game / "data" / "quest.bin", ec)) questFiles.emplace_back("", ReadFile(game / "data" / "quest.bin"));
    questFiles.emplace_back("every-objective-", EveryObjectiveQuestFile(28, 1));
    for (const auto& questFile : questFiles) {
        const std::string& prefix = questFile.first;
        const std::vector<uint8_t>& file = questFile.second;
        auto withFile = [&] {
            std::vector<uint8_t> b;
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(file.size() >> (8 * i)));
            b.insert(b.end(), file.begin(), file.end());
            return b;
        };
        for (size_t size : {size_t(58), size_t(95)}) {
            std::vector<uint8_t> b = withFile();
            for (int32_t id : {1, 2}) {
                const size_t at = b.size();
                b.resize(at + size, 0);
                b[at] = uint8_t(id), b[at + 5] = 60;
                b[at + 7] = 3, b[at + 9] = uint8_t(id == 1);  // first objective: count 3, done for quest 1
                if (size == 95) b[at + 74] = 200, b[at + 94] = 1;
            }
            Seed(out / "fuzz_quest", prefix + "restore-" + std::to_string(size), size == 58 ? 2 : 3, b);
        }
        std::vector<uint8_t> messages = withFile();
        // Each led by its index among the target's handlers in opcode order (0x181A, 0x181B, 0x1A03,
        // 0x1A04, 0x1A05, 0x1A06, 0x1A09, 0x1A0A, 0x1A28).
        const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> bodies = {
            {2, {0, 1, 0, 0, 0}},                     // 0x1A03 accepted
            {5, {2, 0, 0, 0, 0, 4, 0}},               // 0x1A06 kill count 4
            {3, {0, 2, 0, 0, 0, 0}},                  // 0x1A04 objective 0 done
            {7, {2, 0, 0, 0, 0xFF, 0xFF, 30, 0, 0}},  // 0x1A0A thirty seconds
            {6, {0, 2, 0, 0, 0}},                     // 0x1A09 completed
        };
        for (const auto& [index, body] : bodies) {
            messages.push_back(index);
            messages.push_back(uint8_t(body.size()));
            messages.insert(messages.end(), body.begin(), body.end());
        }
        Seed(out / "fuzz_quest", prefix + "messages", 4, messages);
        // The game's events with messages between them (use 5): quest 1 offered and accepted, its guide
        // talked to; quest 2 offered and accepted, five wolves driven off, the timer, the giver talked
        // to; then the quest items, a shared offer and a cancel.
        std::vector<uint8_t> events = withFile();
        auto event = [&](uint8_t kind, int32_t value) {
            events.push_back(kind);
            for (int i = 0; i < 4; ++i) events.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        };
        auto message = [&](uint8_t index, std::vector<uint8_t> body) {
            events.push_back(uint8_t(0x80 | index));
            events.push_back(uint8_t(body.size()));
            events.insert(events.end(), body.begin(), body.end());
        };
        event(0, 1);
        message(2, {0, 1, 0, 0, 0});
        event(1, 327684);
        event(0, 2);
        message(2, {0, 2, 0, 0, 0});
        for (int i = 0; i < 5; ++i) event(2 | 2 << 3, 262145);
        event(3, 0);
        event(1, 327683);
        event(4, 0);
        event(5, 2001);
        event(7, 1);
        event(6, 0);
        // The login lists' steps: quest 1 completed, quest 2 accepted again (58-byte entry, count 3),
        // the game start.
        event(6 | 1 << 3, 1);
        events.insert(events.end(), {1, 0, 0, 0, 1});
        event(6 | 2 << 3, 0);
        const size_t entry = events.size();
        events.resize(entry + 58, 0);
        events[entry] = 2, events[entry + 5] = 60, events[entry + 7] = 3;
        event(6 | 4 << 3, 0);
        Seed(out / "fuzz_quest", prefix + "events", 5, events);
    }
    // The equipment mesh tables (first byte even), and one item record (first byte odd).
    for (const auto& entry : fs::directory_iterator(game / "model" / "player" / "ief", ec))
        if (entry.path().extension() == ".ief") Seed(out / "fuzz_items", entry.path().filename().string(), 0, ReadFile(entry.path()));
    std::vector<uint8_t> record(61, 0);
    record[0] = 1, record[2] = 0x28, record[8] = 85, record[9] = 30, record[50] = 1, record[52] = 1, record[55] = 0xFE;
    Seed(out / "fuzz_items", "qr-item", 1, record);
    // The models' texture-sequence lists (files without an extension), behind the byte of that reader.
    for (const auto& entry : fs::recursive_directory_iterator(game / "bitmaps" / "model", ec))
        if (entry.is_regular_file() && !entry.path().has_extension())
            Seed(out / "fuzz_models", "sequence-" + entry.path().filename().string(), 6, ReadFile(entry.path()));
    for (const auto& entry : fs::recursive_directory_iterator(game, ec))
        if (entry.path().extension() == ".dds" || entry.path().extension() == ".qtx")
            SeedFile(out / "fuzz_texture", "game-" + entry.path().filename().string(), ReadFile(entry.path()));
    for (const auto& entry : fs::recursive_directory_iterator(game / "shaderbin", ec))
        if (entry.path().extension() == ".x")
            SeedFile(out / "fuzz_skymesh", "game-" + entry.path().filename().string(), ReadFile(entry.path()));
    {
        // A binary mesh of one triangle: name, brace, vertex count, float list, face list.
        const char* header = "xof 0303bin 0032";
        std::vector<uint8_t> x(header, header + 16);
        const auto word = [&x](uint32_t v) { x.push_back(uint8_t(v)), x.push_back(uint8_t(v >> 8)); };
        const auto dword = [&](uint32_t v) { word(v & 0xFFFF), word(v >> 16); };
        word(1), dword(4);
        for (char c : std::string("Mesh")) x.push_back(uint8_t(c));
        word(10), word(6), dword(1), dword(3), word(7), dword(9);
        for (uint32_t bits : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0u, 0x3F800000u}) dword(bits);
        word(6), dword(5), dword(1), dword(3), dword(0), dword(1), dword(2), word(11);
        SeedFile(out / "fuzz_skymesh", "binary-triangle.x", x);
    }
    // The map tool's piece files, behind the byte that chooses the terrain reader.
    const std::map<std::string, uint8_t> terrainKinds = {{".hgt", 0}, {".lmp", 1}, {".att", 2}, {".lay", 3}, {".ilc", 4}};
    for (const auto& entry : fs::recursive_directory_iterator(game / "world", ec)) {
        const auto kind = terrainKinds.find(entry.path().extension().string());
        if (kind != terrainKinds.end() && (kind->second != 4 || entry.path().filename() == "lay1-1.ilc"))
            Seed(out / "fuzz_terrain", "game-" + entry.path().filename().string(), kind->second, ReadFile(entry.path()));
    }
    // The map tool's worlds for the world target: a control byte, then base.prf, a tile's ".map"
    // header and its placement file (each behind a two-byte length), with the control bits that
    // choose the tile, the walks and the world steps (see fuzz_world.cpp).
    const std::vector<uint8_t> prf = ReadFile(game / "world" / "pref" / "base.prf");
    for (const auto& entry : fs::directory_iterator(game / "world", ec)) {
        const std::string tile = entry.path().filename().string();
        const fs::path map = entry.path() / (tile + ".map");
        if (!fs::exists(map, ec)) continue;
        for (const char* suffix : {".eti", "Sound.eti"}) {
            const fs::path eti = entry.path() / (tile + suffix);
            if (!fs::exists(eti, ec)) continue;
            std::vector<uint8_t> rest;
            for (const std::vector<uint8_t>& file : {prf, ReadFile(map), ReadFile(eti)}) {
                rest.push_back(uint8_t(file.size())), rest.push_back(uint8_t(file.size() >> 8));
                rest.insert(rest.end(), file.begin(), file.end());
            }
            for (uint8_t control : {0x00, 0x0C, 0x30, 0x41, 0x82, 0x2B, 0xFC}) {
                char name[64];
                std::snprintf(name, sizeof name, "game-%s%s-%02x", tile.c_str(), suffix, control);
                Seed(out / "fuzz_world", name, control, rest);
            }
        }
    }
    // The sample keep's siege castle files for the world target's siege pieces (after three empty
    // world files), each behind the byte naming the file: one seed a file, and one of them all with a
    // local status file of the keep, written by the castle table's own record writer.
    const std::map<std::string, uint8_t> siegeKinds = {{".sbi", 0}, {".sni", 1}, {".bei", 2}, {".prl", 3}};
    auto siegePiece = [](std::vector<uint8_t>& rest, uint8_t kind, const std::vector<uint8_t>& file) {
        rest.push_back(uint8_t((file.size() + 1) & 0xFF)), rest.push_back(uint8_t((file.size() + 1) >> 8));
        rest.push_back(kind);
        rest.insert(rest.end(), file.begin(), file.end());
    };
    std::vector<uint8_t> keepFiles(6, 0);
    for (const auto& entry : fs::directory_iterator(game / "world" / "siegecastle", ec)) {
        const auto kind = siegeKinds.find(entry.path().extension().string());
        if (kind == siegeKinds.end()) continue;
        std::vector<uint8_t> rest(6, 0);
        siegePiece(rest, kind->second, ReadFile(entry.path()));
        siegePiece(keepFiles, kind->second, ReadFile(entry.path()));
        Seed(out / "fuzz_world", "siege-" + entry.path().filename().string(), 0x00, rest);
    }
    {
        SiegeCastleStatusRecord record;
        record.globalCastleIndex = 1, record.castleType = 1, record.mainStatus = 2;
        record.doors[0] = {1, 1, 0x3200C9, 5};
        record.subBuildings[0] = {1, 1, 0x320190, 1};
        std::vector<uint8_t> status(4 + SiegeCastleStatusRecord::kSize, 0);
        status[0] = 1;
        record.Write(status.data() + 4);
        siegePiece(keepFiles, 4, status);
        Seed(out / "fuzz_world", "siege-keep-status", 0x00, keepFiles);
    }
    // The loading screen's background lists.
    for (const char* list : {"DefaultLoadingImage.rsi", "EventLoadingImage.rsi"})
        if (fs::exists(game / "data" / list)) SeedFile(out / "fuzz_backgrounds", list, ReadFile(game / "data" / list));
    // The word list and queries after it: the first byte splits the rest where the list ends.
    const std::vector<uint8_t> words = ReadFile(game / "data" / "curse.cdf");
    if (words.empty()) return;
    std::string queries = "\nhello there\nbadword\nBADWORD in a line\n\xea\xb0\x80\xea\xb0\x81";
    for (int pad = 0; pad < 512; ++pad, queries += '\n') {
        const size_t rest = words.size() + queries.size();
        for (int first = 0; first < 256; ++first) {
            if (size_t(first) * rest / 255 != words.size()) continue;
            std::vector<uint8_t> bytes = words;
            bytes.insert(bytes.end(), queries.begin(), queries.end());
            Seed(out / "fuzz_cursefilter", "curse-cdf", uint8_t(first), bytes);
            return;
        }
    }
}

}  // namespace

// The hand-written consignment result pages, behind the code-page byte.
void ConsignPageSeeds(const fs::path& dir) {
    Seed(dir, "two-offers", 0, Bytes(kit::ConsignTwoOfferPage()));
    Seed(dir, "empty-after-two", 1,
         Bytes(kit::ConsignPage(kit::ConsignRowHtml(kit::kConsignBobCell) + kit::ConsignRowHtml(kit::kConsignAnnCell) +
                                kit::ConsignRowHtml("EMPTY") + kit::ConsignRowHtml(kit::kConsignBobCell))));
    Seed(dir, "empty", 2, Bytes(kit::ConsignPage(kit::ConsignRowHtml("EMPTY"), "<input name=TotalCount value=0>")));
    Seed(dir, "forty-fields", 0, Bytes(kit::ConsignPage(kit::ConsignRowHtml(std::string(kit::kConsignBobCell) + ",1"))));
    Seed(dir, "long-seller", 1,
         Bytes(kit::ConsignPage(kit::ConsignRowHtml(std::string(80, 'S') + std::string(kit::kConsignBobCell).substr(3)))));
}

// Terrain files by the test kit's writers, behind the byte that chooses the reader.
void TerrainSeeds(const fs::path& dir) {
    std::vector<uint16_t> samples(513 * 513);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(i * 7);
    Seed(dir, "heights-headered", 0, Bytes(kit::HeightMapHeadered(513, 513, samples)));
    Seed(dir, "heights-bare", 0, Bytes(kit::HeightMapBare(513, samples)));
    const std::vector<uint8_t> plane(16, 90);
    Seed(dir, "light", 1, Bytes(kit::LightMapFile(4, 4, plane, plane, plane)));
    std::vector<uint8_t> grid(512 * 512, 0);
    grid[1] = 5;
    Seed(dir, "attributes", 2, Bytes(kit::AttributeFile(512, 512, grid)));
    kit::LayerDesc layer;
    layer.alpha.assign(512 * 512, 0);
    layer.alpha[5000] = 200;
    layer.alphaFileName = "a.qtx";
    Seed(dir, "layers-1.0", 3, Bytes(kit::LayerFile(1.0f, 32, {layer})));
    std::vector<kit::LeafListsDesc> table(4);
    table[1].slots[0] = {0, 17, 1};
    Seed(dir, "layers-2.0", 3, Bytes(kit::LayerFile(2.0f, 2, {layer}, table)));
    Seed(dir, "layers-3.0", 3, Bytes(kit::LayerFile(3.0f, 32, {layer, layer})));
    std::vector<kit::LeafListsDesc> records(16);
    records[3].slots[0] = {0, 17, 1, 1, 17, 18};
    records[12].slots[1] = kit::FullLeafIndices();
    Seed(dir, "ilc", 4, Bytes(kit::IndexListFile(records)));
}

// Collision files (a floor, a wall and a ledge) behind their two-byte length, then a few moves.
void CollisionSeeds(const fs::path& dir) {
    auto f32 = [](std::vector<uint8_t>& out, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
    };
    // File frame is z-up: floors have constant z.
    const std::vector<std::vector<float>> shapes = {
        {0, 0, 0, 0, -200, 0, 200, 0, 0, 0, -200, 0, 200, -200, 0, 200, 0, 0},
        {0, 0, 0, 0, -200, 0, 200, 0, 0, 100, 0, 0, 100, -200, 0, 100, 0, 100},
        {0, 0, 0, 0, -200, 0, 100, 0, 0, 100, 0, 0, 100, -200, 0, 100, 0, 50, 100, 0, 50, 100, -200, 50, 300, 0, 50},
    };
    int n = 0;
    for (const auto& floats : shapes) {
        std::vector<uint8_t> file;
        const uint32_t count = uint32_t(floats.size() / 9);
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(count >> (8 * i)));
        for (float v : floats) f32(file, v);
        std::vector<uint8_t> seed = {uint8_t(file.size()), uint8_t(file.size() >> 8)};
        seed.insert(seed.end(), file.begin(), file.end());
        // Placement at the origin, then moves across the shape at walking height.
        for (int i = 0; i < 8; ++i) seed.push_back(i < 6 ? 0x00 : 0x80);
        for (int move = 0; move < 4; ++move) {
            const uint16_t coords[6] = {uint16_t(32768 + 64 * (10 + move * 20)), 32768, uint16_t(32768 + 64 * 50),
                                        uint16_t(32768 + 64 * 190), 32768, uint16_t(32768 + 64 * (60 + move))};
            for (uint16_t c : coords) {
                seed.push_back(uint8_t(c));
                seed.push_back(uint8_t(c >> 8));
            }
            for (uint8_t b : {uint8_t(40), uint8_t(100), uint8_t(move), uint8_t(move & 1), uint8_t(1)}) seed.push_back(b);
        }
        SeedFile(dir, "collision-" + std::to_string(n++), seed);
    }
}

// Set files written by the game's own writer: one read as a file, one as the server's copy at entry.
void SetFileSeeds(const fs::path& dir) {
    SetFileManager manager;
    manager.loaded = 1;
    manager.screenWidth = 1024;
    manager.screenHeight = 768;
    manager.colourDepth = 32;
    manager.windows.resize(3);
    for (int i = 0; i < 3; ++i) manager.windows[size_t(i)].id = i;
    manager.bars.resize(2);
    manager.slots.push_back(SetSlotEntry{SetFileManager::kActionTypeWord, 2, 0, 1});
    manager.icons.resize(1);
    manager.chatWindows.resize(1);
    manager.chatKindLists.resize(1);
    manager.chatKindLists[0].entries.resize(2);
    manager.chatKindLists[0].count = manager.chatKindLists[0].count2 = 2;
    const std::vector<uint8_t> file = manager.Serialize();
    Seed(dir, "file", 1, file);
    std::vector<uint8_t> answer = {200};
    answer.insert(answer.end(), file.begin(), file.end());
    answer.resize(1 + SetFileManager::kServerCopySize, 0);
    Seed(dir, "answer", 0, answer);
}

// Option files written by the store's own writer (into a folder of OUT), then the same fields under
// each older version the reader knows; behind the option target's mode byte, setter count and
// setter calls. The interface image registry of SRC_DIR/ui behind the registry's mode byte.
void OptionSeeds(const fs::path& dir, const std::string& sources) {
    const fs::path work = dir / ".writer";
    fs::create_directories(work / "game");
    fs::create_directories(work / "user");
    plat::SetGameFolderOverride((work / "game").string());
    plat::SetUserDirsOverride((work / "user").string(), (work / "user").string());
    COptionConfig writer(false, false);
    writer.screenWidth = 1024, writer.screenHeight = 768, writer.colorBits = 32, writer.windowMode = 1;
    writer.bloomLevel = 3, writer.gamma = 12, writer.brightness = 4, writer.contrast = 11;
    const bool saved = writer.Save();
    const std::vector<uint8_t> file = saved ? ReadFile(work / "user" / "Option.cfg") : std::vector<uint8_t>();
    std::error_code ec;
    fs::remove_all(work, ec);
    plat::SetGameFolderOverride("");
    plat::SetUserDirsOverride("", "");
    if (file.size() < 4) return;
    // Every setter once with a middle value, then each with the values past its ends, then a save.
    std::vector<uint8_t> calls;
    for (uint8_t call = 0; call < 33; ++call) calls.insert(calls.end(), {call, uint8_t(3 + call % 2)});
    for (uint8_t call = 0; call < 33; ++call) calls.insert(calls.end(), {call, uint8_t(call % 2 ? 0xFE : 0x7F)});
    calls.insert(calls.end(), {33, 0});
    auto seed = [&](const std::string& name, uint8_t mode, const std::vector<uint8_t>& program,
                    const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> rest = {uint8_t(program.size() / 2)};
        rest.insert(rest.end(), program.begin(), program.end());
        rest.insert(rest.end(), bytes.begin(), bytes.end());
        Seed(dir, name, mode, rest);
    };
    seed("saved", 0, {}, file);
    seed("saved-setters", 0, calls, file);
    seed("saved-by-constructor", 2, {{15, 0, 23, 0, 33, 0}}, file);
    for (float version : {1.7f, 1.8f, 1.9f, 1.91f, 1.92f, 1.93f, 1.94f, 1.95f, 1.96f, 1.98f, 1.6f}) {
        std::vector<uint8_t> old = file;
        uint32_t bits;
        std::memcpy(&bits, &version, 4);
        for (int i = 0; i < 4; ++i) old[size_t(i)] = uint8_t(bits >> (8 * i));
        if (version == 1.98f) old.insert(old.end(), {3, 0, 0, 0});  // the frame-rate level
        char name[32];
        std::snprintf(name, sizeof name, "version-%.2f", double(version));
        seed(name, 0, {{10, 0, 33, 0}}, old);
    }
    if (!sources.empty()) {
        const std::vector<uint8_t> registry = ReadFile(fs::path(sources) / "ui" / "InterfaceTexture.cit");
        if (!registry.empty()) Seed(dir, "registry", 1, registry);
    }
}

// Billboard files from their byte table: the magic, a skipped word, width, height, centre, the extra
// word, the texture name and (after a name) the texture's length and bytes, then the texture
// coordinates. Behind the billboard target's control byte (pictures queued, same id again, camera).
void BillboardSeeds(const fs::path& dir) {
    auto file = [](const std::string& magic, int32_t width, const std::string& name, const std::string& texture) {
        std::vector<uint8_t> b;
        auto u32 = [&b](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        };
        auto f32 = [&u32](float v) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            u32(bits);
        };
        auto str = [&](const std::string& text) {
            u32(uint32_t(text.size()));
            b.insert(b.end(), text.begin(), text.end());
        };
        str(magic);
        u32(0xDEADBEEF), u32(uint32_t(width)), u32(64), f32(3.0f), f32(-2.0f), u32(0xFF808080u);
        str(name);
        if (!name.empty()) str(texture);
        for (float v : {0.25f, 0.125f, 0.75f, 0.875f}) f32(v);
        return b;
    };
    kit::TargaDesc targa;
    kit::DdsDesc dds;
    dds.layout = kit::DdsLayout::DXT1;
    dds.levels = 3;
    const std::string magic = Billboard::kMagic;
    Seed(dir, "targa", 0x0B, file(magic, 32, "tree.tga", kit::TargaFile(targa)));
    Seed(dir, "dds", 0x07, file(magic, 48, "rock.dds", kit::DdsFile(dds)));
    Seed(dir, "no-texture", 0x03, file(magic, 16, "", ""));
    Seed(dir, "bad-texture", 0x0A, file(magic, 16, "bad.tga", "not a picture"));
    Seed(dir, "odd-width", 0x0F, file(magic, -7, "tree.tga", kit::TargaFile(targa)));
    Seed(dir, "wrong-magic", 0x01, file("KAVELBILLBOARX", 32, "tree.tga", kit::TargaFile(targa)));
}

// The sky's textures from the DDS byte table: a 128-byte header ("DDS ", header size 124, flags,
// height, width, pitch, depth, mip count, 11 reserved words, the 32-byte pixel format, caps 1-4, one
// reserved word) and the texels: volumes of 32-bit and luminance texels, cube maps of 32-bit and
// DXT1 faces with their mip chains, and the 2D pictures of the test kit's writers.
std::vector<uint8_t> SkyDdsHeader(uint32_t flags, uint32_t side, uint32_t depth, uint32_t mips, uint32_t pfFlags,
                                  uint32_t fourCC, uint32_t bits, const std::array<uint32_t, 4>& masks, uint32_t caps2) {
    std::vector<uint8_t> h;
    auto u32 = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) h.push_back(uint8_t(v >> (8 * i)));
    };
    h.insert(h.end(), {'D', 'D', 'S', ' '});
    u32(124), u32(flags), u32(side), u32(side), u32(0), u32(depth), u32(mips);
    for (int i = 0; i < 11; ++i) u32(0);
    u32(32), u32(pfFlags), u32(fourCC), u32(bits);
    for (uint32_t m : masks) u32(m);
    u32(0x1000), u32(caps2), u32(0), u32(0), u32(0);
    return h;
}

void SkySeeds(const fs::path& dir) {
    constexpr uint32_t kBase = 0x1007, kDepth = 0x800000, kMips = 0x20000;
    constexpr uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kLuminance = 0x20000, kFourCC = 0x4;
    constexpr std::array<uint32_t, 4> kArgb = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
    auto texels = [](std::vector<uint8_t> file, size_t count) {
        for (size_t i = 0; i < count; ++i) file.push_back(uint8_t(i * 37));
        return file;
    };
    SeedFile(dir, "volume-argb.dds",
             texels(SkyDdsHeader(kBase | kDepth, 4, 4, 1, kRgb | kAlphaPixels, 0, 32, kArgb, 0x200000), 4 * 4 * 4 * 4));
    SeedFile(dir, "volume-xrgb.dds",
             texels(SkyDdsHeader(kBase | kDepth, 2, 2, 1, kRgb, 0, 32, {0xFF0000u, 0xFF00u, 0xFFu, 0}, 0x200000), 2 * 2 * 2 * 4));
    SeedFile(dir, "volume-l8.dds", texels(SkyDdsHeader(kBase | kDepth, 8, 8, 1, kLuminance, 0, 8, {0xFF, 0, 0, 0}, 0x200000), 8 * 8 * 8));
    // Cube maps: six faces, each with its whole chain.
    SeedFile(dir, "cube-argb.dds",
             texels(SkyDdsHeader(kBase | kMips, 4, 0, 3, kRgb | kAlphaPixels, 0, 32, kArgb, 0x200 | 0xFC00), 6 * 4 * (16 + 4 + 1)));
    SeedFile(dir, "cube-dxt1.dds",
             texels(SkyDdsHeader(kBase | kMips, 8, 0, 2, kFourCC, 0x31545844u, 0, {0, 0, 0, 0}, 0x200 | 0xFC00), 6 * 8 * (4 + 1)));
    SeedFile(dir, "cube-dxt5.dds",
             texels(SkyDdsHeader(kBase, 4, 0, 1, kFourCC, 0x35545844u, 0, {0, 0, 0, 0}, 0x200 | 0xFC00), 6 * 16));
    for (kit::DdsLayout layout : {kit::DdsLayout::A8R8G8B8, kit::DdsLayout::R5G6B5, kit::DdsLayout::L8, kit::DdsLayout::DXT1,
                                  kit::DdsLayout::DXT5}) {
        kit::DdsDesc desc;
        desc.layout = layout;
        desc.levels = 3;
        SeedFile(dir, "clouds-" + std::to_string(int(layout)) + ".dds", Bytes(kit::DdsFile(desc)));
    }
    for (bool rle : {false, true}) {
        kit::TargaDesc desc;
        desc.rle = rle;
        SeedFile(dir, std::string("picture") + (rle ? "-rle" : "") + ".tga", Bytes(kit::TargaFile(desc)));
    }
}

// Programs for the socket target (see fuzz_sockets.cpp): a 0x2311 answer of three sockets for item
// 1 (a weapon), change and clear notices of it, script changes (socket numbers, stone groups, a
// no-trade attribute), then each query step on items of every script.
void SocketSeeds(const fs::path& dir) {
    auto u32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // Item bytes: script, item id (1-4), kind index, description, timer, socket digit, trade flags,
    // equipment bonus, defence, equipment flag.
    auto item = [](uint8_t script, uint8_t id, uint8_t kind) {
        return std::vector<uint8_t>{script, id, kind, 3, 1, 1, 1, 1, 40, 0};
    };
    std::vector<uint8_t> answer = {0};
    u32(answer, 5), u32(answer, 0x280001), u32(answer, 1);
    answer.push_back(3);
    const uint32_t socketed[3] = {0x2A0001, 0xFFFFFFFFu, 0x2A0002};
    for (uint8_t i = 0; i < 3; ++i) answer.push_back(i), u32(answer, socketed[i]), u32(answer, 1);
    answer.resize(59, 0);
    std::vector<uint8_t> change(27, 0);
    change[5] = 1, change[11] = 1, change[13] = 0x2A, change[21] = 1, change[22] = 3, change[23] = 1;
    std::vector<uint8_t> clear(12, 0);
    clear[5] = 1, clear[11] = 2;

    std::vector<uint8_t> p;
    auto block = [&p](uint8_t step, const std::vector<uint8_t>& body) {
        p.push_back(step), p.push_back(uint8_t(body.size()));
        p.insert(p.end(), body.begin(), body.end());
    };
    auto add = [&p](std::initializer_list<std::vector<uint8_t>> parts) {
        for (const auto& part : parts) p.insert(p.end(), part.begin(), part.end());
    };
    block(0, answer);
    add({{3, 0, 0}}), u32(p, 321);      // weapon sockets 3, 2, 1
    add({{3, 3, 0x81}}), u32(p, 2);     // costume: two fixed sockets, no trade
    add({{3, 4, 1}}), u32(p, 1);        // stone groups
    add({{3, 5, 2}}), u32(p, 1);
    add({{4}, item(0, 1, 0), {1}});
    add({{5}, item(0, 1, 0), item(4, 2, 15), {2}});
    add({{6, 1, 0}});
    SeedFile(dir, "answer-queries", p);

    p.clear();
    block(0, answer);
    block(1, change);
    block(2, clear);
    add({{4}, item(0, 1, 0), {3}});
    add({{4}, item(3, 2, 6), {0}});
    add({{4}, item(6, 3, 4), {6}});
    add({{7, 12}, {8}, item(1, 1, 13)}), u32(p, 77);
    SeedFile(dir, "notices", p);

    p.clear();
    add({{9}, item(1, 1, 1), item(1, 2, 2), item(0, 3, 0), item(2, 4, 3), item(1, 1, 0), item(3, 2, 6), item(2, 3, 3), {1}});
    add({{10}, item(0, 1, 0), {20, 1}});
    add({{11}, item(5, 2, 15)});
    add({{6, 253, 2}, {6, 85, 3}, {7, 58}});
    SeedFile(dir, "equipment-boxes", p);
}

// Steps for the player appearance target (see fuzz_player_appearance.cpp): step, player and actor
// state, two values, body. Equipment notices (a player key the target fills in, the slot and an item
// of the item tables), class changes, effects, notices, aura marks, mounts and queued equipment.
void PlayerAppearanceSeeds(const fs::path& dir) {
    auto step = [&dir](const std::string& name, std::initializer_list<uint8_t> head, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> rest(head.begin() + 1, head.end());
        rest.insert(rest.end(), body.begin(), body.end());
        Seed(dir, name, *head.begin(), rest);
    };
    std::vector<uint8_t> notice(19, 0);
    notice[8] = 0, notice[9] = 1, notice[11] = 0x28, notice[13] = 1;  // slot 0, item 0x280001 id 1
    for (uint8_t opcode = 0; opcode < 3; ++opcode)
        for (uint8_t loaded : {0x04, 0x00}) step("notice-" + std::to_string(opcode) + "-" + std::to_string(loaded), {0, loaded, opcode, 1}, notice);
    step("riding", {1, 5, 3, 1}, std::vector<uint8_t>(16, 1));
    step("change-class", {1, 4, 4, 0}, {0x36, 0x40, 0x03, 0x00, 1, 0, 0, 0});
    step("change-class-notice", {1, 5, 5, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0x40, 0x03, 0x00});
    step("type", {2, 4, 0, 0}, {0x06, 0x01, 0, 0});
    step("aura", {3, 5, 2, 3}, {});
    step("ammunition", {4, 4, 0, 0}, {2, 0, 0, 0, 30, 0, 0, 0});
    step("state", {5, 4, 3, 0}, {});
    step("effects", {6, 4, 13, 2}, {0x10, 0, 0, 0});
    step("style", {7, 4, 0, 0}, {});
    step("model", {8, 5, 1, 0x35}, {});
    step("notices", {9, 4, 1, 1}, {5, 0, 0, 0});
    step("aura-marks", {10, 5, 1, 3}, {0, 1, 2});
    step("mount", {11, 4, 0, 0}, {0x01, 0x00, 0x4C, 0x00});
    for (uint8_t kind = 0; kind < 3; ++kind) {
        step("equip-now-" + std::to_string(kind), {12, 4, 0, kind}, {0, 0});
        step("equip-queued-" + std::to_string(kind), {12, 0, 2, kind}, {1, 1});
    }
}

// Answers of the NPC shop purchase (0x1513, 70 bytes) for the item-message target: its first byte
// picks the handler among the registered ones, its second the pending request (6: a purchase).
// The golden answers of group 0x1B as the answer tables lay them out, each with and without a local
// player.
void GmAnswerSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterGmCommandProtocols(core);
    std::map<uint32_t, int> indexOf;
    int index = 0;
    for (const auto& [opcode, kind] : core.registry)
        if (kind->unpack) indexOf[opcode] = index++;
    kit::LeBytes info(63);
    info.At(0).U8(0).U32(0x30105).U32(901).F32(1.5f).F32(2.0f).F32(-3.25f).I16(42).Text("Hero", 16).I32(900).I32(850);
    kit::LeBytes full(289);
    full.At(0).U8(0).I32(11).I32(22).At(199).Text("Second", 16).U64(1234567).At(247).I16(3).I16(5).Text("Hero", 21);
    kit::LeBytes list(2464);
    list.At(0).U8(0).U8(0).I16(61);
    for (int i = 0; i < 60; ++i) list.At(size_t(4 + 41 * i)).Text("F", 18).Text("S", 21).I16(int16_t(i));
    kit::LeBytes wars(14);
    wars.At(0).U8(0).U32(1797415200u).U32(1797415261u).U32(1797501600u);
    kit::QrItemBytes item;
    item.type = 3001;
    item.id = 0x77;
    item.inventory = 1;
    kit::LeBytes made;
    made.U8(0).Bytes(item.Bytes());
    kit::LeBytes block(31);
    block.At(0).U8(0).U8(0).Text("Me", 29);
    kit::LeBytes hide(9);
    hide.At(0).U32(0).U32(900).U8(1);
    const std::pair<uint32_t, std::string> answers[] = {
        {0x1B05, info.Str()}, {0x1B19, full.Str()}, {0x1B26, list.Str()}, {0x1B29, wars.Str()},
        {0x1B09, made.Str()}, {0x1B17, block.Str()}, {0x1B1F, hide.Str()},
    };
    for (const auto& [opcode, body] : answers)
        for (uint8_t local : {uint8_t(0), uint8_t(1)}) {
            std::vector<uint8_t> rest = {local};
            rest.insert(rest.end(), body.begin(), body.end());
            char name[32];
            std::snprintf(name, sizeof name, "%04x-%d", unsigned(opcode), int(local));
            Seed(dir, name, uint8_t(indexOf[opcode]), rest);
        }
}

// The area-occupation target: byte 0 the handler (group 0x22 in registry order), byte 1 whether the
// local player exists, then the golden answers.
// The golden answers of the guild message manager: byte 0 picks 0x2120, 0x211A, 0x211E, 0x211C,
// 0x210C or 0x2122 in that order.
void GuildMessageSeeds(const fs::path& dir) {
    kit::LeBytes ranks;
    ranks.U8(0).U8(2);
    ranks.U32(0).Text("Annabel", 21).U8(40).I32(1).Text("First", 101);
    ranks.U32(0).Text("Bertram", 21).U8(35).I32(2).Text("Second", 101);
    ranks.Zeros(1312 - 2 - 2 * 131);
    kit::LeBytes log;
    log.U8(0).U8(1).Zeros(12).Text("Donor", 21).U32(0x280010).U8(0).I32(86400).Zeros(1262 - 44);
    kit::LeBytes donation;
    donation.U8(0).U8(1).U32(0x280010).U32(4020).U8(1).U8(0).Zeros(110);
    Seed(dir, "rate", 0, Bytes(kit::LeBytes().U8(0).I32(7).Str()));
    Seed(dir, "ranks", 1, Bytes(ranks.Str()));
    Seed(dir, "log", 2, Bytes(log.Str()));
    Seed(dir, "donation", 3, Bytes(donation.Str()));
    Seed(dir, "notice", 4, Bytes(kit::LeBytes().Text("Meet at eight", 101).Str()));
    Seed(dir, "broadcast", 5, Bytes(kit::LeBytes().Text("To arms", 101).U8(1).U8(2).Str()));
}

void AreaWarSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterAreaOccupationMessages(core);
    std::map<uint32_t, int> indexOf;
    int index = 0;
    for (const auto& [opcode, kind] : core.registry)
        if (kind->unpack) indexOf[opcode] = index++;
    kit::LeBytes state;
    state.U8(3).U8(9);
    kit::LeBytes list(4268);
    list.At(0).U8(0).U8(0).U8(1).U8(1).U16(0).I16(61);
    for (int i = 0; i < 60; ++i)
        list.At(size_t(8 + 71 * i)).U32(uint32_t(100 + i)).Text("Guild", 18).Text("Master", 21).I16(30).I16(int16_t(i))
            .Text("", 18).U8(uint8_t(i & 7)).U8(0).I16(12);
    kit::LeBytes order(214);
    order.At(0).U8(0).U8(2).I32(5);
    for (int i = 0; i < 4; ++i)
        order.At(size_t(6 + 52 * i)).U8(uint8_t(i + 1)).I16(7).I32(70000).Text("Oaks", 18).Text("Ann", 21).U16(3).U32(1234);
    kit::QrItemBytes item;
    item.type = 3980;
    item.id = 0x78;
    item.inventory = 1;
    kit::LeBytes removed(10);
    removed.At(8).U8(1).U8(2);
    kit::LeBytes npcs(1814);
    npcs.At(0).U8(0).U8(1).I32(101).U64(20500);
    for (int i = 0; i < 100; ++i)
        npcs.At(size_t(14 + 18 * i)).U32(0x5001C).U32(uint32_t(600 + i)).U64(uint64_t(i) * 1000).U8(10).U8(15);
    kit::LeBytes npcRates(28);
    npcRates.At(0).U8(0).U8(0).U32(0x5001C).U32(600).U8(12).I32(700).U32(0).U8(14).I32(800);
    kit::LeBytes kindRates(20);
    kindRates.At(0).U8(0).U8(0).U8(255).I32(300).U32(0).U8(9).I32(4000);
    kit::LeBytes rateChange(10);
    rateChange.At(0).U8(0).U8(0).U32(0x5001C).U32(600);
    kit::LeBytes destroyed;
    destroyed.U32(0x470001).U32(9).U32(7).U32(8);
    kit::LeBytes allies(4148);
    allies.At(0).U8(0).U8(0).U8(1).U8(2).U16(0).U16(61);
    for (int i = 0; i < 60; ++i)
        allies.At(size_t(8 + 69 * i)).U32(uint32_t(100 + i)).Text("Master", 21).Text("Guild", 18).I16(30).U16(0)
            .Text(i % 3 ? "" : "Ally", 18).I32(i - 1);
    kit::LeBytes allianceAsk;
    allianceAsk.U8(0).U32(101);
    kit::LeBytes allianceRequest(22);
    allianceRequest.At(0).U32(102).Text("Asker", 18);
    kit::LeBytes allianceResult(28);
    allianceResult.At(0).U8(0).U8(1).U32(7).U32(101).Text("Guild", 18);
    kit::LeBytes allianceCancel(23);
    allianceCancel.At(0).U8(0).U32(101);
    kit::LeBytes enter;
    enter.U8(0).U16(12).U16(0);
    kit::LeBytes points(35);
    points.At(0).U8(0).U8(0).U32(1200).U32(34).I32(5).Text("Fort", 21);
    kit::LeBytes scores(40);
    scores.At(0).U16(1).I32(4).I32(3600).U16(0).U32(101).U32(1500).U16(0).U32(0).U32(20).U16(0).U32(102).U32(7);
    kit::LeBytes objectState;
    objectState.U32(0x470001).U32(9).I32(700).I32(20).I32(8).I32(4096);
    kit::LeBytes banner;
    banner.U32(0x470001).U32(0);
    kit::LeBytes observerAreas(28);
    observerAreas.At(0).U8(0).U8(1).U64(5).U8(4).U64(6).U8(3).U64(7);
    const std::pair<uint32_t, std::string> answers[] = {
        {0x2201, state.Str()}, {0x2202, std::string(1, '\0')}, {0x2203, std::string(1, '\x05')},
        {0x2204, list.Str()}, {0x2205, order.Str()}, {0x2213, item.Bytes()}, {0x2214, removed.Str()},
        {0x2215, std::string("\0\x07\0", 3)}, {0x2210, npcs.Str()}, {0x2211, npcRates.Str()},
        {0x2227, kindRates.Str()}, {0x2212, rateChange.Str()}, {0x2228, std::string(1, '\0')},
        {0x220F, std::string(56, '\0')}, {0x2219, std::string("\x05\0", 2)}, {0x221A, std::string(1, '\0')},
        {0x221B, destroyed.Str()}, {0x2221, std::string(1, '\0')}, {0x2216, allies.Str()},
        {0x2237, allies.Str()}, {0x2206, allianceAsk.Str()}, {0x2207, allianceRequest.Str()},
        {0x2208, allianceResult.Str()}, {0x2217, allianceCancel.Str()}, {0x2209, enter.Str()},
        {0x220A, std::string(1, '\0')}, {0x2218, points.Str()}, {0x2220, scores.Str()}, {0x2231, observerAreas.Str()},
        {0x221C, objectState.Str()}, {0x221D, banner.Str()}, {0x221E, banner.Str()}, {0x221F, std::string(1, '\0')},
    };
    for (const auto& [opcode, body] : answers)
        for (uint8_t local : {uint8_t(0), uint8_t(1)}) {
            std::vector<uint8_t> rest = {local};
            rest.insert(rest.end(), body.begin(), body.end());
            char name[32];
            std::snprintf(name, sizeof name, "%04x-%d", unsigned(opcode), int(local));
            Seed(dir, name, uint8_t(indexOf[opcode]), rest);
        }
}

// The loot target: byte 0 the handler (group 0x24 and the two theft results, in registry order),
// byte 1 the shown page and the reel's open bit, then the golden answers.
void LootSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterLootProtocols(core);
    RegisterProtocolKind(core, kRobberInfoOpcode, nullptr, Unflat_RobberInfo, kProtoFlagLink0);
    RegisterProtocolKind(core, kRobberDetailOpcode, nullptr, Unflat_RobberDetail, kProtoFlagLink0);
    std::map<uint32_t, int> indexOf;
    int index = 0;
    for (const auto& [opcode, kind] : core.registry)
        if (kind->unpack) indexOf[opcode] = index++;
    auto item = [](uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot) {
        kit::QrItemBytes r;
        r.type = type;
        r.id = id;
        r.inventory = inventory;
        r.slot = slot;
        return r.Bytes();
    };
    kit::LeBytes list(989);
    list.At(0).U8(0).U8(1).U8(1).U8(2).U8(2);
    for (int i = 0; i < 2; ++i)
        list.At(5 + 164 * i).I32(1).Text("Kim", 21).I32(2).Text("Lee", 21).I32(3).Text("Park", 18).I32(4).Text("Choi", 18)
            .U32(3456000).U32(3542400).U8(1).Bytes(item(0x280061 + uint32_t(i), 0x61 + uint32_t(i), 255, 255));
    kit::LeBytes record(404);
    record.At(0).U8(0).U8(1).U8(2).U8(3);
    for (int i = 0; i < 3; ++i)
        record.At(4 + 40 * i).U32(0xA0 + uint32_t(i)).U32(0).U32(0x280061).U32(0).U32(1).U32(2).U32(864000).U32(950400)
            .U64(5000000000ull);
    kit::LeBytes all(1832);
    all.At(0).U8(0).U8(2).Bytes(item(0x280061, 0x71, 255, 255)).Bytes(item(0x280062, 0x72, 255, 255));
    kit::LeBytes claim;
    claim.U8(0).Bytes(item(0x280061, 0x61, 1, 20));
    kit::LeBytes notice;
    notice.U8(0).U32(7).U32(0x280061);
    kit::LeBytes steal(196);
    steal.At(0).U8(0).U64(1500).I32(2).Bytes(item(0x280062, 0x201, 1, 30)).Bytes(item(0x280062, 0x202, 1, 31));
    kit::LeBytes robbed(379);
    robbed.At(0).U8(0).U64(200).I32(1).Bytes(item(0x280062, 0x301, 1, 3)).At(196).Bytes(item(0x280061, 3, 1, 3));
    const std::pair<uint32_t, std::string> answers[] = {
        {0x2401, notice.Str()}, {0x2402, list.Str()}, {0x2403, record.Str()}, {0x2404, all.Str()},
        {0x2405, claim.Str()},  {0x2406, std::string(18, '\0')}, {kRobberInfoOpcode, steal.Str()},
        {kRobberDetailOpcode, robbed.Str()},
    };
    for (const auto& [opcode, body] : answers)
        for (uint8_t shown : {uint8_t(1), uint8_t(3 | 8)}) {
            std::vector<uint8_t> rest = {shown};
            rest.insert(rest.end(), body.begin(), body.end());
            char name[32];
            std::snprintf(name, sizeof name, "%04x-%d", unsigned(opcode), int(shown));
            Seed(dir, name, uint8_t(indexOf[opcode]), rest);
        }
}

// The golden card-game bodies, each at the place of the table where it comes (see fuzz_card_messages).
void CardSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterAllProtocols(core);
    std::map<uint32_t, int> indexOf;
    int index = 0;
    for (const auto& [opcode, kind] : core.registry)
        if (kind->unpack && (opcode >> 8) == 0x03) indexOf[opcode] = index++;
    indexOf[RCM_CARD_ONE_TO_ONE_CHAT] = index;
    const kit::CardSeatBytes me{7, 9, 2, 5000, "me"}, other{42, 2, 2, 900, "other"};
    const auto state = kit::CardRoomStateBytes(7, 9, 7, 9, 100, 2, {me, {}, other});
    std::vector<kit::CardRoomBytes> rooms(3);
    for (int i = 0; i < 3; ++i) rooms[i] = kit::CardRoomBytes{int16_t(i + 1), uint8_t(i & 1), 2, 5, "room", 1};
    kit::CardResultBytes win{7, 9, {4, 3, 4, 8}, 5200, 1, 0}, lose{42, 2, {1, 1, 2, 1}, 800, 0, 0};
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> answers = {
        {RCM_CARD_OPEN, kit::CardOpenAnswer(0, 10000, 9)},
        {RCM_CARD_ROOM_LIST, kit::CardRoomListAnswer(1, 2, 3, rooms)},
        {RCM_CARD_ROOM_INFO, kit::CardVector(kit::LeBytes().U8(0).Bytes(state.Str()))},
        {RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM, kit::CardEnterRoomAnswer("table", state)},
        {RCM_CARD_SEAT_JOIN, kit::CardSeatJoin({43, 3, 1, 700, "joiner"}, 1)},
        {RCRES_MAP_MINIGAME_GAMBLING_READY_BROADCAST,
         kit::CardVector(kit::LeBytes().U32(7).U32(42).Zeros(12).U32(9).U32(2).Zeros(12))},
        {RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP, {1, 4, 8}},
        {RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN, kit::CardBettingBegin(7, 9, 0x7F, 100)},
        {RCM_CARD_BET_NOTICE, kit::CardBetNotice(7, 9, 2, 400, 4800, 200, 100)},
        {RCRES_MAP_MINIGAME_GAMBLING_RESULT_BROADCAST, kit::CardResultBroadcast({win, {}, lose})},
        {RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI, kit::CardFourCards({1, 1, 2, 2, 3, 3, 4, 4})},
        {RCM_CARD_EXCHANGE, kit::CardVector(kit::LeBytes().U8(0).U8(1).U8(1).U8(5).U8(5).U8(1).U8(2).U8(9).U8(3).U8(13))},
        {RCM_CARD_SUB_MODE, {2}},
        {RCM_CARD_WEB_MONEY, kit::CardVector(kit::LeBytes().U8(0).I64(5000).U8(2))},
        // One-to-one records: a line from the seat-2 player, and a kind-9 notice about it.
        {RCM_CARD_ONE_TO_ONE_CHAT,
         kit::CardVector(kit::LeBytes().U8(0).U32(42).U32(2).Text("other", 21).U32(7).U32(9).U8(0).U8(0).U16(0).U16(2).Bytes("hi"))},
        {RCM_CARD_ONE_TO_ONE_CHAT,
         kit::CardVector(kit::LeBytes().U8(9).U32(7).U32(9).Text("me", 21).U32(42).U32(2).U8(1).U8(0).U16(0).U16(0))},
        // Fishing: the zone entry, the cast (offsets 10 and 20, 30 s), a bite, a catch of one item, a notice.
        {RCM_FISHING_ENTER, {0}},
        {RCM_FISHING_CAST, kit::CardVector(kit::LeBytes().U8(0).I32(10).I32(20).I32(30))},
        {RCM_FISHING_BITE, kit::CardVector(kit::LeBytes().U8(0).U8(1).I32(15))},
        {RCM_FISHING_CATCH, kit::CardVector(kit::LeBytes().U8(0).U32(0x2F1101).U32(4038).Zeros(53))},
        {RCM_FISHING_STOP_NOTICE, kit::CardVector(kit::LeBytes().U8(0).U32(0x30180).U32(42))},
        // The baccarat hall's answers and notices at their sizes.
        {0x0301, kit::CardVector(kit::LeBytes().U8(0).U32(3).U32(4).U32(5).I64(1000000))},
        {0x0302, kit::CardVector(kit::LeBytes().U8(31).I64(-5000).I64(995000))},
        {0x0303, kit::CardVector(kit::LeBytes().U8(0).I64(1000).I64(2000).I64(3000))},
        {0x0305, kit::CardVector(kit::LeBytes().U32(5000).Zeros(48).I64(100000).Zeros(16))},
        {0x0306, {1, 8, 9, 0, 1, 1, 2, 2, 3, 3, 4, 0, 5, 1, 6}},
        {0x0307, {0, 4}},
        {0x0308, {0}},
        {0x0309, kit::CardVector(kit::LeBytes().U8(0).U32(9000).Zeros(72).I64(50000))},
        {0x030A, kit::CardVector(kit::LeBytes().U8(0).U32(8000).Zeros(72).I64(40000))},
        {0x030B, {4}},
    };
    for (const auto& [opcode, body] : answers)
        for (uint8_t place : {uint8_t(1), uint8_t(1 | 4), uint8_t(2 | 4)}) {
            std::vector<uint8_t> rest = {place};
            rest.insert(rest.end(), body.begin(), body.end());
            char name[40];
            std::snprintf(name, sizeof name, "%04x-%d", unsigned(opcode), int(place));
            // The one-to-one records differ by their kind.
            if (opcode == RCM_CARD_ONE_TO_ONE_CHAT)
                std::snprintf(name, sizeof name, "%04x-%d-k%d", unsigned(opcode), int(place), int(body[0]));
            Seed(dir, name, uint8_t(indexOf[opcode]), rest);
        }
}

void ItemMessageSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterItemProtocols(core);
    RegisterItemUseProtocols(core);
    fuzzkit::RegisterPetServiceAnswers(core);
    RegisterBankProtocols(core);
    RegisterCraftProtocols(core);
    int index = 0, buy = -1;
    std::map<uint32_t, int> indexOf;
    for (const auto& [opcode, kind] : core.registry) {
        if (!kind->unpack) continue;
        if (opcode == 0x1513) buy = index;
        indexOf[opcode] = index;
        ++index;
    }
    if (buy < 0) return;
    // The equipment answers with the request the target records for them (kind byte 7, 8, 9), in
    // the immediate mode and, ten kinds on, the confirmed one; accepted and refused.
    for (int confirmed = 0; confirmed < 2; ++confirmed)
        for (uint8_t result : {uint8_t(0), uint8_t(5)}) {
            const std::string mode = std::string(confirmed ? "confirmed" : "immediate") + (result ? "-refused" : "-ok");
            const uint8_t base = uint8_t(confirmed * 10);
            kit::LeBytes equip(187);
            equip.At(0).U8(result).U32(0x280003).U32(41).U8(1).U8(5);
            std::vector<uint8_t> rest = {uint8_t(base + 7)};
            for (char c : equip.Str()) rest.push_back(uint8_t(c));
            Seed(dir, "equip-" + mode, uint8_t(indexOf[0x150B]), rest);
            kit::LeBytes unequip(187);
            unequip.At(0).U8(result).U32(0x280003).U32(50).U8(1).U8(41);
            rest = {uint8_t(base + 8)};
            for (char c : unequip.Str()) rest.push_back(uint8_t(c));
            Seed(dir, "unequip-" + mode, uint8_t(indexOf[0x150D]), rest);
            const std::vector<uint8_t> swap = kit::SwapAnswer(result, {0x280003, 50, 1, 40, 0}, {0x280003, 41, 0, 5, 0});
            rest = {uint8_t(base + 9)};
            rest.insert(rest.end(), swap.begin(), swap.end());
            rest.resize(1 + 197, 0);
            Seed(dir, "swap-equip-" + mode, uint8_t(indexOf[0x150F]), rest);
        }
    // The item use answers of group 0x14, for the potion (id 1) pending: a potion answer, a scroll
    // answer, a buff answer inside and outside the scroll skills, an expired bag and an auto check.
    auto le = [](std::vector<uint8_t>& out, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto useSeed = [&](const char* name, uint32_t opcode, const std::vector<uint8_t>& body) {
        if (indexOf.count(opcode) == 0) return;
        std::vector<uint8_t> rest = {6};
        rest.insert(rest.end(), body.begin(), body.end());
        Seed(dir, name, uint8_t(indexOf[opcode]), rest);
    };
    std::vector<uint8_t> potion;
    le(potion, 3, 4), le(potion, 0, 1), le(potion, 0x280001, 4), le(potion, 1, 4), le(potion, 1, 1), le(potion, 0, 1);
    for (uint32_t v : {80u, 100u, 30u, uint32_t(-5), 100u, 0u}) le(potion, v, 4);
    le(potion, 1, 1);
    useSeed("use-potion", 0x1413, potion);
    std::vector<uint8_t> scroll;
    le(scroll, 0, 1), le(scroll, 0x280001, 4), le(scroll, 1, 4), le(scroll, 1, 1), le(scroll, 0, 1), le(scroll, 0, 1);
    useSeed("use-scroll", 0x1414, scroll);
    for (uint32_t skill : {40961u, 40960u}) {
        std::vector<uint8_t> buff;
        le(buff, 0, 4), le(buff, 0, 4), le(buff, 1, 4), le(buff, 0, 2), le(buff, skill, 2);
        useSeed(skill == 40961 ? "use-buff" : "use-buff-outside", 0x1438, buff);
    }
    std::vector<uint8_t> time;
    le(time, 0x280002, 4), le(time, 99, 4), le(time, 0, 1), le(time, 15, 1), le(time, 0, 4), le(time, 0, 2);
    useSeed("item-time-bag", 0x142D, time);
    std::vector<uint8_t> check;
    le(check, 106, 1), le(check, 0x280001, 4), le(check, 1, 4), le(check, 1, 1), le(check, 0, 1), le(check, 0, 1),
        le(check, 61, 4);
    useSeed("auto-check-wait", 0x141E, check);
    struct Case {
        const char* name;
        uint8_t result, inventory, slot, stack;
        uint32_t id;
        int64_t money;
    };
    const Case cases[] = {
        {"buy-new", 0, 1, 3, 1, 500, 9900},          {"buy-stack", 0, 1, 0, 6, 1, 120},
        {"buy-refused", 7, 0, 0, 0, 0, 0},           {"buy-bag", 0, 2, 1, 1, 501, 1},
        {"buy-bad-place", 0, 200, 250, 255, 502, -1}, {"buy-big-money", 0, 1, 39, 1, 503, int64_t(1) << 40},
    };
    // Arrivals, warehouse pages, waiting items and counted-item answers: byte 0 picks the handler.
    std::map<uint32_t, int> handlerIndex;
    int at = 0;
    for (const auto& [opcode, kind] : core.registry)
        if (kind->unpack) handlerIndex[opcode] = at++;
    auto seedAnswer = [&](const char* name, uint32_t opcode, const std::string& body) {
        if (!handlerIndex.count(opcode)) return;
        std::vector<uint8_t> rest = {0};
        rest.insert(rest.end(), body.begin(), body.end());
        Seed(dir, name, uint8_t(handlerIndex[opcode]), rest);
    };
    kit::QrItemBytes arrived;
    arrived.type = 0x280001, arrived.id = 5, arrived.inventory = 1, arrived.slot = 4, arrived.stack = 9;
    const std::vector<uint8_t> pickUp = kit::PickUpAnswer(0, 7, arrived), skipped = kit::PickUpAnswer(0, 7, arrived, 1);
    seedAnswer("pickup", 0x1504, std::string(pickUp.begin(), pickUp.end()));
    seedAnswer("pickup-skipped", 0x1504, std::string(skipped.begin(), skipped.end()));
    for (uint8_t page : {uint8_t(151), uint8_t(255)}) {
        kit::LeBytes warehouse(11 + 30 * 61);
        warehouse.At(0).U8(0).U32(500).U32(0).U8(page).U8(31);
        for (int i = 0; i < 30; ++i) {
            kit::QrItemBytes record = arrived;
            record.id = uint32_t(200 + i), record.inventory = page, record.slot = uint8_t(i == 29 ? 30 : i);
            warehouse.At(size_t(11 + 61 * i)).Bytes(record.Bytes());
        }
        seedAnswer(page == 255 ? "warehouse-page-255" : "warehouse-page", 0x1D20, warehouse.Str());
    }
    seedAnswer("event-count", 0x1419, kit::LeBytes().I32(3).Str());
    kit::LeBytes eventList(611);
    eventList.At(1).Bytes(arrived.Bytes());
    seedAnswer("event-list", 0x141A, eventList.Str());
    kit::LeBytes eventPage(1835);
    eventPage.At(0).U8(0).U16(40).U8(31).At(5).Bytes(arrived.Bytes());
    seedAnswer("event-page", 0x1457, eventPage.Str());
    kit::LeBytes counted(132);
    counted.At(0).U8(0).U32(0x280001).U32(5).At(11).U32(0x280001).U32(6).At(31).U32(100).U32(50).U32(0).At(51).U8(0);
    seedAnswer("counted-use", 0x1459, counted.Str());

    for (const Case& c : cases) {
        kit::QrItemBytes item;
        item.type = 0x280001;
        item.id = c.id;
        item.inventory = c.inventory;
        item.slot = c.slot;
        item.stack = c.stack;
        std::vector<uint8_t> rest = {6};
        const std::vector<uint8_t> body = kit::BuyAnswer(c.result, item, c.money);
        rest.insert(rest.end(), body.begin(), body.end());
        Seed(dir, c.name, uint8_t(buy), rest);
    }
}

// Every item message's answer at its own size (result 0, small ids and places after it), plain and
// after the slot manager's operation that asks for it (byte 1 from 0x80, then the operation and its
// four values): a request pending the way the operation leaves it, answered.
void ItemAnswerSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    // As the target registers them, so the handler indexes agree.
    RegisterItemProtocols(core);
    RegisterItemUseProtocols(core);
    fuzzkit::RegisterPetServiceAnswers(core);
    RegisterBankProtocols(core);
    RegisterCraftProtocols(core);
    // Opcode, answer size, the operation that sends its request (255: none).
    const std::map<uint32_t, std::pair<int32_t, uint8_t>> answers = {
        {RCM_ITEM_SELL, {kSellAnswerSize, 13}}, {RCM_ITEM_SELL_EX, {kSellAnswerSize, 13}},
        {RCM_ITEM_DROP, {kDropAnswerSize, 11}}, {RCM_ITEM_DROP_MONEY, {kDropMoneyAnswerSize, 255}},
        {RCM_ITEM_PICKUP, {kPickupAnswerSize, 24}}, {RCM_ITEM_PICKED_UP, {kPickedUpNoticeSize, 255}},
        {RCM_ITEM_MONEY_CHANGED, {kMoneyChangedSize, 255}}, {RCM_ITEM_MOVE, {kMoveAnswerSize, 0}},
        {RCM_ITEM_SPLIT, {kSplitAnswerSize, 7}}, {RCM_ITEM_MERGE_STACK, {kSplitAnswerSize, 8}},
        {RCM_ITEM_SWAP, {kSwapAnswerSize, 9}}, {RCM_ITEM_EQUIP, {kEquipAnswerSize, 2}},
        {RCM_ITEM_UNEQUIP, {kEquipAnswerSize, 4}}, {RCM_ITEM_SWAP_EQUIP, {kSwapEquipAnswerSize, 3}},
        {RCM_ITEM_QUEST_ITEM, {kQuestItemNoticeSize, 255}}, {RCM_ITEM_DESTROY, {kDropAnswerSize, 12}},
        {RCM_ITEM_BUY_DISCOUNT, {kDiscountAnswerSize, 14}}, {RCM_ITEM_FANTASY_EXCHANGE, {kFantasyExchangeAnswerSize, 255}},
        {RCM_ITEM_TRANSCENDENCE_MALL_BUY, {kTranscendenceMallAnswerSize, 255}},
        {RCM_ITEM_USE_POTION_ANSWER, {kPotionUseAnswerSize, 5}}, {RCM_ITEM_USE, {kUseItemAnswerSize, 5}},
        {RCM_GUILD_SEND_MONEY, {kGuildMoneyAnswerSize, 255}},
        {RCM_BANK_WITHDRAW, {kBankWithdrawAnswerSize, 15}}, {RCM_COSTUME_BANK_WITHDRAW, {kBankWithdrawAnswerSize, 16}},
        {RCM_CONSIGN_STORAGE_TAKE, {kRecordTakeAnswerSize, 17}}, {RCM_ITEM_MAGIC_BOX_TAKE, {kRecordTakeAnswerSize, 18}},
        {RCM_GUILD_WAREHOUSE_WITHDRAW, {kWarehouseTakeAnswerSize, 255}}, {RCM_EVENT_ITEM_GET, {kEventItemAnswerSize, 19}},
        {RCM_MALL_ITEM_GET, {kMallItemAnswerSize, 20}}, {RCM_ITEM_EXCHANGE_MALL_GET, {kMallItemAnswerSize, 21}},
        {RCM_INDUN_ITEM_UPDATE, {kRecordTakeAnswerSize, 23}},
        // The special uses' answers: deeds, resets, guild points, the guild-war register, lowering.
        {RCM_ITEM_USE_DEED, {12, 255}}, {RCM_ITEM_USE_STAT_RESET, {kStatResetAnswerSize, 255}},
        {RCM_ITEM_USE_SKILL_RESET, {kSkillResetAnswerSize, 255}}, {RCM_ITEM_USE_GUILD_POINT, {kGuildPointAnswerSize, 255}},
        {0x220D, {62, 255}}, {0x1441, {72, 255}}, {0x1404, {34, 255}}, {0x1407, {34, 255}},
        {0x1403, {25, 255}}, {0x142E, {22, 255}}, {0x142F, {21, 255}}, {0x1430, {21, 255}},
        // The bank's answers: deposit, slot extension, money, move, split, merge, swap, costume moves.
        {0x1D0E, {6, 255}}, {0x1D12, {1, 255}}, {0x1D13, {8, 255}}, {0x1D14, {3, 255}}, {0x1D15, {9, 255}},
        {0x1D16, {5, 255}}, {0x1D17, {3, 255}}, {0x1D32, {3, 255}}, {0x1D33, {3, 255}},
        // The treasure box's open answer (its count byte at 19 past the six places).
        {0x140D, {630, 255}},
        // The transcendence answers: the confirmation and the stone.
        {0x2322, {2, 255}}, {0x231F, {82, 255}},
    };
    int index = 0;
    for (const auto& [opcode, kind] : core.registry) {
        if (!kind->unpack) continue;
        const uint8_t handler = uint8_t(index++);
        const auto known = answers.find(opcode);
        if (known == answers.end()) continue;
        const auto [size, operation] = known->second;
        for (int32_t result : {0, 1}) {
            // The item (type 0x280001, id 1) where the records carry one, in inventory 1.
            std::vector<uint8_t> body = Body(size_t(size), result);
            if (size >= 10) body[1] = 1, body[5] = 1, body[7] = 0x28, body[9] = 1;
            char name[48];
            std::snprintf(name, sizeof name, "answer-%04x-%d", opcode, result);
            std::vector<uint8_t> plain = {uint8_t(result ? 3 : 1)};
            plain.insert(plain.end(), body.begin(), body.end());
            Seed(dir, name, handler, plain);
            if (operation == 255) continue;
            std::vector<uint8_t> asked = {0x80, operation, 0, 1, 1, 2};
            asked.insert(asked.end(), body.begin(), body.end());
            Seed(dir, std::string(name) + "-asked", handler, asked);
        }
    }
    // The pet service answers, written from their tables: 0x0115 (20 bytes: result, serial, inventory,
    // slot, options 43, 42, 44, the rebirth count at 11, the money at 12), 0x011E (25: result, the
    // revival item's and the pet's references, options 43, 42, 44), 0x0124 (22: result, the pet's and
    // the count-up item's references, the new count) and 0x0125 (15: result, success word, the new
    // pet's type and serial, the place word); each on item 1 of inventory 1.
    auto le32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto ref = [&](std::vector<uint8_t>& b, uint32_t id, uint8_t slot) {
        le32(b, 0x280001);
        le32(b, id);
        b.push_back(1), b.push_back(slot);
    };
    std::map<uint32_t, std::vector<uint8_t>> pet;
    {
        std::vector<uint8_t>& b = pet[kItemPetReviveOpcode];
        b.push_back(0), le32(b, 1), b.push_back(1), b.push_back(0);
        b.insert(b.end(), {44, 1, 7, 0, 2});
        le32(b, 9000), le32(b, 0);
    }
    {
        std::vector<uint8_t>& b = pet[kItemPetReviveByItemOpcode];
        b.push_back(0), ref(b, 2, 1), ref(b, 1, 0);
        b.insert(b.end(), {9, 1, 3, 0});
    }
    {
        std::vector<uint8_t>& b = pet[kItemPetRebirthCountOpcode];
        b.push_back(0), ref(b, 1, 0), ref(b, 2, 1), b.push_back(4);
    }
    {
        std::vector<uint8_t>& b = pet[kItemPetCombinationOpcode];
        b.push_back(0), le32(b, 1), le32(b, 0x3E0014), le32(b, 0xA1), b.push_back(1), b.push_back(40);
    }
    index = 0;
    for (const auto& [opcode, kind] : core.registry) {
        if (!kind->unpack) continue;
        const uint8_t handler = uint8_t(index++);
        const auto body = pet.find(opcode);
        if (body == pet.end()) continue;
        char name[48];
        std::snprintf(name, sizeof name, "pet-answer-%04x", opcode);
        std::vector<uint8_t> plain = {1};
        plain.insert(plain.end(), body->second.begin(), body->second.end());
        Seed(dir, name, handler, plain);
    }
    // The operations alone, before a cut answer of the first handler.
    for (uint8_t operation = 0; operation < 31; ++operation)
        Seed(dir, "operation-" + std::to_string(operation), 0, {0x80, operation, 3, 2, 1, 5});
}

// Programs for the net-command target (see fuzz_netcommands.cpp): a command count, commands of the players, the
// monster and the traps, as attacks with targets and as casts with listed targets, then six frames
// whose bytes walk every step of every entity.
void NetCommandSeeds(const fs::path& dir) {
    auto command = [](std::vector<uint8_t>& p, uint8_t owner, bool cast, uint16_t skill, uint8_t targets, uint8_t castType = 2,
                      uint8_t level = 1) {
        p.push_back(uint8_t(owner | (cast ? 8 : 0)));
        p.push_back(cast ? 1 : 0), p.push_back(uint8_t(skill)), p.push_back(uint8_t(skill >> 8));
        p.push_back(1), p.push_back(targets);
        for (uint8_t i = 0; i < targets; ++i) {
            p.push_back(i % 7), p.push_back(uint8_t((owner + 1 + i) % 7)), p.push_back(i), p.push_back(uint8_t(80 - 20 * i));
            p.push_back(i), p.push_back(uint8_t(30 + i)), p.push_back(0), p.push_back(0), p.push_back(0), p.push_back(i & 1);
        }
        p.push_back(uint8_t(skill)), p.push_back(uint8_t(skill >> 8));
        p.push_back(cast ? castType : 0), p.push_back(level), p.push_back(uint8_t((owner + 1) % 7));
        p.push_back(2), p.push_back(uint8_t((owner + 2) % 7)), p.push_back(uint8_t((owner + 3) % 7));
        p.push_back(1), p.push_back(1), p.push_back(0);  // an affect removal of kind 7
    };
    for (int variant = 0; variant < 4; ++variant) {
        std::vector<uint8_t> p = {2};  // three commands
        command(p, 1, false, uint16_t(12 + variant), 2);
        command(p, 0, true, variant == 1 ? 1077 : variant == 2 ? 1070 : 279, 1);
        command(p, uint8_t(3 + variant % 4), variant & 1, 500, 3);
        for (int frame = 0; frame < 6; ++frame)
            for (int entity = 0; entity < 7; ++entity) {
                const uint8_t op = uint8_t((frame * 7 + entity + variant * 5) % 16);
                p.push_back(uint8_t(op | (variant & 1 ? 0x20 : 0)));
                // The bytes the step reads after its own.
                if (op == 9) p.push_back(uint8_t(entity));
                if (op == 10) p.push_back(20), p.push_back(0xF0), p.push_back(50);
                if (op == 11) p.push_back(2), p.push_back(4);
                if (op == 12) p.push_back(12), p.push_back(0);
                if (op == 13) p.push_back(6), p.push_back(0), p.push_back(6), p.push_back(0);
            }
        SeedFile(dir, "program-" + std::to_string(variant), p);
    }
    // Casts of the game folder's skills that have a casting time (100, 129 and 1070), begun, gauged
    // and fired (cast types 3, 4 and 5), by the player and the monster, then frames that take them.
    for (int variant = 0; variant < 3; ++variant) {
        const uint16_t skill = variant == 0 ? 100 : variant == 1 ? 129 : 1070;
        std::vector<uint8_t> p = {3};  // four commands
        for (uint8_t castType : {3, 4, 5}) {
            std::vector<uint8_t> one;
            command(one, 0, true, skill, 1, castType, uint8_t(variant & 1));
            one[one.size() - 3] = 0;  // no affect removal
            one.pop_back(), one.pop_back();
            p.insert(p.end(), one.begin(), one.end());
        }
        command(p, 1, true, skill, 2, 3, 0);
        for (int frame = 0; frame < 6; ++frame)
            for (int entity = 0; entity < 7; ++entity) p.push_back(uint8_t(frame == 5 ? 1 : 0x10 + frame));
        SeedFile(dir, "cast-" + std::to_string(skill), p);
    }
}

// The launcher's sample settings files of SRC_DIR/launcher, each behind the mode byte
// fuzz_launcher_settings reads, and permission answers.
void LauncherSettingSeeds(const fs::path& dir, const fs::path& src) {
    const std::pair<const char*, uint8_t> files[] = {
        {"LauncherSettingTable.xml", 0}, {"LauncherInterfaceTable.xml", 1}, {"LauncherDevFlag.xml", 2}};
    for (const auto& [name, mode] : files) {
        const std::string text = ReadText(src / "launcher" / name);
        if (!text.empty()) Seed(dir, name, mode, Bytes(text));
    }
    Seed(dir, "answer-default", 3 | (7 << 2), Bytes("KAVEL|5|1|ok|DEFAULT"));
    Seed(dir, "answer-server", 3 | (7 << 2), Bytes("KAVEL|5|1|ok|https://patch.example/kavel"));
}

// The hunting assistant's settings file: the default record of the fuzz player (id 500), one with
// switches and registrations set, one of another character, and cut and radius-edge variants.
void DevFileSeeds(const fs::path& dir) {
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    SeedFile(dir, "debugoptions", text("<?xml version=\"1.0\" ?>\n<options>\n"
                                       "<option name=\"use_log_file\" enable=\"yes\"/>\n"
                                       "<option name=\"use_disable_giant_woman\" enable=\"no\"/>\n</options>\n"));
    SeedFile(dir, "bookmarks", text("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<BookMarkList>\n"
                                    "    <BookMark NAME=\"camp\" X=\"1179648.000000\" Y=\"37.000000\" Z=\"393216.000000\" />\n"
                                    "</BookMarkList>\n"));
    SeedFile(dir, "positions", text("<PositionList>\n    <Item name=\"camp\" x=\"1.500000\" y=\"-2.000000\" "
                                    "z=\"393216.000000\" />\n</PositionList>\n"));
}

void HuntSettingsSeeds(const fs::path& dir) {
    auto record = [](uint32_t owner) {
        std::vector<uint8_t> b(336, 0);
        auto put = [&b](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        put(0, 1, 2);
        put(2, owner, 4);
        put(10, 30, 2);
        for (size_t i = 0; i < 4; ++i) put(114 + 2 * i, 50, 2);
        put(294, 50, 2);
        put(300, 50, 2);
        return b;
    };
    SeedFile(dir, "default", record(500));
    std::vector<uint8_t> set = record(500);
    for (size_t at : {size_t(6), size_t(14), size_t(16), size_t(122), size_t(128), size_t(306), size_t(330)}) set[at] = 1;
    set[18] = 0x21;
    set[296] = 0x11;
    SeedFile(dir, "switches", set);
    SeedFile(dir, "other_character", record(501));
    std::vector<uint8_t> radius = record(500);
    radius[10] = 51;
    SeedFile(dir, "radius51", radius);
    SeedFile(dir, "short", std::vector<uint8_t>(set.begin(), set.begin() + 100));
}

// The message-group targets (fuzz_group_<hh>): for every kind of the group a few bodies of growing
// size (the handlers check a minimum length first), then whole bodies from the test kit's writers
// where it has them. Byte 0 is the opcode's low byte.
void MessageGroupSeeds(const fs::path& out) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterAllProtocols(core);
    auto dirOf = [&out](uint32_t opcode) {
        char name[32];
        std::snprintf(name, sizeof name, "fuzz_group_%02x", unsigned((opcode >> 8) & 0xFF));
        return out / name;
    };
    auto seed = [&](uint32_t opcode, const std::string& name, const std::vector<uint8_t>& body) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%04x-", unsigned(opcode));
        Seed(dirOf(opcode), prefix + name, uint8_t(opcode), body);
    };
    for (const ProtocolGroup& group : ProtocolGroups())
        for (uint32_t opcode : fuzzkit::GroupOpcodes(core, group.highByte))
            for (size_t size : {4, 64, 1024}) {
                for (int32_t result : {0, 1}) seed(opcode, std::to_string(size) + "-" + std::to_string(result), Body(size, result));
                // The local player's key first, small values after it: the handlers that look an entity
                // up (an actor, a caster, a pet's owner) find one and go on to its kind and event.
                if (size == 4) continue;
                std::vector<uint8_t> named = Body(size, 0);
                for (int i = 0; i < 4; ++i) {
                    named[size_t(i)] = uint8_t(fuzzkit::kGroupPlayerType >> (8 * i));
                    named[size_t(4 + i)] = uint8_t(fuzzkit::kGroupPlayerId >> (8 * i));
                }
                for (size_t i = 8; i < 32; ++i) named[i] = 1;
                seed(opcode, "player-" + std::to_string(size), named);
                // The same after an event byte (the affect answers).
                named.insert(named.begin(), 1);
                named.pop_back();
                seed(opcode, "event-player-" + std::to_string(size), named);
            }
    // Entities: a player and a monster appearing, a move, an attack's result, chat lines.
    kit::PlayerAppearBytes player;
    player.name = "Passer";
    player.guildId = 9;
    player.guildName = "Rovers";
    player.skillStates.push_back({101, 2, 1, 0, 0});
    seed(0x1209, "player-appears", player.Bytes());
    seed(0x1202, "monster-appears", kit::EntityAppearBody(0x10200, 31, 12, 0, 20, 90, 4));
    seed(0x1205, "moves", kit::MoveBody(0x30100, 500, 1, 10, 0, 20, 30, 0, 40));
    seed(0x1301, "attack-result", kit::AttackResultBody(0x30100, 500, 0x30100, 500, 1, 12, 80));
    const uint8_t kinds[3] = {0, 0, 0};
    for (uint32_t opcode : {0x1F03u, 0x1F04u, 0x1F06u, 0x1F07u})
        seed(opcode, "chat-line", kit::ChatLineAnswer(600, "Caller", 0, "hello there", kinds, {}));
    // Stores and trade search.
    kit::QrItemBytes item;
    item.type = 0x280001;
    item.id = 5;
    item.options = {{1, 3}, {2, -4}};
    seed(0x1D09, "stall-bought", kit::StallBuyAnswerBytes(0, item, 2, 1500));
    seed(0x1D0A, "stall-sold", kit::StallSoldBytes(2, 1500));
    seed(0x1D0C, "stall-view", kit::StallViewAnswerBytes(0, 2, {{item, 0, 100}, {item, 3, 5000000000LL}}));
    seed(0x1D0D, "trade-search", kit::TradeSearchAnswerBytes(0, 1, {{"Seller", item, 700, 3}}));
    seed(0x1D06, "stall-title", kit::StallTitleBytes(600, "Fine goods"));
    seed(0x1D1F, "consign-sold", kit::ConsignSoldBytes(0x280001, 5));
    // Honor: the kill list and the honor record.
    kit::KillEntryBytes killed;
    killed.id = 600;
    killed.name = "Rival";
    killed.guild = "Foes";
    seed(0x1A30, "kill-list", kit::KillListNotice(0, 1, 1, {killed}));
    seed(0x1464, "honor-record", kit::HonorRecord(3, 1, 40, 0));
    // Every map-login step answer at its full size.
    kit::MapLoginScene scene;
    kit::QrItemBytes worn = item;
    worn.inventory = 1;
    scene.items.push_back(worn.Bytes());
    scene.acceptedQuests = {7};
    scene.guildName = "Rovers";
    scene.guildId = 9;
    for (uint32_t opcode = 0xD101; opcode <= 0xD114; ++opcode)
        seed(opcode, "map-login-step", kit::MapLoginAnswer(uint16_t(opcode), scene));
}

// The item-pet answers and notices (group 0x01) for each pet of the group world: its summoning,
// information, food, put-away and death answers about its item, the carrier's answers, and every
// kind of the group once with the pet item's reference at 1 (after a result code) and at 0, and once
// naming the other player's pet. The last byte picks the pet and who has one out (fuzzkit::PetPick).
void PetGroupSeeds(const fs::path& dir) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterAllProtocols(core);
    const std::vector<uint32_t> opcodes = fuzzkit::GroupOpcodes(core, fuzzkit::kItemPetGroup);
    auto seed = [&](uint32_t opcode, const std::string& name, std::vector<uint8_t> body, uint8_t pick) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%04x-", unsigned(opcode));
        body.push_back(pick);
        Seed(dir, prefix + name, uint8_t(opcode), body);
    };
    using fuzzkit::PetPick;
    for (size_t i = 0; i < fuzzkit::kGroupPetCount; ++i) {
        const std::string pet = "pet" + std::to_string(i);
        const kit::PetItemRef ref{fuzzkit::kGroupPets[i].itemType, fuzzkit::kGroupPetItemId + uint32_t(i),
                                  fuzzkit::kGroupPetInventory, uint8_t(i)};
        const uint8_t out = PetPick::Make(i, true, true, false), away = PetPick::Make(i, false, false, false);
        for (uint8_t following : {0, 1})
            seed(0x0102, pet + "-summoned-" + std::to_string(following), kit::PetSummonAnswer(0, ref, following), away);
        seed(0x0102, pet + "-summon-refused", kit::PetSummonAnswer(42, ref, 1), away);
        seed(0x0101, pet + "-info", kit::PetInfoAnswer(0, 1, 3600, 520, 30, 600, 1), out);
        seed(0x0103, pet + "-dismissed", kit::PetDismissAnswer(0, ref), out);
        seed(0x0104, pet + "-fed", kit::PetFoodAnswer(0, 7, 0), out);
        seed(0x0106, pet + "-dead", kit::PetRefBody(ref), out);
        for (uint8_t code : {0, 5}) {
            for (uint32_t opcode : {0x0107u, 0x010Au}) seed(opcode, pet + "-carrier-" + std::to_string(code), kit::PetCodeAnswer(code), out);
            seed(0x0108, pet + "-carried-" + std::to_string(code), kit::PetMoveAnswer(code, 900.0f, 1200.0f), out);
        }
        for (uint32_t opcode : opcodes) {
            std::vector<uint8_t> coded(64, 1), plain(64, 1), other(64, 1);
            const std::vector<uint8_t> reference = kit::PetRefBody(ref);
            coded[0] = 0;
            std::copy(reference.begin(), reference.end(), coded.begin() + 1);
            std::copy(reference.begin(), reference.end(), plain.begin());
            // The owner's key, the pet item's type, stage and style bytes.
            const std::vector<uint8_t> owner =
                kit::BytesOf(kit::LeBytes().U32(fuzzkit::kGroupPlayerType).U32(fuzzkit::kGroupOtherId)
                                 .U32(fuzzkit::kGroupPets[i].itemType).U8(0).U8(1).U8(1).U8(1));
            std::copy(owner.begin(), owner.end(), other.begin());
            seed(opcode, pet + "-coded", coded, out);
            seed(opcode, pet + "-plain", plain, out);
            seed(opcode, pet + "-other", other, PetPick::Make(i, false, false, true));
            seed(opcode, pet + "-other-away", other, PetPick::Make(i, false, false, false));
        }
    }
}

// The skill answers of group 0x16 naming skills of the game folder's tables (one of each type): the
// casts (caster's key, skill, event 1-3, phase) and the affects (event, target's key, the affect
// record, result 0), for the local player of the group world.
void SkillGroupSeeds(const fs::path& dir, const fs::path& game) {
    if (!LoadSkillTables((game / "data/skill.bin").string(), (game / "data/skilllevel.bin").string())) return;
    std::vector<uint16_t> kinds;
    std::vector<uint8_t> types;
    ForEachSkillData([&](const SkillData& skill) {
        if (kinds.size() < 12 && std::find(types.begin(), types.end(), skill.Type) == types.end()) {
            types.push_back(skill.Type);
            kinds.push_back(skill.kind);
        }
    });
    ClearSkillTables();
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    for (uint16_t kind : kinds) {
        const std::string name = std::to_string(kind);
        for (uint8_t event : {1, 2, 3}) {
            std::vector<uint8_t> cast(64, 0);
            put32(cast, 0, fuzzkit::kGroupPlayerType);
            put32(cast, 4, fuzzkit::kGroupPlayerId);
            cast[8] = uint8_t(kind);
            cast[9] = uint8_t(kind >> 8);
            cast[10] = event;
            cast[23] = uint8_t(event == 1 ? 2 : 1);
            Seed(dir, "cast-" + name + "-" + std::to_string(event), uint8_t(kSkillCastOpcode), cast);
        }
        // Each event with each result (byte 49) on the local player and on the other one in view.
        for (uint8_t event : {6, 7, 8})
            for (uint8_t result = 0; result <= 9; ++result)
                for (uint32_t target : {fuzzkit::kGroupPlayerId, fuzzkit::kGroupOtherId}) {
                    if (result > 0 && target != fuzzkit::kGroupPlayerId && result != 4 && result != 5) continue;
                    std::vector<uint8_t> affect(104, 0);  // the second answer's 101 bytes and more
                    affect[0] = event;
                    put32(affect, 1, fuzzkit::kGroupPlayerType);
                    put32(affect, 5, target);
                    affect[9] = uint8_t(kind);
                    affect[10] = uint8_t(kind >> 8);
                    affect[11] = 1;  // level
                    affect[49] = result;
                    const std::string suffix = "-" + name + "-" + std::to_string(event) + "-" + std::to_string(result) +
                                               (target == fuzzkit::kGroupOtherId ? "-other" : "");
                    for (uint32_t opcode : {kSkillAffectOpcode, kSkillAffectExOpcode}) {
                        if (opcode == kSkillAffectExOpcode && result > 0) continue;
                        // The second answer's mode (at 45): a text affect, a renewal.
                        for (uint8_t mode : {0, 1, 2}) {
                            if (mode && opcode != kSkillAffectExOpcode) continue;
                            affect[45] = mode;
                            Seed(dir, "affect-" + std::to_string(opcode & 0xFF) + suffix + (mode ? "-mode" + std::to_string(mode) : ""),
                                 uint8_t(opcode), affect);
                        }
                        affect[45] = 0;
                    }
                }
    }
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: kavel-fuzzseeds OUT_DIR [SRC_DIR [GAME_DIR]]\n");
        return 2;
    }
    const fs::path out = argv[1];
    TamSeeds(out / "fuzz_tam");
    TableSeeds(out / "fuzz_tables", argc >= 3 ? argv[2] : "");
    NetworkSeeds(out / "fuzz_network");
    LoginSeeds(out / "fuzz_login");
    UiLayoutSeeds(out / "fuzz_uilayout");
    TextureSeeds(out / "fuzz_texture");
    GuildMarkSeeds(out / "fuzz_guildmark");
    ChallengeSeeds(out / "fuzz_challenge");
    TerrainSeeds(out / "fuzz_terrain");
    WaveSeeds(out / "fuzz_wave");
    SoundSeeds(out / "fuzz_sound");
    VideoSeeds(out / "fuzz_video");
    CollisionSeeds(out / "fuzz_collision");
    if (argc == 4) GameFolderSeeds(out, argv[3]);
    NaviSeeds(out / "fuzz_navi");
    SetFileSeeds(out / "fuzz_setfile");
    ItemMessageSeeds(out / "fuzz_item_messages");
    ItemAnswerSeeds(out / "fuzz_item_messages");
    GmAnswerSeeds(out / "fuzz_gm_messages");
    AreaWarSeeds(out / "fuzz_areawar_messages");
    GuildWarListSeeds(out / "fuzz_guildwar_lists");
    GuildMessageSeeds(out / "fuzz_guild_messages");
    LootSeeds(out / "fuzz_loot_messages");
    CardSeeds(out / "fuzz_card_messages");
    OptionSeeds(out / "fuzz_options", argc >= 3 ? argv[2] : "");
    BillboardSeeds(out / "fuzz_billboard");
    SkySeeds(out / "fuzz_skymesh");
    SocketSeeds(out / "fuzz_sockets");
    PlayerAppearanceSeeds(out / "fuzz_player_appearance");
    NetCommandSeeds(out / "fuzz_netcommands");
    PatchListSeeds(out / "fuzz_patchlists");
    if (argc >= 3) LauncherSettingSeeds(out / "fuzz_launcher_settings", argv[2]);
    HuntSettingsSeeds(out / "fuzz_huntsettings");
    DevFileSeeds(out / "fuzz_devfiles");
    ConsignPageSeeds(out / "fuzz_consignpage");
    if (argc >= 3) ScreenFileSeeds(out / "fuzz_screenfiles", argv[2]);
    MenuFileSeeds(out / "fuzz_menufiles");
    MessageGroupSeeds(out);
    PetGroupSeeds(out / "fuzz_group_01");
    if (argc == 4) SkillGroupSeeds(out / "fuzz_group_16", argv[3]);
    std::printf("kavel-fuzzseeds: %d seeds in %s\n", g_written, out.string().c_str());
    return 0;
}
