#pragma once
// Effect services of start-up: the billboard level-of-detail textures, projectiles, the
// far-distance ambience and the Flash-texture registry.
#include "app/base/Singleton.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/KavelEffectExternModule.h"
#include "effectengine/KavelTerrainDecalPlane.h"
#include "effectengine/SoundEntities.h"
#include "Network/NuvorID.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The billboard textures of the far static actors, one per model of BillboardLODData.bin, and the
// decal textures, from start-up to shutdown.
class Billboard_LOD_Texture_Handler : public Singleton<Billboard_LOD_Texture_Handler> {
public:
    static constexpr const char* kSource = "effectengine/BillboardLod_TextureHandler";

    Billboard_LOD_Texture_Handler() = default;
    virtual ~Billboard_LOD_Texture_Handler();
    // Makes the decal texture manager (which loads its textures at once).
    void SetupTextures() {
        if (!m_decalTextures) m_decalTextures = std::make_unique<KavelTerrainDecalPlaneTextureManager>();
        m_ready = true;
    }
    bool IsReady() const { return m_ready; }
    // Loads the billboard texture of every billboard row's model, in the rows' order, from
    // "\world\billboardtex\" (lower-cased). The first that cannot be had is reported and ends the
    // loading: the models after it keep their meshes.
    void LoadTextures();
    // Queues the billboard of the type's model standing on the position (a square of the row's
    // height) with that alpha; false when the type's template is no LOD type 2 or its exact model
    // name has no loaded billboard.
    bool DrawBillboard(uint32_t typeWord, const gfx::Vector3& position, int alpha);
    // The texture filed under exactly that model name; the null handle when none.
    ResHandle FindTexture(const std::string& modelFile) const;
    size_t GetTextureCount() const { return m_textures.size(); }

private:
    bool m_ready = false;
    std::unique_ptr<KavelTerrainDecalPlaneTextureManager> m_decalTextures;
    std::map<std::string, ResHandle> m_textures;
};

#include "effectengine/ProjectileController.h"

#include "effectengine/FlashControlModule.h"
