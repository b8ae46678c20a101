#pragma once
// The game's side of the effect extern module. Its answers about entities (positions, angles,
// actors, body points) come with the entity core; until then it keeps the interface's neutral answers.
#include "Etc/EffectEngine/Src/EffectExternModule.h"

class KavelEffectExternModule : public EffectExternModule {
public:
    KavelEffectExternModule() = default;
    ~KavelEffectExternModule() override = default;
};
