#pragma once
// The world map's store-search panel (child 277): a town and a kind of store, searched by the world
// map over the NPC placements. The build uses the NPC search window (278) instead, so the world map
// makes this panel only when that choice is switched off.
#include "Interface/UIBase.h"

#include <string>
#include <vector>

class CWorldMapManager;
class CUIControlComboBox;

class CUIWorldMapStoreSearch : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "WorldMap_StoreSearch.ui";
    enum Control { kTownCombo = 0, kKindCombo, kSearchButton, kCloseButton, kControlCount };
    static constexpr int kAllTownsText = 3492;
    static constexpr int kLeftOutRoom = 126;

    struct Town {
        std::string name;
        int map = 0;
    };
    struct StoreKind {
        std::string text;
        int npcType = 0;
    };
    // A row of the store-kind table: its text, NPC type and the content switch it needs (0: none).
    struct StoreKindRow {
        int text, npcType, content;
    };
    static const std::vector<StoreKindRow>& StoreKindTable();

    explicit CUIWorldMapStoreSearch(CWorldMapManager* manager);

    void FillLists();
    void FillComboBoxes();
    const std::vector<Town>& GetTowns() const { return m_towns; }
    const std::vector<StoreKind>& GetStoreKinds() const { return m_storeKinds; }
    // The map number and store kind the search button asks for.
    int SelectedTownMap() const;
    int SelectedStoreKind() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override { m_active = true; }
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return IsMouseInRect(); }

private:
    CUIControlComboBox* Combo(int index) const;
    // The open combo box that takes every press and release, or null.
    CUIControlComboBox* OpenCombo() const;

    CWorldMapManager* m_manager;
    std::vector<Town> m_towns;
    std::vector<StoreKind> m_storeKinds;
};
