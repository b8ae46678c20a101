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

    // The same mapping under the names the bank requests use.
    static int PageToWireCode(int page) { return ToPageCode(page); }
    static int WireCodeToPage(int code) { return ToPage(code); }
    // The first free slot of the page; 30 for a full page (the server then picks), never 255.
    int FindFirstEmptySlot(int page) const;

    // Page requests, each with the warehouse keeper's id: true once handed to the network core.
    // Refused (false): no item at the source, pages of different classes (guild result 101), no
    // right to the warehouse (110). A target slot of 255 becomes the page's first free slot.
    bool RequestMove(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, int toPage, int toSlot);
    // A count of 0 or less: guild result 90.
    bool RequestSplit(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, int toPage, int toSlot, int count);
    // Needs both items, a count of 1 up to the source's stack and room for it on the target.
    bool RequestMerge(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, uint32_t targetId, int toPage,
                      int toSlot, int count);
    bool RequestExchange(uint32_t npcId, uint32_t itemId, int fromPage, int fromSlot, uint32_t targetId, int toPage,
                         int toSlot);
    // The answers; a non-zero result shows its guild text and changes nothing.
    void OnMoveResult(int result, uint32_t itemId, int pageCode, int slot);
    void OnSplitResult(int result, uint32_t sourceId, int sourceStack, uint32_t newId, int pageCode, int slot,
                       int newStack);
    void OnMergeResult(int result, uint32_t sourceId, int sourceStack, uint32_t targetId, int targetStack);
    void OnExchangeResult(int result, uint32_t id1, int pageCode1, int slot1, uint32_t id2, int pageCode2, int slot2);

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
