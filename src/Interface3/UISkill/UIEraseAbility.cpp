/*
 * Collects an erase item and a mode from the player and sends them to the server as one request.
 * Dropping an item on the slot marks it as in use, and Reset is the common way back: it lifts that
 * mark and clears the mode and both boxes. Opening needs a learned erase skill, and each update
 * checks that an erase affect is still on the player, otherwise the window resets and closes. The
 * server's answer ends the cycle with another Reset.
 */
#include "Interface3/UISkill/UIEraseAbility.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/SkillMessages.h"
#include "Network/SkillRequests.h"
#include "Skill/SkillError.h"
#include "Skill/SkillSlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

namespace {

constexpr int kWrongItemCode = -5, kNoModeText = 9075;

// Gives null for a missing control as well as for one of another type, so the cast is made only
// after the type check and callers test the result.
CUIControlCheckBox* Box(const CUIBase& window, int index) {
    CUIControlBase* control = window.GetControl(index);
    return control && control->GetType() == CUIControlBase::kCheckBox ? static_cast<CUIControlCheckBox*>(control) : nullptr;
}

// The learned erase skill: 4133, else 4152.
SkillSlotEntry* EraseSkill(CSkillSlotManager& skills) {
    if (SkillSlotEntry* first = skills.GetSkill(kEraseAffect1)) return first;
    return skills.GetSkill(kEraseAffect2);
}

}  // namespace

CUIEraseAbility::CUIEraseAbility(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Skill_DE_EraseAbility.ui");
    UpdateChildPositions();
}

void CUIEraseAbility::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CUIEraseAbility::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY) || IsMouseInRect(); }

bool CUIEraseAbility::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

void CUIEraseAbility::Reset() {
    // With no item held, the sound and the release of the mark are skipped, but the mode and the
    // boxes are still cleared. The mark has to be lifted before the pointer is dropped, since
    // nothing else here remembers the item.
    if (m_item) {
        if (const CItemScript* script = m_item->GetScript(); script && !script->dropSound.empty())
            hud::PlayUiSound(script->dropSound.c_str());
        m_item->inUse = false;
    }
    m_item = nullptr;
    m_mode = 0;
    if (CUIControlCheckBox* box = Box(*this, kModeBox1)) box->SetCheck(false);
    if (CUIControlCheckBox* box = Box(*this, kModeBox2)) box->SetCheck(false);
}

void CUIEraseAbility::OnModelChanged(int change) {
    if (change == skillmsg::kEraseEnded) Reset();
}

void CUIEraseAbility::Activate() {
    CUIBase::Activate();
    CPlayer* player = g_pPlayerEntity;
    SkillSlotEntry* skill = player ? EraseSkill(player->GetSkillSlots()) : nullptr;
    // The base class has already activated the window at this point, so a player without either
    // erase skill needs it deactivated again.
    if (!skill) {
        Deactivate();
        return;
    }
    // The second mode needs a total level of at least 1: level 0 with bonus 1 enables the box,
    // level 0 with no bonus disables it. The sum is cut to 8 bits before the comparison.
    if (CUIControlCheckBox* box = Box(*this, kModeBox2)) box->SetEnabled(uint8_t(skill->level + skill->bonusLevel) >= 1);
    Reset();
}

void CUIEraseAbility::Update(float) {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    CSkillSlotManager& skills = player->GetSkillSlots();
    // Either affect is enough to keep the window open; the item is released only when both are
    // gone.
    if (skills.IsAffected(kEraseAffect1) || skills.IsAffected(kEraseAffect2)) return;
    Reset();
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIEraseAbility::Deactivate() {
    CUIBase::Deactivate();
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // An affect that is not on the player gives null and is skipped, so the server gets one end
    // request for each affect actually found.
    for (uint16_t kind : {kEraseAffect1, kEraseAffect2})
        if (const AffectSkillRecord* affect = player->GetSkillSlots().GetAffect(kind)) SendEraseAffectEnd(affect->Kind());
}

void CUIEraseAbility::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    // The icon is drawn after the controls so that it lies over the slot.
    if (!m_item) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CUIControlBase* slot = GetControl(kItemSlot);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* icon = items ? CUITextureMgr::TextureOfHandle(items->GetItemIconRef(m_item)) : nullptr;
    if (render && slot && icon) render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
}

void CUIEraseAbility::OnModeBoxClicked(int control) {
    CUIControlCheckBox* first = Box(*this, kModeBox1);
    CUIControlCheckBox* second = Box(*this, kModeBox2);
    if (!first || !second) return;
    // The boxes act as a pair, and their state is read after the click. Unticking the first one
    // switches to mode 2 if the second box is enabled; if it is disabled, the mode becomes 0,
    // which SendErase refuses. Unticking the second one falls back to mode 1 without such a test.
    if (control == kModeBox1) {
        if (first->GetCheck()) {
            m_mode = 1;
            second->SetCheck(false);
        } else if (second->IsEnabled()) {
            m_mode = 2;
            second->SetCheck(true);
        } else {
            m_mode = 0;
        }
    } else if (control == kModeBox2) {
        if (second->GetCheck()) {
            m_mode = 2;
            first->SetCheck(false);
        } else {
            m_mode = 1;
            first->SetCheck(true);
        }
    }
}

bool CUIEraseAbility::OnLButtonUp() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kClose1:
                case kClose2:
                    Reset();
                    hud::PlayUiSound("click.wav");
                    if (m_manager) m_manager->CloseWindow(kWindowId);
                    break;
                case kItemSlot: Reset(); break;
                case kEraseButton: SendErase(); break;
                case kModeBox1:
                case kModeBox2: OnModeBoxClicked(int(i)); break;
                default: break;
            }
            return true;
        }
        // Reached only when the control did not take the event as a click. From here on it is
        // about an item carried by the mouse and let go over this control.
        if (!control->OnLButtonRelease()) continue;
        NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
        if (!item) return false;
        // Items from inventory 0 are not accepted: the drag ends and the held item, if there is
        // one, stays as it was.
        if (item->GetInven() == 0) {
            mouse->Clear();
            return false;
        }
        if (int(i) != kItemSlot) continue;
        if (item->GetAttribute(IAT_ITEM_TYPE) != kEraseItemKind) {
            ShowSkillError(kWrongItemCode);
            Reset();
            return false;
        }
        if (const CItemScript* script = item->GetScript(); script && !script->pickupSound.empty())
            hud::PlayUiSound(script->pickupSound.c_str());
        // A replaced item must lose its mark, or it would stay in use with no window holding it.
        // Dropping the same item again keeps the mark.
        if (m_item && m_item != item) m_item->inUse = false;
        m_item = item;
        m_item->inUse = true;
        mouse->Clear();
    }
    return false;
}

void CUIEraseAbility::SendErase() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // A missing mode closes the window with a chat line, while a missing item leaves it open with
    // an error. Both paths reset, so after a missing item the mode has to be chosen again too.
    if (m_mode == 0) {
        Reset();
        hud::ChatLine(hud::GameText(kNoModeText), 12);
        if (m_manager) m_manager->CloseWindow(kWindowId);
        return;
    }
    if (!m_item) {
        Reset();
        ShowSkillError(kWrongItemCode);
        return;
    }
    CSkillSlotManager& skills = player->GetSkillSlots();
    // The first affect wins when both are on the player; 0xFFFF is sent when neither is.
    const uint16_t affect = skills.IsAffected(kEraseAffect1) ? kEraseAffect1 : skills.IsAffected(kEraseAffect2) ? kEraseAffect2 : 0xFFFF;
    SkillEraseRequest request;
    request.affect = affect;
    request.item = m_item->GetId();
    request.inventory = uint8_t(m_item->GetInven());
    request.slot = uint8_t(m_item->GetSlot());
    request.mode = uint8_t(m_mode);
    SendSkillEraseRequest(request);
    // The item is not released by this function. That happens in Reset, for instance when the
    // answer arrives or the window is opened again.
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// The window clears whatever the answer says, since no result is tested here.
void CUIEraseAbility::OnEraseResult(const uint8_t* block, int size) {
    ::ApplyEraseResult(block, size);
    Reset();
}
