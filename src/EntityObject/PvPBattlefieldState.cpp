/*
 * Turns server messages and the clock into a client-side battle state machine. Message handlers
 * mostly store what arrives, and Update then runs one fixed sequence: apply a new schedule, derive
 * phase and zone, enter or leave the battlefield, and act on the phase. One-time effects such as
 * announcements and music changes come from comparing the current phase, zone and remaining
 * seconds with the values the previous Update stored. All state is static and shared, so the order
 * of steps inside Update matters.
 */
#include "EntityObject/PvPBattlefieldState.h"
#include "Network/ItemPetMessages.h"
#include "rules/PortalRules.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/WorldMessageKit.h"
#include "Network/WorldStateMessages.h"
#include "Text/Placeholders.h"
#include "app/state/ServerTime.h"
#include "effectengine/BgmMgr.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "platform/CalendarTime.h"
#include "tables/PortalMgr.h"
#include "tables/PvPArenaData.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kWaitMusic = "power_pvp02.mp3";
const char* const kBattleMusic = "power_pvp03.mp3";
const char* const kAfterMusic = "power_pvp01.mp3";

void Sound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

void PlayStream(const char* name) {
    std::string stream = name;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlayStream(stream, true, 0.0f);
}

void StopStream(const char* name, float fadeSeconds) {
    std::string stream = name;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopStream(stream, fadeSeconds);
}

// A missing text manager or a missing text gives an empty string, because building a std::string
// from a null pointer is undefined.
std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// The text with its first "{0}" replaced by number, as the banner's first or second line.
void Announce(int textId, bool firstLine, int number = 0, bool withNumber = false) {
    std::string text = Text(textId);
    if (withNumber) ReplaceBraceZeroWithNumber(text, number, text);
    screens::ShowNotification(text, firstLine);
}

void CloseLaterWhenOpen(int windowId) {
    if (screens::IsWindowOpen(windowId)) screens::CloseWindowLater(windowId);
}

// The value is stored before the window is told, because the window reads it from the shared
// state. ShowScore keeps the same order.
void ShowRemain(int seconds) {
    PvPBattlefieldState::s_shownRemain = seconds;
    screens::TellWindow(PvPBattlefieldState::kStatusWindow, PvPBattlefieldState::kRemainShown);
}

void ShowScore(const PvPBattlefieldState::Score& score) {
    PvPBattlefieldState::s_shownScore = score;
    screens::TellWindow(PvPBattlefieldState::kStatusWindow, PvPBattlefieldState::kScoreShown);
}

void SendByte(uint32_t opcode, uint8_t value) { worldmsg::Request().U8(value).Send(opcode); }

bool LocalTime(int64_t now, plat::LocalTime& out) { return plat::TimeToLocalCalendar(now, out); }

bool PlayerIsDead() { return g_pPlayerEntity && g_pPlayerEntity->IsDeadState(); }

}  // namespace

// Any team value other than 2 counts as team 1. This only marks the assignment as pending; Update
// calls Enter once the player's position lies in zone 1 or 5.
std::string PvPBattlefieldState::OnTeamAssigned(int team) {
    s_team = team == 2 ? 2 : 1;
    ShowRemain(0);
    ShowScore({});
    s_playerKills = 0;
    s_monsterKills = 0;
    // Team 1 uses portal indices 0 to 4 and team 2 uses 5 to 9. For team 2, a draw of 3 gives n =
    // 7, and n % 5 + 1 turns that into the name ending in H03.
    const int n = RandomIntSpan(1, 5) - 1 + (s_team == 2 ? 5 : 0);
    s_teamAssigned = true;
    char name[32];
    std::snprintf(name, sizeof(name), "PORTAL_PVP_Arena_%c%02d", s_team == 2 ? 'H' : 'A', n % 5 + 1);
    const bool warped = PortalRules::WarpToPvpArena(n);
    // A summoned item pet is put away for the arena (nothing is sent without one).
    RequestItemPetDismiss();
    return warped ? name : std::string();
}

void PvPBattlefieldState::OnAffectGained(const std::string& skillName) {
    if (!s_inBattlefield) return;
    std::string text = Text(1950013);
    ReplaceBraceZero(text, skillName, text);
    screens::ShowNotification(text, true);
}

// The skill name must go in first: it takes the first "{0}" and leaves the next one for the level.
// The level counts from zero, so level 4 is shown as 5.
void PvPBattlefieldState::OnAffectLevel(const std::string& skillName, int level) {
    if (!s_inBattlefield) return;
    std::string text = Text(1950014);
    ReplaceBraceZero(text, skillName, text);
    ReplaceBraceZeroWithNumber(text, level + 1, text);
    screens::ShowNotification(text, true);
}

// Without a player entity the zone test is skipped, and the schedule and phase alone decide.
bool PvPBattlefieldState::CanRequestEntry() {
    if (ScheduleValue(0) <= 0 || s_phase != kPreparation) return false;
    return !g_pPlayerEntity || GetZone(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z) == 0;
}

void PvPBattlefieldState::GetScheduleText(std::string& out) {
    const int64_t now = g_ServerTime.Now();
    if (!screens::ChatExists() || ScheduleValue(0) <= 0 || now <= 0 || s_startTime <= 0) return;
    switch (s_phase) {
        case kIdle:
        case kCallUp: {
            // Once the start has passed there is no coming date to show, so out stays as the
            // caller left it.
            if (s_startTime <= now) return;
            std::string day;
            plat::LocalTime start{};
            // The weekdays are texts 1931001 to 1931007, Monday first.
            if (LocalTime(s_startTime, start)) day = Text(1931001 + (start.weekday + 6) % 7);
            // The clock value packs hours and minutes as hhmm. 905 gives hour "9" and minutes
            // "05"; only the minutes are padded.
            const int clock = ScheduleValue(8);
            char minutes[16];
            std::snprintf(minutes, sizeof(minutes), "%02d", clock % 100);
            std::string text = Text(1950015);
            ReplacePlaceholder(text, "{date}", day, text);
            ReplacePlaceholder(text, "{hh}", std::to_string(clock / 100), text);
            ReplacePlaceholder(text, "{mm}", minutes, text);
            out = text;
            return;
        }
        case kPreparation: out = Text(1950016); return;
        case kFighting:
        case kResultPhase: out = Text(1950017); return;
        default: return;
    }
}

void PvPBattlefieldState::OnStatus(int32_t a, int32_t b, int32_t playerKills, int32_t monsterKills,
                                   const std::string& name, int32_t e) {
    ShowScore({a, b, playerKills, monsterKills, name, e});
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    // A sound plays only when a count rises above the highest one stored. The new count is stored
    // even if the sound is skipped because it is still playing, so a quick series of kills does
    // not queue up sounds for later updates.
    const auto killSound = [&](int32_t count, int32_t& stored, const char* name) {
        if (count <= stored) return;
        std::string file = name;
        if (sound && !sound->IsSoundPlaying(file)) sound->PlaySound(name, false, 0.0f);
        stored = count;
    };
    killSound(playerKills, s_playerKills, "pw_killplayer.wav");
    killSound(monsterKills, s_monsterKills, "pw_killmonster.wav");
}

void PvPBattlefieldState::OnScheduleChanged(int32_t) { SendByte(kBattlefieldInfoOpcode, 0); }

void PvPBattlefieldState::OnRewardItem(const QR_ITEM& record) {
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->ReceiveItem(record, "pvp arena reward item - RecieveRewardItem", "pvp arena reward item create fail");
}

// The record must hold at least kScheduleSize readable bytes. Nothing is derived here, as the
// start time depends on the server clock that Update passes to ApplySchedule.
void PvPBattlefieldState::OnSchedule(const uint8_t* record) {
    std::memcpy(s_schedule, record, kScheduleSize);
    s_scheduleChanged = true;
}

void PvPBattlefieldState::OnResult(const uint8_t* record) {
    std::memcpy(s_result, record, kResultSize);
    const int64_t now = g_ServerTime.Now();
    // Moving the end of the battle to the current offset makes ComputePhase leave kFighting on the
    // next Update. With a start at 1000, a result at 1900 and a result length of 60, the battle
    // ends at offset 900 and the result phase at 960.
    s_battleEndOffset = int(now - s_startTime);
    s_resultEnd = s_battleEndOffset + ScheduleValue(24);
}

// Reads a little-endian 32-bit value at a byte offset, whatever the host's byte order or the
// alignment. The offset must be at most kScheduleSize - 4.
int32_t PvPBattlefieldState::ScheduleValue(int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(s_schedule[at + i]) << (8 * i);
    return int32_t(v);
}

bool PvPBattlefieldState::ClampMoveTarget(const float position[3], const float direction[3], float out[3]) {
    if (!s_inBattlefield || s_team == 0 || s_zone == 0 || s_phase != kGatePhase) return false;
    // Team 1 advances toward higher x and team 2 toward lower x. A direction with no x component
    // is not an advance, so it is left alone.
    const bool toward = (s_team == 1 && direction[0] > 0.0f) || (s_team == 2 && direction[0] < 0.0f);
    if (!toward) return false;
    for (int i = 0; i < 3; ++i) out[i] = position[i] + 300.0f * direction[i];
    // Only x is limited; the other two coordinates keep the full 300-unit step. For team 1 at x =
    // 1251200 with direction 1, the target 1251500 becomes 1251300.
    out[0] = s_team == 1 ? std::min(out[0], kTeam1GateX) : std::max(out[0], kTeam2GateX);
    return true;
}

// Rooms 1002 to 1006 map to zones 1 to 5, so room 1004 is zone 3. A missing region manager gives
// room -1 and therefore zone 0.
int PvPBattlefieldState::GetZone(float x, float z) {
    if (x <= 0.0f && z <= 0.0f) return 0;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const int room = regions ? regions->GetRoom1002To1006(x, z) : -1;
    return room >= 1002 && room <= 1006 ? room - 1001 : 0;
}

int PvPBattlefieldState::ComputePhase(int64_t now, int& remaining) {
    if (ScheduleValue(0) == 0) return kNoSchedule;
    // Signed seconds since the start, negative before it. The tests below run in ascending order,
    // so each one relies on the earlier ones having failed. For example, d = -400 is kIdle with
    // 100 seconds left until the call-up, and d = -120 is kCallUp with 120 left.
    const int32_t d = int32_t(uint32_t(uint64_t(now - s_startTime)));
    if (d < -kCallUpSeconds) {
        remaining = -kCallUpSeconds - d;
        return kIdle;
    }
    if (d < 0) {
        remaining = -d;
        return kCallUp;
    }
    if (d < s_entryEnd) {
        remaining = s_entryEnd - d;
        return kPreparation;
    }
    if (d < s_battleEndOffset) {
        remaining = s_battleEndOffset - d;
        return kFighting;
    }
    if (d < s_resultEnd) {
        remaining = s_resultEnd - d;
        return kResultPhase;
    }
    // After the result phase the schedule is idle again with nothing to count down, until a new
    // schedule moves the start time.
    remaining = 0;
    return kIdle;
}

void PvPBattlefieldState::ApplySchedule(int64_t now) {
    // A missing option keeps the revival times of the previous one.
    if (CPvPArenaData::HasInstance())
        if (const PvPArenaZone* option = CPvPArenaData::GetInstance()->GetZone(ScheduleValue(52))) s_option = *option;
    plat::LocalTime local{};
    int64_t midnight = 0;
    if (LocalTime(now, local)) {
        // Weekdays count from Sunday = 1.
        int days = ScheduleValue(4) - (local.weekday + 1);
        if (days < 0) days += 7;
        local.hour = local.minute = local.second = 0;
        if (plat::LocalCalendarToTime(local, midnight)) {
            const int clock = ScheduleValue(8) % 10000;
            const int hours = clock / 100, minutes = clock % 100;
            // The start counts from today's local midnight. Two days ahead at clock 2030 gives
            // ((48 + 20) * 60 + 30) * 60 = 246600 seconds. If either calendar conversion fails,
            // the previous start time stays.
            s_startTime = midnight + ((int64_t(days) * 24 + hours) * 60 + minutes) * 60;
        }
    }
    const int entry = ScheduleValue(12), battle = ScheduleValue(20), result = ScheduleValue(24);
    // These three are running sums measured from the start, in the form ComputePhase compares
    // against. They replace an end that OnResult may have brought forward.
    s_entryEnd = entry;
    s_battleEndOffset = entry + battle;
    s_resultEnd = entry + battle + result;
    // The schedule gives the warnings as time elapsed in the battle, and they are stored as time
    // remaining. A 1200-second battle with a value of 900 warns at 300 seconds left. A mark of
    // zero or less disables the warning.
    s_warning1 = battle - ScheduleValue(28);
    s_warning2 = battle - ScheduleValue(32);
    s_warning1Shown = s_warning2Shown = false;
    s_scheduleChanged = false;
}

void PvPBattlefieldState::Update() {
    const int64_t now = g_ServerTime.Now();
    // Without a server time no phase can be derived, so the whole step waits, including the first
    // schedule request.
    if (now <= 0) return;
    int remaining = 0;
    if (s_scheduleChanged) ApplySchedule(now);
    // The phase must be known before Enter runs, because Enter starts the idle timer and that
    // depends on the phase.
    s_phase = ComputePhase(now, remaining);
    s_zone = g_pPlayerEntity ? GetZone(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z) : 0;
    if (s_teamAssigned && (s_zone == 1 || s_zone == 5)) Enter();
    // Reset runs on the change from inside to outside, not for as long as the player is outside.
    // Otherwise it would clear s_teamAssigned while the player is still on the way to the arena.
    if (s_zone == 0 && s_previousZone != 0) Reset();

    switch (s_phase) {
        case kCallUp:
            // Requiring the previous phase keeps this to one announcement. A client that gets its
            // first schedule in mid call-up comes from kNoSchedule and stays silent.
            if (s_previousPhase == kIdle) {
                Announce(1950000, true);
                Sound("pw_enter.wav");
            }
            break;
        case kPreparation:
            if (s_previousPhase == kCallUp) Announce(1950001, true);
            if (!s_inBattlefield) break;
            ShowRemain(remaining);
            if (remaining <= 30) {
                if (s_previousRemaining > 30) Announce(1950002, true);
                // Update runs each frame, so the countdown text and sound are tied to a change of
                // the second.
                if (remaining != s_previousRemaining) {
                    Announce(1950003, false, remaining, true);
                    if (remaining <= 10) Sound("pw_count.wav");
                }
                // The 10-second fade begins as the countdown passes 10, so the waiting music ends
                // about when the battle starts.
                if (remaining <= 10 && s_previousRemaining > 10) StopStream(kWaitMusic, 10.0f);
            }
            CheckIdle(now);
            break;
        case kFighting: {
            if (!s_inBattlefield) break;
            ShowRemain(remaining);
            if (s_previousPhase == kPreparation) StartBattle();
            // A warning is due when the remaining time passes its mark this frame.
            const auto warn = [&](bool& shown, int mark, const char* sound, int text) {
                // Testing for a crossing rather than equality catches skipped seconds: with a mark
                // of 600, going from 602 to 599 still warns. Entering when the mark is already
                // behind does not.
                if (shown || mark <= 0 || !(remaining <= mark && mark < s_previousRemaining)) return;
                Sound(sound);
                Announce(text, true);
                shown = true;
            };
            warn(s_warning1Shown, s_warning1, "pw_time01.wav", 1950005);
            warn(s_warning2Shown, s_warning2, "pw_time02.wav", 1950006);
            // The enemy base is zone 5 for team 1 and zone 1 for team 2. It counts as reached when
            // the player steps in from the neighbouring zone, so standing there does not repeat
            // the alert.
            const bool enemyBase = (s_team == 1 && s_zone == 5 && s_previousZone == 4) ||
                                   (s_team == 2 && s_zone == 1 && s_previousZone == 2);
            if (enemyBase) {
                Announce(1931033, true);
                screens::OpenWindow(kBaseEffectWindow);
            }
            CheckRespawn(now);
            CheckIdle(now);
            break;
        }
        case kResultPhase: {
            if (!s_inBattlefield) break;
            if (s_previousPhase == kFighting) {
                // A player still dead when the fighting ends is revived at once, without waiting
                // out the respawn time.
                RequestRespawn();
                EndBattle();
            }
            const int resultLength = ScheduleValue(24);
            // The result appears 5 seconds into the phase. s_resultPending stays set until this
            // code opens the window itself.
            if (s_resultPending && remaining <= resultLength - 5) {
                if (!screens::IsWindowOpen(kResultWindow)) {
                    screens::ToggleWindow(kResultWindow);
                    screens::TellWindow(kResultWindow, kResultShown);
                    s_resultPending = false;
                    StopStream(kBattleMusic, 0.0f);
                    // The winning team hears a sound here and gets its closing music 17 seconds
                    // into the phase, through the check below. Otherwise the music starts now, and
                    // s_resultMusic keeps it from starting twice. The initial 255 matches neither
                    // team.
                    if (s_result[0] == s_team) {
                        Sound("pw_win.wav");
                    } else {
                        PlayStream(kAfterMusic);
                        s_resultMusic = true;
                    }
                }
                CloseLaterWhenOpen(kStatusWindow);
            }
            if (remaining <= resultLength - 17 && !s_resultMusic) {
                PlayStream(kAfterMusic);
                s_resultMusic = true;
            }
            break;
        }
        default:
            break;
    }
    // Stored last, since the checks above need the values of the previous frame.
    s_previousRemaining = remaining;
    s_previousZone = s_zone;
    s_previousPhase = s_phase;
    // Sent once after a valid server time is known; Clear arms it again.
    if (!s_scheduleRequested) {
        SendByte(kBattlefieldEntryStateOpcode, 0);
        s_scheduleRequested = true;
    }
    MidnightRefresh(now);
}

void PvPBattlefieldState::StartBattle() {
    Announce(1950004, true);
    StopStream(kWaitMusic, 0.0f);
    Sound("pw_battlestart.wav");
    PlayStream(kBattleMusic);
    s_warning1Shown = s_warning2Shown = false;
}

void PvPBattlefieldState::EndBattle() {
    Announce(1950007, true);
    StopStream(kBattleMusic, 5.0f);
    s_resultMusic = false;
}

// Clears s_teamAssigned, so it runs once per assignment.
void PvPBattlefieldState::Enter() {
    if (!screens::IsWindowOpen(kStatusWindow)) screens::ToggleWindow(kStatusWindow);
    CloseLaterWhenOpen(315);
    CloseLaterWhenOpen(276);
    s_teamAssigned = false;
    s_inBattlefield = true;
    // Zeroing first lifts the switched-off state of -1, at which RestartIdleTimer would return
    // early. s_inBattlefield must also be set already, or the timer would stay at 0.
    s_idleSince = 0;
    RestartIdleTimer();
    // emplace keeps an entry that already exists for the player, unlike OnPlayerTeam, which
    // overwrites.
    if (g_pPlayerEntity) s_teams.emplace(g_pPlayerEntity->GetId(), uint8_t(s_team));
    // The map's background music is stopped so that it does not play over the waiting music.
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance(); sound && CBgmMgr::GetInstance()) {
        std::string current = CBgmMgr::GetInstance()->GetPlayingMusic();
        if (!current.empty() && sound->IsStreamPlaying(current)) sound->StopStream(current, 0.0f);
    }
    PlayStream(kWaitMusic);
}

// Drops the player's part in the battle but keeps the schedule, start time and phase, which go on
// running for someone outside.
void PvPBattlefieldState::Reset() {
    s_team = 0;
    s_result[0] = 255;
    s_teamAssigned = false;
    s_inBattlefield = false;
    s_resultPending = true;
    s_respawnAt = -1;
    s_resultMusic = false;
    s_playerKills = s_monsterKills = 0;
    s_idleSince = 0;
    s_teams.clear();
    CloseLaterWhenOpen(kStatusWindow);
    CloseLaterWhenOpen(kResultWindow);
    RequestRespawn();
    for (const char* stream : {kAfterMusic, kWaitMusic, kBattleMusic}) StopStream(stream, 0.0f);
}

// Once the idle report has been sent the timer stays off until Enter, Reset or Clear zeroes it. In
// phases other than preparation and battle it is set to 0, which means not timing.
void PvPBattlefieldState::RestartIdleTimer() {
    if (s_idleSince == -1) return;
    s_idleSince = s_inBattlefield && (s_phase == kPreparation || s_phase == kFighting) ? g_ServerTime.Now() : 0;
}

// Does nothing for a living player, so callers need not check first. Clearing s_respawnAt after
// sending stops CheckRespawn from asking again on the next frame.
void PvPBattlefieldState::RequestRespawn() {
    if (!PlayerIsDead()) return;
    SummonAnswer answer;
    answer.answer = 6;
    // The summon answer's packer closes the question boxes (kinds 49, 21, 22).
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(RCM_MAP_SUMMON_ANSWER, &answer, g_NullNuvorID2);
    s_respawnAt = -1;
}

bool PvPBattlefieldState::OnOwnDeath() {
    if (!s_inBattlefield || ScheduleValue(0) <= 0 || s_team == 0 || !g_pPlayerEntity) return false;
    const int zone = GetZone(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z);
    if (zone == 0) return false;
    const PvPArenaZone* times = &s_option;
    int wait = 0;
    {
        const bool home = s_team == 1;
        // The zones run from team 1's base (1) to team 2's base (5), so the times mirror around
        // zone 3. A team 2 player dying in zone 5 waits the home base time, and one dying in zone
        // 1 the away base time. Zone 0 has already returned, so default means zone 5.
        switch (zone) {
            case 1: wait = home ? times->HomeBaseRevivalTime : times->AwayBaseRevivalTime; break;
            case 2: wait = home ? times->HomeRevivalTime : times->AwayRevivalTime; break;
            case 3: wait = times->DeadZoneRevivalTime; break;
            case 4: wait = home ? times->AwayRevivalTime : times->HomeRevivalTime; break;
            default: wait = home ? times->AwayBaseRevivalTime : times->HomeBaseRevivalTime; break;
        }
    }
    s_respawnAt = g_ServerTime.Now() + wait;
    Sound("pw_die.wav");
    return true;
}

void PvPBattlefieldState::CheckRespawn(int64_t now) {
    if (s_respawnAt == -1) return;
    // A player revived by other means cancels the wait, so no late request goes out.
    if (!PlayerIsDead()) {
        s_respawnAt = -1;
        return;
    }
    if (now >= s_respawnAt) {
        RequestRespawn();
        return;
    }
    Announce(1950009, false, int(s_respawnAt - now), true);
}

// Sends one report when the timer has run for more than 300 seconds, then sets it to -1 so later
// frames do not repeat it.
void PvPBattlefieldState::CheckIdle(int64_t now) {
    if (s_idleSince == 0 || s_idleSince == -1) return;
    if (now - s_idleSince > kIdleReportSeconds) {
        SendByte(kBattlefieldStayOpcode, 1);
        s_idleSince = -1;
    }
}

// Sends one request per local midnight. State 0 waits for 00:00:01 to 00:00:05, the next call
// sends and moves to state 2, and state 2 holds until the second passes 5. Without state 2 the
// request would repeat within those five seconds. If the local time cannot be read, the -1 values
// match no window.
void PvPBattlefieldState::MidnightRefresh(int64_t now) {
    plat::LocalTime local{};
    int h = -1, m = -1, s = -1;
    if (LocalTime(now, local)) {
        h = local.hour;
        m = local.minute;
        s = local.second;
    }
    if (s_midnightState == 0) {
        if (h == 0 && m == 0 && s >= 1 && s <= 5) s_midnightState = 1;
    } else if (s_midnightState == 1) {
        s_midnightState = 2;
        SendByte(kBattlefieldEntryStateOpcode, 0);
    } else if (s > 5) {
        s_midnightState = 0;
    }
}

void PvPBattlefieldState::Clear() {
    s_team = 0;
    s_playerKills = s_monsterKills = 0;
    std::memset(s_schedule, 0, sizeof(s_schedule));
    std::memset(s_result, 0, sizeof(s_result));
    // Must follow the memset, which would otherwise leave 0 here, the same value as having no
    // team.
    s_result[0] = 255;
    s_scheduleChanged = false;
    s_startTime = 0;
    s_entryEnd = s_battleEndOffset = s_resultEnd = 0;
    s_warning1 = s_warning2 = -1;
    s_warning1Shown = s_warning2Shown = false;
    s_resultMusic = s_teamAssigned = false;
    s_resultPending = true;
    s_scheduleRequested = false;
    s_previousZone = s_previousPhase = s_previousRemaining = 0;
    s_idleSince = 0;
    s_respawnAt = -1;
    s_midnightState = 0;
    s_option = {};
    s_inBattlefield = false;
    s_teams.clear();
    s_phase = kNoSchedule;
    s_zone = 0;
}
