/*
 * Stores an effect's element definitions and turns them into running instances. The Add methods
 * fill the lists and take ownership; Prepare then runs once over them, and CreateInstance builds
 * elements that are handed pointers to those same definitions, so the template has to stay alive
 * while its instances use them. The start times of an instance come from the shared effect timer.
 * An element that cannot be allocated, or a polygon of unknown kind, is left out and the rest of
 * the instance is still built.
 */
#include "Etc/EffectEngine/Src/EffectTemplate.h"

#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SoundElement.h"

#include <new>

namespace {
template <typename T>
int Append(std::vector<std::unique_ptr<T>>& list, T* def) {
    list.emplace_back(def);
    return int(list.size()) - 1;
}
}  // namespace

int CEffectTemplate::AddParticleDef(CParticleElementDef* def) { return Append(particleDefs, def); }
int CEffectTemplate::AddSoundDef(CSoundElementDef* def) { return Append(soundDefs, def); }
int CEffectTemplate::AddPolygonDef(CPolygonElementDef* def) { return Append(polygonDefs, def); }
int CEffectTemplate::AddInertDef(CInertElementDef* def) { return Append(inertDefs, def); }
int CEffectTemplate::AddSimpleParticleDef(CSimpleParticleElementDef* def) { return Append(simpleParticleDefs, def); }

void CEffectTemplate::Prepare() {
    // One counter runs across four lists, so a running index is unique in the template: with two
    // polygons and one particle, the polygons get 0 and 1, the particle 2 and the first sound 3.
    // Inert definitions get no number and no key preparation.
    int index = 0;
    auto number = [&](CEffectElementDef& def) {
        def.runningIndex = index++;
        def.PrepareKeys();
    };
    for (auto& d : polygonDefs) number(*d);
    for (auto& d : particleDefs) {
        number(*d);
        d->description.SetDuration(d->totalDuration);
    }
    for (auto& d : soundDefs) number(*d);
    for (auto& d : simpleParticleDefs) number(*d);
}

CSimpleParticleElementDef* CEffectTemplate::GetSimpleParticleDef(int index) const {
    // Cut to 16 bits, -1 becomes 65535 and fails the bound check for a list of ordinary size,
    // giving null.
    const uint16_t i = uint16_t(index);
    return i < simpleParticleDefs.size() ? simpleParticleDefs[i].get() : nullptr;
}

namespace {
// The shape for a polygon definition's kind name, matched exactly; null for any other name.
CPolygonShape* MakeShape(CPolygonElementDef* def, CEffectInstance* instance) {
    const std::string& kind = def->kindName;
    if (kind == "SEP_Cylinder") return new (std::nothrow) CCylinderShape(def, instance);
    if (kind == "SEP_Quad") return new (std::nothrow) CQuadShape(def, instance);
    if (kind == "SEP_Ellipse") return new (std::nothrow) CEllipseShape(def, instance);
    if (kind == "SEP_Model") return new (std::nothrow) CModelElement(def, instance);
    if (kind == "SEP_Bolt") return new (std::nothrow) CBoltShape(def, instance);
    return nullptr;
}
}  // namespace

CEffectInstance* CEffectTemplate::CreateInstance() {
    auto* instance = new (std::nothrow) CEffectInstance();
    if (!instance) return nullptr;
    const float now = float(EffectTimeNow());
    instance->creationTime = instance->currentTime = instance->lastTime = now;
    instance->fixedPoint = {};
    instance->effectTemplate = this;
    // An upper bound, since MakeShape answers null for an unknown kind name.
    instance->shapes.reserve(polygonDefs.size());
    for (auto& d : polygonDefs)
        if (CPolygonShape* shape = MakeShape(d.get(), instance)) instance->shapes.emplace_back(shape);
    for (auto& d : particleDefs)
        if (auto* e = new (std::nothrow) CParticleSystemElement(d.get(), instance)) instance->particleElements.emplace_back(e);
    for (auto& d : soundDefs)
        if (auto* e = new (std::nothrow) CSoundElement(d.get(), instance)) instance->soundElements.emplace_back(e);
    // Inert definitions make an element that does nothing and is not kept.
    for (auto& d : inertDefs) CInertElement(d.get(), instance).Update(0.0f, 1.0f);
    for (auto& d : simpleParticleDefs) {
        auto* e = new (std::nothrow) CSimpleParticleElement(d.get(), instance);
        if (!e) continue;
        // templateNumber keys the textures, so it has to be set before instances are made.
        e->AttachEmitter(&d->params, templateNumber);
        instance->simpleElements.emplace_back(e);
    }
    return instance;
}
