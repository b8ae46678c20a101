// The tutorial script's reading rules (comments, area copies, delimiters, dropped lines) and its
// interpreter's order (empty condition lists, rewinds, waits, switches).
#include "Interface3/Quest/TutorialScript.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/ProtocolData.h"
#include "Network/QuestProgressMessages.h"
#include "item/FirstChecker.h"
#include "quest/QuestSystemManager.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

CTutorialScript Parsed(const std::string& text, const std::string& dataRoot = "/nonexistent") {
    CTutorialScript script(nullptr, dataRoot);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) script.ParseLine(line + "\n");
    return script;
}

TEST(TutorialScript, ReadsAreasBlocksAndDropsWhatItCannotUse) {
    CTutorialScript script = Parsed(
        "' a comment\n"
        "@0\n"
        "POS(100, 50, 10, 500)\n"
        "@2\n"
        "POS 1 2 3 4\n"
        "@7\n"
        "POS 5 5 6 6\n"
        "POS 1 2 3\n"
        "{\n"
        " ALWAYS\n"
        "IFOPEN INVENTORY 1\n"
        "IFRACE ELF 0\n"
        "IFSWITCH 3\n"
        "[\n"
        "MSG \"Go north, then east\"\n"
        "MSG Press the key\n"
        "OPEN NOWINDOW\n"
        "OPEN_TIP -1 2\n"
        "WAIT 20\n"
        "TEXT 1486\n"
        "]\n"
        "}\n");
    // Marker 0's rectangle is ordered and also stands, shifted, in the other rooms' lists.
    ASSERT_EQ(script.GetArea(0).size(), 2u);  // "@7" selects area 0
    const TutorialRect& r = script.GetArea(0)[0];
    EXPECT_EQ(r.xMin, 10);
    EXPECT_EQ(r.xMax, 100);
    EXPECT_EQ(r.zMin, 50);
    EXPECT_EQ(r.zMax, 500);
    ASSERT_EQ(script.GetArea(1).size(), 2u);
    EXPECT_EQ(script.GetArea(1)[0].xMin, 10 + 131072);
    ASSERT_EQ(script.GetArea(2).size(), 3u);  // two copies and its own rectangle
    EXPECT_EQ(script.GetArea(2)[0].zMax, 500 - 131072);
    EXPECT_EQ(script.GetArea(2)[1].xMax, 3);
    EXPECT_EQ(script.GetArea(3)[0].xMin, 10 + 131072);
    EXPECT_EQ(script.GetArea(3)[0].zMin, 50 - 131072);

    ASSERT_EQ(script.GetBlocks().size(), 1u);
    const TutorialBlock& block = script.GetBlocks()[0];
    // The indented line is a comment; "IFSWITCH" lacks its value.
    ASSERT_EQ(block.conditions.size(), 2u);
    EXPECT_EQ(block.conditions[0].kind, CTutorialScript::kIfOpen);
    EXPECT_EQ(block.conditions[0].a, 1);
    EXPECT_EQ(block.conditions[1].a, 1);  // ELF
    EXPECT_EQ(block.conditions[1].b, 0);
    ASSERT_EQ(block.actions.size(), 4u);
    EXPECT_EQ(block.actions[0].text, "Go north");  // a comma ends a quoted text
    EXPECT_EQ(block.actions[1].text, "Press the key");
    EXPECT_EQ(block.actions[2].kind, CTutorialScript::kWait);
    EXPECT_EQ(block.actions[2].a, 2);
    EXPECT_EQ(block.actions[2].b, 2);
    EXPECT_EQ(block.actions[3].a, 1486);
}

TEST(TutorialScript, StepsBlocksInOrderWithRewindsAndWaits) {
    CTutorialScript script = Parsed(
        "{\n"
        "IFSWITCH 1 0\n"
        "[\n"
        "SWITCH 2 1\n"
        "REWIND\n"
        "SWITCH 5 9\n"
        "]\n"
        "}\n"
        "{\n"  // no conditions: runs as the block before it passed
        "[\n"
        "SWITCH 3 259\n"
        "SWITCH 300 1\n"
        "WAIT 7\n"
        "SWITCH 1 1\n"
        "]\n"
        "}\n"
        "{\n"
        "IFSWITCH 1 1\n"
        "[\n"
        "SWITCH 4 1\n"
        "]\n"
        "}\n"
        "{\n"
        "[\n"
        "SWITCH 6 1\n"
        "]\n"
        "}\n");
    script.Run(0.1f);
    // After the rewind the list goes on in the same step.
    EXPECT_EQ(script.GetSwitch(2), 1);
    EXPECT_EQ(script.GetSwitch(5), 9);
    EXPECT_EQ(script.GetSwitch(3), 3);  // the low byte
    // "WAIT 7" is 0 after the shift: done at once, so switch 1 is set and the third block runs.
    EXPECT_EQ(script.GetSwitch(1), 1);
    EXPECT_EQ(script.GetSwitch(4), 1);
    EXPECT_EQ(script.GetSwitch(6), 1);
    EXPECT_EQ(script.GetNavigationTarget().x, -1.0f);  // no rectangles, no target
}

// The server's objective answers as they arrive: result, quest id, index; quest id, index, count.
void Deliver(int (*handler)(CProtocolData*), const std::string& body) {
    CProtocolData packet(1024);
    std::copy(body.begin(), body.end(), packet.data);
    packet.length = int32_t(body.size());
    handler(&packet);
}

TEST(TutorialScript, QuestObjectiveTestsFollowTheServersProgress) {
    kit::TempDataRoot root;
    kit::QuestFile file;
    for (int32_t id : {105, 106}) {
        kit::QuestRecord quest;
        quest.questId = id;
        quest.objectives.push_back(kit::KillObjective(id, 0, {7001}, 5));
        quest.objectives.push_back(kit::KillObjective(id, 1, {7001}, 5));
        file.records.push_back(quest);
    }
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    QuestSystemManager quests(root.Path());
    std::vector<uint8_t> record(58, 0);
    record[0] = 105;
    quests.RestoreAcceptedQuest(record.data());
    CTutorialScript script = Parsed(
        "{\n[\nQOFFSET 100\n]\n}\n"
        "{\nIFSUBQUEST 5 1\n[\nSWITCH 1 1\n]\n}\n"
        "{\nIFCSUBQ 5 1\n[\nSWITCH 2 1\n]\n}\n"
        "{\nIFKILLMON 3.9 5 0\n[\nSWITCH 3 1\n]\n}\n"
        "{\nIFKILLMON 0 6 0\n[\nSWITCH 4 1\n]\n}\n"
        "{\nIFCSUBQ 6 0\n[\nSWITCH 5 1\n]\n}\n"
        // Counts beyond a float's range and NaN match no kill count, not even 0.
        "{\nIFKILLMON 1e39 6 0\n[\nSWITCH 6 1\n]\n}\n"
        "{\nIFKILLMON -1e39 6 0\n[\nSWITCH 7 1\n]\n}\n"
        "{\nIFKILLMON nan 6 0\n[\nSWITCH 8 1\n]\n}\n"
        "{\nIFSWITCH 9 1\n[\nRESETSUB\n]\n}\n");
    script.Run(0.1f);
    EXPECT_EQ(script.GetSwitch(1), 0);
    EXPECT_EQ(script.GetSwitch(2), 0);
    EXPECT_EQ(script.GetSwitch(3), 0);
    EXPECT_EQ(script.GetSwitch(4), 1);  // count 0 holds for a quest without kill progress
    EXPECT_EQ(script.GetSwitch(5), 0);  // not an accepted quest
    for (int i : {6, 7, 8}) EXPECT_EQ(script.GetSwitch(i), 0) << i;

    Deliver(Unflat_QuestObjectiveDone, kit::LeBytes().U8(0).U32(105).U8(1).Str());
    Deliver(Unflat_QuestObjectiveCount, kit::LeBytes().U32(105).U8(0).U16(3).Str());
    Deliver(Unflat_QuestObjectiveDone, kit::LeBytes().U8(0).U32(105).Str());  // short: dropped
    EXPECT_TRUE(quests.WasSubQuestConfirmed(105, 1));
    EXPECT_FALSE(quests.WasSubQuestConfirmed(105, 5));
    EXPECT_EQ(quests.GetLastKillValue(105, 0), 3);
    EXPECT_EQ(quests.GetLastKillValue(105, 1), 0);
    script.Run(0.1f);
    EXPECT_EQ(script.GetSwitch(1), 1);
    EXPECT_EQ(script.GetSwitch(2), 1);
    EXPECT_EQ(script.GetSwitch(3), 1);  // 3.9 is read as 3

    // A refused answer changes nothing; another quest's objective starts the record over.
    Deliver(Unflat_QuestObjectiveDone, kit::LeBytes().U8(4).U32(105).U8(2).Str());
    EXPECT_FALSE(quests.WasSubQuestConfirmed(105, 2));
    record[0] = 106;
    quests.RestoreAcceptedQuest(record.data());
    quests.OnSubQuestComplete(106, 0);
    EXPECT_FALSE(quests.WasSubQuestConfirmed(105, 1));
    EXPECT_TRUE(quests.WasSubQuestConfirmed(106, 0));
    // "RESETSUB" clears it.
    CTutorialScript reset = Parsed("{\n[\nRESETSUB\n]\n}\n");
    reset.Run(0.1f);
    EXPECT_FALSE(quests.WasSubQuestConfirmed(106, 0));
}

TEST(TutorialScript, ATipIsOpenedOncePerCharacterFlag) {
    kit::TempDataRoot root;
    CPlayer player;
    player.name = "Tester";
    g_pPlayerEntity = &player;
    {
        CTutorialScript script = Parsed("{\n[\nOPEN_TIP 10 4\n]\n}\n", root.Path());
        script.Run(0.1f);
    }
    CFirstChecker flags(root.Path(), "Tester");
    EXPECT_FALSE(flags.IsFirstTime(4));
    EXPECT_TRUE(flags.IsFirstTime(3));
    EXPECT_FALSE(flags.IsFirstTime(35));
    // Another character has its own flags; a name that is no file name has none.
    EXPECT_TRUE(CFirstChecker(root.Path(), "Other").IsFirstTime(4));
    CFirstChecker escaping(root.Path(), "..\\..\\x");
    EXPECT_TRUE(escaping.FilePath().empty());
    EXPECT_FALSE(escaping.IsFirstTime(4));
    g_pPlayerEntity = nullptr;
}

}  // namespace
