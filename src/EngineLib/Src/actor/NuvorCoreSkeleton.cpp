#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"

#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"

NuvorCoreSkeleton::~NuvorCoreSkeleton() { FreeBones(); }

bool NuvorCoreSkeleton::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) return false;
    m_handle = ResHandle(word1, word2);
    if (!Recreate()) return false;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager && manager->RegisterResource(ResHandle(word1, word2), this);
}

bool NuvorCoreSkeleton::Recreate() {
    return ReloadFile([this] { FreeBones(); });
}

void NuvorCoreSkeleton::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    FreeBones();
}

void NuvorCoreSkeleton::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreSkeleton::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bones.empty();
}

void NuvorCoreSkeleton::SetRootBoneCount(int32_t count) {
    if (count < 0) count = 0;
    m_rootBoneNames = std::make_unique<std::string[]>(size_t(count));
    m_rootBoneIds = std::make_unique<int16_t[]>(size_t(count));
    m_rootBoneCount = count;
}

bool NuvorCoreSkeleton::SetRootBone(int32_t index, const std::string& name, int32_t id) {
    if (index < 0 || index >= m_rootBoneCount) return false;
    m_rootBoneNames[size_t(index)] = name;
    m_rootBoneIds[size_t(index)] = int16_t(id);
    return true;
}

void NuvorCoreSkeleton::ResolveStandardIndex(NuvorCoreBone* coreBone) const {
    if (!coreBone) return;
    auto found = m_standardIndices.find(coreBone->name);
    if (found != m_standardIndices.end()) coreBone->standardIndex = found->second;
}

void NuvorCoreSkeleton::AddBone(NuvorCoreBone* bone) {
    if (bone) m_bones.push_back(bone);
}

void NuvorCoreSkeleton::FreeBones() {
    for (NuvorCoreBone* bone : m_bones) delete bone;
    m_bones.clear();
}
