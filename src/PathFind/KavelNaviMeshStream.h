#pragma once
// Navigation files ("%s%d-%d.navi"): a map piece's triangle soup, the settings its tiles were built
// with and the tiles themselves. Read from disk, or through the pack file system by
// LoadNaviFromTam once the path-find manager has installed it as the load hook.
//
// Layout (little-endian): int32 version (2), int32 N, N x float32 (x, y, z), int32 T,
// T x int32 (a, b, c), T x float32 normal (x, y, z), int32 tile size, float32 cell size,
// cell height, agent height, agent radius, agent max climb, agent max slope, int32 max tiles
// (16384), int32 tile count C, int32 file word 1, int32 file word 2, then C records of
// int32 x, int32 z, int32 size S and S bytes of "NAVT" tile (see platform/navigation/NavTile.h).
// A refused tile is reported and skipped; a file with tiles of which none is taken does not load.
// The geometry-only variant holds N, the vertices, T, the triangles and the normals.
#include <cstdint>
#include <memory>

namespace KavelRecast {

class KavelNaviMeshMgr;

// The navigation-file load hook: null unless installed at path-find manager start-up.
using NaviLoadHook = bool (*)(const char* fileName, KavelNaviMeshMgr* manager);
NaviLoadHook GetNaviLoadHook();
void SetNaviLoadHook(NaviLoadHook hook);

class KavelNaviMeshStream {
public:
    KavelNaviMeshStream() = default;
    virtual ~KavelNaviMeshStream() = default;

    bool Load(const char* fileName, KavelNaviMeshMgr* manager);
    bool Save(const char* fileName, KavelNaviMeshMgr* manager);
    bool LoadGeometry(const char* fileName, KavelNaviMeshMgr* manager);
    bool SaveGeometry(const char* fileName, KavelNaviMeshMgr* manager);
    // Tile slots that hold a tile; 0 without a manager.
    static int CountTiles(const KavelNaviMeshMgr* manager);

private:
    // The arrays of the last geometry read.
    std::unique_ptr<float[]> m_verts;
    std::unique_ptr<int32_t[]> m_tris;
    std::unique_ptr<float[]> m_normals;
    int32_t m_nverts = 0;
    int32_t m_ntris = 0;
};

}  // namespace KavelRecast

// The pack reader of navigation files: tiles of at most 10000 bytes.
bool LoadNaviFromTam(const char* fileName, KavelRecast::KavelNaviMeshMgr* manager);
