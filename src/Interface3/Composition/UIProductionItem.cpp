#include "Interface3/Composition/UIProductionItem.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/UIProductEffect.h"
#include "Interface3/Composition/UIProductionGage.h"
#include "Interface3/Composition/UIRecipeInfo.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <algorithm>
#include <cstring>

namespace {


}  // namespace

CUIProductionItem::CUIProductionItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_9.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    ClearResult();
}

void CUIProductionItem::ClearResult() {
    resultBody.fill(0);
    // The item record's defaults.
    resultBody[9 + 50] = 255;
    resultBody[9 + 51] = 255;
}

void CUIProductionItem::SetResult(const uint8_t* body, size_t size) {
    ClearResult();
    if (body) std::memcpy(resultBody.data(), body, std::min(size, resultBody.size()));
    if (IsActive()) ApplyResult();
}

void CUIProductionItem::ApplyResult() {
    QR_ITEM record;
    if (!QR_ITEM::Read(resultBody.data() + 9, QR_ITEM::kSize, record) || record.type == 0) return;
    CPlayer* player = craft::LocalPlayer();
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (slots)
        if (NuvorItem* old = slots->FindItem(NuvorID2(record.type, record.id)))
            slots->DeleteSlotItem(old, __LINE__, __FILE__, "ProductionItem");
    if (!player || !slots) return;
    // Made and placed where the record says; a place the bags refuse is reported and nothing kept.
    NuvorItem* item = slots->ReceiveItem(record, "ProductionItem", "ProductionItem");
    if (!item) return;
    player->craftExperience = int32_t(craft::GetU32(resultBody.data() + 1));
    const int32_t level = int32_t(craft::GetU32(resultBody.data() + 5));
    player->SetCraftLevel(level, level > player->craftLevel);
    productType = int32_t(record.type);
    producedItem = item;
}

void CUIProductionItem::Activate() {
    CUIBase::Activate();
    ApplyResult();
    switch (craft::ProductionType()) {
        case 5: hud::PlayUiSound("success_productweapon.wav"); break;
        case 6: hud::PlayUiSound("success_productshield.wav"); break;
        case 7: hud::PlayUiSound("success_productaccessory.wav"); break;
        case 8: hud::PlayUiSound("success_productmagic.wav"); break;
        default: break;
    }
}

void CUIProductionItem::Deactivate() {
    CUIBase::Deactivate();
    productType = 0;
    hoveredItem = nullptr;
    producedItem = nullptr;
    ClearResult();
    Finish();
}

void CUIProductionItem::Finish() {
    if (m_manager && m_manager->FindWindowById(CUIProductionGage::kWindowId) &&
        m_manager->IsWindowOpen(CUIProductionGage::kWindowId))
        m_manager->CloseWindow(CUIProductionGage::kWindowId);
    SendCraftWatchTimeRequest();
    if (auto* info = m_manager ? dynamic_cast<CUIRecipeInfo*>(m_manager->FindWindowById(CUIRecipeInfo::kWindowId)) : nullptr)
        SendRecipeStateRequest(uint32_t(info->GetRecipeId()));
}

bool CUIProductionItem::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == 2) {
        productType = 0;
        hoveredItem = producedItem = nullptr;
        ClearResult();
        if (m_manager) m_manager->CloseWindow(kWindowId);
    }
    return true;
}

bool CUIProductionItem::OnMouseMove() {
    hoveredItem = nullptr;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnMouseMove() && i == 1) hoveredItem = producedItem;
    return IsMouseInRect();
}

void CUIProductionItem::Show() {
    ShowImagesAndControls();
    if (const CUIControlBase* button = GetControl(1))
        if (gfx::Texture* icon = craft::IconOfType(uint32_t(productType)))
            craft::DrawIconAt(icon, button);
    if (hoveredItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(hoveredItem, false, false, false, false, 0, 0);
}

// ---------------------------------------------------------------- the congratulation picture

CUIProductEffect::CUIProductEffect(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("UIEffect_4.ui");
    if (GetImageCount() != size_t(kImages)) SetOpenable(false);
}

void CUIProductEffect::Start(int kind) {
    effectKind = kind;
    const CUIControlBase* image = GetImageControl(kind);
    const int width = image ? image->GetWidth() : 0;
    MoveAndPlace((GetScreenWidth() - width) / 2, GetScreenHeight() / 5);
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    effectStart = clock ? float(clock->GetElapsedTime()) : 0.0f;
}

void CUIProductEffect::Show() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    const float now = clock ? float(clock->GetElapsedTime()) : 0.0f;
    if (now < effectStart + kShowSeconds) {
        if (effectKind >= 0)
            if (CUIControlBase* image = GetImageControl(effectKind)) DrawControl(image);
        return;
    }
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIProductEffect::Deactivate() {
    CUIBase::Deactivate();
    effectStart = 0.0f;
}

void CUIProductionItem::OnModelChanged(int change) {
    if (change != craft::kProductionResult) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    SetResult(answer.data(), answer.size());
}
