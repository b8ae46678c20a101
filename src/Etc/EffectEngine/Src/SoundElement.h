#pragma once
// The sound element of a sound definition. It walks its keys like every element; playing its sound
// through the engine's sound system comes with the sound element's own work.
#include "Etc/EffectEngine/Src/EffectElement.h"

class CSoundElement : public CEffectElement {
public:
    CSoundElement(CSoundElementDef* definition, CEffectInstance* instance);
    bool Update(float dt, float timeScale) override;
};
