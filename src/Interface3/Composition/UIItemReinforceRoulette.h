#pragma once
// The reel a premium-material reinforcement shows ("UIEffect_5.ui", 6 image controls): pictures of
// no gain, +1, +2 and +3 scroll through a frame, slow down and stop on the gain the server decided;
// a second later the owning manager applies the answer. Speeds are per frame, the slowing per second.
#include "Interface/UIBase.h"

#include <cstdint>

class CReinforceWinManagerBase;

class CUIItemReinforceRoulette : public CUIBase {
public:
    static constexpr size_t kControls = 6;
    static constexpr float kStartSpeed = 30.0f, kSlowSpeed = 5.0f, kSeekSpeed = 3.0f;
    static constexpr float kSlowdown = 10.0f, kReverse = 1.5f, kStopDelay = 1.0f;
    enum Phase : int16_t { kSpinning = 0, kSlowing = 1, kStopped = 2 };

    CUIItemReinforceRoulette(CReinforceWinManagerBase* owner, int ownerKind);
    void Activate() override;
    void Deactivate() override;
    void SetTarget(int levelGain);
    void Update(float seconds) override;
    void Show() override;
    // The outgoing and incoming pictures of the current reel state, drawn at the offset.
    void DrawReel();

    int GetOwnerKind() const { return m_ownerKind; }
    float GetOffset() const { return m_offset; }
    float GetSpeed() const { return m_speed; }
    int GetPhase() const { return m_phase; }
    int GetShownPicture() const { return m_shown; }
    int GetTargetPicture() const { return m_target; }
    int GetReelState() const { return m_reelState; }

private:
    void Reset();

    int m_ownerKind;
    CReinforceWinManagerBase* m_owner;
    float m_offset = 0.0f;
    float m_speed = kStartSpeed;
    float m_stopDelay = kStopDelay;
    float m_stopTimer = 0.0f;
    uint16_t m_reelState = 0;
    int16_t m_phase = kSpinning;
    int16_t m_shown = 0;
    int16_t m_target = 0;
};
