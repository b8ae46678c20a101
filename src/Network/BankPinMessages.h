#pragma once
// The bank PIN check and change, and the record request answered for window 400. The PIN travels
// only as its MD5 digest; the typed text is wiped as soon as the digest is made.
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/EntityRequests.h"

#include <cstdint>
#include <string>

constexpr uint32_t kMsg8003Opcode = kPullReportOpcode;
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

class NuvorItem;

// people: the PIN answers, kept for the PIN window (322) and told to it: the check's result, and the
// change's result with whether the PIN is now set.
namespace bankpin {
enum Change : int { kPinChecked = 230, kPinChanged };
struct Answer {
    int result = 0;
    bool set = false;
};
Answer& GetAnswer();
}  // namespace bankpin

// The bank's list, asked for once an accepted PIN opens the bank: from the banker, or (the remote
// road) with the remote bank item's identity and place. 0 when sent.
int SendBankListRequest(const EntityKey& npc);
int SendRemoteBankListRequest(const NuvorItem& item);

int Unflat_BankPinCheck(CProtocolData* packet);
int Unflat_BankPinChange(CProtocolData* packet);
int Unflat_Msg8007(CProtocolData* packet);

void RegisterBankPinProtocols(CDisposer& core);
