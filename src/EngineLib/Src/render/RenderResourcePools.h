#pragma once
// Small holders of device resources for other engine parts: static index buffers made from an
// index array, a pool of them for the terrain, the pool of small render-target textures that the
// projected shadows borrow, and a set of textures released together.
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class NuvorDevice;

class IndexBufferFactory {
public:
    explicit IndexBufferFactory(NuvorDevice* device) : m_device(device) {}
    // A buffer of count indices filled from the array; null (and out null) when it cannot hold them.
    NuvorStaticIndexBuffer** CreateStatic(int count, const uint16_t* indices, NuvorStaticIndexBuffer** out);

private:
    NuvorDevice* m_device;
};

// 1024 static index buffers made with the terrain manager.
class StaticIndexBufferPool {
public:
    static constexpr int kBuffers = 1024;
    StaticIndexBufferPool(NuvorDevice* device, int indicesPerBuffer);
    ~StaticIndexBufferPool();
    StaticIndexBufferPool(const StaticIndexBufferPool&) = delete;
    StaticIndexBufferPool& operator=(const StaticIndexBufferPool&) = delete;
    int GetFreeCount() const { return m_freeCount; }
    size_t Size() const { return m_buffers.size(); }

private:
    std::vector<NuvorStaticIndexBuffer*> m_buffers;
    int m_freeCount = 0;
    std::mutex m_lock;
};

// Render-target textures of one size (A8R8G8B8, default pool), all made at once or none.
class RenderTargetPool {
public:
    RenderTargetPool(NuvorDevice* device, gfx::RenderDevice* d3d, int count, int width, int height);
    ~RenderTargetPool();
    RenderTargetPool(const RenderTargetPool&) = delete;
    RenderTargetPool& operator=(const RenderTargetPool&) = delete;
    // The first free texture (the pool's reference moves to the caller), null when none is free.
    gfx::Texture* Take();
    void Return(gfx::Texture* texture);
    int GetFreeCount() const { return m_freeCount; }

private:
    std::deque<gfx::Texture*> m_free;
    int32_t m_freeCount = 0;
};

// Textures of the main renderer released together on device loss, with one owned object.
class RenderTextureSet {
public:
    struct OwnedObject {
        virtual ~OwnedObject() = default;
    };
    static constexpr int kTextures = 4;
    ~RenderTextureSet() { Release(); }
    void Release();
    OwnedObject* owned = nullptr;
    gfx::Texture* textures[kTextures] = {};
};
