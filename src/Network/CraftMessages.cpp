/*
 * Receives the crafting answers and notices and applies them to the scene's players, the local
 * player's items and the craft windows. Handlers check the body's length before reading, then act
 * themselves or pass the body to a window, cut to the size of its block. A production runs through
 * several of them: the start swaps the recipe window for the gauge and begins the working pose,
 * the action answers feed the gauge and use up items, and the result ends the pose. CraftBoard
 * carries the one pointer a window needs that does not travel in a message.
 */
#include "Network/CraftMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "utility/Timer.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "tables/TextMgr.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>

namespace {

// Without an item manager the code is dropped silently.
void CraftProcessError(int code) {
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(code);
}

// A player of the scene by the object id at offset at; null when absent or not a player.
CPlayer* ScenePlayerAt(const MessageBody& in, int32_t at) {
    SceneGraphClass* scene = g_pSceneGraph;
    // The key is two u32 values, the type at the offset and the id 4 bytes on, so the caller must
    // have checked 8 bytes from there. The cast gives null both for an entity that was not found
    // and for one that is not a player.
    return scene ? dynamic_cast<CPlayer*>(scene->FindEntity(EntityKey(in.U32(at), in.U32(at + 4)))) : nullptr;
}

// The body as bytes with its size, for the windows that keep it.
struct CraftBody {
    // Borrowed, not owned: use it only while the handler still holds the packet.
    const uint8_t* bytes;
    size_t size;
};
// An empty body gives a null pointer and size 0 without asking for its first byte.
CraftBody BytesOf(const MessageBody& in) { return {in.Size() > 0 ? in.Bytes(0) : nullptr, size_t(in.Size())}; }

int Unflat_GatherNotice(CProtocolData* packet) {
    const MessageBody in(packet);
    // 8 bytes of player key and the kind at byte 8.
    if (!in.Has(0, 9)) return 0;
    if (CPlayer* player = ScenePlayerAt(in, 0)) {
        const int kind = in.U8(8);
        // Kinds 1 to 4 select states 0x150001 to 0x150004, so kind 3 gives 0x150003. Any other
        // kind falls back to 0x60006, the state the end notice sets; the pose takes the kind as it
        // came.
        player->SetNextState(kind >= 1 && kind <= 4 ? int(0x150000 + kind) : 0x60006);
        player->SetPose(kind);
    }
    return 0;
}

int Unflat_GatherEndNotice(CProtocolData* packet) {
    const MessageBody in(packet);
    // The code at 0, the player's key at 1 and the object's key at 9 make 17 bytes.
    if (!in.Has(0, 17)) return 0;
    // The player leaves the gathering state whatever the code says; only the object's change below
    // depends on it.
    if (CPlayer* player = ScenePlayerAt(in, 1)) {
        player->SetNextState(0x60006);
        player->SetPose(0);
    }
    SceneGraphClass* scene = g_pSceneGraph;
    const EntityKey object(in.U32(9), in.U32(13));
    // The upper half of the type must be 76, so 0x004C0001 passes and 0x004D0001 does not. Any
    // code but 0 leaves the object as it is.
    if (in.U8(0) == 0 && scene && (object.type >> 16) == 76)
        if (EntityObjectClass* entity = scene->FindEntity(object)) entity->SetNextState(0xD0001);
    return 0;
}

int Unflat_ProcessNotice(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    if (CPlayer* player = ScenePlayerAt(in, 0)) {
        // A rider gets a state of its own; StartWorkingAnimation makes the same choice for the
        // local player.
        player->SetNextState(player->IsRidingPlayer() ? 0x60014 : 0x150005);
        player->SetPose(5);
    }
    return 0;
}

int Unflat_ProcessEndNotice(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    if (CPlayer* player = ScenePlayerAt(in, 0)) {
        player->SetNextState(0x60006);
        player->SetPose(0);
    }
    return 0;
}

int Unflat_CraftStatus(CProtocolData* packet) {
    const MessageBody in(packet);
    // All words or none: a short body never reaches the player as a half-filled status. Word 3,
    // for example, is read at offset 12.
    if (!in.Has(0, 4 * CharacterStatusMessage::kWordCount)) return 0;
    CharacterStatusMessage message;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) message.words[i] = in.U32(4 * i);
    if (CPlayer* player = g_pPlayerEntity) player->ApplyCharacterStatus(&message);
    return 0;
}

// A costume socket's booster ran out: the line names the booster and the costume item, the
// socket entry empties and the socket window follows.
int Unflat_SocketExpired(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 5)) return 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    NuvorItem* costume = slots ? slots->FindItemByItemId(in.U32(0)) : nullptr;
    const int index = in.U8(4);
    // The index comes from the message, so it is held below kEntries before it addresses a socket.
    if (!items || !costume || index >= SocketRecord::kEntries) return 0;
    // Read before ClearSocketEntry below, since the line still has to name the booster.
    const uint32_t booster = items->GetSocketedItemType(costume, index);
    CItemScriptManager* scripts = GetItemScriptManager();
    // The signed test rejects an empty socket's 0 as well as values with the top bit set. Without
    // a script there is no name to print, and the handler ends with the socket unchanged.
    const CItemScript* boosterScript = scripts && int32_t(booster) > 0 ? scripts->Find(int(booster)) : nullptr;
    if (!boosterScript) return 0;
    if (CTextMgr* texts = CTextMgr::GetInstance()) {
        char line[1024] = "";
        texts->FormatText(2006205, line, sizeof line, "%s,%s", boosterScript->displayName.c_str(),
                          costume->GetScript() ? costume->GetScript()->displayName.c_str() : "");
        screens::PostLine(line, 12);
    }
    // Cleared before the window is told, so that the window finds the entry already empty when it
    // updates.
    items->ClearSocketEntry(costume, index);
    if (screens::IsWindowOpen(screens::kCostumeSocketExplainWindow)) {
        // The window takes the costume from the board during the TellWindow call. The pointer is
        // reset right after it, so the board never keeps an item that may be deleted later.
        GetCraftBoard().socketCostume = costume;
        screens::TellWindow(screens::kCostumeSocketExplainWindow, craft::kSocketImages);
        GetCraftBoard().socketCostume = nullptr;
    }
    return 0;
}

// Another player's booster reinforcement: a high level plays its fanfare; the line names the player,
// the item and the level.
int Unflat_BoosterNotice(CProtocolData* packet) {
    const MessageBody in(packet);
    // The item type is at 0, the level at 10 and the player's key at 11, which ends at 19. The
    // bytes from 4 to 9 are not read.
    if (!in.Has(0, 19)) return 0;
    CPlayer* player = ScenePlayerAt(in, 11);
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* item = scripts ? scripts->Find(int(in.U32(0))) : nullptr;
    if (!player || !item) return 0;
    const int level = in.U8(10);
    // Plays from level 12 up; level 11 only gets the line. The line below does not depend on the
    // sound.
    if (level > 11)
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance())
            sound->PlaySound("Booster_Nomal_Reinforce_Success.wav", false, 0.0f);
    if (CTextMgr* texts = CTextMgr::GetInstance()) {
        char line[1024] = "";
        texts->FormatText(1500303, line, sizeof line, "%s,%s,%d", player->GetName().c_str(), item->displayName.c_str(), level);
        screens::PostLine(line, 12);
    }
    return 0;
}

int Unflat_TranscendenceConfirm(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 2)) return 0;
    // Only code 0 changes the aura grade; another code is ignored without a message.
    if (in.U8(0) == 0)
        if (CPlayer* player = g_pPlayerEntity) player->SetAuraGrade(in.U8(1));
    return 0;
}

}  // namespace

void StartWorkingAnimation() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // The same states and pose that Unflat_ProcessNotice gives to players of the scene.
    player->SetNextState(player->IsRidingPlayer() ? 0x60014 : 0x150005);
    player->SetPose(5);
}

void EndWorkingAnimation() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // A rider's working state is 0x60014 too, so for a rider the end changes only the pose.
    player->SetNextState(player->IsRidingPlayer() ? 0x60014 : 0x60006);
    player->SetPose(0);
}

int Unflat_RecipeList(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // Any first byte but 0 is an error code: it is shown and the list window stays as it was.
    if (in.U8(0) != 0) {
        CraftProcessError(in.U8(0));
        return 0;
    }
    // Only the 400 ids of the block are ever read; a short body leaves the rest empty.
    const CraftBody body = BytesOf(in);
    // A body of 2000 bytes is cut to 1602, while one of 300 is delivered as 300. The window opens
    // only after it has taken the ids, so it does not open on an old list.
    if (!screens::Deliver(screens::kRecipeSortListWindow, craft::kRecipeIds, body.bytes,
                          std::min(body.size, size_t(kRecipeListAnswerSize))))
        return 0;
    screens::OpenWindow(screens::kRecipeSortListWindow);
    return 0;
}

int Unflat_RecipeState(CProtocolData* packet) {
    const MessageBody in(packet);
    // Refused and short answers are both dropped here without an error line.
    if (!in.Has(0, kRecipeStateAnswerSize) || in.U8(0) != 0) return 0;
    // Delivered before the opening is requested, and a window that does not take the state is not
    // opened.
    if (!screens::Deliver(screens::kRecipeInfoWindow, craft::kRecipeState, in.Bytes(0), size_t(kRecipeStateAnswerSize)))
        return 0;
    screens::OpenWindowLater(screens::kRecipeInfoWindow);
    return 0;
}

int Unflat_ProductionStart(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 2)) return 0;
    if (in.U8(0) != 0) {
        CraftProcessError(in.U8(0));
        return 0;
    }
    // Told before it is closed, because the window spends its materials on this notice. If it does
    // not take the notice, it is not closed here.
    if (screens::TellWindow(screens::kRecipeInfoWindow, craft::kProductionStarted))
        screens::CloseWindow(screens::kRecipeInfoWindow);
    if (screens::WindowExists(screens::kProductionGageWindow)) {
        // The gauge is opened first and given its steps afterwards, the reverse of the recipe
        // list's order.
        screens::OpenWindow(screens::kProductionGageWindow);
        const CraftBody body = BytesOf(in);
        screens::Deliver(screens::kProductionGageWindow, craft::kGaugeSteps, body.bytes,
                         std::min(body.size, size_t(kCraftStartAnswerSize)));
    }
    // Begins even when there is no gauge window; Unflat_ProductionResult ends it.
    StartWorkingAnimation();
    return 0;
}

int Unflat_ProductionResult(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // A code of 0 on a body shorter than 70 bytes also counts as failed, so no tool use is counted
    // and the result window is not told.
    if (in.U8(0) != 0 || !in.Has(0, kCraftResultAnswerSize)) {
        CraftProcessError(in.U8(0));
    } else {
        // Only a complete success gets here. Below, each item in slots 23 to 27 whose attribute
        // 129 is above 0 has its use count raised by one, from 4 to 5 for example; empty slots are
        // passed over.
        if (SceneGraphClass* scene = g_pSceneGraph) scene->RefreshNpcQuestMarks();
        // The processing tools worn count their uses.
        if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
            for (int slot = 23; slot <= 27; ++slot)
                if (NuvorItem* tool = slots->GetItem(0, slot); tool && tool->GetAttribute(129) > 0)
                    tool->SetOption(kOptionUseCount, tool->GetOption(kOptionUseCount) + 1);
        screens::Deliver(screens::kProductionItemWindow, craft::kProductionResult, in.Bytes(0), size_t(kCraftResultAnswerSize));
    }
    // Shared by both branches, so a failed production also lets the player out of the working
    // pose.
    EndWorkingAnimation();
    return 0;
}

int Unflat_ProductionAction(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 2)) return 0;
    screens::Deliver(screens::kProductionGageWindow, craft::kGaugeAction, in.Bytes(0), 2);
    return 0;
}

int Unflat_ProductionActionResult(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 4)) return 0;
    if (in.U8(0) != 0) {
        CraftProcessError(in.U8(0));
        return 0;
    }
    // Read as signed: the bytes FF FF give -1, not 65535.
    const int value = int16_t(in.U16(1));
    // At most the 10 entries of the block, each read only when it is all there.
    const int count = std::min<int>(in.U8(3), kActionResultEntries);
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    for (int i = 0; i < count && slots; ++i) {
        // Entries start at byte 4 and take 11 bytes each, so entry 2 begins at 26. The item id
        // fills the first 8 and the amount used is the last byte.
        const int32_t at = 4 + 11 * i;
        // A cut entry ends the loop, but the entries before it stay applied and the gauge still
        // gets the result.
        if (!in.Has(at, 11)) break;
        NuvorItem* item = slots->FindItem(NuvorID2(in.U32(at), in.U32(at + 4)));
        // An item that is not in the slots is skipped, and the entries after it are still handled.
        if (!item) continue;
        const int used = in.U8(at + 10), stack = item->GetAttribute(9);
        // A stack that is used up is deleted rather than left at 0: 5 with 5 used removes the
        // item, 5 with 2 used leaves 3.
        if (stack <= used) slots->DeleteSlotItem(item, __LINE__, __FILE__, "ActionItem");
        else item->SetCurStack(stack - used, "ActionItem");
    }
    // Only the signed value goes to the gauge; the item entries have been dealt with here.
    screens::Deliver(screens::kProductionGageWindow, craft::kGaugeActionResult, value);
    return 0;
}

int Unflat_CraftProcessing(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const CraftBody body = BytesOf(in);
    // The code byte is not judged here: the window gets refusals and results alike, and the player
    // leaves the working state in both cases.
    screens::Deliver(screens::kProcessingInfoWindow, craft::kProcessingResult, body.bytes,
                     std::min(body.size, size_t(kProcessingAnswerSize)));
    if (CPlayer* player = g_pPlayerEntity) {
        player->SetNextState(0x60006);
        player->SetPose(0);
    }
    return 0;
}

int Unflat_WatchTime(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 4)) return 0;
    // The clock is set first because the window reads it again when it is told.
    if (CTimer* timer = CTimer::GetInstance()) timer->clockValue = int64_t(in.U32(0));
    screens::TellWindow(screens::kWatchWindow, craft::kWatchClock);
    return 0;
}

// ---------------------------------------------------------------- answers the windows take whole

int Unflat_Extraction(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // Needed in both branches: a refusal is passed to the window only if it is open, though its
    // error is shown either way.
    const bool open = screens::IsWindowOpen(screens::kEquipExtractionWindow);
    if (in.U8(0) != 0) {
        if (open) screens::TellWindow(screens::kEquipExtractionWindow, craft::kExtractionRefused);
        CraftProcessError(in.U8(0));
        return 0;
    }
    // A result for a closed window is dropped, as nothing would show it.
    if (!open) return 0;
    const CraftBody body = BytesOf(in);
    screens::Deliver(screens::kEquipExtractionWindow, craft::kExtractionResult, body.bytes,
                     std::min(body.size, kExtractionAnswerSize));
    return 0;
}

int Unflat_ReinforceEquip(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const CraftBody body = BytesOf(in);
    // The code byte travels with the body, so the window itself tells a refusal from a result. A
    // longer body is cut to 34 bytes.
    screens::Deliver(screens::kEquipReinforceWindow, craft::kReinforceAnswer, body.bytes, std::min(body.size, kEquipReinforceAnswerSize));
    return 0;
}

// 0x2310 and 0x2320 (the window's second mode) answer alike.
int Unflat_SlotBooster(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const CraftBody body = BytesOf(in);
    // A short answer keeps its real length, so the window must go by the size it is given and not
    // count on 27 bytes.
    screens::Deliver(screens::kSlotBoosterWindow, craft::kSlotBoosterAnswer, body.bytes, std::min(body.size, kSlotBoosterAnswerSize));
    return 0;
}

int Unflat_CostumeBooster(CProtocolData* packet) {
    const MessageBody in(packet);
    // One byte is enough here, even for code 0; the item answer below asks for its full size in
    // that case.
    if (!in.Has(0, 1)) return 0;
    const CraftBody body = BytesOf(in);
    screens::Deliver(screens::kCostumeSlotBoosterWindow, craft::kCostumeBoosterAnswer, body.bytes,
                     std::min(body.size, kCostumeBoosterAnswerSize));
    return 0;
}

int Unflat_CostumeBoosterItem(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // A kept answer carries its item record whole; a short one is refused before it is read.
    if (in.U8(0) == 0 && !in.Has(0, int32_t(kCostumeBoosterItemAnswerSize))) return 1;
    // A refusal may be as short as its code byte, so the size still has to be limited to what the
    // body holds.
    const CraftBody body = BytesOf(in);
    screens::Deliver(screens::kCostumeSlotBoosterWindow, craft::kCostumeBoosterItem, body.bytes,
                     std::min(body.size, kCostumeBoosterItemAnswerSize));
    return 0;
}

int Unflat_TranscendenceStone(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // Code 0 promises the full 82 bytes; with fewer the handler returns 1 and the window is not
    // told. A refusal of a single byte still goes through.
    if (in.U8(0) == 0 && !in.Has(0, int32_t(kStoneAnswerSize))) return 1;
    const CraftBody body = BytesOf(in);
    screens::Deliver(screens::kTranscendenceStoneWindow, craft::kStoneAnswer, body.bytes, std::min(body.size, kStoneAnswerSize));
    return 0;
}

CraftBoard& GetCraftBoard() {
    // Built on the first call and shared by all callers from then on; the reference stays valid
    // between calls.
    static CraftBoard board;
    return board;
}

void RegisterCraftProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    // Each kind names the packer of its outgoing body and then the handler of its incoming one.
    // Flat_Empty as the packer marks a kind that sends no body, such as the notices.
    RegisterProtocolKind(core, kGatherNoticeOpcode, Flat_Empty, Unflat_GatherNotice, link0);
    RegisterProtocolKind(core, kGatherEndNoticeOpcode, Flat_Empty, Unflat_GatherEndNotice, link0);
    RegisterProtocolKind(core, kRecipeStateOpcode, Flat_Bytes4, Unflat_RecipeState, link0);
    RegisterProtocolKind(core, kCraftStartOpcode, Flat_Bytes4, Unflat_ProductionStart, link0);
    RegisterProtocolKind(core, kCraftResultOpcode, Flat_Empty, Unflat_ProductionResult, link0);
    RegisterProtocolKind(core, kCraftProgressOpcode, Flat_Bytes1, Unflat_ProductionAction, link0);
    RegisterProtocolKind(core, kActionItemsOpcode, Flat_Bytes111, Unflat_ProductionActionResult, link0);
    RegisterProtocolKind(core, kProcessingOpcode, Flat_Bytes12, Unflat_CraftProcessing, link0);
    RegisterProtocolKind(core, kProcessNoticeOpcode, Flat_Empty, Unflat_ProcessNotice, link0);
    RegisterProtocolKind(core, kProcessEndNoticeOpcode, Flat_Empty, Unflat_ProcessEndNotice, link0);
    RegisterProtocolKind(core, kCraftStatusOpcode, Flat_Empty, Unflat_CraftStatus, link0);
    RegisterProtocolKind(core, kSocketExpiredOpcode, Flat_Empty, Unflat_SocketExpired, link0);
    RegisterProtocolKind(core, kBoosterNoticeOpcode, Flat_Empty, Unflat_BoosterNotice, link0);
    RegisterProtocolKind(core, kTranscendenceConfirmOpcode, Flat_Bytes8, Unflat_TranscendenceConfirm, link0);
    RegisterProtocolKind(core, kWatchTimeOpcode, Flat_Empty, Unflat_WatchTime, link0);
    RegisterProtocolKind(core, kExtractionOpcode, Flat_Bytes18, Unflat_Extraction, link0);
    RegisterProtocolKind(core, kReinforceEquipOpcode, Flat_Bytes31, Unflat_ReinforceEquip, link0);
    // Shares its handler with kSlotBooster2Opcode, so a change to Unflat_SlotBooster affects both
    // modes of the window.
    RegisterProtocolKind(core, kSlotBoosterOpcode, Flat_Bytes21, Unflat_SlotBooster, link0);
    RegisterProtocolKind(core, kCostumeBoosterOpcode, Flat_Bytes21, Unflat_CostumeBooster, link0);
    RegisterProtocolKind(core, kCostumeBoosterItemOpcode, Flat_Bytes11, Unflat_CostumeBoosterItem, link0);
    RegisterProtocolKind(core, kTranscendenceStoneOpcode, Flat_Bytes24, Unflat_TranscendenceStone, link0);
    RegisterProtocolKind(core, kSlotBooster2Opcode, Flat_Bytes21, Unflat_SlotBooster, link0);
    // Flat_Empty takes the handler's place as well, so an incoming message of this kind changes
    // nothing in the windows or the scene.
    RegisterProtocolKind(core, kProcess2312Opcode, Flat_Empty, Flat_Empty, link0);
    RegisterProtocolKind(core, kCostume2321Opcode, Flat_Bytes11,
                         Unflat_Unused<kCostume2321Opcode, kCostume2321AnswerSize>, link0);
}
