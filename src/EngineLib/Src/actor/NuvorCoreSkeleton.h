#pragma once
// The skeleton resource (category 10, "qsf" files): its bones, the table of its root bones and,
// for the standard skeletons, the standard index of each bone name.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NuvorCoreBone;

class NuvorCoreSkeleton : public NuvorBaseResource {
public:
    NuvorCoreSkeleton() = default;
    ~NuvorCoreSkeleton() override;

    // Records the handle, reads the file at once and registers itself counted when that worked.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    void Destroy() override { FreeBones(); }
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    // True while the skeleton holds no bone data.
    bool IsEmpty() override;

    // The root-bone table: remade once per load, filled in reading order.
    void SetRootBoneCount(int32_t count);
    bool SetRootBone(int32_t index, const std::string& name, int32_t id);
    int32_t GetRootBoneCount() const { return m_rootBoneCount; }
    const std::string& GetRootBoneName(int32_t index) const { return m_rootBoneNames[size_t(index)]; }
    int16_t GetRootBoneId(int32_t index) const { return m_rootBoneIds[size_t(index)]; }

    // A bone whose name the standard-index map holds takes that index; others keep theirs.
    void ResolveStandardIndex(NuvorCoreBone* coreBone) const;
    std::map<std::string, int32_t>& StandardIndices() { return m_standardIndices; }

    // Bones in reading order; the skeleton owns them.
    void AddBone(NuvorCoreBone* bone);
    const std::vector<NuvorCoreBone*>& GetBones() const { return m_bones; }

private:
    void FreeBones();

    std::vector<NuvorCoreBone*> m_bones;
    std::unique_ptr<std::string[]> m_rootBoneNames;
    std::unique_ptr<int16_t[]> m_rootBoneIds;
    int32_t m_rootBoneCount = 0;
    std::map<std::string, int32_t> m_standardIndices;
};
