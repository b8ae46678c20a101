#pragma once
// Window 12, laid out by "MiniMap.ui": the round map beside the game screen. Every frame it follows
// the local player: the map images of the map manager, the player arrow, markers of party members,
// non-player characters, statues, allied guild members and sensed objects, the region name, the
// peace or combat sign and the server's time. Its buttons open the world maps, zoom, switch the
// music flag and open a few feature windows.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EntityManager/NpcInfoManager.h"
#include "utility/ScreenPort.h"
#include "Interface/UIBase.h"
#include "Interface3/MiniMap/MapMarkRecord.h"
#include "Network/MiniMapProtocols.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "Interface/UIHelper.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlButton;
class CUIControlImage;


// One non-player character of a map's placement list.
struct NpcPlacementInfo {
    EntityKey key;
    std::string name;
    std::string title;
    int kind = 0;
    Vector3 position;
    bool showOnMiniMap = true;
};

namespace KavelMiniMap {

struct MiniMapNpcInfoStruct : public KavelUIHelper::UIHelperEntity {
    NpcPlacementInfo npc;
    CUIControlButton* control = nullptr;  // deleted by the mini map, not by the record
    bool hasQuest = false;
    int mapIndex = 0;
    CUIControlBase* GetControl() override;
};

// A statue of the area-occupation war with the guild that holds it; its pictures come from the
// guild-war map window's flag templates.
class MiniMapStatueInfoStruct : public KavelUIHelper::UIHelperEntity {
public:
    MiniMapStatueInfoStruct(const StatueInfo& statue, int mapNumber);
    ~MiniMapStatueInfoStruct() override;
    CUIControlBase* GetControl() override;
    void SetOwnerGuild(int guildId);
    void PlaceAt(int x, int y);
    void Hide();
    const StatueInfo& GetStatue() const { return m_statue; }
    int GetMapNumber() const { return m_mapNumber; }
    int GetOwnerGuild() const { return m_ownerGuild; }

private:
    StatueInfo m_statue;
    int m_mapNumber = 0;
    int m_ownerGuild = 0;
    CUIControlImage* m_current = nullptr;
    CUIControlImage* m_ownGuildImage = nullptr;
    CUIControlImage* m_alliedGuildImage = nullptr;
    CUIControlImage* m_noOwnerImage = nullptr;
    CUIControlImage* m_otherGuildImage = nullptr;
};

}  // namespace KavelMiniMap

class CUIMiniMap : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kMiniMapWindow;
    static constexpr int kControlCount = 60;
    static constexpr int kNoMapIndex = 921292129;
    enum Control {
        kTitleBar = 0, kRegionText = 1, kWorldMapButton = 2, kZoomInButton = 3, kZoomOutButton = 4, kArrowImage = 5,
        kRenderBox = 7, kPeaceSign = 8, kFirstPartyImage = 9, kLastPartyImage = 13, kCombatSign = 14,
        kFlagOffButton = 15, kFlagOnButton = 16, kNpcButton = 17, kQuestNpcButton = 18, kHoverLabel = 19,
        kSenseButton = 20, kBaccaratButton = 21, kEventButton = 22, kPrisonButton = 23, kGuildArrow = 24,
        kMallButton = 25, kAlertArrow = 26, kGuildMarkButton = 27, kAlertMarkButton = 28, kTutorialArrow = 29,
        kGameTimeText = 59,
    };
    static constexpr int kWorldMapWindow = 13, kWarMapWindow = 78, kTutorialMapWindow = 79,
                         kSecondTutorialMapWindow = 560, kEventWindow = 246, kMallWindow = 247, kPrisonWindow = 374,
                         kOldPrisonWindow = 272, kBaccaratDialogId = 134;

    explicit CUIMiniMap(CUIMgr* manager);
    ~CUIMiniMap() override;
    CUIMgr* GetManager() const { return m_manager; }

    void RegisterControlNames() override;
    int GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    void Update(float dt) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void ApplyContentSwitches() override;
    bool HitTest() override;

    // The waiting event and mall items' marks follow the local player's waiting item counts.
    void OnModelChanged(int change) override;
    void ShowEventButton();
    void HideEventButton();
    void ShowMallButton();
    void HideMallButton();
    bool HasEventNotice() const { return m_eventNotice; }
    bool HasMallNotice() const { return m_mallNotice; }
    void SetMusicRegionTitle(int regionId);
    const std::string& GetMusicRegionTitle() const { return m_musicRegionTitle; }
    // The baccarat entry of the mini map and the button bars.
    void EnterBaccarat();
    void OnBaccaratConfirmOk();
    void CloseBaccaratConfirm();
    // Whether the background-music manager's switch flag is on (buttons 15 and 16 show it).
    static bool GetMusicFlag();
    static void SetMusicFlag(bool on);

    // ---- markers ----
    void PlacePartyMembers();
    void RebuildNpcMarkers();
    void ClearNpcMarkers();
    void PlaceNpcMarkers();
    void LoadStatueMarkers();
    void ResetStatueArea();
    void ClearStatueMarkers();
    void PlaceStatueMarkers();
    void UpdateStatueState(const StatueOwnerNotice* notice);
    void UpdateStatueStates(const StatueOwnersNotice* notice);
    void RebuildAllyMarkers();
    void ClearAllyMarkers();
    void PlaceAllyMarkers();
    void UpdateWarMapMarks();
    void AddSkillSenseMarker(const EntityKey* key);
    void RemoveSkillSenseMarker(const EntityKey* key);
    void ClearSkillSenseMarkers();
    void PlaceSkillSenseMarkers();
    void AddItemSenseMarker(const EntityKey* key);
    void RemoveItemSenseMarker(const EntityKey* key);
    void ClearItemSenseMarkers();
    void PlaceItemSenseMarkers();
    // The widest sensing range of the worn gathering tools; true when there is one.
    bool UpdateItemSenseRange();
    int GetItemSenseRange() const { return m_itemSenseRange; }
    // The sensing skill's range at the level learned or lent by its affect; 0 without either.
    int GetSkillSenseRange() const;
    // Skill-sensed objects show to a sensing class that learned the skill, or under its affect.
    bool IsSkillSenseShown() const;

    // ---- targets, alerts and their direction arrows ----
    struct AttackAlert {
        int area = 0;
        uint8_t blink = 0;
        uint32_t time = 0;  // millisecond tick of the last notice
        Vector3 position;
        Vector3 dir;
        float angle = 0.0f;
    };
    void SetGuildTarget(const GuildTargetNotice* notice);
    void UpdateGuildTargetDirection();
    void DrawGuildTarget();
    // The tutorial's navigation arrow: direction towards its destination, drawn while navigation is on.
    void UpdateTutorialArrow();
    void DrawTutorialArrow();
    float GetTutorialAngle() const { return m_tutorialAngle; }
    const Vector3& GetTutorialDir() const { return m_tutorialDir; }
    void OnAttackAlert(const AttackAlertNotice* notice);
    void RefreshAttackAlerts();
    void DrawAttackAlerts();
    bool IsGuildTargetActive() const { return m_guildTargetActive; }
    const Vector3& GetGuildTargetDir() const { return m_guildTargetDir; }
    float GetGuildTargetAngle() const { return m_guildTargetAngle; }
    const std::map<int, AttackAlert>& GetAttackAlerts() const { return m_attackAlerts; }
    // The horizontal unit direction from the player towards a point and its heading angle.
    static void DirectionTowards(const Vector3& from, const Vector3& to, Vector3& dir, float& angle);
    size_t GetAllyMarkerCount() const { return m_allyMarkers.size(); }
    // The hover label's text for a statue.
    std::string StatueLabel(const KavelMiniMap::MiniMapStatueInfoStruct& statue);

    // The map index of a world position: the region's world-map index, replaced by the room's map
    // index; false when neither record exists.
    static bool MapIndexAt(const Vector3& position, int& index);

    int GetCurrentMapIndex() const { return m_currentMapIndex; }
    int GetFrameCount() const { return m_frameCount; }
    const std::vector<KavelMiniMap::MiniMapNpcInfoStruct>& GetNpcMarkers() const { return m_npcMarkers; }
    const std::vector<KavelMiniMap::MiniMapStatueInfoStruct*>& GetStatueMarkers() const { return m_statueMarkers; }
    size_t GetSkillSenseCount() const { return m_skillSense.size(); }
    size_t GetItemSenseCount() const { return m_itemSense.size(); }
    bool IsStatueAreaLoaded() const { return m_statueAreaLoaded; }
    const std::string& GetGameTimeText() const { return m_gameTimeText; }
    MapMarkRecord markRecord;

private:
    struct AllyMarker {
        std::string name;
        Vector3 position;
        int relation = 0;
        CUIControlButton* button = nullptr;
    };
    struct SenseMarker {
        EntityKey key;
        CUIControlButton* button = nullptr;
        uint8_t group = 0;
    };

    CUIControlButton* Button(int index) const;
    void ShowControl(int index, bool on);
    // Centres the control on the mini-map pixel of position; hidden when the point is outside.
    bool PlaceOnMap(CUIControlBase* control, const Vector3& position);
    CUIControlButton* CloneButton(int index) const;
    void ToggleOrOpen(int id);
    void PlaceSenseMarkers(std::vector<SenseMarker>& list, int kind, float range);
    void AddSenseMarker(std::vector<SenseMarker>& list, const EntityKey* key, bool item);
    void RemoveSenseMarker(std::vector<SenseMarker>& list, const EntityKey* key);
    void DrawGameTime();
    void DrawGlow(int index, int& alpha, int& direction);
    // The picture of arrow control A turned by angle at its layout place, with M's picture on a
    // circle of 36 pixels around A's centre in the direction dir.
    void DrawEdgeArrow(int arrow, int mark, const Vector3& dir, float angle);

    CUIMgr* m_manager;
    std::map<std::string, int> m_names;
    bool m_eventNotice = false;
    bool m_mallNotice = false;
    int m_frameCount = 0;
    Vector3 m_lastPlayerPos;
    int m_currentMapIndex = 0;
    ResHandle m_targetArrowImage;
    std::string m_musicRegionTitle;
    std::vector<KavelMiniMap::MiniMapNpcInfoStruct> m_npcMarkers;
    int m_npcTileX = -1, m_npcTileZ = -1;
    std::vector<KavelMiniMap::MiniMapStatueInfoStruct*> m_statueMarkers;
    std::vector<AllyMarker> m_allyMarkers;
    std::vector<SenseMarker> m_skillSense;
    std::vector<SenseMarker> m_itemSense;
    CUIControlImage* m_warMapMarks[2] = {};
    bool m_statueAreaLoaded = false;
    int m_statueArea = 0;
    int m_itemSenseRange = 0;
    int m_eventAlpha = 0, m_eventAlphaStep = 10;
    int m_mallAlpha = 0, m_mallAlphaStep = 10;
    std::string m_gameTimeText;
    std::string m_regionTitle;  // the title last set over the disc
    bool m_guildTargetActive = false;
    Vector3 m_guildTargetPos;
    Vector3 m_guildTargetDir;
    float m_guildTargetAngle = 0.0f;
    Vector3 m_tutorialDir;
    float m_tutorialAngle = 0.0f;
    std::map<int, AttackAlert> m_attackAlerts;
    int m_bobCounter = 0;
    std::set<uint32_t> m_askedGuilds;  // guilds whose name was asked of the server
};

// The one mini map of the window manager, when it exists.
CUIMiniMap* FindMiniMap();
