#pragma once
// Message buffers: every request body is packed into, and every received body read from, a
// CProtocolData. Writes refuse to pass the capacity and reads the length; a refusal changes nothing.
#include "app/base/Singleton.h"

#include <cstdint>
#include <vector>

class CProtocol;

class CProtocolData {
public:
    // Owned storage of the given capacity.
    explicit CProtocolData(int32_t capacity);
    virtual ~CProtocolData();
    CProtocolData(const CProtocolData&) = delete;
    CProtocolData& operator=(const CProtocolData&) = delete;

    // Borrows size bytes owned by somebody else: capacity = length = size.
    static CProtocolData Wrap(int32_t size, const uint8_t* bytes);
    CProtocolData(CProtocolData&& other) noexcept;

    // All results: 0 success, 1 refused.
    int WriteU16(uint32_t value);
    int WriteBytes(int32_t count, const void* source);
    int ReadU8(uint8_t* out);
    int ReadU16(uint32_t* out);
    int ReadU32(uint32_t* out);
    int ReadBytes(int32_t count, void* destination);

    // Forgets the contents (the pool's reset).
    void Reset();

    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
    int32_t readPos = 0;
    uint32_t borrowed = 0;
    float timeStamp = -1.0f;
    CProtocol* protocol = nullptr;
    int32_t useCount = 0;

private:
    CProtocolData() = default;
};

class CProtocolDataPool : public Singleton<CProtocolDataPool> {
public:
    static constexpr int32_t kPacketCapacity = 1024;

    CProtocolDataPool(int32_t count, int32_t growth);
    virtual ~CProtocolDataPool();

    // Never null: an empty free list grows by 'growth' buffers first.
    CProtocolData* Get();
    void Release(CProtocolData* buffer);

    int32_t GetFreeCount() const { return m_freeCount; }
    int32_t GetGrowth() const { return m_growth; }

private:
    std::vector<CProtocolData*> m_free;
    int32_t m_growth;
    int32_t m_freeCount;
};
