#pragma once
// The mesh resource (category 20, "qmf" files): submeshes with their vertex and index buffers.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/Math.h"

#include <string>

#include <vector>

class NuvorCoreSubmesh;
class NuvorCoreSkeleton;

class NuvorCoreMesh : public NuvorBaseResource {
public:
    NuvorCoreMesh() = default;
    ~NuvorCoreMesh() override;

    // Kind 20: registered still empty, uncounted. Other kinds: read at once, registered counted when
    // that worked. Both then hold one reference for the requester (a read that failed holds none).
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    void Destroy() override { FreeSubmeshes(); }
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    // True while no submesh data is held.
    bool IsEmpty() override;

    void AddSubmesh(NuvorCoreSubmesh* submesh);
    const std::vector<NuvorCoreSubmesh*>& GetSubmeshes() const { return m_submeshes; }

    // The file name the mesh was created from, upper-cased.
    const std::string& GetFileName() const { return m_fileName; }
    bool IsSkinned() const { return m_skinned; }
    NuvorCoreSkeleton* GetSkeleton() const { return m_skeleton; }
    // The bounds of the model part this mesh draws (the view test's sphere is made from them).
    void SetBounds(const gfx::Vector3& first, const gfx::Vector3& second) {
        m_boundsFirst = first;
        m_boundsSecond = second;
    }
    const gfx::Vector3& GetBoundsFirst() const { return m_boundsFirst; }
    const gfx::Vector3& GetBoundsSecond() const { return m_boundsSecond; }
    // The bundle's mark of this mesh.
    void SetMark(bool on) { m_mark = on; }
    bool HasMark() const { return m_mark; }

private:
    void FreeSubmeshes();

    std::vector<NuvorCoreSubmesh*> m_submeshes;
    std::string m_fileName;
    bool m_skinned = false;
    NuvorCoreSkeleton* m_skeleton = nullptr;
    gfx::Vector3 m_boundsFirst, m_boundsSecond;
    bool m_mark = false;
};
