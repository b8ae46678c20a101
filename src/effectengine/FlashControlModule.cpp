/*
 * Holds each texture with its player in groups that own them, so one pass after a device reset can
 * remake the textures at their old sizes and clearing the groups frees them all.
 */
#include "effectengine/FlashControlModule.h"

#include "utility/UITextureHelper.h"

#include <cstdlib>
#include <ctime>

void* FlashControlModule() { return nullptr; }

double FlashPlayerLibrary::GetVersion() { return 0.0; }

IFlashPlayer* FlashPlayerLibrary::CreatePlayer(int, int) { return nullptr; }

void FlashPlayerLibrary::DestroyPlayer(IFlashPlayer* player) { delete player; }

FlashTexture::FlashTexture(std::string name, std::string movie, IFlashPlayer* player,
                           KavelTexHelper::CNuvorTextureNew* texture, bool transparent)
    : m_name(std::move(name)), m_movie(std::move(movie)), m_player(player), m_texture(texture),
      m_transparent(transparent ? 1 : 0) {}

// The object owns both player and texture. Either may be null, since deleting null does nothing.
FlashTexture::~FlashTexture() {
    FlashPlayerLibrary::DestroyPlayer(m_player);
    delete m_texture;
    m_name.clear();
    m_movie.clear();
}

void FlashTexture::Stop() {
    if (m_player) m_player->StopPlay();
}

void FlashTexture::Recreate() {
    if (!m_texture) return;
    // The size has to be read before the delete, as the old texture is its only source. A pointer
    // taken from GetTexture earlier dangles after this call.
    const int width = int(m_texture->GetWidth()), height = int(m_texture->GetHeight());
    delete m_texture;
    m_texture = KavelTexHelper::CreateTexture(width, height, m_transparent ? 32 : 33);
}

// Seeds the process-wide rand sequence as a side effect of construction.
FlashTextureRegistry::FlashTextureRegistry() { std::srand(unsigned(std::time(nullptr))); }

FlashTextureRegistry::~FlashTextureRegistry() { m_groups.clear(); }

void FlashTextureRegistry::Add(const std::string& group, std::unique_ptr<FlashTexture> texture) {
    if (texture) m_groups[group].push_back(std::move(texture));
}

void FlashTextureRegistry::RecreateTextures() {
    m_lastRecreated = 0;
    for (auto& [name, textures] : m_groups) {
        for (auto& texture : textures) {
            texture->Recreate();
            // Entries without a texture are counted too, although Recreate returns early for them.
            ++m_lastRecreated;
        }
    }
}

size_t FlashTextureRegistry::GetTextureCount() const {
    size_t count = 0;
    for (const auto& [name, textures] : m_groups) count += textures.size();
    return count;
}
