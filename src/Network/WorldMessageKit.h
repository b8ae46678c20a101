#pragma once
// Small helpers the world-entity message handlers share: texts, chat lines, content switches, the
// scene lookups, ground snapping and request bodies written field by field.
#include "Network/MessageBody.h"
#include "Network/NuvorID.h"
#include "app/state/ContentsManager.h"

#include <cstdint>
#include <string>
#include <vector>

class EntityObjectClass;
class NetEntityClass2;
class CPlayer;
class NuvorItemSlotManager;
class ItemRequestBlock;

namespace worldmsg {

const char* Text(int number);
void Post(const std::string& text, short type);
// The text of number with its {0} filled.
std::string Format(int number, const std::string& arg);
using contents::ContentOn;
// The client's test flag ("TESTCLIENT"): some reports are only sent by test clients.
bool TestClient();
EntityObjectClass* Find(const EntityKey& key);
NetEntityClass2* FindNet(const EntityKey& key);
CPlayer* FindPlayer(uint32_t id);
// The local player's item slots, or null before the player exists.
NuvorItemSlotManager* LocalSlots();
bool IsLocal(const EntityKey& key);
// The position put on the ground below (probe height 100).
Vector3 Grounded(const EntityKey& ignore, Vector3 position);
Vector3 VecAt(const MessageBody& body, int32_t at);
// A position outside the world or angles beyond reason, reported: the message places nothing.
bool BadPosition(uint32_t opcode, const Vector3& position);
bool BadAngles(uint32_t opcode, const Vector3& angles);
EntityKey KeyAt(const MessageBody& body, int32_t at);
void PlaySound(const char* name);
// A line pushed to the notification banner (503), which opens at the windows' next update; nothing
// when the banner was not made.
void PushBannerLine(const std::string& text);
// The entity's state changes at once (message 513 to itself).
void RequestState(EntityObjectClass* entity, uint32_t state);
// The body's first size bytes (the caller has checked them).
std::vector<uint8_t> Whole(const MessageBody& body, int32_t size);

// A request body built field by field, then sent on link 0.
class Request {
public:
    Request& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    Request& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Request& U16(uint16_t v) {
        m_bytes.push_back(uint8_t(v));
        m_bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    Request& U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Request& Zeros(size_t count) {
        m_bytes.insert(m_bytes.end(), count, 0);
        return *this;
    }
    Request& Bytes(const uint8_t* data, size_t count) {
        m_bytes.insert(m_bytes.end(), data, data + count);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    // 0 when the network core took it.
    int Send(uint32_t opcode) const;

private:
    std::vector<uint8_t> m_bytes;
};

// An item request block as the whole body of a request; 0 when the network core took it.
int SendBlock(const ItemRequestBlock& block, uint32_t opcode);

}  // namespace worldmsg
