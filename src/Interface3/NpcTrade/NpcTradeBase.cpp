/*
 * Carries one page of shop goods from selection to purchase request. A press on a cell puts the
 * goods on the mouse and selects their inventory and slot; StartBuy then sends the purchase, or
 * first opens the count input or the coupon dialog. Update collects the count input's result, and
 * OnCouponDialogResult the dialog's. Items of the player released on the page go the other way, as
 * a sale. Selected goods are looked up again through the frame's NPC each time, so a missing NPC
 * reads as an empty shop. Presses, releases and moves go to an open coupon dialog first.
 */
#include "Interface3/NpcTrade/NpcTradeBase.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/InputLanguage.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIDisCount.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcTrade/NpcTrader.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/ItemUseRequests.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "item/InventorySlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "tables/TradeShopData.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace npctrade;

namespace {

constexpr int kLayer = 2;
constexpr int kJapanese = 17;
constexpr const char* kNoMoneyVoiceFile = "SystemVoice\\sys_voice23.wav";
constexpr float kDefaultModeTwoFactor = 1.3f;

using contents::ContentOn;

// Gives an empty string and never null, so the result can go straight to %s or into a std::string.
const char* GameText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void Post(const std::string& text) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, 6);
}

void PlayVoice(const char* file) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(file);
}

void PlaySound(const std::string& name) {
    if (name.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

// The item kinds sold 250 at a time.
bool IsBundleKind(int kind) { return kind == 29 || kind == 30 || kind == 219 || kind == 220; }
// An inventory item of this kind is a discount coupon.
constexpr int kCouponKind = 36;

int64_t PlayerMoney() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

NuvorItemSlotManager* PlayerSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

struct TradeError {
    int code, text;
    bool voice;
};
// As used here, 7 is too little money, 14 a count above the limit, 40 a count of zero or less, and
// 53 an item that is no coupon.
constexpr TradeError kTradeErrors[] = {{7, 2101, true}, {14, 2321, false}, {40, 2322, false}, {53, 2501, false}};

}  // namespace

// page must be a valid index into Pages(), because the window id is read from that row before the
// body runs.
CNpcTradeBase::CNpcTradeBase(CNpcTrader* container, int page)
    : CUIBase(Pages()[size_t(page)].windowId), m_container(container), m_page(page) {
    const PageSpec& spec = Spec();
    LoadLayout(spec.layout);
    // With a wrong control count the cell list stays empty and the scroll bar null; Show and the
    // press, release and move handlers test IsLaidOutAsExpected before they touch controls.
    if (int(GetControlCount()) != spec.controlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    for (int i = 0; i < kCellCount; ++i) m_cells.push_back(GetControl(kFirstCell + i));
    m_shopInventory = spec.shopInventory;
    m_scrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    // A first range only; Activate sets it again from the slot count of the NPC then in the frame.
    if (const CInventorySlotManager* shop = ShopGoods(); shop && m_scrollBar)
        m_scrollBar->SetRange(0, shop->GetItemCount(m_shopInventory) / kCellsPerRow + 1, kShownRows, 0);
}

CNpcTradeBase::~CNpcTradeBase() = default;

// ---- lookups ----

CNpcTrade* CNpcTradeBase::Frame() const { return m_container ? m_container->GetFrame() : nullptr; }

CNpc* CNpcTradeBase::FindNpc() const {
    CNpcTrade* frame = Frame();
    return frame ? frame->FindNpc() : nullptr;
}

const CInventorySlotManager* CNpcTradeBase::ShopGoods() const {
    CNpc* npc = FindNpc();
    const CNpcShopInventory* goods = npc ? npc->GetShopGoods() : nullptr;
    return goods ? goods->Pages() : nullptr;
}

CUIControlBase* CNpcTradeBase::GetCell(int i) const {
    return i >= 0 && size_t(i) < m_cells.size() ? m_cells[size_t(i)] : nullptr;
}

// Riding pages read the bar directly; the others use the copy that the input handlers keep in step
// with it.
int CNpcTradeBase::GetScrollPosition() const {
    if (Spec().variant == PageVariant::kRiding) return m_scrollBar ? m_scrollBar->GetPos() : 0;
    return m_scrollPosition;
}

// cellIndex counts from the first slot of the inventory with the scrolled rows already added, not
// from the top visible cell. inventory is written even on failure, slot only on success.
bool CNpcTradeBase::GetGoodsSlot(int cellIndex, int& inventory, int& slot) const {
    inventory = m_shopInventory;
    const CInventorySlotManager* shop = ShopGoods();
    if (!shop || cellIndex < 0 || cellIndex >= shop->GetSlotCount(inventory)) return false;
    slot = cellIndex;
    return true;
}

NuvorItem* CNpcTradeBase::SelectedGoods() const {
    if (m_selectedInventory < 0 || m_selectedSlot < 0) return nullptr;
    const CInventorySlotManager* shop = ShopGoods();
    return shop ? dynamic_cast<NuvorItem*>(shop->GetSlotItem(m_selectedInventory, m_selectedSlot)) : nullptr;
}

// Besides answering, this clears goods from the mouse that no longer match their slot, so Update
// can call it and ignore the result.
NuvorItem* CNpcTradeBase::CarriedGoods() const {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->IsKind(CMouseHandler::kShopItem)) return nullptr;
    // The mouse keeps where the goods came from; they count only while that NPC's slot still
    // holds the very item.
    const CNpcTrade* frame = Frame();
    const CMouseHandler::SourceNpc source = mouse->GetSourceNpcId();
    const CInventorySlotManager* shop = ShopGoods();
    NuvorItemBase* held = nullptr;
    if (frame && shop && source.type == frame->npcKey.type && source.id == frame->npcKey.id)
        held = shop->GetSlotItem(mouse->GetSourceContainer(), mouse->GetSourceSlot());
    // The picked pointer is compared by address and not followed, because the goods it named may
    // be gone.
    if (!held || static_cast<void*>(held) != mouse->GetPickedObject()) {
        mouse->Clear();
        return nullptr;
    }
    return dynamic_cast<NuvorItem*>(held);
}

void CNpcTradeBase::SelectGoods(int inventory, int slot) {
    // A new selection may report a missing script again; selecting the same slot keeps the earlier
    // report in force.
    if (inventory != m_selectedInventory || slot != m_selectedSlot) m_missingScriptReported = false;
    m_selectedInventory = inventory;
    m_selectedSlot = slot;
}

void CNpcTradeBase::ClearSelection() {
    m_selectedInventory = m_selectedSlot = -1;
    m_missingScriptReported = false;
}

// ---- trade operations ----

void CNpcTradeBase::StartBuy() {
    // Money staked in a loot division may not be spent; that window says so.
    if (CNpcTrade* frame = Frame())
        if (CUIPartyBootyDivision::IsMoneyStakedIn(frame->GetManager())) return;
    NuvorItem* goods = SelectedGoods();
    if (!goods) return;
    // Ordinary goods with a maximum stack of 1 are bought at once; with a maximum of 50 the player
    // is asked for the count. A bundle kind skips the question only when its maximum equals
    // kLowestBundleLimit.
    count = IsBundleKind(goods->GetAttribute(IAT_ITEM_TYPE)) ? kLowestBundleLimit : 1;
    if (count != goods->GetAttribute(IAT_MAX_STACK)) {
        // OpenCountInput does nothing while this is 0, so it has to be set first.
        countInputPending = 1;
        OpenCountInput();
        return;
    }
    // One unit price is compared because the count is either 1 or a bundle, whose price covers the
    // whole.
    if (PlayerMoney() < goods->GetAttribute(IAT_PRICE)) {
        Post(GameText(2300));
        PlayVoice(kNoMoneyVoiceFile);
        return;
    }
    if (couponMode) {
        OpenCouponDialog();
        return;
    }
    SendPurchase(count);
}

void CNpcTradeBase::SendPurchase(int64_t amount) {
    NuvorItem* goods = SelectedGoods();
    NuvorItemSlotManager* slots = PlayerSlots();
    CNpcTrade* frame = Frame();
    if (!goods || !slots || !frame) return;
    // The goods are named by inventory, slot and item type, and trade mode 2 travels as a flag.
    // The amount keeps its low 16 bits, so limits have to be checked by the caller.
    slots->RequestBuyItem(frame->npcKey, m_selectedInventory, m_selectedSlot, goods->GetId().type, int(uint16_t(amount)),
                          frame->tradeMode == 2);
}

void CNpcTradeBase::OpenCountInput() {
    NuvorItem* goods = SelectedGoods();
    if (!countInputPending || !goods) return;
    m_countInput.reset();
    const int limit = goods->GetAttribute(IAT_MAX_STACK);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_countInput = std::make_unique<CUIItemCountInput>(this, cx, cy, 32, 32, 19, limit > 0, limit > 0 ? limit : 0);
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, "%s %d)", GameText(400003), limit);
    m_countInput->ShowAtCursor(prompt);
    m_countInput->Activate();
    if (PrimaryLanguage(GetInputLanguageState().language) == kJapanese) return;
    CNpcTrade* frame = Frame();
    // Asking again for the goods bought last suggests the same count: after 20 from one slot the
    // box opens with 20, and for another slot or NPC with 1.
    const bool sameGoods = frame && m_lastNpc == frame->npcKey && m_lastInventory == m_selectedInventory &&
                           m_lastSlot == m_selectedSlot;
    m_countInput->SetText(std::to_string(sameGoods ? lastCount : 1));
}

void CNpcTradeBase::CloseCountInput() {
    if (m_countInput) m_countInput->Deactivate();
    m_countInput.reset();
    countInputPending = 0;
}

void CNpcTradeBase::ShowTradeError(int code) {
    for (const TradeError& error : kTradeErrors) {
        if (error.code != code) continue;
        Post(GameText(error.text));
        if (error.voice) PlayVoice(kNoMoneyVoiceFile);
        return;
    }
}

void CNpcTradeBase::OpenCouponDialog() {
    if (!SelectedGoods()) return;
    if (m_couponDialog) m_couponDialog->Deactivate();
    m_couponDialog = std::make_unique<CUIDisCount>();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    m_couponDialog->SetPosition(cx, cy);
    m_couponDialog->Activate();
}

// Called for every release on the dialog, so having no item on the mouse is normal. An item must
// lie in an inventory above 0 and not already be in use.
void CNpcTradeBase::PlaceCoupon() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    if (!m_couponDialog || !carried || carried->inven <= 0 || carried->inUse) return;
    if (carried->GetAttribute(IAT_ITEM_TYPE) != kCouponKind) {
        ShowTradeError(53);
        return;
    }
    // A second coupon replaces the first as the one to send; the first is free again.
    if (coupon && coupon != carried) coupon->inUse = false;
    coupon = carried;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        m_couponDialog->itemImage = items->GetItemIconHandle(carried);
    // The mark keeps the coupon from being placed a second time while the dialog or a request
    // holds it.
    carried->inUse = true;
    mouse->Clear();
}

// At a price of 500 and a count of 3, ordinary goods need 1500, while a bundle kind needs 500
// whatever the count. The product is taken in 64 bits.
bool CNpcTradeBase::HasMoneyForCount() const {
    if (CNpcTrade* frame = Frame())
        if (CUIPartyBootyDivision::IsMoneyStakedIn(frame->GetManager())) return false;
    NuvorItem* goods = SelectedGoods();
    if (!goods) return false;
    const int64_t unit = goods->GetAttribute(IAT_PRICE);
    const int64_t price = IsBundleKind(goods->GetAttribute(IAT_ITEM_TYPE)) ? unit : unit * count;
    if (PlayerMoney() < price) {
        ShowTradeError(7);
        return false;
    }
    return true;
}

// Marks the coupon before sending; a result of 0 means the message went out, and the mark then
// stays until the answer. A count of zero or less is sent as 1.
void CNpcTradeBase::SendCouponBuy(int64_t amount) {
    NuvorItem* goods = SelectedGoods();
    CNpcTrade* frame = Frame();
    if (!coupon || !goods || !frame) return;
    // The message carries one count byte, as the ordinary purchase does.
    if (amount > kWireCountLimit) {
        ShowTradeError(14);
        return;
    }
    m_npcKeyCopy = frame->npcKey;
    coupon->inUse = true;
    if (SendDiscountBuy(m_npcKeyCopy, goods->GetId(), uint8_t(m_selectedInventory), uint8_t(m_selectedSlot),
                        uint8_t(amount <= 0 ? 1 : int(amount & 0xFF)), *coupon, frame->tradeMode == 2) == 0) {
        EndCouponDialog();
        return;
    }
    // Not sent: no answer will remove the coupon, so it is free again.
    coupon->inUse = false;
    coupon = nullptr;
}

// Leaves the coupon alone: CancelCouponDialog frees it first, EndCouponDialog lets go of it still
// marked.
void CNpcTradeBase::CloseCouponDialog() {
    if (m_couponDialog) m_couponDialog->Deactivate();
    m_couponDialog.reset();
    couponMode = 0;
    count = -1;
}

void CNpcTradeBase::CancelCouponDialog() {
    if (coupon) coupon->inUse = false;
    if (m_couponDialog) m_couponDialog->itemImage = ResHandle::Null();
    coupon = nullptr;
    CloseCouponDialog();
}

void CNpcTradeBase::EndCouponDialog() {
    // The answer removes the used coupon; until then it stays marked.
    coupon = nullptr;
    CloseCouponDialog();
}

// Any result other than accepted or cancelled leaves the dialog open. Accepting without a coupon
// makes an ordinary purchase.
void CNpcTradeBase::OnCouponDialogResult(int result) {
    if (result == CUIDisCount::kCancelled) {
        CancelCouponDialog();
        return;
    }
    if (result != CUIDisCount::kAccepted) return;
    // The money is tested again because it may have changed while the dialog was open.
    if (!HasMoneyForCount()) {
        CancelCouponDialog();
        return;
    }
    if (coupon) SendCouponBuy(count);
    else SendPurchase(count <= 0 ? 1 : int64_t(uint16_t(count)));
    // After a sent coupon the dialog is already closed and this second call changes nothing; after
    // an ordinary purchase it is closed here.
    CloseCouponDialog();
}

// ---- window slots ----

void CNpcTradeBase::Update(float) {
    // The input reports 1 for a confirmed count and 2 for a cancelled one; any other result keeps
    // it open for the next update.
    if (m_countInput) {
        m_countInput->Update(0.0f);
        const int result = m_countInput->GetResult();
        if (result == 1) {
            count = m_countInput->okValue;
            NuvorItem* goods = SelectedGoods();
            if (count <= 0) {
                ShowTradeError(40);
            } else if (countInputPending && goods) {
                // Held in 64 bits so that the product with count below does not overflow an int.
                const int64_t price = goods->GetAttribute(IAT_PRICE);
                // The wire carries one count byte: a larger count is refused as above the limit.
                if (count > goods->GetAttribute(IAT_MAX_STACK) || count > kWireCountLimit) {
                    ShowTradeError(14);
                } else if (count * price > PlayerMoney()) {
                    ShowTradeError(7);
                } else if (couponMode) {
                    OpenCouponDialog();
                } else {
                    SendPurchase(count);
                    // Only a purchase sent from here is remembered for the next suggestion; one
                    // that goes on to the coupon dialog is not.
                    if (CNpcTrade* frame = Frame()) m_lastNpc = frame->npcKey;
                    m_lastInventory = m_selectedInventory;
                    m_lastSlot = m_selectedSlot;
                    lastCount = int(count);
                }
            }
            // Every confirmed count closes the input, refused ones too, so the player has to start
            // the purchase again.
            CloseCountInput();
        } else if (result == 2) {
            CloseCountInput();
            if (couponMode) CancelCouponDialog();
        }
    }
    CarriedGoods();
    // The shop closes when its NPC is gone or the player walked away.
    CNpc* npc = FindNpc();
    // Only a present NPC within reach leaves early. Offsets of 3, 4 and 12 give a distance of 13,
    // and a distance equal to kServiceDistance still counts as near.
    if (npc && g_pPlayerEntity) {
        const double dx = double(npc->position.x) - g_pPlayerEntity->position.x;
        const double dy = double(npc->position.y) - g_pPlayerEntity->position.y;
        const double dz = double(npc->position.z) - g_pPlayerEntity->position.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= double(kServiceDistance)) return;
    }
    CloseCountInput();
    if (CNpcTrade* frame = Frame())
        if (CUIMgr* ui = frame->GetManager()) ui->CloseWindowLater(CNpcTrade::kWindowId);
    if (couponMode) CancelCouponDialog();
}

bool CNpcTradeBase::BaseLButtonDown() {
    m_hovered = nullptr;
    if (m_countInput) return m_countInput->OnLButtonDown();
    return false;
}

// Needs an open dialog. The carried coupon is placed before the dialog sees the release, so one
// release can drop it in.
bool CNpcTradeBase::CouponDialogLButtonUp() {
    if (!m_couponDialog->IsMouseInRect()) return false;
    PlaceCoupon();
    if (!m_couponDialog->OnLButtonUp()) return false;
    // This can destroy the dialog, so nothing may use m_couponDialog after it.
    OnCouponDialogResult(m_couponDialog->GetResult());
    return true;
}

bool CNpcTradeBase::BaseLButtonUp() {
    m_hovered = nullptr;
    if (m_countInput) return m_countInput->OnLButtonUp();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr) {
        const int source = mouse->GetSourceContainer();
        // A worn item is not sold by dropping it here; it falls through to the page's own release
        // handling. Anything else is offered with its whole current stack.
        if (source != NuvorItemSlotManager::kEquipmentInven) {
            CNpcTrade* frame = Frame();
            if (NuvorItemSlotManager* slots = PlayerSlots(); slots && frame)
                slots->TrySellItem(frame->npcKey, item, source, mouse->GetSourceSlot(), item->GetAttribute(IAT_CUR_STACK));
            // The item waits in its slot for the answer; the mouse lets go of it.
            mouse->SetPickedItem(nullptr);
            return true;
        }
    }
    if (m_scrollBar && m_scrollBar->OnLButtonUp()) {
        m_scrollPosition = m_scrollBar->GetPos();
        return true;
    }
    return false;
}

bool CNpcTradeBase::BaseMouseMove() {
    // Cleared on each move and found again by DrawCells, which knows the item under the cursor.
    m_hovered = nullptr;
    if (m_countInput) return m_countInput->OnMouseMove();
    if (NuvorItem* goods = CarriedGoods()) {
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        CursorManagerClass* cursor = CursorManagerClass::GetInstance();
        if (items && cursor)
            if (const ResHandle icon = items->GetItemIconRef(goods); !icon.IsNull()) cursor->SetCursorTexture(icon);
    }
    if (m_scrollBar && Spec().variant != PageVariant::kRiding) {
        m_scrollBar->OnMouseMove();
        if (m_scrollBar->IsDragging()) m_scrollPosition = m_scrollBar->GetPos();
    }
    return false;
}

bool CNpcTradeBase::OnLButtonDown() {
    if (!IsLaidOutAsExpected()) return false;
    // While the coupon dialog is up the presses are its own.
    if (m_couponDialog) return m_couponDialog->HitTest() && m_couponDialog->OnLButtonDown();
    if (BaseLButtonDown()) return true;
    // The count input did not take the press; pages with the kPress guard then ignore it, so the
    // selection cannot change behind the open question.
    if (Spec().guard == CountInputGuard::kPress && m_countInput) return false;
    int hit = -1;
    for (size_t i = 0; i < GetControlCount() && hit < 0; ++i)
        if (GetControl(int(i))->OnLButtonDown()) hit = int(i);
    if (hit < 0) return false;
    if (hit == 0) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        // Offset of the cursor from the window corner: a press at 130 on a window at 100 keeps 30
        // for the drag.
        m_dragX = cx - m_x;
        m_dragY = cy - m_y;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (hit >= kFirstCell && hit < kFirstCell + kCellCount && mouse && !mouse->HasPickedObject()) {
        int inventory = 0, slot = 0;
        const CInventorySlotManager* shop = ShopGoods();
        CNpcTrade* frame = Frame();
        // The third visible cell with one row scrolled away is slot 2 + kCellsPerRow.
        if (GetGoodsSlot(hit - kFirstCell + GetScrollPosition() * kCellsPerRow, inventory, slot) && shop && frame)
            if (auto* goods = dynamic_cast<NuvorItem*>(shop->GetSlotItem(inventory, slot))) {
                if (const CItemScript* script = goods->GetScript()) PlaySound(script->pickupSound);
                mouse->SetPickedShopItem(goods);
                // Inventory, slot and NPC must all be recorded, since CarriedGoods uses them to
                // find the goods again and clears the mouse when they do not lead back to the same
                // item.
                mouse->SetSourceContainer(inventory);
                mouse->SetSourceSlot(slot);
                mouse->SetSourceNpcId({frame->npcKey.type, frame->npcKey.id});
                SelectGoods(inventory, slot);
            }
    }
    if (hit == kScrollBar && m_scrollBar) m_scrollPosition = m_scrollBar->GetPos();
    return true;
}

bool CNpcTradeBase::OnLButtonUp() {
    if (!IsLaidOutAsExpected()) return false;
    if (m_couponDialog) return CouponDialogLButtonUp();
    if (BaseLButtonUp()) return true;
    if (Spec().guard == CountInputGuard::kRelease && m_countInput) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (NuvorItem* goods = CarriedGoods())
        if (const CItemScript* script = goods->GetScript(__LINE__, Spec().module)) PlaySound(script->dropSound);
    int hit = -1;
    for (size_t i = 0; i < GetControlCount() && hit < 0; ++i)
        if (GetControl(int(i))->OnLButtonUp()) hit = int(i);
    // No control took the release: a picked item is let go and the release counts as handled,
    // while shop goods are dropped and it does not.
    if (hit < 0) {
        if (mouse && mouse->GetPickedItem()) {
            mouse->SetPickedItem(nullptr);
            return true;
        }
        if (mouse && mouse->IsKind(CMouseHandler::kShopItem)) mouse->Clear();
        return false;
    }
    CNpcTrade* frame = Frame();
    if (hit == 1 || hit == 3) {
        PlaySound("click.wav");
        if (CUIMgr* ui = frame ? frame->GetManager() : nullptr) ui->CloseWindow(CNpcTrade::kWindowId);
    } else if (hit == 2) {
        PlaySound("click.wav");
        StartBuy();
    } else if (hit >= 36 && hit <= 38) {
        // Controls 36 to 38 map to extra 0 to 2; what they do is set by the page's spec.
        const ExtraControl& extra = Spec().extra[size_t(hit - 36)];
        if (extra.kind == ExtraControl::kTab) {
            PlaySound("click.wav");
            if (m_container) m_container->SelectTab(extra.value);
        } else if (extra.kind == ExtraControl::kCouponBuy) {
            PlaySound("click.wav");
            couponMode = 1;
            StartBuy();
        }
    }
    return true;
}

bool CNpcTradeBase::OnMouseMove() {
    if (!IsLaidOutAsExpected()) return false;
    if (m_couponDialog) return m_couponDialog->OnMouseMove();
    if (BaseMouseMove()) return true;
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        DraggedWindowPosition(m_dragX, m_dragY, m_width, m_height, x, y);
        m_x = x;
        m_y = y;
        if (m_container) m_container->MoveTo(x, y);
    }
    CUIControlBase* price = GetControl(kPriceText);
    if (m_container) m_container->priceHover = price && price->IsMouseOver() ? 1 : 0;
    return false;
}

bool CNpcTradeBase::OnMouseWheel(int delta) {
    if (!m_scrollBar || !m_scrollBar->OnMouseWheel(delta)) return false;
    m_scrollPosition = m_scrollBar->GetPos();
    return true;
}

bool CNpcTradeBase::HitTest() {
    // The popups may reach outside the page, so they count as part of the window.
    return (m_countInput && m_countInput->HitTest()) || (m_couponDialog && m_couponDialog->HitTest()) || IsMouseInRect();
}

void CNpcTradeBase::SetRangeFromShop() {
    const CInventorySlotManager* shop = ShopGoods();
    if (!shop || !m_scrollBar) return;
    // Each opening starts at the top row. The range is the whole rows plus one, so that a partly
    // filled last row can be reached.
    m_scrollPosition = 0;
    m_scrollBar->SetRange(0, shop->GetSlotCount(m_shopInventory) / kCellsPerRow + 1, kShownRows, 0);
}

void CNpcTradeBase::Activate() {
    CUIBase::Activate();
    SetRangeFromShop();
}

void CNpcTradeBase::Deactivate() {
    CUIBase::Deactivate();
    m_hovered = nullptr;
    // The slot numbers belong to this NPC's goods and would point into another shop at the next
    // opening.
    ClearSelection();
    CloseCountInput();
    if (auto* price = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceText))) price->SetText("");
}

void CNpcTradeBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// ---- drawing ----

bool CNpcTradeBase::IsMarkerShown(int marker) const {
    const CNpcTrade* frame = Frame();
    // With content 28 off only marker 0 is drawn, unless the page always goes by mode.
    if (!ContentOn(28) && !Spec().markersByModeAlways) return marker == 0;
    const int mode = frame ? frame->tradeMode : 0;
    if (mode < 0 || mode > 2) return true;
    return marker == mode;
}

// For display only; the requests do not carry this price. A stack of 10 at 25 gives 250, trade
// mode 2 at the default factor makes it 324, and a guild tax of 10 percent then adds 32, for 356.
int64_t CNpcTradeBase::ShownPrice(const NuvorItemBase& goods) const {
    int64_t price = int64_t(goods.GetAttribute(IAT_CUR_STACK)) * int64_t(goods.GetAttribute(IAT_PRICE));
    if (Spec().variant == PageVariant::kControlsFirstPlainPrice) return price;
    const CNpcTrade* frame = Frame();
    if (ContentOn(28) && frame && frame->tradeMode == 2) {
        CReservedDef* reserved = CReservedDef::GetInstance();
        float factor = reserved ? reserved->GetFloat(5, 8) : -1.0f;
        if (factor < 0.0f) factor = kDefaultModeTwoFactor;
        // Multiplied in extended precision and cut toward zero: 100 x 1.3f shows 129.
        price = int64_t(static_cast<long double>(price) * static_cast<long double>(factor));
    }
    // Tax applies only where a guild owns the NPC, and on the price after the factor.
    if (ContentOn(98))
        if (const CNpc* npc = FindNpc(); npc && !npc->GetOwnerGuildName().empty()) price += price * npc->TaxRate() / 100;
    return price;
}

void CNpcTradeBase::DrawCells() {
    const CInventorySlotManager* shop = ShopGoods();
    if (!shop) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    const int slotCount = shop->GetSlotCount(m_shopInventory);
    for (int i = 0; i < kCellCount; ++i) {
        const int slot = SlotOfCell(i);
        if (slot >= slotCount) break;
        auto* goods = dynamic_cast<NuvorItem*>(shop->GetSlotItem(m_shopInventory, slot));
        CUIControlBase* cell = GetCell(i);
        if (!goods || !cell) continue;
        // Set while drawing, so Show has to call DrawCells before it looks at m_hovered.
        if (cell->IsMouseOver()) m_hovered = goods;
        const int x = cell->GetX(), y = cell->GetY();
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(goods) : nullptr; icon && render)
            render->DrawTexture(icon, float(x), float(y), kLayer);
        if (const int stack = goods->GetAttribute(IAT_CUR_STACK); stack > 1 && fonts)
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 0, 0xFFFFFFFFu, kLayer, "%d", stack);
    }
}

void CNpcTradeBase::DrawControls() {
    const int firstMarker = Spec().firstMarker;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        // With firstMarker 30 the controls 30 to 32 are markers 0 to 2; a negative firstMarker
        // means the page has none.
        const int marker = firstMarker >= 0 ? int(i) - firstMarker : -1;
        if (marker >= 0 && marker < 3 && !IsMarkerShown(marker)) continue;
        DrawControl(GetControl(int(i)));
    }
}

void CNpcTradeBase::ShowPrice() {
    NuvorItem* goods = SelectedGoods();
    if (!goods) return;
    const int64_t price = ShownPrice(*goods);
    // The report goes out once per selection, as this runs on every draw.
    if (!goods->GetScript() && Spec().variant != PageVariant::kRiding && !m_missingScriptReported) {
        NuvorException(10, "pScript is null", "no function info", Spec().module, __LINE__);
        m_missingScriptReported = true;
    }
    std::string text;
    FontClass::FormatNumber(text, price);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceText))) box->SetText(text);
    if (m_container && m_container->priceHover) m_container->ShowPriceInWords(price);
}

void CNpcTradeBase::Show() {
    if (!IsLaidOutAsExpected()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    const bool controlsFirst = Spec().variant == PageVariant::kControlsFirstPlainPrice;
    // This variant draws its controls under the goods, and does so even when the NPC is gone;
    // other pages then show only their images.
    if (controlsFirst) DrawControls();
    if (!FindNpc()) return;
    DrawCells();
    if (!controlsFirst) DrawControls();
    ShowPrice();
    const int first = GetScrollPosition() * kCellsPerRow;
    // The selection is marked only while its slot is scrolled into view; with nothing selected the
    // slot is -1 and does not match.
    if (m_selectedSlot >= first && m_selectedSlot < first + kCellCount)
        if (CUIControlBase* cell = GetCell(m_selectedSlot - first))
            if (CUIControlBase* selection = cell->GetChild(1)) selection->Show();
    // Drawn after cells and controls so that the item info lies on top of them; an open coupon
    // dialog follows last.
    if (m_hovered)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_hovered, true, true, false, false, 0, 0);
    if (m_couponDialog) m_couponDialog->Show();
}
