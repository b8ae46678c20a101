/*
 * Lets the player choose the summoned pet's loot filter, with the number of ticks capped by the
 * pet's stage. Activation copies the entity's lootFilter into optionMask and sets the boxes from
 * it. Clicks on boxes then edit only that local mask and recompute which boxes may still be
 * ticked. Confirm passes the mask to RequestLootFilter, while cancel clears it without a request.
 */
#include "Interface3/PetParty/UIPetLootPickOpt.h"
#include "tables/TextIds.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/ItemPetMessages.h"
#include "item/NuvorItem.h"

#include <bit>
#include <cstdio>

namespace {

// Runs parallel to kBoxes, so both must keep the same order: box 11 is eighth there and gets 0x4.
// The thirteen bits are distinct and fit the 16-bit value sent on confirm.
constexpr uint32_t kLootOptionBits[CUIPetLootPickOpt::kBoxCount] = {0x10, 0x20,  0x40,  0x100,  0x8, 0x800, 0x200,
                                                                    0x4,  0x80,  0x400, 0x1000, 0x2, 0x1};

ItemPetEntity* LootPickEntity() {
    CPlayer* player = g_pPlayerEntity;
    return player && player->itemPet ? player->itemPet : nullptr;
}

}  // namespace

const int CUIPetLootPickOpt::kBoxes[kBoxCount] = {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16};

CUIPetLootPickOpt::CUIPetLootPickOpt(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Pet_4.ui");
    // A layout with another control count would make the fixed indexes point at wrong controls, so
    // the window is made unopenable and placement is skipped.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    UpdateChildPositions();
    int x = m_x, y = m_y;
    SnapToScreenEdges(x, y, m_width, m_height);
    SetRect(x, y, m_width, m_height);
}

// Returns 0 for an index that is no option box, which OnLButtonUp uses as its test for one.
uint32_t CUIPetLootPickOpt::GetOptionBit(int index) {
    for (int k = 0; k < kBoxCount; ++k)
        if (kBoxes[k] == index) return kLootOptionBits[k];
    return 0;
}

int CUIPetLootPickOpt::PickLimit(int level) {
    if (level < 1 || level > 3) return 3;
    // Without content 213 the limits are 3, 7 and 13, the last equal to the number of boxes. With
    // it, they come from the pet item's attributes 37 to 39, so level 2 reads 38.
    if (!hud::ContentOn(213)) return level == 1 ? 3 : level == 2 ? 7 : 13;
    const NuvorItem* item = FindActivePetItem(g_pPlayerEntity);
    return item ? item->GetAttribute(36 + level) : 3;
}

int CUIPetLootPickOpt::CountSelected() const { return std::popcount(optionMask & 0xFFFFu); }

void CUIPetLootPickOpt::LoadCheckBox() {
    for (int index : kBoxes)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index)))
            box->SetCheck((optionMask & GetOptionBit(index)) != 0);
}

void CUIPetLootPickOpt::UpdateLimit(const ItemPetEntity& entity) {
    // Ticked boxes stay usable so that a choice can be undone at the limit. With a limit of 3, the
    // third tick hides the ten others, and unticking one brings them back.
    const bool open = CountSelected() < PickLimit(entity.GetStage());
    for (int index : kBoxes) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index));
        if (!box) continue;
        const bool available = box->GetCheck() || open;
        box->SetVisible(available);
        box->SetEnabled(available);
    }
}

void CUIPetLootPickOpt::Refresh() {
    ItemPetEntity* entity = LootPickEntity();
    if (!entity) return;
    // The mask must be loaded before the boxes, and the boxes before UpdateLimit, which reads
    // their check state.
    optionMask = entity->lootFilter;
    LoadCheckBox();
    UpdateLimit(*entity);
}

void CUIPetLootPickOpt::ToggleOption(int index) {
    ItemPetEntity* entity = LootPickEntity();
    auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index));
    if (!entity || !box) return;
    // Runs after the box has handled the release, so the mask follows the state the box now shows.
    if (box->GetCheck()) optionMask |= GetOptionBit(index);
    else optionMask &= ~GetOptionBit(index);
    UpdateLimit(*entity);
}

void CUIPetLootPickOpt::ShowLevelLimits() {
    const NuvorItem* item = FindActivePetItem(g_pPlayerEntity);
    if (!item) return;
    for (int n = 1; n <= 3; ++n) {
        // Text boxes are found by ids 15 to 17, whereas the option boxes are reached by control
        // index.
        auto* box = dynamic_cast<CUIControlTextBox*>(FindImageControlById(14 + n));
        if (!box) continue;
        char text[256];
        std::snprintf(text, sizeof text, "%s %d : %s %d%s %s", hud::GameText(3021), n, hud::GameText(5832),
                      item->GetAttribute(36 + n), hud::GameText(texts::kItemsWord), hud::GameText(5833));
        box->SetText(text);
    }
}

bool CUIPetLootPickOpt::OnLButtonUp() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // Every control sees the release; the walk does not stop at the first click.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        const int index = int(i);
        if (index == kConfirm) {
            petsvc::Click();
            // The request goes out before the window closes because Deactivate zeroes optionMask.
            if (g_pPlayerEntity) RequestLootFilter(uint16_t(optionMask));
            if (ui) ui->CloseWindow(kWindowId);
        } else if (index == kCancel || index == kCancel2) {
            petsvc::Click();
            optionMask = 0;
            if (ui) ui->CloseWindow(kWindowId);
        } else if (GetOptionBit(index)) {
            ToggleOption(index);
        }
    }
    return false;
}

bool CUIPetLootPickOpt::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragX, dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CUIPetLootPickOpt::Activate() {
    m_active = true;
    Refresh();
    if (hud::ContentOn(213)) ShowLevelLimits();
}

void CUIPetLootPickOpt::Deactivate() {
    m_active = false;
    // The boxes keep their old ticks until the next activation reloads them from the entity.
    optionMask = 0;
}

void CUIPetLootPickOpt::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    SnapToScreenEdges(x, y, width, height);
    MoveAndPlace(x, y);
}

void CUIPetLootPickOpt::OnResolutionChanged() {
    RescaleToScreen();
    SetRect(m_x, m_y, m_width, m_height);
}

void CUIPetLootPickOpt::ResetPosition() {
    ResetToLayout();
    SetRect(m_x, m_y, m_width, m_height);
}

void CUIPetLootPickOpt::OnModelChanged(int change) {
    // A higher stage can change the limit. Refreshing also rereads the entity's filter, so
    // unconfirmed ticks are dropped.
    if (change == itempet::kPetStageRaised) Refresh();
}
