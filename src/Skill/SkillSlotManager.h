#pragma once
// The skill slots every living entity carries: its learned skills, running skills and affects
// (CSkillSlot), the local player's request state, and what the world asks of the affects: hiding,
// detection, action locks, speed rates, and what happens when an affect arrives, ticks or ends.
#include "Skill/SkillCastRecord.h"
#include "Skill/SkillSlot.h"

#include <cstdint>
#include <list>
#include <optional>

class EntityObjectClass;
class NuvorItem;

// The record the effect system gets when an affect is added (6), removed (7) or ticks (8).
struct SkillEffectNotice;

// The portal scroll the warp window (180) has chosen for the warp skill (4115), kept by identity
// (none: no choice); the request takes the scroll as it lies when it goes.
void ChoosePortalScroll(std::optional<NuvorID2> scroll);
// The chosen scroll as it lies now in the local player's bags; null without a choice or when that
// scroll is gone (used or moved since).
NuvorItem* ChosenPortalScroll();

class CSkillSlotManager : public CSkillSlot {
public:
    CSkillSlotManager() = default;
    ~CSkillSlotManager() override;

    void SetOwner(EntityObjectClass* owner) { m_owner = owner; }
    EntityObjectClass* GetOwner() const { return m_owner; }

    uint32_t UseSkill(uint16_t kind, uint32_t arg) override { return 0; }
    int GetMana() override { return 32767; }
    int GetPoolValue() override { return 32767; }
    int GetPoolMaximum() override { return 32767; }
    // Once per frame from the owner's update: the request time-outs, affect expiry and the cooldown
    // watchdog (the local player's); other entities only expire affects.
    void Update() override;
    // The local player's: the auto-control window forgets the skill.
    void OnLearnedSkillRemoved(const SkillSlotEntry* entry) override;

    // The skill whose cool-down a skill shows: the 0x34036 class that learned 8201 shares four pairs.
    int GetCooldownSkillId(int kind) const;
    // The local player's use of a learned skill (icons, quick slots, hot keys, skill windows): refused
    // with its message, sent at once (toggles) or queued for the entity update to send; false when
    // refused.
    bool RequestUseSkill(uint16_t kind);
    bool CanUseSkill(uint16_t kind) { return RequestUseSkill(kind); }
    // The local 0x34036 player running skill 8201 uses the second skill of four pairs.
    uint16_t MapStanceKind(uint16_t kind) const;
    // The same for a guild skill, which must be one the guild gave.
    bool UseGuildSkill(uint16_t kind);

    // The grade (level) of a carried affect; -1 when it is not carried.
    int GetAffectGrade(int kind) const;

    // --- Arrival, ticks and removal of affects ---
    // 0 for an unknown kind or a refused record, 1 when stored.
    int ApplyAffectSkill(const AffectSkillRecord& record);
    // The local player's consent box for an affect another player (or the system) asks it to take.
    void ShowAffectRequestBox(uint16_t kind, uint32_t caster) const;
    void RemoveAffectSkill(const AffectSkillRecord& record);
    // Removes every affect whose time is up (passive and Type 144 affects never time out here).
    void ExpireAffects();
    void ApplyAffectTick(uint16_t kind, uint8_t level, uint32_t casterHandle, int amount);
    int ApplyGuildAffect(AffectSkillRecord record);
    void RemoveGuildAffect(const AffectSkillRecord& record);
    // Leaving the guild (0x2102): guild affects except 36897 removed, guild skills stopped and
    // forgotten.
    void ClearGuildSkillsOnLeave();
    // The quick-slot icons (window 11) of every learned guild skill are removed.
    void ClearGuildSkillIcons();
    // A new guild skill list (0x160C): the old icons go, the learned guild skills are marked as taken over.
    int ResetGuildSkillsForNewList();
    // --- What the skill answers and notices ask ---
    // The owner's disabling code for a cast's end (0 when it has no life left).
    int GetCastState() const;
    void EndGuildAffect(const AffectSkillRecord& record) { RemoveGuildAffect(record); }
    // Every guild skill suspended and off the quick slots.
    void SuspendGuildSkills() { ResetGuildSkillsForNewList(); }
    // The guild's old skills are gone (the refresh answer): guild affects and skills dropped.
    void RefreshSkills() { ClearGuildSkillsOnLeave(); }
    // The erase answer: mode 1 forgets every learned skill and takes it off the quick slots.
    void EraseSkills(int mode);
    void GrantSkill(uint16_t kind);
    void RevokeSkill(uint16_t kind);
    // The key the caster field of an affect names: a value with either top bit set is an entity
    // handle and gives that entity's key (zero when no live entity has it); otherwise the owner's.
    EntityKey ResolveCaster(uint32_t caster) const;

    // --- Fixed kind sets ---
    static bool IsHideKind(int kind);
    static bool IsHideKindStrict(int kind);
    static bool IsStunKind(int kind);
    static bool IsActionLockKind(int kind);
    static bool IsBlinkBlockKind(int kind);
    static bool IsFreezeKind(int kind);
    static bool IsHarmfulKind(int kind);
    // The kinds a silence (affect 4124) refuses.
    static bool IsSilenceKind(int kind);
    static bool IsStanceKind(int kind);
    static bool IsResurrectionKind(int kind);
    static bool IsSelectTargetKind(int kind);
    static bool IsPartySkillKind(int kind);
    static bool IsNoticeAffectKind(int kind);
    static bool IsDisplacementKind(int kind);
    static bool IsInstantCastKind(int kind);
    static bool IsCastState7Kind(int kind);
    static bool IsCastState5Kind(int kind);
    static bool IsApplierSpecialKind(int kind);
    static bool IsUnreflectableKindA(int kind);
    static bool IsUnreflectableKindB(int kind);
    static bool IsMarkAffectKind(int kind);
    static bool IsDetectionKind(int kind);
    static bool IsSealKind(int kind);
    static bool IsImmunityKind(int kind);
    static int GetLevelIndexForGuildLevel(int level);

    // --- Scans over the affects ---
    bool HasActionLockAffect() const;
    bool HasStunAffect() const;
    bool HasBlinkBlockAffect() const;
    bool HasFreezeAffect() const;
    bool HasStanceAffect() const;
    bool HasSealAffect() const;
    bool HasDetectionAffect() const;
    bool HasDetectionBlockAffect() const { return HasAffect(4101); }
    bool HasReflectAffect() const;
    bool HasReflectAffectWide() const { return GetReflectAffectKind() >= 0; }
    int GetReflectAffectKind() const;
    bool HasPartyAffect() const;
    bool HasImmunity() const;
    bool IsFenceBound() const;
    bool IsAffectedBy16406Or16425() const { return HasAffect(16406) || HasAffect(16425); }
    bool IsAffectedBy32977() const { return HasAffect(32977); }
    bool IsAffectedBy32986() const { return HasAffect(32986); }

    // --- Composite tests ---
    bool IsActionLocked() const;
    bool IsCrowdControlledFor(int kind) const;
    bool IsImmuneTo(int kind) const;
    static bool IsBeneficialSkill(const SkillSlotEntry* entry);
    static bool IsBeneficialKind(int kind);
    static bool IsBeneficialAffectKind(int kind);
    bool HasControlAffectFrom(uint32_t casterId) const;
    // A hiding affect, or a Dan player running skill 1028.
    bool IsHidden() const;
    bool IsHiddenStrict() const;
    bool IsConcealedFromLocalPlayer() const;
    // 0 none, 1 stun or action lock, 2 blink block, 3 freeze, 4 kind 1072.
    int GetActionLockCode() const;
    // The action-lock code, with the matching state sent to the owner.
    int GetAffectStateCode();
    float GetMoveSpeedRate(const EntityObjectClass* entity) const;
    float GetAnimationSpeedRate(const EntityObjectClass* entity) const;
    // How far this entity sees hidden ones.
    float GetDetectionRange() const;
    float GetGuildBonusRate() const;
    // The running toggles and channels for the skill-state window: 14-byte records {u16 kind, u8
    // level, u8 points, u8 state, u32 state since, u8 bonus, u32 extra word}.
    int CopyActiveSkillRecords(uint8_t* buffer, int max, uint8_t stateMask) const;
    int GetActiveToggles(uint8_t* buffer, int max, uint8_t stateMask) const {
        return CopyActiveSkillRecords(buffer, max, stateMask);
    }
    static bool IsBeneficialAffect(int kind) { return IsBeneficialAffectKind(kind); }
    // --- Explain texts: the info box (window 87) opened at the cursor, line by line ---
    // A learned (entry given) or learnable skill at the entry's level.
    void ShowSkillExplain(uint16_t kind, const SkillSlotEntry* entry);
    // False for skills aimed at an enemy: classes 8, 48, 80 and the target-cast kinds of classes 16
    // and 144.
    static bool IsFriendlySkill(const SkillSlotEntry* entry);
    void ShowGuildSkillExplain(uint16_t kind);
    // A carried affect ("Lv%d %s", the remaining time, the affect description).
    void ShowAffectExplain(const AffectSkillRecord& record);
    // A skill at a level (a running skill adds its bonus level).
    void ShowSkillLevelExplain(uint16_t kind, int level);

    // --- Casts and cooldowns, as the server's cast notices say ---
    void StartSkillCast(const SkillCastRecord& cast);
    void BeginSkillCast(const SkillCastRecord& cast, bool showEffect);
    void StartCooldown(const SkillCastRecord& cast);
    // The effect notice's result.
    int EndSkillCast(const SkillCastRecord& cast);
    void EndSkillCastByKind(uint16_t kind);
    // A running toggle or channel an appear message lists (u16 kind, u8 level at the record's start).
    void RestoreCast(const EntityKey& caster, const uint8_t* record, bool showEffect);
    // Another entity's entry lives only while it casts: made from the notice (phase 3 or 4).
    SkillSlotEntry* CreateEntryFromCast(const SkillCastRecord& cast);
    // The local player's other learned stance kinds follow one stance's state.
    void ShareStanceState(uint16_t kind, uint8_t state);
    // The item pet (pet kind 23) shortens cooldowns by its item's attribute 93-95.
    void SetCooldownReduction(SkillSlotEntry* entry);
    // 1 without reduction, (100 - r) / 100 for 1-99, 0 from 100.
    static double CooldownFactor(int32_t reduction);
    // How long past its local end a cooldown waits for the server's end of the rest.
    static constexpr double kCooldownGraceMs = 5000.0;
    // Releases the first cooldown the server left running kCooldownGraceMs past its local end; one
    // per frame.
    bool CooldownWatchdog();
    // The state the cast marker of the entity's state machine follows.
    void ClearCastKind(uint16_t kind) {
        if (lastCastKind == kind) lastCastKind = 0;
    }
    // Escape or a move during a long cast: the local player's cast of over a second with more than a
    // second left asks the server to stop it (0x1608). True when the request went out.
    bool RequestCastCancel();

    // --- The learned-skill list, learning and resets ---
    // One 16-byte record of the login's learned-skill list.
    void AddLearnedSkillRecord(const uint8_t* record);
    void OnLearnResult(int32_t result, uint16_t kind, uint8_t level, uint8_t guildValue, int16_t points);
    void OnGuildSkillLearned(uint16_t kind, uint8_t guildValue, int16_t points);
    bool LowerSkillLevel(uint16_t kind, int mode);
    void StopAllNonGuildSkills();
    int ResetAllSkills(bool deleteAll);
    void ResetClassTreeSkills();
    void ResetTreeSkills(int mode);
    void RefreshAfterReset();
    // The skill windows' learn button: 0x1601 when the next level may be learned; silent otherwise.
    bool RequestLevelUpSkill(uint16_t kind);
    // The learn request a confirmation box waited on (box kind 47 carries the skill kind).
    bool SendPendingSkillRequest(int kind);
    bool CanLearnLevel(uint32_t typeWord, uint16_t kind, int level, int playerLevel);
    bool TreeAllowsLearning(int skillClass, uint16_t kind) const;
    bool TreeAllowsRemoval(int skillClass, uint16_t kind) const;
    bool CanRemoveSkill(uint32_t typeWord, uint16_t kind, int level) const;
    // The skill-lowering item's test (text 4342 when the skill may not go down).
    bool CanLowerSkill(uint16_t kind);
    bool RequestLearnGuildSkill(uint16_t kind);
    bool CanLearnGuildSkill(uint16_t kind);
    bool CheckBuyingPrice(uint16_t kind);
    bool CheckGuildRank(uint16_t kind);
    bool CheckGuildSkillPoints(uint16_t kind);
    // True when it refused the use.
    bool CheckGuildSkillCount(uint16_t kind);
    bool CheckGuildSkillArea(uint16_t kind);
    bool CheckGuildSkillCost(uint16_t kind);
    // The money a guild skill's use costs at a guild level (the discount columns at levels 2-10).
    static int64_t GuildSkillUseCost(uint16_t kind, int guildLevel);
    // The guild-war map's area order (0x160B).
    bool RequestGuildAreaSkill(uint16_t kind, uint32_t target, uint32_t value);
    // The class trees a type word learns from: its own, then (tiers 2 and 3) the group's tier-1 tree.
    static int ClassWalk(uint32_t typeWord, int out[2]);

    // --- Use checks: each shows its own message when it refuses ---
    // The map's safe-zone attribute (1) at the point.
    static bool IsSafeZone(const Vector3& point);
    int CheckUseSkill(SkillSlotEntry* entry, uint32_t arg) override;
    bool CheckUseConditions(SkillSlotEntry* entry, EntityObjectClass* target);
    // The same conditions asked without a word to the player (automatic play asks every step).
    bool CanCastOn(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckTarget(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckPlayerTarget(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckMonsterTarget(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckMana(SkillSlotEntry* entry);
    bool CheckBusy(SkillSlotEntry* entry);
    bool CheckSafeZone(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckSelfArea(SkillSlotEntry* entry);
    bool CheckRange(SkillSlotEntry* entry, EntityObjectClass* target);
    bool CheckTransformedSkill(uint16_t kind);
    bool CheckAmmunition(SkillSlotEntry* entry);
    // True when it refused the use (the fenced side and the target's differ).
    bool CheckFenceSide(int skillType);
    // The hunting assistant's full check.
    bool CheckAllForUse(SkillSlotEntry* entry, EntityObjectClass* target);
    bool IsProtectionSkillKind(int kind) const;
    // The weapon, off-hand, special-slot and carried-item requirements.
    bool CheckWeaponRequirement(uint16_t kind);

    // --- The use queue: a ground skill waits here while the player aims it ---
    // Ground skills: Target 5 (reach from the level's Param 2) and 0x80000003 (the skill's range
    // and an area radius).
    static constexpr int32_t kTargetGround = 5;
    static constexpr int32_t kTargetGroundArea = int32_t(0x80000003u);
    static bool IsGroundTarget(int32_t target) { return target == kTargetGround || target == kTargetGroundArea; }
    // The skill table's target type of a kind (0 when the kind is not in the table).
    static int32_t SkillTarget(int kind);
    // The local player's request for a ground skill replaces whatever waited; false when the kind is
    // no learned ground skill.
    bool QueueGroundSkill(uint16_t kind, uint8_t forceAttack);
    const SkillUseRequest* GetQueuedRequest() const { return useQueue.empty() ? nullptr : &useQueue.front(); }
    int GetQueuedKind() const { return useQueue.empty() ? -1 : useQueue.front().kind; }
    bool IsQueuedGroundSkill() const;
    bool IsQueuedTarget80000003() const;
    // Target 5: range bonus + Param 2 of the current level; 0x80000003: the skill's range; else -1.
    int GetQueuedRange() const;
    // Target 0x80000003: Param 3 of the current level (unsigned); else -1.
    int GetQueuedAreaParam() const;
    void SetQueuedPosition(const Vector3& position);
    // Empties the queue when its front is a ground skill.
    bool DropQueuedGroundSkill();
    // Sends the waiting ground skill at its point (0x1602); false, with the queue kept, on refusal.
    bool SendGroundSkillRequest();
    // Param 1 of affect 8254's level, else 0.
    int GetRangeBonus() const;
    // --- The reserved skill: the local player's use request waiting for its moment ---
    // The queue holds one request at most; reserving empties it first.
    void ReserveSkill(const SkillUseRequest& request);
    bool HasReservedSkill() const { return !useQueue.empty(); }
    // An earlier use still waits to go out or for the server's answer.
    bool HasPendingRequest() const { return pendingRequest || requestInFlight || !useQueue.empty(); }
    // Sends the head when its skill is idle and takes it off: false while a request is in flight,
    // with an empty queue, an unlearned head, or a head that waits for its ground point. A head whose
    // skill is busy is dropped and the next one tried.
    bool PumpUseQueue();
    // Sends the request (0x1602) by the skill's Type; false when nothing went out.
    bool DispatchUseRequest(const SkillUseRequest& request);
    bool SendToggleRequest(const SkillUseRequest& request);
    bool SendAttackSkillRequest(const SkillUseRequest& request);
    bool SendTargetSkillRequest(const SkillUseRequest& request);
    // 0x160A for kinds 2091, 2094, 2097, 2099 and 4115: true for those kinds even when nothing went.
    bool SendSpecialSkillRequest(SkillSlotEntry* entry, const SkillUseRequest& request);
    bool IsQueuedProtectionSkill() const;
    bool IsToggleSkill(uint16_t kind);

    // The local player's request state.
    std::list<SkillUseRequest> useQueue;
    SkillSlotEntry* pendingRequest = nullptr;
    EntityKey lastRequestKey;
    float lastRequestTime = 0.0f;
    bool requestInFlight = false;
    bool revealed = false;  // cleared by the entity manager every frame, set by its detection pass
    uint16_t lastCastKind = 0;  // the skill being cast
    bool learnRequestPending = false;
    double learnRequestTime = 0.0;  // frame clock; an answer 10 s late no longer blocks learning
    // Share (0-1) by which the player's skills shorten potion and scroll cool-downs.
    double itemCoolDownReduction = 0.0;

private:
    // The owner's walking state, and the condition bits of a player who stays hidden otherwise.
    static constexpr uint32_t kStateMoving = 0x60001;
    static constexpr uint32_t kKeepsHiddenLook = 0x80 | 0x40 | 0x20;
    void StopClassSkillsForReset();
    // Param element n of the level record of a carried affect (read as unsigned); 0 when absent.
    uint32_t AffectParam(int kind, int n) const;
    uint32_t RecordParam(const AffectSkillRecord* record, int n) const;
    // Param 0 - Param 1 of the current channel's level record when its kind is the one given.
    int ChannelParamSpan(uint16_t kind) const;
    bool IsLocalPlayer() const;
    // Whether the entry is still one of the learned skills (compared, never followed).
    bool OwnsEntry(const SkillSlotEntry* entry) const;
    // The Dan player's running 1028, or an affect of the set.
    bool HiddenBy(bool (*hideKind)(int kind)) const;
    void SendEffectNotice(uint16_t kind, uint8_t level, int state, const EntityKey& caster) const;
    void ChatSkillLine(uint16_t kind, int textNumber) const;
    // The pending request is done with when it is for the kind.
    void ClearPendingFor(uint16_t kind);
    // Step 3 of a cast start: the base check, then the skill started and listed as running.
    void CheckAndStart(SkillSlotEntry* entry);
    // The owner's actor turns opaque again (a moving owner restarts its walk).
    void MakeOpaque();
    // Quick slots (window 11) and the hunting assistant (window 335) forget the skill's icon.
    void RemoveSkillIcon(uint16_t kind) const;
    // Marks what went out: pending request (when given), state time, request time, request in flight.
    void MarkSent(SkillSlotEntry* entry, bool pending);

    EntityObjectClass* m_owner = nullptr;
};
