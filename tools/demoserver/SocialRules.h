#pragma once
// The demo world's rules for mail, guilds and the market, beside DemoRules.h (docs/demo-world.md
// describes them for players).
#include "DemoRules.h"

#include <cstdint>
#include <string>

namespace demo::rules {

// Mail: what the send window charges (the fees the client reads from KEY_MAILSYSTEM of
// data/tables/ReservedDef.tsv), the lengths it lets a player type, how long a mail is kept.
constexpr int64_t kMailPostage = 100;           // every mail
constexpr int64_t kMailItemFee = 100;           // every attached item
constexpr int64_t kMailMoneyFee = 100;          // once, when money is attached
constexpr size_t kMailNameMax = 20, kMailTitleMax = 20, kMailBodyMax = 200;
constexpr size_t kMailItemsMax = 8;
constexpr int kMailPageRows = 6;
constexpr uint32_t kMailKeepSeconds = 30 * 86400;
constexpr int64_t kMoneyMax = 100000000000;     // more than any purse holds; bounds every amount sent
// The mail answers' codes (the client's texts): a general refusal ("The mail failed."), too little
// money, the addressee check's "No such character." and "That character cannot receive mail."
constexpr uint8_t kMailFailed = 1, kMailNoMoney = 13, kMailNoSuchCharacter = 1, kMailCannotReceive = 39;

// A text a player typed into a field: at most max bytes, no control characters (line breaks
// allowed where lines is set).
inline bool TypedTextAllowed(const std::string& text, size_t max, bool lines) {
    if (text.size() > max) return false;
    for (unsigned char c : text)
        if (c < 0x20 && !(lines && (c == '\n' || c == '\r'))) return false;
    return true;
}

// Guilds: founding costs what the client's guild window asks (KEY_CREATE_GUILD of ReservedDef.tsv);
// a name as the client's own name check takes it: 4 to 14 letters and digits, not digits only (and no
// listed word, WordFilter.h), not used by another guild in any case; a notice of at most 100
// characters. Masters and officers (grade 4) invite, expel and write the notice; the master promotes,
// demotes and dissolves.
constexpr int64_t kGuildFoundCost = 5000;
constexpr size_t kGuildNoticeMax = 100;
constexpr const char* kResidentGuild = "Wayfarers";
// The guild answers' codes (the client's guild result texts): not found, not allowed (not the
// master or an officer), already in a guild, no guild, not enough money, a name that cannot be used.
constexpr uint8_t kGuildNotFound = 15, kGuildNotAllowed = 11, kGuildAlreadyIn = 12, kGuildNone = 55,
                  kGuildNoMoney = 27, kGuildNameRefused = 53;

inline bool GuildNameAllowed(const std::string& name) { return ClientNameAllowed(name); }

// The market (consignment): a seller lists up to 36 items from the bags, each for a price of 1 to
// kMoneyMax, shown for a week; a buyer pays the price; the item waits in the buyer's storage and the
// price in the seller's until each takes it. Mira restocks her listings when she has none left.
constexpr size_t kListingsMax = 36;
constexpr int32_t kListingMinutes = 7 * 24 * 60;
// What waits in the storage is kept: its entries show a week left (the demo never takes them away).
constexpr int32_t kStorageMinutes = kListingMinutes;
constexpr int kSearchPageRows = 30;
// The consignment answers' codes (the client's consignment texts): a general refusal, too little money.
constexpr uint8_t kMarketFailed = 1, kMarketNoMoney = 2;

// The names the search page's name field is matched against (the items this world deals in).
struct ItemName {
    uint32_t type;
    const char* name;
};
inline const ItemName kItemNames[] = {
    {2001, "Small Healing Potion"}, {2002, "Small Mana Potion"}, {0x2B0001, "Red Potion"},
    {0x2E0001, "Town Scroll"},      {3001, "Short Sword"},       {3002, "Training Sword"},
    {3003, "Throwing Knives"},
};
inline std::string ItemNameOf(uint32_t type) {
    for (const ItemName& n : kItemNames)
        if (n.type == type) return n.name;
    return {};
}

// The guild registrar: the guild NPC of the sample tables (job 1281, the guild founding row) in town.
// The client offers that row from level 30 and founds a guild with a finished guild founding quest:
// the registrar's charter (quest 3 of data/quest/quest.tsv: talk to the registrar; its experience
// brings a new character to level 30). Founding asks for the registrar within the client's talk
// distance and the level too, refused with the guild results "not found" and the level's own code;
// without the charter done, the quest's code.
constexpr uint32_t kRegistrarType = 0x5003E, kRegistrarId = 620;
constexpr uint16_t kGuildFoundLevel = 30;
constexpr float kRegistrarTalkDistance = 1000.0f;
constexpr int32_t kCharterQuest = 3;
constexpr uint8_t kGuildLevelTooLow = 20, kGuildNoCharter = 158;
// The guild warehouse keeper (the sample guild warehouse NPC) keeps the guild's money: any member puts
// money in, the master takes it out. Its refusals: too little in the purse, too little in the guild,
// not the master (the client's guild results 105, 106, 110).
constexpr uint32_t kWarehouseKeeperType = 0x5001E, kWarehouseKeeperId = 621;
constexpr uint8_t kGuildPurseShort = 105, kGuildFundsShort = 106, kGuildNotMaster = 110;
// A guild skill point's price by the points the guild holds (data/tables/GuildSkillBuyMoney.tsv's
// BuyMoney, row by row); -1 beyond the table.
inline int64_t GuildSkillPointPrice(int32_t held) {
    constexpr int64_t kPrices[] = {2001, 2002};
    return held >= 0 && size_t(held) < sizeof kPrices / sizeof kPrices[0] ? kPrices[held] : -1;
}

// The guild warehouse's items: nine ordinary pages of 30 slots (page codes 151-159; the special
// pages are not kept); any member puts a bag item in, the master and officers take one out (whole
// stacks: a split or merge is refused as not allowed); a page of the other class is the client's guild
// result 101. A guild whose warehouse holds items is not dissolved (not allowed).
constexpr int kWarehouseSlots = 30;
constexpr uint8_t kWarehousePageClass = 101, kWarehouseNoRestack = kGuildNotAllowed;

// Guild wars (the guild war keeper, the guild-war window): a master challenges another guild for a
// share of 1 to 100 percent; Odo takes every challenge of the Wayfarers at once, a player master
// accepts or refuses on the window's received page. A challenge waits in state 1, a war runs in state
// 3 (the window's war state texts). Refusals (the client's guild results): the own guild 50, a
// challenge already waiting 109, a war already running 108, a share out of range 119.
constexpr uint32_t kWarKeeperType = 0x5001F, kWarKeeperId = 690;
constexpr uint8_t kWarChallenged = 1, kWarRunning = 3;
constexpr int32_t kWarPercentMin = 1, kWarPercentMax = 100;
constexpr uint8_t kWarOwnGuild = 50, kWarAlreadyAsked = 109, kWarAtWar = 108, kWarBadPercent = 119;

}  // namespace demo::rules
