#pragma once
// The skill presentations written as code rather than templates: a ground square under a point, a
// row of hits running along the ground from the caster toward the target, and a shower of burning
// drops falling onto a point. Each lives in an effect list until its Update answers false.
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "effectengine/KavelTerrainDecalPlane.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class CEffectInstance;

// The ground height at (x, z); 0 where no loaded map piece covers the point.
float SpecialEffectGroundHeight(float x, float z);

class CSealingSquareEffect : public CSpecialEffectBaseInstance {
public:
    CSealingSquareEffect() = default;
    bool Update() override;
    void Render() override;

    float width = 32.0f, depth = 32.0f;
    KavelTerrainDecalPlane plane;
    gfx::Vector3 centre;
};

class CStraightEffect : public CSpecialEffectBaseInstance {
public:
    static constexpr unsigned kPoints = 10;

    // Ten hit points from the caster toward the target, `mode` of them (at most 10) hit.
    void Start(const gfx::Vector3& caster, const gfx::Vector3& target, float length, unsigned mode);
    bool Update() override;
    void Render() override {}

    gfx::Vector3 start;
    float length = 0.0f;
    double interval = 0.0;
    double lastHitTime = 0.0;
    uint32_t hitsDone = 0;
    uint32_t hitCount = 0;
    int32_t skill = 0;
    gfx::Vector3 points[kPoints];

private:
    bool StartHit(const struct GameEffectInfo& info, CEntityEffectList* list);
};

struct MeteoDrop {
    gfx::Vector3 position;
    float speed = 0.0f;
    uint8_t active = 0;
    uint8_t landed = 0;
    // Owned by the local player's effect list, which may end it first.
    CEffectInstance* instance = nullptr;
};

class CMeteoEffect : public CSpecialEffectBaseInstance {
public:
    void Start(float x, float y, float z, int count);
    bool Update() override;
    void Render() override {}

    gfx::Vector3 target;
    float acceleration = 0.0f;
    double lastUpdate = 0.0;
    int32_t skill = 0;
    std::vector<MeteoDrop> drops;
};
