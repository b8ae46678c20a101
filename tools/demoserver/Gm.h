#pragma once
// The GM account (`gm` / `gm`, seeded in Accounts.h's table; its rights go by the account's name) and the GM commands it may give (Gm.cpp).
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class Session;
class WorldStore;

// The GM account's character, made the first time the world sees the account; false on a store error.
bool MakeGmAccount(WorldStore& store);
// The clients the server takes at once, as the server information tells them (set at start).
void SetClientsTaken(int clients);
// The authority byte the character answer gives an account's characters (0: a player).
uint8_t AuthorityOf(const std::string& account);
// A GM command: what it was, for the log; nullptr when the opcode is not one.
const char* HandleGmRequest(Session& session, uint16_t opcode, const std::vector<uint8_t>& body);

}  // namespace demo
