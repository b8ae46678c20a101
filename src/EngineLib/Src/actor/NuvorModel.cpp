/*
 * Joins a model instance to a core model it does not own, and holds the skeleton, animation
 * controller and renderer made for it. The animated flag must be set before Create, as it decides
 * whether the skeleton and controller are taken from their pools; Destroy returns them and clears
 * the flag. Posing is put off until the skeleton is asked for. Material and mesh changes turn
 * names into handles through the core model and then act on the renderer's meshes.
 */
#include "EngineLib/Src/actor/NuvorModel.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorAnimationController.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/BugReport.h"

namespace {
constexpr const char* kModelSource = "EngineLib/Src/actor/model";
}

// The pooled parts go back only through Destroy.
NuvorModel::~NuvorModel() = default;

// Runs the mixer only if a pose is due, so repeated calls cost one update. The flag is cleared
// first so that a call back into here during the update returns the skeleton instead of starting
// another.
NuvorSkeleton* NuvorModel::GetSkeleton() const {
    if (m_poseDue && m_mixer) {
        m_poseDue = false;
        m_mixer->UpdateSkeleton();
    }
    return m_skeleton;
}

bool NuvorModel::Create(NuvorCoreModel* core) {
    if (!core) {
        NuvorException(10, "Invalid Pointer!", "no function info", kModelSource, __LINE__);
        return false;
    }
    m_core = core;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (m_animated && resources) {
        m_skeleton = resources->GetSkeletonPool().Alloc();
        // A skeleton that cannot be created goes straight back to its pool, and the model is left
        // without mixer or renderer; the mesh and material methods then return early.
        if (!m_skeleton->Create(core->GetSkeleton())) {
            m_skeleton->Destroy();
            resources->GetSkeletonPool().Free(m_skeleton);
            m_skeleton = nullptr;
            return false;
        }
        m_mixer = resources->GetAnimationControllerPool().Alloc();
        m_mixer->SetModel(this);
    }
    // Made last, so the renderer is handed a model whose skeleton and mixer are already in place.
    m_renderer = new NuvorRenderer();
    m_renderer->create(this);
    return true;
}

void NuvorModel::Destroy() {
    // Dropped first so that a GetSkeleton call during the teardown does not run the mixer again.
    m_poseDue = false;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (m_mixer) {
        m_mixer->Reset();
        if (resources) resources->GetAnimationControllerPool().Free(m_mixer);
        else delete m_mixer;
    }
    if (m_renderer) {
        m_renderer->Destroy();
        delete m_renderer;
    }
    if (m_skeleton) {
        m_skeleton->Destroy();
        if (resources) resources->GetSkeletonPool().Free(m_skeleton);
        else delete m_skeleton;
    }
    m_core = nullptr;
    m_skeleton = nullptr;
    m_mixer = nullptr;
    m_renderer = nullptr;
    m_animated = false;
}

// With aliases on, submeshes without an alias keep their current material; with them off, each
// gets its core material back. The render records are not rebuilt here.
void NuvorModel::RefreshMaterials() {
    if (!m_renderer || !m_core) return;
    for (NuvorMesh* mesh : m_renderer->GetMeshes()) {
        if (m_core->AreAliasesEnabled()) ApplyMaterialAliases(*mesh);
        else mesh->AssignMaterials();
    }
}

void NuvorModel::ApplyMaterialAliases(NuvorMesh& mesh) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    MaterialTable* table = MaterialTable::GetInstance();
    for (int i = 0; i < mesh.GetSubmeshCount(); ++i) {
        NuvorSubmesh* submesh = mesh.GetSubmesh(i);
        ResHandle loaded;
        NuvorCoreSubmesh* core = mesh.getCoreSubmesh(submesh->GetCoreSubmeshIndex(), loaded);
        // Copied as a string because the core submesh must not be read after the release below.
        const std::string materialName = core ? core->materialName : std::string();
        if (resources && !loaded.IsNull()) resources->ReleaseResource(loaded);
        const ResHandle replacement = m_core ? m_core->GetAliasedMaterialHandle(materialName) : ResHandle::Null();
        if (replacement.IsNull()) continue;
        NuvorCoreMaterial* material = table ? table->FindMaterial(replacement) : nullptr;
        if (!material) {
            // Without the replacement there is nothing to switch to: the submesh keeps its material.
            const std::string path = resources ? resources->GetResourceName(replacement) : std::string();
            NuvorException(4, path + " pointer null", "Pointer Null", kModelSource, __LINE__);
            continue;
        }
        for (int map = 0; map < material->GetMapCount(); ++map) {
            const ResHandle texture = material->GetMapHandle(map);
            if (!resources || texture.IsNull()) continue;
            // Each texture is released as soon as it has loaded, so no count is held. One that
            // fails to load does not stop the switch.
            if (resources->LoadResource(texture)) resources->ReleaseResource(texture);
        }
        submesh->SetMaterial(replacement);
    }
}

// Both names must be known to the core model; otherwise null is returned and the old mesh stays.
NuvorMesh* NuvorModel::replaceMesh(NuvorActorInstance* instance, const std::string& oldName,
                                   const std::string& newName) {
    (void)instance;  // the caller builds the new mesh's render records for it
    if (!m_core || !m_renderer) return nullptr;
    const ResHandle from = m_core->GetMeshHandle(oldName);
    const ResHandle to = m_core->GetMeshHandle(newName);
    if (from.IsNull() || to.IsNull()) return nullptr;
    return m_renderer->replaceMesh(from, to);
}

// Unknown material names return false without a bug report; the report is sent only when both
// exist but no chosen mesh uses the first.
bool NuvorModel::ChangeMaterial(const std::string& meshName, const std::string& material,
                                const std::string& replacement, NuvorActorInstance* instance) {
    if (!m_core || !m_renderer) return false;
    const ResHandle from = m_core->GetMaterialHandle(material);
    const ResHandle to = m_core->GetMaterialHandle(replacement);
    if (from.IsNull() || to.IsNull()) return false;
    // A name the core model does not know gives a null handle, which the loop below takes as "all
    // meshes".
    const ResHandle meshHandle = m_core->GetMeshHandle(meshName);
    bool changed = false;
    for (NuvorMesh* mesh : m_renderer->GetMeshes())
        if ((meshHandle.IsNull() || mesh->GetCoreMeshHandle() == meshHandle) && mesh->ReplaceMaterial(instance, from, to)) changed = true;
    if (changed) return true;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    MaterialTable* table = MaterialTable::GetInstance();
    // Lists what each mesh really uses, one line per mesh. A submesh whose material is not in the
    // table adds only its colon, so "skin" followed by an unknown one reads "skin::".
    std::string text;
    for (NuvorMesh* mesh : m_renderer->GetMeshes()) {
        text += resources ? resources->GetResourceName(mesh->GetCoreMeshHandle()) : std::string();
        text += " -> ";
        for (int i = 0; i < mesh->GetSubmeshCount(); ++i) {
            NuvorCoreMaterial* used = table ? table->FindMaterial(mesh->GetSubmesh(i)->GetMaterial()) : nullptr;
            text += (used ? used->GetName() : std::string()) + ":";
        }
        text += "\n";
    }
    text += material + " change " + replacement + " material failed Model name :" + m_core->GetName() + " \n";
    SendBugReport(0, "Material Failed!", text.c_str());
    return false;
}
