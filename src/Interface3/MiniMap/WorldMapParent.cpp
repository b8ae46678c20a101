/*
 * Gives map windows their shared behaviour: loading a checked layout, routing mouse input to
 * controls, and teleporting through linked controls. A layout must load with the expected number
 * of controls before the window can be used, because controls are then fetched by index. A
 * teleport link leads to a destination, which is checked against the player's faction, recorded in
 * the world map manager and then carried out by using a scroll from the player's items.
 */
#include "Interface3/MiniMap/WorldMapParent.h"

#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/PortalMgr.h"

int CWorldMapBase::UseTeleportLink(int controlIndex) {
    if (!hud::ContentOn(kTeleportContent)) return 0;
    const auto link = teleportLinks.find(controlIndex);
    // A stored -1 counts as no link, just like a missing entry.
    if (link == teleportLinks.end() || link->second == -1) return 0;
    const int destination = link->second;
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!g_pPlayerEntity || !portals || !portals->IsPortalOfFaction(destination, g_pPlayerEntity->key.type)) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            if (CUIMsgBox* box = boxes->ShowMsgBox(CUIBase::kInnerWindowId, kRefusedBoxKind, 0, 0, 0, 0, 0, 0,
                                                   hud::GameText(kRefusedText), true, false)) {
                box->PlaceUpperQuarter();
                box->MoveTo(box->GetX(), box->GetY() + 100, 'r');
            }
        return 0;
    }
    CWorldMapManager* map = FindWorldMapManager();
    if (map) map->teleportDestination = destination;
    teleportItems.clear();
    NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    // One item is enough for a teleport, so the search is limited to a single result.
    NuvorItem* found[1] = {};
    if (slots && slots->CollectItemsByKind(kTeleportItemKind, found, 1, kTeleportItemAttribute, kTeleportItemValue) > 0 &&
        found[0])
        teleportItems.push_back(found[0]);
    if (teleportItems.empty()) {
        hud::ChatLine(hud::GameText(kNoScrollText), 6);
        return 0;
    }
    // slots cannot be null here: teleportItems was cleared above and is filled only when slots
    // exists.
    if (slots->CanUseItemNow(teleportItems.front())) {
        // Set before the item is used, so an answer that clears the flag cannot be undone by a
        // late assignment.
        if (map) map->teleportPending = true;
        slots->UseItem(teleportItems.front());
    }
    return 0;
}

CWorldMapParent::CWorldMapParent(int windowId, int x, int y, int width, int height)
    : CUIBase(windowId, x, y, width, height) {}

bool CWorldMapParent::LoadMapLayout(const char* layout, int controlCount) {
    LoadLayout(layout);
    // Both an empty and a mismatched layout make the window unopenable, since fixed indexes could
    // then reach the wrong control.
    if (GetControlCount() == 0 || GetControlCount() != size_t(controlCount)) {
        SetOpenable(false);
        return false;
    }
    UpdateChildPositions();
    SetMapOrigin();
    labelShown = false;
    return true;
}

// Stops at the first control that accepts the move, so later ones do not see it. The tooltip flag
// is applied only if that control is a button.
bool CWorldMapParent::PassMoveToControls(const CUIControlBase* skip, bool tooltipOn) {
    for (CUIControlBase* control : m_controls)
        if (control != skip && control->OnMouseMove()) {
            if (auto* button = dynamic_cast<CUIControlButton*>(control); button && control->GetType() == CUIControlBase::kButton)
                button->SetTooltipOn(tooltipOn);
            return true;
        }
    return false;
}

// A negative index means there is no drag control, and nothing is pressed.
bool CWorldMapParent::PressMapControl(int dragControl) {
    return dragControl >= 0 && hud::PressAndStartDrag(*this, size_t(dragControl), m_grabX, m_grabY);
}

// The type is checked before the static_cast, so a wrong index or another kind of control gives
// null. Callers must test the result.
CUIControlTextBox* CWorldMapParent::TextBoxAt(int index) const {
    CUIControlBase* control = GetControl(index);
    return control && control->GetType() == CUIControlBase::kTextBox ? static_cast<CUIControlTextBox*>(control) : nullptr;
}

CUIControlBase* CWorldMapParent::BoxAt(int index) const {
    CUIControlBase* control = GetControl(index);
    return control && control->GetType() == CUIControlBase::kBox ? control : nullptr;
}

// Having no device at all counts as not lost.
bool CWorldMapParent::IsDeviceLost() { return g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost(); }
