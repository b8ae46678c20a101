#pragma once
// One named effect as read from the effect file: five lists of element definitions. Filled by the
// reader, numbered once by Prepare, never changed afterwards; CreateInstance makes running effects.
#include "Etc/EffectEngine/Src/EffectElementDef.h"

#include <memory>
#include <string>
#include <vector>

class CEffectInstance;

class CEffectTemplate {
public:
    CEffectTemplate() = default;
    virtual ~CEffectTemplate() = default;
    CEffectTemplate(const CEffectTemplate&) = delete;
    CEffectTemplate& operator=(const CEffectTemplate&) = delete;

    // Each appends the definition (now owned) and answers its index in its list.
    int AddParticleDef(CParticleElementDef* def);
    int AddSoundDef(CSoundElementDef* def);
    int AddPolygonDef(CPolygonElementDef* def);
    int AddInertDef(CInertElementDef* def);
    int AddSimpleParticleDef(CSimpleParticleElementDef* def);
    // Numbers polygon, particle, sound and simple-particle definitions 0, 1, ... in that order and
    // prepares their keys.
    void Prepare();

    std::string GetName() const { return name; }
    int GetPlayKind() const { return playKind; }
    int GetSimpleParticleDefCount() const { return int(simpleParticleDefs.size()); }
    CSimpleParticleElementDef* GetSimpleParticleDef(int index) const;
    // A new instance with one element per definition (owned by the caller).
    CEffectInstance* CreateInstance();

    std::string name;
    int playKind = 4;
    int headerValue = 0;
    uint8_t headerByte = 0;
    std::string text;
    std::vector<std::unique_ptr<CParticleElementDef>> particleDefs;
    std::vector<std::unique_ptr<CSoundElementDef>> soundDefs;
    std::vector<std::unique_ptr<CPolygonElementDef>> polygonDefs;
    std::vector<std::unique_ptr<CInertElementDef>> inertDefs;
    std::vector<std::unique_ptr<CSimpleParticleElementDef>> simpleParticleDefs;
    int templateNumber = 1;  // set by the registry; keys the definitions' textures
};
