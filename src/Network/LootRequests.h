#pragma once
// The loot (booty) messages' opcodes, group 0x24, and the requests the loot windows send. Each request
// writes its body field by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>
#include <vector>

namespace loot {
constexpr uint32_t kNoticeOpcode = 0x2401;
constexpr uint32_t kListOpcode = 0x2402;
constexpr uint32_t kRecordOpcode = 0x2403;
constexpr uint32_t kAllListOpcode = 0x2404;
constexpr uint32_t kGetItemOpcode = 0x2405;
constexpr uint32_t kGetRecordOpcode = 0x2406;
// The record page's rows, whose keys the record claim carries.
constexpr int32_t kRecordRows = 10;
}  // namespace loot

// 0x2404, 1 byte (0): the list of all loot.
int SendLootAllListRequest();
// 0x2402, 2 bytes: u8 page, u8 the list's kind.
int SendLootListRequest(uint8_t page, uint8_t kind);
// 0x2403, 1 byte: the record page.
int SendLootRecordRequest(uint8_t page);
// 0x2405, 4 bytes: the claimed item's id.
int SendLootGetItem(uint32_t itemId);
// 0x2406, 44 bytes: the keys of the ten record rows (zero past the given ones), u32 the row count.
int SendLootGetRecords(const std::vector<uint32_t>& keys);
