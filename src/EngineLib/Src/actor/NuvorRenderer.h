#pragma once
// The mesh list of one model instance: core meshes attached by name, their material handles, and
// the render records the shader-mesh renderer draws each submesh from.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <string>
#include <vector>

class NuvorModel;
class NuvorMesh;
class NuvorSubmesh;
class NuvorActorInstance;

class NuvorRenderer {
public:
    NuvorRenderer() = default;
    virtual ~NuvorRenderer();
    NuvorRenderer(const NuvorRenderer&) = delete;
    NuvorRenderer& operator=(const NuvorRenderer&) = delete;

    bool create(NuvorModel* model);
    // The new mesh, or null (unknown name, already attached, no pooled mesh).
    NuvorMesh* attachMeshByString(const std::string& name);
    bool detachMeshByString(const std::string& name);
    // The attached mesh of core mesh `from` gives its place in the list to a new mesh of `to`; null
    // (nothing changed) when `from` is not attached, `to` already is, or the new mesh cannot be made.
    NuvorMesh* replaceMesh(const ResHandle& from, const ResHandle& to);
    bool resetMesh(const std::string& name, NuvorActorInstance* instance);
    std::vector<ResHandle> getMeshMaterialHandles(const std::string& name);
    int GetSubmeshCount(int meshIndex) const;
    bool SelectSubmesh(int meshIndex, int submeshIndex);
    NuvorSubmesh* GetSelectedSubmesh() const { return m_selected; }
    bool BuildSkinningRenderData(NuvorActorInstance* instance);
    void BuildAllSkinningRenderData(NuvorActorInstance* instance);
    void DetachAllMeshes();
    void Destroy();

    const std::vector<NuvorMesh*>& GetMeshes() const { return m_meshes; }
    int GetMeshCount() const { return int(m_meshes.size()); }
    NuvorModel* GetModel() const { return m_model; }

private:
    // A pooled mesh made for a core mesh (not yet listed), and its return to the pool.
    NuvorMesh* MakeMesh(const ResHandle& handle);
    void FreeMesh(NuvorMesh* mesh);
    ResHandle MeshHandle(const std::string& name) const;
    NuvorMesh* FindMesh(const ResHandle& handle) const;

    NuvorModel* m_model = nullptr;
    std::vector<NuvorMesh*> m_meshes;
    NuvorSubmesh* m_selected = nullptr;
};
