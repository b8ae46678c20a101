// The boxes that answer an invitation, a trade or friend request, a party summon or a party warp:
// each keeps what its answer needs and sends its own request.
#include "Interface/UIMsgBoxMgr.h"

#include "Actor/ActorCacheManager.h"
#include "Interface3/Chat/UIMailSystem.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Network/InvitationRequests.h"
#include "Network/NetGameFunction.h"
#include "app/GameClientManager.h"
#include "item/NuvorItemBase.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

std::string TextOf(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

void PlayVoice(const char* file) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(file);
}

bool WindowExists(int id) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui && ui->FindWindowById(id);
}

constexpr int kCentreX = 400, kTopY = 100, kSize = 100;

int NameColour(const MsgBoxInvitation& record) { return record.highlight ? 14 : 17; }

// The box moved to the middle of the screen, keeping its height on it.
void CentreHorizontally(CUIMsgBox* box) { box->MoveTo(CUIBase::GetScreenWidth() / 2 - box->GetWidth() / 2, box->GetY(), 'r'); }

// The mail system a party move leaves behind; with all, the read window and its two pop-ups too.
void CloseMailWindows(bool all) {
    if (all)
        KavelUIHelper::CUIMailSystem::CloseMailSystemAndDialogs();
    else
        KavelUIHelper::CUIMailSystem::CloseMailSystem();
}

// Regions from which no one answers a party summon.
bool RefusesSummon(int region) {
    switch (region) {
        case 88: case 90: case 109: case 136: case 137: case 138: case 141: case 142: case 143: case 144: case 181:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- the boxes ----

CUIClientTradeMsgBox::CUIClientTradeMsgBox(CUIMsgBoxMgr* manager, int value1, int playerId)
    : CUIMsgBox(manager, kWindowId, kKind, value1, playerId, kCentreX, kTopY, kSize, kSize, true, true, 0.0f, false,
                0) {}

void CUIClientTradeMsgBox::OnResult(int answer) {
    if (!m_answered) CUIMsgBox::OnResult(-1);
    if (answer != 0 && answer != 1) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* trade = ui ? dynamic_cast<CUIClientTrade*>(ui->FindWindowById(CUIClientTrade::kWindowId)) : nullptr)
        trade->AnswerRequest(answer);
}

CUIFriendInviteMsgBox::CUIFriendInviteMsgBox(CUIMsgBoxMgr* manager, int value1, int inviter)
    : CUIMsgBox(manager, kWindowId, kKind, value1, inviter, kCentreX, kTopY, kSize, kSize, true, true, 0.0f, false, 0),
      inviterId(inviter) {}

void CUIFriendInviteMsgBox::OnResult(int answer) {
    if (!m_answered) CUIMsgBox::OnResult(-1);
    if ((answer != 0 && answer != 1) || !WindowExists(CPlayerFindMgr::kWindowId)) return;
    SendFriendInviteAnswer(uint8_t(answer), uint32_t(inviterId));
}

CUIPartyInviteMsgBox::CUIPartyInviteMsgBox(CUIMsgBoxMgr* manager, int kind, int value1, int value2, int x)
    : CUIMsgBox(manager, kWindowId, kind, value1, value2, x, kTopY, kSize, kSize, true, true, 0.0f, false, 0) {}

void CUIPartyInviteMsgBox::OnResult(int answer) {
    if (!m_answered) CUIMsgBox::OnResult(-1);
    CPlayer* self = g_pPlayerEntity;
    if (!self || (answer != 0 && answer != 1)) return;
    if (mode == 0) {
        SendPartyInviteReply(uint8_t(answer), uint32_t(GetOwnerValue2()), self->GetId());
    } else if (!partyFlag) {
        SendPartyInviteNameReply(uint8_t(answer), uint32_t(invitationId), self->GetId());
    } else {
        if (answer == 1) CloseMailWindows(false);
        SendPartyMatchingReply(extraFlag, uint8_t(answer), uint32_t(invitationId), self->GetId());
    }
}

CUIPartyMenuSummonMsgBox::CUIPartyMenuSummonMsgBox(CUIMsgBoxMgr* manager)
    : CUIMsgBox(manager, kWindowId, kKind, 0, 0, kCentreX, kTopY, kSize, kSize, true, true, 0.0f, false, 0) {}

void CUIPartyMenuSummonMsgBox::OnResult(int answer) {
    if (!m_answered) CUIMsgBox::OnResult(-1);
    CPlayer* self = g_pPlayerEntity;
    if (!self || (answer != 0 && answer != 1)) return;
    const NuvorItemBase* scroll = nullptr;
    if (answer == 1) {
        CRegionMgr* regions = CRegionMgr::GetInstance();
        if (regions && RefusesSummon(regions->GetRegionId(self->position.x, self->position.z))) {
            if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(TextOf(2005011), 6);
            return;
        }
        // The first summon scroll of the carried inventories, in inventory and slot order.
        if (NuvorItemSlotManager* slots = self->GetItemSlotManager())
            for (int inven = 0; inven <= 5 && !scroll; ++inven)
                for (int slot = 0; slot < slots->GetSlotCount(inven) && !scroll; ++slot) {
                    const NuvorItemBase* item = slots->GetSlotItem(inven, slot);
                    if (item && item->GetAttribute(0) == 128) scroll = item;
                }
    }
    PartySummonAnswer reply;
    reply.accept = answer == 1;
    std::copy(std::begin(summon), std::end(summon), reply.summon);
    if (scroll) {
        reply.scroll = scroll->GetId();
        reply.inventory = uint8_t(scroll->GetInven());
        reply.slot = uint8_t(scroll->GetSlot());
    }
    SendPartySummonAnswer(reply);
}

CUISkillWarpByPartyMsgBox::CUISkillWarpByPartyMsgBox(CUIMsgBoxMgr* manager, int value1, int value2)
    : CUIMsgBox(manager, kWindowId, kKind, value1, value2, kCentreX, kTopY, kSize, kSize, true, true, 0.0f, false, 0) {}

void CUISkillWarpByPartyMsgBox::OnResult(int answer) {
    if (!m_answered) CUIMsgBox::OnResult(-1);
    CPlayer* self = g_pPlayerEntity;
    if (answer != 1 || !self) return;
    Vector3 to(destination[0], destination[1], destination[2]);
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (cache) cache->SetBlockingMode(true);
    if (g_pClientWorld) g_pClientWorld->UpdateAroundPosition(to.x, to.y, to.z, 0);
    if (cache) cache->SetBlockingMode(false);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(self->key, to, nullptr, 100);
    self->SetMoveTarget(to.x, to.y, to.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(self, to.x, to.y, to.z);
    CloseMailWindows(true);
    WarpRequest warp;
    warp.x = to.x;
    warp.y = to.y;
    warp.z = to.z;
    warp.kind = 14;
    warp.valueA = 0x1013;
    warp.valueB = 0;
    SendWarpRequest(warp);
}

// ---- the manager's special boxes ----

CUIMsgBox* CUIMsgBoxMgr::ShowPartyInvite(const NuvorID2& inviter) {
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(inviter.id) : nullptr;
    if (!entity) return nullptr;
    auto box = std::make_unique<CUIPartyInviteMsgBox>(this, 3, int(inviter.type), int(inviter.id), kCentreX);
    CUIPartyInviteMsgBox* shown = static_cast<CUIPartyInviteMsgBox*>(Append(std::move(box)));
    const std::string name = g_pPlayerEntity ? g_pPlayerEntity->GetShownName(entity, true) : entity->GetName();
    shown->SetMessage(name + TextOf(7001), 13);
    PlayVoice("SystemVoice\\sys_voice14.wav");
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowPartyInviteByName(int value1, int invitationId, const char* name) {
    if (!name) return nullptr;
    auto box = std::make_unique<CUIPartyInviteMsgBox>(this, 3, value1, invitationId, kCentreX);
    CUIPartyInviteMsgBox* shown = static_cast<CUIPartyInviteMsgBox*>(Append(std::move(box)));
    shown->mode = 1;
    shown->invitationId = invitationId;
    std::strncpy(shown->inviterName, name, sizeof shown->inviterName - 1);
    shown->SetMessage(std::string(name) + TextOf(7001), 13);
    PlayVoice("SystemVoice\\sys_voice14.wav");
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowPartyInviteEx(const MsgBoxInvitation& record) {
    if (!record.text) return nullptr;
    auto box = std::make_unique<CUIPartyInviteMsgBox>(this, 52, record.value1, record.value2,
                                                      record.extraFlag ? 300 : kCentreX);
    CUIPartyInviteMsgBox* shown = static_cast<CUIPartyInviteMsgBox*>(Append(std::move(box)));
    shown->mode = 1;
    shown->partyFlag = true;
    shown->invitationId = record.value2;
    shown->extraFlag = record.extraFlag;
    std::strncpy(shown->inviterName, record.name.c_str(), sizeof shown->inviterName - 1);
    shown->SetSegmentMessage(record.name, NameColour(record));
    shown->SetSegmentMessage(TextOf(61043), 13);
    shown->SetSegmentMessage(" " + std::string(record.text), 17);
    if (record.extraFlag)
        shown->SetSegmentMessage(TextOf(61085) + " " + TextOf(61044) + TextOf(61045) + TextOf(61046), 13);
    else
        shown->SetSegmentMessage(TextOf(7001), 13);
    CentreHorizontally(shown);
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowSkillWarpByParty(const MsgBoxInvitation& record) {
    if (!record.text) return nullptr;
    auto box = std::make_unique<CUISkillWarpByPartyMsgBox>(this, record.value1, record.value2);
    CUISkillWarpByPartyMsgBox* shown = static_cast<CUISkillWarpByPartyMsgBox*>(Append(std::move(box)));
    std::memcpy(shown->destination, record.destination, sizeof shown->destination);
    shown->SetSegmentMessage(TextOf(70600), 13);
    shown->SetSegmentMessage(record.text, 17);
    shown->SetSegmentMessage(TextOf(8507), 13);
    shown->SetSegmentMessage(" " + record.name, NameColour(record));
    shown->SetSegmentMessage(TextOf(70601), 13);
    shown->SetSegmentMessage(TextOf(8602), 13);
    CentreHorizontally(shown);
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowPartySummon(const MsgBoxInvitation& record) {
    auto box = std::make_unique<CUIPartyMenuSummonMsgBox>(this);
    CUIPartyMenuSummonMsgBox* shown = static_cast<CUIPartyMenuSummonMsgBox*>(Append(std::move(box)));
    std::memcpy(shown->summon, record.summon, sizeof shown->summon);
    shown->SetSegmentMessage(record.name, NameColour(record));
    shown->SetSegmentMessage(TextOf(61043), 13);
    shown->SetSegmentMessage(" " + std::string(record.text ? record.text : ""), 17);
    shown->SetSegmentMessage(TextOf(2005002) + " " + TextOf(2005003) + TextOf(2005004) + TextOf(2005005), 13);
    CentreHorizontally(shown);
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowTradeRequest(int value1, int playerId) {
    CloseBoxes(CUIClientTradeMsgBox::kWindowId, CUIClientTradeMsgBox::kKind, false);
    EntityObjectClass* player = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(uint32_t(playerId)) : nullptr;
    if (!player) return nullptr;
    CUIMsgBox* shown = Append(std::make_unique<CUIClientTradeMsgBox>(this, value1, playerId));
    const std::string name = g_pPlayerEntity ? g_pPlayerEntity->GetShownName(player, true) : player->GetName();
    shown->SetMessage(name + TextOf(28), 13);
    shown->SetMessage(TextOf(29), 13);
    PlayVoice("SystemVoice\\sys_voice16.wav");
    shown->Activate();
    return shown;
}

CUIMsgBox* CUIMsgBoxMgr::ShowFriendInvite(int value1, int inviterId, const char* name) {
    CloseBoxes(CUIFriendInviteMsgBox::kWindowId, CUIFriendInviteMsgBox::kKind, false);
    if (!name) return nullptr;
    CUIMsgBox* shown = Append(std::make_unique<CUIFriendInviteMsgBox>(this, value1, inviterId));
    shown->SetMessage(std::string(name) + TextOf(7816), 13);
    shown->SetMessage(TextOf(7817), 13);
    shown->Activate();
    return shown;
}
