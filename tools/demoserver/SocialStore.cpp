/*
 * Keeps the SQLite records of mail, guilds and the market, and moves items and money between them
 * and the characters. A change that also touches a character saves that character in the same
 * transaction as the rows, so the caller alters the Character in memory first and passes it in.
 * Steps are chained with &&: the first failure stops the rest and the function returns false.
 * Lookups report a missing row through their result and leave the out parameters as they were.
 * Guild invitations and market sales also raise a shared counter, which tells other sessions that
 * there is something new to read.
 */
#include "SocialStore.h"

#include "Session.h"
#include "DemoRules.h"
#include "SocialRules.h"
#include "StoreStatement.h"

#include <atomic>
#include <ctime>

namespace demo {


// IF NOT EXISTS lets this run at each start without touching stored rows. It does not alter a
// table that already exists, so a changed column list here has no effect on an older database.
bool MakeSocialTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        // The primary keys carry rules the functions below lean on: guild_members has one row per
        // character, so nobody is in two guilds; guild_invites has one row per character and
        // inviter; an item id has at most one listing. The cascades remove dependent rows with
        // their mail, guild or character, which SQLite does only while foreign key enforcement is
        // on for the connection. The INSERT statements below name no columns, so the column order
        // here must match their values.
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS mails (id INTEGER PRIMARY KEY, owner INTEGER NOT NULL"
                            " REFERENCES characters(id) ON DELETE CASCADE, sender_id INTEGER NOT NULL,"
                            " sender TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, money INTEGER NOT NULL,"
                            " sent INTEGER NOT NULL, expiry INTEGER NOT NULL, flags INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS mail_items (id INTEGER PRIMARY KEY, mail INTEGER NOT NULL"
                            " REFERENCES mails(id) ON DELETE CASCADE, type INTEGER NOT NULL, stack INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS guilds (id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE"
                            " CASCADE, name TEXT NOT NULL UNIQUE COLLATE NOCASE, master INTEGER NOT NULL,"
                            " notice TEXT NOT NULL, money INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS guild_members (character INTEGER PRIMARY KEY REFERENCES"
                            " characters(id) ON DELETE CASCADE, guild INTEGER NOT NULL REFERENCES guilds(id) ON DELETE"
                            " CASCADE, grade INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS guild_invites (character INTEGER NOT NULL REFERENCES characters(id)"
                            " ON DELETE CASCADE, inviter INTEGER NOT NULL, guild INTEGER NOT NULL REFERENCES guilds(id)"
                            " ON DELETE CASCADE, told INTEGER NOT NULL, PRIMARY KEY (character, inviter));"
                            "CREATE TABLE IF NOT EXISTS market_listings (item INTEGER PRIMARY KEY, seller INTEGER NOT NULL"
                            " REFERENCES characters(id) ON DELETE CASCADE, type INTEGER NOT NULL, stack INTEGER NOT NULL,"
                            " price INTEGER NOT NULL, listed INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS market_storage (item INTEGER PRIMARY KEY, owner INTEGER NOT NULL"
                            " REFERENCES characters(id) ON DELETE CASCADE, type INTEGER NOT NULL, stack INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS market_money (owner INTEGER PRIMARY KEY REFERENCES characters(id)"
                            " ON DELETE CASCADE, money INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS market_sales (item INTEGER PRIMARY KEY, seller INTEGER NOT NULL"
                            " REFERENCES characters(id) ON DELETE CASCADE, type INTEGER NOT NULL, price INTEGER NOT NULL);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

// ---- Residents ----

bool MakeResidentsHoldings(WorldStore& store) {
    // Both parts can run again without doubling anything: the guild is made only while its name is
    // free, the wares only while Mira has none listed. A failure in one does not stop the other
    // from being tried.
    bool ok = true;
    const auto residentGuild = [&] {
        // Odo's guild, with Mira in it.
        Guild wayfarers;
        int32_t odo = 0;
        std::string name;
        // An existing guild or a world without Odo is no failure, just nothing to do.
        if (FindGuildByName(store, rules::kResidentGuild, wayfarers) || !FindCharacter(store, "Odo", odo, name)) return true;
        Character master;
        wayfarers.name = rules::kResidentGuild;
        wayfarers.notice = "Wayfarers meet at the mill at dusk. Odo keeps the roll.";
        wayfarers.money = 250000;
        // FoundGuild fills in wayfarers.id, which the JoinGuild call below needs.
        if (!store.Load(odo, master) || !FoundGuild(store, wayfarers, master)) return false;
        for (const char* member : {"Mira"}) {  // Tamsin wanders alone: a guild may invite her
            int32_t id = 0;
            if (FindCharacter(store, member, id, name) && !JoinGuild(store, wayfarers.id, id, kGradeMember)) return false;
        }
        return true;
    };
    // Mira's wares, when she has none on the market.
    int32_t mira = 0;
    std::string miraName;
    // An id of 0 would make Listings return the whole market, so it is asked only once Mira has
    // been found.
    if (FindCharacter(store, "Mira", mira, miraName) && Listings(store, mira).empty()) {
        const std::pair<uint32_t, int64_t> wares[] = {{rules::kPotionType, 150}, {3001, 400}, {3003, 250}};
        for (const auto& [type, price] : wares) {
            Listing l;
            // Potions are listed as a stack of 5, the sword and the knives singly.
            l.item = Item{store.NewItemId(), type, kBag, 0, uint8_t(type == rules::kPotionType ? 5 : 1)};
            l.seller = mira;
            l.price = price;
            l.listed = uint32_t(std::time(nullptr));
            // An item id of 0 counts as a failure, and after one failure no further ware is added.
            // No character is passed because the wares are new and leave nobody's bags.
            ok = ok && l.item.id && AddListing(store, l, nullptr);
        }
    }
    if (!residentGuild()) {
        Log("the residents' guild could not be made: %s", store.LastError().c_str());
        ok = false;
    }
    return ok;
}

// exactName receives the name as the characters table spells it. With no match, id and exactName
// keep their old values.
bool FindCharacter(WorldStore& store, const std::string& name, int32_t& id, std::string& exactName) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT id, name FROM characters WHERE name = ?1");
        s.Bind(1, name);
        if (s.Step() == SQLITE_ROW) {
            id = int32_t(s.Int(0));
            exactName = s.Text(1);
            found = true;
        }
        return true;
    });
    return found;
}

// Residents are told apart by their account alone; a character that cannot be loaded counts as no
// resident.
bool IsResident(WorldStore& store, int32_t characterId) {
    Character c;
    return store.Load(characterId, c) && c.account == rules::kResidentAccount;
}

// ---- Mail ----
namespace {

// ReadMail reads these by position, 0 to 9, and WriteMail binds its values in the same order, so a
// new column has to be added in all three places and in the table.
constexpr const char* kMailColumns = "id, owner, sender_id, sender, title, body, money, sent, expiry, flags";

// Reads the row s stands on without stepping it, so a caller can go on looping over s. The items
// come from a second query on the same connection.
void ReadMail(sqlite3* db, const Statement& s, Mail& m) {
    m.id = uint32_t(s.Int(0));
    m.owner = int32_t(s.Int(1));
    m.senderId = int32_t(s.Int(2));
    m.sender = s.Text(3);
    m.title = s.Text(4);
    m.body = s.Text(5);
    m.money = s.Int(6);
    m.sent = uint32_t(s.Int(7));
    m.expiry = uint32_t(s.Int(8));
    m.flags = uint32_t(s.Int(9));
    // Clears what a reused Mail may still hold, as the loop below only appends.
    m.items.clear();
    Statement items(db, "SELECT id, type, stack FROM mail_items WHERE mail = ?1 ORDER BY id");
    items.Bind(1, int64_t(m.id));
    while (items.Step() == SQLITE_ROW)
        m.items.push_back(Item{uint32_t(items.Int(0)), uint32_t(items.Int(1)), kBag, 0, uint8_t(items.Int(2))});
}

// The where text becomes part of the SQL, so it must be a fixed condition from the code; the value
// goes in through ?1. A new mail's id is above all stored ones, so descending ids give the newest
// first.
std::vector<Mail> MailsWhere(WorldStore& store, const char* where, int32_t who) {
    std::vector<Mail> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, (std::string("SELECT ") + kMailColumns + " FROM mails WHERE " + where + " ORDER BY id DESC").c_str());
        s.Bind(1, int64_t(who));
        while (s.Step() == SQLITE_ROW) {
            out.emplace_back();
            ReadMail(db, s, out.back());
        }
        return true;
    });
    return out;
}

// Writes the mail whole: the row is replaced and its items are deleted and inserted anew, so an
// item no longer in m.items disappears from the table. It takes several statements and opens no
// transaction itself, so call it inside one.
bool WriteMail(sqlite3* db, const Mail& m) {
    Statement row(db, "INSERT OR REPLACE INTO mails VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    row.Bind(1, int64_t(m.id)).Bind(2, int64_t(m.owner)).Bind(3, int64_t(m.senderId)).Bind(4, m.sender).Bind(5, m.title);
    row.Bind(6, m.body).Bind(7, m.money).Bind(8, int64_t(m.sent)).Bind(9, int64_t(m.expiry)).Bind(10, int64_t(m.flags));
    if (!row.Run()) return false;
    Statement clear(db, "DELETE FROM mail_items WHERE mail = ?1");
    if (!clear.Bind(1, int64_t(m.id)).Run()) return false;
    for (const Item& i : m.items) {
        // A plain INSERT: an item id already attached to another mail makes the write fail instead
        // of moving the item.
        Statement item(db, "INSERT INTO mail_items VALUES (?1, ?2, ?3, ?4)");
        if (!item.Bind(1, int64_t(i.id)).Bind(2, int64_t(m.id)).Bind(3, int64_t(i.type)).Bind(4, int64_t(i.stack)).Run())
            return false;
    }
    return true;
}

}  // namespace

// The payer is saved along with the mail, so the fee and attachments leave the sender only if the
// mail is stored. Pass nullptr when nobody pays.
bool StoreMail(WorldStore& store, Mail& mail, const Character* payer) {
    return store.InTransaction([&](sqlite3* db) {
        if (payer && !store.Save(*payer)) return false;
        // One above the highest stored id, or 1 in an empty table. Ids are unique only among
        // stored mails: if mail 3 was the highest and is deleted, the next mail is 3 again.
        Statement next(db, "SELECT coalesce(max(id), 0) + 1 FROM mails");
        if (next.Step() != SQLITE_ROW) return false;
        mail.id = uint32_t(next.Int(0));
        return WriteMail(db, mail);
    });
}

std::vector<Mail> MailsOf(WorldStore& store, int32_t owner) { return MailsWhere(store, "owner = ?1", owner); }

// A mail is a single row shared by both sides, so one its owner deletes is gone from this list
// too. Mails sent to oneself are left out here and appear in MailsOf.
std::vector<Mail> MailsSentBy(WorldStore& store, int32_t sender) {
    return MailsWhere(store, "sender_id = ?1 AND owner <> ?1", sender);
}

// Finds a mail whoever owns it; the owner field tells the caller whose it is.
bool LoadMail(WorldStore& store, uint32_t id, Mail& out) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, (std::string("SELECT ") + kMailColumns + " FROM mails WHERE id = ?1").c_str());
        s.Bind(1, int64_t(id));
        if (s.Step() == SQLITE_ROW) {
            ReadMail(db, s, out);
            found = true;
        }
        return true;
    });
    return found;
}

// Stores the mail as it now is, flags, money and remaining items together. When something was
// taken out, taker is the character who already holds it, so it is never stored in both places.
bool UpdateMail(WorldStore& store, const Mail& mail, const Character* taker) {
    return store.InTransaction([&](sqlite3* db) { return WriteMail(db, mail) && (!taker || store.Save(*taker)); });
}

// False when no such mail exists. The attached items go through the cascade of mail_items.
bool DeleteMail(WorldStore& store, uint32_t id) {
    return store.InTransaction([&](sqlite3* db) {
        Statement s(db, "DELETE FROM mails WHERE id = ?1");
        return s.Bind(1, int64_t(id)).Run() && sqlite3_changes(db) == 1;
    });
}

// ---- Guilds ----
namespace {

// Steps s once and reads columns 0 to 4, so each query handed in must select id, name, master,
// notice and money first, in that order. False means no further row, which also ends the loop in
// Guilds.
bool ReadGuild(Statement& s, Guild& g) {
    if (s.Step() != SQLITE_ROW) return false;
    g.id = int32_t(s.Int(0));
    g.name = s.Text(1);
    g.master = int32_t(s.Int(2));
    g.notice = s.Text(3);
    g.money = s.Int(4);
    return true;
}

// Binds the values to ?1, ?2 and so on in list order. It takes numbers only, so statements with
// text bind their own values.
bool Run(sqlite3* db, const char* sql, std::initializer_list<int64_t> values) {
    Statement s(db, sql);
    int i = 1;
    for (int64_t v : values) s.Bind(i++, v);
    return s.Run();
}

}  // namespace

// False when the character is in no guild; guild and grade are then unchanged.
bool GuildOf(WorldStore& store, int32_t character, Guild& guild, uint8_t& grade) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT g.id, g.name, g.master, g.notice, g.money, m.grade FROM guild_members m JOIN guilds g"
                        " ON g.id = m.guild WHERE m.character = ?1");
        s.Bind(1, int64_t(character));
        // The grade is the sixth column, after the five ReadGuild takes, and is read from the same
        // row.
        if ((found = ReadGuild(s, guild))) grade = uint8_t(s.Int(5));
        return true;
    });
    return found;
}

bool FindGuild(WorldStore& store, int32_t id, Guild& out) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT id, name, master, notice, money FROM guilds WHERE id = ?1");
        s.Bind(1, int64_t(id));
        found = ReadGuild(s, out);
        return true;
    });
    return found;
}

// The name column compares with NOCASE, so "wayfarers" finds "Wayfarers". SQLite folds only ASCII
// letters this way.
bool FindGuildByName(WorldStore& store, const std::string& name, Guild& out) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT id, name, master, notice, money FROM guilds WHERE name = ?1");
        s.Bind(1, name);
        found = ReadGuild(s, out);
        return true;
    });
    return found;
}

std::vector<Guild> Guilds(WorldStore& store) {
    std::vector<Guild> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT id, name, master, notice, money FROM guilds ORDER BY name");
        for (Guild g; ReadGuild(s, g);) out.push_back(g);
        return true;
    });
    return out;
}

// Highest grade first, then by name. Name, type and level come from the characters table, so they
// are as last saved.
std::vector<GuildMember> GuildMembers(WorldStore& store, int32_t guild) {
    std::vector<GuildMember> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT c.id, c.name, c.type, c.level, m.grade FROM guild_members m JOIN characters c"
                        " ON c.id = m.character WHERE m.guild = ?1 ORDER BY m.grade DESC, c.name");
        s.Bind(1, int64_t(guild));
        while (s.Step() == SQLITE_ROW)
            out.push_back(GuildMember{int32_t(s.Int(0)), s.Text(1), uint32_t(s.Int(2)), uint16_t(s.Int(3)), uint8_t(s.Int(4))});
        return true;
    });
    return out;
}

// The character itself is left out, so the list is empty both without a guild and for a sole
// member.
std::vector<int32_t> GuildMates(WorldStore& store, int32_t character) {
    std::vector<int32_t> out;
    Guild guild;
    uint8_t grade = 0;
    if (!GuildOf(store, character, guild, grade)) return out;
    for (const GuildMember& m : GuildMembers(store, guild.id))
        if (m.id != character) out.push_back(m.id);
    return out;
}

// A guild takes its founder's character id: character 12 founds guild 12 and gets the member row
// 12, 12, kGradeMaster. Id and master are set on the passed guild even if storing then fails.
bool FoundGuild(WorldStore& store, Guild& guild, const Character& founder) {
    guild.id = founder.id;
    guild.master = founder.id;
    return store.InTransaction([&](sqlite3* db) {
        Statement row(db, "INSERT INTO guilds VALUES (?1, ?2, ?3, ?4, ?5)");
        row.Bind(1, int64_t(guild.id)).Bind(2, guild.name).Bind(3, int64_t(guild.master)).Bind(4, guild.notice).Bind(5, guild.money);
        // The guild row goes in first because the member row refers to it. A name in use in any
        // case, or a founder who is still in a guild, breaks a key and fails the whole founding.
        // The founder's open invitations are dropped, and the founder is saved as passed, with any
        // cost already taken.
        return row.Run() && Run(db, "DELETE FROM guild_invites WHERE character = ?1", {founder.id}) &&
               Run(db, "INSERT INTO guild_members VALUES (?1, ?2, ?3)", {founder.id, guild.id, kGradeMaster}) &&
               store.Save(founder);
    });
}

// Joining clears the character's invitations from other guilds too. A character still in a guild
// is refused by the primary key of guild_members.
bool JoinGuild(WorldStore& store, int32_t guild, int32_t character, uint8_t grade) {
    return store.InTransaction([&](sqlite3* db) {
        return Run(db, "DELETE FROM guild_invites WHERE character = ?1", {character}) &&
               Run(db, "INSERT INTO guild_members VALUES (?1, ?2, ?3)", {character, guild, grade});
    });
}

// False when the character was in no guild. Only the member row goes; the guild and its master
// field stay as they are.
bool LeaveGuild(WorldStore& store, int32_t character) {
    return store.InTransaction([&](sqlite3* db) {
        return Run(db, "DELETE FROM guild_members WHERE character = ?1", {character}) && sqlite3_changes(db) == 1;
    });
}

// SQLite counts matched rows, so setting the grade a member already has succeeds too; false means
// there is no such member. The guild's master field is not changed here.
bool SetGuildGrade(WorldStore& store, int32_t character, uint8_t grade) {
    return store.InTransaction([&](sqlite3* db) {
        return Run(db, "UPDATE guild_members SET grade = ?2 WHERE character = ?1", {character, grade}) &&
               sqlite3_changes(db) == 1;
    });
}

// Writes only the notice and the money; a changed name or master in guild is not stored. With a
// payer, the guild's money and the character's purse change together or not at all.
bool SaveGuild(WorldStore& store, const Guild& guild, const Character* payer) {
    return store.InTransaction([&](sqlite3* db) {
        Statement row(db, "UPDATE guilds SET notice = ?2, money = ?3 WHERE id = ?1");
        row.Bind(1, int64_t(guild.id)).Bind(2, guild.notice).Bind(3, guild.money);
        return row.Run() && sqlite3_changes(db) == 1 && (!payer || store.Save(*payer));
    });
}

bool DissolveGuild(WorldStore& store, int32_t guild, const Character& master) {
    return store.InTransaction([&](sqlite3* db) {
        // Members and invitations go through the cascades. sqlite3_changes does not count cascaded
        // rows, so the result is 1 however many members the guild had. It reports on the latest
        // write, so it must be read before store.Save writes again.
        return Run(db, "DELETE FROM guilds WHERE id = ?1", {guild}) && sqlite3_changes(db) == 1 && store.Save(master);
    });
}

bool AddGuildInvite(WorldStore& store, int32_t guild, int32_t character, int32_t inviter) {
    const bool ok = store.InTransaction([&](sqlite3* db) {
        // A repeated invitation by the same inviter replaces the old one and sets told back to 0,
        // so the player is told again.
        return Run(db, "INSERT OR REPLACE INTO guild_invites VALUES (?1, ?2, ?3, 0)", {character, inviter, guild});
    });
    // Raised only after the transaction, so that whoever sees the new count can already read the
    // invitation.
    if (ok) NoteSocialNews();
    return ok;
}

namespace {
// Atomic because sessions may raise and read it from different threads. It only goes up and starts
// at 0 with each run.
std::atomic<uint64_t> g_socialNews{0};
}

// The number says only that something changed, not for whom: compare it with the last value seen,
// then query NewGuildInvites and NewSales.
uint64_t SocialNews() { return g_socialNews; }
void NoteSocialNews() { ++g_socialNews; }

// Uses up the invitation: it is deleted as it is read, so it can be answered once. Invitations
// from other inviters stay.
bool TakeGuildInvite(WorldStore& store, int32_t character, int32_t inviter, int32_t& guild) {
    bool found = false;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT guild FROM guild_invites WHERE character = ?1 AND inviter = ?2");
        s.Bind(1, int64_t(character)).Bind(2, int64_t(inviter));
        if (s.Step() != SQLITE_ROW) return true;
        guild = int32_t(s.Int(0));
        found = true;
        return Run(db, "DELETE FROM guild_invites WHERE character = ?1 AND inviter = ?2", {character, inviter});
    });
    return found;
}

// Returns the inviters not yet reported and marks them told in the same transaction. The rows
// themselves stay, so TakeGuildInvite can still find them.
std::vector<int32_t> NewGuildInvites(WorldStore& store, int32_t character) {
    std::vector<int32_t> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT inviter FROM guild_invites WHERE character = ?1 AND told = 0");
        s.Bind(1, int64_t(character));
        while (s.Step() == SQLITE_ROW) out.push_back(int32_t(s.Int(0)));
        // Without news there is no write, which keeps frequent calls cheap.
        return out.empty() || Run(db, "UPDATE guild_invites SET told = 1 WHERE character = ?1", {character});
    });
    return out;
}

// ---- The market ----

std::vector<Listing> Listings(WorldStore& store, int32_t seller) {
    std::vector<Listing> out;
    store.InTransaction([&](sqlite3* db) {
        // Seller 0 makes the first condition true for each row and so selects the whole market.
        // Oldest listings come first, with the item id deciding between equal times.
        Statement s(db, "SELECT l.item, l.type, l.stack, l.seller, c.name, l.price, l.listed FROM market_listings l"
                        " JOIN characters c ON c.id = l.seller WHERE ?1 = 0 OR l.seller = ?1 ORDER BY l.listed, l.item");
        s.Bind(1, int64_t(seller));
        while (s.Step() == SQLITE_ROW)
            out.push_back(Listing{Item{uint32_t(s.Int(0)), uint32_t(s.Int(1)), kBag, 0, uint8_t(s.Int(2))}, int32_t(s.Int(3)),
                                  s.Text(4), s.Int(5), uint32_t(s.Int(6))});
        return true;
    });
    return out;
}

// Searches the whole market list, so its cost grows with the number of listings; in return out has
// the seller's name filled in, as from Listings.
bool LoadListing(WorldStore& store, uint32_t itemId, Listing& out) {
    for (const Listing& l : Listings(store, 0))
        if (l.item.id == itemId) return (out = l), true;
    return false;
}

// The seller is passed with the item already out of the bags and is saved with the listing. An
// item id that is already listed is refused by the primary key.
bool AddListing(WorldStore& store, const Listing& l, const Character* seller) {
    return store.InTransaction([&](sqlite3* db) {
        return (!seller || store.Save(*seller)) &&
               Run(db, "INSERT INTO market_listings VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   {l.item.id, l.seller, l.item.type, l.item.stack, l.price, l.listed});
    });
}

// The item goes to the seller's storage, not straight to the bags. If it was sold in the meantime,
// the DELETE finds no row and nothing is moved.
bool CancelListing(WorldStore& store, const Listing& l) {
    return store.InTransaction([&](sqlite3* db) {
        return Run(db, "DELETE FROM market_listings WHERE item = ?1", {l.item.id}) && sqlite3_changes(db) == 1 &&
               Run(db, "INSERT INTO market_storage VALUES (?1, ?2, ?3, ?4)", {l.item.id, l.seller, l.item.type, l.item.stack});
    });
}

// The buyer is passed with the price already paid. The item goes to the buyer's storage and the
// price to the seller's waiting money.
bool BuyListing(WorldStore& store, const Listing& l, const Character& buyer) {
    const bool ok = store.InTransaction([&](sqlite3* db) {
        // The DELETE decides between two buyers of one item: the second finds no row, gets false
        // and is not saved. The money adds up per seller: with 150 waiting, a sale at 400 leaves
        // 550. The sales row is only the seller's notice, kept until NewSales reads it.
        return Run(db, "DELETE FROM market_listings WHERE item = ?1", {l.item.id}) && sqlite3_changes(db) == 1 &&
               Run(db, "INSERT INTO market_storage VALUES (?1, ?2, ?3, ?4)", {l.item.id, buyer.id, l.item.type, l.item.stack}) &&
               Run(db, "INSERT INTO market_money VALUES (?1, ?2) ON CONFLICT(owner) DO UPDATE SET money = money + ?2",
                   {l.seller, l.price}) &&
               Run(db, "INSERT OR REPLACE INTO market_sales VALUES (?1, ?2, ?3, ?4)", {l.item.id, l.seller, l.item.type, l.price}) &&
               store.Save(buyer);
    });
    if (ok) NoteSocialNews();
    return ok;
}

std::vector<Item> StoredItems(WorldStore& store, int32_t owner) {
    std::vector<Item> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT item, type, stack FROM market_storage WHERE owner = ?1 ORDER BY item");
        s.Bind(1, int64_t(owner));
        while (s.Step() == SQLITE_ROW) out.push_back(Item{uint32_t(s.Int(0)), uint32_t(s.Int(1)), kBag, 0, uint8_t(s.Int(2))});
        return true;
    });
    return out;
}

// 0 both for a character who never sold anything and for one who has taken it all, since the row
// stays behind.
int64_t StoredMoney(WorldStore& store, int32_t owner) {
    int64_t money = 0;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT money FROM market_money WHERE owner = ?1");
        s.Bind(1, int64_t(owner));
        if (s.Step() == SQLITE_ROW) money = s.Int(0);
        return true;
    });
    return money;
}

// The owner is part of the condition, so an item in someone else's storage is not taken. The taker
// is passed with the item already in the bags; a second request for it finds no row and saves
// nothing.
bool TakeStoredItem(WorldStore& store, uint32_t itemId, const Character& taker) {
    return store.InTransaction([&](sqlite3* db) {
        return Run(db, "DELETE FROM market_storage WHERE item = ?1 AND owner = ?2", {itemId, taker.id}) &&
               sqlite3_changes(db) == 1 && store.Save(taker);
    });
}

bool TakeStoredMoney(WorldStore& store, int64_t amount, const Character& taker) {
    return store.InTransaction([&](sqlite3* db) {
        // The check and the subtraction are one statement, so the balance cannot fall short in
        // between: from 550, taking 150 leaves 400, while asking for 600 matches no row and fails.
        return Run(db, "UPDATE market_money SET money = money - ?2 WHERE owner = ?1 AND money >= ?2", {taker.id, amount}) &&
               sqlite3_changes(db) == 1 && store.Save(taker);
    });
}

// Each sale is reported once, as its row is deleted in the transaction that reads it. Only item
// id, type, price and seller are real; the stack of 1, the empty name and the listing time 0 just
// fill the Listing.
std::vector<Listing> NewSales(WorldStore& store, int32_t seller) {
    std::vector<Listing> out;
    store.InTransaction([&](sqlite3* db) {
        Statement s(db, "SELECT item, type, price FROM market_sales WHERE seller = ?1 ORDER BY item");
        s.Bind(1, int64_t(seller));
        while (s.Step() == SQLITE_ROW)
            out.push_back(Listing{Item{uint32_t(s.Int(0)), uint32_t(s.Int(1)), kBag, 0, 1}, seller, std::string(), s.Int(2), 0});
        return out.empty() || Run(db, "DELETE FROM market_sales WHERE seller = ?1", {seller});
    });
    return out;
}

}  // namespace demo
