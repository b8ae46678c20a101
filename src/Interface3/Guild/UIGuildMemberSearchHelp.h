#pragma once
// Window 298, laid out by "Guild_Seach_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildMemberSearchHelp : public CUIBase {
public:
    static constexpr int kWindowId = 298;
    explicit CUIGuildMemberSearchHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Seach_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
