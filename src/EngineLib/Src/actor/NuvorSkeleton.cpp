/*
 * Blends the poses of a figure's bones and turns them into absolute transforms. Each bone gathers
 * weighted samples into its layer fields, CommitPose folds that layer into the committed pose, and
 * UpdateAbsolute walks from the root bones down to their children. The order matters, because
 * UpdateAbsolute reuses the layer translation and rotation for its absolute result, so a layer not
 * yet committed is lost. Bones come from the resource manager's pool, while core bones are only
 * pointed to and belong elsewhere.
 */
#include "EngineLib/Src/actor/NuvorSkeleton.h"

#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

namespace {
constexpr const char* kSkeletonSource = "EngineLib/Src/actor/skeleton";
}

// ---- bone ----

void NuvorBone::Create(NuvorSkeleton* skeleton, const std::string& name, int16_t coreBoneId) {
    m_extraRotation = gfx::Quaternion();
    m_extraRotationOn = false;
    m_skeleton = skeleton;
    m_name = name;
    m_coreBoneId = coreBoneId;
    // With both weights at zero the old translations and rotations of a reused bone need no reset:
    // the next sample or commit overwrites them.
    m_committedWeight = m_layerWeight = 0.0f;
    skinningMatrix.SetIdentity();
}

void NuvorBone::Destroy() {
    m_skeleton = nullptr;
    m_name.clear();
    m_coreBoneId = -1;
    m_extraRotationOn = false;
}

NuvorCoreBone* NuvorBone::GetCoreBone() const { return m_skeleton ? m_skeleton->FindCoreBone(m_name) : nullptr; }

// Keeps a running weighted mean, so samples may arrive one by one. Weight 0.5 at x=0, then 0.5 at
// x=10 gives factor 0.5 and x=5; a third of weight 1 at x=20 gives factor 1/2 and x=12.5.
void NuvorBone::AccumulatePose(float weight, const gfx::Vector3& translation, const gfx::Quaternion& rotation) {
    if (m_layerWeight == 0.0f) {
        m_layerTranslation = translation;
        m_layerRotation = rotation;
        m_layerWeight = weight;
        return;
    }
    const float factor = weight / (weight + m_layerWeight);
    m_layerTranslation = m_layerTranslation + (translation - m_layerTranslation) * factor;
    m_layerRotation.Slerp(factor, rotation);
    m_layerWeight += weight;
}

void NuvorBone::CommitPose() {
    // Earlier commits take precedence, as a layer gets only the weight still left up to 1. With
    // 0.7 committed, a layer of 0.5 is cut to 0.3 and blended by 0.3; at 1.0 committed it adds
    // nothing.
    if (1.0f - m_committedWeight < m_layerWeight) m_layerWeight = 1.0f - m_committedWeight;
    if (!(m_layerWeight > 0.0f)) return;
    if (m_committedWeight == 0.0f) {
        m_committedTranslation = m_layerTranslation;
        m_committedRotation = m_layerRotation;
        m_committedWeight = m_layerWeight;
        m_layerWeight = 0.0f;
        return;
    }
    const float factor = m_layerWeight / (m_layerWeight + m_committedWeight);
    m_committedTranslation = m_committedTranslation + (m_layerTranslation - m_committedTranslation) * factor;
    m_committedRotation.Slerp(factor, m_layerRotation);
    m_committedWeight += m_layerWeight;
    m_layerWeight = 0.0f;
}

void NuvorBone::UpdateAbsolute() {
    NuvorCoreBone* core = m_skeleton ? m_skeleton->GetCoreBone(m_coreBoneId) : nullptr;
    if (!core) {
        NuvorException(10, "CoreBone Null!", "no function info", kSkeletonSource, __LINE__);
        return;
    }
    // A bone nothing has moved takes the core pose. Any committed weight above zero, even 0.4,
    // uses the committed pose as it stands, with no core pose mixed in.
    if (m_committedWeight == 0.0f) {
        m_committedTranslation = core->translation;
        m_committedRotation = core->rotation;
    }
    NuvorBone* parent = core->parentId == -1 ? nullptr : m_skeleton->GetBone(core->parentId);
    if (!parent) {
        m_layerTranslation = m_committedTranslation;
        m_layerRotation = m_committedRotation;
    } else {
        // The parent's layer fields must already hold its absolute pose here, which is why parents
        // are updated before their children.
        gfx::Vector3 t = m_committedTranslation;
        t.RotateByQuaternion(parent->m_layerRotation);
        m_layerTranslation = t + parent->m_layerTranslation;
        m_layerRotation = m_committedRotation * parent->m_layerRotation;
    }
    gfx::Vector3 boneSpace = core->boneSpaceTranslation;
    boneSpace.RotateByQuaternion(m_layerRotation);
    m_boneSpaceTranslation = boneSpace + m_layerTranslation;
    m_boneSpaceRotation = core->boneSpaceRotation * m_layerRotation;
    // The recursion relies on the child ids forming a tree.
    for (int16_t child : core->childIds)
        if (NuvorBone* bone = m_skeleton->GetBone(child)) bone->UpdateAbsolute();
}

// ---- skeleton ----

NuvorSkeleton::~NuvorSkeleton() { Destroy(); }

// A null core gives an empty skeleton and still succeeds. When no bone can be had it returns false
// and keeps the bones made so far until Destroy or the next Create.
bool NuvorSkeleton::Create(NuvorCoreSkeleton* core) {
    Destroy();
    m_core = core;
    if (!core) return true;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    const std::vector<NuvorCoreBone*>& coreBones = core->GetBones();
    for (size_t i = 0; i < coreBones.size(); ++i) {
        NuvorBone* bone = resources ? resources->GetBonePool().Alloc() : nullptr;
        if (!bone) {
            SetLastError(3, kSkeletonSource, __LINE__);
            return false;
        }
        // A null core bone still takes a slot under an empty name, so that index and core bone id
        // stay equal. Of two bones sharing a name, the maps keep the later one.
        NuvorCoreBone* coreBone = coreBones[i];
        const std::string name = coreBone ? coreBone->name : std::string();
        bone->Create(this, name, int16_t(i));
        m_bonesByName[name] = bone;
        m_coreBonesByName[name] = coreBone;
        m_bones.push_back(bone);
        m_coreBones.push_back(coreBone);
    }
    return true;
}

void NuvorSkeleton::Destroy() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (NuvorBone* bone : m_bones) {
        // Unlinked before going back to the pool, so a pooled bone no longer points to this
        // skeleton.
        bone->Destroy();
        if (resources) resources->GetBonePool().Free(bone);
        else delete bone;
    }
    m_bones.clear();
    m_bonesByName.clear();
    m_coreBones.clear();
    m_coreBonesByName.clear();
    m_core = nullptr;
}

NuvorBone* NuvorSkeleton::GetBone(int index) const {
    return index >= 0 && index < int(m_bones.size()) ? m_bones[size_t(index)] : nullptr;
}

NuvorBone* NuvorSkeleton::GetBoneByName(const std::string& name) const {
    auto found = m_bonesByName.find(name);
    return found == m_bonesByName.end() ? nullptr : found->second;
}

void NuvorSkeleton::RebuildCoreCaches() {
    m_coreBonesByName.clear();
    m_coreBones.clear();
    if (!m_core) return;
    for (NuvorCoreBone* bone : m_core->GetBones()) {
        m_coreBones.push_back(bone);
        if (bone) m_coreBonesByName[bone->name] = bone;
    }
}

// Rebuilds the caches from the core once on a miss or a null entry, then looks again; an unknown
// name therefore costs a rebuild on each call.
NuvorCoreBone* NuvorSkeleton::FindCoreBone(const std::string& name) {
    auto found = m_coreBonesByName.find(name);
    if (found != m_coreBonesByName.end() && found->second) return found->second;
    RebuildCoreCaches();
    found = m_coreBonesByName.find(name);
    return found == m_coreBonesByName.end() ? nullptr : found->second;
}

NuvorCoreBone* NuvorSkeleton::GetCoreBone(int index) {
    if (index < 0) return nullptr;
    if (index < int(m_coreBones.size()) && m_coreBones[size_t(index)]) return m_coreBones[size_t(index)];
    RebuildCoreCaches();
    return index < int(m_coreBones.size()) ? m_coreBones[size_t(index)] : nullptr;
}

void NuvorSkeleton::ClearAccumulation() {
    for (NuvorBone* bone : m_bones) bone->ClearAccumulation();
}

void NuvorSkeleton::CommitPose() {
    for (NuvorBone* bone : m_bones) bone->CommitPose();
}

void NuvorSkeleton::UpdateAbsolute() {
    if (!m_core) return;
    // Bones not reachable from a root keep their previous transforms.
    for (int i = 0; i < m_core->GetRootBoneCount(); ++i)
        if (NuvorBone* bone = GetBone(m_core->GetRootBoneId(i))) bone->UpdateAbsolute();
}
