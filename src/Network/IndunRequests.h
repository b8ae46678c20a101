#pragma once
// Requests of the instance dungeons that windows and answered boxes send. Each writes its body field
// by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>

// 0x2502, 1 byte: the member's answer to the entry question, 1 ready, 2 not ready.
int SendIndunMemberState(bool ready);
// 0x251B, 4 bytes: the listed room whose members are asked for.
constexpr uint32_t kIndunRoomRequestOpcode = 0x251B;
int SendIndunRoomRequest(uint32_t roomId);
// 0x2528, 19 bytes: the reset ticket's key, u8 inventory, u8 slot, the room, u8 the dungeon type.
struct IndunTicketReset {
    uint32_t itemType = 0, itemId = 0;
    uint8_t inventory = 0, slot = 0;
    uint32_t roomId = 0;
    uint8_t dungeonType = 0;
};
int SendIndunTicketReset(const IndunTicketReset& reset);
