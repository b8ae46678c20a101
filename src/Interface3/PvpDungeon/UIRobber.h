#pragma once
// Window 342, laid out by "08_UIEffect.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRobber : public CUIBase {
public:
    static constexpr int kWindowId = 342;
    explicit CUIRobber(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_UIEffect.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
