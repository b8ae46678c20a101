// The honor battlefield: the gates stay open (each schedule starts this minute), an entry sends the
// player through one of team 1's arena portals, a resident comes in for team 2 and fights back, his
// fall is a PvP kill, the result and its reward follow and the player goes back where it came from.
#include "Arena.h"

#include "DemoRules.h"
#include "Dungeon.h"
#include "HonorRules.h"
#include "Session.h"
#include "StoreStatement.h"
#include "TravelRules.h"

#include "support/BattlefieldBodies.h"
#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TravelBodies.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace demo {
namespace {

using Clock = ArenaState::Clock;

constexpr uint32_t kIdleState = 0x60006, kRunState = 0x60001;

// Whole seconds until the given time, rounded up, so 4.2 s left gives 5. A time already past gives
// 0 instead of a negative number.
int SecondsUntil(Clock::time_point at, Clock::time_point now) {
    return at <= now ? 0 : int(std::chrono::ceil<std::chrono::seconds>(at - now).count());
}

// 0x2806: the schedule, starting this minute of today: the gates open for the next hour, or, in a
// match, open until its battle begins.
void SendSchedule(Session& s) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const ArenaState& a = s.arena;
    kit::BattlefieldScheduleBytes schedule;
    // tm_wday counts from 0 for Sunday, so the client gets 1 for Sunday up to 7 for Saturday.
    schedule.weekday = local.tm_wday + 1;
    // Hour and minute as one decimal number: 14:05 goes out as 1405.
    schedule.clock = local.tm_hour * 100 + local.tm_min;
    const bool inMatch = a.step == ArenaState::kGates || a.step == ArenaState::kFighting;
    // The start sent above is cut to the minute, so the seconds already gone in it are added to
    // make the entry time end at the right moment. At 14:05:20 with 30 s to the battle this is 50,
    // counted from 14:05:00. Once the battle runs, SecondsUntil gives 0 and the entry time ends
    // now.
    schedule.entrySeconds = local.tm_sec + (inMatch ? SecondsUntil(a.fightAt, Clock::now()) : rules::kGatesOpenSeconds);
    schedule.battleSeconds = rules::kBattleSeconds;
    schedule.resultSeconds = rules::kResultSeconds;
    s.Send(0x2806, schedule.Bytes());
}

// 0x2805: the schedule changed; the client asks for it again.
void TellScheduleChanged(Session& s) { s.Send(0x2805, kit::BattlefieldQueryNotice(1)); }

// Loads the named resident into out and returns its character id. 0 means the name is unknown or
// the load failed, and out is then not to be used.
int32_t ResidentId(Session& s, const char* name, Character& out) {
    const int32_t id = s.store.IdOf(name);
    return id && s.store.Load(id, out) ? id : 0;
}

// 0x2801 (10 bytes): the entrance's Enter.
const char* EnterArena(Session& s, const kit::LeView& in) {
    ArenaState& a = s.arena;
    // Tested before the body, so a second Enter gets its own code and leaves the running match as
    // it is.
    if (a.step != ArenaState::kOutside) {
        s.Send(0x2801, kit::BattlefieldEnterAnswer(rules::kBattlefieldAlreadyIn, 0));
        return "battlefield entry refused: already in";
    }
    if (!in.Has(0, 10) || s.Dead() || s.dungeon.step != DungeonState::kOutside) {
        s.Send(0x2801, kit::BattlefieldEnterAnswer(rules::kBattlefieldClosed, 0));
        return !in.Has(0, 10) ? "battlefield entry refused: short" : "battlefield entry refused";
    }
    a = ArenaState{};
    a.step = ArenaState::kWarping;
    a.warpDue = Clock::now() + std::chrono::seconds(rules::kTeleportReportSeconds);
    // Taken before the warp, since ArenaArrived overwrites the character's position. A refused
    // arrival, TakeOut and ArenaLeftWorld all read the way back from here.
    a.backX = s.me.x, a.backY = s.me.y, a.backZ = s.me.z;
    s.attackTarget = 0;
    s.Send(0x2801, kit::BattlefieldEnterAnswer(0, rules::kBattlefieldTeam));
    Log("%s enters the battlefield for team %d", s.me.name.c_str(), rules::kBattlefieldTeam);
    return "battlefield entered";
}

// The opponent comes in for team 2, ahead of the player.
void OpponentComes(Session& s) {
    ArenaState& a = s.arena;
    Character resident;
    // Without the resident both ids stay 0 and the match still runs: attack requests find no
    // opponent, and the time running out gives the win to the other team.
    a.residentId = ResidentId(s, rules::kOpponentName, resident);
    if (!a.residentId) {
        Log("the battlefield's opponent %s is not in this world", rules::kOpponentName);
        return;
    }
    // The figure gets an id offset from the resident's own, so the two can be told apart.
    // residentId keeps the character's id for the kill record.
    a.opponentId = rules::kArenaFigureBase + a.residentId;
    a.opponentType = resident.type;
    a.opponentName = resident.name;
    // His life is measured in the player's blows at its present level and weapon: were the rule 8
    // blows, a player dealing 30 would meet 240 life. A change of weapon during the match changes
    // how many blows it really takes.
    a.opponentLife = rules::kOpponentBlows * rules::PlayerDamage(s.me.level, s.WeaponDamage());
    // He is placed relative to the player, so the player's arena position must be set before this
    // runs.
    a.ox = s.me.x, a.oy = s.me.y, a.oz = s.me.z + rules::kOpponentAhead;
    kit::PlayerAppearBytes seen;
    seen.type = a.opponentType;
    seen.id = uint32_t(a.opponentId);
    seen.x = a.ox, seen.y = a.oy, seen.z = a.oz;
    seen.angleZ = 0;
    seen.name = a.opponentName;
    seen.life = seen.maxLife = a.opponentLife;
    seen.level = resident.level;
    seen.startState = kIdleState;
    s.Send(0x1209, seen.Bytes());
    s.Send(0x2807, kit::BattlefieldTeamAnswer(uint32_t(a.opponentId), rules::kOpponentTeam));
    Log("%s (%#x %d) comes into the battlefield for team %d (%d life)", a.opponentName.c_str(), a.opponentType,
        a.opponentId, rules::kOpponentTeam, a.opponentLife);
}

// Measures on the ground plane only. A NaN x or z fails the comparison and so is near no portal,
// which is why ArenaArrived tests only y for being finite.
bool NearArenaPortal(float x, float z) {
    for (float px : rules::kArenaPortalX)
        if (std::hypot(x - px, z - rules::kArenaPortalZ) <= rules::kArenaReach) return true;
    return false;
}

// 0x8002 after the entry: the client's report of the arena portal it put the player at.
const char* ArenaArrived(Session& s, const kit::LeView& in) {
    ArenaState& a = s.arena;
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    // The position is the client's word, so it counts only close to one of the portals. On a
    // refusal the character has not been moved yet: the answer names the entry place, and clearing
    // the state ends the entry.
    if (!in.Has(0, 21) || in.U8(12) != rules::kArenaWarpKind || !std::isfinite(y) || !NearArenaPortal(x, z)) {
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, a.backX, a.backY, a.backZ));
        a = ArenaState{};
        return "battlefield arrival refused";
    }
    // The client placed the player before the piece's ground came in: the world's word puts it on
    // the sand (and has the client load the piece there).
    const float ground = rules::kArenaGroundY;
    s.me.x = x, s.me.y = ground, s.me.z = z;
    // From here the stored position lies in the arena while the way back is held in memory alone.
    // OutOfTheArena deals with a character loaded in that condition.
    s.Save();
    s.hub.Teleport(s.me.id, x, ground, z);
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, ground, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, ground, z));
    a.step = ArenaState::kGates;
    a.fightAt = Clock::now() + std::chrono::seconds(rules::kGateSeconds);
    // Counted from the battle's start, not from the arrival, so the wait at the gates takes
    // nothing off the battle.
    a.endAt = a.fightAt + std::chrono::seconds(rules::kBattleSeconds);
    OpponentComes(s);
    TellScheduleChanged(s);
    Log("%s arrived in the battlefield", s.me.name.c_str());
    return "warp answered: battlefield";
}

// 0x1307 on the opponent: in the battle, alive, within reach.
const char* Attack(Session& s, const kit::LeView& in) {
    ArenaState& a = s.arena;
    if (!in.Has(0, 25) || a.step != ArenaState::kFighting || a.opponentLife <= 0 || s.Dead() ||
        std::hypot(a.ox - s.me.x, a.oz - s.me.z) > rules::kAttackRange) {
        // A refused request also ends blows already under way.
        a.striking = false;
        return "battlefield attack refused";
    }
    // Only a fresh start makes a blow due at once. A repeated request while striking keeps the
    // pending blow's time and does not bring it forward.
    if (!a.striking) a.nextBlow = Clock::now();
    a.striking = true;
    s.attackTarget = 0;
    return "battlefield attack";
}

// The result: the winner, the scores, the player's kills and points, the reward; back in a while.
void EndMatch(Session& s, bool won) {
    ArenaState& a = s.arena;
    a.step = ArenaState::kResult;
    a.striking = false;
    a.backAt = Clock::now() + std::chrono::seconds(rules::kResultSeconds);
    const int kills = won ? 1 : 0;
    // Sent before the reward is tried, so a winner with full bags still sees the win.
    s.Send(0x2804, kit::BattlefieldResultNotice(won ? rules::kBattlefieldTeam : rules::kOpponentTeam, kills, 0,
                                                won ? rules::kWinReward : 0, kills, won ? rules::kWinPoints : 0));
    if (!won) {
        Log("the battle's time is out: team %d wins", rules::kOpponentTeam);
        return;
    }
    const int slot = s.me.FreeSlot(kBag);
    // An item id is asked for only once a slot is found. An id of 0 covers both no slot and no id,
    // and the medals are then not given.
    const uint32_t id = slot >= 0 ? s.store.NewItemId() : 0;
    if (!id) {
        Log("%s wins the battle; no room in the bags for the medals", s.me.name.c_str());
        return;
    }
    s.me.items.push_back(Item{id, rules::kHonorMedalType, kBag, uint8_t(slot), rules::kHonorMedals});
    s.Save();
    kit::QrItemBytes medals;
    medals.type = rules::kHonorMedalType, medals.id = id, medals.inventory = kBag, medals.slot = uint8_t(slot);
    medals.stack = rules::kHonorMedals;
    s.Send(0x2808, kit::BattlefieldRewardNotice(0, medals));
    Log("%s wins the battle: %d honor medals", s.me.name.c_str(), rules::kHonorMedals);
}

// Records the kill, sends the score and then lets EndMatch change the step and pay the reward.
void OpponentFell(Session& s) {
    ArenaState& a = s.arena;
    const bool kept = s.store.InTransaction([&](sqlite3* db) {
        Statement kill(db, "INSERT INTO pvp_kills (killer, victim, at) VALUES (?1, ?2, ?3)");
        // The victim is the resident's character id, not the id its figure has in the arena.
        kill.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(a.residentId)).Bind(3, int64_t(std::time(nullptr)));
        return kill.Step() == SQLITE_DONE;
    });
    // A failed write is only logged: the player still gets the win and the medals.
    if (!kept) Log("the kill could not be kept: %s", s.store.LastError().c_str());
    // The score: team 1 1, team 2 0; the player felled one player and no monster, and is the top fighter
    // with its one kill.
    s.Send(0x2802, kit::BattlefieldScoreNotice(1, 0, 1, 0, s.me.name, 1));
    Log("%s felled %s in the battlefield", s.me.name.c_str(), a.opponentName.c_str());
    EndMatch(s, true);
}

// Back where the player entered from; the opponent goes; the gates open again.
void TakeOut(Session& s) {
    ArenaState& a = s.arena;
    s.me.x = a.backX, s.me.y = a.backY, s.me.z = a.backZ;
    s.Save();
    s.hub.Teleport(s.me.id, a.backX, a.backY, a.backZ);
    s.Send(0x8002, kit::WarpAnswer(rules::kTakenOut, a.backX, a.backY, a.backZ));
    // Must come before the state is cleared, which wipes the type and id this message needs. With
    // no opponent there is no figure to remove.
    if (a.opponentId) s.Send(0x1204, kit::EntityGoneBody(a.opponentType, uint32_t(a.opponentId)));
    a = ArenaState{};
    // Follows the reset, so a schedule asked for after this shows the gates open and not the old
    // match.
    TellScheduleChanged(s);
    Log("%s left the battlefield", s.me.name.c_str());
}

// The opponent, struck, comes at the player and strikes back; never the player's last life.
void OpponentTurn(Session& s, Clock::time_point now) {
    ArenaState& a = s.arena;
    // He stays idle until the player's first blow sets fightsBack. nextStrike paces both his runs
    // and his blows.
    if (!a.fightsBack || a.opponentLife <= 0 || s.Dead() || now < a.nextStrike) return;
    const float d = std::hypot(s.me.x - a.ox, s.me.z - a.oz);
    // He runs to 0.8 of his reach, not to its edge, so a small step back by the player does not
    // call for another run. Were the reach 200 and the distance 1,000, he would run 840 and stop
    // 160 away.
    if (d > rules::kOpponentReach) {
        // A run to within reach of the player; he strikes once there.
        const float step = d - rules::kOpponentReach * 0.8f;
        const float nx = a.ox + (s.me.x - a.ox) / d * step, nz = a.oz + (s.me.z - a.oz) / d * step;
        s.Send(0x1205, kit::MoveBody(a.opponentType, uint32_t(a.opponentId), kRunState, a.ox, a.oy, a.oz, nx, s.me.y, nz));
        // The server puts him at the run's end at once. The delay below keeps him from striking
        // before the client has shown the run.
        a.ox = nx, a.oz = nz;
        a.nextStrike = now + std::chrono::milliseconds(rules::kOpponentRunMs);
        return;
    }
    // Set before the damage is known. With the player at 1 life no blow lands, and a time left in
    // the past would have ArenaTurn ask for an immediate wake over and over.
    a.nextStrike = now + std::chrono::milliseconds(rules::kOpponentBlowMs);
    const int32_t damage = std::min(rules::kOpponentDamage, s.me.life - 1);
    if (damage <= 0) return;
    s.me.life -= damage;
    s.Send(0x1301, kit::AttackResultBody(a.opponentType, uint32_t(a.opponentId), s.me.type, uint32_t(s.me.id), 257,
                                         damage, s.me.life, 1, 0, 0, s.NextPlayerGauges()));
    Log("%s strikes %s for %d (%d left)", a.opponentName.c_str(), s.me.name.c_str(), damage, s.me.life);
}

// 0x280A (9 bytes): the mall's Buy: goods of the mall, quantity 1, paid from one stack of medals.
const char* MallBuy(Session& s, const kit::LeView& in) {
    // Stays null for a short body or unknown goods. No stack is then chosen, and the purchase ends
    // in the refusal below.
    const rules::MallGoodsRule* rule = nullptr;
    for (const rules::MallGoodsRule& g : rules::kMallGoods)
        if (in.Has(0, 9) && g.type == in.U32(0)) rule = &g;
    Item* medals = nullptr;
    // Takes the smallest stack that covers the price alone; stacks are not combined. At a price of
    // 5, stacks of 3, 20 and 8 pay from the 8, while two stacks of 3 buy nothing.
    for (Item& i : s.me.items)
        if (rule && i.place == kBag && i.type == rules::kHonorMedalType && i.stack >= rule->price &&
            (!medals || i.stack < medals->stack))
            medals = &i;
    // The slot must be free before the payment: one that the spent stack would give up does not
    // count.
    const int slot = s.me.FreeSlot(kBag);
    const uint32_t id = medals && slot >= 0 && in.U8(8) == 1 && !s.Dead() ? s.store.NewItemId() : 0;
    kit::QrItemBytes goods;
    if (!id) {
        s.Send(0x280A, kit::BattlefieldMallAnswer(rules::kMallRefused, goods, 0, 0, 0, 0, 0));
        return "battlefield mall: buy refused";
    }
    // A copy, because erase and push_back can move the items and leave the pointer stale. The
    // answer needs the stack's id and slot even when it is used up.
    const Item paid = *medals;
    const uint8_t left = uint8_t(paid.stack - rule->price);
    if (left) medals->stack = left;
    else s.me.items.erase(s.me.items.begin() + (medals - s.me.items.data()));
    s.me.items.push_back(Item{id, rule->type, kBag, uint8_t(slot), 1});
    s.Save();
    goods.type = rule->type, goods.id = id, goods.inventory = kBag, goods.slot = uint8_t(slot), goods.stack = 1;
    s.Send(0x280A, kit::BattlefieldMallAnswer(0, goods, paid.type, paid.id, paid.place, paid.slot, left));
    Log("%s bought %u at the battlefield's mall for %d medals", s.me.name.c_str(), rule->type, rule->price);
    return "battlefield mall: buy";
}

}  // namespace

bool ArenaStriking(const Session& s) { return s.arena.striking; }

// Moves the match on by at most one step a call. A step whose time has not come asks DueAt for a
// wake at that time and changes nothing.
void ArenaTurn(Session& s) {
    ArenaState& a = s.arena;
    const Clock::time_point now = Clock::now();
    switch (a.step) {
        case ArenaState::kWarping:
            // A client that could not place the player at a portal never reports: the entry lapses.
            if (now < a.warpDue) return s.DueAt(a.warpDue);
            // The entry did not move the character, so clearing the state is all it takes to undo
            // it.
            a = ArenaState{};
            Log("%s's battlefield entry lapsed: no arrival reported", s.me.name.c_str());
            return;
        case ArenaState::kGates:
            if (now < a.fightAt) return s.DueAt(a.fightAt);
            a.step = ArenaState::kFighting;
            Log("the battle begins");
            return s.DueAt(now);  // the fight's first turn
        case ArenaState::kFighting:
            // Tested before the blows, so one due at this very moment no longer lands. Running out
            // of time is a loss, however little life the opponent has left.
            if (now >= a.endAt) return EndMatch(s, false);
            // Asked for even when nobody strikes, so a match without a blow also comes to its end.
            s.DueAt(a.endAt);
            if (a.striking && now >= a.nextBlow && !s.Dead() && a.opponentLife > 0) {
                a.nextBlow = now + std::chrono::milliseconds(rules::kPlayerAttackMs);
                // Capped at the life left, so the life ends at exactly 0: with 20 left, a blow of
                // 30 counts as 20.
                const int32_t damage = std::min(a.opponentLife, rules::PlayerDamage(s.me.level, s.WeaponDamage()));
                a.opponentLife -= damage;
                // The first blow makes his answer due at once, and OpponentTurn below acts on it
                // in this same turn. Later blows leave his timer alone.
                if (!a.fightsBack) a.nextStrike = now;
                a.fightsBack = true;
                s.Send(0x1301, kit::AttackResultBody(s.me.type, uint32_t(s.me.id), a.opponentType,
                                                     uint32_t(a.opponentId), 257, damage, a.opponentLife));
                Log("%s strikes %s for %d (%d left)", s.me.name.c_str(), a.opponentName.c_str(), damage, a.opponentLife);
                // Returns before OpponentTurn, so a felled opponent does not strike back.
                if (a.opponentLife <= 0) return OpponentFell(s);
            }
            OpponentTurn(s, now);
            // Neither blow falls on a dead player: a revive (a request) wakes the session.
            if (!s.Dead() && a.opponentLife > 0) {
                if (a.striking) s.DueAt(a.nextBlow);
                if (a.fightsBack) s.DueAt(a.nextStrike);
            }
            return;
        case ArenaState::kResult:
            if (now < a.backAt) return s.DueAt(a.backAt);
            TakeOut(s);
            return;
        default: return;
    }
}

// Unlike TakeOut, this sends and saves nothing: it changes the character in memory and clears the
// match. Outside a match it must do nothing, because the way back is then 0, 0, 0.
void ArenaLeftWorld(Session& s) {
    ArenaState& a = s.arena;
    if (a.step == ArenaState::kOutside) return;
    s.me.x = a.backX, s.me.y = a.backY, s.me.z = a.backZ;
    a = ArenaState{};
}

void OutOfTheArena(Character& c, float startX, float startY, float startZ) {
    // The entry place is not stored with the character, hence the start point. A position on no
    // known map piece is left as it is.
    const rules::MapPieceRule* piece = rules::PieceAt(c.x, c.z);
    if (piece && piece->tileX == rules::kArenaTileX && piece->tileZ == rules::kArenaTileZ)
        c.x = startX, c.y = startY, c.z = startZ;
}

const char* HandleArenaRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    ArenaState& a = s.arena;
    switch (opcode) {
        case 0x280C:
            s.Send(0x280C, kit::BattlefieldEntryStates(1, 0, 0));
            TellScheduleChanged(s);
            return "battlefield entry state: open";
        case 0x2806:
            SendSchedule(s);
            return "battlefield schedule";
        case 0x2801: return EnterArena(s, in);
        case 0x280A: return MallBuy(s, in);
        case 0x2807: {
            const uint32_t id = in.U32(0);
            // An opponentId of 0 means that nobody came, so it is tested too; otherwise a query
            // for id 0 would be answered with the opponent's team.
            const uint8_t team = !in.Has(0, 4) || a.step == ArenaState::kOutside ? 0
                                 : id == uint32_t(s.me.id)                     ? rules::kBattlefieldTeam
                                 : id == uint32_t(a.opponentId) && a.opponentId ? rules::kOpponentTeam
                                                                                 : 0;
            s.Send(0x2807, kit::BattlefieldTeamAnswer(id, team));
            return team ? "battlefield team" : "battlefield team refused: not in the battle";
        }
        case 0x2803:
            s.Send(0x2803, {0});
            return "battlefield result seen";
        case 0x280B:
            if (a.step == ArenaState::kOutside) {
                s.Send(0x280B, {1});
                return "battlefield stay refused: not in";
            }
            s.Send(0x280B, {rules::kStayTold});
            // Works in every step inside. A match broken off this way does not pass through
            // EndMatch, so it brings no result and no medals.
            TakeOut(s);
            return "battlefield stay: idle, taken out";
        // Warp reports are claimed only while an entry waits for one; in other steps they are left
        // to other handlers.
        case 0x8002: return a.step == ArenaState::kWarping ? ArenaArrived(s, in) : nullptr;
        case 0x1307: {
            if (a.step == ArenaState::kOutside || !a.opponentId || in.U32(4) != uint32_t(a.opponentId) ||
                in.U32(0) != a.opponentType)
                return nullptr;
            return Attack(s, in);
        }
        case 0x1308:
            // Stops the blows but returns nullptr, so the request stays unclaimed and can still
            // stop an attack on a monster.
            a.striking = false;
            return nullptr;
        default: return nullptr;
    }
}

}  // namespace demo
