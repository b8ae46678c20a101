/*
 * Checks how sheets change, first with a bare sheet manager and then through the system and gate
 * frames that the frame manager builds. A requested frame becomes current on the next Input, while
 * a requested sheet waits for the next Update. The second fixture adds a temp data root, an
 * engine, message boxes and a network core, because building the gate frame reads tables, takes
 * over the chosen server's service and connects. Frame creators, the service index and the chosen
 * server outlive a single test, so the fixtures put them back. The last test covers the host:port
 * text of a gate server.
 */
#include "item/NuvorItemManager.h"
#include "support/ItemKit.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/WorldServices.h"
#include "Frame/DocFrameManager.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/login_func.h"
#include "app/state/ClientLoginInfo.h"
#include "support/BugReportRecorder.h"
#include "support/GameServerDouble.h"
#include "tables/GameDataTables.h"
#include "tables/MonsterTableSchemas.h"
#include "tables/RecordTable.h"
#include "Frame/GateDocFrame.h"
#include "Frame/LoginFrames.h"
#include "Frame/SystemDocFrame.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "support/TableKit.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"
#include "tables/TradeShopData.h"
#include "app/base/ConsoleVariables.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/ClientWorld.h"
#include "support/EngineTestKit.h"
#include "support/WorldFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes E or L with its id for each change, so one string shows the order across several sheets.
// The string is held by reference and has to outlive the manager that owns the sheets.
class TraceSheet : public SheetClass {
public:
    TraceSheet(int id, std::string& trace) : SheetClass(id), m_trace(trace) {}
    void Enter() override { m_trace += "E" + std::to_string(GetId()) + " "; }
    void Leave() override { m_trace += "L" + std::to_string(GetId()) + " "; }

private:
    std::string& m_trace;
};

// The expected trace reads step by step: 6 enters (E6), 6 leaves for 9 without an Enter (L6), 9
// leaves and 6 enters (L9 E6), 6 leaves for the unknown 11 (L6), and 9 enters with nothing to
// leave (E9).
TEST(SheetManager, FindsByIdAndChangesWithLeaveAndEnter) {
    std::string trace;
    SheetManagerClass sheets;
    SheetClass* first = sheets.AddSheet(std::make_unique<TraceSheet>(6, trace));
    sheets.AddSheet(std::make_unique<TraceSheet>(9, trace));
    sheets.AddSheet(std::make_unique<TraceSheet>(6, trace));  // a second sheet with the same id is never found
    EXPECT_EQ(sheets.FindSheet(6), first);
    EXPECT_EQ(sheets.FindSheet(9)->GetId(), 9);
    EXPECT_EQ(sheets.FindSheet(3), nullptr);

    sheets.ChangeSheet(6, 1);  // nothing current yet: nothing leaves
    sheets.ChangeSheet(9, 0);  // flag bit 0 clear: no Enter
    // 3 has bit 0 set, so 6 enters again. Sheet 9 gets its Leave although it was never entered,
    // because the flag holds back only Enter.
    sheets.ChangeSheet(6, 3);
    EXPECT_EQ(sheets.GetCurrentSheet(), first);
    sheets.ChangeSheet(11, 1);  // no such sheet: none is current afterwards
    EXPECT_EQ(sheets.GetCurrentSheet(), nullptr);
    sheets.ChangeSheet(9, 1);
    EXPECT_EQ(trace, "E6 L6 L9 E6 L6 E9 ");
}

// Fixture for the frame manager without a data root or network core. Tests that look at boxes make
// their own box manager.
class LoginFrames : public testing::Test {
protected:
    void SetUp() override { RegisterLoginFrames(); }
    void TearDown() override {
        // The frames go first, while the creators they were made by are still registered.
        frames.reset();
        // Leave the registry as the other frame tests expect it.
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, nullptr);
    }
    // RequestFrame only files the wish and Input carries it out. The ASSERT leaves just this
    // helper, so a test goes on after a failed switch.
    void SwitchTo(int kind) {
        frames->RequestFrame(kind);
        frames->Input(0.0);
        ASSERT_EQ(frames->GetCurrentFrameId(), kind);
    }
    // Needs a current frame that has a sheet manager, since both are used unchecked. No current
    // sheet is reported as SHEET_NONE, which lets tests compare plain ids.
    int CurrentSheetId() const {
        SheetClass* sheet = frames->GetCurrentFrame()->GetSheetManager()->GetCurrentSheet();
        return sheet ? sheet->GetId() : SHEET_NONE;
    }
    std::unique_ptr<DocFrameManagerClass2> frames = std::make_unique<DocFrameManagerClass2>();
};

TEST_F(LoginFrames, SheetsAreFoundInTheirOwnFrameOnly) {
    EXPECT_EQ(frames->FindSheet(SHEET_LOGIN), nullptr);  // no frame yet

    // The casts check the concrete class behind the id, so a sheet of another class registered
    // under the same id would fail here.
    SwitchTo(DOCFRAME_SYSTEM);
    EXPECT_NE(dynamic_cast<SystemDocFrameClass2*>(frames->GetCurrentFrame()), nullptr);
    EXPECT_NE(dynamic_cast<LoginSheetClass3*>(frames->FindSheet(SHEET_LOGIN)), nullptr);
    EXPECT_EQ(frames->FindSheet(SHEET_SELECT_PLAYER), nullptr);

    SwitchTo(DOCFRAME_GATE);
    EXPECT_NE(dynamic_cast<SelectPlayerSheetClass3*>(frames->FindSheet(SHEET_SELECT_PLAYER)), nullptr);
    EXPECT_NE(dynamic_cast<PlayerCreateSheet*>(frames->FindSheet(SHEET_PLAYER_CREATE)), nullptr);
    EXPECT_EQ(frames->FindSheet(SHEET_LOGIN), nullptr);
    EXPECT_EQ(frames->FindSheet(SHEET_NONE), nullptr);

    // A frame of another kind is never searched, even when it shows sheets.
    static SheetManagerClass* s_sheets = nullptr;
    // A local struct cannot use the test's automatic variables, which is why the sheets reach it
    // through a static pointer.
    struct OtherFrame : DocFrameClass {
        int GetFrameId() const override { return DOCFRAME_GAME; }
        SheetManagerClass* GetSheetManager() const override { return s_sheets; }
    };
    SheetManagerClass gameSheets;
    // The very sheet that is searched for is present here, so the null result below can only come
    // from the kind of the frame.
    gameSheets.AddSheet(std::make_unique<LoginSheetClass3>());
    s_sheets = &gameSheets;
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new OtherFrame); });
    SwitchTo(DOCFRAME_GAME);
    EXPECT_EQ(frames->FindSheet(SHEET_LOGIN), nullptr);
    // TearDown clears only the system and gate creators. Without this line the game creator would
    // stay registered for the tests that follow.
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, nullptr);
}

// A started game waits on the gate frame's connect sheet for its character.
TEST_F(LoginFrames, TheGateFrameHoldsTheConnectSheet) {
    SwitchTo(DOCFRAME_GATE);
    // The first update enters the frame's entry sheet. The request comes after it, so the second
    // update has only the request to act on.
    frames->Update(0.05);
    frames->RequestSheet(SHEET_CONNECT_GAME);
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_CONNECT_GAME);
}

// Follows one request from filing to clearing: RequestSheet stores an id, the next Update changes
// to it and sets the stored id back to SHEET_NONE.
TEST_F(LoginFrames, UpdateEntersTheEntrySheetAndActsOnRequests) {
    SwitchTo(DOCFRAME_GATE);
    EXPECT_EQ(CurrentSheetId(), SHEET_NONE);  // no sheet before the first update
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_SELECT_PLAYER);

    // A later request replaces one not yet acted on; acting on it clears it.
    frames->RequestSheet(SHEET_CONNECT_GAME);
    frames->RequestSheet(SHEET_PLAYER_CREATE);
    EXPECT_EQ(frames->GetRequestedSheet(), SHEET_PLAYER_CREATE);
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_PLAYER_CREATE);
    EXPECT_EQ(frames->GetRequestedSheet(), SHEET_NONE);
    // An update without a request must leave the current sheet alone and not fall back to the
    // entry sheet.
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_PLAYER_CREATE);

    // The sheet's own requests go through the manager: creation returns to the character choice.
    dynamic_cast<PlayerCreateSheet&>(*frames->FindSheet(SHEET_PLAYER_CREATE)).OnCreateSucceeded();
    // OnCreateSucceeded does not change the sheet itself but files a request, so the change shows
    // only after this update.
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_SELECT_PLAYER);

    SwitchTo(DOCFRAME_SYSTEM);
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_LOGIN);
    // A request for a sheet the frame does not hold leaves none current.
    frames->RequestSheet(SHEET_LOADING);
    // The old sheet is given up even though the new one is not found, as with id 11 in the sheet
    // manager test. The request counts as acted on and is not tried again.
    frames->Update(0.05);
    EXPECT_EQ(CurrentSheetId(), SHEET_NONE);
    EXPECT_EQ(frames->GetRequestedSheet(), SHEET_NONE);
}

// Both sheet frames hand the mouse to their current sheet the same way; a critical box keeps
// the clicks from the sheet but not the wheel.
TEST_F(LoginFrames, TheSystemAndGateFramesRouteTheMouseToTheSheet) {
    // Records a short tag for each mouse event it receives and reports it as handled. Its id 99
    // must differ from those of the frame's own sheets, because the first sheet added under an id
    // is the one found.
    struct MouseSheet : SheetClass {
        explicit MouseSheet(std::string& trace) : SheetClass(99), m_trace(trace) {}
        bool OnLButtonDown() override { return Note("ld"); }
        bool OnLButtonUp() override { return Note("lu"); }
        bool OnLButtonDblClk() override { return Note("l2"); }
        bool OnRButtonDown() override { return Note("rd"); }
        bool OnRButtonUp() override { return Note("ru"); }
        bool OnMouseMove() override { return Note("mv"); }
        bool OnMouseWheel(int delta) override { return Note("w" + std::to_string(delta)); }
        bool Note(const std::string& what) {
            m_trace += what + " ";
            return true;
        }
        // Refers to a string of one loop pass, while the frame that owns the sheet lives on until
        // the next switch or TearDown. Nothing may therefore be written from Leave or a
        // destructor.
        std::string& m_trace;
    };
    CMouseHandler mouse;
    for (int kind : {DOCFRAME_SYSTEM, DOCFRAME_GATE}) {
        // A new box manager for each kind keeps the critical box of the system pass from blocking
        // the gate pass.
        CUIMsgBoxMgr boxes;
        std::string trace;
        SwitchTo(kind);
        DocFrameClass& frame = *frames->GetCurrentFrame();
        frame.GetSheetManager()->AddSheet(std::make_unique<MouseSheet>(trace));
        frame.GetSheetManager()->ChangeSheet(99, 1);
        // Sends each event once in a fixed order, so the trace can be compared as a whole. The
        // mark is set to 1 beforehand to prove that the move itself clears it, also while a
        // critical box is up.
        auto all = [&] {
            mouse.interfaceTookClick = 1;
            frame.OnMouseMove(0, 0);
            EXPECT_EQ(mouse.interfaceTookClick, 0) << kind;
            frame.OnLButtonDown(0, 0);
            frame.OnLButtonUp(0, 0);
            frame.OnLButtonDblClk(0, 0);
            frame.OnRButtonDown(0, 0);
            frame.OnRButtonUp(0, 0);
            frame.OnMouseWheel(-2);
        };
        all();
        // The system frame's right button is its own: the sheet does not get it.
        EXPECT_EQ(trace, kind == DOCFRAME_GATE ? "mv ld lu l2 rd ru w-2 " : "mv ld lu l2 w-2 ") << kind;
        trace.clear();
        boxes.ShowCriticalError(NuvorID2(0x10000, 3901));
        ASSERT_TRUE(boxes.IsBlocking());
        // While the box blocks, the move and the three left button events stay away from the
        // sheet. The gate's right button and the wheel still get through, and the system frame is
        // left with the wheel alone.
        all();
        EXPECT_EQ(trace, kind == DOCFRAME_GATE ? "rd ru w-2 " : "w-2 ") << kind;
    }
}

// First checks the mapping from code to text id on its own, then the boxes and records that
// ShowError makes from it.
TEST_F(LoginFrames, GateErrorBoxes) {
    // A text of 0 means that the code has no message, and ShowError then opens no box. high is the
    // second result, handed back through the pointer.
    struct Case {
        int code, text;
        bool high;
    };
    const Case cases[] = {
        {20, 2030, false},      {4, 2030, false},        {23, 2047, false},     {33, 2057, false},
        {-6024, 70476, false},  {-6018, 70470, false},   {-6017, 70464, true},  {-6004, 70457, true},
        {-6007, 70469, false},  {-1118, 70445, true},    {-1104, 70482, false}, {-9000001, 106, false},
        {13, 0, false},         {34, 0, false},          {22, 2026, false},     {-6026, 0, false},
        {0, 0, false},          {-1115, 1900070, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if ErrorText leaves the
        // flag unwritten, also for codes without a text.
        bool high = !c.high;
        EXPECT_EQ(GateDocFrameClass2::ErrorText(c.code, &high), c.text) << c.code;
        EXPECT_EQ(high, c.high) << c.code;
    }

    kit::TempDataRoot root;
    kit::RecordFileBuilder text(TextTableLayout());
    // Only text 2030 is written, the one whose wording is compared below. For 70464 the test looks
    // at the id and the flag, not at the words.
    text.Add().Set("ID", 2030).Set("Text", "No such character");
    text.WriteTo(root, "data/Text.bin");
    kit::RecordFileBuilder ui(UITextTableLayout());
    ui.Add().Set("ID", 1).Set("Text", "OK");
    ui.WriteTo(root, "data/UIText.bin");
    CTextMgr texts((root.Path() + "\\data").c_str());

    CUIMsgBoxMgr boxes;
    SwitchTo(DOCFRAME_GATE);
    auto& gate = dynamic_cast<GateDocFrameClass2&>(*frames->GetCurrentFrame());
    gate.ShowError(13);  // no text: no box
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // Code 20 maps to text 2030, so the box has to show the line written to the table above, with
    // OK as its only button.
    gate.ShowError(20);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    const CUIMsgBox& shown = *boxes.GetBoxes()[0];
    EXPECT_EQ(shown.GetKind(), 9);
    EXPECT_TRUE(shown.IsOkShown());
    EXPECT_FALSE(shown.IsCancelShown());
    ASSERT_FALSE(shown.GetLines().empty());
    EXPECT_EQ(shown.GetLines()[0].text, "No such character");
    gate.ShowError(-6017);
    // The records are kept in the order of the errors, oldest first, and each holds the code, the
    // text id, the text and the high flag.
    ASSERT_EQ(gate.GetErrorBoxes().size(), 2u);
    EXPECT_EQ(gate.GetErrorBoxes()[0].code, 20);
    EXPECT_EQ(gate.GetErrorBoxes()[0].text, "No such character");
    EXPECT_FALSE(gate.GetErrorBoxes()[0].high);
    EXPECT_EQ(gate.GetErrorBoxes()[1].textId, 70464);
    EXPECT_TRUE(gate.GetErrorBoxes()[1].high);
    // A server repeating an error stacks no box (60,000 repeats held as many boxes and records): the
    // box that says it stands, and the record keeps its latest; once answered, the next one opens.
    const size_t standing = boxes.GetBoxes().size();
    // Repeats open no second box but are still recorded, so the record fills up to kErrorBoxesKept
    // and drops its oldest entries. The newest stays at the back.
    for (int i = 0; i < 1000; ++i) gate.ShowError(20);
    EXPECT_EQ(boxes.GetBoxes().size(), standing);
    EXPECT_EQ(gate.GetErrorBoxes().size(), GateDocFrameClass2::kErrorBoxesKept);
    EXPECT_EQ(gate.GetErrorBoxes().back().code, 20);
    boxes.GetBoxes()[0]->OnResult(1);
    // The answer alone does not remove the box from the list; the manager's update does. Only then
    // does the same error count as new and open a box again.
    boxes.Update(0.0f);
    ASSERT_EQ(boxes.GetBoxes().size(), standing - 1);
    gate.ShowError(20);
    EXPECT_EQ(boxes.GetBoxes().size(), standing);
}

}  // namespace

namespace {

// The gate frame as the server choice leaves it: a chosen server of a service.
class GateFrame : public testing::Test {
protected:
    // Each part has to be in place before a test builds the gate frame, since building it already
    // uses the data files, the engine, the login info and the network core.
    void SetUp() override {
        RegisterLoginFrames();
        // The loaded mark is static and lasts for the whole run. Left set by an earlier test, it
        // would make the gate skip its tables and the change of service.
        GateDocFrameClass2::ResetBinFilesLoaded();
        SetServiceIndex(0);
        g_pNuvor3D = &engine;  // the gate's tables need an engine root and the template database
        kit::WriteRequiredItemData(gameRoot);  // the item manager cannot start without them
        // The module lies one folder below the temp root, so the engine's root path leads to the
        // temp root and the data folder written there.
        engine.SetModulePath((gameRoot.Path() + "/KavelClient").c_str());
        ClientLoginInfo = CClientLoginInfo{};
        RegisterLoginProtocols(*core);
    }
    void TearDown() override {
        // The frames go before the core whose connection they use, and both go before the engine
        // pointer is cleared.
        frames.reset();
        core.reset();
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, nullptr);
        g_pNuvor3D = nullptr;
        SetServiceIndex(0);
        GateDocFrameClass2::ResetBinFilesLoaded();
        ClientLoginInfo = CClientLoginInfo{};
        // The gate frame makes this singleton and nobody else deletes it. If a test built no gate
        // there may be none, and deleting a null pointer does nothing.
        delete NuvorItemManager::GetInstance();
    }
    // No error box: at most the character choice's box that waits for the list (window 277, kind 9).
    bool OnlyTheWaitBox() const {
        // An empty list passes as well, so this says that nothing else is shown, not that the wait
        // box is there.
        for (const auto& box : boxes.GetBoxes())
            if (box->GetId() != 277 || box->GetKind() != 9 || box->IsOkShown()) return false;
        return true;
    }
    // ChosenServer and BackToCharacterChoice must be set before this call, because they are read
    // while the frame is being built.
    void BuildGateFrame() {
        frames->RequestFrame(DOCFRAME_GATE);
        frames->Input(0.0);
        ASSERT_EQ(frames->GetCurrentFrameId(), DOCFRAME_GATE);
    }

    kit::TempDataRoot gameRoot;
    Nuvor3D engine;
    // Takes the engine's address, so it has to be declared after the engine. Members are destroyed
    // in reverse order, which removes the templates first.
    EntityTemplateDb templates{&engine};
    kit::BugReportRecorder reports;
    CProtocolDataPool pool{300, 50};
    CUIMsgBoxMgr boxes;
    std::unique_ptr<CDisposer> core = std::make_unique<CDisposer>(0, 20000);
    // Declared last so that it would be destroyed first even without the reset in TearDown.
    std::unique_ptr<DocFrameManagerClass2> frames = std::make_unique<DocFrameManagerClass2>();
};

// Kind 4 becomes the service index and picks the _Drop variant of the monster table. The later
// choice of kind 2 has no effect, because the loaded mark is already set.
TEST_F(GateFrame, TakesTheServiceOfTheChosenServerOnceARun) {
    ClientLoginInfo.ChosenServer.kind = 4;
    BuildGateFrame();
    EXPECT_TRUE(GateDocFrameClass2::HasLoadedBinFiles());
    EXPECT_EQ(GetServiceIndex(), 4);
    // The item manager is made here, once a run.
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    ASSERT_NE(items, nullptr);
    // The tables loaded from now on take the service's variants.
    EXPECT_EQ(MakeServiceVariantTableName("C:\\Game\\data\\Monster.bin"), "C:\\Game\\data\\Monster_Drop.bin");

    // A second gate frame of the run (back from the game) loads nothing again.
    ClientLoginInfo.ChosenServer.kind = 2;
    // Replaces the current gate frame by another of the same kind. The index stays 4 and the item
    // manager is still the same object.
    BuildGateFrame();
    EXPECT_FALSE(GateDocFrameClass2::LoadBinFilesAfter());
    EXPECT_EQ(GetServiceIndex(), 4);
    EXPECT_EQ(NuvorItemManager::GetInstance(), items);
}

TEST_F(GateFrame, TablesWithServiceVariantsAreReadAgainFromTheServicesFiles) {
    const kit::TempDataRoot& data = gameRoot;
    // Writes Monster.bin with one record and Monster_Drop.bin with two, so the record count tells
    // which file was read.
    kit::WriteServiceVariantPair(data, MonsterTableLayout(), "Monster", "_Drop", 1, 2);
    CGameDataTables tables;
    tables.Load(std::string(engine.GetRootPath()) + "\\data");
    ASSERT_NE(tables.Find("Monster.bin"), nullptr);
    EXPECT_EQ(tables.Find("Monster.bin")->GetRecordCount(), 1);

    ClientLoginInfo.ChosenServer.kind = 4;
    // The result is true although other variant tables are missing: a failed table is reported but
    // does not stop the loading.
    ASSERT_TRUE(GateDocFrameClass2::LoadBinFilesAfter());
    // The table is still found under its plain name; only its content now comes from the variant
    // file.
    EXPECT_EQ(tables.Find("Monster.bin")->GetRecordCount(), 2);
    // The other variant tables are missing here: the last one that failed is reported once.
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the table name open.
    EXPECT_EQ(sent[0].subject.rfind("LoadBinFilesAfter Fail ( ", 0), 0u) << sent[0].subject;
    EXPECT_EQ(sent[0].body, "...");
}

TEST_F(GateFrame, WithoutTheEngineRootNothingIsLoaded) {
    // The missing engine is noticed before the service is taken over, so the index keeps its 0
    // instead of becoming 2.
    g_pNuvor3D = nullptr;
    ClientLoginInfo.ChosenServer.kind = 2;
    EXPECT_FALSE(GateDocFrameClass2::LoadBinFilesAfter());
    EXPECT_EQ(GetServiceIndex(), 0);
}

TEST_F(GateFrame, ARefusedGateShowsItsBoxIsReportedAndEndsTheConnection) {
    // A port nobody listens on: take one from the system and close it again.
    uint16_t port = 0;
    {
        kit::GameServerDouble closed;
        port = closed.Port();
    }
    ClientLoginInfo.ChosenServer.address = "127.0.0.1";
    ClientLoginInfo.ChosenServer.port = port;
    // The connection is tried while the frame is being built, so the box, the report and the
    // dropped client are all there before the first update.
    BuildGateFrame();
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, 3901));
    // The same identity as the critical box in the mouse test, which is why it blocks the input
    // too.
    EXPECT_TRUE(boxes.IsBlocking());
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 33);
    EXPECT_EQ(sent[0].subject, "Gate connect fail");
    EXPECT_EQ(sent[0].body, "ip:127.0.0.1, port:" + std::to_string(port));
    EXPECT_EQ(core->GetLink(0)->tcpClient, nullptr);
    frames->Update(0.05);  // still blocked: nothing is received, nothing breaks
    EXPECT_EQ(core->GetLink(0)->tcpClient, nullptr);
}

TEST_F(GateFrame, BackFromTheGameItKeepsTheConnectionAndSendsNoHello) {
    kit::GameServerDouble gate;
    ClientLoginInfo.ChosenServer.address = "127.0.0.1";
    ClientLoginInfo.ChosenServer.port = gate.Port();
    // This flag makes the frame take the connection as already standing. The address still names a
    // listening server, so a wrong attempt to connect would be noticed.
    ClientLoginInfo.BackToCharacterChoice = true;
    BuildGateFrame();
    frames->Update(0.05);
    // Waits the full 200 ms when all is well, as the absence of a client can only be shown by time
    // running out.
    EXPECT_FALSE(gate.WaitForClient(200));
    EXPECT_TRUE(gate.Received().empty());
    EXPECT_TRUE(OnlyTheWaitBox());
}

TEST_F(GateFrame, ServiceTablesAndPlacements) {
    struct Case {
        int service;
        const char* suffix;
        const char* composition;
    };
    // The two results do not go together: service 12 has its own shop suffix but the plain
    // composition table, while 10, 11 and 13 share _h for both. Service 4 stands for those without
    // a suffix.
    for (Case c : {Case{12, "_a", "\\data\\ItemCom.bin"}, Case{10, "_h", "\\data\\ItemCom_h.bin"},
                   Case{11, "_h", "\\data\\ItemCom_h.bin"}, Case{13, "_h", "\\data\\ItemCom_h.bin"},
                   Case{4, "", "\\data\\ItemCom.bin"}}) {
        EXPECT_STREQ(GateDocFrameClass2::ShopSuffix(c.service), c.suffix) << c.service;
        EXPECT_STREQ(GateDocFrameClass2::CompositionTable(c.service), c.composition) << c.service;
    }
    // The gate information is read (and its words left unused), the placements are fixed.
    gameRoot.WriteFile("world/region/GateInfo.gat", std::string(GateDocFrameClass2::kGateInfoSize, '\x5a'));
    ClientLoginInfo.ChosenServer.kind = 12;
    // No server address is set in this test, and the flag keeps the frame from connecting to one.
    ClientLoginInfo.BackToCharacterChoice = true;
    BuildGateFrame();
    auto& frame = dynamic_cast<GateDocFrameClass2&>(*frames->GetCurrentFrame());
    EXPECT_TRUE(frame.ReadGateInfo());
    EXPECT_FALSE(frame.ShowedLoadingScreen());  // no device: no loading screen and no wait
    EXPECT_FLOAT_EQ(frame.GetPlacement(4).x, 1447148.0f);
    EXPECT_FLOAT_EQ(frame.GetPlacement(5).y, 6553.0f);
    EXPECT_FLOAT_EQ(frame.GetPlacement(18).y, -6.41522f);
    EXPECT_FLOAT_EQ(frame.GetPlacement(32).x, -0.05f);
    ASSERT_TRUE(CNpcTradeShopSlot::HasInstance());
    // Above every object (there is none) the point stays; below 0 it rises to 0.
    const gfx::Vector3 above = frame.DropToGround(gfx::Vector3(1.0f, 500.0f, 2.0f));
    // With no object below, 500 stays 500, while -40 is lifted to 0. The result is thus never
    // below 0 here.
    EXPECT_FLOAT_EQ(above.y, 500.0f);
    EXPECT_FLOAT_EQ(frame.DropToGround(gfx::Vector3(1.0f, -40.0f, 2.0f)).y, 0.0f);
    // The character choice's platforms stand on the placements.
    auto* select = dynamic_cast<SelectPlayerSheetClass3*>(frames->FindSheet(SHEET_SELECT_PLAYER));
    ASSERT_NE(select, nullptr);
    EXPECT_FLOAT_EQ(select->GetPlatform(2).z, 610753.0f);
    // TearDown deletes only the item manager, so the shop slots are removed here by hand.
    delete CNpcTradeShopSlot::GetInstance();
    delete CMallTradeShopSlot::GetInstance();
}

TEST_F(GateFrame, InLocalModeTheMapLoginTakesCharacter27AndNothingConnects) {
    CVariableManagerClass variables;
    // Has to be set before the frame is built, since the local login is done during the build.
    variables.SetVariable("LOCALMODE", "1");
    ClientLoginInfo.ChosenServer.address = "127.0.0.1";
    ClientLoginInfo.ChosenServer.port = 1;
    BuildGateFrame();
    EXPECT_EQ(ChosenCharacterId, 27);
    // An attempt to connect to port 1 would be expected to fail and open the error box, so the
    // empty list shows that none was made.
    EXPECT_TRUE(boxes.GetBoxes().empty());
    auto* select = dynamic_cast<SelectPlayerSheetClass3*>(frames->FindSheet(SHEET_SELECT_PLAYER));
    ASSERT_NE(select, nullptr);
    // The slots are filled without any list from a server. The index starts at 0, so slot 1
    // carries the name ending in 2, and slot 3 is left unused.
    EXPECT_EQ(select->slots[1].name, "localmode2");
    EXPECT_EQ(select->slots[1].id, 11);
    EXPECT_EQ(select->slots[2].variant, 2);
    EXPECT_FALSE(select->slots[3].inUse);
    delete CNpcTradeShopSlot::GetInstance();
    delete CMallTradeShopSlot::GetInstance();
}

TEST_F(GateFrame, ConnectsToTheChosenGateAndGreetsIt) {
    kit::GameServerDouble gate;
    ClientLoginInfo.ChosenServer.address = "127.0.0.1";
    ClientLoginInfo.ChosenServer.port = gate.Port();
    BuildGateFrame();
    // The connection is made during the build, but the greeting only sits in the queue until the
    // update below.
    ASSERT_TRUE(gate.WaitForClient());
    frames->Update(0.05);  // the frame's network step sends what is queued
    ASSERT_TRUE(gate.WaitForFrames(1));
    EXPECT_EQ(gate.Received()[0].opcode, 0x2001);
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_TRUE(OnlyTheWaitBox());
}

TEST_F(GateFrame, ReleasingTheSceneUnloadsTheChoiceScreensTile) {
    kit::MapHeaderDesc header;
    header.tileX = 5;
    header.tileY = 2;
    // The header names the placement file, which is written next to the map under the same name so
    // that the tile can be loaded.
    header.strings[3] = "5-2.eti";
    gameRoot.WriteFile("world/5-2/5-2.map", kit::MapHeaderFile(header));
    gameRoot.WriteFile("world/5-2/5-2.eti", kit::PlacementFile(true, 1.0f, {}));
    kit::RecordingEngine drawn;
    ASSERT_TRUE(drawn.Start(nullptr, (gameRoot.Path() + "/client").c_str()));
    ClientWorldClass world(drawn.root.get(), &templates);
    g_pNuvor3D = &engine;  // the gate frame itself draws nothing here, so it does not wait
    ClientLoginInfo.BackToCharacterChoice = true;
    BuildGateFrame();
    auto& frame = dynamic_cast<GateDocFrameClass2&>(*frames->GetCurrentFrame());
    // A tile is 512 * 512 = 262144 units wide. The point x = 5 * 262144 + 100 = 1310820, z = 2 *
    // 262144 + 100 = 524388 therefore lies just inside tile 5, 2.
    constexpr float kTile = 512.0f * 512.0f;
    world.EnterAt(5.0f * kTile + 100.0f, 0.0f, 2.0f * kTile + 100.0f, 0);
    NuvorTerrainManager& terrain = *world.GetTerrainManager();
    ASSERT_NE(terrain.FindEntry(5, 2), nullptr);
    // Proves that the tile was really requested; otherwise the check after ReleaseScene would pass
    // without anything having been unloaded.
    ASSERT_NE(terrain.FindEntry(5, 2)->requestId, 0);
    frame.ReleaseScene();
    const PieceEntry* tile = terrain.FindEntry(5, 2);
    // Unloaded can mean that the entry is gone or that it stays without a request, and both are
    // accepted.
    EXPECT_TRUE(!tile || tile->requestId == 0);
    // The world and the drawing engine are locals and end before TearDown runs, so the frame is
    // removed here while they still exist.
    frames.reset();
    delete CNpcTradeShopSlot::GetInstance();
    delete CMallTradeShopSlot::GetInstance();
}

// Accepted is a host, a colon and a port from 1 to 65535 made of digits only. Thus 65535 passes, 0
// and 65536 do not, and 41a0 is refused as a whole instead of being read as 41.
TEST(SystemFrame, DeveloperGateServerChoosesTheServer) {
    struct Case {
        const char* text;
        double service;
        bool chosen;
        const char* host;
        int port, kind;
    };
    const Case cases[] = {
        {"127.0.0.1:4100", 4, true, "127.0.0.1", 4100, 4},
        {"gate.example:65535", 0, true, "gate.example", 65535, 0},
        {"", 4, false, "", 0, 0},
        {"127.0.0.1", 4, false, "", 0, 0},
        {":4100", 4, false, "", 0, 0},
        {"127.0.0.1:", 4, false, "", 0, 0},
        {"127.0.0.1:0", 4, false, "", 0, 0},
        {"127.0.0.1:65536", 4, false, "", 0, 0},
        {"127.0.0.1:41a0", 4, false, "", 0, 0},
        {"127.0.0.1:-5", 4, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        // A new item for each case shows that a refused text leaves it untouched: empty address,
        // port 0 and kind 0, even though service 4 was passed.
        CServerItem server;
        EXPECT_EQ(SystemDocFrameClass2::ChooseDeveloperGateServer(c.text, c.service, server), c.chosen) << c.text;
        EXPECT_EQ(server.address, c.host) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
        EXPECT_EQ(server.kind, c.kind) << c.text;
    }
}

}  // namespace
