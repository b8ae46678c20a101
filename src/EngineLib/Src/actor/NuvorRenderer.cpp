/*
 * Keeps the list of meshes attached to one model instance and fills the render records its
 * submeshes are drawn from. A name is turned into a core mesh handle through the model, a pooled
 * mesh is made for that handle, listed and given its materials; building the render data is a
 * separate, later step that works on the selected submesh. The selection is a bare pointer into a
 * listed mesh, so freeing a mesh also drops a selection inside it. create() has to run first,
 * since without a model a name resolves to the null handle.
 */
#include "EngineLib/Src/actor/NuvorRenderer.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

#include <algorithm>

namespace {
constexpr const char* kRendererSource = "EngineLib/Src/actor/renderer";
}

NuvorRenderer::~NuvorRenderer() { Destroy(); }

bool NuvorRenderer::create(NuvorModel* model) {
    if (!model) {
        SetLastError(2, kRendererSource, __LINE__);
        return false;
    }
    m_model = model;
    return true;
}

ResHandle NuvorRenderer::MeshHandle(const std::string& name) const {
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    return core ? core->GetMeshHandle(name) : ResHandle::Null();
}

// attachMeshByString and replaceMesh use this to refuse a core mesh that is already listed, so the
// first match is enough.
NuvorMesh* NuvorRenderer::FindMesh(const ResHandle& handle) const {
    for (NuvorMesh* mesh : m_meshes)
        if (mesh->GetCoreMeshHandle() == handle) return mesh;
    return nullptr;
}

// On failure the half-made mesh is given back here, so the caller has nothing to free. A mesh that
// is returned belongs to the caller until it is put in the list.
NuvorMesh* NuvorRenderer::MakeMesh(const ResHandle& handle) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    NuvorMesh* mesh = resources ? resources->GetMeshPool().Alloc() : nullptr;
    if (!mesh) {
        SetLastError(3, kRendererSource, __LINE__);
        return nullptr;
    }
    if (!mesh->create(handle)) {
        FreeMesh(mesh);
        return nullptr;
    }
    mesh->SetModel(m_model);
    return mesh;
}

void NuvorRenderer::FreeMesh(NuvorMesh* mesh) {
    // Asked before destroy(), because the selection points at a submesh of this mesh, and its
    // owner must be read while that submesh still exists.
    if (m_selected && m_selected->GetMesh() == mesh) m_selected = nullptr;
    mesh->destroy();
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance()) resources->GetMeshPool().Free(mesh);
    else delete mesh;
}

NuvorMesh* NuvorRenderer::attachMeshByString(const std::string& name) {
    const ResHandle handle = MeshHandle(name);
    if (handle.IsNull()) NuvorException(4, "mesh " + name + "not found", "NuvorRenderer::attachMeshByString", kRendererSource, __LINE__);
    else if (FindMesh(handle)) return nullptr;
    NuvorMesh* mesh = MakeMesh(handle);
    if (!mesh) return nullptr;
    m_meshes.push_back(mesh);
    mesh->AssignMaterials();
    return mesh;
}

NuvorMesh* NuvorRenderer::replaceMesh(const ResHandle& from, const ResHandle& to) {
    const auto old = std::find_if(m_meshes.begin(), m_meshes.end(),
                                  [&](const NuvorMesh* mesh) { return mesh->GetCoreMeshHandle() == from; });
    // Replacing a mesh by itself also ends here, because `to` is then already listed.
    if (old == m_meshes.end() || FindMesh(to)) return nullptr;
    NuvorMesh* mesh = MakeMesh(to);
    if (!mesh) return nullptr;
    // The old mesh is freed only once the new one exists, so a failed MakeMesh leaves the list as
    // it was. Nothing is inserted or erased, so the iterator stays valid and the other meshes keep
    // their indices.
    FreeMesh(*old);
    *old = mesh;
    mesh->AssignMaterials();
    return mesh;
}

bool NuvorRenderer::detachMeshByString(const std::string& name) {
    const ResHandle handle = MeshHandle(name);
    if (handle.IsNull()) NuvorException(4, name + " Mesh Not Found!\n", "NO Have Mesh Handle!", kRendererSource, __LINE__);
    for (auto it = m_meshes.begin(); it != m_meshes.end(); ++it) {
        if (!((*it)->GetCoreMeshHandle() == handle)) continue;
        FreeMesh(*it);
        // Later meshes move down by one: after detaching index 1 of three, the former index 2 is
        // index 1. The erase invalidates the iterator, which does not matter because the loop ends
        // here.
        m_meshes.erase(it);
        return true;
    }
    return false;
}

bool NuvorRenderer::resetMesh(const std::string& name, NuvorActorInstance* instance) {
    const ResHandle handle = MeshHandle(name);
    if (handle.IsNull()) NuvorException(4, name + " Mesh Not Found!\n", "NuvorRenderer::resetMesh", kRendererSource, __LINE__);
    NuvorMesh* mesh = FindMesh(handle);
    if (!mesh) return false;
    // Attaching and replacing stop after this first step, so their callers still have to build the
    // render data; here both steps are done.
    mesh->AssignMaterials();
    mesh->BuildRenderData(instance);
    return true;
}

std::vector<ResHandle> NuvorRenderer::getMeshMaterialHandles(const std::string& name) {
    std::vector<ResHandle> handles;
    const ResHandle handle = MeshHandle(name);
    if (handle.IsNull()) NuvorException(4, name + " Mesh Not Found!\n", "NuvorRenderer::resetMesh", kRendererSource, __LINE__);
    NuvorMesh* mesh = FindMesh(handle);
    if (!mesh) return handles;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (int i = 0; i < mesh->GetSubmeshCount(); ++i) {
        ResHandle loaded;
        NuvorCoreSubmesh* core = mesh->getCoreSubmesh(mesh->GetSubmesh(i)->GetCoreSubmeshIndex(), loaded);
        // A submesh without a core submesh still gets an entry, the null handle, so entry i
        // belongs to submesh i.
        handles.push_back(core ? mesh->CoreMaterialOf(*core) : ResHandle::Null());
        // A reference left behind here would add up with each call and keep the resource from
        // being trimmed.
        if (resources && !loaded.IsNull()) resources->ReleaseResource(loaded);
    }
    return handles;
}

int NuvorRenderer::GetSubmeshCount(int meshIndex) const {
    if (meshIndex < 0 || meshIndex >= int(m_meshes.size())) {
        SetLastError(2, kRendererSource, __LINE__);
        return 0;
    }
    return m_meshes[size_t(meshIndex)]->GetSubmeshCount();
}

// A failed selection leaves the earlier one in place, so check the result before building from the
// selection.
bool NuvorRenderer::SelectSubmesh(int meshIndex, int submeshIndex) {
    if (meshIndex < 0 || meshIndex >= int(m_meshes.size())) return false;
    NuvorSubmesh* submesh = m_meshes[size_t(meshIndex)]->GetSubmesh(submeshIndex);
    if (!submesh) return false;
    m_selected = submesh;
    return true;
}

// The result is true in every case, also with nothing selected or no material found, so it does
// not tell whether a record was filled. Without a material the existing record keeps its contents.
bool NuvorRenderer::BuildSkinningRenderData(NuvorActorInstance* instance) {
    if (!m_selected) return true;
    MaterialTable* table = MaterialTable::GetInstance();
    NuvorCoreMaterial* material = table ? table->FindMaterial(m_selected->GetMaterial()) : nullptr;
    if (!material) {
        NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
        const std::string name = resources ? resources->GetResourceName(m_selected->GetMaterial()) : std::string();
        NuvorException(4, name + " was destroyed or invalid\n", "NuvorRenderer::BuildSkinningRenderData", kRendererSource,
                       __LINE__);
        return true;
    }
    // Runs before the record is fetched, because the record pointer is dereferenced without a
    // check.
    m_selected->create();
    NuvorRenderRecord& record = *m_selected->GetRenderRecord();
    record.instance = instance;
    record.submesh = m_selected;
    FillRenderRecord(record, *material, m_selected->GetRenderControl());
    return true;
}

// Works by moving the selection, so an earlier selection is lost and the last submesh that could
// be selected stays selected.
void NuvorRenderer::BuildAllSkinningRenderData(NuvorActorInstance* instance) {
    for (int i = 0; i < int(m_meshes.size()); ++i)
        for (int j = 0; j < m_meshes[size_t(i)]->GetSubmeshCount(); ++j)
            if (SelectSubmesh(i, j)) BuildSkinningRenderData(instance);
}

void NuvorRenderer::DetachAllMeshes() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (NuvorMesh* mesh : m_meshes) {
        mesh->destroy();
        if (resources) resources->GetMeshPool().Free(mesh);
        else delete mesh;
    }
    m_meshes.clear();
    m_selected = nullptr;
}

// Can be called again: after the first call the list is empty and the pointers are null, so the
// destructor may follow an explicit call.
void NuvorRenderer::Destroy() {
    DetachAllMeshes();
    m_model = nullptr;
    m_selected = nullptr;
}
