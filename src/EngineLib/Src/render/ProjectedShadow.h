#pragma once
// The projected shadow of one actor instance, taken from the resource manager's pool when the
// instance asks for one.
class ProjectedShadow {
public:
    virtual ~ProjectedShadow() = default;

    bool active = false;
};
