/*
 * Carries the item pet protocol between the server and the client's pet entity, the active pet
 * item and the pet window. Registration binds opcodes to packers and handlers; a handler first
 * checks the body length, returning 1 when it is too short and 0 otherwise, and then checks the
 * result byte where the answer has one. Requests mostly start with the active pet item's
 * reference, so they fail when exactly one such item can't be found. Handlers put values for the
 * window on the shared pet board before telling the window of a change. After most changes a fresh
 * information request goes out, and its answer writes the server's figures into the pet, the board
 * and the item.
 */
#include "Network/ItemPetMessages.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/ItemPetErrors.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "PathFind/PathFindProtocols.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "effectengine/CommandEffects.h"
#include "effectengine/EffectSystem.h"
#include "item/EquipManager.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/RegionMgr.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace worldmsg;

namespace {

// Reported under code 6200 when the item reference in an answer differs from the active pet item.
// The handler then stops without touching the pet or its item.
constexpr const char* kInfoMismatch = "Pet Item Server Info != Client Info";
constexpr const char* kDeepTrace =
    "The pet item the server names differs from the client's; a deep trace of the pet item is needed.";

// True means the body is too short, and the handler has to return 1 before reading a field. The
// needed size reaches at least past the last offset read: the dismiss answer reads its slot at
// offset 10, so it asks for 11 bytes.
bool ItemPetShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Pet Notice Error");
}

CPlayer* Local() { return g_pPlayerEntity; }

bool PetWindow() { return screens::WindowExists(screens::kPetWindow); }

// The pet window hears a change about a pet number.
void TellPetWindow(int change, int number) {
    // The message to the window carries just the change code, so the number has to be on the board
    // before the window is told.
    itempet::GetPetBoard().number = number;
    screens::TellWindow(screens::kPetWindow, change);
}

// Null both without a local player and with a player who has no pet, so one test of the result
// covers the two cases.
ItemPetEntity* LocalPet() { return HasItemPet(Local()) ? Local()->itemPet : nullptr; }

int LocalPetNumber() { return GetItemPetNumber(Local()); }

// Null for a type that has no script or whose attribute 0 is not a pet kind, which keeps a type
// sent by the server from being treated as a pet item unless it is one.
const CItemScript* PetScript(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    return script && IsPetItemKind(script->GetAttribute(0)) ? script : nullptr;
}

// Type, id, bag and slot must all agree; the same item in another slot is a mismatch. A null item
// never matches, so callers may pass a failed search straight in.
bool Matches(const NuvorItem* item, uint32_t type, uint32_t id, int inven, int slot) {
    return item && item->GetId().type == type && item->GetId().id == id && item->inven == inven && item->slot == slot;
}

// A null item is allowed: the slot manager is still told the new state. The put-away stamp is set
// on the way in, not when the pet comes out.
void MarkPetItems(NuvorItem* item, bool out) {
    if (item) {
        item->petOut = out ? 1 : 0;
        if (!out) item->StampPetPutAway();
    }
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->MarkPetItems(out);
}

// The 10-byte head of every pet request: the active pet item's reference.
bool WithReference(worldmsg::Request& request) {
    // Writes type (4 bytes), id (4), bag (1) and slot (1). Nothing is appended when it returns
    // false, and it has to run before other fields are added because the reference comes first in
    // the body.
    NuvorItem* item = FindActivePetItem(Local());
    if (!item) return false;
    request.U32(item->GetId().type).U32(item->GetId().id).U8(uint8_t(item->inven)).U8(uint8_t(item->slot));
    return true;
}

// Send returns 0 on success, hence the comparison. Without a single active pet item nothing is
// sent and the result is false.
bool SendReferenced(uint32_t opcode) {
    worldmsg::Request request;
    return WithReference(request) && request.Send(opcode) == 0;
}

// For blocks the caller has already packed: the bytes go out unchanged, and the block must hold at
// least the given number of bytes.
bool SendBlock(uint32_t opcode, const uint8_t* block, size_t size) {
    if (!Local() || !block) return false;
    return worldmsg::Request().Bytes(block, size).Send(opcode) == 0;
}

// Pet abilities belong to pairs of pet numbers: 3 and 10 pass for the carrier messages, 8 and 12
// for the healing ones.
bool PetIs(int a, int b) {
    const int number = LocalPetNumber();
    return number == a || number == b;
}

float Distance3(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Another player summoned a pet: stage byte at 12 (stage - 1), then the costume or the activity.
int OtherSummon(CProtocolData* packet, uint32_t opcode, int32_t size, bool styled) {
    MessageBody body(packet);
    if (ItemPetShort(body, opcode, size)) return 1;
    CPlayer* owner = FindPlayer(body.U32(4));
    // An owner who already has a pet keeps it, so a repeated summon notice does not create a
    // second one.
    if (!owner || owner->itemPet) return 0;
    const uint32_t type = body.U32(8);
    const CItemScript* script = PetScript(type);
    const int number = script ? GetItemPetIndex(script->GetAttribute(0)) : 0;
    // The wire stage runs from 0 to 2 and the entity's from 1 to 3, so a byte of 2 creates a stage
    // 3 pet and a byte of 3 is dropped. A pet number of 0 means the type gave no known pet.
    const int stage = body.U8(12);
    if (!number || stage > 2) return 0;
    // The styled form has two costume bytes at 13 and 14, which moves the activity byte from 13 to
    // 15. They are passed in reverse: byte 14 takes the place of costume / 256 in the local summon
    // and byte 13 that of costume % 256. The plain form passes -1 for both.
    ItemPetEntity* pet = styled ? CreateItemPet(owner, number, stage + 1, body.U8(14), body.U8(13))
                                : CreateItemPet(owner, number, stage + 1, -1, -1);
    if (!pet) return 0;
    SetItemPetActive(owner, body.U8(styled ? 15 : 13) != 0);
    pet->petItemType = type;
    pet->UpdateStatBonus();
    return 0;
}

// Dismissal and death share the body and the removal; the dying flag is the one difference handed
// to RemoveItemPet.
int OtherLeaves(CProtocolData* packet, uint32_t opcode, bool dying) {
    MessageBody body(packet);
    if (ItemPetShort(body, opcode, 8)) return 1;
    RemoveItemPet(FindPlayer(body.U32(4)), true, dying);
    return 0;
}

// A result byte: E (the pet error text) when it is not 0.
bool Refused(int result) {
    // Zero is success. A true result means the error text has already been shown, so the caller
    // just stops.
    if (result == 0) return false;
    ShowItemPetError(result);
    return true;
}

// The summoned kind's window is made ready before the pet window shows it.
void PrepareSummonedKindWindow(int number, NuvorItem* item) {
    if (!PetWindow()) return;
    // The board keeps a plain pointer to the item, not a copy. It is set before the window is
    // told, so the window can read it while handling the change.
    itempet::GetPetBoard().summonedItem = item;
    TellPetWindow(itempet::kPetSummoned, number);
}

// The put-away answer and the pet's death: the kind window and the mini status let the pet go.
void PetRemovedFromWindows(int number) {
    if (!PetWindow()) return;
    // The reverse of the summon order: the window is told while the item pointer is still on the
    // board, and the pointer is dropped afterwards.
    TellPetWindow(itempet::kPetRemoved, number);
    itempet::GetPetBoard().summonedItem = nullptr;
}

// Does nothing for a null entity, for an effect the catalog doesn't know (a negative id) or for an
// entity without an effect list, so callers needn't test for these.
void CatalogOn(EntityObjectClass* entity, int group, int index) {
    if (!entity) return;
    GameEffectInfo info = FindCatalogEffect(group, index);
    if (info.id >= 0 && entity->GetEffectList()) CreateEntityEffect(info, entity, entity->GetEffectList());
}

}  // namespace

itempet::PetBoard& itempet::GetPetBoard() {
    // One board for the whole run, built on the first call. It is returned by reference because
    // handlers write into it in place, and its values stay until a later message overwrites them.
    static PetBoard board;
    return board;
}

NuvorItem* itempet::SummonedPetItem() {
    // The summoned item pointer is updated only while the pet window exists. Without the window it
    // may be out of date, so null is returned instead of the stored pointer.
    return screens::WindowExists(screens::kPetWindow) ? GetPetBoard().summonedItem : nullptr;
}

// Gives an item only when there is exactly one. Two active pet items are as much a failure as
// none, because a request or answer could not be tied to one of them.
NuvorItem* FindActivePetItem(const CPlayer* player) {
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    std::vector<NuvorItem*> found;
    if (!slots || slots->FindActivePetItem(found) != 1 || found.size() != 1) return nullptr;
    return found.front();
}

// ---------------------------------------------------------------- requests

bool RequestItemPetInfo() { return HasItemPet(Local()) && SendReferenced(kItemPetInfoOpcode); }

bool RequestItemPetDismiss() { return HasItemPet(Local()) && SendReferenced(kItemPetDismissOpcode); }

// The 10 bytes here are the food's reference, not the pet item's, and the caller's item is packed
// without looking for a local pet.
bool RequestItemPetFeed(const NuvorItem& food) {
    ItemRequestBlock reference;
    reference.Ref(&food);
    return worldmsg::Request().Bytes(reference.Data(), 10).Send(kItemPetFeedOpcode) == 0;
}

// The distance counts height as well as ground distance, and the limit itself passes: a pet off by
// 900 in x and 1200 in z is exactly 1500 away and may still be sent. The pet's number is not
// tested here; CarrierAnswer tests it when the answer arrives.
bool RequestPetCarrierReady() {
    ItemPetEntity* pet = LocalPet();
    if (!pet || !pet->activeFlag || Distance3(pet->position, Local()->position) > 1500.0f) return false;
    return SendReferenced(kItemPetCarrierReadyOpcode);
}

bool RequestPetCarrierMove() {
    return HasActiveItemPet(Local()) && PetIs(3, 10) && SendReferenced(kItemPetCarrierMoveOpcode);
}

bool RequestPetCarrierCancel() {
    return HasActiveItemPet(Local()) && PetIs(3, 10) && SendReferenced(kItemPetCarrierCancelOpcode);
}

bool RequestPetHeal() { return HasActiveItemPet(Local()) && PetIs(8, 12) && SendReferenced(kItemPetHealOpcode); }

// The window's reply has three cases: 0 sends nothing, 2 sends a setting byte of 1, and another
// value sends 0. The byte follows the 10-byte reference, which gives the 11 bytes the registered
// packer takes.
bool RequestPetAutoHeal() {
    if (!Local() || !PetIs(8, 12)) return false;
    const int autoUse = screens::AskWindow(screens::kPetWindow, itempet::kAskPetAutoUse);
    worldmsg::Request request;
    if (autoUse == 0 || !WithReference(request)) return false;
    return request.U8(autoUse == 2 ? 1 : 0).Send(kItemPetAutoHealOpcode) == 0;
}

// An array parameter is a plain pointer in C++, so the lengths in these four signatures are not
// enforced. The caller must supply 10, 20, 20 and 34 readable bytes; a null pointer just returns
// false.
bool RequestPetRevival(const uint8_t reference[10]) { return SendBlock(kItemPetReviveOpcode, reference, 10); }
bool RequestPetRevivalByItem(const uint8_t block[20]) { return SendBlock(kItemPetReviveByItemOpcode, block, 20); }
bool RequestPetRebirthCount(const uint8_t block[20]) { return SendBlock(kItemPetRebirthCountOpcode, block, 20); }
bool RequestPetCombination(const uint8_t block[34]) { return SendBlock(kItemPetCombinationOpcode, block, 34); }

namespace {
// Shared start of the looting requests: it refuses pets that don't loot and writes the reference,
// so it must be called on an empty request before the other fields are added.
bool LootingRequest(worldmsg::Request& request) {
    ItemPetEntity* pet = LocalPet();
    return pet && pet->IsLootingPet() && WithReference(request);
}
// Copies each float's bit pattern instead of converting its value: 1.0f goes out as 0x3F800000,
// where a plain conversion to an integer would send 1 and lose fractions.
worldmsg::Request& Floats(worldmsg::Request& request, const float v[3]) {
    for (int i = 0; i < 3; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v[i], sizeof bits);
        request.U32(bits);
    }
    return request;
}
}  // namespace

// The body is 10 bytes of reference, 4 of state and two positions of 12, which is the 38 bytes of
// the registered packer. A change to the fields must change the packer too. This opcode has no
// answer handler, so true means just that the request was sent.
bool ReportPetMove(uint32_t state, const float petPosition[3], const float destination[3]) {
    worldmsg::Request request;
    if (!LootingRequest(request)) return false;
    request.U32(state);
    Floats(request, petPosition);
    Floats(request, destination);
    return request.Send(kItemPetMoveOpcode) == 0;
}

bool RequestPetPickup(uint32_t typeWord, uint32_t id) {
    worldmsg::Request request;
    if (!LootingRequest(request)) return false;
    // Set after the looting check, so a pet that can't loot leaves no pending request behind. A
    // refused pickup or the picked-item notice for the local player clears it.
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->request.requestPending = 1;
    return request.U32(typeWord).U32(id).Send(kItemPetPickupOpcode) == 0;
}

bool RequestLootFilter(uint16_t mask) {
    worldmsg::Request request;
    if (!LootingRequest(request)) return false;
    // The mask goes low byte first: 0x0102 is sent as 0x02, then 0x01.
    return request.U8(uint8_t(mask)).U8(uint8_t(mask >> 8)).Send(kItemPetLootFilterOpcode) == 0;
}

// ---------------------------------------------------------------- the local player's pet

int UnFlat_ITEMPET_Summon(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetSummonOpcode, 17)) return 1;
    CPlayer* player = Local();
    NuvorItemSlotManager* slots = LocalSlots();
    // Cleared before the result is looked at, so a refused summon also ends the pending request
    // and the player can try again.
    if (slots) slots->ClearPendingRequest();
    const bool window = PetWindow();
    if (Refused(body.U8(0))) {
        if (window) itempet::GetPetBoard().summonedItem = nullptr;
        return 0;
    }
    if (!player || player->itemPet) return 0;
    NuvorItem* item = FindActivePetItem(player);
    if (!item) return 0;
    if (!Matches(item, body.U32(1), body.U32(5), body.U8(9), body.U8(10))) {
        SendBugReport(6200, kInfoMismatch, kDeepTrace);
        return 0;
    }
    const int number = GetItemPetIndex(item->GetAttribute(0));
    // The item goes on the board and the window is told before the pet entity is created, so the
    // window can't count on the entity at that moment.
    PrepareSummonedKindWindow(number, item);
    MarkPetItems(item, true);
    // Option 60 packs two costume values in one number: 515 splits into 2 and 3. Option 41 holds
    // the stage counted from 0, hence the added 1.
    const int costume = item->GetOption(60);
    ItemPetEntity* pet = CreateItemPet(player, number, item->GetOption(41) + 1, costume / 256, costume % 256);
    const bool active = body.U8(12) != 0;
    if (pet) {
        SetItemPetActive(player, active);
        // Option 61 is where the loot filter answer stores the mask, so a newly summoned looting
        // pet takes up the filter last set on its item.
        if (pet->IsLootingPet()) pet->lootFilter = uint32_t(item->GetOption(61));
        pet->petItemType = item->GetId().type;
        pet->UpdateStatBonus();
        // Must follow the creation of the pet, because the information request is sent only when
        // the local player has one.
        RequestItemPetInfo();
    }
    Post(Text(active ? 5046 : 5253), 6);
    if (!active && window) TellPetWindow(itempet::kPetSummonedResting, number);
    return 0;
}

int UnFlat_ITEMPET_Info(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetInfoOpcode, kItemPetInfoAnswerSize)) return 1;
    if (Refused(body.U8(0))) return 0;
    ItemPetEntity* pet = LocalPet();
    if (pet) {
        // The packet counts stages from 0. The new stage is set before the bonus update so that
        // the update sees it.
        pet->SetStage(body.U8(1) + 1);
        pet->UpdateStatBonus();
    }
    // The board is filled completely before the window is told, since the window takes the figures
    // from there. Without a pet or a window this part is skipped, but the item below is still
    // updated.
    if (pet && PetWindow()) {
        itempet::PetBoard::Info& info = itempet::GetPetBoard().info;
        info.level = body.U8(1) + 1;
        info.lifeTime = body.I32(6);
        info.feedExp = body.I32(10);
        info.cooldown = body.I32(14);
        info.hungerTime = body.I32(32);
        info.rebirthCount = body.U8(37);
        TellPetWindow(itempet::kPetInfoAnswered, pet->petNumber);
    }
    if (NuvorItem* item = FindActivePetItem(Local())) {
        // The feed experience is split over two options: 1000 is stored as 3 in option 42 and 232
        // in option 43, because 3 * 256 + 232 = 1000. The revival handlers write the same pair.
        const int32_t packed = body.I32(10);
        item->SetOption(41, body.U8(1));
        item->SetOption(42, packed / 256);
        item->SetOption(43, packed % 256);
        item->SetOption(44, body.U8(36));
        // The board takes the rebirth count in either case; the item's option 77 is written only
        // with content 179 switched on.
        if (ContentOn(179)) item->SetOption(77, body.U8(37));
    }
    return 0;
}

int UnFlat_ITEMPET_Dismiss(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetDismissOpcode, 11)) return 1;
    if (Refused(body.U8(0))) return 0;
    CPlayer* player = Local();
    if (!HasItemPet(player)) return 0;
    NuvorItem* item = FindActivePetItem(player);
    if (!Matches(item, body.U32(1), body.U32(5), body.U8(9), body.U8(10))) {
        SendBugReport(6200, kInfoMismatch, kDeepTrace);
        return 0;
    }
    // The pet number is read from the entity, so the window has to be told before RemoveItemPet
    // takes the pet away.
    PetRemovedFromWindows(player->itemPet->petNumber);
    MarkPetItems(item, false);
    RemoveItemPet(player, true, false);
    Post(Text(5047), 6);
    return 0;
}

// This notice has no result byte, so the item reference starts at offset 0 and not at 1 as in the
// summon and dismiss answers.
int UnFlat_ITEMPET_PetDead(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetDeadOpcode, 10)) return 1;
    CPlayer* player = Local();
    if (!player) return 0;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    // Searches directly instead of through FindActivePetItem, because the count is needed to
    // report a wrong number of active items apart from a wrong item.
    std::vector<NuvorItem*> found;
    const int count = slots ? slots->FindActivePetItem(found) : 0;
    NuvorItem* item = count == 1 ? found.front() : nullptr;
    const bool matches = Matches(item, body.U32(0), body.U32(4), body.U8(8), body.U8(9));
    if (!HasItemPet(player)) {
        SendBugReport(6200, "UnFlat_ITEMPET_PetDead[==> Pet is not Active]", kDeepTrace);
        // With no pet entity there is nothing to remove, but an item that matches the server's is
        // still marked as put away so that it doesn't stay out.
        if (matches) MarkPetItems(item, false);
        return 0;
    }
    if (count != 1) {
        SendBugReport(6200, "Pet Item Server Count != Client Count", kDeepTrace);
        return 0;
    }
    if (!matches) {
        SendBugReport(6200, kInfoMismatch, kDeepTrace);
        return 0;
    }
    MarkPetItems(item, false);
    // Option 47 marks the pet as dead on its item; both revival handlers set it back to 0.
    item->SetOption(47, 1);
    PetRemovedFromWindows(player->itemPet->petNumber);
    RemoveItemPet(player, true, true);
    Post(Text(5040), 6);
    return 0;
}

int UnFlat_ITEMPET_Feed(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetFeedOpcode, 8)) return 1;
    if (Refused(body.U8(0))) return 0;
    ItemPetEntity* pet = LocalPet();
    if (!pet) return 0;
    if (PetWindow()) {
        itempet::PetBoard& board = itempet::GetPetBoard();
        // The copies start at offset 0, so the result byte, 0 at this point, is part of the first
        // word and of the stored bytes. The board needs its own copy because the window may read
        // it after the packet is gone.
        board.foodWords[0] = body.U32(0);
        board.foodWords[1] = body.U32(4);
        board.food.assign(body.Bytes(0), body.Bytes(0) + body.Size());
        TellPetWindow(itempet::kPetFed, pet->petNumber);
    }
    RequestItemPetInfo();
    // Mode 2 is the one the hungry notice sets, so feeding ends it. If that notice had saved mode
    // 0 or 1, nothing more is set here; with 3, for example, the pet goes to mode 0 and not back
    // to 3.
    if (pet->effectMode == 2) {
        pet->StopModeEffect(2);
        if (pet->savedEffectMode != 0 && pet->savedEffectMode != 1) pet->SetMode(0);
    }
    Post(Text(5248), 6);
    return 0;
}

// The fields of the notice are not read. It prompts an information request, and the values arrive
// with that answer; the refresh notice works the same way without a text line.
int UnFlat_ITEMPET_InfoChanged(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetInfoChangedOpcode, 9)) return 1;
    Post(Text(5031), 6);
    RequestItemPetInfo();
    return 0;
}

int UnFlat_ITEMPET_Refresh(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetRefreshOpcode, 10)) return 1;
    RequestItemPetInfo();
    return 0;
}

int UnFlat_ITEMPET_Grow(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetGrowOpcode, 11)) return 1;
    CPlayer* player = Local();
    // The new stage counted from 0: 1 stands for stage 2 and 2 for stage 3. Another value is
    // dropped, since a pet does not grow into its first stage.
    const int next = body.U8(10);
    if (!HasItemPet(player) || (next != 1 && next != 2)) return 0;
    ItemPetEntity* pet = player->itemPet;
    // A pet already at or past the new stage ignores the notice, so a late or repeated one can't
    // shrink it or play the effect again.
    if (pet->GetStage() >= next + 1) return 0;
    pet->StartPetEffect(52);
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorActorInstance* instance = pet->GetActor() ? pet->GetActor()->GetActorInstance() : nullptr;
    // The style change takes the pet number counted from 0 and both the old and the new stage, so
    // it has to run while the entity still holds the old one. The instance is null when the pet
    // has no actor.
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangePetStyle(pet->petNumber - 1, instance, pet->GetStage(), next + 1,
                                  scripts ? scripts->Find(int(body.U32(0))) : nullptr);
    pet->UpdateStatBonus();
    SetItemPetActive(player, true);
    if (PetWindow()) screens::Deliver(screens::kPetWindow, itempet::kPetGrown, next + 1);
    screens::TellWindow(screens::kPetLootPickWindow, itempet::kPetStageRaised);
    // The stage itself arrives with the information answer.
    RequestItemPetInfo();
    // Written at once, counted from 0, in the same form the information answer uses.
    if (NuvorItem* item = FindActivePetItem(player)) item->SetOption(41, next);
    Post(Text(4051), 6);
    return 0;
}

int UnFlat_ITEMPET_Emote(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetEmoteOpcode, 1)) return 1;
    ItemPetEntity* pet = LocalPet();
    if (!pet) return 0;
    pet->emoteFlag = 1;
    Post(Text(5252), 6);
    if (PetWindow()) TellPetWindow(itempet::kPetEmoted, pet->petNumber);
    return 0;
}

int UnFlat_ITEMPET_Activity(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetActivityOpcode, 1)) return 1;
    if (!HasItemPet(Local())) return 0;
    const bool active = body.U8(0) != 0;
    SetItemPetActive(Local(), active);
    if (!active) Post(Text(5250), 6);
    return 0;
}

int UnFlat_ITEMPET_Hungry(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetHungryOpcode, 4)) return 1;
    ItemPetEntity* pet = LocalPet();
    if (!pet) return 0;
    // Remembers what the pet was doing for the feed handler. Mode 1 is not saved, so an earlier
    // saved value survives it; a second hungry notice in a row saves 2.
    if (pet->effectMode != 1) pet->savedEffectMode = pet->effectMode;
    // The running mode's effect is stopped before mode 2 starts, while effectMode still names it.
    pet->StopModeEffect(pet->effectMode);
    pet->SetMode(2);
    Post(Text(5249), 6);
    return 0;
}

// ---------------------------------------------------------------- carrier pets

namespace {
constexpr int kCarrierDestinationRefused = 64;

// Callers use LocalPet() without a null test of their own, relying on the pet number check here. A
// refusal shows its text; a missing pet item or another kind of pet ends the answer silently.
bool CarrierAnswer(const MessageBody& body) {
    if (Refused(body.U8(0))) return false;
    return PetIs(3, 10) && FindActivePetItem(Local()) != nullptr;
}
}  // namespace

int UnFlat_ITEMPET_CarrierReady(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetCarrierReadyOpcode, 1)) return 1;
    if (!CarrierAnswer(body)) return 0;
    RequestItemPetInfo();
    // Mode 3 lasts until the move, end or cancel message stops it.
    LocalPet()->SetMode(3);
    Post(Text(5049), 6);
    return 0;
}

int UnFlat_ITEMPET_CarrierMove(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetCarrierMoveOpcode, 13)) return 1;
    // Code 64 (the destination refuses the carrier) has its own line; the pet error table has none.
    if (body.U8(0) == kCarrierDestinationRefused) {
        Post(Text(700519), 12);
        return 0;
    }
    if (!CarrierAnswer(body)) return 0;
    CPlayer* player = Local();
    // The waiting effect ends and fresh information is requested before the position is checked,
    // so an unusable destination still gets the pet out of mode 3.
    LocalPet()->StopModeEffect(3);
    RequestItemPetInfo();
    Vector3 to = VecAt(body, 1);
    if (BadPosition(kItemPetCarrierMoveOpcode, to)) return 0;
    // A tile is 262144 units wide, and the cast drops the fraction: x = 655360 gives 2.5, so tile
    // 2.
    const int tx = int(to.x * (1.0f / 262144.0f)), tz = int(to.z * (1.0f / 262144.0f));
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    // A rider is put off the mount only if the destination is a special tile, the mount is not
    // exempt from the zone rule and no riding request is already waiting, which avoids sending a
    // second one.
    if (slots && CRegionMgr::IsSpecialTile(tx, tz) && slots->IsRiding() && !slots->RidingItemIgnoresZoneRule() &&
        !slots->IsRidingRequestPending())
        slots->RequestDismount();
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    // Blocking mode is on just for the update around the destination and must be switched off
    // again right after it, or later loading would block too.
    if (cache) cache->SetBlockingMode(true);
    if (g_pClientWorld) g_pClientWorld->UpdateAroundPosition(to.x, to.y, to.z, 0);
    if (cache) cache->SetBlockingMode(false);
    // The height is taken after the world around the destination has been updated. The grounded
    // position is then used for the move target, the entity and the report to the server, so the
    // three agree.
    to = Grounded(player->key, to);
    // The old walking target is replaced as well; otherwise the player would set off towards it
    // from the new place.
    player->SetMoveTarget(to.x, to.y, to.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(player, to.x, to.y, to.z);
    else player->position = to;
    SendPositionJump(to.x, to.y, to.z);
    Post(Text(4052), 6);
    return 0;
}

// A notice without a result byte, so Refused is not used and the pet and item checks of
// CarrierAnswer are repeated here.
int UnFlat_ITEMPET_CarrierEnd(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetCarrierEndOpcode, 10)) return 1;
    if (!PetIs(3, 10) || !FindActivePetItem(Local())) return 0;
    Post(Text(5039), 6);
    LocalPet()->StopModeEffect(3);
    RequestItemPetInfo();
    return 0;
}

int UnFlat_ITEMPET_CarrierCancel(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetCarrierCancelOpcode, 1)) return 1;
    if (!CarrierAnswer(body)) return 0;
    LocalPet()->StopModeEffect(3);
    RequestItemPetInfo();
    Post(Text(4050), 6);
    return 0;
}

// ---------------------------------------------------------------- healer pets

int UnFlat_ITEMPET_Heal(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetHealOpcode, 21)) return 1;
    CPlayer* player = Local();
    // These checks come before the result byte, which is at offset 4 in this answer. Without a
    // player, an effect list or a pet, even a refusal shows no text.
    if (!player || !player->GetEffectList() || !HasItemPet(player)) return 0;
    if (Refused(body.U8(4))) return 0;
    // Current and maximum values alternate: life at 5, its maximum at 9, mana at 13, its maximum
    // at 17. Zero or negative life or mana drops the whole answer.
    const int32_t life = body.I32(5), mana = body.I32(13);
    if (life <= 0 || mana <= 0 || !PetIs(8, 12)) return 0;
    RequestItemPetInfo();
    player->ApplyLifeManaUpdate(2, body.U32(0), life, mana);
    player->SetMaxLife(int(body.U32(9)));
    player->SetMaxMana(int(body.U32(17)));
    CatalogOn(player, 0, 134);
    ItemPetEntity* pet = player->itemPet;
    pet->SetMode(0);
    pet->StartPetEffect(51);
    NuvorItem* item = FindActivePetItem(player);
    // Life, mana and effects are already applied here, so the returns below skip just the text
    // line. The stage test keeps the attribute number in range.
    const int stage = pet->GetStage();
    if (!item || stage < 1 || stage > 3) return 0;
    // Each stage has its own pair of attributes: stage 1 reads 90 and 93, stage 3 reads 92 and 95.
    // The line therefore shows the amounts set on the item, not the difference in the player's
    // life.
    const int heal = item->GetAttribute(89 + stage), gain = item->GetAttribute(92 + stage);
    if (heal <= 0 || gain <= 0) return 0;
    char hp[32], mp[32];
    std::snprintf(hp, sizeof hp, "%dHP,", heal);
    std::snprintf(mp, sizeof mp, "%dMP", gain);
    // The line says what the pet gave back: its text, then the amounts. The possessive and "points."
    // particles the original put after them belong to another language's word order.
    Post(std::string(Text(5096)) + " " + hp + " " + mp, 6);
    return 0;
}

namespace {
int OtherHeal(CProtocolData* packet, uint32_t opcode, bool ownerEffect) {
    MessageBody body(packet);
    if (ItemPetShort(body, opcode, 8)) return 1;
    // The flag picks the content switch as well as the effect: with the owner effect either 172 or
    // 213 is enough, without it 201 is needed.
    const bool on = ownerEffect ? (ContentOn(172) || ContentOn(213)) : ContentOn(201);
    if (!on) return 0;
    const EntityKey key = KeyAt(body, 0);
    if (key.Kind() != 3) return 0;
    auto* owner = dynamic_cast<CPlayer*>(Find(key));
    // The cast gives null if the key belongs to no player, and HasItemPet turns that away before
    // the owner is used.
    if (!HasItemPet(owner) || !owner->itemPet->GetEffectList()) return 0;
    if (ownerEffect) CatalogOn(owner, 0, 134);
    owner->itemPet->SetMode(0);
    owner->itemPet->StartPetEffect(51);
    return 0;
}
}  // namespace

int UnFlat_ITEMPET_OtherHeal(CProtocolData* packet) { return OtherHeal(packet, kItemPetOtherHealOpcode, true); }

int UnFlat_ITEMPET_OtherHealEffect(CProtocolData* packet) {
    return OtherHeal(packet, kItemPetOtherHealEffectOpcode, false);
}

int UnFlat_ITEMPET_AutoHeal(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetAutoHealOpcode, 2)) return 1;
    if (Refused(body.U8(0))) return 0;
    const uint8_t setting = body.U8(1);
    const int autoUse = PetIs(8, 12) ? screens::AskWindow(screens::kPetWindow, itempet::kAskPetAutoUse) : 0;
    // The text appears only if the server's setting agrees with the window's choice: 2 with
    // setting 1 posts 5804, 1 with setting 0 posts 5805, and 2 with setting 0 posts nothing. A
    // reply of 0 from the window also posts nothing.
    if (autoUse != 0 && (autoUse == 2 ? 1 : 0) == setting) Post(Text(setting ? 5804 : 5805), 6);
    return 0;
}

// ---------------------------------------------------------------- revival, rebirth, combination

int UnFlat_ITEMPET_Revive(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetReviveOpcode, 20)) return 1;
    if (Refused(body.U8(0))) return 0;
    NuvorItemSlotManager* slots = LocalSlots();
    NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(1)) : nullptr;
    // The id alone is not enough: bag, slot and kind must agree too, so the revival is not written
    // onto an item that has since moved or is no pet.
    if (!item || item->inven != body.U8(5) || item->slot != body.U8(6) || !IsPetItemKind(item->GetAttribute(0)))
        return 0;
    // The feed experience arrives low byte first: bytes 232 and 3 at offsets 7 and 8 give option
    // 42 the value 3 and option 43 the value 232, together 1000.
    item->SetOption(42, body.U8(8));
    item->SetOption(43, body.U8(7));
    item->SetOption(44, body.U16(9));
    if (ContentOn(179)) {
        item->SetOption(77, body.U8(11));
        // The board and the window are updated only when the local player has a pet out; the item
        // has taken the new count already.
        if (HasItemPet(Local()) && PetWindow()) {
            itempet::GetPetBoard().info.rebirthCount = body.U8(11);
            TellPetWindow(itempet::kPetRebirthCounted, LocalPetNumber());
        }
    }
    // The money is the new total, not a change. It comes as two 32-bit halves, low first: 5 and 1
    // make 4294967301. The high half is widened before the shift, since shifting a 32-bit value by
    // 32 is undefined.
    if (CharacterStatusRecord* status = Local()->GetStatus())
        status->money = int64_t(uint64_t(body.U32(12)) | uint64_t(body.U32(16)) << 32);
    item->SetOption(47, 0);
    Post(Text(5066), 6);
    return 0;
}

int UnFlat_ITEMPET_ReviveByItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetReviveByItemOpcode, 25)) return 1;
    // The revival item's use set the pending flag; its answer ends the request either way.
    if (NuvorItemSlotManager* pending = LocalSlots()) pending->ClearPendingRequest();
    if (Refused(body.U8(0))) return 0;
    NuvorItemSlotManager* slots = LocalSlots();
    // The revival item (+1) is used up; the revived pet's item follows (+11).
    if (slots) slots->PetRebirthResult(0, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
    NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(15)) : nullptr;
    // The revived item's id, bag and slot must match. When they don't, the revival item has
    // already been dealt with above and just the pet's options are left alone.
    if (!item || item->inven != body.U8(19) || item->slot != body.U8(20)) return 0;
    // The same low-byte-first pair as in the revive answer, here at offsets 21 and 22.
    item->SetOption(42, body.U8(22));
    item->SetOption(43, body.U8(21));
    item->SetOption(44, body.U16(23));
    item->SetOption(47, 0);
    Post(Text(5066), 6);
    return 0;
}

int UnFlat_ITEMPET_RebirthCount(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetRebirthCountOpcode, 22)) return 1;
    NuvorItemSlotManager* slots = LocalSlots();
    if (Refused(body.U8(0))) {
        if (slots) slots->ClearPendingRequest();
    } else {
        // The slot manager deals with the count-up item: the window forgets it untouched.
        screens::TellWindow(screens::kPetRebirthCountUpWindow, itempet::kRebirthItemTaken);
        NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(5)) : nullptr;
        // Type and id are compared but not the place. The pet item is then released from the
        // window's hold and takes the new count.
        if (item && item->GetId().type == body.U32(1)) {
            item->petOut = 0;
            item->inUse = false;
            item->SetOption(77, body.U8(21));
            Post(Text(5809), 6);
        }
        // The count-up item (the request's second reference, +11) gives one of its stack.
        if (slots) slots->PetRebirthItemResult(0, body.U32(11), body.U32(15), body.U8(19), body.U8(20));
    }
    // Reached after a refusal as well as after success, so the window does not stay open with an
    // answered request.
    screens::CloseWindow(screens::kPetRebirthCountUpWindow);
    return 0;
}

// The fusion window holds the fusion item and both pets: it takes the answer while it is open.
int UnFlat_ITEMPET_Combination(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetCombinationOpcode, itempet::kPetCombinationAnswerSize)) return 1;
    if (!screens::WindowExists(screens::kPetCombinationItemWindow)) return 0;
    itempet::PetBoard::Combination& answer = itempet::GetPetBoard().combination;
    // The copy is as long as the board's array, so that array must not be larger than the answer
    // size checked above.
    std::memcpy(answer.bytes, body.Bytes(0), sizeof answer.bytes);
    // Refused is not called here: the result is kept on the board for the fusion window, next to a
    // separate 32-bit success value. A result of 0 therefore does not by itself mean that the
    // fusion worked.
    answer.result = body.U8(0);
    answer.success = body.U32(1) != 0;
    answer.newPet = NuvorID2(body.U32(5), body.U32(9));
    answer.place = body.U16(13);
    screens::TellWindow(screens::kPetCombinationItemWindow, itempet::kPetCombinationAnswered);
    return 0;
}

// ---------------------------------------------------------------- other players' pets

int Unflat_SummonItemPet(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kSummonItemPetOpcode, 15)) return 1;
    if (CPlayer* owner = FindPlayer(body.U32(4)))
        CreateItemPetForItem(owner, body.U32(8), body.U8(12), body.U8(13), body.U8(14));
    return 0;
}

int UnFlat_ITEMPET_OtherSummon(CProtocolData* packet) {
    return OtherSummon(packet, kItemPetOtherSummonOpcode, 14, false);
}

int UnFlat_ITEMPET_OtherSummonStyled(CProtocolData* packet) {
    return OtherSummon(packet, kItemPetOtherSummonStyledOpcode, 16, true);
}

int UnFlat_ITEMPET_OtherDismiss(CProtocolData* packet) { return OtherLeaves(packet, kItemPetOtherDismissOpcode, false); }

int UnFlat_ITEMPET_OtherDead(CProtocolData* packet) { return OtherLeaves(packet, kItemPetOtherDeadOpcode, true); }

int UnFlat_ITEMPET_OtherGrow(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetOtherGrowOpcode, 9)) return 1;
    CPlayer* owner = FindPlayer(body.U32(4));
    const int next = body.U8(8);
    if (!HasItemPet(owner) || (next != 1 && next != 2)) return 0;
    ItemPetEntity* pet = owner->itemPet;
    if (pet->GetStage() >= next + 1) return 0;
    // The recorded stage stays; only the mesh grows.
    NuvorActorInstance* instance = pet->GetActor() ? pet->GetActor()->GetActorInstance() : nullptr;
    // No script is passed because the notice names the owner and the stage but no item type.
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangePetStyle(pet->petNumber - 1, instance, pet->GetStage(), next + 1, nullptr);
    pet->UpdateStatBonus();
    SetItemPetActive(owner, true);
    return 0;
}

int UnFlat_ITEMPET_OtherActivity(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetOtherActivityOpcode, 9)) return 1;
    if (CPlayer* owner = FindPlayer(body.U32(4)); HasItemPet(owner)) SetItemPetActive(owner, body.U8(8) != 0);
    return 0;
}

// ---------------------------------------------------------------- looting

int UnFlat_ITEMPET_MoveNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetMoveNoticeOpcode, 44)) return 1;
    if (!Local()) return 0;
    const EntityKey ownerKey = KeyAt(body, 0);
    const uint32_t state = body.U32(16);
    CPlayer* owner = ownerKey.Kind() == 3 ? FindPlayer(ownerKey.id) : nullptr;
    // Handled before the test for the local player, so the warp also applies to the player's own
    // pet. The other states are ignored for that pet, whose movement this client reports itself.
    if (state == 0x60020) {
        if (HasItemPet(owner)) owner->itemPet->WarpToOwner();
        return 0;
    }
    if (owner == Local() || !HasItemPet(owner) || !owner->itemPet->IsLootingPet()) return 0;
    ItemPetEntity* pet = owner->itemPet;
    // The owner's key fills the first 16 bytes and the state the next 4; then come the present
    // position at 20 and the target at 32, ending at byte 44. Both are checked before either is
    // used.
    const Vector3 at = VecAt(body, 20), to = VecAt(body, 32);
    if (BadPosition(kItemPetMoveNoticeOpcode, at) || BadPosition(kItemPetMoveNoticeOpcode, to)) return 0;
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(pet, at.x, at.y, at.z);
    else pet->position = at;
    pet->SetMoveTarget(to.x, to.y, to.z, 0, 1);
    // The state is applied after the position and target are set. 0x6001F sends the pet back to
    // its owner, 0x6001E is passed on as a state change, and another value leaves it just moving
    // to the target.
    if (state == 0x6001F) {
        pet->ReturnToOwner(true);
    } else if (state == 0x6001E) {
        if (MsgRoute* route = MsgRoute::GetInstance())
            route->SendMsgNow(kMsgChangeState, pet->key, pet->key, StateId(0x6001E));
    }
    return 0;
}

int UnFlat_ITEMPET_Pickup(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetPickupOpcode, 67)) return 1;
    CPlayer* player = Local();
    if (!player) return 0;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    const int result = body.U8(0);
    if (result == 0) {
        QR_ITEM record;
        // The item record follows the result byte, and it is taken only if byte 66 is 0 and the
        // record can be read.
        if (body.U8(66) == 0 && slots && QR_ITEM::Read(body.Bytes(1), QR_ITEM::kSize, record))
            slots->PickUpItemResult(record, body.U32(62));
        return 0;
    }
    ShowItemPetError(result);
    ItemPetEntity* pet = player->itemPet;
    if (result == 37) {
        PlaySound("full.wav");
        const int number = pet ? pet->petNumber : 0;
        // Picks the effect group by pet number: 4 gives 0, 11 and 16 give 1, 20 gives 2. For
        // another pet the group is -1 and only the sound plays.
        const int group = number == 4 ? 0 : (number == 11 || number == 16) ? 1 : number == 20 ? 2 : -1;
        if (group >= 0) CatalogOn(pet, group, 132);
    }
    if (slots) slots->ClearPendingRequest();
    if (pet && pet->IsLootingPet()) {
        // In a refusal offset 1 holds the key of the ground item, where a success has the item
        // record.
        const EntityKey item = KeyAt(body, 1);
        // A refused item still on the ground is remembered before looting goes on, so the pet
        // doesn't keep returning to it. An item that is already gone need not be listed.
        if (Find(item)) pet->triedItems.push_back(item);
        pet->ContinueLooting();
    }
    return 0;
}

int UnFlat_ITEMPET_LootFilter(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetLootFilterOpcode, 3)) return 1;
    if (!Local()) return 0;
    if (Refused(body.U8(0))) return 0;
    ItemPetEntity* pet = LocalPet();
    if (!pet || !pet->IsLootingPet()) return 0;
    NuvorItem* item = FindActivePetItem(Local());
    if (!item) return 0;
    const uint16_t mask = body.U16(1);
    // The mask is kept on the item for the next summon and on the entity for the pet now out. The
    // tried list is emptied because it was built up under the old filter.
    item->SetOption(61, mask);
    pet->lootFilter = mask;
    pet->ClearTriedItems();
    return 0;
}

int UnFlat_ITEMPET_PickedItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (ItemPetShort(body, kItemPetPickedItemOpcode, 24)) return 1;
    if (!g_pSceneGraph || !Local()) return 0;
    const EntityKey picker = KeyAt(body, 0);
    if (picker.id == Local()->GetId())
        if (NuvorItemSlotManager* slots = LocalSlots()) slots->ClearPendingRequest();
    // When the picker's pet is a looting one, the pet is put into state 0x110001 at once. This is
    // done for other players' pets as well as for the local one.
    if (picker.Kind() == 3)
        if (CPlayer* owner = FindPlayer(picker.id); HasItemPet(owner) && owner->itemPet->IsLootingPet())
            if (MsgRoute* route = MsgRoute::GetInstance())
                route->SendMsgNow(kMsgChangeState, owner->itemPet->key, owner->itemPet->key, StateId(0x110001));
    // Only a ground item leaves: a key of a player or a pet would free an entity others still hold.
    const EntityKey item = KeyAt(body, 16);
    if (item.Kind() != EntityKinds::kNetItem) return 0;
    // The ground item buffer drops the item before the scene graph deletes the entity, so the
    // buffer isn't left with an entry for a deleted one.
    if (CGroundItemBufferManager* buffer = CGroundItemBufferManager::GetInstance()) buffer->RemoveGroundItem(item);
    g_pSceneGraph->DeleteNetEntity(item);
    return 0;
}

void RegisterItemPetProtocols(CDisposer& core) {
    // A null packer marks a message the client only receives, a null unpacker one it only sends.
    // The number in a packer's name has to equal the bytes its request function writes: a pickup
    // is a 10-byte reference plus two 4-byte words, so 18.
    auto add = [&](uint32_t opcode, FlatFunc pack, UnflatFunc unpack) {
        RegisterProtocolKind(core, opcode, pack, unpack, kProtoFlagLink0);
    };
    add(kItemPetInfoOpcode, Flat_Bytes10, UnFlat_ITEMPET_Info);
    add(kItemPetSummonOpcode, Flat_Bytes10, UnFlat_ITEMPET_Summon);
    add(kItemPetDismissOpcode, Flat_Bytes10, UnFlat_ITEMPET_Dismiss);
    add(kItemPetFeedOpcode, Flat_Bytes10, UnFlat_ITEMPET_Feed);
    add(kItemPetInfoChangedOpcode, nullptr, UnFlat_ITEMPET_InfoChanged);
    add(kItemPetDeadOpcode, nullptr, UnFlat_ITEMPET_PetDead);
    add(kItemPetCarrierReadyOpcode, Flat_Bytes10, UnFlat_ITEMPET_CarrierReady);
    add(kItemPetCarrierMoveOpcode, Flat_Bytes10, UnFlat_ITEMPET_CarrierMove);
    add(kItemPetCarrierEndOpcode, nullptr, UnFlat_ITEMPET_CarrierEnd);
    add(kItemPetCarrierCancelOpcode, Flat_Bytes10, UnFlat_ITEMPET_CarrierCancel);
    add(kItemPetRefreshOpcode, nullptr, UnFlat_ITEMPET_Refresh);
    add(kItemPetOtherSummonOpcode, nullptr, UnFlat_ITEMPET_OtherSummon);
    add(kItemPetOtherDismissOpcode, nullptr, UnFlat_ITEMPET_OtherDismiss);
    add(kItemPetOtherGrowOpcode, nullptr, UnFlat_ITEMPET_OtherGrow);
    add(kItemPetOtherDeadOpcode, nullptr, UnFlat_ITEMPET_OtherDead);
    add(kItemPetGrowOpcode, nullptr, UnFlat_ITEMPET_Grow);
    add(kItemPetEmoteOpcode, nullptr, UnFlat_ITEMPET_Emote);
    add(kItemPetActivityOpcode, nullptr, UnFlat_ITEMPET_Activity);
    add(kItemPetHungryOpcode, nullptr, UnFlat_ITEMPET_Hungry);
    add(kItemPetOtherActivityOpcode, nullptr, UnFlat_ITEMPET_OtherActivity);
    add(kItemPetReviveOpcode, Flat_Bytes10, UnFlat_ITEMPET_Revive);
    add(kItemPetNotice17Opcode, nullptr, Unflat_Unused<kItemPetNotice17Opcode, kItemPetNotice17Size>);
    add(kItemPetMoveOpcode, Flat_Bytes38, nullptr);
    add(kItemPetMoveNoticeOpcode, nullptr, UnFlat_ITEMPET_MoveNotice);
    add(kItemPetPickupOpcode, Flat_Bytes18, UnFlat_ITEMPET_Pickup);
    add(kItemPetLootFilterOpcode, Flat_Bytes12, UnFlat_ITEMPET_LootFilter);
    add(kItemPetPickedItemOpcode, nullptr, UnFlat_ITEMPET_PickedItem);
    add(kItemPetOtherSummonStyledOpcode, nullptr, UnFlat_ITEMPET_OtherSummonStyled);
    add(kItemPetReviveByItemOpcode, Flat_Bytes20, UnFlat_ITEMPET_ReviveByItem);
    add(kItemPetHealOpcode, Flat_Bytes10, UnFlat_ITEMPET_Heal);
    add(kItemPetOtherHealOpcode, nullptr, UnFlat_ITEMPET_OtherHeal);
    add(kItemPetAutoHealOpcode, Flat_Bytes11, UnFlat_ITEMPET_AutoHeal);
    add(kItemPetOtherHealEffectOpcode, nullptr, UnFlat_ITEMPET_OtherHealEffect);
    add(kItemPetRebirthCountOpcode, Flat_Bytes20, UnFlat_ITEMPET_RebirthCount);
    add(kItemPetCombinationOpcode, Flat_Bytes34, UnFlat_ITEMPET_Combination);
    add(kSummonItemPetOpcode, nullptr, Unflat_SummonItemPet);
}
