#pragma once
// Window 37, laid out by "GM_Messege.ui" (exactly 3 controls: 0 title bar, 1 the list of notice
// lines, 2 close): a movable box that keeps game masters' notices until it is closed.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <string>
#include <vector>

class CUIMgr;
class CUIControlListBox;

class CUIGMNoticeBox : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGmNoticeWindow;
    static constexpr int kControlCount = 3;
    static constexpr int kListFont = 8;

    explicit CUIGMNoticeBox(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // An empty text is ignored; the second argument is accepted and not used.
    void AddNoticeLine(const std::string& text, int unused = 0);
    void ClearNotice();
    // A notice line kept for the box.
    void OnModelChanged(int change) override;
    // The lines shown, oldest first.
    std::vector<std::string> Lines() const;

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIControlListBox* List() const;
    CUIMgr* Manager() const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    // Seconds the box stays open; 0 (what every opener leaves) keeps it until it is closed.
    float m_displayTime = 0.0f;
    float m_elapsed = 0.0f;
    bool m_closedByTimer = false;
};
