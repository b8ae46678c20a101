#pragma once
// The requests that answered message boxes send for item uses and windows (each packed from its
// argument block), and the dungeon member-state answer (0x2502) to the box of kind 77.
#include <cstdint>

class CDisposer;

enum MsgBoxRequestOpcode : uint32_t {
    kMsgBoxRechargeOpcode = 0x0353,
    kMsgBoxProcessOpcode = 0x2306,
    kMsgBoxTradeSearchTicketOpcode = 0x144A,
    kMsgBoxIndunTicketOpcode = 0x2528,
    kMsgBoxIndunTicketListOpcode = 0x252A,
    kIndunMemberStateOpcode = 0x2502,
};

void RegisterMsgBoxRequestProtocols(CDisposer& core);
// The dungeon text of a result code in the chat window (type 6).
void ShowIndunError(int code);
int IndunErrorText(int code);
