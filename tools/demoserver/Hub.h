#pragma once
// The one world every client shares: who is in it (the players of the sessions and the residents the
// server drives), where they stand, and what they say to each other. Sessions run on threads of their
// own; every call here is one step under the hub's lock. A player's messages are put in its mailbox,
// which its session empties and sends on its own thread; a resident hears through its Ears, called
// under the lock (they only take note: the residents act on their own turn).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace demo {

// Frames for one client, filled by other threads.
class Mailbox {
public:
    struct Frame {
        uint16_t opcode;
        std::vector<uint8_t> body;
    };
    void Put(uint16_t opcode, std::vector<uint8_t> body);
    std::vector<Frame> Take();

private:
    std::mutex m_lock;
    std::vector<Frame> m_frames;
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

    // A player enters: it is shown the others and shown to them. False when its id is already in.
    bool Join(const Presence& player, std::shared_ptr<Mailbox> mailbox);
    bool JoinResident(const Presence& resident, Ears* ears);
    void Leave(int32_t id);
    // A walk from where it stands to a place (the move's state word as the client sent it).
    void Walk(int32_t id, uint32_t state, float toX, float toY, float toZ);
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

    // Party and guild ids (0: none) decide who hears those channels.
    void SetParty(int32_t id, uint32_t party);
    uint32_t PartyOf(int32_t id);
    void SetGuild(int32_t id, uint32_t guild);
    // Those the character blocks hear nothing from it, and it hears nothing of them.
    void SetBlocked(int32_t id, const std::set<int32_t>& blocked);

private:
    struct Member {
        Presence presence;
        std::shared_ptr<Mailbox> mailbox;  // players
        Ears* ears = nullptr;              // residents
        uint32_t party = 0, guild = 0;
        std::set<int32_t> blocked;
        std::set<int32_t> talkPartners;  // open one-to-one talks
    };
    bool JoinLocked(Member member);
    Member* FindLocked(int32_t id);
    Member* FindByNameLocked(const std::string& name);
    void Put(Member& to, uint16_t opcode, const std::vector<uint8_t>& body);
    bool Blocks(const Member& a, const Member& b) const;

    std::mutex m_lock;
    std::map<int32_t, Member> m_members;
};

}  // namespace demo
