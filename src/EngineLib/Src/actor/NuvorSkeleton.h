#pragma once
// The skeleton of one model instance, built from its core skeleton.
class NuvorSkeleton {
public:
    virtual ~NuvorSkeleton() = default;
};
