#pragma once
// Window 435, laid out by "edungeon_list.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunRestrictDelete : public CUIBase {
public:
    static constexpr int kWindowId = 435;
    explicit CUIIndunRestrictDelete(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_list.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
