/*
 * Files one texture handle per far-model name and queues a textured square when a model is to be
 * shown as a billboard. Loading walks the billboard rows of the script manager; drawing goes from
 * the type word to its script, then to the billboard row and the stored handle. LoadTextures has
 * to have run before a draw can succeed, and any missing link on the way makes DrawBillboard
 * answer false with nothing queued.
 */
#include "effectengine/EffectServices.h"

#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "utility/ImageRegistry.h"

#include <algorithm>
#include <cctype>


// ---- billboard textures ----

Billboard_LOD_Texture_Handler::~Billboard_LOD_Texture_Handler() {
    m_decalTextures.reset();
    m_textures.clear();
}

void Billboard_LOD_Texture_Handler::LoadTextures() {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!scripts) return;
    std::vector<std::string> names;
    scripts->GetBillboardModelNames(names);
    const std::string root = g_pNuvor3D && g_pNuvor3D->GetRootPath() ? g_pNuvor3D->GetRootPath() : "";
    const std::string folder = root + "\\world\\billboardtex\\";
    for (const std::string& name : names) {
        const CBillboardLodEntry* row = scripts->FindBillboardLod(name);
        if (!row) continue;
        // The texture name comes from data: a bare file name inside the billboard folder.
        std::string texture = row->Billboard;
        // A plain char may be negative for bytes above 127, which tolower does not accept, hence
        // the cast before the call.
        for (char& c : texture) c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string path = folder + texture;
        ResHandle handle;
        if (resources && NuvorSoundSystem::IsBareName(texture)) {
            ResCreateParams params;
            params.path = path;
            params.kind = 160;
            params.loadKind = 1;
            handle = resources->GetResHandle(params);
        }
        // The handle is still null when there is no resource manager, when the name fails the
        // bare-name test or when the request gave none, so all three end in this report. Models
        // filed before this row stay usable.
        if (handle.IsNull()) {
            NuvorException(0, "Invalid Handle res : " + path, "Billboard_LOD_Texture_Handler::LoadTextures", kSource,
                           __LINE__);
            return;
        }
        // A model name that comes up twice keeps its first handle, because emplace does not
        // overwrite.
        m_textures.emplace(name, handle);
    }
}

ResHandle Billboard_LOD_Texture_Handler::FindTexture(const std::string& modelFile) const {
    const auto it = m_textures.find(modelFile);
    return it == m_textures.end() ? ResHandle() : it->second;
}

bool Billboard_LOD_Texture_Handler::DrawBillboard(uint32_t typeWord, const gfx::Vector3& position, int alpha) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(typeWord) : nullptr;
    if (!script || script->ActorLodType != 2) return false;
    const CBillboardLodEntry* row = scripts->FindBillboardLod(script->FileName);
    if (!row) return false;
    const ResHandle handle = FindTexture(script->FileName);
    if (handle.IsNull()) return false;
    ActorBillboard* quads = g_pNuvor3D ? g_pNuvor3D->GetActorBillboard() : nullptr;
    if (!quads) return false;
    // A square of the row's height, its bottom edge on the position.
    ActorBillboard::Entry entry;
    entry.position = position;
    entry.width = row->Height;
    entry.height = row->Height;
    // Alpha goes into the top byte over plain white: 128 gives 0x80FFFFFF, and 300 is held to 255
    // and gives 0xFFFFFFFF.
    entry.color = uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu;
    entry.texture = CUITextureMgr::TextureOfHandle(handle);
    quads->Queue(entry);
    return true;
}
