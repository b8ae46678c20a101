#pragma once
// One character shown in the gate scene (choice and creation screens): its model, where it stands
// and faces, its idle, walk-to-the-front-spot and back behaviour, and its name tag with an optional
// countdown over the head.
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Math.h"

#include <array>
#include <cstdint>
#include <string>

class GateDocFrameClass2;
class EntityObjectClass;
class NuvorItem;

class PlayerDisplayClass {
public:
    struct LabelRect {
        int32_t left, top, right, bottom;
    };
    enum State { kFacingCamera = 0, kAtFront = 1, kWalkingOut = 2, kWalkingBack = 3, kIdleAtHome = 4,
                 kIdleAtFront = 5, kArriving = 6, kStandingFront = 7 };
    static constexpr float kWalkSpeed = 400.0f;
    static constexpr float kIdleSeconds = 60.0f;
    static constexpr float kAnimationDone = 0.955f;
    static constexpr int kAnimStand = 131, kAnimSelected = 133, kAnimIdle = 132, kAnimArrive = 694,
                         kAnimFront = 698;
    static constexpr int kCountdownDayLimit = 86400;
    static constexpr int kEquipmentSlots = 30;
    static constexpr int kWeaponSlot = 5, kShieldSlot = 6;
    // Up to 1000 polls 20 ms apart while the model loads.
    static constexpr int kLoadPolls = 1000;
    static constexpr uint32_t kLoadPollMs = 20;
    // One worn item of a character record: equipment slot i is entry i.
    struct Equipment {
        uint32_t itemType = 0;
        uint32_t serial = 0;
    };

    PlayerDisplayClass(float x, float y, float z, GateDocFrameClass2* frame);
    ~PlayerDisplayClass();
    PlayerDisplayClass(const PlayerDisplayClass&) = delete;
    PlayerDisplayClass& operator=(const PlayerDisplayClass&) = delete;

    // Rebuilds the model of a character (type word, id) wearing its equipment (kEquipmentSlots
    // entries, or none): the main thread waits for the model while the actor cache can still make it.
    void UpdatePlayer(uint32_t typeWord, int32_t id, const Equipment* equipment);
    // Places the model at its spot turned to the facing direction and draws it; false without a
    // model or while it is not loaded.
    bool Show();
    // Moves the spot by (dx, dy, dz) and draws with the angles (pitch, facing yaw + yaw delta, roll).
    bool ShowMoved(float dx, float dy, float dz, float pitch, float yawDelta, float roll);
    // The name, and the countdown above it, over the model's head.
    void DrawNameTag(const std::string& name, int unused, bool showTimer, int32_t seconds);
    // Screen rectangles of the name tag (countdown, name) for a head projected at (sx, sy).
    static gfx::Rect CountdownRect(int sx, int sy);
    static gfx::Rect NameRect(int sx, int sy);
    // Starts a state: its spot, its facing and its animation (the display-state table).
    void SetAnimState(int state);
    // The per-frame state machine: idling, walking out and back, waiting for an animation's end.
    void UpdateState(double stepSeconds);
    void Update(double stepSeconds) { UpdateState(stepSeconds); }
    // Deletes the model and clears the pointer.
    void ReleaseActor();
    // Yaw of a facing direction flattened to the ground (z = 0 always gives -pi/2).
    static float FacingYaw(gfx::Vector3 direction);
    // The countdown over the name: "[h : m : s]" up to a day, else "<days> <text 517>".
    static std::string CountdownText(int32_t seconds);

    gfx::Vector3 homePos;
    gfx::Vector3 shownPos;
    gfx::Vector3 facing;
    std::array<LabelRect, 4> labelRects{{{102, 361, 257, 383}, {207, 368, 362, 390}, {654, 368, 809, 390},
                                         {748, 348, 903, 370}}};
    NuvorItem* shieldItem = nullptr;
    NuvorItem* weaponItem = nullptr;
    int32_t resetWord = 0;
    EntityObjectClass* actor = nullptr;
    int32_t animState = 0;
    int32_t animId = 0;
    float idleTime = 0.0f;
    GateDocFrameClass2* frame = nullptr;

    // Progress of the current play-once animation, 0..1; the model's clock sets it.
    float animationProgress = 0.0f;

private:
    gfx::Vector3 Ground(const gfx::Vector3& point) const;
    gfx::Vector3 FrontSpot() const;
    gfx::Vector3 AwayFromView() const;
    void StartAnimation(int id, bool loop);
    bool Draw(const gfx::Vector3& angles);
    // True once the model is loaded; false when it is not, or can no longer be (a part came without
    // a model, or the actor asked for none).
    bool WaitForModel();
    // One walk step towards the target; true on arrival (the step would pass it).
    bool WalkTowards(const gfx::Vector3& target, double stepSeconds);
};
