/*
 * Runs three coded effects step by step: Start lays out hit points or drops, and Update plays what
 * is due and answers false once nothing is left. The hits and drops are ordinary effect instances
 * placed in the local player's effect list, so without a player none of them starts. Both flags
 * must be set for an effect to advance, and the two timed effects clear them when they end.
 */
#include "effectengine/SpecialEffects.h"

#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Network/EntityStateMessages.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"

#include <cmath>

namespace {

constexpr float kSpecialPi = 3.14159265f;

CEntityEffectList* LocalPlayerEffects() { return g_pPlayerEntity ? g_pPlayerEntity->GetEffectList() : nullptr; }

GameEffectInfo NamedSpecialInfo(int id, const char* name) {
    GameEffectInfo info;
    info.id = id;
    info.SetName(name);
    info.checkRange = 0;
    info.extraRange = 0.0f;
    return info;
}

// True while the list still holds the instance (a list deletes instances that have ended).
bool SpecialListHolds(const CEntityEffectList* list, const CEffectInstance* instance) {
    // The instance may already be deleted, so its pointer is only compared, never dereferenced,
    // and the list must be live before its count is read.
    if (!list || !instance || !CEntityEffectList::IsLive(list)) return false;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetAt(i) == instance) return true;
    return false;
}

}  // namespace

float SpecialEffectGroundHeight(float x, float z) {
    float height = 0.0f;
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    if (!terrain || !terrain->GetHeight(x, z, height)) return 0.0f;
    return height;
}

// ---- sealing square ----

bool CSealingSquareEffect::Update() {
    if (!flag1 || !flag2) return false;
    plane.BuildMesh(::Vector3(centre.x, centre.y, centre.z), 32.0f, 32.0f, false);
    return true;
}

void CSealingSquareEffect::Render() {
    if (flag2) plane.Render(10);
}

// ---- straight effect ----

void CStraightEffect::Start(const gfx::Vector3& caster, const gfx::Vector3& target, float len, unsigned mode) {
    length = len;
    start = caster;
    hitCount = mode <= kPoints ? mode : kPoints;
    const float yaw = DirectionToYaw(target.x - caster.x, target.z - caster.z);
    // The yaw uses only x and z and turns about the y axis, so d stays level whatever the height
    // difference between caster and target.
    const gfx::Vector3 d =
        gfx::Quaternion::RotateVector(gfx::Quaternion::FromAngleAxis(yaw, gfx::Vector3(0, 1, 0)), gfx::Vector3(0, 0, 1))
            .Normalized();
    // With len 600 and mode 3 the step is 200, so the points lie 1, 201 and 401 along d before the
    // jitter. All ten points are filled, but only the first hitCount are hit.
    const float step = hitCount ? len / float(hitCount) : 0.0f;
    for (unsigned i = 0; i < kPoints; ++i) {
        const gfx::Vector3 jitter = d.RandomDeviant(kSpecialPi / 10.0f, gfx::Vector3()).Normalized();
        gfx::Vector3 p = caster + d * (float(i) * step + 1.0f) + jitter * 30.0f;
        p.y = SpecialEffectGroundHeight(p.x, p.z);
        points[i] = p;
    }
    // Whole seconds: 5 for one hit, 2 for two, 1 for three to five, 0 beyond.
    interval = hitCount ? double(5 / hitCount) : 0.0;
    lastHitTime = EffectTimeNow();
}

bool CStraightEffect::StartHit(const GameEffectInfo& info, CEntityEffectList* list) {
    if (hitsDone >= hitCount) return false;
    const gfx::Vector3& p = points[hitsDone];
    CreateEffectAtPosition(p.x, p.y, p.z, 3, info, list);
    ++hitsDone;
    lastHitTime = EffectTimeNow();
    return true;
}

bool CStraightEffect::Update() {
    // Start does not set skill, so it has to be set before the first Update or the effect ends
    // here.
    if (hitsDone >= hitCount || skill == 0) {
        flag1 = flag2 = 0;
        return false;
    }
    if (!flag1 || !flag2) return true;
    const double elapsed = EffectTimeNow() - lastHitTime;
    if (elapsed <= interval) return true;
    GameEffectInfo info;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    // Without a row the effect stays alive and lastHitTime is kept, so the hit is tried again on
    // the next update.
    if (!table || !table->GetSkillEffect(skill, 23, info) || info.id == -1) return true;
    CEntityEffectList* list = LocalPlayerEffects();
    if (!list) return true;
    // Catches up after a long gap: five hits have interval 1, so 3.4 elapsed seconds start three
    // hits at once. StartHit sets the clock to now, which drops the remaining 0.4. Interval 0
    // gives one hit per update.
    const double due = interval > 0.0 ? std::floor(elapsed / interval) : 1.0;
    if (due <= 1.0) {
        StartHit(info, list);
    } else {
        for (double k = 0; k < due && StartHit(info, list); k += 1.0) {
        }
    }
    return true;
}

// ---- meteo shower ----

void CMeteoEffect::Start(float x, float y, float z, int count) {
    target = gfx::Vector3(x, y, z);
    // Cleared before the list is tested, so a shower without a player stays empty and its first
    // Update ends it.
    drops.clear();
    CEntityEffectList* list = LocalPlayerEffects();
    if (!list) return;
    acceleration = -4.0f;
    for (int i = 0; i < count; ++i) {
        MeteoDrop drop;
        const int a = RandomIntSpan(-50, 50), b = RandomIntSpan(-50, 50), c = RandomIntSpan(-50, 50);
        drop.position = gfx::Vector3(x + 5.0f * float(a), y + 1200.0f + 9.0f * float(b), z + 5.0f * float(c));
        drop.speed = RandomFloatSpan(-100.0f, -70.0f);
        drop.instance = CreateEffectAtPositionChecked(drop.position.x, drop.position.y, drop.position.z, 3,
                                                      NamedSpecialInfo(5000 + i, "0201_MA_TypeA_Fire_Hit"), list);
        // A drop whose effect could not be made stays inactive and is removed by the next running
        // Update.
        if (drop.instance) {
            drop.instance->fixedPoint = drop.position;
            drop.active = 1;
        }
        drops.push_back(drop);
    }
    lastUpdate = EffectTimeNow();
}

bool CMeteoEffect::Update() {
    if (drops.empty()) {
        flag1 = flag2 = 0;
        return false;
    }
    const double now = EffectTimeNow();
    if (flag1 && flag2) {
        CEntityEffectList* list = LocalPlayerEffects();
        const float dt = float(now - lastUpdate);
        for (auto it = drops.begin(); it != drops.end();) {
            MeteoDrop& drop = *it;
            // A falling effect its list has already ended counts as lost.
            if (!drop.active || !SpecialListHolds(list, drop.instance)) {
                // The instance is not touched here, as its list may have deleted it. Erase already
                // yields the next drop, so the loop must not advance again.
                it = drops.erase(it);
                continue;
            }
            // Per update, not scaled by the frame time: the shower falls at the frame rate.
            drop.speed = drop.speed + acceleration + dt;
            drop.position.y = drop.position.y + drop.speed + dt;
            drop.instance->fixedPoint = drop.position;
            if (SpecialEffectGroundHeight(drop.position.x, drop.position.z) >= drop.position.y) {
                drop.instance->Finish();
                drop.landed = 1;
                drop.active = 0;
                CreateEffectAtPosition(drop.position.x, drop.position.y, drop.position.z, 3,
                                       NamedSpecialInfo(1, "0201_MA_TypeA_Fire_Hit_test"), list);
                it = drops.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Moved on even while the flags hold the shower still, so a pause does not count into the next
    // dt.
    lastUpdate = now;
    return true;
}
