#pragma once
// The shadows around the world: the client's projected-shadow object attached to the engine root,
// the large trees' own projected shadow textures, and the stencil shadow volumes' screen quad.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorShadowClass.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class EntityObjectClass;
class NuvorActorClass;
class CShadowVolume;
namespace gfx {
class Texture;
class Surface;
class VertexBuffer;
}  // namespace gfx

// The client's projected-shadow object, attached to the engine root (the root deletes it).
class NuvorClientShadowClass : public NuvorShadowClass {
public:
    // Projected shadows a frame gives out, to entities within the projection distance of the camera.
    static constexpr int kMaxCastersPerFrame = 10;
    explicit NuvorClientShadowClass(Nuvor3D* root) : NuvorShadowClass(root), m_root(root) {}
    ~NuvorClientShadowClass() override = default;
    // Queues the projected shadows of the frame's casters that take one, and draws them.
    void ProjectCasters();
    // Active while both the option (enabled) and the per-frame switch (active) are on.
    bool IsActive() const { return enabled && active; }
    // The pass draws into the renderer's shadow target; false when the device cannot.
    bool BeginPass();
    void EndPass();
    float distance = 0.0f;
    bool enabled = false;  // the shadow option
    bool active = true;    // cleared around the reflection pass
    std::vector<EntityObjectClass*> casters;
    std::vector<EntityObjectClass*> receivers;
    std::vector<EntityObjectClass*> blobs;

private:
    Nuvor3D* m_root;
    gfx::Surface* m_savedTarget = nullptr;
};
NuvorClientShadowClass* GetClientShadow();

// One projected shadow texture of a tree: a pooled render target of the renderer while held.
class TreeShadowTexture : public ProjectedShadow {
public:
    // Takes a pooled target and makes it the render target, cleared white; false when none is free.
    bool Prepare();
    // Puts the back buffer back; false when the texture was not prepared.
    bool Finish();
    // Gives the pooled target back.
    void ReleaseContent();
    bool IsInUse() const { return active; }
    void SetInUse(bool on) { active = on; }
    float farDistance = 0.0f;
    float scale = 0.0f;
    // The terrain patch under the tree in the engine's patch cache (0: none yet).
    int32_t patchId = 0;

private:
    gfx::Surface* m_savedTarget = nullptr;
};

class CStaticProjectShadowManager : public Singleton<CStaticProjectShadowManager> {
public:
    static constexpr int kTextures = 20;
    static constexpr float kMinRadius = 300.0f;
    static constexpr float kMaxDistance = 15000.0f;

    explicit CStaticProjectShadowManager(Nuvor3D* root);
    virtual ~CStaticProjectShadowManager();

    bool Register(EntityObjectClass* entity);
    void Recycle();
    void Reclaim();
    void Draw();
    bool IsUnderTreeShadow(const EntityObjectClass* entity) const;

    size_t FreeCount() const { return m_free.size(); }
    size_t ActiveCount() const { return m_active.size(); }
    size_t KeptCount() const { return m_kept.size(); }
    bool enabled = true;

private:
    bool Drawing() const;
    void CollectShadowed(EntityObjectClass* tree, float radius);
    void DrawTreeSilhouette(TreeShadowTexture& texture, EntityObjectClass& tree, NuvorActorClass& actor);

    Nuvor3D* m_root;
    std::vector<std::unique_ptr<TreeShadowTexture>> m_textures;
    std::vector<EntityObjectClass*> m_frameEntities;
    std::list<TreeShadowTexture*> m_free;
    std::set<EntityKey> m_shadowed;
    std::map<EntityKey, TreeShadowTexture*> m_active;
    std::map<EntityKey, TreeShadowTexture*> m_kept;
};

// The stencil shadow volumes' list and the screen quad that darkens what they mark.
class CShadowVolumeRenderer : public Singleton<CShadowVolumeRenderer> {
public:
    static constexpr uint32_t kQuadFormat = 0x44;  // position with rhw, diffuse
    static constexpr uint32_t kQuadColor = 0x64040404u;
    explicit CShadowVolumeRenderer(Nuvor3D* root);
    virtual ~CShadowVolumeRenderer();
    gfx::VertexBuffer* GetQuad() const { return m_quad; }
    std::list<CShadowVolume*>& GetVolumes() { return m_volumes; }

private:
    std::list<CShadowVolume*> m_volumes;
    gfx::VertexBuffer* m_quad = nullptr;
};
