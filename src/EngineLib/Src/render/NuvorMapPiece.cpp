/*
 * Builds one map square from its files and answers height and normal queries on it. The
 * constructor copies the manager's settings, then loads heights, light map, navigation mesh,
 * layers, water, ground tree and attributes in that order; a missing manager or a failed height
 * map ends it early and leaves the piece not loaded. Heights go from 16-bit file samples to one
 * float array, which the ground queries read through Sample. File names taken from the settings
 * pass through PiecePath, whose empty result the loaders treat as having no file.
 */
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "EngineLib/Src/render/TerrainAttributeMap.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "app/base/DebugTrace.h"
#include "app/base/StringFormat.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cmath>

namespace {

// A piece-local coordinate as a cell index 0..511 (NaN and far-away points clamp too).
int32_t CellIndex(float scaled) {
    // The negated test also catches NaN, which fails any ordered comparison. Both bounds come
    // before the cast because converting NaN or an out-of-range float to an integer is undefined.
    if (!(scaled >= 0.0f)) return 0;
    // Stopping at cell 511 keeps corner i + 1 at sample 512, the last of the 513. A point exactly
    // on the far edge counts as the end of cell 511.
    if (scaled >= float(NuvorMapPiece::kCells - 1)) return NuvorMapPiece::kCells - 1;
    return int32_t(scaled);
}

gfx::Vector3 Upward(const gfx::Vector3& a, const gfx::Vector3& b) {
    gfx::Vector3 n = gfx::Cross(a, b);
    return n.y < 0.0f ? -n : n;
}

}  // namespace

NuvorMapPiece::NuvorMapPiece(NuvorTerrainManager* manager) : m_manager(manager) {
    if (!manager) {
        Fail("no terrain manager");
        return;
    }
    m_settings = manager->GetMapSettings();
    m_pieceX = m_settings.pieceX;
    m_pieceZ = m_settings.pieceZ;

    if (!LoadHeightMap(m_settings.pieceFolder, m_settings.heightMapName)) return;
    LoadLightMap(m_settings.pieceFolder, m_settings.lightMapName);
    LoadNavigationMesh(m_settings.pieceFolder, m_pieceX, m_pieceZ);

    const double t0 = NuvorPerformanceTime();
    m_layers = std::make_unique<TerrainLayerSet>(this);
    if (!m_settings.layerFileName.empty()) {
        const std::string path = PiecePath(m_settings.pieceFolder, m_settings.layerFileName);
        if (!path.empty()) m_layers->Load(path.c_str());
    }
    NuvorTrace("loading layer time %f", NuvorPerformanceTime() - t0);
    // The water surface and the drawable ground follow the layers.
    if (manager->GetCellSize() >= 1.0f && m_settings.hasWater)
        m_water = std::make_unique<NuvorWaterQuadTree>(this, m_settings.waterValueA, m_settings.waterValueA,
                                                       m_settings.waterLevel, m_settings.waterTexture1.c_str(),
                                                       m_settings.waterTexture2.c_str(), m_settings.waterColor);
    // Below a cell size of 1 the piece gets neither tree nor water, and Render returns false.
    // GetHeight and GetNormal use the same limit, since TriangleAt cuts the size to a whole number
    // and divides by it.
    if (manager->GetCellSize() >= 1.0f) m_tree = std::make_unique<NuvorTerrainQuadTree>(this);

    if (!m_settings.attributeFileName.empty()) {
        m_attributes = std::make_unique<TerrainAttributeMap>(this);
        const std::string path = PiecePath(m_settings.pieceFolder, m_settings.attributeFileName);
        if (!path.empty()) m_attributes->Load(path.c_str());
    }
    // Relaxed order makes only the time itself atomic; a thread that reads it must not take it as
    // a sign that other fields are ready.
    m_keepUntil.store(NuvorPerformanceTime(), std::memory_order_relaxed);
    m_shoreWidth = kShoreWidth;
    m_loaded = true;
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them. The two trees were built with a pointer to this piece, so they go while
// its attributes, layers and heights still exist.
NuvorMapPiece::~NuvorMapPiece() {
    m_water.reset();
    m_tree.reset();
    m_attributes.reset();
    m_layers.reset();
    if (m_navigationMesh) {
        // The mesh is an opaque pointer made by the game's load callback, so it is given back
        // through the matching callback and not deleted here.
        if (nuvor::NavMeshReleaseCallback release = nuvor::GetEngineCallbacks().releaseNavMesh) release(m_navigationMesh);
        m_navigationMesh = nullptr;
    }
    // The height record goes last, with the piece's member.
}

NuvorHeightMap::~NuvorHeightMap() {
    std::vector<float>().swap(heights);
    for (std::vector<uint8_t>& grid : layers) std::vector<uint8_t>().swap(grid);
    blendTexture.reset();
}

void NuvorMapPiece::Fail(const std::string& text) {
    m_failure = text;
    m_loaded = false;
}

std::string NuvorMapPiece::PiecePath(const std::string& folder, const std::string& name) const {
    if (!plat::IsContainedRelativePath(name)) {
        NuvorException(4, StringFormat("map %d %d file name refused: %s", m_pieceX, m_pieceZ, name.c_str()),
                       "NuvorMapPiece::PiecePath");
        return std::string();
    }
    // The folder comes from the map descriptor: it must lie below the data root.
    const std::string& root = m_manager ? m_manager->GetRootPath() : std::string();
    if (!root.empty()) {
        // A separator must follow the root, so a sibling with the same prefix is refused: for root
        // data/map, data/map/a/ passes but data/map2/a/ has a 2 where the slash belongs. The
        // length test comes first to keep that index inside the string. The root itself must come
        // without a trailing separator.
        const bool below = folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
                           (folder[root.size()] == '\\' || folder[root.size()] == '/') &&
                           plat::IsContainedRelativePath(folder.substr(root.size() + 1));
        if (!below) {
            NuvorException(4, StringFormat("map %d %d folder refused: %s", m_pieceX, m_pieceZ, folder.c_str()),
                           "NuvorMapPiece::PiecePath");
            return std::string();
        }
    }
    // Nothing is put between the two parts, so the folder has to end in its own separator.
    return folder + name;
}

void NuvorMapPiece::UpdateStreaming(float x, float y, float z, int32_t blockSize, int32_t nearBlocks,
                                    int32_t onePerCall) {
    if (m_water) m_water->UpdateStreaming(x, y, z, blockSize, nearBlocks, onePerCall);
    if (m_tree) m_tree->UpdateStreaming(x, y, z, blockSize, nearBlocks, onePerCall);
}

bool NuvorMapPiece::Render(float x, float z) {
    if (!m_tree || !m_manager) return false;
    const float cell = m_manager->GetCellSize();
    // The eye's own leaf, also outside the piece (a neighbour's ground is drawn from where the eye
    // stands, not from the piece's nearest edge); kept in range for far or broken values.
    const auto leaf = [cell](float at) {
        const float cells = at / cell;
        const float bounded = cells == cells ? std::clamp(cells, -1.0e6f, 1.0e6f) : 0.0f;
        return int32_t(bounded) / NuvorTerrainManager::kCellsPerLeaf;
    };
    m_tree->ProcessAndRender(leaf(x), leaf(z), 0, 0);
    return true;
}

std::string NuvorMapPiece::NavigationFileName(const std::string& folder, int32_t pieceX, int32_t pieceZ) {
    return folder + std::to_string(pieceX) + "-" + std::to_string(pieceZ) + ".navi";
}

// ---- height map ----

bool NuvorMapPiece::ReadHeightSamples(const std::string& path, std::vector<uint16_t>& samples) {
    EngineMemoryFile file;
    if (path.empty() || !file.Open(path.c_str())) return false;
    const int32_t size = file.m_BufSize;
    const uint8_t* data = file.Data();
    if (!data) return false;
    auto le16 = [](const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); };
    // This layout must be tested first: 526346 bytes make 263173 samples, whose root also
    // truncates to 513, so a headered file would otherwise pass as a bare one and its header would
    // be read as heights.
    if (size == kHeaderedSize) {
        int32_t width = 0, height = 0;
        if (!file.ReadInt(&width) || !file.ReadInt(&height)) return false;
        // The header must describe the samples that follow; anything else is refused unread.
        if (width != kSamples || height != kSamples) return false;
        m_heightMap.width = width;
        m_heightMap.height = height;
        samples.resize(size_t(width) * size_t(height));
        const uint8_t* p = data + 8;
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = le16(p + 2 * i);
        return true;
    }
    // A bare file is judged by the truncated root of its sample count: 526338 bytes give exactly
    // 513, and a few bytes more are ignored. A side of 513 also proves that the loop below has
    // enough data.
    const int32_t count = size / 2;
    const int32_t side = int32_t(std::sqrt(double(count)));
    if (side != kSamples) return false;
    m_heightMap.width = m_heightMap.height = side;
    samples.resize(size_t(side) * size_t(side));
    // Stored last row first.
    for (int32_t k = 0; k < side; ++k) {
        const uint8_t* row = data + size_t(k) * size_t(side) * 2;
        // File row 0 lands in grid row 512 and file row 512 in grid row 0; the headered layout is
        // copied without this flip.
        uint16_t* target = samples.data() + size_t(side - 1 - k) * size_t(side);
        for (int32_t x = 0; x < side; ++x) target[x] = le16(row + 2 * x);
    }
    return true;
}

void NuvorMapPiece::ConvertHeights(const std::vector<uint16_t>& samples) {
    const float minimum = m_manager->GetMinHeight();
    // Sample 0 maps to the minimum and 65535 to the maximum. With limits 0 and 6553.5 the step is
    // 0.1, so sample 1000 becomes height 100.
    const float step = float((double(m_manager->GetMaxHeight()) - double(minimum)) * (1.0 / 65535.0));
    m_heightMap.heights.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) m_heightMap.heights[i] = float(samples[i]) * step + minimum;
}

bool NuvorMapPiece::LoadHeightMap(const std::string& folder, const std::string& name) {
    std::vector<uint16_t> samples;
    const std::string path = PiecePath(folder, name);
    if (!ReadHeightSamples(path, samples)) {
        // A piece without its 513 x 513 heights has nothing to stand on: it is refused whole.
        const std::string text = StringFormat("map %d %d heightmapsize wrong ", m_pieceX, m_pieceZ);
        plat::ShowMessageBox(text, "ERR", plat::MB_OK);
        // The queries test for an empty array before they index it, so a failed piece answers
        // height 0 and a straight-up normal.
        m_heightMap.heights.clear();
        m_heightMap.width = m_heightMap.height = 0;
        Fail(text);
        return false;
    }
    ConvertHeights(samples);
    return true;
}

// ---- light map ----

void NuvorMapPiece::LoadLightMap(const std::string& folder, const std::string& name) {
    for (std::vector<uint8_t>& plane : m_heightMap.layers) plane.clear();
    bool read = false;
    // With no name, or with a wrong size, the planes get the default value and a texture is still
    // built. A refused path or a file that does not open leaves at once, and the piece has no
    // light map texture.
    if (!name.empty()) {
        EngineMemoryFile file;
        const std::string path = PiecePath(folder, name);
        if (path.empty() || !file.Open(path.c_str())) return;  // no light map texture
        int32_t width = 0, height = 0;
        if (file.ReadInt(&width) && file.ReadInt(&height)) {
            // Square maps only; the planes must all be there.
            const int64_t planeSize = int64_t(width) * int64_t(height);
            // The side limit is tested before the product is tripled, so huge header values cannot
            // overflow it. A side of 512 needs 3 * 262144 = 786432 bytes after the header.
            if (width > 0 && width == height && width <= int32_t(gfx::kMaxTextureSide) &&
                int64_t(file.m_BufSize) - file.m_ReadPos >= 3 * planeSize) {
                for (std::vector<uint8_t>& plane : m_heightMap.layers) {
                    plane.resize(size_t(planeSize));
                    file.Read(plane.data(), int32_t(planeSize));
                }
                m_heightMap.layerSize = width;
                read = true;
            }
        }
        if (!read)
            NuvorException(4, StringFormat("%s light map size wrong, default used", path.c_str()),
                           "NuvorMapPiece::LoadLightMap");
    }
    if (!read) {
        m_heightMap.layerSize = kDefaultLightMapSize;
        for (std::vector<uint8_t>& plane : m_heightMap.layers)
            plane.assign(size_t(kDefaultLightMapSize) * kDefaultLightMapSize, kDefaultLight);
    }
    BuildLightMapTexture();
    for (std::vector<uint8_t>& plane : m_heightMap.layers) std::vector<uint8_t>().swap(plane);
}

void NuvorMapPiece::BuildLightMapTexture() {
    m_heightMap.blendTexture.reset();
    auto texture = std::make_unique<NuvorImageTexture>(m_manager->GetRoot(), NuvorMultiRender::GetInstance());
    const int32_t size = m_heightMap.layerSize;
    // On either failure the local pointer drops the new texture and the piece stays without one;
    // the member is set only after the pixels are written.
    if (!texture->Create(size, size, 1) || !texture->Lock()) return;
    for (int32_t i = 0; i < size; ++i) {
        const size_t row = size_t(i) * size_t(size);
        for (int32_t j = 0; j < size; ++j)
            texture->SetPixel(j, i, m_heightMap.layers[0][row + j], m_heightMap.layers[1][row + j], m_heightMap.layers[2][row + j], 255);
    }
    texture->Unlock();
    texture->FilterLevels();
    m_heightMap.blendTexture = std::move(texture);
}

// ---- navigation mesh ----

bool NuvorMapPiece::LoadNavigationMesh(const std::string& folder, int32_t pieceX, int32_t pieceZ) {
    nuvor::NavMeshLoadCallback load = nuvor::GetEngineCallbacks().loadNavMesh;
    if (!load) return false;
    m_navigationMesh = load(NavigationFileName(folder, pieceX, pieceZ).c_str());
    return m_navigationMesh != nullptr;
}

// ---- queries ----

NuvorMapPiece::Triangle NuvorMapPiece::TriangleAt(float localX, float localZ) const {
    // Needs filled heights and a cell size of at least 1, which both callers check. Each cell is
    // cut from corner (i+1, j) to corner (i, j+1), so those two heights serve both triangles. With
    // cell size 100, point (250, 130) lies in cell (2, 1) at u = 50, v = 30; the sum 80 picks the
    // near triangle and Sample(2, 1). Point (280, 150) gives 80 + 50 = 130, so the far one and
    // Sample(3, 2).
    const int32_t cell = int32_t(m_manager->GetCellSize());
    const float c = float(cell);
    const float inverse = 1.0f / c;
    const int32_t i = CellIndex(localX * inverse), j = CellIndex(localZ * inverse);
    Triangle t;
    t.c = c;
    // The cell is clamped but the offsets are not, so a point outside the piece continues the
    // plane of the edge cell's triangle.
    t.u = localX - float(i * cell);
    t.v = localZ - float(j * cell);
    t.h10 = Sample(i + 1, j);
    t.h01 = Sample(i, j + 1);
    // Exactly on the diagonal the near triangle counts.
    t.far = t.u + t.v > c;
    t.h = t.far ? Sample(i + 1, j + 1) : Sample(i, j);
    return t;
}

float NuvorMapPiece::GetHeight(float localX, float localZ) const {
    if (m_heightMap.heights.empty() || !(m_manager->GetCellSize() >= 1.0f)) return 0.0f;
    const Triangle t = TriangleAt(localX, localZ);
    // The far triangle is measured back from its own corner, hence c - u and c - v; on the
    // diagonal both formulas give the same height.
    if (t.far) return t.h + (t.h01 - t.h) * (t.c - t.u) / t.c + (t.h10 - t.h) * (t.c - t.v) / t.c;
    // With c = 100, corners h = 10, h10 = 20, h01 = 30 and the point at u = 50, v = 25, this is 10
    // + 5 + 5 = 20.
    return t.h + (t.h10 - t.h) * t.u / t.c + (t.h01 - t.h) * t.v / t.c;
}

int32_t NuvorMapPiece::GetNormal(float localX, float localZ, gfx::Vector3& normal) const {
    normal = gfx::Vector3(0.0f, 1.0f, 0.0f);
    if (m_heightMap.heights.empty() || !(m_manager->GetCellSize() >= 1.0f)) return 1;
    // The normals below are the plane's slopes multiplied by c * c, which spares a division. Their
    // y is at least 1, so there is always a length to normalise.
    const Triangle t = TriangleAt(localX, localZ);
    if (t.far)
        normal = gfx::Vector3(t.c * (t.h01 - t.h), t.c * t.c, t.c * (t.h10 - t.h));
    else
        normal = gfx::Vector3(-t.c * (t.h10 - t.h), t.c * t.c, -t.c * (t.h01 - t.h));
    normal.Normalize();
    return 1;
}

float NuvorMapPiece::GetGridHeight(int32_t gridX, int32_t gridZ) const {
    if (m_heightMap.heights.empty()) return 0.0f;
    // The range stops one sample short of the borders to match GetGridNormal, which reads the
    // neighbours on both sides. Column 0 therefore answers with sample 1, and 512 with sample 511.
    gridX = gridX < 1 ? 1 : gridX > kCells - 1 ? kCells - 1 : gridX;
    gridZ = gridZ < 1 ? 1 : gridZ > kCells - 1 ? kCells - 1 : gridZ;
    return Sample(gridX, gridZ);
}

int32_t NuvorMapPiece::GetGridNormal(int32_t gridX, int32_t gridZ, gfx::Vector3& normal) const {
    normal = gfx::Vector3(0.0f, 1.0f, 0.0f);
    if (m_heightMap.heights.empty()) return 1;
    gridX = gridX < 1 ? 1 : gridX > kCells - 1 ? kCells - 1 : gridX;
    gridZ = gridZ < 1 ? 1 : gridZ > kCells - 1 ? kCells - 1 : gridZ;
    const float c = float(int32_t(m_manager->GetCellSize()));
    const float h = Sample(gridX, gridZ);
    const gfx::Vector3 east(c, Sample(gridX + 1, gridZ) - h, 0.0f);
    const gfx::Vector3 north(0.0f, Sample(gridX, gridZ + 1) - h, c);
    const gfx::Vector3 west(-c, Sample(gridX - 1, gridZ) - h, 0.0f);
    const gfx::Vector3 south(0.0f, Sample(gridX, gridZ - 1) - h, -c);
    // Neighbouring edges pair up into the four faces around the sample, and Upward makes the order
    // of each pair irrelevant. The loop then scales each face to length 1 before adding it, so a
    // steep face weighs no more than a flat one.
    const gfx::Vector3 faces[4] = {Upward(east, north), Upward(north, west), Upward(west, south),
                                   Upward(south, east)};
    gfx::Vector3 sum;
    for (gfx::Vector3 face : faces) sum += face.Normalize();
    normal = (sum * 0.25f).Normalize();
    return 1;
}
