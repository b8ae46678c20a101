#pragma once
// Simple particle emitters: the parameter block of a simple-particle definition and the emitter
// kinds made from it. The emitter keeps its flags and the transform its element pushes each frame;
// its particles come from the shared particle pool, which is not built yet, so it never has live ones.
#include "Etc/EffectEngine/Src/KeyFrame.h"

#include <memory>
#include <string>

struct SimpleParticleParams {
    float emissionRate = 0.0f;
    float colorMidTime = 0.0f, sizeMidTime = 0.0f;
    EffectColor startColor, midColor, endColor;
    float startSize[2] = {0, 0}, midSize[2] = {0, 0}, endSize[2] = {0, 0};
    float lifetime[2] = {0, 0}, speed[2] = {0, 0};
    float movementStart = 0.0f;
    std::string textureName;
    int frameColumns = 0, frameRows = 0;
    float frameTime = 0.0f;
    int emitterKind = 0;
    int renderMode = 0;
    int blendType = 0;
    gfx::Vector3 direction, sourcePoint;
    float further[2] = {0, 0};  // the second is the attraction
    gfx::Vector3 areaHalfExtents;
    uint32_t unread1[2] = {0, 0};
    int ringFlag = 0;
    gfx::Vector3 sourceBoxHalfExtents;
    uint32_t unread2[4] = {0, 0, 0, 0};
    float ringRadius = 0.0f;
    gfx::Vector3 ringAxis;
    int directionMode = 0, ringSegments = 0, ringOneShot = 0;
    float spreadWeight = 0.0f, directionWeight = 0.0f, startRadius = 0.0f;
    int streamOneShot = 0;
};

class CSimpleEmitter {
public:
    virtual ~CSimpleEmitter() = default;

    // Emitter for the block's kind: 0 stream, 1 burst, 2 aimed burst, 3 area stream, 5 static,
    // 6 ring stream; null for any other kind.
    static std::unique_ptr<CSimpleEmitter> Create(int emitterKind);

    void Init(const SimpleParticleParams& params, int templateNumber, int definitionIndex);
    virtual void Update(float timeScale);
    void Render(int) {}
    virtual int GetKind() const = 0;

    bool HasLiveParticles() const { return m_liveParticles > 0; }
    void SetEmitting(bool on) { m_emitting = on; }
    void SetStop(bool on) { m_stop = on; }
    bool IsEmitting() const { return m_emitting; }
    bool IsStopped() const { return m_stop; }
    const SimpleParticleParams* Params() const { return m_params; }
    int GetTemplateNumber() const { return m_templateNumber; }
    int GetDefinitionIndex() const { return m_definitionIndex; }

    // The transform of its element, pushed every frame.
    gfx::Matrix4 localMatrix;
    gfx::Vector3 position, offset, scale, rotation;
    bool boneFlag = false;
    gfx::Matrix4 anchorMatrix;
    // Where this emitter's particles start; from the block, or set for one instance by its request.
    gfx::Vector3 sourcePoint;

private:
    const SimpleParticleParams* m_params = nullptr;
    int m_templateNumber = 0, m_definitionIndex = 0;
    bool m_emitting = false, m_stop = false;
    int m_liveParticles = 0;
};

class CStreamEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 0; }
};
class CBurstEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 1; }
};
class CAimedBurstEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 2; }
};
class CAreaStreamEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 3; }
};
class CStaticEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 5; }
};
class CRingStreamEmitter : public CSimpleEmitter {
public:
    int GetKind() const override { return 6; }
};
