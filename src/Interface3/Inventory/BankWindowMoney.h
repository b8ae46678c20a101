#pragma once
// What the two bank windows (the bank manager and the NPC banker) keep of the money answers: the
// bank money in two copies, the amount for the money-out request, the amount for the money-in
// request and the money exchange's deadline.
#include <cstdint>

struct BankWindowMoney {
    int64_t bankMoney[2] = {};
    int64_t secondValue = 0;  // sent with the money-out request
    int64_t thirdValue = 0;   // sent with the money-in request
    double exchangeDeadline = 0.0;
    int32_t exchangeValues[2] = {};
    // The remote bank item that opened the bank (its type and id), none for a banker.
    uint32_t remoteItem[2] = {};
};
