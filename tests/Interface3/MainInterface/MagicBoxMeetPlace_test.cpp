// The treasure box window (41) fed by the hand-written open answer, its places, scrolling, takes and
// closing; the meeting-place countdown (313) with its move, cancel and the player's death; the juke
// box (254) and the level-up notice (332). Request bodies are written out from their byte tables.
#include "Actor/SceneGraph.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/TargetSelect.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/UIHomePortalWindow.h"
#include "Interface3/MainInterface/UIGuildPointBuyDlg.h"
#include "Interface3/MainInterface/UIGuildSkillPointBuyDlg.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "tables/TradeTableSchemas.h"
#include "Interface3/MainInterface/UIJukeBox.h"
#include "Interface3/MainInterface/UIMersTrialInfoNormal.h"
#include "Interface3/MainInterface/UIMersTrialInfoWithMouse.h"
#include "Interface3/MainInterface/UIMersTrialTargetingIcon.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "EntityManager/EntityScriptManager.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/UILevelUp.h"
#include "Network/PvPActionMessages.h"
#include "effectengine/BgmMgr.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIMagicBox.h"
#include "Interface3/MainInterface/UIMeetPlace.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "Network/EntityRequests.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/NetLocker.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "support/WorldFiles.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/PortalMgr.h"

#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace magic_box_meet_place_test {

// Five item types of the box; the box entity (kind 49) and its id.
constexpr uint32_t kFirstType = 0x280041;
constexpr uint32_t kBoxType = 0x3107D1, kBoxId = 0x2345;

// Controls a row apart (buttons 0, scroll bar 2, text boxes 10), each 40 x 20, so a click reaches
// exactly one.
std::string Layout(const std::vector<int>& types) {
    kit::UiLayoutFile file;
    file.width = 240;
    file.height = 40 + 24 * int(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        file.controls.push_back(kit::LayoutControl(types[i], 10, 30 + 24 * int(i), i == 0 ? 200 : 40, 20));
    return file.Bytes();
}

const std::vector<int> kTreasure = {0, 0, 0, 0, 0, 0, 2, 10, 10, 10};

// The 630-byte open answer: result 0, the box, no key, count, the records of the given types.
std::vector<uint8_t> OpenAnswer(int count, const std::vector<uint32_t>& types) {
    kit::LeBytes b(630);
    b.At(0).U8(0).U32(kBoxType).U32(kBoxId).At(19).U8(uint8_t(count));
    for (size_t i = 0; i < types.size(); ++i) {
        kit::QrItemBytes r;
        r.type = types[i];
        r.id = 0x900 + uint32_t(i);
        r.stack = 1;
        b.At(20 + 61 * int(i)).Bytes(r.Bytes());
    }
    return kit::BodyOf(b);
}

class PeripheryWindows : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/treasure.ui", Layout(kTreasure));
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        root.WriteFile("bitmaps/interface4/ui/juke_box.ui", Layout({0, 0, 0, 0, 3}));
        root.WriteFile("bitmaps/interface4/ui/portal.ui", Layout({0, 3, 0, 0}));
        root.WriteFile("bitmaps/interface4/ui/07_cuser_mecro.ui", Layout({1, 1, 1, 1}));
        root.WriteFile("bitmaps/interface4/ui/trinity_tuto_info_m.ui", Layout({0, 10, 10, 1, 1, 1, 1, 1, 1}));
        root.WriteFile("bitmaps/interface4/ui/trinity_tuto_info_n.ui", Layout({0, 1, 1, 1, 10}));
        root.WriteFile("bitmaps/interface4/ui/guild_3_guildpoint.ui", Layout({0, 0, 0, 0, 7, 10}));
        root.WriteFile("bitmaps/interface4/ui/guild_3_skillpoint.ui", Layout({0, 0, 0, 0, 10, 10}));
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        for (int i = 0; i < 7; ++i)
            kit::AddItemRecord(weapons, layout, int(kFirstType) + i, ("Item " + std::to_string(i + 1)).c_str(), 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterNpcServiceProtocols(core);
        RegisterMapLoginRequests(core);
        RegisterItemUseProtocols(core);
        RegisterItemProtocols(core);
        RegisterEntityRequests(core);
        RegisterPvPActionProtocols(core);
        RegisterGuildProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        if (box) world.Scene().RemoveEntity(box);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    void PointAt(const CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
    }
    void Click(const CUIBase& window, int control) {
        PointAt(window, control);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        for (const auto& line : chat.History()) lines.push_back(line.text + "/" + std::to_string(line.type));
        return lines;
    }
    // The box window filled by the open answer, the box standing next to the player.
    CUIMagicBox* OpenBox(int count, const std::vector<uint32_t>& types) {
        auto* window = new CUIMagicBox(&ui);
        ui.AddWindow(window);
        box = kit::EntityBuilder(49, kBoxType & 0xFFFF, kBoxId).At(300, 0, 0).Insert(world.Scene());
        EXPECT_EQ(kit::DispatchBody(core, 0x140D, OpenAnswer(count, types)), 0);
        return window;
    }
    std::vector<uint32_t> Types(int n) const {
        std::vector<uint32_t> types;
        for (int i = 0; i < n; ++i) types.push_back(kFirstType + uint32_t(i));
        return types;
    }
    static uint32_t TypeIn(const NuvorItem* item) { return item ? item->GetId().type : 0; }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::ChatTexts texts{65, 76, 2300, 7758, 10003, 70377, 70378, 70379, 2002100, 2002101, 2002200, 2002201};
    CChatWindows chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    MsgRoute router;
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* box = nullptr;
    NuvorItemSlotManager* slots = nullptr;
};

// ---------------------------------------------------------------- magic box

TEST_F(PeripheryWindows, ABoxLayoutOfAnotherControlCountNeverOpens) {
    root.WriteFile("bitmaps/interface4/ui/treasure.ui", Layout({0, 0, 0, 0, 0, 0, 2, 10, 10}));
    auto* window = OpenBox(2, Types(2));
    EXPECT_FALSE(window->IsOpenable());
    EXPECT_FALSE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
}

TEST_F(PeripheryWindows, TheOpenAnswerFillsSixPlacesAtMostAndTheScrollShowsTheLaterOnes) {
    // Seven records counted: the window holds six.
    auto* window = OpenBox(7, Types(7));
    ASSERT_TRUE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_EQ(window->GetItemCount(), 6);
    EXPECT_EQ(window->GetBox(), EntityKey(kBoxType, kBoxId));
    EXPECT_EQ(TypeIn(window->GetItem(5)), kFirstType + 5);

    // Five items: the wheel over a place scrolls one step a turn, never past 3; over the take-all
    // button or the title bar it does nothing.
    ASSERT_EQ(kit::DispatchBody(core, 0x140D, OpenAnswer(5, Types(5))), 0);
    EXPECT_EQ(window->GetItemCount(), 5);
    EXPECT_EQ(window->GetScrollPosition(), 0);
    PointAt(*window, CUIMagicBox::kTakeAll);
    ui.OnMouseWheel(-1);
    PointAt(*window, CUIMagicBox::kDrag);
    ui.OnMouseWheel(-1);
    EXPECT_EQ(window->GetScrollPosition(), 0);
    PointAt(*window, CUIMagicBox::kFirstPlace);
    ui.OnMouseWheel(2);  // only single steps
    EXPECT_EQ(window->GetScrollPosition(), 0);
    for (int i = 0; i < 5; ++i) ui.OnMouseWheel(-1);
    EXPECT_EQ(window->GetScrollPosition(), 3);
    EXPECT_EQ(TypeIn(window->VisibleItem(0)), kFirstType + 3);
    EXPECT_EQ(TypeIn(window->VisibleItem(1)), kFirstType + 4);
    EXPECT_EQ(window->VisibleItem(2), nullptr);
    window->Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(CUIMagicBox::kFirstName))->GetText(), "Item 4");
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(CUIMagicBox::kFirstName + 2))->GetText(), "");
    ui.OnMouseWheel(1);
    EXPECT_EQ(window->GetScrollPosition(), 2);

    // A short answer: the count is cut to the records the body carries.
    std::vector<uint8_t> cut = OpenAnswer(10, Types(3));
    cut.resize(20 + 61 * 2 + 30);
    window->SetContents(cut.data(), int(cut.size()));
    EXPECT_EQ(window->GetItemCount(), 2);
}

TEST_F(PeripheryWindows, ADoubleClickTakesOneItemAndTheAnswerLeavesAHole) {
    auto* window = OpenBox(3, Types(3));
    server.ClearReceived();
    // The middle place: {box id, item type}; a second one waits for the answer.
    PointAt(*window, CUIMagicBox::kFirstPlace + 1);
    ui.OnLButtonDblClk();
    cursor.Mouse().Clear();
    ui.OnLButtonDblClk();
    cursor.Mouse().Clear();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1411);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x45, 0x23, 0x00, 0x00, 0x42, 0x00, 0x28, 0x00}));

    // The answer's record: placed in the bag; its place stays empty, the others keep theirs.
    kit::QrItemBytes taken;
    taken.type = kFirstType + 1;
    taken.id = 0x901;
    taken.inventory = 1;
    taken.slot = 3;
    taken.stack = 1;
    ASSERT_EQ(kit::DispatchBody(core, 0x1411, kit::BodyOf(kit::LeBytes().U8(0).Bytes(taken.Bytes()))), 0);
    EXPECT_NE(slots->GetItem(1, 3), nullptr);
    EXPECT_EQ(window->GetItemCount(), 2);
    EXPECT_EQ(TypeIn(window->GetItem(0)), kFirstType);
    EXPECT_EQ(window->GetItem(1), nullptr);
    EXPECT_EQ(TypeIn(window->GetItem(2)), kFirstType + 2);
    // A double click on the hole sends nothing.
    ui.OnLButtonDblClk();
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(PeripheryWindows, TakeAllAndCloseSendTheBoxAndClosingEmptiesTheWindow) {
    auto* window = OpenBox(2, Types(2));
    server.ClearReceived();
    Click(*window, CUIMagicBox::kTakeAll);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1412);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x45, 0x23, 0x00, 0x00}));

    Click(*window, CUIMagicBox::kClose);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x140F);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0xD1, 0x07, 0x31, 0x00, 0x45, 0x23, 0x00, 0x00}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_EQ(window->GetItemCount(), 0);
    EXPECT_TRUE(window->GetBox().IsNull());
}

TEST_F(PeripheryWindows, TheBoxWindowClosesPastAThousandUnitsOrWhenTheBoxIsGone) {
    OpenBox(2, Types(2));
    server.ClearReceived();
    // 1000 units away it stays; 1001 away it closes and tells the server.
    world.Scene().SetEntityPosition(player.get(), 300.0f, 0.0f, 1000.0f);
    ui.Update(0.05f);
    ui.Update(0.05f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    world.Scene().SetEntityPosition(player.get(), 300.0f, 0.0f, 1001.0f);
    ui.Update(0.05f);
    ui.Update(0.05f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x140F);

    // The box gone: closed without the notice.
    world.Scene().SetEntityPosition(player.get(), 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(kit::DispatchBody(core, 0x140D, OpenAnswer(2, Types(2))), 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    world.Scene().RemoveEntity(box);
    box = nullptr;
    ui.Update(0.05f);
    ui.Update(0.05f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
}

// ---------------------------------------------------------------- meeting place

class MeetPlace : public PeripheryWindows {
protected:
    void SetUp() override {
        PeripheryWindows::SetUp();
        root.WriteFile("portals.ptl", kit::MakePortalFile({{"RANDOM_PORTAL_MEET_SPACE_01", 5000.0f, 40.0f, 7000.0f},
                                                           {"PORTAL_H01", 10.0f, 0.0f, 10.0f}}));
        portals = std::make_unique<CPortalMgr>(&world.Templates());
        portals->Load(root.Path() + "/portals.ptl");
        player->revivePoint = 0x0A0B;
        window = new CUIMeetPlace(&ui);
        ui.AddWindow(window);
    }
    std::string LastLine() const {
        const CUIChildDlg* dialog = window->GetDialog();
        return dialog && !dialog->lines.empty() ? dialog->lines.back().text : std::string();
    }
    bool Moved() {
        for (const auto& frame : Sent(0))
            if (frame.opcode == 0x8002) return true;
        return false;
    }
    std::unique_ptr<CPortalMgr> portals;
    CUIMeetPlace* window = nullptr;
};

TEST_F(MeetPlace, TheCountdownShowsTwentyThenZeroAndMovesOnceWithKindFifteen) {
    ui.OpenWindow(CUIMeetPlace::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIMeetPlace::kWindowId));
    window->Show();
    EXPECT_EQ(LastLine(), "T65 20");
    ASSERT_GE(window->GetDialog()->lines.size(), 4u);
    EXPECT_EQ(window->GetDialog()->lines[0].text, "T70377");
    server.ClearReceived();
    window->Update(19.7f);
    window->Show();
    EXPECT_EQ(LastLine(), "T65 0");
    EXPECT_FALSE(Moved());
    EXPECT_FALSE(window->HasMoved());

    // Past 20 s: the player stands at the group's one point (no ground to snap to here) and the
    // server hears x, y, z, kind 15, the zone value, the value of the portal nearest the old place.
    ui.Update(0.5f);
    EXPECT_EQ(player->position.x, 5000.0f);
    EXPECT_EQ(player->position.z, 7000.0f);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8002);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x00, 0x40, 0x9C, 0x45, 0x00, 0x00, 0x20, 0x42, 0x00, 0xC0, 0xDA,
                                                    0x45, 0x0F, 0x0B, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
    ui.Update(0.05f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMeetPlace::kWindowId));
    EXPECT_TRUE(window->HasMoved());
    ui.Update(30.0f);
    EXPECT_TRUE(Sent(0).empty());

    // Reopened: armed again and counting from 20.
    ui.OpenWindow(CUIMeetPlace::kWindowId, 0);
    EXPECT_TRUE(window->IsArmed());
    window->Show();
    EXPECT_EQ(LastLine(), "T65 20");
}

TEST_F(MeetPlace, CancelPrintsItsTextAndTheDeadPlayerIsNotMoved) {
    ui.OpenWindow(CUIMeetPlace::kWindowId, 0);
    window->Show();
    server.ClearReceived();
    // The dialog's Cancel (its second button).
    Click(*window->GetDialog(), 1);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T10003/12"}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIMeetPlace::kWindowId));
    ui.Update(25.0f);
    EXPECT_FALSE(Moved());

    // Dead during the countdown: closed, no move.
    ui.OpenWindow(CUIMeetPlace::kWindowId, 0);
    player->currentState = StateId{CUIMeetPlace::kDeadState};
    ui.Update(10.0f);
    ui.Update(15.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMeetPlace::kWindowId));
    EXPECT_FALSE(Moved());
    EXPECT_EQ(player->position.x, 0.0f);
}

// ---------------------------------------------------------------- juke box and level-up notice

TEST_F(PeripheryWindows, TheJukeBoxDancesTellsTheServerThenPlaysAndOtherwiseOnlyCloses) {
    auto* juke = new CUIJukeBox(&ui);
    ui.AddWindow(juke);
    ASSERT_TRUE(juke->IsOpenable());
    EntityObjectClass* banker = kit::EntityBuilder(5, 0x0C, 0x260).At(50, 0, 0).Insert(world.Scene());
    player->GetTargetSelect()->SelectTarget(banker);
    const std::string before = GetCurrentBgmName();
    server.ClearReceived();
    // No song chosen: play only closes.
    ui.OpenWindow(CUIJukeBox::kWindowId, 0);
    player->currentState = StateId(0x60006);
    Click(*juke, CUIJukeBox::kPlay);
    EXPECT_FALSE(ui.IsWindowOpen(CUIJukeBox::kWindowId));
    // A song, but the player may not dance now: nothing is sent or played.
    ui.OpenWindow(CUIJukeBox::kWindowId, 0);
    juke->SetSelectedSong(2);
    player->currentState = StateId(0x60001);
    Click(*juke, CUIJukeBox::kPlay);
    EXPECT_FALSE(ui.IsWindowOpen(CUIJukeBox::kWindowId));
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(GetCurrentBgmName(), before);
    EXPECT_FALSE(juke->IsPlaying());

    // Standing: {target type word, target id, 528}, then the third song.
    ui.OpenWindow(CUIJukeBox::kWindowId, 0);
    player->currentState = StateId(0x60006);
    Click(*juke, CUIJukeBox::kPlay);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1A0E);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0C, 0x00, 0x05, 0x00, 0x60, 0x02, 0x00, 0x00, 0x10, 0x02, 0x00, 0x00}));
    EXPECT_EQ(GetCurrentBgmName(), "JukeBox\\03_Dive_to_your_eyes.mp3");
    EXPECT_TRUE(juke->IsPlaying());
    // Leaving the dance stops it.
    screens::TellWindow(CUIJukeBox::kWindowId, screens::kJukeBoxSongStopped);
    EXPECT_FALSE(juke->IsPlaying());
    world.Scene().RemoveEntity(banker);
}

// At the bottom of the screen, or above the bottom quick-slot bar as in the game (it stood on the
// chat's tabs there), the notice stands twenty above the main chat window's top.
TEST_F(PeripheryWindows, TheLevelUpNoticeStandsTwentyAboveTheMainChatWindow) {
    CUIChatWindow2* main = kit::OpenMainChatWindow(root, ui);
    ASSERT_NE(main, nullptr);
    const int H = CUIBase::GetScreenHeight();
    auto* notice = new CUILevelUp(&ui);
    ui.AddWindow(notice);
    for (const int above : {0, 42}) {
        main->SetRect(main->GetX(), H - above - 200, main->GetWidth(), 200);
        ui.CloseWindow(CUILevelUp::kWindowId);
        ui.OpenWindow(CUILevelUp::kWindowId, 0);
        EXPECT_EQ(notice->GetVerticalOffset(), 220 + above);
        EXPECT_EQ(notice->GetX(), 20);
        EXPECT_EQ(notice->GetY() + notice->GetHeight(), main->GetY() - 20) << above;
    }
}

// ---------------------------------------------------------------- home portal window

TEST_F(PeripheryWindows, HomePortalRowsFollowTheRaceMasksAndTheRegisteredListKeepsOneRowAName) {
    // Destinations: 0x1100 for all, 0xFF00 for none, 0x7700 light races, 0x8800 dark races; two
    // registered portals of one name.
    root.WriteFile("data/Portal.bin",
                   kit::PortalTableBytes({{0x1D0000u | 1, "ALL", "Everyone", 0, 0, 0, 0, 0x1100},
                                          {0x1D0000u | 2, "NONE", "No one", 0, 0, 0, 0, 0xFF00},
                                          {0x1D0000u | 3, "LIGHT", "Light", 0, 0, 0, 0, 0x7700},
                                          {0x1D0000u | 4, "DARK", "Dark", 0, 0, 0, 0, 0x8800},
                                          {0x1D0000u | 9, "TWIN", "Twin b", 0, 0, 0, 1, 0x1100},
                                          {0x1D0000u | 7, "TWIN", "Twin a", 0, 0, 0, 1, 0x1100}}));
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    CPortalMgr portals(&scripts);
    portals.Load(root.Path() + "\\world\\region\\portals.ptl");
    auto* home = new CUIHomePortalWindow(&ui);
    ui.AddWindow(home);
    ASSERT_TRUE(home->IsOpenable());
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& d : home->destinations) out.push_back(d.second);
        return out;
    };
    // A human (0x0100 of the light group) sees all, light and the twins, not no one nor dark.
    ui.OpenWindow(CUIHomePortalWindow::kWindowId, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Everyone", "Light", "Twin a", "Twin b"}));
    // Confirm without a row: text 76, still open.
    Click(*home, CUIHomePortalWindow::kConfirm);
    EXPECT_EQ(Chat().back(), "T76/12");
    EXPECT_TRUE(ui.IsWindowOpen(CUIHomePortalWindow::kWindowId));
    ui.CloseWindow(CUIHomePortalWindow::kWindowId);

    // From the registered list: without a world map nothing; with one, the twins give one row,
    // the first registered id's.
    home->fromRegisteredList = true;
    ui.OpenWindow(CUIHomePortalWindow::kWindowId, 0);
    EXPECT_TRUE(home->destinations.empty());
    ui.CloseWindow(CUIHomePortalWindow::kWindowId);
    auto* map = new CWorldMapManager(&ui, 0, 0, 100, 100);
    ui.AddWindow(map);
    map->teleportDestination = 3;
    home->fromRegisteredList = true;
    ui.OpenWindow(CUIHomePortalWindow::kWindowId, 0);
    ASSERT_EQ(home->destinations.size(), 1u);
    EXPECT_EQ(home->destinations[0].first, 7);
    EXPECT_EQ(home->destinations[0].second, " TWIN");
    EXPECT_EQ(map->teleportDestination, -1);
    EXPECT_FALSE(home->fromRegisteredList);
}

// ---------------------------------------------------------------- guild point purchases

TEST_F(PeripheryWindows, TheGuildPointAmountIsCutToAThousandAndANegativeKeepsTheLast) {
    auto* dialog = new CUIGuildPointBuyDlg(&ui);
    ui.AddWindow(dialog);
    ASSERT_TRUE(dialog->IsOpenable());
    ui.OpenWindow(CUIGuildPointBuyDlg::kWindowId, 0);
    EditControlClass* input = dynamic_cast<CUIControlEditBox*>(dialog->GetControl(CUIGuildPointBuyDlg::kAmount))->GetInput();
    ASSERT_NE(input, nullptr);
    auto price = [&] { return dynamic_cast<CUIControlTextBox*>(dialog->GetControl(CUIGuildPointBuyDlg::kPrice))->GetText(); };
    auto typed = [&] {
        char text[64] = {};
        input->GetText(text);
        return std::string(text);
    };
    input->SetText("1500");
    dialog->Show();
    dialog->Show();
    EXPECT_EQ(typed(), "1000");
    EXPECT_EQ(dialog->amount, 1000);
    EXPECT_EQ(price(), "1,000,000,000");
    EXPECT_EQ(Chat(), (std::vector<std::string>{"T2002100/6"}));
    input->SetText("3");
    dialog->Show();
    input->SetText("-5");
    dialog->Show();
    EXPECT_EQ(dialog->amount, 3);
    EXPECT_EQ(price(), "3,000,000");
    // Not a number, or more digits than any amount: 0, and the saturated value is cut.
    EXPECT_EQ(CUIGuildPointBuyDlg::ParseAmount("x12"), 0);
    EXPECT_EQ(CUIGuildPointBuyDlg::ParseAmount("99999999999999999999999"), INT64_MAX);

    // Buy: {2, amount 3}; a second buy waits with text 7758; the answer closes with the line.
    player->GetStatus()->money = 3000000;
    server.ClearReceived();
    Click(*dialog, CUIGuildPointBuyDlg::kBuy);
    Click(*dialog, CUIGuildPointBuyDlg::kBuy);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x212B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x02, 0x03, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Chat().back(), "T7758/6");
    // A refused answer keeps the dialog and ends the wait.
    dialog->OnBuyResult(std::vector<uint8_t>{5, 2, 0, 0, 0, 0, 0, 0, 0, 0}.data());
    EXPECT_TRUE(ui.IsWindowOpen(CUIGuildPointBuyDlg::kWindowId));
    EXPECT_EQ(dialog->pending, 0);
}

TEST_F(PeripheryWindows, TheSkillPointDialogAsksOnEveryOpeningAndClosesPastThePriceTable) {
    kit::RecordFileBuilder prices(GuildSkillBuyMoneyTableLayout());
    prices.Add().Set("PointIndex", int64_t(0)).Set("BuyMoney", int64_t(5000000));
    prices.Add().Set("PointIndex", int64_t(1)).Set("BuyMoney", int64_t(7500000));
    prices.WriteTo(root, "data/GuildSkillBuyMoney.bin");
    auto* dialog = new CUIGuildSkillPointBuyDlg(&ui);
    ui.AddWindow(dialog);
    ASSERT_TRUE(dialog->IsOpenable());
    server.ClearReceived();
    for (int opening = 0; opening < 2; ++opening) {
        ui.OpenWindow(CUIGuildSkillPointBuyDlg::kWindowId, 0);
        auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, 0x212B);
        EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
        ui.CloseWindow(CUIGuildSkillPointBuyDlg::kWindowId);
    }
    // One point held: the second price; buy: {1, 0}.
    ui.OpenWindow(CUIGuildSkillPointBuyDlg::kWindowId, 0);
    Sent(1);
    ASSERT_EQ(kit::DispatchBody(core, 0x212B, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(dialog->skillPoints, 1);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(dialog->GetControl(CUIGuildSkillPointBuyDlg::kPrice))->GetText(), "7,500,000");
    player->GetStatus()->money = 7500000;
    Click(*dialog, CUIGuildSkillPointBuyDlg::kBuy);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
    ui.CloseWindow(CUIGuildSkillPointBuyDlg::kWindowId);

    // Two points held: past the table, text 2002200 and closed.
    ui.OpenWindow(CUIGuildSkillPointBuyDlg::kWindowId, 0);
    Sent(1);
    ASSERT_EQ(kit::DispatchBody(core, 0x212B, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIGuildSkillPointBuyDlg::kWindowId));
    EXPECT_EQ(Chat().back(), "T2002200/6");
}

// ---------------------------------------------------------------- trial pointer

TEST_F(PeripheryWindows, TheTrialPointerEasesToItsTargetOpensTheNextWindowAndClosesAfterFiveSeconds) {
    auto* icon = new CUIMersTrialTargetingIcon(&ui);
    ui.AddWindow(icon);
    auto* next = new CUIBase(600, 0, 0, 10, 10);
    ui.AddWindow(next);
    ui.OpenWindow(CUIMersTrialTargetingIcon::kWindowId, 0);
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    EXPECT_EQ(icon->GetX(), W / 2 - icon->GetWidth() / 2);
    EXPECT_EQ(icon->GetY(), H / 2 - H / 5 - icon->GetHeight() / 2);
    const uint32_t t0 = 100000;
    icon->SetShownAt(t0);
    const int sx = icon->GetX(), sy = icon->GetY();
    icon->FlyTo(sx + 300, sy + 400, 600, t0);
    // Half way in time: 500 x sin(0.5 x 1.1570796) along the line.
    EXPECT_EQ(icon->Step(t0 + 750), 2);  // 750 / 125 = 6, mod 4
    const double along = 500.0 * std::sin(0.5 * 1.1570796);
    EXPECT_EQ(icon->GetX(), int(sx + 0.6 * along));
    EXPECT_EQ(icon->GetY(), int(sy + 0.8 * along));
    EXPECT_FALSE(ui.IsWindowOpen(600));
    // Arrived (1500 ms times the rate falls just short of 1, so the next millisecond): at the
    // target, the next window opens, the flight is over.
    EXPECT_EQ(icon->Step(t0 + 1501), 0);
    EXPECT_EQ(icon->GetX(), sx + 300);
    EXPECT_EQ(icon->GetY(), sy + 400);
    EXPECT_TRUE(ui.IsWindowOpen(600));
    EXPECT_FALSE(icon->IsFlying());
    // Mid-flight or not, 5 s after it appeared it closes.
    icon->FlyTo(0, 0, -1, t0 + 4900);
    icon->Step(t0 + 5000);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIMersTrialTargetingIcon::kWindowId));
    icon->Step(t0 + 5001);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMersTrialTargetingIcon::kWindowId));
}

TEST_F(PeripheryWindows, TheTrialHelpPanelsHideTheirPicturesAndCloseByTheFirstControl) {
    auto* mouse = new CUIMersTrialInfoWithMouse(&ui);
    auto* plain = new CUIMersTrialInfoNormal(&ui);
    ui.AddWindow(mouse);
    ui.AddWindow(plain);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(mouse->GetControl(i)->IsVisible(), i < 3) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain->GetControl(i)->IsVisible(), i == 0 || i == 4) << i;
    for (CUIBase* panel : {static_cast<CUIBase*>(mouse), static_cast<CUIBase*>(plain)}) {
        ui.OpenWindow(panel->GetId(), 0);
        Click(*panel, 0);
        EXPECT_FALSE(ui.IsWindowOpen(panel->GetId()));
    }
}

}  // namespace magic_box_meet_place_test
