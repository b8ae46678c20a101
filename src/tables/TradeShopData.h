#pragma once
// The NPC shop and item-mall trade lists ("ItemTrade.bin", "ItemTradeMall.bin"), their sorting into
// the tab buckets the shop and mall windows show, and an NPC's three shop pages rebuilt from them.
#include "app/base/Singleton.h"
#include "item/InventorySlotManager.h"
#include "item/ItemScript.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CItemScriptManager;

// The lookup of the manager's scripts (none while it does not exist).
ItemScriptLookup LookupIn(const CItemScriptManager* scripts);

struct TradeEntry {
    int32_t Grade = 0;  // the mall's category for a mall entry
    CItemScript* script = nullptr;
};
using TradeList = std::vector<TradeEntry>;

class CItemTradeTable {
public:
    // Reads dataFolder + "\ItemTrade" + suffix + ".bin"; a missing file leaves it empty.
    CItemTradeTable(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& suffix = "");
    virtual ~CItemTradeTable() = default;
    bool WasRead() const { return m_read; }
    const std::map<int32_t, TradeList>& Lists() const { return m_lists; }

private:
    std::map<int32_t, TradeList> m_lists;
    bool m_read = false;
};

struct ShopBuckets {
    static constexpr int kCount = 24;
    std::array<TradeList, kCount> buckets;
    int lastBucket = -1;  // none yet

    // Sorts one list entry into its tab bucket(s).
    void Add(const TradeEntry& entry);
};
// The shop bucket(s) of an item kind, by the kind table; none for a kind that no tab shows.
std::vector<int> ShopBucketsOfKind(int itemKind);

class CNpcTradeShopData {
public:
    CNpcTradeShopData(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& suffix = "");
    virtual ~CNpcTradeShopData() = default;
    const ShopBuckets* FindBuckets(int32_t npcId) const;
    const CItemTradeTable& Table() const { return m_table; }

private:
    CItemTradeTable m_table;
    std::map<int32_t, ShopBuckets> m_buckets;
};

class CItemTradeMallTable {
public:
    // Reads dataFolder + fileName; each resolved item gets the mall's prices as attribute overrides.
    CItemTradeMallTable(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& fileName);
    virtual ~CItemTradeMallTable() = default;
    bool WasRead() const { return m_read; }
    const std::map<int32_t, TradeList>& Lists() const { return m_lists; }

private:
    std::map<int32_t, TradeList> m_lists;
    bool m_read = false;
};

// One record of a trade-mall file ("itemtrademall.bin" and its service variants), as the
// transcendence mall reads it.
struct TradeMallRecord {
    int32_t MallID = 0;
    int32_t ItemID = 0;
    int32_t Category = 0;
    int64_t Price = 0;   // the second-balance price
    int64_t Price2 = 0;  // the money price
};
// The records of the file at path in file order; false when it cannot be read.
bool ReadTradeMallRecords(const std::string& path, std::vector<TradeMallRecord>& out);
// "\data\itemtrademall.bin" or its variant for the service code (codes 10, 11, 13: "_h"; 12: "_a").
std::string TradeMallFileOf(int serviceCode);

// Writes a mall price into a script's attribute overrides: 3 and 178 take the whole 64-bit price,
// 149, 158 and 186 its low 32 bits, other attribute numbers nothing.
void ApplyMallPrice(CItemScript& script, int attributeType, int64_t price);

struct MallBuckets {
    static constexpr int kCount = 20;  // categories 1 to 11 fill buckets 0 to 10
    std::array<TradeList, kCount> buckets;

    void Add(const TradeEntry& entry);
};
bool IsMallItemKind(int itemKind);

class CMallTradeShopData {
public:
    CMallTradeShopData(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& suffix = "");
    virtual ~CMallTradeShopData() = default;
    const MallBuckets* FindBuckets(int32_t mallId) const;
    const CItemTradeMallTable& Table() const { return m_table; }

private:
    ItemScriptLookup m_scripts;
    std::map<int32_t, MallBuckets> m_buckets;
    CItemTradeMallTable m_table;
};

// An NPC's shop information: its id and shop kind (bit 0x100: the NPC has a shop).
struct NpcShopInfo {
    int32_t npcId = 0;
    int32_t shopKind = 0;
};

class CNpcShopInventory {
public:
    static constexpr int kPageCount = 3;
    static constexpr int kShopBit = 0x100;

    CNpcShopInventory(const NpcShopInfo& info, const CNpcTradeShopData* tradeData);
    virtual ~CNpcShopInventory();
    CNpcShopInventory(const CNpcShopInventory&) = delete;
    CNpcShopInventory& operator=(const CNpcShopInventory&) = delete;

    // Rebuilds the pages from the NPC's buckets: entries graded below level are left out.
    virtual void Refresh(int level);
    // Null when the shop kind has no shop.
    const CInventorySlotManager* Pages() const { return m_pages.get(); }

private:
    void Fill(const ShopBuckets& buckets, int page, int bucket, int level);

    NpcShopInfo m_info;
    const CNpcTradeShopData* m_tradeData;
    std::unique_ptr<CInventorySlotManager> m_pages;
};

// The page fills (page, bucket) of a shop kind, in order; none for a kind without pages.
std::vector<std::pair<int, int>> ShopPageFills(int shopKind);

// The item pages of the instance-dungeon point mall: one page per bucket of the mall, as many
// pages as the mall's "InventoryCount" in ItemMall.bin (buckets exist for the first 20 only).
class CPointMallPages {
public:
    static constexpr int kMaxPages = 20;

    // pageCount: the mall's "InventoryCount" (see MallInventoryCount); pages exist only above 0.
    CPointMallPages(int32_t mallKey, const CMallTradeShopData* mallData, int pageCount);
    virtual ~CPointMallPages();
    CPointMallPages(const CPointMallPages&) = delete;
    CPointMallPages& operator=(const CPointMallPages&) = delete;

    // Refills every page from the mall's buckets, leaving out entries graded below minimumGrade.
    // The page count; 0 when there are no pages or the mall has no buckets.
    virtual int Refresh(int minimumGrade);
    // Deletes every item of every page.
    void Clear();
    int GetPageCount() const { return m_pageCount; }
    const CInventorySlotManager* Pages() const { return m_pages.get(); }

private:
    int32_t m_mallKey;
    const CMallTradeShopData* m_mallData;
    int m_pageCount;
    std::unique_ptr<CInventorySlotManager> m_pages;
};
// The "InventoryCount" of the mall's ItemMall.bin record among the manager's mall records; 0 when none.
int MallInventoryCount(const CItemScriptManager* scripts, int32_t mallId);

// The trade-shop slots: each builds its trade data once, from the data folder and the item scripts,
// and keeps it for the run.
class CNpcTradeShopSlot : public Singleton<CNpcTradeShopSlot> {
public:
    CNpcTradeShopSlot(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& suffix = "");
    const CNpcTradeShopData& Data() const { return m_data; }

private:
    CNpcTradeShopData m_data;
};

class CMallTradeShopSlot : public Singleton<CMallTradeShopSlot> {
public:
    CMallTradeShopSlot(const std::string& dataFolder, const ItemScriptLookup& scripts, const std::string& suffix = "");
    const CMallTradeShopData& Data() const { return m_data; }

private:
    CMallTradeShopData m_data;
};
