// The area-occupation war on the server's clock: every player hears the state as it changes. While
// applications are open guild masters apply and each guild is placed in an area (the Wayfarers apply
// for area 1 as they open); during the call-up and the war a member enters its guild's area at the
// war gate, and while the war runs its guild scores there. At its end each area goes to the guild
// with the most points, every player hears the areas' owners and the winner of its own area, and the
// fighters are sent out.
#include "AreaWar.h"

#include "AreaWarRules.h"
#include "DemoRules.h"
#include "Dungeon.h"
#include "Session.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "StoreStatement.h"
#include "TownKit.h"
#include "TravelRules.h"

#include "support/AreaWarBodies.h"
#include "support/EntityMessageBodies.h"
#include "support/TravelBodies.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace demo {
namespace {

std::atomic<int> g_period{rules::kAreaWarPeriodSeconds};
const std::chrono::steady_clock::time_point g_started = std::chrono::steady_clock::now();
// The war whose applications the tables hold (-1: none yet), and whether its end was decided; both
// change under the lock.
std::mutex g_warLock;
std::atomic<int64_t> g_openedWar{-1};
std::atomic<bool> g_decided{false};
// When each area's holders last heard that their statue is under attack (under the lock).
std::array<std::chrono::steady_clock::time_point, rules::kAreaCount> g_attackTold{};

int64_t SecondsRunning() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - g_started).count();
}

int Sixth() { return g_period / 6; }
int64_t WarNumber(int64_t seconds) { return seconds / (int64_t(Sixth()) * 6); }

uint8_t StateNow(int& left) { return AreaWarStateAt(SecondsRunning(), left); }
uint8_t StateNow() {
    int left = 0;
    return StateNow(left);
}

bool InWarArea(float x, float z) {
    const rules::MapPieceRule* piece = rules::PieceAt(x, z);
    return piece && piece->tileX == rules::kWarAreaTileX && piece->tileZ == rules::kWarAreaTileZ;
}

uint8_t AreaBit(int area) { return uint8_t(1u << (area - 1)); }

bool NearSpawnPoint(int area, float x, float z) {
    if (area < 1 || area > rules::kAreaCount) return false;
    const rules::WarAreaRule& a = rules::kWarAreas[area - 1];
    for (int k = 0; k < 4; ++k)
        if (std::hypot(x - a.spawnX[k], z - a.spawnZ[k]) <= rules::kArrivalReach) return true;
    return false;
}

// The area whose war room holds the position (the rooms are 80 cells of 512 a side around their
// second spawn point); 0 in none.
int AreaAt(float x, float z) {
    if (!InWarArea(x, z)) return 0;
    constexpr float kHalfRoom = 40 * 512.0f;
    for (int area = 1; area <= rules::kAreaCount; ++area) {
        const rules::WarAreaRule& a = rules::kWarAreas[area - 1];
        if (std::fabs(x - a.spawnX[1]) <= kHalfRoom && std::fabs(z - a.spawnZ[1]) <= kHalfRoom) return area;
    }
    return 0;
}

uint32_t WayfarersId(WorldStore& store) {
    Guild guild;
    return FindGuildByName(store, rules::kResidentGuild, guild) ? uint32_t(guild.id) : 0;
}

// ---- The tables ----

// The areas' holders (0: nobody).
std::array<uint32_t, rules::kAreaCount> Holders(WorldStore& store) {
    std::array<uint32_t, rules::kAreaCount> holders{};
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT area, guild FROM area_war_owners");
        while (q.Step() == SQLITE_ROW) {
            const int64_t area = q.Int(0);
            if (area >= 1 && area <= rules::kAreaCount) holders[size_t(area - 1)] = uint32_t(q.Int(1));
        }
        return true;
    });
    return holders;
}

struct Application {
    uint32_t guild = 0;
    int area = 0;
};
// This war's applications, by guild id.
std::vector<Application> Applications(WorldStore& store) {
    std::vector<Application> list;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT guild, area FROM area_war_applications ORDER BY guild");
        while (q.Step() == SQLITE_ROW) list.push_back({uint32_t(q.Int(0)), int(q.Int(1))});
        return true;
    });
    return list;
}

// The bits of the areas the guild fights in: the area it was placed in this war and those it holds.
uint8_t FightingAreas(WorldStore& store, uint32_t guild) {
    if (!guild) return 0;
    uint8_t bits = 0;
    for (const Application& a : Applications(store))
        if (a.guild == guild) bits |= AreaBit(a.area);
    const auto holders = Holders(store);
    for (int area = 1; area <= rules::kAreaCount; ++area)
        if (holders[size_t(area - 1)] == guild) bits |= AreaBit(area);
    return bits;
}

// The first area the guild fights in (0: none).
int FirstArea(uint8_t bits) {
    for (int area = 1; area <= rules::kAreaCount; ++area)
        if (bits & AreaBit(area)) return area;
    return 0;
}

// The seconds of this war's fight gone by (all of it once it is over).
int WarSecondsGone() {
    int left = 0;
    const uint8_t state = StateNow(left);
    if (state == rules::kAreaWarRunning) return Sixth() - left;
    return state == rules::kAreaWarOver ? Sixth() : 0;
}

// The guilds fighting in an area with their points, the most first (a tie: the lower id first); over:
// the war is over (decided late, once the next one's applications open, when nobody saw it end).
std::vector<std::pair<uint32_t, uint32_t>> AreaScores(WorldStore& store, int area, bool over = false) {
    std::vector<std::pair<uint32_t, uint32_t>> scores;
    const auto add = [&](uint32_t guild, uint32_t points) {
        for (auto& s : scores)
            if (s.first == guild) return void(s.second += points);
        scores.emplace_back(guild, points);
    };
    const uint32_t holder = Holders(store)[size_t(area - 1)];
    if (holder) add(holder, 0);
    for (const Application& a : Applications(store))
        if (a.area == area) add(a.guild, 0);
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT guild, score FROM area_war_scores WHERE area = ?1");
        q.Bind(1, int64_t(area));
        while (q.Step() == SQLITE_ROW) add(uint32_t(q.Int(0)), uint32_t(q.Int(1)));
        return true;
    });
    // Odo's watch in area 1, while the Wayfarers fight there.
    const uint32_t wayfarers = WayfarersId(store);
    if (area == 1 && wayfarers)
        for (const auto& s : scores)
            if (s.first == wayfarers) {
                add(wayfarers, uint32_t((over ? Sixth() : WarSecondsGone()) / rules::kScorePointSeconds));
                break;
            }
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return scores;
}

// The area the guild is placed in: the one with the fewest guilds placed, counted from the first
// area the bits name.
int PlaceFor(const std::vector<Application>& list, uint16_t bits) {
    const int first = FirstArea(uint8_t(bits));
    int best = 0;
    size_t fewest = SIZE_MAX;
    for (int k = 0; k < rules::kAreaCount; ++k) {
        const int area = (first - 1 + k) % rules::kAreaCount + 1;
        const size_t n = size_t(std::count_if(list.begin(), list.end(), [&](const Application& a) { return a.area == area; }));
        if (n < fewest) fewest = n, best = area;
    }
    return best;
}

bool Apply(WorldStore& store, uint32_t guild, uint16_t bits, int& area) {
    std::lock_guard<std::mutex> lock(g_warLock);
    const std::vector<Application> list = Applications(store);
    for (const Application& a : list)
        if (a.guild == guild) return false;
    area = PlaceFor(list, bits);
    return store.InTransaction([&](sqlite3* db) {
        Statement put(db, "INSERT INTO area_war_applications (guild, area, wished) VALUES (?1, ?2, ?3)");
        put.Bind(1, int64_t(guild)).Bind(2, int64_t(area)).Bind(3, int64_t(bits));
        return put.Run();
    });
}

// The war's end: each area goes to the guild with the most points there; a tie or no points leave it
// with its holder. Called under the lock.
void Decide(WorldStore& store) {
    for (int area = 1; area <= rules::kAreaCount; ++area) {
        const auto scores = AreaScores(store, area, true);
        if (scores.empty() || scores[0].second == 0 || (scores.size() > 1 && scores[1].second == scores[0].second))
            continue;
        const uint32_t winner = scores[0].first;
        store.InTransaction([&](sqlite3* db) {
            Statement put(db, "INSERT OR REPLACE INTO area_war_owners (area, guild) VALUES (?1, ?2)");
            put.Bind(1, int64_t(area)).Bind(2, int64_t(winner));
            return put.Run();
        });
        Guild guild;
        Log("the area-occupation war: area %d goes to %s (%u points)", area,
            FindGuild(store, int32_t(winner), guild) ? guild.name.c_str() : "?", scores[0].second);
    }
}

// Moves the war on for the whole world: a new war's applications open (the last one decided first
// when nobody was in to see it end), and a war that is over is decided once.
void Advance(WorldStore& store) {
    int left = 0;
    const int64_t seconds = SecondsRunning();
    const uint8_t state = AreaWarStateAt(seconds, left);
    const int64_t war = WarNumber(seconds);
    if (war == g_openedWar && (state != rules::kAreaWarOver || g_decided)) return;
    std::lock_guard<std::mutex> lock(g_warLock);
    if (war != g_openedWar) {
        if (g_openedWar >= 0 && !g_decided) Decide(store);
        store.InTransaction([](sqlite3* db) {
            return sqlite3_exec(db,
                                "DELETE FROM area_war_applications; DELETE FROM area_war_scores;"
                                " DELETE FROM area_war_statues;",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        });
        g_openedWar = war;
        g_decided = false;
        if (const uint32_t wayfarers = WayfarersId(store)) {
            store.InTransaction([&](sqlite3* db) {
                Statement put(db, "INSERT INTO area_war_applications (guild, area, wished) VALUES (?1, 1, 1)");
                put.Bind(1, int64_t(wayfarers));
                return put.Run();
            });
        }
        Log("the area-occupation war %lld: applications open", static_cast<long long>(war));
    }
    if (state == rules::kAreaWarOver && !g_decided) {
        Decide(store);
        g_decided = true;
    }
}

void AddPoint(WorldStore& store, int area, uint32_t guild) {
    store.InTransaction([&](sqlite3* db) {
        Statement put(db, "INSERT INTO area_war_scores (area, guild, score) VALUES (?1, ?2, 1)"
                          " ON CONFLICT (area, guild) DO UPDATE SET score = score + 1");
        put.Bind(1, int64_t(area)).Bind(2, int64_t(guild));
        return put.Run();
    });
}

uint32_t OwnGuild(Session& s) {
    Guild guild;
    uint8_t grade = 0;
    return GuildOf(s.store, s.me.id, guild, grade) ? uint32_t(guild.id) : 0;
}

// The area a player follows: the one it stands in, else the first its guild fights in, else area 1.
int FollowedArea(Session& s) {
    if (s.areaWar.step == AreaWarPlace::kInside && s.areaWar.area) return s.areaWar.area;
    const int first = FirstArea(FightingAreas(s.store, OwnGuild(s)));
    return first ? first : 1;
}

void SendScores(Session& s, int area) {
    int left = 0;
    StateNow(left);
    auto scores = AreaScores(s.store, area);
    if (scores.size() > 3) scores.resize(3);
    s.Send(0x2220, kit::AreaWarScoresNotice(left, scores));
}

void Refuse(Session& s) { s.Send(0x2209, kit::AreaWarEnterAnswer(rules::kAreaWarRefused, 0)); }

// ---- The statues ----

uint32_t StatueId(int area) { return rules::kStatueIdBase + uint32_t(area); }

void StatueAt(int area, float& x, float& z) {
    const rules::WarAreaRule& a = rules::kWarAreas[area - 1];
    x = a.spawnX[1], z = a.spawnZ[1] + rules::kStatueDz;
}

// The statue's life this war (full until it is first struck).
int32_t StatueLife(WorldStore& store, int area) {
    int32_t life = rules::kStatueLife;
    store.InTransaction([&](sqlite3* db) {
        Statement q(db, "SELECT life FROM area_war_statues WHERE area = ?1");
        q.Bind(1, int64_t(area));
        if (q.Step() == SQLITE_ROW) life = int32_t(std::clamp<int64_t>(q.Int(0), 1, rules::kStatueLife));
        return true;
    });
    return life;
}

// A notice to every player standing in the area, the session's own player first.
void TellArea(Session& s, int area, uint16_t opcode, const std::vector<uint8_t>& body) {
    s.Send(opcode, body);
    for (const Presence& p : s.hub.Everyone())
        if (p.id != s.me.id && AreaAt(p.x, p.z) == area) s.hub.SendTo(p.id, opcode, body);
}

// The area's statue appears to the player who arrived there: its life, its holder and the state's
// value (while the war runs the appearance shows no owner, so its state names the holder at once).
void ShowStatue(Session& s, int area) {
    const uint8_t state = StateNow();
    if (state != rules::kAreaWarCallUp && state != rules::kAreaWarRunning) return;
    const uint32_t holder = Holders(s.store)[size_t(area - 1)];
    const int32_t life = StatueLife(s.store, area);
    const int32_t value = state == rules::kAreaWarRunning ? rules::kStatueWarValue : rules::kStatueCalmValue;
    float x = 0, z = 0;
    StatueAt(area, x, z);
    s.Send(0x120C, kit::StatueAppearBody(rules::kStatueType, StatueId(area), x, rules::kWarAreaGroundY, z, life,
                                         rules::kStatueLife, int32_t(holder), value));
    if (value == rules::kStatueWarValue)
        s.Send(0x221C, kit::AreaWarObjectStateNotice(rules::kStatueType, StatueId(area), life, 0, holder, value));
}

// Why the player may not strike the area's statue now (nullptr: it may); its guild and the holder.
const char* WhyNoStrike(Session& s, int area, uint32_t& guild, uint32_t& holder, float reach = rules::kAttackRange) {
    guild = OwnGuild(s);
    holder = area >= 1 && area <= rules::kAreaCount ? Holders(s.store)[size_t(area - 1)] : 0;
    if (area < 1 || area > rules::kAreaCount) return "no such statue";
    if (StateNow() != rules::kAreaWarRunning) return "not in the war";
    if (s.areaWar.step != AreaWarPlace::kInside || s.areaWar.area != area) return "not in its area";
    bool applied = false;
    for (const Application& a : Applications(s.store)) applied = applied || (a.guild == guild && a.area == area);
    if (!guild || (!applied && holder != guild)) return "not of an applied guild";
    if (holder == guild) return "own statue";
    if (s.Dead()) return "dead";
    float x = 0, z = 0;
    StatueAt(area, x, z);
    if (std::hypot(x - s.me.x, z - s.me.z) > reach) return "out of reach";
    return nullptr;
}

// One blow on the statue (one transaction): its life left; at 0 it falls to the guild, which holds
// the area from now on and scores the fall's points, and the statue stands again at full life.
bool StrikeStatue(WorldStore& store, int area, uint32_t guild, int32_t blow, int32_t& dealt, int32_t& left) {
    const int32_t life = StatueLife(store, area);
    dealt = std::min(life, blow);
    left = life - dealt;
    return store.InTransaction([&](sqlite3* db) {
        Statement put(db, "INSERT OR REPLACE INTO area_war_statues (area, life) VALUES (?1, ?2)");
        put.Bind(1, int64_t(area)).Bind(2, int64_t(left > 0 ? left : rules::kStatueLife));
        if (!put.Run()) return false;
        if (left > 0) return true;
        Statement own(db, "INSERT OR REPLACE INTO area_war_owners (area, guild) VALUES (?1, ?2)");
        own.Bind(1, int64_t(area)).Bind(2, int64_t(guild));
        Statement score(db, "INSERT INTO area_war_scores (area, guild, score) VALUES (?1, ?2, ?3)"
                            " ON CONFLICT (area, guild) DO UPDATE SET score = score + ?3");
        score.Bind(1, int64_t(area)).Bind(2, int64_t(guild)).Bind(3, int64_t(rules::kStatueFallPoints));
        return own.Run() && score.Run();
    });
}

// The player's blow (a charge's when charge is set): the combat result to the striker, the statue's
// state to the area; the holders hear of the attack, and at the fall the area hears the statue's new
// owner. False when it was not struck.
bool StatueBlow(Session& s, int area, uint32_t guild, bool charge = false) {
    std::lock_guard<std::mutex> lock(g_warLock);
    // Another's blow may have felled it since.
    const uint32_t holder = Holders(s.store)[size_t(area - 1)];
    if (holder == guild) return s.areaWar.striking = false;
    int32_t dealt = 0, left = 0;
    if (!StrikeStatue(s.store, area, guild, charge ? rules::kSiegeChargeBlow : rules::kStatueStrike, dealt, left)) {
        s.areaWar.striking = false;
        Log("%s's strike on the statue of area %d was not kept", s.me.name.c_str(), area);
        return false;
    }
    const uint32_t id = StatueId(area);
    if (!charge) s.Send(0x1301, kit::AttackResultBody(s.me.type, uint32_t(s.me.id), rules::kStatueType, id, 257, dealt, left));
    const bool fell = left == 0;
    TellArea(s, area, 0x221C,
             kit::AreaWarObjectStateNotice(rules::kStatueType, id, fell ? rules::kStatueLife : left, 0,
                                           fell ? guild : holder, rules::kStatueWarValue));
    const auto now = std::chrono::steady_clock::now();
    auto& told = g_attackTold[size_t(area - 1)];
    if (!fell && holder && now >= told) {
        told = now + std::chrono::seconds(rules::kStatueAttackedSeconds);
        const auto body = kit::AreaWarAttackedNotice(uint8_t(area), guild, rules::kStatueType, id);
        for (const GuildMember& m : GuildMembers(s.store, int32_t(holder))) s.hub.SendTo(m.id, 0x222A, body);
    }
    Log(charge ? "%s's charge strikes the statue of area %d for %d (%d left)" : "%s strikes the statue of area %d for %d (%d left)",
        s.me.name.c_str(), area, dealt, left);
    if (!fell) return true;
    s.areaWar.striking = false;
    TellArea(s, area, 0x221B, kit::AreaWarDestroyedNotice(rules::kStatueType, id, guild, holder));
    TellArea(s, area, 0x2222, kit::AreaWarOwnerNotice({id, 0, guild}));
    told = {};
    Guild taker;
    Log("the statue of area %d falls to %s", area,
        FindGuild(s.store, int32_t(guild), taker) ? taker.name.c_str() : "?");
    return true;
}

// 0x1307 on a statue: struck a blow a second until it falls or the player leaves off; a refused strike
// has no answer (as a monster's), the own statue's state is told again so the client knows it is its.
const char* StrikeRequest(Session& s, const kit::LeView& in) {
    const uint32_t type = in.U32(0), id = in.U32(4);
    const int area = type == rules::kStatueType && id > rules::kStatueIdBase &&
                             id <= rules::kStatueIdBase + uint32_t(rules::kAreaCount)
                         ? int(id - rules::kStatueIdBase)
                         : 0;
    uint32_t guild = 0, holder = 0;
    if (const char* why = WhyNoStrike(s, area, guild, holder)) {
        s.areaWar.striking = false;
        if (area && holder && holder == guild && s.areaWar.step == AreaWarPlace::kInside)
            s.Send(0x221C, kit::AreaWarObjectStateNotice(rules::kStatueType, id, StatueLife(s.store, area), 0, holder,
                                                         rules::kStatueWarValue));
        Log("%s's strike on a statue refused: %s", s.me.name.c_str(), why);
        return "statue strike refused";
    }
    if (!s.areaWar.striking) s.areaWar.nextStrike = std::chrono::steady_clock::now();
    s.areaWar.striking = true;
    s.attackTarget = 0;
    return "statue strike";
}

// 0x220D {statue key, item key, inventory, slot}: a guild master registers a siege charge of the
// statue's area on it while the war runs; the charge is used and strikes the statue.
const char* RegisterRequest(Session& s, const kit::LeView& in) {
    const uint32_t type = in.U32(0), id = in.U32(4);
    const int area = type == rules::kStatueType && id > rules::kStatueIdBase &&
                             id <= rules::kStatueIdBase + uint32_t(rules::kAreaCount)
                         ? int(id - rules::kStatueIdBase)
                         : 0;
    Item* item = in.Has(0, 18) ? s.me.FindItem(in.U32(12)) : nullptr;
    Guild guild;
    uint8_t grade = 0;
    uint32_t own = 0, holder = 0;
    const char* why = !in.Has(0, 18) ? "short" : WhyNoStrike(s, area, own, holder, rules::kRegisterReach);
    if (!why && (!GuildOf(s.store, s.me.id, guild, grade) || grade != kGradeMaster)) why = "not the guild master";
    if (!why && (!item || item->type != in.U32(8) || item->place != kBag || item->place != in.U8(16) || item->slot != in.U8(17)))
        why = "no such item in the bags";
    if (!why && rules::SiegeChargeArea(item->type) != area) why = "not a charge of the area";
    kit::QrItemBytes record;
    if (item) record.type = item->type, record.id = item->id, record.inventory = item->place, record.slot = item->slot, record.stack = item->stack;
    if (why) {
        s.Send(0x220D, kit::AreaWarRegisterAnswer(rules::kAreaWarRefused, record));
        Log("%s's war item registration refused: %s", s.me.name.c_str(), why);
        return "war item registration refused";
    }
    const Character before = s.me;
    record.stack = uint8_t(item->stack - 1);
    if (record.stack) item->stack = record.stack;
    else s.me.items.erase(s.me.items.begin() + (item - s.me.items.data()));
    if (!Commit(s, before)) {
        s.me = before;
        record.stack = uint8_t(record.stack + 1);
        s.Send(0x220D, kit::AreaWarRegisterAnswer(rules::kAreaWarRefused, record));
        return "war item registration refused: not kept";
    }
    s.Send(0x220D, kit::AreaWarRegisterAnswer(0, record));
    Log("%s registered a siege charge on the statue of area %d", s.me.name.c_str(), area);
    StatueBlow(s, area, own, true);
    return "war item registration";
}

// 0x2202 {u16 area bits, i32}: a master applies its guild while applications are open, once a war;
// the guild is placed in an area, which its area flags tell.
const char* ApplyRequest(Session& s, const kit::LeView& in) {
    Guild guild;
    uint8_t grade = 0;
    const uint16_t bits = in.Has(0, 2) ? in.U16(0) : 0;
    int area = 0;
    const char* why = !in.Has(0, 2)                                  ? "short"
                      : (bits & rules::kAreaBitsAll) == 0 || (bits & ~rules::kAreaBitsAll) ? "no area named"
                      : StateNow() != rules::kAreaWarFirstState     ? "applications are not open"
                      : !GuildOf(s.store, s.me.id, guild, grade)     ? "not in a guild"
                      : guild.master != s.me.id                      ? "not the master"
                      : !Apply(s.store, uint32_t(guild.id), bits, area) ? "applied already"
                                                                      : nullptr;
    if (why) {
        s.Send(0x2202, kit::AreaWarApplyAnswer(rules::kAreaWarRefused));
        Log("%s's war application refused: %s", s.me.name.c_str(), why);
        return "war application refused";
    }
    s.Send(0x2202, kit::AreaWarApplyAnswer(0));
    s.Send(0x2219, kit::AreaWarFlagsNotice(FightingAreas(s.store, uint32_t(guild.id))));
    Log("%s applied for the war: area %d", guild.name.c_str(), area);
    return "war application";
}

// 0x2204 {page}: this war's applications, one page. While applications are open the player hears so
// first (a player who came in then was not told), which lets its master apply.
const char* ApplicationList(Session& s, const kit::LeView& in) {
    if (!in.Has(0, 1)) {
        s.Send(0x2204, kit::AreaWarApplicationsAnswer(rules::kAreaWarRefused, 1, 1, {}));
        return "war applications refused: short";
    }
    if (StateNow() == rules::kAreaWarFirstState) {
        s.areaWarState = rules::kAreaWarFirstState;
        s.Send(0x2201, kit::AreaWarStateNotice(rules::kAreaWarFirstState, rules::kAreaWarStage));
    }
    const auto holders = Holders(s.store);
    std::vector<kit::AreaWarApplication> entries;
    for (const Application& a : Applications(s.store)) {
        Guild guild;
        Character master;
        if (!FindGuild(s.store, int32_t(a.guild), guild)) continue;
        kit::AreaWarApplication e;
        e.guild = a.guild;
        e.name = guild.name;
        e.master = s.store.Load(guild.master, master) ? master.name : "";
        e.count = int16_t(GuildMembers(s.store, guild.id).size());
        e.limit = rules::kWarMemberLimit;
        e.value = int16_t(std::count(holders.begin(), holders.end(), a.guild));
        e.areas = AreaBit(a.area);
        entries.push_back(e);
        if (int(entries.size()) == rules::kApplicationsPerPage) break;
    }
    s.Send(0x2204, kit::AreaWarApplicationsAnswer(0, 1, 1, entries));
    return "war applications";
}

// 0x2203: the own guild's application: taken when it applied this war (its area flags told again).
const char* OwnApplication(Session& s, const kit::LeView& in) {
    const uint32_t guild = OwnGuild(s);
    bool applied = false;
    for (const Application& a : Applications(s.store)) applied = applied || a.guild == guild;
    if (!in.Has(0, 1) || !guild || !applied) {
        s.Send(0x2203, kit::AreaWarOwnApplicationAnswer(rules::kAreaWarNotApplied));
        return "own war application refused";
    }
    s.Send(0x2203, kit::AreaWarOwnApplicationAnswer(0));
    s.Send(0x2219, kit::AreaWarFlagsNotice(FightingAreas(s.store, guild)));
    return "own war application";
}

// 0x2209 {area}: a guild's member, alive and on no other road, enters an area its guild fights in
// while the war calls up or runs; the client then places the player at the spawn point it chose and
// reports it.
const char* Enter(Session& s, const kit::LeView& in) {
    Guild guild;
    uint8_t grade = 0;
    const uint8_t state = StateNow();
    const int area = in.Has(0, 1) ? in.U8(0) : 0;
    const char* why = !in.Has(0, 1)                                         ? "short"
                      : area < 1 || area > rules::kAreaCount                ? "no such area"
                      : state != rules::kAreaWarCallUp && state != rules::kAreaWarRunning ? "not open now"
                      : !GuildOf(s.store, s.me.id, guild, grade)            ? "not in a guild"
                      : !(FightingAreas(s.store, uint32_t(guild.id)) & AreaBit(area)) ? "not its guild's area"
                      : s.areaWar.step != AreaWarPlace::kOutside            ? "already in"
                      : s.Dead() || s.dungeon.step != DungeonState::kOutside ||
                                s.arena.step != ArenaState::kOutside          ? "on another road"
                                                                              : nullptr;
    if (why) {
        Refuse(s);
        Log("%s's war entry refused: %s", s.me.name.c_str(), why);
        return "war entry refused";
    }
    s.areaWar.step = AreaWarPlace::kWarping;
    s.areaWar.area = uint8_t(area);
    s.areaWar.due = std::chrono::steady_clock::now() + std::chrono::seconds(rules::kTeleportReportSeconds);
    s.attackTarget = 0;
    s.Send(0x2209, kit::AreaWarEnterAnswer(0, 0));
    Log("%s of %s enters war area %d", s.me.name.c_str(), guild.name.c_str(), area);
    return "war entry";
}

// 0x8002 after the entry: the spawn point of the area the client put the player at. The world's word
// puts it on the field's ground and binds it to the portal it goes back to.
const char* Arrived(Session& s, const kit::LeView& in) {
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    const int area = s.areaWar.area;
    if (!in.Has(0, 21) || in.U8(12) != rules::kWarZoneWarpKind || !std::isfinite(y) || !NearSpawnPoint(area, x, z)) {
        s.areaWar = AreaWarPlace{};
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        return "war area arrival refused";
    }
    s.me.x = x, s.me.y = rules::kWarAreaGroundY, s.me.z = z;
    s.Save();
    s.hub.Teleport(s.me.id, x, s.me.y, z);
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, s.me.y, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, s.me.y, z));
    s.Send(0x180D, kit::ReturnPointAnswer(0, rules::kWarBoundPortal));
    s.areaWar.step = AreaWarPlace::kInside;
    s.areaWar.nextPoint = std::chrono::steady_clock::now() + std::chrono::seconds(rules::kScorePointSeconds);
    if (StateNow() == rules::kAreaWarRunning) SendScores(s, area);
    ShowStatue(s, area);
    Log("%s arrived in war area %d", s.me.name.c_str(), area);
    return "warp answered: war area";
}

// 0x8002 once sent out: the client's report of the bound portal it went back to.
const char* CameBack(Session& s, const kit::LeView& in) {
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    const bool ok = in.Has(0, 21) && in.U8(12) == rules::kWarReturnWarpKind && std::isfinite(y) &&
                    std::hypot(x - rules::kWarBoundX, z - rules::kWarBoundZ) <= rules::kArrivalReach;
    s.areaWar = AreaWarPlace{};
    if (!ok) {
        // Anywhere else is off the way back: the start point, where the ground is known.
        s.me.x = s.startX, s.me.y = s.startY, s.me.z = s.startZ;
        s.Save();
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        return "war area return refused";
    }
    s.me.x = x, s.me.y = y, s.me.z = z;
    s.Save();
    s.hub.Teleport(s.me.id, x, y, z);
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, y, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, y, z));
    Log("%s left the war area", s.me.name.c_str());
    return "warp answered: out of the war area";
}

// 0x2223 {area}: the area's statue and its holder (none while nobody holds it).
const char* Owners(Session& s, const kit::LeView& in) {
    const int area = in.Has(0, 1) ? in.U8(0) : 0;
    if (area < 1 || area > rules::kAreaCount) {
        s.Send(0x2223, kit::AreaWarOwnersAnswer(rules::kAreaWarRefused, {}));
        return "war area owners refused";
    }
    const uint32_t holder = Holders(s.store)[size_t(area - 1)];
    std::vector<kit::AreaWarOwner> owners;
    if (holder) owners.push_back({rules::kStatueIdBase + uint32_t(area), 0, holder});
    s.Send(0x2223, kit::AreaWarOwnersAnswer(0, owners));
    return "war area owners";
}

// 0x2218: the guild's points in the area it fights in this war, and how many areas it holds.
const char* Points(Session& s, const kit::LeView& in) {
    Guild guild;
    uint8_t grade = 0;
    if (!in.Has(0, 1) || !GuildOf(s.store, s.me.id, guild, grade)) {
        s.Send(0x2218, kit::AreaWarPointsAnswer(rules::kAreaWarRefused, 0, 0, 0, ""));
        return "war points refused";
    }
    const uint32_t id = uint32_t(guild.id);
    uint32_t points = 0;
    if (const int area = FirstArea(FightingAreas(s.store, id)))
        for (const auto& score : AreaScores(s.store, area))
            if (score.first == id) points = score.second;
    const auto holders = Holders(s.store);
    s.Send(0x2218, kit::AreaWarPointsAnswer(0, points, 0, int32_t(std::count(holders.begin(), holders.end(), id)), guild.name));
    return "war points";
}

// 0x222C: the reward of a guild that holds an area, once a war.
const char* Reward(Session& s, const kit::LeView&) {
    const uint32_t guild = OwnGuild(s);
    const auto holders = Holders(s.store);
    if (!guild || std::find(holders.begin(), holders.end(), guild) == holders.end()) {
        s.Send(0x222C, kit::AreaWarRewardAnswer(rules::kAreaWarNoArea));
        return "war reward refused: no area";
    }
    const int64_t war = WarNumber(SecondsRunning());
    const Character before = s.me;
    Item made;
    if (s.areaWar.rewardedWar == war || !PutInBags(s, rules::kPotionType, 1, made) || !Commit(s, before)) {
        s.me = before;
        s.Send(0x222C, kit::AreaWarRewardAnswer(rules::kAreaWarNotNow));
        return "war reward refused: taken or no room";
    }
    s.areaWar.rewardedWar = war;
    const kit::QrItemBytes record = Record(s.store, made);
    s.Send(0x222C, kit::AreaWarRewardAnswer(0, &record));
    return "war reward";
}

}  // namespace

bool MakeAreaWarTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS area_war_owners (area INTEGER PRIMARY KEY, guild INTEGER NOT"
                            " NULL REFERENCES guilds(id) ON DELETE CASCADE);"
                            "CREATE TABLE IF NOT EXISTS area_war_applications (guild INTEGER PRIMARY KEY REFERENCES"
                            " guilds(id) ON DELETE CASCADE, area INTEGER NOT NULL, wished INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS area_war_scores (area INTEGER NOT NULL, guild INTEGER NOT NULL"
                            " REFERENCES guilds(id) ON DELETE CASCADE, score INTEGER NOT NULL, PRIMARY KEY (area, guild));"
                            "CREATE TABLE IF NOT EXISTS area_war_statues (area INTEGER PRIMARY KEY, life INTEGER NOT"
                            " NULL);"
                            // The clock begins again with the server: a war it stopped in never ends.
                            "DELETE FROM area_war_applications; DELETE FROM area_war_scores;"
                            " DELETE FROM area_war_statues;",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

bool SetAreaWarPeriod(int seconds) {
    if (seconds < rules::kAreaWarPeriodMin || seconds > rules::kAreaWarPeriodMax) return false;
    g_period = seconds;
    return true;
}

uint8_t AreaWarStateAt(int64_t seconds, int& left) {
    const int sixth = g_period / 6;
    int64_t into = seconds % (int64_t(sixth) * 6);
    for (int k = 0; k < 4; ++k) {
        const int64_t length = int64_t(rules::kAreaWarSixths[k]) * sixth;
        if (into < length || k == 3) {
            left = int(length - into);
            return uint8_t(rules::kAreaWarFirstState + k);
        }
        into -= length;
    }
    return rules::kAreaWarFirstState;
}

void AreaWarTurn(Session& s) {
    Advance(s.store);
    AreaWarPlace& place = s.areaWar;
    const auto now = std::chrono::steady_clock::now();
    if (place.step == AreaWarPlace::kWarping && now >= place.due) {
        place = AreaWarPlace{};
        Log("%s's war entry lapsed: no arrival reported", s.me.name.c_str());
    }
    if (place.step == AreaWarPlace::kLeaving && now >= place.due) {
        place = AreaWarPlace{};
        s.me.x = s.startX, s.me.y = s.startY, s.me.z = s.startZ;
        s.Save();
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        Log("%s did not go back from the war area: put at the start point", s.me.name.c_str());
    }
    // The player's blows on its area's statue, while it may strike.
    if (place.striking && now >= place.nextStrike) {
        place.nextStrike = now + std::chrono::milliseconds(rules::kPlayerAttackMs);
        uint32_t guild = 0, holder = 0;
        if (const char* why = WhyNoStrike(s, place.area, guild, holder)) {
            place.striking = false;
            Log("%s leaves off the statue: %s", s.me.name.c_str(), why);
        } else {
            StatueBlow(s, place.area, guild);
        }
    }
    int left = 0;
    const int64_t running = SecondsRunning();
    const uint8_t state = AreaWarStateAt(running, left);
    // The war's next state, the entry's or the way out's lapse, the next blow and the next point.
    s.DueAt(g_started + std::chrono::seconds(running + std::max(left, 1)));
    if (place.step == AreaWarPlace::kWarping || place.step == AreaWarPlace::kLeaving) s.DueAt(place.due);
    if (place.striking) s.DueAt(place.nextStrike);
    // A fighter in its area scores for its guild each second of the war.
    if (place.step == AreaWarPlace::kInside && state == rules::kAreaWarRunning && now >= place.nextPoint) {
        place.nextPoint = now + std::chrono::seconds(rules::kScorePointSeconds);
        const uint32_t guild = AreaAt(s.me.x, s.me.z) == place.area ? OwnGuild(s) : 0;
        if (guild && (FightingAreas(s.store, guild) & AreaBit(place.area))) {
            AddPoint(s.store, place.area, guild);
            SendScores(s, place.area);
        }
    }
    if (place.step == AreaWarPlace::kInside && state == rules::kAreaWarRunning) s.DueAt(place.nextPoint);
    if (state == s.areaWarState) return;
    const bool first = s.areaWarState == 0;
    s.areaWarState = state;
    // Applications being open is nothing to tell a player who just came in.
    if (first && state == rules::kAreaWarFirstState) return;
    // The call-up and the war remind a fighter's guild of its areas.
    if (state == rules::kAreaWarCallUp || state == rules::kAreaWarRunning)
        if (const uint8_t bits = FightingAreas(s.store, OwnGuild(s))) s.Send(0x2219, kit::AreaWarFlagsNotice(bits));
    s.Send(0x2201, kit::AreaWarStateNotice(state, rules::kAreaWarStage));
    if (state == rules::kAreaWarRunning) SendScores(s, FollowedArea(s));
    // A player who comes in after the war's end has not seen it end.
    if (state == rules::kAreaWarOver && !first) {
        const auto holders = Holders(s.store);
        for (int area = 1; area <= rules::kAreaCount; ++area)
            s.Send(0x2222, kit::AreaWarOwnerNotice({rules::kStatueIdBase + uint32_t(area), 0, holders[size_t(area - 1)]}));
        s.Send(0x220F, kit::AreaWarResultNotice(holders[size_t(FollowedArea(s) - 1)]));
    }
    Log("the area-occupation war: state %u for %s (%d s left)", state, s.me.name.c_str(), left);
    if (state == rules::kAreaWarOver && place.step == AreaWarPlace::kInside) {
        place.step = AreaWarPlace::kLeaving;
        place.striking = false;
        place.due = now + std::chrono::seconds(rules::kTeleportReportSeconds);
        s.DueAt(place.due);
        s.Send(0x1204, kit::EntityGoneBody(rules::kStatueType, StatueId(place.area)));
        s.Send(0x220A, kit::AreaWarLeaveNotice());
        Log("%s is sent out of the war area", s.me.name.c_str());
    }
}

const char* HandleAreaWarRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x2202: return ApplyRequest(s, in);
        case 0x2203: return OwnApplication(s, in);
        case 0x2204: return ApplicationList(s, in);
        case 0x2209: return Enter(s, in);
        case 0x2223: return Owners(s, in);
        case 0x2218: return Points(s, in);
        case 0x222C: return Reward(s, in);
        case 0x220D: return RegisterRequest(s, in);
        case 0x1307:
            return in.Has(0, 25) && in.U32(0) >> 16 == rules::kStatueType >> 16 ? StrikeRequest(s, in) : nullptr;
        case 0x1308:
            s.areaWar.striking = false;
            return nullptr;
        case 0x8002:
            if (s.areaWar.step == AreaWarPlace::kWarping) return Arrived(s, in);
            if (s.areaWar.step == AreaWarPlace::kLeaving) return CameBack(s, in);
            return nullptr;
        default: return nullptr;
    }
}

void AreaWarLeftWorld(Session& s) {
    if (s.areaWar.step == AreaWarPlace::kOutside) return;
    if (InWarArea(s.me.x, s.me.z)) s.me.x = s.startX, s.me.y = s.startY, s.me.z = s.startZ;
    s.areaWar = AreaWarPlace{};
}

void OutOfTheWarArea(Character& c, float startX, float startY, float startZ) {
    if (InWarArea(c.x, c.z)) c.x = startX, c.y = startY, c.z = startZ;
}

}  // namespace demo
