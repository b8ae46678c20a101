#pragma once
// One placed, animated copy of an actor core: its model instance (skeleton, mixer, meshes), its
// place in the world and its render id. Built on the thread that loads it, used on the main thread.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class NuvorActorCoreClass;
class NuvorMesh;
class NuvorModel;
class ProjectedShadow;

class NuvorActorInstance {
public:
    NuvorActorInstance() = default;
    virtual ~NuvorActorInstance();
    NuvorActorInstance(const NuvorActorInstance&) = delete;
    NuvorActorInstance& operator=(const NuvorActorInstance&) = delete;

    // Builds the model of core (animated when the core loaded animations), attaches its default
    // meshes and fills their render records; false when the core has no model.
    bool Create(NuvorActorCoreClass* core, uint32_t id);
    void Destroy();

    // Mesh changes of equipment and body parts.
    bool AttachMesh(const std::string& name);
    bool DetachMesh(const std::string& name);
    // Gives an attached mesh its own materials back; false when it is not attached.
    bool ResetMesh(const std::string& name);
    // The attached mesh `oldName` gives its place in the mesh list to the core mesh `newName`; false
    // (nothing changed) when either name is unknown, the old one is not attached or the new one is.
    bool ReplaceMesh(const std::string& oldName, const std::string& newName);
    // Makes every attached mesh and the textures of its submeshes resident, so that the first draw
    // reads nothing from disk; every reference count ends as it started.
    void PreloadResources();
    // Every submesh of the attached meshes drawn with the material named `current` takes the one
    // named `wanted` (both materials of this instance's model); false when either name is unknown
    // to the model or no submesh changed.
    bool ReplaceMaterial(const std::string& current, const std::string& wanted);
    // The material names of an attached mesh, one per submesh in the mesh's order ("" where a
    // submesh has none); empty when the mesh is not attached.
    std::vector<std::string> GetMeshMaterialNames(const std::string& name);

    // Starts animation index (kind 0, others faded out over blend); false without a mixer or index.
    bool SetAnimation(int32_t index, bool loop, double blend, float speed = 1.0f);
    bool SetAnimationByName(const std::string& name, bool loop, double blend, float speed = 1.0f);
    int32_t GetAnimationCount() const;
    // Percent played of the named animation (its last play in the mixer); 0 when it is not playing.
    float GetAnimationProgress(const std::string& name) const;
    // The named animation through the animation controller; true also for a model without one
    // (nothing to play), false when the controller cannot play the name.
    bool PlayAnimation(const std::string& name, bool loop, double blend, float speed = 1.0f);
    // The mixer's upper-body layer: a known name plays over the lower body while the running
    // animation keeps the upper body (rate: the play's speed; loop 1 loops); an empty or unknown
    // name ends it. Nothing without a mixer.
    void PlayUpperBodyLayer(const std::string& name, float rate, int32_t loop);
    // Advances the mixer by elapsed x time scale and poses the skeleton when asked; true when the
    // main animation reached its end. A switched-off mixer does nothing.
    bool Update(double elapsed, bool pose);
    void SetMixerOn(bool on) { m_mixerOn = on; }
    bool IsMixerOn() const { return m_mixerOn; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    // The world matrix of a model made z-up: turned up into the world's y-up space, then by the
    // angles (radians), scaled and moved to (x, y, z). A ground normal other than (0, 0, 0) tilts
    // the model onto the ground while it keeps its heading. Refreshes the camera eye in model space.
    void SetTransform(float x, float y, float z, float pitch, float yaw, float roll, float normalX, float normalY,
                      float normalZ, float scale);
    // The same without a ground normal; angles are (pitch, yaw, roll).
    void Place(const gfx::Vector3& position, const gfx::Vector3& angles, float scale);
    // The quarter turn about x that stands a z-up model up in the world's y-up space.
    static const gfx::Matrix4& ModelUpAxis();
    // The world matrix as given; every form marks the instance placed.
    void SetTransform(const gfx::Matrix4& world);
    // The camera's eye in the model's own space, as of the last placement.
    const gfx::Vector3& GetCameraEye() const { return m_cameraEye; }
    bool IsPlaced() const { return m_placed; }
    // Queues the instance's submeshes for this frame's drawing (the shader-mesh renderer's
    // arguments; the defaults draw it opaque, untinted, with the queue's choice of effect).
    bool Render(uint32_t alpha = 255, uint32_t red = 255, uint32_t green = 255, uint32_t blue = 255,
                uint8_t optionS = 1, int32_t effectId = 0, int32_t spare = 0, uint8_t noShadow = 0, uint8_t cull = 1);
    // The per-object bloom value the effects read.
    float bloom = 0.0f;
    const gfx::Matrix4& GetWorld() const { return m_world; }
    // The box around every attached part's bounds, in the upright frame that ModelUpAxis turns the
    // model into, and the world it is drawn with there; false while no part has bounds.
    bool GetModelBounds(gfx::Vector3& lo, gfx::Vector3& hi, gfx::Matrix4& world) const;
    // One attached part's bounds from its core mesh, corners ordered, in that upright frame; false
    // for a part without a core mesh or with an empty box.
    static bool PartBounds(const NuvorMesh* mesh, gfx::Vector3& lo, gfx::Vector3& hi);
    // World position and world matrix of a named bone of the last pose; false when the model has
    // no skeleton or no such bone (out untouched). The position takes the bone's x mirrored, as
    // the exported skeletons keep it.
    bool GetBonePosition(const std::string& name, gfx::Vector3& out) const;
    // Skeletal models only: switches the named bone's user rotation, stored as (x, y, z, w) when
    // enabled; the mixer turns the upper-body plays of that bone by it. False for a model without
    // skeleton and for an unknown bone.
    bool SetBoneOverride(bool enable, const std::string& boneName, float q0, float q1, float q2, float q3);
    bool GetBoneMatrix(const std::string& name, gfx::Matrix4& out) const;
    // Shifts the texture coordinates of one attached mesh (empty name: every mesh) by (u, v).
    void SetUvShift(const std::string& meshName, float u, float v);
    const gfx::Vector3& GetPosition() const { return m_position; }

    NuvorModel* GetModel() const { return m_model; }
    NuvorActorCoreClass* GetCore() const { return m_core; }
    uint32_t GetId() const { return m_id; }
    int32_t GetRenderId() const { return m_renderId; }
    // The projected-shadow object of kinds that cast one, taken from the resource manager's pool;
    // it goes back (texture released) with the instance.
    bool TakeShadow();
    void ReturnShadow();
    ProjectedShadow* GetShadow() const { return m_shadow; }

private:
    // Before any of it goes: a released instance is destroyed on a loader thread while the
    // renderer may still hold (or be drawing) its records.
    void LeaveRendererQueues();
    // A newly attached mesh takes the model's material aliases, this instance's render id and its
    // render records.
    void PrepareMesh(NuvorMesh& mesh);

    NuvorActorCoreClass* m_core = nullptr;
    NuvorModel* m_model = nullptr;
    uint32_t m_id = 0;
    int32_t m_renderId = 0;
    bool m_mixerOn = true;
    float m_timeScale = 1.0f;
    bool m_placed = false;
    gfx::Vector3 m_position;
    gfx::Matrix4 m_world;
    gfx::Vector3 m_cameraEye;
    ProjectedShadow* m_shadow = nullptr;
};

// The engine's render-id counter: ids for submeshes whose instance has none.
int32_t NextRenderId();
// Skeletal instances' ids: 6, 11, 16, ... (back to 10000 should one reach 60000).
int32_t NextSkeletalRenderId();
