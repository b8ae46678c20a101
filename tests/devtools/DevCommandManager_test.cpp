// The slash-command table with the words of the game's own text table: which words it holds, who may
// use them, and every command line's request against the game-server double, byte for byte as the
// request blocks lay them out (written here by hand, not from the packing code).
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/ChatProtocols.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/SharedPackers.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "devtools/DevCommandManager.h"
#include "PathFind/PathFindProtocols.h"
#include "app/base/ConsoleVariables.h"
#include "tables/PortalMgr.h"
#include "Interface/InputServices.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Frame/GameDocFrame.h"
#include "app/GameClientManager.h"
#include "app/KLogLibrary.h"
#include "platform/Process.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Interface3/PetParty/UIPositionList.h"
#include "Interface3/MainInterface/CharacterMiniStatus.h"
#include "Interface3/MainInterface/UIHomePortalWindow.h"
#include "quest/SiegeCastleTable.h"
#include "tables/AniNameTable.h"
#include "support/ClientProcess.h"
#include "support/ChatKit.h"
#include "support/CollisionKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/WriteFailure.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tinyxml.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game texts of data/text/Text.tsv (number, tab, text), as the data tool lays them out.
std::unique_ptr<CTextMgr> GameTexts() {
    // The words come from the rows added in the loop below, which is why the table gets a folder
    // that does not exist.
    auto texts = std::make_unique<CTextMgr>("/nonexistent-command-texts");
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/text/Text.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Only rows that begin with a digit and hold a tab are records. The check also keeps
        // std::stoi from throwing on a heading or a remark, since the part before the tab then
        // starts with a number.
        if (tab == std::string::npos || line.empty() || line[0] < '0' || line[0] > '9') continue;
        // A row may have further columns after its text. Without a second tab, end is npos and the
        // count becomes huge, which substr cuts at the end of the line: "110007", tab, "fullinfo"
        // still gives "fullinfo".
        const size_t end = line.find('\t', tab + 1);
        texts->AddTextRecord(std::stoi(line.substr(0, tab)), line.substr(tab + 1, end - tab - 1), "", "", 0.0f);
    }
    return texts;
}

// What the player has targeted when a line runs. Several words fall back on the target when the
// line names nobody, so the same line can send a request or be refused.
enum class Selection { kNothing, kMonster, kPlayer };

// One row of the request table: the state to set up, the line, and what must come of it. The
// answer and the request are separate results, as "fullinfo" with a monster selected answers false
// and still sends 0x1B19.
struct CommandCase {
    std::string line;
    uint8_t authority;
    Selection selection;
    // The content switches to turn on for the row, out of the four that Switches resets; those not
    // listed are off.
    std::vector<int> switches;
    bool answer;
    uint16_t opcode;  // 0: nothing is sent
    // Compared only when an opcode is given. An empty string beside an opcode means a request
    // without a body, as for "serverinfo".
    std::string bytes;
};

// A chat request no command sends (16 bytes) ends what one line sent.
constexpr uint16_t kMarkerOpcode = 0x1F02;

// These two one-letter helpers keep the table rows short: L starts an empty block, the chained
// calls append fields in wire order, and B takes the finished bytes as a string that may hold
// zeros.
std::string B(const kit::LeBytes& b) { return b.Str(); }
kit::LeBytes L() { return kit::LeBytes(); }

// Fixture that runs typed lines through the command table held by the window manager and reads the
// resulting requests from a server double. Members are built in the order they are declared, so
// the texts exist before the window manager, whose commands take their words from them, and they
// are destroyed after it.
class DevCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        // The protocol tables are filled before the connection is made. Tests that warp the player
        // add the path-finding table themselves.
        RegisterChatProtocols(core);
        RegisterGmCommandProtocols(core);
        RegisterAreaOccupationMessages(core);  // the war request leaves through the area-war table
        player.SetCharacterId(500);
        player.name = "Me";
        // The first half of the key decides what "changejob" does: from 0x30105 the choices 1 and
        // 2 ask for 0x30106 and 0x30107, while a player with 0x30104 is refused.
        player.key = EntityKey(0x30105, 500);
        // The commands find the player through this global, which here points at a member of the
        // fixture. TearDown therefore clears it before that member is destroyed.
        g_pPlayerEntity = &player;
        // The id and the name differ so the rows can tell which of them a word sends: with this
        // target "summon" sends the text "4711", but "charinfo" sends "Orc".
        monster = kit::EntityBuilder(4, 0x10, 4711).Insert(world.Scene());
        monster->name = "Orc";
        other = kit::EntityBuilder(3, 0x104, 900).Insert(world.Scene());
        other->name = "Sel";
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // its lines without a connection.
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ResetPerformanceTimer();
    }
    // Sets or clears the target, and must clear it for kNothing because the target stays from one
    // table row to the next.
    void Select(Selection selection) {
        TargetSelectClass* select = player.GetTargetSelect();
        ASSERT_NE(select, nullptr);
        if (selection == Selection::kMonster) select->SetTargetId(monster->key);
        else if (selection == Selection::kPlayer) select->SetTargetId(other->key);
        else select->ClearTargetId();
    }
    void Switches(const std::vector<int>& on) {
        // Turns the four switches off before the wanted ones go on, so nothing is left over from
        // an earlier call. Switches({88}) registers 88 twice and the later registration, with 1,
        // counts. Switch 168 is not among them; the test that needs it sets it itself.
        for (int content : {34, 45, 88, 152}) contents.RegisterContent(content, 0, TAG_0_0_0_0, -1);
        for (int content : on) contents.RegisterContent(content, 1, TAG_0_0_0_0, -1);
    }
    // Runs one line and takes what reached the server: a marker request follows it, so everything
    // before the marker is the line's own.
    bool Run(const std::string& line, std::vector<kit::GameServerDouble::Frame>& sent) {
        // The answer is taken first and returned at the end, after the traffic has been collected.
        const bool answer = commands().Execute(line.c_str(), &window);
        scripted.AdvanceMs(4000);  // outside the chat's flood window
        // The marker travels behind the line's own requests on the same connection. Its arrival
        // proves that they have arrived too, so a line that sends nothing can be recognised
        // without waiting for a timeout.
        const uint8_t marker[16] = {};
        core.SendProtocol(kMarkerOpcode, marker, g_NullNuvorID2);
        core.FlushSend();
        // The list is emptied for each line. After several calls in a row it holds the requests of
        // the last line only.
        sent.clear();
        // Each round waits for one frame more than seen so far and then takes the whole list
        // again, until the marker is its last entry. The bound ends the loop if the marker never
        // comes.
        for (int i = 0; i < 200; ++i) {
            server.WaitForFrames(sent.size() + 1);
            sent = server.Received();
            if (!sent.empty() && sent.back().opcode == kMarkerOpcode) break;
        }
        // The double keeps collecting, so its list is cleared here or the next line would be
        // credited with these frames.
        server.ClearReceived();
        EXPECT_FALSE(sent.empty());
        // Drops the marker, leaving the line's own requests. The check matters because pop_back on
        // an empty vector is undefined.
        if (!sent.empty()) sent.pop_back();
        return answer;
    }
    // Goes through the window manager, so the tests use the table that it holds rather than one of
    // their own.
    CDevCommandManager& commands() { return *ui.GetDevCommands(); }

    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    std::unique_ptr<CTextMgr> texts = GameTexts();
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    CPlayer player;
    // Plain pointers to the entities SetUp puts into the world's scene; the fixture does not
    // delete them.
    EntityObjectClass* monster = nullptr;
    EntityObjectClass* other = nullptr;
    kit::GameServerDouble server;
};

TEST_F(DevCommands, TheTableHoldsItsWordsFirstRegistrationFirst) {
    // 226 registrations, 130014 twice: every other word of the text table is distinct.
    EXPECT_EQ(commands().WordCount(), size_t(CDevCommandManager::kRegistrationCount - 1));
    EXPECT_EQ(commands().FindCommand("memstat"), 69);
    EXPECT_EQ(commands().FindCommand("create"), 86);
    // Words are matched with their case: "mypos" is found and "MYPOS" is not.
    EXPECT_EQ(commands().FindCommand("mypos"), 56);
    EXPECT_EQ(commands().FindCommand("MYPOS"), CDevCommandManager::kUnknownCommand);
    EXPECT_EQ(commands().FindCommand("uitest"), 59);
    // This word is missing from the table, yet the next test runs it with answer true at level
    // 250. Execute handles it apart from the registered words, so a lookup here cannot tell
    // whether a line will work.
    EXPECT_EQ(commands().FindCommand("uireset"), CDevCommandManager::kUnknownCommand);
    // Two text ids with one word: the one registered first (110007 -> 78) keeps it, not 110063.
    texts->AddTextRecord(110063, "fullinfo", "", "", 0.0f);
    // A second manager is built after the text has changed, so that both ids carry the same word
    // while it registers them.
    CDevCommandManager twice(&ui);
    EXPECT_EQ(twice.FindCommand("fullinfo"), 78);

    // Who may use which ids.
    struct Level { uint8_t level; int highest; };
    // Each level is checked at id 0, at its highest id and one above. Level 12, for example, may
    // use 107 but not 108.
    for (const Level& row : {Level{0, 14}, Level{1, 15}, Level{2, 24}, Level{5, 25}, Level{10, 59}, Level{11, 60},
                             Level{12, 107}, Level{13, 110}, Level{14, 111}, Level{200, 114}, Level{250, 143}}) {
        EXPECT_TRUE(CDevCommandManager::IsAllowedAt(row.level, 0)) << int(row.level);
        EXPECT_TRUE(CDevCommandManager::IsAllowedAt(row.level, row.highest)) << int(row.level);
        EXPECT_FALSE(CDevCommandManager::IsAllowedAt(row.level, row.highest + 1)) << int(row.level);
    }
    // A level is matched exactly and is no threshold. 15 may use nothing although 14 reaches id
    // 111, and 251 nothing although 250 reaches 143. A new level has to be given its own range.
    for (uint8_t level : {3, 4, 6, 9, 15, 199, 201, 249, 251, 255})
        EXPECT_FALSE(CDevCommandManager::IsAllowedAt(level, 0)) << int(level);
    EXPECT_FALSE(CDevCommandManager::IsAllowedAt(250, CDevCommandManager::kUnknownCommand));
    // Without a player there is no level to look up, and even id 0 is refused.
    g_pPlayerEntity = nullptr;
    EXPECT_FALSE(commands().IsAllowed(0));
}

TEST_F(DevCommands, WordsWithoutActionAndTheDeveloperWords) {
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    EXPECT_FALSE(Run("uiopen", sent));
    EXPECT_FALSE(Run("uiclose", sent));
    // Answer true does not mean that a request leaves: these two words are accepted and nothing
    // reaches the server.
    EXPECT_TRUE(Run("chwinmode", sent));
    EXPECT_TRUE(Run("teleportalauto", sent));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(Run("", sent));
    EXPECT_FALSE(Run("   ", sent));
    EXPECT_FALSE(Run("MYPOS", sent));
    EXPECT_TRUE(Run("uireset", sent));
    // 200 has a range in the table and still may not use this word, which 250 could a moment ago.
    player.authorityLevel = 200;
    EXPECT_FALSE(Run("uireset", sent));
    // Level 10 may preview a layout (59); level 3 may not even sit.
    if (CUIBase* shown = ui.FindWindowById(508)) {
        ui.RemoveWindow(shown);
        delete shown;
    }
    player.authorityLevel = 3;
    Run("uitest someone.ui", sent);
    EXPECT_EQ(ui.FindWindowById(508), nullptr);
    // "uitest" has id 59, the very last that level 10 may use.
    player.authorityLevel = 10;
    Run("uitest someone.ui", sent);  // the preview window comes, though no such layout opens
    EXPECT_NE(ui.FindWindowById(508), nullptr);
    player.authorityLevel = 3;
    EXPECT_FALSE(Run("sit", sent));
    player.authorityLevel = 0;
    // "angry" needs this switch even at level 0, whose ids include it; the permission and the
    // switch are separate conditions.
    Switches({88});
    EXPECT_TRUE(Run("sit", sent));
    EXPECT_TRUE(Run("angry", sent));
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, ChannelWhisperAndActionWords) {
    std::vector<kit::GameServerDouble::Frame> sent;
    Switches({});
    player.authorityLevel = 0;
    // Builds the expected chat block: the speaker's id 500, the text length, zeros, then the text
    // without a terminator. For "hello" that is 4 + 2 + 2 + 3 + 5 = 16 bytes, with 5 as the
    // length.
    const auto line = [](const std::string& text) {
        return kit::ChatBody().U32(500).U16(uint32_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text).Data();
    };
    ASSERT_TRUE(Run("say hello", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F03);
    EXPECT_EQ(sent[0].body, line("hello"));
    // The word also leaves the window in its channel, 0 for "say" and 3 for "shout" below, so it
    // has an effect beyond the one message.
    EXPECT_EQ(window.GetChatType(), 0);
    // Two spaces: the text begins with one.
    ASSERT_TRUE(Run("shout  hi", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F04);
    EXPECT_EQ(sent[0].body, line(" hi"));
    EXPECT_EQ(window.GetChatType(), 3);
    // A channel word needs text after it. A single trailing space counts as none, and no empty
    // message goes out.
    EXPECT_FALSE(Run("say", sent));
    EXPECT_FALSE(Run("say ", sent));
    EXPECT_TRUE(sent.empty());
    // A whisper keeps the underscores of its name; without a message it sends nothing.
    EXPECT_FALSE(Run("w Ann_B", sent));
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(Run("w Ann_B hi there", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, kChatWhisperOpcode);
    // The whisper's block is searched for its name and its message instead of being compared
    // whole, so its layout is not pinned down here.
    const std::string whisper(sent[0].body.begin(), sent[0].body.end());
    EXPECT_NE(whisper.find("Ann_B"), std::string::npos);
    EXPECT_NE(whisper.find("hi there"), std::string::npos);
    // The expressive actions need switch 88; sit and stand do not.
    for (const char* word : {"bow", "cheer", "dance", "laugh", "cry", "angry"}) EXPECT_FALSE(Run(word, sent)) << word;
    EXPECT_TRUE(Run("sit", sent));
    EXPECT_TRUE(Run("stand", sent));
    Switches({88});
    for (const char* word : {"bow", "cheer", "dance", "laugh", "cry", "angry"}) EXPECT_TRUE(Run(word, sent)) << word;
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, EveryRequestLeavesAsItsBlock) {
    // 25 letters, of which the first 20 are s20. "summon" sends them whole, "goto" cuts the name
    // to 20, and "playertext" with a name of 20 sends a field of zeros. Length rules differ from
    // word to word, so changing a shared one shows up in these rows.
    const std::string s25 = "abcdefghijklmnopqrstuvwxy";
    const std::string s20 = "abcdefghijklmnopqrst";
    // Either side of the limit for "notice": 160 characters are sent with their length, 161 send
    // nothing.
    const std::string t160(160, 'n'), t161(161, 'n');
    // With no name on the line, the target stands in where the word allows it. "jail" takes the
    // selected player's name "Sel", while "charnote" and "playertext" refuse a selected monster.
    // With nothing selected, "summon" alone answers false.
    const Selection none = Selection::kNothing, mob = Selection::kMonster, pc = Selection::kPlayer;
    // Underscores in a name usually become spaces, "A_B" to "A B", but "playertext", "mute" and
    // "setchar" keep them. Some numbers are cut to one byte: "pkset" 258 sends 2, "eventset" 300
    // sends 44 and "aicommand" 259 sends 3. Others are refused outside their range, such as
    // "gmspeed" above 115. The letter of "wartimes" becomes its place in the alphabet in either
    // case, c to 3 and E to 5, with F refused; blanks may stand before its numbers but not before
    // the letter.
    const std::vector<CommandCase> cases = {
        // Requests about a character.
        {"summon A_B", 250, none, {}, true, 0x1B01, B(L().Text("A B", 29))},
        {"summon", 250, mob, {}, true, 0x1B01, B(L().Text("4711", 29))},
        {"summon", 250, none, {}, false, 0, ""},
        {"summon " + s25, 250, none, {}, true, 0x1B01, B(L().Text(s25, 29))},
        {"kick A_B", 250, none, {}, true, 0x1B1D, B(L().Text("A B", 29))},
        {"moninfo", 250, mob, {}, true, 0x1B20, B(L().Text("4711", 29))},
        {"goto A_B", 250, none, {}, true, 0x1B03, B(L().Text("A B", 29))},
        {"goto " + s25, 250, none, {}, true, 0x1B03, B(L().Text(s20, 29))},
        {"charinfo", 250, mob, {}, true, 0x1B04, B(L().Text("Orc", 29))},
        {"return A_B", 250, none, {}, true, 0x1B1C, B(L().Text("A B", 29))},
        {"jail", 250, pc, {}, true, 0x1B1B, B(L().Text("Sel", 29))},
        {"disconnect A_B", 250, none, {}, true, 0x1B1A, B(L().Text("A B", 21))},
        {"fullinfo", 250, mob, {}, false, 0x1B19, B(L().Text("4711", 21))},
        {"guildauth A_B", 250, none, {}, false, 0x1B14, B(L().Text("A B", 29))},
        {"guildmaster A_B", 250, none, {}, false, 0x1B15, B(L().Text("A B", 29))},
        {"charnote A_B", 250, none, {}, false, 0x1B21, B(L().Text("A B", 21))},
        {"charnote", 250, mob, {}, false, 0, ""},
        {"playertext A_B", 250, none, {}, false, 0x1B32, B(L().Text("A_B", 21))},
        {"playertext " + s20, 250, none, {}, false, 0x1B32, B(L().Zeros(21))},
        {"playertext", 250, pc, {}, false, 0x1B32, B(L().Text("Sel", 21))},
        {"playertext", 250, mob, {}, false, 0, ""},
        {"mute A_B 30", 250, none, {}, true, 0x1F1B, B(L().Text("A_B", 21).I32(30))},
        {"mute A_B", 250, none, {}, false, 0, ""},
        {"blackpoint A_B 7", 250, none, {}, false, 0x1B22, B(L().Text("A B", 21).I32(7))},
        {"pkset A_B 258", 250, none, {}, false, 0x1B24, B(L().Text("A B", 21).U8(2))},
        {"givelevel A_B 50", 250, none, {}, true, 0x1B08, B(L().Text("A B", 29).U8(50))},
        {"itemblock on", 250, pc, {}, false, 0x1B17, B(L().Text("Sel", 29).U8(1))},
        {"itemblock on", 250, none, {}, false, 0, ""},
        {"itemblock Abc", 250, pc, {}, false, 0, ""},
        {"itemblock Hero off", 250, none, {}, false, 0x1B17, B(L().Text("Hero", 29).U8(0))},
        {"itemblock Hero maybe", 250, none, {}, false, 0, ""},
        {"itemblock " + s20 + "x on", 250, none, {}, false, 0, ""},
        {"itemlimit Hero 5", 250, none, {}, false, 0x1B16, B(L().Text("Hero", 29).I32(5))},
        {"itemlimit 5", 250, pc, {}, false, 0x1B16, B(L().Text("Sel", 29).I32(5))},
        {"itemlimit 5", 250, none, {}, false, 0, ""},
        {"setchar A_B 1 -2", 250, none, {}, false, 0x1B13, B(L().Text("A_B", 29).I32(1).I32(-2))},
        {"setchar A_B 1", 250, none, {}, false, 0, ""},
        {"valuedump 2_Hero", 250, none, {}, true, 0x1B28, B(L().U8(2).Text("Hero", 18))},
        {"valuedump 2_He_ro", 250, none, {}, false, 0, ""},
        {"valuedump Hero", 250, none, {}, false, 0, ""},
        {"presentring Abc Def", 250, none, {152}, false, 0x1B2A, B(L().Text("Abc", 21).Text("Def", 21))},
        {"presentring " + s20 + " Def", 250, none, {152}, false, 0x1B2A, B(L().Zeros(21).Text("Def", 21))},
        {"presentring Abc Def", 250, none, {}, false, 0, ""},
        // Requests with values, switches and texts.
        {"serverinfo", 250, none, {}, true, 0x1B06, ""},
        {"good", 250, none, {}, true, 0x1B0A, ""},
        {"resetpvparenaschedule", 250, none, {}, true, 0x1B3C, ""},
        {"eventoff", 250, none, {}, false, 0x1B34, B(L().U8(0))},
        {"eventon", 250, none, {}, false, 0x1B34, B(L().U8(1))},
        {"hide yes", 250, none, {}, true, 0x1B1E, B(L().U8(1))},
        {"hide maybe", 250, none, {}, true, 0x1B1E, B(L().U8(0))},
        {"whisperswitch on", 250, none, {}, true, 0x1F1C, B(L().U8(1))},
        {"whisperswitch off", 250, none, {}, true, 0x1F1C, B(L().U8(0))},
        {"whisperswitch zz", 250, none, {}, true, 0x1F1C, B(L().U8(0))},
        {"guildwarequal 1", 250, none, {}, false, 0x1B2B, B(L().U8(1))},
        {"guildwarblocking 0", 250, none, {}, false, 0x1B2C, B(L().U8(0))},
        {"guildwarequal 2", 250, none, {}, false, 0, ""},
        {"guildwarequal 10", 250, none, {}, false, 0, ""},
        {"listdump 3", 250, none, {}, true, 0x1B26, B(L().U8(3))},
        {"listdump 4", 250, none, {}, false, 0, ""},
        {"tripledump 1", 250, none, {}, true, 0x1B27, B(L().U8(1))},
        {"eventset 300", 250, none, {}, false, 0x1B33, B(L().U8(44))},
        {"gmspeed 115", 250, none, {}, true, 0x1B0F, B(L().U16(115))},
        {"gmspeed 0", 250, none, {}, false, 0, ""},
        {"gmspeed 116", 250, none, {}, false, 0, ""},
        {"setvalue -5", 250, none, {}, false, 0x1B30, B(L().I32(-5))},
        {"giveabi 7", 250, none, {}, true, 0x1B0D, B(L().I32(7))},
        {"giveski 8", 250, none, {}, true, 0x1B0E, B(L().I32(8))},
        {"npccut 12", 250, none, {}, true, 0x1B07, B(L().I32(12))},
        {"npccut", 250, mob, {}, true, 0x1B07, B(L().I32(4711))},
        {"statuereset", 250, mob, {}, false, 0x1B2F, B(L().I32(4711))},
        {"statuereset", 250, none, {}, false, 0, ""},
        {"changejob 1", 250, none, {}, true, 0x1B0B, B(L().U32(0x30106))},
        {"changejob 2", 250, none, {}, true, 0x1B0B, B(L().U32(0x30107))},
        {"changejob 3", 250, none, {}, false, 0, ""},
        {"givemoney 99999999999999", 250, none, {}, true, 0x1B0C, B(L().I64(99999999999999LL))},
        {"givemoney 100000000000000", 250, none, {}, false, 0, ""},
        {"givemoney -1", 250, none, {}, false, 0, ""},
        {"seteventlevel 3 4", 250, none, {45}, false, 0x1B2D, B(L().I32(3).I32(4))},
        {"seteventlevel 3 4", 250, none, {}, false, 0, ""},
        {"partyout 9", 250, none, {}, false, 0x1B2E, B(L().I32(9).Zeros(8))},
        {"create Red_Potion", 250, none, {}, true, 0x1B09, B(L().Text("Red Potion", 161).I32(1))},
        {"create 4711 0", 250, none, {}, true, 0x1B09, B(L().Text("4711", 161).I32(0))},
        {"create 4711 -2", 250, none, {}, false, 0, ""},
        {"notice " + t160, 250, none, {}, false, 0x1F09, B(L().U8(1).U16(160).Bytes(t160))},
        {"notice " + t161, 250, none, {}, false, 0, ""},
        {"broadcast hi there", 250, none, {}, false, 0x1F09, B(L().U8(0).U16(8).Bytes("hi there"))},
        {"wartimes 10,20,30,c", 250, none, {}, true, 0x1B29, B(L().I32(10).I32(20).I32(30).U8(3))},
        {"wartimes 10, 20, 30,E", 250, none, {}, true, 0x1B29, B(L().I32(10).I32(20).I32(30).U8(5))},
        {"wartimes 10,20,30,cc", 250, none, {}, false, 0, ""},
        {"wartimes 10,20,30,F", 250, none, {}, false, 0, ""},
        {"wartimes 10,20,30, c", 250, none, {}, false, 0, ""},
        {"wartimes 10,20", 250, none, {}, false, 0, ""},
        {"settime 2026 12 16 18 40 5", 250, none, {34}, false, 0x1B12,
         B(L().I16(2026).U8(12).U8(16).U8(18).U8(40).U8(5))},
        {"settime 2026 12 16 18 40", 250, none, {34}, false, 0, ""},
        {"settime 2026 12 16 18 40 5", 250, none, {}, false, 0, ""},
        {"guildwarrequest 5", 250, none, {}, false, 0x2202, B(L().U16(7).I32(5))},
        {"aicommand 259", 250, mob, {}, false, 0x1B31, B(L().U8(3).I32(4711))},
        {"aicommand 3", 250, none, {}, false, 0, ""},
        // Permission: level 0 creates nothing, level 12 may create (86) but not change class (117).
        {"create Red_Potion", 0, none, {}, false, 0, ""},
        {"create Red_Potion", 12, none, {}, true, 0x1B09, B(L().Text("Red Potion", 161).I32(1))},
        {"changejob 1", 12, none, {}, false, 0, ""},
    };
    std::vector<kit::GameServerDouble::Frame> sent;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Authority, target and switches are set anew for each row, since the rows share one
        // fixture and would otherwise depend on their order.
        player.authorityLevel = c.authority;
        Select(c.selection);
        Switches(c.switches);
        EXPECT_EQ(Run(c.line, sent), c.answer);
        // For a refused line an empty list is the whole expectation, so the row ends here; the
        // code below reads the first frame.
        if (c.opcode == 0) {
            EXPECT_TRUE(sent.empty()) << std::hex << (sent.empty() ? 0 : sent[0].opcode);
            continue;
        }
        // Exactly one request, and a fatal check because the next lines index the list. A wrong
        // count ends the test at this row, whose line the trace names.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, c.opcode);
        // Both sides are strings with a known length, so zero bytes inside and at the end of a
        // field are compared as well.
        EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), c.bytes);
    }
}

TEST_F(DevCommands, RefusalsAndSwitchesShowTheirTexts) {
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    // The newest line shown in the chat window, or an empty string when there is none, so a
    // missing message fails the compare instead of reading past the vector.
    const auto last = [&] { return window.lines.empty() ? std::string() : window.lines.back().text; };
    // One more than the highest amount, 99,999,999,999,999, and the refusal names that limit with
    // its separators.
    Run("givemoney 100000000000000", sent);
    EXPECT_NE(last().find("99,999,999,999,999"), std::string::npos) << last();
    window.lines.clear();
    Run("hide on", sent);
    EXPECT_EQ(last(), "The switch is on.");
    Run("hide no", sent);
    EXPECT_EQ(last(), "The switch is off.");
    window.lines.clear();
    // A word that is neither on nor off still sends the value 0, as the request table shows, but
    // no text claims that the switch changed.
    Run("hide maybe", sent);
    EXPECT_TRUE(window.lines.empty());
    // Not a game master's advanced class: the class change is refused.
    player.key = EntityKey(0x30104, 500);
    EXPECT_FALSE(Run("changejob 1", sent));
    EXPECT_TRUE(sent.empty());
}

// The position jump's block as its table lays it out: x, y, z as float32.
std::string JumpBlock(float x, float y, float z) { return B(L().F32(x).F32(y).F32(z)); }

TEST_F(DevCommands, WarpsMoveThePlayerOntoTheGroundAndReportThePlace) {
    // The position jump travels in the path-finding protocols, which SetUp does not register.
    RegisterPathFindProtocols(core);
    PhysicsClass physics;
    // A flat ground at height 37. Each expected jump below has that y, whatever height was typed.
    kit::PlaneTerrain ground(37.0f);
    // The plane is widened to two million units each way because the warps go far out, up to x =
    // 1179648, and have to find ground there.
    ground.minX = ground.minZ = -2000000.0f;
    ground.maxX = ground.maxZ = 2000000.0f;
    kit::TerrainScope scope(physics, ground);
    CVariableManagerClass cvars;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;

    // The cell word: 4 1 is the centre of cell (4, 1), on the ground.
    EXPECT_TRUE(Run("telenpc 4 1", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1B02);
    // A cell is 262144 units wide, so the centre of cell 4 is 4 * 262144 + 131072 = 1179648 and
    // that of cell 1 is 262144 + 131072 = 393216.
    EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), JumpBlock(1179648.0f, 37.0f, 393216.0f));
    EXPECT_EQ(player.position.x, 1179648.0f);
    EXPECT_EQ(player.position.y, 37.0f);
    // Both cell numbers are needed; with one of them the player stays and nothing is sent.
    EXPECT_FALSE(Run("telenpc 4", sent));
    EXPECT_TRUE(sent.empty());
    // Typed coordinates, and the trial place; a local client reports them too.
    cvars.SetVariable("LOCALMODE", "1");
    EXPECT_TRUE(Run("telepos 100 5 -200", sent));
    ASSERT_EQ(sent.size(), 1u);
    // The typed height 5 is replaced by the ground's 37, while x and z go out as typed.
    EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), JumpBlock(100.0f, 37.0f, -200.0f));
    EXPECT_FALSE(Run("telepos 100 5", sent));
    EXPECT_TRUE(Run("merstrial", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), JumpBlock(1113436.0f, 37.0f, 285842.0f));

    // Where the player stands, in the cell and within it.
    const auto last = [&] { return window.lines.empty() ? std::string() : window.lines.back().text; };
    EXPECT_TRUE(Run("mypos", sent));
    EXPECT_EQ(last(), "X: 1113436.000000 Y: 37.000000 Z: 285842.000000");
    EXPECT_TRUE(Run("myregion", sent));
    // The cell is the position divided by 262144 without the remainder: 1113436 gives 4 and 285842
    // gives 1.
    EXPECT_EQ(last(), "Region : 4-1");
    EXPECT_TRUE(Run("mylocalpos", sent));
    // The remainder of the same division: 1113436 - 4 * 262144 = 64860 and 285842 - 262144 =
    // 23698.
    EXPECT_EQ(last(), "X: 64860.000000 Z: 23698.000000");
    EXPECT_EQ(window.lines.back().type, 12);
    EXPECT_TRUE(sent.empty());
    // Cells are cut towards zero, not rounded down: -300000 / 262144 is about -1.14 and gives -1,
    // where rounding down would give -2. 262143 is the last whole unit of cell 0.
    const CDevCommandManager::MapCell cell = CDevCommandManager::CellOf(-300000.0f, 262143.0f);
    EXPECT_EQ(cell.x, -1);
    EXPECT_EQ(cell.z, 0);
}

TEST_F(DevCommands, PortalWordsListAndTeleportOutsideALocalClientOnly) {
    RegisterPathFindProtocols(core);
    CVariableManagerClass cvars;
    cvars.SetVariable("LOCALMODE", "0");
    CPortalMgr portals(nullptr);
    // Added in the opposite order to the expected list, which shows that the portals are listed by
    // name and not by when they were added.
    portals.AddPortal("Gate_North", gfx::Vector3(500.0f, 10.0f, 600.0f));
    portals.AddPortal("Arena", gfx::Vector3(-50.0f, 0.0f, 70.0f));
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    // Hands over the lines shown so far and empties the window, so each check sees only what came
    // after the previous one. Inside this test the name hides the fixture's text table.
    const auto texts = [&] {
        std::vector<std::string> all;
        for (const auto& line : window.lines) all.push_back(line.text);
        window.lines.clear();
        return all;
    };
    window.lines.clear();
    EXPECT_FALSE(Run("teleportal", sent));
    EXPECT_FALSE(Run("teleportal /?", sent));
    EXPECT_TRUE(sent.empty());
    // The two lines above are checked together: between them the list appears once.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Arena", "Gate_North"}));
    EXPECT_FALSE(Run("teleportal Gate_North", sent));
    ASSERT_EQ(sent.size(), 1u);
    // This test sets up no ground, and the portal's own height of 10 is sent.
    EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), JumpBlock(500.0f, 10.0f, 600.0f));
    // Not a portal: nothing is asked (the world origin is no place to go).
    EXPECT_FALSE(Run("teleportal nowhere", sent));
    EXPECT_TRUE(sent.empty());

    // The local word outside a local client, then inside it.
    EXPECT_FALSE(Run("localteleportal arena", sent));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Not LocalMode!!"}));
    // From here on the same word works, so the refusal above came from the variable alone.
    cvars.SetVariable("LOCALMODE", "1");
    EXPECT_FALSE(Run("localteleportal", sent));
    ASSERT_EQ(texts().front(), "/localteleportal [value]");
    // The list argument is accepted in capitals, and further down "gate_north" finds "Gate_North":
    // this word ignores case in what follows it.
    EXPECT_FALSE(Run("localteleportal /LIST", sent));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Arena", "Gate_North"}));
    EXPECT_FALSE(Run("localteleportal gate_north", sent));
    EXPECT_TRUE(sent.empty());  // a local client moves without telling anyone
    EXPECT_EQ(player.position.x, 500.0f);
    // An unknown portal leaves the player where the previous jump put him, at x = 500.
    EXPECT_FALSE(Run("localteleportal cave", sent));
    EXPECT_EQ(player.position.x, 500.0f);
}

TEST_F(DevCommands, TogglesChangeTheLocalClientOnly) {
    CVariableManagerClass cvars;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;

    // The screenshot word: the shown flag becomes the opposite of what the player shows now.
    for (int i = 0; i < 2; ++i) {
        const bool before = player.IsShownToLocalPlayer();
        EXPECT_TRUE(Run("camerafree", sent));
        EXPECT_EQ(player.shownFlag, before ? 0 : 1);
    }

    // The target frame rate: at least 8, no upper bound, a number required.
    const int rate = g_TargetFrameRate;
    EXPECT_TRUE(Run("setframe 3", sent));
    // A value that is too low is raised to 8, not refused, and the line still answers true.
    EXPECT_EQ(g_TargetFrameRate, 8);
    EXPECT_TRUE(Run("setframe 200", sent));
    EXPECT_EQ(g_TargetFrameRate, 200);
    EXPECT_FALSE(Run("setframe", sent));
    g_TargetFrameRate = rate;

    // The speed: only a value above 0 counts.
    player.speedMultiplier = 1.0f;
    EXPECT_FALSE(Run("freecam 0", sent));
    EXPECT_FALSE(Run("freecam -2", sent));
    EXPECT_EQ(player.speedMultiplier, 1.0f);
    // The answer is false even when the speed is taken, so the multiplier is what tells success
    // from refusal.
    EXPECT_FALSE(Run("freecam 1.5", sent));
    EXPECT_EQ(player.speedMultiplier, 1.5f);

    // Key moving: "on" in any case, any other word off, nothing with switch 168 off. Without the
    // application object only the user control takes it, silently; with it both bytes and a message.
    contents.RegisterContent(168, 1, TAG_0_0_0_0, -1);
    {
        // The word reaches this object without being given it. The block ends its life before the
        // next part creates another one.
        CUserCtrlManager control;
        const size_t said = window.lines.size();
        Run("usekeymoving ON", sent);
        EXPECT_TRUE(control.keyboardControl);
        EXPECT_EQ(window.lines.size(), said);
    }
    {
        // With an application object present, the word has three things to keep in step: the user
        // control and both key-moving bytes.
        GameClientManagerClass app(GameClientManagerClass::LoopOnly{});
        auto* control = new CUserCtrlManager();  // the application object deletes it
        Run("usekeymoving oN", sent);
        EXPECT_TRUE(control->keyboardControl);
        EXPECT_EQ(app.GetKeyMoving(0), 1);
        EXPECT_EQ(app.GetKeyMoving(1), 1);
        ASSERT_FALSE(window.lines.empty());
        EXPECT_EQ(window.lines.back().text, "Key Control Mode Change! [On]");
        // "yes" is not "on", so it switches off; there is no word that leaves the state as it is
        // while switch 168 is on.
        Run("usekeymoving yes", sent);
        EXPECT_FALSE(control->keyboardControl);
        EXPECT_EQ(app.GetKeyMoving(0), 0);
        EXPECT_EQ(app.GetKeyMoving(1), 0);
        EXPECT_EQ(window.lines.back().text, "Key Control Mode Change! [Off]");
    }
    {
        CUserCtrlManager control;
        // Turned off only now, with a fresh user control, so "on" has something to change and must
        // not change it.
        contents.RegisterContent(168, 0, TAG_0_0_0_0, -1);
        Run("usekeymoving on", sent);
        EXPECT_FALSE(control.keyboardControl);
    }

    // The collision display: defined as 1, then 0, then 1.
    for (double expected : {1.0, 0.0, 1.0}) {
        // The variable does not exist before the first call, and that call must show the collision
        // display straight away.
        EXPECT_FALSE(Run("sbbox", sent));
        EXPECT_EQ(GetCVarValue("SHOW_COLLISION"), expected);
    }

    // The minimap calibration: a step starts it, the bounds need all four numbers.
    KavelMiniMap::KavelMapManager map;
    EXPECT_TRUE(Run("minioffset 2.5", sent));
    EXPECT_EQ(map.frameStep, 2.5f);
    EXPECT_TRUE(Run("setminimap 1 2 3 4", sent));
    // The bounds are kept in the order left, top, right, bottom, so index 3 is the last number
    // typed.
    EXPECT_EQ(map.CalibrationBound(3), 4.0f);
    EXPECT_EQ(window.lines.back().text, "L(1.000000),T(2.000000),R(3.000000),B(4.000000)");
    EXPECT_FALSE(Run("setminimap 5 6 7", sent));
    // With three numbers none is taken over: the left bound is still 1, not 5.
    EXPECT_EQ(map.CalibrationBound(0), 1.0f);
    // Without a number the word ends the calibration, and the bounds go back to 0 together with
    // the step.
    EXPECT_TRUE(Run("minioffset", sent));
    EXPECT_EQ(map.frameStep, 0.0f);
    EXPECT_EQ(map.CalibrationBound(3), 0.0f);

    // See-all: the on and off words only.
    EXPECT_TRUE(Run("showname on", sent));
    EXPECT_EQ(player.seeAll, 1);
    // An unknown word answers true but leaves the flag alone, unlike "usekeymoving", where it
    // means off.
    EXPECT_TRUE(Run("showname maybe", sent));
    EXPECT_EQ(player.seeAll, 1);
    EXPECT_TRUE(Run("showname off", sent));
    EXPECT_EQ(player.seeAll, 0);
    EXPECT_FALSE(Run("showname", sent));

    // "pcm" flips window 8's flag, and does nothing without the window.
    EXPECT_FALSE(Run("pcm", sent));
    auto* status = new CCharacterMiniStatus(&ui, 0, 0, 100, 40);
    ui.AddWindow(status);
    // The flag starts out false, so the first call sets it and the second clears it. The answer is
    // false each time.
    for (bool expected : {true, false}) {
        EXPECT_FALSE(Run("pcm", sent));
        EXPECT_EQ(status->developerFlag, expected);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, TheScreenFontWordKeepsTheWarWindowsNoticeInOneStyle) {
    kit::TempDataRoot root;
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    EXPECT_FALSE(Run("screenfontsize 3", sent));  // no window 204 yet: nothing happens
    auto* war = new CUIAreaOccupyGuildWarNpcMgr(&ui);
    ui.AddWindow(war);
    // Without a number the style stays at its default, which the first notice confirms.
    EXPECT_FALSE(Run("screenfontsize", sent));
    war->ShowTimedNotice("The war begins", 2.0f);
    EXPECT_EQ(war->Notice().textFont, CUIAreaOccupyGuildWarNpcMgr::kNoticeStyle);
    // 0 to 8 are taken as typed, 9 stands for style 15, and anything outside 0 to 9, here 12 and
    // -1, falls back to 0.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"0", 0}, {"8", 8}, {"9", 15}, {"12", 0}, {"-1", 0}};
    for (const auto& [word, style] : cases) {
        EXPECT_FALSE(Run(std::string("screenfontsize ") + word, sent));
        // A new notice is shown after each word, which checks that the chosen style is kept for
        // later notices.
        war->ShowTimedNotice("The war begins", 2.0f);
        EXPECT_EQ(war->Notice().textFont, style) << word;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, TheTableDumpWritesEachIdWithItsLowestWordToABareFileName) {
    kit::TempDataRoot root;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    // A missing name and names with a folder part are refused, so the dump can only land in the
    // user data folder.
    EXPECT_FALSE(Run("printf_cmd", sent));
    EXPECT_FALSE(Run("printf_cmd ../x", sent));
    EXPECT_FALSE(Run("printf_cmd a/x", sent));
    EXPECT_FALSE(root.Exists("x"));
    // The answer is false although the file is written; only the file shows the result.
    EXPECT_FALSE(Run("printf_cmd table.txt", sent));
    const std::string dump = root.ReadFile("user/data/table.txt");
    // Ascending ids, one line each; id 17 has "nameplate" and "plate", id 20 "telepos" and "tp".
    EXPECT_EQ(dump.substr(0, 8), "0 : sit\n") << dump.substr(0, 40);
    // The newline in front ties the number to the start of a line, as "17 : " would also match
    // inside 117. In the same way " : plate" below cannot match "nameplate".
    EXPECT_NE(dump.find("\n17 : nameplate\n"), std::string::npos);
    // "Lowest" means first in alphabetical order, so "telepos" wins over "tp".
    EXPECT_NE(dump.find("\n20 : telepos\n"), std::string::npos);
    EXPECT_EQ(dump.find(" : plate\n"), std::string::npos);
    EXPECT_EQ(dump.find("\n145 : "), std::string::npos);
    int previous = -1, lines = 0;
    // Steps from line to line: find gives the next newline and the place after it starts the next
    // id. The loop ends because the dump's last character is a newline, which puts the position at
    // the size of the text.
    for (size_t at = 0; at < dump.size(); at = dump.find('\n', at) + 1) {
        // atoi stops at the blank after the number. Starting from -1, the strict compare also
        // rules out an id that is listed twice.
        const int id = std::atoi(dump.c_str() + at);
        EXPECT_GT(id, previous);
        previous = id;
        ++lines;
    }
    EXPECT_GT(lines, 100);
    // A dump that cannot be written whole (a full disk) keeps the last one.
    {
        // 64 bytes is less than the dump of over a hundred lines needs, so writing fails part of
        // the way. The limit ends with the block, before the old file is read back.
        kit::FileSizeLimit full(64);
        EXPECT_FALSE(commands().DumpCommands("table.txt"));
    }
    EXPECT_EQ(root.ReadFile("user/data/table.txt"), dump);
    EXPECT_FALSE(CDevCommandManager::IsDumpFileName(".."));
    EXPECT_FALSE(CDevCommandManager::IsDumpFileName("c:\\x"));
    EXPECT_TRUE(CDevCommandManager::IsDumpFileName("cmd.txt"));
}

TEST_F(DevCommands, TheEffectCatalogueWordHelps) {
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    window.lines.clear();
    Run("createeffect /?", sent);
    // Fatal, because the lines are read by index below: two fixed ones first, then two from the
    // game's text table.
    ASSERT_EQ(window.lines.size(), 4u);
    EXPECT_EQ(window.lines[0].text, "/createeffect [type] [index] [limitcount]");
    EXPECT_EQ(window.lines[1].text, "type : /?, all, skill, monster, item, pet, etc, statue, trap, close");
    EXPECT_EQ(window.lines[2].text, CDevCommandManager::GameText(CDevCommandManager::kCreateEffectHelpTexts[0]));
    EXPECT_EQ(window.lines[3].text, CDevCommandManager::GameText(CDevCommandManager::kCreateEffectHelpTexts[1]));
}

TEST_F(DevCommands, TheAnimationWordHelpsAndListsTheAnimationsInThePortalWindow) {
    kit::TempDataRoot root;
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    Nuvor3D engine;
    // The module path points into the temporary folder, where the layouts were just written. The
    // global engine pointer is swapped for this local one and put back at the end, before the
    // local one is gone.
    engine.SetModulePath((root.Path() + "/KavelClient").c_str());
    Nuvor3D* previous = g_pNuvor3D;
    g_pNuvor3D = &engine;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    for (const char* line : {"viewani", "viewani /?"}) {
        window.lines.clear();
        EXPECT_FALSE(Run(line, sent));
        ASSERT_EQ(window.lines.size(), 2u) << line;
        EXPECT_EQ(window.lines[0].text, "/viewani [value]");
        EXPECT_EQ(window.lines[1].text, CDevCommandManager::GameText(CDevCommandManager::kViewAnimationHelpText));
    }
    // A player without a model instance plays nothing and says nothing.
    window.lines.clear();
    // The check for a model comes without a message, unlike the help, so silence here is the
    // expected result.
    EXPECT_FALSE(Run("viewani 3", sent));
    EXPECT_TRUE(window.lines.empty());

    CAniNameTable names;
    // The table in use is saved, and set back before the local one is destroyed.
    CAniNameTable* previousNames = GetAniNameTable();
    SetAniNameTable(&names);
    // Capitals do for "list" as well, so nothing opens here only because the window is missing.
    EXPECT_FALSE(Run("viewani LIST", sent));  // no window 276 yet: nothing opens
    auto* portal = new CUIHomePortalWindow(&ui);
    ui.AddWindow(portal);
    EXPECT_FALSE(Run("viewani list", sent));
    EXPECT_TRUE(ui.IsWindowOpen(CUIHomePortalWindow::kWindowId));
    EXPECT_TRUE(portal->developerList);
    // Guards front and back below, and shows that no animation is left out or listed twice in
    // number.
    ASSERT_EQ(portal->developerEntries.size(), names.GetCount());
    EXPECT_EQ(portal->developerEntries.front(), (std::pair<int, std::string>(0, names.GetName(0))));
    // The names are walked in the order of their ids, so the last entry carries the highest one.
    EXPECT_EQ(portal->developerEntries.back().first, names.Names().rbegin()->first);
    EXPECT_TRUE(sent.empty());
    SetAniNameTable(previousNames);
    g_pNuvor3D = previous;
}

TEST_F(DevCommands, TheSiegeWordWritesTheStatusFilesIntoTheGameFolder) {
    kit::TempDataRoot root;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    EXPECT_FALSE(Run("memstat", sent));  // no siege data: nothing written
    EXPECT_FALSE(root.Exists("user/data/SiegeBuildingCurrentStatusInfomation.sbcsi"));
    // Creating the table is enough for the word to find it; nothing is passed along.
    SiegeCastleTable siege(nullptr);
    EXPECT_FALSE(Run("memstat", sent));
    // With no castle the file is four zero bytes. The string is built with a count because a
    // literal would end at its first zero.
    EXPECT_EQ(root.ReadFile("user/data/SiegeBuildingCurrentStatusInfomation.sbcsi"), std::string(4, '\0'));
    EXPECT_EQ(root.ReadFile("user/data/SiegeBuildingCurrentStatusInfomation.sbcsi.siege_dbg_txt"),
              "Active Castle Size = 0\n");
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, SpawnerWordsNeedALocalClient) {
    CVariableManagerClass cvars;
    // Level 250 has permission, so what stops the two words is this variable.
    cvars.SetVariable("LOCALMODE", "0");
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    EXPECT_FALSE(Run("spawn 4", sent));
    EXPECT_FALSE(Run("unspawn 4 0 10", sent));
    EXPECT_TRUE(sent.empty());
}

}  // namespace

#ifdef KAVEL_KLOG_DOUBLE
namespace {

using KLogStateFn = void (*)(int*, int*, int*);

TEST_F(DevCommands, TheConsoleWordLoadsTheLoggingLibraryFromTheGameFolderOnly) {
    kit::TempDataRoot root;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    // Not in the game folder: nothing loads, "0" has nothing to unload.
    EXPECT_FALSE(Run("console 1", sent));
    EXPECT_EQ(g_hKLogLibrary, nullptr);
    EXPECT_FALSE(Run("console 0", sent));
    EXPECT_FALSE(Run("console", sent));

    {
        // Copies the built double byte for byte into the temporary game folder; the stream
        // iterators do not skip white space. Until then the same word found nothing to load.
        std::ifstream in(KAVEL_KLOG_DOUBLE, std::ios::binary);
        root.WriteFile("libKLog.so", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    EXPECT_FALSE(Run("console 1", sent));
    ASSERT_NE(g_hKLogLibrary, nullptr);
    // The global handle is cleared on unloading, so the test keeps its own copy.
    void* library = g_hKLogLibrary;
    auto state = reinterpret_cast<KLogStateFn>(plat::FindSymbol(library, "KLogDoubleState"));
    ASSERT_NE(state, nullptr);
    int alive = 0, made = 0, status = 0;
    // The double reports how many loggers are alive, how many were ever made and the status
    // window's last state.
    state(&alive, &made, &status);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(status, 5);
    EXPECT_NE(g_pfnKLogGetMsg, nullptr);
    EXPECT_NE(g_pfnKLogGetVar, nullptr);
    // Twice: still one logger.
    EXPECT_FALSE(Run("console 1", sent));
    state(&alive, &made, &status);
    // Counting those made, not only those alive, would also reveal a logger that was replaced by a
    // second one.
    EXPECT_EQ(made, 1);
    // An argument other than 0 or 1 leaves the loaded library as it is.
    EXPECT_FALSE(Run("console 2", sent));
    EXPECT_NE(g_hKLogLibrary, nullptr);
    // Unloading hides the status window and deletes the logger.
    void* held = plat::LoadSharedLibraryFile(root.Path() + "/libKLog.so");  // keeps the counters readable
    EXPECT_FALSE(Run("console 0", sent));
    state(&alive, &made, &status);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g_hKLogLibrary, nullptr);
    EXPECT_EQ(g_pKLogger, nullptr);
    EXPECT_EQ(g_pfnKLogGetMsg, nullptr);
    plat::FreeSharedLibrary(held);
    plat::FreeSharedLibrary(held);  // the second "console 1" took a reference of its own
}

}  // namespace
#endif

namespace {

TEST_F(DevCommands, ThePositionListWordAddsWithANameAndOpensTheListEitherWay) {
    kit::TempDataRoot root;
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    Nuvor3D engine;
    // As in the animation test, the engine's path leads to the layouts in the temporary folder,
    // and the global pointer is put back at the end.
    engine.SetModulePath((root.Path() + "/KavelClient").c_str());
    Nuvor3D* previous = g_pNuvor3D;
    g_pNuvor3D = &engine;
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    // Three different values, so that a stored z of 3 cannot be a mixed-up x or y.
    player.position = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(Run("gmroom", sent));
    // Nothing in this test adds the window beforehand: the word creates it, where "viewani" needs
    // its window to exist.
    auto* list = dynamic_cast<CUIPositionList*>(ui.FindWindowById(CUIPositionList::kWindowId));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CUIPositionList::kWindowId));
    // Without a name the list opens but gets no entry.
    EXPECT_EQ(list->Document().RootElement()->FirstChildElement(), nullptr);
    // The name makes the difference: the player's current place is added under it, with the
    // coordinates written to six decimals.
    EXPECT_FALSE(Run("gmroom camp", sent));
    const TiXmlElement* item = list->Document().RootElement()->FirstChildElement("Item");
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->Attribute("name"), "camp");
    EXPECT_STREQ(item->Attribute("z"), "3.000000");
    EXPECT_TRUE(sent.empty());
    g_pNuvor3D = previous;
}

}  // namespace
