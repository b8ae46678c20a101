/*
 * Turns incoming item-use messages into changes on the player's item slots, world entities and
 * windows, and writes two of the scroll requests. Each handler checks the body length first and
 * returns 1 when it is short; past that check it returns 0, even if the message changes nothing.
 * Answers to the player's own requests go to the slot manager, which is also told to abandon its
 * pending request when an answer is short, while notices leave that request alone. The scroll
 * writers and scroll answers share one pending flag. The registration at the end ties each opcode
 * to its writer and reader.
 */
#include "Network/ItemUseMessages.h"
#include "Text/Placeholders.h"

#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "Skill/SkillError.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "app/base/BugReport.h"
#include "effectengine/CommandEffects.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <string>

namespace {

// Null as long as there is no local player, so callers test the result before using it. A non-null
// result also means g_pPlayerEntity is set.
NuvorItemSlotManager* UseSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

bool UseContentOn(int content) {
    // With no contents manager the feature counts as switched off, so handlers that depend on it
    // do nothing.
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

void UsePost(const std::string& text) { NuvorItemManager::PostLine(text, 12); }

// A damaged answer ends the pending request without its result.
bool UseAnswerShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    if (!MessageBodyTooShort(body, opcode, needed, "Item Answer Error")) return false;
    // The caller returns 1 straight after this, so this is the one place where a short answer
    // reaches the slot manager. With no local player there is no request to drop.
    if (NuvorItemSlotManager* slots = UseSlots()) slots->AbandonPendingRequest();
    return true;
}

// Used for messages that arrive without a request from this client: a short one is reported and
// skipped, and a request that happens to be pending stays untouched.
bool UseNoticeShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Notice Error");
}

// Lowers the flag that the two scroll writers raise. Both scroll answers call it, whether the use
// succeeded or was refused.
void ClearScrollUsePending() {
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->scrollUsePending = 0;
}

}  // namespace

// The scroll requests set the scroll-use pending flag as they are written.
int Flat_ItemUseScroll(CProtocolData* packet, const void* argumentBlock) {
    // The tests run left to right, so the write happens with both pointers present, and the flag
    // below is raised after a successful write. A failed write returns 1 and leaves the flag as it
    // was. The argument block must hold at least kUseScrollRequestSize bytes.
    if (!packet || !argumentBlock || packet->WriteBytes(kUseScrollRequestSize, argumentBlock) != 0) return 1;
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->scrollUsePending = 1;
    return 0;
}

// Same order as the plain scroll request, with its own size. It raises the same flag, so the flag
// does not tell which of the two scroll requests is waiting.
int Flat_ItemUsePartyScroll(CProtocolData* packet, const void* argumentBlock) {
    if (!packet || !argumentBlock || packet->WriteBytes(kUsePartyScrollRequestSize, argumentBlock) != 0) return 1;
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->scrollUsePending = 1;
    return 0;
}

int Unflat_ItemPotionUsedNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_POTION_USED_NOTICE, kPotionUsedNoticeSize)) return 1;
    // Byte 4 is the result, and anything but 0 means there is nothing to show. The user's key
    // follows at bytes 5 and 9, so the fields after the result byte are not aligned to four bytes.
    if (body.U8(4) != 0 || !g_pSceneGraph) return 0;
    EntityObjectClass* player = g_pSceneGraph->FindEntity(NuvorID2(body.U32(5), body.U32(9)));
    // The entity may not be in the scene, or may be of another kind; either way the notice is
    // dropped.
    if (!player || player->GetKind() != 3) return 0;
    if (NuvorItemSlotManager* slots = UseSlots())
        slots->OtherPotionUsed(player, body.I32(0), body.I32(13), body.I32(17), body.I32(21), body.I32(25), 0);
    return 0;
}

// 0x1409, 24 bytes: the user's key A, then keys B and C. A, a player other than the local one,
// keeps B and C as the partners of its special pose and takes that pose; when B is the local
// player, A's question opens.
int Unflat_ItemTargetNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_TARGET_NOTICE, kItemTargetNoticeSize)) return 1;
    if (!g_pSceneGraph) return 0;
    const EntityKey user(body.U32(0), body.U32(4)), first(body.U32(8), body.U32(12)), second(body.U32(16), body.U32(20));
    // The cast gives null both for a key that is not in the scene and for an entity that is not a
    // CPlayer, so one test covers both.
    auto* player = dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(user));
    if (!player || player == g_pPlayerEntity) return 0;
    player->SetPosePartners(first, second);
    worldmsg::RequestState(player, kItemTargetPoseState);
    // The match is on the id half of the key alone. The question carries the user's key, so the
    // box knows whom it concerns.
    if (g_pPlayerEntity && first.id == g_pPlayerEntity->GetId())
        screens::ShowQuestionBox(kItemTargetBoxKind, user, player->GetName() + NuvorItemManager::Text(kItemTargetQuestionText),
                                 NuvorItemManager::Text(kItemTargetMessageText));
    return 0;
}

int Unflat_ItemUsePotionAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_POTION_ANSWER, kPotionUseAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    if (!slots) return 0;
    const int result = body.U8(4);
    // A refusal is handed over with its code and ends here, so none of the life and mana fields
    // behind it are read or applied.
    if (result != 0) {
        slots->ConsumableUseRefused(result);
        return 0;
    }
    NuvorItemSlotManager::PotionAnswer answer;
    answer.value = body.I32(0);
    answer.type = body.U32(5);
    answer.id = body.U32(9);
    answer.inven = body.U8(13);
    answer.slot = body.U8(14);
    answer.hp = body.I32(15);
    answer.maxHp = body.I32(19);
    answer.hpGained = body.I32(23);
    answer.mp = body.I32(27);
    answer.maxMp = body.I32(31);
    answer.mpGained = body.I32(35);
    answer.useStack = true;
    // The stack count is a single byte, so it ranges from 0 to 255. It sits at offset 39, which
    // makes 40 bytes the least this handler reads.
    answer.stack = body.U8(39);
    // Negative values are reported and still applied: the server's word is the state.
    if (answer.hp < 0 || answer.maxHp < 0 || answer.mp < 0 || answer.maxMp < 0) {
        char text[256];
        // The id is printed before the type, the reverse of their order in the message. The result
        // shown is 0, since refusals have already returned.
        std::snprintf(text, sizeof text, " used portion %d %d %d %d %d %d hp:%d %d %d mp:%d %d %d cure:%d\n", answer.value,
                      result, int(answer.id), int(answer.type), answer.inven, answer.slot, answer.hp, answer.maxHp,
                      answer.hpGained, answer.mp, answer.maxMp, answer.mpGained, answer.stack);
        SendBugReport(33, "error lifemana", text);
    }
    // The player is not null here: UseSlots gives a slot manager only when there is one, and that
    // was tested above.
    slots->PotionResult(g_pPlayerEntity, answer);
    return 0;
}

namespace {
// The 12-byte answers of the scroll kinds: result, type, id, inven, slot, stack left.
struct ScrollAnswerFields {
    int result;
    uint32_t type, id;
    int inven, slot, stack;
};
// The values fill the struct by position, so their order must match its fields. Offsets 0, 1, 5,
// 9, 10 and 11 follow from one result byte, two four-byte numbers and three single bytes, 12 bytes
// in all.
ScrollAnswerFields ReadScrollAnswer(const MessageBody& body) {
    return {body.U8(0), body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11)};
}
}  // namespace

int Unflat_ItemUseScrollAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_SCROLL, kScrollUseAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    const ScrollAnswerFields a = ReadScrollAnswer(body);
    // Without a slot manager the result is skipped, but the flag and the world map window below
    // are still brought up to date, so neither goes on waiting for an answer that has come.
    if (slots) {
        if (a.result != 0)
            slots->ConsumableUseRefused(a.result);
        else
            slots->TeleportScrollResult(a.type, a.id, a.inven, a.slot, true, a.stack);
        // Runs after both outcomes, so a refused scroll frees the pending request just as a used
        // one does.
        slots->ClearPendingRequest();
    }
    ClearScrollUsePending();
    screens::TellWindow(screens::kWorldMapWindow, itemuse::kScrollAnswered);
    return 0;
}

int Unflat_ItemUsePartyScrollAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_SCROLL_EX, kScrollUseAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    const ScrollAnswerFields a = ReadScrollAnswer(body);
    if (slots) {
        if (a.result != 0)
            slots->ConsumableUseRefused(a.result);
        else
            slots->PartyScrollResult(a.type, a.id, a.inven, a.slot, true, a.stack);
        slots->ClearPendingRequest();
    }
    // Done outside the slot manager test for the same reason as in the plain scroll answer; here
    // no window is told.
    ClearScrollUsePending();
    return 0;
}

// Above 60 the wait is divided by 60 and rounded down: 61 and 119 both give 1, and 120 gives 2.
// Exactly 60 is still shown as 60 with the other unit text. A line longer than the buffer is cut,
// not overrun.
std::string AutoCheckWaitText(int32_t seconds) {
    char line[256];
    if (seconds > 60)
        std::snprintf(line, sizeof line, "%s %d %s", NuvorItemManager::Text(1900021), int(seconds / 60),
                      NuvorItemManager::Text(1900015));
    else
        std::snprintf(line, sizeof line, "%s %d %s", NuvorItemManager::Text(1900021), int(seconds),
                      NuvorItemManager::Text(1900026));
    return line;
}

int Unflat_ItemAutoCheck(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_AUTO_CHECK, kAutoCheckAnswerSize)) return 1;
    // Told before the result is looked at, so the window hears of refusals as well as successes.
    screens::TellWindow(screens::kAutoCheckWindow, itemuse::kAutoCheckAnswered);
    const int result = body.U8(0);
    switch (result) {
    // The success fields lie where ReadScrollAnswer expects them, with the stack count in byte 11.
    // The line is posted even when there is no slot manager to take the result.
    case 0:
        if (NuvorItemSlotManager* slots = UseSlots())
            slots->AutoScrollResult(body.U32(1), body.U32(5), body.U8(9), body.U8(10), true, body.U8(11));
        UsePost(NuvorItemManager::Text(1900014));
        break;
    case 19: UsePost(NuvorItemManager::Text(1900074)); break;
    case 100: UsePost(NuvorItemManager::Text(1900020)); break;
    // This result uses four more bytes, the wait in seconds at offset 12, behind the fields shared
    // with the scroll answers.
    case 106: UsePost(AutoCheckWaitText(body.I32(12))); break;
    case 107: UsePost(NuvorItemManager::Text(1900016)); break;
    default: NuvorItemManager::ShowError(result); break;
    }
    // Every case breaks out to this point, so the lock for this opcode is released whatever the
    // result. An early return added to a case would leave it held.
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(RCM_ITEM_AUTO_CHECK));
    return 0;
}

int Unflat_ItemUseFireCracker(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_FIRECRACKER, kScrollUseAnswerSize)) return 1;
    // The length check comes first, so a short answer drops the pending request even with this
    // content switched off. A complete answer is ignored while it is off.
    if (!UseContentOn(60)) return 0;
    NuvorItemSlotManager* slots = UseSlots();
    if (!slots) return 0;
    const ScrollAnswerFields a = ReadScrollAnswer(body);
    if (a.result != 0)
        slots->ConsumableUseRefused(a.result);
    else
        slots->FireCrackerResult(a.type, a.id, a.inven, a.slot, a.stack);
    return 0;
}

int Unflat_ItemFireCrackerNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_FIRECRACKER_NOTICE, kFireCrackerNoticeSize)) return 1;
    if (!UseContentOn(60) || !g_pSceneGraph) return 0;
    EntityObjectClass* player = g_pSceneGraph->FindEntity(NuvorID2(body.U32(0), body.U32(4)));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    // The item type is looked up in the scripts because the item belongs to whichever player the
    // notice names and need not be in the local inventory.
    const CItemScript* script = scripts ? scripts->Find(int(body.U32(8))) : nullptr;
    if (!player || player->GetKind() != 3 || !script) return 0;
    const int kind = script->GetAttribute(59);
    // Attribute 59 picks the effect: 1 gives entry 84, 2 gives 85 and 3 gives 86 of group 10.
    // Other values start nothing.
    if (kind >= 1 && kind <= 3) StartEffectOn(player, FindCatalogEffect(10, 83 + kind));
    return 0;
}

int Unflat_ItemEffectNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_EFFECT_NOTICE, kItemEffectNoticeSize)) return 1;
    // Nothing is started until the local player's own actor has loaded, even when the effect
    // belongs to another entity.
    if (!g_pPlayerEntity || !g_pPlayerEntity->HasLoadedActor() || !g_pSceneGraph) return 0;
    if (EntityObjectClass* entity = g_pSceneGraph->FindEntity(NuvorID2(body.U32(0), body.U32(4))))
        StartEffectOn(entity, FindCatalogEffect(0, 133));
    return 0;
}

int Unflat_ItemTimeNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_TIME, kItemTimeNoticeSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    // The item is found by its id alone. If it is not held, the notice ends here and no bag is
    // closed.
    NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(4)) : nullptr;
    if (!item) return 0;
    const int timeKind = item->GetAttribute(78);
    const int32_t seconds = body.I32(10);
    const int slot = body.U8(9);
    if (seconds != 0) {
        // How the time is stored depends on attribute 78. For 0 and 1000000 the expiry is cleared;
        // below 1000000 the seconds are stored as sent; above it they are added to the frame
        // clock, so a clock of 5000 and 600 seconds give 5600. With this content off, neither
        // stamp nor expiry changes.
        if (UseContentOn(154)) {
            item->StampTime();
            if (timeKind == 0 || timeKind == 1000000)
                item->SetExpireTime(0);
            else if (timeKind < 1000000)
                item->SetExpireTime(seconds);
            else
                item->SetExpireTime(FrameClockNow() + seconds);
        }
    } else {
        // An expired bag closes the inventory it opened (equipment slots 15-17 open 2-4, 29 opens 5).
        if (item->GetAttribute(56) != 0) item->SetAttribute(56, 0);
        if (item->GetAttribute(57) != 0) item->SetAttribute(57, 0);
        if (slot == 29 || (slot >= 15 && slot <= 17)) {
            // Slot 15 gives inventory 2, 16 gives 3 and 17 gives 4; slot 29 does not fit the
            // subtraction and is set to 5 by hand.
            const int bagInven = slot == 29 ? 5 : slot - 13;
            // The inventory window must not stay on a bag that is gone: it goes back to the main bag.
            if (slots->CloseInventory(bagInven) && (slots->shownBagInven == bagInven || slots->wantedBagInven == bagInven)) {
                slots->shownBagInven = 1;
                slots->ShowBag(1);
            }
        }
        // Comes after the bag has been closed, so the weight is worked out from what remains.
        slots->UpdateWeight(true);
        item->SetExpireTime(0);
    }
    // The item is named in the line when its time has run out. Kinds 0 and 1000000, whose expiry
    // is cleared above, are left out. Item type 28 gets its own wording.
    if (timeKind != 0 && timeKind != 1000000 && seconds <= 0)
        UsePost(std::string(item->GetName()) + NuvorItemManager::Text(item->GetAttribute(IAT_ITEM_TYPE) == 28 ? 1656 : 1659));
    return 0;
}

int Unflat_ItemUseBuff(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_BUFF, kUseBuffAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    if (!slots) return 0;
    const int32_t result = body.I32(0);
    // May be null if the item has gone since the request was sent, so the refusal paths test it
    // before clearing its in-use mark.
    NuvorItem* item = slots->FindItemByItemId(body.U32(8));
    const int skill = body.U16(14);
    // An answer outside the scroll skills changes nothing but still ends the request.
    if (skill >= 40961 && skill <= 41173) {
        if (result != 0) {
            if (item) item->inUse = false;
            // Code 100 is looked up among the item errors; the other refusals are skill errors
            // with their own texts.
            if (result == 100)
                NuvorItemManager::ShowError(100);
            else
                ShowSkillError(result);
        } else {
            // The item is passed on without a test, so the slot manager's method has to cope with
            // null.
            slots->UseBuffSkillItemResult(item);
        }
    } else if (item) {
        item->inUse = false;
    }
    // Reached by success, refusal and an unexpected skill number alike, so the next item request
    // is not held up by this one.
    slots->ClearPendingRequest();
    return 0;
}

int Unflat_ItemUseLuckBag(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_LUCKBAG, kScrollUseAnswerSize)) return 1;
    const ScrollAnswerFields a = ReadScrollAnswer(body);
    // The result is not tested here: a refusal goes to the same method as a success, with the code
    // as its first argument.
    if (NuvorItemSlotManager* slots = UseSlots()) slots->RegionTeleportResult(a.result, a.type, a.id, a.inven, a.slot);
    return 0;
}

int Unflat_ItemUseExp(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseAnswerShort(body, RCM_ITEM_USE_EXP, kUseExpAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    if (!slots) return 0;
    const int result = body.U8(0);
    if (result != 0) {
        slots->ConsumableUseRefused(result);
        return 0;
    }
    const uint32_t type = body.U32(13), id = body.U32(17);
    // The clock of the timed kinds runs on server seconds with a length in seconds.
    NuvorItem* item = slots->FindItem(NuvorID2(type, id));
    // An item that is not found counts as kind 0 with no cooldown, so it is handled as untimed,
    // and the result is still passed on.
    const int kind = item ? item->GetAttribute(IAT_ITEM_TYPE) : 0;
    const int coolTime = item ? item->GetAttribute(23) : 0;
    const bool timed = kind == 262 || kind == 267;
    // For kinds 262 and 267 the cooldown is turned from thousandths into whole seconds, so 30000
    // becomes 30, and the start is the server time. Other kinds pass the attribute unchanged with
    // a start of 0.0. Length and start must stay in matching units.
    slots->ExpItemResult(type, id, body.U8(21), body.U8(22), timed ? coolTime / 1000 : coolTime,
                         timed ? double(g_ServerTime.Now()) : 0.0);
    return 0;
}

int Unflat_ItemCooldown(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_COOLDOWN, kItemCooldownNoticeSize)) return 1;
    if (NuvorItemSlotManager* slots = UseSlots())
        slots->OnCoolDownNotice(body.U8(0), body.I32(1), int(body.U32(5)), int(body.U32(9)));
    return 0;
}

int Unflat_ItemSkillItemResult(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_SKILL_ITEM_RESULT, kSkillItemResultSize)) return 1;
    NuvorItemSlotManager* slots = UseSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(6)) : nullptr;
    if (!item) return 0;
    // This is the count left after the use, not the amount taken: it replaces the stack, and 0
    // means the item is used up.
    const int stack = body.U8(10);
    if (stack != 0) {
        item->SetCurStack(stack, "Use Skill Item Result");
        return 0;
    }
    // The line is built before the slot is emptied, because it needs the item's name and the item
    // must not be touched after its deletion.
    UsePost(std::string(item->GetName()) + NuvorItemManager::Text(3306));
    slots->DeleteSlotItem(item, __LINE__, "Network/NetGameFunction", "Use Skill Item Result");
    return 0;
}


namespace {
// The name of an item type, empty when the type is unknown.
const CItemScript* GainScript(uint32_t type) {
    // Returns the whole script entry, not just the name, because callers also read its attributes.
    // Null covers a missing manager as well as an unknown type.
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
    return scripts ? scripts->Find(int(type)) : nullptr;
}
// The text's "%s" takes the name and its "%d"s the values in order.
std::string FormatGain(int number, const std::string& name, std::initializer_list<int> values = {}) {
    // The name goes first and the numbers follow as text, so a call with 10 and 20 gives the three
    // fields name, "10", "20". The message text must have its places in that order.
    std::vector<std::string> fields = {name};
    for (int value : values) fields.push_back(std::to_string(value));
    // Texts 1500314, 1500315, 1500316 and 2006206, each with its name place and value places.
    return FillPlaces(NuvorItemManager::Text(number), fields);
}
}  // namespace

int Unflat_ItemGainNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_GAIN_NOTICE, kItemGainNoticeSize)) return 1;
    // The type starts at byte 1, right after the byte that picks the wording. A type without a
    // script ends the notice, as there would be no name to show.
    const CItemScript* script = GainScript(body.U32(1));
    if (!script) return 0;
    std::string text;
    switch (body.U8(0)) {
    case 1: text = FormatGain(1500316, script->name); break;
    case 2: text = FormatGain(1500315, script->name); break;
    // The name with the two level bounds of the item (use level and its maximum).
    case 3: text = FormatGain(1500314, script->name, {script->GetAttribute(27), script->GetAttribute(46)}); break;
    default: break;
    }
    UsePost(text);
    return 0;
}

int Unflat_ItemGainList(CProtocolData* packet) {
    MessageBody body(packet);
    if (UseNoticeShort(body, RCM_ITEM_GAIN_LIST, kItemGainListHeader)) return 1;
    // Both leading bytes must be 0 for the list to be read; the count is in the third.
    if (body.U8(0) != 0 || body.U8(1) != 0) return 0;
    // The count is cut to the entries the list holds and the body carries.
    int count = std::min<int>(body.U8(2), kItemGainListEntries);
    // The length check above ensures the header is there, so the subtraction cannot go below zero.
    // The division drops a partial last entry: a count of 5 with room for two and a half entries
    // reads 2.
    count = std::min<int>(count, (body.Size() - kItemGainListHeader) / kItemGainEntrySize);
    for (int i = 0; i < count; ++i) {
        const int32_t at = kItemGainListHeader + i * kItemGainEntrySize;
        // Byte 8 of an entry marks its sort, and those without 'i' are passed over. Skipping one
        // does not shift the rest, since each position is worked out from the index.
        if (body.U8(at + 8) != 'i') continue;
        const CItemScript* script = GainScript(body.U32(at));
        if (!script) continue;
        // The listed item types are announced in a line of their own; entries of other types are
        // passed over silently.
        switch (script->GetAttribute(IAT_ITEM_TYPE)) {
        case 85: case 88: case 96: case 109: case 117: case 225: UsePost(FormatGain(2006206, script->name)); break;
        default: break;
        }
    }
    return 0;
}

void RegisterItemUseProtocols(CDisposer& core) {
    // A null writer marks a kind that is received and not sent through this table. The scroll
    // kinds use one opcode for both directions, so their rows carry a writer and a reader. A new
    // message needs its row here to reach its handler.
    static const ProtocolKindRow kKinds[] = {
        {RCM_ITEM_POTION_USED_NOTICE, nullptr, Unflat_ItemPotionUsedNotice},
        {RCM_ITEM_TARGET_NOTICE, nullptr, Unflat_ItemTargetNotice},
        {RCM_ITEM_SKILL_ITEM_RESULT, nullptr, Unflat_ItemSkillItemResult},
        {RCM_ITEM_USE_POTION_ANSWER, Flat_Bytes10, Unflat_ItemUsePotionAnswer},
        {RCM_ITEM_USE_SCROLL, Flat_ItemUseScroll, Unflat_ItemUseScrollAnswer},
        {RCM_ITEM_AUTO_CHECK, Flat_Bytes14, Unflat_ItemAutoCheck},
        {RCM_ITEM_USE_FIRECRACKER, Flat_Bytes10, Unflat_ItemUseFireCracker},
        {RCM_ITEM_FIRECRACKER_NOTICE, nullptr, Unflat_ItemFireCrackerNotice},
        {RCM_ITEM_EFFECT_NOTICE, nullptr, Unflat_ItemEffectNotice},
        {RCM_ITEM_TIME, nullptr, Unflat_ItemTimeNotice},
        {RCM_ITEM_USE_SCROLL_EX, Flat_ItemUsePartyScroll, Unflat_ItemUsePartyScrollAnswer},
        {RCM_ITEM_USE_BUFF, Flat_Bytes16, Unflat_ItemUseBuff},
        {RCM_ITEM_USE_LUCKBAG, Flat_Bytes18, Unflat_ItemUseLuckBag},
        {RCM_ITEM_USE_EXP, Flat_Bytes10, Unflat_ItemUseExp},
        {RCM_ITEM_COOLDOWN, nullptr, Unflat_ItemCooldown},
        {RCM_ITEM_GAIN_NOTICE, nullptr, Unflat_ItemGainNotice},
        {RCM_ITEM_GAIN_LIST, nullptr, Unflat_ItemGainList},
    };
    RegisterItemUseAnswers(core);
    // The count covers the rows of this table; the kinds added by the call above are not part of
    // the traced number.
    const int registered = RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
    char line[96];
    std::snprintf(line, sizeof line, "item use messages: %d kinds registered (0x1408-0x1478)", registered);
    DeveloperTrace(line);
}
