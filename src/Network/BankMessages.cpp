#include "Network/BankMessages.h"

#include "Interface/UIMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/MainInterface/TimedEventWatcher.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kBankBankerOpcode = 0x1D12, kBankMoneyOpcode = 0x1D13, kBankMoveOpcode = 0x1D14,
                   kBankSplitOpcode = 0x1D15, kBankMergeOpcode = 0x1D16, kBankSwapOpcode = 0x1D17,
                   kCostumeMoveOpcode = 0x1D32, kCostumeSwapOpcode = 0x1D33, kCostumeTimeInfoOpcode = 0x1D2E,
                   kCostumeTimeCheckOpcode = 0x145B;

// Every move answer ends the one item request in flight, whatever its result.
BankWindowCore* EndBankMove(const MessageBody& body, uint32_t opcode, int32_t size) {
    if (MessageBodyTooShort(body, opcode, size, "Bank Answer Error")) return nullptr;
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->request.requestPending = 0;
    BankWindowCore* bank = CurrentBankWindow();
    if (bank) bank->itemRequestPending = false;
    if (body.U8(0) != 0) {
        ShowCurrentBankError(body.U8(0));
        return nullptr;
    }
    return bank;
}

CUICostumeBanker* EndCostumeMove(const MessageBody& body, uint32_t opcode) {
    if (MessageBodyTooShort(body, opcode, 3, "Bank Answer Error")) return nullptr;
    if (NuvorItemSlotManager* slots = LocalItemSlots()) slots->request.requestPending = 0;
    auto* bank = worldmsg::FindWindow<CUICostumeBanker>();
    if (body.U8(0) != 0) {
        if (bank) CUIBankMgr::ShowBankErrorMessage(body.U8(0));
        return nullptr;
    }
    return bank;
}

}  // namespace

int Unflat_BankMove(CProtocolData* packet) {
    const MessageBody body(packet);
    if (BankWindowCore* bank = EndBankMove(body, kBankMoveOpcode, 3)) bank->bankItems.MoveItem(body.U8(1), body.U8(2));
    return 0;
}

int Unflat_BankSplit(CProtocolData* packet) {
    const MessageBody body(packet);
    if (BankWindowCore* bank = EndBankMove(body, kBankSplitOpcode, 9))
        bank->bankItems.SplitStack(body.U32(1), body.U8(5), body.U8(6), body.U8(7), body.U8(8));
    return 0;
}

int Unflat_BankMerge(CProtocolData* packet) {
    const MessageBody body(packet);
    if (BankWindowCore* bank = EndBankMove(body, kBankMergeOpcode, 5))
        bank->bankItems.SetStackCounts(body.U8(1), body.U8(2), body.U8(3), body.U8(4));
    return 0;
}

int Unflat_BankSwap(CProtocolData* packet) {
    const MessageBody body(packet);
    if (BankWindowCore* bank = EndBankMove(body, kBankSwapOpcode, 3)) bank->bankItems.SwapItems(body.U8(1), body.U8(2));
    return 0;
}

// The slot extension bought at the banker: six slots more.
int Unflat_BankBanker(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kBankBankerOpcode, 1, "Bank Answer Error")) return 1;
    auto* banker = worldmsg::FindWindow<CUINpcBanker>();
    if (!banker) return 0;
    if (body.U8(0) != 0) CUINpcBanker::ShowBankError(body.U8(0));
    else banker->AddSlots();
    return 0;
}

int Unflat_BankMoney(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kBankMoneyOpcode, 8, "Bank Answer Error")) return 1;
    if (BankWindowCore* bank = CurrentBankWindow())
        bank->bankMoney[0] = bank->bankMoney[1] = int64_t(uint64_t(body.U32(0)) | (uint64_t(body.U32(4)) << 32));
    return 0;
}

int Unflat_CostumeBankMove(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CUICostumeBanker* bank = EndCostumeMove(body, kCostumeMoveOpcode)) bank->bankItems.MoveItem(body.U8(1), body.U8(2));
    return 0;
}

int Unflat_CostumeBankSwap(CProtocolData* packet) {
    const MessageBody body(packet);
    if (CUICostumeBanker* bank = EndCostumeMove(body, kCostumeSwapOpcode)) bank->bankItems.SwapItems(body.U8(1), body.U8(2));
    return 0;
}

// Nothing to apply on success; the rest of the answer is not read.
int Unflat_CostumeTimeInfo(CProtocolData* packet) {
    const MessageBody body(packet);
    return MessageBodyTooShort(body, kCostumeTimeInfoOpcode, 1, "Bank Answer Error") ? 1 : 0;
}

int Unflat_CostumeTimeCheck(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, kCostumeTimeCheckOpcode, 1, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) CUINpcBanker::ShowBankError(body.U8(0));
    return 0;
}

// The trade search's ticket: the used item's place and what is left of its stack.
int Unflat_RemoteBankTicket(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, 0x144A, 12, "Bank Answer Error")) return 1;
    if (NuvorItemSlotManager* slots = LocalItemSlots())
        slots->RemoteBankItemResult(body.U8(9), body.U8(10), body.U8(11), body.U8(0) != 0);
    return 0;
}

namespace {

CTimedEventWatcher* EventWatcher() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? ui->GetTimedEventWatcher() : nullptr;
}

}  // namespace

int Unflat_CostumeTimeState(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, 0x1D34, 7, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) return 0;
    const uint32_t key = body.U32(2);
    const int value = body.U8(6);
    const int kind = body.U8(1);
    CTimedEventWatcher* watcher = EventWatcher();
    // The watcher keeps the period (and prints the expiry line); without it the line is ours.
    if (watcher) watcher->OnServiceNotice(kind, key, value);
    else if (kind == 2) worldmsg::Post(worldmsg::Text(14010), 12);
    auto* bank = worldmsg::FindWindow<CUICostumeBanker>();
    if (!bank) return 0;
    switch (kind) {
        case 0:
            bank->shownTimeEntry = key;
            bank->shownTimeValue = value;
            break;
        case 1:
            bank->costumeTimes[key].value = value;
            break;
        case 2:
            bank->costumeTimes[key] = {value, true};
            break;
        default:
            break;
    }
    return 0;
}

int Unflat_CostumeTimeAdd(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, 0x146F, 16, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) return 0;
    if (CTimedEventWatcher* watcher = EventWatcher()) watcher->SetServicePeriod(1, body.U32(11), body.U8(15), 0);
    if (auto* bank = worldmsg::FindWindow<CUICostumeBanker>()) bank->costumeTimes[uint32_t(body.I32(11))] = {body.U8(15), false};
    return 0;
}

int Unflat_CostumeTimeExtend(CProtocolData* packet) {
    const MessageBody body(packet);
    if (MessageBodyTooShort(body, 0x1470, 19, "Bank Answer Error")) return 1;
    if (body.U8(0) != 0) {
        CUIBankMgr::ShowBankErrorMessage(body.U8(0));
        return 0;
    }
    CTimedEventWatcher* watcher = EventWatcher();
    const bool watched = watcher && watcher->FindEntry(CTimedEventWatcher::kServiceKind);
    // The watcher names the added days of the period it keeps.
    if (watched) watcher->OnServiceExtended(body.U32(11), body.I32(15));
    auto* bank = worldmsg::FindWindow<CUICostumeBanker>();
    if (!bank) return 0;
    const auto entry = bank->costumeTimes.find(body.U32(11));
    if (entry == bank->costumeTimes.end()) return 0;
    // The server's days are untrusted: the kept time stops at the largest (or least) it can hold.
    entry->second.value = int32_t(std::clamp<int64_t>(int64_t(entry->second.value) + body.I32(15), INT32_MIN, INT32_MAX));
    entry->second.expired = false;
    if (watched) return 0;
    // The text's "%d" takes the days; the text is never used as a format.
    std::string line = worldmsg::Text(14016);
    if (const size_t at = line.find("%d"); at != std::string::npos) line.replace(at, 2, std::to_string(body.I32(15)));
    worldmsg::Post(line, 12);
    return 0;
}

void RegisterBankProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kBankBankerOpcode, Flat_Bytes8, Unflat_BankBanker, link0);
    RegisterProtocolKind(core, kBankMoneyOpcode, nullptr, Unflat_BankMoney, link0);
    RegisterProtocolKind(core, kBankMoveOpcode, Flat_Bytes10, Unflat_BankMove, link0);
    RegisterProtocolKind(core, kBankSplitOpcode, Flat_Bytes11, Unflat_BankSplit, link0);
    RegisterProtocolKind(core, kBankMergeOpcode, Flat_Bytes11, Unflat_BankMerge, link0);
    RegisterProtocolKind(core, kBankSwapOpcode, Flat_Bytes6, Unflat_BankSwap, link0);
    RegisterProtocolKind(core, kCostumeMoveOpcode, Flat_Bytes10, Unflat_CostumeBankMove, link0);
    RegisterProtocolKind(core, kCostumeSwapOpcode, Flat_Bytes6, Unflat_CostumeBankSwap, link0);
    RegisterProtocolKind(core, kCostumeTimeInfoOpcode, Flat_Bytes1, Unflat_CostumeTimeInfo, link0);
    RegisterProtocolKind(core, kCostumeTimeCheckOpcode, Flat_Bytes10, Unflat_CostumeTimeCheck, link0);
    RegisterProtocolKind(core, 0x146F, Flat_Bytes10, Unflat_CostumeTimeAdd, link0);
    RegisterProtocolKind(core, 0x1470, Flat_Bytes10, Unflat_CostumeTimeExtend, link0);
}
