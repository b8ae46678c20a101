// Feeds arbitrary bytes to both readers of navigation files (from disk and through the pack file
// system) and to the "NAVT" tile reader and converter; what loads is searched and written back.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "app/base/TamFileSystem.h"
#include "platform/navigation/NavTile.h"
#include "platform/navigation/TiledNavMesh.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The folder name is made on the first call and kept for the process. It ends in a slash, so
// callers append a bare file name to it.
const std::string& NaviRoot() {
    static const std::string root = [] {
        return fuzzkit::Scratch("fuzz-navi") + "/";
    }();
    return root;
}

// Runs on a manager whose load has just returned true. The answers of the path search and the ray
// are not read; the calls matter for walking the loaded data.
void Use(KavelRecast::KavelNaviMeshMgr& manager) {
    const float start[3] = {1, 0, 1}, end[3] = {14, 0, 7}, box[3] = {2, 2, 2};
    const plat::nav::PolyRef* polys;
    const float* points;
    int npolys = 0, npoints = 0;
    bool incomplete = false;
    manager.FindPath(start, end, polys, npolys, points, npoints, box, box, &incomplete);
    float t = 0;
    const float above[3] = {4, 5, 4}, below[3] = {4, -5, 4};
    manager.RaycastTiles(above, below, t, {0, 0, 2, 2});
    KavelRecast::KavelNaviMeshStream stream;
    stream.Save((NaviRoot() + "out.navi").c_str(), &manager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::QuietReports quiet;
    // The initializer runs on the first input alone. The sink is passed by address, which is why
    // quiet is static too and outlives the call.
    static bool once = [] {
        SetBugReportSink(&quiet);
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    data++;
    size--;
    const std::string path = NaviRoot() + "in.navi";
    {
        // The inner block closes the stream, so the bytes are on file before a reader opens the
        // path. Truncation keeps the tail of a longer earlier input out of a shorter one.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    switch (mode % 3) {
        case 0: {
            KavelRecast::KavelNaviMeshMgr manager;
            KavelRecast::KavelNaviMeshStream stream;
            if (stream.Load(path.c_str(), &manager)) Use(manager);
            // Runs whether or not Load succeeded, so it also meets a manager that a failed load
            // has left behind.
            stream.LoadGeometry(path.c_str(), &manager);
            break;
        }
        case 1: {
            CTamFileSystem tam(false, true, NaviRoot().c_str(), false);
            KavelRecast::KavelNaviMeshMgr manager;
            if (LoadNaviFromTam(path.c_str(), &manager)) Use(manager);
            break;
        }
        default: {
            // One mesh for every run (making one is the slow part); each run's tile goes again.
            static plat::nav::TiledNavMesh mesh;
            static bool ready = [] {
                const float origin[3] = {0, 0, 0};
                return mesh.Init(origin, 8.0f, plat::nav::kMaxPolysPerTile, {0.5f, 0.25f, 1.5f, 0.5f, 0.5f});
            }();
            (void)ready;
            std::string error;
            if (mesh.AddTile(0, 0, std::vector<uint8_t>(data, data + size), error)) {
                std::vector<float> triangles;
                mesh.CollectTileTriangles(0, 0, triangles);
                const float center[3] = {4, 0, 4}, extents[3] = {8, 8, 8};
                plat::nav::PolyRef ref;
                float nearest[3];
                mesh.FindNearestPoly(center, extents, ref, nearest);
                // The mesh outlives the run, so a tile left at 0, 0 would make the next input's
                // AddTile depend on this one.
                mesh.RemoveTile(0, 0);
            }
            break;
        }
    }
    return 0;
}
