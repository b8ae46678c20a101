#include "app/GameClientManager.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "Actor/TransformedActorInstManager.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/render/FramePassClock.h"
#include "platform/gfx/DrawRecord.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorEnvironment.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "EngineLib/Src/render/ShaderMesh.h"
#include "EntityManager/D3DTextureDeleter.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/MonsterVoiceSoundManager.h"
#include "EntityManager/WorldServices.h"
#include "Frame/DocFrameManager.h"
#include "Frame/FrameServices.h"
#include "Frame/GameDocFrame.h"
#include "Frame/LoginFrames.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/MousePicker.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputServices.h"
#include "Interface/ListControlCensus.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/Character/UIOptionPages.h"
#include "Interface3/Character/UIVideoOption.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MapMarkerMgr.h"
#include "utility/OptionConfig.h"
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "PathFind/PathFindManager.h"
#include "Sheet3/InitScreenSheet.h"
#include "Skill/CircleFenceManager.h"
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "Text/BitmapFont.h"
#include "Text/FontClass.h"
#include "action/ActionMaster.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/DebugLogs.h"
#include "app/DxDiagInfo.h"
#include "app/KLogLibrary.h"
#include "action/WarpPlayer.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServiceCode.h"
#include "devtools/TestManager.h"
#include "app/StartupBudgets.h"
#include "app/state/StartupTerrain.h"
#include "app/WinMain.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "app/base/TamFileSystem.h"
#include "devtools/DebugOptions.h"
#include "app/state/DeveloperTrace.h"
#include "effectengine/BgmMgr.h"
#include "effectengine/EffectCommands.h"
#include "effectengine/EffectServices.h"
#include "item/EquipManager.h"
#include "item/NuvorItemManager.h"
#include "tables/TradeShopData.h"
#include "tables/ItemComposeTables.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/CalendarTime.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/SystemError.h"
#include "platform/SystemInfo.h"
#include "platform/Window.h"
#include "quest/QuestSystemManager.h"
#include "quest/SiegeCastleTable.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/IndunTables.h"
#include "tables/PvPArenaData.h"
#include "tables/ChangeAccessoryTable.h"
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"
#include "tables/CraftSystemMgr.h"
#include "tables/ExpTable.h"
#include "tables/GameDataTables.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/PortalMgr.h"
#include "tables/QuestSignMgr.h"
#include "tables/RegionMgr.h"
#include "tables/ReinforceMgr.h"
#include "tables/StyleShopMgr.h"
#include "tables/SiegeTables.h"
#include "tables/TextMgr.h"
#include "utility/Timer.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

GameClientStartOptions g_startOptions;

void Step(const char* text) { BugReporter::Instance().SetLastStep(text); }

// Creates a service; an allocation that fails leaves its global null and start-up goes on.
template <typename T, typename... Args>
T* Create(Args&&... args) {
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

template <typename T>
void DeleteInstance() {
    delete T::GetInstance();
}

std::string ModulePath() {
    return g_startOptions.modulePath.empty() ? plat::ExecutablePath() : g_startOptions.modulePath;
}

// The executable's folder: the module path cut at its last separator ("." when unreadable).
std::string ModuleFolder() {
    std::string path = ModulePath();
    if (path.empty()) return ".";
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// With DeveloperFrameRateTrace set, each second's frames and its longest frame are traced: a measuring
// run outside the client (bench_chatflood) reads the rate the player saw, not the clock's smoothed one.
// With DeveloperFrameDrawsFile set to a path, the draws of the first frame of a second are written there
// as triangles (gfx::WriteDrawRecord) whenever no file is there: a benchmark removes it to have the
// frame of the next second, and draws the same triangles plainly. The recorded frame is drawn whole
// (StillScenePicture leaves its picture out), so the record holds all the scene shows. Called at the start of every frame:
// the frame recorded is the whole one between two calls.
void RecordFrameDraws(bool secondEnds) {
    static gfx::FrameDrawRecord record;
    NuvorDevice* nuvor = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    gfx::RenderDevice* device = nuvor ? nuvor->GetD3DDevice() : nullptr;
    if (!device) return;
    const char* path = GetCVarString("DeveloperFrameDrawsFile");
    if (device->DrawRecordSet() == &record) {
        device->SetDrawRecord(nullptr);
        if (path && *path && !gfx::WriteDrawRecord(path, record)) DeveloperTrace("frame draws: not written");
        record = gfx::FrameDrawRecord{};
    } else if (secondEnds && path && *path && !std::filesystem::exists(path)) {
        device->SetDrawRecord(&record);
        device->SetDrawPass(FramePassClock::kStep);  // a frame starts in its step
    }
}

void TraceFrameRate() {
    static double secondStart = -1.0, lastFrame = -1.0, longest = 0.0;
    static int frames = 0;
    const double now = plat::PerfSeconds();
    RecordFrameDraws(secondStart >= 0.0 && now - secondStart >= 1.0);
    if (lastFrame >= 0.0) longest = std::max(longest, now - lastFrame);
    lastFrame = now;
    if (secondStart < 0.0) secondStart = now;
    ++frames;
    if (now - secondStart < 1.0) return;
    const double trace = GetCVarValue(kFrameRateTraceVariable);
    if (trace != 0.0) {
        char line[256];
        std::snprintf(line, sizeof line, "frame rate: %.1f a second, longest frame %.1f ms", frames / (now - secondStart),
                      longest * 1000.0);
        DeveloperTrace(line);
    }
    // At 2, what the renderer did a frame in that second (scripts/measure-frame.sh prints it).
    NuvorDevice* nuvor = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (gfx::RenderDevice* device = nuvor ? nuvor->GetD3DDevice() : nullptr) {
        const gfx::DrawCounts c = device->TakeCounts();
        if (device->Counting() && c.frames > 0) {
            const double n = double(c.frames);
            char line[320];
            std::snprintf(line, sizeof line,
                          "frame counts: %.0f draws filling %.0f kpx (%.0f blended, %.0f into textures), %.1f clears "
                          "of %.0f kpx, %.1f uploads of %.0f kB, %.1f target switches a frame; of %.0f "
                          "frames %.0f started from the still picture, %.0f kept it, %.0f kpx copied back a frame",
                          c.draws / n, c.pixels / n / 1000.0, c.blendedPixels / n / 1000.0, c.targetPixels / n / 1000.0,
                          c.clears / n, c.clearedPixels / n / 1000.0, c.uploads / n, c.uploadBytes / n / 1024.0,
                          c.targetSwitches / n, n, double(c.picturesRestored), double(c.picturesKept),
                          c.picturePixelsRestored / n / 1000.0);
            DeveloperTrace(line);
            if (g_pSceneGraph) {
                const int inView = g_pSceneGraph->OtherCharactersInView(), budget = g_pSceneGraph->OtherCharacterBudget();
                std::snprintf(line, sizeof line, "other characters: %d in view, %d drawn (budget %d)", inView,
                              std::min(inView, budget), budget);
                DeveloperTrace(line);
            }
            if (NuvorTextRender* texts = NuvorTextRender::GetInstance()) {
                const WindowPictures::Counts p = texts->TakePictureCounts();
                // The interface's sprite counts from its start: the quads it left out since the last trace.
                static size_t leftOutBefore = 0;
                NuvorMainRender* main = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
                const size_t leftOut = main && main->GetSprite() ? main->GetSprite()->QuadsLeftOut() : leftOutBefore;
                std::snprintf(line, sizeof line,
                              "window pictures: %.1f runs drawn from pictures, %.1f drawn as they are, %.2f taken a "
                              "frame; %.1f see-through quads left out a frame",
                              double(p.pictures) / n, double(p.direct) / n, double(p.taken) / n,
                              double(leftOut - std::min(leftOut, leftOutBefore)) / n);
                leftOutBefore = leftOut;
                DeveloperTrace(line);
            }
            if (MousePickerClass* picker = MousePickerClass::GetInstance()) {
                const MousePickerClass::PickCounts k = picker->TakePickCounts();
                std::snprintf(line, sizeof line, "pointer pick: %.3f ms a frame, %.1f figures' triangles tested a pick",
                              k.seconds * 1000.0 / n, k.picks ? double(k.bodies) / double(k.picks) : 0.0);
                DeveloperTrace(line);
            }
            if (ShaderMesh* meshes = ShaderMesh::GetInstance()) {
                const ShaderMesh::BatchCounts b = meshes->TakeBatchCounts();
                std::snprintf(line, sizeof line, "figure batches: %.1f records drawn in %.1f draws a frame",
                              double(b.records) / n, double(b.draws) / n);
                DeveloperTrace(line);
            }
        }
        device->SetCounting(trace >= 2.0);
        // 1: every window drawn from its own records, for a comparison.
        if (NuvorTextRender* texts = NuvorTextRender::GetInstance())
            texts->SetWindowPictures(GetCVarValue("DeveloperDirectWindows") == 0.0);
        // 1: every figure's part drawn alone, for a comparison.
        ShaderMesh::SetBatching(GetCVarValue("DeveloperUnbatchedFigures") == 0.0);
    }
    // At 3, where each frame's processor time went, pass by pass.
    const std::string passes = FramePassClock::TakeLine(frames);
    if (!passes.empty()) DeveloperTrace(passes.c_str());
    FramePassClock::SetOn(trace >= 3.0);
    secondStart = now, frames = 0, longest = 0.0;
}

}  // namespace

void GameClientManagerClass::SetStartOptions(const GameClientStartOptions& options) { g_startOptions = options; }

const GameClientStartOptions& GameClientManagerClass::GetStartOptions() { return g_startOptions; }

bool GameClientManagerClass::FailStart(const char* service) {
    char text[256];
    std::snprintf(text, sizeof text, "%s (last step: %s)", service, BugReporter::Instance().LastStep.c_str());
    SendBugReport(0, "start-up failed", text);
    m_bReady = false;
    return false;
}

GameClientManagerClass::GameClientManagerClass(LoopOnly) {
    m_bReady = true;
    g_QuitRequested = false;
    if (COptionConfig* options = COptionConfig::GetInstance()) m_bVoicesOn = options->systemVoice;
    delete DocFrameManagerClass2::GetInstance();
    new DocFrameManagerClass2();
    RegisterLoginFrames();
}

GameClientManagerClass::GameClientManagerClass() {
    // 1.
    LoadDebugOptions(GetDebugOptions());
    Step("GameClientMgr constructor start");
    m_bReady = true;
    g_QuitRequested = false;

    // 2-3. Object pools and the deferred deleter with its worker.
    Create<ActorDrawWorkPool>(200);
    Create<StringItem2Pool>(200);
    Step("PoolTemplateClass create");
    CD3DTextureDeleter* deleter = Create<CD3DTextureDeleter>();
    Step("CD3DTextureDeleter create");
    if (deleter && !deleter->Start()) {
        FailStart("deferred deleter thread");
        return;
    }
    Step("d3ddt deleter thread begin");

    // 4-5. Developer console, consignment page.
    Create<ConsoleManagerClass>(150, 350, 20, 5);
    Step("ConsoleManagerClass create");
    if (CConsignWebBrowser* consign = Create<CConsignWebBrowser>()) {
        CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
        const char* setting = ClientLoginInfo.UseSecureLogin ? "CONSIGN_SECURE_SITE" : "CONSIGN_SITE";
        std::string site = vars ? vars->GetString(setting) : "";
        if (site.empty()) site = ClientLoginInfo.UseSecureLogin ? kConsignSecureSite : kConsignSite;
        if (vars) consign->SetCaFile(vars->GetString(kConsignCaFileVariable));
        consign->Init(site + kConsignPagePath);
    }
    Step("consign WB connect");

    // 6-9. Input.
    if (PlayerCommandHandlerClass* handler = Create<PlayerCommandHandlerClass>()) {
        Step("PlayerCommandHandlerClass create");
        handler->InitInput();
    } else {
        Step("PlayerCommandHandlerClass create");
    }
    Step("gPlayerCommandHandler->InitInput()");
    Create<KeyboardManagerClass>();
    Step("RegisterCVariable()");
    RegisterCVariable();
    Step("KeyboardManagerClass create");
    Create<InputDeviceClass>();
    Step("InputDeviceClass create");
    Create<EditTextInputPoolClass>();
    Step("EditTextInputPoolClass create");

    // 10. The engine root.
    Nuvor3D* root = nullptr;
    {
        root = new (std::nothrow) Nuvor3D();
        if (root) {
            g_pNuvor3D = root;
            // A headless window has no surface to draw on: the engine then draws on the
            // recording device, which keeps every call for the developer to inspect.
            if (plat::MainWindow::IsHeadless()) root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        }
    }
    Step("new nuvor3dclass");
    if (!root) {
        FailStart("engine root");
        return;
    }

    // 11-12. Network core.
    Create<CProtocolDataPool>(300, 50);
    Step("CProtocolDataPool create");
    Create<CDisposer>(CDisposer::kDatagramPort, CDisposer::kSocketBufferSize);
    Step("CDisposer create");
    g_QualityCeiling = 3;
    const int osMajor = g_pDxDiagInfo ? g_pDxDiagInfo->OSMajorVersion : 0;
    g_NewSystem = osMajor >= 5;
    g_OldSystem = osMajor < 5;

    // 13. Budgets from the machine's memory.
    Step("g_pDxDiagInfo Enter..");
    if (g_pDxDiagInfo) {
        EngineBudgets start = g_EngineBudgets;
        start.qualityCeiling = g_QualityCeiling;
        std::string info = BugReporter::Instance().SystemInfo;
        const EngineBudgets b =
            ComputeEngineBudgets(start, g_pDxDiagInfo->PhysicalMemoryBytes, g_pDxDiagInfo->DisplayMemoryTexts, info);
        BugReporter::Instance().SetSystemInfo(info.c_str());
        g_EngineBudgets = b;
        g_QualityCeiling = b.qualityCeiling;
    }
    Step("g_pDxDiagInfo Exit..");

    // 14. The packed file system's configuration.
    const std::string folder = ModuleFolder();
    Step("GetModuleFileName()");
    // Without its data folder nothing of the game can load: say so here, before a later reader
    // (fonts, tables) fails for a reason that names some other file.
    if (!plat::DirectoryExists(folder + "\\data")) {
        const std::string text = plat::ResolvePath(folder + "\\data") + ": the game's data folder is missing; reinstall the game";
        plat::ShowMessageBox(text.c_str(), "Kavel Error", plat::MB_OK);
        FailStart("data folder");
        return;
    }
    Step("Tam Config Enter...");
    const std::string tamConfig = folder + "\\Tam.cfg";
    if (FILE* f = plat::OpenFile(tamConfig, "rb")) {
        std::fclose(f);
        m_bPackConfig = true;
    } else if (plat::GetLastError() != plat::kErrorFileNotFound && plat::GetLastError() != plat::kErrorPathNotFound) {
        // There but unreadable (a folder, device or pipe): the packed file system says what is wrong.
        m_bPackConfig = true;
    } else {
        m_bPackConfig = false;
        SendBugReport(0, "No Tam.cfg", tamConfig.c_str());
    }

    // 15. Options; the memory tier first, the option store takes its character count from it.
    {
        plat::SystemInformation system;
        if (plat::ReadSystemInformation(system) && system.physicalMemoryBytes)
            g_MemoryTier = system.physicalMemoryBytes < (1ull << 30) ? 1 : system.physicalMemoryBytes < (2ull << 30) ? 2 : 3;
    }
    Step("before option");
    if (!COptionConfig::HasInstance()) Create<COptionConfig>(g_OldSystem);
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        char line[96];
        if (options->loadedFromFile)
            std::snprintf(line, sizeof line, "options: version %.2f file, %d x %d, music volume %d",
                          double(options->fileVersion), options->screenWidth, options->screenHeight, options->musicVolume);
        else std::snprintf(line, sizeof line, "options: defaults");
        DeveloperTrace(line);
    }
    Step("new option config");
    if (!CMapMarkerMgr::HasInstance()) Create<CMapMarkerMgr>();

    // 16. Display mode.
    bool windowed = true, fullScreenDesktop = false;
    SetDisplayModeAtStart(windowed, fullScreenDesktop);

    // 17-18. The engine.
    if (!StartEngine(windowed, fullScreenDesktop)) return;

    // 19 on.
    if (!StartServices()) return;
}

void GameClientManagerClass::SetDisplayModeAtStart(bool& windowed, bool& fullScreenDesktop) {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    COptionConfig* options = COptionConfig::GetInstance();
    windowed = vars ? int(vars->GetValue("WINDOWMODE")) != 0 : true;
    if (options && options->loadedFromFile) {
        if (vars) vars->SetFloat("WINDOWMODE", windowed ? 1.0 : 0.0);
        options->windowMode = windowed ? 1 : 0;
    }
    fullScreenDesktop = !windowed && vars && vars->GetValue("WINDOWFULLSCREEN") == 1.0;
    if (!fullScreenDesktop) return;
    // The desktop takes the game's size at its own depth (16 bits unless it is 16 or 32); a mode the
    // display refuses leaves the desktop as it is.
    const int desktop = plat::MainWindow::DesktopDepth();
    const int depth = desktop == 16 || desktop == 32 ? desktop : 16;
    if (plat::MainWindow::TestDisplayMode(g_ScreenWidth, g_ScreenHeight, depth))
        plat::MainWindow::SetDisplayMode(true, g_ScreenWidth, g_ScreenHeight, depth);
}

bool GameClientManagerClass::StartEngine(bool windowed, bool fullScreenDesktop) {
    Step("before launch");
    const EngineBudgets& b = g_EngineBudgets;
    const std::string modulePath = ModulePath();
    // OpenGL draws on the native window; the recording device takes the headless one.
    void* window = plat::MainWindow::NativeHandle();
    if (!window && plat::MainWindow::IsHeadless()) window = plat::MainWindow::Handle();
    const bool started = g_pNuvor3D->Init(modulePath.c_str(), window, true, g_ScreenWidth,
                                          g_ScreenHeight, b.common, b.texture, b.vertex, b.sound, 0.7f, 50.0f,
                                          8000.0f, m_bPackConfig ? 1 : 0, 1, g_NewSystem ? 1 : 0, g_OldSystem ? 1 : 0);
    if (!started) {
        // A damaged or missing archive has already been named in the engine's own box; the
        // graphics-driver box would send the user the wrong way.
        CTamFileSystem* packed = CTamFileSystem::GetInstance();
        if (!packed || packed->GetStartupResult() == 0) {
            CTextMgr* texts = CTextMgr::GetInstance();
            const char* text = texts ? texts->GetText(1905263) : "";
            const char* caption = texts ? texts->GetText(1905264) : "";
            plat::ShowMessageBox(text, caption, plat::MB_OK);
        }
        m_bReady = false;
        return false;
    }
    Step("end launch");
    (void)windowed;
    if (fullScreenDesktop) {
        // The desktop has the game's size: a window without caption, menu or minimize box covers it.
        plat::MainWindow::SetBorderless(true);
        plat::MainWindow::SetBounds(0, 0, g_ScreenWidth, g_ScreenHeight);
    }
    // The window manager lays its windows out against the screen size; it builds every registered
    // window from its layout file.
    CUIMgr::SetReferenceSize(g_ScreenWidth, g_ScreenHeight);
    if (!CUIMgr::HasInstance())
        if (CUIMgr* ui = Create<CUIMgr>()) {
            size_t named = 0, laidOut = 0;
            for (const CUIBase* window : ui->AllWindows()) {
                named += !window->GetName().empty();
                laidOut += window->IsLaidOut();
            }
            char text[128];
            std::snprintf(text, sizeof text, "window manager: %zu windows, %zu name a layout file, %zu laid out from it",
                          ui->AllWindows().size(), named, laidOut);
            DeveloperTrace(text);
            // The option window's pages hold its controls (the mode list among them).
            std::vector<CUIBase*> withPages = ui->AllWindows();
            if (auto* options = dynamic_cast<CUIOptionMgr*>(ui->FindWindowById(CUIOptionMgr::kWindowId)))
                withPages.insert(withPages.end(), {&options->GetVideoPage(), &options->GetSoundPage(), &options->GetGamePage()});
            DeveloperTrace(DescribeListControls(CountListControls(withPages)).c_str());
        }
    // Beside the window manager: the item operations' effects and the screen icons.
    if (!CUIEffectMgr::HasInstance())
        if (CUIEffectMgr* effects = Create<CUIEffectMgr>()) {
            const CUIBase* reel = CUIMgr::HasInstance() ? CUIMgr::GetInstance()->FindWindowById(239) : nullptr;
            char text[96];
            std::snprintf(text, sizeof text, "item result effects: %zu frames, progress reel %s",
                          effects->Frames().GetControlCount(), reel && reel->IsOpenable() ? "ready" : "not laid out");
            DeveloperTrace(text);
        }
    if (!CIconMgr::HasInstance())
        if (CIconMgr* icons = Create<CIconMgr>()) icons->InitOverlayImage(0, CIconMgr::kOverlayImage);
    Step("uimgr set window resolution");
    return true;
}

bool GameClientManagerClass::StartServices() {
    Nuvor3D* root = g_pNuvor3D;
    const std::string rootPath = root->GetRootPath();
    const std::string data = rootPath + "\\data";

    // 19-21. Interface services and fonts.
    if (CUITextureMgr* images = Create<CUITextureMgr>()) {
        const std::string line = "interface images: " + std::to_string(images->size()) + " registered";
        DeveloperTrace(line.c_str());
    }
    if (!CUIMsgBoxMgr::HasInstance()) Create<CUIMsgBoxMgr>();
    Create<CUIToolTipBox>();
    // The engine's text queue and 2D batcher come first: the fonts queue their texts there.
    if (!NuvorTextRender::HasInstance()) Create<NuvorTextRender>();
    if (!NuvorMultiRender::HasInstance()) Create<NuvorMultiRender>();
    NuvorMultiRender::GetInstance()->Setup();
    Create<FontClass>(FontKindOfCountry(ClientLoginInfo.NationCode));
    if (BitmapFont* texts = Create<BitmapFont>(true)) {  // the twelve glyph sets from the interface images
        size_t glyphs = 0;
        for (int set = 0; set < BitmapFont::kSetCount; ++set)
            for (bool own : {false, true})
                if (BitmapFont2D* glyphSet = texts->GetSet(set, own)) glyphs += glyphSet->GetGlyphs().size();
        const std::string line = "bitmap font: 12 glyph sets, " + std::to_string(glyphs) + " glyphs";
        DeveloperTrace(line.c_str());
    }
    Create<CursorManagerClass>();
    Step("after cursor manager");
    Create<CUIIMEManager>();
    Step("ui ime mgr");

    // 22-26.
    Create<EntityScriptManager>(data);
    Step("entity script manager");
    Create<CEquipManager>();
    Step("equip mgr");
    CContentsManager* contents = CContentsManager::GetInstance();
    const bool threeLoaders = contents && contents->IsContentEnabled(15) && !g_OldSystem;
    // The loaders' workers run from here to shutdown; each core they read is named in the trace.
    if (ActorCacheManager* cache = Create<ActorCacheManager>(threeLoaders)) cache->StartLoaders();
    Step("actor cache mgr create thread");
    m_pInitScreen = new (std::nothrow) InitScreenSheet();
    // Without a thread there is no start screen; start-up goes on without it.
    if (m_pInitScreen && !m_pInitScreen->Start()) {
        delete m_pInitScreen;
        m_pInitScreen = nullptr;
    }
    Step("initscreen start");
    Create<CircleFenceManager>();
    EntityTemplateDb* templates = Create<EntityTemplateDb>(root);
    Step("entity templatedbclass");
    Create<CEntityFactory>();
    Step("entity factory");

    // 27. Without W-buffering the camera comes closer.
    NuvorDevice* device = root->GetDevice();
    NuvorCamera* camera = root->GetCamera();
    if (device && camera && !(device->GetDeviceCaps().rasterCaps & gfx::caps::RasterWBuffer)) {
        camera->SetProjection(camera->GetFieldOfView(), camera->GetViewportWidth(), camera->GetViewportHeight(), 40.0f,
                              camera->GetFar());
        camera->SetFarPlane(8000.0f);
    }

    // 28. Shadows and sky.
    if (NuvorClientShadowClass* shadow = Create<NuvorClientShadowClass>(root)) {
        root->AttachShadowObject(shadow);
        Step("nuvor client shadow");
        shadow->LoadTexture("shadow.emp", "shadowalpha.emp", "effect");
        shadow->SetProjectionDistance(5000.0f);
        shadow->distance = 5000.0f;
    } else {
        Step("nuvor client shadow");
    }
    root->levelWord = 2;
    // The environment: the sky state and the dynamic lights.
    if (NuvorEnvironment* environment = Create<NuvorEnvironment>(root)) {
        root->AttachSky(environment);
        NuvorClientShadowClass* shadow = GetClientShadow();
        char line[160];
        std::snprintf(line, sizeof line, "environment: sun angle %f, %d light slots; projected shadow image %s",
                      double(environment->GetSunAngle()), environment->GetLights().GetSlotCount(),
                      shadow && shadow->HasTexture() ? "loaded" : "missing");
        DeveloperTrace(line);
    }

    // 29-30. Skills and sound scripts. A skill file that does not load leaves its table empty.
    LoadSkillTreeTable(rootPath + "\\skilltree.bin");
    LoadSkillTables(rootPath + "\\data\\skill.bin", rootPath + "\\data\\skilllevel.bin");
    {
        char line[96];
        std::snprintf(line, sizeof line, "skill tables: %zu skills, %zu skill tree nodes", GetSkillCount(),
                      GetSkillTreeNodeCount());
        DeveloperTrace(line);
    }
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance()) textures->LoadSkillIcons();
    if (CGuildSkillInfoTable* guildSkills = Create<CGuildSkillInfoTable>()) guildSkills->Load(data.c_str());
    Step("skill bin load and icon");
    if (KavelSoundScriptManager* scripts = Create<KavelSoundScriptManager>()) scripts->Init(data);
    DeveloperTrace(DescribeSound().c_str());
    Step("sound script manager");

    // 31. Frames and DirectInput.
    delete DocFrameManagerClass2::GetInstance();
    if (Create<DocFrameManagerClass2>()) RegisterLoginFrames();
    delete g_pGuideArrow;
    g_pGuideArrow = new GuideArrow();
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        if (!input->CreateDirectInput()) plat::ShowMessageBox("create dx mouse error", "kavel", plat::MB_OK);
    }

    // 32. Camera, physics, routing and the protocols.
    Create<HCamera>();  // key {0x100001, 1}, on the engine root's camera
    Create<PlayerPredictionClass>();
    Create<PhysicsClass>();
    Create<MsgRoute>();
    RegisterAllProtocols();
    Create<CCircumstancesHandler>();

    // 33-34. Effects and the action master.
    // The extern module lives until ShutdownEffectSystem deletes it.
    Create<KavelEffectExternModule>();
    const uint8_t effectFlag = contents && contents->IsContentEnabled(6) ? 0 : 1;
#ifdef KAVEL_DEVELOPER_BUILD
    // Developer builds open the effect console's pipes; the product leaves the console off unless a
    // developer asks for it in the settings.
    const uint8_t effectConsole = 1;
#else
    const uint8_t effectConsole = GetCVarValue("DeveloperEffectConsole") != 0.0 ? 1 : 0;
#endif
    InitEffectSystem(root, root->GetSoundSystem(), data.c_str(), 0, effectConsole, effectFlag);
    DeveloperTrace(DescribeEffectSystem().c_str());
    RegisterEffectCommands();
    if (CActionMaster* actions = CActionMaster::GetOrCreate()) {
        actions->LoadCommands(data + "\\KavelActionMaster.act");
        const std::string line = "action master: " + std::to_string(actions->GetCommandCount()) + " commands in " +
                                 std::to_string(actions->GetListCount()) + " lists";
        DeveloperTrace(line.c_str());
        actions->SetExternModule(std::make_unique<Kavel_ActionMasterExcuter_ExternModule>());
    }
    Step("action master ");

    // 35-36.
    Create<CShadowVolumeRenderer>(root);
    plat::SeedRandom(uint32_t(plat::WallClockSeconds()));
    Create<CMouseHandler>();
    Create<MousePickerClass>();
    Create<CNetCommandManager>();
    Create<CStaticProjectShadowManager>(root);
    m_PendingWarpX = m_PendingWarpY = m_PendingWarpZ = 0.0f;
    Create<EnviornmentSystemClass>();
    Create<CGroundItemBufferManager>();
    if (ClientWorldClass* world = Create<ClientWorldClass>(root, templates)) DeveloperTrace(DescribeWorld(*world).c_str());
    Step("client world");
    if (NuvorTerrainManager* terrain = StartTerrain(root, g_pClientWorld)) DeveloperTrace(DescribeTerrain(*terrain).c_str());
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SetTerrain(&TerrainGround());

    // 37. Siege data.
    if (SiegeCastleTable* siege = Create<SiegeCastleTable>(EntityScriptManager::GetInstance())) {
        siege->SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
        siege->SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
        siege->Load(rootPath + "\\world\\siegecastle", data);
        if (GetCVarValue("LOCALMODE") != 0.0)
            siege->LoadLocalStatus(rootPath + "\\SiegeBuildingCurrentStatusInfomation.sbcsi");
    }

    // 38. Regions and music.
    CreateRegionMgr(data.c_str(), (rootPath + "\\world\\region").c_str());
    Create<CBgmMgr>();
    Step("regionchangeeventprocessor");

    // 39.
    if (FarDistanceAmbientSoundGenerator* ambience = Create<FarDistanceAmbientSoundGenerator>()) {
        ambience->Init(6, 5000.0f, 2000.0f);
        ambience->Update(0.0f, 0.0f);
    }

    // 40. Game-rule tables: each made, its step stored, then loaded; a table that cannot be read
    // leaves its manager empty.
    CStyleShopMgr* styles = Create<CStyleShopMgr>(EntityScriptManager::GetInstance());
    Step("new StyleShop manager");
    if (styles) styles->Load((rootPath + "\\data\\Style.bin").c_str());
    CCraftSystemMgr* craft = Create<CCraftSystemMgr>();
    Step("new CraftSystem Mgr");
    if (craft) craft->Load(rootPath.c_str());
    ProductReinforceMgr* productReinforce = Create<ProductReinforceMgr>();
    Step("new ProductReinforceMgr");
    if (productReinforce) productReinforce->Load((rootPath + "\\data\\ProductReinforce.bin").c_str());
    CMonsterVoiceSoundManager* voices = Create<CMonsterVoiceSoundManager>();
    Step("new CMonsterVoiceManager");
    if (voices) voices->Load((rootPath + "\\data\\monsternpctalkvoice.bin").c_str());
    CItemReinforceMgr* itemReinforce = Create<CItemReinforceMgr>();
    Step("new CItemReinforceMgr");
    if (itemReinforce) itemReinforce->Load((rootPath + "\\data\\itemreinforce.bin").c_str());

    // 41.
    if (Billboard_LOD_Texture_Handler* billboards = Create<Billboard_LOD_Texture_Handler>()) {
        billboards->SetupTextures();
        billboards->LoadTextures();
    }
    Create<CSnapShot>();
    Create<ProjectileControllerManager>();
    // The player-model folder's transformation bundle, its pool of instances and their timer.
    if (TransformedActorInstManager* transformed = Create<TransformedActorInstManager>()) transformed->Init(rootPath);

    // 42.
    Create<CTimer>(plat::TickCount());
    Step("");
    if (COptionConfig* options = COptionConfig::GetInstance()) m_bVoicesOn = options->systemVoice;
    Create<CUserCtrlManager>();

    // 43. Instance-dungeon tables: each made, its step stored, then loaded; a table that does not
    // load leaves its manager empty.
    CIndunMapMgr* maps = Create<CIndunMapMgr>();
    Step("new CIndunMapMgr");
    if (maps) maps->Load(rootPath + "\\data\\indunmap.bin");
    CIndunInfoMgr* infos = Create<CIndunInfoMgr>();
    Step("new CIndunInfoMgr");
    if (infos) infos->Load(rootPath + "\\data\\induninfo.bin");
    CIndunElementMgr* elements = Create<CIndunElementMgr>();
    Step("new CIndunElementMgr");
    if (elements) elements->Load(rootPath + "\\data\\indunelement.bin");
    CIndunRewardMgr* rewards = Create<CIndunRewardMgr>();
    Step("new CIndunRewardMgr");
    if (rewards) rewards->Load(rootPath + "\\data\\indunreward.bin");
    CIndunStageMgr* stages = Create<CIndunStageMgr>();
    Step("new CIndunStageMgr");
    if (stages) stages->Load(rootPath + "\\data\\indunStage.bin");
    CIndunDiceMgr* dice = Create<CIndunDiceMgr>();
    Step("new CIndunDiceMgr");
    if (dice) dice->Load(rootPath + "\\data\\indundice.bin");

    // 44. Arena tables.
    if (CPvPArenaData* arena = Create<CPvPArenaData>())
        arena->Load(rootPath, "\\data\\pvparenaoption.bin", "\\data\\pvparenareward.bin", "\\data\\pvparenazone.bin",
                    "\\data\\pvparenaskill.bin", "\\data\\pvparenaschedulepower.bin", "\\data\\pvparenamonsterinfo.bin");
    // 45. Further tables.
    g_pExpTable = Create<CExpTable>(data.c_str());
    // The conqueror levels belong to the character's mini-status, which makes them with its window.
    {
        char line[96];
        std::snprintf(line, sizeof line, "level tables: %d levels", g_pExpTable ? g_pExpTable->GetCount() : 0);
        DeveloperTrace(line);
    }
    ChangeAccessoryTable::Instance().Load(data);
    CUISpecialReinforceTicket::LoadGuaranteedLevels(data);
    Create<CNpcPortalPriceMgr>(rootPath.c_str(), true);
    Create<CQuestSignMgr>(rootPath.c_str(), true);
    // The quest definitions, then the achievements: the later file's reward rate holds for both.
    Create<QuestSystemManager>(rootPath);
    Create<AchieveSystemManager>(rootPath);
    // The item manager reads the item tables into item scripts; the gate frame makes it only when
    // it does not exist yet.
    Create<NuvorItemManager>(rootPath, ServiceCode);
    // The NPC shop and mall trade lists, sorted into the tabs their windows show.
    Create<CNpcTradeShopSlot>(data, LookupIn(GetItemScriptManager()));
    Create<CMallTradeShopSlot>(data, LookupIn(GetItemScriptManager()));
    // The tables of the entity, crafting, character and trade data, kept for their managers.
    if (CGameDataTables* tables = Create<CGameDataTables>()) tables->Load(data);
    // The item composition data of the combination window.
    if (!CItemComData::GetInstance().Load(rootPath, CItemComData::ItemComFileName(GetServiceIndex()),
                                          "\\data\\ItemComGradeUp.bin", "\\data\\ItemComPlusRate.bin"))
        DeveloperTrace("item composition data: not read whole");

    // 46. Small singletons, each once.
    if (!MainInterfaceKeyMap::HasInstance()) Create<MainInterfaceKeyMap>();
    if (!FrameStateRecord::HasInstance()) Create<FrameStateRecord>();
    if (!PathFindManager::HasInstance()) Create<PathFindManager>();
    if (!FlashTextureRegistry::HasInstance()) Create<FlashTextureRegistry>();
    // The guild model, filled by the guild messages once the player is in the game.
    if (!g_pGuildDataMgr) Create<GuildDataManager>();

    // The window appears once the display is set up.
    plat::MainWindow::Show();
    return true;
}

GameClientManagerClass::~GameClientManagerClass() {
    DeleteInstance<CUserCtrlManager>();
    // A start that failed before the loop leaves the start-screen thread to this object.
    delete m_pInitScreen;
    m_pInitScreen = nullptr;
}

void GameClientManagerClass::Shutdown() {
    // A start that never reached the loop still has the start screen drawing on the device: it
    // stops before the device objects go.
    if (m_pInitScreen) {
        m_pInitScreen->Stop();
        delete m_pInitScreen;
        m_pInitScreen = nullptr;
    }
    // Each teardown step is stored like the start-up steps, so a crash report names the step.
    // 1. Fonts add no private font file here: the font files are read in place.
    // 2.
    Step("shutdown: release device objects");
    ReleaseDeviceObjects();
    EvictManagedResources();
    // 3.
    Step("shutdown: stop deferred deleter");
    if (CD3DTextureDeleter* deleter = CD3DTextureDeleter::GetInstance()) deleter->Stop();
    // 4.
    Step("shutdown: options");
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        options->RestoreDisplay();
        options->Save();
        delete options;
    }
    // 5.
    Step("shutdown: consignment page");
    if (CConsignWebBrowser* consign = CConsignWebBrowser::GetInstance()) {
        consign->Quit();
        delete consign;
    }
    // 6-7.
    Step("shutdown: item log");
    ResetItemLog();
    Step("shutdown: logging library");
    UnloadKLogLibrary();
    // 8.
    Step("shutdown: small singletons");
    DeleteInstance<MainInterfaceKeyMap>();
    DeleteInstance<FrameStateRecord>();
    DeleteInstance<PathFindManager>();
    DeleteInstance<FlashTextureRegistry>();
    Step("shutdown: billboard textures");
    DeleteInstance<Billboard_LOD_Texture_Handler>();
    Step("shutdown: music");
    DeleteInstance<CBgmMgr>();
    DeleteInstance<CStaticProjectShadowManager>();
    Step("shutdown: frame manager");
    if (g_pGuideArrow) g_pGuideArrow->Hide();
    DeleteInstance<DocFrameManagerClass2>();
    delete g_pGuideArrow;
    g_pGuideArrow = nullptr;
    // After the frames: a game screen's own guild data gives the application's back on its way out.
    delete g_pGuildDataMgr;
    DeleteInstance<ProjectileControllerManager>();
    Step("shutdown: game-rule tables");
    DestroyRegionMgr();
    DeleteInstance<CStyleShopMgr>();
    DeleteInstance<CCraftSystemMgr>();
    DeleteInstance<ProductReinforceMgr>();
    DeleteInstance<CMonsterVoiceSoundManager>();
    DeleteInstance<CItemReinforceMgr>();
    delete g_pExpTable;
    g_pExpTable = nullptr;
    DeleteInstance<CGameDataTables>();
    DeleteInstance<CNpcPortalPriceMgr>();
    DeleteInstance<CPortalMgr>();
    DeleteInstance<CQuestSignMgr>();
    DeleteInstance<AchieveSystemManager>();
    DeleteInstance<QuestSystemManager>();
    Step("shutdown: message boxes");
    DeleteInstance<CUIMsgBoxMgr>();
    // The markers own buttons of the windows' kinds: gone before the tool tips and pictures.
    DeleteInstance<CMapMarkerMgr>();
    DeleteInstance<CUIToolTipBox>();
    DeleteInstance<CUIIMEManager>();
    Step("shutdown: client world");
    // The world's terrain entity owns the terrain manager; one made without a world goes after it.
    delete g_pClientWorld;
    DeleteInstance<NuvorTerrainManager>();
    Step("shutdown: cursor and fonts");
    if (CursorManagerClass* cursors = CursorManagerClass::GetInstance()) {
        cursors->Release();
        delete cursors;
    }
    DeleteInstance<FontClass>();
    DeleteInstance<BitmapFont>();
    DeleteInstance<NuvorMultiRender>();
    DeleteInstance<NuvorTextRender>();
    Step("shutdown: effect system");
    ShutdownEffectSystem();
    Step("shutdown: action master");
    DeleteInstance<CActionMaster>();
    Step("shutdown: interface textures");
    DeleteInstance<CUITextureMgr>();
    ClearSkillTrees();
    ClearSkillTables();
    DeleteInstance<CGuildSkillInfoTable>();
    Step("shutdown: actor cache");
    DeleteInstance<ActorCacheManager>();
    Step("shutdown: deferred deleter");
    DeleteInstance<CD3DTextureDeleter>();
    DeleteInstance<FarDistanceAmbientSoundGenerator>();
    Step("shutdown: engine");
    if (Nuvor3D* root = g_pNuvor3D) {
        root->Shutdown();
        delete root;
    }
    DeleteInstance<CIconMgr>();
    DeleteInstance<CUIEffectMgr>();
    DeleteInstance<CUIMgr>();
    Step("shutdown: world and input services");
    DeleteInstance<EnviornmentSystemClass>();
    DeleteInstance<CEquipManager>();
    DeleteInstance<CShadowVolumeRenderer>();
    DeleteInstance<PhysicsClass>();
    DeleteInstance<PlayerCommandHandlerClass>();
    DeleteInstance<PlayerPredictionClass>();
    DeleteInstance<HCamera>();
    DeleteInstance<KeyboardManagerClass>();
    DeleteInstance<CMallTradeShopSlot>();
    DeleteInstance<CNpcTradeShopSlot>();
    DeleteInstance<NuvorItemManager>();
    DeleteInstance<MsgRoute>();
    DeleteInstance<EditTextInputPoolClass>();
    DeleteInstance<InputDeviceClass>();
    Step("shutdown: frame clock");
    DeleteInstance<NuvorSystemClass>();
    Step("shutdown: console and variables");
    delete g_pConsoleManager;
    DeleteInstance<CVariableManagerClass>();
    Step("shutdown: entity services");
    DeleteInstance<KavelSoundScriptManager>();
    DeleteInstance<CEntityFactory>();
    delete g_pEntityTemplateDb;
    DeleteInstance<EntityScriptManager>();
    DeleteInstance<CGroundItemBufferManager>();
    DeleteInstance<SiegeCastleTable>();
    ClearSiegeTables();
    DeleteInstance<CCircumstancesHandler>();
    DeleteInstance<CSnapShot>();
    DeleteInstance<TransformedActorInstManager>();
    DeleteInstance<CircleFenceManager>();
    DeleteInstance<MousePickerClass>();
    DeleteInstance<CMouseHandler>();
    DeleteInstance<CTimer>();
    Step("shutdown: object pool");
    DeleteInstance<ActorDrawWorkPool>();
    DeleteInstance<StringItem2Pool>();
    Step("shutdown: network core");
    DeleteInstance<CDisposer>();
    DeleteInstance<CProtocolDataPool>();
    DeleteInstance<CNetCommandManager>();
    Step("shutdown: instance-dungeon tables");
    DeleteInstance<CIndunMapMgr>();
    DestroyIndunInfoMgr();
    DeleteInstance<CIndunElementMgr>();
    DeleteInstance<CIndunRewardMgr>();
    DeleteInstance<CIndunStageMgr>();
    DeleteInstance<CIndunDiceMgr>();
    if (CPvPArenaData::HasInstance()) delete CPvPArenaData::GetInstance();
    // 9. The object pools' free lists go with their pools.
    Step("shutdown: done");
}

void GameClientManagerClass::PreloadPlayerModels() {
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->Reset();
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSystemFrame();
    if (GetCVarValue("LOCALMODE") != 0.0) return;
    if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) {
        if (g_pNuvor3D) {
            cache->PreloadPlayerModels(g_pNuvor3D->GetRootPath());
            cache->PreloadMountModels(g_pNuvor3D->GetRootPath());
        }
    }
}

void GameClientManagerClass::Run() {
    if (m_pInitScreen) m_pInitScreen->SetStep(2);
    PreloadPlayerModels();
    if (m_pInitScreen) {
        m_pInitScreen->Stop();
        delete m_pInitScreen;
        m_pInitScreen = nullptr;
    }
    // With the start-up steps traced, the log says when the loop begins (where the start-up's time goes).
    if (GetCVarValue("StartupTrace") == 1.0) {
        char line[96];
        std::snprintf(line, sizeof line, "start-up step at %.0f ms: main loop\n", plat::MillisecondsSinceProgramStart());
        plat::DebugOutput(line);
    }

    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (clock) clock->GetElapsedTime();

    while (!g_QuitRequested)
        if (RunLoopPass() == LoopPass::kEnd) break;
    Shutdown();
}

GameClientManagerClass::LoopPass GameClientManagerClass::RunLoopPass() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (!m_LoopStarted) {
        m_LoopStarted = true;
        m_LastTick = plat::TickCount();
        m_PrevElapsed = clock ? clock->GetElapsedTime() : 0.0;
    }
    // A rate below 1 would stop the clock: the loop then steps once a second.
    const uint32_t rate = g_TargetFrameRate > 0 ? uint32_t(g_TargetFrameRate) : 1u;
    const uint32_t step = 1000u / rate;
    const uint32_t now = plat::TickCount();
    m_AccumulatedMs += now - m_LastTick;
    m_LastTick = now;
    LoopPass pass = LoopPass::kWaited;
    if (m_AccumulatedMs >= step) {
        // Lateness of several steps collapses into this one frame.
        m_AccumulatedMs %= step;
        if (RunFrame()) return LoopPass::kEnd;
        pass = LoopPass::kFrame;
    }
    plat::SleepMs(1);
    return pass;
}

bool GameClientManagerClass::RunFrame() {
    ++m_FrameCount;
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (clock) {
        clock->LoopWait = m_FrameEnded < 0.0 ? 0.0 : std::max(0.0, GetPerformanceTime() - m_FrameEnded);
        const double e = clock->GetElapsedTime();
        clock->Update(e - m_PrevElapsed);
        m_PrevElapsed = e;
        // The engine time the texture scrolling runs on.
        g_EngineTime = e;
    }
    TraceFrameRate();

    if (g_QuitCountdown > 0) {
        ++g_QuitCountdown;
        if (g_QuitCountdown > 5) plat::PostQuitMessage(0);
    }

    // Input the frame must answer first ends the pass; what came after it waits for the next frame.
    bool quit = false;
    plat::PumpMessagePass(&quit);
    if (quit) g_QuitRequested = true;

    if (HandleDeviceLost()) return true;
    if (nft::TestManager* harness = nft::TestManager::GetInstance()) harness->Tick();

    ApplyPendingWarp();
    CheckDeviceCooperativeLevel();

    const double step = clock ? clock->StepTime : 0.1;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) {
        frames->Input(step);
        frames->Update(step);
    }
    // A file found missing or damaged is named in a box on the login screens, where start-up's files
    // are met: on the way into the game and in it a box would hold every click until it is answered,
    // so what the windows built there meet waits for the login screens (the log has it at once).
    if (plat::HasFileProblems())
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
            frames && frames->GetCurrentFrameId() == DOCFRAME_SYSTEM)
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowFileProblems(false);
    // The world's step: due entity messages, then what is in view and every entity's update (the
    // game frame runs its own, in its order).
    DocFrameManagerClass2* frameManager = DocFrameManagerClass2::GetInstance();
    const bool inGameFrame = frameManager && frameManager->GetCurrentFrameId() == DOCFRAME_GAME;
    if (MsgRoute* route = MsgRoute::GetInstance(); route && !inGameFrame) route->Update();
    if (g_pSceneGraph && !inGameFrame) {
        g_pSceneGraph->UpdateVisibility();
        g_pSceneGraph->UpdateEntities();
    }

    // The sound step (fades, streams, listener), heard from the camera until the game frame places
    // the listener.
    if (Nuvor3D* root = g_pNuvor3D; root && !inGameFrame)
        if (NuvorSoundSystem* sound = root->GetSoundSystem())
            if (NuvorCamera* camera = root->GetCamera())
                sound->UpdateListener(camera->GetPosition(), camera->GetDirection(), float(step), true);

    g_LastFrameTime = GetPerformanceTime();
    Render(step);

    if (clock) {
        clock->StepTime = clock->Fps != 0.0f ? 1.0 / double(clock->Fps) : 0.1;
        clock->TotalTime += clock->StepTime;
    }
    m_FrameEnded = GetPerformanceTime();
    return false;
}

void GameClientManagerClass::ApplyPendingWarp() {
    if (m_PendingWarpX > 0.0f && m_PendingWarpY > 0.0f && m_PendingWarpZ > 0.0f) {
        WarpPlayer(m_PendingWarpX, m_PendingWarpY, m_PendingWarpZ);
        m_PendingWarpX = m_PendingWarpY = m_PendingWarpZ = 0.0f;
    }
}

void GameClientManagerClass::Render(double stepSeconds) {
    // A started screen fade is drawn to its end within one call.
    for (bool first = true; first || IsScreenFadeActive(); first = false) {
        if (!first) PaceFadeFrame();
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->Display(stepSeconds);
        PlayPendingVoice();
    }
}
