#pragma once
// Window 218, laid out by "GuildWar_info.ui": the war information of a guild, redrawn from the
// guild model's record when a guild summary arrives.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIAreaOccupyGuildWarInfo : public CUIBase {
public:
    static constexpr int kWindowId = 218;
    struct Shown {
        int32_t guildId = 0;
        std::string name, masterName, allyName;
        int32_t memberCount = 0;
    };
    CUIAreaOccupyGuildWarInfo(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("GuildWar_info.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Takes the guild's record (name, master, members, ally) again; a guild without one is cleared.
    void ShowGuild(int32_t guildId);
    const Shown& GetShown() const { return m_shown; }
    // The war is no longer fought: no guild is shown.
    void ResetGuildRows() { m_shown = Shown(); }

private:
    CUIMgr* m_manager;
    Shown m_shown;
};
