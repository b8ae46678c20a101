/*
 * Turns trade files into stocked shop pages in three steps. Records are read into lists per NPC or
 * mall, with item numbers resolved to script pointers; the lists are sorted once into buckets; and
 * the page classes make fresh items from the buckets on each Refresh. The scripts must be loaded
 * before the trade data is built and must outlive it, since entries hold plain pointers. The page
 * classes in turn keep a plain pointer to the trade data. Loading a mall table also writes prices
 * into the scripts themselves, not into its entries.
 */
#include "tables/TradeShopData.h"

#include "app/state/DeveloperTrace.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemBase.h"
#include "tables/ItemDataTables.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TradeTableSchemas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Both ends belong to the range, so a single kind is written with first equal to last, as in {11,
// 11}.
struct KindRange {
    int first, last;
};

// The shop tab of each item kind; kinds 32 and 112 go to a second tab as well.
struct ShopKindRow {
    std::vector<KindRange> kinds;
    int bucket;
    // -1 when there is no second bucket.
    int alsoBucket;
};

const std::vector<ShopKindRow>& ShopKindTable() {
    // The first row that contains a kind decides, so a kind repeated in a later row would be
    // ignored there; a second tab needs alsoBucket. Bucket numbers index ShopBuckets::buckets and
    // must stay below its kCount of 24.
    static const std::vector<ShopKindRow> rows = {
        {{{1, 4}}, 0, -1},
        {{{5, 8}}, 1, -1},
        {{{11, 11}}, 2, -1},
        {{{12, 12}}, 3, -1},
        {{{29, 30}, {219, 220}}, 4, -1},
        {{{9, 9}}, 5, -1},
        {{{10, 10}}, 6, -1},
        {{{13, 17}, {228, 232}}, 7, -1},
        {{{18, 18}}, 8, -1},
        {{{24, 27}, {82, 84}}, 9, -1},
        {{{19, 23}, {28, 28}, {34, 42}, {73, 74}, {81, 81}, {86, 86}, {95, 95}, {97, 97}, {115, 116}, {128, 129},
          {162, 162}, {166, 167}, {210, 215}, {218, 218}, {226, 227}, {254, 255}, {266, 266}},
         10, -1},
        {{{43, 46}, {52, 52}, {110, 110}}, 11, -1},
        {{{53, 53}}, 14, -1},
        {{{66, 68}, {93, 93}, {121, 123}, {148, 150}, {190, 190}, {245, 245}, {248, 249}}, 15, -1},
        {{{69, 72}, {94, 94}, {125, 127}, {153, 157}, {184, 184}, {194, 196}}, 16, -1},
        {{{98, 98}, {108, 108}, {209, 209}}, 17, -1},
        {{{87, 87}}, 18, -1},
        {{{88, 88}, {96, 96}, {109, 109}}, 19, -1},
        {{{135, 144}}, 21, -1},
        {{{133, 133}, {224, 224}}, 22, -1},
        {{{147, 147}}, 23, -1},
        {{{32, 32}}, 22, 10},
        {{{112, 112}}, 20, 11},
    };
    return rows;
}

bool InRanges(int kind, const std::vector<KindRange>& ranges) {
    for (const KindRange& range : ranges)
        if (kind >= range.first && kind <= range.last) return true;
    return false;
}

constexpr int kCategoryBucket = 12;  // attribute 1 of 7: the category tab
constexpr int kSkillBookKind = 53;

// Reads a trade file; the developer trace says what it held.
bool ReadTradeFile(CSchemaTable& table, const std::string& path) {
    const bool read = table.LoadFile(path.c_str()) != 0;
    // A line too long for the buffer, for instance through a long path, is cut rather than
    // overrun.
    char line[320];
    std::snprintf(line, sizeof line, "trade list %s: %d records%s", path.c_str(), table.GetRecordCount(),
                  read ? "" : ", not read");
    DeveloperTrace(line);
    return read;
}

// A new shop item of the entry's script: serial 0, a stack of one.
// Shop goods are whole items: the shop pages put them on the mouse as carried goods.
std::unique_ptr<NuvorItemBase> MakeShopItem(const TradeEntry& entry) {
    // entry.script must not be null, because its type goes into the item's id; both page classes
    // skip entries without a script before they call this.
    auto item = std::make_unique<NuvorItem>(NuvorID2(uint32_t(entry.script->type), 0), entry.script);
    item->SetAttribute(IAT_CUR_STACK, 1);
    return item;
}

CItemScript* Resolve(const ItemScriptLookup& scripts, int64_t itemId) {
    // Item numbers below 1 give null without a lookup. An empty lookup function is tested first
    // because calling it would throw.
    return itemId >= 1 && scripts ? scripts(int(itemId)) : nullptr;
}

}  // namespace

ItemScriptLookup LookupIn(const CItemScriptManager* scripts) {
    // The manager's pointer is captured, so the manager must live as long as the returned function
    // is called. A null manager still yields a callable function, one that finds nothing.
    return [scripts](int itemType) { return scripts ? scripts->Find(itemType) : nullptr; };
}

CItemTradeTable::CItemTradeTable(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                 const std::string& suffix) {
    CItemTradeRecordTable table;
    m_read = ReadTradeFile(table, dataFolder + "\\ItemTrade" + suffix + ".bin");
    const TableLayout& layout = table.Layout();
    // Columns are found by name once, before the loop, and then read by index for each record.
    const int npc = layout.FieldIndex("NpcID"), item = layout.FieldIndex("ItemID"), grade = layout.FieldIndex("Grade");
    // Lists keep the file order within an NPC. An item that does not resolve still gets an entry
    // with a null script, because ShopBuckets::Add keeps such entries as blank places.
    for (int i = 0; i < table.GetRecordCount(); ++i)
        m_lists[int32_t(table.GetInt(i, npc))].push_back(
            TradeEntry{int32_t(table.GetInt(i, grade)), Resolve(scripts, table.GetInt(i, item))});
}

std::vector<int> ShopBucketsOfKind(int itemKind) {
    for (const ShopKindRow& row : ShopKindTable())
        if (InRanges(itemKind, row.kinds))
            return row.alsoBucket < 0 ? std::vector<int>{row.bucket} : std::vector<int>{row.bucket, row.alsoBucket};
    return {};
}

// The order of calls matters, since an entry without a script follows the entry placed before it.
// It goes into lastBucket and later becomes an empty slot there; blanks that come before the first
// placed item are dropped.
void ShopBuckets::Add(const TradeEntry& entry) {
    if (!entry.script) {
        if (lastBucket >= 0) buckets[size_t(lastBucket)].push_back(entry);
        return;
    }
    const int description = entry.script->GetAttribute(IAT_DESCRIPTION);
    const int kind = entry.script->GetAttribute(IAT_ITEM_TYPE);
    // Description 7 overrides the kind. Otherwise only descriptions 0 and 17 pass, except that
    // kind 53 passes with any: description 5 with kind 53 reaches bucket 14, while description 5
    // with kind 1 is left out.
    std::vector<int> targets;
    if (description == 7)
        targets = {kCategoryBucket};
    else if (description != 0 && description != 17 && kind != kSkillBookKind)
        return;
    else
        targets = ShopBucketsOfKind(kind);
    for (int bucket : targets) {
        buckets[size_t(bucket)].push_back(entry);
        // After an item with two buckets the second one counts: kind 32 goes to 22 and then 10, so
        // a blank after it is added to 10 only. An item that gets no bucket leaves the value as it
        // was.
        lastBucket = bucket;
    }
}

CNpcTradeShopData::CNpcTradeShopData(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                     const std::string& suffix)
    : m_table(dataFolder, scripts, suffix) {
    // Every listed NPC gets its buckets here, even if all of them stay empty, so FindBuckets
    // returns null only for an NPC that the file does not name.
    for (const auto& [npcId, list] : m_table.Lists()) {
        ShopBuckets& buckets = m_buckets[npcId];
        for (const TradeEntry& entry : list) buckets.Add(entry);
    }
}

const ShopBuckets* CNpcTradeShopData::FindBuckets(int32_t npcId) const {
    auto at = m_buckets.find(npcId);
    return at == m_buckets.end() ? nullptr : &at->second;
}

void ApplyMallPrice(CItemScript& script, int attributeType, int64_t price) {
    switch (attributeType) {
    case 3:
    case 178: script.attributes.SetWide(attributeType, price); break;
    case 149:
    case 158:
    // The casts through unsigned types drop the upper half: a price of 4294967301 is stored as 5
    // here, while attributes 3 and 178 keep it whole.
    case 186: script.attributes.Set(attributeType, int(uint32_t(uint64_t(price)))); break;
    default: break;
    }
}

CItemTradeMallTable::CItemTradeMallTable(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                         const std::string& fileName) {
    CItemTradeMallRecordTable table;
    m_read = ReadTradeFile(table, dataFolder + fileName);
    const TableLayout& layout = table.Layout();
    auto column = [&](int i, const char* name) { return table.GetInt(i, layout.FieldIndex(name)); };
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        // The overrides land in the script that the lookup returned. When several records resolve
        // to one script, they all write to it in file order, whichever mall they belong to.
        CItemScript* script = Resolve(scripts, column(i, "ItemID"));
        if (script) {
            ApplyMallPrice(*script, int(column(i, "AttributeType")), column(i, "Price"));
            ApplyMallPrice(*script, int(column(i, "AttributeType2")), column(i, "Price2"));
            // Set for each resolved item, even when the column holds 0.
            script->attributes.Set(152, int(column(i, "RandomOption")));
        }
        // The category travels in the Grade field, which MallBuckets::Add uses to choose the
        // bucket.
        m_lists[int32_t(column(i, "MallID"))].push_back(TradeEntry{int32_t(column(i, "Category")), script});
    }
}

bool ReadTradeMallRecords(const std::string& path, std::vector<TradeMallRecord>& out) {
    // Cleared before reading, so a failed read leaves out empty instead of holding earlier
    // records. Unlike CItemTradeMallTable, this function resolves no scripts and changes no
    // attributes.
    out.clear();
    CItemTradeMallRecordTable table;
    if (!ReadTradeFile(table, path)) return false;
    const TableLayout& layout = table.Layout();
    const int mall = layout.FieldIndex("MallID"), item = layout.FieldIndex("ItemID"),
              category = layout.FieldIndex("Category"), price = layout.FieldIndex("Price"),
              price2 = layout.FieldIndex("Price2");
    out.reserve(size_t(table.GetRecordCount()));
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        TradeMallRecord record;
        record.MallID = int32_t(table.GetInt(i, mall));
        record.ItemID = int32_t(table.GetInt(i, item));
        record.Category = int32_t(table.GetInt(i, category));
        record.Price = table.GetInt(i, price);
        record.Price2 = table.GetInt(i, price2);
        out.push_back(record);
    }
    return true;
}

std::string TradeMallFileOf(int serviceCode) {
    // The names begin with a backslash, ready to follow a folder path. Any code outside 10 to 13
    // gets the plain file.
    if (serviceCode == 10 || serviceCode == 11 || serviceCode == 13) return "\\data\\itemtrademall_h.bin";
    return serviceCode == 12 ? "\\data\\itemtrademall_a.bin" : "\\data\\itemtrademall.bin";
}

bool IsMallItemKind(int itemKind) {
    // This list is separate from the shop's kind table, and a kind may be in just one of them: 135
    // has shop bucket 21 but is not accepted here.
    static const std::vector<KindRange> kinds = {
        {1, 30},    {32, 32},   {34, 46},   {52, 55},   {58, 59},   {66, 75},   {80, 84},   {86, 98},
        {106, 106}, {108, 112}, {114, 116}, {120, 123}, {125, 129}, {131, 132}, {147, 150}, {153, 155},
        {160, 162}, {171, 182}, {184, 184}, {187, 187}, {190, 190}, {196, 196}, {201, 201}, {209, 209},
        {214, 221}, {228, 232}, {234, 236}, {242, 242}, {244, 245}, {247, 250}, {253, 254}, {257, 263},
        {267, 267}, {274, 274}};
    return InRanges(itemKind, kinds);
}

void MallBuckets::Add(const TradeEntry& entry) {
    // Entries without a script are dropped here, so mall buckets have no blank places as shop
    // buckets do.
    if (!entry.script || !IsMallItemKind(entry.script->GetAttribute(IAT_ITEM_TYPE))) return;
    // Category 1 goes to bucket 0 and 11 to bucket 10; 0 or 12 is left out.
    if (entry.Grade >= 1 && entry.Grade <= 11) buckets[size_t(entry.Grade - 1)].push_back(entry);
}

CMallTradeShopData::CMallTradeShopData(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                       const std::string& suffix)
    : m_scripts(scripts), m_table(dataFolder, scripts, "\\ItemTradeMall" + suffix + ".bin") {
    for (const auto& [mallId, list] : m_table.Lists()) {
        MallBuckets& buckets = m_buckets[mallId];
        for (const TradeEntry& entry : list) buckets.Add(entry);
    }
}

const MallBuckets* CMallTradeShopData::FindBuckets(int32_t mallId) const {
    auto at = m_buckets.find(mallId);
    return at == m_buckets.end() ? nullptr : &at->second;
}

std::vector<std::pair<int, int>> ShopPageFills(int shopKind) {
    switch (shopKind) {
    case 257: return {{0, 0}, {1, 1}};
    case 258: return {{0, 2}, {1, 3}, {2, 4}};
    case 259: return {{0, 5}, {1, 6}};
    case 260: return {{0, 7}, {1, 8}};
    case 261: return {{0, 9}, {1, 10}, {2, 11}};
    case 262: return {{0, 14}};
    case 263: return {{0, 15}, {1, 16}};
    case 265: return {{0, 18}};
    case 266: return {{0, 19}};
    case 267:
    case 270: return {{0, 17}};
    case 268: return {{0, 20}};
    // Pages 0 to 2 are each filled from two buckets. The order decides: Fill skips occupied slots,
    // so bucket 2 only gets places on page 0 that bucket 0 left free.
    case 269: return {{0, 0}, {1, 7}, {2, 10}, {0, 2}, {1, 3}, {2, 4}};
    case 271: return {{0, 21}, {1, 22}, {2, 23}};
    case 1281:
    case 2305:
    case 2306: return {{0, 12}};
    case 2307: return {{0, 9}};
    default:
        if (shopKind >= 2308 && shopKind <= 2315) return {{0, 12}};
        return {};
    }
}

CNpcShopInventory::CNpcShopInventory(const NpcShopInfo& info, const CNpcTradeShopData* tradeData)
    : m_info(info), m_tradeData(tradeData) {
    // Without the shop bit, or when the inventories cannot be created, m_pages stays null and
    // Refresh does nothing. Otherwise the pages start without goods until the first Refresh.
    if (!(info.shopKind & kShopBit)) return;
    m_pages = std::make_unique<CInventorySlotManager>();
    if (!m_pages->CreateInventories(kPageCount)) m_pages.reset();
}

CNpcShopInventory::~CNpcShopInventory() {
    if (m_pages)
        for (int page = 0; page < kPageCount; ++page) m_pages->ClearInventory(page);
}

void CNpcShopInventory::Refresh(int level) {
    if (!(m_info.shopKind & kShopBit) || !m_pages) return;
    // Clearing comes before the bucket lookup, so an NPC without trade data ends with empty pages.
    // It also removes old goods, which Fill would otherwise take for occupied slots.
    for (int page = 0; page < kPageCount; ++page) m_pages->ClearInventory(page);
    const ShopBuckets* buckets = m_tradeData ? m_tradeData->FindBuckets(m_info.npcId) : nullptr;
    if (!buckets) return;
    for (const auto& [page, bucket] : ShopPageFills(m_info.shopKind)) Fill(*buckets, page, bucket, level);
}

void CNpcShopInventory::Fill(const ShopBuckets& buckets, int page, int bucket, int level) {
    const TradeList& entries = buckets.buckets[size_t(bucket)];
    // A page holds at most 512 slots; the entries after them are not shown.
    const int count = int(std::min<size_t>(entries.size(), InventorySlot::kMaxSlots));
    if (count > 0) m_pages->OpenInventory(page, count);
    for (int i = 0; i < count; ++i) {
        const TradeEntry& entry = entries[size_t(i)];
        // The slot number is the entry's index, so skipped entries leave gaps instead of moving
        // later goods up. With level 3 and grades 5, 2, 4, slots 0 and 2 are filled and slot 1 is
        // not.
        if (!entry.script || entry.Grade < level) continue;
        if (i >= m_pages->GetSlotCount(page) || m_pages->GetSlotItem(page, i)) continue;
        auto item = MakeShopItem(entry);
        // The slot owns the item once SetSlotItem succeeds, so the pointer is released; after a
        // failure the unique_ptr deletes the item.
        if (m_pages->SetSlotItem(page, i, item.get())) item.release();
    }
}

int MallInventoryCount(const CItemScriptManager* scripts, int32_t mallId) {
    if (!scripts) return 0;
    const TableLayout& layout = ItemMallTableLayout();
    // Records are raw bytes, so one shorter than the layout is passed over before its fields are
    // read. The first record with the mall's number decides.
    for (const auto& record : scripts->GetMallItems())
        if (record.size() >= size_t(layout.recordSize) && RecordField(layout, record.data(), "MallID") == mallId)
            return int(RecordField(layout, record.data(), "InventoryCount"));
    return 0;
}

CPointMallPages::CPointMallPages(int32_t mallKey, const CMallTradeShopData* mallData, int pageCount)
    : m_mallKey(mallKey), m_mallData(mallData), m_pageCount(pageCount) {
    if (m_pageCount <= 0) return;
    m_pages = std::make_unique<CInventorySlotManager>();
    // m_pageCount keeps its value when creation fails; Refresh tests m_pages separately.
    if (!m_pages->CreateInventories(m_pageCount)) m_pages.reset();
}

CPointMallPages::~CPointMallPages() { Clear(); }

void CPointMallPages::Clear() {
    if (!m_pages) return;
    for (int page = 0; page < m_pages->GetInventoryCount(); ++page) m_pages->ClearInventory(page);
}

int CPointMallPages::Refresh(int minimumGrade) {
    // A count of zero or below is returned unchanged.
    if (m_pageCount <= 0) return m_pageCount;
    Clear();
    const MallBuckets* buckets = m_mallData ? m_mallData->FindBuckets(m_mallKey) : nullptr;
    if (!m_pages || !buckets) return 0;
    // The kMaxPages limit keeps page inside the bucket array. A count of 25 is still returned as
    // 25, but only pages 0 to 19 are visited.
    for (int page = 0; page < m_pageCount && page < kMaxPages; ++page) {
        const TradeList& entries = buckets->buckets[size_t(page)];
        const int count = int(std::min<size_t>(entries.size(), InventorySlot::kMaxSlots));
        if (count > 0) m_pages->OpenInventory(page, count);
        for (int i = 0; i < count; ++i) {
            const TradeEntry& entry = entries[size_t(i)];
            // Grade is the category here, always page + 1, so the test passes or rejects a page as
            // a whole: a minimumGrade of 3 leaves pages 0 and 1 without goods.
            if (!entry.script || entry.Grade < minimumGrade) continue;
            auto item = MakeShopItem(entry);
            if (m_pages->SetSlotItem(page, i, item.get())) item.release();
        }
    }
    return m_pageCount;
}

// Scripts are resolved during construction, so items whose scripts are loaded later stay without
// one.
CNpcTradeShopSlot::CNpcTradeShopSlot(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                     const std::string& suffix)
    : m_data(dataFolder, scripts, suffix) {}

CMallTradeShopSlot::CMallTradeShopSlot(const std::string& dataFolder, const ItemScriptLookup& scripts,
                                       const std::string& suffix)
    : m_data(dataFolder, scripts, suffix) {}
