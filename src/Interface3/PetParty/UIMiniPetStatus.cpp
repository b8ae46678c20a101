/*
 * Shows the summoned pet's state from countdowns that messages set and the drawing evaluates.
 * SetHungerTime and SetLifeTime store a duration with the clock reading at that moment; DrawStatus
 * and DrawLifeGauge turn them into gauge widths and decide whether the warning icon shows. Opening
 * the window puts it at its home position, reads the active pet items and makes the party window
 * give way; closing it resets the state and moves the party window back.
 */
#include "Interface3/PetParty/UIMiniPetStatus.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIPetKindWindow.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <string>

namespace {

constexpr int kMiniHungryTimeAttribute = 42;
constexpr int kPartyStatusWindow = 83;
constexpr int kMiniAvoidWindow = 375;

// The icon highlight's pulse: one value for the program.
int g_miniPetPulse = 255;
int g_miniPetPulseStep = -15;

int MiniPetPulse() {
    // The value runs from 255 down to 0 and back in steps of 15. As 255 is 17 times 15, it meets
    // both ends exactly and stays a valid alpha byte. It advances once per call, so the pulse
    // follows the drawing rate.
    if (g_miniPetPulse >= 255) g_miniPetPulseStep = -15;
    else if (g_miniPetPulse <= 0) g_miniPetPulseStep = 15;
    g_miniPetPulse += g_miniPetPulseStep;
    return g_miniPetPulse;
}

void MiniPetDrawBar(const CUIControlBase* control, int width) {
    auto* image = dynamic_cast<const CUIControlImage*>(control);
    if (!image || width <= 0) return;
    CUIBase::DrawRepeatedBar(InterfaceImageTexture(image->GetImageId()), image->GetWidth(), image->GetX(),
                             image->GetY(), width, image->GetHeight());
}

}  // namespace

CUIMiniPetStatus::CUIMiniPetStatus(CUIMgr* manager) : CUIBase(kWindowId), uiMgr(manager) {
    iconMode = hud::ContentOn(218);
    LoadLayout("Mini_Pet.ui");
    // The Control indices are only meaningful for the expected layout, so another count keeps the
    // window from opening.
    if (GetControlCount() != kControls) SetOpenable(false);
    SetPosition(kHomeX, kHomeY);
}

void CUIMiniPetStatus::ResetStatus() {
    hungerTime = 1800000;
    hungerStamp = 0.0;
    hungerMax = kDefaultHungerMax;
    level = 0;
    lifeTime = 0;
    lifeStamp = 0.0;
    hungerAlarm = false;
    foodItem = nullptr;
}

void CUIMiniPetStatus::SetHungerTime(int ms) {
    hungerTime = ms;
    // The time and its stamp belong together: the remaining time is worked out from both, so a new
    // time with an old stamp would appear partly used up.
    hungerStamp = PetClockNow();
}

void CUIMiniPetStatus::SetLifeTime(int ms) {
    lifeTime = ms;
    lifeStamp = PetClockNow();
}

void CUIMiniPetStatus::StartHungerAlarm() {
    CPlayer* player = g_pPlayerEntity;
    const CItemScript* script = player ? GetItemPetItem(player) : nullptr;
    // The alarm stays off only when the pet's script is found and its hunger attribute is 0 or
    // less. With no script to ask, it is switched on.
    hungerAlarm = !(script && script->GetAttribute(kMiniHungryTimeAttribute) <= 0);
}

void CUIMiniPetStatus::OnPetRemoved() {
    hungerAlarm = false;
    hungerMax = kDefaultHungerMax;
    if (uiMgr) uiMgr->CloseWindow(kWindowId);
}

void CUIMiniPetStatus::OnFoodResult(const uint8_t* answer) {
    hungerAlarm = false;
    if (!foodItem || !answer) return;
    NuvorItem* food = foodItem;
    // The pending food is forgotten and its mark cleared before the serial is compared, so the
    // item is usable again even if the answer names another one. A second answer finds nothing
    // pending.
    foodItem = nullptr;
    food->inUse = false;
    // The serial is sent low byte first: 78 56 34 12 in hexadecimal reads as 0x12345678.
    const uint32_t serial =
        uint32_t(answer[1]) | uint32_t(answer[2]) << 8 | uint32_t(answer[3]) << 16 | uint32_t(answer[4]) << 24;
    if (serial != food->GetId().id) return;
    const int stack = answer[7];
    // The answer carries the stack left after eating, not the amount eaten. At 0 the item is
    // removed from its slot, and food must not be used after that.
    if (stack > 0) {
        food->SetCurStack(stack, "PetFood Eat Result");
    } else {
        CPlayer* player = g_pPlayerEntity;
        if (NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr)
            slots->DeleteSlotItem(food, 1415, "Interface3/UIMiniPetStatus", "PetFood Eat Result");
    }
    hud::ChatLine(hud::GameText(5061), 6);
}

void CUIMiniPetStatus::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIMiniPetStatus::Activate() {
    m_x = kHomeX;
    m_y = kHomeY;
    m_active = true;
    UpdateChildPositions();
    CPlayer* player = g_pPlayerEntity;
    if (NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr) {
        slots->FindActivePetItem(activePetItems);
        // Attribute units of two minutes become milliseconds, as in lifeTime: a value of 5 gives
        // 600000, ten minutes. Without an active pet item lifeMax keeps its former value.
        if (!activePetItems.empty()) lifeMax = activePetItems.front()->GetAttribute(kMiniHungryTimeAttribute) * 120000;
    }
    if (!uiMgr) return;
    if (uiMgr->IsWindowOpen(kPartyStatusWindow))
        if (auto* party = dynamic_cast<CUIMiniPartyMemberStatus*>(uiMgr->FindWindowById(kPartyStatusWindow)))
            party->AvoidPetStatus();
    if (hud::ContentOn(198) && uiMgr->IsWindowOpen(kMiniAvoidWindow))
        if (CUIBase* other = uiMgr->FindWindowById(kMiniAvoidWindow)) {
            const int x0 = other->GetX(), y0 = other->GetY();
            const int x1 = x0 + other->GetWidth(), y1 = y0 + other->GetHeight();
            // If a corner of the other window lies inside this one, this window moves down to the
            // other's bottom edge.
            if (IsPointInside(x0, y0) || IsPointInside(x1, y0) || IsPointInside(x0, y1) || IsPointInside(x1, y1))
                SetPosition(m_x, y1);
        }
}

void CUIMiniPetStatus::Deactivate() {
    m_active = false;
    ResetStatus();
    if (!uiMgr || !uiMgr->IsWindowOpen(kPartyStatusWindow)) return;
    CUIBase* party = uiMgr->FindWindowById(kPartyStatusWindow);
    // Only a party window still exactly where AvoidPetStatus put it is moved back up by this
    // window's height. One the player has dragged elsewhere stays there.
    if (party && party->GetX() == m_x && party->GetY() == m_y + m_height)
        party->SetRect(party->GetX(), party->GetY() - m_height, party->GetWidth(), party->GetHeight());
}

bool CUIMiniPetStatus::OnLButtonUp() {
    bool taken = false;
    // The call stands before "|| taken" so that each control receives the release. The other way
    // round, the first taker would leave later controls pressed.
    for (CUIControlBase* control : m_controls) taken = control->OnLButtonUp() || taken;
    return taken;
}

bool CUIMiniPetStatus::OnLButtonDblClk() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDblClk()) continue;
        // Only the panel opens the pet window; a double click taken by another control is just
        // used up.
        if (i == kPanel && uiMgr) uiMgr->OpenWindow(CUIPetMgr::kWindowId, 0);
        return true;
    }
    return false;
}

bool CUIMiniPetStatus::OnMouseMove() { return DragByTitleButton(dragOffset[0], dragOffset[1]); }

void CUIMiniPetStatus::DrawLifeGauge() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    int v = 0;
    // This tests the time as last set, not what remains of it, so the life gauge stays full until
    // a hunger time of 0 or less is stored. From then on the life time counts down.
    if (hungerTime > 0) {
        if (iconMode) blink = true;
        if (CUIControlBase* life = GetControl(kLifeGauge)) DrawControl(life);
        m_lifeWidth = GetControl(kLifeGauge) ? GetControl(kLifeGauge)->GetWidth() : 0;
        v = lifeTime;
    } else {
        if (iconMode) blink = false;
        v = PetCountdownRemaining(lifeTime, lifeStamp, PetClockNow());
        const CUIControlBase* life = GetControl(kLifeGauge);
        // Divided as doubles, since an integer quotient would be 0 for anything below the maximum.
        // A lifeMax of 0 gives an empty gauge.
        m_lifeWidth = life && lifeMax > 0 ? int(double(v) / double(lifeMax) * life->GetWidth()) : 0;
        MiniPetDrawBar(life, m_lifeWidth);
    }
    if (!iconMode) {
        // The warning shows only in the last ten seconds of each minute, on odd seconds: 115000 ms
        // leaves 55 and shows it, 114000 ms leaves 54 and hides it.
        const int r = v / 1000 % 60;
        blink = r < 50 ? true : (r % 2 == 0);
    }
}

void CUIMiniPetStatus::DrawStatus() {
    CPlayer* player = g_pPlayerEntity;
    const CItemScript* script = player ? GetItemPetItem(player) : nullptr;
    if (!script) return;
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kName))) {
        name->SetColours(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
        name->SetAlignment(script->name.size() <= 16 ? 3 : 2);
        name->SetText(script->name);
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kLevel))) box->SetText(std::to_string(level));
    CUIControlBase* hunger = GetControl(kHungerGauge);
    if (script->GetAttribute(kMiniHungryTimeAttribute) > 0) {
        const int remaining = PetCountdownRemaining(hungerTime, hungerStamp, PetClockNow());
        // The full mark rises to the longest time seen, so the gauge cannot exceed its width. A
        // remaining 2700000 raises it from 1800000 and fills the gauge; at 1350000 it is half
        // full.
        if (float(remaining) > hungerMax) hungerMax = float(remaining);
        m_hungerWidth = hunger && hungerMax > 0.0f ? int(float(remaining) / hungerMax * float(hunger->GetWidth())) : 0;
        MiniPetDrawBar(hunger, m_hungerWidth);
    } else if (hunger) {
        m_hungerWidth = hunger->GetWidth();
        DrawControl(hunger);
    }
    DrawLifeGauge();
}

void CUIMiniPetStatus::Show() {
    if (iconMode) {
        CUIControlBase* icon = GetControl(kIcon);
        NuvorMultiRender* render = NuvorMultiRender::GetInstance();
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        if (icon && render && items && !activePetItems.empty())
            if (gfx::Texture* texture = CUITextureMgr::TextureOfHandle(items->GetItemIconRef(activePetItems.front())))
                render->DrawTexture(texture, float(icon->GetX()), float(icon->GetY()), 2);
        // The pulse is laid over the pet's icon, so it comes second. It uses the blink value of
        // the previous drawing, as DrawStatus updates it further down.
        if (!blink && icon) {
            const int alpha = MiniPetPulse();
            if (auto* image = dynamic_cast<CUIControlImage*>(icon))
                if (gfx::Texture* texture = InterfaceImageTexture(image->GetImageId()); texture && render)
                    render->DrawTextureRectColor(texture, gfx::Rect{0, 0, image->GetWidth(), image->GetHeight()},
                                                 float(icon->GetX()), float(icon->GetY()), 2,
                                                 uint32_t(alpha) << 24 | 0xFFFFFFu, 0.0f, 1.0f);
        }
    }
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Must run before the loop: it sets the texts the loop draws and decides blink for the plain
    // warning icon.
    DrawStatus();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // DrawStatus has already drawn both gauges at their computed widths; drawing the controls
        // again would show them full.
        if (i == kLifeGauge || i == kHungerGauge) continue;
        if (i == kIcon && (iconMode || blink)) continue;
        DrawControl(m_controls[i]);
    }
}
