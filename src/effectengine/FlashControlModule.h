#pragma once
// Flash movie textures. The Shockwave Flash control exists only on Windows: no plug-in code is
// loaded here, the library reports version 0.0 and makes no player (its missing-control path), and
// the texture registry stays empty unless a screen registers a texture. The registry is made at
// start-up, recreates its textures after a device reset and frees them at shutdown.
#include "app/base/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KavelTexHelper {
class CNuvorTextureNew;
}

// The control's library name of the original platform (kept for the record; never loaded).
constexpr char kFlashControlLibraryName[] = "flash10c.ocx";

// The control's module; always null here.
void* FlashControlModule();

class IFlashPlayer {
public:
    virtual ~IFlashPlayer() = default;
    virtual void StopPlay() = 0;
};

class FlashPlayerLibrary {
public:
    // The control's major version; 0.0 without the control.
    static double GetVersion();
    // A player of that size, null when the control cannot be made.
    static IFlashPlayer* CreatePlayer(int width, int height);
    static void DestroyPlayer(IFlashPlayer* player);
};

class FlashTexture {
public:
    FlashTexture(std::string name, std::string movie, IFlashPlayer* player, KavelTexHelper::CNuvorTextureNew* texture,
                 bool transparent);
    ~FlashTexture();
    FlashTexture(const FlashTexture&) = delete;
    FlashTexture& operator=(const FlashTexture&) = delete;

    void Stop();
    // Drops the texture and makes a new one of the same size (32 transparent, else 33).
    void Recreate();
    KavelTexHelper::CNuvorTextureNew* GetTexture() const { return m_texture; }
    bool IsTransparent() const { return m_transparent != 0; }

private:
    std::string m_name, m_movie;
    IFlashPlayer* m_player;
    KavelTexHelper::CNuvorTextureNew* m_texture;
    uint8_t m_transparent;
};

class FlashTextureRegistry : public Singleton<FlashTextureRegistry> {
public:
    FlashTextureRegistry();
    virtual ~FlashTextureRegistry();
    // The registry owns the texture from now on.
    void Add(const std::string& group, std::unique_ptr<FlashTexture> texture);
    // After a device reset: every texture is made again at its size.
    void RecreateTextures();
    size_t GetTextureCount() const;
    // Textures walked by the last RecreateTextures.
    size_t GetLastRecreateCount() const { return m_lastRecreated; }

private:
    std::map<std::string, std::vector<std::unique_ptr<FlashTexture>>> m_groups;
    size_t m_lastRecreated = 0;
};
