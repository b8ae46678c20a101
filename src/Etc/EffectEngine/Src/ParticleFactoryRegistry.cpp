/*
 * Turns type names into new emitter and affector objects. Each template below wraps one concrete
 * class in a factory that holds its name; the registry keeps factories in two maps keyed by that
 * name, and creation is a lookup followed by the factory's own call to new. Defaults have to be
 * registered before the first lookup, because an empty map yields null for any name.
 */
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"

#include "Etc/EffectEngine/Src/ParticleAffector.h"
#include "Etc/EffectEngine/Src/ParticleEmitter.h"

namespace {

template <typename T>
class EmitterFactory : public ParticleEmitterFactoryBase {
public:
    // The pointer is kept without copying the text, so the name must outlive the factory; the
    // string literals passed below do.
    explicit EmitterFactory(const char* name) : m_name(name) {}
    std::string GetName() const override { return m_name; }
    CParticleEmitter* Create() const override { return new T(); }

private:
    const char* m_name;
};

template <typename T>
class AffectorFactory : public ParticleAffectorFactoryBase {
public:
    explicit AffectorFactory(const char* name) : m_name(name) {}
    std::string GetName() const override { return m_name; }
    CParticleAffector* Create() const override { return new T(); }

private:
    const char* m_name;
};

}  // namespace

void CParticleFactoryRegistry::AddEmitterFactory(ParticleEmitterFactoryBase* factory) {
    // The map entry deletes its factory through unique_ptr, so the argument must come from new. A
    // null factory is ignored.
    if (factory) m_emitters[factory->GetName()].reset(factory);
}

void CParticleFactoryRegistry::AddAffectorFactory(ParticleAffectorFactoryBase* factory) {
    if (factory) m_affectors[factory->GetName()].reset(factory);
}

// Running this twice swaps each factory for an equal one, so the counts stay at ten and five.
void CParticleFactoryRegistry::RegisterDefaults() {
    AddEmitterFactory(new EmitterFactory<CPointEmitter>("Point"));
    AddEmitterFactory(new EmitterFactory<CBoxEmitter>("Box"));
    AddEmitterFactory(new EmitterFactory<CRotationEmitter>("Rotation"));
    AddEmitterFactory(new EmitterFactory<CConcentrationEmitter>("Concentration"));
    AddEmitterFactory(new EmitterFactory<CSerialShotEmitter>("SerialShot"));
    AddEmitterFactory(new EmitterFactory<CFortopEmitter>("Fortop"));
    AddEmitterFactory(new EmitterFactory<CSphereEmitter>("Sphere"));
    AddEmitterFactory(new EmitterFactory<CSoulEmitter>("Soul"));
    AddEmitterFactory(new EmitterFactory<CSplinterEmitter>("Splinter"));
    // CParticleSystem::Place compares an emitter's own type name with this same text before
    // casting, and that name comes from the emitter's constructor, not from this key.
    AddEmitterFactory(new EmitterFactory<BoneTraceLineEmitter>("BoneTraceLineEmitter"));
    AddAffectorFactory(new AffectorFactory<LinearForceAffector>("LinearForce"));
    AddAffectorFactory(new AffectorFactory<ColourFaderAffector>("ColourFader"));
    AddAffectorFactory(new AffectorFactory<CCircleAffector>("Circle"));
    AddAffectorFactory(new AffectorFactory<RandForceAffector>("RandForce"));
    AddAffectorFactory(new AffectorFactory<CCheckCollisionToTerrianAffector>("CheckCollisionToTerrian"));
}

CParticleEmitter* CParticleFactoryRegistry::CreateEmitter(const std::string& typeName) const {
    auto it = m_emitters.find(typeName);
    // Using find keeps a miss from adding an empty entry, which operator[] would do.
    return it == m_emitters.end() ? nullptr : it->second->Create();
}

CParticleAffector* CParticleFactoryRegistry::CreateAffector(const std::string& typeName) const {
    auto it = m_affectors.find(typeName);
    return it == m_affectors.end() ? nullptr : it->second->Create();
}
