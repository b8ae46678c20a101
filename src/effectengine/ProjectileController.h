#pragma once
// The projectiles of ranged attacks. A net command of a ranged attacker gets a controller that
// takes one flying object per living target from a pool and holds them at the attacker until the
// attack is fired; each object then flies to its target and, when it arrives, the hit of its target
// is applied from the controller's copy of the command. Finished controllers go back to the pool.
#include "app/base/Singleton.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

struct NetCommand;
struct ProgramaticEffectDef;
class TargetTraceFlyingObject;

struct ProjectileSlot {
    int32_t type = 0;
    uint8_t done = 0;
    int16_t targetIndex = -1;
    TargetTraceFlyingObject* object = nullptr;  // belongs to its pool
};

class ProjectileController {
public:
    enum State { kFree = 0, kReady = 1, kFired = 2, kAllDone = 3 };

    int Start(NetCommand* command);
    int LaunchBasic(NetCommand* command);
    int LaunchSkill(NetCommand* command);
    int Fire(NetCommand* command);
    void Update();
    void Reset();
    void AddSlot(int index, int type, TargetTraceFlyingObject* object);
    bool AllDone() const;
    bool Holds(const TargetTraceFlyingObject* object) const;
    // The object's target index, -1 when it is not held here.
    int IndexOf(const TargetTraceFlyingObject* object) const;
    // The object's own slot done and its target's hit applied (once per target).
    void ReportObject(const TargetTraceFlyingObject* object);
    // Applies the hit of target entry i once; false for an index outside the command's targets.
    bool ApplyHit(int index);
    bool DrillAdvance(TargetTraceFlyingObject* object);
    void DrillFinish(TargetTraceFlyingObject* object, int first);
    // Dropped while the manager updates: every slot done, the entity's command forgotten when it
    // was never fired; the next update collects it.
    void Abandon();

    std::vector<ProjectileSlot*> slots;
    NetCommand* command = nullptr;
    int32_t state = kFree;

private:
    int CreateObjects(NetCommand* command, const ProgramaticEffectDef* definition, bool skill);
    ProjectileSlot* SlotOf(const TargetTraceFlyingObject* object) const;
    bool IsSingleDrill() const;
    uint32_t m_applied = 0;  // bit i: the hit of target entry i is applied
};

class ProjectileControllerManager : public Singleton<ProjectileControllerManager> {
public:
    static constexpr const char* kSource = "effectengine/ProjectileController";
    static constexpr int kTypes = 4;

    ProjectileControllerManager();
    virtual ~ProjectileControllerManager();

    // 0 held; 1 no attacker, 2 nothing created, 3 dead attacker, 5 not a live command, 6 a melee
    // command, 8 the attacker holds a ready controller already.
    virtual int Create(NetCommand* command);
    // 0 fired; 7 no ready controller holds the command (also when no command record was free),
    // 9 not ready, 10 another command.
    virtual int Fire(NetCommand* command);
    bool HasReadyController(const NetCommand* command);
    bool IsAttackerReady(const EntityKey& attacker);
    void RemoveController(const NetCommand* command);
    void RemoveAll(const EntityKey& attacker);
    void Update();
    void Render();

    // From the flying objects.
    void ReportHit(const EntityKey& attacker, TargetTraceFlyingObject* object);
    bool DrillAdvance(const EntityKey& attacker, TargetTraceFlyingObject* object);
    void DrillFinish(const EntityKey& attacker, TargetTraceFlyingObject* object, int first);

    // Pools; types outside 1-3 take or return type 0.
    TargetTraceFlyingObject* AcquireProjectile(int type);
    void ReleaseProjectile(int type, TargetTraceFlyingObject* object);
    ProjectileSlot* AcquireSlot();
    void ReleaseSlot(ProjectileSlot* slot);

    // The trace hook of the system's texts; it writes nothing.
    virtual void OnError(const char* message) { (void)message; }

    int GetFreeCount() const { return m_freeCount; }
    void SetFreeCount(int count);
    size_t GetPoolFree(int type) const { return m_pools[type < 0 || type >= kTypes ? 0 : type].free.size(); }
    size_t GetControllerCount(const EntityKey& attacker);
    const std::vector<ProjectileController*>* FindControllers(const EntityKey& attacker) const;

    // The skill's projectile type (0 homing, 1 multi-shot, 2 drill, 3 all-in) and spread flag.
    static int TypeOfSkill(uint16_t skill, bool* spread = nullptr);

private:
    struct Pool {
        std::deque<TargetTraceFlyingObject*> free;
        std::vector<TargetTraceFlyingObject*> all;
        int step = 0;
    };
    void Grow(int type);
    ProjectileController* FindHolder(const EntityKey& attacker, const TargetTraceFlyingObject* object);
    void ReleaseController(ProjectileController* controller);

    std::map<EntityKey, std::vector<ProjectileController*>> m_attackers;
    std::vector<ProjectileController*> m_free;
    int m_freeCount = 0;
    std::recursive_mutex m_lock;
    int m_updating = 0;
    Pool m_pools[kTypes];
    std::deque<ProjectileSlot*> m_freeSlots;
    std::vector<ProjectileSlot*> m_allSlots;
    std::vector<ProjectileController*> m_allControllers;
};
