// The item use answers of opcode group 0x14 that go to the special item results and to the windows
// that asked: the object-use lock, magic boxes, deeds, point resets, the class change item, the
// auto-play system, the cron exchange, guild points, the kind-130 item, broken seals, item opening
// and fishing items.
#include "Network/ItemUseMessages.h"
#include "Network/AreaOccupationMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"
#include "EntityObject/CharacterBoard.h"
#include "rules/PortalRules.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/LoweringMessages.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "app/state/ContentsManager.h"
#include "effectengine/CommandEffects.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMallEnchantAnswerSize = 72;

NuvorItemSlotManager* UaSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

bool UaAnswerShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    if (!MessageBodyTooShort(body, opcode, needed, "Item Answer Error")) return false;
    if (NuvorItemSlotManager* slots = UaSlots()) slots->AbandonPendingRequest();
    return true;
}

bool UaNoticeShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Notice Error");
}

bool UaRecord(const MessageBody& body, int32_t at, QR_ITEM& record) {
    return body.Has(at, int32_t(QR_ITEM::kSize)) && QR_ITEM::Read(body.Bytes(at), QR_ITEM::kSize, record);
}

// The local player's catalogue effect of a reset.
void UaPlayerEffect(int group, int entry) {
    if (g_pPlayerEntity) StartEffectOn(g_pPlayerEntity, FindCatalogEffect(group, entry));
}

// Window 257 (in the form switch 138 selects).
constexpr int kAutoWindow = screens::kAutoSystemWindow;

// A box entity (kind 49) that is in the scene.
EntityObjectClass* UaMagicBoxEntity(const MessageBody& body, int32_t at) {
    EntityObjectClass* box = worldmsg::Find(worldmsg::KeyAt(body, at));
    return box && box->GetKind() == 49 ? box : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the object-use lock

int Unflat_ItemEntityAction(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_ITEM_ENTITY_ACTION, kEntityActionAnswerSize)) return 1;
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(RCM_ITEM_ENTITY_ACTION));
    worldmsg::RequestState(g_pPlayerEntity, 0x110002);
    return 0;
}

int Unflat_ItemEntityActionNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_ITEM_ENTITY_ACTION_NOTICE, kEntityActionNoticeSize)) return 1;
    EntityObjectClass* player = worldmsg::Find(worldmsg::KeyAt(body, 0));
    if (!player || player->GetKind() != 3) return 0;
    if (player == static_cast<EntityObjectClass*>(g_pPlayerEntity) && g_pNetLocker)
        g_pNetLocker->Unlock(int32_t(RCM_ITEM_ENTITY_ACTION));
    worldmsg::RequestState(player, 0x110002);
    return 0;
}

// ---------------------------------------------------------------- magic boxes

int Unflat_ItemMagicBoxOpen(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_MAGIC_BOX_OPEN, kMagicBoxOpenAnswerSize)) return 1;
    const int result = body.U8(0);
    if (result != 0) {
        NuvorItemManager::ShowError(result);
        return 0;
    }
    if (NuvorItemSlotManager* slots = UaSlots()) slots->BoxKeyUsed(body.U32(13));
    if (body.U8(itemuse::kMagicBoxCountAt) != 0 && screens::WindowExists(screens::kMagicBoxWindow)) {
        screens::Deliver(screens::kMagicBoxWindow, itemuse::kMagicBoxContents, body.Bytes(0), kMagicBoxOpenAnswerSize);
        screens::OpenWindow(screens::kMagicBoxWindow);
        worldmsg::PlaySound("open_box.wav");
    }
    return 0;
}

int Unflat_ItemMagicBoxOpened(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_ITEM_MAGIC_BOX_OPENED, kMagicBoxOpenedNoticeSize)) return 1;
    if (EntityObjectClass* box = UaMagicBoxEntity(body, 8)) {
        worldmsg::RequestState(box, 0xD0001);
        ShowTreasureBoxEffect(box);
    }
    return 0;
}

int Unflat_ItemMagicBoxClose(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_MAGIC_BOX_CLOSE, 1)) return 1;
    if (const int result = body.U8(0)) NuvorItemManager::ShowError(result);
    return 0;
}

int Unflat_ItemMagicBoxClosed(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_ITEM_MAGIC_BOX_CLOSED, kMagicBoxClosedNoticeSize)) return 1;
    if (EntityObjectClass* box = UaMagicBoxEntity(body, 0)) {
        worldmsg::RequestState(box, 0xD0003);
        screens::CloseWindow(screens::kMagicBoxWindow);
    }
    return 0;
}

int Unflat_ItemMagicBoxTakeAll(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_MAGIC_BOX_TAKE_ALL, kMagicBoxTakeAllHeader)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    if (const int result = body.U8(0)) {
        slots->ConsumableUseRefused(result);
        return 0;
    }
    // The count is cut to the records the answer holds and the body carries.
    const int count = std::min({int(body.U8(1)), int(kMagicBoxRecords),
                                (body.Size() - kMagicBoxTakeAllHeader) / int(QR_ITEM::kSize)});
    std::vector<QR_ITEM> records;
    for (int i = 0; i < count; ++i) {
        QR_ITEM record;
        if (UaRecord(body, kMagicBoxTakeAllHeader + i * int(QR_ITEM::kSize), record)) records.push_back(record);
    }
    slots->MagicBoxTakeAllResult(records);
    return 0;
}

// ---------------------------------------------------------------- deeds and point resets

int Unflat_ItemUseDeed(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_DEED, kScrollUseAnswerSize)) return 1;
    if (NuvorItemSlotManager* slots = UaSlots())
        slots->DeedItemResult(body.U8(0), body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11));
    return 0;
}

int Unflat_ItemPointResetInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_POINT_RESET_INFO, kPointResetInfoSize)) return 1;
    if (NuvorItemSlotManager* slots = UaSlots()) slots->ClearPendingRequest();
    // The window keeps the answer until its reel and its four seconds have run out.
    screens::Deliver(screens::kPointResetWindow, itemuse::kPointResetAnswer, body.Bytes(0), size_t(kPointResetInfoSize));
    return 0;
}

namespace {
// The stat reset answers (0x1417 at base 0, 0x1433 one byte shorter with no stack byte).
// Window 24's use ends first (it plays and posts the outcome), then the item's.
void UaEndPointResetUse(int result, bool shown) {
    const uint8_t ended[2] = {uint8_t(result), uint8_t(result == 0 && shown)};
    screens::Deliver(screens::kPointResetItemUseWindow, itemuse::kPointResetUseEnded, ended, sizeof ended);
}

void UaStatReset(const MessageBody& body, bool withStack) {
    const int shift = withStack ? 0 : -1;
    const int result = body.U8(0);
    UaEndPointResetUse(result, body.U8(192 + shift) != 0);
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return;
    const int stack = withStack ? body.U8(11) : 0;
    slots->UseStatPointResetItemResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10), stack,
                                       body.I32(188 + shift));
    if (result != 0 || body.U8(192 + shift) == 0 || !g_pPlayerEntity) return;
    CPlayer& player = *g_pPlayerEntity;
    ApplyItemAnswerStatus(body, 12 + shift);
    if (screens::WindowExists(screens::kCharacterWindow)) {
        PlayerBaseStats stats;
        const CharacterStatusRecord* status = player.GetStatus();
        stats.statPoints = status ? status->statPoints : 0;
        stats.skillPoints = status ? status->skillPoints : 0;
        for (int i = 0; i < 6; ++i) stats.base[i] = int16_t(body.U16(193 + shift + 2 * i));
        stats.level = status ? status->level : 0;
        GetCharacterBoard() = {player.key.type, stats};
        screens::TellWindow(screens::kCharacterWindow, character::kBaseStats);
    }
    UaPlayerEffect(7, 74);
}
}  // namespace

int Unflat_ItemUseStatReset(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_STAT_RESET, kStatResetAnswerSize)) return 1;
    UaStatReset(body, true);
    return 0;
}

int Unflat_ItemUseStatResetEx(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_STAT_RESET_EX, kStatResetAnswerSize - 1)) return 1;
    UaStatReset(body, false);
    return 0;
}

int Unflat_ItemUseSkillReset(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_SKILL_RESET, kSkillResetAnswerSize)) return 1;
    const int result = body.U8(0);
    UaEndPointResetUse(result, body.U8(192) != 0);
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    const bool applied = slots->SkillPointResetResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10),
                                                      body.I32(188), body.U8(11));
    if (!applied || body.U8(192) == 0 || !g_pPlayerEntity) return 0;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    skills.ResetAllSkills(body.U8(193) == 1);
    ApplyItemAnswerStatus(body, 12);
    UaPlayerEffect(6, 73);
    skills.RefreshAfterReset();
    return 0;
}

int Unflat_ItemUseClassChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_CLASS_CHANGE, kClassChangeAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    const int result = body.U8(0);
    slots->JobChangeItemResult(result, body.U32(1), body.U32(5), body.U8(11));
    if (result != 0 || !g_pPlayerEntity) return 0;
    CPlayer& player = *g_pPlayerEntity;
    player.GetSkillSlots().ResetAllSkills(true);
    // Only a player's type word may be taken: another kind would refile the player as a stranger.
    const uint32_t newType = body.U32(192);
    if ((newType >> 16) == 3) player.ChangeType(newType);
    ApplyItemAnswerStatus(body, 12);
    if (CharacterStatusRecord* status = player.GetStatus()) status->statPoints = int16_t(body.U16(188));
    return 0;
}

// ---------------------------------------------------------------- the auto-play system

int Unflat_AutoSystemSettings(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_AUTO_SYSTEM_SETTINGS, kAutoSystemSettingsAnswerSize)) return 1;
    const int result = body.U8(0);
    if (result != 0) {
        itemuse::AutoSystemBoard& board = itemuse::GetAutoSystemBoard();
        board.verdict = result, board.value = body.U32(1), board.characterId = body.U32(5);
        screens::TellWindow(kAutoWindow, itemuse::kAutoVerdict);
        return 0;
    }
    NuvorItemManager::PostLine(NuvorItemManager::Text(1900017), 12);
    if (worldmsg::ContentOn(138) && g_pPlayerEntity && body.U32(5) != g_pPlayerEntity->GetCharacterId())
        screens::ToggleWindow(kAutoWindow);
    return 0;
}

int Unflat_AutoSystemState(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_AUTO_SYSTEM_STATE, kAutoSystemStateSize)) return 1;
    const std::vector<uint8_t> notice = worldmsg::Whole(body, kAutoSystemStateSize);
    // A new challenge shows the window: an open one stays open with its timers reset.
    if (screens::Deliver(kAutoWindow, itemuse::kAutoChallenge, notice.data(), notice.size()) &&
        !screens::IsWindowOpen(kAutoWindow))
        screens::OpenWindow(kAutoWindow);
    if (!worldmsg::ContentOn(138)) return 0;
    NuvorItemManager::PostLine(std::string(NuvorItemManager::Text(1899996)) + NuvorItemManager::Text(1899997) +
                                   NuvorItemManager::Text(1899998),
                               9);
    screens::ShowCentreLine(NuvorItemManager::Text(1899994), 6.0f, 6);
    screens::TellWindow(kAutoWindow, itemuse::kAutoAnnounce);
    return 0;
}

int Unflat_AutoSystemCount(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaNoticeShort(body, RCM_AUTO_SYSTEM_COUNT, kAutoSystemCountSize)) return 1;
    const int16_t count = int16_t(body.U16(0));
    if (!worldmsg::ContentOn(138) || count <= 0) return 0;
    itemuse::GetAutoSystemBoard().count = count;
    screens::TellWindow(kAutoWindow, itemuse::kAutoCount);
    if (screens::WindowExists(screens::kAreaWarNpcWindow)) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %d %s", NuvorItemManager::Text(1899991), 10 - int(count),
                      NuvorItemManager::Text(1899992));
        GetAreaWarBoard().notice = line;
        screens::TellWindow(screens::kAreaWarNpcWindow, areawar::kTimedNotice);
    }
    return 0;
}

// ---------------------------------------------------------------- exchange, guild points, timed items

int Unflat_ItemCronChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_CRON_CHANGE, kCronChangeAnswerSize)) return 1;
    const int32_t result = body.I32(0);
    if (result != 0) NuvorItemManager::ShowError(result);
    // The exchanged item may leave the bags below: the window lets go of it first.
    if (result == 0 && worldmsg::ContentOn(107)) screens::TellWindow(screens::kCronChangeWindow, itemuse::kCronExchanged);
    if (NuvorItemSlotManager* slots = UaSlots())
        slots->ExchangeMoneyResult(result == 0, body.U8(4), body.U8(5), body.U8(6), int64_t(body.U64(7)));
    return 0;
}

int Unflat_ItemUseGuildPoint(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_GUILD_POINT, kGuildPointAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    const int result = body.U8(0);
    if (!slots->GuildPointItemResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10), body.U8(11)) ||
        result != 0)
        return 0;
    if (GuildDataManager* guild = g_pGuildDataMgr) guild->SetGuildPoints(body.I32(12));
    screens::TellWindow(screens::kGuildWindow, screens::kGuildChanged);
    return 0;
}

int Unflat_ItemUseTimedBuff(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_USE_TIMED_BUFF, 1)) return 1;
    if (NuvorItemSlotManager* slots = UaSlots()) slots->TimedItemUseResult(body.U8(0));
    return 0;
}

int Unflat_ItemBreakSeal(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_BREAK_SEAL, kBreakSealAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    if (const int result = body.U8(0)) {
        // The box's recipe item is let go with the request.
        slots->ReleaseUseItem();
        slots->request.recipeItem = nullptr;
        slots->ConsumableUseRefused(result);
        return 0;
    }
    QR_ITEM record;
    if (!UaRecord(body, 5, record)) return 1;
    slots->BreakSealResult(body.U32(1), record);
    return 0;
}

// ---------------------------------------------------------------- item opening and fishing

int Unflat_ItemOpen(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_OPEN, kItemOpenHeader)) return 1;
    // The inventory window's item opening window asked: it takes the grants and marks its entries.
    itemuse::ItemOpenTaken() = false;
    screens::Deliver(screens::kItemInventoryWindow, itemuse::kItemOpenAnswered, body.Bytes(0), size_t(body.Size()));
    if (itemuse::ItemOpenTaken()) return 0;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    slots->ClearPendingRequest();
    const int result = body.U8(0);
    if (result != 0) NuvorItemManager::ShowError(result);
    // The count is cut to the entries the answer holds and the body carries.
    const int count = std::min({int(body.U8(1)), int(kItemOpenEntries), (body.Size() - kItemOpenHeader) / kItemOpenEntrySize});
    const uint32_t self = g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0;
    for (int i = 0; i < count; ++i) {
        QR_ITEM record;
        if (UaRecord(body, kItemOpenHeader + i * kItemOpenEntrySize + 1, record) && record.type != 0)
            slots->PickUpItemResult(record, self);
    }
    return 0;
}

namespace {
// 0x1479 and the fishing roulette 0x0314 answer alike: a result byte and the prize record.
int UaFishingAnswer(CProtocolData* packet, uint32_t opcode) {
    MessageBody body(packet);
    if (UaAnswerShort(body, opcode, kFishingItemAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    QR_ITEM record;
    UaRecord(body, 1, record);
    slots->FishingItemResult(body.U8(0), record);
    return 0;
}
}  // namespace

int Unflat_ItemUseFishing(CProtocolData* packet) { return UaFishingAnswer(packet, RCM_ITEM_USE_FISHING); }
int Unflat_FishingRoulette(CProtocolData* packet) {
    if (!worldmsg::ContentOn(56)) return 0;
    return UaFishingAnswer(packet, RCM_FISHING_ROULETTE);
}

// ---------------------------------------------------------------- war-zone tickets

// The observer entrance answer: a ticket the entrance used is consumed (the warp and the observer
// windows belong to the area war messages).
int Unflat_AreaWarObserve(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_AREAWAR_OBSERVE, kAreaWarObserveAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    if (const int result = body.U8(0)) {
        areawar::ShowResult(result);
        slots->ClearPendingRequest();
        return 0;
    }
    if (g_pPlayerEntity) g_pPlayerEntity->SetConditionFlags(body.U8(1));
    const uint32_t type = body.U32(3), id = body.U32(7);
    if (id != 0) slots->TicketResult(type, id, body.U8(11), body.U8(12), body.U8(13));
    slots->ClearPendingRequest();
    // One who is no longer an observer loses the board and goes back to its bound portal; an
    // observer moves to the area's portal group at the spawn point chosen in window 219 and gets the
    // board while the war is announced or fought.
    if (!screens::WindowsStand() || !g_pPlayerEntity) return 0;
    const int warState = screens::AskWindow(screens::kAreaWarNpcWindow, screens::kAskAreaWarState);
    if ((g_pPlayerEntity->conditionWord & 0x40) == 0) {
        screens::CloseWindow(screens::kObserverGuildWarBoardWindow);
        PortalRules::ReturnFromAreaWar();
        return 0;
    }
    PortalRules::WarpToWarZone(body.U8(2), screens::AskWindow(screens::kAreaWarSpawnWindow, screens::kAskAreaWarSpawnPoint));
    if (warState == 2 || warState == 3) screens::OpenWindow(screens::kObserverGuildWarBoardWindow, 0);
    return 0;
}

// ---------------------------------------------------------------- the guild-war register and the costume bank

// 0x220D: u8 result, the register item's record (identity, place, stack left).
int Unflat_GuildWarItemRegister(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_AREAWAR_REGISTER_ITEM, 1 + int32_t(QR_ITEM::kSize))) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (!slots) return 0;
    QR_ITEM record;
    UaRecord(body, 1, record);
    // The registration window holds the item and closes with the answer.
    if (screens::WindowExists(screens::kAreaWarItemRegisterWindow)) {
        itemuse::GetWarRegisterAnswer() = {body.U8(0), record};
        screens::TellWindow(screens::kAreaWarItemRegisterWindow, itemuse::kWarItemRegistered);
        return 0;
    }
    if (const int result = body.U8(0)) {
        slots->ConsumableUseRefused(result);
        return 0;
    }
    slots->GuildWarRegisterResult(record);
    return 0;
}

// ---------------------------------------------------------------- lowering with items

namespace {
// A refused lowering: code 32 has its text, any other an empty line.
void UaLoweringRefused(int result) { NuvorItemManager::PostLine(result == 32 ? NuvorItemManager::Text(703) : "", 12); }
}  // namespace

// 0x1441, 72 bytes: u8 result, the mall enchant item (type, id, bag, slot) at 1, the lowered item after.
int Unflat_MallEnchantItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, lowering::kDownEnchantItemOpcode, kMallEnchantAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    if (slots) slots->SetInteractionState(0);
    const int result = body.U8(0);
    if (result != 0) {
        UaLoweringRefused(result);
        // The window empties its cell and keeps the lowering item for another try.
        if (!screens::TellWindow(screens::kDownEnchantItemWindow, itemuse::kLoweringFailed) && slots)
            slots->ReleaseUseItem();
        return 0;
    }
    // The answer uses the lowering item up: the window lets go of it first.
    screens::Deliver(screens::kDownEnchantItemWindow, itemuse::kLoweringAnswer, body.Bytes(0), size_t(kMallEnchantAnswerSize));
    if (slots) slots->MallEnchantResult(0, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
    return 0;
}

namespace {
// A lowering answer's result code: its chat line (code 32 has a text); true when the answer stops there.
bool UaLoweringResult(const MessageBody& body) {
    if (NuvorItemSlotManager* slots = UaSlots()) slots->SetInteractionState(0);
    const int result = body.U8(0);
    if (result != 0) UaLoweringRefused(result);
    return result != 0;
}
}  // namespace

// 0x1404-0x1407, 34 bytes: routed to window 40's panel by the answered opcode; the booster (bytes
// 22-31) is used up whichever panel took the answer.
int Unflat_DownEnchant(CProtocolData* packet) {
    MessageBody body(packet);
    constexpr int kWindow = screens::kDownEnchantWindow;
    // A cut answer ends the waiting panel as a refusal would: it must not wait for ever.
    if (UaNoticeShort(body, lowering::kRankDownOpcode, int32_t(lowering::DownEnchantAnswer::kSize))) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 1;
    }
    if (UaLoweringResult(body)) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 0;
    }
    lowering::DownEnchantAnswer answer;
    answer.Read(body.Bytes(0), size_t(body.Size()));
    screens::Deliver(kWindow, itemuse::kLoweringAnswer, body.Bytes(0), size_t(body.Size()));
    QR_ITEM stone;
    stone.type = answer.booster.type, stone.id = answer.booster.id, stone.inventory = answer.booster.inven,
    stone.slot = answer.booster.slot;
    if (NuvorItemSlotManager* slots = UaSlots(); slots && stone.type != 0) slots->EnchantStoneUsed(stone);
    return 0;
}

namespace {
// 0x142F-0x1432, 21 bytes: the short answer forms, to the rank panel or the stat panel's slot.
int Unflat_DownEnchantItemForm(CProtocolData* packet, uint32_t opcode, itemuse::Change change) {
    MessageBody body(packet);
    constexpr int kWindow = screens::kDownEnchantWindow;
    if (UaNoticeShort(body, opcode, int32_t(lowering::DownEnchantShortAnswer::kSize))) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 1;
    }
    if (UaLoweringResult(body)) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 0;
    }
    screens::Deliver(kWindow, change, body.Bytes(0), size_t(body.Size()));
    return 0;
}
}  // namespace
int Unflat_RankDownItem(CProtocolData* p) {
    return Unflat_DownEnchantItemForm(p, lowering::kRankDownItemOpcode, itemuse::kRankDownItem);
}
int Unflat_StrengthDownItem(CProtocolData* p) {
    return Unflat_DownEnchantItemForm(p, lowering::kStrengthDownItemOpcode, itemuse::kStrengthDownItem);
}
int Unflat_DexterityDownItem(CProtocolData* p) {
    return Unflat_DownEnchantItemForm(p, lowering::kDexterityDownItemOpcode, itemuse::kDexterityDownItem);
}
int Unflat_IntelligenceDownItem(CProtocolData* p) {
    return Unflat_DownEnchantItemForm(p, lowering::kIntelligenceDownItemOpcode,
                                      itemuse::kIntelligenceDownItem);
}

// 0x1403, 25 bytes: the equip level lowering of window 39.
int Unflat_LevelDown(CProtocolData* packet) {
    MessageBody body(packet);
    constexpr int kWindow = screens::kLevelDownWindow;
    if (UaNoticeShort(body, lowering::kLevelDownOpcode, int32_t(lowering::LevelDownAnswer::kSize))) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 1;
    }
    if (UaLoweringResult(body)) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 0;
    }
    screens::Deliver(kWindow, itemuse::kLoweringAnswer, body.Bytes(0), size_t(body.Size()));
    return 0;
}

// 0x142E, 22 bytes: its answer form.
int Unflat_LevelDownConserve(CProtocolData* packet) {
    MessageBody body(packet);
    constexpr int kWindow = screens::kLevelDownWindow;
    if (UaNoticeShort(body, lowering::kLevelDownConserveOpcode, int32_t(lowering::LevelDownShortAnswer::kSize))) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 1;
    }
    if (UaLoweringResult(body)) {
        screens::TellWindow(kWindow, itemuse::kLoweringFailed);
        return 0;
    }
    screens::Deliver(kWindow, itemuse::kConserveAnswer, body.Bytes(0), size_t(body.Size()));
    return 0;
}

// ---------------------------------------------------------------- reinforcement

// 0x1453, 24 bytes: routed by the kind of the item at the answer's work position (Trinity items to
// window 555, the rest to 392); dropped when that window does not exist.
int Unflat_ItemReinforce(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_REINFORCE, kReinforceAnswerSize)) return 1;
    NuvorItemSlotManager* slots = UaSlots();
    const NuvorItem* work = slots ? slots->GetItem(body.U8(11), body.U8(12)) : nullptr;
    const int window = work && itemuse::IsTrinityKind(work->GetAttribute(0)) ? screens::kTrinityReinforceWindow
                                                                             : screens::kReinforceWindow;
    if (!screens::Deliver(window, itemuse::kReinforceAnswer, body.Bytes(0), size_t(kReinforceAnswerSize)) && slots &&
        slots->request.opcode == RCM_ITEM_REINFORCE) {
        // Nobody will apply it: the request must not stay pending.
        slots->SetInteractionState(0);
        slots->ClearPendingRequest();
    }
    return 0;
}

// 0x1472, 23 bytes: a ticket window's answer, else window 571's; a refusal keeps the dialog and its items.
int Unflat_ItemSafeReinforce(CProtocolData* packet) {
    MessageBody body(packet);
    if (UaAnswerShort(body, RCM_ITEM_SAFE_REINFORCE, kSafeReinforceAnswerSize)) return 1;
    // An open special reinforcement ticket window that sent the named item takes it.
    for (const int ticket : itemuse::kReinforceTicketWindows) {
        if (!screens::IsWindowOpen(ticket)) continue;
        itemuse::TicketAnswer& answer = itemuse::GetTicketAnswer();
        answer = {NuvorID2(body.U32(2), body.U32(6)), false};
        screens::Deliver(ticket, itemuse::kTicketAnswered, body.Bytes(0), size_t(kSafeReinforceAnswerSize));
        if (answer.taken) return 0;
        break;
    }
    NuvorItemSlotManager* slots = UaSlots();
    if (!screens::WindowExists(screens::kSafeReinforceWindow)) {
        if (slots && slots->request.opcode == RCM_ITEM_SAFE_REINFORCE) {
            slots->SetInteractionState(0);
            slots->ClearPendingRequest();
        }
        return 0;
    }
    screens::Deliver(screens::kSafeReinforceWindow, itemuse::kSafeReinforceAnswer, body.Bytes(0),
                     size_t(kSafeReinforceAnswerSize));
    return 0;
}

bool& itemuse::ItemOpenTaken() {
    static bool taken = false;
    return taken;
}

itemuse::TicketAnswer& itemuse::GetTicketAnswer() {
    static TicketAnswer answer;
    return answer;
}

itemuse::WarRegisterAnswer& itemuse::GetWarRegisterAnswer() {
    static WarRegisterAnswer answer;
    return answer;
}

itemuse::AutoSystemBoard& itemuse::GetAutoSystemBoard() {
    static AutoSystemBoard board;
    return board;
}

void RegisterItemUseAnswers(CDisposer& core) {
    static const ProtocolKindRow kKinds[] = {
        {RCM_ITEM_ENTITY_ACTION_NOTICE, nullptr, Unflat_ItemEntityActionNotice},
        {RCM_ITEM_MAGIC_BOX_OPENED, nullptr, Unflat_ItemMagicBoxOpened},
        {RCM_ITEM_MAGIC_BOX_CLOSE, Flat_Bytes8, Unflat_ItemMagicBoxClose},
        {RCM_ITEM_MAGIC_BOX_CLOSED, nullptr, Unflat_ItemMagicBoxClosed},
        {RCM_ITEM_MAGIC_BOX_TAKE_ALL, Flat_Bytes4, Unflat_ItemMagicBoxTakeAll},
        {RCM_ITEM_USE_DEED, Flat_Bytes18, Unflat_ItemUseDeed},
        {RCM_ITEM_POINT_RESET_INFO, Flat_Bytes33, Unflat_ItemPointResetInfo},
        {RCM_ITEM_USE_STAT_RESET, Flat_Bytes10, Unflat_ItemUseStatReset},
        {RCM_ITEM_USE_SKILL_RESET, Flat_Bytes11, Unflat_ItemUseSkillReset},
        {RCM_ITEM_USE_STAT_RESET_EX, Flat_Bytes10, Unflat_ItemUseStatResetEx},
        {RCM_ITEM_USE_CLASS_CHANGE, Flat_Bytes14, Unflat_ItemUseClassChange},
        {RCM_AUTO_SYSTEM_SETTINGS, Flat_Bytes169, Unflat_AutoSystemSettings},
        {RCM_AUTO_SYSTEM_STATE, nullptr, Unflat_AutoSystemState},
        {RCM_AUTO_SYSTEM_COUNT, nullptr, Unflat_AutoSystemCount},
        {RCM_ITEM_CRON_CHANGE, Flat_Bytes18, Unflat_ItemCronChange},
        {RCM_ITEM_USE_GUILD_POINT, Flat_Bytes10, Unflat_ItemUseGuildPoint},
        {RCM_ITEM_USE_TIMED_BUFF, Flat_Bytes10, Unflat_ItemUseTimedBuff},
        {RCM_ITEM_BREAK_SEAL, Flat_Bytes10, Unflat_ItemBreakSeal},
        {RCM_ITEM_OPEN, Flat_Bytes17, Unflat_ItemOpen},
        {RCM_ITEM_USE_FISHING, Flat_Bytes10, Unflat_ItemUseFishing},
        {RCM_ITEM_REINFORCE, Flat_Bytes33, Unflat_ItemReinforce},
        {RCM_ITEM_SAFE_REINFORCE, Flat_Bytes21, Unflat_ItemSafeReinforce},
        {RCM_FISHING_ROULETTE, Flat_Bytes10, Unflat_FishingRoulette},
        {RCM_AREAWAR_OBSERVE, Flat_Bytes12, Unflat_AreaWarObserve},
        {RCM_AREAWAR_REGISTER_ITEM, Flat_Bytes18, Unflat_GuildWarItemRegister},
        {lowering::kDownEnchantItemOpcode, Flat_Bytes20, Unflat_MallEnchantItem},
        {lowering::kLevelDownOpcode, Flat_Bytes20, Unflat_LevelDown},
        {lowering::kRankDownOpcode, Flat_Bytes25, Unflat_DownEnchant},
        {lowering::kStrengthDownOpcode, Flat_Bytes25, Unflat_DownEnchant},
        {lowering::kDexterityDownOpcode, Flat_Bytes25, Unflat_DownEnchant},
        {lowering::kIntelligenceDownOpcode, Flat_Bytes25, Unflat_DownEnchant},
        {lowering::kLevelDownConserveOpcode, Flat_Bytes30, Unflat_LevelDownConserve},
        {lowering::kRankDownItemOpcode, Flat_Bytes25, Unflat_RankDownItem},
        {lowering::kStrengthDownItemOpcode, Flat_Bytes25, Unflat_StrengthDownItem},
        {lowering::kDexterityDownItemOpcode, Flat_Bytes25, Unflat_DexterityDownItem},
        {lowering::kIntelligenceDownItemOpcode, Flat_Bytes25, Unflat_IntelligenceDownItem},
    };
    RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
}
