#pragma once
// The social requests of the shared world: chat, whispers and talk windows (SocialHandlers.cpp), the
// messenger's friends, blocks and search (FriendHandlers.cpp) and the party (PartyHandlers.cpp). Each
// returns what the request was, for the log ("not answered" when none); each hands on what it does
// not know.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
class LeView;
}

namespace demo {

class Session;

const char* HandleSocialRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
const char* HandleFriendRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);
const char* HandlePartyRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

// A zero-padded text field of a request (a name, a memo): false when no terminator lies within it.
bool TextField(const kit::LeView& in, size_t at, size_t width, std::string& out);

// The player's friend and block entries, for the map login's lists and the messenger.
std::vector<std::vector<uint8_t>> FriendEntries(Session& session);
std::vector<std::vector<uint8_t>> BlockEntries(Session& session);
// A wolf's experience shared with the party members near (each their share, with the party's bonus).
void ShareKillExperience(Session& session, uint64_t amount);
// Money loot picked up in a party goes by the party's loot mode (the picker, in turn, the leader).
void ShareMoneyLoot(Session& session, int64_t money);
// Tells the world a character's stored friends and blocks.
void LoadRelations(Session& session, int32_t characterId);

}  // namespace demo
