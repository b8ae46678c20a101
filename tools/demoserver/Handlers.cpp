// One function per game request kind the demo world answers. Each checks the body's length and
// ids first; a request it cannot take is refused with its answer's error (or dropped when the
// request has no answer) and changes nothing.
#include "CostumeBank.h"
#include "AreaWarRules.h"
#include "CraftRules.h"
#include "DemoRules.h"
#include "Events.h"
#include "Fishing.h"
#include "FishingRules.h"
#include "Session.h"
#include "Social.h"
#include "SocialRules.h"
#include "Gm.h"
#include "Town.h"
#include "TownKit.h"
#include "TravelRules.h"

#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/MapLoginBodies.h"
#include "support/SetFileKit.h"
#include "support/SkillBodies.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

namespace demo {
namespace {

constexpr uint32_t kMerchantType = 0x50003, kMerchantId = 603;
constexpr uint8_t kItemRefused = 1;  // the item answers' general refusal

kit::QrItemBytes Record(const Item& i) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
    return r;
}


const char* AliveCall(Session& s, const kit::LeView&) {
    s.Send(0x8004, kit::BytesOf(kit::LeBytes().I32(s.me.id).I32(8)));
    return "alive";
}

const char* ServerTime(Session& s, const kit::LeView&) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    s.Send(0x1A23, kit::ServerTimeAnswer(local));
    return "server time";
}

// 0x1A2E: the time of the client's set file. A client without one (time 0) is given a set file that
// puts the character's skills on quick-slot bar 0; a client with its own keeps it (marker 0).
const char* SetFileTime(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 8) || in.I64(0) != 0) {
        s.Send(0x1A2E, {0});
        return "set file: the client's own";
    }
    // In the rules' order (Power Strike first, on the 1 key), then any other skill known.
    std::vector<uint16_t> kinds;
    for (const rules::SkillRule& r : rules::Skills())
        if (s.me.skills.count(r.kind)) kinds.push_back(r.kind);
    for (const auto& [kind, level] : s.me.skills)
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    std::vector<kit::SetFileWriter::Slot> slots;
    for (uint16_t kind : kinds) slots.push_back({rules::kSkillSlotType + kind, 0, 0, int32_t(slots.size())});
    const std::string file = kit::QuickBarSetFile(1024, 768, rules::kQuickBarX, rules::kQuickBarY, slots);
    std::vector<uint8_t> answer{rules::kSetFileFollows};
    answer.insert(answer.end(), file.begin(), file.end());
    s.Send(0x1A2E, answer);
    return "set file: the skills on quick-slot bar 0";
}

// 0x1A2F: a piece of the client's set file; the client keeps the file, the demo only takes it.
const char* SetFileUpload(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1010)) return "set file upload refused: short";
    s.Send(0x1A2F, {0});
    return "set file upload";
}

const char* MoveValue(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 4)) return "refused: short";
    s.Send(0x1210, kit::BytesOf(kit::LeBytes().U32(s.me.type).U32(uint32_t(s.me.id)).I32(in.I32(0))));
    return "move value";
}

// The player's own moves: where it walks to is where it is for the world's rules.
const char* Move(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 28) || s.Dead()) return "refused: short or dead";
    const float x = in.F32(16), y = in.F32(20), z = in.F32(24);
    // A move off the player's map piece, or far off the meadow (a forged body), is not taken.
    if (!rules::MoveStaysOnPiece(s.me.x, s.me.z, x, y, z, s.startX, s.startZ)) {
        Log("%s: a move from %.0f, %.0f to %.0f, %.0f refused", s.me.name.c_str(), double(s.me.x), double(s.me.z),
            double(x), double(z));
        return "refused: off the map piece";
    }
    s.me.x = x, s.me.y = y, s.me.z = z;
    s.hub.Walk(s.me.id, in.U32(0), x, y, z);
    Log("%s walks to %.0f, %.0f from the start", s.me.name.c_str(), double(x - s.startX), double(z - s.startZ));
    return "move";
}

const char* NpcTalk(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 8)) return "refused: short";
    const uint32_t type = in.U32(0);
    s.Send(0x1A1F, kit::BytesOf(kit::LeBytes().U8(0).U32(type).U32(in.U32(4)).I32(0).I32(0)));
    // Talking to a quest's completer is its go-to objective.
    for (auto& [id, q] : s.me.quests) {
        const rules::QuestRule* rule = rules::FindQuest(id);
        if (rule && !q.done && !rule->kill && rule->completer == type && q.progress < rule->count) {
            q.progress = rule->count;
            s.Send(0x1A06, kit::BytesOf(kit::LeBytes().U32(uint32_t(id)).U8(0).U16(uint16_t(q.progress))));
            s.Save();
        }
    }
    return "npc menu";
}

// The guild war keeper's goods: the siege charges.
const rules::MerchantGood* FindWarKeeperGood(uint32_t type) {
    static const rules::MerchantGood charges[] = {{rules::kSiegeChargeType, rules::kSiegeChargePrice, rules::kSiegeChargeStack},
                                                  {rules::kSiegeChargeType + 1, rules::kSiegeChargePrice, rules::kSiegeChargeStack},
                                                  {rules::kSiegeChargeType + 2, rules::kSiegeChargePrice, rules::kSiegeChargeStack}};
    for (const rules::MerchantGood& g : charges)
        if (g.type == type) return &g;
    return nullptr;
}

// What a shop of the demo asks for an item, kBuyPrice for what none sells.
int64_t ShopPriceOf(uint32_t type) {
    if (const rules::MerchantGood* good = rules::FindMerchantGood(type)) return good->price;
    if (const rules::MerchantGood* good = FindWarKeeperGood(type)) return good->price;
    for (const rules::GoodsRule& g : rules::TravelGoods())
        if (g.type == type) return g.price;
    return type == rules::kBaitType ? rules::kBaitPrice : rules::kBuyPrice;
}

// 0x1513 / 0x1515: the goods of the shop's own list go to the next free bag slot, its price is taken.
const char* Buy(Session& s, uint16_t opcode, const kit::LeView& in) {
    const uint32_t goods = in.U32(8);
    const int count = std::max<int>(1, in.U8(16));
    const bool atMerchant = in.U32(0) == kMerchantType && in.U32(4) == kMerchantId;
    const bool atArmourer = in.U32(0) == rules::kArmourerType && in.U32(4) == rules::kArmourerId &&
                            AtTownNpc(s, rules::kArmourerType);
    const bool atWarKeeper = in.U32(0) == rules::kWarKeeperType && in.U32(4) == rules::kWarKeeperId;
    const rules::MerchantGood* good = atMerchant    ? rules::FindMerchantGood(goods)
                                    : atArmourer  ? rules::FindArmourerGood(goods)
                                    : atWarKeeper ? FindWarKeeperGood(goods)
                                                  : nullptr;
    int64_t price = (good ? good->price : rules::kBuyPrice) * count;
    // The shop's third trade mode (the client's shop shows the price times the factor, cut).
    if (in.Has(19, 1) && in.U8(19) == 1) price = int64_t(static_cast<long double>(price) * static_cast<long double>(rules::kModeTwoFactor));
    const int slot = s.me.FreeSlot(kBag);
    Item item{0, goods, kBag, uint8_t(slot < 0 ? 0 : slot), uint8_t(count)};
    const bool seller = (good && count <= good->stack) || TownShopSells(s, in.U32(0), in.U32(4), goods, count);
    const bool ok = in.Has(0, 20) && seller && goods != 0 && count <= 99 && s.me.money >= price && slot >= 0 &&
                    (item.id = s.store.NewItemId()) != 0;
    if (ok) {
        s.me.money -= price;
        s.me.items.push_back(item);
        SaveBinding(s, item, BindingStep::Bought);
    }
    kit::QrItemBytes record = Record(item);
    if (ok) DescribeItem(s.store, record);
    s.Send(opcode, kit::BuyAnswer(ok ? 0 : kItemRefused, record, s.me.money));
    return ok ? "buy" : seller ? "buy refused" : "buy refused: not this shop's goods";
}

// 0x1501 / 0x1516: the merchant takes an item from the bags and pays for it.
const char* Sell(Session& s, uint16_t opcode, const kit::LeView& in) {
    Item* item = in.Has(0, 19) ? s.me.FindItem(in.U32(12)) : nullptr;
    const uint8_t count = in.U8(16);
    const bool ok = item && in.U32(0) == kMerchantType && in.U32(4) == kMerchantId && item->place == kBag &&
                    item->type == in.U32(8) && count >= 1 && count <= item->stack;
    if (!ok) {
        s.Send(opcode, kit::SellAnswer(kItemRefused, in.U8(17), in.U8(18), 0, s.me.money));
        return "sell refused";
    }
    const uint8_t place = item->place, slot = item->slot, left = uint8_t(item->stack - count);
    s.me.money += ShopPriceOf(item->type) * rules::kSellShareOf5 / 5 * count;
    if (left) item->stack = left;
    else s.me.items.erase(s.me.items.begin() + (item - s.me.items.data()));
    s.Save();
    s.Send(opcode, kit::SellAnswer(0, place, slot, left, s.me.money));
    return "sell";
}

// 0x150B: a bag item goes to an equipment slot (a worn one there goes back to the bag's slot).
const char* Equip(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 11) ? s.me.FindItem(in.U32(4)) : nullptr;
    const uint8_t equipSlot = in.U8(10);
    // Not above the character's level (a lowered item's as lowered).
    const bool ok = item && item->place == kBag && item->type == in.U32(0) && equipSlot < kEquipSlots &&
                    EquipLevel(s.store, *item) <= s.me.level;
    if (!ok) {
        s.Send(0x150B, kit::EquipAnswer(kItemRefused, in.U32(0), in.U32(4), in.U8(8), equipSlot, s.StatusRecord()));
        return "equip refused";
    }
    if (Item* worn = s.me.ItemAt(kEquipped, equipSlot)) {
        worn->place = kBag;
        worn->slot = item->slot;
    }
    item->place = kEquipped;
    item->slot = equipSlot;
    SaveBinding(s, *item, BindingStep::Worn);
    s.Send(0x150B, kit::EquipAnswer(0, item->type, item->id, kBag, equipSlot, s.StatusRecord()));
    return "equip";
}

// 0x150D: a worn item goes to the given bag slot (or the first free one).
const char* Unequip(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 12) ? s.me.FindItem(in.U32(4)) : nullptr;
    int target = in.U8(11);
    if (in.U8(10) != kBag || target >= kBagSlots || s.me.ItemAt(kBag, uint8_t(target))) target = s.me.FreeSlot(kBag);
    const bool ok = item && item->place == kEquipped && target >= 0;
    if (!ok) {
        s.Send(0x150D, kit::EquipAnswer(kItemRefused, in.U32(0), in.U32(4), kBag, 0, s.StatusRecord()));
        return "unequip refused";
    }
    item->place = kBag;
    item->slot = uint8_t(target);
    s.Save();
    s.Send(0x150D, kit::EquipAnswer(0, item->type, item->id, kBag, uint8_t(target), s.StatusRecord()));
    return "unequip";
}

// An item of the bags named by {type, id, inventory, slot} at the start of a use request.
Item* UsedItem(Session& s, const kit::LeView& in, uint32_t type) {
    Item* item = in.Has(0, 10) ? s.me.FindItem(in.U32(4)) : nullptr;
    return item && item->type == in.U32(0) && item->type == type && item->place == kBag && item->slot == in.U8(9) &&
                   in.U8(8) == kBag
               ? item
               : nullptr;
}

// Takes one of the item; what is left of its stack.
uint8_t UseOne(Session& s, Item& item) {
    const uint8_t left = uint8_t(item.stack - 1);
    if (left) item.stack = left;
    else s.me.items.erase(s.me.items.begin() + (&item - s.me.items.data()));
    return left;
}

// 0x1413: a potion from the bags or a quick slot gives life back.
const char* UsePotion(Session& s, const kit::LeView& in) {
    Item* item = UsedItem(s, in, rules::kPotionType);
    kit::ItemPartBytes part{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0};
    if (!item || s.Dead()) {
        s.Send(0x1413, kit::PotionUseAnswer(kItemRefused, part, s.me.life, s.MaxLife(), s.mana, s.MaxMana()));
        return "potion refused";
    }
    const uint8_t left = UseOne(s, *item);
    const int32_t before = s.me.life;
    s.me.life = std::min(s.MaxLife(), s.me.life + rules::kPotionLife);
    s.Save();
    // Numbered as the player's life updates are, with what it gave and the stack it leaves.
    s.Send(0x1413, kit::PotionUseAnswer(0, part, s.me.life, s.MaxLife(), s.mana, s.MaxMana(), s.sequence++,
                                        s.me.life - before, left));
    return "potion";
}

// 0x1414: the town scroll takes the player back to the start point.
const char* UseScroll(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 18) ? UsedItem(s, in, rules::kTownScrollType) : nullptr;
    kit::ItemPartBytes part{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0};
    if (!item || s.Dead()) {
        s.Send(0x1414, kit::ItemUsedAnswer(kItemRefused, part));
        return "scroll refused";
    }
    part.stack = UseOne(s, *item);
    s.attackTarget = 0;
    s.travel.homeDue = true;  // the client reports its warp home next
    s.Send(0x1414, kit::ItemUsedAnswer(0, part));
    s.ReviveAt(s.startX, s.startY, s.startZ);  // saves
    return "town scroll";
}

// The bank: its list, deposits from the bags, withdrawals into the next free bag slot, moves and
// swaps inside it, and its money.
const char* BankList(Session& s, const kit::LeView&) {
    kit::LeBytes list(6599);
    int count = 0;
    list.At(0).U8(0).U32(uint32_t(s.me.bankMoney)).I32(int32_t(s.me.bankMoney >> 32)).U8(kBankSlots);
    for (const Item& i : s.me.items)
        if (i.place == kBank && count < kBankSlots) list.At(11 + 61 * size_t(count++)).Bytes(Record(i).Bytes());
    list.At(10).U8(uint8_t(count));
    s.Send(0x1D2A, kit::BytesOf(list));
    return "bank";
}

const char* BankDeposit(Session& s, const kit::LeView& in) {  // banker key, item id, inventory, slot, bank slot
    Item* item = in.Has(0, 15) ? s.me.FindItem(in.U32(8)) : nullptr;
    const uint8_t slot = in.U8(14);
    const bool ok = item && item->place == kBag && slot < kBankSlots && !s.me.ItemAt(kBank, slot);
    if (ok) {
        item->place = kBank;
        item->slot = slot;
        s.Save();
    }
    s.Send(0x1D0E, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : 3).U32(in.U32(8)).U8(slot)));
    return "bank";
}

const char* BankWithdraw(Session& s, const kit::LeView& in) {  // banker key, bank slot
    Item* item = in.Has(0, 9) ? s.me.ItemAt(kBank, in.U8(8)) : nullptr;
    const int to = s.me.FreeSlot(kBag);
    const bool ok = item && to >= 0;
    if (ok) {
        item->place = kBag;
        item->slot = uint8_t(to);
        s.Save();
    }
    s.Send(0x1D0F, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : 4).U8(kBag).U8(uint8_t(to < 0 ? 0 : to))));
    return "bank";
}

const char* BankMoney(Session& s, uint16_t opcode, const kit::LeView& in) {  // amount low, high, banker key
    const int64_t amount = in.Has(0, 8) ? int64_t(uint64_t(in.U32(0)) | uint64_t(in.U32(4)) << 32) : 0;
    const bool deposit = opcode == 0x1D10;
    const bool ok = amount > 0 && (deposit ? amount <= s.me.money : amount <= s.me.bankMoney);
    if (ok) {
        s.me.money += deposit ? -amount : amount;
        s.me.bankMoney += deposit ? amount : -amount;
        s.Save();
        s.Send(0x1506, kit::MoneyNotice(0, deposit ? -amount : amount, s.me.money));
        s.Send(0x1D13, kit::BytesOf(kit::LeBytes().U32(uint32_t(s.me.bankMoney)).I32(int32_t(s.me.bankMoney >> 32))));
    }
    s.Send(opcode, {uint8_t(ok ? 0 : 5)});
    return "bank";
}

const char* BankArrange(Session& s, uint16_t opcode, const kit::LeView& in) {
    const size_t at = opcode == 0x1D14 ? 8 : 4;  // after the banker id (and the item id)
    const uint8_t from = in.U8(at), to = in.U8(at + 1);
    Item* a = in.Has(at, 2) && from < kBankSlots && to < kBankSlots && from != to ? s.me.ItemAt(kBank, from) : nullptr;
    Item* b = a ? s.me.ItemAt(kBank, to) : nullptr;
    const bool ok = a && (opcode == 0x1D14 ? b == nullptr : b != nullptr);
    if (ok) {
        a->slot = to;
        if (b) b->slot = from;
        s.Save();
    }
    s.Send(opcode, {uint8_t(ok ? 0 : 9), from, to});
    return "bank";
}

// 0x1307: target key, mode, position, force flag: the server strikes for the player until the
// target dies or the player walks away.
const char* Attack(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 25)) return "refused: short";
    Monster* m = s.FindMonster(in.U32(4));
    if (!m || m->type != in.U32(0) || m->life <= 0 || s.Dead() ||
        std::hypot(m->x - s.me.x, m->z - s.me.z) > rules::kAttackRange)
        return "attack refused";
    if (s.attackTarget != m->id) s.nextBlow = Clock::now();
    s.attackTarget = m->id;
    return "attack";
}

const char* LeaveAttack(Session& s, const kit::LeView&) {
    s.attackTarget = 0;
    return "attack left";
}

// 0x8003: the client moved a wolf by the player's blow (a push: the player's key, skill 0) or by a
// pull (the player's id, the wolf's id, the skill): the wolf stands where the client put it, when that
// is within reach of the player. The report has no answer.
const char* PushReport(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 22)) return "push report refused: short";
    const uint16_t skill = in.U16(8);
    const float x = in.F32(10), y = in.F32(14), z = in.F32(18);
    Monster* moved = nullptr;
    if (skill == 0 && in.U32(0) == s.me.type && in.U32(4) == uint32_t(s.me.id)) {
        // The pushed wolf is the nearest living one to where it landed.
        float best = rules::kPushReach;
        for (Monster& m : s.monsters) {
            const float d = std::hypot(m.x - x, m.z - z);
            if (m.life > 0 && d <= best) best = d, moved = &m;
        }
    } else if (skill != 0 && in.U32(0) == uint32_t(s.me.id)) {
        moved = s.FindMonster(in.U32(4));
    }
    if (!moved || moved->life <= 0 || s.Dead() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
        std::hypot(x - s.me.x, z - s.me.z) > rules::kAttackRange)
        return skill ? "pull report refused" : "push report refused";
    moved->x = x, moved->y = y, moved->z = z;
    Log("wolf %u %s to %.0f, %.0f from the start", moved->id, skill ? "pulled" : "pushed", double(x - s.startX),
        double(z - s.startZ));
    return skill ? "pull report" : "push report";
}

// 0x1602: mode, kind, target id, target flag, position: a known skill, rested, paid in mana, on a
// monster within reach (or on oneself).
const char* UseSkill(Session& s, const kit::LeView& in) {
    const uint16_t kind = in.U16(1);
    const rules::SkillRule* rule = rules::FindSkill(kind, s.me.type);
    const Clock::time_point now = Clock::now();
    Monster* target = rule && rule->targeted ? s.FindMonster(in.U32(3)) : nullptr;
    const bool ok = in.Has(0, 20) && rule && s.me.skills.count(kind) && !s.Dead() && s.mana >= rule->mana &&
                    now >= s.skillReadyAt[kind] &&
                    (!rule->targeted || (target && target->life > 0 &&
                                         std::hypot(target->x - s.me.x, target->z - s.me.z) <= rules::kAttackRange)) &&
                    (rule->targeted || in.U32(3) == uint32_t(s.me.id));
    s.Send(0x1602, kit::SkillUseAnswer(ok ? 0 : rules::kSkillRefused, kind));
    if (!ok) return "skill refused";
    s.mana -= rule->mana;
    s.skillReadyAt[kind] = now + std::chrono::milliseconds(rule->cooldownMs);
    s.restingSkills.insert(kind);
    s.Send(0x1814, kit::LifeManaChangeBody(s.ManaSequence(), s.me.type, uint32_t(s.me.id), 0, -rule->mana, s.mana));
    if (target) {
        s.Send(0x1603, kit::SkillCastBody(s.me.type, uint32_t(s.me.id), kind, 4, target->type, target->id));
        s.Strike(*target, rules::PlayerDamage(s.me.level, s.WeaponDamage()) + rule->extraDamage, kind);
    } else {
        s.Send(0x1603, kit::SkillCastBody(s.me.type, uint32_t(s.me.id), kind, 4, s.me.type, uint32_t(s.me.id)));
        s.guard = rule->guard;
        s.guardUntil = now + std::chrono::milliseconds(rule->durationMs);
        s.Send(0x1604, kit::SkillAffectBody(6, s.me.type, uint32_t(s.me.id),
                                            kit::AffectRecordBytes(kind, 1, 0, uint32_t(rule->durationMs), uint32_t(s.me.id)),
                                            0, 0));
    }
    return "skill";
}

// 0x1601: a skill of the table learned for a skill point.
const char* LearnSkill(Session& s, const kit::LeView& in) {
    const uint16_t kind = in.U16(0);
    const rules::SkillRule* rule = rules::FindSkill(kind, s.me.type);
    const bool ok = in.Has(0, 2) && rule && !s.me.skills.count(kind) && s.me.skillPoints >= 1 &&
                    s.me.level >= rule->learnLevel;
    if (ok) {
        s.me.skills[kind] = 1;
        --s.me.skillPoints;
        s.Save();
    }
    s.Send(0x1601, kit::SkillLearnAnswer(ok ? 0 : rules::kSkillRefused, kind, ok ? 1 : 0, s.me.skillPoints));
    return ok ? "skill learned" : "skill learning refused";
}

// 0x1502: count of a bag item is dropped on the ground beside the player, where it lies as loot (the
// pick-up key takes it back); the answer tells what is left of the stack.
const char* DropItem(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 11) ? BagItem(s, in, 0) : nullptr;
    const uint8_t count = in.U8(10);
    if (!item || count < 1 || count > item->stack || s.Dead()) {
        s.Send(0x1502, kit::ItemDropAnswer(kItemRefused, in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0));
        return "drop refused";
    }
    Item lying = *item;
    lying.stack = count;
    const uint8_t left = uint8_t(item->stack - count), slot = item->slot;
    if (left) {
        item->stack = left;
        lying.id = s.store.NewItemId();
    } else {
        RemoveItem(s.me, item->id);
    }
    s.Save();
    s.Send(0x1502, kit::ItemDropAnswer(0, lying.type, in.U32(4), kBag, slot, left));
    GroundLoot& l = s.PlaceLoot(lying.type, 0, s.me.x + 40, s.me.y, s.me.z);
    l.dropped = true;
    l.item = lying;
    Log("%s dropped %u of item %u on the ground (loot %u)", s.me.name.c_str(), unsigned(count), lying.type, l.key);
    return "drop";
}

// 0x1504: loot beside the player goes into the bags (money into the purse).
const char* PickUp(Session& s, const kit::LeView& in) {
    const uint32_t key = in.U32(4);
    auto it = std::find_if(s.loot.begin(), s.loot.end(), [&](const GroundLoot& l) { return l.key == key; });
    if (!in.Has(0, 8) || it == s.loot.end() || s.Dead()) {
        s.Send(0x1504, kit::PickUpAnswer(kItemRefused, uint32_t(s.me.id), kit::QrItemBytes()));
        return "pick up refused";
    }
    const GroundLoot l = *it;
    if (l.dropped) {
        // An item a player dropped comes back as it was, into a free slot.
        const int slot = s.me.FreeSlot(kBag);
        if (slot < 0) {
            s.Send(0x1504, kit::PickUpAnswer(kItemRefused, uint32_t(s.me.id), kit::QrItemBytes()));
            return "pick up refused: bags full";
        }
        Item back = l.item;
        back.place = kBag, back.slot = uint8_t(slot);
        s.me.items.push_back(back);
        s.Send(0x1504, kit::PickUpAnswer(0, uint32_t(s.me.id), Record(s.store, back)));
    } else if (l.itemType) {
        if (!s.GiveItem(l.itemType, 1)) {
            s.Send(0x1504, kit::PickUpAnswer(kItemRefused, uint32_t(s.me.id), kit::QrItemBytes()));
            return "pick up refused: bags full";
        }
    } else {
        // Money goes to the purse: the answer carries no item (its skip flag).
        s.Send(0x1504, kit::PickUpAnswer(0, uint32_t(s.me.id), kit::QrItemBytes(), 1));
        ShareMoneyLoot(s, l.money);
    }
    s.loot.erase(it);
    s.Send(0x1505, kit::PickedUpNotice(s.me.type, uint32_t(s.me.id), in.U32(0), l.key));
    s.Save();
    return "pick up";
}

// 0x8001: kind, point, 0: the dead player rises, in town (or where it fell for kind 1).
const char* Revive(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 7)) return "refused: short";
    s.Send(0x8001, {});
    if (!s.Dead()) return "revive: not dead";
    const bool here = in.U8(0) == rules::kReviveHere;
    s.ReviveAt(here ? s.me.x : s.startX, here ? s.me.y : s.startY, here ? s.me.z : s.startZ);
    Log("%s rose %s", s.me.name.c_str(), here ? "where it fell" : "in town");
    return "revive";
}

// 0x181E: back to the character list.
const char* Restart(Session& s, const kit::LeView&) {
    s.Save();
    s.Send(0x181E, {});
    return "restart";
}

// 0x1A03: the quest is taken when the player may (level, not yet taken or done).
const char* QuestAccept(Session& s, const kit::LeView& in) {
    const int32_t id = in.I32(0);
    const rules::QuestRule* rule = in.Has(0, 4) ? rules::FindQuest(id) : nullptr;
    const bool ok = rule && s.me.level >= rule->minLevel && !s.me.quests.count(id);
    if (ok) {
        s.me.quests[id] = QuestState{id, 0, false};
        s.Save();
    }
    s.Send(0x1A03, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : 1).U32(uint32_t(id))));
    return ok ? "quest accept" : "quest refused";
}

// 0x1A04: the client says an objective is met; the server agrees when its own count says so. A go-to
// objective is met by standing at the NPC it names (the client talks to it on its own).
const char* QuestObjective(Session& s, const kit::LeView& in) {
    const int32_t id = in.I32(0);
    auto it = in.Has(0, 5) ? s.me.quests.find(id) : s.me.quests.end();
    const rules::QuestRule* rule = rules::FindQuest(id);
    if (it != s.me.quests.end() && rule && !rule->kill && !it->second.done && it->second.progress < rule->count &&
        s.NearNpc(rule->completer, rule->reach)) {
        it->second.progress = rule->count;
        s.Save();
    }
    const bool ok = it != s.me.quests.end() && rule && !it->second.done && it->second.progress >= rule->count;
    s.Send(0x1A04, kit::BytesOf(kit::LeBytes().U8(ok ? 0 : 1).U32(uint32_t(id)).U8(in.U8(4))));
    return ok ? "quest objective" : "quest objective refused";
}

// 0x1A09: id, reward choices, extra: a met quest gives its reward.
const char* QuestComplete(Session& s, const kit::LeView& in) {
    const int32_t id = in.I32(0);
    auto it = in.Has(0, 32) ? s.me.quests.find(id) : s.me.quests.end();
    const rules::QuestRule* rule = rules::FindQuest(id);
    const bool ok = it != s.me.quests.end() && rule && !it->second.done && it->second.progress >= rule->count &&
                    s.me.FreeSlot(kBag) >= 0;
    if (!ok) {
        s.Send(0x1A09, kit::BytesOf(kit::LeBytes().U8(1).U32(uint32_t(id))));
        return "quest complete refused";
    }
    it->second.done = true;
    s.Send(0x1A09, kit::BytesOf(kit::LeBytes().U8(0).U32(uint32_t(id))));
    for (const auto& [type, count] : rule->items) s.GiveItem(type, count);
    if (rule->money) s.ChangeMoney(rule->money, 2);
    s.GainExperience(rule->experience);
    s.Save();
    return "quest complete";
}

}  // namespace

void Session::QuestKill(uint32_t monsterType) {
    for (auto& [id, q] : me.quests) {
        const rules::QuestRule* rule = rules::FindQuest(id);
        if (!rule || q.done || !rule->kill || rule->target != monsterType || q.progress >= rule->count) continue;
        ++q.progress;
        Send(0x1A06, kit::BytesOf(kit::LeBytes().U32(uint32_t(id)).U8(0).U16(uint16_t(q.progress))));
    }
}

// The polls the game frame makes on its own clock: the demo has no costume period, and says so (a
// refusal where the answer has a result). (The attendance card: Events.cpp; the battlefield: Arena.cpp.)
const char* CostumePeriod(Session& s, const kit::LeView&) {
    s.Send(0x1D34, {1, 0, 0, 0, 0, 0, 0});
    return "costume period refused: none on this server";
}

// 0x1A0E (12 bytes): the player plays a social animation (an emote, or the cheer at a war's end) on
// its target; its client shows it, and the demo has no notice of it for the others.
const char* SocialAction(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 12)) return "social action refused: short";
    Log("%s plays social animation %u", s.me.name.c_str(), in.U32(8));
    return "social action";
}

const char* HandleGameRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    if (const char* what = HandleArenaRequest(s, opcode, body)) return what;
    if (const char* what = HandleAreaWarRequest(s, opcode, body)) return what;
    if (const char* what = HandleTravelRequest(s, opcode, body)) return what;
    if (const char* what = HandleFishingRequest(s, opcode, body)) return what;
    if (const char* what = HandleCardRequest(s, opcode, body)) return what;
    if (const char* what = HandleBaccaratRequest(s, opcode, body)) return what;
    if (const char* what = HandleEventRequest(s, opcode, body)) return what;
    if (const char* what = HandleDungeonRequest(s, opcode, body)) return what;
    if (const char* what = HandleCostumeBankRequest(s, opcode, body)) return what;
    const kit::LeView in(body);
    switch (opcode) {
        case 0x8004: return AliveCall(s, in);
        case 0x1A2E: return SetFileTime(s, in);
        case 0x1A2F: return SetFileUpload(s, in);
        case 0x1A23: return ServerTime(s, in);
        case 0x120F: return MoveValue(s, in);
        case 0x1207:
        case 0x1211: return Move(s, in);
        case 0x1A1F: return NpcTalk(s, in);
        case 0x1513:
        case 0x1515: return Buy(s, opcode, in);
        case 0x1501:
        case 0x1516: return Sell(s, opcode, in);
        case 0x150B: return Equip(s, in);
        case 0x150D: return Unequip(s, in);
        case 0x1413: return UsePotion(s, in);
        case 0x1414: return UseScroll(s, in);
        case 0x1D2A: return BankList(s, in);
        case 0x1D0E: return BankDeposit(s, in);
        case 0x1D0F: return BankWithdraw(s, in);
        case 0x1D10:
        case 0x1D11: return BankMoney(s, opcode, in);
        case 0x1D14:
        case 0x1D17: return BankArrange(s, opcode, in);
        case 0x1307: return Attack(s, in);
        case 0x1601: return LearnSkill(s, in);
        case 0x1602: return UseSkill(s, in);
        case 0x1308: return LeaveAttack(s, in);
        case 0x8003: return PushReport(s, in);
        case 0x1502: return DropItem(s, in);
        case 0x1504: return PickUp(s, in);
        case 0x8001: return Revive(s, in);
        case 0x181E: return Restart(s, in);
        case 0x1A03: return QuestAccept(s, in);
        case 0x1A04: return QuestObjective(s, in);
        case 0x1A09: return QuestComplete(s, in);
        case 0x1D34: return CostumePeriod(s, in);
        case 0x1A0E: return SocialAction(s, in);
        default:
            if (const char* town = HandleTownRequest(s, opcode, body)) return town;
            if (const char* gm = HandleGmRequest(s, opcode, body)) return gm;
            return HandleSocialRequest(s, opcode, body);
    }
}

}  // namespace demo
