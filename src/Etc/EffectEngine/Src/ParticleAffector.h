#pragma once
// Particle affectors: each step they change every particle of a system (force, random wind, colour
// fade, circling). Three kinds publish their values as named text parameters.
#include "Etc/EffectEngine/Src/ParamObject.h"

#include <array>
#include <string>

class CParticleSystem;

class CParticleAffector : public CParamObject {
public:
    enum Application { kAverage = 0, kAdd = 1, kMultiply = 2 };
    explicit CParticleAffector(const char* typeName) : typeName(typeName) {}
    virtual void AffectParticles(CParticleSystem& system, float dt) = 0;

    std::string typeName;
    int value = 0;  // kept from the effect file, not read
};

class LinearForceAffector : public CParticleAffector {
public:
    LinearForceAffector();
    void AffectParticles(CParticleSystem& system, float dt) override;
    gfx::Vector3 force{0.0f, -100.0f, 0.0f};
    int application = kAdd;
};

class RandForceAffector : public CParticleAffector {
public:
    RandForceAffector();
    void AffectParticles(CParticleSystem& system, float dt) override;
    gfx::Vector3 wind{0.0f, -100.0f, 0.0f};
    int application = kAdd;
};

class ColourFaderAffector : public CParticleAffector {
public:
    ColourFaderAffector();
    void AffectParticles(CParticleSystem& system, float dt) override;
    std::array<int, 4> rates{0, 0, 0, 0};  // red, green, blue, alpha per second
};

class CCircleAffector : public CParticleAffector {
public:
    CCircleAffector() : CParticleAffector("Circle") {}
    void AffectParticles(CParticleSystem& system, float dt) override;
    float radialPull = 0.0f, riseRate = 0.0f, circlingSpeed = 0.0f;
};

class CCheckCollisionToTerrianAffector : public CParticleAffector {
public:
    CCheckCollisionToTerrianAffector() : CParticleAffector("CheckCollisionToTerrian") {}
    void AffectParticles(CParticleSystem&, float) override {}
    float value = 0.01f;
};
