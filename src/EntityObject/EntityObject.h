#pragma once
// Base of every entity object and the whole class of the plain kinds (scenery, vegetation,
// effects, sounds, portals, triggers): placement, names and title, category mask, actor, collision
// base, and the small visual states every entity shares (highlight, struck shake, scale, tilt).
#include "Actor/CollisionBase.h"
#include "EntityObject/StateMachine.h"

#include <cstdint>
#include <memory>
#include <string>

class NuvorActorClass;
class SpherePack;
class CEntityEffectList;
class NuvorActorInstance;

// lo + |r1 - r2| / 32767 x (hi - lo) over two draws of the runtime's generator; leans toward lo.
float RandomFloatRange(float a, float b);
// b when a = b, else a..b inclusive from one draw of the runtime's generator (bounds in either order).
int RandomIntRange(int a, int b);
// a when a = b, else a + rand() % (|b - a| + 1).
int RandomIntSpan(int a, int b);
// a when a = b, else a + rand() / 32767 x |b - a|.
float RandomFloatSpan(float a, float b);

class CBiotic;
class EntityObjectClass : public StateMachine {
public:
    EntityObjectClass();
    ~EntityObjectClass() override;

    virtual void Init(const EntityKey* key, const std::string& title, const std::string& name, const Vector3& position,
                      const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState);
    virtual void Update();
    virtual void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19);
    virtual void OnVisible() {}
    virtual void OnHidden() {}
    virtual void UpdateAttackEffects() {}
    virtual void StopEffects() {}
    virtual void UpdateAnimation();
    virtual void RenderActor();
    // The living entity (life, mana, skills) this is, or null: what the movement step asks of every
    // entity around a walker, many times a step (a cast cost more than the rest of its test).
    virtual const CBiotic* AsBiotic() const { return nullptr; }

    void SetTitle(const std::string& title, int titleId);
    // Titles are the achievements of kind 81: the first whose shown name is the text gives its id
    // less 0x510000 as the title id; 0 when none.
    void FindTitleId(const std::string& title);
    // The achievement record of the title, null without one.
    const uint8_t* GetTitleRecord() const;
    // The sum of the title's bonuses to the stat.
    int GetTitleBonus(int stat) const;
    // The title's shown name; empty without a title or an entity.
    static std::string GetTitleName(const EntityObjectClass* entity);
    // The shown name of a title id (through the achievement manager's title map and the title
    // table); empty for 0 or an unknown id.
    static std::string GetTitleNameById(int titleId);
    bool Activate();
    bool Deactivate();
    void SetTargetScale(float f);
    void ApproachScale();
    void SetHighlightFull();
    void StartHighlightFade();
    // The highlight of a drawn character for the millisecond clock now.
    float ComputeHighlight(uint32_t nowMs);
    bool AcceptUpdateSequence(uint32_t sequence);
    uint8_t GetRenderOption() const { return renderOptions[1]; }
    int GetCurrentAnimation() const;
    bool HasLoadedActor() const;
    void ResetForReuse();
    void AdvanceActor(bool place);
    // The content switch that lets mounts and their riders follow the slope under the mount.
    static constexpr int kMountTiltSwitch = 205;
    static bool MountTiltOn();
    // The ground normal the last advance stood the actor on; null when it stands upright.
    const Vector3* GetDrawNormal() const { return drawTilted ? &groundNormal : nullptr; }
    // Whether a rider's mount is drawn in a pass: always, except in pass 19 when not asked for.
    static bool DrawsMountInPass(int pass, bool mountInPass19) { return pass != 19 || mountInPass19; }
    // Blob shadows a frame queues at most.
    static constexpr size_t kMaxBlobShadows = 10;
    // The mount a player sits on (drawn and shadowed with it); null for everyone else.
    NuvorActorInstance* GetMountInstance() const;
    // The shadow of an interactive character in view, by the engine's shadow mode.
    void QueueShadow(bool place);
    // Whether the entity's bounding sphere is not wholly outside the camera's view.
    bool IsInView() const;
    // A placed effect object (kind 12) whose effect is on.
    uint8_t effectShown = 0;
    CEntityEffectList* GetEffectList() const { return effectList.get(); }
    // Withdraws the effect list from the draw queue and deletes it.
    void DropEffectList();

    int GetKind() const { return key.Kind(); }
    uint32_t GetTypeWord() const { return key.type; }
    uint32_t GetId() const { return key.id; }
    const std::string& GetName() const { return name; }
    const std::string& GetDisplayName() const { return displayName; }
    NuvorActorClass* GetActor() const { return actor.get(); }
    // Whether this frame's main pass drew the figure (in view and not faded out): what its label needs.
    bool DrawnThisFrame() const;
    EntityCollisionBase* GetCollisionBase() const { return collisionBase.get(); }
    // The drawn position: the stored one plus the struck shake's offset of the last advance.
    Vector3 GetDrawPosition() const {
        return Vector3(position.x + shakeOffset.x, position.y + shakeOffset.y, position.z + shakeOffset.z);
    }

    int32_t pushResistance = 0;
    uint8_t released = 0;
    // A window's preview copy (the style and costume previews): never picked by the mouse.
    uint8_t previewOnly = 0;
    Vector3 position;
    Vector3 angles;
    Vector3 velocity;
    SpherePack* cullingSphere = nullptr;
    std::unique_ptr<EntityCollisionBase> collisionBase;
    uint32_t categoryMask = 0;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::unique_ptr<NuvorActorClass> actor;
    uint32_t updateSequence = 0;
    int32_t soundChannel = -1;
    float releaseTime = 0.0f;
    uint8_t updatedOnce = 0;
    int32_t shadowPass = 0;
    float shakeCounter = -1.0f;
    float shakeStart = 0.0f;
    float animationTimeScale = 1.0f;
    std::string displayName;
    std::string name;
    uint8_t extraEffectDone = 0;  // the etc-effect texture shift is on the model
    uint8_t extraEffectReported = 0;  // its missing actor was reported once
    std::string initialName;
    std::string title;
    int32_t titleId = 0;
    uint8_t renderOptions[3] = {};
    std::unique_ptr<CEntityEffectList> effectList;
    float soundDelay = 0.0f;
    int32_t soundPlaying = 0;
    double soundMark = 0.0;
    uint8_t active = 0;
    Vector3 groundNormal{0.0f, 1.0f, 0.0f};
    int32_t frameCounter = 0;
    float currentScale = 1.0f;
    float targetScale = 1.0f;
    float highlight = 0.0f;
    int32_t highlightMode = 0;  // 0 pulse, 1 hold, 2 fade
    uint32_t highlightStart = 0;
    uint8_t secondPass = 0;     // detail objects drawn after everything else
    int32_t renderPassWord = 0; // 0 normal, 2 shadow pass, 3 reflection pass
    uint32_t suppressionWord = 0;  // while not 0 the entity is drawn without its label
    uint8_t drawTilted = 0;  // the last advance stood the actor on its ground normal
    // The point light a hit switches on at the struck entity.
    struct HitLight {
        bool on = false;
        uint8_t second = 0;  // cleared by the hit
        float duration = 0.0f, range = 0.0f, intensity = 0.0f;
        Vector3 position, colour;
        float attenuation[3] = {};
    } hitLight;

private:
    void ClearReusableFields();
    // The normalised sum of the ground normals under the four corners of the mount model's box;
    // false (normal untouched) without physics or a loaded model.
    bool SampleMountGround(const NuvorActorInstance* mount);
    // SHOW_SOUND: a sound entity's template, ranges and channel over it.
    void RenderSoundInfo();
    Vector3 shakeOffset;
};

// Whether the sounds of an entity's animations are heard: always with content switch 191 off; with it
// on, an entity of kind 8 is heard only when it is the one the local player is linked to (a boarded
// vehicle).
bool IsEntitySoundAudible(const EntityObjectClass* entity);
