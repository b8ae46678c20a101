#pragma once
// Window 13, the world map: owns the whole-world map, the eighteen region tiles and the town and
// dungeon maps, shows one of them at a time (the player's own map unless the user picked one), and
// draws over it the player arrow, party members, non-player characters, the running route, the
// search target and the memos.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/MiniMap/MapMarkRecord.h"
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/MiniMap/WorldMapParent.h"
#include "Network/WorldStateMessages.h"

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlButton;
class CUIControlImage;
class CUIWorldMapPartMain;
class CUIWorldMapMemo;
class CUIWorldMapStoreSearch;
struct SearchResult;


// A memo of the list with its marker on the map.
struct WorldMapMemo {
    MapMemo memo;
    bool shown = false;
    CUIControlButton* marker = nullptr;  // owned by the manager
};

// A party member on the player's tile.
struct WorldMapPartyMark {
    int slot = 0;
    NuvorID2 memberId;
    int x = 0, z = 0;
};

// A non-player character of the loaded tile with its map place; the marker is cloned on first use.
struct WorldMapNpcMark {
    NpcPlacementInfo npc;
    int mapNumber = 0;
    int cellColumn = 0, mapRow = 0;
    bool isQuestNpc = false;
    bool inTown = false;
    CUIControlButton* marker = nullptr;  // owned by the manager
};

class CWorldMapManager : public CWorldMapParent, public screens::ModelListener, public screens::ItemTaker,
                         public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kWorldMapWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    // A portal-choosing scroll used from the bags: the map waits for its portal to be chosen.
    bool TakeItem(int, NuvorItem*) override { return teleportPending = true; }
    int AnswerModel(int question) const override {
        if (question == screens::kAskTeleportPending) return teleportPending;
        return question == screens::kAskTeleportDestination ? teleportDestination : 0;
    }
    static constexpr int kMapCount = 30;     // map numbers 0..29
    static constexpr int kNoMap = 30;        // no map shown / no map of that place
    static constexpr int kWholeWorldKey = 14;
    static constexpr int kDungeonNumber = -1;
    static constexpr int kNpcSearchWindow = 278;
    static constexpr int kOccupationWarMapWindow = 13;
    // The build's choice between the NPC search window (278) and the store-search panel.
    static constexpr bool kUseNpcSearchWindow = true;

    // A map window of the table: its class, window id and layout, and the tile whose non-player
    // characters it shows.
    struct MapEntry {
        int number;
        const char* className;
        int windowId;
        const char* layout;
        int row, column;
    };
    static const std::vector<MapEntry>& MapTable();
    // The entry of a map number; numbers without a window of their own give the whole-world map's.
    static const MapEntry& EntryOf(int number);

    CWorldMapManager(CUIMgr* manager, int x, int y, int width, int height);
    ~CWorldMapManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    // ---- tables ----
    static int GetMapNumberOfTile(int tileX, int tileY, bool inTown);
    static bool GetTownTile(int number, int out[2]);
    static bool IsTownMapNumber(int number);

    // ---- choosing and following ----
    void ChooseMap(bool lock, int number);
    bool IsTownAt(int x, int z) const;
    void GetRegionNamesAt(int column, int row, std::string* regionName, std::string* roomName) const;
    void UpdatePlayerLocation();
    void ResolvePlayerMap(int regionId, int roomId);
    void ShowMap();
    void UpdatePlayerCell();
    void LoadNpcMarks(int row, int column);
    void CollectPartyMarks();
    void PlaceNpcMarks();
    void DrawSearchTarget();
    void ShowSearchResultInTile(int tileX, int tileY);
    void SearchStore(int number, int storeKind);
    void MoveAllMaps(int x, int y);
    void OpenNpcSearch();
    // The store-search panel's close button.
    void CloseStoreSearch();
    void ClearNpcSearch();
    void ClearTargetIfNpc(int templateId);

    // ---- accessors ----
    std::string GetPlayerRegionName() const { return playerRegionName; }
    std::string GetPlayerRoomName() const { return playerRoomName; }
    const ResHandle& GetPlayerArrowTexture() const { return m_playerArrowTexture; }
    CWorldMapParent* GetCurrentMap() const { return currentMap; }
    int GetCurrentKey() const { return currentKey; }
    CWorldMapParent* GetMapWindow(int number) const;
    CUIWorldMapPartMain* GetWholeWorldMap() const;
    // Every map window in creation order (null where a class does not exist yet).
    const std::vector<CWorldMapParent*>& GetMapWindows() const { return m_maps; }

    // ---- window slots ----
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    bool OnRButtonDblClk() override;
    bool OnMouseWheel(int delta) override;
    void Update(float dt) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;
    // Every map window's switched buttons.
    void ApplyContentSwitches() override;
    CUIControlTextBox* GetHoverTextBox() override { return nullptr; }
    CUIControlBase* GetMapBox() override { return nullptr; }

    // ---- memos ----
    static constexpr int kMaxMemos = 15;
    static constexpr int kMapSize = 512;
    void RequestMemoList();
    // The memo window's buttons.
    void SubmitMemo();
    void RequestDeleteMemo();
    void CloseMemoWindow();
    void AddMemo(int map, int x, int y, const std::string& text);
    void PlaceMemoMarkers();
    // The server's answers. Each request keeps the memo it was sent for, so an answer changes that
    // memo whatever is selected when it arrives.
    void OnMemoAdded();
    void OnMemoDeleted();
    void OnMemoModified();
    // records: count blocks of MapMemo::kSize bytes, at most 15 read.
    void OnMemoList(int count, const uint8_t* records);
    void ShowMemoError(int code);
    void OnMemoDeleteFailed();
    void OnMemoListFailed();
    // A refused add or change: its request is no longer on its way.
    void DropSentMemo(uint32_t opcode);
    const std::vector<WorldMapMemo>& GetMemos() const { return m_memos; }
    CUIWorldMapMemo* GetMemoWindow() const { return memoWindow; }
    CUIWorldMapStoreSearch* GetStoreSearch() const { return storeSearch; }
    MapMemo pendingMemo;
    int selectedMemo = -1;
    bool memoListLoaded = false;
    CUIWorldMapMemo* memoWindow = nullptr;
    CUIWorldMapStoreSearch* storeSearch = nullptr;
    // The mark of a teleport scroll's request on its way (the choice itself is teleportPending and
    // teleportDestination below).
    bool teleportSending = false;
    MapMarkRecord markRecord;

    // ---- state read by the map windows and the item code ----
    CWorldMapParent* currentMap = nullptr;
    int currentKey = kNoMap;
    int tileX = -1, tileY = -1;
    int playerTileIndex = -1, playerCellColumn = -1, playerMapRow = -1;
    int previousCellColumn = -1, previousMapRow = -1;
    int shownMap = -1, playerMap = -1;
    int playerRegionId = -1, playerRoomId = -1;
    std::string playerRegionName, playerRoomName;
    bool playerInTown = false;
    bool userChose = false;
    int teleportDestination = -1;
    bool teleportPending = false;
    bool npcLabelShown = false;
    bool partyLabelFree = true;

    // Templates handed over by the whole-world map.
    CUIControlButton* memoMarkTemplate = nullptr;
    CUIControlImage* partyMarkImages[5] = {};
    CUIControlButton* npcMarkTemplate = nullptr;
    CUIControlButton* questNpcMarkTemplate = nullptr;

    std::list<WorldMapNpcMark> npcMarks;
    std::vector<WorldMapPartyMark> partyMarks;

    bool targetSet = false;
    int targetColumn = 0, targetRow = 0, targetMap = -1;
    Vector3 targetPosition;
    int targetNpc = -1, targetNpcId = -1;

    int blink = 0;
    float elapsed = 0.0f;

private:
    static bool IsValidMap(const CWorldMapParent* map) { return map && map->IsValid(); }
    void DeleteNpcMarkers();
    void DrawRoute();
    void DrawPlayerArrow();
    void DrawPartyMarks();
    // Sets the target from a result's place.
    void SetTarget(const Vector3& position, int number, int npcTemplate, int npcId);
    void ShowNoTargetBox();
    static void PlayOpenSound();
    // The memo goes out by its request and waits among the sent ones for its answer.
    void SendMemo(int (*send)(const MapMemo&), const MapMemo& memo, std::deque<MapMemo>& sent);
    static bool TakeSentMemo(std::deque<MapMemo>& sent, MapMemo& out);
    int FindMemo(const MapMemo& key) const;
    void DeleteMemoMarkers();
    bool MemoWindowOpen() const;

    CUIMgr* m_manager;
    std::vector<CWorldMapParent*> m_maps;  // creation order
    ResHandle m_playerArrowTexture, m_targetArrowTexture, m_pathDotTexture;
    std::vector<WorldMapMemo> m_memos;
    // The memos of the requests on their way, in sending order, one queue per answer.
    std::deque<MapMemo> m_sentAdds, m_sentDeletes, m_sentChanges;
};

// Window 13 when the window manager holds the world map.
CWorldMapManager* FindWorldMapManager();
