#include "Network/BankPinMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "item/NuvorItem.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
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

// An accepted PIN for the bank: the bank window closes, then its list is asked for once, from the
// banker or (the remote road) with the remote bank item.
void OpenBankAfterPin(CUIMgr& ui, CUIBank_SecretNum& pin) {
    BankWindowCore* bank = CurrentBankWindow();
    CUIBase* window = bank ? bank->BankWindow() : nullptr;
    if (window) ui.CloseWindow(window->GetId());
    if (!bank || bank->requestPending) return;
    worldmsg::Request request;
    if (pin.IsRemote()) {
        NuvorItem* item = pin.remoteBankItem;
        if (!item) return;
        request.U32(item->GetId().type).U32(item->GetId().id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()));
        if (request.Send(worldmsg::ContentOn(104) ? kBankOpenRemoteExOpcode : kBankOpenRemoteOpcode) != 0) return;
        bank->SetNpc(EntityKey());
    } else {
        const EntityKey npc = pin.GetNpc();
        request.U32(npc.type).U32(npc.id).U8(0);
        if (request.Send(worldmsg::ContentOn(104) ? kBankOpenExOpcode : kBankOpenOpcode) != 0) return;
        bank->SetNpc(npc);
    }
    bank->requestPending = true;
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
        // A convenience only: the server counts the attempts.
        if (result == CUIBank_SecretNum::kWrongPinCode && ++pin->wrongPinCount >= CUIBank_SecretNum::kMaxWrongPins) {
            worldmsg::Post(worldmsg::Text(70405), 12);
            ui->CloseWindow(CUIBank_SecretNum::kWindowId);
        }
        return 0;
    }
    switch (pin->purpose) {
        case CUIBank_SecretNum::kOpenBank:
            OpenBankAfterPin(*ui, *pin);
            break;
        case CUIBank_SecretNum::kOpenWarehouse:
            if (auto* warehouse = dynamic_cast<CUINpcGuildWareHouseMgr*>(ui->FindWindowById(202))) {
                warehouse->SetNpc(pin->GetNpc());
                ui->OpenWindow(202, 0);
            }
            break;
        case CUIBank_SecretNum::kChangeBankPin:
        case CUIBank_SecretNum::kChangeWarehousePin:
            if (ui->FindWindowById(CUIBank_SecretNumAdjustment::kWindowId))
                ui->OpenWindow(CUIBank_SecretNumAdjustment::kWindowId, 0);
            break;
        default:
            break;
    }
    ui->CloseWindow(CUIBank_SecretNum::kWindowId);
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
    if (pin->pinKind == CUIBank_SecretNum::kBankPin) pin->bankPinSet = set;
    else if (pin->pinKind == CUIBank_SecretNum::kWarehousePin) pin->warehousePinSet = set;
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
