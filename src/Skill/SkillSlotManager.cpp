/*
 * Carries an affect, a timed or lasting skill effect, through its life on one entity: it is stored
 * on arrival, does its work on ticks, times out or is taken away, and the entity's look, state and
 * windows follow. ApplyAffectSkill and RemoveAffectSkill are the two ends of that path;
 * ExpireAffects feeds the second, and the guild versions add guild windows, fishing rates and a
 * bonus skill before handing over to them. Arrival turns the elapsed time in a record into a start
 * tick, on which expiry relies. The affect and learned-skill maps are walked under m_lock, and
 * kinds or records are copied out first where the follow-up work changes a map. Windows, chat
 * lines and consent boxes are for the local player, while looks and states apply to other owners
 * too.
 */
#include "Skill/SkillSlotManager.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "Actor/TransformedActorInstManager.h"
#include "EntityManager/EntityManager.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "MiniGame/FishManager.h"
#include "Network/SkillMessages.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "Text/BitmapFont.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "effectengine/SkillEffectNotice.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/EquipManager.h"
#include "quest/QuestSystemManager.h"
#include "tables/TextMgr.h"
#include "utility/InList.h"
#include "utility/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using contents::ContentOn;

// Affects of these kinds restart the walk animation when they arrive or end on a moving owner, so
// that it is set up again under the changed affects.
bool IsMovementAffectKind(int k) { return k == 516 || k == 576 || k == 1032; }
bool IsFenceKind(int k) { return k == 1070 || k == 1089; }
using inlist::In;


// A guild skill that asks the affected player opens its dialog in window 299; its end closes it.
void TellGuildSkillWindow(uint16_t kind, bool started) {
    screens::Deliver(screens::kGuildSkillMessageWindow, started ? screens::kGuildSkillStarted : screens::kGuildSkillEnded,
                     int(kind));
}
bool IsTransformKind(int k) { return k == 16406 || k == 16425; }
bool IsDressKind(int k) { return k == 16388 || k == 16470; }

// The quest marks of every NPC follow an affect that changes what quests see.
void RefreshAllNpcQuestMarks() {
    // The scene graph and the quest manager are tested separately, so the tracker is still
    // refreshed when there is no scene.
    if (g_pSceneGraph) g_pSceneGraph->GetMap(SceneGraphClass::kMapNet).RefreshNpcQuestMarks();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshQuestTracker();
}

bool IsFishingRateKind(int k) { return k == 36877 || k == 41119; }

// The guild-war map takes in the new state and opens.
void RefreshGuildWarMap() {
    screens::TellWindow(screens::kGuildWarMapWindow, screens::kGuildWarSkillState);
}

// The main-hand weapon turns to its variant mesh while the affect lasts, and back after it; the
// weapons glow again for the new form.
void RedressOwner(EntityObjectClass* owner, bool toVariant) {
    CEquipManager* equipment = CEquipManager::GetInstance();
    if (equipment && owner && owner->actor)
        equipment->SwapWeaponVariant(owner, owner->actor->GetActorInstance(), toVariant);
    auto* net = dynamic_cast<NetEntityClass2*>(owner);
    // An owner that is no network entity stops here: the weapon effect updates need that type,
    // while the mesh swap above needs just an actor.
    if (!net) return;
    UpdateElementalWeaponEffect(net, !toVariant);
    if (ContentOn(212)) UpdateWeaponItemEffect(net);
}

// Kinds whose ticks take life.
bool IsLifeTickKind(int k) {
    switch (k) {
        case 134: case 175: case 267: case 521: case 555: case 1025: case 1034: case 1073: case 1101: case 2062:
        case 2099: case 4114: case 4126: case 4127: case 4134: case 8208: case 8222: case 8253: case 16429:
        case 32770: case 32779: case 32784: case 32799: case 32816: case 32971: case 32989: case 33009:
            return true;
        default:
            // Nine more kinds form one unbroken run, 32910 to 32918, and are tested as a range in
            // place of nine cases.
            return k >= 32910 && k <= 32918;
    }
}

using texts::Text;

constexpr float kStrikeMergeSeconds = 0.12f;
// About 27.8 hours. A longer duration on an arriving affect is replaced by the one from the
// skill's level data.
constexpr uint32_t kMaxDurationMs = 100000000;
constexpr int kEraseAbilityWindowId = 181;
constexpr int kAffectRequestBoxKind = 21;

}  // namespace

CSkillSlotManager::~CSkillSlotManager() {
    // The queue and the pending pointer go before the learned entries, so neither refers to an
    // entry that has been freed. The clearing is done here because a virtual call made from the
    // base destructor would no longer reach this class's overrides.
    m_linked.clear();
    useQueue.clear();
    pendingRequest = nullptr;
    ClearLearnedSkills();
}

int CSkillSlotManager::GetAffectGrade(int kind) const {
    // The range is tested before the value is narrowed to 16 bits; without that, 65537 would wrap
    // to 1 and report the grade of another affect.
    if (kind < 0 || kind > 0xFFFF) return -1;
    const AffectSkillRecord* r = GetAffect(uint16_t(kind));
    return r ? r->Level() : -1;
}

bool CSkillSlotManager::IsLocalPlayer() const {
    // Both pointers must be set: with no owner and no player, a bare comparison of two nulls would
    // count as a match.
    return m_owner && g_pPlayerEntity && m_owner == static_cast<EntityObjectClass*>(g_pPlayerEntity);
}

void CSkillSlotManager::OnLearnedSkillRemoved(const SkillSlotEntry* entry) {
    if (!IsLocalPlayer()) return;
    if (!entry) return;
    // The message is eight bytes, the type first and the id from byte 4, both little-endian: a
    // type of 1 goes out as 1, 0, 0, 0.
    uint8_t identity[8];
    le::PutU32(identity, entry->identity.type);
    le::PutU32(identity + 4, entry->identity.id);
    screens::Deliver(screens::kAutoControlWindow, screens::kLearnedSkillRemoved, identity, sizeof identity);
}

EntityKey CSkillSlotManager::ResolveCaster(uint32_t caster) const {
    if ((caster & 0xC0000000u) == 0) return m_owner ? m_owner->key : EntityKey();
    // A handle from the server is only ever matched against live entities, never followed.
    if (!g_pSceneGraph) return EntityKey();
    // Players are searched first, then the other network entities. A handle that neither search
    // finds falls through to an empty key, so callers must accept a caster that is no longer
    // there.
    if (EntityObjectClass* e = g_pSceneGraph->FindPlayerById(caster)) return e->key;
    if (EntityObjectClass* e = g_pSceneGraph->FindNetEntityById(caster)) return e->key;
    return EntityKey();
}

void CSkillSlotManager::SendEffectNotice(uint16_t kind, uint8_t level, int state, const EntityKey& caster) const {
    SkillEffectNotice notice;
    notice.kind = kind;
    notice.level = level;
    notice.state = state;
    notice.caster = caster;
    notice.target = m_owner ? m_owner->key : EntityKey();
    SendSkillEffectNotice(notice);
}

void CSkillSlotManager::ChatSkillLine(uint16_t kind, int textNumber) const {
    const SkillData* data = FindSkillData(kind);
    if (!data) return;
    char line[512];
    // The line is cut at 511 characters plus the terminator when name and text together are
    // longer.
    std::snprintf(line, sizeof line, "%s %s", data->name, Text(textNumber));
    screens::PostLine(line, 10);
}

void CSkillSlotManager::ShowAffectRequestBox(uint16_t kind, uint32_t caster) const {
    const bool fromPlayer = kind == 264 || kind == 300 || kind == 313 || kind == 16400 || kind == 16418;
    const bool fromSystem = kind == 36922 || kind == 41154;
    if (!fromPlayer && !fromSystem) return;
    if (!g_pPlayerEntity) return;
    // The local player and text 7580 stand in as the asker for the system kinds; for the player
    // kinds both are replaced below by the asking player's key and name.
    EntityKey asker = g_pPlayerEntity->key;
    std::string name = Text(7580);
    if (fromPlayer) {
        // Only a player the scene knows can ask; an unknown caster asks nothing.
        EntityObjectClass* player = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(caster) : nullptr;
        if (!player) return;
        asker = player->key;
        name = player->GetName();
    }
    // The box remembers the kind; its owner answers the request.
    screens::Box box;
    box.kind = kAffectRequestBoxKind;
    box.owner1 = int(asker.type);
    box.owner2 = int(asker.id);
    box.text = name + Text(56);
    box.cancel = true;
    box.extraValue = kind;
    screens::ShowBox(box);
}

int CSkillSlotManager::ApplyAffectSkill(const AffectSkillRecord& arriving) {
    const uint16_t kind = arriving.Kind();
    const SkillData* data = FindSkillData(kind);
    if (!data) return 0;
    // Works on a copy, because the duration may be rewritten and the caller's record is const.
    AffectSkillRecord record(arriving);
    // A duration beyond any real one stands for the level's own.
    if (record.Duration() > kMaxDurationMs) {
        // Without level data the duration becomes 0, and ExpireAffects then drops the affect as
        // soon as one tick has passed, unless its type is 128 or 144.
        const SkillLevelData* level = FindSkillLevelData(kind, record.Level());
        record.SetDuration(level ? uint32_t(level->DurationTime) : 0);
    }
    // A refused record leaves here, before a notice, look or state change has been made for it.
    if (!AddAffect(record)) return 0;
    // The local copy is gone on return, so the start time and type have to be written into the
    // record that the affect list holds.
    AffectSkillRecord* stored = GetAffect(kind);
    uint32_t startTime = SkillTickNow();
    if (stored) {
        // Time changes its meaning here, from milliseconds already elapsed to the tick at which
        // the affect began. With the clock at 50000 and 2000 elapsed, the start is 48000, and a
        // duration of 10000 runs until 58000.
        startTime -= record.Time();  // the time already elapsed on arrival
        stored->SetTime(startTime);
        // ExpireAffects reads this type to pass over 128 and 144, so it is taken from the skill
        // table and not from the arriving record.
        stored->SetType(data->Type);
    }
    SendEffectNotice(kind, record.Level(), SkillEffectNotice::kAffectAdded, ResolveCaster(record.Caster()));

    if (IsMovementAffectKind(kind) && m_owner) {
        if (m_owner->GetState() == kStateMoving) m_owner->ChangeAnimation(kStateMoving, 0);
        // A movement affect ends the local player's mount.
        if (IsLocalPlayer())
            if (auto* player = dynamic_cast<CPlayer*>(m_owner)) {
                player->mountedFlag = 0;
                if (player->GetState() == 0x60007) player->SetNextState(kStateMoving);
            }
    }
    if (IsDressKind(kind)) RedressOwner(m_owner, true);
    if (IsTransformKind(kind) && stored)
        if (auto* player = dynamic_cast<CPlayer*>(m_owner)) {
            if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
                transformed->Attach(player->key.type, player->key.id, kind, record.Level(), stored->Duration(),
                                    startTime, 0);
            player->UpdateWeaponAnimationSet();
            if (ContentOn(212)) UpdateElementalWeaponEffect(player, false);
        }
    if (IsHideKind(kind) && m_owner && m_owner->actor) m_owner->actor->SetTranslucent(true);
    if (IsFenceKind(kind) && stored && m_owner)
        if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
            fences->CreateFence(m_owner, kind, record.Level(), startTime);
    if (kind == 4132 && m_owner) {
        // Instant death.
        if (CBiotic* living = dynamic_cast<CBiotic*>(m_owner))
            if (TargetSelectClass* target = living->GetTargetSelect()) {
                target->ClearTargetId();
                // The attack is ended along with the target before the state changes, so the owner
                // does not go on attacking from state 0x80001.
                target->StopAttack();
            }
        m_owner->ChangeAnimation(0x80001, 0);
        m_owner->SetNextState(0x80001);
    }
    if (IsLocalPlayer()) {
        ShowAffectRequestBox(kind, record.Caster());
        const uint8_t type = data->Type;
        // Text 902 announces a beneficial affect and 905 the others. Type 128 gets a line on
        // arrival but none at its end.
        if (type == 16 || type == 48 || type == 128 || type == 144)
            ChatSkillLine(kind, IsBeneficialAffectKind(kind) ? 902 : 905);
        if (kind == 1099) RefreshAllNpcQuestMarks();
        // An ability-erasing affect opens the erase window: it is used only while the affect lasts.
        if (kind == 4133 || kind == 4152)
            screens::ToggleWindow(kEraseAbilityWindowId);
    }
    return 1;
}

void CSkillSlotManager::RemoveAffectSkill(const AffectSkillRecord& record) {
    // The kind is copied first because the steps after RemoveAffectRecord still need it, and the
    // caller's record may be the one held in the list.
    const uint16_t kind = record.Kind();
    if (kind == 0 || kind > 41173) return;
    const SkillData* data = FindSkillData(kind);
    if (!data) return;
    // A record with no duration ends without a notice, except for type 144, whose affects do not
    // time out and may carry none.
    if (record.Duration() != 0 || data->Type == 144)
        SendEffectNotice(kind, record.Level(), SkillEffectNotice::kAffectRemoved, ResolveCaster(record.Caster()));
    // Undoes the arrival of 4132, which had put the owner into state 0x80001.
    if (kind == 4132 && m_owner) m_owner->SetNextState(0xC0001);
    if (IsLocalPlayer() && record.Duration() != 0 && (data->Type == 16 || data->Type == 48 || data->Type == 144))
        ChatSkillLine(kind, 903);
    if (IsFenceKind(kind) && m_owner)
        if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->RemoveFence(m_owner->key);
    if ((IsMovementAffectKind(kind) || kind == 566) && m_owner && m_owner->GetState() == kStateMoving) {
        m_owner->ChangeAnimation(kStateMoving, 0);
        if (kind == 1032 || kind == 516)
            if (auto* net = dynamic_cast<NetEntityClass2*>(m_owner))
                net->StopCatalogEffect(12, (net->key.type & 0x0800) != 0 ? 1032 : 516);
    }
    // The hidden test still sees the record being removed, so the owner turns opaque even when
    // another hiding affect stays; a player hidden by its condition keeps the look.
    if (IsHideKind(kind) && IsHidden() && m_owner && m_owner->actor) {
        const auto* player = dynamic_cast<const CPlayer*>(m_owner);
        if (!player || (player->conditionWord & kKeepsHiddenLook) == 0) {
            m_owner->actor->SetTranslucent(false);
            if (m_owner->GetState() == kStateMoving) m_owner->ChangeAnimation(kStateMoving, 0);
        }
    }
    // This divides the method: the hidden test above needs the affect still carried, while the
    // state code worked out below must no longer count it.
    RemoveAffectRecord(kind, 0, 0);
    if (kind == 1099 && IsLocalPlayer()) RefreshAllNpcQuestMarks();
    if (IsDressKind(kind) && dynamic_cast<CPlayer*>(m_owner)) RedressOwner(m_owner, false);
    if (IsTransformKind(kind) && m_owner) {
        if (auto* player = dynamic_cast<CPlayer*>(m_owner)) {
            if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
                transformed->Release(player->key.type, player->key.id);
            if (ContentOn(212)) UpdateWeaponItemEffect(player);
            player->UpdateWeaponAnimationSet();
        }
        // The owner's state follows from the affects that remain.
        static const uint32_t kStates[] = {0x60006, 0x120001, 0x120002, 0x120004, 0x6001C};
        // The code indexes the table directly, so the five states must stay in the order of codes
        // 0 to 4: no lock gives 0x60006, a freeze, code 3, gives 0x120004. A new code needs its
        // own entry here.
        const int code = GetAffectStateCode();
        if (MsgRoute* route = MsgRoute::GetInstance())
            route->SendMsgNow(513, m_owner->key, m_owner->key, StateId(kStates[code]));
        // The own model is back: it takes up the animation again.
        if (m_owner->actor) m_owner->actor->ReplayAnimation();
    }
}

void CSkillSlotManager::ExpireAffects() {
    if (m_affects.empty()) return;
    const uint32_t now = SkillTickNow();
    // Due records are copied out because RemoveAffectSkill takes entries out of m_affects, which
    // would upset the loop, and because a copy stays readable after the stored record is gone.
    std::vector<AffectSkillRecord> due;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [kind, record] : m_affects) {
            if (record->Type() == 128 || record->Type() == 144) continue;
            // The unsigned subtraction gives the right elapsed time even after the tick counter
            // wraps: a start of 4294967000 and a clock of 200 give 496. The comparison is strict,
            // so an affect of 10000 ms is still carried at exactly 10000 and goes at 10001.
            if (int64_t(int32_t(record->Duration())) < int64_t(int32_t(now - record->Time()))) due.push_back(*record);
        }
    }
    for (const AffectSkillRecord& record : due) RemoveAffectSkill(record);
}

void CSkillSlotManager::ApplyAffectTick(uint16_t kind, uint8_t level, uint32_t casterHandle, int amount) {
    const EntityKey self = m_owner ? m_owner->key : EntityKey();
    // The notice goes out for every kind and amount, with the owner itself as caster; the caster
    // handle serves below to find who is credited.
    SendEffectNotice(kind, level, SkillEffectNotice::kAffectTick, self);
    if (!IsLifeTickKind(kind) || amount == 0) return;
    CBiotic* living = dynamic_cast<CBiotic*>(m_owner);
    if (!living) return;
    // A tick never kills by itself: an exact zero leaves one point; an overshoot is stored as 0.
    int life = living->GetLife() - amount;
    if (life == 0) life = 1;
    living->SetLife(life);
    // The local player sees the amount over the owner when it is the owner or the one credited.
    const bool ownerLocal = IsLocalPlayer();
    const EntityObjectClass* credited = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(casterHandle) : nullptr;
    // A trap's tick counts for the player who set it.
    if (!credited && g_pSceneGraph)
        if (const auto* trap = dynamic_cast<const NetEntityClass2*>(g_pSceneGraph->FindNetEntityById(casterHandle));
            trap && trap->key.Kind() == EntityKinds::kTrap)
            credited = g_pSceneGraph->FindPlayerById(trap->ownerKey.id);
    // The null test matters: with nobody credited and no local player, the two null pointers would
    // compare equal.
    const bool creditedLocal = credited && credited == static_cast<const EntityObjectClass*>(g_pPlayerEntity);
    if (ownerLocal || creditedLocal)
        if (BitmapFont* font = BitmapFont::GetInstance()) {
            // Enough for any 32-bit number, which takes at most 11 characters with its sign, plus
            // the terminator.
            char text[16];
            std::snprintf(text, sizeof text, "%d", amount);
            font->AddStrikeInfo(m_owner->key, text, 0, kStrikeMergeSeconds, 0);
        }
}

void CSkillSlotManager::ClearGuildSkillIcons() {
    if (!screens::WindowExists(screens::kQuickSlotWindow)) return;
    // Kinds are gathered under the lock and the icons removed after it is released, so no window
    // is called while the lock is held.
    std::vector<uint16_t> kinds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [kind, entry] : m_learned)
            if (IsGuildKind(kind)) kinds.push_back(kind);
    }
    for (uint16_t kind : kinds) RemoveSkillIcon(kind);
}

int CSkillSlotManager::ResetGuildSkillsForNewList() {
    ClearGuildSkillIcons();
    return MarkGuildSkills();
}

void CSkillSlotManager::ClearGuildSkillsOnLeave() {
    // Icons go first, because their kinds are read from the learned skills that RemoveGuildSkills
    // drops at the end.
    ClearGuildSkillIcons();
    std::vector<uint16_t> stop;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (auto it = m_affects.begin(); it != m_affects.end();) {
            if (!IsGuildKind(it->first) || it->first == 36897) {
                ++it;
                continue;
            }
            // The pointer is saved before erase destroys the map node that holds it. The record is
            // freed directly and does not pass through RemoveAffectSkill.
            AffectSkillRecord* record = it->second;
            it = m_affects.erase(it);
            FreeAffect(record, 0, 0);
        }
        for (SkillSlotEntry* e : m_active)
            if (IsGuildKind(e->kind) && e->kind != 36897) stop.push_back(e->kind);
        // The current toggle and channel point at learned entries, so they are cleared before
        // RemoveGuildSkills can leave them dangling.
        if (m_currentToggle && IsGuildKind(m_currentToggle->kind)) m_currentToggle = nullptr;
        if (m_currentChannel && IsGuildKind(m_currentChannel->kind)) m_currentChannel = nullptr;
        StopKinds(stop);
    }
    RemoveGuildSkills();
}

int CSkillSlotManager::ApplyGuildAffect(AffectSkillRecord record) {
    if (!ContentOn(102)) return 0;
    const uint16_t kind = record.Kind();
    if (IsLocalPlayer()) {
        // IsLocalPlayer has already shown that g_pPlayerEntity is set, so it is used here without
        // a test.
        const bool master = g_pPlayerEntity->IsGuildMaster();
        // These kinds concern the guild master: two of them open the map and the rest the guild
        // skill window, while an ordinary member sees neither. The set tested last is the reverse,
        // with window and sound for members but not for the master.
        if (In(kind, {36871, 36874, 36935, 41094, 41109, 41116})) {
            if (master && (kind == 36935 || kind == 41109))
                RefreshGuildWarMap();
            else if (master)
                TellGuildSkillWindow(kind, true);
        } else if ((kind >= 36900 && kind <= 36905) || (kind >= 41135 && kind <= 41140)) {
            TellGuildSkillWindow(kind, true);
        } else if (In(kind, {36899, 36906, 41099, 41134}) && !master) {
            TellGuildSkillWindow(kind, true);
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("tw_come.wav", false, 0.0f);
        }
        if (IsFishingRateKind(kind))
            if (CFishManager* fishing = g_pPlayerEntity->GetFishing())
                if (const SkillLevelData* level = FindSkillLevelData(kind, record.Level()))
                    fishing->RaiseHookInterval(float(level->Param[1]));
        // While transformed by 16406 or 16425, the local player does not take these four kinds; 0
        // is returned and nothing is stored.
        if ((kind == 36882 || kind == 36886 || kind == 41096 || kind == 41123) && IsAffectedBy16406Or16425()) return 0;
        if ((kind == 36911 || kind == 41145) && ContentOn(121)) GrantSkill(32985);
    }
    // ApplyAffectSkill reads Time as time already elapsed, so zero makes the guild affect start
    // now with its full duration.
    record.SetTime(0);
    ApplyAffectSkill(record);
    // Says that the affect was handed on; whether it was stored is not reported.
    return 1;
}

void CSkillSlotManager::RemoveGuildAffect(const AffectSkillRecord& record) {
    if (!ContentOn(102)) return;
    const uint16_t kind = record.Kind();
    if (IsLocalPlayer()) {
        if (In(kind, {36871, 36874, 41094, 41099, 41116}) || (kind >= 36899 && kind <= 36906) ||
            (kind >= 41134 && kind <= 41140))
            TellGuildSkillWindow(kind, false);
        // Takes back the skill that ApplyGuildAffect granted with the same two kinds, under the
        // same content switch.
        if ((kind == 36911 || kind == 41145) && ContentOn(121)) RevokeSkill(32985);
        if (IsFishingRateKind(kind))
            if (CFishManager* fishing = g_pPlayerEntity->GetFishing()) fishing->ResetHookInterval();
        if (kind == 36935 || kind == 41109)
            screens::CloseWindow(screens::kGuildWarMapWindow);
    }
    RemoveAffectSkill(record);
}

void CSkillSlotManager::GrantSkill(uint16_t kind) {
    // A skill already learned is reset in place, so pointers to its entry stay valid and no second
    // entry is made for the kind.
    if (SkillSlotEntry* entry = GetSkill(kind)) {
        entry->level = 0;
        entry->points = 1;
        entry->stateValue = 0;
        return;
    }
    AddSkill(new SkillSlotEntry(kind, 0, 0));
}

void CSkillSlotManager::RevokeSkill(uint16_t kind) {
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return;
    // The entry is fetched before it is unlisted, since it can't be looked up afterwards, and
    // deleted last, so the learned list never holds a freed pointer.
    RemoveSkill(kind);
    delete entry;
}

int CSkillSlotManager::GetCooldownSkillId(int kind) const {
    static constexpr std::pair<int, int> kShared[] = {{8203, 8204}, {8207, 8208}, {8211, 8212}, {8214, 8215}};
    // Without 8201, or for another type word, a kind shows its own cooldown. With both, 8207 shows
    // that of 8208, while 8208 itself is not in the left column and stays as it is.
    if (!m_owner || m_owner->GetTypeWord() != 0x34036 || !m_learned.count(8201)) return kind;
    for (const auto& [from, to] : kShared)
        if (kind == from) return to;
    return kind;
}

bool CSkillSlotManager::OwnsEntry(const SkillSlotEntry* entry) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& [kind, learned] : m_learned)
        if (learned == entry) return true;
    return false;
}

int CSkillSlotManager::GetCastState() const {
    const auto* living = dynamic_cast<const CBiotic*>(m_owner);
    // An owner that is not a living entity has no life to test and goes straight on to the lock
    // code.
    if (living && living->GetLife() < 1) return 0;
    return GetActionLockCode();
}

void CSkillSlotManager::EraseSkills(int mode) {
    if (mode != 1) return;
    std::vector<uint16_t> kinds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // RevokeSkill changes m_learned, so the kinds are copied before the first one is removed.
        for (const auto& [kind, entry] : m_learned) kinds.push_back(kind);
    }
    // Affects stay: only what was learned goes.
    for (uint16_t kind : kinds) {
        RemoveSkillIcon(kind);
        RevokeSkill(kind);
    }
}

bool CSkillSlotManager::IsFriendlySkill(const SkillSlotEntry* entry) {
    if (!entry) return false;
    const SkillData* data = FindSkillData(entry->kind);
    // A kind missing from the skill table counts as class 0 and so as friendly; a null entry does
    // not.
    const int skillClass = data ? data->Type : 0;
    if (skillClass == 8 || skillClass == 48 || skillClass == 80) return false;
    // Buffs and auras cast on the enemy.
    static constexpr uint16_t kTargetCastKinds[] = {174, 192, 556, 16429};
    if (skillClass == 16 || skillClass == 144)
        for (uint16_t kind : kTargetCastKinds)
            if (entry->kind == kind) return false;
    return true;
}
