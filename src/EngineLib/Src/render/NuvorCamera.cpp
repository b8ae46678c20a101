/*
 * Keeps the camera's matrices, the device's transforms and the frustum in step, converts between
 * screen points and world space, and shares a limited number of device lights among the scene's
 * lights. A view or projection change sends its matrix to the device, if there is one, and then
 * rebuilds the frustum. The light list owns its lights in m_lights, while m_slots only points at
 * those now holding a device light. Slot 0 is never handed out, and when the table is full a new
 * light takes the slot of another, which lives on with slot -1.
 */
#include "EngineLib/Src/render/NuvorCamera.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/gfx/CursorQuery.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/TruncatedInt.h"

#include <cmath>

using namespace gfx;

NuvorCamera::NuvorCamera(Nuvor3D* root) : m_frustum(std::make_unique<NuvorFrustum>()), m_root(root) {}

NuvorCamera::~NuvorCamera() = default;

RenderDevice* NuvorCamera::Device() const {
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

void NuvorCamera::SetProjection(float fov, float width, float height, float n, float f) {
    m_width = width;
    m_height = height;
    BuildProjection(fov, width, height, n, f);
    m_frustum->Rebuild(*this);
}

void NuvorCamera::SetViewportSize(float width, float height) { SetProjection(m_fov, width, height, m_near, m_far); }

void NuvorCamera::SetFarPlane(float f) { SetProjection(m_fov, m_width, m_height, m_near, f); }

void NuvorCamera::BuildProjection(float fov, float width, float height, float n, float f) {
    // A height of 0 gives an aspect of 1 instead of a division by zero; 800 by 600 gives 1.333.
    float aspect = height != 0.0f ? width / height : 1.0f;
    // The sky has fixed near and far planes of its own, so SetFarPlane cannot cut it off.
    m_skyProjection = PerspectiveFovLH(fov, aspect, 0.01f, 1000.0f);
    m_projection = PerspectiveFovLH(fov, aspect, n, f);
    if (RenderDevice* d = Device()) d->SetTransform(ts::Projection, m_projection);
    m_fov = fov;
    m_near = n;
    m_far = f;
}

void NuvorCamera::FinishViewChange() {
    m_frustum->Rebuild(*this);
    Matrix4 v = m_view;
    // Without the translation the sky turns with the camera but stays centred on the eye, however
    // far the camera moves.
    v._41 = v._42 = v._43 = 0.0f;
    m_skyViewProjection = v * m_skyProjection;
}

void NuvorCamera::SetLookAt(float ex, float ey, float ez, float tx, float ty, float tz) {
    m_eye = {ex, ey, ez};
    Vector3 target{tx, ty, tz};
    m_direction = (target - m_eye).Normalize();
    // Close to vertical, within about 8 degrees, the y axis is nearly parallel to the view
    // direction and could not define a sideways axis, so z serves as up.
    m_up = std::fabs(m_direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    m_target = target;
    m_view = LookAtLH(m_eye, m_target, m_up);
    if (RenderDevice* d = Device()) d->SetTransform(ts::View, m_view);
    FinishViewChange();
}

void NuvorCamera::SetViewFromAngles(const Vector3& position, const Vector3& angles) {
    // A view matrix is the inverse of the camera's placement: first the move by the negated
    // position, then the transposed rotation, which for a rotation equals its inverse.
    m_view = Translation(-position.x, -position.y, -position.z) *
             Transpose(RotationYawPitchRoll(angles.y, angles.x, angles.z));
    // The third column of the view matrix is the camera's forward axis in world space.
    m_direction = Vector3(m_view._13, m_view._23, m_view._33).Normalize();
    if (RenderDevice* d = Device()) d->SetTransform(ts::View, m_view);
    m_eye = position;
    m_angles = angles;
    m_target = m_eye + m_direction * 100.0f;
    FinishViewChange();
}

void NuvorCamera::SaveView() {
    // Only eye and target are kept. RestoreView goes through SetLookAt, which picks its own up
    // vector, so a roll set by SetViewFromAngles does not come back.
    m_savedEye = m_eye;
    m_savedTarget = m_target;
}

void NuvorCamera::RestoreView() {
    SetLookAt(m_savedEye.x, m_savedEye.y, m_savedEye.z, m_savedTarget.x, m_savedTarget.y, m_savedTarget.z);
    // The projection was not saved; building it again from the current values sends it to the
    // device, replacing any other set there meanwhile.
    BuildProjection(m_fov, m_width, m_height, m_near, m_far);
    m_frustum->Rebuild(*this);
}

bool NuvorCamera::GetPickRay(void* window, Vector3& origin, Vector3& direction) const {
    int x = 0, y = 0;
    CursorInWindow(window, x, y);
    return GetPickRayAt(float(x), float(y), origin, direction);
}

bool NuvorCamera::GetPickRayAt(float cx, float cy, Vector3& origin, Vector3& direction) const {
    // The pixel is mapped to -1..1 and divided by the projection's scale, giving the view-space
    // offset at depth 1. With a width of 800, cx 600 gives 0.5 before the division. The y line is
    // negated because screen y grows downwards.
    float vx = (2.0f * cx / m_width - 1.0f) / m_projection._11;
    float vy = -(2.0f * cy / m_height - 1.0f) / m_projection._22;
    Matrix4 m = Inverse(m_view);
    // The rows of the inverted view are the camera's axes in world space, and the fourth row is
    // the eye, where the ray starts.
    direction = Vector3(vx * m._11 + vy * m._21 + m._31, vx * m._12 + vy * m._22 + m._32,
                        vx * m._13 + vy * m._23 + m._33)
                    .Normalize();
    origin = {m._41, m._42, m._43};
    return true;
}

bool NuvorCamera::ProjectToScreen(const Vector3& point, int& x, int& y) const {
    Matrix4 world;
    Viewport vp{0, 0, uint32_t(m_width), uint32_t(m_height), 0.0f, 1.0f};
    // With a device, its current world matrix and viewport take part, so the result depends on
    // what was last set there.
    if (RenderDevice* d = Device()) {
        if (Failed(d->GetTransform(ts::World, world))) world = Matrix4::Identity();
        d->GetViewport(vp);
    }
    Vector3 s = Project(point, vp, m_projection, m_view, world);
    // A point far off the view lands beyond any pixel an int holds: no place to draw.
    int sx = 0, sy = 0;
    // Both conversions come before either output is written, so on false x and y keep the caller's
    // values.
    if (!gfx::TruncatedInt(s.x, sx) || !gfx::TruncatedInt(s.y + s.z, sy)) return false;
    x = sx;
    y = sy;
    return true;
}

Matrix4 NuvorCamera::GetClipProjection() const {
    if (!reflectionClip) return m_projection;
    Matrix4 clipped;
    MakeObliqueProjection(clipped, m_view, m_projection, clipPlane);
    return clipped;
}

void MakeObliqueProjection(Matrix4& out, const Matrix4& view, const Matrix4& projection, const Plane& plane) {
    Matrix4 m = view * projection;
    Plane n = PlaneNormalize(plane);
    // Points go through m, but planes need its inverse transpose to stay on the same points.
    Matrix4 it = Transpose(Inverse(m));
    Plane p = PlaneTransform(n, it);
    // With d at 0 the sign test below has no side to choose, so the projection is returned without
    // the extra clipping.
    if (p.d == 0.0f) {
        out = projection;
        return;
    }
    // The plane is turned so that its d is negative, so it does not matter which way the caller's
    // normal points.
    if (p.d > 0.0f) p = PlaneTransform(Plane{-n.a, -n.b, -n.c, -n.d}, it);
    Matrix4 c;
    // The third column produces the output depth, which becomes the plane equation's value: points
    // behind the plane get a negative depth and fall to the near clip.
    c._13 = p.a;
    c._23 = p.b;
    c._33 = p.c;
    c._43 = p.d;
    out = projection * c;
}

// ---- lights ----

NuvorLight::NuvorLight(int kind, int slot, NuvorLightList* list, float range, int red, int green, int blue,
                       const Vector3& position, float lifetime, float startTime, float theta, float phi,
                       float pointAttenuation, const Vector3& direction)
    : m_slot(slot), m_kind(kind), m_theta(theta), m_phi(phi), m_direction(direction.Normalized()),
      m_pointAttenuation(pointAttenuation), m_range(range), m_red(red), m_green(green), m_blue(blue),
      m_position(position), m_lifetime(lifetime), m_list(list), m_startTime(startTime) {
    // A light built with slot -1 stays out of the table and looks for a slot when it is applied.
    if (m_list && m_slot >= 1 && m_slot < m_list->GetSlotCount()) m_list->SlotAt(m_slot) = this;
}

void NuvorLight::PutOnDevice() {
    // A light that lost its slot keeps its own record but must not write to the device light,
    // which now belongs to another.
    if (m_slot < 1 || !m_list || !m_list->GetRoot()) return;
    NuvorDevice* device = m_list->GetRoot()->GetDevice();
    if (!device) return;
    device->GetD3DDevice()->SetLight(uint32_t(m_slot), m_light);
    device->GetD3DDevice()->LightEnable(uint32_t(m_slot), true);
}

void NuvorLight::SetDirectional(float x, float y, float z, float r, float g, float b) {
    m_red = int(r);
    m_green = int(g);
    m_blue = int(b);
    m_direction = Vector3(x, y, z).Normalize();
    m_light = Light{};
    m_light.type = lighttype::Directional;
    m_light.diffuse = {r / 255.0f, g / 255.0f, b / 255.0f, 0.0f};
    m_light.direction = m_direction;
    PutOnDevice();
}

void NuvorLight::ApplySpot() {
    m_light = Light{};
    m_light.type = lighttype::Spot;
    m_light.diffuse = {m_red / 255.0f, m_green / 255.0f, m_blue / 255.0f, 0.0f};
    m_light.position = m_position;
    m_light.direction = m_direction;
    m_light.range = m_range;
    m_light.falloff = 1.0f;
    m_light.attenuation0 = 0.0f;
    m_light.attenuation1 = 0.0005f;
    m_light.attenuation2 = 0.0f;
    m_light.theta = m_theta;
    m_light.phi = m_phi;
    PutOnDevice();
}

void NuvorLight::ApplyPoint() {
    // The record is rebuilt from the stored fields, which also puts attenuation1 back to its
    // starting value: moving a fading point light restarts its dimming, but not its lifetime.
    m_light = Light{};
    m_light.type = lighttype::Point;
    m_light.diffuse = {m_red / 255.0f, m_green / 255.0f, m_blue / 255.0f, 0.0f};
    m_light.position = m_position;
    m_light.range = m_range;
    m_light.attenuation1 = m_pointAttenuation;
    PutOnDevice();
}

int NuvorLight::AcquireSlot() {
    // The result is 0 when the light already has a slot as well as when none can be had.
    if (m_slot >= 0 || !m_list) return 0;
    int count = m_list->GetSlotCount();
    for (int i = 1; i < count; ++i) {
        if (!m_list->SlotAt(i)) {
            m_list->SlotAt(i) = this;
            m_slot = i;
            return i;
        }
    }
    if (count < 2) return 0;
    // With all slots taken, the holder of slot 1 gives way. A fading holder looks for a slot again
    // in its next UpdateFade, a permanent one in its next Apply.
    if (NuvorLight* holder = m_list->SlotAt(1)) holder->SetSlot(-1);
    m_list->SlotAt(1) = this;
    m_slot = 1;
    return 1;
}

bool NuvorLight::UpdateFade(float now) {
    // A negative lifetime marks a permanent light, which neither dims nor expires.
    if (m_lifetime < 0.0f) return true;
    // Dimming works by steeper attenuation and counts calls, not time: ten updates multiply it by
    // about 2.59.
    m_light.attenuation1 *= 1.1f;
    AcquireSlot();
    PutOnDevice();
    // False tells the list to remove the light: started at 10 with a lifetime of 2, it is kept at
    // 12 and dropped after that.
    return now - m_startTime <= m_lifetime;
}

void NuvorLight::Apply() {
    AcquireSlot();
    if (m_kind == Point)
        ApplyPoint();
    else if (m_kind == Spot)
        ApplySpot();
    else if (m_kind == Directional)
        SetDirectional(m_direction.x, m_direction.y, m_direction.z, float(m_red), float(m_green), float(m_blue));
}

NuvorLightList::NuvorLightList(Nuvor3D* root, int slotCount)
    : m_root(root), m_slots(size_t(slotCount > 0 ? slotCount : 0), nullptr) {}

// Each light goes through RemoveLight so that its device light is switched off too; a root given
// to the list must therefore still be alive.
NuvorLightList::~NuvorLightList() {
    while (!m_lights.empty()) RemoveLight(m_lights.back().get());
}

NuvorLight* NuvorLightList::AddLight(int kind, float range, float red, float green, float blue,
                                     const Vector3& position, float lifetime, float theta, float phi,
                                     float attenuation, const Vector3& direction) {
    // This only chooses the slot; the light's constructor enters itself in the table.
    const int slot = FindFreeSlot();
    auto light = std::make_unique<NuvorLight>(kind, slot, this, range, int(red), int(green), int(blue), position,
                                              lifetime, float(NuvorPerformanceTime()), theta, phi, attenuation,
                                              direction);
    // The list keeps ownership, so the returned pointer dangles once the light expires in Update
    // or is removed.
    NuvorLight* handle = light.get();
    m_lights.push_back(std::move(light));
    handle->Apply();
    return handle;
}

bool NuvorLightList::HasLight(const NuvorLight* light) const {
    for (const auto& held : m_lights)
        if (held.get() == light) return true;
    return false;
}

void NuvorLightList::MoveLight(NuvorLight* light, const Vector3& position) {
    // HasLight compares addresses only, so a pointer no longer in the list is turned away without
    // being read.
    if (!light || !HasLight(light)) return;
    light->Record().position = position;
    light->SetPosition(position);
    light->Apply();
}

void NuvorLightList::RemoveLight(NuvorLight* light) {
    for (auto it = m_lights.begin(); it != m_lights.end(); ++it) {
        if (it->get() != light) continue;
        const int slot = light->GetSlot();
        // A light that lost its slot (-1) owns no table entry and no hardware light.
        if (slot >= 1 && slot < GetSlotCount()) {
            // A stale entry would let a later slot search call SetSlot on a deleted light.
            if (m_slots[size_t(slot)] == light) m_slots[size_t(slot)] = nullptr;
            NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
            if (device) device->GetD3DDevice()->LightEnable(uint32_t(slot), false);
        }
        m_lights.erase(it);
        return;
    }
}

void NuvorLightList::Update(float now) {
    // Removal shifts the following lights down by one, so the index advances only past a light
    // that stays.
    for (size_t i = 0; i < m_lights.size();) {
        NuvorLight* light = m_lights[i].get();
        if (light->UpdateFade(now)) {
            ++i;
            continue;
        }
        RemoveLight(light);
    }
}

NuvorLight* NuvorLightList::FindFirstInSlot(int slot) const {
    for (const auto& light : m_lights)
        if (light->GetSlot() == slot) return light.get();
    return nullptr;
}

int NuvorLightList::FindFreeSlot() {
    int count = GetSlotCount();
    for (int i = 1; i < count; ++i)
        if (!m_slots[size_t(i)]) return i;
    if (count < 2) return -1;
    // In a full table the last slot is taken, 7 of 8 for example, whereas AcquireSlot takes slot
    // 1. The entry points at the old holder until the new light's constructor overwrites it.
    if (NuvorLight* holder = m_slots[size_t(count - 1)]) holder->SetSlot(-1);
    return count - 1;
}
