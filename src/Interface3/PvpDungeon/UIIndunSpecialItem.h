#pragma once
// Window 422, laid out by "edungeon_clear_s_inven.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunSpecialItem : public CUIBase {
public:
    static constexpr int kWindowId = 422;
    explicit CUIIndunSpecialItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_clear_s_inven.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
