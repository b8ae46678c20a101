#include "Network/BankPinMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Network/MessageBody.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPinFailureCode = 36;
constexpr int kMaxPinFailures = 3;

void Wipe(std::string& pin) {
    if (!pin.empty()) OPENSSL_cleanse(pin.data(), pin.size());
    pin.clear();
}

int SendWiped(uint32_t opcode, uint8_t* block, size_t size) {
    CDisposer* core = CDisposer::GetInstance();
    const int result = core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
    OPENSSL_cleanse(block, size);
    return result;
}

CUIBank_SecretNum* PinWindow(CUIMgr& ui) {
    return dynamic_cast<CUIBank_SecretNum*>(ui.FindWindowById(CUIBank_SecretNum::kWindowId));
}

// An accepted PIN for the bank: the pending request goes out through the bank window, once.
void OpenBankAfterPin(CUIMgr& ui, CUIBank_SecretNum& pin) {
    const bool managed = worldmsg::ContentOn(139);
    CUIBase* window = ui.FindWindowById(managed ? CUIBankMgr::kWindowId : CUINpcBanker::kWindowId);
    bool* sent = nullptr;
    NpcServiceWindow* service = nullptr;
    if (auto* bank = dynamic_cast<CUIBankMgr*>(window)) sent = &bank->requestPending, service = bank;
    if (auto* banker = dynamic_cast<CUINpcBanker*>(window)) sent = &banker->requestPending, service = banker;
    if (!sent || *sent) return;
    worldmsg::Request request;
    if (pin.remoteItemPending) {
        if (managed) ui.CloseWindow(CUIBankMgr::kWindowId);
        request.U32(uint32_t(pin.remoteItem[0])).U32(uint32_t(pin.remoteItem[1]));
        request.U8(pin.remoteItemPlace[0]).U8(pin.remoteItemPlace[1]);
        request.Send(kBankOpenRemoteOpcode);
    } else {
        const EntityKey npc = pin.GetNpc();
        request.U32(npc.type).U32(npc.id).U8(0);
        request.Send(worldmsg::ContentOn(104) ? kBankOpenExOpcode : kBankOpenOpcode);
        service->SetNpc(npc);
    }
    *sent = true;
    ui.CloseWindow(CUIBank_SecretNum::kWindowId);
}

}  // namespace

void BankPinDigest(const std::string& pin, char out[kPinDigestField]) {
    std::memset(out, 0, kPinDigestField);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(pin.data(), pin.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) return;
    for (unsigned i = 0; i < length; ++i) std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
    OPENSSL_cleanse(digest, sizeof digest);
}

int SendBankPinCheck(uint8_t purpose, std::string& pin) {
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

int Unflat_BankPinCheck(CProtocolData* packet) {
    MessageBody body(packet);
    if (!body.Has(0, 1)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBank_SecretNum* pin = ui ? PinWindow(*ui) : nullptr;
    if (!pin) return 0;
    const int result = body.U8(0);
    if (result != 0) {
        pin->ShowPinError(result);
        if (result == kPinFailureCode && ++pin->failures >= kMaxPinFailures) {
            worldmsg::Post(worldmsg::Text(70405), 12);
            pin->failures = 0;
            ui->CloseWindow(CUIBank_SecretNum::kWindowId);
        }
        return 0;
    }
    pin->failures = 0;
    switch (pin->pendingAction) {
        case 1:
            OpenBankAfterPin(*ui, *pin);
            break;
        case 3:
            if (auto* warehouse = dynamic_cast<CUINpcGuildWareHouseMgr*>(ui->FindWindowById(202))) {
                warehouse->SetNpc(pin->GetNpc());
                ui->OpenWindow(202, 0);
            }
            ui->CloseWindow(CUIBank_SecretNum::kWindowId);
            break;
        case 2:
        case 4:
            if (ui->FindWindowById(CUIBank_SecretNumAdjustment::kWindowId))
                ui->OpenWindow(CUIBank_SecretNumAdjustment::kWindowId, 0);
            ui->CloseWindow(CUIBank_SecretNum::kWindowId);
            break;
        default:
            break;
    }
    return 0;
}

int Unflat_BankPinChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (!body.Has(0, 2)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBank_SecretNum* pin = ui ? PinWindow(*ui) : nullptr;
    if (!pin) return 0;
    if (body.U8(0) != 0) {
        pin->ShowPinError(body.U8(0));
        return 0;
    }
    const bool set = body.U8(1) != 0;
    (pin->mode == 1 ? pin->bankPinSet : pin->guildWarehousePinSet) = set;
    worldmsg::Post(worldmsg::Text(70402), 12);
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
