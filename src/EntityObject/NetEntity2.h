#pragma once
// The server-driven entity: every entity whose states follow the server's messages and its net
// commands. Players, monsters, NPCs, pets, statues, traps and item pets derive from it; kinds 11,
// 49 and 76 are plain objects of this class. Its states run through four handler groups; it takes
// its net commands one at a time, applies their hits at the animation's hit moments, moves toward
// one target at a time and pushes its melee targets apart.
#include "Actor/SurfaceWalker.h"
#include "EntityObject/Biotic.h"
#include "action/ActionMaster.h"

#include <cstdint>
#include <memory>
#include <vector>

struct NetCommand;
class UFO_Entity;
class CPlayer;
class CEffectInstance;
class NuvorItem;
class CItemScript;

// Handler groups of the state table.
enum NetStateGroup { kGroupInvalid = -1, kGroupBasic = 0, kGroupCombat = 1, kGroupSkill = 2, kGroupRiding = 3 };

// The ranged-weapon marker an entity may carry: ready once its model is there, visible when shown.
struct AttachedMarker {
    uint8_t ready = 0;
    uint8_t visible = 0;
};

struct PushState {
    uint8_t targetPushPending = 0;
    uint8_t attackerPushPending = 0;
    Vector3 targetPushDestination;
    Vector3 attackerPushDestination;
};

// Reports an entity fault through the engine's error object (code 10, module NetEntity2).
void ReportEntityError(const char* text, int line);

class NetEntityClass2 : public CBiotic {
public:
    // Results of one hit entry.
    enum HitResult { kHitNoTarget = 0, kHitCommandEnded = 1, kHitStruckOnly = 2, kHitBadIndex = 4, kHitApplied = 6 };

    NetEntityClass2();
    ~NetEntityClass2() override;

    // ---- state machine ----
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    bool OnMessage(NuvorMessage* message) override;
    // 0..3 per the state table; -1 after reporting "Invalid State!".
    static int GetStateGroup(uint32_t state);
    // The four groups. Basic: standing, poses, movement with the local player's position sync,
    // emotes, seats, shops, revival, fishing and gathering. Combat: attacks, stances, chase, death
    // and the struck reaction. Skill: casts, releases, skill attacks, charges, pulls and the disabled
    // states. Riding: the riding stand, run, idle pose, appear effect and disabled forms.
    virtual bool ProcessBasicState(int event, NuvorMessage* message, StateId* state);
    virtual bool ProcessCombatState(int event, NuvorMessage* message, StateId* state);
    virtual bool ProcessSkillState(int event, NuvorMessage* message, StateId* state);
    virtual bool ProcessRidingState(int event, NuvorMessage* message, StateId* state);
    // Every frame of the hold: back to standing once no disabling affect is on, else the next
    // command or the local player's attack on a target in reach.
    void UpdateBindingEnd();
    // The end of a stun (lock code 1) or of the third disabled kind (3): once that lock is gone the
    // entity stands again (rides, for a rider); true when it did.
    bool UpdateDisabledEnd(int lockCode);
    // The frame work of the default state, which every state without its own handler falls back to:
    // show the current command's hits, take the next command, walk to the move target.
    void RunDefaultFrame();

    // ---- idle choice, the local player's pending action and its attack request ----
    bool ChooseIdleState();
    bool DoPendingTargetAction();
    bool RequestAttack();
    // 0 allowed; otherwise the refusal's system message code (13 refuses silently).
    int CheckAttackTarget();
    bool InteractWithTarget();
    // Settles after an attack: 0x120002 under a disabling affect, else 0x50003.
    void Settle();
    // Within 60 of the move target (without moving), or held by a disabling affect.
    bool InPosition();
    // Loads the action commands of the actor's current animation (the old list's key-1 commands run
    // at once first); the state is the one whose actions run.
    void StartStateActions(uint32_t state);
    // The movement rows (run, walk, walk mode, fast run) and the four fishing rows of group 0.
    bool ProcessMoveState(int event, NuvorMessage* message, uint32_t state);
    bool ProcessFishingState(int event, NuvorMessage* message, uint32_t state);
    // Runs the due commands as the animation progresses, and the riding footprints.
    void UpdateStateActions();
    // The local player's ammunition item of that id now holds count (0: used up).
    void SetAidItem(uint32_t itemId, int count);

    // ---- init, update, drawing ----
    void Init(const EntityKey* key, const std::string& title, const std::string& name, const Vector3& position,
              const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState) override;
    void Update() override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    void StopEffects() override { StopOwnEffects(); }
    bool IsInBattleState() const;
    bool CanBeStruck() const;
    void ClearActionCommands();
    // What the release step on the main thread takes from the entity before the deleter thread
    // destroys it: the current command, its projectiles and its attached action objects.
    void ReleaseMainThreadLinks();

    // ---- speed and the movement step ----
    virtual float GetMoveSpeed();
    virtual void UpdateMoveToTarget();
    float GetCatchUpFactor();
    bool StepTowardTarget(float distancePerSecond, double frameSeconds);
    bool MoveStep(float factor);

    // ---- net commands ----
    bool ProcessNetCommands();
    bool StartCastCommand(NetCommand* command);
    bool StartHitCommand(NetCommand* command);
    void ApplyHitsAtTempo();
    void ApplyHitsAtTempoAll();
    void ApplyNextHit();
    int ApplyHitToTarget(int index, NetEntityClass2* target);
    bool ApplyAllHits();
    void FinishCommandEffects();
    void ApplyFailedCast();
    void ApplySkillEffect(uint16_t skill);
    void ApplySelfDestructSkill();
    void ApplyFenceSkill();
    // "In Prison" .. "In Valid World": where a report places the entity.
    std::string GetZoneText(bool castStart) const;
    void SendRidingReport(bool castStart) const;
    NetCommand* GetCurrentNetCommand() const { return currentNetCommand; }
    void SetCurrentNetCommand(NetCommand* command) { currentNetCommand = command; }
    // Removes the command from the queue (back to the pool) and forgets it when it was current.
    void ReleaseCommand(NetCommand* command);
    // The attack form a player's command shows (mode rewrite of the command taking step).
    void RewriteCommandMode(NetCommand* command) const;

    // ---- hits ----
    bool CheckCommandTargets(NetCommand* command);
    int ApplyHitEntry(int index, NetEntityClass2* target);
    void ApplyFatalHit(NetEntityClass2* target);
    void ApplyBasicHit(NetEntityClass2* target, int hitCode);
    void ApplySkillHit(int index, NetEntityClass2* target);
    void ApplyRemainingHits();
    bool ApplyCommandHit(NetCommand* command, int index, NetEntityClass2* target);
    void StartHitAffects();
    void StartCastAffects();
    void StartTargetAffect(NetCommand* command, int index, NetEntityClass2* target);
    void RequestDisablingStates(NetCommand* command);
    void LaunchProjectiles();
    void WaitForProjectiles();
    bool UseReservedSkill();
    // The reserved skill of the chain list, when its reserve flag is set.
    bool UseChainReservedSkill();
    float GetCastElapsed() const;
    void SettleAfterSkill();
    void SettleAfterSkillAction();
    virtual int32_t GetRequiredValue(const struct SkillSlotEntry* skill) const;
    void ClearOnDeath();
    void CountMonsterHits(NetCommand* command);
    void NotePvPHits(NetCommand* command);
    void NotePvPListedHits(NetCommand* command, NetEntityClass2* attacker);
    void StopOwnEffects();
    void ShowMoveAura(bool withoutSprint);
    void HideMoveAura(bool withoutSprint);
    void SetRidingSprintEffects(bool stop);
    void StartSocialEffect();
    void StopSocialEffect();
    void StartGreetingEffect();
    bool HasAnimation(int nameId) const;
    static bool SkillNeedsTarget(uint16_t skill);
    // Starts entry (group, entry) of the effect catalogue on the entity; its id joins the list the
    // entity stops with its effects.
    int StartCatalogEffect(int group, int entry, int form = 0);
    void StopCatalogEffect(int group, int entry);
    // The dungeon element mark (1-5: catalogue effects (15, 198 + n) and (15, 193 + n)); 0 none. The
    // old mark stops first.
    void SetElement(int element);
    int GetElement() const { return m_element; }
    // The dungeon mark (catalogue effect (15, mark)); 0 none. The old mark's effect stops first.
    void SetDungeonMark(int16_t mark);
    int16_t GetDungeonMark() const { return m_dungeonMark; }
    // The dungeon effect number of 0x2526 (-1 none).
    int dungeonEffectNumber = -1;
    // The skill reinforce effect (catalogue group 3, entry 96) on the entity; -1 when nothing started.
    int PlayReinforceEffect();
    // The advanced-class aura (catalogue group 16) of a player with aura grade 1-3: stopped while
    // its skills are erased, started again after.
    void StopClassAura();
    void RestartClassAura();
    // The PvP hit mark (catalogue group 17): kind 0 the plain mark; other kinds by battlefield side,
    // the enemy team's mark or the own team's.
    int ShowHitMark(int kind);

    // ---- movement ----
    void SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t value);
    void SetMoveTarget(const Vector3& target) { SetMoveTarget(target.x, target.y, target.z, moveTargetFlag, pathMovePhase); }
    void StopInPlace() { SetMoveTarget(position.x, position.y, position.z, 0, 1); }
    // Placed elsewhere by a teleport: the walk toward what was selected, or the attack on it, ends
    // (it stands where the player was, perhaps on another map piece).
    void EndApproachAfterTeleport();
    void StopInPlaceInScene();  // and where the scene graph keeps it
    void ShowStateAnimation(uint32_t shown);
    void LeaveStateActions();
    // Gives the current command back to the pool, when there is one.
    void ReleaseCurrentCommand();
    const Vector3& GetMoveTarget() const { return moveTarget; }
    const Vector3& GetChargeTarget() const { return chargeTarget; }
    void SetChargeTarget(float x, float y, float z) { chargeTarget = Vector3(x, y, z); }
    void SnapToServerPosition();
    bool IsLate() const;
    void FaceEntity(const EntityObjectClass* entity);
    void FacePoint(const Vector3& point);
    bool FaceCommandTarget();
    void FaceMoveDirection();
    bool MustMove(float margin);
    // The reach of a reserved skill and the entity it is aimed at (null when none is known).
    float GetReservedSkillReach(uint16_t skill) const;
    EntityObjectClass* FindReservedSkillTarget() const;
    // How far past its reach an attack target may get before the walk to it is given up.
    // Item models (kind 11): their information sprite is queued as they are drawn.
    static constexpr int kItemModelKind = 11;
    static constexpr float kApproachGiveUpMargin = 3000.0f;
    bool IsWithinReach(const EntityObjectClass* target, float extra) const;
    float GetReach(const EntityObjectClass* target) const;
    float GetAttackRange() const;
    bool HasRangedWeapon() const;
    float GetSkillRangeBonus() const;
    float GetSkillRange(uint16_t skill) const;
    void ChooseMoveState();
    void MoveNear(const EntityObjectClass* target, float distance);
    void MoveIntoSkillRange(const EntityObjectClass* target, uint16_t skill);
    void ApproachSelectedTarget();
    bool PickUpTargetItem();
    bool ChargeStep(float speed, double seconds);
    void AvoidObstacle();
    bool SlopeTest(float x, float y, float z);
    void SyncStandTurn(bool sendUpdates);
    bool IsIdleActionDue();
    float GetAdditiveMoveSpeed(bool byState);
    static constexpr int kMoveSpeedOption = 11;
    // The move-speed values of the stones set in an item's sockets.
    static float GetSocketMoveSpeedValue(const NuvorItem* item);
    // The percent an active item pet adds to its player's speed (none in walk mode or under 4131).
    float GetItemPetSpeedPercent() const;
    // The player's active item pet: its number, stage and item script; false without one. The
    // player class answers from its pet.
    virtual bool GetActiveItemPet(int& number, int& stage, const CItemScript*& item) const { return false; }
    // The local player's movement requests of the movement states.
    void SendPositionUpdateIfDue();
    void SendMoveUpdate(bool pathUpdate, int32_t phase);
    void SyncLocalMovement(uint32_t state, bool pathUpdate);
    void StartGathering();
    void SendGatheringDone();
    void EndGathering();
    // The server's answers to the gathering start (0x2302) and end (0x2303) of the local player.
    void OnGatherStartAnswer(int result);
    void OnGatherEndAnswer(int result, int16_t proficiency);
    void RaiseGatheringToolUses(CPlayer& player) const;
    void FishingTempo();

    // ---- push-apart ----
    void CalculatePush(bool alsoMoveAttacker, NetEntityClass2* target);
    void ApplyPush(NetEntityClass2* target);

    // ---- requests of the local player ----
    // 0x1207: state, position, move target, current target key.
    void SendPositionUpdate();
    // 0x120F: the yaw; the server then knows it as the facing.
    void SendFacingUpdate();
    // 0x1211: state, position, move target, target key, path phase (0 sent as 1), yaw.
    void SendPathMoveUpdate();

    // ---- what the player side decides (the player class overrides) ----
    // A player whose riding item is in use.
    bool IsRidingPlayer() const;
    // The player's walk-mode switch (the player class keeps it).
    virtual bool IsWalkMode() const;
    int GetAuthorityLevel() const;
    // The item in equipment slot n of a player; null for every other entity.
    NuvorItem* GetEquippedItem(int slot) const;
    bool IsLocalPlayer() const;
    bool IsPlayer() const { return key.Kind() == 3; }
    bool IsMonster() const { return key.Kind() == 4; }
    float GetBoundingRadius() const;

    // ---- fields, in order ----
    SurfaceWalker collisionMover;  // swept-movement state of the collision step
    Vector3 moveTarget;
    Vector3 chargeTarget;
    uint8_t moveEffectShown = 0;
    uint8_t sprintEffectShown = 0;
    int32_t weightLevel = 0;
    // The conqueror points of the status record / 10, at most 400.
    int GetConquerorLevel() const;
    double lastActionTime = 0.0;
    // The action delay: the required delay (seconds) of the skill whose action began at
    // lastActionTime; item uses wait while it runs.
    double actionDelayLength = 0.0;
    void StartActionDelay(uint16_t skill);
    bool IsActionDelayRunning() const;
    double chargeStartTime = 0.0;
    // A dress skill's release took the weapon back into the hands (once per release).
    bool releaseWeaponDrawn = false;
    int32_t hitCounter = 0;
    EntityObjectClass* gatheringTarget = nullptr;
    EntityKey pendingSkillTargetKey;
    uint16_t pendingSkillTargetSkill = 0;
    // Cleared by the end of a hold (1071, 1092) and set again when that end succeeded.
    bool heldFlag = false;
    uint8_t catchUpFlag = 0;
    float catchUpFactor = 1.0f;
    PushState pushState;
    int32_t struckAnimation = 0;
    NetCommand* currentNetCommand = nullptr;
    // Set while the current command's effects apply (they apply once; see FinishCommandEffects).
    bool finishingCommandEffects = false;
    Vector3 serverPosition;
    int m_element = 0;
    int16_t m_dungeonMark = 0;
    Vector3 serverRotation;
    StateId serverMoveState{0x10002};
    float battleStanceTime = 0.0f;
    double idleTimerStart = 0.0;
    double idleTimerInterval = 0.0;
    uint8_t attackKind = 1;
    float speedMultiplier = 1.0f;
    std::vector<int32_t> effectIds;
    std::unique_ptr<ActionCommandQueue> actionCommands;
    // Arrows the entity owns itself (destroyed through this list, never by the projectile pools).
    std::vector<UFO_Entity*> ownArrows;
    AttachedMarker* attachedMarker = nullptr;
    uint8_t impactPending = 0;
    Vector3 impactOffset;
    uint8_t moveTargetFlag = 0;
    int32_t pathMovePhase = 1;
    Vector3 gatheringPosition;

    int32_t gatheringPhase = 0;   // 0 none, 3 running, 4 refused (the gathering states read it)
    int32_t socialAnimation = 0;  // the emote a player shows (610, 611 carry effects)
    uint8_t auraLock = 0;
    double combatTimer = -1.0;    // the local player's combat timer; a hit restarts it
    int32_t combatIdleCounter = 0;
    int32_t monsterKills = 0;     // the local player's monster kills for the kill window
    EntityKey ownerKey;           // a trap's owner, the attacker its hits count for
    uint32_t actionState = 0;     // the state whose actions run
    int32_t gatheringToolKind = 0;  // the local player's gathering tool kind
    int32_t gatheringSound = -1;    // the channel of the gathering sound, -1 when none plays
    // What the server's move messages keep: the run mark of a running player, the local player's
    // move mark and mode, the three move fields (the move value in the middle).
    uint8_t runMark = 0;
    uint8_t netMoveMark = 0;
    int32_t netMoveMode = 0;
    float netMoveFields[3] = {};
    float netMoveValue = 0.0f;  // the facing the server last gave
    int32_t keptValues[2] = {};
    // A monster's own effect of its last hit, kept with the attack variant it was started for.
    int32_t hitSelfVariant = 0;
    CEffectInstance* hitSelfEffect = nullptr;  // values an appear message leaves on the entity
    int32_t ownerGuild = 0;      // a guild-war statue's guild (0: none)
    std::string skillText;       // the text a guild skill notice carries (36923)
    float rateFactor = 1.0f;     // skill 2067's pace, 0.5-2.0
    void SetRateFactor(float factor) { rateFactor = factor < 0.5f ? 0.5f : (factor > 2.0f ? 2.0f : factor); }
};
