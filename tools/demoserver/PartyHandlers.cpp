// The party requests: invitations (of a player in view or by name, and from party matching), their
// answers, leaving and putting out, the leader and the loot mode, and party matching's registration.
// The world (Hub.h, Party.cpp) keeps the parties; residents answer by their rule (DemoRules.h).
#include "DemoRules.h"
#include "Session.h"
#include "Social.h"
#include "SocialRequests.h"

#include "support/LeBytes.h"
#include "support/PartyBodies.h"

#include <algorithm>

namespace demo {
namespace {

bool ResidentJoins(const Presence& p) {
    const rules::ResidentRule* rule = rules::FindResident(p.name);
    return rule && rule->joinsParties;
}

// 0x1701: own id, the invited player's id; 0x1711 (party matching): a flag first.
const char* Invite(Session& s, uint16_t opcode, const kit::LeView& in) {
    const size_t at = opcode == 0x1711 ? 1 : 0;
    if (!in.Has(0, at + 8) || in.I32(at) != s.me.id) return "party invite refused: short or another sender";
    const int32_t invited = in.I32(at + 4);
    Presence p;
    const uint8_t result = s.hub.Find(invited, p) ? s.hub.PartyInvite(s.me.id, invited, false, ResidentJoins(p))
                                                  : Hub::kPartyCannot;
    if (result) s.Send(0x1702, kit::PartyReplyAnswer(result, 0, uint32_t(invited)));
    return result ? "party invite refused" : "party invite";
}

// 0x170C: own id, the invited player's name.
const char* InviteByName(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 25) || in.I32(0) != s.me.id) return "party invite refused: short or another sender";
    std::string name;
    TextField(in, 4, 21, name);
    Presence p;
    const uint8_t result = !name.empty() && s.hub.FindByName(name, p)
                               ? s.hub.PartyInvite(s.me.id, p.id, true, ResidentJoins(p))
                               : Hub::kPartyCannot;
    if (result) s.Send(0x170D, kit::PartyReplyByNameAnswer(result, 0, name));
    return result ? "party invite refused" : "party invite";
}

// 0x1702 / 0x170D: reply, the inviter's id, own id; 0x1712 (party matching): a flag first.
const char* Reply(Session& s, uint16_t opcode, const kit::LeView& in) {
    const size_t at = opcode == 0x1712 ? 1 : 0;
    if (!in.Has(0, at + 9) || in.I32(at + 5) != s.me.id) return "party reply refused: short or another sender";
    const int32_t inviter = in.I32(at + 1);
    const uint8_t result = s.hub.PartyReply(s.me.id, inviter, in.U8(at) == 1, opcode == 0x170D);
    if (result) {
        if (opcode == 0x170D) s.Send(0x170D, kit::PartyReplyByNameAnswer(result, 0, ""));
        else s.Send(0x1702, kit::PartyReplyAnswer(result, 0, uint32_t(inviter)));
    }
    return result ? "party reply refused" : in.U8(at) == 1 ? "party joined" : "party declined";
}

// 0x1705: party word, member id, flag (0 leaving, 1 put out by the leader).
const char* Leave(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 9)) return "refused: short";
    const bool putOut = in.U8(8) != 0;
    const uint8_t result = s.hub.PartyLeave(s.me.id, in.U32(0), in.I32(4), putOut);
    // The leaver's own answer; the leader learns of a put-out member as every member does.
    if (result || !putOut) s.Send(0x1705, {result});
    return result ? "party leave refused" : putOut ? "party member put out" : "party left";
}

// 0x1714: party word, the new leader's id (no answer: the members get the list again).
const char* Leader(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 8)) return "refused: short";
    return s.hub.PartyLeader(s.me.id, in.U32(0), in.I32(4)) ? "party leader refused" : "party leader";
}

// 0x1708: the loot mode (0 free for all, 1 in turn, 2 to the leader); the members are told.
const char* Mode(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1)) return "refused: short";
    return s.hub.PartyMode(s.me.id, in.U8(0)) ? "party loot mode refused" : "party loot mode";
}

// Party matching: a registration with its text ("You are registered for party matching."), the list
// of those registered (the residents who join parties among them), ten a page, and the withdrawal.
const char* MatchingRegister(Session& s, const kit::LeView& in) {
    std::string text;
    const bool ok = TextField(in, 0, 41, text);
    if (ok) s.hub.RegisterMatching(s.me.id, text);
    s.Send(0x170F, {uint8_t(ok ? 0 : 1)});
    return ok ? "party matching registered" : "party matching refused";
}

// 0x1710: category, page (from 1).
const char* MatchingList(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 3)) return "refused: short";
    const auto all = s.hub.Matching();
    const uint16_t pages = uint16_t(std::max<size_t>(1, (all.size() + 9) / 10));
    const uint16_t page = uint16_t(std::clamp<int>(in.U16(1), 1, pages));
    std::vector<kit::MatchingEntryBytes> entries;
    for (size_t i = size_t(page - 1) * 10; i < all.size() && entries.size() < 10; ++i)
        entries.push_back({uint32_t(all[i].first.id), all[i].first.name, 0, int16_t(all[i].first.level), all[i].second});
    s.Send(0x1710, kit::PartyMatchingPage(0, in.U8(0), page, pages, entries));
    return "party matching list";
}

const char* MatchingWithdraw(Session& s, const kit::LeView&) {
    const bool ok = s.hub.WithdrawMatching(s.me.id);
    s.Send(0x1713, {uint8_t(ok ? 0 : 1)});
    return ok ? "party matching withdrawn" : "party matching withdrawal refused: not registered";
}

// What this small world does not play: the loot division card game, the summons to the leader, the
// leader menu's extra action. Each is refused with its answer's error where it has an answer.
const char* LootStake(Session& s, const kit::LeView&) {
    s.Send(0x1716, {1});
    return "party loot division refused: not played on this server";
}

const char* TeleportToLeader(Session& s, const kit::LeView&) {
    s.Send(0x1719, kit::BytesOf(kit::LeBytes().U8(1).Zeros(11)));
    return "party summons refused: not on this server";
}

const char* MenuAction(Session&, const kit::LeView&) { return "party menu action: nothing more on this server"; }

}  // namespace

void ShareKillExperience(Session& s, uint64_t amount) {
    const std::vector<int32_t> near = s.hub.PartyNear(s.me.id, rules::kPartyShareRange);
    const uint64_t n = near.size();
    const uint64_t share = n > 1 ? amount * (100 + rules::kPartyBonusPercent * (n - 1)) / 100 / n : amount;
    for (int32_t member : near)
        if (member != s.me.id) s.hub.GrantExperience(member, share);
    s.GainExperience(share);
}

void ShareMoneyLoot(Session& s, int64_t money) {
    const int32_t taker = s.hub.LootTaker(s.me.id);
    if (taker == s.me.id) return s.ChangeMoney(money, 1);
    s.hub.GrantMoney(taker, money);
    Log("%s's loot money goes to party member %d", s.me.name.c_str(), taker);
}

const char* HandlePartyRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x1701:
        case 0x1711: return Invite(s, opcode, in);
        case 0x170C: return InviteByName(s, in);
        case 0x1702:
        case 0x170D:
        case 0x1712: return Reply(s, opcode, in);
        case 0x1705: return Leave(s, in);
        case 0x1714: return Leader(s, in);
        case 0x1708: return Mode(s, in);
        case 0x170F: return MatchingRegister(s, in);
        case 0x1710: return MatchingList(s, in);
        case 0x1713: return MatchingWithdraw(s, in);
        case 0x1716: return LootStake(s, in);
        case 0x1718: return MenuAction(s, in);
        case 0x1719: return TeleportToLeader(s, in);
        default: return HandleMailGuildMarketRequest(s, opcode, in);
    }
}

}  // namespace demo
