/*
 * Gives a placed actor its own model built from a shared core, then poses, places, queries and
 * queues it. Create must succeed first: it builds m_model, and most other methods reach the
 * renderer, mixer or skeleton through that pointer and fail or do nothing while it is null.
 * SetTransform stores the world matrix that the bone and bounds queries use later, Update advances
 * the mixer, and Render hands the instance to the shared ShaderMesh queue. Because the queue is
 * given the instance itself, teardown leaves it before the model is freed.
 */
#include "EngineLib/Src/actor/NuvorActorInstance.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorAnimationController.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/render/ShaderMesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/ProjectedShadow.h"

#include <atomic>
#include <cmath>

// The shadow is returned here because Destroy leaves m_shadow alone; an instance that is rebuilt
// through Create therefore keeps the shadow it has.
NuvorActorInstance::~NuvorActorInstance() {
    LeaveRendererQueues();
    ReturnShadow();
    Destroy();
}

// Hands out ids in steps of five from a counter shared by all instances: the first call returns 6,
// the next 11. A thread that loses the exchange gets the fresh counter value in current and
// computes next again, so two racing callers leave with different ids.
int32_t NextSkeletalRenderId() {
    static std::atomic<int32_t> counter{1};
    int32_t current = counter.load(), next;
    do {
        next = current + 5;
        if (next == 60000) next = 10000;
    } while (!counter.compare_exchange_weak(current, next));
    return next;
}

// Can be called repeatedly: a shadow already held is kept and counts as success. False means there
// is no resource manager or the pool gave nothing.
bool NuvorActorInstance::TakeShadow() {
    if (m_shadow) return true;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!resources) return false;
    m_shadow = resources->GetProjectedShadowPool().Alloc();
    return m_shadow != nullptr;
}

// The shadow is reset before it goes back to the pool. When the resource manager no longer exists
// there is no pool to take it, so the instance deletes it itself. Clearing the pointer makes a
// second call do nothing.
void NuvorActorInstance::ReturnShadow() {
    if (!m_shadow) return;
    m_shadow->Reset();
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance())
        resources->GetProjectedShadowPool().Free(m_shadow);
    else
        delete m_shadow;
    m_shadow = nullptr;
}

// Starts with Destroy, so a failed call also loses the previous model. The core is only borrowed:
// Destroy clears the pointer without deleting it.
bool NuvorActorInstance::Create(NuvorActorCoreClass* core, uint32_t id) {
    Destroy();
    NuvorCoreModel* coreModel = core ? core->GetCoreModel() : nullptr;
    if (!coreModel) return false;
    m_core = core;
    m_id = id;
    // Set before any mesh is attached, because PrepareMesh hands this instance to each mesh's
    // SetRenderId. A model without a skeleton gets 0 and uses up no id.
    m_renderId = coreModel->GetSkeleton() ? NextSkeletalRenderId() : 0;
    m_model = new NuvorModel();
    // Both conditions are needed: a core that loads animations but has no skeleton still gives an
    // unanimated model.
    m_model->SetAnimated(core->LoadsAnimations() && coreModel->GetSkeleton() != nullptr);
    // On failure m_model goes back to null, the state the other methods test for, so they do not
    // work on a half-built model.
    if (!m_model->Create(coreModel)) {
        delete m_model;
        m_model = nullptr;
        return false;
    }
    // The result of each attach is ignored: a default mesh that cannot be attached is left out and
    // Create still succeeds.
    for (int32_t i = 0; i < coreModel->GetDefaultMeshCount(); ++i) AttachMesh(coreModel->getCoreMeshHandle(i));
    // Runs once after the loop, when the default meshes are already on the renderer.
    m_model->GetRenderer()->BuildAllSkinningRenderData(this);
    return true;
}

void NuvorActorInstance::LeaveRendererQueues() {
    if (ShaderMesh* renderer = ShaderMesh::GetInstance()) renderer->ForgetInstance(this);
}

// Leaves the queues before deleting the model, so the renderer is told to forget the instance
// while its model still exists. Works on an instance that was never created, and Create relies on
// that.
void NuvorActorInstance::Destroy() {
    LeaveRendererQueues();
    if (m_model) {
        m_model->Destroy();
        delete m_model;
        m_model = nullptr;
    }
    m_core = nullptr;
}

// Shared last step for a mesh that was just attached or swapped in. Aliases go first, so the
// render data is built after the materials have been exchanged. m_model is used unchecked here;
// the callers got the mesh from it.
void NuvorActorInstance::PrepareMesh(NuvorMesh& mesh) {
    if (m_model->GetCoreModel()->AreAliasesEnabled()) m_model->ApplyMaterialAliases(mesh);
    mesh.SetRenderId(this);
    mesh.BuildRenderData(this);
}

bool NuvorActorInstance::AttachMesh(const std::string& name) {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    NuvorMesh* mesh = renderer ? renderer->attachMeshByString(name) : nullptr;
    if (!mesh) return false;
    PrepareMesh(*mesh);
    return true;
}

// The mesh that comes back is new to this instance, so it needs the same preparation as a freshly
// attached one.
bool NuvorActorInstance::ReplaceMesh(const std::string& oldName, const std::string& newName) {
    NuvorMesh* mesh = m_model ? m_model->replaceMesh(this, oldName, newName) : nullptr;
    if (!mesh) return false;
    PrepareMesh(*mesh);
    return true;
}

// Loads each attached mesh and the textures of its submeshes ahead of use. Every successful load
// is paired with a release, so this call keeps no hold of its own on any resource.
void NuvorActorInstance::PreloadResources() {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!renderer || !resources) return;
    for (NuvorMesh* mesh : renderer->GetMeshes()) {
        const ResHandle& handle = mesh->GetCoreMeshHandle();
        // A mesh that fails to load is skipped before the release below, which would otherwise
        // have no load to match. The mesh stays held while its submeshes are walked.
        if (!resources->LoadResource(handle)) continue;
        for (int i = 0; i < mesh->GetSubmeshCount(); ++i) {
            const NuvorSubmesh* submesh = mesh->GetSubmesh(i);
            const NuvorRenderRecord* record = submesh ? submesh->GetRenderRecord() : nullptr;
            if (!record) continue;  // a submesh without a material draws nothing
            for (const ResHandle* texture : {&record->diffuse, &record->second, &record->third, &record->fourth})
                if (!texture->IsNull() && resources->LoadResource(*texture)) resources->ReleaseResource(*texture);
        }
        resources->ReleaseResource(handle);
    }
}

bool NuvorActorInstance::ResetMesh(const std::string& name) {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    return renderer && renderer->resetMesh(name, this);
}

// Both names must be known to the core model, otherwise nothing is touched. All meshes are visited
// without stopping at the first hit, since several can use the same material; the result is true
// when at least one changed.
bool NuvorActorInstance::ReplaceMaterial(const std::string& current, const std::string& wanted) {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    if (!renderer || !core) return false;
    const ResHandle from = core->GetMaterialHandle(current);
    const ResHandle to = core->GetMaterialHandle(wanted);
    if (from.IsNull() || to.IsNull()) return false;
    bool changed = false;
    for (NuvorMesh* mesh : renderer->GetMeshes())
        if (mesh && mesh->ReplaceMaterial(this, from, to)) changed = true;
    return changed;
}

std::vector<std::string> NuvorActorInstance::GetMeshMaterialNames(const std::string& name) {
    std::vector<std::string> names;
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    if (!renderer) return names;
    MaterialTable* table = MaterialTable::GetInstance();
    for (const ResHandle& handle : renderer->getMeshMaterialHandles(name)) {
        NuvorCoreMaterial* material = table && !handle.IsNull() ? table->FindMaterial(handle) : nullptr;
        // An unresolved handle still adds an empty string, so entry i of the result belongs to
        // material handle i of the mesh.
        names.push_back(material ? material->GetName() : std::string());
    }
    return names;
}

bool NuvorActorInstance::DetachMesh(const std::string& name) {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    return renderer && renderer->detachMeshByString(name);
}

// Valid indices run from 0 to GetAnimationCount() - 1; with 12 animations, 11 is accepted and 12
// and -1 are refused before the mixer is touched.
bool NuvorActorInstance::SetAnimation(int32_t index, bool loop, double blend, float speed) {
    NuvorAnimationController* mixer = m_model ? m_model->GetMixer() : nullptr;
    if (!mixer || index < 0 || index >= GetAnimationCount()) return false;
    mixer->SetAnimation(index, 0, false, blend, loop ? 1 : 0, 0, -1, speed);
    return true;
}

// An unknown name needs no test of its own: a negative id from the lookup is refused by the range
// check in SetAnimation.
bool NuvorActorInstance::SetAnimationByName(const std::string& name, bool loop, double blend, float speed) {
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    return core && SetAnimation(core->getCoreAnimationId(name), loop, blend, speed);
}

// Without a model or mixer there is nothing to play and this reports success, where
// SetAnimationByName would return false. With a mixer, an unknown name still fails.
bool NuvorActorInstance::PlayAnimation(const std::string& name, bool loop, double blend, float speed) {
    if (!m_model || !m_model->GetMixer()) return true;
    return SetAnimationByName(name, loop, blend, speed);
}

void NuvorActorInstance::PlayUpperBodyLayer(const std::string& name, float rate, int32_t loop) {
    if (NuvorAnimationController* mixer = m_model ? m_model->GetMixer() : nullptr)
        mixer->SetOverlayAnimation(name, loop, rate);
}

int32_t NuvorActorInstance::GetAnimationCount() const {
    return m_model && m_model->GetCoreModel() ? m_model->GetCoreModel()->GetAnimationCount() : 0;
}

// Returns 0 for an unknown name or a missing mixer, so 0 alone does not tell that the animation is
// at its start.
float NuvorActorInstance::GetAnimationProgress(const std::string& name) const {
    NuvorCoreModel* core = m_model ? m_model->GetCoreModel() : nullptr;
    NuvorAnimationController* mixer = m_model ? m_model->GetMixer() : nullptr;
    if (!core || !mixer) return 0.0f;
    const int32_t id = core->getCoreAnimationId(name);
    return id < 0 ? 0.0f : mixer->GetAnimationProgress(id);
}

// The time scale applies before the mixer sees the time: 0.04 elapsed at scale 0.5 advances it by
// 0.02. False also covers a missing or switched-off mixer.
bool NuvorActorInstance::Update(double elapsed, bool pose) {
    NuvorAnimationController* mixer = m_model ? m_model->GetMixer() : nullptr;
    if (!mixer || !m_mixerOn) return false;
    return mixer->AdvanceTime(elapsed * m_timeScale, pose);
}

// The position is read from the fourth row, as matrices here act on row vectors.
void NuvorActorInstance::SetTransform(const gfx::Matrix4& world) {
    m_world = world;
    m_position = gfx::Vector3(world._41, world._42, world._43);
    if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr) {
        gfx::Matrix4 inverse;
        // Brings the camera position into model space, as it stands at this call. A world matrix
        // that cannot be inverted, such as one with scale 0, leaves the previous eye in place.
        if (gfx::Inverse(inverse, m_world)) m_cameraEye = gfx::TransformCoord(camera->GetPosition(), inverse);
    }
    m_placed = true;
}

// A pitch of minus a quarter turn (-90 degrees), built on first use and shared by all instances.
// SetTransform puts it into the world matrix and GetModelBounds takes it out again.
const gfx::Matrix4& NuvorActorInstance::ModelUpAxis() {
    static const gfx::Matrix4 turn = gfx::RotationYawPitchRoll(0.0f, -1.5707963f, 0.0f);
    return turn;
}

namespace {

gfx::Vector3 Column(const gfx::Matrix4& m, int c) { return gfx::Vector3(m.m[0][c], m.m[1][c], m.m[2][c]); }

// A zero vector comes back unchanged, which avoids a division by zero.
gfx::Vector3 Unit(const gfx::Vector3& v) {
    const float length = std::sqrt(gfx::Dot(v, v));
    return length > 0.0f ? gfx::Vector3(v.x / length, v.y / length, v.z / length) : v;
}

// The heading's rotation with its up axis laid onto the ground normal n: the sideways part of n is
// dropped, so the model tilts forward and back only.
gfx::Matrix4 GroundTurn(float pitch, float yaw, float roll, const gfx::Vector3& normal) {
    // The axes are read from the columns of a rotation by the negated angles. For yaw alone that
    // rotation is the transpose of the heading's, so its columns are the heading's own right, up
    // and forward.
    const gfx::Matrix4 axes = gfx::RotationYawPitchRoll(-yaw, -pitch, -roll);
    const gfx::Vector3 right = Unit(Column(axes, 0)), up = Unit(Column(axes, 1)), forward = Unit(Column(axes, 2));
    const gfx::Vector3 n = Unit(normal);
    const float alongUp = gfx::Dot(n, up), alongForward = gfx::Dot(n, forward);
    // Keeps only the up and forward parts of n. With all angles 0, a normal of (0.6, 0.8, 0) gives
    // v = (0, 1, 0), so a sideways slope has no effect, while (0, 0.8, 0.6) is kept whole.
    const gfx::Vector3 v = Unit(gfx::Vector3(up.x * alongUp + forward.x * alongForward,
                                             up.y * alongUp + forward.y * alongForward,
                                             up.z * alongUp + forward.z * alongForward));
    // Since v lies in the up-forward plane, it is perpendicular to right and the cross product
    // already has unit length. For v = (0, 0.8, 0.6) and right = (1, 0, 0) it is (0, -0.6, 0.8).
    const gfx::Vector3 f = gfx::Cross(right, v);
    gfx::Matrix4 columns;
    const gfx::Vector3* c[3] = {&right, &v, &f};
    for (int k = 0; k < 3; ++k) {
        columns.m[0][k] = c[k]->x;
        columns.m[1][k] = c[k]->y;
        columns.m[2][k] = c[k]->z;
    }
    // The three axes are perpendicular unit vectors, so the inverse equals the transpose and moves
    // them from columns into rows, the layout row vectors need.
    return gfx::Inverse(columns);
}
}  // namespace

void NuvorActorInstance::SetTransform(float x, float y, float z, float pitch, float yaw, float roll, float normalX,
                                      float normalY, float normalZ, float scale) {
    // An all-zero normal means that no ground is given, and the heading is used without tilt.
    const bool flat = normalX == 0.0f && normalY == 0.0f && normalZ == 0.0f;
    const gfx::Matrix4 turn = flat ? gfx::RotationYawPitchRoll(yaw, pitch, roll)
                                   : GroundTurn(pitch, yaw, roll, gfx::Vector3(normalX, normalY, normalZ));
    // The leftmost factor acts first: scale, stand the model up, turn, move. With the move last,
    // the position is neither scaled nor turned: x = 10 at scale 2 puts the origin at 10, not 20.
    SetTransform(gfx::Scaling(scale, scale, scale) * ModelUpAxis() * turn * gfx::Translation(x, y, z));
}

// Angles are pitch, yaw and roll in x, y and z; the zero normal selects the untilted case.
void NuvorActorInstance::Place(const gfx::Vector3& position, const gfx::Vector3& angles, float scale) {
    SetTransform(position.x, position.y, position.z, angles.x, angles.y, angles.z, 0.0f, 0.0f, 0.0f, scale);
}

// Only queues the instance with its draw options, so it must stay alive until drawn or until
// LeaveRendererQueues removes it.
bool NuvorActorInstance::Render(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue, uint8_t optionS,
                                int32_t effectId, int32_t spare, uint8_t noShadow, uint8_t cull) {
    ShaderMesh* renderer = ShaderMesh::GetInstance();
    return renderer && m_model &&
           renderer->Queue(this, alpha, red, green, blue, optionS, effectId, spare, noShadow, cull);
}

namespace {
const NuvorBone* FindBone(const NuvorModel* model, const std::string& name) {
    const NuvorSkeleton* skeleton = model ? model->GetSkeleton() : nullptr;
    return skeleton ? skeleton->GetBoneByName(name) : nullptr;
}
}  // namespace

bool NuvorActorInstance::GetBonePosition(const std::string& name, gfx::Vector3& out) const {
    const NuvorBone* bone = FindBone(m_model, name);
    if (!bone) return false;
    const gfx::Vector3& t = bone->GetAbsoluteTranslation();
    // The x of the bone's translation changes sign before the world matrix applies: a bone at (1,
    // 2, 3) is transformed as (-1, 2, 3).
    out = gfx::TransformCoord(gfx::Vector3(-t.x, t.y, t.z), m_world);
    return true;
}

bool NuvorActorInstance::SetBoneOverride(bool enable, const std::string& boneName, float q0, float q1, float q2,
                                         float q3) {
    const NuvorSkeleton* skeleton = m_model ? m_model->GetSkeleton() : nullptr;
    NuvorBone* bone = skeleton ? skeleton->GetBoneByName(boneName) : nullptr;
    if (!bone) return false;
    // Switching off passes the bone's current extra rotation back in, so q0 to q3 are ignored
    // then.
    bone->SetExtraRotation(enable ? gfx::Quaternion(q0, q1, q2, q3) : bone->GetExtraRotation(), enable);
    return true;
}

// Rotation and translation form one local matrix that is applied before the world matrix. The x
// goes in with its own sign here, while GetBonePosition flips it. On failure out is untouched.
bool NuvorActorInstance::GetBoneMatrix(const std::string& name, gfx::Matrix4& out) const {
    const NuvorBone* bone = FindBone(m_model, name);
    if (!bone) return false;
    gfx::Matrix4 local = gfx::RotationQuaternion(bone->GetAbsoluteRotation());
    const gfx::Vector3& t = bone->GetAbsoluteTranslation();
    local._41 = t.x;
    local._42 = t.y;
    local._43 = t.z;
    out = gfx::Multiply(local, m_world);
    return true;
}

void NuvorActorInstance::SetUvShift(const std::string& meshName, float u, float v) {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    if (!renderer) return;
    const ResHandle wanted = meshName.empty() ? ResHandle::Null() : m_model->GetCoreModel()->GetMeshHandle(meshName);
    // An unknown name must stop here: its null handle would otherwise match the loop's test for
    // all meshes, which is meant for an empty name.
    if (!meshName.empty() && wanted.IsNull()) return;
    for (NuvorMesh* mesh : renderer->GetMeshes())
        if (wanted.IsNull() || mesh->GetCoreMeshHandle() == wanted) mesh->SetUvShift(ResHandle::Null(), u, v);
}

// Merges the boxes of the attached meshes into one. The corners are to be transformed by the
// returned world, not by m_world. When no mesh has a usable box, the result is false and all three
// outputs keep their values.
bool NuvorActorInstance::GetModelBounds(gfx::Vector3& lo, gfx::Vector3& hi, gfx::Matrix4& world) const {
    NuvorRenderer* renderer = m_model ? m_model->GetRenderer() : nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    gfx::Matrix4 down;
    if (!renderer || !resources || !gfx::Inverse(down, ModelUpAxis())) return false;
    bool bounded = false;
    for (NuvorMesh* mesh : renderer->GetMeshes()) {
        gfx::Vector3 a, b;
        if (!PartBounds(mesh, a, b)) continue;
        // The first box is taken as it is, so whatever the caller had in lo and hi never enters
        // the result. Boxes spanning -1 to 1 and 0 to 3 in x merge to -1 to 3.
        lo = bounded ? gfx::Vector3(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)) : a;
        hi = bounded ? gfx::Vector3(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)) : b;
        bounded = true;
    }
    // Cancels the up-axis turn that SetTransform built in. The uniform scale commutes with
    // rotations, so down * scale * up * turn * move comes to scale * turn * move.
    if (bounded) world = down * m_world;
    return bounded;
}

bool NuvorActorInstance::PartBounds(const NuvorMesh* mesh, gfx::Vector3& lo, gfx::Vector3& hi) {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    // The cast gives null when the manager returns no mesh or one of another type, and such a part
    // counts as having no bounds.
    const auto* core = mesh && resources
                           ? dynamic_cast<const NuvorCoreMesh*>(resources->GetMeshResource(mesh->GetCoreMeshHandle()))
                           : nullptr;
    if (!core) return false;
    const gfx::Vector3& p = core->GetBoundsFirst();
    const gfx::Vector3& q = core->GetBoundsSecond();
    // The two stored corners may come in any order, so they are sorted per axis: (1, 0, 2) and
    // (-1, 3, -2) give lo (-1, 0, -2) and hi (1, 3, 2).
    lo = gfx::Vector3(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z));
    hi = gfx::Vector3(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z));
    // A box without extent on some axis is refused, though lo and hi are already written by then;
    // GetModelBounds passes in temporaries for that reason.
    return hi.x - lo.x > 0.0f && hi.y - lo.y > 0.0f && hi.z - lo.z > 0.0f;
}
