// Window 139 and its dialogs on the project's own layouts: both dialog sets by content switches 122
// and 95, the wrong-id report, dragging to the screen edge, the newer pages and reward icons, the
// completion's reward choices and its 0x1A09 body against hand-written bytes, the special reward,
// the NPC reach, the dialog files of the packed and the loose folder, and the NPC portraits.
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIPvPRecallRecharge.h"
#include "Interface3/Quest/NpcPortraitCache.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "utility/ScreenIds.h"
#include "Interface3/Quest/UINpcQuestDialogs.h"
#include "Interface3/Quest/UIQuestDlg.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr uint32_t kQuestNpc = 0x50201, kPortraitNpc = 0x50203, kPlainNpc = 0x50202;
constexpr int kOffer = 1, kChooseTwo = 2, kChooseOne = 3, kSpecial = 4, kEight = 5;

std::vector<uint8_t> HandBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

class NpcQuestHost : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        kit::WriteRequiredItemData(images.root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        for (int i = 0; i < 8; ++i) kit::AddItemRecord(weapons, layout, 601 + i, "Reward " + std::to_string(i), 1);
        weapons.WriteTo(images.root, "data/ItemWeapon.bin");
        kit::QuestFile file;
        auto record = [](int id, std::vector<std::pair<int32_t, int16_t>> rewards, int choices) {
            kit::QuestRecord r;
            r.questId = id;
            r.name = "quest " + std::to_string(id);
            r.npcId = r.completeNpcId = int32_t(kQuestNpc);
            r.rewardItems = std::move(rewards);
            r.rewardChoiceCount = choices;
            return r;
        };
        const std::vector<std::pair<int32_t, int16_t>> three = {{601, 1}, {602, 2}, {603, 3}};
        file.records = {record(kOffer, three, 0), record(kChooseTwo, three, 2), record(kChooseOne, three, 1),
                        record(kSpecial, {{601, 1}}, 0),
                        record(kEight, {{601, 1}, {602, 1}, {603, 1}, {604, 1}, {605, 1}, {606, 1}, {607, 1}, {608, 1}}, 0)};
        file.records[3].specialReward[0] = 204;
        file.records[3].specialReward[1] = 4;
        images.root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        quests = std::make_unique<QuestSystemManager>(images.root.Path());
        world.AddTemplate(0x30100);
        world.AddTemplate(kQuestNpc);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        npc = kit::EntityBuilder(5, 0x201, 7).At(0, 0, 0).Insert(world.Scene());
        g_pPlayerEntity = self;
        g_pSceneGraph = &world.Scene();
        RegisterQuestProgressProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }
    CUINpcQuest* MakeHost() {
        host = new CUINpcQuest(&ui, 0, 200, 164, 80);
        ui.AddWindow(host);
        return host;
    }
    // Offers the quest through the quest side: the host opens with the dialog of the id.
    template <typename Dialog>
    Dialog* Show(int id, int questId) {
        QuestSystem* quest = quests->GetPreviewQuest(questId);
        ui.OpenWindow(CUINpcQuest::kWindowId, 0);
        host->SetQuest(id, quest);
        host->ShowDialog(id);
        return dynamic_cast<Dialog*>(host->FindDialog(id));
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        if (count == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return kit::TakeSentFrames(core, server, count);
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::EngineReportRecorder reports;
    kit::ChatTexts texts{1100000, 1100001, 1100003, 11013, 1100024};
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<QuestSystemManager> quests;
    CPlayer* self = nullptr;
    EntityObjectClass* npc = nullptr;
    CUINpcQuest* host = nullptr;
    kit::GameServerDouble server;
};

TEST_F(NpcQuestHost, TheTwoSetsTheWrongIdAndTheDragToTheEdge) {
    Content(122, false);
    Content(95, false);
    MakeHost();
    // The older set without content 95: 140-148 only, and the quest side keeps every quest on them.
    EXPECT_EQ(host->FindDialog(280), nullptr);
    EXPECT_NE(dynamic_cast<CUINpcQuestRequest*>(host->FindDialog(140)), nullptr);
    EXPECT_NE(dynamic_cast<CUINpcQuestComplete*>(host->FindDialog(146)), nullptr);
    EXPECT_EQ(host->GetDialogs().size(), 7u);
    EXPECT_EQ(host->GetWidth(), host->FindDialog(140)->GetWidth());
    host->ShowDialog(141);
    EXPECT_EQ(host->GetShownDialog(), 141);
    reports.Clear();
    host->ShowDialog(150);
    EXPECT_TRUE(reports.Any("Wrong ID!"));
    EXPECT_EQ(host->GetShownDialog(), 0);

    // Dragged by the strip to within 10 pixels of the left edge: host and every dialog at x 0.
    cursor.MoveTo(host->GetX() + 20, host->GetY() + 10);
    host->StartDrag();
    cursor.MoveTo(27, 300);
    host->OnMouseMove();
    EXPECT_EQ(host->GetX(), 0);
    for (CUIBase* dialog : host->GetDialogs()) EXPECT_EQ(dialog->GetX(), 0) << dialog->GetId();
    host->OnLButtonUp();
    EXPECT_FALSE(host->IsDragging());

    // The newer set: fourteen dialogs, the host at the bottom centre 53 pixels up; 286 shows without
    // a report.
    Content(122, true);
    ui.CloseWindow(CUINpcQuest::kWindowId);
    CUINpcQuest newer(&ui, 0, 200, 164, 80);
    EXPECT_EQ(newer.GetDialogs().size(), 14u);
    EXPECT_NE(newer.GetPortraitCache(), nullptr);
    EXPECT_EQ(newer.GetX(), CUIBase::GetScreenWidth() / 2 - newer.GetWidth() / 2);
    EXPECT_EQ(newer.GetY(), CUIBase::GetScreenHeight() - 53 - newer.GetHeight());
    reports.Clear();
    newer.ShowDialog(286);
    EXPECT_EQ(newer.GetShownDialog(), 286);
    EXPECT_FALSE(reports.Any("Wrong ID!"));
    EXPECT_NE(dynamic_cast<CUIQuestDlg_SubQuest*>(newer.FindDialog(286)), nullptr);
}

TEST_F(NpcQuestHost, CompletionChoicesAndTheirBody) {
    Content(122, true);
    MakeHost();
    // Choice count 2 of three: a third press changes nothing, a press on a chosen one frees it.
    auto* complete = Show<CUIQuestDlg_Complete>(146, kChooseTwo);
    ASSERT_NE(complete, nullptr);
    ASSERT_EQ(complete->GetRewardSlotCount(), 3u);
    ASSERT_NE(complete->GetRewardItem(0), nullptr);
    complete->ToggleReward(2);
    complete->ToggleReward(0);
    complete->ToggleReward(1);
    EXPECT_EQ(complete->GetChosenCount(), 2);
    EXPECT_FALSE(complete->IsChosen(1));
    complete->ToggleReward(0);
    EXPECT_FALSE(complete->IsChosen(0));
    // One chosen of two: the message, nothing sent.
    complete->Complete();
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
    complete->ToggleReward(1);
    complete->Complete();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1A09);
    EXPECT_EQ(frames[0].body,
              HandBytes(kit::LeBytes().U32(kChooseTwo).U32(1).U32(2).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1)));
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
    quests->OnCompleteQuestFailed(kChooseTwo, 1);

    // Choice count 1: the index alone.
    complete = Show<CUIQuestDlg_Complete>(146, kChooseOne);
    complete->ToggleReward(2);
    complete->ToggleReward(0);
    EXPECT_FALSE(complete->IsChosen(0));
    complete->Complete();
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body,
              HandBytes(kit::LeBytes().U32(kChooseOne).U32(2).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1)));
}

TEST_F(NpcQuestHost, TheSpecialRewardWaitsForWindow119) {
    Content(122, true);
    MakeHost();
    auto* recall = new CUIPvPRecallRecharge(&ui);
    ui.AddWindow(recall);
    auto* complete = Show<CUIQuestDlg_Complete>(146, kSpecial);
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->NeedsPick());
    EXPECT_TRUE(ui.IsWindowOpen(119));
    EXPECT_EQ(recall->GetNpc().type, kQuestNpc);
    EXPECT_TRUE(recall->IsSelectMode());
    // The recall list holds character 9; picking it is choosing its row.
    auto pick = [&] {
        PvPKillEntry entry;
        entry.Put(0, 0x30100);
        entry.Put(4, 9);
        self->GetPvP()->rankLists.list1.Clear();
        self->GetPvP()->LoadRankEntries(entry.bytes, 1);
        recall->FillRecallList();
        recall->List()->SetCurSel(0);
    };
    // The pick window closed without a pick: nothing goes.
    ui.CloseWindow(119);
    complete->Complete();
    EXPECT_TRUE(Sent(0).empty());
    // Open with an entry picked: the value goes in the body.
    ui.OpenWindow(119, 0);
    pick();
    ui.CloseWindow(119);
    complete->Complete();
    EXPECT_TRUE(Sent(0).empty());  // closed: the pick is taken, the completion waits
    ui.OpenWindow(119, 0);
    pick();
    complete->Complete();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, HandBytes(kit::LeBytes().U32(kSpecial).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(9)));
    EXPECT_FALSE(ui.IsWindowOpen(119));
}

TEST_F(NpcQuestHost, PagesAndRewardIconsOfTheNewerSet) {
    Content(122, true);
    MakeHost();
    // The NPC's ranking list in 143: page buttons follow the rows.
    ui.OpenWindow(CUINpcQuest::kWindowId, 0);
    host->SetDialogNpc(143, int32_t(kQuestNpc));
    host->ShowDialog(143);
    auto* normal = dynamic_cast<CUIQuestDlg_Normal*>(host->FindDialog(143));
    CUIControlListBox* list = host->GetRankingList();
    ASSERT_NE(list, nullptr);
    const int visible = list->GetVisibleRowCount();
    ASSERT_GT(visible, 1);
    for (int i = 0; i < visible; ++i) list->AddString("row", 13, false, 0, 15, 0, 0);
    host->UpdateRankingPages();
    EXPECT_FALSE(normal->GetPrevButton()->IsVisible());
    EXPECT_FALSE(normal->GetNextButton()->IsVisible());
    list->AddString("one more", 13, false, 0, 15, 0, 0);
    host->UpdateRankingPages();
    EXPECT_FALSE(normal->GetPrevButton()->IsVisible());
    EXPECT_TRUE(normal->GetNextButton()->IsVisible());
    normal->NextPage();
    EXPECT_EQ(normal->GetPage(), visible);
    EXPECT_TRUE(normal->GetPrevButton()->IsVisible());
    EXPECT_FALSE(normal->GetNextButton()->IsVisible());

    // The offer with three rewards at the top of its list shows two icons.
    auto* request = Show<CUIQuestDlg_Request>(140, kOffer);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->GetRewardSlotCount(), 3u);
    request->Show();
    EXPECT_EQ(request->GetDrawnRewards(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(request->GetRewardButton(0)->IsEnabled());
    EXPECT_FALSE(request->GetRewardButton(2)->IsEnabled());
    // Eight rewards in the older completion: six slots.
    Content(122, false);
    ui.CloseWindow(CUINpcQuest::kWindowId);
    CUINpcQuest older(&ui, 0, 200, 164, 80);
    auto* olderComplete = dynamic_cast<CUINpcQuestComplete*>(older.FindDialog(146));
    olderComplete->SetQuest(quests->GetPreviewQuest(kEight));
    olderComplete->Activate();
    EXPECT_EQ(olderComplete->rewardCount, 6);
    EXPECT_NE(olderComplete->rewardItems[5], nullptr);
}

TEST_F(NpcQuestHost, TheOlderDialogsKeepTheNpcWithinAThousand) {
    Content(122, false);
    MakeHost();
    auto* accept = Show<CUINpcQuestAccept>(141, kOffer);
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->npcType, int32_t(kQuestNpc));
    npc->position = Vector3(1000.0f, 0.0f, 0.0f);
    host->Update(0.1f);
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
    npc->position = Vector3(1000.01f, 0.0f, 0.0f);
    host->Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
}

// A page that closes itself (the older offer shown without its quest), and the offer the walk-away
// path drops, end the conversation: the empty host takes no click in its place and leaves the screen.
TEST_F(NpcQuestHost, AConversationWhosePageClosedTakesNoClicksAndEnds) {
    Content(122, false);
    MakeHost();
    auto* accept = Show<CUINpcQuestAccept>(141, kOffer);
    ASSERT_NE(accept, nullptr);
    cursor.MoveTo(host->GetX() + host->GetWidth() / 2, host->GetY() + host->GetHeight() / 2);
    EXPECT_TRUE(host->HitTest());
    accept->Deactivate();
    EXPECT_FALSE(host->HitTest());
    ui.Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));

    ASSERT_NE(Show<CUINpcQuestRequest>(140, kOffer), nullptr);
    host->OnModelChanged(screens::kQuestRequestDropped);
    EXPECT_FALSE(host->HitTest());
    ui.Update(0.1f);
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
}

// The close key: a page with a close button answers as that button does; the newer offer, which has
// none, keeps the conversation open and the key passes over it.
TEST_F(NpcQuestHost, TheCloseKeyAnswersAsThePagesCloseButton) {
    Content(122, true);
    MakeHost();
    ASSERT_NE(Show<CUIQuestDlg_Request>(140, kOffer), nullptr);
    ui.CloseTopWindow();
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
    ASSERT_NE(Show<CUIQuestDlg_Normal>(142, kOffer), nullptr);
    ui.CloseTopWindow();
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));

    // The older offer's close button gives the quest up as idle; so does the key.
    Content(122, false);
    ui.RemoveWindow(host);
    delete host;
    MakeHost();
    QuestSystem* quest = quests->GetPreviewQuest(kOffer);
    ASSERT_NE(Show<CUINpcQuestRequest>(140, kOffer), nullptr);
    quest->SetState(QuestSystem::kDeclined);
    ui.CloseTopWindow();
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcQuest::kWindowId));
    EXPECT_EQ(quest->GetState(), QuestSystem::kIdle);
}

TEST_F(NpcQuestHost, DialogFilesFromThePackThenTheDisk) {
    Content(122, true);
    MakeHost();
    auto* dialog = dynamic_cast<CUIQuestDlg_SubQuest*>(host->FindDialog(147));
    CUIControlListBox* list = dialog->GetTextList();
    const std::string whole(2047, 'a'), over(2048, 'b');
    images.root.WriteFile("bitmaps/interface4/questdialog/whole.txt", whole);
    images.root.WriteFile("bitmaps/interface4/questdialog/over.txt", over);

    images.root.WriteFile("QuestDialog/over.txt", "from the disk\n");
    images.root.WriteFile("QuestDialog/lines.txt", "first\n\nlast without its end");
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{"whole.txt", {whole}}, Case{"over.txt", {""}},
                          Case{"lines.txt", {"first", "", "last without its end"}}, Case{"missing.txt", {"T1100001"}}}) {
        dialog->Activate();
        ReadQuestDialogFile(*dialog, *list, c.name, 13);
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItemText(i));
        std::string joined;
        for (const std::string& t : texts) joined += t;
        std::string expected;
        for (const std::string& t : c.rows) expected += t;
        EXPECT_EQ(joined, expected) << c.name;
    }
    // A name under five characters deactivates the dialog before anything is read.
    dialog->Activate();
    ReadQuestDialogFile(*dialog, *list, "a.tx", 13);
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(NpcQuestHost, ADialogWithAWrongLayoutIsListedButTouchesNothing) {
    // The plain steps' layout replaced by one of four controls (it needs six).
    std::ifstream four(images.root.Path() + "/bitmaps/interface4/ui/npcquest_3.ui", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(four)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    images.root.WriteFile("bitmaps/interface4/ui/npcquest_normal.ui", bytes);
    Content(122, true);
    MakeHost();
    auto* normal = dynamic_cast<CUIQuestDlg_Normal*>(host->FindDialog(141));
    ASSERT_NE(normal, nullptr);
    EXPECT_FALSE(normal->IsOpenable());
    EXPECT_EQ(normal->GetTextList(), nullptr);
    auto* accept = Show<CUIQuestDlg_Normal>(141, kOffer);
    EXPECT_EQ(host->GetShownDialog(), 141);
    accept->Show();
    accept->NextPage();
    host->Update(0.1f);
    ui.CloseWindow(CUINpcQuest::kWindowId);
    // The offer keeps its own layout.
    EXPECT_TRUE(host->FindDialog(140)->IsOpenable());
}

TEST_F(NpcQuestHost, PortraitsByKindWithTheDefaultFrame) {
    images.root.WriteFile("bitmaps/interface4/systemsheet/npc_frame.qtx", std::string(64, 'f'));
    for (const char* name : {"talk.qtx", "glad.qtx", "done.qtx"})
        images.root.WriteFile(std::string("bitmaps/interface4/systemsheet_2/") + name, std::string(64, 'p'));
    auto script = std::make_unique<CNpcScript>();
    script->TypeWord = kPortraitNpc;
    script->Portraits[0] = "talk.qtx";
    script->Portraits[1] = "glad.qtx";
    script->Portraits[3] = "done.qtx";
    world.Templates().Insert(std::move(script));
    auto plain = std::make_unique<CNpcScript>();
    plain->TypeWord = kPlainNpc;
    world.Templates().Insert(std::move(plain));
    CNpcPortraitCache cache;
    const ResHandle frame = cache.GetDefaultFrame();
    ASSERT_FALSE(frame.IsNull());
    EXPECT_EQ(cache.GetTexture(4, int32_t(kPortraitNpc)), frame);
    EXPECT_EQ(cache.GetTexture(-1, int32_t(kPortraitNpc)), frame);
    const ResHandle talk = cache.GetTexture(0, int32_t(kPortraitNpc));
    EXPECT_FALSE(talk == frame);
    EXPECT_EQ(cache.GetTexture(2, int32_t(kPortraitNpc)), talk);  // no refusal portrait: the kind-0 one
    EXPECT_FALSE(cache.GetTexture(3, int32_t(kPortraitNpc)) == talk);
    EXPECT_EQ(cache.GetTexture(1, int32_t(kPlainNpc)), frame);  // no portraits at all
    EXPECT_EQ(cache.GetTexture(0, 0x50999), frame);             // no template
    EXPECT_EQ(cache.GetCachedCount(), 2u);
}

}  // namespace
