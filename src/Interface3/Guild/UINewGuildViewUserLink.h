#pragma once
// Window 320, laid out by "07_Guild_User_Data.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUINewGuildViewUserLink : public CUIBase {
public:
    static constexpr int kWindowId = 320;
    explicit CUINewGuildViewUserLink(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Guild_User_Data.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
