// A player's level split, its conqueror level-up notices and the experience within the level.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/CharacterLevelMessages.h"
#include "Network/ProtocolData.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/ConquerorLevelTable.h"
#include "tables/ExpTable.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// ConquerorLevel.bin rows at their own offsets: level 0, experience 4, types 8/12/16, values
// 20/24/28, skill resist 32.
std::string ConquerorRow(int32_t level, int32_t experience, const int32_t types[3], const int32_t values[3],
                         int32_t resist) {
    // Nine 32-bit words fill the 36 bytes exactly, so rows can be joined with + into one file
    // image.
    kit::LeBytes r(36);
    r.At(0).I32(level).I32(experience).I32(types[0]).I32(types[1]).I32(types[2]);
    r.I32(values[0]).I32(values[1]).I32(values[2]).I32(resist);
    return r.Str();
}

// Exp.bin rows: level at 0, player experience at 8.
std::string ExpRow(int16_t level, int64_t playerExp) {
    // The row keeps its full 88 bytes though just two fields are written; joined rows would
    // otherwise start at the wrong offsets.
    kit::LeBytes r(88);
    r.At(0).I16(level).At(8).I64(playerExp);
    return r.Str();
}

// Sets up one local player with notice texts and a chat to read them from. Each test loads the
// level or experience table it needs, because the split test runs without either.
class PlayerLevel : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        // Each text is its own id plus the argument, so a chat line such as "1952004:3" shows both
        // which notice was printed and with what value.
        for (int id : {1952004, 1952005, 1952006, 1952007})
            text.Add().Set("ID", id).Set("Text", std::to_string(id) + ":{0}");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        world.AddTemplate(0x30100);
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 7).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        // Being the global player entity is what makes this player the local one, whose level-ups
        // reach the chat.
        g_pPlayerEntity = player;
        g_pSceneGraph = &world.Scene();
    }
    // Runs before the fixture's members are destroyed, so the global player pointer is cleared
    // while the world still exists. Deleting a null experience table is harmless for tests that
    // loaded none.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        DestroyConquerorLevelTable();
        delete g_pExpTable;
        g_pExpTable = nullptr;
    }
    void LoadConqueror(const std::string& rows) {
        const std::string path = root.WriteFile("data/conquerorlevel.bin", rows);
        (new CConquerorLevelTable())->Load(path.c_str());
    }
    // Overwrites the global pointer without freeing the old table, so a test that loads twice must
    // delete the first one itself.
    void LoadExp(const std::string& rows) {
        root.WriteFile("data/Exp.bin", rows);
        g_pExpTable = new CExpTable((root.Path() + "/data").c_str());
    }
    // The chat lines posted since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const auto& history = chat.History();
        for (size_t i = m_seen; i < history.size(); ++i) lines.push_back(history[i].text);
        // Moving the mark to the end makes the next call return just the lines of the step in
        // between.
        m_seen = history.size();
        return lines;
    }
    size_t m_seen = 0;
    CharacterStatusRecord& Status() { return *player->GetStatus(); }

    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    CChatWindows chat;
    kit::EntityWorld world;
    CPlayer* player = nullptr;
};

TEST_F(PlayerLevel, LevelsAbove115AreConquerorLevels) {
    EntityAppearRecord record;
    record.key = player->key;
    // 120 splits into level 115 and conqueror level 120 - 115 = 5.
    record.level = 120;
    record.life = 80;
    record.maxLife = 100;
    // Negative mana is read back as 0.
    record.mana = -3;
    record.maxMana = 50;
    player->ApplyCharacterInfo(record);
    EXPECT_EQ(Status().level, 115);
    EXPECT_EQ(Status().conquerorLevel, 5);
    EXPECT_EQ(player->GetLife(), 80);
    EXPECT_EQ(player->GetMana(), 0);
    EXPECT_EQ(player->GetMaxMana(), 50);
    // The boundary: 115 itself has no excess and stays, while 116 gives 1.
    Status().level = 115;
    EXPECT_EQ(player->SplitOverLevel(), 0);
    EXPECT_EQ(Status().level, 115);
    Status().level = 116;
    EXPECT_EQ(player->SplitOverLevel(), 1);
}

TEST_F(PlayerLevel, ConquerorLevelUpPrintsItsNoticesFromTheTable) {
    // Type 99 marks a value that gets its own 1952005 line: with {99, 7, 99} the values 11 and 13
    // are printed and 12 is skipped.
    const int32_t none[3] = {1, 2, 3}, some[3] = {99, 7, 99}, values[3] = {11, 12, 13};
    // The resist is shown in whole ten-thousands: 25000 prints 2, 30000 prints 3.
    LoadConqueror(ConquerorRow(3, 900, none, values, 25000) + ConquerorRow(4, 1800, some, values, 30000) +
                  ConquerorRow(5, 2700, none, values, 0));
    // Below level 115 a conqueror level is refused: nothing is stored and nothing printed.
    Status().level = 114;
    player->SetConquerorLevel(3);
    EXPECT_EQ(Status().conquerorLevel, 0);
    EXPECT_TRUE(Lines().empty());

    Status().level = 115;
    player->SetConquerorLevel(3);
    EXPECT_EQ(Status().conquerorLevel, 3);
    // The last line carries the next level's experience: reaching 3 prints 1800 from row 4.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1952004:3", "1952006:2", "1952007:1800"}));
    player->SetConquerorLevel(4);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1952004:4", "1952005:11", "1952005:13", "1952006:3", "1952007:2700"}));
    player->SetConquerorLevel(5);  // no level 6: no experience line
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1952004:5", "1952006:0"}));
}

TEST_F(PlayerLevel, ConquerorMessageNotifiesOnlyTheLocalPlayer) {
    const int32_t none[3] = {}, values[3] = {};
    LoadConqueror(ConquerorRow(2, 100, none, values, 0));
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 8).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    Status().level = 115;
    auto send = [](uint32_t id, int32_t level) {
        // The id lies at byte 4 and the level at byte 8. The packet wraps the string's bytes, so
        // the string stays alive until the handler returns.
        const std::string body = kit::LeBytes(12).At(4).U32(id).I32(level).Str();
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        return Unflat_ConquerorLevel(&data);
    };
    // Player 8 takes its level even though the table has no row 6, and the chat stays empty.
    EXPECT_EQ(send(8, 6), 0);
    EXPECT_EQ(other->GetStatus()->conquerorLevel, 6);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(send(7, 2), 0);
    EXPECT_EQ(Status().conquerorLevel, 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1952004:2", "1952006:0"}));
}

TEST_F(PlayerLevel, ExperienceWithinTheLevelAndItsPercentage) {
    // A row holds the total experience at which its level ends. Level 3 therefore runs from 300 to
    // 700: 400 points in total are 100 of 400, or 25 percent.
    LoadExp(ExpRow(1, 100) + ExpRow(2, 300) + ExpRow(3, 700) + ExpRow(118, 5000) + ExpRow(119, 9000));
    Status().level = 3;
    player->SetExperience(400, 0);
    EXPECT_EQ(Status().experience, 400);
    EXPECT_EQ(Status().experienceSpan, 400);
    EXPECT_EQ(Status().experienceWithin, 100);
    EXPECT_FLOAT_EQ(Status().experiencePercent, 25.0f);

    // The high word counts too; levels and conqueror levels add up.
    Status().level = 115;
    Status().conquerorLevel = 4;
    player->SetExperience(0, 1);
    EXPECT_EQ(Status().experience, int64_t(1) << 32);
    // 115 + 4 selects row 119, so the span is 9000 - 5000. The experience within the level is not
    // capped at that span.
    EXPECT_EQ(Status().experienceSpan, 4000);
    EXPECT_EQ(Status().experienceWithin, (int64_t(1) << 32) - 5000);

    // Level 1 counts from 0 only when the table has a level-0 record.
    Status().level = 1;
    Status().conquerorLevel = 0;
    player->SetExperience(50, 0);
    EXPECT_EQ(Status().experienceSpan, 0);
    EXPECT_FLOAT_EQ(Status().experiencePercent, 0.0f);
    // LoadExp replaces the pointer, so the first table is freed here.
    delete g_pExpTable;
    // Row 0 gives level 1 a start, so 50 of 200 is 25 percent. Rows 2 and 3 are equal on purpose,
    // for the flat level checked below.
    LoadExp(ExpRow(0, 0) + ExpRow(1, 200) + ExpRow(2, 300) + ExpRow(3, 300));
    player->SetExperience(50, 0);
    EXPECT_EQ(Status().experienceSpan, 200);
    EXPECT_EQ(Status().experienceWithin, 50);
    EXPECT_FLOAT_EQ(Status().experiencePercent, 25.0f);

    // A level whose record does not rise: no division, percentage 0.
    Status().level = 3;
    player->SetExperience(300, 0);
    EXPECT_EQ(Status().experienceSpan, 0);
    EXPECT_FLOAT_EQ(Status().experiencePercent, 0.0f);

    // With an aura grade only the experience within the level is kept.
    player->auraGrade = 2;
    Status().level = 2;
    // Level 2 starts at row 1's 200, which leaves 250 - 200 = 50.
    player->SetExperience(250, 0);
    EXPECT_EQ(Status().experienceWithin, 50);
    EXPECT_EQ(Status().experienceSpan, 0);
}

}  // namespace
