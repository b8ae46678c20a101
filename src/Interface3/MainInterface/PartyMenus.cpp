// The four float menus over another character: the player menu (193) and the party and dungeon
// member menus (436, 437, 438).
#include "Actor/SceneGraph.h"
#include "Network/ItemUseRequests.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/PartyChiefMenu.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Interface3/MainInterface/PartyRestrictMenu.h"
#include "Interface3/MainInterface/PlayerFloatMenu.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "action/BasicAction.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFloatMenuTargetWindow = 20;
constexpr int kFloatMenuNameControl = 9;

CPartyMgr* FloatMenuParty() { return g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr; }

// Steps 1-4 of every menu's opening once the target is stored: the target selected when in the
// scene, the menu at the cursor and open.
void OpenFloatMenu(CUIMgr* manager, CUIBase& menu, const EntityKey& key) {
    CPlayer* self = g_pPlayerEntity;
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(key) : nullptr;
    if (entity && self)
        if (TargetSelectClass* targets = self->GetTargetSelect()) {
            targets->SelectTarget(entity);
            if (manager) manager->OpenWindow(kFloatMenuTargetWindow, 0);
        }
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    menu.SetPosition(x, y);
    if (manager) manager->OpenWindow(menu.GetId(), 0);
}

// Pulled back inside the screen on the right and at the bottom only.
void PlaceFloatMenu(int& x, int& y, int width, int height) {
    const int screenW = CUIBase::GetScreenWidth(), screenH = CUIBase::GetScreenHeight();
    if (x + width > screenW) x = screenW - width;
    if (y + height > screenH) y = screenH - height;
}

// The first control that answers the release, as an entry number from 1; 0 for none.
int ReleasedEntry(CUIBase& menu) {
    for (size_t i = 0; i < menu.GetControlCount(); ++i)
        if (menu.GetControl(int(i))->OnLButtonUp()) return int(i) + 1;
    return 0;
}

bool AnyControlPressed(CUIBase& menu) {
    for (size_t i = 0; i < menu.GetControlCount(); ++i)
        if (menu.GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

void MoveOverControls(CUIBase& menu) {
    for (size_t i = 0; i < menu.GetControlCount(); ++i) menu.GetControl(int(i))->OnMouseMove();
}

void DrawFloatMenu(CUIBase& menu) {
    for (size_t i = 0; i < menu.GetImageCount(); ++i) menu.DrawControl(menu.GetImageControl(int(i)));
    for (size_t i = 0; i < menu.GetControlCount(); ++i) menu.DrawControl(menu.GetControl(int(i)));
}

// A player's type word marks it as a member of one of the two sides (bits 0x800 and 0x8000).
bool IsMarkedAssassin(const EntityObjectClass* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    return player && (player->GetTypeWord() & 0x8800u) != 0 && player->IsAssassinMode();
}

}  // namespace

// ---- shared steps ----

void StartWhisper(const std::string& name) {
    if (!name.empty()) MessengerChatWhisper(name);
}

void SendFriendRequestByName(const std::string& name) {
    if (!name.empty()) CFriendList::RequestAddFriendByName(name);
}

std::string PartyMemberName(const EntityKey& key) {
    CPartyMgr* party = FloatMenuParty();
    return party && party->HasMemberKey(key) ? party->GetMemberNameByKey(key) : std::string();
}

// ---- CPlayerFloatMenu ----

CPlayerFloatMenu::CPlayerFloatMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("PlayerMenu.ui");
    UpdateChildPositions();
}

void CPlayerFloatMenu::Open(uint32_t typeWord, uint32_t id) {
    target = g_NullNuvorID2;
    target = EntityKey(typeWord, id);
    OpenFloatMenu(m_manager, *this, target);
}

bool CPlayerFloatMenu::OnLButtonDown() { return AnyControlPressed(*this); }

bool CPlayerFloatMenu::OnLButtonUp() {
    const int entry = ReleasedEntry(*this);
    if (entry == 0) return false;
    if (!RunEntry(entry)) return false;
    if (m_manager) m_manager->CloseWindow(kWindowId);
    return true;
}

bool CPlayerFloatMenu::RunEntry(int entry) {
    CPlayer* self = g_pPlayerEntity;
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(target) : nullptr;
    TargetSelectClass* targets = self ? self->GetTargetSelect() : nullptr;
    switch (entry) {
        case 1: {
            hud::PlayUiSound("click.wav");
            if (target.Kind() == 3 && self && targets) {
                EntityObjectClass* player = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(target.id) : nullptr;
                if (player && player->GetState() == 0xD0006 && !self->IsHostileTo(player)) targets->SetAttackTarget(player);
                if (self->IsAssassinMode()) hud::ChatLine(hud::GameText(texts::kNotInAssassinMode), 12);
                else if (player) targets->AttackTarget(player);
            }
            break;
        }
        case 2:
            hud::PlayUiSound("click.wav");
            if (CUIOneToOneChatMgr* chat = CUIOneToOneChatMgr::Find(); chat && entity && self)
                chat->OpenWhisper(entity->GetId(), self->GetShownName(entity, false));
            break;
        case 3:
        case 4:
            hud::PlayUiSound("click.wav");
            if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(entry == 3 ? 5 : 4);
            break;
        case 5:
            hud::PlayUiSound("click.wav");
            if (g_pGuildDataMgr) g_pGuildDataMgr->PromptInviteToGuild(target.type, target.id);
            break;
        case 6:
            hud::PlayUiSound("click.wav");
            if (CPartyMgr* party = FloatMenuParty()) party->InviteTarget(nullptr);
            break;
        case 7:
            hud::PlayUiSound("click.wav");
            if (CPartyMgr* party = FloatMenuParty(); party && self)
                party->LeaveParty(EntityKey(self->GetTypeWord(), self->GetId()));
            break;
        case 8:
            if (self && IsMarkedAssassin(self)) {
                hud::ChatLine(hud::GameText(7832), 6);
                break;
            }
            if (!entity || IsMarkedAssassin(entity)) {
                hud::ChatLine(hud::GameText(7831), 6);
                break;
            }
            hud::PlayUiSound("click.wav");
            if (m_manager && m_manager->FindWindowById(CPlayerFindMgr::kWindowId)) CFriendList::RequestAddFriendById(target.id);
            break;
        case 9:
            hud::PlayUiSound("click.wav");
            target = g_NullNuvorID2;
            break;
        case 10: {
            if (!hud::ContentOn(75)) break;
            if (!self || self->authorityLevel < 11) return false;
            const EntityKey selected = targets ? targets->GetTargetId() : g_NullNuvorID2;
            EntityObjectClass* player = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(selected.id) : nullptr;
            if (!player) break;
            if (SendGmReportPlayer(player->GetName()) == 0 && m_manager)
                m_manager->ToggleWindow(274);
            break;
        }
        default: break;
    }
    return true;
}

bool CPlayerFloatMenu::OnMouseMove() {
    MoveOverControls(*this);
    return false;
}

void CPlayerFloatMenu::Update(float) {
    CPlayer* self = g_pPlayerEntity;
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(target) : nullptr;
    bool keep = entity && self;
    if (keep) {
        const double dx = double(entity->position.x) - self->position.x;
        const double dy = double(entity->position.y) - self->position.y;
        const double dz = double(entity->position.z) - self->position.z;
        keep = std::sqrt(dx * dx + dy * dy + dz * dz) <= double(kMaxDistance);
    }
    if (keep) return;
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
    target = g_NullNuvorID2;
}

void CPlayerFloatMenu::Show() {
    DrawFloatMenu(*this);
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(target) : nullptr;
    CUIControlBase* nameArea = GetControl(kFloatMenuNameControl);
    FontClass* fonts = FontClass::GetInstance();
    if (!entity || !nameArea || !fonts) return;
    std::string name = entity->GetName();
    if (entity->GetKind() == 3 && g_pPlayerEntity) name = g_pPlayerEntity->GetShownName(entity, true);
    fonts->PutStringToRect(2, {nameArea->GetX(), nameArea->GetY(), nameArea->GetX() + nameArea->GetWidth(),
                               nameArea->GetY() + nameArea->GetHeight()},
                           3, 0xFFFFFFFFu, 2, "%s", name.c_str());
}

void CPlayerFloatMenu::SetPosition(int x, int y) {
    PlaceFloatMenu(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CPlayerFloatMenu::OnKillFocus() {
    target = g_NullNuvorID2;
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// ---- CPartyChiefMenu ----

CPartyChiefMenu::CPartyChiefMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Mini_Party_Click_1.ui");
    UpdateChildPositions();
}

void CPartyChiefMenu::Open(uint32_t typeWord, uint32_t id) {
    target = g_NullNuvorID2;
    target = EntityKey(typeWord, id);
    OpenFloatMenu(m_manager, *this, target);
}

void CPartyChiefMenu::RunEntry(int entry) {
    CPartyMgr* party = FloatMenuParty();
    switch (entry) {
        case 1: SendFriendRequestByName(PartyMemberName(target)); break;
        case 2:
            if (!hud::ContentOn(164)) break;
            hud::PlayUiSound("click.wav");
            if (!target.IsNull() && party) party->HandOverLeader(target);
            break;
        case 3:
            hud::PlayUiSound("click.wav");
            if (!target.IsNull() && party) party->KickMember(target);
            break;
        case 4: StartWhisper(PartyMemberName(target)); break;
        case 5:
            hud::PlayUiSound("click.wav");
            target = g_NullNuvorID2;
            break;
        default: break;
    }
}

bool CPartyChiefMenu::OnLButtonDown() { return AnyControlPressed(*this); }

bool CPartyChiefMenu::OnLButtonUp() {
    const int entry = ReleasedEntry(*this);
    if (entry == 0) return false;
    RunEntry(entry);
    if (m_manager) m_manager->CloseWindow(kWindowId);
    return true;
}

bool CPartyChiefMenu::OnMouseMove() {
    MoveOverControls(*this);
    return false;
}

void CPartyChiefMenu::Show() { DrawFloatMenu(*this); }

void CPartyChiefMenu::SetPosition(int x, int y) {
    PlaceFloatMenu(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CPartyChiefMenu::OnKillFocus() {
    target = g_NullNuvorID2;
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// ---- CPartyMenu ----

CPartyMenu::CPartyMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Mini_Party_Click_2.ui");
    UpdateChildPositions();
}

void CPartyMenu::Open(uint32_t typeWord, uint32_t id, const std::string& name) {
    target = g_NullNuvorID2;
    targetName.clear();
    target = EntityKey(typeWord, id);
    targetName = name;
    OpenFloatMenu(m_manager, *this, target);
}

void CPartyMenu::RunEntry(int entry) {
    std::string name = PartyMemberName(target);
    if (name.empty()) name = targetName;
    switch (entry) {
        case 1: SendFriendRequestByName(name); break;
        case 2: StartWhisper(name); break;
        case 3:
            hud::PlayUiSound("click.wav");
            target = g_NullNuvorID2;
            targetName.clear();
            break;
        default: break;
    }
}

bool CPartyMenu::OnLButtonDown() { return AnyControlPressed(*this); }

bool CPartyMenu::OnLButtonUp() {
    const int entry = ReleasedEntry(*this);
    if (entry == 0) return false;
    RunEntry(entry);
    if (m_manager) m_manager->CloseWindow(kWindowId);
    return true;
}

bool CPartyMenu::OnMouseMove() {
    MoveOverControls(*this);
    return false;
}

void CPartyMenu::Show() { DrawFloatMenu(*this); }

void CPartyMenu::SetPosition(int x, int y) {
    PlaceFloatMenu(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CPartyMenu::OnKillFocus() {
    target = g_NullNuvorID2;
    targetName.clear();
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

// ---- CPartyRestrictMenu ----

CPartyRestrictMenu::CPartyRestrictMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("EDungeon_List_Click.ui");
    UpdateChildPositions();
}

void CPartyRestrictMenu::Open(uint32_t typeWord, uint32_t id, const std::string& name) {
    target = g_NullNuvorID2;
    targetName.clear();
    target = EntityKey(typeWord, id);
    targetName = name;
    OpenFloatMenu(m_manager, *this, target);
}

void CPartyRestrictMenu::RunEntry(int entry) {
    std::string name = PartyMemberName(target);
    if (name.empty()) name = targetName;
    switch (entry) {
        case 1:
            if (CPartyMgr* party = FloatMenuParty()) party->InviteByName(targetName);
            break;
        case 2: SendFriendRequestByName(name); break;
        case 3: StartWhisper(name); break;
        case 4:
            hud::PlayUiSound("click.wav");
            target = g_NullNuvorID2;
            targetName.clear();
            break;
        default: break;
    }
}

bool CPartyRestrictMenu::OnLButtonDown() { return AnyControlPressed(*this); }

bool CPartyRestrictMenu::OnLButtonUp() {
    const int entry = ReleasedEntry(*this);
    if (entry == 0) return false;
    RunEntry(entry);
    if (m_manager) m_manager->CloseWindow(kWindowId);
    return true;
}

bool CPartyRestrictMenu::OnMouseMove() {
    MoveOverControls(*this);
    return false;
}

void CPartyRestrictMenu::Show() { DrawFloatMenu(*this); }

void CPartyRestrictMenu::SetPosition(int x, int y) {
    PlaceFloatMenu(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CPartyRestrictMenu::OnKillFocus() {
    target = g_NullNuvorID2;
    targetName.clear();
    if (m_manager) m_manager->CloseWindow(kWindowId);
}
