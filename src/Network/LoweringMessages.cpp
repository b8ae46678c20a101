#include "Network/LoweringMessages.h"

#include "Network/WorldMessageKit.h"

namespace lowering {

namespace {

class Writer {
public:
    explicit Writer(uint8_t* out) : m_out(out) {}
    Writer& U8(uint8_t v) {
        m_out[m_at++] = v;
        return *this;
    }
    Writer& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Writer& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Writer& Place(const ItemPlace& p) { return U32(p.type).U32(p.id).U8(p.inven).U8(p.slot); }

private:
    uint8_t* m_out;
    size_t m_at = 0;
};

uint16_t U16At(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32At(const uint8_t* p) { return uint32_t(U16At(p)) | uint32_t(U16At(p + 2)) << 16; }
int64_t I64At(const uint8_t* p) { return int64_t(uint64_t(U32At(p)) | uint64_t(U32At(p + 4)) << 32); }

}  // namespace

std::array<uint8_t, DownEnchantRequest::kSize> DownEnchantRequest::Bytes() const {
    std::array<uint8_t, kSize> out{};
    Writer(out.data()).U32(npcId).Place(target).U8(level).Place(booster);
    return out;
}

bool DownEnchantAnswer::Read(const uint8_t* p, size_t size) {
    *this = DownEnchantAnswer{};
    if (!p || size < kSize) return false;
    result = p[0];
    success = p[1];
    target = ItemPlace{U32At(p + 2), U32At(p + 6), p[10], p[11]};
    value = int16_t(U16At(p + 12));
    money = I64At(p + 14);
    booster = ItemPlace{U32At(p + 22), U32At(p + 26), p[30], p[31]};
    opcode = U16At(p + 32);
    return true;
}

bool DownEnchantShortAnswer::Read(const uint8_t* p, size_t size) {
    *this = DownEnchantShortAnswer{};
    if (!p || size < kSize) return false;
    result = p[0];
    target = ItemPlace{U32At(p + 1), U32At(p + 5), p[10], p[11]};
    success = p[9];
    value = p[12];
    return true;
}

std::array<uint8_t, LevelDownRequest::kSize> LevelDownRequest::Bytes() const {
    std::array<uint8_t, kSize> out{};
    Writer(out.data()).U32(npcType).U32(npcId).Place(target).U16(uint16_t(int16_t(-amount)));
    return out;
}

bool LevelDownAnswer::Read(const uint8_t* p, size_t size) {
    *this = LevelDownAnswer{};
    if (!p || size < kSize) return false;
    result = p[0];
    type = U32At(p + 1);
    id = U32At(p + 5);
    success = p[9];
    level = int32_t(U32At(p + 12));
    money = I64At(p + 16);
    destroyed = p[24];
    return true;
}

bool LevelDownShortAnswer::Read(const uint8_t* p, size_t size) {
    *this = LevelDownShortAnswer{};
    if (!p || size < kSize) return false;
    result = p[0];
    type = U32At(p + 1);
    id = U32At(p + 5);
    success = p[9];
    level = p[12];
    return true;
}

bool DownEnchantItemAnswer::Read(const uint8_t* p, size_t size) {
    *this = DownEnchantItemAnswer{};
    if (!p || size < kSize) return false;
    result = p[0];
    lowering = ItemPlace{U32At(p + 1), U32At(p + 5), p[9], p[10]};
    targetType = U32At(p + 11);
    targetId = U32At(p + 15);
    strength = int16_t(U16At(p + 66));
    dexterity = int16_t(U16At(p + 68));
    intelligence = int16_t(U16At(p + 70));
    return true;
}

}  // namespace lowering

// wallmodel: the lowering requests.
namespace lowering {

namespace {
worldmsg::Request& Place(worldmsg::Request& request, const ItemPlace& place) {
    return request.U32(place.type).U32(place.id).U8(place.inven).U8(place.slot);
}
}  // namespace

int SendDownEnchant(int kind, const DownEnchantRequest& request) {
    if (kind < 0 || kind > 3) return 1;
    const auto bytes = request.Bytes();
    return worldmsg::Request().Bytes(bytes.data(), bytes.size()).Send(kRankDownOpcode + uint32_t(kind));
}

int SendLevelDown(const LevelDownRequest& request) {
    const auto bytes = request.Bytes();
    return worldmsg::Request().Bytes(bytes.data(), bytes.size()).Send(kLevelDownOpcode);
}

int SendDownEnchantItem(const ItemPlace& lowering, const ItemPlace& target) {
    worldmsg::Request request;
    Place(request, lowering);
    Place(request, target);
    return request.Send(kDownEnchantItemOpcode);
}

}  // namespace lowering
