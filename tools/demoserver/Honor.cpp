// Honor and the kill lists: each request checks its body's length and kind first; the lists come from
// the world's PvP kills (table pvp_kills), each character once, the latest first.
#include "Honor.h"

#include "HonorRules.h"
#include "Session.h"
#include "StoreStatement.h"

#include "support/HonorListBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/MercenaryBodies.h"

#include <atomic>
#include <ctime>

namespace demo {
namespace {

std::atomic<int> g_cycle{rules::kHonorCycleSeconds};

// When the running reward cycle began (seconds of the clock).
int64_t CycleStart() {
    const int64_t now = int64_t(std::time(nullptr)), cycle = g_cycle.load();
    const int64_t offset = cycle == rules::kHonorCycleSeconds ? rules::kHonorCycleStart : 0;
    return now - ((now - offset) % cycle + cycle) % cycle;
}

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

// 0x1462 (8 bytes, the ranking NPC's key): the characters with the most PvP kills, each once with its
// guild, the most first (the earlier kill first on a tie), at most the ranking's hundred rows.
const char* KillRanking(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 8)) {
        s.Send(0x1462, kit::KillRankingAnswer(rules::kHonorRefused, 0, {}));
        return "kill ranking refused: short";
    }
    std::vector<kit::KillRankBytes> rows;
    s.store.InTransaction([&](sqlite3* db) {
        Statement rank(db, "SELECT c.name, coalesce(g.id, 0), coalesce(g.name, ''), count(*) FROM pvp_kills k"
                           " JOIN characters c ON c.id = k.killer LEFT JOIN guild_members m ON m.character = c.id"
                           " LEFT JOIN guilds g ON g.id = m.guild GROUP BY c.id ORDER BY count(*) DESC, max(k.at), c.id"
                           " LIMIT ?1");
        rank.Bind(1, int64_t(rules::kKillRankingRows));
        while (rank.Step() == SQLITE_ROW) {
            kit::KillRankBytes row;
            row.rank = uint8_t(rows.size() + 1);
            row.name = rank.Text(0);
            row.guildId = int32_t(rank.Int(1));
            row.guild = rank.Text(2);
            row.value = int32_t(rank.Int(3));
            rows.push_back(row);
        }
        return true;
    });
    s.Send(0x1462, kit::KillRankingAnswer(0, int32_t(rows.size()), rows));
    return "kill ranking";
}

// The honor money of a character's kills before (earlier) or since the cycle's start, and the kills
// already paid for; false for a character the world does not hold.
struct HonorKills {
    int64_t since = 0, before = 0, paid = 0;
};
bool ReadHonorKills(Session& s, uint32_t character, HonorKills& out) {
    bool known = false;
    const int64_t start = CycleStart();
    s.store.InTransaction([&](sqlite3* db) {
        Statement who(db, "SELECT (SELECT count(*) FROM pvp_kills WHERE killer = c.id AND at >= ?2),"
                          " (SELECT count(*) FROM pvp_kills WHERE killer = c.id AND at < ?2),"
                          " coalesce((SELECT paid FROM honor_rewards WHERE character = c.id), 0)"
                          " FROM characters c WHERE c.id = ?1");
        who.Bind(1, int64_t(character)).Bind(2, start);
        if (who.Step() == SQLITE_ROW) {
            known = true;
            out = {who.Int(0), who.Int(1), who.Int(2)};
        }
        return true;
    });
    return known;
}

int64_t Decided(const HonorKills& k) { return k.before > k.paid ? (k.before - k.paid) * rules::kHonorMoneyPerKill : 0; }

// 0x1468 (8 bytes: the player's id twice): the accumulated rewards of the character asked for.
const char* RewardList(Session& s, const kit::LeView& in) {
    HonorKills kills;
    const uint32_t who = in.Has(0, 8) ? in.U32(0) : 0;
    if (!in.Has(0, 8) || !ReadHonorKills(s, who, kills)) {
        s.Send(0x1468, kit::HonorRewardListAnswer(rules::kHonorRefused, who, 0));
        return "honor rewards refused: short or nobody";
    }
    s.Send(0x1468, kit::HonorRewardListAnswer(0, who, kills.since * rules::kHonorMoneyPerKill));
    return "honor rewards";
}

bool OwnId(Session& s, const kit::LeView& in) { return in.Has(0, 4) && in.U32(0) == uint32_t(s.me.id); }

// 0x1469 (4 bytes: the player's id): the decided rewards, the player's own.
const char* DecideList(Session& s, const kit::LeView& in) {
    HonorKills kills;
    if (!OwnId(s, in) || !ReadHonorKills(s, uint32_t(s.me.id), kills)) {
        s.Send(0x1469, kit::HonorDecideListAnswer(rules::kHonorRefused, 0));
        return "decided honor rewards refused: short or another's";
    }
    s.Send(0x1469, kit::HonorDecideListAnswer(0, Decided(kills)));
    return "decided honor rewards";
}

// 0x146A (4 bytes: the player's id): the decided money into the character's money, in one transaction
// with the kills it pays for.
const char* TakeMoney(Session& s, const kit::LeView& in) {
    HonorKills kills;
    if (!OwnId(s, in) || !ReadHonorKills(s, uint32_t(s.me.id), kills)) {
        s.Send(0x146A, kit::HonorMoneyTakenAnswer(rules::kHonorRefused, 0));
        return "honor money refused: short or another's";
    }
    const int64_t amount = Decided(kills);
    if (amount == 0) {
        s.Send(0x146A, kit::HonorMoneyTakenAnswer(0, 0));
        return "honor money: none";
    }
    const Character before = s.me;
    const bool saved = s.store.InTransaction([&](sqlite3* db) {
        s.me.money += amount;
        Statement paid(db, "INSERT INTO honor_rewards (character, paid) VALUES (?1, ?2)"
                           " ON CONFLICT(character) DO UPDATE SET paid = ?2");
        return paid.Bind(1, int64_t(s.me.id)).Bind(2, kills.before).Run() && s.store.Save(s.me);
    });
    if (!saved) {
        s.me = before;
        s.Send(0x146A, kit::HonorMoneyTakenAnswer(rules::kHonorRefused, 0));
        return "honor money refused: not kept";
    }
    s.Send(0x1506, kit::MoneyNotice(1, amount, s.me.money));
    s.Send(0x146A, kit::HonorMoneyTakenAnswer(0, amount));
    return "honor money taken";
}

}  // namespace

bool SetHonorCycle(int seconds) {
    if (seconds < rules::kHonorCycleMin || seconds > rules::kHonorCycleSeconds) return false;
    g_cycle = seconds;
    return true;
}

bool MakeHonorTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS pvp_kills (killer INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, victim INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,"
                            " at INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS honor_rewards (character INTEGER PRIMARY KEY REFERENCES"
                            " characters(id) ON DELETE CASCADE, paid INTEGER NOT NULL);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

const char* HandleHonorRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1A30: return KillList(s, in);
        case 0x1464: return HonorStatus(s, in);
        case 0x1462: return KillRanking(s, in);
        case 0x1468: return RewardList(s, in);
        case 0x1469: return DecideList(s, in);
        case 0x146A: return TakeMoney(s, in);
        case 0x1466:
            s.Send(0x1466, kit::HonorItemDecideAnswer(rules::kHonorRefused));
            return "honor item refused: no reward items";
        default: return nullptr;
    }
}

}  // namespace demo
