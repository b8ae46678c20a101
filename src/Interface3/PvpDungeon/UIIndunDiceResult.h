#pragma once
// Window 425, laid out by "edungeon_roulette_n2.ui": the dice's final amounts, one reel a second,
// and the take button.
#include "Interface/UIBase.h"
#include "rules/IndunImageOverlay.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"

#include <array>
#include <cstdint>

class CUIMgr;

class CUIIndunDiceResult : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 425;
    static constexpr int kControlCount = 15;
    // Controls: 1 take, 2 + i highlight, 5 + i amount, 8 + i name of reel i, 13 the minus-one float,
    // 14 the plus-one float.
    enum Control { kTake = 1, kHighlight = 2, kAmountText = 5, kNameText = 8, kMinusFloat = 13, kPlusFloat = 14 };
    struct Reel {
        int32_t value = -1, target = 0, pending = 0;
    };

    explicit CUIIndunDiceResult(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void SetResult(const std::array<DiceReelRecord, 3>& records);
    // The rewards rolled (indunelement::kDiceResultSet): the records on the dungeon's board.
    void OnModelChanged(int change) override;
    void Reset();
    void RefreshTexts();

    void Activate() override;
    // The dice prizes not taken go to the general page.
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override { return m_drag.Move(*this, true); }
    bool OnLButtonUp() override;
    void ResetPosition() override { ResetToLayout(); }

    const Reel& GetReel(int i) const { return m_reels[size_t(i)]; }
    int GetRevealed() const { return m_revealed; }

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
    bool m_ready = false;
    float m_revealTimer = 0.0f;
    int16_t m_revealed = 0;
    std::array<Reel, 3> m_reels{};
    std::array<BlinkState, kControlCount> m_blink{};
    IndunImageOverlay m_floats;
};
