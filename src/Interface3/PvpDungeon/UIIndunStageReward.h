#pragma once
// Window 421, laid out by "edungeon_sclear1.ui": the stage clear notice with a number and a rate.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "utility/ScreenPort.h"

class CUIMgr;

class CUIIndunStageReward : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 421;
    static constexpr int kControlCount = 4;
    // Controls: 0 title, 1 close, 2 the number, 3 the rate.
    enum Control { kTitle = 0, kClose = 1, kScoreText = 2, kRateText = 3 };
    explicit CUIIndunStageReward(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void SetScore(int score);
    void SetRate(float rate);
    // The stage's reward (indunelement::kStageRewardSet): the score and rate on the dungeon's board.
    void OnModelChanged(int change) override;
    void Activate() override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override { return m_drag.Move(*this, true); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
};
