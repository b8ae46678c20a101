#pragma once
// The main renderer's large dynamic buffers, refilled by many drawers every frame. Each wrapper
// hands out room front to back like a ring: a lock takes the next free range without overwriting,
// and when the range would run past the end (or the buffer is fresh) it starts again at the front
// and discards, so the GPU never waits on data it is still drawing.
#include "platform/gfx/RenderDevice.h"

#include <cstdint>

class NuvorDevice;

class NuvorDynamicVertexBuffer {
public:
    // A failed creation reports, shows its box and ends the process.
    NuvorDynamicVertexBuffer(gfx::RenderDevice* device, int capacity, int stride, uint32_t format);
    ~NuvorDynamicVertexBuffer();
    NuvorDynamicVertexBuffer(const NuvorDynamicVertexBuffer&) = delete;
    NuvorDynamicVertexBuffer& operator=(const NuvorDynamicVertexBuffer&) = delete;

    // Room for count vertices: the memory (null when nothing was locked) and its first vertex in
    // start (0 when nothing was locked). A failed device lock reports and ends the process.
    void* Lock(int count, int& start);
    void Unlock();

    gfx::VertexBuffer* GetBuffer() const { return m_buffer; }
    int GetCapacity() const { return m_capacity; }
    int GetStride() const { return m_stride; }
    uint32_t GetFormat() const { return m_format; }
    int GetPosition() const { return m_position; }
    bool IsLocked() const { return m_locked; }
    bool IsFresh() const { return m_fresh; }

private:
    gfx::VertexBuffer* m_buffer = nullptr;
    int m_capacity, m_stride;
    uint32_t m_format;
    int m_position = 0;
    bool m_locked = false, m_fresh = true;
};

class NuvorDynamicIndexBuffer {
public:
    NuvorDynamicIndexBuffer(gfx::RenderDevice* device, int capacity);
    ~NuvorDynamicIndexBuffer();
    NuvorDynamicIndexBuffer(const NuvorDynamicIndexBuffer&) = delete;
    NuvorDynamicIndexBuffer& operator=(const NuvorDynamicIndexBuffer&) = delete;

    void* Lock(int count, int& start);
    void Unlock();

    gfx::IndexBuffer* GetBuffer() const { return m_buffer; }
    int GetCapacity() const { return m_capacity; }
    int GetPosition() const { return m_position; }
    bool IsLocked() const { return m_locked; }
    bool IsFresh() const { return m_fresh; }

private:
    gfx::IndexBuffer* m_buffer = nullptr;
    int m_capacity;
    int m_position = 0;
    bool m_locked = false, m_fresh = true;
};

// One index buffer and one vertex buffer with the start and count of their last locks.
class NuvorDynamicBufferPair {
public:
    // Set A: 65000 indices, 16384 vertices of 36 bytes, format 338. Set B: 35000, 8192 of 32, format 0.
    static constexpr int kIndicesA = 65000, kVerticesA = 16384, kStrideA = 36;
    static constexpr int kIndicesB = 35000, kVerticesB = 8192, kStrideB = 32;
    static constexpr uint32_t kFormatA = 338, kFormatB = 0;

    NuvorDynamicBufferPair(NuvorDevice* device, int indexCapacity, int vertexCapacity, int stride, uint32_t format);
    ~NuvorDynamicBufferPair();
    NuvorDynamicBufferPair(const NuvorDynamicBufferPair&) = delete;
    NuvorDynamicBufferPair& operator=(const NuvorDynamicBufferPair&) = delete;

    // Copies count vertices (or indices) in and unlocks; returns where they start. Nothing is copied
    // when no room was locked (more than the capacity): the last count is then 0.
    int AppendVertices32(int count, const void* source);
    int AppendVertices36(int count, const void* source);
    int AppendIndices(int count, const uint16_t* indices);
    // The batch form: 36-byte vertices, and a triangle list drawn from both (a failed draw is traced).
    int AppendVertices(int count, const void* source);
    bool Draw(int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);
    // Locks room the caller fills and unlocks itself; null when count is above the capacity.
    void* LockVertices(int count);
    void* LockIndices(int count);
    void UnlockVertices();
    void UnlockIndices();
    // Appends both and draws them with the set's format, stride 36; false when the draw failed.
    bool DrawIndexedLines(int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);
    bool DrawIndexedTriangles(int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);

    NuvorDynamicVertexBuffer& Vertices() { return m_vertices; }
    NuvorDynamicIndexBuffer& Indices() { return m_indices; }
    int startIndex = 0, startVertex = 0, indexCount = 0, vertexCount = 0;
    uint32_t GetFormat() const { return m_format; }

private:
    int AppendVertices(int count, const void* source, int unit);
    bool DrawIndexed(uint32_t type, int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);

    uint32_t m_format;
    NuvorDevice* m_device;
    NuvorDynamicIndexBuffer m_indices;
    NuvorDynamicVertexBuffer m_vertices;
};

// The renderers' and the terrain's indexed batches append and draw through one such pair: start
// index, base vertex, the two counts, the format, the two buffers and the device.
using NuvorIndexedBatch = NuvorDynamicBufferPair;
