#pragma once
// The one world every client shares: who is in it (the players of the sessions and the residents the
// server drives), where they stand, and what they say to each other. Sessions run on threads of their
// own; every call here is one step under the hub's lock. A player's messages are put in its mailbox,
// which its session empties and sends on its own thread; a resident hears through its Ears, called
// under the lock (they only take note: the residents act on their own turn).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace demo {

// Frames for one client, filled by other threads: its send queue beside what its socket holds.
class Mailbox {
public:
    struct Frame {
        uint16_t opcode;
        std::vector<uint8_t> body;
    };
    // The bytes that may wait for a client. A client that does not read while others walk and talk
    // would be owed ever more; past this its link is cut, as a server cuts a client whose send
    // queue overflows.
    static constexpr size_t kLimitBytes = size_t(1) << 20;
    // Past the limit nothing more is kept, and the overflow is called once (outside the lock).
    void Put(uint16_t opcode, std::vector<uint8_t> body);
    std::vector<Frame> Take();
    // Called after each Put (outside the lock): wakes the session that empties the mailbox.
    void OnPut(std::function<void()> wake);
    // Called once the queue passes its limit: cuts the client's link.
    void OnOverflow(std::function<void()> cut);
    bool Overflowed() const { return m_overflowed.load(); }
    // Wakes that session with nothing put: what it waits for changed elsewhere (a deal, a grant).
    void Wake();

private:
    std::mutex m_lock;
    std::vector<Frame> m_frames;
    size_t m_bytes = 0;
    std::atomic<bool> m_overflowed{false};
    std::function<void()> m_wake, m_cut;
};

// A character as the others see it.
struct Presence {
    int32_t id = 0;
    std::string name;
    uint32_t type = 0;
    uint16_t level = 1;
    float x = 0, y = 0, z = 0;
    int32_t life = 0, maxLife = 0, mana = 0, maxMana = 0;
};

// What a resident hears; called under the hub's lock.
class Ears {
public:
    virtual ~Ears() = default;
    virtual void Whispered(const Presence& from, const std::string& text) = 0;
    // A talk window was opened with it (0x1F16) or a line said there.
    virtual void Talked(const Presence& from, const std::string& text) = 0;
};

class Hub {
public:
    // Who hears what: a normal line within this distance, shouts and trade lines on the whole map.
    static constexpr float kSayRange = 3000.0f;
    // The chat requests' text limit.
    static constexpr size_t kTextMax = 160;
    // The whisper answer's result for an addressee who is not in the world ("not found").
    static constexpr uint8_t kWhisperNotFound = 4;
    // The talk answers' refusal for a partner who is not in the world ("The partner cannot talk now.").
    static constexpr uint8_t kTalkNotHere = 6;

    // A player enters: it is shown the others and shown to them. False when its id is already in.
    bool Join(const Presence& player, std::shared_ptr<Mailbox> mailbox);
    bool JoinResident(const Presence& resident, Ears* ears);
    void Leave(int32_t id);
    // A walk from where it stands to a place (the move's state word as the client sent it).
    void Walk(int32_t id, uint32_t state, float toX, float toY, float toZ);
    // Put at a place by the world (a teleport, a scroll home, a revival): the others see it there at
    // once (the teleport notice), not walking there from where it stood.
    void Teleport(int32_t id, float x, float y, float z);
    // Its life and mana changed: the others' views of it (its gauge in their party windows) follow.
    void Gauges(int32_t id, int32_t life, int32_t maxLife, int32_t mana, int32_t maxMana);

    // A chat line of a kind with links (0 normal, 1 party, 2 guild, 3 shout) or without (4 trade, 17
    // guild alliance, 18 guild leaders, 19 and 23 game rooms); false when nobody could hear it (the
    // reason, for the speaker, in why).
    bool Say(int32_t id, uint16_t chatType, const std::string& text, const uint8_t kinds[3],
             const std::vector<uint8_t>& links, std::string& why);
    // A whisper to a character by name; the whisper answer's result (0 delivered).
    uint8_t Whisper(int32_t id, const std::string& toName, const std::string& text, const uint8_t kinds[3],
                    const std::vector<uint8_t>& links);

    // One-to-one talk: open (the partner is invited, or a resident answers at once), a line, close.
    // The open answer's result (0: invited; the partner's id in partnerId).
    uint8_t TalkOpen(int32_t id, const std::string& partnerName, int32_t& partnerId);
    uint8_t TalkReply(int32_t id, int32_t inviterId, bool accept);
    uint8_t TalkLine(int32_t id, int32_t partnerId, const std::string& text);
    uint8_t TalkClose(int32_t id, int32_t partnerId);

    // For residents and the social rules: a copy of one character, found by id or name.
    bool Find(int32_t id, Presence& out);
    bool FindByName(const std::string& name, Presence& out);
    std::vector<Presence> Everyone();
    size_t Players();

    // Another character's message sent to a player (nothing for residents or the absent).
    void SendTo(int32_t id, uint16_t opcode, const std::vector<uint8_t>& body);
    // Wakes a player's session (or every player's) for a change its turn reads from shared state.
    void Wake(int32_t id);
    void WakeAll();
    // How many have left so far: a turn that cleans up after those who left runs when it grew (every
    // session is woken by a leave: the others are told of it).
    uint64_t Leaves() const { return m_leaves; }

    // The guild id (0: none) decides who hears the guild channels.
    void SetGuild(int32_t id, uint32_t guild);
    // Those the character blocks hear nothing from it, and it hears nothing of them. Its friends are
    // told when it comes and goes (0x1F0E).
    void SetRelations(int32_t id, const std::set<int32_t>& friends, const std::set<int32_t>& blocked);
    // Whether a search finds the character (the messenger's search option).
    void SetFindable(int32_t id, bool findable);
    // Characters whose name holds the text (any case), findable ones only; at most max.
    std::vector<Presence> Search(const std::string& text, size_t max);
    // A friend request from one player to another, kept until it is answered (Take: false when
    // there was none).
    void NoteFriendRequest(int32_t from, int32_t to);
    bool TakeFriendRequest(int32_t from, int32_t to);

    // The party (Party.cpp). Its word on the wire is its leader's id; the leader comes first.
    struct PartyView {
        uint32_t word = 0;  // 0: not in a party
        std::vector<Presence> members;
        uint8_t mode = 0;
    };
    static constexpr size_t kPartyMax = 6;
    // The party result codes of this server.
    // The party result codes (the client's texts): the party is full, only the leader may, that player
    // cannot join a party now.
    static constexpr uint8_t kPartyFull = 4, kPartyNotLeader = 9, kPartyCannot = 23;
    PartyView PartyOf(int32_t id);
    // An invitation to a character; a resident answers at once (joins is its rule). 0 or a code.
    uint8_t PartyInvite(int32_t from, int32_t to, bool byName, bool residentJoins);
    // The invited one's answer to the inviter; 0 or a code.
    uint8_t PartyReply(int32_t id, int32_t inviter, bool accept, bool byName);
    // A member leaves, or the leader puts one out; 0 or a code.
    uint8_t PartyLeave(int32_t id, uint32_t word, int32_t member, bool putOut);
    uint8_t PartyLeader(int32_t id, uint32_t word, int32_t member);
    uint8_t PartyMode(int32_t id, uint8_t mode);
    // Party matching: a registration with its text (replacing an earlier one), its withdrawal, and
    // the registered characters in the order they came.
    void RegisterMatching(int32_t id, const std::string& text);
    bool WithdrawMatching(int32_t id);
    std::vector<std::pair<Presence, std::string>> Matching();

    // The party members within range of the character, itself among them (shared kills).
    std::vector<int32_t> PartyNear(int32_t id, float range);
    // Experience a player earned in another's fight, handed to its session at its next turn.
    void GrantExperience(int32_t id, uint64_t amount);
    uint64_t TakeExperience(int32_t id);
    // Money of a party's loot for a member, handed over likewise.
    void GrantMoney(int32_t id, int64_t amount);
    int64_t TakeMoney(int32_t id);
    // Who takes the party's next money loot picked up by the character, by the party's loot mode: the
    // one who picked it up (free for all), each player member in turn, or the leader.
    int32_t LootTaker(int32_t id);

private:
    struct Member {
        Presence presence;
        std::shared_ptr<Mailbox> mailbox;  // players
        Ears* ears = nullptr;              // residents
        uint32_t party = 0, guild = 0;
        std::set<int32_t> friends, blocked;
        bool findable = true;
        uint64_t granted = 0;
        int64_t grantedMoney = 0;
        std::set<int32_t> talkPartners;  // open one-to-one talks
    };
    bool JoinLocked(Member member);
    Member* FindLocked(int32_t id);
    Member* FindByNameLocked(const std::string& name);
    void Put(Member& to, uint16_t opcode, const std::vector<uint8_t>& body);
    bool Blocks(const Member& a, const Member& b) const;
    struct Party {
        std::vector<int32_t> members;  // the leader first
        uint8_t mode = 0;
        size_t turn = 0;  // the next taker in turn
    };
    void SendPartyList(uint32_t party, uint16_t opcode);
    void RemoveFromParty(int32_t id, bool putOut);
    void JoinParty(Member& inviter, Member& invited);
    Party* PartyLocked(const Member& m);
    // Its party's windows are told where it stands now.
    void TellPartyWhereLocked(Member& m);
    std::map<uint32_t, Party> m_parties;
    uint32_t m_nextParty = 1;
    std::set<std::pair<int32_t, int32_t>> m_partyInvites, m_friendRequests;
    std::vector<std::pair<int32_t, std::string>> m_matching;

    std::mutex m_lock;
    std::map<int32_t, Member> m_members;
    std::atomic<uint64_t> m_leaves{0};
    uint32_t m_sequence = 1;  // of the life notices the hub sends
};

}  // namespace demo
