/*
 * Keeps the client's copy of the guild warehouse in step with the server. The Request methods
 * check a page action against the local slots and send it without touching them; the matching
 * On...Result method applies the change when the answer arrives, finding items again by id because
 * only ids come back. Pages are 0-11 in here and one-byte codes in messages, so ToPageCode is
 * applied on the way out and ToPage on the way in. The slots own their items, and an item's own
 * page and slot must be updated whenever it is placed. The money lines at the end are built from
 * numbered texts and use none of this state.
 */
#include "Guild/GuildWareHouse.h"

#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "Guild/GuildDataManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/WorldMessageKit.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"
#include "Network/ItemMessages.h"
#include "utility/ScreenPort.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

CGuildWareHouse::CGuildWareHouse() {
    CreateInventories(kPages);
    for (int page = 0; page < kPages; ++page) OpenInventory(page, kSlots);
}

// The warehouse owns what its slots hold, so the items of each page are deleted here.
CGuildWareHouse::~CGuildWareHouse() {
    for (int page = 0; page < kPages; ++page) DeletePageItems(page);
}

// Codes 160-169 belong to no page and give 255, as does anything outside the two ranges. For
// example, 153 gives page 2 and 170 gives 170 - 161 = 9.
int CGuildWareHouse::ToPage(int code) {
    if (code >= 151 && code <= 159) return code - 151;
    if (code >= 170 && code <= 172) return code - 161;
    return kNoPage;
}

int CGuildWareHouse::ToPageCode(int page) {
    if (page >= 0 && page <= 8) return page + 151;
    if (page >= 9 && page <= 11) return page + 161;
    return kNoPage;
}

// A page outside 0-11 belongs to neither class, so this also works as the range check for page
// requests: a page of 255 is refused even against itself.
bool CGuildWareHouse::IsSamePageClass(int page1, int page2) {
    const auto special = [](int p) { return p >= 9 && p < kPages; };
    return (IsOrdinaryPage(page1) && IsOrdinaryPage(page2)) || (special(page1) && special(page2));
}

// page and slot may be null when the caller needs only the item. They are left untouched when
// nothing is found, so test the returned item before using them.
NuvorItem* CGuildWareHouse::FindItemById(uint32_t id, int* page, int* slot) const {
    for (int p = 0; p < kPages; ++p)
        for (int s = 0; s < kSlots; ++s) {
            auto* item = static_cast<NuvorItem*>(GetSlotItem(p, s));
            if (!item || item->GetId().id != id) continue;
            if (page) *page = p;
            if (slot) *slot = s;
            return item;
        }
    return nullptr;
}

void CGuildWareHouse::DeletePageItems(int page) {
    for (int s = 0; s < kSlots; ++s) {
        auto* item = static_cast<NuvorItem*>(GetSlotItem(page, s));
        if (!item) continue;
        // The slot is emptied before the delete so that it never points at a freed item.
        ClearSlot(page, s);
        delete item;
    }
}

NuvorItem* CGuildWareHouse::AddItem(const QR_ITEM& record, int page, int slot) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItem(record) : nullptr;
    if (!item) return nullptr;
    // The stack size is set from the record separately, after the item has been created.
    item->SetAttribute(IAT_CUR_STACK, record.stack);
    // Until the slot accepts the item it belongs to this method, which must delete it on failure.
    if (!SetSlotItem(page, slot, item)) {
        delete item;
        return nullptr;
    }
    // The item carries its own page and slot; both must agree with the slot that holds it.
    item->SetInven(page);
    item->SetSlot(slot);
    return item;
}

int CGuildWareHouse::FindFirstEmptySlot(int page) const {
    // Positions 30-59 never hold items: a full page answers 30.
    for (int s = 0; s < 2 * kSlots; ++s)
        if (s >= kSlots || !GetSlotItem(page, s)) return s;
    return kSlots;
}

namespace {

void WarehouseResult(int code) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(code);
}

// The checks every page request shares; the source item, or null when refused.
NuvorItem* WarehouseRequestSource(const CGuildWareHouse& house, int fromPage, int fromSlot, int toPage) {
    auto* item = static_cast<NuvorItem*>(house.GetSlotItem(fromPage, fromSlot));
    // An empty source slot is refused silently; the other two refusals show a guild result.
    if (!item) return nullptr;
    if (!CGuildWareHouse::IsSamePageClass(fromPage, toPage)) {
        WarehouseResult(101);
        return nullptr;
    }
    const CPlayer* player = g_pPlayerEntity;
    const uint32_t guildValue = player ? player->GetGuildId() : 0;
    // A non-zero guildValue can only have come from a player, so player is not null where its
    // character id is read.
    const bool allowed = guildValue == 0 || (g_pGuildDataMgr && g_pGuildDataMgr->HasGuild() &&
                                             guildValue == player->GetCharacterId());
    if (!allowed) {
        WarehouseResult(110);
        return nullptr;
    }
    return item;
}

// Callers run WarehouseRequestSource first, which has limited both pages to 0-11. The codes are
// then 151-172 and fit the one-byte fields.
GuildWarehouseMove WarehouseMove(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, int toPage, int toSlot) {
    GuildWarehouseMove move;
    move.npcId = npcId;
    move.itemId = itemId;
    move.fromPage = uint8_t(CGuildWareHouse::ToPageCode(fromPage));
    move.fromSlot = uint8_t(fromSlot);
    move.toPage = uint8_t(CGuildWareHouse::ToPageCode(toPage));
    move.toSlot = uint8_t(toSlot);
    return move;
}

// Needed before any slot access with values from a message: ToPage answers 255 for an unknown
// code, and that must not be used as a page index.
bool ValidWarehousePlace(int page, int slot) {
    return page >= 0 && page < CGuildWareHouse::kPages && slot >= 0 && slot < CGuildWareHouse::kSlots;
}

}  // namespace

bool CGuildWareHouse::RequestMove(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, int toPage, int toSlot) {
    if (!WarehouseRequestSource(*this, fromPage, fromSlot, toPage)) return false;
    // 255 here means that the caller chose no slot. On a full page the request still goes out,
    // with slot 30.
    if (toSlot == kNoPage) toSlot = FindFirstEmptySlot(toPage);
    return SendGuildWarehouseMove(WarehouseMove(npcId, itemId, fromPage, fromSlot, toPage, toSlot));
}

bool CGuildWareHouse::RequestSplit(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, int toPage, int toSlot,
                                   int count) {
    if (!WarehouseRequestSource(*this, fromPage, fromSlot, toPage)) return false;
    // This comes after the shared checks, so a request with several faults shows only the first
    // one's result.
    if (count <= 0) {
        WarehouseResult(90);
        return false;
    }
    if (toSlot == kNoPage) toSlot = FindFirstEmptySlot(toPage);
    return SendGuildWarehouseSplit(WarehouseMove(npcId, itemId, fromPage, fromSlot, toPage, toSlot), uint8_t(count));
}

bool CGuildWareHouse::RequestMerge(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, uint32_t targetId,
                                   int toPage, int toSlot, int count) {
    NuvorItem* source = WarehouseRequestSource(*this, fromPage, fromSlot, toPage);
    // The target is looked up by place alone; targetId is passed on to the server without being
    // compared with the item found there.
    auto* target = static_cast<NuvorItem*>(GetSlotItem(toPage, toSlot));
    if (!source || !target) return false;
    // Part of a stack merges too: only more than the source holds, or than the target has room for,
    // is refused.
    if (count <= 0 || count > source->GetAttribute(IAT_CUR_STACK) ||
        target->GetAttribute(IAT_CUR_STACK) + count > target->GetAttribute(IAT_MAX_STACK))
        return false;
    return SendGuildWarehouseMerge(WarehouseMove(npcId, itemId, fromPage, fromSlot, toPage, toSlot), targetId,
                                   uint8_t(count));
}

bool CGuildWareHouse::RequestExchange(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, uint32_t targetId,
                                      int toPage, int toSlot) {
    NuvorItem* source = WarehouseRequestSource(*this, fromPage, fromSlot, toPage);
    // An exchange needs an item at the target as well; an empty target slot is refused silently.
    if (!source || !GetSlotItem(toPage, toSlot)) return false;
    return SendGuildWarehouseSwap(WarehouseMove(npcId, itemId, fromPage, fromSlot, toPage, toSlot), targetId);
}

void CGuildWareHouse::OnMoveResult(int result, uint32_t itemId, int pageCode, int slot) {
    if (result != 0) {
        WarehouseResult(result);
        return;
    }
    int page = 0, from = 0;
    NuvorItem* item = FindItemById(itemId, &page, &from);
    const int to = ToPage(pageCode);
    // A taken target keeps the item where it was.
    if (!item || !ValidWarehousePlace(to, slot) || GetSlotItem(to, slot)) return;
    ClearSlot(page, from);
    SetSlotItem(to, slot, item);
    item->SetInven(to);
    item->SetSlot(slot);
}

void CGuildWareHouse::OnSplitResult(int result, uint32_t sourceId, int sourceStack, uint32_t newId, int pageCode,
                                    int slot, int newStack) {
    if (result != 0) {
        WarehouseResult(result);
        return;
    }
    NuvorItem* source = FindItemById(sourceId, nullptr, nullptr);
    const int page = ToPage(pageCode);
    if (!source) return;
    // The source takes its new stack before the new item's place is checked, so it keeps the
    // server's count even if the new item cannot be placed.
    source->SetAttribute(IAT_CUR_STACK, sourceStack);
    if (!ValidWarehousePlace(page, slot) || GetSlotItem(page, slot)) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The new item copies the source's type and takes the id the server assigned, by which later
    // answers will find it.
    NuvorItem* item = items ? items->CreateItemFromID2(NuvorID2(source->GetId().type, newId)) : nullptr;
    if (!item) return;
    item->SetAttribute(IAT_CUR_STACK, newStack);
    if (!SetSlotItem(page, slot, item)) {
        delete item;
        return;
    }
    item->SetInven(page);
    item->SetSlot(slot);
}

void CGuildWareHouse::OnMergeResult(int result, uint32_t sourceId, int sourceStack, uint32_t targetId, int targetStack) {
    if (result != 0) {
        WarehouseResult(result);
        return;
    }
    int page = 0, slot = 0;
    if (NuvorItem* source = FindItemById(sourceId, &page, &slot)) {
        // A stack merged completely leaves no source: its slot is emptied and the item deleted.
        // Otherwise it stays with what is left, for example 7 after 3 of 10 were merged.
        if (sourceStack == 0) {
            ClearSlot(page, slot);
            delete source;
        } else {
            source->SetAttribute(IAT_CUR_STACK, sourceStack);
        }
    }
    // The target is updated even when the source is not found, as each stack comes from the answer
    // and not from a local sum.
    if (NuvorItem* target = FindItemById(targetId, nullptr, nullptr)) target->SetAttribute(IAT_CUR_STACK, targetStack);
}

void CGuildWareHouse::OnExchangeResult(int result, uint32_t id1, int pageCode1, int slot1, uint32_t id2, int pageCode2,
                                       int slot2) {
    if (result != 0) {
        WarehouseResult(result);
        return;
    }
    int page1 = 0, from1 = 0, page2 = 0, from2 = 0;
    NuvorItem* first = FindItemById(id1, &page1, &from1);
    NuvorItem* second = FindItemById(id2, &page2, &from2);
    const int to1 = ToPage(pageCode1), to2 = ToPage(pageCode2);
    // Two different items and two different valid places are required; otherwise one item could
    // end up in two slots or both in one.
    if (!first || !second || first == second || !ValidWarehousePlace(to1, slot1) || !ValidWarehousePlace(to2, slot2) ||
        (to1 == to2 && slot1 == slot2))
        return;
    // A third item in either place keeps both where they were.
    for (auto [page, slot] : {std::pair{to1, slot1}, std::pair{to2, slot2}}) {
        const NuvorItemBase* held = GetSlotItem(page, slot);
        // In a plain swap each target is held by the other item. With first at page 0 slot 3 and
        // second at page 1 slot 5, first goes to (1, 5) and second to (0, 3), and both pass.
        if (held && held != first && held != second) return;
    }
    // Both old slots are emptied before either item is placed, since each target is usually the
    // other's old slot. Clearing from2 after placing first would remove first again.
    ClearSlot(page1, from1);
    ClearSlot(page2, from2);
    SetSlotItem(to1, slot1, first);
    SetSlotItem(to2, slot2, second);
    first->SetInven(to1), first->SetSlot(slot1);
    second->SetInven(to2), second->SetSlot(slot2);
}

namespace {
// A missing text manager or text gives an empty string, so the line is still built around the
// number.
std::string WarehouseMoneyText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}
}  // namespace

std::string GuildWarehouseMoneyLine(int kind, uint64_t amount, uint64_t balance) {
    // Withdrawals may come as negative amounts; they are shown by size.
    const uint64_t size = int64_t(amount) < 0 ? uint64_t(0) - amount : amount;
    int before = 946, after = 945;
    uint64_t shown = balance;
    switch (kind) {
        case 26:
        case 27:
            return std::string();
        case 6: before = 950, after = 951, shown = amount; break;
        // A before of 0 means no leading text, so this line starts with the number.
        case 12: before = 0, after = 951, shown = amount; break;
        case 16: before = 948, after = 949, shown = size; break;
        case 17: before = 947, after = 949, shown = size; break;
        default: break;
    }
    char line[512];
    if (before)
        std::snprintf(line, sizeof line, "%s %" PRIu64 " %s", WarehouseMoneyText(before).c_str(), shown,
                      WarehouseMoneyText(after).c_str());
    else
        std::snprintf(line, sizeof line, "%" PRIu64 " %s", shown, WarehouseMoneyText(after).c_str());
    // snprintf cuts a longer line to 511 characters and always terminates it.
    return line;
}

void ShowGuildWarehouseMoney(int kind, uint64_t amount, uint64_t balance) {
    const std::string line = GuildWarehouseMoneyLine(kind, amount, balance);
    // An empty line marks a silent kind, and nothing is posted for it.
    if (line.empty()) return;
    screens::PostLine(line, 12);
}
