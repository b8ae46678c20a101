#pragma once
// Window 180, laid out by "Portal_Warp.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPortalWarp : public CUIBase {
public:
    static constexpr int kWindowId = 180;
    explicit CUIPortalWarp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Portal_Warp.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Set while a warp skill (4115) the window asked for waits for the server's answer.
    bool pending = false;

private:
    CUIMgr* m_manager;
};
