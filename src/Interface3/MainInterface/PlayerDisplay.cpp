#include "Interface3/MainInterface/PlayerDisplay.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityObject.h"
#include "Frame/GateDocFrame.h"
#include "platform/Random.h"
#include "tables/TextMgr.h"

#include <cmath>
#include <cstdio>

PlayerDisplayClass::PlayerDisplayClass(float x, float y, float z, GateDocFrameClass2* owner)
    : homePos(x, y, z), shownPos(x, y, z), facing(0, 0, 0), frame(owner) {}

PlayerDisplayClass::~PlayerDisplayClass() { ReleaseActor(); }

void PlayerDisplayClass::ReleaseActor() {
    if (!actor) return;
    if (CEntityFactory* factory = CEntityFactory::GetInstance()) factory->ReleaseEntity(actor);
    actor = nullptr;
}

gfx::Vector3 PlayerDisplayClass::Ground(const gfx::Vector3& point) const {
    return frame ? frame->DropToGround(point) : point;
}

gfx::Vector3 PlayerDisplayClass::FrontSpot() const {
    return frame ? Ground(frame->GetPlacement(GateDocFrameClass2::kFrontSpot)) : homePos;
}

gfx::Vector3 PlayerDisplayClass::AwayFromView() const {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!camera) return facing;
    const gfx::Vector3& d = camera->GetDirection();
    return gfx::Vector3(-d.x, -d.y, -d.z);
}

void PlayerDisplayClass::StartAnimation(int id, bool loop) {
    animId = id;
    animationProgress = 0.0f;
    if (NuvorActorClass* model = actor ? actor->GetActor() : nullptr) model->SetAnimation(id, loop, 1);
}

void PlayerDisplayClass::SetAnimState(int state) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    switch (state) {
        case kFacingCamera:
            shownPos = Ground(homePos);
            if (camera) facing = (camera->GetPosition() - shownPos).Normalized();
            StartAnimation(kAnimStand, true);
            break;
        case kAtFront:
            shownPos = FrontSpot();
            facing = AwayFromView();
            StartAnimation(kAnimStand, true);
            break;
        case kWalkingOut:
        case kWalkingBack:
            StartAnimation(kAnimSelected, true);
            break;
        case kIdleAtHome:
        case kIdleAtFront:
            StartAnimation(kAnimIdle, false);
            break;
        case kArriving:
            shownPos = FrontSpot();
            facing = AwayFromView();
            StartAnimation(kAnimArrive, false);
            break;
        case kStandingFront:
            shownPos = FrontSpot();
            facing = AwayFromView();
            StartAnimation(kAnimFront, true);
            break;
        default:
            animId = state;
            break;
    }
    animState = state;
    if (state == kFacingCamera || state == kAtFront || state == kIdleAtHome || state == kIdleAtFront) idleTime = 0.0f;
}

bool PlayerDisplayClass::WalkTowards(const gfx::Vector3& target, double stepSeconds) {
    gfx::Vector3 direction = target - shownPos;
    direction.Normalize();
    const gfx::Vector3 old = shownPos;
    const float step = float(stepSeconds) * kWalkSpeed;
    gfx::Vector3 next = Ground(gfx::Vector3(old.x + direction.x * step, old.y + direction.y * step,
                                            old.z + direction.z * step));
    facing = direction;
    if (gfx::Dot(next - old, next - target) >= 0.0f) {
        shownPos = target;
        return true;
    }
    shownPos = next;
    return false;
}

void PlayerDisplayClass::UpdateState(double stepSeconds) {
    switch (animState) {
        case kFacingCamera:
        case kAtFront:
            idleTime += float(stepSeconds);
            if (idleTime > kIdleSeconds) {
                idleTime = 0.0f;
                if (plat::Rand() % 6 < 2) {
                    StartAnimation(kAnimIdle, false);
                    animState = animState == kFacingCamera ? kIdleAtHome : kIdleAtFront;
                }
            }
            break;
        case kWalkingOut:
            if (WalkTowards(FrontSpot(), stepSeconds)) {
                facing = AwayFromView();
                StartAnimation(kAnimArrive, false);
                animState = kArriving;
            }
            break;
        case kWalkingBack:
            if (WalkTowards(Ground(homePos), stepSeconds)) SetAnimState(kFacingCamera);
            break;
        case kIdleAtHome:
        case kIdleAtFront:
        case kArriving:
            if (actor && actor->GetActor() && actor->GetActor()->Advance(float(stepSeconds), 1.0f) == 1)
                animationProgress = 1.0f;
            if (animationProgress < kAnimationDone) break;
            if (animState == kIdleAtHome) SetAnimState(kFacingCamera);
            else if (animState == kIdleAtFront) SetAnimState(kAtFront);
            else SetAnimState(kStandingFront);
            break;
        default:
            break;
    }
}

float PlayerDisplayClass::FacingYaw(gfx::Vector3 direction) {
    direction.y = 0.0f;
    direction.Normalize();
    float z = direction.z;
    if (z > 1.0f) z = 1.0f;
    if (z < -1.0f) z = -1.0f;
    float yaw = std::acos(z);
    if (direction.x < 0.0f && direction.z > 0.0f) yaw = -yaw;
    else if (direction.x * direction.z >= 0.0f && direction.z <= 0.0f) yaw = -yaw;
    return yaw;
}

std::string PlayerDisplayClass::CountdownText(int32_t seconds) {
    char text[128];
    if (seconds <= kCountdownDayLimit) {
        std::snprintf(text, sizeof text, "[%d : %d : %d]", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        CTextMgr* texts = CTextMgr::GetInstance();
        std::snprintf(text, sizeof text, "%d %s", seconds / 86400, texts ? texts->GetText(517) : "");
    }
    return text;
}
