#pragma once
// One submesh of a core mesh: the geometry of one material as read from the mesh file, and the
// parts it is drawn in. A part is one indexed draw of a run of vertices that uses at most a bone
// palette's worth of bones.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class NuvorStaticBuffer;
class NuvorStaticIndexBuffer;

// Vertex record sizes of the mesh files and the vertex buffers.
namespace meshrecord {
constexpr int32_t Skinned = 68, SoftSkinned = 52, Static = 36, Static2 = 44, SkinnedWide = 80;
// The 52-byte record of a 68-byte one: colour and tangent dropped.
void CutSoftSkinned(const uint8_t* skinned, uint8_t* soft);
}

class NuvorMeshPart {
public:
    // capacity: the palette's size (0 for static parts).
    explicit NuvorMeshPart(int32_t paletteCapacity = 0)
        : boneNames(size_t(paletteCapacity > 0 ? paletteCapacity : 0), "NoParent"),
          boneIds(size_t(paletteCapacity > 0 ? paletteCapacity : 0), 0),
          capacity(paletteCapacity > 0 ? paletteCapacity : 0) {}
    virtual ~NuvorMeshPart() = default;

    // Drops the file data once it is in the mesh's buffers.
    void FreeData() {
        std::vector<uint8_t>().swap(skinnedVertices);
        std::vector<uint8_t>().swap(softSkinnedVertices);
        std::vector<uint8_t>().swap(staticVertices);
        std::vector<uint16_t>().swap(indices);
    }
    // A part whose file named more bones than its palette holds cannot be posed and is not drawn.
    bool IsDrawable() const { return boneCount <= capacity; }

    int32_t boneCount = 0;
    std::vector<std::string> boneNames;
    std::vector<int32_t> boneIds;
    std::vector<uint8_t> skinnedVertices;      // vertexCount x 68 bytes
    std::vector<uint8_t> softSkinnedVertices;  // vertexCount x 52 bytes
    std::vector<uint8_t> staticVertices;       // vertexCount x 36 bytes
    std::vector<uint16_t> indices;             // part-local until the buffers are built
    NuvorStaticBuffer* softSkinnedBuffer = nullptr;
    NuvorStaticBuffer* skinnedBuffer = nullptr;
    NuvorStaticBuffer* staticBuffer = nullptr;
    NuvorStaticBuffer* staticBuffer2 = nullptr;
    int32_t vertexCount = 0;
    int32_t bufferStart = 0;
    int32_t baseVertex = 0;
    NuvorStaticIndexBuffer* indexBuffer = nullptr;
    int32_t startIndex = 0;
    int32_t indexCount = 0;
    int32_t capacity = 0;
};

class NuvorCoreSubmesh {
public:
    static constexpr int32_t kLevels = 3;

    struct Influence {
        std::string boneName;
        float weight = 0.0f;
        gfx::Vector3 position;  // in the bone's space
        gfx::Vector3 normal;
    };
    struct Vertex {
        gfx::Vector3 position;
        gfx::Vector3 normal;
        float texCoord2[2] = {0, 0};  // meaningful only with hasSecondTexCoord
        std::vector<Influence> influences;
        int32_t collapseId = 0;
        int32_t faceCollapseCount = 0;
        uint8_t r = 255, g = 255, b = 255;
        uint32_t colour = 0xFFFFFFFFu;
    };

    NuvorCoreSubmesh() = default;
    virtual ~NuvorCoreSubmesh() { FreeParts(); }
    NuvorCoreSubmesh(const NuvorCoreSubmesh&) = delete;
    NuvorCoreSubmesh& operator=(const NuvorCoreSubmesh&) = delete;

    void SetMaterialName(const std::string& name) { materialName = name; }
    void SetLodCount(int32_t count) { lodCount = count; }
    // Makes the vertex, texture coordinate and face arrays.
    void Reserve(int32_t vertices, int32_t sets, int32_t faces);
    bool SetVertex(int32_t index, Vertex&& vertex);
    bool SetTexCoord(int32_t vertex, int32_t set, float u, float v);
    bool SetFace(int32_t index, uint16_t a, uint16_t b, uint16_t c);
    // Frees the file geometry once the buffers are built (the parts stay).
    void FreeCoreData();
    void FreeParts();

    std::vector<NuvorMeshPart*> partsByLevel[kLevels];
    std::vector<Vertex> vertices;
    int32_t vertexCount = 0;
    std::vector<std::vector<float>> texCoords;  // per set: (u, v) for every vertex
    int32_t texCoordSetCount = 0;
    std::vector<uint16_t> faces;  // three per face
    int32_t faceCount = 0;
    std::string materialName;
    ResHandle materialHandle;
    int32_t lodCount = 0;
    int32_t hasSecondTexCoord = 0;
};
