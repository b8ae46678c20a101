// The slash-command table with the words of the game's own text table: which words it holds, who may
// use them, and every command line's request against the game-server double, byte for byte as the
// request blocks lay them out (written here by hand, not from the packing code).
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/ChatProtocols.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/SharedPackers.h"
#include "app/ContentsManager.h"
#include "app/NuvorSystem.h"
#include "devtools/DevCommandManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game texts of data/text/Text.tsv (number, tab, text), as the data tool lays them out.
std::unique_ptr<CTextMgr> GameTexts() {
    auto texts = std::make_unique<CTextMgr>("/nonexistent-command-texts");
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/text/Text.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.empty() || line[0] < '0' || line[0] > '9') continue;
        const size_t end = line.find('\t', tab + 1);
        texts->AddTextRecord(std::stoi(line.substr(0, tab)), line.substr(tab + 1, end - tab - 1), "", "", 0.0f);
    }
    return texts;
}

enum class Selection { kNothing, kMonster, kPlayer };

struct CommandCase {
    std::string line;
    uint8_t authority;
    Selection selection;
    std::vector<int> switches;
    bool answer;
    uint16_t opcode;  // 0: nothing is sent
    std::string bytes;
};

// A chat request no command sends (16 bytes) ends what one line sent.
constexpr uint16_t kMarkerOpcode = 0x1F02;

std::string B(const kit::LeBytes& b) { return b.Str(); }
kit::LeBytes L() { return kit::LeBytes(); }

class DevCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        RegisterChatProtocols(core);
        RegisterGmCommandProtocols(core);
        RegisterAreaOccupationMessages(core);  // the war request leaves through the area-war table
        player.SetCharacterId(500);
        player.name = "Me";
        player.key = EntityKey(0x30105, 500);
        g_pPlayerEntity = &player;
        monster = kit::EntityBuilder(4, 0x10, 4711).Insert(world.Scene());
        monster->name = "Orc";
        other = kit::EntityBuilder(3, 0x104, 900).Insert(world.Scene());
        other->name = "Sel";
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ResetPerformanceTimer();
    }
    void Select(Selection selection) {
        TargetSelectClass* select = player.GetTargetSelect();
        ASSERT_NE(select, nullptr);
        if (selection == Selection::kMonster) select->SetTargetId(monster->key);
        else if (selection == Selection::kPlayer) select->SetTargetId(other->key);
        else select->ClearTargetId();
    }
    void Switches(const std::vector<int>& on) {
        for (int content : {34, 45, 88, 152}) contents.RegisterContent(content, 0, TAG_0_0_0_0, -1);
        for (int content : on) contents.RegisterContent(content, 1, TAG_0_0_0_0, -1);
    }
    // Runs one line and takes what reached the server: a marker request follows it, so everything
    // before the marker is the line's own.
    bool Run(const std::string& line, std::vector<kit::GameServerDouble::Frame>& sent) {
        const bool answer = commands().Execute(line.c_str(), &window);
        scripted.AdvanceMs(4000);  // outside the chat's flood window
        const uint8_t marker[16] = {};
        core.SendProtocol(kMarkerOpcode, marker, g_NullNuvorID2);
        core.FlushSend();
        sent.clear();
        for (int i = 0; i < 200; ++i) {
            server.WaitForFrames(sent.size() + 1);
            sent = server.Received();
            if (!sent.empty() && sent.back().opcode == kMarkerOpcode) break;
        }
        server.ClearReceived();
        EXPECT_FALSE(sent.empty());
        if (!sent.empty()) sent.pop_back();
        return answer;
    }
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
    EntityObjectClass* monster = nullptr;
    EntityObjectClass* other = nullptr;
    kit::GameServerDouble server;
};

TEST_F(DevCommands, TheTableHoldsItsWordsFirstRegistrationFirst) {
    // 226 registrations, 130014 twice: every other word of the text table is distinct.
    EXPECT_EQ(commands().WordCount(), size_t(CDevCommandManager::kRegistrationCount - 1));
    EXPECT_EQ(commands().FindCommand("memstat"), 69);
    EXPECT_EQ(commands().FindCommand("create"), 86);
    EXPECT_EQ(commands().FindCommand("mypos"), 56);
    EXPECT_EQ(commands().FindCommand("MYPOS"), CDevCommandManager::kUnknownCommand);
    EXPECT_EQ(commands().FindCommand("uitest"), 59);
    EXPECT_EQ(commands().FindCommand("uireset"), CDevCommandManager::kUnknownCommand);
    // Two text ids with one word: the one registered first (110007 -> 78) keeps it, not 110063.
    texts->AddTextRecord(110063, "fullinfo", "", "", 0.0f);
    CDevCommandManager twice(&ui);
    EXPECT_EQ(twice.FindCommand("fullinfo"), 78);

    // Who may use which ids.
    struct Level { uint8_t level; int highest; };
    for (const Level& row : {Level{0, 14}, Level{1, 15}, Level{2, 24}, Level{5, 25}, Level{10, 59}, Level{11, 60},
                             Level{12, 107}, Level{13, 110}, Level{14, 111}, Level{200, 114}, Level{250, 143}}) {
        EXPECT_TRUE(CDevCommandManager::IsAllowedAt(row.level, 0)) << int(row.level);
        EXPECT_TRUE(CDevCommandManager::IsAllowedAt(row.level, row.highest)) << int(row.level);
        EXPECT_FALSE(CDevCommandManager::IsAllowedAt(row.level, row.highest + 1)) << int(row.level);
    }
    for (uint8_t level : {3, 4, 6, 9, 15, 199, 201, 249, 251, 255})
        EXPECT_FALSE(CDevCommandManager::IsAllowedAt(level, 0)) << int(level);
    EXPECT_FALSE(CDevCommandManager::IsAllowedAt(250, CDevCommandManager::kUnknownCommand));
    g_pPlayerEntity = nullptr;
    EXPECT_FALSE(commands().IsAllowed(0));
}

TEST_F(DevCommands, WordsWithoutActionAndTheDeveloperWords) {
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    EXPECT_FALSE(Run("uiopen", sent));
    EXPECT_FALSE(Run("uiclose", sent));
    EXPECT_TRUE(Run("chwinmode", sent));
    EXPECT_TRUE(Run("teleportalauto", sent));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(Run("", sent));
    EXPECT_FALSE(Run("   ", sent));
    EXPECT_FALSE(Run("MYPOS", sent));
    EXPECT_TRUE(Run("uireset", sent));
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
    player.authorityLevel = 10;
    Run("uitest someone.ui", sent);  // the preview window comes, though no such layout opens
    EXPECT_NE(ui.FindWindowById(508), nullptr);
    player.authorityLevel = 3;
    EXPECT_FALSE(Run("sit", sent));
    player.authorityLevel = 0;
    Switches({88});
    EXPECT_TRUE(Run("sit", sent));
    EXPECT_TRUE(Run("angry", sent));
    EXPECT_TRUE(sent.empty());
}

TEST_F(DevCommands, ChannelWhisperAndActionWords) {
    std::vector<kit::GameServerDouble::Frame> sent;
    Switches({});
    player.authorityLevel = 0;
    const auto line = [](const std::string& text) {
        return kit::ChatBody().U32(500).U16(uint32_t(text.size())).U16(0).U8(0).U8(0).U8(0).Bytes(text).Data();
    };
    ASSERT_TRUE(Run("say hello", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F03);
    EXPECT_EQ(sent[0].body, line("hello"));
    EXPECT_EQ(window.GetChatType(), 0);
    // Two spaces: the text begins with one.
    ASSERT_TRUE(Run("shout  hi", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1F04);
    EXPECT_EQ(sent[0].body, line(" hi"));
    EXPECT_EQ(window.GetChatType(), 3);
    EXPECT_FALSE(Run("say", sent));
    EXPECT_FALSE(Run("say ", sent));
    EXPECT_TRUE(sent.empty());
    // A whisper keeps the underscores of its name; without a message it sends nothing.
    EXPECT_FALSE(Run("w Ann_B", sent));
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(Run("w Ann_B hi there", sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, kChatWhisperOpcode);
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
    const std::string s25 = "abcdefghijklmnopqrstuvwxy";
    const std::string s20 = "abcdefghijklmnopqrst";
    const std::string t160(160, 'n'), t161(161, 'n');
    const Selection none = Selection::kNothing, mob = Selection::kMonster, pc = Selection::kPlayer;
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
        player.authorityLevel = c.authority;
        Select(c.selection);
        Switches(c.switches);
        EXPECT_EQ(Run(c.line, sent), c.answer);
        if (c.opcode == 0) {
            EXPECT_TRUE(sent.empty()) << std::hex << (sent.empty() ? 0 : sent[0].opcode);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, c.opcode);
        EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), c.bytes);
    }
}

TEST_F(DevCommands, RefusalsAndSwitchesShowTheirTexts) {
    std::vector<kit::GameServerDouble::Frame> sent;
    player.authorityLevel = 250;
    const auto last = [&] { return window.lines.empty() ? std::string() : window.lines.back().text; };
    Run("givemoney 100000000000000", sent);
    EXPECT_NE(last().find("99,999,999,999,999"), std::string::npos) << last();
    window.lines.clear();
    Run("hide on", sent);
    EXPECT_EQ(last(), "The switch is on.");
    Run("hide no", sent);
    EXPECT_EQ(last(), "The switch is off.");
    window.lines.clear();
    Run("hide maybe", sent);
    EXPECT_TRUE(window.lines.empty());
    // Not a game master's advanced class: the class change is refused.
    player.key = EntityKey(0x30104, 500);
    EXPECT_FALSE(Run("changejob 1", sent));
    EXPECT_TRUE(sent.empty());
}

}  // namespace
