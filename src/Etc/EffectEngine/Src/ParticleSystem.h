#pragma once
// Particle system descriptions (read with the particle definitions of the effect file) and the
// running particle system a particle element drives.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>

class Nuvor3D;

// What one particle system looks like. Emitter and affector records are counted in the effect file
// but not built into the description yet, so both lists stay empty.
class CParticleSystemTemplate {
public:
    CParticleSystemTemplate() = default;
    virtual ~CParticleSystemTemplate() = default;

    int GetEmitterCount() const { return m_emitterCount; }
    int GetAffectorCount() const { return m_affectorCount; }

    void SetWidth(float v) { width = v; }
    void SetSecondWidth(float v) { width2 = v; }
    void SetHeight(float v) { height = v; }
    void SetSecondHeight(float v) { height2 = v; }
    void SetTextureA(const std::string& v) { textureA = v; }
    void SetTextureB(const std::string& v) { textureB = v; }
    void SetFlagB(uint8_t v) { flagB = v; }
    void SetFlagC(uint8_t v) { flagC = v; }
    void SetIntegerValue(int v) { integerValue = v; }
    void SetVectorValue(const gfx::Vector3& v) { vectorValue = v; }
    void SetQuota(int v) { quota = v; }
    void SetFloatValue1(float v) { floatValue1 = v; }
    void SetFloatValue2(float v) { floatValue2 = v; }
    void SetDuration(float v) { duration = v; }

    std::string name;
    float width = 0.0f, width2 = 0.0f, height = 0.0f, height2 = 0.0f;
    std::string textureA, textureB;
    uint8_t flagB = 0, flagC = 0;
    int integerValue = 0;
    gfx::Vector3 vectorValue;
    int quota = 0;
    float floatValue1 = 0.0f, floatValue2 = 0.0f;
    float duration = 0.0f;  // the definition's total key duration

private:
    int m_emitterCount = 0;
    int m_affectorCount = 0;
};

// A running particle system made from a description at one start point. It keeps its clock; its
// particles come with the emitters and affectors of the description, which has none yet.
class CParticleSystem {
public:
    CParticleSystem(const CParticleSystemTemplate& description, Nuvor3D* root, const gfx::Vector3& start,
                    void* owner, int attachmentMode);
    virtual ~CParticleSystem() = default;

    void SetTemplateKey(int templateNumber, int definitionIndex) {
        m_templateNumber = templateNumber;
        m_definitionIndex = definitionIndex;
    }
    void LoadTextures() { m_texturesLoaded = true; }
    void ReleaseTextures() { m_texturesLoaded = false; }
    void Advance(float dt) { m_age += dt; }
    void Render(int) {}

    const CParticleSystemTemplate& Description() const { return m_description; }
    const gfx::Vector3& StartPosition() const { return m_start; }
    Nuvor3D* GetRoot() const { return m_root; }
    void* GetOwner() const { return m_owner; }
    int GetAttachmentMode() const { return m_attachmentMode; }
    float GetAge() const { return m_age; }
    int GetTemplateNumber() const { return m_templateNumber; }
    int GetDefinitionIndex() const { return m_definitionIndex; }
    bool TexturesLoaded() const { return m_texturesLoaded; }

private:
    const CParticleSystemTemplate& m_description;
    Nuvor3D* m_root;
    gfx::Vector3 m_start;
    void* m_owner;
    int m_attachmentMode;
    int m_templateNumber = 0, m_definitionIndex = 0;
    bool m_texturesLoaded = false;
    float m_age = 0.0f;
};
