#include "Interface3/MainInterface/PlayerDisplay.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityObject.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/CharacterInfo.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GateDocFrame.h"
#include "Text/FontClass.h"
#include "app/base/BugReport.h"
#include "item/NuvorItemManager.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "tables/TextMgr.h"
#include "tables/TextIds.h"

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

bool PlayerDisplayClass::WaitForModel() {
    NuvorActorClass* model = actor ? actor->GetActor() : nullptr;
    if (!model) return false;
    for (int poll = 0; poll < kLoadPolls; ++poll) {
        if (model->IsLoaded()) return true;
        // Every part came and one has no model, or there is nothing to wait for: no poll helps.
        if (model->GetParts().empty() || model->AllPartsArrived()) return false;
        plat::SleepMs(kLoadPollMs);
    }
    return model->IsLoaded();
}

void PlayerDisplayClass::UpdatePlayer(uint32_t typeWord, int32_t id, const Equipment* equipment) {
    ReleaseActor();
    shieldItem = weaponItem = nullptr;
    CharacterInfo record;
    record.typeWord = typeWord;
    record.characterId = id;
    record.z = 200.0f;
    record.angleY = 3.14159265f;
    CEntityFactory* factory = CEntityFactory::GetInstance();
    // Without the entity services (no world yet) there is nothing to build.
    if (!factory) return;
    actor = factory->CreateClientObject(record);
    if (!actor || !actor->GetActor()) {
        SendBugReport(123, "actor null", "PlayerDisplayClass::UpdatePlayer");
        plat::SleepMs(10);
    } else if (!WaitForModel()) {
        NuvorException failed(10, "actor loading failed!", "no function info", "PlayerDisplay.cpp", 542);
    }
    if (actor && equipment)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            for (int slot = 0; slot < kEquipmentSlots; ++slot) {
                if (equipment[slot].itemType == 0) continue;
                QR_NewEntityItem record;
                record.type = equipment[slot].itemType;
                record.id = equipment[slot].serial;
                record.inventory = 0;
                record.slot = uint8_t(slot);
                NuvorItem* item = items->CreateAndAddItem(record, actor, true);
                if (slot == kWeaponSlot) weaponItem = item;
                if (slot == kShieldSlot) shieldItem = item;
            }
    resetWord = 0;
}

bool PlayerDisplayClass::Draw(const gfx::Vector3& angles) {
    if (!actor) return false;
    NuvorActorClass* model = actor->GetActor();
    if (!model) {
        SendBugReport(123, "actor null", "PlayerDisplayClass::Show");
        return false;
    }
    if (!model->IsLoaded()) return false;
    actor->position = Vector3(shownPos.x, shownPos.y, shownPos.z);
    actor->angles = Vector3(angles.x, angles.y, angles.z);
    return model->Render(actor->position, actor->angles, 1.0f, 255);
}

bool PlayerDisplayClass::Show() { return Draw(gfx::Vector3(0.0f, FacingYaw(facing), 0.0f)); }

bool PlayerDisplayClass::ShowMoved(float dx, float dy, float dz, float pitch, float yawDelta, float roll) {
    shownPos = gfx::Vector3(shownPos.x + dx, shownPos.y + dy, shownPos.z + dz);
    return Draw(gfx::Vector3(pitch, FacingYaw(facing) + yawDelta, roll));
}

gfx::Rect PlayerDisplayClass::CountdownRect(int sx, int sy) {
    const float x = float(sx), y = float(sy);
    return gfx::Rect{int32_t(x - 77.5f), int32_t(y - 44.0f), int32_t(x + 77.5f), int32_t(y - 22.0f)};
}

gfx::Rect PlayerDisplayClass::NameRect(int sx, int sy) {
    const float x = float(sx), y = float(sy);
    return gfx::Rect{int32_t(x - 77.5f), int32_t(y - 22.0f), int32_t(x + 77.5f), int32_t(y)};
}

void PlayerDisplayClass::DrawNameTag(const std::string& name, int, bool showTimer, int32_t seconds) {
    NuvorActorClass* model = actor ? actor->GetActor() : nullptr;
    if (!model || !model->IsLoaded()) return;
    NuvorActorInstance* instance = model->GetActorInstance();
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    FontClass* fonts = FontClass::GetInstance();
    gfx::Vector3 head;
    if (!instance || !camera || !fonts || !instance->GetBonePosition("Bip01 Head", head)) return;
    head.y += 50.0f;
    // The head is a world point: the projection must not take the last drawn model's placement.
    if (NuvorDevice* device = g_pNuvor3D->GetDevice())
        if (gfx::RenderDevice* d3d = device->GetD3DDevice()) d3d->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
    int sx = 0, sy = 0;
    if (!camera->ProjectToScreen(head, sx, sy)) return;
    // The first text layer: over the scene, under the windows' texts. (Layer 0 is never drawn.)
    constexpr int kLayer = 1;
    if (showTimer)
        fonts->PutStringToRect(2, CountdownRect(sx, sy), 3, 0xFFFFFFFF, kLayer, "%s", CountdownText(seconds).c_str());
    fonts->PutStringToRect(7, NameRect(sx, sy), 3, 0xFFFFFFFF, kLayer, "%s", name.c_str());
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
    // The model's animation step, in every state: it also poses the skeleton the name tag reads.
    const bool animationEnded = actor && actor->GetActor() && actor->GetActor()->Advance(float(stepSeconds), 1.0f) == 1;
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
            if (animationEnded) animationProgress = 1.0f;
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
        std::snprintf(text, sizeof text, "%d %s", seconds / 86400, texts ? texts->GetText(texts::kDays) : "");
    }
    return text;
}
