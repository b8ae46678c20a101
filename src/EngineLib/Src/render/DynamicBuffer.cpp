/*
 * Streams vertices and 16-bit indices through two fixed-size dynamic device buffers, each filled
 * front to back and restarted when a request no longer fits. Lock lets Place choose the position
 * and lock flags, then moves the position past the room it hands out. The pair copies the caller's
 * data in, remembers the start and count of the latest append, and draws from those. A device
 * failure on create or lock ends the process, while a request larger than the buffer only yields
 * null and a count of zero.
 */
#include "EngineLib/Src/render/DynamicBuffer.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "app/base/DebugTrace.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cstring>

using namespace gfx;

namespace {

// Discard lets the driver supply new memory while the GPU still reads the old contents.
// NoOverwrite promises that data already handed to draws is left alone, so it is valid only for
// room behind the position.
constexpr uint32_t kDiscard = lock::Discard | lock::NoSysLock;          // 0x2800
constexpr uint32_t kNoOverwrite = lock::NoOverwrite | lock::NoSysLock;  // 0x1800

// A buffer the frame cannot do without: report, tell the player, end the process.
[[noreturn]] void Fatal(const char* subject, const char* box) {
    // Since this does not return, the code after a failed create or lock can rely on a valid
    // buffer and pointer.
    nuvor::ReportToGame(0, subject, "opps");
    plat::ShowMessageBox(box, "error", 0);
    plat::ExitProcess(1);
}

// Where the next count units go: the front with a discard when the buffer is fresh or they do not
// fit behind the position, else behind it without overwriting.
uint32_t Place(int count, int capacity, int& position, bool& fresh) {
    // With capacity 100 and position 80, 20 units just fit and are appended, while 30 would reach
    // 110 and so restart at 0 with a discard. The position is not advanced here; Lock does that
    // after it has used it.
    if (fresh || position + count > capacity) {
        fresh = false;
        position = 0;
        return kDiscard;
    }
    return kNoOverwrite;
}

}  // namespace

NuvorDynamicVertexBuffer::NuvorDynamicVertexBuffer(RenderDevice* device, int capacity, int stride, uint32_t format)
    : m_capacity(capacity), m_stride(stride), m_format(format) {
    if (!device || capacity <= 0 || stride <= 0 ||
        Failed(device->CreateVertexBuffer(uint32_t(capacity) * uint32_t(stride), usage::WriteOnly | usage::Dynamic,
                                          format, pool::Default, &m_buffer)))
        Fatal("fail to create dynamicbuffer", "fail to create dynamic buffer");
}

NuvorDynamicVertexBuffer::~NuvorDynamicVertexBuffer() {
    // The buffer must not be released while locked; Unlock does nothing when no lock is open.
    Unlock();
    if (m_buffer) m_buffer->Release();
}

void* NuvorDynamicVertexBuffer::Lock(int count, int& start) {
    start = 0;
    // A refused request leaves the position and the fresh flag as they were, so later appends are
    // not affected.
    if (count < 0 || count > m_capacity || !m_buffer) return nullptr;
    // Has to come before the byte offset is worked out, because it may set m_position back to 0.
    const uint32_t flags = Place(count, m_capacity, m_position, m_fresh);
    void* memory = nullptr;
    if (Failed(m_buffer->Lock(uint32_t(m_position) * uint32_t(m_stride), uint32_t(count) * uint32_t(m_stride), &memory,
                              flags)))
        Fatal("fail to lock dynamicbuffer", "fail to lock dynamic buffer");
    m_locked = true;
    // Positions count vertices, not bytes: with a stride of 36, position 40 lies at byte 1440, yet
    // start is 40.
    start = m_position;
    m_position += count;
    return memory;
}

void NuvorDynamicVertexBuffer::Unlock() {
    // Harmless without an open lock, which lets the append methods call it even when their Lock
    // was refused.
    if (m_locked && m_buffer) m_buffer->Unlock();
    m_locked = false;
}

NuvorDynamicIndexBuffer::NuvorDynamicIndexBuffer(RenderDevice* device, int capacity) : m_capacity(capacity) {
    // Each index takes two bytes, so a capacity of 300 makes a 600-byte buffer.
    if (!device || capacity <= 0 ||
        Failed(device->CreateIndexBuffer(uint32_t(capacity) * 2, usage::WriteOnly | usage::Dynamic, fmt::Index16,
                                         pool::Default, &m_buffer)))
        Fatal("fail to create dynamic index", "fail to create dynamic index");
}

NuvorDynamicIndexBuffer::~NuvorDynamicIndexBuffer() {
    Unlock();
    if (m_buffer) m_buffer->Release();
}

void* NuvorDynamicIndexBuffer::Lock(int count, int& start) {
    start = 0;
    if (count < 0 || count > m_capacity || !m_buffer) return nullptr;
    const uint32_t flags = Place(count, m_capacity, m_position, m_fresh);
    void* memory = nullptr;
    if (Failed(m_buffer->Lock(uint32_t(m_position) * 2, uint32_t(count) * 2, &memory, flags)))
        Fatal("fail to lock dynamic index", "fail to lock dynamic index");
    m_locked = true;
    start = m_position;
    m_position += count;
    return memory;
}

void NuvorDynamicIndexBuffer::Unlock() {
    if (m_locked && m_buffer) m_buffer->Unlock();
    m_locked = false;
}

// A null device is passed on as a null render device, on which the buffer constructors end the
// process.
NuvorDynamicBufferPair::NuvorDynamicBufferPair(NuvorDevice* device, int indexCapacity, int vertexCapacity, int stride,
                                   uint32_t format)
    : m_format(format),
      m_device(device),
      m_indices(device ? device->GetD3DDevice() : nullptr, indexCapacity),
      m_vertices(device ? device->GetD3DDevice() : nullptr, vertexCapacity, stride, format) {}

NuvorDynamicBufferPair::~NuvorDynamicBufferPair() = default;

int NuvorDynamicBufferPair::AppendVertices(int count, const void* source, int unit) {
    int start = 0;
    // A unit wider than the buffer's vertices would write past the locked room.
    void* memory = unit <= m_vertices.GetStride() ? m_vertices.Lock(count, start) : nullptr;
    // Records are copied back to back at unit bytes, whatever the buffer's stride is. With a null
    // source the room is still taken and counted, but nothing is written to it.
    if (memory && source) std::memcpy(memory, source, size_t(count) * size_t(unit));
    m_vertices.Unlock();
    // Start 0 is also a valid position, so a count of 0 is what tells the caller that the append
    // was refused.
    vertexCount = memory ? count : 0;
    startVertex = start;
    return start;
}

int NuvorDynamicBufferPair::AppendVertices32(int count, const void* source) { return AppendVertices(count, source, 32); }

int NuvorDynamicBufferPair::AppendVertices36(int count, const void* source) { return AppendVertices(count, source, 36); }

int NuvorDynamicBufferPair::AppendVertices(int count, const void* source) { return AppendVertices(count, source, 36); }

int NuvorDynamicBufferPair::AppendIndices(int count, const uint16_t* indices) {
    int start = 0;
    void* memory = m_indices.Lock(count, start);
    if (memory && indices) std::memcpy(memory, indices, size_t(count) * 2);
    m_indices.Unlock();
    indexCount = memory ? count : 0;
    startIndex = start;
    return start;
}

void* NuvorDynamicBufferPair::LockVertices(int count) {
    // Writes straight into startVertex, so the latest start and count describe this room even
    // before it is filled. The caller must call UnlockVertices before drawing from it.
    void* memory = m_vertices.Lock(count, startVertex);
    vertexCount = memory ? count : 0;
    return memory;
}

void* NuvorDynamicBufferPair::LockIndices(int count) {
    void* memory = m_indices.Lock(count, startIndex);
    indexCount = memory ? count : 0;
    return memory;
}

void NuvorDynamicBufferPair::UnlockVertices() { m_vertices.Unlock(); }

void NuvorDynamicBufferPair::UnlockIndices() { m_indices.Unlock(); }

bool NuvorDynamicBufferPair::DrawIndexed(uint32_t type, int count, const uint16_t* indices, int vertices,
                                   const void* source) {
    // Indices are stored unchanged and count from the first vertex of this same call, so each must
    // be below vertices. The device adds baseVertex when drawing: with a base of 120, index 3
    // reads vertex 123.
    const int firstIndex = AppendIndices(count, indices);
    const bool indexed = indexCount == count;
    // Vertices go in as 36-byte records but the stream below steps by the buffer's stride, so this
    // path needs a pair made with a stride of 36.
    const int baseVertex = AppendVertices36(vertices, source);
    // Room already taken by an append that succeeded is not given back; the next append simply
    // goes behind it.
    if (!indexed || vertexCount != vertices || !m_device) return false;
    RenderDevice* d = m_device->GetD3DDevice();
    d->SetFVF(m_format);
    d->SetStreamSource(0, m_vertices.GetBuffer(), 0, uint32_t(m_vertices.GetStride()));
    d->SetIndices(m_indices.GetBuffer());
    // 12 indices make 6 lines or 4 triangles. Every type other than a line list is counted as
    // separate triangles, and leftover indices are dropped by the integer division.
    const uint32_t primitives = type == prim::LineList ? uint32_t(count) / 2 : uint32_t(count) / 3;
    const Result drawn = d->DrawIndexedPrimitive(type, baseVertex, 0, uint32_t(vertices), uint32_t(firstIndex), primitives);
    if (Succeeded(drawn)) return true;
    NuvorTrace("indexed false -render16 loop %d %d %d %d %d \n", baseVertex, vertices, firstIndex, int(primitives),
               int(drawn));
    return false;
}

bool NuvorDynamicBufferPair::Draw(int count, const uint16_t* indices, int vertices, const void* source) {
    return DrawIndexed(prim::TriangleList, count, indices, vertices, source);
}

bool NuvorDynamicBufferPair::DrawIndexedLines(int count, const uint16_t* indices, int vertices, const void* source) {
    return DrawIndexed(prim::LineList, count, indices, vertices, source);
}

bool NuvorDynamicBufferPair::DrawIndexedTriangles(int count, const uint16_t* indices, int vertices, const void* source) {
    return DrawIndexed(prim::TriangleList, count, indices, vertices, source);
}
