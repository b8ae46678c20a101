#pragma once
// The messenger messages (opcode group 0x10): the friend list, the block list and the player search
// of window 49, and the friend names of the mail window's address book (488).
#include "Network/Disposer.h"

#include <cstdint>
#include <string>
#include <vector>

void RegisterMessengerProtocols(CDisposer& core);

namespace messenger {
constexpr uint32_t kFriendListOpcode = 0x1001, kAddFriendByNameOpcode = 0x1002, kAddFriendByIdOpcode = 0x1003,
                   kFriendRequestOpcode = 0x1004, kDeleteFriendOpcode = 0x1005, kBlockByNameOpcode = 0x1006,
                   kBlockByIdOpcode = 0x1007, kUnblockOpcode = 0x1008, kMemoOpcode = 0x1009,
                   kSearchOptionOpcode = 0x100A, kSearchOptionSetOpcode = 0x100B, kSearchOpcode = 0x100C;
constexpr int kFriendRecordSize = 40, kFriendListSize = 3202, kBlockRecordSize = 66, kBlockListSize = 3302,
              kFoundRecordSize = 37, kSearchResultSize = 1856;

// What the address book (488) is told: a list it may show was emptied.
enum Change : int {
    kFriendNamesCleared = 100,
    kGuildNamesCleared = 101,
    // What the messenger (49) is told, each answer kept whole (a removed player's id as the value).
    kFriendListed = 140,
    kFriendAdded = 141,      // result, the 40-byte record
    kFriendAsked = 142,      // the requester's id and name
    kFriendRemoved = 143,
    kBlockListed = 144,
    kBlocked = 145,          // result, the 66-byte record
    kUnblocked = 146,
    kMemoAnswered = 147,     // the value: the result
    kSearchOption = 148,     // the value: the option
    kSearchOptionSet = 149,
    kPlayersFound = 150,
};

// The text of a messenger result code (0 for none) and the code as a type-6 line (an empty line for
// unknown codes).
int ResultText(int code);
void ShowResult(int code);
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
