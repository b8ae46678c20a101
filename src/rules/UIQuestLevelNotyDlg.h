/*
 * Declares a window that pairs a public level number with a privately held QuestLevelNotice. A new
 * level comes in through SetLevel, while Update, Show and OnResolutionChanged override the base
 * window's calls.
 */
#pragma once
// Window 464 ("LevelUp.ui"): the level notice for levels up to 115; takes no mouse input.
#include "Interface/UIBase.h"
#include "Interface3/Quest/QuestLevelNotice.h"

class CUIMgr;

class CUIQuestLevelNotyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 464;
    static constexpr int kControlCount = 37;

    explicit CUIQuestLevelNotyDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetLevel(int newLevel);

    // The five mouse handlers and HitTest answer false whatever the window's state.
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
    // Has no default value, so the constructor must set it.
    CUIMgr* m_manager;
    QuestLevelNotice notice;
};
