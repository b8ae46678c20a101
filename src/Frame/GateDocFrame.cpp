/*
 * Builds the gate stage and then steps and draws it. The constructor goes in a fixed order:
 * service tables, placements, the world around the camera spot, the sheets, and last the
 * connection to the gate. From then on Update applies sheet requests on each call, while the
 * network, the boxes, the current sheet and the scene move only when the step limiter allows it.
 * Display draws from the same sheet manager and scene lists. The flag for the loaded tables
 * belongs to the process and not to the frame, so a second gate frame does not read them again
 * unless the flag was reset.
 */
#include "Frame/GateDocFrame.h"

#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/ClientWorld.h"
#include "EntityManager/EnviornmentSystem.h"
#include "effectengine/BgmMgr.h"
#include "tables/RegionMgr.h"
#include "app/state/DebugLogs.h"
#include "app/state/DeveloperTrace.h"
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GateInfoFile.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIIMEManager.h"
#include "Sheet3/GateSceneLoadingThread.h"
#include "app/base/TamFileSystem.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "tables/ItemComposeTables.h"
#include "tables/TradeShopData.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/EntityTemplateDb.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/login_func.h"
#include "Sheet3/LoadingSheet.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "app/state/ServiceCode.h"
#include "app/base/ConsoleVariables.h"
#include "item/NuvorItemManager.h"
#include "tables/GameDataTables.h"
#include "tables/RecordTable.h"
#include "tables/TextMgr.h"
#include "tables/PortalMgr.h"
#include "EntityManager/EntityScriptManager.h"

#include <cstdio>

namespace {

// One row of kErrors: a result code, the id of its game text, and whether the box goes above the
// centre. For example {-6017, 70464, true} shows text 70464 in the higher place.
struct ErrorEntry {
    int code;
    int text;
    bool high;
};

// Error codes of the gate stage and their texts; the ranges 23..33 and -6024..-6018 follow the
// table.
constexpr ErrorEntry kErrors[] = {
    {4, 2030, false},        {9, 2030, false},        {20, 2030, false},       {5, 2044, false},
    {6, 2025, false},        {12, 2025, false},       {7, 2026, false},        {22, 2026, false},
    {8, 2029, false},        {10, 2041, false},       {11, 2043, false},       {14, 13, false},
    {16, 209, false},        {19, 2037, false},       {21, 2046, false},       {38, 207, false},
    {39, 208, false},        {40, 211, false},        {41, 212, false},        {42, 213, false},
    {45, 2950, false},       {46, 9001012, false},    {47, 9001011, false},    {-9000001, 106, false},
    {-6401, 70481, false},   {-6302, 70480, false},   {-6202, 70479, false},   {-6200, 70478, false},
    {-6100, 70477, false},   {-6025, 160, false},     {-6017, 70464, true},    {-6014, 70463, true},
    {-6010, 70462, true},    {-6009, 70461, true},    {-6008, 70460, true},    {-6007, 70469, false},
    {-6006, 70459, true},    {-6005, 70458, true},    {-6004, 70457, true},    {-6003, 70468, false},
    {-6002, 70467, false},   {-6001, 70466, false},   {-6000, 70465, false},   {-1224, 70482, false},
    {-1104, 70482, false},   {-1125, 70483, false},   {-1120, 7000088, false}, {-1118, 70445, true},
    {-1117, 1900111, false}, {-1116, 1900110, false}, {-1115, 1900070, false},
};

// Set at the very end of LoadBinFilesAfter. A call that returns early for want of the template
// database or the engine leaves it false, so a later call can still do the work.
bool g_binFilesLoaded = false;

// The gate scene: character platforms, the front spot, the choice screen's camera, and the eight
// creation spots with their cameras.
constexpr float kPlacements[GateDocFrameClass2::kPlacementCount][3] = {
    {1446823.0f, 6480.0f, 610649.0f},
    {1447011.0f, 6480.0f, 610751.0f},
    {1447296.0f, 6480.0f, 610753.0f},
    {1447473.0f, 6480.0f, 610733.0f},
    {1447148.0f, 6480.0f, 610238.0f},
    {1447145.0f, 6553.0f, 609614.0f},
    {-0.12618f, 0.0f, 0.0f},
    {1410813.125f, 7875.5293f, 592634.125f},
    {1406667.625f, 7737.5293f, 669657.5625f},
    {1422579.0f, 9487.5293f, 694403.0f},
    {1510626.125f, 9164.5293f, 598974.9375f},
    {1471204.75f, 13209.5293f, 728191.625f},
    {1488643.5f, 16233.4004f, 701585.875f},
    {1514110.25f, 6578.5298f, 569131.875f},
    {1373830.375f, 7564.9199f, 1093493.875f},
    {1410847.5f, 7928.5293f, 592193.8125f},
    {-0.113213f, -0.082246f, -0.05f},
    {1406705.875f, 7812.5293f, 669213.25f},
    {-0.057416f, -6.41522f, -0.22f},
    {1422471.375f, 9595.5293f, 693981.25f},
    {0.006449f, 0.266293f, 0.16f},
    {1510522.5f, 9228.5293f, 598539.6875f},
    {-0.081363f, 0.250815f, 0.0f},
    {1471017.625f, 13220.9629f, 727789.4375f},
    {-0.190943f, 0.448649f, 0.02f},
    {1488640.25f, 16240.2695f, 702043.4375f},
    {-0.230943f, 3.193646f, 0.54f},
    {1513707.75f, 6578.0f, 569417.125f},
    {-0.26f, 2.19f, 0.0f},
    {1373840.375f, 7695.9199f, 1093338.875f},
    {1373850.375f, 7650.9199f, 1093183.875f},
    {1373850.375f, 7650.9199f, 1093183.875f},
    {-0.05f, -0.05f, 0.0f},
};

}  // namespace

GateDocFrameClass2::GateDocFrameClass2() {
    // Comes before the sheets are built, and does nothing when an earlier gate frame of this run
    // has read the tables.
    LoadBinFilesAfter();
    // The gate loading screen shows while the rest is built. Without the engine's device there is
    // nothing to draw it on, and a thread that cannot start gives no screen: then there is no wait.
    std::unique_ptr<GateSceneLoadingThread> loading;
    if (g_pNuvor3D && g_pNuvor3D->GetDevice()) {
        loading = std::make_unique<GateSceneLoadingThread>();
        // An empty pointer here also skips the wait at the end of the constructor, which would
        // otherwise poll a thread that never ran.
        if (!loading->Start()) loading.reset();
    }
    m_sceneReleased = false;
    m_sceneHidden = false;
    LoadGateInfo();
    // The world around the choice screen's camera, for the scene the characters stand in.
    if (g_pClientWorld) {
        // LoadGateInfo must have run by now: before it the placements are not set. Row 5 gives
        // (1447145, 6553, 609614).
        const gfx::Vector3& centre = m_placements[kCameraPosition];
        g_pClientWorld->EnterAt(centre.x, centre.y, centre.z, 0);
    }
    // No sheet is current until the first update enters the character choice.
    m_pSheets = std::make_unique<SheetManagerClass>();
    m_pSheets->AddSheet(std::make_unique<SelectPlayerSheetClass3>(this));
    m_pSheets->AddSheet(std::make_unique<PlayerCreateSheet>(this));
    m_pSheets->AddSheet(std::make_unique<PlayerCreateSheet2>(this));
    // The chosen character waits here for the loading sheet.
    m_pSheets->AddSheet(std::make_unique<ConnectGameSheetClass2>());
    m_pSheets->AddSheet(std::make_unique<CLoadingSheet>(SHEET_LOADING, this));
    // Coming back to the character choice opens no new connection. Local mode opens none either
    // and takes character 27 as chosen, so the connect step is left to the ordinary way in from
    // the server choice.
    if (!ClientLoginInfo.BackToCharacterChoice) {
        if (GetCVarValue("LOCALMODE") != 0.0) ChosenCharacterId = kLocalModeCharacter;
        else ConnectGate();
    }
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->Reset();
    if (loading) {
        // The loading screen stays at least its 3 seconds, also when building took less.
        while (!loading->IsDone()) plat::SleepMs(kLoadingPollMs);
        loading->Stop();
        m_showedLoadingScreen = true;
    }
}

// Services 10, 11 and 13 share the "_h" shop tables and 12 has "_a"; any other index gives an
// empty suffix. The same suffix goes to the NPC and the mall slot lists.
const char* GateDocFrameClass2::ShopSuffix(int serviceIndex) {
    if (serviceIndex == 10 || serviceIndex == 11 || serviceIndex == 13) return "_h";
    return serviceIndex == 12 ? "_a" : "";
}

const char* GateDocFrameClass2::CompositionTable(int serviceIndex) { return CItemComData::ItemComFileName(serviceIndex); }

// True means that the work was done, not that each table was read. A failed table is reported or
// traced, the rest still loads, and the flag is set, so a failure is not tried again until
// ResetBinFilesLoaded.
bool GateDocFrameClass2::LoadBinFilesAfter() {
    if (g_binFilesLoaded || !g_pEntityTemplateDb || !g_pNuvor3D) return false;
    // Must come first: the composition tables and shop lists below are picked by GetServiceIndex.
    SetServiceIndex(ClientLoginInfo.ChosenServer.kind);
    const std::string root = g_pNuvor3D->GetRootPath();
    // The tables with service variants are read again, now in the chosen service's files.
    std::string failed;
    if (CGameDataTables* tables = CGameDataTables::GetInstance()) tables->ReloadServiceTables(root + "\\data", &failed);
    // The entity templates with service variants.
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // A failure here replaces one noted by the table reload, so the report names the later of the
    // two.
    if (scripts && scripts->LoadBinFilesAfter(root + "\\data") != 1) failed = scripts->GetLastFailure();
    if (scripts) {
        char line[96];
        std::snprintf(line, sizeof line, "entity templates: %zu, %zu kinds", scripts->GetScriptCount(),
                      scripts->GetKindCount());
        DeveloperTrace(line);
    }
    if (!failed.empty()) {
        char subject[160];
        std::snprintf(subject, sizeof subject, "LoadBinFilesAfter Fail ( %s )", failed.c_str());
        SendBugReport(0, subject, "...");
    }
    // The portals of the world, read once a run.
    BugReporter::Instance().SetLastStep("new portal manager");
    // The pointer is not kept here; the manager is reached through GetInstance from the next lines
    // on. One that exists already is used again and only loads its file anew.
    if (!CPortalMgr::HasInstance()) new CPortalMgr(scripts);
    BugReporter::Instance().SetLastStep("portal manager load");
    CPortalMgr::GetInstance()->Load(root + "\\world\\region\\portals.ptl");
    {
        char line[96];
        std::snprintf(line, sizeof line, "portals: %zu fixed, %zu random groups, %zu start points",
                      CPortalMgr::GetInstance()->GetFixedPortalCount(), CPortalMgr::GetInstance()->GetRandomGroupCount(),
                      CPortalMgr::GetInstance()->StartPortals.size());
        DeveloperTrace(line);
    }
    // The item manager: made once a run (here when start-up has not made it), deleted at shutdown.
    if (!NuvorItemManager::HasInstance()) new NuvorItemManager(root, ServiceCode);
    // The composition tables and the two shop slot lists of the service.
    const int service = GetServiceIndex();
    // A failure here is traced and not put into the bug report, which has gone out by this point.
    if (!CItemComData::GetInstance().Load(root, CompositionTable(service), "\\data\\ItemComGradeUp.bin",
                                          "\\data\\ItemComPlusRate.bin"))
        DeveloperTrace("item composition data: not read whole");
    const std::string data = root + "\\data";
    // The old list goes before the new one is made, since the lists are reached through one
    // instance each and a repeated load may bring another service's suffix. On the first load
    // there is no list, and deleting null does nothing.
    delete CNpcTradeShopSlot::GetInstance();
    new CNpcTradeShopSlot(data, LookupIn(GetItemScriptManager()), ShopSuffix(service));
    delete CMallTradeShopSlot::GetInstance();
    new CMallTradeShopSlot(data, LookupIn(GetItemScriptManager()), ShopSuffix(service));
    g_binFilesLoaded = true;
    return true;
}

bool GateDocFrameClass2::HasLoadedBinFiles() { return g_binFilesLoaded; }

// Clears the flag and frees nothing. The next LoadBinFilesAfter reads the tables again and
// replaces both shop lists, but keeps a portal manager and an item manager that still exist.
void GateDocFrameClass2::ResetBinFilesLoaded() { g_binFilesLoaded = false; }

void GateDocFrameClass2::ConnectGate() {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return;
    // Link 0 is replaced before connecting, so the new connection does not start on the link of an
    // earlier one.
    core->ReplaceLink(0);
    const CServerItem& server = ClientLoginInfo.ChosenServer;
    char address[1024];
    // Builds "host:port"; snprintf cuts a longer text at 1023 characters instead of writing past
    // the buffer.
    std::snprintf(address, sizeof address, "%s:%d", server.address.c_str(), int(server.port));
    if (!core->ConnectServer(address, 1, server.port)) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            boxes->ShowCriticalError(NuvorID2(0x10000, kGateConnectFailCode));
        char body[1100];
        std::snprintf(body, sizeof body, "ip:%s, port:%d", server.address.c_str(), int(server.port));
        SendBugReport(33, "Gate connect fail", body);
        // Nothing goes out on a connection that was refused.
        return;
    }
    SendGateHello();
}

// The result of the read is only remembered for ReadGateInfo. The placements come from kPlacements
// in either case, so a missing file does not stop the scene, and calling this again undoes changes
// made through Placement.
void GateDocFrameClass2::LoadGateInfo() {
    m_gateInfoRead = g_pNuvor3D &&
                     ReadGateInfoFile(std::string(g_pNuvor3D->GetRootPath()) + "\\world\\region\\GateInfo.gat");
    for (int i = 0; i < kPlacementCount; ++i)
        m_placements[size_t(i)] = gfx::Vector3(kPlacements[i][0], kPlacements[i][1], kPlacements[i][2]);
}

void GateDocFrameClass2::Update(double stepSeconds) {
    CUIIMEManager::FrameStep();
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    // True on the first update, and again after a change to an id that no sheet has, since
    // ChangeSheet then leaves no current sheet. Either way the frame goes to the character choice.
    if (!m_pSheets->GetCurrentSheet()) {
        // The 1 is bit 0 of the flags, which makes the new sheet enter. The request is processed
        // right below, so the sheet can be current before the rest of this same update.
        if (frames) frames->RequestSheet(SHEET_SELECT_PLAYER, 1);
        ProcessSheetRequest();
    } else {
        ProcessSheetRequest();
    }
    // Returning here holds back the boxes, the sheet and the scene as well as the network. Sheet
    // changes above are not limited.
    if (!NetworkStepDue(stepSeconds)) return;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CDisposer* core = CDisposer::GetInstance();
    // While such a box is up, the return below stops the sheet, the scene and the box manager's
    // own Update; Display still draws them.
    if (boxes && boxes->IsBlocking()) {
        // A critical box ends the gate stage's connection.
        if (core) {
            if (core->GetLink(0) && core->GetLink(0)->tcpClient) core->ReplaceLink(0);
            if (core->GetLink(1) && core->GetLink(1)->tcpClient) core->ReplaceLink(1);
        }
        return;
    }
    if (core) {
        // Receiving comes before sending, so answers queued while messages are handled can leave
        // in the same step.
        core->ProcessNetwork(DOCFRAME_GATE);
        core->FlushSend();
    }
    if (boxes) boxes->Update(float(stepSeconds));
    if (SheetClass* sheet = m_pSheets->GetCurrentSheet()) sheet->Update(stepSeconds);
    UpdateScene(stepSeconds);
}

void GateDocFrameClass2::UpdateScene(double stepSeconds) {
    // ReleaseScene leaves null slots in both lists instead of shortening them, so each walk over
    // them has to test the pointer.
    for (GateSceneObject* object : m_sceneEffects)
        if (object) object->Update(stepSeconds);
    for (GateSceneObject* object : m_sceneObjects)
        if (object) object->Update(stepSeconds);
    // The scene's own step counts towards the network limiter as well.
    NetworkStepClock(stepSeconds);
    if (g_pSceneGraph) g_pSceneGraph->UpdateVisibility();
    if (g_pClientWorld) g_pClientWorld->ProcessFrame(stepSeconds);
    if (g_pSceneGraph) g_pSceneGraph->UpdateEntities();
}

void GateDocFrameClass2::Display(double stepSeconds) {
    // Nothing is drawn on a lost device; Update does not look at this and goes on stepping.
    if (g_pNuvor3D && g_pNuvor3D->GetDevice() && g_pNuvor3D->GetDevice()->IsDeviceLost()) return;
    // The boxes first: the sheet's own windows come over them.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->Render();
    if (SheetClass* sheet = m_pSheets->GetCurrentSheet()) {
        // The connect and loading sheets are drawn without the scene behind them. The loading
        // sheet is also the one that releases the scene's objects.
        if (sheet->GetId() != SHEET_CONNECT_GAME && sheet->GetId() != SHEET_LOADING) DrawScene(stepSeconds);
        sheet->Render(stepSeconds);
    }
    if (ActorBillboard* billboards = g_pNuvor3D ? g_pNuvor3D->GetActorBillboard() : nullptr) billboards->Draw();
    if (g_pConsoleManager) g_pConsoleManager->Draw();
    CUIIMEManager::FrameStep();
}

void GateDocFrameClass2::DrawScene(double) {
    if (m_sceneHidden) return;
    for (std::vector<GateSceneObject*>* objects : {&m_sceneEffects, &m_sceneObjects})
        for (GateSceneObject* object : *objects) {
            if (!object) continue;
            object->Draw();
            if (g_pNuvor3D) g_pNuvor3D->FlushFrame(false);
        }
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // The gate's own objects above need no client world, while the terrain and the scene graph are
    // drawn only with one. The device is asked again here, as it may have been lost since Display
    // tested it.
    if ((device && device->IsDeviceLost()) || !g_pClientWorld) return;
    if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance()) terrain->RenderPieces();
    if (g_pSceneGraph) g_pSceneGraph->RenderScene();
}

// Works by feeding the managers steps far longer than a frame's, so that gradual changes run out
// at once: 15.1 for the regions, 3 x 5.1 = 15.3 for the music and 10.1 for the weather.
void GateDocFrameClass2::SettleScene(const gfx::Vector3& at) {
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) regions->Update(15.1f);
    if (CBgmMgr* music = CBgmMgr::GetInstance()) {
        // The position is set before the updates, so that they already work for the new spot.
        music->SetPosition(at.x, at.y, at.z);
        for (int i = 0; i < 3; ++i) music->Update(5.1);
    }
    // A running weather change ends before the first frame shows.
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) environment->UpdateWeather(10.1f);
}

// Tests a vertical segment against each model shape and keeps the highest hit, starting from the
// point's own height or 0. At height 6480, hits at 6400 and 6500 give 6500, and a hit at 6400
// alone leaves 6480. A point at -50 with no hit comes back at 0. x and z stay as they are.
gfx::Vector3 GateDocFrameClass2::DropToGround(const gfx::Vector3& position) const {
    float ground = position.y > 0.0f ? position.y : 0.0f;
    // Starting far above the point also finds a floor that lies over it, so a spot placed slightly
    // under the ground is lifted onto it.
    const gfx::Vector3 from(position.x, position.y + 100000.0f, position.z);
    const gfx::Vector3 to(position.x, position.y - 100000.0f, position.z);
    const gfx::Vector3 unitMin(-1, -1, -1), unitMax(1, 1, 1);
    for (GateSceneObject* object : m_sceneObjects) {
        EntityCollisionBase* shape = object ? object->GetCollision() : nullptr;
        // Objects without a shape, which is GetCollision's default, and shapes of another kind do
        // not count as ground.
        if (!shape || shape->GetShape() != 2) continue;
        gfx::Vector3 hit, normal;
        float distance = 0.0f;
        if (shape->IntersectSegment(from, to, unitMin, unitMax, nullptr, &hit, &normal, &distance) && hit.y > ground)
            ground = hit.y;
    }
    return gfx::Vector3(position.x, ground, position.z);
}

// Slots are set to null after the delete, so a second call deletes nothing twice. This does not
// set m_sceneReleased: a caller that releases early marks it with SetSceneReleased, or the
// destructor comes here again and unloads the tile once more.
void GateDocFrameClass2::ReleaseScene() {
    for (std::vector<GateSceneObject*>* objects : {&m_sceneEffects, &m_sceneObjects})
        for (GateSceneObject*& object : *objects) {
            delete object;
            object = nullptr;
        }
    // The tile the choice screen stands on.
    if (g_pClientWorld) g_pClientWorld->UnloadTile(kSceneTileX, kSceneTileY);
}

GateDocFrameClass2::~GateDocFrameClass2() {
    if (!m_sceneReleased) ReleaseScene();
    // The sheets were built with a pointer to this frame, so they go while its other members still
    // exist. A sheet that looks at the scene lists as it is destroyed finds null slots, not freed
    // objects.
    m_pSheets.reset();
    m_sceneObjects.clear();
    m_sceneEffects.clear();
}


int GateDocFrameClass2::ErrorText(int code, bool* high) {
    // Cleared first, so the two ranges and unknown codes report the lower place.
    if (high) *high = false;
    // 23 gives text 2047 and 33 gives 2057.
    if (code >= 23 && code <= 33) return code + 2024;
    // This range runs backwards: -6018 gives 70470 and -6024 gives 70476.
    if (code >= -6024 && code <= -6018) return 70470 + (-6018 - code);
    for (const ErrorEntry& e : kErrors) {
        if (e.code != code) continue;
        if (high) *high = e.high;
        return e.text;
    }
    return 0;
}

void GateDocFrameClass2::ShowError(int code) {
    ErrorBox box;
    box.code = code;
    box.textId = ErrorText(code, &box.high);
    // A code without a text, such as 3, neither opens a box nor enters the record.
    if (box.textId == 0) return;
    // Without the text manager the text stays empty, but the box is still opened and recorded.
    if (CTextMgr* texts = CTextMgr::GetInstance()) box.text = texts->GetText(box.textId);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
        if (CUIMsgBox* shown = boxes->ShowMsgBox(kErrorWindowId, kErrorBoxKind, 0, 0, 0, 0, 0, 0, box.text.c_str(), true,
                                                 false, kErrorBoxValue)) {
            if (box.high) shown->PlaceAboveCentre();
            else shown->PlaceUpperQuarter();
        }
    }
    // The record keeps the latest: a server repeating errors does not grow it without end.
    if (m_ErrorBoxes.size() >= kErrorBoxesKept) m_ErrorBoxes.erase(m_ErrorBoxes.begin());
    m_ErrorBoxes.push_back(std::move(box));
}
