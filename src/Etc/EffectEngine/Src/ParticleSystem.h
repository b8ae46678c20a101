#pragma once
// Particle systems: the shared pool of particle records, the description read with a particle
// definition of the effect file (its emitters and affectors), and the running system a particle
// element drives in fixed steps of at least 0.025 seconds.
#include "Etc/EffectEngine/Src/Particle.h"
#include "Etc/EffectEngine/Src/ParticleAffector.h"
#include "Etc/EffectEngine/Src/ParticleEmitter.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Nuvor3D;

// The one pool of particle records shared by every particle system. Allocation stops while 100
// records are still free, so at most 900 particles are handed out at once.
class CParticlePool {
public:
    static constexpr int kCapacity = 1000;
    static constexpr int kReservedTop = 99;
    explicit CParticlePool(int capacity = kCapacity);
    // The pool every particle system uses, made at program start.
    static CParticlePool& Shared();

    int Allocate();
    void Release(int index);
    CParticle* Get(int index);
    int GetLiveCount() const { return m_liveCount; }
    int GetCapacity() const { return m_capacity; }

private:
    std::vector<CParticle> m_records;
    int m_capacity;
    std::vector<int> m_free;
    int m_top;
    std::vector<uint8_t> m_live;
    int m_liveCount = 0;
};

// What one particle system looks like.
class CParticleSystemTemplate {
public:
    CParticleSystemTemplate() = default;
    virtual ~CParticleSystemTemplate();
    CParticleSystemTemplate(const CParticleSystemTemplate&) = delete;
    CParticleSystemTemplate& operator=(const CParticleSystemTemplate&) = delete;

    // Made through the factory registry and appended; none for a type it does not know.
    CParticleEmitter* AddEmitter(const std::string& typeName);
    CParticleAffector* AddAffector(const std::string& typeName);
    CParticleEmitter* GetEmitter(uint16_t index) const {
        return index < m_emitters.size() ? m_emitters[index].get() : nullptr;
    }
    CParticleAffector* GetAffector(size_t index) const {
        return index < m_affectors.size() ? m_affectors[index].get() : nullptr;
    }
    int GetEmitterCount() const { return int(m_emitters.size()); }
    int GetAffectorCount() const { return int(m_affectors.size()); }
    int GetQuota() const { return quota; }
    void SetQuota(int v) { quota = v; }
    // Path time advances by 1 over one pass of the owning definition's keys.
    float GetPathPeriod() const { return duration; }

    virtual void SetFlagA(uint8_t v) { flagA = v; }
    virtual uint8_t GetFlagA() const { return flagA; }
    virtual void SetSize(float w, float h) { width = w; height = h; }
    virtual void SetSecondSize(float w, float h) { width2 = w; height2 = h; }
    virtual void SetWidth(float v) { width = v; }
    virtual float GetWidth() const { return width; }
    virtual void SetSecondWidth(float v) { width2 = v; }
    virtual float GetSecondWidth() const { return width2; }
    virtual void SetHeight(float v) { height = v; }
    virtual float GetHeight() const { return height; }
    virtual void SetSecondHeight(float v) { height2 = v; }
    virtual float GetSecondHeight() const { return height2; }
    virtual void SetTextureA(const std::string& v) { textureA = v; }
    virtual const std::string& GetTextureA() const { return textureA; }
    virtual void SetTextureB(const std::string& v) { textureB = v; }
    virtual const std::string& GetTextureB() const { return textureB; }
    virtual uint8_t GetFlagB() const { return flagB; }
    virtual void SetFlagB(uint8_t v) { flagB = v; }
    virtual void SetIntegerValue(int v) { integerValue = v; }
    virtual int GetIntegerValue() const { return integerValue; }
    virtual void SetVectorValue(const gfx::Vector3& v) { vectorValue = v; }
    virtual gfx::Vector3 GetVectorValue() const { return vectorValue; }
    virtual void SetFlagC(uint8_t v) { flagC = v; }
    virtual uint8_t GetFlagC() const { return flagC; }
    virtual void SetFloatValue1(float v) { floatValue1 = v; }
    virtual float GetFloatValue1() const { return floatValue1; }
    virtual void SetFloatValue2(float v) { floatValue2 = v; }
    virtual float GetFloatValue2() const { return floatValue2; }
    void SetDuration(float v) { duration = v; }

    std::string name;
    float width = 0.0f, width2 = 0.0f, height = 0.0f, height2 = 0.0f;
    std::string textureA, textureB;
    uint8_t flagA = 0, flagB = 0, flagC = 0;
    int integerValue = 0;
    gfx::Vector3 vectorValue;
    int quota = 0;
    float floatValue1 = 0.0f, floatValue2 = 0.0f;
    float duration = 0.0f;  // the definition's total key duration: the path period

private:
    std::vector<std::unique_ptr<CParticleEmitter>> m_emitters;
    std::vector<std::unique_ptr<CParticleAffector>> m_affectors;
};

// A running particle system made from a description at one start point.
class CParticleSystem {
public:
    static constexpr float kStep = 0.025f;

    CParticleSystem(const CParticleSystemTemplate& description, Nuvor3D* root, const gfx::Vector3& start,
                    void* owner, int attachmentMode);
    virtual ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    void SetTemplateKey(int templateNumber, int definitionIndex) {
        m_templateNumber = templateNumber;
        m_definitionIndex = definitionIndex;
    }
    // Ages, emits, moves and affects the particles once enough frame time has gathered; always true.
    bool Update(float dt);
    void LoadTextures();
    virtual void ReleaseTextures();
    // Queues every visible particle as one camera-facing quad.
    void Render(int pass = 0);

    // The particle at a list position; none when out of range or no longer live.
    CParticle* GetParticle(size_t i) const;
    size_t GetParticleCount() const { return m_particles.size(); }
    const CParticleSystemTemplate* GetTemplate() const { return &m_description; }
    const CParticleSystemTemplate& Description() const { return m_description; }
    const gfx::Vector3& StartPosition() const { return m_start; }
    const gfx::Vector3& GetBasePosition() const { return m_base; }
    Nuvor3D* GetRoot() const { return m_root; }
    void* GetOwner() const { return m_owner; }
    int GetAttachmentMode() const { return m_attachmentMode; }
    float GetAge() const { return m_age; }
    int GetTemplateNumber() const { return m_templateNumber; }
    int GetDefinitionIndex() const { return m_definitionIndex; }
    bool TexturesLoaded() const { return m_texturesLoaded; }
    int GetStepCount(size_t emitter) const { return emitter < m_stepCounts.size() ? m_stepCounts[emitter] : 0; }

private:
    void Age(float h);
    void Emit(float h);
    void Place(CParticleEmitter& emitter);
    bool EmitOne(CParticleEmitter& emitter, float h);
    void Move(float h);

    const CParticleSystemTemplate& m_description;
    std::vector<int> m_particles;
    gfx::Vector3 m_start, m_base;
    void* m_owner;
    int m_attachmentMode;
    Nuvor3D* m_root;
    std::vector<int> m_stepCounts;
    float m_age = 0.0f;
    std::vector<int> m_bursts;
    int m_templateNumber = 0, m_definitionIndex = 0;
    // Each system gathers its own frame time and each keeps its own emission carry, so systems
    // updated in one frame all step.
    float m_accumulator = 0.0f;
    std::vector<float> m_carries;
    bool m_texturesLoaded = false;
    CParticlePool& m_pool;
};
