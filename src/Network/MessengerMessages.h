#pragma once
// The messenger messages (opcode group 0x10): the friend list, the block list and the player search
// of window 49, and the friend names of the mail window's address book (488).
#include "Network/Disposer.h"

#include <cstdint>
#include <string>
#include <vector>

void RegisterMessengerProtocols(CDisposer& core);

namespace messenger {
// What the address book (488) is told: a list it may show was emptied.
enum Change : int {
    kFriendNamesCleared = 100,
    kGuildNamesCleared = 101,
};
}  // namespace messenger

// The names the mail's address book (488) lists: tab 0 friends and party members, tab 1 the guild's
// other members. The friend, party and guild answers keep them while the address book exists (made,
// open or not); a new address book starts with none.
struct RecipientNames {
    std::vector<std::string> friends;
    std::vector<std::string> guild;

    // The first `count` 40-byte friend records (name at record offset 8) of `bytes`.
    void SetFriends(const uint8_t* records, int count, int bytes);
    bool AddFriend(const std::string& name);
    void RemoveFriend(const std::string& name);
    void ClearFriends();
    // The guild member list: count at 0, 49-byte records from 2 (id at 8, name at 12); the player's
    // own record is left out.
    void SetGuild(const uint8_t* body, int bytes, uint32_t ownId);
    bool AddGuild(const std::string& name);
    void ClearGuild();
};
RecipientNames& GetRecipientNames();
// The recipient names when the address book exists, else null (nothing is kept).
RecipientNames* KeptRecipientNames();
