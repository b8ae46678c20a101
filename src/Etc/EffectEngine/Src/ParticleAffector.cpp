/*
 * Changes the velocity or colour of a system's particles once per step and publishes the settings
 * behind it as text parameters. The force, wind and colour constructors name their dictionary, and
 * the first object of a class fills it with static commands that later objects share. The
 * AffectParticles methods here work out what is common to the step first and then go through the
 * particles with ForEachParticle. Since the circling kind overwrites velocity, and so does the
 * averaging linear force, the order of affectors in a system matters.
 */
#include "Etc/EffectEngine/Src/ParticleAffector.h"

#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The force and wind kinds share one command class per value: the vector and its application.
template <typename Affector, gfx::Vector3 Affector::*Vector>
class VectorCommand : public CParamCommand {
public:
    // The cast is unchecked, so the command belongs solely in the dictionary of its own Affector
    // class.
    std::string DoGet(const CParamObject* t) const override {
        return VectorToText(static_cast<const Affector*>(t)->*Vector);
    }
    void DoSet(CParamObject* t, const std::string& v) const override { static_cast<Affector*>(t)->*Vector = TextToVector(v); }
};

template <typename Affector, int Affector::*Field>
class ApplicationCommand : public CParamCommand {
public:
    std::string DoGet(const CParamObject* t) const override {
        switch (static_cast<const Affector*>(t)->*Field) {
        case 0: return "average";
        case 1: return "add";
        case 2: return "multiply";
        default: return {};
        }
    }
    void DoSet(CParamObject* t, const std::string& v) const override {
        // An unknown word leaves the field as it was, so the empty text DoGet gives for an
        // out-of-range value changes nothing when copied.
        int& field = static_cast<Affector*>(t)->*Field;
        if (v == "average") field = 0;
        else if (v == "add") field = 1;
        else if (v == "multiply") field = 2;
    }
};

class RateCommand : public CParamCommand {
public:
    explicit RateCommand(size_t channel) : m_channel(channel) {}
    std::string DoGet(const CParamObject* t) const override {
        return RealToText(float(static_cast<const ColourFaderAffector*>(t)->rates[m_channel]));
    }
    void DoSet(CParamObject* t, const std::string& v) const override {
        static_cast<ColourFaderAffector*>(t)->rates[m_channel] = TextToInt(v);
    }

private:
    size_t m_channel;
};

const char kForceText[] = "The vector representing the force to apply.";
const char kApplicationText[] = "How to apply the force vector to partices.";

template <typename Each>
void ForEachParticle(CParticleSystem& system, Each each) {
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        if (CParticle* p = system.GetParticle(i)) each(*p);
}

}  // namespace

LinearForceAffector::LinearForceAffector() : CParticleAffector("LinearForce") {
    // Static because the dictionary keeps the addresses long after this constructor returns.
    static const VectorCommand<LinearForceAffector, &LinearForceAffector::force> vectorCommand;
    static const ApplicationCommand<LinearForceAffector, &LinearForceAffector::application> applicationCommand;
    if (CreateParamDictionary("LinearForceAffector")) {
        CParamDictionary* d = GetParamDictionary();
        d->AddParameter({"force_vector", kForceText, 9}, &vectorCommand);
        d->AddParameter({"force_application", kApplicationText, 3}, &applicationCommand);
    }
}

void LinearForceAffector::AffectParticles(CParticleSystem& system, float dt) {
    const gfx::Vector3 s = (application == kAdd || application == kMultiply) ? force * dt : gfx::Vector3();
    ForEachParticle(system, [&](CParticle& p) {
        switch (application) {
        case kAdd: p.velocity += s * dt; break;
        case kMultiply: p.velocity = p.velocity * (dt * (s.Length() + 1.0f)); break;
        // Averaging replaces the velocity: force.y -100 and baseDirection.y 20 with dt 0.1 give
        // -80 * 0.5 * 0.1 = -4, whatever it was before.
        case kAverage: p.velocity = (force + p.baseDirection) * 0.5f * dt; break;
        default: break;
        }
    });
}

RandForceAffector::RandForceAffector() : CParticleAffector("RandForce") {
    static const VectorCommand<RandForceAffector, &RandForceAffector::wind> vectorCommand;
    static const ApplicationCommand<RandForceAffector, &RandForceAffector::application> applicationCommand;
    if (CreateParamDictionary("RandForceAffector")) {
        CParamDictionary* d = GetParamDictionary();
        d->AddParameter({"wind_vector", kForceText, 9}, &vectorCommand);
        d->AddParameter({"wind_application", kApplicationText, 3}, &applicationCommand);
    }
}

void RandForceAffector::AffectParticles(CParticleSystem& system, float dt) {
    // Drawn once per step, so the particles share one deviated wind; averaging draws it too but
    // uses the plain wind vector.
    const float a = plat::Rand01() * 3.141592f;
    const gfx::Vector3 w =
        (application == kAdd || application == kMultiply) ? wind.RandomDeviant(a, gfx::Vector3()) : gfx::Vector3();
    ForEachParticle(system, [&](CParticle& p) {
        switch (application) {
        case kAdd: p.velocity += w * dt; break;
        case kMultiply: p.velocity = p.velocity * (dt * (w.Length() + 1.0f)); break;
        // Unlike the linear force's averaging, this adds to the velocity, so the effect builds up
        // over the steps.
        case kAverage: p.velocity += (wind + p.baseDirection) * 0.5f * dt; break;
        default: break;
        }
    });
}

ColourFaderAffector::ColourFaderAffector() : CParticleAffector("ColourFader") {
    static const RateCommand red(0), green(1), blue(2), alpha(3);
    if (CreateParamDictionary("ColourFaderAffector")) {
        CParamDictionary* d = GetParamDictionary();
        d->AddParameter({"red", "The amount by which to adjust the red component of particles per second.", 1}, &red);
        d->AddParameter({"green", "The amount by which to adjust the green component of particles per second.", 1}, &green);
        d->AddParameter({"blue", "The amount by which to adjust the blue component of particles per second.", 1}, &blue);
        d->AddParameter({"alpha", "The amount by which to adjust the alpha component of particles per second.", 1}, &alpha);
    }
}

void ColourFaderAffector::AffectParticles(CParticleSystem& system, float dt) {
    // Steps are signed, so negative rates darken; channels stay within 0..255.
    int step[4];
    for (size_t c = 0; c < 4; ++c) {
        const float f = float(rates[c]) * dt;
        // NaN is sorted out first because clamp would pass it on to the cast. The cast drops the
        // fraction: a rate of 100 at dt 0.016 gives 1.6, a step of 1.
        step[c] = std::isnan(f) ? 0 : int(std::clamp(f, -255.0f, 255.0f));
    }
    ForEachParticle(system, [&](CParticle& p) {
        // The inner clamp brings a stray channel into range before the step counts: 300 with a
        // step of -10 ends at 245.
        for (size_t c = 0; c < 4; ++c) p.colour[c] = std::clamp(std::clamp(p.colour[c], 0, 255) + step[c], 0, 255);
    });
}

void CCircleAffector::AffectParticles(CParticleSystem& system, float dt) {
    const CParticleSystemTemplate* description = system.GetTemplate();
    ForEachParticle(system, [&](CParticle& p) {
        const CParticleEmitter* e = description ? description->GetEmitter(uint16_t(p.emitterIndex)) : nullptr;
        // Without a description or emitter the circle's centre is the origin.
        const gfx::Vector3 c = e ? e->GetPosition() : gfx::Vector3();
        gfx::Vector3 n = p.position - c;
        n.Normalize();
        // A quarter turn of n in the XZ plane: for n (1, 0, 0) it is (0, 0, 1), so the particle
        // moves along the circle.
        gfx::Vector3 t(-n.z, 0.0f, n.x);
        t.Normalize();
        p.velocity = t * circlingSpeed;
        // A positive radialPull acts against n and draws the particle inward.
        p.velocity += n * (dt * -radialPull);
        p.velocity.y += dt * riseRate;
    });
}
