// The answers of group 0x1B: hand-written bodies laid out from the answer tables, and the chat lines,
// item block and player display they give.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Checks the answer handlers by dispatching byte bodies built by hand and comparing the chat text
// and player state that result. SetUp registers the handlers on the disposer and makes the
// fixture's player the global one; a test then passes a body and opcode to Lines, which returns
// what the recording chat window caught. The tests of the item block and of hiding also read the
// slot manager's lock or the other player's flags afterwards. The global player pointer is shared
// state: tests change its authority or clear it, and TearDown resets it before the player is
// destroyed.
class GmAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        RegisterGmCommandProtocols(core);
        player.SetCharacterId(500);
        player.name = "Me";
        ASSERT_NE(player.GetItemSlotManager(), nullptr);
        player.GetItemSlotManager()->SetOwner(&player);
        g_pPlayerEntity = &player;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player_.reset();
        ResetPerformanceTimer();
    }
    // Clearing the window first limits the result to this one body's lines. The dispatch must
    // return 0 even for failed or short bodies, so a dropped answer shows as an empty list and not
    // as a dispatch error.
    std::vector<std::string> Lines(const std::vector<uint8_t>& body, uint32_t opcode) {
        window.lines.clear();
        EXPECT_EQ(kit::DispatchBody(core, opcode, body), 0);
        std::vector<std::string> out;
        for (const auto& line : window.lines) out.push_back(line.text);
        return out;
    }

    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    // A text id appears in the expected lines as T and its number, such as T1064, so the tests
    // don't depend on real wording.
    kit::ChatTexts texts{522,     1063,    1064,    1065,    1066,    2338,    2339,    2341,    517,     600025,  5036,
                         8012,    7608,    70386,   11106,   11107,   11108,   11109,   11110,   11111,   110055,  110056,
                         1900028, 1900029, 1900031, 1905223, 1905224, 1905230, 1905231, 1905232, 1905233, 1905234,
                         1905235, 1905236, 1905237, 1905238, 1905239, 1905240, 1905241, 1905242, 1905243, 1905244,
                         1905245, 1905246, 1905247};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;  // the factory gives players their slot managers
    kit::TempDataRoot root;
    // Members initialise in declaration order, so root must stay declared above this one: the
    // lambda writes the item data there before the manager is constructed on that path.
    std::unique_ptr<NuvorItemManager> items = [this] {
        kit::WriteRequiredItemData(root);
        return std::make_unique<NuvorItemManager>(root.Path(), 0);
    }();
    // Held by pointer so that TearDown can destroy the player while the world and item manager
    // still exist. The reference below must not be used after that reset.
    std::unique_ptr<CPlayer> player_ = std::make_unique<CPlayer>();
    CPlayer& player = *player_;
};

// The lines as the chat sink shows them: two blanks together read as one, none at a line's ends.
TEST_F(GmAnswers, CharacterInformationLines) {
    // The body carries each maximum before its current value (900 then 850, 300 then 120), while
    // the printed line puts the current value first. Type 0x30105 prints in decimal as 196869.
    const auto body = kit::BodyOf(kit::LeBytes()
                               .U8(0).U32(0x30105).U32(901).F32(1.5f).F32(2.0f).F32(-3.25f).I16(42)
                               .Text("Hero", 16).I32(900).I32(850).I32(300).I32(120).U64(1234567890123ULL));
    ASSERT_EQ(body.size(), 63u);
    EXPECT_EQ(Lines(body, 0x1B05), (std::vector<std::string>{
        "ID type:196869, id:901", "pos x:1.500000, y:2.000000, z:-3.250000", "level : 42", "Hero",
        "hp:850 maxhp:900, mp:120 maxmp:300", "money : 1234567890123"}));
    // A result other than 0 prints nothing; a short body neither.
    auto failed = body;
    failed[0] = 3;
    EXPECT_TRUE(Lines(failed, 0x1B05).empty());
    // 62 bytes lack just the last byte of the money, yet the complete fields before it must not be
    // printed either.
    EXPECT_TRUE(Lines(std::vector<uint8_t>(body.begin(), body.begin() + 62), 0x1B05).empty());
}

TEST_F(GmAnswers, FullCharacterInformationLinesInOrder) {
    kit::LeBytes b;
    b.U8(0).I32(11).I32(22).F32(1.0f).F32(2.0f).F32(3.0f).I16(33);
    // At places the next field at an absolute offset, leaving stretches the test gives no values.
    // Distinct numbers such as 44, 55 and 66 make a field read from the wrong offset show up in
    // the lines.
    b.At(47).I32(44).At(55).I32(55).I32(66).I32(77);
    b.At(95).I16(88).I16(99);
    b.At(199).Text("Second", 16).U64(1234567).U64(0).U64(1000).U64(999);
    // 90061 seconds is 86400 + 3600 + 60 + 1, so the last expected line shows a 1 for each of its
    // four units. The name here is printed twice, first of all and again after "Second".
    b.At(247).I16(0).I16(5).Text("Hero", 21).I32(0).I32(90061).U8(7).I32(-1).I32(2);
    const auto body = kit::BodyOf(b);
    ASSERT_EQ(body.size(), 289u);
    // The name is taken from the model because it may be empty; the expected line then has one
    // blank fewer, as the sink joins double blanks.
    const std::string grade5 = GuildDataManager::GetGradeName(5);
    EXPECT_EQ(Lines(body, 0x1B19), (std::vector<std::string>{
        "Hero", "T1905234 22, T1905235 11", "T19052371.000000, T19052382.000000, T19052393.000000", "T1905236 33",
        "T11106:88, T11107:99", "T11108:44, T11109:55", "T11110:66, T11111:77", "T1905240 1,234,567",
        "T1905241 0", "T1905242 1,000", "T1905243 999", GuildDataManager::GetGuildLevelText(0).empty() ? "T1905244 (0)" : "T1905244 " + GuildDataManager::GetGuildLevelText(0) + " (0)",
        grade5.empty() ? "T1905245 GuildGrade: (5)" : "T1905245 GuildGrade: " + grade5 + " (5)", "Second", "Hero", "T1900028: 7(T1900029)", "T1905246 -1 T1905247 2",
        "T1900031 : 1 T517 1 T600025 1 T5036 1 T8012"}));
}

TEST_F(GmAnswers, ListDumpPrintsAtMostSixtyEntries) {
    kit::LeBytes b;
    // The count of 61 is one more than both the limit and the entries present. An entry takes 18 +
    // 21 + 2 = 41 bytes, so the body is 4 + 60 * 41 = 2464.
    b.U8(0).U8(0).I16(61);
    for (int i = 0; i < 60; ++i) b.Text("F" + std::to_string(i), 18).Text("S" + std::to_string(i), 21).I16(int16_t(i - 1));
    const auto body = kit::BodyOf(b);
    ASSERT_EQ(body.size(), 2464u);
    const auto lines = Lines(body, 0x1B26);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0], "(F0)(S0)(-1)");
    EXPECT_EQ(lines[59], "(F59)(S59)(58)");
    auto negative = body;
    // Bytes 2 and 3 become -1 as a signed 16-bit count, which must print nothing; read as unsigned
    // it would be 65535 and list entries.
    negative[2] = 0xFF;
    negative[3] = 0xFF;
    EXPECT_TRUE(Lines(negative, 0x1B26).empty());
    auto none = body;
    none[2] = none[3] = 0;
    EXPECT_EQ(Lines(none, 0x1B26), std::vector<std::string>{"(0)(T7608)"});
    auto code = body;
    // A result other than 0 wins over the count, which is still 61 here: the code and its text are
    // printed and no entries.
    code[0] = 29;
    EXPECT_EQ(Lines(code, 0x1B26), std::vector<std::string>{"(29)(T70386)"});
}

TEST_F(GmAnswers, WarTimesInLocalTime) {
    const char* before = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer
    // serves just to tell whether TZ was set.
    const std::string saved = before ? before : "";
    // The POSIX sign counts hours west of UTC, so minus two means 10:00 UTC reads as 12:00.
    setenv("TZ", "UTC-2", 1);  // two hours east of UTC
    tzset();
    // 2026-12-16 10:00:00 UTC, and 61 s and one day later.
    const uint32_t t = 1797415200u;
    const auto lines = Lines(kit::BodyOf(kit::LeBytes(14).At(0).U8(0).U32(t).U32(t + 61).U32(t + 86400)), 0x1B29);
    // The zone belongs to the whole process, so it is put back before the comparison; otherwise
    // later tests would run two hours off.
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(lines, (std::vector<std::string>{"Application_End [2026-12-16 12:0:0]", "Wait_End [2026-12-16 12:1:1]",
                                               "War_End [2026-12-17 12:0:0]"}));
}

TEST_F(GmAnswers, ServerTimePrintsAndLeavesTheClockAlone) {
    const std::time_t now = std::time(nullptr);
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).U16(1999).U8(1).U8(2).U8(3).U8(4).U8(5)), 0x1B12),
              std::vector<std::string>{"1999-1-2 3:4:5T110055"});
    // The body's date is in 1999, so a handler that set the system clock from it would miss this
    // five-second margin by decades.
    EXPECT_LT(std::abs(double(std::time(nullptr) - now)), 5.0);
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(1).U16(1999).U8(1).U8(2).U8(3).U8(4).U8(5)), 0x1B12),
              std::vector<std::string>{"T110056"});
}

TEST_F(GmAnswers, ConsignmentReportsForGameMastersOnly) {
    // The leading 9 does not suppress the line, so this byte is not handled as a failure result
    // the way it is in other answers.
    const auto body = kit::BodyOf(kit::LeBytes().U8(9).Text("Alpha", 21).Text("Beta", 16));
    // 10 and 11 are the two sides of the limit: the report needs an authority above 10.
    player.authorityLevel = 10;
    EXPECT_TRUE(Lines(body, 0x1B10).empty());
    player.authorityLevel = 11;
    EXPECT_EQ(Lines(body, 0x1B10), std::vector<std::string>{"_CONSIGN : (AlphaT1905232BetaT1905233"});
}

TEST_F(GmAnswers, ItemBlockAndRestrictionOfTheLocalPlayerAndOthers) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // Switch 0 naming the local player puts the block on.
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).U8(0).Text("Me", 29)), 0x1B17), std::vector<std::string>{"T1064"});
    // The lock is the inverse of the switch byte: 0 sets it to 1, and 1 clears it to 0.
    EXPECT_EQ(slots->itemLock, 1);
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).U8(1).Text("Me", 29)), 0x1B17), std::vector<std::string>{"T1065"});
    EXPECT_EQ(slots->itemLock, 0);
    // For another player the name goes before the text, whereas the local player's own lines carry
    // no name.
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).U8(1).Text("Ann", 29)), 0x1B17), std::vector<std::string>{"Ann T1065"});
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).U8(0).Text("Ann", 29)), 0x1B17), std::vector<std::string>{"AnnT1063"});
    // A name that fills its field without an end is not printed.
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(4).U8(0).Text(std::string(29, 'x'), 29)), 0x1B17),
              std::vector<std::string>{"T1066"});
    EXPECT_EQ(Lines(kit::BodyOf(kit::LeBytes().U8(0).I32(15).Text("Ann", 29)), 0x1B16),
              std::vector<std::string>{"AnnT2338 15 T2339"});
    // Without a local player nothing happens.
    g_pPlayerEntity = nullptr;
    EXPECT_TRUE(Lines(kit::BodyOf(kit::LeBytes().U8(0).U8(0).Text("Me", 29)), 0x1B17).empty());
    EXPECT_TRUE(Lines(kit::BodyOf(kit::LeBytes().U8(0).I32(15).Text("Ann", 29)), 0x1B16).empty());
}

TEST_F(GmAnswers, HidePlayerHidesAShownPlayer) {
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x104, 900).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    // Starts from a shown player with no condition set, so the changes below can come from the
    // messages alone.
    other->SetConditionFlags(0);
    EXPECT_EQ(other->shownFlag, 1);
    // Lines is used here just to dispatch, and its result is dropped. The last byte chooses the
    // action: 1 hides the player with id 900 and 2 shows it again, and the condition bit and
    // shownFlag must change together.
    Lines(kit::BodyOf(kit::LeBytes().U32(0).U32(900).U8(1)), 0x1B1F);
    EXPECT_NE(other->conditionWord & CPlayer::kHidden, 0u);
    EXPECT_EQ(other->shownFlag, 0);
    Lines(kit::BodyOf(kit::LeBytes().U32(0).U32(900).U8(2)), 0x1B1F);
    EXPECT_EQ(other->conditionWord & CPlayer::kHidden, 0u);
    EXPECT_EQ(other->shownFlag, 1);
}

}  // namespace
