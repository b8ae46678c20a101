#pragma once
// What the shader-mesh renderer draws one submesh of an actor instance from: the instance, the
// submesh and the textures its material's maps name.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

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

    void ResetTextures() {
        diffuse = second = third = fourth = ResHandle::Null();
        hasSecond = false;
    }
};
