#pragma once
// A write-once 16-bit index buffer: made for a known count, filled by one or more locks, then only
// drawn from. Its bytes count into the engine's static index byte total while it lives.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

// The device gave no buffer, or refused to lock one: nothing can be drawn, so the client reports,
// shows the box and ends (with a failure code).
[[noreturn]] void FatalBufferFailure(const char* subject, const char* text);

class NuvorStaticIndexBuffer {
public:
    static constexpr uint32_t kTypeIndexBuffer = 7;

    // Makes the device buffer; a device that refuses ends the process.
    NuvorStaticIndexBuffer(gfx::RenderDevice* device, int32_t capacity);
    ~NuvorStaticIndexBuffer();
    NuvorStaticIndexBuffer(const NuvorStaticIndexBuffer&) = delete;
    NuvorStaticIndexBuffer& operator=(const NuvorStaticIndexBuffer&) = delete;

    // Where to write the next count indices (start gets the first one's index), or null when fewer
    // than count are left.
    uint16_t* Lock(int32_t count, int32_t& start);
    void Unlock();
    // Makes a buffer of exactly count indices in slot and fills it from source; answers the start
    // index. A buffer that cannot be filled is dropped and slot left null.
    static int32_t Upload(gfx::RenderDevice* device, int32_t count, const uint16_t* source,
                          NuvorStaticIndexBuffer*& slot);

    gfx::IndexBuffer* GetBuffer() const { return m_buffer; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetUsed() const { return m_used; }
    bool IsLocked() const { return m_locked != 0; }
    int32_t referenceCount = 0;

private:
    gfx::IndexBuffer* m_buffer = nullptr;
    int32_t m_capacity = 0;
    int32_t m_used = 0;
    uint8_t m_locked = 0;
    // format, resource type, usage, pool, size in bytes
    uint32_t m_description[5] = {};
};
