// The demo world's guild road and word filter: the guild registrar's charter brings a new character
// to the level the client's founding row asks and is the founding quest its founding window asks for;
// the guild's name follows the client's own name check; what players type (names, chat, guild notices,
// mail titles) is refused on the server when it holds a word of the game folder's word list.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/MailBodies.h"
#include "support/SocialBodies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace demo_guild_test {

using kit::Body;
using kit::DemoServer;
using kit::GameLink;
using kit::InGame;

constexpr float kRegistrarX = kit::kRegistrarDx, kRegistrarZ = kit::kGuildStreetDz;  // from the start point: on the guild street

uint8_t Ask1(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) && !answer.empty() ? answer[0] : 0xEE;
}

// The level of the last level notice (0x180A: sequence, type, id, level).
int LevelReached(GameLink& link) {
    std::vector<uint8_t> notice;
    int level = 0;
    while (link.Next(0x180A, notice, 500)) level = kit::LeView(notice).I32(12);
    return level;
}

std::vector<uint8_t> FoundWithCharter(const std::string& name, int32_t quest = 3) {
    return kit::BytesOf(kit::LeBytes(30).At(0).Text(name, 18).U32(0x5003E).U32(620).I32(quest));
}

// The registrar's charter taken, signed at the registrar and rewarded.
bool SignTheCharter(InGame& hero) {
    return hero.MoveTo(hero.x + kRegistrarX, hero.z + kRegistrarZ) && Ask1(*hero.link, 0x1A03, Body(kit::LeBytes().U32(3))) == 0 &&
           Ask1(*hero.link, 0x1A04, Body(kit::LeBytes().U32(3).U8(0))) == 0 &&
           Ask1(*hero.link, 0x1A09, Body(kit::LeBytes(32).At(0).U32(3))) == 0;
}

// A chat line of the normal kind without links.
std::vector<uint8_t> NormalLine(int32_t sender, const std::string& text) {
    return Body(kit::LeBytes().U32(uint32_t(sender)).U16(uint16_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text));
}

bool Told(GameLink& link, const std::string& text) {
    std::vector<uint8_t> notice;
    return link.Next(0x1F0A, notice, 3000, [&](const kit::LeView& v) { return v.Text(3, text.size() + 1) == text; });
}

TEST(DemoGuild, TheRegistrarsCharterBringsLevel30AndFoundsOneGuildUnderTheClientsNameRules) {
    InGame hero;
    std::string why;
    ASSERT_TRUE(hero.Start("Hero", why)) << why;
    GameLink& link = *hero.link;
    std::vector<uint8_t> answer;
    const float startX = hero.x, startZ = hero.z;

    // Without the charter done the founding is refused with the quest's code; the charter is signed
    // only within the client's talk distance of the registrar; its experience brings level 30.
    EXPECT_EQ(Ask1(link, 0x2101, FoundWithCharter("Lanterns")), 158);
    ASSERT_EQ(Ask1(link, 0x1A03, Body(kit::LeBytes().U32(3))), 0);
    ASSERT_TRUE(hero.MoveTo(startX + 900, startZ - 300));
    EXPECT_EQ(Ask1(link, 0x1A04, Body(kit::LeBytes().U32(3).U8(0))), 1) << "beyond the client's talk distance";
    EXPECT_EQ(Ask1(link, 0x2101, FoundWithCharter("Lanterns")), 158) << "taken, not done";
    ASSERT_TRUE(hero.MoveTo(startX + kRegistrarX + 60, startZ + kRegistrarZ - 40));
    EXPECT_EQ(Ask1(link, 0x1A04, Body(kit::LeBytes().U32(3).U8(0))), 0);
    EXPECT_EQ(Ask1(link, 0x1A09, Body(kit::LeBytes(32).At(0).U32(3))), 0);
    EXPECT_EQ(LevelReached(link), 30);
    EXPECT_EQ(Ask1(link, 0x2101, FoundWithCharter("Lanterns", 1)), 158) << "another quest";

    // The name check of the client's founding window: 4 to 14 letters and digits, not digits only,
    // no listed word (in any case, inside a longer word too). A refusal keeps the charter.
    for (const std::string& bad : {std::string("Abc"), std::string("Abcdefghijklmno"), std::string("12345"),
                                   std::string("Good guild"), std::string("Darnwood"), std::string("BADWORDS")})
        EXPECT_EQ(Ask1(link, 0x2101, FoundWithCharter(bad)), 53) << bad;
    ASSERT_TRUE(link.Ask(0x2101, FoundWithCharter("Abcdefghijklmn"), answer)) << "14 letters";
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(0).I32(3)));
    ASSERT_TRUE(link.Next(0x1506, answer));
    EXPECT_EQ(kit::LeView(answer).I64(9), 5000) << "the cost taken";
    ASSERT_TRUE(link.Next(0x1C15, answer));
    EXPECT_EQ(answer, std::vector<uint8_t>{5}) << "the master's grade";
    ASSERT_TRUE(link.Next(0x2103, answer));
    ASSERT_EQ(answer.size(), 245u);
    EXPECT_EQ(kit::LeView(answer).Text(4, 18), "Abcdefghijklmn");
    EXPECT_FALSE(link.Next(0x2104, answer, 300)) << "the client makes the founder's member record itself";
    // A resident in view invited from the player's menu on it (0x1C04) accepts at once: the inviter
    // hears the reply; an invitation under another inviter's id is refused the same way.
    std::vector<uint8_t> seen;
    ASSERT_TRUE(link.Next(0x1209, seen, 5000, [](const kit::LeView& v) { return v.Text(51, 21) == "Tamsin"; }));
    const uint32_t tamsin = kit::LeView(seen).U32(4);
    ASSERT_TRUE(link.Send(0x1C04, Body(kit::LeBytes().U32(tamsin).U32(uint32_t(hero.id) + 1))));
    ASSERT_TRUE(link.Next(0x1C05, answer));
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(15).U8(0).U32(tamsin).U32(0)));
    ASSERT_TRUE(link.Send(0x1C04, Body(kit::LeBytes().U32(tamsin).U32(uint32_t(hero.id)))));
    ASSERT_TRUE(link.Next(0x1C05, answer));
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(0).U8(1).U32(tamsin).U32(0)));
    ASSERT_TRUE(link.Ask(0x1C26, {}, answer));
    EXPECT_EQ(kit::LeView(answer).U16(1), 2) << "Hero and Tamsin";
    // The guild window's invitation of a character in view (0x210D): Bram joins at once and the
    // inviter hears of its new member; one already in a guild is refused with the answer's code.
    ASSERT_TRUE(link.Next(0x1209, seen, 5000, [](const kit::LeView& v) { return v.Text(51, 21) == "Bram"; }));
    const uint32_t bram = kit::LeView(seen).U32(4);
    ASSERT_TRUE(link.Send(0x210D, Body(kit::LeBytes().U32(bram))));
    ASSERT_TRUE(link.Next(0x2106, answer));
    ASSERT_EQ(answer.size(), 55u);
    EXPECT_EQ(kit::LeView(answer).U32(0), bram);
    EXPECT_EQ(kit::LeView(answer).Text(8, 21), "Bram");
    EXPECT_EQ(kit::LeView(answer).Text(37, 18), "Abcdefghijklmn");
    EXPECT_EQ(Ask1(link, 0x210D, Body(kit::LeBytes().U32(bram))), 12) << "already in a guild";
    // Its relations: no allies.
    ASSERT_TRUE(link.Ask(0x1C25, Body(kit::LeBytes().I32(hero.id)), answer));
    ASSERT_EQ(answer.size(), 331u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(kit::LeView(answer).I32(1), hero.id);
    EXPECT_EQ(answer[5], 0);
    // The guild warehouse keeps the guild's money: any member puts it in, the master takes it out, each
    // within what there is (the client's guild results 105 and 106); it keeps no items.
    const auto money = [&](uint16_t opcode, int64_t amount) {
        return link.Ask(opcode, Body(kit::LeBytes().U32(0).I64(amount)), answer) ? answer : std::vector<uint8_t>();
    };
    EXPECT_EQ(money(0x1D23, 2000), Body(kit::LeBytes().U8(0).I64(2000)));
    ASSERT_TRUE(link.Next(0x1506, answer));
    EXPECT_EQ(kit::LeView(answer).I64(9), 3000) << "the purse";
    EXPECT_EQ(money(0x1D23, 3001).at(0), 105);
    EXPECT_EQ(money(0x1D23, -1).at(0), 105);
    EXPECT_EQ(money(0x1D24, 500), Body(kit::LeBytes().U8(0).I64(1500)));
    EXPECT_EQ(money(0x1D24, 1501).at(0), 106);
    ASSERT_TRUE(link.Ask(0x1D20, Body(kit::LeBytes().U32(0).U8(151)), answer));
    ASSERT_EQ(answer.size(), 1841u);
    EXPECT_EQ(kit::LeView(answer).I64(1), 1500);
    EXPECT_EQ(answer[9], 151);
    EXPECT_EQ(answer[10], 0) << "no items";
    EXPECT_EQ(Ask1(link, 0x1D21, Body(kit::LeBytes().U32(2001).U32(1).U8(1).U8(0).U8(151).U8(0))), 15) << "not in the bags";
    // Guild skill points: bought by the master with the guild's money at GuildSkillBuyMoney.tsv's price
    // for the points held (2001 for the first).
    const auto points = [&](uint8_t kind) {
        return link.Ask(0x212B, Body(kit::LeBytes().U8(kind).I64(0)), answer) ? answer : std::vector<uint8_t>();
    };
    EXPECT_EQ(points(0), Body(kit::LeBytes().U8(0).U8(0).I32(0).U32(0)));
    EXPECT_EQ(points(1).at(0), 106) << "1,500 in the guild";
    EXPECT_EQ(money(0x1D23, 1000).at(0), 0);
    EXPECT_EQ(points(1), Body(kit::LeBytes().U8(0).U8(1).I32(1).U32(0)));
    ASSERT_TRUE(link.Next(0x2129, answer));
    EXPECT_EQ(kit::LeView(answer).I32(4), 1);
    EXPECT_EQ(points(0), Body(kit::LeBytes().U8(0).U8(0).I32(1).U32(0)));
    EXPECT_EQ(money(0x1D24, 500).at(0), 106) << "499 left in the guild";
    EXPECT_EQ(points(2).at(0), 11) << "no guild points on this server";
    // The charter is spent with the founding.
    EXPECT_EQ(Ask1(link, 0x1C02, {}), 0);
    EXPECT_EQ(Ask1(link, 0x2101, FoundWithCharter("Candles")), 158);
    EXPECT_EQ(hero.demo.process.Stderr().find("not answered"), std::string::npos) << hero.demo.process.Stderr();
}

TEST(DemoGuild, ListedWordsAreRefusedInNamesChatGuildNoticesAndMailTitlesWithTheClientsTexts) {
    InGame hero;
    std::string why;
    ASSERT_TRUE(hero.Start("Hero", why)) << why;
    GameLink& link = *hero.link;
    std::vector<uint8_t> answer;

    // A character name: "This name cannot be used." (creation result 42), on a second gate's list.
    {
        DemoServer& demo = hero.demo;
        const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=demo", "");
        std::smatch second;
        ASSERT_TRUE(std::regex_search(list, second, std::regex(R"(Demo 2\|127\.0\.0\.1\|(\d+)\|)"))) << list;
        GameLink other(uint16_t(std::stoi(second[1])));
        std::map<int32_t, std::string> listed;
        int32_t id = 0;
        ASSERT_TRUE(other.Gate(listed));
        EXPECT_EQ(other.Create("Heckler", id), 42);
        EXPECT_EQ(other.Create("CURSEd", id), 42);
        EXPECT_EQ(other.Create("Wanderer", id), 0) << "no listed word in it";
    }

    // Chat, whisper and talk lines: refused, the speaker told "The text holds a word that is not allowed.";
    // a clean line is heard (the speaker hears its own normal line).
    const std::string refusal = "The text holds a word that is not allowed.";
    ASSERT_TRUE(link.Send(0x1F03, NormalLine(hero.id, "well darn it")));
    EXPECT_TRUE(Told(link, refusal));
    ASSERT_TRUE(link.Send(0x1F05, Body(kit::LeBytes().U32(uint32_t(hero.id)).Text("Tamsin", 21).U16(9).U16(0).U8(0).U8(0).U8(0)
                                           .Bytes("b-a-dword"))));
    EXPECT_TRUE(Told(link, refusal)) << "skipped characters inside a word do not hide it";
    ASSERT_TRUE(link.Send(0x1F03, NormalLine(hero.id, "good morning")));
    EXPECT_TRUE(link.Next(0x1F03, answer, 3000)) << "a clean line is heard";
    EXPECT_FALSE(link.Next(0x1F03, answer, 300)) << "the refused line was not";

    // A mail title: "The mail failed." (1); nothing is charged.
    kit::SendMailBlockBytes mail;
    mail.own = uint32_t(hero.id), mail.recipient = "Mira", mail.title = "what the heck", mail.body = "hello";
    EXPECT_EQ(Ask1(link, 0x260A, mail.Bytes()), 1);
    mail.title = "Hello";
    EXPECT_EQ(Ask1(link, 0x260A, mail.Bytes()), 0);

    // A guild notice: "That name cannot be used." (53), and the notice stays as it was.
    ASSERT_TRUE(SignTheCharter(hero));
    ASSERT_EQ(Ask1(link, 0x2101, FoundWithCharter("Lanterns")), 0);
    EXPECT_EQ(Ask1(link, 0x1C0B, kit::BytesOf(kit::LeBytes(101).At(0).Text("curses on you", 101))), 53);
    ASSERT_TRUE(link.Ask(0x1C03, {0}, answer));
    EXPECT_EQ(kit::LeView(answer).Text(49, 101), "");
    const std::string log = hero.demo.process.Stderr();
    EXPECT_NE(log.find("chat refused: a listed word"), std::string::npos) << log;
    EXPECT_NE(log.find("whisper refused: a listed word"), std::string::npos) << log;
    EXPECT_NE(log.find("a listed word in the title"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST(DemoGuild, TheWarehouseKeepsTheItemsAMemberPutsInAndTheMasterMovesAndTakesOut) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--max-clients", "2"}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    ASSERT_EQ(gates.size(), 2u);
    kit::WorldPlayer master, member;
    ASSERT_TRUE(master.Enter(gates[0], "Keeper", why)) << why;
    ASSERT_TRUE(member.Enter(gates[1], "Porter", why)) << why;
    ASSERT_EQ(kit::FoundAGuild(master, "Lanterns"), 0);
    ASSERT_TRUE(kit::InviteAndAccept(master, member));
    std::vector<uint8_t> answer;
    const kit::WorldPlayer::Carried potions = *member.Carrying(0x2B0001);  // two red potions, bag slot 0
    const kit::WorldPlayer::Carried scroll = *member.Carrying(0x2E0001);
    auto deposit = [&](const kit::WorldPlayer::Carried& c, uint8_t page, uint8_t slot) {
        return member.link->Ask(0x1D21, Body(kit::LeBytes().U32(621).U32(c.id).U8(c.inventory).U8(c.slot).U8(page).U8(slot)), answer)
                   ? answer : std::vector<uint8_t>();
    };
    auto page = [&](kit::WorldPlayer& p, uint8_t code) {
        return p.link->Ask(0x1D20, Body(kit::LeBytes().U32(621).U8(code)), answer) ? answer : std::vector<uint8_t>();
    };

    // A member puts the potions on page 0, slot 3: they leave its bags and lie in the guild's page.
    EXPECT_EQ(deposit(potions, 151, 3), Body(kit::LeBytes().U8(0).U32(potions.id).U8(151).U8(3)));
    // Refusals change nothing: an item no longer in the bags, a taken slot, a special page (the
    // client's 101), a slot beyond the page.
    EXPECT_EQ(deposit(potions, 151, 4).at(0), 15) << "already given";
    EXPECT_EQ(deposit(scroll, 151, 3).at(0), 15) << "the slot is taken";
    EXPECT_EQ(deposit(scroll, 170, 0).at(0), 101);
    EXPECT_EQ(deposit(scroll, 151, 30).at(0), 15);
    const std::vector<uint8_t> shown = page(master, 151);
    ASSERT_EQ(shown.size(), 1841u);
    EXPECT_EQ(shown[9], 151);
    ASSERT_EQ(shown[10], 1) << "one item on the page";
    const std::vector<uint8_t> first(shown.begin() + 11, shown.begin() + 72);
    const kit::LeView record(first);
    EXPECT_EQ(record.U32(0), 0x2B0001u);
    EXPECT_EQ(record.U32(4), potions.id);
    EXPECT_EQ(record.U8(50), 151) << "its page code";
    EXPECT_EQ(record.U8(51), 3);
    EXPECT_EQ(record.U8(52), 2) << "the whole stack";
    EXPECT_EQ(page(master, 152).at(10), 0) << "the second page is empty";

    // Only the master and the officers take out (the client's 110); a split or a merge is refused.
    auto take = [&](kit::WorldPlayer& p, uint8_t pageCode, uint8_t count) {
        return p.link->Ask(0x1D22, Body(kit::LeBytes().U32(621).U32(potions.id).U8(pageCode).U8(255).U8(255).U8(count)), answer)
                   ? answer : std::vector<uint8_t>();
    };
    EXPECT_EQ(take(member, 151, 2).at(0), 110);
    ASSERT_TRUE(master.link->Ask(0x1D26, Body(kit::LeBytes().U32(621).U32(potions.id).U8(151).U8(3).U8(151).U8(4).U8(1)), answer));
    EXPECT_EQ(answer.size(), 15u);
    EXPECT_EQ(answer[0], 11);
    // The master moves them to page 1 and swaps them with the scroll put there; a move onto a taken
    // slot is refused.
    ASSERT_EQ(deposit(scroll, 152, 0).at(0), 0);
    ASSERT_TRUE(master.link->Ask(0x1D25, Body(kit::LeBytes().U32(621).U32(potions.id).U8(151).U8(3).U8(152).U8(0)), answer));
    EXPECT_EQ(answer.at(0), 15) << "the scroll lies there";
    ASSERT_TRUE(master.link->Ask(0x1D25, Body(kit::LeBytes().U32(621).U32(potions.id).U8(151).U8(3).U8(152).U8(7)), answer));
    EXPECT_EQ(answer, Body(kit::LeBytes().U8(0).U32(potions.id).U8(152).U8(7)));
    ASSERT_TRUE(master.link->Ask(0x1D28, Body(kit::LeBytes().U32(621).U32(potions.id).U8(152).U8(7).U32(scroll.id).U8(152).U8(0)), answer));
    EXPECT_EQ(answer, Body(kit::LeBytes().U8(0).U32(potions.id).U8(152).U8(0).U32(scroll.id).U8(152).U8(7)));
    // A guild whose warehouse holds items is not dissolved.
    EXPECT_EQ(Ask1(*master.link, 0x1C02, {}), 11);
    // The master takes the potions, whole, into its first free bag slot (its own potions and scroll
    // lie in 0 and 1); a part of the stack, or the wrong page, is refused.
    EXPECT_EQ(take(master, 152, 1).at(0), 15);
    EXPECT_EQ(take(master, 151, 2).at(0), 15);
    EXPECT_EQ(take(master, 152, 2), Body(kit::LeBytes().U8(0).U32(potions.id).U8(1).U8(2)));
    EXPECT_EQ(take(master, 152, 2).at(0), 15) << "taken once";
    const std::vector<uint8_t> left = page(member, 152);
    ASSERT_EQ(left.at(10), 1);
    EXPECT_EQ(kit::LeView(left).U32(11 + 4), scroll.id) << "the scroll stays";

    // Stored: the master's next map login carries the potions in bag slot 2, the member's lacks them.
    master.link.reset();
    member.link.reset();
    kit::WorldPlayer again;
    ASSERT_TRUE(kit::Eventually([&] { return again.Enter(gates[0], "Keeper", why, false); }, 10000)) << why;
    bool carried = false;
    for (const auto& c : again.items) carried = carried || (c.id == potions.id && c.inventory == 1 && c.slot == 2 && c.stack == 2);
    EXPECT_TRUE(carried);
    kit::WorldPlayer porter;
    ASSERT_TRUE(kit::Eventually([&] { return porter.Enter(gates[1], "Porter", why, false); }, 10000)) << why;
    for (const auto& c : porter.items) EXPECT_NE(c.id, potions.id);
    for (const auto& c : porter.items) EXPECT_NE(c.id, scroll.id);
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

// The names on a guild-war list answer (0x1C21: 77-byte entries from 3; 0x1C22: 83-byte ones), with
// the war state (0x1C21) or the share (0x1C22) after each.
std::vector<std::pair<std::string, int>> WarRows(GameLink& link, uint16_t opcode, uint8_t kind) {
    std::vector<uint8_t> answer;
    std::vector<std::pair<std::string, int>> rows;
    if (!link.Ask(opcode, {kind}, answer) || answer.size() < 3 || answer[0] != 0 || answer[1] != kind) return {{"refused", -1}};
    const size_t size = opcode == 0x1C21 ? 77 : 83;
    for (size_t i = 0; i < answer[2]; ++i) {
        const kit::LeView v(answer);
        rows.emplace_back(v.Text(3 + size * i + 4, 18), opcode == 0x1C21 ? v.U8(3 + size * i + 71) : v.U8(3 + size * i + 78));
    }
    return rows;
}

TEST(DemoGuild, OdoTakesAWarAtOnceAPlayersGuildIsAskedAndEachWarEndsWhenTheOtherSideTakesTheEnd) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    const std::vector<uint16_t> gates = kit::GatePorts(demo);
    kit::WorldPlayer a, b;
    ASSERT_TRUE(a.Enter(gates[0], "Keeper", why)) << why;
    ASSERT_TRUE(b.Enter(gates[1], "Porter", why)) << why;
    ASSERT_EQ(kit::FoundAGuild(a, "Lanterns"), 0);
    ASSERT_EQ(kit::FoundAGuild(b, "Candles"), 0);
    GameLink& la = *a.link;
    GameLink& lb = *b.link;
    // The guild list offers every guild for a challenge (flag 71 of an entry), none for an alliance.
    std::vector<uint8_t> answer;
    ASSERT_TRUE(la.Ask(0x1C20, {}, answer));
    int32_t wayfarers = 0;
    for (size_t i = 0; i < answer.at(5); ++i) {
        const kit::LeView v(answer);
        EXPECT_EQ(v.U8(6 + 73 * i + 71), 1) << v.Text(6 + 73 * i + 4, 18);
        EXPECT_EQ(v.U8(6 + 73 * i + 72), 0);
        if (v.Text(6 + 73 * i + 4, 18) == "Wayfarers") wayfarers = v.I32(6 + 73 * i);
    }
    ASSERT_NE(wayfarers, 0);
    const auto declare = [&](GameLink& link, int32_t guild, uint8_t percent) {
        return kit::AskCode(link, 0x1C12, Body(kit::LeBytes(13).At(0).I32(guild).At(12).U8(percent)));
    };
    // Odo takes the challenge at once: the war runs (state 3) on the sent page and the situation page.
    EXPECT_EQ(declare(la, wayfarers, 10), 0);
    EXPECT_EQ(declare(la, wayfarers, 10), 108) << "already at war";
    EXPECT_EQ(declare(la, a.id, 10), 50) << "its own guild";
    EXPECT_EQ(declare(la, b.id, 0), 119);
    EXPECT_EQ(declare(la, b.id, 101), 119);
    EXPECT_EQ(declare(la, 424242, 10), 15);
    using Rows = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(WarRows(la, 0x1C21, 1), (Rows{{"Wayfarers", 3}}));
    EXPECT_EQ(WarRows(la, 0x1C22, 0), (Rows{{"Wayfarers", 10}}));
    // A player's guild is asked: the challenge waits (state 1) on its received page; refused, it goes;
    // accepted, the war runs for both.
    EXPECT_EQ(declare(la, b.id, 20), 0);
    EXPECT_EQ(declare(la, b.id, 20), 109) << "already asked";
    EXPECT_EQ(WarRows(lb, 0x1C21, 0), (Rows{{"Lanterns", 1}}));
    EXPECT_EQ(WarRows(lb, 0x1C22, 0), Rows{});
    ASSERT_TRUE(lb.Ask(0x1C13, Body(kit::LeBytes().I32(a.id)), answer));
    EXPECT_EQ(answer, std::vector<uint8_t>{1}) << "refused";
    EXPECT_EQ(WarRows(lb, 0x1C21, 0), Rows{});
    EXPECT_EQ(declare(la, b.id, 20), 0);
    EXPECT_EQ(kit::AskCode(la, 0x1C14, Body(kit::LeBytes().I32(b.id).I64(0))), 15) << "not the challenged side";
    EXPECT_EQ(kit::AskCode(lb, 0x1C14, Body(kit::LeBytes().I32(a.id).I64(0))), 0);
    EXPECT_EQ(WarRows(la, 0x1C22, 0), (Rows{{"Wayfarers", 10}, {"Candles", 20}}));
    EXPECT_EQ(WarRows(lb, 0x1C22, 0), (Rows{{"Lanterns", 20}}));
    // Odo takes the end at once (his answer); the other master is asked by its client's box and its
    // answer ends the war.
    ASSERT_TRUE(la.Send(0x1C23, Body(kit::LeBytes().I32(wayfarers))));
    ASSERT_TRUE(la.Next(0x1C24, answer));
    EXPECT_EQ(answer, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(WarRows(la, 0x1C22, 0), (Rows{{"Candles", 20}}));
    ASSERT_TRUE(la.Send(0x1C23, Body(kit::LeBytes().I32(b.id))));
    ASSERT_TRUE(lb.Next(0x1C23, answer, 5000));
    ASSERT_EQ(answer.size(), 26u);
    EXPECT_EQ(kit::LeView(answer).I32(0), a.id);
    EXPECT_EQ(kit::LeView(answer).Text(4, 22), "Lanterns");
    EXPECT_EQ(kit::AskCode(la, 0x1C24, Body(kit::LeBytes().I32(b.id).U8(1))), 15) << "its own offer";
    ASSERT_TRUE(lb.Ask(0x1C24, Body(kit::LeBytes().I32(a.id).U8(1)), answer));
    EXPECT_EQ(answer, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(WarRows(la, 0x1C22, 0), Rows{});
    EXPECT_EQ(WarRows(lb, 0x1C22, 0), Rows{});
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

}  // namespace demo_guild_test
