#pragma once
// What the shader-mesh renderer draws one submesh of an actor instance from: the instance, the
// submesh, the textures its material's maps name, and the draw's effect, tint and flags that the
// renderer's queue fills each frame.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>

class NuvorActorInstance;
class NuvorSubmesh;

struct NuvorRenderRecord {
    NuvorActorInstance* instance = nullptr;
    NuvorSubmesh* submesh = nullptr;
    ResHandle diffuse;
    ResHandle second;
    bool hasSecond = false;
    ResHandle third;
    ResHandle fourth;
    bool kind3 = false;
    bool kind2 = false;
    // The diffuse texture is the frame of the render control's texture sequence, taken anew for
    // every draw.
    bool sequenceDiffuse = false;

    // ---- the draw, filled by the queue ----
    int32_t effectId = 0;
    int32_t partitionSet = 0;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha (the opacity)
    uint8_t flagS = 0;
    uint8_t flagA = 0;  // translucent
    uint8_t flagR = 0;  // reflective
    uint8_t flagC = 0;
    uint8_t noShadow = 0;
    // The entries the shader-mesh renderer's queues hold of the record: the submesh takes them out
    // before it goes (the translucent queue waits across skipped frames, while equipment changes).
    uint32_t queued = 0;
    // What the record drew with last frame (its world, tint, textures and bones), for how many frames
    // in a row its draw has been the same, and whether the still scene's picture may hold it; the
    // frames it must stay the same before it is still again (0: ShaderMesh::kStillAfterFrames).
    uint64_t drawKey = 0;
    uint32_t sameFrames = 0;
    uint32_t stillAfter = 0;
    bool still = false;

    void ResetTextures() {
        diffuse = second = third = fourth = ResHandle::Null();
        hasSecond = false;
        sequenceDiffuse = false;
    }
};
