/*
 * Turns texture paths into resource handles and handles into textures, asking the resource manager
 * singleton on each call, so no state is kept here. Load gives the handle; TextureOf resolves it
 * through EngineTextureOf, whose category test is what makes its downcast valid.
 */
#include "utility/TextureHandles.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorTexture2.h"

#include <cctype>

namespace textures {

ResHandle Load(std::string& path, int loadKind) {
    // The unsigned cast matters for bytes above 127, as in code-page paths: a negative char is
    // undefined input for tolower.
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!resources) return ResHandle::Null();
    ResCreateParams params;
    params.path = path;
    params.loadKind = loadKind;
    return resources->GetResHandle(params);
}

NuvorTexture2* EngineTextureOf(const ResHandle& handle) {
    if (handle.IsNull() || handle.Category() != rescat::Texture) return nullptr;
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    NuvorBaseResource* resource = resources ? resources->GetResource(handle) : nullptr;
    return static_cast<NuvorTexture2*>(resource);
}

gfx::Texture* TextureOf(const ResHandle& handle) {
    NuvorTexture2* texture = EngineTextureOf(handle);
    return texture ? texture->GetTexture() : nullptr;
}

}  // namespace textures
