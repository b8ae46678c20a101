#pragma once
// Window 427, laid out by "edungeon_inven_alert.ui": the notice, centred on the screen, that the
// dungeon inventory's general page holds items; its button opens that page (window 426).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

class CUIMgr;

class CUIIndunInvenAlert : public CUIBase {
public:
    static constexpr int kWindowId = screens::kIndunInvenAlertWindow;
    static constexpr int kControlCount = 1;
    static constexpr int kItemWindow = 426;
    enum Control { kOpen = 0 };
    explicit CUIIndunInvenAlert(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return IsMouseInRect(); }
    void OnResolutionChanged() override { Centre(); }
    void ResetPosition() override { Centre(); }
    void Show() override { ShowImagesAndControls(); }

private:
    void Centre();
    CUIMgr* m_manager;
};
