/*
 * Turns NPC service answers from the server into client state, and registers the builder and the
 * reader that belong to each opcode. A reader wraps the packet in a MessageBody, checks its length
 * before touching any field, and then looks at the result byte where the answer has one. Most
 * results go into the one shared NpcServiceBoard, after which the window is told with a change
 * code and finds the values on the board, so the board has to be filled before the window is told.
 * The reset, status-exchange and reuse answers skip the board and are delivered to their window as
 * raw bytes. The registration functions must have run on the core before these opcodes can be
 * built or read through it.
 */
#include "Network/NpcServiceProtocols.h"

#include "Network/GuildMessages.h"
#include "Network/AreaOccupationMessages.h"
#include "rules/PortalRules.h"

#include "Network/CardGameMessages.h"

#include "Network/CraftMessages.h"
#include "Network/BankPinMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/IndunMessages.h"
#include "rules/IndunSystem.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "EntityManager/EnviornmentSystem.h"
#include "MiniGame/BaccaratData.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceRequests.h"
#include "Network/WorldMessageKit.h"
#include "Network/login_func.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/NuvorSystem.h"
#include "tables/PortalMgr.h"
#include "Network/NetGameFunction.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextIds.h"
#include "Network/BaccaratMessages.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Posts nothing when the text manager does not exist yet or the text is missing or empty, so
// callers can pass an id without checking it first.
void PostText(int textId, short type) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    if (text && *text) screens::PostLine(text, type);
}

// The instance-dungeon entry: group and index; no second entry request until the answer.
int Flat_IndunEntry(CProtocolData* packet, const void* block) {
    // The lock comes after the two bytes are written: if building fails, 1 is returned and the
    // opcode stays unlocked, since no answer would come to end the wait.
    if (Flat_Bytes2(packet, block) != 0) return 1;
    if (g_pNetLocker) g_pNetLocker->Lock(kIndunEntryOpcode);
    return 0;
}

}  // namespace

// Appends the lowest byte first, so 0x1A1F is stored as 1F 1A 00 00.
void PutLe32(std::vector<uint8_t>& block, uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(uint8_t(value >> (8 * i)));
}

// Only the block's address is handed to the core, not its length, so the caller must fill the
// block to the size that the opcode's builder reads.
int SendNpcServiceRequest(uint32_t opcode, const std::vector<uint8_t>& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block.data(), g_NullNuvorID2) : 1;
}

int Unflat_NpcMenu(CProtocolData* packet) {
    const MessageBody in(packet);
    // Seventeen bytes are the result, the NPC key (type at 1, id at 5) and two 32-bit values at 9
    // and 13. The check precedes the result, so a shorter body is dropped even when it reports a
    // refusal.
    if (!in.Has(0, 17)) return 0;
    if (in.U8(0) != 0) {
        screens::PostResult(screens::ResultTable::Service, in.U8(0));
        return 0;
    }
    // Only non-player characters (kind 5) have a talk menu.
    if ((in.U32(1) >> 16) != 5) return 0;
    // The window receives just a change code, so the menu must be on the board before the next
    // line tells it.
    GetNpcServiceBoard().menu = {EntityKey(in.U32(1), in.U32(5)), in.I32(9), in.I32(13)};
    screens::TellWindow(screens::kNpcMenuWindow, npcservice::kMenu);
    return 0;
}

int Unflat_PinStatus(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    // The flags are crossed on purpose of the layout: Pin lists bank before warehouse, while the
    // body carries warehouse in byte 1 and bank in byte 2. Reordering either side alone would swap
    // the two.
    GetNpcServiceBoard().pin = {in.U8(0), in.U8(2) != 0, in.U8(1) != 0};
    screens::TellWindow(screens::kBankPinWindow, npcservice::kPinStatus);
    return 0;
}

int Unflat_PaidNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    // Result 8 is the one answer with a text here; other results pass silently.
    if (in.Has(0, 1) && in.U8(0) == 8) PostText(7619, 6);
    return 0;
}

int Unflat_TimedNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    // Result at 0, the auto-check value at 1 and a signed duration in seconds at 2 make six bytes.
    if (!in.Has(0, 6)) return 0;
    if (in.U8(0) != 0) {
        PostText(1900047, 12);
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const int32_t duration = in.I32(2);
    player->timedValue = duration;
    // The expiry is wall-clock time. A negative duration counts as 0, so -5 expires now and not
    // five seconds ago; 600 received at 1,000,000 expires at 1,000,600.
    player->timedValueExpiry = uint32_t(std::time(nullptr)) + uint32_t(duration > 0 ? duration : 0);
    player->autoCheck.value = in.U8(1);
    player->autoCheck.limitSeconds = duration;
    // This deadline runs on the performance clock, not the wall clock used for timedValueExpiry,
    // so the two must not be compared with each other. It takes the duration as received, without
    // the clamp.
    player->autoCheck.deadline = GetPerformanceTime() + duration;
    // The player goes back to the bound portal and the arrival is reported (kind 9).
    PortalRules::ReturnFromTimedService();
    return 0;
}

int Unflat_ReturnPoint(CProtocolData* packet) {
    const MessageBody in(packet);
    // A short body and a refusal both end here without a message, leaving the old revive point in
    // place.
    if (!in.Has(0, 5) || in.U8(0) != 0) return 0;
    // The confirmation is posted even when there is no player entity; the stored point and the
    // effect need one.
    PostText(140014, 12);
    if (CPlayer* player = g_pPlayerEntity) {
        player->revivePoint = in.I32(1);
        StartEffectOn(player, FindCatalogEffect(3, 82));
    }
    return 0;
}

namespace {

// A profession code chosen at an NPC: its name, then text 6431; code 0 (given up) text 2807.
void ShowProfession(int code) {
    // Shared by both gathering answers, which differ in the player field they set but report the
    // choice in the same words.
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    if (code == 0) return PostText(2807, 12);
    // The first text is wrapped in a std::string so that + joins the two texts; two plain char
    // pointers could not be added.
    screens::PostLine(std::string(texts->GetCodeText6405(code)) + texts->GetText(6431), 12);
}

}  // namespace

int Unflat_GatherKind(CProtocolData* packet) {
    const MessageBody in(packet);
    // Four bytes are required although the result and the code fill just the first two; the answer
    // for the second kind asks for two.
    if (!in.Has(0, 4)) return 0;
    if (in.U8(0) != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(in.U8(0));
        return 0;
    }
    // The code is stored before the message, and the message appears even without a player. Code 0
    // is stored like any other and clears the profession.
    if (CPlayer* player = g_pPlayerEntity) player->gatheringKind = in.U8(1);
    ShowProfession(in.U8(1));
    return 0;
}

int Unflat_GatherKind2(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 2)) return 0;
    if (in.U8(0) != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(in.U8(0));
        return 0;
    }
    // Kept in its own field, so changing the second kind leaves gatheringKind as it was.
    if (CPlayer* player = g_pPlayerEntity) player->secondGatheringKind = in.U8(1);
    ShowProfession(in.U8(1));
    return 0;
}


namespace {

// The bank lists: the window empties its slots, takes the money, the size and the count records at
// their slots, and opens (parameter 1 for the remote forms) with the inventory beside it. A refusal
// ends the wait.
struct BankListLayout {
    // Byte offsets into one form of the answer. In the four layouts used below, size equals
    // recordsAt: the header must be complete, and what follows it is records, possibly none.
    int32_t size;
    int sizeAt, countAt, recordsAt, moneyAt, extraAt;  // extraAt: the two extension values, -1 none
    bool remote;
};

// Returns 1 for a body shorter than the header and 0 otherwise, even for a refusal or a missing
// window. UnflatRemoteBank relies on that difference.
int UnflatBankList(const MessageBody& in, const BankListLayout& layout) {
    if (!in.Has(0, layout.size)) return 1;
    const int bankWindow = CurrentBankWindowId();
    if (!screens::WindowExists(bankWindow)) return 0;
    NpcServiceBoard::BankList& list = GetNpcServiceBoard().bankList;
    // Clearing the whole list first keeps records, exchange values and the extended flag of an
    // earlier bank from showing up in this one. After a refusal just the code and the remote flag
    // are set.
    list = {};
    list.code = in.U8(0);
    list.remote = layout.remote;
    if (list.code != 0) {
        // The error text is shown here for the remote forms alone; for a banker's list the refusal
        // reaches the player's window as the code on the board.
        if (layout.remote) NuvorItemManager::ShowError(list.code);
        screens::TellWindow(bankWindow, npcservice::kBankList);
        return 0;
    }
    // The low word comes first: words 5 and 1 give 4,294,967,301. Both are widened as unsigned so
    // that a high bit in the low word cannot spill into the upper half.
    list.money = int64_t(uint64_t(in.U32(layout.moneyAt)) | (uint64_t(in.U32(layout.moneyAt + 4)) << 32));
    if (layout.extraAt >= 0) {
        list.extended = true;
        list.exchangeValues[0] = in.I32(layout.extraAt);
        list.exchangeValues[1] = in.I32(layout.extraAt + 4);
    }
    list.slotCount = in.U8(layout.sizeAt);
    list.count = in.U8(layout.countAt);
    // Copies every byte after the header, without comparing the length with count. The size check
    // above guarantees that the length is not negative; a body ending at the header gives an empty
    // vector.
    list.records.assign(in.Bytes(layout.recordsAt), in.Bytes(layout.recordsAt) + (in.Size() - layout.recordsAt));
    // The window gets its list before it is opened, so it does not come up with the contents of
    // the previous bank.
    screens::TellWindow(bankWindow, npcservice::kBankList);
    screens::OpenWindow(bankWindow, layout.remote ? 1 : 0);
    screens::OpenWindow(screens::kItemInventoryWindow, 0);
    return 0;
}

// The body is read once: reading consumes the packet.
int Unflat_BankOpen(CProtocolData* packet) { return UnflatBankList(MessageBody(packet), {11, 9, 10, 11, 1, -1, false}); }
// Compared with the plain form, two 32-bit extension values sit at 10 to 17, between the size at 9
// and the count. That moves the count from 10 to 18 and the records from 11 to 19.
int Unflat_BankOpenEx(CProtocolData* packet) { return UnflatBankList(MessageBody(packet), {19, 9, 18, 19, 1, 10, false}); }

// The bank opened by the remote bank item: the list as from a banker, then the item's use ends
// (its place, the stack left, and whether the bank refused).
int UnflatRemoteBank(CProtocolData* packet, const BankListLayout& layout) {
    const MessageBody in(packet);
    // A damaged body leaves the item's use pending. A refusal returns 0 and goes on, so the item's
    // use still ends, with the refused flag set.
    if (UnflatBankList(in, layout)) return 1;
    if (!screens::WindowExists(CurrentBankWindowId())) return 0;
    if (NuvorItemSlotManager* slots = worldmsg::LocalSlots())
        slots->RemoteBankItemResult(in.U8(9), in.U8(10), in.U8(11), in.U8(0) != 0);
    return 0;
}
// Bytes 9 to 11 describe the used item, which pushes the money to 12, the size to 20, the count to
// 21 and the records to 22.
int Unflat_BankOpenRemote(CProtocolData* packet) { return UnflatRemoteBank(packet, {22, 20, 21, 22, 12, -1, true}); }
// The extension values follow the size here too, at 21 to 28, so the count lies at 29 and the
// records start at 30.
int Unflat_BankOpenRemoteEx(CProtocolData* packet) { return UnflatRemoteBank(packet, {30, 20, 29, 30, 12, 21, true}); }

// The costume bank's list: its size, then the count records at their slots; the bank opens unless
// refused.
int Unflat_CostumeBankOpen(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 1;
    NpcServiceBoard::BankList& list = GetNpcServiceBoard().bankList;
    // This is the same board entry the ordinary banks use, so opening the costume bank replaces
    // their list. Unlike there, it is replaced even if the window does not exist.
    list = {};
    list.code = in.U8(0);
    if (list.code == 0) {
        list.slotCount = in.U8(1);
        list.count = in.U8(2);
        list.records.assign(in.Bytes(3), in.Bytes(3) + (in.Size() - 3));
    }
    // A refusal is passed to the window as well, but opening it needs both a successful TellWindow
    // and code 0.
    if (screens::TellWindow(screens::kCostumeBankerWindow, npcservice::kCostumeList) && list.code == 0)
        screens::OpenWindow(screens::kCostumeBankerWindow, 0);
    return 0;
}

}  // namespace

// Declared ahead because the registration just below calls it, while its definition follows the
// handlers it names.
void RegisterNpcServiceMoneyProtocols(CDisposer& core);

// In each call the first function builds the request and the second reads the answer. The call at
// the end adds the bank-money and character services, so one call covers both tables; the
// compensation opcodes have their own RegisterCompensationProtocols.
void RegisterNpcServiceProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kNpcMenuOpcode, Flat_Bytes8, Unflat_NpcMenu, link0);
    RegisterProtocolKind(core, kReturnPointOpcode, Flat_Bytes8, Unflat_ReturnPoint, link0);
    RegisterProtocolKind(core, kPaidNpcServiceOpcode, Flat_Bytes5, Unflat_PaidNpcService, link0);
    RegisterProtocolKind(core, kTimedNpcServiceOpcode, Flat_Bytes8, Unflat_TimedNpcService, link0);
    RegisterProtocolKind(core, kPinStatusOpcode, Flat_Bytes1, Unflat_PinStatus, link0);
    RegisterProtocolKind(core, kBankOpenOpcode, Flat_Bytes9, Unflat_BankOpen, link0);
    RegisterProtocolKind(core, kBankOpenExOpcode, Flat_Bytes9, Unflat_BankOpenEx, link0);
    RegisterProtocolKind(core, kBankOpenRemoteOpcode, Flat_Bytes10, Unflat_BankOpenRemote, link0);
    RegisterProtocolKind(core, kBankOpenRemoteExOpcode, Flat_Bytes10, Unflat_BankOpenRemoteEx, link0);
    RegisterProtocolKind(core, kCostumeBankOpcode, Flat_Bytes8, Unflat_CostumeBankOpen, link0);
    RegisterProtocolKind(core, kAreaWarNpcOpcode, Flat_Bytes1, Unflat_AreaWarReward, link0);
    RegisterProtocolKind(core, kRecipeListOpcode, Flat_Bytes1, Unflat_RecipeList, link0);
    // Uses the local builder instead of a plain two-byte one, because sending this request must
    // also lock the opcode.
    RegisterProtocolKind(core, kIndunEntryOpcode, Flat_IndunEntry, Unflat_IndunEnterParty, link0);
    RegisterProtocolKind(core, kIndunRankOpcode, Flat_Bytes1, Unflat_IndunRank, link0);
    RegisterProtocolKind(core, kGatherKindOpcode, Flat_Bytes9, Unflat_GatherKind, link0);
    RegisterProtocolKind(core, kGatherKind2Opcode, Flat_Bytes9, Unflat_GatherKind2, link0);
    RegisterProtocolKind(core, kIndunStartOpcode, Flat_Bytes1, Unflat_IndunDiceStart, link0);
    RegisterProtocolKind(core, kIndunChoiceOpcode, Flat_Bytes4, Unflat_IndunMissionResult, link0);
    RegisterProtocolKind(core, kIndunPositionOpcode, Flat_Bytes4, Unflat_IndunLeavePosition, link0);
    RegisterNpcServiceMoneyProtocols(core);
}

// ---- bank money, character-wide services and the keep-alive echo ----

namespace {

// Negative amounts are formatted without their sign and get it back afterwards: -1500 is passed on
// as 1500, then prefixed with a minus.
std::string Thousands(int64_t value) {
    // The lowest amount has no positive counterpart to format (a hostile server may send it).
    if (value == std::numeric_limits<int64_t>::min()) return "-9,223,372,036,854,775,808";
    std::string digits;
    FontClass::FormatNumber(digits, value < 0 ? -value : value);
    return value < 0 ? "-" + digits : digits;
}

// Money travels as an unsigned 64-bit value and is used as signed, so a body with all bits set
// reads as -1.
int64_t I64At(const MessageBody& in, int32_t at) { return int64_t(in.U64(at)); }

}  // namespace

namespace {

// Writes 16 bytes: the NPC's type and id, then the amount with the low word first, so
// 4,294,967,301 goes out as 5 and 1. The answer's amounts are read back with I64At.
int SendBankMoney(uint32_t opcode, const EntityKey& npc, int64_t amount) {
    worldmsg::Request request;
    request.U32(npc.type).U32(npc.id).U32(uint32_t(uint64_t(amount))).U32(uint32_t(uint64_t(amount) >> 32));
    return request.Send(opcode);
}

}  // namespace

int SendBankMoneyIn(const EntityKey& npc, int64_t amount) { return SendBankMoney(kBankMoneyInOpcode, npc, amount); }
int SendBankMoneyOut(const EntityKey& npc, int64_t amount) { return SendBankMoney(kBankMoneyOutOpcode, npc, amount); }

// Splits the seconds, so 125 shows as 2 minutes and 5 seconds. A line longer than the buffer is
// cut at 511 characters.
void PostExchangeWait(int seconds) {
    char line[512];
    std::snprintf(line, sizeof line, "%s %d %s %d %s %s", worldmsg::Text(1905010), seconds / 60, worldmsg::Text(texts::kMinutes),
                  seconds % 60, worldmsg::Text(texts::kSeconds), worldmsg::Text(1905011));
    worldmsg::Post(line, 12);
}

// The board is created on the first call and lives until the program ends, so references to it
// stay valid. Its values do not: the next answer of the same kind overwrites them.
NpcServiceBoard& GetNpcServiceBoard() {
    static NpcServiceBoard board;
    return board;
}

int Unflat_BankMoneyIn(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 17)) return 0;
    const int result = in.U8(0);
    // Result 41 gets an information box; other refusals are dropped silently by the check after
    // it. Neither changes the board.
    if (result == 41) {
        screens::ShowInformationBox(worldmsg::Text(106), screens::BoxPlace::NoticeSpot);
        return 0;
    }
    if (result != 0) return 0;
    // The body holds the amount moved at 1 and the bank money at 9. The board takes the latter, in
    // bankMoney and not in bankList, whose money stays as the list brought it.
    GetNpcServiceBoard().bankMoney.money = I64At(in, 9);
    screens::TellWindow(CurrentBankWindowId(), npcservice::kBankMoneyIn);
    worldmsg::Post(Thousands(I64At(in, 1)) + worldmsg::Text(1905005), 12);
    return 0;
}

int Unflat_BankMoneyOut(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 25) || in.U8(0) != 0) return 0;
    NpcServiceBoard::BankMoney& money = GetNpcServiceBoard().bankMoney;
    money.money = I64At(in, 9);
    // The withdrawal answer carries eight more bytes than the deposit, hence 25 instead of 17. The
    // same field is also written by the money exchange.
    money.secondValue = I64At(in, 17);
    screens::TellWindow(CurrentBankWindowId(), npcservice::kBankMoneyOut);
    worldmsg::Post(Thousands(I64At(in, 1)) + worldmsg::Text(1905006), 12);
    return 0;
}

int Unflat_MoneyExchange(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 9)) return 0;
    // The value at 1 has two meanings: after a refusal it is the remaining wait in seconds, after
    // a success the first exchange value.
    const int32_t value1 = in.I32(1);
    if (in.U8(0) != 0) {
        PostExchangeWait(value1);
        return 0;
    }
    NpcServiceBoard::BankMoney& money = GetNpcServiceBoard().bankMoney;
    money.exchangeValues[0] = value1;
    money.exchangeValues[1] = in.I32(5);
    // Packs both values into one 64-bit number, the first in the low half: 7 and 2 give
    // 8,589,934,599. The cast through uint32_t stops a negative first value from filling the upper
    // half with ones.
    money.secondValue = int64_t(uint32_t(value1)) | int64_t(uint64_t(uint32_t(in.I32(5))) << 32);
    // An absolute time on the performance clock, 180 after the answer arrives, so whoever reads it
    // must compare it with GetPerformanceTime.
    money.exchangeDeadline = GetPerformanceTime() + 180.0;
    screens::TellWindow(CurrentBankWindowId(), npcservice::kMoneyExchanged);
    return 0;
}

int Unflat_ChangeAttitude(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const int result = in.U8(0);
    // Result 0 selects text 86, result 39 text 2924 and any other result text 7402. The answer
    // changes no player state here.
    PostText(result == 0 ? 86 : result == 39 ? 2924 : 7402, 12);
    return 0;
}

int Unflat_ReleaseBelong(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // The code is declared in the condition: zero falls through to the release, anything else is
    // shown as an item error and the window is not told.
    if (const int code = in.U8(0)) {
        NuvorItemManager::ShowError(code);
        return 0;
    }
    screens::TellWindow(screens::kReleaseBelongWindow, npcservice::kReleaseAnswered);
    return 0;
}

int Unflat_WaterTempleEnter(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    if (in.U8(0) != 0) {
        screens::PostResult(screens::ResultTable::General, in.U8(0));
        // A refused entry closes the window after its message; a granted one leaves it open and
        // lets it react to the change.
        screens::CloseWindow(screens::kWaterTempleEnterWindow);
        return 0;
    }
    screens::TellWindow(screens::kWaterTempleEnterWindow, npcservice::kTempleEntered);
    return 0;
}

namespace {

// The reset answers at an NPC: window 234's wait ends; the page keeps the answer (an error is shown
// at once) until the wait has run out.
int ResetInfo(CProtocolData* packet, int32_t size, bool skill) {
    // The size serves as the minimum length and as the number of bytes delivered, so extra bytes
    // are left out: a skill answer of 200 bytes passes on 183. A short body still tells the
    // window, which would otherwise go on waiting.
    const MessageBody in(packet);
    if (!in.Has(0, size)) {
        screens::TellWindow(screens::kSkillStatInitWindow, npcservice::kResetWaitEnded);
        return 0;
    }
    screens::Deliver(screens::kSkillStatInitWindow, skill ? npcservice::kSkillResetInfo : npcservice::kStatResetInfo,
                     in.Bytes(0), size_t(size));
    return 0;
}

}  // namespace

int Unflat_SkillResetInfo(CProtocolData* packet) { return ResetInfo(packet, 183, true); }
int Unflat_StatResetInfo(CProtocolData* packet) { return ResetInfo(packet, 198, false); }

int Unflat_StatusExchange(CProtocolData* packet) {
    const MessageBody in(packet);
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // The interaction state is reset before the body is examined, so a refused or damaged answer
    // also gives the player's item slots back.
    if (slots) slots->SetInteractionState(0);
    if (!screens::WindowExists(screens::kStatusExchangeWindow)) {
        // Without the window nobody is left to take the outcome, so the pending request is cleared
        // here.
        if (slots) slots->ClearPendingRequest();
        return 0;
    }
    // A refused or damaged answer frees the material and the window.
    if (!in.Has(0, kStatusExchangeAnswerSize) || in.U8(0) != 0)
        screens::TellWindow(screens::kStatusExchangeWindow, npcservice::kStatusExchangeRefused);
    else
        screens::Deliver(screens::kStatusExchangeWindow, npcservice::kStatusExchangeResult, in.Bytes(0), size_t(in.Size()));
    return 0;
}

int Unflat_ReuseItem(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // The result byte is not examined here; the window gets the whole body, refusals included.
    screens::Deliver(screens::kReuseItemWindow, npcservice::kRecycleAnswer, in.Bytes(0), size_t(in.Size()));
    return 0;
}

int Unflat_ReuseCombination(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    // Goes to the same window as the recycling answer, so the change code is what tells the two
    // panels apart.
    screens::Deliver(screens::kReuseItemWindow, npcservice::kCombinationAnswer, in.Bytes(0), size_t(in.Size()));
    return 0;
}

// Adds no bytes to the packet. As the builder, it runs when the request is made, so the flag is
// already up by the time the answer arrives.
int Flat_Restart(CProtocolData*, const void*) {
    ClientLoginInfo.BackToCharacterChoice = true;
    return 0;
}

// The answer's content is ignored; its arrival is the signal to ask for the character list, the
// second step of returning to the character choice.
int Unflat_Restart(CProtocolData*) {
    worldmsg::Request().Send(RCM_GATE_ALLCHARACTER);
    return 0;
}

int Unflat_GameClock(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment) return 0;
    // With the console variable set to anything but 0, each clock message puts the time to
    // 12:00:00 instead of the server's hour, minute and second.
    if (GetCVarValue("DoNotDisrupt_WeatherAndTime") != 0.0) environment->SetTime(12, 0, 0);
    else environment->SetTime(in.U8(0), in.U8(1), in.U8(2));
    return 0;
}

int Unflat_Echo(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    // Eight bytes must be present, but just the first four are sent back, unchanged and under the
    // same opcode.
    worldmsg::Request().U32(in.U32(0)).Send(kEchoOpcode);
    return 0;
}

// The board-game window's balance: {result, u64 balance}.
int Unflat_BoardGameBalance(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 9)) return 0;
    // The result is stored next to the balance without being tested, so the window has to look at
    // the code before using the amount.
    GetNpcServiceBoard().boardGame = {in.U8(0), I64At(in, 1)};
    screens::TellWindow(screens::kBadukiWindow, npcservice::kBoardGameBalance);
    return 0;
}

// The board-game exchange: {result, u64 exchanged, u64 new game money, u64 new board-game balance}.
int Unflat_BoardGameExchange(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 25)) return 0;
    const int result = in.U8(0);
    // Either owner's answer ends the two-card game's wait.
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->ClearWaiting();
    // With the card games the exchange belongs to the card-game manager: {result, a, b, money, card money}.
    if (worldmsg::ContentOn(153)) {
        if (CardGameAnswers* cards = CardGameManager()) {
            // The busy state ends before the result is considered, so a refusal does not leave the
            // card games blocked.
            cards->ClearBusy();
            if (result != 0) cards->ShowResultText(result);
            else cards->OnMoneyExchanged(in.I32(1), in.I32(5), I64At(in, 17));
        }
        // The new amounts are taken even when there is no card-game manager. A refusal leaves the
        // player's money untouched.
        if (result == 0 && g_pPlayerEntity) {
            if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = I64At(in, 9);
            g_pPlayerEntity->gameMoney = I64At(in, 17);
        }
        // Leaves here so that the Baccarat data and the board-game window do not handle the same
        // answer a second time.
        return 0;
    }
    // Told of refusals as well, since it receives the result together with the three amounts.
    if (CUIBaccaratData* data = BaccaratData())
        data->OnMoneyToGameMoneyAnswer(uint8_t(result), I64At(in, 1), I64At(in, 9), I64At(in, 17));
    if (worldmsg::ContentOn(32))
        screens::TellWindow(screens::kBadukiWindow, npcservice::kBoardMoneyShown);
    if (result == 0 && g_pPlayerEntity) {
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = I64At(in, 9);
        g_pPlayerEntity->gameMoney = I64At(in, 17);
    }
    return 0;
}

// A null builder marks an opcode that is just received, such as the game clock; a null reader
// marks one that is just sent, such as the slot request. Where Flat_Empty stands in the reader's
// place, the opcode is registered for receiving but no handler of this module acts on it.
void RegisterNpcServiceMoneyProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kBoardGameBalanceOpcode, Flat_Bytes1, Unflat_BoardGameBalance, link0);
    RegisterProtocolKind(core, RCM_BACCARAT_EXCHANGE_OUT, Flat_Bytes8, Unflat_BoardGameExchange, link0);
    RegisterProtocolKind(core, kBankMoneyInOpcode, Flat_Bytes16, Unflat_BankMoneyIn, link0);
    RegisterProtocolKind(core, kBankMoneyOutOpcode, Flat_Bytes16, Unflat_BankMoneyOut, link0);
    RegisterProtocolKind(core, kMoneyExchangeOpcode, Flat_Bytes8, Unflat_MoneyExchange, link0);
    RegisterProtocolKind(core, kChangeAttitudeOpcode, Flat_Bytes1, Unflat_ChangeAttitude, link0);
    RegisterProtocolKind(core, kWaterTempleEnterOpcode, Flat_Bytes8, Unflat_WaterTempleEnter, link0);
    RegisterProtocolKind(core, kSkillResetInfoOpcode, Flat_Bytes13, Unflat_SkillResetInfo, link0);
    RegisterProtocolKind(core, kStatResetInfoOpcode, Flat_Bytes16, Unflat_StatResetInfo, link0);
    RegisterProtocolKind(core, kStatusExchangeOpcode, Flat_Bytes18Strict, Unflat_StatusExchange, link0);
    RegisterProtocolKind(core, kReleaseBelongOpcode, Flat_Bytes20, Unflat_ReleaseBelong, link0);
    RegisterProtocolKind(core, kReuseItemOpcode, Flat_Bytes101, Unflat_ReuseItem, link0);
    RegisterProtocolKind(core, kReuseCombinationOpcode, Flat_Bytes95, Unflat_ReuseCombination, link0);
    RegisterProtocolKind(core, kRestartOpcode, Flat_Restart, Unflat_Restart, link0);
    RegisterProtocolKind(core, kGameClockOpcode, nullptr, Unflat_GameClock, link0);
    RegisterProtocolKind(core, kEchoOpcode, Flat_Bytes4, Unflat_Echo, link0);
    RegisterProtocolKind(core, kSlotRequestOpcode, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, kEmptyRequest36Opcode, Flat_Empty, nullptr, link0);
    RegisterProtocolKind(core, kEmpty31Opcode, Flat_Empty, Flat_Empty, link0);
    RegisterProtocolKind(core, kEmptyNotice42Opcode, nullptr, Flat_Empty, link0);
    RegisterProtocolKind(core, kEmpty2COpcode, Flat_Empty, Flat_Empty, link0);
}

namespace {

// Three single bytes (result, sub-kind, value) and two 64-bit values at 3 and 11: 3 + 8 + 8 = 19.
constexpr int32_t kCompensationOfferSize = 19;

// The guild window hands the attack road to its page 467 (when the window exists).
void ShowAttackRoad(int kind, int64_t time) {
    // Changes the road fields alone; the kind and amount of a compensation offer on the same board
    // entry stay as they were.
    NpcServiceBoard::Compensation& offer = GetNpcServiceBoard().compensation;
    offer.roadKind = kind;
    offer.roadTime = time;
    screens::TellWindow(screens::kGuildWindow, npcservice::kAttackRoad);
}

// The answer: result, sub-kind (0 the compensation offer from the NPC menu, 1 the attack-road page),
// value, two words of the time at 3, the amount at 11. The attack-road page takes (value, time)
// of every success, and kind 0 of a failure of its own request.
int Unflat_CompensationOffer(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, kCompensationOfferSize)) return 0;
    const int result = in.U8(0), mode = in.U8(1), value = in.U8(2);
    const int64_t time = int64_t(uint64_t(in.U32(3)) | uint64_t(in.U32(7)) << 32);
    if (result != 0) {
        if (mode == 0) {
            guildmsg::PostGuildResult(result);
        } else {
            // Zeros replace any earlier road values, so the page does not keep showing those of a
            // previous answer.
            ShowAttackRoad(0, 0);
        }
        return 0;
    }
    if (mode == 0) {
        NpcServiceBoard::Compensation& offer = GetNpcServiceBoard().compensation;
        offer.kind = value;
        offer.amount = int64_t(uint64_t(in.U32(11)) | uint64_t(in.U32(15)) << 32);
        // Opened before it is told, the reverse of the bank list, so the window exists when the
        // offer is announced. The board is filled before both.
        screens::OpenWindow(screens::kCompensationWindow);
        screens::TellWindow(screens::kCompensationWindow, npcservice::kCompensationOffer);
    }
    ShowAttackRoad(value, time);
    return 0;
}

}  // namespace

void RegisterCompensationProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kGuildCompensationOpcode, Flat_Bytes1, Unflat_CompensationOffer, kProtoFlagLink0);
    // The acceptance has no reader of its own: its answer is handled as an ordinary guild result.
    RegisterProtocolKind(core, kGuildCompensationAcceptOpcode, Flat_Bytes1, Unflat_GuildResult, kProtoFlagLink0);
}
