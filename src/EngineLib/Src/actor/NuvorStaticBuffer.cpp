/*
 * Builds a mesh's vertex buffer in one pass. The constructor makes a managed, write-only device
 * buffer and adds its bytes to a shared total, Lock and Unlock bracket a write that begins at
 * vertex zero, and Upload runs these steps in order and hands the result over through slot. The
 * destructor takes the same byte count off the total.
 */
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"

#include <cstring>


NuvorStaticBuffer::NuvorStaticBuffer(gfx::RenderDevice* device, const NuvorVertexForm& form, int32_t count)
    : m_form(form) {
    // A negative count becomes 0 before the cast, since -1 as unsigned would ask for a huge
    // buffer; 100 vertices of 36 bytes give 3600.
    const uint32_t bytes = uint32_t(count > 0 ? count : 0) * form.vertexSize;
    g_VertexBufferTotal.fetch_add(bytes);
    m_capacity = count > 0 ? count : 0;
    m_description[0] = kFormatVertexData;
    m_description[1] = kTypeVertexBuffer;
    m_description[2] = gfx::usage::WriteOnly;
    m_description[3] = gfx::pool::Managed;
    m_description[4] = bytes;
    m_description[5] = form.format;
    if (!device || gfx::Failed(device->CreateVertexBuffer(bytes, gfx::usage::WriteOnly, form.format,
                                                          gfx::pool::Managed, &m_buffer)))
        FatalBufferFailure("fail to create staticbuffer", "fail to create static buffer");
}

NuvorStaticBuffer::~NuvorStaticBuffer() {
    Unlock();
    g_VertexBufferTotal.fetch_sub(m_description[4]);
    if (m_buffer) m_buffer->Release();
    m_buffer = nullptr;
}

void* NuvorStaticBuffer::Lock(int32_t count, int32_t& start) {
    start = 0;
    if (count > m_capacity || count < 0) return nullptr;
    // Each lock starts over at vertex 0, so start is 0 on success and m_used ends up equal to
    // count.
    m_used = 0;
    void* data = nullptr;
    if (gfx::Failed(m_buffer->Lock(0, uint32_t(count) * m_form.vertexSize, &data, gfx::lock::NoSysLock)))
        FatalBufferFailure("fail to flush staticbuffer", "fail to flush static buffer");
    m_locked = 1;
    start = m_used;
    m_used += count;
    return data;
}

void NuvorStaticBuffer::Unlock() {
    if (!m_locked) return;
    m_buffer->Unlock();
    m_locked = 0;
}

int32_t NuvorStaticBuffer::Upload(gfx::RenderDevice* device, const NuvorVertexForm& form, int32_t count,
                                  const void* records, NuvorStaticBuffer*& slot) {
    // The pointer slot held before is overwritten, not deleted, so a caller that reuses a slot has
    // to release the old buffer first.
    slot = new NuvorStaticBuffer(device, form, count);
    int32_t start = 0;
    if (void* data = slot->Lock(count, start)) {
        std::memcpy(data, records, size_t(count) * form.vertexSize);
        slot->Unlock();
        return start;
    }
    // A negative count ends here, because Lock refuses it. The answer 0 is also the start of a
    // good upload, so only slot tells the two apart.
    delete slot;
    slot = nullptr;
    return 0;
}
