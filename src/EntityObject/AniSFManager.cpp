/*
 * Turns the progress of an attack animation into hit and swing-sound states, and maps a player's
 * skill to a casting or release animation number by race. The timing half is polled: ResetTempo
 * arms it for a new animation, then the check functions compare the actor's progress in percent
 * with the event times and leave their answer in hitState or swingState. The skill half parses
 * compact text tables once into maps. The cast and release functions first settle the
 * content-dependent skills by number and hand the rest to Lookup, which reports gaps and answers
 * -1 for them.
 */
#include "EntityObject/AniSFManager.h"

#include "Actor/NuvorActor.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "Network/NetCommand.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItem.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kStruckEvent[] = "GenStruckEffect";
constexpr char kSwingEvent[] = "GenItemSwingSound";

// Gives null both for a missing owner and for an owner without an actor, so one test covers the
// two cases.
NuvorActorClass* ActorOf(CBiotic* owner) { return owner ? owner->GetActor() : nullptr; }

}  // namespace

// Both hit fields matter here: the pending flag makes the next CheckNearHitTempo(hit) answer 4,
// and that call reads the events only while hitCount is 0. Without zeroing the count, the previous
// animation's times would stay in use. Clearing the two states also lifts a 3 set by the caller.
void CAniSFManager::ResetTempo() {
    hitTimesPending = 1;
    hitState = 0;
    hitCount = 0;
    swingTime = 0.0f;
    swingState = 0;
}

// Uses the actor without a test, so a caller must have checked it first, as both do. The times are
// copied because the checks overwrite passed ones with 0, which must not touch the actor's own
// list.
void CAniSFManager::ReadHitTimes() {
    const std::vector<float>& times = ActorOf(m_owner)->GetAnimationEventTimes(kStruckEvent);
    hitCount = 0;
    for (float t : times) {
        if (hitCount >= kMaxHitTimes) break;
        hitTimes[hitCount++] = t;
    }
}

// A missing or unloaded actor answers 2, so a caller waiting for the sound is not held up by an
// animation that cannot play. Otherwise the state is worked out afresh on each call until the
// caller stores 3.
int CAniSFManager::CheckItemSwingSoundHitTempo() {
    NuvorActorClass* actor = ActorOf(m_owner);
    if (!actor) {
        SendBugReport(123, "actor null", "CAniSFManager::CheckItemSwingSoundHitTempo");
        return swingState = 2;
    }
    if (!actor->IsLoaded()) return swingState = 2;
    if (swingState == 3) return 3;
    swingState = 0;
    const float progress = actor->GetAnimationProgress();
    const std::vector<float>& events = actor->GetAnimationEventTimes(kSwingEvent);
    if (!events.empty()) {
        swingTime = events.front();
        // The sound is due slightly early, from 2 percent before the event until the animation
        // ends: an event at 40 gives state 2 for any progress from 38 to just under 100.
        if (swingTime - 2.0f <= progress && progress < 100.0f) swingState = 2;
    } else if (progress > 20.0f) {
        // An animation without a swing event falls back to a fixed moment, once a fifth of it has
        // played.
        swingState = 2;
    }
    return swingState;
}

// Each hit moment is answered once, because a passed time is set to 0 in hitTimes and skipped on
// later calls. With times 30 and 60, progress 35 gives 1, the next call at 40 gives 0, and
// progress 62 gives 2. The finished state 3 is tested before the actor, so it holds even when the
// actor is gone.
int CAniSFManager::CheckNearHitTempo(const NetCommand* hit) {
    if (hitState == 3) return 3;
    NuvorActorClass* actor = ActorOf(m_owner);
    if (!actor) {
        SendBugReport(123, "actor null", "CAniSFManager::CheckNearHitTempo");
        return hitState = 0;
    }
    if (!actor->IsLoaded()) return hitState = 2;
    hitState = 0;
    // The first call after ResetTempo only loads the times and answers 4; progress is compared
    // from the second call on. Times already read by the other variant are kept.
    if (hitTimesPending) {
        hitTimesPending = 0;
        if (hitCount == 0) ReadHitTimes();
        return hitState = 4;
    }
    const float progress = actor->GetAnimationProgress();
    if (hitCount > 0) {
        for (int i = 0; i < hitCount; ++i) {
            // Zero marks a spent slot, so an event placed exactly at 0 is passed over as well.
            if (hitTimes[i] == 0.0f || hitTimes[i] > progress) continue;
            hitTimes[i] = 0.0f;
            // When progress jumps over several moments between two calls, all of them are spent at
            // once and the latest decides: going from 20 to 70 with times 30 and 60 gives a single
            // 2.
            if (progress < 100.0f) hitState = i == hitCount - 1 ? 2 : 1;
        }
        return hitState;
    }
    // Without hit events the moment is a fixed share of the animation: past 65 percent for an
    // attack command of form 1 that carries a skill other than 289, past 90 percent for everything
    // else, including a null command.
    const bool meleeSkill = hit && hit->kind == NetCommand::kAttack && hit->attackForm == 1 && hit->skillId != 0 &&
                            hit->skillId != 289;
    if (progress > (meleeSkill ? 65.0f : 90.0f)) hitState = 2;
    return hitState;
}

// Since the times are read again on each call, a passed moment is not remembered in hitTimes but
// keeps matching until the animation ends. With times 30 and 60 the answer is 1 from progress 28
// and 2 from progress 58. Unlike the variant with a command, this one ignores the pending flag and
// does not test for state 3.
int CAniSFManager::CheckNearHitTempo() {
    NuvorActorClass* actor = ActorOf(m_owner);
    if (!actor) {
        SendBugReport(123, "actor null", "CAniSFManager::CheckNearHitTempo");
        return hitState = 2;
    }
    if (!actor->IsLoaded()) return hitState = 2;
    ReadHitTimes();
    if (hitCount == 0) return hitState = 0;
    const float progress = actor->GetAnimationProgress();
    for (int i = 0; i < hitCount; ++i) {
        if (hitTimes[i] == 0.0f || !(hitTimes[i] - 2.0f <= progress && progress < 100.0f)) continue;
        hitTimes[i] = 0.0f;
        hitState = i == hitCount - 1 ? 2 : 1;
    }
    // Before the first moment no slot matches, so this returns whatever state an earlier call or
    // ResetTempo left.
    return hitState;
}

// ---- skill animations by race ----

namespace {

// One table entry: a fixed animation, a report, or a choice by weapon (W) or transformation (T).
struct AniEntry {
    // For kFixed only a is used. For kWeapon a and b belong to weapon attributes 11 and 12, for
    // kTransform a is the transformed animation and b the normal one.
    enum Kind { kFixed, kReport, kWeapon, kTransform } kind = kFixed;
    int a = -1, b = -1;
};

struct RaceTable {
    uint32_t race;
    const char* name;
    // Both ends belong to the range. A skill beyond it is reported, whatever the outside field
    // says; with lo 0 the range test is skipped and only the entries count.
    int lo, hi;        // the skill range; lo 0 means none
    int outside;       // what an unlisted skill inside the range gives: -1, a default animation, or -2 report
    const char* rows;  // "value:skills;..." with value a number, R, Wa.b or Ta.b
    std::map<int, AniEntry> entries;
};

// Has to differ from -1, which is a valid silent answer meaning no animation.
constexpr int kReportUnlisted = -2;

// Splits a choice at the dot: "W410.411" becomes kWeapon with a 410 and b 411. A value starting
// with W or T must contain the dot, and a plain number may be negative, as in "-1".
AniEntry ParseValue(const std::string& v) {
    AniEntry e;
    if (v == "R") {
        e.kind = AniEntry::kReport;
    } else if (v[0] == 'W' || v[0] == 'T') {
        e.kind = v[0] == 'W' ? AniEntry::kWeapon : AniEntry::kTransform;
        const size_t dot = v.find('.');
        e.a = std::atoi(v.substr(1, dot - 1).c_str());
        e.b = std::atoi(v.substr(dot + 1).c_str());
    } else {
        e.a = std::atoi(v.c_str());
    }
    return e;
}

// Expands the rows into one map entry per skill, so that "404:16418-16420,16422" adds four entries
// with animation 404. The text is trusted to be well formed: each row needs its colon, and no
// spaces are stripped.
void Parse(RaceTable& table) {
    const std::string rows = table.rows;
    size_t at = 0;
    while (at < rows.size()) {
        size_t end = rows.find(';', at);
        if (end == std::string::npos) end = rows.size();
        const std::string row = rows.substr(at, end - at);
        at = end + 1;
        const size_t colon = row.find(':');
        const AniEntry value = ParseValue(row.substr(0, colon));
        size_t p = colon + 1;
        while (p < row.size()) {
            size_t comma = row.find(',', p);
            if (comma == std::string::npos) comma = row.size();
            const std::string item = row.substr(p, comma - p);
            p = comma + 1;
            const size_t dash = item.find('-');
            // The conversion stops at the dash, so the whole item "16418-16420" yields the start
            // of the range.
            const int first = std::atoi(item.c_str());
            const int last = dash == std::string::npos ? first : std::atoi(item.substr(dash + 1).c_str());
            // An emplace does not overwrite, so if a skill is listed twice the earlier row wins.
            for (int s = first; s <= last; ++s) table.entries.emplace(s, value);
        }
    }
}

// The tables are built and parsed on the first call and the same vector is handed out afterwards.
// Their order counts, because TableForType takes the first race that matches.
std::vector<RaceTable>& CastTables() {
    static std::vector<RaceTable> tables = [] {
        std::vector<RaceTable> t = {
            {PlayerRace::kHuman, "HUMAN", 129, 216, -1,
             "403:129,131,132,136,164,166,181,186,193,200,216;404:156,162,168,182,183,185;405:172,187;"
             "406:198,199,212,214;R:137,140-142,144-146,148-150,152-155,157-161,195,201-210", {}},
            {PlayerRace::kElf, "ELF", 257, 353, -1,
             "403:257-259,262-264,269,285,286,289,318,319,324,326,327,333,338;404:260,297-300,310,313-315,328;"
             "405:303,306,308,309,311,312,316,323,325,332,339;406:337,340,350,352,353;"
             "R:265,268,271-274,276,278,280,282-284,287,288,291,296,341-348", {}},
            {PlayerRace::kHalfElf, "HALFELF", 0, 0, kReportUnlisted,
             "403:269,513,515,517,540,545-547,549-551,562,564,570,584,600;405:596,597;406:582,583,598;450:553,569;"
             "-1:514,516,520-522,526-528,534,541,543,544,548,552,554-561,563,566-568,571-581,595", {}},
            {PlayerRace::kDan, "DAN", 1025, 1126, -1,
             "403:1027,1030,1037,1039,1040,1058,1059,1063-1065,1068,1070,1085,1089,1097,1098,1102;"
             "404:1069,1073,1077,1086,1099,1104;405:1109-1111,1124-1126;"
             "R:1033,1035,1038,1041-1055,1057,1060-1062,1081,1091,1096,1112-1121", {}},
            {PlayerRace::kDekan, "DEKAN", 16387, 16470, -1,
             "403:16387,16394,16444,16459;404:16418-16420,16422,16427,16434,16443,16458;"
             "T403.404:16400-16403,16405,16408;R:16439,16445-16454,16460-16469", {}},
            {PlayerRace::kDarkElf, "DARKELF", 4097, 4178, -1,
             "403:4097-4099,4103,4104,4106,4107,4109,4112-4115;"
             "404:4135-4137,4140,4141,4143,4145,4146,4148,4150-4153,4158;"
             "405:4116-4118,4121-4123,4126,4127,4129,4133,4134,4157;406:4160,4162,4163,4176-4178;R:4164-4173", {}},
            {PlayerRace::kGiant, "GIANT", 2049, 2119, -1,
             "403:2049,2052,2054-2056,2058,2061,2104,2119;404:2064,2065,2071,2074,2077,2080;"
             "405:2082,2084,2085,2087,2089,2090,2092,2095,2098,2102,2103,2118;406:2101;R:2105-2114", {}},
            {PlayerRace::kTrinity, "TRINITY", 8193, 8255, -1,
             "403:8193-8195,8198,8200,8205-8209,8219,8221,8225,8228,8240,8255;404:8199,8216,8231,8237;"
             "405:8217,8238,8239,8254;R:8236,8241-8251", {}},
        };
        for (RaceTable& table : t) Parse(table);
        return t;
    }();
    return tables;
}

// Release animations in the same row format. Dark elf, giant and Trinity give a default for
// unlisted skills inside their range: dark elf skill 4116 has no row and so gets 462.
std::vector<RaceTable>& FireTables() {
    static std::vector<RaceTable> tables = [] {
        std::vector<RaceTable> t = {
            {PlayerRace::kHuman, "HUMAN", 0, 0, kReportUnlisted,
             "435:129,131,132,136,138,139,151,156,162,163,167,169,175,178,184,195,215;410:130;431:133,143,171;"
             "411:134,165,188,190;412:135;414:147;460:164,166,168,172,181-183,185,187,193,198,199,212,214;"
             "-1:170,173,176,179,191;133:174,192;413:177;415:180;405:186;417:189;416:194;418:197;461:200,216;"
             "419:213", {}},
            {PlayerRace::kElf, "ELF", 0, 0, kReportUnlisted,
             "462:164,292,303,305,307,315,328,330;"
             "460:257,263,266,269,285,286,290,297,299,301,316,318,326,327,333,337-339,352;"
             "420:258,259,261,306,310,319,331,336;461:260,262,264,293,298,300,312-314,324,325;"
             "421:267,270,277,294,317,321,329,332;423:275,308,309,311,323;448:279;-1:281,302,304,320,322,335;"
             "422:289;450:295;463:340,350,353;424:351", {}},
            {PlayerRace::kHalfElf, "HALFELF", 0, 0, kReportUnlisted,
             "460:513,515,517,520,540,545-547,549-551,556,562,564,570,578,583,598;W410.411:514,521,541,543,554;"
             "-1:516,553,569;W412.413:522;461:526,527,548,563,565-567,576,584,596,600;420:528,581;"
             "W416.417:534,555,558,561,571;421:544;W414.415:552,560,568,573,577;W418.419:557,559,572,574,575,579;"
             "480:582;462:597", {}},
            {PlayerRace::kDan, "DAN", 0, 0, kReportUnlisted,
             "-1:1025,1028,1032,1088;410:1026,1034;"
             "460:1027,1030,1037,1039,1040,1058,1059,1063-1065,1068,1069,1085,1086,1097,1099,1102;412:1029;"
             "420:1031,1081;411:1036;422:1056,1067,1084,1103;461:1066,1070,1071,1083,1087,1089,1092,1106;"
             "463:1072;421:1073,1075,1079,1080,1090;414:1074,1076;413:1077;462:1078,1082,1093-1096,1100;"
             "341:1098,1104;423:1101;344:1105;465:1108,1110,1111,1125,1126;466:1109,1124;415:1123", {}},
            {PlayerRace::kDekan, "DEKAN", 0, 0, kReportUnlisted,
             "460:16386,16389,16395,16399,16401,16402,16405,16408,16409,16419-16421,16427,16428,16439,16443,16458;"
             "461:16387,16394,16400,16403,16418,16422,16434;462:16388,16470;T461.420:16390;410:16391;"
             "T460.421:16392,16398,16414,16415,16424;411:16393;T410.412:16396;413:16397;T460.464:16404,16423;"
             "464:16444,16459;463:16406,16425;-1:16407,16410,16413,16416,16417,16426,16429,16432,16435-16438;"
             "T420.415:16411,16430;414:16412,16431;T420.411:16433;T422.423:16441,16456;T423.424:16442,16457", {}},
            {PlayerRace::kDarkElf, "DARKELF", 4097, 4178, 462,
             "421:4097,4098,4102,4103,4105,4106,4108,4120,4139;461:4099,4104,4107,4113,4115,4147,4155;"
             "460:4100,4101,4125,4154,4156,4162,4177;420:4109-4111;422:4112,4114,4161;-1:4119,4132,4138;"
             "423:4121,4128,4130,4131,4134,4142,4143,4145;424:4123,4126,4127,4129,4140,4146,4148,4150;"
             "R:4159,4164-4174;463:4160,4163,4176,4178;425:4175", {}},
            {PlayerRace::kGiant, "GIANT", 2049, 2119, 463,
             "460:2049,2052,2054-2056,2058,2061,2101,2103,2104,2118,2119;461:2050;410:2051,2075,2094,2097;"
             "413:2053,2059,2070,2078,2079;411:2057;412:2060;414:2062,2073;415:2063,2076;418:2066,2069;417:2081;"
             "462:2082-2087,2089,2093;419:2088,2091;416:2099;R:2100,2105-2115;480:2116;481:2117", {}},
            {PlayerRace::kTrinity, "TRINITY", 8193, 8255, 460,
             "420:8193,8199,8203,8206,8209,8224;421:8194,8204,8214,8215,8218,8232,8252;"
             "422:8196,8226,8229,8234,8238,8253;-1:8197,8222;462:8201,8217,8223;461:8202,8213,8231,8235;"
             "463:8210-8212,8216,8237;410:8220;412:8227;411:8230;413:8233;R:8236,8241-8251", {}},
        };
        for (RaceTable& table : t) Parse(table);
        return t;
    }();
    return tables;
}

// Works on the type word alone, so it also serves callers that have no player object. Null means
// the word is not a player's or no table covers its race.
const RaceTable* TableForType(std::vector<RaceTable>& tables, uint32_t typeWord) {
    if (!IsPlayerTypeWord(typeWord)) return nullptr;
    // The first race bit in the order of the tables.
    for (const RaceTable& table : tables)
        if (typeWord & table.race) return &table;
    return nullptr;
}

const RaceTable* TableFor(std::vector<RaceTable>& tables, const NetEntityClass2* player) {
    return player ? TableForType(tables, player->key.type) : nullptr;
}

// Returns -1 so that a caller can report and answer "no animation" in one statement. Player and
// table may both be null; the text then carries an empty name, id 0 and race "unknown".
int Report(const char* subject, unsigned skill, const NetEntityClass2* player, const RaceTable* table, bool guild,
           bool withGuildField) {
    char body[512];
    const char* race = table ? table->name : "unknown";
    const char* name = player ? player->GetName().c_str() : "";
    const unsigned id = player ? player->key.id : 0;
    if (withGuildField)
        std::snprintf(body, sizeof body,
                      "Skill Kind : %d,  Player ID.Id : %d,  Player ID.Type : %s,  Player Name : %s     %s", int(skill),
                      int(id), race, name, guild ? "Guild Skill" : "");
    else
        std::snprintf(body, sizeof body, "Skill Kind : %d,  Player ID.Id : %d,  Player ID.Type : %s,  Player Name : %s",
                      int(skill), int(id), race, name);
    SendBugReport(0, subject, body);
    return -1;
}

using contents::ContentOn;

// Both ranges include their ends. The second lies inside 40961 to 41173, which content 109 handles
// earlier in the cast and release functions.
bool InGuildRange(unsigned skill) { return (skill >= 36865 && skill <= 36939) || (skill >= 41093 && skill <= 41155); }

// Reads attribute 0 of the item in equipment slot 5: 11 picks a, 12 picks b. An empty slot or
// another attribute value gives -1 without a report.
int WeaponChoice(const NetEntityClass2* player, int a, int b) {
    const NuvorItem* weapon = player ? player->GetEquippedItem(5) : nullptr;
    if (!weapon) return -1;
    const int attribute = weapon->GetAttribute(0);
    return attribute == 11 ? a : attribute == 12 ? b : -1;
}

// The table lookup shared by both animations.
int Lookup(std::vector<RaceTable>& tables, unsigned skill, const NetEntityClass2* player, const char* subject,
           bool guild, bool withGuildField) {
    const RaceTable* table = TableFor(tables, player);
    if (!table) return Report(subject, skill, player, nullptr, guild, withGuildField);
    // The range test comes before the map so that a foreign skill is reported rather than given
    // the table's default. Casting as a human, skill 130 is in range but unlisted and quietly
    // gives -1, while skill 300 gives -1 with a report.
    if (table->lo != 0 && (int(skill) < table->lo || int(skill) > table->hi))
        return Report(subject, skill, player, table, guild, withGuildField);
    auto it = table->entries.find(int(skill));
    if (it == table->entries.end()) {
        // Tables without a default treat a gap as an error: casting half-elf skill 523 has no row
        // and is reported.
        if (table->outside == kReportUnlisted) return Report(subject, skill, player, table, guild, withGuildField);
        return table->outside;
    }
    const AniEntry& e = it->second;
    switch (e.kind) {
        case AniEntry::kReport: return Report(subject, skill, player, table, guild, withGuildField);
        case AniEntry::kWeapon: return WeaponChoice(player, e.a, e.b);
        case AniEntry::kTransform: return IsDekanTransformed(player) ? e.a : e.b;
        default: return e.a;
    }
}

}  // namespace

bool IsDekanTransformed(const NetEntityClass2* entity) {
    if (!entity || !PlayerHasRace(entity->key.type, PlayerRace::kDekan)) return false;
    // The cast is needed because GetSkillSlots is not const; the slots are only queried here.
    const CSkillSlotManager& slots = const_cast<NetEntityClass2*>(entity)->GetSkillSlots();
    return slots.HasAffect(16425) || slots.HasAffect(16406);
}

int GetSkillCastAnimation(unsigned skill, const NetEntityClass2* player) {
    // This test must stay ahead of the guild branch, since skills 41093 to 41155 fall in both
    // ranges and give -1 while content 109 is on.
    if (ContentOn(109) && skill >= 40961 && skill <= 41173) return -1;
    bool guild = false;
    if (ContentOn(102) && InGuildRange(skill)) {
        if (skill >= 36865 && skill <= 36924) {
            switch (skill) {
                case 36866: case 36870: case 36871: case 36872: case 36873: case 36874: case 36881: case 36882:
                case 36887: case 36894: case 36895: case 36922:
                    return -1;
                case 36893: case 36906: case 36915: return 460;
                // Leaves the switch for the table lookup, as do guild skills above 36924. No race
                // table holds these numbers, so they end in a report.
                case 36923: break;
                default: return 403;
            }
        }
        // Only adds "Guild Skill" to the report text; the lookup itself does not depend on it.
        guild = true;
    }
    return Lookup(CastTables(), skill, player, "Skill Casting Ani Not Find !", guild, true);
}

// Follows the same tables as Lookup but sends no reports and needs no player. An entry that hangs
// on weapon or transformation therefore yields kSkillAnimationByState instead of a number.
int GetSkillAnimationOfType(bool fire, unsigned skill, uint32_t typeWord) {
    std::vector<RaceTable>& tables = fire ? FireTables() : CastTables();
    const RaceTable* table = TableForType(tables, typeWord);
    if (!table || (table->lo != 0 && (int(skill) < table->lo || int(skill) > table->hi))) return kSkillAnimationUnlisted;
    const auto it = table->entries.find(int(skill));
    if (it == table->entries.end()) return table->outside == kReportUnlisted ? kSkillAnimationUnlisted : table->outside;
    switch (it->second.kind) {
        case AniEntry::kReport: return kSkillAnimationUnlisted;
        case AniEntry::kWeapon:
        case AniEntry::kTransform: return kSkillAnimationByState;
        default: return it->second.a;
    }
}

// The order of the tests decides: 32977 has no animation under any content setting, then content
// 109 claims its range, then content 102 its guild skills, and what is left goes to the race
// tables.
int GetSkillFireAnimation(unsigned skill, const NetEntityClass2* player) {
    if (skill == 32977) return -1;
    if (ContentOn(109) && skill >= 40961 && skill <= 41173) {
        // Of the whole content 109 range only 41044 has a release animation, picked by race; a
        // race missing from the list below gets -1.
        if (skill != 41044 || !player || !IsPlayerTypeWord(player->key.type)) return -1;
        static const std::pair<uint32_t, int> kByRace[] = {
            {PlayerRace::kHuman, 435}, {PlayerRace::kElf, 422},     {PlayerRace::kHalfElf, 420},
            {PlayerRace::kDan, 412},   {PlayerRace::kDekan, 421},   {PlayerRace::kDarkElf, 423},
            {PlayerRace::kGiant, 420}};
        for (const auto& [race, animation] : kByRace)
            if (player->key.type & race) return animation;
        return -1;
    }
    if (ContentOn(102)) {
        switch (skill) {
            case 36872: case 36893: case 36912: case 36926: case 36927: case 36928: case 36929: case 36930:
            case 36934: case 36936:
                return 460;
            default: break;
        }
        // Guild skills not named above have no release animation. Returning here keeps them from
        // the race tables, which would report them.
        if (InGuildRange(skill) || skill == 32985) return -1;
    }
    return Lookup(FireTables(), skill, player, "Skill Fire Ani Not Find !", false, false);
}
