#pragma once
// The bank's answers to the moves inside it (0x1D14-0x1D17), the slot extension (0x1D12), the bank
// money notice (0x1D13), the costume bank's moves (0x1D32, 0x1D33), the costume timer checks (0x1D2E,
// 0x145B) and the trade search's remote bank ticket (0x144A). The bank window is the bank manager
// (316) with content switch 139, the NPC banker (32) otherwise.
#include "Network/Disposer.h"

int Unflat_BankMove(CProtocolData* packet);
int Unflat_BankSplit(CProtocolData* packet);
int Unflat_BankMerge(CProtocolData* packet);
int Unflat_BankSwap(CProtocolData* packet);
int Unflat_BankBanker(CProtocolData* packet);
int Unflat_BankMoney(CProtocolData* packet);
int Unflat_CostumeBankMove(CProtocolData* packet);
int Unflat_CostumeBankSwap(CProtocolData* packet);
int Unflat_CostumeTimeInfo(CProtocolData* packet);
int Unflat_CostumeTimeCheck(CProtocolData* packet);
int Unflat_RemoteBankTicket(CProtocolData* packet);
// The costume timer answers: the state (0x1D34), an added entry (0x146F), an extension (0x1470).
int Unflat_CostumeTimeState(CProtocolData* packet);
int Unflat_CostumeTimeAdd(CProtocolData* packet);
int Unflat_CostumeTimeExtend(CProtocolData* packet);

void RegisterBankProtocols(CDisposer& core);
