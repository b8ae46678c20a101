#include "app/GameClientManager.h"

#include "Frame/DocFrameManager.h"
#include "Frame/LoginFrames.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/OptionConfig.h"
#include "app/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Clock.h"
#include "platform/Window.h"

int g_TargetFrameRate = 20;
bool g_QuitRequested = false;
int g_QuitCountdown = 0;
double g_LastFrameTime = 0.0;
int g_ScreenWidth = 1024;
int g_ScreenHeight = 768;
int g_PrevScreenWidth = 1024;
int g_PrevScreenHeight = 768;

GameClientManagerClass::GameClientManagerClass() {
    BugReporter::Instance().SetLastStep("GameClientMgr constructor start");
    m_bReady = true;
    g_QuitRequested = false;

    // Voices follow the options' switch as it is now; displayed texts speak through them.
    if (COptionConfig* options = COptionConfig::GetInstance()) m_bVoicesOn = options->systemVoice;
    CChatWindows::SetVoiceHook(&PlayVoiceForText);

    // The frame manager.
    delete DocFrameManagerClass2::GetInstance();
    new DocFrameManagerClass2();
    RegisterLoginFrames();

    // The window appears once the display is set up.
    plat::MainWindow::Show();
}

GameClientManagerClass::~GameClientManagerClass() = default;

void GameClientManagerClass::Shutdown() {
    delete DocFrameManagerClass2::GetInstance();
    delete NuvorSystemClass::GetInstance();
    delete CVariableManagerClass::GetInstance();
}

void GameClientManagerClass::PreloadPlayerModels() {
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) clock->Reset();
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSystemFrame();
}

void GameClientManagerClass::Run() {
    PreloadPlayerModels();

    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (clock) clock->GetElapsedTime();

    while (!g_QuitRequested) {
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
        if (m_AccumulatedMs >= step) {
            // Lateness of several steps collapses into this one frame.
            m_AccumulatedMs %= step;
            if (RunFrame()) break;
        }
        plat::SleepMs(1);
    }
    Shutdown();
}

bool GameClientManagerClass::RunFrame() {
    ++m_FrameCount;
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (clock) {
        const double e = clock->GetElapsedTime();
        clock->Update(e - m_PrevElapsed);
        m_PrevElapsed = e;
    }

    if (g_QuitCountdown > 0) {
        ++g_QuitCountdown;
        if (g_QuitCountdown > 5) plat::PostQuitMessage(0);
    }

    plat::WindowMessage msg;
    while (plat::PeekWindowMessage(msg, plat::PM_NOREMOVE)) {
        if (!plat::GetWindowMessage(msg)) {
            g_QuitRequested = true;
            break;
        }
        plat::TranslateWindowMessage(msg);
        plat::DispatchWindowMessage(msg);
    }

    if (HandleDeviceLost()) return true;

    ApplyPendingWarp();
    CheckDeviceCooperativeLevel();

    const double step = clock ? clock->StepTime : 0.1;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) {
        frames->Input(step);
        frames->Update(step);
    }

    g_LastFrameTime = GetPerformanceTime();
    Render(step);

    if (clock) {
        clock->StepTime = clock->Fps != 0.0f ? 1.0 / double(clock->Fps) : 0.1;
        clock->TotalTime += clock->StepTime;
    }
    return false;
}

void GameClientManagerClass::ApplyPendingWarp() {
    if (m_PendingWarpX > 0.0f && m_PendingWarpY > 0.0f && m_PendingWarpZ > 0.0f) {
        m_PendingWarpX = m_PendingWarpY = m_PendingWarpZ = 0.0f;
    }
}

void GameClientManagerClass::Render(double stepSeconds) {
    do {
        if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->Display(stepSeconds);
    } while (IsScreenFadeActive());
    PlayPendingVoice();
}
