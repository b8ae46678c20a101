// The demo world shared by its clients: players see each other come, walk and go; the residents walk
// their rounds and answer whispers and talk windows; chat reaches those who would hear it on each
// channel, and a line the server cannot take is refused with the client's own answer.
#include "support/DemoServerLink.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include "support/MapLoginBodies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using kit::Body;
using kit::DemoServer;
using kit::GameLink;

constexpr float kStartX = 296056.0f, kStartY = 3906.3f, kStartZ = 285486.0f;

// A player of its own account's gate in the shared world: made and entered with a new character.
struct Player {
    std::unique_ptr<GameLink> link;
    int32_t id = 0;
    std::string name;
    // Everyone it saw appear, by name.
    std::map<std::string, uint32_t> seen;

    bool Enter(uint16_t port, const std::string& characterName, std::string& why) {
        name = characterName;
        link = std::make_unique<GameLink>(port);
        std::map<int32_t, std::string> listed;
        int64_t money = 0;
        if (!link->Ok() || !link->Gate(listed) || link->Create(name, id) != 0 || !link->Enter(id, money)) {
            why = "not in the game as " + name;
            return false;
        }
        return true;
    }
    // Waits for the appearance of a character by name; its id.
    uint32_t Sees(const std::string& who, int timeoutMs = 5000) {
        if (seen.count(who)) return seen[who];
        std::vector<uint8_t> b;
        while (link->Next(0x1209, b, timeoutMs)) {
            const kit::LeView v(b);
            seen[v.Text(51, 21)] = v.U32(4);
            if (v.Text(51, 21) == who) return v.U32(4);
        }
        return 0;
    }
    bool MoveTo(float dx, float dz) {
        const float x = kStartX + dx, z = kStartZ + dz;
        return link->Send(0x1207, Body(kit::LeBytes().U32(0x60006).F32(kStartX).F32(kStartY).F32(kStartZ).F32(x)
                                           .F32(kStartY).F32(z).U32(0).U32(0)));
    }
    // A chat request of a kind with links (0x1F03, 0x1F04, 0x1F06, 0x1F07), without links.
    bool Say(uint16_t opcode, const std::string& text, uint32_t sender = 0) {
        return link->Send(opcode, Body(kit::LeBytes().U32(sender ? sender : uint32_t(id)).U16(uint16_t(text.size()))
                                           .U16(0).U8(0).U8(0).U8(0).Bytes(text)));
    }
    bool SayShort(uint16_t opcode, const std::string& text) {
        return link->Send(opcode, Body(kit::LeBytes().U32(uint32_t(id)).U16(uint16_t(text.size())).Bytes(text)));
    }
    bool Whisper(const std::string& to, const std::string& text) {
        return link->Send(0x1F05, Body(kit::LeBytes().U32(uint32_t(id)).Text(to, 21).U16(uint16_t(text.size()))
                                           .U16(0).U8(0).U8(0).U8(0).Bytes(text)));
    }
    // The next chat answer of the opcode whose text is the given one.
    bool Hears(uint16_t opcode, const std::string& text, int timeoutMs = 3000) {
        std::vector<uint8_t> b;
        const size_t at = opcode == 0x1F08 || opcode == 0x1F1D ? 28 : 33;
        return link->Next(opcode, b, timeoutMs, [&](const kit::LeView& v) {
            return v.Has(at, text.size()) && std::string(v.Bytes().begin() + long(at), v.Bytes().end()).rfind(text, 0) == 0;
        });
    }
};

struct DemoSocial : ::testing::Test {
    DemoServer demo;
    Player anna, berit;
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(demo.Start({}, why)) << why;
        const std::vector<uint16_t> ports = GatePorts(demo);
        ASSERT_EQ(ports.size(), 2u);
        ASSERT_TRUE(anna.Enter(ports[0], "Anna", why)) << why << "\n" << demo.process.Stderr();
        ASSERT_TRUE(berit.Enter(ports[1], "Berit", why)) << why << "\n" << demo.process.Stderr();
    }
};

TEST_F(DemoSocial, SeeEachOtherAndTheResidentsComeWalkAndGo) {
    // Each sees the residents and the other.
    for (const char* resident : {"Mira", "Odo", "Tamsin"}) {
        EXPECT_NE(anna.Sees(resident), 0u) << resident;
        EXPECT_NE(berit.Sees(resident), 0u) << resident;
    }
    ASSERT_EQ(anna.Sees("Berit"), uint32_t(berit.id));
    ASSERT_EQ(berit.Sees("Anna"), uint32_t(anna.id));
    EXPECT_EQ(anna.seen.count("Anna"), 0u) << "a player is not shown itself";

    // Anna walks: Berit sees the walk from where she stood to where she goes.
    ASSERT_TRUE(anna.MoveTo(200, 300));
    std::vector<uint8_t> b;
    ASSERT_TRUE(berit.link->Next(0x1205, b, 3000, [&](const kit::LeView& v) { return v.U32(4) == uint32_t(anna.id); }));
    EXPECT_EQ(kit::LeView(b).F32(24), kStartX + 200);
    EXPECT_EQ(kit::LeView(b).F32(32), kStartZ + 300);
    // The residents walk their rounds (Mira stands at her stall).
    const uint32_t tamsin = berit.Sees("Tamsin");
    ASSERT_TRUE(berit.link->Next(0x1205, b, 8000, [&](const kit::LeView& v) { return v.U32(4) == tamsin; }))
        << demo.process.Stderr();

    // Anna leaves: she is gone for Berit.
    anna.link.reset();
    ASSERT_TRUE(berit.link->Next(0x1204, b, 5000, [&](const kit::LeView& v) { return v.U32(4) == uint32_t(anna.id); }));
}

TEST_F(DemoSocial, ChatReachesThoseWhoWouldHearItOnEachChannel) {
    ASSERT_NE(anna.Sees("Berit"), 0u);
    // Near each other: a normal line reaches both (the speaker too, as the client shows it from there).
    ASSERT_TRUE(anna.Say(0x1F03, "hello there"));
    EXPECT_TRUE(berit.Hears(0x1F03, "hello there"));
    EXPECT_TRUE(anna.Hears(0x1F03, "hello there"));
    // Far apart: a normal line stays near, a shout and a trade line reach the whole map.
    ASSERT_TRUE(berit.MoveTo(5000, 0));
    std::vector<uint8_t> b;
    ASSERT_TRUE(anna.link->Next(0x1205, b, 3000, [&](const kit::LeView& v) { return v.U32(4) == uint32_t(berit.id); }));
    ASSERT_TRUE(anna.Say(0x1F03, "can you hear me"));
    ASSERT_TRUE(anna.Say(0x1F04, "HELLO"));
    ASSERT_TRUE(anna.SayShort(0x1F08, "selling potions"));
    EXPECT_TRUE(berit.Hears(0x1F04, "HELLO"));
    EXPECT_TRUE(berit.Hears(0x1F08, "selling potions"));
    EXPECT_FALSE(berit.Hears(0x1F03, "can you hear me", 300)) << "out of a normal line's range";

    // Party and guild lines without a party or a guild: the speaker is told, nobody hears them.
    ASSERT_TRUE(anna.Say(0x1F06, "party line"));
    ASSERT_TRUE(anna.Say(0x1F07, "guild line"));
    ASSERT_TRUE(anna.link->Next(0x1F0A, b));
    EXPECT_EQ(kit::LeView(b).Text(3, b.size() - 3), "You are not in a party.");
    ASSERT_TRUE(anna.link->Next(0x1F0A, b));
    EXPECT_EQ(kit::LeView(b).Text(3, b.size() - 3), "You are not in a guild.");

    // A whisper reaches the one named, wherever she is; an unknown name gets the not-found answer.
    ASSERT_TRUE(anna.Whisper("Berit", "psst"));
    ASSERT_TRUE(berit.link->Next(0x1F05, b));
    kit::LeView w(b);
    EXPECT_EQ(w.U8(0), 0);
    EXPECT_EQ(w.Text(5, 21), "Anna");
    EXPECT_EQ(std::string(b.begin() + 58, b.end()), "psst");
    ASSERT_TRUE(anna.Whisper("Nobody", "anyone?"));
    ASSERT_TRUE(anna.link->Next(0x1F05, b));
    EXPECT_EQ(b.at(0), 4);

    // Lines the server refuses: longer than the client sends, or under another sender's id.
    ASSERT_TRUE(anna.Say(0x1F04, std::string(161, 'x')));
    ASSERT_TRUE(anna.Say(0x1F04, "forged", uint32_t(berit.id)));
    ASSERT_TRUE(anna.Say(0x1F04, "after"));
    ASSERT_TRUE(berit.Hears(0x1F04, "after"));
    EXPECT_FALSE(berit.Hears(0x1F04, "forged", 100));
    EXPECT_FALSE(berit.Hears(0x1F04, std::string(161, 'x'), 100));
    const std::string log = demo.process.Stderr();
    EXPECT_NE(log.find("chat refused: too long"), std::string::npos);
    EXPECT_NE(log.find("chat refused: another sender"), std::string::npos);
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(DemoSocial, ResidentsAnswerWhispersAndTalkWindowsAndAPlayerMayRefuseATalk) {
    const uint32_t tamsin = anna.Sees("Tamsin");
    ASSERT_NE(tamsin, 0u);
    ASSERT_TRUE(anna.Whisper("Tamsin", "hi Tamsin"));
    std::vector<uint8_t> b;
    ASSERT_TRUE(anna.link->Next(0x1F05, b, 3000)) << demo.process.Stderr();
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).Text(5, 21), "Tamsin");
    EXPECT_NE(std::string(b.begin() + 58, b.end()).find("Anna"), std::string::npos) << "she answers by name";

    // A talk window with Tamsin opens at once and she answers a line in it.
    ASSERT_TRUE(anna.link->Ask(0x1F16, Body(kit::LeBytes().Text("Tamsin", 21)), b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).U32(1), tamsin);
    ASSERT_TRUE(anna.link->Send(0x1F19, Body(kit::LeBytes().U32(tamsin).U16(5).Bytes("hello"))));
    ASSERT_TRUE(anna.link->Next(0x1F19, b, 3000));
    EXPECT_EQ(kit::LeView(b).U32(1), tamsin);
    ASSERT_TRUE(anna.link->Send(0x1F1A, Body(kit::LeBytes().U32(tamsin))));

    // Berit is invited to talk and refuses: Anna's window is told she left. Nobody by a name: refused.
    ASSERT_TRUE(anna.link->Ask(0x1F16, Body(kit::LeBytes().Text("Berit", 21)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(berit.link->Next(0x1F17, b));
    EXPECT_EQ(kit::LeView(b).U32(0), uint32_t(anna.id));
    ASSERT_TRUE(berit.link->Ask(0x1F18, Body(kit::LeBytes().U8(0).U32(uint32_t(anna.id))), b));
    ASSERT_TRUE(anna.link->Next(0x1F1A, b));
    EXPECT_EQ(kit::LeView(b).U32(2), uint32_t(berit.id));
    ASSERT_TRUE(anna.link->Ask(0x1F16, Body(kit::LeBytes().Text("Nobody", 21)), b));
    EXPECT_EQ(b.at(0), 6) << "the partner cannot talk now";
    ASSERT_TRUE(anna.link->Send(0x1F19, Body(kit::LeBytes().U32(uint32_t(berit.id)).U16(2).Bytes("hi"))));
    ASSERT_TRUE(anna.link->Next(0x1F1A, b)) << "a line to a closed talk is answered with the partner gone";
}

}  // namespace

namespace {

// The friend and block answers: result, then the entry's id and name.
struct Entry {
    uint8_t result = 0xFF;
    uint32_t id = 0;
    std::string name;
    uint8_t online = 0;
};
Entry Answered(const std::vector<uint8_t>& b) {
    const kit::LeView v(b);
    return Entry{v.U8(0), v.U32(1), v.Text(9, 21), b.size() == 41 ? v.U8(32) : uint8_t(0)};
}

std::vector<uint8_t> NameBody(const std::string& name) { return Body(kit::LeBytes().Text(name, 21)); }

TEST_F(DemoSocial, FriendsAreAddedAskedStoredAndToldOfComingAndGoingAndBlocksSilenceWhispers) {
    const uint32_t tamsin = anna.Sees("Tamsin");
    std::vector<uint8_t> b;
    // A resident is a friend at once, shown online; a second time, or nobody by the name: refused.
    ASSERT_TRUE(anna.link->Ask(0x1002, NameBody("Tamsin"), b));
    Entry e = Answered(b);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.id, tamsin);
    EXPECT_EQ(e.name, "Tamsin");
    EXPECT_EQ(e.online, 1);
    ASSERT_TRUE(anna.link->Ask(0x1002, NameBody("Tamsin"), b));
    EXPECT_EQ(b.at(0), 4) << "already a friend";
    ASSERT_TRUE(anna.link->Ask(0x1002, NameBody("Nobody"), b));
    EXPECT_EQ(b.at(0), 2) << "no such player";

    // A player is asked first; once she accepts, each is the other's friend.
    ASSERT_TRUE(anna.link->Send(0x1003, Body(kit::LeBytes().U32(uint32_t(berit.id)))));
    ASSERT_TRUE(berit.link->Next(0x1004, b));
    EXPECT_EQ(kit::LeView(b).U32(0), uint32_t(anna.id));
    EXPECT_EQ(kit::LeView(b).Text(4, 21), "Anna");
    ASSERT_TRUE(berit.link->Send(0x1004, Body(kit::LeBytes().U8(1).U32(uint32_t(anna.id)))));
    ASSERT_TRUE(anna.link->Next(0x1002, b));
    EXPECT_EQ(Answered(b).name, "Berit");
    ASSERT_TRUE(berit.link->Next(0x1002, b));
    EXPECT_EQ(Answered(b).name, "Anna");
    ASSERT_TRUE(berit.link->Send(0x1004, Body(kit::LeBytes().U8(1).U32(uint32_t(anna.id)))));
    // The stored list: both friends, in the order they were made.
    ASSERT_TRUE(anna.link->Ask(0x1001, {0}, b));
    ASSERT_EQ(b.size(), 3202u);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(kit::LeView(b).Text(2 + 8, 21), "Tamsin");
    EXPECT_EQ(kit::LeView(b).Text(42 + 8, 21), "Berit");

    // A blocked resident hears no whisper of Anna's (the answer is the not-found one); unblocked, she does.
    ASSERT_TRUE(anna.link->Ask(0x1006, NameBody("Tamsin"), b));
    ASSERT_EQ(b.size(), 67u);
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).Text(5, 21), "Tamsin");
    ASSERT_TRUE(anna.Whisper("Tamsin", "hello?"));
    ASSERT_TRUE(anna.link->Next(0x1F05, b));
    EXPECT_EQ(b.at(0), 4);
    ASSERT_TRUE(anna.link->Ask(0x1008, Body(kit::LeBytes().U32(tamsin)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(anna.link->Ask(0x1008, Body(kit::LeBytes().U32(tamsin)), b));
    EXPECT_EQ(b.at(0), 2) << "not blocked any more";

    // The friend removed is gone from the list; Berit leaving is told to Anna.
    ASSERT_TRUE(anna.link->Ask(0x1005, Body(kit::LeBytes().U32(tamsin)), b));
    EXPECT_EQ(b.at(0), 0);
    berit.link.reset();
    ASSERT_TRUE(anna.link->Next(0x1F0E, b, 5000));
    EXPECT_EQ(kit::LeView(b).Text(4, 21), "Berit");
    EXPECT_EQ(b.at(25), 0) << "offline";
    ASSERT_TRUE(anna.link->Ask(0x1001, {0}, b));
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(kit::LeView(b).Text(2 + 8, 21), "Berit");
    EXPECT_EQ(b[2 + 31], 0) << "shown offline";

    // Berit comes back: the map login's friend list has Anna, online, and Anna is told.
    std::unique_ptr<GameLink> again;
    std::map<int32_t, std::string> listed;
    ASSERT_TRUE(kit::GateOnceFree(again, GatePorts(demo)[1], listed));
    ASSERT_TRUE(again->Ask(0xD101, Body(kit::LeBytes().I32(berit.id)), b));
    ASSERT_TRUE(again->Ask(0xD10C, {}, b));
    ASSERT_EQ(b.size(), 3202u);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(kit::LeView(b).Text(2 + 8, 21), "Anna");
    EXPECT_EQ(b[2 + 31], 1) << "online";
    ASSERT_TRUE(again->Ask(0xD10E, {}, b));
    ASSERT_TRUE(anna.link->Next(0x1F0E, b, 5000));
    EXPECT_EQ(kit::LeView(b).Text(4, 21), "Berit");
    EXPECT_EQ(b.at(25), 1) << "online";
}

// A party list's member ids, the leader first.
std::vector<uint32_t> Members(const std::vector<uint8_t>& list) {
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < 6; ++i)
        if (uint32_t id = kit::LeView(list).U32(56 * i + 4)) ids.push_back(id);
    return ids;
}

TEST_F(DemoSocial, APartyIsFormedWithResidentsAndPlayersSharesChatPlacesGaugesKillsAndLootAndChangesHands) {
    const uint32_t tamsin = anna.Sees("Tamsin");
    ASSERT_NE(anna.Sees("Berit"), 0u);
    std::vector<uint8_t> b;
    auto inviteByName = [&](const std::string& name) {
        return anna.link->Send(0x170C, Body(kit::LeBytes().U32(uint32_t(anna.id)).Text(name, 21)));
    };
    // Tamsin joins at once: Anna leads a party of two, with Tamsin's gauges in her record.
    ASSERT_TRUE(inviteByName("Tamsin"));
    ASSERT_TRUE(anna.link->Next(0x1703, b)) << demo.process.Stderr();
    EXPECT_EQ(Members(b), (std::vector<uint32_t>{uint32_t(anna.id), tamsin}));
    EXPECT_EQ(kit::LeView(b).Text(56 + 8, 21), "Tamsin");
    // Her full life as the game's stat sheet gives a first-level character of her type.
    const int32_t tamsinLife = kit::DerivedStatusValues(kit::LeView(b).U32(56), 1, kit::kDemoBaseStats)[7];
    EXPECT_EQ(kit::LeView(b).I32(56 + 29), tamsinLife) << "life";
    EXPECT_EQ(kit::LeView(b).I32(56 + 33), tamsinLife) << "maximum life";
    // Mira keeps to her stall: the refusal names her.
    ASSERT_TRUE(inviteByName("Mira"));
    ASSERT_TRUE(anna.link->Next(0x170D, b));
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(kit::LeView(b).Text(31, 21), "Mira");
    // Nobody of the name, or herself: that player cannot join.
    ASSERT_TRUE(inviteByName("Anna"));
    ASSERT_TRUE(anna.link->Next(0x170D, b));
    EXPECT_EQ(b.at(0), 23);

    // Berit is invited, accepts, and all three are in one party.
    ASSERT_TRUE(anna.link->Send(0x1701, Body(kit::LeBytes().U32(uint32_t(anna.id)).U32(uint32_t(berit.id)))));
    ASSERT_TRUE(berit.link->Next(0x1701, b));
    EXPECT_EQ(kit::LeView(b).U32(0), uint32_t(anna.id));
    ASSERT_TRUE(berit.link->Send(0x1702, Body(kit::LeBytes().U8(1).U32(uint32_t(anna.id)).U32(uint32_t(berit.id)))));
    ASSERT_TRUE(berit.link->Next(0x1703, b));
    EXPECT_EQ(Members(b), (std::vector<uint32_t>{uint32_t(anna.id), tamsin, uint32_t(berit.id)}));
    ASSERT_TRUE(anna.link->Next(0x1704, b));
    EXPECT_EQ(kit::LeView(b).U32(8), uint32_t(berit.id));

    // The party channel reaches the party; Berit's walk shows in Anna's party window.
    ASSERT_TRUE(berit.Say(0x1F06, "to the party"));
    EXPECT_TRUE(anna.Hears(0x1F06, "to the party"));
    ASSERT_TRUE(berit.MoveTo(100, 100));
    ASSERT_TRUE(anna.link->Next(0x170A, b, 3000, [&](const kit::LeView& v) { return v.U32(4) == uint32_t(berit.id); }));
    EXPECT_EQ(kit::LeView(b).U32(0), uint32_t(anna.id)) << "the party's word is its leader's id";
    EXPECT_EQ(kit::LeView(b).F32(8), kStartX + 100);

    // A wolf Anna kills is shared: 40 with 20% more for three, a third each.
    std::vector<uint8_t> wolf;
    ASSERT_TRUE(anna.link->Next(0x1202, wolf, 3000, [](const kit::LeView& v) { return v.U32(4) == 801; }));
    const float wolfX = kit::LeView(wolf).F32(8), wolfZ = kit::LeView(wolf).F32(16);
    ASSERT_TRUE(anna.MoveTo(wolfX - kStartX - 150, wolfZ - kStartZ));
    ASSERT_TRUE(anna.link->Send(0x1307, Body(kit::LeBytes().U32(0x40001).U32(801).I32(0).F32(wolfX).F32(0).F32(wolfZ).U8(0))));
    ASSERT_TRUE(anna.link->Next(0x1809, b, 15000)) << demo.process.Stderr();
    EXPECT_EQ(kit::LeView(b).I64(2), 16);
    ASSERT_TRUE(berit.link->Next(0x1809, b, 3000));
    EXPECT_EQ(kit::LeView(b).I64(2), 16);
    // The wolf bit back: Berit sees Anna's life go down (her gauge in the party window).
    ASSERT_TRUE(berit.link->Next(0x1806, b, 3000, [&](const kit::LeView& v) { return v.U32(9) == uint32_t(anna.id); }));
    const int32_t annaLife = kit::DerivedStatusValues(kit::LeView(b).U32(5), 1, kit::kDemoBaseStats)[7];
    EXPECT_LT(kit::LeView(b).I32(13), annaLife);
    EXPECT_EQ(kit::LeView(b).I32(17), annaLife) << "of her maximum";
    std::vector<uint8_t> money;
    ASSERT_TRUE(anna.link->Next(0x1201, money, 1000, [](const kit::LeView& v) { return v.U32(0) == 0xB0000; }));

    // The leader hands over to Berit: everyone gets the list under her lead.
    ASSERT_TRUE(anna.link->Send(0x1714, Body(kit::LeBytes().U32(uint32_t(anna.id)).U32(uint32_t(berit.id)))));
    ASSERT_TRUE(anna.link->Next(0x1715, b));
    EXPECT_EQ(Members(b).front(), uint32_t(berit.id));
    ASSERT_TRUE(berit.link->Next(0x1715, b));
    // Berit gives the loot to the leader: the money Anna picks up goes to Berit's purse.
    ASSERT_TRUE(anna.link->Send(0x1708, {1}));
    ASSERT_TRUE(berit.link->Send(0x1708, {2}));
    ASSERT_TRUE(anna.link->Next(0x1709, b));
    EXPECT_EQ(b.at(0), 2) << "only the leader sets the loot mode";
    ASSERT_TRUE(anna.link->Ask(0x1504, std::vector<uint8_t>(money.begin(), money.begin() + 8), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(berit.link->Next(0x1506, b, 3000));
    EXPECT_EQ(kit::LeView(b).I64(9), 10025);
    // Anna no longer leads: she cannot put Tamsin out; Berit can.
    ASSERT_TRUE(anna.link->Ask(0x1705, Body(kit::LeBytes().U32(uint32_t(berit.id)).U32(tamsin).U8(1)), b));
    EXPECT_EQ(b.at(0), 9) << "only the party leader";
    ASSERT_TRUE(berit.link->Send(0x1705, Body(kit::LeBytes().U32(uint32_t(berit.id)).U32(tamsin).U8(1))));
    ASSERT_TRUE(anna.link->Next(0x1706, b));
    EXPECT_EQ(kit::LeView(b).U32(4), tamsin);
    EXPECT_EQ(b.at(8), 1) << "put out";
    // Anna leaves: a party of one is no party.
    ASSERT_TRUE(anna.link->Ask(0x1705, Body(kit::LeBytes().U32(uint32_t(berit.id)).U32(uint32_t(anna.id)).U8(0)), b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(berit.link->Next(0x1707, b));
    ASSERT_TRUE(berit.Say(0x1F06, "anyone?"));
    ASSERT_TRUE(berit.link->Next(0x1F0A, b));
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos);
}

TEST_F(DemoSocial, PartyMatchingListsTheRegisteredPlayersAndTheResidentsLookingForAParty) {
    std::vector<uint8_t> b;
    ASSERT_TRUE(anna.link->Ask(0x170F, Body(kit::LeBytes().Text("wolves tonight", 41)), b));
    EXPECT_EQ(b.at(0), 0);
    auto listed = [&](GameLink& link) {
        std::vector<std::string> names;
        std::vector<uint8_t> page;
        if (!link.Ask(0x1710, {0, 1, 0}, page) || page.size() != 728 || page[0] != 0) return names;
        for (size_t i = 0; i < kit::LeView(page).U16(6); ++i) names.push_back(kit::LeView(page).Text(8 + 72 * i + 4, 21));
        return names;
    };
    EXPECT_EQ(listed(*berit.link), (std::vector<std::string>{"Tamsin", "Bram", "Anna"}));
    ASSERT_TRUE(anna.link->Ask(0x1713, {0}, b));
    EXPECT_EQ(b.at(0), 0);
    ASSERT_TRUE(anna.link->Ask(0x1713, {0}, b));
    EXPECT_EQ(b.at(0), 1) << "not registered any more";
    EXPECT_EQ(listed(*berit.link), (std::vector<std::string>{"Tamsin", "Bram"}));
}

// Quest sharing: Anna offers the letter quest she took to her party; Tamsin takes it at once, Berit is
// asked and takes it (then has it as if taken from the merchant); a quest not taken, or outside a
// party, is refused with the sharing notice's error.
TEST_F(DemoSocial, AQuestSharedInThePartyIsOfferedToPlayersTakenByResidentsAndEachAnswerReachesTheSharer) {
    const uint32_t tamsin = anna.Sees("Tamsin");
    ASSERT_NE(anna.Sees("Berit"), 0u);
    std::vector<uint8_t> b;
    const auto share = [&](uint32_t word, int32_t quest) {
        return anna.link->Send(0x171C, Body(kit::LeBytes().U32(word).I32(quest)));
    };
    ASSERT_TRUE(anna.link->Ask(0x1A03, Body(kit::LeBytes().U32(1)), b));
    ASSERT_EQ(b.at(0), 0);
    ASSERT_TRUE(share(0, 1));
    ASSERT_TRUE(anna.link->Next(0x171C, b)) << "not in a party";
    EXPECT_EQ(b, Body(kit::LeBytes().I32(anna.id).I32(anna.id).I32(1).U8(1)));

    ASSERT_TRUE(anna.link->Send(0x170C, Body(kit::LeBytes().U32(uint32_t(anna.id)).Text("Tamsin", 21))));
    ASSERT_TRUE(anna.link->Next(0x1703, b));
    ASSERT_TRUE(anna.link->Send(0x1701, Body(kit::LeBytes().U32(uint32_t(anna.id)).U32(uint32_t(berit.id)))));
    ASSERT_TRUE(berit.link->Next(0x1701, b));
    ASSERT_TRUE(berit.link->Send(0x1702, Body(kit::LeBytes().U8(1).U32(uint32_t(anna.id)).U32(uint32_t(berit.id)))));
    ASSERT_TRUE(berit.link->Next(0x1703, b));

    const uint32_t word = uint32_t(anna.id);  // the party's word is its leader's id
    ASSERT_TRUE(share(word, 2));
    ASSERT_TRUE(anna.link->Next(0x171C, b)) << "a quest not taken";
    EXPECT_EQ(b.back(), 1);
    ASSERT_TRUE(share(word, 1));
    ASSERT_TRUE(anna.link->Next(0x171D, b));
    EXPECT_EQ(b, Body(kit::LeBytes().U32(tamsin).I32(1).U8(1))) << "Tamsin takes it at once";
    ASSERT_TRUE(berit.link->Next(0x171C, b));
    EXPECT_EQ(b, Body(kit::LeBytes().I32(anna.id).I32(0).I32(1).U8(0))) << "Berit is asked";
    ASSERT_TRUE(berit.link->Send(0x171D, Body(kit::LeBytes().U32(word).I32(1).U8(0))));
    ASSERT_TRUE(anna.link->Next(0x171D, b));
    EXPECT_EQ(b, Body(kit::LeBytes().I32(berit.id).I32(1).U8(1)));
    ASSERT_TRUE(berit.link->Ask(0x1A03, Body(kit::LeBytes().U32(1)), b));
    EXPECT_EQ(b.at(0), 1) << "Berit has the quest already";
    // An answer is taken once.
    ASSERT_TRUE(berit.link->Send(0x171D, Body(kit::LeBytes().U32(word).I32(1).U8(0))));
    EXPECT_FALSE(anna.link->Next(0x171D, b, 500));
    EXPECT_EQ(demo.process.Stderr().find("not answered"), std::string::npos) << demo.process.Stderr();
}

}  // namespace
