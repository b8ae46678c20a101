#include "Interface3/NpcService/UIOtherClientStore.h"
#include "utility/ScreenIds.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/StoreRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextIds.h"

#include <cmath>
#include <cstdio>

namespace {

NuvorItemSlotManager* BuyerSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The cursor lets go of stall goods it still carries.
void DropCarriedStallGoods() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsKind(CMouseHandler::kStallItem)) return;
    mouse->Clear();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
}

}  // namespace

CUIOtherClientStore::CUIOtherClientStore(CUIMgr* manager)
    : StallGoodsWindow(kWindowId, manager, kFirstSlot, kPriceText) {
    LoadLayout("UserTrade_2.ui");
    if (!IsLaidOutAsExpected()) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIOtherClientStore::~CUIOtherClientStore() {
    for (int i = 0; i < kSlots; ++i) DeleteGoods(i);
}

void CUIOtherClientStore::DeleteGoods(int slot) {
    NuvorItem*& goods = m_goods[size_t(slot)];
    if (!goods) return;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->RemoveSocketInfo(goods);
    if (m_hovered == goods) m_hovered = nullptr;
    delete goods;
    goods = nullptr;
}

void CUIOtherClientStore::ClearGoods() {
    DropCarriedStallGoods();
    for (int i = 0; i < kSlots; ++i) DeleteGoods(i);
    m_goodsCount = 0;
    m_hovered = nullptr;
}

void CUIOtherClientStore::FillGoods(const StallGoodsList& list) {
    ClearGoods();
    CPlayer* seller = worldmsg::FindPlayer(sellerId);
    if (seller) {
        if (auto* title = dynamic_cast<CUIControlTextBox*>(GetControl(kStallTitle))) title->SetText(seller->shopTitle);
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kSellerName))) name->SetText(seller->GetName());
    }
    m_goodsCount = int(list.entries.size());
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (const StoreItemEntry& entry : list.entries) {
        if (entry.stallSlot >= kSlots || !scripts || !items || !scripts->Find(int(entry.item.type))) continue;
        NuvorItem* goods = items->CreateItem(entry.item);
        if (!goods) continue;
        DeleteGoods(entry.stallSlot);
        m_goods[entry.stallSlot] = goods;
        m_prices[entry.stallSlot] = entry.price;
    }
}

void CUIOtherClientStore::CloseIfShowing(uint32_t playerId) {
    if (sellerId == playerId && m_manager) m_manager->CloseWindow(kWindowId);
}

bool CUIOtherClientStore::CheckBuyMoney() const {
    if (CUIPartyBootyDivision::IsMoneyStakedIn(m_manager)) return false;
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (!status || status->money < GetPrice(m_selected)) {
        ShowOtherStoreError(3);
        return false;
    }
    return true;
}

bool CUIOtherClientStore::CheckCanReceiveItem(const NuvorItem* goods) const {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items || !g_pPlayerEntity) return false;
    if (const int code = items->CheckCarryRoom(g_pPlayerEntity, goods)) {
        items->ShowItemError(code);
        return false;
    }
    return true;
}

bool CUIOtherClientStore::RequestBuy(int slot, const NuvorItem* goods) {
    if (!goods || GetGoods(slot) != goods) {
        hud::ChatLine(hud::GameText(2333), 6);
        return false;
    }
    NuvorItemSlotManager* slots = BuyerSlots();
    if (!slots || slots->IsRequestPending()) return false;
    if (!CheckCanReceiveItem(goods)) return false;
    if (SendStallBuy(sellerId, uint8_t(slot), goods->GetId().type, goods->GetId().id) != 0) return false;
    slots->request.requestPending = 1;
    return true;
}

bool CUIOtherClientStore::BuyCarried(int slot) {
    NuvorItem* goods = GetGoods(slot);
    if (!goods) return false;
    // The money check reads the selected slot: the carried goods are the ones being bought.
    m_selected = slot;
    return CheckBuyMoney() && RequestBuy(slot, goods);
}

NuvorItem* CUIOtherClientStore::ApplyBoughtItem(const QR_ITEM& record, int64_t money) {
    return ApplyStallPurchase(record, money);
}

void CUIOtherClientStore::OnBuyResult(int slot, const QR_ITEM& record, int64_t money) {
    if (slot < 0 || slot >= kSlots) return;
    if (NuvorItem* goods = m_goods[size_t(slot)]) {
        hud::ChatLine(std::string(goods->GetName()) + hud::GameText(texts::kWasBought), 6);
        ApplyBoughtItem(record, money);
        --m_goodsCount;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsKind(CMouseHandler::kStallItem) && mouse->GetSourceSlot() == slot) DropCarriedStallGoods();
    DeleteGoods(slot);
    m_selected = -1;
    if (NuvorItemSlotManager* slots = BuyerSlots()) slots->UpdateWeight(true);
}

void CUIOtherClientStore::ShowOtherStoreError(int code) { PostStoreError(code, false); }

void CUIOtherClientStore::Deactivate() {
    CUIBase::Deactivate();
    ClearGoods();
    m_fromAfar = false;
}

void CUIOtherClientStore::Update(float) {
    CPlayer* seller = worldmsg::FindPlayer(sellerId);
    CPlayer* self = g_pPlayerEntity;
    bool far = !seller || !self;
    if (!far && !m_fromAfar) {
        const double dx = double(seller->position.x) - self->position.x;
        const double dy = double(seller->position.y) - self->position.y;
        const double dz = double(seller->position.z) - self->position.z;
        far = std::sqrt(dx * dx + dy * dy + dz * dz) > double(kSellerDistance);
    }
    if (far && m_manager) m_manager->CloseWindowLater(kWindowId);
}

bool CUIOtherClientStore::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        } else if (i >= kFirstSlot && i < kFirstSlot + kSlots) {
            const int slot = i - kFirstSlot;
            m_selected = slot;
            NuvorItem* goods = m_goods[size_t(slot)];
            const CItemScript* script = goods ? goods->GetScript() : nullptr;
            if (!script) continue;
            hud::PlayUiSound(script->dropSound.c_str());
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) {
                mouse->SetPickedObject(goods, CMouseHandler::kStallItem);
                mouse->SetSourceSlot(slot);
            }
            NuvorItemManager* items = NuvorItemManager::GetInstance();
            if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && items)
                cursor->SetCursorTexture(items->GetItemIconRef(goods));
        }
    }
    return false;
}

bool CUIOtherClientStore::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        hud::PlayUiSound("click.wav");
        if (i == kCloseButton || i == kCloseButton2) {
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == kBuyButton) {
            if (m_selected < 0) hud::ChatLine(hud::GameText(2333), 6);
            else if (CheckBuyMoney()) RequestBuy(m_selected, GetGoods(m_selected));
        } else if (i >= kFirstSlot && i < kFirstSlot + kSlots) {
            m_selected = i - kFirstSlot;
        }
        return true;
    }
    return false;
}

bool CUIOtherClientStore::OnMouseMove() {
    HoverGoods();
    return false;
}

void CUIOtherClientStore::Show() {
    if (!IsLaidOutAsExpected()) return;
    ShowSelectedPrice();
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) DrawControl(GetControl(i));
    DrawSelectionAndGoods();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (items) items->storePrice = -1;
    if (m_hovered && items && m_hoveredSlot >= 0) {
        items->storePrice = m_prices[size_t(m_hoveredSlot)];
        if (items->HasSocketInfo(m_hovered)) items->ShowItemInfo(m_hovered, false, false, false, false, 0, 0);
        else items->RequestSocketInfo(m_hovered, sellerId);
    }
    ShowPriceTip();
}

void CUIOtherClientStore::OnModelChanged(int change) {
    storemsg::StallBoard& board = storemsg::GetStallBoard();
    switch (change) {
        case screens::kOtherStallSellerChosen:
            sellerId = uint32_t(screens::KeptValue(kWindowId, change));
            m_fromAfar = false;
            break;
        case storemsg::kVisitedStallLeft: CloseIfShowing(uint32_t(screens::KeptValue(kWindowId, change))); break;
        case storemsg::kVisitedStallBought: OnBuyResult(board.boughtSlot, board.bought, board.boughtMoney); break;
        case storemsg::kVisitedStallListed:
            FillGoods(board.goods);
            board.goods = {};
            break;
        default: break;
    }
}
