#pragma once
// Texture files by their engine resource handles: the handle of a path and the texture behind a
// handle, shared by the interface's image registry and the item icons of the model.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <string>

class NuvorTexture2;
namespace gfx { class Texture; }

namespace textures {

// How the interface's images and the item icons load.
constexpr int kImageLoadKind = 4;

// The resource manager's texture handle of a path (lower-cased in place); the null handle without one.
ResHandle Load(std::string& path, int loadKind);
// The engine texture of a texture handle (loaded on first use); null for the null handle or another
// category of resource.
NuvorTexture2* EngineTextureOf(const ResHandle& handle);
// The device texture of a texture handle; null as EngineTextureOf, or for a file that does not load.
gfx::Texture* TextureOf(const ResHandle& handle);

}  // namespace textures
