// The quest manager against the server double: its requests byte for byte, its answers, objective
// reports and counts, NPC marks and talks, dialog files, ranking lists and the login restore.
#include "Actor/SceneGraph.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "Network/CharacterClassMessages.h"
#include "Network/GuildMessages.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ContentsManager.h"
#include "effectengine/BgmMgr.h"
#include "tables/RegionMgr.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

constexpr int32_t kQuestGiver = 0x50101, kFinisher = 0x50102;

class QuestSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::QuestFile file;
        // 1: a Goto objective on the finisher; 2: a kill objective of five, repeatable; 3: six
        // reward items of which two are picked; 4: chained after 1; 5: a timed ranking quest of 30 minutes.
        kit::QuestRecord letter;
        letter.questId = 1;
        letter.npcId = kQuestGiver;
        letter.completeNpcId = kFinisher;
        letter.name = "A letter";
        letter.objectives = {kit::GotoObjective(1, 0, kFinisher)};
        kit::QuestRecord wolves;
        wolves.questId = 2;
        wolves.npcId = kQuestGiver;
        wolves.completeNpcId = kQuestGiver;
        wolves.repeatable = 1;
        wolves.questLevel = 120;
        wolves.objectives = {kit::KillObjective(2, 0, {0x330001}, 5)};
        kit::QuestRecord rewards;
        rewards.questId = 3;
        rewards.npcId = kQuestGiver;
        rewards.rewardChoiceCount = 2;
        for (int i = 0; i < 6; ++i) rewards.rewardItems.push_back({0x280010 + i, 1});
        kit::QuestRecord next;
        next.questId = 4;
        next.npcId = kQuestGiver;
        next.prerequisite = 1;
        kit::QuestRecord ranking;
        ranking.questId = 5;
        ranking.npcId = kFinisher;
        ranking.completeNpcId = kFinisher;
        ranking.scheduled = 1;
        ranking.rankingLimit = 30;
        ranking.startHour = 22;
        ranking.startMinute = 50;
        ranking.openMinutes = 90;
        kit::QuestRecord change;
        change.questId = 9;
        change.npcId = kQuestGiver;
        change.completeNpcId = 0x50300;
        change.classChange = 5;
        // 12: three quest items (kind 0x35) to bring, from an NPC of its own.
        kit::QuestRecord bag;
        bag.questId = 12;
        bag.npcId = 0x50999;
        bag.completeNpcId = 0x50999;
        bag.objectives = {kit::GetObjective(12, 0, 0x350007, 3)};
        // 13: walk into the sample world's town room (region 1, room 1), from an NPC of its own.
        kit::QuestObjective intoTown;
        intoTown.type = 4;
        intoTown.questId = 13;
        intoTown.own = kit::LeBytes().I32(1).I32(1).I32(1).Str();
        kit::QuestRecord walk;
        walk.questId = 13;
        walk.npcId = 0x50998;
        walk.completeNpcId = 0x50998;
        walk.objectives = {intoTown};
        file.records = {letter, wolves, rewards, next, ranking, change, bag, walk};
        root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
        quests = std::make_unique<QuestSystemManager>(root.Path());
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(world.Scene()));
        g_pPlayerEntity = player;
        g_pSceneGraph = &world.Scene();
        RegisterQuestProgressProtocols(core);
        RegisterCharacterClassProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }

    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body, const std::function<bool()>& done) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 500 && !done(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << std::hex << opcode;
    }
    void AcceptNow(int id) {
        quests->OpenQuestRequest(id);
        Sent(1);
        Answer(0x1A03, kit::BytesOf(kit::LeBytes().U8(0).U32(uint32_t(id))), [&] { return quests->IsQuestAccepted(id); });
    }
    std::string LastLine() const { return window.lines.empty() ? "" : window.lines.back().text; }
    void SetContent(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_0_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{{1100019, 1400037, 1600022, 1100007, 1100015, 9000023, 1100021, 600000, 600014, 518, 5036, 8012}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    std::unique_ptr<QuestSystemManager> quests;
    CPlayer* player = nullptr;
    kit::GameServerDouble server;
};

TEST_F(QuestSystemTest, RequestsGoOutOneAtATimeWithTheirBodies) {
    // No dialogs: the offer goes straight to the accept request; a second one waits for the answer.
    quests->OpenQuestRequest(1);
    quests->RequestAcceptQuest(quests->GetCurrentQuest());
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A03);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(1)));
    EXPECT_TRUE(Sent(0).empty());
    // Result 29: its box, the chat line, and the current quest is dropped.
    Answer(0x1A03, kit::BytesOf(kit::LeBytes().U8(29).U32(1)), [&] { return !quests->IsRequestPending(); });
    EXPECT_EQ(quests->GetCurrentQuest(), nullptr);
    EXPECT_EQ(LastLine(), "T1100019");
    EXPECT_FALSE(quests->IsQuestAccepted(1));

    AcceptNow(1);
    EXPECT_EQ(quests->FindAcceptedQuest(1)->GetState(), QuestSystem::kAccepted);
    EXPECT_TRUE(Sent(0).empty());  // accepted once: no second request after the confirmation

    AcceptNow(3);
    QuestSystem* rewards = quests->FindAcceptedQuest(3);
    const uint8_t picked[6] = {0, 1, 0, 0, 1, 0};
    rewards->SetRewardChoicesFromFlags(picked, 6);
    quests->RequestGiveUpQuest(quests->FindAcceptedQuest(1));
    quests->RequestCompleteQuest(rewards, -1);  // waits: the give-up is unanswered
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A05);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(1)));
    Answer(0x1A05, kit::BytesOf(kit::LeBytes().U32(1).U8(0)), [&] { return !quests->IsQuestAccepted(1); });
    EXPECT_EQ(LastLine(), "[ A letter ]T9000023");
    quests->RequestCompleteQuest(rewards, -1);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A09);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(3).I32(1).I32(4).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1)));
    Answer(0x1A09, kit::BytesOf(kit::LeBytes().U8(5).U32(3)), [&] { return !quests->IsRequestPending(); });
    EXPECT_EQ(rewards->GetState(), QuestSystem::kRefused);
    EXPECT_EQ(LastLine(), "T1100021");
}

TEST_F(QuestSystemTest, TwentyAcceptedQuestsRefuseAnotherStart) {
    std::vector<std::unique_ptr<QuestSystem>> fillers;
    for (int i = 0; i < 20; ++i) {
        fillers.push_back(std::make_unique<QuestSystem>(quests->GetQuestInfoMap().Find(2)));
        quests->AddAcceptedQuest(fillers.back().get());
    }
    quests->OpenQuestRequest(1);
    EXPECT_EQ(quests->GetCurrentQuest(), nullptr);
    EXPECT_TRUE(Sent(0).empty());
    for (auto& quest : fillers) quests->RemoveAcceptedQuest(quest.get());
}

TEST_F(QuestSystemTest, ObjectiveReportsAndKillCounts) {
    AcceptNow(2);
    // Kill counts 4 and 5 of 5: the second fulfils the objective, which reports its record index.
    Answer(0x1A06, kit::BytesOf(kit::LeBytes().U32(2).U8(0).U16(4)), [&] { return quests->GetLastKillValue(2, 0) == 4; });
    EXPECT_TRUE(Sent(0).empty());
    Answer(0x1A06, kit::BytesOf(kit::LeBytes().U32(2).U8(0).U16(5)), [&] { return quests->GetLastKillValue(2, 0) == 5; });
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A04);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(2).U8(0)));
    // The answer completes the objective at that position and notes it.
    Answer(0x1A04, kit::BytesOf(kit::LeBytes().U8(0).U32(2).U8(0)), [&] { return quests->WasSubQuestConfirmed(2, 0); });
    SubQuestSystem* kill = quests->FindAcceptedQuest(2)->GetSubQuest(0);
    EXPECT_EQ(kill->GetState(), SubQuestSystem::kConfirmed);
    std::string text;
    kill->GetProgressText(text);
    EXPECT_EQ(text, " ( 5 / 5 )");
    // A position beyond the five notes completes nothing and leaves the notes alone.
    quests->OnSubQuestComplete(2, 7);
    EXPECT_TRUE(quests->WasSubQuestConfirmed(2, 0));
}

TEST_F(QuestSystemTest, TheLastGotoObjectiveStartsTheCompletion) {
    AcceptNow(1);
    QuestSystem* letter = quests->FindAcceptedQuest(1);
    EXPECT_TRUE(letter->HasGotoTarget(kFinisher));
    EXPECT_TRUE(quests->OnNpcTalk(kFinisher));  // the Goto objective takes the talk and reports
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(1).U8(0)));
    Answer(0x1A04, kit::BytesOf(kit::LeBytes().U8(0).U32(1).U8(0)), [&] { return quests->IsRequestPending(); });
    EXPECT_EQ(letter->GetState(), QuestSystem::kCompleting);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A09);
    // Refused by the server: a talk to the finisher opens the completion again, and once more
    // through the counter when nothing else is there.
    Answer(0x1A09, kit::BytesOf(kit::LeBytes().U8(17).U32(1)), [&] { return !quests->IsRequestPending(); });
    EXPECT_EQ(letter->GetState(), QuestSystem::kRefused);
    EXPECT_TRUE(quests->OnNpcTalk(kFinisher));
    EXPECT_EQ(letter->GetState(), QuestSystem::kCompleting);
    Sent(1);
    Answer(0x1A09, kit::BytesOf(kit::LeBytes().U8(5).U32(1)), [&] { return !quests->IsRequestPending(); });
    EXPECT_TRUE(quests->OnNpcTalk(kFinisher));
    EXPECT_EQ(letter->GetState(), QuestSystem::kCompleting);
    Sent(1);
    // Done: the quest leaves the accepted list for the completed one.
    Answer(0x1A09, kit::BytesOf(kit::LeBytes().U8(0).U32(1)), [&] { return quests->IsQuestCompleted(1); });
    EXPECT_FALSE(quests->IsQuestAccepted(1));
}

TEST_F(QuestSystemTest, WalkingIntoTheSampleTownRoomReportsTheMovementObjective) {
    // The sample world's region grid and tables as the tools lay them into the game folder: the
    // start point lies on the meadow (region 1, no room), the town room (1, 1) west of it.
    kit::TempDataRoot game;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(game, why)) << why;
    ASSERT_NE(CreateRegionMgr((game.Path() + "/data").c_str(), (game.Path() + "\\world\\region").c_str()), nullptr);
    struct RegionsGone {
        ~RegionsGone() { DestroyRegionMgr(); }
    } regionsGone;
    AcceptNow(13);
    CBgmMgr music;
    // The music manager looks at the listener once more than a second has gathered.
    auto follow = [&] {
        music.SetListenerPosition(player->GetX(), 0, player->GetZ());
        music.Update(1.5);
    };
    player->SetPosition(296056, 0, 285486);
    follow();
    follow();
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(CRegionMgr::GetInstance()->GetRoomId(player->GetX(), player->GetZ()), 0);
    // A step within the meadow changes neither region nor room.
    player->SetPosition(296056 - 1024, 0, 285486);
    follow();
    EXPECT_TRUE(Sent(0).empty());
    // Into the town: the room changes, the movement objective matches and reports its index.
    player->SetPosition(262144 + 45 * 512 + 256, 0, 285486);
    ASSERT_EQ(CRegionMgr::GetInstance()->GetRoomId(player->GetX(), player->GetZ()), 1);
    follow();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A04);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(13).U8(0)));
    // Staying in the room fires nothing more.
    follow();
    EXPECT_TRUE(Sent(0).empty());
    Answer(0x1A04, kit::BytesOf(kit::LeBytes().U8(0).U32(13).U8(0)), [&] { return quests->WasSubQuestConfirmed(13, 0); });
}

TEST_F(QuestSystemTest, MarksFollowTheQuests) {
    auto* giver = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kQuestGiver & 0xFFFF, 7).Insert(world.Scene()));
    auto* finisher = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kFinisher & 0xFFFF, 8).Insert(world.Scene()));
    ASSERT_NE(giver, nullptr);
    ASSERT_NE(finisher, nullptr);
    quests->RefreshNpcQuestMark(kQuestGiver, *giver);
    EXPECT_EQ(giver->GetQuestMark(), 0);  // quests to take
    AcceptNow(1);
    quests->RefreshNpcQuestMark(kFinisher, *finisher);
    EXPECT_EQ(finisher->GetQuestMark(), 1);  // its Goto objective is the current one on the finisher
    EXPECT_EQ(quests->GetNpcMiniMapMark(kFinisher), 2);
    // A completed repeatable quest is offered again.
    AcceptNow(2);
    quests->FindAcceptedQuest(2)->GetSubQuest(0)->SetState(SubQuestSystem::kConfirmed);
    quests->RequestCompleteQuest(quests->FindAcceptedQuest(2), -1);
    Sent(1);
    Answer(0x1A09, kit::BytesOf(kit::LeBytes().U8(0).U32(2)), [&] { return !quests->IsQuestAccepted(2); });
    EXPECT_FALSE(quests->IsQuestCompleted(2));
    EXPECT_EQ(quests->GetQuestAvailabilityById(2, nullptr), 2);
    quests->RefreshNpcQuestMark(kQuestGiver, *giver);
    EXPECT_EQ(giver->GetQuestMark(), 0);
}

TEST_F(QuestSystemTest, ARankingQuestWithAStoppedClockEndsTheTalkSearch) {
    SetContent(73, true);
    AcceptNow(5);
    AcceptNow(1);
    EXPECT_FALSE(quests->OnNpcTalk(kFinisher));  // the ranking quest comes first and its clock stands
    quests->OnTimedQuestEvent(5, 6);
    EXPECT_TRUE(quests->FindAcceptedQuest(5)->IsRankingTimerRunning());
    EXPECT_TRUE(quests->OnNpcTalk(kFinisher));
}

TEST_F(QuestSystemTest, DialogFilesAndTextBoxes) {
    // The lines join into one text with a blank between sentences, none doubled.
    root.WriteFile("QuestDialog/plain.txt", "Bring the letter.\r\nWill you?\nIt is signed here. \n\nGood.");
    std::string text = "x";
    EXPECT_TRUE(quests->LoadPlainDialogFile("plain.txt", text));
    EXPECT_EQ(text, "Bring the letter. Will you? It is signed here. Good.");
    EXPECT_TRUE(quests->LoadDialogFile("plain.txt", text));
    EXPECT_EQ(text, "Bring the letter. Will you? It is signed here. Good.");
    // CR LF ends a line; a lone CR is the line's own byte, as a text stream reads it.
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
    } crCases[] = {
        {"a\rb\n", {"a\rb"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"a\r", {"a\r"}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const auto& c : crCases) {
        root.WriteFile("QuestDialog/cr.txt", c.bytes);
        std::vector<std::string> lines;
        EXPECT_TRUE(quests->LoadPlainDialogLines("cr.txt", lines));
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    // A name that leaves the folder loads nothing.
    root.WriteFile("secret.txt", "no");
    EXPECT_FALSE(quests->LoadDialogFile("..\\secret.txt", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(quests->LoadPlainDialogFile("../secret.txt", text));
    EXPECT_FALSE(quests->LoadDialogFile("", text));
    // A packed-folder file of 2048 bytes opens but gives no text; 2047 bytes give it all.
    root.WriteFile("bitmaps/interface4/QuestDialog/big.txt", std::string(2048, 'q'));
    root.WriteFile("bitmaps/interface4/QuestDialog/fits.txt", std::string(2047, 'q'));
    EXPECT_TRUE(quests->LoadPackedDialogFile("big.txt", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(quests->LoadPackedDialogFile("fits.txt", text));
    EXPECT_EQ(text.size(), 2047u);

    const struct {
        std::string in;
        std::vector<std::string> out;
    } cases[] = {{"x\n", {"x"}}, {"\n", {""}}, {"", {""}}, {"a\nb\nc", {"a", "b", "c"}}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        QuestSystemManager::SplitLines(c.in, lines);
        EXPECT_EQ(lines, c.out) << c.in;
    }
}

TEST_F(QuestSystemTest, RankingAnswersAndSchedules) {
    SetContent(73, true);
    auto row = [](kit::LeBytes& b, const char* name, int32_t seconds) {
        std::string field(33, '\0');
        std::copy(name, name + std::strlen(name), field.begin());
        b.I32(0).Bytes(field).I32(seconds);
    };
    kit::LeBytes three;
    three.U8(0).U32(5).I32(1).I32(3);
    row(three, "Ann", 3725);
    row(three, "Bo", 60);
    row(three, "Cy", 1);
    three.Zeros(7 * 41);
    ASSERT_EQ(three.Str().size(), 423u);
    // Without the dialog host nothing is shown; the answer is read all the same without harm.
    const std::string body = three.Str();
    quests->OnRankingList(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // A count beyond the rows the body carries is held to them.
    kit::LeBytes lying;
    lying.U8(0).U32(5).I32(0).I32(10);
    row(lying, "Ann", 1);
    const std::string shortBody = lying.Str();
    quests->OnRankingList(reinterpret_cast<const uint8_t*>(shortBody.data()), shortBody.size());

    const CQuestInfo* ranking = quests->GetQuestInfoMap().Find(5);
    std::string end;
    quests->GetEndTimeText(ranking, end);
    EXPECT_NE(end.find(": 0"), std::string::npos) << end;
    EXPECT_NE(end.find(" 20"), std::string::npos) << end;
    std::string hms;
    QuestSystemManager::FormatHoursMinutes(3725, hms);
    EXPECT_EQ(hms, "01T518 02T5036");
}

TEST_F(QuestSystemTest, LoginListsRestoreTheQuestsAndGameStartSendsTheReports) {
    // Quest 2 (kill 5) restored from a 58-byte entry with a count already at 5: one report at start;
    // an entry of 95 bytes restores the ranking quest with 2400 s to go of its 30 minutes.
    const std::string completed = kit::LeBytes().I32(1).U8(3).I32(2).U8(1).Str();
    quests->OnCompletedQuestList(reinterpret_cast<const uint8_t*>(completed.data()), 2);
    EXPECT_TRUE(quests->IsQuestCompleted(1));
    EXPECT_FALSE(quests->IsQuestCompleted(2));  // repeatable: only its value
    EXPECT_EQ(quests->GetCompletedValue(2), 1);

    kit::LeBytes entry;
    entry.I32(2).U8(0).U16(0).U16(5).U8(0).U16(0).Zeros(58 - 12);
    quests->RestoreAcceptedQuest(reinterpret_cast<const uint8_t*>(entry.Str().data()));
    ASSERT_TRUE(quests->IsQuestAccepted(2));
    EXPECT_EQ(quests->FindAcceptedQuest(2)->GetState(), QuestSystem::kRestored);
    EXPECT_EQ(quests->FindAcceptedQuest(2)->GetSubQuest(0)->GetCount(), 5);

    SetContent(73, true);
    quests->SetServerTime(1000);
    kit::LeBytes ex;
    ex.I32(5).U8(0).U16(0).Zeros(70 - 7).Zeros(4).I32(3400).Zeros(16).U8(9);
    ASSERT_EQ(ex.Str().size(), 95u);
    quests->RestoreAcceptedQuestEx(reinterpret_cast<const uint8_t*>(ex.Str().data()));
    QuestSystem* ranking = quests->FindAcceptedQuest(5);
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->GetRemainingSeconds(), 1800);  // more than the limit: held at it, clock stopped
    EXPECT_FALSE(ranking->IsRankingTimerRunning());
    EXPECT_EQ(ranking->GetListValue(), 9);

    // An expired ranking quest is given up at start; pending reports with index 255 or id -1 are dropped.
    quests->AddPendingSubQuestReport(-1, 0);
    quests->AddPendingSubQuestReport(2, 255);
    kit::LeBytes expired;
    expired.I32(5).U8(0).U16(0).Zeros(67).I32(900).Zeros(16).U8(0);
    quests->RemoveAcceptedQuest(ranking);
    quests->RestoreAcceptedQuestEx(reinterpret_cast<const uint8_t*>(expired.Str().data()));
    quests->OnGameStart();
    auto f = Sent(2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].opcode, 0x1A04);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(2).U8(0)));
    EXPECT_EQ(f[1].opcode, 0x1A05);
    EXPECT_EQ(f[1].body, kit::BytesOf(kit::LeBytes().U32(5)));
    EXPECT_EQ(quests->GetPendingReportCount(), 0u);
}

// The guild founded through the guild-creation quest: that quest and those before it in its chain
// are no longer completed; a refusal leaves them so.
TEST_F(QuestSystemTest, FoundingTheGuildReopensTheFoundingChain) {
    GuildDataManager guilds;
    RegisterGuildProtocols(core);
    const std::string completed = kit::LeBytes().I32(1).U8(0).I32(4).U8(0).I32(3).U8(0).Str();
    quests->OnCompletedQuestList(reinterpret_cast<const uint8_t*>(completed.data()), 3);
    ASSERT_TRUE(quests->IsQuestCompleted(4));
    Answer(0x2101, kit::BytesOf(kit::LeBytes().U8(5).U32(4)), [] { return true; });
    for (int i = 0; i < 50; ++i) core.ProcessNetwork(kFrameGame), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(quests->IsQuestCompleted(4));
    Answer(0x2101, kit::BytesOf(kit::LeBytes().U8(0).U32(4)), [&] { return !quests->IsQuestCompleted(4); });
    EXPECT_FALSE(quests->IsQuestCompleted(1));  // 4 follows 1
    EXPECT_TRUE(quests->IsQuestCompleted(3));
}

// Throwing an item away asks first while an accepted quest still needs it; other items, and the
// same item once the quest is no longer under way, go without a word.
TEST_F(QuestSystemTest, AQuestItemStillNeededIsKept) {
    EXPECT_FALSE(quests->CheckQuestItemUse(0x350007));
    AcceptNow(12);
    EXPECT_TRUE(quests->CheckQuestItemUse(0x350007));
    EXPECT_FALSE(quests->CheckQuestItemUse(0x350008));
    EXPECT_FALSE(quests->CheckQuestItemUse(0x280010));  // not a quest item
    quests->RequestGiveUpQuest(quests->FindAcceptedQuest(12));
    Sent(1);
    Answer(0x1A05, kit::BytesOf(kit::LeBytes().U32(12).U8(0)), [&] { return !quests->IsQuestAccepted(12); });
    EXPECT_FALSE(quests->CheckQuestItemUse(0x350007));
}

TEST_F(QuestSystemTest, ClassChangeRequestsNeedLevelFifty) {
    QuestSystemManager& local = *quests;
    const uint32_t filedType = player->key.type;  // the scene files the player under its first key
    player->key.type = 0x30105;
    const CQuestInfo* record = local.GetQuestInfoMap().Find(9);
    player->GetStatus()->level = 49;
    local.RequestClassChange(record);
    EXPECT_TRUE(Sent(0).empty());
    player->GetStatus()->level = 50;
    local.RequestClassChange(record);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x180B);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(0x50300).U32(0).U32(9).U32(0x30107)));
    player->key.type = filedType;
}

}  // namespace
