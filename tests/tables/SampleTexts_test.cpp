// The sample data's texts say what happened where the client shows them: the lines of one text each
// that a player read wrong before, and texts that must agree with each other or with the sample data
// they tell of (a name's limits, a quest's level, a result window's title).
#include "support/ChatKit.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/" + path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Lines of one text: what the client shows where the text's code runs.
TEST(SampleTexts, EachOneTextLineSaysWhatHappened) {
    kit::SampleTexts sample;
    CTextMgr& texts = sample.Texts();
    const struct {
        int number;
        const char* text;
        const char* where;
    } lines[] = {
        {1632, "You have fallen.", "the local player's death"},
        {1626, "Nothing is selected.", "a skill that needs a target, used without one (also while dead)"},
        {1006, "The trade is complete.", "a player trade's good end, on both clients"},
        {90001, "Your item is now up for consignment.", "a consignment listing answered"},
        {7510, "You joined the guild.", "a guest's joining answered"},
        {7505, "Do you accept?", "the guild invitation box's question"},
        {5040, "Your pet has fallen.", "the pet falling with its owner"},
        {2807, "The reset is done.", "a craft given up (kind 0) and a skill-point reset"},
        {140008, "Combine items", "the composers' menu row (potions and the point-reset composer)"},
        {10003, "Cancelled.", "a composition window closed, the meeting place cancelled, a robbery's end"},
        {1700, " was put on.", "an item put on, after its name"},
        {1701, " was taken off.", "an item taken off, after its name"},
        {4107, "points.", "the recovery rises at a level, after the amount"},
    };
    for (const auto& line : lines) EXPECT_STREQ(texts.GetText(line.number), line.text) << line.number << ": " << line.where;
}

// The guild's help, the founding window and the name check agree on a guild name's length.
TEST(SampleTexts, TheGuildNameLimitsAgree) {
    kit::SampleTexts sample;
    const std::string help = sample.Texts().GetText(1905123);
    EXPECT_NE(help.find("4 to 14 letters"), std::string::npos) << help;
    EXPECT_NE(ReadSource("data/ui/npcservice.txt").find("Guild name (4 to 14 letters)"), std::string::npos);
}

// A quest is shown at the level it opens at: the wolves' quest, offered from level 5, is of level 5.
TEST(SampleTexts, TheWolvesQuestIsOfTheLevelItOpensAt) {
    std::istringstream quests(ReadSource("data/quest/quest.tsv"));
    bool found = false;
    for (std::string line; std::getline(quests, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 11 || cells[10] != "Wolves at the mill") continue;
        found = true;
        EXPECT_EQ(cells[3], "5") << "its minimum level";
        EXPECT_EQ(cells[5], cells[3]) << "its quest level";
    }
    EXPECT_TRUE(found);
}

// The item operation result windows serve every operation (reinforcement, an accessory's change, ...):
// their titles name none of them.
TEST(SampleTexts, TheOperationResultTitlesNameNoOneOperation) {
    const std::string layouts = ReadSource("data/ui/windows.txt");
    for (const char* section : {"[sw_success_result.ui]", "[sw_fail_result.ui]"}) {
        const size_t at = layouts.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        const std::string body = layouts.substr(at, layouts.find("\n[", at + 1) - at);
        EXPECT_EQ(body.find("Reinforcement"), std::string::npos) << body;
        EXPECT_NE(body.find(std::string(section) == "[sw_success_result.ui]" ? "text=\"Success\"" : "text=\"Failure\""),
                  std::string::npos)
            << body;
    }
}

}  // namespace
