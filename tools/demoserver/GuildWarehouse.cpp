// The guild warehouse's items (group 0x1D's guild part): the guild warehouse keeper keeps a guild's
// items on its nine ordinary pages of 30 slots. Any member puts a bag item in; the master and the
// officers take one out (the client's own rule); items move and swap between the ordinary pages.
// The items lie in a table of their own beside the guild (a guild holding items is not dissolved:
// GuildWarehouseHolds); a step that moves an item between a character and the warehouse writes both
// in one transaction. The warehouse's money stays with Guild.cpp.
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "StoreStatement.h"
#include "Town.h"

#include "support/ItemKit.h"
#include "support/LeBytes.h"

namespace demo {
namespace {

constexpr const char* kItemsTable =
    "CREATE TABLE IF NOT EXISTS guild_warehouse_items (item INTEGER PRIMARY KEY, guild INTEGER NOT NULL REFERENCES"
    " guilds(id) ON DELETE CASCADE, type INTEGER NOT NULL, stack INTEGER NOT NULL, page INTEGER NOT NULL,"
    " slot INTEGER NOT NULL, UNIQUE (guild, page, slot))";

struct Stored {
    Item item;  // id, type, stack
    int page = 0, slot = 0;
};

bool MakeWarehouseTable(sqlite3* db) { return sqlite3_exec(db, kItemsTable, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The guild's items of one page (every page: -1), by slot.
std::vector<Stored> ItemsOf(WorldStore& store, int32_t guild, int page) {
    std::vector<Stored> out;
    store.InTransaction([&](sqlite3* db) {
        if (!MakeWarehouseTable(db)) return false;
        Statement s(db, "SELECT item, type, stack, page, slot FROM guild_warehouse_items WHERE guild = ?1 AND"
                        " (?2 < 0 OR page = ?2) ORDER BY page, slot");
        s.Bind(1, int64_t(guild)).Bind(2, int64_t(page));
        while (s.Step() == SQLITE_ROW) {
            Stored st;
            st.item.id = uint32_t(s.Int(0)), st.item.type = uint32_t(s.Int(1)), st.item.stack = uint8_t(s.Int(2));
            st.page = int(s.Int(3)), st.slot = int(s.Int(4));
            out.push_back(st);
        }
        return true;
    });
    return out;
}

bool Find(const std::vector<Stored>& items, uint32_t id, Stored& out) {
    for (const Stored& s : items)
        if (s.item.id == id) return (out = s), true;
    return false;
}
bool Taken(const std::vector<Stored>& items, int page, int slot) {
    for (const Stored& s : items)
        if (s.page == page && s.slot == slot) return true;
    return false;
}

// The page of a page code the demo keeps items on (the ordinary pages 0-8); -1 for any other.
int OrdinaryPage(uint8_t code) { return code >= 151 && code <= 159 ? code - 151 : -1; }
uint8_t CodeOf(int page) { return uint8_t(151 + page); }

// 0x1D20: a value of the window, the page code: the page's items and the guild's money.
const char* Open(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const uint8_t code = !in.Has(0, 5) ? rules::kGuildNotFound : GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone;
    const int page = OrdinaryPage(in.U8(4));
    const std::vector<Stored> items = code || page < 0 ? std::vector<Stored>() : ItemsOf(s.store, g.id, page);
    kit::LeBytes b(1841);
    b.At(0).U8(code).U64(code ? 0 : uint64_t(g.money)).U8(in.U8(4)).U8(uint8_t(items.size()));
    for (size_t i = 0; i < items.size() && i < size_t(rules::kWarehouseSlots); ++i) {
        kit::QrItemBytes r;
        r.type = items[i].item.type, r.id = items[i].item.id, r.stack = items[i].item.stack;
        r.inventory = CodeOf(items[i].page), r.slot = uint8_t(items[i].slot);
        DescribeItem(s.store, r);
        b.At(11 + 61 * i).Bytes(r.Bytes());
    }
    s.Send(0x1D20, kit::BytesOf(b));
    return code ? "guild warehouse refused" : "guild warehouse";
}

// 0x1D21: a value, item id, its bag place and slot, the page code, the target slot. Any member.
const char* Deposit(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const uint32_t id = in.U32(4);
    const int page = OrdinaryPage(in.U8(10)), slot = in.U8(11);
    uint8_t code = !in.Has(0, 12) ? rules::kGuildNotFound : GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone;
    const Item* item = s.me.FindItem(id);
    if (!code && page < 0) code = rules::kWarehousePageClass;
    if (!code && (!item || item->place != kBag || item->place != in.U8(8) || item->slot != in.U8(9)))
        code = rules::kGuildNotFound;
    const std::vector<Stored> held = code ? std::vector<Stored>() : ItemsOf(s.store, g.id, -1);
    if (!code && (slot >= rules::kWarehouseSlots || Taken(held, page, slot))) code = rules::kGuildNotFound;
    Character after = s.me;
    if (!code) {
        const Item moved = *item;
        std::erase_if(after.items, [&](const Item& i) { return i.id == id; });
        const bool stored = s.store.InTransaction([&](sqlite3* db) {
            Statement row(db, "INSERT INTO guild_warehouse_items VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            row.Bind(1, int64_t(moved.id)).Bind(2, int64_t(g.id)).Bind(3, int64_t(moved.type)).Bind(4, int64_t(moved.stack));
            row.Bind(5, int64_t(page)).Bind(6, int64_t(slot));
            return MakeWarehouseTable(db) && s.store.Save(after) && row.Run();
        });
        if (!stored) code = rules::kGuildNotFound;
    }
    s.Send(0x1D21, kit::BytesOf(kit::LeBytes().U8(code).U32(id).U8(in.U8(10)).U8(uint8_t(slot))));
    if (code) return "guild warehouse deposit refused";
    s.me = after;
    Log("%s put item %u into the warehouse of %s (page %d, slot %d)", s.me.name.c_str(), id, g.name.c_str(), page, slot);
    return "guild warehouse deposit";
}

// 0x1D22: a value, item id, page code, bag place and slot (255: the first free), count. The master
// and the officers take; the whole stack comes.
const char* Take(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const uint32_t id = in.U32(4);
    uint8_t code = !in.Has(0, 12) ? rules::kGuildNotFound : GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone;
    if (!code && g.master != s.me.id && grade < kGradeOfficer) code = rules::kGuildNotMaster;
    Stored st;
    if (!code && !(Find(ItemsOf(s.store, g.id, -1), id, st) && st.page == OrdinaryPage(in.U8(8)))) code = rules::kGuildNotFound;
    if (!code && in.U8(11) != st.item.stack) code = rules::kGuildNotFound;
    int slot = in.U8(10);
    if (!code && in.U8(9) == 255 && slot == 255) slot = s.me.FreeSlot(kBag);
    else if (!code && (in.U8(9) != kBag || slot >= kBagSlots || s.me.ItemAt(kBag, uint8_t(slot)))) slot = -1;
    if (!code && slot < 0) code = rules::kGuildNotFound;
    Character after = s.me;
    if (!code) {
        after.items.push_back(Item{st.item.id, st.item.type, kBag, uint8_t(slot), st.item.stack});
        const bool taken = s.store.InTransaction([&](sqlite3* db) {
            Statement row(db, "DELETE FROM guild_warehouse_items WHERE item = ?1 AND guild = ?2");
            row.Bind(1, int64_t(id)).Bind(2, int64_t(g.id));
            return row.Run() && sqlite3_changes(db) == 1 && s.store.Save(after);
        });
        if (!taken) code = rules::kGuildNotFound;
    }
    s.Send(0x1D22, kit::BytesOf(kit::LeBytes().U8(code).U32(id).U8(code ? 0 : kBag).U8(code ? 0 : uint8_t(slot))));
    if (code) return "guild warehouse take refused";
    s.me = after;
    Log("%s took item %u from the warehouse of %s", s.me.name.c_str(), id, g.name.c_str());
    return "guild warehouse take";
}

// 0x1D25 (a move to a free slot) and 0x1D28 (a swap with the item there) between the ordinary pages:
// any member, as the client offers it.
const char* Move(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool swap = opcode == 0x1D28;
    Guild g;
    uint8_t grade = 0;
    const uint32_t id = in.U32(4), otherId = swap ? in.U32(10) : 0;
    const uint8_t toCode = swap ? in.U8(14) : in.U8(10), toSlot = swap ? in.U8(15) : in.U8(11);
    uint8_t code = !in.Has(0, swap ? 16 : 12) ? rules::kGuildNotFound : GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone;
    const int toPage = OrdinaryPage(toCode);
    if (!code && (toPage < 0 || OrdinaryPage(in.U8(8)) < 0)) code = rules::kWarehousePageClass;
    const std::vector<Stored> held = code ? std::vector<Stored>() : ItemsOf(s.store, g.id, -1);
    Stored from, other;
    if (!code && !(Find(held, id, from) && from.page == OrdinaryPage(in.U8(8)) && from.slot == in.U8(9))) code = rules::kGuildNotFound;
    if (!code && toSlot >= rules::kWarehouseSlots) code = rules::kGuildNotFound;
    if (!code && swap && !(Find(held, otherId, other) && other.page == toPage && other.slot == toSlot && otherId != id))
        code = rules::kGuildNotFound;
    if (!code && !swap && Taken(held, toPage, toSlot)) code = rules::kGuildNotFound;
    if (!code) {
        // Through a free place first: (guild, page, slot) is unique at every step.
        const bool moved = s.store.InTransaction([&](sqlite3* db) {
            Statement park(db, "UPDATE guild_warehouse_items SET page = -1 WHERE item = ?1");
            Statement there(db, "UPDATE guild_warehouse_items SET page = ?2, slot = ?3 WHERE item = ?1");
            Statement here(db, "UPDATE guild_warehouse_items SET page = ?2, slot = ?3 WHERE item = ?1");
            park.Bind(1, int64_t(id));
            there.Bind(1, int64_t(otherId)).Bind(2, int64_t(from.page)).Bind(3, int64_t(from.slot));
            here.Bind(1, int64_t(id)).Bind(2, int64_t(toPage)).Bind(3, int64_t(toSlot));
            return park.Run() && (!swap || there.Run()) && here.Run();
        });
        if (!moved) code = rules::kGuildNotFound;
    }
    if (swap)
        s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(code).U32(id).U8(toCode).U8(toSlot).U32(otherId).U8(in.U8(8)).U8(in.U8(9))));
    else
        s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(code).U32(id).U8(toCode).U8(toSlot)));
    if (code) return "guild warehouse move refused";
    return swap ? "guild warehouse swap" : "guild warehouse move";
}

// 0x1D26 (split) and 0x1D27 (merge): the demo keeps whole stacks; refused, nothing moves.
const char* Restack(Session& s, uint16_t opcode, const kit::LeView& in) {
    kit::LeBytes b(15);
    b.At(0).U8(rules::kWarehouseNoRestack).U32(in.U32(4));
    s.Send(opcode, kit::BytesOf(b));
    return "guild warehouse restack refused: whole stacks only";
}

}  // namespace

const char* HandleGuildWarehouseRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x1D20: return Open(s, in);
        case 0x1D21: return Deposit(s, in);
        case 0x1D22: return Take(s, in);
        case 0x1D25:
        case 0x1D28: return Move(s, opcode, in);
        case 0x1D26:
        case 0x1D27: return Restack(s, opcode, in);
        default: return nullptr;
    }
}

bool GuildWarehouseHolds(WorldStore& store, int32_t guild) { return !ItemsOf(store, guild, -1).empty(); }

}  // namespace demo
