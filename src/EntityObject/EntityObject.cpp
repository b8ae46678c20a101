/*
 * Carries an entity through its life: Init stores identity and placement, obtains the collision
 * base and actor, and starts the state machine, while effects, sounds, portals and triggers stop
 * short of an actor. Update sorts entities by kind and sends animated ones with a loaded actor
 * through AdvanceActor, which settles shake, scale and ground tilt before it moves the animation
 * on. Render draws the actor and, in the main pass, uses the drawn mark it has just set to decide
 * whether effects are queued. The effect list is owned here but also registered for drawing, so it
 * has to leave through DropEffectList. ResetForReuse prepares the object for another Init.
 */
#include "EntityObject/EntityObject.h"

#include "effectengine/EffectSynthesizer.h"

#include "Actor/CollisionBase.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneServices.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "app/state/ContentsManager.h"

#include <cmath>
#include <cstdlib>
#include "EntityObject/EntityTemplateDb.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/PlacedEffectObject.h"
#include "EntityObject/MsgRoute.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/NuvorSystem.h"
#include "app/state/DebugLogs.h"
#include "app/base/ConsoleVariables.h"
#include "EntityManager/EntityScripts.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/Biotic.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "effectengine/SoundEntities.h"
#include "rules/TriggerRules.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestSystemManager.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/TableLayout.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <cmath>

namespace {

// Zero without a clock object, so animations then stand still instead of failing.
double FrameStep() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    return clock ? clock->StepTime : 0.0;
}

}  // namespace

// Small differences between two draws are more frequent than large ones, hence the lean toward the
// lower bound. Bounds 0 and 10 with draws 20000 and 10000 give 10000 / 32767 x 10, about 3.05.
float RandomFloatRange(float a, float b) {
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const int r1 = plat::Rand();
    const int r2 = plat::Rand();
    return lo + float(std::abs(r1 - r2)) / 32767.0f * (hi - lo);
}

int RandomIntRange(int a, int b) {
    if (a == b) return b;
    if (b < a) std::swap(a, b);
    // The span is computed in 64 bits so that far-apart bounds cannot overflow an int. Bounds 5
    // and 2 become 2..5, a span of 4; a draw of 10 leaves remainder 2 and gives 4.
    return a + int(plat::Rand() % (int64_t(b) - a + 1));
}

// Unlike RandomIntRange, the bounds are not swapped and the result counts upward from a: a = 5 and
// b = 2 give 5..8.
int RandomIntSpan(int a, int b) {
    if (a == b) return a;
    return int(a + plat::Rand() % (std::llabs(int64_t(b) - a) + 1));
}

float RandomFloatSpan(float a, float b) {
    if (a == b) return a;
    return a + float(plat::Rand()) * (1.0f / 32767.0f) * std::fabs(b - a);
}

// The random delay gives sound entities created at the same moment different starting points;
// Activate sets it to 0 when a sound is switched on.
EntityObjectClass::EntityObjectClass() {
    soundDelay = RandomFloatRange(0.0f, 10.0f);
    soundMark = EffectTimeNow();
}

EntityObjectClass::~EntityObjectClass() {
    released = 1;
    titleId = 0;
    // Destroying the member alone would delete the list while it is still registered, so it is
    // withdrawn explicitly here.
    DropEffectList();
}

// Unregistering needs the list's pointer, so it comes before the delete. The early return makes a
// second call harmless, as when ResetForReuse has run before the destructor.
void EntityObjectClass::DropEffectList() {
    if (!effectList) return;
    UnregisterEffectList(effectList.get());
    effectList.reset();
}

namespace {

// A null list counts as empty, so callers may use the list right after this test without a null
// check of their own.
bool HoldsEffects(const CEntityEffectList* list) { return list && list->GetCount() > 0; }

// The server character kinds named at IsServerCharacterKind, plus 50, 62 and 65. Placed effects
// (kind 12) also need a list; Init tests for them separately.
bool KeepsEffectList(int kind) {
    switch (kind) {
        case 3: case 4: case 5: case 11: case 27: case 49: case 50: case 51: case 62: case 65: case 71: case 76:
            return true;
        default:
            return false;
    }
}

}  // namespace

void EntityObjectClass::Init(const EntityKey* entityKey, const std::string& titleText, const std::string& nameText,
                             const Vector3& pos, const Vector3& ang, const Vector3& scl, bool loadActorNow,
                             int startState) {
    key = *entityKey;
    name = nameText;
    initialName = nameText;
    title = titleText;
    // Builds the display name from the name, so the name must be stored first. It also zeroes the
    // title id, which the lookup on the next line fills in when the text matches a title.
    SetTitle(titleText, 0);
    if (!titleText.empty()) FindTitleId(titleText);
    scale = scl;
    position = pos;
    shakeOffset = Vector3();
    angles = ang;
    SetNextState(startState);
    // Update, AdvanceActor and GetCurrentAnimation branch on this mask, so it has to follow the
    // key and come before anything that runs the entity.
    categoryMask = EntityTemplateDb::GetCategoryMask(&key);
    // A collision base already present is kept, which is why ResetForReuse clears it.
    if (!collisionBase && g_pEntityTemplateDb) g_pEntityTemplateDb->GetCollisionBase(this);
    const int kind = key.Kind();
    // Element 1 is the one GetRenderOption returns. ClearReusableFields zeroes all three, so a
    // reused object does not stay marked as grass.
    if (kind == EntityKinds::kGrass || kind == EntityKinds::kDynaGrass) renderOptions[1] = renderOptions[2] = 1;
    if ((KeepsEffectList(kind) || kind == EntityKinds::kEffect) && !effectList)
        effectList = std::make_unique<CEntityEffectList>(this);
    // Effects, sounds, portals and triggers get no actor and never enter a state.
    if (kind == EntityKinds::kEffect || kind == EntityKinds::kSound || kind == EntityKinds::kPortal ||
        kind == EntityKinds::kTrigger)
        return;
    // An actor the object already holds is kept; nothing in ResetForReuse drops it.
    if (!actor && g_pEntityTemplateDb) g_pEntityTemplateDb->AllocNuvorActor(this, loadActorNow);
    Start();
}

// TestSphere answers 2 for a sphere wholly outside. Without a collision base the radius is 0 and
// the position is tested as a bare point; without a camera or frustum the answer is false.
bool EntityObjectClass::IsInView() const {
    Nuvor3D* root = g_pNuvor3D;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    if (!frustum) return false;
    const float radius = collisionBase ? collisionBase->boundingRadius : 0.0f;
    return frustum->TestSphere(6, gfx::Vector3(position.x, position.y, position.z), radius) != 2;
}

// The order of the tests matters: the kinds with their own steps leave before the mask and actor
// checks, which would otherwise stop them, since Init gives effects, sounds and triggers no actor.
void EntityObjectClass::Update() {
    const int kind = key.Kind();
    // Effects, sounds and triggers run their own steps.
    if (kind == EntityKinds::kSound) {
        UpdateAmbientSoundEntity(this);
        return;
    }
    if (kind == EntityKinds::kTrigger) {
        TouchTrigger(this);
        return;
    }
    if (kind == EntityKinds::kEffect) {
        UpdatePlacedEffectObject(this);
        return;
    }
    // Siege buildings move only their effects on; their actor is not advanced here.
    if (kind == EntityKinds::kSiegeBuilding) {
        if (HoldsEffects(effectList.get())) effectList->Update(1.0f);
        return;
    }
    // One single type, kind 6 with low half 0x181, takes no part in the steps below.
    if (key.type == 0x60181) return;
    if (!(categoryMask & kCategoryAnimated)) return;
    if (categoryMask & kCategoryStaticModel) {
        // Static nature models only take their texture shift.
        if (kind == EntityKinds::kNature) EffectSynthesizer::CreateExtraEffect(this);
        return;
    }
    if (!actor || !actor->IsLoaded()) return;
    const bool place = IsInView();
    AdvanceActor(place);
    if (HoldsEffects(effectList.get())) effectList->Update(1.0f);
    // The view test from before the advance is reused, so the frustum is asked once per update.
    if (IsInteractiveNetKind(key)) QueueShadow(place);
}

NuvorActorInstance* EntityObjectClass::GetMountInstance() const {
    // The kind is compared first, so the cast is paid for players alone.
    const auto* player = key.Kind() == EntityKinds::kPlayer ? dynamic_cast<const CPlayer*>(this) : nullptr;
    return player ? player->GetVehicleInstance() : nullptr;
}

// Shadow mode 1 queues a round blob, mode 2 renders the actor's silhouette; any other mode, or an
// entity out of view, gets nothing. Distances are measured from the camera, not from the player.
void EntityObjectClass::QueueShadow(bool place) {
    Nuvor3D* root = g_pNuvor3D;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    if (!camera || !place || (root->ShadowMode() != 1 && root->ShadowMode() != 2)) return;
    const gfx::Vector3& eye = camera->GetPosition();
    const float d = Vector3(position.x - eye.x, position.y - eye.y, position.z - eye.z).Length();
    if (root->ShadowMode() == 2) {
        // The silhouette, with the mount a player sits on, into the own shadow texture; the scene
        // graph lays it on the ground.
        if (d < 3000.0f && actor) actor->RenderShadowSurface(GetMountInstance());
        return;
    }
    // The count covers the whole frame's blobs, so once ten are queued later entities go without,
    // however near they are.
    if (d >= 5000.0f || root->GetBlobShadowCount() >= kMaxBlobShadows) return;
    if (key.Kind() == EntityKinds::kPlayer && !SceneGraphClass::IsShownToLocalPlayer(this)) return;
    // A hidden character casts no shadow that would give it away.
    if (const auto* living = dynamic_cast<const CBiotic*>(this); living && living->skillSlots.IsHidden()) return;
    Nuvor3D::BlobShadow shadow;
    // The factor is 1/150: a bounding radius of 150 gives size 1, and no collision base gives size
    // 0.
    shadow.size = (collisionBase ? collisionBase->boundingRadius : 0.0f) * 0.006666667f;
    shadow.position[0] = position.x;
    shadow.position[1] = position.y;
    shadow.position[2] = position.z;
    shadow.alpha = 255;
    root->QueueBlobShadow(shadow);
}

// Callable from outside Update, so it repeats the mask and actor checks. The animation step comes
// last, so shake, scale and tilt are settled before an end message is sent.
void EntityObjectClass::AdvanceActor(bool place) {
    if (!(categoryMask & kCategoryAnimated) || !actor || !actor->IsLoaded()) return;
    const float now = float(FrameClockNow());
    // Cleared on each advance so that the last shake offset does not stay on the figure once the
    // shake ends.
    shakeOffset = Vector3();
    // The counter is -1 at rest and 0 to request a shake. Counts 0 to 3 give four shaken advances,
    // and the fifth sets it back to -1. It ends sooner when 0.4 on the frame clock has passed or
    // the camera is not shaking, so a request without a shaking camera is dropped at once.
    if (shakeCounter != -1.0f) {
        if (shakeCounter == 0.0f) shakeStart = now;
        HCamera* camera = HCamera::GetInstance();
        if (shakeCounter < 4.0f && now - shakeStart < 0.4f && camera && camera->IsShaking()) {
            // Right axis of the yaw rotation; odd camera ticks to the right, even ones to the left.
            const float yaw = angles.y;
            const float side = (camera->GetShakeTick() & 1) ? 5.0f : -5.0f;
            // At yaw 0 the shift is 5 along x and nothing along z. The stored position is
            // untouched; GetDrawPosition adds the offset.
            shakeOffset.x = std::cos(yaw) * side;
            shakeOffset.z = -std::sin(yaw) * side;
            shakeCounter += 1.0f;
        } else {
            shakeCounter = -1.0f;
        }
    }
    // Runs 0 to 9. A new object starts at 0, so its first advance reaches 1 and can sample the
    // ground at once.
    frameCounter = (frameCounter + 1) % 10;
    ApproachScale();
    const int kind = key.Kind();
    const bool dying = currentState.Class() == EntityStates::kDeathClass;
    bool tilted = dying;
    if (kind == EntityKinds::kMonster || kind == EntityKinds::kPet) {
        // Monsters and pets whose script has body shape 2 lie along the ground even while alive; a
        // missing script leaves them upright.
        if (const CEntityScript* script =
                EntityScriptManager::GetInstance() ? EntityScriptManager::GetInstance()->FindScript(key.type) : nullptr;
            script && script->BodyShape == 2)
            tilted = true;
    }
    const auto* rider = kind == EntityKinds::kPlayer ? dynamic_cast<const CPlayer*>(this) : nullptr;
    NuvorActorInstance* mount = rider ? rider->GetVehicleInstance() : nullptr;
    // With the tilt switch off a rider stays upright even when dying. With it on, a living rider
    // uses the mount's four corners, and a dying one falls through to the ordinary sampling below.
    if (mount && !MountTiltOn()) {
        tilted = false;  // riders stand upright unless the mount follows the slope
    } else if (mount && !dying) {
        // A mount follows the ground under its four corners, every frame.
        tilted = SampleMountGround(mount);
    } else if (tilted && frameCounter == 1) {
        // The ground under the entity is sampled once every ten frames.
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
            // A copy, so that snapping to the ground cannot move the entity; just the normal is
            // kept. Between samples the previous normal stays in use.
            Vector3 ground = position;
            physics->SnapToGround(key, ground, &groundNormal, 100);
        }
    }
    // GetDrawNormal hands out the ground normal only while this is set, so a stale normal does no
    // harm to an upright actor.
    drawTilted = tilted ? 1 : 0;
    (void)place;  // placing the instance outside the view is the renderer's business
    updatedOnce = 1;
    // A result of 1 makes the entity send itself the animation-end message with its current state
    // id. The step is scaled by animationTimeScale here, while UpdateAnimation always uses 1.
    if (actor->Advance(float(FrameStep()), animationTimeScale) == 1)
        if (MsgRoute* route = MsgRoute::GetInstance()) route->SendMsgNow(kMsgAnimationEnd, key, key, StateId());
}

bool EntityObjectClass::MountTiltOn() {
    // Content switches are fixed for a run, so asking each frame answers as reading once would.
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(kMountTiltSwitch);
}

bool EntityObjectClass::SampleMountGround(const NuvorActorInstance* mount) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    const NuvorActorCoreClass* core = mount->GetCore();
    if (!physics || !core) return false;
    const gfx::Vector3& lo = core->GetHeaderVector(0);
    const gfx::Vector3& hi = core->GetHeaderVector(1);
    Vector3 sum;
    for (const float dx : {lo.x, hi.x})
        for (const float dz : {lo.z, hi.z}) {
            Vector3 corner(position.x + dx, position.y, position.z + dz);
            // Starts straight up, so a corner for which no normal is written counts as level
            // ground.
            Vector3 normal(0.0f, 1.0f, 0.0f);
            physics->SnapToGround(key, corner, &normal, 100);
            sum = Vector3(sum.x + normal.x, sum.y + normal.y, sum.z + normal.z);
        }
    // Dividing the sum by its length averages the slope. Two corners at (0, 1, 0) and two at (0.6,
    // 0.8, 0) sum to (1.2, 3.6, 0), length about 3.79, giving about (0.32, 0.95, 0). A zero sum
    // has no direction and would divide by zero, so the old normal is left alone.
    const float length = sum.Length();
    if (length <= 0.0f) return false;
    groundNormal = Vector3(sum.x / length, sum.y / length, sum.z / length);
    return true;
}

// A lighter step than Update: no shake, scale, tilt or shadow. Both advance the actor by the
// frame's step, so running both in one frame would move the animation twice.
void EntityObjectClass::UpdateAnimation() {
    const int kind = key.Kind();
    if (kind == EntityKinds::kSound || kind == EntityKinds::kPortal || kind == EntityKinds::kTrigger) return;
    if (kind == EntityKinds::kEffect) {
        UpdatePlacedEffectObject(this);
        return;
    }
    if (!(categoryMask & kCategoryAnimated)) return;
    if (categoryMask & kCategoryStaticModel) {
        // Static nature models only take their texture shift.
        if (kind == EntityKinds::kNature) EffectSynthesizer::CreateExtraEffect(this);
        return;
    }
    if (!actor || !actor->IsLoaded()) return;
    if (IsInView()) updatedOnce = 1;
    if (actor->Advance(float(FrameStep()), 1.0f) == 1)
        if (MsgRoute* route = MsgRoute::GetInstance()) route->SendMsgNow(kMsgAnimationEnd, key, key, StateId());
    if (HoldsEffects(effectList.get())) effectList->Update(1.0f);
}

// The subtractions are unsigned, so the elapsed time stays right when the millisecond clock wraps.
// Mode 1 matches neither branch and returns the stored value.
float EntityObjectClass::ComputeHighlight(uint32_t nowMs) {
    if (highlightMode == 0) {
        // A triangle wave over 3001 ms between 0.2 and 0.5: 750 ms gives f = 0.5 and highlight
        // 0.35, and 1500 ms gives the peak of 0.5.
        const uint32_t t = (nowMs - highlightStart) % 3001u;
        float f = float(t) * 0.00033333333f * 2.0f;
        if (f > 1.0f) f = 2.0f - f;
        highlight = f * 0.3f + 0.2f;
    } else if (highlightMode == 2) {
        // Falls from 1.0 to 0.2 in one second, 0.6 at 500 ms. The pulse that follows restarts at
        // this moment, and so also at 0.2, without a jump.
        const uint32_t e = nowMs - highlightStart;
        if (e > 1000) {
            highlight = 0.2f;
            highlightMode = 0;
            highlightStart = nowMs;
        } else {
            highlight = (1.0f - float(e) * 0.001f) * 0.8f + 0.2f;
        }
    }
    return highlight;
}

void EntityObjectClass::RenderSoundInfo() {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The cast gives null both for a missing script and for one of another class; then nothing is
    // shown.
    const auto* script = dynamic_cast<const CSoundEntityScript*>(scripts ? scripts->FindScript(key.type) : nullptr);
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    int x = 0, y = 0;
    if (!script || !camera || !camera->ProjectToScreen(gfx::Vector3(position.x, position.y + 50.0f, position.z), x, y))
        return;
    QueueDebugText(x, y, soundPlaying ? "%s[%f,%f] : (A)-(CH:%d)" : "%s[%f,%f] : (D)-(CH:%d)", script->SoundFile.c_str(),
                   double(script->MinDistance), double(script->MaxDistance), soundChannel);
}

void EntityObjectClass::Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) {
    (void)drawInfo;
    const int kind = key.Kind();
    if ((kind == EntityKinds::kPlayer || kind == EntityKinds::kMonster || kind == EntityKinds::kNpc ||
         kind == EntityKinds::kNpc2) &&
        actor) {
        // Taken from the clock rather than counted per call, so drawing several passes in a frame
        // does not speed up the pulse or the fade.
        actor->highlight = ComputeHighlight(plat::TickCount());
    }
    if (kind == EntityKinds::kEffect) {
        RenderPlacedEffectObject(this);
        return;
    }
    if (kind == EntityKinds::kSound && GetCVarValue("SHOW_SOUND") != 0.0) RenderSoundInfo();
    if (drawCollisionBox && collisionBase) collisionBase->RenderBox(this);
    // The main pass draws the model, shaken and at its current scale, and marks it drawn when a part
    // of it was queued in view and not faded out (its label goes only over a figure one sees); any
    // other pass draws it for that pass alone.
    // A player's mount follows in the player's own drawing, by DrawsMountInPass.
    (void)mountInPass19;
    if (actor) {
        const bool drawn = actor->Render(pass, this, nullptr);
        // Must come before the effect checks below, which read the mark through WasDrawn.
        if (pass == 0) actor->SetDrawn(drawn && actor->DrawAlpha() > 0);
    }
    // Effects are drawn near the player only, once the actor is up and in view.
    if (pass != 0 || !HoldsEffects(effectList.get()) || !g_pPlayerEntity || !actor || !actor->IsLoaded() ||
        !actor->WasDrawn())
        return;
    const Vector3& p = g_pPlayerEntity->position;
    // Measured from the local player, not the camera. Statues keep their effects out to 12000,
    // other kinds to 5000.
    const float d = Vector3(position.x - p.x, position.y - p.y, position.z - p.z).Length();
    if (d >= (kind == EntityKinds::kStatue ? 12000.0f : 5000.0f)) return;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    NuvorFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    // The fixed radius of 400 stands in for the body's own, so effects near the screen's edge are
    // kept. A missing frustum does not hold them back.
    if (frustum && frustum->TestSphere(6, gfx::Vector3(position.x, position.y, position.z), 400.0f) == 2) return;
    RegisterEffectListForRender(effectList.get());
}

bool EntityObjectClass::DrawnThisFrame() const { return actor && actor->WasDrawn(); }

// Draws no model itself: it marks the actor as drawn and queues the effects without the distance
// and view tests of Render.
void EntityObjectClass::RenderActor() {
    if (key.Kind() == EntityKinds::kEffect) {
        RenderPlacedEffectObject(this);
        return;
    }
    if (actor) actor->SetDrawn(true);
    if (HoldsEffects(effectList.get())) RegisterEffectListForRender(effectList.get());
}

// The id is stored as given and not compared with the text. The display name is composed here
// alone, so a later change of name needs another call; title "Brave" and name "Anna" give "Brave
// Anna", and no title gives "Anna".
void EntityObjectClass::SetTitle(const std::string& titleText, int id) {
    title = titleText;
    titleId = id;
    displayName = title.empty() ? name : title + " " + name;
}

namespace {

const CAchieveTitleData* TitleData() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    return scripts ? &scripts->GetAchieveTitleData() : nullptr;
}

// Empty for a null record or a table without the column, so callers can pass on a failed lookup
// unchecked.
std::string_view TitleText(const uint8_t* record) {
    const TableLayout& layout = AchieveTableLayout();
    const int field = layout.FieldIndex("KoreanName");
    return record && field >= 0 ? ReadFieldText(record, layout.fields[size_t(field)]) : std::string_view();
}

}  // namespace

// Walks the achievements comparing text, and the first match met wins. The id is zeroed first, so
// a failed search leaves no old title behind.
void EntityObjectClass::FindTitleId(const std::string& text) {
    titleId = 0;
    const CAchieveTitleData* data = TitleData();
    if (!data) return;
    for (const auto& [id, record] : data->GetAchievements()) {
        // The high half of the id is the kind: 0x510007 has 0x51, which is 81, and becomes title
        // id 7.
        if ((uint32_t(id) >> 16) != 81 || TitleText(record.data()) != text) continue;
        titleId = id - AchieveSystemManager::kTitleKeyBase;
        return;
    }
}

const uint8_t* EntityObjectClass::GetTitleRecord() const {
    if (titleId == 0) return nullptr;
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    const CAchieveTitleData* data = TitleData();
    if (!achievements || !data) return nullptr;
    return data->FindAchievement(achievements->FindTitleKey(titleId));
}

int EntityObjectClass::GetTitleBonus(int stat) const {
    const uint8_t* record = GetTitleRecord();
    if (!record) return 0;
    const TableLayout& layout = AchieveTableLayout();
    int sum = 0;
    // A record has up to five type and value pairs, and a stat may occur in several. Types 3, 7, 3
    // with values 10, 5, 20 give 30 for stat 3.
    for (int i = 1; i <= 5; ++i) {
        const std::string type = "ItemOptionType_" + std::to_string(i);
        const std::string value = "ItemOptionValue_" + std::to_string(i);
        if (RecordField(layout, record, type.c_str()) == stat) sum += int(RecordField(layout, record, value.c_str()));
    }
    return sum;
}

std::string EntityObjectClass::GetTitleNameById(int titleId) {
    AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
    const CAchieveTitleData* data = TitleData();
    if (titleId == 0 || titleId == -1 || !achievements || !data) return {};
    // Tries the argument as a title id first, then as a plain table id; if both fail, the null
    // record becomes an empty string.
    const uint8_t* record = data->FindAchievement(achievements->FindTitleKey(titleId));
    // The title window hands out titles by their table id.
    if (!record) record = data->FindAchievement(titleId);
    return std::string(TitleText(record));
}

std::string EntityObjectClass::GetTitleName(const EntityObjectClass* entity) {
    // Goes by the title id, not the stored title text, so an entity whose text matched no title
    // gives an empty name.
    return entity ? std::string(TitleText(entity->GetTitleRecord())) : std::string();
}

bool EntityObjectClass::Activate() {
    // Starts the template's effect only while the list is empty, so activating twice does not
    // start it twice.
    if (key.Kind() == EntityKinds::kEffect && effectList && effectList->GetCount() == 0)
        StartTemplateEffect(this, 2, EntityScriptManager::GetInstance(), GetTypeWord(), GetId(), effectList.get());
    // Timing restarts only on the change from inactive to active; a repeated call leaves a running
    // sound alone.
    if (key.Kind() == EntityKinds::kSound && !active) {
        soundDelay = 0.0f;
        soundPlaying = 0;
        soundMark = EffectTimeNow();
    }
    active = 1;
    return true;
}

// Returns whether the entity was active before the call. The channel is forgotten once stopped, so
// a second call cannot stop it again.
bool EntityObjectClass::Deactivate() {
    const bool wasActive = active != 0;
    if (key.Kind() == EntityKinds::kEffect && HoldsEffects(effectList.get())) effectList->Stop(-1, false);
    if (key.Kind() == EntityKinds::kSound && wasActive && soundChannel >= 0) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(soundChannel);
        soundChannel = -1;
    }
    soundPlaying = 0;
    active = 0;
    return wasActive;
}

// Held within 0.5 to 2: a request for 3 becomes 2.
void EntityObjectClass::SetTargetScale(float f) { targetScale = f < 0.5f ? 0.5f : (f > 2.0f ? 2.0f : f); }

// Moves 0.05 per call, not per second, so the pace follows the frame rate; from 1 to 2 takes about
// 20 advances.
void EntityObjectClass::ApproachScale() {
    if (currentScale == targetScale) return;
    if (std::fabs(currentScale - targetScale) > 0.00001f) {
        if (currentScale < targetScale) currentScale += 0.05f;
        if (currentScale > targetScale) currentScale -= 0.05f;
    } else {
        // Repeated float steps seldom land exactly on the target; snapping within 0.00001 lets the
        // equality test above end the work.
        currentScale = targetScale;
    }
}

void EntityObjectClass::SetHighlightFull() {
    highlight = 1.0f;
    // Mode 1 keeps the full value until StartHighlightFade changes the mode.
    highlightMode = 1;
}

// The fade starts from 1.0 whatever the present highlight is, so calling it during a pulse makes
// the figure flash up first.
void EntityObjectClass::StartHighlightFade() {
    highlightMode = 2;
    highlightStart = plat::TickCount();
}

// Refuses updates older than the last accepted one but lets an equal number through: after 7, 6 is
// refused while 7 and 8 pass.
bool EntityObjectClass::AcceptUpdateSequence(uint32_t sequence) {
    if (updateSequence > sequence) return false;
    updateSequence = sequence;
    return true;
}

// -1 means no animation can be told: no actor, a static model, or a model still loading.
int EntityObjectClass::GetCurrentAnimation() const {
    if (!actor || (categoryMask & kCategoryStaticModel) || !actor->IsLoaded()) return -1;
    return actor->GetAnimation();
}

bool EntityObjectClass::HasLoadedActor() const { return actor && actor->IsLoaded(); }

void EntityObjectClass::ClearReusableFields() {
    pushResistance = 0;
    cullingSphere = nullptr;
    velocity = Vector3();
    // Back to 0, or the next entity's updates would be refused until they passed the old entity's
    // number.
    updateSequence = 0;
    shakeCounter = -1.0f;
    renderOptions[0] = renderOptions[1] = renderOptions[2] = 0;
    shadowPass = 0;
    soundDelay = RandomFloatRange(0.0f, 10.0f);
    soundPlaying = 0;
    soundMark = EffectTimeNow();
    active = 0;
    updatedOnce = 0;
    currentScale = 1.0f;
    targetScale = 1.0f;
    suppressionWord = 0;
    drawTilted = 0;
}

// Clears what Init would otherwise keep or not set. Key, names, placement and category mask are
// left, since the next Init overwrites them.
void EntityObjectClass::ResetForReuse() {
    // The channel goes back to the sound system and the handle with it, so a reused sound entity
    // never stops a channel that now plays someone else's sound.
    if (soundChannel >= 0) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(soundChannel);
        soundChannel = -1;
    }
    extraEffectDone = 0;
    extraEffectReported = 0;
    // Init makes a list only when none is held, so one left here would carry the old entity's
    // effects into the next.
    DropEffectList();
    effectShown = 0;
    collisionBase.reset();
    ClearReusableFields();
}

// A missing contents manager counts as the switch being off, so the sound is heard. With the
// switch on, nothing is heard until the local player exists.
bool IsEntitySoundAudible(const EntityObjectClass* entity) {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents || !contents->IsContentEnabled(191)) return true;
    if (!g_pPlayerEntity || !entity) return false;
    // Item pets follow their own rule, whose answer is final; the kind test below is not reached
    // for them.
    if (const auto* pet = dynamic_cast<const ItemPetEntity*>(entity)) return ShouldPlayPetActionSound(pet);
    if (entity->key.Kind() != 8) return true;
    return entity->key.id == g_pPlayerEntity->linkedEntityId;
}
