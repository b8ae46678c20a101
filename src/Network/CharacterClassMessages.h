#pragma once
// Class changes: the local player's own (the answer to its request at a class-change NPC or quest)
// and the notice that another character changed class.
#include "Network/Disposer.h"

constexpr uint32_t kChangeClassOpcode = 0x180B;
constexpr uint32_t kChangeClassNoticeOpcode = 0x180C;

void RegisterCharacterClassProtocols(CDisposer& core);

int Unflat_ChangeClass(CProtocolData* packet);
int Unflat_ChangeClassNotice(CProtocolData* packet);
