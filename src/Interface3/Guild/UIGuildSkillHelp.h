#pragma once
// Window 304, laid out by "Guild_3_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildSkillHelp : public CUIBase {
public:
    static constexpr int kWindowId = 304;
    explicit CUIGuildSkillHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_3_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
