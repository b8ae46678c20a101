#pragma once
// The mesh resource (category 20, "qmf" files): submeshes with their vertex and index buffers.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <vector>

class NuvorCoreSubmesh;

class NuvorCoreMesh : public NuvorBaseResource {
public:
    NuvorCoreMesh() = default;
    ~NuvorCoreMesh() override;

    // Kind 20: registered still empty, uncounted. Other kinds: read at once, registered counted when
    // that worked, and then holding one reference to itself.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    void Destroy() override { FreeSubmeshes(); }
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    // True while no submesh data is held.
    bool IsEmpty() override;

    void AddSubmesh(NuvorCoreSubmesh* submesh);
    const std::vector<NuvorCoreSubmesh*>& GetSubmeshes() const { return m_submeshes; }

private:
    void FreeSubmeshes();

    std::vector<NuvorCoreSubmesh*> m_submeshes;
};
