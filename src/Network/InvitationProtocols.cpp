#include "Network/InvitationProtocols.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIFriendORGuildList.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

namespace {

void PlayInviteSound() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("invite.wav", false, 0.0f);
}

}  // namespace

// 25 bytes: the requester's id and name (char[21]).
int Unflat_FriendRequest(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 25)) return 0;
    const std::string name = in.Text(4, 21);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowFriendInvite(0, in.I32(0), name.c_str());
    // The mail recipient picker learns the name while the messenger exists.
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->FindWindowById(CPlayerFindMgr::kWindowId))
        if (auto* picker = KavelUIHelper::CUIFriendORGuildList::Find()) picker->AddFriendName(name);
    return 0;
}

// 8 bytes: the inviter's id, 4 bytes not read. Only a visible inviter gets a box.
int Unflat_PartyInvite(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->ShowPartyInvite(NuvorID2(0, in.U32(0)))) PlayInviteSound();
    return 0;
}

// 29 bytes: the inviter's id, 4 bytes not read, the inviter's name (char[21]).
int Unflat_PartyInviteName(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 29)) return 0;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->ShowPartyInviteByName(0, in.I32(0), in.Text(8, 21).c_str())) PlayInviteSound();
    return 0;
}

// 8 bytes: the requester's id and the target's id.
int Unflat_TradeRequest(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* trade = ui ? dynamic_cast<CUIClientTrade*>(ui->FindWindowById(CUIClientTrade::kWindowId)) : nullptr)
        trade->OnTradeRequest(NuvorID2(0, in.U32(0)), NuvorID2(0, in.U32(4)));
    return 0;
}

void RegisterInvitationProtocols(CDisposer& core) {
    const uint32_t f = kProtoFlagLink0;
    RegisterProtocolKind(core, kFriendRequestOpcode, Flat_Bytes5, Unflat_FriendRequest, f);
    RegisterProtocolKind(core, kPartyInviteOpcode, Flat_Bytes8, Unflat_PartyInvite, f);
    RegisterProtocolKind(core, kPartyInviteReplyOpcode, Flat_Bytes9, nullptr, f);
    RegisterProtocolKind(core, kPartyInviteNameOpcode, Flat_Bytes25, Unflat_PartyInviteName, f);
    RegisterProtocolKind(core, kPartyInviteNameReplyOpcode, Flat_Bytes9, nullptr, f);
    RegisterProtocolKind(core, kPartyMatchingReplyOpcode, Flat_Bytes10, nullptr, f);
    RegisterProtocolKind(core, kPartyTeleportToLeaderOpcode, Flat_Bytes27, nullptr, f);
    RegisterProtocolKind(core, kTradeRequestOpcode, Flat_Bytes8, Unflat_TradeRequest, f);
    RegisterProtocolKind(core, kTradeAnswerOpcode, Flat_Bytes9, nullptr, f);
    RegisterProtocolKind(core, kTradeCancelOpcode, Flat_Empty, nullptr, f);
}
