#pragma once
// Simple particle emitters: the parameter block of a simple-particle definition, the shared pool of
// 500 simple particles and the emitter kinds made from the block. Each emitter spawns from the pool,
// moves its particles on straight lines (gravity or attraction for the bursts), fades colour and size
// along two three-point curves and queues each particle as a quad in one of four render modes.
#include "Etc/EffectEngine/Src/KeyFrame.h"
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SimpleParticleParams {
    float emissionRate = 1.0f;
    float colorMidTime = 0.5f, sizeMidTime = 0.5f;
    EffectColor startColor, midColor, endColor;
    float startSize[2] = {10, 10}, midSize[2] = {10, 10}, endSize[2] = {10, 10};
    float lifetime[2] = {1, 1}, speed[2] = {1, 1};
    float movementStart = 0.0f;
    std::string textureName;
    int frameColumns = 1, frameRows = 1;
    float frameTime = 0.0f;
    int emitterKind = 0;
    int renderMode = 0;
    int blendType = 0;
    gfx::Vector3 direction{0, 1, 0}, sourcePoint;
    float further[2] = {100.0f, 980.0f};  // the second is the attraction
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

struct SimpleParticle {
    int renderMode = 0;
    float width = 0.0f, height = 0.0f;
    int r = 0, g = 0, b = 0, a = 0;
    float spin = 0.0f;
    int frame = 0;
    int blendType = 0;
    gfx::Vector3 position, direction, initialVelocity;
    float speed = 0.0f, lifetime = 0.0f, age = 0.0f, frameTimer = 0.0f;
};

// The one pool of simple particles, made at program start.
class CSimpleParticlePool {
public:
    static constexpr int kCapacity = 500;
    explicit CSimpleParticlePool(int capacity = kCapacity);
    static CSimpleParticlePool& Shared();
    // A free index, or -1 when the pool is exhausted.
    int Take();
    SimpleParticle* Get(int index);
    void Release(int index);
    int GetLiveCount() const { return m_liveCount; }

private:
    std::vector<SimpleParticle> m_records;
    std::vector<int> m_free;
    int m_top;
    int m_capacity;
    std::vector<uint8_t> m_live;
    int m_liveCount = 0;
};

class CSimpleEmitter {
public:
    CSimpleEmitter(bool animate, bool move, bool age, bool curves);
    virtual ~CSimpleEmitter();
    CSimpleEmitter(const CSimpleEmitter&) = delete;
    CSimpleEmitter& operator=(const CSimpleEmitter&) = delete;

    // Emitter for the block's kind: 0 stream, 1 burst, 2 aimed burst, 3 area stream, 5 static,
    // 6 ring stream; null for any other kind.
    static std::unique_ptr<CSimpleEmitter> Create(int emitterKind);

    virtual void Init(const SimpleParticleParams& params, int templateNumber, int definitionIndex);
    // Returns every live particle to the pool.
    virtual void Release();
    // One frame: retire old particles, advance the rest, and emit while in view and not stopped.
    virtual void Update(float timeScale);
    virtual void Render(int pass = 0);
    virtual void Emit(float dt) = 0;
    virtual void Advance(float dt);
    virtual int GetKind() const = 0;

    bool HasLiveParticles() const { return !m_live.empty(); }
    size_t GetLiveCount() const { return m_live.size(); }
    SimpleParticle* GetParticle(size_t i) const;
    void SetEmitting(bool on) { m_emitting = on; }
    void SetStop(bool on) { m_stop = on; }
    bool IsEmitting() const { return m_emitting; }
    bool IsStopped() const { return m_stop; }
    const SimpleParticleParams* Params() const { return m_params; }
    int GetTemplateNumber() const { return m_templateNumber; }
    int GetDefinitionIndex() const { return m_definitionIndex; }
    float GetAccumulator() const { return m_accumulator; }

    // Curves at a relative age.
    void ColourAt(float x, int out[4]);
    void SizeAt(float x, float& width, float& height);

    // The transform of its element, pushed every frame.
    gfx::Matrix4 localMatrix;
    gfx::Vector3 position, offset, scale{1, 1, 1}, rotation;
    bool boneFlag = false;
    gfx::Matrix4 anchorMatrix;
    // Where this emitter's particles start; from the block, or set for one instance by its request.
    gfx::Vector3 sourcePoint;

protected:
    // Particles due for dt at the block's rate (dt held to 0.25 s); the fraction carries over.
    int EmissionCount(float dt);
    // The block's rate as a particle count the first time, 0 after.
    int OneShotCount();
    // A new particle from the pool with its speed, life, size and colour; null when exhausted.
    SimpleParticle* Spawn();
    gfx::Vector3 Origin() const;
    gfx::Vector3 BaseDirection() const;
    void StepParticle(SimpleParticle& p, float dt);

    bool m_animate, m_move, m_age, m_curves;
    std::vector<int> m_live;
    double m_lastTime = 0.0;
    float m_accumulator = 0.0f;
    const SimpleParticleParams* m_params = nullptr;
    bool m_frameAnimation = true;
    std::array<int, 2> m_textureHandle{-1, -1};
    CTextureFrameAnimator m_animator;
    int m_templateNumber = 0, m_definitionIndex = 0;
    bool m_emitting = false, m_stop = false;
    bool m_oneShotDone = false;
    float m_colourMid = 0.5f, m_sizeMid = 0.5f;
    CSimpleParticlePool& m_pool;
};

class CStreamEmitter : public CSimpleEmitter {
public:
    CStreamEmitter() : CSimpleEmitter(true, true, true, true) {}
    int GetKind() const override { return 0; }
    void Emit(float dt) override;
};
class CBurstEmitter : public CSimpleEmitter {
public:
    CBurstEmitter() : CSimpleEmitter(true, true, true, true) {}
    int GetKind() const override { return 1; }
    void Emit(float dt) override;
    void Advance(float dt) override;
};
class CAimedBurstEmitter : public CSimpleEmitter {
public:
    CAimedBurstEmitter() : CSimpleEmitter(true, true, true, true) {}
    int GetKind() const override { return 2; }
    void Emit(float dt) override;
    void Advance(float dt) override;
    gfx::Vector3 source, target;
    float attraction = 0.0f;
};
class CAreaStreamEmitter : public CSimpleEmitter {
public:
    CAreaStreamEmitter() : CSimpleEmitter(true, false, true, true) {}
    int GetKind() const override { return 3; }
    void Emit(float dt) override;
};
class CStaticEmitter : public CSimpleEmitter {
public:
    CStaticEmitter() : CSimpleEmitter(false, false, false, false) {}
    int GetKind() const override { return 5; }
    void Emit(float) override {}
    void Advance(float) override {}
};
class CRingStreamEmitter : public CSimpleEmitter {
public:
    CRingStreamEmitter() : CSimpleEmitter(true, true, true, true) {}
    int GetKind() const override { return 6; }
    void Emit(float dt) override;
};
