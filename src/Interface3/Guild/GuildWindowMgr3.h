#pragma once
// Window 287, laid out by "Guild_Mgr_Z.ui".
#include "Interface/UIBase.h"
#include "Interface3/Guild/UIGuildMsgManager.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CGuildWindowMgr3 : public CUIBase {
public:
    static constexpr int kWindowId = 287;
    explicit CGuildWindowMgr3(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Mgr_Z.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The skill page: the guild's skill points and the icons of the guild skills it holds, taken
    // again from the guild data.
    void RefreshSkillPage();
    int32_t GetShownSkillPoints() const { return m_skillPoints; }
    const std::vector<uint16_t>& GetSkillIcons() const { return m_skillIcons; }
    // The message page (page 291).
    CUIGuildMsgManager& GetMsgManager() { return m_msgManager; }

private:
    CUIMgr* m_manager;
    int32_t m_skillPoints = 0;
    std::vector<uint16_t> m_skillIcons;
    CUIGuildMsgManager m_msgManager;
};
