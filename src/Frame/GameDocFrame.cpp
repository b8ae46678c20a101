#include "Frame/GameDocFrame.h"
#include "app/GameClientManager.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "utility/Angles.h"
#include "Skill/CircleFenceManager.h"
#include "quest/SiegeCastleTable.h"
#include "Frame/FogTestOverlay.h"
#include "app/state/ClientLoginInfo.h"
#include "action/BasicAction.h"
#include "EntityObject/ItemPet.h"
#include "rules/IndunElement.h"
#include "tables/IndunTables.h"
#include "rules/IndunEshikina.h"
#include "rules/IndunSystem.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EntityManager/TestEntitySpawner.h"
#include "EngineLib/Src/render/FramePassClock.h"
#include "EngineLib/Src/render/StillScenePicture.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/WorldServices.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameFrameKeyState.h"
#include "EntityObject/MsgRoute.h"
#include "Actor/SceneServices.h"
#include "Interface/GameKeyboard.h"
#include "Interface/IconMgr.h"
#include "Interface/InputServices.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/UIIMEManager.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "Interface3/MainInterface/CompensationDungeonDlg.h"
#include "Interface3/MainInterface/MapMarkerMgr.h"
#include "MiniGame/BaccaratData.h"
#include "MiniGame/VietnamGame1Doc.h"
#include "Interface3/MainInterface/UIWatch.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityObject/CharacterInfo.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/Disposer.h"
#include "Network/SharedPackers.h"
#include "Network/NetGameFunction.h"
#include "PathFind/PathFindManager.h"
#include "Sheet3/LoadingSheet.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Text/BitmapFont.h"
#include "Text/FontClass.h"
#include "Interface/MousePicker.h"
#include "app/AliveCallIndex.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "item/NuvorItemSlotManager.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/BgmMgr.h"
#include "effectengine/EffectCommands.h"
#include "effectengine/EffectServices.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "EntityManager/MonsterVoiceSoundManager.h"
#include "EntityManager/EnviornmentSystem.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "quest/QuestSystemManager.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "utility/ScreenIds.h"
#include "tables/TextMgr.h"
#include "utility/Timer.h"

#include <cmath>
#include <cstdio>

GameDocFrameClass* g_pGameDocFrame = nullptr;
GuideArrow* g_pGuideArrow = nullptr;

namespace {

using contents::ContentOn;

std::string DataRoot() { return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : std::string(); }

}  // namespace

int64_t MakeTimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds) {
    return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

GameDocFrameClass::GameDocFrameClass(int kind) : m_kind(kind) {
    g_pGameDocFrame = this;
    SetIndunHolder(this);
    m_indunList = std::make_unique<CIndunListData>();
    m_indunMembers = std::make_unique<CIndunMemberListData>();
    m_guildData = std::make_unique<GuildDataManager>();
    m_mainInterface = std::make_unique<MainInterfaceClass>();
    m_basicAction = std::make_unique<CBasicAction>();
    m_vietnamGame1 = std::make_unique<CVietnamGame1Doc>();
    m_baccarat = std::make_unique<CUIBaccaratData>();
    // The quest and achievement managers of this game: made here unless start-up made them.
    const std::string root = DataRoot();
    if (!root.empty() && !QuestSystemManager::HasInstance()) m_quests = std::make_unique<QuestSystemManager>(root);
    if (!root.empty() && !AchieveSystemManager::HasInstance())
        m_achievements = std::make_unique<AchieveSystemManager>(root);
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        quests->Init(root + "\\data\\quest.bin", ContentOn(12));
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance())
        achievements->Init(root + "\\data\\questAch.bin", 1);
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->ResetButtons();
    if (GetCVarValue("LOCALMODE") == 0.0) {
        // The first map-login request, then the character request of the map login.
        TryLoginStepByStep();
    }
    m_aliveCall = std::make_unique<AliveCallIndex>();
    m_names.clear();
    SetUpChatTabs();
    // Without a server the frame builds its own player and world.
    if (GetCVarValue("LOCALMODE") != 0.0) SetupLocalMode();
}

void GameDocFrameClass::SetUpChatTabs() {
    // The game screen's chat tabs: made once, then shown in every game frame.
    if (CUIChatWindow2Mgr* chat = FindChatTabManager()) {
        if (chat->WindowCount() == 0) chat->CreateDefaultTabs();
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(CUIChatWindow2Mgr::kWindowId, 0);
    }
}

void GameDocFrameClass::SetupLocalMode() {
    // The character as the map server's character answer would describe it.
    CharacterInfo& info = g_CharacterInfo;
    info = CharacterInfo();
    info.name = kLocalModeCharacterName;
    info.x = kLocalModeStartX;
    info.z = kLocalModeStartZ;
    info.value72 = 100;
    info.value76 = 10000;
    info.value121 = 3000;
    info.value60 = 1;
    info.value172 = 3000;
    info.value176 = 100;
    EnterWorld(Vector3(info.x, info.y, info.z));
    float height = 0.0f;
    if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance()) terrain->GetHeight(info.x, info.z, height);
    const Vector3 spawn(info.x, height, info.z);

    // The local player: made, placed, given its target markers and the camera, put into the scene.
    if (!g_pPlayerEntity && g_pSceneGraph) {
        EntityAppearRecord record;
        record.key = EntityKey(kLocalModePlayerType, kLocalModePlayerId);
        record.name = kLocalModePlayerName;
        record.position = spawn;
        record.startState = kLocalModeState;
        record.life = record.maxLife = info.gaugeA;
        record.mana = record.maxMana = info.gaugeB;
        if (g_pSceneGraph->AddLocalPlayer(record)) {
            if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->worldEntered = 1;
        }
    }
    // The camera behind it at its start values (distance 1500, pitch 1.49, yaw pi / 2, height 150).
    if (HCamera* camera = HCamera::GetInstance(); camera && g_pPlayerEntity) {
        camera->SetTarget(g_pPlayerEntity);
        camera->Update(0.1f);
    }
    if (!g_pPlayerEntity) {
        SendBugReport(0, "LocalMode", "the local player could not be made");
        return;
    }

    // The stored options, the default windows, the first quick slots and the chat tabs. The compensation
    // dialog (466) stays closed: no server announces an offer here, and without one it is an empty box.
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    if (auto* options = dynamic_cast<CUIOptionMgr*>(ui->FindWindowById(CUIOptionMgr::kWindowId))) options->LoadOptions();
    ui->OpenDefaultWindows();
    auto* quick = dynamic_cast<CUIQuickSlotMgr*>(ui->FindWindowById(CUIQuickSlotMgr::kWindowId));
    if (quick) {
        quick->SetSlotEntry(0, 0, kLocalModeSlotKind, 0);
        quick->SetSlotEntry(0, 1, kLocalModeSlotKind, 2);
        quick->SetSlotEntry(0, 9, kLocalModeSlotKind, 1);
    }
    SetUpChatTabs();

    // What the developer gets, read back from the objects themselves.
    std::string slots;
    for (int slot : {0, 1, 9}) {
        const CIconBase* icon = quick ? quick->GetSlotIcon(0, slot) : nullptr;
        char entry[48];
        std::snprintf(entry, sizeof entry, " %d=0x%X:%u", slot, icon ? icon->GetKey0() : 0u, icon ? icon->GetKey1() : 0u);
        slots += entry;
    }
    const CPlayer* player = g_pPlayerEntity;
    const HCamera* camera = HCamera::GetInstance();
    char line[512];
    std::snprintf(line, sizeof line,
                  "local mode: %s (0x%X, %u) at %.1f %.1f %.1f state 0x%X; camera %.1f %.2f %.7f %.1f; quick slots%s; "
                  "window 466 %s",
                  player->GetName().c_str(), player->key.type, player->key.id, double(player->position.x),
                  double(player->position.y), double(player->position.z), player->GetState(),
                  camera ? double(camera->distance) : 0.0, camera ? double(camera->pitch) : 0.0,
                  camera ? double(camera->yaw) : 0.0, camera ? double(camera->lookHeight) : 0.0, slots.c_str(),
                  ui->IsWindowOpen(CCompensationDungeonDlg::kWindowId) ? "open" : "closed");
    DeveloperTrace(line);
}

GameKeyboardClass* GetGameKeyboard() { return g_pGameDocFrame ? g_pGameDocFrame->GetKeyboard() : nullptr; }
KeyStateMapClass* GetKeyStateMap() { return g_pGameDocFrame ? g_pGameDocFrame->GetKeyStateMap() : nullptr; }

GameDocFrameClass::~GameDocFrameClass() {
    if (m_keyboard) m_keyboard->Release();
    if (m_keyStates) m_keyStates->Release();
    g_InGameWorld = false;
    m_aliveCall.reset();
    // The ground's picture stands for nothing outside the game.
    if (NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr)
        StillScenePicture::Shared().Forget(*device->GetD3DDevice());
    // No alive call goes out any more.
    SetGameStarted(false);
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->StopTimer();
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->StopTimer();
    m_quests.reset();
    m_achievements.reset();
    DeleteIndunLogic();
    m_tutorial.reset();
    m_vietnamGame1.reset();
    m_baccarat.reset();
    // The world of this game: the local player leaves the scene graph, the entity messages start
    // afresh.
    if (CPlayer* player = g_pPlayerEntity) {
        if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(player);
        if (CEntityFactory* factory = CEntityFactory::GetInstance()) factory->ReleaseEntity(player);
        g_pPlayerEntity = nullptr;
    }
    if (MsgRoute* route = MsgRoute::GetInstance()) route->Reset();
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance()) circumstances->worldEntered = 0;
    m_testSpawner.reset();
    m_guildData.reset();
    m_mainInterface.reset();
    if (g_pGameDocFrame == this) g_pGameDocFrame = nullptr;
    if (GetIndunHolder() == this) SetIndunHolder(nullptr);
    m_names.clear();
}

void GameDocFrameClass::CreateKeyboards() {
    if (!m_keyboard) m_keyboard = std::make_unique<GameKeyboardClass>();
    if (!m_keyStates) m_keyStates = std::make_unique<KeyStateMapClass>();
    if (m_keyboard->CreateDevice() != 0) plat::ShowMessageBox("DirectInput Creation Error", "Error", plat::MB_OK);
    if (m_keyStates->CreateDevice() != 0)
        plat::ShowMessageBox("DirectInput(KeyStateMap) Creation Error", "Error", plat::MB_OK);
}

int GameDocFrameClass::EnterWorld(const Vector3& position) {
    CreateKeyboards();
    m_loadingThread = new NuvorLoadingSheet(116);
    m_loadingThread->Start();
    // The tiles and placed entities around the character, loaded at once behind the loading screen.
    if (g_pClientWorld) g_pClientWorld->EnterAt(position.x, position.y, position.z, 1);
    m_loadingThread->Stop();
    delete m_loadingThread;
    m_loadingThread = nullptr;
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->Reset();
    if (HCamera* camera = HCamera::GetInstance(); camera && g_pPlayerEntity) {
        camera->SetTarget(g_pPlayerEntity);
        camera->Update(0.1f);
    }
    g_InGameWorld = true;
    return 0;
}

void GameDocFrameClass::CreateTutorialMgr() {
    m_tutorial.reset();
    m_tutorial = std::make_unique<CTutorialMgr>(DataRoot());
    m_tutorial->Begin();
    DeveloperTrace("tutorial begun");
}

void GameDocFrameClass::DeleteTutorialMgr() {
    if (m_tutorial) DeveloperTrace("tutorial ended");
    m_tutorial.reset();
}

void GameDocFrameClass::CreateIndunLogic(int kind) {
    DeleteIndunLogic();
    if (kind != 0 && kind != 2) return;
    m_indunKind = kind;
    if (kind == 0) m_indun = std::make_unique<CIndunElement>();
    else m_indun = std::make_unique<CIndunEshikina>();
    SetActiveIndun(m_indun.get());
}

void GameDocFrameClass::DeleteIndunLogic() {
    m_indunKind = -1;
    if (ActiveIndun() == m_indun.get()) SetActiveIndun(nullptr);
    m_indun.reset();
}

void GameDocFrameClass::ShowQuestItemMessage(const std::string& text) { m_questItemMessage = text; }

void GameDocFrameClass::ShowRedNotice(const std::string& text) {
    m_redNotice = text;
    m_redNoticeSeconds = 6.0f;
}

void GameDocFrameClass::DrawRedNotice() {
    FontClass* font = FontClass::GetInstance();
    if (m_redNoticeSeconds <= 0.0f || m_redNotice.empty() || !font) return;
    // The last second fades out, unless the notice is held opaque.
    const float alpha = m_noticeOpaque || m_redNoticeSeconds >= 1.0f ? 1.0f : m_redNoticeSeconds;
    const uint32_t colour = uint32_t(alpha * 255.0f) << 24 | 0x00FF0000u;
    int top = 0;
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (const CUIBase* anchor = ui->FindWindowById(139)) top = anchor->GetY();
    const int width = CUIBase::GetScreenWidth();
    font->DrawText(14, gfx::Rect{0, top + 40, width, top + 70}, 3, colour, 2, 1, m_redNotice.c_str());
}

void GameDocFrameClass::Input(double stepSeconds) {
    (void)stepSeconds;
    // The frame manager has read the cursor for this tick already.
    if (!g_pClientWorld) NuvorException error(10, "", "no function info", "Frame\\GameDocFrame", 883);
    // The camera-turn keys turn by fixed steps (mouse-look runs in the main interface's update).
    TurnCameraByKeys();
}

void GameDocFrameClass::TurnCameraByKeys() {
    HCamera* camera = HCamera::GetInstance();
    if (!m_keyboard || !gPlayerCommandHandler || !camera || camera->mouseLook) return;
    if (m_keyboard->IsLeftHeld()) gPlayerCommandHandler->Yaw(-20);
    if (m_keyboard->IsRightHeld()) gPlayerCommandHandler->Yaw(20);
    if (m_keyboard->IsUpHeld()) gPlayerCommandHandler->Pitch(20);
    if (m_keyboard->IsDownHeld()) gPlayerCommandHandler->Pitch(-20);
}

void GameDocFrameClass::UpdateAliveCall() {
    // The server clock asks once in the game and again whenever it is due, one request at a time.
    const bool timeDue = g_ServerTime.Update() == 0 || (!g_ServerTime.Synced && !m_serverTimeAsked);
    if (IsGameStarted() && timeDue && !g_ServerTime.RequestPending) {
        g_ServerTime.RequestPending = 1;
        m_serverTimeAsked = true;
        SendServerTimeRequest();
    }
    // Timed on the frame clock, not by the tick's step: the step follows the smoothed frame rate,
    // which lags after a slow stretch (the loading screen) and would send the call several times
    // too often.
    const double now = FrameClockNow();
    if (m_aliveMarked && now > m_aliveMark) m_aliveTimer += now - m_aliveMark;
    m_aliveMark = now;
    m_aliveMarked = true;
    if (m_aliveTimer <= kAliveCallSeconds || !IsGameStarted()) return;
    SendAliveCall();
    m_aliveTimer = 0.0;
}

void GameDocFrameClass::ShowGuildNoticeOnce() {
    GuildDataManager* guild = g_pGuildDataMgr;
    if (m_guildNoticeShown || !guild || !guild->HasGuild()) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<CGuildWindowMgr3*>(ui->FindWindowById(CGuildWindowMgr3::kWindowId)) : nullptr;
    if (!window) return;
    m_guildNoticeShown = true;
    window->GetMsgManager().PostGuildNotice(guild->GetNoticeText());
}

void GameDocFrameClass::UpdateExpiryWarnings() {
    constexpr double kExpiryCheckSeconds = 10.0;
    if (!ContentOn(154)) return;
    const double now = FrameClockNow();
    if (m_expiryCheckMarked && now - m_expiryCheckAt < kExpiryCheckSeconds) return;
    m_expiryCheckAt = now;
    m_expiryCheckMarked = true;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return;
    // Five minutes and one minute before the end, each with ten seconds either side.
    slots->WarnExpiringItem(300, 10);
    slots->WarnExpiringItem(60, 10);
}

void GameDocFrameClass::CloseAreaWarInfoOutsideTheArea() {
    if (!ContentOn(98)) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!regions || !ui || regions->IsInOccupationWarArea(g_pPlayerEntity->position)) return;
    if (ui->IsWindowOpen(screens::kAreaWarInfoWindow)) ui->CloseWindow(screens::kAreaWarInfoWindow);
}

void GameDocFrameClass::UpdateGameClock() {
    if (!ContentOn(kGameClockContent)) return;
    const double now = plat::PerfSeconds();
    if (m_clockStepDue) {
        m_nextClockMinute = now + 60.0;
        m_clockStepDue = false;
    }
    if (now < m_nextClockMinute) return;
    if (CTimer* timer = CTimer::GetInstance()) timer->clockValue += MakeTimeSpan(0, 0, 1, 0);
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (auto* watch = dynamic_cast<CUIWatch*>(ui->FindWindowById(CUIWatch::kWindowId))) watch->UpdateClock();
    ++m_gameClockSteps;
    m_clockStepDue = true;
}

void GameDocFrameClass::UpdateListener(double stepSeconds) {
    Nuvor3D* root = g_pNuvor3D;
    NuvorSoundSystem* sound = root ? root->GetSoundSystem() : nullptr;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    if (!sound || !camera) return;
    if (!sound->IsListenerFollowsCamera() && g_pPlayerEntity) {
        // Heard at the character's head, facing where the character faces.
        const CPlayer* player = g_pPlayerEntity;
        const gfx::Matrix4 turn = gfx::Multiply(
            gfx::Multiply(gfx::RotationX(player->angles.x), gfx::RotationY(player->angles.y)),
            gfx::RotationZ(player->angles.z));
        const gfx::Vector3 head(player->position.x, player->position.y + 170.0f, player->position.z);
        sound->UpdateListener(head, gfx::TransformNormal(gfx::Vector3(0.0f, 0.0f, 1.0f), turn), float(stepSeconds),
                              true);
        return;
    }
    gfx::Vector3 direction = camera->GetDirection();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f) direction = gfx::Vector3(direction.x / length, direction.y / length, direction.z / length);
    sound->UpdateListener(camera->GetPosition(), direction, float(stepSeconds), true);
}

void GameDocFrameClass::Update(double stepSeconds) {
    if (!g_pPlayerEntity) return;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CDisposer* core = CDisposer::GetInstance();
    if (boxes && boxes->IsBlocking()) {
        // A critical box keeps the client disconnected.
        if (core) {
            if (core->GetLink(0) && core->GetLink(0)->tcpClient) core->ReplaceLink(0);
            if (core->GetLink(1) && core->GetLink(1)->tcpClient) core->ReplaceLink(1);
        }
        // The scene still draws behind the box: the world's frame step (sky, lights, shadow pass)
        // keeps the ground drawn; nothing is loaded or sent.
        if (g_pClientWorld) g_pClientWorld->ProcessFrame(stepSeconds);
        return;
    }
    // The key-state map first: keyboard movement reads it in the same tick.
    if (m_keyStates) m_keyStates->Poll();
    if (m_keyboard) m_keyboard->RunKeyboardMovement(float(stepSeconds));
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) regions->Update(float(stepSeconds));
    // Castles near the player show their buildings.
    if (SiegeCastleTable* siege = SiegeCastleTable::GetInstance()) {
        const Vector3& p = g_pPlayerEntity->position;
        siege->UpdateVisibility(SiegeVec3{p.x, p.y, p.z});
    }
    if (CBgmMgr* music = CBgmMgr::GetInstance()) {
        music->SetListenerPosition(g_pPlayerEntity->position.x, g_pPlayerEntity->position.y, g_pPlayerEntity->position.z);
        music->Update(stepSeconds);
    }
    // Every received message, on every tick.
    if (core) core->ProcessNetwork(DOCFRAME_GAME);
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr) {
        slots->PurgeDeletedItems();
        slots->ExpireUnansweredMove();
        // Polled for its end text: the countdown has no event of its own.
        slots->GetTradeRestrictionMinutesLeft();
    }
    UpdateExpiryWarnings();
    UpdateAliveCall();
    ShowGuildNoticeOnce();
    if (m_keyboard) m_keyboard->ProcessKeys();
    // The hot keys may have ended the game.
    if (!g_pPlayerEntity) return;
    UpdateCursor();
    if (MsgRoute* route = MsgRoute::GetInstance()) route->Update();
    UpdateHuntingAssistant();
    if (g_pSceneGraph) {
        g_pSceneGraph->UpdateVisibility();
        g_pSceneGraph->UpdateEntities();
    }
    // Loot of droppers that are gone or dying appears now.
    if (CGroundItemBufferManager* ground = CGroundItemBufferManager::GetInstance()) ground->Flush();
    UpdateDeferredPetRemovals();
    if (CMonsterVoiceSoundManager* voices = CMonsterVoiceSoundManager::GetInstance()) voices->Update();
#ifdef KAVEL_DEVELOPER_BUILD
    // The developer spawner of a local client: made on the first update, stepped on the later ones.
    if (m_testSpawner) m_testSpawner->Update();
    else if (GetCVarValue("LOCALMODE") != 0.0) m_testSpawner = std::make_unique<CTestEntitySpawner>();
#endif
    // The world follows the local player: tiles and placed entities around it, the tile cache, then
    // the world's frame step (clock, weather, lights, shadows).
    if (g_pClientWorld && g_pPlayerEntity) {
        const Vector3& p = g_pPlayerEntity->position;
        g_pClientWorld->UpdateAroundPosition(p.x, p.y, p.z, 1);
        g_pClientWorld->AgeTileCacheIfNotSingle();
        g_pClientWorld->ProcessFrame(stepSeconds);
    }
    if (m_tutorial) m_tutorial->Update(float(stepSeconds));
    if (m_indun) m_indun->Update(float(stepSeconds));
    if (m_mainInterface) m_mainInterface->Update(stepSeconds);
    if (m_redNoticeSeconds > 0.0f && !m_noticeOpaque) m_redNoticeSeconds -= float(stepSeconds);
    if (BitmapFont* texts = BitmapFont::GetInstance()) texts->Update(float(stepSeconds));
    // A message of this tick may have ended the game.
    if (!g_pPlayerEntity) return;
    UpdateListener(stepSeconds);
    if (FarDistanceAmbientSoundGenerator* ambience = FarDistanceAmbientSoundGenerator::GetInstance()) {
        EnviornmentSystemClass* clock = EnviornmentSystemClass::GetInstance();
        ambience->Update(float(stepSeconds), clock ? clock->GetHourOfDay() : 0.0f);
    }
    RescueBindPosition();
    CloseAreaWarInfoOutsideTheArea();
    UpdateGameClock();
    if (g_pGuideArrow) g_pGuideArrow->Update();
    if (CMapMarkerMgr* markers = CMapMarkerMgr::GetInstance()) markers->Update();
    if (PathFindManager* paths = PathFindManager::GetInstance()) paths->Update();
    if (HCamera* camera = HCamera::GetInstance()) camera->Update(float(stepSeconds));
    if (core) core->FlushSend();
    ++m_updates;
}

void GameDocFrameClass::RescueBindPosition() {
    const Vector3& p = g_pPlayerEntity->position;
    const bool outside = p.y < 0.0f || p.y > 70000.0f || p.x < 0.0f || p.z < 0.0f;
    if (!outside) {
        m_rescueReported = false;
        return;
    }
    // The start portal of the player's race takes a player who fell out of the world.
    const int homePortal = GetStartPortalUniqueValue(uint16_t(g_pPlayerEntity->GetTypeWord()));
    const CPortalMgr* portals = CPortalMgr::GetInstance();
    const gfx::Vector3 home = portals ? portals->GetPortalPositionById(homePortal) : gfx::Vector3();
    Vector3 portal(home.x, home.y, home.z);
    bool rescued = false;
    const bool known = portal.x != 0.0f || portal.y != 0.0f || portal.z != 0.0f;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (known && regions && regions->GetCellState(portal.x, portal.z) && physics) {
        Vector3 ground = portal;
        physics->SnapToGround(g_pPlayerEntity->key, ground, nullptr, 100);
        float terrain = 0.0f;
        const PhysicsTerrain* land = physics->GetTerrain();
        if (land && land->GetHeight(ground.x, ground.z, &terrain) && ground.y > terrain - 10.0f) {
            g_pPlayerEntity->SetMoveTarget(ground);
            if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(g_pPlayerEntity, ground.x, ground.y, ground.z);
            else g_pPlayerEntity->position = ground;
            WarpRequest warp;
            warp.x = ground.x;
            warp.y = ground.y;
            warp.z = ground.z;
            warp.valueA = homePortal;
            SendWarpRequest(warp);
            if (CChatWindows* chat = CChatWindows::GetInstance()) {
                CTextMgr* texts = CTextMgr::GetInstance();
                chat->AddMessage(texts ? texts->GetText(82) : "", 12);
            }
            rescued = true;
        }
    }
    if (rescued) {
        m_rescueReported = false;
        return;
    }
    // The check runs again next tick; the report goes once until the player is back inside.
    if (m_rescueReported) return;
    char body[160];
    std::snprintf(body, sizeof body, "Use Bind Position Teleport Error ( x : %f ,  y : %f ,  z : %f )", portal.x,
                  portal.y, portal.z);
    SendBugReport(3962, "Use Bind Position Teleport Error", body);
    m_rescueReported = true;
}

void GameDocFrameClass::Display(double stepSeconds) {
    (void)stepSeconds;
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // The frame's clear was held for the still scene's picture: whatever draws next runs it first.
    if (!g_pPlayerEntity || !g_pClientWorld || (device && device->IsDeviceLost())) return;
    // The opaque figures first, then the ground and what lies on it, then the figures' shadows,
    // effects and translucent models. On the software rasteriser the ground's pixels behind a
    // figure are then dropped by the depth test before they are shaded: in town facing the meadow
    // 375,000 ground pixels shaded a frame instead of 473,000 (about 2 ms).
    // The ground and the figures standing as they stood last frame are the still part: with the
    // camera, their draws, constants and textures as they were, the frame starts from the picture kept
    // of them (StillScenePicture) and only the moving figures are drawn over it.
    gfx::RenderDevice* target = device ? device->GetD3DDevice() : nullptr;
    StillScenePicture::Shared().SetEnabled(GetCVarValue("NoStillScenePicture") == 0.0);
    const auto drawStill = [] {
        // The figures that stand as they stood last frame first (the ground behind them is then
        // dropped by the depth test); drawn after the moving ones they are already gone from the queue.
        if (g_pNuvor3D) g_pNuvor3D->DrawStillOpaqueMeshes();
        FramePassClock::Switch(FramePassClock::kTerrain);
        if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance()) terrain->RenderGround();
        FramePassClock::Switch(FramePassClock::kEntities);
    };
    bool groundDrawn = false;
    const auto drawGround = [this, &groundDrawn] {
        groundDrawn = true;
        FramePassClock::Switch(FramePassClock::kWater);
        if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance()) terrain->RenderGroundWater();
        FramePassClock::Switch(FramePassClock::kTerrain);
        DrawGroundDecal();
        if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->DrawDecals();
        FramePassClock::Switch(FramePassClock::kEntities);
    };
    // Lines typed on the effect console run here, on the main thread, before the effect lists draw.
    UpdateEffectConsole();
    // The combat texts and the windows are queued before the scene, then put back after what the scene
    // queues (NuvorTextRender::BeginEarlyQueue): the windows drawn from their still pictures are then
    // known before the scene is drawn, and its pixels under them are not shaded.
    NuvorTextRender* texts = NuvorTextRender::GetInstance();
    if (texts) texts->BeginEarlyQueue();
    if (BitmapFont* combatTexts = BitmapFont::GetInstance()) combatTexts->Render();
    if (m_mainInterface) m_mainInterface->Show();
    if (texts) texts->EndEarlyQueue();
    FramePassClock::Switch(FramePassClock::kEntities);
    if (g_pSceneGraph) g_pSceneGraph->RenderScene(drawGround, drawStill);
    // A scene that draws nothing this frame still has its ground.
    if (!groundDrawn) {
        if (target) target->RunHeldClear();
        drawStill();
        drawGround();
    }
    UpdatePointLightTestMode();
    FramePassClock::Switch(FramePassClock::kShadows);
    if (CStaticProjectShadowManager* trees = CStaticProjectShadowManager::GetInstance()) trees->Draw();
    FramePassClock::Switch(FramePassClock::kInterface);
    // The combat texts over the entities, under the windows: queued before the scene, in their place.
    if (texts) texts->PlaceEarlyQueue();
    // The dungeon's stage pictures over the interface.
    if (m_indun) m_indun->Render();
    DrawRedNotice();
    // A developer aid of the plain-HTTP deployment only.
    if (IsFogTestMode() && !ClientLoginInfo.UseSecureLogin) DrawFogTestOverlay();
    if (g_ShowFrameRate) DrawFrameRate();
    if (GetCVarValue("SHOW_REGION_CACHE_STATUS") != 0.0) DrawRegionCacheGrid();
    if (MousePickerClass* picker = MousePickerClass::GetInstance())
        picker->DrawCollisionDebug(GetCVarValue("SHOW_COLLISION"));
    // The input-method windows over everything.
    CUIIMEManager::FrameStep();
    ++m_displays;
}

bool g_ShowFrameRate = false;

std::string GameDocFrameClass::FrameRateText() {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    char text[48];
    std::snprintf(text, sizeof text, "framerate: %.2f", clock ? double(clock->Fps) : 0.0);
    return text;
}

void GameDocFrameClass::DrawFrameRate() {
    if (FontClass* font = FontClass::GetInstance())
        font->PrintText(kDisplayFrameRateFont, kFrameRateX, kFrameRateY, FrameRateText().c_str());
}

void GameDocFrameClass::DrawRegionCacheGrid() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    FontClass* font = FontClass::GetInstance();
    if (!regions || !font) return;
    int lowArea = 16, lowBlock = 16, highArea = -1, highBlock = -1;
    for (int area = 0; area < 16; ++area)
        for (int block = 0; block < 16; ++block)
            if (regions->GetBlock(0, area + 16 * block)) {
                lowArea = std::min(lowArea, area);
                highArea = std::max(highArea, area);
                lowBlock = std::min(lowBlock, block);
                highBlock = std::max(highBlock, block);
            }
    if (highArea < 0) return;
    for (int area = lowArea; area <= highArea; ++area)
        for (int block = lowBlock; block <= highBlock; ++block) {
            CRegionBlock* cells = regions->GetBlock(0, area + 16 * block);
            for (int cell = 0; cell < 8; ++cell)
                for (int sub = 0; sub < 8; ++sub) {
                    const int value = cells && cells->IsSubBlockLoaded(sub, cell) ? 1 : 0;
                    const int x = area * 120 + sub * 15, y = cell * 12 + block * 96;
                    font->PutStringToRect(2, gfx::Rect{x, y, x + 20, y + 12}, 8, value ? 0xFFFF0000u : 0xFFFFFFFFu, 3,
                                          "%d", value);
                }
        }
    font->PutStringToRect(2, gfx::Rect{0, 0, 200, 12}, 8, 0xFFFFFF00u, 3, "[%d - %d]", lowArea, lowBlock);
    font->PutStringToRect(2, gfx::Rect{0, 12, 200, 24}, 8, 0xFFFFFF00u, 3, "[%d - %d]", highArea, highBlock);
}

namespace {
// The arrow's row of the effect table; false when the table lacks it.
bool FindGuideArrowEffect(GameEffectInfo& info) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    return table && table->GetEtcEffect(GuideArrow::kEffectGroup, GuideArrow::kEffectNumber, info) && info.id >= 0;
}
}  // namespace

void GuideArrow::SetDestination(const Vector3& position, float radius) {
    m_destination = position;
    m_arriveRadius = radius;
    m_active = true;
}

bool GuideArrow::Show() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetEffectList() || !m_active) return false;
    m_shown = true;
    GameEffectInfo info;
    if (!FindGuideArrowEffect(info)) return false;
    // A new search while the arrow is up keeps its one arrow: a second one would only stack on it.
    CEntityEffectList* list = g_pPlayerEntity->GetEffectList();
    for (unsigned i = 0, n = list->GetCount(); i < n; ++i)
        if (CEffectInstance* instance = list->GetAt(i); instance && (instance->handle >> 16) == info.id) return true;
    CreateEffectByName(g_pPlayerEntity, 0, info, list, nullptr, 0);
    return true;
}

bool GuideArrow::Hide() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetEffectList()) return false;
    m_shown = false;
    GameEffectInfo info;
    if (!FindGuideArrowEffect(info)) return false;
    StopEntityEffect(g_pPlayerEntity->GetEffectList(), int(uint32_t(info.id) << 16), 1);
    return true;
}

void GuideArrow::Update() {
    GameEffectInfo info;
    if (!g_pPlayerEntity || !m_shown || !FindGuideArrowEffect(info)) return;
    const Vector3& p = g_pPlayerEntity->position;
    const float dx = m_destination.x - p.x, dy = m_destination.y - p.y, dz = m_destination.z - p.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance < m_arriveRadius) {
        Hide();
        return;
    }
    // The arrow's instances turn to the destination; their handles carry the effect's id above bit 16.
    const Vector3 direction(dx / distance, dy / distance, dz / distance);
    const float heading = GetHeadingAngle(&direction);
    CEntityEffectList* list = g_pPlayerEntity->GetEffectList();
    for (unsigned i = 0, n = list ? list->GetCount() : 0; i < n; ++i)
        if (CEffectInstance* instance = list->GetAt(i); instance && (instance->handle >> 16) == info.id) {
            instance->hasRotation = true;
            instance->rotation = gfx::Vector3(0.0f, heading, 0.0f);
        }
}

void SetTargetGuide(const Vector3& position, float distance) {
    if (g_pGuideArrow) g_pGuideArrow->SetDestination(position, distance);
}

bool StartTargetGuideEffect() { return g_pGuideArrow && g_pGuideArrow->Show(); }

bool StopTargetGuideEffect() { return g_pGuideArrow && g_pGuideArrow->Hide(); }

void GameDocFrameClass::UpdateHuntingAssistant() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!contents || !contents->IsContentEnabled(156) || !ui) return;
    auto* assistant = dynamic_cast<CAutoBattleGuideMgr*>(ui->FindWindowById(CAutoBattleGuideMgr::kWindowId));
    if (!assistant || !assistant->IsRunning()) return;
    assistant->Tick();
    // The decision overlay is a developer aid: service runs never show it.
    if (!g_LiveService) assistant->DrawDebugInfo();
}
