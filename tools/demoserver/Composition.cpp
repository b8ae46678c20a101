// The composition services beside the town's: the armour composer's multi composition, the
// accessory change and the recycling window's combination page. Each request is checked for its length, its NPC, every item it names against the
// bags and its rows against the demo's own rules; a refused request gets its answer's error and
// changes nothing. Materials, fees and products go in one transaction with the character.
#include "Composition.h"

#include "CompositionRules.h"
#include "CraftRules.h"
#include "Session.h"
#include "TownKit.h"

#include "support/CraftBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <vector>

namespace demo {

namespace {

bool Named(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// An empty item reference: no type and no id (the client writes zeros, or slot 255).
bool EmptyReference(const kit::LeView& in, size_t at) { return in.U32(at) == 0 && in.U32(at + 4) == 0; }

// 0x1428 / 0x143C, 278 bytes: {u32 NPC type, u32 NPC id, five rows of {u32 product, the first and
// the second material, 20 zero bytes, the special material}}. At the armour composer every row with
// a product is a part of the wanderer's set with its two materials, each named once where it lies;
// the demo has no special material. All materials and the rows' costs go, one part a row comes.
const char* ComposeSet(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool extended = opcode == 0x143C;
    bool ok = in.Has(0, 278) && AtTownNpc(s, rules::kArmourComposerType, in.U32(0), in.U32(4));
    std::vector<uint32_t> used, products;
    int64_t cost = 0;
    for (int row = 0; ok && row < rules::kSetRowsMost; ++row) {
        const size_t at = 8 + 54 * size_t(row);
        if (in.U32(at) == 0) {
            ok = EmptyReference(in, at + 4) && EmptyReference(in, at + 14) && EmptyReference(in, at + 44);
            continue;
        }
        const rules::SetRowRule* r = rules::FindSetRow(in.U32(at));
        const Item* a = r ? BagItem(s, in, at + 4) : nullptr;
        const Item* b = r ? BagItem(s, in, at + 14) : nullptr;
        ok = a && b && a != b && a->type == r->first && b->type == r->second && !Named(used, a->id) && !Named(used, b->id) &&
             EmptyReference(in, at + 44);
        if (!ok) break;
        used.push_back(a->id);
        used.push_back(b->id);
        products.push_back(r->product);
        cost += r->cost;
    }
    ok = ok && !products.empty() && s.me.money >= cost;
    std::vector<kit::QrItemBytes> made;
    ok = ok && ComposeInOneStep(s, used, cost, products, made);
    s.Send(opcode, kit::MultiComposeAnswer(extended, ok ? 0 : rules::kComposeRefused, made));
    if (!ok) return "multi composition refused";
    // The answer carries no purse.
    if (cost) s.Send(0x1506, kit::MoneyNotice(0, -cost, s.me.money));
    Log("%s composed %zu parts of the wanderer's set for %lld", s.me.name.c_str(), made.size(), static_cast<long long>(cost));
    return "multi composition";
}

// 0x2324, 24 bytes: {u32 0, the change stone, the accessory}, both in the bags: the table's new
// accessory comes into a free bag slot, the stone and the old accessory go.
const char* ChangeAccessory(Session& s, const kit::LeView& in) {
    Item* stone = in.Has(0, 24) && in.U32(0) == 0 ? BagItem(s, in, 4) : nullptr;
    Item* old = stone ? BagItem(s, in, 14) : nullptr;
    const uint32_t product = stone && old && stone != old ? rules::ChangedAccessory(old->type, stone->type) : 0;
    const kit::ItemPartBytes stonePart = stone ? PartOf(*stone, 0) : kit::ItemPartBytes{};
    const kit::ItemPartBytes oldPart = old ? PartOf(*old, 0) : kit::ItemPartBytes{};
    Item made;
    bool ok = product != 0;
    if (ok) {
        const Character before = s.me;
        // The new one takes a slot neither of the two holds: the client places it before it takes them out.
        ok = PutInBags(s, product, 1, made);
        RemoveItems(s.me, {stonePart.id, oldPart.id});
        ok = ok && Commit(s, before);
        if (!ok) s.me = before;
    }
    if (!ok) {
        s.Send(0x2324, kit::ChangeAccessoryAnswer(rules::kAccessoryRefused, in.U32(0), {}, {}, kit::QrItemBytes()));
        return "accessory change refused";
    }
    s.Send(0x2324, kit::ChangeAccessoryAnswer(0, 0, stonePart, oldPart, Record(s.store, made)));
    Log("%s changed the accessory %u into item %u (type %u)", s.me.name.c_str(), oldPart.id, made.id, made.type);
    return "accessory change";
}

// 0x146C, 95 bytes: {u32 the combination's index, the first and the second material, the correction
// item, u8 the bonus count, the bonus items}. The row's two materials, each in the bags where named,
// go and its product comes; a correction or bonus item is refused (the demo's row takes none).
const char* CombineForReuse(Session& s, const kit::LeView& in) {
    const rules::ReuseRule* r = in.Has(0, 95) ? rules::FindReuseCombination(in.U32(0)) : nullptr;
    const Item* a = r ? BagItem(s, in, 4) : nullptr;
    const Item* b = r ? BagItem(s, in, 14) : nullptr;
    uint8_t result = 0;
    if (!in.Has(0, 95)) result = rules::kReuseNoCombination;
    else if (!r) result = rules::kReuseBadIndex;
    else if (!EmptyReference(in, 24) || in.U8(34) != 0) result = rules::kReuseNoCorrection;
    else if (!a || !b || a == b || !((a->type == r->first && b->type == r->second) || (a->type == r->second && b->type == r->first)))
        result = rules::kReuseNoCombination;
    std::vector<kit::QrItemBytes> made;
    if (result == 0 && !ComposeInOneStep(s, {a->id, b->id}, 0, {r->product}, made)) result = rules::kReuseNoCombination;
    s.Send(0x146C, kit::ReuseCombineAnswer(result, 0, 0, result == 0 ? made[0] : kit::QrItemBytes()));
    if (result != 0) {
        Log("%s's reuse combination refused: %u", s.me.name.c_str(), unsigned(result));
        return "reuse combination refused";
    }
    Log("%s combined two items into item %u (type %u)", s.me.name.c_str(), made[0].id, made[0].type);
    return "reuse combination";
}

}  // namespace

const char* HandleCompositionRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1428:
        case 0x143C: return ComposeSet(s, opcode, in);
        case 0x2324: return ChangeAccessory(s, in);
        case 0x146C: return CombineForReuse(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
