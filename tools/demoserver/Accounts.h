#pragma once
// The demo world's accounts: the first web login with an ID makes that account with the password
// typed (kept salted and hashed, PBKDF2-HMAC-SHA256, never in the clear), every later one opens it
// with the same password. A login opens a session: a random key the web login answers with, which
// the gate login must bring back (with the account's number and ID) before the gate lists the
// account's characters.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace demo {

class WorldStore;

// The gate login's answer to a link that brings no session a web login opened.
constexpr int32_t kGateLoginRefused = -1;

class Accounts {
public:
    explicit Accounts(WorldStore& store) : m_store(store) {}

    // The accounts' table, made when missing; false on a store error.
    bool MakeTable();

    enum class Login { kOpened, kMade, kRefused, kStoreError };
    struct Session {
        int32_t number = 0;
        std::string key;  // 37 characters
    };
    // Checks the ID and password (kRefused: a wrong password, or an ID or password the client
    // could not have sent); on success the new session's number and key.
    Login LogIn(const std::string& id, const std::string& password, Session& session);

    // A seeded account: made with the password when missing; with replace, its password becomes
    // this one also when it exists. False on a store error.
    bool Seed(const std::string& id, const std::string& password, bool replace);

    // The account a gate login (0xE001, 71 bytes) names when it brings a key a login opened, with
    // that account's number and ID; empty otherwise.
    std::string GateAccount(const std::vector<uint8_t>& body);

private:
    using Clock = std::chrono::steady_clock;
    struct Opened {
        std::string account;
        int32_t number = 0;
        Clock::time_point until;
    };
    WorldStore& m_store;
    std::mutex m_lock;
    std::map<std::string, Opened> m_opened;  // by the key's first 36 characters
};

}  // namespace demo
