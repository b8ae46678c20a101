#pragma once
// The GM account (`gm` / `gm`, rules in CraftRules.h) and the GM commands it may give (Gm.cpp).
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Session;
class WorldStore;

// The GM account's character, made the first time the world sees the account; false on a store error.
bool MakeGmAccount(WorldStore& store);
// The web login's ID and password are the GM account's.
bool IsGmLoginAnswer(const std::string& id, const std::string& password);
// The web login's answer for the GM account, up to its service tag: its key and account number.
std::string GmLoginAnswer();
// A gate login (0xE001) with the GM account's number, ID and key.
bool IsGmGateLogin(const std::vector<uint8_t>& body);
// The authority byte the character answer gives an account's characters (0: a player).
uint8_t AuthorityOf(const std::string& account);
// A GM command: what it was, for the log; nullptr when the opcode is not one.
const char* HandleGmRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
