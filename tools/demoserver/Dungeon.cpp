// The dungeon: each request checks its body's length, the dungeon's key and the step the player is at
// (DungeonState) before anything changes; a refused one gets its answer's error (or, where the answer
// has none, the answer that changes nothing on the client) and changes nothing.
#include "Dungeon.h"

#include "DemoRules.h"
#include "DungeonRules.h"
#include "Honor.h"
#include "Session.h"
#include "StoreStatement.h"

#include "support/EntityMessageBodies.h"
#include "support/IndunBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"

#include <array>
#include <iterator>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>

namespace demo {
namespace {

using Step = DungeonState::Step;

uint32_t Now() { return uint32_t(std::time(nullptr)); }

bool InHall(float x, float y, float z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::fabs(x - rules::kHallX) <= rules::kHallHalf &&
           std::fabs(z - rules::kHallZ) <= rules::kHallHalf;
}

bool IsGuard(uint32_t type, uint32_t id) {
    return type == rules::kGuardType && id >= rules::kFirstGuardId && id < rules::kFirstGuardId + rules::kGuards;
}

bool NearKeeper(const Session& s) {
    return std::hypot(s.me.x - (s.startX + rules::kDungeonKeeperDx), s.me.z - (s.startZ + rules::kDungeonKeeperDz)) <=
           rules::kDungeonReach;
}

std::vector<uint8_t> StageInfo(const DungeonState& d) {
    if (d.step == Step::kInside)
        return kit::IndunStageInfoBody(d.cleared ? 0 : rules::kMissionKill, rules::kPartyElement, rules::kStageElement,
                                       rules::kMissionStage, rules::kGuards, d.killed);
    return kit::IndunStageInfoBody(0, rules::kPartyElement, rules::kStageElement, rules::kLobbyStage, 0, 0);
}

// 0x2501 (2 bytes): the keeper's entrance row. The player alone makes the party: the party window
// opens, and the dungeon's information follows (entry mode 3: the enter window asks first).
const char* EnterParty(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    uint8_t code = 0;
    if (!in.Has(0, 2) || s.Dead() || !NearKeeper(s)) code = rules::kDungeonRefused;
    else if (d.step != Step::kOutside) code = rules::kDungeonBusy;
    s.Send(0x2501, kit::IndunEnterPartyAnswer(code, rules::kDungeonType));
    if (code) return code == rules::kDungeonBusy ? "dungeon entrance refused: already in one" : "dungeon entrance refused";
    static uint32_t runs = 0;
    d = DungeonState{};
    d.step = Step::kAsked;
    d.key = 0xD0000000u | (uint32_t(s.me.id) & 0xFFFFF) << 8 | (++runs & 0xFF);
    s.Send(0x2503, kit::IndunInfoBody(0, rules::kEntryMode, rules::kDungeonType, rules::kDungeonKind, d.key));
    Log("%s asks to enter the dungeon %#x", s.me.name.c_str(), d.key);
    return "dungeon entrance";
}

// 0x250B (4 bytes): the stage's information, before entering (the lobby) or inside (the mission).
const char* StageInfoRequest(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    const bool ok = in.Has(0, 4) && d.step != Step::kOutside && in.U32(0) == d.key;
    s.Send(0x250B, ok ? StageInfo(d) : kit::IndunStageInfoBody(0, 0, 0, 0, 0, 0));
    return ok ? "dungeon stage information" : "dungeon stage information refused: no such dungeon";
}

// 0x2505 (5 bytes): the enter window's Enter: the dungeon's map.
const char* EnterDungeon(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    const bool ok = in.Has(0, 5) && d.step == Step::kAsked && in.U32(0) == d.key && in.U8(4) == rules::kEntryMode && !s.Dead();
    s.Send(0x2505, kit::IndunEnterAnswer(ok ? 0 : rules::kDungeonWrongStep, ok ? rules::kDungeonMap : 0));
    if (!ok) return "dungeon enter refused";
    d.step = Step::kEntering;
    return "dungeon enter";
}

// 0x2506 (9 bytes): the stage's map: the player stands in the hall from now on.
const char* Stage(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    const bool ok = in.Has(0, 9) && d.step == Step::kEntering && in.U8(0) == rules::kEntryMode && in.U32(1) == d.key &&
                    in.U32(5) == rules::kDungeonMap;
    if (!ok) {
        s.Send(0x2506, kit::IndunStageAnswer(rules::kDungeonWrongStep, 0, 0, 0, 0));
        return "dungeon stage refused";
    }
    d.backX = s.me.x, d.backY = s.me.y, d.backZ = s.me.z;
    s.attackTarget = 0;
    s.me.x = rules::kHallX, s.me.y = rules::kHallY, s.me.z = rules::kHallZ;
    d.step = Step::kLoading;
    s.Send(0x2506, kit::IndunStageAnswer(0, rules::kDungeonKind, rules::kHallX, rules::kHallY, rules::kHallZ));
    return "dungeon stage";
}

// 0x2513 (8 bytes): the client loaded the hall: the mission starts, its guards and the steward appear.
const char* MapLoaded(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    s.Send(0x2513, kit::IndunAck());
    if (!in.Has(0, 8) || d.step != Step::kLoading || in.U32(0) != d.key || in.U32(4) != rules::kDungeonMap)
        return "dungeon map loaded refused";
    d.step = Step::kInside;
    d.startedAt = Clock::now();
    s.Send(0x250B, StageInfo(d));
    s.Send(0x250D, kit::IndunStageEventBody(0, Now(), rules::kStageSeconds));
    s.Send(0x250D, kit::IndunStageEventBody(1, Now(), rules::kStageSeconds));
    s.Send(0x1202, kit::EntityAppearBody(rules::kDungeonStewardType, rules::kDungeonStewardId, rules::kHallX + rules::kStewardDx,
                                         rules::kHallY, rules::kHallZ + rules::kStewardDz, 100, 1));
    for (int i = 0; i < rules::kGuards; ++i) {
        Monster m;
        m.type = rules::kGuardType;
        m.id = rules::kFirstGuardId + uint32_t(i);
        m.homeX = m.x = rules::kHallX + rules::kGuardPlaces[i][0];
        m.homeY = m.y = rules::kHallY;
        m.homeZ = m.z = rules::kHallZ + rules::kGuardPlaces[i][1];
        m.life = rules::kGuardLife;
        m.nextAct = Clock::time_point::max();  // at its post: it neither wanders nor hunts
        s.monsters.push_back(m);
        s.Send(0x1202, kit::EntityAppearBody(m.type, m.id, m.x, m.y, m.z, m.life, rules::kWolfLevel));
    }
    Log("%s is in the dungeon %#x: %d guards", s.me.name.c_str(), d.key, rules::kGuards);
    return "dungeon map loaded";
}

// A move of the player's own inside the hall stays in the hall.
const char* HallMove(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 28) || s.Dead()) return "refused: short or dead";
    const float x = in.F32(16), y = in.F32(20), z = in.F32(24);
    if (!InHall(x, y, z)) {
        Log("%s: a move to %.0f, %.0f refused: out of the dungeon's hall", s.me.name.c_str(), double(x), double(z));
        return "refused: out of the dungeon's hall";
    }
    s.me.x = x, s.me.y = y, s.me.z = z;
    return "dungeon move";
}

// The mission done: the reward in one transaction with the character's record, then its notices.
void Clear(Session& s) {
    DungeonState& d = s.dungeon;
    d.cleared = true;
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - d.startedAt).count();
    const int32_t score = rules::ClearScore(seconds);
    std::vector<Item> given;
    const Character before = s.me;
    const bool saved = s.store.InTransaction([&](sqlite3* db) {
        s.me.money += rules::kClearMoney;
        for (uint32_t type : rules::kClearItems) {
            const int slot = s.me.FreeSlot(kBag);
            Item item{0, type, kBag, uint8_t(slot < 0 ? 0 : slot), 1};
            if (slot < 0 || (item.id = s.store.NewItemId()) == 0) break;
            s.me.items.push_back(item);
            given.push_back(item);
        }
        Statement record(db,
                         "INSERT INTO dungeon_records (owner, clears, points, best_score) VALUES (?1, 1, ?2, ?3)"
                         " ON CONFLICT(owner) DO UPDATE SET clears = clears + 1, points = points + ?2,"
                         " best_score = max(best_score, ?3)");
        return record.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(rules::kClearPoints)).Bind(3, int64_t(score)).Run() &&
               s.store.Save(s.me);
    });
    if (!saved) {
        s.me = before;
        Log("the dungeon's reward could not be kept: %s", s.store.LastError().c_str());
        return;
    }
    s.Send(0x1506, kit::MoneyNotice(1, rules::kClearMoney, s.me.money));
    for (const Item& item : given) {
        kit::QrItemBytes r;
        r.type = item.type, r.id = item.id, r.inventory = kBag, r.slot = item.slot, r.stack = 1;
        s.Send(0x1504, kit::PickUpAnswer(0, uint32_t(s.me.id), r));
    }
    s.GainExperience(rules::kClearExperience);
    s.Save();
    s.Send(0x2529, kit::IndunClearedBody(s.me.name, score));
    s.Send(0x250E, kit::IndunStageRewardBody(score, float(score) / 10.0f));
    Log("%s cleared the dungeon %#x in %llds: score %d, %lld money, %zu of %zu items%s", s.me.name.c_str(), d.key,
        static_cast<long long>(seconds), score, static_cast<long long>(rules::kClearMoney), given.size(),
        std::size(rules::kClearItems), given.size() < std::size(rules::kClearItems) ? " (bags full)" : "");
}

// The reels as the dice window shows them: each at 0 with one unit to win (the dice table's "100
// gold" at amount 1), which the client adds when the reel stops on its own number.
std::vector<uint8_t> DiceReels(uint8_t kind, const std::array<int32_t, 3>& symbols) {
    std::array<kit::DiceReelBytes, 3> reels{};
    for (size_t i = 0; i < 3; ++i) reels[i] = {symbols[i], 0, 1, 0};
    return kit::IndunDiceReelsBody(kind, reels);
}

// 0x251F (1 byte): the steward's dice row, once after the clear.
const char* DiceStart(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    const bool ok = in.Has(0, 1) && d.step == Step::kInside && d.cleared && !d.diced && !d.diceOpen;
    s.Send(0x251F, {ok ? uint8_t(0) : rules::kDungeonRefused});
    if (!ok) return "dungeon dice refused";
    d.diceOpen = true;
    return "dungeon dice";
}

// 0x2520 (1 byte): the dice window's actions: shown, Go (the roll, its result and its prize), give up.
const char* DiceAction(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    const uint8_t action = in.Has(0, 1) ? in.U8(0) : 0;
    if (!d.diceOpen || d.step != Step::kInside || action < rules::kDiceOpen || action > rules::kDiceGiveUp) {
        s.Send(0x2520, kit::IndunDiceBody(rules::kDiceGivenUp, {0, 0, 0}));
        return "dungeon dice action refused";
    }
    if (action == rules::kDiceOpen) {
        s.Send(0x2520, DiceReels(rules::kDiceShown, {0, 0, 0}));
        return "dungeon dice shown";
    }
    d.diceOpen = false;
    d.diced = true;
    if (action == rules::kDiceGiveUp) {
        s.Send(0x2520, kit::IndunDiceBody(rules::kDiceGivenUp, {0, 0, 0}));
        s.Send(0x2520, kit::IndunDiceReelsBody(rules::kDiceOver, {}));
        return "dungeon dice given up";
    }
    static std::mt19937 random{std::random_device{}()};
    for (int& symbol : d.symbols) symbol = int(random() % rules::kDiceSymbols);
    const int64_t prize = rules::DicePrize(d.symbols);
    if (prize) {
        s.me.money += prize;
        s.Save();
    }
    const std::array<int32_t, 3> shown{d.symbols[0], d.symbols[1], d.symbols[2]};
    s.Send(0x2520, DiceReels(rules::kDiceRolling, shown));
    s.Send(0x2520, DiceReels(rules::kDiceStopped, shown));
    if (prize) s.Send(0x1506, kit::MoneyNotice(1, prize, s.me.money));
    d.diceEnding = true;
    d.diceEndsAt = Clock::now() + std::chrono::milliseconds(rules::kDiceShowMs);
    Log("%s rolled %d %d %d: %lld", s.me.name.c_str(), d.symbols[0], d.symbols[1], d.symbols[2], static_cast<long long>(prize));
    return "dungeon dice rolled";
}

// The hall's guards and the steward leave the player's view and the world.
void EmptyHall(Session& s) {
    for (size_t i = s.monsters.size(); i-- > 0;)
        if (IsGuard(s.monsters[i].type, s.monsters[i].id)) {
            if (s.monsters[i].life > 0) s.Send(0x1204, kit::EntityGoneBody(s.monsters[i].type, s.monsters[i].id));
            if (s.attackTarget == s.monsters[i].id) s.attackTarget = 0;
            s.monsters.erase(s.monsters.begin() + long(i));
        }
    s.Send(0x1204, kit::EntityGoneBody(rules::kDungeonStewardType, rules::kDungeonStewardId));
}

// 0x2507 (4 bytes): the way out (the steward's leave row or the exit dialog): back where the player
// entered from.
const char* Leave(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    if (!in.Has(0, 4) || (d.step != Step::kInside && d.step != Step::kLoading)) {
        s.Send(0x2507, kit::IndunPlaceBody(s.me.x, s.me.y, s.me.z));
        return "dungeon leave refused: not in a dungeon";
    }
    EmptyHall(s);
    s.attackTarget = 0;
    s.me.x = d.backX, s.me.y = d.backY, s.me.z = d.backZ;
    s.Save();
    d.step = Step::kLeaving;
    s.Send(0x2507, kit::IndunPlaceBody(d.backX, d.backY, d.backZ));
    return "dungeon leave";
}

// 0x2508 (12 bytes): the client stands in the world again: the dungeon closes.
const char* Left(Session& s, const kit::LeView& in) {
    DungeonState& d = s.dungeon;
    s.Send(0x2508, kit::IndunAck());
    if (!in.Has(0, 12) || d.step != Step::kLeaving) return "dungeon left refused";
    s.Send(0x2522, kit::IndunClosedBody(d.key));
    Log("%s left the dungeon %#x", s.me.name.c_str(), d.key);
    d = DungeonState{};
    return "dungeon left";
}

// 0x251A (empty): the open dungeons: the player's own while it runs.
const char* DungeonRoomList(Session& s) {
    std::vector<kit::IndunRoomBytes> rooms;
    if (s.dungeon.step == Step::kInside)
        rooms.push_back({0, 0, rules::kDungeonType, s.dungeon.key,
                         uint32_t(Now() + rules::kStageSeconds -
                                  std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - s.dungeon.startedAt).count())});
    s.Send(0x251A, kit::IndunListBody(0, rooms));
    return "dungeon list";
}

// 0x251B (4 bytes): a listed room's members: the player alone in its own.
const char* RoomMembers(Session& s, const kit::LeView& in) {
    const bool ok = in.Has(0, 4) && s.dungeon.step == Step::kInside && in.U32(0) == s.dungeon.key;
    std::vector<kit::IndunMemberBytes> members;
    if (ok) members.push_back({s.me.name, {1, 0, 0, 0}, s.me.type, uint32_t(s.me.id)});
    s.Send(0x251B, kit::IndunMemberListBody(ok ? 0 : rules::kDungeonWrongStep, members));
    return ok ? "dungeon members" : "dungeon members refused";
}

}  // namespace

bool MakeDungeonTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS dungeon_records (owner INTEGER PRIMARY KEY REFERENCES"
                            " characters(id) ON DELETE CASCADE, clears INTEGER NOT NULL, points INTEGER NOT NULL,"
                            " best_score INTEGER NOT NULL);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

void ShowDungeonKeeper(Session& s) {
    s.Send(0x1202, kit::EntityAppearBody(rules::kDungeonKeeperType, rules::kDungeonKeeperId, s.startX + rules::kDungeonKeeperDx,
                                         s.startY, s.startZ + rules::kDungeonKeeperDz, 100, 1));
}

const char* HandleDungeonRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    if (const char* what = HandleHonorRequest(s, opcode, body)) return what;
    const kit::LeView in(body);
    switch (opcode) {
        case 0x2501: return EnterParty(s, in);
        case 0x250B: return StageInfoRequest(s, in);
        case 0x2505: return EnterDungeon(s, in);
        case 0x2506: return Stage(s, in);
        case 0x2513: return MapLoaded(s, in);
        case 0x251F: return DiceStart(s, in);
        case 0x2520: return DiceAction(s, in);
        case 0x2507: return Leave(s, in);
        case 0x2508: return Left(s, in);
        case 0x251A: return DungeonRoomList(s);
        case 0x251B: return RoomMembers(s, in);
        case 0x1207:
        case 0x1211:
            if (s.dungeon.step == Step::kLoading || s.dungeon.step == Step::kInside) return HallMove(s, in);
            return nullptr;
        default: return nullptr;
    }
}

void DungeonTurn(Session& s) {
    DungeonState& d = s.dungeon;
    if (!d.diceEnding) return;
    if (Clock::now() < d.diceEndsAt) return s.DueAt(d.diceEndsAt);
    d.diceEnding = false;
    // The prize was money: the records name no item for the dungeon's bags, only each reel's win.
    std::array<kit::DiceReelBytes, 3> won{};
    for (int i = 0; i < 3; ++i) won[size_t(i)].count = d.symbols[i] == i ? 1 : 0;
    s.Send(0x2520, kit::IndunDiceReelsBody(rules::kDiceOver, won));
    Log("%s's dice are over", s.me.name.c_str());
}

bool DungeonMonsterDied(Session& s, Monster& m) {
    DungeonState& d = s.dungeon;
    if (!IsGuard(m.type, m.id)) return false;
    m.respawnAt = Clock::time_point::max();
    if (d.step != Step::kInside || d.cleared) return true;
    ++d.killed;
    s.Send(0x250C, kit::IndunStageCountBody(uint32_t(d.killed)));
    if (d.killed >= rules::kGuards) Clear(s);
    return true;
}

void DungeonLeftWorld(Session& s) {
    DungeonState& d = s.dungeon;
    if (d.step == Step::kOutside || d.step == Step::kAsked || d.step == Step::kEntering) return;
    if (d.step != Step::kLeaving) s.me.x = d.backX, s.me.y = d.backY, s.me.z = d.backZ;
    d = DungeonState{};
}

void OutOfTheHall(Character& c, float startX, float startY, float startZ) {
    if (InHall(c.x, c.y, c.z)) c.x = startX, c.y = startY, c.z = startZ;
}

}  // namespace demo
