#pragma once
// The guild warehouse as the server last listed it: twelve pages of 30 slots, pages 0-8 ordinary
// and 9-11 special, and the warehouse money. Messages name a page by a one-byte code.
#include "item/InventorySlotManager.h"

#include <cstdint>
#include <string>

class NuvorItem;
struct QR_ITEM;

class CGuildWareHouse : public CInventorySlotManager {
public:
    static constexpr int kPages = 12;
    static constexpr int kSlots = 30;
    static constexpr int kNoPage = 255;

    CGuildWareHouse();
    ~CGuildWareHouse() override;

    // 151-159 <-> pages 0-8, 170-172 <-> pages 9-11; 255 for anything else.
    static int ToPage(int code);
    static int ToPageCode(int page);
    static bool IsOrdinaryPage(int page) { return page >= 0 && page < 9; }
    static bool IsSamePageClass(int page1, int page2);

    // The item with that id (pages 0-11, slots 0-29 in order); null when absent.
    NuvorItem* FindItemById(uint32_t id, int* page, int* slot) const;
    void DeletePageItems(int page);
    // A new item of the record at (page, slot); null when it cannot be made or placed.
    NuvorItem* AddItem(const QR_ITEM& record, int page, int slot);

    uint64_t money = 0;
};

// The chat line (type 12) of a guild warehouse money notice: the changed amount, or for the kinds
// without their own wording the new balance. Kinds 26 and 27 print nothing.
void ShowGuildWarehouseMoney(int kind, uint64_t amount, uint64_t balance);
// The line a kind prints; empty for the silent kinds.
std::string GuildWarehouseMoneyLine(int kind, uint64_t amount, uint64_t balance);
