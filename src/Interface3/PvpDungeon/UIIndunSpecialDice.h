#pragma once
// Window 423, laid out by "edungeon_clear_s_list.ui": the party roulette that picks who receives the
// special reward. A light runs over the members' rows, slows down, homes in on the winner and hands
// over to the special reward window (422).
#include "Interface/UIBase.h"
#include "Interface3/MainInterface/FaceMgr.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CPlayer;
class NuvorItem;

class CUIIndunSpecialDice : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 423;
    static constexpr int kControlCount = 33;
    static constexpr int kRows = 6;
    // Controls: 0 title, 1 close, 2 the reward item; per row i: 3 + i frame, 9 + i name, 15 + i level,
    // 21 + i portrait place, 27 + i the light.
    enum Control { kTitle = 0, kClose = 1, kItem = 2, kFrame = 3, kName = 9, kLevel = 15, kPortrait = 21, kLight = 27 };
    // Idle once the roulette has handed over to window 422.
    enum Phase : int16_t { kIdle = 0, kRunning = 1, kHoming = 2, kDone = 3 };
    static constexpr float kIntervalStep = 0.02f, kSlowest = 0.3f, kHomingStep = 0.5f;

    explicit CUIIndunSpecialDice(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // The winner's character id, set by the dungeon object before opening.
    uint32_t winnerId = 0;
    // The special reward's winner (indunelement::kSpecialDiceWinner, the kept value).
    void OnModelChanged(int change) override;

    void Activate() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override { return m_drag.Move(*this, true); }
    bool OnLButtonUp() override;
    void Show() override;

    // Moves the light by d rows, wrapping around the filled rows.
    void StepLight(int d);
    int GetCurrentRow() const { return m_currentRow; }
    int GetWinnerRow() const { return m_winnerRow; }
    int GetRowCount() const { return int(m_rowCount); }
    float GetInterval() const { return m_interval; }
    int16_t GetPhase() const { return m_phase; }
    bool IsRowLit(int row) const { return row >= 0 && row < kRows && m_light[row].active; }
    int GetRowAlpha(int row) const { return row >= 0 && row < kRows ? m_light[row].alpha : 0; }
    // The reward item shown on button 2: window 422's, which owns it.
    NuvorItem* GetDisplayItem() const;

private:
    void ResetRows();
    void FillRows();
    void FinishRoulette();
    // Members in view: their portrait, name and level as they are now.
    void DrawMembersInView();
    void DrawPortrait(int row, CPlayer& member);

    struct Light {
        bool active = false;
        int32_t alpha = 0;
    };
    CUIMgr* m_manager;
    bool m_bound = false;
    Light m_light[kRows];
    int32_t m_currentRow = 0, m_winnerRow = -1;
    float m_rowCount = 0, m_interval = 0, m_timer = 0;
    int16_t m_phase = kIdle;
    IndunDrag m_drag;
    CFaceMgr m_faces;
};
