/*
 * Fills and reads message bodies at a moving position and recycles the buffers through a pool.
 * Writers append at length and stop at capacity, readers advance readPos and stop at length, and
 * integers are stored low byte first. A buffer either owns its bytes or borrows them through Wrap,
 * and the borrowed flag decides whether the destructor frees them.
 */
#include "Network/ProtocolData.h"

#include <cstring>
#include <new>

CProtocolData::CProtocolData(int32_t capacity_) {
    if (capacity_ < 0) capacity_ = 0;
    // A negative capacity has become 0 by now, since the cast would turn it into a huge size. The
    // extra byte lies beyond capacity, where no writer reaches.
    data = new uint8_t[static_cast<size_t>(capacity_) + 1];
    capacity = capacity_;
}

CProtocolData::~CProtocolData() {
    if (!borrowed) delete[] data;
}

CProtocolData::CProtocolData(CProtocolData&& other) noexcept
    : data(other.data),
      capacity(other.capacity),
      length(other.length),
      readPos(other.readPos),
      borrowed(other.borrowed),
      timeStamp(other.timeStamp),
      protocol(other.protocol),
      useCount(other.useCount) {
    other.data = nullptr;
    // The source gives up the bytes and counts as borrowing, so only the new owner frees them.
    other.borrowed = 1;
    other.capacity = other.length = other.readPos = 0;
}

CProtocolData CProtocolData::Wrap(int32_t size, const uint8_t* bytes) {
    CProtocolData wrapped;
    if (size < 0 || (!bytes && size > 0)) size = 0;
    // Handlers only read through a borrowing buffer; the writers refuse because length == capacity.
    wrapped.data = const_cast<uint8_t*>(bytes);
    wrapped.capacity = size;
    wrapped.length = size;
    wrapped.borrowed = 1;
    return wrapped;
}

void CProtocolData::Reset() {
    length = 0;
    readPos = 0;
    useCount = 0;
    timeStamp = -1.0f;
}

int CProtocolData::WriteU16(uint32_t value) {
    // The sum is taken in 64 bits so that a length near the int32 limit cannot wrap and pass the
    // test. Only the low 16 bits are stored: 0x12345 becomes 45 23.
    if (static_cast<int64_t>(length) + 2 > capacity) return 1;
    data[length] = static_cast<uint8_t>(value & 0xFF);
    data[length + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    length += 2;
    return 0;
}

int CProtocolData::WriteBytes(int32_t count, const void* source) {
    if (count < 0 || static_cast<int64_t>(length) + count > capacity) return 1;
    if (count == 0) return 0;
    if (!source) return 1;
    std::memcpy(data + length, source, static_cast<size_t>(count));
    length += count;
    return 0;
}

int CProtocolData::ReadU8(uint8_t* out) {
    if (static_cast<int64_t>(readPos) + 1 > length) return 1;
    *out = data[readPos];
    readPos += 1;
    return 0;
}

int CProtocolData::ReadU16(uint32_t* out) {
    if (static_cast<int64_t>(readPos) + 2 > length) return 1;
    *out = static_cast<uint32_t>(data[readPos]) | (static_cast<uint32_t>(data[readPos + 1]) << 8);
    readPos += 2;
    return 0;
}

int CProtocolData::ReadU32(uint32_t* out) {
    if (static_cast<int64_t>(readPos) + 4 > length) return 1;
    const uint8_t* p = data + readPos;
    *out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
    readPos += 4;
    return 0;
}

int CProtocolData::ReadBytes(int32_t count, void* destination) {
    if (count < 0 || static_cast<int64_t>(readPos) + count > length) return 1;
    if (count == 0) return 0;
    if (!destination) return 1;
    std::memcpy(destination, data + readPos, static_cast<size_t>(count));
    readPos += count;
    return 0;
}

CProtocolDataPool::CProtocolDataPool(int32_t count, int32_t growth) : m_growth(growth > 0 ? growth : 1), m_freeCount(0) {
    m_free.reserve(10244);
    for (int32_t i = 0; i < count; ++i) m_free.push_back(new CProtocolData(kPacketCapacity));
    m_freeCount = static_cast<int32_t>(m_free.size());
}

CProtocolDataPool::~CProtocolDataPool() {
    for (CProtocolData* buffer : m_free) delete buffer;
    m_free.clear();
    m_freeCount = 0;
}

CProtocolData* CProtocolDataPool::Get() {
    CProtocolData* buffer;
    if (m_freeCount > 0) {
        buffer = m_free.back();
        m_free.pop_back();
        --m_freeCount;
    } else {
        for (int32_t i = 0; i < m_growth; ++i) m_free.push_back(new CProtocolData(kPacketCapacity));
        // The new buffers all go to the free list and one more is made for the caller: with a
        // growth of 4, five are allocated and four stay free.
        m_freeCount += m_growth;
        buffer = new CProtocolData(kPacketCapacity);
    }
    buffer->Reset();
    return buffer;
}

void CProtocolDataPool::Release(CProtocolData* buffer) {
    if (!buffer) return;
    // Get hands a buffer out with useCount 0, so one Release returns it unless holders have raised
    // the count. At 2, the first Release only lowers it to 1 and the second puts the buffer back.
    int32_t before = buffer->useCount--;
    if (before >= 2) return;
    buffer->useCount = 0;
    m_free.push_back(buffer);
    ++m_freeCount;
}
