#pragma once
// Table test kit: builds ".bin" record files from the tables' own layout descriptions, and region
// grid files (".rdf", "_s.nrd") with a few known cells.
#include "support/TestKit.h"
#include "support/WorldFiles.h"
#include "tables/TableLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

class RecordFileBuilder {
public:
    explicit RecordFileBuilder(const TableLayout& layout) : m_layout(layout) {}
    // Starts a new all-zero record; the setters fill the last one.
    RecordFileBuilder& Add();
    RecordFileBuilder& Set(const std::string& column, int64_t value);
    RecordFileBuilder& SetFloat(const std::string& column, float value);
    RecordFileBuilder& Set(const std::string& column, const std::string& text);
    RecordFileBuilder& Set(const std::string& column, const char* text) { return Set(column, std::string(text)); }
    // Starts a record whose every field holds its known value for seed (see KnownCell).
    RecordFileBuilder& AddKnown(int seed);
    // Raw bytes after the records (a damaged tail).
    RecordFileBuilder& AppendRaw(const std::string& bytes);
    std::string Bytes() const;
    std::string WriteTo(const TempDataRoot& root, const std::string& relative) const;

private:
    const FieldDesc& Column(const std::string& column) const;
    uint8_t* Last();

    const TableLayout& m_layout;
    std::string m_bytes;
};

// A table file and its service variant with different record counts, so a test sees which was read:
// "data/<name>.bin" with plainRecords records and "data/<name><suffix>.bin" with variantRecords
// (records numbered in their "Type" column from 1).
void WriteServiceVariantPair(const TempDataRoot& root, const TableLayout& layout, const std::string& name,
                             const std::string& suffix, int plainRecords, int variantRecords);

// The known value of field of a layout for seed, as its text cell: each field gets its own value,
// at the ends of its type's range where seeds are odd (negative, high unsigned, 64-bit above 2^32),
// texts as long as their width allows.
std::string KnownCell(const TableLayout& layout, size_t field, int seed);

// The five crafting tables the client loads at start-up, one record each, in root's "data" folder:
// a start-up that must send no report has them all.
void WriteStartupCraftTables(const TempDataRoot& root);

// The world coordinate of the middle of cell c of tile t.
inline float CellCentre(int tile, int cell) { return float(tile * 262144 + cell * 512 + 256); }

struct NrdHeader {
    std::string magic = "NRD ";
    int32_t version = 2, width = 512, height = 512, across = 8, down = 8;
};
std::string MakeNrdFile(const std::vector<GridCell>& cells, const NrdHeader& header = {});

// The region grid of a game: one cell per place, each with its room, on the tiles the place
// names; the grid manager is made over root's "world/region" folder and destroyed with the object.
// A cell of the region grid: tile, cell, room and region.
struct RegionPlace {
    int tx, tz, cx, cz, room;
    int region = 1;
};

class RegionGrid {
public:
    using Place = RegionPlace;
    // The places the game's rules name: room 124 (tile 5-0), room 125 (4-0), an occupation-war
    // room 182 (4-0), battlefield 1002 (4-5) and room 191 (4-1).
    static constexpr Place kRoom124{5, 0, 3, 3, 124}, kRoom125{4, 0, 0, 0, 125}, kWarRoom{4, 0, 10, 20, 182},
        kBattlefield{4, 5, 7, 7, 1002}, kRoom191{4, 1, 2, 2, 191};
    RegionGrid(const TempDataRoot& root, const std::vector<Place>& places);
    ~RegionGrid();
    RegionGrid(const RegionGrid&) = delete;
    RegionGrid& operator=(const RegionGrid&) = delete;
    // World x and z of the middle of the place's cell.
    static float X(const Place& p) { return CellCentre(p.tx, p.cx); }
    static float Z(const Place& p) { return CellCentre(p.tz, p.cz); }
};

// "data/Portal.bin" rows as the portal table's byte table lays them out (164 bytes: type word,
// three 50-byte texts, four flag bytes, two spare, the race mask).
struct PortalTableRow {
    uint32_t type;
    std::string reserved, koreanName;
    uint8_t neutral, start, saveBind, showTotal;
    int32_t races;
};
std::string PortalTableBytes(const std::vector<PortalTableRow>& rows);

}  // namespace kit
