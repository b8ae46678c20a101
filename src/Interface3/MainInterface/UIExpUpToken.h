#pragma once
// Window 381, laid out by "Window_EXP.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIExpUpToken : public CUIBase {
public:
    static constexpr int kWindowId = 381;
    explicit CUIExpUpToken(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Window_EXP.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
