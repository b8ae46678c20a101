#pragma once
// Window 278, laid out by "WorldMap_NPC_1.ui": the player types a non-player character's name; the
// first match shows with its title and region, every match is marked on the whole-world map, and a
// guide arrow around the player can point to it.
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface/UIHelperBase.h"

#include <string>
#include <vector>

namespace KavelUIHelper {

class CUIWorldMapNpcSearch : public UIHelperTableWindow<CUIWorldMapNpcSearch> {
public:
    static constexpr int kWindowId = 278;
    static constexpr const char* kLayout = "WorldMap_NPC_1.ui";
    enum Control {
        kSearchButton = 1, kLookupButton = 2, kCloseButton = 3, kNameEdit = 5, kTitleText = 6, kRegionText = 7,
        kGuideCheck = 8, kCloseLowerButton = 9,
    };
    static constexpr int kNameFont = 2;
    static constexpr int kMaxName = 20;
    static constexpr float kGuideDistance = 600.0f;
    static constexpr const char* kUnknownTitle = "Unknown";
    enum Answer { kFound = 0, kEmptyName = 1, kNotFound = 2, kNoWorldMap = 3 };

    struct Result {
        NpcPlacementInfo npc;
        std::string regionName;
    };

    CUIWorldMapNpcSearch();

    // Edit box 5 with its input, the guide switched on, the region names of the whole-world map.
    void InitControls();
    // One of Answer: exact, case-sensitive names over the whole-world map's tiles; a match becomes
    // the result and is shown.
    int Search(const std::string& name);
    // The quest information window's lookup: true when a match was found.
    bool SearchByName(const std::string& name);
    // The caption of the region button of that tile; empty when none.
    std::string FindRegionName(int tileX, int tileY) const;
    void ShowResult();

    void OnSearchClicked(const UIEventRecord& = {});
    void OnLookupClicked(const UIEventRecord& = {});
    void OnNameEntered(const UIEventRecord& record);
    void OnCloseClicked(const UIEventRecord& = {});
    void OnGuideToggled(const UIEventRecord& record);

    const Result& GetResult() const { return m_result; }
    const std::vector<RegionNameEntry>& GetRegionNames() const { return m_regionNames; }

private:
    Result m_result;
    std::vector<RegionNameEntry> m_regionNames;
};

}  // namespace KavelUIHelper
