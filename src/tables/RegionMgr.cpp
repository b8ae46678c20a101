/*
 * Answers which region, room or sound region a world position lies in, by turning the position
 * into a tile and a cell and reading that cell from the tile's block. The manager holds one
 * optional block per tile and kind, registered when its file exists. A block loads 64 x 64 cells
 * at a time, on the first lookup that needs them, and finds its path again through the manager
 * singleton, so the manager must exist while blocks are read. The predicates on rooms all rest on
 * the same lookup. CreateRegionMgr and DestroyRegionMgr also own the region table that
 * GetRegionRecordAt searches.
 */
#include "tables/RegionMgr.h"

#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "tables/TableFile.h"
#include "tables/TableLayout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSubBlockBytes = CRegionBlock::kSubCells * CRegionBlock::kSubCells * 4;  // 16,384
constexpr int kRdfLineBytes = CRegionBlock::kCells * 4;                                  // 2,048
// The cells start right behind the header, so the two header sizes are also the base offsets of
// the reads below.
constexpr int kRdfHeader = 16;
constexpr int kNrdHeader = 24;
constexpr float kAgeInterval = 15.0f;
constexpr float kIdleLimit = 60.0f;

// Set by CreateRegionMgr when it gets a table folder and deleted by DestroyRegionMgr; null
// otherwise, so users must test it.
CRegionTable* g_regionTable = nullptr;

struct TilePos {
    int x, z;
};
// The 35 tiles whose files are looked for. The grid has gaps, such as (5,2) and (6,4); positions
// there have no block unless one is registered by other means.
const TilePos kRegionTiles[] = {{0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0},
                                {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {5, 0}, {5, 1}, {5, 3},
                                {5, 4}, {5, 5}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 5}, {7, 0}};

// The range test comes before the cast because converting a double that does not fit an int is
// undefined. The cast cuts toward zero, so -1000 gives tile 0 and not -1: a result of 0 does not
// prove that the position is inside the grid.
int TruncToTile(float v) {
    double t = double(v) / CRegionMgr::kTileSize;
    if (!std::isfinite(t) || t <= -2147483648.0 || t >= 2147483647.0) return -1;
    return int(t);
}

}  // namespace

// ---- CRegionBlock ---------------------------------------------------------------------------

CRegionBlock::CRegionBlock(int tileX, int tileZ, int kind, std::string name)
    : m_tileX(tileX), m_tileZ(tileZ), m_kind(kind), m_name(std::move(name)) {
    for (float& idle : m_idle) idle = kIdleUnloaded;
}

CRegionBlock::~CRegionBlock() = default;

// Looks in the loaded sub-block first and goes to the file only when there is none. Cell (100, 73)
// is in sub-block (1, 1), index 9, at inner position 9 * 64 + 36 = 612. Each successful lookup
// sets the idle value back to 1, which keeps the sub-block from being dropped.
uint32_t CRegionBlock::GetCell(int cx, int cz) {
    if (cx < 0 || cx >= kCells || cz < 0 || cz >= kCells) return 0;
    int sx = cx / kSubCells, sz = cz / kSubCells;
    int index = Index(sx, sz);
    int inner = (cz % kSubCells) * kSubCells + (cx % kSubCells);
    if (m_sub[index]) {
        m_idle[index] = 1.0f;
        return m_sub[index][size_t(inner)];
    }
    bool loaded = m_kind == 0 ? LoadRdfSubBlock(sx, sz) : LoadNrdSubBlock(sx, sz);
    // Both tests are needed: the loaders also return true for a wrong header, and then no
    // sub-block was made.
    if (!loaded || !m_sub[index]) return 0;
    m_idle[index] = 1.0f;
    return m_sub[index][size_t(inner)];
}

// Built anew on every load, so a change of the manager's folders also moves the blocks already
// registered. A named block reads from the instance-zone folder, the others from the numbered file
// of their tile and kind. Empty when there is no manager or no region folder.
std::string CRegionBlock::GetFilePath() const {
    CRegionMgr* mgr = CRegionMgr::GetInstance();
    if (!mgr) return {};
    if (!m_name.empty()) return mgr->InstanceZoneFolder() + "\\" + m_name;
    if (mgr->RegionFolder().empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, m_kind == 0 ? "%d-%d.rdf" : "%d-%d_s.nrd", m_tileX, m_tileZ);
    return mgr->RegionFolder() + "\\" + name;
}

// Clears the cells even when the buffer is reused, so whatever a short file does not deliver reads
// as 0. The block keeps ownership of the returned buffer.
uint32_t* CRegionBlock::Prepare(int sx, int sz) {
    int index = Index(sx, sz);
    if (!m_sub[index]) m_sub[index].reset(new uint32_t[kSubCells * kSubCells]);
    std::memset(m_sub[index].get(), 0, kSubBlockBytes);
    m_idle[index] = 1.0f;
    return m_sub[index].get();
}

namespace {
void DecodeCells(const uint8_t* bytes, uint32_t* cells, int count) {
    for (int i = 0; i < count; ++i) cells[i] = LoadLE32(bytes + 4 * i);
}
}  // namespace

bool CRegionBlock::LoadRdfSubBlock(int sx, int sz) {
    if (sx < 0 || sx >= kSubBlocks || sz < 0 || sz >= kSubBlocks) return false;
    std::string path = GetFilePath();
    if (path.empty()) return false;
    CTableFile file;
    if (!file.Open(path, true)) return false;
    uint8_t header[kRdfHeader];
    if (file.ReadAt(0, header, kRdfHeader) != size_t(kRdfHeader)) return false;
    // A wrong header loads nothing; the cell reads as 0 and is tried again next time.
    if (std::memcmp(header, "RDF", 3) != 0 || LoadLEI32(header + 8) != kCells || LoadLEI32(header + 12) != kCells)
        return true;
    // Called only once the header has passed, since from here on the sub-block counts as loaded.
    uint32_t* cells = Prepare(sx, sz);
    uint8_t line[kSubCells * 4];
    // The sub-block's part of each grid line, read where it lies: only those bytes are fetched.
    for (int row = 0; row < kSubCells; ++row) {
        // The file holds whole grid lines of 512 cells. For sub-block (1, 2), row 3, the line is 2
        // * 64 + 3 = 131 and the offset 16 + 131 * 2048 + 256 = 268,560.
        int64_t offset = kRdfHeader + int64_t(sz * kSubCells + row) * kRdfLineBytes + int64_t(sx) * kSubCells * 4;
        size_t got = file.ReadAt(offset, line, sizeof line);
        DecodeCells(line, cells + row * kSubCells, int(got / 4));
        // The file ended inside this line; the later rows lie still further on, so they stay 0.
        if (got < sizeof line) break;
    }
    return true;
}

bool CRegionBlock::LoadNrdSubBlock(int sx, int sz) {
    if (sx < 0 || sx >= kSubBlocks || sz < 0 || sz >= kSubBlocks) return false;
    std::string path = GetFilePath();
    if (path.empty()) return false;
    CTableFile file;
    if (!file.Open(path, true)) return false;
    uint8_t header[kNrdHeader];
    if (file.ReadAt(0, header, kNrdHeader) != size_t(kNrdHeader)) return false;
    if (std::memcmp(header, "NRD", 3) != 0 || LoadLEI32(header + 4) != 2 || LoadLEI32(header + 8) != kCells ||
        LoadLEI32(header + 12) != kCells || LoadLEI32(header + 16) != kSubBlocks || LoadLEI32(header + 20) != kSubBlocks)
        return true;
    uint32_t* cells = Prepare(sx, sz);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[kSubBlockBytes]);
    // One positioned read of exactly the sub-block.
    const size_t got = file.ReadAt(kNrdHeader + int64_t(sx * kSubBlocks + sz) * kSubBlockBytes, bytes.get(), kSubBlockBytes);
    DecodeCells(bytes.get(), cells, int(got / 4));
    return true;
}

// The limit is tested before the time is added: a sub-block at 59 survives this call whatever is
// added, and goes on the next one if it has reached 60 and was not read in between.
void CRegionBlock::AgeSubBlocks(float seconds) {
    for (int i = 0; i < kSubBlocks * kSubBlocks; ++i) {
        if (!m_sub[i]) {
            m_idle[i] = kIdleUnloaded;
        } else if (m_idle[i] < kIdleLimit) {
            m_idle[i] += seconds;
        } else {
            m_sub[i].reset();
            m_idle[i] = kIdleUnloaded;
        }
    }
}

// ---- CRegionMgr -----------------------------------------------------------------------------

CRegionMgr::CRegionMgr() = default;
CRegionMgr::~CRegionMgr() = default;

void CRegionMgr::SetRegionFolder(const std::string& folder) {
    m_regionFolder = folder;
    // An empty folder must give an empty instance-zone folder, because RegisterNamedBlockFile
    // takes that as having none.
    m_instanceZoneFolder = folder.empty() ? std::string() : folder + "\\instancezone";
}

// Builds its paths from the region folder, so SetRegionFolder has to come first.
void CRegionMgr::RegisterBlockFiles() {
    char name[64];
    for (const TilePos& t : kRegionTiles) {
        std::snprintf(name, sizeof name, "\\%d-%d.rdf", t.x, t.z);
        RegisterBlockFile(m_regionFolder + name, t.x, t.z, 0);
        // No sound file is registered for tiles (4,5) and (6,5); sound lookups there give 0.
        if ((t.x == 4 && t.z == 5) || (t.x == 6 && t.z == 5)) continue;
        std::snprintf(name, sizeof name, "\\%d-%d_s.nrd", t.x, t.z);
        RegisterBlockFile(m_regionFolder + name, t.x, t.z, 1);
    }
}

// The path serves only to test that the file exists; the block works out its own path later. A new
// block destroys the tile's former one with its loaded cells, so pointers from GetBlock do not
// outlive a registration. When a check fails, the former block stays.
void CRegionMgr::RegisterBlockFile(const std::string& path, int tx, int tz, int kind) {
    if (tx < 0 || tz < 0 || tx >= kTiles || tz >= kTiles || (kind != 0 && kind != 1)) return;
    if (!TablesFileExists(path)) return;
    m_grids[kind][tx + kTiles * tz] = std::make_unique<CRegionBlock>(tx, tz, kind);
}

void CRegionMgr::RegisterNamedBlockFile(const std::string& name, int tx, int tz, int kind) {
    if (tx < 0 || tz < 0 || tx >= kTiles || tz >= kTiles || (kind != 0 && kind != 1)) return;
    if (m_instanceZoneFolder.empty() || !IsContainedRelativePath(name)) return;
    if (!TablesFileExists(m_instanceZoneFolder + "\\" + name)) return;
    // The name is kept in the block and makes GetFilePath use the instance-zone folder.
    m_grids[kind][tx + kTiles * tz] = std::make_unique<CRegionBlock>(tx, tz, kind, name);
}

void CRegionMgr::WorldToTile(float x, float z, int& tx, int& tz) {
    tx = TruncToTile(x);
    tz = TruncToTile(z);
}

bool CRegionMgr::GetLocalCoords(float x, float z, int& tileIndex, int& cx, int& cz) {
    // Written as a negated comparison so that NaN is refused too. It also stops small negative
    // positions, which TruncToTile would put on tile 0.
    if (!(x >= 0) || !(z >= 0)) return false;
    int tx, tz;
    WorldToTile(x, z, tx, tz);
    if (tx < 0 || tz < 0 || tx >= kTiles || tz >= kTiles) return false;
    // With x = 1,100,000 and z = 300,000 the tile is (4, 1), index 20. The rests of 51,424 and
    // 37,856 units give cell (100, 73).
    tileIndex = tx + kTiles * tz;
    cx = int((double(x) - tx * kTileSize) / kCellSize);
    cz = int((double(z) - tz * kTileSize) / kCellSize);
    return true;
}

bool CRegionMgr::GetLocalCoordsFlipped(float x, float z, int& tileIndex, int& cx, int& flippedRow) {
    int cz;
    if (!GetLocalCoords(x, z, tileIndex, cx, cz)) return false;
    // Runs from 512 for cell row 0 down to 1 for row 511. The lookups by tile undo it with the
    // same subtraction.
    flippedRow = CRegionBlock::kCells - cz;
    return true;
}

void CRegionMgr::WorldToMapCell(float x, float z, int* tileIndex, int* cellColumn, int* mapRow) {
    int tx = 0, tz = 0;
    WorldToTile(x, z, tx, tz);
    if (tileIndex) *tileIndex = tx + kTiles * tz;
    if (cellColumn) *cellColumn = int((double(x) - tx * kTileSize) / kCellSize);
    if (mapRow) *mapRow = CRegionBlock::kCells - int((double(z) - tz * kTileSize) / kCellSize);
}

CRegionBlock* CRegionMgr::GetBlock(int kind, int tileIndex) const {
    if ((kind != 0 && kind != 1) || tileIndex < 0 || tileIndex >= kTiles * kTiles) return nullptr;
    return m_grids[kind][tileIndex].get();
}

// False leaves cell untouched, so callers set it to 0 beforehand. True only means that the tile
// has a block; the cell is still 0 when its sub-block cannot be read.
bool CRegionMgr::CellAt(int kind, float x, float z, uint32_t& cell) {
    int tile, cx, cz;
    if (!GetLocalCoords(x, z, tile, cx, cz)) return false;
    CRegionBlock* block = GetBlock(kind, tile);
    if (!block) return false;
    cell = block->GetCell(cx, cz);
    return true;
}

// The low 12 bits of a cell are the room id and the next 12 the region id: 0xC0B5 is region 12,
// room 181.
int CRegionMgr::GetRegionId(float x, float z) {
    uint32_t cell = 0;
    return CellAt(0, x, z, cell) ? int((cell >> 12) & 0xFFF) : 0;
}

int CRegionMgr::GetRoomId(float x, float z) {
    uint32_t cell = 0;
    return CellAt(0, x, z, cell) ? int(cell & 0xFFF) : 0;
}

// Unlike the single lookups, this leaves region and room as they were when there is no block, so
// the caller must set them first.
void CRegionMgr::GetRegionAndRoom(float x, float z, int& region, int& room) {
    uint32_t cell = 0;
    if (!CellAt(0, x, z, cell)) return;
    region = int((cell >> 12) & 0xFFF);
    room = int(cell & 0xFFF);
}

// A missing block gives kNoBlockInTile, which no 12-bit id (at most 4095) can equal; 0 comes from
// a cell that is empty, unreadable or outside the tile.
int CRegionMgr::GetRegionIdInTile(int tileIndex, int cx, int flippedRow) {
    CRegionBlock* block = GetBlock(0, tileIndex);
    return block ? int((block->GetCell(cx, CRegionBlock::kCells - flippedRow) >> 12) & 0xFFF) : kNoBlockInTile;
}

int CRegionMgr::GetRoomIdInTile(int tileIndex, int cx, int flippedRow) {
    CRegionBlock* block = GetBlock(0, tileIndex);
    return block ? int(block->GetCell(cx, CRegionBlock::kCells - flippedRow) & 0xFFF) : kNoBlockInTile;
}

// Stricter than the id lookups: a position with x or z exactly 0 gets null here.
const RegionRecord* CRegionMgr::GetRegionRecordAt(float x, float z) {
    if (!(x > 0) || !(z > 0)) return nullptr;
    uint32_t cell = 0;
    if (!CellAt(0, x, z, cell) || !g_regionTable) return nullptr;
    return g_regionTable->GetRegion(int((cell >> 12) & 0xFFF));
}

// The sound cell is used whole, without the region and room split.
uint32_t CRegionMgr::GetSoundRegionId(float x, float z, uint32_t& out) {
    uint32_t cell = 0;
    out = CellAt(1, x, z, cell) ? cell : 0;
    return out;
}

// Tests only that a region block is registered for the tile; no cell is read.
bool CRegionMgr::GetCellState(float x, float z) const {
    if (!(x > 0) || !(z > 0)) return false;
    int tile, cx, cz;
    if (!GetLocalCoords(x, z, tile, cx, cz)) return false;
    if (cx < 0 || cx >= CRegionBlock::kCells || cz < 0 || cz >= CRegionBlock::kCells) return false;
    return GetBlock(0, tile) != nullptr;
}

// Looks at region blocks only. 0 means a bad index or no block, while a sub-block not loaded gives
// kIdleUnloaded.
float CRegionMgr::GetSubBlockIdle(int tx, int tz, int sx, int sz) const {
    if (tx < 0 || tz < 0 || tx >= kTiles || tz >= kTiles) return 0;
    if (sx < 0 || sz < 0 || sx >= CRegionBlock::kSubBlocks || sz >= CRegionBlock::kSubBlocks) return 0;
    CRegionBlock* block = GetBlock(0, tx + kTiles * tz);
    return block ? block->GetIdle(sx, sz) : 0;
}

bool CRegionMgr::IsSpecialTile(int tx, int tz) {
    static const TilePos special[] = {{4, 0}, {4, 3}, {4, 4}, {5, 0}, {5, 1}, {5, 3},
                                      {5, 5}, {6, 0}, {6, 1}, {6, 2}, {6, 3}};
    for (const TilePos& t : special)
        if (t.x == tx && t.z == tz) return true;
    return false;
}

bool CRegionMgr::IsOnTile65(float x, float z) {
    int tx, tz;
    WorldToTile(x, z, tx, tz);
    return tx == 6 && tz == 5;
}

bool CRegionMgr::InRoom(float x, float z, int tx, int tz, int low, int high) {
    int ptx, ptz;
    WorldToTile(x, z, ptx, ptz);
    // The tile is compared first, so the room lookup, which may read a file, runs only on the
    // right tile.
    if (ptx != tx || ptz != tz) return false;
    int room = GetRoomId(x, z);
    return room >= low && room <= high;
}

int CRegionMgr::GetRoom201QuestId(float x, float z) {
    if (!IsInRoom201(x, z)) return -1;
    CReservedDef* def = CReservedDef::GetInstance();
    return def ? def->GetInt(0, 0) : -1;
}

// The result does not follow the room order: 182 and 185 give 3, 183 and 186 give 2. 0 means none
// of these rooms.
int CRegionMgr::GetOccupationWarAreaIndex(float x, float z) {
    int tx, tz;
    WorldToTile(x, z, tx, tz);
    if (tx != 4 || tz != 0) return 0;
    switch (GetRoomId(x, z)) {
        case 181:
        case 184: return 1;
        case 182:
        case 185: return 3;
        case 183:
        case 186: return 2;
        default: return 0;
    }
}

int CRegionMgr::GetRoom191To194Group(float x, float z) {
    int tx, tz;
    WorldToTile(x, z, tx, tz);
    if (!Positive(x, z) || tx != 4 || tz != 1) return 0;
    int room = GetRoomId(x, z);
    return room == 191 || room == 192 ? 1 : room == 193 || room == 194 ? 2 : 0;
}

// Makes no tile test, unlike GetRoom191To194Group, so these room ids count on any tile. Room 191
// gives 0, which is why no match has to be -1.
int CRegionMgr::GetRoom191To194Index(float x, float z) {
    int room = GetRoomId(x, z);
    return room >= 191 && room <= 194 ? room - 191 : -1;
}

int CRegionMgr::GetRoom195To198(float x, float z) {
    int room = GetRoomId(x, z);
    return room >= 195 && room <= 198 ? room : 0;
}

int CRegionMgr::GetRoom1002To1006(float x, float z) {
    int tx, tz;
    WorldToTile(x, z, tx, tz);
    if (tx != 4 || tz != 5) return -1;
    int room = GetRoomId(x, z);
    return room >= 1002 && room <= 1006 ? room : -1;
}

void CRegionMgr::Update(float seconds) {
    m_ageAccumulator += seconds;
    if (m_ageAccumulator < kAgeInterval) return;
    m_ageAccumulator = 0;
    for (auto& grid : m_grids)
        for (auto& block : grid)
            if (block) block->AgeSubBlocks(seconds);
}

// ---- creation -------------------------------------------------------------------------------

CRegionMgr* CreateRegionMgr(const char* tableFolder, const char* regionFolder) {
    // The former manager and table go first; otherwise the assignment below would lose the old
    // table.
    DestroyRegionMgr();
    CRegionMgr* mgr = new CRegionMgr();
    if (tableFolder) g_regionTable = new CRegionTable(tableFolder);
    if (regionFolder) {
        mgr->SetRegionFolder(regionFolder);
        mgr->RegisterBlockFiles();
    }
    // The caller must not delete the result; DestroyRegionMgr does that through the singleton.
    return mgr;
}

void DestroyRegionMgr() {
    delete CRegionMgr::GetInstance();
    delete g_regionTable;
    g_regionTable = nullptr;
}

CRegionMgr* GetRegionMgr() { return CRegionMgr::GetInstance(); }
CRegionTable* GetRegionTable() { return g_regionTable; }
