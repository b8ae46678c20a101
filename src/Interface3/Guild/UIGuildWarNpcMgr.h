#pragma once
// Window 196: the guild-war window of the guild-war non-player character. It keeps the guilds its
// pages list: the guild page (the guilds of the guild list answer) and the war page chosen by the
// page flag of the war list and war score answers; the rows are read from the guild model.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int kWindowId = 196;
    explicit CUIGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // The guild page again: every listed guild of the model, in guild id order.
    void RefreshGuildPage();
    // A war list (0x1C21) or war score list (0x1C22) answer: its guilds, shown on the page the flag names.
    void ShowWarEntries(int pageFlag, const std::vector<int32_t>& guilds);
    void ShowWarScores(int pageFlag, const std::vector<int32_t>& guilds);

    const std::vector<int32_t>& GuildPageIds() const { return m_guildPage; }
    const std::vector<int32_t>& WarPageIds() const { return m_warPage; }
    int GetWarPageFlag() const { return m_warPageFlag; }
    bool WarPageShowsScores() const { return m_scores; }

private:
    CUIMgr* m_manager;
    std::vector<int32_t> m_guildPage, m_warPage;
    int m_warPageFlag = 0;
    bool m_scores = false;
};
