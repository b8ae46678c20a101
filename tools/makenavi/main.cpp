// kavel-makenavi SRC GAME: turns every SRC/navi/<x>-<z>.txt (a walkable triangle soup in local
// navigation units) into GAME/world/<x>-<z>/<x>-<z>.navi, with every tile built by Recast.
//
// Source lines ('#' starts a comment):
//   settings TILESIZE CELLSIZE CELLHEIGHT AGENTHEIGHT AGENTRADIUS AGENTMAXCLIMB AGENTMAXSLOPE
//   v X Y Z          a vertex
//   f A B C          a triangle of vertex numbers (every vertex so far counts, from 0), its
//                    normal cross(B - A, C - A) pointing up for walkable ground
//   quad X0 Z0 X1 Z1 Y   a flat rectangle as two triangles
//   slope X0 Z0 X1 Z1 Y0 Y1   a rectangle rising along x from Y0 at X0 to Y1 at X1
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "PathFind/NaviMeshRegistry.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both arrays are flat: three floats per vertex in verts, three vertex numbers per triangle in
// tris. Counts are therefore size / 3, and vertex i starts at verts[i * 3].
struct Soup {
    std::vector<float> verts;
    std::vector<int32_t> tris;
    bool hasSettings = false;
    int32_t tileSize = 0;
    // The six numbers that follow TILESIZE on the settings line, in the same order, from CELLSIZE
    // at 0 to AGENTMAXSLOPE at 5.
    float settings[6] = {};
};

void AddTriangle(Soup& soup, int32_t a, int32_t b, int32_t c) {
    soup.tris.insert(soup.tris.end(), {a, b, c});
}

// Stops at the first bad line, leaving soup partly filled, so the caller must drop it on false.
// The error text holds no path; main puts that in front.
bool ReadSoup(const fs::path& path, Soup& soup, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        // Cutting the comment off before the words are split lets one follow data on the same
        // line. A line left without words is skipped but still counted, so error messages give the
        // true line number.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        bool ok = true;
        if (kind == "settings") {
            ok = bool(words >> soup.tileSize);
            for (float& s : soup.settings) ok = ok && bool(words >> s);
            soup.hasSettings = ok;
        } else if (kind == "v") {
            float x, y, z;
            ok = bool(words >> x >> y >> z);
            if (ok) soup.verts.insert(soup.verts.end(), {x, y, z});
        } else if (kind == "f") {
            int32_t a, b, c;
            // Only vertices read so far count, including the four that each quad or slope adds:
            // after three v lines and one quad, n is 7 and 0 to 6 are accepted. This check is what
            // keeps the lookups in Normals inside verts.
            const int32_t n = int32_t(soup.verts.size() / 3);
            ok = bool(words >> a >> b >> c) && a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n;
            if (ok) AddTriangle(soup, a, b, c);
        } else if (kind == "quad" || kind == "slope") {
            float x0, z0, x1, z1, y0, y1;
            ok = bool(words >> x0 >> z0 >> x1 >> z1 >> y0);
            y1 = y0;
            if (ok && kind == "slope") ok = bool(words >> y1);
            if (ok) {
                // Taken before the corners are added, so it is the number of the first one. With
                // three vertices present, "quad 0 0 10 10 5" gets corners 3 to 6 and triangles 3 4
                // 5 and 3 5 6. Their normals point up as long as X1 - X0 and Z1 - Z0 have the same
                // sign; swapping just one pair turns them down.
                const int32_t base = int32_t(soup.verts.size() / 3);
                soup.verts.insert(soup.verts.end(), {x0, y0, z0, x0, y0, z1, x1, y1, z1, x1, y1, z0});
                AddTriangle(soup, base, base + 1, base + 2);
                AddTriangle(soup, base, base + 2, base + 3);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + " is not understood";
            return false;
        }
    }
    // Tested only at the end, so the settings line may stand anywhere in the file.
    if (!soup.hasSettings || soup.tris.empty()) {
        error = "needs a settings line and at least one triangle";
        return false;
    }
    return true;
}

// One unit normal per triangle: cross(b - a, c - a).
std::vector<float> Normals(const Soup& soup) {
    std::vector<float> normals;
    for (size_t t = 0; t < soup.tris.size(); t += 3) {
        const float* a = &soup.verts[size_t(soup.tris[t]) * 3];
        const float* b = &soup.verts[size_t(soup.tris[t + 1]) * 3];
        const float* c = &soup.verts[size_t(soup.tris[t + 2]) * 3];
        const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has length 0 and gets a zero normal instead of a division by
        // zero. It still takes its place in the list, which keeps normal t matched to triangle t.
        for (float& v : n) v = len > 0 ? v / len : 0;
        normals.insert(normals.end(), n, n + 3);
    }
    return normals;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makenavi SRC GAME\n");
        return 2;
    }
    const fs::path source = fs::path(argv[1]) / "navi";
    const fs::path game = argv[2];
    // A source tree without a navi folder counts as nothing to do, not as a failure.
    if (!fs::is_directory(source)) return 0;
    int failures = 0;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        int tx, tz;
        // The numbers are printed back and compared with the name, so just one spelling of a tile
        // passes: "3-4" does, "03-4" does not. The name is reused below for both the output folder
        // and the file. A bad file is counted and the loop goes on to the next one.
        if (!NaviFileTile((name + ".navi").c_str(), tx, tz) || name != std::to_string(tx) + "-" + std::to_string(tz)) {
            std::fprintf(stderr, "kavel-makenavi: %s: the name must be <x>-<z>.txt\n", entry.path().c_str());
            ++failures;
            continue;
        }
        Soup soup;
        std::string error;
        if (!ReadSoup(entry.path(), soup, error)) {
            std::fprintf(stderr, "kavel-makenavi: %s: %s\n", entry.path().c_str(), error.c_str());
            ++failures;
            continue;
        }
        // Soup and manager are made afresh for each file, so vertex numbers start from 0 again and
        // no settings carry over from the file before.
        KavelRecast::KavelNaviMeshMgr manager;
        manager.SetFileSettings(soup.tileSize, soup.settings);
        const std::vector<float> normals = Normals(soup);
        float bmin[3], bmax[3];
        if (!manager.CreateTiledMesh(soup.verts.data(), int32_t(soup.verts.size() / 3), soup.tris.data(),
                                     normals.data(), int32_t(soup.tris.size() / 3), 0, 0, bmin, bmax)) {
            std::fprintf(stderr, "kavel-makenavi: %s: unusable settings or geometry\n", entry.path().c_str());
            ++failures;
            continue;
        }
        const int built = manager.BuildAllTiles();
        const fs::path folder = game / "world" / name;
        fs::create_directories(folder);
        const fs::path out = folder / (name + ".navi");
        KavelRecast::KavelNaviMeshStream stream;
        // With no tiles built, Save is not called at all, and the file counts as a failure.
        if (built == 0 || !stream.Save(out.c_str(), &manager)) {
            std::fprintf(stderr, "kavel-makenavi: %s: %d tiles built, not written\n", out.c_str(), built);
            ++failures;
            continue;
        }
        std::printf("%s: %d tiles\n", out.c_str(), built);
    }
    return failures ? 1 : 0;
}
