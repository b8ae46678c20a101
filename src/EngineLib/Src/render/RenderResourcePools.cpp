/*
 * Creates index buffers and render-target textures on the device and settles who frees them.
 * CreateStatic hands its buffer to the caller through out, while the two pools build their whole
 * stock in the constructor. A render target leaves its pool through Take and comes back through
 * Return; the pool's destructor releases just the textures queued at that moment, so a borrowed
 * one stays the borrower's to give back or release.
 */
#include "EngineLib/Src/render/RenderResourcePools.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cstring>

using namespace gfx;

NuvorStaticIndexBuffer** IndexBufferFactory::CreateStatic(int count, const uint16_t* indices,
                                                           NuvorStaticIndexBuffer** out) {
    if (!out) return nullptr;
    *out = new NuvorStaticIndexBuffer(m_device ? m_device->GetD3DDevice() : nullptr, count);
    int start = 0;
    void* memory = (*out)->Lock(count, start);
    // A failed lock or a null array deletes the new buffer, so past this point out holds a filled
    // buffer.
    if (!memory || !indices) {
        delete *out;
        *out = nullptr;
        return nullptr;
    }
    std::memcpy(memory, indices, size_t(count) * 2);
    (*out)->Unlock();
    return out;
}

StaticIndexBufferPool::StaticIndexBufferPool(NuvorDevice* device, int indicesPerBuffer) {
    m_buffers.reserve(kBuffers);
    RenderDevice* d = device ? device->GetD3DDevice() : nullptr;
    for (int i = 0; i < kBuffers; ++i) m_buffers.push_back(new NuvorStaticIndexBuffer(d, indicesPerBuffer));
    m_freeCount = kBuffers;
}

StaticIndexBufferPool::~StaticIndexBufferPool() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (NuvorStaticIndexBuffer* b : m_buffers) delete b;
    m_buffers.clear();
}

RenderTargetPool::RenderTargetPool(NuvorDevice* device, RenderDevice* d3d, int count, int width, int height) {
    if (!device || !d3d || count <= 0 || !device->CanRenderToTexture()) return;
    for (int i = 0; i < count; ++i) {
        Texture* t = nullptr;
        if (Failed(d3d->CreateTexture(uint32_t(width), uint32_t(height), 1, usage::RenderTarget, fmt::A8R8G8B8,
                                      pool::Default, &t)) ||
            !t) {
            // One failure gives up the whole stock; m_freeCount is still 0, so Take then returns
            // null.
            for (Texture* made : m_free) made->Release();
            m_free.clear();
            return;
        }
        m_free.push_back(t);
    }
    m_freeCount = count;
}

RenderTargetPool::~RenderTargetPool() {
    for (Texture* t : m_free) t->Release();
}

Texture* RenderTargetPool::Take() {
    if (m_freeCount <= 0 || m_free.empty()) return nullptr;
    Texture* t = m_free.front();
    m_free.pop_front();
    --m_freeCount;
    return t;
}

void RenderTargetPool::Return(Texture* texture) {
    if (!texture) return;
    // Returned textures join the back while Take serves the front, so they are reused in rotation.
    m_free.push_back(texture);
    ++m_freeCount;
}

void RenderTextureSet::Release() {
    delete owned;
    owned = nullptr;
    for (Texture*& t : textures) {
        if (t) t->Release();
        // Nulling lets the destructor run Release again without releasing twice.
        t = nullptr;
    }
}
