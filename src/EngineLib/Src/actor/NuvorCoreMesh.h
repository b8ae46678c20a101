#pragma once
// The mesh resource (category 20, "qmf" files): submeshes, each drawn with one material, whose
// geometry is turned at load time into one vertex and one index buffer per level shared by all
// parts. A skinned mesh keeps its vertices in bind form, split into parts that carry their bone
// palettes; a static one is posed once in the skeleton's rest pose.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "platform/gfx/Math.h"

#include <string>
#include <vector>

class NuvorCoreSubmesh;
class NuvorCoreSkeleton;
class NuvorStaticIndexBuffer;

class NuvorCoreMesh : public NuvorBaseResource {
public:
    static constexpr int32_t kMinVersion = 600, kMaxVersion = 1300;
    static constexpr uint32_t kShellGroup = 20;
    // Limits of the engine's conversion areas.
    static constexpr int32_t kSkinVertexLimit = 10000, kSkinIndexLimit = 40000, kStaticVertexLimit = 20000,
                             kStaticIndexLimit = 50000;

    NuvorCoreMesh() = default;
    ~NuvorCoreMesh() override;

    // Group 20: only the shell (names and counts) is read and the mesh registered uncounted; the
    // rest is read when the mesh is first drawn. Other groups read and build at once and register
    // counted; a mesh that cannot be read is not registered.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    // Empties the mesh; the skinned flag and the skeleton stay for the next read.
    void Destroy() override;
    // The full reader: header, submeshes, then the draw buffers.
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    // Releases the submeshes and every buffer.
    bool Unload() override;
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    // The submesh at index, or null (reported).
    NuvorCoreSubmesh* getCoreSubmesh(int32_t index);
    int32_t GetSubmeshCount() const { return m_submeshCount; }
    const std::vector<NuvorCoreSubmesh*>& GetSubmeshes() const { return m_submeshes; }
    // Turns every part's palette bone names into skeleton bone ids.
    void CheckBones();

    // ---- draw buffers (level 0 is what the reader builds) ----
    bool SetSkinBuffer(int32_t levels);
    bool SetStatic1300Buffer(int32_t levels, int32_t version);
    bool SetStaticBuffer(int32_t levels);
    // Static records (36 bytes, or 44 with the second coordinate) posed by the skeleton's rest pose.
    static int32_t ComputeStaticVertices(const NuvorCoreSubmesh& submesh, uint8_t* destination,
                                         const NuvorCoreSkeleton* skeleton, bool withSecondTexCoord);
    static int32_t BuildFaceIndices(const NuvorCoreSubmesh& submesh, uint16_t* destination, int32_t baseVertex);
    static void CheckPartBones(NuvorCoreSubmesh& submesh, const NuvorCoreSkeleton* skeleton);

    NuvorStaticBuffer* GetSkinnedBuffer(int32_t level) const { return m_skinnedBuffers[level]; }
    NuvorStaticBuffer* GetSoftSkinnedBuffer(int32_t level) const { return m_softSkinnedBuffers[level]; }
    NuvorStaticBuffer* GetStaticBuffer() const { return m_staticBuffer; }
    NuvorStaticBuffer* GetStaticBuffer2() const { return m_staticBuffer2; }
    NuvorStaticIndexBuffer* GetIndexBuffer(int32_t level) const { return m_indexBuffers[level]; }

    int32_t GetVersion() const { return m_version; }
    // The file name the mesh was created from, upper-cased.
    const std::string& GetFileName() const { return m_fileName; }
    bool IsSkinned() const { return m_skinned != 0; }
    NuvorCoreSkeleton* GetSkeleton() const { return m_skeleton; }
    // The bounds of the model part this mesh draws (the view test's sphere is made from them).
    void SetBounds(const gfx::Vector3& first, const gfx::Vector3& second) {
        m_boundsFirst = first;
        m_boundsSecond = second;
    }
    const gfx::Vector3& GetBoundsFirst() const { return m_boundsFirst; }
    const gfx::Vector3& GetBoundsSecond() const { return m_boundsSecond; }
    // The bundle's mark of this mesh.
    void SetMark(bool on) { m_mark = on ? 1 : 0; }
    bool HasMark() const { return m_mark != 0; }

private:
    bool ReadHeader(EngineMemoryFile& file, int32_t& version);
    bool ReadBody(EngineMemoryFile& file, int32_t version, bool full);
    NuvorCoreSubmesh* loadCoreSubmesh(EngineMemoryFile& file, int32_t version, bool full);
    NuvorCoreSubmesh* Load1300Submesh(EngineMemoryFile& file);
    bool ReadPartBlock(EngineMemoryFile& file, int32_t version, int32_t palette, bool keep, bool shaderSkinning,
                       NuvorCoreSubmesh* submesh, int32_t level);
    void ReleaseBuffers();

    NuvorStaticBuffer* m_skinnedBuffers[3] = {};
    NuvorStaticBuffer* m_softSkinnedBuffers[3] = {};
    NuvorStaticBuffer* m_staticBuffer = nullptr;
    NuvorStaticBuffer* m_staticBuffer2 = nullptr;
    NuvorStaticIndexBuffer* m_indexBuffers[3] = {};
    int32_t m_version = -1;
    std::vector<NuvorCoreSubmesh*> m_submeshes;
    std::string m_fileName;
    int32_t m_skinned = 0;
    NuvorCoreSkeleton* m_skeleton = nullptr;
    gfx::Vector3 m_boundsFirst, m_boundsSecond;
    int32_t m_submeshCount = 0;
    int32_t m_mark = 0;
};
