#pragma once
// Where every non-player character stands before the server says anything: the placement files
// "%d-%d\%d-%d.npc" of the world folder, one per map tile of a fixed list, read once. The mini
// map, the world map's search and the path finder read copies of a tile's list.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct NpcInfo {
    uint32_t typeWord = 0;
    uint32_t id = 0;
    std::string name;
    std::string jobName;
    int32_t job = 0;
    Vector3 position;
    uint8_t mapView = 0;
};

class CNpcInfoManager : public Singleton<CNpcInfoManager> {
public:
    static constexpr uint32_t kNpcKind = 5;
    static constexpr int kPieceCells = 512;      // terrain cells along one map piece
    static constexpr float kCellSize = 512.0f;   // world units per terrain cell
    static constexpr int kNoTemplateText = 1905222;

    CNpcInfoManager() = default;
    virtual ~CNpcInfoManager() = default;

    // Reads every file of the list below dataRoot + "\world\" once (nothing unless load is true and
    // nothing was loaded yet). serviceIndex picks the variant of tile (6, 0).
    void LoadAll(bool load, const std::string& dataRoot, int serviceIndex);
    // One placement file as tile (x, y); a missing or empty file adds nothing. A tile already
    // present keeps its first list.
    void ReadNpcFile(const std::string& path, int x, int y);
    // A copy of the tile's list, empty when the tile has none.
    std::vector<NpcInfo> GetNpcInfoList(int x, int y) const;
    bool IsLoaded() const { return m_loaded; }

private:
    std::map<int, std::map<int, std::vector<NpcInfo>>> m_tiles;
    bool m_loaded = false;
};
