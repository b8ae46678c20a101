// How a learned skill follows the server's cast notices (casting, active, cooling, ended), the
// client's own cooldown clock with its watchdog, the once-per-frame update, the learned-skill list
// and the learn answers, lowering a level and the resets.
#include "Skill/SkillSlotManager.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/SkillEffectNotice.h"
#include "effectengine/WeaponItemEffects.h"
#include "item/EquipManager.h"
#include "item/ItemScript.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kStateMovingAlt = 0x60008, kStateCasting = 0xE0001;
constexpr double kRequestSeconds = 1.0, kPendingSeconds = 4.0, kLearnAnswerSeconds = 10.0;
constexpr int kItemPetCooldownKind = 23;

using contents::ContentOn;

// Type 3 takes m_currentToggle and types 5 and 144 share m_currentChannel in CheckAndStart.
// BeginSkillCast gives these types a lasting active state, while other types go straight into
// cooling.
bool IsToggleOrChannelType(uint8_t type) { return type == 3 || type == 5 || type == 144; }

// The kinds whose activity makes the caster translucent.
bool IsCastHidingKind(int k) { return k == 1028 || k == 16405 || k == 36886 || k == 40974 || k == 41096; }

using texts::Text;

float Now() { return float(FrameClockNow()); }

}  // namespace

// Turns a percentage into the share of the cooldown that is left: 30 gives 0.7. Values outside 0
// to 100 are held at 1.0 or 0.0, so the factor is never negative and never lengthens a cooldown.
double CSkillSlotManager::CooldownFactor(int32_t reduction) {
    if (reduction <= 0) return 1.0;
    if (reduction >= 100) return 0.0;
    return (100 - reduction) * 0.01;
}

// Matches by kind and not by pointer, so a notice for another skill leaves the waiting request
// alone.
void CSkillSlotManager::ClearPendingFor(uint16_t kind) {
    if (IsLocalPlayer() && pendingRequest && pendingRequest->kind == kind) pendingRequest = nullptr;
}

// Makes an entry for a skill the server reports but this manager doesn't hold. Just the two start
// phases qualify, so an end notice creates nothing. The level is clamped to the last valid index,
// and when AddSkill refuses the new entry the one already held, possibly null, is returned.
SkillSlotEntry* CSkillSlotManager::CreateEntryFromCast(const SkillCastRecord& cast) {
    const uint16_t kind = cast.castSkillId;
    if (kind == 0) return nullptr;
    uint8_t state;
    if (cast.castType == SkillCastRecord::kCastStart) state = kSkillCasting;
    else if (cast.castType == SkillCastRecord::kActiveStart) state = kSkillActive;
    else return nullptr;
    auto* entry = new SkillSlotEntry(kind, std::min<uint8_t>(cast.level, kSkillLevelCount - 1), 0);
    entry->SetState(state, cast.primaryTarget.id);
    if (!AddSkill(entry)) return GetSkill(kind);
    return entry;
}

// Applies the local use check, then makes room: a different running toggle is stopped before a
// type 3 skill starts, and a different running channel before type 5 or 144. The entry itself is
// exempt, so a repeated notice doesn't stop its own skill here.
void CSkillSlotManager::CheckAndStart(SkillSlotEntry* entry) {
    if (CheckUseSkill(entry, 0) < 0) return;
    const uint8_t type = entry->GetType();
    if (type == 3 && m_currentToggle && m_currentToggle != entry) StopSkill(m_currentToggle->kind, 0);
    if ((type == 5 || type == 144) && m_currentChannel && m_currentChannel != entry)
        StopSkill(m_currentChannel->kind, 0);
    if (StartEntry(entry, lastRequestKey.id)) {
        AddActiveSkill(entry);
        // The event follows the state the entry has after StartEntry, so a skill that is casting
        // reports casting and any other reports active.
        OnCastEvent(entry->state == kSkillCasting ? kSkillEventCasting : kSkillEventActive, entry, 0);
    }
}

// Handles the casting phase. CheckAndStart may refuse and return early, yet the state and both
// times are set afterwards regardless, because the server's notice decides that the cast runs.
// lastCastKind remembers it for RequestCastCancel until the active or end notice clears it.
void CSkillSlotManager::StartSkillCast(const SkillCastRecord& cast) {
    SkillSlotEntry* entry = GetSkill(cast.castSkillId);
    if (!entry) entry = CreateEntryFromCast(cast);
    if (!entry) return;
    const uint16_t kind = entry->kind;
    ClearPendingFor(kind);
    CheckAndStart(entry);
    lastCastKind = kind;
    entry->SetState(kSkillCasting, cast.primaryTarget.id);
    entry->castStartTime = entry->stateTime = Now();
    if (!IsLocalPlayer()) return;
    if (IsStanceKind(kind)) ShareStanceState(kind, kSkillCasting);
    screens::Deliver(screens::kSkillStateWindow, screens::kCastGaugeStarted, int(kind));
}

// Handles the active phase along two paths. Ordinary skills are listed as active and go directly
// to cooling through StartCooldown; toggles and channels stay in the active state, and may send an
// effect notice and change how the caster looks.
void CSkillSlotManager::BeginSkillCast(const SkillCastRecord& arriving, bool showEffect) {
    if (arriving.castSkillId == 0) return;
    // A copy is taken because the level may be changed below.
    SkillCastRecord cast = arriving;
    SkillSlotEntry* entry = GetSkill(cast.castSkillId);
    if (!entry) {
        // This adjustment applies just when the entry has to be created; an entry already held
        // keeps its own level.
        if (IsLocalPlayer() && cast.level == 6) cast.level = 5;
        entry = CreateEntryFromCast(cast);
        if (!entry) return;
    }
    const uint16_t kind = entry->kind;
    const uint8_t type = entry->GetType();
    if (!FindActiveSkill(kind) && !IsToggleOrChannelType(type)) AddActiveSkill(entry);
    const float now = Now();
    if (!IsToggleOrChannelType(type)) {
        ClearPendingFor(kind);
        if (lastCastKind == kind) lastCastKind = 0;
        // A skill with a casting time got its castStartTime in StartSkillCast, so it is stamped
        // here just for instant skills, which have no casting phase.
        if (entry->GetCastingTime() == 0) entry->castStartTime = now;
        entry->stateTime = now;
        StartCooldown(cast);
        return;
    }
    CheckAndStart(entry);
    ClearPendingFor(kind);
    if (showEffect) {
        SkillEffectNotice notice;
        notice.kind = kind;
        notice.level = cast.level;
        notice.state = cast.castType;
        notice.caster = cast.caster;
        notice.target = cast.primaryTarget;
        SendSkillEffectNotice(notice);
    }
    // From here on RequestCastCancel finds no cast of this kind to stop.
    if (lastCastKind == kind) lastCastKind = 0;
    entry->SetState(kSkillActive, cast.primaryTarget.id);
    if (IsLocalPlayer() && IsStanceKind(kind)) ShareStanceState(kind, kSkillActive);
    if (IsCastHidingKind(kind) && m_owner) {
        if (m_owner->actor) m_owner->actor->SetTranslucent(true);
        const uint32_t state = m_owner->GetState();
        if (state == kStateMoving || state == kStateMovingAlt) m_owner->ChangeAnimation(int(state), 0);
        CPlayer* local = g_pPlayerEntity;
        // Runs when someone other than the local player hides; kinds 36886 and 41096 never touch
        // the local player's targets.
        if (local && !IsLocalPlayer() && kind != 36886 && kind != 41096) {
            // A hider far enough below the local player's level drops out of its targets.
            int margin = 5;
            if (const AffectSkillRecord* boost = GetAffect(1065))
                if (const SkillLevelData* level = FindSkillLevelData(1065, boost->Level())) margin += level->Param[2];
            // The difference is the local level minus the hider's, and the targets are dropped
            // when it is under the margin. With the base margin of 5, level 50 against 46 gives 4
            // and drops them, while 50 against 45 gives 5 and keeps them. A Param[2] of 3 on
            // affect 1065 would raise the margin to 8.
            const auto* owner = dynamic_cast<const CBiotic*>(m_owner);
            if (owner && local->GetLevel() - owner->GetLevel() < margin)
                if (TargetSelectClass* targets = local->GetTargetSelect()) {
                    // The attack target and the selected target may be different entities, so each
                    // is compared with the hider separately.
                    if (targets->GetAttackTargetId() == m_owner->key) targets->StopAttack();
                    if (targets->GetTargetId() == m_owner->key) targets->ClearTargetId();
                }
        }
    }
    if (entry->GetCastingTime() == 0) entry->castStartTime = now;
    entry->stateTime = now;
    if (IsLocalPlayer() && (type == 3 || type == 5)) ChatSkillLine(kind, 900);
}

// An entry that is already cooling is left alone, so a repeated notice can't restart its clock. An
// empty active list ends the call at once; BeginSkillCast adds the entry to that list beforehand.
void CSkillSlotManager::StartCooldown(const SkillCastRecord& cast) {
    if (m_active.empty()) return;
    SkillSlotEntry* entry = GetSkill(cast.castSkillId);
    if (!entry) entry = CreateEntryFromCast(cast);
    if (!entry || entry->state == kSkillCooling) return;
    entry->SetState(kSkillCooling, cast.primaryTarget.id);
    // The reduction is fixed when cooling begins, and CooldownWatchdog later computes the length
    // from this stored value.
    SetCooldownReduction(entry);
    if (IsLocalPlayer() && IsStanceKind(entry->kind)) ShareStanceState(entry->kind, kSkillCooling);
    entry->stateTime = Now();
}

void CSkillSlotManager::MakeOpaque() {
    if (!m_owner || !m_owner->actor) return;
    m_owner->actor->SetTranslucent(false);
    if (m_owner->GetState() == kStateMoving) m_owner->ChangeAnimation(int(kStateMoving), 0);
}

// Ends a cast on the server's notice. The local player's entry is stopped but stays learned,
// whereas for other owners the entry exists just for the cast and is removed and deleted. The
// effect notice goes out even when no entry was found.
int CSkillSlotManager::EndSkillCast(const SkillCastRecord& cast) {
    const uint16_t kind = cast.castSkillId;
    if (SkillSlotEntry* entry = GetSkill(kind)) {
        entry->cooldownReduction = 0;
        ClearPendingFor(kind);
        if (g_pPlayerEntity && cast.caster.id == g_pPlayerEntity->GetId() && IsLocalPlayer()) {
            StopSkill(kind, 0);
            const uint8_t type = entry->GetType();
            if (type == 3 || type == 5) ChatSkillLine(kind, 901);
            if (IsStanceKind(kind)) ShareStanceState(kind, entry->state);
        } else {
            if (lastCastKind == kind) lastCastKind = 0;
            // The entry leaves the manager before it is deleted, so no lookup can return a dead
            // pointer. Nothing below may use entry; the notice is built from the cast record.
            RemoveSkill(kind);
            delete entry;
        }
    }
    SkillCastRecord notice = cast;
    // A monster's end notice names the monster itself as target. Other owners become opaque again,
    // unless they are still hidden or are players whose condition word carries kKeepsHiddenLook.
    if (m_owner && m_owner->key.Kind() == EntityKinds::kMonster) {
        notice.primaryTarget = m_owner->key;
    } else if (m_owner && !IsHidden()) {
        const auto* player = dynamic_cast<const CPlayer*>(m_owner);
        if (!player || (player->conditionWord & kKeepsHiddenLook) == 0) MakeOpaque();
    }
    SkillEffectNotice effect;
    effect.kind = kind;
    effect.level = notice.level;
    effect.state = notice.castType;
    effect.caster = notice.caster;
    effect.target = notice.primaryTarget;
    SendSkillEffectNotice(effect);
    return 0;
}

// The same ending without a server record: no effect notice is sent and no caster id is compared.
// The request timeout, LowerSkillLevel and the resets come through here. For an owner other than
// the local player it deletes the entry, so callers must not keep a pointer to it across the call.
void CSkillSlotManager::EndSkillCastByKind(uint16_t kind) {
    if (SkillSlotEntry* entry = GetSkill(kind)) {
        entry->cooldownReduction = 0;
        ClearPendingFor(kind);
        if (IsLocalPlayer()) {
            StopSkill(kind, 0);
            const uint8_t type = entry->GetType();
            if (type == 3 || type == 5) ChatSkillLine(kind, 901);
            if (IsStanceKind(kind)) ShareStanceState(kind, entry->state);
        } else {
            if (lastCastKind == kind) lastCastKind = 0;
            RemoveSkill(kind);
            delete entry;
        }
    }
    if (m_owner && m_owner->key.Kind() != EntityKinds::kMonster && !IsHidden()) {
        const auto* player = dynamic_cast<const CPlayer*>(m_owner);
        if (!player || (player->conditionWord & kKeepsHiddenLook) == 0) MakeOpaque();
    }
}

// Replays a skill that was already running, from a short record: bytes 0 and 1 are the kind, byte
// 2 the level. It is passed on as an active start with no target set.
void CSkillSlotManager::RestoreCast(const EntityKey& caster, const uint8_t* record, bool showEffect) {
    if (!record) return;
    SkillCastRecord cast;
    cast.caster = caster;
    cast.castSkillId = uint16_t(record[0] | record[1] << 8);
    cast.castType = SkillCastRecord::kActiveStart;
    cast.level = record[2];
    BeginSkillCast(cast, showEffect);
}

// Puts the other learned stance kinds into the same state with fresh times, so that all stances
// cast and cool together. The given kind is skipped because callers have already set it.
void CSkillSlotManager::ShareStanceState(uint16_t kind, uint8_t state) {
    if (!IsLocalPlayer()) return;
    // Entries are gathered under the lock and changed after it is released.
    std::vector<SkillSlotEntry*> others;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [k, entry] : m_learned)
            if (k != kind && IsStanceKind(k)) others.push_back(entry);
    }
    const float now = Now();
    for (SkillSlotEntry* entry : others) {
        entry->SetState(state, 0);
        entry->castStartTime = entry->stateTime = now;
    }
}

void CSkillSlotManager::SetCooldownReduction(SkillSlotEntry* entry) {
    if (!entry) return;
    // Cleared first, so that without a matching item pet the full cooldown applies and no older
    // reduction lingers.
    entry->cooldownReduction = 0;
    const CPlayer* local = g_pPlayerEntity;
    int number = 0, stage = 0;
    const CItemScript* item = nullptr;
    if (!local || !local->GetActiveItemPet(number, stage, item) || number != kItemPetCooldownKind || !item) return;
    // Stages 1, 2 and 3 read attributes 93, 94 and 95; any other stage leaves the reduction at 0.
    if (stage >= 1 && stage <= 3) entry->cooldownReduction = item->GetAttribute(92 + stage);
}

// Per-frame upkeep. Owners other than the local player just have their affects expired, since
// requests, learning and the cooldown watchdog concern the local player alone. The ownership test
// on pendingRequest must come before the timeout test, which reads through that pointer.
void CSkillSlotManager::Update() {
    if (!IsLocalPlayer()) {
        ExpireAffects();
        return;
    }
    const double now = FrameClockNow();
    // A request made at 20.0 s stops blocking once the clock passes 21.0 s, even without an
    // answer.
    if (requestInFlight && double(lastRequestTime) + kRequestSeconds < now) requestInFlight = false;
    // An entry forgotten since (erased or revoked) is no request any more.
    if (pendingRequest && !OwnsEntry(pendingRequest)) pendingRequest = nullptr;
    // A request the server never answered frees the player after 4 s, and what waited goes with it.
    if (pendingRequest && double(pendingRequest->stateTime) + kPendingSeconds < now) {
        // The kind is copied first because EndSkillCastByKind clears pendingRequest through
        // ClearPendingFor.
        const uint16_t kind = pendingRequest->kind;
        EndSkillCastByKind(kind);
        pendingRequest = nullptr;
        useQueue.clear();
    }
    // A learn request never answered does not block learning for the rest of the session.
    if (learnRequestPending && learnRequestTime + kLearnAnswerSeconds < now) learnRequestPending = false;
    ExpireAffects();
    CooldownWatchdog();
}

// Frees a cooling skill by the client's own clock if no end notice came. It handles one entry per
// call, so when two are due the second waits for the next frame.
bool CSkillSlotManager::CooldownWatchdog() {
    const double now = FrameClockNow();
    SkillSlotEntry* due = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (SkillSlotEntry* entry : m_active) {
            if (entry->state != kSkillCooling) continue;
            // The cooldown is in milliseconds and the clock in seconds. With 10000 ms and a
            // reduction of 20, the entry is due after 8000 ms plus the grace time.
            const double cooling = CooldownFactor(entry->cooldownReduction) * entry->GetCooldownTime();
            if (cooling + kCooldownGraceMs < (now - double(entry->stateTime)) * 1000.0) {
                due = entry;
                break;
            }
        }
    }
    if (!due) return false;
    // Called after the lock's scope has closed and the loop has ended, so a change to m_active
    // can't upset the iteration.
    StopSkill(due->kind, 6);
    due->SetState(kSkillIdle, 0);
    return true;
}

// Reads one learned skill: kind in bytes 0 and 1, guild value in 3, state in 4, remaining
// milliseconds in 5 to 8, extra word in 10 to 13. The caller must supply at least 14 bytes, as no
// length is checked.
void CSkillSlotManager::AddLearnedSkillRecord(const uint8_t* record) {
    if (!record) return;
    const uint16_t kind = uint16_t(record[0] | record[1] << 8);
    AddSkillFromRecord(record);
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return;
    const uint32_t extra = uint32_t(record[10]) | uint32_t(record[11]) << 8 | uint32_t(record[12]) << 16 |
                           uint32_t(record[13]) << 24;
    // Zero means no value was sent, so an extra word already held is kept.
    if (extra != 0) entry->extraWord = extra;
    const bool guildSwitch = ContentOn(102);
    if (guildSwitch && IsGuildKind(kind)) entry->guildValue = record[3];
    if (record[4] != kSkillCooling) return;
    const uint32_t remainingMs = uint32_t(record[5]) | uint32_t(record[6]) << 8 | uint32_t(record[7]) << 16 |
                                 uint32_t(record[8]) << 24;
    const double now = FrameClockNow();
    if (!guildSwitch) {
        entry->castStartTime = float(now - remainingMs * 0.001);
        return;
    }
    entry->castStartTime = float(now);
    // The state time is put back so that the cooldown shows the remaining milliseconds left.
    const double total = entry->GetCooldownTime() * CooldownFactor(entry->cooldownReduction) * 0.001;
    // With a total of 10 s and 4000 ms remaining, the state time becomes six seconds ago, which is
    // also what CooldownWatchdog measures from.
    entry->stateTime = float(now - (total - remainingMs * 0.001));
    // Marks a request as just made; Update lifts this after one second.
    lastRequestTime = float(now);
    requestInFlight = true;
}

// Any answer, refusal included, reopens learning. Guild kinds branch off before the character's
// skill points are written, because their points belong to the guild data.
void CSkillSlotManager::OnLearnResult(int32_t result, uint16_t kind, uint8_t level, uint8_t guildValue, int16_t points) {
    learnRequestPending = false;
    if (result != 0) {
        ShowSkillError(result);
        return;
    }
    if (ContentOn(102) && IsGuildKind(kind)) {
        OnGuildSkillLearned(kind, guildValue, points);
        return;
    }
    if (auto* living = dynamic_cast<CBiotic*>(m_owner))
        if (CharacterStatusRecord* status = living->GetStatus()) status->skillPoints = points;
    if (SkillSlotEntry* entry = GetSkill(kind)) {
        // The current state and state value are passed back in, so that a level gained while the
        // skill runs or cools doesn't discard them.
        entry->Reset(kind, level, entry->state, entry->stateValue);
        return;
    }
    AddSkill(new SkillSlotEntry(kind, level, 0));
}

// Guild skills stay at level 0 with one point; their progress is carried by guildValue. If the
// entry can't be added, the points are still stored but the guild window isn't told.
void CSkillSlotManager::OnGuildSkillLearned(uint16_t kind, uint8_t guildValue, int16_t points) {
    if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildSkillPoints(points);
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) {
        AddSkill(new SkillSlotEntry(kind, 0, 0));
        entry = GetSkill(kind);
    }
    if (!entry) return;
    entry->Reset(kind, 0, entry->state, 0);
    entry->points = 1;
    entry->guildValue = guildValue;
    screens::TellWindow(screens::kGuildWindow, screens::kGuildChanged);
}

void CSkillSlotManager::RemoveSkillIcon(uint16_t kind) const {
    screens::Deliver(screens::kQuickSlotWindow, screens::kSkillIconsRemoved, int(kind));
}

bool CSkillSlotManager::LowerSkillLevel(uint16_t kind, int mode) {
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return false;
    // A negative mode is a query that changes nothing: true means the skill is at level 0 and has
    // a bonus level.
    if (mode < 0) return entry->bonusLevel != 0 && entry->level == 0;
    // A skill at level 3 drops to 2 and stays learned; one already at level 0 is forgotten
    // altogether in the other branch.
    if (entry->level > 0) {
        entry->Reset(kind, uint8_t(entry->level - 1), entry->state, 0);
        if (entry->points > 0) --entry->points;
    } else {
        if (entry->bonusLevel != 0) {
            entry->bonusLevel = 0;
            screens::PostLine(Text(4341), 12);
        }
        RemoveSkillIcon(kind);
        // This may already have deleted entry, so the skill is looked up again before anything
        // else is done with it.
        EndSkillCastByKind(kind);
        // Still learned after the end (the local player's entries stay): forgotten now.
        if (SkillSlotEntry* left = GetSkill(kind)) {
            if (pendingRequest == left) pendingRequest = nullptr;
            RemoveSkill(kind);
            delete left;
        }
    }
    if (auto* living = dynamic_cast<CBiotic*>(m_owner))
        if (CharacterStatusRecord* status = living->GetStatus()) ++status->skillPoints;
    return true;
}

// Collects kinds and not pointers, because EndSkillCastByKind can delete entries and change the
// list being walked.
void CSkillSlotManager::StopAllNonGuildSkills() {
    std::vector<uint16_t> kinds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const SkillSlotEntry* entry : m_active)
            if (!IsGuildKind(entry->kind)) kinds.push_back(entry->kind);
    }
    for (uint16_t kind : kinds) EndSkillCastByKind(kind);
}

// Full reset, leaving guild kinds alone. Icons go and running skills end while the entries still
// exist; ResetSkillLevels comes last and supplies the result.
int CSkillSlotManager::ResetAllSkills(bool deleteAll) {
    if (m_owner) m_owner->StopEffects();
    std::vector<uint16_t> kinds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [kind, entry] : m_learned)
            if (kind >= 1 && kind <= 32767 && !IsGuildKind(kind)) kinds.push_back(kind);
    }
    for (uint16_t kind : kinds) RemoveSkillIcon(kind);
    StopAllNonGuildSkills();
    useQueue.clear();
    RefreshAfterReset();
    pendingRequest = nullptr;
    return ResetSkillLevels(deleteAll);
}

// A tree reset takes the class skills' icons away, stops what runs and drops queued uses.
void CSkillSlotManager::StopClassSkillsForReset() {
    std::vector<uint16_t> kinds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [kind, entry] : m_learned)
            if (kind >= 1 && kind <= 32767) kinds.push_back(kind);
    }
    for (uint16_t kind : kinds) RemoveSkillIcon(kind);
    StopAllNonGuildSkills();
    useQueue.clear();
    pendingRequest = nullptr;
}

// Unlike the base tree reset, this one doesn't call RefreshAfterReset, so affects and the hidden
// look aren't handled here.
void CSkillSlotManager::ResetClassTreeSkills() {
    StopClassSkillsForReset();
    std::vector<uint16_t> removed;
    RemoveClassTreeSkills(m_owner ? m_owner->GetTypeWord() : 0, removed);
}

// Mode 2 resets the class tree and mode 1 the base tree; any other value does nothing.
void CSkillSlotManager::ResetTreeSkills(int mode) {
    if (mode == 2) {
        ResetClassTreeSkills();
        return;
    }
    if (mode != 1) return;
    StopClassSkillsForReset();
    RefreshAfterReset();
    std::vector<uint16_t> removed;
    RemoveBaseTreeSkills(m_owner ? m_owner->GetTypeWord() : 0, removed);
}

// Brings the owner's look back in line after a reset. The two listed affects are removed before
// the weapon animation set is updated, and the actor is dressed last, after the remaining affects
// have been cleared.
void CSkillSlotManager::RefreshAfterReset() {
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    if (IsHiddenStrict() && (!player || (player->conditionWord & kKeepsHiddenLook) == 0)) MakeOpaque();
    if (player && (HasAffect(16425) || HasAffect(16406))) {
        // A copy is passed so that the argument doesn't refer to the stored record while that
        // record is being removed.
        for (uint16_t kind : {uint16_t(16425), uint16_t(16406)})
            if (const AffectSkillRecord* record = GetAffect(kind)) RemoveAffectSkill(AffectSkillRecord(*record));
        player->UpdateWeaponAnimationSet();
        if (ContentOn(212)) UpdateWeaponItemEffect(player);
    }
    RemoveAffectsKeepSpecial(0);
    if (player && player->actor) CEquipManager::DressLoadedActor(player);
}

// Asks the server to stop the current cast and reports whether the message was sent; the local
// state is left unchanged.
bool CSkillSlotManager::RequestCastCancel() {
    if (!IsLocalPlayer() || m_owner->GetState() != kStateCasting || lastCastKind == 0) return false;
    const SkillSlotEntry* entry = GetSkill(lastCastKind);
    if (!entry) return false;
    const double elapsed = g_pPlayerEntity->GetCastElapsed();
    if (elapsed < 0.0) return false;
    const int castingMs = entry->GetCastingTime();
    if (castingMs <= 1000) return false;
    // Whole seconds are used, so 3500 ms counts as 3. At 1.5 s elapsed 1.5 remain and the stop is
    // sent; at 2.0 s just 1.0 remains and it is refused.
    if (double(castingMs / 1000) - elapsed <= 1.0) return false;
    return SendSkillCastStop(lastCastKind) == 0;
}
