#pragma once
// The sky object the application attaches to the engine root. The device reads the sun's height.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/gfx/Math.h"

class NuvorSky : public NuvorOwnedObject {
public:
    explicit NuvorSky(Nuvor3D* root) : m_root(root) {}
    ~NuvorSky() override = default;
    const gfx::Vector3& GetSunDirection() const { return m_sunDirection; }
    void SetSunDirection(const gfx::Vector3& direction) { m_sunDirection = direction.Normalized(); }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    Nuvor3D* m_root;
    gfx::Vector3 m_sunDirection{0.0f, 1.0f, 0.0f};
};
