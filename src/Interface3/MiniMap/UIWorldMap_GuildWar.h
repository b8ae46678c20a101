#pragma once
// Window 78, laid out by "GuildWar_Map_new.ui": the map of the area-occupation war. So far it holds
// what the mini map asks of it: the four flag pictures by owner, the guild position buttons and
// mark images, and the own and allied guild positions the server announces (0x2226).
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <cstdint>

class CUIMgr;
class CUIControlButton;
class CUIControlImage;

class CUIWorldMap_GuildWar : public CUIBase {
public:
    static constexpr int kWindowId = 78;
    static constexpr int kControlCount = 17;
    enum Control {
        kOwnFlag = 4, kOtherFlag = 5, kNoOwnerFlag = 6, kAlliedFlag = 7, kHiddenButton = 8, kOwnPositionButton = 9,
        kAlliedPositionButton = 10, kOwnMark = 11, kAlliedMark = 12, kPlayerArrow = 13, kHiddenImage = 14,
        kMapBox = 15, kOwnerLabel = 16,
    };
    enum Guild { kOwnGuild = 0, kAlliedGuild = 1 };
    struct GuildPosition {
        Vector3 position;
        bool shown = false;
    };

    explicit CUIWorldMap_GuildWar(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // A flag template (kOwnFlag .. kAlliedFlag); null when the layout lacks it.
    const CUIControlImage* GetFlagTemplate(int index) const;
    // The position button and the mark image of the own (0) or the allied (1) guild.
    const CUIControlButton* GetPositionButton(int guild) const;
    const CUIControlImage* GetMarkImage(int guild) const;
    const GuildPosition& GetGuildPosition(int guild) const { return m_positions[guild == kAlliedGuild ? 1 : 0]; }

    // 0x2226: the position of the own or the allied guild in the player's war area; a position
    // outside the war area hides it. Nothing for another area or for the player's own id.
    void SetGuildPosition(int area, uint32_t id, const Vector3& position);
    // The player left the war area: neither the marks nor the positions are shown.
    void HideGuildMarks();
    bool IsMarkShown(int guild) const { return m_markShown[guild == kAlliedGuild ? 1 : 0]; }

private:
    CUIMgr* m_manager;
    GuildPosition m_positions[2];
    bool m_markShown[2] = {};
};

// The guild-war map when the window manager has one.
CUIWorldMap_GuildWar* FindGuildWarMap();
