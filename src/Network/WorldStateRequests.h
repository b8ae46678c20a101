#pragma once
// The battlefield windows' requests (the opcodes stand in WorldStateMessages.h). Each writes its body
// field by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>

// 0x2801, 10 zero bytes: enter the battlefield.
int SendBattlefieldEnter();
// 0x2803, 1 byte (0): the battlefield's result was seen.
int SendBattlefieldResultAck();
