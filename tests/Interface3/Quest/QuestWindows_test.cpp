// The quest and achievement windows on the project's own layouts, against the server double: the
// achievement answers and title messages through the title window (445) and the status page, the
// party share notices through the quest information window (458) and the share offer (459), the
// give-up confirmation (463), and the tracker's rows, filters, levels and colours (455).
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Interface3/Quest/UIQuestSharingAllow.h"
#include "Network/Disposer.h"
#include "Network/PartyMessages.h"
#include "Network/QuestProgressMessages.h"
#include "Skill/PartyMgr.h"
#include "app/ContentsManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/CharacterTableSchemas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

std::vector<uint8_t> Bytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

constexpr int32_t kGiver = 0x50101;
constexpr int32_t kTitleA = 0x510007, kTitleB = 0x510008;

class QuestWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        kit::WriteRequiredItemData(images.root);
        kit::RecordFileBuilder titles(AchieveTableLayout());
        titles.Add().Set("ID", kTitleA).Set("KoreanName", "Pathfinder").Set("AchieveType", 2);
        titles.Add().Set("ID", kTitleB).Set("KoreanName", "Hunter").Set("AchieveType", 3);
        titles.WriteTo(images.root, "data/Achieve.bin");
        // Achievements: 5001 (level 10, title A), 5002 (level 60, title B, one kill objective of
        // three), 5003 hidden, 5004 without a title row.
        kit::QuestFile achieve;
        achieve.kind = 2;
        kit::QuestRecord a;
        a.questId = 5001;
        a.name = "First steps";
        a.questLevel = 10;
        a.titleKey = kTitleA;
        kit::QuestRecord b = a;
        b.questId = 5002;
        b.name = "Wolf hunter";
        b.questLevel = 60;
        b.titleKey = kTitleB;
        b.objectives = {kit::KillObjective(5002, 0, {0x330001}, 3)};
        kit::QuestRecord hidden = a;
        hidden.questId = 5003;
        hidden.notOffered = 1;
        kit::QuestRecord untitled = a;
        untitled.questId = 5004;
        untitled.titleKey = -1;
        achieve.records = {a, b, hidden, untitled};
        images.root.WriteFile("data/questAch.bin", kit::MakeQuestFile(achieve));
        kit::QuestFile questsFile;
        kit::QuestRecord letter;
        letter.questId = 1;
        letter.npcId = kGiver;
        letter.name = "A letter";
        letter.objectives = {kit::GotoObjective(1, 0, 0x50999)};
        questsFile.records = {letter};
        images.root.WriteFile("data/quest.bin", kit::MakeQuestFile(questsFile));

        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        quests = std::make_unique<QuestSystemManager>(images.root.Path());
        achievements = std::make_unique<AchieveSystemManager>(images.root.Path());
        world.AddTemplate(0x30100);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        self->name = "Me";
        g_pPlayerEntity = self;
        g_pSceneGraph = &world.Scene();
        characters = new CCharacterWindowManager(&ui);
        titleWindow = new CUIAchieveTitleDlg(&ui);
        tracker = new KavelUIHelper::CUIQuestAlarmList(&ui);
        for (CUIBase* w : std::vector<CUIBase*>{characters, titleWindow, tracker, new CUIQuestGiveUpDlg(),
                                                new KavelUIHelper::CUIQuestSharingAllow()})
            ui.AddWindow(w);
        infos = dynamic_cast<KavelUIHelper::CUIQuestInfos*>(ui.FindWindowById(458));
        RegisterQuestProgressProtocols(core);
        RegisterPartyProtocols(core);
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
    // A frame that must change nothing: sent, then the network turned until it is surely read.
    void Ignored(uint16_t opcode, const std::vector<uint8_t>& body) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 40; ++i) {
            core.ProcessNetwork(kFrameGame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string LastLine() const { return chat.History().empty() ? "" : chat.History().back().text; }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    kit::ChatTexts texts{1100019, 1100007, 1100015, 1600022, 1600023, 60068, 60069, 70432};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<QuestSystemManager> quests;
    std::unique_ptr<AchieveSystemManager> achievements;
    CPlayer* self = nullptr;
    CCharacterWindowManager* characters = nullptr;
    CUIAchieveTitleDlg* titleWindow = nullptr;
    KavelUIHelper::CUIQuestAlarmList* tracker = nullptr;
    KavelUIHelper::CUIQuestInfos* infos = nullptr;
    kit::GameServerDouble server;
};

TEST_F(QuestWindows, AchievementAnswersMoveTheRowsAndTheTitles) {
    // The login lists: categories once, category 0 first; hidden and untitled records are left out.
    titleWindow->OnLoginListsReady();
    EXPECT_EQ(titleWindow->GetCategory(), 0);
    EXPECT_EQ(titleWindow->GetCount(0), 2);
    EXPECT_EQ(titleWindow->GetCount(1), 1);  // "AchieveType" 2
    EXPECT_EQ(titleWindow->GetCount(2), 1);  // 3
    EXPECT_EQ(titleWindow->GetCount(6), 1);  // level 10
    EXPECT_EQ(titleWindow->GetCount(7), 1);  // level 60
    EXPECT_EQ(titleWindow->GetPageCount(), 1);
    EXPECT_EQ(titleWindow->GetRowLook(0), 0);
    EXPECT_EQ(titleWindow->GetSelectedRow(), 0);
    // An empty category: no pages, no highlight; the next page stays within the page count and
    // the first-page button sets page 1.
    titleWindow->SelectCategory(3);
    EXPECT_EQ(titleWindow->GetPageCount(), 0);
    EXPECT_EQ(titleWindow->GetSelectedRow(), -1);
    titleWindow->ChangePage(1);
    EXPECT_EQ(titleWindow->GetPage(), 0);
    titleWindow->ChangePage(-titleWindow->GetPage());
    EXPECT_EQ(titleWindow->GetPage(), 1);
    titleWindow->SelectCategory(0);

    // Start on row 0 goes out as 4 bytes; a refusal shows the catch-all text and starts nothing.
    titleWindow->RequestStartOrGiveUp(true, 0);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A24);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(5001)));
    Answer(0x1A24, Bytes(kit::LeBytes().U8(7).U32(5001)), [&] { return LastLine() == "T1100019"; });
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    // A short answer is refused whole.
    Ignored(0x1A24, kit::ToVector(kit::LeBytes().U8(0).U32(5001).Str().substr(0, 4)));
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    Answer(0x1A24, Bytes(kit::LeBytes().U8(0).U32(5001)), [&] { return achievements->IsQuestAccepted(5001); });
    EXPECT_EQ(titleWindow->GetInProgressCount(), 1);
    EXPECT_EQ(titleWindow->GetRowLook(0), 1);  // in progress

    // The claim answer: completed, a title choice on the status page; the title answer selects it
    // and the player shows the title's name.
    Answer(0x1A27, Bytes(kit::LeBytes().U8(0).U32(5001).U32(1700000000)),
           [&] { return achievements->IsQuestCompleted(5001); });
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    EXPECT_EQ(achievements->GetCompletionTime(5001), 1700000000);
    EXPECT_EQ(titleWindow->GetCompletedCount(), 1);
    EXPECT_EQ(titleWindow->GetInProgressCount(), 0);
    CCharacterStatusWindow& status = characters->GetStatusPage();
    ASSERT_EQ(status.GetChoices().size(), 1u);
    EXPECT_EQ(status.GetChoices()[0].name, "Pathfinder");
    EXPECT_TRUE(status.RequestTitle(1));
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A2A);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(uint32_t(kTitleA))));
    kit::LeBytes title;
    title.U8(0).U32(uint32_t(kTitleA));
    for (int i = 0; i < 44; ++i) title.U32(0);
    Answer(0x1A2A, Bytes(title), [&] { return status.GetCurrentTitleId() == kTitleA; });
    EXPECT_EQ(status.GetSelectedEntry(), 1);
    EXPECT_EQ(status.GetCurrentTitleName(), "Pathfinder");
    EXPECT_EQ(self->GetDisplayName(), "Pathfinder Me");

    // Another player's title notice: an unknown id shows the plain name.
    CPlayer* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 501).At(5, 0, 5).Insert(world.Scene()));
    other->name = "Ann";
    Answer(0x1A2B, Bytes(kit::LeBytes().U8(0).U32(0x30100).U32(501).U32(uint32_t(kTitleB))),
           [&] { return other->GetDisplayName() == "Hunter Ann"; });
    Answer(0x1A2B, Bytes(kit::LeBytes().U8(0).U32(0x30100).U32(501).U32(77)),
           [&] { return other->GetDisplayName() == "Ann"; });

    // The server takes the achievement back: the completed list and the title choices lose it.
    Answer(0x1A2D, Bytes(kit::LeBytes().U32(5001)), [&] { return titleWindow->GetCompletedCount() == 0; });
    EXPECT_FALSE(achievements->IsQuestCompleted(5001));
    EXPECT_TRUE(status.GetChoices().empty());
}

TEST_F(QuestWindows, AchievementKillCountsGiveUpAndAbsentWindow) {
    titleWindow->OnLoginListsReady();
    Answer(0x1A24, Bytes(kit::LeBytes().U8(0).U32(5002)), [&] { return achievements->IsQuestAccepted(5002); });
    // Kill counts 2 then 3 of 3 count; a further one changes nothing shown.
    Answer(0x1A26, Bytes(kit::LeBytes().U32(5002).U8(0).U16(2)), [&] { return achievements->GetObjectiveCount(5002, 0) == 2; });
    Answer(0x1A26, Bytes(kit::LeBytes().U32(5002).U8(0).U16(3)), [&] { return achievements->GetObjectiveCount(5002, 0) == 3; });
    // The count reaching the target reports the objective (0x1A28 {id, index}).
    auto report = Sent(1);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].opcode, 0x1A28);
    EXPECT_EQ(report[0].body, Bytes(kit::LeBytes().U32(5002).U8(0)));
    EXPECT_TRUE(achievements->IsRequestPending());
    // Give up: refused keeps it, accepted drops it.
    titleWindow->SelectCategory(4);
    titleWindow->RequestStartOrGiveUp(false, 0);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A25);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(5002)));
    Ignored(0x1A25, Bytes(kit::LeBytes().U8(7).U32(5002)));
    EXPECT_EQ(LastLine(), "T1100019");
    EXPECT_TRUE(achievements->IsQuestAccepted(5002));
    Answer(0x1A25, Bytes(kit::LeBytes().U8(0).U32(5002)), [&] { return !achievements->IsQuestAccepted(5002); });
    EXPECT_EQ(titleWindow->GetInProgressCount(), 0);

    // Without window 445 the achievement answers are not for this client state.
    ui.RemoveWindow(titleWindow);
    delete titleWindow;
    titleWindow = nullptr;
    Ignored(0x1A24, Bytes(kit::LeBytes().U8(0).U32(5001)));
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
}

TEST_F(QuestWindows, AchievementsRestoredAtLoginAreProgressObjects) {
    // 5002 under way with 2 of 3 kills; a record with 3 of 3 not yet done is reported again.
    std::vector<uint8_t> entry(95, 0);
    entry[0] = 0x8A;  // 5002
    entry[1] = 0x13;
    entry[7] = 2;
    achievements->AddAchievementProgress(5002, entry.data(), entry.size());
    ASSERT_TRUE(achievements->IsQuestAccepted(5002));
    EXPECT_EQ(achievements->GetObjectiveCount(5002, 0), 2);
    EXPECT_FALSE(achievements->IsSubQuestDone(5002, 0));
    EXPECT_EQ(achievements->FindAcceptedQuest(5002)->GetState(), QuestSystem::kRestored);
    // A short record is refused; an id listed twice keeps the first.
    achievements->AddAchievementProgress(5001, entry.data(), 94);
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    entry[7] = 3;
    achievements->AddAchievementProgress(5002, entry.data(), entry.size());
    EXPECT_EQ(achievements->GetObjectiveCount(5002, 0), 2);
    // The completed list: 21-byte entries, unknown ids skipped.
    kit::LeBytes done;
    done.U32(5001).U8(0).U32(1234).Zeros(12).U32(999).U8(0).U32(1).Zeros(12);
    const auto bytes = Bytes(done);
    achievements->SetAchievements(bytes.data(), 2);
    EXPECT_TRUE(achievements->IsQuestCompleted(5001));
    EXPECT_EQ(achievements->GetAchievementCount(), 1);
    EXPECT_EQ(achievements->GetCompletionTime(5001), 1234);
}

TEST_F(QuestWindows, ShareNoticesCountAnswersAndTheOfferAnswersBack) {
    CPartyMgr* party = self->GetParty();
    PartyMemberRecord me, ann, bob;
    me.key = NuvorID2(0x30100, 500);
    me.name = "Me";
    ann.key = NuvorID2(0x30100, 601);
    ann.name = "Ann";
    bob.key = NuvorID2(0x30100, 602);
    bob.name = "Bob";
    party->RebuildFromList({me, ann, bob}, 0, false);
    party->partyId = NuvorID2(0x70000, 4242);
    const CQuestInfo* letter = quests->GetQuestInfoMap().Find(1);
    ASSERT_NE(letter, nullptr);
    ui.OpenWindow(458, 0);
    ASSERT_TRUE(infos->ShowQuest(letter));
    EXPECT_FALSE(infos->ShowQuest(letter));  // shown already: nothing renewed

    // Sharing with a party of three waits for two notices: an error counts and enables at once.
    infos->OnShare();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x171C);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(4242).U32(1)));
    EXPECT_EQ(infos->GetPendingShareAnswers(), 2);
    Answer(0x171C, Bytes(kit::LeBytes().U32(500).U32(601).U32(1).U8(3)), [&] { return LastLine() == "AnnError"; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 1);
    Answer(0x171D, Bytes(kit::LeBytes().U32(602).U32(1).U8(1)), [&] { return LastLine() == "BobA letterT60069"; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 0);

    // An offer to this client opens window 459; accepting asks for the quest and answers 0.
    Answer(0x171C, Bytes(kit::LeBytes().U32(601).U32(0).U32(1).U8(0)), [&] { return ui.IsWindowOpen(459); });
    auto* offer = dynamic_cast<KavelUIHelper::CUIQuestSharingAllow*>(ui.FindWindowById(459));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetQuestId(), 1);
    offer->OnAccept();
    f = Sent(2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].opcode, 0x1A03);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(1)));
    EXPECT_EQ(f[1].opcode, 0x171D);
    EXPECT_EQ(f[1].body, Bytes(kit::LeBytes().U32(4242).U32(1).U8(0)));
    // Declining answers 42; a short notice is refused whole.
    offer->OnDecline();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(4242).U32(1).U8(42)));
    Ignored(0x171D, Bytes(kit::LeBytes().U32(602).U32(1)));
    EXPECT_EQ(infos->GetPendingShareAnswers(), 0);
}

TEST_F(QuestWindows, GiveUpConfirmationSendsForTheShownQuestOrTimesOut) {
    quests->OpenQuestRequest(1);
    Sent(1);
    Answer(0x1A03, Bytes(kit::LeBytes().U8(0).U32(1)), [&] { return quests->IsQuestAccepted(1); });
    ui.OpenWindow(458, 0);
    infos->ShowQuest(quests->GetQuestInfoMap().Find(1));
    infos->OnGiveUp();
    ASSERT_TRUE(ui.IsWindowOpen(463));
    auto* confirm = dynamic_cast<CUIQuestGiveUpDlg*>(ui.FindWindowById(463));
    ASSERT_NE(confirm->GetConfirmation(), nullptr);
    // A minute without an answer closes it and sends nothing.
    confirm->Update(61.0f);
    EXPECT_EQ(confirm->GetConfirmation(), nullptr);
    EXPECT_TRUE(Sent(0).empty());
    // OK gives the quest up: 0x1A05 with its id.
    confirm->Activate();
    confirm->GetConfirmation()->result = 1;
    confirm->TakeAnswer();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A05);
    EXPECT_EQ(f[0].body, Bytes(kit::LeBytes().U32(1)));
}

TEST(QuestTrackerRows, LevelsColoursAndKinds) {
    using KavelUIHelper::CUIQuestAlarmList;
    EXPECT_EQ(CUIQuestAlarmList::LevelText(115), "Lv.115");
    EXPECT_EQ(CUIQuestAlarmList::LevelText(116), "(+1)");
    EXPECT_EQ(CUIQuestAlarmList::LevelText(130), "(+15)");
    EXPECT_EQ(KavelUIHelper::CUIQuestInfos::LevelText(115), "115");
    EXPECT_EQ(KavelUIHelper::CUIQuestInfos::LevelText(116), "(+1)");
    // Player level 40.
    const struct {
        int required, quest, colour;
    } rows[] = {{40, 40, 14}, {30, 37, 17}, {30, 36, 15}, {30, 31, 15}, {30, 30, 20}, {35, 45, 13}};
    for (const auto& r : rows) EXPECT_EQ(CUIQuestAlarmList::RowColour(r.required, r.quest, 40), r.colour) << r.quest;
}

TEST_F(QuestWindows, TheTrackerListsAcceptedQuestsAndShowsTheChosenOne) {
    quests->OpenQuestRequest(1);
    Sent(1);
    Answer(0x1A03, Bytes(kit::LeBytes().U8(0).U32(1)), [&] { return quests->IsQuestAccepted(1); });
    ui.OpenWindow(455, 0);
    // The giver has no template in this world: no group, no row.
    EXPECT_TRUE(tracker->GetRows().empty());
    world.AddTemplate(uint32_t(kGiver));
    tracker->RefreshList();
    ASSERT_EQ(tracker->GetRows().size(), 1u);
    EXPECT_EQ(tracker->GetRows()[0]->GetQuestId(), 1);
    // Filter 2 (repeatable) refuses it and drops the group; filter 0 brings it back.
    tracker->ShowFilter(0, 2);
    EXPECT_TRUE(tracker->GetRows().empty());
    tracker->ShowFilter(0, 0);
    CUIControlTree* tree = tracker->GetQuestTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetTopItems().size(), 1u);
    CUITreeItem* row = tree->GetTopItems()[0]->GetItems()[0];
    // The tick box follows the quest; a row shows the quest in window 458.
    tracker->OnTreeClick(row, false);
    EXPECT_TRUE(ui.IsWindowOpen(458));
    EXPECT_EQ(infos->GetQuest(), quests->GetQuestInfoMap().Find(1));
    std::vector<QuestSystem*> page;
    KavelUIHelper::CUIQuestAlarmMaximize::GetPageQuests(2, page);
    EXPECT_EQ(page.size(), 1u);
    quests->FindAcceptedQuest(1)->SetTracked(false);
    page.clear();
    KavelUIHelper::CUIQuestAlarmMaximize::GetPageQuests(2, page);
    EXPECT_TRUE(page.empty());
}

}  // namespace
