#pragma once
// The requests the NPC talk menu and its actions send, and the answers that drive the menu: the
// function-code-8 menu answer (0x1A1F), the PIN status (0x1D18), the paid and timed NPC services,
// and the loot-division start request (0x1716).
#include "Network/Disposer.h"

#include <cstdint>
#include <vector>

enum NpcServiceOpcode : uint32_t {
    kNpcMenuOpcode = 0x1A1F,
    kClassChangeOpcode = 0x180B,  // registered with its answer by the class-change messages
    kReturnPointOpcode = 0x180D,
    kSkillResetOpcode = 0x182C,  // the experience-recovery offer; registered with its answer by the status messages
    kPaidNpcServiceOpcode = 0x1847,
    kTimedNpcServiceOpcode = 0x1A13,
    kPinStatusOpcode = 0x1D18,
    kBankOpenOpcode = 0x1D2A,
    kBankOpenExOpcode = 0x1D2B,
    kCostumeBankOpcode = 0x1D2F,
    kGuildCompensationOpcode = 0x212D,
    kAreaWarNpcOpcode = 0x222C,
    kRecipeListOpcode = 0x2307,
    kIndunEntryOpcode = 0x2501,
    kIndunRankOpcode = 0x2521,
    kNpcMailOpcode = 0x260C,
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
// The money boxes' OK (kinds 44 and 45): the bank window's NPC with its money-in (third) or
// money-out (second) amount. 1 without the bank window; else the send's result.
int SendBankMoneyIn();
int SendBankMoneyOut();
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
