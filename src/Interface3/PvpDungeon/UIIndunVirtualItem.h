#pragma once
// Window 426, laid out by "edungeon_clear_inven.ui".
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CUIIndunVirtualItem : public CUIBase {
public:
    static constexpr int kWindowId = 426;
    explicit CUIIndunVirtualItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_clear_inven.ui");
        UpdateChildPositions();
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Controls: 0 title, 1 caption, 2 Take all (the claim of the rewards one by one).
    enum Control { kTitle = 0, kCaption = 1, kTakeAll = 2 };
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;

private:
    CUIMgr* m_manager;
};
