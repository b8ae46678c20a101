#pragma once
// Window 297, laid out by "Guild_Seach.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildMemberSearch : public CUIBase {
public:
    static constexpr int kWindowId = 297;
    explicit CUIGuildMemberSearch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Seach.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
