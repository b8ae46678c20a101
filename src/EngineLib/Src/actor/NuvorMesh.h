#pragma once
// One mesh attached to a model instance: its core mesh by handle and one pooled submesh per core
// submesh.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <vector>

class NuvorModel;
class NuvorSubmesh;
class NuvorCoreMesh;
class NuvorCoreSubmesh;
class NuvorActorInstance;

class NuvorMesh {
public:
    NuvorMesh() = default;
    virtual ~NuvorMesh();
    NuvorMesh(const NuvorMesh&) = delete;
    NuvorMesh& operator=(const NuvorMesh&) = delete;

    bool create(const ResHandle& coreMesh);
    void destroy();

    void SetModel(NuvorModel* model) { m_model = model; }
    NuvorModel* GetModel() const { return m_model; }
    NuvorSubmesh* GetSubmesh(int index) const;
    int GetSubmeshCount() const { return int(m_submeshes.size()); }
    const ResHandle& GetCoreMeshHandle() const { return m_coreMesh; }
    void GetCoreMeshHandle(ResHandle& out) const { out = m_coreMesh; }
    // The core submesh, with the core mesh loaded once for it: the caller releases `loaded`.
    NuvorCoreSubmesh* getCoreSubmesh(int index, ResHandle& loaded);
    // The material of a core submesh: its own handle, else the core model's of its material name.
    ResHandle CoreMaterialOf(NuvorCoreSubmesh& submesh) const;
    void AssignMaterials();
    void BuildRenderData(NuvorActorInstance* instance);
    bool ReplaceMaterial(NuvorActorInstance* instance, const ResHandle& from, const ResHandle& to);
    void SetUvShift(const ResHandle& material, float u, float v);
    void SetRenderId(NuvorActorInstance* instance);

private:
    NuvorModel* m_model = nullptr;
    ResHandle m_coreMesh;
    std::vector<NuvorSubmesh*> m_submeshes;
};
