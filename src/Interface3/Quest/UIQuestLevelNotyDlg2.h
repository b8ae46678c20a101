#pragma once
// Window 570 ("levelup_c.ui"): the level notice for levels from 116, counted from a second base
// (165 with the tier flag, 115 without); takes no mouse input.
#include "Interface/UIBase.h"
#include "Interface3/Quest/QuestLevelNotice.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;

class CUIQuestLevelNotyDlg2 : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kLevelNotice2Window;
    static constexpr int kControlCount = 39;
    static constexpr int kTierTitle = 37, kPlainTitle = 38;

    explicit CUIQuestLevelNotyDlg2(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetLevel(int newLevel, int tier);
    // Told the level the notice starts for (its tier flag kept beside it).
    void OnModelChanged(int change) override;

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnMouseMove() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool HitTest() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void OnResolutionChanged() override;

    const QuestLevelNotice& Notice() const { return notice; }
    int level = 0;     // the level the notice shows, counted from the second base
    int tierFlag = 0;  // the player's tier flag when the notice started

private:
    CUIMgr* m_manager;
    QuestLevelNotice notice;
};
