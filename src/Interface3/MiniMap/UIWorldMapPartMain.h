#pragma once
// The whole-world map (laid out by "WorldMap_1.ui", window id 13 like the world map that owns it):
// the continent with one button per region tile, the NPC search's result arrows, and the lookup of
// non-player characters by name over the placement files.
#include "Interface3/MiniMap/UIMiniMap.h"
#include "Interface3/MiniMap/WorldMapParent.h"

#include <list>
#include <string>
#include <vector>

class CWorldMapManager;
class CUIControlButton;

// One non-player character found by name, with the tile whose placement file holds it.
struct SearchResult {
    NpcPlacementInfo npc;
    int tileX = 0, tileY = 0;
    CUIControlButton* mark = nullptr;  // owned by the whole-world map's own list only
};

struct RegionNameEntry {
    std::string caption;
    int tileX = 0, tileY = 0;
};

class CUIWorldMapPartMain : public CWorldMapParent {
public:
    static constexpr int kControlCount = 44;
    static constexpr const char* kLayout = "WorldMap_1.ui";
    static constexpr int kSearchContent = 53;
    enum Control {
        kTitleBar = 0, kCloseButton = 1, kMapBox = 2, kOwnMapButton = 3, kSoundButton = 4, kMemoTemplate = 5,
        kHoverLabel = 6, kFirstPartyImage = 7, kLastPartyImage = 11, kGridButton = 21, kNpcTemplate = 28,
        kQuestNpcTemplate = 29, kSearchButton = 33, kClearSearchButton = 42,
    };
    struct RegionButton {
        int control, tileX, tileY, map;
    };
    static const std::vector<RegionButton>& RegionButtons();
    static const char* const kUnknownNpc;

    CUIWorldMapPartMain(CWorldMapManager* manager, int x, int y, int width, int height);
    ~CUIWorldMapPartMain() override;

    void SetMapOrigin() override;
    // The NPC search button by switch 53.
    void ApplyContentSwitches() override;
    CUIControlTextBox* GetHoverTextBox() override;
    CUIControlBase* GetMapBox() override;

    // The placements of a name over the continent's tiles, or over the outer tiles, as search results.
    static bool FindNpcsByName(const char* name, std::list<SearchResult>& out);
    static bool FindNpcsByNameOuter(const char* name, std::list<SearchResult>& out);
    bool ShowSearchResults(const char* name);
    void ClearSearchMarks();
    void CopySearchResults(std::list<SearchResult>& out) const;
    void PlaceSearchMarks();
    CUIControlButton* CreateArrowButton();
    void BuildRegionNameList(std::vector<RegionNameEntry>& out) const;
    const std::list<SearchResult>& GetSearchResults() const { return searchResults; }
    int GetSearchResultCount() const { return searchResultCount; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDblClk() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

private:
    CWorldMapManager* m_manager;
    std::list<SearchResult> searchResults;
    int searchResultCount = 0;
};

// A world position on the whole-world map's overview: false for tiles outside x < 4, y < 5 or
// without the world map.
bool WorldToOverviewPoint(const Vector3& position, int tileX, int tileY, int out[2]);
