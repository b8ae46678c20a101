#pragma once
// The region grid: for a world position (x and z) its region id, room id and sound-region id. The
// world is 16 x 16 tiles of 262,144 units; a tile is 512 x 512 cells of 512 units, read lazily from
// one file per tile and kind in sub-blocks of 64 x 64 cells and dropped again after long disuse.
#include "app/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>

class CRegionBlock {
public:
    static constexpr int kCells = 512;
    static constexpr int kSubCells = 64;
    static constexpr int kSubBlocks = 8;  // across and down
    static constexpr float kIdleUnloaded = 500.0f;

    // kind 0: region/room cells (".rdf"), 1: sound cells ("_s.nrd"). name: an instance zone's file.
    CRegionBlock(int tileX, int tileZ, int kind, std::string name = {});
    ~CRegionBlock();

    // The cell value; 0 outside the tile or when its sub-block cannot be read.
    uint32_t GetCell(int cx, int cz);
    std::string GetFilePath() const;
    bool LoadRdfSubBlock(int sx, int sz);
    bool LoadNrdSubBlock(int sx, int sz);
    void AgeSubBlocks(float seconds);

    float GetIdle(int sx, int sz) const { return m_idle[Index(sx, sz)]; }
    bool IsSubBlockLoaded(int sx, int sz) const { return m_sub[Index(sx, sz)] != nullptr; }
    int TileX() const { return m_tileX; }
    int TileZ() const { return m_tileZ; }
    int Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }

private:
    static int Index(int sx, int sz) { return sx + kSubBlocks * sz; }
    uint32_t* Prepare(int sx, int sz);

    std::unique_ptr<uint32_t[]> m_sub[kSubBlocks * kSubBlocks];
    float m_idle[kSubBlocks * kSubBlocks];
    int m_tileX, m_tileZ, m_kind;
    std::string m_name;
};

class CRegionMgr : public Singleton<CRegionMgr> {
public:
    static constexpr int kTiles = 16;
    static constexpr double kTileSize = 262144.0;
    static constexpr double kCellSize = 512.0;
    static constexpr int kNoBlockInTile = 100000;

    CRegionMgr();
    virtual ~CRegionMgr();

    void SetRegionFolder(const std::string& folder);
    const std::string& RegionFolder() const { return m_regionFolder; }
    const std::string& InstanceZoneFolder() const { return m_instanceZoneFolder; }

    // Registers the numbered tile files of the region folder.
    void RegisterBlockFiles();
    void RegisterBlockFile(const std::string& path, int tx, int tz, int kind);
    // Puts the instance zone's file (instance-zone folder + name) in place of the tile's block.
    // name must stay inside that folder.
    void RegisterNamedBlockFile(const std::string& name, int tx, int tz, int kind);

    // Coordinates. False for a position outside the grid (negative or not finite included).
    static void WorldToTile(float x, float z, int& tx, int& tz);
    static bool GetLocalCoords(float x, float z, int& tileIndex, int& cx, int& cz);
    static bool GetLocalCoordsFlipped(float x, float z, int& tileIndex, int& cx, int& flippedRow);
    // The world map's cell of a position: tile index (tile x + 16 tile y), the cell column and the map
    // row counted down from the tile's north edge (512 - cell row). No range check: the maps ask for
    // positions they show.
    static void WorldToMapCell(float x, float z, int* tileIndex, int* cellColumn, int* mapRow);

    int GetRegionId(float x, float z);
    int GetRoomId(float x, float z);
    void GetRegionAndRoom(float x, float z, int& region, int& room);
    int GetRegionIdInTile(int tileIndex, int cx, int flippedRow);
    int GetRoomIdInTile(int tileIndex, int cx, int flippedRow);
    const struct RegionRecord* GetRegionRecordAt(float x, float z);
    uint32_t GetSoundRegionId(float x, float z, uint32_t& out);
    bool GetCellState(float x, float z) const;
    float GetSubBlockIdle(int tx, int tz, int sx, int sz) const;
    CRegionBlock* GetBlock(int kind, int tileIndex) const;

    // Place predicates.
    static bool IsSpecialTile(int tx, int tz);
    static bool IsTile40(int tx, int tz) { return tx == 4 && tz == 0; }
    static bool IsOnTile65(float x, float z);
    bool IsInRoom124(float x, float z) { return InRoom(x, z, 5, 0, 124, 124); }
    bool IsInRoom125(float x, float z) { return InRoom(x, z, 4, 0, 125, 125); }
    bool IsInRoom139(float x, float z) { return InRoom(x, z, 5, 0, 139, 139); }
    bool IsInRooms142To145(float x, float z) { return InRoom(x, z, 5, 0, 142, 145); }
    bool IsInRoom141(float x, float z) { return InRoom(x, z, 6, 0, 141, 141); }
    bool IsInRoom147(float x, float z) { return InRoom(x, z, 6, 0, 147, 147); }
    bool IsInRoom146(float x, float z) { return InRoom(x, z, 5, 3, 146, 146); }
    bool IsInRoom201(float x, float z) { return InRoom(x, z, 6, 2, 201, 201); }
    int GetRoom201QuestId(float x, float z);
    bool IsInRoom179(float x, float z) { return Positive(x, z) && InRoom(x, z, 4, 4, 179, 179); }
    bool IsInOccupationWarArea(float x, float z) { return InRoom(x, z, 4, 0, 181, 186); }
    bool IsInArenaZone(float x, float z) { return InRoom(x, z, 4, 5, 1002, 1006); }
    bool IsInRooms184To186(float x, float z) { return InRoom(x, z, 4, 0, 184, 186); }
    int GetOccupationWarAreaIndex(float x, float z);
    int GetRoom191To194Group(float x, float z);
    int GetRoom191To194Index(float x, float z);
    bool IsInRoom193Or194(float x, float z) { return Positive(x, z) && InRoom(x, z, 4, 1, 193, 194); }
    int GetRoom195To198(float x, float z);
    bool IsInRooms195To198(float x, float z) { return Positive(x, z) && InRoom(x, z, 5, 3, 195, 198); }
    bool IsInRoom304(float x, float z) { return InRoom(x, z, 4, 3, 304, 304); }
    int GetRoom1002To1006(float x, float z);
    bool IsInRooms1002To1006(float x, float z) { return GetRoom1002To1006(x, z) != -1; }

    // The same predicates on any position type with members x and z.
    template <class V> bool IsOnTile65(const V& p) const { return IsOnTile65(p.x, p.z); }
    template <class V> bool GetCellState(const V& p) const { return GetCellState(p.x, p.z); }
    template <class V> bool IsInRoom124(const V& p) { return IsInRoom124(p.x, p.z); }
    template <class V> bool IsInRoom125(const V& p) { return IsInRoom125(p.x, p.z); }
    template <class V> bool IsInRoom139(const V& p) { return IsInRoom139(p.x, p.z); }
    template <class V> bool IsInRooms142To145(const V& p) { return IsInRooms142To145(p.x, p.z); }
    template <class V> bool IsInRoom141(const V& p) { return IsInRoom141(p.x, p.z); }
    template <class V> bool IsInRoom147(const V& p) { return IsInRoom147(p.x, p.z); }
    template <class V> bool IsInRoom146(const V& p) { return IsInRoom146(p.x, p.z); }
    template <class V> bool IsInRoom201(const V& p) { return IsInRoom201(p.x, p.z); }
    template <class V> int GetRoom201QuestId(const V& p) { return GetRoom201QuestId(p.x, p.z); }
    template <class V> bool IsInRoom179(const V& p) { return IsInRoom179(p.x, p.z); }
    template <class V> bool IsInOccupationWarArea(const V& p) { return IsInOccupationWarArea(p.x, p.z); }
    // An entity (anything with a position) in the occupation war's area; false without one or the table.
    template <class E> static bool EntityInOccupationWarArea(const E* e) {
        CRegionMgr* regions = GetInstance();
        return e && regions && regions->IsInOccupationWarArea(e->position);
    }
    template <class V> bool IsInArenaZone(const V& p) { return IsInArenaZone(p.x, p.z); }
    template <class V> bool IsInRooms184To186(const V& p) { return IsInRooms184To186(p.x, p.z); }
    template <class V> int GetOccupationWarAreaIndex(const V& p) { return GetOccupationWarAreaIndex(p.x, p.z); }
    template <class V> int GetRoom191To194Group(const V& p) { return GetRoom191To194Group(p.x, p.z); }
    template <class V> int GetRoom191To194Index(const V& p) { return GetRoom191To194Index(p.x, p.z); }
    template <class V> bool IsInRoom193Or194(const V& p) { return IsInRoom193Or194(p.x, p.z); }
    template <class V> int GetRoom195To198(const V& p) { return GetRoom195To198(p.x, p.z); }
    template <class V> bool IsInRooms195To198(const V& p) { return IsInRooms195To198(p.x, p.z); }
    template <class V> bool IsInRoom304(const V& p) { return IsInRoom304(p.x, p.z); }
    template <class V> int GetRoom1002To1006(const V& p) { return GetRoom1002To1006(p.x, p.z); }
    template <class V> bool IsInRooms1002To1006(const V& p) { return IsInRooms1002To1006(p.x, p.z); }

    // Ages the loaded sub-blocks once every 15 seconds of accumulated frame time.
    void Update(float seconds);

private:
    static bool Positive(float x, float z) { return x > 0 && z > 0; }
    // On tile (tx, tz) with a room id in [low, high].
    bool InRoom(float x, float z, int tx, int tz, int low, int high);
    // The cell of a position in the kind's grid; false for no block.
    bool CellAt(int kind, float x, float z, uint32_t& cell);

    std::unique_ptr<CRegionBlock> m_grids[2][kTiles * kTiles];
    std::string m_regionFolder;
    std::string m_instanceZoneFolder;
    float m_ageAccumulator = 0;
};

// Creates the grid (and, with a table folder, the region and room tables); registers the tile
// files of the region folder when one is given.
CRegionMgr* CreateRegionMgr(const char* tableFolder, const char* regionFolder);
void DestroyRegionMgr();
CRegionMgr* GetRegionMgr();

// Tile tests of a position: mode 0 tile (4,0), mode 1 tile (6,3).
template <class V> bool IsOnSpecialTile(const V& p, int mode) {
    int tx, tz;
    CRegionMgr::WorldToTile(p.x, p.z, tx, tz);
    return mode == 0 ? (tx == 4 && tz == 0) : mode == 1 ? (tx == 6 && tz == 3) : false;
}
template <class V> void TileOfPosition(const V& p, int& tx, int& tz) { CRegionMgr::WorldToTile(p.x, p.z, tx, tz); }
