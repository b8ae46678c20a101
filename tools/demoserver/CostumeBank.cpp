#include "CostumeBank.h"

#include "DemoRules.h"
#include "Session.h"
#include "World.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <cmath>

namespace demo {

// Named apart: the demo's sources are compiled in batches, and these names are common.
namespace costume_storage {

// The costume storage's size (one page: the second is rented, and the demo rents nothing).
constexpr uint8_t kCostumeSlots = kCostumeBankSlots;
// Only costumes go in: the festival robe, the festival mask and the festival ribbons (ItemCostume.tsv).
constexpr uint32_t kRobeType = 3101, kMaskType = 3102, kRibbonType = 3103;
constexpr uint8_t kRibbonStack = 20;  // the ribbons' largest stack
constexpr uint8_t kRibbonGift = 5;
// The answers' refusal codes (the client's bank texts): 3 not taken, 9 not moved.
constexpr uint8_t kRefused = 3, kNotMoved = 9;

bool IsCostume(uint32_t type) { return type == kRobeType || type == kMaskType || type == kRibbonType; }

uint8_t LargestStack(uint32_t type) { return type == kRibbonType ? kRibbonStack : 1; }

bool AtStylist(const Session& s) { return s.NearNpc(kStylistType, rules::kTalkReach * 2); }

kit::QrItemBytes RecordOf(const Item& i) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
    return r;
}

// The stylist's welcome: storage that holds no ribbon, of a character who carries none, gets five.
void GiveRibbons(Session& s) {
    for (const Item& i : s.me.items)
        if (i.type == kRibbonType) return;
    const int slot = s.me.FreeSlot(kCostume);
    if (slot < 0) return;
    Item ribbons;
    ribbons.type = kRibbonType;
    ribbons.place = kCostume;
    ribbons.slot = uint8_t(slot);
    ribbons.stack = kRibbonGift;
    if ((ribbons.id = s.store.NewItemId()) == 0) return;
    s.me.items.push_back(ribbons);
    s.Save();
}

// 0x1D2F: the stylist's key. The answer: result, slot count, item count, the 61-byte records.
const char* List(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 8) || in.U32(0) != kStylistType || in.U32(4) != kStylistId || !AtStylist(s)) {
        s.Send(0x1D2F, {kRefused, 0, 0});
        return "costume storage refused: not at the stylist";
    }
    GiveRibbons(s);
    kit::LeBytes list;
    uint8_t count = 0;
    list.U8(0).U8(kCostumeSlots).U8(0);
    for (const Item& i : s.me.items)
        if (i.place == kCostume && count < kCostumeSlots) {
            list.Bytes(RecordOf(i).Bytes());
            ++count;
        }
    list.At(2).U8(count);
    s.Send(0x1D2F, kit::BytesOf(list));
    return "costume storage";
}

// 0x1D30: the stylist's key, the item's id, its inventory and slot, the storage slot.
const char* Deposit(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 15) && AtStylist(s) ? s.me.FindItem(in.U32(8)) : nullptr;
    const uint8_t slot = in.U8(14);
    const bool ok = item && item->place == kBag && IsCostume(item->type) && slot < kCostumeSlots &&
                    !s.me.ItemAt(kCostume, slot);
    if (ok) {
        item->place = kCostume;
        item->slot = slot;
        s.Save();
    }
    s.Send(0x1D30, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : kRefused).U32(in.U32(8)).U8(slot)));
    return ok ? "costume stored" : "costume storage refused a deposit";
}

// 0x1D31: the stylist's key, the storage slot. The answer: result, inventory, bag slot.
const char* Withdraw(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 9) && AtStylist(s) ? s.me.ItemAt(kCostume, in.U8(8)) : nullptr;
    const int to = s.me.FreeSlot(kBag);
    const bool ok = item && to >= 0;
    if (ok) {
        item->place = kBag;
        item->slot = uint8_t(to);
        s.Save();
    }
    s.Send(0x1D31, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : 4).U8(kBag).U8(uint8_t(to < 0 ? 0 : to))));
    return ok ? "costume taken out" : "costume storage refused a withdrawal";
}

// 0x1D32 (the stylist's id, the item's id, from, to) onto an empty slot; 0x1D33 (the stylist's id,
// from, to) a swap with what lies there. The answer: result, from, to.
const char* Arrange(Session& s, uint16_t opcode, const kit::LeView& in) {
    const size_t at = opcode == 0x1D32 ? 8 : 4;
    const uint8_t from = in.U8(at), to = in.U8(at + 1);
    const bool fits = in.Has(at, 2) && in.U32(0) == kStylistId && from < kCostumeSlots && to < kCostumeSlots && from != to;
    Item* a = fits ? s.me.ItemAt(kCostume, from) : nullptr;
    Item* b = a ? s.me.ItemAt(kCostume, to) : nullptr;
    const bool ok = a && (opcode == 0x1D32 ? b == nullptr && a->id == in.U32(4) : b != nullptr);
    if (ok) {
        a->slot = to;
        if (b) b->slot = from;
        s.Save();
    }
    s.Send(opcode, {uint8_t(ok ? 0 : kNotMoved), from, to});
    return ok ? "costume storage arranged" : "costume storage refused a move";
}

// 0x1D15 and 0x1D16 naming the stylist: the stylist's id, the item's id, from, to, the count. A split
// puts that many of the stack into the empty slot `to` (answer: result, the new stack's id, from, its
// stack, to, the new stack); a merge adds them to the stack of the same type there (answer: result,
// from, its stack, to, its stack). A stack emptied by a merge goes.
const char* CountMove(Session& s, uint16_t opcode, const kit::LeView& in) {
    const uint8_t from = in.U8(8), to = in.U8(9), count = in.U8(10);
    const bool merge = opcode == 0x1D16;
    Item* a = from < kCostumeSlots && to < kCostumeSlots && from != to ? s.me.ItemAt(kCostume, from) : nullptr;
    Item* b = a ? s.me.ItemAt(kCostume, to) : nullptr;
    bool ok = a && a->id == in.U32(4) && count >= 1 && AtStylist(s);
    if (merge)
        ok = ok && b && b->type == a->type && count <= a->stack && b->stack + count <= LargestStack(b->type);
    else
        ok = ok && !b && count < a->stack;
    if (!ok) {
        s.Send(opcode, merge ? std::vector<uint8_t>{kNotMoved, 0, 0, 0, 0}
                             : std::vector<uint8_t>{kNotMoved, 0, 0, 0, 0, 0, 0, 0, 0});
        return merge ? "costume storage refused a merge" : "costume storage refused a split";
    }
    if (merge) {
        a->stack = uint8_t(a->stack - count);
        b->stack = uint8_t(b->stack + count);
        const uint8_t left = a->stack, total = b->stack;
        const uint32_t emptied = left == 0 ? a->id : 0;
        if (emptied) std::erase_if(s.me.items, [&](const Item& i) { return i.id == emptied; });
        s.Save();
        s.Send(opcode, {0, from, left, to, total});
        return "costume stacks merged";
    }
    Item part = *a;
    if ((part.id = s.store.NewItemId()) == 0) {
        s.Send(opcode, {kNotMoved, 0, 0, 0, 0, 0, 0, 0, 0});
        return "costume storage refused a split: no item id";
    }
    a->stack = uint8_t(a->stack - count);
    part.slot = to;
    part.stack = count;
    const uint8_t left = a->stack;
    s.me.items.push_back(part);
    s.Save();
    Log("%s split %u of a stack from costume slot %u onto %u (%u left)", s.me.name.c_str(), unsigned(count),
        unsigned(from), unsigned(to), unsigned(left));
    s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(0).U32(part.id).U8(from).U8(left).U8(to).U8(count)));
    return "costume stack split";
}

}  // namespace costume_storage

const char* HandleCostumeBankRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    using namespace costume_storage;
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1D2F: return List(s, in);
        case 0x1D30: return Deposit(s, in);
        case 0x1D31: return Withdraw(s, in);
        case 0x1D32:
        case 0x1D33: return Arrange(s, opcode, in);
        case 0x1D15:
        case 0x1D16: return in.Has(0, 11) && in.U32(0) == kStylistId ? CountMove(s, opcode, in) : nullptr;
        default: return nullptr;
    }
}

}  // namespace demo
