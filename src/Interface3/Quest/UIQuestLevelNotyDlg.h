#pragma once
// Window 464 ("LevelUp.ui"): the level notice for levels up to 115; takes no mouse input.
#include "Interface/UIBase.h"
#include "Interface3/Quest/QuestLevelNotice.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;

class CUIQuestLevelNotyDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kLevelNoticeWindow;
    static constexpr int kControlCount = 37;

    explicit CUIQuestLevelNotyDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetLevel(int newLevel);
    // Told the level the notice starts for.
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
    int level = 0;  // the level the notice shows

private:
    CUIMgr* m_manager;
    QuestLevelNotice notice;
};
