/*
 * Keeps one pooled submesh per submesh of a core mesh and fills the render record each is drawn
 * from. A mesh is created first, then gets its materials, and only then can its render data be
 * built, since the records take their textures from the assigned materials. Changing a material
 * leaves the record as it was until the render data is built again. Core meshes are loaded just
 * long enough to read from them, so pointers into them must not outlive the release. Failed
 * lookups are reported, and the loops over the submeshes carry on with the next one.
 */
#include "EngineLib/Src/actor/NuvorMesh.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/ShaderMesh.h"

#include <atomic>

namespace {
constexpr const char* kMeshSource = "EngineLib/Src/actor/mesh";
constexpr const char* kSubmeshSource = "EngineLib/Src/actor/submesh";

// Raised before it is read, so the first id given out is 1 and 0 can stand for "no id", as
// SetRenderId and Destroy use it.
std::atomic<int32_t> g_renderIdCounter{0};

// Takes the line from the caller so that the report points at the failed lookup; without a
// resource manager the name is simply empty.
void ReportPointerNull(const ResHandle& handle, const char* source, int line) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    const std::string name = resources ? resources->GetResourceName(handle) : std::string();
    NuvorException(4, name + " pointer null", "Pointer Null", source, line);
}
}  // namespace

int32_t NextRenderId() { return ++g_renderIdCounter; }

// ---- submesh ----

NuvorSubmesh::NuvorSubmesh() = default;

// The renderer may still hold the raw record pointer, so it has to forget it before the members
// are freed.
NuvorSubmesh::~NuvorSubmesh() {
    ForgetQueuedRecord();
    delete m_control;
}

void NuvorSubmesh::ForgetQueuedRecord() {
    if (!m_record) return;
    if (ShaderMesh* renderer = ShaderMesh::GetInstance()) renderer->Forget(m_record.get());
}

void NuvorSubmesh::Init(int32_t coreSubmeshIndex, NuvorMesh* mesh) {
    m_coreSubmeshIndex = coreSubmeshIndex;
    m_mesh = mesh;
}

// Keeps a record that already exists, so both NuvorMesh::create and each BuildRenderData can call
// it.
bool NuvorSubmesh::create() {
    if (!m_record) m_record = std::make_unique<NuvorRenderRecord>();
    return true;
}

// The control is rebuilt even for the same material, so a UV shift set on the old one is lost with
// it. The render record is not touched; BuildRenderData has to follow.
void NuvorSubmesh::SetMaterial(const ResHandle& handle) {
    material = handle;
    delete m_control;
    m_control = nullptr;
    m_control = new CRenderControl(this);
}

NuvorCoreMaterial* NuvorSubmesh::GetCoreMaterial() const {
    MaterialTable* table = MaterialTable::GetInstance();
    NuvorCoreMaterial* found = table ? table->FindMaterial(material) : nullptr;
    if (!found) {
        ReportPointerNull(material, kSubmeshSource, __LINE__);
        NuvorException(10, "Invalide Pointer", "no function info", kSubmeshSource, __LINE__);
    }
    return found;
}

// A negative map index means the material has no map of that type. A diffuse map wins over a
// running texture sequence: the control's frame is asked for only when type 1 is missing.
void FillRenderRecord(NuvorRenderRecord& record, NuvorCoreMaterial& material, const CRenderControl* control) {
    record.ResetTextures();
    const int32_t diffuseMap = material.GetMapIndex(1);
    if (diffuseMap >= 0) {
        record.diffuse = material.GetMapHandle(diffuseMap);
        if (record.diffuse.IsNull()) NuvorException(10, "Invalid Handle", "no function info", kSubmeshSource, __LINE__);
    } else if (control && control->IsSequenceOn()) {
        record.sequenceDiffuse = true;
        record.diffuse = control->GetSequenceFrame();
        if (record.diffuse.IsNull()) NuvorException(10, "Invalid Handle", "no function info", kSubmeshSource, __LINE__);
    }
    // Cleared first because the record is reused: if the texture is null, fails to load or is of
    // another class, flags from the previous material must not remain.
    record.kind3 = record.kind2 = false;
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance(); resources && !record.diffuse.IsNull()) {
        NuvorBaseResource* loaded = resources->LoadResource(record.diffuse);
        if (!loaded) {
            ReportPointerNull(record.diffuse, kSubmeshSource, __LINE__);
        } else {
            if (auto* texture = dynamic_cast<NuvorTexture2*>(loaded)) {
                record.kind3 = texture->GetLoadKind() == 3;
                record.kind2 = texture->GetLoadKind() == 2;
            }
            // The load served only to read the load kind; the record keeps the handle and no
            // counted reference.
            resources->ReleaseResource(record.diffuse);
        }
    }
    const int32_t thirdMap = material.GetMapIndex(8);
    record.third = thirdMap >= 0 ? material.GetMapHandle(thirdMap) : ResHandle::Null();
    const int32_t secondMap = material.GetMapIndex(9);
    record.hasSecond = secondMap >= 0;
    record.second = secondMap >= 0 ? material.GetMapHandle(secondMap) : ResHandle::Null();
    // Unlike second and third, fourth is not nulled here when its map is missing; it then holds
    // whatever ResetTextures left in it.
    const int32_t fourthMap = material.GetMapIndex(5);
    if (fourthMap >= 0) record.fourth = material.GetMapHandle(fourthMap);
}

// When the material is not in the table this returns before touching the record, so an earlier
// record keeps its old textures.
void NuvorSubmesh::BuildRenderData(NuvorActorInstance* instance) {
    MaterialTable* table = MaterialTable::GetInstance();
    NuvorCoreMaterial* core = table ? table->FindMaterial(material) : nullptr;
    if (!core) {
        NuvorException(4, "Invalide Handle", "NuvorRenderer::GetBumpTexture", kSubmeshSource, __LINE__);
        return;
    }
    create();
    m_record->instance = instance;
    m_record->submesh = this;
    FillRenderRecord(*m_record, *core, m_control);
}

// Readies the submesh for its return to the pool. The record is taken out of the renderer's queue
// before it is blanked, and its allocation is kept for the next user.
void NuvorSubmesh::Destroy() {
    ForgetQueuedRecord();
    delete m_control;
    m_control = nullptr;
    if (m_record) *m_record = NuvorRenderRecord();
    renderId = 0;
    material = ResHandle::Null();
}

// ---- mesh ----

NuvorMesh::~NuvorMesh() { destroy(); }

// Submeshes are appended, so destroy must run before a second create. After a failure the handle
// and the submeshes made so far stay in place until destroy gives them back.
bool NuvorMesh::create(const ResHandle& coreMesh) {
    if (coreMesh.IsNull()) {
        NuvorException(4, "Invalide Handle", "NuvorMesh::create", kMeshSource, __LINE__);
        SetLastError(2, kMeshSource, __LINE__);
        return false;
    }
    m_coreMesh = coreMesh;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    auto* core = resources ? dynamic_cast<NuvorCoreMesh*>(resources->LoadResource(coreMesh)) : nullptr;
    if (!core) {
        ReportPointerNull(coreMesh, kMeshSource, __LINE__);
        return false;
    }
    // The count is copied out before the release, after which core must not be used.
    const int32_t count = core->GetSubmeshCount();
    resources->ReleaseResource(coreMesh);
    m_submeshes.reserve(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) {
        NuvorSubmesh* submesh = resources->GetSubmeshPool().Alloc();
        if (!submesh) {
            NuvorException(4, "Invalide Pointer", "NuvorMesh::create", kMeshSource, __LINE__);
            SetLastError(3, kMeshSource, __LINE__);
            return false;
        }
        submesh->Init(i, this);
        submesh->create();
        m_submeshes.push_back(submesh);
    }
    return true;
}

// Each submesh is cleared before Free because the pool may hand it out again. A second call, such
// as the destructor's after an explicit destroy, finds an empty list and does nothing more.
void NuvorMesh::destroy() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (NuvorSubmesh* submesh : m_submeshes) {
        submesh->Destroy();
        if (resources) resources->GetSubmeshPool().Free(submesh);
        else delete submesh;
    }
    m_submeshes.clear();
    m_coreMesh = ResHandle::Null();
    m_model = nullptr;
}

NuvorSubmesh* NuvorMesh::GetSubmesh(int index) const {
    return index >= 0 && index < int(m_submeshes.size()) ? m_submeshes[size_t(index)] : nullptr;
}

// An index out of range returns null while the core mesh is still loaded, so callers must decide
// on the release by `loaded`, not by the returned pointer.
NuvorCoreSubmesh* NuvorMesh::getCoreSubmesh(int index, ResHandle& loaded) {
    loaded = ResHandle::Null();
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    auto* core = resources ? dynamic_cast<NuvorCoreMesh*>(resources->LoadResource(m_coreMesh)) : nullptr;
    if (!core) {
        ReportPointerNull(m_coreMesh, kMeshSource, __LINE__);
        return nullptr;
    }
    loaded = m_coreMesh;
    return index >= 0 && index < int(core->GetSubmeshes().size()) ? core->GetSubmeshes()[size_t(index)] : nullptr;
}

// Returns null without a report when there is no model to look the name up in; only a name unknown
// to the core model is reported here.
ResHandle NuvorMesh::CoreMaterialOf(NuvorCoreSubmesh& submesh) const {
    ResHandle handle = submesh.materialHandle;
    if (handle.IsNull() && m_model && m_model->GetCoreModel()) {
        handle = m_model->GetCoreModel()->GetMaterialHandle(submesh.materialName);
        if (handle.IsNull()) NuvorException(8, submesh.materialName + " is not exist", "Invalid Handle!", kMeshSource, __LINE__);
    }
    return handle;
}

void NuvorMesh::AssignMaterials() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    MaterialTable* table = MaterialTable::GetInstance();
    for (NuvorSubmesh* submesh : m_submeshes) {
        ResHandle loaded;
        NuvorCoreSubmesh* core = getCoreSubmesh(submesh->GetCoreSubmeshIndex(), loaded);
        // The handle is copied while the core mesh is still loaded, since core points into it.
        const ResHandle handle = core ? CoreMaterialOf(*core) : ResHandle::Null();
        if (resources && !loaded.IsNull()) resources->ReleaseResource(loaded);
        // A missing material is reported but still assigned, so the submesh's handle can be null
        // or unknown afterwards.
        if (!table || !table->FindMaterial(handle)) ReportPointerNull(handle, kMeshSource, __LINE__);
        submesh->SetMaterial(handle);
    }
}

void NuvorMesh::BuildRenderData(NuvorActorInstance* instance) {
    for (NuvorSubmesh* submesh : m_submeshes) submesh->BuildRenderData(instance);
}

// The record is rebuilt at once for each switched submesh. False means that no submesh used
// `from`, which ChangeMaterial takes as a failure.
bool NuvorMesh::ReplaceMaterial(NuvorActorInstance* instance, const ResHandle& from, const ResHandle& to) {
    bool changed = false;
    for (NuvorSubmesh* submesh : m_submeshes) {
        if (!(submesh->GetMaterial() == from)) continue;
        submesh->SetMaterial(to);
        submesh->BuildRenderData(instance);
        changed = true;
    }
    return changed;
}

// A null handle selects every submesh. Those that have not been given a material yet have no
// control and are passed over.
void NuvorMesh::SetUvShift(const ResHandle& material, float u, float v) {
    for (NuvorSubmesh* submesh : m_submeshes)
        if ((material.IsNull() || submesh->GetMaterial() == material) && submesh->GetRenderControl())
            submesh->GetRenderControl()->SetBasicUvShift(u, v);
}

// An instance with id 7 gives 7 to all its submeshes; with id 0 or no instance each submesh draws
// its own, for example 8, 9 and 10.
void NuvorMesh::SetRenderId(NuvorActorInstance* instance) {
    for (NuvorSubmesh* submesh : m_submeshes) {
        const int32_t id = instance ? instance->GetRenderId() : 0;
        submesh->renderId = id != 0 ? id : NextRenderId();
    }
}
