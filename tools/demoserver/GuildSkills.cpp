// Guild skill points (0x212B): the guild window's skill page buys them one at a time with the guild's
// money, at the price data/tables/GuildSkillBuyMoney.tsv gives for the points the guild holds; the
// master buys. The points are kept beside the guild (their own table), bought in one transaction with
// the money they cost.
#include "Session.h"
#include "SocialRequests.h"
#include "SocialRules.h"
#include "SocialStore.h"
#include "StoreStatement.h"

#include "support/LeBytes.h"

namespace demo {
namespace {

constexpr uint8_t kQuery = 0, kSkillPoint = 1;
constexpr const char* kPointsTable =
    "CREATE TABLE IF NOT EXISTS guild_skill_points (guild INTEGER PRIMARY KEY REFERENCES guilds(id) ON DELETE"
    " CASCADE, points INTEGER NOT NULL)";

int32_t PointsOf(WorldStore& store, int32_t guild) {
    int32_t points = 0;
    store.InTransaction([&](sqlite3* db) {
        if (sqlite3_exec(db, kPointsTable, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        Statement row(db, "SELECT points FROM guild_skill_points WHERE guild = ?1");
        row.Bind(1, int64_t(guild));
        if (row.Step() == SQLITE_ROW) points = int32_t(row.Int(0));
        return true;
    });
    return points;
}

// The guild pays the price and holds one point more, or nothing changes.
bool BuyPoint(WorldStore& store, const Guild& guild, int32_t points, int64_t price) {
    return store.InTransaction([&](sqlite3* db) {
        if (sqlite3_exec(db, kPointsTable, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        Statement pay(db, "UPDATE guilds SET money = money - ?2 WHERE id = ?1 AND money >= ?2");
        pay.Bind(1, int64_t(guild.id)).Bind(2, price);
        if (!pay.Run() || sqlite3_changes(db) != 1) return false;
        Statement hold(db, "INSERT OR REPLACE INTO guild_skill_points VALUES (?1, ?2)");
        hold.Bind(1, int64_t(guild.id)).Bind(2, int64_t(points + 1));
        return hold.Run();
    });
}

std::vector<uint8_t> Answer(uint8_t result, uint8_t kind, int32_t value) {
    return kit::BytesOf(kit::LeBytes().U8(result).U8(kind).I32(value).U32(0));
}

// 0x212B: kind (0 the guild's skill points, 1 buy one, 2 guild points), amount.
const char* BuyPoints(Session& s, const kit::LeView& in) {
    const uint8_t kind = in.U8(0);
    Guild g;
    uint8_t grade = 0;
    uint8_t code = in.Has(0, 9) && GuildOf(s.store, s.me.id, g, grade) ? 0 : rules::kGuildNone;
    if (!code && kind != kQuery && kind != kSkillPoint) code = rules::kGuildNotAllowed;  // no guild points here
    const int32_t points = code ? 0 : PointsOf(s.store, g.id);
    if (code || kind == kQuery) {
        s.Send(0x212B, Answer(code, kind, points));
        return code ? "guild points refused" : "guild skill points";
    }
    const int64_t price = rules::GuildSkillPointPrice(points);
    if (g.master != s.me.id) code = rules::kGuildNotMaster;
    else if (price < 0) code = rules::kGuildNotAllowed;  // every point the table prices is bought
    else if (g.money < price) code = rules::kGuildFundsShort;
    else if (!BuyPoint(s.store, g, points, price)) code = rules::kGuildNotFound;
    s.Send(0x212B, Answer(code, kind, code ? points : points + 1));
    if (code) return "guild skill point refused";
    s.Send(0x2129, kit::BytesOf(kit::LeBytes().U32(0).I32(points + 1)));
    Log("%s bought guild skill point %d for %lld", s.me.name.c_str(), points + 1, static_cast<long long>(price));
    return "guild skill point bought";
}

}  // namespace

const char* HandleGuildSkillRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    return opcode == 0x212B ? BuyPoints(s, in) : nullptr;
}

}  // namespace demo
