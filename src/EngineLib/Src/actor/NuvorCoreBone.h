#pragma once
// One bone of a core skeleton, as read from its skeleton file, with its rest pose relative to its
// parent and in model space.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class NuvorCoreSkeleton;

class NuvorCoreBone {
public:
    NuvorCoreBone() {
        // Every transform starts as zeros, rotations included, until the file fills them.
        rotation = absoluteRotation = boneSpaceRotation = gfx::Quaternion(0, 0, 0, 0);
    }
    virtual ~NuvorCoreBone() = default;

    NuvorCoreSkeleton* skeleton = nullptr;
    int16_t id = 0;
    int16_t parentId = -1;
    std::string name;
    std::string parentName = "NoParent";
    std::vector<std::string> childNames;
    std::vector<int16_t> childIds;
    int32_t childCount = 0;
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
    gfx::Vector3 absoluteTranslation;
    gfx::Quaternion absoluteRotation;
    gfx::Vector3 boneSpaceTranslation;
    gfx::Quaternion boneSpaceRotation;
    // 0 when the bone belongs to its body kind's lower body, -1 otherwise: the mixer plays some
    // animation states on the lower body only and others on the rest only.
    int32_t lowerBodyMark = -1;
};
