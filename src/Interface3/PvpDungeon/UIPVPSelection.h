#pragma once
// Window 528, laid out by "SelectPvP.ui": the chooser between the battlefield's entrance (button 0)
// and its mall (button 1). The mini-map bar opens it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPSelection : public CUIBase {
public:
    static constexpr int kWindowId = 528;
    enum Control { kEntranceButton = 0, kMallButton = 1 };
    explicit CUIPVPSelection(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void ResetPosition() override;
    void OnResolutionChanged() override { ResetPosition(); }

private:
    CUIMgr* m_manager;
};
