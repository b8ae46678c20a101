#include "Session.h"

#include "AreaWar.h"
#include "AreaWarRules.h"
#include "CardRules.h"
#include "CostumeBank.h"
#include "CraftRules.h"
#include "DemoRules.h"
#include "Dungeon.h"
#include "DungeonRules.h"
#include "Social.h"
#include "SocialRules.h"
#include "SocialRequests.h"
#include "TravelRules.h"
#include "Gm.h"
#include "Town.h"
#include "Trade.h"
#include "WordFilter.h"
#include "support/EntityMessageBodies.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/SkillBodies.h"
#include "support/MapLoginBodies.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

namespace demo {
namespace {

// A link must log in at the gate this soon after it came; at the gate and in the map login it may send
// only this many frames in a row the demo cannot answer. Either ends the link: no link holds a gate.
constexpr auto kGateLoginWithin = std::chrono::seconds(10);
constexpr int kMaxUnanswered = 32;
// A turn plays at most this many waiting frames before the world's turn runs again.
constexpr int kFramesPerTurn = 64;
constexpr int kPlaceSaveMs = 500;  // how often a walk's place is written
// A map-login step is waited for as long as the client's link stays open, up to this: the client
// keeps its own time-out, and it stops for nothing but a box a person is reading.
constexpr int kMapLoginStepWaitMs = 15 * 60 * 1000;
constexpr uint32_t kWolfType = 0x40001;  // Monster.tsv: the wolf
// The ground entity of loot (etc.bin, kind 11): money a heap of coins, a potion a bottle, any other
// item a pouch.
constexpr uint32_t kMoneyLootType = 0xB0000;
constexpr uint32_t kItemLootType = 0xB0001;
constexpr uint32_t kPotionLootType = 0xB0002;
uint32_t LootTypeOf(uint32_t itemType) {
    if (itemType == 0) return kMoneyLootType;
    return itemType == rules::kPotionType ? kPotionLootType : kItemLootType;
}
constexpr uint32_t kDefaultPlayerType = 0x30180;  // the sample human male
// The NPCs around the start point (NPC.tsv). The camera looks ahead (+z) from behind the player, and
// the name tags of what it sees there stand in one row: those in the start point's view stand about
// 110 pixels of that row apart (the merchant, shop and both quests, 120 right; the banker 120 left; the
// guide who takes the letter ahead and right, clear of the way between the camera and the player; the
// postman, the mail row, left of the banker and further out; the consigner, the consignment market,
// right of the guide). The guild's people stand along the guild street (DemoRules.h), out of that view:
// the guild registrar (the guild founding row), the guild warehouse keeper (the guild's money) and the
// guild war keeper; the card dealer (the card hall) right of the consigner, just out of view.
const NpcPlace kNpcs[] = {{0x50003, 603, 120, 0},   {0x5000C, 608, -120, 0},   {0x50004, 604, 300, 250},
                          {0x50007, 607, -370, 200}, {0x50020, 609, 418, 200},
                          {rules::kRegistrarType, rules::kRegistrarId, rules::GuildStreetDx(rules::kRegistrarPlace), rules::kGuildStreetDz},
                          {rules::kWarehouseKeeperType, rules::kWarehouseKeeperId, rules::GuildStreetDx(rules::kWarehouseKeeperPlace),
                           rules::kGuildStreetDz},
                          {rules::kWarKeeperType, rules::kWarKeeperId, rules::GuildStreetDx(rules::kWarKeeperPlace), rules::kGuildStreetDz},
                          {rules::kDealerType, rules::kDealerId, rules::kDealerDx, rules::kDealerDz},
                          {rules::kWarGateType, rules::kWarGateId, rules::kWarGateDx, rules::kWarGateDz},
                          {kStylistType, kStylistId, 680, -300}};  // the town's free place
// The wolves' homes, from the start point.
const float kWolfHomes[][2] = {{900, 500}, {-800, 600}, {250, 650}};

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

float Distance(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

}  // namespace

void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "demoserver: %s\n", line);
}

Session::Session(kit::GameServerDouble& s, WorldStore& st, Hub& h, Accounts& accounts, const std::string& developerAccount,
                 const volatile int& stop)
    : server(s), store(st), hub(h), m_accounts(accounts), m_developerAccount(developerAccount), m_stop(stop) {
    // The session's own thread reads its link: a request wakes the thread that answers it, and the
    // link is read only while none of its frames waits (its memory stays bounded).
    server.ReadWhileWaiting(true);
    mailbox = NewMailbox();
    startX = kStartX;
    startY = kStartY;
    startZ = kStartZ;
}

std::shared_ptr<Mailbox> Session::NewMailbox() {
    auto box = std::make_shared<Mailbox>();
    kit::GameServerDouble* link = &server;  // the double outlives every mailbox a session leaves
    box->OnPut([link] { link->Wake(); });
    box->OnOverflow([link] { link->CutClient(); });
    return box;
}

Session::~Session() {
    if (m_inHub) hub.Leave(me.id);
    if (m_claimed) store.Release(m_claimed);
}

bool Session::Run(std::atomic<bool>& busy) {
    while (!m_stop && !server.WaitForClient(60000)) {
    }
    if (m_stop) return false;
    busy = true;
    Log("client connected");
    if (!Gate()) return false;
    // A player who goes back from the game to the character list chooses again on the same link.
    while (MapLogin()) {
        if (!Game()) return true;
        if (!Gate()) return false;
    }
    return false;
}

std::vector<uint8_t> Session::StatusRecord() const {
    int32_t base[6];
    std::copy(std::begin(rules::kBaseStats), std::end(rules::kBaseStats), base);
    // The worn weapon counts as the client's stat sheet counts it: its damage in the melee attack, its
    // timing as the weapon timing (without one, the sheet's own base of it).
    std::array<int32_t, 12> values = rules::NumbersOf(me.type, me.level);
    const rules::WeaponRule* weapon = Weapon();
    values[0] += weapon ? weapon->damage : 0;
    return kit::CharacterStatusBytes(base, values, 100, weapon ? weapon->timing : rules::kUnarmedTiming, rules::kWeightLimit);
}

int32_t Session::MaxLife() const { return rules::MaxLife(me.type, me.level); }
int32_t Session::MaxMana() const { return rules::MaxMana(me.type, me.level); }
const rules::WeaponRule* Session::Weapon() const {
    const Item* worn = me.ItemAt(kEquipped, rules::kWeaponSlot);
    return worn ? rules::FindWeapon(worn->type) : nullptr;
}
int32_t Session::WeaponDamage() const {
    const rules::WeaponRule* weapon = Weapon();
    return weapon ? weapon->damage : 0;
}

void Session::Save() {
    if (!store.Save(me)) Log("the world could not be saved: %s", store.LastError().c_str());
}

// ---- The gate ----

bool MakeCharacter(WorldStore& store, Character& c) {
    c.level = rules::kStartLevel;
    c.money = rules::kStartMoney;
    c.x = kStartX, c.y = kStartY, c.z = kStartZ;
    c.life = rules::MaxLife(c.type, c.level);
    c.skillPoints = rules::kStartSkillPoints;
    for (const rules::SkillRule& r : rules::Skills())
        if (r.known && rules::KnowsRace(r, c.type)) c.skills[r.kind] = 1;
    // Every character starts with two potions and a town scroll in the bags and a sword in the bank.
    const uint32_t potions = store.NewItemId(), scroll = store.NewItemId(), sword = store.NewItemId();
    c.items = {Item{potions, rules::kPotionType, kBag, 0, 2}, Item{scroll, rules::kTownScrollType, kBag, 1, 1},
               Item{sword, rules::kSwordType, kBank, 0, 1}};
    return potions && scroll && sword && store.Create(c);
}

void MakeSampleCharacters(WorldStore& store, const std::string& account) {
    if (!store.FirstVisit(account)) return;
    for (const auto& [name, type] : {std::pair<const char*, uint32_t>{"Demo", 0x30180}, {"Guest", 0x30104}}) {
        Character c;
        c.account = account;
        c.name = name;
        c.type = type;
        if (store.NameTaken(c.name)) c.name += account.substr(0, rules::kNameMax - c.name.size());
        if (!MakeCharacter(store, c)) Log("the sample character %s could not be made", name);
    }
}

void Session::AnswerCharacterList() {
    m_characters = store.Characters(account);
    std::vector<kit::MapLoginScene> scenes;
    for (const Character& c : m_characters) {
        kit::MapLoginScene s;
        s.characterId = c.id;
        s.name = c.name;
        s.typeWord = c.type;
        s.level = c.level;
        s.x = c.x, s.y = c.y, s.z = c.z;
        scenes.push_back(s);
    }
    Send(0xE002, kit::CharacterListAnswer(scenes, 0));
}

void Session::CreateCharacter(const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    int32_t result = 0;
    Character c;
    c.account = account;
    c.name = in.Text(0, 21);
    c.type = in.U32(21);
    c.style = in.U8(25);
    c.variant = in.U8(26);
    // A human of the sample models when the type is not a player's (kind 3).
    if ((c.type >> 16) != 3) c.type = kDefaultPlayerType;
    if (!in.Has(0, 31) || !rules::NameAllowed(c.name) || HoldsListedWord(c.name)) result = rules::kCreateNameRefused;
    else if (store.Characters(account).size() >= size_t(rules::kMaxCharacters)) result = rules::kCreateAccountFull;
    else if (store.NameTaken(c.name)) result = rules::kCreateNameTaken;
    if (result == 0 && !MakeCharacter(store, c)) result = -100;  // the server is busy
    if (result == 0 && TutorialStart()) {
        c.x = rules::kTutorialX, c.z = rules::kTutorialZ;
        if (!store.Save(c)) result = -100;
    }
    if (result == 0) store.MarkNew(c.id), store.MarkUntranscended(c.id);
    Log("character creation %s -> %d", c.name.c_str(), result);
    Send(0xA001, kit::CreateCharacterAnswer(result, result == 0 ? c.id : 0));
}

void Session::DeleteCharacter(const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    const int32_t id = in.I32(0);
    const bool ok = in.Has(0, 4) && store.Delete(account, id);
    Log("character deletion %d -> %s", id, ok ? "done" : "refused");
    Send(0xA002, kit::DeleteCharacterAnswer(ok ? 0 : rules::kDeleteRefused));
}

bool Session::Gate() {
    // The gate stage ends with the first map-login step, which the map login answers.
    const Clock::time_point connected = Clock::now();
    // Back from the game on the same link, the client is logged in already.
    bool loggedIn = m_gateLoggedIn;
    int unanswered = 0;
    for (;;) {
        kit::GameServerDouble::Frame frame;
        bool closed = false;
        while (!server.TakeFrame(frame, closed)) {
            if (m_stop) return false;
            if (closed) {
                Log("client left at the gate");
                return false;
            }
            if (!loggedIn && Clock::now() >= connected + kGateLoginWithin) {
                Log("a link that did not log in at the gate within %lld s was closed",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kGateLoginWithin).count()));
                return false;
            }
            server.WaitForActivity(loggedIn ? Clock::now() + std::chrono::hours(1) : connected + kGateLoginWithin);
        }
        if (frame.opcode == 0xD101 && loggedIn) {
            m_firstStep = std::move(frame);
            return true;
        }
        const Clock::time_point start = Clock::now();
        const char* what = "not answered";
        // Before the gate login only the hello and the login itself are answered.
        const uint16_t opcode = loggedIn || frame.opcode == 0x2001 || frame.opcode == 0xE001 ? frame.opcode : 0;
        switch (opcode) {
            case 0x2001:
                server.AnswerGateHello("demo-gate-key");
                what = "hello";
                break;
            case 0xE001: {
                std::string opened = m_accounts.GateAccount(frame.body);
                // A client sent straight to the gate (no web login: account 0, no key) plays the
                // developer's account, when the server was started for that.
                const kit::LeView in(frame.body);
                if (opened.empty() && !m_developerAccount.empty() && in.Has(0, 71) && in.I32(0) == 0 && in.Text(4, 37).empty())
                    opened = m_developerAccount;
                if (opened.empty()) {
                    Send(0xE001, kit::BytesOf(kit::LeBytes().I32(kGateLoginRefused).U8(0)));
                    Log("gate login refused: no web login opened this session");
                    return false;
                }
                account = opened;
                loggedIn = m_gateLoggedIn = true;
                Send(0xE001, {0, 0, 0, 0, 0});
                what = "gate login";
                break;
            }
            case 0xE002:
                AnswerCharacterList();
                what = "character list";
                break;
            case 0xE004:
                Send(0xE004, kit::LastCharacterAnswer(0, store.LastPlayed(account)));
                what = "last character";
                break;
            case 0xA001:
                CreateCharacter(frame.body);
                what = "create";
                break;
            case 0xA002:
                DeleteCharacter(frame.body);
                what = "delete";
                break;
            default:
                if (++unanswered > kMaxUnanswered) {
                    Log("a link was closed at the gate: %d frames in a row the demo cannot answer", unanswered);
                    return false;
                }
                break;
        }
        if (opcode != 0 && std::strcmp(what, "not answered") != 0) unanswered = 0;
        Log("gate 0x%04X (%zu bytes) %s (%.1f ms)", frame.opcode, frame.body.size(), what, Ms(start));
    }
}

// ---- The map login ----

bool Session::MapLogin() {
    const int32_t chosen = kit::LeView(m_firstStep.body).I32(0);
    // Claimed before it is read: a character whose last session is still closing (its link just
    // dropped) is saved by that session as it ends, and read before that save the new session would
    // start where the character stood before its last moves. Such a session is waited for a moment.
    const bool claimed = store.Claim(chosen, std::chrono::seconds(2));
    if (!claimed || !store.Load(chosen, me) || me.account != account) {
        if (claimed) store.Release(chosen);
        Log("map login for character %d refused: not on this account, or in play", chosen);
        server.SendFrame(0xD101, std::vector<uint8_t>(193, 0xFF));  // a failed step: the client goes back
        return false;
    }
    m_claimed = chosen;
    store.SetLastPlayed(account, chosen);
    // A character that left dead comes back alive at the revive point (the start point), not where
    // it fell among the wolves.
    if (me.life <= 0) me.life = MaxLife(), me.x = kStartX, me.y = kStartY, me.z = kStartZ;
    OutOfTheHall(me, kStartX, kStartY, kStartZ);
    OutOfTheArena(me, kStartX, kStartY, kStartZ);
    OutOfTheWarArea(me, kStartX, kStartY, kStartZ);
    // Skills an older world kept under kinds of no skill tree take the race's rows.
    std::map<uint16_t, uint8_t> skills;
    for (const auto& [kind, level] : me.skills) skills[rules::CurrentSkillKind(kind, me.type)] = level;
    me.skills.swap(skills);
    kit::MapLoginScene scene;
    scene.characterId = me.id;
    scene.name = me.name;
    scene.typeWord = me.type;
    scene.level = me.level;
    scene.authorityLevel = AuthorityOf(account);
    scene.experience = me.experience;
    // No demo character has transcended (it wants level 165): its mini status shows no stage's band.
    scene.auraGrade = 0;
    scene.x = me.x, scene.y = me.y, scene.z = me.z;
    // The sample characters stand at the sample transcendence stage (the keeper's mall and the status
    // exchange serve them); one a person made has not transcended, and its status panel shows its level.
    scene.auraGrade = store.Untranscended(me.id) ? 0 : rules::kSampleTranscendenceStage;
    if (rules::OnTutorialPiece(me.x, me.z)) scene.mapNumber = rules::kTutorialMap;
    // A new character is shown the getting-started help as it first enters the world (the tutorial
    // teaches one that begins there; it meets the help at its next entry).
    else if (store.TakeNew(me.id)) {
        scene.beginnerHelp = 1;
        Log("character %s is shown the getting-started help", me.name.c_str());
    }
    scene.completedQuests.clear();
    scene.skills.clear();
    for (const auto& [kind, level] : me.skills) scene.skills.push_back(kind);
    for (const auto& [id, q] : me.quests) {
        if (q.done) scene.completedQuests.push_back({id, 1});
        else scene.acceptedQuests.push_back(id);
    }
    for (const Item& i : me.items) {
        if (i.place == kBank) continue;
        kit::QrItemBytes record;
        record.type = i.type;
        record.id = i.id;
        record.inventory = i.place;
        record.slot = i.slot;
        record.stack = i.stack;
        DescribeItem(store, record);
        scene.items.push_back(record.Bytes());
    }
    scene.status = StatusRecord();
    SceneGuild(store, me.id, scene.guildId, scene.guildName, scene.guildGrade);
    AchievementLists(store, me.id, scene.achieveList, scene.achieveProgress);
    scene.friends = FriendEntries(*this);
    scene.blocks = BlockEntries(*this);
    kit::MapLoginScript script(server, scene);
    Clock::time_point start = Clock::now();
    script.beforeAnswer = [&](uint16_t opcode) {
        Log("map login 0x%04X (%.1f ms)", opcode, Ms(start));
        start = Clock::now();
    };
    // The steps are taken as they come; frames after the game-entry request wait for the game.
    bool entered = script.Answer(m_firstStep);
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(kMapLoginStepWaitMs);
    int strays = 0;
    while (!entered) {
        kit::GameServerDouble::Frame frame;
        bool closed = false;
        if (server.TakeFrame(frame, closed)) {
            if (frame.opcode >= 0xD101 && frame.opcode <= 0xD114) {
                entered = script.Answer(frame);
                until = Clock::now() + std::chrono::milliseconds(kMapLoginStepWaitMs);
                strays = 0;
            } else if (++strays > kMaxUnanswered) {
                break;
            }
            continue;
        }
        if (closed || m_stop || Clock::now() >= until) break;
        server.WaitForActivity(until);
    }
    if (!entered) {
        Log("the map login stopped after %zu steps", script.Answered().size());
        return false;
    }
    Log("character %s entered the game", me.name.c_str());
    return true;
}

// ---- The game ----

bool Session::NearNpc(uint32_t npcType, float range) const {
    for (const NpcPlace& n : kNpcs)
        if (n.type == npcType && Distance(startX + n.dx, startZ + n.dz, me.x, me.z) <= range) return true;
    return false;
}

void Session::EnterWorld() {
    mana = MaxMana();
    // The full status with the base stats, as the map login ends: the character page's bases.
    Send(0x1801, kit::CharacterStatusNotice(StatusRecord(), int16_t(me.statPoints), rules::kBaseStats));
    Send(0x1506, kit::MoneyNotice(0, 0, me.money));
    Send(0x1806, kit::LifeManaBody(sequence++, me.type, uint32_t(me.id), me.life, MaxLife(), mana, MaxMana()));
    for (const NpcPlace& n : kNpcs)
        Send(0x1202, kit::EntityAppearBody(n.type, n.id, startX + n.dx, startY, startZ + n.dz, 100, 1));
    ShowTravelPeople(*this);
    ShowAngler(*this);
    monsters.clear();
    uint32_t id = 801;
    for (const auto& home : kWolfHomes) {
        Monster m;
        m.type = kWolfType;
        m.id = id++;
        m.homeX = m.x = startX + home[0];
        m.homeY = m.y = startY;
        m.homeZ = m.z = startZ + home[1];
        m.life = rules::kWolfLife;
        m.nextAct = Clock::now() + std::chrono::seconds(2);
        monsters.push_back(m);
        Send(0x1202, kit::EntityAppearBody(m.type, m.id, m.x, m.y, m.z, m.life, rules::kWolfLevel));
    }
    // The other players and the residents, and this player to them.
    m_inHub = hub.Join(Seen(), mailbox);
    // The others were shown these gauges with the player's arrival: only a change goes out.
    m_sharedLife = me.life, m_sharedMana = mana;
    if (!m_inHub) Log("%s is already in the world", me.name.c_str());
    ShareGuild(hub, store, me.id);
    TellGuildAtEntry(*this);
    LoadRelations(*this, me.id);
    EnterTown(*this);
    ShowDungeonKeeper(*this);
}

Presence Session::Seen() const {
    Presence p;
    p.id = me.id;
    p.name = me.name;
    p.type = me.type;
    p.level = me.level;
    p.x = me.x, p.y = me.y, p.z = me.z;
    p.life = me.life, p.maxLife = MaxLife();
    p.mana = mana, p.maxMana = MaxMana();
    return p;
}

void Session::LeaveWorld() {
    DungeonLeftWorld(*this);
    ArenaLeftWorld(*this);
    AreaWarLeftWorld(*this);
    Save();
}

void Session::BackToCharacters() {
    LeaveWorld();
    if (m_inHub) hub.Leave(me.id);
    m_inHub = false;
    if (m_claimed) store.Release(m_claimed);
    m_claimed = 0;
    Log("%s went back to the character list", me.name.c_str());
    // The next character starts with nothing of this one's play.
    me = Character{};
    mailbox = NewMailbox();
    monsters.clear();
    loot.clear();
    attackTarget = 0;
    kills = 0;
    skillReadyAt.clear();
    guard = 0;
    travel = TravelState{};
    fishing = FishingState{};
    cards = CardState{};
    baccarat = BaccaratState{};
    attendancePolled = false;
    dungeon = DungeonState{};
    arena = ArenaState{};
    areaWarState = 0;
    areaWar = AreaWarPlace{};
    socialNewsSeen = warNewsSeen = ~uint64_t(0);
    m_sharedLife = m_sharedMana = -1;
    m_savedX = m_savedY = m_savedZ = 0;
    AnswerCharacterList();
}

bool Session::Game() {
    EnterWorld();
    while (!m_stop) {
        // Each request is answered as soon as it is read. The close is seen with the frames, in
        // one step: every frame that came before it is played before the player is saved (seen
        // apart, a last move that came with the close between the two looks was never played,
        // and the character was saved where it stood).
        bool closed = false;
        int played = 0;
        for (kit::GameServerDouble::Frame frame; played < kFramesPerTurn && server.TakeFrame(frame, closed); ++played) {
            if (frame.opcode == 0xE002) {
                // The restart's answer sent the client back to the character list, which it asks for
                // on this link: the character leaves the world and the gate takes the link again
                // (with the frames after this one).
                const Clock::time_point start = Clock::now();
                BackToCharacters();
                Log("gate 0x%04X (%zu bytes) character list (%.1f ms)", frame.opcode, frame.body.size(), Ms(start));
                return true;
            }
            const Clock::time_point start = Clock::now();
            const char* what = HandleGameRequest(*this, frame.opcode, frame.body);
            Log("game 0x%04X (%zu bytes) %s (%.1f ms)", frame.opcode, frame.body.size(), what, Ms(start));
        }
        // What the others did and said.
        for (Mailbox::Frame& f : mailbox->Take()) Send(f.opcode, f.body);
        if (mailbox->Overflowed()) {
            LeaveWorld();
            Log("%s cut: the client read nothing while more than %zu bytes waited for it", me.name.c_str(),
                Mailbox::kLimitBytes);
            return false;
        }
        if (played == 0 && closed) {
            LeaveWorld();
            Log("client left");
            return false;
        }
        WorldTurn();
        // Asleep until a frame, mail or the world's next due time.
        if (played == 0) server.WaitForActivity(NextDue());
    }
    LeaveWorld();
    return false;
}

Clock::time_point Session::NextDue() const {
    // The rooms', trades' and wars' own times, as their turns said; the rest wakes by a frame or mail.
    Clock::time_point due = m_due;
    // A blow falls only from a living player, and not while the battlefield's opponent takes the blows.
    if (attackTarget && !Dead() && !ArenaStriking(*this)) due = std::min(due, nextBlow);
    due = std::min(due, m_nextRegen);
    for (const uint16_t kind : restingSkills) due = std::min(due, skillReadyAt.at(kind));
    // A walk not yet written is written at its time.
    if (me.x != m_savedX || me.y != m_savedY || me.z != m_savedZ) due = std::min(due, m_nextPlaceSave);
    for (const Monster& m : monsters) due = std::min(due, m.life <= 0 ? m.respawnAt : m.nextAct);
    for (const GroundLoot& l : loot) due = std::min(due, l.goneAt);
    return due;
}

Monster* Session::FindMonster(uint32_t id) {
    for (Monster& m : monsters)
        if (m.id == id) return &m;
    return nullptr;
}

void Session::WorldTurn() {
    const Clock::time_point now = Clock::now();
    m_due = Clock::time_point::max();
    SocialTurn(*this);
    TradeTurn(*this);
    GuildWarTurn(*this);
    FishingTurn(*this);
    CardsTurn(*this);
    BaccaratTurn(*this);
    ArenaTurn(*this);
    AreaWarTurn(*this);
    DungeonTurn(*this);
    // The player's blows on its target (the battlefield's opponent's are ArenaTurn's).
    if (attackTarget && !ArenaStriking(*this) && now >= nextBlow && !Dead()) {
        Monster* m = FindMonster(attackTarget);
        if (!m || m->life <= 0) {
            attackTarget = 0;
        } else {
            nextBlow = now + std::chrono::milliseconds(rules::kPlayerAttackMs);
            Strike(*m, rules::PlayerDamage(me.level, WeaponDamage()), 0);
        }
    }
    for (Monster& m : monsters) MonsterTurn(m, now);
    // A skill's rest is over: its cast ends (the client holds the skill cooling until then).
    for (auto it = restingSkills.begin(); it != restingSkills.end();) {
        if (now < skillReadyAt[*it]) {
            ++it;
            continue;
        }
        Send(0x1603, kit::SkillCastBody(me.type, uint32_t(me.id), *it, 1, me.type, uint32_t(me.id)));
        Log("%s's skill %u rested", me.name.c_str(), unsigned(*it));
        it = restingSkills.erase(it);
    }
    // Experience and money from the party's kills and loot; the others see this player's gauges.
    if (const uint64_t shared = hub.TakeExperience(me.id)) GainExperience(shared);
    if (const int64_t money = hub.TakeMoney(me.id)) {
        ChangeMoney(money, 1);
        Save();
    }
    if (me.life != m_sharedLife || mana != m_sharedMana) {
        m_sharedLife = me.life, m_sharedMana = mana;
        hub.Gauges(me.id, me.life, MaxLife(), mana, MaxMana());
    }
    // Mana comes back slowly.
    if (now >= m_nextRegen) {
        m_nextRegen = now + std::chrono::milliseconds(rules::kManaRegenMs);
        if (!Dead() && mana < MaxMana()) {
            const int32_t gain = std::min(rules::kManaRegen, MaxMana() - mana);
            mana += gain;
            Send(0x1814, kit::LifeManaChangeBody(ManaSequence(), me.type, uint32_t(me.id), 0, gain, mana));
        }
    }
    // The walk is written as it goes: a server killed after a long walk keeps the character within a
    // second of where it stood.
    if (now >= m_nextPlaceSave) {
        m_nextPlaceSave = now + std::chrono::milliseconds(kPlaceSaveMs);
        if (me.x != m_savedX || me.y != m_savedY || me.z != m_savedZ) {
            if (store.SavePlace(me.id, me.x, me.y, me.z)) m_savedX = me.x, m_savedY = me.y, m_savedZ = me.z;
            else Log("the world could not be saved: %s", store.LastError().c_str());
        }
    }
    // Loot left lying goes.
    for (size_t i = loot.size(); i-- > 0;)
        if (now >= loot[i].goneAt) {
            Send(0x1204, kit::EntityGoneBody(LootTypeOf(loot[i].itemType), loot[i].key));
            loot.erase(loot.begin() + long(i));
        }
}

void Session::Strike(Monster& m, int32_t damage, uint16_t skill) {
    damage = std::min(m.life, damage);
    m.life -= damage;
    m.chasing = true;  // it fights back
    Send(0x1301, kit::AttackResultBody(me.type, uint32_t(me.id), m.type, m.id, 257, damage, m.life, 1, skill,
                                       uint8_t(skill ? 1 : 0)));
    Log("%s strikes %s %u for %d (%d left)", me.name.c_str(), m.type == rules::kGuardType ? "archer" : "wolf", m.id, damage, m.life);
    if (m.life <= 0) {
        if (attackTarget == m.id) attackTarget = 0;
        MonsterDied(m);
    }
}

void Session::MonsterTurn(Monster& m, Clock::time_point now) {
    if (m.life <= 0) {
        if (now >= m.respawnAt) {
            m.life = rules::kWolfLife;
            m.x = m.homeX, m.y = m.homeY, m.z = m.homeZ;
            m.chasing = false;
            m.nextAct = now + std::chrono::seconds(2);
            Send(0x1202, kit::EntityAppearBody(m.type, m.id, m.x, m.y, m.z, m.life, rules::kWolfLevel));
        }
        return;
    }
    if (now < m.nextAct) return;
    const float toPlayer = Distance(m.x, m.z, me.x, me.z);
    const bool inTown = rules::InTown(me.x - startX, me.z - startZ);
    if (!Dead() && !m.chasing && !inTown && Distance(m.homeX, m.homeZ, me.x, me.z) < rules::kWolfNoticeRange) {
        m.chasing = true;
        Log("wolf %u hunts %s", m.id, me.name.c_str());
    }
    if (m.chasing && (Dead() || inTown || Distance(m.homeX, m.homeZ, me.x, me.z) > rules::kWolfLeashRange)) {
        if (inTown) Log("wolf %u gives up at the town's edge", m.id);
        // It gives up and walks home.
        m.chasing = false;
        Send(0x1205, kit::MoveBody(m.type, m.id, 0x60006, m.x, m.y, m.z, m.homeX, m.homeY, m.homeZ));
        m.x = m.homeX, m.z = m.homeZ;
        m.nextAct = now + std::chrono::seconds(4);
        return;
    }
    if (m.chasing) {
        if (toPlayer > rules::kWolfReach) {
            // A second's run towards the player, stopping within reach.
            const float step = std::min(rules::kWolfSpeed, toPlayer - rules::kWolfReach * 0.8f);
            float nx = m.x + (me.x - m.x) / toPlayer * step, nz = m.z + (me.z - m.z) / toPlayer * step;
            // Around the town's edge, not into it: along one axis where the straight way leads in,
            // or it waits at the edge.
            auto inTownAt = [&](float x, float z) { return rules::InTown(x - startX, z - startZ); };
            if (inTownAt(nx, nz)) {
                if (!inTownAt(nx, m.z)) nz = m.z;
                else if (!inTownAt(m.x, nz)) nx = m.x;
                else nx = m.x, nz = m.z;
            }
            Send(0x1205, kit::MoveBody(m.type, m.id, 0x60001, m.x, m.y, m.z, nx, me.y, nz));
            m.x = nx, m.z = nz;
            m.nextAct = now + std::chrono::seconds(1);
            return;
        }
        const int32_t damage = std::min(me.life, std::max(1, rules::kWolfDamage - (now < guardUntil ? guard : 0)));
        me.life -= damage;
        Send(0x1301, kit::AttackResultBody(m.type, m.id, me.type, uint32_t(me.id), 257, damage, me.life, 1, 0, 0,
                                           NextPlayerGauges()));
        Log("wolf %u bites %s for %d (%d left)", m.id, me.name.c_str(), damage, me.life);
        m.nextAct = now + std::chrono::milliseconds(rules::kWolfAttackMs);
        if (me.life <= 0) PlayerDied();
        return;
    }
    // Idle: back and forth beside its home.
    const float d = m.outward ? 400.0f : 0.0f;
    Send(0x1205, kit::MoveBody(m.type, m.id, 0x60006, m.x, m.y, m.z, m.homeX + d, m.homeY, m.homeZ));
    m.x = m.homeX + d;
    m.outward = !m.outward;
    m.nextAct = now + std::chrono::seconds(4);
}

void Session::MonsterDied(Monster& m) {
    m.chasing = false;
    // The dungeon's archers pay only the clear's reward: no wolf's loot, experience or count.
    if (DungeonMonsterDied(*this, m)) {
        Log("archer %u died in the dungeon", m.id);
        return;
    }
    m.respawnAt = Clock::now() + std::chrono::milliseconds(rules::kWolfRespawnMs);
    ++kills;
    // Loot beside the body: money, and a potion from every second wolf.
    auto drop = [&](uint32_t itemType, int64_t money, float dx) {
        const GroundLoot& l = PlaceLoot(itemType, money, m.x + dx, m.y, m.z);
        Log("loot %u dropped: %s", l.key, itemType ? "a potion" : "money");
    };
    drop(0, rules::kWolfMoneyDrop, 30);
    if (kills % 2 == 1) drop(rules::kPotionType, 0, -30);
    ShareKillExperience(*this, rules::kWolfExperience);
    Log("wolf %u died; %s has %llu experience", m.id, me.name.c_str(), static_cast<unsigned long long>(me.experience));
    QuestKill(m.type);
    Save();
    FirstWolfKilled(*this);
}

GroundLoot& Session::PlaceLoot(uint32_t itemType, int64_t money, float x, float y, float z) {
    GroundLoot l;
    l.key = nextLootKey++;
    l.itemType = itemType;
    l.money = money;
    l.x = x, l.y = y, l.z = z;
    l.goneAt = Clock::now() + std::chrono::milliseconds(rules::kLootLifeMs);
    loot.push_back(l);
    Send(0x1201, kit::GroundItemBody(LootTypeOf(itemType), l.key, l.x, l.y, l.z, itemType));
    return loot.back();
}

void Session::GainExperience(uint64_t amount) {
    me.experience += amount;
    while (me.level < rules::kMaxLevel && me.experience >= rules::ExperienceToNext(me.level)) {
        me.experience -= rules::ExperienceToNext(me.level);
        ++me.level;
        me.statPoints += rules::kStatPointsPerLevel;
        me.skillPoints = int16_t(me.skillPoints + rules::kSkillPointsPerLevel);
        me.life = MaxLife();
        Send(0x180A, kit::LevelNotice(sequence++, me.type, uint32_t(me.id), me.level, me.statPoints, me.skillPoints,
                                      me.life, MaxLife(), mana, MaxMana()));
        Log("%s reached level %u", me.name.c_str(), unsigned(me.level));
    }
    Send(0x1809, kit::ExperienceNotice(me.experience, int16_t(kills)));
}

void Session::ChangeMoney(int64_t change, uint8_t reason) {
    me.money += change;
    Send(0x1506, kit::MoneyNotice(reason, change, me.money));
}

bool Session::GiveItem(uint32_t type, uint8_t count) {
    for (Item& i : me.items)
        if (i.place == kBag && i.type == type && i.type == rules::kPotionType && i.stack + count <= rules::kPotionStack) {
            i.stack = uint8_t(i.stack + count);
            kit::QrItemBytes r;
            r.type = i.type, r.id = i.id, r.inventory = i.place, r.slot = i.slot, r.stack = i.stack;
            Send(0x1504, kit::PickUpAnswer(0, uint32_t(me.id), r));
            return true;
        }
    const int slot = me.FreeSlot(kBag);
    const uint32_t id = slot >= 0 ? store.NewItemId() : 0;
    if (!id) return false;
    me.items.push_back(Item{id, type, kBag, uint8_t(slot), count});
    kit::QrItemBytes r;
    r.type = type, r.id = id, r.inventory = kBag, r.slot = uint8_t(slot), r.stack = count;
    Send(0x1504, kit::PickUpAnswer(0, uint32_t(me.id), r));
    return true;
}

void Session::PlayerDied() {
    attackTarget = 0;
    for (Monster& m : monsters) m.chasing = false;
    Send(0x1806, kit::LifeManaBody(sequence++, me.type, uint32_t(me.id), 0, MaxLife(), mana, MaxMana()));
    Log("%s fell", me.name.c_str());
    PetFellWithOwner(*this);
    Save();
}

void Session::ReviveAt(float x, float y, float z) {
    me.life = MaxLife();
    me.x = x, me.y = y, me.z = z;
    hub.Teleport(me.id, x, y, z);
    mana = MaxMana();
    Send(0x1206, kit::EntityResetBody(me.type, uint32_t(me.id), me.life, mana, x, y, z));
    Send(0x1806, kit::LifeManaBody(sequence++, me.type, uint32_t(me.id), me.life, MaxLife(), mana, MaxMana()));
    Save();
}

}  // namespace demo
