#pragma once
// The registry of particle emitter and affector factories by type name (exact, case-sensitive).
// Start-up makes it and registers the built-in kinds; particle system descriptions ask it for
// emitters and affectors when the effect file names them.
#include "app/base/Singleton.h"

#include <map>
#include <memory>
#include <string>

class Nuvor3D;
class CParticleEmitter;
class CParticleAffector;

class ParticleEmitterFactoryBase {
public:
    virtual ~ParticleEmitterFactoryBase() = default;
    virtual std::string GetName() const = 0;
    virtual CParticleEmitter* Create() const = 0;
};

class ParticleAffectorFactoryBase {
public:
    virtual ~ParticleAffectorFactoryBase() = default;
    virtual std::string GetName() const = 0;
    virtual CParticleAffector* Create() const = 0;
};

class CParticleFactoryRegistry : public Singleton<CParticleFactoryRegistry> {
public:
    explicit CParticleFactoryRegistry(Nuvor3D* root) : m_root(root) {}
    virtual ~CParticleFactoryRegistry() = default;

    // Files a factory (now owned) under its name, replacing one filed before.
    void AddEmitterFactory(ParticleEmitterFactoryBase* factory);
    void AddAffectorFactory(ParticleAffectorFactoryBase* factory);
    // The ten emitter and five affector kinds of the engine.
    void RegisterDefaults();
    // A new object of the named kind (the caller owns it), or none for an unknown name.
    CParticleEmitter* CreateEmitter(const std::string& typeName) const;
    CParticleAffector* CreateAffector(const std::string& typeName) const;

    size_t GetEmitterTypeCount() const { return m_emitters.size(); }
    size_t GetAffectorTypeCount() const { return m_affectors.size(); }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    std::map<std::string, std::unique_ptr<ParticleEmitterFactoryBase>> m_emitters;
    std::map<std::string, std::unique_ptr<ParticleAffectorFactoryBase>> m_affectors;
    Nuvor3D* m_root;
};
