/*
 * Puts boosters into the sockets of one costume item and takes them out, by request and answer.
 * Activate takes the costume from window 545 and looks up its sockets. A successful send leaves
 * the pending mark set, which holds off mouse input and further inserts until the answer comes.
 * OnModelChanged hands the kept bytes to the insert or the removal path, and both end in Reset,
 * which lifts the mark and reads the sockets again. The window does not own the items it points
 * at; the inUse flag marks a booster while its insert is under way.
 */
#include "Interface3/Composition/UICostumeSlotBooster.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/Disposer.h"
#include "Network/ItemUseRequests.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/TextMgr.h"
#include "Network/CraftMessages.h"

#include <algorithm>

namespace {

CUIMgr* CostumeUi(CUIMgr* own) { return own ? own : CUIMgr::GetInstance(); }

}  // namespace

CUICostumeSlotBooster::CUICostumeSlotBooster(CUIMgr* manager) : CUIBase(kWindowId), uiMgr(manager) {
    LoadLayout("08_made_cumanage.ui");
    // The Control values are fixed indexes into the layout, so a layout with another number of
    // controls keeps the window from opening.
    if (GetControlCount() != size_t(kControls)) SetOpenable(false);
}

bool CUICostumeSlotBooster::SocketOccupied(int i) const {
    // Pointer and range are tested before the entry is read, so a caller may ask with no costume
    // loaded or with an index outside 0 to 3.
    return socketInfo && i >= 0 && i < kSockets && socketInfo->entries[i].state != 0;
}

void CUICostumeSlotBooster::Activate() {
    CUIBase::Activate();
    CUIMgr* ui = CostumeUi(uiMgr);
    // If window 545 is not found or has another type, the costume stays null, the count becomes 0
    // and all socket controls are hidden.
    auto* explain = ui ? dynamic_cast<CCostumeItemSocketExplain*>(ui->FindWindowById(kExplainWindow)) : nullptr;
    costumeItem = explain ? explain->GetItem() : nullptr;
    targetSocket = -1;
    SetRequestPending(false);
    hoveredBoosterType = 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    socketInfo = costumeItem && items ? items->GetSocketInfo(costumeItem) : nullptr;
    // The cap keeps the count within the four sockets of the layout: a count of 6 becomes 4, and a
    // count of 2 shows sockets 0 and 1 and hides 2 and 3.
    const int n = costumeItem && items ? std::min(items->GetSocketCount(costumeItem), int(kSockets)) : 0;
    socketCount = n;
    for (int i = 0; i < kSockets; ++i) {
        for (CUIControlBase* control : {GetControl(kFirstSocketButton + i), GetControl(kFirstSocketImage + i)}) {
            if (!control) continue;
            control->SetVisible(i < n);
            control->SetEnabled(i < n);
        }
    }
}

void CUICostumeSlotBooster::Deactivate() {
    // The marks come off before the pointers are dropped; afterwards nothing here could reach the
    // items to free them.
    if (costumeItem) costumeItem->inUse = false;
    if (boosterItem) boosterItem->inUse = false;
    socketInfo = nullptr;
    socketCount = 0;
    costumeItem = nullptr;
    boosterItem = nullptr;
    CUIBase::Deactivate();
    if (CUIMgr* ui = CostumeUi(uiMgr)) ui->CloseWindowLater(kExplainWindow);
}

bool CUICostumeSlotBooster::OnLButtonDown() {
    // While an answer is awaited the press counts as handled but does nothing, so the window can
    // be neither dragged nor closed by its buttons.
    if (IsWaiting()) return true;
    return hud::PressAndStartDrag(*this, kTitle, dragOffset[0], dragOffset[1]);
}

bool CUICostumeSlotBooster::OnLButtonUp() {
    if (IsWaiting()) return true;
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kClose || index == kClose2) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = CostumeUi(uiMgr)) ui->CloseWindow(kWindowId);
    }
    return true;
}

bool CUICostumeSlotBooster::OnLButtonDblClk() {
    if (IsWaiting()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        // Controls 7 to 10 are the socket buttons, so control 9 stands for socket 2.
        if (index < kFirstSocketButton || index >= kFirstSocketButton + kSockets) continue;
        if (!GetControl(index)->OnLButtonDblClk()) continue;
        const int socket = index - kFirstSocketButton;
        if (!SocketOccupied(socket) || !costumeItem) continue;
        // The mark is set only when the send returned 0; after a failed send the player can
        // double-click again at once.
        if (SendCostumeBoosterRemove(*costumeItem, uint8_t(socket)) == 0) SetRequestPending(true);
        return true;
    }
    return false;
}

bool CUICostumeSlotBooster::OnMouseMove() {
    // Hover state is cleared before the waiting test, so no item info stays on screen while a
    // request is pending.
    hoveredBoosterType = 0;
    hoveredSocket = -1;
    if (IsWaiting()) return true;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffset[0], dragOffset[1], x, y)) SetPosition(x, y);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        if (!GetControl(index)->OnMouseMove()) continue;
        // The images (2 to 5) come before the buttons (7 to 10) in this loop. Returning at an
        // image would end the search before its button could set the hovered socket.
        if (index >= kFirstSocketImage && index < kFirstSocketImage + kSockets) continue;
        if (index >= kFirstSocketButton && index < kFirstSocketButton + kSockets) {
            const int socket = index - kFirstSocketButton;
            if (socketInfo) hoveredSocket = socket;
            if (SocketOccupied(socket)) hoveredBoosterType = socketInfo->entries[socket].itemType;
        }
        return true;
    }
    return HitTest();
}

void CUICostumeSlotBooster::Show() {
    ShowImagesAndControls();
    petsvc::DrawSlotItem(costumeItem, GetControl(kIconPlace), false);
    for (int i = 0; i < kSockets; ++i) {
        CUIControlBase* button = GetControl(kFirstSocketButton + i);
        if (button && button->IsVisible() && SocketOccupied(i))
            craft::DrawIconAt(craft::IconOfType(uint32_t(socketInfo->entries[i].itemType)), button);
    }
    // The item info is drawn after the icons so that they do not cover it.
    if (hoveredBoosterType && hoveredSocket >= 0)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemTypeInfo(uint32_t(hoveredBoosterType), true, 0, 0, nullptr, nullptr, 0, 0);
}

void CUICostumeSlotBooster::InsertBooster(NuvorItem* booster) {
    // A booster already on its way keeps its place until the answer.
    if (!booster || IsWaiting()) return;
    // A socket the costume does not have takes nothing.
    for (int i = 0; i < socketCount; ++i) {
        // The scan takes the lowest free socket: with three sockets and 0 and 2 filled, the
        // booster goes to 1.
        if (SocketOccupied(i)) continue;
        targetSocket = i;
        boosterItem = booster;
        SendInsert();
        return;
    }
    // This is also reached when the count is 0, as with no costume loaded.
    petsvc::Post(kTextFull, 12);
}

void CUICostumeSlotBooster::SendInsert() {
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (!craft::LocalPlayer() || IsWaiting()) return;
    // If the slot manager is missing or busy with another request, the chosen booster is let go
    // rather than queued.
    if (!slots || slots->IsRequestPending()) {
        Reset();
        return;
    }
    // The mark is set before the remaining checks; each failing exit below goes through Reset,
    // which takes it back together with the booster's inUse flag.
    SetRequestPending(true);
    if (!costumeItem || !boosterItem || targetSocket < 0) {
        Reset();
        return;
    }
    boosterItem->inUse = true;
    if (SendCostumeBoosterInsert(*costumeItem, *boosterItem, uint8_t(targetSocket)) != 0) Reset();
}

void CUICostumeSlotBooster::OnInsertResult(const uint8_t* bytes, size_t size) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (items) items->ApplySocketChange(bytes, size);
    if (NuvorItem* booster = boosterItem) {
        char text[512] = {};
        // The name is read while the booster still exists, since the item is deleted a few lines
        // further down.
        const std::string name = craft::NameOfType(booster->GetId().type);
        if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(kTextInserted, text, sizeof text, "%s", name.c_str());
        hud::ChatLine(text, 12);
        boosterItem = nullptr;  // forgotten before it is deleted
        if (NuvorItemSlotManager* slots = craft::LocalSlots())
            slots->DeleteSlotItem(booster, __LINE__, __FILE__, "Delete Equipment Socket Booster");
    }
    Reset();
}

void CUICostumeSlotBooster::OnRemoveResult(const uint8_t* bytes, size_t size) {
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ClearSocketEntry(bytes, size);
    if (NuvorItem* booster = boosterItem) {
        boosterItem = nullptr;
        if (NuvorItemSlotManager* slots = craft::LocalSlots())
            slots->DeleteSlotItem(booster, __LINE__, __FILE__, "Delete Equipment Socket Booster");
    }
    Reset();
}

void CUICostumeSlotBooster::Reset() {
    if (!craft::LocalPlayer()) return;
    // A booster still held here belongs to an insert that did not go through, so it is freed for
    // use again. After a successful insert the pointer is already null and no sound plays.
    if (boosterItem) {
        NuvorItemManager::PlayItemSound(boosterItem->GetId().type);
        boosterItem->inUse = false;
        boosterItem = nullptr;
    }
    // Only this window's mark: another window's pending request stays.
    SetRequestPending(false);
    hoveredBoosterType = 0;
    targetSocket = -1;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // An answer may have changed the sockets, so the record is fetched again; the socket count
    // stays as Activate found it.
    if (costumeItem && items) socketInfo = items->GetSocketInfo(costumeItem);
}

void CUICostumeSlotBooster::RefreshSocketWindow() {
    CUIMgr* ui = CostumeUi(uiMgr);
    auto* sockets = ui ? dynamic_cast<CCostumeItemSocketExplain*>(ui->FindWindowById(kExplainWindow)) : nullptr;
    // Running Activate again makes the open window 545 take up the changed sockets; a closed one
    // is left alone.
    if (sockets && ui->IsWindowOpen(kExplainWindow)) sockets->Activate();
}

void CUICostumeSlotBooster::TakeBoosterAnswer(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return;
    // Byte 0 is the result. On an error the window is reset first, so it can take a new request
    // while the message shows.
    if (bytes[0] != 0) {
        Reset();
        ShowProcessError(bytes[0]);
        return;
    }
    // From here the kept copy is read at its fixed size, not the caller's buffer.
    KeepAnswer(bytes, size, kBoosterAnswerSize);
    OnInsertResult(GetAnswer().data(), kBoosterAnswerSize);
    RefreshSocketWindow();
}

void CUICostumeSlotBooster::TakeBoosterItemAnswer(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return;
    if (bytes[0] != 0) {
        Reset();
        ShowProcessError(bytes[0]);
        return;
    }
    KeepAnswer(bytes, size, kItemAnswerSize);
    OnRemoveResult(GetAnswer().data(), kItemAnswerSize);
    QR_ITEM record;
    // A record whose type and id are both 0 carries no item, so nothing is added to the bags.
    if (QR_ITEM::Read(GetAnswer().data() + kRecordAt, QR_ITEM::kSize, record) && (record.type != 0 || record.id != 0))
        if (NuvorItemSlotManager* slots = craft::LocalSlots()) slots->AddReturnedItem(record);
    RefreshSocketWindow();
}

void CUICostumeSlotBooster::OnModelChanged(int change) {
    if (change != craft::kCostumeBoosterAnswer && change != craft::kCostumeBoosterItem) return;
    // An empty answer ends at the size test at the top of either method.
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    if (change == craft::kCostumeBoosterAnswer) TakeBoosterAnswer(answer.data(), answer.size());
    else TakeBoosterItemAnswer(answer.data(), answer.size());
}
