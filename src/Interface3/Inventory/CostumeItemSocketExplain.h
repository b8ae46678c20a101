#pragma once
// Window 545, laid out by "08_made_explain_window_cu.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CCostumeItemSocketExplain : public CUIBase {
public:
    static constexpr int kWindowId = 545;
    explicit CCostumeItemSocketExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_made_explain_window_cu.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
