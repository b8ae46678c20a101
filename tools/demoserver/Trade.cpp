// Player trade and street stalls in the shared world. The table (both offers, the confirmations) and
// the stalls live here, shared by the sessions under one lock; a character's items and money stay
// its session's (or, for a resident, the world file's). An exchange between two players is carried
// out on the thread of the session whose part is asked (a Deal): the asking session hands over its
// character as it is and waits, so both characters are changed and stored in one transaction with
// neither session changing its own meanwhile. A resident's part is loaded and stored inside that
// same transaction.
#include "Trade.h"

#include "DemoRules.h"
#include "Session.h"
#include "Social.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "StoreStatement.h"
#include "TradeRules.h"

#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/StallBodies.h"
#include "support/TradeBodies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace demo {
namespace {

using rules::kTradeFailed;

kit::QrItemBytes Record(const Item& i) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
    return r;
}

std::vector<uint8_t> TradeResult(uint8_t code) { return {code}; }
std::vector<uint8_t> PlayerWord(int32_t id) { return kit::BytesOf(kit::LeBytes().U32(uint32_t(id))); }

// One side of the table.
struct Offer {
    std::array<std::optional<Item>, rules::kTradeItemsMax> items;
    int64_t money = 0;
    bool confirmed = false;
    int64_t Pieces() const {
        int64_t n = 0;
        for (const auto& i : items) n += i ? i->stack : 0;
        return n;
    }
    bool Holds(uint32_t itemId) const {
        for (const auto& i : items)
            if (i && i->id == itemId) return true;
        return false;
    }
};

struct Trade {
    int32_t ids[2] = {0, 0};  // the inviter, the invited
    Offer offers[2];
    bool withResident = false;  // the invited is Mira, played by this server
    bool completing = false;
    int Side(int32_t id) const { return ids[0] == id ? 0 : 1; }
    int32_t Partner(int32_t id) const { return ids[0] == id ? ids[1] : ids[0]; }
    bool Locked() const { return offers[0].confirmed || offers[1].confirmed; }
};

struct Goods {
    uint8_t stallSlot = 0;
    Item item;
    int64_t price = 0;
};

// A player's stall: set up (its window open), then selling with a title and goods.
struct Stall {
    std::string title;
    bool selling = false;
    std::vector<Goods> goods;
    Clock::time_point since{}, nextBram{};
    const Goods* At(uint8_t slot) const {
        for (const Goods& g : goods)
            if (g.stallSlot == slot) return &g;
        return nullptr;
    }
    bool Holds(uint32_t itemId) const {
        for (const Goods& g : goods)
            if (g.item.id == itemId) return true;
        return false;
    }
};

// What one session asks of another: work runs on the thread of the one asked, with its session and
// the asking character (changed in place when the work succeeds); 0 or a result code.
struct Deal {
    int32_t from = 0, to = 0;
    Character asker;
    std::function<uint8_t(Session& asked, Character& asker)> work;
    enum State { kWaiting, kTaken, kDone } state = kWaiting;
    uint8_t code = kTradeFailed;
};

struct Exchange {
    std::mutex lock;
    std::condition_variable done;
    std::set<std::pair<int32_t, int32_t>> invites;  // inviter, invited
    std::map<int32_t, std::shared_ptr<Trade>> trades;  // by both sides' ids
    std::map<int32_t, Stall> stalls;                   // players' stalls by owner
    std::vector<std::shared_ptr<Deal>> deals;
    std::map<int32_t, std::weak_ptr<Mailbox>> greeted;  // the session each character was shown the stalls in
    uint64_t sweptLeaves = 0;  // the hub's count of leaves at the last sweep
};

Exchange& Shared() {
    static Exchange exchange;
    return exchange;
}

float Apart(const Presence& a, const Presence& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The resident rule of a character the server plays (nullptr for a player).
const rules::ResidentRule* ResidentRule(Session& s, int32_t id) {
    Presence p;
    if (!s.hub.Find(id, p)) return nullptr;
    const rules::ResidentRule* rule = rules::FindResident(p.name);
    return rule && IsResident(s.store, id) ? rule : nullptr;
}

// Mira, when she is in the world.
int32_t TraderId(Session& s) {
    for (const rules::ResidentRule& r : rules::Residents()) {
        Presence p;
        if (r.role == rules::Role::kTrader && s.hub.FindByName(r.name, p) && IsResident(s.store, p.id)) return p.id;
    }
    return 0;
}

void ToOthers(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    for (const Presence& p : s.hub.Everyone())
        if (p.id != s.me.id) s.hub.SendTo(p.id, opcode, body);
}

// Both characters in one transaction (the moved items' rows change owner).
bool StoreBoth(WorldStore& store, sqlite3* db, const Character& a, const Character& b) {
    Statement clear(db, "DELETE FROM items WHERE owner = ?1 OR owner = ?2");
    return clear.Bind(1, int64_t(a.id)).Bind(2, int64_t(b.id)).Run() && store.Save(a) && store.Save(b);
}

// Takes an offer out of the giver's bags as they are now; false when it no longer holds.
bool TakeOffer(Character& c, const Offer& o, std::vector<Item>& taken) {
    if (o.money < 0 || o.money > c.money) return false;
    for (const auto& offered : o.items) {
        if (!offered) continue;
        Item* i = c.FindItem(offered->id);
        if (!i || i->type != offered->type || i->place != kBag || i->stack != offered->stack) return false;
        taken.push_back(*i);
        c.items.erase(c.items.begin() + (i - c.items.data()));
    }
    c.money -= o.money;
    return true;
}

// Puts items in the first free bag slots; false when the bags lack room or the purse would overflow.
bool Receive(Character& c, const std::vector<Item>& items, int64_t money, std::vector<Item>& placed) {
    for (Item i : items) {
        const int slot = c.FreeSlot(kBag);
        if (slot < 0) return false;
        i.place = kBag, i.slot = uint8_t(slot);
        c.items.push_back(i);
        placed.push_back(i);
    }
    c.money += money;
    return c.money <= rules::kMoneyMax;
}

// The exchange of both offers between a and b; 0 or kTradeFailed (a and b are then to be dropped).
uint8_t Swap(Character& a, Character& b, const Offer& ao, const Offer& bo, std::vector<Item>& aGets, std::vector<Item>& bGets) {
    std::vector<Item> fromA, fromB;
    if (!TakeOffer(a, ao, fromA) || !TakeOffer(b, bo, fromB)) return kTradeFailed;
    return Receive(a, fromB, bo.money, aGets) && Receive(b, fromA, ao.money, bGets) ? 0 : kTradeFailed;
}

std::vector<uint8_t> Completion(const Character& c, const std::vector<Item>& received) {
    std::vector<kit::QrItemBytes> records;
    for (const Item& i : received) records.push_back(Record(i));
    return kit::TradeCompleteBytes(c.money, records);
}

// Asks the session of character to for work and waits for it; 0 or a code. The asker's character
// is replaced by the one the work left when it succeeds.
uint8_t RunDeal(Session& s, int32_t to, std::function<uint8_t(Session&, Character&)> work) {
    Exchange& x = Shared();
    auto deal = std::make_shared<Deal>();
    deal->from = s.me.id, deal->to = to, deal->asker = s.me, deal->work = std::move(work);
    std::unique_lock<std::mutex> hold(x.lock);
    x.deals.push_back(deal);
    s.hub.Wake(to);  // its session takes the deal on its next turn, now
    const bool taken = x.done.wait_for(hold, std::chrono::milliseconds(rules::kDealWaitMs),
                                       [&] { return deal->state != Deal::kWaiting; });
    if (!taken) {
        // Nobody took it (the other left, or asks this one at the same moment): withdrawn unchanged.
        x.deals.erase(std::remove(x.deals.begin(), x.deals.end(), deal), x.deals.end());
        return kTradeFailed;
    }
    x.done.wait(hold, [&] { return deal->state == Deal::kDone; });
    if (deal->code == 0) s.me = deal->asker;
    return deal->code;
}

// Runs the deals others asked of this session.
void AnswerDeals(Session& s) {
    Exchange& x = Shared();
    std::vector<std::shared_ptr<Deal>> mine;
    {
        std::lock_guard<std::mutex> hold(x.lock);
        for (auto it = x.deals.begin(); it != x.deals.end();)
            if ((*it)->to == s.me.id) {
                (*it)->state = Deal::kTaken;
                mine.push_back(*it);
                it = x.deals.erase(it);
            } else {
                ++it;
            }
    }
    for (auto& deal : mine) {
        const uint8_t code = deal->work(s, deal->asker);
        std::lock_guard<std::mutex> hold(x.lock);
        deal->code = code;
        deal->state = Deal::kDone;
        x.done.notify_all();
    }
}

std::shared_ptr<Trade> TradeOf(int32_t id) {
    Exchange& x = Shared();
    std::lock_guard<std::mutex> hold(x.lock);
    auto it = x.trades.find(id);
    return it == x.trades.end() ? nullptr : it->second;
}

bool Busy(int32_t id) {
    Exchange& x = Shared();
    std::lock_guard<std::mutex> hold(x.lock);
    return x.trades.count(id) || (x.stalls.count(id) && x.stalls[id].selling);
}

// The goods at the stall slot leave the owner's selling stall (sold or taken off); false when there
// were none.
bool RemoveGoods(int32_t owner, uint8_t slot) {
    Exchange& x = Shared();
    std::lock_guard<std::mutex> hold(x.lock);
    auto it = x.stalls.find(owner);
    if (it == x.stalls.end() || !it->second.selling || !it->second.At(slot)) return false;
    auto& goods = it->second.goods;
    goods.erase(std::remove_if(goods.begin(), goods.end(), [&](const Goods& g) { return g.stallSlot == slot; }), goods.end());
    return true;
}

// The trade ends for both sides with the reason (nothing moved).
void EndTrade(Session& s, const std::shared_ptr<Trade>& t, uint8_t reason) {
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        for (int32_t id : t->ids) {
            auto it = x.trades.find(id);
            if (it != x.trades.end() && it->second == t) x.trades.erase(it);
        }
    }
    for (int32_t id : t->ids) {
        if (id == s.me.id) s.Send(0x1906, kit::TradeCancelBytes(reason));
        else s.hub.SendTo(id, 0x1906, kit::TradeCancelBytes(reason));
    }
}

void ToBoth(Session& s, const Trade& t, uint16_t opcode, const std::vector<uint8_t>& body) {
    s.Send(opcode, body);
    s.hub.SendTo(t.Partner(s.me.id), opcode, body);
}

// ---- Trade requests ----

// 0x1901: own id, the invited player's id.
const char* Invite(Session& s, const kit::LeView& in) {
    const int32_t target = in.I32(4);
    Presence self, other;
    uint8_t code = 0;
    if (!in.Has(0, 8) || in.I32(0) != s.me.id || target == s.me.id || !s.hub.Find(s.me.id, self) || !s.hub.Find(target, other))
        code = kTradeFailed;
    else if (Apart(self, other) > rules::kTradeDistance)
        code = rules::kTradeTooFar;
    else if (Busy(s.me.id) || Busy(target))
        code = kTradeFailed;
    if (code) {
        s.Send(0x1902, kit::TradeReplyBytes(code, false, uint32_t(s.me.id), uint32_t(target)));
        return "trade invitation refused";
    }
    if (const rules::ResidentRule* rule = ResidentRule(s, target)) {
        // Mira trades; the others answer as a player who says no.
        const bool trades = rule->role == rules::Role::kTrader;
        if (trades) {
            auto t = std::make_shared<Trade>();
            t->ids[0] = s.me.id, t->ids[1] = target, t->withResident = true;
            Exchange& x = Shared();
            std::lock_guard<std::mutex> hold(x.lock);
            x.trades[s.me.id] = x.trades[target] = t;
        }
        s.Send(0x1902, kit::TradeReplyBytes(0, trades, uint32_t(s.me.id), uint32_t(target)));
        Log("%s asks %s to trade: %s", s.me.name.c_str(), rule->name, trades ? "she opens the table" : "refused");
        return trades ? "trade with a resident" : "trade refused by a resident";
    }
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        for (auto it = x.invites.begin(); it != x.invites.end();) it = it->first == s.me.id ? x.invites.erase(it) : std::next(it);
        x.invites.insert({s.me.id, target});
    }
    s.hub.SendTo(target, 0x1901, kit::TradeInviteBytes(uint32_t(s.me.id), uint32_t(target)));
    return "trade invitation";
}

// 0x1902: the answer, the inviter's id, own id.
const char* Reply(Session& s, const kit::LeView& in) {
    const int32_t inviter = in.I32(1);
    bool asked = false;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        asked = in.Has(0, 9) && in.I32(5) == s.me.id && x.invites.erase({inviter, s.me.id}) == 1;
    }
    if (!asked) {
        s.Send(0x1902, kit::TradeReplyBytes(kTradeFailed, false, uint32_t(inviter), uint32_t(s.me.id)));
        return "trade answer refused";
    }
    if (in.U8(0) == 0) {
        s.hub.SendTo(inviter, 0x1902, kit::TradeReplyBytes(0, false, uint32_t(inviter), uint32_t(s.me.id)));
        return "trade declined";
    }
    Presence self, other;
    uint8_t code = 0;
    if (!s.hub.Find(s.me.id, self) || !s.hub.Find(inviter, other)) code = kTradeFailed;
    else if (Apart(self, other) > rules::kTradeDistance) code = rules::kTradeTooFar;
    else if (Busy(s.me.id) || Busy(inviter)) code = kTradeFailed;
    // The trade stands before either side hears of it: the inviter's session, woken by the answer,
    // may take its player's offer before this one gets back from the send.
    if (code == 0) {
        auto t = std::make_shared<Trade>();
        t->ids[0] = inviter, t->ids[1] = s.me.id;
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        x.trades[inviter] = x.trades[s.me.id] = t;
    }
    const std::vector<uint8_t> answer = kit::TradeReplyBytes(code, code == 0, uint32_t(inviter), uint32_t(s.me.id));
    s.Send(0x1902, answer);
    s.hub.SendTo(inviter, 0x1902, answer);
    return code ? "trade answer refused" : "trade opened";
}

// 0x1903: type, id, inventory and slot of a bag item.
const char* OfferItem(Session& s, const kit::LeView& in) {
    const std::shared_ptr<Trade> t = TradeOf(s.me.id);
    const Item* item = in.Has(0, 10) ? s.me.FindItem(in.U32(4)) : nullptr;
    const bool fits = item && item->type == in.U32(0) && item->place == kBag && in.U8(8) == kBag && item->slot == in.U8(9);
    int slot = -1;
    int64_t miraOffers = -1;
    if (t && fits) {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        Offer& mine = t->offers[t->Side(s.me.id)];
        const bool onStall = x.stalls.count(s.me.id) && x.stalls[s.me.id].Holds(item->id);
        for (int i = 0; i < rules::kTradeItemsMax && slot < 0 && !t->Locked() && !mine.Holds(item->id) && !onStall; ++i)
            if (!mine.items[size_t(i)]) slot = i;
        if (slot >= 0) {
            mine.items[size_t(slot)] = *item;
            if (t->withResident) miraOffers = mine.Pieces() * rules::kMiraPaysPerPiece;
        }
    }
    if (slot < 0) {
        s.Send(0x1903, kit::TradeAddItemBytes(kTradeFailed, uint32_t(s.me.id), 0, {}));
        return "trade offer refused";
    }
    ToBoth(s, *t, 0x1903, kit::TradeAddItemBytes(0, uint32_t(s.me.id), uint8_t(slot), Record(*item)));
    if (miraOffers >= 0) {
        // Mira's answer: her money for the pieces on the table, as much as she has.
        Character mira;
        const int32_t miraId = t->Partner(s.me.id);
        const int64_t amount = s.store.Load(miraId, mira) ? std::min(miraOffers, mira.money) : 0;
        {
            Exchange& x = Shared();
            std::lock_guard<std::mutex> hold(x.lock);
            t->offers[t->Side(miraId)].money = amount;
        }
        s.Send(0x1904, kit::TradeMoneyBytes(0, uint32_t(miraId), amount));
        Log("Mira offers %s %lld for %lld pieces", s.me.name.c_str(), static_cast<long long>(amount),
            static_cast<long long>(miraOffers / rules::kMiraPaysPerPiece));
    }
    return "trade offer";
}

// 0x1904: the amount.
const char* OfferMoney(Session& s, const kit::LeView& in) {
    const std::shared_ptr<Trade> t = TradeOf(s.me.id);
    const int64_t amount = in.I64(0);
    bool ok = t && in.Has(0, 8) && amount >= 0 && amount <= s.me.money;
    if (ok) {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        ok = !t->Locked();
        if (ok) t->offers[t->Side(s.me.id)].money = amount;
    }
    if (!ok) {
        s.Send(0x1904, kit::TradeMoneyBytes(kTradeFailed, uint32_t(s.me.id), 0));
        return "trade money refused";
    }
    ToBoth(s, *t, 0x1904, kit::TradeMoneyBytes(0, uint32_t(s.me.id), amount));
    return "trade money";
}

// 0x1905: type, id, trade slot of an own offered item (the client offers no way to send it).
const char* TakeBack(Session& s, const kit::LeView& in) {
    const std::shared_ptr<Trade> t = TradeOf(s.me.id);
    const uint8_t slot = in.U8(8);
    bool ok = t && in.Has(0, 9) && slot < rules::kTradeItemsMax;
    if (ok) {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        std::optional<Item>& offered = t->offers[t->Side(s.me.id)].items[slot];
        ok = !t->Locked() && offered && offered->id == in.U32(4) && offered->type == in.U32(0) && !t->withResident;
        if (ok) offered.reset();
    }
    if (!ok) {
        s.Send(0x1905, kit::TradeTakeBackBytes(kTradeFailed, uint32_t(s.me.id), slot));
        if (t) EndTrade(s, t, kTradeFailed);
        return "trade take-back refused";
    }
    ToBoth(s, *t, 0x1905, kit::TradeTakeBackBytes(0, uint32_t(s.me.id), slot));
    return "trade take-back";
}

// 0x1906: the trade, or an invitation to this player, ends.
const char* Cancel(Session& s) {
    if (const std::shared_ptr<Trade> t = TradeOf(s.me.id)) {
        EndTrade(s, t, 0);
        Log("%s cancelled the trade", s.me.name.c_str());
        return "trade cancelled";
    }
    std::vector<int32_t> inviters;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        for (auto it = x.invites.begin(); it != x.invites.end();)
            if (it->second == s.me.id) {
                inviters.push_back(it->first);
                it = x.invites.erase(it);
            } else {
                ++it;
            }
    }
    for (int32_t inviter : inviters) s.hub.SendTo(inviter, 0x1902, kit::TradeReplyBytes(0, false, uint32_t(inviter), uint32_t(s.me.id)));
    s.Send(0x1906, kit::TradeCancelBytes(0));
    return "trade invitation cancelled";
}

// Both confirmed with Mira: her part is loaded and both stored in one transaction.
uint8_t CompleteWithResident(Session& s, const std::shared_ptr<Trade>& t) {
    Offer mine, hers;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        mine = t->offers[t->Side(s.me.id)];
        hers = t->offers[1 - t->Side(s.me.id)];
    }
    Character after = s.me, mira;
    std::vector<Item> iGet, sheGets;
    uint8_t code = kTradeFailed;
    const bool stored = s.store.InTransaction([&](sqlite3* db) {
        if (!s.store.Load(t->Partner(s.me.id), mira)) return false;
        code = Swap(after, mira, mine, hers, iGet, sheGets);
        return code == 0 && StoreBoth(s.store, db, after, mira);
    });
    if (!stored) return kTradeFailed;
    s.me = after;
    s.Send(0x1908, Completion(s.me, iGet));
    Log("%s traded with Mira: %zu items for %lld; both stored", s.me.name.c_str(), sheGets.size(),
        static_cast<long long>(hers.money));
    return 0;
}

// Both confirmed by two players: the partner's session carries it out (it holds its character).
uint8_t CompleteWithPlayer(Session& s, const std::shared_ptr<Trade>& t) {
    auto iGet = std::make_shared<std::vector<Item>>();
    const int32_t partner = t->Partner(s.me.id);
    const uint8_t code = RunDeal(s, partner, [t, iGet](Session& other, Character& asker) -> uint8_t {
        Offer askerOffer, ownOffer;
        {
            Exchange& x = Shared();
            std::lock_guard<std::mutex> hold(x.lock);
            // Ended meanwhile (the partner walked away before its session came to it).
            if (!x.trades.count(asker.id) || x.trades[asker.id] != t) return kTradeFailed;
            askerOffer = t->offers[t->Side(asker.id)];
            ownOffer = t->offers[t->Side(other.me.id)];
        }
        Character a = asker, b = other.me;
        std::vector<Item> bGets;
        uint8_t code = kTradeFailed;
        const bool stored = other.store.InTransaction([&](sqlite3* db) {
            code = Swap(a, b, askerOffer, ownOffer, *iGet, bGets);
            return code == 0 && StoreBoth(other.store, db, a, b);
        });
        if (!stored) return kTradeFailed;
        asker = a;
        other.me = b;
        other.Send(0x1908, Completion(other.me, bGets));
        return 0;
    });
    if (code == 0) s.Send(0x1908, Completion(s.me, *iGet));
    return code;
}

// 0x1907: this side confirms; with both the exchange is made.
const char* Confirm(Session& s) {
    const std::shared_ptr<Trade> t = TradeOf(s.me.id);
    if (!t) {
        s.Send(0x1906, kit::TradeCancelBytes(kTradeFailed));
        return "trade confirmation refused";
    }
    bool both = false, miraConfirms = false;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        t->offers[t->Side(s.me.id)].confirmed = true;
        // Mira confirms as soon as the player did.
        Offer& hers = t->offers[1 - t->Side(s.me.id)];
        if (t->withResident && !hers.confirmed) hers.confirmed = miraConfirms = true;
        // One of the two carries the exchange out, even when both confirm at once.
        both = t->offers[0].confirmed && t->offers[1].confirmed && !t->completing;
        t->completing = t->completing || both;
    }
    ToBoth(s, *t, 0x1907, kit::TradeConfirmBytes(uint32_t(s.me.id)));
    if (miraConfirms) s.Send(0x1907, kit::TradeConfirmBytes(uint32_t(t->Partner(s.me.id))));
    if (!both) return "trade confirmed";
    const uint8_t code = t->withResident ? CompleteWithResident(s, t) : CompleteWithPlayer(s, t);
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        for (int32_t id : t->ids)
            if (x.trades.count(id) && x.trades[id] == t) x.trades.erase(id);
    }
    if (code) {
        EndTrade(s, t, code);
        Log("the trade of %s could not be carried out", s.me.name.c_str());
        return "trade exchange refused";
    }
    return "trade exchange";
}

// ---- Stalls ----

int64_t TraderPrice(const Item& i) { return rules::kMiraAsksPerPiece * i.stack; }

// Mira's goods: her bag items in slot order, at her price.
std::vector<Goods> TraderGoods(const Character& mira) {
    std::vector<Item> bag;
    for (const Item& i : mira.items)
        if (i.place == kBag) bag.push_back(i);
    std::sort(bag.begin(), bag.end(), [](const Item& a, const Item& b) { return a.slot < b.slot; });
    std::vector<Goods> goods;
    for (size_t i = 0; i < bag.size() && i < size_t(rules::kStallSlots); ++i)
        goods.push_back(Goods{uint8_t(i), bag[i], TraderPrice(bag[i])});
    return goods;
}

std::vector<kit::StallGoodsBytes> GoodsRecords(const std::vector<Goods>& goods) {
    std::vector<kit::StallGoodsBytes> out;
    for (const Goods& g : goods) out.push_back(kit::StallGoodsBytes{Record(g.item), g.stallSlot, g.price});
    return out;
}

// 0x1D01: the stall window opened (the stall is set up).
const char* StallSetUp(Session& s) {
    bool ok = false;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        ok = !x.trades.count(s.me.id) && !(x.stalls.count(s.me.id) && x.stalls[s.me.id].selling);
        if (ok) x.stalls[s.me.id] = Stall{};
    }
    s.Send(0x1D01, TradeResult(ok ? 0 : rules::kStallFailed));
    if (!ok) return "stall set-up refused";
    ToOthers(s, 0x1D02, PlayerWord(s.me.id));
    return "stall set up";
}

// 0x1D03: the stall window closed before selling.
const char* StallClose(Session& s) {
    bool had = false, ok = true;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        auto it = x.stalls.find(s.me.id);
        had = it != x.stalls.end();
        ok = !had || !it->second.selling;
        if (had && ok) x.stalls.erase(it);
    }
    s.Send(0x1D03, TradeResult(ok ? 0 : rules::kStallFailed));
    if (had && ok) ToOthers(s, 0x1D04, PlayerWord(s.me.id));
    return ok ? "stall closed" : "stall close refused";
}

// 0x1D05: title, count, offers of bag items with stall slots and prices.
const char* StallStart(Session& s, const kit::LeView& in) {
    std::string title;
    uint8_t code = 0;
    if (!in.Has(0, 417)) code = rules::kStallFailed;
    else if (!TextField(in, 0, 101, title) || title.empty() || title.size() > rules::kStallTitleMax) code = rules::kStallBadTitle;
    const uint8_t count = in.U8(101);
    if (!code && (count == 0 || count > rules::kStallSlots)) code = rules::kStallFailed;
    Stall stall;
    stall.title = title;
    for (uint8_t n = 0; !code && n < count; ++n) {
        const size_t at = 102 + 15 * size_t(n);
        const Item* item = s.me.FindItem(in.U32(at));
        const uint8_t slot = in.U8(at + 6);
        const int64_t price = in.I64(at + 7);
        if (!item || item->place != kBag || in.U8(at + 4) != kBag || item->slot != in.U8(at + 5) || slot >= rules::kStallSlots ||
            price <= 0 || price > rules::kMoneyMax || stall.Holds(item->id) || stall.At(slot))
            code = rules::kStallFailed;
        else
            stall.goods.push_back(Goods{slot, *item, price});
    }
    if (!code) {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        auto it = x.stalls.find(s.me.id);
        if (it == x.stalls.end() || it->second.selling || x.trades.count(s.me.id)) {
            code = rules::kStallFailed;
        } else {
            stall.selling = true;
            stall.since = Clock::now();
            stall.nextBram = stall.since + std::chrono::milliseconds(rules::kBramFirstMs);
            it->second = stall;
        }
    }
    s.Send(0x1D05, TradeResult(code));
    if (code) return "stall opening refused";
    ToOthers(s, 0x1D06, kit::StallTitleBytes(uint32_t(s.me.id), title));
    Log("%s opened a stall \"%s\" with %zu goods", s.me.name.c_str(), title.c_str(), stall.goods.size());
    return "stall opened";
}

// 0x1D07: selling stops (the window stays).
const char* StallStop(Session& s) {
    bool ok = false;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        auto it = x.stalls.find(s.me.id);
        ok = it != x.stalls.end() && it->second.selling;
        if (ok) it->second = Stall{};
    }
    s.Send(0x1D07, TradeResult(ok ? 0 : rules::kStallFailed));
    if (!ok) return "stall stop refused";
    ToOthers(s, 0x1D08, PlayerWord(s.me.id));
    Log("%s closed the stall", s.me.name.c_str());
    return "stall stopped";
}

// 0x1D0B: the stall slot of goods to take off.
const char* StallTakeOff(Session& s, const kit::LeView& in) {
    const uint8_t slot = in.U8(0);
    const bool ok = in.Has(0, 1) && RemoveGoods(s.me.id, slot);
    s.Send(0x1D0B, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : rules::kStallFailed).U8(slot)));
    return ok ? "stall goods taken off" : "stall take-off refused";
}

// A player's selling stall as it is (false when there is none).
bool SellingStall(int32_t owner, Stall& out) {
    Exchange& x = Shared();
    std::lock_guard<std::mutex> hold(x.lock);
    auto it = x.stalls.find(owner);
    if (it == x.stalls.end() || !it->second.selling) return false;
    out = it->second;
    return true;
}

// The goods of another's open stall (Mira's or a player's); false when it has none open.
bool OpenStallGoods(Session& s, int32_t owner, std::vector<Goods>& goods) {
    Character mira;
    Stall stall;
    if (owner == s.me.id) return false;
    if (owner == TraderId(s) && s.store.Load(owner, mira)) {
        goods = TraderGoods(mira);
        return true;
    }
    if (!SellingStall(owner, stall)) return false;
    goods = stall.goods;
    return true;
}

// 0x1D0C: the stall owner's id.
const char* StallView(Session& s, const kit::LeView& in) {
    std::vector<Goods> goods;
    const bool open = in.Has(0, 4) && OpenStallGoods(s, in.I32(0), goods);
    s.Send(0x1D0C, kit::StallViewAnswerBytes(open ? 0 : rules::kStallFailed, uint8_t(goods.size()), GoodsRecords(goods)));
    return open ? "stall view" : "stall view refused";
}

// 0x144A: the seller's name (21 bytes), the ticket's type and id, its bag and slot. One of the
// ticket is used and the answer names what is left; the seller's goods list follows.
const char* RemoteStallVisit(Session& s, const kit::LeView& in) {
    std::string seller;
    const uint32_t type = in.U32(21), id = in.U32(25);
    const uint8_t place = in.U8(29), slot = in.U8(30);
    auto answer = [&](uint8_t code, uint8_t left) {
        s.Send(0x144A, kit::BytesOf(kit::LeBytes().U8(code).U32(type).U32(id).U8(place).U8(slot).U8(left)));
    };
    const Item* ticket = s.me.FindItem(id);
    if (!in.Has(0, 31) || !TextField(in, 0, 21, seller) || !ticket || ticket->type != rules::kRemoteTradeTicketType ||
        type != ticket->type || ticket->place != kBag || place != kBag || ticket->slot != slot || ticket->stack == 0) {
        answer(rules::kStallFailed, 0);
        return "remote stall visit refused";
    }
    int32_t owner = 0;
    Character mira;
    Presence p;
    if (const int32_t miraId = TraderId(s); miraId && s.store.Load(miraId, mira) && mira.name == seller) owner = miraId;
    else if (s.hub.FindByName(seller, p)) owner = p.id;
    std::vector<Goods> goods;
    if (!owner || !OpenStallGoods(s, owner, goods)) {
        answer(rules::kSearchNothing, ticket->stack);
        return "remote stall visit: no stall";
    }
    const Character before = s.me;
    Item* used = s.me.FindItem(id);
    const uint8_t left = uint8_t(used->stack - 1);
    if (left > 0) used->stack = left;
    else s.me.items.erase(s.me.items.begin() + (used - s.me.items.data()));
    if (!s.store.Save(s.me)) {
        s.me = before;
        answer(rules::kStallFailed, uint8_t(left + 1));
        return "remote stall visit not stored";
    }
    answer(0, left);
    s.Send(0x1D0C, kit::StallViewAnswerBytes(0, uint8_t(goods.size()), GoodsRecords(goods)));
    Log("%s used a remote trade ticket on %s's stall; %u left", s.me.name.c_str(), seller.c_str(), unsigned(left));
    return "remote stall visit";
}

// Bram or Mira buys or sells: the resident's part loaded and stored in the transaction with the
// player's. buyerIsPlayer: the player pays and takes the item; else the resident does.
uint8_t DealWithResident(Session& s, int32_t resident, uint32_t itemId, uint32_t type, int64_t price, bool buyerIsPlayer,
                         Item& moved) {
    Character player = s.me, other;
    uint8_t code = rules::kStallFailed;
    const bool stored = s.store.InTransaction([&](sqlite3* db) {
        if (!s.store.Load(resident, other)) return false;
        Character& seller = buyerIsPlayer ? other : player;
        Character& buyer = buyerIsPlayer ? player : other;
        const Item* item = seller.FindItem(itemId);
        if (!item || item->type != type || item->place != kBag) return false;
        if (buyer.money < price) {
            code = rules::kStallNoMoney;
            return false;
        }
        Offer sold;
        sold.items[0] = *item;
        std::vector<Item> taken, placed;
        if (!TakeOffer(seller, sold, taken) || !Receive(buyer, taken, 0, placed)) return false;
        buyer.money -= price;
        seller.money += price;
        moved = placed.front();
        code = seller.money <= rules::kMoneyMax ? 0 : rules::kStallFailed;
        return code == 0 && StoreBoth(s.store, db, player, other);
    });
    if (!stored) return code ? code : rules::kStallFailed;
    s.me = player;
    return 0;
}

// 0x1D09: owner id, stall slot, item type, item id.
const char* StallBuy(Session& s, const kit::LeView& in) {
    const int32_t owner = in.I32(0);
    const uint8_t slot = in.U8(4);
    const uint32_t type = in.U32(5), id = in.U32(9);
    Item bought;
    uint8_t code = rules::kStallFailed;
    Stall stall;
    Character mira;
    if (!in.Has(0, 13) || owner == s.me.id) {
    } else if (owner == TraderId(s)) {
        const Item* item = s.store.Load(owner, mira) ? mira.FindItem(id) : nullptr;
        if (item) code = DealWithResident(s, owner, id, type, TraderPrice(*item), true, bought);
    } else if (SellingStall(owner, stall) && stall.At(slot) && stall.At(slot)->item.id == id && stall.At(slot)->item.type == type) {
        const int64_t price = stall.At(slot)->price;
        Item placed;
        code = RunDeal(s, owner, [slot, id, price, &placed](Session& seller, Character& buyer) -> uint8_t {
            Stall now;
            if (!SellingStall(seller.me.id, now) || !now.At(slot) || now.At(slot)->item.id != id) return rules::kStallFailed;
            if (buyer.money < price) return rules::kStallNoMoney;
            Offer sold;
            sold.items[0] = now.At(slot)->item;
            Character b = buyer, o = seller.me;
            std::vector<Item> taken, got;
            if (!TakeOffer(o, sold, taken) || !Receive(b, taken, 0, got)) return rules::kStallFailed;
            b.money -= price;
            o.money += price;
            if (o.money > rules::kMoneyMax ||
                !seller.store.InTransaction([&](sqlite3* db) { return StoreBoth(seller.store, db, b, o); }))
                return rules::kStallFailed;
            buyer = b;
            seller.me = o;
            placed = got.front();
            RemoveGoods(seller.me.id, slot);
            seller.Send(0x1D0A, kit::StallSoldBytes(slot, seller.me.money));
            Log("%s sold item %u from the stall for %lld", seller.me.name.c_str(), id, static_cast<long long>(price));
            return 0;
        });
        bought = placed;
    }
    s.Send(0x1D09, kit::StallBuyAnswerBytes(code, code ? kit::QrItemBytes{} : Record(bought), slot, s.me.money));
    if (code) return "stall purchase refused";
    Log("%s bought item %u from a stall; %lld left", s.me.name.c_str(), id, static_cast<long long>(s.me.money));
    return "stall purchase";
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

// 0x1D0D: search text, kind, zeros: the open stalls' goods whose name holds the text.
const char* Search(Session& s, const kit::LeView& in) {
    std::string text;
    if (!in.Has(0, 51) || !TextField(in, 0, 28, text)) text.clear();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) {
        s.Send(0x1D0D, kit::TradeSearchAnswerBytes(22, 0, {}));
        return "trade search refused";
    }
    const std::string wanted = Lower(text);
    std::vector<kit::TradeOfferBytes> found;
    // The offer's room: the stalls stand on the meadow, in no room of its region grid (0: the client
    // leaves the location empty; the owner's id stood there and read as an unknown place).
    auto consider = [&](const std::string& seller, const std::vector<Goods>& goods) {
        for (const Goods& g : goods)
            if (found.size() < size_t(rules::kSearchOffersMax) && Lower(rules::ItemNameOf(g.item.type)).find(wanted) != std::string::npos)
                found.push_back(kit::TradeOfferBytes{seller, Record(g.item), g.price, 0});
    };
    Character mira;
    if (const int32_t miraId = TraderId(s); miraId && s.store.Load(miraId, mira)) consider(mira.name, TraderGoods(mira));
    std::map<int32_t, Stall> stalls;
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        stalls = x.stalls;
    }
    for (const auto& [owner, stall] : stalls) {
        Presence p;
        if (stall.selling && s.hub.Find(owner, p)) consider(p.name, stall.goods);
    }
    s.Send(0x1D0D, kit::TradeSearchAnswerBytes(found.empty() ? rules::kSearchNothing : 0, uint8_t(found.size()), found));
    return found.empty() ? "trade search: nothing" : "trade search";
}

// Bram's purchase from the player's stall, by his rule.
void BramBuys(Session& s) {
    Stall stall;
    const Clock::time_point now = Clock::now();
    if (!SellingStall(s.me.id, stall)) return;
    if (now < stall.nextBram) return s.DueAt(stall.nextBram);
    {
        Exchange& x = Shared();
        std::lock_guard<std::mutex> hold(x.lock);
        x.stalls[s.me.id].nextBram = now + std::chrono::milliseconds(rules::kBramBuyMs);
    }
    s.DueAt(now + std::chrono::milliseconds(rules::kBramBuyMs));
    Presence bram;
    const Goods* cheapest = nullptr;
    for (const Goods& g : stall.goods)
        if (g.price <= rules::kBramPriceMax && (!cheapest || g.price < cheapest->price)) cheapest = &g;
    if (!cheapest || !s.hub.FindByName("Bram", bram) || !IsResident(s.store, bram.id)) return;
    Item moved;
    if (DealWithResident(s, bram.id, cheapest->item.id, cheapest->item.type, cheapest->price, false, moved) != 0) return;
    RemoveGoods(s.me.id, cheapest->stallSlot);
    s.Send(0x1D0A, kit::StallSoldBytes(cheapest->stallSlot, s.me.money));
    Log("Bram buys item %u from %s's stall for %lld", cheapest->item.id, s.me.name.c_str(),
        static_cast<long long>(cheapest->price));
}

// Stalls and trades of characters no longer in the world go, after each leave; the others are told.
void Sweep(Session& s) {
    Exchange& x = Shared();
    std::vector<int32_t> closed;
    std::vector<std::shared_ptr<Trade>> orphaned;
    {
        std::lock_guard<std::mutex> hold(x.lock);
        const uint64_t leaves = s.hub.Leaves();
        if (leaves == x.sweptLeaves) return;
        x.sweptLeaves = leaves;
        for (auto it = x.stalls.begin(); it != x.stalls.end();) {
            Presence p;
            if (s.hub.Find(it->first, p)) {
                ++it;
                continue;
            }
            if (it->second.selling) closed.push_back(it->first);
            it = x.stalls.erase(it);
        }
        // A trade whose player left (Mira's too: she would stay busy) goes.
        for (auto& [id, t] : x.trades) {
            Presence a, b;
            if (!s.hub.Find(t->ids[0], a) || !s.hub.Find(t->ids[1], b)) orphaned.push_back(t);
        }
        for (auto& t : orphaned)
            for (int32_t id : t->ids)
                if (x.trades.count(id) && x.trades[id] == t) x.trades.erase(id);
        for (auto it = x.invites.begin(); it != x.invites.end();) {
            Presence a, b;
            it = s.hub.Find(it->first, a) && s.hub.Find(it->second, b) ? std::next(it) : x.invites.erase(it);
        }
    }
    // Everyone is told, this session's player too (through its mailbox).
    for (int32_t owner : closed)
        for (const Presence& p : s.hub.Everyone()) s.hub.SendTo(p.id, 0x1D08, PlayerWord(owner));
    for (auto& t : orphaned)
        for (int32_t id : t->ids) s.hub.SendTo(id, 0x1906, kit::TradeCancelBytes(rules::kTradeTooFar));
}

}  // namespace

const char* HandleTradeRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x1901: return Invite(s, in);
        case 0x1902: return Reply(s, in);
        case 0x1903: return OfferItem(s, in);
        case 0x1904: return OfferMoney(s, in);
        case 0x1905: return TakeBack(s, in);
        case 0x1906: return Cancel(s);
        case 0x1907: return Confirm(s);
        case 0x1D01: return StallSetUp(s);
        case 0x1D03: return StallClose(s);
        case 0x1D05: return StallStart(s, in);
        case 0x1D07: return StallStop(s);
        case 0x1D09: return StallBuy(s, in);
        case 0x1D0B: return StallTakeOff(s, in);
        case 0x1D0C: return StallView(s, in);
        case 0x1D0D: return Search(s, in);
        case 0x144A: return RemoteStallVisit(s, in);
        default: return nullptr;
    }
}

void TradeTurn(Session& s) {
    Exchange& x = Shared();
    // A new client is shown the stalls that are open: Mira's and the players'.
    bool greet = false;
    std::vector<std::pair<int32_t, std::string>> open;
    {
        std::lock_guard<std::mutex> hold(x.lock);
        auto& seen = x.greeted[s.me.id];
        if (seen.lock() != s.mailbox) {
            seen = s.mailbox;
            greet = true;
            // What this character left open in an earlier visit is gone.
            x.stalls.erase(s.me.id);
            if (auto it = x.trades.find(s.me.id); it != x.trades.end()) {
                for (int32_t id : it->second->ids) x.trades.erase(id);
            }
            for (const auto& [owner, stall] : x.stalls)
                if (stall.selling) open.push_back({owner, stall.title});
        }
    }
    if (greet) {
        if (const int32_t mira = TraderId(s)) open.insert(open.begin(), {mira, rules::kMiraStallTitle});
        for (const auto& [owner, title] : open) {
            s.Send(0x1D02, PlayerWord(owner));
            s.Send(0x1D06, kit::StallTitleBytes(uint32_t(owner), title));
            Log("%s is shown the stall \"%s\" of character %d", s.me.name.c_str(), title.c_str(), owner);
        }
    }
    AnswerDeals(s);
    // A partner who walked away (or left the world) ends the trade, nothing moved.
    if (const std::shared_ptr<Trade> t = TradeOf(s.me.id)) {
        Presence self, partner;
        if (!s.hub.Find(s.me.id, self) || !s.hub.Find(t->Partner(s.me.id), partner) ||
            Apart(self, partner) > rules::kTradeDistance) {
            EndTrade(s, t, rules::kTradeTooFar);
            Log("the trade of %s ended: the partner is out of reach", s.me.name.c_str());
        }
    }
    BramBuys(s);
    Sweep(s);
}

bool StockTrader(WorldStore& store) {
    int32_t id = 0;
    std::string name;
    Character mira;
    if (!FindCharacter(store, "Mira", id, name) || !IsResident(store, id) || !store.Load(id, mira)) return true;
    int bagged = 0;
    for (const Item& i : mira.items) bagged += i.place == kBag ? 1 : 0;
    if (bagged >= rules::kMiraStockMin) return true;
    while (bagged++ < rules::kMiraStockMin) {
        const int slot = mira.FreeSlot(kBag);
        const uint32_t item = slot >= 0 ? store.NewItemId() : 0;
        if (!item) return false;
        mira.items.push_back(Item{item, rules::kPotionType, kBag, uint8_t(slot), rules::kMiraRestockStack});
    }
    return store.Save(mira);
}

}  // namespace demo
