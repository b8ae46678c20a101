#pragma once
// The requests the NPC talk menu and its actions send, and the answers that drive the menu: the
// function-code-8 menu answer (0x1A1F), the PIN status (0x1D18), the paid and timed NPC services,
// and the loot-division start request (0x1716).
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/CharacterClassMessages.h"
#include "Network/CraftMessages.h"
#include "Network/MailRecords.h"
#include "Network/StatusHudProtocols.h"

#include <cstdint>
#include <vector>

enum NpcServiceOpcode : uint32_t {
    kNpcMenuOpcode = 0x1A1F,
    kClassChangeOpcode = kChangeClassOpcode,  // registered with its answer by the class-change messages
    kReturnPointOpcode = 0x180D,
    kSkillResetOpcode = kExpRecoveryInfoOpcode,  // the experience-recovery offer; registered with its answer by the status messages
    kPaidNpcServiceOpcode = 0x1847,
    kTimedNpcServiceOpcode = 0x1A13,
    kPinStatusOpcode = 0x1D18,
    kBankOpenOpcode = 0x1D2A,
    kBankOpenExOpcode = 0x1D2B,
    kCostumeBankOpcode = 0x1D2F,
    kGuildCompensationOpcode = 0x212D,
    kGuildCompensationAcceptOpcode = 0x212E,
    kAreaWarNpcOpcode = 0x222C,
    kRecipeListOpcode = kCraftRecipeListOpcode,
    kIndunEntryOpcode = 0x2501,
    kIndunRankOpcode = 0x2521,
    kNpcMailOpcode = KavelUIHelper::kMailOpenBoxOpcode,
    kBootyDivisionOpcode = 0x1716,
    kGatherKindOpcode = 0x2301,
    kGatherKind2Opcode = 0x230E,
    kIndunStartOpcode = 0x251F,
    kIndunChoiceOpcode = 0x252B,
    kIndunPositionOpcode = 0x2507,
    kBankMoneyInOpcode = 0x1822,
    kBankMoneyOutOpcode = 0x1823,
    kMoneyExchangeOpcode = 0x1824,
    kChangeAttitudeOpcode = 0x180E,
    kWaterTempleEnterOpcode = 0x1825,
    kSkillResetInfoOpcode = 0x1818,
    kStatResetInfoOpcode = 0x181C,
    kStatusExchangeOpcode = 0x1850,
    kReleaseBelongOpcode = 0x1458,
    kReuseItemOpcode = 0x1467,
    kReuseCombinationOpcode = 0x146C,
    kRestartOpcode = 0x181E,
    kGameClockOpcode = 0x181D,
    kEchoOpcode = 0x1829,
    kSlotRequestOpcode = 0x1819,
    kEmptyRequest36Opcode = 0x1836,
    kEmpty31Opcode = 0x1831,
    kEmptyNotice42Opcode = 0x1842,
    kEmpty2COpcode = 0x1A2C,
};

// The status exchange's answer: result, then the exchanged values.
constexpr int kStatusExchangeAnswerSize = 27;

void RegisterNpcServiceProtocols(CDisposer& core);
// Sends the block under the opcode with the null target; 0 when it went out (or was queued), 1
// without a network core or when the core refused it.
int SendNpcServiceRequest(uint32_t opcode, const std::vector<uint8_t>& block);

// Little-endian block writers for the requests above.
void PutLe32(std::vector<uint8_t>& block, uint32_t value);

// Answers.
int Unflat_NpcMenu(CProtocolData* body);
int Unflat_PinStatus(CProtocolData* body);
int Unflat_PaidNpcService(CProtocolData* body);
int Unflat_TimedNpcService(CProtocolData* body);
int Unflat_ReturnPoint(CProtocolData* body);
int Unflat_GatherKind(CProtocolData* body);
int Unflat_GatherKind2(CProtocolData* body);
int Unflat_IndunStart(CProtocolData* body);

// Bank money, the money exchange, the assassin mode, the water temple, the reset pages, the status
// exchange, the restart, the game clock and the keep-alive echo.
int Unflat_BankMoneyIn(CProtocolData* packet);
constexpr int kBankMoneyInBoxKind = 44;
constexpr int kBankMoneyOutBoxKind = 45;
// The money boxes' OK (kinds 44 and 45): the amount into or out of the bank at the banker `npc`;
// the send's result.
int SendBankMoneyIn(const EntityKey& npc, int64_t amount);
int SendBankMoneyOut(const EntityKey& npc, int64_t amount);
// The wait text of a money exchange query inside the cool-down: minutes and seconds.
void PostExchangeWait(int seconds);

// What the NPC service answers tell the windows that show them (the answer kept whole for the window
// where said).
namespace npcservice {
enum Change : int {
    kMenu = 400,             // the talk menu (192): the board's menu
    kPinStatus,              // the PIN window (322): the board's pin
    kReleaseAnswered,        // the binding is released (411)
    kTempleEntered,          // the water temple's entry granted (314)
    kResetWaitEnded,         // the reset window's (234) wait ends, no answer kept
    kSkillResetInfo,         // kept whole, and the wait ends
    kStatResetInfo,          // kept whole, and the wait ends
    kStatusExchangeRefused,  // (587) the material and the window are freed
    kStatusExchangeResult,   // kept whole
    kRecycleAnswer,          // kept whole (477)
    kCombinationAnswer,      // kept whole (477)
    kBoardGameBalance,       // the board game (302): the board's balance
    kBoardMoneyShown,        // the board game shows its money again
    kBankList,               // the bank window of the service: the board's bank list
    kBankMoneyIn,            // the board's bank money; the money-in amount is spent
    kBankMoneyOut,           // the board's bank money and money-out amount
    kMoneyExchanged,         // the board's exchange values, amount and deadline
    kCostumeList,            // the costume bank (547): the board's bank list
    kCompensationOffer,      // the compensation offer (466): the board's compensation kind and amount
    kAttackRoad,             // the guild window (287) for its attack-road page: the board's road kind and time
};
}  // namespace npcservice

struct NpcServiceBoard {
    struct Compensation {
        int kind = 0;
        int64_t amount = 0;
        int roadKind = 0;
        int64_t roadTime = 0;
    } compensation;
    struct Menu {
        EntityKey npc;
        int levelMin = 0, levelMax = 0;
    } menu;
    struct Pin {
        int code = 0;
        bool bank = false, warehouse = false;
    } pin;
    struct Balance {
        int code = 0;
        int64_t balance = 0;
    } boardGame;
    // A bank's list (the banks and the costume bank): the result, the bank money, the exchange values
    // (with the extended forms), the size and the count records from `records`.
    struct BankList {
        int code = 0;
        bool remote = false;
        bool extended = false;
        int64_t money = 0;
        int32_t exchangeValues[2] = {};
        int slotCount = 0;
        int count = 0;
        std::vector<uint8_t> records;
    } bankList;
    struct BankMoney {
        int64_t money = 0;
        int64_t secondValue = 0;
        int32_t exchangeValues[2] = {};
        double exchangeDeadline = 0.0;
    } bankMoney;
};
NpcServiceBoard& GetNpcServiceBoard();
int Unflat_BankMoneyOut(CProtocolData* packet);
int Unflat_MoneyExchange(CProtocolData* packet);
int Unflat_ChangeAttitude(CProtocolData* packet);
// Binding release (window 411): a result code shows the item error, 0 releases the binding.
int Unflat_ReleaseBelong(CProtocolData* packet);
int Unflat_WaterTempleEnter(CProtocolData* packet);
int Unflat_SkillResetInfo(CProtocolData* packet);
int Unflat_StatResetInfo(CProtocolData* packet);
int Unflat_StatusExchange(CProtocolData* packet);
// Recycling (window 477): result and the new item's record; the combination panel's 67-byte answer.
int Unflat_ReuseItem(CProtocolData* packet);
int Unflat_ReuseCombination(CProtocolData* packet);
int Unflat_Restart(CProtocolData* packet);
int Unflat_GameClock(CProtocolData* packet);
int Unflat_Echo(CProtocolData* packet);

// The compensation offer's answer (0x212D) and the acceptance request (0x212E).
void RegisterCompensationProtocols(CDisposer& core);
