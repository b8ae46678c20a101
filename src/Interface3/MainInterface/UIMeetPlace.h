#pragma once
// Window 313: opened from the mini-map button bar, it counts 20 seconds in a child dialog and then
// moves the player to a random point of the meeting place (0x8002, kind 15). Cancel or the player's
// death closes it without moving. While it is open the window manager treats it as modal and the
// quick-slot number keys do nothing.
#include "Interface3/MainInterface/UICountdownDlgWindow.h"

#include <cstdint>

class CUIMeetPlace : public CUICountdownDlgWindow {
public:
    static constexpr int kWindowId = 313;
    static constexpr float kCountdownSeconds = 20.0f;
    static constexpr uint8_t kMoveKind = 15;
    static constexpr const char* kMeetingGroup = "RANDOM_PORTAL_MEET_SPACE_01";
    static constexpr uint32_t kDeadState = 0x80001;

    explicit CUIMeetPlace(CUIMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void RebuildLines() override;

    // The move to the meeting place: the world round a random point of the group loaded, the player
    // put on its ground there and the server told (0x8002).
    void MoveToMeetingPlace();
    // The seconds the dialog shows: the countdown less the elapsed time, not below 0.
    float SecondsLeft() const;
    bool IsArmed() const { return m_armed; }
    // The mini-map bar's wait between two uses counts from the last move; a window that never moved
    // the player does not hold the bar back.
    bool HasMoved() const { return m_moved; }
    uint32_t GetLastUseMs() const { return m_lastUseMs; }

private:
    bool m_armed = true;
    bool m_moved = false;
    uint32_t m_lastUseMs = 0;
};
