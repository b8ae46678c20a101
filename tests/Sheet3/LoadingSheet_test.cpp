#include "Frame/DocFrameManager.h"
#include "Frame/GameDocFrame.h"
#include "Frame/GateDocFrame.h"
#include "Frame/LoginFrames.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/SharedPackers.h"
#include "Network/login_func.h"
#include "Sheet3/LoadingSheet.h"
#include "Sheet3/UILoading.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "app/base/ConsoleVariables.h"
#include "support/BugReportRecorder.h"
#include "support/EngineTestKit.h"
#include "support/GameServerDouble.h"
#include "support/MapLoginBodies.h"
#include "support/LeBytes.h"
#include "support/QuestFiles.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "EntityObject/CharacterInfo.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"
#include "app/state/ClientApplication.h"
#include "app/GameClientManager.h"
#include "utility/OptionConfig.h"
#include "EngineLib/Src/render/NuvorDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

// The loading window's layout: a background image, the tip text box (control 0, 84 wide: a line
// limit of 60 pixels, ten narrow characters) and the bar image (control 1).
void WriteLoadingLayout(const kit::TempDataRoot& root, int textBoxWidth = 84) {
    kit::UiLayoutFile layout;
    layout.width = 1024;
    layout.height = 768;
    kit::UiControlRecord background;
    background.type = 1;
    background.width = 1024;
    background.height = 768;
    layout.images.push_back(background);
    kit::UiControlRecord tip;
    tip.type = 10;
    tip.width = textBoxWidth;
    tip.height = 60;
    tip.offsetX = 100;
    tip.offsetY = 600;
    layout.controls.push_back(tip);
    kit::UiControlRecord bar;
    bar.type = 1;
    bar.width = 300;
    bar.height = 16;
    layout.controls.push_back(bar);
    root.WriteFile("bitmaps/interface4/UI/loadingsheet_20141224.ui", layout.Bytes());
}

class LoadingWindow : public testing::Test {
protected:
    void SetUp() override {
        LoadingTipId = -1;
        WriteLoadingLayout(root);
        contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    }
    void TearDown() override {
        contents.RegisterContent(CUILoading::kTipsContent, 0, TAG_0_0_0_0, -1);
        LoadingTipId = -1;
    }
    void Texts(const std::vector<std::pair<int, std::string>>& rows) {
        kit::RecordFileBuilder text(TextTableLayout());
        for (const auto& [id, value] : rows) text.Add().Set("ID", id).Set("Text", value);
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
    }
    void Tips(bool on) { contents.RegisterContent(CUILoading::kTipsContent, on ? 1 : 0, TAG_0_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    CContentsManager& contents = *CContentsManager::GetInstance();
    std::unique_ptr<CTextMgr> texts;
};

TEST_F(LoadingWindow, ProgressFollowsWallTimeAndFinishes) {
    CUILoading window(nullptr, 0, 0, 0, 0, 10);
    EXPECT_TRUE(window.IsLaidOut());
    EXPECT_EQ(window.GetId(), 277);
    EXPECT_EQ(LoadingPercent, 10);
    EXPECT_EQ(LoadingTarget, 90);
    window.Show();
    EXPECT_EQ(LoadingPercent, 10);
    for (int i = 0; i < 80; ++i) {
        clock.AdvanceMs(120);
        window.Show();
    }
    EXPECT_EQ(LoadingPercent, 90);  // 9.6 s
    clock.AdvanceMs(120);
    window.Show();
    EXPECT_EQ(LoadingPercent, 90);  // never above the target
    window.FinishProgress();
    EXPECT_EQ(LoadingTarget, 100);
    for (int i = 0; i < 10; ++i) {
        clock.AdvanceMs(120);
        window.Show();
    }
    EXPECT_EQ(LoadingPercent, 100);  // 1.2 s later

    // Every 300 ms: one point a call, the bank keeps the rest.
    CUILoading slow(nullptr, 0, 0, 0, 0, 0);
    clock.AdvanceMs(300);
    slow.Show();
    EXPECT_EQ(LoadingPercent, 1);
    EXPECT_EQ(slow.GetTimeBank(), 60u);
    clock.AdvanceMs(300);
    slow.Show();
    EXPECT_EQ(LoadingPercent, 2);
    EXPECT_EQ(slow.GetTimeBank(), 0u);

    EXPECT_EQ(CUILoading::BarWidth(50, 300), 150);
    EXPECT_EQ(CUILoading::BarWidth(33, 301), int(33 * 0.01f * 301.0f));
}

TEST_F(LoadingWindow, TipIsChosenOnceAndWrappedAtTheLimit) {
    FontClass font(0, kit::FixedFontFactory::Make);
    const std::string tip = "abcdefghijKLMNOPQRSTuvwxy";  // 25 narrow characters, 6 pixels each
    Texts({{1910002, tip}});
    Tips(false);
    {
        CUILoading off(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(LoadingTipId, -1);
        EXPECT_EQ(off.GetTipLineCount(), 0);
    }
    Tips(true);
    for (int round = 0; round < 5; ++round) {
        CUILoading window(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(LoadingTipId, 1910002);  // the only tip
        ASSERT_EQ(window.GetTipLineCount(), 3);
        // The line breaks after the character that reaches the 60-pixel limit.
        EXPECT_EQ(window.GetTipLine(0), "abcdefghij");
        EXPECT_EQ(window.GetTipLine(1), "KLMNOPQRST");
        EXPECT_EQ(window.GetTipLine(2), "uvwxy");
    }
    EXPECT_EQ(LoadingTipId, -1);  // the destructor clears the choice

    // A tip of 40 lines (two characters a line in a 36-pixel box) keeps the first 32.
    WriteLoadingLayout(root, 36);
    Texts({{1910002, std::string(80, 'x')}});
    CUILoading longTip(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(longTip.GetTipLineCount(), 32);
    EXPECT_EQ(longTip.GetTipLine(31), "xx");
}

TEST_F(LoadingWindow, InGameLoadingScreenDrawsOnItsThreadAndFinishesWhenStopped) {
    NuvorLoadingSheet screen(116);
    EXPECT_EQ(LoadingPercent, 10);
    ASSERT_TRUE(screen.Start());
    for (int i = 0; i < 200 && screen.GetFramesDrawn() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    screen.Stop();
    EXPECT_GE(screen.GetFramesDrawn(), 2);
    EXPECT_EQ(LoadingTarget, 100);  // loading done: the bar runs on to 100
    EXPECT_EQ(LoadingPercent, 90);
}

// The gate frame on a server double with the map-login requests, the loading sheet current.
// The application object's display changes, as the loading sheet asks for them.
class DisplayChanges : public ClientApplication {
public:
    struct Change {
        bool windowed;
        int width, height, depth;
    };
    int PlaySystemVoice(const char*) override { return -1; }
    void SetVoicesOn(bool) override {}
    bool ChangeDisplayMode(bool windowed, int width, int height, int depth, bool) override {
        asked.push_back({windowed, width, height, depth});
        return accept;
    }
    bool accept = true;
    void SetPendingWarp(float, float, float) override {}
    std::vector<Change> asked;
};

// Full screen, the game starts in the display mode the options saved; content switch 71 keeps the one
// in force, and a windowed client changes nothing.
TEST(LoadingDisplayMode, FullScreenTakesTheSavedModeBackUnlessSwitch71KeepsTheOneInForce) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    std::unique_ptr<CVariableManagerClass> ownVars;
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    if (!vars) vars = (ownVars = std::make_unique<CVariableManagerClass>()).get();
    const int windowMode = int(vars->GetValue("WINDOWMODE"));
    CContentsManager& contents = *CContentsManager::GetInstance();
    contents.SetServiceTag(ServiceTagTable[TAG_0_0_0_0]);
    ASSERT_EQ(COptionConfig::GetInstance(), nullptr);
    COptionConfig options(false, false);
    DisplayChanges app;
    const int screenWidth = g_ScreenWidth, screenHeight = g_ScreenHeight;
    const int bits = engine.Device().GetAdapterBitDepth();
    const auto inForce = [&] {
        options.screenWidth = 1024;
        options.screenHeight = 768;
        options.colorBits = bits;
        options.savedWidth = 800;
        options.savedHeight = 600;
        options.savedColorBits = bits;
        app.asked.clear();
    };

    vars->SetVariable("WINDOWMODE", "0");
    inForce();
    CLoadingSheet::TakeSavedDisplayMode();
    ASSERT_EQ(app.asked.size(), 1u);
    EXPECT_FALSE(app.asked[0].windowed);
    EXPECT_EQ(app.asked[0].width, 800);
    EXPECT_EQ(app.asked[0].height, 600);
    EXPECT_EQ(app.asked[0].depth, bits);
    EXPECT_EQ(options.screenWidth, 800);
    // A saved mode the display refuses: the options keep naming the mode in force.
    inForce();
    app.accept = false;
    CLoadingSheet::TakeSavedDisplayMode();
    app.accept = true;
    ASSERT_EQ(app.asked.size(), 1u);
    EXPECT_EQ(options.screenWidth, 1024);
    EXPECT_EQ(options.screenHeight, 768);

    contents.RegisterContent(CLoadingSheet::kKeepDisplayModeContent, 1, TAG_0_0_0_0, -1);
    inForce();
    CLoadingSheet::TakeSavedDisplayMode();
    EXPECT_TRUE(app.asked.empty());  // the mode in force is the device's
    EXPECT_EQ(options.screenWidth, 1024);
    contents.RegisterContent(CLoadingSheet::kKeepDisplayModeContent, 0, TAG_0_0_0_0, -1);

    vars->SetVariable("WINDOWMODE", "1");
    inForce();
    CLoadingSheet::TakeSavedDisplayMode();
    EXPECT_TRUE(app.asked.empty());
    EXPECT_EQ(options.screenWidth, 1024);
    vars->SetVariable("WINDOWMODE", std::to_string(windowMode).c_str());
    g_ScreenWidth = screenWidth;
    g_ScreenHeight = screenHeight;
}

class MapLogin : public testing::Test {
protected:
    void SetUp() override {
        ClientLoginInfo = CClientLoginInfo{};
        ClientLoginInfo.ChosenServer.address = "127.0.0.1";
        ClientLoginInfo.ChosenServer.port = server.Port();
        RegisterLoginProtocols(*core);
        RegisterMapLoginRequests(*core);
        RegisterLoginFrames();
        frames = std::make_unique<DocFrameManagerClass2>();
        frames->RequestFrame(DOCFRAME_GATE);
        frames->Input(0.0);
        ASSERT_TRUE(server.WaitForClient());
        ASSERT_TRUE(server.WaitForFrames(1));  // the gate hello
        server.ClearReceived();
        BuildLoginStepList();
        ResetLoginStepIndex();
        ChosenCharacterId = 77;
        MapLoginItemPage = 0;
        LoginExtraValue = 0;
        SetGameStarted(false);
    }
    void TearDown() override {
        frames.reset();
        delete g_pGameDocFrame;
        core.reset();
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_SYSTEM, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GATE, nullptr);
        DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, nullptr);
        ClientLoginInfo = CClientLoginInfo{};
        SetGameStarted(false);
        ApplicationStopFlag = false;
        LoginExtraValue = 0;
        g_CharacterInfo = CharacterInfo();
        if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance()) vars->SetVariable("LOCALMODE", "0");
    }
    CLoadingSheet& EnterLoading() {
        frames->RequestSheet(SHEET_LOADING);
        frames->GetCurrentFrame()->ProcessSheetRequest();
        auto* sheet = dynamic_cast<CLoadingSheet*>(frames->FindSheet(SHEET_LOADING));
        EXPECT_NE(sheet, nullptr);
        EXPECT_EQ(CLoadingSheet::Find(), sheet);
        return *sheet;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core->FlushSend();
        EXPECT_TRUE(server.WaitForFrames(count));
        return server.Received();
    }
    // The server's answer, taken by the client's network turn; what it sends then is flushed.
    // An unregistered marker frame follows the answer: once the client has counted it as unknown, the
    // answer before it has been taken, however slow the machine is.
    void Dispatch(uint16_t opcode, const std::vector<uint8_t>& body) {
        server.ClearReceived();
        const uint32_t unknownBefore = CDisposer::GetUnknownCount();
        ASSERT_TRUE(server.SendBatch({server.BuildFrame(opcode, body),
                                      server.BuildFrame(kMarkerOpcode, {})}));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CDisposer::GetUnknownCount() == unknownBefore && std::chrono::steady_clock::now() < until) {
            core->ProcessNetwork(kFrameGate);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        core->FlushSend();
    }
    static constexpr uint16_t kMarkerOpcode = 0x7FFE;

    kit::TempDataRoot root;
    kit::BugReportRecorder reports;
    kit::ScriptedClock clock;
    kit::GameServerDouble server;
    CUIMsgBoxMgr boxes;
    kit::MessageBoxRecorder shownBoxes;
    std::unique_ptr<CProtocolDataPool> pool = std::make_unique<CProtocolDataPool>(300, 50);
    std::unique_ptr<CDisposer> core = std::make_unique<CDisposer>(0, 20000);
    std::unique_ptr<DocFrameManagerClass2> frames;
};

TEST_F(MapLogin, StepsGoOutInListOrderAndTheListEndSendsNothing) {
    BuildLoginStepList();  // a second hello: still the same twenty
    EXPECT_EQ(GetLoginStepCount(), 20);
    EXPECT_EQ(GetLoginStepCode(20), 0u);

    auto* gate = dynamic_cast<GateDocFrameClass2*>(frames->GetCurrentFrame());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsSceneReleased());
    CLoadingSheet& sheet = EnterLoading();
    EXPECT_TRUE(gate->IsSceneReleased());  // the character choice's scene goes before the game loads
    ASSERT_NE(g_pGameDocFrame, nullptr);
    EXPECT_EQ(sheet.GetGameFrame(), g_pGameDocFrame);
    EXPECT_EQ(sheet.GetLoginStep(), int(RCM_MAP_GETCHARACTER));
    EXPECT_EQ(GetLoginStepIndex(), 1);
    for (int i = 1; i < 20; ++i) TryLoginStepByStep();
    auto frames = Sent(20);
    ASSERT_EQ(frames.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(frames[size_t(i)].opcode, GetLoginStepCode(i)) << i;
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>({77, 0, 0, 0}));
    EXPECT_EQ(frames[2].body, std::vector<uint8_t>({0}));                  // item page 0
    EXPECT_EQ(frames[7].body, std::vector<uint8_t>(16, 0));                // the skill list's reserved bytes
    EXPECT_EQ(frames[17].body, std::vector<uint8_t>({2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[18].body, std::vector<uint8_t>({1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sheet.GetLoginStep(), int(RCM_MAP_STARTGAME));

    // Past the end: nothing is sent, the index still advances.
    server.ClearReceived();
    TryLoginStepByStep();
    core->FlushSend();
    EXPECT_EQ(GetLoginStepIndex(), 21);
    EXPECT_FALSE(server.WaitForFrames(1, 100));
}

TEST_F(MapLogin, FortySecondsWithoutAnAnswerFailTheLogin) {
    CLoadingSheet& sheet = EnterLoading();
    const uint64_t slept = clock.SleptMs();
    sheet.SetLoginStep(RCM_MAP_GETITEMOFCHARACTER);
    EXPECT_EQ(sheet.GetStepTimeText().rfind("Set Login Step Time : Hour:", 0), 0u);
    sheet.Update(39.0);
    EXPECT_EQ(clock.SleptMs() - slept, 100u);  // the map-login pace
    sheet.SetLoginStep(0);  // the answer at 39 s
    EXPECT_EQ(sheet.GetElapsed(), 0.0);
    sheet.Update(5.0);  // nothing pending: the time stands
    sheet.SetLoginStep(RCM_MAP_GETITEMOFCHARACTER);
    sheet.Update(20.0);
    sheet.Update(20.0);
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_TRUE(boxes.GetBoxes().empty());
    sheet.Update(0.5);

    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].key, 33);
    EXPECT_EQ(reports.Reports()[0].subject, "Login fail Network Time Long!");
    EXPECT_EQ(reports.Reports()[0].body, "protocol : 100,  err:53506,  Extra Value:0");
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, 100));
    EXPECT_EQ(sheet.GetLoginStep(), 0);

    // An answer's error: "Login Fail"; after a failure nothing more is sent.
    boxes.SetBlocking(false);
    sheet.LoginFail(RCM_MAP_GETGUILD, 7);
    EXPECT_EQ(reports.Reports()[1].subject, "Login Fail");
    EXPECT_EQ(reports.Reports()[1].body, "protocol : 53513,  err:7,  Extra Value:0");
    Sent(1);  // the first step, sent when the game frame was built
    server.ClearReceived();
    const int index = GetLoginStepIndex();
    TryLoginStepByStep();
    core->FlushSend();
    EXPECT_EQ(GetLoginStepIndex(), index + 1);
    EXPECT_FALSE(server.WaitForFrames(1, 100));
}

TEST_F(MapLogin, LocalModeEntersAtOnce) {
    CVariableManagerClass vars;
    vars.SetVariable("LOCALMODE", "1");
    CLoadingSheet& sheet = EnterLoading();
    sheet.Update(0.1);
    EXPECT_EQ(frames->GetRequestedFrame(), DOCFRAME_GAME);
    EXPECT_TRUE(IsGameStarted());
    EXPECT_EQ(server.ReceivedCount(), 0u);  // no map-login request in local mode
    // Entering again replaces a frame that was never adopted.
    sheet.Enter();
    EXPECT_NE(sheet.GetGameFrame(), nullptr);
    EXPECT_EQ(sheet.GetGameFrame(), g_pGameDocFrame);
    // The switch adopts the frame the sheet built.
    GameDocFrameClass* built = sheet.GetGameFrame();
    frames->Input(0.0);
    EXPECT_EQ(frames->GetCurrentFrame(), built);
    frames->RequestFrame(DOCFRAME_GAME);
    frames->Input(0.0);
    EXPECT_EQ(frames->GetCurrentFrame(), built);
}

TEST_F(MapLogin, TheServerScriptWalksEveryStepIntoTheGame) {
    EnterLoading();
    kit::MapLoginScene scene;
    scene.name = "Walker";
    scene.level = 42;
    kit::MapLoginScript script(server, scene);
    // The loading sheet lives in the gate frame, which runs the network turn.
    auto pump = [&] {
        core->FlushSend();
        core->ProcessNetwork(kFrameGate);
    };
    const std::vector<uint16_t> answered = script.Run(pump);
    ASSERT_EQ(answered.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answered[size_t(i)], GetLoginStepCode(i)) << i;
    EXPECT_EQ(script.ItemPages(), std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(g_CharacterInfo.characterId, 77);
    EXPECT_EQ(g_CharacterInfo.name, "Walker");
    EXPECT_EQ(g_CharacterInfo.level, 42);
    EXPECT_FLOAT_EQ(g_CharacterInfo.z, scene.z);
    EXPECT_EQ(g_CharacterInfo.environment[2], 9);
    EXPECT_EQ(g_CharacterInfo.gaugeA, 100);
    EXPECT_EQ(MapLoginItemPage, 5);
    for (int i = 0; i < 2000 && !IsGameStarted(); ++i) pump(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The game entry: the frame is requested once, the start mark is spent.
    EXPECT_TRUE(IsGameStarted());
    EXPECT_EQ(frames->GetRequestedFrame(), DOCFRAME_GAME);
    EXPECT_FALSE(core->startGamePending);
    EXPECT_EQ(CLoadingSheet::Find()->GetLoginStep(), 0);
    EXPECT_TRUE(reports.Reports().empty());
    // On entry the server is told the time of the character's timed-event file: none yet.
    core->FlushSend();
    bool told = false;
    for (int i = 0; i < 200 && !told; ++i) {
        for (const auto& frame : server.Received())
            if (frame.opcode == RCM_MAP_SET_FILE_TIME) {
                EXPECT_EQ(frame.body, std::vector<uint8_t>(8, 0));
                told = true;
            }
        if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(told);
    // A second entry answer changes nothing.
    SetGameStarted(false);
    ASSERT_TRUE(server.SendFrame(RCM_MAP_STARTGAME, kit::MapLoginAnswer(RCM_MAP_STARTGAME, scene)));
    for (int i = 0; i < 50; ++i) pump(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(IsGameStarted());
    // Without a main window the game frame cannot make its two keyboards, and says so.
    ASSERT_EQ(shownBoxes.Boxes().size(), 2u);
    EXPECT_EQ(shownBoxes.Boxes()[0].text, "DirectInput Creation Error");
    EXPECT_EQ(shownBoxes.Boxes()[1].text, "DirectInput(KeyStateMap) Creation Error");
}

TEST_F(MapLogin, ItemPageFiveStallsAndARefusedStepFailsTheLogin) {
    CLoadingSheet& sheet = EnterLoading();
    Sent(1);
    kit::MapLoginScene scene;
    // The item answer of page 5 applies and sends nothing further.
    const int index = GetLoginStepIndex();
    Dispatch(RCM_MAP_GETITEMOFCHARACTER, kit::MapLoginAnswer(RCM_MAP_GETITEMOFCHARACTER, scene, 5));
    EXPECT_EQ(GetLoginStepIndex(), index);
    EXPECT_FALSE(server.WaitForFrames(1, 50));
    EXPECT_FALSE(sheet.HasFailed());

    // A refused skill list fails the login.
    boxes.SetBlocking(false);
    scene.failOpcode = RCM_SKILL_GETSKILLLIST;
    scene.failResult = 4;
    Dispatch(RCM_SKILL_GETSKILLLIST, kit::MapLoginAnswer(RCM_SKILL_GETSKILLLIST, scene));
    EXPECT_TRUE(sheet.HasFailed());
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "Login Fail");
    EXPECT_EQ(reports.Reports()[0].body, "protocol : 53507,  err:4,  Extra Value:0");
}

// A step answer too short for its record has already cleared the pending step: without an end of
// its own the loading screen would wait for ever, as no time-out runs while nothing is pending.
class MapLoginShortAnswer : public MapLogin, public testing::WithParamInterface<int> {};

TEST_P(MapLoginShortAnswer, EndsTheLoginWithTheFailureBox) {
    struct Case {
        uint16_t opcode;
        std::vector<uint8_t> body;
        const char* bad;
    };
    std::vector<uint8_t> shortItems(6, 0);
    shortItems[5] = 2;  // two records counted, none there
    const Case cases[] = {
        {RCM_MAP_GETCHARACTER, std::vector<uint8_t>(40, 0), "Bad body of 0xD101: 40 bytes, 193 needed"},
        {RCM_MAP_GETITEMOFCHARACTER, shortItems, "Bad body of 0xD102: 6 bytes, 128 needed"},
    };
    CLoadingSheet& sheet = EnterLoading();
    Sent(1);
    const Case& c = cases[GetParam()];
    const int index = GetLoginStepIndex();
    sheet.SetLoginStep(c.opcode);
    Dispatch(c.opcode, c.body);
    EXPECT_TRUE(sheet.HasFailed());
    EXPECT_EQ(sheet.GetLoginStep(), 0);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_EQ(reports.Reports()[0].body, c.bad);
    EXPECT_EQ(reports.Reports()[1].subject, "Login Fail");
    EXPECT_EQ(reports.Reports()[1].body, "protocol : " + std::to_string(c.opcode) + ",  err:-1,  Extra Value:0");
    // The failure box of the step, and nothing more is sent.
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetIdentity(), NuvorID2(0x10000, c.opcode));
    EXPECT_EQ(GetLoginStepIndex(), index);
    EXPECT_FALSE(server.WaitForFrames(1, 50));
}

INSTANTIATE_TEST_SUITE_P(CharacterAndItems, MapLoginShortAnswer, testing::Range(0, 2));

}  // namespace

// The quest lists of the map login come at full size or cut after their entries: a count beyond
// what the body holds (or beyond the list's room) takes the entries there are, and the login goes on.
TEST_F(MapLogin, QuestListsTakeTheEntriesTheirBodyHolds) {
    CContentsManager contents;
    contents.RegisterContent(12, 1, TAG_0_0_0_0, -1);
    kit::QuestFile file;
    for (int32_t id = 1; id <= 4; ++id) {
        kit::QuestRecord record;
        record.questId = id;
        record.npcId = 0x50003;
        record.objectives = {kit::KillObjective(id, 0, {0x40001}, 5)};
        file.records.push_back(record);
    }
    root.WriteFile("data/quest.bin", kit::MakeQuestFile(file));
    CLoadingSheet& sheet = EnterLoading();
    Sent(1);
    // Made after the game frame's own: the handlers reach this one.
    QuestSystemManager quests(root.Path());
    ASSERT_EQ(quests.GetLoadResult(), 1);
    auto entry = [](kit::LeBytes& b, int32_t id, uint8_t skip, size_t size) {
        kit::LeBytes e(size);
        e.At(0).I32(id).U8(skip).U16(0).U16(2).U8(0).U16(0);
        b.Bytes(e.Str());
    };
    auto answer = [&](uint16_t opcode, const kit::LeBytes& body) {
        sheet.SetLoginStep(opcode);
        const std::string s = body.Str();
        Dispatch(opcode, std::vector<uint8_t>(s.begin(), s.end()));
    };
    // Completed: a count of 700 over two entries.
    kit::LeBytes completed;
    completed.U8(0).I32(700).I32(1).U8(7).I32(2).U8(9);
    answer(0xD105, completed);
    EXPECT_TRUE(quests.IsQuestCompleted(1));
    EXPECT_EQ(quests.GetCompletedValue(2), 9);
    // Accepted, short form: a count of 5 over two 58-byte entries, the second skipped.
    kit::LeBytes accepted;
    accepted.U8(0).I32(5);
    entry(accepted, 3, 0, 58);
    entry(accepted, 4, 1, 58);
    answer(0xD106, accepted);
    ASSERT_TRUE(quests.IsQuestAccepted(3));
    EXPECT_FALSE(quests.IsQuestAccepted(4));
    EXPECT_EQ(quests.FindAcceptedQuest(3)->GetSubQuest(0)->GetCount(), 2);
    // The newer list: the time, a count of 30 over one 95-byte entry and half of another.
    kit::LeBytes newer;
    newer.U8(0).I32(30).I32(1234);
    entry(newer, 4, 0, 95);
    newer.Zeros(40);
    answer(0xD108, newer);
    EXPECT_TRUE(quests.IsQuestAccepted(4));
    EXPECT_EQ(quests.GetServerTime(), 1234);
    EXPECT_EQ(quests.GetAcceptedQuests().size(), 2u);
    // A negative count takes nothing; a list without its header fails the login.
    kit::LeBytes negative;
    negative.U8(0).I32(-3);
    entry(negative, 1, 0, 58);
    answer(0xD106, negative);
    EXPECT_FALSE(quests.IsQuestAccepted(1));
    EXPECT_FALSE(sheet.HasFailed());
    kit::LeBytes headless;
    headless.U8(0).I32(1);
    answer(0xD108, headless);
    EXPECT_TRUE(sheet.HasFailed());
}
