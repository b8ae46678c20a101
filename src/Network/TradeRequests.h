#pragma once
// The trade between two players (group 0x19): its opcodes and the requests of the trade window
// (35). Each writes its body field by field and returns 0 when the network core took it.
#include <cstdint>

constexpr uint32_t kTradeRequestOpcode = 0x1901;
constexpr uint32_t kTradeAnswerOpcode = 0x1902;
constexpr uint32_t kTradeAddItemOpcode = 0x1903;
constexpr uint32_t kTradeSetMoneyOpcode = 0x1904;
constexpr uint32_t kTradeRemoveItemOpcode = 0x1905;
constexpr uint32_t kTradeCancelOpcode = 0x1906;
constexpr uint32_t kTradeConfirmOpcode = 0x1907;
constexpr uint32_t kTradeCompleteOpcode = 0x1908;

// 0x1901, 8 bytes: the player's id, the asked player's id.
int SendTradeRequest(uint32_t selfId, uint32_t targetId);
// 0x1902, 9 bytes: u8 the answer, the asking player's id, the player's id.
int SendTradeAnswer(uint8_t answer, uint32_t requesterId, uint32_t selfId);
// 0x1904, 8 bytes: the offered money.
int SendTradeMoney(int64_t amount);
// Empty bodies: 0x1906 the trade is cancelled, 0x1907 the player's side is confirmed.
int SendTradeCancel();
int SendTradeConfirm();
