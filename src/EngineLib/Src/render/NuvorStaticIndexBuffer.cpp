/*
 * Hands out a fixed-size index buffer front to back: the constructor creates it, Lock reserves the
 * next free run, and Unlock ends the write. The used count only grows, so a run is never handed
 * out twice. Upload does all of this in one call for data whose size is known.
 */
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cstring>

void FatalBufferFailure(const char* subject, const char* text) {
    nuvor::ReportToGame(0, subject, "opps");
    plat::ShowMessageBox(text, "error", plat::MB_OK);
    plat::ExitProcess(1);
}

NuvorStaticIndexBuffer::NuvorStaticIndexBuffer(gfx::RenderDevice* device, int32_t capacity) {
    m_capacity = capacity > 0 ? capacity : 0;
    const uint32_t bytes = uint32_t(m_capacity) * 2;
    g_IndexBufferTotal.fetch_add(bytes);
    m_description[0] = gfx::fmt::Index16;
    m_description[1] = kTypeIndexBuffer;
    m_description[2] = gfx::usage::WriteOnly;
    m_description[3] = gfx::pool::Managed;
    m_description[4] = bytes;
    if (!device || gfx::Failed(device->CreateIndexBuffer(bytes, gfx::usage::WriteOnly, gfx::fmt::Index16,
                                                         gfx::pool::Managed, &m_buffer)))
        FatalBufferFailure("fail to create staticindex", "fail to create static index");
}

NuvorStaticIndexBuffer::~NuvorStaticIndexBuffer() {
    Unlock();
    if (m_buffer) m_buffer->Release();
    m_buffer = nullptr;
    // Subtracts the byte size stored at construction, so the shared total drops by exactly what
    // was added.
    g_IndexBufferTotal.fetch_sub(m_description[4]);
}

uint16_t* NuvorStaticIndexBuffer::Lock(int32_t count, int32_t& start) {
    start = 0;
    // Comparing with the room left avoids overflow in a sum. With capacity 6 and 4 used, a count
    // of 3 exceeds 2 and gives null.
    if (count < 0 || count > m_capacity - m_used) return nullptr;
    void* data = nullptr;
    // The device takes bytes, two per index: after 4 used indices the lock begins at byte 8.
    if (gfx::Failed(m_buffer->Lock(uint32_t(m_used) * 2, uint32_t(count) * 2, &data, gfx::lock::NoSysLock)))
        FatalBufferFailure("fail to lock staticindex", "fail to lock static index");
    m_locked = 1;
    start = m_used;
    m_used += count;
    return static_cast<uint16_t*>(data);
}

void NuvorStaticIndexBuffer::Unlock() {
    if (!m_locked) return;
    m_buffer->Unlock();
    m_locked = 0;
}

int32_t NuvorStaticIndexBuffer::Upload(gfx::RenderDevice* device, int32_t count, const uint16_t* source,
                                       NuvorStaticIndexBuffer*& slot) {
    // The caller owns the new buffer; the pointer slot held before is overwritten, not deleted.
    slot = new NuvorStaticIndexBuffer(device, count);
    int32_t start = 0;
    if (uint16_t* data = slot->Lock(count, start)) {
        std::memcpy(data, source, size_t(count) * 2);
        slot->Unlock();
        return start;
    }
    // A negative count ends here. Success also answers 0, since the buffer is fresh, so only slot
    // tells them apart.
    delete slot;
    slot = nullptr;
    return 0;
}
