#pragma once
// Window 427, laid out by "edungeon_inven_alert.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunInvenAlert : public CUIBase {
public:
    static constexpr int kWindowId = 427;
    explicit CUIIndunInvenAlert(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_inven_alert.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
