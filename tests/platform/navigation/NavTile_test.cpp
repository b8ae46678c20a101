// "NAVT" 2 tiles: the reader's checks, the writer's round trip and the conversion into Detour.
#include "platform/navigation/NavTile.h"
#include "platform/navigation/TiledNavMesh.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

using plat::nav::NavtTile;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void PutI32(std::string& s, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(uint32_t(v) >> (8 * i));
}

TEST(NavTile, HandWrittenQuadReadsFieldByField) {
    const std::vector<uint8_t> bytes = Bytes(kit::OneQuadTile(0, 0, 8, 0));
    // The tag is the integer 'N' << 24 | 'A' << 16 | 'V' << 8 | 'T', little-endian.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TVAN");
    NavtTile tile;
    std::string error;
    ASSERT_TRUE(plat::nav::ReadTile(bytes.data(), bytes.size(), tile, error)) << error;
    ASSERT_EQ(tile.polys.size(), 1u);
    EXPECT_EQ(tile.polys[0].vertCount, 4);
    EXPECT_EQ(tile.polys[0].v[2], 2);
    EXPECT_EQ(tile.polys[0].flags, 1);
    ASSERT_EQ(tile.verts.size(), 12u);
    EXPECT_FLOAT_EQ(tile.verts[6], 8.0f);
    EXPECT_FLOAT_EQ(tile.bmax[1], 1.0f);
    EXPECT_EQ(tile.linkCapacity, 4);
    ASSERT_EQ(tile.detailMeshes.size(), 1u);
    EXPECT_EQ(tile.detailMeshes[0].triCount, 2);
    EXPECT_EQ(tile.detailTris[6], 3);
    // The outline bits come from the vertices, not from the file's zero bytes: triangle (0, 1, 2)
    // has its edges 0-1 and 1-2 on the outline, triangle (0, 2, 3) its edges 2-3 and 3-0.
    EXPECT_EQ(tile.detailTris[3], 0x05);
    EXPECT_EQ(tile.detailTris[7], 0x14);
    // Written back, the tile is the same bytes but for those bits.
    std::vector<uint8_t> expected = bytes;
    expected[expected.size() - 5] = 0x05;
    expected[expected.size() - 1] = 0x14;
    EXPECT_EQ(plat::nav::WriteTile(tile), expected);
}

TEST(NavTile, UnsoundTilesAreRefusedWithTheReason) {
    const std::string good = kit::OneQuadTile(0, 0, 8, 0);
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        const char* reason;
    } cases[] = {
        {"the tag as four letters", 0, int32_t('N' | 'A' << 8 | 'V' << 16 | 'T' << 24), "tag"},
        {"version 1", 4, 1, "tag"},
        {"no polygons", 8, 0, "without polygons"},
        {"257 polygons", 8, 257, "256"},
        {"vertex count beyond the bytes", 12, 60000, "claim more bytes"},
        {"more vertices than a polygon can name", 12, 0xffff, "more vertices"},
        {"more links used than there is room for", 16, 5, "links used"},
        {"links beyond the bytes", 20, 0x7fffffff, "claim more bytes"},
        {"detail meshes differ", 24, 2, "detail mesh count"},
        {"detail triangles beyond the bytes", 32, 3, "claim more bytes"},
        {"box inside out", 36, 0x41100000 /* 9.0f */, "inside out"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        PutI32(bytes, c.at, c.value);
        const std::vector<uint8_t> v = Bytes(bytes);
        NavtTile tile;
        std::string error;
        EXPECT_FALSE(plat::nav::ReadTile(v.data(), v.size(), tile, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // A polygon vertex index beyond the vertices, a neighbour beyond the polygons, a bad portal
    // side, run-time links beyond the link capacity.
    const size_t poly = 84 + 48;
    for (auto [at, value] : {std::pair<size_t, uint16_t>{poly + 2, 4}, {poly + 12, 2}, {poly + 12, 0x8004},
                             {poly + 24, 3}}) {
        std::string bytes = good;
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char(value >> 8);
        if (at == poly + 24) bytes[poly + 26] = 2;  // links 3 and 4 of 4
        const std::vector<uint8_t> v = Bytes(bytes);
        NavtTile tile;
        std::string error;
        EXPECT_FALSE(plat::nav::ReadTile(v.data(), v.size(), tile, error)) << at << " " << value;
    }
    // A detail mesh without triangles, a detail triangle naming a vertex the polygon does not have,
    // and a vertex far beyond any world (Detour's nearest-point search would read through a null
    // edge for the first and the last).
    const size_t detail = 84 + 48 + 32 + 48;
    for (auto [at, value, reason] : {std::tuple<size_t, uint32_t, const char*>{detail + 6, 0, "without triangles"},
                                     {detail + 8 + 2, 4, "index out of range"},
                                     {84, 0x7F000000u, "not finite"}}) {
        std::string bytes = good;
        if (at == 84) PutI32(bytes, at, int32_t(value));
        else if (at == detail + 6) bytes[at] = bytes[at + 1] = 0;
        else bytes[at] = char(value);
        const std::vector<uint8_t> v = Bytes(bytes);
        NavtTile tile;
        std::string error;
        EXPECT_FALSE(plat::nav::ReadTile(v.data(), v.size(), tile, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // Every shorter prefix is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        NavtTile tile;
        std::string error;
        EXPECT_FALSE(plat::nav::ReadTile(reinterpret_cast<const uint8_t*>(good.data()), n, tile, error)) << n;
    }
}

// Every count and index of this tile is in range; only its detail triangles lie wholly inside the
// polygon. Detour's search for the nearest point of a polygon beside the search point walks the
// triangle edges on the outline, and without one it reads through a null edge.
TEST(NavTile, DetailMeshWithoutAnOutlineEdgeIsRefused) {
    const std::vector<uint8_t> crafted = Bytes(kit::InnerDetailTile());
    NavtTile tile;
    std::string error;
    EXPECT_FALSE(plat::nav::ReadTile(crafted.data(), crafted.size(), tile, error));
    EXPECT_NE(error.find("outline"), std::string::npos) << error;
    plat::nav::TiledNavMesh mesh;
    const float origin[3] = {0, 0, 0};
    ASSERT_TRUE(mesh.Init(origin, 8.0f, 256, {0.5f, 0.25f, 1.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(mesh.AddTile(0, 0, crafted, error));
    EXPECT_FALSE(mesh.HasTile(0, 0));
}

TEST(NavTile, ConvertedQuadIsFoundByDetour) {
    const std::vector<uint8_t> bytes = Bytes(kit::OneQuadTile(0, 0, 8, 0));
    plat::nav::TiledNavMesh mesh;
    plat::nav::TileBuildParams params{0.5f, 0.25f, 1.5f, 0.5f, 0.5f};
    const float origin[3] = {0, 0, 0};
    ASSERT_TRUE(mesh.Init(origin, 8.0f, 256, params));
    std::string error;
    ASSERT_TRUE(mesh.AddTile(0, 0, bytes, error)) << error;
    const float center[3] = {3, 0, 5}, extents[3] = {1, 1, 1};
    plat::nav::PolyRef ref = 0;
    float nearest[3];
    ASSERT_TRUE(mesh.FindNearestPoly(center, extents, ref, nearest));
    EXPECT_NEAR(nearest[0], 3.0f, 1e-4);
    EXPECT_NEAR(nearest[2], 5.0f, 1e-4);
    // Beside the polygon the nearest point lies on its outline (the file's triangles carry no
    // outline bits; Detour walks the ones the reader set).
    const float beside[3] = {9, 0, 4}, wide[3] = {2, 2, 2};
    ASSERT_TRUE(mesh.FindNearestPoly(beside, wide, ref, nearest));
    EXPECT_NEAR(nearest[0], 8.0f, 1e-4);
    EXPECT_NEAR(nearest[2], 4.0f, 1e-4);
    // The same cell twice is refused; the tile keeps its bytes for writing back.
    EXPECT_FALSE(mesh.AddTile(0, 0, bytes, error));
    int x = -1, z = -1;
    int found = 0;
    for (int slot = 0; slot < mesh.MaxTiles(); ++slot)
        if (const auto* kept = mesh.SlotTile(slot, x, z)) {
            ++found;
            EXPECT_EQ(*kept, bytes);
        }
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(mesh.RemoveTile(0, 0));
    EXPECT_FALSE(mesh.FindNearestPoly(center, extents, ref, nearest));
}

TEST(NavTile, InitRefusesMoreThan256PolygonsPerTile) {
    plat::nav::TiledNavMesh mesh;
    const float origin[3] = {0, 0, 0};
    EXPECT_FALSE(mesh.Init(origin, 8.0f, 257, {}));
    EXPECT_TRUE(mesh.Init(origin, 8.0f, 256, {0.5f, 0.25f, 1, 1, 1}));
}

// A tile width read from a file can be tiny: a search box then covers millions of tile cells, and
// the search must give up at once rather than visit them all.
TEST(NavTile, SearchBoxOverTooManyTileCellsFindsNothingAtOnce) {
    plat::nav::TiledNavMesh mesh;
    const float origin[3] = {0, 0, 0};
    const float bad[3] = {0, NAN, 0};
    EXPECT_FALSE(mesh.Init(bad, 8.0f, 256, {0.5f, 0.25f, 1, 1, 1}));
    ASSERT_TRUE(mesh.Init(origin, 1e-6f, 256, {0.5f, 0.25f, 1, 1, 1}));
    const float center[3] = {1, 0, 1}, extents[3] = {2, 2, 2};
    plat::nav::PolyRef ref = 7;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(mesh.FindNearestPoly(center, extents, ref, nullptr));
    EXPECT_EQ(ref, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    const float wild[3] = {1, 0, INFINITY};
    EXPECT_FALSE(mesh.FindNearestPoly(wild, extents, ref, nullptr));
}

}  // namespace
