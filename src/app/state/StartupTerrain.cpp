/*
 * Finds the files of a map piece, provides the terrain manager at start-up and lets the physics
 * query it. The piece functions only fill a MapSettings from what is on disk and load nothing.
 * StartTerrain and the physics adapter both go through the NuvorTerrainManager singleton, so they
 * work with whichever manager is current. DescribeTerrain reads the state of a manager back into
 * one line of text.
 */
#include "app/state/StartupTerrain.h"

#include "Actor/Physics.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "EntityManager/ClientWorld.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"

#include <new>

namespace {

// The terrain values of the open world until its map preferences set them: tiles of 512 x 512 cells
// of 512 units (tile (6, 5) starts at 1572864, 1310720) and heights over 0..12800.
constexpr int32_t kGridSize = 10;
constexpr float kCellSize = 512.0f;
constexpr float kMinHeight = 0.0f, kMaxHeight = 12800.0f;
constexpr int32_t kDrawDistance = 4;

// An empty file counts as missing, and so does every file while there is no file system instance.
bool HasFile(const std::string& path) {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    return files && files->GetFileSize(path.c_str()) > 0;
}

// Holds no state: each query fetches the manager anew, so one object serves across the creation
// and deletion of managers.
class TerrainManagerGround final : public PhysicsTerrain {
public:
    bool GetHeight(float x, float z, float* height) const override {
        float value = 0.0f;
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        const bool found = terrain && terrain->GetHeight(x, z, value);
        // The output is written on failure too, so a caller that ignores the result gets height 0.
        // The return value tells that apart from ground that really lies at 0. A null pointer asks
        // only whether there is ground.
        if (height) *height = found ? value : 0.0f;
        return found;
    }
    bool GetNormal(float x, float z, gfx::Vector3* normal) const override {
        // Straight up is the fallback normal, so a caller still receives a unit vector where no
        // ground is found.
        gfx::Vector3 value(0.0f, 1.0f, 0.0f);
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        const bool found = terrain && terrain->GetNormal(x, z, value);
        if (normal) *normal = found ? value : gfx::Vector3(0.0f, 1.0f, 0.0f);
        return found;
    }
    float GetCellSize() const override {
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        // Without a manager the open world's 512 is returned, which keeps the cell size non-zero.
        return terrain ? terrain->GetCellSize() : kCellSize;
    }
};

}  // namespace

// Built on the first call and kept until the program exits, so callers may hold on to the
// reference.
const PhysicsTerrain& TerrainGround() {
    static const TerrainManagerGround ground;
    return ground;
}

// Piece (6, 5) resolves to "world\6-5\" under the root, with "6-5" as the base name of its files.
// The numbers are not padded.
bool PieceSettingsFor(const std::string& rootPath, int32_t x, int32_t z, MapSettings& settings) {
    const std::string name = std::to_string(x) + "-" + std::to_string(z);
    return PieceSettingsIn(rootPath + "\\world\\" + name + "\\", name, x, z, settings);
}

// The folder must end with its separator, because file names are appended to it directly. Earlier
// contents of settings are discarded. On a false result the position, folder and height map name
// are already filled in, so the return value must be checked, not the fields.
bool PieceSettingsIn(const std::string& folder, const std::string& name, int32_t x, int32_t z, MapSettings& settings) {
    settings = MapSettings{};
    settings.pieceX = x;
    settings.pieceZ = z;
    settings.pieceFolder = folder;
    settings.heightMapName = name + ".hgt";
    if (!HasFile(settings.pieceFolder + settings.heightMapName)) return false;
    // The three companion files are optional. A name is set only when its file exists, so an
    // untouched field means the piece goes without that data.
    if (HasFile(settings.pieceFolder + name + ".lmp")) settings.lightMapName = name + ".lmp";
    if (HasFile(settings.pieceFolder + name + ".att")) settings.attributeFileName = name + ".att";
    if (HasFile(settings.pieceFolder + name + ".lay")) settings.layerFileName = name + ".lay";
    return true;
}

// An existing manager is returned exactly as it is; the constants above apply only to one created
// here.
NuvorTerrainManager* StartTerrain(Nuvor3D* root, void* world) {
    // The client world's terrain manager, configured from the map preferences, when it made one.
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    const std::string rootPath = root ? root->GetRootPath() : "";
    if (!terrain) {
        // The non-throwing new turns a failed allocation into a null result for the caller instead
        // of an exception.
        terrain = new (std::nothrow) NuvorTerrainManager(root, world, kGridSize);
        if (!terrain) return nullptr;
        terrain->SetCellSize(kCellSize);
        terrain->SetDrawDistance(kDrawDistance);
        terrain->SetHeightRange(kMinHeight, kMaxHeight);
        terrain->SetFolders(rootPath, rootPath + "\\world\\developtexture\\", rootPath + "\\world\\texture\\");
        terrain->SetPieceBounds(16, 16);
    }
    // No map piece yet: the pieces come with the first place the world is entered at (the gate's
    // scene, then the player's), through the actor cache's loaders.
    return terrain;
}

std::string DescribeTerrain(NuvorTerrainManager& terrain) {
    std::string text = StringFormat("terrain: %zu map piece(s)", terrain.GetLoadedPieceCount());
    const TerrainSharedList& strips = terrain.GetLeafStrips();
    const TerrainSharedList& water = terrain.GetWaterStrips();
    // All four objects are dereferenced in the text below, so the drawing part is left out unless
    // every one exists.
    if (strips.buffer && water.buffer && terrain.GetTerrainVertexBuffers() && terrain.GetWaterVertexBuffers())
        text += StringFormat("; drawing: leaf strips of %d in %d indices, water strips of %d in %d, %d + %d block buffers",
                             strips.count, strips.buffer->GetCapacity(), water.count, water.buffer->GetCapacity(),
                             terrain.GetTerrainVertexBuffers()->GetMadeCount(),
                             terrain.GetWaterVertexBuffers()->GetMadeCount());
    for (int32_t x = 0; x < kGridSize; ++x) {
        for (int32_t z = 0; z < kGridSize; ++z) {
            // The shared pointer keeps the piece alive for as long as the reference taken from it
            // below is in use.
            const std::shared_ptr<NuvorMapPiece> held = terrain.FindPiece(x, z);
            if (!held) continue;
            const NuvorMapPiece& piece = *held;
            float ox, oz, centre = 0.0f;
            terrain.GetPieceOrigin(x, z, ox, oz);
            // Half a piece width from the origin is the centre: for a piece 262144 units wide,
            // 131072 along both axes.
            const float half = 0.5f * float(terrain.GetPieceWidth());
            terrain.GetHeight(ox + half, oz + half, centre);
            int32_t bits = 0;
            // Packs eight attribute queries into one number, attribute n in bit n: if only 0 and 2
            // answer 1, the result is 0x05. The sample lies one unit inside the piece, off the
            // edge where it meets its neighbours.
            for (int32_t bit = 0; bit < 8; ++bit) bits |= terrain.GetAttribute(bit, ox + 1.0f, 0.0f, oz + 1.0f) << bit;
            const TerrainLayerSet* layers = piece.GetLayers();
            // A missing light map or layer set is printed as zeros, so every piece has the same
            // fields. The cast gives the zero the type that %zu expects.
            text += StringFormat("; piece %d-%d: height %.1f at its centre, light map %d, %zu layer(s) of version %.1f, "
                                 "attribute 0x%02X at its origin, %s",
                                 x, z, centre, piece.GetLightMapTexture() ? piece.GetLightMapSize() : 0,
                                 layers ? layers->GetLayerCount() : size_t(0), layers ? layers->GetVersion() : 0.0f,
                                 bits, piece.GetNavigationMesh() ? "navigation mesh" : "no navigation mesh");
            if (piece.GetSettings().hasWater) text += StringFormat(", water at %.1f", piece.GetSettings().waterLevel);
        }
    }
    return text;
}
