#pragma once
// Window 78, laid out by "GuildWar_Map_new.ui": the map of the area-occupation war. It holds the
// four flag pictures by owner (the mini map clones them too), the flags of the player's war area
// with their owners and the values the own guild recorded (0x2222, 0x2223), the guild position
// buttons and mark images, and the own and allied guild positions the server announces (0x2226).
#include "EntityManager/NpcInfoManager.h"
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlButton;
class CUIControlImage;

class CUIWorldMap_GuildWar : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildWarMapWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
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

    // A statue of the war area as a flag: its mark is cloned from the template of its owner.
    struct FlagEntry {
        StatueInfo statue;
        std::unique_ptr<CUIControlImage> mark;
        int owner = 0;
        int value = 0;
    };

    explicit CUIWorldMap_GuildWar(CUIMgr* manager);
    ~CUIWorldMap_GuildWar() override;
    CUIMgr* GetManager() const { return m_manager; }

    // In a war area: the room map, the flags of the area and their places; outside it the marks
    // are hidden and the window closes.
    void Update(float dt) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    // A guild master's double click inside the map box marks that point for the guild (0x2224).
    bool OnLButtonDblClk() override;
    // Drags by the title bar; the label of the flag under the cursor names its owner.
    bool OnMouseMove() override;
    // Opened by a guild skill and closed without a flag: the skill is cancelled.
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override { return IsMouseInRect(); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    // The guild skills that pick a flag (affects 36935, 41109) open the map for the choice.
    void OpenForSkill();
    bool IsOpenedForSkill() const { return m_openedForSkill; }
    // 0x2225: the own or the allied guild's mark at (x, y) from the map box, in the player's area.
    void SetGuildMark(int area, uint32_t guildId, int x, int y);
    // The owner's name of the flag under the cursor; empty when none.
    std::string LabelUnderCursor();
    // The flags of the player's war area, rebuilt when its tile or area changed; none outside.
    void RebuildFlags();
    void ClearFlags();
    const std::vector<FlagEntry>& GetFlags() const { return m_flags; }
    // The value the own guild recorded for a flag; false when none was.
    bool GetFlagValue(int flagId, int& value) const;
    // 0x2222: the owner of a flag, its mark by owner, the own guild's value, window 308's slot.
    void SetFlagOwner(int flagId, int value, int owner);
    // 0x2223: a result other than 0 is shown; else the list is rebuilt and at most three entries
    // (flag id, value, owner) applied as SetFlagOwner does.
    void SetFlagOwners(int result, int count, const int (*entries)[3]);
    static void ShowErrorCode(int code);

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
    // A new mark cloned from the template of the new owner; the old one kept when the owner stays.
    std::unique_ptr<CUIControlImage> MakeFlagMark(int oldOwner, int newOwner, std::unique_ptr<CUIControlImage> mark);
    void ApplyOwner(FlagEntry& flag, int value, int owner);
    bool UpdateMapRect();
    void PlaceFlags();
    void PlacePlayerAndMarks();
    // A world point (x, z) as the top-left of a control of that size on the map.
    bool MapPoint(float x, float z, int width, int height, int& outX, int& outY) const;
    const FlagEntry* FlagUnderCursor() const;
    // The guild skill acting through the map: 41109 before 36935; 0 without either.
    static int MapSkill(bool cancelling);

    int m_dragX = 0, m_dragY = 0;
    bool m_openedForSkill = false;
    int m_markX[2] = {}, m_markY[2] = {};
    float m_arrowAngle = 0.0f;

    CUIMgr* m_manager;
    GuildPosition m_positions[2];
    bool m_markShown[2] = {};
    std::vector<FlagEntry> m_flags;
    std::map<int, int> m_flagValues;
    int m_cachedTileX = 0, m_cachedTileY = 0, m_cachedArea = 0;
    int m_cachedRoomId = -1;
    float m_roomLeft = 0, m_roomTop = 0, m_unitsPerPixelX = 0, m_unitsPerPixelZ = 0;
};

// The guild-war map when the window manager has one.
CUIWorldMap_GuildWar* FindGuildWarMap();
