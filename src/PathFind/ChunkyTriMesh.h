#pragma once
// A flat bounding-box tree over a triangle soup in x and z: the tile build rasterises only the
// triangles of the leaves that overlap the tile.
#include <cstdint>
#include <memory>

struct ChunkyTriMeshNode {
    float bmin[2] = {}, bmax[2] = {};
    // Leaf: i >= 0 is the first of its n triangles. Inner node: -i is the size of its subtree.
    int32_t i = 0, n = 0;
};

struct ChunkyTriMesh {
    std::unique_ptr<ChunkyTriMeshNode[]> nodes;
    int32_t nnodes = 0;
    std::unique_ptr<int32_t[]> tris;  // 3 vertex indices per triangle, each leaf's run contiguous
    int32_t ntris = 0;
    int32_t maxTrisPerChunk = 0;
};

// False when an allocation fails or an argument is unusable.
bool CreateChunkyTriMesh(const float* verts, const int32_t* tris, int32_t ntris, int32_t trisPerChunk,
                         ChunkyTriMesh& mesh);
// The leaves whose boxes overlap (touching counts) the rectangle, in tree order; at most maxIds.
int32_t GetChunksOverlappingRect(const ChunkyTriMesh& mesh, const float bmin[2], const float bmax[2], int32_t* ids,
                                 int32_t maxIds);
