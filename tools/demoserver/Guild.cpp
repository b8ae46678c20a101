// The guild requests (group 0x1C, and the guild money and summary of group 0x21): guilds are rows
// of the world (SocialStore), founded for the cost at the guild window, joined by invitation.
// Every request acts for the player only: a rank decides who may invite, expel, promote and
// write the notice, and nothing reaches a character outside the player's own guild.
#include "DemoRules.h"
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "WordFilter.h"

#include "support/GuildBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <algorithm>

namespace demo {
namespace {

std::vector<uint8_t> Result(uint8_t code) { return {code}; }
std::vector<uint8_t> Result9(uint8_t code) { return std::vector<uint8_t>{code, 0, 0, 0, 0, 0, 0, 0, 0}; }

bool Online(Session& s, const GuildMember& m) { return s.store.InPlay(m.id) || IsResident(s.store, m.id); }

int16_t Funds(const Guild& g) { return int16_t(std::min<int64_t>(g.money / 10000, 32767)); }

std::vector<uint8_t> Info(Session& s, const Guild& g) {
    kit::GuildInfoRecordBytes info;
    info.masterId = g.id;
    info.name = g.name;
    Character master;
    info.master = s.store.Load(g.master, master) ? master.name : std::string();
    info.members = int32_t(GuildMembers(s.store, g.id).size());
    info.notice = g.notice;
    return info.Bytes();
}

// 0x2104: every member as the guild window of the newer kind lists it.
std::vector<uint8_t> MemberList(Session& s, const Guild& g) {
    std::vector<std::string> records;
    for (const GuildMember& m : GuildMembers(s.store, g.id))
        records.push_back(kit::GuildMemberRecordBytes(uint32_t(g.id), m.type, uint32_t(m.id), m.name,
                                                      uint8_t(std::min<int>(m.level, 255)), m.grade,
                                                      m.grade == kGradeMaster ? 0xFF : 4, Online(s, m)));
    return kit::GuildMemberListBody(records, true);
}

// What the player's client learns when its guild changes: the guild on its character, its grade,
// the guild's information.
void TellGuild(Session& s, bool withMembers = true) {
    ShareGuild(s.hub, s.store, s.me.id);
    Guild g;
    uint8_t grade = 0;
    if (GuildOf(s.store, s.me.id, g, grade)) {
        s.Send(0x210A, kit::PlayerGuildNotice(uint32_t(s.me.id), g.id, g.name));
        s.Send(0x1C15, {grade});
        s.Send(0x1C03, Info(s, g));
        s.Send(0x2103, kit::FullGuildRecordBody(g.id, g.name, g.notice));
        if (withMembers) s.Send(0x2104, MemberList(s, g));
    } else {
        s.Send(0x210A, kit::PlayerGuildNotice(uint32_t(s.me.id), 0, ""));
    }
}

// The player's guild and grade, or the refusal's code.
uint8_t Mine(Session& s, Guild& g, uint8_t& grade) { return GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone; }

// A member of the player's guild by id.
bool MemberOf(Session& s, const Guild& g, int32_t id, GuildMember& out) {
    for (const GuildMember& m : GuildMembers(s.store, g.id))
        if (m.id == id) return (out = m), true;
    return false;
}

std::vector<std::string> MemberRecords(Session& s, const Guild& g, int16_t& online) {
    std::vector<std::string> records;
    online = 0;
    for (const GuildMember& m : GuildMembers(s.store, g.id)) {
        const bool on = Online(s, m);
        online = int16_t(online + (on ? 1 : 0));
        if (records.size() < 100) records.push_back(kit::RankMemberBytes(m.type, uint32_t(m.id), m.name, int16_t(m.level), 0, m.grade, on));
    }
    return records;
}

// The founding checks of 0x1C01 and 0x2101: the name, the registrar (within the client's talk
// distance), no guild yet, a free name, the cost and the level. 0: the guild is founded and stored.
uint8_t FoundAtRegistrar(Session& s, const kit::LeView& in, const std::string& name, Character& after) {
    Guild g;
    uint8_t grade = 0;
    if (!rules::GuildNameAllowed(name) || HoldsListedWord(name)) return rules::kGuildNameRefused;
    if (in.U32(18) != rules::kRegistrarType || in.U32(22) != rules::kRegistrarId ||
        !s.NearNpc(rules::kRegistrarType, rules::kRegistrarTalkDistance))
        return rules::kGuildNotFound;
    if (GuildOf(s.store, s.me.id, g, grade)) return rules::kGuildAlreadyIn;
    if (FindGuildByName(s.store, name, g)) return rules::kGuildNameRefused;
    if (s.me.money < rules::kGuildFoundCost) return rules::kGuildNoMoney;
    if (s.me.level < rules::kGuildFoundLevel) return rules::kGuildLevelTooLow;
    after.money -= rules::kGuildFoundCost;
    g = Guild();
    g.name = name;
    return FoundGuild(s.store, g, after) ? 0 : rules::kGuildNameRefused;  // the name was taken meanwhile
}

// The client that founded with the charter makes the founder's member record itself.
void Founded(Session& s, const std::string& name, bool withMembers) {
    s.Send(0x1506, kit::MoneyNotice(0, -rules::kGuildFoundCost, s.me.money));
    TellGuild(s, withMembers);
    Log("%s founded the guild %s", s.me.name.c_str(), name.c_str());
}

// 0x1C01: name (18), the guild NPC's id.
const char* Found(Session& s, const kit::LeView& in) {
    const std::string name = in.Text(0, 18);
    Character after = s.me;
    const uint8_t code = in.Has(0, 26) ? FoundAtRegistrar(s, in, name, after) : rules::kGuildNameRefused;
    if (!code) s.me = after;
    s.Send(0x1C01, Result(code));
    if (code) return "guild founding refused";
    Founded(s, name, true);
    return "guild founded";
}

// 0x2101: name (18), the guild NPC's id, the guild founding quest the player finished. The quest is
// spent: it may be taken again for another guild (the client sets it back to not done).
const char* FoundWithQuest(Session& s, const kit::LeView& in) {
    const std::string name = in.Text(0, 18);
    const int32_t quest = in.I32(26);
    const auto done = s.me.quests.find(quest);
    Character after = s.me;
    uint8_t code = rules::kGuildNameRefused;
    if (in.Has(0, 30)) {
        if (quest != rules::kCharterQuest || done == s.me.quests.end() || !done->second.done) code = rules::kGuildNoCharter;
        else if (after.quests.erase(quest), true) code = FoundAtRegistrar(s, in, name, after);
    }
    if (!code) s.me = after;
    s.Send(0x2101, kit::BytesOf(kit::LeBytes().U8(code).I32(quest)));
    if (code) return "guild founding refused";
    Founded(s, name, false);
    return "guild founded";
}

// 0x1C02: the master dissolves the guild; its money goes to the master.
const char* Dissolve(Session& s, const kit::LeView&) {
    Guild g;
    uint8_t grade = 0;
    uint8_t code = Mine(s, g, grade);
    if (!code && g.master != s.me.id) code = rules::kGuildNotAllowed;
    if (!code && GuildWarehouseHolds(s.store, g.id)) code = rules::kGuildNotAllowed;  // its items would be lost
    Character after = s.me;
    after.money += g.money;
    const std::vector<int32_t> mates = code ? std::vector<int32_t>() : GuildMates(s.store, s.me.id);
    if (!code && !DissolveGuild(s.store, g.id, after)) code = rules::kGuildNotFound;
    if (!code)
        for (int32_t mate : mates) ShareGuild(s.hub, s.store, mate);
    s.Send(0x1C02, Result(code));
    if (code) return "guild dissolution refused";
    s.me = after;
    if (g.money) s.Send(0x1506, kit::MoneyNotice(0, g.money, s.me.money));
    s.Send(0x2109, kit::BytesOf(kit::LeBytes().I32(g.id)));
    TellGuild(s);
    return "guild dissolved";
}

// 0x1C03: kind 0, the player's guild (the demo's guilds have no allies).
const char* GetInfo(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    uint8_t code = in.Has(0, 1) && in.U8(0) == 0 ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (code) {
        kit::GuildInfoRecordBytes refused;
        refused.result = code;
        refused.kind = in.U8(0);
        s.Send(0x1C03, refused.Bytes());
        return "guild info refused";
    }
    s.Send(0x1C03, Info(s, g));
    return "guild info";
}

// A master or officer invites a character: a resident without a guild accepts at once, a player is
// asked (its session tells it of the invitation). 0 or the refusal's code; resident tells which.
uint8_t Invite(Session& s, int32_t id, const std::string& exact, bool& resident) {
    Guild g, theirs;
    uint8_t grade = 0, theirGrade = 0;
    uint8_t code = Mine(s, g, grade);
    if (!code && grade < kGradeOfficer) code = rules::kGuildNotAllowed;
    if (!code && (id == 0 || id == s.me.id)) code = rules::kGuildNotFound;
    if (!code && GuildOf(s.store, id, theirs, theirGrade)) code = rules::kGuildAlreadyIn;
    resident = !code && IsResident(s.store, id);
    if (!code && !(resident ? JoinGuild(s.store, g.id, id, kGradeMember) : AddGuildInvite(s.store, g.id, id, s.me.id)))
        code = rules::kGuildNotFound;
    if (code) return code;
    if (resident) ShareGuild(s.hub, s.store, id);
    else s.hub.Wake(id);  // its session tells its client now
    Log("%s invited %s to %s%s", s.me.name.c_str(), exact.c_str(), g.name.c_str(), resident ? ": accepted" : "");
    return 0;
}

// 0x1C08 / 0x1C1C: a master or officer invites a character by name.
const char* InviteByName(Session& s, uint16_t opcode, const kit::LeView& in) {
    const std::string name = in.Text(0, 21);
    int32_t id = 0;
    std::string exact;
    bool resident = false;
    Guild g;
    uint8_t grade = 0;
    uint8_t code = in.Has(0, 21) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && grade < kGradeOfficer) code = rules::kGuildNotAllowed;
    if (!code && (name.empty() || name.size() > rules::kMailNameMax || !FindCharacter(s.store, name, id, exact)))
        code = rules::kGuildNotFound;
    if (!code) code = Invite(s, id, exact, resident);
    s.Send(opcode, Result9(code));
    if (code) return "guild invitation refused";
    return resident ? "guild invitation accepted" : "guild invitation";
}

// 0x1C04: invited character's id, own id (from the player's menu on a character in view). A resident
// accepts at once: the inviter hears its reply (0x1C05); a refusal comes the same way.
const char* InviteById(Session& s, const kit::LeView& in) {
    const int32_t id = in.I32(0);
    Character invited;
    bool resident = false;
    uint8_t code = rules::kGuildNotFound;
    if (in.Has(0, 8) && in.U32(4) == uint32_t(s.me.id) && s.store.Load(id, invited)) code = Invite(s, id, invited.name, resident);
    if (code || resident)
        s.Send(0x1C05, kit::BytesOf(kit::LeBytes().U8(code).U8(code ? 0 : 1).I32(id).U32(0)));
    if (code) return "guild invitation refused";
    return resident ? "guild invitation accepted" : "guild invitation";
}

// 0x210D: the invited character's id (the guild window's invitation of a character in view). A
// resident joins at once: the inviter's client hears of the new member (0x2106); a refusal is the
// answer's code.
const char* OldInvite(Session& s, const kit::LeView& in) {
    Character invited;
    bool resident = false;
    uint8_t code = rules::kGuildNotFound;
    if (in.Has(0, 4) && s.store.Load(in.I32(0), invited)) code = Invite(s, invited.id, invited.name, resident);
    if (code) {
        s.Send(0x210D, kit::BytesOf(kit::LeBytes().U8(code).U32(0)));
        return "guild invitation refused";
    }
    if (!resident) return "guild invitation";
    Guild g;
    uint8_t grade = 0;
    if (GuildOf(s.store, s.me.id, g, grade))
        s.Send(0x2106, kit::MemberJoinedNotice(uint32_t(invited.id), invited.type, invited.name,
                                               uint8_t(std::min<int>(invited.level, 255)), g.id, g.name));
    return "guild invitation accepted";
}

// 0x1C25: a guild's relations; the demo's guilds have no allies.
const char* Relations(Session& s, const kit::LeView& in) {
    Guild g;
    const bool known = in.Has(0, 4) && FindGuild(s.store, in.I32(0), g);
    s.Send(0x1C25, kit::GuildRelationsBody(known ? g.id : 0, {}, 0, {}, known ? 0 : rules::kGuildNotFound));
    return known ? "guild relations" : "guild relations: no such guild";
}

// 0x1C05: reply, own id, inviter's id.
const char* InviteReply(Session& s, const kit::LeView& in) {
    const bool accept = in.U8(0) == 1;
    const int32_t inviter = in.I32(5);
    int32_t guild = 0;
    Guild g;
    uint8_t grade = 0;
    uint8_t code = 0;
    if (!in.Has(0, 9) || in.U32(1) != uint32_t(s.me.id) || !TakeGuildInvite(s.store, s.me.id, inviter, guild))
        code = rules::kGuildNotFound;
    else if (accept && GuildOf(s.store, s.me.id, g, grade))
        code = rules::kGuildAlreadyIn;
    else if (accept && !JoinGuild(s.store, guild, s.me.id, kGradeMember))
        code = rules::kGuildNotFound;
    s.Send(0x1C05, kit::BytesOf(kit::LeBytes().U8(code).U8(accept ? 1 : 0).I32(inviter).U32(0)));
    if (code) return "guild invitation reply refused";
    if (accept) TellGuild(s);
    return accept ? "guild joined" : "guild invitation refused by the player";
}

// 0x1C06: a member other than the master leaves.
const char* LeaveGuild(Session& s, const kit::LeView&) {
    Guild g;
    uint8_t grade = 0;
    uint8_t code = Mine(s, g, grade);
    if (!code && g.master == s.me.id) code = rules::kGuildNotAllowed;
    if (!code && !LeaveGuild(s.store, s.me.id)) code = rules::kGuildNotFound;
    s.Send(0x1C06, Result9(code));
    if (code) return "guild leaving refused";
    TellGuild(s);
    return "guild left";
}

// 0x1C07: a master or officer expels a member of lower grade.
const char* Expel(Session& s, const kit::LeView& in) {
    Guild g;
    GuildMember m;
    uint8_t grade = 0;
    uint8_t code = in.Has(0, 4) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && !MemberOf(s, g, in.I32(0), m)) code = rules::kGuildNotFound;
    if (!code && (grade < kGradeOfficer || m.grade >= grade)) code = rules::kGuildNotAllowed;
    if (!code && !LeaveGuild(s.store, m.id)) code = rules::kGuildNotFound;
    if (!code) ShareGuild(s.hub, s.store, m.id);
    s.Send(0x1C07, Result9(code));
    return code ? "guild expulsion refused" : "guild member expelled";
}

// 0x1C09 raises a member one grade (up to officer), 0x1C0A lowers one (down to member); the
// master's to give.
const char* ChangeGrade(Session& s, uint16_t opcode, const kit::LeView& in) {
    Guild g;
    GuildMember m;
    uint8_t grade = 0;
    uint8_t code = in.Has(0, 4) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && !MemberOf(s, g, in.I32(0), m)) code = rules::kGuildNotFound;
    const uint8_t next = opcode == 0x1C09 ? uint8_t(m.grade + 1) : uint8_t(m.grade - 1);
    if (!code && (g.master != s.me.id || m.id == s.me.id || next < kGradeMember || next > kGradeOfficer))
        code = rules::kGuildNotAllowed;
    if (!code && !SetGuildGrade(s.store, m.id, next)) code = rules::kGuildNotFound;
    s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(code).I32(in.I32(0)).U8(code ? 0 : next).U8(0)));
    return code ? "guild grade refused" : "guild grade changed";
}

// 0x1C0B: the notice (at most 100 characters), by the master or an officer.
const char* SetNotice(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const std::string notice = in.Text(0, 101);
    uint8_t code = in.Has(0, 101) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && grade < kGradeOfficer) code = rules::kGuildNotAllowed;
    if (!code && (!rules::TypedTextAllowed(notice, rules::kGuildNoticeMax, false) || HoldsListedWord(notice))) code = rules::kGuildNameRefused;
    g.notice = notice;
    if (!code && !SaveGuild(s.store, g, nullptr)) code = rules::kGuildNotFound;
    s.Send(0x1C0B, Result(code));
    return code ? "guild notice refused" : "guild notice";
}

// 0x1C0D: a member of the player's guild by name: its id and grade.
const char* FindMember(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    int32_t id = 0;
    std::string exact;
    GuildMember m;
    uint8_t code = in.Has(0, 21) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && !(FindCharacter(s.store, in.Text(0, 21), id, exact) && MemberOf(s, g, id, m))) code = rules::kGuildNotFound;
    s.Send(0x1C0D, kit::MemberAuthorityBody(code, code ? 0 : uint32_t(m.id), code ? 0 : m.grade));
    return code ? "guild member not found" : "guild member";
}

// 0x1C16: a guild's mark, a picture of one colour made from its id (0 for no such guild).
const char* GetMark(Session& s, const kit::LeView& in) {
    Guild g;
    if (!in.Has(0, 4) || !FindGuild(s.store, in.I32(0), g)) {
        s.Send(0x1C16, kit::GuildMarkBody(0, kit::MarkTarga(0)));
        return "guild mark: no such guild";
    }
    const uint32_t hash = uint32_t(g.id) * 2654435761u;
    s.Send(0x1C16, kit::GuildMarkBody(g.id, kit::MarkTarga(0xFF000000u | (hash >> 8))));
    return "guild mark";
}

// 0x1C17 (paged), 0x1C26 and 0x1C1D: the members, online or not.
const char* Members(Session& s, uint16_t opcode, const kit::LeView&) {
    Guild g;
    uint8_t grade = 0;
    const uint8_t code = Mine(s, g, grade);
    int16_t online = 0;
    const std::vector<std::string> records = code ? std::vector<std::string>() : MemberRecords(s, g, online);
    const int16_t total = int16_t(code ? 0 : GuildMembers(s.store, g.id).size());
    if (opcode == 0x1C17) {
        s.Send(opcode, kit::PagedRankMemberListBody(1, 1, total, online, records, code));
    } else {
        std::vector<uint8_t> body = kit::RankMemberListBody(total, online, records);
        body[0] = code;
        s.Send(opcode, body);
    }
    return code ? "guild members refused" : "guild members";
}

// 0x1C18: the player's place: itself, the master above, the members below.
const char* RankInfo(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const uint8_t code = in.Has(0, 4) && in.U32(0) == uint32_t(s.me.id) ? Mine(s, g, grade) : rules::kGuildNotFound;
    kit::FormationEntryBytes self, master;
    std::vector<kit::FormationEntryBytes> below;
    if (!code) {
        for (const GuildMember& m : GuildMembers(s.store, g.id)) {
            kit::FormationEntryBytes e;
            e.id = uint32_t(m.id), e.name = m.name, e.rank = m.grade, e.online = Online(s, m) ? 1 : 0, e.level = int16_t(m.level);
            if (m.id == s.me.id) self = e;
            if (m.id == g.master) master = e;
            else if (m.id != s.me.id && below.size() < 14) below.push_back(e);
        }
    }
    s.Send(0x1C18, kit::FormationBody(self, master, {}, below, -1, -1, code));
    return code ? "guild ranks refused" : "guild ranks";
}

// 0x1C20: every guild of the world, one page.
const char* List(Session& s, const kit::LeView&) {
    std::vector<kit::GuildListEntryBytes> entries;
    for (const Guild& g : Guilds(s.store)) {
        if (entries.size() == 50) break;
        kit::GuildListEntryBytes e;
        e.id = g.id, e.name = g.name, e.members = Funds(g);
        e.openToChallenge = 1;  // every guild takes challenges (GuildWar.cpp); none takes alliances
        Character master;
        e.master = s.store.Load(g.master, master) ? master.name : std::string();
        entries.push_back(e);
    }
    s.Send(0x1C20, kit::GuildListBody(1, 1, entries));
    return "guild list";
}

// 0x2124: money from the purse into the guild's.
const char* SendMoney(Session& s, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const int64_t amount = in.I64(0);
    uint8_t code = in.Has(0, 8) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && !(amount > 0 && amount <= s.me.money)) code = rules::kGuildNoMoney;
    Character after = s.me;
    after.money -= amount;
    g.money += amount;
    if (!code && !SaveGuild(s.store, g, &after)) code = rules::kGuildNotFound;
    if (!code) s.me = after;
    s.Send(0x2124, kit::BytesOf(kit::LeBytes().U8(code).I64(s.me.money)));
    return code ? "guild money refused" : "guild money";
}

// The guild warehouse (at the guild warehouse keeper): its money here, its items in GuildWarehouse.cpp.
// 0x1D23 (any member, from the purse) / 0x1D24 (the master, to the purse): a value, the amount.
const char* WarehouseMoney(Session& s, uint16_t opcode, const kit::LeView& in) {
    Guild g;
    uint8_t grade = 0;
    const int64_t amount = in.I64(4);
    const bool deposit = opcode == 0x1D23;
    uint8_t code = in.Has(0, 12) ? Mine(s, g, grade) : rules::kGuildNotFound;
    if (!code && !(amount > 0 && amount <= rules::kMoneyMax)) code = deposit ? rules::kGuildPurseShort : rules::kGuildFundsShort;
    if (!code && deposit && amount > s.me.money) code = rules::kGuildPurseShort;
    if (!code && !deposit && g.master != s.me.id) code = rules::kGuildNotMaster;
    if (!code && !deposit && amount > g.money) code = rules::kGuildFundsShort;
    Character after = s.me;
    after.money += deposit ? -amount : amount;
    g.money += deposit ? amount : -amount;
    if (!code && !SaveGuild(s.store, g, &after)) code = rules::kGuildNotFound;
    if (!code) s.me = after;
    s.Send(opcode, kit::BytesOf(kit::LeBytes().U8(code).U64(code ? 0 : uint64_t(g.money))));
    if (code) return "guild warehouse money refused";
    s.Send(0x1506, kit::MoneyNotice(0, deposit ? -amount : amount, s.me.money));
    return deposit ? "guild money deposited" : "guild money withdrawn";
}

// 0x212A: a guild's name, master and funds.
const char* Summary(Session& s, const kit::LeView& in) {
    Guild g;
    Character master;
    if (!in.Has(0, 4) || !FindGuild(s.store, in.I32(0), g) || !s.store.Load(g.master, master)) {
        s.Send(0x212A, kit::GuildSummaryBody(0, 0, "", "", 0));
        return "guild summary: no such guild";
    }
    s.Send(0x212A, kit::GuildSummaryBody(g.id, 0, g.name, master.name, Funds(g)));
    return "guild summary";
}

}  // namespace

const char* HandleGuildRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x1C01: return Found(s, in);
        case 0x2101: return FoundWithQuest(s, in);
        case 0x1C02: return Dissolve(s, in);
        case 0x1C03: return GetInfo(s, in);
        case 0x1C04: return InviteById(s, in);
        case 0x1C05: return InviteReply(s, in);
        case 0x210D: return OldInvite(s, in);
        case 0x1C25: return Relations(s, in);
        case 0x1C06: return LeaveGuild(s, in);
        case 0x1C07: return Expel(s, in);
        case 0x1C08:
        case 0x1C1C: return InviteByName(s, opcode, in);
        case 0x1C09:
        case 0x1C0A: return ChangeGrade(s, opcode, in);
        case 0x1C0B: return SetNotice(s, in);
        case 0x1C0D: return FindMember(s, in);
        case 0x1C16: return GetMark(s, in);
        case 0x1C17:
        case 0x1C1D:
        case 0x1C26: return Members(s, opcode, in);
        case 0x1C18: return RankInfo(s, in);
        case 0x1C20: return List(s, in);
        case 0x2124: return SendMoney(s, in);
        case 0x1D23:
        case 0x1D24: return WarehouseMoney(s, opcode, in);
        case 0x212A: return Summary(s, in);
        default: return nullptr;
    }
}


void TellGuildAtEntry(Session& s) {
    Guild g;
    uint8_t grade = 0;
    if (!GuildOf(s.store, s.me.id, g, grade)) return;
    s.Send(0x2103, kit::FullGuildRecordBody(g.id, g.name, g.notice));
    s.Send(0x2104, MemberList(s, g));
}

void ShareGuild(Hub& hub, WorldStore& store, int32_t character) {
    Guild g;
    uint8_t grade = 0;
    hub.SetGuild(character, GuildOf(store, character, g, grade) ? uint32_t(g.id) : 0);
}

void SceneGuild(WorldStore& store, int32_t character, uint32_t& id, std::string& name, uint8_t& grade) {
    Guild g;
    uint8_t stored = 0;
    if (GuildOf(store, character, g, stored)) id = uint32_t(g.id), name = g.name, grade = stored;
}

}  // namespace demo
