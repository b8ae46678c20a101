#pragma once
// One bone of a model instance's skeleton: the pose the playing animations blend into it this frame,
// its absolute transform and the skinning matrix the renderer hands to the shader.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>

class NuvorSkeleton;
class NuvorCoreBone;

class NuvorBone {
public:
    NuvorBone() = default;
    virtual ~NuvorBone() = default;

    // Binds a pooled bone to core bone id of skeleton (extra rotation off).
    void Create(NuvorSkeleton* skeleton, const std::string& name, int16_t coreBoneId);
    void Destroy();

    void ClearAccumulation() { m_layerWeight = m_committedWeight = 0.0f; }
    // Blends one animation state's pose into this frame's layer.
    void AccumulatePose(float weight, const gfx::Vector3& translation, const gfx::Quaternion& rotation);
    // Merges the layer into the committed pose; the committed weight never passes 1.
    void CommitPose();
    // Absolute and bone-space transforms of this bone, then of its children.
    void UpdateAbsolute();
    NuvorCoreBone* GetCoreBone() const;

    const std::string& GetName() const { return m_name; }
    int16_t GetCoreBoneId() const { return m_coreBoneId; }
    NuvorSkeleton* GetSkeleton() const { return m_skeleton; }
    float GetCommittedWeight() const { return m_committedWeight; }
    const gfx::Vector3& GetCommittedTranslation() const { return m_committedTranslation; }
    const gfx::Quaternion& GetCommittedRotation() const { return m_committedRotation; }
    // After UpdateAbsolute: the absolute transform (kept in the layer fields).
    const gfx::Vector3& GetAbsoluteTranslation() const { return m_layerTranslation; }
    const gfx::Quaternion& GetAbsoluteRotation() const { return m_layerRotation; }
    const gfx::Vector3& GetBoneSpaceTranslation() const { return m_boneSpaceTranslation; }
    const gfx::Quaternion& GetBoneSpaceRotation() const { return m_boneSpaceRotation; }

    // The correction the actor applies to upper-body states.
    void SetExtraRotation(const gfx::Quaternion& q, bool on) {
        m_extraRotation = q;
        m_extraRotationOn = on;
    }
    bool HasExtraRotation() const { return m_extraRotationOn; }
    const gfx::Quaternion& GetExtraRotation() const { return m_extraRotation; }

    gfx::Matrix4 skinningMatrix;

private:
    gfx::Quaternion m_extraRotation;
    bool m_extraRotationOn = false;
    NuvorSkeleton* m_skeleton = nullptr;
    float m_committedWeight = 0.0f;
    float m_layerWeight = 0.0f;
    gfx::Vector3 m_committedTranslation;
    gfx::Quaternion m_committedRotation;
    gfx::Vector3 m_layerTranslation;
    gfx::Quaternion m_layerRotation;
    gfx::Vector3 m_boneSpaceTranslation;
    gfx::Quaternion m_boneSpaceRotation;
    std::string m_name;
    int16_t m_coreBoneId = -1;
};
