#pragma once
// The tutorial of a new character on the tutorial map: owns the tutorial script, steps it every
// eighth frame, and keeps the pause flag and the mini map's navigation arrow. Owned by the game
// frame, which makes it when the character logs in on the tutorial map; one at most.
#include "Network/NuvorID.h"

#include <memory>
#include <string>

class CTutorialScript;

class CTutorialMgr {
public:
    explicit CTutorialMgr(const std::string& dataRoot);
    virtual ~CTutorialMgr();
    CTutorialMgr(const CTutorialMgr&) = delete;
    CTutorialMgr& operator=(const CTutorialMgr&) = delete;

    // Once per manager.
    void Begin();
    // Every frame with the frame time in seconds: the script steps on every eighth call.
    void Update(float dt);

    // The script's navigation target, (0, 0, 0) without a script, (-1, -1, -1) for none.
    Vector3 GetNavigationTarget() const;
    // The mini map's arrow towards the navigation target, and the player's guide effect with it.
    void SetNavigation(bool on);
    bool IsNavigationOn() const { return m_navigation; }
    void SetPaused(bool on) { m_paused = on; }
    bool IsPaused() const { return m_paused; }
    bool HasBegun() const { return m_begun; }
    CTutorialScript* GetScript() const { return m_script.get(); }

private:
    bool m_navigation = false;
    bool m_paused = false;
    bool m_begun = false;
    int m_frame = 0;
    std::unique_ptr<CTutorialScript> m_script;
};

// The current manager, for the windows that ask it; null outside the tutorial.
extern CTutorialMgr* g_pTutorialMgr;
