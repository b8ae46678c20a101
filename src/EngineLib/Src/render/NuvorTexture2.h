#pragma once
// The engine's texture resource: one device texture read from a game file, loaded, unloaded and
// aged by the resource manager. Files are qtx (a DDS file whose first three bytes carry a stamp in
// place of "DDS"), Targa qtx (three stamp bytes, then a Targa file) or any common image file.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "platform/gfx/RenderDevice.h"

#include <atomic>
#include <cstdint>

class Nuvor3D;
class NuvorMultiRender;

// Engine pixel-format codes.
namespace pixcode {
constexpr int X1R5G5B5 = 3, R5G6B5 = 5, A4R4G4B4 = 7, A1R5G5B5 = 8, X8R8G8B8 = 13, A8R8G8B8 = 17;
// The engine code of a device format (A8R8G8B8 for formats without one).
int OfDeviceFormat(uint32_t format);
// Bytes of one pixel of an engine code.
int BytesPerPixel(int code);
}

class NuvorTexture2 : public NuvorBaseResource {
public:
    NuvorTexture2();
    ~NuvorTexture2() override;

    void SetOwner(Nuvor3D* root, NuvorMultiRender* batcher);
    // Keeps the load kind and the path, measures the file, registers uncounted.
    bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) override;
    void Destroy() override { Unload(); }
    bool Load(EngineMemoryFile& file, uint32_t flags) override;
    // Releases a held texture and takes its size off the texture-memory total; always false.
    bool Unload() override;
    bool Recreate() override;
    void UnloadLocked() override;
    void ReleaseLocked() override;
    bool IsEmpty() override;

    // Releases the texture without touching the texture-memory total.
    void ReleaseTexture();
    void SetLOD(int32_t level);
    // For a texture whose device texture the caller makes itself.
    void SetDimensions(int32_t width, int32_t height);
    // Shows a texture another owner made (a snapshot target), holding a reference of its own so
    // that releasing this one never frees the owner's.
    void ShareTexture(gfx::Texture* texture);
    bool CreateEmpty(int32_t width, int32_t height, int32_t mipLevels, uint32_t deviceFormat);
    bool LockLevel(uint32_t level);
    bool UnlockLevel(uint32_t level);

    bool LoadQtx(const char* path);
    bool LoadTargaQtx(const char* path, uint32_t mipLevels);
    bool LoadImageFile(const char* path);
    // A whole picture file already read (DDS, Targa, PNG, ...), decoded with the file's own size and
    // format and a full mip chain; false, the texture kept, when it cannot be decoded.
    bool LoadFromMemory(const uint8_t* data, uint32_t size, const std::string& reportPath);
    // A picture a server message carries (any image file the image reader knows), one level at its
    // own size; false, the texture kept, when it cannot be read or is wider or taller than maxSide.
    bool LoadBoundedImage(const uint8_t* data, uint32_t size, uint32_t maxSide);
    // A guild mark picture from the server (a 32-bit Targa of width x height, nothing else);
    // false, quietly, for anything else or without a device.
    bool LoadMarkImage(const uint8_t* data, uint32_t size, int32_t width, int32_t height);

    gfx::Texture* GetTexture() const { return m_texture; }
    const gfx::LockedRect& GetLockedRect() const { return m_lockedRect; }
    int32_t GetLoadKind() const { return m_loadKind; }
    int32_t GetPixelFormat() const { return m_pixelFormat; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetLevelValue() const { return m_level; }

    // Bytes of the textures counted as loaded; the resource manager budgets against it.
    static uint32_t GetTextureMemoryTotal() { return s_textureMemory.load(std::memory_order_relaxed); }

private:
    gfx::RenderDevice* Device() const;
    // Creates the texture from a whole file in memory and reports a failure as the loader does.
    bool CreateFromMemory(const uint8_t* data, uint32_t size, uint32_t mipLevels, const std::string& reportPath);
    // The engine code of the pixels the 2D batcher draws into.
    int32_t SurfaceCode() const;

    gfx::LockedRect m_lockedRect;
    int32_t m_loadKind = 1;
    int32_t m_pixelFormat = 0;
    Nuvor3D* m_root = nullptr;
    NuvorMultiRender* m_batcher = nullptr;
    int32_t m_width = 0, m_height = 0;
    gfx::Texture* m_texture = nullptr;
    int32_t m_level = 0;

    static inline std::atomic<uint32_t> s_textureMemory{0};
};
