// The quest and achievement windows on the project's own layouts, against the server double: the
// achievement answers and title messages through the title window (445) and the status page, the
// party share notices through the quest information window (458) and the share offer (459), the
// give-up confirmation (463), and the tracker's rows, filters, levels and colours (455).
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/Quest/AchieveExplain.h"
#include "Interface3/Quest/AchieveMainSuccess01Dlg.h"
#include "Interface3/Quest/AchieveMainSuccess02Dlg.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestAlarmMaximize.h"
#include "Interface3/Quest/UIQuestGiveUpDlg.h"
#include "Interface3/Quest/UIQuestInfos.h"
#include "Interface3/Quest/UIQuestSharingAllow.h"
#include "Interface3/Quest/UIQuestTimer.h"
#include "Interface3/Quest/UIQuestWindow.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/PartyMessages.h"
#include "Network/QuestProgressMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestInfo.h"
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
#include "support/ProtocolDispatch.h"
#include "support/QuestFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/TimerKit.h"
#include "support/UiKit.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr int32_t kGiver = 0x50101;
constexpr uint32_t kSword = 0x280011;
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
        b.rewardItems = {{int32_t(kSword), 1}, {int32_t(kSword), 2}, {int32_t(kSword), 3}};
        kit::QuestRecord untitled = a;
        untitled.questId = 5004;
        untitled.titleKey = -1;
        // 5005: a second kill achievement without a title; 5006 repeatable.
        kit::QuestRecord second = untitled;
        second.questId = 5005;
        second.objectives = {kit::KillObjective(5005, 0, {0x330002}, 2)};
        kit::QuestRecord repeatable = untitled;
        repeatable.questId = 5006;
        repeatable.repeatable = 1;
        achieve.records = {a, b, hidden, untitled, second, repeatable};
        images.root.WriteFile("data/questAch.bin", kit::MakeQuestFile(achieve));
        kit::QuestFile questsFile;
        kit::QuestRecord letter;
        letter.questId = 1;
        letter.npcId = kGiver;
        letter.name = "A letter";
        letter.objectives = {kit::GotoObjective(1, 0, 0x50999)};
        questsFile.records = {letter};
        // The tracker's level window and kinds around a level-40 player, all from the same giver.
        const struct {
            int32_t id;
            int16_t required, level;
            uint8_t repeatable, kind5;
        } around[] = {{10, 34, 34, 0, 0}, {11, 35, 35, 0, 0}, {12, 45, 45, 0, 0}, {13, 46, 46, 0, 0}, {14, 40, 40, 1, 1}};
        for (const auto& a : around) {
            kit::QuestRecord r = letter;
            r.questId = a.id;
            r.name = "Q" + std::to_string(a.id);
            r.minLevel = a.required;
            r.questLevel = a.level;
            r.repeatable = a.repeatable;
            r.kindFlags[4] = a.kind5;
            questsFile.records.push_back(r);
        }
        // Three objectives, and reward items: 8 (quest 20), 7 with 2 to choose (quest 21).
        kit::QuestRecord three = letter;
        three.questId = 20;
        three.name = "Three steps";
        three.objectives = {kit::GotoObjective(20, 0, 0x50999), kit::GotoObjective(20, 1, 0x50998),
                            kit::GotoObjective(20, 2, 0x50997)};
        for (int i = 0; i < 8; ++i) three.rewardItems.push_back({int32_t(kSword), int16_t(i + 1)});
        kit::QuestRecord seven = three;
        seven.questId = 21;
        seven.name = "Seven";
        seven.objectives = {kit::GotoObjective(21, 0, 0x50999)};
        seven.rewardItems.resize(7);
        seven.rewardChoiceCount = 2;
        questsFile.records.push_back(three);
        questsFile.records.push_back(seven);
        // Three reward entries with 0, 2, 3 and 4 to choose (quests 24 to 27).
        for (int32_t choose = 0; choose < 4; ++choose) {
            kit::QuestRecord rewards = letter;
            rewards.questId = 24 + choose;
            rewards.rewardItems = {{int32_t(kSword), 1}, {int32_t(kSword), 2}, {int32_t(kSword), 3}};
            rewards.rewardChoiceCount = choose == 0 ? 0 : choose + 1;
            questsFile.records.push_back(rewards);
        }
        kit::QuestRecord sword = letter;
        sword.questId = 23;
        sword.name = "A sword";
        sword.objectives = {kit::GetObjective(23, 0, int32_t(kSword), 1)};
        questsFile.records.push_back(sword);
        kit::QuestRecord plain = letter;
        plain.questId = 22;
        plain.name = "Plain";
        plain.objectives.clear();
        questsFile.records.push_back(plain);
        for (int32_t id = 30; id < 50; ++id) {
            kit::QuestRecord filler = letter;
            filler.questId = id;
            filler.name = "Filler";
            questsFile.records.push_back(filler);
        }
        const TableLayout& weaponLayout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(weaponLayout);
        kit::AddItemRecord(weapons, weaponLayout, int(kSword), "Sword", 1);
        weapons.WriteTo(images.root, "data/ItemWeapon.bin");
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
    // The player (500), Ann (601) and Bob (602) in party 4242.
    void PartyOfThree() {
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
    }
    std::string LastLine() const { return chat.History().empty() ? "" : chat.History().back().text; }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    kit::ChatTexts texts{1100019, 1100007, 1100015, 1600022, 1600023, 60068, 60069, 1400036, 70432, 3545, 9000020, 9000021, 9000022};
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
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5001)));
    Answer(0x1A24, kit::BytesOf(kit::LeBytes().U8(7).U32(5001)), [&] { return LastLine() == "T1100019"; });
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    // A short answer is refused whole.
    Ignored(0x1A24, kit::ToVector(kit::LeBytes().U8(0).U32(5001).Str().substr(0, 4)));
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    Answer(0x1A24, kit::BytesOf(kit::LeBytes().U8(0).U32(5001)), [&] { return achievements->IsQuestAccepted(5001); });
    EXPECT_EQ(titleWindow->GetInProgressCount(), 1);
    EXPECT_EQ(titleWindow->GetRowLook(0), 1);  // in progress

    // The claim answer: completed, a title choice on the status page; the title answer selects it
    // and the player shows the title's name.
    Answer(0x1A27, kit::BytesOf(kit::LeBytes().U8(0).U32(5001).U32(1700000000)),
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
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(uint32_t(kTitleA))));
    kit::LeBytes title;
    title.U8(0).U32(uint32_t(kTitleA));
    for (int i = 0; i < 44; ++i) title.U32(0);
    Answer(0x1A2A, kit::BytesOf(title), [&] { return status.GetCurrentTitleId() == kTitleA; });
    EXPECT_EQ(status.GetSelectedEntry(), 1);
    EXPECT_EQ(status.GetCurrentTitleName(), "Pathfinder");
    EXPECT_EQ(self->GetDisplayName(), "Pathfinder Me");

    // Another player's title notice: an unknown id shows the plain name.
    CPlayer* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 501).At(5, 0, 5).Insert(world.Scene()));
    other->name = "Ann";
    Answer(0x1A2B, kit::BytesOf(kit::LeBytes().U8(0).U32(0x30100).U32(501).U32(uint32_t(kTitleB))),
           [&] { return other->GetDisplayName() == "Hunter Ann"; });
    Answer(0x1A2B, kit::BytesOf(kit::LeBytes().U8(0).U32(0x30100).U32(501).U32(77)),
           [&] { return other->GetDisplayName() == "Ann"; });

    // The server takes the achievement back: the completed list and the title choices lose it.
    Answer(0x1A2D, kit::BytesOf(kit::LeBytes().U32(5001)), [&] { return titleWindow->GetCompletedCount() == 0; });
    EXPECT_FALSE(achievements->IsQuestCompleted(5001));
    EXPECT_TRUE(status.GetChoices().empty());
}

TEST_F(QuestWindows, AchievementKillCountsGiveUpAndAbsentWindow) {
    titleWindow->OnLoginListsReady();
    Answer(0x1A24, kit::BytesOf(kit::LeBytes().U8(0).U32(5002)), [&] { return achievements->IsQuestAccepted(5002); });
    // Kill counts 2 then 3 of 3 count; a further one changes nothing shown.
    Answer(0x1A26, kit::BytesOf(kit::LeBytes().U32(5002).U8(0).U16(2)), [&] { return achievements->GetObjectiveCount(5002, 0) == 2; });
    Answer(0x1A26, kit::BytesOf(kit::LeBytes().U32(5002).U8(0).U16(3)), [&] { return achievements->GetObjectiveCount(5002, 0) == 3; });
    // The count reaching the target reports the objective (0x1A28 {id, index}).
    auto report = Sent(1);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].opcode, 0x1A28);
    EXPECT_EQ(report[0].body, kit::BytesOf(kit::LeBytes().U32(5002).U8(0)));
    EXPECT_TRUE(achievements->IsRequestPending());
    // Give up: refused keeps it, accepted drops it.
    titleWindow->SelectCategory(4);
    titleWindow->RequestStartOrGiveUp(false, 0);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A25);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5002)));
    Ignored(0x1A25, kit::BytesOf(kit::LeBytes().U8(7).U32(5002)));
    EXPECT_EQ(LastLine(), "T1100019");
    EXPECT_TRUE(achievements->IsQuestAccepted(5002));
    Answer(0x1A25, kit::BytesOf(kit::LeBytes().U8(0).U32(5002)), [&] { return !achievements->IsQuestAccepted(5002); });
    EXPECT_EQ(titleWindow->GetInProgressCount(), 0);

    // Without window 445 the achievement answers are not for this client state.
    ui.RemoveWindow(titleWindow);
    delete titleWindow;
    titleWindow = nullptr;
    Ignored(0x1A24, kit::BytesOf(kit::LeBytes().U8(0).U32(5001)));
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
}

TEST_F(QuestWindows, AchievementsRestoredAtLoginAreProgressObjects) {
    // 5002 under way with 2 of 3 kills; a record with 3 of 3 not yet done is reported again.
    std::vector<uint8_t> entry(95, 0);
    entry[0] = 0x8A;  // 5002
    entry[1] = 0x13;
    entry[7] = 2;
    achievements->RestoreAccepted(entry.data(), entry.size());
    ASSERT_TRUE(achievements->IsQuestAccepted(5002));
    EXPECT_EQ(achievements->GetObjectiveCount(5002, 0), 2);
    EXPECT_FALSE(achievements->IsSubQuestDone(5002, 0));
    EXPECT_EQ(achievements->FindAcceptedQuest(5002)->GetState(), QuestSystem::kRestored);
    // A short record is refused; an id listed twice keeps the first.
    achievements->RestoreAccepted(entry.data(), 94);
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    entry[7] = 3;
    achievements->RestoreAccepted(entry.data(), entry.size());
    EXPECT_EQ(achievements->GetObjectiveCount(5002, 0), 2);
    // The completed list: 21-byte entries, unknown ids skipped.
    kit::LeBytes done;
    done.U32(5001).U8(0).U32(1234).Zeros(12).U32(999).U8(0).U32(1).Zeros(12);
    const auto bytes = kit::BytesOf(done);
    achievements->RestoreCompleted(bytes.data(), 2);
    EXPECT_TRUE(achievements->IsQuestCompleted(5001));
    EXPECT_EQ(achievements->GetAchievementCount(), 1);
    EXPECT_EQ(achievements->GetCompletionTime(5001), 1234);
}

// The success pop-ups and claims on the project's layouts: 448 for a record with reward items,
// 449 without; the tick serves the pop-ups before the reports.
class AchievePopups : public QuestWindows {
protected:
    void SetUp() override {
        QuestWindows::SetUp();
        rewarded = new CAchieveMainSuccess01Dlg(&ui);
        plain = new CAchieveMainSuccess02Dlg(&ui);
        ui.AddWindow(rewarded);
        ui.AddWindow(plain);
        ASSERT_TRUE(rewarded->IsLaidOut());
        ASSERT_TRUE(plain->IsLaidOut());
        titleWindow->OnLoginListsReady();
    }
    CAchieveMainSuccess01Dlg* rewarded = nullptr;
    CAchieveMainSuccess02Dlg* plain = nullptr;
};

TEST_F(AchievePopups, TwoCompletionsGetTheirPopupsInTurnBeforeTheReports) {
    achievements->AcceptAchievement(5001);
    achievements->AcceptAchievement(5002);
    titleWindow->RebuildInProgress();
    // 5001 completes; 5002's objective is reached in the same moment: the pop-up goes first.
    achievements->FindAcceptedQuest(5001)->SetState(QuestSystem::kCompleting);
    ASSERT_TRUE(achievements->OnKillProgress(5002, 0, 3));
    ASSERT_EQ(achievements->GetPendingSubQuests().size(), 1u);
    EXPECT_TRUE(ui.IsWindowOpen(449));  // no reward items
    EXPECT_FALSE(ui.IsWindowOpen(448));
    EXPECT_EQ(plain->GetName(), "First steps");
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A27);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5001).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).U32(0)));
    EXPECT_FALSE(achievements->IsRequestPending());
    // Ticks while the claim is out send nothing; showing the pop-up again claims nothing again.
    achievements->OnTimer();
    ui.CloseWindow(449);
    achievements->OnTimer();
    ui.OpenWindow(449, 0);
    ui.CloseWindow(449);
    EXPECT_TRUE(Sent(1).empty());

    // The claim answer completes 5001; the next tick sends the waiting report.
    Answer(0x1A27, kit::BytesOf(kit::LeBytes().U8(0).U32(5001).U32(1700000000)), [&] { return achievements->IsQuestCompleted(5001); });
    EXPECT_TRUE(achievements->GetPopupQueue().empty());
    achievements->OnTimer();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A28);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5002).U8(0)));
    // Its answer completes the achievement: 448 (reward items) claims with choices 0, 1, 2.
    Answer(0x1A28, kit::BytesOf(kit::LeBytes().U8(0).U32(5002).U8(0)), [&] { return ui.IsWindowOpen(448); });
    EXPECT_EQ(rewarded->GetName(), "Wolf hunter");
    EXPECT_EQ(rewarded->GetTitleName(), "Hunter");
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A27);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5002).U32(0).U32(1).U32(2).I32(-1).I32(-1).I32(-1).U32(0)));
    ui.CloseWindow(448);
    ui.OpenWindow(448, 0);
    EXPECT_TRUE(Sent(1).empty());
    // A refused claim leaves the queue: the achievement stays under way and nothing is shown again.
    ui.CloseWindow(448);
    Answer(0x1A27, kit::BytesOf(kit::LeBytes().U8(7).U32(5002).U32(0)), [&] { return achievements->GetPopupQueue().empty(); });
    EXPECT_FALSE(achievements->IsCompletionQueued());
    EXPECT_TRUE(achievements->IsQuestAccepted(5002));
    achievements->OnTimer();
    EXPECT_FALSE(ui.IsWindowOpen(448));
}

TEST_F(AchievePopups, ARefusedReportDropsItsObjectiveAndTheNextGoesAtOnce) {
    achievements->AcceptAchievement(5002);
    achievements->AcceptAchievement(5005);
    ASSERT_TRUE(achievements->OnKillProgress(5002, 0, 3));
    ASSERT_TRUE(achievements->OnKillProgress(5005, 0, 2));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);  // one report in flight
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5002).U8(0)));
    Answer(0x1A28, kit::BytesOf(kit::LeBytes().U8(12).U32(5002).U8(0)), [&] { return achievements->GetPendingSubQuests().size() == 1; });
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A28);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5005).U8(0)));
    EXPECT_TRUE(achievements->IsRequestPending());
    EXPECT_FALSE(achievements->IsSubQuestDone(5002, 0));
}

TEST_F(AchievePopups, WhileAReportIsOutTheCloseButtonDoesNothing) {
    ui.OpenWindow(CUIAchieveTitleDlg::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIAchieveTitleDlg::kWindowId));
    achievements->AcceptAchievement(5002);
    ASSERT_TRUE(achievements->OnKillProgress(5002, 0, 3));
    ASSERT_TRUE(achievements->IsRequestPending());
    CUIControlBase* close = titleWindow->GetControl(1);
    auto click = [&] {
        cursor.MoveTo(close->GetX() + 2, close->GetY() + 2);
        titleWindow->OnLButtonDown();
        return titleWindow->OnLButtonUp();
    };
    EXPECT_TRUE(click());  // taken, and nothing done
    EXPECT_TRUE(ui.IsWindowOpen(CUIAchieveTitleDlg::kWindowId));
    Answer(0x1A28, kit::BytesOf(kit::LeBytes().U8(12).U32(5002).U8(0)), [&] { return !achievements->IsRequestPending(); });
    EXPECT_TRUE(click());
    EXPECT_FALSE(ui.IsWindowOpen(CUIAchieveTitleDlg::kWindowId));
}

TEST_F(AchievePopups, AMultiLineNoticeKeepsItsEmptyMiddleLine) {
    CUIMsgBoxMgr boxes;
    achievements->ShowMultiLineBox("");
    EXPECT_EQ(boxes.FindBoxByKind(74), nullptr);
    achievements->ShowMultiLineBox("first\n\nthird\n");
    CUIMsgBox* box = boxes.FindBoxByKind(74);
    ASSERT_NE(box, nullptr);
    std::vector<std::string> lines;
    for (const MsgBoxLine& line : box->GetLines())
        if (!line.segment) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", " ", "third"}));
    EXPECT_EQ(box->GetOwnerValue2(), 500);  // the local player's object
}

TEST_F(AchievePopups, TheExplanationCountsObjectivesOnlyWhileUnderWay) {
    auto* explain = new CAchieveExplain(&ui);
    ui.AddWindow(explain);
    ASSERT_TRUE(explain->IsLaidOut());
    const CQuestInfo* record = achievements->GetQuestInfoMap().Find(5002);
    titleWindow->SelectCategory(2);  // "AchieveType" 3: the wolf hunter
    titleWindow->OpenExplanation(0);
    ASSERT_TRUE(ui.IsWindowOpen(CAchieveExplain::kWindowId));
    EXPECT_EQ(explain->GetAchievement(), record);
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kTitleName), "Hunter");
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kRewardName), "Sword");
    ASSERT_NE(explain->GetRewardItem(), nullptr);
    const std::string text = record->GetSubQuest(0)->GetText();
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kFirstObjective), text);  // not accepted: no counts
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kFirstObjective + 1), "");
    achievements->AcceptAchievement(5002);
    ASSERT_TRUE(achievements->OnKillProgress(5002, 0, 2));
    titleWindow->OpenExplanation(0);
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kFirstObjective), text + " (2/3)");
    EXPECT_EQ(explain->GetControlText(CAchieveExplain::kDate), "");
}

TEST_F(AchievePopups, TheSecondTimerShowsAQueuedPopup) {
    kit::MainLoopTimers timers;
    achievements->Init(images.root.Path() + "\\data\\questAch.bin", 1);
    ASSERT_TRUE(achievements->IsTimerRunning());
    achievements->AcceptAchievement(5001);
    achievements->FindAcceptedQuest(5001)->SetState(QuestSystem::kCompleting);
    EXPECT_FALSE(ui.IsWindowOpen(449));  // queued, shown by the next tick
    timers.Advance(1000);
    EXPECT_TRUE(ui.IsWindowOpen(449));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A27);
    achievements->StopTimer();
    EXPECT_FALSE(achievements->IsTimerRunning());
    ui.CloseWindow(449);
    achievements->ClearCompletionQueued();
    timers.Advance(2000);
    EXPECT_FALSE(ui.IsWindowOpen(449));  // no tick any more
}

TEST_F(AchievePopups, RestoredEntriesAndRepeatableRecords) {
    // Block of the login list: an empty entry (-1), a skipped one, 5002 with its kill at the
    // target (reported again) and 5005 with its kill marked done (completed without a report).
    kit::LeBytes block(4 * 95);
    block.At(0).I32(-1);
    block.At(95).U32(5001).U8(1);
    block.At(190).U32(5002).At(190 + 7).U16(3).U8(0).U16(0);
    block.At(285).U32(5005).At(285 + 7).U16(1).U8(1).U16(0).At(285 + 94).U8(9);
    const auto bytes = kit::BytesOf(block);
    for (int i = 0; i < 4; ++i) achievements->RestoreAccepted(bytes.data() + 95 * i, 95);
    EXPECT_FALSE(achievements->IsQuestAccepted(5001));
    EXPECT_EQ(achievements->GetAcceptedAchievements().size(), 2u);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(5002).U8(0)));
    EXPECT_TRUE(achievements->IsSubQuestDone(5005, 0));
    EXPECT_EQ(achievements->GetObjectiveCount(5005, 0), 2);
    EXPECT_EQ(achievements->FindAcceptedQuest(5005)->GetListValue(), 9);

    // A repeatable achievement never enters the completed list.
    kit::LeBytes done;
    done.U32(5006).U8(0).U32(5).Zeros(12);
    const auto doneBytes = kit::BytesOf(done);
    achievements->RestoreCompleted(doneBytes.data(), 1);
    EXPECT_FALSE(achievements->IsQuestCompleted(5006));
    achievements->AcceptAchievement(5006);
    achievements->OnClaimed(5006, 99);
    EXPECT_FALSE(achievements->IsQuestCompleted(5006));
    EXPECT_FALSE(achievements->IsQuestAccepted(5006));
}

TEST_F(QuestWindows, ShareNoticesCountAnswersAndTheOfferAnswersBack) {
    PartyOfThree();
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
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(4242).U32(1)));
    EXPECT_EQ(infos->GetPendingShareAnswers(), 2);
    Answer(0x171C, kit::BytesOf(kit::LeBytes().U32(500).U32(601).U32(1).U8(3)), [&] { return LastLine() == "Ann: T1400036"; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 1);
    Answer(0x171D, kit::BytesOf(kit::LeBytes().U32(602).U32(1).U8(1)), [&] { return LastLine() == "Bob: A letterT60069"; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 0);

    // An offer to this client opens window 459; accepting asks for the quest and answers 0.
    Answer(0x171C, kit::BytesOf(kit::LeBytes().U32(601).U32(0).U32(1).U8(0)), [&] { return ui.IsWindowOpen(459); });
    auto* offer = dynamic_cast<KavelUIHelper::CUIQuestSharingAllow*>(ui.FindWindowById(459));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetQuestId(), 1);
    offer->OnAccept();
    f = Sent(2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].opcode, 0x1A03);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(1)));
    EXPECT_EQ(f[1].opcode, 0x171D);
    EXPECT_EQ(f[1].body, kit::BytesOf(kit::LeBytes().U32(4242).U32(1).U8(0)));
    // Declining answers 42; a short notice is refused whole.
    offer->OnDecline();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(4242).U32(1).U8(42)));
    Ignored(0x171D, kit::BytesOf(kit::LeBytes().U32(602).U32(1)));
    EXPECT_EQ(infos->GetPendingShareAnswers(), 0);
}

TEST_F(QuestWindows, GiveUpConfirmationSendsForTheShownQuestOrTimesOut) {
    quests->OpenQuestRequest(1);
    Sent(1);
    Answer(0x1A03, kit::BytesOf(kit::LeBytes().U8(0).U32(1)), [&] { return quests->IsQuestAccepted(1); });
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
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(1)));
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
    Answer(0x1A03, kit::BytesOf(kit::LeBytes().U8(0).U32(1)), [&] { return quests->IsQuestAccepted(1); });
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
    KavelUIHelper::UIEventRecord click;
    click.treeNode = row;
    tracker->OnTreeClick(click);
    EXPECT_TRUE(ui.IsWindowOpen(458));
    EXPECT_EQ(infos->GetQuest(), quests->GetQuestInfoMap().Find(1));
    std::vector<QuestSystem*> page;
    KavelUIHelper::CUIQuestAlarmMaximize::GetPageQuests(2, page);
    EXPECT_EQ(page.size(), 1u);
    // The letter has no clock: nothing is said of its time (a bare "Time left" stood in the tracker).
    std::string time = "unset";
    quests->FindAcceptedQuest(1)->GetTimeText(time);
    EXPECT_EQ(time, "");
    quests->FindAcceptedQuest(1)->SetTracked(false);
    page.clear();
    KavelUIHelper::CUIQuestAlarmMaximize::GetPageQuests(2, page);
    EXPECT_TRUE(page.empty());
}

// Accepts quest `id` through the double (request, then its answer).
#define ACCEPT_QUEST(id)                                                                                   \
    do {                                                                                                   \
        quests->OpenQuestRequest(id);                                                                      \
        Sent(1);                                                                                           \
        Answer(0x1A03, kit::BytesOf(kit::LeBytes().U8(0).U32(id)), [&] { return quests->IsQuestAccepted(id); }); \
    } while (0)

TEST_F(QuestWindows, TrackerColumnsLevelWindowKindsAndMark) {
    texts.Texts().AddUITextRecord(1658, "General");
    texts.Texts().AddUITextRecord(2859, "Kind5");
    world.AddTemplate(uint32_t(kGiver));
    self->status->level = 40;
    ACCEPT_QUEST(1);
    ACCEPT_QUEST(20);
    ui.OpenWindow(455, 0);
    // Tab 0: the accepted quests in four columns. The letter's one objective is open (n - 1 = 0 done:
    // the mark); 20 has none of its three done.
    auto rowsOf = [&] {
        std::vector<std::vector<std::string>> rows;
        for (CUITreeItem* group : tracker->GetQuestTree()->GetTopItems())
            for (CUITreeItem* row : group->GetItems()) rows.push_back(tracker->GetRowTexts(row));
        return rows;
    };
    auto first = rowsOf();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], (std::vector<std::string>{"[General]", "Lv.1", "A letter", "(T3545)"}));
    EXPECT_EQ(first[1][2], "Three steps");
    EXPECT_EQ(first[1][3], "");
    // Two of three done: the near-completion mark; all three: none.
    quests->OnSubQuestComplete(20, 0);
    quests->OnSubQuestComplete(20, 1);
    tracker->RefreshList();
    EXPECT_EQ(rowsOf()[1][3], "(T3545)");
    quests->OnSubQuestComplete(20, 2);
    tracker->RefreshList();
    EXPECT_EQ(rowsOf()[1][3], "");

    // Tab 1: required levels 35 to 45 of a level-40 player, the repeatable one though completed,
    // not the accepted ones; the kind-5 repeatable quest says so and passes filters 0, 2 and 6.
    const uint8_t completed[5] = {14, 0, 0, 0, 1};
    quests->OnCompletedQuestList(completed, 1);
    tracker->ShowTab(1);
    std::vector<int> ids;
    for (const CQuestInfo* r : tracker->GetRows()) ids.push_back(r->GetQuestId());
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 14}));
    CUITreeItem* kind5 = tracker->GetQuestTree()->GetTopItems()[0]->GetItems()[2];
    EXPECT_EQ(tracker->GetRowTexts(kind5)[0], "[Kind5]");
    EXPECT_EQ(tracker->GetRowColour(kind5), 14);  // required 40 at level 40
    for (int filter = 0; filter < 8; ++filter) {
        tracker->ShowFilter(1, filter);
        const auto rows = tracker->GetRows();
        const bool listed = std::any_of(rows.begin(), rows.end(), [](const CQuestInfo* r) { return r->GetQuestId() == 14; });
        EXPECT_EQ(listed, filter == 0 || filter == 2 || filter == 6) << filter;
    }
    // A filter that admits nothing of the group leaves no group row.
    tracker->ShowFilter(1, 3);
    EXPECT_TRUE(tracker->GetQuestTree()->GetTopItems().empty());
}

TEST_F(QuestWindows, TrackerTickBoxFollowsTheQuestAndOpensWhereTheScreenSays) {
    world.AddTemplate(uint32_t(kGiver));
    for (int id : {1, 10, 11, 12, 13, 14, 20}) ACCEPT_QUEST(id);
    ui.OpenWindow(455, 0);
    ui.OpenWindow(460, 0);
    auto* summary = dynamic_cast<KavelUIHelper::CUIQuestAlarmMaximize*>(ui.FindWindowById(460));
    ASSERT_NE(summary, nullptr);
    // Seven followed quests: five on page 0, two on page 1, none on page 2.
    std::vector<QuestSystem*> page;
    for (int button : {2, 3, 4}) {
        page.clear();
        KavelUIHelper::CUIQuestAlarmMaximize::GetPageQuests(button, page);
        EXPECT_EQ(page.size(), button == 2 ? 5u : button == 3 ? 2u : 0u) << button;
    }
    // A tick box release clears the first quest's follow flag and refreshes 460, leaving 458 shut.
    CUITreeItem* row = tracker->GetQuestTree()->GetTopItems()[0]->GetItems()[0];
    ASSERT_NE(row->GetCheckBox(), nullptr);
    row->GetCheckBox()->SetCheck(false);
    KavelUIHelper::UIEventRecord tick;
    tick.treeCheck = row->GetCheckBox();
    tick.treeNode = row;
    auto* lines = dynamic_cast<CUIControlListBox*>(summary->GetControl(6));
    ASSERT_STREQ(lines->GetItemText(0), "A letter");
    tracker->OnTreeClick(tick);
    EXPECT_FALSE(quests->FindAcceptedQuest(tracker->GetRowRecord(row)->GetQuestId())->IsTracked());
    EXPECT_FALSE(ui.IsWindowOpen(458));
    EXPECT_EQ(infos->GetQuest(), nullptr);
    EXPECT_STRNE(lines->GetItemText(0), "A letter");
    // Minimising on page 2 (button 4) opens 461 in the same place with button 4 pressed.
    summary->SetPage(4);
    summary->Refresh();
    summary->Minimize();
    auto* folded = dynamic_cast<KavelUIHelper::CUIQuestAlarmMinimize*>(ui.FindWindowById(461));
    ASSERT_TRUE(ui.IsWindowOpen(461));
    EXPECT_FALSE(ui.IsWindowOpen(460));
    EXPECT_EQ(folded->GetX(), summary->GetX());
    EXPECT_EQ(folded->GetY(), summary->GetY());
    EXPECT_FALSE(folded->GetControl(4)->IsEnabled());
    EXPECT_TRUE(folded->GetControl(3)->IsEnabled());
    EXPECT_FALSE(infos->trackerSummaryLarge);

    // On a screen 768 high a window 301 high opens at (0, 234).
    ui.CloseWindow(455);
    const int height = g_ScreenHeight;
    g_ScreenHeight = 768;
    tracker->SetRect(10, 10, tracker->GetWidth(), 301);
    ui.OpenWindow(455, 0);
    EXPECT_EQ(tracker->GetX(), 0);
    EXPECT_EQ(tracker->GetY(), 234);
    g_ScreenHeight = height;
}

TEST_F(QuestWindows, QuestLinksFitTheChatLineAndItsThreeLinks) {
    CUIChatWindow2* main = nullptr;
    EditControlClass* line = kit::MainChatInput(images.root, ui, &main);
    ASSERT_NE(line, nullptr);
    EditControlClass& input = *line;
    const CQuestInfo* letter = quests->GetQuestInfoMap().Find(1);  // "A letter": 8 bytes
    const CQuestInfo* steps = quests->GetQuestInfoMap().Find(20);  // "Three steps": 11 bytes
    // 150 + 8 + 2 = 160 is taken; 9 bytes more would not be.
    input.SetText(std::string(150, 'a').c_str());
    EXPECT_TRUE(tracker->InsertQuestLink(*letter));
    char text[1024] = {};
    input.GetText(text);
    EXPECT_EQ(std::string(text), std::string(150, 'a') + "[A letter]");
    ASSERT_EQ(input.GetLinkCount(), 1);
    EXPECT_EQ(input.GetQuestLink(0).start, 150);
    EXPECT_EQ(input.GetQuestLink(0).end, 160);
    EXPECT_EQ(input.GetQuestLink(0).value, 1u);
    input.ResetLinks();
    input.SetText(std::string(150, 'a').c_str());
    EXPECT_EQ(KavelUIHelper::InsertQuestChatLink(1, "A letterX"), KavelUIHelper::kChatLinkNotPossible);
    // Three links fill the line; another chat mode refuses too.
    input.SetText("");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tracker->InsertQuestLink(*steps));
    EXPECT_EQ(KavelUIHelper::InsertQuestChatLink(20, "x"), KavelUIHelper::kChatLinkRefused);
    input.ResetLinks();
    input.SetText("");
    main->SetChatType(4);
    EXPECT_EQ(KavelUIHelper::InsertQuestChatLink(20, "x"), KavelUIHelper::kChatLinkRefused);
}

TEST_F(QuestWindows, InformationRewardsChoicesAndTheObjectiveOfAQuestNotTaken) {
    CUIMsgBoxMgr boxes;
    ui.OpenWindow(458, 0);
    // 8 reward items: page 1 shows them pressed, page 2 enabled and empty.
    ASSERT_TRUE(infos->ShowQuest(quests->GetQuestInfoMap().Find(20)));
    EXPECT_EQ(infos->GetRewardItems().size(), 8u);
    EXPECT_FALSE(infos->GetControl(26)->IsEnabled());
    EXPECT_TRUE(infos->GetControl(27)->IsEnabled());
    infos->OnRewardPage2();
    EXPECT_EQ(infos->GetRewardPageStart(), 8);
    for (int slot = 7; slot <= 14; ++slot) EXPECT_FALSE(infos->GetControl(slot)->IsVisible()) << slot;
    EXPECT_TRUE(infos->GetControl(26)->IsEnabled());
    // 7 items: both page buttons disabled; the first carries its count.
    ASSERT_TRUE(infos->ShowQuest(quests->GetQuestInfoMap().Find(21)));
    EXPECT_FALSE(infos->GetControl(26)->IsEnabled());
    EXPECT_FALSE(infos->GetControl(27)->IsEnabled());
    ASSERT_EQ(infos->GetRewardItems().size(), 7u);
    EXPECT_EQ(infos->GetRewardItems()[0]->GetAttribute(9), 1);
    EXPECT_TRUE(infos->GetControl(13)->IsVisible());
    EXPECT_FALSE(infos->GetControl(14)->IsVisible());
    // The choice rule: 0, 2, 3, 4 to choose of 3 entries.
    auto choiceText = [&] { return dynamic_cast<CUIControlTextBox*>(infos->GetControl(22))->GetText(); };
    EXPECT_EQ(choiceText(), "T9000021");
    const std::pair<int, const char*> rules[] = {{24, "T9000022"}, {25, "T9000021"}, {26, "T9000020"}, {27, ""}};
    for (const auto& [id, text] : rules) {
        ASSERT_TRUE(infos->ShowQuest(quests->GetQuestInfoMap().Find(id)));
        EXPECT_EQ(choiceText(), text) << id;
    }
    EXPECT_EQ(infos->GetNpcName(), "T70432");  // the giver has no template here

    // An objective of a quest neither accepted nor completed asks (box 79, keeping the giver) and
    // closes the window.
    ACCEPT_QUEST(1);
    ui.OpenWindow(458, 0);
    ASSERT_TRUE(infos->ShowQuest(quests->GetQuestInfoMap().Find(1)));
    auto* objectives = dynamic_cast<CUIControlListBox*>(infos->GetControl(24));
    ASSERT_GE(objectives->GetCount(), 2);
    quests->OnGiveUpQuestDone(1);
    KavelUIHelper::UIEventRecord click;
    click.word[6] = 0;
    infos->OnObjectiveClick(click);
    CUIMsgBox* box = boxes.FindBoxByKind(KavelUIHelper::kQuestNpcBoxKind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOwnerValue1(), kGiver);
    EXPECT_FALSE(ui.IsWindowOpen(458));
}

TEST_F(QuestWindows, SharingAsksOnlyMembersAndDeclinesWhatItCannotTake) {
    PartyOfThree();
    ui.OpenWindow(458, 0);
    ASSERT_TRUE(infos->ShowQuest(quests->GetQuestInfoMap().Find(1)));
    infos->OnShare();
    Sent(1);
    // An answer from someone not asked counts nothing; each member counts once.
    Answer(0x171D, kit::BytesOf(kit::LeBytes().U32(777).U32(1).U8(1)), [&] { return LastLine() == "A letterT60069"; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 2);
    EXPECT_FALSE(infos->GetControl(3)->IsEnabled());
    Answer(0x171D, kit::BytesOf(kit::LeBytes().U32(601).U32(1).U8(0)), [&] { return LastLine() == "Ann: A letterT60068"; });
    Answer(0x171D, kit::BytesOf(kit::LeBytes().U32(601).U32(1).U8(0)), [&] { return chat.History().size() >= 3; });
    EXPECT_EQ(infos->GetPendingShareAnswers(), 1);
    Answer(0x171D, kit::BytesOf(kit::LeBytes().U32(602).U32(1).U8(1)), [&] { return infos->GetPendingShareAnswers() == 0; });
    EXPECT_TRUE(infos->GetControl(3)->IsEnabled());

    // An offer from outside the party is declined (42) unseen.
    Ignored(0x171C, kit::BytesOf(kit::LeBytes().U32(999).U32(0).U32(1).U8(0)));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x171D);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(4242).U32(1).U8(42)));
    EXPECT_FALSE(ui.IsWindowOpen(459));
    // At 20 accepted quests, accepting an offer answers 42 and takes nothing.
    for (int id = 30; id < 50; ++id) quests->AddAcceptedQuest(quests->GetPreviewQuest(id));
    ASSERT_EQ(quests->GetAcceptedQuests().size(), 20u);
    auto* offer = dynamic_cast<KavelUIHelper::CUIQuestSharingAllow*>(ui.FindWindowById(459));
    offer->SetQuestId(1);
    offer->OnAccept();
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x171D);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(4242).U32(1).U8(42)));
    EXPECT_FALSE(quests->IsQuestAccepted(1));
}

TEST_F(QuestWindows, GiveUpDeclineReenablesTheShareButton) {
    auto* offer = dynamic_cast<KavelUIHelper::CUIQuestSharingAllow*>(ui.FindWindowById(459));
    ASSERT_NE(offer, nullptr);
    offer->SetQuestId(1);
    ui.OpenWindow(458, 0);
    ui.OpenWindow(459, 0);
    EXPECT_FALSE(infos->GetControl(3)->IsEnabled());
    offer->OnDecline();
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].body[8], 42);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(459));
    EXPECT_TRUE(infos->GetControl(3)->IsEnabled());
}

// The older journal and timer, built as a build without the tracker would build them.
TEST_F(QuestWindows, JournalGroupsByGiverAndTheTimerListsTheQuestsUnderWay) {
    ASSERT_TRUE(KavelUIHelper::QuestAlarmListEnabled);  // the registry leaves them out
    ASSERT_TRUE(kit::WriteJournalLayouts(images.root));
    world.AddTemplate(uint32_t(kGiver));
    auto* journal = new CUIQuestWindow(&ui, 0, 200, 164, 80);
    auto* timer = new CUIQuestTimer(&ui, 0, 200, 164, 80);
    ui.AddWindow(journal);
    ui.AddWindow(timer);
    ASSERT_TRUE(journal->IsOpenable());
    ASSERT_TRUE(timer->IsOpenable());

    // No quest under way: an empty timer list.
    ui.OpenWindow(28, 0);
    EXPECT_EQ(timer->GetList()->GetCount(), 0);
    // A quest without objectives: its name, its time and a blank.
    quests->AddAcceptedQuest(quests->GetPreviewQuest(22));
    timer->Refresh();
    ASSERT_EQ(timer->GetList()->GetCount(), 3);
    EXPECT_STREQ(timer->GetList()->GetItemText(0), "Plain");
    EXPECT_EQ(timer->GetTimeRows(), std::vector<int>{1});
    EXPECT_STREQ(timer->GetList()->GetItemText(2), " ");

    // Two quests of one level from one giver share one group node of the first page.
    quests->AddAcceptedQuest(quests->GetPreviewQuest(1));
    quests->AddAcceptedQuest(quests->GetPreviewQuest(20));
    ui.OpenWindow(27, 0);
    CUIControlTree* tree = journal->GetFirstPage()->GetTree();
    ASSERT_EQ(tree->GetTopItems().size(), 1u);
    const auto& nodes = tree->GetTopItems()[0]->GetItems();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->GetText(), "Plain");
    EXPECT_EQ(nodes[1]->GetText(), "A letter");
    EXPECT_EQ(nodes[2]->GetText(), "Three steps");
    // Give-up needs a selected quest; then one question at a time, and it times out sending nothing.
    journal->GetFirstPage()->OpenGiveUpDialog();
    EXPECT_EQ(journal->GetFirstPage()->GetGiveUpDialog(), nullptr);
    tree->SetSelectedItem(nodes[1]);
    journal->GetFirstPage()->OpenGiveUpDialog();
    CUIChildDlg* question = journal->GetFirstPage()->GetGiveUpDialog();
    ASSERT_NE(question, nullptr);
    journal->GetFirstPage()->OpenGiveUpDialog();
    EXPECT_EQ(journal->GetFirstPage()->GetGiveUpDialog(), question);
    journal->Update(61.0f);
    EXPECT_EQ(journal->GetFirstPage()->GetGiveUpDialog(), nullptr);
    EXPECT_TRUE(Sent(0).empty());

    // The timer keeps its scroll position over a refresh.
    for (int id = 30; id < 40; ++id) quests->AddAcceptedQuest(quests->GetPreviewQuest(id));
    timer->Refresh();
    ASSERT_GT(timer->GetList()->GetCount(), 20);
    timer->GetList()->SetScrollPos(5);
    timer->Refresh();
    EXPECT_EQ(timer->GetList()->GetScrollPos(), 5);
}

// The level notice (0x180A) refreshes an open tracker: its level window moves with the level.
TEST_F(QuestWindows, ALevelNoticeMovesTheTrackersLevelWindow) {
    RegisterStatusHudProtocols(core);
    world.AddTemplate(uint32_t(kGiver));
    self->status->level = 30;
    ui.OpenWindow(455, 0);
    tracker->ShowTab(1);
    auto ids = [&] {
        std::vector<int> out;
        for (const CQuestInfo* r : tracker->GetRows()) out.push_back(r->GetQuestId());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{10, 11}));
    kit::LeBytes level;
    level.U32(9).U32(self->key.type).U32(self->key.id).U32(40).U32(0).U16(4).U16(0).U32(500).U32(600).U32(70).U32(80);
    EXPECT_EQ(kit::DispatchBody(core, 0x180A, kit::BytesOf(level)), 0);
    EXPECT_EQ(self->status->level, 40);
    EXPECT_EQ(ids(), (std::vector<int>{11, 12, 14}));
}

// The quest item notice (0x1511) without a count of its own: the item objectives count what is held
// again, so the objective the new item fulfils is complete and its report goes out.
TEST_F(QuestWindows, AQuestItemNoticeRecountsTheItemObjectives) {
    RegisterItemProtocols(core);
    ACCEPT_QUEST(23);
    QuestSystem* quest = quests->FindAcceptedQuest(23);
    ASSERT_NE(quest, nullptr);
    ASSERT_FALSE(quest->GetSubQuest(0)->IsComplete());
    kit::QrItemBytes sword;
    sword.type = kSword;
    sword.id = 0x4411;
    sword.inventory = 1;
    sword.slot = 3;
    kit::LeBytes notice;
    notice.Bytes(sword.Bytes()).U8(0).I32(0);
    ASSERT_EQ(notice.Str().size(), 66u);
    EXPECT_EQ(kit::DispatchBody(core, 0x1511, kit::BytesOf(notice)), 0);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1A04);
    EXPECT_EQ(f[0].body, kit::BytesOf(kit::LeBytes().U32(23).U8(0)));
}

// The quest manager's refresh after progress renews the quest window 458 shows.
TEST_F(QuestWindows, AnUpdateRenewsTheShownQuest) {
    world.AddTemplate(uint32_t(kGiver));
    ACCEPT_QUEST(20);
    ui.OpenWindow(455, 0);
    ui.OpenWindow(458, 0);
    const CQuestInfo* record = quests->GetQuestInfoMap().Find(20);
    ASSERT_TRUE(infos->ShowQuest(record));
    auto* objectives = dynamic_cast<CUIControlListBox*>(infos->GetControl(24));
    const std::string before = objectives->GetItemText(0);
    QuestSystem* quest = quests->FindAcceptedQuest(20);
    quest->CompleteSubQuest(quest->GetSubQuest(0));
    EXPECT_FALSE(infos->ShowQuest(record));  // the tracker's own request renews nothing
    EXPECT_EQ(objectives->GetItemText(0), before);
    quests->RefreshQuestWindowsEx(false);
    EXPECT_EQ(infos->GetQuest(), record);
    const std::string after = objectives->GetItemText(0);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.size() > 8 && after.compare(after.size() - 8, 8, "T1100007") == 0) << after;
}

}  // namespace
