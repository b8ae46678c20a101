// The town's services. Each request is checked for its length, its NPC (standing near the player),
// its item ids against the character's bags and its recipe against the town's own table; a refused
// request gets its answer's error and changes nothing. A step that moves items or money writes the
// character and the town's tables in one transaction.
#include "Town.h"
#include "TownKit.h"

#include "Composition.h"
#include "CraftRules.h"
#include "DemoRules.h"
#include "Session.h"
#include "StoreStatement.h"
#include "Travel.h"
#include "TravelRules.h"

#include "support/CraftBodies.h"
#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>

namespace demo {

bool MakeTownTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS town_crafts (owner INTEGER PRIMARY KEY REFERENCES characters(id)"
                            " ON DELETE CASCADE, craft INTEGER NOT NULL, gathering INTEGER NOT NULL,"
                            " made INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS recipe_uses (owner INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, recipe INTEGER NOT NULL, made INTEGER NOT NULL, PRIMARY KEY (owner, recipe));"
                            "CREATE TABLE IF NOT EXISTS item_levels (item INTEGER PRIMARY KEY, level INTEGER NOT NULL,"
                            " attempts INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS achievements (owner INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, id INTEGER NOT NULL, count INTEGER NOT NULL, state INTEGER NOT NULL,"
                            " time INTEGER NOT NULL, PRIMARY KEY (owner, id));"
                            "CREATE TABLE IF NOT EXISTS item_bindings (item INTEGER PRIMARY KEY, flags INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS item_equip_levels (item INTEGER PRIMARY KEY, level INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS item_enchants (item INTEGER PRIMARY KEY, rank INTEGER NOT NULL,"
                            " strength INTEGER NOT NULL, dexterity INTEGER NOT NULL, intelligence INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS item_sockets (item INTEGER NOT NULL, socket INTEGER NOT NULL,"
                            " booster INTEGER NOT NULL, state INTEGER NOT NULL, PRIMARY KEY (item, socket));",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

namespace {

// The character's crafts: the craft (second gathering kind), the gathering kind, productions made.
struct Crafts {
    uint8_t craft = 0, gathering = 0;
    int32_t made = 0;
};

Crafts CraftsOf(WorldStore& store, int32_t owner) {
    Crafts c;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT craft, gathering, made FROM town_crafts WHERE owner = ?");
        q.Bind(1, int64_t(owner));
        if (q.Step() == SQLITE_ROW) c = Crafts{uint8_t(q.Int(0)), uint8_t(q.Int(1)), int32_t(q.Int(2))};
        return true;
    });
    return c;
}

bool WriteCrafts(sqlite3* db, int32_t owner, const Crafts& c) {
    Statement w(db, "INSERT OR REPLACE INTO town_crafts (owner, craft, gathering, made) VALUES (?, ?, ?, ?)");
    return w.Bind(1, int64_t(owner)).Bind(2, int64_t(c.craft)).Bind(3, int64_t(c.gathering)).Bind(4, int64_t(c.made)).Run();
}

// The productions the character made from a recipe since its craft taught it.
int32_t RecipeUsesOf(WorldStore& store, int32_t owner, uint32_t recipe) {
    int32_t made = 0;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT made FROM recipe_uses WHERE owner = ? AND recipe = ?");
        q.Bind(1, int64_t(owner)).Bind(2, int64_t(recipe));
        if (q.Step() == SQLITE_ROW) made = int32_t(q.Int(0));
        return true;
    });
    return made;
}

bool WriteRecipeUses(sqlite3* db, int32_t owner, uint32_t recipe, int32_t made) {
    Statement w(db, "INSERT OR REPLACE INTO recipe_uses (owner, recipe, made) VALUES (?, ?, ?)");
    return w.Bind(1, int64_t(owner)).Bind(2, int64_t(recipe)).Bind(3, int64_t(made)).Run();
}

// A craft given up forgets what its recipes made: learned again, they start whole.
bool ForgetRecipeUses(sqlite3* db, int32_t owner) {
    Statement w(db, "DELETE FROM recipe_uses WHERE owner = ?");
    return w.Bind(1, int64_t(owner)).Run();
}

// An item's reinforcement level and the attempts made on it.
struct Level {
    uint8_t level = 0;
    uint32_t attempts = 0;
};

Level LevelOf(WorldStore& store, uint32_t item) {
    Level l;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT level, attempts FROM item_levels WHERE item = ?");
        q.Bind(1, int64_t(item));
        if (q.Step() == SQLITE_ROW) l = Level{uint8_t(q.Int(0)), uint32_t(q.Int(1))};
        return true;
    });
    return l;
}

// An item's binding option (0: none).
int16_t BindingOf(WorldStore& store, uint32_t item) {
    int16_t flags = 0;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT flags FROM item_bindings WHERE item = ?");
        q.Bind(1, int64_t(item));
        if (q.Step() == SQLITE_ROW) flags = int16_t(q.Int(0));
        return true;
    });
    return flags;
}

bool WriteBinding(sqlite3* db, uint32_t item, int16_t flags) {
    Statement w(db, "INSERT OR REPLACE INTO item_bindings (item, flags) VALUES (?, ?)");
    return w.Bind(1, int64_t(item)).Bind(2, int64_t(flags)).Run();
}

// An item's equip level: as lowered, else its type's (0: none).
uint8_t EquipLevelOf(WorldStore& store, uint32_t item, uint32_t type) {
    const rules::EquipLevelRule* rule = rules::FindEquipLevel(type);
    uint8_t level = rule ? rule->level : 0;
    if (rule)
        store.InTransaction([&](sqlite3* db) {
            Statement q(db, "SELECT level FROM item_equip_levels WHERE item = ?");
            q.Bind(1, int64_t(item));
            if (q.Step() == SQLITE_ROW) level = uint8_t(q.Int(0));
            return true;
        });
    return level;
}

// An item's rank and its three stat enchant levels (the rank lowering's attribute 11, the stat
// lowering's 6, 7, 8): as lowered, else its type's; all 0 for an item without them.
struct Enchant {
    uint8_t values[4] = {0, 0, 0, 0};  // rank, strength, dexterity, intelligence
};

Enchant EnchantOf(WorldStore& store, uint32_t item, uint32_t type) {
    Enchant e;
    const rules::EnchantRule* rule = rules::FindEnchant(type);
    if (!rule) return e;
    e = Enchant{{rule->rank, rule->levels, rule->levels, rule->levels}};
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT rank, strength, dexterity, intelligence FROM item_enchants WHERE item = ?");
        q.Bind(1, int64_t(item));
        if (q.Step() == SQLITE_ROW)
            for (int i = 0; i < 4; ++i) e.values[i] = uint8_t(q.Int(i));
        return true;
    });
    return e;
}

bool WriteEnchant(sqlite3* db, uint32_t item, const Enchant& e) {
    Statement w(db, "INSERT OR REPLACE INTO item_enchants (item, rank, strength, dexterity, intelligence) VALUES (?, ?, ?, ?, ?)");
    w.Bind(1, int64_t(item));
    for (int i = 0; i < 4; ++i) w.Bind(2 + i, int64_t(e.values[i]));
    return w.Run();
}

// An item's opened sockets: each holds nothing (0), a booster's type or a destroyed socket (-1), and
// its state (0: nothing set, 1: the booster is active).
struct Socket {
    int32_t booster = 0, state = 0;
};

std::vector<Socket> SocketsOf(WorldStore& store, uint32_t item, uint8_t count) {
    std::vector<Socket> sockets(count);
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT socket, booster, state FROM item_sockets WHERE item = ?");
        q.Bind(1, int64_t(item));
        while (q.Step() == SQLITE_ROW)
            if (q.Int(0) >= 0 && q.Int(0) < count) sockets[size_t(q.Int(0))] = Socket{int32_t(q.Int(1)), int32_t(q.Int(2))};
        return true;
    });
    return sockets;
}

// An achievement's progress: the objective's count, its state (counted, confirmed, claimed, given up)
// and the time it was claimed.
struct Progress {
    int32_t count = 0;
    uint8_t state = 0;
    uint32_t time = 0;
};
constexpr uint8_t kCounting = 0, kConfirmed = 1, kClaimed = 2, kGivenUp = 3;

std::map<uint32_t, Progress> ProgressOf(WorldStore& store, int32_t owner) {
    std::map<uint32_t, Progress> all;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT id, count, state, time FROM achievements WHERE owner = ? ORDER BY id");
        q.Bind(1, int64_t(owner));
        while (q.Step() == SQLITE_ROW) all[uint32_t(q.Int(0))] = Progress{int32_t(q.Int(1)), uint8_t(q.Int(2)), uint32_t(q.Int(3))};
        return true;
    });
    return all;
}

bool WriteProgress(WorldStore& store, int32_t owner, uint32_t id, const Progress& p) {
    return store.InTransaction([&](sqlite3* db) {
        Statement w(db, "INSERT OR REPLACE INTO achievements (owner, id, count, state, time) VALUES (?, ?, ?, ?, ?)");
        return w.Bind(1, int64_t(owner)).Bind(2, int64_t(id)).Bind(3, int64_t(p.count)).Bind(4, int64_t(p.state))
            .Bind(5, int64_t(p.time)).Run();
    });
}

}  // namespace

// ---- The town's kit (TownKit.h), shared with the composition services (Composition.cpp) ----

kit::QrItemBytes Record(WorldStore& store, const Item& i) {
    kit::QrItemBytes r;
    r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
    DescribeItem(store, r);
    return r;
}

// The NPC of the type stands in the town near the player, and the request names it (when it does).
bool AtTownNpc(Session& s, uint32_t type, uint32_t namedType, uint32_t namedId) {
    for (const rules::TownNpc& n : rules::Town())
        if (n.type == type && (namedType == 0 || (namedType == n.type && namedId == n.id)) &&
            std::hypot(s.startX + n.dx - s.me.x, s.startZ + n.dz - s.me.z) <= rules::kServiceReach)
            return true;
    return false;
}

// The bag item an item reference {type, id, inventory, slot} at the offset names; null when the
// reference does not match the bags.
Item* BagItem(Session& s, const kit::LeView& in, size_t at) {
    Item* item = in.Has(at, 10) ? s.me.FindItem(in.U32(at + 4)) : nullptr;
    return item && item->type == in.U32(at) && item->place == kBag && in.U8(at + 8) == kBag && item->slot == in.U8(at + 9)
               ? item
               : nullptr;
}

int CountInBags(const Character& c, uint32_t type) {
    int n = 0;
    for (const Item& i : c.items)
        if (i.place == kBag && i.type == type) n += i.stack;
    return n;
}

// Takes the items of the ids out of the character's items.
void RemoveItems(Character& c, const std::vector<uint32_t>& ids) {
    c.items.erase(std::remove_if(c.items.begin(), c.items.end(),
                                 [&](const Item& i) { return std::find(ids.begin(), ids.end(), i.id) != ids.end(); }),
                  c.items.end());
}

// Takes count of the type from the bags, slot by slot (as the client's window takes them).
void TakeFromBags(Character& c, uint32_t type, int count) {
    std::vector<Item*> stacks;
    for (Item& i : c.items)
        if (i.place == kBag && i.type == type) stacks.push_back(&i);
    std::sort(stacks.begin(), stacks.end(), [](const Item* a, const Item* b) { return a->slot < b->slot; });
    std::vector<uint32_t> gone;
    for (Item* i : stacks) {
        if (count <= 0) break;
        const int used = std::min<int>(count, i->stack);
        i->stack = uint8_t(i->stack - used);
        count -= used;
        if (i->stack == 0) gone.push_back(i->id);
    }
    RemoveItems(c, gone);
}

// A new bag item in the first free slot; false when the bags are full or no id is left.
bool PutInBags(Session& s, uint32_t type, uint8_t stack, Item& made) {
    const int slot = s.me.FreeSlot(kBag);
    const uint32_t id = slot >= 0 ? s.store.NewItemId() : 0;
    if (!id) return false;
    made = Item{id, type, kBag, uint8_t(slot), stack};
    s.me.items.push_back(made);
    return true;
}

// Saves the character with the further steps in one transaction; on failure the character in play
// goes back to before.
bool Commit(Session& s, const Character& before, const std::function<bool(sqlite3*)>& steps) {
    const bool ok = s.store.InTransaction([&](sqlite3* db) { return s.store.Save(s.me) && (!steps || steps(db)); });
    if (!ok) {
        Log("the world could not be saved: %s", s.store.LastError().c_str());
        s.me = before;
    }
    return ok;
}

void RemoveItem(Character& c, uint32_t id) { RemoveItems(c, {id}); }

kit::ItemPartBytes PartOf(const Item& i, uint8_t stackLeft) { return kit::ItemPartBytes{i.type, i.id, i.place, i.slot, stackLeft}; }

bool ComposeInOneStep(Session& s, const std::vector<uint32_t>& used, int64_t fee, const std::vector<uint32_t>& products,
                      std::vector<kit::QrItemBytes>& made) {
    const Character before = s.me;
    RemoveItems(s.me, used);
    s.me.money -= fee;
    bool ok = true;
    for (uint32_t product : products) {
        Item item;
        ok = ok && PutInBags(s, product, 1, item);
        if (ok) made.push_back(Record(s.store, item));
    }
    ok = ok && Commit(s, before);
    if (!ok) {
        s.me = before;
        made.clear();
    }
    return ok;
}

namespace {

// ---- Achievements of first acts: every character has them under way from the start; the act
// counts the objective (the count notice), the client reports it met and the server confirms it, and
// the player claims it in the achievement window: the title is the player's.
void Count(Session& s, uint32_t id, const char* what) {
    const rules::AchievementRule* rule = rules::FindAchievement(id);
    Progress p = ProgressOf(s.store, s.me.id)[id];
    if (!rule || p.state != kCounting || p.count >= rule->count) return;
    ++p.count;
    if (!WriteProgress(s.store, s.me.id, id, p)) return;
    s.Send(0x1A26, kit::AchieveCountNotice(id, 0, uint16_t(p.count)));
    Log("%s counts %d of the achievement %u (%s)", s.me.name.c_str(), p.count, id, what);
}

// 0x1A28: the objective met, as the server counted it.
const char* AchieveObjectiveDone(Session& s, const kit::LeView& in) {
    const uint32_t id = in.U32(0);
    const rules::AchievementRule* rule = in.Has(0, 5) ? rules::FindAchievement(id) : nullptr;
    Progress p = ProgressOf(s.store, s.me.id)[id];
    const bool ok = rule && in.U8(4) == 0 && p.state == kCounting && p.count >= rule->count &&
                    WriteProgress(s.store, s.me.id, id, Progress{p.count, kConfirmed, 0});
    s.Send(0x1A28, kit::AchieveObjectiveDoneAnswer(ok ? 0 : rules::kAchieveRefused, id, in.U8(4)));
    return ok ? "achievement objective confirmed" : "achievement objective refused";
}

// 0x1A27: the claim of a confirmed achievement: it is the player's, with its title.
const char* AchieveClaim(Session& s, const kit::LeView& in) {
    const uint32_t id = in.U32(0);
    const rules::AchievementRule* rule = in.Has(0, 32) ? rules::FindAchievement(id) : nullptr;
    const Progress p = ProgressOf(s.store, s.me.id)[id];
    const uint32_t now = uint32_t(std::time(nullptr));
    // Its reward item, when it has one, comes into the bags in the same step.
    const Character before = s.me;
    Item reward;
    bool ok = rule && p.state == kConfirmed && (!rule->reward || PutInBags(s, rule->reward, 1, reward));
    ok = ok && Commit(s, before, [&](sqlite3* db) {
             Statement w(db, "INSERT OR REPLACE INTO achievements (owner, id, count, state, time) VALUES (?, ?, ?, ?, ?)");
             return w.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(id)).Bind(3, int64_t(p.count)).Bind(4, int64_t(kClaimed))
                 .Bind(5, int64_t(now)).Run();
         });
    if (!ok) s.me = before;
    s.Send(0x1A27, kit::AchieveCompleteAnswer(ok ? 0 : rules::kAchieveRefused, id, ok ? now : 0));
    if (!ok) return "achievement claim refused";
    if (rule->reward) s.Send(0x1504, kit::PickUpAnswer(0, uint32_t(s.me.id), Record(s.store, reward)));
    Log("%s earned the achievement %u and its title %u", s.me.name.c_str(), id, rule->title);
    return "achievement claimed";
}

// 0x1A24 / 0x1A25: the first acts are under way from the start. One given up (the achievement
// window's Give up) counts no more and is listed as not under way; taking it again (Start) begins it
// afresh; taking one under way again is answered as it stands. A claimed one can be neither.
const char* AchieveAccept(Session& s, const kit::LeView& in) {
    const uint32_t id = in.U32(0);
    const Progress p = ProgressOf(s.store, s.me.id)[id];
    const bool ok = in.Has(0, 4) && rules::FindAchievement(id) && p.state != kClaimed &&
                    (p.state != kGivenUp || WriteProgress(s.store, s.me.id, id, Progress{}));
    s.Send(0x1A24, kit::AchieveAcceptAnswer(ok ? 0 : rules::kAchieveRefused, int32_t(id)));
    return ok ? "achievement accept" : "achievement accept refused";
}

const char* AchieveDrop(Session& s, const kit::LeView& in) {
    const uint32_t id = in.U32(0);
    const Progress p = ProgressOf(s.store, s.me.id)[id];
    const bool ok = in.Has(0, 4) && rules::FindAchievement(id) && (p.state == kCounting || p.state == kConfirmed) &&
                    WriteProgress(s.store, s.me.id, id, Progress{0, kGivenUp, 0});
    s.Send(0x1A25, kit::AchieveDropAnswer(ok ? 0 : rules::kAchieveRefused, id));
    if (ok) Log("%s gave up the achievement %u", s.me.name.c_str(), id);
    return ok ? "achievement given up" : "achievement drop refused";
}

// 0x1A2A: a title of a claimed achievement (0: none) shown before the name.
const char* SetTitle(Session& s, const kit::LeView& in) {
    const uint32_t title = in.U32(0);
    bool ok = in.Has(0, 4) && title == 0;
    for (const auto& [id, p] : ProgressOf(s.store, s.me.id))
        if (const rules::AchievementRule* rule = rules::FindAchievement(id))
            ok = ok || (in.Has(0, 4) && p.state == kClaimed && rule->title == title);
    s.Send(0x1A2A, kit::SetTitleAnswer(ok ? 0 : rules::kAchieveRefused, title, s.StatusRecord()));
    if (ok) s.Send(0x1A2B, kit::TitleNotice(0, s.me.type, uint32_t(s.me.id), title));
    return ok ? "title" : "title refused";
}

// ---- Crafts ----

// 0x230E: the craft master's box: kind 5 (the weaponsmith) is taken, kind 0 gives the craft up for a fee.
const char* ChooseCraft(Session& s, const kit::LeView& in) {
    const uint8_t kind = in.U8(8);
    Crafts c = CraftsOf(s.store, s.me.id);
    uint8_t result = 0;
    if (!in.Has(0, 9) || !AtTownNpc(s, rules::kCraftMasterType, in.U32(0), in.U32(4))) result = rules::kCraftUnknownRecipe;
    else if (kind != rules::kWeaponsmith && kind != 0) result = rules::kCraftUnknownRecipe;
    else if (kind == 0 && c.craft == 0) result = rules::kCraftNotYourCraft;  // nothing to give up
    else if (kind == 0 && s.me.money < rules::kGiveUpCraftFee) result = rules::kCraftNoMoney;
    if (result == 0) {
        const Character before = s.me;
        c.craft = kind;
        if (kind == 0) s.me.money -= rules::kGiveUpCraftFee;
        if (!Commit(s, before, [&](sqlite3* db) { return WriteCrafts(db, s.me.id, c) && (kind != 0 || ForgetRecipeUses(db, s.me.id)); }))
            result = rules::kCraftUnknownRecipe;
        else if (kind == 0) {
            s.Send(0x1506, kit::MoneyNotice(0, -rules::kGiveUpCraftFee, s.me.money));
            Log("%s gave up the craft for %lld: %lld left", s.me.name.c_str(), static_cast<long long>(rules::kGiveUpCraftFee),
                static_cast<long long>(s.me.money));
        }
    }
    s.Send(0x230E, kit::CraftKindAnswer(result, result == 0 ? kind : 0));
    return result ? "craft choice refused" : kind ? "craft chosen: weaponsmith" : "craft given up";
}

// 0x2301: the gathering master's box: kind 1 (the miner), or 0 for a fee.
const char* ChooseGathering(Session& s, const kit::LeView& in) {
    const uint8_t kind = in.U8(8);
    Crafts c = CraftsOf(s.store, s.me.id);
    uint8_t result = 0;
    if (!in.Has(0, 9) || !AtTownNpc(s, rules::kGatherMasterType, in.U32(0), in.U32(4))) result = rules::kCraftUnknownRecipe;
    else if (kind != rules::kMiner && kind != 0) result = rules::kCraftUnknownRecipe;
    else if (kind == 0 && c.gathering == 0) result = rules::kCraftNotYourCraft;  // nothing to give up
    else if (kind == 0 && s.me.money < rules::kGiveUpCraftFee) result = rules::kCraftNoMoney;
    if (result == 0) {
        const Character before = s.me;
        c.gathering = kind;
        if (kind == 0) s.me.money -= rules::kGiveUpCraftFee;
        if (!Commit(s, before, [&](sqlite3* db) { return WriteCrafts(db, s.me.id, c); })) result = rules::kCraftUnknownRecipe;
        else if (kind == 0) s.Send(0x1506, kit::MoneyNotice(0, -rules::kGiveUpCraftFee, s.me.money));
    }
    s.Send(0x2301, kit::GatherKindAnswer(result, result == 0 ? kind : 0, 0));
    return result ? "gathering choice refused" : kind ? "gathering chosen: miner" : "gathering given up";
}

// 0x2307: the recipes of the player's craft, at the smith.
const char* RecipeList(Session& s, const kit::LeView& in) {
    const Crafts c = CraftsOf(s.store, s.me.id);
    std::vector<uint32_t> recipes;
    for (const rules::RecipeRule& r : rules::Recipes())
        if (r.craft == c.craft) recipes.push_back(r.recipe);
    uint8_t result = 0;
    if (!in.Has(0, 1) || !AtTownNpc(s, rules::kSmithType)) result = rules::kCraftUnknownRecipe;
    else if (c.craft == 0 || recipes.empty()) result = rules::kCraftNotYourCraft;
    s.Send(0x2307, kit::RecipeListAnswer(result, result == 0 ? recipes : std::vector<uint32_t>{}));
    return result ? "recipe list refused" : "recipe list";
}

// 0x2308: a recipe of the player's craft: its state (no reuse time) with the productions made from it,
// which the recipe window counts down from the recipe's limit.
const char* RecipeState(Session& s, const kit::LeView& in) {
    const rules::RecipeRule* r = in.Has(0, 4) ? rules::FindRecipe(in.U32(0)) : nullptr;
    const bool ok = r && r->craft == CraftsOf(s.store, s.me.id).craft;
    const int32_t made = ok ? RecipeUsesOf(s.store, s.me.id, r->recipe) : 0;
    s.Send(0x2308, kit::RecipeStateAnswer(ok ? 0 : rules::kCraftUnknownRecipe, 0, made));
    if (ok) Log("%s's recipe 0x%X: %d of %d productions made", s.me.name.c_str(), r->recipe, made, r->uses);
    return ok ? "recipe state" : "recipe state refused";
}

// 0x1827: the server's clock for the production windows.
const char* WatchTime(Session& s, const kit::LeView&) {
    s.Send(0x1827, kit::WatchTimeAnswer(uint32_t(std::time(nullptr))));
    return "watch time";
}

// 0x230A: a production: the recipe of the player's craft, at the smith, with its materials in the
// bags and the fee in the purse. The materials and the fee go, the product comes, in one step; every
// production step succeeds.
const char* Produce(Session& s, const kit::LeView& in) {
    const rules::RecipeRule* r = in.Has(0, 4) ? rules::FindRecipe(in.U32(0)) : nullptr;
    Crafts c = CraftsOf(s.store, s.me.id);
    uint8_t result = 0;
    if (!r || !AtTownNpc(s, rules::kSmithType)) result = rules::kCraftUnknownRecipe;
    else if (r->craft != c.craft) result = rules::kCraftNotYourCraft;
    else if (r->uses > 0 && RecipeUsesOf(s.store, s.me.id, r->recipe) >= r->uses) result = rules::kCraftUnknownRecipe;  // used up
    else if (std::any_of(r->materials.begin(), r->materials.end(),
                         [&](const auto& m) { return CountInBags(s.me, m.first) < m.second; }))
        result = rules::kCraftNoMaterials;
    else if (s.me.money < rules::kCraftFee) result = rules::kCraftNoMoney;
    Item made;
    const Character before = s.me;
    if (result == 0) {
        for (const auto& [type, count] : r->materials) TakeFromBags(s.me, type, count);
        s.me.money -= rules::kCraftFee;
        ++c.made;
        const int32_t uses = RecipeUsesOf(s.store, s.me.id, r->recipe) + 1;
        if (!PutInBags(s, r->product, 1, made)) result = rules::kCraftBagsFull;
        else if (!Commit(s, before, [&](sqlite3* db) { return WriteCrafts(db, s.me.id, c) && WriteRecipeUses(db, s.me.id, r->recipe, uses); }))
            result = rules::kCraftBagsFull;
    }
    if (result != 0) {
        s.me = before;
        s.Send(0x230A, kit::CraftStartAnswer(result, {}));
        Log("%s's production of recipe 0x%X refused: %u", s.me.name.c_str(), in.U32(0), unsigned(result));
        return "production refused";
    }
    s.Send(0x1506, kit::MoneyNotice(0, -rules::kCraftFee, s.me.money));
    s.Send(0x230A, kit::CraftStartAnswer(0, std::vector<uint8_t>(r->steps, 1)));
    s.Send(0x230B, kit::CraftResultAnswer(0, r->craftExperience * c.made, 1, Record(s.store, made)));
    Log("%s made item %u (type %u) from recipe 0x%X", s.me.name.c_str(), made.id, made.type, r->recipe);
    Count(s, rules::kFirstCraftAchievement, "the first production");
    return "production";
}

// ---- Composition, extraction, reinforcement ----

// 0x1427 / 0x143B: the short sword and the training sword, at the composer, make the rare sword.
const char* Compose(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool extended = opcode == 0x143B;
    Item* a = in.Has(0, 62) ? BagItem(s, in, 12) : nullptr;
    Item* b = in.Has(0, 62) ? BagItem(s, in, 22) : nullptr;
    const bool pair = a && b && a != b &&
                      ((a->type == 3001 && b->type == rules::kTrainingSwordType) ||
                       (a->type == rules::kTrainingSwordType && b->type == 3001));
    Item made;
    const Character before = s.me;
    bool ok = pair && AtTownNpc(s, rules::kComposerType, in.U32(0), in.U32(4));
    if (ok) {
        const uint32_t first = a->id, second = b->id;
        s.me.items.erase(std::remove_if(s.me.items.begin(), s.me.items.end(),
                                        [&](const Item& i) { return i.id == first || i.id == second; }),
                         s.me.items.end());
        ok = PutInBags(s, rules::kRareSwordType, 1, made) && Commit(s, before);
    }
    if (!ok) {
        s.me = before;
        s.Send(opcode, kit::ComposeAnswer(extended, rules::kComposeRefused, kit::QrItemBytes()));
        return "composition refused";
    }
    s.Send(opcode, kit::ComposeAnswer(extended, 0, Record(s.store, made)));
    Log("%s composed the rare sword %u", s.me.name.c_str(), made.id);
    return "composition";
}

// 0x1429 / 0x143D: at the composer (its id word), the upgrade's two materials in their cells and no
// third make its product.
const char* Upgrade(Session& s, uint16_t opcode, const kit::LeView& in) {
    const rules::UpgradeRule* u = in.Has(0, 38) ? rules::FindUpgrade(in.U32(4)) : nullptr;
    Item* a = u ? BagItem(s, in, 8) : nullptr;
    Item* b = u ? BagItem(s, in, 18) : nullptr;
    bool ok = a && b && a->type == u->first && b->type == u->second && in.U32(28) == 0 && in.U32(32) == 0 &&
              AtTownNpc(s, rules::kComposerType, rules::kComposerType, in.U32(0));
    Item made;
    if (ok) {
        const Character before = s.me;
        RemoveItems(s.me, {a->id, b->id});
        ok = PutInBags(s, u->product, 1, made) && Commit(s, before);
        if (!ok) s.me = before;
    }
    s.Send(opcode, kit::ComposeAnswer(false, ok ? rules::kUpgradeDone : rules::kComposeRefused, ok ? Record(s.store, made) : kit::QrItemBytes()));
    if (!ok) return "upgrade composition refused";
    Log("%s upgraded to item %u (type %u)", s.me.name.c_str(), made.id, made.type);
    return "upgrade composition";
}

// A potion row {product, first material, second material} at the offset: a recipe's two full stacks of
// the bags, neither named before (their ids join used); the row's product, or 0.
uint32_t PotionRow(Session& s, const kit::LeView& in, size_t at, std::vector<uint32_t>& used) {
    const rules::PotionRule* p = in.Has(at, 24) ? rules::FindPotionRecipe(in.U32(at)) : nullptr;
    const Item* a = p ? BagItem(s, in, at + 4) : nullptr;
    const Item* b = p ? BagItem(s, in, at + 14) : nullptr;
    if (!a || !b || a == b || a->type != p->first || b->type != p->second || a->stack != p->fullStack ||
        b->stack != p->fullStack || std::find(used.begin(), used.end(), a->id) != used.end() ||
        std::find(used.begin(), used.end(), b->id) != used.end())
        return 0;
    used.push_back(a->id);
    used.push_back(b->id);
    return p->product;
}

// 0x1D29 / 0x1D2C: at the potion composer (its id word), up to ten rows {product, first material,
// second material}, each a recipe's two full stacks, every material named once: all of them go and
// each row's product comes, in one step. The answer counts the products (+2) and lists their records.
const char* ComposePotions(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool extended = opcode == 0x1D2C;
    const int rows = in.Has(0, 445) ? in.U8(4) : 0;
    bool ok = rows >= 1 && rows <= rules::kPotionRowsMost &&
              AtTownNpc(s, rules::kPotionComposerType, rules::kPotionComposerType, in.U32(0));
    std::vector<uint32_t> used, products;
    for (int k = 0; ok && k < rows; ++k) {
        const uint32_t product = PotionRow(s, in, 5 + 44 * size_t(k), used);
        ok = product != 0;
        products.push_back(product);
    }
    std::vector<kit::QrItemBytes> made;
    ok = ok && ComposeInOneStep(s, used, 0, products, made);
    s.Send(opcode, kit::PotionComposeAnswer(extended, ok ? 0 : rules::kComposeRefused, made));
    if (!ok) return "potion composition refused";
    Log("%s composed %zu potions", s.me.name.c_str(), made.size());
    return "potion composition";
}

// 0x1440, the single composition: {the potion composer's id word, one potion row, 20 bytes} makes the
// row's product as the potion page's rows do; the answer carries its record.
const char* ComposeSinglePotion(Session& s, const kit::LeView& in) {
    std::vector<uint32_t> used;
    const uint32_t product = in.Has(0, 48) && AtTownNpc(s, rules::kPotionComposerType, rules::kPotionComposerType, in.U32(0))
                                 ? PotionRow(s, in, 4, used)
                                 : 0;
    std::vector<kit::QrItemBytes> made;
    const bool ok = product != 0 && ComposeInOneStep(s, used, 0, {product}, made);
    s.Send(0x1440, kit::SinglePotionComposeAnswer(ok ? 0 : rules::kComposeRefused, ok ? made[0] : kit::QrItemBytes()));
    if (!ok) return "single potion composition refused";
    Log("%s composed the potion %u (type 0x%X)", s.me.name.c_str(), made[0].id, made[0].type);
    return "single potion composition";
}

// 0x2309: a weapon, at the extractor, gives back iron ore; the veteran blade a reset crystal.
const char* Extract(Session& s, const kit::LeView& in) {
    Item* item = in.Has(0, 18) ? BagItem(s, in, 0) : nullptr;
    Item ore;
    const Character before = s.me;
    const bool crystal = item && item->type == rules::kCrystalSourceType;
    bool ok = item && (crystal || rules::Extractable(item->type)) && AtTownNpc(s, rules::kExtractorType);
    if (ok) {
        RemoveItem(s.me, item->id);
        ok = (crystal ? PutInBags(s, rules::kResetCrystalType, 1, ore)
                      : PutInBags(s, rules::kIronOreType, rules::kExtractedOre, ore)) &&
             Commit(s, before);
    }
    if (!ok) {
        s.me = before;
        s.Send(0x2309, kit::ExtractionAnswer(rules::kExtractRefused, {}));
        return "extraction refused";
    }
    s.Send(0x2309, kit::ExtractionAnswer(0, {Record(s.store, ore)}));
    return "extraction";
}

// 0x1453: the reinforced item (the training sword) and one reinforcement stone, at the reinforcer.
// Nothing more than the one stone is ever taken; a failure keeps the level.
const char* Reinforce(Session& s, const kit::LeView& in) {
    Item* work = in.Has(0, 33) ? BagItem(s, in, 0) : nullptr;
    const Level level = work ? LevelOf(s.store, work->id) : Level{};
    uint8_t result = 0;
    if (!work || work->type != rules::kTrainingSwordType || level.level >= rules::kReinforceMax ||
        !AtTownNpc(s, rules::kReinforcerType))
        result = rules::kReinforceNotReinforceable;
    else if (CountInBags(s.me, rules::kReinforceStoneType) < 1)
        result = rules::kReinforceNoStone;
    const uint8_t place = work ? work->place : 0, slot = work ? work->slot : 0;
    Level next = level;
    bool success = false;
    if (result == 0) {
        const Character before = s.me;
        ++next.attempts;
        success = rules::ReinforceSucceeds(level.level, next.attempts);
        if (success) ++next.level;
        const uint32_t item = work->id;
        TakeFromBags(s.me, rules::kReinforceStoneType, 1);
        if (!Commit(s, before, [&](sqlite3* db) {
                Statement w(db, "INSERT OR REPLACE INTO item_levels (item, level, attempts) VALUES (?, ?, ?)");
                return w.Bind(1, int64_t(item)).Bind(2, int64_t(next.level)).Bind(3, int64_t(next.attempts)).Run();
            }))
            result = rules::kReinforceNotReinforceable;
    }
    s.Send(0x1453, kit::ReinforceAnswer(result, success, false, place, slot, result == 0 ? next.level : level.level));
    if (result) return "reinforcement refused";
    Log("%s reinforced the training sword: %s, level %u", s.me.name.c_str(), success ? "success" : "failure",
        unsigned(next.level));
    return success ? "reinforcement: success" : "reinforcement: failure";
}

// ---- Lowering ----

// 0x1403: an item of the bags with an equip level, at the level lowerer: its level down by 1 to 3 (the
// request carries the change negated; never below 1) for the price of that many levels, in one step.
// 0x142E, its short form, is the same request with a stone's reference after it (the demo's lowering
// needs none), answered in 22 bytes.
const char* LowerLevel(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool shortForm = opcode == 0x142E;
    Item* item = in.Has(0, shortForm ? 30 : 20) ? BagItem(s, in, 8) : nullptr;
    const rules::EquipLevelRule* rule = item ? rules::FindEquipLevel(item->type) : nullptr;
    const int down = -int(int16_t(in.U16(18)));
    const uint8_t level = rule ? EquipLevelOf(s.store, item->id, item->type) : 0;
    const int64_t price = rule && down >= 1 && down <= rules::kMostLevelsDown ? rule->prices[down - 1] : 0;
    bool ok = rule && price > 0 && level > down && s.me.money >= price &&
              AtTownNpc(s, rules::kLevelLowererType, in.U32(0), in.U32(4));
    const kit::ItemPartBytes part = item ? PartOf(*item, item->stack) : kit::ItemPartBytes{};
    const uint8_t now = ok ? uint8_t(level - down) : level;
    if (ok) {
        const Character before = s.me;
        s.me.money -= price;
        ok = Commit(s, before, [&](sqlite3* db) {
            Statement w(db, "INSERT OR REPLACE INTO item_equip_levels (item, level) VALUES (?, ?)");
            return w.Bind(1, int64_t(part.id)).Bind(2, int64_t(now)).Run();
        });
    }
    const uint8_t result = ok ? 0 : rules::kLoweringRefused;
    if (shortForm) s.Send(opcode, kit::DownEnchantShortAnswer(22, result, part, ok, now));
    else s.Send(opcode, kit::LevelDownAnswer(result, part.type, part.id, ok, now, s.me.money));
    if (!ok) return "enchant lowering refused";
    // The short answer carries no purse.
    if (shortForm) s.Send(0x1506, kit::MoneyNotice(0, -price, s.me.money));
    Log("%s lowered item %u to level %u for %lld", s.me.name.c_str(), part.id, unsigned(now), static_cast<long long>(price));
    return "enchant lowering";
}

// ---- Binding ----

// 0x1458: the release scroll and a bound weapon, both in the bags (the release window's two
// references): the binding comes off, the weapon bindable again, and one scroll is used, in one step.
const char* ReleaseBinding(Session& s, const kit::LeView& in) {
    Item* scroll = in.Has(0, 20) ? BagItem(s, in, 0) : nullptr;
    Item* target = in.Has(0, 20) ? BagItem(s, in, 10) : nullptr;
    bool ok = scroll && target && scroll != target && scroll->type == rules::kReleaseScrollType &&
              rules::Weapon(target->type) && BindingOf(s.store, target->id) == rules::kBound;
    const uint32_t released = target ? target->id : 0;
    if (ok) {
        const Character before = s.me;
        const uint32_t used = scroll->id;
        if (--scroll->stack == 0)
            s.me.items.erase(std::remove_if(s.me.items.begin(), s.me.items.end(), [&](const Item& i) { return i.id == used; }),
                             s.me.items.end());
        ok = Commit(s, before, [&](sqlite3* db) { return WriteBinding(db, released, rules::kBindable); });
    }
    s.Send(0x1458, kit::ReleaseBelongAnswer(ok ? 0 : rules::kReleaseRefused));
    if (!ok) return "binding release refused";
    Log("%s released the binding of item %u", s.me.name.c_str(), released);
    return "binding release";
}

// ---- The point reset ----

// 0x1416: two reset materials of the bags, at the resetter, make the stat (product 0) or the skill
// (product 1) reset scroll. The client's total at +29 must be the server's own; both materials go.
const char* ComposePointReset(Session& s, const kit::LeView& in) {
    Item* a = in.Has(0, 33) ? BagItem(s, in, 9) : nullptr;
    Item* b = in.Has(0, 33) ? BagItem(s, in, 19) : nullptr;
    const int64_t total = a && b ? int64_t(rules::ResetValue(a->type)) + rules::ResetValue(b->type) : 0;
    const uint8_t product = in.U8(8);
    bool ok = a && b && a != b && rules::ResetValue(a->type) > 0 && rules::ResetValue(b->type) > 0 &&
              product <= 1 && int64_t(in.U32(29)) == total && AtTownNpc(s, rules::kResetterType, in.U32(0), in.U32(4));
    const bool success = total >= rules::kResetCertain;
    Item made;
    const Character before = s.me;
    if (ok) {
        const uint32_t first = a->id, second = b->id;
        RemoveItem(s.me, first);
        RemoveItem(s.me, second);
        ok = (!success || PutInBags(s, product ? rules::kSkillResetScrollType : rules::kStatResetScrollType, 1, made)) &&
             Commit(s, before);
    }
    if (!ok) {
        s.me = before;
        s.Send(0x1416, kit::PointResetComposeAnswer(rules::kResetMaterialRefused, false, kit::QrItemBytes()));
        return "point reset composition refused";
    }
    s.Send(0x1416, kit::PointResetComposeAnswer(0, success, success ? Record(s.store, made) : kit::QrItemBytes()));
    Log("%s composed two reset materials: %s", s.me.name.c_str(),
        !success ? "nothing made" : product ? "a skill reset scroll" : "a stat reset scroll");
    return success ? "point reset composition" : "point reset composition: failure";
}

// A reset scroll of the type at the reference: one of its stack is used. Null when it is none.
Item* UseResetScroll(Session& s, const kit::LeView& in, size_t size, uint32_t type, uint8_t& stackLeft) {
    Item* scroll = in.Has(0, size) ? BagItem(s, in, 0) : nullptr;
    if (!scroll || scroll->type != type) return nullptr;
    stackLeft = uint8_t(scroll->stack - 1);
    return scroll;
}

// 0x1417 / 0x1433: the stat reset scroll gives back the points of every level above the first.
const char* ResetStats(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool withStack = opcode == 0x1417;
    uint8_t left = 0;
    Item* scroll = UseResetScroll(s, in, 10, rules::kStatResetScrollType, left);
    const int16_t base[6] = {10, 10, 10, 10, 10, 10};
    const kit::ItemPartBytes used = scroll ? PartOf(*scroll, left) : kit::ItemPartBytes{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0};
    bool ok = scroll != nullptr;
    if (ok) {
        const Character before = s.me;
        if (--scroll->stack == 0) RemoveItem(s.me, used.id);
        s.me.statPoints = rules::kStatPointsPerLevel * (s.me.level - 1);
        ok = Commit(s, before);
    }
    s.Send(opcode, kit::StatResetAnswer(withStack, ok ? 0 : rules::kResetUseRefused, used, s.StatusRecord(),
                                        ok ? s.me.statPoints : 0, ok, base));
    if (!ok) return "stat reset refused";
    Log("%s reset the stat points: %d free", s.me.name.c_str(), s.me.statPoints);
    return "stat reset";
}

// 0x1418: the skill reset scroll forgets the skills learned for a point and gives the points back;
// the byte at +10 (the window's option: "Every skill") forgets the first two as well, as the client
// does on the answer's reset-all flag (they are learned again at the skill window).
const char* ResetSkills(Session& s, const kit::LeView& in) {
    uint8_t left = 0;
    Item* scroll = UseResetScroll(s, in, 11, rules::kSkillResetScrollType, left);
    const kit::ItemPartBytes used = scroll ? PartOf(*scroll, left) : kit::ItemPartBytes{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0};
    bool ok = scroll != nullptr && in.U8(10) <= 1;
    int forgotten = 0;
    if (ok) {
        const Character before = s.me;
        if (--scroll->stack == 0) RemoveItem(s.me, used.id);
        const bool every = in.U8(10) == 1;
        for (const rules::SkillRule& r : rules::Skills())
            if ((!r.known || every) && s.me.skills.erase(r.kind) && !r.known) ++forgotten;
        s.me.skillPoints = int16_t(s.me.skillPoints + forgotten);
        ok = Commit(s, before);
    }
    s.Send(0x1418, kit::SkillResetAnswer(ok ? 0 : rules::kResetUseRefused, used, s.StatusRecord(), ok ? s.me.skillPoints : 0,
                                         ok, ok && in.U8(10) == 1));
    if (!ok) return "skill reset refused";
    Log("%s reset the skills: %d forgotten, %d points free", s.me.name.c_str(), forgotten, int(s.me.skillPoints));
    return "skill reset";
}

// ---- Rank and ability lowering ----

// The lowerings of window 40 (0x1404 the rank, 0x1405-0x1407 strength, dexterity, intelligence) and
// their short forms (0x142F-0x1432, the same order): {NPC id, the item, the target value, the
// stone}; the short form {4 bytes, the item, the stone, the target value}. Checked against the
// lowerer standing near, the item's values and the table's price and the purse; the price and the
// stone are taken, and the value lowered when the rate with the stone's bonus reaches 100.
const char* LowerEnchant(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool shortForm = opcode >= 0x142F;
    const int which = shortForm ? opcode - 0x142F : opcode - 0x1404;  // 0 the rank, 1-3 a stat
    const size_t stoneAt = shortForm ? 14 : 15, targetAt = shortForm ? 24 : 14;
    const bool whole = in.Has(0, 25);
    Item* item = whole ? BagItem(s, in, 4) : nullptr;
    const bool withStone = whole && in.U32(stoneAt) != 0;
    Item* stone = withStone ? BagItem(s, in, stoneAt) : nullptr;
    const rules::EnchantRule* rule = item ? rules::FindEnchant(item->type) : nullptr;
    Enchant e = item ? EnchantOf(s.store, item->id, item->type) : Enchant{};
    const int target = whole ? in.U8(targetAt) : 0, now = e.values[which];
    const bool fits = which == 0 ? target >= 1 && target <= rules::kMostRank && now - target == 1
                                 : target >= 1 && target <= rules::kMostStatLevel && now > target;
    const int64_t price = rule ? int64_t(which == 0 ? rule->rankMoney : rule->statMoney) * target : 0;
    bool ok = rule && fits && (!withStone || (stone && stone != item && stone->type == rules::kLoweringStoneType)) &&
              s.me.money >= price && AtTownNpc(s, rules::kLowererType, rules::kLowererType, in.U32(0));
    const int rate = (rule ? (which == 0 ? rule->rankRate : rule->statRate) : 0) + (stone ? rules::kLoweringStoneBonus : 0);
    const bool success = ok && rate >= 100;
    const kit::ItemPartBytes part = item ? PartOf(*item, item->stack) : kit::ItemPartBytes{};
    const kit::ItemPartBytes used = ok && stone ? PartOf(*stone, 0) : kit::ItemPartBytes{};
    if (ok) {
        const Character before = s.me;
        const uint32_t id = item->id;
        s.me.money -= price;
        if (stone && --stone->stack == 0) RemoveItem(s.me, stone->id);
        if (success) e.values[which] = uint8_t(target);
        ok = Commit(s, before, [&](sqlite3* db) { return WriteEnchant(db, id, e); });
    }
    const uint8_t result = ok ? 0 : rules::kLoweringRefused;
    if (shortForm) s.Send(opcode, kit::DownEnchantShortAnswer(21, result, part, success && ok, e.values[which]));
    else s.Send(opcode, kit::DownEnchantAnswer(result, success && ok, part, e.values[which], s.me.money, used, opcode));
    static const char* const names[] = {"rank", "strength", "dexterity", "intelligence"};
    if (!ok) {
        Log("%s's %s lowering refused", s.me.name.c_str(), names[which]);
        return "lowering refused";
    }
    Log("%s's %s lowering of item %u to %d for %lld: %s", s.me.name.c_str(), names[which], part.id, target,
        static_cast<long long>(price), success ? "lowered" : "failed");
    return success ? "lowering" : "lowering: failure";
}

// 0x1472: {the item, the ticket, the level asked}: the training sword one level up with a ticket.
const char* SafeReinforce(Session& s, const kit::LeView& in) {
    Item* work = in.Has(0, 21) ? BagItem(s, in, 0) : nullptr;
    Item* ticket = in.Has(0, 21) ? BagItem(s, in, 10) : nullptr;
    Level level = work ? LevelOf(s.store, work->id) : Level{};
    bool ok = work && ticket && work->type == rules::kTrainingSwordType && ticket->type == rules::kReinforceTicketType &&
              level.level < rules::kTicketCap && in.U8(20) == level.level + 1;
    if (ok) {
        const Character before = s.me;
        const uint32_t item = work->id, used = ticket->id;
        ++level.level;
        if (--ticket->stack == 0) RemoveItem(s.me, used);
        ok = Commit(s, before, [&](sqlite3* db) {
            Statement w(db, "INSERT OR REPLACE INTO item_levels (item, level, attempts) VALUES (?, ?, ?)");
            return w.Bind(1, int64_t(item)).Bind(2, int64_t(level.level)).Bind(3, int64_t(level.attempts)).Run();
        });
    }
    // The references as the request named them.
    const kit::ItemPartBytes named{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0}, ticketNamed{in.U32(10), in.U32(14), in.U8(18), in.U8(19), 0};
    s.Send(0x1472, kit::SafeReinforceAnswer(ok ? 0 : rules::kReinforceNotReinforceable, ok, named, ticketNamed, level.level));
    if (!ok) return "safe reinforcement refused";
    Log("%s reinforced the training sword with a ticket: level %u", s.me.name.c_str(), unsigned(level.level));
    return "safe reinforcement";
}

// 0x230F: {the weapon, the booster, the side item (slot 255: none), a level}: the booster blade's
// level by the reinforcer's rule, one booster used whatever comes of it; with the protection charm as
// the side item the attempt succeeds, and the charm goes with the booster.
const char* ReinforceEquipment(Session& s, const kit::LeView& in) {
    Item* work = in.Has(0, 31) ? BagItem(s, in, 0) : nullptr;
    Item* booster = in.Has(0, 31) ? BagItem(s, in, 10) : nullptr;
    const bool withSide = in.Has(0, 31) && in.U8(29) != rules::kNoSideSlot;
    Item* side = withSide ? BagItem(s, in, 20) : nullptr;
    const Level level = work ? LevelOf(s.store, work->id) : Level{};
    bool ok = work && booster && work->type == rules::kBoosterBladeType && booster->type == rules::kWeaponBoosterType &&
              (!withSide || (side && side->type == rules::kProtectionCharmType)) && level.level < rules::kReinforceMax;
    Level next = level;
    bool success = false;
    const kit::ItemPartBytes part = work ? PartOf(*work, 1) : kit::ItemPartBytes{};
    const kit::ItemPartBytes used = booster ? PartOf(*booster, 0) : kit::ItemPartBytes{};
    const kit::ItemPartBytes sideUsed = ok && side ? PartOf(*side, 0) : kit::ItemPartBytes{};
    if (ok) {
        const Character before = s.me;
        ++next.attempts;
        success = side || rules::ReinforceSucceeds(level.level, next.attempts);
        if (success) ++next.level;
        if (--booster->stack == 0) RemoveItem(s.me, used.id);
        if (side && --side->stack == 0) RemoveItem(s.me, sideUsed.id);
        ok = Commit(s, before, [&](sqlite3* db) {
            Statement w(db, "INSERT OR REPLACE INTO item_levels (item, level, attempts) VALUES (?, ?, ?)");
            return w.Bind(1, int64_t(part.id)).Bind(2, int64_t(next.level)).Bind(3, int64_t(next.attempts)).Run();
        });
    }
    s.Send(0x230F, kit::EquipReinforceAnswer(ok ? 0 : rules::kCraftUnknownRecipe, ok && success, part, used,
                                             ok && side ? &sideUsed : nullptr, ok ? next.level : level.level));
    if (!ok) return "equipment reinforcement refused";
    Log("%s reinforced the booster blade%s: %s, level %u", s.me.name.c_str(), side ? " with the protection charm" : "",
        success ? "success" : "failure", unsigned(next.level));
    return success ? "equipment reinforcement: success" : "equipment reinforcement: failure";
}

// ---- Slot boosters ----

// 0x2311: {the item's type and id, the asking character's id}: the opened sockets of an item, each
// {index, what it holds, its state}; an item without sockets has none. Items of others (a trade's,
// the market's) are asked about too; one of the character's own must be of the type named.
const char* SocketInfo(Session& s, const kit::LeView& in) {
    const Item* own = in.Has(0, 12) ? s.me.FindItem(in.U32(4)) : nullptr;
    const bool ok = in.Has(0, 12) && in.U32(8) == uint32_t(s.me.id) && (!own || own->type == in.U32(0));
    const rules::SocketTarget* t = ok ? rules::FindSocketTarget(in.U32(0)) : nullptr;
    std::vector<kit::SocketEntryBytes> entries;
    if (t) {
        const std::vector<Socket> sockets = SocketsOf(s.store, in.U32(4), t->sockets);
        for (size_t i = 0; i < sockets.size(); ++i) entries.push_back({uint8_t(i), sockets[i].booster, sockets[i].state});
    }
    s.Send(0x2311, kit::ToVector(kit::SocketAnswerBody(ok ? 0 : rules::kBoostRefused, in.U32(0), in.U32(4),
                                                       uint8_t(entries.size()), entries, in.U32(8))));
    return ok ? "socket information" : "socket information refused";
}

// 0x2310 / 0x2320: {the target, the booster, the socket index}: a booster of the bags set into an
// opened socket of a socket target of the bags (0x2320 for a premium target, 0x2310 for the others).
// The booster goes and the socket takes it, in one step.
const char* BoostSocket(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool whole = in.Has(0, 21);
    Item* target = whole ? BagItem(s, in, 0) : nullptr;
    Item* booster = whole ? BagItem(s, in, 10) : nullptr;
    const rules::SocketTarget* t = target ? rules::FindSocketTarget(target->type) : nullptr;
    const rules::BoosterRule* b = booster ? rules::FindBooster(booster->type) : nullptr;
    const uint8_t index = whole ? in.U8(20) : 0;
    const std::vector<Socket> sockets = t ? SocketsOf(s.store, target->id, t->sockets) : std::vector<Socket>{};
    uint8_t result = 0;
    if (!t || !b || index >= t->sockets) {
        result = rules::kBoostRefused;
    } else if (!rules::BoosterFits(t->kind, b->kind) || (opcode == 0x2320) != (t->grade > 0) ||
               (t->grade == 0 && rules::PremiumBooster(b->kind)) ||
               (t->grade > 0 && t->description == rules::kPremiumOnlyDescription && !rules::PremiumBooster(b->kind))) {
        result = rules::kBoostDoesNotFit;
    } else if (sockets[index].booster == rules::kSocketDestroyed) {
        result = rules::kBoostDestroyedSocket;
    } else {
        for (size_t i = 0; i < sockets.size(); ++i) {
            const rules::BoosterRule* set = i != index ? rules::FindBooster(uint32_t(sockets[i].booster)) : nullptr;
            if (set && set->group == b->group) result = rules::kBoostSameGroup;
        }
    }
    const kit::ItemPartBytes part = target ? PartOf(*target, 1) : kit::ItemPartBytes{};
    const kit::ItemPartBytes used = booster ? PartOf(*booster, 0) : kit::ItemPartBytes{};
    if (result == 0) {
        const Character before = s.me;
        RemoveItem(s.me, used.id);
        if (!Commit(s, before, [&](sqlite3* db) {
                Statement w(db, "INSERT OR REPLACE INTO item_sockets (item, socket, booster, state) VALUES (?, ?, ?, 1)");
                return w.Bind(1, int64_t(part.id)).Bind(2, int64_t(index)).Bind(3, int64_t(used.type)).Run();
            }))
            result = rules::kBoostRefused;
    }
    if (result != 0) {
        s.Send(opcode, kit::SlotBoosterAnswer(result, kit::ItemPartBytes{}, kit::ItemPartBytes{}, 0, 0, 0));
        Log("%s's slot booster refused: %u", s.me.name.c_str(), unsigned(result));
        return "slot booster refused";
    }
    s.Send(opcode, kit::SlotBoosterAnswer(0, part, used, index, rules::kBoostTaken, 1));
    Log("%s set the booster %u (type 0x%X) into socket %u of item %u", s.me.name.c_str(), used.id, used.type,
        unsigned(index), part.id);
    return opcode == 0x2320 ? "premium slot booster" : "slot booster";
}

// ---- Recycling ----

// 0x1467: {n, then n of ten item references} of one recyclable type in the bags, each once, give its
// product; all n go.
const char* Recycle(Session& s, const kit::LeView& in) {
    const int n = in.Has(0, 101) ? in.U8(0) : 0;
    std::vector<uint32_t> pieces;
    uint32_t type = 0;
    bool ok = n >= rules::kFewestRecycled && n <= rules::kMostRecycled;
    for (int k = 0; ok && k < n; ++k) {
        const Item* item = BagItem(s, in, size_t(1 + 10 * k));
        ok = item && (k == 0 || item->type == type) &&
             std::find(pieces.begin(), pieces.end(), item->id) == pieces.end();
        if (ok) type = item->type, pieces.push_back(item->id);
    }
    const uint32_t product = ok ? rules::RecycledInto(type) : 0;
    Item made;
    const Character before = s.me;
    ok = product != 0;
    if (ok) {
        for (uint32_t id : pieces) RemoveItem(s.me, id);
        ok = PutInBags(s, product, 1, made) && Commit(s, before);
    }
    if (!ok) {
        s.me = before;
        s.Send(0x1467, kit::RecycleAnswer(rules::kRecycleRefused, kit::QrItemBytes()));
        return "recycling refused";
    }
    s.Send(0x1467, kit::RecycleAnswer(0, Record(s.store, made)));
    Log("%s recycled %d of item type %u into item %u", s.me.name.c_str(), n, type, made.id);
    return "recycling";
}

// ---- Option items, the ascent skill, transcendence ----

// The bag item a QR_ITEM record at the offset names (type, id, inventory +50, slot +51); null when
// the record does not match the bags.
Item* BagItemOfRecord(Session& s, const kit::LeView& in, size_t at) {
    Item* item = in.Has(at, 61) ? s.me.FindItem(in.U32(at + 4)) : nullptr;
    return item && item->type == in.U32(at) && item->place == kBag && in.U8(at + 50) == kBag && item->slot == in.U8(at + 51)
               ? item
               : nullptr;
}

// The named bag items, each once and of the type; empty when one does not match.
std::vector<uint32_t> DistinctOfType(const std::vector<Item*>& items, uint32_t type) {
    std::vector<uint32_t> ids;
    for (const Item* i : items) {
        if (!i || i->type != type || std::find(ids.begin(), ids.end(), i->id) != ids.end()) return {};
        ids.push_back(i->id);
    }
    return ids;
}

// 0x144D: at the option composer, a recipe of its table with its materials (one QR_ITEM record each,
// from +8) and its fee: the materials and the fee go, the product comes, in one step.
const char* ComposeOptionItem(Session& s, const kit::LeView& in) {
    const rules::OptionRecipe* r = in.Has(0, 623) ? rules::FindOptionRecipe(in.U32(618)) : nullptr;
    uint8_t result = 0;
    std::vector<uint32_t> used;
    if (!r || in.U8(622) != r->count || !AtTownNpc(s, rules::kOptionComposerType, in.U32(0), in.U32(4))) {
        result = rules::kOptionNotTaken;
    } else {
        std::vector<Item*> named;
        for (size_t k = 0; k < r->count; ++k) named.push_back(BagItemOfRecord(s, in, 8 + 61 * k));
        used = DistinctOfType(named, r->material);
        if (used.empty()) result = rules::kOptionNoMaterials;
        else if (s.me.money < r->fee) result = rules::kOptionNoMoney;
    }
    Item made;
    if (result == 0) {
        const Character before = s.me;
        RemoveItems(s.me, used);
        s.me.money -= r->fee;
        if (!PutInBags(s, r->product, 1, made) || !Commit(s, before)) {
            s.me = before;
            result = rules::kOptionNotTaken;
        }
    }
    if (result != 0) {
        s.Send(0x144D, kit::OptionItemAnswer(result, false, kit::QrItemBytes(), 0));
        Log("%s's option item refused: %u", s.me.name.c_str(), unsigned(result));
        return "option item refused";
    }
    s.Send(0x144D, kit::OptionItemAnswer(0, true, Record(s.store, made), r->fee));
    Log("%s composed the option item %u (type %u) for %lld", s.me.name.c_str(), made.id, made.type,
        static_cast<long long>(r->fee));
    return "option item";
}

// 0x1442: at the option composer (its id word), five ascent stones of the bags and the fee make the
// skill stone.
const char* ComposeAscentSkill(Session& s, const kit::LeView& in) {
    bool ok = in.Has(0, 59) && in.U32(4) == rules::kSkillStoneType && in.U8(8) == rules::kAscentStones &&
              AtTownNpc(s, rules::kOptionComposerType, rules::kOptionComposerType, in.U32(0)) && s.me.money >= rules::kAscentFee;
    std::vector<uint32_t> used;
    if (ok) {
        std::vector<Item*> named;
        for (size_t k = 0; k < rules::kAscentStones; ++k) named.push_back(BagItem(s, in, 9 + 10 * k));
        used = DistinctOfType(named, rules::kAscentStoneType);
        ok = !used.empty();
    }
    Item made;
    if (ok) {
        const Character before = s.me;
        RemoveItems(s.me, used);
        s.me.money -= rules::kAscentFee;
        ok = PutInBags(s, rules::kSkillStoneType, 1, made) && Commit(s, before);
        if (!ok) s.me = before;
    }
    s.Send(0x1442, kit::AscentSkillAnswer(ok ? 0 : rules::kAscentRefused, ok, ok ? Record(s.store, made) : kit::QrItemBytes()));
    if (!ok) return "ascent skill refused";
    Log("%s composed the skill stone %u for %lld", s.me.name.c_str(), made.id, static_cast<long long>(rules::kAscentFee));
    return "ascent skill";
}

// 0x231F: a transcendence stone and its recipe's material, both in the bags: both go and the
// recipe's product comes, in one step.
const char* TranscendWithStone(Session& s, const kit::LeView& in) {
    const rules::TranscendenceRecipe* r = in.Has(0, 24) ? rules::FindTranscendenceRecipe(in.U32(0)) : nullptr;
    Item* stone = r ? BagItem(s, in, 4) : nullptr;
    Item* target = r ? BagItem(s, in, 14) : nullptr;
    bool ok = stone && target && stone != target && stone->type == rules::kTranscendenceStoneType && target->type == r->material;
    const uint32_t stoneId = stone ? stone->id : 0, targetId = target ? target->id : 0;
    Item made;
    if (ok) {
        const Character before = s.me;
        RemoveItems(s.me, {stoneId, targetId});
        ok = PutInBags(s, r->product, 1, made) && Commit(s, before, [&](sqlite3* db) {
                 Statement w(db, "DELETE FROM item_bindings WHERE item = ?");
                 return w.Bind(1, int64_t(targetId)).Run();
             });
        if (!ok) s.me = before;
    }
    if (!ok) {
        s.Send(0x231F, kit::TranscendenceStoneAnswer(rules::kTranscendenceRefused, 0, 0, 0, 0, kit::QrItemBytes()));
        return "transcendence stone refused";
    }
    s.Send(0x231F, kit::TranscendenceStoneAnswer(0, rules::kTranscendenceStoneType, stoneId, r->material, targetId,
                                                 Record(s.store, made)));
    Log("%s's transcendence stone made item %u (type %u) from item %u", s.me.name.c_str(), made.id, made.type, targetId);
    return "transcendence stone";
}

// 0x2322: the character's own transcendence wants level 165 (no demo character reaches it).
const char* Transcend(Session& s, const kit::LeView& in) {
    const bool near = in.Has(0, 8) && AtTownNpc(s, rules::kTranscendenceKeeperType, in.U32(0), in.U32(4));
    s.Send(0x2322, kit::TranscendenceAnswer(rules::kTranscendenceRefused, 0));
    return near && s.me.level < rules::kTranscendenceLevel ? "transcendence refused: below level 165" : "transcendence refused";
}

}  // namespace

std::vector<std::pair<uint8_t, int16_t>> ItemOptions(WorldStore& store, uint32_t itemId) {
    std::vector<std::pair<uint8_t, int16_t>> options;
    const Level l = LevelOf(store, itemId);
    if (l.level != 0) options.push_back({rules::kWeaponLevelOption, int16_t(l.level)});
    if (PetIsDead(store, itemId)) options.push_back({rules::kPetOptionDead, 1});
    if (const uint8_t n = PetRebirths(store, itemId)) options.push_back({rules::kPetOptionRebirths, int16_t(n)});
    if (const int16_t flags = BindingOf(store, itemId)) options.push_back({rules::kBindingOption, flags});
    return options;
}

void DescribeItem(WorldStore& store, kit::QrItemBytes& record) {
    record.options = ItemOptions(store, record.id);
    // The booster blade's level is the class 17 items' option, not the weapons'.
    if (record.type == rules::kBoosterBladeType)
        for (auto& [kind, value] : record.options)
            if (kind == rules::kWeaponLevelOption) kind = rules::kProductLevelOption;
    // A socket target's first digit is open: its sockets show in the socket explanation.
    if (rules::FindSocketTarget(record.type)) record.options.push_back({rules::kSocketDigitOption, rules::kOpenedDigit});
    record.attribute5 = EquipLevelOf(store, record.id, record.type);
    const Enchant e = EnchantOf(store, record.id, record.type);
    record.attribute11 = e.values[0];
    record.attribute6 = e.values[1], record.attribute7 = e.values[2], record.attribute8 = e.values[3];
}

uint8_t EquipLevel(WorldStore& store, const Item& item) { return EquipLevelOf(store, item.id, item.type); }

void EnterTown(Session& s) {
    for (const rules::TownNpc& n : rules::Town())
        s.Send(0x1202, kit::EntityAppearBody(n.type, n.id, s.startX + n.dx, s.startY, s.startZ + n.dz, 100, 1));
    // The crafts the character took, as their choices' answers tell them.
    const Crafts c = CraftsOf(s.store, s.me.id);
    if (c.craft) s.Send(0x230E, kit::CraftKindAnswer(0, c.craft));
    if (c.gathering) s.Send(0x2301, kit::GatherKindAnswer(0, c.gathering, 0));
}

bool TownShopSells(Session& s, uint32_t npcType, uint32_t npcId, uint32_t goods, int count) {
    const auto& sold = rules::SupplierGoods();
    return npcType == rules::kSupplierType && npcId == rules::kSupplierId && AtTownNpc(s, npcType) &&
           std::find(sold.begin(), sold.end(), goods) != sold.end() && count >= 1 && count <= rules::SupplierStack(goods);
}

void SaveBinding(Session& s, const Item& item, BindingStep step) {
    const int16_t now = BindingOf(s.store, item.id);
    const bool binds = step == BindingStep::Bought ? rules::BoundWhenBought(item.type) : now == rules::kBindable;
    const bool ok = s.store.InTransaction(
        [&](sqlite3* db) { return s.store.Save(s.me) && (!binds || WriteBinding(db, item.id, rules::kBound)); });
    if (!ok) Log("the world could not be saved: %s", s.store.LastError().c_str());
    else if (binds) Log("%s's item %u is bound", s.me.name.c_str(), item.id);
}

void FirstWolfKilled(Session& s) { Count(s, rules::kFirstWolfAchievement, "a wolf"); }

void AchievementLists(WorldStore& store, int32_t owner, std::vector<uint8_t>& completed, std::vector<uint8_t>& underWay) {
    const std::map<uint32_t, Progress> all = ProgressOf(store, owner);
    std::vector<std::pair<uint32_t, uint32_t>> claimed;
    std::vector<kit::AchieveProgressEntry> open;
    for (const rules::AchievementRule& rule : rules::Achievements()) {
        auto at = all.find(rule.id);
        const Progress p = at == all.end() ? Progress{} : at->second;
        if (p.state == kClaimed) claimed.push_back({rule.id, p.time});
        else if (p.state != kGivenUp) open.push_back({rule.id, uint16_t(p.count), p.state == kConfirmed});
    }
    completed = kit::AchieveListAnswer(claimed);
    underWay = kit::AchieveProgressAnswer(open);
}

const char* HandleTownRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    if (const char* what = HandleCompositionRequest(s, opcode, body)) return what;
    const kit::LeView in(body);
    switch (opcode) {
        case 0x230E: return ChooseCraft(s, in);
        case 0x2301: return ChooseGathering(s, in);
        case 0x2307: return RecipeList(s, in);
        case 0x2308: return RecipeState(s, in);
        case 0x1827: return WatchTime(s, in);
        case 0x230A: return Produce(s, in);
        case 0x1427:
        case 0x143B: return Compose(s, opcode, in);
        case 0x1429:
        case 0x143D: return Upgrade(s, opcode, in);
        case 0x1D29:
        case 0x1D2C: return ComposePotions(s, opcode, in);
        case 0x2309: return Extract(s, in);
        case 0x1453: return Reinforce(s, in);
        case 0x1458: return ReleaseBinding(s, in);
        case 0x1403:
        case 0x142E: return LowerLevel(s, opcode, in);
        case 0x1404:
        case 0x1405:
        case 0x1406:
        case 0x1407:
        case 0x142F:
        case 0x1430:
        case 0x1431:
        case 0x1432: return LowerEnchant(s, opcode, in);
        case 0x1416: return ComposePointReset(s, in);
        case 0x1417:
        case 0x1433: return ResetStats(s, opcode, in);
        case 0x1418: return ResetSkills(s, in);
        case 0x1467: return Recycle(s, in);
        case 0x1472: return SafeReinforce(s, in);
        case 0x230F: return ReinforceEquipment(s, in);
        case 0x2311: return SocketInfo(s, in);
        case 0x2310:
        case 0x2320: return BoostSocket(s, opcode, in);
        case 0x1440: return ComposeSinglePotion(s, in);
        case 0x144D: return ComposeOptionItem(s, in);
        case 0x1442: return ComposeAscentSkill(s, in);
        case 0x231F: return TranscendWithStone(s, in);
        case 0x2322: return Transcend(s, in);
        case 0x1A24: return AchieveAccept(s, in);
        case 0x1A25: return AchieveDrop(s, in);
        case 0x1A27: return AchieveClaim(s, in);
        case 0x1A28: return AchieveObjectiveDone(s, in);
        case 0x1A2A: return SetTitle(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
