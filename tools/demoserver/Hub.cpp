/*
 * Routes what one character does to the others who should learn of it. A call on Hub takes the
 * hub's lock, looks its members up, changes their shared state, builds a message body and puts it
 * in the mailboxes of those concerned. Joining announces a character both ways; walking,
 * teleporting, gauges and talk then work on that member, and leaving undoes its ties before the
 * rest are told. Mailbox has a lock of its own, taken inside the hub's, and hands the frames over
 * to the session that takes them. The callbacks and Ears run while the hub's lock is held, so they
 * must not call back into the hub.
 */
#include "Hub.h"

#include "support/EntityMessageBodies.h"
#include "support/PartyBodies.h"
#include "support/SocialBodies.h"
#include "support/TravelBodies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace demo {
namespace {

constexpr uint32_t kIdleState = 0x60006;

// JoinLocked uses this in both directions: for the newcomer as the others see it and for those
// already in as the newcomer sees them.
std::vector<uint8_t> AppearBody(const Presence& p) {
    kit::PlayerAppearBytes a;
    a.type = p.type;
    a.id = uint32_t(p.id);
    a.x = p.x, a.y = p.y, a.z = p.z;
    a.angleZ = 0;  // upright
    a.name = p.name;
    // The gauges and the level as the player has them (every other player read level 12 otherwise).
    a.life = p.life, a.maxLife = p.maxLife, a.mana = p.mana, a.maxMana = p.maxMana;
    a.level = p.level;
    a.startState = kIdleState;
    return a.Bytes();
}

// The chat answer opcode of a chat type (the request's own).
uint16_t ChatOpcode(uint16_t chatType) {
    switch (chatType) {
        case 0: return 0x1F03;
        case 1: return 0x1F06;
        case 2: return 0x1F07;
        case 3: return 0x1F04;
        case 4: return 0x1F08;
        case 17: return 0x1F1D;
        case 18: return 0x1F22;
        case 19: return 0x1F23;
        // Zero is no opcode: Say takes it as an unknown channel and refuses the line, as happens
        // with type 23.
        default: return 0;
    }
}

}  // namespace

void Mailbox::Put(uint16_t opcode, std::vector<uint8_t> body) {
    // The callbacks are copied under the lock and called after it is released, so a callback may
    // itself call Take, or OnPut to replace itself, without a deadlock on this mutex.
    std::function<void()> wake, cut;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_overflowed) return;
        // A frame's head on the wire beside its body.
        m_bytes += 4 + body.size();
        // The limit itself still fits: with 1048570 bytes waiting, a body of 2 counts 6 and makes
        // 1048576, which is kept; a body of 3 makes 1048577 and overflows.
        if (m_bytes > kLimitBytes) {
            // Once set, the flag stays set, and the early return above then keeps the cut from
            // being called a second time.
            m_overflowed = true;
            m_frames.clear();
            m_frames.shrink_to_fit();
            cut = m_cut;
        } else {
            m_frames.push_back(Frame{opcode, std::move(body)});
        }
        wake = m_wake;
    }
    // Both are empty until OnOverflow and OnPut have set them. Through Hub::Put this point is
    // reached with the hub's lock still held, though the mailbox's own is free.
    if (cut) cut();
    if (wake) wake();
}

void Mailbox::OnOverflow(std::function<void()> cut) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_cut = std::move(cut);
}

void Mailbox::OnPut(std::function<void()> wake) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_wake = std::move(wake);
}

void Mailbox::Wake() {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        wake = m_wake;
    }
    if (wake) wake();
}

void Hub::Wake(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    // A resident has no mailbox and an absent id no member; both are passed over silently.
    if (Member* m = FindLocked(id); m && m->mailbox) m->mailbox->Wake();
}

void Hub::WakeAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [id, m] : m_members)
        if (m.mailbox) m.mailbox->Wake();
}

std::vector<Mailbox::Frame> Mailbox::Take() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Frame> out;
    // Swapping empties the queue in one step, so the sender can work through the frames, in the
    // order they were put, without holding up the threads that put more.
    out.swap(m_frames);
    // Only the byte count starts again. The overflow flag is left alone, so a mailbox that
    // overflowed takes no more frames even after it is emptied.
    m_bytes = 0;
    return out;
}

void Hub::Put(Member& to, uint16_t opcode, const std::vector<uint8_t>& body) {
    // Residents have no mailbox, so loops over all members can call this without telling them
    // apart from players.
    if (to.mailbox) to.mailbox->Put(opcode, body);
}

// The caller must hold m_lock. The pointer stays good while other members come and go, since a map
// does not move its entries, but it dies with the member's own erasure and must not be kept past
// the lock.
Hub::Member* Hub::FindLocked(int32_t id) {
    auto it = m_members.find(id);
    return it == m_members.end() ? nullptr : &it->second;
}

// Names are one character's in any case, as the world stores them.
Hub::Member* Hub::FindByNameLocked(const std::string& name) {
    for (auto& [id, m] : m_members)
        if (m.presence.name.size() == name.size() &&
            std::equal(name.begin(), name.end(), m.presence.name.begin(), [](char a, char b) {
                // The casts matter for bytes above 127: where char is signed they would reach
                // tolower as negative values, which it does not accept.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &m;
    return nullptr;
}

// A block by either side counts for both, so the order of the arguments does not matter.
bool Hub::Blocks(const Member& a, const Member& b) const {
    return a.blocked.count(b.presence.id) || b.blocked.count(a.presence.id);
}

bool Hub::JoinLocked(Member member) {
    const int32_t id = member.presence.id;
    // A duplicate id is refused before anything is sent, so the others do not see a second figure
    // appear.
    if (m_members.count(id)) return false;
    const std::vector<uint8_t> appear = AppearBody(member.presence);
    // The newcomer is not in the map yet, so this loop cannot show it to itself. Its own mailbox
    // is filled before it is moved into the map below.
    for (auto& [otherId, other] : m_members) {
        Put(other, 0x1209, appear);
        Put(member, 0x1209, AppearBody(other.presence));
        // Only those who list the newcomer as a friend are told. Its own friend list is still
        // empty here and comes later through SetRelations.
        if (other.friends.count(id)) Put(other, 0x1F0E, kit::PresenceNotice(uint32_t(id), member.presence.name, 1));
    }
    m_members.emplace(id, std::move(member));
    return true;
}

bool Hub::Join(const Presence& player, std::shared_ptr<Mailbox> mailbox) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member m;
    m.presence = player;
    m.mailbox = std::move(mailbox);
    return JoinLocked(std::move(m));
}

bool Hub::JoinResident(const Presence& resident, Ears* ears) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member m;
    m.presence = resident;
    // The hub keeps the bare pointer and does not own it: the Ears must live until Leave has
    // removed the resident.
    m.ears = ears;
    return JoinLocked(std::move(m));
}

void Hub::Leave(int32_t id) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_members.find(id);
    if (it == m_members.end()) return;
    // The party is left while the character can still be found. TellPartyWhereLocked follows each
    // id of a party's list without a null check, so the lists must name only characters in the
    // map.
    RemoveFromParty(id, false);
    for (auto r = m_matching.begin(); r != m_matching.end();) r = r->first == id ? m_matching.erase(r) : std::next(r);
    // Requests are pairs of sender and addressee; those the character sent and those it received
    // both go, so a later answer finds nothing.
    for (auto* asked : {&m_partyInvites, &m_friendRequests})
        for (auto r = asked->begin(); r != asked->end();)
            r = r->first == id || r->second == id ? asked->erase(r) : std::next(r);
    // Copies, since erasing the member destroys the originals and the notices below still need
    // them.
    const Presence gone = it->second.presence;
    const std::set<int32_t> partners = it->second.talkPartners;
    m_members.erase(it);
    // Counted before the notices go out, so a session woken by one of them already reads the new
    // number.
    ++m_leaves;
    for (auto& [otherId, other] : m_members) {
        Put(other, 0x1204, kit::EntityGoneBody(gone.type, uint32_t(gone.id)));
        if (other.friends.count(id)) Put(other, 0x1F0E, kit::PresenceNotice(uint32_t(id), gone.name, 0));
        // Talks are noted on both sides, so the leaver's own set names everyone whose entry has to
        // go.
        if (partners.count(otherId)) {
            other.talkPartners.erase(id);
            Put(other, 0x1F1A, kit::TalkCloseAnswer(0, uint32_t(id)));
        }
    }
}

void Hub::Walk(int32_t id, uint32_t state, float toX, float toY, float toZ) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* m = FindLocked(id);
    if (!m) return;
    Presence& p = m->presence;
    // Built before the position changes, because the message carries both ends: a walk from x 100
    // to 250 sends 100 and 250, then stores 250, where the next walk starts.
    const std::vector<uint8_t> move = kit::MoveBody(p.type, uint32_t(p.id), state, p.x, p.y, p.z, toX, toY, toZ);
    // The destination counts as the position at once, so Say measures its range from the walk's
    // end even while the clients still show the figure walking.
    p.x = toX, p.y = toY, p.z = toZ;
    for (auto& [otherId, other] : m_members)
        if (otherId != id) Put(other, 0x1205, move);
    TellPartyWhereLocked(*m);
}

// The party window follows its members.
void Hub::TellPartyWhereLocked(Member& m) {
    const Party* party = PartyLocked(m);
    if (!party) return;
    const Presence& p = m.presence;
    // The leader's id stands for the party on the wire, so the list must have at least one member
    // and keep the leader in front.
    const std::vector<uint8_t> at = kit::PartyMemberPosition(uint32_t(party->members.front()), uint32_t(p.id), p.x, p.y, p.z);
    for (int32_t member : party->members)
        if (member != p.id) Put(*FindLocked(member), 0x170A, at);
}

void Hub::Teleport(int32_t id, float x, float y, float z) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* m = FindLocked(id);
    if (!m) return;
    Presence& p = m->presence;
    p.x = x, p.y = y, p.z = z;
    // Unlike a walk, this carries only the new place; the old one is already overwritten.
    const std::vector<uint8_t> placed = kit::EntityTeleportBody(p.type, uint32_t(p.id), x, y, z);
    for (auto& [otherId, other] : m_members)
        if (otherId != id) Put(other, 0x1E0D, placed);
    TellPartyWhereLocked(*m);
}

void Hub::Gauges(int32_t id, int32_t life, int32_t maxLife, int32_t mana, int32_t maxMana) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* m = FindLocked(id);
    if (!m) return;
    Presence& p = m->presence;
    p.life = life, p.maxLife = maxLife, p.mana = mana, p.maxMana = maxMana;
    const std::vector<uint8_t> gauges =
        kit::LifeManaBody(m_sequence++, p.type, uint32_t(id), life, maxLife, mana, maxMana);
    for (auto& [otherId, other] : m_members)
        if (otherId != id) Put(other, 0x1806, gauges);
}

bool Hub::Say(int32_t id, uint16_t chatType, const std::string& text, const uint8_t kinds[3],
              const std::vector<uint8_t>& links, std::string& why) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* speaker = FindLocked(id);
    const uint16_t opcode = ChatOpcode(chatType);
    // The reason is written only on refusal; on success the caller's string stays as it was.
    if (!speaker || !opcode) {
        why = "no such chat channel here";
        return false;
    }
    const Presence& p = speaker->presence;
    // Party and guild 0 mean none. Without this check a speaker with neither would match the 0 of
    // all others without one, and the line would reach them. Type 19 has an opcode but is refused
    // in every case.
    if ((chatType == 1 && !speaker->party) || ((chatType == 2 || chatType == 17 || chatType == 18) && !speaker->guild) ||
        chatType == 19) {
        why = chatType == 1 ? "not in a party" : chatType == 19 ? "no game room" : "not in a guild";
        return false;
    }
    const bool withLinks = chatType <= 3;
    const std::vector<uint8_t> body = withLinks ? kit::ChatLineAnswer(uint32_t(p.id), p.name, 0, text, kinds, links)
                                                : kit::ShortChatLineAnswer(uint32_t(p.id), p.name, 0, text);
    for (auto& [otherId, other] : m_members) {
        // The speaker is not skipped: its own line comes back to it through its mailbox like
        // anyone else's.
        if (otherId != id && Blocks(*speaker, other)) continue;
        bool hears = true;
        switch (chatType) {
            // Height is left out, and the limit itself still hears: 1800 apart in x and 2400 in z
            // gives exactly 3000.
            case 0: hears = std::hypot(other.presence.x - p.x, other.presence.z - p.z) <= kSayRange; break;
            case 1: hears = other.party == speaker->party; break;
            case 2:
            case 17:
            case 18: hears = other.guild == speaker->guild; break;
            default: break;  // shout and trade: the whole map
        }
        if (hears) Put(other, opcode, body);
    }
    return true;
}

uint8_t Hub::Whisper(int32_t id, const std::string& toName, const std::string& text, const uint8_t kinds[3],
                     const std::vector<uint8_t>& links) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* from = FindLocked(id);
    Member* to = FindByNameLocked(toName);
    // A blocked whisper reads as an absent addressee: the sender learns nothing of the block.
    if (!from || !to || to == from || Blocks(*from, *to)) return kWhisperNotFound;
    // A resident gets the text here and the Put below does nothing for it; for a player it is the
    // other way round.
    if (to->ears) to->ears->Whispered(from->presence, text);
    Put(*to, 0x1F05, kit::WhisperAnswer(0, uint32_t(from->presence.id), from->presence.name,
                                        uint32_t(to->presence.id), to->presence.name, text, kinds, links));
    return 0;
}

uint8_t Hub::TalkOpen(int32_t id, const std::string& partnerName, int32_t& partnerId) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* from = FindLocked(id);
    Member* to = FindByNameLocked(partnerName);
    if (!from || !to || to == from || Blocks(*from, *to)) return kTalkNotHere;
    partnerId = to->presence.id;
    // The pair is noted on both sides at the invitation, not at the acceptance, so TalkLine lets
    // lines through before the partner has replied.
    from->talkPartners.insert(partnerId);
    to->talkPartners.insert(id);
    Put(*to, 0x1F17, kit::TalkInvitation(uint32_t(id), from->presence.name));
    return 0;
}

uint8_t Hub::TalkReply(int32_t id, int32_t inviterId, bool accept) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* me = FindLocked(id);
    Member* inviter = FindLocked(inviterId);
    if (!me || !inviter || !me->talkPartners.count(inviterId)) return kTalkNotHere;
    // Accepting changes nothing, as TalkOpen has already noted the pair; a refusal removes it from
    // both sides and reaches the inviter as a close.
    if (!accept) {
        me->talkPartners.erase(inviterId);
        inviter->talkPartners.erase(id);
        Put(*inviter, 0x1F1A, kit::TalkCloseAnswer(0, uint32_t(id)));
    }
    return 0;
}

uint8_t Hub::TalkLine(int32_t id, int32_t partnerId, const std::string& text) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* from = FindLocked(id);
    Member* to = FindLocked(partnerId);
    if (!from || !to || !from->talkPartners.count(partnerId)) return kTalkNotHere;
    if (to->ears) to->ears->Talked(from->presence, text);
    Put(*to, 0x1F19, kit::TalkLine(uint32_t(id), from->presence.name, uint32_t(partnerId), to->presence.name, text));
    return 0;
}

uint8_t Hub::TalkClose(int32_t id, int32_t partnerId) {
    std::lock_guard<std::mutex> hold(m_lock);
    Member* from = FindLocked(id);
    Member* to = FindLocked(partnerId);
    // If the partner has left, Leave has already dropped the pair, so a late close is answered
    // with kTalkNotHere.
    if (!from || !from->talkPartners.count(partnerId)) return kTalkNotHere;
    from->talkPartners.erase(partnerId);
    if (to) {
        to->talkPartners.erase(id);
        Put(*to, 0x1F1A, kit::TalkCloseAnswer(0, uint32_t(id)));
    }
    return 0;
}

bool Hub::Find(int32_t id, Presence& out) {
    std::lock_guard<std::mutex> hold(m_lock);
    const Member* m = FindLocked(id);
    // A copy, so the caller can use it after the lock is released, though the character may have
    // moved on by then. For an absent id out is left untouched.
    if (m) out = m->presence;
    return m != nullptr;
}

bool Hub::FindByName(const std::string& name, Presence& out) {
    std::lock_guard<std::mutex> hold(m_lock);
    const Member* m = FindByNameLocked(name);
    if (m) out = m->presence;
    return m != nullptr;
}

std::vector<Presence> Hub::Everyone() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Presence> out;
    for (const auto& [id, m] : m_members) out.push_back(m.presence);
    return out;
}

size_t Hub::Players() {
    std::lock_guard<std::mutex> hold(m_lock);
    size_t n = 0;
    // Having a mailbox is what marks a player; residents are not counted.
    for (const auto& [id, m] : m_members) n += m.mailbox ? 1 : 0;
    return n;
}

void Hub::SendTo(int32_t id, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::lock_guard<std::mutex> hold(m_lock);
    // No block is looked at here, unlike in Say and Whisper.
    if (Member* m = FindLocked(id)) Put(*m, opcode, body);
}

void Hub::SetGuild(int32_t id, uint32_t guild) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (Member* m = FindLocked(id)) m->guild = guild;
}

void Hub::SetRelations(int32_t id, const std::set<int32_t>& friends, const std::set<int32_t>& blocked) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Both sets are replaced whole, not added to. Nobody is notified: friends matter at the next
    // arrival or departure, blocks from the next line, whisper or talk opened.
    if (Member* m = FindLocked(id)) m->friends = friends, m->blocked = blocked;
}

void Hub::SetFindable(int32_t id, bool findable) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (Member* m = FindLocked(id)) m->findable = findable;
}

std::vector<Presence> Hub::Search(const std::string& text, size_t max) {
    auto lower = [](std::string t) {
        for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string wanted = lower(text);
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Presence> out;
    // The map runs by id, so when more than max match, the lowest ids are returned. "RA" finds
    // "Bram", as both are lowered first; an empty text matches every findable name.
    for (const auto& [id, m] : m_members)
        if (m.findable && out.size() < max && lower(m.presence.name).find(wanted) != std::string::npos)
            out.push_back(m.presence);
    return out;
}

void Hub::NoteFriendRequest(int32_t from, int32_t to) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The pair has a direction, and asking again before an answer adds nothing, as the set holds
    // it once.
    m_friendRequests.insert({from, to});
}

bool Hub::TakeFriendRequest(int32_t from, int32_t to) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Checking and removing are one step under the lock, so of two answers to the same request
    // only one gets true. A request from 5 to 9 is not found as one from 9 to 5.
    return m_friendRequests.erase({from, to}) == 1;
}

}  // namespace demo
