// Guild wars at the guild war keeper (the guild-war window's requests of group 0x1C): a guild master
// challenges another guild for a share (1 to 100 percent); Odo, the Wayfarers' master, takes every
// challenge at once; a player's guild finds the challenge on its window's received page and its master
// accepts or refuses it. A war runs until one side offers its end and the other takes it (Odo takes
// it at once; a player master is asked by its client's box). The wars are rows of their own beside
// the guilds, so they last across restarts; no request touches a character.
#include "Hub.h"
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "StoreStatement.h"

#include "support/GuildBodies.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <ctime>

namespace demo {
namespace {

constexpr const char* kWarsTable =
    "CREATE TABLE IF NOT EXISTS guild_wars (challenger INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,"
    " target INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE, state INTEGER NOT NULL, percent INTEGER"
    " NOT NULL, since INTEGER NOT NULL, end_offered_by INTEGER NOT NULL DEFAULT 0, told INTEGER NOT NULL DEFAULT 1,"
    " PRIMARY KEY (challenger, target))";

struct War {
    int32_t challenger = 0, target = 0;
    uint8_t state = 0;
    int32_t percent = 0;
    int64_t since = 0;
    int32_t endOfferedBy = 0;  // the guild that offered the end, 0: none
    bool told = true;          // the other master's client was told of the offer
    int32_t Other(int32_t guild) const { return guild == challenger ? target : challenger; }
};

bool MakeTable(sqlite3* db) { return sqlite3_exec(db, kWarsTable, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The wars and challenges the guild is in, either side.
std::vector<War> WarsOf(WorldStore& store, int32_t guild) {
    std::vector<War> out;
    store.InTransaction([&](sqlite3* db) {
        if (!MakeTable(db)) return false;
        Statement s(db, "SELECT challenger, target, state, percent, since, end_offered_by, told FROM guild_wars"
                        " WHERE challenger = ?1 OR target = ?1 ORDER BY since, challenger");
        s.Bind(1, int64_t(guild));
        while (s.Step() == SQLITE_ROW) {
            War w;
            w.challenger = int32_t(s.Int(0)), w.target = int32_t(s.Int(1)), w.state = uint8_t(s.Int(2));
            w.percent = int32_t(s.Int(3)), w.since = s.Int(4), w.endOfferedBy = int32_t(s.Int(5)), w.told = s.Int(6) != 0;
            out.push_back(w);
        }
        return true;
    });
    return out;
}

bool Between(WorldStore& store, int32_t a, int32_t b, War& out) {
    for (const War& w : WarsOf(store, a))
        if (w.Other(a) == b) return (out = w), true;
    return false;
}

bool Run(WorldStore& store, const char* sql, int64_t a, int64_t b, int64_t c = 0) {
    return store.InTransaction([&](sqlite3* db) {
        Statement s(db, sql);
        s.Bind(1, a).Bind(2, b).Bind(3, c);
        return MakeTable(db) && s.Run() && sqlite3_changes(db) == 1;
    });
}

bool IsResidentGuild(WorldStore& store, const Guild& g) { return IsResident(store, g.master); }

kit::GuildListEntryBytes Entry(WorldStore& store, const Guild& g) {
    kit::GuildListEntryBytes e;
    e.id = g.id, e.name = g.name, e.members = int16_t(std::min<int64_t>(g.money / 10000, 32767));
    e.openToChallenge = 1;
    Character master;
    e.master = store.Load(g.master, master) ? master.name : std::string();
    return e;
}

// The player's guild when the player is its master; else the refusal's code.
uint8_t MasterOf(Session& s, Guild& g) {
    uint8_t grade = 0;
    if (!GuildOf(s.store, s.me.id, g, grade)) return rules::kGuildNotFound;
    return g.master == s.me.id ? 0 : rules::kGuildNotAllowed;
}

// 0x1C12: the challenged guild, 8 bytes, the percent at stake.
const char* Declare(Session& s, const kit::LeView& in) {
    Guild own, target;
    uint8_t code = in.Has(0, 13) ? MasterOf(s, own) : rules::kGuildNotFound;
    const int32_t percent = in.U8(12);
    War war;
    if (!code && !FindGuild(s.store, in.I32(0), target)) code = rules::kGuildNotFound;
    else if (!code && target.id == own.id) code = rules::kWarOwnGuild;
    else if (!code && Between(s.store, own.id, target.id, war)) code = war.state == rules::kWarRunning ? rules::kWarAtWar : rules::kWarAlreadyAsked;
    else if (!code && (percent < rules::kWarPercentMin || percent > rules::kWarPercentMax)) code = rules::kWarBadPercent;
    const bool odo = !code && IsResidentGuild(s.store, target);
    if (!code && !s.store.InTransaction([&](sqlite3* db) {
            Statement row(db, "INSERT INTO guild_wars (challenger, target, state, percent, since) VALUES (?1, ?2, ?3, ?4, ?5)");
            row.Bind(1, int64_t(own.id)).Bind(2, int64_t(target.id)).Bind(3, int64_t(odo ? rules::kWarRunning : rules::kWarChallenged));
            row.Bind(4, int64_t(percent)).Bind(5, int64_t(std::time(nullptr)));
            return MakeTable(db) && row.Run();
        }))
        code = rules::kGuildNotFound;
    s.Send(0x1C12, kit::BytesOf(kit::LeBytes().U8(code).U64(0)));
    if (code) return "guild war declaration refused";
    Log("%s challenged %s (%d%%)%s", own.name.c_str(), target.name.c_str(), int(percent), odo ? ": Odo takes it, at war" : "");
    return odo ? "guild war declared: taken at once" : "guild war declared: the other master is asked";
}

// 0x1C13 (refuse) and 0x1C14 (accept: the guild id, 8 bytes of the own funds) of a challenge the
// player's guild received.
const char* Answer(Session& s, uint16_t opcode, const kit::LeView& in) {
    const bool accept = opcode == 0x1C14;
    Guild own;
    uint8_t code = in.Has(0, accept ? 12 : 4) ? MasterOf(s, own) : rules::kGuildNotFound;
    War war;
    if (!code && !(Between(s.store, own.id, in.I32(0), war) && war.target == own.id && war.state == rules::kWarChallenged))
        code = rules::kGuildNotFound;
    if (!code && !(accept ? Run(s.store, "UPDATE guild_wars SET state = ?3 WHERE challenger = ?1 AND target = ?2", war.challenger,
                                war.target, rules::kWarRunning)
                          : Run(s.store, "DELETE FROM guild_wars WHERE challenger = ?1 AND target = ?2 AND ?3 = 0",
                                war.challenger, war.target)))
        code = rules::kGuildNotFound;
    if (accept) s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(code).U64(0)));
    else s.Send(opcode, {uint8_t(code ? 0 : 1)});  // the done flag
    if (code) return accept ? "guild war acceptance refused" : "guild war refusal refused";
    return accept ? "guild war accepted: at war" : "guild war refused";
}

// 0x1C21: kind 0, the challenges the player's guild received and waits on; 1, those it sent, and
// the wars they started. The answer's flag names the page.
const char* WarList(Session& s, const kit::LeView& in) {
    Guild own;
    uint8_t grade = 0;
    const bool sent = in.U8(0) == 1;
    if (!in.Has(0, 1) || !GuildOf(s.store, s.me.id, own, grade)) {
        std::vector<uint8_t> refused = kit::WarListBody(sent ? 1 : 0, {});
        refused[0] = rules::kGuildNotFound;
        s.Send(0x1C21, refused);
        return "guild war list refused";
    }
    std::vector<kit::WarListEntry> entries;
    const int64_t now = std::time(nullptr);
    for (const War& w : WarsOf(s.store, own.id)) {
        Guild other;
        if ((w.challenger == own.id) != sent || !FindGuild(s.store, w.Other(own.id), other) || entries.size() == 10) continue;
        kit::WarListEntry e;
        e.guild = Entry(s.store, other);
        e.listNumber = uint8_t(w.percent);
        e.warState = w.state;
        e.seconds = int32_t(std::clamp<int64_t>(now - w.since, 0, INT32_MAX));
        entries.push_back(e);
    }
    s.Send(0x1C21, kit::WarListBody(sent ? 1 : 0, entries));
    return sent ? "guild war list: challenges sent" : "guild war list: challenges received";
}

// 0x1C22: kind 0, the wars the player's guild fights (kills on either side: the demo counts none);
// 1, its ally's (the demo's guilds have no allies).
const char* Situation(Session& s, const kit::LeView& in) {
    Guild own;
    uint8_t grade = 0;
    const bool ally = in.U8(0) == 1;
    std::vector<kit::WarSituationEntry> entries;
    const uint8_t code = in.Has(0, 1) && GuildOf(s.store, s.me.id, own, grade) ? 0 : rules::kGuildNotFound;
    const int64_t now = std::time(nullptr);
    if (!code && !ally)
        for (const War& w : WarsOf(s.store, own.id)) {
            Guild other;
            if (w.state != rules::kWarRunning || !FindGuild(s.store, w.Other(own.id), other) || entries.size() == 40) continue;
            kit::WarSituationEntry e;
            e.guild = Entry(s.store, other);
            e.situationByte = uint8_t(w.percent);
            e.seconds = int32_t(std::clamp<int64_t>(now - w.since, 0, INT32_MAX));
            entries.push_back(e);
        }
    std::vector<uint8_t> body = kit::WarSituationBody(ally ? 1 : 0, entries);
    body[0] = code;
    s.Send(0x1C22, body);
    return code ? "guild war situation refused" : "guild war situation";
}

// 0x1C23: the master offers the end of a war. Odo takes it at once (his answer, 0x1C24, and the
// war is over); a player master is asked (its client's box, on its next turn).
const char* OfferEnd(Session& s, const kit::LeView& in) {
    Guild own, other;
    uint8_t code = in.Has(0, 4) ? MasterOf(s, own) : rules::kGuildNotFound;
    War war;
    if (!code && !(Between(s.store, own.id, in.I32(0), war) && war.state == rules::kWarRunning && FindGuild(s.store, war.Other(own.id), other)))
        code = rules::kGuildNotFound;
    const bool odo = !code && IsResidentGuild(s.store, other);
    if (!code && odo && !Run(s.store, "DELETE FROM guild_wars WHERE challenger = ?1 AND target = ?2 AND ?3 = 0", war.challenger, war.target))
        code = rules::kGuildNotFound;
    if (!code && !odo &&
        !Run(s.store, "UPDATE guild_wars SET end_offered_by = ?3, told = 0 WHERE challenger = ?1 AND target = ?2", war.challenger,
             war.target, own.id))
        code = rules::kGuildNotFound;
    // The other side's answer (2 bytes the client keeps no use for): taken, or the refusal's code.
    if (code || odo) s.Send(0x1C24, {code, uint8_t(code ? 0 : 1)});
    if (code) return "guild war end refused";
    if (!odo) {
        NoteSocialNews();
        s.hub.WakeAll();  // the other master's session asks its client now
    }
    Log("%s offers %s the end of their war%s", own.name.c_str(), other.name.c_str(), odo ? ": Odo takes it" : "");
    return odo ? "guild war ended" : "guild war end offered";
}

// 0x1C24: the guild that offered the end, the answer (1 takes it).
const char* AnswerEnd(Session& s, const kit::LeView& in) {
    Guild own;
    uint8_t code = in.Has(0, 5) ? MasterOf(s, own) : rules::kGuildNotFound;
    War war;
    const int32_t offering = in.I32(0);
    if (!code && !(Between(s.store, own.id, offering, war) && war.endOfferedBy == offering)) code = rules::kGuildNotFound;
    const bool take = in.U8(4) == 1;
    if (!code && !(take ? Run(s.store, "DELETE FROM guild_wars WHERE challenger = ?1 AND target = ?2 AND ?3 = 0", war.challenger, war.target)
                        : Run(s.store, "UPDATE guild_wars SET end_offered_by = ?3 WHERE challenger = ?1 AND target = ?2",
                              war.challenger, war.target, 0)))
        code = rules::kGuildNotFound;
    s.Send(0x1C24, {code, uint8_t(!code && take ? 1 : 0)});
    if (code) return "guild war end answer refused";
    return take ? "guild war ended" : "guild war end refused by the player";
}

}  // namespace

const char* HandleGuildWarRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x1C12: return Declare(s, in);
        case 0x1C13:
        case 0x1C14: return Answer(s, opcode, in);
        case 0x1C21: return WarList(s, in);
        case 0x1C22: return Situation(s, in);
        case 0x1C23: return OfferEnd(s, in);
        case 0x1C24: return AnswerEnd(s, in);
        default: return nullptr;
    }
}

void GuildWarTurn(Session& s) {
    // When the other side offered an end (or at the player's entry).
    const uint64_t news = SocialNews();
    if (news == s.warNewsSeen) return;
    s.warNewsSeen = news;
    Guild own;
    if (MasterOf(s, own)) return;
    for (const War& w : WarsOf(s.store, own.id)) {
        Guild offering;
        if (w.told || w.endOfferedBy == own.id || w.endOfferedBy == 0 || !FindGuild(s.store, w.endOfferedBy, offering)) continue;
        if (!Run(s.store, "UPDATE guild_wars SET told = 1 WHERE challenger = ?1 AND target = ?2 AND ?3 = 0", w.challenger, w.target))
            continue;
        s.Send(0x1C23, kit::BytesOf(kit::LeBytes().I32(offering.id).Text(offering.name, 22)));
    }
}

}  // namespace demo
