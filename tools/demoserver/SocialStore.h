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

// ---- Residents (made by Residents.cpp from DemoRules.h's table) ----
// What the residents hold besides themselves: Odo's guild with Mira in it, and Mira's wares on the
// market when she has none left; false with the store's error.
bool MakeResidentsHoldings(WorldStore& store);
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
    uint32_t flags = 0;    // kMailRead, kMailKept, kMailReturned
    std::vector<Item> items;  // id, type and stack; place and slot unused
};
// Flag bits: read and kept as the list windows colour them, returned (shown as the kind word the read
// window offers no return for, kMailReturnedKind).
constexpr uint32_t kMailRead = 2, kMailKept = 4, kMailReturned = 0x100;
constexpr uint32_t kMailReturnedKind = 0x2605;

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

// ---- Guilds ----
// A guild's id is its founder's character id (a guild goes with its master's character). Grades run
// from 1 (a new member) to 5 (the master).
struct Guild {
    int32_t id = 0;
    std::string name, notice;
    int32_t master = 0;
    int64_t money = 0;
};
struct GuildMember {
    int32_t id = 0;
    std::string name;
    uint32_t type = 0;
    uint16_t level = 1;
    uint8_t grade = 1;
};
constexpr uint8_t kGradeMember = 1, kGradeOfficer = 4, kGradeMaster = 5;

// The character's guild and grade; false when it has none.
bool GuildOf(WorldStore& store, int32_t character, Guild& guild, uint8_t& grade);
bool FindGuild(WorldStore& store, int32_t id, Guild& out);
bool FindGuildByName(WorldStore& store, const std::string& name, Guild& out);
std::vector<Guild> Guilds(WorldStore& store);
// Master first, then by grade and name.
std::vector<GuildMember> GuildMembers(WorldStore& store, int32_t guild);
// The other members of the character's guild (none without a guild): whom its guild chat reaches.
std::vector<int32_t> GuildMates(WorldStore& store, int32_t character);
// The founder, as it is after paying, is stored with the new guild (id: the founder's) in one
// transaction.
bool FoundGuild(WorldStore& store, Guild& guild, const Character& founder);
bool JoinGuild(WorldStore& store, int32_t guild, int32_t character, uint8_t grade);
bool LeaveGuild(WorldStore& store, int32_t character);
bool SetGuildGrade(WorldStore& store, int32_t character, uint8_t grade);
// Writes notice and money, and the character that paid into it, in one transaction.
bool SaveGuild(WorldStore& store, const Guild& guild, const Character* payer);
// The guild, its members and invitations go; its money goes to the master (as it is after).
bool DissolveGuild(WorldStore& store, int32_t guild, const Character& master);
// An invitation waits until the invited character answers it (or joins another guild).
bool AddGuildInvite(WorldStore& store, int32_t guild, int32_t character, int32_t inviter);
// Takes the invitation from the inviter; false when there is none. guild: the inviting guild.
bool TakeGuildInvite(WorldStore& store, int32_t character, int32_t inviter, int32_t& guild);
// The inviters of invitations not yet told to the character; they count as told from now on.
std::vector<int32_t> NewGuildInvites(WorldStore& store, int32_t character);

// ---- The market ----
struct Listing {
    Item item;  // id, type and stack
    int32_t seller = 0;
    std::string sellerName;
    int64_t price = 0;
    uint32_t listed = 0;  // seconds
};
// Every listing of the world (seller 0) or of one seller, the oldest first.
std::vector<Listing> Listings(WorldStore& store, int32_t seller);
bool LoadListing(WorldStore& store, uint32_t itemId, Listing& out);
// The seller, as it is without the item, is stored with the listing.
bool AddListing(WorldStore& store, const Listing& listing, const Character* seller);
// Taken back: the item goes to the seller's storage.
bool CancelListing(WorldStore& store, const Listing& listing);
// Bought: the item goes to the buyer's storage, the price to the seller's; the buyer as it is after
// paying, in the same transaction.
bool BuyListing(WorldStore& store, const Listing& listing, const Character& buyer);
// What waits for the character: items and money.
std::vector<Item> StoredItems(WorldStore& store, int32_t owner);
int64_t StoredMoney(WorldStore& store, int32_t owner);
// An item or money from storage to the character as it is after.
bool TakeStoredItem(WorldStore& store, uint32_t itemId, const Character& taker);
bool TakeStoredMoney(WorldStore& store, int64_t amount, const Character& taker);
// The seller's sales not yet told to it (item id, type and price); told from now on.
std::vector<Listing> NewSales(WorldStore& store, int32_t seller);

// News for a character in another's session (a guild invitation, a sale, a war's end offered) counts
// here as it is written: a session's turn reads the tables again only when the count moved, and the
// writer wakes the session it is for.
uint64_t SocialNews();
void NoteSocialNews();

}  // namespace demo
