/*
 * Takes a ticket from the mouse cursor into a window slot, holds it there and sends its use to the
 * serving NPC. A drop is tested first, then the item is flagged inUse and kept as a borrowed
 * pointer in m_ticket until Deactivate clears both. Window 275 adds a hook that works out the
 * destination at the moment of the drop, and its use button later relies on that result. Controls
 * are reached by fixed index, so a layout must match the enum of its window.
 */
#include "Interface3/NpcService/UITicketWindow.h"
#include "Interface3/NpcService/UITicketWindow2.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseRequests.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"

namespace {

// Added to a portal's value to form its script key: value 161 looks up 0x1D0000 + 161 = 0x1D00A1.
constexpr uint32_t kTicketPortalTemplateBase = 0x1D0000;
// Both ends belong to the range: 161 and 184 are war destinations, 160 and 185 are not.
constexpr int kFirstWarPortal = 161, kLastWarPortal = 184;

NuvorItemSlotManager* TicketSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The player's area occupation war group, 1..5; 5 while the war state has not set it.
int TicketWarGroup() {
    // Without a player the 0 lies outside 1..5 and becomes 5, the group UseTicket lets into areas
    // 1 to 3.
    const int group = g_pPlayerEntity ? g_pPlayerEntity->occupationWarRole : 0;
    return group >= 1 && group <= 5 ? group : 5;
}

}  // namespace

// ---------------------------------------------------------------- both windows

CUITicketWindowBase::CUITicketWindowBase(int windowId, CUIMgr* manager, const char* layout, size_t controls,
                                         int slotControl)
    : CUIBase(windowId), m_manager(manager), m_slotControl(slotControl) {
    LoadLayout(layout);
    // The handlers index controls by enum value, so a layout with another count must not open:
    // slot 7 of window 275 needs all 8 controls.
    if (GetControlCount() != controls) SetOpenable(false);
}

// Resolved through npcKey on each call, so npcKey must be set before a drop is tested. A script
// that is not an NPC's fails the cast and also gives -1.
int CUITicketWindowBase::NpcTicketValue() const {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* npc = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npcKey.type)) : nullptr;
    return npc ? npc->GetTicketValue() : -1;
}

bool CUITicketWindowBase::Fits(const NuvorItem& item) const {
    // The inUse test turns away a ticket that already sits in a slot; the NPC lookup comes last
    // and runs only for a free ticket.
    return item.inven != 0 && item.GetAttribute(IAT_ITEM_TYPE) == kTicketKind && !item.inUse &&
           item.GetAttribute(IAT_SUBTYPE) == NpcTicketValue();
}

bool CUITicketWindowBase::TakeDrop() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = TicketSlots();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    // Every refusal comes before the first change, so a refused drop leaves the old ticket and the
    // carried item as they were.
    if (!carried || !slots || slots->IsRequestPending() || !Fits(*carried)) return false;
    // The replaced ticket is freed before its pointer is overwritten; otherwise its flag would
    // stay set and Fits would go on refusing it.
    if (m_ticket) m_ticket->inUse = false;
    m_ticket = carried;
    carried->inUse = true;
    mouse->Clear();
    // Runs after m_ticket is set, because the override reads the new ticket without a null check.
    OnTicketPlaced();
    return true;
}

bool CUITicketWindowBase::SendUse() {
    if (!m_ticket) return false;
    // SendTicketUse reports success as 0. The ticket stays in the slot and flagged whatever the
    // outcome.
    return SendTicketUse(*m_ticket, npcKey) == 0;
}

std::string CUITicketWindowBase::StackText() const {
    const int stack = m_ticket ? m_ticket->GetAttribute(IAT_CUR_STACK) : 0;
    return stack > 1 ? std::to_string(stack) : std::string();
}

void CUITicketWindowBase::Deactivate() {
    // The flag goes before the pointer is dropped. A second call finds no ticket and changes
    // nothing.
    if (m_ticket) m_ticket->inUse = false;
    m_ticket = nullptr;
}

void CUITicketWindowBase::CloseSelf() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(GetId());
}

void CUITicketWindowBase::Show() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // Only a device that exists and is lost stops the drawing.
    if (device && device->IsDeviceLost()) return;
    ShowImagesAndControls();
    CUIControlBase* slot = GetControl(m_slotControl);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!m_ticket || !slot || !items) return;
    const int x = slot->GetX(), y = slot->GetY();
    if (gfx::Texture* icon = items->GetItemIconTexture(m_ticket))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance()) render->DrawTexture(icon, float(x), float(y), 2);
    // The number sits in the lower part of the icon: a slot at 100,200 gives the rectangle 102,222
    // to 132,232.
    if (const std::string stack = StackText(); !stack.empty())
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, 2, "%s", stack.c_str());
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // The focus test keeps the item info from appearing when another window has the focus over
    // this slot.
    if (ui && ui->GetFocusWindow() == this && slot->IsMouseOver())
        items->ShowItemInfo(m_ticket, false, false, false, false, 0, 0);
}

// ---------------------------------------------------------------- window 275

CUITicketWindow::CUITicketWindow(CUIMgr* manager)
    : CUITicketWindowBase(kWindowId, manager, "NpcQuest_Ticket.ui", kControlCount, kSlot) {}

void CUITicketWindow::Deactivate() {
    // destination and destinationIsWarArea keep their old values; the next placement overwrites
    // them, and UseTicket stops early while there is no ticket.
    CUITicketWindowBase::Deactivate();
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kDestination))) name->SetText("");
}

void CUITicketWindow::OnTicketPlaced() {
    const CItemScript* script = m_ticket->GetScript();
    CPortalMgr* portals = CPortalMgr::GetInstance();
    // Without a script the value is 0, which lies outside the war range, so the ticket takes the
    // plain 0x1414 path.
    const int value = script ? GetPortalUniqueValue(script->region) : 0;
    destinationIsWarArea = value >= kFirstWarPortal && value <= kLastWarPortal;
    const gfx::Vector3 at = script && portals ? portals->GetPortalPosition(script->region) : gfx::Vector3();
    destination[0] = at.x, destination[1] = at.y, destination[2] = at.z;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* portal = script && scripts ? scripts->FindScript(kTicketPortalTemplateBase + uint32_t(value)) : nullptr;
    std::string name = hud::GameText(kUnknownDestinationText);
    // The stock text stays when no portal script is found; otherwise KoreanName wins and Name
    // fills in when that is empty.
    if (portal) name = portal->KoreanName.empty() ? portal->Name : portal->KoreanName;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kDestination))) box->SetText(name);
}

void CUITicketWindow::UseTicket() {
    if (!m_ticket) return;
    if (!destinationIsWarArea) {
        SendUse();
        return;
    }
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* entrance = ui ? dynamic_cast<CUIAreaOccupyGuildWarEntranceStep2*>(ui->FindWindowById(kWarEntranceWindow)) : nullptr;
    if (entrance) {
        CRegionMgr* regions = GetRegionMgr();
        // The area is found from x and z alone; the height in destination[1] plays no part.
        const int area = regions ? regions->GetOccupationWarAreaIndex(destination[0], destination[2]) : 0;
        if (area >= 1 && area <= 3) {
            // Groups 1 to 4 may enter area 1 only, group 5 all three: group 2 with area 3 is
            // refused, group 2 with area 1 goes on.
            if (TicketWarGroup() != 5 && area != 1) {
                hud::ChatLine(hud::GameText(kWarRefusedText1), 12);
                hud::ChatLine(hud::GameText(kWarRefusedText2), 12);
                CUITicketWindowBase::Deactivate();
                return;
            }
            // The entrance window gets the ticket before it is opened, and this window closes
            // itself afterwards.
            entrance->SetTicketEntry(area, m_ticket);
            ui->OpenWindow(kWarEntranceWindow, 0);
        }
    }
    CloseSelf();
}

bool CUITicketWindow::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUITicketWindow::OnMouseMove() {
    if (auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle)); title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // The drag offset is subtracted from the cursor: cursor 500,300 with offset 20,10 puts the
        // window at 480,290.
        MoveAndPlace(x - m_dragX, y - m_dragY);
    }
    bool taken = false;
    // The call stands left of the || so that later controls still get the move after one has taken
    // it.
    for (size_t i = 0; i < GetControlCount(); ++i) taken = GetControl(int(i))->OnMouseMove() || taken;
    return taken || IsMouseInRect();
}

bool CUITicketWindow::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kClose:
                    hud::PlayUiSound("click.wav");
                    CloseSelf();
                    break;
                case kUse: UseTicket(); break;
                case kReleaseClose:
                    hud::PlayUiSound("click.wav");
                    // Releases the ticket before closing, whereas kClose goes straight to
                    // CloseSelf.
                    Deactivate();
                    CloseSelf();
                    break;
                case kSlot: Deactivate(); break;
                default: break;
            }
            return true;
        }
        // A release that was no click on the slot may end a drag there. A refused drop returns
        // false, so the release counts as not taken.
        if (int(i) == kSlot && control->OnLButtonRelease()) return TakeDrop();
    }
    return false;
}

// ---------------------------------------------------------------- window 366

CUITicketWindow2::CUITicketWindow2(CUIMgr* manager)
    : CUITicketWindowBase(kWindowId, manager, "08_FireTempleGarden.ui", kControlCount, kSlot) {}

bool CUITicketWindow2::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CUITicketWindow2::OnMouseMove() {
    bool taken = false;
    for (size_t i = 0; i < GetControlCount(); ++i) taken = GetControl(int(i))->OnMouseMove() || taken;
    return taken || IsMouseInRect();
}

bool CUITicketWindow2::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kReleaseClose:
                    hud::PlayUiSound("click.wav");
                    Deactivate();
                    CloseSelf();
                    break;
                // Sends at once: this window keeps no destination and has no war hand-over.
                case kUse: SendUse(); break;
                case kSlot: Deactivate(); break;
                default: break;
            }
            return true;
        }
        if (int(i) == kSlot && control->OnLButtonRelease()) return TakeDrop();
    }
    return false;
}
