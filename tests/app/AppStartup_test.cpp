// The application object's start-up order, its failures, its teardown and its handling of the device.
#include "Actor/ActorCacheManager.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorPostProcess.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityTemplateDb.h"
#include "Frame/DocFrameManager.h"
#include "Frame/FrameServices.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/InputServices.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "utility/OptionConfig.h"
#include "Network/Disposer.h"
#include "Sheet3/InitScreenSheet.h"
#include "Text/FontClass.h"
#include "app/DxDiagInfo.h"
#include "app/GameClientManager.h"
#include "support/HarnessKit.h"
#include "app/state/NuvorSystem.h"
#include "app/StartupBudgets.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineTestKit.h"
#include "support/BugReportRecorder.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "EntityManager/MonsterVoiceSoundManager.h"
#include "support/TableKit.h"
#include "tables/ChangeAccessoryTable.h"
#include "tables/CraftSystemMgr.h"
#include "tables/ExpTable.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/QuestSignMgr.h"
#include "tables/ReinforceMgr.h"
#include "tables/RuleTableSchemas.h"
#include "tables/StyleShopMgr.h"
#include "tables/TextMgr.h"
#include "EntityManager/EntityScriptManager.h"
#include "support/TableKit.h"
#include "tables/IndunTables.h"
#include "tables/PvPArenaData.h"
#include "tables/GameDataTables.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "tables/GuildSkillInfoTable.h"
#include "quest/SiegeCastleTable.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Starts the complete client on a headless window, silent sound and a recording graphics device,
// then checks start-up, frames, device loss, display changes and shutdown. SetUp prepares the
// folder and the objects the application expects to find; a test adds its own files or settings
// and calls Start, whose constructor call does the whole start-up. BugReporter announces each step
// to RecordStep, which fills the fixture's list and the eviction counts beside it. The pointer
// below belongs to the engine and is usable only until the engine shuts down.
gfx::RecordingDevice* g_device = nullptr;  // the device of the engine started last

// Points at the running test's list and is null between tests, when RecordStep ignores what it is
// told.
std::vector<std::string>* g_steps = nullptr;
// Runs parallel to the step list: entry i belongs to step i.
std::vector<uint32_t> g_evictionsAtStep;  // the device's eviction count as each step began
// The engine's device as it is now: the shutdown's later steps come after the engine has deleted it.
gfx::RecordingDevice* LiveDevice() {
    // Looks the device up anew on each call and gives null when there is no engine, no device, or
    // a device of another kind.
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    return device ? dynamic_cast<gfx::RecordingDevice*>(device->GetD3DDevice()) : nullptr;
}
// The observer is a plain function and cannot carry the fixture with it, which is why its results
// go through globals.
void RecordStep(const char* step) {
    if (!g_steps) return;
    g_steps->push_back(step);
    gfx::RecordingDevice* device = LiveDevice();
    // Steps without a device still store a 0, otherwise the two lists would drift apart.
    g_evictionsAtStep.push_back(device ? device->EvictionCount() : 0);
}
// Answers 0 to every message, so nothing the window receives reaches the client during a test.
intptr_t QuietProcedure(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// Owns everything around the application object. Start and ShutDown may each run at most once per
// test, and TearDown finishes whatever the test left standing.
class AppStartup : public testing::Test {
protected:
    void SetUp() override {
        // Both switches go on before the window is created and the engine starts, so neither a
        // real display nor a sound device is needed.
        plat::MainWindow::UseHeadless(true);
        plat::UseSilentSound(true);
        ASSERT_NE(plat::MainWindow::Create("Kavel", 1024, 768, &QuietProcedure), nullptr);
        GameClientStartOptions start;
        // The engine takes the folder of this path as its data root, which makes the temporary
        // folder the whole installation.
        start.modulePath = root.Path() + "/KavelClient";
        kit::WriteShaderFiles(root.Path());
        // The constructor takes no arguments, so the options are handed over statically and have
        // to be set before Start.
        GameClientManagerClass::SetStartOptions(start);
        // The pointer is not kept: the object makes itself available through GetInstance, which is
        // also how TearDown finds it.
        new CVariableManagerClass();
        new NuvorSystemClass();
        g_steps = &steps;
        g_evictionsAtStep.clear();
        // The earlier observer is kept and put back in TearDown, as the reporter is shared by the
        // whole test program.
        previousObserver = BugReporter::SetStepObserver(&RecordStep);
        // The reporter outlives the test, and one test compares this text as a whole, so it is set
        // anew each time.
        BugReporter::Instance().SetSystemInfo("");
        kit::WriteRequiredItemData(root);
    }
    void TearDown() override {
        // Unhooked before the shutdown below, so steps of the clean-up are not written to the
        // list.
        BugReporter::SetStepObserver(previousObserver);
        g_steps = nullptr;
        // A test that already shut down sets the flag, and one that never started has no app;
        // neither may shut down here.
        if (app && !shutDown) app->Shutdown();
        delete app;
        delete CVariableManagerClass::GetInstance();
        delete NuvorSystemClass::GetInstance();
        delete COptionConfig::GetInstance();
        // Null after a completed shutdown, where delete does nothing; it matters when the engine
        // outlived the test.
        delete g_pNuvor3D;
        // Options, window and headless switch are process-wide; left as they are, they would shape
        // the next fixture's start.
        GameClientManagerClass::SetStartOptions({});
        // The window goes while headless mode is still on, in the reverse order of SetUp.
        plat::MainWindow::Destroy();
        plat::MainWindow::UseHeadless(false);
        plat::UseSilentSound(false);
        g_device = nullptr;
    }
    // The window is headless: the client draws on the recording device.
    void Start() {
        // All of start-up happens inside this constructor, so files, variables and globals a test
        // wants seen have to be in place before Start.
        app = new GameClientManagerClass();
        // Null when the engine failed to start; tests that use the device check IsReady first.
        g_device = LiveDevice();
    }
    void ShutDown() {
        app->Shutdown();
        // Tells TearDown not to run the shutdown a second time.
        shutDown = true;
    }
    // Gives the first match, or steps.size() when the step never came, so callers compare against
    // the size before using it as an index.
    size_t IndexOf(const std::string& step) const {
        return size_t(std::find(steps.begin(), steps.end(), step) - steps.begin());
    }
    std::vector<std::string> Reports(const std::string& subject) const {
        std::vector<std::string> bodies;
        for (const auto& r : reports.Reports())
            if (r.subject == subject) bodies.push_back(r.body);
        return bodies;
    }

    kit::TempDataRoot root;
    // Both recorders are members and thus in place before SetUp runs, so they catch boxes and
    // reports from the first start-up step on.
    kit::MessageBoxRecorder boxes;
    kit::BugReportRecorder reports;
    std::vector<std::string> steps;
    BugReporter::StepObserver previousObserver = nullptr;
    GameClientManagerClass* app = nullptr;
    bool shutDown = false;
};

TEST_F(AppStartup, StoresEveryStepInOrderAndBringsTheServicesUp) {
    // The file's presence is what counts here: with it there is no "No Tam.cfg" report and the
    // pack configuration is marked as present.
    root.WriteFile("Tam.cfg", "");
    Start();
    ASSERT_TRUE(app->IsReady());
    // Compared whole and in order, down to the blank that ends "action master ". Adding, renaming
    // or moving a start-up step means changing this list as well.
    const std::vector<std::string> expected = {
        "GameClientMgr constructor start", "PoolTemplateClass create", "CD3DTextureDeleter create",
        "d3ddt deleter thread begin", "ConsoleManagerClass create", "consign WB connect",
        "PlayerCommandHandlerClass create", "gPlayerCommandHandler->InitInput()", "RegisterCVariable()",
        "KeyboardManagerClass create", "InputDeviceClass create", "EditTextInputPoolClass create",
        "new nuvor3dclass", "CProtocolDataPool create", "CDisposer create", "g_pDxDiagInfo Enter..",
        "g_pDxDiagInfo Exit..", "GetModuleFileName()", "Tam Config Enter...", "before option", "new option config",
        "before launch", "end launch", "uimgr set window resolution", "after cursor manager", "ui ime mgr",
        "entity script manager", "equip mgr", "actor cache mgr create thread", "initscreen start",
        "entity templatedbclass", "entity factory", "nuvor client shadow", "skill bin load and icon",
        "sound script manager", "action master ", "client world", "regionchangeeventprocessor",
        "new StyleShop manager", "new CraftSystem Mgr", "new ProductReinforceMgr", "new CMonsterVoiceManager",
        "new CItemReinforceMgr", "", "new CIndunMapMgr", "new CIndunInfoMgr", "new CIndunElementMgr",
        "new CIndunRewardMgr", "new CIndunStageMgr", "new CIndunDiceMgr"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(Reports("No Tam.cfg").empty());
    EXPECT_TRUE(app->HasPackConfiguration());
    EXPECT_TRUE(boxes.Boxes().empty());

    // The engine runs on the main window at the screen size, with the data root beside the executable.
    ASSERT_NE(g_pNuvor3D, nullptr);
    EXPECT_EQ(std::string(g_pNuvor3D->GetRootPath()), root.Path());
    EXPECT_NE(g_device, nullptr) << "a headless window takes the recording device";
    ASSERT_NE(g_pNuvor3D->GetSoundSystem(), nullptr);
    EXPECT_NE(g_pNuvor3D->GetSky(), nullptr);
    EXPECT_NE(g_pNuvor3D->GetShadowObject(), nullptr);
    // The recording device has no W-buffer: the camera comes to 40; the client world, made later,
    // sets the far distance the world is drawn to.
    EXPECT_EQ(g_pNuvor3D->GetCamera()->GetNear(), 40.0f);
    EXPECT_EQ(g_pNuvor3D->GetCamera()->GetFar(), 80000.0f);
    ASSERT_TRUE(CUIMgr::HasInstance());
    // The width of the window SetUp created, taken over at the step "uimgr set window resolution".
    EXPECT_EQ(CUIMgr::GetRefWidth(), 1024);
    // Threads of start-up run.
    ASSERT_NE(CD3DTextureDeleter::GetInstance(), nullptr);
    EXPECT_TRUE(CD3DTextureDeleter::GetInstance()->IsWorkerRunning());
    ASSERT_NE(app->GetInitScreen(), nullptr);
    EXPECT_TRUE(app->GetInitScreen()->IsRunning());
    for (bool present : {CDisposer::HasInstance(), HCamera::HasInstance(), FontClass::HasInstance(),
                         CursorManagerClass::HasInstance(), DocFrameManagerClass2::HasInstance(),
                         g_pClientWorld != nullptr, CUserCtrlManager::HasInstance(), gPlayerCommandHandler != nullptr,
                         g_pGuildDataMgr != nullptr})
        EXPECT_TRUE(present);
    // The data folder holds no game-rule table: every manager is there, empty.
    ASSERT_TRUE(CStyleShopMgr::HasInstance());
    EXPECT_EQ(CStyleShopMgr::GetInstance()->GetTypeCount(), 0);
    ASSERT_TRUE(CCraftSystemMgr::HasInstance());
    // The table object is made even without its file and then reports no rows, so callers get a
    // count of 0 and not a null table.
    ASSERT_NE(CCraftSystemMgr::GetInstance()->GetConversionOptionTable(), nullptr);
    EXPECT_EQ(CCraftSystemMgr::GetInstance()->GetConversionOptionTable()->GetCount(), 0);
    ASSERT_TRUE(CMonsterVoiceSoundManager::HasInstance());
    EXPECT_EQ(CMonsterVoiceSoundManager::GetInstance()->FindTalkLine(1200, 2), nullptr);
    ASSERT_TRUE(CItemReinforceMgr::HasInstance() && ProductReinforceMgr::HasInstance());
    EXPECT_EQ(CItemReinforceMgr::GetInstance()->Find(1), nullptr);
    ASSERT_NE(g_pExpTable, nullptr);
    EXPECT_EQ(g_pExpTable->GetLevelInfo(1), nullptr);
    ASSERT_TRUE(CNpcPortalPriceMgr::HasInstance() && CQuestSignMgr::HasInstance());
    EXPECT_TRUE(ChangeAccessoryTable::Instance().IsEmpty());
}

TEST_F(AppStartup, GameRuleTablesComeFromTheDataFolderAndGoAtShutdown) {
    // Each file gets a single row whose values are distinct enough to show, in the lookups below,
    // that the right column was read.
    kit::RecordFileBuilder(StyleTableLayout()).Add().Set("ID", 4).Set("ItemType", 2).Set("Price", 900)
        .WriteTo(root, "data/Style.bin");
    // Written without rows on purpose: the file has to exist for the craft manager to go on to the
    // craft actions.
    kit::RecordFileBuilder(DecompositionInfoTableLayout()).WriteTo(root, "data/DecompositionInfo.bin");
    kit::RecordFileBuilder(CraftActionTableLayout()).Add().Set("CraftSkillType", 1).Set("CraftActionType", 3)
        .WriteTo(root, "data/CraftAction.bin");
    kit::RecordFileBuilder(ProductReinforceTableLayout()).Add().Set("AttributeType", 7).Set("ReinforceValue0", 11)
        .WriteTo(root, "data/ProductReinforce.bin");
    kit::RecordFileBuilder(MonsterNpcTalkVoiceTableLayout()).Add().Set("ObjectID", 1200).Set("DialogKind", 2)
        .WriteTo(root, "data/MonsterNpcTalkVoice.bin");
    kit::RecordFileBuilder(ItemReinforceTableLayout()).Add().Set("ItemType", 5000).Set("ProductGrade", 3)
        .WriteTo(root, "data/ItemReinforce.bin");
    kit::RecordFileBuilder(ExpTableLayout()).Add().Set("Level", 1).Set("PlayerExp", 100).WriteTo(root, "data/Exp.bin");
    kit::RecordFileBuilder(TranscendenceAuthorityTableLayout()).Add().Set("UseItem", 10).Set("MaterialItem", 20)
        .Set("MakeItem", 30).WriteTo(root, "data/ChangeAccessory.bin");
    kit::RecordFileBuilder(NpcPortalPriceTableLayout()).Add().Set("STARTWORLD", 2).Set("F_RIOM", 450)
        .WriteTo(root, "data/NpcPortalPrice.bin");
    kit::RecordFileBuilder(QuestSignTableLayout()).Add().Set("ManyLangugeName", "WELL").WriteTo(root, "data/QuestSign.bin");
    Start();
    ASSERT_TRUE(app->IsReady());

    // Found by item type 2 and a second argument of 0, not by the row's ID of 4.
    EXPECT_EQ(CStyleShopMgr::GetInstance()->GetStylePrice(2, 0), 900);
    const CCraftSystemMgr* craft = CCraftSystemMgr::GetInstance();
    ASSERT_NE(craft->GetCraftActionTable(), nullptr);  // an empty decomposition table lets the chain go on
    EXPECT_NE(craft->GetCraftActionTable()->Find(1, 3), nullptr);
    // The second argument counts from 1 while the columns count from 0: asking for 1 reads
    // ReinforceValue0, which is 11.
    EXPECT_EQ(ProductReinforceMgr::GetInstance()->GetReinforceValue(7, 1), 11);
    EXPECT_NE(CMonsterVoiceSoundManager::GetInstance()->FindTalkLine(1200, 2), nullptr);
    ASSERT_NE(CItemReinforceMgr::GetInstance()->Find(5000), nullptr);
    EXPECT_EQ(CItemReinforceMgr::GetInstance()->Find(5000)->productGrade, 3);
    ASSERT_NE(g_pExpTable->GetLevelInfo(1), nullptr);
    EXPECT_EQ(g_pExpTable->GetLevelInfo(1)->playerExp, 100);
    EXPECT_EQ(ChangeAccessoryTable::Instance().GetMakeItem(10, 20), 30);
    // Starts at 0, so the 450 below can only have come from the table; argument 3 selects the
    // F_RIOM column.
    int price = 0;
    EXPECT_TRUE(CNpcPortalPriceMgr::GetInstance()->GetPrice(2, 3, price));
    EXPECT_EQ(price, 450);
    std::vector<QuestSignEntry*> signs;
    CQuestSignMgr::GetInstance()->GetSigns("WELL", signs);
    EXPECT_EQ(signs.size(), 1u);

    // Pointers fetched above, craft among them, are dead from here on; the checks below ask only
    // whether each instance exists.
    ShutDown();
    for (bool present : {CStyleShopMgr::HasInstance(), CCraftSystemMgr::HasInstance(), ProductReinforceMgr::HasInstance(),
                         CMonsterVoiceSoundManager::HasInstance(), CItemReinforceMgr::HasInstance(),
                         g_pExpTable != nullptr, CNpcPortalPriceMgr::HasInstance(), CQuestSignMgr::HasInstance()})
        EXPECT_FALSE(present);
    // This table is a permanent object that shutdown does not delete. Loading from a folder that
    // does not exist empties it again, which the start-up test relies on when it expects no
    // entries.
    ChangeAccessoryTable::Instance().Load(root.Path() + "/nothing");
}

TEST_F(AppStartup, MissingTamCfgIsReportedOnceAndTheEngineStartsWithoutIt) {
    Start();
    EXPECT_TRUE(app->IsReady());
    EXPECT_FALSE(app->HasPackConfiguration());
    const auto bodies = Reports("No Tam.cfg");
    ASSERT_EQ(bodies.size(), 1u);
    // The report joins folder and file with a backslash, whatever separator the platform uses.
    EXPECT_EQ(bodies[0], root.Path() + "\\Tam.cfg");
    // The configuration is looked for before the options are made, and its absence does not stop
    // the later steps.
    EXPECT_LT(IndexOf("Tam Config Enter..."), IndexOf("before option"));
    EXPECT_NE(g_pNuvor3D, nullptr);
}

TEST_F(AppStartup, EngineStartFailureShowsItsBoxAndCreatesNothingMore) {
    // A pack configuration naming an archive that is not there: the packed file system cannot start.
    root.WriteFile("Tam.cfg", "sound\\interface\\ = none.pak\n");
    // The two texts are loaded so that a box built from them would be recognisable; the caption
    // and archive name checked below show that another box was used.
    CTextMgr texts((root.Path() + "/nothing").c_str());
    texts.AddTextRecord(1905263, "The game could not start.", "", "", 0.0f);
    texts.AddTextRecord(1905264, "Start-up", "", "", 0.0f);
    Start();
    EXPECT_FALSE(app->IsReady());
    // One box, naming the archive and what is wrong; not the graphics-driver box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Kavel Error");
    EXPECT_NE(boxes.Boxes()[0].text.find("none.pak: not found"), std::string::npos) << boxes.Boxes()[0].text;
    // "end launch" is missing, which places the failure inside the engine's start.
    EXPECT_EQ(steps.back(), "before launch");
    // The services before the engine stay; none after it was made.
    EXPECT_TRUE(CDisposer::HasInstance());
    EXPECT_TRUE(COptionConfig::HasInstance());
    EXPECT_FALSE(CUIMgr::HasInstance());
    EXPECT_FALSE(FontClass::HasInstance());
    EXPECT_FALSE(CUserCtrlManager::HasInstance());
    EXPECT_EQ(app->GetInitScreen(), nullptr);
}

TEST_F(AppStartup, MemoryBudgetsAndOperatingSystemFlagsComeFromTheSystemInformation) {
    CDxDiagInfo info;
    // Major version 4 makes this an old system, which also lowers the quality ceiling to 2 and the
    // number of loaders to 1.
    info.OSMajorVersion = 4;
    info.PhysicalMemoryBytes = 768ull * kMegabyte;
    info.DisplayMemoryTexts = {"n/a", "64.0 MB"};
    // The global points at a local object, so it has to outlast Start and be cleared before the
    // test returns.
    g_pDxDiagInfo = &info;
    // The budgets are global: reset here so that only this start fills them, and at the end so
    // that later tests do not inherit them.
    g_EngineBudgets = EngineBudgets{};
    Start();
    g_pDxDiagInfo = nullptr;
    EXPECT_TRUE(g_OldSystem);
    EXPECT_FALSE(g_NewSystem);
    EXPECT_EQ(g_QualityCeiling, 2);
    EXPECT_EQ(g_EngineBudgets.texture, 50 * kMegabyte);
    // Every display memory text is appended behind "vmem" without a separator: "n/a" and "64.0 MB"
    // become "vmemn/a" and "vmem64.0 MB".
    EXPECT_EQ(BugReporter::Instance().SystemInfo, "vmemn/avmem64.0 MB");
    // The entity core: templates, the factory's filled pools, the scene graph of the client world.
    ASSERT_NE(g_pEntityTemplateDb, nullptr);
    ASSERT_TRUE(CEntityFactory::HasInstance());
    // All 1000 are free: start-up fills the pool and takes nothing from it.
    EXPECT_EQ(CEntityFactory::GetInstance()->PlainPool().GetFreeCount(), 1000u);
    ASSERT_NE(g_pSceneGraph, nullptr);
    EXPECT_EQ(g_pClientWorld->GetSceneGraph(), g_pSceneGraph);
    EXPECT_TRUE(MsgRoute::HasInstance());
    EXPECT_TRUE(CNetCommandManager::HasInstance());
    // One loader on an old system.
    ASSERT_TRUE(ActorCacheManager::HasInstance());
    EXPECT_EQ(ActorCacheManager::GetInstance()->GetLoaderCount(), 1);
    g_EngineBudgets = EngineBudgets{};
}

TEST_F(AppStartup, ShutdownStopsTheThreadsAndTakesEveryServiceDown) {
    Start();
    ASSERT_TRUE(app->IsReady());
    CD3DTextureDeleter* deleter = CD3DTextureDeleter::GetInstance();
    ASSERT_NE(deleter, nullptr);
    // The queued job writes to this local by reference, which works because the worker has
    // finished by the time ShutDown returns.
    bool released = false;
    deleter->Defer([&] { released = true; });
    ShutDown();
    EXPECT_TRUE(released);  // the worker ran what was queued before it stopped
    // The device's managed resources go with the device objects, and once more after them.
    const size_t release = IndexOf("shutdown: release device objects");
    const size_t next = IndexOf("shutdown: stop deferred deleter");
    ASSERT_LT(release, next);
    // With release below next and next below the size, both steps were recorded and both indexes
    // can be used.
    ASSERT_LT(next, steps.size());
    // Counts are taken as a step begins, so the difference is what was evicted from the start of
    // the release step to the start of the deleter's step.
    EXPECT_EQ(g_evictionsAtStep[next] - g_evictionsAtStep[release], 2u);
    EXPECT_EQ(g_pNuvor3D, nullptr);
    for (bool present : {CD3DTextureDeleter::HasInstance(), CDisposer::HasInstance(), HCamera::HasInstance(),
                         FontClass::HasInstance(), CursorManagerClass::HasInstance(), COptionConfig::HasInstance(),
                         DocFrameManagerClass2::HasInstance(), CUIMgr::HasInstance(), g_pClientWorld != nullptr,
                         gPlayerCommandHandler != nullptr, CVariableManagerClass::HasInstance(),
                         NuvorSystemClass::HasInstance(), NuvorSoundSystem::HasInstance(),
                         CEntityFactory::HasInstance(), g_pEntityTemplateDb != nullptr, g_pSceneGraph != nullptr,
                         MsgRoute::HasInstance(), CNetCommandManager::HasInstance(), g_pGuildDataMgr != nullptr})
        EXPECT_FALSE(present);
    // The destructor deletes only the user-control manager.
    EXPECT_TRUE(CUserCtrlManager::HasInstance());
    // Deleted here to observe the destructor; the null below keeps TearDown from deleting it
    // again.
    delete app;
    app = nullptr;
    EXPECT_FALSE(CUserCtrlManager::HasInstance());
}

// ---- device ----

void LoseThenAllowReset(gfx::RecordingDevice& d) {
    // Overwrites any answers an earlier part of the test set, leaving a single "may be reset now".
    d.cooperativeResults = {gfx::result::DeviceNotReset};
}

TEST_F(AppStartup, LostDeviceIsResetOnceTheDriverAllowsItAndTheObjectsComeBack) {
    Start();
    ASSERT_TRUE(app->IsReady());
    NuvorDevice* device = g_pNuvor3D->GetDevice();
    // Still lost: nothing is reset.
    g_device->cooperativeResults = {gfx::result::DeviceLost};
    // The engine keeps its own lost flag; HandleDeviceLost asks the device how things stand and
    // clears the flag only once it is usable.
    device->SetDeviceLost(true);
    // False means the main loop goes on, both while waiting and after a successful reset; true, as
    // in the next test, ends it.
    EXPECT_FALSE(app->HandleDeviceLost());
    EXPECT_TRUE(device->IsDeviceLost());
    EXPECT_TRUE(g_device->resets.empty());
    // The glow on before the loss.
    COptionConfig* options = COptionConfig::GetInstance();
    ASSERT_NE(options, nullptr);
    // Switched on before the loss because the rebuilt renderer starts with the glow off; only the
    // option can bring it back.
    options->SetPostEffects(true);
    ASSERT_TRUE(options->postEffects);
    // Resettable: objects released (managed resources first), device reset, objects restored.
    const uint32_t evictions = g_device->EvictionCount();
    LoseThenAllowReset(*g_device);
    EXPECT_FALSE(app->HandleDeviceLost());
    // Exactly one eviction: releasing the objects for a reset does it once, whereas the full
    // shutdown does it twice.
    EXPECT_EQ(g_device->EvictionCount(), evictions + 1);
    EXPECT_FALSE(device->IsDeviceLost());
    EXPECT_EQ(g_device->resets.size(), 1u);
    EXPECT_TRUE(CursorManagerClass::HasInstance());  // made anew by the restore
    EXPECT_TRUE(FontClass::GetInstance()->HasDeviceObjects());
    // The renderer's glow chain, made anew off, is on again as the options say.
    ASSERT_NE(g_pNuvor3D->GetMainRender(), nullptr);
    EXPECT_TRUE(g_pNuvor3D->GetMainRender()->GetPostProcess()->IsEnabled());
    EXPECT_TRUE(options->postEffects);
    // Usable again without a reset.
    device->SetDeviceLost(true);
    EXPECT_FALSE(app->HandleDeviceLost());
    EXPECT_FALSE(device->IsDeviceLost());
    // The total is still one, so the second recovery did no reset and only cleared the flag.
    EXPECT_EQ(g_device->resets.size(), 1u);
}

TEST_F(AppStartup, FailedResetEndsTheLoopWithTheObjectsReleased) {
    Start();
    ASSERT_TRUE(app->IsReady());
    g_device->cooperativeResults = {gfx::result::DeviceNotReset};
    // The device says it may be reset and then refuses the reset itself, which is the case that
    // cannot be recovered.
    g_device->resetResult = gfx::result::DeviceLost;
    g_pNuvor3D->GetDevice()->SetDeviceLost(true);
    EXPECT_TRUE(app->HandleDeviceLost());
    // Objects are released before the reset and restored only after it succeeds, so a failure
    // leaves them gone.
    EXPECT_FALSE(CursorManagerClass::HasInstance());
    EXPECT_FALSE(FontClass::GetInstance()->HasDeviceObjects());
}

// Stands in for the game frame: its id makes the renderer choose the fog colour, and it draws
// nothing itself, so the recorded calls are the renderer's own.
class FogFrame : public DocFrameClass {
public:
    int GetFrameId() const override { return DOCFRAME_GAME; }
    void Display(double) override { ++displays; }
    // Static because the frame manager creates the object and the test never holds it; a test
    // resets the count before using it.
    static inline int displays = 0;
};

TEST_F(AppStartup, EachFrameIsClearedToBlackOrTheFogAndPresentedOnce) {
    Start();
    ASSERT_TRUE(app->IsReady());
    // The loop stops the start screen before its first frame; these frames are rendered without the
    // loop, so it stops here, or its own frames would land among the counted ones.
    if (InitScreenSheet* screen = app->GetInitScreen()) screen->Stop();
    // Cleared after the start screen has stopped, so its last frames are not counted.
    g_device->clears.clear();
    g_device->presents.clear();
    g_device->calls.clear();
    // The map's background colour is not the frame's clear colour.
    g_pNuvor3D->GetDevice()->SetBackgroundValues(255, 255, 255);
    app->Render(0.05);
    ASSERT_EQ(g_device->clears.size(), 1u);
    // Opaque black, although the background was just set to white.
    EXPECT_EQ(g_device->clears[0].color, 0xFF000000u);
    EXPECT_EQ(g_device->presents.size(), 1u);
    EXPECT_EQ(std::count(g_device->calls.begin(), g_device->calls.end(), "BeginScene"), 1);

    // The game frame clears to the fog colour, with the ambient light of LIGHTR, LIGHTG, LIGHTB.
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, [] { return static_cast<DocFrameClass*>(new FogFrame); });
    DocFrameManagerClass2::GetInstance()->RequestFrame(DOCFRAME_GAME);
    // The request takes effect during Input. Only after this call is the creator removed, so that
    // later tests do not get a FogFrame.
    DocFrameManagerClass2::GetInstance()->Input(0.05);
    DocFrameManagerClass2::RegisterFrameCreator(DOCFRAME_GAME, nullptr);
    g_pNuvor3D->GetDevice()->SetFog(1, 3, 10.9f, 20.2f, 30.5f, 0.1f, 0.9f, 0.0f);
    // 0.25 is exact in both double and float, so the light colour can be compared for equality
    // below.
    CVariableManagerClass::GetInstance()->SetFloat("LIGHTG", 0.25);
    FogFrame::displays = 0;
    app->Render(0.05);
    ASSERT_EQ(g_device->clears.size(), 2u);
    // Fog parts are cut to whole bytes, not rounded: 10.9, 20.2 and 30.5 become 10, 20 and 30, or
    // 0A, 14 and 1E.
    EXPECT_EQ(g_device->clears[1].color, 0xFF0A141Eu);
    EXPECT_EQ(g_pNuvor3D->lightColor[1], 0.25f);
    EXPECT_EQ(FogFrame::displays, 1);
    EXPECT_EQ(g_device->presents.size(), 2u);

    // A lost device draws nothing; the frame still runs its display step.
    g_pNuvor3D->GetDevice()->SetDeviceLost(true);
    app->Render(0.05);
    EXPECT_EQ(g_device->clears.size(), 2u);
    EXPECT_EQ(g_device->presents.size(), 2u);
    EXPECT_EQ(FogFrame::displays, 2);
}

TEST_F(AppStartup, TheMainLoopBeginsAndPresentsOneFramePerPass) {
    Start();
    ASSERT_TRUE(app->IsReady());
    g_device->presents.clear();
    g_device->clears.clear();
    // The harness ticks at the start of each frame: by then every earlier frame was begun and
    // presented exactly once, cleared to black. (Shutdown takes the device with it.) The start
    // screen's thread draws its white frames until the loop begins: counting starts at the first tick.
    struct Seen {
        size_t presents, clears;
        bool black;
    };
    std::vector<Seen> seen;
    size_t presentBase = 0, clearBase = 0;
    nft::TestManager harness;
    kit::ProbeUnit probe;
    probe.onTick = [&] {
        // The first tick fixes the starting counts, so frames from before the loop drop out of
        // every later difference.
        if (seen.empty()) presentBase = g_device->presents.size(), clearBase = g_device->clears.size();
        bool black = true;
        // Goes over all clears since the first tick, so one frame in a wrong colour shows in every
        // later entry.
        for (size_t i = clearBase; i < g_device->clears.size(); ++i)
            black = black && g_device->clears[i].color == 0xFF000000u;
        seen.push_back({g_device->presents.size() - presentBase, g_device->clears.size() - clearBase, black});
        // The fifth tick asks the loop to end, giving entries for 0 to 4 completed frames.
        if (seen.size() == 5) g_QuitRequested = true;
    };
    ASSERT_NE(kit::StartProbe(harness, probe), nullptr);
    // Returns only after the loop has ended and the application has shut down, hence the flag set
    // right after it. g_device must not be touched from here on.
    app->Run();
    shutDown = true;
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Tick i comes before frame i is drawn, so exactly i frames are complete: none at the
        // first tick, four at the fifth.
        EXPECT_EQ(seen[i].presents, i) << i;
        EXPECT_EQ(seen[i].clears, i) << i;
        EXPECT_TRUE(seen[i].black) << i;
    }
}

TEST_F(AppStartup, DisplayChangeResizesTheDeviceAndTheCamera) {
    Start();
    ASSERT_TRUE(app->IsReady());
    g_device->resets.clear();
    // The first argument picks windowed mode, and with it WINDOWMODE: true gives 1, false gives 0.
    ASSERT_TRUE(app->ChangeDisplayMode(true, 800, 600, 32, true));
    EXPECT_EQ(g_ScreenWidth, 800);
    // The old width is kept beside the new one, so both globals change in one call.
    EXPECT_EQ(g_PrevScreenWidth, 1024);
    EXPECT_EQ(g_pNuvor3D->GetCamera()->GetViewportWidth(), 800.0f);
    EXPECT_EQ(g_pNuvor3D->GetDevice()->GetBackBufferWidth(), 800);
    // One reset for the whole change; a second would mean the window's new size triggered another.
    EXPECT_EQ(g_device->resets.size(), 1u);
    EXPECT_EQ(COptionConfig::GetInstance()->savedWidth, 800);
    EXPECT_EQ(CUIMgr::GetRefWidth(), 800);
    EXPECT_EQ(GetCVarValue("WINDOWMODE"), 1.0);
    // The screen sizes are globals that survive the application, and the other tests count on 1024
    // x 768.
    g_ScreenWidth = g_PrevScreenWidth = 1024;
    g_ScreenHeight = g_PrevScreenHeight = 768;
}

TEST_F(AppStartup, DisplayChangeThatCannotResetKeepsTheOldModeAndItsObjects) {
    Start();
    ASSERT_TRUE(app->IsReady());
    // The same refusal as in the lost-device test with the opposite demand: here the device still
    // works in the old mode, so its objects have to survive.
    g_device->resetResult = gfx::result::DeviceLost;
    EXPECT_FALSE(app->ChangeDisplayMode(true, 800, 600, 32, true));
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_EQ(g_pNuvor3D->GetCamera()->GetViewportWidth(), 1024.0f);
    EXPECT_EQ(g_pNuvor3D->GetDevice()->GetBackBufferWidth(), 1024);
    // Nothing was released: the fonts and the cursor of the old mode still draw.
    EXPECT_TRUE(FontClass::GetInstance()->HasDeviceObjects());
    EXPECT_TRUE(CursorManagerClass::HasInstance());
    // The new size reaches the saved options only after the device has accepted it, so the next
    // start does not ask for a failed mode.
    EXPECT_NE(COptionConfig::GetInstance()->savedWidth, 800);
}

TEST_F(AppStartup, FullScreenModeSizesTheWindowToTheNewMode) {
    Start();
    ASSERT_TRUE(app->IsReady());
    ASSERT_TRUE(app->ChangeDisplayMode(false, 800, 600, 32, false));
    int width = 0, height = 0;
    // Asks the window itself, since the screen globals alone would not show that it was resized.
    plat::MainWindow::GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(plat::MainWindow::IsFullScreen());
    EXPECT_EQ(GetCVarValue("WINDOWMODE"), 0.0);
    // A mode the display refuses changes nothing but the setting.
    EXPECT_FALSE(app->ChangeDisplayMode(false, 801, 599, 32, false));
    // Still the width of the last accepted mode, not the refused 801.
    EXPECT_EQ(g_ScreenWidth, 800);
    // Goes back to windowed mode at the original size, which also shows that full screen can be
    // left again.
    ASSERT_TRUE(app->ChangeDisplayMode(true, 1024, 768, 32, false));
    EXPECT_FALSE(plat::MainWindow::IsFullScreen());
    g_ScreenWidth = g_PrevScreenWidth = 1024;
    g_ScreenHeight = g_PrevScreenHeight = 768;
}

TEST_F(AppStartup, FullScreenDesktopStartTakesTheGameSizeWithABorderlessWindow) {
    // Both variables are set before Start because the window mode is chosen during start-up; full
    // screen with the desktop option is the combination that gives the borderless window.
    CVariableManagerClass::GetInstance()->SetVariable("WINDOWMODE", "0");
    CVariableManagerClass::GetInstance()->SetVariable("WINDOWFULLSCREEN", "1");
    Start();
    ASSERT_TRUE(app->IsReady());
    // The headless display's desktop is 32 bits deep and has a 1024 x 768 mode.
    EXPECT_TRUE(plat::MainWindow::IsFullScreen());
    EXPECT_TRUE(plat::MainWindow::IsBorderless());
    int width = 0, height = 0;
    // The window keeps the game's size because the display offers that mode.
    plat::MainWindow::GetClientSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// ---- game data tables ----

TEST_F(AppStartup, DataTablesAreCreatedFromTheDataFolderAndDeletedAtShutdown) {
    // The generated data folder has none of the tables but the dungeon maps: the others stay empty.
    kit::RecordFileBuilder maps(IndunMapTableLayout());
    maps.Add().Set("DirectoryName", "crystal").WriteTo(root, "data/indunmap.bin");
    Start();
    ASSERT_TRUE(app->IsReady());
    ASSERT_TRUE(CIndunMapMgr::HasInstance());
    // The row was written with its directory name only, and 64 is the number it is found under.
    ASSERT_NE(CIndunMapMgr::GetInstance()->Find(64), nullptr);
    EXPECT_STREQ(CIndunMapMgr::GetInstance()->Find(64)->DirectoryName, "crystal");
    ASSERT_TRUE(CIndunInfoMgr::HasInstance());
    EXPECT_EQ(CIndunInfoMgr::GetInstance()->GetIndunInfo(0), nullptr);
    ASSERT_TRUE(CIndunStageMgr::HasInstance());
    // Where a table is missing, lookups give null and counts give 0, so callers need no separate
    // check for the file.
    EXPECT_EQ(CIndunStageMgr::GetInstance()->GetStageCount(0), 0);
    for (bool present : {CIndunElementMgr::HasInstance(), CIndunRewardMgr::HasInstance(), CIndunDiceMgr::HasInstance(),
                         CPvPArenaData::HasInstance(), EntityScriptManager::HasInstance(),
                         CGuildSkillInfoTable::HasInstance(), SiegeCastleTable::HasInstance(),
                         CGameDataTables::HasInstance()})
        EXPECT_TRUE(present);
    // Every listed table gets an object whether or not its file exists; WasLoaded is what tells
    // the two cases apart.
    EXPECT_EQ(CGameDataTables::GetInstance()->GetTableCount(), CGameDataTables::Entries().size());
    EXPECT_FALSE(CGameDataTables::GetInstance()->WasLoaded("Monster.bin"));
    // The item manager holds the item scripts; without item tables only the money script.
    ASSERT_NE(GetItemScriptManager(), nullptr);
    // The money script does not come from a table, so the count is 1 and not 0 in an empty folder.
    EXPECT_EQ(GetItemScriptManager()->GetScriptCount(), 1u);
    EXPECT_NE(GetItemScriptManager()->Find(kMoneyItemType), nullptr);
    ASSERT_NE(SiegeCastleTable::GetInstance()->GetEventProcessor(), nullptr);
    EXPECT_NE(SiegeCastleTable::GetInstance()->GetCalculateHelper(), nullptr);
    EXPECT_EQ(CGuildSkillInfoTable::GetInstance()->Find(36865), nullptr);
    EXPECT_EQ(EntityScriptManager::GetInstance()->GetScriptCount(), 0u);
    EXPECT_EQ(CPvPArenaData::GetInstance()->GetReward(1), nullptr);

    ShutDown();
    // The item manager is in this list too: the item scripts go with it, so GetItemScriptManager
    // is of no use after shutdown.
    for (bool present : {CIndunMapMgr::HasInstance(), CIndunInfoMgr::HasInstance(), CIndunElementMgr::HasInstance(),
                         CIndunRewardMgr::HasInstance(), CIndunStageMgr::HasInstance(), CIndunDiceMgr::HasInstance(),
                         CPvPArenaData::HasInstance(), EntityScriptManager::HasInstance(),
                         CGuildSkillInfoTable::HasInstance(), SiegeCastleTable::HasInstance(),
                         CGameDataTables::HasInstance(), NuvorItemManager::HasInstance()})
        EXPECT_FALSE(present);
}

}  // namespace
