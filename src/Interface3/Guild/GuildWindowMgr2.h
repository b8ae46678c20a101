#pragma once
// Window 18, laid out by "Guild_Mgr_Z.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGuildWindowMgr2 : public CUIBase {
public:
    static constexpr int kWindowId = 18;
    explicit CGuildWindowMgr2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Mgr_Z.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
