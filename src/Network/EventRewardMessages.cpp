#include "Network/EventRewardMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIExpUpToken.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"

namespace {

constexpr int32_t kExpBonusFlagsSize = 2;

bool EventRewardShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Event Reward Error");
}

}  // namespace

int Unflat_ExpBonusFlags(CProtocolData* packet) {
    MessageBody body(packet);
    if (EventRewardShort(body, kExpBonusFlagsOpcode, kExpBonusFlagsSize)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* token = ui ? dynamic_cast<CUIExpUpToken*>(ui->FindWindowById(CUIExpUpToken::kWindowId)) : nullptr) {
        const uint8_t flags[2] = {body.U8(0), body.U8(1)};
        token->SetBonusFlags(flags);
    }
    return 0;
}

void RegisterEventRewardProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kExpBonusFlagsOpcode, nullptr, Unflat_ExpBonusFlags, kProtoFlagLink0);
}
