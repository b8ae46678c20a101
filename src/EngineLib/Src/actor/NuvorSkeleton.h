#pragma once
// The skeleton of one model instance: one pooled bone per bone of its core skeleton, in the core's
// order, with the core bones cached by name and index.
#include <map>
#include <string>
#include <vector>

class NuvorBone;
class NuvorCoreBone;
class NuvorCoreSkeleton;

class NuvorSkeleton {
public:
    NuvorSkeleton() = default;
    virtual ~NuvorSkeleton();
    NuvorSkeleton(const NuvorSkeleton&) = delete;
    NuvorSkeleton& operator=(const NuvorSkeleton&) = delete;

    // One bone from the bone pool per core bone; false (last error 3) when the pool gives none.
    bool Create(NuvorCoreSkeleton* core);
    // Every bone back to the bone pool.
    void Destroy();

    NuvorBone* GetBone(int index) const;
    NuvorBone* GetBoneByName(const std::string& name) const;
    int GetBoneCount() const { return int(m_bones.size()); }
    const std::vector<NuvorBone*>& GetBones() const { return m_bones; }
    NuvorCoreBone* FindCoreBone(const std::string& name);
    NuvorCoreBone* GetCoreBone(int index);
    NuvorCoreSkeleton* GetCoreSkeleton() const { return m_core; }

    void ClearAccumulation();
    void CommitPose();
    // From every root bone down its children.
    void UpdateAbsolute();

private:
    void RebuildCoreCaches();

    std::map<std::string, NuvorCoreBone*> m_coreBonesByName;
    std::vector<NuvorCoreBone*> m_coreBones;
    std::map<std::string, NuvorBone*> m_bonesByName;
    std::vector<NuvorBone*> m_bones;
    NuvorCoreSkeleton* m_core = nullptr;
};
