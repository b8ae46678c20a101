/*
 * Holds the warehouse items in a grid of pages and slots, converts page numbers to and from
 * message codes, and words the money notices for the chat. AddItem creates an item and hands it to
 * the grid, and DeletePageItems takes it out and frees it, for one page or, from the destructor,
 * for all of them. The money functions work on their arguments alone and do not read the stored
 * money.
 */
#include "Interface3/Guild/GuildWareHouse.h"

#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "Interface3/Chat/ChatWindows.h"
#include "tables/TextMgr.h"

#include <cinttypes>
#include <cstdio>

CGuildWareHouse::CGuildWareHouse() {
    CreateInventories(kPages);
    for (int page = 0; page < kPages; ++page) OpenInventory(page, kSlots);
}

CGuildWareHouse::~CGuildWareHouse() {
    for (int page = 0; page < kPages; ++page) DeletePageItems(page);
}

// The codes have a gap: 159 is page 8 and 170 is page 9 (170 - 161), while 160 to 169 give
// kNoPage.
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

// Pages 3 and 8 match, 8 and 9 do not. A page outside 0-11 is in neither class, so it does not
// even match itself.
bool CGuildWareHouse::IsSamePageClass(int page1, int page2) {
    const auto special = [](int p) { return p >= 9 && p < kPages; };
    return (IsOrdinaryPage(page1) && IsOrdinaryPage(page2)) || (special(page1) && special(page2));
}

NuvorItem* CGuildWareHouse::FindItemById(uint32_t id, int* page, int* slot) const {
    for (int p = 0; p < kPages; ++p)
        for (int s = 0; s < kSlots; ++s) {
            auto* item = static_cast<NuvorItem*>(GetSlotItem(p, s));
            if (!item || item->GetId().id != id) continue;
            // The outputs are written on a hit only, and either pointer may be null.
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
        // The slot is emptied first so that the grid does not keep a pointer to a freed item.
        ClearSlot(page, s);
        delete item;
    }
}

NuvorItem* CGuildWareHouse::AddItem(const QR_ITEM& record, int page, int slot) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItem* item = items ? items->CreateItem(record) : nullptr;
    if (!item) return nullptr;
    item->SetAttribute(IAT_CUR_STACK, record.stack);
    // Until the slot accepts the item it still belongs to this function, which must free it on
    // refusal.
    if (!SetSlotItem(page, slot, item)) {
        delete item;
        return nullptr;
    }
    item->SetInven(page);
    item->SetSlot(slot);
    return item;
}

namespace {
std::string WarehouseMoneyText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}
}  // namespace

std::string GuildWarehouseMoneyLine(int kind, uint64_t amount, uint64_t balance) {
    // Withdrawals may come as negative amounts; they are shown by size.
    const uint64_t size = int64_t(amount) < 0 ? uint64_t(0) - amount : amount;
    // Kinds without a case print the balance between texts 946 and 945. Kind 16 with an amount of
    // -500 prints 500 between texts 948 and 949.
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
    return line;
}

void ShowGuildWarehouseMoney(int kind, uint64_t amount, uint64_t balance) {
    const std::string line = GuildWarehouseMoneyLine(kind, amount, balance);
    if (line.empty()) return;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 12);
}
