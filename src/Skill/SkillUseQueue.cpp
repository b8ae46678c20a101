// The local player's skill use: the entry point every icon, quick slot and hot key calls, the use
// queue where a request waits for its moment (a ground skill for its point, chosen under the
// cursor and sent by a ground click) and the pump the entity update runs.
#include "Skill/SkillSlotManager.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface/GameKeyboard.h"
#include "EntityObject/EntityKinds.h"
#include "Skill/SkillError.h"
#include "app/GameClientManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/SkillMessages.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/NuvorSystem.h"
#include "tables/TextMgr.h"

#include <utility>

namespace {

constexpr int kSafeZoneBit = 1;
constexpr uint16_t kFenceSkill = 279;
constexpr int kRangeBonusAffect = 8254;

void ChatText(int textId, int type) {
    CChatWindows* chat = CChatWindows::GetInstance();
    CTextMgr* texts = CTextMgr::GetInstance();
    if (chat && texts) chat->AddMessage(texts->GetText(textId), type);
}

bool InSafeZone(const Vector3& p) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    return terrain && terrain->GetAttribute(kSafeZoneBit, p.x, p.y, p.z);
}

int32_t TargetOf(int kind) {
    const SkillData* data = kind >= 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    return data ? data->Target : 0;
}

constexpr int kTargetWindow = 20;
constexpr int kHarmfulWithoutTargetText = 1626;

bool ForceAttackHeld() {
    const GameKeyboardClass* keyboard = GetGameKeyboard();
    return keyboard && keyboard->IsForceAttack();
}

bool IsSelfOrNoTarget(int32_t target) {
    switch (uint32_t(target)) {
        case 0: case 5: case 0x80000001u: case 0x80000003u: case 0x80000004u: case 0x80000006u:
            return true;
        default:
            return false;
    }
}

}  // namespace

uint16_t CSkillSlotManager::MapStanceKind(uint16_t kind) const {
    static constexpr std::pair<uint16_t, uint16_t> kPairs[] = {{8203, 8204}, {8207, 8208}, {8211, 8212}, {8214, 8215}};
    if (!IsLocalPlayer() || m_owner->GetTypeWord() != 0x34036 || !IsSkillActive(8201)) return kind;
    for (const auto& [from, to] : kPairs)
        if (kind == from) return to;
    return kind;
}

bool CSkillSlotManager::RequestUseSkill(uint16_t requested) {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !m_owner || !CUIMgr::GetInstance()) return false;
    if (IsLocalPlayer()) {
        if (InZoneWait(player)) {
            ChatText(1800005, 6);
            return false;
        }
        TargetSelectClass* targets = player->GetTargetSelect();
        EntityObjectClass* selected =
            targets && g_pSceneGraph && !targets->GetTargetId().IsNull() ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr;
        if (InZoneWait(dynamic_cast<CPlayer*>(selected))) {
            ChatText(1800004, 6);
            return false;
        }
        if (IsStanceKind(requested) && HasStanceAffect()) {
            ChatText(9082, 12);
            return false;
        }
        const NuvorItemSlotManager* slots = player->GetItemSlotManager();
        if (slots && !slots->IsNotRiding()) {
            ChatText(1400006, 12);
            return false;
        }
        if (pendingRequest) return false;
    }
    const uint16_t kind = MapStanceKind(requested);
    SkillSlotEntry* entry = GetSkill(kind);
    const SkillData* data = FindSkillData(kind);
    if (!entry || !data) return false;
    if (requestInFlight || entry->state == kSkillCooling) {
        ShowSkillError(-93);
        return false;
    }
    const bool ground = IsGroundTarget(data->Target);
    if (ground && player->GetState() == 0xE0001) return false;
    const uint8_t force = ForceAttackHeld() ? 1 : 0;
    SkillUseRequest request;
    request.kind = kind;
    request.targetType = player->key.type;
    request.targetId = player->key.id;
    request.flag = force;
    switch (data->Type) {
        case 1: case 3: case 5: case 144:
            return DispatchUseRequest(request);
        default:
            break;
    }
    if (IsSelfOrNoTarget(data->Target)) {
        ReserveSkill(request);
        return true;
    }
    // An entity target: the selection, or the player itself for a helpful skill.
    TargetSelectClass* targets = player->GetTargetSelect();
    if (!targets) return false;
    if (targets->GetTargetId().IsNull()) {
        if (!IsBeneficialSkill(entry)) {
            ChatText(kHarmfulWithoutTargetText, 10);
            if (GameClientManagerClass* client = GameClientManagerClass::GetInstance())
                client->PlaySystemVoice("SystemVoice\\sys_voice09.wav");
            return false;
        }
        targets->SelectTarget(player);
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(kTargetWindow, 0);
    }
    EntityObjectClass* target = g_pSceneGraph ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr;
    if (!target) return false;
    if (target->GetKind() == EntityKinds::kTrap && (data->Type == 16 || data->Type == 48)) {
        ShowSkillError(-97);
        return false;
    }
    request.kind = requested;
    request.targetType = target->key.type;
    request.targetId = target->key.id;
    ReserveSkill(request);
    return true;
}

bool CSkillSlotManager::QueueGroundSkill(uint16_t kind, uint8_t forceAttack) {
    if (!GetSkill(kind) || !IsGroundTarget(TargetOf(kind))) return false;
    SkillUseRequest request;
    request.kind = kind;
    if (m_owner) {
        request.targetType = m_owner->key.type;
        request.targetId = m_owner->key.id;
    }
    request.flag = forceAttack;
    useQueue.clear();
    useQueue.push_back(request);
    return true;
}

bool CSkillSlotManager::IsQueuedGroundSkill() const { return !useQueue.empty() && IsGroundTarget(TargetOf(useQueue.front().kind)); }

bool CSkillSlotManager::IsQueuedTarget80000003() const {
    return !useQueue.empty() && TargetOf(useQueue.front().kind) == kTargetGroundArea;
}

int CSkillSlotManager::GetRangeBonus() const { return int(AffectParam(kRangeBonusAffect, 1)); }

int CSkillSlotManager::GetQueuedRange() const {
    if (useQueue.empty()) return -1;
    const int kind = useQueue.front().kind;
    const SkillData* data = kind >= 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    if (!data) return -1;
    if (data->Target == kTargetGroundArea) return data->Range;
    if (data->Target != kTargetGround) return -1;
    SkillSlotEntry* entry = const_cast<CSkillSlotManager*>(this)->GetSkill(uint16_t(kind));
    const SkillLevelData* level = entry ? entry->GetLevelData() : nullptr;
    return GetRangeBonus() + (level ? level->Param[2] : 0);
}

int CSkillSlotManager::GetQueuedAreaParam() const {
    if (!IsQueuedTarget80000003()) return -1;
    SkillSlotEntry* entry = const_cast<CSkillSlotManager*>(this)->GetSkill(uint16_t(useQueue.front().kind));
    const SkillLevelData* level = entry ? entry->GetLevelData() : nullptr;
    return level ? int(uint32_t(level->Param[3])) : -1;
}

void CSkillSlotManager::SetQueuedPosition(const Vector3& position) {
    if (!IsQueuedGroundSkill()) return;
    SkillUseRequest& front = useQueue.front();
    front.position[0] = position.x;
    front.position[1] = position.y;
    front.position[2] = position.z;
}

bool CSkillSlotManager::DropQueuedGroundSkill() {
    if (!IsQueuedGroundSkill()) return false;
    useQueue.clear();
    return true;
}

bool CSkillSlotManager::SendGroundSkillRequest() {
    if (!IsQueuedGroundSkill() || !m_owner) return false;
    const SkillUseRequest request = useQueue.front();
    SkillSlotEntry* entry = GetSkill(uint16_t(request.kind));
    if (!entry) return false;
    Vector3 point(request.position[0], request.position[1], request.position[2]);
    if (InSafeZone(m_owner->position) || InSafeZone(point)) {
        ChatText(1633, 10);
        return false;
    }
    if (request.kind == kFenceSkill) {
        CircleFenceManager* fences = CircleFenceManager::GetInstance();
        if (fences && fences->FindFenceAt(point.x, point.y, point.z)) {
            ChatText(3606, 10);
            return false;
        }
        // The fence stands on walkable ground under the point.
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(m_owner->key, point, nullptr, 100);
    }
    if (auto* player = dynamic_cast<CPlayer*>(m_owner))
        if (TargetSelectClass* targets = player->GetTargetSelect()) targets->StopAttack();
    if (request.kind == kFenceSkill) SetGroundTarget(kFenceSkill, point);
    const float position[3] = {point.x, point.y, point.z};
    SendSkillUse(1, uint16_t(request.kind), m_owner->key.id, request.flag, position);
    const float now = float(FrameClockNow());
    pendingRequest = entry;
    entry->stateTime = now;
    lastRequestTime = now;
    requestInFlight = true;
    lastRequestKey = m_owner->key;
    useQueue.pop_front();
    return true;
}
