#pragma once
// The engine's one camera: view and projection on the device, a sky view-projection for far
// backgrounds, the view frustum (rebuilt on every change), pick rays and projection to pixels.
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "app/base/Singleton.h"
#include "platform/gfx/RenderDevice.h"

#include <memory>

class Nuvor3D;
class NuvorLightList;

class NuvorCamera {
public:
    explicit NuvorCamera(Nuvor3D* root);
    ~NuvorCamera();

    void SetProjection(float fov, float width, float height, float nearDistance, float farDistance);
    void SetViewportSize(float width, float height);
    void SetFarPlane(float farDistance);
    void BuildProjection(float fov, float width, float height, float nearDistance, float farDistance);
    void SetLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);
    // angles: pitch (x), yaw (y), roll (z).
    void SetViewFromAngles(const gfx::Vector3& position, const gfx::Vector3& angles);
    void SaveView();
    void RestoreView();

    const gfx::Vector3& GetPosition() const { return m_eye; }
    const gfx::Vector3& GetDirection() const { return m_direction; }
    const gfx::Vector3& GetAngles() const { return m_angles; }
    const gfx::Vector3& GetUp() const { return m_up; }
    const gfx::Vector3& GetTarget() const { return m_target; }
    float GetViewportWidth() const { return m_width; }
    float GetViewportHeight() const { return m_height; }
    float GetFieldOfView() const { return m_fov; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    const gfx::Matrix4& GetView() const { return m_view; }
    const gfx::Matrix4& GetProjection() const { return m_projection; }
    const gfx::Matrix4& GetSkyProjection() const { return m_skyProjection; }
    const gfx::Matrix4& GetSkyViewProjection() const { return m_skyViewProjection; }
    NuvorFrustum* GetFrustum() const { return m_frustum.get(); }

    // The ray under the cursor of the window; always true.
    bool GetPickRay(void* window, gfx::Vector3& origin, gfx::Vector3& direction) const;
    // The same for a cursor position in client pixels.
    bool GetPickRayAt(float cursorX, float cursorY, gfx::Vector3& origin, gfx::Vector3& direction) const;
    // Screen pixel of a world point; the projected depth is added to y before truncation. False,
    // with x and y unchanged, when the point projects beyond int's range (or to no number at all).
    bool ProjectToScreen(const gfx::Vector3& point, int& x, int& y) const;

    // Written by the projected-shadow pass, read by the effect system.
    float casterColor[4] = {0, 0, 0, 0};
    float shadowProjectionDistance = 0.0f;
    // The water level of the last reflection pass.
    float waterLevel = 0.0f;
    // While on, the effects' projections clip at clipPlane (world space) in place of the near plane.
    bool reflectionClip = false;
    gfx::Plane clipPlane{0.0f, 1.0f, 0.0f, 0.0f};
    // How far below the water the mirrored entities are cut (the ground is cut at the water itself),
    // so that feet standing in shallow water still show in the reflection.
    float clipOffset = 20.0f;
    // The projection with the clip plane as its near plane when reflectionClip is on, else as it is.
    gfx::Matrix4 GetClipProjection() const;
    gfx::Matrix4 shadowWorldViewProj;
    // The caster pass's light view and orthographic projection, for drawing without programs.
    gfx::Matrix4 shadowLightView, shadowLightProjection;

private:
    gfx::RenderDevice* Device() const;
    void FinishViewChange();

    gfx::Matrix4 m_skyProjection;
    gfx::Matrix4 m_skyViewProjection;
    std::unique_ptr<NuvorFrustum> m_frustum;
    gfx::Matrix4 m_projection;
    gfx::Matrix4 m_view;
    gfx::Vector3 m_eye, m_direction, m_up{0, 1, 0}, m_target, m_angles;
    Nuvor3D* m_root;
    float m_width = 0.0f, m_height = 0.0f;
    float m_fov = 0.0f, m_near = 0.0f, m_far = 0.0f;
    gfx::Vector3 m_savedEye, m_savedTarget;
};

// A projection whose near clipping plane is the given world plane (planar reflections).
void MakeObliqueProjection(gfx::Matrix4& out, const gfx::Matrix4& view, const gfx::Matrix4& projection,
                           const gfx::Plane& plane);

// A dynamic point, spot or directional light holding one of the device's light slots.
class NuvorLight {
public:
    enum Kind { Point = 0, Spot = 1, Directional = 2 };
    NuvorLight(int kind, int slot, NuvorLightList* list, float range, int red, int green, int blue,
               const gfx::Vector3& position, float lifetime, float startTime, float theta, float phi,
               float pointAttenuation, const gfx::Vector3& direction);

    void SetDirectional(float x, float y, float z, float r, float g, float b);
    void ApplySpot();
    void ApplyPoint();
    // Takes a free slot (or slot 1 from its holder); 0 when the light already had one.
    int AcquireSlot();
    // Dims the light and keeps it on the device; false once its lifetime has passed.
    bool UpdateFade(float now);

    int GetSlot() const { return m_slot; }
    const gfx::Vector3& GetPosition() const { return m_position; }
    void SetPosition(const gfx::Vector3& position) { m_position = position; }
    float GetRange() const { return m_range; }
    void GetColor(int& red, int& green, int& blue) const {
        red = m_red;
        green = m_green;
        blue = m_blue;
    }
    // Puts the light's record on the device again in its slot (point, spot or directional).
    void Apply();
    void SetSlot(int slot) { m_slot = slot; }
    int GetKind() const { return m_kind; }
    const gfx::Vector3& GetDirection() const { return m_direction; }
    float GetLifetime() const { return m_lifetime; }
    const gfx::Light& GetRecord() const { return m_light; }
    gfx::Light& Record() { return m_light; }

private:
    void PutOnDevice();

    int m_slot;
    gfx::Light m_light;
    int m_kind;
    float m_theta, m_phi;
    gfx::Vector3 m_direction;
    float m_pointAttenuation;
    float m_range;
    int m_red, m_green, m_blue;
    gfx::Vector3 m_position;
    float m_lifetime;
    NuvorLightList* m_list;
    float m_startTime;
};

// The slot table of the dynamic lights (slot 0 is the sun and never used), and the lights the game
// adds, moves and removes: each is owned by the list from AddLight to RemoveLight. The environment
// holds the one list of the run.
class NuvorLightList : public Singleton<NuvorLightList> {
public:
    static constexpr int kSlots = 8;
    NuvorLightList(Nuvor3D* root, int slotCount = kSlots);
    ~NuvorLightList();
    NuvorLightList(const NuvorLightList&) = delete;
    NuvorLightList& operator=(const NuvorLightList&) = delete;
    int FindFreeSlot();
    // A new light: kind (0 point, 1 spot, 2 directional), range, colour 0..255, position, lifetime
    // (negative: until removed), the spot angles, the point attenuation and a direction.
    NuvorLight* AddLight(int kind, float range, float red, float green, float blue, const gfx::Vector3& position,
                         float lifetime, float theta, float phi, float attenuation,
                         const gfx::Vector3& direction = gfx::Vector3(0.0f, -1.0f, 0.0f));
    void MoveLight(NuvorLight* light, const gfx::Vector3& position);
    // Frees the light and its slot; an unknown handle is ignored.
    void RemoveLight(NuvorLight* light);
    // Once per frame: timed lights dim, take a slot again and go back on the device; those whose
    // lifetime passed are removed.
    void Update(float now);
    // The first listed light holding the slot, or null.
    NuvorLight* FindFirstInSlot(int slot) const;
    size_t GetLightCount() const { return m_lights.size(); }
    bool HasLight(const NuvorLight* light) const;
    Nuvor3D* GetRoot() const { return m_root; }
    int GetSlotCount() const { return int(m_slots.size()); }
    NuvorLight*& SlotAt(int index) { return m_slots[size_t(index)]; }

private:
    Nuvor3D* m_root;
    std::vector<NuvorLight*> m_slots;
    std::vector<std::unique_ptr<NuvorLight>> m_lights;
};
