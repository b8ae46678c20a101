/*
 * Plays a positioned sound when the element's start check passes, then hands every later update to
 * the key walk. The path, number and volume are recorded before the sound system is looked up, so
 * they are set even without one.
 */
#include "Etc/EffectEngine/Src/SoundElement.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "effectengine/SoundEntities.h"

namespace {
unsigned g_soundCounter = 0;
}

CSoundElement::CSoundElement(CSoundElementDef* definition, CEffectInstance* instance)
    : CEffectElement(definition, instance) {}

bool CSoundElement::Update(float dt, float) {
    if (CheckStart(1.0f)) {
        const std::string& sound = static_cast<CSoundElementDef*>(m_definition)->soundName;
        m_path = "spell\\" + sound;
        gfx::Matrix4 matrix;
        gfx::Vector3 anchor;
        ComputeAnchor(matrix, anchor, false);
        // The counter is shared by all sound elements and wraps: 5999 is followed by 0.
        g_soundCounter = (g_soundCounter + 1) % kNumberCycle;
        m_soundKind = kSoundKind;
        m_soundNumber = int(g_soundCounter);
        // A name shorter than six characters simply fails the comparison and gets 0.7.
        m_volume = sound.compare(0, 6, "h_vol_") == 0 ? 1.0f : 0.7f;
        if (NuvorSoundSystem* system = GetEffectEngineSound()) {
            std::string path = m_path;
            const int handle = system->PlaySound3D(path, anchor, false, 3.0f, 50.0f, m_volume, 0);
            NoteDebugSound(m_path, anchor, handle, 3.0f, 50.0f, m_volume);
        }
    }
    if (m_started) return UpdateKeys(dt);
    return true;
}
