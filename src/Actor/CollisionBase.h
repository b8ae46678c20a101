#pragma once
// An entity's collision shape: its two radii (culling reads the bounding radius, shadows the
// horizontal one), a pending mark while the model's boxes have not arrived, and the shape's data.
#include "Network/NuvorID.h"

#include <string>

class EntityObjectClass;

class EntityCollisionBase {
public:
    explicit EntityCollisionBase(int shape = 0) : m_shape(shape) {}
    virtual ~EntityCollisionBase() = default;

    int GetShape() const { return m_shape; }
    virtual void SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) {
        (void)min;
        (void)max;
        (void)entity;
    }
    virtual bool LoadModel(const std::string& path, const Vector3& position, const Vector3& angles,
                           const Vector3& scale) {
        (void)path;
        (void)position;
        (void)angles;
        (void)scale;
        return false;
    }

    float boundingRadius = 0.0f;
    float horizontalRadius = 0.0f;
    bool pending = false;

private:
    int m_shape;
};

class CBoxCollisionBase : public EntityCollisionBase {
public:
    CBoxCollisionBase() : EntityCollisionBase(1) {}
    void SetBox(const Vector3& min, const Vector3& max, EntityObjectClass* entity) override {
        (void)entity;
        boxMin = min;
        boxMax = max;
    }
    Vector3 boxMin, boxMax;
};

// The collision model is read by the collision subsystem from the path kept here.
class CModelCollisionBase : public EntityCollisionBase {
public:
    CModelCollisionBase() : EntityCollisionBase(2) {}
    bool LoadModel(const std::string& path, const Vector3& position, const Vector3& angles,
                   const Vector3& scale) override {
        modelPath = path;
        modelPosition = position;
        modelAngles = angles;
        modelScale = scale;
        return true;
    }
    std::string modelPath;
    Vector3 modelPosition, modelAngles, modelScale;
};
