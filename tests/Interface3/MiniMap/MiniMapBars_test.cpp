// Window 21, the feature bars below the mini map: the quest button toggles the tracker (455) on
// its second tab, the rotate buttons switch layouts, a restricted player is refused, and the
// second quest timer window (29) steadies and pulses the bar's quest icon.
#include "app/GameClientManager.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIMailAlramList.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "Interface3/Quest/UIQuestAlarmList.h"
#include "Interface3/Quest/UIQuestTimer.h"
#include "Interface3/MainInterface/UIAttendanceDlg.h"
#include "Interface3/MainInterface/UILuckyNumberDlg.h"
#include "app/state/ContentsManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Interface3/MainInterface/UIMeetPlace.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"
#include "support/TableKit.h"
#include "support/WorldFiles.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SetFileKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// count buttons of 24 x 24 with three pictures each, in a row; textIndex (if any) is a text box.
std::string BarLayout(int count, int textIndex) {
    kit::UiLayoutFile file;
    file.width = 28 * count;
    file.height = 28;
    for (int i = 0; i < count; ++i) {
        kit::UiControlRecord control;
        control.type = i == textIndex ? CUIControlBase::kTextBox : CUIControlBase::kButton;
        control.offsetX = 2 + 28 * i;
        control.offsetY = 2;
        control.width = control.height = 24;
        if (i != textIndex)
            for (int c = 0; c < 3; ++c) {
                kit::UiControlRecord image;
                image.type = 1;
                image.width = image.height = 24;
                image.imageId = 675;
                control.children.push_back(image);
            }
        file.controls.push_back(control);
    }
    return file.Bytes();
}

struct MiniMapBars : ::testing::Test {
    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::ChatTexts texts{70396, 70381, 1900097};
    CContentsManager contents;
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    CPlayer player;
    KavelUIHelper::CUIQuestAlarmList* tracker = nullptr;

    void SetUp() override {
        root.WriteFile("bitmaps/interface4/ui/minimap_sub_btn.ui", BarLayout(23, CUIMiniMapSubMerge::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/minimap_sub.ui", BarLayout(10, CUIMiniMapSub::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/minimap_sub2.ui", BarLayout(10, CUIMiniMapSub::CO_TALK_TEX));
        root.WriteFile("bitmaps/interface4/ui/08_minimap_sub.ui", BarLayout(9, -1));
        for (int n : {117, 195}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
        tracker = new KavelUIHelper::CUIQuestAlarmList();
        ui.AddWindow(tracker);
        g_pPlayerEntity = &player;
    }
    void TearDown() override { g_pPlayerEntity = nullptr; }
    bool Click(CUIBase& bar, int control) {
        const CUIControlBase* c = bar.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        bar.OnLButtonDown();
        return bar.OnLButtonUp();
    }
};

TEST_F(MiniMapBars, MergedQuestButtonTogglesTheTrackerOnItsSecondTabOrSwitchesAnOpenOne) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    auto* bar = new CUIMiniMapSubMerge(&ui);
    ui.AddWindow(bar);
    ASSERT_TRUE(bar->IsOpenable());
    bar->SetPosition(600, 100);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_FALSE(ui.IsWindowOpen(455));
    // Open on the first tab: the button switches it to the second and leaves it open.
    tracker->SetSelectedTab(0);
    ui.OpenWindow(455, 0);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    // A player whose actions are restricted is told so and nothing opens or closes.
    player.conditionWord = CPlayer::kRestrictA;
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_QUEST));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back().text, "T70396");
    EXPECT_EQ(chat.lines.back().type, 12);
}

TEST_F(MiniMapBars, MergedBarLaysOutAColumnOrTwoRowsAndHidesTheUnlistedButtons) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSubMerge bar(&ui);
    bar.SetPosition(600, 100);
    // Column: the listed buttons in list order, 30 pixels apart, from 30 below the bar's origin.
    const std::vector<int> list = CUIMiniMapSubMerge::ButtonList();
    ASSERT_EQ(list.size(), 16u);  // no PC-room button without switch 237
    int k = 0;
    for (int i : list) {
        const CUIControlBase* c = bar.GetControl(i);
        if (i == CUIMiniMapSubMerge::CO_ROTATE) {
            EXPECT_EQ(c->GetX(), 600 - 24);
            EXPECT_EQ(c->GetY(), 130 - 5);
        } else if (i == CUIMiniMapSubMerge::CO_MOVEIN || i == CUIMiniMapSubMerge::CO_MOVEOUT) {
            EXPECT_EQ(c->GetX(), 603);
            EXPECT_EQ(c->GetY(), 100);
        } else if (i == CUIMiniMapSubMerge::CO_TALK_TEX) {
            const CUIControlBase* mail = bar.GetControl(CUIMiniMapSubMerge::CO_TALK);
            EXPECT_EQ(c->GetX(), mail->GetX() + 13);
            EXPECT_EQ(c->GetY(), mail->GetY() + 30);
        } else {
            EXPECT_EQ(c->GetX(), 600) << i;
            EXPECT_EQ(c->GetY(), 130 + 30 * k++) << i;
        }
        EXPECT_EQ(c->IsVisible(), i != CUIMiniMapSubMerge::CO_MOVEIN) << i;
    }
    for (int i : {4, 6, 8, 9, 10, 11, 22}) EXPECT_FALSE(bar.GetControl(i)->IsVisible()) << i;
    // The rotate button turns the column into two rows left of the origin: 16 listed, 8 a row.
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_ROTATE));
    EXPECT_TRUE(bar.IsHorizontal());
    bar.SetPosition(600, 100);
    EXPECT_EQ(bar.GetControl(list[0])->GetX(), 600 - 8 * 24);
    EXPECT_EQ(bar.GetControl(list[0])->GetY(), 130);
    EXPECT_EQ(bar.GetControl(list[1])->GetX(), 600 - 7 * 24);
    // Position 8 ends the first row at the origin; the next button of the row layout starts the second at the far left.
    EXPECT_EQ(bar.GetControl(list[8])->GetY(), 130);
    EXPECT_EQ(bar.GetControl(list[13])->GetX(), 600 - 8 * 24);
    EXPECT_EQ(bar.GetControl(list[13])->GetY(), 100 + 24 + 36);
    // The slide-out button hides itself and the rotate button and starts the slide.
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_MOVEOUT));
    EXPECT_TRUE(bar.IsSliding());
    EXPECT_TRUE(bar.IsSlidingOut());
    EXPECT_TRUE(bar.GetControl(CUIMiniMapSubMerge::CO_MOVEIN)->IsVisible());
    EXPECT_FALSE(bar.GetControl(CUIMiniMapSubMerge::CO_MOVEOUT)->IsVisible());
    EXPECT_FALSE(bar.GetControl(CUIMiniMapSubMerge::CO_ROTATE)->IsVisible());
}

TEST_F(MiniMapBars, PlainQuestButtonAlwaysTogglesAndRotateAlternatesTheLayouts) {
    CUIMiniMapSub bar(&ui);
    ASSERT_TRUE(bar.IsOpenable());
    EXPECT_EQ(bar.GetLayout(), 1);
    tracker->SetSelectedTab(0);
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_QUEST_ICON));
    EXPECT_TRUE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    tracker->SetSelectedTab(2);
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_QUEST_ICON));
    EXPECT_FALSE(ui.IsWindowOpen(455));
    EXPECT_EQ(tracker->GetSelectedTab(), 1);
    // The talk button does not take the click; the pet button takes it and does nothing.
    EXPECT_FALSE(Click(bar, CUIMiniMapSub::CO_TALK_ICON));
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_PET_ICON));
    EXPECT_TRUE(bar.IsPetLocked());
    // Whisper count: shown as a number, empty for none.
    bar.SetTalkCount(3);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(bar.GetControl(CUIMiniMapSub::CO_TALK_TEX))->GetText(), "3");
    bar.SetTalkCount(0);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(bar.GetControl(CUIMiniMapSub::CO_TALK_TEX))->GetText(), "");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 0);
    EXPECT_STREQ(CUIMiniMapSub::LayoutFile(0), "MiniMap_Sub2.ui");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 1);
    // Without switch 195 both layouts are the first file, yet the layout value still alternates.
    contents.RegisterContent(195, 0, TAG_0_0_0_0, -1);
    EXPECT_STREQ(CUIMiniMapSub::LayoutFile(0), "MiniMap_Sub.ui");
    EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_ROTATE_ICON));
    EXPECT_EQ(bar.GetLayout(), 0);
    // A layout without exactly ten controls leaves the bar unopenable.
    contents.RegisterContent(188, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSub wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
    EXPECT_FALSE(wrong.HitTest());
}

// A set file that kept the button bar as a row turns a column bar back into a row; a kept column
// is not restored.
TEST_F(MiniMapBars, ASetFileKeepingTheBarAsARowTurnsItBack) {
    contents.RegisterContent(231, 0, TAG_0_0_0_0, -1);
    auto* bar = new CUIMiniMapSub(&ui);
    ui.AddWindow(bar);
    for (const bool row : {true, false}) {
        bar->LoadLayout(CUIMiniMapSub::kColumnLayout);
        kit::SetFileWriter file;
        kit::SetFileWriter::Window entry;
        entry.id = 21;
        entry.w = row ? 280 : 28;
        entry.h = row ? 28 : 280;
        file.windows = {entry};
        SetFileManager manager;
        const std::string bytes = file.Bytes();
        ASSERT_EQ(manager.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1);
        manager.ReapplyLayout(&ui);
        EXPECT_EQ(bar->GetLayout(), row ? CUIMiniMapSub::kRowLayout : CUIMiniMapSub::kColumnLayout) << row;
    }
}

TEST_F(MiniMapBars, SecondQuestTimerSetsAndClearsTheQuestFlagOfTheBarOfItsSwitch) {
    for (bool merged : {false, true}) {
        contents.RegisterContent(231, merged ? 1 : 0, TAG_0_0_0_0, -1);
        CUIMgr own{false};
        CUIMiniMapBarBase* bar = merged ? static_cast<CUIMiniMapBarBase*>(new CUIMiniMapSubMerge(&own))
                                        : static_cast<CUIMiniMapBarBase*>(new CUIMiniMapSub(&own));
        own.AddWindow(bar);
        CUIQuestTimer2 timer(&own, 0, 0, 200, 100);
        EXPECT_TRUE(bar->IsQuestIconSteady());
        timer.MarkChanged();
        EXPECT_FALSE(bar->IsQuestIconSteady()) << merged;
        timer.Deactivate();
        EXPECT_TRUE(bar->IsQuestIconSteady()) << merged;
        // Without switch 117 the bar's flag is left alone.
        contents.RegisterContent(117, 0, TAG_0_0_0_0, -1);
        timer.MarkChanged();
        EXPECT_TRUE(bar->IsQuestIconSteady()) << merged;
        bar->SetQuestIconSteady(false);
        timer.Deactivate();
        EXPECT_FALSE(bar->IsQuestIconSteady()) << merged;
        contents.RegisterContent(117, 1, TAG_0_0_0_0, -1);
    }
}

}  // namespace

TEST_F(MiniMapBars, MeetingPlaceWaitIsWholeMinutesRoundedUpFromWholeSeconds) {
    struct Case {
        int remainingMs, minutes;
    };
    for (const Case& c : {Case{59000, 1}, Case{60000, 1}, Case{61000, 2}, Case{60500, 1}, Case{300000, 5}, Case{1000, 1}})
        EXPECT_EQ(CUIMiniMapBarBase::MeetingWaitMinutes(c.remainingMs), c.minutes) << c.remainingMs;
}

TEST_F(MiniMapBars, SeventeenButtonsEndRowOneWithThePcRoomButton) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    contents.RegisterContent(237, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSubMerge bar(&ui);
    const std::vector<int> list = CUIMiniMapSubMerge::ButtonList();
    ASSERT_EQ(list.size(), 17u);
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_ROTATE));
    ASSERT_TRUE(bar.IsHorizontal());
    bar.SetPosition(600, 100);
    // c = 9: positions 0..9 make row one from a - 9w to a, button 22 last.
    EXPECT_EQ(list[9], CUIMiniMapSubMerge::CO_PCBANG);
    EXPECT_EQ(bar.GetControl(list[0])->GetX(), 600 - 9 * 24);
    EXPECT_EQ(bar.GetControl(CUIMiniMapSubMerge::CO_PCBANG)->GetX(), 600);
    EXPECT_EQ(bar.GetControl(CUIMiniMapSubMerge::CO_PCBANG)->GetY(), 130);
    EXPECT_EQ(bar.GetControl(CUIMiniMapSubMerge::CO_ARENA)->GetX(), 600 - 9 * 24);
    EXPECT_EQ(bar.GetControl(CUIMiniMapSubMerge::CO_ARENA)->GetY(), 100 + 24 + 36);

    // Drawn only from a PC room, then at the screen's right edge right above the move-out button.
    const CUIControlBase* pcRoom = bar.GetControl(CUIMiniMapSubMerge::CO_PCBANG);
    const CUIControlBase* moveOut = bar.GetControl(CUIMiniMapSubMerge::CO_MOVEOUT);
    bar.Show();
    EXPECT_FALSE(pcRoom->IsVisible());
    EXPECT_FALSE(pcRoom->IsEnabled());
    g_PcRoom = true;
    bar.Show();
    g_PcRoom = false;
    EXPECT_TRUE(pcRoom->IsVisible());
    EXPECT_EQ(pcRoom->GetX(), CUIBase::GetScreenWidth() - 24);
    EXPECT_EQ(pcRoom->GetY(), moveOut->GetY() - 24);
}

TEST_F(MiniMapBars, SlidingOutMovesEachButtonBySixtiethOfTheWayTwiceAFrameAndLeavesInHalfASecond) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    CUIMiniMapSubMerge bar(&ui);
    bar.SetPosition(600, 100);
    const int width = CUIBase::GetScreenWidth();
    const int firstX = bar.GetControl(CUIMiniMapSubMerge::ButtonList()[0])->GetX();
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_MOVEOUT));
    const int before = bar.GetControl(CUIMiniMapSubMerge::CO_QUEST)->GetX();
    bar.Update(1.0f / 60.0f);
    bar.Show();
    EXPECT_EQ(bar.GetControl(CUIMiniMapSubMerge::CO_QUEST)->GetX() - before, int(float(width - firstX) * (1.0f / 60.0f) * 2.0f));
    EXPECT_EQ((width - firstX) / 30, 424 / 30);
    int frames = 1;
    while (bar.IsSliding() && frames < 100) {
        bar.Show();
        ++frames;
    }
    EXPECT_LE(frames, 31);
    for (int i : CUIMiniMapSubMerge::ButtonList())
        if (i != CUIMiniMapSubMerge::CO_MOVEIN && i != CUIMiniMapSubMerge::CO_MOVEOUT)
            EXPECT_FALSE(bar.GetControl(i)->IsVisible()) << i;
    ASSERT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_MOVEIN));
    for (frames = 0; bar.IsSliding() && frames < 100; ++frames) bar.Show();
    EXPECT_LE(frames, 31);
    EXPECT_TRUE(bar.GetControl(CUIMiniMapSubMerge::CO_QUEST)->IsVisible());
}

// Either bar owns the new-mail alarm on its mail button: the first frame of the game asks the
// server for waiting mails (0x2601), later frames do not until the poll interval has passed; the
// answer reaches the bar's alarm.
TEST_F(MiniMapBars, TheFirstFrameAsksForWaitingMailsAndTheAnswerReachesTheBarsAlarm) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    for (auto registrar : ProtocolRegistrars()) registrar(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    for (bool merged : {false, true}) {
        std::unique_ptr<CUIMiniMapBarBase> bar;
        if (merged) bar = std::make_unique<CUIMiniMapSubMerge>(&ui);
        else bar = std::make_unique<CUIMiniMapSub>(&ui);
        ASSERT_NE(bar->GetMailAlarm(), nullptr) << merged;
        bar->Update(0.02f);
        bar->Update(0.02f);
        core.FlushSend();
        server.WaitForFrames(1, 2000);
        server.WaitForFrames(2, 150);
        const auto frames = server.TakeReceived();
        ASSERT_EQ(frames.size(), 1u) << merged;
        EXPECT_EQ(frames[0].opcode, 0x2601);
        // Two senders wait: the alarm turns on with their lines.
        kit::LeBytes answer(130);
        answer.At(0).U8(0).I32(2).Text("Ann", 25).Text("Bob", 25);
        kit::DispatchBody(core, 0x2601, kit::ToVector(answer.Str()));
        EXPECT_TRUE(bar->GetMailAlarm()->IsAlarmOn()) << merged;
        EXPECT_EQ(bar->GetMailAlarm()->Lines().size(), 2u) << merged;
    }
}

TEST_F(MiniMapBars, MailButtonIsNotTakenWithoutItsReservedValueAndSendsTheMailOpenRequestWithIt) {
    contents.RegisterContent(231, 1, TAG_0_0_0_0, -1);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    for (auto registrar : ProtocolRegistrars()) registrar(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    player.key.id = 0x01020304;
    CUIMiniMapSubMerge bar(&ui);
    EXPECT_FALSE(Click(bar, CUIMiniMapSubMerge::CO_TALK));  // no reserved table
    {
        CReservedDef reserved(root.Path().c_str());
        EXPECT_FALSE(Click(bar, CUIMiniMapSubMerge::CO_TALK));  // the table without the value
        ASSERT_EQ(reserved.ParseArgs("SKEY_MINIMAP = 0;", 312), 1);
        EXPECT_FALSE(Click(bar, CUIMiniMapSubMerge::CO_TALK));
    }
    core.FlushSend();
    server.WaitForFrames(0, 150);
    EXPECT_TRUE(server.Received().empty());

    CReservedDef reserved(root.Path().c_str());
    ASSERT_EQ(reserved.ParseArgs("SKEY_MINIMAP = 1; SKEY_RENEW = 1;", 312), 2);
    EXPECT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_TALK));
    EXPECT_TRUE(bar.IsMailOpenGuardRunning());
    EXPECT_TRUE(Click(bar, CUIMiniMapSubMerge::CO_TALK));  // the guard runs: nothing more is sent
    core.FlushSend();
    server.WaitForFrames(1, 2000);
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x260C);
    EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), kit::LeBytes().U32(0x01020304).U32(0).Str());
    bar.Update(60.0f);
    EXPECT_TRUE(bar.IsMailOpenGuardRunning());  // exactly one minute is not yet past the limit
    bar.Update(0.5f);
    EXPECT_FALSE(bar.IsMailOpenGuardRunning());
}

TEST_F(MiniMapBars, TheTutorialRoomsDisableTheEventMallAndMeetingPlaceButtons) {
    // Tile (4, 1): room 191 on cell (0, 0), an ordinary room on cell (1, 0).
    root.WriteFile("world/region/4-1.rdf", kit::MakeRdfFile({{0, 0, kit::RegionRoomCell(3, 191)},
                                                             {1, 0, kit::RegionRoomCell(3, 5)}}));
    CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
    for (int n : {137, 161}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
    CUIBase* events = new CUIBase(246, 0, 0, 10, 10);
    CUIBase* mall = new CUIBase(247, 0, 0, 10, 10);
    auto* meeting = new CUIMeetPlace(&ui);
    for (CUIBase* w : {events, mall, static_cast<CUIBase*>(meeting)}) ui.AddWindow(w);
    CUIMiniMapSub bar(&ui);
    struct Case {
        int cx;
        bool tutorial;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        player.position = Vector3(kit::CellCentre(4, c.cx), 0.0f, kit::CellCentre(1, 0));
        EXPECT_EQ(CUIMiniMapBarBase::IsInTutorialRooms(), c.tutorial) << c.cx;
        EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_EVENT_ICON));
        EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_MALL_ICON));
        EXPECT_EQ(ui.IsWindowOpen(246), !c.tutorial) << c.cx;
        EXPECT_EQ(ui.IsWindowOpen(247), !c.tutorial) << c.cx;
        // The meeting place skips its checks in the tutorial rooms; outside, a player without
        // inventory slots is refused by them.
        EXPECT_TRUE(Click(bar, CUIMiniMapSub::CO_MEET_PLACE));
        EXPECT_FALSE(ui.IsWindowOpen(313)) << c.cx;
    }
    DestroyRegionMgr();
}

// The meeting place's checks by place: room 124 and the fighting occupation war refuse with their texts.
TEST_F(MiniMapBars, TheMeetingPlaceIsRefusedInRoom124AndInTheFightingWarArea) {
    kit::RegionGrid grid(root, {kit::RegionGrid::kRoom124, kit::RegionGrid::kWarRoom});
    CEntityFactory factory;
    CPlayer withSlots;  // made while the factory stands: it gets its inventory slots
    ASSERT_NE(withSlots.GetItemSlotManager(), nullptr);
    g_pPlayerEntity = &withSlots;
    const auto at = [](const kit::RegionGrid::Place& p) { return Vector3(kit::RegionGrid::X(p), 0, kit::RegionGrid::Z(p)); };
    struct Case {
        Vector3 position;
        int warPhase;
        bool allowed;
        const char* text;
    } cases[] = {{at(kit::RegionGrid::kRoom124), 0, false, "T70381"},
                 {at(kit::RegionGrid::kWarRoom), 3, false, "T1900097"},
                 {at(kit::RegionGrid::kWarRoom), 2, true, nullptr},
                 {Vector3(kit::CellCentre(2, 2), 0, kit::CellCentre(2, 2)), 3, true, nullptr}};
    for (const Case& c : cases) {
        withSlots.position = c.position;
        withSlots.occupationWarPhase = c.warPhase;
        chat.lines.clear();
        EXPECT_EQ(CUIMiniMapBarBase::CanOpenMeetingPlace(), c.allowed) << c.warPhase;
        if (c.text) {
            ASSERT_FALSE(chat.lines.empty());
            EXPECT_EQ(chat.lines.back().text, c.text);
            EXPECT_EQ(chat.lines.back().type, 12);
        } else {
            EXPECT_TRUE(chat.lines.empty());
        }
    }
    g_pPlayerEntity = &player;
}

// The merged bar's attendance button toggles an openable card; its lucky-number button asks for the
// event while the window is closed, closes an open one, and while the event clock has closed the
// event closes the window and shows the notice instead of asking.
TEST_F(MiniMapBars, MergedEventButtonsToggleTheCardAndAskForTheLuckyNumbers) {
    kit::UiLayoutFile card;
    for (int i = 0; i < 58; ++i) card.controls.push_back(kit::LayoutControl(i < 2 ? 0 : 1, 0, 0, 8, 8));
    root.WriteFile("bitmaps/interface4/ui/attendance.ui", card.Bytes());
    kit::UiLayoutFile lucky;
    for (int i = 0; i < 258; ++i) lucky.controls.push_back(kit::LayoutControl(1, 0, 0, 8, 8));
    root.WriteFile("bitmaps/interface4/ui/luckynumber.ui", lucky.Bytes());
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    for (auto registrar : ProtocolRegistrars()) registrar(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto* bar = new CUIMiniMapSubMerge(&ui);
    auto* attendance = new CUIAttendanceDlg(&ui);
    auto* number = new CUILuckyNumberDlg(&ui);
    for (CUIBase* w : {static_cast<CUIBase*>(bar), static_cast<CUIBase*>(attendance), static_cast<CUIBase*>(number)})
        ui.AddWindow(w);
    bar->SetPosition(600, 100);

    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_ATTENDANCE_ICON));
    EXPECT_TRUE(ui.IsWindowOpen(561));
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_ATTENDANCE_ICON));
    EXPECT_FALSE(ui.IsWindowOpen(561));
    attendance->SetOpenable(false);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_ATTENDANCE_ICON));
    EXPECT_FALSE(ui.IsWindowOpen(561));

    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_LUCKEY));
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x184A);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0}));
    ui.OpenWindow(562, 0);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_LUCKEY));
    EXPECT_FALSE(ui.IsWindowOpen(562));
    number->eventClosed = 1;
    ui.OpenWindow(562, 0);
    EXPECT_TRUE(Click(*bar, CUIMiniMapSubMerge::CO_LUCKEY));
    EXPECT_FALSE(ui.IsWindowOpen(562));
    ASSERT_NE(bar->GetLuckyNotice(), nullptr);
    EXPECT_TRUE(bar->GetLuckyNotice()->IsActive());
    core.FlushSend();
    EXPECT_FALSE(server.WaitForFrames(1, 100));
}
