#pragma once
// Window 31, laid out by "GM_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGMWebRequest : public CUIBase {
public:
    static constexpr int kWindowId = 31;
    explicit CUIGMWebRequest(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GM_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
