#pragma once
// Window 299.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildSkillMessageManager : public CUIBase {
public:
    static constexpr int kWindowId = 299;
    explicit CUIGuildSkillMessageManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
