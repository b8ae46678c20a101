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

// The friend list's requests, 0 when the network core took them: the list (0x1001, 1 byte, 0), a friend
// added by name (0x1002: the name, at most 20 characters, zero-filled to 21 bytes; the party window's
// player search too) or by id (0x1003, u32), a friend deleted (0x1005, u32).
constexpr int kFriendNameField = 21;
int SendFriendListRequest();
int SendAddFriendByName(const std::string& name);
int SendAddFriendById(uint32_t playerId);
int SendDeleteFriend(uint32_t playerId);
// The block list's: a player blocked by name (0x1006, 21 bytes as above) or by id (0x1007, u32), unblocked
// (0x1008, u32), a blocked player's memo (0x1009, 45 bytes: u32 the player's id, the memo of at most 40
// bytes zero-filled to 41).
constexpr int kBlockMemoField = 41;
int SendBlockByName(const std::string& name);
int SendBlockById(uint32_t playerId);
int SendUnblock(uint32_t playerId);
int SendBlockMemo(uint32_t playerId, const std::string& memo);
// The player search's: its option asked (0x100A, 1 byte, 0) or set (0x100B, u8 1 on, 0 off), and the
// search (0x100C, 56 bytes: the name in 21 bytes (at most 20), i32 the job's code (-1 any), the text in
// 31 bytes (at most 30)).
constexpr int kSearchNameField = 21, kSearchTextField = 31, kSearchRequestSize = 56;
int SendSearchOptionRequest();
int SendSearchOptionSet(bool on);
int SendPlayerSearch(const std::string& name, int32_t jobCode, const std::string& text);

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
