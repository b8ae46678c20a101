#pragma once
// Window 555: the reinforcement of Trinity items (kinds 228-235), the twin of window 392 without
// option choice and tickets; Trinity weapons take a kind-242 material within its bounds.
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "utility/ScreenIds.h"

class CUITrinityNormalReinforceWin : public CUINormalReinforceWindow {
public:
    explicit CUITrinityNormalReinforceWin(CReinforceWinManagerBase* owner)
        : CUINormalReinforceWindow(owner, "Trinity_Upgrade_1.ui") {}
};
class CUITrinityPremiumReinforceWin : public CUIPremiumReinforceWindow {
public:
    explicit CUITrinityPremiumReinforceWin(CReinforceWinManagerBase* owner)
        : CUIPremiumReinforceWindow(owner, "Trinity_Upgrade_2.ui") {}
};
class CUITrinityNormalReinforceExWin : public CUINormalReinforceExWindow {
public:
    using CUINormalReinforceExWindow::CUINormalReinforceExWindow;
};
class CUITrinityPremiumReinforceExWin : public CUIPremiumReinforceExWindow {
public:
    using CUIPremiumReinforceExWindow::CUIPremiumReinforceExWindow;
};

// The placement rule of window 555's work item.
bool IsTrinityReinforceableItem(const NuvorItem* item);

class CTrinityItemReinforceWinManager : public CReinforceWinManagerBase {
public:
    static constexpr int kWindowId = screens::kTrinityReinforceWindow;
    static constexpr int kBoundsText = 3959;
    explicit CTrinityItemReinforceWinManager(CUIMgr* manager);
    // Mode 1 is the Premium window; every other mode the Normal one.
    void SetMode(uint16_t mode) override;
    // The bound rule of a kind-242 material for a Trinity weapon (attribute 165 within 156..157).
    static bool MaterialFitsWeapon(const NuvorItem* material, const NuvorItem* weapon);

protected:
    bool IsWorkItemAllowed(const NuvorItem* item) const override { return IsTrinityReinforceableItem(item); }
    void DropOnWork(CReinforceChildWindow& child, NuvorItem* item) override;
    void DropOnSide(NuvorItem* item) override;
    void OnReinforcePressed(CReinforceChildWindow& child) override;
    const char* SideDeleteTag(int kind) const override;
    bool UsesTickets() const override { return false; }
};
