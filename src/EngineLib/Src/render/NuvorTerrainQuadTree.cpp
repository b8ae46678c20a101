/*
 * Keeps the ground of one map piece as a quadtree and takes it from height samples to draw calls.
 * The constructor builds the levels down to the blocks. UpdateStreaming then fills nearby blocks
 * with leaves, whose vertices collect in one scratch array before they go to a pooled buffer, and
 * empties distant ones. Each frame Process gathers the leaves in view, sorts them near to far and
 * drops those behind the occlusion horizon, and Render draws what is left in m_visible.
 * UpdateStreaming clears that list because it may free nodes, so Process has to run between it and
 * Render. Shore strips hang on the blocks and are gathered and drawn by a pass of their own.
 */
#include "EngineLib/Src/render/NuvorTerrainQuadTree.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ShaderSystem.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorWaterQuadTree.h"
#include "EngineLib/Src/render/TerrainLayers.h"
#include "app/base/DebugTrace.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

using gfx::Matrix4;
using gfx::Vector3;
using gfx::Vector4;

namespace {

// Bytes of one ground vertex as WriteLeafVertex lays it out: position 12, normal 12, colour 4 and
// two texture coordinate pairs of 8 each, 44 in all. Scratch offsets and the stream stride both
// use it, so a new field means changing both together.
constexpr int32_t kVertexSize = 44;
// Child k has the high z half when bit 0 is set and the high x half when bit 1 is set, so this
// order visits both children of the low z row before the high z row. It also fixes the order in
// which a block's leaves land in the vertex and index scratch.
constexpr int32_t kChildOrder[4] = {0, 2, 1, 3};
// Counts the vertex buffers whose last node reference was dropped, across every tree in the
// process.
std::atomic<int32_t> g_returnedVertexBuffers{0};

// Copies through memcpy because the target is a plain byte pointer, and moves the caller's pointer
// on by four, so consecutive calls lay fields end to end.
void PutFloat(uint8_t*& out, float value) {
    std::memcpy(out, &value, 4);
    out += 4;
}

}  // namespace

// ---- nodes and their pool ----

void NuvorTerrainQNode::Reset() { *this = NuvorTerrainQNode(); }

// The node is reset here as well as in GiveBack, so the caller gets default values whatever the
// memory held before.
NuvorTerrainQNode* NuvorTerrainQNodePool::Take() {
    NuvorTerrainQNode* node = Alloc();
    node->Reset();
    return node;
}

int32_t NuvorTerrainQNodePool::ReturnedVertexBuffers() { return g_returnedVertexBuffers.load(); }

// Releases a whole subtree. Vertex and index buffers are shared by many nodes, so each node only
// drops its own reference and the last one frees the buffer; shore buffers belong to a single node
// and are deleted outright. A null node is accepted, which lets the recursion run over missing
// children.
void NuvorTerrainQNodePool::GiveBack(NuvorTerrainQNode* node, NuvorTerrainVertexBufferPool* vertexBuffers) {
    if (!node) return;
    if (PooledVertexBuffer* pooled = node->vertexBuffer) {
        if (--pooled->references <= 0) {
            const int32_t returned = ++g_returnedVertexBuffers;
            NuvorTrace("add terrainqnode vertex buffer %d\n", returned);
            if (vertexBuffers) vertexBuffers->GiveBack(pooled);
        }
        node->vertexBuffer = nullptr;
    }
    for (int32_t j = 0; j < 4; ++j) {
        SharedIndexBuffer* shared = node->slotIndexBuffers[j];
        if (!shared) continue;
        // A full-leaf slot draws from the manager's common list and never took a reference in
        // ShareBlockBuffers, so only partial slots count down here.
        if (node->slots[j].count != NuvorTerrainQNode::kFullLeaf && --shared->references <= 0) {
            delete shared->buffer;  // unlocks, releases and takes its bytes back from the total
            delete shared;
        }
        node->slotIndexBuffers[j] = nullptr;
        node->slots[j].indexBuffer = nullptr;
    }
    delete node->shoreVertices;
    delete node->shoreIndices;
    for (NuvorTerrainQNode*& child : node->children) {
        GiveBack(child, vertexBuffers);
        child = nullptr;
    }
    // Reset comes after everything the node owned has been released, since it overwrites the
    // pointers with defaults.
    node->Reset();
    Free(node);
}

// ---- occlusion horizon ----

void NuvorOcclusionHorizon::Reset(int32_t width, int32_t height) {
    // A width of zero leaves no columns. WalkColumns then gets -1 as the last column and its
    // callers find nothing to index.
    if (width < 0) width = 0;
    if (width != m_width || height != m_height || m_heights.size() != size_t(width)) {
        m_width = width;
        m_height = height;
        m_heights.assign(size_t(width), 0.0f);
    }
    // Height 0 is the bottom of the screen, because ToScreen lets y grow upwards. A fresh horizon
    // therefore hides nothing that rises above the lower border.
    std::fill(m_heights.begin(), m_heights.end(), 0.0f);
}

namespace {

// An edge's walk over the screen columns: left to right, cut to the screen, the first and last
// column centre it crosses and its rise per column. False when nothing of it is on the screen.
struct ColumnWalk {
    float y = 0.0f, slope = 0.0f;
    // The defaults describe an empty range, so a loop from first to last does nothing until
    // WalkColumns fills them in.
    int32_t first = 0, last = -1;
    bool vertical = false;
    int32_t column = 0;  // of a vertical edge
};

// Shared by testing and raising so that both visit the same columns. For an edge from (2, 10) to
// (6, 18) the slope is 2, first is ceil(1.5) = 2, last is floor(5.5) = 5, and the callers step y
// through 10, 12, 14 and 16. The range checks are written negated so that a NaN coordinate fails
// them and the edge is rejected before any cast to a column number.
bool WalkColumns(float x0, float y0, float x1, float y1, float lastColumn, bool raising, ColumnWalk& walk) {
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Raising never reaches the last column from an edge that starts there.
    if (!(x1 >= 0.0f) || (raising ? !(x0 < lastColumn) : !(x0 <= lastColumn))) return false;
    // Handled apart because the slope below would divide by zero. The range check above has
    // already put x0 between 0 and the last column, so the truncated value is a valid index.
    if (x1 == x0) {
        walk.vertical = true;
        walk.column = int32_t(x0);
        walk.y = y0;
        return true;
    }
    walk.slope = (y1 - y0) / (x1 - x0);
    // Moves the left end to the screen border along the edge. With x0 = -4, y0 = 10 and a slope of
    // 0.5, y0 becomes 12. The right end needs only its x cut, as y is walked from the left.
    if (x0 < 0.0f) {
        y0 -= walk.slope * x0;
        x0 = 0.0f;
    }
    if (x1 > lastColumn) x1 = lastColumn;
    // Column n has its centre at n + 0.5. A left end at 2.6 gives ceil(2.1) = 3, since the centre
    // of column 2 lies outside, and a right end at 6.4 gives floor(5.9) = 5. With both ends
    // already cut to the screen, the range stays inside the height array.
    walk.first = int32_t(std::ceil(x0 - 0.5f));
    walk.last = int32_t(std::floor(x1 - 0.5f));
    walk.y = y0;
    return true;
}

}  // namespace

// True as soon as one column shows the edge strictly higher than the horizon; an edge level with
// it counts as covered. An edge wholly beside the screen gives false, so it never keeps ground
// visible.
bool NuvorOcclusionHorizon::IsEdgeAbove(float x0, float y0, float x1, float y1) const {
    ColumnWalk walk;
    if (!WalkColumns(x0, y0, x1, y1, float(m_width - 1), false, walk)) return false;
    if (walk.vertical) return walk.y > m_heights[size_t(walk.column)];
    for (int32_t column = walk.first; column <= walk.last; ++column, walk.y += walk.slope)
        if (walk.y > m_heights[size_t(column)]) return true;
    return false;
}

// Takes the maximum per column, so the horizon only rises between two calls of Reset and the order
// of edges within one slab does not matter.
void NuvorOcclusionHorizon::RaiseAlongEdge(float x0, float y0, float x1, float y1) {
    ColumnWalk walk;
    if (!WalkColumns(x0, y0, x1, y1, float(m_width - 1), true, walk)) return;
    if (walk.vertical) {
        m_heights[size_t(walk.column)] = std::max(m_heights[size_t(walk.column)], walk.y);
        return;
    }
    for (int32_t column = walk.first; column <= walk.last; ++column, walk.y += walk.slope)
        m_heights[size_t(column)] = std::max(m_heights[size_t(column)], walk.y);
}

// ---- building ----

int32_t NuvorTerrainQuadTree::ComputeDepth(int32_t cells, int32_t cellsPerLeaf) {
    // Counts the halvings from the whole piece down to a leaf: 256 cells with 16 per leaf go 128,
    // 64, 32, 16, which is depth 4. The test for a positive leaf size is needed because cells
    // settles at 0, and with a negative size the loop would not end.
    int32_t depth = 0;
    while (cellsPerLeaf > 0 && cells > cellsPerLeaf) {
        cells /= 2;
        ++depth;
    }
    return depth;
}

// Builds the tree only as far as the blocks; leaves and buffers come later through
// UpdateStreaming. The sizes and the depth have to be set before the root is finished, because
// FinishChild, FitPlane and Split all read them.
NuvorTerrainQuadTree::NuvorTerrainQuadTree(NuvorMapPiece* piece) : m_piece(piece), m_manager(piece->GetManager()) {
    const double started = NuvorPerformanceTime();
    m_cellSize = m_manager->GetCellSize();
    m_cellsPerLeaf = NuvorTerrainManager::kCellsPerLeaf;
    // Vertices along a leaf side, one more than its cells, because neighbouring leaves each keep
    // their own copy of the shared border row.
    m_side = m_cellsPerLeaf + 1;
    NuvorTrace("cellsize %d \n", m_side);
    m_depth = ComputeDepth(NuvorTerrainManager::kCellsPerPiece, m_cellsPerLeaf);
    // Two levels above the leaves, so a block covers 4 by 4 of them. ShareBlockBuffers and the
    // scratch counters work on that unit.
    m_blockLevel = m_depth - 2;
    // One scratch for the vertices of a block, reused by each build. BuildLeafGeometry checks
    // against this size before it writes.
    m_blockVertices.resize(size_t(terraingeometry::kCopies) * size_t(m_side) * size_t(m_side) * kVertexSize);
    m_manager->GetPieceOrigin(piece->GetPieceX(), piece->GetPieceZ(), m_originX, m_originZ);

    // Root over the whole piece.
    const float w = float(NuvorTerrainManager::kCellsPerPiece) * m_cellSize;
    m_root = m_manager->GetNodePool().Take();
    // The corner order holds for every node: 0 is low x and low z, 1 is high x, 2 is high z, 3 is
    // high in both. Split, FitPlane, SlabFace and the view tests take corner 0 as the minimum and
    // corner 3 as the maximum. Coordinates are local to the piece.
    m_root->corners[0] = Vector3(0.0f, piece->GetHeight(0.0f, 0.0f), 0.0f);
    m_root->corners[1] = Vector3(w, piece->GetHeight(w, 0.0f), 0.0f);
    m_root->corners[2] = Vector3(0.0f, piece->GetHeight(0.0f, w), w);
    m_root->corners[3] = Vector3(w, piece->GetHeight(w, w), w);
    m_root->level = 0;
    FinishChild(m_root, nullptr);
    BuildUpperLevels(m_root);
    NuvorTrace("create node time %f\n", NuvorPerformanceTime() - started);
}

NuvorTerrainQuadTree::~NuvorTerrainQuadTree() {
    // The list only borrows its nodes, so it is emptied before they go back to the pool.
    m_visible.clear();
    // The pool and the vertex buffers belong to the manager, so nodes are handed back only while
    // one still exists.
    if (m_root && NuvorTerrainManager::IsAlive())
        m_manager->GetNodePool().GiveBack(m_root, m_manager->GetTerrainVertexBuffers());
    m_root = nullptr;
}

// Both divisions cut off the fraction. With cells of 2 units and 8 cells per leaf, 37 falls in
// cell 18 and leaf 2. Nodes smaller than a leaf thus get the index of the leaf they lie in.
int16_t NuvorTerrainQuadTree::LeafIndexOf(float coordinate) const {
    return int16_t(int32_t(coordinate / m_cellSize) / m_cellsPerLeaf);
}

// Derives everything else from the four corners, so they must be set first. A null parent is the
// root, which keeps the level its creator gave it.
void NuvorTerrainQuadTree::FinishChild(NuvorTerrainQNode* child, NuvorTerrainQNode* parent) {
    if (parent) {
        child->level = int16_t(parent->level + 1);
        child->parent = parent;
    }
    child->leafX = LeafIndexOf(child->corners[0].x);
    child->leafZ = LeafIndexOf(child->corners[0].z);
    float low = child->corners[0].y, high = low;
    Vector3 sum;
    for (const Vector3& corner : child->corners) {
        low = std::min(low, corner.y);
        high = std::max(high, corner.y);
        sum += corner;
    }
    // Half the larger of the node's width and its corners' height range, times the square root of
    // 2, which reaches the corners of a square footprint: a flat node 100 wide gets about 70.7.
    child->radius =
        std::max(std::fabs(child->corners[0].x - child->corners[1].x) / 2.0f, (high - low) / 2.0f) * 1.4142135623730951f;
    child->centre = sum * 0.25f;
    // The sample range starts at the first grid line of the node's leaf and runs to its far
    // corner, both included. A quarter below a leaf carries the leaf's index, so its fit may take
    // in samples in front of its own corner, and its slab still bounds the part it covers.
    FitPlane(*child, m_cellsPerLeaf * child->leafX, m_cellsPerLeaf * child->leafZ,
             int32_t(child->corners[3].x / m_cellSize), int32_t(child->corners[3].z / m_cellSize));
}

// Works in three rounds: create all four children, finish them and build their leaf data, then
// descend. The upper flag chooses between the permanent levels, which register blocks, and the
// streamed ones, which produce geometry. Existing child pointers are overwritten, so the node must
// not have children yet.
void NuvorTerrainQuadTree::Split(NuvorTerrainQNode* node, bool upper) {
    const Vector3* c = node->corners;
    auto ground = [this](float x, float z) { return Vector3(x, m_piece->GetHeight(x, z), z); };
    // Corners 0 and 3 are opposite, so their average is the middle of the square in both
    // directions.
    const float xm = (c[0].x + c[3].x) * 0.5f, zm = (c[0].z + c[3].z) * 0.5f;
    // The new points take their height from the piece rather than from an average of the corners,
    // and siblings share them, so adjoining children agree exactly on their common corners.
    const Vector3 m01 = ground(xm, c[0].z), m02 = ground(c[0].x, zm), m13 = ground(c[3].x, zm),
                  m23 = ground(xm, c[3].z), mc = ground(xm, zm);
    NuvorTerrainQNodePool& pool = m_manager->GetNodePool();
    // Each row lists a child's corners in the same order as the parent's: low, high x, high z,
    // high both. Row 1 is the low x, high z quarter and row 2 the high x, low z one.
    const Vector3 corners[4][4] = {{c[0], m01, m02, mc}, {m02, mc, c[2], m23}, {m01, c[1], mc, m13}, {mc, m13, m23, c[3]}};
    for (int32_t k : kChildOrder) {
        NuvorTerrainQNode* child = pool.Take();
        std::copy(corners[k], corners[k] + 4, child->corners);
        node->children[k] = child;
    }
    for (int32_t k : kChildOrder) {
        NuvorTerrainQNode* child = node->children[k];
        FinishChild(child, node);
        if (upper) {
            if (child->level == m_blockLevel) {
                const int32_t bx = child->leafX / kLeavesPerBlockSide, bz = child->leafZ / kLeavesPerBlockSide;
                // The table is ordered by x first, at bz + bx * kBlocksPerSide. The range test
                // keeps a node outside the grid from writing beyond the array.
                if (bx >= 0 && bx < kBlocksPerSide && bz >= 0 && bz < kBlocksPerSide)
                    m_blocks[size_t(bz) + size_t(bx) * kBlocksPerSide] = child;
            }
            NuvorTrace("qtree buffer set %d %d \n", child->leafX / 4, child->leafZ / 4);
        } else if (child->level == m_depth) {
            // Appends to the block's scratch, so the order of calls decides the leaf's vertexBase
            // and startIndex. FinishChild must have set the leaf indices, as they select the
            // height samples.
            BuildLeafGeometry(child);
            // Only collects segments in m_shore. BuildBlock turns them into a strip once all the
            // leaves of the block have added theirs.
            BuildShoreSegments(child);
        }
    }
    for (int32_t k : kChildOrder) {
        if (upper)
            BuildUpperLevels(node->children[k]);
        else
            BuildBlock(node->children[k]);
    }
}

// Recurses together with Split and stops at the block level, leaving blocks without children,
// which is how the other methods recognise one that is not built.
void NuvorTerrainQuadTree::BuildUpperLevels(NuvorTerrainQNode* node) {
    if (node->level < m_blockLevel) Split(node, true);
}

// Clears the counts along with the pointers, so the block reads as having no strip and can be
// filled again or given back without freeing twice.
void NuvorTerrainQuadTree::ReleaseBlockShore(NuvorTerrainQNode* block) {
    delete block->shoreVertices;
    delete block->shoreIndices;
    block->shoreVertices = nullptr;
    block->shoreIndices = nullptr;
    block->shoreStart = block->shoreBaseVertex = block->shoreIndexCount = block->shoreVertexCount = 0;
}

// Called for a block and, through Split, for each node under it, but only the block itself resets
// the scratch and uploads. The recursion ends one level below the leaves: those quarters get
// corners and a fitted slab for the horizon test and no geometry of their own.
void NuvorTerrainQuadTree::BuildBlock(NuvorTerrainQNode* node) {
    if (!node || node->level >= m_depth + 1) return;
    const bool block = node->level == m_blockLevel;
    if (block) {
        // The counters are running positions in the shared scratch. They restart per block,
        // otherwise its first leaf would be given offsets that belong to the block built before
        // it.
        m_blockVertexCount = m_leafIndexBase = m_blockIndexCount = 0;
        // An earlier build's strip goes now; without water no new one is built.
        ReleaseBlockShore(node);
        m_shore.Clear();
    }
    // Runs the whole subtree, so after it the scratch holds every leaf and the upload below can
    // take the block in one go.
    Split(node, false);
    if (!block) return;
    if (m_piece->GetSettings().hasWater) BuildShoreVertices(node);

    NuvorTerrainVertexBufferPool* buffers = m_manager->GetTerrainVertexBuffers();
    // Without a vertex buffer pool the nodes stay but have no buffer, and DrawLeaf skips such
    // leaves.
    if (!buffers) return;
    int32_t baseVertex = 0;
    // The returned baseVertex is where this block begins inside the pooled buffer. All its nodes
    // store it, while each leaf's vertexBase stays relative to the block.
    PooledVertexBuffer* pooled = buffers->TakeAndFill(buffers->GetVerticesPerBuffer(), m_blockVertices.data(), baseVertex);
    SharedIndexBuffer* indices = nullptr;
    if (m_blockIndexCount != 0) {
        indices = new SharedIndexBuffer;
        NuvorStaticIndexBuffer::Upload(m_manager->GetRenderDevice(), m_blockIndexCount, m_manager->GetIndexScratch(),
                                       indices->buffer);
        // If the upload gives no buffer, the slots keep a null pointer and DrawSlot draws nothing
        // for them; the holder must go, since no node would ever release it.
        if (!indices->buffer) {
            delete indices;
            indices = nullptr;
        }
    }
    // Starts at the children, so the block node holds no reference itself. Releasing its subtree
    // is therefore enough to let the buffers go.
    for (int32_t k : kChildOrder) ShareBlockBuffers(node->children[k], pooled, baseVertex, indices);
    if (pooled->references == 0) buffers->GiveBack(pooled);
    // Buffers are otherwise freed through the nodes that refer to them, so one that found no user
    // has to be freed here.
    if (indices && indices->references == 0) {
        delete indices->buffer;
        delete indices;
    }
}

void NuvorTerrainQuadTree::ShareBlockBuffers(NuvorTerrainQNode* node, PooledVertexBuffer* buffer, int32_t baseVertex,
                                             SharedIndexBuffer* indices) {
    // Gives each node from the block's children down to the leaves one reference to the vertex
    // buffer. A complete block adds 20: 4 nodes on the first level and 16 leaves. The quarters
    // below the leaves are left out, as they draw nothing.
    if (!node) return;
    for (int32_t j = 0; j < 4; ++j) {
        LayerSlot& slot = node->slots[j];
        // Only partial lists live in the block's index buffer. A count of zero means an unused
        // slot, and a full leaf reads the manager's list. The reference is taken per slot, so a
        // leaf with two partial slots counts twice, matching the loop in GiveBack.
        if (slot.count > 0 && slot.count < NuvorTerrainQNode::kFullLeaf && indices) {
            ++indices->references;
            node->slotIndexBuffers[j] = indices;
            slot.indexBuffer = indices->buffer;
        }
    }
    node->baseVertex = baseVertex;
    node->vertexBuffer = buffer;
    ++buffer->references;
    if (node->level >= m_depth) return;
    for (int32_t k : kChildOrder) ShareBlockBuffers(node->children[k], buffer, baseVertex, indices);
}

void NuvorTerrainQuadTree::WriteLeafVertex(uint8_t* out, int32_t leafX, int32_t leafZ, int32_t row,
                                           int32_t column) const {
    const int32_t cell = int32_t(m_cellSize);
    // Grid position within the piece. The last column of one leaf and the first of the next give
    // the same gx, so their separate vertices share height and normal and the surface has no gap.
    const int32_t gx = m_cellsPerLeaf * leafX + column, gz = m_cellsPerLeaf * leafZ + row;
    Vector3 normal;
    m_piece->GetGridNormal(gx, gz, normal);
    // Position, normal, colour and coordinates must be written in this order, as the stream is
    // read with a fixed layout of kVertexSize bytes.
    PutFloat(out, float(gx * cell));
    PutFloat(out, m_piece->GetGridHeight(gx, gz));
    PutFloat(out, float(gz * cell));
    PutFloat(out, normal.x);
    PutFloat(out, normal.y);
    PutFloat(out, normal.z);
    const uint32_t white = 0xFFFFFFFFu;
    std::memcpy(out, &white, 4);
    out += 4;
    const float span = float(m_side - 1);
    // The span equals the cells per leaf, so the first pair grows by one with each cell and starts
    // at zero again on every leaf. LayerMatrix applies a layer's tiling and angle on top.
    PutFloat(out, float(column) / span * float(m_cellsPerLeaf));
    PutFloat(out, float(row) / span * float(m_cellsPerLeaf));
    const int32_t cells = NuvorTerrainManager::kCellsPerPiece;
    // The second pair runs across the whole piece and is held one step inside its border. With 256
    // cells, gx 0 gives 1/256 and gx 256 gives 254/256.
    PutFloat(out, float(std::clamp(gx, 1, cells - 2)) / float(cells));
    PutFloat(out, float(std::clamp(gz, 1, cells - 2)) / float(cells));
}

// Writes a leaf's vertices behind those of the leaves before it and records where they begin. The
// manager's mode chooses between paired rows for a common strip list and plain rows with a
// triangle list per layer.
void NuvorTerrainQuadTree::BuildLeafGeometry(NuvorTerrainQNode* leaf) {
    const int32_t s = m_side, count = s * s;
    const size_t leafBytes = size_t(count) * kVertexSize;
    // Checked before the first write, so a leaf beyond the scratch never touches memory behind it.
    if (size_t(m_blockVertexCount + count) * kVertexSize > m_blockVertices.size()) return;
    uint8_t* target = m_blockVertices.data() + size_t(m_blockVertexCount) * kVertexSize;
    leaf->vertexBase = m_blockVertexCount;

    if (!m_manager->UsesLayerIndexLists()) {
        // Single pass: rows in pairs, column by column, then the last row, as the strip list reads them.
        uint8_t* rows = m_manager->GetLeafScratch(0);
        uint8_t* paired = m_manager->GetLeafScratch(1);
        for (int32_t r = 0; r < s; ++r)
            for (int32_t c = 0; c < s; ++c) WriteLeafVertex(rows + size_t(r * s + c) * kVertexSize, leaf->leafX, leaf->leafZ, r, c);
        uint8_t* out = paired;
        auto take = [&](int32_t r, int32_t c) {
            std::memcpy(out, rows + size_t(r * s + c) * kVertexSize, kVertexSize);
            out += kVertexSize;
        };
        int32_t r = 0;
        // Interleaves two rows at a time, so the vertex of an even row r lands at r * s + 2 * c
        // and the one below it directly after. The side must be odd: with s = 5 the pairs take
        // rows 0 to 3 and the final loop row 4, 25 vertices in all. An even side would copy the
        // last row twice and run past the leaf's bytes.
        for (; r < s - 1; r += 2)
            for (int32_t c = 0; c < s; ++c) {
                take(r, c);
                take(r + 1, c);
            }
        for (int32_t c = 0; c < s; ++c) take(s - 1, c);
        std::memcpy(target, paired, leafBytes);
        m_blockVertexCount += count;
        // Leaves on the piece's border keep every vertex: their second coordinates are held inside
        // the piece there, which a coarser triangle would not follow.
        const int32_t lastLeaf = NuvorTerrainManager::kLeavesPerPiece - 1;
        if (leaf->leafX == 0 || leaf->leafZ == 0 || leaf->leafX == lastLeaf || leaf->leafZ == lastLeaf) {
            // An infinite error fails every comparison in ChooseLodLevels, so these leaves stay at
            // level 0. Adjoining pieces thereby meet at full detail, although each tree chooses
            // levels only for its own leaves.
            std::fill(std::begin(leaf->lodError), std::end(leaf->lodError), std::numeric_limits<float>::infinity());
        } else {
            // Taken from the grid in row order, independent of the paired layout above. The array
            // has a fixed size, so the side squared may not exceed it.
            float heights[terraingeometry::kTerrainLeafVertices];
            for (int32_t r = 0; r < s; ++r)
                for (int32_t c = 0; c < s; ++c)
                    heights[r * s + c] =
                        m_piece->GetGridHeight(m_cellsPerLeaf * leaf->leafX + c, m_cellsPerLeaf * leaf->leafZ + r);
            terraingeometry::LeafLodErrors(heights, leaf->lodError);
        }
        const TerrainSharedList& strips = m_manager->GetLeafStrips();
        // The strip list holds one copy per leaf of a block, already offset to that leaf's
        // vertices. The fourth leaf built starts at strips.start + 3 * strips.count, so leaves and
        // copies have to advance in step.
        leaf->startIndex = strips.start + m_leafIndexBase;
        m_leafIndexBase += strips.count;
        return;
    }

    // Per layer: row-major vertices, the whole-leaf list, and the layers' own triangles.
    for (int32_t r = 0; r < s; ++r)
        for (int32_t c = 0; c < s; ++c)
            WriteLeafVertex(target + size_t(r * s + c) * kVertexSize, leaf->leafX, leaf->leafZ, r, c);
    // The same scheme for the triangle list that covers a whole leaf: each leaf of the block reads
    // the next copy.
    leaf->startIndex = m_manager->GetFullLeafList().start + m_leafIndexBase;
    TerrainLayerSet* layers = m_piece->GetLayers();
    // Without layers or lists the slots keep a count of zero, and DrawSlot returns at once for
    // them.
    const LeafIndexLists* lists = layers ? layers->GetLeafIndexLists(leaf->leafX, leaf->leafZ) : nullptr;
    for (int32_t j = 0; j < 4 && lists; ++j) {
        const LeafIndexSlot& list = lists->slots[j];
        LayerSlot& slot = leaf->slots[j];
        if (list.count <= 0) continue;
        // A layer that covers the leaf entirely needs no indices of its own, so only the marker is
        // stored and nothing is added to the block's list.
        if (list.count == NuvorTerrainQNode::kFullLeaf) {
            slot.count = NuvorTerrainQNode::kFullLeaf;
            continue;
        }
        if (m_blockIndexCount + list.count >= terraingeometry::kIndexScratch ||
            list.indices.size() < size_t(list.count)) {
            // The block keeps drawing without the lists that do not fit.
            if (!m_overflowReported) {
                // The flag belongs to the tree and is never cleared here, so the message appears
                // once instead of for each list that is turned away.
                m_overflowReported = true;
                NuvorException(4, "index overflow", "NuvorTerrainQuadTree::BuildLeafGeometry");
                plat::ShowMessageBox("index overflow", "", plat::MB_OK);
            }
            continue;
        }
        uint16_t* scratch = m_manager->GetIndexScratch() + m_blockIndexCount;
        // The lists count from the leaf's first vertex; adding vertexBase makes them relative to
        // the block. Index 5 in a leaf that starts at 578 becomes 583. The result must fit in 16
        // bits, which limits the vertices of a block.
        for (int32_t i = 0; i < list.count; ++i) scratch[i] = uint16_t(list.indices[size_t(i)] + leaf->vertexBase);
        slot.start = m_blockIndexCount;
        slot.vertexBase = leaf->vertexBase;
        slot.count = list.count;
        m_blockIndexCount += list.count;
    }
    // Advanced last, because the vertex target and the index offsets above refer to the leaf's own
    // start.
    m_blockVertexCount += count;
    m_leafIndexBase += 6 * (s - 1) * (s - 1);
}

// Least-squares plane y = a*x + b*z + c through the samples of an inclusive grid range. It is
// stored as planeX = -a, planeZ = -b and offset = c, so readers compute y as offset - planeX * x -
// planeZ * z. The deviation is the largest vertical distance of a sample from it, so the two faces
// at plus and minus deviation enclose all the samples.
void NuvorTerrainQuadTree::FitPlane(NuvorTerrainQNode& node, int32_t x0, int32_t z0, int32_t x1, int32_t z1) const {
    double sx = 0, sz = 0, sy = 0, sxx = 0, sxz = 0, sxy = 0, szz = 0, szy = 0, n = 0;
    const double cell = m_cellSize;
    // Every level's nodes together read the whole piece twice: the rows are read in place, each
    // sample as GetGridHeight gives it.
    const int32_t cells = NuvorTerrainManager::kCellsPerPiece;
    // A missing row counts as height 0, and x is held between 1 and cells - 1. The second loop has
    // to sample in the same way, or the deviation would not bound what was fitted.
    const auto height = [](const float* row, int32_t x) { return row ? row[std::clamp(x, 1, cells - 1)] : 0.0f; };
    for (int32_t z = z0; z <= z1; ++z) {
        const float* row = m_piece->GetGridRow(z);
        for (int32_t x = x0; x <= x1; ++x) {
            const double X = x * cell, Z = z * cell, Y = height(row, x);
            sx += X, sz += Z, sy += Y, sxx += X * X, sxz += X * Z, sxy += X * Y, szz += Z * Z, szy += Z * Y;
            n += 1;
        }
    }
    // An empty range leaves the node's plane at its defaults and avoids dividing by n below.
    if (n == 0) return;
    // [sxx sxz sx; sxz szz sz; sx sz n] (a, b, c) = (sxy, szy, sy) through the cofactor inverse.
    const double c00 = szz * n - sz * sz, c01 = -(sxz * n - sz * sx), c02 = sxz * sz - szz * sx;
    const double c11 = sxx * n - sx * sx, c12 = -(sxx * sz - sxz * sx);
    const double det = sxx * c00 + sxz * c01 + sx * c02;
    double a = 0, b = 0;
    // The determinant is zero when the samples do not span an area, for instance a single row.
    // Both slopes then stay 0 and the plane lies flat at the mean height.
    if (det != 0.0) {
        a = (c00 * sxy + c01 * szy + c02 * sy) / det;
        b = (c01 * sxy + c11 * szy + c12 * sy) / det;
    }
    // A least-squares plane passes through the mean point, so the offset follows from the
    // averages.
    const double c = sy / n - a * (sx / n) - b * (sz / n);
    double highest = -1e8, lowest = 1e8;
    for (int32_t z = z0; z <= z1; ++z) {
        const float* row = m_piece->GetGridRow(z);
        for (int32_t x = x0; x <= x1; ++x) {
            // What remains of a height after the slopes are removed. If these values run from 3 to
            // 11 and c is 6, the deviation is max(5, 3) = 5.
            const double r = height(row, x) - a * x * cell - b * z * cell;
            highest = std::max(highest, r);
            lowest = std::min(lowest, r);
        }
    }
    node.planeX = float(-a);
    node.planeZ = float(-b);
    node.offset = float(c);
    node.deviation = float(std::max(highest - c, c - lowest));
}

// ---- streaming ----

void NuvorTerrainQuadTree::UpdateStreaming(float x, float, float z, int32_t blockSize, int32_t nearBlocks,
                                           int32_t onePerCall) {
    // Blocks released below return their leaves to the pool, so pointers kept from the last frame
    // could refer to freed nodes.
    m_visible.clear();
    if (blockSize <= 0) return;
    const double now = NuvorPerformanceTime();
    // Compared with block numbers that start at 0, so the position passed in has to be local to
    // the piece.
    const int32_t cameraX = int32_t(x / float(blockSize)), cameraZ = int32_t(z / float(blockSize));
    bool built = false;
    for (int32_t i = 0; i < kBlocksPerSide; ++i) {
        for (int32_t j = 0; j < kBlocksPerSide; ++j) {
            NuvorTerrainQNode* block = GetBlock(i, j);
            if (!block) continue;
            const double di = double(i) - cameraX, dj = double(j) - cameraZ;
            // The fraction is dropped, so a diagonal neighbour at 1.41 counts as distance 1 and is
            // built with nearBlocks = 1.
            const int64_t d = int64_t(std::sqrt(di * di + dj * dj));
            if (d <= nearBlocks) {
                if (block->HasChildren()) continue;
                // With onePerCall set to 1, one block at most is built in a call and the others in
                // range wait for later calls, which spreads the cost over frames. Any other value
                // builds all of them at once.
                if (onePerCall != 1 || !built) {
                    BuildBlock(block);
                    built = true;
                }
                SetBlockTime(i, j, now);
            } else if (block->HasChildren() && now - GetBlockTime(i, j) > kReleaseSeconds) {
                // Only the subtree goes back; the block node stays in the tree and in the block
                // table. Having no children marks it as not built, so it can be filled again. Its
                // shore strip stays until then, and CollectShoreNodes ignores it meanwhile.
                for (NuvorTerrainQNode*& child : block->children) {
                    m_manager->GetNodePool().GiveBack(child, m_manager->GetTerrainVertexBuffers());
                    child = nullptr;
                }
            }
        }
    }
}

// ---- frame step ----

NuvorOcclusionHorizon* NuvorTerrainQuadTree::GetHorizon() const { return m_manager->GetHorizon(); }

int16_t NuvorTerrainQuadTree::LeafDistance(const NuvorTerrainQNode& node) const {
    // Straight distance counted in leaves with the fraction dropped: offsets 3 and 4 give 5, and
    // the diagonal neighbour gives 1, which CullLeafByHorizon treats as next to the camera. The
    // cap keeps the value within 16 bits.
    const double dx = double(node.leafX) - m_cameraLeafX, dz = double(node.leafZ) - m_cameraLeafZ;
    return int16_t(std::min(std::sqrt(dx * dx + dz * dz), 32767.0));
}

void NuvorTerrainQuadTree::ProcessAndRender(int32_t cameraLeafX, int32_t cameraLeafZ, int32_t, int32_t) {
    Process(cameraLeafX, cameraLeafZ);
    const double started = NuvorPerformanceTime();
    Render();
    NuvorTrace("terrain render qtime %f\n", NuvorPerformanceTime() - started);
}

void NuvorTerrainQuadTree::Process(int32_t cameraLeafX, int32_t cameraLeafZ) {
    const double started = NuvorPerformanceTime();
    // Must come before SelectNodes, as LeafDistance measures from the camera leaf stored here.
    SetCameraLeaf(cameraLeafX, cameraLeafZ);
    m_lastCullCount = 0;
    m_visible.clear();
    NuvorCamera* camera = m_manager->GetCamera();
    if (!camera || !m_root) return;
    const float fov = camera->GetFieldOfView(), nearDistance = camera->GetNear();
    const float width = camera->GetViewportWidth(), height = camera->GetViewportHeight(), farDistance = camera->GetFar();
    // The root is never tested itself. Marking it as cut by the frustum makes its children run
    // their own tests.
    m_root->frustumState = 1;
    // Used as the height of every sphere in the frustum test, so nodes are judged by their
    // position on the ground and not by how high they lie.
    m_eyeHeight = camera->GetPosition().y;
    // The selection works with a wider field of view and its own near plane. There must be no
    // return between here and the call that restores the projection, or the camera would keep
    // these values.
    camera->SetProjection(fov + kProcessWidening, width, height, kProcessNear, farDistance);
    SelectNodes(m_root);
    // Nearest first is required by the horizon: a leaf can only be hidden by ground that was added
    // before it. Equal distances keep their tree order.
    std::stable_sort(m_visible.begin(), m_visible.end(),
                     [](const NuvorTerrainQNode* a, const NuvorTerrainQNode* b) { return a->distance < b->distance; });
    // Taken while the widened projection is still set, so the horizon is computed for the same
    // view that chose the leaves.
    SetViewProjection(camera->GetView() * camera->GetProjection(), width, height);
    if (NuvorOcclusionHorizon* horizon = GetHorizon()) {
        // The manager hands out the horizon, so it is sized and cleared for this tree before its
        // first leaf is tested.
        horizon->Reset(int32_t(width), int32_t(height));
        size_t kept = 0;
        for (NuvorTerrainQNode* leaf : m_visible) {
            // Testing a leaf may also raise the horizon for the ones after it, so the loop must
            // run in sorted order. The kept leaves are moved to the front of the same list.
            if (CullLeafByHorizon(leaf))
                ++m_lastCullCount;
            else
                m_visible[kept++] = leaf;
        }
        m_visible.resize(kept);
    }
    NuvorTrace("occulusion cull counter %d\n", m_lastCullCount);
    camera->SetProjection(fov, width, height, nearDistance, farDistance);
    NuvorTrace("terrain process qtime %f\n", NuvorPerformanceTime() - started);
}

// Walks down from the root, drops subtrees outside the view and adds leaves within the draw
// distance. It leaves a frustum state on each node it passes, and since children read their
// parent's state, parents have to be handled first.
void NuvorTerrainQuadTree::SelectNodes(NuvorTerrainQNode* node) {
    if (!node) return;
    if (node->level == 0) {
        for (int32_t k : kChildOrder) SelectNodes(node->children[k]);
        return;
    }
    // Quarters below a leaf are not drawn. They only need a distance, by which CullLeafByHorizon
    // sorts them.
    if (node->level >= m_depth + 1) {
        node->distance = LeafDistance(*node);
        return;
    }
    NuvorCamera* camera = m_manager->GetCamera();
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (node->parent && node->parent->frustumState == 1 && frustum) {
        const Vector3 centre(node->centre.x + m_originX, m_eyeHeight, node->centre.z + m_originZ);
        // A result of 2 drops the subtree and 1 makes the children test again. With any other
        // result the children take state 0 without a test, and so do all nodes below them.
        const int32_t result = frustum->TestSphere(6, centre, node->radius);
        if (result == 2) return;
        node->frustumState = result;
    } else {
        node->frustumState = 0;
    }
    // A block without children has not been streamed in, so there is nothing under it to select.
    if (node->level == m_blockLevel && !node->HasChildren()) return;
    if (node->level == m_depth) {
        node->distance = LeafDistance(*node);
        if (node->distance <= m_manager->GetDrawDistance()) m_visible.push_back(node);
    }
    // Also runs for leaves, so that their quarters receive a distance.
    for (int32_t k : kChildOrder) SelectNodes(node->children[k]);
}

// Returns true when the leaf can be dropped from the frame. Otherwise the leaf stays and, unless
// it lies beside the camera or has no quarters, raises the horizon for those behind it. It also
// decides whether the water patch over the leaf is hidden, which is why the patch's flag is
// cleared first on each pass.
bool NuvorTerrainQuadTree::CullLeafByHorizon(NuvorTerrainQNode* leaf) {
    NuvorWaterQuadTree* water = m_piece->GetWater();
    NuvorWaterQNode* patch = water ? water->GetPatch(leaf->leafX, leaf->leafZ) : nullptr;
    if (patch) patch->hidden = 0;
    // The camera's leaf and its neighbours are neither tested nor used as occluders.
    if (leaf->distance <= 1) return false;
    // The water sheet is tested against the horizon the nearer ground raised, on its own: a lake
    // below a visible slope may still lie behind the hill in front of it.
    if (patch && !patch->exempt && IsWaterPatchHidden(*patch)) patch->hidden = 1;
    if (!leaf->HasChildren()) return false;
    bool hidden = true;
    // All four quarters must be hidden; one that shows keeps the whole leaf, as leaves are drawn
    // in one piece.
    for (int32_t k : kChildOrder) hidden = IsSlabHidden(*leaf->children[k]) && hidden;
    if (hidden) return true;
    NuvorTerrainQNode* subs[4] = {leaf->children[0], leaf->children[1], leaf->children[2], leaf->children[3]};
    std::stable_sort(subs, subs + 4,
                     [](const NuvorTerrainQNode* a, const NuvorTerrainQNode* b) { return a->distance < b->distance; });
    // Done only after the leaf's own test, otherwise the leaf could be hidden by its own ground.
    for (NuvorTerrainQNode* sub : subs) AddSlabToHorizon(*sub);
    return false;
}

// Gives the fitted plane, moved up or down by lift, at the node's four corners. The points go
// round the outline, unlike the node's corner order, so that i and i + 1 always form an edge.
void NuvorTerrainQuadTree::SlabFace(const NuvorTerrainQNode& node, float lift, Vector3 out[4]) const {
    const float x0 = node.corners[0].x, z0 = node.corners[0].z, x1 = node.corners[3].x, z1 = node.corners[3].z;
    const float c = node.offset + lift;
    auto at = [&](float x, float z) { return Vector3(x, c - node.planeX * x - node.planeZ * z, z); };
    out[0] = at(x0, z0);
    out[1] = at(x1, z0);
    out[2] = at(x1, z1);
    out[3] = at(x0, z1);
}

Vector4 NuvorTerrainQuadTree::Project(const Vector3& point) const {
    // Adds the piece's origin to reach world space and returns the point before the division by w,
    // because edges have to be cut at the near plane first.
    return gfx::Transform(Vector4{point.x + m_originX, point.y, point.z + m_originZ, 1.0f}, m_viewProjection);
}

// Tests the four edges of the upper face and the four uprights. One edge above the horizon is
// enough to call the slab visible. All the ground samples lie between the two faces, so the upper
// face stands for the highest they can reach.
bool NuvorTerrainQuadTree::IsSlabHidden(const NuvorTerrainQNode& node) const {
    Vector3 lower[4], upper[4];
    SlabFace(node, -node.deviation, lower);
    SlabFace(node, node.deviation, upper);
    Vector4 l[4], u[4];
    for (int32_t i = 0; i < 4; ++i) {
        l[i] = Project(lower[i]);
        u[i] = Project(upper[i]);
    }
    for (int32_t i = 0; i < 4; ++i)
        if (!IsEdgeHidden(u[i], u[(i + 1) % 4])) return false;
    for (int32_t i = 0; i < 4; ++i)
        if (!IsEdgeHidden(u[i], l[i])) return false;
    return true;
}

bool NuvorTerrainQuadTree::IsWaterPatchHidden(const NuvorWaterQNode& patch) const {
    Vector4 c[4];
    for (int32_t i = 0; i < 4; ++i) c[i] = Project(patch.corners[i]);
    // Patch corners are taken in the order 0, 1, 3, 2, which follows the outline when 3 lies
    // opposite 0.
    return IsEdgeHidden(c[0], c[1]) && IsEdgeHidden(c[1], c[3]) && IsEdgeHidden(c[3], c[2]) &&
           IsEdgeHidden(c[2], c[0]);
}

// Uses the lower face, because the ground never dips beneath it. Raising by the upper face would
// hide things that can be seen over a hollow.
void NuvorTerrainQuadTree::AddSlabToHorizon(const NuvorTerrainQNode& node) {
    Vector3 lower[4];
    SlabFace(node, -node.deviation, lower);
    Vector4 l[4];
    for (int32_t i = 0; i < 4; ++i) l[i] = Project(lower[i]);
    for (int32_t i = 0; i < 4; ++i) RaiseHorizonAlongEdge(l[i], l[(i + 1) % 4]);
}

// Cuts an edge at clip depth z = 0 so that the division by w works on points in front of the
// camera. It returns false if both ends lie behind. With a.z = -2 and b.z = 6, d.z is 8 and t is
// -0.25, which moves a by a quarter of the edge to z = 0.
bool NuvorTerrainQuadTree::ClipEdgeToNearPlane(Vector4& a, Vector4& b) {
    const bool aBehind = a.z <= 0.0f, bBehind = b.z <= 0.0f;
    if (aBehind && bBehind) return false;
    if (!aBehind && !bBehind) return true;
    const Vector4 d{b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
    if (d.z == 0.0f) return true;
    auto move = [&d](Vector4& p) {
        const float t = p.z / d.z;
        p = Vector4{p.x - t * d.x, p.y - t * d.y, p.z - t * d.z, p.w - t * d.w};
    };
    if (aBehind) move(a);
    if (bBehind) move(b);
    return true;
}

void NuvorTerrainQuadTree::ToScreen(Vector4& point, float width, float height) {
    // Maps the range -1 to 1 onto the screen, with y growing upwards: x / w = 0.5 on a width of
    // 800 gives 600. A w of zero cannot be divided by, so such a point is put in the middle.
    if (point.w != 0.0f) {
        point.x = (point.x / point.w + 1.0f) * width / 2.0f;
        point.y = (point.y / point.w + 1.0f) * height / 2.0f;
    } else {
        point.x = width / 2.0f;
        point.y = height / 2.0f;
    }
}

// Takes its points by value because cutting and projecting change them. An edge wholly behind the
// near plane counts as hidden; with no horizon every other edge counts as visible, so nothing in
// front is lost.
bool NuvorTerrainQuadTree::IsEdgeHidden(Vector4 a, Vector4 b) const {
    if (!ClipEdgeToNearPlane(a, b)) return true;
    ToScreen(a, m_screenWidth, m_screenHeight);
    ToScreen(b, m_screenWidth, m_screenHeight);
    const NuvorOcclusionHorizon* horizon = GetHorizon();
    return horizon ? !horizon->IsEdgeAbove(a.x, a.y, b.x, b.y) : false;
}

void NuvorTerrainQuadTree::RaiseHorizonAlongEdge(Vector4 a, Vector4 b) {
    // An edge behind the camera covers nothing on the screen and must not raise any column.
    if (!ClipEdgeToNearPlane(a, b)) return;
    ToScreen(a, m_screenWidth, m_screenHeight);
    ToScreen(b, m_screenWidth, m_screenHeight);
    if (NuvorOcclusionHorizon* horizon = GetHorizon()) horizon->RaiseAlongEdge(a.x, a.y, b.x, b.y);
}

// ---- drawing ----

bool NuvorTerrainQuadTree::IsLayerShown(size_t layer, const NuvorTerrainQNode& leaf) const {
    // A layer index past the end is answered with false, so callers need no check of their own. A
    // layer shows on a leaf only if it is enabled and has content there.
    const TerrainLayerSet* layers = m_piece->GetLayers();
    if (!layers || layer >= layers->GetLayerCount()) return false;
    const TerrainLayer& entry = layers->GetLayer(layer);
    return entry.disabled == 0 && !entry.IsEmptyOn(leaf.leafX, leaf.leafZ);
}

Matrix4 NuvorTerrainQuadTree::LayerMatrix(int32_t layer) const {
    // These defaults apply when there is no such layer, which gives a matrix without scaling or
    // rotation.
    float tiling = 1.0f, angle = 0.0f;
    const TerrainLayerSet* layers = m_piece->GetLayers();
    if (layers && layers->GetLayerCount() > 0 && layer >= 0 && size_t(layer) < layers->GetLayerCount()) {
        tiling = layers->GetLayer(size_t(layer)).tiling;
        angle = layers->GetLayer(size_t(layer)).angle;
    }
    Matrix4 m = gfx::Scaling(tiling, tiling, 1.0f) * gfx::RotationZ(angle);
    // A two-component texture transform reads its translation from the third row.
    m._31 = m._41;
    m._32 = m._42;
    m._33 = m._43;
    return m;
}

int32_t NuvorTerrainQuadTree::CountLeafLayers(const NuvorTerrainQNode& leaf) const {
    const TerrainLayerSet* layers = m_piece->GetLayers();
    const int32_t limit = m_manager->GetLayerLimit();
    // Starts at 1 because the base layer is always counted. The rest must follow the same
    // conditions as BindLeafLayers, since leaves are grouped by this number and drawn with the
    // technique of that one. With a limit of 4, a leaf with six shown layers gives 4.
    int32_t n = 1;
    for (size_t i = 1; layers && i < layers->GetLayerCount(); ++i)
        if (IsLayerShown(i, leaf) && n < limit) ++n;
    return n;
}

// Numbers the shown layers without gaps: if layers 2 and 5 show above the base, they become
// LayerTexture1 and LayerTexture2, and the result is 3. DrawLeaf uses that result as the
// technique. The layer limit must not exceed kUVMatrices, as it bounds the writes into the matrix
// array.
int32_t NuvorTerrainQuadTree::BindLeafLayers(const NuvorTerrainQNode& leaf) {
    TerrainLayerSet* layers = m_piece->GetLayers();
    const int32_t limit = m_manager->GetLayerLimit();
    Matrix4 matrices[effectparam::kUVMatrices];
    matrices[0] = LayerMatrix(0);
    int32_t n = 1;
    for (size_t i = 1; layers && i < layers->GetLayerCount(); ++i) {
        if (!IsLayerShown(i, leaf) || n >= limit) continue;
        m_effect->SetTexture("LayerTexture" + std::to_string(n), layers->GetLayerTexture(i));
        m_effect->SetTexture("AlphaTexture" + std::to_string(n), layers->GetAlphaTexture(i));
        matrices[n] = LayerMatrix(int32_t(i));
        ++n;
    }
    m_effect->SetMatrixArray(effectparam::UVMatrix, matrices, effectparam::kUVMatrices);
    return n;
}

void NuvorTerrainQuadTree::StartEffect() {
    // The other draw methods use m_effect without a check, so this has to run before any of them.
    m_effect = &ShaderSystem::Instance().GetEffect(ShaderEffect::kTerrain);
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    m_effect->Activate(device);
    // Leaf vertices are piece-local: the piece's origin places them in the world.
    if (device && (m_originX != 0.0f || m_originZ != 0.0f))
        device->SetTransform(gfx::ts::World, gfx::Translation(m_originX, 0.0f, m_originZ));
}

void NuvorTerrainQuadTree::SetStream(const NuvorTerrainQNode& leaf) {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    // The stream always starts at offset 0; the block's place in the pooled buffer is passed as
    // baseVertex in each draw call.
    if (device && leaf.vertexBuffer)
        device->SetStreamSource(0, leaf.vertexBuffer->buffer->GetBuffer(), 0, kVertexSize);
}

// Draws one leaf in the single-pass mode, with the strip list at full detail or a triangle list at
// a coarser level. ChooseLodLevels must have set the level and edge mask for this frame.
void NuvorTerrainQuadTree::DrawLeaf(const NuvorTerrainQNode& leaf, int32_t stripPrimitives) {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    if (!device || !leaf.vertexBuffer) return;
    const TerrainLodLists& lod = m_manager->GetLodLists();
    // Without coarser lists every leaf falls back to full detail, whatever level it carries.
    const int32_t level = lod.buffer ? leaf.lodLevel : 0;
    const TerrainSharedList& strips = m_manager->GetLeafStrips();
    const NuvorStaticIndexBuffer* indices = level > 0 ? lod.buffer : strips.buffer;
    if (!indices) return;
    SetStream(leaf);
    // Skips binding the same buffer again. This only holds while nothing else binds indices, so
    // RenderSinglePass clears the remembered pointer when it starts.
    if (indices->GetBuffer() != m_boundIndices) {
        m_boundIndices = indices->GetBuffer();
        device->SetIndices(indices->GetBuffer());
    }
    const int32_t technique = BindLeafLayers(leaf);
    m_effect->SetTechnique(technique);
    const int32_t passes = m_effect->Begin();
    // Each coarser level has one list per combination of finer neighbours, picked by the edge
    // mask. Its count is in indices, three to a triangle.
    const int32_t primitives = level > 0 ? lod.count[level - 1][leaf.lodFinerEdges] / 3 : stripPrimitives;
    for (int32_t pass = 0; pass < passes; ++pass) {
        m_effect->BeginPass(pass);
        if (level > 0)
            // One copy of each coarser list: the leaf's own first vertex is the base.
            device->DrawIndexedPrimitive(gfx::prim::TriangleList, leaf.baseVertex + leaf.vertexBase, 0,
                                         uint32_t(m_side * m_side), uint32_t(lod.start[level - 1][leaf.lodFinerEdges]),
                                         uint32_t(primitives));
        else
            device->DrawIndexedPrimitive(gfx::prim::TriangleStrip, leaf.baseVertex, uint32_t(leaf.vertexBase),
                                         uint32_t(m_side * m_side), uint32_t(leaf.startIndex), uint32_t(primitives));
        m_effect->EndPass();
    }
    m_effect->End();
    ++lastLeavesDrawn;
    lastTrianglesDrawn += primitives;
}

bool NuvorTerrainQuadTree::IsLeafOutsideView(const NuvorTerrainQNode& leaf, const Matrix4& worldViewProjection) {
    // The slab between the fitted plane's faces holds every triangle of the leaf; outside one clip
    // plane with all eight corners, nothing of it can be on the screen.
    const float x[2] = {leaf.corners[0].x, leaf.corners[3].x}, z[2] = {leaf.corners[0].z, leaf.corners[3].z};
    // One bit per clip plane, and the AND over the corners keeps only planes that all of them lie
    // outside of. Corners with codes 9 and 1 leave 1 and the search goes on; codes 1 and 2 leave 0
    // and the leaf is kept, even if it may still miss the view.
    uint32_t outside = 0x3Fu;
    for (int32_t k = 0; k < 8; ++k) {
        // The three bits of k choose low or high x, low or high z, and the lower or upper face,
        // which gives the eight corners of the slab.
        const float px = x[k & 1], pz = z[(k >> 1) & 1];
        const float py = leaf.offset + ((k & 4) ? leaf.deviation : -leaf.deviation) - leaf.planeX * px - leaf.planeZ * pz;
        const Vector4 c = gfx::Transform(Vector4{px, py, pz, 1.0f}, worldViewProjection);
        const uint32_t out = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) |
                             (c.y > c.w ? 8u : 0u) | (c.z < 0.0f ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
        outside &= out;
        if (!outside) return false;
    }
    return true;
}

// Gives each visible leaf the coarsest level whose height error stays small on the screen, then
// evens out the steps between neighbours. It needs the camera's real projection, so it runs after
// Process has restored it.
void NuvorTerrainQuadTree::ChooseLodLevels() {
    constexpr int32_t n = NuvorTerrainManager::kLeavesPerPiece;
    std::array<int8_t, size_t(n) * n> levels;
    // The value -1 marks a leaf that is not drawn this frame. Such cells neither limit their
    // neighbours nor count as finer.
    levels.fill(-1);
    NuvorCamera* camera = m_manager->GetCamera();
    const bool lists = m_manager->GetLodLists().buffer != nullptr;
    // Done before the early return, so that leaves without a choice are drawn at full detail and
    // keep no level from an earlier frame.
    for (NuvorTerrainQNode* leaf : m_visible) leaf->lodLevel = 0, leaf->lodFinerEdges = 0;
    if (!camera || !lists) return;
    // Moves the eye into the piece's own coordinates, in which corners and planes are stored.
    const Vector3 eye = camera->GetPosition() - Vector3(m_originX, 0.0f, m_originZ);
    // Pixels covered by one unit at distance 1. A height of 1080 and a field of view of 90 degrees
    // give 540, so an error of 0.5 at distance 100 covers 2.7 pixels.
    const float focal = camera->GetViewportHeight() / (2.0f * std::tan(camera->GetFieldOfView() / 2.0f));
    const auto at = [&levels](int32_t x, int32_t z) -> int8_t& { return levels[size_t(x) * n + size_t(z)]; };
    for (NuvorTerrainQNode* leaf : m_visible) {
        if (leaf->leafX < 0 || leaf->leafX >= n || leaf->leafZ < 0 || leaf->leafZ >= n) continue;
        // The nearest point of the leaf's slab to the eye.
        float low = std::numeric_limits<float>::max(), high = -low;
        for (const Vector3& corner : leaf->corners) {
            const float plane = leaf->offset - leaf->planeX * corner.x - leaf->planeZ * corner.z;
            low = std::min(low, plane - leaf->deviation);
            high = std::max(high, plane + leaf->deviation);
        }
        // Inside the leaf's box the distance is 0, and only a level with no error at all passes
        // the test there. The climb ends at the first level that fails, so later levels are not
        // looked at.
        const Vector3 nearest(std::clamp(eye.x, leaf->corners[0].x, leaf->corners[3].x), std::clamp(eye.y, low, high),
                              std::clamp(eye.z, leaf->corners[0].z, leaf->corners[3].z));
        const float distance = (nearest - eye).Length();
        int8_t level = 0;
        while (level < terraingeometry::kLodLevels && leaf->lodError[level] * focal <= kLodPixelError * distance) ++level;
        at(leaf->leafX, leaf->leafZ) = level;
    }
    // A leaf may be at most one level coarser than a drawn neighbour, whose vertices its edge then takes.
    for (bool lowered = true; lowered;) {
        lowered = false;
        for (int32_t x = 0; x < n; ++x)
            for (int32_t z = 0; z < n; ++z) {
                int8_t& level = at(x, z);
                for (const auto& [dx, dz] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                    const int32_t nx = x + dx, nz = z + dz;
                    if (nx < 0 || nx >= n || nz < 0 || nz >= n || at(nx, nz) < 0 || level <= at(nx, nz) + 1) continue;
                    level = int8_t(at(nx, nz) + 1);
                    lowered = true;
                }
            }
    }
    for (NuvorTerrainQNode* leaf : m_visible) {
        if (leaf->leafX < 0 || leaf->leafX >= n || leaf->leafZ < 0 || leaf->leafZ >= n) continue;
        const int32_t x = leaf->leafX, z = leaf->leafZ, level = at(x, z);
        const auto finer = [&](int32_t nx, int32_t nz) {
            return nx >= 0 && nx < n && nz >= 0 && nz < n && at(nx, nz) >= 0 && at(nx, nz) < level;
        };
        leaf->lodLevel = int8_t(level);
        // The mask records the sides on which a drawn neighbour is finer, and DrawLeaf picks the
        // list that fits those borders. It is computed after the lowering has finished, as the
        // levels must be final.
        leaf->lodFinerEdges = uint8_t((finer(x, z - 1) ? terraingeometry::kEdgeZLow : 0u) |
                                      (finer(x, z + 1) ? terraingeometry::kEdgeZHigh : 0u) |
                                      (finer(x - 1, z) ? terraingeometry::kEdgeXLow : 0u) |
                                      (finer(x + 1, z) ? terraingeometry::kEdgeXHigh : 0u));
    }
}

float NuvorTerrainQuadTree::TexelChannel(uint32_t byte) {
    // As the rasteriser turns an 8-bit channel into a float: the byte times the float nearest 1/255.
    return float(byte & 0xFFu) * float(1.0 / 255.0);
}

void NuvorTerrainQuadTree::RenderSinglePass() {
    StartEffect();
    // Grouping by layer count keeps leaves with the same technique together. Within a group they
    // stay in the near to far order of m_visible.
    std::map<int32_t, std::vector<NuvorTerrainQNode*>> groups;
    for (NuvorTerrainQNode* leaf : m_visible) groups[CountLeafLayers(*leaf)].push_back(leaf);
    TerrainLayerSet* layers = m_piece->GetLayers();
    gfx::Texture* base = layers ? layers->GetLayerTexture(0) : nullptr;
    // A base layer of one colour is drawn as that colour: its texture read was a fifth of the
    // ground's cost on the software rasteriser (in town 16-19 ms a frame, 13-15 without it).
    uint32_t colour = 0xFFFFFFFFu;
    const bool oneColour = base && base->IsOneColour(colour);
    m_effect->SetTexture(effectparam::BaseTex0, oneColour ? nullptr : base);
    // The packed colour has alpha in the top byte, then red, green and blue. 0xFF804020 gives
    // about 0.502, 0.251, 0.125 and 1.
    const float baseColour[4] = {TexelChannel(colour >> 16), TexelChannel(colour >> 8), TexelChannel(colour),
                                 TexelChannel(colour >> 24)};
    m_effect->SetVector(effectparam::BaseColour, baseColour);
    // So is a light map of one colour (the sample world's town pieces): with the base colour its read
    // was most of what the ground's pixels cost.
    NuvorImageTexture* lightImage = m_piece->GetLightMapTexture();
    gfx::Texture* lightMap = lightImage ? lightImage->GetTexture() : nullptr;
    uint32_t light = 0xFFFFFFFFu;
    const bool oneLight = lightMap && lightMap->IsOneColour(light);
    m_effect->SetTexture(effectparam::LightMap, oneLight ? nullptr : lightMap);
    const float lightColour[4] = {TexelChannel(light >> 16), TexelChannel(light >> 8), TexelChannel(light), 1.0f};
    m_effect->SetVector(effectparam::LightColour, lightColour);
    const TerrainSharedList& strips = m_manager->GetLeafStrips();
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    // Other drawing may have bound different indices since the last frame, so the remembered
    // buffer is dropped before the strip buffer is set.
    m_boundIndices = nullptr;
    if (device && strips.buffer) {
        device->SetIndices(strips.buffer->GetBuffer());
        m_boundIndices = strips.buffer->GetBuffer();
    }
    // A strip of n indices forms n - 2 triangles.
    const int32_t primitives = strips.count - 2;
    ChooseLodLevels();
    lastLeavesDrawn = lastTrianglesDrawn = 0;
    // The leaves the widened selection kept that the view itself misses cost their triangles' setup
    // and nothing more: they are left out.
    NuvorCamera* camera = m_manager->GetCamera();
    // Uses the camera's current projection, not the widened one of the selection, so it can reject
    // leaves that Process kept.
    const Matrix4 toClip = camera ? gfx::Translation(m_originX, 0.0f, m_originZ) * camera->GetView() * camera->GetProjection()
                                  : Matrix4::Identity();
    const auto draw = [&](const NuvorTerrainQNode& leaf) {
        if (!camera || !IsLeafOutsideView(leaf, toClip)) DrawLeaf(leaf, primitives);
    };

    ShaderSystem& shaders = ShaderSystem::Instance();
    if (shaders.shadowEnabled && shaders.shadowActive) {
        // Far ground first without the sun shadow, then the near ground that receives it.
        shaders.shadowActive = false;
        // Turns the shadow distance into leaves, with one extra for leaves that are only partly in
        // reach. A distance of 2000 and leaves 400 wide give 6, so leaves from 7 on are drawn
        // without shadow.
        const float threshold = shaders.shadowDistance / (m_cellSize * float(m_cellsPerLeaf)) + 1.0f;
        for (auto& [count, leaves] : groups)
            for (NuvorTerrainQNode* leaf : leaves)
                if (float(leaf->distance) > threshold) draw(*leaf);
        // Switched back on before the near leaves, and left on for whatever is drawn after the
        // ground.
        shaders.shadowActive = true;
        // The exact opposite of the first condition, so each leaf is drawn in one of the two
        // rounds and never in both.
        for (auto& [count, leaves] : groups)
            for (NuvorTerrainQNode* leaf : leaves)
                if (!(float(leaf->distance) > threshold)) draw(*leaf);
    } else {
        for (auto& [count, leaves] : groups)
            for (NuvorTerrainQNode* leaf : leaves) draw(*leaf);
    }
    m_effect->End();
}

// Draws one layer slot of a leaf. The caller must already have set the technique, the textures and
// the leaf's vertex stream. Index buffers are bound here, so callers cannot rely on the one they
// had bound before.
void NuvorTerrainQuadTree::DrawSlot(NuvorTerrainQNode& leaf, int32_t s) {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    const LayerSlot& slot = leaf.slots[s];
    if (!device || slot.count == 0) return;
    const int32_t passes = m_effect->Begin();
    for (int32_t pass = 0; pass < passes; ++pass) {
        m_effect->BeginPass(pass);
        if (slot.count == NuvorTerrainQNode::kFullLeaf) {
            const TerrainSharedList& full = m_manager->GetFullLeafList();
            if (full.buffer) {
                // The common list is read from the leaf's own copy at startIndex, whose indices
                // are already relative to the block.
                device->SetIndices(full.buffer->GetBuffer());
                device->DrawIndexedPrimitive(gfx::prim::TriangleList, leaf.baseVertex, uint32_t(leaf.vertexBase),
                                             uint32_t(m_side * m_side), uint32_t(leaf.startIndex),
                                             uint32_t(NuvorTerrainQNode::kFullLeaf / 3));
            }
        } else if (slot.indexBuffer) {
            device->SetIndices(slot.indexBuffer->GetBuffer());
            // These indices were rebased when the leaf was built, so baseVertex alone places them
            // in the pooled buffer.
            device->DrawIndexedPrimitive(gfx::prim::TriangleList, leaf.baseVertex, uint32_t(slot.vertexBase),
                                         uint32_t(m_side * m_side), uint32_t(slot.start), uint32_t(slot.count / 3));
        }
        m_effect->EndPass();
    }
    m_effect->End();
}

// Relies on the caller having bound the full-leaf index buffer. The count is two triangles per
// cell: a side of 17 vertices gives 6 * 16 * 16 / 3 = 512.
void NuvorTerrainQuadTree::DrawWholeLeaf(const NuvorTerrainQNode& leaf) {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    if (!device) return;
    const int32_t passes = m_effect->Begin();
    for (int32_t pass = 0; pass < passes; ++pass) {
        m_effect->BeginPass(pass);
        device->DrawIndexedPrimitive(gfx::prim::TriangleList, leaf.baseVertex, uint32_t(leaf.vertexBase),
                                     uint32_t(m_side * m_side), uint32_t(leaf.startIndex),
                                     uint32_t(6 * (m_side - 1) * (m_side - 1) / 3));
        m_effect->EndPass();
    }
    m_effect->End();
}

void NuvorTerrainQuadTree::Render() { RenderLayerPath(); }

void NuvorTerrainQuadTree::RenderLayerPath() {
    TerrainLayerSet* layers = m_piece->GetLayers();
    const size_t layerCount = layers ? layers->GetLayerCount() : 0;
    if (!m_manager->UsesLayerIndexLists()) {
        // The single-pass route needs at least a base layer; a piece without layers draws no
        // ground in this mode.
        if (layerCount > 0) RenderSinglePass();
        return;
    }
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    if (!device) return;
    StartEffect();
    // Fog is turned off for the layered passes because the last one adds it over the finished
    // ground. It is turned on again at the end, so the method should not be left in between.
    device->SetRenderState(gfx::rs::FogEnable, 0);

    // A: the first layer present, over the triangles of slot 0.
    m_effect->SetTechnique(terraintechnique::BaseNoFog);
    for (NuvorTerrainQNode* leaf : m_visible) {
        leaf->slotCounter = 0;
        SetStream(*leaf);
        for (size_t i = 0; i < layerCount; ++i) {
            if (!IsLayerShown(i, *leaf)) continue;
            m_effect->SetTexture(effectparam::BaseTex0, layers->GetLayerTexture(i));
            m_effect->SetMatrix(effectparam::UVMatrix2, LayerMatrix(0));
            DrawSlot(*leaf, 0);
            // Only the first layer that shows is drawn here; pass B skips the same one by starting
            // at a counter of 1.
            break;
        }
    }
    // B: the next three layers present, each over its own triangles.
    m_effect->SetTechnique(terraintechnique::LayerNoFog);
    for (NuvorTerrainQNode* leaf : m_visible) {
        leaf->slotCounter = 0;
        SetStream(*leaf);
        for (size_t i = 0; i < layerCount; ++i) {
            if (!IsLayerShown(i, *leaf)) continue;
            // The counter is the layer's rank among those shown on the leaf. Rank 0 was drawn in
            // pass A, and ranks 1 to 3 are also their slot numbers. If layers 0, 2 and 5 show,
            // layer 2 uses slot 1 and layer 5 slot 2. Later ones are only counted.
            if (leaf->slotCounter >= 1 && leaf->slotCounter <= 3) {
                m_effect->SetTexture("LayerTexture1", layers->GetLayerTexture(i));
                m_effect->SetTexture("AlphaTexture1", layers->GetAlphaTexture(i));
                m_effect->SetMatrix(effectparam::UVMatrix2, LayerMatrix(int32_t(i)));
                DrawSlot(*leaf, leaf->slotCounter);
            }
            ++leaf->slotCounter;
        }
    }
    // C: the light map over whole leaves.
    const TerrainSharedList& full = m_manager->GetFullLeafList();
    m_effect->SetTechnique(terraintechnique::LightMapFog);
    NuvorImageTexture* lightMap = m_piece->GetLightMapTexture();
    m_effect->SetTexture(effectparam::BaseTex0, lightMap ? lightMap->GetTexture() : nullptr);
    // DrawSlot has bound various index buffers by now, and DrawWholeLeaf binds none itself.
    if (full.buffer) device->SetIndices(full.buffer->GetBuffer());
    for (NuvorTerrainQNode* leaf : m_visible) {
        leaf->slotCounter = 0;
        SetStream(*leaf);
        if (full.buffer) DrawWholeLeaf(*leaf);
    }
    // D: fog over whole leaves.
    m_effect->SetTechnique(terraintechnique::Fog);
    float red = 0, green = 0, blue = 0, start = 0, end = 0, density = 0;
    if (NuvorDevice* engineDevice = m_manager->GetRoot() ? m_manager->GetRoot()->GetDevice() : nullptr)
        engineDevice->GetFog(red, green, blue, start, end, density);
    // The fog colour comes in the range 0 to 255 and is scaled to 0 to 1. Without an engine device
    // the values stay zero and the fog is black.
    const float fog[4] = {std::clamp(red / 255.0f, 0.0f, 1.0f), std::clamp(green / 255.0f, 0.0f, 1.0f),
                          std::clamp(blue / 255.0f, 0.0f, 1.0f), 1.0f};
    m_effect->SetVector(effectparam::FogColor, fog);
    if (full.buffer) device->SetIndices(full.buffer->GetBuffer());
    for (NuvorTerrainQNode* leaf : m_visible) {
        leaf->slotCounter = 0;
        SetStream(*leaf);
        if (full.buffer) DrawWholeLeaf(*leaf);
    }
    m_effect->End();
    device->SetRenderState(gfx::rs::FogEnable, 1);
}

void NuvorTerrainQuadTree::BuildShoreSegments(NuvorTerrainQNode* leaf) {
    // Leaves add nothing to m_shore for a piece without water, and BuildBlock then does not ask
    // for a strip.
    if (!m_piece->GetSettings().hasWater) return;
    const float level = m_piece->GetSettings().waterLevel;
    const ShoreStripBuilder::SampleAt sample = [this](int32_t x, int32_t z) { return m_piece->GetGridHeight(x, z); };
    // An exempt leaf contributes no segments, so the block's strip is made from its remaining
    // leaves.
    if (ShoreStripBuilder::IsLeafExempt(sample, leaf->leafX, leaf->leafZ, level)) return;
    // Takes two height sources: one by grid index for the samples and one by position for points
    // between them.
    m_shore.BuildSegments(leaf->leafX, leaf->leafZ, m_manager->GetCellSize(), level, sample,
                          [this](float x, float z) { return m_piece->GetHeight(x, z); });
}

bool NuvorTerrainQuadTree::BuildShoreVertices(NuvorTerrainQNode* block) {
    // Works on the segments of all the block's leaves, which is why it runs after Split. When it
    // gives up, the block simply keeps no strip, and the ground is built regardless.
    if (!m_shore.BuildVertices(m_piece->GetShoreWidth(), m_manager->GetCellSize())) return false;
    const std::vector<ShoreVertex>& vertices = m_shore.Vertices();
    const std::vector<uint16_t>& indices = m_shore.Indices();
    // Fewer than 4 vertices or 6 indices give no strip; 16-bit indices bound a block's strip.
    if (vertices.size() < 4 || indices.size() < 6 || vertices.size() > 65535) return false;
    // A shore vertex takes 36 bytes: position 12, normal 12, colour 4 and one coordinate pair of
    // 8. DrawShoreStrips sets the same number as its stride.
    std::vector<uint8_t> records(vertices.size() * 36);
    const float normal[3] = {0.0f, 1.0f, 0.0f};
    const uint32_t white = 0xFFFFFFFFu;
    for (size_t i = 0; i < vertices.size(); ++i) {
        uint8_t* out = records.data() + i * 36;
        const float position[3] = {vertices[i].x, vertices[i].y, vertices[i].z}, uv[2] = {vertices[i].u, vertices[i].v};
        std::memcpy(out, position, 12);
        std::memcpy(out + 12, normal, 12);
        std::memcpy(out + 24, &white, 4);
        std::memcpy(out + 28, uv, 8);
    }
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    if (!device) return false;
    block->shoreBaseVertex = NuvorStaticBuffer::Upload(device, vertexform::Static36, int32_t(vertices.size()),
                                                       records.data(), block->shoreVertices);
    block->shoreStart = NuvorStaticIndexBuffer::Upload(device, int32_t(indices.size()), indices.data(), block->shoreIndices);
    // A strip needs both buffers, so if one is missing the other is released too, and the block
    // reads as having none.
    if (!block->shoreVertices || !block->shoreIndices) {
        ReleaseBlockShore(block);
        return false;
    }
    // The counts are set last, when both buffers exist, so a nonzero count always goes with a
    // usable strip.
    block->shoreVertexCount = int32_t(vertices.size());
    block->shoreIndexCount = int32_t(indices.size());
    return true;
}

// Selects blocks rather than leaves, so it runs its own frustum walk instead of using m_visible.
// It writes the same frustumState fields as Process, so the two walks must not be mixed.
void NuvorTerrainQuadTree::RenderShore() {
    NuvorCamera* camera = m_manager->GetCamera();
    if (!camera || !m_root) return;
    const float fov = camera->GetFieldOfView(), nearDistance = camera->GetNear();
    const float width = camera->GetViewportWidth(), height = camera->GetViewportHeight(), farDistance = camera->GetFar();
    m_root->frustumState = 1;
    m_shoreNodes.clear();
    m_eyeHeight = camera->GetPosition().y;
    camera->SetProjection(fov + kProcessWidening, width, height, 300.0f, farDistance);
    for (int32_t k : kChildOrder) CollectShoreNodes(m_root->children[k]);
    // The camera gets its own projection back before anything is drawn, since the wider one is
    // meant for the selection only.
    camera->SetProjection(fov, width, height, nearDistance, farDistance);
    DrawShoreStrips();
}

// Follows the same rules as SelectNodes for passing the frustum state down, but stops at the
// blocks, because strips are kept there.
void NuvorTerrainQuadTree::CollectShoreNodes(NuvorTerrainQNode* node) {
    if (!node) return;
    NuvorCamera* camera = m_manager->GetCamera();
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (node->parent && node->parent->frustumState == 1 && frustum) {
        const Vector3 centre(node->centre.x + m_originX, m_eyeHeight, node->centre.z + m_originZ);
        const int32_t result = frustum->TestSphere(6, centre, node->radius);
        if (result == 2) return;
        node->frustumState = result;
    } else {
        node->frustumState = 0;
    }
    if (node->level == m_blockLevel) {
        // The children have to be checked as well, because a strip outlives the release of its
        // block's leaves and would otherwise be drawn without ground.
        if (node->HasChildren() && node->shoreVertices) m_shoreNodes.push_back(node);
        return;
    }
    for (int32_t k : kChildOrder) CollectShoreNodes(node->children[k]);
}

void NuvorTerrainQuadTree::DrawShoreStrips() {
    gfx::RenderDevice* device = m_manager->GetRenderDevice();
    ShaderSystem& shaders = ShaderSystem::Instance();
    // Returns before any state is changed when there is nothing to draw or the effect cannot be
    // selected.
    if (!device || m_shoreNodes.empty() || !shaders.SelectEffect(12)) return;
    shaders.ApplyVertexDeclaration();
    // Shore vertices are piece-local, as the leaves are.
    shaders.SetTransforms(gfx::Translation(m_originX, 0.0f, m_originZ));
    shaders.SetSceneParameters();
    ShaderEffect* effect = shaders.GetCurrent();
    // The waves' foam is the piece's water picture; the effect keeps none from another piece.
    NuvorWaterQuadTree* water = m_piece->GetWater();
    effect->SetTexture("Tex0", water ? water->GetPicture() : nullptr);
    // At least one pass is drawn, even if the technique reports none.
    const int32_t passes = std::max(
        effect->BeginTechnique(ShaderSystem::TechniqueName(12, nullptr, 41, "", shaders.CurrentContext())), 1);
    const int32_t uvData = ShaderEffect::ParameterOf("uv_data");
    for (NuvorTerrainQNode* node : m_shoreNodes) {
        if (!node->shoreVertices || !node->shoreIndices || node->shoreIndexCount / 3 < 1) continue;
        device->SetStreamSource(0, node->shoreVertices->GetBuffer(), 0, 36);
        device->SetIndices(node->shoreIndices->GetBuffer());
        for (int32_t p = 0; p < passes; ++p) {
            shaders.ApplyPass(p, passes);
            // Each pass shows one wave with its own phase and direction; passes after the third
            // repeat the last wave, as the index stops at 2.
            const int32_t wave = std::min(p, 2);
            const float phase = m_manager->wavePhase[wave], state = m_manager->waveDirection[wave];
            const float data[4] = {phase, ShoreStripBuilder::Fade(phase, state), state, 0.0f};
            effect->SetVector(uvData, data);
            device->DrawIndexedPrimitive(gfx::prim::TriangleList, node->shoreBaseVertex, 0,
                                         uint32_t(node->shoreVertexCount), uint32_t(node->shoreStart),
                                         uint32_t(node->shoreIndexCount / 3));
            // Counts draw calls and not blocks: five blocks in three passes add 15.
            ++shoreDraws;
        }
    }
    shaders.EndEffect();
}
