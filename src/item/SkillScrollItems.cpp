// Skill scroll items (categories 0x48 and 0x50): up to four skills in the buff-scroll script; a use
// asks the server to cast the first on the current target, and success starts a cool-down for
// every skill of the item, which the inventory draws on the item icons.
#include "item/NuvorItemSlotManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/PvPLevels.h"
#include "EntityObject/TargetSelect.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServiceCode.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/ExpTable.h"
#include "tables/RegionMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs parallel to the script's skillKind array: entry i is the argument GetSkillLevel needs for
// the skill in skillKind[i]. Both loops over the four skills index the two together, so their
// order must stay the same.
constexpr int kScrollSkillColumns[4] = {81, 96, 97, 98};

void ScrollPost(int number, short type) { NuvorItemManager::PostLine(NuvorItemManager::Text(number), type); }

bool ScrollContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

// Uses the script the item already carries and falls back to a lookup by item type in the script
// manager. The final dynamic_cast gives null both for no script and for a script of another class,
// so callers need just one null test.
const CBuffScrollScript* BuffScriptOf(const NuvorItem* item) {
    if (!item) return nullptr;
    const CItemScript* script = item->GetScript();
    if (!script)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            if (CItemScriptManager* scripts = items->GetItemScriptManager()) script = scripts->Find(int(item->GetId().type));
    return dynamic_cast<const CBuffScrollScript*>(script);
}

float ScrollDistance(const EntityObjectClass* a, const EntityObjectClass* b) {
    const float dx = a->position.x - b->position.x, dy = a->position.y - b->position.y, dz = a->position.z - b->position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool OnRestrictedGround(const EntityObjectClass* entity) {
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    return terrain && terrain->GetAttribute(1, entity->position.x, entity->position.y, entity->position.z);
}

bool AffectedByAny(CBiotic* entity, std::initializer_list<int> kinds) {
    const CSkillSlotManager& skills = entity->GetSkillSlots();
    for (int kind : kinds)
        if (skills.HasAffect(kind)) return true;
    return false;
}

// The checks of the skills that have their own rules; true when the skill may be cast.
bool SkillScrollRulesPass(int skill, CPlayer* player) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const TargetSelectClass* select = player->GetTargetSelect();
    // An empty key stands for no target; the cases that need a target test it with IsNull before
    // searching the scene.
    const EntityKey target = select ? select->GetTargetId() : EntityKey();
    auto refuse = [](int text, short type = 12) {
        ScrollPost(text, type);
        return false;
    };
    switch (skill) {
    case 40974:
        if (player->GetKind() == 3 && (player->key.type & 0x8000u) && player->GetSkillSlots().IsAffectedBy16406Or16425())
            return refuse(3602);
        return true;
    case 40989:
        if (regions && regions->IsInOccupationWarArea(player->position)) return refuse(1900097);
        if (PvPBattlefieldState::IsInBattlefield()) return refuse(1931042, 6);
        return true;
    case 40996: {
        CPartyMgr* party = player->GetParty();
        if (!party || party->GetCount() == 0) return refuse(1027);
        if (regions && regions->IsInRoom146(player->position)) return refuse(61067);
        return true;
    }
    // Skill 41039 works on another player. The tests run from finding the target to comparing
    // levels and effects, and the first that fails decides which text the user sees, so reordering
    // them changes the messages.
    case 41039: {
        EntityObjectClass* found = g_pSceneGraph && !target.IsNull() ? g_pSceneGraph->FindPlayerById(target.id) : nullptr;
        if (!found) return refuse(1626);
        auto* other = dynamic_cast<CPlayer*>(found);
        if (!other || found->GetKind() != 3) return refuse(9007);
        CPartyMgr* party = player->GetParty();
        if (party && party->IsInParty() && party->IsMember(other->GetCharacterId())) return refuse(1068);
        if (player->GetGuildId() != 0 && g_pGuildDataMgr &&
            (g_pGuildDataMgr->IsMyGuild(other->GetGuildId()) || g_pGuildDataMgr->IsAllyGuild(other->GetGuildId())))
            return refuse(1069);
        if (other->GetSkillSlots().IsActionLocked()) return refuse(1070);
        // The range test is skipped when the skill has no data row; Range is in the same units as
        // entity positions.
        const SkillData* data = FindSkillData(uint16_t(skill));
        if (data && ScrollDistance(player, other) > float(data->Range)) return refuse(40100);
        if (OnRestrictedGround(player)) return refuse(1633);
        if (OnRestrictedGround(other)) return refuse(1651);
        if (other->GetState() == 0xD0005 || other->GetState() == 0xD0006) return refuse(9007);
        const CharacterStatusRecord* status = player->status.get();
        // The row is looked up by the sum of both levels, so level 50 with conquerorLevel 3 asks
        // for level 53. Without status, table or row the cast is refused with no text.
        const CExpLevelInfo* info =
            status && g_pExpTable ? g_pExpTable->GetLevelInfo(status->level + status->conquerorLevel) : nullptr;
        if (!info) return false;
        const int minimum = GetPvPMinLevelByService(ServiceCode);
        const int mine = status->level + info->equipLevel;
        // A target without a status record counts as level 0, which is refused whenever the
        // minimum is above 0.
        const int theirs = other->status ? int(other->status->level) : 0;
        if (mine < minimum || theirs < minimum) return refuse(1610);
        if (AffectedByAny(player, {41039, 32986, 32987}) || AffectedByAny(other, {41039, 32986, 32987}))
            return refuse(3613);
        return true;
    }
    case 41040:
        if (player->GetKind() == 3 && (player->key.type & 0x0800u) && player->GetSkillSlots().HasAffect(1088))
            return refuse(9076);
        return true;
    case 41044: {
        if (!regions || !regions->IsInRoom179(player->position)) return refuse(7683);
        EntityObjectClass* entity = g_pSceneGraph && !target.IsNull() ? g_pSceneGraph->FindEntity(target) : nullptr;
        if (!entity) return refuse(1626);
        if (entity->GetKind() != 4) return refuse(9007);
        const SkillData* data = FindSkillData(uint16_t(skill));
        if (data && ScrollDistance(player, entity) > float(data->Range)) return refuse(40100);
        return true;
    }
    default: return true;
    }
}

}  // namespace

// 0.0 doubles as the mark for a skill with no recorded start; CanUseSkillScroll relies on that and
// tests for it before comparing times.
double NuvorItemSlotManager::GetSkillCooldownStart(int skill) const {
    const auto it = skillCooldownStart.find(skill);
    return it == skillCooldownStart.end() ? 0.0 : it->second;
}

// The length is kept as the skill record gives it, in milliseconds, while the start is in
// frame-clock seconds; convert before adding the two.
double NuvorItemSlotManager::GetSkillCooldownLength(int skill) const {
    const auto it = skillCooldownLength.find(skill);
    return it == skillCooldownLength.end() ? 0.0 : it->second;
}

// Checks every filled skill of the item, not just the first one that is cast, so one skill that
// breaks its rules, lacks a level record or is still cooling down refuses the whole scroll.
bool NuvorItemSlotManager::CanUseSkillScroll(const NuvorItem* item) {
    const CBuffScrollScript* script = BuffScriptOf(item);
    CPlayer* player = g_pPlayerEntity;
    if (!script || !player) return false;
    for (int column = 0; column < 4; ++column) {
        const int skill = script->skillKind[column];
        if (skill <= 0) continue;
        if (!SkillScrollRulesPass(skill, player)) return false;
        const int level = script->GetSkillLevel(kScrollSkillColumns[column]);
        // Level records are indexed from zero: level 3 reads index 2, and levels 0 and 1 both read
        // index 0. UseBuffSkillItemResult uses the same formula, so the check and the started
        // cool-down read the same record.
        const SkillLevelData* record = FindSkillLevelData(uint16_t(skill), unsigned(std::max(level - 1, 0)));
        if (!record) return false;
        const double start = GetSkillCooldownStart(skill);
        // Whole seconds: a length below a second never refuses.
        const unsigned length = unsigned(record->CoolingTime) / 1000u;
        // With a CoolingTime of 2500 the length is 2, so a start at 100.0 refuses until the clock
        // reaches 102.0, and at exactly 102.0 the use passes.
        if (start != 0.0 && start + double(length) > FrameClockNow()) {
            ScrollPost(1902014, 12);
            return false;
        }
    }
    return true;
}

bool NuvorItemSlotManager::TryUseBuffSkillItem(NuvorItem* item) {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInRoom124(player->position)) {
        ScrollPost(1900072, 12);
        return false;
    }
    if (TradeWindowBlocks()) return false;
    if (player->IsInStateGroup0D()) {
        ScrollPost(1400019, 12);
        return false;
    }
    // Fetched before the item itself is tested for null; BuffScriptOf accepts a null item and
    // returns null for it.
    const CBuffScrollScript* script = BuffScriptOf(item);
    if (ScrollContentOn(150) && script && script->skillKind[0] == 40975) {
        if (player->conditionWord & 0x01u) {
            ScrollPost(1899993, 12);
            return false;
        }
        if (AffectedByAny(player, {36897, 40975})) {
            ScrollPost(9076, 12);
            return false;
        }
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    if (player->GetState() == 0xE0001) {
        ScrollPost(105, 6);
        return false;
    }
    if (IsRiding()) {
        ScrollPost(1400002, 12);
        return false;
    }
    if (!item || !CanUseSkillScroll(item) || item->inUse) return false;
    const TargetSelectClass* select = player->GetTargetSelect();
    const uint32_t targetId = select ? select->GetTargetId().id : 0;
    const uint16_t skill = script ? script->skillKind[0] : 0;
    uint8_t block[16];
    // Writes the value lowest byte first, whatever the machine's byte order: 0x00480012 becomes 12
    // 00 48 00.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) block[at + i] = uint8_t(v >> (8 * i));
    };
    // The 16 bytes hold the item type at 0, the item id at 4, bag and slot at 8 and 9, the first
    // skill at 10 and the target id at 12. No target is sent as id 0.
    put32(0, item->GetId().type);
    put32(4, item->GetId().id);
    block[8] = uint8_t(item->inven);
    block[9] = uint8_t(item->slot);
    block[10] = uint8_t(skill & 0xFF);
    block[11] = uint8_t(skill >> 8);
    put32(12, targetId);
    CDisposer* core = CDisposer::GetInstance();
    if (!core || core->SendProtocol(RCM_ITEM_USE_BUFF, block, NuvorID2()) != 0) return false;
    // The request is recorded after the message was accepted, so a failed send leaves both the
    // request and the item untouched. Clear comes first to drop values of an earlier use.
    request.Clear();
    request.requestPending = 1;
    request.opcode = RCM_ITEM_USE_BUFF;
    request.item = item;
    request.itemId = item->GetId().id;
    request.sentAt = FrameClockNow();
    item->inUse = true;
    return true;
}

void NuvorItemSlotManager::UseBuffSkillItemResult(NuvorItem* item) {
    if (!item || !g_pPlayerEntity || !NuvorItemManager::GetInstance()) return;
    const CBuffScrollScript* script = BuffScriptOf(item);
    if (!script) {
        item->inUse = false;
        return;
    }
    const double now = FrameClockNow();
    for (int column = 0; column < 4; ++column) {
        const int skill = script->skillKind[column];
        if (skill <= 0) continue;
        const int level = script->GetSkillLevel(kScrollSkillColumns[column]);
        if (const SkillLevelData* record = FindSkillLevelData(uint16_t(skill), unsigned(std::max(level - 1, 0)))) {
            // Each skill gets the same start time. The maps are keyed by skill, not by item, so
            // another scroll holding one of these skills is blocked as well.
            skillCooldownStart[skill] = now;
            skillCooldownLength[skill] = record->CoolingTime;
        }
    }
    const int stack = item->GetAttribute(IAT_CUR_STACK);
    // A stack of 3 becomes 2 and the item is released for the next use; a stack of 1 takes the
    // branch that deletes the slot's item, so inUse is not touched there.
    if (stack >= 2) {
        item->SetCurStack(stack - 1, "Use Buff Skill Item Result");
        item->inUse = false;
        UpdateWeight(true);
    } else {
        DeleteSlotItem(item, __LINE__, __FILE__, "Use Buff Skill Item Result");
        UpdateWeight(true);
    }
}
