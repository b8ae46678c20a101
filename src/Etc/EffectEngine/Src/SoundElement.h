#pragma once
// The sound element of a sound definition: at its start it plays "spell\" + the sound name once at
// the anchor (names starting "h_vol_" at full volume, others at 0.7), then walks its keys. The sound
// is not stopped when the element ends.
#include "Etc/EffectEngine/Src/EffectElement.h"

#include <string>

class CSoundElement : public CEffectElement {
public:
    static constexpr int kSoundKind = 8080;
    static constexpr unsigned kNumberCycle = 6000;

    CSoundElement(CSoundElementDef* definition, CEffectInstance* instance);
    bool Update(float dt, float timeScale) override;

    int GetSoundKind() const { return m_soundKind; }
    int GetSoundNumber() const { return m_soundNumber; }
    float GetVolume() const { return m_volume; }
    const std::string& GetSoundPath() const { return m_path; }

private:
    int m_soundKind = 0;
    int m_soundNumber = 0;
    float m_volume = 0.0f;
    std::string m_path;
};

// The inert element of an inert definition: made and dropped, it does nothing.
class CInertElement : public CEffectElement {
public:
    using CEffectElement::CEffectElement;
    bool Update(float, float) override { return true; }
};
