/*
 * Feeds hand-built message bodies to the registered chat handlers and compares the lines that
 * reach a recording chat window, and in the other direction checks the bytes that outgoing chat
 * lines are packed into. The fixture's disposer holds the handlers, while the local player, the
 * game-started flag, the battlefield state and, in some tests, the scene graph are globals the
 * handlers work from, so a test sets them before it dispatches and puts them back afterwards. One
 * test sends through a real connection to a server double; the plain packer tests call the pack
 * functions directly and need no fixture.
 */
#include "Network/ChatProtocols.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Text/ChattingLinkInfo.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIGMNoticeBox.h"
#include "Network/ProtocolData.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "support/GmKit.h"
#include "support/ClientLink.h"
#include "support/ChatKit.h"
#include "support/GameServerDouble.h"
#include "Guild/GuildDataManager.h"
#include "support/ProtocolDispatch.h"
#include "support/EntityKit.h"
#include "support/TableKit.h"
#include "Actor/SceneGraph.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the packet pool
// exists before the disposer and outlives it. Keep that order when adding a member.
class ChatMessages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        RegisterChatProtocols(core);
        player.SetCharacterId(500);
        player.name = "Me";
        g_pPlayerEntity = &player;
        SetGameStarted(true);
    }
    void TearDown() override {
        SetGameStarted(false);
        // The global points at the fixture's own member, so it has to be cleared before the
        // fixture is destroyed, or the next test would start with a dangling player.
        g_pPlayerEntity = nullptr;
        PvPBattlefieldState::SetInBattlefield(false);
        ResetPerformanceTimer();
    }
    // Runs a body through the handler registered for the opcode, as if it had just arrived, and
    // returns the handler's result: 0 when the message was read, 1 when its lengths were refused.
    int Answer(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : window.lines) out.push_back(l.text);
        return out;
    }

    kit::TextInputRig rig;  // the chat windows make their inputs on the headless main window
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    // Each id gets the text "T" followed by its number, so an expected line such as "T512a" shows
    // both which text was looked up and where it was placed.
    kit::ChatTexts texts{37, 38, 35, 36, 512, 513, 1304, 100078};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    CPlayer player;
};

TEST_F(ChatMessages, RequestsReachTheServerByteExact) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    CChatWindows& sink = *CChatWindows::GetInstance();
    // Each pair is a chat type and the opcode it must go out under. These four types carry the
    // link header even when the line has no links; the five below send only id, length and text.
    const std::pair<short, uint16_t> withLinks[] = {{0, 0x1F03}, {3, 0x1F04}, {1, 0x1F06}, {2, 0x1F07}};
    const std::pair<short, uint16_t> shortLines[] = {{4, 0x1F08}, {17, 0x1F1D}, {18, 0x1F22}, {19, 0x1F23}, {23, 0x1F29}};
    contents.RegisterContent(kContentGuildChat, 1, TAG_0_0_0_0, -1);
    auto send = [&](short type, const std::string& text, const std::string& name) {
        sink.SendChatLine(type, text, name, &window, nullptr);
        scripted.AdvanceMs(4000);  // outside the flood window
    };
    for (const auto& [type, op] : withLinks) send(type, "hey", "");
    for (const auto& [type, op] : shortLines) send(type, "hey", "");
    send(5, "psst", "Ann");
    send(0, std::string(161, 'a'), "");  // too long: nothing
    // The name is one over the 20 characters a whisper name may have. With this line and the one
    // before it refused, the count is 4 + 5 + 1 whisper = 10 frames.
    send(5, "psst", std::string(21, 'n'));
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(10));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 10u);

    // The sender id, the text length 3, the link block length 0 and the three link kinds come
    // before the text: 4 + 2 + 2 + 3 + 3 = 14 bytes. The short form leaves out block length and
    // kinds and takes 9.
    const std::vector<uint8_t> line = kit::ChatBody().U32(500).U16(3).U16(0).U8(0).U8(0).U8(0).Bytes("hey").Data();
    const std::vector<uint8_t> shortLine = kit::ChatBody().U32(500).U16(3).Bytes("hey").Data();
    size_t i = 0;
    for (const auto& [type, op] : withLinks) {
        EXPECT_EQ(frames[i].opcode, op);
        // The index moves on in the second check only, so opcode and body are compared on the same
        // frame.
        EXPECT_EQ(frames[i++].body, line) << type;
    }
    for (const auto& [type, op] : shortLines) {
        EXPECT_EQ(frames[i].opcode, op);
        EXPECT_EQ(frames[i++].body, shortLine) << type;
    }
    // Both loops have used up nine frames, so this is the whisper. Its target name sits between
    // the sender id and the lengths.
    EXPECT_EQ(frames[i].opcode, 0x1F05);
    EXPECT_EQ(frames[i].body, kit::ChatBody().U32(500).Name("Ann").U16(4).U16(0).U8(0).U8(0).U8(0).Bytes("psst").Data());
    // The own whisper is echoed.
    EXPECT_EQ(window.lines.back().text.rfind("Ann", 0), 0u);
}

// A whisper goes only to a name a character can have; a name with blanks, signs or control bytes
// (a line typed fast, a name from a peer) sends nothing.
TEST(ChatPackers, AWhisperNameIsACharactersName) {
    const struct {
        std::string name;
        bool whisperable;
    } cases[] = {
        {"Ann", true},
        {"tamsin", true},
        {"Odo2", true},
        {"Ann_B", true},           // underscores go as typed
        {"\xB1\xE8\xBF\xEB", true},  // two double-byte characters
        {"mira@2", true},          // a server's suffix
        {std::string(20, 'n'), true},
        {"", false},
        {std::string(21, 'n'), false},
        {"t amsin", false},
        {"tam\nsin", false},
        {"ta%smsin", false},
        {"@mira", false},
        {"mira@", false},
        {"\xB1", false},  // a lead byte without its trail
    };
    for (const auto& c : cases) EXPECT_EQ(IsWhisperName(c.name), c.whisperable) << c.name;
}

TEST(ChatPackers, LinksAndLimits) {
    CProtocolData packet(1024);
    ChatRequest request;
    request.characterId = 7;
    request.text = std::string(160, 'x');
    // One record of kind 1 on characters 0 to 3 with item type 1001, and one of kind 4 on 4 to 6
    // with quest 99. The test deletes the record itself once the packed bytes are checked.
    CChattingLinkInfo* links = kit::LinkRecord({{1, 0, 3, 1001}, {4, 4, 6, 0, 99}});
    request.links = links;
    ASSERT_EQ(Flat_ChatLine(&packet, &request), 0);
    // 11 bytes of id, lengths and kinds, 160 of text, then 66 for the item link and 9 for the
    // quest link. The block length at offset 6 counts the links alone: 66 + 9 = 75.
    ASSERT_EQ(packet.length, 11 + 160 + 66 + 9);
    EXPECT_EQ(packet.data[6] | packet.data[7] << 8, 75);
    EXPECT_EQ(packet.data[8], 1);
    EXPECT_EQ(packet.data[9], 4);
    EXPECT_EQ(packet.data[10], 0);
    // Read back, the block gives the same links.
    CChattingLinkInfo back;
    back.Init();
    // The kinds are read from offset 8 and the block from 171, which is 11 + 160, just behind the
    // text. The result is the number of links read.
    EXPECT_EQ(Unflat_ChatLinkBlock(packet.data + 8, packet.data + 171, 75, back), 2);
    EXPECT_EQ(back.GetItemLink(0).item.type, 1001u);
    EXPECT_EQ(back.GetThirdLink(1).questId, 99);
    delete links;

    CProtocolData other(1024);
    request.text = std::string(161, 'x');
    // 160 characters were packed above, so 161 is the first length refused. A refusal returns 1.
    EXPECT_EQ(Flat_ChatShortLine(&other, &request), 1);
    request.text = "a";
    request.name = "";
    EXPECT_EQ(Flat_ChatWhisper(&other, &request), 1);
    SetGameStarted(false);
    // With the game not started the packer returns 0 and still writes nothing, so 0 alone doesn't
    // mean that a line was packed. The same packet took the two refused calls before, so its zero
    // length shows that they left no bytes either.
    EXPECT_EQ(Flat_ChatShortLineIfPlayer(&other, &request), 0);
    EXPECT_EQ(other.length, 0);
    // Type 6 has no request of its own, and opcode 0 stands for that.
    EXPECT_EQ(ChatRequestOpcode(6), 0u);
}

TEST_F(ChatMessages, LinesWithLinksAndTheirChecks) {
    const uint8_t item[3] = {1, 0, 0};
    const std::vector<uint8_t> oneItem = kit::ChatBody().ItemLink(0, 4, 1001).Data();
    ASSERT_EQ(oneItem.size(), 66u);
    EXPECT_EQ(Answer(0x1F03, kit::ChatLineAnswer(7, "Bob", 0, "sword", item, oneItem)), 0);
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0].text, "Bob : sword");
    ASSERT_NE(window.lines[0].links, nullptr);
    EXPECT_EQ(window.lines[0].linkCount, 1);
    // The link was sent with start 0, counted in the bare text. The shown line has "Bob : " in
    // front, six characters, so the start moves to 6.
    EXPECT_EQ(window.lines[0].links->GetItemLink(0).start, 6);
    EXPECT_EQ(window.lines[0].links->GetItemLink(0).item.type, 1001u);
    EXPECT_TRUE(IsLinkInfoRegistered(window.lines[0].links));

    // Kinds (0, 1, 0): the count is 1 but the first slot is empty, so no link is stored.
    const uint8_t second[3] = {0, 1, 0};
    EXPECT_EQ(Answer(0x1F03, kit::ChatLineAnswer(7, "Bob", 0, "sword", second, oneItem)), 0);
    // A kind that isn't zero is enough to give the line a link record, even when no link could be
    // stored in it. With all three kinds zero, as in the next message, the pointer stays null.
    ASSERT_NE(window.lines[1].links, nullptr);
    EXPECT_EQ(window.lines[1].links->GetItemLink(1).item.type, 0u);

    // The own id shows the own name, whatever the record says.
    const uint8_t none[3] = {0, 0, 0};
    EXPECT_EQ(Answer(0x1F03, kit::ChatLineAnswer(500, "Imposter", 0, "hi", none, {})), 0);
    EXPECT_EQ(window.lines.back().text, "Me : hi");
    EXPECT_EQ(window.lines.back().links, nullptr);

    // Bad lengths fail the message and show nothing.
    const size_t shown = window.lines.size();
    // The body always holds the two characters "hi" and no link block, whatever lengths it claims,
    // so each call below sets claimed against real size. Negative values go out as their 16-bit
    // pattern, -1 as 0xFFFF.
    auto withLengths = [](int16_t text, int16_t block) {
        return kit::ChatBody().U32(7).Name("Bob").U8(0).U16(uint16_t(text)).U16(uint16_t(block)).U8(0).U8(0).U8(0)
            .Bytes("hi").Data();
    };
    EXPECT_EQ(Answer(0x1F03, withLengths(2, -1)), 1);
    EXPECT_EQ(Answer(0x1F03, withLengths(-2, 0)), 1);
    EXPECT_EQ(Answer(0x1F03, withLengths(50, 0)), 1);   // beyond the body
    EXPECT_EQ(Answer(0x1F03, withLengths(2, 513)), 1);  // beyond its record
    EXPECT_EQ(window.lines.size(), shown);
}

TEST_F(ChatMessages, BattlefieldFiltersByType) {
    PvPBattlefieldState::SetInBattlefield(true);
    // Only player 8 is given a team here; player 7, who sends most of the lines, has none.
    PvPBattlefieldState::SetPlayerTeam(8, false);
    const uint8_t none[3] = {0, 0, 0};
    auto shortLine = [](const std::string& text) {
        return kit::ChatBody().U32(7).Name("Bob").U8(0).U16(uint16_t(text.size())).Bytes(text).Data();
    };
    // The text of a line is its own opcode in decimal, so the surviving lines name the opcodes
    // that pass: 7942 is 0x1F06 and 7971 is 0x1F23. 0x1F04 passes for player 8 but not for 7, and
    // 0x1F29 passes with its extra number 3 as the prefix "[3]".
    for (uint32_t op : {0x1F03u, 0x1F06u, 0x1F07u}) Answer(op, kit::ChatLineAnswer(7, "Bob", 0, std::to_string(op), none, {}));
    Answer(0x1F04, kit::ChatLineAnswer(7, "Bob", 0, "enemy", none, {}));
    Answer(0x1F04, kit::ChatLineAnswer(8, "Kim", 0, "friend", none, {}));
    for (uint32_t op : {0x1F08u, 0x1F1Du, 0x1F22u, 0x1F23u}) Answer(op, shortLine(std::to_string(op)));
    Answer(0x1F29, kit::ChatBody().U32(7).U32(3).Name("Bob").U8(0).U16(2).Bytes("hi").Data());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Bob : 7942", "Kim : friend", "Bob : 7971", "[3]Bob : hi"}));

    // The opcode 0x1F22 was dropped inside the battlefield. Outside it the line is shown, headed
    // by text 100078 in place of the sender's name.
    PvPBattlefieldState::SetInBattlefield(false);
    window.lines.clear();
    Answer(0x1F22, shortLine("lead"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"T100078lead"});
}

TEST_F(ChatMessages, NoticesMutesAndWhisperResults) {
    kit::TempDataRoot root;
    kit::WriteGmLayouts(root);
    CUIGMNoticeBox box(nullptr);
    ui.AddWindow(&box);
    auto notice = [](uint8_t kind, const std::string& text) {
        return kit::ChatBody().U8(kind).U16(uint16_t(text.size())).Bytes(text).Data();
    };
    // Kinds 0 and 2 get a text in front and show as types 13 and 14. Kind 3 and the unlisted kind
    // 9 both show bare as type 15, and kind 1 goes to the notice box instead of the chat. The
    // 2049-character and the empty notice reach neither.
    Answer(0x1F0A, notice(0, "a"));
    Answer(0x1F0A, notice(2, "b"));
    Answer(0x1F0A, notice(3, "c"));
    Answer(0x1F0A, notice(9, "d"));
    Answer(0x1F0A, notice(1, "gm"));
    Answer(0x1F0A, notice(0, std::string(2049, 'z')));
    Answer(0x1F0A, notice(0, ""));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"T512a", "T513b", "c", "d"}));
    std::vector<int> types;
    for (const auto& l : window.lines) types.push_back(l.type);
    EXPECT_EQ(types, (std::vector<int>{13, 14, 15, 15}));
    EXPECT_EQ(box.Lines(), std::vector<std::string>{"gm"});
    // 0x1F0D adds to what the box holds and 0x1F0C replaces it. Both use the box even for kind 0,
    // which 0x1F0A sends to the chat.
    Answer(0x1F0D, notice(0, "more"));
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"gm", "more"}));
    Answer(0x1F0C, notice(0, "fresh"));
    EXPECT_EQ(box.Lines(), std::vector<std::string>{"fresh"});

    window.lines.clear();
    Answer(0x1F1B, kit::ChatBody().U8(0).U32(5).Name("Other").Data());
    EXPECT_EQ(Texts(), std::vector<std::string>{"OtherT37 5 T38"});
    // The name matches the player's "Me" without regard to case, so the ban falls on the player.
    // The number counts minutes: 3 gives 180 seconds. For any other name, as above, a line is
    // shown.
    Answer(0x1F1B, kit::ChatBody().U8(0).U32(3).Name("mE").Data());
    EXPECT_EQ(CChatWindows::GetInstance()->GetBanSeconds(), 180.0);

    window.lines.clear();
    Answer(0x1F05, kit::ChatBody().U8(4).U32(9).Name("Ann").U32(500).Name("Me").U16(0).Data());
    EXPECT_EQ(Texts(), std::vector<std::string>{"T1304"});
    Answer(0x1F1C, kit::ChatBody().U8(0).U8(0).Data());
    EXPECT_FALSE(CChatWindows::GetInstance()->GetWhisperAccept());
    // The box is a local while the manager belongs to the fixture and lives longer, so it must be
    // taken out before it goes out of scope.
    ui.RemoveWindow(&box);
}

// A game master's notice goes to the hall chat and the chat as two lines while the player sits in a card
// room (its switch on and the card game saying so), else it opens the notice box.
TEST_F(ChatMessages, AGameMastersNoticeInACardRoomIsTwoLines) {
    kit::TempDataRoot root;
    kit::WriteGmLayouts(root);
    CUIGMNoticeBox box(nullptr);
    ui.AddWindow(&box);
    // Static, so the callback below can read it without a capture while the loop changes it
    // between cases.
    static bool inRoom = false;
    const screens::ScreenPort before = screens::GetScreenPort();
    screens::ScreenPort port = before;
    port.items.askWindow = [](int id, int question) {
        return int(inRoom && id == screens::kCardGameWindow && question == screens::kAskCardGameInRoom);
    };
    screens::SetScreenPort(port);
    const auto notice = kit::ChatBody().U8(1).U16(2).Bytes("gm").Data();
    struct Case {
        bool switchOn, room, lines;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "switch " << c.switchOn << " room " << c.room);
        contents.RegisterContent(kContentCardGameNotice, c.switchOn ? 1 : 0, TAG_0_0_0_0, -1);
        inRoom = c.room;
        window.lines.clear();
        box.ClearNotice();
        Answer(0x1F0A, notice);
        std::vector<std::pair<std::string, int>> lines;
        for (const auto& l : window.lines) lines.push_back({l.text, l.type});
        if (c.lines) {
            // The same text arrives twice, first as type 23 and then as type 13, and the box stays
            // empty. With either condition missing it is the other way round: one box line and no
            // chat line.
            EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"[G.M Message]:gm", 23}, {"[G.M Message]:gm", 13}}));
            EXPECT_TRUE(box.Lines().empty());
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(box.Lines(), std::vector<std::string>{"gm"});
        }
    }
    // The screen port is shared by the whole process, so a port left in place would answer for
    // later tests too.
    screens::SetScreenPort(before);
    ui.RemoveWindow(&box);
}

TEST_F(ChatMessages, GuildWarNoticesNameTheSideAndPickTheDisplayKind) {
    for (int n : {60032, 60033, 60035, 60036, 60039, 60040, 60097, 60098, 60099})
        texts.Texts().AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    // A fixed layout: guild id 4, first name 21, one byte 0xEE, second name 18 and the kind 1,
    // together 45 bytes. The kind is the last byte, so a body cut to 44 loses exactly that.
    auto notice = [](uint32_t guild, uint8_t kind) {
        kit::ChatBody body;
        body.U32(guild).Name("Others", 21).U8(0xEE).Name("Ours", 18).U8(kind);
        return body;
    };
    std::string line;
    unsigned kind = 0;
    kit::ChatBody body = notice(7, 0);
    ASSERT_EQ(body.Size(), 45u);
    CProtocolData data = CProtocolData::Wrap(int32_t(body.Size()), body.Data().data());
    EXPECT_FALSE(GuildWarNoticeLine(&data, line, kind));  // no guild data yet
    GuildDataManager guilds;
    player.SetGuildId(7);
    guilds.SetGuildName("Ours");
    guilds.LinkAlliance(7, 9);
    struct Case {
        uint32_t guild;
        uint8_t kind;
        const char* line;
        unsigned displayKind;
    };
    // Guild 7 is the player's own and 9 its ally, so both give a line starting with "Ours"; 8
    // gives "Others". The side also picks the text: kind 0 uses 60033 for the own side and 60032
    // for the other. Display kinds equal the sent ones up to 2, then 4, 5 and 6 become 5, 6 and 4.
    for (const Case& c : {Case{7, 0, "OursT60033", 0}, Case{8, 0, "OthersT60032", 0}, Case{9, 1, "OursT60035", 1},
                          Case{8, 2, "OthersT60040", 2}, Case{7, 4, "OursT60097", 5}, Case{8, 5, "OthersT60099", 6},
                          Case{7, 6, "OursT60099", 4}}) {
        kit::ChatBody b = notice(c.guild, c.kind);
        CProtocolData d = CProtocolData::Wrap(int32_t(b.Size()), b.Data().data());
        ASSERT_TRUE(GuildWarNoticeLine(&d, line, kind)) << c.guild << " " << int(c.kind);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(kind, c.displayKind);
    }
    // 3 lies in the gap between the known kinds and 7 just past the last, and neither gives a
    // line.
    for (uint8_t shown : {3, 7}) {
        kit::ChatBody b = notice(7, shown);
        CProtocolData d = CProtocolData::Wrap(int32_t(b.Size()), b.Data().data());
        EXPECT_FALSE(GuildWarNoticeLine(&d, line, kind)) << int(shown);
    }
    // A short body shows nothing; without the main interface the handler still reads it safely.
    const kit::ChatBody whole = notice(7, 0);
    CProtocolData cut = CProtocolData::Wrap(44, whole.Data().data());
    EXPECT_FALSE(GuildWarNoticeLine(&cut, line, kind));
    EXPECT_EQ(Answer(0x1F15, notice(7, 0).Data()), 0);
    player.SetGuildId(0);
}

// In the war rooms during the area-occupation war's fight, lines of types 0 and 3 name a sender of
// another guild by race; the own and the allied guild keep the sent name, the own line too.
TEST_F(ChatMessages, TheWarRoomsHideTheNamesOfOtherGuildsSenders) {
    kit::TempDataRoot root;
    kit::RegionGrid grid(root, {kit::RegionGrid::kWarRoom});
    kit::EntityWorld world;
    g_pSceneGraph = &world.Scene();
    texts.Texts().AddTextRecord(6004, "Elf", "", "", 0.0f);
    GuildDataManager guilds;
    player.SetGuildId(7);
    guilds.SetGuildName("Ours");
    guilds.guildId = 7;
    guilds.LinkAlliance(7, 9);
    auto sender = [&](uint32_t id, uint32_t guild) {
        auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x0812, id).Insert(world.Scene()));
        other->SetGuildId(guild);
    };
    // One sender of a foreign guild, one of the allied guild, and one with the player's own id
    // 500. Id 22, used further down, is left out of the scene on purpose of the last name check.
    sender(20, 8);
    sender(21, 9);
    sender(500, 7);
    const uint8_t none[3] = {0, 0, 0};
    // Returns the newest line in the window, so it tells something about this message only as long
    // as the message adds a line.
    auto shown = [&](uint16_t opcode, uint32_t id, const char* name) {
        EXPECT_EQ(Answer(opcode, kit::ChatLineAnswer(id, name, 0, "hi", none, {})), 0);
        return window.lines.back().text;
    };
    // Phase 4 is the fight. The first check is made before the player is moved into the war room,
    // and the last one stays in the room with phase 3, so each condition is shown to be needed by
    // itself.
    player.occupationWarPhase = 4;
    EXPECT_EQ(shown(0x1F03, 20, "Foe"), "Foe : hi");  // outside the rooms
    player.position = Vector3(kit::RegionGrid::X(kit::RegionGrid::kWarRoom), 0, kit::RegionGrid::Z(kit::RegionGrid::kWarRoom));
    EXPECT_EQ(shown(0x1F03, 20, "Foe"), "Elf : hi");
    EXPECT_EQ(shown(0x1F04, 20, "Foe"), "Elf : hi");
    EXPECT_EQ(shown(0x1F06, 20, "Foe"), "Foe : hi");  // type 1 is not hidden
    EXPECT_EQ(shown(0x1F03, 21, "Ally"), "Ally : hi");
    EXPECT_EQ(shown(0x1F03, 500, "Sent"), "Sent : hi");
    EXPECT_EQ(shown(0x1F03, 22, "Unseen"), "Unseen : hi");  // not in the scene
    player.occupationWarPhase = 3;
    EXPECT_EQ(shown(0x1F03, 20, "Foe"), "Foe : hi");
    player.SetGuildId(0);
    // The scene belongs to a local that ends with this test, so the global must not keep pointing
    // at it.
    g_pSceneGraph = nullptr;
}

}  // namespace
