#pragma once
// The baccarat hall's messages (0x0301-0x030B but 0x0304, which the board-game exchange handler
// shares): every answer and notice is size-checked and handed to the baccarat model.
#include "Network/Disposer.h"

#include <cstdint>

enum BaccaratOpcode : uint32_t {
    RCM_BACCARAT_OPEN = 0x0301,
    RCM_BACCARAT_NOTICE = 0x0302,
    RCM_BACCARAT_EXCHANGE_IN = 0x0303,
    RCM_BACCARAT_EXCHANGE_OUT = 0x0304,
    RCM_BACCARAT_TABLE = 0x0305,
    RCM_BACCARAT_CARDS = 0x0306,
    RCM_BACCARAT_SELECT_TABLE = 0x0307,
    RCM_BACCARAT_LEAVE_TABLE = 0x0308,
    RCM_BACCARAT_BET = 0x0309,
    RCM_BACCARAT_TABLE_VALUES = 0x030A,
    RCM_BACCARAT_STATE = 0x030B,
};

// Answer and notice sizes.
enum : int32_t {
    kBaccaratOpenSize = 21,
    kBaccaratNoticeSize = 17,
    kBaccaratExchangeSize = 25,
    kBaccaratTableValuesSize = 76,
    kBaccaratCardsSize = 15,
    kBaccaratSelectTableSize = 2,
    kBaccaratBetAnswerSize = 85,
};

void RegisterBaccaratProtocols(CDisposer& core);
