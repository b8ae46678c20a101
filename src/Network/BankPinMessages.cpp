/*
 * Sends the bank PIN as a hexadecimal MD5 digest, asks for the bank's list, and passes the PIN
 * answers to the PIN window. Both PIN senders follow one order: build the digest in the block,
 * wipe the typed text, send, wipe the block. The answer handlers fill one shared Answer before
 * telling the window, which reads it from there.
 */
#include "Network/BankPinMessages.h"

#include "item/NuvorItem.h"
#include "Network/MessageBody.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

namespace {

void Wipe(std::string& pin) {
    // OPENSSL_cleanse is not optimised away as a plain memset could be. It has to run before
    // clear(), which only resets the length and would leave the digits in memory.
    if (!pin.empty()) OPENSSL_cleanse(pin.data(), pin.size());
    pin.clear();
}

// Returns 1 without a disposer, and wipes the block in that case too. `size` must cover the whole
// block, since the digest is at its end.
int SendWiped(uint32_t opcode, uint8_t* block, size_t size) {
    CDisposer* core = CDisposer::GetInstance();
    const int result = core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
    OPENSSL_cleanse(block, size);
    return result;
}

}  // namespace

void BankPinDigest(const std::string& pin, char out[kPinDigestField]) {
    // Zeroing first supplies the padding: the digits fill bytes 0 to 31, and bytes 32 to 40 stay
    // zero.
    std::memset(out, 0, kPinDigestField);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(pin.data(), pin.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) return;
    // Each pass writes two digits and a terminator that the next pass overwrites. A byte of 10
    // becomes "0A", and the last pass writes at 30, ending with the terminator at 32.
    for (unsigned i = 0; i < length; ++i) std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
    OPENSSL_cleanse(digest, sizeof digest);
}

int SendBankPinCheck(uint8_t purpose, std::string& pin) {
    // One byte before the 41-byte field gives the 42 bytes of this opcode's packer; the change
    // request has two and gives 43.
    uint8_t block[1 + kPinDigestField] = {purpose};
    BankPinDigest(pin, reinterpret_cast<char*>(block + 1));
    Wipe(pin);
    return SendWiped(kBankPinCheckOpcode, block, sizeof block);
}

int SendBankPinChange(uint8_t purpose, uint8_t checkBox, std::string& pin) {
    uint8_t block[2 + kPinDigestField] = {purpose, checkBox};
    BankPinDigest(pin, reinterpret_cast<char*>(block + 2));
    Wipe(pin);
    return SendWiped(kBankPinChangeOpcode, block, sizeof block);
}

bankpin::Answer& bankpin::GetAnswer() {
    static Answer answer;
    return answer;
}

int SendBankListRequest(const EntityKey& npc) {
    worldmsg::Request request;
    request.U32(npc.type).U32(npc.id).U8(0);
    // Content switch 104 selects only the opcode; the fields are the same either way.
    return request.Send(worldmsg::ContentOn(104) ? kBankOpenExOpcode : kBankOpenOpcode);
}

int SendRemoteBankListRequest(const NuvorItem& item) {
    worldmsg::Request request;
    request.U32(item.GetId().type).U32(item.GetId().id).U8(uint8_t(item.GetInven())).U8(uint8_t(item.GetSlot()));
    return request.Send(worldmsg::ContentOn(104) ? kBankOpenRemoteExOpcode : kBankOpenRemoteOpcode);
}

int Unflat_BankPinCheck(CProtocolData* packet) {
    MessageBody body(packet);
    // A short answer is ignored and still returns 0, so the window keeps waiting on its last known
    // answer.
    if (!body.Has(0, 1)) return 0;
    bankpin::GetAnswer() = {body.U8(0), false};
    screens::TellWindow(screens::kBankPinWindow, bankpin::kPinChecked);
    return 0;
}

int Unflat_BankPinChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (!body.Has(0, 2)) return 0;
    // The whole Answer is replaced. `set` has a meaning only after a change, as the check's
    // handler stores false there.
    bankpin::GetAnswer() = {body.U8(0), body.U8(1) != 0};
    screens::TellWindow(screens::kBankPinWindow, bankpin::kPinChanged);
    return 0;
}

// Window 400 is not part of this client yet: the answer is read and nothing else changes.
int Unflat_Msg8007(CProtocolData* packet) {
    MessageBody body(packet);
    (void)body;
    return 0;
}

void RegisterBankPinProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kMsg8003Opcode, Flat_Bytes22, nullptr, link0);
    RegisterProtocolKind(core, kBankPinCheckOpcode, Flat_Bytes42, Unflat_BankPinCheck, link0);
    RegisterProtocolKind(core, kBankPinChangeOpcode, Flat_Bytes43, Unflat_BankPinChange, link0);
    RegisterProtocolKind(core, kMsg8007Opcode, Flat_Bytes21, Unflat_Msg8007, link0);
}
