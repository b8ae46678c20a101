// The area-occupation war on the server's clock: every player hears the state as it changes; the war's
// start brings the guilds' scores and the time left, its end the winner (the residents' guild, which
// holds the areas while nobody fights for them).
#include "AreaWar.h"

#include "AreaWarRules.h"
#include "Session.h"
#include "SocialRules.h"
#include "SocialStore.h"

#include "support/AreaWarBodies.h"

#include <atomic>
#include <chrono>

namespace demo {
namespace {

std::atomic<int> g_period{rules::kAreaWarPeriodSeconds};
const std::chrono::steady_clock::time_point g_started = std::chrono::steady_clock::now();

uint32_t HoldingGuild(Session& s) {
    Guild guild;
    return FindGuildByName(s.store, rules::kResidentGuild, guild) ? uint32_t(guild.id) : 0;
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
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - g_started).count();
    int left = 0;
    const uint8_t state = AreaWarStateAt(seconds, left);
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
}

}  // namespace demo
