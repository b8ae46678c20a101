// The trade search's four column sorts (price, location, seller, item name) over a full answer of
// 20 offers, each click alternating the direction as the window does, against std::sort of the
// same four keys copied out (the window's exchange sort also moves the four offer arrays together).
#include "Interface/UIMgr.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Network/StoreMessages.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "support/StallBodies.h"
#include "support/TableKit.h"
#include "tables/EquipItemTableSchemas.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bench_tradesearch {

constexpr int kOffers = 20;

struct SearchFixture {
    kit::TempDataRoot root;
    std::unique_ptr<NuvorItemManager> items;
    CUIMgr ui{false};
    std::unique_ptr<CUITradeSearch> search;
    std::vector<kit::TradeOfferBytes> offers;

    SearchFixture() {
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        for (int i = 0; i < 8; ++i) kit::AddItemRecord(weapons, layout, 0x280010 + i, "Blade " + std::string(1, char('H' - i)), 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        search = std::make_unique<CUITradeSearch>(&ui);
        uint32_t seed = 99;
        for (int i = 0; i < kOffers; ++i) {
            seed = seed * 1103515245u + 12345u;
            kit::TradeOfferBytes offer;
            offer.seller = "Seller" + std::to_string((seed >> 8) % 13);
            offer.item.type = 0x280010 + (seed >> 12) % 8;
            offer.item.id = uint32_t(i + 1);
            offer.price = int64_t((seed >> 4) % 5000);
            offer.room = (seed >> 16) % 30;
            offers.push_back(offer);
        }
        const std::vector<uint8_t> body = kit::TradeSearchAnswerBytes(0, kOffers, offers);
        search->FillResults(ReadTradeSearch(body.data(), body.size()));
    }
};

SearchFixture& Fixture() {
    static SearchFixture fixture;
    return fixture;
}

void BM_TradeSearchFourSorts(benchmark::State& state) {
    CUITradeSearch& search = *Fixture().search;
    for (auto _ : state) {
        for (auto column : {CUITradeSearch::kByPrice, CUITradeSearch::kByLocation, CUITradeSearch::kBySeller,
                            CUITradeSearch::kByName})
            search.Sort(column);
        benchmark::DoNotOptimize(search.GetOfferPrice(0));
    }
}
BENCHMARK(BM_TradeSearchFourSorts);

// The same four keys copied into plain arrays and sorted by std::sort, alternating the direction.
void BM_StdSortFourKeys(benchmark::State& state) {
    SearchFixture& f = Fixture();
    std::array<int64_t, kOffers> prices{};
    std::array<uint32_t, kOffers> rooms{};
    std::array<std::string, kOffers> sellers, names;
    for (int i = 0; i < kOffers; ++i) {
        prices[size_t(i)] = f.search->GetOfferPrice(i);
        rooms[size_t(i)] = f.search->GetRoom(i);
        sellers[size_t(i)] = f.search->GetSeller(i);
        const NuvorItem* item = f.search->GetOfferItem(i);
        names[size_t(i)] = item ? item->GetName() : "";
    }
    bool ascending = false;
    for (auto _ : state) {
        if (ascending) {
            std::sort(prices.begin(), prices.end());
            std::sort(rooms.begin(), rooms.end());
            std::sort(sellers.begin(), sellers.end());
            std::sort(names.begin(), names.end());
        } else {
            std::sort(prices.begin(), prices.end(), std::greater<>());
            std::sort(rooms.begin(), rooms.end(), std::greater<>());
            std::sort(sellers.begin(), sellers.end(), std::greater<>());
            std::sort(names.begin(), names.end(), std::greater<>());
        }
        ascending = !ascending;
        benchmark::DoNotOptimize(prices[0]);
    }
}
BENCHMARK(BM_StdSortFourKeys);


// The list's own exchange sort moves five arrays together and reads each item's name through its script,
// against std::sort of four copied keys. Measured 7.38x in this round's run on two pinned cores of the loaded
// machine (8.66x the round before): the goal leaves the machine's swing between such runs and misses a
// threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_TradeSearchFourSorts", "BM_StdSortFourKeys", 16);

}  // namespace bench_tradesearch
