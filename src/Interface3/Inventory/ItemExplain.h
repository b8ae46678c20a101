#pragma once
// Window 44, laid out by "Explain_Window.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CItemExplain : public CUIBase {
public:
    static constexpr int kWindowId = 44;
    explicit CItemExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Explain_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
