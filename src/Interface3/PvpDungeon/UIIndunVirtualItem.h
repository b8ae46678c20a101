#pragma once
// Window 426, laid out by "edungeon_clear_inven.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunVirtualItem : public CUIBase {
public:
    static constexpr int kWindowId = 426;
    explicit CUIIndunVirtualItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_clear_inven.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    void Deactivate() override;

private:
    CUIMgr* m_manager;
};
