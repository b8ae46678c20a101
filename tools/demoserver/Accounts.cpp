#include "Accounts.h"

#include "Session.h"
#include "WorldStore.h"

#include "support/LeBytes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sqlite3.h>

namespace demo {
namespace {

constexpr size_t kSaltBytes = 16, kHashBytes = 32;
// Each row keeps its own count, so a later server may raise it for new passwords. Twenty logins at
// once on two cores stay well within a second at this count.
constexpr int kRounds = 60000;
constexpr size_t kKeyLength = 37;  // sessions are known by its first 36: all the gate login's field carries
constexpr size_t kIdMax = 32, kPasswordMax = 32;
constexpr size_t kGateIdField = 21;  // the gate login's ID field: at most 20 characters of the ID
// A session's key is good for a day's play from its login; at most this many are kept (the oldest go).
constexpr auto kSessionLife = std::chrono::hours(24);
constexpr size_t kMaxSessions = 4096;

// What the client sends: 1 to 32 characters with no blank (it refuses others itself); the demo
// also keeps to characters a log line and a form body carry unchanged.
bool Acceptable(const std::string& text, size_t max) {
    if (text.empty() || text.size() > max) return false;
    for (const unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F || c == '|' || c == '&' || c == '%') return false;
    return true;
}

bool Hash(const std::string& password, const std::string& salt, int rounds, std::string& hash) {
    hash.assign(kHashBytes, '\0');
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                             int(salt.size()), rounds, EVP_sha256(), int(kHashBytes),
                             reinterpret_cast<unsigned char*>(hash.data())) == 1;
}

std::string RandomBytes(size_t count) {
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1) return {};
    return out;
}

std::string NewKey() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string random = RandomBytes(kKeyLength);
    if (random.empty()) return {};
    std::string key;
    for (const unsigned char c : random) key += kLetters[c % 36];
    return key;
}

struct Row {
    int32_t number = 0;
    std::string salt, hash;
    int rounds = 0;
};

std::string Blob(sqlite3_stmt* raw, int column) {
    const void* data = sqlite3_column_blob(raw, column);
    return data ? std::string(static_cast<const char*>(data), size_t(sqlite3_column_bytes(raw, column))) : std::string();
}

// The account's row; false when there is none (or on a store error, with error set).
bool ReadRow(WorldStore& store, const std::string& id, Row& row, bool& error) {
    bool found = false;
    error = !store.InTransaction([&](sqlite3* db) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT number, salt, hash, rounds FROM accounts WHERE name = ?1", -1, &raw, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_bind_text(raw, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(raw);
        if (step == SQLITE_ROW) {
            found = true;
            row.number = int32_t(sqlite3_column_int64(raw, 0));
            row.salt = Blob(raw, 1);
            row.hash = Blob(raw, 2);
            row.rounds = int(sqlite3_column_int64(raw, 3));
        }
        sqlite3_finalize(raw);
        return step == SQLITE_ROW || step == SQLITE_DONE;
    });
    return found;
}

}  // namespace

bool Accounts::MakeTable() {
    return m_store.InTransaction([](sqlite3* db) {
        return sqlite3_exec(db,
                            "CREATE TABLE IF NOT EXISTS accounts (number INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
                            " salt BLOB NOT NULL, hash BLOB NOT NULL, rounds INTEGER NOT NULL)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
}

bool Accounts::Seed(const std::string& id, const std::string& password, bool replace) {
    Row row;
    bool error = false;
    const bool exists = ReadRow(m_store, id, row, error);
    if (error) return false;
    if (exists && !replace) return true;
    std::string salt = RandomBytes(kSaltBytes), hash;
    if (salt.empty() || !Hash(password, salt, kRounds, hash)) return false;
    return m_store.InTransaction([&](sqlite3* db) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO accounts (name, salt, hash, rounds) VALUES (?1, ?2, ?3, ?4)"
                               " ON CONFLICT(name) DO UPDATE SET salt = ?2, hash = ?3, rounds = ?4",
                               -1, &raw, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(raw, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(raw, 2, salt.data(), int(salt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(raw, 3, hash.data(), int(hash.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(raw, 4, kRounds);
        const bool done = sqlite3_step(raw) == SQLITE_DONE;
        sqlite3_finalize(raw);
        return done;
    });
}

Accounts::Login Accounts::LogIn(const std::string& id, const std::string& password, Session& session) {
    if (!Acceptable(id, kIdMax) || !Acceptable(password, kPasswordMax)) return Login::kRefused;
    Row row;
    bool error = false;
    bool made = false;
    // The hash is worked out outside the store's lock: logins at once do not queue behind it.
    if (!ReadRow(m_store, id, row, error)) {
        if (error) return Login::kStoreError;
        Row fresh;
        fresh.salt = RandomBytes(kSaltBytes);
        fresh.rounds = kRounds;
        if (fresh.salt.empty() || !Hash(password, fresh.salt, fresh.rounds, fresh.hash)) return Login::kStoreError;
        const bool stored = m_store.InTransaction([&](sqlite3* db) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO accounts (name, salt, hash, rounds) VALUES (?1, ?2, ?3, ?4)", -1,
                                   &raw, nullptr) != SQLITE_OK)
                return false;
            sqlite3_bind_text(raw, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(raw, 2, fresh.salt.data(), int(fresh.salt.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(raw, 3, fresh.hash.data(), int(fresh.hash.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(raw, 4, fresh.rounds);
            const bool done = sqlite3_step(raw) == SQLITE_DONE;
            made = done && sqlite3_changes(db) == 1;
            sqlite3_finalize(raw);
            return done;
        });
        // Two first logins at once: the one that stored its row made the account; the other is
        // checked against that row.
        if (!stored || !ReadRow(m_store, id, row, error)) return Login::kStoreError;
    }
    if (!made) {
        std::string hash;
        if (row.rounds <= 0 || !Hash(password, row.salt, row.rounds, hash)) return Login::kStoreError;
        if (hash.size() != row.hash.size() || CRYPTO_memcmp(hash.data(), row.hash.data(), hash.size()) != 0)
            return Login::kRefused;
    }
    session.number = row.number;
    session.key = NewKey();
    if (session.key.empty()) return Login::kStoreError;
    std::lock_guard<std::mutex> hold(m_lock);
    const Clock::time_point now = Clock::now();
    for (auto it = m_opened.begin(); it != m_opened.end();) it = it->second.until <= now ? m_opened.erase(it) : std::next(it);
    while (m_opened.size() >= kMaxSessions) {
        auto oldest = m_opened.begin();
        for (auto it = m_opened.begin(); it != m_opened.end(); ++it)
            if (it->second.until < oldest->second.until) oldest = it;
        m_opened.erase(oldest);
    }
    m_opened[session.key.substr(0, kKeyLength - 1)] = Opened{id, row.number, now + kSessionLife};
    return made ? Login::kMade : Login::kOpened;
}

std::string Accounts::GateAccount(const std::vector<uint8_t>& body) {
    const kit::LeView in(body);
    if (!in.Has(0, 71)) return {};
    // The client's field holds the key's first 36 characters and its end.
    const std::string key = in.Text(4, kKeyLength - 1), id = in.Text(43, kGateIdField - 1);
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_opened.find(key);
    if (found == m_opened.end() || found->second.until <= Clock::now() || in.I32(0) != found->second.number ||
        id != found->second.account.substr(0, kGateIdField - 1))
        return {};
    return found->second.account;
}

}  // namespace demo
