#pragma once
#include "Network/EventRewardMessages.h"
// The mini map bar's requests: the open-dungeon list (0x251A), the lucky-number event (0x184A) and the
// mail box (0x260C). Each writes its body field by field and returns 0 when the network core took it,
// 1 when it did not.
#include <cstdint>

constexpr uint32_t kIndunListRequestOpcode = 0x251A;
constexpr uint32_t kLuckyNumberEventOpcode = RCM_MAP_LUCKY_NUMBER;

// Empty body: the dungeons the player may enter or delete.
int SendIndunListRequest();
// 1 byte (0): the lucky-number event's state.
int SendLuckyNumberEventRequest();
// 8 bytes: the local player's id, four zeros.
int SendMailOpenRequest(uint32_t playerId);
