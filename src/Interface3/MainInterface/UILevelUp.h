#pragma once
// Window 332, laid out by "07_UP.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUILevelUp : public CUIBase {
public:
    static constexpr int kWindowId = 332;
    explicit CUILevelUp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_UP.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
