// The windows after death and of leaving the world: the respawn window (85), the revive-point window
// (86) and the restart countdown (30), with the requests they send read back from the server double.
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/DocFrame.h"
#include "Frame/SceneRequest.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIMurdererRevive.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "Interface3/MainInterface/UIRestart.h"
#include "Interface3/MainInterface/UIItemCombinationForReuse.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolData.h"
#include "Skill/PVPSystem.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Random.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/PortalMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// "Revive_Revive.ui": title, countdown, revive button, hint text, two hint buttons, a divider image.
std::string RespawnLayout(int controls = 7) {
    // Tests address controls by their position in this list, so the order is part of the contract:
    // 0 and 1 are the title and countdown, 2 the revive button, 3 the hint text, 4 and 5 the hint
    // buttons. A smaller count cuts the list from the end: 6 drops the divider image, 3 leaves two
    // text boxes and a button.
    kit::UiLayoutFile file;
    file.width = 202;
    file.height = 110;
    const kit::UiControlRecord all[] = {kit::LayoutControl(10, 8, 6, 186, 14),  kit::LayoutControl(10, 8, 22, 186, 14),
                                        kit::LayoutControl(0, 61, 82, 80, 22),  kit::LayoutControl(10, 8, 42, 160, 36),
                                        kit::LayoutControl(0, 174, 42, 20, 16), kit::LayoutControl(0, 174, 60, 20, 16),
                                        kit::LayoutControl(1, 8, 38, 186, 2)};
    // The second bound keeps a count above seven from reading past the array.
    for (int i = 0; i < controls && i < 7; ++i) file.controls.push_back(all[i]);
    return file.Bytes();
}

// "Revive_Window.ui": the point list, the countdown, the revive button.
std::string MurdererLayout() {
    kit::UiLayoutFile file;
    file.width = 240;
    file.height = 200;
    // Control 0 has to be the list box: the window's tests cast it to CUIControlListBox, and a
    // layout with another kind there is refused.
    kit::UiControlRecord list = kit::LayoutControl(3, 8, 8, 224, 140);
    list.lineSpacing = 3;
    file.controls.push_back(list);
    file.controls.push_back(kit::LayoutControl(10, 8, 152, 224, 14));
    file.controls.push_back(kit::LayoutControl(0, 80, 172, 80, 22));
    return file.Bytes();
}

// "Trade_Window.ui", the child dialog's frame: nine frame images, OK, Cancel, the entry's three
// pieces, a text box and the preset button.
std::string ReviveTradeWindowLayout() {
    kit::UiLayoutFile file;
    for (int i = 0; i < 9; ++i) file.images.push_back(kit::LayoutControl(1, 0, 0, 8, 8));
    int x = 0;
    // Positions matter here as well: control 1 is Cancel, which the restart test clicks. Each
    // control is 60 wide and the step is 66, so neighbours stay 6 apart and a click on one centre
    // cannot hit the next.
    for (int type : {0, 0, 1, 1, 1, 10, 0}) {
        file.controls.push_back(kit::LayoutControl(type, x, 0, 60, 20));
        x += 66;
    }
    return file.Bytes();
}

// The numbers that have a text. The tests expect number n to read "T" followed by n, as in "T24";
// a number left out counts as empty, which is what the hint tests rely on. 151 to 159 are also the
// names that Points gives to portals.
std::vector<int> TextNumbers() {
    std::vector<int> numbers = {24, 50, 51, 65, 66, 140014};
    for (int n = 151; n <= 159; ++n) numbers.push_back(n);
    for (int n = 1910002; n <= 1910006; ++n) numbers.push_back(n);  // 1910007 stays empty
    for (int n = 1910035; n <= 1910039; ++n) numbers.push_back(n);
    return numbers;
}

// The revive request as its byte table has it: kind, point id, two zero bytes.
std::vector<uint8_t> ReviveBody(int32_t point) { return {0, uint8_t(point), uint8_t(point >> 8), uint8_t(point >> 16), uint8_t(point >> 24), 0, 0}; }

// Moves the cursor and presses nothing, so a caller can choose between a single press and a double
// click.
void ClickCentre(kit::CursorState& cursor, const CUIControlBase& control) {
    cursor.MoveTo(control.GetX() + control.GetWidth() / 2, control.GetY() + control.GetHeight() / 2);
}

// Shared set-up for the windows that open on death: a player, both revive windows in one manager,
// and a network core linked to the server double. Tests drive the windows through the manager and
// the cursor, then read what went out with Sent.
class ReviveWindows : public ::testing::Test {
protected:
    // The layout files have to be written before the windows are built, because a window takes its
    // layout at construction: a file replaced later affects new windows and leaves these two as
    // they are. The link comes last, and a failed ASSERT here keeps the test body from running.
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/revive_revive.ui", RespawnLayout());
        root.WriteFile("bitmaps/interface4/ui/revive_window.ui", MurdererLayout());
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", ReviveTradeWindowLayout());
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = player;
        respawn = new CUIRespawn(&ui, 400, 300, 202, 110);
        ui.AddWindow(respawn);
        murderer = new CUIMurdererRevive(&ui);
        ui.AddWindow(murderer);
        RegisterMapLoginRequests(core);
        RegisterNpcServiceProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // These globals outlive the fixture. The player pointer would otherwise point into a world
    // that is gone, and a scene request or login flag set by one test would be seen by the next.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ClientLoginInfo = CClientLoginInfo{};
        SceneRequest.Reset();
    }
    // Registers under the same tag that SetUp gives the service.
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // The save-bind points as the game reads them, from the portal table: named by the given texts,
    // unique values from 500, with a portal that is no save-bind point among them.
    void Points(const std::vector<int>& names) {
        // A row's number is this kind in the upper half with the point id in the lower: 0x001D0000
        // | 500 is 0x001D01F4, and the window later reports the point as 500.
        constexpr uint32_t kPortalKind = 0x001D0000;
        // This row shares the name T151 with real points, so it has to be left out for its flags
        // and not for its name.
        std::vector<kit::PortalTableRow> rows{{kPortalKind | 499, "NOBIND", "T151", 0, 1, 0, 1, 0x0100}};
        for (size_t i = 0; i < names.size(); ++i)
            rows.push_back({kPortalKind | uint32_t(500 + i), "P" + std::to_string(i), "T" + std::to_string(names[i]), 0, 0, 1, 0, 0xFF00});
        // A fresh folder per call, portals1, then portals2, so a second call in one test does not
        // load the tables of the first.
        const std::string folder = "portals" + std::to_string(++tables);
        root.WriteFile(folder + "/Portal.bin", kit::PortalTableBytes(rows));
        // The portal manager was built on the script manager's pointer, so it goes before that one
        // is replaced.
        portals.reset();
        scripts = std::make_unique<EntityScriptManager>("/nonexistent-entity-tables");
        scripts->LoadBinFilesAfter(root.Path() + "\\" + folder);
        portals = std::make_unique<CPortalMgr>(scripts.get());
        portals->Load(root.Path() + "\\" + folder + "\\portals.ptl");
        // One row more was written than there are names; equal sizes show that the portal without
        // the save-bind flag was filtered out.
        ASSERT_EQ(portals->SaveBindPortals.size(), names.size());
    }
    // Flushes the core, waits and takes out what the server has received, so the next call sees
    // new frames alone. With a count it waits for that many but returns whatever came, which is
    // why callers also check the size. With 0 it gives an unwanted frame a short time to turn up
    // and ignores the result of the wait; the caller then expects an empty list.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // "(none)" sets a control that is absent or no text box apart from a text box whose text is
    // empty.
    std::string Text(const CUIBase& window, int control) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetText() : "(none)";
    }
    // Goes through the manager with a real cursor position, so the press lands on whatever is open
    // at that spot. The control has to exist, as its pointer is used unchecked.
    void Click(const CUIBase& window, int control) {
        ClickCentre(cursor, *window.GetControl(control));
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    kit::ChatTexts texts{TextNumbers()};
    kit::EntityWorld world;
    int tables = 0;
    std::unique_ptr<EntityScriptManager> scripts;
    // Declared after scripts so that it is destroyed first. It starts without a script manager,
    // for the tests that do not call Points.
    std::unique_ptr<CPortalMgr> portals = std::make_unique<CPortalMgr>(nullptr);
    CUIMgr ui{false};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CPlayer* player = nullptr;
    CUIRespawn* respawn = nullptr;
    CUIMurdererRevive* murderer = nullptr;
};

TEST_F(ReviveWindows, LeftAloneTheRespawnWindowRevivesOnceAfterFiveMinutes) {
    // Four different bytes, so the body checked at the end also proves the byte order: 04 03 02
    // 01.
    player->revivePoint = 0x01020304;
    ui.OpenWindow(85, 0);
    ASSERT_TRUE(ui.IsWindowOpen(85));
    respawn->Show();
    EXPECT_EQ(Text(*respawn, 0), "T24");
    // The number shown is the whole seconds left divided by 60 and rounded down: 300 gives 5, 299
    // and 240 give 4, 239 gives 3.
    EXPECT_EQ(Text(*respawn, 1), "T50 5T51");  // 300 whole seconds left
    respawn->Update(1.0f);
    respawn->Show();
    EXPECT_EQ(Text(*respawn, 1), "T50 4T51");  // 299 .. 240
    respawn->Update(59.0f);
    respawn->Show();
    EXPECT_EQ(Text(*respawn, 1), "T50 4T51");
    respawn->Update(1.0f);
    respawn->Show();
    EXPECT_EQ(Text(*respawn, 1), "T50 3T51");  // from 239
    // 1 + 59 + 1 + 239 makes exactly 300 seconds; the request goes out once the time is greater
    // than that.
    respawn->Update(239.0f);
    EXPECT_TRUE(Sent(0).empty());  // exactly 300 s is not past
    respawn->Update(0.01f);
    // A press in the same frame, before the queued close, sends nothing more.
    Click(*respawn, 2);
    respawn->Update(5.0f);
    // The timeout only queues the close, and this update carries it out. Until then the window
    // still takes presses and time, so it must remember that it has already sent.
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(85));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8001);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 4, 3, 2, 1, 0, 0}));
}

TEST_F(ReviveWindows, TheReviveButtonSendsAndClosesAndAFailedSendKeepsTheWindowOpen) {
    player->revivePoint = 24;
    ui.OpenWindow(85, 0);
    Click(*respawn, 2);
    // No ui.Update is needed here: the button closes the window directly, unlike the timeout.
    EXPECT_FALSE(ui.IsWindowOpen(85));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, ReviveBody(24));
    // Without a link the request cannot go: the window stays for another press, also after 300 s.
    core.ReplaceLink(0);
    ui.OpenWindow(85, 0);
    Click(*respawn, 2);
    respawn->Update(301.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(85));
    // The sent mark has to stay off after a failure, since it is what would block the next try.
    EXPECT_FALSE(respawn->WasReviveSent());
}

TEST_F(ReviveWindows, ALayoutWithAnotherCountMakesTheWindowsUnopenable) {
    root.WriteFile("bitmaps/interface4/ui/revive_revive.ui", RespawnLayout(6));
    CUIRespawn six(&ui, 0, 0, 202, 110);
    EXPECT_FALSE(six.IsOpenable());
    // Both were built from the earlier files, so the replaced file does not touch them.
    EXPECT_TRUE(respawn->IsOpenable());
    EXPECT_TRUE(murderer->IsOpenable());
    // The count is the one this window wants, so the refusal rests on the kind of control 0, here
    // a text box.
    root.WriteFile("bitmaps/interface4/ui/revive_window.ui", RespawnLayout(3));  // three, but no list box
    CUIMurdererRevive noList(&ui);
    EXPECT_FALSE(noList.IsOpenable());
}

TEST_F(ReviveWindows, InTheLastingPvPStateWithoutAListedPointTheRevivePointWindowOpens) {
    // Gives the points ids 500 and 501, so 501 below is a listed point and 77 is not.
    Points({151, 152});
    CClientPvPSystem* pvp = player->GetPvP();
    ASSERT_NE(pvp, nullptr);
    pvp->timer.Set(PvPStateTimer::kLasting, 600);
    player->revivePoint = 501;  // listed: the respawn window stays
    ui.OpenWindow(85, 0);
    // The switch from window 85 to 86 takes effect in the manager's update, so both halves of the
    // test run one before looking.
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(85));
    EXPECT_FALSE(ui.IsWindowOpen(86));
    ui.CloseWindow(85);
    player->revivePoint = 77;
    ui.OpenWindow(85, 0);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(85));
    EXPECT_TRUE(ui.IsWindowOpen(86));
}

TEST_F(ReviveWindows, OpeningShutsAnIdleRecyclingWindowAndTheItemResultWindows) {
    root.WriteFile("bitmaps/interface4/ui/recycle_item.ui", RespawnLayout(1));
    // The combination panel comes first: its animation is what keeps the recycling window busy.
    auto* panel = new CUIItemCombinationForReuse(&ui);
    ui.AddWindow(panel);
    auto* recycling = new CUIReuseItemSystem(&ui);
    ui.AddWindow(recycling);
    ASSERT_EQ(recycling->GetPanel(), panel);
    // Doubles take the other four ids; 477 is the real recycling window.
    kit::WindowDoubles others(ui);
    for (int id : {478, 548, 549, 550}) others.Add(id);
    struct Case {
        bool busy;
        std::vector<int> open, left;
    };
    // With all five open, 477, 548 and 550 go while 478 and 549 stay. When 478 and 549 are open by
    // themselves, they go too. A busy recycling window keeps 477 open but does not protect 548 and
    // 550.
    const Case cases[] = {
        {false, {477, 478, 548, 549, 550}, {478, 549}},
        {true, {477, 548, 550}, {477}},
        {false, {478, 549}, {}},
    };
    for (const Case& c : cases) {
        // Window 85 is closed as well, because the closing of the others happens on its opening
        // and an open window would not open again.
        for (int id : {477, 478, 548, 549, 550, 85}) ui.CloseWindow(id);
        for (int id : c.open) ui.OpenWindow(id, 0);
        // State 4 stands for busy and 1 for idle. It is set before window 85 opens, as that is the
        // moment the state counts.
        panel->SetState(c.busy ? 4 : 1);
        ui.OpenWindow(85, 0);
        // Read without a ui.Update in between: the windows must be gone as soon as OpenWindow
        // returns.
        std::vector<int> left;
        for (int id : {477, 478, 548, 549, 550})
            if (ui.IsWindowOpen(id)) left.push_back(id);
        EXPECT_EQ(left, c.left) << c.busy << " " << c.open.size();
    }
}

TEST_F(ReviveWindows, HintsComeFromTheNonEmptyTextsLowNumbersMoreOftenThirtyPerOpening) {
    Switch(111, true);
    // A fixed seed makes the draws, and so the comparisons of their counts below, the same on each
    // run.
    plat::SeedRandom(1234);
    ui.OpenWindow(85, 0);
    std::map<int, int> drawn;
    // The opening itself draws the first hint, so the count stands at 1 before any click.
    ++drawn[respawn->GetHint()];
    EXPECT_EQ(Text(*respawn, 3), "T" + std::to_string(respawn->GetHint()));
    for (int i = 0; i < 40; ++i) {
        Click(*respawn, i % 2 ? 4 : 5);
        // Click i should raise the count from i + 1 to i + 2. That holds up to i = 28, where it
        // reaches 30; later clicks leave it at 30 and are not tallied. One opening draw and 29
        // clicks give the total of 30. Even clicks use button 5 and odd ones button 4, so both are
        // shown to draw.
        if (respawn->GetHintCount() == i + 2) ++drawn[respawn->GetHint()];
    }
    EXPECT_EQ(respawn->GetHintCount(), 30);  // the buttons do nothing more
    int total = 0;
    for (const auto& [hint, n] : drawn) {
        EXPECT_GE(hint, 1910002);
        EXPECT_LE(hint, 1910006);
        total += n;
    }
    EXPECT_EQ(total, 30);
    // Compares numbers two apart over the same 30 draws, to show the preference for low numbers.
    EXPECT_GT(drawn[1910002], drawn[1910004]);
    EXPECT_GT(drawn[1910003], drawn[1910005]);
    // The next opening starts counting again.
    ui.CloseWindow(85);
    ui.OpenWindow(85, 0);
    EXPECT_EQ(respawn->GetHintCount(), 1);
    Click(*respawn, 4);
    EXPECT_EQ(respawn->GetHintCount(), 2);

    // The outlaw's hints with switch 150 and affect 40975.
    Switch(150, true);
    // The window stays open: the very next click must already draw from the outlaw's range, so the
    // affect is looked at on each draw. Ten clicks after a count of 2 stay well below the limit of
    // 30.
    player->skillSlots.AddAffect(kit::MakeAffect(40975));
    for (int i = 0; i < 10; ++i) {
        Click(*respawn, 5);
        EXPECT_GE(respawn->GetHint(), 1910035);
        EXPECT_LE(respawn->GetHint(), 1910039);
    }
}

TEST_F(ReviveWindows, WithoutAnyHintTextNoHintIsDrawnAndTheCountStays) {
    // A second, smaller set of texts replaces the fixture's, so all hint numbers are empty and the
    // draw has nothing to choose from.
    kit::ChatTexts only{24, 50, 51};
    Switch(111, true);
    ui.OpenWindow(85, 0);
    EXPECT_EQ(respawn->GetHint(), -1);
    EXPECT_EQ(respawn->GetHintCount(), 0);
    EXPECT_EQ(Text(*respawn, 3), "");
    Click(*respawn, 4);
    EXPECT_EQ(respawn->GetHintCount(), 0);
}

TEST_F(ReviveWindows, TheRevivePointWindowListsThePlayersPointsAndRevivesAtTheChosenOne) {
    // An assassin gets only the points named 156 and 157.
    Points({151, 156, 152, 157, 159, 156});
    player->conditionWord |= CPlayer::kAssassinMode;
    ui.OpenWindow(86, 0);
    ASSERT_EQ(murderer->GetRowCount(), 3);
    EXPECT_EQ(murderer->GetRowPoint(0), 501);
    EXPECT_EQ(murderer->GetRowPoint(1), 503);
    EXPECT_EQ(murderer->GetRowPoint(2), 505);
    ui.CloseWindow(86);
    // Others get the rest; 31 matching points list 30.
    player->conditionWord &= ~CPlayer::kAssassinMode;
    std::vector<int> many;
    for (int i = 0; i < 31; ++i) many.push_back(i % 2 ? 158 : 153);
    Points(many);
    ui.OpenWindow(86, 0);
    EXPECT_EQ(murderer->GetRowCount(), 30);
    auto* list = dynamic_cast<CUIControlListBox*>(murderer->GetControl(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 30);
    // Revive without a choice: row 0, kept as the revive point, then the notice.
    Click(*murderer, 2);
    EXPECT_FALSE(ui.IsWindowOpen(86));
    // Pressing the button also changes the player's own revive point, which started this opening
    // with another value. 500 is 0x01F4, so the bodies below begin with F4 01.
    EXPECT_EQ(player->revivePoint, 500);
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    // The order is fixed: the revive request first, then the notice of the new point, whose body
    // is the id followed by four zero bytes.
    EXPECT_EQ(frames[0].opcode, 0x8001);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0, 0xF4, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(frames[1].opcode, 0x180D);
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{0xF4, 0x01, 0, 0, 0, 0, 0, 0}));

    // A double click on row 2 does the same for its point.
    ui.OpenWindow(86, 0);
    list->Show();  // lays the row buttons out
    ASSERT_GT(list->GetRowButtons().size(), 2u);
    ClickCentre(cursor, *list->GetRowButtons()[2]);
    ui.OnLButtonDown();
    ui.OnLButtonUp();
    // A single click just selects the row; it takes the double click to revive.
    EXPECT_TRUE(ui.IsWindowOpen(86));
    ui.OnLButtonDblClk();
    EXPECT_FALSE(ui.IsWindowOpen(86));
    EXPECT_EQ(player->revivePoint, 502);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, ReviveBody(502));
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{0xF6, 0x01, 0, 0, 0, 0, 0, 0}));

    // Left alone: after 300 s row 0's point, once; the player's own point stays.
    ui.OpenWindow(86, 0);
    // 300.5 is past the limit and sends; the further second must not send again before the queued
    // close runs.
    murderer->Update(300.5f);
    murderer->Update(1.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(86));
    // The timeout revives at row 0's point, 500, yet leaves the point chosen earlier, 502, in
    // place. The button would have overwritten it.
    EXPECT_EQ(player->revivePoint, 502);
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, ReviveBody(500));
}

TEST_F(ReviveWindows, TheReturnPointAnswerTellsTheChangeAndKeepsThePoint) {
    kit::TextInputRig rig;  // the chat window's input box needs its window
    CChatWindows sink;
    kit::RecordingChatWindow chat;
    // The answer is a result byte, 0 for accepted, followed by the point as four bytes.
    const std::vector<uint8_t> accepted = kit::BytesOf(kit::LeBytes(5).At(0).U8(0).I32(613));
    CProtocolData answer = CProtocolData::Wrap(int32_t(accepted.size()), accepted.data());
    Unflat_ReturnPoint(&answer);
    EXPECT_EQ(player->revivePoint, 613);
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].text, "T140014");
    const std::vector<uint8_t> refused = kit::BytesOf(kit::LeBytes(5).At(0).U8(1).I32(9));
    CProtocolData no = CProtocolData::Wrap(int32_t(refused.size()), refused.data());
    Unflat_ReturnPoint(&no);
    // A refusal carries a point too, 9 here, which must be ignored.
    EXPECT_EQ(player->revivePoint, 613);
}

// Adds the restart countdown, window 30, and a scripted clock, so ten seconds pass without
// waiting. Tests move time with Frame, or call Update directly when the clock and the frame's time
// should differ.
class RestartWindow : public ReviveWindows {
protected:
    void SetUp() override {
        // Has to come first: it writes the dialog's frame layout and prepares the manager this
        // window is added to.
        ReviveWindows::SetUp();
        restart = new CUIRestart(&ui, 400, 300, 202, 110);
        ui.AddWindow(restart);
    }
    std::string CountLine() const {
        const auto& lines = restart->GetDialog()->lines;
        return lines.size() > 1 ? lines[1].text : "(none)";
    }
    // A frame of the given length: the clock moves on, then the window takes the frame's time.
    void Frame(float seconds) {
        clock.AdvanceNs(uint64_t(double(seconds) * 1e9));
        restart->Update(seconds);
    }
    kit::ScriptedClock clock;
    CUIRestart* restart = nullptr;
};

TEST_F(RestartWindow, CancelAtFourSecondsSendsNothingAndTheNextOpeningCountsTenAgain) {
    ui.OpenWindow(30, 0);
    restart->RebuildLines();
    EXPECT_EQ(restart->GetDialog()->lines.at(0).text, "T66");
    EXPECT_EQ(CountLine(), "T65 10");
    Frame(4.0f);
    restart->RebuildLines();
    EXPECT_EQ(CountLine(), "T65 6");
    // Control 1 of the frame layout is Cancel.
    const CUIControlBase* cancel = restart->GetDialog()->GetControl(1);
    ASSERT_NE(cancel, nullptr);
    ClickCentre(cursor, *cancel);
    ui.OnLButtonDown();
    ui.OnLButtonUp();
    EXPECT_FALSE(ui.IsWindowOpen(30));
    ui.OpenWindow(30, 0);
    restart->RebuildLines();
    EXPECT_EQ(CountLine(), "T65 10");
    // 9.9 seconds from the second opening stays under the limit. If the 4 seconds of the first
    // opening still counted, the client would leave here.
    Frame(9.9f);
    EXPECT_EQ(SceneRequest.code, 0);
    EXPECT_TRUE(Sent(0).empty());
}

TEST_F(RestartWindow, AnOpenTradeClosesTheRestartAtOnce) {
    kit::WindowDoubles trade(ui);
    // A double is enough, as the restart window is concerned with whether window 35 is open.
    trade.Add(35);
    ui.OpenWindow(35, 0);
    ui.OpenWindow(30, 0);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(30));
    EXPECT_TRUE(ui.IsWindowOpen(35));
}

TEST_F(RestartWindow, AfterTenSecondsTheClientLeavesForTheCharacterChoice) {
    struct Case {
        bool local;
        size_t sent;
    };
    // In local mode no return request is sent, but the client still switches to the gate frame.
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        CVariableManagerClass variables;
        if (c.local) variables.SetVariable("LOCALMODE", "1");
        // Leaving the world clears this pointer, so the second round has to set it again.
        g_pPlayerEntity = player;
        ui.OpenWindow(30, 0);
        Frame(10.0f);
        EXPECT_EQ(SceneRequest.code, 0);  // exactly ten seconds is not past
        // Taken just before the leaving frame, so the difference below is the one second the
        // client sleeps while leaving, in both modes.
        const uint64_t slept = clock.SleptMs();
        Frame(0.5f);
        EXPECT_EQ(SceneRequest.code, SceneRequestRecord::kSwitchFrame);
        EXPECT_EQ(SceneRequest.value, DOCFRAME_GATE);
        EXPECT_EQ(clock.SleptMs() - slept, 1000u);
        EXPECT_EQ(g_pPlayerEntity, nullptr);  // the world's entities went with the scene
        // The box goes too: the next game the character screen starts does not begin under it.
        ui.Update(0.0f);
        EXPECT_FALSE(ui.IsWindowOpen(30));
        Frame(20.0f);  // once only
        const auto frames = Sent(c.sent);
        ASSERT_EQ(frames.size(), c.sent) << c.local;
        if (c.sent) {
            EXPECT_EQ(frames[0].opcode, 0x181E);
            EXPECT_TRUE(frames[0].body.empty());
            EXPECT_TRUE(ClientLoginInfo.BackToCharacterChoice);
        }
        // The next round expects code 0 at exactly ten seconds, so the old request must be gone.
        SceneRequest.Reset();
        ui.CloseWindow(30);
        // A new character enters (the scene deleted the last one).
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 78).At(0, 0, 0).Insert(world.Scene()));
    }
}

// The first frame after the opening may have begun long before it (a slow frame): the countdown
// still runs ten seconds from the opening.
TEST_F(RestartWindow, ASlowFrameBeforeTheOpeningDoesNotShortenTheCountdown) {
    ui.OpenWindow(30, 0);
    // Update gets time while the clock stands still, which is how a frame that began before the
    // opening looks to the window.
    restart->Update(0.62f);  // the frame's time, all of it spent before the window opened
    // 94 frames make 9.4 seconds. Had the 0.62 been counted, the sum would be 10.02 and the client
    // would have left already.
    for (int i = 0; i < 94; ++i) Frame(0.1f);
    EXPECT_EQ(SceneRequest.code, 0) << "left the world 9.4 s after the opening";
    restart->RebuildLines();
    // 0.6 seconds are left and the display rounds up to 1, so it does not show 0 while time
    // remains.
    EXPECT_EQ(CountLine(), "T65 1");
    // Seven more frames reach 10.1 seconds, just past the limit; the loop stops as soon as the
    // request appears.
    for (int i = 0; i < 7 && SceneRequest.code == 0; ++i) Frame(0.1f);
    EXPECT_EQ(SceneRequest.code, SceneRequestRecord::kSwitchFrame);
    SceneRequest.Reset();
}

}  // namespace
