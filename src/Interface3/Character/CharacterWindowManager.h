#pragma once
// Window 339: the character window. Its status page is always shown; beside it one of four pages
// (equipment, costume, craft, collection) chosen by the status page's tabs. The window manager sees
// only this window; the pages are inner windows it owns, places, draws and feeds with input.
#include "EntityObject/CharacterStatSheet.h"
#include "EntityObject/CharacterBoard.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/Character/CharacterPages.h"
#include "Interface3/Character/CharacterStatusWindow.h"

#include "Network/NuvorID.h"

#include <memory>

class CBiotic;
class CUIMgr;

class CCharacterWindowManager : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCharacterWindow;
    // The character board's changes and the player's own, read from the model when told.
    void OnModelChanged(int change) override;
    // Page codes of SelectPage.
    // The bind-on-equip question of a drop.
    static constexpr int kBindBoxKind = screens::kBindBoxKind;
    static constexpr int kCollectPage = 0, kCraftPage = 1, kCostumePage = 2, kEquipmentPage = 3, kStatusPage = 4;

    explicit CCharacterWindowManager(CUIMgr* manager);
    ~CCharacterWindowManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void Show() override;
    bool CanOpen() override { return true; }

    // The page shown beside the status page; the choice survives closing the window.
    void SelectPage(int code);
    CUIBase* GetCurrentPage() const { return m_current; }
    int GetActiveTab() const { return m_activeTab; }
    // The pages move to the status page's frame origin (after a drag of the status page).
    void PlacePagesBesideStatus();
    // Equips the carried item into the drop target (exchanging with what is there) and clears the
    // cursor. The bind confirmation (box 61) calls it too.
    void EquipDroppedItem();
    // The bind question's answer: the item is no longer busy; OK equips the carried item.
    // True when the answer equipped the item the cursor carries.
    static bool OnBindAnswer(const NuvorID2& item, bool ok);
    void SetHoveredSlot(int slot) { m_hoveredSlot = slot; }
    int GetHoveredSlot() const { return m_hoveredSlot; }
    void SetDropTarget(int slot) { m_dropTarget = slot; }
    int GetDropTarget() const { return m_dropTarget; }

    CCharacterStatusWindow& GetStatusPage() { return *m_status; }
    CCharacterEquipmentWindow& GetEquipmentPage() { return *m_equipment; }
    CCharacterCostumeWindow& GetCostumePage() { return *m_costume; }
    CCharacterCraftWindow& GetCraftPage() { return *m_craft; }
    CCharacterCollectWindow& GetCollectPage() { return *m_collect; }

    // The page of the player's two noticed values shows them anew.
    void RefreshNoticeValues(int valueA, int valueB) {
        m_shownValues[0] = valueA;
        m_shownValues[1] = valueB;
    }
    int GetShownNoticeValue(int which) const { return which == 0 ? m_shownValues[0] : m_shownValues[1]; }
    // The status page's sheet, refilled from the character's received status record.
    void RefreshStatSheet(const CBiotic& character);
    const CharacterStatSheet& GetStatSheet() const { return m_status->GetStatSheet(); }
    // The status page's base stats as the status answers hand them (kept on the model's character
    // board): unspent stat points, skill points, the six base values b0..b5 in record order, and the level.
    using BaseStats = PlayerBaseStats;
    void SetBaseStats(uint32_t typeWord, const BaseStats& stats);
    const BaseStats& GetBaseStats() const { return GetCharacterBoard().baseStats; }

private:
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    std::unique_ptr<CCharacterStatusWindow> m_status;
    std::unique_ptr<CCharacterCollectWindow> m_collect;
    std::unique_ptr<CCharacterCostumeWindow> m_costume;
    std::unique_ptr<CCharacterCraftWindow> m_craft;
    std::unique_ptr<CCharacterEquipmentWindow> m_equipment;
    int m_activeTab = 52;
    int m_hoveredSlot = -1;
    int m_dropTarget = -1;
    int m_shownValues[2] = {};
};
