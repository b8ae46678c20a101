#pragma once
// Window 530, laid out by "BattlePVP_status.ui": the remaining time and the score while the player
// is in the battle. Controls: 1 remaining time, 2-5 the four counters, 6 and 7 the team marks (team
// 1, team 2), 8 a name, 9 the fifth counter. It sits right-aligned under the mini status (window 8).
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIPVPBattlefieldForHonorStatus : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 530;
    // The battlefield's remaining time or score, read from its model.
    void OnModelChanged(int change) override;
    static constexpr int kMiniStatusWindow = 8;
    enum Control { kRemainText = 1, kFirstCounter = 2, kTeam1Mark = 6, kTeam2Mark = 7, kNameText = 8, kFifthCounter = 9 };
    explicit CUIPVPBattlefieldForHonorStatus(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetRemainTime(int seconds);
    void SetCounters(int32_t a, int32_t b, int32_t c, int32_t d, const std::string& name, int32_t e);
    // Whether Show draws the control: the team marks only for their own team.
    bool DrawsControl(int index) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void ResetPosition() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    bool m_dragging = false;
};
