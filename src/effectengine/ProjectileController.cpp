/*
 * Turns an attack command into flying objects, launches them and applies each target's hit as they
 * report back. The manager owns pools of objects, slots and controllers and files the controllers
 * in use under their attacker. Create prepares a controller from a command, Fire with the same
 * command launches it, and Update runs it and collects it once all slots are done. Until Fire the
 * controller points at the caller's command; from then on it holds a pooled copy, which Reset
 * gives back. Hits return through the manager, which finds the controller holding the reporting
 * object.
 */
#include "effectengine/ProjectileController.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/NetCommandManager.h"
#include "Network/NetCommand.h"
#include "effectengine/EffectSynthesizer.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/FlyingObjects.h"
#include "effectengine/GameEffectTable.h"
#include "item/NuvorItem.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Indexed by projectile type 0 to 3. Each number is both the first size of that pool and the
// amount it grows by when empty.
constexpr int kInitialCounts[ProjectileControllerManager::kTypes] = {50, 60, 20, 100};
constexpr int kSlotCount = 60;
constexpr int kControllerCount = 100;
constexpr int kControllerGrowth = 20;
// This name stands for no effect and is treated like an empty one, so a lookup that yields it
// starts nothing.
constexpr char kNoEffect[] = "NoEffectFile";

void ProjectileTrace(const char* text) {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance()) manager->OnError(text);
}

// Gives null for a null key, a missing scene graph, an unknown entity or one of another class, so
// callers need just one test.
NetEntityClass2* ProjectileFind(const EntityKey& key) {
    return g_pSceneGraph && !key.IsNull() ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(key)) : nullptr;
}

// Null covers a missing table, an empty name and the no-effect name alike. Basic attacks accept
// that, while skills then create no object.
const ProgramaticEffectDef* ProgDefinition(const std::string& name) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table || name.empty() || name == kNoEffect) return nullptr;
    return table->FindProgEffect(name);
}

void StartOwnEffect(NetEntityClass2* entity, const std::string& name) {
    if (!name.empty() && name != kNoEffect && IsEffectSystemUp() && entity->GetEffectList())
        CreateEffectByTemplateName(entity, 0, name, entity->GetEffectList());
}

// Needs both a found row and an id other than -1; a row with id -1 counts as having no effect.
void StartMonsterRow(NetEntityClass2* entity, int32_t owner, int subtype) {
    GameEffectInfo info;
    if (FindMonsterEffect(owner, subtype, info) && info.id != -1 && IsEffectSystemUp() && entity->GetEffectList())
        CreateEffectByName(entity, 0, info, entity->GetEffectList(), nullptr, 0);
}

std::string MonsterName(int32_t owner, int subtype) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    return table ? table->GetMonsterEffectName(owner, subtype) : std::string(kNoEffect);
}

// The type chosen here has to match the pool the object is put in, since slots remember only the
// type when they give an object back.
TargetTraceFlyingObject* NewFlyingObject(int type) {
    switch (type) {
        case 1: return new MultiShotArrow();
        case 2: return new DrillShotArrow();
        case 3: return new AllInShotArrow();
        default: return new TargetTraceFlyingObject();
    }
}

}  // namespace

// ---------------------------------------------------------------- controller

int ProjectileController::Start(NetCommand* netCommand) {
    // Codes 5 and 6 are returned before anything is changed, so a refused command leaves the
    // controller as it was.
    if (!netCommand || netCommand->kind != NetCommand::kAttack) return 5;
    if (netCommand->attackForm == 1) return 6;
    state = kReady;
    // Still the caller's record, not a copy. Fire compares against this pointer and then replaces
    // it with an owned copy.
    command = netCommand;
    m_applied = 0;
    // A skill id of 0, or one that is no skill code, is handled as a basic attack.
    if (netCommand->skillId == 0 || !NetCommand::IsSkillCode(netCommand->skillId)) return LaunchBasic(netCommand);
    return LaunchSkill(netCommand);
}

// Picks an effect name by the attacker's kind, weapon and animation. If no case matches, the name
// stays empty and the objects are created without an effect definition.
int ProjectileController::LaunchBasic(NetCommand* netCommand) {
    NetEntityClass2* attacker = ProjectileFind(netCommand->owner);
    if (!attacker) return 1;
    if (attacker->IsDeadState()) return 3;
    const uint32_t typeWord = attacker->key.type;
    // The lower 16 bits of the type word serve as the owner number for monster rows: 0x4000A gives
    // 10.
    const int32_t s = int32_t(typeWord & 0xFFFFu);
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    std::string name;
    switch (attacker->key.Kind()) {
        case 3: {
            const NuvorItem* weapon = attacker->GetEquippedItem(5);
            const int weaponKind = weapon ? weapon->GetAttribute(0) : -1;
            if (weaponKind == 11 || weaponKind == 12) {
                const CSkillSlotManager& slots = attacker->skillSlots;
                // The first affect found wins, so an attacker with both 19074 and 19076 gets
                // subtype 38. With none of the four it is 42.
                const int subtype = slots.HasAffect(19073)   ? 37
                                    : slots.HasAffect(19074) ? 38
                                    : slots.HasAffect(19075) ? 39
                                    : slots.HasAffect(19076) ? 40
                                                             : 42;
                if (table) name = table->GetItemEffectFileName(weaponKind, subtype);
            } else if (weaponKind == 9 || weaponKind == 10) {
                name = weaponKind == 9 ? "300_WM_FarAttack_MA" : "3004_WM_FarAttack_STF_MA";
                // The attacker's own effect starts only if the projectile definition exists, so
                // the two appear together or not at all.
                if (ProgDefinition(name)) StartOwnEffect(attacker, weaponKind == 9 ? "3003_WM_FarAttack_F" : "3004_WM_FarAttack_STF_F");
            } else if (weaponKind == 235 && typeWord == 0x34036) {
                name = "8012_Tr_BasicAttack_MA";
            } else if (!weapon && typeWord == 0x34035) {
                name = "8011_Tm_BasicAttack_MA";
            }
            break;
        }
        case 4: {
            StartMonsterRow(attacker, s, 6);
            // Without an actor the animation counts as 0. Neither branch below then matches and
            // the name stays empty.
            const int animation = attacker->GetActor() ? attacker->GetActor()->GetAnimation() : 0;
            if (animation == 11) {
                name = MonsterName(s, 9);
            } else if (animation == 12) {
                name = MonsterName(s, 10);
                // Animation 12 has its own subtype, 10, but falls back on the one of animation 11
                // if no effect is listed for it.
                if (name == kNoEffect) name = MonsterName(s, 9);
            }
            break;
        }
        case 51:
            StartMonsterRow(attacker, s, 186);
            name = MonsterName(s, 189);
            break;
        case 65:
            // Only these three owner numbers of kind 65 get an effect; others go on with an empty
            // name.
            if (s == 9 || s == 10 || s == 15) {
                StartMonsterRow(attacker, s, 6);
                name = MonsterName(s, 9);
            }
            break;
        default: break;
    }
    // Passing false lets targets receive objects even with a null definition, so a basic attack
    // without an effect still has something to carry its hits.
    return CreateObjects(netCommand, ProgDefinition(name), false);
}

// Unlike a basic attack, a skill without a definition creates nothing and ends with code 2. That
// is also the outcome for attackers of a kind other than 3 and 4.
int ProjectileController::LaunchSkill(NetCommand* netCommand) {
    NetEntityClass2* attacker = ProjectileFind(netCommand->owner);
    if (!attacker) return 1;
    if (attacker->IsDeadState()) return 3;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    const uint16_t skill = netCommand->skillId;
    const ProgramaticEffectDef* definition = nullptr;
    if (attacker->key.Kind() == 3 && table) {
        // Skill 1101 is decided before the weapon is looked at, so the equipped item has no
        // influence on it.
        if (skill == 1101) {
            definition = ProgDefinition(table->GetSkillEffectName(1101, 19));
            if (!definition) definition = ProgDefinition("W_BArrow_common");
        } else {
            const NuvorItem* weapon = attacker->GetEquippedItem(5);
            const int weaponKind = weapon ? weapon->GetAttribute(0) : -1;
            if (weaponKind == 11 || weaponKind == 12) {
                definition = ProgDefinition(table->GetArrowEffectName(attacker->key.type, skill, weaponKind));
                if (!definition) definition = ProgDefinition("W_BArrow_common");
            } else if (weaponKind == 9 || weaponKind == 10 || weaponKind == 235) {
                // Weapon kinds 9, 10 and 235 have no common arrow to fall back on, so a missing
                // definition here makes the launch fail.
                definition = ProgDefinition(table->GetArrowEffectName(attacker->key.type, skill, weaponKind));
                if (definition) StartOwnEffect(attacker, table->GetArrowHitEffectName(skill));
            }
        }
    } else if (attacker->key.Kind() == 4) {
        const int32_t s = int32_t(attacker->key.type & 0xFFFFu);
        StartMonsterRow(attacker, s, 6);
        definition = ProgDefinition(MonsterName(s, 9));
    }
    return CreateObjects(netCommand, definition, true);
}

// Gives each living target its own object and slot. One created object is enough for code 0; code
// 2 means no target could be served or there is no manager.
int ProjectileController::CreateObjects(NetCommand* netCommand, const ProgramaticEffectDef* definition, bool skill) {
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    if (!manager) return 2;
    bool spreadFlag = false;
    const int type = ProjectileControllerManager::TypeOfSkill(netCommand->skillId, &spreadFlag);
    // Done once per command and before the first arrow is taken, not again for each target.
    if (skill && type == 3) AllInShotArrow::RestartFan();
    bool created = false;
    for (int i = 0; i < netCommand->TargetCount(); ++i) {
        NetEntityClass2* target = ProjectileFind(netCommand->targets[i].target);
        // Targets that are gone or dead are skipped without moving the others: if target 1 of
        // three is dead, the slots carry the indexes 0 and 2.
        if (!target || target->IsDeadState()) continue;
        if (skill && !definition) continue;
        TargetTraceFlyingObject* object = manager->AcquireProjectile(type);
        if (definition) object->SetEffectDefinition(*definition);
        object->Setup(netCommand->owner, target->key);
        object->spread = skill && spreadFlag ? 1 : 0;
        AddSlot(i, type, object);
        created = true;
        // Skill 554 uses a single arrow for the whole command. DrillAdvance then leads it from one
        // target to the next, so further objects would break the single-drill case.
        if (skill && netCommand->skillId == 554) break;
    }
    return created ? 0 : 2;
}

void ProjectileController::AddSlot(int index, int type, TargetTraceFlyingObject* object) {
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    // A slot made without a manager belongs to no pool; Reset deletes it if there is still no
    // manager then.
    ProjectileSlot* slot = manager ? manager->AcquireSlot() : new ProjectileSlot();
    slot->done = 0;
    slot->type = type;
    slot->object = object;
    // This is the index into the command's targets, not the slot's own position, and ApplyHit
    // relies on it.
    slot->targetIndex = int16_t(index);
    slots.push_back(slot);
}

// Code 9 means the controller is not ready and 10 that the command is not the one it was prepared
// with. Code 7 means the pool gave no copy, in which case state and command stay unchanged.
int ProjectileController::Fire(NetCommand* netCommand) {
    if (state != kReady) {
        ProjectileTrace("ProjectileSystem : Not Ready Projectile");
        return 9;
    }
    if (netCommand != command) {
        ProjectileTrace("ProjectileSystem : Different NetCommand!");
        return 10;
    }
    // The controller keeps its own copy: the entity is done with its command once it has fired.
    NetCommand* copy = GetNetCommandPool().Take();
    if (!copy) return 7;
    *copy = *netCommand;
    command = copy;
    // Set before the launches, because ApplyHit ignores hits in any state below kFired. An object
    // that reports during its own launch is then counted.
    state = kFired;
    for (ProjectileSlot* slot : slots)
        if (slot->object) slot->object->Launch();
    return 0;
}

void ProjectileController::Update() {
    for (ProjectileSlot* slot : slots) {
        // A slot may become done through a reported hit or Abandon, so it is tested anew on each
        // pass.
        if (slot->done || !slot->object) continue;
        slot->object->Update();
        // An object that has ended finishes its slot even if it never reported a hit; no hit is
        // applied here.
        if (slot->object->ended) slot->done = 1;
    }
    if (AllDone()) state = kAllDone;
}

void ProjectileController::Reset() {
    // Only a fired controller's command is its own copy; a ready one points at the entity's.
    if (command && state >= kFired) {
        // The copy is taken out of the command manager before it goes back to the pool, so no
        // entry there refers to a record that is free for reuse.
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->RemoveCommand(command);
        GetNetCommandPool().Release(command);
    }
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    for (ProjectileSlot* slot : slots) {
        // Needs the slot's type to find the right pool, so it must come before the type is cleared
        // below.
        if (slot->object && manager) manager->ReleaseProjectile(slot->type, slot->object);
        slot->done = 0;
        slot->targetIndex = -1;
        slot->type = 0;
        slot->object = nullptr;
        if (manager)
            manager->ReleaseSlot(slot);
        else
            delete slot;
    }
    slots.clear();
    command = nullptr;
    state = kFree;
    m_applied = 0;
}

// True for an empty slot list as well, so a controller without slots is collected at the next
// manager update.
bool ProjectileController::AllDone() const {
    return std::all_of(slots.begin(), slots.end(), [](const ProjectileSlot* s) { return s->done != 0; });
}

ProjectileSlot* ProjectileController::SlotOf(const TargetTraceFlyingObject* object) const {
    for (ProjectileSlot* slot : slots)
        if (slot->object == object) return slot;
    return nullptr;
}

bool ProjectileController::Holds(const TargetTraceFlyingObject* object) const { return SlotOf(object) != nullptr; }

// Returns the command's target index kept in the slot, or -1 if the object is not held here.
int ProjectileController::IndexOf(const TargetTraceFlyingObject* object) const {
    const ProjectileSlot* slot = SlotOf(object);
    return slot ? slot->targetIndex : -1;
}

// False means only that there is no command or the index is out of range. A repeated hit, one
// before firing and one whose attacker or target is gone all return true.
bool ProjectileController::ApplyHit(int index) {
    if (!command || index < 0 || index >= command->TargetCount()) {
        ProjectileTrace("ProjectileSystem : Invalid Index!");
        return false;
    }
    // Hits come only from the controller's own copy, each target's once.
    if (state < kFired || (m_applied & (1u << index))) return true;
    // Index 2 sets bit value 4. The bit is set before the hit goes out, so a second report of that
    // target from inside the hit is ignored. It is also used up when an entity can no longer be
    // found.
    m_applied |= 1u << index;
    NetEntityClass2* attacker = ProjectileFind(command->owner);
    NetEntityClass2* target = ProjectileFind(command->targets[index].target);
    if (attacker && target) attacker->ApplyCommandHit(command, index, target);
    return true;
}

void ProjectileController::ReportObject(const TargetTraceFlyingObject* object) {
    ProjectileSlot* slot = SlotOf(object);
    if (!slot) return;
    // Finished before the hit is applied, so code called from the hit already sees this slot as
    // done. The slot ends even if the hit has no effect.
    slot->done = 1;
    ApplyHit(slot->targetIndex);
}

// Marks everything finished but returns nothing to the pools, which makes it usable while the
// update pass still holds this controller. A later manager update collects it.
void ProjectileController::Abandon() {
    for (ProjectileSlot* slot : slots) slot->done = 1;
    // A ready controller's command is the caller's record. It is dropped here so that Reset does
    // not release it after the state has moved on.
    if (state == kReady) command = nullptr;
    state = kAllDone;
}

bool ProjectileController::IsSingleDrill() const { return slots.size() == 1 && slots[0]->type == 2; }

// Applies the hit on the drill arrow's current target and aims it at the next one. False means the
// arrow has nothing more to do here: a wrong setup, no command, no targets left or a missing
// attacker.
bool ProjectileController::DrillAdvance(TargetTraceFlyingObject* object) {
    auto* drill = dynamic_cast<DrillShotArrow*>(object);
    if (slots.size() != 1) {
        // Several drill arrows (one per target): each strikes its own target and ends.
        if (drill && !slots.empty() && std::all_of(slots.begin(), slots.end(), [](auto* s) { return s->type == 2; })) {
            ReportObject(object);
            return false;
        }
        ProjectileTrace("ProjectileSystem : Drill Shot Error!");
        return false;
    }
    if (slots[0]->type != 2 || !drill) {
        ProjectileTrace("ProjectileSystem : Not Drill Shot");
        return false;
    }
    if (!command) return false;
    // The arrow's hit count is the index of its next target. With three targets, count 0 strikes
    // target 0 and aims at 1, and count 2 strikes the last and finishes the slot.
    const int n = drill->hitCount, c = command->TargetCount();
    if (n >= c) return false;
    if (!ProjectileFind(command->owner)) return false;
    // A target that has disappeared takes no hit and leaves the aim unchanged, yet the call still
    // returns true.
    if (!ProjectileFind(command->targets[n].target)) return true;
    ApplyHit(n);
    if (n + 1 < c)
        drill->SetTarget(command->targets[n + 1].target);
    else
        slots[0]->done = 1;
    return true;
}

// Ends a drill arrow early and settles the targets it has not reached. With several drill arrows,
// each settles only its own target.
void ProjectileController::DrillFinish(TargetTraceFlyingObject* object, int first) {
    if (slots.size() > 1 && std::all_of(slots.begin(), slots.end(), [](auto* s) { return s->type == 2; })) {
        ReportObject(object);
        return;
    }
    if (!IsSingleDrill()) {
        ProjectileTrace("ProjectileSystem : Drill Shot Error!");
        return;
    }
    // Done before the checks below, so the slot ends even if the command or the attacker is
    // missing.
    slots[0]->done = 1;
    if (!command || !ProjectileFind(command->owner)) return;
    // A negative start counts as 0. Targets already struck may be passed again, as ApplyHit
    // applies each just once.
    for (int i = std::max(first, 0); i < command->TargetCount(); ++i)
        if (ProjectileFind(command->targets[i].target)) ApplyHit(i);
}

// ---------------------------------------------------------------- manager

ProjectileControllerManager::ProjectileControllerManager() {
    for (int type = 0; type < kTypes; ++type) {
        // The step has to be set before Grow, which adds that many objects. The pools thus start
        // with 50, 60, 20 and 100.
        m_pools[type].step = std::min(kInitialCounts[type], 200);
        Grow(type);
    }
    for (int i = 0; i < kSlotCount; ++i) {
        // Each slot is in two lists: m_allSlots owns it until the end, m_freeSlots holds it only
        // while it is unused.
        m_allSlots.push_back(new ProjectileSlot());
        m_freeSlots.push_back(m_allSlots.back());
    }
    m_allControllers.reserve(500);
    m_free.reserve(500);
    for (int i = 0; i < kControllerCount; ++i) {
        m_allControllers.push_back(new ProjectileController());
        m_free.push_back(m_allControllers.back());
    }
    m_freeCount = kControllerCount;
}

ProjectileControllerManager::~ProjectileControllerManager() {
    for (Pool& pool : m_pools)
        for (TargetTraceFlyingObject* object : pool.all) {
            // Render hands these objects to the synthesizer, so they are taken out there before
            // being deleted and no deleted arrow stays queued.
            EffectSynthesizer::RemoveArrow(object);
            delete object;
        }
    for (ProjectileSlot* slot : m_allSlots) delete slot;
    for (ProjectileController* controller : m_allControllers) {
        // Records still held go back to the command pool; the objects are gone already.
        if (controller->command && controller->state >= ProjectileController::kFired)
            GetNetCommandPool().Release(controller->command);
        delete controller;
    }
}

// The type indexes the pool array directly, so it must be 0 to 3. AcquireProjectile brings other
// values to 0 before it calls this.
void ProjectileControllerManager::Grow(int type) {
    Pool& pool = m_pools[type];
    for (int i = 0; i < pool.step; ++i) {
        pool.all.push_back(NewFlyingObject(type));
        pool.free.push_back(pool.all.back());
    }
}

// Skills not listed here are type 0 without spread. The spread pointer may be null; otherwise it
// is written for each skill, with false where there is none.
int ProjectileControllerManager::TypeOfSkill(uint16_t skill, bool* spread) {
    bool spreads = false;
    int type = 0;
    switch (skill) {
        case 310: case 534: case 555: case 558: case 560: type = 1; spreads = true; break;
        case 522: type = 1; break;
        case 554: case 1101: type = 2; break;
        case 561: type = 3; break;
        default: break;
    }
    if (spread) *spread = spreads;
    return type;
}

TargetTraceFlyingObject* ProjectileControllerManager::AcquireProjectile(int type) {
    if (type < 1 || type > 3) type = 0;
    Pool& pool = m_pools[type];
    if (pool.free.empty()) Grow(type);
    // Objects are taken from the front and come back at the back, so the one that has been free
    // longest is used next.
    TargetTraceFlyingObject* object = pool.free.front();
    pool.free.pop_front();
    return object;
}

void ProjectileControllerManager::ReleaseProjectile(int type, TargetTraceFlyingObject* object) {
    if (!object) return;
    // Reset before it enters the free list, so nothing of the last flight is left when it is
    // handed out again.
    object->Reset();
    if (type < 0 || type > 3) type = 0;
    m_pools[type].free.push_back(object);
}

ProjectileSlot* ProjectileControllerManager::AcquireSlot() {
    // An empty list is refilled with 60 new slots, so the call does not run out and never returns
    // null.
    if (m_freeSlots.empty())
        for (int i = 0; i < kSlotCount; ++i) {
            m_allSlots.push_back(new ProjectileSlot());
            m_freeSlots.push_back(m_allSlots.back());
        }
    ProjectileSlot* slot = m_freeSlots.front();
    m_freeSlots.pop_front();
    return slot;
}

void ProjectileControllerManager::ReleaseSlot(ProjectileSlot* slot) {
    if (slot) m_freeSlots.push_back(slot);
}

// Can only lower the number of free controllers: with 100 free, asking for 40 leaves 40, and
// asking for 200 leaves 100.
void ProjectileControllerManager::SetFreeCount(int count) {
    count = std::clamp(count, 0, int(m_free.size()));
    m_free.resize(size_t(count));  // the controllers stay owned by m_allControllers
    m_freeCount = count;
}

// Callers that had the controller filed under an attacker take it out of that list themselves, as
// it can be handed out again from here on.
void ProjectileControllerManager::ReleaseController(ProjectileController* controller) {
    controller->Reset();
    m_free.push_back(controller);
    ++m_freeCount;
}

int ProjectileControllerManager::Create(NetCommand* command) {
    if (!command) return 5;
    // An attacker may have one ready controller at a time. The previous one must be fired or
    // removed before another command is prepared.
    if (IsAttackerReady(command->owner)) return 8;
    ProjectileController* controller = nullptr;
    if (m_freeCount > 0 && !m_free.empty()) {
        controller = m_free.back();
        m_free.pop_back();
        --m_freeCount;
    } else {
        // An empty list grows by 20 spare controllers, and a 21st is created for this command
        // without passing through the free list.
        for (int i = 0; i < kControllerGrowth; ++i) {
            m_allControllers.push_back(new ProjectileController());
            m_free.push_back(m_allControllers.back());
        }
        m_freeCount += kControllerGrowth;
        m_allControllers.push_back(new ProjectileController());
        controller = m_allControllers.back();
    }
    const int code = controller->Start(command);
    if (code != 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "ProjectileSystem : Create Failed - Err : %d", code);
        OnError(text);
        // The controller is not yet filed under the attacker, so releasing it is enough. Its Reset
        // also returns the objects and slots made before the failure.
        ReleaseController(controller);
        return code;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Filed only after a successful start, so Fire and Update do not see half-prepared
    // controllers.
    m_attackers[command->owner].push_back(controller);
    return 0;
}

int ProjectileControllerManager::Fire(NetCommand* command) {
    if (!command) return 7;
    ProjectileController* controller = nullptr;
    {
        // The lock covers only the search and is given up before the controller fires.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const auto it = m_attackers.find(command->owner);
        if (it != m_attackers.end())
            for (ProjectileController* c : it->second)
                if (c->state == ProjectileController::kReady && c->command == command) {
                    controller = c;
                    break;
                }
    }
    // Commands are matched by address, so a copy with the same content is not found and gives code
    // 7.
    if (!controller) return 7;
    const int code = controller->Fire(command);
    if (code != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The entry is looked up again, because the lock was released in between and the earlier
        // iterator may no longer hold.
        auto it = m_attackers.find(command->owner);
        if (it != m_attackers.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), controller), list.end());
            if (list.empty()) m_attackers.erase(it);
        }
        ReleaseController(controller);
    }
    return code;
}

// Turns false once the command has fired, because the state changes and the controller then points
// at its own copy.
bool ProjectileControllerManager::HasReadyController(const NetCommand* command) {
    if (!command) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(command->owner);
    if (it == m_attackers.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const ProjectileController* c) {
        return c->state == ProjectileController::kReady && c->command == command;
    });
}

bool ProjectileControllerManager::IsAttackerReady(const EntityKey& attacker) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(attacker);
    if (it == m_attackers.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [](const ProjectileController* c) { return c->state == ProjectileController::kReady; });
}

// Affects only a controller still waiting for this command; one that has fired keeps flying.
void ProjectileControllerManager::RemoveController(const NetCommand* command) {
    if (!command) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(command->owner);
    if (it == m_attackers.end()) return;
    auto& list = it->second;
    for (auto c = list.begin(); c != list.end(); ++c) {
        if ((*c)->state != ProjectileController::kReady || (*c)->command != command) continue;
        // During the update pass the controller may be in the list being run, so returning it to
        // the pool now could hand it out while still in use.
        if (m_updating > 0) {
            (*c)->Abandon();
            return;
        }
        ProjectileController* controller = *c;
        list.erase(c);
        if (list.empty()) m_attackers.erase(it);
        ReleaseController(controller);
        return;
    }
}

// Drops the attacker's controllers in whatever state they are, including those with objects in
// flight.
void ProjectileControllerManager::RemoveAll(const EntityKey& attacker) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(attacker);
    if (it == m_attackers.end()) return;
    if (m_updating > 0) {
        // Inside the update pass the controllers end there and are collected at the next update.
        for (ProjectileController* c : it->second) c->Abandon();
        return;
    }
    std::vector<ProjectileController*> list;
    // The list is moved out and its entry erased before anything is released, so the map holds no
    // controller that is already back in the pool.
    list.swap(it->second);
    m_attackers.erase(it);
    for (ProjectileController* c : list) ReleaseController(c);
}

// First collects finished controllers, then runs the rest. One that finishes in the second part
// stays filed until the next call, so its slots can still be read until then.
void ProjectileControllerManager::Update() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_attackers.begin(); it != m_attackers.end();) {
        auto& list = it->second;
        for (auto c = list.begin(); c != list.end();) {
            if ((*c)->AllDone()) {
                ReleaseController(*c);
                c = list.erase(c);
            } else {
                ++c;
            }
        }
        it = list.empty() ? m_attackers.erase(it) : std::next(it);
    }
    // Hits reported from here may drop an entity's projectiles: those are only abandoned now.
    std::vector<ProjectileController*> running;
    // The pass runs over a copy of the pointers, since a hit may lead to Create and change the
    // lists while they are being walked.
    for (auto& [key, list] : m_attackers) running.insert(running.end(), list.begin(), list.end());
    // While this is above zero, the remove calls only abandon controllers. The recursive lock lets
    // them be called from a hit on the same thread.
    ++m_updating;
    for (ProjectileController* c : running) c->Update();
    --m_updating;
}

// Hands over the objects of unfinished slots on each call, whether their controller has been fired
// or is still ready.
void ProjectileControllerManager::Render() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& [key, list] : m_attackers)
        for (ProjectileController* c : list)
            for (ProjectileSlot* slot : c->slots)
                if (!slot->done && slot->object) EffectSynthesizer::AddArrow(slot->object);
}

// Searches only the given attacker's controllers and compares objects by address, so an object
// reported under another attacker's key is not found.
ProjectileController* ProjectileControllerManager::FindHolder(const EntityKey& attacker,
                                                               const TargetTraceFlyingObject* object) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(attacker);
    if (it == m_attackers.end()) return nullptr;
    for (ProjectileController* c : it->second)
        if (c->Holds(object)) return c;
    return nullptr;
}

// A report from an object that no controller holds is ignored, for instance after its controller
// has been collected.
void ProjectileControllerManager::ReportHit(const EntityKey& attacker, TargetTraceFlyingObject* object) {
    if (ProjectileController* holder = FindHolder(attacker, object)) holder->ReportObject(object);
}

// Without a holder the answer is false, the same as for an arrow with no targets left.
bool ProjectileControllerManager::DrillAdvance(const EntityKey& attacker, TargetTraceFlyingObject* object) {
    ProjectileController* holder = FindHolder(attacker, object);
    return holder && holder->DrillAdvance(object);
}

void ProjectileControllerManager::DrillFinish(const EntityKey& attacker, TargetTraceFlyingObject* object, int first) {
    if (ProjectileController* holder = FindHolder(attacker, object)) holder->DrillFinish(object, first);
}

// Counts ready, flying and finished controllers alike, as finished ones stay in the list until the
// next update collects them.
size_t ProjectileControllerManager::GetControllerCount(const EntityKey& attacker) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_attackers.find(attacker);
    return it == m_attackers.end() ? 0 : it->second.size();
}

// Returns the live list, not a copy. The pointer holds only until the attacker's entry is erased,
// which Update does once the list is empty.
const std::vector<ProjectileController*>* ProjectileControllerManager::FindControllers(const EntityKey& attacker) const {
    const auto it = m_attackers.find(attacker);
    return it == m_attackers.end() ? nullptr : &it->second;
}
