/*
 * Cuts a triangle list into leaves of nearby triangles and stores the tree as one flat array in
 * depth-first order, so a query walks it with a plain index and no stack. The build keeps one x/z
 * box per triangle, sorts and halves ranges of them, and copies each leaf's triangles out as one
 * run. The query then steps through the nodes and jumps over a subtree whose box misses the
 * rectangle.
 */
#include "PathFind/ChunkyTriMesh.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

struct BoundsItem {
    float bmin[2], bmax[2];
    int32_t i;
};

struct Builder {
    std::vector<BoundsItem>& items;
    const int32_t* inTris;
    int32_t trisPerChunk;
    ChunkyTriMeshNode* nodes;
    int32_t capacity;
    int32_t nodeCount = 0;
    int32_t* outTris = nullptr;
    int32_t outCount = 0;

    // Handles the items in [imin, imax), which must not be empty because the first one seeds the
    // box.
    void Subdivide(int32_t imin, int32_t imax) {
        if (nodeCount >= capacity) return;
        const int32_t index = nodeCount++;
        ChunkyTriMeshNode& node = nodes[index];
        node.bmin[0] = items[imin].bmin[0], node.bmin[1] = items[imin].bmin[1];
        node.bmax[0] = items[imin].bmax[0], node.bmax[1] = items[imin].bmax[1];
        for (int32_t k = imin + 1; k < imax; ++k) {
            node.bmin[0] = std::min(node.bmin[0], items[k].bmin[0]);
            node.bmin[1] = std::min(node.bmin[1], items[k].bmin[1]);
            node.bmax[0] = std::max(node.bmax[0], items[k].bmax[0]);
            node.bmax[1] = std::max(node.bmax[1], items[k].bmax[1]);
        }
        const int32_t count = imax - imin;
        if (count <= trisPerChunk) {
            node.i = outCount;
            node.n = count;
            for (int32_t k = imin; k < imax; ++k) {
                const int32_t* src = &inTris[size_t(items[k].i) * 3];
                int32_t* dst = &outTris[size_t(outCount) * 3];
                dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
                ++outCount;
            }
            return;
        }
        // Sorts along the longer side of the box and halves by count, not by position, so neither
        // half is ever empty, even when all boxes coincide.
        const int axis = (node.bmax[1] - node.bmin[1]) > (node.bmax[0] - node.bmin[0]) ? 1 : 0;
        std::sort(items.begin() + imin, items.begin() + imax,
                  [axis](const BoundsItem& a, const BoundsItem& b) { return a.bmin[axis] < b.bmin[axis]; });
        const int32_t split = imin + count / 2;
        Subdivide(imin, split);
        Subdivide(split, imax);
        // The subtree size is known only after both children are stored. With 10 triangles and 4
        // per chunk the tree has 7 nodes: the root gets -7 and its left child, with two leaves,
        // -3.
        nodes[index].i = -(nodeCount - index);
    }
};

}  // namespace

bool CreateChunkyTriMesh(const float* verts, const int32_t* tris, int32_t ntris, int32_t trisPerChunk,
                         ChunkyTriMesh& mesh) {
    mesh = ChunkyTriMesh();
    if (!verts || !tris || ntris <= 0 || trisPerChunk <= 0) return false;
    const int64_t chunks = (int64_t(ntris) + trisPerChunk - 1) / trisPerChunk;
    // A range is halved only above trisPerChunk, so a split leaves at least half a chunk per leaf:
    // at most 2 * chunks leaves, and fewer than 4 * chunks nodes.
    const int64_t capacity = chunks * 4;
    if (capacity > INT32_MAX) return false;
    mesh.nodes.reset(new (std::nothrow) ChunkyTriMeshNode[size_t(capacity)]);
    mesh.tris.reset(new (std::nothrow) int32_t[size_t(ntris) * 3]);
    if (!mesh.nodes || !mesh.tris) {
        mesh = ChunkyTriMesh();
        return false;
    }
    std::vector<BoundsItem> items;
    try {
        items.resize(size_t(ntris));
    } catch (const std::bad_alloc&) {
        mesh = ChunkyTriMesh();
        return false;
    }
    for (int32_t t = 0; t < ntris; ++t) {
        BoundsItem& it = items[t];
        it.i = t;
        // Vertex indices are used unchecked here; the caller must have checked their range.
        const float* v0 = &verts[size_t(tris[t * 3]) * 3];
        it.bmin[0] = it.bmax[0] = v0[0];
        it.bmin[1] = it.bmax[1] = v0[2];
        for (int k = 1; k < 3; ++k) {
            const float* v = &verts[size_t(tris[t * 3 + k]) * 3];
            it.bmin[0] = std::min(it.bmin[0], v[0]);
            it.bmin[1] = std::min(it.bmin[1], v[2]);
            it.bmax[0] = std::max(it.bmax[0], v[0]);
            it.bmax[1] = std::max(it.bmax[1], v[2]);
        }
    }
    Builder b{items, tris, trisPerChunk, mesh.nodes.get(), int32_t(capacity)};
    b.outTris = mesh.tris.get();
    b.Subdivide(0, ntris);
    mesh.nnodes = b.nodeCount;
    mesh.ntris = ntris;
    for (int32_t k = 0; k < mesh.nnodes; ++k)
        if (mesh.nodes[k].i >= 0) mesh.maxTrisPerChunk = std::max(mesh.maxTrisPerChunk, mesh.nodes[k].n);
    return true;
}

int32_t GetChunksOverlappingRect(const ChunkyTriMesh& mesh, const float bmin[2], const float bmax[2], int32_t* ids,
                                 int32_t maxIds) {
    int32_t found = 0;
    int32_t k = 0;
    while (k < mesh.nnodes) {
        const ChunkyTriMeshNode& node = mesh.nodes[k];
        const bool overlap = !(bmin[0] > node.bmax[0] || bmax[0] < node.bmin[0] || bmin[1] > node.bmax[1] ||
                               bmax[1] < node.bmin[1]);
        const bool leaf = node.i >= 0;
        if (leaf && overlap && found < maxIds) ids[found++] = k;
        // A leaf always advances by one, hit or not: its i is a triangle offset, not a subtree
        // size.
        if (overlap || leaf)
            ++k;
        else
            k += -node.i;
    }
    return found;
}
