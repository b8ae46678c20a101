#include "Network/NpcServiceProtocols.h"
#include "rules/PortalRules.h"

#include "Interface3/MiniGame/CardGameManager.h"
#include "Network/CardGameMessages.h"

#include "Network/CraftMessages.h"
#include "Network/BankPinMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "utility/ScreenPort.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Network/MessageBody.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/IndunMessages.h"
#include "rules/IndunSystem.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "EntityManager/EnviornmentSystem.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/VietnamGame1Doc.h"
#include "Interface3/NpcService/UIKavelBaduki.h"
#include "Interface3/NpcService/UIMoneyExchange.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/NpcService/UIReleaseBelong.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/NpcService/UIWarterTemple_Enter.h"
#include "Network/WorldMessageKit.h"
#include "Network/login_func.h"
#include "Text/FontClass.h"
#include "app/ClientLoginInfo.h"
#include "app/NuvorSystem.h"
#include "tables/PortalMgr.h"
#include "Network/NetGameFunction.h"
#include "app/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>

#include <ctime>

namespace {

void PostText(int textId, short type) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    if (text && *text) screens::PostLine(text, type);
}

// The instance-dungeon entry: group and index; no second entry request until the answer.
int Flat_IndunEntry(CProtocolData* packet, const void* block) {
    if (Flat_Bytes2(packet, block) != 0) return 1;
    if (g_pNetLocker) g_pNetLocker->Lock(kIndunEntryOpcode);
    return 0;
}

}  // namespace

void PutLe32(std::vector<uint8_t>& block, uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(uint8_t(value >> (8 * i)));
}

int SendNpcServiceRequest(uint32_t opcode, const std::vector<uint8_t>& block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block.data(), g_NullNuvorID2) : 1;
}

int Unflat_NpcMenu(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 17)) return 0;
    if (in.U8(0) != 0) {
        screens::PostResult(screens::ResultTable::Service, in.U8(0));
        return 0;
    }
    // Only non-player characters (kind 5) have a talk menu.
    if ((in.U32(1) >> 16) != 5) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* menu = ui ? dynamic_cast<CUINpcMenu*>(ui->FindWindowById(CUINpcMenu::kWindowId)) : nullptr;
    if (menu) menu->BuildMenu(EntityKey(in.U32(1), in.U32(5)), in.I32(9), in.I32(13));
    return 0;
}

int Unflat_PinStatus(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* pin = ui ? dynamic_cast<CUIBank_SecretNum*>(ui->FindWindowById(CUIBank_SecretNum::kWindowId)) : nullptr;
    if (!pin) return 0;
    if (in.U8(0) != 0) {
        pin->ShowPinError(in.U8(0));
        return 0;
    }
    pin->SetPinFlags(in.U8(2) != 0, in.U8(1) != 0);
    pin->pinStatusKnown = true;
    return 0;
}

int Unflat_PaidNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    if (in.Has(0, 1) && in.U8(0) == 8) PostText(7619, 6);
    return 0;
}

int Unflat_TimedNpcService(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 6)) return 0;
    if (in.U8(0) != 0) {
        PostText(1900047, 12);
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const int32_t duration = in.I32(2);
    player->timedValue = duration;
    player->timedValueExpiry = uint32_t(std::time(nullptr)) + uint32_t(duration > 0 ? duration : 0);
    player->autoCheck.value = in.U8(1);
    player->autoCheck.limitSeconds = duration;
    player->autoCheck.deadline = GetPerformanceTime() + duration;
    // The player goes back to the bound portal and the arrival is reported (kind 9).
    PortalRules::ReturnFromTimedService();
    return 0;
}

int Unflat_ReturnPoint(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 5) || in.U8(0) != 0) return 0;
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
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    if (code == 0) return PostText(2807, 12);
    screens::PostLine(std::string(texts->GetCodeText6405(code)) + texts->GetText(6431), 12);
}

}  // namespace

int Unflat_GatherKind(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 4)) return 0;
    if (in.U8(0) != 0) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(in.U8(0));
        return 0;
    }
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
    if (CPlayer* player = g_pPlayerEntity) player->secondGatheringKind = in.U8(1);
    ShowProfession(in.U8(1));
    return 0;
}


namespace {

// The bank lists: the window empties its slots, takes the money, the size and the count records at
// their slots, and opens (parameter 1 for the remote forms) with the inventory beside it. A refusal
// ends the wait.
struct BankListLayout {
    int32_t size;
    int sizeAt, countAt, recordsAt, moneyAt, extraAt;  // extraAt: the two extension values, -1 none
    bool remote;
};

int UnflatBankList(const MessageBody& in, const BankListLayout& layout) {
    if (!in.Has(0, layout.size)) return 1;
    CUIMgr* ui = CUIMgr::GetInstance();
    BankWindowCore* bank = CurrentBankWindow();
    CUIBase* window = bank ? bank->BankWindow() : nullptr;
    if (!ui || !bank || !window) return 0;
    if (in.U8(0) != 0) {
        if (layout.remote) NuvorItemManager::ShowError(in.U8(0));
        else ShowCurrentBankError(in.U8(0));
        bank->requestPending = false;
        return 0;
    }
    bank->bankItems.Clear();
    bank->bankMoney[0] = bank->bankMoney[1] =
        int64_t(uint64_t(in.U32(layout.moneyAt)) | (uint64_t(in.U32(layout.moneyAt + 4)) << 32));
    if (layout.extraAt >= 0) {
        bank->exchangeValues[0] = in.I32(layout.extraAt);
        bank->exchangeValues[1] = in.I32(layout.extraAt + 4);
    }
    bank->bankItems.SetSlotCount(in.U8(layout.sizeAt));
    if (auto* manager = dynamic_cast<CUIBankMgr*>(bank)) {
        if (layout.extraAt >= 0 || layout.remote) manager->bankLimit = 300;
        manager->currentBankPage = CUIBankMgr::kFirstPage;
        manager->SelectPage();
    }
    const int count = in.U8(layout.countAt);
    bank->bankItems.FillFromRecords(in.Bytes(layout.recordsAt), size_t(in.Size() - layout.recordsAt), count);
    if (dynamic_cast<CUIBankMgr*>(bank))
        for (int slot = 0; slot < BankItemTable::kEntries; ++slot)
            if (NuvorItem* item = bank->bankItems.GetItem(slot)) item->SetInven(100);
    bank->requestPending = false;
    ui->OpenWindow(window->GetId(), layout.remote ? 1 : 0);
    ui->OpenWindow(1, 0);
    return 0;
}

// The body is read once: reading consumes the packet.
int Unflat_BankOpen(CProtocolData* packet) { return UnflatBankList(MessageBody(packet), {11, 9, 10, 11, 1, -1, false}); }
int Unflat_BankOpenEx(CProtocolData* packet) { return UnflatBankList(MessageBody(packet), {19, 9, 18, 19, 1, 10, false}); }

// The bank opened by the remote bank item: the list as from a banker, then the item's use ends
// (its place, the stack left, and whether the bank refused).
int UnflatRemoteBank(CProtocolData* packet, const BankListLayout& layout) {
    const MessageBody in(packet);
    if (UnflatBankList(in, layout)) return 1;
    if (!CurrentBankWindow()) return 0;
    if (NuvorItemSlotManager* slots = LocalItemSlots())
        slots->RemoteBankItemResult(in.U8(9), in.U8(10), in.U8(11), in.U8(0) != 0);
    return 0;
}
int Unflat_BankOpenRemote(CProtocolData* packet) { return UnflatRemoteBank(packet, {22, 20, 21, 22, 12, -1, true}); }
int Unflat_BankOpenRemoteEx(CProtocolData* packet) { return UnflatRemoteBank(packet, {30, 20, 29, 30, 12, 21, true}); }

// The costume bank's list: its size, then the count records at their slots.
void OpenCostumeBank(CUICostumeBanker& bank, const MessageBody& in) {
    if (in.U8(0) != 0) {
        CUIBankMgr::ShowBankErrorMessage(in.U8(0));
        bank.requestPending = false;
        return;
    }
    bank.bankItems.Clear();
    bank.bankItems.SetSlotCount(in.U8(1));
    bank.bankItems.FillFromRecords(in.Bytes(3), size_t(in.Size() - 3), in.U8(2));
    bank.requestPending = false;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(CUICostumeBanker::kWindowId, 0);
}

int Unflat_CostumeBankOpen(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 1;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* bank = ui ? dynamic_cast<CUICostumeBanker*>(ui->FindWindowById(CUICostumeBanker::kWindowId)) : nullptr;
    if (bank) OpenCostumeBank(*bank, in);
    return 0;
}

}  // namespace

void RegisterNpcServiceMoneyProtocols(CDisposer& core);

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
    RegisterProtocolKind(core, kAreaWarNpcOpcode, Flat_Bytes1, nullptr, link0);
    RegisterProtocolKind(core, kRecipeListOpcode, Flat_Bytes1, Unflat_RecipeList, link0);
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

template <typename Window>
Window* FindWindowOf() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<Window*>(ui->FindWindowById(Window::kWindowId)) : nullptr;
}

BankWindowMoney* BankWindow() { return CurrentBankWindow(); }

std::string Thousands(int64_t value) {
    std::string digits;
    FontClass::FormatNumber(digits, value < 0 ? -value : value);
    return value < 0 ? "-" + digits : digits;
}

int64_t I64At(const MessageBody& in, int32_t at) { return int64_t(in.U64(at)); }

}  // namespace

namespace {

// The bank window keeps the NPC it serves and the amounts the money boxes send.
int SendBankMoney(uint32_t opcode, bool moneyIn) {
    BankWindowCore* bank = CurrentBankWindow();
    NpcServiceWindow* service = bank;
    BankWindowMoney* money = bank;
    if (!service || !money) return 1;
    const EntityKey npc = service->GetNpc();
    const int64_t amount = moneyIn ? money->thirdValue : money->secondValue;
    worldmsg::Request request;
    request.U32(npc.type).U32(npc.id).U32(uint32_t(uint64_t(amount))).U32(uint32_t(uint64_t(amount) >> 32));
    return request.Send(opcode);
}

}  // namespace

int SendBankMoneyIn() { return SendBankMoney(kBankMoneyInOpcode, true); }
int SendBankMoneyOut() { return SendBankMoney(kBankMoneyOutOpcode, false); }

int Unflat_BankMoneyIn(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 17)) return 0;
    const int result = in.U8(0);
    if (result == 41) {
        screens::ShowInformationBox(worldmsg::Text(106), screens::BoxPlace::NoticeSpot);
        return 0;
    }
    if (result != 0) return 0;
    if (BankWindowMoney* bank = BankWindow()) {
        bank->bankMoney[0] = bank->bankMoney[1] = I64At(in, 9);
        bank->thirdValue = 0;
    }
    worldmsg::Post(Thousands(I64At(in, 1)) + worldmsg::Text(1905005), 12);
    return 0;
}

int Unflat_BankMoneyOut(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 25) || in.U8(0) != 0) return 0;
    if (BankWindowMoney* bank = BankWindow()) {
        bank->bankMoney[0] = bank->bankMoney[1] = I64At(in, 9);
        bank->secondValue = I64At(in, 17);
    }
    worldmsg::Post(Thousands(I64At(in, 1)) + worldmsg::Text(1905006), 12);
    return 0;
}

int Unflat_MoneyExchange(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 9)) return 0;
    const int32_t value1 = in.I32(1);
    if (in.U8(0) != 0) {
        PostExchangeWait(value1);
        return 0;
    }
    if (BankWindowMoney* bank = BankWindow()) {
        bank->exchangeValues[0] = value1;
        bank->exchangeValues[1] = in.I32(5);
        bank->secondValue = int64_t(uint32_t(value1)) | int64_t(uint64_t(uint32_t(in.I32(5))) << 32);
        bank->exchangeDeadline = GetPerformanceTime() + 180.0;
    }
    return 0;
}

int Unflat_ChangeAttitude(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    const int result = in.U8(0);
    PostText(result == 0 ? 86 : result == 39 ? 2924 : 7402, 12);
    return 0;
}

int Unflat_ReleaseBelong(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    if (const int code = in.U8(0)) {
        NuvorItemManager::ShowError(code);
        return 0;
    }
    if (auto* release = FindWindowOf<CUIReleaseBelong>()) release->OnReleaseAnswer();
    return 0;
}

int Unflat_WaterTempleEnter(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    if (in.U8(0) != 0) {
        screens::PostResult(screens::ResultTable::General, in.U8(0));
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(CUIWarterTemple_Enter::kWindowId);
        return 0;
    }
    if (auto* temple = FindWindowOf<CUIWarterTemple_Enter>()) temple->Teleport();
    return 0;
}

namespace {

// The reset answers at an NPC: window 234's wait ends; the page keeps the answer (an error is shown
// at once) until the wait has run out.
int ResetInfo(CProtocolData* packet, int32_t size, bool skill) {
    const MessageBody in(packet);
    auto* window = FindWindowOf<CUISkillStatInitMgr>();
    if (window) window->SetRequestPending(false);
    if (!in.Has(0, size) || !window) return 0;
    if (skill) window->SkillPage().StoreSkillInitResult(in.Bytes(0));
    else window->StatPage().StoreStatInitResult(in.Bytes(0));
    return 0;
}

}  // namespace

int Unflat_SkillResetInfo(CProtocolData* packet) { return ResetInfo(packet, 183, true); }
int Unflat_StatResetInfo(CProtocolData* packet) { return ResetInfo(packet, 198, false); }

int Unflat_StatusExchange(CProtocolData* packet) {
    const MessageBody in(packet);
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots) slots->SetInteractionState(0);
    auto* window = FindWindowOf<CUIStatusExchange>();
    if (!window) {
        if (slots) slots->ClearPendingRequest();
        return 0;
    }
    // A refused or damaged answer frees the material and the window.
    if (!in.Has(0, CUIStatusExchange::kAnswerSize) || in.U8(0) != 0) window->OnRefused();
    else window->ApplyResult(in.Bytes(0), in.Size());
    return 0;
}

int Unflat_ReuseItem(CProtocolData* packet) {
    const MessageBody in(packet);
    auto* window = FindWindowOf<CUIReuseItemSystem>();
    if (!window || !in.Has(0, 1)) return 0;
    window->OnRecycleAnswer(in.Bytes(0), in.Size());
    return 0;
}

int Unflat_ReuseCombination(CProtocolData* packet) {
    const MessageBody in(packet);
    auto* window = FindWindowOf<CUIReuseItemSystem>();
    if (!window || !in.Has(0, 1)) return 0;
    window->OnCombinationAnswer(in.Bytes(0), in.Size());
    return 0;
}

int Flat_Restart(CProtocolData*, const void*) {
    ClientLoginInfo.BackToCharacterChoice = true;
    return 0;
}

int Unflat_Restart(CProtocolData*) {
    worldmsg::Request().Send(RCM_GATE_ALLCHARACTER);
    return 0;
}

int Unflat_GameClock(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment) return 0;
    if (GetCVarValue("DoNotDisrupt_WeatherAndTime") != 0.0) environment->SetTime(12, 0, 0);
    else environment->SetTime(in.U8(0), in.U8(1), in.U8(2));
    return 0;
}

int Unflat_Echo(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 8)) return 0;
    worldmsg::Request().U32(in.U32(0)).Send(kEchoOpcode);
    return 0;
}

// The board-game window's balance: {result, u64 balance}.
int Unflat_BoardGameBalance(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 9)) return 0;
    if (auto* window = FindWindowOf<CUIKavelBaduki>()) window->OnBalanceAnswer(in.U8(0), I64At(in, 1));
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
        if (CCardGameManager* cards = CardGameManager()) {
            cards->ClearBusy();
            if (result != 0) cards->ShowResultText(result);
            else cards->OnMoneyExchanged(in.I32(1), in.I32(5), I64At(in, 17));
        }
        if (result == 0 && g_pPlayerEntity)
            if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = I64At(in, 9);
        return 0;
    }
    if (CUIBaccaratData* data = BaccaratData())
        data->OnMoneyToGameMoneyAnswer(uint8_t(result), I64At(in, 1), I64At(in, 9), I64At(in, 17));
    if (worldmsg::ContentOn(32))
        if (auto* window = FindWindowOf<CUIKavelBaduki>()) window->ShowBoardMoney();
    if (result == 0 && g_pPlayerEntity)
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = I64At(in, 9);
    return 0;
}

void RegisterNpcServiceMoneyProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, CUIKavelBaduki::kBalanceOpcode, Flat_Bytes1, Unflat_BoardGameBalance, link0);
    RegisterProtocolKind(core, 0x0304, Flat_Bytes8, Unflat_BoardGameExchange, link0);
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
