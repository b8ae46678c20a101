// Honor and the kill lists: each request checks its body's length and kind first; the lists come from
// the world's PvP kills (table pvp_kills), each character once, the latest first.
#include "Honor.h"

#include "HonorRules.h"
#include "Session.h"
#include "StoreStatement.h"

#include "support/HonorListBodies.h"
#include "support/LeBytes.h"

namespace demo {
namespace {

// The characters of one list: those the player felled (killer = the player) or those who felled it.
std::vector<kit::KillEntryBytes> KillEntries(Session& s, uint8_t kind) {
    std::vector<kit::KillEntryBytes> entries;
    s.store.InTransaction([&](sqlite3* db) {
        Statement list(db, kind == rules::kKillsList
                               ? "SELECT c.id, c.type, c.name, max(k.at) FROM pvp_kills k JOIN characters c ON c.id = k.victim"
                                 " WHERE k.killer = ?1 GROUP BY c.id ORDER BY max(k.at) DESC LIMIT ?2"
                               : "SELECT c.id, c.type, c.name, max(k.at) FROM pvp_kills k JOIN characters c ON c.id = k.killer"
                                 " WHERE k.victim = ?1 GROUP BY c.id ORDER BY max(k.at) DESC LIMIT ?2");
        list.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(rules::kKillListMax));
        while (list.Step() == SQLITE_ROW) {
            kit::KillEntryBytes e;
            e.id = uint32_t(list.Int(0));
            e.typeWord = uint32_t(list.Int(1));
            e.name = list.Text(2);
            e.listKind = kind;
            e.killTime = list.Int(3);
            entries.push_back(e);
        }
        return true;
    });
    return entries;
}

int16_t Count(Session& s, const char* sql) {
    int64_t n = 0;
    s.store.InTransaction([&](sqlite3* db) {
        Statement count(db, sql);
        count.Bind(1, int64_t(s.me.id));
        if (count.Step() == SQLITE_ROW) n = count.Int(0);
        return true;
    });
    return int16_t(n > 32767 ? 32767 : n);
}

// 0x1A30 (1 byte): one of the two kill lists.
const char* KillList(Session& s, const kit::LeView& in) {
    const uint8_t kind = in.Has(0, 1) ? in.U8(0) : 0xFF;
    if (kind != rules::kKillsList && kind != rules::kKillersList) {
        s.Send(0x1A30, kit::KillListNotice(rules::kHonorRefused, kind == 0xFF ? 0 : kind, 0, {}));
        return "kill list refused";
    }
    const std::vector<kit::KillEntryBytes> entries = KillEntries(s, kind);
    s.Send(0x1A30, kit::KillListNotice(0, kind, int32_t(entries.size()), entries));
    return kind == rules::kKillsList ? "kill list" : "killers list";
}

// 0x1464 (1 byte, not set by the client): the honor record: kills, deaths, the time in PvP (none) and
// the honor money (none).
const char* HonorStatus(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1)) {
        s.Send(0x1464, kit::HonorRecord(0, 0, 0, 0));
        return "honor status refused: short";
    }
    s.Send(0x1464, kit::HonorRecord(Count(s, "SELECT count(*) FROM pvp_kills WHERE killer = ?1"),
                                    Count(s, "SELECT count(*) FROM pvp_kills WHERE victim = ?1"), 0, 0));
    return "honor status";
}

}  // namespace

bool MakeHonorTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS pvp_kills (killer INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, victim INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,"
                            " at INTEGER NOT NULL);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

const char* HandleHonorRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1A30: return KillList(s, in);
        case 0x1464: return HonorStatus(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
