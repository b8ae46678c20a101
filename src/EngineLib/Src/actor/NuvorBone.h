#pragma once
// One bone of a model instance's skeleton.
class NuvorBone {
public:
    virtual ~NuvorBone() = default;

    bool userRotation = false;
    float rotation[4] = {0, 0, 0, 1};
    float translation[3] = {0, 0, 0};
};
