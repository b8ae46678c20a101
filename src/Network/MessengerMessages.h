#pragma once
// The messenger messages (opcode group 0x10): the friend list, the block list and the player search
// of window 49, and the friend names of the mail window's address book (488).
#include "Network/Disposer.h"

void RegisterMessengerProtocols(CDisposer& core);
