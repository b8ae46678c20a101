// The fishing items of the inventory: a bait goes to the player's fishing game, a fishing item asks
// the server for its roulette prize (0x0314) and the answer starts the prize roulette.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "MiniGame/FishManager.h"
#include "Network/ItemUseMessages.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>

namespace {


bool FishingContentOn() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(56);
}

bool RouletteRunning() { return screens::AskWindow(screens::kFishingRouletteWindow, screens::kAskRouletteRunning) != 0; }

CFishManager* LocalFishing() { return g_pPlayerEntity ? g_pPlayerEntity->GetFishing() : nullptr; }

}  // namespace

// Refusals run from general to specific, and nothing is changed until the game is known to accept
// bait. Only the lock reason, a pending request and a game that cannot take bait tell the player
// why; the other refusals are silent.
bool NuvorItemSlotManager::TryUseFishingBait(NuvorItem* item) {
    if (!item || !FishingContentOn() || TradeWindowBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) {
        NuvorItemManager::PostLine(NuvorItemManager::Text(4201), 9);
        return false;
    }
    if (item->inUse) return false;
    CFishManager* fishing = LocalFishing();
    if (!fishing) return false;
    if (!fishing->CanTakeBait()) {
        fishing->Stop();
        ShowFishingResult(23);
        return false;
    }
    // The rod goes in before the bait, but finding none does not stop the bait from being offered.
    TakeFishingRod(*fishing);
    fishing->TakeBait(item);
    // Success is read back from the item: if its inUse flag is still clear after the hand-over,
    // the caller gets false.
    return item->inUse;
}

// The rod the cast names: the first idle rod in the bags, locked while the fishing window holds it.
void NuvorItemSlotManager::TakeFishingRod(CFishManager& fishing) {
    // A rod already held stays, so a second bait does not lock another one.
    if (fishing.toolItem) return;
    if (NuvorItem* rod = FindItemOfKind(kFishingRodKind); rod && !rod->inUse) {
        fishing.toolItem = rod;
        rod->inUse = true;
    }
}

bool NuvorItemSlotManager::TryUseFishingItem(NuvorItem* item) {
    return SendFishingUseRequest(item, RCM_FISHING_ROULETTE, true);
}

bool NuvorItemSlotManager::TryUseFishingRouletteItem(NuvorItem* item) {
    return SendFishingUseRequest(item, RCM_ITEM_USE_FISHING, false);
}

// The refusals the fishing items share (the roulette must not be running), then the item reference.
bool NuvorItemSlotManager::SendFishingUseRequest(NuvorItem* item, uint32_t opcode, bool needsFishing) {
    if (!FishingContentOn() || TradeWindowBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    // needsFishing narrows this refusal, not the request: when it is set and there is no local
    // fishing game, the roulette is not asked about and the request goes on. When it is clear, a
    // running roulette refuses the use.
    if ((!needsFishing || LocalFishing()) && RouletteRunning()) {
        ShowFishingResult(18);
        return false;
    }
    if (!item || item->inUse) return false;
    // Stored only after every refusal, so a refused use does not replace the item remembered
    // earlier. ExchangeFishingItemResult takes the spent item from here.
    storedItem1 = item;
    ItemRequestBlock block;
    block.Ref(item);
    return SendAndRecord(opcode, block.bytes, UseRequestOf(item), nullptr);
}

void NuvorItemSlotManager::FishingItemResult(int code, const QR_ITEM& record) {
    // Released before the code is looked at, so a refused use frees the item and the request just
    // as a granted one does.
    ReleasePendingItem();
    ClearPendingRequest();
    if (code != 0) {
        if (LocalFishing()) ShowFishingResult(code);
        return;
    }
    // An answer that arrives while the roulette window is open or running is dropped, leaving the
    // prize on show undisturbed.
    if (screens::IsWindowOpen(screens::kFishingRouletteWindow) || RouletteRunning()) return;
    // The prize travels as the record's fixed-size bytes in a local buffer, which exists only
    // until this method returns.
    uint8_t prize[QR_ITEM::kSize];
    record.Write(prize);
    screens::Deliver(screens::kFishingRouletteWindow, screens::kFishingPrizeArrived, prize, sizeof prize);
}

void NuvorItemSlotManager::FishingCatchResult(const QR_ITEM& record) {
    request.requestPending = 0;
    // With no player, no fishing under way or no bait, nothing is spent, but the catch is still
    // placed below.
    CFishManager* fishing = LocalFishing();
    // The bait in the water is spent: the game lets go of it first, as its last piece leaves the bags.
    if (NuvorItem* bait = fishing && fishing->fishing ? fishing->GetFishingBait() : nullptr) {
        // Identity, place and remaining count are copied while the game still holds the bait, so
        // nothing reads the item after its release. A stack of 5 leaves 4; a stack of 1 or 0
        // leaves 0.
        const NuvorID2 id = bait->GetId();
        const int inven = bait->GetInven(), slot = bait->GetSlot(), left = std::max(0, bait->GetAttribute(IAT_CUR_STACK) - 1);
        fishing->ReleaseBait();
        EraseItemResult(true, id.type, id.id, inven, slot, left);
    }
    if (NuvorItem* item = PlaceArrivedItem(record, "Fishing GetItem!", "Fishing End Item Create Fail!!"))
        PostArrival(item, item->GetAttribute(IAT_CUR_STACK));
    UpdateWeight();
}

void NuvorItemSlotManager::ExchangeFishingItemResult(const QR_ITEM& record) {
    request.requestPending = 0;
    if (NuvorItem* used = storedItem1) {
        // The member is cleared before the erase, so it cannot keep pointing at an item whose last
        // piece has gone.
        storedItem1 = nullptr;
        used->inUse = false;
        EraseItemResult(true, used->GetId().type, used->GetId().id, used->GetInven(), used->GetSlot(),
                        std::max(0, used->GetAttribute(IAT_CUR_STACK) - 1));
    }
    int gained = 0;
    NuvorItem* item = FindItemByItemId(record.id);
    if (item) {
        const int before = item->GetAttribute(IAT_CUR_STACK);
        // The record carries the new total, not the amount added. With 3 held and a record of 5,
        // gained becomes 2; it is measured from the item itself, so the posted number matches what
        // the stack really rose by.
        item->SetCurStack(record.stack, "ExchangeFishingItem Result");
        ReportStackOverflow(item, record, "Exchange Fishing item stack err ");
        gained = item->GetAttribute(IAT_CUR_STACK) - before;
    } else if ((item = PlaceArrivedItem(record, "Fishing GetItem!", "Fishing Exchange Item Create Fail!!")) != nullptr) {
        // A newly placed item had no earlier stack, so its whole count is the gain.
        gained = item->GetAttribute(IAT_CUR_STACK);
    }
    if (item) PostArrival(item, gained);
    UpdateWeight();
}
