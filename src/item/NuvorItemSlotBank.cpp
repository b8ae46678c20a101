// Deposits of items and money into the bank, the costume bank and the guild warehouse, and the
// warehouse's money withdrawal: the requests of the local player's slot manager and their answers.
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Network/BankMessages.h"
#include "Network/ItemMessages.h"
#include "Network/WorldMessageKit.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdio>

namespace {

// The slot manager's first duplicate report uses the same number, so the two kinds of
// occupied-slot report are told apart by their subject.
constexpr int kGuildDepositReport = 3962;

// A non-player character (type word high half 5) with an id.
bool IsBankerKey(const NuvorID2& key) { return (key.type >> 16) == 5 && key.id != 0; }

// The bank window of the service: the bank manager with content switch 139, else the NPC banker.
screens::BankWindowState* CurrentBank() { return screens::FindBankWindow(CurrentBankWindowId()); }

// Counts as proof of a bank visit on its own: deposits accept either this or a banker key.
bool BankWindowShown() {
    screens::BankWindowState* bank = CurrentBank();
    return bank && bank->BankShown();
}

// The banker window exists but is not shown.
bool BankerListedHidden() {
    return screens::WindowExists(screens::kNpcBankerWindow) && !screens::IsWindowOpen(screens::kNpcBankerWindow);
}

// Gives 0 without a player or status record, so a deposit of a positive amount is then refused.
int64_t BankLocalMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

void BankShowError(int code) { ShowCurrentBankError(code); }
void BankGuildResult(int code) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
}

// Item classes (attribute 1) that never go into the guild warehouse.
bool IsWarehouseBoundClass(int description) {
    switch (description) {
        // The classes of IsBoundDescription in the slot manager, with 5 added.
        case 5: case 9: case 10: case 12: case 14: case 18: case 19: case 20: return true;
        default: return false;
    }
}

}  // namespace

// Common end of both bank deposits. The item does not leave its bag here; it is only marked until
// the answer comes. The value is kept in request.extra and is not part of the message.
bool NuvorItemSlotManager::SendItemDeposit(uint32_t opcode, NuvorItem* item, const NuvorID2& key, int bankSlot,
                                           int value) {
    if (request.requestPending || !item) return false;
    worldmsg::Request body;
    // Inventory, slot and bank slot take one byte each, so they must lie within 0 to 255.
    body.U32(key.type).U32(key.id).U32(item->GetId().id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()))
        .U8(uint8_t(bankSlot));
    if (body.Send(opcode) != 0) return false;
    // Fields of an earlier request, such as a destination item, must not survive into this one. A
    // failed send has returned before this point and leaves both request and item untouched.
    request.Clear();
    request.item = item;
    request.srcInven = item->GetInven();
    request.srcSlot = item->GetSlot();
    request.destSlot = bankSlot;
    request.extra = value;
    request.itemId = item->GetId().id;
    request.opcode = opcode;
    request.requestPending = 1;
    item->inUse = true;
    return true;
}

bool NuvorItemSlotManager::TryDepositToBank(NuvorItem* item, const NuvorID2& key, int bankSlot, int value) {
    if (!BankWindowShown() && !IsBankerKey(key)) return false;
    return SendItemDeposit(RCM_BANK_DEPOSIT, item, key, bankSlot, value);
}

// The release needs request.itemId, so it has to come before the request is cleared. The item
// itself is not moved here; only its mark, the window's deposit state and the weight change.
void NuvorItemSlotManager::BankDepositResult(int code) {
    ReleaseItemById(request.itemId);
    screens::BankWindowState* bank = CurrentBank();
    if (bank) bank->EndDeposit();
    if (code != 0 && bank) BankShowError(code);
    request.Clear();
    UpdateWeight(true);
}

// Stricter than the ordinary bank: an open window does not replace the banker key.
bool NuvorItemSlotManager::TryDepositToCostumeBank(NuvorItem* item, const NuvorID2& key, int bankSlot, int value) {
    if (!IsBankerKey(key)) return false;
    return SendItemDeposit(RCM_COSTUME_BANK_DEPOSIT, item, key, bankSlot, value);
}

void NuvorItemSlotManager::CostumeDepositResult(int code) {
    ReleaseItemById(request.itemId);
    if (code != 0 && screens::WindowExists(screens::kCostumeBankerWindow)) PostBankError(code, BankErrorTable::kBankMessage);
    request.Clear();
    UpdateWeight(true);
}

// Money requests do not occupy the pending request, so they can go out while an item request
// waits. True means the checks passed.
bool NuvorItemSlotManager::DepositMoneyToBank(uint64_t amount, const NuvorID2& key) {
    if (amount == 0 || (!BankWindowShown() && !IsBankerKey(key))) return false;
    // The amount is unsigned: 2^63 and above turn negative in the cast and would pass the
    // comparison with the money held, which is why the sign is tested as well.
    if (BankLocalMoney() < int64_t(amount) || int64_t(amount) < 0) {
        Post2120();
        return false;
    }
    worldmsg::Request().U64(amount).U32(key.type).U32(key.id).Send(RCM_BANK_DEPOSIT_MONEY);
    return true;
}

void NuvorItemSlotManager::BankMoneyDepositResult(int code) {
    if (code != 0 && CurrentBank()) BankShowError(code);
    UpdateWeight(true);
}

// The key is demanded only while the banker window exists but is hidden. The limit is the balance
// the bank window holds.
bool NuvorItemSlotManager::WithdrawMoneyFromBank(uint64_t amount, const NuvorID2& key) {
    if (BankerListedHidden() && !IsBankerKey(key)) return false;
    const screens::BankWindowState* bank = CurrentBank();
    // Without a window the balance counts as 0, so the next test refuses whatever amount was asked
    // for.
    const int64_t held = bank ? bank->BankMoney() : 0;
    if (int64_t(amount) <= 0 || int64_t(amount) > held) {
        Post2120();
        return false;
    }
    worldmsg::Request().U64(amount).U32(key.type).U32(key.id).Send(RCM_BANK_WITHDRAW_MONEY);
    return true;
}

void NuvorItemSlotManager::Post2120() { NuvorItemManager::PostLine(NuvorItemManager::Text(2120), 12); }

// The item stays in the bag, marked inUse, until GuildDepositResult moves it. Refusals for a
// waiting request, a lock or an unknown item go through the bank's error text, the class refusal
// through a posted line.
bool NuvorItemSlotManager::TryDepositToGuildWarehouse(uint32_t guildValue, uint32_t itemId, int page, int slot) {
    if (request.requestPending) {
        BankShowError(96);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        BankShowError(reason);
        return false;
    }
    NuvorItem* item = FindItemByItemId(itemId);
    if (!item) {
        BankShowError(2);
        return false;
    }
    if (item->inUse) return false;
    if (IsWarehouseBoundClass(item->GetAttribute(IAT_DESCRIPTION))) {
        NuvorItemManager::PostLine(NuvorItemManager::Text(2124), 6);
        return false;
    }
    if (NuvorItemManager* items = NuvorItemManager::GetInstance(); items && items->CheckHeldItemTradeLock()) return false;
    worldmsg::Request body;
    // The page travels as a wire code, which GuildDepositResult turns back with WireCodeToPage.
    body.U32(guildValue).U32(itemId).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()))
        .U8(uint8_t(CGuildWareHouse::PageToWireCode(page))).U8(uint8_t(slot));
    if (body.Send(RCM_GUILD_WAREHOUSE_DEPOSIT) != 0) return false;
    // The item pointer is not recorded, because the answer brings the item id and the item is
    // looked up again.
    request.requestPending = 1;
    request.opcode = RCM_GUILD_WAREHOUSE_DEPOSIT;
    request.itemId = itemId;
    item->inUse = true;
    return true;
}

// Works from the id, page and slot of the answer, not from the recorded request. The item is
// unmarked for success and error alike, and the request ends on every path.
bool NuvorItemSlotManager::GuildDepositResult(int code, uint32_t itemId, int pageCode, int slot) {
    NuvorItem* item = FindItemByItemId(itemId);
    if (item) item->inUse = false;
    if (code != 0) {
        BankGuildResult(code);
    } else {
        const int page = CGuildWareHouse::WireCodeToPage(pageCode);
        CGuildWareHouse* house = g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr;
        // Page and slot come from the message, so both are checked before a warehouse slot is read
        // or written.
        const bool place = page != CGuildWareHouse::kNoPage && slot >= 0 && slot < CGuildWareHouse::kSlots;
        if (item && house && place) {
            if (house->GetSlotItem(page, slot)) {
                // The warehouse slot is taken: reported, and the item stays in the bag.
                char body[256];
                std::snprintf(body, sizeof body,
                              "Deposit Item To GuildWareHouse From Inven DragItem:%d, iWareHouseInven:%d, "
                              "iWareHouseSlot:%d",
                              int(itemId), page, slot);
                SendBugReport(kGuildDepositReport, "Deposit Item To GuildWareHouse", body);
            } else {
                // The bag lets go before the warehouse takes the item, so that it never lies in
                // both. ClearSlotItem does not delete it; the same object moves over.
                ClearSlotItem(item, __LINE__, __FILE__, "DepositToGuildWareHouse Result");
                house->SetSlotItem(page, slot, item);
                // From here the inventory field holds a warehouse page. It is changed after the
                // clear because ClearSlotItem uses the old fields to find and log the bag slot.
                item->SetInven(page);
                item->SetSlot(slot);
                // A timed item's time runs on from its arrival in the warehouse, as in the bank.
                if (worldmsg::ContentOn(154) && item->expireTime > 0.0) item->StampTime();
            }
        }
    }
    request.Clear();
    UpdateWeight(true);
    return true;
}

bool NuvorItemSlotManager::DepositMoneyToGuild(uint32_t guildValue, uint64_t amount) {
    if (BankLocalMoney() < int64_t(amount) || int64_t(amount) < 0) {
        BankGuildResult(105);
        return false;
    }
    worldmsg::Request().U32(guildValue).U64(amount).Send(RCM_GUILD_WAREHOUSE_DEPOSIT_MONEY);
    return true;
}

// The warehouse balance is tested before the rank, so a member asking for too much sees 106 and
// not 110. A missing warehouse also gives 106.
bool NuvorItemSlotManager::WithdrawMoneyFromGuild(uint32_t guildValue, uint64_t amount) {
    const CGuildWareHouse* house = g_pGuildDataMgr ? g_pGuildDataMgr->GetWareHouse() : nullptr;
    if (!house || house->money < amount) {
        BankGuildResult(106);
        return false;
    }
    const CPlayer* player = g_pPlayerEntity;
    // Refuses a player who has a guild id but is not the guild master.
    if (player && player->GetGuildId() != 0 && !player->IsGuildMaster()) {
        BankGuildResult(110);
        return false;
    }
    worldmsg::Request().U32(guildValue).U64(amount).Send(RCM_GUILD_WAREHOUSE_WITHDRAW_MONEY);
    return true;
}
