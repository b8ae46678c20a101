// The creation sheets and windows on a gate frame connected to the gate double: the flow between
// the sheets, the scene's zoom and variants, the creation record and its answers, the start list
// and the character information.
#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Frame/LoginFrames.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "Network/login_func.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "Sheet3/UICreateCharSel.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/PortalMgr.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

std::string T(int id) { return "T" + std::to_string(id); }

std::vector<uint8_t> Answer(int32_t result, int32_t id) {
    const std::string b = kit::LeBytes().I32(result).I32(id).Str();
    return std::vector<uint8_t>(b.begin(), b.end());
}

class Creation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {77, 88, 209, 211, 213, 1000001, 1000002, 1000006, 1000007, 2009, 2010, 2011, 2071, 2072, 2073,
                       2022, 2023, 5000058, 5000059})
            text.Add().Set("ID", id).Set("Text", T(id));
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK");
        ui.WriteTo(root, "data/UIText.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        for (int n : {48, 96, 189}) Content(n, true);
        // Start locations of the three masks among single races.
        portals = std::make_unique<CPortalMgr>(nullptr);
        portals->StartPortalRaces = {{1, "Human town", 0x0100}, {2, "Light start", 0x7700}, {38, "Dark start", 0x8800},
                                     {37, "Dekan town", 0x8000}, {191, "Tutorial", 0xFF00}};
        pool = std::make_unique<CProtocolDataPool>(300, 50);
        boxes = std::make_unique<CUIMsgBoxMgr>();
        core = std::make_unique<CDisposer>(0, 20000);
        RegisterLoginProtocols(*core);
        ClientLoginInfo = CClientLoginInfo{};
        ClientLoginInfo.ChosenServer.address = "127.0.0.1";
        ClientLoginInfo.ChosenServer.port = server.Port();
        RegisterLoginFrames();
        frames = std::make_unique<DocFrameManagerClass2>();
        frames->RequestFrame(DOCFRAME_GATE);
        frames->Input(0.0);
        ASSERT_EQ(frames->GetCurrentFrameId(), DOCFRAME_GATE);
        ASSERT_TRUE(server.WaitForClient());
        ASSERT_TRUE(server.WaitForFrames(1));  // the gate hello
        server.ClearReceived();
        frames->Update(0.05);
        ASSERT_EQ(CurrentSheet(), SHEET_SELECT_PLAYER);
    }
    void TearDown() override {
        frames.reset();
        core.reset();
        boxes.reset();
        pool.reset();
        ClientLoginInfo = CClientLoginInfo{};
        g_ChosenCharacterType = 0;
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, nullptr);
    }
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }
    int CurrentSheet() const {
        SheetClass* sheet = frames->GetCurrentFrame()->GetSheetManager()->GetCurrentSheet();
        return sheet ? sheet->GetId() : SHEET_NONE;
    }
    template <class S>
    S& Sheet(int id) {
        return dynamic_cast<S&>(*frames->FindSheet(id));
    }
    GateDocFrameClass2& Gate() { return dynamic_cast<GateDocFrameClass2&>(*frames->GetCurrentFrame()); }
    SelectPlayerSheetClass3& Select() { return Sheet<SelectPlayerSheetClass3>(SHEET_SELECT_PLAYER); }
    PlayerCreateSheet& Create() { return Sheet<PlayerCreateSheet>(SHEET_PLAYER_CREATE); }
    PlayerCreateSheet2& Choice() { return Sheet<PlayerCreateSheet2>(SHEET_PLAYER_CREATE2); }
    // Runs the frame until a pending sheet change is done.
    void Settle() {
        for (int i = 0; i < 4; ++i) frames->Update(0.05);
    }
    // A press and release in the middle of a window's control, through the sheet.
    template <class S>
    bool ClickControl(S& sheet, CUIBase& window, int index) {
        const CUIControlBase* control = window.GetControl(index);
        if (!control) return false;
        cursor.MoveTo(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
        cursor.Mouse().interfaceTookClick = 0;
        sheet.OnLButtonDown();
        cursor.Mouse().interfaceTookClick = 0;
        return sheet.OnLButtonUp();
    }
    // Enters the creation scene with a type word chosen.
    void EnterScene(uint32_t type) {
        Choice().SetChosenType(type);
        Choice().GoToScene();
        Settle();
        ASSERT_EQ(CurrentSheet(), SHEET_PLAYER_CREATE);
    }
    std::vector<kit::GameServerDouble::Frame> Sent(uint16_t opcode) {
        core->FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<kit::GameServerDouble::Frame> found;
        for (const auto& frame : server.Received())
            if (frame.opcode == opcode) found.push_back(frame);
        return found;
    }
    std::string LastBoxText() const {
        const auto& shown = boxes->GetBoxes();
        if (shown.empty() || shown.back()->GetLines().empty()) return {};
        return shown.back()->GetLines().front().text;
    }
    void Answer(int32_t result, int32_t id) {
        const std::vector<uint8_t> body = ::Answer(result, id);
        CProtocolData packet = CProtocolData::Wrap(static_cast<int32_t>(body.size()), body.data());
        Unflat_CharCreate(&packet);
    }

    kit::TextInputRig rig;
    kit::CursorState cursor;
    kit::TempDataRoot root;
    std::unique_ptr<CTextMgr> texts;
    CContentsManager contents;
    std::unique_ptr<CPortalMgr> portals;
    kit::GameServerDouble server;
    std::unique_ptr<CProtocolDataPool> pool;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<CDisposer> core;
    std::unique_ptr<DocFrameManagerClass2> frames;
    kit::EngineReportRecorder engine;
};

TEST_F(Creation, TheSheetsFollowTheChoiceAndComeBack) {
    Select().slots[0].inUse = true;
    Select().slots[0].id = 55;
    Select().selected = 0;
    Select().RequestCreation();
    Settle();
    ASSERT_EQ(CurrentSheet(), SHEET_PLAYER_CREATE2);
    CUICreateCharSel& window = *Choice().GetWindow();
    EXPECT_EQ(window.GetControlCount(), CUICreateCharSel::kControlCount);
    EXPECT_FALSE(window.GetControl(CUICreateCharSel::kOk)->IsVisible());

    // A race button chooses its kind; the pop-up takes over from the choice window.
    ASSERT_TRUE(ClickControl(Choice(), window, 0));
    EXPECT_EQ(g_ChosenCharacterType, 0x30180u);
    EXPECT_FALSE(window.IsActive());
    CUICharInfoPopUp* popUp = Choice().GetPopUp(0x30180);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->IsActive());
    // Its control with id 1 goes on to the scene.
    ASSERT_TRUE(ClickControl(Choice(), *popUp, 0));
    Settle();
    ASSERT_EQ(CurrentSheet(), SHEET_PLAYER_CREATE);
    EXPECT_EQ(Create().GetWindow()->GetCharacterType(), 0x30180u);

    // Back returns to the choice, and its Back to the character choice with the selection kept.
    ASSERT_TRUE(ClickControl(Create(), *Create().GetWindow(), CUICreateChar::kBack));
    Settle();
    ASSERT_EQ(CurrentSheet(), SHEET_PLAYER_CREATE2);
    EXPECT_TRUE(window.IsActive());
    ASSERT_TRUE(ClickControl(Choice(), window, CUICreateCharSel::kBack));
    EXPECT_EQ(Select().preselectId, 55);
    Settle();
    EXPECT_EQ(CurrentSheet(), SHEET_SELECT_PLAYER);
    EXPECT_EQ(Select().selected, 0);
}

TEST_F(Creation, VariantsWrapAndTheZoomStopsAtItsLimitAndResetsExactly) {
    EnterScene(0x30180);
    PlayerCreateSheet& sheet = Create();
    for (auto [n, want] : {std::pair{6, 0}, {-1, 5}, {3, 3}}) {
        sheet.SetFirstVariant(n);
        EXPECT_EQ(sheet.GetFirstVariant(), want) << n;
    }
    for (auto [n, want] : {std::pair{20, 0}, {-1, 19}, {7, 7}}) {
        sheet.SetSecondVariant(n);
        EXPECT_EQ(sheet.GetSecondVariant(), want) << n;
    }
    // Every race: 51 steps for race 0x04, 61 for the others; the camera comes back exactly.
    for (uint32_t type : {0x30180u, 0x30288u, 0x30490u, 0x30898u, 0x380B8u, 0x320A8u, 0x310A0u, 0x34034u}) {
        g_ChosenCharacterType = type;
        const PlayerCreateSheet::RaceScene* race = PlayerCreateSheet::FindRaceScene(type);
        ASSERT_NE(race, nullptr) << std::hex << type;
        const gfx::Vector3 start = Gate().GetPlacement(race->cameraPosition);
        for (int i = 0; i < 100; ++i) sheet.ZoomIn();
        EXPECT_EQ(sheet.GetZoomSteps(), race->raceBit == 0x04 ? 51 : 61) << std::hex << type;
        for (int i = 0; i < 7; ++i) sheet.ZoomOut();
        sheet.ResetZoom();
        const gfx::Vector3 back = Gate().GetPlacement(race->cameraPosition);
        EXPECT_TRUE(back.x == start.x && back.y == start.y && back.z == start.z) << std::hex << type;
        EXPECT_EQ(sheet.GetZoomSteps(), 0);
    }
    // Words outside the players' or without a race bit select nothing.
    EXPECT_EQ(PlayerCreateSheet::FindRaceScene(0x20180), nullptr);
    EXPECT_EQ(PlayerCreateSheet::FindRaceScene(0x30000), nullptr);
    g_ChosenCharacterType = 0x30000;
    sheet.ZoomIn();
    EXPECT_EQ(sheet.GetZoomSteps(), 0);

    // The held zoom starts after 0.3 s (by the clock, stepped here from now on); a wheel turn stops it.
    g_ChosenCharacterType = 0x30180;
    kit::ScriptedClock clock(plat::PerfCounter());
    sheet.StartZoomIn();
    sheet.Render(0.01);
    clock.AdvanceMs(290);
    sheet.Render(0.01);
    EXPECT_EQ(sheet.GetZoomSteps(), 0);
    clock.AdvanceMs(30);
    sheet.Render(0.01);
    sheet.Render(0.01);
    EXPECT_EQ(sheet.GetZoomSteps(), 2);
    sheet.OnMouseWheel(-120);
    EXPECT_FALSE(sheet.IsZoomingIn());
    EXPECT_EQ(sheet.GetZoomSteps(), 1);
    sheet.Render(0.01);
    EXPECT_EQ(sheet.GetZoomSteps(), 1);
}

TEST_F(Creation, TheRecordGoesOutOnceAndTheAnswersShowTheirTexts) {
    EnterScene(0x30180);
    PlayerCreateSheet& sheet = Create();
    CUICreateChar& window = *sheet.GetWindow();
    // Typed keys reach the name: no 15th byte.
    EXPECT_TRUE(window.GetNameInput()->HasFocus());
    kit::InputInjector::Type("Newbie");
    char typed[1024] = {};
    window.GetNameInput()->GetText(typed);
    EXPECT_STREQ(typed, "Newbie");
    sheet.SetFirstVariant(2);
    sheet.SetSecondVariant(1);
    ASSERT_TRUE(ClickControl(sheet, window, CUICreateChar::kCreate));
    EXPECT_TRUE(sheet.IsRequestSent());
    // Written from the record's table: char[21] name, u32 type word, u8, u8, i32 start location
    // (the tutorial start, the one open to every race).
    const std::vector<uint8_t> golden = {'N', 'e', 'w', 'b', 'i', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,   0,   0,   0,   0,   0x80, 0x01, 0x03, 0x00, 2, 1, 191, 0, 0, 0};
    auto sent = Sent(RCM_CHAR_CREATE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, golden);
    // Pending: another Create sends nothing, and mouse input is refused.
    window.Create();
    EXPECT_FALSE(sheet.OnLButtonUp());
    EXPECT_EQ(Sent(RCM_CHAR_CREATE).size(), 1u);

    // Each failure shows its text; the sheet stays and may send again.
    struct Case {
        int32_t code;
        int text;
    };
    for (Case c : {Case{16, 209}, {40, 211}, {-190, 211}, {42, 213}, {-192, 213}, {-100, 1000001}, {7, 1000006}}) {
        Answer(c.code, 0);
        EXPECT_EQ(LastBoxText(), T(c.text)) << c.code;
        EXPECT_FALSE(sheet.IsRequestSent());
        EXPECT_EQ(CurrentSheet(), SHEET_PLAYER_CREATE);
    }

    // A lost answer: the lock expires after 40 s and frees the screen with its text.
    sheet.RequestCreate();
    ASSERT_TRUE(sheet.IsRequestSent());
    boxes->CloseAllBoxes();
    g_pNetLocker->Update(40.5);
    frames->Update(0.05);
    EXPECT_FALSE(sheet.IsRequestSent());
    EXPECT_EQ(LastBoxText(), T(1000006));

    // Success: back to the character choice with the new character in the first free slot.
    sheet.RequestCreate();
    Answer(0, 7001);
    EXPECT_FALSE(sheet.IsRequestSent());
    EXPECT_EQ(Select().slots[0].id, 7001);
    EXPECT_EQ(Select().slots[0].name, "Newbie");
    EXPECT_EQ(Select().slots[0].style, 2);
    EXPECT_EQ(Select().slots[0].variant, 1);
    Settle();
    EXPECT_EQ(CurrentSheet(), SHEET_SELECT_PLAYER);
}

TEST_F(Creation, NamesAreTestedAndCutOnACharacterBoundary) {
    EnterScene(0x30180);
    PlayerCreateSheet& sheet = Create();
    CUICreateChar& window = *sheet.GetWindow();
    window.GetNameInput()->SetText("xgmx");
    window.Create();
    EXPECT_EQ(LastBoxText(), T(1000007));
    EXPECT_FALSE(sheet.IsRequestSent());
    char typed[1024] = {};
    EXPECT_EQ(window.GetNameInput()->GetText(typed), 0);  // emptied for a new try
    // Thirteen bytes and a two-byte character: the half character is not kept.
    window.GetNameInput()->SetText("abcdefghijklm\x82\xa0");
    window.Create();
    EXPECT_EQ(window.GetNameBuffer(), "abcdefghijklm");
    EXPECT_EQ(sheet.GetName(), "abcdefghijklm");
}

TEST_F(Creation, TheStartListFollowsTheRaceFamily) {
    EnterScene(0x30180);
    PlayerCreateSheet& sheet = Create();
    CUICreateChar& window = *sheet.GetWindow();
    CUIControlListBox* rows = window.GetStartRows();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->GetCount(), 6);
    EXPECT_EQ(std::string(rows->GetItemText(0)), T(88));
    // The light family: the dark rows greyed, the row open to every race chosen.
    EXPECT_EQ(rows->GetItem(3)->colour, 14);
    EXPECT_FALSE(rows->GetItem(3)->selectable);
    EXPECT_EQ(rows->GetItem(5)->colour, 17);
    EXPECT_EQ(sheet.GetStartLocation(), 191);

    // The dark family greys the rows without its bit.
    window.ResetStartList(0x30898);
    for (int row : {1, 2}) EXPECT_EQ(rows->GetItem(row)->colour, 14) << row;
    for (int row : {3, 4}) EXPECT_EQ(rows->GetItem(row)->colour, 13) << row;
    EXPECT_TRUE(rows->GetItem(3)->selectable);

    // The trinity: no style buttons or start list, its note shown, its own start, no start test.
    window.SetCharacterType(CUICreateChar::kTrinity);
    for (int control : {0, 1, 2, 3, 8}) EXPECT_FALSE(window.GetControl(control)->IsVisible()) << control;
    EXPECT_TRUE(window.GetControl(CUICreateChar::kTrinityMark)->IsVisible());
    EXPECT_EQ(sheet.GetStartLocation(), 446);
    g_ChosenCharacterType = CUICreateChar::kTrinity;
    window.GetNameInput()->SetText("Trin");
    window.Create();
    EXPECT_TRUE(sheet.IsRequestSent());
    Answer(7, 0);

    // Without a start location the request is refused with text 77.
    window.SetCharacterType(0x30180);
    sheet.SetStartLocation(12345);
    window.GetNameInput()->SetText("Newbie");
    window.Create();
    EXPECT_EQ(LastBoxText(), T(77));
    EXPECT_FALSE(sheet.IsRequestSent());
}

TEST_F(Creation, ContentSwitchesAndALayoutOfTheWrongSize) {
    Content(48, false);
    CUICreateCharSel without48(nullptr);
    EXPECT_FALSE(without48.GetControl(14)->IsEnabled());
    EXPECT_FALSE(without48.GetControl(15)->IsEnabled());
    EXPECT_TRUE(without48.GetControl(18)->IsEnabled());
    EXPECT_FALSE(engine.Any("create char sel ui wrong!"));
    kit::UiLayoutFile shortLayout;
    for (int i = 0; i < 23; ++i) shortLayout.controls.push_back(kit::LayoutControl(0, i * 10, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/createcharacter5.ui", shortLayout.Bytes());
    CUICreateCharSel wrong(nullptr);
    EXPECT_TRUE(engine.Any("create char sel ui wrong!"));
    EXPECT_EQ(wrong.GetControlCount(), 23u);
    EXPECT_EQ(CUICreateCharSel::TypeOfControl(23), 213044u);
    EXPECT_EQ(CUICreateCharSel::TypeOfControl(10), 0u);
}

TEST_F(Creation, CharacterInformationArrivesInCodePage932) {
    CUICharInfoPopUp* popUp = Choice().GetPopUp(0x30180);
    ASSERT_NE(popUp, nullptr);
    CUIControlListBox* list = popUp->GetInfoList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);  // no charInfos.xml in this folder
    EXPECT_FALSE(popUp->LoadCharInfo(0x30180));
    EXPECT_TRUE(popUp->LoadCharInfoText(0x30180, "<Other/>"));
    EXPECT_TRUE(popUp->LoadCharInfoText(0x30180, "<CharInfos><DetailedInfo><Hw>x</Hw></DetailedInfo></CharInfos>"));
    EXPECT_EQ(list->GetCount(), 0);
    // "人間" is 0x906C 0x8AD4 in code page 932.
    root.WriteFile("data/charInfos.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CharInfos><DetailedInfo><Hm>\xe4\xba\xba\xe9\x96\x93</Hm>"
                   "</DetailedInfo></CharInfos>");
    EXPECT_TRUE(popUp->LoadCharInfo(0x30180));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(std::string(list->GetItemText(0)), "\x90\x6c\x8a\xd4");
    // A line break written as character references starts a new row.
    EXPECT_TRUE(popUp->LoadCharInfoText(
        0x30180, "<CharInfos><DetailedInfo><Hm>A human man.&#13;&#10;A warrior.</Hm></DetailedInfo></CharInfos>"));
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(std::string(list->GetItemText(1)), "A human man.");
    EXPECT_EQ(std::string(list->GetItemText(2)), "A warrior.");
    EXPECT_EQ(CharInfoCode(0x34034), "Tr");
    EXPECT_EQ(CharInfoCode(0x30181), "");
}

// With the sample texts every choice of the race and sex window has its description, whole
// sentences in its rows, and the class name a character of the choice starts as (the job text of its
// type word) is the one its description tells of.
TEST(CreationTexts, EveryChoiceHasItsDescriptionAndAClassNameThatAgreesWithIt) {
    kit::SampleTexts sample;
    CTextMgr& texts = sample.Texts();
    struct Choice {
        uint32_t type;
        const char* job;
        const char* told;  // a word of the description that names what the class does
    };
    const Choice choices[] = {{196992, "Warrior", "sword"},       {196868, "Warrior", "sword"},
                              {197256, "Archer", "archers"},      {197132, "Archer", "archers"},
                              {197776, "Swordsman", "swordsmen"}, {197652, "Swordsman", "swordsmen"},
                              {198808, "Rogue", "daggers"},       {198684, "Rogue", "daggers"},
                              {229560, "Dragonkin", "dragon"},    {229436, "Dragonkin", "dragon"},
                              {204968, "Warlock", "magic"},       {204844, "Warlock", "magic"},
                              {200864, "Fighter", "axes"},        {200740, "Fighter", "axes"},
                              {213044, "Sage", "three powers"}};
    for (const Choice& c : choices) {
        const std::vector<std::vector<int>> rows = CUICreateChar::DescriptionRows(c.type);
        ASSERT_FALSE(rows.empty()) << c.type;
        std::string description;
        for (const std::vector<int>& row : rows)
            for (int number : row) {
                const char* text = texts.GetText(number);
                ASSERT_TRUE(text && *text) << "text " << number << " of choice " << c.type;
                description += std::string(text) + " ";
            }
        EXPECT_NE(description.find(c.told), std::string::npos) << c.type << ": " << description;
        EXPECT_STREQ(texts.GetJobText(c.type), c.job) << c.type << ": " << description;
    }
}

}  // namespace
