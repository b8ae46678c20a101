#pragma once
// Running elements: one per element definition of an instance. The base walks the definition's
// keys (start list once, loop list repeated, end list once) and interpolates colour, scale,
// rotation, position and the two extra values; the kinds apply the result to what they drive.
#include "Etc/EffectEngine/Src/EffectElementDef.h"

#include <memory>
#include <string>

class CEffectInstance;

class CEffectElement {
public:
    CEffectElement(CEffectElementDef* definition, CEffectInstance* instance);
    virtual ~CEffectElement() = default;
    CEffectElement(const CEffectElement&) = delete;
    CEffectElement& operator=(const CEffectElement&) = delete;

    virtual void LoadResources() {}
    virtual void ReleaseResources() {}
    // Switches to the end keys from their first.
    virtual void Finish();
    // False once the element is done; its instance then deletes it.
    virtual bool Update(float dt, float timeScale) {
        (void)timeScale;
        return UpdateKeys(dt);
    }
    virtual void Render(int) {}

    // True once, when the definition's start delay has passed (scaled instance time).
    bool CheckStart(float timeScale);
    bool UpdateKeys(float dt);
    // Phase 2 with the key index past the end keys.
    bool IsFinished() const;

    // The anchor: the start form writes only the position; the update form the matrix too.
    void ComputeAnchor(gfx::Matrix4& matrix, gfx::Vector3& position, bool startForm);

    int GetPhase() const { return m_phase; }
    int GetKeyIndex() const { return m_keyIndex; }
    bool IsStarted() const { return m_started != 0; }
    const EffectColor& GetColor() const { return m_color; }
    const gfx::Vector3& GetScale() const { return m_scale; }
    const gfx::Vector3& GetRotation() const { return m_rotation; }
    const gfx::Vector3& GetPosition() const { return m_position; }
    float GetExtraValue1() const { return m_extra1; }
    float GetExtraValue2() const { return m_extra2; }
    const gfx::Vector3& GetStartPosition() const { return m_startPosition; }
    CEffectElementDef* GetDefinition() const { return m_definition; }
    CEffectInstance* GetInstance() const { return m_instance; }

protected:
    void StartAnchorFromOwner(gfx::Vector3& position);
    void StartAnchorFromBone(gfx::Vector3& position);
    void AnchorFromMode(gfx::Matrix4& matrix, gfx::Vector3& position);
    void AnchorFromTwoBones(gfx::Matrix4& matrix, gfx::Vector3& position);
    // The cached struck point for names starting "Struck_bone" (computed on first use).
    gfx::Vector3 CachedStruckPoint(const std::string& bone);

    int m_phase = 0;
    int m_keyIndex = 0;
    EffectColor m_color;
    gfx::Vector3 m_scale, m_rotation, m_position;
    float m_extra1 = 0.0f, m_extra2 = 0.0f;
    std::string m_name;
    CEffectElementDef* m_definition;
    CEffectInstance* m_instance;
    uint8_t m_started = 0;
    float m_startTime = 0.0f;
    float m_timeInKey = 0.0f;
    float m_totalTime = 0.0f;
    gfx::Vector3 m_startPosition;
};

// Drives one particle system, made when the element starts (play kind 4 only).
class CParticleSystemElement : public CEffectElement {
public:
    CParticleSystemElement(CParticleElementDef* definition, CEffectInstance* instance);
    ~CParticleSystemElement() override;
    void LoadResources() override;
    void ReleaseResources() override;
    void Finish() override {}
    bool Update(float dt, float timeScale) override;
    void Render(int pass) override;

    CParticleSystem* GetParticleSystem() const { return m_system.get(); }
    float GetLifeCounter() const { return m_life; }
    // A particle element ends after this many seconds once its keys no longer hold it.
    static constexpr float kLifeSeconds = 7.0f;

private:
    std::unique_ptr<CParticleSystem> m_system;
    float m_life = 0.0f;
};

// Drives one simple emitter.
class CSimpleParticleElement : public CEffectElement {
public:
    CSimpleParticleElement(CSimpleParticleElementDef* definition, CEffectInstance* instance);
    // Makes the emitter for the block's kind; nothing for a missing block or an unknown kind.
    void AttachEmitter(const SimpleParticleParams* params, int templateNumber);
    void Finish() override;
    bool Update(float dt, float timeScale) override;
    void Render(int pass) override;

    CSimpleEmitter* GetEmitter() const { return m_emitter.get(); }

private:
    void PushTransform();

    const SimpleParticleParams* m_params = nullptr;
    std::unique_ptr<CSimpleEmitter> m_emitter;
    float m_endCounter = 0.0f;
};
