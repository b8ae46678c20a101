#pragma once
// Window 416, laid out by "edungeon_list.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunList : public CUIBase {
public:
    static constexpr int kWindowId = 416;
    explicit CUIIndunList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_list.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
