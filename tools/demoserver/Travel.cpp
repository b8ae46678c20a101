// Maps and travel: each request checks its body's length and every value against the world's rules
// (TravelRules.h) and the character first; a refused one gets its answer's error and changes nothing.
#include "Travel.h"

#include "DemoRules.h"
#include "Session.h"
#include "StoreStatement.h"
#include "TravelRules.h"

#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TravelBodies.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace demo {
namespace {

constexpr uint8_t kItemRefused = 1;  // the item answers' general refusal
constexpr float kShopReach = 3000.0f;  // a shop sells to a player in sight of it

struct Memo {
    uint16_t x = 0, y = 0;
    uint32_t map = 0;
    std::string text;
};

std::vector<Memo> MemosOf(WorldStore& store, int32_t owner) {
    std::vector<Memo> memos;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT x, y, map, text FROM map_memos WHERE owner = ?1 ORDER BY rowid");
        s.Bind(1, int64_t(owner));
        while (s.Step() == SQLITE_ROW) memos.push_back(Memo{uint16_t(s.Int(0)), uint16_t(s.Int(1)), uint32_t(s.Int(2)), s.Text(3)});
        return true;
    });
    return memos;
}

// A memo record of a request (39 bytes): its point on the map and a text of 1 to 30 characters.
bool ReadMemo(const kit::LeView& in, Memo& memo) {
    if (!in.Has(0, 39)) return false;
    memo.x = in.U16(0), memo.y = in.U16(2), memo.map = in.U32(4);
    const uint8_t* field = in.Bytes().data() + 8;
    const void* end = std::memchr(field, 0, 31);
    if (!end || end == field) return false;
    memo.text.assign(reinterpret_cast<const char*>(field), size_t(static_cast<const uint8_t*>(end) - field));
    return memo.x <= rules::kMemoMapSize && memo.y <= rules::kMemoMapSize;
}

const char* MemoList(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 4) || in.I32(0) != s.me.id) {
        s.Send(0x1E03, kit::MemoListBody(rules::kMemoListFailed, {}));
        return "memo list refused: not the player's";
    }
    std::vector<kit::MapMemoBytes> records;
    for (const Memo& m : MemosOf(s.store, s.me.id)) records.push_back({m.x, m.y, m.map, m.text});
    s.Send(0x1E03, kit::MemoListBody(0, records));
    return "memo list";
}

// One memo step in one transaction: the row as the request asks, or the refusal's code.
uint8_t StoreMemo(Session& s, uint16_t opcode, const Memo& memo) {
    uint8_t code = 0;
    const bool ok = s.store.InTransaction([&](sqlite3* db) {
        Statement at(db, "SELECT count(*) FROM map_memos WHERE owner = ?1 AND map = ?2 AND x = ?3 AND y = ?4");
        at.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(memo.map)).Bind(3, int64_t(memo.x)).Bind(4, int64_t(memo.y));
        const bool there = at.Step() == SQLITE_ROW && at.Int(0) > 0;
        if (opcode == 0x1E01) {
            Statement all(db, "SELECT count(*) FROM map_memos WHERE owner = ?1");
            all.Bind(1, int64_t(s.me.id));
            if (there) code = rules::kMemoTaken;
            else if (all.Step() != SQLITE_ROW || all.Int(0) >= rules::kMaxMemos) code = rules::kMemoFull;
            if (code) return false;
            Statement add(db, "INSERT INTO map_memos (owner, map, x, y, text) VALUES (?1, ?2, ?3, ?4, ?5)");
            return add.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(memo.map)).Bind(3, int64_t(memo.x))
                .Bind(4, int64_t(memo.y)).Bind(5, memo.text).Run();
        }
        if (!there) {
            code = opcode == 0x1E02 ? rules::kMemoNotDeleted : rules::kMemoNotChanged;
            return false;
        }
        Statement change(db, opcode == 0x1E02
                                 ? "DELETE FROM map_memos WHERE owner = ?1 AND map = ?2 AND x = ?3 AND y = ?4"
                                 : "UPDATE map_memos SET text = ?5 WHERE owner = ?1 AND map = ?2 AND x = ?3 AND y = ?4");
        change.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(memo.map)).Bind(3, int64_t(memo.x)).Bind(4, int64_t(memo.y));
        if (opcode != 0x1E02) change.Bind(5, memo.text);
        return change.Run();
    });
    if (!ok && !code)
        code = opcode == 0x1E01 ? rules::kMemoFailed : opcode == 0x1E02 ? rules::kMemoNotDeleted : rules::kMemoNotChanged;
    return code;
}

const char* MemoChange(Session& s, uint16_t opcode, const kit::LeView& in) {
    Memo memo;
    const bool read = opcode == 0x1E02 ? in.Has(0, 8) : ReadMemo(in, memo);
    if (opcode == 0x1E02) memo.x = in.U16(0), memo.y = in.U16(2), memo.map = in.U32(4);
    const uint8_t refusal = opcode == 0x1E01 ? rules::kMemoFailed : opcode == 0x1E02 ? rules::kMemoNotDeleted
                                                                                       : rules::kMemoNotChanged;
    const uint8_t code = read ? StoreMemo(s, opcode, memo) : refusal;
    s.Send(opcode, {code});
    const char* done[] = {"memo added", "memo deleted", "", "memo changed"};
    const char* refused[] = {"memo add refused", "memo delete refused", "", "memo change refused"};
    return code ? refused[opcode - 0x1E01] : done[opcode - 0x1E01];
}

// 0x1414 with a teleport item: one is used up and its teleport is due; the client moves the player
// and reports where (0x8002).
const char* UseTeleportItem(Session& s, const rules::TeleportItemRule& rule, const kit::LeView& in) {
    Item* item = in.Has(0, 18) ? s.me.FindItem(in.U32(4)) : nullptr;
    kit::ItemPartBytes part{in.U32(0), in.U32(4), in.U8(8), in.U8(9), 0};
    const bool ok = item && item->type == rule.type && item->place == kBag && in.U8(8) == kBag &&
                    item->slot == in.U8(9) && !s.Dead() &&
                    (s.travel.duePortal == 0 || std::chrono::steady_clock::now() - s.travel.dueSince >
                                                    std::chrono::seconds(rules::kTeleportReportSeconds));
    if (!ok) {
        s.Send(0x1414, kit::ItemUsedAnswer(kItemRefused, part));
        return rule.type == rules::kHillsideScrollType ? "Hillside scroll refused"
               : rule.type == rules::kPondScrollType   ? "Pond scroll refused"
                                                       : "World Map Scroll refused";
    }
    part.stack = uint8_t(item->stack - 1);
    if (part.stack) item->stack = part.stack;
    else s.me.items.erase(s.me.items.begin() + (item - s.me.items.data()));
    s.attackTarget = 0;
    s.travel.duePortal = rule.portal;
    s.travel.dueSince = std::chrono::steady_clock::now();
    s.Save();
    s.Send(0x1414, kit::ItemUsedAnswer(0, part));
    return rule.what;
}

// 0x8002: the client's report of where a teleport put the player. After a teleport item it must name
// the item's teleport (after the World Map Scroll, one of the world map's) and lie near its portal; after
// the town scroll the world has put the player home already. Anything else sends the player back to
// where the world keeps it.
const char* Warp(Session& s, const kit::LeView& in) {
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    const uint8_t kind = in.U8(12);
    const int32_t portal = in.I32(13);
    const int32_t due = s.travel.duePortal;
    const bool teleport = due != 0 && (due == portal || (due == rules::kWorldMapChoice && rules::IsWorldMapDestination(portal))),
               home = s.travel.homeDue;
    s.travel.duePortal = 0;
    s.travel.homeDue = false;
    if (!in.Has(0, 21)) {
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        return "warp refused: short";
    }
    if (kind == rules::kTutorialExitKind && rules::OnTutorialPiece(s.me.x, s.me.z) && !s.Dead()) {
        // The client went to its race's home portal; the demo's home is the start point by the town.
        s.me.x = s.startX, s.me.y = s.startY, s.me.z = s.startZ;
        s.Save();
        s.hub.Teleport(s.me.id, s.me.x, s.me.y, s.me.z);
        s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), s.me.x, s.me.y, s.me.z));
        s.Send(0x8002, kit::WarpAnswer(0, s.me.x, s.me.y, s.me.z));
        Log("%s finished the tutorial", s.me.name.c_str());
        return "warp answered: out of the tutorial";
    }
    if (home && kind == 0) {
        s.Send(0x8002, kit::WarpAnswer(0, s.me.x, s.me.y, s.me.z));
        return "warp answered: home by the town scroll";
    }
    const rules::TeleportRule* rule = rules::FindTeleport(portal);
    const bool near = rule && std::isfinite(y) && std::hypot(x - rule->x, z - rule->z) <= rules::kArrivalReach;
    if (!teleport || kind != 0 || !near || s.Dead()) {
        Log("%s: warp to %.0f, %.0f (kind %u, portal %d) refused: %s", s.me.name.c_str(), double(x), double(z), kind,
            portal, !rule ? "an unknown place" : !teleport ? "no teleport to it due" : "not at the portal");
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        return "warp refused";
    }
    s.me.x = x, s.me.y = y, s.me.z = z;
    s.Save();
    s.hub.Teleport(s.me.id, x, y, z);
    // The world's own word that the player stands there: the client ends any walk it had going.
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, y, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, y, z));
    // The travel merchant beside the portal, shown again now the player stands there (seen from the
    // meadow it was beyond the client's view).
    for (const rules::TravelPersonRule& p : rules::TravelPeople())
        if (p.onPortal && std::hypot(p.dx - x, p.dz - z) <= rules::kArrivalReach)
            s.Send(0x1202, kit::EntityAppearBody(p.type, p.id, p.dx, s.startY, p.dz, 100, 1));
    Log("%s arrived on the %s (portal %d)", s.me.name.c_str(), rule->piece, portal);
    return "warp answered: teleport";
}

// 0x1513 / 0x1515 at a travel person's shop: its goods at their prices into the next free bag slot.
const char* TravelBuy(Session& s, uint16_t opcode, const rules::TravelPersonRule& seller, const kit::LeView& in) {
    const uint32_t goods = in.U32(8);
    const int count = std::max<int>(1, in.U8(16));
    const rules::GoodsRule* rule = nullptr;
    for (const rules::GoodsRule& g : rules::TravelGoods())
        if (g.npcType == seller.type && g.type == goods) rule = &g;
    const int slot = s.me.FreeSlot(kBag);
    const int64_t price = rule ? rule->price * count : 0;
    const float nx = seller.X(s.startX), nz = seller.Z(s.startZ);
    Item item{0, goods, kBag, uint8_t(slot < 0 ? 0 : slot), uint8_t(count)};
    const bool ok = in.Has(0, 20) && in.U32(4) == seller.id && rule && count <= 10 && s.me.money >= price &&
                    slot >= 0 && std::hypot(s.me.x - nx, s.me.z - nz) <= kShopReach &&
                    (item.id = s.store.NewItemId()) != 0;
    if (ok) {
        s.me.money -= price;
        s.me.items.push_back(item);
        s.Save();
    }
    kit::QrItemBytes record;
    record.type = item.type, record.id = item.id, record.inventory = item.place, record.slot = item.slot;
    record.stack = item.stack;
    s.Send(opcode, kit::BuyAnswer(ok ? 0 : kItemRefused, record, s.me.money));
    if (ok) Log("%s bought %d of %#x for %lld", s.me.name.c_str(), count, goods, (long long)price);
    if (seller.type == rules::kPetKeeperType) return ok ? "pet keeper: buy" : "pet keeper: buy refused";
    return ok ? "travel merchant: buy" : "travel merchant: buy refused";
}

std::atomic<bool> g_tutorialStart{false};

}  // namespace

void SetTutorialStart(bool on) { g_tutorialStart = on; }
bool TutorialStart() { return g_tutorialStart; }

bool MakeTravelTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS map_memos (owner INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL,"
                            " text TEXT NOT NULL, PRIMARY KEY (owner, map, x, y));",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

void ShowTravelPeople(Session& s) {
    for (const rules::TravelPersonRule& p : rules::TravelPeople())
        s.Send(0x1202, kit::EntityAppearBody(p.type, p.id, p.X(s.startX), s.startY, p.Z(s.startZ), 100, 1));
}

const char* HandleTravelRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    if (const char* what = HandlePetRequest(s, opcode, body)) return what;
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1E03: return MemoList(s, in);
        case 0x1E01:
        case 0x1E02:
        case 0x1E04: return MemoChange(s, opcode, in);
        case 0x8002: return Warp(s, in);
        case 0x1414: {
            const rules::TeleportItemRule* item = rules::FindTeleportItem(in.U32(0));
            return item ? UseTeleportItem(s, *item, in) : nullptr;
        }
        case 0x1513:
        case 0x1515:
            for (const rules::TravelPersonRule& p : rules::TravelPeople())
                if (in.U32(0) == p.type && in.U32(4) == p.id) return TravelBuy(s, opcode, p, in);
            // Another id of a travel person's kind: refused as a wrong seller.
            for (const rules::TravelPersonRule& p : rules::TravelPeople())
                if (in.U32(0) == p.type) return TravelBuy(s, opcode, p, in);
            return nullptr;
        default: return nullptr;
    }
}

}  // namespace demo
