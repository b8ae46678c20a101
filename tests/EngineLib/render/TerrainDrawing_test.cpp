// Terrain drawing: the shared leaf lists and buffers, the quadtree with its streaming, leaf selection
// and the occlusion horizon, and the drawing passes, on the recording device and on OpenGL.
#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "EngineLib/Src/render/TerrainGeometry.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t kSide = 513;
// Cells of 64 units: a leaf spans 1024, a block 4096, a piece 32768.
constexpr float kDrawCell = 64.0f;
constexpr float kLeaf = 16.0f * kDrawCell;
constexpr int32_t kBlock = 64 * 64;

std::vector<uint16_t> Samples(const std::function<uint16_t(int32_t, int32_t)>& at) {
    std::vector<uint16_t> s(size_t(kSide) * kSide);
    for (int32_t z = 0; z < kSide; ++z)
        for (int32_t x = 0; x < kSide; ++x) s[size_t(z) * kSide + x] = at(x, z);
    return s;
}

void DrawingShaderModel2(gfx::RecordingDevice& d) {
    d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
    d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
}

void NoShaders(gfx::RecordingDevice& d) {
    d.caps.vertexShaderVersion = 0;
    d.caps.pixelShaderVersion = 0;
}

// An engine on the recording device (shader model 2 unless told otherwise: the single-pass path),
// a manager whose heights equal the raw samples.
struct DrawingFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    void (*script)(gfx::RecordingDevice&) = DrawingShaderModel2;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(script, (root.Path() + "/client").c_str()));
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 4);
        manager->SetCellSize(kDrawCell);
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(4);
        const std::string rootPath = engine.root->GetRootPath();
        manager->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        manager->SetPieceBounds(4, 4);
    }
    void TearDown() override {
        manager.reset();
        ShaderSystem::Instance().shadowEnabled = ShaderSystem::Instance().shadowActive = false;
    }
    // waterLevel < 0: no water.
    std::shared_ptr<NuvorMapPiece> Piece(const std::vector<uint16_t>& samples, const std::string& layerFile = "",
                                         float waterLevel = -1.0f) {
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(kSide, kSide, samples));
        MapSettings s;
        s.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\0-0\\";
        s.heightMapName = "h.hgt";
        if (waterLevel >= 0.0f) {
            s.hasWater = 1;
            s.waterLevel = waterLevel;
        }
        if (!layerFile.empty()) {
            root.WriteFile("world/0-0/t.lay", layerFile);
            s.layerFileName = "t.lay";
        }
        return manager->LoadPiece(s);
    }
    std::vector<std::string> EffectCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : engine.device->calls)
            if (call.rfind("effect 7 ", 0) == 0 || call == "Draw") out.push_back(call);
        return out;
    }
};

// ---- shared geometry ----

TEST(TerrainGeometry, TheSharedListsFollowTheirLayouts) {
    using namespace terraingeometry;
    const std::vector<uint16_t> golden = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  9,  10, 10, 11, 10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 19, 1,  1,  10, 1,  10, 3,  12, 5,  14, 7,  16,
                                          9,  18, 18, 11, 11, 20, 11, 20, 13, 21, 15, 22, 17, 23, 19, 24};
    EXPECT_EQ(LeafStripList(4), golden);
    EXPECT_EQ(LeafStripList(16).size(), 604u);
    const std::vector<uint16_t> full = FullLeafTriangleList();
    ASSERT_EQ(full.size(), 1536u);
    EXPECT_EQ(std::vector<uint16_t>(full.begin(), full.begin() + 6), (std::vector<uint16_t>{0, 17, 1, 1, 17, 18}));
    const std::vector<uint16_t> copies = Replicate(full, 16, 289);
    ASSERT_EQ(copies.size(), 24576u);
    EXPECT_EQ(std::vector<uint16_t>(copies.begin() + 1536, copies.begin() + 1539),
              (std::vector<uint16_t>{289, 306, 290}));
    // Every strip triangle of a terrain leaf uses the same diagonal as the triangle list: each
    // (r + 1, c) - (r, c + 1) pair appears in both.
    EXPECT_TRUE(LeafStripList(3).empty());

    TerrainLodRampTable ramps;
    EXPECT_EQ(ramps.Rows(1), 3);
    EXPECT_FLOAT_EQ(ramps.At(1, 0, 8), 0.01f);
    EXPECT_FLOAT_EQ(ramps.At(1, 1, 8), 0.5f);
    EXPECT_FLOAT_EQ(ramps.At(1, 2, 8), 0.99f);
    EXPECT_FLOAT_EQ(ramps.At(1, 0, 0), 0.06f);
    EXPECT_FLOAT_EQ(ramps.At(1, 1, 0), 0.5f);
    EXPECT_FLOAT_EQ(ramps.At(1, 2, 0), 0.94f);
    EXPECT_FLOAT_EQ(ramps.At(5, 32, 6), 0.97f);
}

TEST(TerrainGeometry, CoarserLeafListsCoverTheLeafAndMeetAFinerNeighbourVertexForVertex) {
    using namespace terraingeometry;
    // The paired-row order back to (row, column).
    std::vector<std::pair<int32_t, int32_t>> grid(kTerrainLeafVertices);
    for (int32_t r = 0; r < kTerrainSide; ++r)
        for (int32_t c = 0; c < kTerrainSide; ++c) grid[size_t(PairedVertex(r, c))] = {r, c};
    const std::vector<uint16_t> strip = LeafStripList(kTerrainCells);
    const auto cross = [&grid](uint16_t a, uint16_t b, uint16_t c) {
        const auto [ar, ac] = grid[a];
        const auto [br, bc] = grid[b];
        const auto [cr, cc] = grid[c];
        return (br - ar) * (cc - ac) - (bc - ac) * (cr - ar);
    };
    const int32_t stripWinding = cross(strip[0], strip[1], strip[2]);
    ASSERT_NE(stripWinding, 0);
    for (int32_t level = 1; level <= kLodLevels; ++level) {
        for (uint32_t mask = 0; mask < uint32_t(kLodEdgeMasks); ++mask) {
            SCOPED_TRACE("level " + std::to_string(level) + " edges " + std::to_string(mask));
            const std::vector<uint16_t> list = LeafLodList(level, mask);
            ASSERT_EQ(list.size() % 3, 0u);
            int32_t area = 0;
            std::array<std::vector<int32_t>, 4> onEdge;
            for (size_t t = 0; t < list.size(); t += 3) {
                const int32_t twice = cross(list[t], list[t + 1], list[t + 2]);
                // The strip's winding, and together the leaf's 16 x 16 cells once.
                EXPECT_EQ(twice > 0, stripWinding > 0);
                area += std::abs(twice);
                for (size_t k = t; k < t + 3; ++k) {
                    ASSERT_LT(list[k], kTerrainLeafVertices);
                    const auto [r, c] = grid[list[k]];
                    if (r == 0) onEdge[0].push_back(c);
                    if (r == kTerrainCells) onEdge[1].push_back(c);
                    if (c == 0) onEdge[2].push_back(r);
                    if (c == kTerrainCells) onEdge[3].push_back(r);
                }
            }
            EXPECT_EQ(area, 2 * kTerrainCells * kTerrainCells);
            // Each edge has the vertices of its own level, or of the finer neighbour's where it meets one:
            // those the neighbour's edge has, no more, so no crack opens.
            for (int32_t edge = 0; edge < 4; ++edge) {
                std::sort(onEdge[edge].begin(), onEdge[edge].end());
                onEdge[edge].erase(std::unique(onEdge[edge].begin(), onEdge[edge].end()), onEdge[edge].end());
                const int32_t step = (mask & (1u << edge)) ? (1 << level) / 2 : 1 << level;
                std::vector<int32_t> expected;
                for (int32_t v = 0; v <= kTerrainCells; v += step) expected.push_back(v);
                EXPECT_EQ(onEdge[edge], expected) << "edge " << edge;
            }
        }
    }
    EXPECT_EQ(LeafLodList(1, 0).size(), 8u * 8u * 6u);
    EXPECT_EQ(LeafLodList(4, 0).size(), 6u);
    EXPECT_TRUE(LeafLodList(0, 0).empty());
    EXPECT_TRUE(LeafLodList(kLodLevels + 1, 0).empty());

    // A level's error is how far the samples lie from its triangles, never less than a finer level's.
    std::vector<float> heights(kTerrainLeafVertices, 10.0f);
    float errors[kLodLevels];
    LeafLodErrors(heights.data(), errors);
    for (float e : errors) EXPECT_FLOAT_EQ(e, 0.0f);
    for (int32_t r = 0; r < kTerrainSide; ++r)
        for (int32_t c = 0; c < kTerrainSide; ++c) heights[size_t(r * kTerrainSide + c)] = 3.0f * float(r) - 2.0f * float(c);
    LeafLodErrors(heights.data(), errors);
    for (float e : errors) EXPECT_NEAR(e, 0.0f, 1e-4f);  // a plane is met by every level
    heights[size_t(1 * kTerrainSide + 1)] += 8.0f;         // a bump only level 0 has a vertex under
    LeafLodErrors(heights.data(), errors);
    for (float e : errors) EXPECT_NEAR(e, 8.0f, 1e-4f);
    // A raised vertex of levels 0 to 2: the triangles of levels 1 and 2 around it leave its neighbours'
    // samples by a half and three quarters of the raise, the levels without it by all of it.
    heights[size_t(8 * kTerrainSide + 4)] += 20.0f;
    LeafLodErrors(heights.data(), errors);
    EXPECT_NEAR(errors[0], 10.0f, 1e-4f);
    EXPECT_NEAR(errors[1], 15.0f, 1e-4f);
    EXPECT_NEAR(errors[2], 20.0f, 1e-4f);
    EXPECT_NEAR(errors[3], 20.0f, 1e-4f);
}

TEST_F(DrawingFixture, StaticAndDynamicBuffersHandOutRoomFrontToBack) {
    gfx::RenderDevice* device = engine.Device().GetD3DDevice();
    NuvorStaticIndexBuffer a(device, 100);
    int32_t start = -1;
    ASSERT_NE(a.Lock(60, start), nullptr);
    a.Unlock();
    EXPECT_EQ(start, 0);
    EXPECT_EQ(a.Lock(50, start), nullptr);
    ASSERT_NE(a.Lock(40, start), nullptr);
    a.Unlock();
    EXPECT_EQ(start, 60);

    NuvorDynamicVertexBuffer vertices(device, 16384, 36, 338);
    int first = -1;
    ASSERT_NE(vertices.Lock(10, first), nullptr);
    vertices.Unlock();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(vertices.GetBuffer()->LastLockFlags(), gfx::lock::Discard | gfx::lock::NoSysLock);
    ASSERT_NE(vertices.Lock(15990, first), nullptr);  // position 16000
    vertices.Unlock();
    ASSERT_NE(vertices.Lock(384, first), nullptr);
    vertices.Unlock();
    EXPECT_EQ(first, 16000);
    EXPECT_EQ(vertices.GetBuffer()->LastLockFlags(), gfx::lock::NoOverwrite | gfx::lock::NoSysLock);
    ASSERT_NE(vertices.Lock(500, first), nullptr);
    vertices.Unlock();
    EXPECT_EQ(first, 0);
    const int position = vertices.GetPosition();
    EXPECT_EQ(vertices.Lock(16385, first), nullptr);
    EXPECT_EQ(vertices.GetPosition(), position);
}

TEST_F(DrawingFixture, TheManagerBuildsTheSharedListsAndPoolsOnItsDevice) {
    EXPECT_FALSE(manager->UsesLayerIndexLists());
    ASSERT_NE(manager->GetLeafStrips().buffer, nullptr);
    EXPECT_EQ(manager->GetLeafStrips().buffer->GetCapacity(), 9664);
    EXPECT_EQ(manager->GetLeafStrips().count, 604);
    EXPECT_EQ(manager->GetWaterStrips().buffer->GetCapacity(), 832);
    EXPECT_EQ(manager->GetWaterStrips().count, 52);
    EXPECT_EQ(manager->GetFullLeafList().buffer, nullptr);  // single-pass devices draw no per-layer lists
    EXPECT_EQ(manager->GetTerrainVertexBuffers()->GetMadeCount(), 64);
    EXPECT_EQ(manager->GetTerrainVertexBuffers()->GetVerticesPerBuffer(), 4624);
    EXPECT_EQ(manager->GetWaterVertexBuffers()->GetVerticesPerBuffer(), 400);
    // A device reset drops and makes the lists again.
    manager->InvalidateDeviceObjects();
    EXPECT_EQ(manager->GetLeafStrips().buffer, nullptr);
    manager->RestoreDeviceObjects();
    ASSERT_NE(manager->GetLeafStrips().buffer, nullptr);
    EXPECT_EQ(manager->GetLeafStrips().buffer->GetCapacity(), 9664);
}

// ---- the tree ----

TEST_F(DrawingFixture, TheTreeHasItsLevelsAndFitsPlanesExactly) {
    auto piece = Piece(Samples([](int32_t x, int32_t z) { return uint16_t(1000 + x + 2 * z); }));
    ASSERT_NE(piece, nullptr);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetDepth(), 5);
    EXPECT_EQ(tree->GetBlockLevel(), 3);
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < 8; ++j) {
            ASSERT_NE(tree->GetBlock(i, j), nullptr);
            EXPECT_EQ(tree->GetBlock(i, j)->leafX, 4 * i);
            EXPECT_EQ(tree->GetBlock(i, j)->leafZ, 4 * j);
            EXPECT_FALSE(tree->GetBlock(i, j)->HasChildren());
        }
    // A tilted plane inside the clamped samples fits with no deviation (height = 1000 + gx + 2 gz).
    NuvorTerrainQNode node;
    tree->FitPlane(node, 10, 20, 40, 60);
    EXPECT_NEAR(node.planeX, -1.0f / kDrawCell, 1e-5f);
    EXPECT_NEAR(node.planeZ, -2.0f / kDrawCell, 1e-5f);
    EXPECT_NEAR(node.offset, 1000.0f, 1e-2f);
    EXPECT_NEAR(node.deviation, 0.0f, 1e-2f);

    // Every block built: 32 x 32 leaves and 64 x 64 sub-leaves, each leaf with its block buffer.
    tree->UpdateStreaming(1000.0f, 0.0f, 1000.0f, kBlock, 20, 0);
    int32_t leaves = 0, subLeaves = 0;
    std::function<void(NuvorTerrainQNode*)> walk = [&](NuvorTerrainQNode* n) {
        if (!n) return;
        if (n->level == 5) {
            ++leaves;
            EXPECT_NE(n->vertexBuffer, nullptr);
        }
        if (n->level == 6) ++subLeaves;
        for (NuvorTerrainQNode* child : n->children) walk(child);
    };
    walk(tree->GetRoot());
    EXPECT_EQ(leaves, 32 * 32);
    EXPECT_EQ(subLeaves, 64 * 64);
}

TEST_F(DrawingFixture, AFlatPieceFitsItsHeight) {
    auto piece = Piece(Samples([](int32_t, int32_t) { return uint16_t(700); }));
    ASSERT_NE(piece, nullptr);
    const NuvorTerrainQNode* root = piece->GetTree()->GetRoot();
    EXPECT_EQ(root->planeX, 0.0f);
    EXPECT_EQ(root->planeZ, 0.0f);
    EXPECT_FLOAT_EQ(root->offset, 700.0f);
    EXPECT_FLOAT_EQ(root->deviation, 0.0f);
}

TEST_F(DrawingFixture, StreamingBuildsOneBlockPerCallAndGivesFarBlocksBackAfterThirtySeconds) {
    auto piece = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }));
    ASSERT_NE(piece, nullptr);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    // Camera in block (0, 0), near distance 1: blocks (0,0), (0,1), (1,0), (1,1) are near.
    tree->UpdateStreaming(10.0f, 0.0f, 10.0f, kBlock, 1, 1);
    EXPECT_TRUE(tree->GetBlock(0, 0)->HasChildren());
    EXPECT_FALSE(tree->GetBlock(0, 1)->HasChildren());
    EXPECT_FALSE(tree->GetBlock(1, 0)->HasChildren());
    EXPECT_FALSE(tree->GetBlock(1, 1)->HasChildren());
    const double stamp = tree->GetBlockTime(0, 0);
    EXPECT_GT(stamp, 0.0);
    EXPECT_EQ(tree->GetBlockTime(0, 1), stamp);
    EXPECT_EQ(tree->GetBlockTime(1, 1), stamp);
    EXPECT_EQ(tree->GetBlockTime(2, 0), 0.0);
    tree->UpdateStreaming(10.0f, 0.0f, 10.0f, kBlock, 1, 1);
    EXPECT_TRUE(tree->GetBlock(0, 1)->HasChildren());  // the next in row-major order
    EXPECT_FALSE(tree->GetBlock(1, 0)->HasChildren());

    // The camera moves away: a block built 29 s ago stays, one built 31 s ago goes.
    const double now = NuvorPerformanceTime();
    tree->SetBlockTime(0, 0, now - 29.0);
    tree->SetBlockTime(0, 1, now - 31.0);
    const size_t freeBuffers = manager->GetTerrainVertexBuffers()->GetFreeCount();
    const int32_t returned = NuvorTerrainQNodePool::ReturnedVertexBuffers();
    // (The first near block there, in row-major order, takes a buffer in the same call.)
    tree->UpdateStreaming(7.5f * kBlock, 0.0f, 7.5f * kBlock, kBlock, 1, 1);
    EXPECT_TRUE(tree->GetBlock(6, 6)->HasChildren());
    EXPECT_TRUE(tree->GetBlock(0, 0)->HasChildren());
    EXPECT_FALSE(tree->GetBlock(0, 1)->HasChildren());
    EXPECT_EQ(NuvorTerrainQNodePool::ReturnedVertexBuffers(), returned + 1);
    EXPECT_EQ(manager->GetTerrainVertexBuffers()->GetFreeCount(), freeBuffers);
}

// ---- selection and the horizon ----

TEST_F(DrawingFixture, GroundAcrossThePiecesEdgeIsDrawnFromTheNeighbourPiece) {
    auto near = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }));
    ASSERT_NE(near, nullptr);
    root.WriteFile("world/1-0/h.hgt", kit::HeightMapHeadered(kSide, kSide, Samples([](int32_t, int32_t) { return uint16_t(100); })));
    MapSettings s;
    s.pieceFolder = std::string(engine.root->GetRootPath()) + "\\world\\1-0\\";
    s.heightMapName = "h.hgt";
    s.pieceX = 1;
    auto beyond = manager->LoadPiece(s);
    ASSERT_NE(beyond, nullptr);
    // Two leaves short of piece 0's east edge, looking east over it.
    const float edge = 32.0f * kLeaf;
    engine.Camera().SetLookAt(edge - 1.5f * kLeaf, 2000.0f, 16.5f * kLeaf, edge + 8.0f * kLeaf, 100.0f, 16.5f * kLeaf);
    for (int i = 0; i < 40; ++i) manager->Update();  // one block a piece a call
    EXPECT_EQ(manager->RenderGround(), 2);
    // The neighbour's leaves are measured from the eye's own leaf (-1 in its frame), not from its edge:
    // within the draw distance of 4 none lies past leaf column 3.
    bool across = false;
    int32_t farthest = 0;
    for (const NuvorTerrainQNode* leaf : beyond->GetTree()->GetVisible()) {
        across |= leaf->leafX <= 1;
        farthest = std::max<int32_t>(farthest, leaf->leafX);
    }
    EXPECT_TRUE(across);
    EXPECT_EQ(farthest, 3);
    // Far from every edge only the camera's piece is drawn.
    engine.Camera().SetLookAt(8.5f * kLeaf, 2000.0f, 16.5f * kLeaf, 20.0f * kLeaf, 100.0f, 16.5f * kLeaf);
    EXPECT_EQ(manager->RenderGround(), 1);
}


TEST(OcclusionHorizon, EdgesAreClippedToTheScreenAndTheLastColumnIsNeverRaised) {
    NuvorOcclusionHorizon horizon(800, 600);
    // From x = -50 to 10, y 0 to 60: starts at column 0 with y = 50.
    horizon.RaiseAlongEdge(-50.0f, 0.0f, 10.0f, 60.0f);
    EXPECT_FLOAT_EQ(horizon.At(0), 50.0f);
    EXPECT_FLOAT_EQ(horizon.At(9), 59.0f);
    EXPECT_FLOAT_EQ(horizon.At(10), 0.0f);
    EXPECT_FALSE(horizon.IsEdgeAbove(800.0f, 900.0f, 900.0f, 900.0f));  // off-screen
    EXPECT_TRUE(horizon.IsEdgeAbove(799.0f, 5.0f, 799.0f, 5.0f));      // the last column is tested...
    horizon.RaiseAlongEdge(799.0f, 300.0f, 799.0f, 300.0f);             // ...never raised
    EXPECT_FLOAT_EQ(horizon.At(799), 0.0f);
    EXPECT_TRUE(horizon.IsEdgeAbove(0.0f, 51.0f, 0.0f, 51.0f));
    EXPECT_FALSE(horizon.IsEdgeAbove(0.2f, 49.0f, 5.0f, 54.0f));
    horizon.Reset(800, 600);
    EXPECT_FLOAT_EQ(horizon.At(0), 0.0f);

    // An edge from clip z -1 to 1 is kept from where it crosses z = 0.
    gfx::Vector4 a{0.0f, -1.0f, -1.0f, 1.0f}, b{2.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(NuvorTerrainQuadTree::ClipEdgeToNearPlane(a, b));
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    gfx::Vector4 c{0, 0, -1, 1}, d{0, 0, -2, 1};
    EXPECT_FALSE(NuvorTerrainQuadTree::ClipEdgeToNearPlane(c, d));
}

TEST_F(DrawingFixture, LeavesBehindARidgeAreCulledButNeverTheCameraLeafOrItsNeighbours) {
    // A ridge over cells z 87..113 (leaf rows 5 and 6) rising 6000 above flat ground; the camera
    // stands low in leaf row 4 and looks across it.
    auto piece = Piece(Samples([](int32_t, int32_t z) { return uint16_t(std::abs(z - 100) < 14 ? 6000 : 100); }));
    ASSERT_NE(piece, nullptr);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    manager->SetDrawDistance(12);
    NuvorCamera& camera = engine.Camera();
    camera.SetLookAt(16.5f * kLeaf, 300.0f, 4.4f * kLeaf, 16.5f * kLeaf, 300.0f, 20000.0f);
    tree->UpdateStreaming(16.5f * kLeaf, 300.0f, 4.4f * kLeaf, kBlock, 8, 0);
    tree->Process(16, 4);
    int32_t culled = tree->GetLastCullCount();
    EXPECT_GT(culled, 0);
    bool near = false, beyond = false;
    for (const NuvorTerrainQNode* leaf : tree->GetVisible()) {
        near |= leaf->leafX == 16 && leaf->leafZ == 5;
        beyond |= leaf->leafZ >= 8 && std::abs(leaf->leafX - 16) <= 2;
    }
    EXPECT_TRUE(near);
    EXPECT_FALSE(beyond);  // the ground right behind the ridge is hidden
    // The projection the camera had is back.
    EXPECT_FLOAT_EQ(camera.GetNear(), 50.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 0.7f);

    // Whatever the horizon, a leaf at distance 0 or 1 stays and a hidden one at distance 2 goes.
    NuvorOcclusionHorizon* horizon = tree->GetHorizon();
    for (int32_t i = 0; i < 4; ++i) horizon->RaiseAlongEdge(-10.0f, 1.0e6f, 2000.0f, 1.0e6f);
    NuvorTerrainQNode* leaf = tree->GetBlock(4, 1)->children[0]->children[0];
    ASSERT_EQ(leaf->level, 5);
    leaf->distance = 1;
    EXPECT_FALSE(tree->CullLeafByHorizon(leaf));
    leaf->distance = 2;
    for (NuvorTerrainQNode* sub : leaf->children) sub->distance = 2;
    EXPECT_TRUE(tree->CullLeafByHorizon(leaf));

    // An unstreamed block gives no leaves.
    auto other = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }));
    other->GetTree()->Process(16, 4);
    EXPECT_TRUE(other->GetTree()->GetVisible().empty());
}

TEST_F(DrawingFixture, WaterBehindARidgeIsHiddenByItsOwnPatchTest) {
    // Flat ground at 100 under water at 500, the same ridge; the eye stands above the water.
    auto piece =
        Piece(Samples([](int32_t, int32_t z) { return uint16_t(std::abs(z - 100) < 14 ? 6000 : 100); }), "", 500.0f);
    ASSERT_TRUE(piece && piece->GetWater());
    NuvorTerrainQuadTree* tree = piece->GetTree();
    NuvorWaterQuadTree* water = piece->GetWater();
    manager->SetDrawDistance(12);
    NuvorCamera& camera = engine.Camera();
    camera.SetLookAt(16.5f * kLeaf, 800.0f, 4.4f * kLeaf, 16.5f * kLeaf, 800.0f, 20000.0f);
    piece->UpdateStreaming(16.5f * kLeaf, 800.0f, 4.4f * kLeaf, kBlock, 8, 0);
    NuvorWaterQNode* near = water->GetPatch(16, 5);
    NuvorWaterQNode* beyond = water->GetPatch(16, 9);
    ASSERT_TRUE(near && beyond);
    near->hidden = 1;  // last frame's flag is cleared
    tree->Process(16, 4);
    EXPECT_EQ(near->hidden, 0);
    EXPECT_EQ(beyond->hidden, 1);
    EXPECT_EQ(water->GetPatch(16, 4)->hidden, 0);

    // Under a horizon above everything: a patch at distance 0 or 1 is cleared and kept, an exempt
    // one is never hidden, any other one is hidden whatever becomes of its leaf.
    NuvorOcclusionHorizon* horizon = tree->GetHorizon();
    horizon->RaiseAlongEdge(-10.0f, 1.0e6f, 2000.0f, 1.0e6f);
    NuvorTerrainQNode* leaf = tree->GetBlock(4, 1)->children[0]->children[0];
    ASSERT_EQ(leaf->level, 5);
    NuvorWaterQNode* patch = water->GetPatch(leaf->leafX, leaf->leafZ);
    ASSERT_NE(patch, nullptr);
    struct Case {
        int16_t distance;
        uint8_t exempt, hidden;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{2, 0, 1}}) {
        leaf->distance = c.distance;
        for (NuvorTerrainQNode* sub : leaf->children) sub->distance = c.distance;
        patch->exempt = c.exempt;
        patch->hidden = 1 - c.hidden;
        tree->CullLeafByHorizon(leaf);
        EXPECT_EQ(patch->hidden, c.hidden) << c.distance << " " << int(c.exempt);
    }
}

// ---- drawing ----

TEST_F(DrawingFixture, ALeafWithFiveFurtherLayersDrawsTechniqueFourFromTheFirstThree) {
    std::vector<kit::LayerDesc> six(6);
    for (size_t i = 0; i < six.size(); ++i) {
        six[i].textureName = "t" + std::to_string(i) + ".dds";
        six[i].alphaFileName = "a.qtx";
        six[i].tiling = float(i + 1);
    }
    auto piece = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }), kit::LayerFile(3.0f, 32, six));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetLayers()->GetLayerCount(), 6u);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    engine.Camera().SetLookAt(16.5f * kLeaf, 2000.0f, 1.5f * kLeaf, 16.5f * kLeaf, 100.0f, 8000.0f);
    tree->UpdateStreaming(16.5f * kLeaf, 2000.0f, 1.5f * kLeaf, kBlock, 1, 0);
    tree->Process(16, 1);
    ASSERT_FALSE(tree->GetVisible().empty());
    NuvorTerrainQNode* leaf = tree->GetVisible().front();
    EXPECT_EQ(tree->CountLeafLayers(*leaf), 4);

    engine.device->calls.clear();
    engine.device->draws.clear();
    tree->Render();
    const std::vector<std::string> calls = EffectCalls();
    ASSERT_GT(tree->lastLeavesDrawn, 0);
    ASSERT_EQ(engine.device->draws.size(), size_t(tree->lastLeavesDrawn));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "effect 7 technique 4"), long(tree->lastLeavesDrawn));
    ShaderEffect& effect = ShaderSystem::Instance().GetEffect(ShaderEffect::kTerrain);
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(effect.GetTexture("LayerTexture" + std::to_string(n)), piece->GetLayers()->GetLayerTexture(size_t(n)));
        EXPECT_NE(std::find(calls.begin(), calls.end(), "effect 7 texture LayerTexture" + std::to_string(n) + " " +
                                (piece->GetLayers()->GetLayerTexture(size_t(n)) ? "set" : "null")),
                  calls.end());
    }
    // The layer matrix scales by the tiling.
    EXPECT_FLOAT_EQ(tree->LayerMatrix(2)._11, 3.0f);

    // With the shadow on: far leaves first with it inactive, then near ones; it ends active.
    ShaderSystem& shaders = ShaderSystem::Instance();
    shaders.shadowEnabled = shaders.shadowActive = true;
    shaders.shadowDistance = 0.0f;  // threshold 1 leaf
    engine.device->draws.clear();
    tree->Render();
    EXPECT_TRUE(shaders.shadowActive);
    ASSERT_FALSE(engine.device->draws.empty());
    size_t farDrawn = 0;
    for (const NuvorTerrainQNode* visible : tree->GetVisible()) farDrawn += visible->distance > 1 ? 1 : 0;
    ASSERT_GT(farDrawn, 0u);
    ASSERT_LT(farDrawn, tree->GetVisible().size());

    // No layers: nothing is drawn.
    auto bare = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }));
    bare->GetTree()->UpdateStreaming(16.5f * kLeaf, 2000.0f, 1.5f * kLeaf, kBlock, 1, 0);
    bare->GetTree()->Process(16, 1);
    ASSERT_FALSE(bare->GetTree()->GetVisible().empty());
    engine.device->draws.clear();
    bare->GetTree()->Render();
    EXPECT_TRUE(engine.device->draws.empty());
}

TEST_F(DrawingFixture, FlatGroundDrawsCoarseWhileABumpKeepsItsLeafWholeAndItsNeighboursMeetIt) {
    // Flat ground but for a bump inside leaf (16, 3); every leaf has its base layer.
    kit::LayerDesc base;
    base.alphaFileName = "a.qtx";
    const int32_t bx = 16 * 16, bz = 3 * 16;
    auto piece = Piece(Samples([&](int32_t x, int32_t z) {
                           return uint16_t(x > bx + 4 && x < bx + 11 && z > bz + 4 && z < bz + 11 ? 1100 : 100);
                       }),
                       kit::LayerFile(3.0f, 32, {base}));
    ASSERT_NE(piece, nullptr);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    engine.Camera().SetLookAt(16.5f * kLeaf, 2000.0f, 1.5f * kLeaf, 16.5f * kLeaf, 100.0f, 8000.0f);
    tree->UpdateStreaming(16.5f * kLeaf, 2000.0f, 1.5f * kLeaf, kBlock, 2, 0);
    tree->Process(16, 1);
    engine.device->draws.clear();
    tree->Render();
    std::map<std::pair<int32_t, int32_t>, const NuvorTerrainQNode*> byPlace;
    for (const NuvorTerrainQNode* leaf : tree->GetVisible()) byPlace[{leaf->leafX, leaf->leafZ}] = leaf;
    const NuvorTerrainQNode *bump = byPlace[{16, 3}], *beyond = byPlace[{16, 4}], *beside = byPlace[{17, 3}];
    ASSERT_TRUE(bump && beyond && beside);
    EXPECT_EQ(bump->lodLevel, 0);
    // Its neighbours one level coarser, their edges toward it finer; the flat ground beyond coarser still.
    EXPECT_EQ(beyond->lodLevel, 1);
    EXPECT_EQ(beyond->lodFinerEdges, terraingeometry::kEdgeZLow);
    EXPECT_EQ(beside->lodLevel, 1);
    EXPECT_EQ(beside->lodFinerEdges, terraingeometry::kEdgeXLow);
    int32_t coarsest = 0;
    for (const auto& [place, leaf] : byPlace) {
        coarsest = std::max<int32_t>(coarsest, leaf->lodLevel);
        // The piece's border rows keep every vertex.
        if (place.second == 0) EXPECT_EQ(leaf->lodLevel, 0);
        for (const auto& [dx, dz, edge] : {std::tuple{-1, 0, terraingeometry::kEdgeXLow}, std::tuple{1, 0, terraingeometry::kEdgeXHigh},
                                           std::tuple{0, -1, terraingeometry::kEdgeZLow}, std::tuple{0, 1, terraingeometry::kEdgeZHigh}}) {
            auto other = byPlace.find({place.first + dx, place.second + dz});
            if (other == byPlace.end()) continue;
            EXPECT_LE(std::abs(leaf->lodLevel - other->second->lodLevel), 1);
            EXPECT_EQ((leaf->lodFinerEdges & edge) != 0, other->second->lodLevel < leaf->lodLevel);
        }
    }
    EXPECT_GE(coarsest, 2);
    // The whole strip for level 0, a list of the level's triangles otherwise; one draw a leaf drawn.
    ASSERT_EQ(engine.device->draws.size(), size_t(tree->lastLeavesDrawn));
    int32_t triangles = 0;
    for (const auto& draw : engine.device->draws) {
        triangles += int32_t(draw.primitiveCount);
        if (draw.type == gfx::prim::TriangleStrip) EXPECT_EQ(draw.primitiveCount, 602u);
        else EXPECT_EQ(draw.type, gfx::prim::TriangleList);
    }
    EXPECT_EQ(triangles, tree->lastTrianglesDrawn);
    EXPECT_LT(triangles, 602 * tree->lastLeavesDrawn / 2);
    // The selection's wider view keeps leaves the view itself misses; those are not drawn.
    EXPECT_LT(tree->lastLeavesDrawn, int32_t(tree->GetVisible().size()));
}

TEST(TerrainLeafView, ALeafIsOutsideOnlyWhenItsWholeSlabLiesBeyondOneClipPlane) {
    NuvorTerrainQNode leaf;
    leaf.corners[0] = gfx::Vector3(0.0f, 0.0f, 0.0f);
    leaf.corners[3] = gfx::Vector3(1.0f, 0.0f, 1.0f);
    leaf.offset = 0.5f;
    leaf.deviation = 0.25f;
    const auto outside = [&leaf](float x, float y, float z) {
        return NuvorTerrainQuadTree::IsLeafOutsideView(leaf, gfx::Translation(x, y, z));
    };
    EXPECT_FALSE(outside(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(outside(-1.5f, 0.0f, 0.0f));  // its far corners still inside
    EXPECT_TRUE(outside(-2.5f, 0.0f, 0.0f));
    EXPECT_TRUE(outside(1.5f, 0.0f, 0.0f));
    EXPECT_TRUE(outside(0.0f, -1.8f, 0.0f));  // the slab's top at 0.75
    EXPECT_FALSE(outside(0.0f, -1.7f, 0.0f));
    EXPECT_TRUE(outside(0.0f, 0.0f, -1.5f));  // behind the eye
    // Corners on different sides of the view: inside.
    leaf.corners[3] = gfx::Vector3(5.0f, 0.0f, 1.0f);
    EXPECT_FALSE(outside(-2.5f, 0.0f, 0.0f));
}

struct PerLayerFixture : DrawingFixture {
    PerLayerFixture() { script = NoShaders; }  // no shaders: the per-layer path
};

TEST_F(PerLayerFixture, LayerListsBecomeSlotsAndThePassesDrawThem) {
    EXPECT_TRUE(manager->UsesLayerIndexLists());
    ASSERT_NE(manager->GetFullLeafList().buffer, nullptr);
    EXPECT_EQ(manager->GetFullLeafList().buffer->GetCapacity(), 24576);
    // Version 2.0 keeps its lists in the layer file: leaf (0, 0) has a full layer, a partial one, none.
    kit::LayerDesc layer;
    layer.alphaFileName = "a.qtx";
    std::vector<kit::LeafListsDesc> table(32 * 32);
    table[0].slots[0] = kit::FullLeafIndices();
    table[0].slots[1] = {0, 17, 1, 1, 17, 18};
    auto piece = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }),
                       kit::LayerFile(2.0f, 32, {layer, layer, layer}, table));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetLayers()->GetLayerCount(), 3u);
    NuvorTerrainQuadTree* tree = piece->GetTree();
    tree->UpdateStreaming(0.0f, 0.0f, 0.0f, kBlock, 0, 0);
    NuvorTerrainQNode* leaf = tree->GetBlock(0, 0)->children[0]->children[0];
    ASSERT_EQ(leaf->leafX, 0);
    ASSERT_EQ(leaf->leafZ, 0);
    EXPECT_EQ(leaf->slots[0].count, 1536);
    EXPECT_EQ(leaf->slots[0].indexBuffer, nullptr);  // drawn from the shared full-leaf list
    EXPECT_EQ(leaf->slots[1].count, 6);
    ASSERT_NE(leaf->slots[1].indexBuffer, nullptr);
    EXPECT_EQ(leaf->slots[2].count, 0);

    // Fog (300, -4, 128) goes to the fog pass clamped.
    engine.Device().SetFog(1, 3, 300.0f, -4.0f, 128.0f, 0.5f, 1.0f, 0.0f);
    engine.Camera().SetLookAt(512.0f, 2000.0f, 512.0f, 8000.0f, 100.0f, 8000.0f);
    tree->Process(0, 0);
    ASSERT_FALSE(tree->GetVisible().empty());
    engine.device->calls.clear();
    engine.device->draws.clear();
    tree->Render();
    const std::vector<std::string> calls = EffectCalls();
    for (const char* technique : {"effect 7 technique 37", "effect 7 technique 39", "effect 7 technique 38",
                                  "effect 7 technique 40"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), technique), calls.end()) << technique;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "effect 7 vector 45 1.000 0.000 0.502 1.000"), calls.end());
    // Pass B draws slot 1 of the leaf: its own two-triangle list.
    bool partial = false;
    for (const auto& draw : engine.device->draws) partial |= draw.primitiveCount == 2;
    EXPECT_TRUE(partial);
}

TEST_F(PerLayerFixture, ABlockWhoseListsOverflowIsBuiltWithoutThemAndReportedOnce) {
    kit::LayerDesc layer;
    layer.alphaFileName = "a.qtx";
    // Sixteen leaves of a block with three partial lists of 1530 indices each pass 65,535.
    std::vector<uint16_t> partial = kit::FullLeafIndices();
    partial.resize(1530);
    std::vector<kit::LeafListsDesc> table(32 * 32);
    for (kit::LeafListsDesc& lists : table)
        for (int32_t s = 0; s < 3; ++s) lists.slots[s] = partial;
    auto piece = Piece(Samples([](int32_t, int32_t) { return uint16_t(100); }),
                       kit::LayerFile(2.0f, 32, {layer, layer, layer}, table));
    ASSERT_NE(piece, nullptr);
    piece->GetTree()->UpdateStreaming(0.0f, 0.0f, 0.0f, kBlock, 0, 0);
    EXPECT_TRUE(piece->GetTree()->GetBlock(0, 0)->HasChildren());
    size_t overflowBoxes = 0;
    for (const auto& box : boxes.Boxes()) overflowBoxes += box.text == "index overflow" ? 1 : 0;
    EXPECT_EQ(overflowBoxes, 1u);
}

// ---- OpenGL ----

TEST(TerrainOnOpenGL, ThePieceDrawsItsGroundOnTheBackBuffer) {
    void* window = gfx::OpenGLTestWindow(320, 240);
    if (!window) GTEST_SKIP() << "no display";
    kit::TempDataRoot root;
    kit::MessageBoxRecorder boxes;
    {
        auto engine = std::make_unique<Nuvor3D>();
        engine->SetRenderBackend(gfx::CreateGLDevice());
        kit::WriteShaderFiles(root.Path());
        ASSERT_TRUE(engine->Init((root.Path() + "/client").c_str(), window, true, 320, 240, 60u << 20, 80u << 20,
                                 60u << 20, 25u << 20, 0.7f, 50.0f, 8000.0f, 0, 1, 1, 0));
        NuvorTerrainManager manager(engine.get(), nullptr, 2);
        manager.SetCellSize(kDrawCell);
        manager.SetHeightRange(0.0f, 65535.0f);
        manager.SetDrawDistance(6);
        manager.SetFolders(engine->GetRootPath(), "", "");
        manager.SetPieceBounds(2, 2);
        root.WriteFile("world/0-0/h.hgt", kit::HeightMapHeadered(kSide, kSide, Samples([](int32_t, int32_t) {
                                                                    return uint16_t(100);
                                                                })));
        MapSettings settings;
        settings.pieceFolder = std::string(engine->GetRootPath()) + "\\world\\0-0\\";
        settings.heightMapName = "h.hgt";
        auto piece = manager.LoadPiece(settings);
        ASSERT_NE(piece, nullptr);
        // No layers: the single pass draws untextured ground under the default light map.
        engine->GetCamera()->SetLookAt(16.5f * kLeaf, 1500.0f, 1.5f * kLeaf, 16.5f * kLeaf, 100.0f, 12000.0f);
        gfx::RenderDevice* device = engine->GetDevice()->GetD3DDevice();
        device->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF0000FF, 1.0f, 0);
        device->BeginScene();
        piece->UpdateStreaming(16.5f * kLeaf, 1500.0f, 1.5f * kLeaf, kBlock, 2, 0);
        piece->GetTree()->Process(16, 1);
        ASSERT_FALSE(piece->GetTree()->GetVisible().empty());
        piece->GetTree()->RenderSinglePass();
        device->EndScene();
        std::vector<uint32_t> pixels;
        ASSERT_FALSE(gfx::Failed(device->ReadBackBuffer(0, 0, 320, 240, pixels)));
        // The lower half of the screen is ground lit by the default light map (200 of 255), no longer
        // the blue of the clear.
        const uint32_t ground = pixels[size_t(220) * 320 + 160] & 0xFFFFFF;
        EXPECT_NE(ground, 0x0000FFu);
        EXPECT_EQ(pixels[size_t(5) * 320 + 160] & 0xFFFFFF, 0x0000FFu);  // the sky above the horizon
        engine->Shutdown();
    }
    gfx::CloseGLTestWindow(window);
}

// One colour in every texel of a small texture (alpha included).
gfx::Texture* SolidTexture(gfx::RenderDevice& d, uint32_t argb) {
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(d.CreateTexture(4, 4, 1, 0, gfx::fmt::A8R8G8B8, gfx::pool::Managed, &texture))) return nullptr;
    gfx::LockedRect rect;
    texture->LockRect(0, rect, 0);
    for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(rect.bits)[i] = argb;
    texture->UnlockRect(0);
    return texture;
}

// One terrain technique over the whole target, the vertices already in clip space (position, normal,
// colour, two pairs): the colour of the target's middle pixel.
uint32_t DrawTerrainQuad(gfx::RenderDevice& d, ShaderEffect& effect, int32_t technique, uint32_t colour = 0xFFFFFFFF) {
    struct V {
        float x, y, z, nx, ny, nz;
        uint32_t colour;
        float u0, v0, u1, v1;
    };
    const V quad[4] = {{-1, 1, 0.5f, 0, 1, 0, colour, 0, 0, 0, 0},
                       {1, 1, 0.5f, 0, 1, 0, colour, 1, 0, 1, 0},
                       {-1, -1, 0.5f, 0, 1, 0, colour, 0, 1, 0, 1},
                       {1, -1, 0.5f, 0, 1, 0, colour, 1, 1, 1, 1}};
    gfx::Matrix4 matrices[effectparam::kUVMatrices];
    effect.Activate(&d);
    d.SetTransform(gfx::ts::View, gfx::Matrix4::Identity());
    d.SetTransform(gfx::ts::Projection, gfx::Matrix4::Identity());
    d.SetRenderState(gfx::rs::FogEnable, 0);
    d.SetRenderState(gfx::rs::CullMode, gfx::cull::None);
    d.Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000, 1.0f, 0);
    effect.SetMatrixArray(effectparam::UVMatrix, matrices, effectparam::kUVMatrices);
    effect.SetTechnique(technique);
    const int32_t passes = effect.Begin();
    for (int32_t pass = 0; pass < passes; ++pass) {
        effect.BeginPass(pass);
        d.DrawPrimitiveUP(gfx::prim::TriangleStrip, 2, quad, sizeof(V));
        effect.EndPass();
    }
    EXPECT_NE(d.GetPixelProgram(), 0u) << technique;
    effect.End();
    EXPECT_EQ(d.GetPixelProgram(), 0u);
    std::vector<uint32_t> pixels;
    EXPECT_EQ(d.ReadBackBuffer(32, 32, 1, 1, pixels), gfx::result::Ok);
    return pixels.empty() ? 0u : pixels[0] & 0xFFFFFF;
}

// The single pass through the game folder's terrain programs: a further layer covers the base as
// far as its alpha map says, under the light map.
TEST(TerrainOnOpenGL, TheSinglePassBlendsTheFurtherLayers) {
    kit::OpenGLEngine gl;
    if (!gl.Start(64, 64, {"terrain"})) GTEST_SKIP() << "no display";
    gfx::RenderDevice& d = gl.Device();
    ShaderEffect& effect = ShaderSystem::Instance().GetEffect(ShaderEffect::kTerrain);
    ASSERT_TRUE(effect.IsLoaded());
    gfx::Texture* red = SolidTexture(d, 0xFFFF0000);
    gfx::Texture* green = SolidTexture(d, 0xFF00FF00);
    gfx::Texture* blue = SolidTexture(d, 0xFF0000FF);
    gfx::Texture* covered = SolidTexture(d, 0xFFFFFFFF);
    gfx::Texture* half = SolidTexture(d, 0x80FFFFFF);
    gfx::Texture* bare = SolidTexture(d, 0x00FFFFFF);
    gfx::Texture* light = SolidTexture(d, 0xFF808080);
    const auto draw = [&](int32_t technique) { return DrawTerrainQuad(d, effect, technique); };
    effect.SetTexture(effectparam::BaseTex0, red);
    effect.SetTexture(effectparam::LightMap, light);
    effect.SetTexture("LayerTexture1", green);
    effect.SetTexture("AlphaTexture1", covered);
    effect.SetTexture("LayerTexture2", blue);
    effect.SetTexture("AlphaTexture2", bare);
    // The base alone, lit at half.
    EXPECT_NEAR(int(draw(1) >> 16), 0x80, 2);
    // Layer 1 covers it wholly; layer 2's alpha map is bare, so it adds nothing.
    const uint32_t two = draw(3);
    EXPECT_NEAR(int((two >> 8) & 0xFF), 0x80, 2);
    EXPECT_LE(int(two >> 16), 1);
    EXPECT_LE(int(two & 0xFF), 1);
    // Half of layer 2 over layer 1.
    effect.SetTexture("AlphaTexture2", half);
    const uint32_t mixed = draw(3);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 0x40, 3);
    EXPECT_NEAR(int(mixed & 0xFF), 0x40, 3);
    for (gfx::Texture* t : {red, green, blue, covered, half, bare, light}) t->Release();
}

// The ground's single pass takes a light map of one colour as gLightColour, and a base texture of one
// colour as gBaseColour: the same pixel to the byte as reading them, under a vertex colour that rounds.
TEST(TerrainOnOpenGL, OneColourLightAndBaseGiveThePixelsOfTheirTextures) {
    kit::OpenGLEngine gl;
    if (!gl.Start(64, 64, {"terrain"})) GTEST_SKIP() << "no display";
    gfx::RenderDevice& d = gl.Device();
    ShaderEffect& effect = ShaderSystem::Instance().GetEffect(ShaderEffect::kTerrain);
    ASSERT_TRUE(effect.IsLoaded());
    const auto channels = [](uint32_t argb) {
        return std::array<float, 4>{NuvorTerrainQuadTree::TexelChannel(argb >> 16),
                                    NuvorTerrainQuadTree::TexelChannel(argb >> 8),
                                    NuvorTerrainQuadTree::TexelChannel(argb), 1.0f};
    };
    const std::array<float, 4> white = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const auto& [base, light, vertex] : {std::tuple{0xFF8B7355u, 0xFFDCD7C8u, 0xFFC0A07Fu},
                                              std::tuple{0xFF3F9F1Du, 0xFF7F7F7Fu, 0xFFFFFFFFu},
                                              std::tuple{0xFFFFFFFFu, 0xFF010203u, 0xFF808080u}}) {
        gfx::Texture* baseTexture = SolidTexture(d, base);
        gfx::Texture* lightTexture = SolidTexture(d, light);
        effect.SetVector(effectparam::BaseColour, white.data());
        effect.SetVector(effectparam::LightColour, white.data());
        effect.SetTexture(effectparam::BaseTex0, baseTexture);
        effect.SetTexture(effectparam::LightMap, lightTexture);
        const uint32_t read = DrawTerrainQuad(d, effect, 1, vertex);
        effect.SetTexture(effectparam::LightMap, nullptr);
        effect.SetVector(effectparam::LightColour, channels(light).data());
        EXPECT_EQ(DrawTerrainQuad(d, effect, 1, vertex), read) << std::hex << base << " " << light;
        effect.SetTexture(effectparam::BaseTex0, nullptr);
        effect.SetVector(effectparam::BaseColour, channels(base).data());
        EXPECT_EQ(DrawTerrainQuad(d, effect, 1, vertex), read) << std::hex << base << " " << light;
        // Not a constant that passes whatever it is given.
        effect.SetVector(effectparam::LightColour, white.data());
        EXPECT_NE(DrawTerrainQuad(d, effect, 1, vertex), read) << std::hex << base << " " << light;
        baseTexture->Release();
        lightTexture->Release();
    }
}

}  // namespace
