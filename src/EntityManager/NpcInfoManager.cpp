/*
 * Builds lists of characters and statues from placement files, so that their names and positions
 * can be looked up without the scene. Both readers open a file with OpenPlacements, keep the
 * records of their own kind, turn tile-relative positions into world ones with PlaceOnTile and
 * fill in names from the entity scripts. Characters are stored by tile and statues by war area.
 * The scripts and texts, and for statues the regions, must be loaded before the files are read,
 * because names and areas are resolved once and stored.
 */
#include "EntityManager/NpcInfoManager.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "app/state/DeveloperTrace.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/PlacementFile.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

constexpr float kTileUnits = 262144.0f;  // a map tile: 1 << 18 units
constexpr float kDefaultCellSize = 512.0f;
constexpr uint32_t kMaxFileId = 65535;

// The result is above zero whatever the terrain reports, because PlaceOnTile divides by it.
float TerrainCellSize() {
    NuvorTerrainManager* terrain = g_pClientWorld ? g_pClientWorld->GetTerrainManager() : nullptr;
    const float size = terrain ? terrain->GetCellSize() : 0.0f;
    return size > 0.0f ? size : kDefaultCellSize;
}

std::string MissingTemplateName() {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetText(CNpcInfoManager::kNoTemplateText) : std::string();
}

// Opens a placement file and reads its header; false when it is missing or empty.
bool OpenPlacements(const std::string& path, EngineMemoryFile& file, float& version) {
    if (!file.Open(path.c_str()) || file.m_BufSize <= 0) return false;
    version = ReadPlacementHeader(file);
    return true;
}

}  // namespace

bool PlaceOnTile(const float relative[3], int32_t fileId, int x, int y, Vector3& position, uint32_t& id) {
    // The cast turns a negative id into a huge one, so one comparison rejects both ends: -1
    // becomes 4294967295.
    if (uint32_t(fileId) > kMaxFileId) {
        char line[96];
        std::snprintf(line, sizeof line, "placement id %u of tile %d-%d dropped", uint32_t(fileId), x, y);
        DeveloperTrace(line);
        return false;
    }
    // The tile's y runs along the world's z axis; the height is taken from the file unchanged.
    position = Vector3(relative[0] + float(x) * kTileUnits, relative[1], relative[2] + float(y) * kTileUnits);
    const float cell = TerrainCellSize();
    const int cells = NuvorTerrainManager::kCellsPerPiece;
    // Two steps, world units to cell and cell to piece, both rounding down for positions that are
    // not negative. With 512-unit cells, 1000 units into tile x = 1 is 263144, which is cell 513,
    // and that is then divided by the cells per piece.
    const int column = int(position.x / cell) / cells;
    const int row = int(position.z / cell) / cells;
    // The file's id fills the low 16 bits and the piece number sits above it. File id 7 in row 2,
    // column 5 gives piece 205 and the id (205 << 16) + 7 = 13434887. Pieces stay distinct as long
    // as the column is below 100.
    id = uint32_t(fileId) + (uint32_t(row * 100 + column) << 16);
    return true;
}

CNpcInfoManager::~CNpcInfoManager() {
    m_tiles.clear();
    m_loaded = false;
}

// Services 10, 11 and 13 share one variant, 12 has its own, and any other index gets the plain
// file.
const char* CNpcInfoManager::FishingTileFile(int serviceIndex) {
    if (serviceIndex == 10 || serviceIndex == 11 || serviceIndex == 13) return "6-0\\6-0_h.npc";
    return serviceIndex == 12 ? "6-0\\6-0_a.npc" : "6-0\\6-0.npc";
}

void CNpcInfoManager::LoadAll(bool load, const std::string& dataRoot, int serviceIndex) {
    if (!load || m_loaded) return;
    auto read = [&](const char* name, int x, int y) { ReadNpcFile(dataRoot + "\\world\\" + name, x, y); };
    char name[64];
    // Ten tiles whose file names follow from their numbers; the rest come from the tables below.
    for (int x = 1; x <= 2; ++x)
        for (int y = 0; y <= 4; ++y) {
            std::snprintf(name, sizeof name, "%d-%d\\%d-%d.npc", x, y, x, y);
            read(name, x, y);
        }
    static const struct {
        const char* name;
        int x, y;
    } kMiddle[] = {{"3-0\\3-0.npc", 3, 0}, {"3-1\\3-1.npc", 3, 1}, {"3-2\\3-2.npc", 3, 2}, {"0-2\\0-2.npc", 0, 2},
                   {"0-3\\0-3.npc", 0, 3}, {"0-4\\0-4.npc", 0, 4}, {"3-3\\3-3.npc", 3, 3}, {"3-4\\3-4.npc", 3, 4},
                   {"5-0\\5-0.npc", 5, 0}},
      kLast[] = {{"4-0\\4-0.npc", 4, 0}, {"5-4\\5-4.npc", 5, 4}, {"4-2\\4-2.npc", 4, 2}, {"7-0\\7-0.npc", 7, 0}};
    for (const auto& f : kMiddle) read(f.name, f.x, f.y);
    read(FishingTileFile(serviceIndex), 6, 0);
    for (const auto& f : kLast) read(f.name, f.x, f.y);
    // Set even when files were missing, so a later call does not try them again.
    m_loaded = true;
    size_t tiles = 0, characters = 0;
    for (const auto& [x, column] : m_tiles)
        for (const auto& [y, list] : column) {
            // A file that held no usable character still leaves an empty list for its tile, and
            // such a tile is not counted.
            tiles += list.empty() ? 0 : 1;
            characters += list.size();
        }
    char line[96];
    std::snprintf(line, sizeof line, "npc placements: %zu characters on %zu tiles", characters, tiles);
    DeveloperTrace(line);
}

void CNpcInfoManager::ReadNpcFile(const std::string& path, int x, int y) {
    EngineMemoryFile file;
    float version = 0.0f;
    if (!OpenPlacements(path, file, version)) return;
    const EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    std::vector<NpcInfo> list;
    PlacementFileRecord record;
    // A record cut short by the end of the file ends the list.
    while (ReadPlacementRecord(file, version, record)) {
        // The kind is the upper half of the type word: 0x50012 has kind 5 and is kept. The record
        // has been consumed already, so skipping it moves on to the next one.
        if ((record.typeWord >> 16) != kNpcKind) continue;
        NpcInfo info;
        if (!PlaceOnTile(record.position, record.number, x, y, info.position, info.id)) continue;
        info.typeWord = record.typeWord;
        // The cast gives null both for an unknown type and for a script of another class, and both
        // get the placeholder name.
        const auto* npc = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(record.typeWord)) : nullptr;
        if (npc) {
            info.name = npc->KoreanName;
            info.jobName = npc->JobName;
            info.job = npc->Job;
            info.mapView = npc->MapView;
        } else {
            // The placement is kept without its template, with job and mapView at 0, so its
            // position can still be looked up.
            info.name = MissingTemplateName();
        }
        list.push_back(std::move(info));
    }
    auto& column = m_tiles[x];
    // The presence of the entry decides, not its contents: an empty first list also blocks a later
    // file for the same tile.
    if (!column.count(y)) column[y] = std::move(list);
}

std::vector<NpcInfo> CNpcInfoManager::GetNpcInfoList(int x, int y) const {
    auto cx = m_tiles.find(x);
    if (cx == m_tiles.end()) return {};
    auto cy = cx->second.find(y);
    return cy == cx->second.end() ? std::vector<NpcInfo>() : cy->second;
}

bool CNpcInfoManager::FindNpcByName(const std::string& name, NpcInfo& out) const {
    // Placements can have an empty name when no text was available, and an empty search would
    // match those.
    if (name.empty()) return false;
    for (const auto& [x, column] : m_tiles)
        for (const auto& [y, list] : column)
            for (const NpcInfo& info : list)
                if (info.name == name) {
                    out = info;
                    return true;
                }
    return false;
}

namespace {
// Bounds are inclusive on both ends. Each tile's list is fetched as a copy, so what lands in out
// does not depend on the manager's storage.
void FindNpcsOver(const CNpcInfoManager& npcs, const std::string& name, int firstX, int lastX, int firstY, int lastY,
                  std::vector<NpcOnTile>& out) {
    for (int tx = firstX; tx <= lastX; ++tx)
        for (int ty = firstY; ty <= lastY; ++ty)
            for (const NpcInfo& info : npcs.GetNpcInfoList(tx, ty))
                if (info.name == name) out.push_back({info, tx, ty});
}
}  // namespace

bool CNpcInfoManager::FindNpcsOnContinent(const std::string& name, std::vector<NpcOnTile>& out) const {
    FindNpcsOver(*this, name, 0, 3, 0, 4, out);
    // The test looks at the whole of out, so entries the caller already had in it also give true.
    return !out.empty();
}

bool CNpcInfoManager::FindNpcsOnOuterTiles(const std::string& name, std::vector<NpcOnTile>& out) const {
    // Tile (7, 0) is loaded but lies outside this range; FindNpcByName does cover it.
    FindNpcsOver(*this, name, 4, 6, 0, 5, out);
    return !out.empty();
}

void CStatueInfoManager::Load(bool load, const std::string& dataRoot) {
    if (!load || m_loaded) return;
    ReadStatueFile(dataRoot + "\\world\\4-0\\4-0.statue", 4, 0);
    // As with the characters, a missing file is not tried again.
    m_loaded = true;
}

void CStatueInfoManager::ReadStatueFile(const std::string& path, int x, int y) {
    EngineMemoryFile file;
    float version = 0.0f;
    if (!OpenPlacements(path, file, version)) return;
    const EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Collected locally first, so a file that cannot be opened leaves the stored lists as they
    // were.
    std::map<int, std::vector<StatueInfo>> areas;
    PlacementFileRecord record;
    while (ReadPlacementRecord(file, version, record)) {
        if ((record.typeWord >> 16) != kStatueKind) continue;
        StatueInfo info;
        if (!PlaceOnTile(record.position, record.number, x, y, info.position, info.id)) continue;
        info.typeWord = record.typeWord;
        const auto* statue =
            scripts ? dynamic_cast<const CStatueScript*>(scripts->FindScript(record.typeWord)) : nullptr;
        if (statue) {
            info.valid = 1;
            info.name = statue->KoreanName;
            info.minuteGetPoint = int16_t(statue->MinuteGetPoint);
        } else {
            info.name = MissingTemplateName();
        }
        // Without a region manager the area is 0, and every statue is then dropped by the test
        // below.
        const int area = regions ? regions->GetOccupationWarAreaIndex(info.position) : 0;
        if (area < 1 || area > 3) continue;
        areas[area].push_back(std::move(info));
    }
    // All three areas are replaced, also by empty lists, so reading a second file discards the
    // statues of the first. ReadNpcFile does the opposite and keeps the first list.
    for (int area = 1; area <= 3; ++area) m_areas[area] = std::move(areas[area]);
}

std::vector<StatueInfo> CStatueInfoManager::GetStatueList(int area) const {
    auto it = m_areas.find(area);
    return it == m_areas.end() ? std::vector<StatueInfo>() : it->second;
}
