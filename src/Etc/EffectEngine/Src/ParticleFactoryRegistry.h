#pragma once
// The registry of particle emitter and affector types by name. Start-up registers the built-in
// types; the particle system descriptions will ask it for emitters and affectors by type name once
// the effect file's emitter and affector records are built.
#include "app/base/Singleton.h"

#include <set>
#include <string>

class Nuvor3D;

class CParticleFactoryRegistry : public Singleton<CParticleFactoryRegistry> {
public:
    explicit CParticleFactoryRegistry(Nuvor3D* root) : m_root(root) {}
    virtual ~CParticleFactoryRegistry() = default;

    // The built-in emitter and affector types, in their order.
    void RegisterDefaultFactories();
    bool RegisterEmitterType(const std::string& name) { return m_emitters.insert(name).second; }
    bool RegisterAffectorType(const std::string& name) { return m_affectors.insert(name).second; }
    bool HasEmitterType(const std::string& name) const { return m_emitters.count(name) != 0; }
    bool HasAffectorType(const std::string& name) const { return m_affectors.count(name) != 0; }
    size_t GetEmitterTypeCount() const { return m_emitters.size(); }
    size_t GetAffectorTypeCount() const { return m_affectors.size(); }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    std::set<std::string> m_emitters, m_affectors;
    Nuvor3D* m_root;
};
