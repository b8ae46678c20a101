#pragma once
// Window 215 ("GuildWar_Decision.ui"): another guild asks for a war alliance; accept or refuse.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIAreaOccupyGuildWarAllianceReqDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarAllianceAskWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 3;
    static constexpr int kAccept = 0, kRefuse = 1, kMessage = 2;
    explicit CUIAreaOccupyGuildWarAllianceReqDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The asking guild of notice 0x2207.
    void SetRequest(uint32_t guild, const std::string& guildName);
    uint32_t RequestingGuild() const { return m_guild; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    uint32_t m_guild = 0;
};
