#include "Network/NpcServiceProtocols.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Frame/GameDocFrame.h"
#include "rules/IndunSystem.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"

#include <ctime>

namespace {

void PostText(int textId, short type) {
    CTextMgr* texts = CTextMgr::GetInstance();
    CChatWindows* chat = CChatWindows::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    if (chat && text && *text) chat->AddMessage(text, type);
}

// The instance-dungeon entry: group and index; no second entry request until the answer.
int Flat_IndunEntry(CProtocolData* packet, const void* block) {
    if (Flat_Bytes2(packet, block) != 0) return 1;
    if (g_pNetLocker) g_pNetLocker->Lock(kIndunEntryOpcode);
    return 0;
}

}  // namespace

void PutLe32(std::vector<uint8_t>& block, uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(uint8_t(value >> (8 * i)));
}

int SendNpcServiceRequest(uint32_t opcode, const std::vector<uint8_t>& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block.data(), g_NullNuvorID2) : 1;
}

int Unflat_NpcMenu(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 17)) return 0;
    if (in.U8(0) != 0) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowErrorCode(in.U8(0));
        return 0;
    }
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* menu = ui ? dynamic_cast<CUINpcMenu*>(ui->FindWindowById(CUINpcMenu::kWindowId)) : nullptr;
    if (menu) menu->BuildMenu(EntityKey(in.U32(1), in.U32(5)), in.I32(9), in.I32(13));
    return 0;
}

int Unflat_PinStatus(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* pin = ui ? dynamic_cast<CUIBank_SecretNum*>(ui->FindWindowById(CUIBank_SecretNum::kWindowId)) : nullptr;
    if (!pin || in.U8(0) != 0) return 0;
    pin->bankPinSet = in.U8(2) != 0;
    pin->guildWarehousePinSet = in.U8(1) != 0;
    pin->statusReceived = true;
    return 0;
}

int Unflat_PaidNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 1) && in.U8(0) == 8) PostText(7619, 6);
    return 0;
}

int Unflat_TimedNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 6)) return 0;
    if (in.U8(0) != 0) {
        PostText(1900047, 12);
        return 0;
    }
    if (CPlayer* player = g_pPlayerEntity) {
        const int32_t duration = in.I32(2);
        player->timedValue = duration;
        player->timedValueExpiry = uint32_t(std::time(nullptr)) + uint32_t(duration > 0 ? duration : 0);
    }
    return 0;
}

int Unflat_ReturnPoint(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 5) || in.U8(0) != 0) return 0;
    PostText(140014, 12);
    if (CPlayer* player = g_pPlayerEntity) player->revivePoint = in.I32(1);
    return 0;
}

namespace {

// A profession code chosen at an NPC: its name, then text 6431; code 0 (given up) text 2807.
void ShowProfession(int code) {
    CTextMgr* texts = CTextMgr::GetInstance();
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!texts || !chat) return;
    if (code == 0) return PostText(2807, 12);
    chat->AddMessage((std::string(texts->GetCodeText6405(code)) + texts->GetText(6431)).c_str(), 12);
}

}  // namespace

int Unflat_GatherKind(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 4)) return 0;
    if (in.U8(0) != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(in.U8(0));
        return 0;
    }
    if (CPlayer* player = g_pPlayerEntity) player->gatheringKind = in.U8(1);
    ShowProfession(in.U8(1));
    return 0;
}

int Unflat_GatherKind2(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 2)) return 0;
    if (in.U8(0) != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(in.U8(0));
        return 0;
    }
    if (CPlayer* player = g_pPlayerEntity) player->secondGatheringKind = in.U8(1);
    ShowProfession(in.U8(1));
    return 0;
}

int Unflat_IndunStart(CProtocolData*) {
    if (CIndunSystem* dungeon = g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr) dungeon->OnStartAnswer();
    return 0;
}

void RegisterNpcServiceProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kNpcMenuOpcode, Flat_Bytes8, Unflat_NpcMenu, link0);
    RegisterProtocolKind(core, kReturnPointOpcode, Flat_Bytes8, Unflat_ReturnPoint, link0);
    RegisterProtocolKind(core, kSkillResetOpcode, Flat_Bytes1, nullptr, link0);
    RegisterProtocolKind(core, kPaidNpcServiceOpcode, Flat_Bytes5, Unflat_PaidNpcService, link0);
    RegisterProtocolKind(core, kTimedNpcServiceOpcode, Flat_Bytes8, Unflat_TimedNpcService, link0);
    RegisterProtocolKind(core, kPinStatusOpcode, Flat_Bytes1, Unflat_PinStatus, link0);
    RegisterProtocolKind(core, kBankOpenOpcode, Flat_Bytes9, nullptr, link0);
    RegisterProtocolKind(core, kBankOpenExOpcode, Flat_Bytes9, nullptr, link0);
    RegisterProtocolKind(core, kCostumeBankOpcode, Flat_Bytes8, nullptr, link0);
    RegisterProtocolKind(core, kAreaWarNpcOpcode, Flat_Bytes1, nullptr, link0);
    RegisterProtocolKind(core, kRecipeListOpcode, Flat_Bytes1, nullptr, link0);
    RegisterProtocolKind(core, kIndunEntryOpcode, Flat_IndunEntry, nullptr, link0);
    RegisterProtocolKind(core, kIndunRankOpcode, Flat_Bytes1, nullptr, link0);
    RegisterProtocolKind(core, kNpcMailOpcode, Flat_Bytes8, nullptr, link0);
    RegisterProtocolKind(core, kBootyDivisionOpcode, Flat_Bytes199, nullptr, link0);
    RegisterProtocolKind(core, kGatherKindOpcode, Flat_Bytes9, Unflat_GatherKind, link0);
    RegisterProtocolKind(core, kGatherKind2Opcode, Flat_Bytes9, Unflat_GatherKind2, link0);
    RegisterProtocolKind(core, kIndunStartOpcode, Flat_Bytes1, Unflat_IndunStart, link0);
    RegisterProtocolKind(core, kIndunChoiceOpcode, Flat_Bytes4, nullptr, link0);
    RegisterProtocolKind(core, kIndunPositionOpcode, Flat_Bytes4, nullptr, link0);
}
