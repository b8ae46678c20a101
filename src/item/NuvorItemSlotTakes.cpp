// Taking items out of the storages (guild warehouse, consignment storage, the event container),
// the remote bank item, and the answers that bring a storage's item into the bags.
#include "item/NuvorItemSlotManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Network/ItemMessages.h"
#include "Network/Disposer.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace {

constexpr int kPendingCode = 96;

// True only when the network core exists and SendProtocol returns 0, which lets a caller hold back
// the pending state after a failed send.
bool TakesSend(uint32_t opcode, const ItemRequestBlock& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block.Data(), NuvorID2()) == 0;
}

void TakesGuildResult(int code) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
}

// A null item, a missing script or sound system, or an empty sound name simply plays nothing.
void TakesPickupSound(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (script && sound && !script->pickupSound.empty()) sound->PlaySound(script->pickupSound.c_str(), false, 0.0f);
}

bool TakesWindowOpen(int id) { return screens::IsWindowOpen(id); }

}  // namespace

// Runs the local refusals first and then sends the withdrawal. No item moves here: the warehouse
// item is only remembered in the request, and a false result leaves the request as it was.
bool NuvorItemSlotManager::TryTakeFromGuildWarehouse(uint32_t guildValue, uint32_t itemId, int page, int inven,
                                                     int slot, int count) {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    if (request.requestPending) {
        NuvorItemManager::ShowError(kPendingCode);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    // A guild member takes only as the master or from grade 4 on.
    if (player->GetGuildId() != 0) {
        // Without guild data nobody counts as master, so the grade alone decides: grade 3 is
        // refused with result 110, grade 4 passes. A player with guild id 0 skips this test.
        const bool master = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild() && player->IsGuildMaster();
        if (!master && player->guildLevel < 4) {
            TakesGuildResult(110);
            return false;
        }
    }
    CGuildWareHouse* house = g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr;
    int heldPage = 0, heldSlot = 0;
    NuvorItem* item = house ? house->FindItemById(itemId, &heldPage, &heldSlot) : nullptr;
    if (!item) return false;
    const CItemScript* script = item->GetScript();
    const CharacterStatusRecord* status = player->GetStatus();
    // Only ordinary pages charge the fee, and the test is skipped when the script or status is
    // missing. A fee equal to the money passes: with a fee of 500, 500 is enough and 499 gives
    // result 111.
    if (CGuildWareHouse::IsOrdinaryPage(page) && script && status && script->guildBankFee > status->money) {
        TakesGuildResult(111);
        return false;
    }
    ItemRequestBlock block;
    // Two 32-bit values and four single bytes follow in this order, so inven, slot and count must
    // each fit in a byte. The page travels as its wire code, not as the local number.
    block.U32(guildValue).U32(itemId).U8(CGuildWareHouse::PageToWireCode(page)).U8(inven).U8(slot).U8(count);
    if (!TakesSend(RCM_GUILD_WAREHOUSE_WITHDRAW, block)) return false;
    // Set only after a successful send; otherwise a request that never left would block the next
    // ones.
    request.requestPending = 1;
    request.opcode = RCM_GUILD_WAREHOUSE_WITHDRAW;
    request.item = item;
    request.itemId = itemId;
    return true;
}

// Refuses silently when a request is pending or the item is null, unlike the warehouse and event
// requests, which show an error for a pending request.
bool NuvorItemSlotManager::RequestMoveFromConsignStorage(NuvorItem* item) {
    if (request.requestPending || !item) return false;
    ItemRequestBlock block;
    block.Id(item);
    if (!TakesSend(RCM_CONSIGN_STORAGE_TAKE, block)) return false;
    // A fresh request replaces the whole old one, so no field of an earlier use remains beside the
    // new item.
    request = PendingItemRequest();
    request.requestPending = 1;
    request.opcode = RCM_CONSIGN_STORAGE_TAKE;
    request.item = item;
    return true;
}

bool NuvorItemSlotManager::OnMoveFromConsignStorageResult(const QR_ITEM& record, int code) {
    // The mouse lets go of a consignment item whatever the code says, so a refused move does not
    // leave it carried.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->IsKind(CMouseHandler::kConsignItem))
        mouse->Clear();
    if (code == 0) {
        // An occupied target slot means the item joined a stack. The record's stack replaces the
        // old count instead of adding to it: 3 held and 10 in the record gives 10. An empty slot
        // gets a new item built from the record.
        if (NuvorItem* held = GetItem(record.inventory, record.slot)) {
            held->SetAttribute(IAT_CUR_STACK, record.stack);
            TakesPickupSound(held);
        } else if (NuvorItem* item = PlaceArrivedItem(record, "MoveItemFromConsignStorageToInvenResult true",
                                                      "consign storage item create fail")) {
            TakesPickupSound(item);
        }
    }
    // The request ends before the window hears of it: a take-all run sends the next move at once.
    ClearPendingRequest();
    UpdateWeight(true);
    screens::Deliver(screens::kConsignmentWindow, screens::kConsignStorageMoveAnswered, code);
    return true;
}

bool NuvorItemSlotManager::RequestGetEventItem(int index, uint32_t typeWord) {
    if (!g_pPlayerEntity) return false;
    if (request.requestPending) {
        NuvorItemManager::ShowError(kPendingCode);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    ItemRequestBlock block;
    block.U32(uint32_t(index)).U32(typeWord);
    TakesSend(RCM_EVENT_ITEM_GET, block);
    request.requestPending = 1;
    request.opcode = RCM_EVENT_ITEM_GET;
    return true;
}

// The common end of the event, mall, exchange mall and virtual item answers, which differ only in
// their tags. The pending item is released and the request cleared on failure too, so that a
// refused take does not hold up the next one.
bool NuvorItemSlotManager::ArrivedRecordResult(int code, const QR_ITEM& record, const char* stackTag,
                                               const char* newTag) {
    ReleasePendingItem();
    NuvorItem* item = nullptr;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
    } else if ((item = FindItemByItemId(record.id)) != nullptr) {
        // The id is already in the bags, so no second item is made; record.stack is the new total,
        // not the amount added.
        item->SetCurStack(record.stack, stackTag);
    } else {
        item = PlaceArrivedItem(record, newTag, "take item create fail");
    }
    ClearPendingRequest();
    UpdateWeight(true);
    // Code 0 alone is not enough: when the arrived item could not be placed, item is null and the
    // result is false.
    return code == 0 && item;
}

bool NuvorItemSlotManager::GetEventItemResult(int code, const QR_ITEM& record) {
    return ArrivedRecordResult(code, record, "GetEventItem Ret", "Get EventItem");
}
bool NuvorItemSlotManager::GetMallItemResult(int code, const QR_ITEM& record) {
    return ArrivedRecordResult(code, record, "GetMallItem Ret", "Get MallItem");
}
bool NuvorItemSlotManager::GetExchangeMallItemResult(int code, const QR_ITEM& record) {
    return ArrivedRecordResult(code, record, "GetExchangeMallItem Ret", "Get MallItem");
}
bool NuvorItemSlotManager::GetVirtualItemResult(int code, const QR_ITEM& record) {
    return ArrivedRecordResult(code, record, "GetVirtualItem Ret", "Get GetVirtualItem");
}

// Passes the item to the PIN window or straight to the bank window and marks it in use once one of
// them takes it. Each refusal comes before that mark, so a refused item can be tried again. The
// pending request is only read here, not set.
void NuvorItemSlotManager::TryUseRemoteBankItem(NuvorItem* item) {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !item) return;
    if (TakesWindowOpen(screens::kClientTradeWindow)) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return;
    }
    // A fallen player calls no bank.
    if (player->IsInStateGroup0D()) {
        worldmsg::Post(worldmsg::Text(1400019), 12);
        return;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return;
    }
    // The in-use mark from an earlier call stops a second use of the same item while a window
    // still holds it.
    if (request.requestPending || item->inUse) return;
    if (TakesWindowOpen(screens::kNpcBankerWindow) || TakesWindowOpen(screens::kBankManagerWindow) ||
        TakesWindowOpen(screens::kBankPinWindow)) {
        worldmsg::Post(worldmsg::Text(4508), 6);
        return;
    }
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    const Vector3& at = player->position;
    // The player must stand where terrain attribute 1 holds; a missing terrain manager counts as a
    // refusal.
    if (!terrain || !terrain->GetAttribute(1, at.x, at.y, at.z)) {
        worldmsg::Post(worldmsg::Text(4509), 6);
        return;
    }
    if (!screens::WindowsStand()) return;
    // A bank PIN is asked first: the PIN window, opened with parameter 1 (no banker to stand by),
    // takes the item while the bank's PIN is set and the correct PIN sends the remote request.
    if (worldmsg::ContentOn(144) && screens::HandItem(screens::kBankPinWindow, item)) {
        // Marked only once the PIN window has accepted the item. If content 144 is off or the
        // window declines, control falls through to the bank window below.
        item->inUse = true;
        return;
    }
    const int bankId = CurrentBankWindowId();
    screens::CloseWindow(bankId);
    // The bank window asks for its list with the item, unless it already waits for one.
    screens::BankWindowState* bank = screens::FindBankWindow(bankId);
    // A missing window state or a refused OpenRemote returns before the mark, which leaves the
    // item usable.
    if (!bank || !bank->OpenRemote(item)) return;
    item->inUse = true;
}

void NuvorItemSlotManager::RemoteBankItemResult(int inven, int slot, int stack, bool failed) {
    NuvorItem* item = GetItem(inven, slot);
    if (!item) return;
    // The mark and the pending flag go before the failure check, so a failed use frees the item
    // with its stack unchanged. Clearing the mark later would touch an item that DeleteSlotItem
    // may have removed.
    item->inUse = false;
    request.requestPending = 0;
    if (failed) return;
    // stack is what remains after the use: 4 sets the count to 4, while 0 or less removes the item
    // from its slot.
    if (stack > 0) item->SetCurStack(stack, "Used Remote BankItem");
    else DeleteSlotItem(item, __LINE__, __FILE__, "Used Remote BankItem");
    ClearPendingRequest();
    UpdateWeight(true);
    remoteBankUsed = true;
}
