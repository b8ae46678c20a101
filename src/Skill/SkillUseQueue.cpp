// The local player's skill use: the entry point every icon, quick slot and hot key calls, the use
// queue where a request waits for its moment (a ground skill for its point, chosen under the
// cursor and sent by a ground click), the pump the entity update runs, and the request builders
// of 0x1602 and 0x160A.
#include "Skill/SkillSlotManager.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/EntityRequests.h"
#include "Network/SkillMessages.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ClientApplication.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The fence kind gets extra checks in SendGroundSkillRequest, while the portal kind leaves through
// SendSpecialSkillRequest with its scroll attached.
constexpr uint16_t kFenceSkill = 279, kPortalSkill = 4115;
constexpr int kRangeBonusAffect = 8254;
// Values of SkillData::Target with the top bit set. The senders cast Target to uint32_t before
// comparing, so both sides of each test are unsigned.
constexpr uint32_t kTargetSelfArea = 0x80000004u, kTargetSelf = 0x80000001u, kTargetNone = 0x80000006u;
constexpr uint32_t kTargetOther = 0x80000000u;

// The ground point is put on walkable ground first (switched on by the fence skill for good).
bool g_groundSnap = false;

// A use that ends without a request says why in the developer trace; the checks that show a
// chat line leave their code there too (ShowSkillError).
bool Refused(uint16_t kind, const char* why) {
    char line[128];
    std::snprintf(line, sizeof line, "skill use %u refused: %s\n", unsigned(kind), why);
    DeveloperTrace(line);
    // The constant result lets a caller log and leave in one statement, as in "return
    // Refused(...)". PumpUseQueue and the portal branch ignore it and choose their own way on.
    return false;
}

// Without a text table the line is dropped silently.
void PostSkillText(int textId, int type) {
    if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(textId), type);
}

using contents::ContentOn;

EntityObjectClass* FindByKey(uint32_t type, uint32_t id) {
    return g_pSceneGraph ? g_pSceneGraph->FindEntity(EntityKey(type, id)) : nullptr;
}

// One 10-byte item record of 0x160A.
void PutItemRecord(uint8_t* at, const NuvorItem* item) {
    // Ten bytes are written from "at": type in 0 to 3 and id in 4 to 7, both low byte first, then
    // the inventory in 8 and the slot in 9. A type of 0x01020304 becomes 04 03 02 01. The caller
    // has to leave that much room.
    const NuvorID2& id = item->GetId();
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(id.type >> (8 * i));
    for (int i = 0; i < 4; ++i) at[4 + i] = uint8_t(id.id >> (8 * i));
    at[8] = uint8_t(item->GetInven());
    at[9] = uint8_t(item->GetSlot());
}

}  // namespace

// Swaps a kind for its partner only for the local player's manager, for an owner of this one type
// word and while skill 8201 is active. Then 8207 gives 8208; in every other case the kind comes
// back unchanged.
uint16_t CSkillSlotManager::MapStanceKind(uint16_t kind) const {
    static constexpr std::pair<uint16_t, uint16_t> kPairs[] = {{8203, 8204}, {8207, 8208}, {8211, 8212}, {8214, 8215}};
    if (!IsLocalPlayer() || m_owner->GetTypeWord() != 0x34036 || !IsSkillActive(8201)) return kind;
    for (const auto& [from, to] : kPairs)
        if (kind == from) return to;
    return kind;
}

// Only type 3 counts here, although RequestUseSkill and DispatchUseRequest send types 1, 5 and 144
// down the same toggle path. An unlearned skill gives false.
bool CSkillSlotManager::IsToggleSkill(uint16_t kind) {
    const SkillSlotEntry* entry = GetSkill(kind);
    return entry && entry->GetType() == 3;
}

bool CSkillSlotManager::IsQueuedProtectionSkill() const {
    return !useQueue.empty() && IsProtectionSkillKind(useQueue.front().kind);
}

// Records that a request has left. With pending set, the entry also occupies pendingRequest, which
// stops PumpUseQueue and the local player's next RequestUseSkill; without it only requestInFlight
// holds further uses back. Both time stamps take the same clock reading.
void CSkillSlotManager::MarkSent(SkillSlotEntry* entry, bool pending) {
    const float now = float(FrameClockNow());
    if (pending) pendingRequest = entry;
    entry->stateTime = now;
    lastRequestTime = now;
    requestInFlight = true;
}

// Runs the gates from cheap to specific and then either dispatches at once or leaves one request
// in the queue. For queued skills true means "waiting", not "sent": the senders repeat their
// checks later, because target, mana and range can change in between.
bool CSkillSlotManager::RequestUseSkill(uint16_t requested) {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !m_owner || !screens::WindowsStand()) return Refused(requested, "no player or interface");
    // The checks in this block concern the person at the keyboard, so a manager with another owner
    // skips them.
    if (IsLocalPlayer()) {
        if (InZoneWait(player)) {
            PostSkillText(1800005, 6);
            return Refused(requested, "zone wait");
        }
        TargetSelectClass* targets = player->GetTargetSelect();
        EntityObjectClass* selected =
            targets && g_pSceneGraph && !targets->GetTargetId().IsNull() ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr;
        // The cast gives null when nothing is selected or the selection is not a player, so
        // InZoneWait is called with null in those cases.
        if (InZoneWait(dynamic_cast<CPlayer*>(selected))) {
            PostSkillText(1800004, 6);
            return Refused(requested, "target in zone wait");
        }
        // The stance test looks at the kind as it was asked for, before MapStanceKind can replace
        // it.
        if (IsStanceKind(requested) && HasStanceAffect()) {
            PostSkillText(9082, 12);
            return Refused(requested, "stance affect");
        }
        const NuvorItemSlotManager* slots = player->GetItemSlotManager();
        if (slots && (!slots->IsNotRiding() || slots->ridingRequestPending)) {
            PostSkillText(1400006, 12);
            return Refused(requested, "riding");
        }
        // Refused with a trace only and no chat line, unlike the refusals above it.
        if (pendingRequest) return Refused(requested, "a request is pending");
    }
    const uint16_t kind = MapStanceKind(requested);
    SkillSlotEntry* entry = GetSkill(kind);
    const SkillData* data = FindSkillData(kind);
    if (!entry) return Refused(kind, "not learned");
    if (!data) return Refused(kind, "no skill data");
    // This also covers toggles, which set requestInFlight without taking pendingRequest.
    if (requestInFlight || entry->state == kSkillCooling) {
        ShowSkillError(-93);
        return Refused(kind, requestInFlight ? "request in flight" : "cooling down");
    }
    const uint32_t aim = uint32_t(data->Target);
    if (IsGroundTarget(data->Target) && player->GetState() == 0xE0001) return Refused(kind, "ground skill while aiming");
    SkillUseRequest request;
    // The player is the default target. Only the entity path at the end overwrites it, so self,
    // ground and untargeted skills carry the player's own key.
    request.kind = kind;
    request.targetType = player->key.type;
    request.targetId = player->key.id;
    request.flag = screens::ForceAttackHeld() ? 1 : 0;
    switch (data->Type) {
        // These types need neither a target nor a ground point, so they skip the queue and the
        // caller gets the result of the dispatch.
        case 1: case 3: case 5: case 144:
            return DispatchUseRequest(request);
        default:
            break;
    }
    // Skills without an entity target wait in the queue once the player may use them at all: a ground
    // skill is not aimed under a seal or a stun.
    if (aim == kTargetSelfArea || aim == 0 || IsGroundTarget(data->Target) || aim == kTargetSelf ||
        aim == kTargetNone) {
        // With no entity to test against, the player stands in as the target of the conditions.
        if (!CheckUseConditions(entry, player)) return Refused(kind, "use conditions");
        // A ground skill now stays queued until SendGroundSkillRequest takes it; the others leave
        // with the next PumpUseQueue that finds no pending request.
        ReserveSkill(request);
        return true;
    }
    // An entity target: the selection, or the player itself for a helpful skill.
    TargetSelectClass* targets = player->GetTargetSelect();
    if (!targets) return Refused(kind, "no target selection");
    // With nothing selected, a helpful skill selects the player and goes on, so the lookup below
    // finds the player through the same selection. Any other skill ends here with a chat line and
    // a voice.
    if (targets->GetTargetId().IsNull()) {
        if (!IsBeneficialSkill(entry)) {
            PostSkillText(1626, 10);
            if (ClientApplication* client = ClientApplication::Get())
                client->PlaySystemVoice("SystemVoice\\sys_voice09.wav");
            return Refused(kind, "no target");
        }
        targets->SelectTarget(player);
        screens::OpenWindow(screens::kTargetWindow);
    }
    EntityObjectClass* target = g_pSceneGraph ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr;
    // The lookup above can give null and the lines below read target->key, so they rely on
    // CheckTarget having refused a null target first.
    if (!CheckTarget(entry, target)) return Refused(kind, "target check");
    if (!CheckUseConditions(entry, target)) return Refused(kind, "use conditions");
    if (target->key.Kind() == EntityKinds::kPlayer && !CheckPlayerTarget(entry, target)) return Refused(kind, "player target");
    if (target->key.Kind() == EntityKinds::kMonster && !CheckMonsterTarget(entry, target)) return Refused(kind, "monster target");
    // Types 16 and 48 cannot be aimed at a trap; other types pass.
    if (target->key.Kind() == EntityKinds::kTrap && (data->Type == 16 || data->Type == 48)) {
        ShowSkillError(-97);
        return Refused(kind, "trap target");
    }
    request.kind = requested;
    request.targetType = target->key.type;
    request.targetId = target->key.id;
    ReserveSkill(request);
    return true;
}

// The queue never holds more than one request when filled through here: a new use replaces the one
// still waiting, including a ground skill whose point has not been picked.
void CSkillSlotManager::ReserveSkill(const SkillUseRequest& request) {
    useQueue.clear();
    useQueue.push_back(request);
}

// Hands at most one request to DispatchUseRequest per call. True means that one was handed over,
// even if the dispatch then refused it; false means that nothing left the queue for sending.
bool CSkillSlotManager::PumpUseQueue() {
    // The slot entry may be gone since the request was sent. Clearing the pointer keeps a stale
    // entry from blocking the queue and from being read later.
    if (pendingRequest && !OwnsEntry(pendingRequest)) pendingRequest = nullptr;
    while (!pendingRequest && !useQueue.empty()) {
        // Copied, because pop_front below destroys the element.
        const SkillUseRequest request = useQueue.front();
        // The range is tested before the cast, since a kind of 65537 would otherwise wrap to skill
        // 1.
        SkillSlotEntry* entry = request.kind > 0 && request.kind <= 0xFFFF ? GetSkill(uint16_t(request.kind)) : nullptr;
        if (!entry) return false;
        // A ground skill waits for the point the player picks.
        if (IsQueuedGroundSkill()) return false;
        useQueue.pop_front();
        // A busy skill loses its request instead of waiting, and the loop goes on with whatever is
        // left.
        if (entry->state != kSkillIdle) {
            Refused(entry->kind, "dropped from the queue: the skill is busy");
            continue;
        }
        DispatchUseRequest(request);
        return true;
    }
    return false;
}

// The common gate before sending: weapon and ammunition are tested here for every type, and the
// type then picks the request builder. Ground skills do not pass through; SendGroundSkillRequest
// does its own checks and sending.
bool CSkillSlotManager::DispatchUseRequest(const SkillUseRequest& request) {
    if (request.kind <= 0 || request.kind > 0xFFFF || !m_owner) return false;
    const uint16_t kind = uint16_t(request.kind);
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return Refused(kind, "not learned");
    if (!CheckWeaponRequirement(kind)) return Refused(kind, "weapon requirement");
    if (!CheckAmmunition(entry)) return Refused(kind, "ammunition");
    switch (entry->GetType()) {
        case 1: case 3: case 5: case 144: return SendToggleRequest(request);
        case 8: case 80: return SendAttackSkillRequest(request);
        case 16: case 48: return SendTargetSkillRequest(request);
        default: return Refused(kind, "no request for its type");
    }
}

bool CSkillSlotManager::SendToggleRequest(const SkillUseRequest& request) {
    SkillSlotEntry* entry = GetSkill(uint16_t(request.kind));
    if (!entry || !m_owner) return false;
    // A use that fails its conditions still counts as handled, so true is returned although
    // nothing was sent.
    if (!CheckUseConditions(entry, m_owner)) return true;
    const float zero[3] = {};
    // The first argument is the wanted state: a running skill sends 0 to switch off, an idle one
    // sends 1 to switch on.
    SendSkillUse(IsSkillActive(entry->kind) ? 0 : 1, entry->kind, m_owner->GetId(), request.flag, zero);
    lastRequestKey = m_owner->key;
    // Not pending, so a toggle does not stop the queue from being pumped.
    MarkSent(entry, false);
    return true;
}

// Repeats the target and condition checks of RequestUseSkill, because the request may have waited
// in the queue while the target moved, died or vanished. The target is looked up again by key for
// the same reason.
bool CSkillSlotManager::SendAttackSkillRequest(const SkillUseRequest& request) {
    SkillSlotEntry* entry = GetSkill(uint16_t(request.kind));
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    if (!entry || !player) return false;
    EntityObjectClass* target = FindByKey(request.targetType, request.targetId);
    const uint16_t kind = entry->kind;
    if (!CheckTarget(entry, target)) return Refused(kind, "target check");
    if (!CheckUseConditions(entry, target)) return Refused(kind, "use conditions");
    // Affect 292 lifts the mana check altogether, here and in SendTargetSkillRequest.
    if (!HasAffect(292) && !CheckMana(entry)) return Refused(kind, "mana");
    if (!CheckSafeZone(entry, target)) return Refused(kind, "safe zone");
    if (!CheckBusy(entry)) return Refused(kind, "busy");
    if (!CheckRange(entry, target)) return Refused(kind, "range");
    // The attack state is settled before the skill is sent. Kind 143 ends the attack; any other
    // kind makes its target the attack target, after first leaving a server-run attack and
    // resetting the selection object.
    if (TargetSelectClass* targets = player->GetTargetSelect()) {
        if (entry->kind == 143) {
            targets->StopAttack();
        } else {
            if (targets->GetAttackMode() == TargetSelectClass::kModeServerAttack) {
                SendLeaveAttack();
                targets->Reset();
            }
            targets->SetAttackTarget(target);
        }
    }
    // True means the kind belongs to the item-carrying message, so the plain request must not
    // follow it.
    if (!SendSpecialSkillRequest(entry, request)) {
        const float zero[3] = {};
        SendSkillUse(1, entry->kind, request.targetId, request.flag, zero);
    }
    lastRequestKey = target->key;
    MarkSent(entry, true);
    return true;
}

// Handles three forms of aim: the player itself, none (0) and an entity. Each has its own checks,
// and mana and busy state are tested for all of them afterwards.
bool CSkillSlotManager::SendTargetSkillRequest(const SkillUseRequest& request) {
    SkillSlotEntry* entry = GetSkill(uint16_t(request.kind));
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    const SkillData* data = entry ? FindSkillData(entry->kind) : nullptr;
    if (!entry || !player || !data) return false;
    const uint16_t kind = entry->kind;
    if (ContentOn(149) && kind == 1077 && GetChargeValue() < 0) {
        ShowSkillError(11);
        return false;
    }
    if ((kind == 192 || kind == 174) && player->GetState() == 0x120002) return false;
    const uint32_t aim = uint32_t(data->Target);
    // Stays null for self skills and for aim 0; the code below uses that to fall back to the
    // player's key.
    EntityObjectClass* target = nullptr;
    if (aim == kTargetSelfArea || aim == kTargetSelf) {
        if (!CheckSelfArea(entry) || !CheckUseConditions(entry, player)) return false;
    } else if (aim != 0) {
        target = FindByKey(request.targetType, request.targetId);
        // CheckTarget has to stay first: the chain stops at the first failure, so the later checks
        // do not run for a target it refused.
        if (!CheckTarget(entry, target) || !CheckSafeZone(entry, target) || !CheckRange(entry, target) ||
            !CheckUseConditions(entry, target))
            return false;
    }
    if (!HasAffect(292) && !CheckMana(entry)) return false;
    if (!CheckBusy(entry)) return false;
    // These two kinds need the player hidden or carrying affect 1086.
    if ((kind == 1071 || kind == 1092) && !IsHidden() && !HasAffect(1086)) {
        ShowSkillError(-28);
        return false;
    }
    float position[3] = {};
    const bool self = aim == kTargetSelfArea || aim == kTargetSelf;
    // Only the self-area aim sends a position, the player's own; all other aims leave it at zero.
    if (aim == kTargetSelfArea) {
        position[0] = player->position.x;
        position[1] = player->position.y;
        position[2] = player->position.z;
    }
    if (TargetSelectClass* targets = player->GetTargetSelect()) {
        // The selection is read before StopAttack, so the aim 0 branch below works from what was
        // selected when the skill was used.
        const EntityKey selection = targets->GetTargetId();
        targets->StopAttack();
        if ((aim == 2 || aim == kTargetOther) && target) {
            if (IsSelectTargetKind(kind))
                targets->SelectTarget(target);
            else
                targets->SetAttackTarget(target);
        } else if (aim == 0 && !selection.IsNull()) {
            targets->SetAttackTarget(g_pSceneGraph ? g_pSceneGraph->FindEntity(selection) : nullptr);
        }
    }
    const uint32_t targetId = self ? player->GetId() : request.targetId;
    if (!SendSpecialSkillRequest(entry, request)) SendSkillUse(1, kind, targetId, request.flag, position);
    // The key remembered for the request is the target's, or the player's when the skill has no
    // entity target.
    lastRequestKey = self || !target ? player->key : target->key;
    MarkSent(entry, true);
    return true;
}

namespace {
// Held as an id rather than a pointer, so a scroll that has left the inventory is looked up afresh
// instead of being reached through a stale pointer.
std::optional<NuvorID2> g_chosenPortalScroll;
}

void ChoosePortalScroll(std::optional<NuvorID2> scroll) { g_chosenPortalScroll = scroll; }

// Gives null when nothing was chosen or there is no local player with an item manager.
NuvorItem* ChosenPortalScroll() {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return g_chosenPortalScroll && slots ? slots->FindItem(*g_chosenPortalScroll) : nullptr;
}

// False means an ordinary kind, which the caller sends itself. True means the kind is handled here
// and the caller must not send 0x1602, even if no item manager or no chosen scroll kept this
// message from going out.
bool CSkillSlotManager::SendSpecialSkillRequest(SkillSlotEntry* entry, const SkillUseRequest& request) {
    if (!entry) return false;
    const uint16_t kind = entry->kind;
    if (kind != 2091 && kind != 2094 && kind != 2097 && kind != 2099 && kind != kPortalSkill) return false;
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return true;
    // Layout: 1 in byte 0, kind in 1 and 2, target id in 3 to 6, flag in 7, position from 8, item
    // records from 20 and a record count in 50. Numbers go low byte first, so kind 2099 (0x0833)
    // is stored as 33 08. The zero fill stands for every field a branch does not write.
    uint8_t body[kSkillUseWithItemsSize] = {};
    body[0] = 1;
    body[1] = uint8_t(kind);
    body[2] = uint8_t(kind >> 8);
    for (int i = 0; i < 4; ++i) body[3 + i] = uint8_t(request.targetId >> (8 * i));
    body[7] = request.flag;
    // Asks for one item at most, so the result is the first item of the kind or null.
    auto firstOfKind = [slots](int itemKind) -> NuvorItem* {
        NuvorItem* found = nullptr;
        return slots->CollectItemsByKind(itemKind, &found, 1) > 0 ? found : nullptr;
    };
    if (kind == kPortalSkill) {
        // The destination is the scroll chosen in window 180, looked up again now.
        NuvorItem* scroll = ChosenPortalScroll();
        if (!scroll) {
            Refused(kind, "no portal scroll chosen");
            return true;
        }
        const float position[3] = {player->position.x, player->position.y, player->position.z};
        // Each float is copied as raw bits and written low byte first: x at 8, y at 12 and z at
        // 16.
        for (int i = 0; i < 3; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &position[i], sizeof bits);
            for (int b = 0; b < 4; ++b) body[8 + 4 * i + b] = uint8_t(bits >> (8 * b));
        }
        PutItemRecord(body + 20, scroll);
        // The window is told only when the send returns 0.
        if (SendSkillUseWithItems(body) == 0) screens::TellWindow(screens::kPortalWarpWindow, screens::kPortalWarpSent);
        return true;
    }
    if (kind == 2099) {
        int records = 0;
        // Up to three records are packed without gaps, at 20, 30 and 40. If kind 164 is missing,
        // the item of kind 163 moves up to 30 and the count is 2.
        for (int itemKind : {165, 164, 163})
            if (NuvorItem* item = firstOfKind(itemKind)) PutItemRecord(body + 20 + 10 * records++, item);
        body[50] = uint8_t(records);
    } else {
        const int itemKind = kind == 2091 ? 165 : kind == 2094 ? 164 : 163;
        // Without such an item the record stays zero and the message is still sent. The count in
        // byte 50 is not set on this path.
        if (NuvorItem* item = firstOfKind(itemKind)) PutItemRecord(body + 20, item);
    }
    SendSkillUseWithItems(body);
    return true;
}

// Gives 0 for an unknown or out-of-range kind. As 0 is also a Target value in use, the result
// alone does not tell whether the skill has data.
int32_t CSkillSlotManager::SkillTarget(int kind) {
    const SkillData* data = kind >= 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    return data ? data->Target : 0;
}

bool CSkillSlotManager::IsQueuedGroundSkill() const { return !useQueue.empty() && IsGroundTarget(SkillTarget(useQueue.front().kind)); }

bool CSkillSlotManager::IsQueuedTarget80000003() const {
    return !useQueue.empty() && SkillTarget(useQueue.front().kind) == kTargetGroundArea;
}

int CSkillSlotManager::GetRangeBonus() const { return int(AffectParam(kRangeBonusAffect, 1)); }

// Range for aiming the queued ground skill, or -1 when there is none. An area skill takes the
// fixed Range of its data; the other ground aim takes Param[2] of the current level plus the
// bonus, so 20 with a bonus of 5 gives 25. Without level data the bonus alone remains.
int CSkillSlotManager::GetQueuedRange() const {
    if (useQueue.empty()) return -1;
    const int kind = useQueue.front().kind;
    const SkillData* data = kind >= 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    if (!data) return -1;
    if (data->Target == kTargetGroundArea) return data->Range;
    if (data->Target != kTargetGround) return -1;
    // GetSkill is not const, hence the cast; the entry is only read here.
    SkillSlotEntry* entry = const_cast<CSkillSlotManager*>(this)->GetSkill(uint16_t(kind));
    const SkillLevelData* level = entry ? entry->GetLevelData() : nullptr;
    return GetRangeBonus() + (level ? level->Param[2] : 0);
}

// Param[3] of the current level for a queued kTargetGroundArea skill, and -1 for any other queue
// content or without level data.
int CSkillSlotManager::GetQueuedAreaParam() const {
    if (!IsQueuedTarget80000003()) return -1;
    SkillSlotEntry* entry = const_cast<CSkillSlotManager*>(this)->GetSkill(uint16_t(useQueue.front().kind));
    const SkillLevelData* level = entry ? entry->GetLevelData() : nullptr;
    return level ? int(uint32_t(level->Param[3])) : -1;
}

// Stores the picked point in the waiting request, where SendGroundSkillRequest reads it, so it has
// to be called before sending. With another kind of request at the front it changes nothing.
void CSkillSlotManager::SetQueuedPosition(const Vector3& position) {
    if (!IsQueuedGroundSkill()) return;
    SkillUseRequest& front = useQueue.front();
    front.position[0] = position.x;
    front.position[1] = position.y;
    front.position[2] = position.z;
}

// Cancels only a ground skill; any other waiting request stays, and the result tells which case it
// was.
bool CSkillSlotManager::DropQueuedGroundSkill() {
    if (!IsQueuedGroundSkill()) return false;
    useQueue.clear();
    return true;
}

// A shorter way into the queue than RequestUseSkill: it asks only that the skill is learned and
// aimed at the ground. Mana, busy state and weapon are left to SendGroundSkillRequest.
bool CSkillSlotManager::QueueGroundSkill(uint16_t kind, uint8_t forceAttack) {
    if (!GetSkill(kind) || !IsGroundTarget(SkillTarget(kind))) return false;
    SkillUseRequest request;
    request.kind = kind;
    if (m_owner) {
        request.targetType = m_owner->key.type;
        request.targetId = m_owner->key.id;
    }
    request.flag = forceAttack;
    ReserveSkill(request);
    return true;
}

// Every refusal returns before pop_front, so the skill stays queued and the player can pick
// another point. Only a sent request leaves the queue.
bool CSkillSlotManager::SendGroundSkillRequest() {
    if (!IsQueuedGroundSkill() || !m_owner) return false;
    const SkillUseRequest request = useQueue.front();
    SkillSlotEntry* entry = GetSkill(uint16_t(request.kind));
    if (!entry) return false;
    if (!CheckMana(entry) || !CheckBusy(entry) || !CheckWeaponRequirement(entry->kind)) return false;
    Vector3 point(request.position[0], request.position[1], request.position[2]);
    // Both ends count: the caster and the chosen point must lie outside safe zones.
    if (IsSafeZone(m_owner->position) || IsSafeZone(point)) {
        PostSkillText(1633, 10);
        return false;
    }
    if (request.kind == kFenceSkill) {
        CircleFenceManager* fences = CircleFenceManager::GetInstance();
        // A fence may not be placed where another one already covers the point.
        if (fences && fences->FindFenceAt(point.x, point.y, point.z)) {
            PostSkillText(3606, 10);
            return false;
        }
        CRegionMgr* regions = CRegionMgr::GetInstance();
        const auto* player = dynamic_cast<const CPlayer*>(m_owner);
        // Inside the occupation war area a fence is allowed only for a player in phase 3; an owner
        // that is not a player is refused.
        if (regions && regions->IsInOccupationWarArea(point.x, point.z) && (!player || player->occupationWarPhase != 3)) {
            ShowSkillError(10);
            return false;
        }
        // Set before the snap is tried, so it stays on for later ground skills even when this
        // point is refused.
        g_groundSnap = true;
    }
    if (g_groundSnap) {
        // The point goes onto walkable ground under it.
        PhysicsClass* physics = PhysicsClass::GetInstance();
        if (!physics || !physics->SnapToGroundTerrainTest(m_owner->key, point, nullptr, 100.0f)) {
            ShowSkillError(10);
            return false;
        }
    }
    if (auto* player = dynamic_cast<CPlayer*>(m_owner))
        if (TargetSelectClass* targets = player->GetTargetSelect()) targets->StopAttack();
    // Comes after the snap, so the stored fence point and the sent one are the same.
    if (request.kind == kFenceSkill) SetGroundTarget(kFenceSkill, point);
    const float position[3] = {point.x, point.y, point.z};
    SendSkillUse(1, uint16_t(request.kind), m_owner->key.id, request.flag, position);
    lastRequestKey = m_owner->key;
    MarkSent(entry, true);
    // Last step. The request was copied from the front at the start, so removing it here does not
    // disturb the values used above.
    useQueue.pop_front();
    return true;
}
