// The area-occupation war on the server's clock: every player hears the state as it changes; the war's
// start brings the guilds' scores and the time left, its end the winner (the residents' guild, which
// holds the areas while nobody fights for them). A guild's member enters area 1 at the war gate during
// the call-up and the war, and is sent out when it ends.
#include "AreaWar.h"

#include "AreaWarRules.h"
#include "Dungeon.h"
#include "Session.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "TravelRules.h"

#include "support/AreaWarBodies.h"
#include "support/TravelBodies.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace demo {
namespace {

std::atomic<int> g_period{rules::kAreaWarPeriodSeconds};
const std::chrono::steady_clock::time_point g_started = std::chrono::steady_clock::now();

uint32_t HoldingGuild(Session& s) {
    Guild guild;
    return FindGuildByName(s.store, rules::kResidentGuild, guild) ? uint32_t(guild.id) : 0;
}

int64_t SecondsRunning() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - g_started).count();
}

uint8_t StateNow() {
    int left = 0;
    return AreaWarStateAt(SecondsRunning(), left);
}

bool InWarArea(float x, float z) {
    const rules::MapPieceRule* piece = rules::PieceAt(x, z);
    return piece && piece->tileX == rules::kWarAreaTileX && piece->tileZ == rules::kWarAreaTileZ;
}

bool NearSpawnPoint(float x, float z) {
    for (int k = 0; k < 4; ++k)
        if (std::hypot(x - rules::kWarSpawnX[k], z - rules::kWarSpawnZ[k]) <= rules::kArrivalReach) return true;
    return false;
}

void Refuse(Session& s) { s.Send(0x2209, kit::AreaWarEnterAnswer(rules::kAreaWarRefused, 0)); }

// 0x2209 {area}: a guild's member, alive and on no other road, enters area 1 while the war calls up
// or runs; the client then places the player at the spawn point it chose and reports it.
const char* Enter(Session& s, const kit::LeView& in) {
    Guild guild;
    uint8_t grade = 0;
    const uint8_t state = StateNow();
    const char* why = !in.Has(0, 1)                                         ? "short"
                      : in.U8(0) != rules::kAreaWarOpenArea                 ? "an area without ground"
                      : state != 2 && state != rules::kAreaWarRunning       ? "not open now"
                      : !GuildOf(s.store, s.me.id, guild, grade)            ? "not in a guild"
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
    s.areaWar.due = std::chrono::steady_clock::now() + std::chrono::seconds(rules::kTeleportReportSeconds);
    s.attackTarget = 0;
    s.Send(0x2209, kit::AreaWarEnterAnswer(0, 0));
    Log("%s of %s enters war area %u", s.me.name.c_str(), guild.name.c_str(), rules::kAreaWarOpenArea);
    return "war entry";
}

// 0x8002 after the entry: the spawn point the client put the player at. The world's word puts it on
// the field's ground and binds it to the portal it goes back to.
const char* Arrived(Session& s, const kit::LeView& in) {
    const float x = in.F32(0), y = in.F32(4), z = in.F32(8);
    if (!in.Has(0, 21) || in.U8(12) != rules::kWarZoneWarpKind || !std::isfinite(y) || !NearSpawnPoint(x, z)) {
        s.areaWar = AreaWarPlace{};
        s.Send(0x8002, kit::WarpAnswer(rules::kWarpRefused, s.me.x, s.me.y, s.me.z));
        return "war area arrival refused";
    }
    s.me.x = x, s.me.y = rules::kWarAreaGroundY, s.me.z = z;
    s.Save();
    s.hub.Walk(s.me.id, 0x60006, x, s.me.y, z);
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, s.me.y, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, s.me.y, z));
    s.Send(0x180D, kit::ReturnPointAnswer(0, rules::kWarBoundPortal));
    s.areaWar.step = AreaWarPlace::kInside;
    Log("%s arrived in war area %u", s.me.name.c_str(), rules::kAreaWarOpenArea);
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
    s.hub.Walk(s.me.id, 0x60006, x, y, z);
    s.Send(0x1E0D, kit::EntityTeleportBody(s.me.type, uint32_t(s.me.id), x, y, z));
    s.Send(0x8002, kit::WarpAnswer(0, x, y, z));
    Log("%s left the war area", s.me.name.c_str());
    return "warp answered: out of the war area";
}

}  // namespace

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
    int left = 0;
    const uint8_t state = AreaWarStateAt(SecondsRunning(), left);
    if (state == s.areaWarState) return;
    const bool first = s.areaWarState == 0;
    s.areaWarState = state;
    // Applications being open is nothing to tell a player who just came in.
    if (first && state == rules::kAreaWarFirstState) return;
    s.Send(0x2201, kit::AreaWarStateNotice(state, rules::kAreaWarCount));
    const uint32_t holder = HoldingGuild(s);
    if (state == rules::kAreaWarRunning) s.Send(0x2220, kit::AreaWarScoresNotice(left, {{holder, 0}}));
    // A player who comes in after the war's end has not seen it end.
    if (state == rules::kAreaWarOver && !first) s.Send(0x220F, kit::AreaWarResultNotice(holder));
    Log("the area-occupation war: state %u for %s (%d s left)", state, s.me.name.c_str(), left);
    if (state == rules::kAreaWarOver && place.step == AreaWarPlace::kInside) {
        place.step = AreaWarPlace::kLeaving;
        place.due = now + std::chrono::seconds(rules::kTeleportReportSeconds);
        s.Send(0x220A, kit::AreaWarLeaveNotice());
        Log("%s is sent out of the war area", s.me.name.c_str());
    }
}

const char* HandleAreaWarRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    switch (opcode) {
        case 0x2209: return Enter(s, in);
        case 0x2223:
            // No statues stand in the demo's area: no point to own.
            s.Send(0x2223, kit::AreaWarOwnersAnswer(in.Has(0, 1) ? 0 : rules::kAreaWarRefused, {}));
            return in.Has(0, 1) ? "war area owners" : "war area owners refused: short";
        case 0x2218: {
            Guild guild;
            uint8_t grade = 0;
            if (!in.Has(0, 1) || !GuildOf(s.store, s.me.id, guild, grade)) {
                s.Send(0x2218, kit::AreaWarPointsAnswer(rules::kAreaWarRefused, 0, 0, 0, ""));
                return "war points refused";
            }
            s.Send(0x2218, kit::AreaWarPointsAnswer(0, 0, 0, 0, guild.name));
            return "war points";
        }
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
