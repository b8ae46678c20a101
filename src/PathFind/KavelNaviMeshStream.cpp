/*
 * Turns a navigation file into a filled manager and back again. Both loaders, from disk and from
 * the pack, take the same route: ReadHeader parses geometry and settings, CreateMesh makes an
 * empty tiled mesh from them, the tile records go in one by one, and TilesTaken judges the result.
 * That order is fixed, since the mesh needs the geometry and tile size, and the tiles need the
 * mesh. Saving writes the fields in the order they are read, so both sides must change together.
 */
#include "PathFind/KavelNaviMeshStream.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/navigation/NavBytes.h"

#include <cstdio>
#include <vector>

namespace KavelRecast {
namespace {

constexpr int32_t kFileVersion = 2;
constexpr int kPackTileLimit = 10000;

NaviLoadHook g_loadHook = nullptr;

// Flat arrays: three floats per vertex, then three indices and one three-float normal per
// triangle, so tris and normals have equal lengths.
struct NaviGeometry {
    std::vector<float> verts;
    std::vector<int32_t> tris;
    std::vector<float> normals;
};

struct NaviHeader {
    int32_t tileSize = 0;
    float settings[6] = {};
    int32_t maxTiles = 0, tileCount = 0, word1 = 0, word2 = 0;
};

// N, vertices, T, triangles, normals; every count bounded by the bytes left.
bool ReadGeometry(plat::nav::ByteReader& r, NaviGeometry& g) {
    int32_t n = 0, t = 0;
    // Twelve bytes are three floats. The check comes before the resize so that a corrupt count
    // cannot ask for a huge allocation, and the product is 64-bit because 400,000,000 vertices
    // would need 4,800,000,000 bytes, beyond 32 bits.
    if (!r.I32(n) || n < 0 || uint64_t(n) * 12 > r.Left()) return false;
    g.verts.resize(size_t(n) * 3);
    for (float& f : g.verts) r.F32(f);
    // Covers indices and normals together, 12 + 12 bytes per triangle: two triangles need 48 bytes
    // left. The unchecked reads below rely on it.
    if (!r.I32(t) || t < 0 || uint64_t(t) * 24 > r.Left()) return false;
    g.tris.resize(size_t(t) * 3);
    for (int32_t& i : g.tris) r.I32(i);
    g.normals.resize(size_t(t) * 3);
    for (float& f : g.normals) r.F32(f);
    return true;
}

bool ReadHeader(plat::nav::ByteReader& r, NaviGeometry& g, NaviHeader& h) {
    int32_t version = 0;
    if (!r.I32(version) || !ReadGeometry(r, g)) return false;
    bool ok = r.I32(h.tileSize);
    for (float& s : h.settings) ok = ok && r.F32(s);
    ok = ok && r.I32(h.maxTiles) && r.I32(h.tileCount) && r.I32(h.word1) && r.I32(h.word2);
    // Tile size 0 or less leaves no tile grid; a tile record takes at least 12 bytes.
    return ok && h.tileSize > 0 && h.tileCount >= 0 && uint64_t(h.tileCount) * 12 <= r.Left();
}

// Settings into the manager, then its mesh over the geometry.
bool CreateMesh(KavelNaviMeshMgr& m, const NaviGeometry& g, const NaviHeader& h) {
    // Settings go first because the tile size must be set before the mesh is made; the bounds that
    // come back are not used here.
    m.SetFileSettings(h.tileSize, h.settings);
    float bmin[3], bmax[3];
    return m.CreateTiledMesh(g.verts.data(), int32_t(g.verts.size() / 3), g.tris.data(), g.normals.data(),
                             int32_t(g.tris.size() / 3), h.word1, h.word2, bmin, bmax) &&
           m.GetNavMesh() != nullptr;
}

// On success the reader stands at the tile's first byte and size bytes are known to be left, so
// the caller may allocate and copy without another check. Size 0 passes.
bool ReadTileRecord(plat::nav::ByteReader& r, int32_t& x, int32_t& z, int32_t& size) {
    return r.I32(x) && r.I32(z) && r.I32(size) && size >= 0 && uint64_t(size) <= r.Left();
}

void WriteGeometry(plat::nav::ByteWriter& w, const KavelNaviMeshMgr& m) {
    w.U32(uint32_t(m.GetVertCount()));
    // The count times three is taken in 64 bits, as above 715,827,882 vertices the product no
    // longer fits an int32.
    for (int64_t i = 0; i < int64_t(m.GetVertCount()) * 3; ++i) w.F32(m.GetVerts()[i]);
    w.U32(uint32_t(m.GetTriCount()));
    for (int64_t i = 0; i < int64_t(m.GetTriCount()) * 3; ++i) w.U32(uint32_t(m.GetTris()[i]));
    for (int64_t i = 0; i < int64_t(m.GetTriCount()) * 3; ++i) w.F32(m.GetNormals()[i]);
}

bool WriteFile(const char* fileName, const std::vector<uint8_t>& bytes) {
    FILE* f = plat::OpenFile(fileName, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the handle is closed even after a short write; its result counts too,
    // since buffered bytes may fail to reach the disk only here.
    return std::fclose(f) == 0 && ok;
}

void ReleaseForReload(KavelNaviMeshMgr& m) {
    m.ReleaseMesh();
    m.ReleaseBuildData();
}

// A file that holds tiles but none the mesh took can never give a path: the load fails and the
// manager is left empty (each refused tile was reported by the manager).
bool TilesTaken(KavelNaviMeshMgr& m, int32_t tileCount, int32_t added) {
    // A file with no tiles loads as an empty mesh. Of 5 tiles, one taken is enough; none taken
    // empties the manager.
    if (tileCount == 0 || added > 0) return true;
    ReleaseForReload(m);
    return false;
}

}  // namespace

NaviLoadHook GetNaviLoadHook() { return g_loadHook; }
void SetNaviLoadHook(NaviLoadHook hook) { g_loadHook = hook; }

bool KavelNaviMeshStream::Load(const char* fileName, KavelNaviMeshMgr* manager) {
    if (!manager || !fileName) return false;
    if (manager->IsLoaded()) {
        ReleaseForReload(*manager);
        manager->SetLoaded(false);
    }
    // The hook's answer is final: the disk is not tried after it fails.
    if (g_loadHook) return g_loadHook(fileName, manager);
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(fileName, bytes)) return false;
    plat::nav::ByteReader r(bytes.data(), bytes.size());
    NaviGeometry g;
    NaviHeader h;
    if (!ReadHeader(r, g, h) || !CreateMesh(*manager, g, h)) return false;
    int32_t added = 0;
    for (int32_t i = 0; i < h.tileCount; ++i) {
        int32_t x, z, size;
        // A broken record ends the load, because the start of the next one is unknown. Tiles added
        // before it stay in the manager, so a caller that gets false must not use it as loaded.
        if (!ReadTileRecord(r, x, z, size)) return false;
        std::vector<uint8_t> data(static_cast<size_t>(size));
        r.Bytes(data.data(), data.size());
        if (manager->AddTile(x, z, std::move(data))) ++added;  // a refused tile does not stop the load
    }
    return TilesTaken(*manager, h.tileCount, added);
}

bool KavelNaviMeshStream::Save(const char* fileName, KavelNaviMeshMgr* manager) {
    if (!manager || !manager->GetNavMesh() || !fileName) return false;
    const KavelNaviMeshMgr& m = *manager;
    plat::nav::ByteWriter w;
    w.U32(kFileVersion);
    WriteGeometry(w, m);
    w.U32(uint32_t(m.m_tileSize));
    // Must keep the order that SetFileSettings expects, as the loader hands the six values over by
    // position.
    for (float s : {m.m_cellSize, m.m_cellHeight, m.m_agentHeight, m.m_agentRadius, m.m_agentMaxClimb,
                    m.m_agentMaxSlope})
        w.F32(s);
    w.U32(uint32_t(plat::nav::kMaxTiles));
    // Must equal the number of records written below; both loops take the slots whose SlotTile
    // result is not null.
    w.U32(uint32_t(CountTiles(manager)));
    w.U32(uint32_t(m.GetFileWord1()));
    w.U32(uint32_t(m.GetFileWord2()));
    const plat::nav::TiledNavMesh* mesh = m.GetNavMesh();
    for (int slot = 0; slot < mesh->MaxTiles(); ++slot) {
        int x, z;
        const std::vector<uint8_t>* data = mesh->SlotTile(slot, x, z);
        if (!data) continue;
        w.U32(uint32_t(x));
        w.U32(uint32_t(z));
        w.U32(uint32_t(data->size()));
        w.Bytes().insert(w.Bytes().end(), data->begin(), data->end());
    }
    return WriteFile(fileName, w.Bytes());
}

bool KavelNaviMeshStream::LoadGeometry(const char* fileName, KavelNaviMeshMgr* manager) {
    // Cleared before any check, so after a failed read the stream holds no arrays and zero counts.
    m_verts.reset();
    m_tris.reset();
    m_normals.reset();
    m_nverts = m_ntris = 0;
    if (!manager || !fileName) return false;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(fileName, bytes)) return false;
    plat::nav::ByteReader r(bytes.data(), bytes.size());
    NaviGeometry g;
    if (!ReadGeometry(r, g)) return false;
    m_nverts = int32_t(g.verts.size() / 3);
    m_ntris = int32_t(g.tris.size() / 3);
    m_verts.reset(new float[g.verts.size() + 1]);
    m_tris.reset(new int32_t[g.tris.size() + 1]);
    m_normals.reset(new float[g.normals.size() + 1]);
    std::copy(g.verts.begin(), g.verts.end(), m_verts.get());
    std::copy(g.tris.begin(), g.tris.end(), m_tris.get());
    std::copy(g.normals.begin(), g.normals.end(), m_normals.get());
    float bmin[3], bmax[3];
    return manager->SetInputGeometry(m_verts.get(), m_nverts, m_tris.get(), m_normals.get(), m_ntris, bmin, bmax);
}

bool KavelNaviMeshStream::SaveGeometry(const char* fileName, KavelNaviMeshMgr* manager) {
    if (!manager || !fileName) return false;
    plat::nav::ByteWriter w;
    WriteGeometry(w, *manager);
    return WriteFile(fileName, w.Bytes());
}

int KavelNaviMeshStream::CountTiles(const KavelNaviMeshMgr* manager) {
    if (!manager || !manager->GetNavMesh()) return 0;
    const plat::nav::TiledNavMesh* mesh = manager->GetNavMesh();
    int count = 0;
    for (int slot = 0; slot < mesh->MaxTiles(); ++slot) {
        int x, z;
        if (mesh->SlotTile(slot, x, z)) ++count;
    }
    return count;
}

}  // namespace KavelRecast

bool LoadNaviFromTam(const char* fileName, KavelRecast::KavelNaviMeshMgr* manager) {
    using namespace KavelRecast;
    CTamFileSystem* tam = CTamFileSystem::GetInstance();
    if (!tam || !fileName) return false;
    // Opened and closed only to test that the pack file system can open the name; the bytes come
    // from EngineMemoryFile below.
    TamFileHandle* handle = tam->Open(fileName);
    if (!handle) return false;
    if (!tam->Close(handle)) return false;
    EngineMemoryFile file;
    if (!file.Open(fileName) || !manager) return false;
    ReleaseForReload(*manager);
    const uint8_t* data = file.Data();
    // A negative size would become a huge size_t in the reader.
    if (!data || file.m_BufSize < 0) return false;
    plat::nav::ByteReader r(data, size_t(file.m_BufSize));
    NaviGeometry g;
    NaviHeader h;
    if (!ReadHeader(r, g, h) || !CreateMesh(*manager, g, h)) return false;
    int32_t added = 0;
    for (int32_t i = 0; i < h.tileCount; ++i) {
        int32_t x = 0, z = 0, size = 0;
        if (!r.I32(x) || !r.I32(z) || !r.I32(size) || size < 0) return false;
        // Tested before the bytes left, so an oversized tile is reported even when the file is cut
        // short: 10000 passes, 10001 fails the whole load.
        if (size > kPackTileLimit) {
            NuvorException(10, "NaviTamStream OverFlow Buffer!!", "no function info", "PathFind/KavelNavITamStream", 154);
            return false;
        }
        if (uint64_t(size) > r.Left()) return false;
        std::vector<uint8_t> tile(static_cast<size_t>(size));
        r.Bytes(tile.data(), tile.size());
        if (manager->AddTile(x, z, std::move(tile))) ++added;
    }
    return TilesTaken(*manager, h.tileCount, added);
}
