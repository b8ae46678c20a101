#pragma once
// Window 37, laid out by "GM_Messege.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGMNoticeBox : public CUIBase {
public:
    static constexpr int kWindowId = 37;
    explicit CUIGMNoticeBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GM_Messege.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
