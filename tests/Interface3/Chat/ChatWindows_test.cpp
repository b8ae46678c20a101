/*
 * Exercises the chat sink, CChatWindows, from outside: each test posts or submits lines through
 * the shared instance and checks what reaches two recording windows, one real tab window or the
 * speech bubbles. Game texts come out as "T" plus their id, so an expected string such as "T49Bob
 * : hi" shows which text was picked and where it was joined. The fixture owns the local player, a
 * scripted clock and the content switches, and the sink's answers depend on all three. Several
 * tests run as a sequence in which later checks build on the chat type, whisper name or block left
 * by earlier calls.
 */
#include "Interface3/Chat/ChatWindows.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace {

// Lists the text ids the fixture loads into its table. An expectation of the form "T<id>" needs
// its id here, so a test that reaches a new text has to extend this list. The order carries no
// meaning, and 100077 and 100078 come in twice, once by name and once through the second range.
std::vector<int> AllChatTexts() {
    std::vector<int> n = {35, 36, 43, 44, 45, 46, 47, 49, 67, 69, 70, 87, 9000013, 1304, 1626, 1000002, 1000008,
                          1000004, 15002, 5101, 6432, 200016, 1615, 100061, 100062, 100063, 100064, 100065, 100066, 100077, 100078, 13048, 13049};
    for (int i = 100002; i <= 100027; ++i) n.push_back(i);
    for (int i = 100067; i <= 100083; ++i) n.push_back(i);
    return n;
}

// Members are built in declaration order and destroyed in reverse, so the input rig has to stay
// ahead of the two windows. Tests never hand the windows to the sink; constructing them is enough
// for posted lines to arrive.
class ChatSink : public ::testing::Test {
protected:
    void SetUp() override {
        // Timer and clock are restarted before the test body, so that time passed in an earlier
        // test does not count towards flood windows or blocks.
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        // Id 500 and the name "Me" are what later tests rely on to recognise the player's own
        // whispers and, with a guild id of 500, the guild leader.
        player.SetCharacterId(500);
        player.name = "Me";
        g_pPlayerEntity = &player;
    }
    void TearDown() override {
        // The global points at a fixture member, so it is cleared before that member is destroyed.
        g_pPlayerEntity = nullptr;
        ResetPerformanceTimer();
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }
    // The window under test's lines as "text/style".
    std::vector<std::string> Shown() const {
        // Only text and style of the first window are compared; tests that care about type or link
        // count read the lines directly.
        std::vector<std::string> out;
        for (const auto& l : first.lines) out.push_back(l.text + "/" + std::to_string(l.style));
        return out;
    }

    kit::TextInputRig rig;  // the chat windows make their inputs on the headless main window
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{AllChatTexts()};
    CUIMgr ui{false};
    kit::RecordingChatWindow first{277};
    kit::RecordingChatWindow second{278};
    CPlayer player;
};

TEST_F(ChatSink, MessageTypesPickTheirStylesAndDroppedTypesDoNothing) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // Indexed by message type. The -1 at index 20 marks the type that shows nothing, so the loop
    // checks for an empty window there and skips the style check.
    const int styles[24] = {23, 25, 26, 24, 26, 27, 28, 28, 28, 28, 28, 28,
                            28, 34, 30, 32, 18, 31, 36, 28, -1, 36, 17, 28};
    for (short type = 0; type < 24; ++type) {
        // Both windows are emptied on each pass, so the counts below belong to one message only.
        first.lines.clear();
        second.lines.clear();
        sink.AddMessage("x", type);
        if (styles[type] < 0) {
            EXPECT_TRUE(first.lines.empty()) << type;
            continue;
        }
        ASSERT_EQ(first.lines.size(), 1u) << type;
        EXPECT_EQ(first.lines[0].style, styles[type]) << type;
        // Type 19 reaches only the first window.
        EXPECT_EQ(second.lines.size(), type == 19 ? 0u : 1u) << type;
    }
    first.lines.clear();
    // 24 is the first value past the table, -1 lies below it and 300 is far above; each must be
    // ignored and not used as an index.
    for (short type : {short(24), short(-1), short(300)}) sink.AddMessage("x", type);
    EXPECT_TRUE(first.lines.empty());
}

TEST_F(ChatSink, FormattedMessagesAreBoundedAndCutOnACharacter) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    const std::string big(600, 'a');
    // 600 bytes go in and 511 are kept, the longest text a formatted message can show.
    sink.AddMessageF(12, "%s", big.c_str());
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].text.size(), 511u);
    // A double-byte character split by the limit goes entirely.
    std::string wide(510, 'b');
    wide += "\x82\xa0tail";
    sink.AddMessageF(12, "%s", wide.c_str());
    EXPECT_EQ(first.lines[1].text, std::string(510, 'b'));
    // Data is never a format.
    sink.AddMessageText("100%s%n", 12);
    EXPECT_EQ(first.lines[2].text, "100%s%n");
    // A null format is tolerated and adds no row, which is why the count stays at three.
    sink.AddMessageF(12, nullptr);
    EXPECT_EQ(first.lines.size(), 3u);
}

// Lines put together from pieces read as one sentence: the blanks at the joins become one, none
// stand at the ends, and a line with nothing to read (an empty or blank text) leaves no row.
TEST_F(ChatSink, JoinedLinesKeepOneBlankBetweenPiecesAndEmptyOnesShowNothing) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    const struct {
        const char *posted, *shown;
    } cases[] = {{" 25 gold received.", "25 gold received."},
                 {"At war.  Your guild's war settings were changed.", "At war. Your guild's war settings were changed."},
                 {"Chat is blocked for 5  more minutes. ", "Chat is blocked for 5 more minutes."},
                 {"Wren", "Wren"}};
    for (const auto& c : cases) sink.AddMessage(c.posted, 12);
    // Types 12 and 6 both give a row for ordinary text, as the style test shows, so it is the
    // empty or blank text that suppresses these two.
    sink.AddMessage("", 12);
    sink.AddMessage("   ", 6);
    ASSERT_EQ(first.lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(first.lines[i].text, cases[i].shown);
}

TEST_F(ChatSink, ChatLinesGetTheirPrefixAndStyle) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The guild chat switch decides the prefix of type 2: T45 while it is off, T87 once it is
    // turned on further down. It is set explicitly here so the table does not depend on a default.
    Content(kContentGuildChat, false);
    // Chat lines have their own style table: type 19 gives 13 here but 28 through AddMessage. Type
    // 6 shows the bare text without a speaker, while 5 and 25 put their text after the name
    // instead of before it.
    const struct {
        short type;
        const char* line;
        int style;
    } cases[] = {
        {0, "Bob : hi/23", 23},      {1, "T44Bob : hi/25", 25}, {2, "T45Bob : hi/26", 26}, {3, "T43Bob : hi/24", 24},
        {4, "T49Bob : hi/33", 33},   {6, "hi/28", 28},          {17, "T45Bob : hi/26", 26}, {19, "Bob : hi/13", 13},
        {23, "Bob : hi/13", 13},     {24, "Bob : hi/63", 63},   {25, "BobT9000013 : hi/13", 13},
        {5, "BobT47 : hi/27", 27},
    };
    for (const auto& c : cases) {
        first.lines.clear();
        sink.AddChatLine(c.type, "hi", "Bob", 7, false, false, false, nullptr, nullptr, 0);
        ASSERT_EQ(Shown(), std::vector<std::string>{c.line}) << c.type;
    }
    Content(kContentGuildChat, true);
    first.lines.clear();
    sink.AddChatLine(2, "hi", "Bob", 7, false, false, false, nullptr, nullptr, 0);
    sink.AddChatLine(7, "hi", "Bob", 7, false, false, false, nullptr, nullptr, 0);  // no such chat type
    // With type 0 the second flag changes the style from 23 to 29, and the third flag on top of it
    // gives 64. The prefix stays the same in both cases.
    sink.AddChatLine(0, "hi", "Bob", 7, false, true, false, nullptr, nullptr, 0);
    sink.AddChatLine(0, "hi", "Bob", 7, false, true, true, nullptr, nullptr, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"T87Bob : hi/26", "Bob : hi/29", "Bob : hi/64"}));

    // Without a local player nothing is shown.
    g_pPlayerEntity = nullptr;
    sink.AddChatLine(0, "hi", "Bob", 7, false, false, false, nullptr, nullptr, 0);
    EXPECT_EQ(first.lines.size(), 3u);
}

TEST_F(ChatSink, WhispersFollowTheSwitchAndTheReplyTarget) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The server's copy of the own whisper is not shown twice.
    sink.AddChatLine(5, "hi", "Me", 500, false, false, false, nullptr, nullptr, 0);
    EXPECT_TRUE(first.lines.empty());

    // An accepted whisper makes its sender the pending reply name, and the input prefix for type 5
    // is then built from it: "Ann" followed by T100066.
    sink.AddChatLine(5, "hi", "Ann", 9, false, false, false, nullptr, nullptr, 0);
    EXPECT_EQ(sink.GetPendingWhisperTarget(), "Ann");
    std::string prefix;
    sink.GetInputPrefix(5, prefix);
    EXPECT_EQ(prefix, "AnnT100066");

    sink.SetWhisperAccept(false);
    EXPECT_EQ(first.lines.back().text, "T70");
    first.lines.clear();
    // A whisper refused by the switch must not touch the reply name either, otherwise the player
    // would answer someone whose line was never shown. Ann stays the target and nothing is
    // pending.
    sink.AddChatLine(5, "hi", "Cid", 9, false, false, false, nullptr, nullptr, 0);
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(sink.GetWhisperTarget(), "Ann");
    EXPECT_EQ(sink.GetPendingWhisperTarget(), "");

    sink.SetWhisperAccept(true);
    first.lines.clear();
    // For an outgoing whisper the name is the receiver's. The line uses T46 where an incoming one
    // uses T47, and Dan becomes the target directly.
    sink.AddChatLine(5, "yo", "Dan", 500, true, false, false, nullptr, nullptr, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"DanT46 : yo/27"});
    EXPECT_EQ(sink.GetWhisperTarget(), "Dan");
}

TEST_F(ChatSink, BlockedSendersGetNoLineAndNoBubble) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    CPlayerFindMgr messenger(nullptr);
    CEntityInfoSpriteInWorldMgr bubbles(nullptr);
    // Bubbles go to entities the scene holds: the player Fay and a talking NPC of the same id.
    kit::EntityWorld world;
    kit::EntityBuilder(3, 0x100, 67).Insert(world.Scene());
    kit::EntityBuilder(5, 3, 67).Insert(world.Scene());
    ui.AddWindow(&messenger);
    ui.AddWindow(&bubbles);
    // The first byte is the blocked id, matching Eve's 66 below; the array's size happens to be
    // the same number. The remaining bytes are zero.
    uint8_t blocked[66] = {66};
    messenger.GetInterception()->OnBlocked(blocked);
    first.lines.clear();
    sink.AddChatLine(0, "hi", "Eve", 66, false, false, false, nullptr, nullptr, 0);
    EXPECT_TRUE(first.lines.empty());
    EXPECT_TRUE(bubbles.Bubbles().empty());

    sink.AddChatLine(0, "hi", "Fay", 67, false, false, false, nullptr, nullptr, 0);
    // The third flag sends this bubble to the NPC with id 67 and not to the player with the same
    // id, so "hi" and "again" stand side by side instead of one replacing the other.
    sink.AddChatLine(0, "again", "Fay", 67, false, false, true, nullptr, nullptr, 0);
    sink.AddChatLine(19, "room", "Fay", 68, false, false, false, nullptr, nullptr, 0);
    sink.AddChatLine(23, "room", "Fay", 69, false, false, false, nullptr, nullptr, 0);
    ASSERT_EQ(bubbles.Bubbles().size(), 2u);  // one per speaker and kind; none for 19 and 23
    EXPECT_EQ(bubbles.Bubbles()[0].GetText(), "hi");
    EXPECT_TRUE(bubbles.Bubbles()[1].IsNetEntity());
    // Both windows are locals whose addresses were given to the fixture's UI manager, which
    // outlives them, so they are taken out before the test returns.
    ui.RemoveWindow(&messenger);
    ui.RemoveWindow(&bubbles);
}

TEST_F(ChatSink, LinksMoveByThePrefix) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The item link covers 0 to 4 and the quest link 5 to 9, counted from the start of the message
    // without the speaker's name.
    CChattingLinkInfo* links = kit::LinkRecord({{1, 0, 4, 1001}, {2, 5, 9, 0, 77}});
    const uint8_t kinds[3] = {1, 2, 0};
    // "Bobbybobby : " is 13 bytes; "Bobbybobb : " is 12.
    sink.AddChatLine(0, "sword shield", "Bobbybobb", 7, false, false, false, kinds, links, 2);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].linkCount, 2);
    // The sink shifts the caller's record in place by the prefix length, 9 name bytes plus 3 for "
    // : ". So 0 to 4 becomes 12 to 16, and 5 to 9 becomes 17 to 21. Passing the same record twice
    // would shift it twice.
    EXPECT_EQ(links->GetItemLink(0).start, 12);
    EXPECT_EQ(links->GetItemLink(0).end, 16);
    EXPECT_EQ(links->GetQuestLink(1).start, 17);
    EXPECT_EQ(links->GetQuestLink(1).end, 21);
    // The record still belongs to the caller after the call, so the test frees it.
    delete links;
}

TEST_F(ChatSink, FloodingBlocksChatForFiveMinutesCountingDown) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    scripted.AdvanceMs(10000);  // past the first flood window, which starts at clock time 0
    // Five lines within half a second pass without a notice; the sixth starts the block and is
    // answered with T67.
    for (int i = 0; i < 5; ++i) {
        sink.SendChatLine(0, "x", "", &first, nullptr);
        scripted.AdvanceMs(100);
    }
    EXPECT_TRUE(first.lines.empty());
    sink.SendChatLine(0, "x", "", &first, nullptr);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].text, "T67");
    EXPECT_EQ(sink.GetBanSeconds(), 300.0);
    // The notice counts whole minutes plus one: 300 s left gives 300 / 60 + 1 = 6, and after 299 s
    // the single second left gives 0 + 1 = 1.
    sink.SendChatLine(0, "x", "", &first, nullptr);
    EXPECT_EQ(first.lines.back().text, "T35 6 T36");
    scripted.AdvanceMs(299 * 1000);
    sink.SendChatLine(0, "x", "", &first, nullptr);
    EXPECT_EQ(first.lines.back().text, "T35 1 T36");
    // 301 s have now passed since the block began, so this send goes through without a notice and
    // the remaining time reads exactly 0.
    scripted.AdvanceMs(2000);
    const size_t shown = first.lines.size();
    sink.SendChatLine(0, "x", "", &first, nullptr);
    EXPECT_EQ(first.lines.size(), shown);
    EXPECT_EQ(sink.GetBanSeconds(), 0.0);

    // A mute replaces the block.
    sink.StartChatMute(2);
    EXPECT_EQ(first.lines.back().text, "T35 2 T36");
    sink.SendChatLine(0, "x", "", &first, nullptr);
    EXPECT_EQ(first.lines.back().text, "T35 3 T36");  // 120 s left: whole minutes plus one
}

TEST_F(ChatSink, SendingSetsTheWindowsTypeButNotForWhispersOrRefusedNames) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    Content(kContentGuildChat, false);
    first.SetChatType(0);
    // 161 bytes is over the length limit for a line. The type is taken over even though the text
    // is refused.
    sink.SendChatLine(3, std::string(161, 'a'), "", &first, nullptr);
    EXPECT_EQ(first.GetChatType(), 3);  // too long: not sent, not shown, but the type changes
    EXPECT_TRUE(first.lines.empty());
    sink.SendChatLine(17, "x", "", &first, nullptr);
    EXPECT_EQ(first.GetChatType(), 2);  // switch 16 off: type 17 goes as 2
    // A receiver name of 21 characters is refused before the window's type is touched, so the 2
    // from the previous send remains. The slash command test shows 20 being accepted.
    sink.SendChatLine(5, "x", std::string(21, 'n'), &first, nullptr);
    EXPECT_EQ(first.GetChatType(), 2);
    EXPECT_TRUE(first.lines.empty());
    sink.SendChatLine(6, "x", "", &first, nullptr);  // no request of that type: the window keeps its own
    EXPECT_EQ(first.GetChatType(), 2);
    // The lookup goes from an input box back to its window; a null box finds none.
    EXPECT_EQ(sink.FindChatWindowByEditHandle(second.GetInputEditBox()), &second);
    EXPECT_EQ(sink.FindChatWindowByEditHandle(nullptr), nullptr);
}

// A whisper to the player's own name, in any case, is refused at once with the refusal's text: nothing
// is sent and no echo says it was.
TEST_F(ChatSink, AWhisperToTheOwnNameIsRefusedAtOnce) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // "mE" against "Me" shows that the comparison ignores case. The exact count of one line rules
    // out an echo next to the refusal.
    sink.SendChatLine(5, "hello", "mE", &first, nullptr);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].text, "T1615");
    EXPECT_EQ(first.lines[0].type, 12);
}

TEST_F(ChatSink, InputPrefixesPerType) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    Content(kContentGuildChat, true);
    const std::pair<short, const char*> cases[] = {{0, "T100062"},  {1, "T100063"}, {2, "T100077"},
                                                   {3, "T100061"},  {4, "T100065"}, {17, "T100064"},
                                                   {18, "T100078"}, {6, ""},        {23, ""}};
    for (const auto& [type, text] : cases) {
        // The string starts non-empty so that types 6 and 23 prove the prefix is cleared, not
        // merely left alone.
        std::string out = "old";
        sink.GetInputPrefix(type, out);
        EXPECT_EQ(out, text) << type;
    }
    Content(kContentGuildChat, false);
    std::string out;
    // With the switch off, type 2 borrows the prefix of type 17, in line with sending, where type
    // 17 goes out as 2.
    sink.GetInputPrefix(2, out);
    EXPECT_EQ(out, "T100064");
}

TEST_F(ChatSink, SlashCommandsPickTheChannel) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The rows run in order on one window. For a refused line the type column holds what an
    // earlier row left behind: "/nothing" expects 4 because "/T100068" set it. Moving or inserting
    // a row therefore changes the expectations after it. The row with 0x81 0x40 shows that this
    // byte pair ends the command word just as a blank does. The whisper words need a name, and 20
    // characters is the longest accepted.
    const struct {
        std::string line;
        bool taken;
        short type;
    } cases[] = {
        {"/", false, 0},
        {"/   ", false, 0},
        {"hello", false, 0},
        {"/T100009 hi", true, 3},
        {"/T100014\x81\x40hi", true, 1},
        {"/T100072", true, 17},
        {"/T100068", true, 4},
        {"/nothing", false, 4},
        {"/T100022", false, 4},
        {"/T100022 " + std::string(21, 'n'), false, 4},
        {"/T100026 " + std::string(20, 'n'), true, 5},
        {"/T13048", false, 5},
        {"/T100080", false, 5},  // no guild
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first.ParseSlashCommand(c.line.c_str()), c.taken) << c.line;
        EXPECT_EQ(first.GetChatType(), c.type) << c.line;
    }
    // The target comes from the accepted 20-character row; the refused 21-character name left no
    // trace.
    EXPECT_EQ(sink.GetWhisperTarget(), std::string(20, 'n'));
    EXPECT_FALSE(first.ParseSlashCommand(nullptr));

    // The guild leader: the guild id is the own character id, with the switch on.
    GuildDataManager guild;
    guild.SetGuildName("Owls");
    player.SetGuildId(500);
    Content(kContentGuildLeaderChat, false);
    EXPECT_FALSE(first.ParseSlashCommand("/T100083"));
    Content(kContentGuildLeaderChat, true);
    EXPECT_TRUE(first.ParseSlashCommand("/T100083"));
    EXPECT_EQ(first.GetChatType(), 18);
    // Guild id 501 no longer equals character id 500, so the player is a member but not the
    // leader, and the word is refused although the switch is still on.
    player.SetGuildId(501);
    EXPECT_FALSE(first.ParseSlashCommand("/T100083"));

    // In a card-game room the open channels are refused and the room word selects 23.
    CUICardGame cards(nullptr);
    ui.AddWindow(&cards);
    cards.SetInRoom(true);
    Content(kContentCardGameRoom, true);
    EXPECT_FALSE(first.ParseSlashCommand("/T100002"));
    EXPECT_TRUE(first.ParseSlashCommand("/T13049"));
    EXPECT_EQ(first.GetChatType(), 23);
    // Each room is left before the next one is entered, so that only one room's rules decide the
    // checks that follow.
    ui.RemoveWindow(&cards);

    // In a baccarat room (switch 30) the room word selects 19 and the open channels are refused.
    Content(30, true);
    CUIBaccaratData hall;
    hall.hallOpen = 1;
    EXPECT_FALSE(first.ParseSlashCommand("/T100002"));
    EXPECT_TRUE(first.ParseSlashCommand("/T13048"));
    EXPECT_EQ(first.GetChatType(), 19);
    hall.hallOpen = 0;

    // In a two-card game room any other word talks to the room; out of it the word is no command.
    CVietnamGame1Doc twoCards;
    twoCards.state = CVietnamGame1Doc::kInRoom;
    // The word itself is unknown to the command table, yet the line is taken and type 20 selected.
    // The same line is refused once the state is back to kNone.
    EXPECT_TRUE(first.ParseSlashCommand("/word hello"));
    EXPECT_EQ(first.GetChatType(), 20);
    EXPECT_FALSE(first.ParseSlashCommand("/T100002"));
    twoCards.state = CVietnamGame1Doc::kNone;
    EXPECT_FALSE(first.ParseSlashCommand("/word hello"));
    EXPECT_TRUE(first.ParseSlashCommand("/T100002"));
    EXPECT_EQ(first.GetChatType(), 0);
}

TEST_F(ChatSink, ResultTexts) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The calls below are compared as one list in call order. A code that posts nothing leaves no
    // gap: the eleven calls yield eight rows.
    sink.ShowWhisperResult(4);
    sink.ShowWhisperResult(5);  // unknown: nothing to read, no empty row
    sink.ShowActionResult(3);
    sink.ShowActionResult(17);
    sink.ShowGuildRequestResult(0);
    sink.ShowGuildRequestResult(7);
    sink.ShowGuildRequestResult(2);
    sink.ShowNameCheckError(5);
    // The general table, by either name; a code outside it posts nothing.
    sink.ShowErrorCode(64);
    sink.ShowServiceResult(8);
    sink.ShowErrorCode(9);
    std::vector<std::string> got;
    for (const auto& l : first.lines) got.push_back(l.text);
    EXPECT_EQ(got, (std::vector<std::string>{"T1304", "T1626", "T1000008", "T1000008", "T1000002", "T1000004",
                                             "T15002", "T5101"}));

    // At the baccarat table a whisper's refusal reaches the table's chat too (type 19).
    first.lines.clear();
    // Opening the hall is what adds the second line. It is closed again once the lines are
    // checked.
    CUIBaccaratData hall;
    hall.hallOpen = 1;
    sink.ShowWhisperResult(4);
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[0].type, 12);
    EXPECT_EQ(first.lines[1].type, 19);
    EXPECT_EQ(first.lines[1].text, "T1304");
    hall.hallOpen = 0;

    std::string out;
    // For attribute 103 value and bonus are added and then divided by 10000: (25000 + 5000) /
    // 10000 gives 3 percent. Attribute 131 shows the plain sum, 7 + 1 = 8.
    CChatWindows::FormatAttributeText(out, 103, 25000, nullptr, 5000);
    EXPECT_EQ(out, "T6432 + 3%");
    int colour = 4;
    // The colour is an in-out argument: with a bonus of 1 the caller's 4 is overwritten with 19. A
    // null pointer is accepted when no colour is wanted.
    CChatWindows::FormatAttributeText(out, 131, 7, &colour, 1);
    EXPECT_EQ(out, "T200016 + 8");
    EXPECT_EQ(colour, 19);
    CChatWindows::FormatAttributeText(out, 131, 7, nullptr, 0);
    EXPECT_EQ(out, "T200016 + 7");
    // An unknown attribute empties the output, so the text of the previous call cannot be mistaken
    // for its result. A null item does the same below.
    CChatWindows::FormatAttributeText(out, 9999, 7, &colour, 0);
    EXPECT_EQ(out, "");
    CChatWindows::FormatItemAttributeText(out, 103, nullptr, nullptr, 0);
    EXPECT_EQ(out, "");
}

TEST_F(ChatSink, MainChatWindowTakesLinesAndSubmittedCommands) {
    CChatWindows& sink = *CChatWindows::GetInstance();
    // The temporary data root and the tab layouts in it are set up before the manager creates its
    // tab.
    kit::TempDataRoot root;
    kit::WriteChatTabLayouts(root);
    CUIChatWindow2Mgr manager;
    ASSERT_NE(manager.CreateTab(0, 63), nullptr);
    manager.GetMainChatWindow()->ResetRowColours();
    ui.AddWindow(&manager);
    // Type 1 belongs to this tab and type 12 does not, so one row out of two messages arrives. The
    // recording windows do not filter in this way.
    sink.AddMessage("line", 1);
    sink.AddMessage("not on the main tab", 12);
    const CUIControlListBox* lines = manager.GetMainChatWindow()->GetChatList();
    EXPECT_EQ(lines->GetCount(), 1);
    EXPECT_STREQ(lines->GetItemText(0), "line");
    Content(kContentChatSubmit, true);
    SetGameStarted(true);  // typed lines count only in the world
    // The line reaches the command table: the channel word with a text makes its channel current.
    sink.SubmitChatLine("/T100012 hello");
    // The started flag is global and not part of the fixture, so it is reset here to keep it from
    // reaching other tests.
    SetGameStarted(false);
    EXPECT_EQ(manager.GetMainChatWindow()->GetChatType(), 1);
    // T100063 is the type 1 entry of the input prefix table, so the window's prefix has followed
    // its new chat type.
    EXPECT_EQ(manager.GetMainChatWindow()->GetInputPrefix(), "T100063");
    ui.RemoveWindow(&manager);
}

}  // namespace
