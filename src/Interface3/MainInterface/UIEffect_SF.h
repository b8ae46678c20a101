#pragma once
// Window 239, laid out by "UIEffect_2.ui": the progress reel an item window plays while it applies
// an operation. Opened it spins; Start gives the result and the reel slows down to it; IsFinished
// tells the item window when to apply the result.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIEffect_SF : public CUIBase {
public:
    static constexpr int kWindowId = 239;
    enum State : int16_t { kSpinning = 0, kRunningOut = 1, kFinished = 2 };
    static constexpr float kStartSpeed = 30.0f;  // pixels per frame
    static constexpr float kSlowdown = 10.0f;    // per second, down to kStopSpeed
    static constexpr float kStopSpeed = 5.0f;

    explicit CUIEffect_SF(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) { LoadLayout("UIEffect_2.ui"); }
    CUIMgr* GetManager() const { return m_manager; }

    void Start(bool success) {
        m_success = success;
        m_state = kRunningOut;
    }
    bool IsFinished() const { return m_state == kFinished; }
    bool IsSuccess() const { return m_success; }
    float GetSpeed() const { return m_speed; }

    void Activate() override {
        CUIBase::Activate();
        Reset();
    }
    void Deactivate() override {
        CUIBase::Deactivate();
        Reset();
    }
    void Update(float seconds) override {
        if (m_state != kRunningOut) return;
        if (m_speed > kStopSpeed) m_speed -= kSlowdown * seconds;
        else m_state = kFinished;
    }

private:
    void Reset() {
        m_state = kSpinning;
        m_speed = kStartSpeed;
        m_success = false;
    }

    CUIMgr* m_manager;
    int16_t m_state = kSpinning;
    float m_speed = kStartSpeed;
    bool m_success = false;
};
