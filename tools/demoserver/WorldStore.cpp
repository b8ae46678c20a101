#include "WorldStore.h"

#include "StoreStatement.h"
#include "platform/FileSystem.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace demo {
namespace {

// Must equal the 'schema' value MakeSchema inserts. If only one of them changed, a world made now
// would be refused by Usable at the next start and set aside.
constexpr int kSchemaVersion = 1;

// The order is a contract: ReadCharacter reads these sixteen columns by index, 0 for id to 15 for
// life. A column added in the middle shifts every index after it.
const char* kCharacterColumns =
    "id, account, name, type, style, variant, level, experience, stat_points, skill_points, money, bank_money, x, y, z, life";

// The statement must stand on a row. Only the row's own fields are filled; items, quests and
// skills keep what c held, and Load replaces them.
void ReadCharacter(const Statement& s, Character& c) {
    c.id = int32_t(s.Int(0));
    c.account = s.Text(1);
    c.name = s.Text(2);
    c.type = uint32_t(s.Int(3));
    c.style = uint8_t(s.Int(4));
    c.variant = uint8_t(s.Int(5));
    c.level = uint16_t(s.Int(6));
    c.experience = uint64_t(s.Int(7));
    c.statPoints = int32_t(s.Int(8));
    c.skillPoints = int16_t(s.Int(9));
    c.money = s.Int(10);
    c.bankMoney = s.Int(11);
    c.x = float(s.Real(12));
    c.y = float(s.Real(13));
    c.z = float(s.Real(14));
    c.life = int32_t(s.Int(15));
}

}  // namespace

std::string DefaultWorldPath() { return plat::UserDataDir() + "/demo/world.sqlite"; }

WorldStore::~WorldStore() { Close(); }

// Clearing the handle makes a second call do nothing, so Open can close before each attempt and
// the destructor after it. Statements on the connection must be finalized first, since
// sqlite3_close refuses while one is left.
void WorldStore::Close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// Runs all statements in sql in turn and stops at the first that fails. SQLite may give no message
// of its own, then the connection's last one is kept for LastError; sqlite3_free accepts null.
bool WorldStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    m_error = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return false;
}

// Runs at every Open and leaves an existing world as it is: present tables are skipped, and INSERT
// OR IGNORE keeps a next_item that has already counted past 65536. A failure midway leaves the
// transaction open, and Open then closes the connection, which rolls it back. NOCASE on name makes
// "Anna" and "anna" the same name for UNIQUE and for lookups; it folds ASCII letters only.
bool WorldStore::MakeSchema() {
    return Exec("BEGIN;"
                "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT OR IGNORE INTO meta VALUES ('schema', 1), ('next_item', 65536);"
                "CREATE TABLE IF NOT EXISTS characters (id INTEGER PRIMARY KEY, account TEXT NOT NULL,"
                " name TEXT NOT NULL UNIQUE COLLATE NOCASE, type INTEGER NOT NULL, style INTEGER NOT NULL,"
                " variant INTEGER NOT NULL, level INTEGER NOT NULL, experience INTEGER NOT NULL,"
                " stat_points INTEGER NOT NULL, skill_points INTEGER NOT NULL, money INTEGER NOT NULL,"
                " bank_money INTEGER NOT NULL, x REAL NOT NULL, y REAL NOT NULL, z REAL NOT NULL,"
                " life INTEGER NOT NULL);"
                "CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, owner INTEGER NOT NULL"
                " REFERENCES characters(id) ON DELETE CASCADE, type INTEGER NOT NULL, place INTEGER NOT NULL,"
                " slot INTEGER NOT NULL, stack INTEGER NOT NULL);"
                "CREATE TABLE IF NOT EXISTS quests (owner INTEGER NOT NULL REFERENCES characters(id)"
                " ON DELETE CASCADE, quest INTEGER NOT NULL, progress INTEGER NOT NULL, done INTEGER NOT NULL,"
                " PRIMARY KEY (owner, quest));"
                "CREATE TABLE IF NOT EXISTS skills (owner INTEGER NOT NULL REFERENCES characters(id)"
                " ON DELETE CASCADE, skill INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (owner, skill));"
                "CREATE TABLE IF NOT EXISTS relations (owner INTEGER NOT NULL REFERENCES characters(id)"
                " ON DELETE CASCADE, other INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,"
                " kind INTEGER NOT NULL, memo TEXT NOT NULL, PRIMARY KEY (owner, other, kind));"
                "COMMIT;");
}

// The file is a demo world SQLite can read through. m_notAWorld tells a file SQLite read to the end
// (broken pages, other tables, another schema) from one it could not read at all.
bool WorldStore::Usable() {
    // Open calls this once for each attempt, so the verdict on the file before must not carry over
    // to the new one.
    m_notAWorld = false;
    // quick_check gives the single row "ok" for a sound file and rows describing the trouble
    // otherwise, so the first row decides.
    Statement check(m_db, "PRAGMA quick_check");
    const int checked = check.Step();
    if (checked == SQLITE_ROW && check.Text(0) != "ok") m_notAWorld = true;
    if (!check.Ok() || checked != SQLITE_ROW || m_notAWorld) return false;
    // Preparing this fails when there is no meta table, which is how a new, empty file shows
    // itself.
    Statement version(m_db, "SELECT value FROM meta WHERE key = 'schema'");
    if (!version.Ok()) {
        // A file without the tables is new (empty) unless it holds other tables.
        Statement any(m_db, "SELECT count(*) FROM sqlite_master");
        if (!any.Ok() || any.Step() != SQLITE_ROW) return false;
        // A count of 0 is a file just created and is accepted; a file with, say, three tables but
        // no meta belongs to something else.
        m_notAWorld = any.Int(0) != 0;
        return !m_notAWorld;
    }
    const int stepped = version.Step();
    // No schema row, or a version other than kSchemaVersion, marks the file as no demo world. Any
    // other result, such as a busy database, sets no mark, so Open leaves the file where it is.
    m_notAWorld = stepped == SQLITE_DONE || (stepped == SQLITE_ROW && version.Int(0) != kSchemaVersion);
    return stepped == SQLITE_ROW && !m_notAWorld;
}

namespace {

// SQLite read the file and found it is no database of its own, or a broken one: only such a file is
// set aside. A file it cannot open, read or write (its rights, a folder in its place, a full disk) is
// left where it is and reported as what it is.
bool DamagedCode(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT; }

// Moves the file to the first free name of base, base-2, base-3...: a hard link never replaces a file
// (rename would), so a name already taken, by a set-aside of this second or one made meanwhile,
// is kept. The name taken, or empty with why.
std::string MoveAside(const std::string& path, const std::string& base, std::string& why) {
    // The first try is base itself, the next base-2, then base-3. The limit ends the search if
    // every name is taken.
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // Between link and unlink the file has both names, so its content is never without one. If
        // the old name cannot be removed, the new one is taken back and the file stays as it was.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                // errno is read before the second unlink, which may overwrite it.
                why = std::strerror(errno);
                ::unlink(aside.c_str());
                return {};
            }
            return aside;
        }
        // Only a taken name is worth another number. Other errors, such as a file system without
        // hard links, would come back for each name.
        if (errno != EEXIST) {
            why = std::strerror(errno);
            return {};
        }
    }
    why = "a thousand set-aside files of this second are there already";
    return {};
}

}  // namespace

bool WorldStore::Open(const std::string& path, bool fresh, std::string& note, std::string& why) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    namespace fs = std::filesystem;
    std::error_code error;
    // No error is set when the folder exists already, so only a real failure stops here.
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) {
        why = "cannot make the folder of " + path + ": " + error.message();
        return false;
    }
    // A log or journal left from the old world would be matched by name with the new database, so
    // the side files go together with it.
    if (fresh)
        for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(path + end, error);
    // Rights first: SQLite opens a file it may only read as read-only, and a later write's failure
    // would look like damage.
    const fs::file_status status = fs::status(path, error);
    // fs::status follows symbolic links, so a link to a regular file passes while a folder or a
    // device does not.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "the world file " + path + " is not a file; it was left as it is";
        return false;
    }
    // The folder needs write permission too: SQLite creates its log files beside the world, and
    // setting a file aside makes a new name there.
    if ((fs::exists(status) && ::access(path.c_str(), R_OK | W_OK) != 0) ||
        ::access(fs::path(path).parent_path().c_str(), W_OK | X_OK) != 0) {
        why = "the world file " + path + " cannot be written (" + std::strerror(errno) + "); it was left as it is";
        return false;
    }
    // The first pass may find a damaged file and move it away; the second then creates a new one
    // at the same path. Damage on the second pass ends the loop instead of moving files again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Close();
        int code = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_busy_timeout(m_db, 2000);
        // The order matters. Usable comes first, so a file that is no demo world is not changed by
        // the switch to WAL or by new tables. foreign_keys is off by default on a connection and
        // cannot be switched inside a transaction, so it comes before MakeSchema's BEGIN; without
        // it the ON DELETE CASCADE clauses would do nothing.
        if (code == SQLITE_OK && Usable() && Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
            Exec("PRAGMA foreign_keys=ON") && MakeSchema())
            return true;
        // SQLite reads a file's content only when a statement needs it, so a file of another
        // format can open with SQLITE_OK and fail in Usable. The code and message are taken before
        // Close, as they belong to the connection.
        if (code == SQLITE_OK) code = sqlite3_errcode(m_db);
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        // Readable but no demo world (other tables, another schema): damaged for the demo too.
        const bool damaged = DamagedCode(code) || m_notAWorld;
        Close();
        if (!damaged) {
            why = "the world file " + path + " cannot be used (" + message + "); it was left as it is";
            return false;
        }
        if (attempt == 1) break;
        // Damaged or not a demo world: set aside under a name of its own, then start over.
        const std::string aside = MoveAside(path, path + ".damaged-" + std::to_string(long(std::time(nullptr))), why);
        if (aside.empty()) {
            why = "the world file " + path + " is damaged and cannot be moved aside: " + why;
            return false;
        }
        // The side files follow under the set-aside name, for example ending in .damaged-5-wal, so
        // they still match their database and the new world does not pick them up.
        for (const char* end : {"-wal", "-shm", "-journal"}) {
            std::string ignored;
            if (fs::exists(path + end, error)) MoveAside(path + end, aside + end, ignored);
        }
        note = "the world file " + path + " was damaged; it was set aside as " + aside + " and a new world begun";
    }
    why = "cannot open the world file " + path + ": " + m_error;
    return false;
}

std::vector<Character> WorldStore::Characters(const std::string& account) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<Character> out;
    Statement s(m_db, (std::string("SELECT ") + kCharacterColumns + " FROM characters WHERE account = ?1 ORDER BY id").c_str());
    s.Bind(1, account);
    while (s.Step() == SQLITE_ROW) {
        Character c;
        ReadCharacter(s, c);
        out.push_back(c);
    }
    // The first query has read its rows to the end before Load runs its own queries for each
    // character. Load takes the lock again, which needs the mutex to be recursive.
    for (Character& c : out) Load(c.id, c);
    return out;
}

bool WorldStore::Load(int32_t characterId, Character& out) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, (std::string("SELECT ") + kCharacterColumns + " FROM characters WHERE id = ?1").c_str());
    s.Bind(1, int64_t(characterId));
    // An unknown id returns before out is touched. After this line the row's fields are
    // overwritten and the three collections emptied, so a reused Character keeps nothing old.
    if (s.Step() != SQLITE_ROW) return false;
    ReadCharacter(s, out);
    out.items.clear();
    Statement items(m_db, "SELECT id, type, place, slot, stack FROM items WHERE owner = ?1 ORDER BY id");
    items.Bind(1, int64_t(characterId));
    while (items.Step() == SQLITE_ROW)
        out.items.push_back(Item{uint32_t(items.Int(0)), uint32_t(items.Int(1)), uint8_t(items.Int(2)),
                                 uint8_t(items.Int(3)), uint8_t(items.Int(4))});
    out.quests.clear();
    Statement quests(m_db, "SELECT quest, progress, done FROM quests WHERE owner = ?1");
    quests.Bind(1, int64_t(characterId));
    while (quests.Step() == SQLITE_ROW) {
        QuestState q{int32_t(quests.Int(0)), int32_t(quests.Int(1)), quests.Int(2) != 0};
        out.quests[q.id] = q;
    }
    out.skills.clear();
    Statement skills(m_db, "SELECT skill, level FROM skills WHERE owner = ?1");
    skills.Bind(1, int64_t(characterId));
    while (skills.Step() == SQLITE_ROW) out.skills[uint16_t(skills.Int(0))] = uint8_t(skills.Int(1));
    return true;
}

bool WorldStore::NameTaken(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The column's NOCASE collation applies to this comparison, so "wolf" finds "Wolf".
    Statement s(m_db, "SELECT 1 FROM characters WHERE name = ?1");
    s.Bind(1, name);
    return s.Step() == SQLITE_ROW;
}

int32_t WorldStore::IdOf(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "SELECT id FROM characters WHERE name = ?1");
    s.Bind(1, name);
    // 0 can stand for no character because Create numbers from 77 up.
    return s.Step() == SQLITE_ROW ? int32_t(s.Int(0)) : 0;
}

std::vector<Relation> WorldStore::Relations(int32_t owner) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // rowid follows the order of adding. Replacing a memo updates the row in place, so the
    // relation keeps its position in the list.
    Statement s(m_db, "SELECT other, kind, memo FROM relations WHERE owner = ?1 ORDER BY rowid");
    s.Bind(1, int64_t(owner));
    std::vector<Relation> out;
    while (s.Step() == SQLITE_ROW) out.push_back(Relation{int32_t(s.Int(0)), uint8_t(s.Int(1)), s.Text(2)});
    return out;
}

bool WorldStore::AddRelation(int32_t owner, const Relation& r) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The key is owner, other and kind together, so a friend row and a block row for the same pair
    // can stand side by side, and only the same kind has its memo replaced. Both ids must be
    // existing characters, or the foreign keys refuse the row.
    Statement s(m_db, "INSERT INTO relations VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET memo = ?4");
    s.Bind(1, int64_t(owner)).Bind(2, int64_t(r.other)).Bind(3, int64_t(r.kind)).Bind(4, r.memo);
    if (s.Run()) return true;
    m_error = sqlite3_errmsg(m_db);
    return false;
}

bool WorldStore::RemoveRelation(int32_t owner, int32_t other, uint8_t kind) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "DELETE FROM relations WHERE owner = ?1 AND other = ?2 AND kind = ?3");
    s.Bind(1, int64_t(owner)).Bind(2, int64_t(other)).Bind(3, int64_t(kind));
    // The three columns are the whole primary key, so at most one row goes. The lock keeps another
    // session's statement from changing the count in between.
    return s.Run() && sqlite3_changes(m_db) == 1;
}

bool WorldStore::Create(Character& c) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // An empty table gives 77; a highest id of 90 gives 91. Choosing the id and saving happen
    // under one lock, so two sessions cannot draw the same number.
    Statement s(m_db, "SELECT coalesce(max(id), 76) + 1 FROM characters");
    if (s.Step() != SQLITE_ROW) return false;
    c.id = int32_t(s.Int(0));
    return Save(c);
}

bool WorldStore::Delete(const std::string& account, int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The check and the delete share the lock with Claim, so the character cannot enter play
    // between them. The account in the WHERE clause stops one account from deleting another's
    // character, and the cascades remove items, quests, skills and relations in both directions.
    if (m_inPlay.count(characterId)) return false;
    Statement s(m_db, "DELETE FROM characters WHERE id = ?1 AND account = ?2");
    s.Bind(1, int64_t(characterId)).Bind(2, account);
    return s.Run() && sqlite3_changes(m_db) == 1;
}

bool WorldStore::Save(const Character& c) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // BEGIN would fail inside a transaction already running. A savepoint starts one when none is
    // open and otherwise nests, so Save works alone and within InTransaction.
    if (!Exec("SAVEPOINT save")) return false;
    bool ok = true;
    {
        // An existing row is updated in place: replacing it would delete it first, and the cascade
        // would take its relations, which are not written again here. account is not among the
        // updated columns, so a character stays with the account it was made for. Only an id
        // conflict is resolved; a name held by another character makes the save fail.
        Statement row(m_db,
                      "INSERT INTO characters VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"
                      " ON CONFLICT(id) DO UPDATE SET name = ?3, type = ?4, style = ?5, variant = ?6, level = ?7,"
                      " experience = ?8, stat_points = ?9, skill_points = ?10, money = ?11, bank_money = ?12,"
                      " x = ?13, y = ?14, z = ?15, life = ?16");
        row.Bind(1, int64_t(c.id)).Bind(2, c.account).Bind(3, c.name).Bind(4, int64_t(c.type)).Bind(5, int64_t(c.style));
        row.Bind(6, int64_t(c.variant)).Bind(7, int64_t(c.level)).Bind(8, int64_t(c.experience));
        row.Bind(9, int64_t(c.statPoints)).Bind(10, int64_t(c.skillPoints)).Bind(11, c.money).Bind(12, c.bankMoney);
        row.Bind(13, double(c.x)).Bind(14, double(c.y)).Bind(15, double(c.z)).Bind(16, int64_t(c.life));
        ok = row.Run();
        // Deleting all and inserting what c holds also drops items the character no longer has.
        // Item ids are unique across the world, so when item 65540 passes from one character to
        // another, the giver must be saved first; otherwise the receiver's insert meets the old
        // row and the whole save is undone.
        Statement clearItems(m_db, "DELETE FROM items WHERE owner = ?1");
        ok = ok && clearItems.Bind(1, int64_t(c.id)).Run();
        for (const Item& i : c.items) {
            if (!ok) break;
            Statement item(m_db, "INSERT INTO items VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            item.Bind(1, int64_t(i.id)).Bind(2, int64_t(c.id)).Bind(3, int64_t(i.type)).Bind(4, int64_t(i.place));
            ok = item.Bind(5, int64_t(i.slot)).Bind(6, int64_t(i.stack)).Run();
        }
        Statement clearQuests(m_db, "DELETE FROM quests WHERE owner = ?1");
        ok = ok && clearQuests.Bind(1, int64_t(c.id)).Run();
        for (const auto& [id, q] : c.quests) {
            if (!ok) break;
            Statement quest(m_db, "INSERT INTO quests VALUES (?1, ?2, ?3, ?4)");
            ok = quest.Bind(1, int64_t(c.id)).Bind(2, int64_t(id)).Bind(3, int64_t(q.progress)).Bind(4, int64_t(q.done)).Run();
        }
        Statement clearSkills(m_db, "DELETE FROM skills WHERE owner = ?1");
        ok = ok && clearSkills.Bind(1, int64_t(c.id)).Run();
        for (const auto& [kind, level] : c.skills) {
            if (!ok) break;
            Statement skill(m_db, "INSERT INTO skills VALUES (?1, ?2, ?3)");
            ok = skill.Bind(1, int64_t(c.id)).Bind(2, int64_t(kind)).Bind(3, int64_t(level)).Run();
        }
    }
    if (!ok) {
        m_error = sqlite3_errmsg(m_db);
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow, or
        // the transaction would stay open after the return.
        Exec("ROLLBACK TO save; RELEASE save");
        return false;
    }
    return Exec("RELEASE save");
}

bool WorldStore::SavePlace(int32_t characterId, float x, float y, float z) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "UPDATE characters SET x = ?2, y = ?3, z = ?4 WHERE id = ?1");
    // A double holds any float exactly, so the position reads back unchanged. SQLite stores NaN as
    // NULL, which the NOT NULL columns refuse.
    s.Bind(1, int64_t(characterId)).Bind(2, double(x)).Bind(3, double(y)).Bind(4, double(z));
    if (s.Run()) return true;
    m_error = sqlite3_errmsg(m_db);
    return false;
}

bool WorldStore::FirstVisit(const std::string& account) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Asking and marking are one statement: the first call inserts a row and changes 1, later ones
    // are ignored and change 0. The prefix keeps these keys apart from the other entries in meta,
    // such as "last:demo", "new:77" or next_item.
    Statement s(m_db, "INSERT OR IGNORE INTO meta VALUES (?1, 1)");
    s.Bind(1, "visited:" + account);
    return s.Run() && sqlite3_changes(m_db) == 1;
}

int32_t WorldStore::LastPlayed(const std::string& account) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "SELECT value FROM meta WHERE key = ?1");
    s.Bind(1, "last:" + account);
    return s.Step() == SQLITE_ROW ? int32_t(s.Int(0)) : 0;
}

void WorldStore::SetLastPlayed(const std::string& account, int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Unlike the marks set with OR IGNORE, this entry must follow each new choice, so a conflict
    // overwrites the value.
    Statement s(m_db, "INSERT INTO meta VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    s.Bind(1, "last:" + account).Bind(2, int64_t(characterId));
    s.Run();
}

void WorldStore::MarkNew(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "INSERT OR IGNORE INTO meta VALUES (?1, 1)");
    s.Bind(1, "new:" + std::to_string(characterId));
    s.Run();
}

void WorldStore::MarkUntranscended(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "INSERT OR IGNORE INTO meta VALUES (?1, 1)");
    s.Bind(1, "plain:" + std::to_string(characterId));
    s.Run();
}

bool WorldStore::Untranscended(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "SELECT value FROM meta WHERE key = ?1");
    s.Bind(1, "plain:" + std::to_string(characterId));
    // The row's presence is the mark; its value is not looked at.
    return s.Step() == SQLITE_ROW;
}

bool WorldStore::TakeNew(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Statement s(m_db, "DELETE FROM meta WHERE key = ?1");
    s.Bind(1, "new:" + std::to_string(characterId));
    // Deleting the row both reads and clears the mark, so of two callers only the first gets true.
    return s.Run() && sqlite3_changes(m_db) > 0;
}

std::string WorldStore::LastError() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Returns a copy made under the lock. A later failure in another session replaces the stored
    // text, so ask right after the call that failed.
    return m_error;
}

bool WorldStore::Claim(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // insert reports false when the id is there already, so test and claim are one step. The set
    // lives in memory only: after a restart no character is in play.
    return m_inPlay.insert(characterId).second;
}

bool WorldStore::Claim(int32_t characterId, std::chrono::milliseconds wait) {
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    // Waiting gives up the lock so that Release can get in. That works only if this thread holds
    // the recursive lock once, so do not call this inside InTransaction. The condition is tested
    // again with the lock held, so the insert that follows cannot lose to another session.
    if (!m_released.wait_for(guard, wait, [&] { return m_inPlay.count(characterId) == 0; })) return false;
    return m_inPlay.insert(characterId).second;
}

void WorldStore::Release(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_inPlay.erase(characterId);
    // Waiters for different characters share one condition, so all are woken and each checks its
    // own id; waking one might pick a session waiting for someone else.
    m_released.notify_all();
}

bool WorldStore::InPlay(int32_t characterId) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The answer can be out of date as soon as the lock is released; code that wants the character
    // must use Claim.
    return m_inPlay.count(characterId) != 0;
}

uint32_t WorldStore::NewItemId() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!Exec("SAVEPOINT item")) return 0;
    Statement read(m_db, "SELECT value FROM meta WHERE key = 'next_item'");
    // In a new world the first call returns 65536 and stores 65537. 0 is never a valid id and
    // tells the caller that reading or writing the counter failed.
    const int64_t id = read.Step() == SQLITE_ROW ? read.Int(0) : 0;
    Statement write(m_db, "UPDATE meta SET value = value + 1 WHERE key = 'next_item'");
    if (id <= 0 || !write.Run()) {
        Exec("ROLLBACK TO item; RELEASE item");
        return 0;
    }
    // Inside InTransaction the counter is final only with the outer transaction. If that is rolled
    // back, the number will be given out again, so an id drawn there must not be kept.
    return Exec("RELEASE item") ? uint32_t(id) : 0;
}

bool WorldStore::InTransaction(const std::function<bool(sqlite3*)>& steps) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The same name may nest: SQLite applies RELEASE and ROLLBACK TO to the latest savepoint of
    // that name. The lock is held for the whole of steps, so other sessions wait until it returns.
    if (!Exec("SAVEPOINT steps")) return false;
    // Emptied first, so that a message set during steps, for example by a failing Save, is told
    // apart from an old one and kept; only without one is SQLite's last message used.
    m_error.clear();
    if (steps(m_db)) return Exec("RELEASE steps");
    if (m_error.empty()) m_error = sqlite3_errmsg(m_db);
    Exec("ROLLBACK TO steps; RELEASE steps");
    return false;
}

}  // namespace demo
