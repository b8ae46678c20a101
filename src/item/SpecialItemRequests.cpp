// Item uses that are not consumed on the spot: items handed to a window, items that first ask in a
// confirmation box, and items that send their request at once (binders, pets, guild points, mail
// items, the dungeon restriction item, the kind-130 item after its box).
#include "item/NuvorItemSlotManager.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/ItemPetMessages.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "Network/ItemUseMessages.h"
#include "Network/MailRecords.h"
#include "Network/MsgBoxRequestMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "quest/SiegeBuildingTypes.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <string>

namespace {

// Key under which the cool-down start and length of the guild point item are looked up.
constexpr int kRequestGuildPointKind = 114;

bool RequestContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}
const char* RequestText(int number) { return NuvorItemManager::Text(number); }
void RequestPost(int text, short type = 12) { NuvorItemManager::PostLine(RequestText(text), type); }
bool RequestWindowOpen(int id) { return screens::IsWindowOpen(id); }
bool RequestWindowStands(int id) { return screens::WindowExists(id); }
// True means the message was accepted: SendProtocol reports success with 0. Callers that mark a
// request as pending do so after a true result, so a missing disposer or a failed send must stay
// false.
bool RequestSend(uint32_t opcode, const ItemRequestBlock& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block.Data(), NuvorID2()) == 0;
}
// Without a player or region manager this answers false, so the room rule refuses nothing then.
bool RequestInRoom124() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->IsInRoom124(g_pPlayerEntity->position);
}

// Trade window (text 20), the pending request (code 96 or silent), the lock reason, in this order.
bool RequestRefused(NuvorItemSlotManager& slots, bool pendingCode) {
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return true;
    }
    if (slots.IsRequestPending()) {
        if (pendingCode) NuvorItemManager::ShowError(96);
        return true;
    }
    if (const int reason = slots.GetItemLockReason()) {
        NuvorItemManager::ShowError(reason);
        return true;
    }
    return false;
}

// The item waits on its question's answer.
void RequestWaitOnAnswer(NuvorItemSlotManager& slots, NuvorItem* item) {
    slots.request.requestPending = 1;
    slots.request.itemId = item->GetId().id;
    item->inUse = true;
}

// A confirmation box about the item (its answer goes back with the item's key), placed in the upper
// quarter.
screens::Box RequestBox(const NuvorItem* item, int kind, int text) {
    screens::Box box;
    box.kind = kind;
    box.owner1 = int(item->GetId().type);
    box.owner2 = int(item->GetId().id);
    box.text = RequestText(text);
    box.cancel = true;
    box.place = screens::BoxPlace::UpperQuarter;
    return box;
}

// The box shown; the item waits on its answer.
bool RequestAsk(NuvorItemSlotManager& slots, NuvorItem* item, int kind, int text) {
    if (!screens::ShowBox(RequestBox(item, kind, text))) return false;
    RequestWaitOnAnswer(slots, item);
    return true;
}

// The same box with further lines, placed before they are added (they grow it downwards).
bool RequestAskPlacedFirst(NuvorItemSlotManager& slots, NuvorItem* item, int kind, int text,
                           std::vector<std::string> moreLines) {
    screens::Box box = RequestBox(item, kind, text);
    box.moreLines = std::move(moreLines);
    if (!screens::ShowBoxPlacedFirst(box)) return false;
    RequestWaitOnAnswer(slots, item);
    return true;
}

}  // namespace

// ---- window items ----

bool NuvorItemSlotManager::TryOpenRecallRecharge(NuvorItem* item) {
    if (!RequestWindowStands(screens::kPvPRecallRechargeWindow) || RequestRefused(*this, true)) return false;
    // A null item ends the call after the guards with true and without side effects, so it works
    // as a test of whether such a use would be allowed now. The other openers with this line
    // behave the same way.
    if (!item) return true;
    if (item->inUse) return false;
    item->inUse = true;
    screens::HandItem(screens::kPvPRecallRechargeWindow, item);
    screens::ToggleWindow(screens::kPvPRecallRechargeWindow);
    return true;
}

bool NuvorItemSlotManager::TryOpenPetRevival(NuvorItem* item) {
    if (!RequestWindowStands(screens::kPetRevivalWindow)) return true;
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    request.requestPending = 1;
    screens::HandItem(screens::kPetRevivalWindow, item);
    screens::ToggleWindow(screens::kPetRevivalWindow);
    return true;
}

bool NuvorItemSlotManager::TryOpenDownEnchant(NuvorItem* item) {
    if (!RequestWindowStands(screens::kDownEnchantItemWindow) || RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    // Both marks are set before the window gets the item, so whatever the window does on receiving
    // or showing it already sees the item as taken.
    request.requestPending = 1;
    item->inUse = true;
    screens::HandItem(screens::kDownEnchantItemWindow, item);
    screens::ToggleWindow(screens::kDownEnchantItemWindow);
    return true;
}

bool NuvorItemSlotManager::TryOpenEquipmentReinforce(NuvorItem* item) {
    if (!RequestWindowStands(screens::kEquipReinforceWindow)) return true;
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    // The window may decline the item; it is then not opened, and no mark has been set that would
    // need undoing.
    if (!screens::HandItem(screens::kEquipReinforceWindow, item)) return false;
    screens::OpenWindow(screens::kEquipReinforceWindow);
    return true;
}

bool NuvorItemSlotManager::TryOpenScriptItemWindow(NuvorItem* item) {
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    if (!screens::HandItem(screens::kScriptItemWindow, item)) return false;
    item->inUse = true;
    screens::OpenWindowLater(screens::kScriptItemWindow);
    return true;
}

// No trade, lock or pending test is made here; just a null item or a window that declines it stops
// the editor from opening.
bool NuvorItemSlotManager::OpenSpeakerEditor(NuvorItem* item) {
    if (!item || !screens::HandItem(screens::kSpeakerEditorWindow, item)) return false;
    screens::OpenWindow(screens::kSpeakerEditorWindow);
    return true;
}

// ---- confirmation items ----

bool NuvorItemSlotManager::TryUseStatResetItem(NuvorItem* item) {
    // The comma form posts the text and then returns false; it is used for refusals throughout
    // these methods.
    if (RequestInRoom124()) return RequestPost(1900068), false;
    if (RequestRefused(*this, false)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    // The marks are set by RequestAsk once the box is shown, so a box that can't be shown leaves
    // the item free. The box kind, 26 here, tells this question apart from the others asked
    // through the same helper.
    return RequestAsk(*this, item, 26, 2801);
}

bool NuvorItemSlotManager::TryUseSkillResetItem(NuvorItem* item) {
    if (RequestInRoom124()) return RequestPost(1900068), false;
    const int window = screens::kSkillPointInitWindow;
    // Asked before the shared guards, so a reset item the window already holds ends the call
    // without a text from here.
    if (screens::AskWindow(window, screens::kAskResetItemHeld)) return false;
    if (RequestRefused(*this, false)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    // Content 42 picks the way: off, the item asks through box 27; on, the window takes the item
    // and no box is shown.
    if (!RequestContentOn(42)) return RequestAsk(*this, item, 27, 2800);
    if (!RequestWindowStands(window) || screens::AskWindow(window, screens::kAskWindowActive)) return false;
    // The item and the pending request stay held until window 245 settles the item's result.
    request.requestPending = 1;
    request.itemId = item->GetId().id;
    item->inUse = true;
    screens::OpenWindow(window);
    screens::HandItem(window, item);
    return true;
}

bool NuvorItemSlotManager::TryUseJobChangeItem(NuvorItem* item) {
    CPlayer* player = g_pPlayerEntity;
    // The job test comes first and needs a player, so the later use of player for the box lines
    // needs no null test.
    if (!player || !player->CanChangeJob()) return NuvorItemManager::ShowError(103), false;
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    CTextMgr* texts = CTextMgr::GetInstance();
    // Returns a string instead of a pointer so that the line below can be joined with +; without a
    // text manager the name is left blank.
    const auto job = [texts](uint32_t type) { return std::string(texts ? texts->GetJobText(type) : ""); };
    // The second extra line reads: text 2814, the current job in brackets, text 2815, the next job
    // in brackets, text 2816. Both jobs are taken now, when the box is built.
    return RequestAskPlacedFirst(*this, item, 34, 2812,
                                 {RequestText(2813), std::string(RequestText(2814)) + " [ " + job(player->key.type) +
                                                         " ] " + RequestText(2815) + " [ " +
                                                         job(player->GetNextJobType()) + " ] " + RequestText(2816)});
}

bool NuvorItemSlotManager::TryUsePkItem(NuvorItem* item) {
    const CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    // Usable just with a negative value: pkPoints of -3 goes on to the question, 0 or more posts
    // text 2909.
    if (!pvp || pvp->pkPoints >= 0) return RequestPost(2909), false;
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    return RequestAsk(*this, item, 36, 2907);
}

bool NuvorItemSlotManager::TryUsePvPItem(NuvorItem* item) {
    CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    // The question is asked only while the timer is in its kLasting state; other states, and a
    // missing player, post text 9903.
    if (!pvp || pvp->timer.GetState() != PvPStateTimer::kLasting) return RequestPost(9903), false;
    if (RequestRefused(*this, true)) return false;
    if (!item) return true;
    if (item->inUse) return false;
    return RequestAsk(*this, item, 37, 2910);
}

// Handles the answer to the box of the item kept in request.useItem. A no releases the item and
// forgets it. A yes runs its refusals at this point, since trade, lock, target or riding can
// change while a box stands open, and then sends the request.
bool NuvorItemSlotManager::ConfirmUseItem130(bool confirmed) {
    NuvorItem* item = request.useItem;
    if (!item || item->GetAttribute(IAT_ITEM_TYPE) != 130) return false;
    if (!confirmed) {
        item->inUse = false;
        request.useItem = nullptr;
        return false;
    }
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return false;
    }
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    CPlayer* player = g_pPlayerEntity;
    if (RequestInRoom124()) return RequestPost(1902005), false;
    // Concerns the current target, not the user: a target in one of these states refuses the item,
    // while having no target at all is accepted.
    if (TargetSelectClass* targets = player ? player->GetTargetSelect() : nullptr)
        if (EntityObjectClass* target = g_pSceneGraph ? g_pSceneGraph->FindEntity(targets->GetTargetId()) : nullptr) {
            const uint32_t state = target->GetState();
            if (state == 0xD0002) return RequestPost(1900024, 9), false;
            if (state == 0xD0005 || state == 0xD0006) return RequestPost(1900019, 9), false;
        }
    if (IsRiding()) return RequestPost(4327), false;
    if (player && player->IsActionDelayRunning()) return NuvorItemManager::ShowError(100), false;
    const CharacterStatusRecord* status = player ? player->status.get() : nullptr;
    // For items with a nonzero attribute 75 the user must be at least level 11: level 10 is
    // refused without a text, level 11 passes.
    if (item->GetAttribute(75) != 0 && status && status->level < 11) return false;
    if (!CheckCooldown1105(item) || item->inUse) return false;
    item->inUse = true;
    ItemRequestBlock block;
    // The first word is sent as 0 and the item is named by its id, bag and slot, unlike the
    // requests that begin with Ref(item).
    block.U32(0).U32(item->GetId().id).U8(item->inven).U8(item->slot);
    return RequestSend(RCM_ITEM_USE_TIMED_BUFF, block);
}

// ---- request items ----

bool NuvorItemSlotManager::TryUseCastleBinder(NuvorItem* item) {
    if (RequestRefused(*this, false) || !item || item->inUse) return false;
    TargetSelectClass* targets = g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr;
    // With no target selection the key stays empty and goes through the same two tests; a target
    // that is neither kind of binder is refused with text 1905261.
    const EntityKey target = targets ? targets->GetTargetId() : EntityKey();
    const bool castle = SiegeBuildings::IsCastleBinder(target), sub = SiegeBuildings::IsSubBuildingBinder(target);
    if (!castle && !sub) return RequestPost(1905261), false;
    // The high 16 bits of the type must be 55: 0x00370012 shifted down gives 0x37, which is 55,
    // and passes.
    if ((item->GetId().type >> 16) != 55) return false;
    ItemRequestBlock block;
    block.Ref(item);
    // Kind 50 goes with sub-buildings and sends the castle index and the sub-building index. Other
    // kinds need a castle binder and send its value followed by 0, so both messages have the same
    // length.
    if (item->GetAttribute(IAT_ITEM_TYPE) == 50) {
        int castleIndex = 0, index = 0;
        if (!SiegeBuildings::GetSubBuildingBinderValues(target, castleIndex, index)) return RequestPost(1905259), false;
        block.U32(uint32_t(castleIndex)).U32(uint32_t(index));
        if (!RequestSend(RCM_ITEM_USE_DEED, block)) return false;
        request.requestPending = 1;
        request.itemId = item->GetId().id;
        return true;
    }
    if (!castle) return RequestPost(1905260), false;
    block.U32(uint32_t(SiegeBuildings::GetCastleBinderValue(target))).U32(0);
    if (!RequestSend(RCM_ITEM_USE_DEED, block)) return false;
    request.requestPending = 1;
    return true;
}

namespace {

// The pet kinds that need a content switch; 0 for the others.
int RequestPetSwitch(int kind) {
    // Several kinds share one switch, for example 121 and 245 both need content 123. A kind left
    // out here gets 0, which TryUsePetItem takes as free of any switch, so a new kind that depends
    // on one has to be listed.
    switch (kind) {
        case 121: case 245: return 123;
        case 122: case 249: return 124;
        case 123: case 248: return 125;
        case 148: return 172;
        case 149: return 173;
        case 150: return 201;
        case 151: case 152: case 188: case 189: case 246: return 213;
        case 190: return 236;
        default: return 0;
    }
}

}  // namespace

bool NuvorItemSlotManager::TryUsePetItem(NuvorItem* item) {
    if (RequestContentOn(202) && RequestWindowOpen(screens::kPetRebirthCountUpWindow)) return RequestPost(5811), false;
    if (RequestContentOn(213)) {
        if (RequestWindowOpen(screens::kPetCombinationItemWindow)) return RequestPost(5828), false;
        if (RequestWindowOpen(screens::kPetCombinationResultWindow)) return RequestPost(5838), false;
    }
    if (RequestInRoom124()) return RequestPost(1900066), false;
    if (PvPBattlefieldState::IsInBattlefield()) return RequestPost(5254), false;
    if (RequestRefused(*this, false) || !item || item->inUse) return false;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    // Kind 148 maps to content 172; while that is off the use ends here without a text.
    if (const int content = RequestPetSwitch(kind); content != 0 && !RequestContentOn(content)) return false;
    CPlayer* player = g_pPlayerEntity;
    const bool petWindow = screens::WindowExists(screens::kPetWindow);
    if (HasItemPet(player) && IsPetItemKind(kind)) {
        // The pet of this item is out: using it again puts the pet away.
        if (itempet::SummonedPetItem() == item) return RequestItemPetDismiss();
        return RequestPost(5062), false;
    }
    if (player && player->GetSkillSlots().HasAffect(4131)) return RequestPost(5819), false;
    if (RequestWindowOpen(screens::kPetRevivalWindow)) return RequestPost(5068, 6), false;
    ItemRequestBlock block;
    block.Ref(item);
    // Nothing is recorded until the message is accepted; a failed send leaves the pet board's
    // summonedItem and the pending request as they were.
    if (!RequestSend(kItemPetSummonOpcode, block)) return false;
    request.requestPending = 1;
    // The summon answer checks itself against the item the pet window keeps.
    if (petWindow) itempet::GetPetBoard().summonedItem = item;
    request.itemId = item->GetId().id;
    return true;
}

bool NuvorItemSlotManager::TryUseGuildPointItem(NuvorItem* item) {
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return false;
    }
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    if (!g_pPlayerEntity || !g_pPlayerEntity->IsGuildMaster()) return RequestPost(1905262), false;
    if (!CheckGuildPointCooldown()) return false;
    if (!item) return true;
    if (item->inUse) return false;
    ItemRequestBlock block;
    block.Ref(item);
    // Marked only once queued: a send that failed must not hold the item and every later request.
    if (!RequestSend(RCM_ITEM_USE_GUILD_POINT, block)) return false;
    item->inUse = true;
    request.requestPending = 1;
    request.itemId = item->GetId().id;
    return true;
}

bool NuvorItemSlotManager::CheckGuildPointCooldown() {
    // Start is in seconds and length in milliseconds, hence the factor: a start at 50.0 with
    // length 3000 refuses until 53.0, and at 53.0 the use passes.
    const double start = GetCoolDownStart(kRequestGuildPointKind), length = GetCoolDownTime(kRequestGuildPointKind);
    if (FrameClockNow() < start + length * 0.001) return RequestPost(1105), false;
    return true;
}

bool NuvorItemSlotManager::TryUseMailItem(NuvorItem* item) {
    if (!item) return false;
    // Remembered before the send and kept whatever its result.
    mailItem = item;
    ItemRequestBlock block;
    // The block starts with the character id, 0 without a player, followed by the item's
    // reference.
    block.U32(g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0).Ref(item);
    return RequestSend(KavelUIHelper::kMailItemActionOpcode, block);
}

bool NuvorItemSlotManager::TryUsePetFeedItem2(NuvorItem* item) {
    if (!item || item->inUse || !g_pPlayerEntity) return false;
    if (NuvorItemSlotManager::IsTradeWindowOpen()) return RequestPost(2314), false;
    if (IsRequestPending()) return NuvorItemManager::ShowError(96), false;
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    ItemRequestBlock block;
    // The request carries just attribute 153 of the item, not the item itself, so request.useItem
    // records which item the request belongs to.
    block.U32(uint32_t(item->GetAttribute(153)));
    if (!RequestSend(kMsgBoxIndunTicketListOpcode, block)) return false;
    request.useItem = item;
    request.requestPending = 1;
    item->inUse = true;
    return true;
}

// ---- boxes, keys and the guild-war register ----

bool NuvorItemSlotManager::RequestUseBoxKey(uint32_t boxType, uint32_t value) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // A box type with no entity script is refused before anything is sent.
    if (!scripts || !scripts->FindScript(boxType)) return false;
    ItemRequestBlock block;
    block.U32(boxType).U32(value);
    RequestSend(RCM_ITEM_MAGIC_BOX_OPEN, block);
    return true;
}

bool NuvorItemSlotManager::TryRegisterGuildWarItem(uint32_t value, uint32_t value2, NuvorItem* item) {
    if (NuvorItemSlotManager::IsTradeWindowOpen()) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
        return false;
    }
    if (const int reason = GetItemLockReason()) return NuvorItemManager::ShowError(reason), false;
    // Here the pending test posts a chat line, text 4201, instead of the error code 96 used by
    // other uses.
    if (IsRequestPending()) return RequestPost(4201, 9), false;
    if (!CheckTimedCooldown(item) || !item) return false;
    ItemRequestBlock block;
    block.U32(value).U32(value2).Ref(item);
    if (!RequestSend(RCM_AREAWAR_REGISTER_ITEM, block)) return false;
    request.requestPending = 1;
    request.itemId = item->GetId().id;
    return true;
}

// Takes the item a use was holding, or null. The pending marks, the pending item and the request
// are dropped in each case; being unable to find the item just means its inUse mark is left alone.
void NuvorItemSlotManager::ReleaseUseItem(NuvorItem* held) {
    // A held item is only touched while it still lies in the slots (an answer may have taken it).
    int inven = -1, slot = -1;
    if (held && Locate(held, inven, slot)) held->inUse = false;
    ReleasePendingFlags();
    ReleasePendingItem();
    ClearPendingRequest();
    pendingExtraItem2 = nullptr;
}
