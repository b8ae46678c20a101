#pragma once
// The game camera: follows the local player at a pitch, a yaw and a wheel zoom, keeps the eye above
// the ground and in front of model collisions, and hands eye and look-at point to the engine
// camera each frame. It is an entity itself (its position is the eye). Beside the follow variants
// (modes 1-3 and the new camera of instance dungeons) it holds the developer cameras: the free
// camera and the test camera (mode 4), switched only by developer commands.
#include "Camera/RateTimer.h"
#include "EntityObject/EntityObject.h"
#include "app/base/Singleton.h"

#include <cstdint>

class NuvorCamera;

class HCamera : public EntityObjectClass, public Singleton<HCamera> {
public:
    static constexpr uint32_t kTypeWord = 0x100001;
    static constexpr float kHalfPi = 1.5707963f;

    // The zoom step, the pitch above which the camera pulls in, and the pull-in factor of a variant.
    struct ZoomConstants {
        float step, pullInPitch, pullInFactor;
    };
    static const ZoomConstants kMode1, kMode2, kMode3, kNewCamera, kMode4;

    HCamera(const EntityKey& key, NuvorCamera* engineCamera);
    // The camera of the engine root, key {0x100001, 1}.
    HCamera();
    ~HCamera() override;
    using EntityObjectClass::Update;

    void SetTarget(EntityObjectClass* entity);
    EntityObjectClass* GetTarget() const { return m_target; }
    void SetZoomLimits(EntityObjectClass* entity);
    void ZoomByWheel(int16_t notches);
    // A dungeon map is loaded (on): the dungeon camera (content 145) and its zoom limit; off: back
    // to the world's limit.
    void SetDungeonMode(bool on, float zoomLimit) {
        newCamera = on;
        maxZoom = int32_t(zoomLimit);
    }
    // The middle-button turn: close behind the player's side already, the camera swings round.
    void TurnBehind();
    void StartShake();
    gfx::Vector3 GetOrbitDirection() const;
    float GetLookHeight();
    bool IsDetached() const;
    void Update(float dt);

    // Developer cameras.
    void ResetFreeCamera();
    void SetFreeMode(bool on);
    void UpdateFreeCamera();
    void UpdateMode4(float dt);
    void DrawDebugInfo();

    // Read and written by mouse-look, keyboard turning, the game frame and the path finder.
    float GetYaw() const { return yaw; }
    void SetYaw(float radians) { yaw = radians; }
    float GetPitch() const { return pitch; }
    void SetPitch(float radians) { pitch = radians; }
    bool IsPathMove() const { return pathMove; }
    void SetPathMove(bool on) { pathMove = on; }
    bool IsMouseLook() const { return mouseLook; }
    void SetMouseLook(bool on) { mouseLook = on; }
    NuvorCamera* GetEngineCamera() const { return m_engineCamera; }
    void SetEngineCamera(NuvorCamera* camera) { m_engineCamera = camera; }

    // The shake's timer: entities read its tick and count; only the camera steps it.
    bool IsShaking() const { return shakeActive; }
    const RateTimer& GetShakeTimer() const { return m_shakeTimer; }
    int GetShakeTick() const { return m_shakeTimer.GetCount(); }
    // The height added to the look-at point by the shake this frame (0 without a shake).
    float GetShakeLift() const { return m_shakeLift; }

    float distance = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float lookHeight = 0.0f;
    float zoomLevel = -6.0f;
    float effectiveZoom = -10.0f;
    float zoomFactor = 1.0f;
    int32_t minZoom = -14, maxZoom = 3;
    int32_t mode = 1;
    bool freeMode = false, newCamera = false;
    bool mouseLook = false, pathMove = false;
    gfx::Vector3 followPoint;
    bool followActive = false, catchUp = false;
    bool interpolate = false, interpolateEye = false;
    bool shakeActive = false;
    float shakeStartTime = 0.0f;  // frame-clock seconds
    float shakeOffset = 2.0f;
    // Free and test cameras.
    float freeSpeed = 5.0f, freeSpeedStep = 0.1f, freeLookHeight = 150.0f, freeEyeHeight = 0.0f, freeZoom = 0.0f;
    float testForward = 0.0f, testStrafe = 0.0f;
    // Shared by every camera, kept across resets.
    static float testSpeed;

private:
    void UpdateMode1(float dt);
    void UpdateMode2(float dt);
    void UpdateMode3(float dt);
    void UpdateNewCamera(float dt);
    // Follow point of mode 1 and the new camera.
    void FollowMode1(const gfx::Vector3& p, float dt);
    // m, zoomFactor and effectiveZoom; the eye from the look point and direction.
    float ZoomEye(const ZoomConstants& c, const gfx::Vector3& look, const gfx::Vector3& direction, gfx::Vector3& eye);
    gfx::Vector3 GetAutoTurnDirection(float dt, float y);
    void GroundMode1(gfx::Vector3& eye);
    void GroundMode23(gfx::Vector3& eye);
    void InterpolateEye(gfx::Vector3& eye, float dt, bool drawText);
    // Sets the entity at the eye, steps the shake and gives the engine camera eye and look-at.
    void FinishFrame(const gfx::Vector3& eye, const gfx::Vector3& look, float m);
    void Apply(const gfx::Vector3& eye, const gfx::Vector3& lookAt);
    void AvoidObstacles(float m);
    void NewCameraProbes(const gfx::Vector3& lookAt);
    bool IsBlockingHit(EntityObjectClass* hit) const;
    float GroundUnder(const gfx::Vector3& point, int probe) const;

    NuvorCamera* m_engineCamera = nullptr;
    EntityObjectClass* m_target = nullptr;
    RateTimer m_shakeTimer;
    float m_shakeLift = 0.0f;
    // Where the free camera last told the server the flown player is.
    gfx::Vector3 m_reportedPosition;
    // Auto-turn state.
    gfx::Vector3 m_turnPrevious, m_turnGoal;
    float m_turnBlend = 0.0f;
    bool m_turnDone = true;
};
