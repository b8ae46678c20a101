// The terrain manager, map pieces with their height and light maps, the attribute grid and the pixel
// writers, on piece folders written by the test kit from the formats' byte tables.
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/PixelFormatTable.h"
#include "EngineLib/Src/render/TerrainAttributeMap.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TerrainFiles.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTerrainSide = 513;

// A sample that differs along both axes, so a row or column mix-up changes it.
uint16_t SampleAt(int32_t x, int32_t z) { return uint16_t(x + 100 * z); }

std::vector<uint16_t> TerrainSamples(uint16_t (*at)(int32_t, int32_t) = SampleAt) {
    std::vector<uint16_t> s(size_t(kTerrainSide) * kTerrainSide);
    for (int32_t z = 0; z < kTerrainSide; ++z)
        for (int32_t x = 0; x < kTerrainSide; ++x) s[size_t(z) * kTerrainSide + x] = at(x, z);
    return s;
}

// An engine on the recording device, a manager of cell size 4 whose heights equal the raw samples,
// and piece folders below the data root.
struct TerrainFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    std::unique_ptr<NuvorTerrainManager> manager;
    void (*script)(gfx::RecordingDevice&) = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine.Start(script, (root.Path() + "/client").c_str()));
        manager = std::make_unique<NuvorTerrainManager>(engine.root.get(), nullptr, 10);
        manager->SetCellSize(4.0f);
        manager->SetHeightRange(0.0f, 65535.0f);
        manager->SetDrawDistance(4);
        const std::string rootPath = engine.root->GetRootPath();
        manager->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        manager->SetPieceBounds(16, 16);
    }
    void TearDown() override { manager.reset(); }

    std::string Folder(int32_t x, int32_t z) const {
        return std::string(engine.root->GetRootPath()) + "\\world\\" + std::to_string(x) + "-" + std::to_string(z) +
               "\\";
    }
    void Write(int32_t x, int32_t z, const std::string& name, const std::string& bytes) {
        std::string relative = "world/" + std::to_string(x) + "-" + std::to_string(z) + "/" + name;
        for (char& c : relative)
            if (c == '\\') c = '/';
        root.WriteFile(relative, bytes);
    }
    // Settings of piece (x, z) naming the height map "h.hgt" and what else the test asks for.
    MapSettings& Settings(int32_t x, int32_t z) {
        MapSettings& s = manager->GetMapSettings();
        s = MapSettings();
        s.pieceX = x;
        s.pieceZ = z;
        s.pieceFolder = Folder(x, z);
        s.heightMapName = "h.hgt";
        return s;
    }
    std::shared_ptr<NuvorMapPiece> Build(int32_t x, int32_t z) {
        auto piece = std::make_shared<NuvorMapPiece>(manager.get());
        if (piece->IsLoaded()) manager->SetPiece(NuvorTerrainManager::KeyOf(x, z), piece);
        return piece;
    }
    std::shared_ptr<NuvorMapPiece> Headered(int32_t x, int32_t z, const std::vector<uint16_t>& samples) {
        Write(x, z, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, samples));
        Settings(x, z);
        return Build(x, z);
    }
};

TEST_F(TerrainFixture, HeightMapsOfBothFormsLoadWithTheirOwnRowOrder) {
    // Headered: row 0 (z = 0) first.
    auto headered = Headered(0, 0, TerrainSamples());
    ASSERT_TRUE(headered->IsLoaded()) << headered->GetFailure();
    EXPECT_EQ(headered->GetHeightWidth(), 513);
    EXPECT_FLOAT_EQ(headered->GetGridHeight(7, 3), float(SampleAt(7, 3)));
    EXPECT_FLOAT_EQ(headered->GetHeight(0.0f, 0.0f), float(SampleAt(0, 0)));
    // Bare: the file's first row is row 512.
    const std::string bare = kit::HeightMapBare(kTerrainSide, TerrainSamples());
    ASSERT_EQ(bare.size(), 513u * 513u * 2u);
    EXPECT_EQ(uint8_t(bare[0]) | uint8_t(bare[1]) << 8, SampleAt(0, 512));
    Write(1, 0, "h.hgt", bare);
    Settings(1, 0);
    auto fromBare = Build(1, 0);
    ASSERT_TRUE(fromBare->IsLoaded());
    EXPECT_FLOAT_EQ(fromBare->GetGridHeight(7, 3), float(SampleAt(7, 3)));
    EXPECT_FLOAT_EQ(fromBare->GetGridHeight(2, 511), float(SampleAt(2, 511)));
    EXPECT_TRUE(boxes.Boxes().empty());

    // Samples map onto the manager's height range.
    manager->SetHeightRange(-100.0f, 555.35f);
    auto scaled = Headered(2, 0, TerrainSamples([](int32_t, int32_t) -> uint16_t { return 65535; }));
    EXPECT_FLOAT_EQ(scaled->GetGridHeight(1, 1), 555.35f);
}

TEST_F(TerrainFixture, AHeightMapOfAnotherSizeOrNoneFailsThePieceWithItsMessage) {
    // 526346 bytes whose header says 512 x 514: refused before its samples are read.
    kit::LeBytes wrong;
    wrong.I32(512).I32(514).Zeros(513 * 513 * 2);
    ASSERT_EQ(wrong.Size(), size_t(NuvorMapPiece::kHeaderedSize));
    Write(2, 3, "h.hgt", wrong);
    Settings(2, 3);
    auto piece = Build(2, 3);
    EXPECT_FALSE(piece->IsLoaded());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "map 2 3 heightmapsize wrong ");
    EXPECT_EQ(boxes.Boxes()[0].caption, "ERR");
    EXPECT_EQ(manager->FindPiece(2, 3), nullptr);
    // A bare map that is not 513 x 513, a missing file and a name leaving the folder: the same.
    Write(4, 4, "h.hgt", std::string(512 * 512 * 2, '\0'));
    Settings(4, 4);
    EXPECT_FALSE(Build(4, 4)->IsLoaded());
    Settings(5, 5);
    EXPECT_FALSE(Build(5, 5)->IsLoaded());
    Write(6, 6, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Settings(6, 6).heightMapName = "..\\6-6\\h.hgt";
    EXPECT_FALSE(Build(6, 6)->IsLoaded());
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[3].text, "map 6 6 heightmapsize wrong ");
}

TEST_F(TerrainFixture, GroundHeightFollowsTheTwoTrianglesOfACell) {
    // Cell (0, 0): h00 = 10, h10 = 20, h01 = 30, h11 = 100; elsewhere the plane x + 100 z.
    auto piece = Headered(0, 0, TerrainSamples([](int32_t x, int32_t z) -> uint16_t {
        if (x == 0 && z == 0) return 10;
        if (x == 1 && z == 0) return 20;
        if (x == 0 && z == 1) return 30;
        if (x == 1 && z == 1) return 100;
        return SampleAt(x, z);
    }));
    ASSERT_TRUE(piece->IsLoaded());
    const float c = 4.0f;
    struct Case {
        float lx, lz, height;
    } cases[] = {
        {0.0f, 0.0f, 10.0f},                                    // the first sample
        {1.0f, 2.0f, 10.0f + 10.0f * 0.25f + 20.0f * 0.5f},     // near triangle
        {3.0f, 3.0f, 100.0f + (30.0f - 100.0f) * 0.25f + (20.0f - 100.0f) * 0.25f},  // far triangle
        {2.0f, 2.0f, 10.0f + 10.0f * 0.5f + 20.0f * 0.5f},      // on the diagonal
        {512.0f * c, 0.0f, float(SampleAt(512, 0))},            // the far edge uses cell 511
        {-5.0f, 0.0f, 10.0f + 10.0f * (-5.0f / c)},             // below 0: the edge cell's plane
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(piece->GetHeight(k.lx, k.lz), k.height) << k.lx << "," << k.lz;

    // On the diagonal the near triangle's normal counts: with h00 = h10 = h01 it is straight up.
    auto flat = Headered(1, 0, TerrainSamples([](int32_t x, int32_t z) -> uint16_t { return x == 1 && z == 1 ? 400 : 0; }));
    gfx::Vector3 n;
    flat->GetNormal(2.0f, 2.0f, n);
    EXPECT_FLOAT_EQ(n.y, 1.0f);
    flat->GetNormal(3.0f, 3.0f, n);
    EXPECT_LT(n.y, 1.0f);
    EXPECT_LT(n.x, 0.0f);
    EXPECT_LT(n.z, 0.0f);
    EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);

    // The far edge lx = 512 x c lies in cell 511: samples that bend there tell it from cell 510.
    auto bent = Headered(2, 0, TerrainSamples([](int32_t x, int32_t) -> uint16_t {
        return x == 512 ? 1000 : x == 511 ? 100 : 0;
    }));
    EXPECT_FLOAT_EQ(bent->GetHeight(512.0f * c, 0.0f), 1000.0f);
    EXPECT_FLOAT_EQ(bent->GetHeight(511.5f * c, 0.0f), 550.0f);

    // The grid: clamped to 1..511, so (0, 0) reads sample (1, 1).
    EXPECT_FLOAT_EQ(piece->GetGridHeight(0, 0), 100.0f);
    EXPECT_FLOAT_EQ(piece->GetGridHeight(600, 2), float(SampleAt(511, 2)));
    flat->GetGridNormal(0, 0, n);
    EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(TerrainFixture, TheManagerAnswersForWorldPointsThroughItsPieces) {
    auto piece = Headered(1, 2, TerrainSamples());
    ASSERT_TRUE(piece->IsLoaded());
    const float w = float(manager->GetPieceWidth());
    ASSERT_EQ(manager->GetPieceWidth(), 2048);
    float h = -1.0f;
    // A point on the boundary x = 1 x W belongs to piece 1, local x 0.
    ASSERT_TRUE(manager->GetHeight(w, 2.0f * w + 8.0f, h));
    EXPECT_FLOAT_EQ(h, float(SampleAt(0, 2)));
    float lx, lz;
    manager->ToPieceLocal(w + 12.0f, 2.0f * w + 8.0f, lx, lz);
    EXPECT_FLOAT_EQ(lx, 12.0f);
    EXPECT_FLOAT_EQ(lz, 8.0f);
    // An entry without a piece, and no entry at all: false and 0, normal up.
    ASSERT_NE(manager->FindEntry(0, 0), nullptr);
    EXPECT_FALSE(manager->GetHeight(10.0f, 10.0f, h));
    EXPECT_EQ(h, 0.0f);
    EXPECT_FALSE(manager->GetHeight(-3.0f * w, 40.0f * w, h));
    gfx::Vector3 n(5, 5, 5);
    EXPECT_FALSE(manager->GetNormal(10.0f, 10.0f, n));
    EXPECT_EQ(n, gfx::Vector3(0, 1, 0));
    EXPECT_FALSE(manager->GetAttribute(0, w + 1.0f, 0.0f, 2.0f * w + 1.0f));  // a piece without a grid
    ASSERT_TRUE(manager->GetSampleHeight(512 + 7, 1024 + 3, h));
    EXPECT_FLOAT_EQ(h, float(SampleAt(7, 3)));

    // FindPiece stamps the keep-until time 30 s ahead.
    kit::ScriptedClock clock(5'000'000'000ull);
    ASSERT_EQ(manager->FindPiece(1, 2), piece);
    EXPECT_NEAR(piece->GetKeepUntil(), 35.0, 1e-6);

    // Replacing a piece lets the old one go once nobody holds it.
    std::weak_ptr<NuvorMapPiece> old = piece;
    auto held = manager->FindPiece(1, 2);
    piece.reset();
    auto second = Headered(1, 2, TerrainSamples([](int32_t, int32_t) -> uint16_t { return 7; }));
    EXPECT_FALSE(old.expired());  // still held by the query
    EXPECT_FLOAT_EQ(held->GetGridHeight(7, 3), float(SampleAt(7, 3)));
    held.reset();
    EXPECT_TRUE(old.expired());
    ASSERT_TRUE(manager->GetHeight(w, 2.0f * w, h));
    EXPECT_FLOAT_EQ(h, 7.0f);
    EXPECT_EQ(manager->RemovePiece(NuvorTerrainManager::KeyOf(1, 2)), second);
    EXPECT_EQ(manager->GetLoadedPieceCount(), 0u);

    // The table: 10 x 10 entries made by the constructor; an existing key keeps its entry.
    EXPECT_EQ(manager->GetEntryCount(), 100u);
    PieceEntry entry;
    entry.requestId = 9;
    EXPECT_FALSE(manager->AddEntry(NuvorTerrainManager::KeyOf(1, 2), entry));
    EXPECT_TRUE(manager->AddEntry(NuvorTerrainManager::KeyOf(20, 1), entry));
    EXPECT_EQ(manager->FindEntry(20, 1)->requestId, 9);
    EXPECT_TRUE(NuvorTerrainManager::IsAlive());
}

TEST_F(TerrainFixture, PiecesReplacedByTheLoaderThreadStayWholeWhileTheyAreQueried) {
    // The loader thread swaps the piece at (0, 0) for new ones of another level while this thread
    // queries it: every answer is one whole piece's.
    std::vector<std::shared_ptr<NuvorMapPiece>> built;
    for (uint16_t level : {100, 200, 300, 400}) {
        Write(0, 0, "h" + std::to_string(level) + ".hgt",
              kit::HeightMapHeadered(kTerrainSide, kTerrainSide, std::vector<uint16_t>(size_t(kTerrainSide) * kTerrainSide, level)));
        Settings(0, 0).heightMapName = "h" + std::to_string(level) + ".hgt";
        built.push_back(std::make_shared<NuvorMapPiece>(manager.get()));
    }
    manager->SetPiece(0, built[0]);
    std::vector<std::weak_ptr<NuvorMapPiece>> watched(built.begin(), built.end());
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (size_t i = 1; i < built.size(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            manager->SetPiece(0, std::move(built[i]));
        }
        done = true;
    });
    built[0].reset();
    int queries = 0;
    while (!done || queries < 100) {
        float h = 0.0f;
        ASSERT_TRUE(manager->GetHeight(5.0f, 7.0f, h));
        ASSERT_TRUE(h == 100.0f || h == 200.0f || h == 300.0f || h == 400.0f) << h;
        ++queries;
    }
    loader.join();
    float h = 0.0f;
    ASSERT_TRUE(manager->GetHeight(5.0f, 7.0f, h));
    EXPECT_EQ(h, 400.0f);
    // Every replaced piece is gone once nobody holds it.
    for (size_t i = 0; i + 1 < watched.size(); ++i) EXPECT_TRUE(watched[i].expired()) << i;
}

TEST_F(TerrainFixture, APieceTheLoaderReplacesIsLetGoByTheNextQueryOfAnyPiece) {
    // Both pieces asked once, then the loader thread replaces (0, 0) and only (1, 0) is asked again:
    // the old (0, 0) must not live on in what the queries remember.
    const auto level = [](uint16_t v) { return std::vector<uint16_t>(size_t(kTerrainSide) * kTerrainSide, v); };
    std::weak_ptr<NuvorMapPiece> old = Headered(0, 0, level(10));
    Headered(1, 0, level(20));
    auto replacement = Headered(0, 1, level(30));  // built here, handed over by the loader below
    const float w = float(manager->GetPieceWidth());
    float h = 0.0f;
    ASSERT_TRUE(manager->GetHeight(5.0f, 5.0f, h));
    EXPECT_EQ(h, 10.0f);
    ASSERT_TRUE(manager->GetHeight(w + 5.0f, 5.0f, h));
    std::thread([&] { manager->SetPiece(NuvorTerrainManager::KeyOf(0, 0), replacement); }).join();
    replacement.reset();
    EXPECT_FALSE(old.expired());  // nothing has asked since
    ASSERT_TRUE(manager->GetHeight(w + 5.0f, 5.0f, h));
    EXPECT_EQ(h, 20.0f);
    EXPECT_TRUE(old.expired());
    ASSERT_TRUE(manager->GetHeight(5.0f, 5.0f, h));
    EXPECT_EQ(h, 30.0f);
}

TEST_F(TerrainFixture, PieceRangeAndNearTestFollowTheDrawDistance) {
    manager->SetCellSize(2.0f);
    int32_t x0, x1, z0, z1;
    EXPECT_TRUE(manager->GetPieceRange(gfx::Vector3(100.0f, 0.0f, 100.0f), x0, x1, z0, z1));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 0);
    EXPECT_TRUE(manager->GetPieceRange(gfx::Vector3(2.0f * 5000.0f, 0.0f, 2.0f * 1000000.0f), x0, x1, z0, z1));
    EXPECT_EQ(x0, (5000 - 128) / 512);
    EXPECT_EQ(x1, (5000 + 128) / 512);
    EXPECT_EQ(z1, 15);  // clamped below the bound
    // Blocks of 128 units: distance 0 only inside the piece's 8 x 8 blocks.
    EXPECT_TRUE(manager->IsPieceInRange(130.0f, 0.0f, 900.0f, 128, 0));
    EXPECT_FALSE(manager->IsPieceInRange(-200.0f, 0.0f, 10.0f, 128, 0));
    EXPECT_TRUE(manager->IsPieceInRange(-200.0f, 0.0f, 10.0f, 128, 1));
    EXPECT_FALSE(manager->IsPieceInRange(8.0f * 128.0f + 300.0f, 0.0f, 10.0f, 128, 2));
}

TEST_F(TerrainFixture, TheAttributeGridIsIndexedRowByXAndReadsEightBits) {
    std::vector<uint8_t> grid(512 * 512, 0);
    grid[0] = 0x05;                 // row 0, column 0
    grid[3 * 512 + 0] = 0x08;       // row 3 (x cell 3), column 0
    grid[511 * 512 + 2] = 0x02;     // row 511
    Write(0, 0, "a.att", kit::AttributeFile(512, 512, grid, "anything", 2.0f));
    Write(0, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Settings(0, 0).attributeFileName = "a.att";
    ASSERT_TRUE(Build(0, 0)->IsLoaded());
    manager->SetCellSize(2.5f);  // W = 1280
    EXPECT_TRUE(manager->GetAttribute(0, 0.1f, 0.0f, 0.1f));
    EXPECT_FALSE(manager->GetAttribute(1, 0.1f, 0.0f, 0.1f));
    EXPECT_TRUE(manager->GetAttribute(2, 0.1f, 0.0f, 0.1f));
    EXPECT_TRUE(manager->GetAttribute(3, 9.9f, 0.0f, 0.1f));    // grid[3][0]
    EXPECT_TRUE(manager->GetAttribute(3, 9.9f, -500.0f, 0.1f));  // y never counts
    EXPECT_FALSE(manager->GetAttribute(3, 0.1f, 0.0f, 9.9f));   // grid[0][3]
    EXPECT_FALSE(manager->GetAttribute(9, 0.1f, 0.0f, 0.1f));
    auto piece = manager->FindPiece(0, 0);
    TerrainAttributeMap* attributes = piece->GetAttributeMap();
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->GetBit(0, -1.0f, 0.0f));             // lx = -1 reads row 0
    EXPECT_TRUE(attributes->GetBit(1, 512 * 2.5f, 2.0f * 2.5f));   // the far edge reads row 511

    // 512 rows of 511 columns, and a short grid: nothing loads.
    TerrainAttributeMap other(piece.get());
    Write(0, 0, "b.att", kit::AttributeFile(512, 511, std::vector<uint8_t>(512 * 511, 0xFF)));
    EXPECT_FALSE(other.Load((Folder(0, 0) + "b.att").c_str()));
    Write(0, 0, "c.att", kit::AttributeFile(512, 512, std::vector<uint8_t>(1000, 0xFF)));
    EXPECT_FALSE(other.Load((Folder(0, 0) + "c.att").c_str()));
    EXPECT_FALSE(other.Load((Folder(0, 0) + "missing.att").c_str()));
    EXPECT_FALSE(other.GetBit(0, 0.1f, 0.1f));
}

// The texel bytes (blue, green, red, alpha) of a level.
std::vector<uint8_t> Texel(gfx::Texture* texture, uint32_t level, int32_t x, int32_t y) {
    const std::vector<uint8_t>& data = texture->LevelData(level);
    const size_t at = size_t(y) * texture->LevelPitch(level) + size_t(x) * 4;
    return {data[at], data[at + 1], data[at + 2], data[at + 3]};
}

TEST_F(TerrainFixture, TheLightMapBecomesAnImageTextureWithItsLevels) {
    // No name: every texel (200, 200, 200, 255).
    auto plain = Headered(0, 0, TerrainSamples());
    ASSERT_NE(plain->GetLightMapTexture(), nullptr);
    gfx::Texture* texture = plain->GetLightMapTexture()->GetTexture();
    EXPECT_EQ(texture->Width(), 512u);
    EXPECT_EQ(texture->Levels(), 10u);
    EXPECT_EQ(Texel(texture, 0, 300, 17), (std::vector<uint8_t>{200, 200, 200, 255}));
    EXPECT_EQ(Texel(texture, 9, 0, 0), (std::vector<uint8_t>{200, 200, 200, 255}));

    // A 4 x 4 file: texel (j, i) from the planes' byte i x 4 + j; the next level box filtered.
    std::vector<uint8_t> red(16), green(16, 8), blue(16, 100);
    for (int i = 0; i < 16; ++i) red[size_t(i)] = uint8_t(i * 10);
    Write(1, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Write(1, 0, "l.lmp", kit::LightMapFile(4, 4, red, green, blue));
    Settings(1, 0).lightMapName = "l.lmp";
    auto lit = Build(1, 0);
    ASSERT_NE(lit->GetLightMapTexture(), nullptr);
    texture = lit->GetLightMapTexture()->GetTexture();
    EXPECT_EQ(lit->GetLightMapSize(), 4);
    EXPECT_EQ(Texel(texture, 0, 1, 2), (std::vector<uint8_t>{100, 8, 90, 255}));
    EXPECT_EQ(Texel(texture, 1, 0, 0), (std::vector<uint8_t>{100, 8, 25, 255}));  // (0 + 10 + 40 + 50) / 4

    // Height unlike width: the default light map; a missing file: none at all.
    Write(2, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Write(2, 0, "l.lmp", kit::LightMapFile(4, 2, red, green, blue));
    Settings(2, 0).lightMapName = "l.lmp";
    auto odd = Build(2, 0);
    ASSERT_NE(odd->GetLightMapTexture(), nullptr);
    EXPECT_EQ(odd->GetLightMapSize(), 512);
    Write(3, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Settings(3, 0).lightMapName = "none.lmp";
    auto dark = Build(3, 0);
    EXPECT_TRUE(dark->IsLoaded());
    EXPECT_EQ(dark->GetLightMapTexture(), nullptr);
}

void* g_navLoaded = reinterpret_cast<void*>(0x1234);
std::vector<std::string> g_navNames;
int g_navReleased = 0;

TEST_F(TerrainFixture, ThePieceLoadsAndReleasesItsNavigationMeshThroughTheGame) {
    nuvor::EngineCallbacks callbacks = nuvor::GetEngineCallbacks();
    const nuvor::EngineCallbacks previous = callbacks;
    g_navNames.clear();
    g_navReleased = 0;
    callbacks.loadNavMesh = [](const char* name) -> void* {
        g_navNames.push_back(name);
        return g_navNames.size() == 1 ? g_navLoaded : nullptr;
    };
    callbacks.releaseNavMesh = [](void* manager) { g_navReleased += manager == g_navLoaded; };
    nuvor::SetEngineCallbacks(callbacks);
    {
        auto piece = Headered(3, 7, TerrainSamples());
        EXPECT_EQ(piece->GetNavigationMesh(), g_navLoaded);
        auto without = Headered(4, 7, TerrainSamples());
        EXPECT_EQ(without->GetNavigationMesh(), nullptr);
        ASSERT_EQ(g_navNames.size(), 2u);
        EXPECT_EQ(g_navNames[0], Folder(3, 7) + "3-7.navi");
        manager.reset();  // the table's pieces die with it
        EXPECT_FALSE(NuvorTerrainManager::IsAlive());
        piece.reset();
    }
    EXPECT_EQ(g_navReleased, 1);
    nuvor::SetEngineCallbacks(previous);
}

// ---- layers ----

std::vector<uint8_t> Alpha(uint8_t value) { return std::vector<uint8_t>(512 * 512, value); }

// A layer piece at (0, 0) built from a layer file.
struct LayerFixture : TerrainFixture {
    // lightMapName: "" for the default light map.
    std::shared_ptr<NuvorMapPiece> WithLayers(const std::string& layerFile, int32_t x = 0,
                                              const std::string& lightMapName = "") {
        Write(x, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
        Write(x, 0, "t.lay", layerFile);
        Settings(x, 0).layerFileName = "t.lay";
        manager->GetMapSettings().lightMapName = lightMapName;
        return Build(x, 0);
    }
};

bool HasTriangle(const LeafIndexSlot& slot, uint16_t a, uint16_t b, uint16_t c) {
    for (size_t i = 0; i + 2 < slot.indices.size(); i += 3)
        if (slot.indices[i] == a && slot.indices[i + 1] == b && slot.indices[i + 2] == c) return true;
    return false;
}

TEST_F(LayerFixture, OldLayerFilesGetTheirFlagsAndListsFromTheAlphaMaps) {
    kit::LayerDesc hidden, full, spot, empty;
    hidden.alpha = Alpha(0);
    hidden.alpha[40 * 512 + 40] = 90;  // something to draw, but under a full layer
    full.alpha = Alpha(255);
    full.textureName = "Rock.DDS";
    spot.alpha = Alpha(0);
    spot.alpha[20 * 512 + 19] = 5;    // texel (x 19, z 20) of leaf (1, 1)
    spot.alpha[500 * 512 + 500] = 1;  // leaf (31, 31)
    empty.alpha = Alpha(0);
    empty.disabled = 0;
    auto piece = WithLayers(kit::LayerFile(1.0f, 32, {hidden, full, spot, empty}));
    ASSERT_TRUE(piece->IsLoaded());
    TerrainLayerSet* layers = piece->GetLayers();
    ASSERT_EQ(layers->GetLayerCount(), 4u);
    EXPECT_EQ(layers->GetLayer(1).textureName, "Rock.DDS");

    // The hidden layer and the empty one: every leaf empty, disabled.
    for (size_t i : {size_t(0), size_t(3)}) {
        const TerrainLayer& layer = layers->GetLayer(i);
        EXPECT_EQ(layer.disabled, 1) << i;
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 32; ++z) ASSERT_TRUE(layer.IsEmptyOn(x, z)) << i << " " << x << "," << z;
    }
    EXPECT_EQ(layers->GetCoveredLeaves(), 1);
    EXPECT_EQ(layers->GetLayer(1).disabled, 0);
    EXPECT_EQ(layers->GetLayer(2).disabled, 0);
    EXPECT_FALSE(layers->GetLayer(2).IsEmptyOn(1, 1));
    EXPECT_TRUE(layers->GetLayer(2).IsEmptyOn(1, 2));

    // The full layer is whole on every leaf, in slot 0; no slot for the others but the spot layer.
    const LeafIndexLists* plain = layers->GetLeafIndexLists(5, 9);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->slots[0].indices, kit::FullLeafIndices());
    EXPECT_EQ(plain->slots[1].count, 0);
    // Seven cells around texel (19, 20): cell (20, 20) draws through its neighbour (19, 20), (21, 20) not.
    const LeafIndexLists* spotted = layers->GetLeafIndexLists(1, 1);
    ASSERT_EQ(spotted->slots[1].count, 7 * 6);
    EXPECT_TRUE(HasTriangle(spotted->slots[1], 4 * 17 + 4, 5 * 17 + 4, 4 * 17 + 5));
    EXPECT_FALSE(HasTriangle(spotted->slots[1], 4 * 17 + 5, 5 * 17 + 5, 4 * 17 + 6));
    // Leaf (31, 31): the piece's last column and row always draw.
    const LeafIndexLists* corner = layers->GetLeafIndexLists(31, 31);
    EXPECT_EQ(corner->slots[1].count, (31 + 7) * 6);
    EXPECT_TRUE(HasTriangle(corner->slots[1], 15, 32, 16));
    EXPECT_EQ(layers->GetLeafIndexLists(32, 0), nullptr);

    // The alpha maps are image textures with their levels; the layer texture came from the cache.
    gfx::Texture* alpha = layers->GetAlphaTexture(1);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Texel(alpha, 3, 2, 2), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(manager->GetLayerTextureCache().GetCount(), 2u);  // "grass.dds" of three layers and "Rock.DDS"
}

TEST_F(LayerFixture, AFifthLayerWithTrianglesOnALeafFailsTheLayers) {
    std::vector<kit::LayerDesc> five(5);
    for (kit::LayerDesc& layer : five) layer.alpha = Alpha(10);
    auto piece = WithLayers(kit::LayerFile(1.0f, 32, five));
    ASSERT_TRUE(piece->IsLoaded());  // the piece goes on without layers
    EXPECT_EQ(piece->GetLayers()->GetLayerCount(), 0u);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, "LAYERFILTER FAILED");
    // Four are drawn.
    five.pop_back();
    auto four = WithLayers(kit::LayerFile(1.0f, 32, five), 1);
    EXPECT_EQ(four->GetLayers()->GetLayerCount(), 4u);
    EXPECT_EQ(four->GetLayers()->GetLeafIndexLists(0, 0)->slots[3].count, 1536);
}

TEST_F(LayerFixture, DamagedLayerFilesLeaveNoLayers) {
    kit::LayerDesc layer;
    layer.alphaFileName = "a.qtx";
    EXPECT_EQ(WithLayers(kit::LayerFile(3.0f, 33, {layer}))->GetLayers()->GetLayerCount(), 0u);
    std::string cut = kit::LayerFile(3.0f, 32, {layer});
    cut.resize(cut.size() - 3);
    EXPECT_EQ(WithLayers(cut, 1)->GetLayers()->GetLayerCount(), 0u);
    // An alpha file outside the piece folder cannot be resolved.
    layer.alphaFileName = "..\\..\\a.qtx";
    EXPECT_EQ(WithLayers(kit::LayerFile(3.0f, 32, {layer}), 2)->GetLayers()->GetLayerCount(), 0u);
    bool reported = false;
    for (const auto& r : reports.Reports()) reported |= r.subject == "terraintex " && r.body == "terrain alphatex failed";
    EXPECT_TRUE(reported);
    // An index of 289 in a 2.0 table.
    layer.alphaFileName = "a.qtx";
    std::vector<kit::LeafListsDesc> table(4);
    table[2].slots[0] = {0, 17, 289};
    EXPECT_EQ(WithLayers(kit::LayerFile(2.0f, 2, {layer}, table), 3)->GetLayers()->GetLayerCount(), 0u);
    // A layer texture named outside the texture folder: reported, the layer stays without it.
    layer.textureName = "..\\..\\rock.dds";
    reports.Clear();
    auto bare = WithLayers(kit::LayerFile(3.0f, 32, {layer}), 5);
    ASSERT_EQ(bare->GetLayers()->GetLayerCount(), 1u);
    EXPECT_EQ(bare->GetLayers()->GetLayerTexture(0), nullptr);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "terraintex ");
    EXPECT_EQ(reports.Reports()[0].body, "terrain tex failed");
    // A missing layer file: no layers, no report.
    Write(4, 0, "h.hgt", kit::HeightMapHeadered(kTerrainSide, kTerrainSide, TerrainSamples()));
    Settings(4, 0).layerFileName = "missing.lay";
    EXPECT_EQ(Build(4, 0)->GetLayers()->GetLayerCount(), 0u);
}

TEST_F(LayerFixture, AnAlphaMapTheDeviceCannotMakeIsTriedOnceMoreThenReported) {
    kit::LayerDesc layer;
    layer.alpha = Alpha(3);
    engine.device->textureResults.push_back(gfx::result::OutOfVideoMemory);
    // (A light map file that is not there: the alpha maps are the piece's only textures.)
    EXPECT_EQ(WithLayers(kit::LayerFile(1.0f, 32, {layer}), 0, "none.lmp")->GetLayers()->GetLayerCount(), 1u);
    EXPECT_TRUE(engine.device->textureResults.empty());
    EXPECT_FALSE(reports.Any("terrain alphatex failed"));
    engine.device->textureResults.push_back(gfx::result::OutOfVideoMemory);
    engine.device->textureResults.push_back(gfx::result::OutOfVideoMemory);
    EXPECT_EQ(WithLayers(kit::LayerFile(1.0f, 32, {layer}), 1, "none.lmp")->GetLayers()->GetLayerCount(), 0u);
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports().back().subject, "terraintex ");
    EXPECT_EQ(reports.Reports().back().body, "terrain alphatex failed");
}

void TerrainShaderModel2(gfx::RecordingDevice& d) {
    d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
    d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
    d.adapter.description = "Mesa llvmpipe";
}
void Nvidia(gfx::RecordingDevice& d) {
    TerrainShaderModel2(d);
    d.adapter.description = "NVIDIA GeForce";
}
// Every device that runs the layer programs, the software rasteriser and a graphics card alike.
struct ShaderModel2Layers : LayerFixture, ::testing::WithParamInterface<void (*)(gfx::RecordingDevice&)> {
    ShaderModel2Layers() { script = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Devices, ShaderModel2Layers, ::testing::Values(TerrainShaderModel2, Nvidia));
void BelowShaderModel2(gfx::RecordingDevice& d) {
    d.caps.vertexShaderVersion = 0;
    d.caps.pixelShaderVersion = 0;
}
struct BelowShaderModel2Layers : LayerFixture {
    BelowShaderModel2Layers() { script = BelowShaderModel2; }
};

std::string Version2File() {
    kit::LayerDesc layer;
    layer.alphaFileName = "Alpha0.qtx";
    std::vector<kit::LeafListsDesc> table(4);  // leaves (0, 0), (1, 0), (0, 1), (1, 1)
    table[1].slots[0] = {0, 17, 1};
    table[2].slots[1] = {1, 17, 18};
    return kit::LayerFile(2.0f, 2, {layer, layer}, table);
}

TEST_P(ShaderModel2Layers, Version2ListsAreReadAndLetGoOnTheSinglePassPath) {
    EXPECT_FALSE(manager->UsesLayerIndexLists());
    auto piece = WithLayers(Version2File());
    TerrainLayerSet* layers = piece->GetLayers();
    ASSERT_EQ(layers->GetLayerCount(), 2u);
    EXPECT_FALSE(layers->HasIndexTable());
    EXPECT_EQ(layers->GetLeafIndexLists(1, 0), nullptr);
    // Both layers share the one alpha handle of their file name; its path lies in "layer\".
    EXPECT_EQ(manager->GetAlphaTextureMap().GetCount(), 1u);
    EXPECT_EQ(layers->GetLayer(0).alphaHandle, layers->GetLayer(1).alphaHandle);
    EXPECT_FALSE(layers->GetLayer(0).alphaHandle.IsNull());
}

// A device below shader model 2 draws the ground layer by layer from the lists.
TEST_F(BelowShaderModel2Layers, Version2ListsAreKeptOnThePerLayerPath) {
    EXPECT_TRUE(manager->UsesLayerIndexLists());
    kit::DdsDesc desc;
    root.WriteFile("world/0-0/layer/alpha0.qtx", kit::TargaQtxFile(kit::TargaDesc{}));
    root.WriteFile("world/texture/grass.qtx", kit::QtxFile(desc));
    auto piece = WithLayers(Version2File());
    TerrainLayerSet* layers = piece->GetLayers();
    ASSERT_TRUE(layers->HasIndexTable());
    EXPECT_EQ(layers->GetLeafIndexLists(1, 0)->slots[0].indices, (std::vector<uint16_t>{0, 17, 1}));
    EXPECT_EQ(layers->GetLeafIndexLists(0, 1)->slots[1].indices, (std::vector<uint16_t>{1, 17, 18}));
    EXPECT_EQ(layers->GetLeafIndexLists(1, 1)->TotalCount(), 0);
    EXPECT_NE(layers->GetAlphaTexture(1), nullptr);
    EXPECT_NE(layers->GetLayerTexture(0), nullptr);
    // Between 2.0 and 3.0 nothing is stored: leaves are drawn whole.
    EXPECT_EQ(WithLayers(kit::LayerFile(2.5f, 2, {kit::LayerDesc{}}), 1)->GetLayers()->GetLeafIndexLists(0, 0),
              nullptr);
}

TEST_F(LayerFixture, Version3ListsComeFromTheIndexListFilesThroughTheCache) {
    kit::LayerDesc layer;
    layer.alphaFileName = "a.qtx";
    auto piece = WithLayers(kit::LayerFile(3.0f, 32, {layer}));
    std::vector<kit::LeafListsDesc> records(16);
    records[0].slots[0] = kit::FullLeafIndices();
    records[15].slots[0] = {5, 22, 6};  // row 3, column 3: leaf (3, 3)
    records[4].slots[2] = {7, 24, 8};   // row 1, column 0: leaf (0, 1)
    Write(0, 0, "layer/lay0-0.ilc", kit::IndexListFile(records));
    TerrainLayerSet* layers = piece->GetLayers();
    LeafIndexListCache& cache = manager->GetLeafIndexListCache();
    const LeafIndexLists* first = layers->GetLeafIndexLists(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->slots[0].count, 1536);
    const LeafIndexLists* last = layers->GetLeafIndexLists(3, 3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->slots[0].indices, (std::vector<uint16_t>{5, 22, 6}));
    EXPECT_EQ(layers->GetLeafIndexLists(0, 1)->slots[2].indices, (std::vector<uint16_t>{7, 24, 8}));
    EXPECT_EQ(cache.GetFileReads(), 1);
    EXPECT_EQ(cache.GetRecordCount(), 16u);
    EXPECT_EQ(cache.GetTotal(), 1536 + 3 + 3);
    EXPECT_EQ(last->key, LeafIndexListCache::KeyOf(0, 0, 3, 3));

    // A missing file: no lists, one box for it however often it is asked.
    EXPECT_EQ(layers->GetLeafIndexLists(4, 0), nullptr);
    EXPECT_EQ(layers->GetLeafIndexLists(5, 1), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "indexlistread fault");
    EXPECT_EQ(boxes.Boxes()[0].caption, "err");
    // An index past the leaf's vertices is refused.
    records[3].slots[1] = {1, 2, 289};
    Write(0, 0, "layer/lay0-1.ilc", kit::IndexListFile(records));
    EXPECT_EQ(layers->GetLeafIndexLists(0, 4), nullptr);
}

TEST(LeafIndexListCacheReset, StartsAgainOnceItHoldsMoreThanItsLimit) {
    kit::TempDataRoot root;
    std::vector<kit::LeafListsDesc> records(16);
    for (kit::LeafListsDesc& r : records)
        for (auto& slot : r.slots) slot = kit::FullLeafIndices();
    root.WriteFile("p/layer/lay0-0.ilc", kit::IndexListFile(records));
    const std::string folder = root.Path() + "/p/";
    LeafIndexListCache cache;
    // 98,304 indices per file: 22 files pass 2,097,152.
    for (int32_t px = 0; px < 22; ++px) ASSERT_NE(cache.Get(folder, px, 0, 1, 2), nullptr);
    EXPECT_EQ(cache.GetRecordCount(), 22u * 16u);
    EXPECT_GT(cache.GetTotal(), LeafIndexListCache::kResetTotal);
    // A cached leaf is still served; a new one empties the cache first.
    EXPECT_NE(cache.Get(folder, 0, 0, 3, 3), nullptr);
    EXPECT_EQ(cache.GetFileReads(), 22);
    ASSERT_NE(cache.Get(folder, 40, 0, 0, 0), nullptr);
    EXPECT_EQ(cache.GetRecordCount(), 16u);
    EXPECT_EQ(cache.GetTotal(), 98304);
}

TEST(PixelFormats, WritePixelPacksEachCodeAsItsTableSays) {
    struct Case {
        int32_t code;
        int r, g, b, a;
        std::vector<uint8_t> bytes;  // expected, from a 0xEE-filled pixel
    } cases[] = {
        {2, 10, 200, 30, 0, {200, 0xEE, 0xEE, 0xEE}},
        {3, 255, 0, 255, 255, {0x1F, 0x7C, 0xEE, 0xEE}},
        {5, 255, 255, 255, 0, {0xFF, 0xFF, 0xEE, 0xEE}},
        {5, 8, 4, 8, 9, {0x21, 0x08, 0xEE, 0xEE}},
        {6, 8, 0, 0, 0, {0x01, 0x00, 0xEE, 0xEE}},
        {7, 0x10, 0x20, 0x30, 0x40, {0x23, 0x41, 0xEE, 0xEE}},
        {8, 0, 0, 0, 127, {0x00, 0x00, 0xEE, 0xEE}},
        {8, 0, 0, 0, 128, {0x00, 0x80, 0xEE, 0xEE}},
        {9, 1, 2, 3, 4, {1, 2, 3, 0xEE}},
        {10, 1, 2, 3, 4, {3, 2, 1, 0xEE}},
        {12, 1, 2, 3, 4, {0xEE, 3, 2, 1}},
        {13, 1, 2, 3, 4, {3, 2, 1, 0xEE}},
        {15, 1, 2, 3, 4, {1, 2, 3, 0xEE}},
        {16, 1, 2, 3, 4, {4, 3, 2, 1}},
        {17, 1, 2, 3, 4, {3, 2, 1, 4}},
        {18, 1, 2, 3, 4, {4, 1, 2, 3}},
        {19, 1, 2, 3, 4, {1, 2, 3, 4}},
        {0, 1, 2, 3, 4, {0xEE, 0xEE, 0xEE, 0xEE}},
        {20, 1, 2, 3, 4, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& k : cases) {
        uint8_t pixel[4];
        std::memset(pixel, 0xEE, 4);
        WritePixel(k.code, pixel, k.r, k.g, k.b, k.a);
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), k.bytes) << "code " << k.code;
    }
    EXPECT_STREQ(PixelFormatTable::Get(17).name, "32 bit ARGB");
    EXPECT_EQ(PixelFormatTable::Get(9).bytesPerPixel, 3);
    EXPECT_TRUE(PixelFormatTable::Get(1).palette);
    EXPECT_STREQ(PixelFormatTable::Get(99).name, "invalid");
}

TEST(EngineMemoryFileEnd, IsAtEndOnceEveryByteIsRead) {
    kit::TempDataRoot root;
    const std::string path = root.WriteFile("f.bin", std::string("\x01\x00\x00\x00\x02", 5));
    EngineMemoryFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    int32_t v = 0;
    EXPECT_FALSE(file.IsAtEnd());
    ASSERT_TRUE(file.ReadInt(&v));
    EXPECT_FALSE(file.IsAtEnd());
    uint8_t b = 0;
    ASSERT_TRUE(file.ReadByte(&b));
    EXPECT_TRUE(file.IsAtEnd());
}

}  // namespace
