#pragma once
// The skeleton resource (category 10, "qsf" files): the bones of one model kind with their rest
// transforms and parent/child links, its root bones, and for the 15 body kinds the set of bone
// names that make up the lower body.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NuvorCoreBone;

class NuvorCoreSkeleton : public NuvorBaseResource {
public:
    static constexpr int32_t kMinVersion = 600, kMaxVersion = 1300;
    // Files of versions above this one carry each bone's bind-pose transform.
    static constexpr int32_t kBoneSpaceVersion = 800;

    NuvorCoreSkeleton() = default;
    ~NuvorCoreSkeleton() override;

    // Measures the file, reads it at once and registers itself counted when the read worked.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    void Destroy() override { Unload(); }
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    // Frees every bone and the root table; the lower-body set goes too.
    bool Unload() override;
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    // The body code of a skeleton path: the two lower-cased letters of its base name as
    // (first << 24 | second << 16) when they are one of the 15 codes, else -1.
    static int32_t GetBodyCode(const std::string& path);
    // Fills the lower-body set of a body code, once (a filled set stays as it is).
    void BuildLowerBodySet(int32_t code);
    const std::map<std::string, int32_t>& GetLowerBodySet() const { return m_lowerBodySet; }

    int32_t GetVersion() const { return m_version; }
    int32_t GetBoneCount() const { return int32_t(m_bones.size()); }
    // The bone of an id or of a name; null when there is none.
    NuvorCoreBone* GetBone(int32_t id) const;
    NuvorCoreBone* FindBone(const std::string& name) const;
    const std::vector<NuvorCoreBone*>& GetBones() const { return m_bones; }
    int32_t GetRootBoneCount() const { return m_rootCount; }
    const std::string& GetRootBoneName(int32_t index) const { return m_rootNames[size_t(index)]; }
    int16_t GetRootBoneId(int32_t index) const { return m_rootIds[size_t(index)]; }

private:
    NuvorCoreBone* LoadCoreBone(EngineMemoryFile& file);
    bool LinkBones();
    void ComputeRootStates();
    bool Fail(const std::string& text, const char* function, int32_t line);

    int32_t m_version = -1;
    std::map<std::string, NuvorCoreBone*> m_bonesByName;
    std::vector<NuvorCoreBone*> m_bones;
    std::unique_ptr<std::string[]> m_rootNames;
    std::unique_ptr<int16_t[]> m_rootIds;
    int32_t m_rootCount = 0;
    std::map<std::string, int32_t> m_lowerBodySet;
};
