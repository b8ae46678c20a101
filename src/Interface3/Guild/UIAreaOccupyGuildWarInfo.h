#pragma once
// Window 218, laid out by "GuildWar_info.ui": while the player stays in a war area, the area's name
// and the three leading guilds with their points (notice 0x2220). A guild the model does not name
// yet is asked for (0x212A) and shows "Unknown" until its description arrives.
// Controls: 0 title bar, 1 area name, 2-4 the guild names of rows 0-2, 5-7 their points.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"

#include <array>
#include <cstdint>
#include <string>

class CUIMgr;
struct GuildRecord;

class CUIAreaOccupyGuildWarInfo : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarInfoWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 8;
    enum Control { kTitle = 0, kAreaName = 1, kFirstName = 2, kFirstPoints = 5 };
    static constexpr const char* kUnknown = "Unknown";

    CUIAreaOccupyGuildWarInfo(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override { return ReleasedControlIndex() >= 0; }
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;

    void SetAreaName(int area);
    void ResetGuildRows();
    void ShowGuildPoints(const areawar::GuildPoints& record);
    // "Unknown" unless the guild model names the guild; an unnamed guild's description is asked for.
    void GetGuildName(uint32_t guildId, std::string& out);
    // The 0x212A answer: the row of that guild shows its name.
    void OnGuildInfo(const GuildRecord* record);
    uint32_t GetRowGuild(int row) const { return row >= 0 && row < 3 ? m_guilds[size_t(row)] : 0; }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::array<uint32_t, 3> m_guilds{};
};

namespace areawar {

// Window W of the window manager (the global one when null); null when it does not exist.
template <class W> W* FindAreaWindow(CUIMgr* ui = nullptr) {
    if (!ui) ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<W*>(ui->FindWindowById(W::kWindowId)) : nullptr;
}

// Request 0x2209 {area}; once it went out the information window names the area.
bool SendEnter(CUIMgr* ui, int area);

}  // namespace areawar
