// The game frame's input: window messages go to the message boxes and the windows first; what no
// window takes acts on the world under the cursor.
#include "Frame/GameDocFrame.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarItemRegister.h"

#include <cstdio>

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/GameKeyboard.h"
#include "Interface/IconMgr.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputServices.h"
#include "Interface/MousePicker.h"
#include "EntityObject/MouseHandler.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface/UIWindowRules.h"
#include "Interface3/Character/AutoBattleMgr.h"
#include "Interface3/Character/AutoControlSystem.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/PlayerFloatMenu.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/NpcServiceRequests.h"
#include "PathFind/PathFindManager.h"
#include "Skill/CircleFenceManager.h"
#include "action/BasicAction.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"
#include "quest/QuestSystemManager.h"
#include "quest/SiegeBuildingTypes.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cmath>

namespace {

enum WindowId : int {
    kInventoryWindow = 1, kQuickSlotWindow = 11, kTargetWindow = 20, kRestartWindow = 30, kMyStoreWindow = 33,
    kExitWindow = 42, kNpcMenu = 192, kPlayerMenu = 193, kOccupyItemRegister = 216, kMeetPlaceWindow = 313,
    kProductionGage = 346,
};

constexpr int kAskServerFunctionCode = 8, kAskServerContent = 45;

enum EntityKind : int {
    kKindPlayer = 3, kKindMonster = 4, kKindNpc = 5, kKindGroundItem = 11, kKindPickup49 = 49, kKindOccupyObject = 71,
    kKindPickup76 = 76,
};

enum CursorKind : int {
    kCursorAttack = 0, kCursorNormal = 1, kCursorPickup = 3, kCursorTurn = 9,
    // Ground skills: in reach, out of reach; the area skills (0x80000003) take the first pair.
    kCursorAreaInReach = 11, kCursorAreaOutOfReach = 12, kCursorGroundInReach = 13, kCursorGroundOutOfReach = 14,
};

// Kinds of the local player itself (the high word of its type word) that change what a click does.
constexpr int kPlayerKindNoCameraClick = 8, kPlayerKindBasicWalk = 13, kPlayerKindNoAct = 18;

constexpr int kBlockedGroundBit = 0;
// States and an affect in which the player's hands are busy: no click acts on the world.
constexpr uint32_t kStateBusyA = 0xD0005, kStateBusyB = 0xD0006;
constexpr int kHeldAffect = 4132;
constexpr float kPlainDecalSize = 150.0f;

bool IsBlockedGround(const Vector3& p) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    return terrain && terrain->GetAttribute(kBlockedGroundBit, p.x, p.y, p.z);
}

void PrintText(int textId, int type) {
    CChatWindows* chat = CChatWindows::GetInstance();
    CTextMgr* texts = CTextMgr::GetInstance();
    if (chat && texts) chat->AddMessage(texts->GetText(textId), type);
}

void SetCursor(int kind) {
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(kind);
}

int CursorKindNow() {
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    return cursor ? cursor->GetCursorKind() : kCursorNormal;
}

void ClearTookClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 0;
}

void MarkTookClick() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

bool WindowTookClick() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse && mouse->interfaceTookClick;
}

bool WindowOpen(int id) {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui && ui->IsWindowOpen(id);
}

void OpenWindow(int id) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(id, 0);
}

HCamera* Camera() { return HCamera::GetInstance(); }


TargetSelectClass* PlayerTargets() { return g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr; }

// A walk chosen by hand leaves a selected non-player character or object model behind: while selected,
// each step of the player is turned back towards it (it stops within 200 of the character), so every
// ground click after a talk was lost until the close key cleared the selection. The target window goes
// with it, as when its own close button is pressed.
void LeaveSelectedCharacterBehind(TargetSelectClass* targets) {
    if (!targets || targets->GetTargetId().IsNull() || !g_pSceneGraph) return;
    const EntityObjectClass* selected = g_pSceneGraph->FindEntity(targets->GetTargetId());
    if (!selected) return;
    const int kind = selected->key.Kind();
    if (kind != EntityKinds::kNpc && kind != EntityKinds::kNetItem) return;
    targets->ClearTargetId();
    if (CUIMgr* ui = CUIMgr::GetInstance(); ui && ui->IsWindowOpen(kTargetWindow)) ui->CloseWindow(kTargetWindow);
}

float DistanceToPlayer(const EntityObjectClass* entity) {
    const Vector3& a = g_pPlayerEntity->position;
    const Vector3& b = entity->position;
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool IsAlive(const EntityObjectClass* entity) { return entity && !entity->IsDeadState(); }

// Affects 32977 and 32986 hold the player's hands: no click or walk acts on the world.
bool HandsHeld() {
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    return skills.IsAffectedBy32977() || skills.IsAffectedBy32986();
}

using contents::ContentOn;

constexpr int kForceAttackContent = 230, kForceAttackWindow = 36;
constexpr int kCursorForceAttack = 16;

int PlayerKind() { return g_pPlayerEntity->GetKind(); }

// While a box about an item (kinds 61, 62, 56, 65) waits for its answer no click acts on the world.
bool RefusedByItemBox() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    for (int kind : {61, 62, 56, 65})
        if (boxes->HasBoxOfKind(kind)) {
            PrintText(6549, 12);
            return true;
        }
    return false;
}

// Rooms 184-186 take walks only from the players the occupation war lets move there (and any
// player of a local client).
bool WalkRefusedInRooms184To186(const Vector3& point) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!regions || !regions->IsInRooms184To186(point)) return false;
    const int role = g_pPlayerEntity->occupationWarRole;
    return role != 3 && role != 4 && GetCVarValue("LOCALMODE") == 0.0;
}

Vector3 InsideFence(const Vector3& point) {
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    return fences ? fences->ClampMoveTarget(point) : point;
}

// Where a walk from the player along the direction ends: the battlefield's gate while the battle
// waits there, else 500 ahead.
Vector3 WalkAhead(const Vector3& direction) {
    const Vector3& p = g_pPlayerEntity->position;
    const float from[3] = {p.x, p.y, p.z}, along[3] = {direction.x, direction.y, direction.z};
    float hit[3];
    if (PvPBattlefieldState::ClampMoveTarget(from, along, hit)) return Vector3(hit[0], hit[1], hit[2]);
    return Vector3(p.x + direction.x * 500.0f, p.y + direction.y * 500.0f, p.z + direction.z * 500.0f);
}

// What a click was taken as, with the pointer's place: lets a walk through the world tell a click
// that picked the figure it pointed at from one that fell through to the ground behind it.
void TraceClick(const char* button, const EntityObjectClass* picked, bool hit, const Vector3& ground) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int x = input ? input->m_MouseX : 0, y = input ? input->m_MouseY : 0;
    char line[160];
    if (picked)
        std::snprintf(line, sizeof line, "%s click on entity 0x%08X %u at %d, %d", button, unsigned(picked->key.type),
                      unsigned(picked->key.id), x, y);
    else if (hit)
        std::snprintf(line, sizeof line, "%s click on the ground %.0f, %.0f, %.0f at %d, %d", button, double(ground.x),
                      double(ground.y), double(ground.z), x, y);
    else
        std::snprintf(line, sizeof line, "%s click on nothing at %d, %d", button, x, y);
    DeveloperTrace(line);
}

// Moves the local player towards the point (running).
void MovePlayerTo(const Vector3& point) {
    // A walk chosen by hand ends any automatic trip first (cancelling stops the player where it stands).
    if (PathFindManager* paths = PathFindManager::GetInstance()) paths->CancelPath();
    g_pPlayerEntity->SetMoveTarget(point.x, point.y, point.z, 0, 1);
}

}  // namespace

bool GameDocFrameClass::PickUnderCursor(EntityObjectClass*& entity, Vector3& ground) const {
    entity = nullptr;
    MousePickerClass* picker = MousePickerClass::GetInstance();
    // The click handling below decides what becomes the target.
    return picker && picker->PickUnderCursor(false, entity, ground);
}

bool GameDocFrameClass::GuardMouse(bool press) {
    (void)press;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // A critical box, or a box that holds the mouse, takes every click until it is answered.
    if (boxes && (boxes->IsBlocking() || !boxes->AreAllBoxesIdle())) {
        if (press) boxes->RouteLButtonDown();
        else boxes->RouteLButtonUp();
        return true;
    }
    if (m_mouseCapture && m_mouseCapture->GetMode() == 1) {
        if (press) m_mouseCapture->OnLButtonDown();
        else m_mouseCapture->OnLButtonUp();
        return true;
    }
    return false;
}

bool GameDocFrameClass::IsInputHeld() const {
    return UIWindowRules::CapturingCardGame() || BaccaratGameInProgress() || (m_tutorial && m_tutorial->IsPaused());
}

bool GameDocFrameClass::IsWorldInputBlocked() const {
    return IsInputHeld() || WindowOpen(kProductionGage);
}

void GameDocFrameClass::OnKeyDown(uintptr_t wParam, intptr_t lParam) {
    if (!g_pPlayerEntity) return;
    if (m_mainInterface) m_mainInterface->OnKeyDown(int(wParam), int(lParam));
}

void GameDocFrameClass::OnChar(uintptr_t wParam, intptr_t lParam) {
    if (!g_pPlayerEntity) return;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OnChar(int(wParam), int(lParam));
}

namespace {
// A left press or double click ends every text input before the windows see it (a click on an input
// begins it again): typing stops where the player clicks. With Shift held the chat line stays open,
// so a Shift-click can put an item's link into it.
void EndTypingUnlessShift(uintptr_t buttons) {
    if (buttons & plat::MK_SHIFT) return;
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->EndAllInputs();
}
}  // namespace

void GameDocFrameClass::OnLButtonDown(uintptr_t wParam, intptr_t) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!g_pPlayerEntity || !ui) return;
    EndTypingUnlessShift(wParam);
    if (GuardMouse(true)) return;
    if (HandsHeld()) return;
    ClearTookClick();
    // Boxes, windows, screen icons and the tool tip, in that order.
    if (m_mainInterface && m_mainInterface->OnLButtonDown()) MarkTookClick();
    if (WindowTookClick()) {
        ClearTookClick();
        return;
    }
    if (IsWorldInputBlocked()) return;
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    if (KeyboardControlOn() && PlayerKind() != kPlayerKindNoCameraClick) {
        // Under keyboard control the left button turns the camera as well.
        ClearTookClick();
        ui->OnRButtonDown();
        if (!WindowTookClick()) {
            if (HCamera* camera = Camera()) camera->SetMouseLook(true);
            SetCursor(kCursorTurn);
            Vector3 ground;
            PickUnderCursor(m_rightClickPick, ground);
        }
    }
    if (control && !control->leftClickOption) return;
    EntityObjectClass* picked = nullptr;
    Vector3 ground;
    const bool hit = PickUnderCursor(picked, ground);
    TraceClick("left", picked, hit, ground);
    if (m_clicksBlocked || (!picked && KeyboardControlOn() && control && !control->groundClickOption)) return;
    if (hit || picked) OnWorldClick(picked, ground);
}

void GameDocFrameClass::OnLButtonUp(uintptr_t, intptr_t) {
    if (GuardMouse(false) || !g_pPlayerEntity) return;
    if (KeyboardControlOn())
        if (HCamera* camera = Camera()) camera->SetMouseLook(false);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    ClearTookClick();
    if (m_mainInterface && m_mainInterface->OnLButtonUp()) MarkTookClick();
    if (WindowTookClick()) {
        ClearTookClick();
    } else {
        CUserCtrlManager* control = CUserCtrlManager::GetInstance();
        if (!control || control->leftClickOption) {
            EntityObjectClass* picked = nullptr;
            Vector3 ground;
            PickUnderCursor(picked, ground);
            const int kind = mouse ? mouse->GetKind() : 0;
            const bool carriesDropKind = kind == 2 || kind == 3 || kind == 10 || kind == 23 || kind == 26 || kind == 27;
            const bool nothing = !picked && KeyboardControlOn() && !(mouse && mouse->IsCarrying()) && !carriesDropKind;
            if (!m_clicksBlocked && !nothing) ReleaseOnWorld(picked, ground);
        }
    }
    // Whatever the cursor carried is dropped.
    if (mouse) {
        mouse->ClearToToolMode(false);
        mouse->Clear();
    }
}

void GameDocFrameClass::OnLButtonDblClk(uintptr_t wParam, intptr_t) {
    if (!g_pPlayerEntity) return;
    EndTypingUnlessShift(wParam);
    if (GuardMouse(true) || HandsHeld()) return;
    ClearTookClick();
    if (m_mainInterface && m_mainInterface->OnLButtonDblClk()) MarkTookClick();
    if (WindowTookClick()) {
        ClearTookClick();
        return;
    }
    if (IsWorldInputBlocked()) return;
    EntityObjectClass* picked = nullptr;
    Vector3 ground;
    const bool hit = PickUnderCursor(picked, ground);
    if (m_clicksBlocked || (!picked && KeyboardControlOn())) return;
    if (hit || picked) OnWorldClick(picked, ground);
}

void GameDocFrameClass::OnRButtonDown(uintptr_t, intptr_t) {
    m_rightClickPick = nullptr;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (boxes && boxes->IsBlocking()) {
        // A critical box takes the press as the pointer's move over it.
        boxes->RouteMouseMove();
        return;
    }
    ClearTookClick();
    if (m_mainInterface && m_mainInterface->OnRButtonDown()) MarkTookClick();
    if (WindowTookClick()) return;
    if (HCamera* camera = Camera()) camera->SetMouseLook(true);
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    if (control) control->turnFlag = false;
    SetCursor(kCursorTurn);
    if (control && !control->rightClickOption) return;
    Vector3 ground;
    PickUnderCursor(m_rightClickPick, ground);
}

void GameDocFrameClass::OnRButtonUp(uintptr_t, intptr_t) {
    if (HCamera* camera = Camera()) camera->SetMouseLook(false);
    SetCursor(kCursorNormal);
    ClearTookClick();
    if (m_mainInterface && m_mainInterface->OnRButtonUp()) MarkTookClick();
    if (!WindowTookClick() && g_pPlayerEntity) {
        CUserCtrlManager* control = CUserCtrlManager::GetInstance();
        if (control && !control->rightClickOption) return;
        EntityObjectClass* picked = nullptr;
        Vector3 ground;
        const bool hit = PickUnderCursor(picked, ground);
        TraceClick("right", picked, hit, ground);
        // Only a release over the entity the button went down on acts.
        if (picked && picked == m_rightClickPick) ActOnRightClick(picked);
    }
    m_rightClickPick = nullptr;
}

void GameDocFrameClass::ActOnRightClick(EntityObjectClass* entity) {
    switch (entity->GetKind()) {
        case kKindPlayer:
            if (g_pPlayerEntity->IsActionRestricted()) {
                PrintText(70396, 12);
            } else if (CRegionMgr* regions = CRegionMgr::GetInstance(); regions && regions->IsInRoom124(g_pPlayerEntity->position)) {
                PrintText(1900090, 12);
            } else if (CUIMgr* ui = CUIMgr::GetInstance()) {
                if (auto* menu = dynamic_cast<CPlayerFloatMenu*>(ui->FindWindowById(kPlayerMenu)))
                    menu->Open(entity->GetTypeWord(), entity->GetId());
            }
            break;
        case kKindNpc:
            if (DistanceToPlayer(entity) <= CUINpcMenu::kTalkDistance) TalkToNpc(entity);
            break;
        case kKindOccupyObject:
            if (DistanceToPlayer(entity) > 2000.0f) break;
            if (g_pPlayerEntity->IsActionRestricted()) PrintText(70396, 12);
            else if (CUIMgr* ui = CUIMgr::GetInstance())
                if (auto* window = dynamic_cast<CUIAreaOccupyGuildWarItemRegister*>(ui->FindWindowById(kOccupyItemRegister)))
                    window->OnStatueClicked(entity->GetTypeWord(), entity->GetId());
            break;
        default: break;
    }
}

void GameDocFrameClass::TalkToNpc(EntityObjectClass* npc) {
    // A quest that finishes with this NPC, or goes to it, takes the talk before its menu.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance(); quests && quests->OnNpcTalk(int(npc->GetTypeWord())))
        return;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npc->key.type)) : nullptr;
    CContentsManager* contents = CContentsManager::GetInstance();
    // Function code 8: the server answers with the menu and the level range of its service.
    if (script && script->Job == kAskServerFunctionCode) {
        if (contents && contents->IsContentEnabled(kAskServerContent)) {
            SendNpcMenuRequest(npc->key);
        }
        return;
    }
    if (WindowOpen(kProductionGage)) {
        PrintText(6525, 12);
        return;
    }
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* menu = ui ? dynamic_cast<CUINpcMenu*>(ui->FindWindowById(kNpcMenu)) : nullptr) menu->BuildMenu(npc->key, 0, 0);
}

void GameDocFrameClass::OnRButtonDblClk(uintptr_t, intptr_t) {
    EndTypingUnlessShift(0);
    if (!g_pPlayerEntity || HandsHeld()) return;
    ClearTookClick();
    if (m_mainInterface) m_mainInterface->OnRButtonDblClk();
}

void GameDocFrameClass::OnMouseMove(uintptr_t, intptr_t) {
    HCamera* camera = Camera();
    if (!g_pPlayerEntity || (camera && camera->IsMouseLook())) return;
    ClearTookClick();
    if (m_mainInterface) m_mainInterface->OnMouseMove();
    ClearTookClick();
}

void GameDocFrameClass::OnMouseWheel(int steps) {
    if (!g_pPlayerEntity) return;
    ClearTookClick();
    if (m_mainInterface) m_mainInterface->OnMouseWheel(steps);
    // A wheel turn no window took zooms the camera.
    if (!WindowTookClick())
        if (HCamera* camera = Camera()) camera->ZoomByWheel(int16_t(steps));
    ClearTookClick();
}

void GameDocFrameClass::AttackEntity(EntityObjectClass* target) {
    TargetSelectClass* targets = PlayerTargets();
    if (!targets) return;
    const double now = plat::PerfSeconds();
    // A new target within 2 seconds of the last attack is refused.
    if (now - m_lastAttackTime < kAttackRepeatSeconds) {
        PrintText(1303, 9);
        return;
    }
    NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    if (slots && !slots->IsNotRiding()) {
        PrintText(1400006, 12);
        return;
    }
    targets->AttackTarget(target);
    m_lastAttackTarget = target->key;
    m_lastAttackTime = now;
}

// 1 when the click acted (a walk, a target, an attack), 0 when it was refused or only dropped the
// carried icon.
int GameDocFrameClass::OnWorldClick(EntityObjectClass* picked, Vector3 ground) {
    if (!g_pPlayerEntity) return 0;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsCarrying()) {
        mouse->Clear();
        return 0;
    }
    // While a ground skill is aimed a click casts it, in reach; out of reach it does nothing.
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) {
        CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
        if (cursor->IsGroundTargetInRange() && skills.IsQueuedGroundSkill()) {
            skills.SendGroundSkillRequest();
            return 1;
        }
        if (cursor->IsGroundTargetOutOfRange() && skills.IsQueuedGroundSkill()) return 0;
    }
    g_pPlayerEntity->GetSkillSlots().useQueue.clear();
    if (WindowOpen(kProductionGage) || WindowOpen(kExitWindow) || WindowOpen(kRestartWindow) ||
        WindowOpen(kMeetPlaceWindow) || WindowOpen(kMyStoreWindow))
        return 0;
    const uint32_t state = g_pPlayerEntity->GetState();
    if (PlayerKind() == kPlayerKindNoCameraClick || state == kStateBusyA || state == kStateBusyB) return 0;
    if (RefusedByItemBox()) return 0;
    if (g_pPlayerEntity->GetSkillSlots().HasAffect(kHeldAffect)) return 0;
    TargetSelectClass* targets = PlayerTargets();
    if (!picked) {
        if (PlayerKind() == kPlayerKindNoAct || g_pPlayerEntity->GetSkillSlots().IsActionLocked()) return 0;
        if (targets) targets->StopAttack();
        LeaveSelectedCharacterBehind(targets);
        if (PlayerKind() == kPlayerKindBasicWalk)
            if (CBasicAction* actions = CBasicAction::GetInstance()) actions->DoAction(1);
        // Blocked ground, a closed battlefield area and the rooms the player may not walk in keep
        // the point as pending; any other point is walked to.
        const bool open = !IsBlockedGround(ground) && !PvPBattlefieldState::IsMoveTargetBlocked(ground.x, ground.z);
        const bool walk = open && !WalkRefusedInRooms184To186(ground);
        if (walk) {
            m_movePending = false;
            MovePlayerTo(InsideFence(ground));
        } else {
            m_movePending = true;
            m_pendingMovePoint = ground;
        }
        if (targets) targets->ShowGroundMarker(ground.x, ground.y, ground.z);
        return walk ? 1 : 0;
    }
    if (!targets) return 0;
    const bool selected = targets->GetTargetId() == picked->key;
    switch (picked->GetKind()) {
        case kKindNpc:
            if (!selected) {
                targets->SelectTarget(picked);
                OpenWindow(kTargetWindow);
            } else if (PlayerKind() != kPlayerKindNoAct) {
                targets->SetAttackTarget(picked);
            }
            return 1;
        case kKindGroundItem:
        case kKindPickup49:
        case kKindPickup76:
            if (!selected) {
                targets->SelectTarget(picked);
                OpenWindow(kTargetWindow);
                return 1;
            }
            if (PlayerKind() == kPlayerKindNoAct) return 0;
            if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager(); slots && !slots->IsNotRiding()) {
                PrintText(1400008, 12);
                return 0;
            }
            // The player walks to the item and takes it.
            targets->SetAttackTarget(picked);
            return 1;
        default: break;
    }
    // A siege building is struck at the first click, without being selected first.
    if (!selected && !SiegeBuildings::IsSiegeBuilding(picked->key)) {
        targets->SelectTarget(picked);
        OpenWindow(kTargetWindow);
        return 1;
    }
    EntityObjectClass* last = g_pSceneGraph ? g_pSceneGraph->FindEntity(m_lastAttackTarget) : nullptr;
    if (last && last != picked && IsAlive(last)) {
        AttackEntity(picked);
        return 1;
    }
    if (!IsAlive(picked)) return 0;
    AttackEntity(picked);
    return 1;
}

int GameDocFrameClass::IssueWorldClick(EntityObjectClass* target, Vector3 position) {
    return OnWorldClick(target, position);
}

void GameDocFrameClass::ReleaseOnWorld(EntityObjectClass* picked, const Vector3& ground) {
    (void)picked;
    (void)ground;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* inventory = ui ? dynamic_cast<CItemInventory*>(ui->FindWindowById(CItemInventory::kWindowId)) : nullptr;
    if (NuvorItem* item = mouse->GetPickedItem()) {
        if (PlayerKind() == kPlayerKindNoAct) return;
        if (RefusedByItemBox()) return;
        // A carried item released over the world goes to the ground, the whole stack, once the box
        // that asks was answered with OK.
        if (inventory) inventory->AskDropOnGround(item);
        return;
    }
    switch (mouse->GetKind()) {
        case CMouseHandler::kToolMode:
            if (PlayerKind() == kPlayerKindNoAct) break;
            // The money tool released over the world asks how much money to drop.
            if (!inventory || !inventory->StartMoneyDrop()) mouse->ClearToToolMode(false);
            break;
        case CMouseHandler::kQuickSlot:
            // A slot icon dragged out of its bar and let go over the world empties that slot.
            if (auto* bar = static_cast<CUIQuickSlot*>(mouse->GetQuickSlotEntry()))
                if (auto* slots = ui ? dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(CUIQuickSlotMgr::kWindowId))
                                     : nullptr)
                    slots->ClearSlot(bar->GetIndex(), mouse->GetQuickSlotValue());
            break;
        case CMouseHandler::kAutoEntry:
            // An auto-control slot dragged out of its window and let go over the world empties it.
            if (CAutoControlSystem* autoControl = CAutoBattleMgr::FindControlPage()) {
                if (autoControl->IsDraggingSkill()) autoControl->RemoveSkillSlot(mouse->GetQuickSlotValue());
                else autoControl->RemoveItemSlot(mouse->GetQuickSlotValue());
            }
            break;
        default: break;
    }
    mouse->Clear();
}

void GameDocFrameClass::UpdateCursor() {
    // A tick on nothing ends the traced rest: coming back to the same entity is traced again.
    if (m_hovered.IsNull()) m_tracedHover = EntityKey();
    m_hovered = EntityKey();
    if (!g_pPlayerEntity || g_pPlayerEntity->IsDeadState()) return;
    if (m_autoRun) {
        MoveForward();
        return;
    }
    HCamera* camera = Camera();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->GetWindowUnderCursor()) {
        m_rightClickPick = nullptr;
        if (ContentOn(kForceAttackContent)) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            const bool carrying = mouse && mouse->IsCarrying();
            if (!carrying && WindowOpen(kForceAttackWindow) && m_keyboard && m_keyboard->IsForceAttack())
                SetCursor(kCursorForceAttack);
            else if (CursorKindNow() == kCursorForceAttack)
                SetCursor(kCursorNormal);
        }
        if (!(camera && camera->IsMouseLook()) && CursorKindNow() == kCursorTurn) SetCursor(kCursorNormal);
        return;
    }
    if (g_pPlayerEntity->GetSkillSlots().IsQueuedGroundSkill()) {
        AimGroundSkill();
        return;
    }
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->PlaceDecals();
    if (camera && camera->IsMouseLook()) {
        SetCursor(kCursorTurn);
        MoveForward();
        return;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && (mouse->IsCarrying() || mouse->IsToolMode())) return;
    MousePickerClass* picker = MousePickerClass::GetInstance();
    EntityObjectClass* entity = picker ? picker->PickEntityUnderCursor() : nullptr;
    if (!entity) {
        SetCursor(kCursorNormal);
        return;
    }
    if (entity->key != m_tracedHover) {
        // Which entity the pointer rests on, as the click would pick it, and the pointer place it was
        // picked at: lets a walk through the world find a moving figure without guessing its colours,
        // and click where this frame saw it even when the trace comes a frame or two late.
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        char line[128];
        std::snprintf(line, sizeof line, "hover %s 0x%08X %u at %d, %d", entity->GetKind() == kKindGroundItem ? "item"
                      : IsInteractiveNetKind(entity->key) && g_pPlayerEntity->IsHostileTo(entity) ? "foe" : "entity",
                      unsigned(entity->key.type), unsigned(entity->key.id), input ? input->m_MouseX : 0,
                      input ? input->m_MouseY : 0);
        DeveloperTrace(line);
        m_tracedHover = entity->key;
    }
    m_hovered = entity->key;
    if (IsInteractiveNetKind(entity->key) && g_pPlayerEntity->IsHostileTo(entity)) SetCursor(kCursorAttack);
    else if (entity->GetKind() == kKindGroundItem) SetCursor(kCursorPickup);
    else SetCursor(kCursorNormal);
}

void GameDocFrameClass::AimGroundSkill() {
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    const bool area = skills.IsQueuedTarget80000003();
    EntityObjectClass* picked = nullptr;
    Vector3 point;
    if (!PickUnderCursor(picked, point)) return;
    if (IsBlockedGround(point)) {
        SetCursor(area ? kCursorAreaOutOfReach : kCursorGroundOutOfReach);
        return;
    }
    const int reach = skills.GetQueuedRange();
    if (reach < 0) return;
    const Vector3& p = g_pPlayerEntity->position;
    const float dx = point.x - p.x, dy = point.y - p.y, dz = point.z - p.z;
    if (int(std::sqrt(dx * dx + dy * dy + dz * dz)) < reach) {
        SetCursor(area ? kCursorAreaInReach : kCursorGroundInReach);
        skills.SetQueuedPosition(point);
    } else {
        SetCursor(area ? kCursorAreaOutOfReach : kCursorGroundOutOfReach);
    }
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    if (!cursor) return;
    const int radius = area ? skills.GetQueuedAreaParam() : -1;
    const float size = radius > 0 ? 2.0f * float(radius) : kPlainDecalSize;
    cursor->GetGroundDecal().BuildMesh(point, size, size, false);
}

int GameDocFrameClass::GroundDecalKind(int skillKind) {
    switch (skillKind) {
        case 4126: return 11;
        case 4127: case 4145: return 12;
        case 8194: return 13;
        default: return 4;
    }
}

void GameDocFrameClass::DrawGroundDecal() {
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    if (!cursor || !g_pPlayerEntity) return;
    KavelTerrainDecalPlane& decal = cursor->GetGroundDecal();
    if (decal.IsEnabled() && decal.IsBuilt())
        decal.Render(GroundDecalKind(g_pPlayerEntity->GetSkillSlots().GetQueuedKind()));
}

bool GameDocFrameClass::MoveForward() {
    if (!g_pPlayerEntity || m_clicksBlocked) return false;
    if (WindowOpen(kExitWindow) || WindowOpen(kRestartWindow) || WindowOpen(kMeetPlaceWindow)) return false;
    if (HandsHeld() || IsWorldInputBlocked()) return false;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if ((boxes && (boxes->IsBlocking() || !boxes->AreAllBoxesIdle())) ||
        (m_mouseCapture && m_mouseCapture->GetMode() == 1))
        return false;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    if (skills.HasAffect(kHeldAffect) || PlayerKind() == kPlayerKindNoAct || skills.IsActionLocked()) return false;
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    if (!camera) return false;
    gfx::Vector3 view = camera->GetDirection();
    const bool bothButtons = input && input->m_LButton && input->m_RButton;
    Vector3 target;
    if (bothButtons) {
        view.Normalize();
        target = WalkAhead(Vector3(view.x, view.y, view.z));
        if (WalkRefusedInRooms184To186(target)) return false;
    } else if (m_autoRun) {
        // Along the ground: the camera's heading, or the player's own when the camera looks steeply.
        const float flat = std::sqrt(view.x * view.x + view.z * view.z);
        const float angle = flat <= 0.1736f ? g_pPlayerEntity->GetFacing() : std::atan2(view.x, view.z);
        target = WalkAhead(Vector3(std::sin(angle), 0.0f, std::cos(angle)));
        // Running into ground that blocks movement, or into rooms the player may not walk in, ends
        // the run where the player stands.
        if (IsBlockedGround(target) || WalkRefusedInRooms184To186(target)) {
            m_autoRun = false;
            const Vector3& p = g_pPlayerEntity->position;
            g_pPlayerEntity->SetMoveTarget(p.x, p.y, p.z, 0, 1);
            return true;
        }
    } else {
        return false;
    }
    target = InsideFence(target);
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->SnapToGround(g_pPlayerEntity->key, target, nullptr, 100);
    MovePlayerTo(target);
    return true;
}
