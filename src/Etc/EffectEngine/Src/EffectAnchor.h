#pragma once
// Anchor helpers of the running elements: owner positions and angles through the extern module and
// the effect bone names ("UFO_bone", "Struck_bone", "Target_bone", "HitPos", model bones).
// Model bones come from the owner's actor instance; a bone the model lacks falls back to the owner's
// position.
#include "platform/gfx/Math.h"

#include <string>

class CEffectInstance;
class NuvorActorInstance;

// Compares the beginning of name with the pattern, for the pattern's length.
bool StartsWith(const std::string& name, const char* pattern);
// Within 0.0001 of the zero vector on every axis.
bool IsNearZero(const gfx::Vector3& v);

// Mode 1: the flying object's start; every other mode the entity's position.
void GetOwnerPosition(void* owner, int attachmentMode, gfx::Vector3& out);
// Mode 1: zero; every other mode the entity's angles.
void GetOwnerAngles(void* owner, int attachmentMode, gfx::Vector3& out);
// The owner's angles, or the turn the game set on the instance.
void GetInstanceAngles(const CEffectInstance* instance, void* owner, int attachmentMode, gfx::Vector3& out);
bool GetEffectBonePosition(void* entity, const std::string& bone, gfx::Vector3& out, void* related, int useRelated);
bool GetActorBonePosition(NuvorActorInstance* actor, void* entity, const std::string& bone, gfx::Vector3& out);
// The named bone's world matrix of the owner's actor instance; false (matrix unchanged) without one.
bool GetOwnerBoneMatrix(void* entity, const std::string& bone, gfx::Matrix4& matrix);

// Identity rotated about X, then Y, then Z (each only when its angle is not 0).
gfx::Matrix4 RotationMatrixXYZ(const gfx::Vector3& angles);
// The rotation that turns the up axis (0, 1, 0) onto the direction (identity for a zero direction).
gfx::Matrix4 RotationFromUpTo(const gfx::Vector3& direction);
