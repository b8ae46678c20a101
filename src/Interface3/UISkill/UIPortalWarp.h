#pragma once
// Window 180, laid out by "Portal_Warp.ui": the destinations of the warp skill (4115), one row per
// portal-scroll type the player carries, listed when the party is small enough for the scrolls.
// Confirming a row uses skill 4115, whose request (0x160A) takes the chosen scroll.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"
#include "Network/SkillMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class NuvorItem;

// A scroll type found in the inventories: its first item (kept by identity, so a scroll used or
// moved meanwhile is looked up again) and the summed stack counts.
struct PortalDestination {
    NuvorItem* item = nullptr;
    NuvorID2 identity;
    uint16_t count = 0;
};

// Regions and rooms no portal scroll leads into.
bool IsExcludedRegionRoom(int region, int room);

class CUIPortalWarp : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPortalWarpWindow;
    static constexpr uint16_t kWarpSkill = kPortalWarpSkill;
    static constexpr int kScrollKind = 43, kFarScrollKind = 110;
    static constexpr int kTitle = 0, kList = 1, kWarpButton = 2, kClose1 = 3, kClose2 = 4;

    explicit CUIPortalWarp(CUIMgr* manager);
    // The chosen scroll goes with the window.
    ~CUIPortalWarp() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return IsMouseInRect(); }
    bool OnRButtonUp() override { return IsMouseInRect(); }
    bool OnRButtonDblClk() override { return IsMouseInRect(); }
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    bool IsWarpAllowed();
    void CollectDestinations();
    void FillList();
    void ConfirmWarp();
    // The scroll of the selected row as it lies now; null without a selection or when that
    // scroll is gone.
    NuvorItem* GetSelectedDestination() const;
    // A click on list row `row` (a row clicked twice confirms).
    void OnRowClicked(int row);
    // The warp request went out: the window waits for its answer, until it comes.
    void OnModelChanged(int change) override;

    const std::vector<PortalDestination>& Destinations() const { return m_destinations; }
    const std::vector<PortalDestination>& Listed() const { return m_listed; }
    int GetSelection() const { return m_selection; }
    // Set while a warp skill (4115) the window asked for waits for the server's answer.
    bool pending = false;

private:
    void AddDestination(NuvorItem* item);

    CUIMgr* m_manager;
    int m_selection = -1;
    std::vector<PortalDestination> m_destinations, m_listed;
    int m_dragX = 0, m_dragY = 0;
};
