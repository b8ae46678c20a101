#pragma once
// Window 367, laid out by "08_Made_Explain_Window.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CItemSocketExplain : public CUIBase {
public:
    static constexpr int kWindowId = 367;
    explicit CItemSocketExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_Explain_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
