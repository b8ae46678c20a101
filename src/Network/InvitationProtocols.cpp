#include "Network/InvitationProtocols.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Network/ItemMessages.h"
#include "Network/MessageBody.h"
#include "Network/PartyMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "EntityObject/PlayerEntity.h"
#include "Actor/SceneGraph.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Skill/PartyMgr.h"
#include "app/state/ClientApplication.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionTable.h"
#include "tables/TextMgr.h"

#include <algorithm>

namespace {

void PlayInviteSound() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("invite.wav", false, 0.0f);
}

const char* InviteText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void PostInviteLine(const std::string& text, short type) {
    screens::PostLine(text, type);
}

// The party error of a refused invitation reply, or the other player's name with text 1044.
void InviteReplyAnswer(uint8_t result, uint8_t refused, const std::string& name) {
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetParty()) return;
    if (result != 0) {
        CPartyMgr::ShowPartyResult(result);
        screens::CloseBoxes(screens::kPartyInviteBoxWindow, screens::kPartyInviteBoxKind, true);
        return;
    }
    if (refused != 0 || name.empty()) return;
    PostInviteLine(name + InviteText(1044), 12);
    if (ClientApplication* app = ClientApplication::Get())
        app->PlaySystemVoice("SystemVoice\\sys_voice25.wav");
}

}  // namespace

// 10 bytes: result, refused flag, 4 not read, the other player's id (shown only when visible).
int Unflat_PartyInviteReply(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 10)) return 0;
    EntityObjectClass* other = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(in.U32(6)) : nullptr;
    InviteReplyAnswer(in.U8(0), in.U8(1), other ? other->GetName() : std::string());
    return 0;
}

// 52 bytes: result, refused flag, 29 not read, the other player's name.
int Unflat_PartyInviteNameReply(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 52)) return 0;
    InviteReplyAnswer(in.U8(0), in.U8(1), in.Text(31, 21));
    return 0;
}

// 38 bytes: kind, inviter's id, 4 bytes, region id, room id, the box's value, 17 not read.
int Unflat_PartyMatchingInvite(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 38)) return 0;
    const uint8_t kind = in.U8(0);
    if (kind == 44) return PostInviteLine(InviteText(7770), 6), 0;
    if (kind == 76) return PostInviteLine(InviteText(1652), 6), 0;
    if ((kind != 0 && kind != 1) || !screens::WindowExists(screens::kPartyMatchingWindow)) return 0;
    const uint32_t region = in.U32(9), room = in.U32(13);
    const CRegionTable* table = GetRegionTable();
    std::string place = table ? table->GetPlaceName(int(region), int(room)) : std::string();
    if (place.empty()) place = "Unknown Region";
    screens::Invitation ask;
    ask.value1 = in.I32(1);
    ask.value2 = in.I32(17);
    ask.text = place.c_str();
    ask.extraFlag = kind == 1;
    ask.highlight = CPartyMgr::IsRestrictedLocation(region, room);
    if (screens::ShowInvitation(screens::InvitationBox::PartyMatching, ask)) PlayInviteSound();
    return 0;
}

// 32 bytes: result, 1 byte, kind, 8 bytes, the other player's name.
int Unflat_PartyMatchingReply(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 32)) return 0;
    const std::string name = in.Text(11, 21);
    switch (in.U8(0)) {
        case 0: PostInviteLine(name + InviteText(in.U8(2) == 1 ? 1020 : 1044), 12); break;
        case 18:
            screens::CloseBoxes(screens::kPartyInviteBoxWindow, screens::kPartyMatchingInviteBoxKind, true);
            PostInviteLine(name + InviteText(8507) + " " + InviteText(1059), 12);
            break;
        case 27: PostInviteLine(name + InviteText(5000088) + InviteText(5000089), 12); break;
        default:
            screens::Deliver(screens::kPartyMatchingWindow, party::kMatchingError, in.U8(0));
            break;
    }
    return 0;
}

// 12 bytes: result, 8 bytes, inventory, slot, new stack of the summon scroll used.
int Unflat_PartyTeleportToLeader(CProtocolData* packet) {
    const MessageBody in(packet);
    CPlayer* self = g_pPlayerEntity;
    if (!in.Has(0, 12) || !self) return 0;
    if (in.U8(0) != 0) {
        if (screens::WindowExists(screens::kPartyMenuWindow)) CPartyMgr::ShowTeleportError(in.U8(0));
        return 0;
    }
    NuvorItemSlotManager* slots = self->GetItemSlotManager();
    NuvorItem* item = slots ? slots->GetItem(in.U8(9), in.U8(10)) : nullptr;
    if (!item) return 0;
    if (in.U8(11) >= 1) item->SetCurStack(in.U8(11), "Party Teleport To Leader Result");
    else slots->DeleteSlotItem(item, __LINE__, __FILE__, "Party Teleport To Leader Result");
    return 0;
}

// 8 bytes: the inviter's id, 4 bytes not read. Only a visible inviter gets a box.
int Unflat_PartyInvite(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    screens::Invitation ask;
    ask.value2 = int(in.U32(0));
    if (screens::ShowInvitation(screens::InvitationBox::Party, ask)) PlayInviteSound();
    return 0;
}

// 29 bytes: the inviter's id, 4 bytes not read, the inviter's name (char[21]).
int Unflat_PartyInviteName(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 29)) return 0;
    screens::Invitation ask;
    ask.value2 = in.I32(0);
    ask.name = in.Text(8, 21);
    if (screens::ShowInvitation(screens::InvitationBox::PartyByName, ask)) PlayInviteSound();
    return 0;
}

namespace {

// The trade window (35) takes each notice kept whole; false when the window was not made.
bool TellTrade(int change, const MessageBody& in, int32_t size) {
    return screens::Deliver(screens::kClientTradeWindow, change, in.Bytes(0), size_t(size));
}

void EndTradeSlotRequest(int result) {
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->SetTradeResult(result);
}

}  // namespace

// 8 bytes: the requester's id and the target's id.
int Unflat_TradeRequest(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 8)) TellTrade(trademsg::kTradeAsked, in, 8);
    return 0;
}

// 10 bytes: result, accepted flag, the two players' ids.
int Unflat_TradeAnswer(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 10)) TellTrade(trademsg::kTradeAnswered, in, 10);
    return 0;
}

// 67 bytes: result, the side's player id, the trade slot, the item record.
int Unflat_TradeAddItem(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 67)) return 0;
    EndTradeSlotRequest(in.U8(0));
    TellTrade(trademsg::kTradeItemAdded, in, 67);
    return 0;
}

// 13 bytes: result, the side's player id, the amount (low word, signed high word).
int Unflat_TradeSetMoney(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 13)) TellTrade(trademsg::kTradeMoneySet, in, 13);
    return 0;
}

// 6 bytes: result, the side's player id, the trade slot (below 30).
int Unflat_TradeRemoveItem(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 6)) return 0;
    EndTradeSlotRequest(in.U8(0));
    TellTrade(trademsg::kTradeItemRemoved, in, 6);
    return 0;
}

// 5 bytes: the reason, 4 bytes not read. Only an open trade ends.
int Unflat_TradeCancel(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 1)) TellTrade(trademsg::kTradeCancelled, in, 1);
    return 0;
}

// 5 bytes: 1 byte not read, the confirming player's id.
int Unflat_TradeConfirm(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 5)) TellTrade(trademsg::kTradeConfirmed, in, 5);
    return 0;
}

// 1842 bytes: the new money, the record count, room for 30 records; the window holds the count to
// the records the body carries.
int Unflat_TradeComplete(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 12)) return 0;
    TellTrade(trademsg::kTradeCompleted, in, in.Size());
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->UpdateWeight();
    return 0;
}

void RegisterInvitationProtocols(CDisposer& core) {
    const uint32_t f = kProtoFlagLink0;
    RegisterProtocolKind(core, kPartyInviteOpcode, Flat_Bytes8, Unflat_PartyInvite, f);
    RegisterProtocolKind(core, kPartyInviteReplyOpcode, Flat_Bytes9, Unflat_PartyInviteReply, f);
    RegisterProtocolKind(core, kPartyInviteNameOpcode, Flat_Bytes25, Unflat_PartyInviteName, f);
    RegisterProtocolKind(core, kPartyInviteNameReplyOpcode, Flat_Bytes9, Unflat_PartyInviteNameReply, f);
    RegisterProtocolKind(core, kPartyMatchingInviteOpcode, Flat_Bytes9, Unflat_PartyMatchingInvite, f);
    RegisterProtocolKind(core, kPartyMatchingReplyOpcode, Flat_Bytes10, Unflat_PartyMatchingReply, f);
    RegisterProtocolKind(core, kPartyTeleportToLeaderOpcode, Flat_Bytes27, Unflat_PartyTeleportToLeader, f);
    RegisterProtocolKind(core, kTradeRequestOpcode, Flat_Bytes8, Unflat_TradeRequest, f);
    RegisterProtocolKind(core, kTradeAnswerOpcode, Flat_Bytes9, Unflat_TradeAnswer, f);
    RegisterProtocolKind(core, kTradeAddItemOpcode, Flat_Bytes10, Unflat_TradeAddItem, f);
    RegisterProtocolKind(core, kTradeSetMoneyOpcode, Flat_Bytes8, Unflat_TradeSetMoney, f);
    RegisterProtocolKind(core, kTradeRemoveItemOpcode, Flat_Bytes9, Unflat_TradeRemoveItem, f);
    RegisterProtocolKind(core, kTradeCancelOpcode, Flat_Empty, Unflat_TradeCancel, f);
    RegisterProtocolKind(core, kTradeConfirmOpcode, Flat_Empty, Unflat_TradeConfirm, f);
    RegisterProtocolKind(core, kTradeCompleteOpcode, nullptr, Unflat_TradeComplete, f);
}
