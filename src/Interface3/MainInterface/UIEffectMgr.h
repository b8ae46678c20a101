#pragma once
// The short success and failure effects of item operations: each lives from AddEffect until its
// elapsed time passes its duration. Created with the window manager; stepped with the windows.
#include "app/base/Singleton.h"

#include <vector>

class CUIEffectMgr : public Singleton<CUIEffectMgr> {
public:
    enum Kind : int { kSuccess = 0, kFailure = 1 };
    struct Effect {
        int kind = kSuccess;
        float elapsed = 0.0f;
        float duration = 0.5f;
    };

    CUIEffectMgr() = default;
    virtual ~CUIEffectMgr() = default;

    Effect& AddEffect(int kind) {
        m_effects.push_back(Effect{kind, 0.0f, 0.5f});
        return m_effects.back();
    }
    // Every listed effect takes this duration.
    void SetEffectTime(float seconds) {
        for (Effect& e : m_effects) e.duration = seconds;
    }
    void Update(float seconds) {
        std::vector<Effect> live;
        for (Effect e : m_effects) {
            e.elapsed += seconds;
            if (e.elapsed <= e.duration) live.push_back(e);
        }
        m_effects.swap(live);
    }
    const std::vector<Effect>& Effects() const { return m_effects; }

private:
    std::vector<Effect> m_effects;
};
