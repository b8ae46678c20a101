/*
 * Forwards light calls to a NuvorLightList that is sized once, when the environment is built, from
 * the device's active light limit.
 */
#include "EngineLib/Src/render/NuvorEnvironment.h"

#include "EngineLib/Src/render/NuvorDevice.h"

#include <algorithm>

namespace {

// The adapter's limit, 8 when it reports none; the device has 8 light slots.
int SlotCount(Nuvor3D* root) {
    NuvorDevice* device = root ? root->GetDevice() : nullptr;
    const int limit = device ? device->GetMaxActiveLights() : 0;
    // A limit of 4 gives 4 slots; 0, which also stands in for a missing root or device, gives 8.
    return limit <= 0 ? 8 : std::min(limit, int(gfx::RenderDevice::kMaxLights));
}

}  // namespace

NuvorEnvironment::NuvorEnvironment(Nuvor3D* root)
    : NuvorSky(root), m_lights(std::make_unique<NuvorLightList>(root, SlotCount(root))) {}

NuvorEnvironment::~NuvorEnvironment() {
    // Detaches only while the root still points here, so destroying a replaced environment leaves
    // its successor attached.
    if (m_root && m_root->GetEnvironment() == this) m_root->DetachEnvironment(this);
}

NuvorLight* NuvorEnvironment::AddLight(const LightDescription& d) {
    // Without a position the light starts at the origin.
    const gfx::Vector3 position = d.position ? *d.position : gfx::Vector3(0.0f, 0.0f, 0.0f);
    return m_lights->AddLight(d.kind, d.range, d.red, d.green, d.blue, position, d.lifetime, d.theta, d.phi,
                              d.attenuation, d.direction);
}

void NuvorEnvironment::RemoveLight(NuvorLight* light) { m_lights->RemoveLight(light); }

void NuvorEnvironment::UpdateLights() { m_lights->Update(float(NuvorPerformanceTime())); }

void NuvorEnvironment::SetLightPosition(NuvorLight* light, const gfx::Vector3& position) {
    m_lights->MoveLight(light, position);
}
