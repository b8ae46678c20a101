#pragma once
// The bank PIN check and change, and the record request answered for window 400. The PIN travels
// only as its MD5 digest; the typed text is wiped as soon as the digest is made.
#include "Network/Disposer.h"

#include <cstdint>
#include <string>

constexpr uint32_t kMsg8003Opcode = 0x8003;
constexpr uint32_t kBankPinCheckOpcode = 0x8005;
constexpr uint32_t kBankPinChangeOpcode = 0x8006;
constexpr uint32_t kMsg8007Opcode = 0x8007;
constexpr uint32_t kBankOpenRemoteOpcode = 0x1448;
constexpr uint32_t kBankOpenRemoteExOpcode = 0x1449;

// The digest field: 32 upper-case hexadecimal digits of the MD5 digest, zero-padded to 41 bytes.
constexpr int kPinDigestField = 41;
void BankPinDigest(const std::string& pin, char out[kPinDigestField]);

// 0 when sent. The PIN is cleared (its bytes overwritten) before returning.
int SendBankPinCheck(uint8_t purpose, std::string& pin);
int SendBankPinChange(uint8_t purpose, uint8_t checkBox, std::string& pin);

int Unflat_BankPinCheck(CProtocolData* packet);
int Unflat_BankPinChange(CProtocolData* packet);
int Unflat_Msg8007(CProtocolData* packet);

void RegisterBankPinProtocols(CDisposer& core);
