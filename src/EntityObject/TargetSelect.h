#pragma once
// What one networked entity has targeted: the current target (shown in the target window), the
// marked target carrying the marker effects, the attack target with its attack mode, a pending
// skill target, the pending target of the local player's next action and the last target. For the
// local player it also shows the markers, plays the target sound and reports refused attacks.
// Entities are always found again by key: a kept pointer could outlive its entity.
#include "Network/NuvorID.h"
#include "effectengine/EffectSystem.h"

#include <cstdint>
#include <memory>

class CBiotic;
class EntityObjectClass;
class NuvorTerrainCursor;

class CPlayer;

// The player still waits out the zone timer of its region (room 125, the occupation-war rooms).
// Outside both regions there is no wait to refuse by.
bool InZoneWait(const CPlayer* player);

class TargetSelectClass {
public:
    // Attack modes.
    enum Mode : int32_t { kModeNone = 0, kModeAttack = 1, kModeServerAttack = 2, kModeLeave = 3, kModePickUp = 4,
                          kModeInteract = 5, kModeVisitShop = 6 };
    static constexpr float kSkillTargetSeconds = 2.0f;

    explicit TargetSelectClass(CBiotic* owner = nullptr);
    ~TargetSelectClass();
    TargetSelectClass(const TargetSelectClass&) = delete;
    TargetSelectClass& operator=(const TargetSelectClass&) = delete;

    // ---- queries and plain setters ----
    const EntityKey& GetTargetId() const { return m_target; }
    void SetTargetId(const EntityKey& key) { m_target = key; }
    void ClearTargetId() { m_target = EntityKey(); }
    // The attack target when set, else the pending skill target.
    const EntityKey& GetAttackTargetId() const { return m_attackTarget.type != 0 ? m_attackTarget : m_skillTarget; }
    bool HasAttackTarget() const { return m_attackTarget.type != 0 || m_skillTarget.type != 0; }
    bool IsAttacking() const { return m_attackTarget.type != 0; }
    const EntityKey& GetLastTargetId() const { return m_lastTarget; }
    void SetLastTargetId(const EntityKey& key);
    EntityKey GetPendingTarget() const;
    void ClearPendingTarget() { m_pendingTarget = EntityKey(); }
    void SetPendingTarget(const EntityKey& key);
    const EntityKey& GetMarkedId() const { return m_markedKey; }
    // The skill target and the frame-clock time it was chosen.
    void SetSkillTarget(const EntityKey& key, float now) {
        m_skillTarget = key;
        m_skillTargetTime = now;
    }
    const EntityKey& GetSkillTarget() const { return m_skillTarget; }
    // Clears the skill target more than 2 seconds after it was chosen.
    void ExpireSkillTarget(float now);
    int32_t GetAttackMode() const { return m_mode; }
    // A pick-up, talk or shop visit ordered: a late attack command of the owner leaves it standing.
    bool HasWalkOrder() const { return m_mode == kModePickUp || m_mode == kModeInteract || m_mode == kModeVisitShop; }
    void SetAttackMode(int32_t mode);
    bool IsAttackPending() const { return m_attackPending; }
    void SetAttackPending(bool on) { m_attackPending = on; }
    float GetClickBlockTime() const { return m_clickBlockTime; }
    void SetClickBlockTime(float seconds) { m_clickBlockTime = seconds; }
    bool IsGroundBlocked() const { return m_groundBlocked; }
    void SetGroundBlocked(bool on, const Vector3& point) {
        m_groundBlocked = on;
        m_blockedPoint = point;
    }

    // ---- targeting ----
    // The attack target, or the null key when the rules of place, player combat and kinds refuse it.
    EntityKey GetValidAttackTarget() const;
    bool HasValidAttackTarget() const { return !GetValidAttackTarget().IsNull(); }
    void SelectTarget(EntityObjectClass* entity);
    void SetAttackTarget(EntityObjectClass* entity);
    void AttackTarget(EntityObjectClass* entity);
    void SetCastTarget(EntityObjectClass* entity);
    void StopAttack();
    // The ground markers (etc effects 62 and 61) off the local player.
    void RemoveTargetMarkers();
    void ShowGroundMarker(float x, float y, float z);
    // Every key null, mode 0.
    void Reset();
    // The local player's two cursors projected onto the terrain: walkable ground and ground
    // without a walkable area. Gone with the entity.
    void CreateTerrainCursors();
    void DestroyTerrainCursors();
    const NuvorTerrainCursor* GetTerrainCursor() const { return m_terrainCursor.get(); }
    const NuvorTerrainCursor* GetNoAreaCursor() const { return m_noAreaCursor.get(); }

private:
    bool OwnerIsLocal() const;
    void StopMarkers();
    // Sends the leave-attack request when the server runs the attack (mode 2).
    void LeaveServerAttack();

    bool m_attackPending = false;
    float m_clickBlockTime = 0.0f;
    EntityKey m_attackTarget;
    EntityKey m_target;
    EntityKey m_cycleKey;
    float m_skillTargetTime = 0.0f;
    bool m_groundBlocked = false;
    Vector3 m_blockedPoint;
    GameEffectInfo m_firstMarker;
    EntityKey m_markedKey;
    GameEffectInfo m_secondMarker;
    CBiotic* m_owner;
    EntityKey m_skillTarget;
    EntityKey m_pendingTarget;
    EntityKey m_lastTarget;
    int32_t m_mode = kModeNone;
    std::unique_ptr<NuvorTerrainCursor> m_terrainCursor;
    std::unique_ptr<NuvorTerrainCursor> m_noAreaCursor;
};
