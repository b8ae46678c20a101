// The local player's use queue for ground skills: the request waits while the player aims, the
// game frame sets its point under the cursor, and a ground click sends it.
#include "Skill/SkillSlotManager.h"

#include "Actor/Physics.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/SkillMessages.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "app/NuvorSystem.h"
#include "tables/TextMgr.h"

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

}  // namespace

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
