/*
 * Builds the cursor's texture from an image map and an alpha map; a failed load leaves no texture,
 * though the requested name is kept.
 */
#include "EngineLib/Src/render/NuvorTerrainCursor.h"

#include "EngineLib/Src/render/NuvorImageTexture.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"

NuvorTerrainCursor::NuvorTerrainCursor(Nuvor3D* root) : m_root(root) {}

// Defined here because the unique_ptr needs the complete NuvorImageTexture to delete it.
NuvorTerrainCursor::~NuvorTerrainCursor() = default;

bool NuvorTerrainCursor::Load(const char* image, const char* alphaImage, const char* group) {
    m_texture.reset();
    m_image = image ? image : "";
    auto texture = std::make_unique<NuvorImageTexture>(m_root, NuvorMultiRender::GetInstance());
    if (!texture->BuildFromImageMaps(image, alphaImage, group)) return false;
    m_texture = std::move(texture);
    return true;
}
