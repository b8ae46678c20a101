#pragma once
// Requests of the instance dungeons that windows and answered boxes send. Each writes its body field
// by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>

// 0x2502, 1 byte: the member's answer to the entry question, 1 ready, 2 not ready.
int SendIndunMemberState(bool ready);
