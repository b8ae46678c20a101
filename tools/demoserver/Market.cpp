// The consignment market (group 0x1D's consignment requests and the search page the client reads
// over the web login's HTTPS server): listings are rows of the world (SocialStore). A seller lists a
// bag item for a price; a buyer pays it; the item waits in the buyer's storage and the price in the
// seller's, each taken by its owner alone.
#include "DemoRules.h"
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"

#include "support/ConsignPages.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace demo {
namespace {

constexpr uint8_t kRegisterList = 201, kStorageList = 202;

kit::QrItemBytes Record(const Item& i, uint8_t inventory, uint8_t slot) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = inventory, r.slot = slot, r.stack = i.stack;
    return r;
}

int32_t MinutesLeft(const Listing& l) {
    const int64_t left = int64_t(l.listed) + int64_t(rules::kListingMinutes) * 60 - int64_t(std::time(nullptr));
    return int32_t(std::max<int64_t>(0, left / 60));
}

// 0x1D19 (2,639 bytes): result, kind, the storage's money (low, high), count, 36 entries of the
// item record, minutes left (what waits in the storage: kStorageMinutes) and price.
std::vector<uint8_t> ListAnswer(uint8_t result, uint8_t kind, int64_t money, const std::vector<Listing>& entries) {
    kit::LeBytes b(2639);
    b.At(0).U8(result).U8(kind).U32(uint32_t(money)).I32(int32_t(money >> 32)).U8(uint8_t(entries.size()));
    for (size_t i = 0; i < entries.size() && i < rules::kListingsMax; ++i) {
        const Listing& l = entries[i];
        b.At(11 + 73 * i).Bytes(Record(l.item, 255, 255).Bytes()).I32(l.price ? MinutesLeft(l) : rules::kStorageMinutes);
        b.U32(uint32_t(l.price)).I32(int32_t(l.price >> 32));
    }
    return kit::BytesOf(b);
}

const char* MarketList(Session& s, const kit::LeView& in) {
    const uint8_t kind = in.U8(0);
    if (!in.Has(0, 1) || (kind != kRegisterList && kind != kStorageList)) {
        s.Send(0x1D19, ListAnswer(rules::kMarketFailed, kind, 0, {}));
        return "consignment list refused";
    }
    std::vector<Listing> entries;
    if (kind == kRegisterList) {
        entries = Listings(s.store, s.me.id);
    } else {
        for (const Item& i : StoredItems(s.store, s.me.id)) entries.push_back(Listing{i, s.me.id, s.me.name, 0, 0});
    }
    s.Send(0x1D19, ListAnswer(0, kind, kind == kStorageList ? StoredMoney(s.store, s.me.id) : 0, entries));
    return "consignment list";
}

// 0x1D1A: type, id, inventory, slot of a bag item, price.
const char* Register(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 18) ? s.me.FindItem(in.U32(4)) : nullptr;
    const int64_t price = in.I64(10);
    const bool ok = item && item->type == in.U32(0) && item->place == kBag && in.U8(8) == kBag && item->slot == in.U8(9) &&
                    price > 0 && price <= rules::kMoneyMax && Listings(s.store, s.me.id).size() < rules::kListingsMax;
    Character after = s.me;
    bool stored = false;
    if (ok) {
        const Listing l{*item, s.me.id, s.me.name, price, uint32_t(std::time(nullptr))};
        after.items.erase(after.items.begin() + (after.FindItem(item->id) - after.items.data()));
        stored = AddListing(s.store, l, &after);
    }
    s.Send(0x1D1A, kit::BytesOf(kit::LeBytes(18).At(0).U8(stored ? 0 : rules::kMarketFailed)));
    if (!stored) return "consignment listing refused";
    s.me = after;
    Log("%s listed item %u (%s) for %lld", s.me.name.c_str(), in.U32(4), rules::ItemNameOf(in.U32(0)).c_str(),
        static_cast<long long>(price));
    return "consignment listing";
}

// 0x1D1B: type, id of the seller's own listing; it goes to the seller's storage.
const char* Cancel(Session& s, const kit::LeView& in) {
    Listing l;
    const bool ok = in.Has(0, 8) && LoadListing(s.store, in.U32(4), l) && l.seller == s.me.id && l.item.type == in.U32(0) &&
                    CancelListing(s.store, l);
    s.Send(0x1D1B, kit::BytesOf(kit::LeBytes(9).At(0).U8(ok ? 0 : rules::kMarketFailed)));
    return ok ? "consignment taken back" : "consignment take-back refused";
}

// 0x1D1C: type, id, seller id, price (as the buyer saw them), a coupon (not used here).
const char* Buy(Session& s, const kit::LeView& in) {
    Listing l;
    uint8_t code = 0;
    if (!in.Has(0, 30) || !LoadListing(s.store, in.U32(4), l) || l.item.type != in.U32(0) || l.seller != in.I32(8) ||
        l.price != in.I64(12) || l.seller == s.me.id)
        code = rules::kMarketFailed;
    else if (s.me.money < l.price)
        code = rules::kMarketNoMoney;
    Character after = s.me;
    after.money -= l.price;
    if (!code && !BuyListing(s.store, l, after)) code = rules::kMarketFailed;
    if (!code) {
        s.me = after;
        s.hub.Wake(l.seller);  // a seller who plays hears of the sale now
    }
    s.Send(0x1D1C, kit::BytesOf(kit::LeBytes(35).At(0).U8(code).At(27).I64(s.me.money)));
    if (code) return "consignment purchase refused";
    Log("%s bought item %u of %s for %lld", s.me.name.c_str(), l.item.id, l.sellerName.c_str(), static_cast<long long>(l.price));
    return "consignment purchase";
}

// 0x1D1D: a stored item into the first free bag slot.
const char* TakeItem(Session& s, const kit::LeView& in) {
    const uint32_t id = in.U32(4);
    const std::vector<Item> stored = StoredItems(s.store, s.me.id);
    auto it = std::find_if(stored.begin(), stored.end(), [&](const Item& i) { return i.id == id && i.type == in.U32(0); });
    const int slot = s.me.FreeSlot(kBag);
    Character after = s.me;
    bool ok = in.Has(0, 8) && it != stored.end() && slot >= 0;
    if (ok) {
        after.items.push_back(Item{it->id, it->type, kBag, uint8_t(slot), it->stack});
        ok = TakeStoredItem(s.store, id, after);
    }
    if (!ok) {
        s.Send(0x1D1D, kit::BytesOf(kit::LeBytes(62).At(0).U8(rules::kMarketFailed)));
        return "consignment storage refused";
    }
    s.me = after;
    s.Send(0x1D1D, kit::BytesOf(kit::LeBytes().U8(0).Bytes(Record(after.items.back(), kBag, uint8_t(slot)).Bytes())));
    return "consignment storage taken";
}

// 0x1D1E: the storage's money (up to what it holds) into the purse.
const char* TakeMarketMoney(Session& s, const kit::LeView& in) {
    const int64_t amount = in.I64(0);
    Character after = s.me;
    after.money += amount;
    const bool ok = in.Has(0, 8) && amount > 0 && TakeStoredMoney(s.store, amount, after);
    s.Send(0x1D1E, {uint8_t(ok ? 0 : rules::kMarketFailed)});
    if (!ok) return "consignment money refused";
    s.me = after;
    s.Send(0x1506, kit::MoneyNotice(0, amount, s.me.money));
    return "consignment money taken";
}

// The value of a query field ("&name=...", percent-encoded), decoded.
std::string QueryValue(const std::string& target, const std::string& name) {
    const size_t query = target.find('?');
    if (query == std::string::npos) return {};
    size_t pos = query + 1;
    while (pos <= target.size()) {
        size_t amp = target.find('&', pos);
        if (amp == std::string::npos) amp = target.size();
        if (target.compare(pos, name.size() + 1, name + "=") == 0) {
            std::string out;
            for (size_t i = pos + name.size() + 1; i < amp; ++i) {
                if (target[i] == '%' && i + 2 < amp && std::isxdigit(uint8_t(target[i + 1])) && std::isxdigit(uint8_t(target[i + 2]))) {
                    out.push_back(char(std::stoi(target.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    out.push_back(target[i] == '+' ? ' ' : target[i]);
                }
            }
            return out;
        }
        pos = amp + 1;
    }
    return {};
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

}  // namespace

const char* HandleMarketRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x1D19: return MarketList(s, in);
        case 0x1D1A: return Register(s, in);
        case 0x1D1B: return Cancel(s, in);
        case 0x1D1C: return Buy(s, in);
        case 0x1D1D: return TakeItem(s, in);
        case 0x1D1E: return TakeMarketMoney(s, in);
        default: return nullptr;
    }
}

void SocialTurn(Session& s) {
    // What others did for the player reaches its client once, while it plays: guild invitations
    // from players, the sales of its listings.
    const uint64_t news = SocialNews();
    if (news == s.socialNewsSeen) return;
    s.socialNewsSeen = news;
    for (int32_t inviter : NewGuildInvites(s.store, s.me.id))
        s.Send(0x1C04, kit::BytesOf(kit::LeBytes().U32(0).I32(inviter)));
    for (const Listing& sold : NewSales(s.store, s.me.id))
        s.Send(0x1D1F, kit::BytesOf(kit::LeBytes().U32(sold.item.type).U32(sold.item.id).I32(int32_t(sold.price)).I32(0)));
}

int MarketSearchPage(WorldStore& store, const std::string& target, std::string& body) {
    // The item's name holds the typed name, the seller's the typed seller (any case); 30 a page.
    const std::string name = Lower(QueryValue(target, "name")), seller = Lower(QueryValue(target, "seller"));
    if (name.size() > 100 || seller.size() > 100) return 400;
    std::vector<Listing> found;
    for (const Listing& l : Listings(store, 0))
        if (Lower(rules::ItemNameOf(l.item.type)).find(name) != std::string::npos &&
            Lower(l.sellerName).find(seller) != std::string::npos)
            found.push_back(l);
    const int count = int(found.size());
    const int pages = (count + rules::kSearchPageRows - 1) / rules::kSearchPageRows;
    const std::string pageText = QueryValue(target, "Page");
    const int page = std::clamp(std::atoi(pageText.substr(0, 6).c_str()), 1, std::max(1, pages));
    std::string cells;
    for (int i = (page - 1) * rules::kSearchPageRows; i < count && i < page * rules::kSearchPageRows; ++i) {
        const Listing& l = found[size_t(i)];
        cells += kit::ConsignRowHtml(kit::ConsignCell(l.sellerName, l.seller, l.price, l.item.id, l.item.type, l.item.stack, MinutesLeft(l)));
    }
    body = kit::ConsignPage(cells.empty() ? kit::ConsignRowHtml("EMPTY") : cells, kit::ConsignTotals(count, pages));
    return 200;
}

}  // namespace demo
