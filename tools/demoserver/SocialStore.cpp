#include "SocialStore.h"

#include "Session.h"
#include "StoreStatement.h"

namespace demo {

const char* const kResidentAccount = "(residents)";  // a space and brackets: no login takes it

bool MakeSocialTables(WorldStore& store) {
    return store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS mails (id INTEGER PRIMARY KEY, owner INTEGER NOT NULL"
                            " REFERENCES characters(id) ON DELETE CASCADE, sender_id INTEGER NOT NULL,"
                            " sender TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, money INTEGER NOT NULL,"
                            " sent INTEGER NOT NULL, expiry INTEGER NOT NULL, flags INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS mail_items (id INTEGER PRIMARY KEY, mail INTEGER NOT NULL"
                            " REFERENCES mails(id) ON DELETE CASCADE, type INTEGER NOT NULL, stack INTEGER NOT NULL);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

// ---- Residents ----

const std::vector<ResidentCharacter>& ResidentCharacters() {
    static const std::vector<ResidentCharacter> residents = {
        {"Mira", 0x30104},    // a trader
        {"Odo", 0x30180},     // a guildmaster
        {"Tamsin", 0x30104},  // a wanderer
    };
    return residents;
}

bool MakeResidents(WorldStore& store) {
    bool ok = true;
    for (const ResidentCharacter& r : ResidentCharacters()) {
        if (store.NameTaken(r.name)) continue;
        Character c;
        c.account = kResidentAccount;
        c.name = r.name;
        c.type = r.type;
        if (!MakeCharacter(store, c)) {
            Log("the resident %s could not be made: %s", r.name, store.LastError().c_str());
            ok = false;
        }
    }
    return ok;
}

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

bool IsResident(WorldStore& store, int32_t characterId) {
    Character c;
    return store.Load(characterId, c) && c.account == kResidentAccount;
}

// ---- Mail ----
namespace {

constexpr const char* kMailColumns = "id, owner, sender_id, sender, title, body, money, sent, expiry, flags";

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
    m.items.clear();
    Statement items(db, "SELECT id, type, stack FROM mail_items WHERE mail = ?1 ORDER BY id");
    items.Bind(1, int64_t(m.id));
    while (items.Step() == SQLITE_ROW)
        m.items.push_back(Item{uint32_t(items.Int(0)), uint32_t(items.Int(1)), kBag, 0, uint8_t(items.Int(2))});
}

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

bool WriteMail(sqlite3* db, const Mail& m) {
    Statement row(db, "INSERT OR REPLACE INTO mails VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    row.Bind(1, int64_t(m.id)).Bind(2, int64_t(m.owner)).Bind(3, int64_t(m.senderId)).Bind(4, m.sender).Bind(5, m.title);
    row.Bind(6, m.body).Bind(7, m.money).Bind(8, int64_t(m.sent)).Bind(9, int64_t(m.expiry)).Bind(10, int64_t(m.flags));
    if (!row.Run()) return false;
    Statement clear(db, "DELETE FROM mail_items WHERE mail = ?1");
    if (!clear.Bind(1, int64_t(m.id)).Run()) return false;
    for (const Item& i : m.items) {
        Statement item(db, "INSERT INTO mail_items VALUES (?1, ?2, ?3, ?4)");
        if (!item.Bind(1, int64_t(i.id)).Bind(2, int64_t(m.id)).Bind(3, int64_t(i.type)).Bind(4, int64_t(i.stack)).Run())
            return false;
    }
    return true;
}

}  // namespace

bool StoreMail(WorldStore& store, Mail& mail, const Character* payer) {
    return store.InTransaction([&](sqlite3* db) {
        if (payer && !store.Save(*payer)) return false;
        Statement next(db, "SELECT coalesce(max(id), 0) + 1 FROM mails");
        if (next.Step() != SQLITE_ROW) return false;
        mail.id = uint32_t(next.Int(0));
        return WriteMail(db, mail);
    });
}

std::vector<Mail> MailsOf(WorldStore& store, int32_t owner) { return MailsWhere(store, "owner = ?1", owner); }

std::vector<Mail> MailsSentBy(WorldStore& store, int32_t sender) {
    return MailsWhere(store, "sender_id = ?1 AND owner <> ?1", sender);
}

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

bool UpdateMail(WorldStore& store, const Mail& mail, const Character* taker) {
    return store.InTransaction([&](sqlite3* db) { return WriteMail(db, mail) && (!taker || store.Save(*taker)); });
}

bool DeleteMail(WorldStore& store, uint32_t id) {
    return store.InTransaction([&](sqlite3* db) {
        Statement s(db, "DELETE FROM mails WHERE id = ?1");
        return s.Bind(1, int64_t(id)).Run() && sqlite3_changes(db) == 1;
    });
}

}  // namespace demo
