#pragma once
// One client's visit to the demo world: the gate (character list, creation, deletion), the map
// login of the chosen character, then the game: each request goes to its handler (Handlers.cpp),
// and the world's own turn (wolves, loot, respawns) runs between requests.
#include "Accounts.h"
#include "AreaWar.h"
#include "Arena.h"
#include "Baccarat.h"
#include "Cards.h"
#include "Fishing.h"
#include "Dungeon.h"
#include "Hub.h"
#include "Travel.h"
#include "World.h"
#include "WorldStore.h"

#include "support/EntityMessageBodies.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace demo {

namespace rules {
struct WeaponRule;
}

using Clock = std::chrono::steady_clock;

// The start point, on the level meadow of map piece 1-1 (data/world/1-1.txt), where local mode starts
// too; the town is around it.
constexpr float kStartX = 296056.0f, kStartY = 3906.3f, kStartZ = 285486.0f;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A wolf of the meadow: its home, where it is, its life, whom it hunts.
struct Monster {
    uint32_t type = 0, id = 0;
    float homeX = 0, homeY = 0, homeZ = 0;
    float x = 0, y = 0, z = 0;
    int32_t life = 0;
    bool chasing = false;
    bool outward = true;  // the next idle walk's direction
    Clock::time_point nextAct{}, respawnAt{};
};

// Loot lying on the ground.
struct GroundLoot {
    uint32_t key = 0;  // entity id of kind 11
    uint32_t itemType = 0;  // 0: money
    int64_t money = 0;
    // An item a player dropped lies as it was (its id, stack and options); a monster's loot is new.
    bool dropped = false;
    Item item;
    float x = 0, y = 0, z = 0;
    Clock::time_point goneAt{};
};

struct NpcPlace {
    uint32_t type, id;
    float dx, dz;  // from the start point
};

class Session {
public:
    // developerAccount: the account a gate login without a web login plays (none when empty).
    Session(kit::GameServerDouble& server, WorldStore& store, Hub& hub, Accounts& accounts,
            const std::string& developerAccount, const volatile int& stop);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Serves one client from its gate hello until it leaves; false when it stopped early. busy is
    // set while a client is connected.
    bool Run(std::atomic<bool>& busy);

    // What the handlers use.
    kit::GameServerDouble& server;
    WorldStore& store;
    Hub& hub;  // the world the sessions share
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::string account;
    Character me;
    std::vector<Monster> monsters;
    std::vector<GroundLoot> loot;
    // The player's attack: its target and the next blow.
    uint32_t attackTarget = 0;
    Clock::time_point nextBlow{};
    int kills = 0;
    int32_t mana = 0;
    std::map<uint16_t, Clock::time_point> skillReadyAt;  // cooldowns by skill kind
    std::set<uint16_t> restingSkills;  // used, their rest's end not yet told (the cast's end notice)
    int32_t guard = 0;                                   // damage taken less, while it lasts
    Clock::time_point guardUntil{};
    // The number of the player's life updates, one more for each notice and each result of a blow on
    // the player that changes its life (its 16 bits there: a session would need days to outgrow
    // them). A notice of mana alone carries the last number (ManaSequence): the client shows a blow's
    // result when the blow lands on the screen, and would drop it as older than a mana notice that
    // came meanwhile.
    uint32_t sequence = 1;
    uint32_t nextLootKey = 1;
    bool findable = true;  // the messenger's search finds the player
    TravelState travel;    // a scroll's teleport waiting for the client's report
    FishingState fishing;  // the fishing zone and the line out
    CardState cards;       // the card hall, its table and round
    BaccaratState baccarat;  // the baccarat hall, its table and round
    bool attendancePolled = false;  // the client's start-up poll of the attendance card came
    DungeonState dungeon;  // the player's way into and through the dungeon
    ArenaState arena;      // the player in the honor battlefield
    uint8_t areaWarState = 0;  // the area-occupation war's state the player last heard (0: none yet)
    AreaWarPlace areaWar;      // the player entering, in or leaving the war area
    // The social news count (SocialStore.h) the social and guild war turns last read at.
    uint64_t socialNewsSeen = ~uint64_t(0), warNewsSeen = ~uint64_t(0);

    void Send(uint16_t opcode, const std::vector<uint8_t>& body) { server.SendFrame(opcode, body); }
    // Saves the character; a failed write is logged (the world on disk stays as it was).
    void Save();
    bool Dead() const { return me.life <= 0; }
    // A blow's result on the player carries its mana and the next number of its life updates.
    kit::HitGauges NextPlayerGauges() { return kit::HitGauges{mana, uint16_t(sequence++)}; }
    uint32_t ManaSequence() const { return sequence - 1; }
    int32_t MaxLife() const;
    // The 176-byte status record the game entry and the equip answers carry.
    std::vector<uint8_t> StatusRecord() const;
    int32_t MaxMana() const;
    // The weapon worn in the weapon slot (null without one) and what it adds to a blow.
    const rules::WeaponRule* Weapon() const;
    int32_t WeaponDamage() const;
    Monster* FindMonster(uint32_t id);
    // Adds experience, with the level-ups and their notices.
    void GainExperience(uint64_t amount);
    void ChangeMoney(int64_t change, uint8_t reason);
    // Puts an item of the type in the first free bag slot (with its pick-up notice); false when full.
    bool GiveItem(uint32_t type, uint8_t count);
    // A blow of the player (a plain one with skill 0) on the monster, with its death.
    void Strike(Monster& m, int32_t damage, uint16_t skill);
    // Loot of the item type (0: money) comes to lie at the place, for a minute.
    GroundLoot& PlaceLoot(uint32_t itemType, int64_t money, float x, float y, float z);
    // A monster's life reached 0: it dies, drops loot, the player learns from it.
    void MonsterDied(Monster& m);
    // Quest progress from a kill or a talk; the count notices go out.
    void QuestKill(uint32_t monsterType);
    void PlayerDied();
    // The player stands within range of the NPC of the type.
    bool NearNpc(uint32_t npcType, float range) const;
    // Full life at the place (a revive, or the town scroll's way home).
    void ReviveAt(float x, float y, float z);
    float startX = 0, startY = 0, startZ = 0;
    // A turn that waits for a time says when: the session sleeps until the earliest of them (or a
    // frame, or mail). Asked again on every turn, so a turn that has nothing to wait for says nothing.
    void DueAt(Clock::time_point at) { m_due = std::min(m_due, at); }

private:
    bool Gate();
    void AnswerCharacterList();
    void CreateCharacter(const std::vector<uint8_t>& body);
    void DeleteCharacter(const std::vector<uint8_t>& body);
    bool MapLogin();
    // Plays until the client leaves (false) or goes back to the character list (true: the list is
    // answered and the character has left the world).
    bool Game();
    // The dungeon's, battlefield's and war area's ends for a character leaving the world, and its save.
    void LeaveWorld();
    void BackToCharacters();
    // A mailbox that wakes this session when mail comes and cuts its link once the mail the client
    // has not read passes the bound.
    std::shared_ptr<Mailbox> NewMailbox();
    void EnterWorld();
    // The player as others see it.
    Presence Seen() const;
    void WorldTurn();
    void MonsterTurn(Monster& m, Clock::time_point now);
    // When the world's turn has something to do next (a blow, a wolf, mana, loot).
    Clock::time_point NextDue() const;

    Accounts& m_accounts;
    const std::string m_developerAccount;
    const volatile int& m_stop;
    std::vector<Character> m_characters;
    kit::GameServerDouble::Frame m_firstStep;  // the map login's first step, read at the gate
    int32_t m_claimed = 0;  // the character this session plays
    bool m_inHub = false;
    bool m_gateLoggedIn = false;  // the gate login answered on this link
    int32_t m_sharedLife = -1, m_sharedMana = -1;  // the gauges the others were last shown
    Clock::time_point m_nextRegen{};
    Clock::time_point m_nextPlaceSave{};
    float m_savedX = 0, m_savedY = 0, m_savedZ = 0;  // the place last written by the walk
    Clock::time_point m_due = Clock::time_point::max();  // the turns' earliest due time
};

// Gives a new character its start (level, money, place, items) and stores it; false on a store error.
bool MakeCharacter(WorldStore& store, Character& character);
// The account's two sample characters, made the first time the account comes to this world.
void MakeSampleCharacters(WorldStore& store, const std::string& account);

// The game's request handlers: what the request was, for the log ("not answered" when none).
const char* HandleGameRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
