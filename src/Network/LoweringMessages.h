#pragma once
// The lowering requests and answers (windows 39, 40 and 310), written and read field by field.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lowering {

// Opcodes: equip level (0x1403, answer form 0x142E), the four lowerings of window 40 and their
// short answer forms, the item-used lowering.
constexpr uint32_t kLevelDownOpcode = 0x1403, kLevelDownConserveOpcode = 0x142E;
constexpr uint32_t kRankDownOpcode = 0x1404, kStrengthDownOpcode = 0x1405, kDexterityDownOpcode = 0x1406,
                   kIntelligenceDownOpcode = 0x1407;
constexpr uint32_t kRankDownItemOpcode = 0x142F, kStrengthDownItemOpcode = 0x1430, kDexterityDownItemOpcode = 0x1431,
                   kIntelligenceDownItemOpcode = 0x1432;
constexpr uint32_t kDownEnchantItemOpcode = 0x1441;

// An item's identity and place in the player's inventories.
struct ItemPlace {
    uint32_t type = 0, id = 0;
    uint8_t inven = 0, slot = 0;
};

// 25 bytes, opcodes 0x1404-0x1407.
struct DownEnchantRequest {
    static constexpr size_t kSize = 25;
    uint32_t npcId = 0;
    ItemPlace target;
    uint8_t level = 0;
    ItemPlace booster;
    std::array<uint8_t, kSize> Bytes() const;
};

// 34 bytes, the answer to 0x1404-0x1407.
struct DownEnchantAnswer {
    static constexpr size_t kSize = 34;
    uint8_t result = 0;
    uint8_t success = 0;
    ItemPlace target;
    int16_t value = 0;
    int64_t money = 0;
    ItemPlace booster;
    uint16_t opcode = 0;
    // False (and the record left zero) for fewer than kSize bytes.
    bool Read(const uint8_t* bytes, size_t size);
};

// 21 bytes, the answer form of 0x142F-0x1432.
struct DownEnchantShortAnswer {
    static constexpr size_t kSize = 21;
    uint8_t result = 0;
    ItemPlace target;
    uint8_t success = 0;
    uint8_t value = 0;
    bool Read(const uint8_t* bytes, size_t size);
};

// 20 bytes, opcode 0x1403: the amount goes out negated.
struct LevelDownRequest {
    static constexpr size_t kSize = 20;
    uint32_t npcType = 0, npcId = 0;
    ItemPlace target;
    int16_t amount = 0;
    std::array<uint8_t, kSize> Bytes() const;
};

// 25 bytes, the answer to 0x1403.
struct LevelDownAnswer {
    static constexpr size_t kSize = 25;
    uint8_t result = 0;
    uint32_t type = 0, id = 0;
    uint8_t success = 0;
    int32_t level = 0;
    int64_t money = 0;
    uint8_t destroyed = 0;
    bool Read(const uint8_t* bytes, size_t size);
};

// 22 bytes, the answer form of 0x142E.
struct LevelDownShortAnswer {
    static constexpr size_t kSize = 22;
    uint8_t result = 0;
    uint32_t type = 0, id = 0;
    uint8_t success = 0;
    uint8_t level = 0;
    bool Read(const uint8_t* bytes, size_t size);
};

// 72 bytes, the answer to 0x1441.
struct DownEnchantItemAnswer {
    static constexpr size_t kSize = 72;
    uint8_t result = 0;
    ItemPlace lowering;
    uint32_t targetType = 0, targetId = 0;
    int16_t strength = 0, dexterity = 0, intelligence = 0;
    bool Read(const uint8_t* bytes, size_t size);
};

}  // namespace lowering

// wallmodel: the lowering requests the windows send; 0 when the network core took them.
namespace lowering {
// 0x1404 (kind 0, the rank), 0x1405-0x1407 (kinds 1-3: strength, dexterity, intelligence); 1 for
// another kind.
int SendDownEnchant(int kind, const DownEnchantRequest& request);
// 0x1403.
int SendLevelDown(const LevelDownRequest& request);
// 0x1441, 20 bytes: the lowering item's reference, then the target's.
int SendDownEnchantItem(const ItemPlace& lowering, const ItemPlace& target);
}  // namespace lowering
