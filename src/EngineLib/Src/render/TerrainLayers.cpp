/*
 * Loads the texture layers of a terrain piece and answers, per leaf, which triangles each layer
 * has to draw. Load opens the layer file and ReadLayers fills the layer list. Below version 2.0 it
 * then computes the empty flags and index lists from the embedded alpha maps, in that order.
 * Drawing code asks later through GetLeafIndexLists, GetLayerTexture and GetAlphaTexture, which
 * choose their source by the version number read. Tiling textures, alpha textures and on-demand
 * index lists sit in caches reached through the terrain manager, so the set itself stores names,
 * handles and, below version 2.0, images.
 */
#include "EngineLib/Src/render/TerrainLayers.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "app/base/DebugTrace.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstring>

using namespace terrainleaf;

namespace {

constexpr const char* kTexSubject = "terraintex ";

// The two triangles of cell (r, c) of a leaf, in the winding of the full-leaf triangle list.
void AppendCell(std::vector<uint16_t>& out, int32_t r, int32_t c) {
    // Vertices are numbered row by row, 17 to a row. Cell (1, 2) gives q = 19 and next = 36, hence
    // the triangles 19, 36, 20 and 20, 36, 37. The last cell (15, 15) ends at vertex 288, the
    // highest index that Read accepts.
    const uint16_t q = uint16_t(r * kVerticesPerSide + c);
    const uint16_t next = uint16_t(q + kVerticesPerSide);
    const uint16_t list[6] = {q, next, uint16_t(q + 1), uint16_t(q + 1), next, uint16_t(next + 1)};
    out.insert(out.end(), list, list + 6);
}

// Path + "layer\" + name, for the files a layer file or leaf names inside the piece folder.
std::string LayerFolderPath(const std::string& pieceFolder, const std::string& name) {
    // No separator is inserted before "layer", so the piece folder has to end with one.
    return pieceFolder + "layer\\" + name;
}

}  // namespace

// ---- leaf index lists ----

int32_t LeafIndexLists::TotalCount() const {
    int32_t total = 0;
    for (const LeafIndexSlot& slot : slots) total += slot.count;
    return total;
}

// Consumes the record from the file's current read position. On false some slots may already be
// filled and the position is left inside the record, so callers drop the record and stop reading.
bool LeafIndexLists::Read(EngineMemoryFile& file) {
    for (LeafIndexSlot& slot : slots) {
        int32_t count = 0;
        // The bound is checked before the resize, so a damaged count can't cause a huge or
        // negative allocation.
        if (!file.ReadInt(&count) || count < 0 || count > kFullLeafIndices) return false;
        slot.count = count;
        slot.indices.resize(size_t(count));
        if (count == 0) continue;
        const int64_t left = int64_t(file.m_BufSize) - file.m_ReadPos;
        // The bytes are read below through a raw pointer, with no check per index, so the whole
        // run must be known to lie inside the buffer first.
        if (left < int64_t(count) * 2) return false;
        const uint8_t* p = file.Data() + file.m_ReadPos;
        for (int32_t i = 0; i < count; ++i) {
            // Indices are put together from two bytes, low byte first, which works at odd
            // addresses and whatever the byte order of the machine.
            const uint16_t index = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
            if (index >= kVertexCount) return false;
            slot.indices[size_t(i)] = index;
        }
        // The pointer reads above don't move the file position; without this step the next slot's
        // count would be read from the index data.
        file.m_ReadPos += count * 2;
    }
    return true;
}

std::string LeafIndexListCache::FileNameOf(int32_t leafX, int32_t leafZ) {
    // Integer division groups the leaves by four: leaf (9, 6) is in "lay2-1.ilc", together with
    // leaves 8 to 11 in x and 4 to 7 in z.
    return StringFormat("lay%d-%d.ilc", leafX / 4, leafZ / 4);
}

void LeafIndexListCache::Clear() {
    m_records.clear();
    m_byKey.clear();
    m_total = 0;
}

// One miss brings in all 16 leaves of a file, so neighbouring leaves are then found without
// reading again. The records are gathered in a local list and join the cache only after the whole
// file has been read, so a damaged file adds nothing.
const LeafIndexLists* LeafIndexListCache::Get(const std::string& pieceFolder, int32_t pieceX, int32_t pieceZ,
                                              int32_t leafX, int32_t leafZ) {
    // Besides refusing leaves out of range, this keeps each leaf number within its two decimal
    // digits of the key: piece (3, 2), leaf (9, 6) gives 2030609.
    if (leafX < 0 || leafZ < 0 || leafX >= kMaxLeavesPerSide || leafZ >= kMaxLeavesPerSide) return nullptr;
    const int32_t key = KeyOf(pieceX, pieceZ, leafX, leafZ);
    auto found = m_byKey.find(key);
    if (found != m_byKey.end()) {
        // splice relinks the node without copying it, so the iterator held in m_byKey stays valid.
        m_records.splice(m_records.end(), m_records, found->second);
        return &*found->second;
    }
    // Tested before the read, not after it, so the records about to be added survive and the
    // returned pointer is good. The total can therefore pass the limit by one file, at most 16 x 4
    // x 1536 = 98,304 indices. Pointers from earlier calls die here.
    if (m_total > kResetTotal) Clear();

    const std::string path = LayerFolderPath(pieceFolder, FileNameOf(leafX, leafZ));
    EngineMemoryFile file;
    ++m_fileReads;
    std::list<LeafIndexLists> read;
    bool ok = file.Open(path.c_str());
    // Records follow each other with x running fastest. For leaf (9, 6) the base is (8, 4), and
    // its record is the tenth, at r = 2, k = 1.
    const int32_t baseX = 4 * (leafX / 4), baseZ = 4 * (leafZ / 4);
    for (int32_t r = 0; ok && r < 4; ++r) {
        for (int32_t k = 0; ok && k < 4; ++k) {
            LeafIndexLists record;
            ok = record.Read(file);
            record.key = KeyOf(pieceX, pieceZ, baseX + k, baseZ + r);
            read.push_back(std::move(record));
        }
    }
    if (!ok) {
        // The leaf is drawn whole instead; the file is named once.
        if (m_reported.insert(path).second) {
            plat::ShowMessageBox("indexlistread fault", "err", plat::MB_OK);
            NuvorException(4, path + " indexlistread fault", "LeafIndexListCache::Get");
        }
        return nullptr;
    }
    const LeafIndexLists* result = nullptr;
    while (!read.empty()) {
        auto it = read.begin();
        const int32_t recordKey = it->key;
        // A record cached already (from another piece folder reading) keeps its place.
        if (m_byKey.count(recordKey)) {
            read.erase(it);
            continue;
        }
        m_total += it->TotalCount();
        // Moving the node keeps the record at its address, so the iterator stored below and the
        // returned pointer refer to the element in m_records.
        m_records.splice(m_records.end(), read, it);
        auto last = std::prev(m_records.end());
        m_byKey[recordKey] = last;
        if (recordKey == key) result = &*last;
    }
    return result;
}

// ---- pools and caches ----

LayerMaskPool& LayerMaskPool::Instance() {
    // Built on the first call, which the language makes thread-safe for a local static.
    static LayerMaskPool pool;
    return pool;
}

// The name is stored and the handle reset before anything can fail, so the object is usable as a
// cache entry even after false. Names that don't pass the contained-relative-path test are never
// joined to the folder or requested.
bool TerrainTexture::Load(const std::string& textureFolder, const std::string& textureName) {
    name = textureName;
    handle = ResHandle::Null();
    if (plat::IsContainedRelativePath(textureName)) {
        std::string path = textureFolder + textureName;
        // The extension of the base name becomes ".qtx".
        const size_t slash = path.find_last_of("\\/");
        const size_t dot = path.find_last_of('.');
        // A dot counts as the start of an extension only after the last slash. "stone\Moss.bmp"
        // becomes "stone\moss.qtx", while in "set.1\moss" the dot belongs to the folder and ".qtx"
        // is just appended.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
        path = tam::LowerCase(path + ".qtx");
        if (NuvorResourceManager* manager = NuvorResourceManager::GetInstance()) {
            ResCreateParams params;
            params.path = path;
            params.kind = 10;
            params.loadKind = 1;
            handle = manager->GetResHandle(params);
        }
    }
    if (handle.IsNull()) {
        nuvor::ReportToGame(0, kTexSubject, "terrain tex failed");
        return false;
    }
    return true;
}

// The entry is stored even when the texture can't be resolved, so a bad name is reported once and
// not tried again. The lock is held across the load, which keeps two threads from loading the same
// name twice.
void LayerTextureCache::Load(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_entries.count(name)) return;
    TerrainTexture texture;
    texture.Load(m_manager ? m_manager->GetTextureFolder() : std::string(), name);
    m_entries.emplace(name, std::move(texture));
}

gfx::Texture* LayerTextureCache::Find(const std::string& name) {
    // GetHandle takes and releases the lock itself. Locking here as well would deadlock, as
    // std::mutex isn't recursive; the resource manager is called with the lock free.
    ResHandle handle = GetHandle(name);
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (handle.IsNull() || !manager) return nullptr;
    auto* texture = dynamic_cast<NuvorTexture2*>(manager->GetResource(handle));
    return texture ? texture->GetTexture() : nullptr;
}

ResHandle LayerTextureCache::GetHandle(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_entries.find(name);
    return found == m_entries.end() ? ResHandle::Null() : found->second.handle;
}

size_t LayerTextureCache::GetCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
}

// Only handles that resolved are remembered, so a failed name is tried again on the next call,
// unlike in LayerTextureCache. The lookup comes first and uses the name alone, so for a known name
// the piece folder plays no part.
ResHandle AlphaTextureMap::Resolve(const std::string& pieceFolder, const std::string& name) {
    auto found = m_handles.find(name);
    if (found != m_handles.end()) return found->second;
    if (!plat::IsContainedRelativePath(name)) return ResHandle::Null();
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return ResHandle::Null();
    ResCreateParams params;
    params.path = tam::LowerCase(LayerFolderPath(pieceFolder, name));
    params.kind = 10;
    params.loadKind = 6;
    const ResHandle handle = manager->GetResHandle(params);
    if (!handle.IsNull()) m_handles.emplace(name, handle);
    return handle;
}

// ---- layers ----

TerrainLayer::TerrainLayer() : emptyFlags(LayerMaskPool::Instance().Alloc()) {}

// Each layer owns its flag block from construction until here, which is why layers can't be
// copied: two owners would free it twice. Defined in this file because deleting the image needs
// the complete NuvorImageTexture type.
TerrainLayer::~TerrainLayer() { LayerMaskPool::Instance().Free(emptyFlags); }

// The manager's leaf count is only a starting value; ReadLayers replaces it with the one in the
// file.
TerrainLayerSet::TerrainLayerSet(NuvorMapPiece* piece)
    : m_leavesPerSide(NuvorTerrainManager::kLeavesPerPiece), m_piece(piece) {}

TerrainLayerSet::~TerrainLayerSet() = default;

// Version and leaf count keep their last values; only the layers and the table go.
void TerrainLayerSet::ClearLayers() {
    m_layers.clear();
    m_table.clear();
}

void TerrainLayerSet::MakeTable() {
    // Needs m_leavesPerSide to be final, since TableAt computes its offsets from it. Each entry
    // starts with four slots of count 0.
    m_table.assign(size_t(m_leavesPerSide) * size_t(m_leavesPerSide), LeafIndexLists());
}

bool TerrainLayerSet::Load(const char* path) {
    EngineMemoryFile file;
    // The old layers are cleared only after the file has opened, which is what leaves them
    // untouched when there is no file.
    if (!path || !file.Open(path)) return true;
    ClearLayers();
    if (!ReadLayers(file)) {
        ClearLayers();
        return false;
    }
    file.Close();
    if (m_version < 2.0f) {
        // Covered leaves have to go first, because the list builder skips leaves flagged empty and
        // allows four layers on each. A leaf with five layers loads if the lowest is hidden under
        // opaque ones, and would be refused in the other order.
        RemoveCoveredLeaves();
        if (!BuildLayerIndexLists()) {
            ClearLayers();
            return false;
        }
    }
    return true;
}

// Each layer is built on its own and appended only when complete. A false return can still leave
// earlier layers in the set, which Load then clears.
bool TerrainLayerSet::ReadLayers(EngineMemoryFile& file) {
    NuvorTerrainManager* manager = m_piece ? m_piece->GetManager() : nullptr;
    int32_t count = 0, leaves = 0;
    if (!file.ReadFloat(&m_version) || !file.ReadInt(&count) || !file.ReadInt(&leaves)) return false;
    // The self-comparison is false only for NaN, which would otherwise slip past the later version
    // tests. The limit of 32 leaves matches the row length of the flag blocks.
    if (!(m_version == m_version) || count < 0 || leaves < 1 || leaves > kMaxLeavesPerSide) {
        NuvorException(4, StringFormat("%s layer count %d, leaves %d refused", file.m_Name.c_str(), count, leaves),
                       "TerrainLayerSet::Load");
        return false;
    }
    m_leavesPerSide = leaves;
    // The empty string in the other branch makes the whole expression a temporary, which the
    // reference keeps alive to the end of the function.
    const std::string& folder = m_piece ? m_piece->GetSettings().pieceFolder : std::string();
    for (int32_t n = 0; n < count; ++n) {
        auto layer = std::make_unique<TerrainLayer>();
        if (!file.ReadStdString(layer->layerName) || !file.ReadStdString(layer->textureName)) return false;
        // A tiling texture that can't be resolved doesn't fail the load; GetLayerTexture then
        // returns null for that layer. An alpha texture that can't be resolved does fail it,
        // further down.
        if (manager) manager->GetLayerTextureCache().Load(layer->textureName);
        if (!file.ReadFloat(&layer->tiling) || !file.ReadFloat(&layer->angle) || !file.ReadInt(&layer->disabled))
            return false;
        layer->leavesPerSide = leaves;
        // The file holds leaves x leaves bytes, but rows in the block are always 32 apart. With 16
        // leaves, row x = 3 fills bytes 96 to 111. Entries past the leaf count stay unset, since
        // pool blocks aren't cleared.
        for (int32_t x = 0; x < leaves; ++x)
            if (!file.Read(layer->emptyFlags->flags + x * kMaxLeavesPerSide, leaves)) return false;
        if (m_version < 2.0f) {
            if (!ReadAlphaImage(file, *layer)) return false;
        } else {
            std::string alphaName;
            if (!file.ReadStdString(alphaName)) return false;
            layer->alphaHandle = manager ? manager->GetAlphaTextureMap().Resolve(folder, alphaName) : ResHandle::Null();
            if (layer->alphaHandle.IsNull()) {
                nuvor::ReportToGame(0, kTexSubject, "terrain alphatex failed");
                return false;
            }
        }
        m_layers.push_back(std::move(layer));
    }
    if (m_version == 2.0f) {
        if (!ReadIndexTable(file)) return false;
        // The table is read even when the manager doesn't use index lists, so a damaged one still
        // fails the load. Dropping it makes GetLeafIndexLists return null.
        if (manager && !manager->UsesLayerIndexLists()) m_table.clear();
    }
    return true;
}

bool TerrainLayerSet::ReadAlphaImage(EngineMemoryFile& file, TerrainLayer& layer) {
    Nuvor3D* root = m_piece && m_piece->GetManager() ? m_piece->GetManager()->GetRoot() : nullptr;
    const int32_t size = m_alphaSize;
    // A 512 x 512 map takes 262,144 bytes at one byte per texel. Checking first means no texture
    // is created for a short file, and the pixel loop needs no bounds test.
    if (int64_t(file.m_BufSize) - file.m_ReadPos < int64_t(size) * size) {
        NuvorException(4, file.m_Name + " alpha map short", "TerrainLayerSet::Load");
        return false;
    }
    layer.image = std::make_unique<NuvorImageTexture>(root, NuvorMultiRender::GetInstance());
    if (!layer.image->Create(size, size, 1)) {
        // Texture memory may be full of unused textures: make room once and try again.
        if (NuvorResourceManager* manager = NuvorResourceManager::GetInstance())
            manager->PurgeCategory(rescat::Texture, 0x500000);
        plat::SleepMs(10);
        if (!layer.image->Create(size, size, 1)) {
            nuvor::ReportToGame(0, kTexSubject, "terrain alphatex failed");
            return false;
        }
    }
    if (!layer.image->Lock()) return false;
    const uint8_t* alpha = file.Data() + file.m_ReadPos;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const uint8_t a = alpha[size_t(y) * size_t(size) + size_t(x)];
            // The value goes into all four channels; Alpha later reads back only the last one.
            layer.image->SetPixel(x, y, a, a, a, a);
        }
    file.m_ReadPos += size * size;
    layer.image->Unlock();
    // Runs after Unlock, once the pixels of the top level are written.
    layer.image->FilterLevels();
    return true;
}

bool TerrainLayerSet::ReadIndexTable(EngineMemoryFile& file) {
    MakeTable();
    for (int32_t z = 0; z < m_leavesPerSide; ++z)
        for (int32_t x = 0; x < m_leavesPerSide; ++x)
            if (!TableAt(x, z).Read(file)) {
                NuvorException(4, file.m_Name + " leaf index lists refused", "TerrainLayerSet::Load");
                m_table.clear();
                return false;
            }
    return true;
}

// All or nothing: on failure every image is unlocked again. A layer without an image makes it
// fail, as with layers read from version 2.0 on, which have only a handle.
bool TerrainLayerSet::LockImages() {
    for (const auto& layer : m_layers)
        if (!layer->image || (!layer->image->IsLocked() && !layer->image->Lock())) {
            UnlockImages();
            return false;
        }
    return true;
}

void TerrainLayerSet::UnlockImages() {
    for (const auto& layer : m_layers)
        if (layer->image && layer->image->IsLocked()) layer->image->Unlock();
}

uint8_t TerrainLayerSet::Alpha(const TerrainLayer& layer, int32_t x, int32_t z) const {
    // The alpha starts at 0, so a read that sets nothing counts as transparent. The image must
    // exist and be locked, which callers ensure through LockImages.
    uint8_t r, g, b, a = 0;
    layer.image->ReadPixel(x, z, r, g, b, a);
    return a;
}

// Works in three passes per layer: flag the leaves where the layer's own alpha is 0 throughout,
// flag those hidden by later layers, then derive the disabled flag. The values read from the file
// are overwritten, unless the images can't be locked, in which case they stay.
void TerrainLayerSet::RemoveCoveredLeaves() {
    m_coveredLeaves = 0;
    if (!LockImages()) return;
    const int32_t leaves = m_leavesPerSide;
    uint8_t cover[kCellsPerLeaf * kCellsPerLeaf];
    for (size_t i = 0; i < m_layers.size(); ++i) {
        TerrainLayer& layer = *m_layers[i];
        layer.disabled = 1;
        for (int32_t x = 0; x < leaves; ++x)
            for (int32_t z = 0; z < leaves; ++z) layer.SetEmptyOn(x, z, 1);
        for (int32_t x = 0; x < leaves; ++x)
            for (int32_t z = 0; z < leaves; ++z) {
                bool any = false;
                for (int32_t k = 0; k < kCellsPerLeaf && !any; ++k)
                    for (int32_t o = 0; o < kCellsPerLeaf && !any; ++o)
                        any = Alpha(layer, kCellsPerLeaf * x + o, kCellsPerLeaf * z + k) != 0;
                if (any) layer.SetEmptyOn(x, z, 0);
            }
        for (int32_t x = 0; x < leaves; ++x)
            for (int32_t z = 0; z < leaves; ++z) {
                if (layer.IsEmptyOn(x, z)) continue;
                std::memset(cover, 0, sizeof cover);
                for (size_t j = i + 1; j < m_layers.size(); ++j)
                    for (int32_t k = 0; k < kCellsPerLeaf; ++k)
                        for (int32_t o = 0; o < kCellsPerLeaf; ++o) {
                            uint8_t& c = cover[k * kCellsPerLeaf + o];
                            // Takes the strongest later alpha at each texel and doesn't add up
                            // partial ones: two later layers of 200 give 200, not full cover. The
                            // leaf is dropped only if all 256 texels reach 255. The last layer has
                            // nothing above it, so its cover stays 0 and it is never dropped here.
                            c = std::max(c, Alpha(*m_layers[j], kCellsPerLeaf * x + o, kCellsPerLeaf * z + k));
                        }
                if (std::all_of(cover, cover + sizeof cover, [](uint8_t c) { return c == 255; })) {
                    layer.SetEmptyOn(x, z, 1);
                    ++m_coveredLeaves;
                }
            }
        for (int32_t x = 0; x < leaves && layer.disabled; ++x)
            for (int32_t z = 0; z < leaves; ++z)
                if (!layer.IsEmptyOn(x, z)) {
                    layer.disabled = 0;
                    // Leaves only the inner loop; the outer one stops because its condition tests
                    // disabled.
                    break;
                }
    }
    UnlockImages();
    NuvorTrace("removed page when Covered  %d\n", m_coveredLeaves);
}

// For each leaf, walks the layers in order and gives every layer with at least one triangle the
// next free slot. That order is what lets a reader pair slot s with the s-th layer not flagged
// empty on the leaf.
bool TerrainLayerSet::BuildLayerIndexLists() {
    MakeTable();
    m_skippedTriangles = 0;
    if (!LockImages()) return true;
    const int32_t leaves = m_leavesPerSide;
    const int32_t last = m_alphaSize - 1;
    std::vector<uint16_t> scratch;
    scratch.reserve(kFullLeafIndices);
    int64_t stored = 0;
    for (int32_t lz = 0; lz < leaves; ++lz) {
        for (int32_t lx = 0; lx < leaves; ++lx) {
            int32_t slot = 0;
            for (const auto& layerPtr : m_layers) {
                TerrainLayer& layer = *layerPtr;
                if (layer.IsEmptyOn(lx, lz)) continue;
                scratch.clear();
                for (int32_t r = 0; r < kCellsPerLeaf; ++r) {
                    for (int32_t c = 0; c < kCellsPerLeaf; ++c) {
                        const int32_t x = kCellsPerLeaf * lx + c, z = kCellsPerLeaf * lz + r;
                        // Cells in the last texel row or column (511) have no neighbour at x + 1
                        // or z + 1 to read, so they are always drawn. Only a piece with 32 leaves
                        // per side reaches them, as 16 * 31 + 15 = 511.
                        bool draw = x >= last || z >= last;
                        if (!draw)
                            draw = Alpha(layer, x, z) || Alpha(layer, x, z + 1) || Alpha(layer, x + 1, z) ||
                                   Alpha(layer, x + 1, z + 1);
                        // A cell is also kept if a texel just before it in x, z or both is set. A
                        // single non-zero texel at (20, 20) thus keeps seven cells: four from the
                        // corner test, four from this one, with (20, 20) in both. That makes 42
                        // indices.
                        if (!draw) {
                            const int32_t xm = x > 0 ? x - 1 : 0, zm = z > 0 ? z - 1 : 0;
                            draw = Alpha(layer, xm, zm) || Alpha(layer, xm, z) || Alpha(layer, x, zm) ||
                                   Alpha(layer, x, z);
                        }
                        if (draw) {
                            AppendCell(scratch, r, c);
                        } else {
                            m_skippedTriangles += 2;
                        }
                    }
                }
                if (scratch.empty()) {
                    // The flag must follow the lists: a layer that takes no slot but still counts
                    // as present would shift every later layer to the wrong slot.
                    layer.SetEmptyOn(lx, lz, 1);
                    continue;
                }
                // Tested only once a layer has triangles to store, so a fifth layer that comes out
                // empty here doesn't fail the leaf.
                if (slot == kSlots) {
                    UnlockImages();
                    plat::ShowMessageBox("LAYERFILTER FAILED", "", plat::MB_OK);
                    NuvorException(4, StringFormat("leaf %d %d has more than %d layers", lx, lz, kSlots),
                                   "TerrainLayerSet::BuildLayerIndexLists");
                    m_table.clear();
                    return false;
                }
                LeafIndexSlot& target = TableAt(lx, lz).slots[slot++];
                target.count = int32_t(scratch.size());
                // Copied, not moved, so scratch keeps its reserved 1536 entries for the next
                // layer.
                target.indices = scratch;
                stored += target.count;
            }
        }
    }
    UnlockImages();
    NuvorTrace("total skip triangle size   %d\n", m_skippedTriangles);
    NuvorTrace("total considering index size  %d\n", int32_t(stored));
    return true;
}

// ---- queries ----

const LeafIndexLists* TerrainLayerSet::GetLeafIndexLists(int32_t leafX, int32_t leafZ) {
    if (leafX < 0 || leafZ < 0 || leafX >= m_leavesPerSide || leafZ >= m_leavesPerSide) return nullptr;
    // These lists belong to the shared cache and last only until its next Get, while those from
    // the table last until the layers are loaded again.
    if (m_version >= 3.0f) {
        NuvorTerrainManager* manager = m_piece ? m_piece->GetManager() : nullptr;
        if (!manager) return nullptr;
        return manager->GetLeafIndexListCache().Get(m_piece->GetSettings().pieceFolder, m_piece->GetPieceX(),
                                                    m_piece->GetPieceZ(), leafX, leafZ);
    }
    // Between 2.0 and 3.0 no lists are stored: the leaves are drawn whole.
    return m_table.empty() ? nullptr : &TableAt(leafX, leafZ);
}

gfx::Texture* TerrainLayerSet::GetLayerTexture(size_t index) {
    if (index >= m_layers.size() || !m_piece || !m_piece->GetManager()) return nullptr;
    return m_piece->GetManager()->GetLayerTextureCache().Find(m_layers[index]->textureName);
}

gfx::Texture* TerrainLayerSet::GetAlphaTexture(size_t index) {
    if (index >= m_layers.size()) return nullptr;
    const TerrainLayer& layer = *m_layers[index];
    // The version decides which member was filled at load: the handle from 2.0 on, the image
    // below. The resource is looked up on each call, so no texture pointer is kept here.
    if (m_version >= 2.0f) {
        NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
        if (!manager || layer.alphaHandle.IsNull()) return nullptr;
        auto* texture = dynamic_cast<NuvorTexture2*>(manager->GetResource(layer.alphaHandle));
        return texture ? texture->GetTexture() : nullptr;
    }
    return layer.image ? layer.image->GetTexture() : nullptr;
}
