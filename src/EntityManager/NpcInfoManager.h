#pragma once
// Where every non-player character and every statue of the area-occupation war stands before the
// server says anything: the placement files "%d-%d\%d-%d.npc" of the world folder, one per map tile
// of a fixed list, and "4-0\4-0.statue", each read once. The mini map, the world map's search, the
// path finder and the occupation-war windows read copies of their lists.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct NpcInfo {
    uint32_t typeWord = 0;
    uint32_t id = 0;  // the file's id with the map piece above it
    std::string name;
    std::string jobName;
    int32_t job = 0;
    Vector3 position;
    uint8_t mapView = 0;
};

// A placement found by name, with the tile whose placement file holds it.
struct NpcOnTile {
    NpcInfo info;
    int tileX = 0, tileY = 0;
};

struct StatueInfo {
    int32_t valid = 0;  // 1 when the statue's template was found
    uint32_t typeWord = 0;
    uint32_t id = 0;
    Vector3 position;
    std::string name;
    int16_t minuteGetPoint = 0;
};

// The absolute position and id of a placement of tile (x, y), for both readers. File ids of 65536 or
// more would collide with another piece's ids: false, reported.
bool PlaceOnTile(const float relative[3], int32_t fileId, int x, int y, Vector3& position, uint32_t& id);

class CNpcInfoManager : public Singleton<CNpcInfoManager> {
public:
    static constexpr uint32_t kNpcKind = 5;
    static constexpr int kNoTemplateText = 1905222;

    CNpcInfoManager() = default;
    virtual ~CNpcInfoManager();

    // Reads every file of the list below dataRoot + "\world\" once (nothing unless load is true and
    // nothing was loaded yet). serviceIndex picks the variant of tile (6, 0).
    void LoadAll(bool load, const std::string& dataRoot, int serviceIndex);
    // The file name of tile (6, 0) for a service.
    static const char* FishingTileFile(int serviceIndex);
    // One placement file as tile (x, y); a missing or empty file adds nothing. A tile already
    // present keeps its first list.
    void ReadNpcFile(const std::string& path, int x, int y);
    // A copy of the tile's list, empty when the tile has none.
    std::vector<NpcInfo> GetNpcInfoList(int x, int y) const;
    // The first placement (tiles in ascending order) whose name is the name; false when none.
    bool FindNpcByName(const std::string& name, NpcInfo& out) const;
    // Exact, case-sensitive names over the continent's tiles (x 0..3, y 0..4), or over the outer tiles
    // (x 4..6, y 0..5), appended tile by tile; false when out stays empty.
    bool FindNpcsOnContinent(const std::string& name, std::vector<NpcOnTile>& out) const;
    bool FindNpcsOnOuterTiles(const std::string& name, std::vector<NpcOnTile>& out) const;
    bool IsLoaded() const { return m_loaded; }

private:
    std::map<int, std::map<int, std::vector<NpcInfo>>> m_tiles;
    bool m_loaded = false;
};

class CStatueInfoManager : public Singleton<CStatueInfoManager> {
public:
    static constexpr uint32_t kStatueKind = 71;

    CStatueInfoManager() = default;
    virtual ~CStatueInfoManager() = default;

    // Reads dataRoot + "\world\4-0\4-0.statue" as tile (4, 0) once (nothing unless load is true).
    void Load(bool load, const std::string& dataRoot);
    // Files the statues by the occupation-war area their position lies in (1 to 3); statues elsewhere
    // are dropped.
    void ReadStatueFile(const std::string& path, int x, int y);
    // A copy of the area's list, empty when the area has none.
    std::vector<StatueInfo> GetStatueList(int area) const;
    bool IsLoaded() const { return m_loaded; }

private:
    std::map<int, std::vector<StatueInfo>> m_areas;
    bool m_loaded = false;
};
