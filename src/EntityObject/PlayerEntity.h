#pragma once
// The player entity: the local player (the one the player steers, null outside the game) and every
// other player the server shows. Owns its party, fishing game, PvP rules, weapon trails and the
// inventories made on request; borrows an item slot manager from the factory for its whole life in
// the pool. Its relations decide who is an enemy and which name is shown for another entity.
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerNetState.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "effectengine/KavelTerrainDecalPlane.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NuvorItemSlotManager;
class CClientPvPSystem;
class CPartyMgr;
class CFishManager;
class S_ProgramaticEffect;
class CEventItemInven;
class CMallItemInven;
class CIndunInven;
class ItemPetEntity;
class NuvorItem;
struct SkillSlotEntry;
struct NetCommand;
struct EntityAppearRecord;

// An equipment change that arrived before the player's actor was loaded.
struct QueuedEquipChange {
    uint32_t itemKey[2] = {};
    int32_t changeKind = 0;  // 0 put on, 1 take off, 2 take off then put on
    int32_t equipSlot = 0;
    int32_t values[2] = {};  // the reinforcement step and option 79 the notice carried
};

// One print a player left on the ground: kinds 1 and 2 are left and right feet, 3 to 6 mounted
// prints; gone two seconds after it was laid.
struct PlayerFootprint {
    Vector3 position;
    Vector3 angles;
    int32_t kind = 0;
    double createdAt = 0.0;
    uint8_t alpha = 200;
    KavelTerrainDecalPlane decal;
};

// A player without a dungeon notice over the head.
inline constexpr uint32_t kNoDungeonNotice = 0xFFFF;

class CPlayer : public NetEntityClass2 {
public:
    static constexpr int kAttackMarks = 10;
    // Condition bits the server sets.
    static constexpr uint32_t kAssassinMode = 0x01, kOpenFight = 0x02, kRestrictA = 0x20, kRestrictB = 0x40,
                              kHidden = 0x80;

    // Takes an item slot manager from the factory's pool (none without a factory) and makes the
    // party, PvP rules, trails and fishing game.
    CPlayer();
    // Gives everything back in the order the pool expects (fishing, party, PvP, slot manager, owner
    // link, trails, event/mall/instance inventories, known NPCs, footprints).
    ~CPlayer() override;

    // ---- frame ----
    void CheckState() override {}
    void Update() override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    // What the release step on the main thread takes from a player before the deleter destroys it:
    // its party, PvP lists and trails are detached there, never on the deleter thread.
    void ReleasePlayerLinks();
    void InitForDisplay(const EntityKey* key, const EntityObjectClass* titleEntity, const std::string& name,
                        const Vector3& position, const Vector3& angles, const Vector3& scale, int flags,
                        int startState);

    // ---- owned objects ----
    NuvorItemSlotManager* GetItemSlotManager() const { return m_itemSlots; }
    CClientPvPSystem* GetPvP() const { return m_pvp.get(); }
    CPartyMgr* GetParty() const { return m_party.get(); }
    CFishManager* GetFishing() const { return m_fishing.get(); }
    // Hand 0 the right trail, 1 the left.
    S_ProgramaticEffect* GetWeaponTrail(int hand) const { return hand == 0 ? m_trailA.get() : m_trailB.get(); }
    CEventItemInven* GetEventItemInventory() const { return m_eventInven.get(); }
    CMallItemInven* GetMallItemInventory() const { return m_mallInven.get(); }
    CIndunInven* GetIndunInventory() const { return m_indunInven.get(); }
    void CreatePvPSystem();
    void CreateEventItemInventory();
    // Only with content switch 77 on; otherwise the old one goes and the field stays empty.
    void CreateMallItemInventory();
    void CreateIndunInventory();
    void DeleteIndunInventory();

    // ---- attack marks, death, stamps, options ----
    void ClearAttackMark(int index);
    void ClearAttackMarks();
    bool GetAttackMark(int index) const { return index >= 0 && index < kAttackMarks && attackMarks[index] != 0; }
    void SetAttackMark(int index) {
        if (index >= 0 && index < kAttackMarks) attackMarks[index] = 1;
    }
    void SaveDeathPosition();
    void StampTime(int value);
    void SetCharacterOptions(uint32_t options);
    bool HasCharacterOption(uint32_t bits) const { return (characterOptions & bits) != 0; }
    void SetMiniGameText(const char* text);

    // ---- known non-player characters of the local player ----
    void RememberNpc(const EntityKey& npc);
    void PruneKnownNpcs();
    float GetNearestNpcDistance(uint32_t typeWord);
    size_t GetKnownNpcCount() const { return knownNpcs.size(); }
    bool IsTrackedKey(const EntityKey& k) const;
    void RemoveTrackedKey(const EntityKey& k);

    // ---- teleports of the local player ----
    bool TryTeleportLocalPlayer(const Vector3& to, int arg);
    void TeleportLocalPlayer(const Vector3& to);
    // The developers' warp: the local player moves to the point at once (the world around it loaded
    // when it lies more than 200 units off) on the ground there; point takes the height it landed at.
    bool WarpTo(Vector3& point);
    // Moves the local player to a position the server gave: the world around it loads (blocking
    // while needed), the scene position and the position known to the server follow.
    void TeleportLocal(const Vector3& to);

    // ---- relations ----
    void SetConditionFlags(uint32_t flags);
    bool IsAssassinMode() const { return (conditionWord & kAssassinMode) != 0; }
    bool HasOpenFightBit() const { return (conditionWord & kOpenFight) != 0; }
    bool IsActionRestricted() const { return (conditionWord & (kRestrictA | kRestrictB)) != 0; }
    // A class that may still change (bit 1 of the type word) and the type word it changes to.
    bool CanChangeJob() const { return (key.type & 2u) != 0; }
    uint32_t GetNextJobType() const { return key.type ^ 1u; }
    static constexpr float kTrailDrawDistance = 4000.0f, kTrailCullRadius = 150.0f;
    static constexpr float kFishingLineDistance = 1500.0f;
    static constexpr uint32_t kFishingLineColour = 0xFFFFFFFFu;
    static constexpr const char* kRodHandBone = "W_handarm_bon02";
    // Render steps: the swing trails near the camera, the fishing line from the rod tip to the float.
    void DrawWeaponTrails();
    void DrawFishingLine();
    // Hidden and stealthed players draw at alpha 120 to themselves.
    static constexpr uint32_t kTranslucentAlpha = 120;
    void SetActorTranslucent(bool on);
    bool IsRestrictedOrHidden() const { return (conditionWord & (kHidden | kRestrictA | kRestrictB)) != 0; }
    void SetAuthorityLevel(int level);
    // Levels 11..199 are game masters; 200 and above count as ordinary.
    static bool IsGameMasterLevel(int level) { return level >= 11 && level <= 199; }
    // Modes 11 to 13 (the game's staff at work): no player attacks them or casts on them.
    static bool IsUntouchableMode(int level) { return level >= 11 && level <= 13; }
    bool IsShownToLocalPlayer();
    int GetRaceSide() const;
    static int GetRaceSexIndex(uint32_t typeWord);
    static bool IsAdvancedClassType(uint32_t typeWord);
    static bool IsSecondTierClass(uint32_t typeWord);
    static uint32_t GetSiblingClass(uint32_t typeWord);
    void SetZoneTimerStart(float seconds);
    void UpdateZoneTimer();
    // Seconds a zone timer holds the entity back: 60 in room 125, 30 in the occupation-war rooms, 0
    // (no limit) elsewhere.
    static float GetRegionTimeLimit(const EntityObjectClass* entity);
    // The learn level the status record adds (its learn-bonus field / 10, at most 400).
    int GetLearnLevelBonus() const;
    bool IsHostileTo(const EntityObjectClass* target);
    const char* GetShownName(const EntityObjectClass* target, bool nameOnly);
    void SetGuildGrade(int level);
    void SetSecondRank(int code);
    void SetPosePartners(const EntityKey& first, const EntityKey& second);

    // ---- animation (PlayerAnimation.cpp) ----
    // The attack set of the weapon kind now worn; the cycle keeps its place while the kind stays,
    // except for kinds 13 and 14, which restart it.
    void UpdateWeaponAnimationSet();
    int16_t NextAttackAnimation();
    // 200 puts the cycle on the set's first animation, 201 on its last.
    void SetAttackCursor(int where);
    int16_t NextStruckAnimation();
    // Emotes the player may show now (standing, idle or another emote); false leaves all as it was.
    bool RequestSocialAni(int animation);
    int32_t GetSocialAnimation() const { return socialAnimation; }
    void ChangeAnimation(int state, int arg) override;
    // The animation and loop flag a state plays; -1 when it plays none.
    int GetStateAnimation(uint32_t state, bool* loop);
    int GetRunAnimation();
    // The vehicle template's stand, pose and run (0, 1, 2) or the default 510, 511, 512.
    int GetRidingAnimation(int which) const;
    // -1 unless the player follows a click; else the animation of the direction it moves in.
    virtual int32_t GetStrafeAnimation();
    void UpdateMoveToTarget() override;

    // ---- appearance, equipment and effects (PlayerAppearance.cpp) ----
    struct EquipChange {
        uint32_t itemKey[2] = {};
        int32_t changeKind = 0;  // 0 put on, 1 take off, 2 take off then put on
        int32_t equipSlot = 0;
        int32_t values[2] = {};  // the reinforcement step and option 79 (0: not given)
    };
    // Another player's equipment change; queued while its actor loads.
    void ApplyEquipmentChange(const EquipChange& change);
    void ApplyQueuedEquipmentChanges();
    void SetStyleVariant(uint8_t v) {
        previousStyleVariant = styleVariant;
        styleVariant = v;
    }
    int SetAppearanceCode(uint8_t v) {
        const int old = appearanceCode;
        previousAppearanceCode = appearanceCode;
        appearanceCode = v;
        return old;
    }
    void SetStylePart(int style, int variant) {
        previousStylePart = stylePart;
        previousStylePartVariant = stylePartVariant;
        stylePart = style;
        stylePartVariant = variant;
    }
    // The style meshes from the previous to the current values (the actor's own instance when none).
    void ApplyStyleVariant(NuvorActorInstance* instance = nullptr);
    void ApplyStylePart(NuvorActorInstance* instance = nullptr);
    // Replaces the actor by the model of another type word (the one class whose second tier has a
    // model of its own); nothing without an actor or a model record.
    void ChangeModel(uint32_t typeWord);
    // A class change: the class effects follow, the entity is filed under its new key, and the
    // local player's skill window, party and notice learn of it.
    void ChangeType(uint32_t newType);
    // The class effect (16, n) of a type word at an aura grade; -1 when there is none.
    static int GetClassEffectEntry(uint32_t typeWord, int auraGrade);
    void SetAuraGrade(int grade) override;
    // The character has transcended: its aura grade is set.
    bool IsTranscended() const { return auraGrade != 0; }
    void SetAuraMode(int mode);
    void ClearAuraMode();
    void ShowMarkerEffect();
    void HideMarkerEffect();
    void StartGroupEffect(int group, int entry);
    void StopGroupEffect(int group, int entry);
    void StartGatheringEffect(int kind);
    void StopGatheringEffects();
    void SetElementLevel(int level);
    void StartArenaEffect(int kind);
    // The costume's effect of the etc table (key, subtype); the key is remembered while it runs.
    void StartCostumeEffect(int key, int subtype);
    void StopCostumeEffect(int key, int subtype);
    void UpdateAttackEffects() override;
    void StopEffects() override;
    // Two values the crafting notice window shows; a notice plays its effect and opens the window
    // (display mode 0 for A, 2 for B; B also refreshes the character window's page).
    void SetValueWithNoticeA(int value, bool notice);
    void SetValueWithNoticeB(int value, bool notice);
    // The processing level-up's effect (3, 109) and the congratulation picture (372, mode 2); also
    // a gathering grade's rise.
    void ShowProcessingLevelUp();
    // The craft level a production answer brings; a level-up plays its effect and shows the
    // congratulation window (kind 0).
    void SetCraftLevel(int level, bool levelUp);
    // The players a class-aura command reaches get the aura mark (first mark: the acting player).
    void MarkClassAuraTargets(const NetCommand& command);
    // The aura mark (13, 21) while the class effect of the player's type word is on it.
    void ShowClassAuraMark();

    // ---- vehicles (PlayerAppearance.cpp) ----
    // The riding item exists, rides (kind 2) and a vehicle model is there.
    bool IsRidingVehicle() const;
    // Puts the vehicle of the riding item with that item id under the player; false (reported) when
    // the riding item is not that one, does not ride or has no model.
    bool EquipVehicle(uint32_t itemKey);
    // Death: the mount goes and the riding item is forgotten (always true).
    bool ClearRidingItem();
    // Takes the vehicle away; the item's riding effect stops when an item is given.
    bool RemoveVehicle(NuvorItem* item);
    NuvorActorInstance* GetVehicleInstance() const { return vehicleInstance.get(); }
    // The riding item of the player (the slot manager's), null on foot.
    NuvorItem* GetRidingItem() const;

    // ---- footprints (PlayerFootprints.cpp) ----
    void AddFootprint(bool mounted);
    void UpdateFootprints();
    void DrawFootprints();
    const std::vector<PlayerFootprint>& GetFootprints() const { return footprints; }
    // Facing (yaw) in radians: the second angle.
    float GetFacing() const { return angles.y; }
    void SetFacing(float radians) { angles.y = radians; }
    // Stores the position only; moves in the world go through the scene graph, which moves the
    // culling sphere too.
    void SetPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    float GetX() const { return position.x; }
    float GetY() const { return position.y; }
    float GetZ() const { return position.z; }
    // The character is the entity's id; the guild is its guild key (0: none).
    uint32_t GetCharacterId() const { return key.id; }
    void SetCharacterId(uint32_t id) { key.id = id; }
    uint32_t GetGuildId() const { return uint32_t(guildKey); }
    void SetGuildId(uint32_t id) { guildKey = int32_t(id); }
    const std::string& GetGuildName() const { return guildName; }
    // A guild's id is its founding master's character id.
    bool IsGuildMaster() const { return GetGuildId() != 0 && GetGuildId() == GetCharacterId(); }
    void SetGuildName(const std::string& text) { guildName = text; }

    // ---- fields ----
    std::vector<QueuedEquipChange> queuedEquipChanges;
    std::vector<PlayerFootprint> footprints;
    uint8_t attackMarks[kAttackMarks] = {};
    int32_t deathPositionSaved = 0;
    Vector3 deathPosition;
    float deathNoticeTime = -1.0f;  // frame-clock time the local player's death was announced
    std::vector<EntityKey> trackedKeys;
    std::string shopTitle;
    uint8_t shownFlag = 1;
    uint8_t displayFlag = 1;
    uint8_t characterOptionSet = 0;
    uint32_t characterOptions = 0xF0;
    uint8_t appearanceCode = 0;
    uint8_t styleVariant = 0;
    uint8_t previousStyleVariant = 0;
    int32_t previousAppearanceCode = 0;
    int stylePart = -1;
    int stylePartVariant = -1;
    int previousStylePart = -1;
    int previousStylePartVariant = -1;
    // The auto-control window's copies of its option bits 14, 13 and 15, and whether the server runs
    // the player's timed skills and items (the flag the window sends).
    uint8_t autoControlOption14 = 0, autoControlOption13 = 0, autoControlOption15 = 0;
    uint8_t autoControlActive = 0;
    uint32_t conditionWord = 0;  // bit 0 assassin mode, bit 1 open fight, restriction bits 0x20-0x80
    int16_t weaponKind = -1;
    int16_t currentAttackAnimation = -1;
    int16_t attackSetBase = -1;
    int16_t attackSetSize = -1;
    int16_t lastStruckAnimation = 200;
    float combatTimeLimit = 6.0f;
    uint8_t authorityLevel = 0;
    uint8_t seeAll = 0;  // developer builds only: every player is shown
    // The id of the entity the player is linked to (a boarded vehicle); 0 when none.
    uint32_t linkedEntityId = 0;
    // While 0 every player's aura skills switch its aura effects; set, only the local player's do.
    uint8_t auraFollowFlag = 0;
    // Set by the mount action, cleared by the dismount action and when a kind-96 item leaves
    // equipment slot 14.
    uint8_t mountedFlag = 0;
    EntityKey posePartners[2];
    int32_t guildLevel = 1;
    uint8_t guildAuthority = 0;  // the own member's authority bits in its guild (255 for a founder)
    // The crafting values: the first and second craft type, the craft level and the gathering
    // proficiency (the production answers keep them).
    int32_t craftType[2] = {};
    int32_t craftLevel = 0;
    int32_t gatherProficiency = 0;
    int32_t craftExperience = 0;
    int32_t gatherGrade = 0;  // set from the proficiency by the character window's collection page
    int32_t secondRank = 0;
    int32_t secondRankFlag = 0;
    std::string guildName;
    int32_t guildKey = 0;
    // The two standings the quest rules of kinds 15 and 16 read: {standing id, value}; id 0 none.
    struct StandingPair {
        uint8_t id = 0;
        uint32_t value = 0;
    };
    StandingPair standing[2];
    std::string affectText;
    int auraMode = 0;
    uint8_t auraEffectOn[2] = {};  // (13, 99) and (13, 100)
    uint8_t markerEffectOn = 0;    // (9, 81)
    int32_t runningEffectGroup = 0;
    int32_t elementLevel = 0;
    uint32_t modelTypeWord = 0;  // set while ChangeModel builds the new actor
    std::unique_ptr<NuvorActorInstance> vehicleInstance;
    uint8_t vehiclePending = 0;
    uint8_t classAuraMarks[1 + 10] = {};  // the acting player, then the command's target entries
    int32_t noticeValueA = 0;
    int32_t noticeValueB = 0;
    int32_t miniGameSeat = 0;
    std::string miniGameText;
    int64_t miniGameAmount = 0;
    ItemPetEntity* itemPet = nullptr;
    // The two command-lock values: the first pet command of the Dragon and Teleport windows is
    // refused while the first lies below the second.
    float commandLock[2] = {0.0f, 0.0f};
    // The speed rules' view of the active item pet.
    bool GetActiveItemPet(int& number, int& stage, const CItemScript*& item) const override;
    int32_t weaponItemEffects[2] = {-1, -1};  // main hand, off hand
    int32_t costumeEffect = -1;               // the costume's effect key while it runs
    const NuvorActorInstance* dressedInstance = nullptr;  // the actor instance last dressed
    uint8_t footprintsShown = 0;
    // The hostile-guild mark over the head (game effect 9/81), switched by the labels.
    void StartHostileGuildEffect();
    void StopHostileGuildEffect();
    bool HasHostileGuildEffect() const { return hostileGuildEffect != 0; }
    uint8_t hostileGuildEffect = 0;
    int32_t hostileGuildEffectHandle = -1;
    // The dungeon this player waits for, shown over the head; none by default.
    uint32_t dungeonNoticeType = kNoDungeonNotice;
    float zoneTimerStart = -2000.0f;
    float zoneTimerElapsed = -2.0f;
    int32_t occupationWarPhase = 0;  // 3: the area-occupation war is fighting
    int32_t occupationWarRole = 0;   // 1..5; 3 and 4 may move in the occupation-war rooms
    // The two-card betting room this player belongs to, as the room notices tell (leader 0: none);
    // the leader's own entity also keeps the member count.
    uint32_t roomLeaderId = 0;
    std::string roomTitle;
    // The game money the hall's money answers tell (the two-card game seats its player with it).
    int64_t gameMoney = 0;
    int64_t roomStake = 0;
    int32_t roomMemberCount = 0;
    int32_t approachStep = 0;        // the approach to a target, step by step
    int32_t characterValues[6] = {};
    // The class gauge (TP) of one class family, shown by the status panel. The panel's
    // transcendence stage is the aura grade the transcendence confirmation sets.
    int32_t tp = 0;
    int32_t maxTp = 1000;
    // While set, the target window shows only the target's harmful affects.
    uint8_t speedOverride = 0;
    uint32_t timestampMs = 0;
    int32_t timestampValue = 0;
    std::map<uint32_t, uint32_t> knownNpcs;  // id -> type word
    int32_t timedValue = 0;
    // The auto-check statement's values (0x1A11, 0x1A13, 0x1A14): the deadline is on the frame clock.
    struct AutoCheckValues {
        int32_t kind = 0;
        uint8_t value = 0;
        int32_t limitSeconds = 0;
        double deadline = 0.0;
    } autoCheck;
    uint32_t timedValueExpiry = 0;  // server seconds
    int32_t revivePoint = 0;          // portal unique value of the return point the server accepted
    // The two values of the dungeon score notice (0x251D).
    uint32_t indunScore[2] = {0, 0};
    int32_t respawnValue = -1;        // the respawn place chosen for the next revive (0: here); -1 none
    uint8_t gatheringKind = 0;        // first profession code (1..3), 0 for none
    uint8_t secondGatheringKind = 0;  // second profession code (5..9), 0 for none
    // The experience-recovery offer: lost experience (low, high) and the two values kept with it.
    uint32_t lostExperience[2] = {};
    uint32_t expRecoveryValues[2] = {};
    // The class gauge of the mini status (for the classes that use it).
    int32_t classGauge = 0;
    int32_t classGaugeMax = 1000;

    // The owner link: the one-word record other code keeps instead of the player pointer.
    struct OwnerLink {
        CPlayer* player;
    };

    // ---- level and experience (PlayerLevel.cpp) ----
    // Levels above 115 count as conqueror levels: caps the stored level, returns the conqueror level.
    int SplitOverLevel();
    // The level, life and mana of the appear record when the scene graph makes or refreshes the player.
    void ApplyCharacterInfo(const EntityAppearRecord& record);
    // The conqueror level-up: only at level 115; the local player reads its notices from the table.
    void SetConquerorLevel(int level);
    // Stores the experience and works out the experience within the level and its percentage.
    void SetExperience(uint32_t low, uint32_t high);

    // ---- what the world messages do to a player (PlayerNetOps.cpp) ----
    // Pose 1-5 (gathering 1-4, processing 5) while the start state asks for one; 0 stands normally.
    void SetPose(int pose);
    void MarkHostile();
    // The personal store's text, cut at 100 characters.
    void SetStallText(const std::string& text);
    void AddNearbyNpc(const EntityKey& key);
    PlayerNetState netState;

private:
    NuvorItemSlotManager* m_itemSlots = nullptr;
    std::unique_ptr<OwnerLink> m_ownerLink;
    std::unique_ptr<CEventItemInven> m_eventInven;
    std::unique_ptr<CMallItemInven> m_mallInven;
    std::unique_ptr<CIndunInven> m_indunInven;
    std::unique_ptr<CFishManager> m_fishing;
    std::unique_ptr<CPartyMgr> m_party;
    std::unique_ptr<CClientPvPSystem> m_pvp;
    std::unique_ptr<S_ProgramaticEffect> m_trailA;
    std::unique_ptr<S_ProgramaticEffect> m_trailB;
};

using CPlayerEntity = CPlayer;

extern CPlayer* g_pPlayerEntity;
