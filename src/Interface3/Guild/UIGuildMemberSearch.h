#pragma once
// Window 297 ("Guild_Seach.ui"): a chart place search by tier (1..10) and position. It shows the
// valid position range of the typed tier and hands the pair to the member tab, which checks it and
// shows the place it names; the member tab links itself here when it is made. Window 298
// ("Guild_Seach_Help.ui") shows the search's help texts.
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;
class CUIGuildMemberMgr;

class CUIGuildMemberSearch : public CUIBase {
public:
    static constexpr int kWindowId = 297;
    enum Control { kTitle = 0, kClose = 1, kSearch = 2, kClose2 = 3, kHelpList = 4, kHelp = 5, kTier = 6, kPosition = 7, kRange = 8 };

    explicit CUIGuildMemberSearch(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void SetMemberManager(CUIGuildMemberMgr* manager) { m_memberMgr = manager; }
    CUIGuildMemberMgr* GetMemberManager() const { return m_memberMgr; }
    // The window made at start-up; null when it does not exist.
    static CUIGuildMemberSearch* Find();
    void Search();
    const std::string& GetRangeText() const { return m_rangeText; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override { SnapRect(x, y, width, height); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIGuildMemberMgr* m_memberMgr = nullptr;
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::string m_tierText, m_positionText, m_rangeText;
};

// Centres a window made from its layout on the screen and places its controls.
void CentreGuildSearchWindow(CUIBase& window);
// While the title is held the window follows the cursor, snapped to the screen edges.
bool DragGuildSearchWindow(CUIBase& window, int dragX, int dragY);
