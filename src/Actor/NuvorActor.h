#pragma once
// The game's actors: an entity's model, made of parts that the actor cache loads (at once or on
// its loader threads). A static actor draws scenery; a dynamic actor is animated.
#include "Actor/ActorCacheManager.h"
#include "Network/NuvorID.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EntityObjectClass;
class CEntityScript;
class NuvorActorInstance;
struct ShadowVertex;

// The distance fade of one actor: the level it should show (-1 hidden, 0 its model, 1 its far
// billboard) and the alpha of the change under way. Starts hidden and see-through, so that an
// actor first seen at mid distance fades in rather than popping up for one frame.
struct ActorFade {
    bool disabled = false;  // the translucent mode holds its own alpha
    int32_t target = 0;
    int32_t opaque = 0;     // 1 draw fully opaque, 0 use alpha
    bool fading = false;
    float start = 0.0f;     // performance-clock seconds
    float duration = 1.0f;
    int32_t alpha = 0;
    int32_t current = -1;
};

class NuvorActorClass {
public:
    NuvorActorClass(EntityObjectClass* owner, const CEntityScript* script, bool isStatic);
    // Its parts' instances go back to the actor cache.
    virtual ~NuvorActorClass();

    // True once every part has arrived; the call in which the last one arrives switches the parts'
    // mixers on, starts the owner's animation and completes its collision, once.
    virtual bool IsLoaded();
    // The instance a transformed player borrows, else the first part's (null until loaded).
    NuvorActorInstance* GetActorInstance() const;
    void SetPartsAnimating(bool on);
    // Whether every part has arrived, without handing arrivals to the owner (any thread).
    virtual bool AllPartsArrived() const;
    // The owner was released: parts not yet made are not made at all (any thread).
    void AbandonLoading();
    // Starts animation number (its name from the animation-name table) on the instance; false when
    // not loaded or when a looping number already plays. A name the model lacks is reported ("ani
    // missing report") and still asked for.
    virtual bool SetAnimation(int number, bool loop, int arg);
    int GetAnimation() const { return m_animation; }
    // The upper-body animation: number -1 ends it and straightens the spine; another number plays
    // over the running animation (a number already playing is not restarted) with the spine
    // ("Bip01 Spine1") pitched by the angle in degrees, straight at 0. Only once loaded.
    void SetUpperBodyAnimation(int number, float pitchDegrees);
    int GetUpperBodyAnimation() const { return m_upperBodyAnimation; }
    // Plays the current animation again from its start, looping (a model that changed under the
    // actor takes up what it was playing); false when not loaded or nothing plays.
    bool ReplayAnimation() {
        const int number = m_animation;
        if (number < 0 || !IsLoaded()) return false;
        m_animation = -1;
        return SetAnimation(number, true, 0);
    }
    bool IsLooping() const { return m_loop; }
    // Steps the mixer by seconds x time scale and poses the model; 1 when the main animation ended or
    // a looping one ended a round (without an instance: the clip length set below measures the play).
    virtual int Advance(float seconds, float timeScale);
    // Length of the current animation's clip, once its data is known (0 = unknown, never ends).
    void SetClipLength(float seconds) { m_clipLength = seconds; }
    // Percent of the current animation played (0 while its length is unknown).
    float GetAnimationProgress() const;
    // Named events of an animation with their times in percent of its length ("GenStruckEffect",
    // "GenItemSwingSound"), filed when the model's animations load.
    void SetAnimationEvents(int animation, const std::string& name, std::vector<float> times);
    // The times of the named event in the current animation, in list order; empty when none.
    const std::vector<float>& GetAnimationEventTimes(const std::string& name) const;

    // Places the drawn instance (the lent one of a transformed player, else the current part's)
    // at the owner's place and queues it for this frame's drawing; true when it is in view.
    // With a ground normal the instance stands tilted onto that slope.
    bool Render(const Vector3& position, const Vector3& angles, float scale, uint32_t alpha = 255,
                const Vector3* groundNormal = nullptr, uint32_t colour = 255);
    // Draws the owner for a pass (untinted, as that pass wants it) or, with pass 0, for the scene:
    // faded by distance and darkened under a tree's shadow. True when something was queued.
    virtual bool Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second = nullptr) {
        (void)pass, (void)owner, (void)second;
        return false;
    }

    // ---- distance fade
    // The two draw distances (both 8000 until the options set them): moving objects (6000, 7000
    // or 8000) and detail objects (16000, 8000, or 0 with detail objects off).
    static void SetDrawDistances(float movingObjects, float detailObjects);
    static float GetMovingObjectDistance();
    static float GetDetailObjectDistance();
    // Horizontal distance from the camera to the owner, less its collision radius.
    static float CameraDistance(const EntityObjectClass* owner);
    // Near enough to be drawn whole without fading.
    bool WithinDrawDistance(const EntityObjectClass* owner) const;
    // The level the owner should show at its distance, stored as the fade's target.
    int UpdateFadeTarget(const EntityObjectClass* owner);
    // Steps the fade towards the target (run after drawing).
    void UpdateFade(const EntityObjectClass* owner);
    // Hidden or stealthed players: a fixed see-through alpha that the distance fade leaves alone.
    void SetTranslucent(bool on);
    bool IsTranslucent() const { return fade.disabled; }
    // The alpha the scene draws the model with.
    uint32_t DrawAlpha() const { return fade.opaque ? 255u : uint32_t(std::clamp(fade.alpha, 0, 255)); }
    ActorFade fade;
    // Places one instance: plain by its angles, or also turned so that its up axis is the ground
    // normal (none, or a normal straight up, places it plain).
    static void PlaceInstance(NuvorActorInstance* instance, const Vector3& position, const Vector3& angles, float scale,
                              const Vector3* groundNormal);

    // Per-object projected shadows: the caster pass draws the instance (and a second one, the
    // mount) from the sun into its shadow texture; the receiver pass lays that texture on the
    // ground around the owner. Both need a loaded actor, a terrain and a held texture, and skip
    // owners too large for a 128-texel shadow.
    bool RenderShadowSurface(NuvorActorInstance* second = nullptr);
    bool RenderProjectedShadow(NuvorActorInstance* second = nullptr);
    // The ground of collision models within reach of the owner that faces up enough, as
    // camera-relative triangles raised by 1 (extra receivers of the shadow).
    std::vector<ShadowVertex> CollectShadowReceivers() const;
    // Takes (or gives back) the shadow textures of the instance and the second one; true when the
    // instance holds one afterwards.
    bool AcquireShadowSurface(NuvorActorInstance* second = nullptr);
    void ReleaseShadowSurface(NuvorActorInstance* second = nullptr);
    bool HoldsShadowSurface() const;

    bool IsStatic() const { return m_isStatic; }
    void AddPart(std::shared_ptr<ActorPart> part) { m_parts.push_back(std::move(part)); }
    const std::vector<std::shared_ptr<ActorPart>>& GetParts() const { return m_parts; }
    EntityObjectClass* GetOwner() const { return m_owner; }
    bool WasDrawn() const { return m_drawn; }
    // The actor's configured movement value (16 bits): its template's walking speed, else the
    // walkers' forward speed. Kind-51 NPCs move by it.
    uint16_t GetMoveValue() const { return m_moveValue; }
    void SetMoveValue(uint16_t value) { m_moveValue = value; }
    void SetDrawn(bool drawn) { m_drawn = drawn; }
    float highlight = 0.0f;  // written by the owner each drawn frame
    // Head height over the owner measured while it stood (0 until then): the names over heads
    // keep their place while the body bobs or bends.
    float cachedHeadHeight = 0.0f;
    const CEntityScript* GetScript() const { return m_script; }
    // The attack form of the last attack animation (12: the second form, with its own hit effects).
    int32_t attackVariant = 0;
    // A siege building's status: the part of that number is the look drawn (the first part when
    // it has none).
    int32_t statusWord = -1;

protected:
    // Steps 1-3 of a scene draw shared by both actor kinds: false when nothing is to be drawn.
    bool PrepareSceneDraw(int pass, EntityObjectClass* owner);
    // The tint of the owner: half bright under a tree's shadow.
    static uint32_t ShadeColour(const EntityObjectClass* owner);
    bool DrawOwner(EntityObjectClass* owner, NuvorActorInstance* second, uint32_t alpha, uint32_t colour);

private:
    void OnInstanceLoaded(NuvorActorInstance* instance);
    // The animation number an arriving model starts with for the owner's kind and state (-1 its
    // first animation, -2 none); played, when set, is the number actually played.
    int StartAnimationNumber(int* played) const;
    // Blend time of a new animation by the owner's state.
    double BlendSeconds() const;
    // The owner as a missing-animation report names it: a player by race and gender.
    std::string ReportName() const;

    EntityObjectClass* m_owner;
    const CEntityScript* m_script;
    bool m_isStatic;
    std::vector<std::shared_ptr<ActorPart>> m_parts;
    std::vector<bool> m_taken;  // arrivals already seen
    bool m_collisionDue = false;
    int m_animation = -1;
    std::string m_animationName;  // the models' name of m_animation, asked each frame for its progress
    int m_upperBodyAnimation = -1;
    bool m_loop = true;
    bool m_ended = false;
    float m_animTime = 0.0f;
    float m_clipLength = 0.0f;
    bool m_drawn = false;
    std::map<std::pair<int, std::string>, std::vector<float>> m_events;
    bool m_started = false;
    uint16_t m_moveValue = 0;
};

class Billboard;

class StaticActorClass : public NuvorActorClass {
public:
    StaticActorClass(EntityObjectClass* owner, const CEntityScript* script) : NuvorActorClass(owner, script, true) {}
    using NuvorActorClass::Render;
    // At the far level a tree shows its billboard in place of the model.
    bool Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second = nullptr) override;
    std::string billboard;  // billboard name when the template has one
    Billboard* billboardPicture = nullptr;  // the engine's picture of it, owned by the engine
};

class CDynamicActor : public NuvorActorClass {
public:
    CDynamicActor(EntityObjectClass* owner, const CEntityScript* script) : NuvorActorClass(owner, script, false) {}
    using NuvorActorClass::Render;
    bool Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second = nullptr) override;
};
