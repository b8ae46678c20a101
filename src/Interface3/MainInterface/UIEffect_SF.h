#pragma once
// Window 239, laid out by "UIEffect_2.ui": the progress reel an item window plays while it applies
// an operation. Opened it spins; Start gives the result and the reel slows down until the result's
// symbol has rolled in and settled; IsFinished tells the item window when to apply the result.
// Controls: 0 background, 1 cover, 2 failure symbol, 3 success symbol.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIEffect_SF : public CUIBase {
public:
    static constexpr int kWindowId = 239;
    static constexpr int kLayoutControls = 4;
    enum State : int16_t { kSpinning = 0, kRunningOut = 1, kFinished = 2 };
    enum Symbol : int16_t { kNone = 0, kSuccessSymbol = 1, kFailureSymbol = 2 };
    static constexpr float kStartSpeed = 30.0f;  // pixels per frame
    static constexpr float kSlowdown = 10.0f;    // per second, down to kStopSpeed
    static constexpr float kStopSpeed = 5.0f;
    static constexpr float kSeekSpeed = 3.0f;    // until the target symbol arrives
    static constexpr float kSettle = 0.5f;       // per frame, back to rest

    explicit CUIEffect_SF(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Start(bool success);
    bool IsFinished() const { return m_state == kFinished; }
    bool IsSuccess() const { return m_success; }
    float GetSpeed() const { return m_speed; }
    float GetProgress() const { return m_progress; }
    int GetState() const { return m_state; }
    int GetLastArrived() const { return m_lastArrived; }

    void Activate() override;
    void Deactivate() override;
    // Speeds are per frame: the reel advances by its speed once a frame, whatever the frame time.
    void Update(float seconds) override;
    void Show() override;

private:
    void Reset();

    CUIMgr* m_manager;
    float m_progress = 0.0f;
    float m_speed = kStartSpeed;
    bool m_leaving = false;  // false: control 3 leaves and control 2 arrives
    bool m_success = false;
    int16_t m_state = kSpinning;
    int16_t m_lastArrived = kNone;
    int16_t m_target = kNone;
};
