// The engine root's texture-sequence set, read from frame lists written from their byte table, and
// the player that picks the frame of the moment.
#include "EngineLib/Src/render/NuvorTextureSequence.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

struct TextureSequenceFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;

    void SetUp() override { ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str())); }
    NuvorTextureSequence& Set() { return *engine.root->GetTextureSequences(); }
    NuvorResourceManager& Manager() { return *NuvorResourceManager::GetInstance(); }
    // A frame texture below bitmaps/<folder>/.
    void Frame(const std::string& folder, const std::string& name) {
        root.WriteFile("bitmaps/" + folder + "/" + name, kit::QtxFile(kit::DdsDesc{}));
    }
    std::string PathOf(const ResHandle& frame) {
        NuvorBaseResource* resource = Manager().FindResource(frame);
        return resource ? resource->GetPath() : std::string();
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = char(std::tolower(uint8_t(c)));
        return text;
    }
};

TEST_F(TextureSequenceFixture, FramesLoadInListOrderInLowerCaseAndTheFirstLoadStays) {
    ASSERT_NE(engine.root->GetTextureSequences(), nullptr);
    for (const char* frame : {"fire0.qtx", "fire1.qtx", "fire3.qtx"}) Frame("fx/fire", frame);
    root.WriteFile("bitmaps/fx/fire/Fire", kit::SequenceListFile({"FIRE0.QTX", "fire1.qtx", "gone.qtx", "Fire3.qtx"}));
    reports.Clear();
    Set().LoadSequence("Fire", "fx\\fire");
    const TextureSequence* fire = Set().FindSequence("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->name, "Fire");
    ASSERT_EQ(fire->frameCount, 4);
    ASSERT_EQ(fire->frames.size(), 4u);
    // A missing frame keeps its place; its texture fails when it is loaded and draws nothing.
    auto* gone = dynamic_cast<NuvorTexture2*>(Manager().GetResource(fire->frames[2]));
    EXPECT_TRUE(!gone || !gone->GetTexture());
    const std::string folder = Lower(root.Path() + "\\bitmaps\\fx\\fire\\");
    EXPECT_EQ(PathOf(fire->frames[0]), folder + "fire0.qtx");
    EXPECT_EQ(PathOf(fire->frames[3]), folder + "fire3.qtx");
    auto* texture = dynamic_cast<NuvorTexture2*>(Manager().FindResource(fire->frames[1]));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLoadKind(), 3);
    EXPECT_EQ(fire->frames[1].Kind(), 160u);

    // Names keep their case; a second load of a name keeps the first sequence.
    EXPECT_EQ(Set().FindSequence("fire"), nullptr);
    root.WriteFile("bitmaps/fx/fire/Fire", kit::SequenceListFile({"fire0.qtx"}));
    Set().LoadSequence("Fire", "fx\\fire");
    EXPECT_EQ(Set().FindSequence("Fire"), fire);
    EXPECT_EQ(fire->frames.size(), 4u);

    // A missing list gives an empty sequence, without a report.
    reports.Clear();
    Set().LoadSequence("smoke", "fx\\smoke");
    ASSERT_NE(Set().FindSequence("smoke"), nullptr);
    EXPECT_TRUE(Set().FindSequence("smoke")->frames.empty());
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(Set().GetCount(), 2u);
}

TEST_F(TextureSequenceFixture, DamagedListsAndNamesOutsideTheBitmapFolder) {
    Frame("fx/bad", "a.qtx");
    Frame("fx/bad", "b.qtx");
    const std::string longName(200, 'x');
    struct Case {
        const char* name;
        std::string list;
        size_t frames;
        bool reported;
    } cases[] = {
        {"negative", kit::SequenceListFile({"a.qtx"}, -1), 0, true},
        {"past", kit::SequenceListFile({"a.qtx", "b.qtx"}, 5), 0, true},  // 18 bytes hold at most 4
        // Two names fit the bytes of the count, but the second is cut short.
        {"cut", kit::SequenceListFile({"a.qtx", "b.qtx"}).substr(0, 20), 1, true},
        {"long", kit::SequenceListFile({"a.qtx", longName}), 1, true},
        {"escape", kit::SequenceListFile({"..\\..\\a.qtx", "b.qtx"}), 2, true},
        {"empty", kit::SequenceListFile({}), 0, false},
    };
    for (const Case& c : cases) {
        root.WriteFile(std::string("bitmaps/fx/bad/") + c.name, c.list);
        reports.Clear();
        Set().LoadSequence(c.name, "fx\\bad");
        const TextureSequence* sequence = Set().FindSequence(c.name);
        ASSERT_NE(sequence, nullptr) << c.name;
        EXPECT_EQ(sequence->frames.size(), c.frames) << c.name;
        EXPECT_EQ(sequence->frameCount, int32_t(c.frames)) << c.name;
        EXPECT_EQ(!reports.Reports().empty(), c.reported) << c.name;
    }
    // The escaping frame name asks for no file outside the folder.
    EXPECT_TRUE(Set().FindSequence("escape")->frames[0].IsNull());
    EXPECT_FALSE(Set().FindSequence("escape")->frames[1].IsNull());

    // Sequence names and folders that would leave the bitmap folder read nothing.
    root.WriteFile("outside/x", kit::SequenceListFile({"a.qtx"}));
    Set().LoadSequence("x", "..\\outside");
    ASSERT_NE(Set().FindSequence("x"), nullptr);
    EXPECT_TRUE(Set().FindSequence("x")->frames.empty());
}

TEST_F(TextureSequenceFixture, DestroyingASetGivesItsFramesBack) {
    Frame("fx/spark", "s0.qtx");
    root.WriteFile("bitmaps/fx/spark/spark", kit::SequenceListFile({"s0.qtx"}));
    auto set = std::make_unique<NuvorTextureSequence>(engine.root.get());
    set->LoadSequence("spark", "fx\\spark");
    const ResHandle frame = set->FindSequence("spark")->frames.at(0);
    ASSERT_NE(Manager().FindResource(frame), nullptr);
    set.reset();
    EXPECT_EQ(Manager().FindResource(frame), nullptr);
}

TEST(TextureSequencePlayer, OnePassASecondFromTheFirstQuery) {
    TextureSequence sequence;
    for (uint32_t i = 0; i < 4; ++i) sequence.frames.push_back(ResHandle(50u << 16 | 160u, 10 + i));
    sequence.frameCount = 4;
    kit::ScriptedClock clock;
    TextureSequencePlayer player(&sequence, 8);
    EXPECT_EQ(player.GetValue(), 8);
    clock.AdvanceMs(5000);  // the clock before the first query does not count
    EXPECT_EQ(player.GetFrame().word2, 10u);
    const struct {
        uint64_t ms;
        uint32_t frame;
    } steps[] = {{300, 11}, {690, 13}, {10, 10}, {1250, 11}};
    for (const auto& step : steps) {
        clock.AdvanceMs(step.ms);
        EXPECT_EQ(player.GetFrame().word2, step.frame) << step.ms;
    }
    // Re-assigning restarts the player.
    player.Assign(&sequence, 8);
    clock.AdvanceMs(700);
    EXPECT_EQ(player.GetFrame().word2, 10u);
    EXPECT_EQ(player.GetFrameAt(1.0).word2, 10u);  // a clock behind the start answers frame 0

    // No sequence, or one without frames, plays the null handle.
    TextureSequence empty;
    TextureSequencePlayer silent(&empty, 8);
    EXPECT_TRUE(silent.GetFrame().IsNull());
    TextureSequencePlayer none;
    EXPECT_TRUE(none.GetFrame().IsNull());
}

}  // namespace
