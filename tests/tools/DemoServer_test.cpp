// The demo server as a program: it prints the config lines that point a client at it, answers the
// web login only for its account, lists its one server, logs one line per request with its time,
// turns away a second game client, and on SIGTERM ends and removes its temporary folder. Its world
// lives in a SQLite file in the user's data folder: characters made and deleted at the gate, money
// and items bought in the game are there after a restart (and after SIGKILL), --fresh begins anew,
// and a damaged file is set aside by name. Bad requests are refused with their answers' errors.
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "app/base/BugReport.h"
#include "platform/Http.h"
#include "support/ClientProcess.h"
#include "support/DemoServerLink.h"
#include "support/EntityMessageBodies.h"
#include "support/GameServerDouble.h"
#include "support/GuildBodies.h"
#include "support/LeBytes.h"
#include "support/MailBodies.h"
#include "support/PeerCipher.h"
#include "support/TestKit.h"

#include "support/MapLoginBodies.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <deque>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using kit::Body;
using kit::Connect;
using kit::DemoServer;
using kit::GameLink;
using kit::GateOnceFree;
using kit::GatePort;
using kit::InGame;
using kit::StopWith;

// Demo's full life and mana at the first level, as the game's stat sheet derives them.
const int32_t kDemoLife = kit::DerivedStatusValues(0x30180, 1, kit::kDemoBaseStats)[7];
const int32_t kDemoMana = kit::DerivedStatusValues(0x30180, 1, kit::kDemoBaseStats)[9];

std::string WorldFile(const DemoServer& demo) { return demo.root.UserDataDir() + "/kavel/demo/world.sqlite"; }

// True when the peer closes the connection within the time.
bool ClosedByPeer(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char byte;
    return ::recv(fd, &byte, 1, 0) == 0;
}

TEST(DemoServer, LogsInItsAccountListsItsServerRefusesASecondClientAndCleansUpOnSigterm) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({"--id", "alice", "--password", "secret", "--max-clients", "1"}, why)) << why;
    EXPECT_EQ(demo.settings["LoginAllowedHosts"], "127.0.0.1");
    EXPECT_TRUE(std::regex_match(demo.settings["LoginAddress"], std::regex(R"(https://127\.0\.0\.1:\d+/demo&0&JP&1)")))
        << demo.settings["LoginAddress"];
    const std::string ca = demo.settings["LoginCaFile"];
    ASSERT_TRUE(std::filesystem::exists(ca));
    EXPECT_EQ(ca.find(demo.root.Path()), std::string::npos) << "the certificate lies in a folder of its own";

    // The login over HTTPS, checked against the printed certificate: the seeded account opens only
    // with its password; a new ID makes its account with the password typed, which then guards it.
    EXPECT_EQ(demo.Post("/KavelAuth/sendcode3.asp", "id=alice&passwd=secret"), "-202");
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=alice&passwd=wrong&ver=1&test=0&code=0&pcode=0"), "-3");
    const std::regex answer(R"(([^|]{37})\|(\d+)\|KV_8\.0\.0\.0)");
    std::smatch alice, bob, bobAgain;
    const std::string login = demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=alice&passwd=secret&ver=1&test=0&code=0&pcode=0");
    EXPECT_TRUE(std::regex_match(login, alice, answer)) << login;
    const std::string made = demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=bob&passwd=hunter2&ver=1&test=0&code=0&pcode=0");
    const std::string opened = demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=bob&passwd=hunter2&ver=1&test=0&code=0&pcode=0");
    ASSERT_TRUE(std::regex_match(made, bob, answer)) << made;
    ASSERT_TRUE(std::regex_match(opened, bobAgain, answer)) << opened;
    EXPECT_NE(bob[2], alice[2]) << "an account of its own";
    EXPECT_EQ(bob[2], bobAgain[2]);
    EXPECT_NE(bob[1], bobAgain[1]) << "each login opens a session of its own";
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=bob&passwd=secret&ver=1&test=0&code=0&pcode=0"), "-3");
    EXPECT_EQ(demo.Post("/elsewhere.asp", ""), "transport -3");
    // One server, its gate on 127.0.0.1.
    const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=alice", "");
    std::smatch gate;
    ASSERT_TRUE(std::regex_match(list, gate, std::regex(R"(Demo\|127\.0\.0\.1\|(\d+)\|1\|1\|1\|20\|0\|1\|demo world)"))) << list;

    // The first game client is served (it gets no answer before it speaks); a second is closed at once.
    const int first = Connect(uint16_t(std::stoi(gate[1])));
    ASSERT_GE(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int second = Connect(uint16_t(std::stoi(gate[1])));
    ASSERT_GE(second, 0);
    EXPECT_TRUE(ClosedByPeer(second, 3000));
    EXPECT_FALSE(ClosedByPeer(first, 200));
    ::close(second);
    ::close(first);

    // One line per web request, each with its time, all under 50 ms; a login works out its password's
    // hash (deliberately slow, some tens of ms), so it has 250.
    const std::string log = demo.process.Stderr();
    const std::regex line(R"(demoserver: http POST (\S+) -> (\d+) \((\d+\.\d) ms\))");
    int lines = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        ++lines;
        const bool login = (*it)[1].str().find("Login3.asp") != std::string::npos;
        EXPECT_LT(std::stod((*it)[3]), login ? 250.0 : 50.0) << (*it)[0];
    }
    EXPECT_EQ(lines, 8) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << "the password is not logged";
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    // Nor kept in the clear in the world.
    std::ifstream world(WorldFile(demo), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(world)), std::istreambuf_iterator<char>());
    std::ifstream log2(WorldFile(demo) + "-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(log2)), std::istreambuf_iterator<char>());
    EXPECT_EQ((bytes + walBytes).find("hunter2"), std::string::npos);
    EXPECT_EQ((bytes + walBytes).find("secret"), std::string::npos);

    // SIGTERM: the server ends with 0 and its folder is gone.
    ASSERT_EQ(::kill(demo.process.Pid(), SIGTERM), 0);
    int code = -1;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    EXPECT_EQ(code, 0) << demo.process.Stderr();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ca).parent_path()));
}

// The kit's server leaves nothing in the temporary folder: a server killed outright cannot remove its
// own folder, which goes with the kit's object; a server whose test thread ended is stopped with
// SIGTERM and removes it itself.
TEST(DemoServer, AServerKilledOrOutlivingItsTestThreadLeavesNoTemporaryFolder) {
    namespace fs = std::filesystem;
    std::string folder, scratch, why;
    {
        DemoServer demo;
        ASSERT_TRUE(demo.Start({}, why)) << why;
        folder = fs::path(demo.settings["LoginCaFile"]).parent_path().string();
        scratch = demo.scratch.Path();
        EXPECT_EQ(folder.rfind(scratch + "/kavel-demo-", 0), 0u) << folder;
        ASSERT_EQ(::kill(demo.process.Pid(), SIGKILL), 0);
        int code = 0;
        ASSERT_TRUE(demo.process.WaitForExit(5000, code));
        EXPECT_TRUE(fs::exists(folder)) << "a killed server removes nothing";
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(scratch));

    DemoServer demo;
    std::thread([&] { EXPECT_TRUE(demo.Start({}, why)) << why; }).join();
    folder = fs::path(demo.settings["LoginCaFile"]).parent_path().string();
    int code = -1;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code)) << "the server outlived the thread that started it";
    EXPECT_EQ(code, 0) << demo.process.Stderr();
    EXPECT_FALSE(fs::exists(folder));
}

TEST(DemoServer, RefusesAnAccountItCouldNotCheck) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--id", "a b"}, {"--password", ""}, {"--id", std::string(33, 'x')}, {"--port", "1"},
          {"--id"}, {"--max-clients", "0"}, {"--max-clients", "201"}, {"--max-clients", "08"}, {"--max-clients"}}) {
        kit::ClientProcess process;
        std::vector<std::string> full = args;
        ASSERT_TRUE(process.Start(kit::kDemoServerProgram, full, ""));
        int code = -1;
        ASSERT_TRUE(process.WaitForExit(5000, code));
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_NE(process.Stderr().find("usage: kavel-demoserver"), std::string::npos);
    }
}

// The merchant's goods: the short sword (100) and the throwing knives (10 each, stacks of 20).
constexpr uint32_t kSword = 3001, kKnives = 3003;

std::vector<uint8_t> BuyBody(uint32_t goods, uint8_t count) {
    const std::string s = kit::LeBytes(20).At(0).U32(0x50003).U32(603).U32(goods).At(16).U8(count).Str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<std::string> Names(const std::map<int32_t, std::string>& characters) {
    std::vector<std::string> names;
    for (const auto& [id, name] : characters) names.push_back(name);
    return names;
}



TEST(DemoServer, CharactersMadeAndGoodsBoughtAreThereAfterARestartAndFreshBeginsAnew) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    std::map<int32_t, std::string> listed;
    {
        GameLink link(GatePort(demo));
        ASSERT_TRUE(link.Ok() && link.Gate(listed)) << demo.process.Stderr();
        EXPECT_EQ(Names(listed), (std::vector<std::string>{"Demo", "Guest"})) << "a new world's sample characters";
        int32_t hero = 0, other = 0;
        // Names as the client's check takes them: taken (any case), not letters and digits, shorter
        // than 4 or longer than 14, digits only, "GM" in any case, a short body.
        EXPECT_EQ(link.Create("Hero", hero), 0);
        struct Refusal {
            std::string name;
            int32_t result;
        };
        for (const Refusal& r : {Refusal{"hero", 16}, Refusal{"a b", 42}, Refusal{"Pia", 42}, Refusal{"Abcdefghijklmno", 42},
                                 Refusal{"12345", 42}, Refusal{"Ogmar", 42}, Refusal{"", 42}})
            EXPECT_EQ(link.Create(r.name, other), r.result) << r.name;
        std::vector<uint8_t> answer;
        ASSERT_TRUE(link.Ask(0xA001, {'A', 'b', 'c'}, answer));
        EXPECT_EQ(kit::LeView(answer).I32(0), 42) << "a short creation body";
        EXPECT_EQ(link.Create("4thHero", other), 0) << "a digit first, as the client takes it";
        EXPECT_EQ(link.Create("Fifth", other), 40) << "four characters on an account at most";
        // Deleting: only a character of the account.
        const int32_t guest = std::find_if(listed.begin(), listed.end(), [](auto& c) { return c.second == "Guest"; })->first;
        EXPECT_EQ(link.Delete(guest), 0);
        EXPECT_EQ(link.Delete(guest), -3);
        EXPECT_EQ(link.Delete(123456), -3);
        ASSERT_TRUE(link.Ask(0xE002, {}, answer));
        // In the game: the new character, shown the getting-started help at this first entry, buys
        // two goods.
        int64_t money = 0;
        std::vector<uint8_t> character;
        ASSERT_TRUE(link.Enter(hero, money, &character)) << demo.process.Stderr();
        EXPECT_EQ(money, 10000);
        ASSERT_GE(character.size(), 192u);
        EXPECT_EQ(kit::LeView(character).I32(188), 1);
        ASSERT_TRUE(link.Ask(0x1513, BuyBody(kKnives, 2), answer));
        EXPECT_EQ(answer.at(0), 0);
        EXPECT_EQ(kit::LeView(answer).I64(62), 9980);
        ASSERT_TRUE(link.Ask(0x1513, {1, 2, 3}, answer));
        EXPECT_EQ(answer.at(0), 1) << "a short purchase is refused";
        // Only the merchant's own goods, a stack at most: the refusals take nothing (the money read
        // back below).
        const struct {
            uint32_t goods;
            uint8_t count;
            const char* why;
        } refused[] = {{kKnives, 21, "more than a stack"},
                       {kSword, 2, "two swords at once"},
                       {2001, 1, "a table's sample item nobody sells"},
                       {0x2F1101, 1, "the supplier's iron ore"},
                       {0x2B0001, 1, "the red potion"}};
        for (const auto& r : refused) {
            ASSERT_TRUE(link.Ask(0x1513, BuyBody(r.goods, r.count), answer));
            EXPECT_EQ(answer.at(0), 1) << r.why;
            EXPECT_EQ(kit::LeView(answer).I64(62), 9980) << r.why;
        }
    }
    ASSERT_TRUE(StopWith(demo, SIGTERM));

    // The next run: the characters as they were left, the money spent, the goods in the bags.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    {
        GameLink link(GatePort(demo));
        ASSERT_TRUE(link.Gate(listed)) << demo.process.Stderr();
        EXPECT_EQ(Names(listed), (std::vector<std::string>{"Demo", "Hero", "4thHero"}));
        const int32_t hero = std::find_if(listed.begin(), listed.end(), [](auto& c) { return c.second == "Hero"; })->first;
        std::vector<uint8_t> answer;
        std::string body = kit::LeBytes().I32(hero).Str();
        ASSERT_TRUE(link.Ask(0xD101, std::vector<uint8_t>(body.begin(), body.end()), answer));
        ASSERT_GE(answer.size(), 192u);
        EXPECT_EQ(kit::LeView(answer).I32(188), 0) << "the help again at a later entry";
        // The first item page: the two potions and the scroll each character starts with, the two
        // goods bought (the sword in the bank is not carried).
        body = kit::LeBytes().U8(0).Str();
        ASSERT_TRUE(link.Ask(0xD102, std::vector<uint8_t>(body.begin(), body.end()), answer));
        ASSERT_GE(answer.size(), 6u + 61 * 3);
        EXPECT_EQ(answer[5], 3) << "three item records";
        std::vector<int> stacks;
        for (size_t i = 0; i < answer[5]; ++i) stacks.push_back(answer[6 + 61 * i + 52]);
        EXPECT_EQ(stacks, (std::vector<int>{2, 1, 2}));
        ASSERT_TRUE(link.Ask(0xD10E, {}, answer));
        ASSERT_TRUE(link.Next(0x1506, answer));
        EXPECT_EQ(kit::LeView(answer).I64(9), 9980);
    }
    ASSERT_TRUE(StopWith(demo, SIGTERM));

    // --fresh: the sample characters only.
    ASSERT_TRUE(demo.Start({"--fresh"}, why)) << why;
    GameLink link(GatePort(demo));
    ASSERT_TRUE(link.Gate(listed));
    EXPECT_EQ(Names(listed), (std::vector<std::string>{"Demo", "Guest"}));
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

TEST(DemoServer, AKilledServerLeavesAWorldThatOpensWithEveryAnsweredChange) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    std::map<int32_t, std::string> listed;
    int answered = 0;
    {
        GameLink link(GatePort(demo));
        ASSERT_TRUE(link.Gate(listed));
        // Creations and deletions as fast as they are answered; SIGKILL lands among them.
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ::kill(demo.process.Pid(), SIGKILL);
        });
        int32_t id = 0;
        for (int i = 0; i < 100000; ++i) {
            const std::string name = "Runner" + std::to_string(i % 100);
            if (link.Create(name, id) != 0 || link.Delete(id) != 0) break;
            ++answered;
        }
        killer.join();
        int code = 0;
        demo.process.WaitForExit(5000, code);
    }
    EXPECT_GT(answered, 3);
    ASSERT_TRUE(demo.Start({}, why)) << why;
    EXPECT_EQ(demo.process.Stderr().find("damaged"), std::string::npos) << demo.process.Stderr();
    GameLink link(GatePort(demo));
    ASSERT_TRUE(link.Gate(listed));
    // Each answered pair made and removed a character; at most the unanswered one is left over.
    EXPECT_GE(listed.size(), 2u);
    EXPECT_LE(listed.size(), 3u) << ::testing::PrintToString(Names(listed)) << " after " << answered;
}

TEST(DemoServer, ADamagedWorldFileIsSetAsideByNameAndANewWorldBegins) {
    DemoServer demo;
    const std::string garbage(5000, 'x');
    demo.root.WriteFile("user/data/kavel/demo/world.sqlite", garbage);
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    const std::string log = demo.process.Stderr();
    std::smatch aside;
    ASSERT_TRUE(std::regex_search(log, aside, std::regex(R"(the world file (\S+) was damaged; it was set aside as (\S+) )")))
        << log;
    EXPECT_EQ(aside[1].str(), WorldFile(demo));
    std::ifstream kept(aside[2].str(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage) << "the damaged file is kept as it was";
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    EXPECT_EQ(listed.size(), 2u);
}

// A set-aside never replaces another: with the names of this second and the next ones taken already
// (a set-aside made a moment ago), the damaged file takes a free name and every older file stays.
// A world path the server cannot use as a file is reported as such and left where it is.
TEST(DemoServer, SetAsideFilesNeverReplaceOneAnotherAndAnUnusableWorldFileIsLeftAlone) {
    DemoServer demo;
    const std::string world = "user/data/kavel/demo/world.sqlite";
    const long now = long(std::time(nullptr));
    for (long t = now - 1; t <= now + 30; ++t)
        demo.root.WriteFile(world + ".damaged-" + std::to_string(t), "older " + std::to_string(t));
    const std::string garbage(5000, 'x');
    demo.root.WriteFile(world, garbage);
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    std::smatch aside;
    const std::string log = demo.process.Stderr();
    ASSERT_TRUE(std::regex_search(log, aside, std::regex(R"(it was set aside as (\S+) )"))) << log;
    EXPECT_EQ(demo.root.ReadFile(aside[1].str().substr(demo.root.Path().size() + 1)), garbage);
    for (long t = now - 1; t <= now + 30; ++t)
        EXPECT_EQ(demo.root.ReadFile(world + ".damaged-" + std::to_string(t)), "older " + std::to_string(t)) << t;
    ASSERT_TRUE(StopWith(demo, SIGTERM));

    // A folder where the world file should be: not damaged, not moved; the server says why and ends.
    std::filesystem::remove_all(WorldFile(demo));
    std::filesystem::create_directories(WorldFile(demo) + "/inside");
    const size_t before = demo.process.Stderr().size();
    EXPECT_FALSE(demo.Start({}, why));
    int code = 0;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    EXPECT_NE(code, 0);
    const std::string said = demo.process.Stderr().substr(before);
    EXPECT_NE(said.find("is not a file; it was left as it is"), std::string::npos) << said;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(WorldFile(demo) + "/inside"));
}

// A walk is written within a second, whatever follows: a server killed after it finds the character
// where it walked to, not where its row was last saved.
TEST(DemoServer, AWalkIsWrittenWithinASecondSoAKillKeepsThePlace) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Walker", why)) << why;
    const float toX = game.x + 1500, toZ = game.z - 900;
    ASSERT_TRUE(game.MoveTo(game.x + 700, game.z - 400));
    ASSERT_TRUE(game.MoveTo(toX, toZ));
    // The row as another reader of the file sees it.
    auto written = [&] {
        sqlite3* db = nullptr;
        bool there = false;
        if (sqlite3_open_v2(WorldFile(game.demo).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* row = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT x, z FROM characters WHERE id = ?1", -1, &row, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(row, 1, game.id);
                there = sqlite3_step(row) == SQLITE_ROW && float(sqlite3_column_double(row, 0)) == toX &&
                        float(sqlite3_column_double(row, 1)) == toZ;
            }
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        return there;
    };
    // Within a second (half a second's turns); without further changes the row would never hold it.
    ASSERT_TRUE(kit::Eventually(written, 10000)) << game.demo.process.Stderr();
    ASSERT_EQ(::kill(game.demo.process.Pid(), SIGKILL), 0);
    int code = 0;
    ASSERT_TRUE(game.demo.process.WaitForExit(5000, code));
    game.link.reset();
    ASSERT_TRUE(game.demo.Start({}, why)) << why;
    GameLink link(GatePort(game.demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(game.id)), answer));
    ASSERT_EQ(answer.size(), 193u);
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(80), toX);
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(88), toZ);
}

// The way back from the game to the character list on the same link: the restart, then the list
// (the character has left the world and can be chosen again, or another one), and the next
// character enters on that link.
TEST(DemoServer, BackFromTheGameTheCharacterListIsAnsweredAndAnotherCharacterEnters) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Returner", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(game.MoveTo(game.x + 200, game.z));
    ASSERT_TRUE(link.Ask(0x181E, {}, b));
    ASSERT_TRUE(link.Ask(0xE002, {}, b)) << game.demo.process.Stderr();
    const kit::LeView list(b);
    ASSERT_EQ(list.I32(4), 3) << "Demo, Guest and the new character";
    int32_t other = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (list.Text(12 + 336 * size_t(i) + 4, 21) == "Guest") other = list.I32(12 + 336 * size_t(i));
    ASSERT_NE(other, 0);
    ASSERT_TRUE(link.Ask(0xE004, {}, b)) << "the gate's requests are answered again";
    // Another character enters on the same link; the first one is free again (saved where it walked).
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(other)), b));
    ASSERT_EQ(b.size(), 193u);
    EXPECT_EQ(b[0], 0) << game.demo.process.Stderr();
    ASSERT_TRUE(link.Ask(0xD10E, {}, b));
    ASSERT_TRUE(link.Next(0x1506, b));
    ASSERT_TRUE(link.Ask(0x181E, {}, b));
    ASSERT_TRUE(link.Ask(0xE002, {}, b));
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(game.id)), b));
    ASSERT_EQ(b.size(), 193u);
    EXPECT_EQ(b[0], 0) << "the first character plays again: " << game.demo.process.Stderr();
    EXPECT_FLOAT_EQ(kit::LeView(b).F32(80), game.x);
    const std::string log = game.demo.process.Stderr();
    EXPECT_NE(log.find("Returner went back to the character list"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

// The temporary folder goes with a server ended by a signal that is not its stop (its handler
// removes the files), and one left by a server killed outright goes when the next server starts.
TEST(DemoServer, TheTemporaryFolderGoesOnAFatalSignalAndAKilledServersAtTheNextStart) {
    namespace fs = std::filesystem;
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    fs::path folder = fs::path(demo.settings["LoginCaFile"]).parent_path();
    ASSERT_EQ(::kill(demo.process.Pid(), SIGUSR1), 0);
    int code = 0;
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    EXPECT_FALSE(fs::exists(folder)) << "SIGUSR1";

    ASSERT_TRUE(demo.Start({}, why)) << why;
    folder = fs::path(demo.settings["LoginCaFile"]).parent_path();
    ASSERT_EQ(::kill(demo.process.Pid(), SIGKILL), 0);
    ASSERT_TRUE(demo.process.WaitForExit(5000, code));
    ASSERT_TRUE(fs::exists(folder));
    // A folder of another program of the same prefix, and one of a server that still runs, stay.
    const fs::path foreign = fs::path(demo.scratch.Path()) / "kavel-demo-notours";
    const fs::path running = fs::path(demo.scratch.Path()) / ("kavel-demo-" + std::to_string(::getpid()) + "-abcdef");
    fs::create_directories(foreign);
    fs::create_directories(running);
    ASSERT_TRUE(demo.Start({}, why)) << why;
    EXPECT_FALSE(fs::exists(folder)) << "the killed server's folder";
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(demo.settings["LoginCaFile"]));
}

// A move sent at once before the link closes is played, and the character saved where it led,
// before the next login on the gate reads it (a walk's last move, lost so on a starved server, left
// the next client where the character stood before it).
TEST(DemoServer, AMoveSentJustBeforeTheCloseIsWhereTheNextLoginFindsTheCharacter) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Mover", why)) << why;
    ASSERT_TRUE(game.MoveTo(game.x + 300, game.z - 200));
    game.link.reset();
    std::unique_ptr<GameLink> next;
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(GateOnceFree(next, GatePort(game.demo), listed)) << game.demo.process.Stderr();
    std::vector<uint8_t> answer;
    ASSERT_TRUE(next->Ask(0xD101, Body(kit::LeBytes().I32(game.id)), answer));
    ASSERT_EQ(answer.size(), 193u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(80), game.x) << game.demo.process.Stderr();
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(88), game.z);
}

// A client that sends move frames (the nth body's bytes all n) and then ends its side.
std::thread SendFramesAndClose(int fd, size_t frames) {
    return std::thread([fd, frames] {
        for (size_t i = 0; i < frames; ++i) {
            const std::vector<uint8_t> frame = kit::GameServerDouble::PlainFrame(0x1207, std::vector<uint8_t>(36, uint8_t(i)));
            ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        }
        ::shutdown(fd, SHUT_WR);
    });
}

// The link's reading of a client that sends and closes: a take that sees the close holds every
// frame the client sent before it, wherever the take falls among the client's writes (the demo's
// session ends on such a take and plays what it holds first).
TEST(DemoServerLink, ATakeThatSeesTheCloseHoldsEveryFrameSentBeforeIt) {
    kit::GameServerDouble server;
    for (int round = 0; round < 100; ++round) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(server.WaitForClient());
        bool closed = true;
        EXPECT_TRUE(server.TakeReceived(closed).empty());
        EXPECT_FALSE(closed) << round;
        const size_t frames = 1 + size_t(round % 5);
        std::thread client = SendFramesAndClose(fd, frames);
        size_t taken = 0;
        closed = false;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !closed && std::chrono::steady_clock::now() < until;)
            taken += server.TakeReceived(closed).size();
        client.join();
        EXPECT_TRUE(closed) << round;
        EXPECT_EQ(taken, frames) << round;
        ::close(fd);
        server.ForgetClient();
    }
}

// The demo's way of taking frames, one at a time and asleep between them, with the double's own
// thread reading (at most a few frames waiting) or the waiting thread reading itself: every frame
// comes in order, the one take that sees the close comes after all of them, and a wake from another
// thread (a player's mail) ends the wait at once.
TEST(DemoServerLink, FramesTakenOneByOneComeInOrderBeforeTheCloseAndAWakeEndsTheWait) {
    for (const bool waiterReads : {false, true}) {
        SCOPED_TRACE(waiterReads ? "the waiting thread reads" : "the double's thread reads");
        kit::GameServerDouble server;
        server.LimitWaiting(3);
        server.ReadWhileWaiting(waiterReads);
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(server.WaitForClient());
        constexpr size_t kFrames = 500;
        std::thread client = SendFramesAndClose(fd, kFrames);
        size_t taken = 0;
        bool closed = false, inOrder = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            kit::GameServerDouble::Frame frame;
            if (server.TakeFrame(frame, closed)) {
                inOrder = inOrder && frame.body.size() == 36 && frame.body[0] == uint8_t(taken);
                ++taken;
                continue;
            }
            if (closed) break;
            server.WaitForActivity(until);
        }
        client.join();
        EXPECT_TRUE(closed);
        EXPECT_EQ(taken, kFrames);
        EXPECT_TRUE(inOrder);
        ::close(fd);
        server.ForgetClient();

        // A wake from another thread ends a long wait at once.
        const int quiet = Connect(server.Port());
        ASSERT_TRUE(server.WaitForClient());
        const auto start = std::chrono::steady_clock::now();
        std::thread waker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            server.Wake();
        });
        server.WaitForActivity(start + std::chrono::seconds(30));
        waker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ::close(quiet);
    }
}

TEST(DemoServer, BadRequestsInTheGameAreRefusedAndTheServerGoesOn) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    int64_t money = 0;
    std::vector<uint8_t> answer;
    // Another account's character (or none) does not enter.
    std::string body = kit::LeBytes().I32(4242).Str();
    ASSERT_TRUE(link.Ask(0xD101, std::vector<uint8_t>(body.begin(), body.end()), answer));
    EXPECT_NE(answer.at(0), 0);
    std::unique_ptr<GameLink> again;
    ASSERT_TRUE(GateOnceFree(again, GatePort(demo), listed)) << demo.process.Stderr();
    ASSERT_TRUE(again->Enter(listed.begin()->first, money));
    // Short and forged bodies: each answered with its refusal, nothing changes.
    struct Case {
        uint16_t opcode;
        std::vector<uint8_t> body;
    };
    const std::vector<Case> cases = {
        {0x1513, std::vector<uint8_t>(20, 0xFF)},  // another NPC, goods 0xFFFFFFFF, 255 of them
        {0x1501, std::vector<uint8_t>(19, 0x7F)},  // an item the player does not have
        {0x150B, {1, 2}},                           // equip: short
        {0x150D, std::vector<uint8_t>(12, 0)},      // unequip: nothing worn
        {0x1504, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},  // pick up: no such loot
        {0x1A03, {99, 0, 0, 0}},                    // an unknown quest
        {0x1A09, std::vector<uint8_t>(32, 0)},      // completing a quest not taken
        {0x1D0F, {0, 0, 0, 0, 0, 0, 0, 0, 200}},    // a bank slot past the end
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(again->Ask(c.opcode, c.body, answer)) << std::hex << c.opcode;
        EXPECT_NE(answer.at(0), 0) << std::hex << c.opcode;
    }
    // Requests without answers: an attack on nothing, a move of garbage; then the server still answers.
    ASSERT_TRUE(again->Send(0x1307, std::vector<uint8_t>(25, 0xEE)));
    ASSERT_TRUE(again->Send(0x1207, std::vector<uint8_t>(36, 0xFF)));
    ASSERT_TRUE(again->Ask(0x1513, BuyBody(kSword, 1), answer));
    EXPECT_EQ(answer.at(0), 0);
    EXPECT_EQ(kit::LeView(answer).I64(62), 9900) << "only the good purchase was paid";
    // Every game request answered within 20 ms (each logs its line once its answer is out).
    const std::regex line(R"(demoserver: game 0x[0-9A-F]{4} \(\d+ bytes\) [^(]*\((\d+\.\d) ms\))");
    std::string log;
    const auto count = [&] {
        log = demo.process.Stderr();
        return std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator());
    };
    EXPECT_TRUE(kit::Eventually([&] { return count() >= 11; }, 5000)) << log;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        EXPECT_LT(std::stod((*it)[1]), 20.0) << (*it)[0];
}

TEST(DemoServer, TwoClientsPlayOnGatesOfTheirOwnAndAThirdIsToldTheServiceIsBusy) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=demo", "");
    std::smatch rows;
    ASSERT_TRUE(std::regex_match(list, rows,
                                 std::regex(R"(Demo 1\|127\.0\.0\.1\|(\d+)\|1\|1\|1\|20\|0\|1\|demo world\|)"
                                            R"(Demo 2\|127\.0\.0\.1\|(\d+)\|2\|1\|1\|20\|0\|1\|demo world)")))
        << list;
    const std::string login = "id=demo&passwd=demo&ver=1&test=0&code=0&pcode=0";
    GameLink first(uint16_t(std::stoi(rows[1])));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(first.Gate(listed));
    const int32_t demoId = listed.begin()->first, guestId = std::next(listed.begin())->first;
    EXPECT_NE(demo.Post("/KavelAuth/Login3.asp?nation=JP", login), "-1000") << "one gate is still free";
    GameLink second(uint16_t(std::stoi(rows[2])));
    ASSERT_TRUE(second.Gate(listed));
    // Both gates taken: the login says the service is busy ("The login service is busy.").
    EXPECT_EQ(demo.Post("/KavelAuth/Login3.asp?nation=JP", login), "-1000");
    EXPECT_NE(demo.process.Stderr().find("login refused: 2 clients play"), std::string::npos);
    // One character plays in one place only, and is not deleted while it plays.
    int64_t money = 0;
    ASSERT_TRUE(first.Enter(demoId, money));
    std::vector<uint8_t> answer;
    const std::string body = kit::LeBytes().I32(demoId).Str();
    ASSERT_TRUE(second.Ask(0xD101, std::vector<uint8_t>(body.begin(), body.end()), answer));
    EXPECT_NE(answer.at(0), 0) << "the character already plays";
    std::unique_ptr<GameLink> third;
    ASSERT_TRUE(GateOnceFree(third, uint16_t(std::stoi(rows[2])), listed)) << "the second gate serves the next client";
    EXPECT_EQ(third->Delete(demoId), -3);
    ASSERT_TRUE(third->Enter(guestId, money));
}

TEST(DemoServer, AWolfStruckFightsBackDiesDropsLootAndTeachesAndAKilledPlayerRisesInTown) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Hunter", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    // Wolf 801 stands at its home, 900 right and 500 ahead of the start.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 801; }));
    const float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    const std::vector<uint8_t> attack = Body(kit::LeBytes().U32(0x40001).U32(801).I32(0).F32(wolfX).F32(0).F32(wolfZ).U8(0));
    ASSERT_TRUE(link.Send(0x1307, attack));  // from the start point: too far
    ASSERT_TRUE(game.MoveTo(wolfX - 150, wolfZ));
    ASSERT_TRUE(link.Send(0x1307, attack));
    // Blows of 12 until its 60 life are gone; it bites back meanwhile.
    auto playerBlow = [&](const kit::LeView& v) { return v.U32(4) == uint32_t(game.id) && v.U32(26) == 801; };
    std::vector<int32_t> lifeLeft;
    while (lifeLeft.empty() || lifeLeft.back() > 0) {
        ASSERT_TRUE(link.Next(0x1301, b, 3000, playerBlow)) << game.demo.process.Stderr();
        EXPECT_EQ(kit::LeView(b).I32(34), 12) << "damage";
        lifeLeft.push_back(kit::LeView(b).I32(42));
    }
    EXPECT_EQ(lifeLeft, (std::vector<int32_t>{48, 36, 24, 12, 0}));
    ASSERT_TRUE(link.Next(0x1301, b, 100, [&](const kit::LeView& v) { return v.U32(4) == 801; }))
        << "the struck wolf bit back";
    EXPECT_EQ(kit::LeView(b).I32(34), 15);
    // Experience, then loot beside the body: money and a potion, both picked up.
    ASSERT_TRUE(link.Next(0x1809, b));
    EXPECT_EQ(kit::LeView(b).I64(2), 40);
    std::vector<uint8_t> money, potion;
    ASSERT_TRUE(link.Next(0x1201, money, 1000, [](const kit::LeView& v) { return v.U32(0) == 0xB0000; }));
    ASSERT_TRUE(link.Next(0x1201, potion, 1000, [](const kit::LeView& v) { return v.U32(0) != 0xB0000; }));
    EXPECT_EQ(kit::LeView(potion).U32(40), 0x2B0001u) << "the potion's item type";
    ASSERT_TRUE(link.Ask(0x1504, std::vector<uint8_t>(money.begin(), money.begin() + 8), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(66), 1) << "no item for the bags";
    ASSERT_TRUE(link.Next(0x1505, b)) << "the money leaves the ground";
    ASSERT_TRUE(link.Next(0x1506, b));
    EXPECT_EQ(kit::LeView(b).I64(9), 10025);
    ASSERT_TRUE(link.Ask(0x1504, std::vector<uint8_t>(potion.begin(), potion.begin() + 8), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).U32(5), 0x2B0001u);
    EXPECT_EQ(b.at(5 + 52), 3) << "onto the two potions carried";
    ASSERT_TRUE(link.Ask(0x1504, std::vector<uint8_t>(potion.begin(), potion.begin() + 8), b));
    EXPECT_EQ(b.at(0), 1) << "loot is picked up once";

    // Standing by the next wolf's home without striking: it notices, chases and bites until the
    // player falls; then its bites stop.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; }));
    ASSERT_TRUE(game.MoveTo(kit::LeView(b).F32(8) + 100, kit::LeView(b).F32(16)));
    ASSERT_TRUE(link.Next(0x1806, b, 30000, [](const kit::LeView& v) { return v.I32(13) == 0; }))
        << "the player died\n" << game.demo.process.Stderr();
    // The revive window's button: in town with full life.
    ASSERT_TRUE(link.Send(0x8001, {0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(link.Next(0x1206, b));
    const kit::LeView reset(b);
    EXPECT_EQ(reset.U32(8), uint32_t(game.id));
    EXPECT_EQ(reset.I32(12), kDemoLife);
    EXPECT_EQ(reset.F32(20), 296056.0f);
    EXPECT_EQ(reset.F32(28), 285486.0f);
}

// The town around the start point is the wolves' edge: a hunting wolf gives up when its prey runs
// back into it, runs round it rather than into it, and bites nobody standing at the start point.
TEST(DemoServer, AWolfGivesUpAtTheTownsEdgeAndNeverReachesTheStartPoint) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Runner", why)) << why;
    GameLink& link = *game.link;
    const float startX = game.x, startZ = game.z;
    std::vector<uint8_t> b;
    // Wolf 803 lives nearest the start point, 250 right and 650 ahead.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 803; }));
    const float homeX = kit::LeView(b).F32(8), homeZ = kit::LeView(b).F32(16);
    ASSERT_TRUE(game.MoveTo(homeX, homeZ + 200));
    ASSERT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("wolf 803 hunts Runner") != std::string::npos; }, 10000))
        << game.demo.process.Stderr();
    // Back to the start point, on the far side of the town from the wolf.
    ASSERT_TRUE(game.MoveTo(startX, startZ - 300));
    ASSERT_TRUE(game.MoveTo(startX, startZ));
    ASSERT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find("wolf 803 gives up at the town's edge") != std::string::npos; }, 10000))
        << game.demo.process.Stderr();
    // Its runs so far never ended inside the town; standing there a while, the player is not bitten.
    const size_t bites = game.demo.process.CountInStderr("bites Runner");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (!link.Next(0x1205, b, 500, [](const kit::LeView& v) { return v.U32(4) == 803; })) continue;
        const kit::LeView move(b);
        EXPECT_GE(std::hypot(move.F32(24) - startX, move.F32(32) - startZ), 399.0f) << "a run into the town";
    }
    EXPECT_EQ(game.demo.process.CountInStderr("bites Runner"), bites) << game.demo.process.Stderr();
    EXPECT_EQ(game.demo.process.Stderr().find("Runner fell"), std::string::npos);
    // The town's rows are town too: beside the card dealer, within 450 of wolf 801's home (900 right and
    // 500 ahead), no wolf notices the player through two of its idle turns.
    const size_t hunts = game.demo.process.CountInStderr(" hunts Runner");
    ASSERT_TRUE(game.MoveTo(startX + 600, startZ + 280));
    for (int turns = 0; turns < 2;)
        if (link.Next(0x1205, b, 10000, [](const kit::LeView& v) { return v.U32(4) == 801; })) ++turns;
        else break;
    EXPECT_EQ(game.demo.process.CountInStderr(" hunts Runner"), hunts) << game.demo.process.Stderr();
}

// A character that left the world dead comes back alive at the revive point (the start point), not
// where it fell among the wolves.
TEST(DemoServer, ACharacterThatLeftDeadComesBackAtTheRevivePoint) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Fallen", why)) << why;
    std::vector<uint8_t> b;
    ASSERT_TRUE(game.link->Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 802; }));
    ASSERT_TRUE(game.MoveTo(kit::LeView(b).F32(8) + 100, kit::LeView(b).F32(16)));
    ASSERT_TRUE(game.link->Next(0x1806, b, 30000, [](const kit::LeView& v) { return v.I32(13) == 0; }))
        << "the player died\n" << game.demo.process.Stderr();
    game.link.reset();
    ASSERT_TRUE(StopWith(game.demo, SIGTERM));
    ASSERT_TRUE(game.demo.Start({}, why)) << why;
    GameLink next(GatePort(game.demo));
    std::map<int32_t, std::string> listed;
    std::vector<uint8_t> answer;
    ASSERT_TRUE(next.Gate(listed));
    ASSERT_TRUE(next.Ask(0xD101, Body(kit::LeBytes().I32(game.id)), answer));
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(80), 296056.0f) << game.demo.process.Stderr();
    EXPECT_FLOAT_EQ(kit::LeView(answer).F32(88), 285486.0f);
}

// The client's push report (0x8003) moves the wolf the player struck: it runs back from where the
// client put it. Reports of a place out of reach, of another player's key or short ones move nothing;
// none is answered and none is logged as not answered.
TEST(DemoServer, AWolfPushedByThePlayersBlowStandsWhereTheClientPutIt) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Pusher", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 801; }));
    float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    ASSERT_TRUE(game.MoveTo(wolfX - 150, wolfZ));
    // Where the wolf stands once it bites: its appear, or the end of its last walk or run.
    auto wolf = [](const kit::LeView& v) { return v.U32(4) == 801; };
    ASSERT_TRUE(link.Next(0x1301, b, 10000, wolf)) << game.demo.process.Stderr();
    while (link.Next(0x1205, b, 0, wolf)) wolfX = kit::LeView(b).F32(24), wolfZ = kit::LeView(b).F32(32);
    const float away = std::hypot(wolfX - game.x, wolfZ - game.z);
    const float pushedX = wolfX + (wolfX - game.x) / away * 200, pushedZ = wolfZ + (wolfZ - game.z) / away * 200;
    const struct {
        std::vector<uint8_t> body;
        const char* logged;
    } refused[] = {
        {kit::PullReportBody(0x30180, uint32_t(game.id), 0, game.x + 2000, game.y, game.z), "push report refused"},
        {kit::PullReportBody(0x30180, uint32_t(game.id) + 1, 0, pushedX, game.y, pushedZ), "push report refused"},
        {kit::PullReportBody(0x30180, uint32_t(game.id), 0, pushedX, game.y, std::nanf("")), "push report refused"},
        {std::vector<uint8_t>(21, 0), "push report refused: short"},
        {kit::PullReportBody(uint32_t(game.id), 999, 100, pushedX, game.y, pushedZ), "pull report refused"},
    };
    for (const auto& r : refused) {
        const size_t before = game.demo.process.CountInStderr(r.logged);
        ASSERT_TRUE(link.Send(0x8003, r.body));
        EXPECT_TRUE(kit::Eventually([&] { return game.demo.process.CountInStderr(r.logged) > before; }, 3000)) << r.logged;
    }
    ASSERT_TRUE(link.Send(0x8003, kit::PullReportBody(0x30180, uint32_t(game.id), 0, pushedX, game.y, pushedZ)));
    // Out of its reach now, the wolf runs back to the player from there.
    ASSERT_TRUE(link.Next(0x1205, b, 5000, [](const kit::LeView& v) { return v.U32(4) == 801 && v.U32(8) == 0x60001; }))
        << game.demo.process.Stderr();
    EXPECT_NEAR(kit::LeView(b).F32(12), pushedX, 1.0f);
    EXPECT_NEAR(kit::LeView(b).F32(20), pushedZ, 1.0f);
    EXPECT_NE(game.demo.process.Stderr().find("wolf 801 pushed to"), std::string::npos);
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
    EXPECT_FALSE(link.Next(0x8003, b, 100)) << "a report has no answer";
}

TEST(DemoServer, TheLetterQuestIsTakenCarriedToTheGuideAndRewardedOnce) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Courier", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1A03, Body(kit::LeBytes().U32(2)), b));
    EXPECT_EQ(b.at(0), 1) << "the wolves' quest needs level 5";
    ASSERT_TRUE(link.Ask(0x1A03, Body(kit::LeBytes().U32(1)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x1A03, Body(kit::LeBytes().U32(1)), b));
    EXPECT_EQ(b.at(0), 1) << "taken once";
    const std::vector<uint8_t> complete = Body(kit::LeBytes(32).At(0).U32(1));
    ASSERT_TRUE(link.Ask(0x1A09, complete, b));
    EXPECT_EQ(b.at(0), 1) << "not before the letter reached the guide";
    // Talking to the guide is the go-to objective.
    ASSERT_TRUE(link.Ask(0x1A1F, Body(kit::LeBytes().U32(0x50004).U32(604)), b));
    ASSERT_TRUE(link.Next(0x1A06, b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u);
    EXPECT_EQ(kit::LeView(b).U16(5), 1);
    ASSERT_TRUE(link.Ask(0x1A04, Body(kit::LeBytes().U32(1).U8(0)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(link.Ask(0x1A09, complete, b));
    EXPECT_EQ(b.at(0), 0);
    // The reward: three items, 50 money, 120 experience (level 2 at 100).
    std::vector<uint32_t> items;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(link.Next(0x1504, b));
        items.push_back(kit::LeView(b).U32(5));
    }
    EXPECT_EQ(items, (std::vector<uint32_t>{2001, 3001, 2002}));
    ASSERT_TRUE(link.Next(0x1506, b));
    EXPECT_EQ(kit::LeView(b).I64(9), 10050);
    ASSERT_TRUE(link.Next(0x180A, b));
    EXPECT_EQ(kit::LeView(b).I32(12), 2) << "level";
    EXPECT_EQ(kit::LeView(b).I32(16), 5) << "stat points";
    EXPECT_EQ(kit::LeView(b).I32(24), kit::DerivedStatusValues(0x30180, 2, kit::kDemoBaseStats)[7]) << "full life";
    EXPECT_EQ(kit::LeView(b).I32(32), kDemoMana) << "the mana the player has, not the new level's maximum";
    ASSERT_TRUE(link.Next(0x1809, b));
    EXPECT_EQ(kit::LeView(b).I64(2), 20);
    ASSERT_TRUE(link.Ask(0x1A09, complete, b));
    EXPECT_EQ(b.at(0), 1) << "rewarded once";
}

// The client talks to the guide on its own and reports the go-to objective met: the demo agrees
// once the player stands within the client's talk distance of the guide (300 right of the start point
// and 250 ahead; a right-click talks from there), not from farther.
TEST(DemoServer, TheLettersObjectiveIsMetWithinTheTalkDistanceOfTheGuide) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Walker", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1A03, Body(kit::LeBytes().U32(1)), b));
    ASSERT_EQ(b.at(0), 0);
    const std::vector<uint8_t> objective = Body(kit::LeBytes().U32(1).U8(0));
    const float startX = game.x, startZ = game.z;
    ASSERT_TRUE(game.MoveTo(startX - 900, startZ));
    ASSERT_TRUE(link.Ask(0x1A04, objective, b));
    EXPECT_EQ(b.at(0), 1) << "1,200 from the guide is beyond the talk distance";
    ASSERT_TRUE(game.MoveTo(startX, startZ));
    ASSERT_TRUE(link.Ask(0x1A04, objective, b));
    EXPECT_EQ(b.at(0), 0) << "the start point lies within it";
    ASSERT_TRUE(link.Ask(0x1A09, Body(kit::LeBytes(32).At(0).U32(1)), b));
    EXPECT_EQ(b.at(0), 0) << "rewarded";
}

int64_t SampleItemValue(const std::string& table, uint32_t id, const std::string& column);

// Worn, the sword counts in the status the equip answers carry as the client's stat sheet counts it:
// the sample table's damage in the melee attack, its timing as the weapon timing (2000 without).
TEST(DemoServer, ABoughtSwordIsWornTakenOffAndSoldBack) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Buyer", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1513, BuyBody(3001, 1), b));
    ASSERT_EQ(b.at(0), 0);
    const uint32_t sword = kit::LeView(b).U32(5);
    const uint8_t slot = b.at(1 + 51);
    EXPECT_EQ(slot, 2) << "after the potions and the scroll";
    ASSERT_TRUE(link.Ask(0x150B, Body(kit::LeBytes().U32(3001).U32(sword).U8(1).U8(slot).U8(5)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.size(), 187u);
    EXPECT_EQ(b.at(10), 5) << "the equipment slot";
    EXPECT_EQ(kit::LeView(b).I32(11 + 4 * 13), kDemoLife) << "the status record's maximum life";
    const int32_t unarmed = kit::DerivedStatusValues(0x30180, 1, kit::kDemoBaseStats)[0];
    const int64_t damage = SampleItemValue("ItemWeapon", 3001, "Damage"), timing = SampleItemValue("ItemWeapon", 3001, "AttackSpeed");
    ASSERT_GT(damage, 0);
    ASSERT_GT(timing, 0);
    EXPECT_EQ(kit::LeView(b).I32(11 + 24), unarmed + damage) << "the melee attack";
    EXPECT_EQ(kit::LeView(b).U16(11 + 74), timing) << "the weapon timing";
    ASSERT_TRUE(link.Ask(0x1501, Body(kit::LeBytes().U32(0x50003).U32(603).U32(3001).U32(sword).U8(1).U8(1).U8(slot)), b));
    EXPECT_EQ(b.at(0), 1) << "a worn sword is not sold";
    ASSERT_TRUE(link.Ask(0x150D, Body(kit::LeBytes().U32(3001).U32(sword).U8(0).U8(5).U8(1).U8(7)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(10), 7) << "into the bag slot asked for";
    EXPECT_EQ(kit::LeView(b).I32(11 + 24), unarmed) << "the melee attack, unarmed";
    EXPECT_EQ(kit::LeView(b).U16(11 + 74), 2000) << "the weapon timing, unarmed";
    ASSERT_TRUE(link.Ask(0x1501, Body(kit::LeBytes().U32(0x50003).U32(603).U32(3001).U32(sword).U8(1).U8(1).U8(7)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(3), 0) << "none left";
    EXPECT_EQ(kit::LeView(b).I64(4), 10000 - 100 + 40);
}

// A cell of a sample item table (data/tables/<table>.tsv): the column's value in the row of the item
// id; -1 when there is none.
int64_t SampleItemValue(const std::string& table, uint32_t id, const std::string& column) {
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/tables/" + table + ".tsv");
    std::vector<std::string> heading;
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) out.push_back(cell);
        return out;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (heading.empty()) {
            heading = cells(line);
            continue;
        }
        const std::vector<std::string> row = cells(line);
        if (row.size() < 2 || std::strtoul(row[1].c_str(), nullptr, 0) != id) continue;
        const auto at = std::find(heading.begin(), heading.end(), column);
        if (at == heading.end() || size_t(at - heading.begin()) >= row.size()) return -1;
        return std::strtoll(row[size_t(at - heading.begin())].c_str(), nullptr, 0);
    }
    return -1;
}

// The merchant asks what the sample item tables give as an item's price (the client's shop and tool
// tips show it), times the mode factor in the shop's third trade mode, and pays back their selling
// price: the sword and the throwing knives, bought and sold back.
TEST(DemoServer, TheMerchantAsksAndPaysTheSampleTablesPrices) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Pricer", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    int64_t money = 10000;
    auto bought = [&](uint32_t goods, uint8_t count, bool modeTwo, uint32_t& id, uint8_t& slot) {
        std::vector<uint8_t> body = BuyBody(goods, count);
        body[19] = modeTwo ? 1 : 0;
        if (!link.Ask(0x1513, body, b) || b.at(0) != 0) return int64_t(-1);
        id = kit::LeView(b).U32(5);
        slot = b.at(1 + 51);
        const int64_t paid = money - kit::LeView(b).I64(62);
        money = kit::LeView(b).I64(62);
        return paid;
    };
    auto sold = [&](uint32_t goods, uint32_t id, uint8_t count, uint8_t slot) {
        if (!link.Ask(0x1501, Body(kit::LeBytes().U32(0x50003).U32(603).U32(goods).U32(id).U8(count).U8(1).U8(slot)), b) ||
            b.at(0) != 0)
            return int64_t(-1);
        const int64_t got = kit::LeView(b).I64(4) - money;
        money = kit::LeView(b).I64(4);
        return got;
    };
    const int64_t swordPrice = SampleItemValue("ItemWeapon", kSword, "Price");
    const int64_t swordSells = SampleItemValue("ItemWeapon", kSword, "SellPrice");
    const int64_t knifePrice = SampleItemValue("ItemWeapon", kKnives, "Price");
    const int64_t knifeSells = SampleItemValue("ItemWeapon", kKnives, "SellPrice");
    ASSERT_GT(swordSells, 0) << "the sword's selling price in the sample table";
    ASSERT_GT(knifeSells, 0) << "the knives' selling price in the sample table";
    uint32_t id = 0;
    uint8_t slot = 0;
    EXPECT_EQ(bought(kSword, 1, false, id, slot), swordPrice);
    EXPECT_EQ(sold(kSword, id, 1, slot), swordSells);
    EXPECT_EQ(bought(kKnives, 2, false, id, slot), 2 * knifePrice);
    EXPECT_EQ(sold(kKnives, id, 2, slot), 2 * knifeSells);
    // The third trade mode: the client shows 100 times the 32-bit factor 1.3, cut (129).
    EXPECT_EQ(bought(kSword, 1, true, id, slot), int64_t(static_cast<long double>(swordPrice) * static_cast<long double>(1.3f)));
}

TEST(DemoServer, PotionsHealAndTheTownScrollTakesThePlayerHome) {
    DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(link.Gate(listed));
    const int32_t id = listed.begin()->first;
    // The carried items from the map login's item page: two potions in slot 0, the scroll in slot 1.
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0xD101, Body(kit::LeBytes().I32(id)), b));
    ASSERT_TRUE(link.Ask(0xD102, {0}, b));
    const kit::LeView page(b);
    ASSERT_EQ(page.U8(5), 2);
    ASSERT_EQ(page.U32(6), 0x2B0001u);
    ASSERT_EQ(page.U32(6 + 61), 0x2E0001u);
    const uint32_t potion = page.U32(6 + 4), scroll = page.U32(6 + 61 + 4);
    ASSERT_TRUE(link.Ask(0xD10E, {}, b));
    // Hurt by a wolf first (its bite), then a potion: 50 back, never above the maximum.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 801; }));
    const float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    ASSERT_TRUE(link.Send(0x1207, Body(kit::LeBytes().U32(0x60006).F32(wolfX).F32(0).F32(wolfZ).F32(wolfX + 100).F32(3906)
                                            .F32(wolfZ).U32(0).U32(0))));
    ASSERT_TRUE(link.Next(0x1301, b, 10000, [&](const kit::LeView& v) { return v.U32(4) == 801; }));
    EXPECT_EQ(kit::LeView(b).I32(42), kDemoLife - 15);
    // The bite's result carries the player's mana and numbers its life after the game entry's life
    // notice (sequence 1), or the client keeps the life of the older notice.
    EXPECT_EQ(kit::LeView(b).I32(46), kDemoMana) << "the player's mana";
    const uint16_t biteSequence = kit::LeView(b).U16(50);
    EXPECT_GT(biteSequence, 1);
    ASSERT_TRUE(link.Ask(0x1413, Body(kit::LeBytes().U32(0x2B0001).U32(potion).U8(1).U8(0)), b));
    EXPECT_EQ(b.at(4), 0);
    EXPECT_LE(kit::LeView(b).I32(15), kDemoLife);
    EXPECT_GE(kit::LeView(b).I32(15), 85);
    // Numbered after the bite, with the life it gave and the one potion left of two.
    EXPECT_GT(kit::LeView(b).U32(0), uint32_t(biteSequence));
    EXPECT_EQ(kit::LeView(b).I32(23), kit::LeView(b).I32(15) - (kDemoLife - 15));
    EXPECT_EQ(b.at(39), 1) << "potions left";
    ASSERT_TRUE(link.Ask(0x1413, Body(kit::LeBytes().U32(0x2B0001).U32(scroll).U8(1).U8(1)), b));
    EXPECT_EQ(b.at(4), 1) << "the scroll is no potion";
    // The scroll: used up, the player stands at the start point again.
    ASSERT_TRUE(link.Ask(0x1414, Body(kit::LeBytes().U32(0x2E0001).U32(scroll).U8(1).U8(1).Zeros(8)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(11), 0) << "none left";
    ASSERT_TRUE(link.Next(0x1206, b));
    EXPECT_EQ(kit::LeView(b).F32(20), 296056.0f);
    ASSERT_TRUE(link.Ask(0x1414, Body(kit::LeBytes().U32(0x2E0001).U32(scroll).U8(1).U8(1).Zeros(8)), b));
    EXPECT_EQ(b.at(0), 1) << "a scroll is used once";
}

TEST(DemoServer, SkillsAreCastWithTheirCostAndRestAndOneIsLearnedForASkillPoint) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Caster", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    auto use = [&](uint16_t kind, uint32_t target) {
        return Body(kit::LeBytes().U8(1).U16(kind).U32(target).U8(0).F32(0).F32(0).F32(0));
    };
    // A human's rows of the knight's tree (data/tables/skill.tsv).
    constexpr uint16_t kPowerStrike = 162, kIronSkin = 156, kKeenEye = 163, kElfPowerStrike = 266;
    // Iron Skin on oneself: 20 mana of the full, the affect starts for 60 s; at once again: resting.
    ASSERT_TRUE(link.Ask(0x1602, use(kIronSkin, uint32_t(game.id)), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 0u);
    ASSERT_TRUE(link.Next(0x1814, b));
    EXPECT_EQ(kit::LeView(b).I32(13), -20);
    EXPECT_EQ(kit::LeView(b).I32(17), kDemoMana - 20);
    // A notice of mana alone carries the number of the life's last update (the entry's, 1): a blow
    // shown after it is not dropped as older.
    EXPECT_EQ(kit::LeView(b).U32(0), 1u);
    ASSERT_TRUE(link.Next(0x1603, b));
    EXPECT_EQ(kit::LeView(b).U32(29), uint32_t(game.id)) << "cast on oneself";
    ASSERT_TRUE(link.Next(0x1604, b));
    EXPECT_EQ(b.at(0), 6) << "the affect starts";
    EXPECT_EQ(kit::LeView(b).U16(9), kIronSkin);
    EXPECT_EQ(kit::LeView(b).U32(9 + 12), 60000u) << "its duration";
    ASSERT_TRUE(link.Ask(0x1602, use(kIronSkin, uint32_t(game.id)), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "still resting";
    // Power Strike on a wolf: out of reach first, then its blow of 12 + 20.
    ASSERT_TRUE(link.Next(0x1202, b, 3000, [](const kit::LeView& v) { return v.U32(4) == 801; }));
    const float wolfX = kit::LeView(b).F32(8), wolfZ = kit::LeView(b).F32(16);
    ASSERT_TRUE(link.Ask(0x1602, use(kPowerStrike, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "out of reach";
    ASSERT_TRUE(link.Ask(0x1602, use(100, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "a kind of no tree";
    ASSERT_TRUE(game.MoveTo(wolfX - 150, wolfZ));
    ASSERT_TRUE(link.Ask(0x1602, use(kElfPowerStrike, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "the elf's Power Strike";
    ASSERT_TRUE(link.Ask(0x1602, use(kPowerStrike, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 0u);
    ASSERT_TRUE(link.Next(0x1603, b));
    EXPECT_EQ(kit::LeView(b).U16(8), kPowerStrike);
    EXPECT_EQ(kit::LeView(b).U32(29), 801u);
    ASSERT_TRUE(link.Next(0x1301, b, 3000, [&](const kit::LeView& v) { return v.U16(9) == kPowerStrike; }));
    EXPECT_EQ(kit::LeView(b).I32(34), 32);
    EXPECT_EQ(kit::LeView(b).I32(42), 28);
    // Its rest (4 s) over, the cast's end is told: the client holds the skill cooling until then.
    const auto cast = std::chrono::steady_clock::now();
    ASSERT_TRUE(link.Next(0x1603, b, 8000, [&](const kit::LeView& v) { return v.U16(8) == kPowerStrike && v.U8(10) == 1; }))
        << "no end of the cast";
    EXPECT_GE(std::chrono::steady_clock::now() - cast, std::chrono::milliseconds(3500));
    // A skill not known, then learned for the one skill point, then no point is left.
    ASSERT_TRUE(link.Ask(0x1602, use(129, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "not known";
    ASSERT_TRUE(link.Ask(0x1601, Body(kit::LeBytes().U16(129)), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 0u);
    EXPECT_EQ(b.at(6), 1) << "level";
    EXPECT_EQ(kit::LeView(b).U16(8), 0) << "points left";
    ASSERT_TRUE(link.Ask(0x1601, Body(kit::LeBytes().U16(kKeenEye)), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "no point left";
    ASSERT_TRUE(link.Ask(0x1601, Body(kit::LeBytes().U16(9999)), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 1u) << "no such skill";
    ASSERT_TRUE(link.Ask(0x1602, use(129, 801), b));
    EXPECT_EQ(kit::LeView(b).U32(0), 0u) << "Shield Bash, learned";
}

// A client without a set file of its own (time 0) is given one with the character's two skills on
// quick-slot bar 0; a client with its own keeps it.
TEST(DemoServer, ANewClientsQuickSlotBarHoldsTheCharactersSkills) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Slotted", why)) << why;
    GameLink& link = *game.link;
    std::vector<uint8_t> b;
    ASSERT_TRUE(link.Ask(0x1A2E, std::vector<uint8_t>(8, 0), b));
    ASSERT_EQ(b.size(), 2501u);
    EXPECT_EQ(b.at(0), 200) << "a file follows";
    const std::vector<uint8_t> bytes(b.begin() + 1, b.end());
    const kit::LeView file(bytes);
    // Version, save time, screen size; no windows; one bar (18 bytes), then the slots.
    EXPECT_EQ(file.U32(24), 0u);
    EXPECT_EQ(file.U32(28), 1u);
    ASSERT_EQ(file.U32(50), 2u);
    EXPECT_EQ(file.U32(54), 0x1F0000u + 162) << "Power Strike (the knight tree's) in slot 0";
    EXPECT_EQ(file.I32(66), 0);
    EXPECT_EQ(file.U32(70), 0x1F0000u + 156) << "Iron Skin in slot 1";
    EXPECT_EQ(file.I32(82), 1);
    ASSERT_TRUE(link.Ask(0x1A2E, Body(kit::LeBytes().U64(1765000000)), b));
    EXPECT_EQ(b, std::vector<uint8_t>{0}) << "the client's own file stays";
}

// Another race's character has its own tree's rows on the bar: an elf's Power Strike and Iron Skin
// (266, 286), a dekan's (16389, 16395); the elf's Power Strike is its own to use, not a human's.
TEST(DemoServer, EachRacesCharacterGetsItsOwnTreesRowsOnTheBar) {
    kit::DemoServer demo;
    std::string why;
    ASSERT_TRUE(demo.Start({}, why)) << why;
    const struct {
        const char* name;
        uint32_t type;
        uint16_t powerStrike, ironSkin;
    } cases[] = {{"Sylvan", 0x3020C, 266, 286}, {"Scaled", 0x3803C, 16389, 16395}};
    for (const auto& c : cases) {
        GameLink link(kit::GatePort(demo));
        std::map<int32_t, std::string> listed;
        int32_t id = 0;
        int64_t money = 0;
        ASSERT_TRUE(link.Gate(listed) && link.Create(c.name, id, c.type) == 0 && link.Enter(id, money)) << c.name;
        std::vector<uint8_t> b;
        ASSERT_TRUE(link.Ask(0x1A2E, std::vector<uint8_t>(8, 0), b)) << c.name;
        ASSERT_EQ(b.size(), 2501u) << c.name;
        const std::vector<uint8_t> bytes(b.begin() + 1, b.end());
        const kit::LeView file(bytes);
        ASSERT_EQ(file.U32(50), 2u) << c.name;
        EXPECT_EQ(file.U32(54), 0x1F0000u + c.powerStrike) << c.name;
        EXPECT_EQ(file.U32(70), 0x1F0000u + c.ironSkin) << c.name;
        ASSERT_TRUE(link.Ask(0x1602, Body(kit::LeBytes().U8(1).U16(c.ironSkin).U32(uint32_t(id)).U8(0).F32(0).F32(0).F32(0)), b));
        EXPECT_EQ(kit::LeView(b).U32(0), 0u) << c.name << "'s Iron Skin";
        ASSERT_TRUE(link.Ask(0x1602, Body(kit::LeBytes().U8(1).U16(156).U32(uint32_t(id)).U8(0).F32(0).F32(0).F32(0)), b));
        EXPECT_EQ(kit::LeView(b).U32(0), 1u) << c.name << " with the human's Iron Skin";
    }
}

TEST(DemoServer, TheGameFramesPollsAreAnsweredWithNoMailNoCostumePeriodTheAttendanceCardAndTheOpenBattlefield) {
    InGame game;
    std::string why;
    ASSERT_TRUE(game.Start("Poller", why)) << why;
    GameLink& link = *game.link;
    struct Case {
        uint16_t opcode;
        std::vector<uint8_t> request;
        size_t size;
        uint8_t first;  // the result byte (0x280C: the first battlefield's state)
        const char* logged;
    };
    const Case cases[] = {
        {0x2601, {0, 0, 0, 0}, 130, 0, "no new mail"},
        {0x1D34, {0}, 7, 1, "costume period refused"},
        {0x1849, {0}, 5, 3, "attendance: today stamped"},  // the start-up poll: not opened
        {0x280C, {0}, 3, 1, "battlefield entry state: open"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b;
        ASSERT_TRUE(link.Ask(c.opcode, c.request, b)) << std::hex << c.opcode;
        EXPECT_EQ(b.size(), c.size) << std::hex << c.opcode;
        EXPECT_EQ(b.at(0), c.first) << std::hex << c.opcode;
        EXPECT_TRUE(kit::Eventually([&] { return game.demo.process.Stderr().find(c.logged) != std::string::npos; }, 3000))
            << c.logged;
    }
    EXPECT_EQ(game.demo.process.Stderr().find("not answered"), std::string::npos);
}


// ---- Mail, guilds, the market: two players ----

// Two players on the two gates of a fresh world: Hero and Friend, each with its start money.
struct TwoPlayers {
    DemoServer demo;
    std::unique_ptr<GameLink> a, b;
    int32_t hero = 0, friendId = 0;

    bool Start(std::string& why) {
        if (!demo.Start({}, why)) return false;
        const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=demo", "");
        std::smatch rows;
        if (!std::regex_search(list, rows, std::regex(R"(Demo 1\|127\.0\.0\.1\|(\d+)\|.*Demo 2\|127\.0\.0\.1\|(\d+)\|)"))) {
            why = "no two gates: " + list;
            return false;
        }
        a = std::make_unique<GameLink>(uint16_t(std::stoi(rows[1])));
        b = std::make_unique<GameLink>(uint16_t(std::stoi(rows[2])));
        std::map<int32_t, std::string> listed;
        int64_t money = 0;
        if (!a->Gate(listed) || a->Create("Hero", hero) != 0 || !a->Enter(hero, money) || !b->Gate(listed) ||
            b->Create("Friend", friendId) != 0 || !b->Enter(friendId, money)) {
            why = "not in the game\n" + demo.process.Stderr();
            return false;
        }
        return true;
    }
    // Both back at the character list; then the server stops. False when a step failed or the log
    // has a request that was not answered.
    bool Stop(std::string& why) {
        std::vector<uint8_t> answer;
        a->Send(0x181E, {});
        b->Send(0x181E, {});
        why = demo.process.Stderr();
        return a->Next(0x181E, answer) && b->Next(0x181E, answer) && why.find("not answered") == std::string::npos &&
               StopWith(demo, SIGTERM);
    }
};

// The first bought item's id and the money left (the buy answer: result, item record, money).
bool BuyOne(GameLink& link, uint32_t& itemId, int64_t& money) {
    std::vector<uint8_t> answer;
    if (!link.Ask(0x1513, BuyBody(kSword, 1), answer) || answer.size() < 70 || answer[0] != 0) return false;
    itemId = kit::LeView(answer).U32(5);
    money = kit::LeView(answer).I64(62);
    return true;
}

uint8_t Ask1(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) && !answer.empty() ? answer[0] : 0xEE;
}

// A list page's rows by key: sender, flags, item count, money.
struct MailRow {
    std::string title, sender;
    uint32_t flags = 0;
    int32_t items = 0;
    uint32_t itemType = 0;
    int64_t money = 0;
};
std::map<uint32_t, MailRow> MailPage(GameLink& link, uint32_t own, uint32_t kind, int32_t* total = nullptr) {
    std::vector<uint8_t> answer;
    std::map<uint32_t, MailRow> rows;
    if (!link.Ask(0x2602, kit::MailListRequest(own, 1, kind, 0), answer) || answer.size() != 665 || answer[0] != 0) return rows;
    const kit::LeView page(answer);
    if (total) *total = page.I32(13);
    for (int32_t i = 0; i < std::min(page.I32(9), 6); ++i) {
        const size_t at = 17 + 108 * size_t(i);
        rows[page.U32(at + 76)] = MailRow{page.Text(at, 51), page.Text(at + 51, 21), page.U32(at + 72), page.I32(at + 88),
                                          page.U32(at + 92), page.I64(at + 100)};
    }
    return rows;
}

TEST(DemoServer, TwoPlayersMailEachOtherMoneyAndItemsAreTakenOnceMiraAnswersAndTheMailSurvivesARestart) {
    TwoPlayers two;
    std::string why;
    ASSERT_TRUE(two.Start(why)) << why;
    DemoServer& demo = two.demo;
    GameLink &a = *two.a, &b = *two.b;
    const int32_t hero = two.hero, friendId = two.friendId;
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    uint32_t gift = 0, present = 0;
    ASSERT_TRUE(BuyOne(a, gift, money) && BuyOne(a, present, money));
    ASSERT_EQ(money, 9800);
    const uint32_t me = uint32_t(hero);

    // The addressee check, then sends refused before anything is taken.
    EXPECT_EQ(Ask1(a, 0x260B, kit::MailAddresseeRequest("friend")), 0);
    EXPECT_EQ(Ask1(a, 0x260B, kit::MailAddresseeRequest("Mira")), 0);
    EXPECT_EQ(Ask1(a, 0x260B, kit::MailAddresseeRequest("Hero")), 39);
    EXPECT_EQ(Ask1(a, 0x260B, kit::MailAddresseeRequest("Nobody")), 1);
    EXPECT_EQ(Ask1(a, 0x260B, std::vector<uint8_t>(21, 'F')), 1) << "a name without its end";
    kit::SendMailBlockBytes good;
    good.own = me, good.recipient = "Friend", good.title = "Hi", good.body = "For you", good.money = 500;
    good.entries = {{kSword, gift, 1, 0}};
    struct Refusal {
        const char* what;
        std::function<void(kit::SendMailBlockBytes&)> change;
        uint8_t code;
    };
    const Refusal refusals[] = {
        {"another's id", [&](auto& m) { m.own = uint32_t(friendId); }, 1},
        {"nobody", [](auto& m) { m.recipient = "Nobody"; }, 1},
        {"oneself", [](auto& m) { m.recipient = "hero"; }, 39},
        {"a long title", [](auto& m) { m.title = std::string(21, 't'); }, 1},
        {"a long body", [](auto& m) { m.body = std::string(201, 'b'); }, 1},
        {"a control character", [](auto& m) { m.title = "a\x01"; }, 1},
        {"nine items", [](auto& m) { m.declared = 9; }, 1},
        {"an item not carried", [](auto& m) { m.entries[0].id = 4242; }, 1},
        {"the wrong type", [](auto& m) { m.entries[0].type = 2002; }, 1},
        {"one item twice", [](auto& m) { m.entries.push_back(m.entries[0]); }, 1},
        {"more money than carried", [](auto& m) { m.money = 9800 - 200 + 1; }, 13},
        {"a negative amount", [](auto& m) { m.money = ~uint64_t(0); }, 1},
    };
    for (const Refusal& r : refusals) {
        kit::SendMailBlockBytes bad = good;
        r.change(bad);
        EXPECT_EQ(Ask1(a, 0x260A, bad.Bytes()), r.code) << r.what;
    }
    EXPECT_EQ(Ask1(a, 0x260A, std::vector<uint8_t>(600, 0)), 1) << "a short block";

    // Sent: 100 postage, 100 for the item, 100 and the 500 attached.
    EXPECT_EQ(Ask1(a, 0x260A, good.Bytes()), 0);
    kit::SendMailBlockBytes toMira;
    toMira.own = me, toMira.recipient = "mira", toMira.title = "A gift", toMira.body = "Hello Mira";
    toMira.entries = {{kSword, present, 1, 1}};
    EXPECT_EQ(Ask1(a, 0x260A, toMira.Bytes()), 0);
    EXPECT_EQ(Ask1(a, 0x260A, good.Bytes()), 1) << "the item went with the first mail";

    // Mira answered at once with three potions; the poll tells of her.
    std::vector<uint8_t> answer;
    ASSERT_TRUE(a.Ask(0x2601, kit::BytesOf(kit::LeBytes().U32(me)), answer));
    ASSERT_EQ(answer.size(), 130u);
    EXPECT_EQ(kit::LeView(answer).I32(1), 1);
    EXPECT_EQ(kit::LeView(answer).Text(5, 25), "Mira");
    auto inbox = MailPage(a, me, 11);
    ASSERT_EQ(inbox.size(), 1u);
    const uint32_t reply = inbox.begin()->first;
    EXPECT_EQ(inbox[reply].sender, "Mira");
    EXPECT_EQ(inbox[reply].items, 1);
    EXPECT_EQ(inbox[reply].itemType, 0x2B0001u);
    ASSERT_TRUE(a.Ask(0x2607, kit::MailKeyRequest(reply, me), answer));
    ASSERT_EQ(answer.size(), 1550u);
    const kit::LeView read(answer);
    EXPECT_EQ(read.I32(5), 1);
    EXPECT_EQ(read.U32(9), 0x2B0001u);
    EXPECT_EQ(read.U8(9 + 52), 3) << "three potions";
    EXPECT_EQ(read.Text(505, 21), "Mira");
    EXPECT_NE(read.Text(526, 1024).find("Hero"), std::string::npos) << read.Text(526, 1024);
    const uint32_t potions = read.U32(13);
    ASSERT_TRUE(a.Ask(0x2608, kit::MailTakeItemRequest(me, reply, 0x2B0001, potions), answer));
    ASSERT_EQ(answer.size(), 15u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(answer[13], 1) << "into the bags";
    EXPECT_EQ(Ask1(a, 0x2608, kit::MailTakeItemRequest(me, reply, 0x2B0001, potions)), 1) << "taken once";
    EXPECT_EQ(MailPage(a, me, 11)[reply].flags, 2u) << "read";
    int32_t sent = 0;
    EXPECT_EQ(MailPage(a, me, 0x1004, &sent).size(), 2u) << "the mailbox's sent list: both letters";
    EXPECT_EQ(sent, 2);
    // Kept: from the letters into the mailbox.
    EXPECT_EQ(Ask1(a, 0x2603, kit::MailKeyRequest(reply, me)), 0);
    EXPECT_TRUE(MailPage(a, me, 11).empty());
    EXPECT_EQ(MailPage(a, me, 4).count(reply), 1u);

    // The friend's list; what the sender cannot do with it.
    auto friendBox = MailPage(b, uint32_t(friendId), 11);
    ASSERT_EQ(friendBox.size(), 1u);
    const uint32_t letter = friendBox.begin()->first;
    EXPECT_EQ(friendBox[letter].sender, "Hero");
    EXPECT_EQ(friendBox[letter].money, 500);
    EXPECT_EQ(Ask1(a, 0x2608, kit::MailTakeItemRequest(me, letter, kSword, gift)), 1);
    EXPECT_EQ(Ask1(a, 0x2609, kit::MailTakeMoneyRequest(me, letter, 500)), 1);
    EXPECT_EQ(Ask1(a, 0x2604, kit::MailKeyRequest(letter, me)), 1);
    EXPECT_EQ(Ask1(a, 0x2605, kit::MailKeyRequest(letter, me)), 39);
    EXPECT_EQ(Ask1(b, 0x2609, kit::MailTakeMoneyRequest(me, letter, 500)), 1) << "the friend naming the hero";
    // The friend takes the money (the amount as listed) and the item, each once.
    EXPECT_EQ(Ask1(b, 0x2609, kit::MailTakeMoneyRequest(uint32_t(friendId), letter, 400)), 1);
    ASSERT_TRUE(b.Ask(0x2609, kit::MailTakeMoneyRequest(uint32_t(friendId), letter, 500), answer));
    EXPECT_EQ(answer, kit::MailTakeMoneyBody(0, 500));
    EXPECT_EQ(Ask1(b, 0x2609, kit::MailTakeMoneyRequest(uint32_t(friendId), letter, 500)), 1);
    ASSERT_TRUE(b.Ask(0x2608, kit::MailTakeItemRequest(uint32_t(friendId), letter, kSword, gift), answer));
    EXPECT_EQ(answer.at(0), 0);
    EXPECT_EQ(Ask1(b, 0x2608, kit::MailTakeItemRequest(uint32_t(friendId), letter, kSword, gift)), 1);
    // Returned to the hero; a returned mail goes back no further, and is deleted once.
    EXPECT_EQ(Ask1(b, 0x2605, kit::MailKeyRequest(letter, uint32_t(friendId))), 0);
    EXPECT_TRUE(MailPage(b, uint32_t(friendId), 11).empty());
    inbox = MailPage(a, me, 0x100B);
    ASSERT_EQ(inbox.count(letter), 1u) << "in the hero's returned list";
    EXPECT_EQ(inbox[letter].flags, 0x2605u);
    EXPECT_EQ(inbox[letter].sender, "Friend");
    EXPECT_EQ(Ask1(a, 0x2605, kit::MailKeyRequest(letter, me)), 39);
    EXPECT_EQ(Ask1(a, 0x2604, kit::MailKeyRequest(letter, me)), 0);
    EXPECT_EQ(Ask1(a, 0x2604, kit::MailKeyRequest(letter, me)), 1);
    ASSERT_TRUE(two.Stop(why)) << why;

    // After a restart: the money as it was left, Mira's letter still kept.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink again(GatePort(demo));
    ASSERT_TRUE(again.Gate(listed) && again.Enter(hero, money)) << demo.process.Stderr();
    EXPECT_EQ(money, 9800 - 800 - 200);
    inbox = MailPage(again, me, 4);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox.begin()->second.title, "Thank you!");
    EXPECT_EQ(inbox.begin()->second.items, 0);
}


// ---- Guilds ----

std::vector<uint8_t> Named(const std::string& name, size_t width, size_t size) {
    return kit::BytesOf(kit::LeBytes(size).At(0).Text(name, width));
}

// The members of the player's guild as name -> (grade, online), from the 0x1C26 list.
std::map<std::string, std::pair<int, bool>> GuildRoll(GameLink& link, int16_t* online = nullptr) {
    std::vector<uint8_t> answer;
    std::map<std::string, std::pair<int, bool>> roll;
    if (!link.Ask(0x1C26, {}, answer) || answer.size() != 3406 || answer[0] != 0) return roll;
    const kit::LeView list(answer);
    if (online) *online = int16_t(list.U16(3));
    for (size_t i = 0; i < list.U8(5) && i < 100; ++i)
        roll[list.Text(6 + 34 * i + 8, 21)] = {list.U8(6 + 34 * i + 32), list.U8(6 + 34 * i + 33) != 0};
    return roll;
}

TEST(DemoServer, AGuildIsFoundedForItsCostMembersAreInvitedRankedAndExpelledAndOnlyItsOfficersMayDoSo) {
    TwoPlayers two;
    std::string why;
    ASSERT_TRUE(two.Start(why)) << why;
    DemoServer& demo = two.demo;
    GameLink &a = *two.a, &b = *two.b;
    const int32_t hero = two.hero, friendId = two.friendId;
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    std::vector<uint8_t> answer;
    for (int i = 0; i < 26; ++i)  // the friend keeps 4800 money
        ASSERT_TRUE(b.Ask(0x1513, BuyBody(kKnives, 20), answer) && answer.at(0) == 0) << i;

    // Founding at the guild registrar: the name rules, one guild a character, the cost, the level (the
    // registrar's charter brings it).
    const auto found = [](GameLink& link, const std::string& name) {
        return Ask1(link, 0x1C01, kit::BytesOf(kit::LeBytes(26).At(0).Text(name, 18).U32(0x5003E).U32(620)));
    };
    // Both walk up to the registrar on the guild street.
    const float x = 296056.0f + kit::kRegistrarDx, y = 3906.3f, z = 285486.0f + kit::kGuildStreetDz - 200;
    for (GameLink* link : {&a, &b})
        ASSERT_TRUE(link->Send(0x1207, Body(kit::LeBytes().U32(0x60006).F32(x).F32(y).F32(z).F32(x).F32(y).F32(z).U32(0).U32(0))));
    EXPECT_EQ(found(a, "Lanterns"), 20) << "level 1";
    EXPECT_EQ(Ask1(a, 0x1C01, kit::BytesOf(kit::LeBytes(26).At(0).Text("Lanterns", 18).U32(0x50003).U32(603))), 15)
        << "not the registrar";
    EXPECT_EQ(Ask1(a, 0x1A03, Body(kit::LeBytes().U32(3))), 0);
    EXPECT_EQ(Ask1(a, 0x1A04, Body(kit::LeBytes().U32(3).U8(0))), 0);
    EXPECT_EQ(Ask1(a, 0x1A09, Body(kit::LeBytes(32).At(0).U32(3))), 0);
    EXPECT_EQ(found(b, "Pennies"), 27) << "not enough money";
    EXPECT_EQ(found(a, "Lanterns"), 0);
    ASSERT_TRUE(a.Next(0x1506, answer));
    EXPECT_EQ(kit::LeView(answer).I64(9), 5000) << "the cost taken";
    ASSERT_TRUE(a.Next(0x210A, answer));
    EXPECT_EQ(answer, kit::PlayerGuildNotice(uint32_t(hero), hero, "Lanterns"));
    ASSERT_TRUE(a.Next(0x1C15, answer));
    EXPECT_EQ(answer, std::vector<uint8_t>{5}) << "the master's grade";
    EXPECT_EQ(found(a, "Candles"), 12) << "already in a guild";
    EXPECT_EQ(found(b, "lanterns"), 53) << "the name taken in another case";

    // Invitations: a player is asked and answers; a resident without a guild accepts at once.
    const auto invite = [](GameLink& link, const std::string& name) { return Ask1(link, 0x1C08, Named(name, 21, 21)); };
    EXPECT_EQ(invite(a, "Nobody"), 15);
    EXPECT_EQ(invite(a, "hero"), 15);
    EXPECT_EQ(invite(a, "Odo"), 12) << "Odo leads the Wayfarers";
    EXPECT_EQ(invite(b, "Tamsin"), 55) << "the friend has no guild";
    EXPECT_EQ(invite(a, "friend"), 0);
    ASSERT_TRUE(b.Next(0x1C04, answer, 5000)) << "the friend's client hears of it";
    EXPECT_EQ(kit::LeView(answer).I32(4), hero);
    EXPECT_EQ(Ask1(b, 0x1C05, kit::BytesOf(kit::LeBytes().U8(1).I32(friendId).I32(4242))), 15) << "no such invitation";
    ASSERT_TRUE(b.Ask(0x1C05, kit::BytesOf(kit::LeBytes().U8(1).I32(friendId).I32(hero)), answer));
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(0).U8(1).I32(hero).U32(0)));
    ASSERT_TRUE(b.Next(0x210A, answer));
    EXPECT_EQ(kit::LeView(answer).I32(4), hero);
    EXPECT_EQ(Ask1(b, 0x1C05, kit::BytesOf(kit::LeBytes().U8(1).I32(friendId).I32(hero))), 15) << "answered once";
    EXPECT_EQ(invite(a, "tamsin"), 0);
    int16_t online = 0;
    const auto roll = GuildRoll(a, &online);
    EXPECT_EQ(roll, (std::map<std::string, std::pair<int, bool>>{{"Hero", {5, true}}, {"Friend", {1, true}}, {"Tamsin", {1, true}}}));
    EXPECT_EQ(online, 3);

    // A member may not do an officer's work; the master promotes, and writes the notice.
    EXPECT_EQ(invite(b, "Mira"), 11);
    EXPECT_EQ(Ask1(b, 0x1C0B, Named("Mine now", 101, 101)), 11);
    EXPECT_EQ(Ask1(b, 0x1C07, kit::BytesOf(kit::LeBytes().I32(hero))), 11);
    EXPECT_EQ(Ask1(b, 0x1C09, kit::BytesOf(kit::LeBytes().I32(friendId))), 11) << "promoting oneself";
    ASSERT_TRUE(a.Ask(0x1C09, kit::BytesOf(kit::LeBytes().I32(friendId)), answer));
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(0).I32(friendId).U8(2).U8(0)));
    EXPECT_EQ(Ask1(a, 0x1C0A, kit::BytesOf(kit::LeBytes().I32(friendId))), 0);
    EXPECT_EQ(Ask1(a, 0x1C0A, kit::BytesOf(kit::LeBytes().I32(friendId))), 11) << "below a member";
    EXPECT_EQ(Ask1(a, 0x1C09, kit::BytesOf(kit::LeBytes().I32(4242))), 15) << "not a member";
    EXPECT_EQ(Ask1(a, 0x1C0B, std::vector<uint8_t>(101, 'x')), 53) << "a notice without its end";
    EXPECT_EQ(Ask1(a, 0x1C0B, Named("Meet at the mill", 101, 101)), 0);
    // Guild money from the purse.
    ASSERT_TRUE(a.Ask(0x2124, kit::BytesOf(kit::LeBytes().I64(2000)), answer));
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U8(0).I64(3000)));
    EXPECT_EQ(Ask1(a, 0x2124, kit::BytesOf(kit::LeBytes().I64(3001))), 27);
    EXPECT_EQ(Ask1(b, 0x2124, kit::BytesOf(kit::LeBytes().I64(-5))), 27);
    // Every guild is listed; marks and summaries by id.
    ASSERT_TRUE(a.Ask(0x1C20, {}, answer));
    ASSERT_EQ(answer.size(), 3656u);
    EXPECT_EQ(answer[5], 2);
    EXPECT_EQ(kit::LeView(answer).Text(6 + 4, 18), "Lanterns");
    EXPECT_EQ(kit::LeView(answer).Text(6 + 73 + 4, 18), "Wayfarers");
    ASSERT_TRUE(a.Ask(0x1C16, kit::BytesOf(kit::LeBytes().I32(hero)), answer));
    ASSERT_EQ(answer.size(), 1072u);
    EXPECT_EQ(kit::LeView(answer).I32(0), hero);
    ASSERT_TRUE(a.Ask(0x1C16, kit::BytesOf(kit::LeBytes().I32(4242)), answer));
    EXPECT_EQ(kit::LeView(answer).I32(0), 0);
    ASSERT_TRUE(a.Ask(0x212A, kit::BytesOf(kit::LeBytes().I32(hero)), answer));
    EXPECT_EQ(answer, kit::GuildSummaryBody(hero, 0, "Lanterns", "Hero", 0));

    // Expelled, left: the master stays until it dissolves the guild.
    EXPECT_EQ(Ask1(a, 0x1C07, kit::BytesOf(kit::LeBytes().I32(hero))), 11);
    ASSERT_TRUE(a.Ask(0x1C0D, Named("Tamsin", 21, 21), answer));
    ASSERT_EQ(answer.size(), 7u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(Ask1(a, 0x1C07, kit::BytesOf(kit::LeBytes().I32(kit::LeView(answer).I32(1)))), 0);
    EXPECT_EQ(Ask1(b, 0x1C06, {}), 0);
    ASSERT_TRUE(b.Next(0x210A, answer));
    EXPECT_EQ(kit::LeView(answer).I32(4), 0);
    EXPECT_EQ(Ask1(a, 0x1C06, {}), 11);
    EXPECT_EQ(GuildRoll(a).size(), 1u);
    // A letter to Odo from a player without a guild brings his invitation to the Wayfarers.
    kit::SendMailBlockBytes toOdo;
    toOdo.own = uint32_t(friendId), toOdo.recipient = "Odo", toOdo.title = "Hello", toOdo.body = "May I join?";
    EXPECT_EQ(Ask1(b, 0x260A, toOdo.Bytes()), 0) << "the postage is the friend's last 100";
    ASSERT_TRUE(b.Next(0x1C04, answer, 5000));
    const int32_t odo = kit::LeView(answer).I32(4);
    ASSERT_TRUE(b.Ask(0x1C05, kit::BytesOf(kit::LeBytes().U8(1).I32(friendId).I32(odo)), answer));
    EXPECT_EQ(answer.at(0), 0);
    ASSERT_TRUE(b.Next(0x210A, answer));
    EXPECT_EQ(kit::LeView(answer).Text(8, 18), "Wayfarers");
    EXPECT_EQ(GuildRoll(b), (std::map<std::string, std::pair<int, bool>>{{"Odo", {5, true}}, {"Mira", {1, true}}, {"Friend", {1, true}}}));
    ASSERT_TRUE(two.Stop(why)) << why;

    // After a restart: the guild with its notice and money; dissolved, the money goes to the master.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    GameLink again(GatePort(demo));
    ASSERT_TRUE(again.Gate(listed) && again.Enter(hero, money)) << demo.process.Stderr();
    EXPECT_EQ(money, 3000);
    ASSERT_TRUE(again.Ask(0x1C03, {0}, answer));
    ASSERT_EQ(answer.size(), 168u);
    EXPECT_EQ(kit::LeView(answer).Text(6, 18), "Lanterns");
    EXPECT_EQ(kit::LeView(answer).Text(49, 101), "Meet at the mill");
    EXPECT_EQ(Ask1(again, 0x1C03, {1}), 15) << "no ally";
    EXPECT_EQ(Ask1(again, 0x1C02, {}), 0);
    ASSERT_TRUE(again.Next(0x1506, answer));
    EXPECT_EQ(kit::LeView(answer).I64(9), 5000);
    EXPECT_EQ(Ask1(again, 0x1C03, {0}), 55);
}


// ---- The consignment market ----

// The search page's offers for the query (after "consignlist.asp?"), as the client's reader parses them.
std::vector<ConsignRow> MarketSearch(DemoServer& demo, const std::string& query, int* total = nullptr) {
    plat::HttpClient client("test");
    client.SetCaFile(demo.settings.at("CONSIGN_CA_FILE"));
    std::vector<ConsignRow> rows;
    if (!client.OpenUrl(demo.settings.at("CONSIGN_SECURE_SITE") + "/consignlist.asp?worldid=1&Page=1&" + query) ||
        client.Status() != 200)
        return rows;
    std::string page;
    char buffer[4096];
    for (size_t read = 0; client.Read(buffer, sizeof buffer, read) && read > 0;) page.append(buffer, read);
    std::smatch m;
    if (total && std::regex_search(page, m, std::regex(R"re(name="TotalCount" value="(\d+)")re"))) *total = std::stoi(m[1]);
    const std::regex cell(R"(<td>([^<]*)</td>)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), cell); it != std::sregex_iterator(); ++it) {
        ConsignRow row;
        if (ConsignRow::Parse((*it)[1], row)) rows.push_back(row);
    }
    return rows;
}

TEST(DemoServer, AnItemListedOnConsignmentIsFoundBoughtPaidForAndTakenAndMirasWaresAreOnSale) {
    TwoPlayers two;
    std::string why;
    ASSERT_TRUE(two.Start(why)) << why;
    DemoServer& demo = two.demo;
    GameLink &a = *two.a, &b = *two.b;
    const int32_t hero = two.hero, friendId = two.friendId;

    // Mira's wares are found by name, in any case.
    int total = 0;
    auto found = MarketSearch(demo, "name=red%20POTION", &total);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(total, 1);
    EXPECT_STREQ(found[0].sellerName, "Mira");
    EXPECT_EQ(found[0].itemType, 0x2B0001u);
    EXPECT_EQ(found[0].stack, 5);
    const ConsignRow sword = MarketSearch(demo, "name=sword").at(0);
    EXPECT_EQ(sword.price, 400);
    EXPECT_EQ(MarketSearch(demo, "name=").size(), 3u) << "everything on sale";

    // The hero lists a short sword bought at the merchant.
    std::vector<uint8_t> answer;
    ASSERT_TRUE(a.Ask(0x1513, BuyBody(kSword, 1), answer));
    const uint32_t shortSword = kit::LeView(answer).U32(5);
    const uint8_t slot = answer.at(52);
    const auto registration = [&](uint32_t type, uint32_t id, uint8_t inventory, uint8_t at, int64_t price) {
        return kit::BytesOf(kit::LeBytes().U32(type).U32(id).U8(inventory).U8(at).I64(price));
    };
    struct Refusal {
        const char* what;
        std::vector<uint8_t> body;
    };
    const Refusal refusals[] = {
        {"short", {1, 2, 3}},
        {"another slot", registration(kSword, shortSword, 1, uint8_t(slot + 1), 700)},
        {"another type", registration(2002, shortSword, 1, slot, 700)},
        {"not carried", registration(kSword, 4242, 1, slot, 700)},
        {"free", registration(kSword, shortSword, 1, slot, 0)},
        {"a negative price", registration(kSword, shortSword, 1, slot, -700)},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(Ask1(a, 0x1D1A, r.body), 1) << r.what;
    EXPECT_EQ(Ask1(a, 0x1D1A, registration(kSword, shortSword, 1, slot, 700)), 0);
    EXPECT_EQ(Ask1(a, 0x1D1A, registration(kSword, shortSword, 1, slot, 700)), 1) << "listed once";
    ASSERT_TRUE(a.Ask(0x1D19, {201}, answer));
    ASSERT_EQ(answer.size(), 2639u);
    EXPECT_EQ(answer[10], 1);
    EXPECT_EQ(kit::LeView(answer).U32(11 + 4), shortSword);
    EXPECT_EQ(kit::LeView(answer).I64(11 + 65), 700);
    found = MarketSearch(demo, "name=short&seller=hero");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].itemId, shortSword);
    EXPECT_EQ(found[0].sellerId, hero);

    // The friend buys it at the listed price only; the hero cannot buy its own.
    const auto purchase = [&](uint32_t type, uint32_t id, int32_t seller, int64_t price) {
        return kit::BytesOf(kit::LeBytes().U32(type).U32(id).I32(seller).I64(price).Zeros(10));
    };
    EXPECT_EQ(Ask1(b, 0x1D1C, purchase(kSword, shortSword, hero, 699)), 1);
    EXPECT_EQ(Ask1(b, 0x1D1C, purchase(kSword, shortSword, friendId, 700)), 1) << "another seller";
    EXPECT_EQ(Ask1(a, 0x1D1C, purchase(kSword, shortSword, hero, 700)), 1) << "one's own";
    ASSERT_TRUE(b.Ask(0x1D1C, purchase(kSword, shortSword, hero, 700), answer));
    ASSERT_EQ(answer.size(), 35u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(kit::LeView(answer).I64(27), 9300);
    EXPECT_EQ(Ask1(b, 0x1D1C, purchase(kSword, shortSword, hero, 700)), 1) << "sold once";
    ASSERT_TRUE(a.Next(0x1D1F, answer, 5000)) << "the seller hears of the sale";
    EXPECT_EQ(answer, kit::BytesOf(kit::LeBytes().U32(kSword).U32(shortSword).I32(700).I32(0)));
    EXPECT_TRUE(MarketSearch(demo, "name=short&seller=hero").empty());
    // The item waits in the buyer's storage, the price in the seller's; each is taken once.
    ASSERT_TRUE(b.Ask(0x1D19, {202}, answer));
    EXPECT_EQ(answer[10], 1);
    // Its time left is the storage's keeping time, not none (the client shows "overtime" at 0).
    EXPECT_EQ(kit::LeView(answer).I32(11 + 61), 7 * 24 * 60);
    EXPECT_EQ(Ask1(a, 0x1D1D, kit::BytesOf(kit::LeBytes().U32(kSword).U32(shortSword))), 1) << "not the seller's to take";
    ASSERT_TRUE(b.Ask(0x1D1D, kit::BytesOf(kit::LeBytes().U32(kSword).U32(shortSword)), answer));
    ASSERT_EQ(answer.size(), 62u);
    EXPECT_EQ(answer[0], 0);
    EXPECT_EQ(kit::LeView(answer).U32(5), shortSword);
    EXPECT_EQ(answer[51], 1) << "into the bags";
    EXPECT_EQ(Ask1(b, 0x1D1D, kit::BytesOf(kit::LeBytes().U32(kSword).U32(shortSword))), 1);
    ASSERT_TRUE(a.Ask(0x1D19, {202}, answer));
    EXPECT_EQ(kit::LeView(answer).I64(2), 700);
    EXPECT_EQ(Ask1(b, 0x1D1E, kit::BytesOf(kit::LeBytes().I64(700))), 1) << "not the buyer's";
    EXPECT_EQ(Ask1(a, 0x1D1E, kit::BytesOf(kit::LeBytes().I64(701))), 1);
    EXPECT_EQ(Ask1(a, 0x1D1E, kit::BytesOf(kit::LeBytes().I64(700))), 0);
    ASSERT_TRUE(a.Next(0x1506, answer));
    EXPECT_EQ(kit::LeView(answer).I64(9), 10000 - 100 + 700);
    EXPECT_EQ(Ask1(a, 0x1D1E, kit::BytesOf(kit::LeBytes().I64(700))), 1);

    // Unsold, taken back: through the storage into the bags.
    ASSERT_TRUE(a.Ask(0x1513, BuyBody(kSword, 1), answer));
    const uint32_t second = kit::LeView(answer).U32(5);
    ASSERT_EQ(Ask1(a, 0x1D1A, registration(kSword, second, 1, answer.at(52), 50)), 0);
    EXPECT_EQ(Ask1(b, 0x1D1B, kit::BytesOf(kit::LeBytes().U32(kSword).U32(second))), 1) << "not the friend's listing";
    EXPECT_EQ(Ask1(a, 0x1D1B, kit::BytesOf(kit::LeBytes().U32(kSword).U32(second))), 0);
    EXPECT_EQ(Ask1(a, 0x1D1D, kit::BytesOf(kit::LeBytes().U32(kSword).U32(second))), 0);
    // Mira's sword, bought by the friend.
    ASSERT_TRUE(b.Ask(0x1D1C, purchase(sword.itemType, sword.itemId, sword.sellerId, 400), answer));
    EXPECT_EQ(answer.at(0), 0);
    ASSERT_TRUE(two.Stop(why)) << why;

    // After a restart: what was sold is gone from the market, the rest still there.
    ASSERT_TRUE(demo.Start({}, why)) << why;
    EXPECT_TRUE(MarketSearch(demo, "name=sword").empty());
    EXPECT_EQ(MarketSearch(demo, "name=").size(), 2u);
}

}  // namespace
