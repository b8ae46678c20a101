// Feeds arbitrary bytes to the terrain file readers through a map piece of a real terrain manager on
// the recording device: the first byte chooses the file (height map, light map, attribute grid, layer
// file, ".ilc" leaf index lists), the rest is the file; a piece that loads is queried.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/TerrainAttributeMap.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "platform/MessageBox.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct Terrain {
    std::string dir;
    std::unique_ptr<Nuvor3D> root;
    std::unique_ptr<NuvorTerrainManager> manager;
    fuzzkit::SilentBoxes boxes;
    std::shared_ptr<NuvorMapPiece> base;  // a good piece the attribute and layer files are read for

    Terrain() {
        plat::SetMessageBoxResponder(&boxes);
        dir = fuzzkit::Scratch("fuzz-terrain");
        std::filesystem::create_directories(dir + "/world/0-0/layer");
        root = std::make_unique<Nuvor3D>();
        root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        root->Init((dir + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                   0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
        manager = std::make_unique<NuvorTerrainManager>(root.get(), nullptr, 2);
        manager->SetCellSize(4.0f);
        manager->SetHeightRange(0.0f, 65535.0f);
        const std::string rootPath = root->GetRootPath();
        manager->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        manager->SetPieceBounds(16, 16);
        // A good height map under every other file.
        std::string heights = std::string("\x01\x02\x00\x00\x01\x02\x00\x00", 8);
        heights.resize(size_t(NuvorMapPiece::kHeaderedSize), '\x11');
        Write("h.hgt", reinterpret_cast<const uint8_t*>(heights.data()), heights.size());
        // A 1 x 1 light map, so the other files are not slowed by building the default one.
        const uint8_t light[] = {1, 0, 0, 0, 1, 0, 0, 0, 200, 200, 200};
        Write("l.lmp", light, sizeof light);
        MapSettings settings;
        settings.pieceFolder = Folder();
        settings.heightMapName = "h.hgt";
        settings.lightMapName = "l.lmp";
        base = manager->LoadPiece(settings);
    }
    void Write(const std::string& name, const uint8_t* data, size_t size) {
        std::ofstream out(dir + "/world/0-0/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string Folder() const { return std::string(root->GetRootPath()) + "\\world\\0-0\\"; }
};

Terrain& TheTerrain() {
    static Terrain* terrain = new Terrain();
    return *terrain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Terrain& t = TheTerrain();
    const uint8_t kind = data[0] % 5;
    t.Write("x.bin", data + 1, size - 1);
    MapSettings settings;
    settings.pieceFolder = t.Folder();
    settings.heightMapName = "h.hgt";
    settings.lightMapName = "l.lmp";
    switch (kind) {
    case 0: settings.heightMapName = "x.bin"; break;
    case 1: settings.lightMapName = "x.bin"; break;
    case 2: {
        TerrainAttributeMap attributes(t.base.get());
        if (attributes.Load((t.Folder() + "x.bin").c_str())) (void)attributes.GetBit(2, 5.0f, 2040.0f);
        return 0;
    }
    case 3: {
        TerrainLayerSet layers(t.base.get());
        if (layers.Load((t.Folder() + "x.bin").c_str()))
            for (int32_t leaf = 0; leaf < 32; leaf += 7) (void)layers.GetLeafIndexLists(leaf, 31 - leaf);
        return 0;
    }
    case 4: {
        t.Write("layer/lay0-0.ilc", data + 1, size - 1);
        LeafIndexListCache cache;
        for (int32_t leaf = 0; leaf < 4; ++leaf)
            if (const LeafIndexLists* lists = cache.Get(t.Folder(), 0, 0, leaf, 3 - leaf)) (void)lists->TotalCount();
        return 0;
    }
    }
    std::shared_ptr<NuvorMapPiece> piece = t.manager->LoadPiece(settings);
    if (!piece) return 0;
    float h = 0.0f;
    t.manager->GetHeight(100.0f, 2000.0f, h);
    gfx::Vector3 normal;
    t.manager->GetNormal(2000.0f, 100.0f, normal);
    t.manager->RemovePiece(NuvorTerrainManager::KeyOf(0, 0));
    return 0;
}
