/*
 * Carries an entity's model from the arrival of its parts through animation, distance fade and
 * projected shadows to drawing. Polling IsLoaded takes in arrived parts, starts the owner's
 * animation and completes its collision, and the scene draws, shadow passes and animation changes
 * ask it first. A scene draw goes through PrepareSceneDraw to a billboard or DrawOwner, and with
 * pass 0 it then steps the shared fade state that decides the next frame's level and alpha.
 * Shadows need an order of calls: AcquireShadowSurface, then RenderShadowSurface to fill the
 * texture, then RenderProjectedShadow to lay it on the ground.
 */
#include "Actor/NuvorActor.h"

#include "EntityObject/AniSFManager.h"
#include "EntityObject/Biotic.h"
#include "Actor/TransformedActorInstManager.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EntityManager/ClientWorld.h"
#include "Actor/CollisionBase.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "app/state/NuvorSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityManager/EntityScripts.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "tables/AniNameTable.h"
#include "tables/TextMgr.h"
#include "EntityManager/WorldShadows.h"
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "effectengine/EffectServices.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "platform/Clock.h"

#include <cctype>
#include <cmath>
#include <cstdio>

NuvorActorClass::NuvorActorClass(EntityObjectClass* owner, const CEntityScript* script, bool isStatic)
    : m_owner(owner), m_script(script), m_isStatic(isStatic) {
    // Only the target is worked out here, from the owner's present position and radius;
    // fade.current keeps its hidden default of -1. An owner in range thus starts with target 0
    // against current -1, which UpdateFade takes as a fade-in. A null owner also gets target 0.
    UpdateFadeTarget(owner);
    int16_t speed = 0;
    if (const auto* monster = dynamic_cast<const CMonsterScript*>(script)) speed = monster->MoveSpeed;
    else if (const auto* guard = dynamic_cast<const CSiegeNpcGuardScript*>(script)) speed = guard->MoveSpeed;
    else if (const auto* statue = dynamic_cast<const CStatueScript*>(script)) speed = statue->MoveSpeed;
    // A script of another type, or one whose speed is 0, takes the console variable's speed, or
    // stays at 0 without that variable. The value passes through int16_t before it is stored
    // unsigned, so a speed of -1 reads back from GetMoveValue as 65535.
    if (speed == 0 && g_cvForwardSpeed) speed = int16_t(g_cvForwardSpeed->m_value);
    m_moveValue = uint16_t(speed);
}

NuvorActorClass::~NuvorActorClass() {
    // Without a cache manager the parts are dropped with no release call, and a part with request
    // number 0 is passed over.
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance())
        for (const auto& part : m_parts)
            if (part->GetRequestNumber() != 0) cache->ReleaseModelInstance(*part);
}

NuvorActorInstance* NuvorActorClass::GetActorInstance() const {
    if (m_owner && TransformedActorInstManager::IsTransformedKey(m_owner->key.type))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (NuvorActorInstance* lent = transformed->GetInstance(m_owner->key.type, m_owner->key.id)) return lent;
    // An owner of a transformed type for which nothing is lent falls back to its own first part.
    // The result can be null even when parts exist, because a part may not have arrived yet. The
    // choice ignores statusWord, unlike the one in Render.
    return m_parts.empty() ? nullptr : m_parts.front()->GetInstance();
}

void NuvorActorClass::PlaceInstance(NuvorActorInstance* instance, const Vector3& position, const Vector3& angles,
                                    float scale, const Vector3* groundNormal) {
    if (!instance) return;
    // A zero vector stands for "no ground normal", so SetTransform gets the same set of arguments
    // in both cases.
    const Vector3 normal = groundNormal ? *groundNormal : Vector3(0, 0, 0);
    instance->SetTransform(position.x, position.y, position.z, angles.x, angles.y, angles.z, normal.x, normal.y,
                           normal.z, scale);
}

bool NuvorActorClass::Render(const Vector3& position, const Vector3& angles, float scale, uint32_t alpha,
                             const Vector3* groundNormal, uint32_t colour) {
    // Placing comes before rendering, so the instance is drawn with this frame's transform. Both
    // the lent instance and the owner's own part go through here, and a null instance counts as
    // not drawn.
    const auto draw = [&](NuvorActorInstance* instance) {
        if (!instance) return false;
        PlaceInstance(instance, position, angles, scale, groundNormal);
        return instance->Render(alpha, colour, colour, colour);
    };
    if (m_owner && TransformedActorInstManager::IsTransformedKey(m_owner->key.type))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (NuvorActorInstance* lent = transformed->GetInstance(m_owner->key.type, m_owner->key.id))
                return draw(lent);
    // Only the current part shows: a siege building's parts are its looks, one at a time.
    if (m_parts.empty()) return false;
    // The first part is the default; a part whose request number equals statusWord replaces it,
    // and the last match wins. With statusWord at its initial -1 and parts numbered 0, 1 and 2,
    // part 0 is shown.
    const ActorPart* shown = m_parts.front().get();
    for (const auto& part : m_parts)
        if (part->GetRequest().part == statusWord) shown = part.get();
    // A chosen part that is still loading draws nothing; no other part stands in for it, since
    // that would show the wrong look for the current status.
    return shown->IsArrived() && draw(shown->GetInstance());
}

void NuvorActorClass::SetPartsAnimating(bool on) {
    // A released owner's instances are left alone. OnInstanceLoaded makes the same check, so a
    // model that arrives after the release starts nothing.
    if (m_owner && m_owner->released) return;
    for (const auto& part : m_parts)
        if (NuvorActorInstance* instance = part->GetInstance()) instance->SetMixerOn(on);
}

int NuvorActorClass::StartAnimationNumber(int* played) const {
    // Without an owner both the state and the kind are 0, which leads to the default case and -1.
    // The caller's played value is reset first, so it differs from -1 only where a case sets it.
    const uint32_t state = m_owner ? m_owner->GetState() : 0;
    *played = -1;
    switch (m_owner ? m_owner->key.Kind() : 0) {
    case 3:
        switch (state) {
        case 0x5000B: case 0xD0001: return 136;
        case 0xD0002: case 0xD0005: case 0xD0006: return 137;
        case 0x60001: case 0x60008: return 133;
        case 0x60002: return 620;
        case 0x60003: return 621;
        case 0x60004: return 622;
        case 0x60007: return 600;
        // Six consecutive states map to six consecutive animation numbers: 0x6000D is two past
        // 0x6000B and gives 623 + 2 = 625. A state added to this run must keep both sequences
        // without gaps.
        case 0x6000B: case 0x6000C: case 0x6000D: case 0x6000E: case 0x6000F: case 0x60010:
            return 623 + int(state - 0x6000B);
        case 0x80002: *played = 140; return 139;  // the getting-up play, filed as the lying one
        case 0x12000B: return 450;
        // A rider's stance comes with its mount, which the player's own riding update starts.
        case 0x60014: case 0x60015: return -2;
        default: return 131;
        }
    case 4: case 5: case 22: case 27: case 51: return state == 0x60005 ? 1 : 0;
    case 49: case 76: return state == 0xD0001 ? 136 : state == 0xD0002 ? 137 : 0;
    default: return -1;  // the model's first animation
    }
}

void NuvorActorClass::OnInstanceLoaded(NuvorActorInstance* instance) {
    if (!instance || (m_owner && m_owner->released)) return;
    if (!m_owner || !(m_owner->categoryMask & kCategoryStateAnimation)) return;
    int played = -1;
    const int number = StartAnimationNumber(&played);
    // Nothing is recorded for -2, so m_animation stays as it was and a later SetAnimation is not
    // turned away as a repeat.
    if (number == -2) return;
    if (number < 0) {
        // The model's first animation is played by index and has no table number. m_animation
        // therefore stays -1, GetAnimationProgress answers 0 and ReplayAnimation refuses until
        // SetAnimation gives a number.
        instance->SetAnimation(0, true, 0.25);
        return;
    }
    CAniNameTable* names = GetAniNameTable();
    std::string name = names ? names->GetName(played >= 0 ? played : number) : std::string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // A model without that animation plays its first one.
    if (!instance->SetAnimationByName(name, true, 0.25)) instance->SetAnimation(0, true, 0.25);
    // The number filed may differ from the one played: in state 0x80002 animation 140 runs, but
    // 139 is stored. A following looping SetAnimation(139) is then taken as already playing and
    // does not cut the get-up short. The name belongs to the animation really played, because the
    // mixer is asked for progress by that name.
    m_animation = number;
    m_animationName = name;
    m_loop = true;
}

bool NuvorActorClass::IsLoaded() {
    // Parts may be added after earlier polls. The new slots start as not taken, so their arrivals
    // are still noticed, while slots already taken keep their mark.
    if (m_taken.size() != m_parts.size()) m_taken.resize(m_parts.size(), false);
    bool all = true;
    bool arrived = false;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i]->IsArrived()) {
            all = false;
            continue;
        }
        if (!m_taken[i]) {
            m_taken[i] = true;
            arrived = true;
        }
    }
    // Each new arrival asks for the collision to be completed again. The request stays pending
    // over later calls until the registry knows the owner's type, so it is not lost when the model
    // arrives before its boxes.
    if (arrived) m_collisionDue = true;
    if (all && !m_parts.empty() && !m_started) {
        // The flag is set before the start-up work, which runs once in the actor's life. Mixers go
        // on before the animations are chosen, since GetAnimationProgress and Advance rely on the
        // mixer only while it is on.
        m_started = true;
        SetPartsAnimating(true);
        for (const auto& part : m_parts) OnInstanceLoaded(part->GetInstance());
    }
    // The owner's collision is completed once the model's boxes are filed; until then it keeps its
    // default radii.
    if (m_collisionDue && m_owner && g_pEntityTemplateDb &&
        g_pEntityTemplateDb->GetCollisionRegistry().Find(m_owner->key.type)) {
        // Cleared before the call, so that a poll made from inside the completion would not begin
        // it a second time.
        m_collisionDue = false;
        g_pEntityTemplateDb->FinalizeCollisionLoading(m_owner);
    }
    // An actor without parts counts as not loaded, so nothing tries to animate or draw it.
    return all && !m_parts.empty();
}

void NuvorActorClass::AbandonLoading() {
    for (const auto& part : m_parts) part->Abandon();
}

bool NuvorActorClass::AllPartsArrived() const {
    // Reads the parts without touching m_taken, m_started or the collision request. That
    // bookkeeping belongs to IsLoaded, which also calls into the owner.
    for (const auto& part : m_parts)
        if (!part->IsArrived()) return false;
    return !m_parts.empty();
}

namespace {
// An animation's name as the models know it: from the animation-name table, cut to the given
// length and lower-cased.
std::string ActorAnimationName(int number, size_t maxLength) {
    CAniNameTable* names = GetAniNameTable();
    std::string name = names ? names->GetName(number) : std::string();
    if (name.size() > maxLength) name.resize(maxLength);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

float NuvorActorClass::GetAnimationProgress() const {
    // A model's mixer keeps the play's clock; the actor's own clock runs only without one.
    if (NuvorActorInstance* instance = GetActorInstance(); instance && instance->IsMixerOn())
        return m_animation < 0 ? 0.0f : instance->GetAnimationProgress(m_animationName);
    if (m_animation < 0 || m_clipLength <= 0.0f) return 0.0f;
    // A finished play-once animation stays at 100 percent until another one is set; m_animTime
    // itself may have run past the clip length. Before that, 0.5 seconds of a 2-second clip give
    // 25.
    if (m_ended) return 100.0f;
    return m_animTime / m_clipLength * 100.0f;
}

void NuvorActorClass::SetAnimationEvents(int animation, const std::string& name, std::vector<float> times) {
    // Filing the same animation and name again replaces the earlier list instead of adding to it.
    m_events[{animation, name}] = std::move(times);
}

const std::vector<float>& NuvorActorClass::GetAnimationEventTimes(const std::string& name) const {
    static const std::vector<float> kNone;
    // The lookup uses the filed number m_animation, so the same event name can have different
    // times per animation. The reference returned for a missing entry is to a static empty list
    // and stays valid; one to a filed list changes if that event is filed again.
    auto it = m_events.find({m_animation, name});
    return it == m_events.end() ? kNone : it->second;
}


double NuvorActorClass::BlendSeconds() const {
    switch (m_owner ? m_owner->GetState() : 0) {
    case 0x20001: return double(0.15f);
    case 0x50003: return 0.5;
    case 0x60006: return double(0.3f);
    case 0xA0001: return double(0.1f);
    default: return 0.25;
    }
}

std::string NuvorActorClass::ReportName() const {
    if (!m_owner) return std::string();
    if (m_owner->key.Kind() != EntityKinds::kPlayer) return m_owner->GetName();
    // A player is named by its race and gender.
    static constexpr std::pair<uint32_t, int> kRaceTexts[] = {
        {0x170100, 1905283}, {0x170180, 1905282}, {0x170200, 1905285}, {0x170280, 1905284},
        {0x170400, 1905287}, {0x170480, 1905286}, {0x170800, 1905290}, {0x170880, 1905289},
        {0x172000, 1905294}, {0x172080, 1905293}, {0x178000, 1905292}, {0x178080, 1905291}};
    // Three outcomes: a script that is no player script keeps this number, a player whose race is
    // not in the table gets 1905295, and a listed race gets its own text, such as 0x170200 giving
    // 1905285. A missing text ends as an empty string.
    int text = 1905296;  // no template
    if (const auto* player = dynamic_cast<const CPlayerScript*>(m_script)) {
        text = 1905295;
        for (const auto& [race, id] : kRaceTexts)
            if (race == player->Race) text = id;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* words = texts ? texts->GetText(text) : nullptr;
    return words ? words : std::string();
}

bool NuvorActorClass::SetAnimation(int number, bool loop, int arg) {
    (void)arg;
    // A request made before loading is dropped, not stored. The caller has to ask again, or the
    // model starts with what StartAnimationNumber picks for the owner's state.
    if (!IsLoaded()) return false;
    // Callers may therefore ask for the same looping animation every frame without freezing it on
    // its first pose. A play-once request with the current number does go on and starts again.
    if (loop && number == m_animation) return false;  // a looping play is not restarted
    // A new animation of an interactive entity: its hit and swing moments start over.
    if (m_owner && IsInteractiveNetKind(m_owner->key))
        if (auto* living = dynamic_cast<CBiotic*>(m_owner); living && living->GetAniSF())
            living->GetAniSF()->ResetTempo();
    const std::string name = ActorAnimationName(number, 260);
    if (NuvorActorInstance* instance = GetActorInstance()) {
        NuvorCoreModel* core = instance->GetModel() ? instance->GetModel()->GetCoreModel() : nullptr;
        // The core model answers -1 for a name it does not hold. The report is a side effect only;
        // the request below is made and the number is filed in either case.
        if (core && core->getCoreAnimationId(name) == -1) {
            char body[512];
            std::snprintf(body, sizeof body, "ID:%x, Type:%x, ActorName : %s | Ani Frame : %d | miss ani %s ",
                          m_owner ? m_owner->key.id : 0u, m_owner ? m_owner->key.type : 0u, ReportName().c_str(),
                          number, name.c_str());
            SendBugReport(0, "ani missing report", body);
        }
        instance->SetAnimationByName(name, loop, BlendSeconds());
    }
    // A rider's mount stands, idles or runs with it.
    if (NuvorActorInstance* mount = m_owner ? m_owner->GetMountInstance() : nullptr) {
        const uint32_t state = m_owner->GetState();
        mount->SetAnimationByName(state == 0x5000A ? "ani_idle1" : state == 0x60015 ? "ani_run" : "ani_stand", loop,
                                  BlendSeconds());
    }
    // Filed even when no instance was found, since event lookup and the actor's own clock depend
    // on these fields. The clock and the ended flag go back to the start together; a leftover
    // m_ended would make the new animation look finished.
    m_animation = number;
    m_animationName = name;
    m_loop = loop;
    m_animTime = 0.0f;
    m_ended = false;
    return true;
}

void NuvorActorClass::SetUpperBodyAnimation(int number, float pitchDegrees) {
    static const char* const kSpine = "Bip01 Spine1";
    if (!IsLoaded()) return;
    // A call with -1 is let through even when nothing plays, so the spine is straightened again,
    // for instance on an instance that was lent in the meantime.
    if (number != -1 && number == m_upperBodyAnimation) return;
    m_upperBodyAnimation = number;
    NuvorActorInstance* instance = GetActorInstance();
    if (!instance) return;
    if (number == -1) {
        instance->SetBoneOverride(false, kSpine, 0.0f, 0.0f, 0.0f, 1.0f);
        instance->PlayUpperBodyLayer(std::string(), 1.0f, 0);
        return;
    }
    instance->PlayUpperBodyLayer(ActorAnimationName(number, 256), 0.8f, 1);
    if (pitchDegrees == 0.0f) {
        // Switching the override off matters when the previous upper-body animation was pitched;
        // otherwise its bend would stay on the spine.
        instance->SetBoneOverride(false, kSpine, 0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    // Yaw 0, roll 0: a turn about the bone's x axis.
    const gfx::Quaternion q = gfx::Quaternion::FromAngleAxis(pitchDegrees * 0.017453292f, gfx::Vector3(1, 0, 0));
    instance->SetBoneOverride(true, kSpine, q.x, q.y, q.z, q.w);
}

int NuvorActorClass::Advance(float seconds, float timeScale) {
    // A looping animation reports the end of each round as a play-once one reports its end: the states
    // that play one count its rounds or end after one (a pet's emote plays four, an NPC's idle action
    // one and back to standing; a walk takes its steps' sounds again each round).
    if (NuvorActorInstance* instance = GetActorInstance(); instance && instance->IsMixerOn())
        // Posed when drawn or asked for a bone: most of a crowd is neither.
        return instance->Update(double(seconds) * double(timeScale), false) ? 1 : 0;
    if (m_animation < 0) return 0;
    m_animTime += seconds * timeScale;
    // With an unknown clip length the time still adds up but no end is reported, so a state
    // waiting for the end keeps waiting until SetClipLength is called.
    if (m_clipLength <= 0.0f || m_animTime < m_clipLength) return 0;
    // The remainder is carried into the next round so that the rhythm does not drift: with a
    // 2-second clip, a time of 2.3 becomes 0.3. A step long enough for several rounds still
    // reports a single 1.
    if (m_loop) {
        while (m_animTime >= m_clipLength) m_animTime -= m_clipLength;
        return 1;
    }
    // The end is reported once; later steps return 0 until SetAnimation clears the flag.
    if (m_ended) return 0;
    m_ended = true;
    return 1;
}

// ---------------------------------------------------------------- per-object projected shadows

namespace {

constexpr float kShadowSize = 150.0f;
// How far around a caster the collision models' ground takes its shadow.
constexpr float kReceiverRange = 200.0f;
constexpr uint32_t kShadowShade = 4;

NuvorTerrainManager* WorldTerrain() { return g_pClientWorld ? g_pClientWorld->GetTerrainManager() : nullptr; }

float ShadowScale(const EntityObjectClass* owner) {
    const EntityCollisionBase* base = owner ? owner->GetCollisionBase() : nullptr;
    // The radius times 0.005 is held against a limit of 3 by both shadow passes: a radius of 400
    // gives 2 and is accepted, 800 gives 4 and is refused. An owner without a collision base gives
    // 0 and passes.
    return (base ? base->boundingRadius : 0.0f) * 0.005f;
}

ProjectedShadow* ShadowOf(NuvorActorInstance* instance) { return instance ? instance->GetShadow() : nullptr; }

// The frame clock's step of the current frame (the same for every caster drawn in it).
float FrameStep() {
    static double last = 0.0, step = 0.0;
    const double now = FrameClockNow();
    // Calls within one frame see the same clock value and get the same step, so the first caster
    // does not use up the time of the others. The very first call has nothing to measure against
    // and returns 0.
    if (now != last) {
        step = last == 0.0 ? 0.0 : now - last;
        last = now;
    }
    return float(step);
}

}  // namespace

bool NuvorActorClass::HoldsShadowSurface() const {
    ProjectedShadow* shadow = ShadowOf(GetActorInstance());
    return shadow && shadow->HoldsTexture();
}

bool NuvorActorClass::AcquireShadowSurface(NuvorActorInstance* second) {
    ProjectedShadow* shadow = ShadowOf(GetActorInstance());
    if (!shadow) return false;
    // The second instance's texture is taken on a best-effort basis: its failure does not change
    // the result, which speaks for the main instance alone.
    if (ProjectedShadow* other = ShadowOf(second); other && !other->HoldsTexture()) other->AcquireTexture();
    return shadow->HoldsTexture() || shadow->AcquireTexture();
}

void NuvorActorClass::ReleaseShadowSurface(NuvorActorInstance* second) {
    if (ProjectedShadow* shadow = ShadowOf(GetActorInstance())) shadow->ReleaseTexture();
    if (ProjectedShadow* other = ShadowOf(second)) other->ReleaseTexture();
}

bool NuvorActorClass::RenderShadowSurface(NuvorActorInstance* second) {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (!device || device->IsDeviceLost() || !m_owner || !IsLoaded() || !WorldTerrain()) return false;
    if (ShadowScale(m_owner) > 3.0f) return false;
    const Vector3& p = m_owner->position;
    const float frame = FrameStep();
    bool drawn = false;
    int option = 0;
    for (NuvorActorInstance* instance : {GetActorInstance(), second}) {
        ProjectedShadow* shadow = ShadowOf(instance);
        // Counted before the skips below, so the main instance has index 0 and the second one
        // index 1 even when the main one holds no texture. The index is part of the caster key and
        // is handed to the shadow draw.
        const int fourth = option++;
        if (!shadow || !shadow->HoldsTexture()) continue;
        // The silhouette is drawn again every 1/15 s; between, the texture keeps the last one.
        if (shadow->rendered && shadow->refreshTimer > 0.0f) {
            // With steps of 0.02 s a draw leaves the timer at 0.02, the next frames bring it to
            // 0.04 and 0.06, and the fourth reaches 0.08, passes 1/15 and resets it to 0. The
            // frame after that draws again. Skipped frames do not count as drawn in the return
            // value.
            shadow->refreshTimer += frame;
            if (shadow->refreshTimer > ProjectedShadow::kRefreshSeconds) shadow->refreshTimer = 0.0f;
            continue;
        }
        // A caster that did not move, turn or change its pose or what it wears, seen from the same
        // eye under the same sun, keeps the silhouette the texture holds.
        std::vector<uint32_t> key = ProjectedShadow::CasterKey(*instance, gfx::Vector3(p.x, p.y, p.z), uint32_t(fourth));
        if (shadow->HoldsCaster(key)) {
            drawn = true;
        } else {
            // The old key is dropped before the texture is touched. If the pass then fails, no key
            // claims that the texture still holds a matching silhouette.
            shadow->SetCasterKey({});
            if (!shadow->BeginCasterPass(instance->GetWorld(), p.x, p.y, p.z, uint32_t(kShadowSize), kShadowShade,
                                         kShadowShade, kShadowShade, 1.0f))
                continue;
            // The silhouette: the caster's meshes with the shadow-caster effect, drawn at once.
            instance->Render(255, 255, 255, 255, 1, 19, 0, uint8_t(fourth), 0);
            // Rendering an instance only queues it, so the queue must be flushed while the caster
            // pass is open. Flushed after EndCasterPass, the silhouette would miss the shadow
            // texture.
            g_pNuvor3D->FlushFrame(true);
            if (shadow->EndCasterPass()) {
                shadow->rendered = true;
                shadow->SetCasterKey(std::move(key));
                drawn = true;
            }
        }
        shadow->refreshTimer += frame;
        if (shadow->refreshTimer > ProjectedShadow::kRefreshSeconds) shadow->refreshTimer = 0.0f;
    }
    return drawn;
}

std::vector<ShadowVertex> NuvorActorClass::CollectShadowReceivers() const {
    std::vector<ShadowVertex> receivers;
    SceneGraphClass* scene = g_pSceneGraph;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!m_owner || !scene || !camera) return receivers;
    const Vector3& p = m_owner->position;
    const gfx::Vector3 eye = camera->GetPosition();
    const gfx::Vector3 boxMin(p.x - kReceiverRange, p.y - kReceiverRange, p.z - kReceiverRange);
    const gfx::Vector3 boxMax(p.x + kReceiverRange, p.y + kReceiverRange, p.z + kReceiverRange);
    scene->CollectInRangeCA(p, kReceiverRange);
    // The query's result list is reused by the next query: copy it first.
    const std::vector<EntityObjectClass*> near = scene->GetRangeResults();
    std::vector<Triangle*> triangles;
    for (EntityObjectClass* entity : near) {
        NuvorActorClass* actor = entity ? entity->GetActor() : nullptr;
        if (!actor || !actor->IsLoaded() || !entity->collisionBase || entity->collisionBase->GetShape() != 2) continue;
        // A broad range query comes first; the box around the owner then limits which triangles
        // are taken from each collision model, so a large building nearby does not hand over its
        // whole mesh.
        entity->collisionBase->CollectTriangles(entity, triangles, boxMin, boxMax, false, 0.0f);
    }
    for (Triangle* t : triangles) {
        // Walls and steep slopes would stretch the shadow: only ground that faces up enough.
        const gfx::Vector3& n = t->UnitNormal();
        if (std::fabs(n.x + n.z) > std::fabs(n.y)) continue;
        for (int i = 0; i < 3; ++i) {
            const gfx::Vector3& v = t->Vertex(i);
            ShadowVertex out;
            // Positions are relative to the camera as it stands now, so the list is good for the
            // current frame only and must be collected again once the eye moves.
            out.x = v.x - eye.x;
            out.y = v.y + 1.0f - eye.y;
            out.z = v.z - eye.z;
            receivers.push_back(out);
        }
    }
    // The triangles are given back after their vertices have been copied into the receivers;
    // nothing returned points into them.
    PhysicsClass::ReleaseTriangles(triangles);
    return receivers;
}

bool NuvorActorClass::RenderProjectedShadow(NuvorActorInstance* second) {
    NuvorTerrainManager* terrain = WorldTerrain();
    if (!m_owner || !IsLoaded() || !terrain || ShadowScale(m_owner) > 3.0f) return false;
    const Vector3& p = m_owner->position;
    bool drawn = false;
    std::vector<ShadowVertex> receivers;
    bool collected = false;
    for (NuvorActorInstance* instance : {GetActorInstance(), second}) {
        ProjectedShadow* shadow = ShadowOf(instance);
        if (!shadow || !shadow->HoldsTexture() || !shadow->rendered) continue;
        // Receivers are gathered at the first instance that really has a shadow to lay down and
        // are shared with the second. A frame without a usable shadow thus skips the scene query.
        if (!collected) {
            receivers = CollectShadowReceivers();
            collected = true;
        }
        // Origin and scale match those given to BeginCasterPass in RenderShadowSurface. Changing
        // them in one place alone would shift or stretch the shadow against its caster.
        shadow->SetupProjection(instance->GetWorld(), p.x, p.y, p.z, 1.0f);
        shadow->Project(terrain, gfx::Vector3(p.x, p.y, p.z), receivers.empty() ? nullptr : &receivers, 1.0f, false,
                        nullptr);
        drawn = true;
    }
    return drawn;
}

// ---------------------------------------------------------------- distance fade and scene drawing

namespace {

float g_movingObjectDistance = 8000.0f;
float g_detailObjectDistance = 8000.0f;
constexpr float kFarStaticDistance = 12000.0f;  // kind 71 and plain static objects
constexpr int32_t kTranslucentAlpha = 120;

double PerfSeconds() { return double(plat::PerfCounter()) / double(plat::PerfFrequency()); }

float CollisionRadius(const EntityObjectClass* owner) {
    const EntityCollisionBase* base = owner ? owner->GetCollisionBase() : nullptr;
    return base ? base->boundingRadius : 0.0f;
}

float CameraFar() {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    return camera ? camera->GetFar() : 0.0f;
}

bool IsStaticKind(const EntityObjectClass* owner) { return (owner->categoryMask & kCategoryStaticModel) != 0; }

}  // namespace

void NuvorActorClass::SetDrawDistances(float movingObjects, float detailObjects) {
    g_movingObjectDistance = movingObjects;
    g_detailObjectDistance = detailObjects;
}

float NuvorActorClass::GetMovingObjectDistance() { return g_movingObjectDistance; }
float NuvorActorClass::GetDetailObjectDistance() { return g_detailObjectDistance; }

float NuvorActorClass::CameraDistance(const EntityObjectClass* owner) {
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    // A missing owner or camera reads as distance 0, that is, as near. The result can also be
    // negative when the eye stands inside the owner's radius.
    if (!owner || !camera) return 0.0f;
    const gfx::Vector3& eye = camera->GetPosition();
    const float dx = owner->position.x - eye.x, dz = owner->position.z - eye.z;
    // Height is left out: offsets of 300 and 400 with a radius of 80 give 500 - 80 = 420, however
    // high the camera is.
    return std::sqrt(dx * dx + dz * dz) - CollisionRadius(owner);
}

bool NuvorActorClass::WithinDrawDistance(const EntityObjectClass* owner) const {
    if (!owner) return false;
    const float d = CameraDistance(owner);
    const int kind = owner->key.Kind();
    // Half the draw distance leaves room for the fade: with 8000, a moving object nearer than 4000
    // is shown whole at once, while one further out goes through the timed fade.
    if (!IsStaticKind(owner)) return kind == 71 ? d < kFarStaticDistance : d < g_movingObjectDistance * 0.5f;
    if (owner->secondPass) return d < g_detailObjectDistance * 0.5f;
    // Kind 7 is kept out because PrepareSceneDraw resets a near owner to level 0, which would undo
    // the billboard level chosen by UpdateFadeTarget.
    if (kind == 7) return false;
    return d < kFarStaticDistance;
}

int NuvorActorClass::UpdateFadeTarget(const EntityObjectClass* owner) {
    if (!owner) return fade.target = 0;
    const float d = CameraDistance(owner);
    const float radius = CollisionRadius(owner);
    const float far = std::max(radius, CameraFar() - 1000.0f);
    const float base = far - 5000.0f;
    const int kind = owner->key.Kind();
    int level = fade.target;
    if (IsStaticKind(owner) && owner->secondPass) {
        level = d > g_detailObjectDistance - 100.0f ? -1 : 0;
    } else if (IsStaticKind(owner) && kind != 7) {
        // For a camera far value of 20000 and a radius of 100, far is 19000 and base 14000. The
        // limit is then the smaller of 15000 and 14000, and the object hides beyond 13000, well
        // before the far plane could cut it.
        const float limit = std::min(std::max(6.0f * radius, 15000.0f), base);
        level = d > limit - 1000.0f ? -1 : 0;
    } else if (kind == 7) {
        // Trees turn into billboards far away; in the two bands between, a few switch each frame
        // so that a whole forest does not change at once.
        const float limit = far > 70000.0f ? far - 15000.0f : far > 40000.0f ? far - 10000.0f : base;
        // A switch in the bands needs the last one to be finished, so a tree does not turn back
        // halfway. Between 35000 and 40000 trees drift to the billboard, between 30000 and 35000
        // back to the model, with about one chance in a hundred per call; the rest keep their
        // level.
        const bool settled = fade.target == fade.current;
        if (d > limit - 1000.0f) level = -1;
        else if (d > 40000.0f) level = 1;
        else if (d > 35000.0f) {
            if (settled && fade.target != 1 && RandomIntRange(0, 1000) <= 10) level = 1;
        } else if (d > 30000.0f) {
            if (settled && fade.target != 0 && RandomIntRange(0, 1000) <= 10) level = 0;
        } else {
            level = 0;
        }
    } else {
        if (kind == 22 || kind == 71)
            level = d > std::min(std::max(6.0f * radius, 15000.0f), base) - 1000.0f ? -1 : 0;
        // A margin of 100 on both sides stops flicker at the border: with 8000, the owner hides
        // beyond 8100 and shows again below 7900. In between, kinds other than 22 and 71 keep the
        // level they had.
        if (d > g_movingObjectDistance + 100.0f) level = -1;
        else if (d < g_movingObjectDistance - 100.0f) level = 0;
    }
    return fade.target = level;
}

void NuvorActorClass::UpdateFade(const EntityObjectClass* owner) {
    if (fade.disabled) return;
    // The target is held while a fade runs, so an owner moving back and forth over a limit
    // finishes one change before the next is chosen.
    if (!fade.fading) UpdateFadeTarget(owner);
    const auto settle = [this] {
        fade.fading = false;
        fade.current = fade.target;
        fade.alpha = fade.target == -1 ? 0 : 255;
        fade.opaque = fade.target == -1 ? 0 : 1;
    };
    if (fade.target == fade.current) {
        // The target can be set back to the current level while a fade is under way, because
        // UpdateFadeTarget is also called from outside; the fade then ends at once at that level.
        if (fade.fading) settle();
        return;
    }
    const double now = PerfSeconds();
    if (!fade.fading) {
        fade.fading = true;
        fade.start = float(now);
    }
    const float elapsed = float(now) - fade.start;
    if (elapsed > fade.duration) {
        settle();
        return;
    }
    // After 0.25 s of a 1-second fade the value is int(63.75) = 63. Fading in uses 63, fading out
    // turns it round to 192. The clamp keeps the result within a byte.
    int alpha = std::clamp(int(elapsed / fade.duration * 255.0f), 0, 255);
    // Towards the hidden level, and from the model to its billboard, the model fades out.
    if (fade.target == -1 || (fade.current == 0 && fade.target == 1)) alpha = 255 - alpha;
    fade.alpha = alpha;
    fade.opaque = 0;
    // Kind 7 stays opaque during a change, yet the timer still runs: fade.current moves to the new
    // level, and with it the model to its billboard, only when the duration has passed.
    if (owner && owner->key.Kind() == 7) {
        fade.alpha = 255;
        fade.opaque = 1;
    }
}

void NuvorActorClass::SetTranslucent(bool on) {
    // The disabled flag stops both UpdateFade and the near reset in PrepareSceneDraw, either of
    // which would overwrite the fixed alpha. Switching it off restores full opacity but leaves the
    // levels as they were.
    fade.disabled = on;
    fade.alpha = on ? kTranslucentAlpha : 255;
    fade.opaque = on ? 0 : 1;
}

bool NuvorActorClass::PrepareSceneDraw(int pass, EntityObjectClass* owner) {
    if (!owner || !IsLoaded()) return false;
    if (fade.current == -1 && fade.target == -1) {
        // A hidden actor skips UpdateFade, so this is where it finds out that it has come into
        // range. Other passes do not look again and rely on pass 0 for that.
        if (pass == 0) UpdateFadeTarget(owner);
        if (fade.current == -1 && fade.target == -1) return false;
    }
    if (!fade.disabled && WithinDrawDistance(owner)) {
        fade.opaque = 1;
        fade.alpha = 255;
        // Bringing target and current together cancels a running fade, so an owner that turns up
        // close is solid in its first frame.
        fade.current = fade.target = 0;
        fade.fading = false;
    }
    return true;
}

uint32_t NuvorActorClass::ShadeColour(const EntityObjectClass* owner) {
    const CStaticProjectShadowManager* trees = CStaticProjectShadowManager::GetInstance();
    return trees && trees->IsUnderTreeShadow(owner) ? 127u : 255u;
}

bool NuvorActorClass::DrawOwner(EntityObjectClass* owner, NuvorActorInstance* second, uint32_t alpha, uint32_t colour) {
    const Vector3 position = owner->GetDrawPosition();
    const float scale = owner->scale.x * owner->currentScale;
    bool drawn = Render(position, owner->angles, scale, alpha, owner->GetDrawNormal(), colour);
    if (second) {
        PlaceInstance(second, position, owner->angles, scale, owner->GetDrawNormal());
        // The second instance's Render stands on the left of the "or" so that it runs even when
        // the first one was drawn; swapped, the mount would vanish under a visible rider.
        drawn = second->Render(alpha, colour, colour, colour) || drawn;
    }
    return drawn;
}

bool CDynamicActor::Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second) {
    if (!PrepareSceneDraw(pass, owner)) return false;
    // Passes other than 0 draw at full alpha and colour and do not step the fade, so extra passes
    // in a frame cannot change the fade's level.
    if (pass != 0) return DrawOwner(owner, second, 255, 255);
    const bool drawn = DrawOwner(owner, second, DrawAlpha(), ShadeColour(owner));
    UpdateFade(owner);
    return drawn;
}

bool StaticActorClass::Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second) {
    if (!PrepareSceneDraw(pass, owner)) return false;
    if (pass != 0) return DrawOwner(owner, second, 255, 255);
    bool drawn = false;
    // A model of LOD type 2 asks the billboard textures of BillboardLODData.bin first.
    if (fade.current == 1 && GetScript() && GetScript()->ActorLodType == 2)
        if (Billboard_LOD_Texture_Handler* handler = Billboard_LOD_Texture_Handler::GetInstance())
            drawn = handler->DrawBillboard(owner->key.type,
                                           gfx::Vector3(owner->position.x, owner->position.y, owner->position.z),
                                           DrawAlpha());
    if (!drawn && fade.current == 1 && billboardPicture && billboardPicture->IsValid())
        if (ActorBillboard* billboards = g_pNuvor3D ? g_pNuvor3D->GetActorBillboard() : nullptr) {
            ActorBillboard::Entry entry;
            entry.position = gfx::Vector3(owner->position.x, owner->position.y, owner->position.z);
            entry.width = float(billboardPicture->GetWidth()) * owner->scale.x;
            entry.height = float(billboardPicture->GetHeight()) * owner->scale.x;
            // Alpha goes into the top byte over white: 255 gives 0xFFFFFFFF and 128 gives
            // 0x80FFFFFF.
            entry.color = DrawAlpha() << 24 | 0xFFFFFFu;
            entry.texture = billboardPicture->GetTexture();
            billboards->Queue(entry);
            // A picture without width or height does not count as drawn, and the model is drawn
            // below instead.
            drawn = entry.width > 0.0f && entry.height > 0.0f;
        }
    if (!drawn) drawn = DrawOwner(owner, second, DrawAlpha(), ShadeColour(owner));
    if (fade.disabled) return drawn;
    if (!drawn) {
        // When nothing was drawn the fade is not stepped. An owner out of range is put back to
        // fully hidden with no fade running, so it later fades in from the start; one still in
        // range keeps its state and just gets a fresh target.
        if (UpdateFadeTarget(owner) == -1) fade = ActorFade{.target = -1};
    } else {
        UpdateFade(owner);
    }
    return drawn;
}
