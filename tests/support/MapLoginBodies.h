#pragma once
// The game server's side of the map login: the answer body of every step, written from the
// message tables at their full sizes, and a script that answers each step request in turn.
//
//   kit::MapLoginScene scene;                  // what the answers describe
//   kit::MapLoginScript script(server, scene);
//   script.Run([&] { core->FlushSend(); core->ProcessNetwork(kFrameGate); });
#include "support/GameServerDouble.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The server's clock the map login's timer step (0xD111) gives, in seconds.
inline constexpr int32_t kMapLoginClockSeconds = 600;

struct MapLoginScene {
    int32_t characterId = 77;
    std::string name = "Tester";
    // The sample human male, whose template and figure the sample data holds.
    uint32_t typeWord = 0x30180;
    // On the generated tile's ground (data/world/0-0.txt: near its corner the heights are about
    // 20048 of 65535 over 0..12800), far enough inside for the camera behind the character to stand
    // over the tile too: a character under the ground is hidden from the camera and every click.
    float x = 2000.0f, y = 3916.0f, z = 2000.0f;
    uint8_t aliveSeed = 9;
    uint16_t level = 10;  // as the character list shows it
    // The authority the character answer gives the player (0 an ordinary player, 250 a developer).
    uint8_t authorityLevel = 0;
    uint8_t auraGrade = 2;
    int32_t mapNumber = 1;
    int32_t beginnerHelp = 0;  // 1 opens the getting-started help (window 311)
    std::vector<uint16_t> skills = {101, 102};
    // The points byte of a listed skill's record (a guild skill's use state: 1 held, 2 usable).
    std::map<uint16_t, uint8_t> skillPoints;
    std::vector<std::pair<int32_t, uint8_t>> completedQuests = {{5, 1}, {6, 2}};
    // Quests under way at login (0xD106, and 0xD108 in its longer form): their ids, nothing done.
    std::vector<int32_t> acceptedQuests;
    std::string guildName;
    uint32_t guildId = 0;
    uint32_t allyGuildId = 0;
    // The login's guild block: the player's grade in its guild.
    uint8_t guildGrade = 1;
    // The login relations (0xD10B): the guilds at war with the player's guild and with its ally,
    // each with the guild allied to it.
    std::vector<std::pair<int32_t, int32_t>> guildWars, allyGuildWars;
    // The friend and block lists of the login (0xD10C, 0xD10D): kit::FriendEntry and kit::BlockEntry.
    std::vector<std::vector<uint8_t>> friends, blocks;
    uint8_t result = 0;         // of every step that has one
    uint16_t failOpcode = 0;    // the one step answered with failResult
    uint8_t failResult = 0;
    uint64_t experience = 12345;
    // The 176-byte status record of the game-entry answer; empty: CharacterStatusBytes(10).
    std::vector<uint8_t> status;
    // 61-byte item records (kit::QrItemBytes) the first item page carries (at most sixty).
    std::vector<std::string> items;
    // Hand-written answers of the achievement steps (0xD113, 0xD114); empty: no achievements.
    std::vector<uint8_t> achieveList, achieveProgress;
};

// The gate's character-list answer (1356 bytes) holding up to four characters: each scene's id,
// name, type word, level (each scene's own with level 0) and position, no equipment.
std::vector<uint8_t> CharacterListAnswer(const std::vector<MapLoginScene>& scenes, uint16_t level = 10);
inline std::vector<uint8_t> CharacterListAnswer(const MapLoginScene& scene, uint16_t level = 10) {
    return CharacterListAnswer(std::vector<MapLoginScene>{scene}, level);
}

// The answer body of a step (0xD101-0xD114) at its full size: 193, 3666, 2808, 3608, 3505,
// 40605, 3505, 2859, 49, 19101, 322, 3202, 3302, 197, 1, 0, 5, 1, 14705, 1909 bytes.
std::vector<uint8_t> MapLoginAnswer(uint16_t opcode, const MapLoginScene& scene, int32_t itemPage = 0);
// The 176-byte character status record of the game-entry answer: word i holds base + i.
std::vector<uint8_t> CharacterStatusBytes(uint32_t base);
// A status record of a playable character: the six base values (words 0-5), the maximum life
// (word 13) and mana (word 15), the attack speed (low half of word 18), the weight that can be
// carried (word 19); other words zero.
std::vector<uint8_t> CharacterStatusBytes(const int32_t (&base)[6], int32_t maxLife, int32_t maxMana, int16_t attackSpeed,
                                          int32_t weightLimit);
// The same with the twelve values at bytes 24 to 68 (attacks, defences, life and mana with their
// recoveries: maximum life at 52 and mana at 60) and the weapon timing at 74.
std::vector<uint8_t> CharacterStatusBytes(const int32_t (&base)[6], const std::array<int32_t, 12>& values,
                                          int16_t attackSpeed, int16_t weaponTiming, int32_t weightLimit);
// The twelve values of a character's status block at bytes 24 to 68 as the game's stat sheet (the
// character page's bases) derives them from the type word, the level and the six base stats in the
// record's order (taken as the character page takes them): attacks, defences, then maximum life
// (index 7) and mana (index 9) with their recoveries.
std::array<int32_t, 12> DerivedStatusValues(uint32_t typeWord, int level, const int16_t (&base)[6]);
// The demo's characters' base stats in the record's order (they spend no stat points): the two the
// sheet's life and mana grow with are 5 (life about 100 and mana about 50 at the first level, as the
// wolves' bites and the skills' costs are weighed).
inline constexpr int16_t kDemoBaseStats[6] = {10, 10, 10, 5, 5, 10};
// 0x1801 (192 bytes): the status block, the unspent stat points, two unread bytes, the six base stats
// (16-bit, in the record's order).
std::vector<uint8_t> CharacterStatusNotice(const std::vector<uint8_t>& status, int16_t statPoints, const int16_t (&base)[6]);
// 0xA001 answer (8 bytes): i32 result, i32 the new character's id.
std::vector<uint8_t> CreateCharacterAnswer(int32_t result, int32_t characterId);
// 0xE004 answer (8 bytes): i32 result, i32 the character played last (the one to preselect).
std::vector<uint8_t> LastCharacterAnswer(int32_t result, int32_t characterId);
// 0x1A23 answer (36 bytes): the server's local time as nine i32 (second, minute, hour, day of the
// month, month 0-11, years since 1900, weekday, day of the year, daylight flag).
std::vector<uint8_t> ServerTimeAnswer(const std::tm& time);
// 0xA002 answer (4 bytes): i32 result.
std::vector<uint8_t> DeleteCharacterAnswer(int32_t result);

class MapLoginScript {
public:
    MapLoginScript(GameServerDouble& server, const MapLoginScene& scene) : m_server(server), m_scene(scene) {}

    // Answers each step request the client sends, in order (the achievement list, longer than the
    // client's 8192-byte frame limit at full size, ends after its counted entries), until the game-entry request has been
    // answered or no request comes within the time-out; pump runs the client's network turn.
    // Returns the opcodes it answered.
    std::vector<uint16_t> Run(const std::function<void()>& pump, int timeoutMs = 3000);
    // Answers one frame the client sent when it is a step request (others are left alone); true
    // once it answered the game-entry request. For a server that takes the frames itself.
    bool Answer(const GameServerDouble::Frame& frame);
    const std::vector<uint16_t>& Answered() const { return m_answered; }
    // The item pages the item requests asked for.
    const std::vector<int>& ItemPages() const { return m_pages; }
    // Runs with each step request before its answer goes out (the client waits on it meanwhile).
    std::function<void(uint16_t opcode)> beforeAnswer;
    // Asked while waiting for the next request: true ends the script at once.
    std::function<bool()> stop;

private:
    GameServerDouble& m_server;
    MapLoginScene m_scene;
    std::vector<int> m_pages;
    std::vector<uint16_t> m_answered;
};

}  // namespace kit
