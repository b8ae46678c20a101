#pragma once
// Requests of the instance dungeons that windows and answered boxes send. Each writes its body field
// by field and returns 0 when the network core took it, 1 when it did not.
#include <cstdint>
#include <string>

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
// 0x251C, 18 bytes: eight zeros, the good's item key, u8 the shop's kind, u8 the count 1 (the dungeon
// point shop's purchase; the lock holds until the answer).
constexpr uint32_t kIndunPointShopOpcode = 0x251C;
int SendIndunPointShopBuy(uint32_t itemType, uint32_t itemId, uint8_t shopKind);
// 0x2524, 45 bytes: the dungeon's id, the ranking comment zero-padded to 41 bytes (at most 40 are sent;
// the window cuts it on a character boundary first).
constexpr uint32_t kIndunRankCommentOpcode = 0x2524;
constexpr size_t kIndunRankCommentMax = 40;
int SendIndunRankComment(uint32_t dungeonId, const std::string& comment);
