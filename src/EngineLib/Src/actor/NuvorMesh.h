#pragma once
// One mesh attached to a model instance; it names its core mesh by handle.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

class NuvorMesh {
public:
    virtual ~NuvorMesh() = default;

    void GetCoreMeshHandle(ResHandle& out) const { out = m_coreMesh; }
    void SetCoreMeshHandle(const ResHandle& handle) { m_coreMesh = handle; }

private:
    ResHandle m_coreMesh;
};
