#pragma once
// Particle emitters: the shared speed, life, colour and direction rules, the placement a particle
// system sets each step, and the ten kinds that place new particles. Every random draw is the
// runtime's 15-bit generator.
#include "Etc/EffectEngine/Src/Particle.h"
#include "Etc/EffectEngine/Src/PathFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// rand() / 32767 after reseeding with the seed when it is above 0.
float EffectRandom01(float seed);
// rand() x 2 / 32767 - 1 after the same reseeding.
float EffectRandomSigned(float seed);

class CParticleEmitter {
public:
    using Colour = std::array<int, 4>;
    explicit CParticleEmitter(const char* typeName);
    virtual ~CParticleEmitter() = default;

    virtual void MakeDirection(gfx::Vector3& out);
    virtual void MakeSpeed(gfx::Vector3& v);
    virtual float MakeLifeTime();
    virtual void MakeColour(Colour& out);
    virtual float GetAngularRate() const { return 3.141592f / (2.0f * m_maxLife); }
    virtual float GetUnitRate() const { return 1.0f; }
    virtual void OnStepStart() {}
    virtual void SetPosition(const gfx::Vector3& p) { m_position = p; }
    virtual gfx::Vector3 GetPosition() const { return m_position; }
    virtual void SetDirection(const gfx::Vector3& d);
    virtual gfx::Vector3 GetDirection() const { return m_direction; }
    virtual void SetAngle(float degrees) { m_angle = degrees * 0.017453289f; }
    virtual float GetAngle() const { return m_angle * 57.29579f; }
    virtual void SetSpeed(float minimum, float maximum) { m_minSpeed = minimum; m_maxSpeed = maximum; }
    virtual void SetSpeed(float value) { SetSpeed(value, value); }
    virtual void SetMinSpeed(float v) { m_minSpeed = v; }
    virtual void SetMaxSpeed(float v) { m_maxSpeed = v; }
    virtual float GetSpeed() const { return m_minSpeed; }
    virtual float GetMinSpeed() const { return m_minSpeed; }
    virtual float GetMaxSpeed() const { return m_maxSpeed; }
    virtual void SetEmissionRate(float v) { m_rate = v; }
    virtual float GetEmissionRate() const { return m_rate; }
    virtual void SetLifeTime(float minimum, float maximum) { m_minLife = minimum; m_maxLife = maximum; }
    virtual void SetLifeTime(float value) { SetLifeTime(value, value); }
    virtual void SetMinLifeTime(float v) { m_minLife = v; }
    virtual void SetMaxLifeTime(float v) { m_maxLife = v; }
    virtual float GetLifeTime() const { return m_minLife; }
    virtual float GetMinLifeTime() const { return m_minLife; }
    virtual float GetMaxLifeTime() const { return m_maxLife; }
    virtual void SetColour(const Colour& start, const Colour& end) { m_colourStart = start; m_colourEnd = end; }
    virtual void SetColour(const Colour& value) { SetColour(value, value); }
    virtual void SetColourRangeStart(const Colour& c) { m_colourStart = c; }
    virtual void SetColourRangeEnd(const Colour& c) { m_colourEnd = c; }
    virtual Colour GetColour() const { return m_colourStart; }
    virtual Colour GetColourRangeStart() const { return m_colourStart; }
    virtual Colour GetColourRangeEnd() const { return m_colourEnd; }
    virtual uint8_t GetFlagA() const { return m_flagA; }
    virtual void SetFlagA(uint8_t v) { m_flagA = v; }
    virtual uint8_t GetFlagB() const { return m_flagB; }
    virtual void SetFlagB(uint8_t v) { m_flagB = v; }
    virtual void InitParticle(CParticle& particle, float dt) = 0;
    // Particles for a step of dt at the rate moving toward the second rate; the fraction carries over.
    virtual uint16_t EmissionCountFor(float dt);

    // Reads the motion path under the effect bitmap folder of the root and builds its spline or
    // polyline; nothing without a path file name.
    void LoadPath(const std::string& rootPath);
    // The path point at a path time: the spline's, else the polyline's; false without either.
    bool PathPointAt(float t, gfx::Vector3& out) const;
    // The first path time, for paths whose period is 0.
    float PathStart() const;

    const std::string& GetTypeName() const { return m_typeName; }
    const CPathFile& GetPathFile() const { return m_pathFile; }
    const CCubicSplineCurve* GetSplinePath() const { return m_spline.get(); }
    const CPolylinePath* GetPolylinePath() const { return m_polyline.get(); }

    // Values stored from the effect file.
    std::string textureName;
    std::array<int, 2> textureHandle{-1, -1};
    std::string attachBone;
    gfx::Vector3 offset;
    std::string targetBone;
    gfx::Vector3 fixedDirection;
    std::string pathFileName;
    float pathTimeOffset = 0.0f;
    uint32_t reserved[5] = {};  // stored, never read
    float dyingFraction = 0.0f;
    int emitterIndex = 0;
    int burstLimit = 0, burstSize = 0;
    float secondRate = 0.0f;
    uint8_t endAtLife = 0;
    int variantCount = 0;
    int normalBlend = 0, dyingBlend = 0;
    int frameColumns = 1, frameRows = 1, firstFrame = 0, lastFrame = 0;
    float frameTime = 1.0f;

protected:
    // Flags, colour, direction and speed, life, index, variant, animator and state of a new particle.
    void InitTail(CParticle& p, bool withFlags = true, bool withLife = true);
    void FinishParticle(CParticle& p);  // index, variant, animator, state

    gfx::Vector3 m_position;
    float m_rate = 10.0f;
    std::string m_typeName;
    gfx::Vector3 m_direction, m_up;
    float m_angle = 0.0f;
    float m_minSpeed = 1.0f, m_maxSpeed = 1.0f;
    float m_minLife = 5.0f, m_maxLife = 5.0f;
    uint8_t m_flagA = 0, m_flagB = 0;
    Colour m_colourStart{255, 255, 255, 255}, m_colourEnd{255, 255, 255, 255};
    CPathFile m_pathFile;
    std::unique_ptr<CCubicSplineCurve> m_spline;
    std::unique_ptr<CPolylinePath> m_polyline;
    float m_countRemainder = 0.0f;  // each emitter keeps its own
};

class CPointEmitter : public CParticleEmitter {
public:
    CPointEmitter();
    void InitParticle(CParticle& p, float dt) override;
};

class CBoxEmitter : public CParticleEmitter {
public:
    CBoxEmitter();
    void SetDirection(const gfx::Vector3& d) override;
    void SetWidth(float v) { m_width = v; UpdateAxes(); }
    void SetHeight(float v) { m_height = v; UpdateAxes(); }
    void SetDepth(float v) { m_depth = v; UpdateAxes(); }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetDepth() const { return m_depth; }
    void InitParticle(CParticle& p, float dt) override;

private:
    void UpdateAxes();
    float m_width = 0.0f, m_height = 0.0f, m_depth = 0.0f;
    gfx::Vector3 m_axes[3];
};

class CRotationEmitter : public CParticleEmitter {
public:
    CRotationEmitter();
    void InitParticle(CParticle& p, float dt) override;
    int lastAngle = 0;
    float radius = 3.0f;
};

class CConcentrationEmitter : public CParticleEmitter {
public:
    CConcentrationEmitter();
    void InitParticle(CParticle& p, float dt) override;
    float radius = 300.0f;
    std::string mode = "in";
};

class CFortopEmitter : public CParticleEmitter {
public:
    CFortopEmitter();
    void InitParticle(CParticle& p, float dt) override;
    int value = 0;
    float radius = 3.0f;
    float further[2] = {0.0f, 0.0f};
};

class CSphereEmitter : public CParticleEmitter {
public:
    CSphereEmitter();
    void InitParticle(CParticle& p, float dt) override;
    float radius = 3.0f;
};

class CSerialShotEmitter : public CParticleEmitter {
public:
    CSerialShotEmitter();
    void OnStepStart() override { shotCounter = 1.0f; }
    void InitParticle(CParticle& p, float dt) override;
    float shotCounter = 1.0f;
};

class CSoulEmitter : public CParticleEmitter {
public:
    CSoulEmitter();
    void InitParticle(CParticle& p, float dt) override;
    float values[3] = {0.0f, 0.0f, 0.0f};
    float value = 0.0f;
    gfx::Vector3 axis{0.0f, 1.0f, 0.0f};
};

class CSplinterEmitter : public CParticleEmitter {
public:
    CSplinterEmitter();
    void MakeDirection(gfx::Vector3& out) override;
    void InitParticle(CParticle& p, float dt) override;
};

class BoneTraceLineEmitter : public CParticleEmitter {
public:
    BoneTraceLineEmitter();
    void SetSegment(const gfx::Vector3& start, const gfx::Vector3& target);
    void InitParticle(CParticle& p, float dt) override;
    float startFraction = 0.0f, endFraction = 0.0f;
    gfx::Vector3 segmentStart, segmentEnd;
};
