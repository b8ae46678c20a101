/*
 * Turns an owner or a bone name into world positions, angles and matrices for the effect elements.
 * Nearly all queries go through the EffectExternModule singleton, and the position and angle
 * helpers yield zero when it does not exist. Bone names are sorted by prefix: special names are
 * answered by the module, other names by the owner's actor instance. The two matrix builders at
 * the end use no module and work only on their arguments.
 */
#include "Etc/EffectEngine/Src/EffectAnchor.h"

#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "Etc/EffectEngine/Src/EffectExternModule.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool StartsWith(const std::string& name, const char* pattern) {
    return name.compare(0, std::strlen(pattern), pattern) == 0;
}

bool IsNearZero(const gfx::Vector3& v) {
    return std::fabs(v.x) < 0.0001f && std::fabs(v.y) < 0.0001f && std::fabs(v.z) < 0.0001f;
}

void GetOwnerPosition(void* owner, int attachmentMode, gfx::Vector3& out) {
    EffectExternModule* m = EffectExternModule::GetInstance();
    if (!m) {
        out = {};
        return;
    }
    if (attachmentMode == 1)
        m->EEM_GetFlyingObjectStart(owner, out);
    else
        m->EEM_GetEntityPosition(owner, out);
}

void GetOwnerAngles(void* owner, int attachmentMode, gfx::Vector3& out) {
    EffectExternModule* m = EffectExternModule::GetInstance();
    if (attachmentMode == 1 || !m) {
        out = {};
        return;
    }
    m->EEM_GetEntityAngle(owner, out);
}

// A turn set on the instance wins in every attachment mode, even in mode 1, where the owner's
// angles would be zero.
void GetInstanceAngles(const CEffectInstance* instance, void* owner, int attachmentMode, gfx::Vector3& out) {
    if (instance && instance->hasRotation)
        out = instance->rotation;
    else
        GetOwnerAngles(owner, attachmentMode, out);
}

bool GetEffectBonePosition(void* entity, const std::string& bone, gfx::Vector3& out, void* related, int useRelated) {
    EffectExternModule* m = EffectExternModule::GetInstance();
    if (!m) {
        out = {};
        return false;
    }
    // The related entity is passed on only when useRelated is exactly 1; otherwise the module gets
    // null.
    void* other = useRelated == 1 && related ? related : nullptr;
    // Prefixes overlap, so within each family the longer name is tested first. "UFO_bone_start"
    // also begins with "UFO_bone"; tested later, it would wrongly get the offset added to the
    // start.
    if (StartsWith(bone, "UFO_bone")) {
        if (StartsWith(bone, "UFO_bone_start")) return m->EEM_GetFlyingObjectStart(entity, out);
        gfx::Vector3 start, offset;
        m->EEM_GetFlyingObjectStart(entity, start);
        // On this failure out keeps the caller's old value, unlike the branches that clear it.
        if (!m->EEM_GetFlyingObjectOffset(entity, offset)) return false;
        out = start + offset;
        return true;
    }
    if (StartsWith(bone, "Struck_bone") || StartsWith(bone, "Target_bone")) {
        if (StartsWith(bone, "Struck_bone1")) return m->EEM_GetStruckPosition(entity, out, other);
        if (StartsWith(bone, "Target_bone1")) return m->EEM_GetTargetPosition(entity, out, other);
        // The module writes to a temporary, so a failed query cannot leave a half-filled result in
        // out. The caller then gets (0, 0, 1) together with false.
        gfx::Vector3 temp;
        const bool ok = StartsWith(bone, "Struck_bone") ? m->EEM_GetStruckFrontPosition(entity, temp, other)
                                                         : m->EEM_GetNullPosition(entity, temp, other);
        out = ok ? temp : gfx::Vector3(0, 0, 1);
        return ok;
    }
    if (StartsWith(bone, "HitPos")) {
        if (StartsWith(bone, "HitPos1")) return m->EEM_GetUpperBodyPosition(entity, out);
        return m->EEM_GetHitPosition(entity, out);
    }
    NuvorActorInstance* actor = nullptr;
    if (!m->EEM_GetEntityActorInst(entity, actor) || !actor) {
        out = {};
        return false;
    }
    // A bone the model lacks: the owner's own position.
    if (!actor->GetBonePosition(bone, out)) m->EEM_GetEntityPosition(entity, out);
    // True means that an actor was found, not that the bone exists: a missing bone has already
    // been replaced by the entity's position.
    return true;
}

// The result is true even for a null actor or an unknown bone; both show only as a zero position.
bool GetActorBonePosition(NuvorActorInstance* actor, void*, const std::string& bone, gfx::Vector3& out) {
    if (!actor || !actor->GetBonePosition(bone, out)) out = {};
    return true;
}

bool GetOwnerBoneMatrix(void* entity, const std::string& bone, gfx::Matrix4& matrix) {
    EffectExternModule* m = EffectExternModule::GetInstance();
    NuvorActorInstance* actor = nullptr;
    if (!m || !m->EEM_GetEntityActorInst(entity, actor) || !actor) return false;
    return actor->GetBoneMatrix(bone, matrix);
}

gfx::Matrix4 RotationMatrixXYZ(const gfx::Vector3& angles) {
    gfx::Matrix4 m;
    if (angles.x != 0.0f) m = gfx::Multiply(m, gfx::RotationX(angles.x));
    if (angles.y != 0.0f) m = gfx::Multiply(m, gfx::RotationY(angles.y));
    if (angles.z != 0.0f) m = gfx::Multiply(m, gfx::RotationZ(angles.z));
    return m;
}

gfx::Matrix4 RotationFromUpTo(const gfx::Vector3& direction) {
    gfx::Vector3 d = direction;
    d.Normalize();
    const gfx::Vector3 up(0, 1, 0);
    gfx::Vector3 axis = gfx::Cross(d, up);
    axis.Normalize();
    // Rounding can push the dot product of unit vectors just past 1 or -1, where acos returns NaN,
    // hence the clamp. Axis and half angle then form a quaternion (x, y, z, w), which is written
    // out as a matrix. Since w occurs only in products with x, y or z, a zero axis gives the
    // identity.
    const float angle = std::acos(std::clamp(gfx::Dot(d, up), -1.0f, 1.0f));
    const float s = std::sin(angle * 0.5f);
    const float x = axis.x * s, y = axis.y * s, z = axis.z * s, w = std::cos(angle * 0.5f);
    gfx::Matrix4 m;
    m._11 = 1 - 2 * (y * y + z * z);
    m._12 = 2 * (x * y + z * w);
    m._13 = 2 * (x * z - y * w);
    m._21 = 2 * (x * y - z * w);
    m._22 = 1 - 2 * (x * x + z * z);
    m._23 = 2 * (y * z + x * w);
    m._31 = 2 * (x * z + y * w);
    m._32 = 2 * (y * z - x * w);
    m._33 = 1 - 2 * (x * x + y * y);
    return m;
}
