// The local player's consumables: potions, teleport and party scrolls, tickets, region-teleport
// scrolls, experience items, fire crackers and the automatic-use item, with the cool-downs that
// gate them and the results that lower the stack, start the clock and apply the effect.
#include "item/NuvorItemSlotManager.h"

#include "item/ItemRequestBlock.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetGameFunction.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/state/ClientApplication.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/BugReport.h"
#include "effectengine/CommandEffects.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/ExpTable.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Attribute indexes for GetAttribute. The two cool times, 23 and 75, hold milliseconds; a non-zero
// 75 replaces 23 in AutoScrollResult, and in TryUseAutoItem it also brings in a lowest level of
// 11.
constexpr int kConsumeCoolTime = 23, kConsumeUseLevel = 27, kConsumeUseMaxLevel = 46, kConsumeAutoCoolTime = 75,
              kConsumeSubtype = 88;
constexpr int kPortalChoiceSubtype = 257;
constexpr int kItemBugKey = 3962, kLifeManaBugKey = 33;
constexpr const char* kRefusedVoice = "SystemVoice\\sys_voice07.wav";
constexpr const char* kNoTargetVoice = "SystemVoice\\sys_voice09.wav";

const char* ConsumeText(int number) { return NuvorItemManager::Text(number); }
void ConsumePost(int number, short type) { NuvorItemManager::PostLine(ConsumeText(number), type); }
void ConsumeVoice(const char* name) {
    if (ClientApplication* app = ClientApplication::Get()) app->PlaySystemVoice(name);
}
// Without the contents manager every content counts as off, so TryUsePotion checks just the lower
// level and TryUseScroll opens no choosing window.
bool ConsumeContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}
// The kind is the key of the cool-down starts and lengths, so items of one kind share a clock.
int ConsumeKind(const NuvorItem* item) { return item ? item->GetAttribute(IAT_ITEM_TYPE) : -1; }

// vsnprintf cuts a text longer than 511 characters and still ends it with a null, so a long one
// shortens the report instead of overrunning the buffer.
void ConsumeReport(int key, const char* subject, const char* format, ...) {
    char body[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    SendBugReport(key, subject, body);
}

void PlayItemEquipSound(const NuvorItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script || script->equipSound.empty()) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(script->equipSound.c_str(), false, 0.0f);
}

// The catalogue's item-use effect on an entity (119 for the kinds 25 and 83, else 118).
void StartUseEffect(EntityObjectClass* entity, int kind) {
    if (!entity) return;
    StartEffectOn(entity, FindCatalogEffect(0, kind == 25 || kind == 83 ? 119 : 118));
}

bool ConsumeWindowOpen(int id) { return screens::IsWindowOpen(id); }

// The world map's teleport choice, asked of the map (none without it).
bool WorldMapStands() { return screens::WindowExists(screens::kWorldMapWindow); }
int WorldMapAnswer(int question) { return screens::AskWindow(screens::kWorldMapWindow, question); }

// The trade window refusal every consumable shares.
bool ConsumeTradeBlocks() {
    // The text is an extra: without the item manager the refusal still holds, just unspoken.
    if (!ConsumeWindowOpen(35)) return false;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
    return true;
}

// The player's level plus the experience record's bonus; false without the experience table.
bool EffectiveLevel(const CPlayer* player, int& level) {
    // Without a status record the level stays 0 and the answer is true, so an item that asks for
    // level 1 or more is then refused for its level. The bonus is looked up at level plus
    // conqueror level but added to the plain level: level 100 with 5 conqueror levels asks for the
    // record of 105, and a bonus of 2 there gives 102.
    if (!player || !g_pExpTable) return false;
    const CharacterStatusRecord* status = player->status.get();
    level = 0;
    if (!status) return true;
    level = status->level;
    if (const CExpLevelInfo* info = g_pExpTable->GetLevelInfo(status->level + status->conquerorLevel))
        level += info->equipLevel;
    return true;
}

bool ActionDelayRunning(const CPlayer* player) { return player && player->IsActionDelayRunning(); }

// Either of the two affects blocks teleport scrolls, party scrolls and the automatic item; the
// callers then refuse without a text. The player must not be null, which they check beforehand.
bool AffectedByUseBlock(CPlayer* player) {
    const CSkillSlotManager& skills = player->GetSkillSlots();
    return skills.HasAffect(1070) || skills.HasAffect(1089);
}

// Items the item log names by type, id and place.
void ReportItemNull(const char* subject, const char* what, uint32_t type, uint32_t id, int inven, int slot) {
    ConsumeReport(kItemBugKey, subject, "%s Type:%x Id:%x, Inven:%d, Slot:%d", what, type, id, inven, slot);
}

}  // namespace

// The record goes to SendAndRecord together with the bytes. Id and place are copied out of the
// item at the moment of asking; a null item gives id 0 and places of -1.
PendingItemRequest NuvorItemSlotManager::UseRequestOf(NuvorItem* item) {
    PendingItemRequest record;
    record.item = item;
    record.itemId = item ? item->GetId().id : 0;
    record.srcInven = item ? item->inven : -1;
    record.srcSlot = item ? item->slot : -1;
    return record;
}

// ---------------------------------------------------------------- cool-downs

namespace {
// The item's kind is still cooling on the frame clock (lengths in milliseconds).
bool KindCooling(const NuvorItemSlotManager& slots, const NuvorItem* item) {
    // The start is in seconds and the length in milliseconds, hence the 0.001: a start of 10.0 and
    // a length of 1500 cool until 11.5, and at exactly 11.5 the item is free again.
    const int kind = ConsumeKind(item);
    return FrameClockNow() < slots.GetCoolDownStart(kind) + slots.GetCoolDownTime(kind) * 0.001;
}
}  // namespace

bool NuvorItemSlotManager::CheckCooldown1105(const NuvorItem* item) {
    if (KindCooling(*this, item)) {
        ConsumePost(1105, 12);
        return false;
    }
    return true;
}

bool NuvorItemSlotManager::CheckCooldown1900000(const NuvorItem* item) {
    if (KindCooling(*this, item)) {
        ConsumePost(1900000, 12);
        return false;
    }
    return true;
}

bool NuvorItemSlotManager::CheckPotionCooldown(const NuvorItem* item) {
    if (KindCooling(*this, item)) {
        ConsumePost(1108, 12);
        ConsumeVoice(kRefusedVoice);
        return false;
    }
    return true;
}

bool NuvorItemSlotManager::CheckTimedCooldown(const NuvorItem* item) {
    const int kind = ConsumeKind(item);
    bool cooling;
    // Kinds 262 and 267 follow the server's clock: with a start of 1000 and a length of 60 they
    // are cooling at 1059 and free at 1060. The remaining kinds run on the frame clock in
    // milliseconds, so a length stored in the unit of the other group would be off by a factor of
    // 1000.
    if (kind == 262 || kind == 267)
        // Server seconds against a length the server gave in seconds.
        cooling = double(g_ServerTime.Now()) - GetCoolDownStart(kind) < GetCoolDownTime(kind);
    else
        cooling = FrameClockNow() < GetCoolDownStart(kind) + GetCoolDownTime(kind) * 0.001;
    if (cooling) {
        ConsumePost(1108, 12);
        return false;
    }
    return true;
}

bool NuvorItemSlotManager::CheckTeleportCooldown(const NuvorItem* item) {
    // Integer division drops the part below a second, so 2500 becomes 2 seconds and 900 becomes
    // none. The start is one time shared by scrolls and tickets, not one per kind, so using either
    // holds back the next teleport scroll by that scroll's own cool time.
    const int wholeSeconds = item ? item->GetAttribute(kConsumeCoolTime) / 1000 : 0;
    if (FrameClockNow() < lastTeleportScrollTime + double(wholeSeconds)) {
        ConsumePost(1108, 12);
        ConsumeVoice(kRefusedVoice);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- potions

bool NuvorItemSlotManager::TryUsePotion(NuvorItem* item) {
    // The checks run one after the other, and the first that fails decides what the player is
    // told. The stack is not touched here; PotionResult lowers it once the answer has come.
    if (!item || ConsumeTradeBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    // One request may wait at a time. A second one is dropped here without a text, while
    // experience items and fire crackers post 4201 for it.
    if (request.requestPending) return false;
    CPlayer* player = g_pPlayerEntity;
    int level = 0;
    if (!EffectiveLevel(player, level)) return false;
    // With content 19 on, the item has an upper level too, and a miss on either side gives text
    // 1503: for a range of 10 to 30, levels 9 and 31 are refused, 10 and 30 pass. With it off just
    // the lower bound counts, with text 5002.
    if (ConsumeContentOn(19)) {
        if (level < item->GetAttribute(kConsumeUseLevel) || level > item->GetAttribute(kConsumeUseMaxLevel)) {
            ConsumePost(1503, 12);
            return false;
        }
    } else if (level < item->GetAttribute(kConsumeUseLevel)) {
        ConsumePost(5002, 12);
        return false;
    }
    if (player->IsInStateGroup0D()) {
        ConsumePost(1400019, 12);
        return false;
    }
    // The cool-down is tested first because it explains itself with a text and a voice; an item in
    // use is refused silently.
    if (!CheckPotionCooldown(item) || item->inUse) return false;
    ItemRequestBlock block;
    block.Ref(item);
    return SendAndRecord(RCM_ITEM_USE_POTION_ANSWER, block.bytes, UseRequestOf(item), nullptr);
}

// Code 0 frees the item and the pending request without showing an error. The stack and the
// cool-down clock stay as they were, since nothing was used.
void NuvorItemSlotManager::ConsumableUseRefused(int code) {
    ReleasePendingItem();
    ClearPendingRequest();
    if (code != 0) NuvorItemManager::ShowError(code);
}

void NuvorItemSlotManager::PotionResult(EntityObjectClass* entity, const PotionAnswer& a) {
    ReleasePendingItem();
    ClearPendingRequest();
    // The answer may be about another entity. The bag, the clock and the gain lines concern the
    // local player alone; life and mana go to whichever living entity it names.
    const bool local = entity && g_pPlayerEntity && entity == static_cast<EntityObjectClass*>(g_pPlayerEntity);
    if (local) {
        NuvorItem* item = FindItem(NuvorID2(a.type, a.id));
        if (!item) {
            ReportItemNull("Portion item use NULL", "Use Portion Item Null", a.type, a.id, a.inven, a.slot);
            return;
        }
        // Read now, because the item may be deleted further down while the kind is still needed.
        const int kind = ConsumeKind(item);
        SetCoolDownStart(kind, 0.0);
        SetCoolDownTime(kind, item->GetAttribute(kConsumeCoolTime));
        if (item->GetScript())
            PlayItemEquipSound(item);
        else
            ReportItemNull("Used Portion Script Null", "Used Portion Script Null", a.type, a.id, a.inven, a.slot);
        // A server count is taken as it is; without one the client counts down by one. From 5, an
        // answer of 4 leaves 4, while an answer of 5 leaves 5 and is reported, since a use should
        // have lowered the stack.
        const int current = item->GetAttribute(IAT_CUR_STACK);
        // The answer wins over a stack the client counted differently; the mismatch is reported.
        if (a.useStack && a.stack == current)
            ReportItemNull("Use Protion Item Stack Wrong!", "Portion Item stack Wrong", a.type, a.id, a.inven, a.slot);
        const int left = a.useStack ? a.stack : current - 1;
        bool deleted = false;
        if (left > 0) {
            item->SetCurStack(left, "UsedPortion Result");
        } else {
            DeleteSlotItem(item, __LINE__, __FILE__, "Used Portion Item Result");
            deleted = true;
        }
        char line[64];
        if (a.hpGained > 0) {
            std::snprintf(line, sizeof line, " %d ", int(a.hpGained));
            NuvorItemManager::PostLine(std::string(ConsumeText(4102)) + line + ConsumeText(4103), 12);
        }
        if (a.mpGained > 0) {
            std::snprintf(line, sizeof line, " %d ", int(a.mpGained));
            NuvorItemManager::PostLine(std::string(ConsumeText(4104)) + line + ConsumeText(4103), 12);
        }
        // After the last potion the kind goes in as 0, so effect 118 starts even for kinds 25 and
        // 83, which otherwise get 119.
        StartUseEffect(entity, deleted ? 0 : kind);
    }
    // The cast gives null for a null entity as well as for one that is not living, so both skip
    // the update.
    if (CBiotic* living = dynamic_cast<CBiotic*>(entity)) {
        living->ApplyLifeManaUpdate(1, uint32_t(a.value), a.hp, a.mp);
        living->SetMaxLife(a.maxHp);
        living->SetMaxMana(a.maxMp);
    }
    if (!local) StartUseEffect(entity, 0);
    UpdateWeight(true);
}

void NuvorItemSlotManager::OtherPotionUsed(EntityObjectClass* entity, int32_t value, int32_t hp, int32_t maxHp,
                                           int32_t mp, int32_t maxMp, int kind) {
    if (CBiotic* living = dynamic_cast<CBiotic*>(entity)) {
        living->ApplyLifeManaUpdate(1, uint32_t(value), hp, mp);
        living->SetMaxLife(maxHp);
        living->SetMaxMana(maxMp);
    }
    StartUseEffect(entity, kind);
    // The values have been applied by now: a negative one is reported, not held back.
    if (hp < 0 || maxHp < 0 || mp < 0 || maxMp < 0)
        ConsumeReport(kLifeManaBugKey, "error lifemana", " ohter used portion hp:%d maxhp:%d, mp:%d, maxmp:%d \n", hp,
                      maxHp, mp, maxMp);
    UpdateWeight(true);
}

// ---------------------------------------------------------------- teleport scrolls

bool NuvorItemSlotManager::TryUseScroll(NuvorItem* item) {
    if (!item) return false;
    const int kind = ConsumeKind(item);
    const bool worldMap = WorldMapStands();
    const bool choosesPortal = kind == 43 && item->GetAttribute(kConsumeSubtype) == kPortalChoiceSubtype;
    // Content 221 is asked first, and 222 counts only when it is off. In both branches false means
    // that no request has gone out: the player is sent to a window to choose, and a later call
    // gets past this point once the map reports a choice pending (221) or a destination other than
    // -1 (222).
    if (ConsumeContentOn(221)) {
        if (choosesPortal && worldMap && !WorldMapAnswer(screens::kAskTeleportPending)) {
            // The cool-down is tested before the window opens, so the player is not asked for a
            // destination he cannot use yet. It is tested again before sending, which also covers
            // scrolls that need no choice.
            if (!CheckTeleportCooldown(item)) return false;
            // The map waits for the scroll's portal to be chosen on it.
            if (!ConsumeWindowOpen(screens::kWorldMapWindow) && screens::HandItem(screens::kWorldMapWindow, item))
                screens::OpenWindow(screens::kWorldMapWindow);
            return false;
        }
    } else if (ConsumeContentOn(222)) {
        if (choosesPortal && worldMap && WorldMapAnswer(screens::kAskTeleportDestination) == -1) {
            if (!CheckTeleportCooldown(item)) return false;
            // The home portal list opens for the scroll, from the registered portals.
            if (screens::HandItem(screens::kHomePortalWindow, item, screens::kHomePortalRegisteredScroll))
                screens::OpenWindow(screens::kHomePortalWindow);
            return false;
        }
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInRoom124(player->position)) {
        ConsumePost(1900072, 12);
        return false;
    }
    if (ConsumeTradeBlocks()) return false;
    if (player->IsInStateGroup0D()) {
        ConsumePost(1400019, 12);
        return false;
    }
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    if (regions && regions->IsInOccupationWarArea(player->position)) {
        const int war = player->occupationWarPhase;
        // Phase 3 lets just kind 44 through, phase 2 the kinds 43 to 45, and other phases nothing.
        // In phase 2 a kind 98 item is therefore refused with 1900097.
        const bool allowed = (war == 3 && kind == 44) || (war == 2 && kind >= 43 && kind <= 45);
        if (!allowed) {
            ConsumePost(1900097, 12);
            return false;
        }
    }
    if (kind == 110) {
        ConsumePost(107, 12);
        return false;
    }
    if (ActionDelayRunning(player)) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemUseError(kind == 44 ? 6 : 5, -1);
        return false;
    }
    if (AffectedByUseBlock(player)) return false;
    if (player->GetState() == 0xE0001) {
        ConsumePost(105, 6);
        return false;
    }
    if (!CheckTeleportCooldown(item) || item->inUse) return false;
    // A player of the trial's race returns to town only when the trial lets him go.
    if (kind == 43 && (player->key.type & 0x4000u) != 0 &&
        !screens::MayLeaveByTownPortal(player->GetLevel(), player->key.type))
        return false;
    // The block names a target for every kind: the player himself by default, the selected target
    // for kind 44. Without a selection kind 44 stops with a text and a voice, so no request goes
    // out with a null key.
    EntityKey target = player->key;
    if (kind == 44) {
        const TargetSelectClass* select = player->GetTargetSelect();
        target = select ? select->GetTargetId() : EntityKey();
        if (target.IsNull()) {
            ConsumePost(1626, 10);
            ConsumeVoice(kNoTargetVoice);
            return false;
        }
    }
    ItemRequestBlock block;
    // The order is part of the message: item reference, target type, target id. The party scroll
    // writes its member id before the item instead.
    block.Ref(item).U32(target.type).U32(target.id);
    if (!SendAndRecord(RCM_ITEM_USE_SCROLL, block.bytes, UseRequestOf(item), nullptr)) return false;
    // The map is told after the send has succeeded; told earlier, it would take a failed send for
    // a running one.
    if (worldMap) screens::TellWindow(screens::kWorldMapWindow, screens::kTeleportSending);
    return true;
}

void NuvorItemSlotManager::TeleportScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack,
                                                int stack) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("Use Scroll item use NULL", "Use Scroll Item Null", type, id, inven, slot);
        return;
    }
    // Set when the answer arrives, not when the request goes out. CheckTeleportCooldown measures
    // the next scroll from here, whatever its kind.
    lastTeleportScrollTime = FrameClockNow();
    PlayItemEquipSound(item);
    const int kind = ConsumeKind(item);
    CPortalMgr* portals = CPortalMgr::GetInstance();
    const bool worldMap = WorldMapStands();
    // Zero stands for no destination. It stays so for a kind outside the branches below, such as
    // 44, and when a window or manager they need is missing; the atNull test then keeps the player
    // where he is.
    gfx::Vector3 to(0.0f, 0.0f, 0.0f);
    int32_t portalValue = 0;
    if (kind == 45) {
        if (portals && screens::WindowExists(screens::kHomePortalWindow)) {
            const int chosen = screens::AskWindow(screens::kHomePortalWindow, screens::kAskHomePortalChosen);
            to = portals->GetPortalPositionById(chosen);
            portalValue = chosen;
        }
    } else if (kind == 43 || kind == 98) {
        if (item->GetAttribute(kConsumeSubtype) != kPortalChoiceSubtype) {
            const CItemScript* script = item->GetScript();
            if (script && portals) {
                to = portals->GetPortalPosition(script->region);
                // The portal value travels in the warp request next to the position and names the
                // same place: here it comes from the script's region, in the window cases it is
                // the id of the chosen portal.
                portalValue = GetPortalUniqueValue(script->region);
            }
        } else if (worldMap) {
            const int destination = WorldMapAnswer(screens::kAskTeleportDestination);
            if (portals) to = portals->GetPortalPositionById(destination);
            portalValue = destination;
            screens::TellWindow(screens::kWorldMapWindow, screens::kTeleportDestinationUsed);
        }
    }
    const char* name = item->GetScript() ? item->GetScript()->name.c_str() : "";
    CPlayer* player = g_pPlayerEntity;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The grid is asked by x and z, since y is the height. This result is tested before the zero
    // position below, so a zero position in an invalid cell is reported as invalid, not as zero.
    const bool cellValid = regions && regions->GetCellState(to.x, to.z);
    const bool atNull = to.x == 0.0f && to.y == 0.0f && to.z == 0.0f;
    if (cellValid && !atNull && player) {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        // The surroundings are brought in with the cache in blocking mode, so that the ground and
        // terrain asked for below are there. The mode is switched back straight after the update.
        if (cache) cache->SetBlockingMode(true);
        if (g_pClientWorld) g_pClientWorld->UpdateAroundPosition(to.x, to.y, to.z, 1);
        if (cache) cache->SetBlockingMode(false);
        Vector3 ground(to.x, to.y, to.z);
        // The snap works on ground, which is the destination from here on, while the position
        // asked for stays unchanged. Without a physics object the height remains the portal's own.
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(player->key, ground, nullptr, 100);
        float height = 0.0f;
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        // A map without terrain counts as found at the snapped height.
        const bool found = terrain ? terrain->GetHeight(ground.x, ground.z, height) : (height = ground.y, true);
        // The place may lie less than 10 below the terrain: at a terrain height of 100, a snapped
        // height of 92 gives -8 and passes, while 90 gives -10 and is refused. There is no limit
        // upwards, so a floor high above the terrain passes.
        if (found && ground.y - height > -10.0f) {
            player->SetMoveTarget(ground.x, ground.y, ground.z, 0, 1);
            if (g_pSceneGraph)
                g_pSceneGraph->SetEntityPosition(player, ground.x, ground.y, ground.z);
            else
                player->position = ground;
            // Both positions are set to the landing place; a server position left at the old place
            // would disagree with where the player now stands.
            player->serverPosition = player->position;
            player->EndApproachAfterTeleport();
            WarpRequest arrival;
            arrival.x = ground.x;
            arrival.y = ground.y;
            arrival.z = ground.z;
            arrival.kind = 0;
            arrival.valueA = portalValue;
            arrival.valueB = 0;
            // The request carries the snapped position, not the portal's own, together with the
            // portal value.
            SendWarpRequest(arrival);
            if (worldMap) screens::TellWindow(screens::kWorldMapWindow, screens::kTeleportPlaced);
            char line[96];
            std::snprintf(line, sizeof line, "teleport: placed at %.0f, %.0f (portal %d)", double(ground.x),
                          double(ground.z), int(portalValue));
            DeveloperTrace(line);
        } else {
            ConsumeReport(kItemBugKey, "Use Scroll Item Position Error",
                          found ? "%s --> Height yPos -10 : Use Scroll Item Position Error ( x : %f ,  y : %f ,  z : %f )"
                                : "%s --> Terrain height check : Use Scroll Item Position Error ( x : %f ,  y : %f ,  z : %f )",
                          name, double(ground.x), double(ground.y), double(ground.z));
            DeveloperTrace(found ? "teleport: not placed, the ground lies too high" : "teleport: not placed, no ground there");
        }
    } else if (!cellValid) {
        DeveloperTrace("teleport: not placed, the place is outside the region grid");
        ConsumeReport(kItemBugKey, "Use Scroll Item Position Error",
                      "%s --> InvalidPostion : Use Scroll Item Position Error ( x : %f ,  y : %f ,  z : %f )", name,
                      double(to.x), double(to.y), double(to.z));
    } else {
        ConsumeReport(kItemBugKey, "Use Scroll Item Position Error",
                      "%s --> Zero Position : Use Scroll Item Position Error ( x : %f ,  y : %f ,  z : %f )", name,
                      double(to.x), double(to.y), double(to.z));
        DeveloperTrace("teleport: not placed, no place known for it");
    }
    // The scroll is used up whether or not the player could be moved.
    const int left = useStack ? stack : item->GetAttribute(IAT_CUR_STACK) - 1;
    if (left > 0)
        item->SetCurStack(left, "UsedScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight(true);
    // Uses the kind read near the top, since the item may be deleted by now.
    if (kind == 98) {
        screens::CloseWindow(screens::kTicketWindow);
        screens::CloseWindow(screens::kTicketListWindow);
    }
    // A timer with 0 up to the region's limit elapsed, both ends included, gets a start of -1000;
    // one outside that range is left alone. This runs even when the player could not be moved.
    if (player && player->zoneTimerElapsed >= 0.0f &&
        player->zoneTimerElapsed <= CPlayer::GetRegionTimeLimit(player))
        player->SetZoneTimerStart(-1000.0f);
}

void NuvorItemSlotManager::TicketResult(uint32_t type, uint32_t id, int inven, int slot, int stack) {
    ReleasePendingItem();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("Use Scroll item use NULL", "Use Scroll Item Null", type, id, inven, slot);
        return;
    }
    // Tickets share the teleport clock, so using one holds back the next scroll too.
    lastTeleportScrollTime = FrameClockNow();
    PlayItemEquipSound(item);
    // The answer's count should be one below the client's: with 5 held, 4 agrees and 3 is
    // reported. Either way the item gets the answer's count, and 0 deletes it.
    if (item->GetAttribute(IAT_CUR_STACK) != stack + 1)
        ReportItemNull("Ticket Item Not Equal StackCount", "Ticket Item Not Equal StackCount", type, id, inven, slot);
    if (stack > 0)
        item->SetCurStack(stack, "UsedScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight(true);
}

// ---------------------------------------------------------------- party scrolls

bool NuvorItemSlotManager::TryUsePartyScroll(NuvorItem* item) {
    CPlayer* player = g_pPlayerEntity;
    if (!item || !player) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    struct RoomText {
        bool (CRegionMgr::*in)(float, float);
        int own, member;
    };
    // One row per forbidden area: the test, the text when the player stands in it and the text
    // when the chosen member does. The pointer type takes two floats, which picks that overload
    // over the one taking a position. The first row that matches decides the text.
    static const RoomText kRooms[] = {{&CRegionMgr::IsInRoom124, 1902005, 1902001},
                                      {&CRegionMgr::IsInRoom146, 1902006, 1902002},
                                      {&CRegionMgr::IsInRoom125, 1902007, 1902003},
                                      {&CRegionMgr::IsInOccupationWarArea, 1900097, 1900098},
                                      {&CRegionMgr::IsInRoom141, 1902008, 1902004}};
    if (regions)
        for (const RoomText& room : kRooms)
            if ((regions->*room.in)(player->position.x, player->position.z)) {
                ConsumePost(room.own, 12);
                return false;
            }
    if (PvPBattlefieldState::IsInBattlefield()) {
        ConsumePost(1931042, 6);
        return false;
    }
    if (ConsumeTradeBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) return false;
    if (ActionDelayRunning(player)) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemUseError(5, -1);
        return false;
    }
    if (AffectedByUseBlock(player)) return false;
    if (player->GetState() == 0xE0001) {
        ConsumePost(105, 6);
        return false;
    }
    if (!CheckCooldown1900000(item) || item->inUse) return false;
    if (!screens::WindowExists(screens::kMiniPartyWindow)) return false;
    CPartyMgr* members = player->GetParty();
    // The window's answer is checked against the party before it is used, so an id that belongs to
    // no member ends with text 1902000.
    const auto memberId = uint32_t(screens::AskWindow(screens::kMiniPartyWindow, screens::kAskChosenPartyMember));
    if (!members || !members->IsMember(memberId)) {
        ConsumePost(1902000, 12);
        return false;
    }
    // The member may be absent from the scene; then his area checks are skipped and the request
    // still goes out with his id.
    EntityObjectClass* member = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(memberId) : nullptr;
    if (member && regions) {
        for (const RoomText& room : kRooms)
            if ((regions->*room.in)(member->position.x, member->position.z)) {
                ConsumePost(room.member, 12);
                return false;
            }
        // Room 147 blocks in one direction: a player outside with a member inside is refused,
        // while two inside, or a player inside with a member outside, pass this test.
        if (!regions->IsInRoom147(player->position) && regions->IsInRoom147(member->position)) {
            ConsumePost(1905305, 12);
            return false;
        }
    }
    ItemRequestBlock block;
    block.U32(memberId).Ref(item);
    return SendAndRecord(RCM_ITEM_USE_SCROLL_EX, block.bytes, UseRequestOf(item), nullptr);
}

namespace {
// The shared step of the party-scroll and automatic results.
void FinishCountedUse(NuvorItemSlotManager& slots, NuvorItem* item, bool useStack, int stack, int duration,
                      const char* keptTag) {
    // The kind is read and the clock set before the stack is lowered, since the last use deletes
    // the item. The length is in milliseconds, as KindCooling expects.
    const int kind = ConsumeKind(item);
    slots.SetCoolDownStart(kind, 0.0);
    slots.SetCoolDownTime(kind, duration);
    const int left = useStack ? stack : item->GetAttribute(IAT_CUR_STACK) - 1;
    if (left > 0)
        item->SetCurStack(left, keptTag);
    else
        slots.DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    slots.UpdateWeight(true);
}
}  // namespace

void NuvorItemSlotManager::PartyScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack,
                                             int stack) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("Use Scroll item use NULL", "Use Scroll Item Null", type, id, inven, slot);
        return;
    }
    PlayItemEquipSound(item);
    FinishCountedUse(*this, item, useStack, stack, item->GetAttribute(kConsumeCoolTime), "UsedScroll Result");
}

void NuvorItemSlotManager::AutoScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool useStack,
                                            int stack) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("Use Auto item use NULL", "Use Scroll Item Null", type, id, inven, slot);
        return;
    }
    // A non-zero attribute 75 wins over 23: with 60000 and 5000 the kind cools for 60 seconds,
    // with 0 and 5000 for 5.
    const int automatic = item->GetAttribute(kConsumeAutoCoolTime);
    FinishCountedUse(*this, item, useStack, stack, automatic ? automatic : item->GetAttribute(kConsumeCoolTime),
                     "UsedAuto Result");
}

void NuvorItemSlotManager::RegionTeleportResult(int code, uint32_t type, uint32_t id, int inven, int slot) {
    ClearPendingRequest();
    // Looked up by the id alone; type and place serve just for the report.
    NuvorItem* item = FindItemByItemId(id);
    if (!item) {
        ReportItemNull("RegionTeleScroll item use NULL", "RegionTeleScroll item use NULL", type, id, inven, slot);
        return;
    }
    // Freed before the code is looked at, so a refused scroll does not stay marked as in use.
    item->inUse = false;
    if (code != 0) {
        NuvorItemManager::ShowError(code);
        return;
    }
    // This answer carries no count, so the client lowers its own: 2 becomes 1, and 1 deletes the
    // item.
    const int current = item->GetAttribute(IAT_CUR_STACK);
    if (current > 1)
        item->SetCurStack(current - 1, "RegionTeleScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "RegionTeleScroll Result");
    UpdateWeight(true);
}

// ---------------------------------------------------------------- experience items and fire crackers

bool NuvorItemSlotManager::TryUseExpItem(NuvorItem* item) {
    // An open window 35 refuses here without the text that ConsumeTradeBlocks shows.
    if (!item || ConsumeWindowOpen(35)) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) {
        ConsumePost(4201, 9);
        return false;
    }
    if (!CheckTimedCooldown(item)) return false;
    ItemRequestBlock block;
    block.Ref(item);
    return SendAndRecord(RCM_ITEM_USE_EXP, block.bytes, UseRequestOf(item), nullptr);
}

void NuvorItemSlotManager::ExpItemResult(uint32_t type, uint32_t id, int inven, int slot, double duration,
                                         double start) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("GetExpItem item use NULL", "Use GetExpItem Item Null", type, id, inven, slot);
        return;
    }
    const int kind = ConsumeKind(item);
    // The gain line needs an entry for this type in the item manager; without one the use goes on
    // unannounced.
    if (kind == 262 || kind == 267)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            if (const int64_t* experience = items->FindExpItemValue(type)) {
                char line[256];
                std::snprintf(line, sizeof line, "%" PRIu64 " %s", uint64_t(*experience), ConsumeText(2001008));
                screens::PostLine(line, 12);
            }
    // Start and length come from the answer, because CheckTimedCooldown measures kinds 262 and 267
    // against server time in seconds. Another kind that comes through here is measured on the
    // frame clock, with the length read as milliseconds.
    SetCoolDownStart(kind, start);
    SetCoolDownTime(kind, duration);
    const int current = item->GetAttribute(IAT_CUR_STACK);
    // From 2 one item stays and no text appears; using the last one posts 2001009 and deletes it.
    if (current >= 2) {
        item->SetCurStack(current - 1, "UseGetExpItem Result");
    } else {
        ConsumePost(2001009, 12);
        DeleteSlotItem(item, __LINE__, __FILE__, "Used GetExpItem Item Result");
    }
    UpdateWeight(true);
}

bool NuvorItemSlotManager::TryUseFireCracker(NuvorItem* item) {
    // Content 60 is tested before the trade window, so with it off the trade text does not appear
    // either.
    if (!item || !ConsumeContentOn(60) || ConsumeTradeBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    if (request.requestPending) {
        ConsumePost(4201, 9);
        return false;
    }
    if (!CheckTimedCooldown(item)) return false;
    ItemRequestBlock block;
    block.Ref(item);
    return SendAndRecord(RCM_ITEM_USE_FIRECRACKER, block.bytes, UseRequestOf(item), nullptr);
}

void NuvorItemSlotManager::FireCrackerResult(uint32_t type, uint32_t id, int inven, int slot, int stack) {
    ReleasePendingItem();
    ClearPendingRequest();
    NuvorItem* item = FindItem(NuvorID2(type, id));
    if (!item) {
        ReportItemNull("FireCracker item use NULL", "Use FireCracker Item Null", type, id, inven, slot);
        return;
    }
    const int kind = ConsumeKind(item);
    SetCoolDownStart(kind, 0.0);
    SetCoolDownTime(kind, item->GetAttribute(kConsumeCoolTime));
    const int current = item->GetAttribute(IAT_CUR_STACK);
    // The answer's count serves just this check: one equal to the client's means the use did not
    // lower it. The count kept is the client's own less one, so 5 becomes 4 whatever the answer
    // says.
    if (stack == current)
        ReportItemNull("Use FireCracker Item Stack Wrong!", "FireCracker Item stack Wrong", type, id, inven, slot);
    if (current >= 2)
        item->SetCurStack(current - 1, "UsedFireCracker Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used FireCracker Item Result");
    UpdateWeight(true);
}

// ---------------------------------------------------------------- the automatic-use item

bool NuvorItemSlotManager::TryUseAutoItem(NuvorItem* item) {
    CPlayer* player = g_pPlayerEntity;
    if (!item || !player || ConsumeTradeBlocks()) return false;
    if (const int reason = GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return false;
    }
    // The target may still be missing here. That is refused near the end, so the checks on place,
    // delay and cool-down speak first.
    const TargetSelectClass* select = player->GetTargetSelect();
    const EntityKey target = select ? select->GetTargetId() : EntityKey();
    EntityObjectClass* targetEntity = g_pSceneGraph && !target.IsNull() ? g_pSceneGraph->FindEntity(target) : nullptr;
    // A target of another kind than 3 is refused without a text. A key whose entity is not in the
    // scene passes, and the target's place and state then go unchecked.
    if (!target.IsNull() && target.Kind() != 3) return false;
    if (target == player->key) {
        ConsumePost(1900023, 12);
        return false;
    }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInRoom125(player->position)) {
        ConsumePost(1900078, 12);
        return false;
    }
    if (regions && regions->IsInOccupationWarArea(player->position)) {
        ConsumePost(1900096, 12);
        return false;
    }
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    const Vector3& p = player->position;
    // Terrain attribute 1 refuses the use where the player stands, and below where the target
    // stands; the texts differ, 1655 and 1651.
    if (terrain && terrain->GetAttribute(1, p.x, p.y, p.z)) {
        ConsumePost(1655, 12);
        return false;
    }
    if (targetEntity && terrain &&
        terrain->GetAttribute(1, targetEntity->position.x, targetEntity->position.y, targetEntity->position.z)) {
        ConsumePost(1651, 9);
        return false;
    }
    if (targetEntity) {
        const uint32_t state = targetEntity->GetState();
        if (state == 0xD0002) {
            ConsumePost(1900024, 9);
            return false;
        }
        if (state == 0xD0005 || state == 0xD0006) {
            ConsumePost(1900019, 12);
            return false;
        }
    }
    if (ActionDelayRunning(player)) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemUseError(7, -1);
        return false;
    }
    const CharacterStatusRecord* status = player->status.get();
    // An item with attribute 75 set needs level 11. The plain level counts, without the bonus that
    // EffectiveLevel adds for potions, and a missing status record does not refuse.
    if (item->GetAttribute(kConsumeAutoCoolTime) != 0 && status && status->level < 11) return false;
    if (!CheckCooldown1900000(item)) return false;
    if (AffectedByUseBlock(player)) return false;
    // An item already marked for the check window stops here, as does a kind other than 81;
    // neither gets a text.
    if (item->inUse || ConsumeKind(item) != 81) return false;
    if (target.IsNull()) {
        ConsumePost(1626, 9);
        ConsumeVoice(kNoTargetVoice);
        return false;
    }
    if (player->GetSkillSlots().IsHidden()) {
        ConsumePost(1900073, 12);
        return false;
    }
    // No request is sent from here: the check window gets the item. The mark goes on before the
    // handover, so a second try with the same item ends at the inUse test above.
    item->inUse = true;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("autoitem.wav", false, 0.0f);
    // The check window takes the scroll and its target.
    if (screens::HandItem(screens::kAutoCheckWindow, item)) screens::ToggleWindow(screens::kAutoCheckWindow);
    return true;
}

