#pragma once
// The demo world on disk: one SQLite file (write-ahead log) with the accounts' characters, their
// items, money, quests and positions. Every change is one transaction, committed before its answer
// goes out, so a server killed at any moment leaves the file as it was after the last answer (the
// log is synced at its checkpoints: a power cut may lose the last changes, never the file). A file SQLite cannot read as a demo
// world is moved aside (never overwritten) and a new world begins.
#include "World.h"

#include <functional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace demo {

// A character's friend (kind 0) or blocked character (kind 1, with its memo).
struct Relation {
    int32_t other = 0;
    uint8_t kind = 0;
    std::string memo;
};
constexpr uint8_t kFriend = 0, kBlocked = 1;

// Every call is one whole step under the store's lock: the sessions of several clients share it.
class WorldStore {
public:
    WorldStore() = default;
    ~WorldStore();
    WorldStore(const WorldStore&) = delete;
    WorldStore& operator=(const WorldStore&) = delete;

    // Opens (or makes) the world at path; fresh removes the old world first. A damaged file is
    // moved to path + ".damaged-<seconds>" (with "-2", "-3"... when that name is taken: never over
    // another file), named in note, and a new one made. False with why when the folder or file
    // cannot be used (unwritable, not a file, unreadable): such a file is left as it is.
    bool Open(const std::string& path, bool fresh, std::string& note, std::string& why);

    // The account's characters, in the order they were made.
    std::vector<Character> Characters(const std::string& account);
    bool Load(int32_t characterId, Character& out);
    bool NameTaken(const std::string& name);
    // Adds the character (its id is chosen here) with its items; false on a store error.
    bool Create(Character& character);
    bool Delete(const std::string& account, int32_t characterId);
    // Writes the whole character (row, items, quests) in one transaction.
    bool Save(const Character& character);
    // Writes only where the character stands (its walk between the changes that save it whole).
    bool SavePlace(int32_t characterId, float x, float y, float z);
    // True the first time it is asked for the account in this world (its sample characters are
    // made then).
    bool FirstVisit(const std::string& account);
    // The character the account played last (0: none yet).
    int32_t LastPlayed(const std::string& account);
    void SetLastPlayed(const std::string& account, int32_t characterId);
    // A character made at the gate is new until its first entry into the world takes the mark.
    void MarkNew(int32_t characterId);
    bool TakeNew(int32_t characterId);
    // A character a person made at the gate has not transcended (the world's sample characters, made
    // before the mark was kept, stand at their transcendence stage); the mark stays for good.
    void MarkUntranscended(int32_t characterId);
    bool Untranscended(int32_t characterId);
    // The id of the character of the name (in any case); 0 when there is none.
    int32_t IdOf(const std::string& name);
    // Friends and blocks: added (or its memo replaced), removed (false when there was none).
    std::vector<Relation> Relations(int32_t owner);
    bool AddRelation(int32_t owner, const Relation& relation);
    bool RemoveRelation(int32_t owner, int32_t other, uint8_t kind);
    // A new item id, never given before in this world.
    uint32_t NewItemId();

    std::string LastError();

    // Runs steps on the world's database as one transaction under the store's lock (the mail, guild
    // and market tables of SocialStore.cpp); Save and NewItemId called inside join it. Rolled back
    // when steps returns false.
    bool InTransaction(const std::function<bool(sqlite3*)>& steps);

    // The characters in play: a character plays in one session at a time and is not deleted while
    // it plays. Claim is false when it already plays.
    bool Claim(int32_t characterId);
    // Waits up to wait for another session to release it (woken by the release).
    bool Claim(int32_t characterId, std::chrono::milliseconds wait);
    void Release(int32_t characterId);
    bool InPlay(int32_t characterId);

private:
    bool Exec(const char* sql);
    bool MakeSchema();
    bool Usable();
    void Close();

    std::recursive_mutex m_lock;
    sqlite3* m_db = nullptr;
    std::string m_error;
    bool m_notAWorld = false;  // the last Usable read the file and found no demo world in it
    std::set<int32_t> m_inPlay;
    std::condition_variable_any m_released;
};

// The world file's default place: the user's data folder.
std::string DefaultWorldPath();

}  // namespace demo
