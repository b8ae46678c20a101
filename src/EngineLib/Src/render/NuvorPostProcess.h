#pragma once
// The post-processing chain's scene target: when post-processing runs, the frame is drawn into an
// offscreen colour target with its own depth surface, which the chain later reads. The chain's
// passes are not built; without its surfaces the object stays disabled and leaves the frame alone.
#include <cstdint>

class Nuvor3D;
namespace gfx {
class Surface;
class Texture;
}  // namespace gfx

class NuvorPostProcess {
public:
    static constexpr int kChainSurfaces = 5;

    explicit NuvorPostProcess(Nuvor3D* root) : m_root(root) {}
    virtual ~NuvorPostProcess();
    NuvorPostProcess(const NuvorPostProcess&) = delete;
    NuvorPostProcess& operator=(const NuvorPostProcess&) = delete;

    bool IsEnabled() const { return enabled != 0; }
    // Binds the scene target and its depth surface, cleared; false when disabled or the device is lost.
    bool BeginSceneTarget();
    // Fills level 0 of the texture with black; the result of getting its surface.
    int32_t ClearTexture(gfx::Texture* texture);
    // Every held surface is released once and forgotten.
    void ReleaseSurfaces();
    // Hands the chain its scene target and depth surface (references taken over).
    void SetSceneSurfaces(gfx::Surface* target, gfx::Surface* depth);

    uint8_t enabled = 0;
    gfx::Surface* GetSavedTarget() const { return m_savedTarget; }
    gfx::Surface* GetSavedDepth() const { return m_savedDepth; }

private:
    Nuvor3D* m_root;
    gfx::Surface* m_savedDepth = nullptr;
    gfx::Surface* m_savedTarget = nullptr;
    gfx::Surface* m_sceneDepth = nullptr;
    gfx::Surface* m_sceneTarget = nullptr;
    gfx::Surface* m_chain[kChainSurfaces] = {};
};
