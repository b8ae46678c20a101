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

constexpr float kRegistrarX = -200, kRegistrarZ = 110;  // from the start point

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
    EXPECT_EQ(Ask1(link, 0x1D21, Body(kit::LeBytes().U32(2001).U32(1).U8(1).U8(0).U8(151).U8(0))), 11);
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

}  // namespace demo_guild_test
