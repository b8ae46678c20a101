/*
 * Places the engine camera on an orbit around the target entity once a frame. Update chooses the
 * free camera, the new camera or one of four modes. Modes 1 to 3 and the new camera update
 * followPoint, get the eye from ZoomEye, keep it off the ground, set the engine camera in
 * FinishFrame and then test for obstacles. That order matters, because the obstacle tests read the
 * position and direction back from the engine camera. Yaw, pitch, zoomLevel and followPoint carry
 * over between frames. Mode 4 and the free camera read keys and skip both shake and obstacle
 * tests.
 */
#include "Camera/HCamera.h"

#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/CollisionGeometry.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/NetGameFunction.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "platform/DirectInput.h"
#include "platform/Window.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cmath>

using V = gfx::Vector3;

const HCamera::ZoomConstants HCamera::kMode1{0.06f, 2.0f, 30.0f};
const HCamera::ZoomConstants HCamera::kMode2{0.08f, 2.0f, 30.0f};
const HCamera::ZoomConstants HCamera::kMode3{0.06f, 2.0f, 30.0f};
const HCamera::ZoomConstants HCamera::kNewCamera{0.06f, 2.0f, 30.0f};
const HCamera::ZoomConstants HCamera::kMode4{0.06f, 2.0f, 30.0f};
float HCamera::testSpeed = 5.0f;

namespace {

constexpr int kContentNewCamera = 145;
constexpr float kMaxDt = 0.3f;
constexpr int kKindModelObject = 6;
constexpr int kModelCollision = 2;
constexpr float kTileSize = 262144.0f;
// Character types whose camera may come closer.
constexpr int32_t kCloseZoomTypes[] = {0x171000, 0x171080};

bool Key(uint32_t vk) { return plat::AsyncKeyDown(vk); }

float Distance(const V& a, const V& b) { return (a - b).Length(); }

// Tile (5,1), for example, spans x from 1310720 up to 1572864 and z from 262144 up to 524288.
void Tile(const V& p, int& x, int& z) {
    x = int(p.x / kTileSize);
    z = int(p.z / kTileSize);
}

bool OnTile(const V& p, int tx, int tz) {
    int x = 0, z = 0;
    Tile(p, x, z);
    return x == tx && z == tz;
}

// StartShake and FinishFrame subtract two readings of this clock, so both have to take the time
// from here.
double Now() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    return clock ? clock->GetElapsedTime() : FrameClockNow();
}

PhysicsClass* Physics() { return PhysicsClass::GetInstance(); }

// The client world's special area: the local player stands on map tile (5,1).
bool InSpecialArea() { return g_pPlayerEntity && OnTile(ToGfx(g_pPlayerEntity->position), 5, 1); }

}  // namespace

HCamera::HCamera(const EntityKey& cameraKey, NuvorCamera* engineCamera) : m_engineCamera(engineCamera) {
    key = cameraKey;
    m_shakeTimer.Reset(30, 10);
    // Not just for the free camera: this also gives a new camera its zoom level of -6 and the
    // limits -14 and 3.
    ResetFreeCamera();
}

// Without a renderer the engine camera is null, which is why the methods test m_engineCamera
// before using it.
HCamera::HCamera() : HCamera(EntityKey(kTypeWord, 1), g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr) {}

HCamera::~HCamera() = default;

// ---- targets, zoom and turning ----

void HCamera::SetTarget(EntityObjectClass* entity) {
    // A null target is stored too; Update then returns at once until another one is set.
    m_target = entity;
    if (!entity) return;
    distance = 1500.0f;
    // Pitch is measured from straight up, so 1.49 is just above level: cos(1.49) * 1500 puts the
    // eye about 121 units over the look point.
    pitch = 1.49f;
    yaw = kHalfPi;
    lookHeight = 150.0f;
    V eye = ToGfx(entity->position) + GetOrbitDirection() * 1500.0f;
    eye.y += 150.0f;
    const EntityKey cameraKey = key;
    Init(&cameraKey, std::string(), std::string(), Vector3(eye.x, eye.y, eye.z), Vector3(0, 0, 0), Vector3(1, 1, 1),
         true, 0x60006);
    // Starts the follow point on the new target, so the view does not glide over from the old one.
    followPoint = ToGfx(entity->position);
    SetZoomLimits(entity);
}

// Without a script the limits stay as they were. At distance 1500 and a step of 0.06, level -14
// puts the eye 240 units from the look point and -16 puts it 60 units away. zoomLevel is not
// clamped here; the next ZoomByWheel does that.
void HCamera::SetZoomLimits(EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts && entity ? scripts->FindScript(entity->key.type) : nullptr;
    if (!script) {
        NuvorException(10, "", "no function info", "Camera/HCamera", 0);
        return;
    }
    minZoom = -14;
    if (auto* player = dynamic_cast<const CPlayerScript*>(script))
        for (int32_t type : kCloseZoomTypes)
            if (player->Race == uint32_t(type)) minZoom = -16;
    maxZoom = 3;
}

// Positive notches lower the level and bring the eye nearer.
void HCamera::ZoomByWheel(int16_t notches) {
    zoomLevel -= float(notches);
    if (zoomLevel < float(minZoom)) {
        zoomLevel = float(minZoom);
        return;
    }
    const bool tile65 = g_pPlayerEntity && CRegionMgr::IsOnTile65(g_pPlayerEntity->position.x,
                                                                   g_pPlayerEntity->position.z);
    // Level 15 lies above maxZoom but still takes effect, since ZoomEye builds zoomFactor from the
    // unclamped level. After leaving the tile, the level is cut back to maxZoom at the next wheel
    // step.
    const float top = tile65 ? 15.0f : float(maxZoom);
    if (zoomLevel > top) zoomLevel = top;
}

void HCamera::TurnBehind() {
    if (!g_pPlayerEntity) return;
    const float a = g_pPlayerEntity->GetFacing();
    // Yaw = facing + pi/2 gives the horizontal direction (-sin a, -cos a), the same one
    // GetAutoTurnDirection aims for. If the camera is already within 0.2 of it, the call swings it
    // half a turn to the other side instead.
    if (std::fabs(yaw - a - kHalfPi) < 0.2f)
        yaw += 3.1415925f;
    else
        yaw = a + kHalfPi;
}

void HCamera::StartShake() {
    shakeActive = true;
    shakeStartTime = float(Now());
}

// Unit vector from the look point to the eye, so the eye's distance is exactly the factor it is
// multiplied by. Pitch 0 points straight up, pi/2 is level, and beyond that the eye sinks below
// the look point.
V HCamera::GetOrbitDirection() const {
    return V(std::sin(pitch) * std::cos(yaw), std::cos(pitch), -std::sin(pitch) * std::sin(yaw));
}

float HCamera::GetLookHeight() {
    if (!m_target) return 150.0f;
    const uint32_t state = m_target->GetState();
    // These states hold the height last reached; states not named here get 150 and leave
    // lookHeight alone.
    if (state == 0xD0002 || state == 0xD0005 || state == 0xD0006) return lookHeight;
    if (state != 0xD0001 && state != 0xD0003) return 150.0f;
    // Sitting down lowers the look to the head as it sinks, standing up raises it as it rises; an
    // actor without an instance or head bone has nothing to follow.
    NuvorActorClass* actor = m_target->GetActor();
    NuvorActorInstance* instance = actor ? actor->GetActorInstance() : nullptr;
    gfx::Vector3 head;
    if (!instance || !instance->GetBonePosition("Bip01 Head", head)) return 150.0f;
    const float h = head.y - m_target->position.y;
    // The height moves one way in each state: in 0xD0001 a head at 90 lowers 150 to 90, and a
    // later 95 is ignored. A second call in the same frame therefore gives the same value, which
    // AvoidObstacles relies on after UpdateMode1.
    if (state == 0xD0001 ? h < lookHeight : h > lookHeight) lookHeight = h;
    lookHeight = std::clamp(lookHeight, 50.0f, 150.0f);
    return lookHeight;
}

// Without physics the point's own height comes back, so IsDetached then sees no gap.
float HCamera::GroundUnder(const V& point, int probe) const {
    Vector3 ground(point.x, point.y, point.z);
    Vector3 normal;
    if (PhysicsClass* physics = Physics()) physics->SnapToGround(key, ground, &normal, probe);
    return ground.y;
}

// True when the eye is more than k in height away from both the player and the ground found for
// it. A box from 0 to 180 gives k = 250: an eye 400 above the player and 300 above the ground is
// detached. The ground search runs only once the first test has passed.
bool HCamera::IsDetached() const {
    if (!m_engineCamera || !g_pPlayerEntity) return false;
    const V eye = m_engineCamera->GetPosition();
    float k = 70.0f;
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(g_pPlayerEntity->GetCollisionBase()))
        if (const OrientedBox* shape = box->GetBox()) k += std::fabs(shape->Min().y) + std::fabs(shape->Max().y);
    if (std::fabs(eye.y - g_pPlayerEntity->position.y) <= k) return false;
    return std::fabs(GroundUnder(eye, 1000) - eye.y) > k;
}

// ---- the per-frame step ----

void HCamera::Update(float dt) {
    if (!m_target || !g_pPlayerEntity) return;
    if (freeMode) {
        UpdateFreeCamera();
        return;
    }
    // Limits the blends after a long frame: at 0.3, mode 3 closes 57% of its gap and
    // InterpolateEye keeps 30% of the old place.
    dt = std::min(dt, kMaxDt);
    CContentsManager* contents = CContentsManager::GetInstance();
    // With the content switched off, newCamera has no effect and the numbered mode runs.
    if (newCamera && contents && contents->IsContentEnabled(kContentNewCamera)) {
        UpdateNewCamera(dt);
        return;
    }
    switch (mode) {
    case 1: UpdateMode1(dt); break;
    case 2: UpdateMode2(dt); break;
    case 3: UpdateMode3(dt); break;
    case 4: UpdateMode4(dt); break;
    default: break;
    }
}

// Moves followPoint towards p by state. In the moving states it stays put until the target is more
// than 210 away, then catches up until the gap is under 3, and after that waits for 210 again.
// Once those states end, a follow still under way closes faster and snaps at 5.
void HCamera::FollowMode1(const V& p, float dt) {
    const uint32_t state = m_target->GetState();
    const V d = p - followPoint;
    const float len = d.Length();
    if (state == 0x20001 || state == 0xA0001 || (state == 0x50003 && followActive)) {
        followActive = true;
        if (len > 210.0f) catchUp = true;
        if (!catchUp) return;
        if (len >= 10.0f) {
            // Closes a share of the gap: 300 units at dt 0.02 give a step of 29.4.
            followPoint += d * (dt * 4.9f);
        } else if (len >= 3.0f) {
            // The difference divided by its length is a step of one unit, whatever dt is.
            followPoint += d * (1.0f / len);
        } else {
            followPoint = p;
            followActive = catchUp = false;
        }
    } else if (state == 0x50003) {
        followPoint = p;
    } else if (followActive) {
        if (len < 5.0f) {
            followPoint = p;
            followActive = catchUp = false;
        } else {
            // The cap stops the point from passing the target: dt 0.2 would give 1.9 times the
            // gap.
            followPoint += d * std::min(dt * 9.5f, 1.0f);
        }
    } else {
        followPoint = p;
    }
}

// Sets the eye and returns m, the levels taken off for a pitch beyond pullInPitch; callers raise
// the look point by the same number of units. With a step of 0.06 and distance 1500, level -6
// gives factor 0.64 and an eye 960 units away.
float HCamera::ZoomEye(const ZoomConstants& c, const V& look, const V& direction, V& eye) {
    float m = 0.0f;
    if (pitch > c.pullInPitch) {
        m = (pitch - c.pullInPitch) * c.pullInFactor;
        // Cuts m so the level stops at minZoom: at level -13 with a limit of -14, an m of 3
        // becomes 1.
        if (zoomLevel - m < float(minZoom)) m = zoomLevel - float(minZoom);
    }
    const float z = zoomLevel - m;
    zoomFactor = z * c.step + 1.0f;
    // Clamped for readers of effectiveZoom; the eye itself uses the unclamped z.
    effectiveZoom = std::clamp(z, float(minZoom), float(maxZoom));
    eye = look + direction * (distance * zoomFactor);
    return m;
}

// Blends from the last reached direction to the one behind the player, keeping the given y. The
// blend is full once the dt values add up to 0.4. The goal is taken anew on each call, so a player
// turning meanwhile bends the blend. After it is full it stays at 1 until a call finds no change,
// so continued turning is followed directly.
V HCamera::GetAutoTurnDirection(float dt, float y) {
    if (m_turnDone) m_turnPrevious = m_turnGoal;
    const float a = g_pPlayerEntity ? g_pPlayerEntity->GetFacing() : 0.0f;
    m_turnGoal = V(-std::sin(a), y, -std::cos(a));
    const V delta = m_turnGoal - m_turnPrevious;
    if (delta.Length() > 0.001f) {
        m_turnDone = false;
        m_turnBlend += dt * 2.5f;
        if (m_turnBlend > 1.0f) {
            m_turnBlend = 1.0f;
            m_turnDone = true;
        }
        return m_turnPrevious + delta * m_turnBlend;
    }
    m_turnBlend = 0.0f;
    return m_turnGoal;
}

void HCamera::GroundMode1(V& eye) {
    PhysicsClass* physics = Physics();
    if (!physics) return;
    const bool above = physics->RayCastStatic(key, eye + V(0, 10000, 0), eye, nullptr, nullptr, nullptr);
    // With something static overhead and the eye no lower than followPoint, the eye keeps its
    // height, as it would under a roof.
    if (above && eye.y >= followPoint.y) return;
    Vector3 ground(eye.x, eye.y, eye.z);
    Vector3 normal(0, 1, 0);
    if (physics->SnapToGroundTerrainTest(key, ground, &normal, 1000.0f)) {
        const V up = ToGfx(normal);
        // Measuring along the normal keeps the clearance on slopes as well. On level ground at 100
        // the plane lies at 160: an eye at 130 moves to the lifted point, one at 170 stays.
        const V lifted = ToGfx(ground) + up * 60.0f;
        // Below the plane through the lifted ground point: onto that point.
        if (gfx::Dot(eye - lifted, up) < 0.0f) eye = lifted;
    } else {
        eye.y = std::max(eye.y, ground.y + 60.0f);
    }
}

void HCamera::GroundMode23(V& eye) {
    PhysicsClass* physics = Physics();
    if (!physics) return;
    const bool above = physics->RayCastStatic(key, eye + V(0, 10000, 0), eye, nullptr, nullptr, nullptr);
    if (above && eye.y >= followPoint.y) return;
    // Unlike GroundMode1, this changes the height alone: over ground at 100, an eye at 120 rises
    // to 140.
    eye.y = std::max(eye.y, GroundUnder(eye, 1000) + 40.0f);
}

// Pulls the wanted eye back towards the camera's present place. Once the two are less than 2 units
// apart, the camera stays where it is and both flags go off, which ends the smoothing.
void HCamera::InterpolateEye(V& eye, float dt, bool drawText) {
    if (!m_engineCamera) return;
    const V current = m_engineCamera->GetPosition();
    const float r = Distance(current, eye);
    FontClass* font = drawText ? FontClass::GetInstance() : nullptr;
    if (font) font->PutString(2, 200, 350, 2, "No camera interpolate %f", r);
    if (r < 2.0f) {
        eye = current;
        interpolate = false;
        interpolateEye = false;
        if (font) font->PutString(2, 200, 350, 2, "No camera interpolate");
    } else {
        // dt is the share of the old place that is kept: at 0.02 the eye covers 98% of the way in
        // this frame.
        eye += (current - eye) * dt;
    }
}

void HCamera::Apply(const V& eye, const V& lookAt) {
    if (m_engineCamera) m_engineCamera->SetLookAt(eye.x, eye.y, eye.z, lookAt.x, lookAt.y, lookAt.z);
    // Goes through the scene graph when there is one, and writes position directly otherwise.
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, eye.x, eye.y, eye.z);
    else position = Vector3(eye.x, eye.y, eye.z);
}

void HCamera::FinishFrame(const V& eye, const V& look, float m) {
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, eye.x, eye.y, eye.z);
    else position = Vector3(eye.x, eye.y, eye.z);
    m_shakeTimer.Step();
    // Cleared on each call, so no lift is left over once a shake ends; UpdateNewCamera reads it
    // after this call.
    m_shakeLift = 0.0f;
    if (shakeActive) {
        const float s = float(Now()) - shakeStartTime;
        if (s < 0.5f) {
            m_shakeLift = shakeOffset;
            // Flips between 4 and -4 on the timer's ticks, not on each frame.
            if (m_shakeTimer.IsTicked()) shakeOffset = shakeOffset == 4.0f ? -4.0f : 4.0f;
        } else {
            shakeStartTime = 0.0f;
            shakeActive = false;
        }
    }
    // The shake lifts the look point and not the eye, so the view tilts while the camera stays in
    // place.
    const V at = look + V(0, m + m_shakeLift, 0);
    if (m_engineCamera) m_engineCamera->SetLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z);
}

void HCamera::UpdateMode1(float dt) {
    FollowMode1(ToGfx(m_target->position), dt);
    const V look = followPoint + V(0, GetLookHeight(), 0);
    V direction = GetOrbitDirection();
    // Yaw is not changed here, so the orbit goes back to it when pathMove ends or mouseLook
    // begins.
    if (pathMove && !mouseLook) direction = GetAutoTurnDirection(dt, direction.y);
    V eye;
    const float m = ZoomEye(kMode1, look, direction, eye);
    GroundMode1(eye);
    if (interpolate) InterpolateEye(eye, dt, true);
    FinishFrame(eye, look, m);
    AvoidObstacles(m);
}

void HCamera::UpdateMode2(float dt) {
    const V p = ToGfx(m_target->position);
    const uint32_t state = m_target->GetState();
    // In the moving states followPoint stays where it is, so the camera stands still while the
    // target walks. Afterwards it closes dt * 1.5 of the gap per frame, 3% at dt 0.02.
    if (state == 0x20001 || state == 0x50003 || state == 0xA0001) {
        followActive = true;
        interpolate = true;
    } else {
        // Smoothing of the eye begins only after the movement has ended, and lasts until
        // InterpolateEye clears both flags.
        if (interpolate) interpolateEye = true;
        const V d = p - followPoint;
        if (!followActive) {
            followPoint = p;
        } else if (d.Length() < 2.0f) {
            followPoint = p;
            followActive = catchUp = false;
        } else {
            followPoint += d * (dt * 1.5f);
        }
    }
    const V look = followPoint + V(0, lookHeight, 0);
    V eye;
    const float m = ZoomEye(kMode2, look, GetOrbitDirection(), eye);
    GroundMode23(eye);
    if (interpolateEye) InterpolateEye(eye, dt, false);
    FinishFrame(eye, look, m);
    AvoidObstacles(m);
}

void HCamera::UpdateMode3(float dt) {
    const V p = ToGfx(m_target->position);
    const uint32_t state = m_target->GetState();
    // Here the point follows during the movement itself: a gap of 100 at dt 0.02 closes by 3.8
    // units. As soon as the state ends it snaps to the target.
    if (state == 0x20001 || state == 0x50003 || state == 0xA0001) {
        followActive = true;
        interpolate = true;
        const V d = p - followPoint;
        const float len = d.Length();
        if (len >= 10.0f) {
            followPoint += d * (dt * 1.9f);
        } else if (len >= 3.0f) {
            followPoint += d * (1.0f / len);
        } else {
            followPoint = p;
            followActive = catchUp = false;
        }
    } else {
        followPoint = p;
    }
    const V look = followPoint + V(0, lookHeight, 0);
    V eye;
    const float m = ZoomEye(kMode3, look, GetOrbitDirection(), eye);
    GroundMode23(eye);
    if (interpolate) InterpolateEye(eye, dt, true);
    FinishFrame(eye, look, m);
    AvoidObstacles(m);
}

// Only model objects with model collision block the camera; hits on other kinds or shapes, and no
// hit at all, do not count.
bool HCamera::IsBlockingHit(EntityObjectClass* hit) const {
    return hit && hit->GetKind() == kKindModelObject && hit->GetCollisionBase() &&
           hit->GetCollisionBase()->GetShape() == kModelCollision;
}

void HCamera::AvoidObstacles(float m) {
    PhysicsClass* physics = Physics();
    if (!physics || !m_engineCamera || !g_pPlayerEntity) return;
    // A detached eye is left alone, except on tile (7,0) and in the special area.
    if (!OnTile(ToGfx(g_pPlayerEntity->position), 7, 0) && IsDetached() && !InSpecialArea()) return;
    const V look = followPoint + V(0, GetLookHeight(), 0);
    const V lookAt = look + V(0, m, 0);
    V c = m_engineCamera->GetPosition();
    V v = m_engineCamera->GetDirection().Normalized();
    V hit;
    if (IsBlockingHit(physics->RayCastStatic(key, look, c, &hit, nullptr, nullptr))) {
        // The view direction points from the eye to the look point, so this lands 10 units in
        // front of the obstacle.
        V moved = hit + v * 10.0f;
        const float ground = GroundUnder(moved, 1000);
        if (ground > moved.y) moved.y = ground + 30.0f;
        // Applied only if it brings the eye nearer, since the lift above the ground may have moved
        // it farther out.
        if (Distance(c, look) > Distance(moved, look)) Apply(moved, lookAt);
    }
    V lastEye = m_engineCamera->GetPosition();
    for (int probe = 0; probe < 4; ++probe) {
        // Read again for each probe, because the Apply of an earlier one may have moved the
        // camera.
        c = m_engineCamera->GetPosition();
        v = m_engineCamera->GetDirection().Normalized();
        lastEye = c;
        const V w(v.z, 0.0f, -v.x);
        const V ends[4] = {c + v * 30.0f, c - v * 30.0f, c + w * 30.0f, c - w * 30.0f};
        if (!IsBlockingHit(physics->RayCastStatic(key, c, ends[probe], nullptr, nullptr, nullptr))) continue;
        const float ground = GroundUnder(c, 1000);
        // A blocked probe does not push the camera sideways; it just lifts an eye that is under
        // the ground.
        if (ground > c.y) c.y = ground + 30.0f;
        Apply(c, lookAt);
    }
    const float ground = GroundUnder(lastEye, 1000);
    // Runs whether or not a probe hit, and keeps the eye at least 40 above the ground.
    if (lastEye.y < ground + 40.0f) {
        lastEye.y = ground + 40.0f;
        Apply(lastEye, lookAt);
    }
}

void HCamera::UpdateNewCamera(float dt) {
    FollowMode1(ToGfx(m_target->position), dt);
    const V look = followPoint + V(0, GetLookHeight(), 0);
    V eye;
    const float m = ZoomEye(kNewCamera, look, GetOrbitDirection(), eye);
    PhysicsClass* physics = Physics();
    if (physics && m_engineCamera) {
        V hit;
        // The engine camera has not been set for this frame yet, so this is the direction of the
        // previous one.
        const V v = m_engineCamera->GetDirection().Normalized();
        if (IsBlockingHit(physics->RayCastStatic(key, look, eye, &hit, nullptr, nullptr)) &&
            Distance(hit, look) <= Distance(eye, look))
            eye = hit + v * 10.0f;
    }
    float t = 0.0f;
    if (physics && physics->GetTerrain() && physics->GetTerrain()->GetHeight(eye.x, eye.z, &t) && t + 40.0f >= eye.y)
        eye.y = t + 40.0f;
    FinishFrame(eye, look, m);
    // Has to follow FinishFrame, which sets both the camera that the probes read and the shake
    // lift used here.
    NewCameraProbes(look + V(0, m + m_shakeLift, 0));
}

// Tests 30 units ahead, behind, to both sides, up and down, and here a hit on any static object
// counts. The first four push the camera 30 units away from the hit; up and down move it back
// along the view.
void HCamera::NewCameraProbes(const V& lookAt) {
    PhysicsClass* physics = Physics();
    if (!physics || !m_engineCamera) return;
    if (IsDetached() && !InSpecialArea()) return;
    for (int probe = 0; probe < 6; ++probe) {
        V c = m_engineCamera->GetPosition();
        const V v = m_engineCamera->GetDirection().Normalized();
        const V w(v.z, 0.0f, -v.x);
        const V offsets[6] = {v * 30.0f, -v * 30.0f, w * 30.0f, -w * 30.0f, V(0, 30, 0),
                                    V(0, -30, 0)};
        const V pushes[6] = {v, -v, w, -w, v, v};
        V hit;
        if (!physics->RayCastStatic(key, c, c + offsets[probe], &hit, nullptr, nullptr)) continue;
        // The probe downwards first raises the eye: with a hit at 100, a height of 120 becomes
        // 140.
        if (probe == 5) c.y = std::max(c.y, hit.y + 40.0f);
        c = c - pushes[probe] * 30.0f;
        Apply(c, lookAt);
    }
}

// ---- developer cameras ----

void HCamera::ResetFreeCamera() {
    freeSpeed = 5.0f;
    freeSpeedStep = 0.1f;
    freeLookHeight = 150.0f;
    freeEyeHeight = 0.0f;
    freeZoom = 0.0f;
    testForward = testStrafe = 0.0f;
    zoomFactor = 1.0f;
    zoomLevel = -6.0f;
    effectiveZoom = -10.0f;
    minZoom = -14;
    maxZoom = 3;
}

void HCamera::SetFreeMode(bool on) {
    if (on) {
        // Stored only when the mode is switched on, so a repeated call does not restart the
        // distance to the next report.
        if (!freeMode && m_target) m_reportedPosition = ToGfx(m_target->position);
        freeMode = true;
        maxZoom = 200;
        zoomLevel = 90.0f;
        return;
    }
    freeMode = false;
    // Also brings zoomLevel back from 90 and maxZoom from 200.
    ResetFreeCamera();
}

void HCamera::UpdateFreeCamera() {
    if (!m_target) return;
    if (Key(plat::VK_TAB))
        screens::ToggleInterfaceShown();
    if (Key(plat::VK_DELETE)) ResetFreeCamera();
    if (Key(plat::VK_SPACE)) DrawDebugInfo();
    // Works per frame while the key is held: from 5, one frame gives 5.5 up or 4.5 down.
    if (Key(plat::VK_ADD)) freeSpeed = std::min(freeSpeed * (1.0f + freeSpeedStep), 1000.0f);
    if (Key(plat::VK_SUBTRACT)) freeSpeed = std::max(freeSpeed - freeSpeed * freeSpeedStep, freeSpeedStep);
    const float zoomBefore = freeZoom;
    float forward = 0.0f, side = 0.0f;
    // Forward is subtracted along the view below, so the negative value moves ahead: at speed 5,
    // 100 units a frame. W and S together cancel out.
    if (Key('W')) forward = -20.0f * freeSpeed;
    if (Key('S')) forward += 20.0f * freeSpeed;
    if (Key('D')) side = 20.0f * freeSpeed;
    if (Key('A')) side -= 20.0f * freeSpeed;
    if (Key(plat::VK_HOME)) freeZoom = std::min(freeZoom + 10.0f * freeSpeed, 1000.0f);
    if (Key(plat::VK_END)) freeZoom -= 10.0f * freeSpeed;
    if (Key(plat::VK_PRIOR)) freeLookHeight = std::min(freeLookHeight + 4.0f * freeSpeed, 10000.0f);
    if (Key(plat::VK_NEXT)) freeLookHeight = std::max(freeLookHeight - 4.0f * freeSpeed, 0.0f);
    if (Key(plat::VK_UP)) freeEyeHeight = std::min(freeEyeHeight + 4.0f * freeSpeed, 10000.0f);
    if (Key(plat::VK_DOWN)) freeEyeHeight = std::max(freeEyeHeight - 4.0f * freeSpeed, 0.0f);

    const V view = m_engineCamera ? m_engineCamera->GetDirection().Normalized() : V(0, 0, 1);
    const V right = V(view.z, 0.0f, -view.x).Normalized();
    const V p = ToGfx(m_target->position);
    V n(p.x + right.x * side - view.x * forward, p.y, p.z + right.z * side - view.z * forward);
    if (PhysicsClass* physics = Physics()) {
        Vector3 normal, grounded(n.x, n.y, n.z);
        const EntityKey own = g_pPlayerEntity ? g_pPlayerEntity->key : key;
        physics->SnapToGround(own, grounded, &normal, 100);
        n = ToGfx(grounded);
    }
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(m_target, n.x, n.y, n.z);
    else m_target->position = Vector3(n.x, n.y, n.z);
    auto* mover = dynamic_cast<NetEntityClass2*>(m_target);
    if (mover) mover->SetMoveTarget(n.x, n.y, n.z, 0, 1);
    // The server hears of the flight only when it has gone far from what it knows.
    CDisposer* core = CDisposer::GetInstance();
    // At 100 units a frame in a straight line, the first report goes out on the eleventh frame, as
    // exactly 1000 is not enough.
    if (core && mover && m_target == g_pPlayerEntity && Distance(n, m_reportedPosition) > 1000.0f) {
        core->SendProtocol(kMoveReportOpcode, g_pPlayerEntity, NuvorID2());
        m_reportedPosition = n;
    }

    const V base = n + GetOrbitDirection().Normalized() * distance;
    V offset = view * freeZoom;
    const V current = m_engineCamera ? m_engineCamera->GetPosition() : base;
    // A zoom offset that reaches as far as the camera's present distance from base is refused, and
    // this frame's zoom keys are undone.
    if (Distance(current, base) <= offset.Length()) {
        freeZoom = zoomBefore;
        offset = view * freeZoom;
    }
    const V eye(base.x + offset.x, 0.0f, base.z + offset.z);
    float h = base.y + offset.y;
    const float ground = GroundUnder(V(eye.x, h, eye.z), 100);
    // Tests the height with freeEyeHeight included but stores the bare ground height, because
    // freeEyeHeight is added again below.
    if (h + freeEyeHeight < ground) h = ground;
    if (m_engineCamera)
        m_engineCamera->SetLookAt(eye.x, h + freeEyeHeight, eye.z, n.x, n.y + freeLookHeight, n.z);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, eye.x, h, eye.z);
    else position = Vector3(eye.x, h, eye.z);
}

void HCamera::UpdateMode4(float dt) {
    (void)dt;
    followPoint = ToGfx(m_target->position);
    const V look = followPoint + V(0, lookHeight, 0);
    V eye;
    const float m = ZoomEye(kMode4, look, GetOrbitDirection(), eye);
    GroundMode23(eye);
    const V lookAt = look + V(0, m, 0);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(this, eye.x, eye.y, eye.z);
    else position = Vector3(eye.x, eye.y, eye.z);
    if (!m_engineCamera) return;
    // Set once without the test offsets, so that GetDirection below describes this frame's view;
    // the shifted camera is set after the keys.
    m_engineCamera->SetLookAt(eye.x, eye.y, eye.z, lookAt.x, lookAt.y, lookAt.z);
    if (Key(plat::VK_ADD)) testSpeed += 1.0f;
    if (Key(plat::VK_SUBTRACT)) testSpeed -= 1.0f;
    const V v = m_engineCamera->GetDirection();
    const V s = V(v.z, 0.0f, -v.x).Normalized();
    const V u = gfx::Cross(v, s).Normalized();
    if (Key('W')) testForward -= 30.0f * testSpeed;
    if (Key('S')) testForward += 30.0f * testSpeed;
    if (Key('D')) testStrafe += testSpeed;
    if (Key('A')) testStrafe -= testSpeed;
    if (Key(plat::VK_DELETE)) {
        testForward = testStrafe = 0.0f;
        testSpeed = 5.0f;
    }
    V d = s * testStrafe - u * testForward;
    // With the height removed, only the horizontal part of u counts, so W and S shift farther the
    // more steeply the view looks down. Eye and look point move by the same d, which keeps the
    // direction.
    d.y = 0.0f;
    const V e = eye + d, at = lookAt + d;
    m_engineCamera->SetLookAt(e.x, e.y, e.z, at.x, at.y, at.z);
    float far = m_engineCamera->GetFar();
    if (Key('1')) far += 100.0f;
    if (Key('2')) far -= 100.0f;
    // Passes the other projection values through as read; only the far distance changes, by 100
    // for each frame a key is held.
    m_engineCamera->SetProjection(m_engineCamera->GetFieldOfView(), m_engineCamera->GetViewportWidth(),
                                  m_engineCamera->GetViewportHeight(), m_engineCamera->GetNear(), far);
}

void HCamera::DrawDebugInfo() {
    FontClass* font = FontClass::GetInstance();
    if (!font) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const std::string label = texts ? texts->GetText(1905298) : std::string();
    font->PutString(2, 200, 200, 2, "(%s) : (%f, %f)", label.c_str(), freeSpeed, freeSpeedStep);
    font->PutString(2, 200, 220, 2, "(ZoomFactor) : (%f)", freeZoom);
    font->PutString(2, 200, 240, 2, "(CamHeight) : (%f)", freeEyeHeight);
    // Without a target, the camera's line takes this row instead of the one below.
    int y = 260;
    if (m_target) {
        const Vector3& t = m_target->position;
        font->PutString(2, 200, y, 2, "TargetPos : (%f, %f, %f)", t.x, t.y, t.z);
        y += 20;
    }
    if (m_engineCamera) {
        const V& e = m_engineCamera->GetPosition();
        font->PutString(2, 200, y, 2, "TargetPos : (%f, %f, %f)", e.x, e.y, e.z);
    }
}
