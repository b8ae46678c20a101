#pragma once
// The demo world's own game rules, all in one place (docs/demo-world.md describes them for
// players): character names, starting money, prices, damage, experience, levels, loot, respawn.
#include "support/MapLoginBodies.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo::rules {

// Characters.
constexpr int kMaxCharacters = 4;  // per account, as the character screen shows them
constexpr size_t kNameMin = 4, kNameMax = 14;  // the client's name check, for characters and guilds
constexpr int64_t kStartMoney = 10000;
constexpr uint16_t kStartLevel = 1;
constexpr uint16_t kMaxLevel = 115;
// The creation answers' refusals (the creation window's texts): the name is taken, the account is
// full, the name cannot be used.
constexpr int32_t kCreateNameTaken = 16, kCreateAccountFull = 40, kCreateNameRefused = 42;
// The deletion answer's refusal for a character that is not on the account.
constexpr int32_t kDeleteRefused = -3;

// A name as the client's own check takes it: 4 to 14 ASCII letters and digits, not digits only.
inline bool ClientNameAllowed(const std::string& name) {
    if (name.size() < kNameMin || name.size() > kNameMax) return false;
    bool letter = false;
    for (char c : name) {
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alpha && !(c >= '0' && c <= '9')) return false;
        letter = letter || alpha;
    }
    return letter;
}
// A character's name: the client's check, and no "GM" in any case (the creation window's rule).
inline bool NameAllowed(const std::string& name) {
    for (size_t i = 0; i + 1 < name.size(); ++i)
        if ((name[i] == 'g' || name[i] == 'G') && (name[i + 1] == 'm' || name[i + 1] == 'M')) return false;
    return ClientNameAllowed(name);
}

// A character's numbers by its type word and level, from its six base stats (the demo spends no stat
// points) as the game's stat sheet derives them, the sheet the character page takes its bases from:
// its attacks, defences, life and mana and their recoveries, without equipment; the status block's
// values at bytes 24 to 68.
inline constexpr const int16_t (&kBaseStats)[6] = kit::kDemoBaseStats;
inline std::array<int32_t, 12> NumbersOf(uint32_t type, int level) { return kit::DerivedStatusValues(type, level, kBaseStats); }
inline int32_t MaxLife(uint32_t type, int level) { return NumbersOf(type, level)[7]; }
inline int32_t MaxMana(uint32_t type, int level) { return NumbersOf(type, level)[9]; }

// The sample weapons (ItemWeapon.tsv): the damage (attribute 14) a worn one adds to each blow and to
// the melee attack of the status, and its timing (attribute 15), which the status gives as the weapon
// timing; every one is a melee kind. Null for a type that is no weapon.
struct WeaponRule {
    uint32_t type;
    int32_t damage;
    int16_t timing;
};
inline const WeaponRule* FindWeapon(uint32_t type) {
    static const WeaponRule weapons[] = {{2101, 8, 1000},     {2102, 10, 1000},    {3001, 15, 1000},    {0x2803E9, 15, 1000},
                                         {3002, 15, 1000},    {3003, 8, 1000},     {3950, 18, 1000},    {3961, 15, 1000},
                                         {3963, 15, 1000},    {3964, 15, 1000},    {0x2803EA, 20, 1000}, {0x2803EB, 20, 1000},
                                         {0x2803EC, 15, 1000}, {3965, 22, 1000},   {0x2803ED, 15, 1000}, {0x2803EE, 15, 1000},
                                         {0x2803EF, 15, 1000}, {0x2803F0, 15, 1000}};
    for (const WeaponRule& w : weapons)
        if (w.type == type) return &w;
    return nullptr;
}
constexpr uint8_t kWeaponSlot = 5;        // the equipment slot a weapon is worn in
constexpr int16_t kUnarmedTiming = 2000;  // the weapon timing without one (the stat sheet's stat 19)
inline int32_t PlayerDamage(int level, int32_t weaponDamage) { return 10 + 2 * level + weaponDamage; }
constexpr int kPlayerAttackMs = 1000;  // one blow a second while attacking
constexpr int32_t kWeightLimit = 1000;  // what a character can carry

// Experience: reaching level L + 1 from level L takes 100 x L; each level gives stat and skill points.
inline uint64_t ExperienceToNext(int level) { return 100ull * uint64_t(level); }
constexpr int32_t kStatPointsPerLevel = 5;
constexpr int16_t kSkillPointsPerLevel = 1;

// The wolves of the meadow.
constexpr int32_t kWolfLife = 60;
constexpr uint16_t kWolfLevel = 3;
constexpr int32_t kWolfDamage = 15;
constexpr uint64_t kWolfExperience = 40;
constexpr int kWolfAttackMs = 1500;
constexpr float kWolfNoticeRange = 450.0f;   // it notices a living player this near its home
constexpr float kWolfLeashRange = 900.0f;    // and gives up the chase this far from it: its ground
constexpr float kWolfReach = 220.0f;         // it bites from this near
constexpr float kWolfSpeed = 300.0f;         // units a second when chasing
// The town (a newcomer's safe ground): the circle around the start point (its revive point and the
// people in its view), the town's three rows right of the merchant with the card dealer, the dungeon
// keeper and the angler at their far end, and the guild street far out behind on the left. A wolf
// notices nobody in it, gives up a chase when its prey comes into it and never runs into it, so it
// never reaches the start point, a row's people or the street.
constexpr float kTownRange = 400.0f;
struct TownArea {
    float minDx, minDz, maxDx, maxDz;  // from the start point
};
constexpr TownArea kTownAreas[] = {{250.0f, -700.0f, 1900.0f, 300.0f}, {-2500.0f, -700.0f, -1450.0f, -300.0f}};
inline bool InTown(float dx, float dz) {
    if (dx * dx + dz * dz <= kTownRange * kTownRange) return true;
    for (const TownArea& a : kTownAreas)
        if (dx >= a.minDx && dx <= a.maxDx && dz >= a.minDz && dz <= a.maxDz) return true;
    return false;
}
// The guild street, from the start point: out past the left meadow and behind, so that its view
// (ahead from behind the street, toward the town) holds none of the town's people and no resident's
// round. Its people stand in one row, 150 apart from its near end, their name tags some 125 pixels
// apart there: Wren, the guild registrar, Odo, the guild warehouse keeper, the guild war keeper and
// the war gate (Session.cpp, AreaWarRules.h).
constexpr float kGuildStreetDz = -500.0f, kGuildStreetNearDx = -1600.0f, kGuildStreetStep = 150.0f;
constexpr float GuildStreetDx(int place) { return kGuildStreetNearDx - kGuildStreetStep * float(place); }
enum GuildStreetPlace { kWrenPlace, kRegistrarPlace, kOdoPlace, kWarehouseKeeperPlace, kWarKeeperPlace, kWarGatePlace };
constexpr float kAttackRange = 600.0f;       // the player strikes what is this near
constexpr float kTalkReach = 200.0f;         // a player this near an NPC can talk to it
// A go-to objective: the client walks up to the talk reach of an NPC it clicked and reports that
// point, which lies on the reach's edge; the margin keeps its rounding from refusing the talk.
constexpr float kGoToReach = kTalkReach + 25.0f;
constexpr float kPushReach = 300.0f;         // a pushed wolf lands at most this far from where it stood
// Long enough to take the loot beside the body before the wolf stands at its home again and,
// the player still near it, comes running (at 10 s its bites stopped the walk to the loot).
constexpr int kWolfRespawnMs = 30000;
// Loot: every wolf drops a little money, every second wolf a potion.
constexpr int64_t kWolfMoneyDrop = 25;
constexpr uint32_t kPotionType = 0x2B0001;     // the red potion, in stacks of up to 10
constexpr uint8_t kPotionStack = 10;
constexpr uint32_t kTownScrollType = 0x2E0001;  // back to the start point
constexpr uint32_t kSwordType = 3001;
constexpr int kLootLifeMs = 60000;  // loot left lying disappears

// Shop prices: the supplier's goods all cost the same (the merchant's are its own, CraftRules.h); the
// merchant pays back two fifths of what the demo's shops ask for an item (kBuyPrice for what no shop
// sells), as the item tables' SellPrice says. A shop opened in its third trade mode (the buy's mode
// byte 1) asks its price times kModeTwoFactor, as the client's shop shows it.
constexpr int64_t kBuyPrice = 100;
constexpr int64_t kSellShareOf5 = 2;
constexpr float kModeTwoFactor = 1.3f;
// A potion gives back this much life.
constexpr int32_t kPotionLife = 50;

// Dying: the player rises where it fell ("revive here") or in town, with full life either way.
constexpr uint8_t kReviveHere = 1;

// Skills (the sample skill table's): what each costs, how long it rests, what it does. Each is a row
// of the first tree of the race's skill window (S), so that a person finds it there by its name,
// picture and tip and carries it onto the quick slots again after a reset: a race's own kinds, free of
// the client's weapon, party and other rules of kind. Every character knows Power Strike and Iron Skin;
// Keen Eye (and the human's Shield Bash) are learned for a skill point.
enum class SkillRole : uint8_t { kPowerStrike, kIronSkin, kKeenEye, kShieldBash };
struct SkillRule {
    uint16_t kind;
    uint32_t race;        // the race bit of the player's type word that knows it
    SkillRole role;
    bool targeted;        // struck on a monster within kAttackRange (else on oneself)
    int32_t mana;
    int cooldownMs;
    int32_t extraDamage;  // over the plain blow
    int durationMs;       // of the affect on oneself
    int32_t guard;        // damage taken less while the affect lasts
    uint16_t learnLevel;
    bool known;           // from the start
};
constexpr uint32_t kRaceBits = 0xFF00;
// Each race's rows of its first tree for Power Strike, Iron Skin and Keen Eye.
struct RaceSkillRows {
    uint32_t race;
    uint16_t powerStrike, ironSkin, keenEye;
};
inline const std::vector<RaceSkillRows>& RaceSkills() {
    static const std::vector<RaceSkillRows> rows = {
        {0x0100, 162, 156, 163},      {0x0200, 266, 286, 338},      {0x0400, 546, 540, 515},
        {0x0800, 1064, 1059, 1063},   {0x1000, 2055, 2058, 2063},   {0x2000, 4097, 4109, 4112},
        {0x4000, 8194, 8193, 8195},   {0x8000, 16389, 16395, 16394},
    };
    return rows;
}
inline const std::vector<SkillRule>& Skills() {
    static const std::vector<SkillRule> skills = [] {
        std::vector<SkillRule> s;
        for (const RaceSkillRows& r : RaceSkills()) {
            s.push_back({r.powerStrike, r.race, SkillRole::kPowerStrike, true, 12, 4000, 20, 0, 0, 1, true});
            s.push_back({r.ironSkin, r.race, SkillRole::kIronSkin, false, 20, 10000, 0, 60000, 5, 1, true});
            s.push_back({r.keenEye, r.race, SkillRole::kKeenEye, false, 10, 5000, 0, 30000, 2, 1, false});
        }
        s.push_back({129, 0x0100, SkillRole::kShieldBash, true, 10, 3000, 8, 0, 0, 1, false});
        return s;
    }();
    return skills;
}
inline bool KnowsRace(const SkillRule& r, uint32_t type) { return (type & kRaceBits & r.race) != 0; }
// The rule of a kind for a character of the type (null for another race's kind).
inline const SkillRule* FindSkill(uint16_t kind, uint32_t type) {
    for (const SkillRule& r : Skills())
        if (r.kind == kind && KnowsRace(r, type)) return &r;
    return nullptr;
}
// A kind an older world stored (100 Power Strike, 101 Iron Skin, 103 Keen Eye, rows of no tree) as the
// race's row; any other kind as it is.
inline uint16_t CurrentSkillKind(uint16_t kind, uint32_t type) {
    const SkillRole role = kind == 100 ? SkillRole::kPowerStrike : kind == 101 ? SkillRole::kIronSkin : SkillRole::kKeenEye;
    if (kind != 100 && kind != 101 && kind != 103) return kind;
    for (const SkillRule& r : Skills())
        if (r.role == role && KnowsRace(r, type)) return r.kind;
    return kind;
}
// A new client is given quick-slot bar 0 near the top left with the character's skills in order.
constexpr uint32_t kSkillSlotType = 0x1F0000;  // a quick slot's type word for skill kind k: this + k
constexpr float kQuickBarX = 0.05f, kQuickBarY = 0.12f;
constexpr uint8_t kSetFileFollows = 200;
constexpr int16_t kStartSkillPoints = 1;
constexpr int32_t kManaRegen = 5;  // mana back every kManaRegenMs
constexpr int kManaRegenMs = 3000;
// The skill answers' refusal (the client shows its skill error).
constexpr uint32_t kSkillRefused = 1;

// The quests of the sample quest file (data/quest/quest.tsv) as this server plays them: who gives
// and takes each, its one objective, its reward.
struct QuestRule {
    int32_t id;
    uint32_t giver, completer;  // NPC type words
    uint16_t minLevel;
    bool kill;                  // a kill objective (else a go-to objective: talking to the completer)
    uint32_t target;            // the monster type to kill
    int32_t count;
    uint64_t experience;
    int64_t money;
    std::vector<std::pair<uint32_t, uint8_t>> items;  // item type, count
    float reach = kGoToReach;   // how near the completer a go-to objective is met
};
inline const std::vector<QuestRule>& Quests() {
    static const std::vector<QuestRule> quests = {
        // The letter: handed to the guide within the client's talk distance of it (a right-click talks
        // from there; a left-click walks up to it first).
        {1, 0x50003, 0x50004, 1, false, 0, 1, 120, 50, {{2001, 1}, {3001, 2}, {2002, 5}}, 1000.0f},
        {2, 0x50003, 0x50003, 5, true, 0x40001, 5, 800, 300, {}},
        // The guild charter: the guild registrar (0x5003E) gives and takes it, signed within the client's
        // talk distance of it; experience to level 30.
        {3, 0x5003E, 0x5003E, 1, false, 0, 1, 43500, 0, {}, 1000.0f},
    };
    return quests;
}
inline const QuestRule* FindQuest(int32_t id) {
    for (const QuestRule& q : Quests())
        if (q.id == id) return &q;
    return nullptr;
}

// The residents: characters the server drives, stored in the world like players under an account no
// login can name (a blank is not allowed in an ID). They walk their rounds from home, waypoint to
// waypoint (from the start point), resting at each; they answer whispers and talk windows with their
// own line ("%s": the speaker's name), now and then say something on their channel, and take a party
// invitation or refuse it. They keep to the left of the start point (past the banker), so that the
// way right and ahead, to the merchant and the wolves, stays clear.
constexpr const char* kResidentAccount = "demo residents";
enum class Role : uint8_t { kTrader, kGuildmaster, kWanderer, kHunter, kGuildSeeker };
struct ResidentRule {
    const char* name;
    uint32_t type;  // a player's type word
    Role role;
    float homeX, homeZ;
    std::vector<std::pair<float, float>> round;  // waypoints after home, walked in a loop
    const char* whisperReply;
    uint16_t sayType;  // the chat type of its own lines (0 normal, 4 trade)
    std::vector<const char*> says;
    bool joinsParties;
};
inline const std::vector<ResidentRule>& Residents() {
    static const std::vector<ResidentRule> residents = {
        // Mira keeps her stall at home (TradeRules.h): she stands there, no round.
        {"Mira", 0x30104, Role::kTrader, -420, -100, {},
         "Hello %s! Swords and knives at the merchant, and my stall is open in town.", 4,
         {"Potions, scrolls and swords: ask Mira in town!", "Buying wolf pelts, paying fair."}, false},
        // Odo stands among the guild's people on the guild street (no round: walking, he stood in front
        // of the warehouse keeper there).
        {"Odo", 0x30180, Role::kGuildmaster, GuildStreetDx(kOdoPlace), kGuildStreetDz, {},
         "Greetings, %s. A guild is founded at level 20; come to me when you are ready.", 0,
         {"The Wayfarers take new members.", "Who will stand with the guild?"}, false},
        // Tamsin's loop keeps some 280 clear of Mira's stall (a wanderer passing in front of the stall
        // takes the click meant for the trader) and out of the start point's view.
        {"Tamsin", 0x30104, Role::kWanderer, -700, 300, {{-900, 0}, {-700, -150}},
         "Hi %s! I walk the meadow all day. Ask me to join your party if you like.", 0,
         {"Lovely day on the meadow.", "Mind the wolves past the mill!", "Anyone for a party?"}, true},
        {"Bram", 0x30180, Role::kHunter, -900, 400, {{-1100, 500}, {-900, 750}},
         "%s, the wolves are thick out here. Invite me and we hunt together.", 0,
         {"Three wolves today already."}, true},
        // Wren stands still at the near end of the guild street, right of the registrar, in no guild:
        // the first guild to invite her gets her.
        {"Wren", 0x30104, Role::kGuildSeeker, GuildStreetDx(kWrenPlace), kGuildStreetDz, {},
         "%s, I am looking for a guild. Invite me if yours has room.", 0, {}, false},
    };
    return residents;
}
inline const ResidentRule* FindResident(const std::string& name) {
    for (const ResidentRule& r : Residents())
        if (name == r.name) return &r;
    return nullptr;
}
constexpr float kResidentSpeed = 160.0f;     // units a second, walking
constexpr int kResidentRestMs = 3000;        // at each waypoint
constexpr int kResidentAnswerMs = 600;       // before a whisper is answered
constexpr int kResidentSayMs = 45000;        // between its own lines

// What the residents who join parties say in the party-matching list.
constexpr const char* kResidentMatchingText = "Looking for a party on the meadow.";

// The party: at most 6; a kill's experience is shared by the members within the range, each taking
// an equal part of it with 10% more for every member beyond the first.
constexpr float kPartyShareRange = 3000.0f;
constexpr uint64_t kPartyBonusPercent = 10;

}  // namespace demo::rules
