#pragma once
// The demo world's mail, guilds and market on disk: tables of their own in the world's SQLite file,
// beside the characters. A step that moves items or money between a character and a mail, a guild
// or a listing writes both in one transaction: nothing is lost or made twice when the server stops.
// No step writes another character's row: what one player gives another waits in a mail (the
// market pays its sellers by mail too).
#include "World.h"
#include "WorldStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Makes the tables when the world has none yet; false with the store's error.
bool MakeSocialTables(WorldStore& store);

// ---- Residents ----
// The characters who live in the world, stored on an account no one can log in with. Made when
// missing, by name; the one place that lists them for mail, guild and market.
extern const char* const kResidentAccount;
struct ResidentCharacter {
    const char* name;
    uint32_t type;
};
const std::vector<ResidentCharacter>& ResidentCharacters();
// Makes the residents missing from the world; false when one could not be made.
bool MakeResidents(WorldStore& store);
// The character's id and name by name (any case); false when there is none.
bool FindCharacter(WorldStore& store, const std::string& name, int32_t& id, std::string& exactName);
bool IsResident(WorldStore& store, int32_t characterId);

// ---- Mail ----
struct Mail {
    uint32_t id = 0;
    int32_t owner = 0;     // whose list it is in
    int32_t senderId = 0;  // 0: the world
    std::string sender, title, body;
    int64_t money = 0;
    uint32_t sent = 0, expiry = 0;
    uint32_t flags = 0;    // kMailRead, kMailMarked, kMailReturned
    std::vector<Item> items;  // id, type and stack; place and slot unused
};
constexpr uint32_t kMailRead = 2, kMailMarked = 4;
constexpr uint32_t kMailReturned = 0x2605;  // the kind the read window offers no return for

// Stores a new mail (its id chosen here) and, in the same transaction, the character that paid for
// it as it is now (nullptr: none).
bool StoreMail(WorldStore& store, Mail& mail, const Character* payer);
// The owner's mails, newest first; sent: the mails it sent that are still kept by others.
std::vector<Mail> MailsOf(WorldStore& store, int32_t owner);
std::vector<Mail> MailsSentBy(WorldStore& store, int32_t sender);
bool LoadMail(WorldStore& store, uint32_t id, Mail& out);
// Rewrites the mail (owner, flags, money, items) and the character that took from it, in one
// transaction.
bool UpdateMail(WorldStore& store, const Mail& mail, const Character* taker);
bool DeleteMail(WorldStore& store, uint32_t id);

}  // namespace demo
