/*
 * Keeps the table of map pieces, answers ground queries for world points and drives the streaming
 * and drawing of the pieces near the camera. A world point is turned into a piece index and a
 * piece-local point, and the piece found under that key does the real work. Table changes happen
 * under m_lock and raise m_generation when a piece changes, which tells the owner thread that its
 * lock-free shortcut in AskPieceAt is out of date. SetCellSize has to come before position queries
 * and drawing, because the piece width and depth derive from it. The shared strips, pools and
 * water objects depend on the render device.
 */
#include "EngineLib/Src/render/NuvorTerrainManager.h"

#include "EngineLib/Src/render/FramePassClock.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "EngineLib/Src/render/TerrainAttributeMap.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "platform/Clock.h"

#include <cmath>
#include <utility>

namespace {

// A function-local static is built on first use, so IsAlive can be asked before any manager exists
// and whatever the order of static initialisation.
std::mutex& AliveLock() {
    static std::mutex lock;
    return lock;
}
bool g_terrainAlive = false;

// Truncation toward zero of a float quotient, kept inside int32 for any input.
int32_t TruncToInt(float value) {
    // Only NaN differs from itself. It is caught first because it would fail both range tests
    // below and reach the cast, which is undefined for it.
    if (!(value == value)) return 0;
    // 2147483520 is the largest float below 2^31; the next one up no longer fits an int32_t, and
    // casting it would be undefined.
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483520.0f) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

bool NuvorTerrainManager::IsAlive() {
    std::lock_guard<std::mutex> lock(AliveLock());
    return g_terrainAlive;
}

void NuvorTerrainManager::SetAlive(bool alive) {
    std::lock_guard<std::mutex> lock(AliveLock());
    g_terrainAlive = alive;
}

NuvorTerrainManager::NuvorTerrainManager(Nuvor3D* root, void* world, int32_t gridSize)
    : m_root(root),
      m_world(world),
      m_layerTextures(std::make_unique<LayerTextureCache>(this)),
      m_alphaTextures(std::make_unique<AlphaTextureMap>()),
      m_leafIndexLists(std::make_unique<LeafIndexListCache>()),
      m_nodes(std::make_unique<NuvorTerrainQNodePool>()),
      m_waterNodes(std::make_unique<NuvorWaterQNodePool>()) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Makes an empty entry for each grid place: a grid size of 2 gives the keys 0, 64, 1 and
        // 65. An entry without a piece counts as not loaded.
        for (int32_t x = 0; x < gridSize; ++x)
            for (int32_t z = 0; z < gridSize; ++z) m_pieces.try_emplace(KeyOf(x, z));
    }
    using namespace terraingeometry;
    m_leafScratch[0].resize(size_t(kTerrainLeafVertices) * vertexform::Static44.vertexSize);
    m_leafScratch[1].resize(m_leafScratch[0].size());
    m_waterScratch[0].resize(size_t(kWaterLeafVertices) * vertexform::Static36.vertexSize);
    m_waterScratch[1].resize(m_waterScratch[0].size());
    m_indexScratch.resize(kIndexScratch);
    // Without a device the pools and strips stay empty, and the null strip buffer later makes
    // Update and the render calls return early.
    if (gfx::RenderDevice* device = GetRenderDevice()) {
        m_terrainBuffers = std::make_unique<NuvorTerrainVertexBufferPool>(device, vertexform::Static44, kPoolBuffers,
                                                                          kCopies * kTerrainLeafVertices);
        m_waterBuffers = std::make_unique<NuvorWaterVertexBufferPool>(device, kPoolBuffers, kCopies * kWaterLeafVertices);
        BuildLeafStrips();
        BuildWaterStrips();
    }
    const NuvorCamera* camera = GetCamera();
    m_horizon = std::make_unique<NuvorOcclusionHorizon>(camera ? int32_t(camera->GetViewportWidth()) : 0,
                                                        camera ? int32_t(camera->GetViewportHeight()) : 0);
    if (GetRenderDevice()) {
        MakeScreenQuad();
        MakeReflectionTarget(true);
    }
    if (m_root && m_root->GetMainRender()) m_root->GetMainRender()->SetTerrainManager(this);
    // Set last, so that another thread seeing the flag does not meet a half-built manager.
    SetAlive(true);
}

NuvorTerrainManager::~NuvorTerrainManager() {
    // The main render lets go of the manager first, before anything it could reach through that
    // pointer is torn down.
    if (m_root && m_root->GetMainRender()) m_root->GetMainRender()->SetTerrainManager(nullptr);
    std::map<int32_t, PieceEntry> pieces;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The table is emptied under the lock, but the pieces are destroyed from the local map
        // after it is released, so their destructors do not run with m_lock held.
        pieces.swap(m_pieces);
        m_generation.fetch_add(1, std::memory_order_release);
    }
    // These references would otherwise keep pieces alive past the clear below, until after the
    // pools they return nodes to are gone.
    for (LastAsked& last : m_lastAsked) last = LastAsked{};
    // The pieces' trees give their nodes and buffers back while the pools still stand; a piece
    // someone still holds finds the manager gone and leaves its nodes alone.
    pieces.clear();
    SetAlive(false);
    ReleaseDeviceObjects();
    m_leafStrips.Release();
    m_waterStrips.Release();
    m_fullLeafList.Release();
    m_lodLists.Release();
}

void NuvorTerrainManager::SetCellSize(float cellSize) {
    m_cellSize = cellSize;
    // A cell size of 100 gives pieces 51200 units wide. The size is cut to a whole number, and the
    // index and origin calculations all use that whole number so that they agree.
    m_pieceWidth = m_pieceDepth = TruncToInt(float(kCellsPerPiece) * cellSize);
}

void NuvorTerrainManager::SetFolders(const std::string& rootPath, const std::string& developTextureFolder,
                                     const std::string& textureFolder) {
    m_rootPath = rootPath;
    m_developTextureFolder = developTextureFolder;
    m_textureFolder = textureFolder;
}

// ---- piece table ----

PieceEntry* NuvorTerrainManager::FindEntry(int32_t pieceX, int32_t pieceZ) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_pieces.find(KeyOf(pieceX, pieceZ));
    // The pointer stays good after the lock is released because std::map does not move its nodes
    // and entries are not erased before destruction. The lock does not cover what the caller then
    // reads through it.
    return found == m_pieces.end() ? nullptr : &found->second;
}

bool NuvorTerrainManager::AddEntry(int32_t key, const PieceEntry& entry) {
    std::lock_guard<std::mutex> lock(m_lock);
    const bool added = m_pieces.emplace(key, entry).second;
    // An entry without a piece changes no query's answer, so the generation stays and the owner's
    // remembered pieces remain usable.
    if (added && entry.piece) m_generation.fetch_add(1, std::memory_order_release);
    return added;
}

void NuvorTerrainManager::SetPiece(int32_t key, std::shared_ptr<NuvorMapPiece> piece) {
    std::shared_ptr<NuvorMapPiece> previous;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_pieces.find(key);
        if (found == m_pieces.end()) {
            PieceEntry entry;
            if (piece) {
                entry.pieceX = piece->GetPieceX();
                entry.pieceZ = piece->GetPieceZ();
            }
            entry.piece = std::move(piece);
            m_pieces.emplace(key, std::move(entry));
            m_generation.fetch_add(1, std::memory_order_release);
            return;
        }
        // The old piece is moved out rather than overwritten, since overwriting could run its
        // destructor while the lock is held.
        previous = std::move(found->second.piece);
        found->second.piece = std::move(piece);
        m_generation.fetch_add(1, std::memory_order_release);
    }
    ForgetLastAsked();
    // The replaced piece dies here, outside the lock, unless a query still holds it.
}

std::shared_ptr<NuvorMapPiece> NuvorTerrainManager::RemovePiece(int32_t key) {
    std::shared_ptr<NuvorMapPiece> removed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_pieces.find(key);
        if (found == m_pieces.end()) return nullptr;
        // Only the piece leaves; the entry remains with a null pointer, so a later SetPiece finds
        // it and takes the replacing branch.
        removed = std::move(found->second.piece);
        m_generation.fetch_add(1, std::memory_order_release);
    }
    ForgetLastAsked();
    return removed;
}

// On the owner thread a piece let go is not kept alive by its last query; elsewhere the owner's next
// query sees the generation moved and lets go of it.
void NuvorTerrainManager::ForgetLastAsked() {
    // m_lastAsked has no lock of its own, so only the owner thread may touch it.
    if (std::this_thread::get_id() == m_owner)
        for (LastAsked& last : m_lastAsked) last.piece.reset();
}

std::shared_ptr<NuvorMapPiece> NuvorTerrainManager::FindPiece(int32_t pieceX, int32_t pieceZ) {
    std::shared_ptr<NuvorMapPiece> piece;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_pieces.find(KeyOf(pieceX, pieceZ));
        if (found == m_pieces.end()) return nullptr;
        piece = found->second.piece;
    }
    // Stamping can wait until the lock is released because the local reference already keeps the
    // piece alive.
    if (piece) StampUse(*piece);
    return piece;
}

// A 30 s keep needs no finer clock than the coarse one: the fine clock's reading was a third of a
// height query.
void NuvorTerrainManager::StampUse(NuvorMapPiece& piece) { piece.SetKeepUntil(plat::CoarsePerfSeconds() + kKeepSeconds); }

template <typename Ask>
bool NuvorTerrainManager::AskPieceAt(float x, float z, Ask&& ask) {
    float lx, lz;
    int32_t px, pz;
    ToPieceLocal(x, z, lx, lz);
    GetPieceIndex(x, z, px, pz);
    const int32_t key = KeyOf(px, pz);
    // The owner's queries mostly ask the piece they asked last (the lock's two atomic operations were
    // most of a height query); the held reference keeps it alive should the loader replace it meanwhile.
    if (std::this_thread::get_id() == m_owner) {
        // Places repeat every four pieces each way: piece (5, 2) takes place 1 + 4 * 2 = 9, and so
        // does (1, 2), which is why the key is compared as well. The unsigned casts keep the place
        // in 0 to 15 for negative indices: -1 gives 3.
        LastAsked& last = m_lastAsked[uint32_t(px) % kLastAskedSpan + kLastAskedSpan * (uint32_t(pz) % kLastAskedSpan)];
        // The acquire load pairs with the release increments made by the table's writers.
        const uint32_t generation = m_generation.load(std::memory_order_acquire);
        // An empty place, another piece's key or a moved generation each send the query to the
        // locked table. Otherwise it goes on without the lock.
        if (!last.piece || last.key != key || last.generation != generation) {
            // The table changed: the other places may hold pieces it let go, which must not live on.
            if (last.piece && last.generation != generation) ForgetLastAsked();
            std::shared_ptr<NuvorMapPiece> previous;  // let go outside the lock
            std::lock_guard<std::mutex> lock(m_lock);
            auto found = m_pieces.find(key);
            if (found == m_pieces.end() || !found->second.piece) return false;
            // The old reference moves to a variable declared before the guard. Locals are
            // destroyed in reverse order, so the mutex is unlocked before that piece can be
            // deleted.
            previous = std::exchange(last.piece, found->second.piece);
            last.key = key;
            // Read again under the lock, so that the number belongs to the piece just taken and
            // not to a table state before it. Relaxed order is enough because writers hold the
            // same lock.
            last.generation = m_generation.load(std::memory_order_relaxed);
        }
        NuvorMapPiece& piece = *last.piece;
        StampUse(piece);
        return ask(piece, lx, lz);
    }
    // Other threads ask under the table's lock: the loader cannot replace the piece meanwhile.
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_pieces.find(key);
    if (found == m_pieces.end() || !found->second.piece) return false;
    NuvorMapPiece& piece = *found->second.piece;
    StampUse(piece);
    // The callback runs with m_lock held here, and std::mutex is not recursive, so a callback must
    // not call a manager method that takes the lock.
    return ask(piece, lx, lz);
}

std::shared_ptr<NuvorMapPiece> NuvorTerrainManager::PeekPiece(int32_t pieceX, int32_t pieceZ) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_pieces.find(KeyOf(pieceX, pieceZ));
    return found == m_pieces.end() ? nullptr : found->second.piece;
}

std::shared_ptr<NuvorMapPiece> NuvorTerrainManager::LoadPiece(const MapSettings& settings) {
    // The settings go in before the piece is made, because the piece receives only the manager and
    // starts from the settings held there.
    m_mapSettings = settings;
    auto piece = std::make_shared<NuvorMapPiece>(this);
    // A piece that failed to load is dropped here, and whatever the table held under that key
    // stays in place.
    if (!piece->IsLoaded()) return nullptr;
    SetPiece(KeyOf(settings.pieceX, settings.pieceZ), piece);
    return piece;
}

size_t NuvorTerrainManager::GetEntryCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pieces.size();
}

size_t NuvorTerrainManager::GetLoadedPieceCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    size_t count = 0;
    for (const auto& [key, entry] : m_pieces) count += entry.piece ? 1 : 0;
    return count;
}

// ---- coordinates ----

void NuvorTerrainManager::GetPieceIndex(float x, float z, int32_t& pieceX, int32_t& pieceZ) const {
    // With a width of 51200, x = 120000 gives index 2. Truncation is toward zero, so x = -100 also
    // gives index 0. A zero width, as before SetCellSize, gives 0 instead of a division by zero.
    pieceX = m_pieceWidth ? TruncToInt(x / float(m_pieceWidth)) : 0;
    pieceZ = m_pieceDepth ? TruncToInt(z / float(m_pieceDepth)) : 0;
}

void NuvorTerrainManager::GetPieceOrigin(int32_t pieceX, int32_t pieceZ, float& x, float& z) const {
    x = float(pieceX) * float(m_pieceWidth);
    z = float(pieceZ) * float(m_pieceDepth);
}

void NuvorTerrainManager::ToPieceLocal(float x, float z, float& localX, float& localZ) const {
    int32_t px, pz;
    GetPieceIndex(x, z, px, pz);
    // Continuing that example, 120000 - 51200 * 2 leaves 17600 as the local coordinate.
    localX = x - float(m_pieceWidth) * float(px);
    localZ = z - float(m_pieceDepth) * float(pz);
}

bool NuvorTerrainManager::GetPieceRange(const gfx::Vector3& position, int32_t& xMin, int32_t& xMax, int32_t& zMin,
                                        int32_t& zMax) const {
    const int32_t cx = m_cellSize != 0.0f ? TruncToInt(position.x / m_cellSize) : 0;
    const int32_t cz = m_cellSize != 0.0f ? TruncToInt(position.z / m_cellSize) : 0;
    // The reach is counted in cells, 32 for each unit of draw distance. At cell 700 with a
    // distance of 10 it is 320, so cells 380 to 1020 give pieces 0 to 1. The sums are 64-bit
    // because a cell index may already sit at the int32 limits.
    const int64_t reach = int64_t(kLeavesPerPiece) * m_drawDistance;
    xMin = int32_t((int64_t(cx) - reach) / kCellsPerPiece);
    xMax = int32_t((int64_t(cx) + reach) / kCellsPerPiece);
    zMin = int32_t((int64_t(cz) - reach) / kCellsPerPiece);
    zMax = int32_t((int64_t(cz) + reach) / kCellsPerPiece);
    if (xMin < 0) xMin = 0;
    if (zMin < 0) zMin = 0;
    // Low ends are clamped to 0 and high ends to the bound less one. The range may come out empty,
    // with the minimum above the maximum, and loops over it then do nothing.
    if (xMax >= m_boundX) xMax = m_boundX - 1;
    if (zMax >= m_boundZ) zMax = m_boundZ - 1;
    return true;
}

bool NuvorTerrainManager::IsPieceInRange(float localX, float, float localZ, int32_t blockSize,
                                         int32_t blockDistance) const {
    if (blockSize == 0) return false;
    const float inverse = 1.0f / float(blockSize);
    const int32_t bx = TruncToInt(localX * inverse), bz = TruncToInt(localZ * inverse);
    // A piece is 512 cells wide, or 8 blocks of 64, and the point's block is measured against each
    // of them.
    for (int32_t i = 0; i < 8; ++i) {
        for (int32_t j = 0; j < 8; ++j) {
            const double g = double(i) - bx, h = double(j) - bz;
            // The distance is truncated before the comparison. From block (9, 9) the nearest block
            // (7, 7) is 2.83 away, which counts as 2 and passes a limit of 2; from (10, 0) the
            // nearest is 3 away and fails.
            if (int64_t(std::sqrt(g * g + h * h)) <= blockDistance) return true;
        }
    }
    return false;
}

// ---- ground queries ----

bool NuvorTerrainManager::GetHeight(float x, float z, float& height) {
    // Set before the query so that the caller reads 0 when no piece is loaded there.
    height = 0.0f;
    return AskPieceAt(x, z, [&](const NuvorMapPiece& piece, float lx, float lz) {
        height = piece.GetHeight(lx, lz);
        return true;
    });
}

bool NuvorTerrainManager::GetNormal(float x, float z, gfx::Vector3& normal) {
    // Straight up is the answer left in place when no piece is loaded there.
    normal = gfx::Vector3(0.0f, 1.0f, 0.0f);
    return AskPieceAt(x, z, [&](const NuvorMapPiece& piece, float lx, float lz) {
        piece.GetNormal(lx, lz, normal);
        return true;
    });
}

bool NuvorTerrainManager::GetAttribute(int32_t bit, float x, float, float z) {
    return AskPieceAt(x, z, [&](NuvorMapPiece& piece, float lx, float lz) {
        // False covers a clear bit, a piece without an attribute map and a point with no piece;
        // callers cannot tell these apart.
        return piece.GetAttributeMap() && piece.GetAttributeMap()->GetBit(bit, lx, lz);
    });
}

bool NuvorTerrainManager::GetSampleHeight(int32_t sampleX, int32_t sampleZ, float& height) {
    const int32_t px = sampleX / kCellsPerPiece, pz = sampleZ / kCellsPerPiece;
    const std::shared_ptr<NuvorMapPiece> piece = FindPiece(px, pz);
    if (!piece) {
        height = 0.0f;
        return false;
    }
    // Sample 1000 is sample 488 of piece 1. Sample 512 is answered by piece 1 as its sample 0, not
    // by piece 0 as its last one.
    height = piece->GetGridHeight(sampleX - kCellsPerPiece * px, sampleZ - kCellsPerPiece * pz);
    return true;
}

// ---- drawing ----

gfx::RenderDevice* NuvorTerrainManager::GetRenderDevice() const {
    return m_root && m_root->GetDevice() ? m_root->GetDevice()->GetD3DDevice() : nullptr;
}

NuvorCamera* NuvorTerrainManager::GetCamera() const { return m_root ? m_root->GetCamera() : nullptr; }

void NuvorTerrainManager::BuildLeafStrips() {
    using namespace terraingeometry;
    gfx::RenderDevice* device = GetRenderDevice();
    const std::vector<uint16_t> strip = LeafStripList(kTerrainCells);
    // The strip is repeated with its indices moved on by one leaf's vertices per copy, matching
    // the pool's buffers, which hold kCopies leaves each. The count passed on is that of a single
    // strip.
    m_leafStrips.Build(device, Replicate(strip, kCopies, kTerrainLeafVertices), int32_t(strip.size()));
    m_fullLeafList.Release();
    m_lodLists.Release();
    // Only one of the two lists is built, depending on the drawing path. Both were released above,
    // so a rebuild on the other path leaves no stale list behind.
    if (!UsesLayerIndexLists()) m_lodLists.Build(device);
    if (UsesLayerIndexLists()) {
        const std::vector<uint16_t> copies = Replicate(FullLeafTriangleList(), kCopies, kTerrainLeafVertices);
        m_fullLeafList.Build(device, copies, int32_t(copies.size()));
    }
}

void NuvorTerrainManager::BuildWaterStrips() {
    using namespace terraingeometry;
    const std::vector<uint16_t> strip = LeafStripList(kWaterCells);
    m_waterStrips.Build(GetRenderDevice(), Replicate(strip, kCopies, kWaterLeafVertices), int32_t(strip.size()));
}

void NuvorTerrainManager::InvalidateDeviceObjects() {
    ReleaseDeviceObjects();
    m_leafStrips.Release();
    m_waterStrips.Release();
    m_fullLeafList.Release();
    m_lodLists.Release();
}

void NuvorTerrainManager::RestoreDeviceObjects() {
    if (!GetRenderDevice()) return;
    BuildLeafStrips();
    BuildWaterStrips();
    // Unlike the strips, which are rebuilt each time, the quad and the reflection target are made
    // only when absent.
    if (!m_screenQuad) MakeScreenQuad();
    if (!m_reflection) MakeReflectionTarget(false);
}

void NuvorTerrainManager::Update() {
    NuvorCamera* camera = GetCamera();
    // A missing strip buffer means there are no device objects to draw with, and a cell size below
    // 1 covers the unset value of 0.
    if (!camera || !m_leafStrips.buffer || m_cellSize < 1.0f) return;
    const gfx::Vector3 eye = camera->GetPosition();
    int32_t xMin, xMax, zMin, zMax;
    GetPieceRange(eye, xMin, xMax, zMin, zMax);
    const int32_t blockSize = TruncToInt(float(kBlockCells) * m_cellSize);
    for (int32_t x = xMin; x <= xMax; ++x) {
        for (int32_t z = zMin; z <= zMax; ++z) {
            // FindPiece rather than PeekPiece, so that each loaded piece in range has its keep
            // time renewed by this call.
            const std::shared_ptr<NuvorMapPiece> piece = FindPiece(x, z);
            if (!piece) continue;
            float ox, oz;
            GetPieceOrigin(x, z, ox, oz);
            // The eye is passed in the piece's own frame; its height needs no shift because pieces
            // are offset only in x and z.
            piece->UpdateStreaming(eye.x - ox, eye.y, eye.z - oz, blockSize, kNearBlocks, 1);
        }
    }
}

int32_t NuvorTerrainManager::RenderPieces() {
    const int32_t drawn = RenderGround();
    // The pass clock switches between the two passes, so that water time is not charged to the
    // ground.
    FramePassClock::Switch(FramePassClock::kWater);
    RenderGroundWater();
    return drawn;
}

void NuvorTerrainManager::RenderGroundWater() {
    NuvorCamera* camera = GetCamera();
    if (!camera || !m_leafStrips.buffer || m_cellSize < 1.0f) return;
    RenderWater();
}

int32_t NuvorTerrainManager::RenderGround() {
    NuvorCamera* camera = GetCamera();
    if (!camera || !m_leafStrips.buffer || m_cellSize < 1.0f) return 0;
    const gfx::Vector3 eye = camera->GetPosition();
    const auto draw = [&](int32_t x, int32_t z, const std::shared_ptr<NuvorMapPiece>& piece) {
        float ox, oz;
        GetPieceOrigin(x, z, ox, oz);
        // A missing piece counts as 0, so the sum holds only pieces whose Render reported success.
        return piece && piece->Render(eye.x - ox, eye.z - oz) ? 1 : 0;
    };
    int32_t cameraX, cameraZ;
    GetPieceIndex(eye.x, eye.z, cameraX, cameraZ);
    int32_t drawn = draw(cameraX, cameraZ, FindPiece(cameraX, cameraZ));
    // A neighbour's leaves within the draw distance are drawn too: near a piece's edge the ground goes
    // on across it (the meadow's south edge lies 23,000 units from the start, the Hillside beyond it).
    int32_t xMin, xMax, zMin, zMax;
    GetPieceRange(eye, xMin, xMax, zMin, zMax);
    for (int32_t x = xMin; x <= xMax; ++x)
        for (int32_t z = zMin; z <= zMax; ++z)
            if (x != cameraX || z != cameraZ) drawn += draw(x, z, PeekPiece(x, z));
    return drawn;
}

bool NuvorTerrainManager::UsesLayerIndexLists() const {
    // The global device stands in when the root is null or has no device of its own.
    const NuvorDevice* device = m_root && m_root->GetDevice() ? m_root->GetDevice() : g_pNuvorDevice;
    // Without a device nothing is drawn; the lists are kept as on the simpler devices. A device that
    // runs the layer programs draws the ground in one pass, whatever its make: the per-layer path
    // shades every ground pixel four times (base, layers, light map, fog).
    return device ? !device->SupportsShaderModel2() : true;
}
