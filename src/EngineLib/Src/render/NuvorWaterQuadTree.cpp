/*
 * Builds, streams, selects and draws the flat water sheet of one map piece as a quadtree. The
 * constructor creates the nodes down to the 64 blocks; streaming later hangs two more levels under
 * the blocks near the camera, whose 16 leaves share one vertex buffer. Selection walks the tree
 * into a list of visible leaves, and rendering draws that list, so selection has to run before
 * rendering. The list and the block and leaf tables hold raw pointers into the manager's node
 * pool, so they must be cleared of a node before it goes back. Geometry is piece-local, and the
 * piece's origin is added for culling and drawing.
 */
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"

#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/TerrainGeometry.h"
#include "app/base/DebugTrace.h"

#include <cmath>
#include <cstring>

namespace {

// Building, sharing and selection visit the children in this order, so it also fixes the order of
// leaves in a block's vertices and in the visible list.
constexpr int32_t kWaterChildOrder[4] = {0, 2, 1, 3};
// Bytes per vertex: position 12, normal 12, colour 4, texture coordinates 8.
constexpr int32_t kStride = 36;

// Derives the bounds and leaf indices from the corners, which must be set first. Corner 0 has the
// low x and z, and corner 1 differs from it in x only.
void Finish(NuvorWaterQNode* child, float cellSize) {
    gfx::Vector3 sum;
    for (const gfx::Vector3& c : child->corners) sum += c;
    child->centre = sum * 0.25f;
    // Half the side times the square root of 2 is half the diagonal of the square, so the sphere
    // reaches all four corners: a side of 1600 gives about 1131.
    child->radius = std::fabs(child->corners[0].x - child->corners[1].x) / 2.0f * 1.4142135f;
    if (cellSize > 0.0f) {
        // World units become cells, then leaves of 16 cells: with cells of 100, x = 3200 is cell
        // 32 and leaf 2. For nodes above leaf level this is the index of their first leaf.
        child->leafX = int16_t(int32_t(child->corners[0].x / cellSize) / 16);
        child->leafZ = int16_t(int32_t(child->corners[0].z / cellSize) / 16);
    }
}

}  // namespace

void NuvorWaterQNodePool::GiveBack(NuvorWaterQNode* node, NuvorTerrainManager* manager) {
    if (!node) return;
    if (PooledVertexBuffer* pooled = node->vertexBuffer) {
        // Each node that uses the buffer holds one reference, so the buffer goes back only with
        // the last of them. With a null manager the count still drops but nothing is returned.
        if (--pooled->references <= 0 && manager && manager->GetWaterVertexBuffers())
            manager->GetWaterVertexBuffers()->GiveBack(pooled);
        node->vertexBuffer = nullptr;
    }
    for (NuvorWaterQNode*& child : node->children) {
        // Children go first, while this node's pointers to them are still valid; Free comes last.
        GiveBack(child, manager);
        child = nullptr;
    }
    node->exempt = 0;
    Free(node);
}

NuvorWaterQuadTree::NuvorWaterQuadTree(NuvorMapPiece* piece, float valueA, float valueB, float level,
                                       const char* texture1, const char* texture2, uint32_t colour)
    : m_piece(piece), m_manager(piece->GetManager()), m_colour(colour), m_level(level), m_valueA(valueA),
      m_valueB(valueB) {
    Nuvor3D* root = m_manager->GetRoot();
    m_texture = std::make_unique<NuvorImageTexture>(root, NuvorMultiRender::GetInstance());
    if (texture1 && *texture1) m_texture->BuildFromImageMaps(texture1, texture2, "");
    NuvorTrace("cellsize %d \n", kVerticesPerSide);
    m_manager->GetPieceOrigin(piece->GetPieceX(), piece->GetPieceZ(), m_originX, m_originZ);
    // Room for one block: 16 leaves of 25 vertices. The buffer is reused for every block built,
    // which is why a block must be uploaded before the next one starts.
    m_blockScratch.assign(size_t(kBlockVertices) * kStride, 0);
    const float cell = m_manager->GetCellSize();
    m_root = m_manager->GetWaterNodePool().Take();
    const float side = float(NuvorTerrainManager::kCellsPerPiece) * cell;
    m_root->corners[0] = gfx::Vector3(0.0f, level, 0.0f);
    m_root->corners[1] = gfx::Vector3(side, level, 0.0f);
    m_root->corners[2] = gfx::Vector3(0.0f, level, side);
    m_root->corners[3] = gfx::Vector3(side, level, side);
    Finish(m_root, cell);
    // Stops at the blocks. The levels below them, with the leaf geometry, wait for
    // UpdateStreaming.
    BuildUpperLevels(m_root);
}

gfx::Texture* NuvorWaterQuadTree::GetPicture() const { return m_texture ? m_texture->GetTexture() : nullptr; }

NuvorWaterQuadTree::~NuvorWaterQuadTree() {
    // A piece that outlives its manager leaves the nodes: the pool went with the manager.
    if (NuvorTerrainManager::IsAlive()) m_manager->GetWaterNodePool().GiveBack(m_root, m_manager);
    m_root = nullptr;
}

// Cuts a node into four quarters, all at the water level. With `upper` set the new blocks are
// entered in the block table; otherwise new leaves get their geometry. All four children exist
// before the second loop descends into any of them, so sibling leaves lie next to each other in
// the block's vertices.
void NuvorWaterQuadTree::Split(NuvorWaterQNode* node, bool upper) {
    const gfx::Vector3* c = node->corners;
    const float xm = (c[0].x + c[3].x) * 0.5f, zm = (c[0].z + c[3].z) * 0.5f, y = m_level;
    const gfx::Vector3 m01(xm, y, c[0].z), m02(c[0].x, y, zm), m13(c[3].x, y, zm), m23(xm, y, c[3].z), mc(xm, y, zm);
    // Row k holds the corners of child k, each row in the same order as the parent's: low x and z,
    // high x, high z, both high. Finish relies on that order.
    const gfx::Vector3 corners[4][4] = {{c[0], m01, m02, mc}, {m02, mc, c[2], m23}, {m01, c[1], mc, m13}, {mc, m13, m23, c[3]}};
    const float cell = m_manager->GetCellSize();
    for (int32_t k : kWaterChildOrder) {
        NuvorWaterQNode* child = m_manager->GetWaterNodePool().Take();
        std::copy(corners[k], corners[k] + 4, child->corners);
        child->level = int16_t(node->level + 1);
        child->parent = node;
        Finish(child, cell);
        node->children[k] = child;
        if (upper && child->level == m_blockLevel) {
            // A block spans 4 leaves a side, so a block whose first leaf is 12 has index 3.
            const int32_t bx = child->leafX / 4, bz = child->leafZ / 4;
            if (bx >= 0 && bx < kBlocksPerSide && bz >= 0 && bz < kBlocksPerSide)
                m_blocks[size_t(bz) + size_t(bx) * kBlocksPerSide] = child;
            NuvorTrace("qtree buffer set %d %d \n", bx, bz);
        } else if (!upper && child->level == m_depth) {
            BuildLeafGeometry(child);
        }
    }
    for (int32_t k : kWaterChildOrder) {
        if (upper)
            BuildUpperLevels(node->children[k]);
        else
            BuildBlock(node->children[k]);
    }
}

void NuvorWaterQuadTree::BuildUpperLevels(NuvorWaterQNode* node) {
    if (node->level < m_blockLevel) Split(node, true);
}

// Gives each of the 25 grid vertices one place: 0, 5, 1, 6 and so on for rows 0 and 1, the same
// for rows 2 and 3, then 20 to 24. The shared strip list has to match this order.
void NuvorWaterQuadTree::StripOrder(int32_t order[25]) {
    int32_t n = 0;
    for (int32_t row = 0; row + 1 < kVerticesPerSide; row += 2)
        for (int32_t column = 0; column < kVerticesPerSide; ++column) {
            order[n++] = row * kVerticesPerSide + column;
            order[n++] = (row + 1) * kVerticesPerSide + column;
        }
    for (int32_t column = 0; column < kVerticesPerSide; ++column) order[n++] = 4 * kVerticesPerSide + column;
}

void NuvorWaterQuadTree::LeafVertices(int32_t leafX, int32_t leafZ, int32_t cell, float level, uint32_t colour,
                                      uint8_t out[25 * 36]) {
    const float normal[3] = {0.0f, 1.0f, 0.0f};
    for (int32_t row = 0; row < kVerticesPerSide; ++row) {
        for (int32_t column = 0; column < kVerticesPerSide; ++column) {
            uint8_t* v = out + size_t(row * kVerticesPerSide + column) * kStride;
            // Vertices stand 4 cells apart, so 5 of them span the leaf's 16 cells and the edge
            // positions match those of the neighbour. With cells of 100, leaf 2 and column 3 give
            // x = 3200 + 1200 = 4400.
            const float p[3] = {float(16 * leafX * cell + column * 4 * cell), level, float(16 * leafZ * cell + row * 4 * cell)};
            const float uv[2] = {float(column) / kVerticesPerSide, float(row) / kVerticesPerSide};
            std::memcpy(v, p, 12);
            std::memcpy(v + 12, normal, 12);
            std::memcpy(v + 24, &colour, 4);
            std::memcpy(v + 28, uv, 8);
        }
    }
}

// Appends one leaf to the block being built. It relies on BuildBlock having reset both running
// offsets at the start of the block.
void NuvorWaterQuadTree::BuildLeafGeometry(NuvorWaterQNode* leaf) {
    uint8_t grid[25 * kStride];
    LeafVertices(leaf->leafX, leaf->leafZ, int32_t(m_manager->GetCellSize()), m_level, m_colour, grid);
    int32_t order[25];
    StripOrder(order);
    if (m_blockVertexCount + 25 <= kBlockVertices) {
        // The grid is in row order; this copies it into the scratch buffer in strip order.
        for (int32_t i = 0; i < 25; ++i)
            std::memcpy(m_blockScratch.data() + size_t(m_blockVertexCount + i) * kStride, grid + size_t(order[i]) * kStride,
                        kStride);
    }
    // Counted from the start of the block; the block's place in the vertex buffer is added at draw
    // time as baseVertex. The fourth leaf built starts at vertex 75.
    leaf->firstVertex = m_blockVertexCount;
    m_blockVertexCount += 25;
    const TerrainSharedList& strips = m_manager->GetWaterStrips();
    // Each leaf of a block takes the next strip of the shared list: the base vertex is the same
    // for the whole block, so the indices themselves have to differ from leaf to leaf.
    leaf->stripStart = strips.start + m_stripOffset;
    m_stripOffset += strips.count;
    // Exempt: every ground sample of the leaf at or above the water.
    leaf->exempt = 1;
    // Runs once, when the leaf is built, so the ground heights must be available by then and later
    // changes to them are not seen. One sample below the water ends both loops.
    for (int32_t z = 16 * leaf->leafZ; z < 16 * leaf->leafZ + 16 && leaf->exempt; ++z)
        for (int32_t x = 16 * leaf->leafX; x < 16 * leaf->leafX + 16; ++x)
            if (m_piece->GetGridHeight(x, z) < m_level) {
                leaf->exempt = 0;
                break;
            }
    if (leaf->leafX >= 0 && leaf->leafX < kLeavesPerSide && leaf->leafZ >= 0 && leaf->leafZ < kLeavesPerSide)
        m_patches[size_t(leaf->leafX) * kLeavesPerSide + size_t(leaf->leafZ)] = leaf;
}

void NuvorWaterQuadTree::ShareBlockBuffer(NuvorWaterQNode* node, PooledVertexBuffer* buffer, int32_t baseVertex) {
    if (!node) return;
    node->vertexBuffer = buffer;
    node->baseVertex = baseVertex;
    // One reference per node, matched by the one GiveBack takes off: a full block adds 4 + 16 =
    // 20.
    ++buffer->references;
    for (int32_t k : kWaterChildOrder) ShareBlockBuffer(node->children[k], buffer, baseVertex);
}

// Does two jobs by level. On a block it starts the scratch buffer afresh, builds both levels below
// and uploads the result; on the level between it only splits into leaves. The node must have no
// children yet, because Split overwrites the child pointers.
void NuvorWaterQuadTree::BuildBlock(NuvorWaterQNode* node) {
    if (!node || node->level >= m_depth) return;
    const bool block = node->level == m_blockLevel;
    if (block) m_blockVertexCount = m_stripOffset = 0;
    Split(node, false);
    if (!block) return;
    NuvorWaterVertexBufferPool* buffers = m_manager->GetWaterVertexBuffers();
    if (!buffers) return;
    int32_t baseVertex = 0;
    PooledVertexBuffer* pooled = buffers->TakeAndFill(kBlockVertices, m_blockScratch.data(), baseVertex);
    // Without a buffer the leaves stay in the tree and can be selected, but DrawLeaves skips them.
    if (!pooled) return;
    for (int32_t k : kWaterChildOrder) ShareBlockBuffer(node->children[k], pooled, baseVertex);
    if (pooled->references == 0) buffers->GiveBack(pooled);
}

// Takes the leaves of a subtree out of the leaf table. It reads the nodes, so it has to run before
// they go back to the pool.
void NuvorWaterQuadTree::ClearPatches(NuvorWaterQNode* node) {
    if (!node) return;
    if (node->level == m_depth && node->leafX >= 0 && node->leafX < kLeavesPerSide && node->leafZ >= 0 &&
        node->leafZ < kLeavesPerSide) {
        NuvorWaterQNode*& patch = m_patches[size_t(node->leafX) * kLeavesPerSide + size_t(node->leafZ)];
        if (patch == node) patch = nullptr;
    }
    for (NuvorWaterQNode* child : node->children) ClearPatches(child);
}

void NuvorWaterQuadTree::UpdateStreaming(float x, float, float z, int32_t blockSize, int32_t nearBlocks,
                                         int32_t onePerCall) {
    // The visible list is kept: streaming runs at every flush of the frame's draws, between the
    // selection before the reflection pass and the surface's drawing in the main view. Only a block
    // given back takes its leaves out of it.
    if (blockSize <= 0) return;
    const double now = NuvorPerformanceTime();
    // Both divisions cut toward zero, so a camera slightly outside the low edge of the piece
    // counts as being in block 0.
    const int32_t bx = int32_t(x / float(blockSize)), bz = int32_t(z / float(blockSize));
    bool built = false;
    for (int32_t i = 0; i < kBlocksPerSide; ++i) {
        for (int32_t j = 0; j < kBlocksPerSide; ++j) {
            NuvorWaterQNode* node = GetBlock(i, j);
            if (!node) continue;
            const double di = double(i) - bx, dj = double(j) - bz;
            // The distance is cut to whole blocks: a diagonal neighbour at 1.41 counts as 1, and
            // an offset of (2, 1) at 2.24 counts as 2.
            const int64_t d = int64_t(std::sqrt(di * di + dj * dj));
            double& time = m_blockTimes[size_t(j) + size_t(i) * kBlocksPerSide];
            if (d <= nearBlocks) {
                if (node->HasChildren()) continue;
                // With onePerCall equal to 1, a single block is built per call and the others wait
                // for later calls, which spreads the cost over frames.
                if (onePerCall != 1 || !built) {
                    BuildBlock(node);
                    built = true;
                }
                // Stamped when a block is built or waits its turn; a built block that stays near
                // is skipped above and keeps its old time. The 30 seconds below count from this
                // stamp.
                time = now;
            } else if (node->HasChildren() && now - time > 30.0) {
                // The visible list and the leaf table must let go of the leaves before the pool
                // takes them back, or they would point at reused nodes.
                std::erase_if(m_visible, [i, j](const NuvorWaterQNode* leaf) {
                    return leaf->leafX / 4 == i && leaf->leafZ / 4 == j;
                });
                for (int32_t k = 0; k < 4; ++k) {
                    ClearPatches(node->children[k]);
                    m_manager->GetWaterNodePool().GiveBack(node->children[k], m_manager);
                    // The block node itself stays. Null children mark it as not streamed in, so it
                    // is rebuilt when the camera comes near again.
                    node->children[k] = nullptr;
                }
            }
        }
    }
}

bool NuvorWaterQuadTree::SelectVisible(int32_t cameraLeafX, int32_t cameraLeafZ) {
    m_cameraLeafX = cameraLeafX;
    m_cameraLeafZ = cameraLeafZ;
    // Cleared before the camera check, so a call without a camera leaves nothing to draw.
    m_visible.clear();
    NuvorCamera* camera = m_manager->GetCamera();
    if (!camera || !m_root) return false;
    // State 1 makes the root's children test themselves against the frustum; the root itself is
    // not tested.
    m_root->frustumState = 1;
    const float fov = camera->GetFieldOfView(), width = camera->GetViewportWidth(), height = camera->GetViewportHeight();
    const float nearDistance = camera->GetNear(), farDistance = camera->GetFar();
    // The walk runs with a field of view 0.3 wider than the camera's own. The old projection is
    // set again right after it, and a return in between would leave the camera widened.
    camera->SetProjection(fov + 0.3f, width, height, nearDistance, farDistance);
    for (int32_t k : kWaterChildOrder) SelectNodes(m_root->children[k]);
    camera->SetProjection(fov, width, height, nearDistance, farDistance);
    // Leaf centres are piece-local, so the eye is moved into the piece's space instead of moving
    // every centre.
    const gfx::Vector3 eye = camera->GetPosition() - gfx::Vector3(m_originX, 0.0f, m_originZ);
    for (const NuvorWaterQNode* leaf : m_visible)
        if ((leaf->centre - eye).Length() < kNearWater) return true;
    return false;
}

// Walks down and collects the leaves to draw. A sphere test result of 2 drops the whole subtree,
// and 1 makes the children test themselves. Otherwise the state is 0, and everything below is
// accepted without further tests, as it also is when there is no frustum.
void NuvorWaterQuadTree::SelectNodes(NuvorWaterQNode* node) {
    if (!node) return;
    NuvorCamera* camera = m_manager->GetCamera();
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (node->parent && node->parent->frustumState == 1 && frustum) {
        const gfx::Vector3 centre(node->centre.x + m_originX, node->centre.y, node->centre.z + m_originZ);
        const int32_t result = frustum->TestSphere(6, centre, node->radius);
        if (result == 2) return;
        node->frustumState = result;
    } else {
        node->frustumState = 0;
    }
    // A block that is not streamed in has nothing below it to draw.
    if (node->level == m_blockLevel && !node->HasChildren()) return;
    if (node->level == m_depth) {
        if (node->exempt || node->hidden) return;
        const double dx = double(node->leafX) - m_cameraLeafX, dz = double(node->leafZ) - m_cameraLeafZ;
        // Distance in leaves, capped to fit int16_t: from camera leaf (10, 10) to leaf (13, 14) it
        // is 5.
        node->distance = int16_t(std::min(std::sqrt(dx * dx + dz * dz), 32767.0));
        if (node->distance <= m_manager->GetDrawDistance()) m_visible.push_back(node);
        return;
    }
    for (int32_t k : kWaterChildOrder) SelectNodes(node->children[k]);
}

void NuvorWaterQuadTree::AdvanceAndRender(float dt, bool tint) {
    // Only this call moves the wave time; Render alone draws again at the same time.
    m_time += dt;
    Render(tint);
}

void NuvorWaterQuadTree::Render(bool tint) {
    // Returning here also leaves the underwater flag as the last drawn frame set it.
    if (m_visible.empty()) return;
    NuvorCamera* camera = m_manager->GetCamera();
    m_underwater = camera && camera->GetPosition().y < m_level ? 1 : 0;
    // The order matters: the shore strips follow the surface, and the tint comes last so that it
    // blends over both.
    DrawLeaves();
    if (NuvorTerrainQuadTree* ground = m_piece->GetTree()) ground->RenderShore();
    if (m_underwater && tint) DrawUnderwaterTint();
}

void NuvorWaterQuadTree::DrawLeaves() {
    gfx::Texture* water = m_manager->GetWaterTexture();
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    const TerrainSharedList& strips = m_manager->GetWaterStrips();
    if (!water || !device || !strips.buffer) return;
    ShaderSystem& shaders = ShaderSystem::Instance();
    if (!shaders.SelectEffect(kWaterEffect)) return;
    shaders.ApplyVertexDeclaration();
    // Leaf vertices are piece-local, as the ground's: the piece's origin places them in the world.
    shaders.SetTransforms(gfx::Translation(m_originX, 0.0f, m_originZ));
    shaders.SetSceneParameters();
    shaders.GetCurrent()->SetTexture("Tex0", water);
    const float time[4] = {m_time, 0.0f, 0.0f, 0.0f};
    shaders.GetCurrent()->SetVector(ShaderEffect::ParameterOf("time_0_X"), time);
    device->SetIndices(strips.buffer->GetBuffer());
    // The effect's technique carries the pass states, the reflection's sampler and its program.
    ShaderEffect* effect = shaders.GetCurrent();
    // At least one pass is drawn, even when the technique reports none.
    const int32_t passes = std::max(
        effect->BeginTechnique(ShaderSystem::TechniqueName(kWaterEffect, nullptr, 0, "", shaders.CurrentContext())), 1);
    for (const NuvorWaterQNode* leaf : m_visible) {
        if (!leaf->vertexBuffer || !leaf->vertexBuffer->buffer) continue;
        device->SetStreamSource(0, leaf->vertexBuffer->buffer->GetBuffer(), 0, kStride);
        for (int32_t p = 0; p < passes; ++p) {
            shaders.ApplyPass(p, passes);
            // The range covers the leaf's own 25 vertices after the block's base. A strip of n
            // indices makes n - 2 triangles.
            device->DrawIndexedPrimitive(gfx::prim::TriangleStrip, leaf->baseVertex, uint32_t(leaf->firstVertex), 25,
                                         uint32_t(leaf->stripStart), uint32_t(strips.count - 2));
            // Counts draw calls, not leaves: 10 leaves in 2 passes add 20.
            ++leafDraws;
        }
    }
    shaders.EndEffect();
}

// Blends one quad over the finished picture with depth testing off, so nothing in the scene can
// hide it.
void NuvorWaterQuadTree::DrawUnderwaterTint() {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    gfx::VertexBuffer* quad = m_manager->GetScreenQuad();
    NuvorCamera* camera = m_manager->GetCamera();
    if (!device || !quad) return;
    device->SetRenderState(gfx::rs::ZEnable, 0);
    device->SetRenderState(gfx::rs::AlphaBlendEnable, 1);
    device->SetRenderState(gfx::rs::SrcBlend, gfx::blend::SrcAlpha);
    device->SetRenderState(gfx::rs::DestBlend, gfx::blend::InvSrcAlpha);
    // The camera's view must not move the quad; it is set again after the draw.
    device->SetTransform(gfx::ts::View, gfx::Matrix4::Identity());
    // Colour and alpha come from the quad's vertex colour alone, whatever texture is still bound.
    device->SetTextureStageState(0, gfx::tss::ColorOp, gfx::tss::OpSelectArg1);
    device->SetTextureStageState(0, gfx::tss::ColorArg1, gfx::tss::ArgDiffuse);
    device->SetTextureStageState(0, gfx::tss::AlphaOp, gfx::tss::OpSelectArg1);
    device->SetTextureStageState(0, gfx::tss::AlphaArg1, gfx::tss::ArgDiffuse);
    device->SetFVF(NuvorTerrainManager::kScreenQuadFormat);
    device->SetStreamSource(0, quad, 0, 20);
    device->DrawPrimitive(gfx::prim::TriangleStrip, 0, 2);
    ++tintDraws;
    if (camera) device->SetTransform(gfx::ts::View, camera->GetView());
    // Depth testing and blending are put back to fixed values, not to those found on entry. The
    // blend factors, stage operations and vertex format stay as set here.
    device->SetRenderState(gfx::rs::ZEnable, 1);
    device->SetRenderState(gfx::rs::AlphaBlendEnable, 0);
}

// Null for an index outside the piece and for a leaf whose block is not streamed in.
NuvorWaterQNode* NuvorWaterQuadTree::GetPatch(int32_t leafX, int32_t leafZ) const {
    if (leafX < 0 || leafX >= kLeavesPerSide || leafZ < 0 || leafZ >= kLeavesPerSide) return nullptr;
    return m_patches[size_t(leafX) * kLeavesPerSide + size_t(leafZ)];
}

bool NuvorWaterQuadTree::IsPatchExempt(int32_t leafX, int32_t leafZ) const {
    const NuvorWaterQNode* patch = GetPatch(leafX, leafZ);
    // A leaf that is not there counts as exempt, so callers get true for blocks not yet built.
    return !patch || patch->exempt;
}
