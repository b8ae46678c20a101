#pragma once
// Window 223, laid out by "guildwar_info_ob.ui": the board of a player who watches the war from a
// war area: the area, the three leading guilds with their points, the remaining war time and a
// button that leaves the area (0x222D with mode 0). Controls: 0 title bar, 1 area name, 2-4 the
// guild names, 5-7 their points, 8 leave, 9 remaining time.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/AreaWarShared.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIObserverGuildWarBoard : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kObserverGuildWarBoardWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 10;
    enum Control { kTitle = 0, kAreaName = 1, kFirstName = 2, kFirstPoints = 5, kLeave = 8, kRemainTime = 9 };
    static constexpr const char* kReceiving = "Receiving..";
    static constexpr const char* kNoGuild = "--";

    explicit CUIObserverGuildWarBoard(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    // Notice 0x2220 for a watching player: the record is copied (at most its three entries) and the
    // countdown starts over.
    void SetPoints(const areawar::GuildPoints& record);
    void Refresh();
    // "--" for no guild; the model's name; else "Receiving.." and the guild's description is asked for.
    void GetGuildNameOrDash(uint32_t guildId, std::string& out);
    void UpdateTimer();
    const areawar::GuildPoints& GetRecord() const { return m_record; }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_remainSeconds = 0;
    double m_mark = 0.0;
    areawar::GuildPoints m_record;
};
