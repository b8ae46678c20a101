#pragma once
// A vertex buffer written once, when a mesh is loaded, and then only drawn from. Its vertex form
// is one of four record sizes: 68 and 52 bytes (skinned, drawn through vertex declarations), 36 and
// 44 bytes (static, fixed-function formats 338 and 594). Every buffer counts its bytes into the
// engine's static vertex byte total while it lives.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

struct NuvorVertexForm {
    uint32_t vertexSize;
    uint32_t format;  // fixed-function vertex format, 0 for the declaration-drawn forms
};

namespace vertexform {
constexpr NuvorVertexForm Skinned68{68, 0}, SoftSkinned52{52, 0}, Static36{36, 338}, Static44{44, 594};
}

class NuvorStaticBuffer {
public:
    // Description words: vertex data, vertex buffer, write-only, managed.
    static constexpr uint32_t kFormatVertexData = 100, kTypeVertexBuffer = 6;

    // Makes the device buffer for count vertices; a device that refuses ends the process.
    NuvorStaticBuffer(gfx::RenderDevice* device, const NuvorVertexForm& form, int32_t count);
    // Unlocks, takes the bytes back from the total and releases the device buffer.
    ~NuvorStaticBuffer();
    NuvorStaticBuffer(const NuvorStaticBuffer&) = delete;
    NuvorStaticBuffer& operator=(const NuvorStaticBuffer&) = delete;

    // Where to write count vertices (start gets the first vertex's index), or null when the buffer
    // is smaller than count.
    void* Lock(int32_t count, int32_t& start);
    void Unlock();
    // Makes a buffer of exactly count records of the form in slot and fills it from records;
    // answers the start vertex. A buffer that cannot be filled is dropped and slot left null.
    static int32_t Upload(gfx::RenderDevice* device, const NuvorVertexForm& form, int32_t count, const void* records,
                          NuvorStaticBuffer*& slot);

    gfx::VertexBuffer* GetBuffer() const { return m_buffer; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetUsed() const { return m_used; }
    bool IsLocked() const { return m_locked != 0; }
    uint32_t GetVertexSize() const { return m_form.vertexSize; }
    uint32_t GetFormat() const { return m_form.format; }
    uint32_t GetByteSize() const { return m_description[4]; }

private:
    gfx::VertexBuffer* m_buffer = nullptr;
    int32_t m_capacity = 0;
    int32_t m_used = 0;
    int32_t m_locked = 0;
    // format, resource type, usage, pool, size in bytes, fixed-function format
    uint32_t m_description[6] = {};
    NuvorVertexForm m_form;
};
