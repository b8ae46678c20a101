// The attendance card: the client asks for it on its own at start-up and at midnight (the mini map's
// attendance icon shows the card the last answer set). A poll on a new day stamps the card and puts
// the day's item in the bank (the bags stay as the player left them); the start-up poll is answered
// without opening the card (it must not cover the screen as the game begins), a later one opens it.
#include "Events.h"

#include "EventRules.h"
#include "Session.h"
#include "StoreStatement.h"

#include "support/LeBytes.h"

#include <ctime>

namespace demo {
namespace {

// Today as the server's calendar counts days (days since the epoch, local time).
int64_t Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(timegm(&local) / 86400);
}

struct Card {
    int count = 0;
    int64_t lastDay = -1;
};

bool ReadCard(sqlite3* db, int32_t owner, Card& card) {
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS attendance (owner INTEGER PRIMARY KEY REFERENCES characters(id)"
                     " ON DELETE CASCADE, count INTEGER NOT NULL, last_day INTEGER NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    Statement q(db, "SELECT count, last_day FROM attendance WHERE owner = ?1");
    q.Bind(1, int64_t(owner));
    if (q.Step() == SQLITE_ROW) card = Card{int(q.Int(0)), q.Int(1)};
    return true;
}

}  // namespace

const char* HandleEventRequest(Session& s, uint16_t opcode, const std::vector<uint8_t>& body) {
    if (opcode != 0x1849) return nullptr;
    const bool startUp = !s.attendancePolled;
    s.attendancePolled = true;
    const kit::LeView in(body);
    Card card;
    bool stamped = false;
    const std::vector<Item> before = s.me.items;
    uint32_t given = 0;
    const bool ok = in.Has(0, 1) && s.store.InTransaction([&](sqlite3* db) {
        if (!ReadCard(db, s.me.id, card)) return false;
        const int64_t today = Today();
        if (card.lastDay == today || card.count >= rules::kAttendanceDays) return true;
        // A new day: the next place is stamped and its item given, or nothing is.
        const int slot = s.me.FreeSlot(kBank);
        const uint32_t id = slot >= 0 ? s.store.NewItemId() : 0;
        if (!id) return true;  // a full bank: the stamp waits for a day with room
        given = rules::AttendanceItem(card.count + 1);
        s.me.items.push_back(Item{id, given, kBank, uint8_t(slot), 1});
        ++card.count;
        card.lastDay = today;
        stamped = true;
        Statement w(db, "INSERT OR REPLACE INTO attendance (owner, count, last_day) VALUES (?1, ?2, ?3)");
        return w.Bind(1, int64_t(s.me.id)).Bind(2, int64_t(card.count)).Bind(3, card.lastDay).Run() && s.store.Save(s.me);
    });
    if (!ok) {
        s.me.items = before;
        s.Send(0x1849, kit::BytesOf(kit::LeBytes().U8(rules::kAttendanceRefused).U8(0).U16(0).U8(0)));
        return "attendance refused: short, or the world could not be saved";
    }
    if (stamped) Log("%s stamped day %d of the attendance card; its item %#x waits in the bank", s.me.name.c_str(), card.count, given);
    s.Send(0x1849, kit::BytesOf(kit::LeBytes()
                                    .U8(startUp ? rules::kAttendanceUpdate : rules::kAttendanceOpen)
                                    .U8(uint8_t(card.count))
                                    .U16(rules::kAttendanceCard)
                                    .U8(stamped ? 1 : 0)));
    if (startUp) return stamped ? "attendance: today stamped" : "attendance: the card as it is";
    return stamped ? "attendance card shown, today stamped" : "attendance card shown";
}

}  // namespace demo
