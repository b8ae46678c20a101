// The party part of the shared world: invitations, joining, leaving and being put out, the leader,
// the loot mode, positions and shared experience. Every party change is told to each player member.
#include "Hub.h"

#include "support/PartyBodies.h"

#include <algorithm>
#include <cmath>

namespace demo {
namespace {

// Reads a live Presence, so callers hold m_lock while it runs.
kit::PartyMemberBytes Record(const Presence& p) {
    kit::PartyMemberBytes r;
    r.type = p.type, r.id = uint32_t(p.id), r.name = p.name;
    r.life = p.life, r.maxLife = p.maxLife, r.mana = p.mana, r.maxMana = p.maxMana;
    r.level = int16_t(p.level);
    return r;
}

}  // namespace

// The caller already holds m_lock. Party number 0 stands for no party. The pointer leads into
// m_parties and is dead once that entry is erased. In a party's member list the front id is the
// leader, and that id as uint32_t is the word requests must quote.
Hub::Party* Hub::PartyLocked(const Member& m) {
    auto it = m.party ? m_parties.find(m.party) : m_parties.end();
    return it == m_parties.end() ? nullptr : &it->second;
}

// Throws if the party is gone. FindLocked's result is dereferenced unchecked here and in the other
// member loops, so a character has to be out of its party before its Member goes away.
void Hub::SendPartyList(uint32_t party, uint16_t opcode) {
    const Party& p = m_parties.at(party);
    std::vector<kit::PartyMemberBytes> records;
    for (int32_t id : p.members) records.push_back(Record(FindLocked(id)->presence));
    const std::vector<uint8_t> list = kit::PartyListAnswer(records, 0, opcode == 0x1715, 0);
    for (int32_t id : p.members) Put(*FindLocked(id), opcode, list);
}

void Hub::JoinParty(Member& inviter, Member& invited) {
    if (Party* p = PartyLocked(inviter)) {
        // Told to the old members before the newcomer is added to the list, so the newcomer gets
        // no notice about itself, only the full list below.
        const std::vector<uint8_t> added = kit::PartyMemberAdded(Record(invited.presence));
        for (int32_t id : p->members) Put(*FindLocked(id), 0x1704, added);
        p->members.push_back(invited.presence.id);
        invited.party = inviter.party;
        std::vector<kit::PartyMemberBytes> records;
        for (int32_t id : p->members) records.push_back(Record(FindLocked(id)->presence));
        Put(invited, 0x1703, kit::PartyListAnswer(records));
        return;
    }
    const uint32_t key = m_nextParty++;
    // The inviter goes in first, which makes it the leader.
    m_parties[key].members = {inviter.presence.id, invited.presence.id};
    inviter.party = invited.party = key;
    SendPartyList(key, 0x1703);
}

// Runs under the caller's m_lock; the mutex is not recursive, so taking it here would hang. Does
// nothing for an unknown id or one without a party.
void Hub::RemoveFromParty(int32_t id, bool putOut) {
    Member* m = FindLocked(id);
    Party* p = m ? PartyLocked(*m) : nullptr;
    if (!p) return;
    const uint32_t key = m->party;
    // Taken before the erase, because the remaining members still know the party by the old
    // leader's word. With members 7, 9, 12 and 7 leaving, 0x1706 carries word 7 and id 7, then
    // 0x1715 brings the list headed by 9.
    const uint32_t word = uint32_t(p->members.front());
    const bool wasLeader = p->members.front() == id;
    p->members.erase(std::find(p->members.begin(), p->members.end(), id));
    m->party = 0;
    if (putOut) Put(*m, 0x1707, kit::PartyDisbanded());
    // A party of one, or of residents only, is no party.
    bool players = false;
    for (int32_t other : p->members) players = players || FindLocked(other)->mailbox;
    if (p->members.size() < 2 || !players) {
        for (int32_t other : p->members) {
            Member& o = *FindLocked(other);
            o.party = 0;
            Put(o, 0x1707, kit::PartyDisbanded());
        }
        // Erased last: p points into this entry and the loop above still reads its members.
        m_parties.erase(key);
        return;
    }
    for (int32_t other : p->members) Put(*FindLocked(other), 0x1706, kit::PartyMemberRemoved(word, uint32_t(id), putOut));
    // The next member leads: the list again, under the new leader's word.
    if (wasLeader) SendPartyList(key, 0x1715);
}

// Returns copies, so the caller can use the view after the lock is released. Without a party the
// view comes back as constructed; quest sharing checks its word for 0.
Hub::PartyView Hub::PartyOf(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    PartyView view;
    const Member* m = FindLocked(id);
    const Party* p = m ? PartyLocked(*m) : nullptr;
    if (!p) return view;
    view.word = uint32_t(p->members.front());
    view.mode = p->mode;
    for (int32_t member : p->members) view.members.push_back(FindLocked(member)->presence);
    return view;
}

uint8_t Hub::PartyInvite(int32_t from, int32_t to, bool byName, bool residentJoins) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* f = FindLocked(from);
    Member* t = FindLocked(to);
    if (!f || !t || f == t || Blocks(*f, *t) || t->party) return kPartyCannot;
    if (const Party* p = PartyLocked(*f)) {
        if (p->members.front() != from) return kPartyNotLeader;
        if (p->members.size() >= kPartyMax) return kPartyFull;
    }
    // Such a member is answered for at once by residentJoins, so no invitation is stored. A
    // refusal reaches the inviter in the same form PartyReply uses for a player's.
    if (t->ears) {
        if (residentJoins) JoinParty(*f, *t);
        else if (byName) Put(*f, 0x170D, kit::PartyReplyByNameAnswer(0, 0, t->presence.name));
        else Put(*f, 0x1702, kit::PartyReplyAnswer(0, 0, uint32_t(to)));
        return 0;
    }
    // PartyReply accepts only a pair recorded here.
    m_partyInvites.insert({from, to});
    Put(*t, byName ? 0x170C : 0x1701,
        byName ? kit::PartyInviteByNameNotice(uint32_t(from), f->presence.name) : kit::PartyInviteNotice(uint32_t(from)));
    return 0;
}

uint8_t Hub::PartyReply(int32_t id, int32_t inviter, bool accept, bool byName) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    Member* f = FindLocked(inviter);
    // The erase stands first so that an answer uses up the invitation even when it then fails, for
    // example on a full party; another try needs a new invitation.
    if (!m_partyInvites.erase({inviter, id}) || !me || !f) return kPartyCannot;
    if (!accept) {
        // The inviter is told ("... refused the invitation.").
        if (byName) Put(*f, 0x170D, kit::PartyReplyByNameAnswer(0, 0, me->presence.name));
        else Put(*f, 0x1702, kit::PartyReplyAnswer(0, 0, uint32_t(id)));
        return 0;
    }
    if (me->party) return kPartyCannot;
    // Checked again because things may have changed since the invitation: the inviter may have
    // joined someone else's party or lost the lead, or the last place may be taken.
    if (const Party* p = PartyLocked(*f)) {
        if (p->members.front() != inviter) return kPartyCannot;
        if (p->members.size() >= kPartyMax) return kPartyFull;
    }
    JoinParty(*f, *me);
    return 0;
}

uint8_t Hub::PartyLeave(int32_t id, uint32_t word, int32_t member, bool putOut) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    const Party* p = me ? PartyLocked(*me) : nullptr;
    // A request quoting the word of a former leader is refused.
    if (!p || word != uint32_t(p->members.front())) return kPartyCannot;
    if (putOut) {
        if (p->members.front() != id) return kPartyNotLeader;
        // The leader can't put itself out; it leaves with putOut false.
        if (member == id || std::find(p->members.begin(), p->members.end(), member) == p->members.end())
            return kPartyCannot;
        RemoveFromParty(member, true);
        return 0;
    }
    if (member != id) return kPartyCannot;
    RemoveFromParty(id, false);
    return 0;
}

uint8_t Hub::PartyLeader(int32_t id, uint32_t word, int32_t member) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    Party* p = me ? PartyLocked(*me) : nullptr;
    if (!p || word != uint32_t(p->members.front())) return kPartyCannot;
    if (p->members.front() != id) return kPartyNotLeader;
    auto it = std::find(p->members.begin(), p->members.end(), member);
    if (it == p->members.end() || member == id) return kPartyCannot;
    p->members.erase(it);
    // The erase invalidated the iterator, so begin() is asked for anew. Making 12 the leader turns
    // 7, 9, 12 into 12, 7, 9, and the party word becomes 12.
    p->members.insert(p->members.begin(), member);
    SendPartyList(me->party, 0x1715);
    return 0;
}

uint8_t Hub::PartyMode(int32_t id, uint8_t mode) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    Party* p = me ? PartyLocked(*me) : nullptr;
    if (!p || mode > 2) return kPartyCannot;
    if (p->members.front() != id) return kPartyNotLeader;
    p->mode = mode;
    for (int32_t member : p->members) Put(*FindLocked(member), 0x1709, {mode});
    return 0;
}

// Keeps one entry per id; registering again replaces the text and keeps the place in the list.
void Hub::RegisterMatching(int32_t id, const std::string& text) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_matching)
        if (entry.first == id) {
            entry.second = text;
            return;
        }
    m_matching.emplace_back(id, text);
}

bool Hub::WithdrawMatching(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_matching.begin(); it != m_matching.end(); ++it)
        if (it->first == id) {
            m_matching.erase(it);
            return true;
        }
    return false;
}

std::vector<std::pair<Presence, std::string>> Hub::Matching() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::pair<Presence, std::string>> out;
    // An entry whose id the hub doesn't find is left out of the result but stays registered.
    for (const auto& [id, text] : m_matching)
        if (const Member* m = FindLocked(id)) out.emplace_back(m->presence, text);
    return out;
}

// Distance is measured over x and z, ignoring height. The asker is at distance 0 and so counts
// itself; without a party it is the sole entry. ShareKillExperience divides by this count.
std::vector<int32_t> Hub::PartyNear(int32_t id, float range) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    const Party* p = me ? PartyLocked(*me) : nullptr;
    if (!p) return {id};
    std::vector<int32_t> near;
    for (int32_t member : p->members) {
        const Presence& o = FindLocked(member)->presence;
        if (std::hypot(o.x - me->presence.x, o.z - me->presence.z) <= range) near.push_back(member);
    }
    return near;
}

// Amounts add up until TakeExperience collects them: 30 and then 20 come out as 50. A grant to an
// unknown id is dropped.
void Hub::GrantExperience(int32_t id, uint64_t amount) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (Member* m = FindLocked(id)) {
        m->granted += amount;
        if (m->mailbox) m->mailbox->Wake();
    }
}

void Hub::GrantMoney(int32_t id, int64_t amount) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (Member* m = FindLocked(id)) {
        m->grantedMoney += amount;
        if (m->mailbox) m->mailbox->Wake();
    }
}

int64_t Hub::TakeMoney(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* m = FindLocked(id);
    if (!m) return 0;
    // Read and zeroed under one lock, so a grant made meanwhile lands in this take or the next,
    // neither lost nor paid twice.
    const int64_t amount = m->grantedMoney;
    m->grantedMoney = 0;
    return amount;
}

// Calling this in mode 1 uses up a turn, so ask once per piece of loot.
int32_t Hub::LootTaker(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    Party* p = me ? PartyLocked(*me) : nullptr;
    if (!p || p->mode == 0) return id;
    std::vector<int32_t> players;
    for (int32_t member : p->members)
        if (FindLocked(member)->mailbox) players.push_back(member);
    // A leader without a mailbox can't collect, so the loot stays with the finder.
    if (p->mode == 2) return FindLocked(p->members.front())->mailbox ? p->members.front() : id;
    // The counter runs on and the remainder picks the player: turn 4 among 3 players gives index
    // 1, and the next call gives index 2.
    return players.empty() ? id : players[p->turn++ % players.size()];
}

uint64_t Hub::TakeExperience(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* m = FindLocked(id);
    if (!m) return 0;
    const uint64_t amount = m->granted;
    m->granted = 0;
    return amount;
}

}  // namespace demo
