// Fishing at the pond: each request checks its body's length, the player's place and the items it
// names; a refused one gets its fishing code and changes nothing. A catch (the bait spent, the carp
// and any ticket given) and a roulette turn (the ticket spent, the prize given) are each one save.
#include "Fishing.h"

#include "FishingRules.h"
#include "Session.h"

#include <algorithm>
#include <cmath>

#include "support/EntityMessageBodies.h"
#include "support/FishingBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

namespace demo {
namespace {

kit::QrItemBytes Record(const Item& i) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
    return r;
}

bool InRoom(const Session& s) { return rules::InFishingRoom(s.me.x, s.me.z); }

bool HasRod(Session& s) {
    for (const Item& i : s.me.items)
        if (i.type == rules::kRodType && (i.place == kBag || i.place == kEquipped)) return true;
    return false;
}

// 0x030C: the client stands in the fishing room and enters its zone; a player without a rod is given one.
const char* EnterFishing(Session& s, const kit::LeView& in) {
    const bool ok = in.Has(0, 1) && InRoom(s) && !s.Dead();
    s.fishing.inZone = ok;
    s.Send(0x030C, kit::FishingCodeAnswer(ok ? 0 : rules::kFishingNotHere));
    if (!ok) return "fishing zone refused: not in the fishing room";
    if (HasRod(s)) return "fishing zone entered";
    if (!s.GiveItem(rules::kRodType, 1)) return "fishing zone entered (no room for a rod)";
    s.Save();
    return "fishing zone entered; a rod given";
}

// 0x1513 / 0x1515 at the angler: bait, up to a stack, into the next free bag slot.
const char* AnglerBuy(Session& s, uint16_t opcode, const kit::LeView& in) {
    const int count = std::max<int>(1, in.U8(16));
    const int slot = s.me.FreeSlot(kBag);
    const int64_t price = rules::kBaitPrice * count;
    const float nx = s.startX + rules::kAnglerDx, nz = s.startZ + rules::kAnglerDz;
    Item item{0, in.U32(8), kBag, uint8_t(slot < 0 ? 0 : slot), uint8_t(count)};
    const bool ok = in.Has(0, 20) && in.U32(4) == rules::kAnglerId && item.type == rules::kBaitType &&
                    count <= rules::kBaitStack && s.me.money >= price && slot >= 0 &&
                    std::hypot(s.me.x - nx, s.me.z - nz) <= rules::kAnglerReach && (item.id = s.store.NewItemId()) != 0;
    if (ok) {
        s.me.money -= price;
        s.me.items.push_back(item);
        s.Save();
    }
    kit::QrItemBytes record = Record(item);
    s.Send(opcode, kit::BuyAnswer(ok ? 0 : 1, record, s.me.money));
    return ok ? "angler: buy" : "angler: buy refused";
}

// 0x030D: the client left the room; any line out is drawn in.
const char* LeaveFishing(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1)) {
        s.Send(0x030D, kit::FishingCodeAnswer(rules::kFishingNotNow));
        return "fishing zone leave refused: short";
    }
    s.fishing.inZone = false;
    s.fishing.lineOut = false;
    s.Send(0x030D, kit::FishingCodeAnswer(0));
    return "fishing zone left";
}

// 0x030E: the cast, with the bait from the bags and the rod from the bags or the hands.
const char* Cast(Session& s, const kit::LeView& in) {
    FishingState& f = s.fishing;
    Item* bait = in.Has(0, 26) ? s.me.FindItem(in.U32(4)) : nullptr;
    const Item* rod = in.Has(0, 26) ? s.me.FindItem(in.U32(12)) : nullptr;
    uint8_t code = 0;
    if (!in.Has(0, 26) || s.Dead()) code = rules::kFishingNotNow;
    else if (!f.inZone || !InRoom(s)) code = rules::kFishingNotHere;
    else if (f.lineOut) code = rules::kFishingBusy;
    else if (!bait || bait->type != rules::kBaitType || bait->type != in.U32(0) || bait->place != kBag ||
             in.U8(16) != kBag || bait->slot != in.U8(17))
        code = rules::kFishingNotBait;
    else if (!rod || rod->type != rules::kRodType || rod->type != in.U32(8) || (rod->place != kBag && rod->place != kEquipped))
        code = rules::kFishingNotNow;
    if (code) {
        s.Send(0x030E, kit::FishingCastAnswer(code, 0, 0, 0));
        return "fishing cast refused";
    }
    f.lineOut = true;
    f.bitten = false;
    f.baitId = bait->id;
    f.zoneOffset = (f.casts++ * rules::kCatchZoneStep) % rules::kCatchZoneSpan;
    const Clock::time_point now = Clock::now();
    f.biteAt = now + std::chrono::milliseconds(rules::kBiteDelayMs);
    f.awayAt = f.biteAt + std::chrono::seconds(rules::kPlaySeconds);
    s.Send(0x030E, kit::FishingCastAnswer(0, 0, f.zoneOffset, rules::kPlaySeconds));
    return "fishing cast";
}

// 0x0310: the hook. After the bite and within the play time: the catch.
const char* Hook(Session& s, const kit::LeView& in) {
    FishingState& f = s.fishing;
    const kit::QrItemBytes none;
    if (!in.Has(0, 4) || !f.lineOut) {
        s.Send(0x0310, kit::FishingItemAnswer(rules::kFishingNotNow, none));
        return "fishing hook refused: no line out";
    }
    f.lineOut = false;
    if (!f.bitten || Clock::now() > f.awayAt) {
        s.Send(0x0310, kit::FishingItemAnswer(f.bitten ? rules::kFishingGotAway : rules::kFishingHookMissed, none));
        return f.bitten ? "fishing hook: the fish got away" : "fishing hook: missed before the bite";
    }
    Item* bait = s.me.FindItem(f.baitId);
    if (!bait || bait->place != kBag) {
        s.Send(0x0310, kit::FishingItemAnswer(rules::kFishingNotBait, none));
        return "fishing hook refused: the bait is gone";
    }
    // The bait first (its last piece frees its slot for the catch), as the client does.
    const std::vector<Item> before = s.me.items;
    if (bait->stack > 1) --bait->stack;
    else s.me.items.erase(s.me.items.begin() + (bait - s.me.items.data()));
    const int slot = s.me.FreeSlot(kBag);
    const uint32_t carpId = slot >= 0 ? s.store.NewItemId() : 0;
    if (!carpId) {
        s.me.items = before;
        s.Send(0x0310, kit::FishingItemAnswer(rules::kFishingBagFull, none));
        return "fishing hook refused: the bags are full";
    }
    const Item carp{carpId, rules::kCarpType, kBag, uint8_t(slot), 1};
    s.me.items.push_back(carp);
    const bool ticket = (f.catches + 1) % rules::kCatchesPerTicket == 0;
    const int ticketSlot = ticket ? s.me.FreeSlot(kBag) : -1;
    const uint32_t ticketId = ticketSlot >= 0 ? s.store.NewItemId() : 0;
    if (ticketId) s.me.items.push_back(Item{ticketId, rules::kRouletteTicketType, kBag, uint8_t(ticketSlot), 1});
    if (!s.store.Save(s.me)) {
        s.me.items = before;
        s.Send(0x0310, kit::FishingItemAnswer(rules::kFishingNotNow, none));
        return "fishing hook refused: the world could not be saved";
    }
    ++f.catches;
    s.Send(0x0310, kit::FishingItemAnswer(0, Record(carp)));
    if (ticketId) {
        kit::QrItemBytes r = Record(s.me.items.back());
        s.Send(0x1504, kit::PickUpAnswer(0, uint32_t(s.me.id), r));
    }
    Log("%s caught a Silver Carp (catch %d%s)", s.me.name.c_str(), f.catches, ticketId ? ", with a roulette ticket" : "");
    return "fishing catch";
}

// 0x0312: the line drawn in.
const char* Stop(Session& s, const kit::LeView& in) {
    const bool ok = in.Has(0, 1) && s.fishing.lineOut;
    s.fishing.lineOut = false;
    s.Send(0x0312, kit::FishingCodeAnswer(ok ? 0 : rules::kFishingNotNow));
    return ok ? "fishing stopped" : "fishing stop refused: no line out";
}

// 0x1479: the roulette ticket used from the bags: its prize. 0x0314 (the other fishing items, the rod)
// has none here.
const char* Roulette(Session& s, uint16_t opcode, const kit::LeView& in) {
    Item* ticket = in.Has(0, 10) ? s.me.FindItem(in.U32(4)) : nullptr;
    const kit::QrItemBytes none;
    if (!ticket || ticket->type != rules::kRouletteTicketType || ticket->type != in.U32(0) || ticket->place != kBag ||
        in.U8(8) != kBag || ticket->slot != in.U8(9) || s.fishing.lineOut || opcode != 0x1479) {
        s.Send(opcode, kit::FishingItemAnswer(rules::kFishingNotNow, none));
        return "fishing roulette refused";
    }
    const std::vector<Item> before = s.me.items;
    if (ticket->stack > 1) --ticket->stack;
    else s.me.items.erase(s.me.items.begin() + (ticket - s.me.items.data()));
    const int slot = s.me.FreeSlot(kBag);
    const uint32_t id = slot >= 0 ? s.store.NewItemId() : 0;
    const Item prize{id, rules::kBaitType, kBag, uint8_t(slot < 0 ? 0 : slot), rules::kRoulettePrizeBait};
    if (id) s.me.items.push_back(prize);
    if (!id || !s.store.Save(s.me)) {
        s.me.items = before;
        s.Send(opcode, kit::FishingItemAnswer(id ? rules::kFishingNotNow : rules::kFishingBagFull, none));
        return "fishing roulette refused: no room or not saved";
    }
    s.Send(opcode, kit::FishingItemAnswer(0, Record(prize)));
    return "fishing roulette: five pieces of bait";
}

}  // namespace

const char* HandleFishingRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x030C: return EnterFishing(s, in);
        case 0x030D: return LeaveFishing(s, in);
        case 0x030E: return Cast(s, in);
        case 0x0310: return Hook(s, in);
        case 0x0312: return Stop(s, in);
        case 0x0314:
        case 0x1479: return Roulette(s, opcode, in);
        case 0x1513:
        case 0x1515: return in.U32(0) == rules::kAnglerType ? AnglerBuy(s, opcode, in) : nullptr;
        default: return nullptr;
    }
}

void ShowAngler(Session& s) {
    s.Send(0x1202, kit::EntityAppearBody(rules::kAnglerType, rules::kAnglerId, s.startX + rules::kAnglerDx, s.startY,
                                         s.startZ + rules::kAnglerDz, 100, 1));
}

void FishingTurn(Session& s) {
    FishingState& f = s.fishing;
    if (!f.lineOut || f.bitten) return;
    if (Clock::now() < f.biteAt) return s.DueAt(f.biteAt);
    f.bitten = true;
    s.Send(0x0315, kit::FishingBiteNotice(0, 1, rules::kPlaySeconds));
    Log("a fish bites at %s's line", s.me.name.c_str());
}

}  // namespace demo
